// Tests of the selector source item controller: its values, the room left under the limit counted over all source
// lists, Add and Insert with the pick that follows, picks by double click, drops of audio ids and of own rows, the
// rows' heights, texts and drawing, and the edges of the project data.
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/RecordingCanvas.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Mixer/SelSourceList.h"
#include "VAQPXLogic/Audio/CtrlSelSourceItems.h"
#include "VAQPXLogic/Audio/CtrlSelector.h"
#include "VAQPXLogic/Audio/tests/AudioControllerTestSupport.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace selsourceitemscontrollertests {

using namespace audiotest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaInsert;
using EC_ns::ecaPaste;
using Items = TEditControllerSelSourceItems;

namespace {

constexpr UINT LinkAudio = Vaqapp::VAQ_WM_LINK_AUDIO_PICKER;

class TItemsView : public EC_ns::TVAQViewControl {};

class SelSourceItemsTest : public AudioControllerTest {
protected:
    void SetUp() override {
        AudioControllerTest::SetUp();
        Ranges = std::make_unique<TRanges>(Console, 900);
        Inputs = Ranges->Add(TAudioIDCreationInfo(2, 0, 8, false), Console);
        Outputs = Ranges->Add(TAudioIDCreationInfo(2, 0, 4, true), Console);
        Controller = Make<Items>(Items::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Drag.reset();
        Controller.reset();
        Ranges.reset();
        AudioControllerTest::TearDown();
    }
    // Source lists with these numbers of entries ("Entry 1", ...), the overall limit and the controller over the
    // entries of one list.
    void Lists(std::initializer_list<uint32_t> Counts, int32_t Limit, uint32_t Shown = 0) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_SEL_SOURCES_OVERALL", Limit);
        IBOBaseVector* All = Audio->GetSelSourceLists();
        All->Clear();
        for (uint32_t Count : Counts) {
            IBlockObject* List = All->Add(Bo_ns::InvalidIndex);
            ASSERT_NE(List, nullptr);
            List->SetID(All->Size(), 0);
            Fill(*EntriesOf(All->Size() - 1), Count, u"Entry");
        }
        Show(Shown);
    }
    void Show(uint32_t List) {
        Controller->SetContext(nullptr);
        Controller->SetContext(Block(EntriesOf(List)));
    }
    IBOBaseVector* EntriesOf(uint32_t List) {
        auto* Of = dynamic_cast<ISelSourceList*>(Audio->GetSelSourceLists()->GetByIndex(List));
        return Of != nullptr ? Of->GetSelSources() : nullptr;
    }
    TSelSource* Entry(uint32_t Index, uint32_t List = 0) {
        return dynamic_cast<TSelSource*>(EntriesOf(List)->GetByIndex(Index));
    }
    TAudioID* In(uint32_t K) { return dynamic_cast<TAudioID*>(Inputs->GetAudioIDAt(K)); }
    std::u16string Cell(int32_t Row, int32_t Column) {
        return Controller->GetCellText(Controller->GetObjectAt(Row), Column);
    }
    int32_t DropRowIndex() {
        for (int32_t Row = 0; Row < Controller->GetObjectCount(); ++Row)
            if (Controller->IsObjectHidden(Row))
                return Row;
        return -1;
    }
    // A parameter object as another view or the audio-source window hands it over: the dragged objects, the hit row
    // (-1: none) and the drop column.
    TVAQEditCtrlDragObject& Dragging(std::initializer_list<IVAQEditObject*> Values, int32_t HitRow, int32_t Column) {
        Drag = std::make_unique<TVAQEditCtrlDragObject>(nullptr, nullptr);
        for (IVAQEditObject* Value : Values)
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
    // The last audio-picker message: the property its parameter object names and the value it carries.
    std::pair<UnicodeString, LPARAM> LastPick() {
        const ectest::TAppDouble::TMsg* Msg = App->Last(LinkAudio);
        if (Msg == nullptr)
            return {u"<none>", 0};
        auto* Sent = reinterpret_cast<TVAQEditCtrlDragObject*>(Msg->WParam);
        return {Sent->GetParameter<UnicodeString>(u"DropProperty"), Msg->LParam};
    }
    static LPARAM ValueOf(TAudioID& ID) { return reinterpret_cast<LPARAM>(static_cast<IAudioID*>(&ID)); }

    std::unique_ptr<TRanges> Ranges;
    TAudioIDProvider* Inputs = nullptr;
    TAudioIDProvider* Outputs = nullptr;
    std::unique_ptr<Items> Controller;
    std::unique_ptr<TVAQEditCtrlDragObject> Drag;
};

} // namespace

// The factory's kind, names and captions, options, the view options of a bound view, and the action list.
TEST_F(SelSourceItemsTest, ValuesAndActions) {
    Lists({2}, 10);
    EXPECT_EQ(Controller->GetKind(), 0x0112001Fu);
    EXPECT_EQ(Controller->GetElementName(), u"Selector List Item");
    EXPECT_EQ(Controller->GetTypeCaption(), u"");
    EXPECT_TRUE(Controller->GetOption(EC_ns::ecoRenumberFrom0));
    EXPECT_TRUE(Controller->GetOption(EC_ns::ecoDropRow));
    EXPECT_EQ(Controller->GetLimit(), 10u);
    EXPECT_EQ(Controller->GetAudio(), Audio);

    EC_ns::RegisterVisualizerCreator(
        typeid(TItemsView),
        [](EC_ns::TVAQEditControllerBase* C, EC_ns::TVAQViewControl* V) { return new EC_ns::TVisualizerBase(C, V); });
    TItemsView View;
    Controller->SetViewControl(&View);
    ASSERT_NE(Controller->GetVisualizer(), nullptr);
    EXPECT_EQ(Controller->GetVisualizer()->ViewOptions & (EC_ns::evoDrawCellText | EC_ns::evoRowHeights),
              uint32_t(EC_ns::evoDrawCellText | EC_ns::evoRowHeights));
    Controller->SetViewControl(nullptr);
    EC_ns::UnregisterVisualizerCreator(typeid(TItemsView));

    struct TRow {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
        uint32_t ShortCut;
    };
    const TRow Rows[] = {{1, u"ECA_SRCADD", u"Add...", 0},
                         {2, u"ECA_SRCINSERT", u"Insert", 0},
                         {7, u"ECA_SRCDEL", u"Remove", 0},
                         {0, u"ECA_SRCDUMMMY", u"-", 0},
                         {5, u"ECA_SRCCUT", u"Cut", ShortCutCut},
                         {3, u"ECA_SRCCOPY", u"Copy", ShortCutCopy},
                         {4, u"ECA_SRCPASTE", u"Paste", ShortCutPaste}};
    Platform::TActionList& Actions = Controller->GetActionList();
    ASSERT_EQ(Actions.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        Platform::TCustomAction* Action = Actions.At(I);
        EXPECT_EQ(Action->Tag, Rows[I].ID) << I;
        EXPECT_EQ(Action->Name, Rows[I].Name) << I;
        EXPECT_EQ(Action->Caption, Rows[I].Caption) << I;
        EXPECT_EQ(Action->ShortCut, Rows[I].ShortCut) << I;
    }
}

// The room counts the entries of every source list: without the constant nothing is ever added; with 10 and lists
// of 6 and 4 neither list takes one more, with 9 entries both do. Selections drive the rest.
TEST_F(SelSourceItemsTest, TheLimitCountsAllSourceLists) {
    Lists({0}, 0);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd)) << "a limit of 0, empty list";
    EXPECT_FALSE(Controller->IsActionEnabled(ecaInsert));

    struct TCase {
        uint32_t First, Second;
        bool Room;
    };
    for (const TCase& Case : {TCase{6, 4, false}, TCase{6, 3, true}, TCase{7, 4, false}}) {
        Lists({Case.First, Case.Second}, 10);
        for (uint32_t Shown : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << Case.First << "+" << Case.Second << " list " << Shown);
            Show(Shown);
            SelectRows(*Controller, {0});
            RunAction(*Controller, ecaCopy);
            EXPECT_EQ(Controller->FreeCapacity() > 0, Case.Room);
            for (int32_t ID : {int32_t(ecaAdd), int32_t(ecaInsert), int32_t(ecaPaste), 54})
                EXPECT_EQ(Controller->IsActionEnabled(ID), Case.Room) << ID;
            TVAQEditCtrlDragObject& OnDropRow = Dragging({In(1)}, DropRowIndex(), 1);
            OnDropRow.ActionID = ecaAdd;
            Controller->InitDragObject(&OnDropRow);
            EXPECT_EQ(OnDropRow.Accepted, Case.Room) << "a drop on the drop row";
        }
    }
    EXPECT_EQ(Controller->FreeCapacity(), -1);

    Lists({3}, 10);
    for (int32_t ID : {3, 5, 7, 101, 102, 103, 104, 105, 106, 2})
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID << " without a selection";
    for (int32_t ID : {50, 52, 53})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
    SelectRows(*Controller, {0, 1});
    for (int32_t ID : {3, 5, 7, 103, 104, 105, 106})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
    for (int32_t ID : {2, 101, 102})
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID << " with two rows";
    SelectRows(*Controller, {1});
    for (int32_t ID : {2, 101, 102})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
}

