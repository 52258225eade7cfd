// Tests of the control-link condition controller: the factory's kind, texts and actions, the link's limit for Add,
// the trigger picked after an add and by double click, logic ids dropped on the trigger cell, rows moved below the
// first, and the edges of the project data.
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Devices/ControlLink.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Logic/CtrlControlLinkCondition.h"
#include "VAQPXLogic/Logic/LogicControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace controllinkconditioncontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;
using TLinkConds = TEditControllerControlLinkCondition;

namespace {

constexpr UINT LinkLogic = Vaqapp::VAQ_WM_LINK_LOGIC_PICKER;

class ControlLinkConditionTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterLogicControllerClasses();
        ASSERT_NE(Logic(), nullptr);
        Link = dynamic_cast<TControlLink*>(Logic()->GetControlLinks()->Add(Bo_ns::InvalidIndex));
        ASSERT_NE(Link, nullptr);
        Conditions = Link->GetConditions();
        Controller = Make<TLinkConds>(TLinkConds::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Drag.reset();
        Controller.reset();
        ControllerTest::TearDown();
    }
    void ListConditions(uint32_t Count, int32_t Limit = 8) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_CONTROL_LINK_CONDITIONS", Limit);
        Conditions->Clear();
        Fill(*Conditions, Count, u"");
        Conditions->RecalcIDs(0);
        Controller->SetContext(nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Conditions));
    }
    TControlLinkCondition* At(uint32_t Index) {
        return dynamic_cast<TControlLinkCondition*>(Conditions->GetByIndex(Index));
    }
    TLogicID* Trigger(uint32_t Index) {
        Bo_ns::TVAQPropertyData Value;
        return At(Index)->GetPropData(u"Trigger", Value) ? dynamic_cast<TLogicID*>(Value.AsObject()) : nullptr;
    }
    std::u16string Cell(int32_t Row, int32_t Column) {
        return Controller->GetCellText(Controller->GetObjectAt(Row), Column);
    }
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

    TControlLink* Link = nullptr;
    IBOBaseVector* Conditions = nullptr;
    std::unique_ptr<TLinkConds> Controller;
    std::unique_ptr<TVAQEditCtrlDragObject> Drag;
};

} // namespace

// The factory makes the controller; its actions, option, element name and the cells of the three properties.
TEST_F(ControlLinkConditionTest, ActionsAndCells) {
    std::unique_ptr<EC_ns::IVAQEditController> Made(TPXCtrlFactory::Instance().Create(nullptr, 0x01120080, nullptr));
    EXPECT_NE(dynamic_cast<TLinkConds*>(Made.get()), nullptr);
    struct TRow {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
    };
    const TRow Rows[] = {{1, u"ECA_ADD", u"Add"}, {7, u"ECA_DEL", u"Remove"}, {0, u"ECA_DUMMMY", u"-"},
                         {5, u"ECA_CUT", u"Cut"}, {3, u"ECA_COPY", u"Copy"},  {4, u"ECA_PASTE", u"Paste"}};
    Platform::TActionList& List = Controller->GetActionList();
    ASSERT_EQ(List.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(List.At(I)->Tag, Rows[I].ID) << I;
        EXPECT_EQ(List.At(I)->Name, Rows[I].Name) << I;
        EXPECT_EQ(List.At(I)->Caption, Rows[I].Caption) << I;
    }
    EXPECT_EQ(Controller->GetElementName(), u"Control Link Condition");

    ListConditions(2);
    EXPECT_TRUE(Controller->GetOption(15));
    EXPECT_EQ(Controller->GetLimit(), 8u);
    Trigger(1)->SetValue(Console->GetID() << 24 | 5);
    At(1)->SetPropValue(u"RemoteHost", UnicodeString(u"studio-b"));
    At(1)->SetPropValue<uint16_t>(u"RemoteModuleID", 12);
    Controller->UpdateObjectsList();
    EXPECT_EQ(Cell(1, 0), u"2");
    EXPECT_EQ(Cell(1, 1), At(1)->GetPropText(u"Trigger", nullptr, u""));
    EXPECT_FALSE(Cell(1, 1).empty());
    EXPECT_EQ(Cell(1, 2), u"studio-b");
    EXPECT_EQ(Cell(1, 3), u"12");
    EXPECT_EQ(Cell(1, 4), u"");
    const int32_t Last = DropRowIndex();
    ASSERT_GE(Last, 0);
    EXPECT_EQ(Cell(Last, 1), Controller->GetObjectAt(Last)->GetLabel());
    EXPECT_EQ(Cell(Last, 2), u"");

    EXPECT_FALSE(ActionEnabled(*Controller, ecaCopy));
    SelectRows(*Controller, {1});
    for (int32_t ID : {int32_t(ecaCopy), int32_t(ecaCut), int32_t(ecaDelete), 53, 100, 50, 52, 54})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
    SelectRows(*Controller, {0, 1});
    EXPECT_FALSE(Controller->IsActionEnabled(100)) << "the first row's trigger is not picked";
}

// Without the link's constant no condition is allowed: Add tells so and adds nothing; below the limit Add adds and
// picks the new condition's trigger.
TEST_F(ControlLinkConditionTest, AddKeepsTheLimitAndPicksTheTrigger) {
    ListConditions(1, 0);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0xa002006au);
    EXPECT_EQ(Host.Shown[0].Text, u"Maximum of Control Link Conditions reached.");
    EXPECT_EQ(Conditions->Size(), 1u);
    EXPECT_EQ(App->Count(LinkLogic), 0u);

    ListConditions(1);
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Conditions->Size(), 2u);
    EXPECT_EQ(Controller->GetSelectedIndex(), 1);
    ASSERT_EQ(App->Count(LinkLogic), 1u);
    const ectest::TAppDouble::TMsg* Msg = App->Last(LinkLogic);
    EXPECT_EQ(reinterpret_cast<TVAQEditCtrlDragObject*>(Msg->WParam)->GetParameter<UnicodeString>(u"DropProperty"),
              u"Trigger");
    EXPECT_EQ(Msg->LParam, reinterpret_cast<LPARAM>(static_cast<ILogicID*>(Trigger(1))));
}

