// Tests of the controller of the conditional sources of a super-output-function input: texts and actions, what the
// default source allows, the pickers it points and the messages it sends, level and phase, values dropped on cells
// and rows moved, and the edges of the project data.
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Mixer/SuperOutputFct.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Outputs/CtrlSOFConds.h"
#include "VAQPXLogic/Outputs/OutputsControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace sofcondscontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;
using TConds = TEditControllerSOFConds;

namespace {

constexpr UINT LinkLogic = Vaqapp::VAQ_WM_LINK_LOGIC_PICKER;
constexpr UINT LinkAudio = Vaqapp::VAQ_WM_LINK_AUDIO_PICKER;
constexpr UINT LinkPot = Vaqapp::VAQ_WM_LINK_POT_PICKER;

class SOFCondsTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterOutputsControllerClasses();
        SetDeviceLimit(*Console, u"RESOURCE.SOF_INPUTS_DIVIDER", 2);
        IAudio* Audio = Console->GetDeviceAudio();
        ASSERT_NE(Audio, nullptr);
        Function = dynamic_cast<TSuperOutputFct*>(Audio->GetSuperOutputFcts()->Add(Bo_ns::InvalidIndex));
        ASSERT_NE(Function, nullptr);
        Function->SetLabel(u"SOF L");
        ASSERT_EQ(Function->Inputs().Size(), 2u);
        Input = Function->Inputs().InputAt(1);
        Controller = Make<TConds>(TConds::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Drag.reset();
        Controller.reset();
        ControllerTest::TearDown();
    }
    // The default source and n more of the second input, listed under the limit.
    void ListSources(uint32_t More, int32_t Limit = 32) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_SOF_CONDITIONS", Limit);
        Input->Clear();
        for (uint32_t I = 0; I <= More; ++I)
            ASSERT_NE(Input->Add(Bo_ns::InvalidIndex), nullptr);
        Input->RecalcIDs(0);
        Controller->SetContext(nullptr);
        Controller->SetContext(Input);
    }
    TSOFSource* At(uint32_t Index) { return Input->SourceAt(Index); }
    TAudioID* Audio(uint32_t Row) { return dynamic_cast<TAudioID*>(At(Row)->GetSourceID()); }
    std::u16string Cell(int32_t Row, int32_t Column) {
        return Controller->GetCellText(Controller->GetObjectAt(Row), Column);
    }
    // The parameter object as a picker or another view hands it over: the dragged value, the hit row (-1: none)
    // and the drop column.
    TVAQEditCtrlDragObject& Dragging(IVAQEditObject* Value, int32_t HitRow, int32_t Column) {
        Drag = std::make_unique<TVAQEditCtrlDragObject>(nullptr, nullptr);
        if (Value != nullptr)
            Drag->GetDragSrcObjs().push_back(Bo_ns::TListObject(Value));
        if (HitRow >= 0)
            Drag->GetDragHitObjs().push_back(Bo_ns::TListObject(Controller->GetObjectAt(HitRow)));
        Drag->DropRow = HitRow;
        Drag->DropColumn = Column;
        return *Drag;
    }
    // Offers the drag and drops it when accepted; whether it was accepted.
    bool Drop(TVAQEditCtrlDragObject& Parameters) {
        Controller->InitDragObject(&Parameters);
        if (!Parameters.Accepted)
            return false;
        Controller->DoDrop(&Parameters);
        return true;
    }
    int32_t DropRowIndex() {
        for (int32_t Row = 0; Row < Controller->GetObjectCount(); ++Row)
            if (Controller->IsObjectHidden(Row))
                return Row;
        return -1;
    }
    size_t Picks() { return App->Count(LinkLogic) + App->Count(LinkAudio) + App->Count(LinkPot); }

    TSuperOutputFct* Function = nullptr;
    TSOFSources* Input = nullptr;
    std::unique_ptr<TConds> Controller;
    std::unique_ptr<TVAQEditCtrlDragObject> Drag;
};

} // namespace