// A paste takes entries while room is left, counted again before each one; a cut of this very list pastes back;
// entries of another class are not offered.
TEST_F(SelSourceItemsTest, PastesStopAtTheRoomLeft) {
    Lists({3, 5}, 10, 1);
    SelectRows(*Controller, {0, 1, 2});
    RunAction(*Controller, ecaCopy);
    Show(0);
    ASSERT_TRUE(Controller->IsActionEnabled(ecaPaste));
    ASSERT_TRUE(Controller->Paste());
    EXPECT_EQ(EntriesOf(0)->Size(), 5u) << "room for two of the three";
    EXPECT_EQ(Audio->CountSelectorSources(), 10u);
    EXPECT_FALSE(Controller->IsActionEnabled(ecaPaste));

    Lists({3, 5}, 9);
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCut);
    EXPECT_TRUE(Controller->IsActionEnabled(ecaPaste)) << "a cut of this list";
    ASSERT_TRUE(Controller->Paste());
    EXPECT_EQ(EntriesOf(0)->Size(), 3u);

    SetDeviceLimit(*Console, u"RESOURCE.MAX_ROTARY_SELECTORS", 4);
    Fill(*Audio->GetSelectors(), 1, u"Selector");
    auto Selectors = Make<TEditControllerSelector>(TEditControllerSelector::Kind);
    Selectors->SetContext(Block(Audio->GetSelectors()));
    SelectRows(*Selectors, {0});
    RunAction(*Selectors, ecaCopy);
    EXPECT_FALSE(Controller->IsActionEnabled(ecaPaste)) << "a selector is no entry";
}

