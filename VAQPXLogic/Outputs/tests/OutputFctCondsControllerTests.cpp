// Tests of the output-function condition controller: texts and actions, what the default condition allows, the
// pickers it points and the messages it sends, levels and phase, values dropped on cells and rows moved, and the
// edges of the project data.
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/ControllerFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Mixer/OutputFct.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Outputs/CtrlOutputFctConds.h"
#include "VAQPXLogic/Outputs/OutputsControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace outputfctcondscontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;
using TConds = TEditControllerOutputFctConds;

namespace {

constexpr UINT LinkLogic = Vaqapp::VAQ_WM_LINK_LOGIC_PICKER;
constexpr UINT LinkAudio = Vaqapp::VAQ_WM_LINK_AUDIO_PICKER;
constexpr UINT LinkPot = Vaqapp::VAQ_WM_LINK_POT_PICKER;

class OutputFctCondsTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterOutputsControllerClasses();
        IAudio* Audio = Console->GetDeviceAudio();
        ASSERT_NE(Audio, nullptr);
        Function = dynamic_cast<TOutputFct*>(Audio->GetOutputFcts()->Add(Bo_ns::InvalidIndex));
        ASSERT_NE(Function, nullptr);
        Function->SetLabel(u"PGM L");
        Conditions = Function->GetConditions();
        Controller = Make<TConds>(TConds::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Drag.reset();
        Controller.reset();
        ControllerTest::TearDown();
    }
    // The default condition and n more, listed under the limit.
    void ListConditions(uint32_t More, int32_t Limit = 32) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_OUTPUT_FCT_CONDITIONS", Limit);
        Conditions->Clear();
        for (uint32_t I = 0; I <= More; ++I)
            ASSERT_NE(Conditions->Add(Bo_ns::InvalidIndex), nullptr);
        Conditions->RecalcIDs(0);
        Controller->SetContext(nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Conditions));
    }
    TOFCondition* At(uint32_t Index) { return dynamic_cast<TOFCondition*>(Conditions->GetByIndex(Index)); }
    TAudioID* Source(uint32_t Row, uint32_t Number) { return dynamic_cast<TAudioID*>(At(Row)->GetSource(Number)); }
    std::u16string Cell(int32_t Row, int32_t Column) {
        return Controller->GetCellText(Controller->GetObjectAt(Row), Column);
    }
    // The controller's parameter object as a picker or another view hands it over: the dragged value, the hit row
    // (-1: none) and the drop column.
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

    TOutputFct* Function = nullptr;
    IBOBaseVector* Conditions = nullptr;
    std::unique_ptr<TConds> Controller;
    std::unique_ptr<TVAQEditCtrlDragObject> Drag;
};

} // namespace

// The factory makes the controller; its actions in their order, options, undo set, caption and element name.
TEST_F(OutputFctCondsTest, ActionsOptionsAndCaption) {
    std::unique_ptr<EC_ns::IVAQEditController> Made(TPXCtrlFactory::Instance().Create(nullptr, 0x0112001D, nullptr));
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
                         {103, u"ECA_LEVEL1OFF", u"Set Level1 to \"Off\""},
                         {104, u"ECA_LEVEL2OFF", u"Set Level2 to \"Off\""},
                         {105, u"ECA_LEVEL1ZERO", u"Set Level1 to \"0dB\""},
                         {106, u"ECA_LEVEL2ZERO", u"Set Level2 to \"0dB\""}};
    Platform::TActionList& List = Controller->GetActionList();
    ASSERT_EQ(List.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(List.At(I)->Tag, Rows[I].ID) << I;
        EXPECT_EQ(List.At(I)->Name, Rows[I].Name) << I;
        EXPECT_EQ(List.At(I)->Caption, Rows[I].Caption) << I;
    }
    for (int32_t ID : {1, 7, 107, 109, 110, 111, 112, 113, 114, 115})
        EXPECT_TRUE(Controller->UndoActions().test(size_t(ID))) << ID;
    EXPECT_EQ(Controller->GetTypeCaption(), u"(no context)");
    ListConditions(1);
    // A condition offered as context makes its list the context.
    Controller->SetContext(Conditions->GetByIndex(1));
    EXPECT_EQ(Controller->GetContext(), dynamic_cast<IBlockObject*>(Conditions));
    EXPECT_TRUE(Controller->GetOption(1));
    EXPECT_TRUE(Controller->GetOption(15));
    EXPECT_EQ(Controller->GetTypeCaption(), Function->GetDisplayName());
    EXPECT_EQ(Controller->GetElementName(), u"OF Condition");
}