// The factory makes the controller; its actions in their order, options, undo set, caption (the input's own label)
// and element name.
TEST_F(SOFCondsTest, ActionsOptionsAndCaption) {
    std::unique_ptr<EC_ns::IVAQEditController> Made(TPXCtrlFactory::Instance().Create(nullptr, 0x01120036, nullptr));
    EXPECT_NE(dynamic_cast<TConds*>(Made.get()), nullptr);
    struct TRow {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
    };
    const TRow Rows[] = {{1, u"ECA_SRCADD", u"Add..."},
                         {7, u"ECA_SRCDEL", u"Remove"},
                         {0, u"ECA_SRCDUMMMY", u"-"},
                         {5, u"ECA_SRCCUT", u"Cut"},
                         {3, u"ECA_SRCCOPY", u"Copy"},
                         {4, u"ECA_SRCPASTE", u"Paste"},
                         {102, u"ECA_LEVEL1OFF", u"Set Level1 to \"Off\""},
                         {103, u"ECA_LEVEL1ZERO", u"Set Level1 to \"0dB\""}};
    Platform::TActionList& List = Controller->GetActionList();
    ASSERT_EQ(List.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(List.At(I)->Tag, Rows[I].ID) << I;
        EXPECT_EQ(List.At(I)->Name, Rows[I].Name) << I;
        EXPECT_EQ(List.At(I)->Caption, Rows[I].Caption) << I;
    }
    for (int32_t ID : {1, 7, 58, 107})
        EXPECT_TRUE(Controller->UndoActions().test(size_t(ID))) << ID;
    ListSources(1);
    EXPECT_TRUE(Controller->GetOption(1));
    EXPECT_TRUE(Controller->GetOption(15));
    EXPECT_EQ(Controller->GetTypeCaption(), u"Input 2");
    EXPECT_EQ(Controller->GetElementName(), u"SOF Conditional Source");
    EXPECT_EQ(Controller->GetLimit(), 32u);
}

// The cells: "(Default)" on row 0; the condition naming a foreign device; the audio source and its phase; the
// level with its pot; the drop row's own text in the source column only.
TEST_F(SOFCondsTest, TheCellsShowConditionSourcePhaseAndLevel) {
    ListSources(2);
    auto* Other = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Other, nullptr);
    At(1)->GetConditionID()->SetValue(Other->GetID() << 24 | 5);
    At(2)->GetConditionID()->SetValue(Console->GetID() << 24 | 5);
    Audio(1)->SetValue(Console->GetID() << 24 | 4 | AudioIDBits::PhaseBit);
    Audio(2)->SetValue(Console->GetID() << 24 | 3);
    At(1)->SetPropValue<int8_t>(u"Level", -6);
    At(1)->GetPotID()->SetValue(Console->GetID() << 24 | 2);
    At(2)->SetPropValue<int8_t>(u"Level", -101);
    Controller->UpdateObjectsList();

    EXPECT_EQ(Cell(0, 0), u"1");
    EXPECT_EQ(Cell(0, 1), u"(Default)");
    TLogicID* Foreign = At(1)->GetConditionID();
    EXPECT_EQ(Cell(1, 1), Foreign->GetText(true, false, nullptr));
    EXPECT_NE(Cell(1, 1), Foreign->GetText(false, false, nullptr)) << "the foreign device is named";
    EXPECT_EQ(Cell(2, 1), At(2)->GetConditionID()->GetText(false, false, nullptr));
    EXPECT_EQ(Cell(2, 2), Audio(2)->GetText(false, true, false, false));
    EXPECT_EQ(Cell(1, 3), u"\u03C6");
    EXPECT_EQ(Cell(2, 3), u"");
    EXPECT_EQ(Cell(1, 4), At(1)->GetLevelText());
    EXPECT_NE(Cell(1, 4), u"-6 dB") << "the pot is named";
    EXPECT_EQ(Cell(2, 4), u"Off");
    EXPECT_EQ(Cell(1, 5), u"");
    const int32_t Last = DropRowIndex();
    ASSERT_GE(Last, 0);
    IVAQEditObject* DropRow = Controller->GetObjectAt(Last);
    EXPECT_EQ(Cell(Last, 2), DropRow->GetLabel());
    for (int32_t Column : {0, 1, 3, 4})
        EXPECT_EQ(Cell(Last, Column), u"") << Column;
}