// "Add..." adds an entry, selects it and opens the pick of its left source; Insert puts the new entry at the selected
// row and opens the same pick, one undo step that takes back entry and move.
TEST_F(SelSourceItemsTest, AddAndInsertPickTheLeftSource) {
    Lists({4}, 10);
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(EntriesOf(0)->Size(), 5u);
    EXPECT_EQ(Controller->GetFirstSelected(), dynamic_cast<IVAQEditObject*>(Entry(4)));
    ASSERT_EQ(App->Count(LinkAudio), 1u);
    EXPECT_EQ(LastPick(), std::make_pair(UnicodeString(u"SourceLeft"), ValueOf(Entry(4)->GetSourceLeft())));

    Lists({4}, 10);
    const std::vector<uint8_t> Before = Bytes(*dynamic_cast<IPXObject*>(Audio->GetSelSourceLists()->GetByIndex(0)));
    const size_t Steps = UndoSteps();
    SelectRows(*Controller, {2});
    ASSERT_TRUE(ActionEnabled(*Controller, ecaInsert));
    RunAction(*Controller, ecaInsert);
    ASSERT_EQ(EntriesOf(0)->Size(), 5u);
    EXPECT_EQ(Entry(2)->GetLabel(), Entry(2)->GetDefaultLabel()) << "the new entry at row 3";
    EXPECT_EQ(Entry(3)->GetLabel(), u"Entry 3");
    EXPECT_EQ(Controller->GetFirstSelected(), dynamic_cast<IVAQEditObject*>(Entry(2)));
    EXPECT_EQ(App->Count(LinkAudio), 2u);
    EXPECT_EQ(LastPick(), std::make_pair(UnicodeString(u"SourceLeft"), ValueOf(Entry(2)->GetSourceLeft())));
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Insert Selector List Item");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Bytes(*dynamic_cast<IPXObject*>(Audio->GetSelSourceLists()->GetByIndex(0))), Before);

    Lists({4}, 4);
    SelectRows(*Controller, {1});
    RunAction(*Controller, ecaInsert);
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(EntriesOf(0)->Size(), 4u) << "no room";
    EXPECT_EQ(App->Count(LinkAudio), 2u);
}

