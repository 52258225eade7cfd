// Tests of the project-object controller base: the undo manager of the context's project, the captions of the
// property-reference actions, the notice after each undo step, the kind hook and the running application.
#include "Components/Controls/tests/ECTestSupport.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"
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

} // namespace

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
    TEditControllerPXBOBase::SetKindHook([](EC_ns::IVAQEditController*, uint32_t& Kind) {
        Kind = 0x01120078;
        return false;
    });
    EXPECT_EQ(C.GetControllerKind(), 0x01120078u);
    TEditControllerPXBOBase::SetKindHook({});
    EXPECT_EQ(C.GetControllerKind(), 0x01120077u);

    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    EXPECT_EQ(&Factory, &TPXCtrlFactory::Instance());
    EXPECT_EQ(Factory.Create(nullptr, 0x0112FFFF, nullptr), nullptr);
}

} // namespace pxcontrollertests