// What the selection allows: without a limit no Add or Paste; the default source keeps Remove and Cut off (a Cut run
// anyway takes nothing, so no later paste can drop the default source); 100 on one row below the default; 53 never;
// 54 for one dragged row below the default.
TEST_F(SOFCondsTest, TheDefaultSourceAndTheLimitDecideTheActions) {
    ListSources(2, 0);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    ListSources(2, 4);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
    SelectRows(*Controller, {0, 1});
    for (int32_t ID : {int32_t(ecaDelete), int32_t(ecaCut), 100, 101, 104, 107})
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID;
    for (int32_t ID : {int32_t(ecaCopy), 102, 103, 50, 52})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
    SelectRows(*Controller, {0});
    EXPECT_FALSE(Controller->IsActionEnabled(100));
    EXPECT_TRUE(Controller->IsActionEnabled(101));
    const std::vector<uint8_t> Before = Bytes(*Function);
    RunAction(*Controller, ecaCut);
    EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false);
    EXPECT_TRUE(Clipboard == nullptr || Clipboard->IsEmpty());
    EXPECT_FALSE(Controller->ExecuteAction(ecaDelete, nullptr));
    EXPECT_EQ(Bytes(*Function), Before);
    SelectRows(*Controller, {1, 2});
    EXPECT_TRUE(Controller->IsActionEnabled(ecaDelete));
    EXPECT_TRUE(Controller->IsActionEnabled(ecaCut));
    EXPECT_FALSE(Controller->IsActionEnabled(100)) << "two rows";
    EXPECT_FALSE(Controller->IsActionEnabled(53));

    TVAQEditCtrlDragObject& One = Dragging(Controller->GetObjectAt(1), -1, 0);
    EXPECT_TRUE(Controller->IsActionEnabled(54, &One));
    TVAQEditCtrlDragObject& Default = Dragging(Controller->GetObjectAt(0), -1, 0);
    EXPECT_FALSE(Controller->IsActionEnabled(54, &Default));
}

// "Add..." adds a source, selects it and points the logic picker at it; a double click picks its column's value,
// the default source's condition never, the pot id 0 when it is unset.
TEST_F(SOFCondsTest, AddAndDoubleClicksPointThePickers) {
    ListSources(0);
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Input->Size(), 2u);
    EXPECT_EQ(At(1)->GetID(), 1u) << "the new source is no second default";
    EXPECT_EQ(Controller->GetSelectedIndex(), 1);
    ASSERT_EQ(App->Count(LinkLogic), 1u);
    auto* Sent = reinterpret_cast<TVAQEditCtrlDragObject*>(App->Last(LinkLogic)->WParam);
    ASSERT_NE(Sent, nullptr);
    EXPECT_EQ(Sent->GetParameter<UnicodeString>(u"DropProperty"), u"ConditionID");

    ListSources(2);
    At(2)->GetPotID()->SetValue(Console->GetID() << 24 | 2);
    struct TCase {
        int32_t Row;
        int32_t Column;
        UINT Message; // 0: nothing sent
        const char16_t* Property;
        LPARAM Value;
    };
    const TCase Cases[] = {
        {1, 0, LinkLogic, u"ConditionID", reinterpret_cast<LPARAM>(static_cast<ILogicID*>(At(1)->GetConditionID()))},
        {1, 1, LinkLogic, u"ConditionID", reinterpret_cast<LPARAM>(static_cast<ILogicID*>(At(1)->GetConditionID()))},
        {1, 2, LinkAudio, u"SourceID", reinterpret_cast<LPARAM>(At(1)->GetSourceID())},
        {0, 3, LinkAudio, u"SourceID", reinterpret_cast<LPARAM>(At(0)->GetSourceID())},
        {1, 4, LinkPot, u"PotID", 0},
        {2, 4, LinkPot, u"PotID", reinterpret_cast<LPARAM>(static_cast<IPotID*>(At(2)->GetPotID()))},
        {0, 0, 0, nullptr, 0},
        {0, 1, 0, nullptr, 0},
        {1, 5, 0, nullptr, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "row " << Case.Row << " column " << Case.Column);
        App->Messages.clear();
        SelectRows(*Controller, {Case.Row});
        Controller->DoRowDblClick(Case.Row, Case.Column);
        if (Case.Message == 0) {
            EXPECT_EQ(Picks(), 0u);
            continue;
        }
        ASSERT_EQ(Picks(), 1u);
        ASSERT_EQ(App->Count(Case.Message), 1u);
        const ectest::TAppDouble::TMsg* Msg = App->Last(Case.Message);
        EXPECT_EQ(reinterpret_cast<TVAQEditCtrlDragObject*>(Msg->WParam)->GetParameter<UnicodeString>(u"DropProperty"),
                  Case.Property);
        EXPECT_EQ(Msg->LParam, Case.Value);
    }
}