// A double click picks the left source on columns 0 to 2 and the right one on column 3; a pick without a selected
// entry is not handled; 103 to 106 are left to the framework, each with a debug line.
TEST_F(SelSourceItemsTest, PicksByColumnAndUnhandledActions) {
    Lists({3}, 10);
    struct TCase {
        int32_t Column;
        const char16_t* Property;
    };
    for (const TCase& Case : {TCase{0, u"SourceLeft"}, TCase{1, u"SourceLeft"}, TCase{2, u"SourceLeft"},
                              TCase{3, u"SourceRight"}, TCase{4, nullptr}, TCase{-1, u"SourceLeft"}}) {
        SCOPED_TRACE(Case.Column);
        SelectRows(*Controller, {1});
        App->Messages.clear();
        Controller->OnCellDblClick(1, Case.Column);
        if (Case.Property == nullptr) {
            EXPECT_EQ(App->Count(LinkAudio), 0u);
            continue;
        }
        ASSERT_EQ(App->Count(LinkAudio), 1u);
        TAudioID& Held = Case.Column == 3 ? Entry(1)->GetSourceRight() : Entry(1)->GetSourceLeft();
        EXPECT_EQ(LastPick(), std::make_pair(UnicodeString(Case.Property), ValueOf(Held)));
    }
    Controller->ClearSelection();
    App->Messages.clear();
    Controller->OnCellDblClick(1, 3);
    EXPECT_FALSE(Controller->ExecuteAction(Items::ActionPickLeft, nullptr));
    EXPECT_EQ(App->Count(LinkAudio), 0u);

    SelectRows(*Controller, {0});
    vaqtest::TLogCapture Log(0x10000006);
    for (int32_t ID : {103, 104, 105, 106})
        EXPECT_FALSE(Controller->ExecuteAction(ID, nullptr)) << ID;
    EXPECT_EQ(Log.With(u"is not handled").size(), 4u);
    EXPECT_EQ(Log.With(u"action 105 is not handled").size(), 1u);
}