// The cells: "(Default)" on row 0 whatever it holds; the logic source naming a foreign device; the audio sources
// and their phase; the levels with their pots; a row that is no condition shows nothing.
TEST_F(OutputFctCondsTest, TheCellsShowSourcesPhaseAndLevels) {
    ListConditions(2);
    auto* Other = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Other, nullptr);
    ASSERT_NE(Other->GetID(), Console->GetID());
    At(0)->GetCondition()->SetValue(Console->GetID() << 24 | 5);
    At(1)->GetCondition()->SetValue(Other->GetID() << 24 | 5);
    At(2)->GetCondition()->SetValue(Console->GetID() << 24 | 5);
    Source(1, 1)->SetValue(Console->GetID() << 24 | 3);
    Source(1, 2)->SetValue(Console->GetID() << 24 | 4 | AudioIDBits::PhaseBit);
    At(1)->SetPropValue<int8_t>(u"Level1", -101);
    At(1)->SetPropValue<int8_t>(u"Level2", -6);
    At(1)->GetPot(2)->SetValue(Console->GetID() << 24 | 2);
    Controller->UpdateObjectsList();

    EXPECT_EQ(Cell(0, 0), u"1");
    EXPECT_EQ(Cell(0, 1), u"(Default)");
    TLogicID* Foreign = At(1)->GetCondition();
    EXPECT_EQ(Cell(1, 1), Foreign->GetText(true, false, nullptr));
    EXPECT_NE(Cell(1, 1), Foreign->GetText(false, false, nullptr)) << "the foreign device is named";
    EXPECT_EQ(Cell(2, 1), At(2)->GetCondition()->GetText(false, false, nullptr));
    EXPECT_EQ(Cell(1, 2), Source(1, 1)->GetText(false, true, false, false));
    EXPECT_EQ(Cell(1, 5), Source(1, 2)->GetText(false, true, false, false));
    EXPECT_EQ(Cell(1, 3), u"");
    EXPECT_EQ(Cell(1, 6), u"\u03C6");
    EXPECT_EQ(Cell(1, 4), u"Off");
    EXPECT_EQ(Cell(1, 7), GetLevelText(*At(1)->GetPot(2), -6));
    EXPECT_NE(Cell(1, 7), u"-6 dB") << "the pot is named";
    EXPECT_EQ(Cell(1, 8), u"");
    // The drop row is no condition.
    const int32_t Last = DropRowIndex();
    ASSERT_GE(Last, 0);
    for (int32_t Column = 1; Column <= 7; ++Column)
        EXPECT_EQ(Cell(Last, Column), u"") << Column;
}

// What the selection allows: without a limit no Add or Paste; the default row keeps Remove, Cut, the logic pick and
// 109 off (a Cut run anyway takes nothing); 53 never; 54 for one dragged row below the default; 107 for a source
// that names something.
TEST_F(OutputFctCondsTest, TheDefaultRowAndTheLimitDecideTheActions) {
    ListConditions(2, 0);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    ListConditions(2, 4);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
    SelectRows(*Controller, {0, 1});
    for (int32_t ID : {int32_t(ecaDelete), int32_t(ecaCut), 100, 109})
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID;
    for (int32_t ID : {int32_t(ecaCopy), 101, 102, 103, 104, 105, 106, 110, 111, 112, 113, 114, 115})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCut);
    EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false);
    EXPECT_TRUE(Clipboard == nullptr || Clipboard->IsEmpty());
    SelectRows(*Controller, {1, 2});
    for (int32_t ID : {int32_t(ecaDelete), int32_t(ecaCut), 100, 109})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
    // Offered with a selection, handled by nothing: one debug line per id.
    {
        vaqtest::TLogCapture Log(0x10000006);
        for (int32_t ID : {109, 109, 110, 111, 114, 115})
            EXPECT_FALSE(Controller->ExecuteAction(ID, nullptr)) << ID;
        EXPECT_EQ(Log.With(u"action 109 is not handled").size(), 1u);
        EXPECT_EQ(Log.With(u"is not handled").size(), 5u);
    }
    EXPECT_TRUE(Controller->IsActionEnabled(50));
    EXPECT_TRUE(Controller->IsActionEnabled(52));
    EXPECT_FALSE(Controller->IsActionEnabled(53));

    TVAQEditCtrlDragObject& One = Dragging(Controller->GetObjectAt(1), -1, 0);
    EXPECT_TRUE(Controller->IsActionEnabled(54, &One));
    TVAQEditCtrlDragObject& Default = Dragging(Controller->GetObjectAt(0), -1, 0);
    EXPECT_FALSE(Controller->IsActionEnabled(54, &Default));
    Default.GetDragSrcObjs().push_back(Bo_ns::TListObject(Controller->GetObjectAt(1)));
    EXPECT_FALSE(Controller->IsActionEnabled(54, &Default)) << "two rows";

    Source(1, 2)->SetValue(Console->GetID() << 24 | 4);
    SelectRows(*Controller, {1});
    TVAQEditCtrlDragObject& Phase = Dragging(nullptr, -1, 0);
    for (const auto& [Property, Enabled] : {std::pair{u"Source2", true}, std::pair{u"Source1", false},
                                            std::pair{u"Level1", false}, std::pair{u"Nothing", false}}) {
        Phase.SetParameter(u"AudioIDProp", Property);
        EXPECT_EQ(Controller->IsActionEnabled(TConds::ActionSetPhase, &Phase), Enabled)
            << UnicodeString(Property).ToUtf8();
    }
}