// 102 and 103 write "Level" of every selected source in one undo step; 107 without "Phase" sets the phase of the
// named audio id, with it false clears it.
TEST_F(SOFCondsTest, LevelAndPhaseChangeTheSelection) {
    ListSources(3);
    SelectRows(*Controller, {1, 2});
    const size_t Steps = UndoSteps();
    RunAction(*Controller, TConds::ActionLevelOff);
    EXPECT_EQ(At(1)->GetLevel(), -101);
    EXPECT_EQ(At(2)->GetLevel(), -101);
    EXPECT_EQ(At(3)->GetLevel(), 0);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    SelectRows(*Controller, {2});
    RunAction(*Controller, TConds::ActionLevelZero);
    EXPECT_EQ(At(2)->GetLevel(), 0);
    EXPECT_EQ(At(1)->GetLevel(), -101);
    EXPECT_EQ(UndoSteps(), Steps + 2);

    Audio(2)->SetValue(Console->GetID() << 24 | 6);
    TVAQEditCtrlDragObject* Parameters = Controller->GetDragObject(TConds::ActionSetPhase);
    Parameters->SetParameter(u"AudioIDProp", u"SourceID");
    ASSERT_TRUE(Controller->IsActionEnabled(TConds::ActionSetPhase, Parameters));
    EXPECT_TRUE(Controller->ExecuteAction(TConds::ActionSetPhase, Parameters));
    EXPECT_TRUE(Audio(2)->GetPhase());
    EXPECT_EQ(UndoSteps(), Steps + 3);
    EXPECT_EQ(Cell(2, 3), u"\u03C6");
    Parameters->SetParameter(u"Phase", false);
    Controller->ExecuteAction(TConds::ActionSetPhase, Parameters);
    EXPECT_FALSE(Audio(2)->GetPhase());
}

// Values dropped: a pot id on the drop row adds a source holding a copy of it, whatever the column; an audio id on
// the source column of a row writes "SourceID" in one undo step; a logic id is refused on the default source.
TEST_F(SOFCondsTest, DroppedValuesLandWhereTheyBelong) {
    ListSources(2);
    // A pot of this device, as the pot window hands it over.
    TPotID& Pot = *At(1)->GetPotID();
    Pot.SetValue(Console->GetID() << 24 | 3);
    for (int32_t Column : {0, 2}) {
        const uint32_t Before = Input->Size();
        TVAQEditCtrlDragObject& New = Dragging(&Pot, DropRowIndex(), Column);
        New.ActionID = ecaAdd;
        EXPECT_TRUE(Drop(New)) << Column;
        ASSERT_EQ(Input->Size(), Before + 1);
        EXPECT_EQ(At(Before)->GetPotID()->GetValue(), Pot.GetValue()) << Column;
        EXPECT_NE(static_cast<IPotID*>(At(Before)->GetPotID()), static_cast<IPotID*>(&Pot)) << "a copy";
        EXPECT_EQ(At(Before)->GetID(), Before);
    }

    TAudioID Source(Console->GetID() << 24 | 9, 0);
    const size_t Steps = UndoSteps();
    EXPECT_TRUE(Drop(Dragging(&Source, 2, 2)));
    EXPECT_EQ(Audio(2)->GetValue(), Source.GetValue());
    EXPECT_EQ(Audio(1)->GetValue(), 0u);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), Controller->GetActionTypeName(58));
    TLogicID Logic(Console->GetID() << 24 | 7, 0);
    EXPECT_FALSE(Drop(Dragging(&Logic, 0, 1))) << "the default source has no condition";
    EXPECT_EQ(UndoSteps(), Steps + 1);
}