// An audio id dropped on a cell goes to the property of its column; on the drop row it makes a new entry with it;
// the audio-source window's assignment goes to the selected entry under the property it names; a value the entry
// refuses and drags of other things are refused; own rows dragged only move.
TEST_F(SelSourceItemsTest, DropsOfAudioIdsAndRows) {
    struct TCase {
        const char* Name;
        int32_t HitRow;
        int32_t Column;
        bool Assign;
        int32_t Changed; // the entry that changes, -1: a new last one
        bool Right;
        size_t Steps;
    };
    const TCase Cases[] = {
        {"column 3 of row 2", 1, 3, false, 1, true, 1},
        {"column 1 of row 2", 1, 1, false, 1, false, 1},
        {"column 0 of row 3", 2, 0, false, 2, false, 1},
        {"drop row, column 1", 99, 1, false, -1, false, 1},
        {"drop row, column 3", 99, 3, false, -1, true, 1},
        {"empty space, column 3: an Add, then the id", -1, 3, false, -1, true, 2},
        {"assignment to the right", -1, 0, true, 0, true, 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Lists({3}, 10);
        SelectRows(*Controller, {0});
        const int32_t Hit = Case.HitRow == 99 ? DropRowIndex() : Case.HitRow;
        TVAQEditCtrlDragObject& Parameters = Dragging({In(3)}, Hit, Case.Column);
        if (Case.HitRow == 99)
            Parameters.ActionID = ecaAdd;
        if (Case.Assign) {
            Parameters.SetParameter(u"DropProperty", UnicodeString(u"SourceRight"));
            Parameters.SetParameter(u"AssignDirect", 1);
        }
        const size_t Steps = UndoSteps();
        ASSERT_TRUE(Drop(Parameters));
        EXPECT_EQ(UndoSteps(), Steps + Case.Steps);
        TSelSource* Changed = Entry(Case.Changed < 0 ? 3 : uint32_t(Case.Changed));
        ASSERT_NE(Changed, nullptr);
        EXPECT_EQ((Case.Right ? Changed->GetSourceRight() : Changed->GetSourceLeft()).GetAudioIDValue(),
                  In(3)->GetAudioIDValue());
        if (Case.Right) {
            EXPECT_EQ(Changed->GetSourceLeftValue(), 0u) << "the left source stays";
        }
    }

    Lists({3}, 10);
    const std::vector<uint8_t> Before = Bytes(*dynamic_cast<IPXObject*>(Audio->GetSelSourceLists()->GetByIndex(0)));
    const std::pair<const char*, std::vector<IVAQEditObject*>> Refused[] = {
        {"an output the entry refuses", {dynamic_cast<IVAQEditObject*>(Outputs->GetAudioIDAt(0))}},
        {"two ids", {In(1), In(2)}},
        {"nothing", {}},
    };
    for (const auto& [Name, Values] : Refused) {
        SCOPED_TRACE(Name);
        Drag = std::make_unique<TVAQEditCtrlDragObject>(nullptr, nullptr);
        for (IVAQEditObject* Value : Values)
            Drag->GetDragSrcObjs().push_back(Bo_ns::TListObject(Value));
        Drag->GetDragHitObjs().push_back(Bo_ns::TListObject(Controller->GetObjectAt(1)));
        Drag->DropRow = 1;
        Drag->DropColumn = 2;
        EXPECT_FALSE(Drop(*Drag));
    }
    EXPECT_EQ(Bytes(*dynamic_cast<IPXObject*>(Audio->GetSelSourceLists()->GetByIndex(0))), Before);

    Entry(2)->GetSourceLeft().SetValue(In(5)->GetAudioIDValue());
    const size_t Steps = UndoSteps();
    ASSERT_TRUE(DragRows(*Controller, {2}, 0));
    EXPECT_EQ(Entry(0)->GetLabel(), u"Entry 3") << "moved to the top";
    EXPECT_EQ(Entry(0)->GetSourceLeftValue(), In(5)->GetAudioIDValue());
    EXPECT_EQ(Entry(1)->GetLabel(), u"Entry 1");
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Move ");
}

// Rows are 18 pixels, 36 for a page break; columns 1 to 3 draw at the cell's bottom less 17 on a clear brush instead
// of the view, column 0 is the view's. The texts: position, label (default when empty), both sources, the drop row's
// own text. Going, the controller unlinks itself from the audio-source window.
TEST_F(SelSourceItemsTest, RowsTextsDrawingAndTheUnlink) {
    Lists({3}, 10);
    Entry(1)->SetPropValue(u"Pagebreak", true);
    Entry(2)->SetLabel(u"");
    Entry(0)->GetSourceLeft().SetValue(In(1)->GetAudioIDValue());
    Entry(0)->GetSourceRight().SetValue(In(2)->GetAudioIDValue());
    Controller->UpdateObjectsList();
    EXPECT_EQ(Controller->GetRowHeight(0, 25), 18);
    EXPECT_EQ(Controller->GetRowHeight(1, 25), 36);
    EXPECT_EQ(Controller->GetRowHeight(DropRowIndex(), 25), 18);

    EXPECT_EQ(Cell(0, 0), u"1");
    EXPECT_EQ(Cell(2, 0), u"3");
    EXPECT_EQ(Cell(0, 1), u"Entry 1");
    EXPECT_EQ(Cell(2, 1), Entry(2)->GetDefaultLabel());
    EXPECT_EQ(Cell(0, 2), In(1)->GetText(true, true, false, false));
    EXPECT_EQ(Cell(0, 3), In(2)->GetText(true, true, false, false));
    EXPECT_FALSE(Cell(0, 2).empty());
    EXPECT_EQ(Cell(0, 4), u"");
    EXPECT_EQ(Cell(DropRowIndex(), 1), Controller->GetObjectAt(DropRowIndex())->GetLabel());
    EXPECT_EQ(Cell(DropRowIndex(), 2), u"");

    for (int32_t Column : {1, 2, 3}) {
        vaqtest::TRecordingCanvas Canvas;
        bool Default = true;
        Controller->DrawCellText(Controller->GetObjectAt(1), Canvas, Column, u"Text", {40, 100, 140, 136}, Default);
        EXPECT_EQ(Canvas.Calls,
                  (std::vector<std::string>{"SetBrush(clear)", "TextOut(40,119,Text)", "SetBrush(solid)"}))
            << Column;
        EXPECT_FALSE(Default) << Column;
    }
    vaqtest::TRecordingCanvas Canvas;
    bool Default = true;
    Controller->DrawCellText(Controller->GetObjectAt(1), Canvas, 0, u"2", {0, 100, 40, 136}, Default);
    EXPECT_TRUE(Canvas.Calls.empty());
    EXPECT_TRUE(Default);

    App->Messages.clear();
    Controller.reset();
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_UNLINK_PICKER), 1u);
    EXPECT_EQ(App->Last(Vaqapp::VAQ_WM_UNLINK_PICKER)->LParam, 1);
}