// A double click picks the trigger on column 1 of a row below the first, and nothing elsewhere.
TEST_F(ControlLinkConditionTest, ADoubleClickPicksTheTriggerBelowTheFirstRow) {
    ListConditions(2);
    struct TCase {
        int32_t Row;
        int32_t Column;
        size_t Sent;
    };
    const TCase Cases[] = {{1, 1, 1}, {0, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 0, 0}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "row " << Case.Row << " column " << Case.Column);
        App->Messages.clear();
        SelectRows(*Controller, {Case.Row});
        Controller->DoRowDblClick(Case.Row, Case.Column);
        EXPECT_EQ(App->Count(LinkLogic), Case.Sent);
    }
}

// A logic id onto the trigger cell is written in one undo step; onto the host cell it is refused unless it is a
// picker's assignment of "Trigger"; an audio id is refused everywhere.
TEST_F(ControlLinkConditionTest, LogicIdsLandOnTheTrigger) {
    ListConditions(3);
    TLogicID Logic(Console->GetID() << 24 | 7, 0);
    TAudioID Audio(Console->GetID() << 24 | 3, 0);
    const size_t Steps = UndoSteps();
    EXPECT_FALSE(Drop(Dragging(&Logic, 1, 2)));
    EXPECT_FALSE(Drop(Dragging(&Audio, 1, 1)));
    EXPECT_FALSE(Drop(Dragging(&Audio, 1, 2)));
    EXPECT_EQ(UndoSteps(), Steps);
    EXPECT_TRUE(Drop(Dragging(&Logic, 1, 1)));
    EXPECT_EQ(Trigger(1)->GetValue(), Logic.GetValue());
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), Controller->GetActionTypeName(58));

    TLogicID Other(Console->GetID() << 24 | 8, 0);
    TVAQEditCtrlDragObject& Assign = Dragging(&Other, 2, 2);
    Assign.SetParameter(u"AssignDirect", 1);
    Assign.SetParameter(u"DropProperty", u"Trigger");
    EXPECT_TRUE(Drop(Assign));
    EXPECT_EQ(Trigger(2)->GetValue(), Other.GetValue());
    EXPECT_EQ(At(2)->GetPropText(u"RemoteHost", nullptr, u""), u"");
    EXPECT_EQ(UndoSteps(), Steps + 2);
    // The picker's assignment at no cell goes to the selected condition, the first one's too.
    SelectRows(*Controller, {0});
    TVAQEditCtrlDragObject& Picked = Dragging(&Logic, -1, 0);
    Picked.SetParameter(u"AssignDirect", 1);
    Picked.SetParameter(u"DropProperty", u"Trigger");
    EXPECT_TRUE(Drop(Picked));
    EXPECT_EQ(Trigger(0)->GetValue(), Logic.GetValue());
}

// Rows move by dragging, never onto the first row.
TEST_F(ControlLinkConditionTest, RowsMoveBelowTheFirstOnly) {
    ListConditions(3);
    At(2)->SetPropValue<uint16_t>(u"RemoteModuleID", 9);
    IBlockObject* First = Conditions->GetByIndex(0);
    EXPECT_FALSE(DragRows(*Controller, {2}, 0));
    EXPECT_EQ(Conditions->GetByIndex(0), First);
    EXPECT_TRUE(DragRows(*Controller, {2}, 1));
    EXPECT_EQ(At(1)->GetPropValue<uint16_t>(u"RemoteModuleID"), 9u);
    EXPECT_EQ(Conditions->GetByIndex(0), First);
}

// The edges of the project data: a host of 64 KiB is shown whole; drags of two values, of another class and of a
// value gone change nothing.
TEST_F(ControlLinkConditionTest, EdgesOfTheProjectDataGiveDefinedStates) {
    ListConditions(3);
    const UnicodeString Long(std::u16string(65536, u'h'));
    At(1)->SetPropValue(u"RemoteHost", Long);
    Controller->UpdateObjectsList();
    EXPECT_EQ(Cell(1, 2).size(), At(1)->GetPropText(u"RemoteHost", nullptr, u"").size());

    TLogicID First(Console->GetID() << 24 | 7, 0);
    TLogicID Second(Console->GetID() << 24 | 8, 0);
    const std::vector<uint8_t> Before = Bytes(*Link);
    TVAQEditCtrlDragObject& Two = Dragging(&First, 2, 1);
    Two.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<IVAQEditObject*>(&Second)));
    EXPECT_FALSE(Drop(Two));
    EXPECT_FALSE(Drop(Dragging(Link, 2, 1)));
    auto Gone = std::make_unique<TLogicID>(Console->GetID() << 24 | 9, 0);
    TVAQEditCtrlDragObject& Stale = Dragging(Gone.get(), 2, 1);
    Stale.DropReferencesBelow(nullptr);
    Stale.ClearDragSrcObjs();
    Gone.reset();
    EXPECT_FALSE(Drop(Stale));
    EXPECT_FALSE(Controller->DoDrop(&Stale));
    EXPECT_EQ(Bytes(*Link), Before);
}

} // namespace controllinkconditioncontrollertests
