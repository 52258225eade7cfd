// Tests of the object-group controller: the groups and the objects tagged with them, the check boxes over the current
// objects and the one undo step of a tick, the references kept across deletes, and the group colour.
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXLogic/Framework/ECColorSeam.h"
#include "VAQPXLogic/Global/CtrlObjGroups.h"
#include "VAQPXLogic/Global/GlobalControllerClasses.h"
#include "VAQPXLogic/Global/tests/GlobalTestSupport.h"
#include "VAQPXLogic/Nodes/CtrlIOUnitBrowseData.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace objgroupstests {

using namespace globaltest;
using namespace EC_ns;
using Bo_ns::IObjectTag;

namespace {

// A controller that offers the removal of signals (177) and deletes its selected rows.
class TSignalsStandIn : public TRecordingController {
public:
    TSignalsStandIn() : TRecordingController(0x01120080) { SetActionSet(EnabledActions(), {ecaDelete, 177}); }
};

class ObjGroupsTest : public GlobalListTest {
protected:
    void SetUp() override {
        GlobalListTest::SetUp();
        RegisterPXControllerClasses();
        RegisterGlobalControllerClasses();
        // Tags and ids find their objects from the project's root.
        Roots.Root = Root();
        Manager = dynamic_cast<Bo_ns::TObjectTagManager*>(Root()->GetTagManager());
        ASSERT_NE(Manager, nullptr);
        ASSERT_NE(Logic(), nullptr);
        Fcts = Logic()->GetLogicFcts();
        Fill(*Fcts, 3, u"Fct");
        Controller = Make<TEditControllerObjGroups>(TEditControllerObjGroups::Kind);
        ASSERT_NE(Controller, nullptr);
        Controller->SetContext(Console);
        Controller->SetOption(TEditControllerObjGroups::ecoCheckBoxes);
    }
    void TearDown() override {
        SetColorChooser({});
        Controller.reset();
        Roots.Root = nullptr;
        GlobalListTest::TearDown();
    }
    IBlockObject* Fct(uint32_t Index) { return Fcts->GetByIndex(Index); }
    IObjectTag* TagOf(IBlockObject* Object) { return Manager->GetTag(Object); }
    void Tag(IBlockObject* Object, uint8_t Group) {
        IObjectTag* Tag = dynamic_cast<IVAQTaggableObject*>(Object)->GetObjectTag(true);
        ASSERT_NE(Tag, nullptr);
        Tag->AddGroup(Group);
    }
    bool Holds(IBlockObject* Object, uint8_t Group) {
        IObjectTag* Tag = TagOf(Object);
        return Tag != nullptr && Tag->HasGroup(Group);
    }
    // The three logic functions as the current objects.
    void HandAll() {
        Bo_ns::TObjectsList List;
        for (uint32_t Index = 0; Index < 3; ++Index)
            List.push_back(Bo_ns::TListObject(dynamic_cast<IVAQEditObject*>(Fct(Index))));
        Controller->SetObjects(List);
    }
    int32_t RowOfGroup(uint32_t ID) {
        for (int32_t Row = 0; Row < Controller->GetObjectCount(); ++Row) {
            const EC_ns::TECRow* Each = Controller->GetRow(Row);
            IBlockObject* Block = TVAQEditControllerBase::ToBlockObject(&Each->Entry);
            if (Each->Level == 0 && Block != nullptr && Block->GetID() == ID)
                return Row;
        }
        return -1;
    }
    Bo_ns::TObjectTagManager* Manager = nullptr;
    IBOBaseVector* Fcts = nullptr;
    std::unique_ptr<TEditControllerObjGroups> Controller;
};

} // namespace