// "Add..." adds a condition, selects it and points the logic picker at it; on an empty list it makes the default
// condition and opens nothing. A double click picks the source of its column, the default row's logic source never.
TEST_F(OutputFctCondsTest, AddAndDoubleClicksPointThePickers) {
    ListConditions(0);
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Conditions->Size(), 2u);
    EXPECT_EQ(At(1)->GetID(), 1u) << "the new condition is no second default";
    EXPECT_EQ(Controller->GetSelectedIndex(), 1);
    ASSERT_EQ(App->Count(LinkLogic), 1u);
    auto* Sent = reinterpret_cast<TVAQEditCtrlDragObject*>(App->Last(LinkLogic)->WParam);
    ASSERT_NE(Sent, nullptr);
    EXPECT_EQ(Sent->GetParameter<UnicodeString>(u"DropProperty"), u"Condition");
    EXPECT_EQ(App->Last(LinkLogic)->LParam, reinterpret_cast<LPARAM>(static_cast<ILogicID*>(At(1)->GetCondition())));

    Conditions->Clear();
    Controller->UpdateObjectsList();
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(Conditions->Size(), 1u);
    EXPECT_EQ(App->Count(LinkLogic), 1u) << "nothing opens for the default condition";

    ListConditions(2);
    struct TCase {
        int32_t Row;
        int32_t Column;
        UINT Message; // 0: nothing sent
        const char16_t* Property;
    };
    At(2)->GetPot(2)->SetValue(Console->GetID() << 24 | 2);
    const TCase Cases[] = {{1, 3, LinkAudio, u"Source1"},
                           {1, 2, LinkAudio, u"Source1"},
                           {1, 6, LinkAudio, u"Source2"},
                           {1, 4, LinkPot, u"Pot1"},
                           {2, 7, LinkPot, u"Pot2"},
                           {1, 1, LinkLogic, u"Condition"},
                           {0, 1, 0, nullptr},
                           {1, 0, 0, nullptr},
                           {1, 8, 0, nullptr}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "row " << Case.Row << " column " << Case.Column);
        App->Messages.clear();
        // The view selects the row before it reports the double click.
        SelectRows(*Controller, {Case.Row});
        Controller->DoRowDblClick(Case.Row, Case.Column);
        const size_t Picks = App->Count(LinkLogic) + App->Count(LinkAudio) + App->Count(LinkPot);
        if (Case.Message == 0) {
            EXPECT_EQ(Picks, 0u);
            continue;
        }
        ASSERT_EQ(Picks, 1u);
        ASSERT_EQ(App->Count(Case.Message), 1u);
        const ectest::TAppDouble::TMsg* Msg = App->Last(Case.Message);
        EXPECT_EQ(reinterpret_cast<TVAQEditCtrlDragObject*>(Msg->WParam)->GetParameter<UnicodeString>(u"DropProperty"),
                  Case.Property);
        if (Case.Message == LinkAudio) {
            EXPECT_EQ(Msg->LParam, reinterpret_cast<LPARAM>(At(Case.Row)->GetSource(Case.Column < 5 ? 1 : 2)));
        }
        if (Case.Message == LinkPot) {
            EXPECT_EQ(Msg->LParam,
                      Case.Row == 2 ? reinterpret_cast<LPARAM>(static_cast<IPotID*>(At(2)->GetPot(2))) : LPARAM(0))
                << "the pot id, 0 when unset";
        }
    }
}

