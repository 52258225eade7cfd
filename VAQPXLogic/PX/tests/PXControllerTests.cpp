// Tests of the project-object controller base: the undo manager of the context's project, the captions of the
// property-reference actions, the notice after each undo step, the kind hook and the running application.
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/PX/EditControllerHistoryEdit.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQPXLogic/PX/EditControllerValidation.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace pxcontrollertests {

using namespace pxtest;
using EC_ns::cmEdit;

namespace {

class TCatController : public TEditControllerPXBOBase {
public:
    TCatController() : TEditControllerPXBOBase(nullptr, nullptr) {
        SetActionSet(UndoActions(), {EC_ns::ecaSetProperty});
    }

protected:
    uint32_t GetOwnKind() override { return 0x01120077; }
};

// The application double stopped or running.
class TStoppableApp : public ectest::TAppDouble {
public:
    bool IsStopped() override { return Stopped; }
    bool Stopped = false;
};

class PXControllerTest : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        App = std::make_unique<TStoppableApp>();
    }
    void TearDown() override {
        App.reset();
        PXTest::TearDown();
    }
    std::unique_ptr<TStoppableApp> App;
};

// A mixer snapshot: a project object with a set of user groups and a set of mixers.
class TSnap : public TPXObject {
public:
    TSnap(IBlockObject* Parent, uint32_t ID, IItemRegister* Items, IVAQItemIDBitsDef* Groups, IVAQItemIDBitsDef* Mixers)
        : TPXObject(Parent, ID, false, 0) {
        SetClassInfo(&TCat::ClassID);
        AuthGroup = MakeBits(Items, Groups);
        LoadableTo = MakeBits(Items, Mixers);
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"AuthGroup", AuthGroup.get()),
                                           PropObject(u"LoadableTo", LoadableTo.get())};
        AddProperties(Props);
    }
    UnicodeString GetTypeTag() override { return u"Snap"; }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"AuthGroup", *AuthGroup, nullptr);
        Filter->DoIO(u"LoadableTo", *LoadableTo, nullptr);
        return Filter->GetResult();
    }
    std::unique_ptr<TItemIDBits> AuthGroup;
    std::unique_ptr<TItemIDBits> LoadableTo;

private:
    std::unique_ptr<TItemIDBits> MakeBits(IItemRegister* Items, IVAQItemIDBitsDef* Def) {
        const TVAQPropertyData Params[2] = {TVAQPropertyData(static_cast<void*>(Items)),
                                            TVAQPropertyData(static_cast<void*>(static_cast<IVAQItemIDDef*>(Def)))};
        return std::make_unique<TItemIDBits>(this, new TVAQClassInfo(&ClassID_TItemIDBits, TVAQVarParam(Params, 2)));
    }
};

} // namespace