// The edges of the project data, each leaving defined rows: 300 lists of 100 entries under the largest limit, ids
// of ranges that are gone, a context three parents below no audio section, page breaks on every row, drags of a
// logic id or of an id whose range is gone.
TEST_F(SelSourceItemsTest, EdgesOfTheProjectDataGiveDefinedRows) {
    std::vector<uint32_t> Many(300, 100);
    SetDeviceLimit(*Console, u"RESOURCE.MAX_SEL_SOURCES_OVERALL", 0x7FFFFFFA);
    IBOBaseVector* All = Audio->GetSelSourceLists();
    All->Clear();
    for (uint32_t Count : Many) {
        All->Add(Bo_ns::InvalidIndex)->SetID(All->Size(), 0);
        Fill(*EntriesOf(All->Size() - 1), Count, u"");
    }
    Show(299);
    EXPECT_EQ(Controller->FreeCapacity(), int64_t(0x7FFFFFFA) - 30000);
    EXPECT_TRUE(Controller->IsActionEnabled(ecaAdd));
    EXPECT_EQ(Cell(99, 0), u"100");

    Lists({4}, 10);
    for (uint32_t I = 0; I < 4; ++I) {
        Entry(I)->SetPropValue(u"Pagebreak", true);
        Entry(I)->GetSourceLeft().SetValue(In(I)->GetAudioIDValue());
    }
    TAudioID Gone(In(6)->GetAudioIDValue(), 0);
    std::vector<uint32_t> Values;
    for (uint32_t I = 0; I < 4; ++I)
        Values.push_back(Entry(I)->GetSourceLeft().GetValue());
    Ranges.reset();
    Inputs = Outputs = nullptr;
    // The entries hold the ids of the sources just deleted, as a project read back holds them: set again by value
    // (cleared first: an id keeps the source object it was set with), they name no live provider.
    for (uint32_t I = 0; I < 4; ++I) {
        Entry(I)->GetSourceLeft().SetValue(0);
        Entry(I)->GetSourceLeft().SetValue(Values[I]);
    }
    Controller->UpdateObjectsList();
    TVAQEditCtrlDragObject& OfGone = Dragging({&Gone}, 1, 2);
    (void)Drop(OfGone);
    TLogicID Logic(Console->GetID() << 24 | 7, 0);
    TVAQEditCtrlDragObject& OfLogic = Dragging({&Logic}, 1, 2);
    EXPECT_FALSE(Drop(OfLogic));
    ASSERT_EQ(Controller->GetObjectCount(), 5);
    for (int32_t Row = 0; Row < 4; ++Row) {
        EXPECT_EQ(Controller->GetRowHeight(Row, 18), 36);
        EXPECT_EQ(Cell(Row, 0), UnicodeString::FromUtf8(std::to_string(Row + 1)));
        for (int32_t Column = -1; Column <= 4; ++Column)
            (void)Cell(Row, Column);
    }

    // The entries of a vector whose third parent is no audio section: no limit, nothing count-based.
    auto* Detached = dynamic_cast<TSelSourceList*>(All->GetByIndex(0));
    TSelSourceList Orphan(nullptr);
    Orphan.CopyPropertiesFrom(Detached);
    Controller->SetContext(Block(Orphan.GetSelSources()));
    EXPECT_EQ(Controller->GetAudio(), nullptr);
    EXPECT_EQ(Controller->GetLimit(), 0u);
    EXPECT_LE(Controller->FreeCapacity(), 0);
    for (int32_t ID : {int32_t(ecaAdd), int32_t(ecaInsert), int32_t(ecaPaste), 54})
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID;
    EXPECT_EQ(Cell(0, 0), u"1");
    Controller->SetContext(nullptr);
}

} // namespace selsourceitemscontrollertests