// Sources move by dragging below the default one: source 2 onto row 1 moves, onto row 0 it is refused; the default
// source never drags.
TEST_F(SOFCondsTest, SourcesMoveBelowTheDefaultOnly) {
    ListSources(2);
    At(2)->SetPropValue<int8_t>(u"Level", 3);
    IBlockObject* Default = Input->GetByIndex(0);
    EXPECT_FALSE(DragRows(*Controller, {2}, 0));
    EXPECT_FALSE(DragRows(*Controller, {0}, 2));
    EXPECT_EQ(Input->GetByIndex(0), Default);
    EXPECT_TRUE(DragRows(*Controller, {2}, 1));
    EXPECT_EQ(Input->GetByIndex(0), Default);
    EXPECT_EQ(At(1)->GetLevel(), 3);
}

// No picker reset ever; the controller's end tells the audio, logic and pot pickers to let go of it.
TEST_F(SOFCondsTest, ThePickersLetGoOfTheController) {
    ListSources(1);
    Controller->SetContext(nullptr);
    EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_RESET_LOGIC_PICKER), 0u);
    EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER), 0u);
    std::vector<std::pair<void*, LPARAM>> Unlinked;
    HWND Listener = ::AllocateHWnd([&](HWND, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
        if (Msg == Vaqapp::VAQ_WM_UNLINK_PICKER)
            Unlinked.emplace_back(reinterpret_cast<Vaqapp::TPX5UnlinkRecord*>(W)->Target, L);
        return 0;
    });
    App->Dispatched[Vaqapp::VAQ_WM_UNLINK_PICKER].push_back(Listener);
    void* const Self = Controller.get();
    Controller.reset();
    ::DeallocateHWnd(Listener);
    EXPECT_EQ(Unlinked, (std::vector<std::pair<void*, LPARAM>>{{Self, 1}, {Self, 2}, {Self, 3}}));
}

// The edges of the project data, each leaving a defined state: an input of no sources and one of a thousand, a list
// without a source numbered 0, levels -128 and 127, drags of two values, of another class and of a value gone.
TEST_F(SOFCondsTest, EdgesOfTheProjectDataGiveDefinedStates) {
    ListSources(0);
    Input->Clear();
    Controller->UpdateObjectsList();
    SelectRows(*Controller, {0});
    for (int32_t ID : {100, 101, 104, 107})
        Controller->ExecuteAction(ID, nullptr);
    EXPECT_EQ(Input->Size(), 0u);

    ListSources(999, 2000);
    EXPECT_EQ(Controller->GetObjectCount(), 1001); // and the drop row
    EXPECT_EQ(Cell(999, 0), u"1000");

    ListSources(2);
    Input->RecalcIDs(5);
    Controller->UpdateObjectsList();
    EXPECT_EQ(Cell(0, 1), u"(Default)");
    SelectRows(*Controller, {0});
    EXPECT_FALSE(Controller->IsActionEnabled(ecaDelete)) << "the first row stays the default one";
    Input->RecalcIDs(0);

    At(1)->SetPropValue<int8_t>(u"Level", -128);
    At(2)->SetPropValue<int8_t>(u"Level", 127);
    Controller->UpdateObjectsList();
    EXPECT_FALSE(Cell(1, 4).empty());
    EXPECT_FALSE(Cell(2, 4).empty());

    TLogicID First(Console->GetID() << 24 | 7, 0);
    TLogicID Second(Console->GetID() << 24 | 8, 0);
    const std::vector<uint8_t> Before = Bytes(*Function);
    TVAQEditCtrlDragObject& Two = Dragging(&First, 2, 1);
    Two.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<IVAQEditObject*>(&Second)));
    EXPECT_FALSE(Drop(Two));
    EXPECT_FALSE(Drop(Dragging(Function, 2, 1)));
    auto Gone = std::make_unique<TLogicID>(Console->GetID() << 24 | 9, 0);
    TVAQEditCtrlDragObject& Stale = Dragging(Gone.get(), 2, 1);
    Stale.DropReferencesBelow(nullptr);
    Stale.ClearDragSrcObjs();
    Gone.reset();
    EXPECT_FALSE(Drop(Stale));
    EXPECT_FALSE(Controller->DoDrop(&Stale));
    EXPECT_EQ(Bytes(*Function), Before);
}

} // namespace sofcondscontrollertests