TEST_F(PXControllerTest, AuthGroupAndLoadableSetsTakeTheProvidersIdOneStepPerObject) {
    // Everything the snapshots refer to outlives the project that deletes them.
    TItemRegister Items{nullptr, 2};
    Items.SetNoIDCheck(false);
    TNoFilter AnyFilter;
    TObjectIDSchema GroupScheme{u"Group", 11, 0, 7, 0xFF, u"(None)", 0xFE, iamKeep, &ByteIDConverter(), nullptr};
    TObjectIDSchema MixerScheme{u"Mixer", 12, 0, 7, 0xFF, u"(None)", 0xFE, iamKeep, &ByteIDConverter(), nullptr};
    TVAQItemIDBitsDef Groups{&GroupScheme, &AnyFilter, 0, 0};
    TVAQItemIDBitsDef Mixers{&MixerScheme, &AnyFilter, 1, 0};
    TTestProject Project;
    Roots.Root = &Project;
    TItemIDProvider Group3(3, &Items, &GroupScheme);
    TItemIDProvider Mixer2(2, &Items, &MixerScheme);
    TSnap* Snaps[] = {new TSnap(&Project, 20, &Items, &Groups, &Mixers),
                      new TSnap(&Project, 21, &Items, &Groups, &Mixers)};
    TCatController C;
    C.Initialize();
    C.SetUndoManager(&Project.Undo);
    auto Params = [&](int32_t ActionID, IVAQClass* Provider) {
        EC_ns::TVAQEditCtrlDragObject* P = C.GetDragObject(ActionID);
        for (TSnap* Snap : Snaps)
            P->AddDragSrcObj(static_cast<IVAQEditObject*>(Snap));
        P->SetParameter(u"Provider", Provider);
        P->SetParameter(u"Value", true);
        return P;
    };
    auto Steps = [&] {
        std::vector<TUndoHistoryLine> Lines;
        Project.Undo.ListHistory(Lines, 0);
        return Lines.size();
    };
    const size_t Before = Steps();

    EXPECT_TRUE(C.ExecuteAction(EC_ns::ecaSetLoadable, Params(EC_ns::ecaSetLoadable, &Mixer2)));
    for (TSnap* Snap : Snaps) {
        EXPECT_EQ(Snap->LoadableTo->GetValue(), 0x2u) << "mixer 2 is bit 1 of a set from 1";
        EXPECT_EQ(Snap->AuthGroup->GetValue(), 0u);
    }
    EXPECT_EQ(Steps(), Before + 2);
    EXPECT_EQ(static_cast<TUndoStep*>(Project.Undo.GetLastStep())->Name, u"Set Loadable to");

    EXPECT_TRUE(C.ExecuteAction(EC_ns::ecaSetAuthGroup, Params(EC_ns::ecaSetAuthGroup, &Group3)));
    EXPECT_EQ(Snaps[0]->AuthGroup->GetValue(), 0x8u);
    EXPECT_EQ(static_cast<TUndoStep*>(Project.Undo.GetLastStep())->Name, u"Set Auth group");
    EXPECT_EQ(Steps(), Before + 4);
    EXPECT_FALSE(C.ExecuteAction(EC_ns::ecaSetAuthGroup, Params(EC_ns::ecaSetAuthGroup, &Group3)))
        << "already members: nothing changes";
}

TEST_F(PXControllerTest, EditsGoToTheUndoManagerOfTheContextsProject) {
    TTestProject Project;
    Roots.Root = &Project;
    auto* Owner = new TCat(&Project, 5, true);
    for (uint32_t I = 1; I <= 2; ++I)
        Owner->Items->Add(Bo_ns::InvalidIndex)->SetID(I, 0);
    TCatController C;
    C.Initialize();
    C.SetEditMode(cmEdit);
    C.SetContext(Owner->Items);
    ASSERT_EQ(C.GetObjectCount(), 2);
    EXPECT_EQ(C.GetUndoManager(), &Project.Undo);
    EXPECT_EQ(C.GetActionTypeName(201), u"Set Auth group");
    EXPECT_EQ(C.GetActionTypeName(226), u"Set Loadable to");
    EXPECT_EQ(C.GetActionTypeName(58), u"Change Property");

    C.SelectIndex(1);
    EXPECT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<int32_t>(&C, 42, u"Level"));
    auto* Cat = dynamic_cast<TCat*>(Owner->Items->GetByIndex(1));
    ASSERT_NE(Cat, nullptr);
    EXPECT_EQ(Cat->Level, 42);
    auto* Step = static_cast<TUndoStep*>(Project.Undo.GetLastStep());
    ASSERT_NE(Step, nullptr);
    EXPECT_EQ(Step->Name, u"Change Property");
    const auto* Done = App->Last(EC_ns::VAQ_WM_EC_ACTION_DONE);
    ASSERT_NE(Done, nullptr) << "the notice after the step";
    EXPECT_EQ(Done->WParam, WPARAM(static_cast<EC_ns::IVAQEditController*>(&C)));
    EXPECT_NE(Done->LParam, 0);
    EXPECT_TRUE(Project.Undo.Undo());
    EXPECT_EQ(dynamic_cast<TCat*>(Owner->Items->GetByIndex(1))->Level, 0);
    C.SetContext(nullptr);
}