// Any offered object gives the project's groups; a group row shows its label and its own id as mark, and lists the
// objects tagged with it. A new group takes a free id; at 100 groups Add is off.
TEST_F(ObjGroupsTest, GroupsAndTheirTaggedObjects) {
    EXPECT_EQ(Controller->GetKind(), 0x01120026u);
    Platform::TCustomAction* Color = Controller->FindAction(TEditControllerObjGroups::ecaColor);
    ASSERT_NE(Color, nullptr);
    EXPECT_EQ(Color->Name, u"ECA_COLOR");
    EXPECT_EQ(Color->Caption, u"Color...");
    EXPECT_EQ(Controller->GetContext(), static_cast<IBlockObject*>(&Manager->Groups()));
    const int32_t Row = RowOfGroup(2);
    ASSERT_GE(Row, 0);
    IVAQEditObject* Group = Controller->GetObjectAt(Row);
    EXPECT_EQ(Controller->GetCellText(Group, 1), u"Headphones");
    EXPECT_EQ(Controller->GetCellText(Group, 0), u"");
    EXPECT_EQ(Controller->GetCellText(nullptr, 1), u"-");
    EXPECT_EQ(Controller->GetObjectTag(Group, 0), 2u);
    EXPECT_EQ(Controller->GetObjectTag(Group, 1), 0u);

    Tag(Fct(1), 2);
    Controller->UpdateObjectsList();
    const int32_t Again = RowOfGroup(2);
    ASSERT_TRUE(Controller->ExpandRow(Again));
    const int32_t Child = Controller->GetObjectCount() - 1;
    EXPECT_EQ(Controller->GetRow(Child)->Parent, Again);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(Child), 1), u"Fct 2");
    EXPECT_EQ(Controller->GetObjectTag(Controller->GetObjectAt(Child), 0), 0u);

    const uint32_t Before = Manager->Groups().Size();
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Manager->Groups().Size(), Before + 1);
    EXPECT_EQ(Manager->Groups().GetByIndex(Before)->GetID(), Before + 1);
    while (Manager->Groups().Size() < TEditControllerObjGroups::MaxGroups)
        ASSERT_TRUE(Controller->ExecuteAction(ecaAdd, nullptr));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    EXPECT_FALSE(Controller->ExecuteAction(ecaAdd, nullptr));
    EXPECT_EQ(Manager->Groups().Size(), TEditControllerObjGroups::MaxGroups);
}

// Taggable objects become current objects, an object without taggable owner is skipped; a box is ticked only when
// all carry the group. A tick changes every tag in one undo step, which restores them all.
TEST_F(ObjGroupsTest, TheBoxesTagAllCurrentObjects) {
    Tag(Fct(0), 1);
    Tag(Fct(1), 1);
    Tag(Fct(2), 1);
    Tag(Fct(0), 2);
    auto* Global = dynamic_cast<IGlobalData*>(Root()->GetGlobalData());
    Fill(*Global->GetCategories(), 1, u"Untaggable");
    Bo_ns::TObjectsList List;
    for (uint32_t Index = 0; Index < 3; ++Index)
        List.push_back(Bo_ns::TListObject(dynamic_cast<IVAQEditObject*>(Fct(Index))));
    List.push_back(Bo_ns::TListObject(dynamic_cast<IVAQEditObject*>(Global->GetCategories()->GetByIndex(0))));
    EXPECT_FALSE(Controller->HasObjects());
    Controller->SetObjects(List);
    EXPECT_EQ(Controller->GetCurrentObjects().size(), 3u);
    EXPECT_TRUE(Controller->HasObjects());
    EXPECT_FALSE(Controller->HasSingleObject());
    EXPECT_EQ(Controller->GetCheckType(RowOfGroup(1)), 2);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 2);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(2)), 4);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(3)), 0);

    const size_t Steps = UndoSteps();
    Controller->OnCheckStateChanged(RowOfGroup(2), 2);
    EXPECT_TRUE(Holds(Fct(0), 2) && Holds(Fct(1), 2) && Holds(Fct(2), 2));
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(2)), 2);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Holds(Fct(0), 2));
    EXPECT_FALSE(Holds(Fct(1), 2) || Holds(Fct(2), 2));
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(2)), 4);

    Controller->OnCheckStateChanged(RowOfGroup(1), 0);
    EXPECT_FALSE(Holds(Fct(0), 1) || Holds(Fct(1), 1) || Holds(Fct(2), 1));
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 0);

    // Without a selected row, or without current objects, the tick is not offered.
    Controller->ClearSelection();
    EXPECT_FALSE(Controller->IsActionEnabled(TEditControllerObjGroups::ecaApplyGroup));
    SelectRows(*Controller, {RowOfGroup(3)});
    EXPECT_TRUE(Controller->IsActionEnabled(TEditControllerObjGroups::ecaApplyGroup));
    Controller->ClearObjects();
    EXPECT_FALSE(Controller->IsActionEnabled(TEditControllerObjGroups::ecaApplyGroup));
    Controller->OnCheckStateChanged(RowOfGroup(3), 2);
    EXPECT_FALSE(Holds(Fct(0), 3));
}

