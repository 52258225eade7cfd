// Tests of the trigger table controller: its texts, the logic-source window linked by action 100 or a double click,
// the drop of a logic id onto an entry (and what it refuses), the script's text following, and the picker messages.
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"
#include "VAQPXLogic/Scripts/CtrlScriptLUA.h"
#include "VAQPXLogic/Scripts/CtrlScriptLUATrigger.h"
#include "VAQPXLogic/Scripts/ScriptsControllerClasses.h"

namespace scriptluatriggercontrollertests {

using namespace ctrltest;

namespace {

constexpr int32_t Pick = TEditControllerScriptLUATrigger::ActionPickLogicID;

class ScriptLUATriggerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterScriptsControllerClasses();
        Script = &dynamic_cast<TLogic*>(Console->GetLogic())->GetScript();
        Load(u"function f() end\nfunction g() end\ntrigger = {{func='f', comment='Key 1'}, {func='g'}}\n", 2);
        Controller = Make<TEditControllerScriptLUATrigger>(TEditControllerScriptLUATrigger::Kind);
        ASSERT_NE(Controller, nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(&Script->Triggers()));
    }
    void TearDown() override {
        Drag.reset();
        Controller.reset();
        ControllerTest::TearDown();
    }
    void Load(const char16_t* Text, uint32_t Count) {
        Script->SetScript(Text);
        ASSERT_TRUE(Script->ParseTriggers());
        ASSERT_EQ(Script->Triggers().Size(), Count);
    }
    std::u16string Cell(int32_t Row, int32_t Column) {
        return Controller->GetCellText(Controller->GetObjectAt(Row), Column);
    }
    TLUAScriptTrigger* At(uint32_t Index) {
        return dynamic_cast<TLUAScriptTrigger*>(Script->Triggers().GetByIndex(Index));
    }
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
    bool Drop(TVAQEditCtrlDragObject& Parameters) {
        Controller->InitDragObject(&Parameters);
        if (!Parameters.Accepted)
            return false;
        Controller->DoDrop(&Parameters);
        return true;
    }

    TScriptLUA* Script = nullptr;
    std::unique_ptr<TEditControllerScriptLUATrigger> Controller;
    std::unique_ptr<TVAQEditCtrlDragObject> Drag;
};

} // namespace

TEST_F(ScriptLUATriggerTest, ListsTheEntriesWithTheirTexts) {
    Load(u"trigger = {{func='f', comment='Key 1'}, {func='g'}, {func=''}}", 3);
    Controller->UpdateObjectsList();
    EXPECT_EQ(Controller->GetControllerKind(), 0x01120082u);
    EXPECT_EQ(Controller->GetTypeCaption(), u"TriggerTable");
    ASSERT_EQ(Controller->GetObjectCount(), 3);
    for (const auto& [Row, Position, Label] :
         {std::tuple{0, u"1", u"Key 1"}, std::tuple{1, u"2", u"g"}, std::tuple{2, u"3", u"(unknown function)"}}) {
        EXPECT_EQ(Cell(Row, 0), Position);
        EXPECT_EQ(Cell(Row, 1), Label);
    }
    EXPECT_EQ(Cell(0, 7), u"");
    // 101 joins the framework's undo actions.
    for (int32_t ID : {int32_t(EC_ns::ecaSetProperty), 101})
        EXPECT_TRUE(Controller->UndoActions().test(size_t(ID))) << ID;
    // 100 and 101 want a selection.
    EXPECT_FALSE(ActionEnabled(*Controller, Pick));
    EXPECT_FALSE(Controller->IsActionEnabled(101));
    SelectRows(*Controller, {1});
    EXPECT_TRUE(Controller->IsActionEnabled(Pick));
    EXPECT_TRUE(Controller->IsActionEnabled(101));
}

TEST_F(ScriptLUATriggerTest, PickingLinksTheLogicSourceWindowFromColumnTwoOnly) {
    SelectRows(*Controller, {0});
    Controller->OnCellDblClick(0, 1);
    EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER), 0u);
    Controller->OnCellDblClick(0, 2);
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER), 1u);
    auto* Sent = reinterpret_cast<TVAQEditCtrlDragObject*>(App->Last(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER)->WParam);
    ASSERT_NE(Sent, nullptr);
    EXPECT_EQ(Sent->GetParameter<UnicodeString>(u"DropProperty"), u"LogicID");
    EXPECT_EQ(App->Last(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER)->LParam,
              reinterpret_cast<LPARAM>(static_cast<ILogicID*>(At(0)->GetLogicID())));
    Controller->ExecuteAction(Pick, nullptr);
    EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER), 2u);
}