TEST_F(PXControllerTest, AnotherControllersActionRefreshesOnlyTheRowOfItsObject) {
    TTestProject Project;
    Roots.Root = &Project;
    auto* Owner = new TCat(&Project, 5, true);
    for (uint32_t I = 1; I <= 3; ++I)
        Owner->Items->Add(Bo_ns::InvalidIndex)->SetID(I, 0);
    struct TWatcher : TCatController {
        std::vector<int32_t> Rows;
        void UpdateRowText(int32_t Row) override { Rows.push_back(Row); }
    } Editor, Viewer;
    for (TWatcher* C : {&Editor, &Viewer}) {
        C->Initialize();
        C->SetEditMode(cmEdit);
        C->SetContext(Owner->Items);
    }
    auto* Second = dynamic_cast<Bo_ns::IVAQEditObject*>(Owner->Items->GetByIndex(1));
    Bo_ns::IVAQEditObject* Own = nullptr;
    ASSERT_TRUE(Viewer.IsOwnObject(Second, Own));
    EXPECT_EQ(Own, Viewer.GetObjectAt(1)) << "the out form answers the row's object";
    Editor.SelectIndex(1);
    ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<int32_t>(&Editor, 7, u"Level"));
    EXPECT_EQ(Viewer.Rows, std::vector<int32_t>{1});
    EXPECT_TRUE(Editor.Rows.empty()) << "its own action is not news to the editor";
    // Out of cmEdit the viewer no longer hears of them.
    Viewer.SetEditMode(EC_ns::cmOff);
    Viewer.Rows.clear();
    ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<int32_t>(&Editor, 8, u"Level"));
    EXPECT_TRUE(Viewer.Rows.empty());
    Editor.SetContext(nullptr);
}

TEST_F(PXControllerTest, ContextsOnlyWhileTheApplicationRunsAndTheKindHook) {
    TTestProject Project;
    auto* Owner = new TCat(&Project, 5, true);
    TCatController C;
    C.SetEditMode(cmEdit);
    App->Stopped = true;
    C.SetContext(Owner->Items);
    EXPECT_EQ(C.GetContext(), nullptr);
    App->Stopped = false;
    C.SetContext(Owner->Items);
    EXPECT_EQ(C.GetContext(), static_cast<IBlockObject*>(Owner->Items));
    C.SetContext(nullptr);

    EXPECT_EQ(C.GetControllerKind(), 0x01120077u);
    // The kind the hook writes stands only when it answers true.
    for (const bool Stands : {true, false}) {
        TEditControllerPXBOBase::SetKindHook([Stands](EC_ns::IVAQEditController*, uint32_t& Kind) {
            Kind = 0x01120078;
            return Stands;
        });
        EXPECT_EQ(C.GetControllerKind(), Stands ? 0x01120078u : 0x01120077u);
    }
    TEditControllerPXBOBase::SetKindHook({});
    EXPECT_EQ(C.GetControllerKind(), 0x01120077u);

    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    EXPECT_EQ(&Factory, &TPXCtrlFactory::Instance());
    EXPECT_EQ(Factory.Create(nullptr, 0x0112FFFF, nullptr), nullptr);
}

// The property controller of one project object, made by the program's factory: one entry named by the object's
// label (the default label of an empty one), selected; a context that is no project object gives none. Multi-select
// follows the host, and the host's kind hook decides the kind.
TEST_F(PXControllerTest, PropertyControllerListsItsProjectObject) {
    RegisterPXControllerClasses();
    std::unique_ptr<TEditControllerPropMan> Controller(dynamic_cast<TEditControllerPropMan*>(
        TPXCtrlFactory::Instance().Create(nullptr, TEditControllerPropMan::Kind, nullptr)));
    ASSERT_NE(Controller, nullptr);
    Controller->SetEditMode(cmEdit);
    TTestProject Project;
    auto* Unlabelled = new TCat(&Project, 5);
    Controller->SetContext(Unlabelled);
    ASSERT_EQ(Controller->GetObjectCount(), 1);
    EXPECT_EQ(Controller->GetRow(0)->Entry.name, u"(Cat 6)"); // the shown number, ID + 1
    EXPECT_EQ(Controller->GetRow(0)->Entry.id, 5u);
    ASSERT_EQ(Controller->GetSelectedList().size(), 1u);
    EXPECT_EQ(Controller->GetFirstSelected(), static_cast<IVAQEditObject*>(Unlabelled));

    ectest::TChannel NoProjectObject(nullptr);
    Controller->SetContext(&NoProjectObject);
    EXPECT_EQ(Controller->GetObjectCount(), 0);
    EXPECT_EQ(Controller->GetEditedObject(), nullptr);
    Controller->SetContext(nullptr);

    EXPECT_FALSE(Controller->IsActionEnabled(EC_ns::ecaMultiSelect));
    Controller->SetMultiSelect(true);
    EXPECT_TRUE(Controller->IsActionEnabled(EC_ns::ecaMultiSelect));

    for (const bool Stands : {true, false}) {
        TEditControllerPXBOBase::SetKindHook([Stands](EC_ns::IVAQEditController*, uint32_t& Kind) {
            Kind = 0x01120099;
            return Stands;
        });
        EXPECT_EQ(Controller->GetKind(), Stands ? 0x01120099u : TEditControllerPropMan::Kind);
    }
    TEditControllerPXBOBase::SetKindHook({});
}