// A row of the I/O-unit browser stands for the object it shows: that object is tagged.
TEST_F(ObjGroupsTest, ABrowserRowStandsForTheObjectItShows) {
    Px_ctrls::TCtrlIOUnitBrowseData Row;
    Row.SetRefObject(dynamic_cast<IPXObject*>(Fct(1)));
    Bo_ns::TObjectsList List;
    List.push_back(Bo_ns::TListObject(static_cast<IVAQEditObject*>(&Row)));
    Controller->SetObjects(List);
    ASSERT_TRUE(Controller->HasSingleObject());
    EXPECT_EQ(Controller->GetCurrentObjects()[0], dynamic_cast<IVAQTaggableObject*>(Fct(1)));
    EXPECT_EQ(Controller->GetObjectReferences(), std::vector<IBlockObject*>{Fct(1)});
    Controller->OnCheckStateChanged(RowOfGroup(3), 2);
    EXPECT_TRUE(Holds(Fct(1), 3));
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(3)), 2);
}

// The boxes read the tags as they are now: a tag that went, or another object's tag made in its place in the list,
// never counts for a current object; a tag made later for it does.
TEST_F(ObjGroupsTest, TheBoxesFollowTheTagList) {
    Fill(*Fcts, 1, u"Fct");
    Tag(Fct(0), 2);
    Tag(Fct(1), 1);
    Bo_ns::TObjectsList List;
    for (uint32_t Index : {0u, 1u})
        List.push_back(Bo_ns::TListObject(dynamic_cast<IVAQEditObject*>(Fct(Index))));
    Controller->SetObjects(List);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 4);

    // The last tag goes, and the next tag, of an object that is no current one, takes its place.
    ASSERT_TRUE(Manager->DeleteTag(Fct(1)));
    Tag(Fct(3), 1);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 0);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(2)), 4);
    // The object without tag gets one in the place of the last tag: as many tags as before.
    ASSERT_TRUE(Manager->DeleteTag(Fct(3)));
    Tag(Fct(1), 1);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 4);
    Tag(Fct(0), 1);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 2);
    // A tag that lost its ID goes without the list counting it: once gone it is not read.
    IBlockObject* Unnumbered = TagOf(Fct(0))->GetBlockObject();
    Unnumbered->SetID(0, 0);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 2);
    Manager->Tags().Delete(Unnumbered);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 4);
    // All tags go at once: no current object carries a group.
    Manager->Tags().Clear();
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 0);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(2)), 0);
}

// An object going away (code 5 as the program sends it, or 10) loses its reference and id; the tags stay.
TEST_F(ObjGroupsTest, AnObjectGoingAwayLosesItsReference) {
    for (WPARAM Code : {WPARAM(5), WPARAM(10)}) {
        Tag(Fct(1), 4);
        HandAll();
        ASSERT_EQ(Controller->GetObjectReferences().size(), 3u);
        ::SendMessage(App->GetHandle(), Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, Code, reinterpret_cast<LPARAM>(Fct(1)));
        EXPECT_EQ(Controller->GetObjectReferences().size(), 2u) << Code;
        EXPECT_EQ(Controller->GetObjectIDCount(), 2u) << Code;
        EXPECT_EQ(Controller->GetCurrentObjects().size(), 2u) << Code;
        EXPECT_TRUE(Holds(Fct(1), 4));
    }
}

// Another controller's delete puts the controller to sleep; awake, only what still resolves is referenced and
// tagged. Its removal of signals drops its objects; its announcement makes this controller follow it.
TEST_F(ObjGroupsTest, DeletesOfAnotherControllerLeaveNoStaleObject) {
    TSignalsStandIn Signals;
    ::SendMessage(App->GetHandle(), Vaqapp::VAQ_WM_EC_ANNOUNCE,
                  reinterpret_cast<WPARAM>(static_cast<IVAQEditController*>(&Signals)), 0);
    Signals.SetEditMode(cmEdit);
    Signals.SetContext(dynamic_cast<IBlockObject*>(Fcts));
    HandAll();
    int8_t ModeDuring = -1;
    Signals.OnBeginAction = [&](TVAQEditControllerBase*, int32_t, TVAQEditCtrlDragObject*) { return true; };
    Signals.OnActionState = [&](TVAQEditControllerBase*, TVAQEditCtrlDragObject*, uint8_t State, int32_t ID) {
        if (ID == ecaDelete && State == eatActionSucceded)
            ModeDuring = Controller->GetEditMode();
    };
    SelectRows(Signals, {1});
    ASSERT_TRUE(Signals.ExecuteAction(ecaDelete, nullptr));
    EXPECT_EQ(Fcts->Size(), 2u);
    EXPECT_EQ(ModeDuring, cmSleep);
    EXPECT_EQ(Controller->GetEditMode(), cmEdit);
    EXPECT_EQ(Controller->GetContext(), static_cast<IBlockObject*>(&Manager->Groups()));
    EXPECT_EQ(Controller->GetObjectReferences().size(), 2u);
    EXPECT_EQ(Controller->GetCurrentObjects().size(), 2u);
    for (IBlockObject* Reference : Controller->GetObjectReferences())
        EXPECT_GE(Fcts->GetIndexOf(Reference), 0);
    // Every current object is read: none may be the deleted one.
    Controller->OnCheckStateChanged(RowOfGroup(5), 2);
    EXPECT_TRUE(Holds(Fct(0), 5) && Holds(Fct(1), 5));

    // The removal of signals takes its objects out of the current ones.
    TVAQEditCtrlDragObject* Parameters = Signals.GetDragObject(177);
    Parameters->ClearDragSrcObjs();
    Parameters->AddDragSrcObj(dynamic_cast<IVAQEditObject*>(Fct(0)));
    Signals.ExecuteAction(177, Parameters);
    Parameters->Reset();
    EXPECT_EQ(Controller->GetCurrentObjects().size(), 1u);
    EXPECT_EQ(Controller->GetObjectReferences().size(), 1u);
    EXPECT_TRUE(Controller->HasSingleObject());
}