TEST_F(ScriptLUATriggerTest, ALogicIDDroppedOnColumnTwoIsWrittenAndTheScriptFollows) {
    auto Text = Make<TEditControllerScriptLUA>(TEditControllerScriptLUA::Kind);
    Text->SetContext(static_cast<IBlockObject*>(Script));
    // The text view's listing parses the script again, making its entries anew: the table lists them again, as the
    // program's queued update does, before anything is dragged onto its rows.
    Controller->UpdateObjectsList();
    TLogicID Logic(Console->GetID() << 24 | 7, 0);
    TLogicID Other(Console->GetID() << 24 | 8, 0);
    const std::vector<uint8_t> Before = Bytes(*Script);
    const size_t Steps = UndoSteps();
    EXPECT_FALSE(Drop(Dragging({&Logic}, 1, 1))) << "column 1 holds no logic id";
    EXPECT_FALSE(Drop(Dragging({&Logic, &Other}, 1, 2))) << "two ids";
    EXPECT_FALSE(Drop(Dragging({Console}, 1, 2))) << "another class";
    EXPECT_EQ(Bytes(*Script), Before);
    EXPECT_EQ(UndoSteps(), Steps);
    EXPECT_TRUE(Drop(Dragging({&Logic}, 1, 2)));
    ASSERT_NE(At(1)->GetLogicID(), nullptr);
    EXPECT_EQ(At(1)->GetLogicID()->GetValue(), Logic.GetValue());
    EXPECT_TRUE(Controller->IsSelected(int32_t(1)));
    EXPECT_EQ(UndoSteps(), Steps + 1) << LastUndoCaption().ToUtf8();
    // The table was written into the script, and the clean text view shows it.
    EXPECT_NE(Script->GetScript().find(u"0x"), UnicodeString::npos) << Script->GetScript().ToUtf8();
    EXPECT_EQ(Text->GetText(0), Script->GetScript());
    EXPECT_FALSE(Cell(1, 2).empty());
}

TEST_F(ScriptLUATriggerTest, ColumnTwoNamesTheConsoleOfALogicIDFromAnotherConsole) {
    auto* Other = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Other, nullptr);
    ASSERT_TRUE(dynamic_cast<IVAQEditObject*>(Other)->SetLabel(u"Stage Box"));
    TLogicID Own(Console->GetID() << 24 | 7, 0);
    TLogicID Foreign(Other->GetID() << 24 | 7, 0);
    ASSERT_TRUE(At(0)->GetLogicID()->AssignFrom(&Own));
    ASSERT_TRUE(At(1)->GetLogicID()->AssignFrom(&Foreign));
    const UnicodeString OwnText = Cell(0, 2);
    const UnicodeString ForeignText = Cell(1, 2);
    EXPECT_EQ(OwnText, At(0)->GetLogicID()->GetText(false, false, nullptr));
    EXPECT_EQ(ForeignText.substr(0, 10), u"Stage Box.") << ForeignText.ToUtf8();
    EXPECT_EQ(ForeignText, At(1)->GetLogicID()->GetText(true, false, nullptr));
    const UnicodeString ConsoleLabel = dynamic_cast<IVAQEditObject*>(Console)->GetLabel();
    EXPECT_EQ(OwnText.find(ConsoleLabel + u"."), UnicodeString::npos) << OwnText.ToUtf8();
}

TEST_F(ScriptLUATriggerTest, LosingTheContextResetsThePickerOnceAndDestructionUnlinksIt) {
    const size_t Resets = App->Count(Vaqapp::VAQ_WM_RESET_LOGIC_PICKER);
    Controller->SetContext(nullptr);
    EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_RESET_LOGIC_PICKER), Resets + 1);
    Controller.reset();
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_UNLINK_PICKER), 1u);
    EXPECT_EQ(App->Last(Vaqapp::VAQ_WM_UNLINK_PICKER)->LParam, 2);
}

} // namespace scriptluatriggercontrollertests