// The property controller of a vector: its elements' labels in column 0, nothing in column 1; a property written
// through the set-property action is one undo step "Change Property".
TEST_F(PXControllerTest, VectorPropertyControllerNamesItsElementsAndWritesOneUndoStep) {
    RegisterPXControllerClasses();
    std::unique_ptr<TEditControllerPropManVec> Controller(dynamic_cast<TEditControllerPropManVec*>(
        TPXCtrlFactory::Instance().Create(nullptr, TEditControllerPropManVec::Kind, nullptr)));
    ASSERT_NE(Controller, nullptr);
    Controller->SetEditMode(cmEdit);
    TTestProject Project;
    auto* Owner = new TCat(&Project, 5, true);
    for (const char16_t* Label : {u"Alpha", u""}) {
        auto* Cat = dynamic_cast<TCat*>(Owner->Items->Add(InvalidIndex));
        ASSERT_NE(Cat, nullptr);
        Cat->SetID(Owner->Items->Size(), 0);
        Cat->SetLabel(Label);
    }
    Controller->SetContext(Owner->Items);
    ASSERT_EQ(Controller->GetObjectCount(), 2);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 0), u"Alpha");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 0), u"(Cat 3)");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 1), u"");
    EXPECT_FALSE(Controller->IsActionEnabled(EC_ns::ecaMultiSelect));

    const size_t Before = Project.Undo.GetLastStep() != nullptr ? 1 : 0;
    Controller->SelectIndex(0);
    ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty(Controller.get(), int32_t(7), u"Level"));
    EXPECT_EQ(dynamic_cast<TCat*>(Owner->Items->GetByIndex(0))->Level, 7);
    ASSERT_NE(Project.Undo.GetLastStep(), nullptr);
    EXPECT_EQ(static_cast<TUndoStep*>(Project.Undo.GetLastStep())->Name, u"Change Property");
    std::vector<TUndoHistoryLine> Lines;
    Project.Undo.ListHistory(Lines, 0);
    EXPECT_EQ(Lines.size(), Before + 1);
    Controller->SetContext(nullptr);
}

// The diary and coverage controllers, made by the program's factory under their kinds; without context no rows.
TEST_F(PXControllerTest, DiaryAndCoverageControllersAreMadeByTheirKinds) {
    RegisterPXControllerClasses();
    for (const uint32_t Kind : {EditControllerHistoryEditKind, EditControllerValidationKind}) {
        EC_ns::IVAQEditController* Made = TPXCtrlFactory::Instance().Create(nullptr, Kind, nullptr);
        ASSERT_NE(Made, nullptr) << std::hex << Kind;
        EXPECT_EQ(Made->GetKind(), Kind);
        auto* Controller = dynamic_cast<EC_ns::TVAQEditControllerBase*>(Made);
        ASSERT_NE(Controller, nullptr);
        Controller->SetEditMode(cmEdit);
        EXPECT_EQ(Controller->GetObjectCount(), 0);
        EXPECT_TRUE(TPXCtrlFactory::Instance().Destroy(nullptr, Made));
    }
}

} // namespace pxcontrollertests