// "Color..." sets the chosen colour without undo step and marks the project modified; a cancel changes nothing.
TEST_F(ObjGroupsTest, ColorIsSetWithoutUndoAndMarksTheProject) {
    SelectRows(*Controller, {RowOfGroup(3)});
    auto* Group = dynamic_cast<Bo_ns::IObjectGroup*>(Manager->Groups().GetByID(3));
    ASSERT_NE(Group, nullptr);
    const uint32_t Before = Group->GetColor();
    SetColorChooser([](uint32_t, uint32_t&) { return false; });
    RunAction(*Controller, TEditControllerObjGroups::ecaColor);
    EXPECT_EQ(Group->GetColor(), Before);
    EXPECT_FALSE(Manager->GetBlockObject() == nullptr);

    uint32_t Offered = 0;
    SetColorChooser([&](uint32_t Initial, uint32_t& Chosen) {
        Offered = Initial;
        Chosen = 0x00FF00;
        return true;
    });
    const size_t Steps = UndoSteps();
    ASSERT_FALSE(Root()->GetProjectManager()->IsModified());
    RunAction(*Controller, TEditControllerObjGroups::ecaColor);
    EXPECT_EQ(Offered, Before);
    EXPECT_EQ(Group->GetColor(), 0x00FF00u);
    EXPECT_EQ(UndoSteps(), Steps);
    EXPECT_TRUE(Root()->GetProjectManager()->IsModified());
}

// Bad data: 255 groups, tags naming deleted groups, objects of no project, overlong labels, many current objects.
TEST_F(ObjGroupsTest, BadDataLeavesADefinedState) {
    Bo_ns::TObjectGroups& Groups = Manager->Groups();
    Tag(Fct(0), 200);
    Tag(Fct(0), 1);
    while (Groups.Size() < 255) {
        IBlockObject* Added = Groups.Add(Bo_ns::InvalidIndex);
        ASSERT_NE(Added, nullptr);
        Added->SetID(Groups.GetHighestUniqueID(1, 255), 0);
    }
    dynamic_cast<IVAQEditObject*>(Groups.GetByIndex(0))->SetLabel(UnicodeString(64, u'L'));
    dynamic_cast<IVAQEditObject*>(Groups.GetByIndex(1))->SetLabel(UnicodeString(65536, u'M'));
    Groups.Delete(Groups.GetByID(200));
    Controller->UpdateObjectsList();
    EXPECT_EQ(Controller->GetObjectCount(), 254);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    EXPECT_LE(Controller->GetCellText(Controller->GetObjectAt(1), 1).size(), 64u);
    HandAll();
    for (int32_t Row = 0; Row < Controller->GetObjectCount(); ++Row)
        EXPECT_EQ(Controller->GetCheckState(Row), Row == RowOfGroup(1) ? 4 : 0) << Row;

    // Many current objects, among them the same objects again.
    Bo_ns::TObjectsList Many;
    for (int32_t Each = 0; Each < 10000; ++Each)
        Many.push_back(Bo_ns::TListObject(dynamic_cast<IVAQEditObject*>(Fct(uint32_t(Each % 3)))));
    Controller->SetObjects(Many);
    EXPECT_EQ(Controller->GetCurrentObjects().size(), 10000u);
    EXPECT_EQ(Controller->GetCheckState(RowOfGroup(1)), 4);
}

} // namespace objgroupstests