// The level actions write every selected condition in one undo step; 107 sets the phase of the named source of the
// conditions it carries.
TEST_F(OutputFctCondsTest, LevelsAndPhaseChangeTheSelectionInOneStep) {
    ListConditions(3);
    SelectRows(*Controller, {1, 2, 3});
    const size_t Steps = UndoSteps();
    RunAction(*Controller, TConds::ActionLevel2Off);
    for (uint32_t Row : {1u, 2u, 3u})
        EXPECT_EQ(At(Row)->GetLevel(2), -101) << Row;
    EXPECT_EQ(At(0)->GetLevel(2), 0);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(Cell(2, 7), u"Off");
    RunAction(*Controller, TConds::ActionLevel1Off);
    SelectRows(*Controller, {2});
    RunAction(*Controller, TConds::ActionLevel1Zero);
    RunAction(*Controller, TConds::ActionLevel2Zero);
    EXPECT_EQ(At(2)->GetLevel(1), 0);
    EXPECT_EQ(At(2)->GetLevel(2), 0);
    EXPECT_EQ(At(3)->GetLevel(1), -101);
    EXPECT_EQ(UndoSteps(), Steps + 4);

    for (uint32_t Row : {1u, 2u})
        Source(Row, 2)->SetValue(Console->GetID() << 24 | (4 + Row));
    SelectRows(*Controller, {1, 2});
    TVAQEditCtrlDragObject* Parameters = Controller->GetDragObject(TConds::ActionSetPhase);
    Parameters->SetParameter(u"AudioIDProp", u"Source2");
    Parameters->SetParameter(u"Phase", true);
    ASSERT_TRUE(Controller->IsActionEnabled(TConds::ActionSetPhase, Parameters));
    EXPECT_TRUE(Controller->ExecuteAction(TConds::ActionSetPhase, Parameters));
    EXPECT_TRUE(Source(1, 2)->GetPhase());
    EXPECT_TRUE(Source(2, 2)->GetPhase());
    EXPECT_FALSE(Source(1, 1)->GetPhase());
    EXPECT_EQ(UndoSteps(), Steps + 5);
    EXPECT_EQ(Cell(1, 6), u"\u03C6");
}

// Values dropped on cells: a logic id onto the logic cell of a condition, refused on an audio cell and on the
// default row; an audio id onto the drop row adds a condition with it under the column's source; a picker's
// assignment goes to the selected condition; each write one undo step.
TEST_F(OutputFctCondsTest, DroppedValuesLandInTheirCells) {
    ListConditions(2);
    TLogicID Logic(Console->GetID() << 24 | 7, 0);
    const size_t Steps = UndoSteps();
    EXPECT_FALSE(Drop(Dragging(&Logic, 2, 2))) << "an audio cell takes no logic id";
    EXPECT_FALSE(Drop(Dragging(&Logic, 0, 1))) << "the default condition has no logic source";
    EXPECT_EQ(UndoSteps(), Steps);
    EXPECT_TRUE(Drop(Dragging(&Logic, 2, 1)));
    EXPECT_EQ(At(2)->GetCondition()->GetValue(), Logic.GetValue());
    EXPECT_EQ(At(1)->GetCondition()->GetValue(), 0u);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), Controller->GetActionTypeName(58));

    // A picker's assignment: no hit row, the first selected condition, the property it was asked for.
    SelectRows(*Controller, {1});
    TAudioID Audio(Console->GetID() << 24 | 9, 0);
    TVAQEditCtrlDragObject& Assign = Dragging(&Audio, -1, 0);
    Assign.SetParameter(u"DropProperty", u"Source2");
    Assign.SetParameter(u"AssignDirect", 1);
    EXPECT_TRUE(Drop(Assign));
    EXPECT_EQ(Source(1, 2)->GetValue(), Audio.GetValue());
    EXPECT_EQ(UndoSteps(), Steps + 2);

    // An audio id onto the drop row: a new condition holding it under the column's source.
    for (const auto& [Column, Number] : {std::pair{2, 1u}, std::pair{5, 2u}}) {
        const uint32_t Before = Conditions->Size();
        TVAQEditCtrlDragObject& New = Dragging(&Audio, DropRowIndex(), Column);
        New.ActionID = ecaAdd;
        EXPECT_TRUE(Drop(New));
        ASSERT_EQ(Conditions->Size(), Before + 1);
        EXPECT_EQ(Source(Before, Number)->GetValue(), Audio.GetValue()) << Column;
        EXPECT_EQ(Source(Before, 3 - Number)->GetValue(), 0u) << Column;
        EXPECT_EQ(At(Before)->GetID(), Before);
    }
}

// Rows move by dragging below the default condition: condition 3 onto row 0 is refused, onto row 1 it moves; the
// default condition never drags.
TEST_F(OutputFctCondsTest, ConditionsMoveBelowTheDefaultOnly) {
    ListConditions(3);
    At(3)->SetPropValue<int8_t>(u"Level1", 3);
    IBlockObject* Default = Conditions->GetByIndex(0);
    EXPECT_FALSE(DragRows(*Controller, {3}, 0));
    EXPECT_FALSE(DragRows(*Controller, {0}, 2));
    EXPECT_EQ(Conditions->GetByIndex(0), Default);
    const size_t Steps = UndoSteps();
    EXPECT_TRUE(DragRows(*Controller, {3}, 1));
    EXPECT_EQ(Conditions->GetByIndex(0), Default);
    EXPECT_EQ(At(1)->GetLevel(1), 3);
    EXPECT_EQ(UndoSteps(), Steps + 1);
}

// Losing the context lets the logic and then the audio picker go; the controller's end tells the audio, logic and
// pot pickers to let go of it.
TEST_F(OutputFctCondsTest, ThePickersLetGoOfTheController) {
    ListConditions(1);
    App->Messages.clear();
    Controller->SetContext(nullptr);
    std::vector<UINT> Resets;
    for (const ectest::TAppDouble::TMsg& Msg : App->Messages)
        if (Msg.Msg == Vaqapp::VAQ_WM_RESET_LOGIC_PICKER || Msg.Msg == Vaqapp::VAQ_WM_RESET_AUDIO_PICKER)
            Resets.push_back(Msg.Msg);
    ASSERT_GE(Resets.size(), 2u);
    EXPECT_EQ(Resets[Resets.size() - 2], Vaqapp::VAQ_WM_RESET_LOGIC_PICKER);
    EXPECT_EQ(Resets.back(), Vaqapp::VAQ_WM_RESET_AUDIO_PICKER);
    const ectest::TAppDouble::TMsg* Logic = App->Last(Vaqapp::VAQ_WM_RESET_LOGIC_PICKER);
    EXPECT_EQ(Logic->WParam, 0u);
    EXPECT_EQ(Logic->LParam, 0);
    const ectest::TAppDouble::TMsg* Audio = App->Last(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER);
    EXPECT_EQ(Audio->WParam, 0u);
    EXPECT_EQ(Audio->LParam, reinterpret_cast<LPARAM>(static_cast<IAudioID*>(GetEmptyAudioID())));

    // The record lives for the send only: its target is read while it is sent.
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

// The edges of the project data: extreme levels, a pot of an unknown kind, audio ids of format 3, drags of two
// values, of another class or of nothing left, "AudioIDProp" naming nothing or a level. Each leaves a defined state.
TEST_F(OutputFctCondsTest, EdgesOfTheProjectDataGiveDefinedStates) {
    ListConditions(2);
    At(1)->SetPropValue<int8_t>(u"Level1", -128);
    At(2)->SetPropValue<int8_t>(u"Level1", 127);
    At(1)->GetPot(1)->SetValue(0xFF00FFFFu);
    Source(2, 1)->SetValue(Console->GetID() << 24 | 3u << AudioIDBits::FormatShift | 1);
    Controller->UpdateObjectsList();
    for (int32_t Row : {1, 2})
        for (int32_t Column = 0; Column <= 8; ++Column)
            (void)Cell(Row, Column);
    EXPECT_FALSE(Cell(1, 4).empty());
    EXPECT_FALSE(Cell(2, 4).empty());

    // Two values, a value of another class, a value gone before the drop: nothing changes.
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

    // "AudioIDProp" naming nothing, or a level: 107 changes nothing.
    SelectRows(*Controller, {1, 2});
    for (const char16_t* Property : {u"", u"Nothing", u"Level1"}) {
        TVAQEditCtrlDragObject* Parameters = Controller->GetDragObject(TConds::ActionSetPhase);
        Parameters->SetParameter(u"AudioIDProp", Property);
        Parameters->SetParameter(u"Phase", true);
        Controller->ExecuteAction(TConds::ActionSetPhase, Parameters);
        Parameters->Reset();
    }
    EXPECT_EQ(Bytes(*Function), Before);
}

// A thousand conditions are listed; a list whose first condition is not numbered 0 still shows its first row as the
// default one.
TEST_F(OutputFctCondsTest, LongListsAndAListWithoutConditionZero) {
    ListConditions(999, 2000);
    EXPECT_EQ(Controller->GetObjectCount(), 1001); // and the drop row
    EXPECT_EQ(Cell(999, 0), u"1000");
    Conditions->RecalcIDs(5);
    Controller->UpdateObjectsList();
    EXPECT_EQ(Cell(0, 1), u"(Default)");
}

} // namespace outputfctcondscontrollertests
