// Tests of a mixer's snapshot-logic and combined-logic list controllers: their contexts, the snapshot logics' limit
// and new IDs, copy and cut, the permissions, and the combined logics shown without actions of their own.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Logic/CtrlCombiLogic.h"
#include "VAQPXLogic/Logic/CtrlSnapshotLogic.h"
#include "VAQPXLogic/Logic/LogicControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace snapshotcombilogiccontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;
using S = TEditControllerSnapshotLogic;

namespace {

class SnapshotLogicTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterLogicControllerClasses();
        Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
        Logics = Mixer->GetSnapshotLogics();
        ASSERT_NE(Logics, nullptr);
        Logics->Clear();
        Controller = Make<S>(S::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    // The list's elements with these IDs, shown under the limit.
    void Show(std::initializer_list<uint32_t> IDs, int32_t Limit) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_SNAPSHOT_LOGICS", Limit);
        Logics->Clear();
        for (uint32_t ID : IDs) {
            IBlockObject* Element = Logics->Add(Bo_ns::InvalidIndex);
            ASSERT_NE(Element, nullptr);
            Element->SetID(ID, 0);
        }
        Controller->SetContext(nullptr);
        Controller->SetContext(Mixer->AsMixerBlockObject());
    }
    std::vector<uint32_t> IDs() {
        std::vector<uint32_t> Out;
        for (uint32_t I = 0; I < Logics->Size(); ++I)
            Out.push_back(Logics->GetByIndex(I)->GetID());
        return Out;
    }

    IVirtualMixer* Mixer = nullptr;
    IBOBaseVector* Logics = nullptr;
    std::unique_ptr<S> Controller;
};

} // namespace

// A mixer or one of its snapshot logics gives the mixer's list; anything else gives no context. The values: kind,
// caption, the standard edit actions, the columns.
TEST_F(SnapshotLogicTest, ContextValuesAndColumns) {
    EXPECT_EQ(Controller->GetKind(), 0x01120045u);
    EXPECT_EQ(Controller->GetTypeCaption(), Controller->GetCaption());
    const std::vector<std::pair<int32_t, UnicodeString>> Actions = {
        {1, u"ECA_ADD"}, {7, u"ECA_DEL"}, {0, u"ECA_DUMMMY"}, {5, u"ECA_CUT"}, {3, u"ECA_COPY"}, {4, u"ECA_PASTE"}};
    Platform::TActionList& List = Controller->GetActionList();
    ASSERT_EQ(List.Count(), Actions.size());
    for (size_t I = 0; I < Actions.size(); ++I) {
        EXPECT_EQ(List.At(I)->Tag, Actions[I].first) << I;
        EXPECT_EQ(List.At(I)->Name, Actions[I].second) << I;
    }

    Controller->SetContext(Console);
    EXPECT_EQ(Controller->GetContext(), nullptr) << "a device gives no context";
    Show({1, 2}, 8);
    IBlockObject* Vector = dynamic_cast<IBlockObject*>(Logics);
    EXPECT_EQ(Controller->GetContext(), Vector);
    EXPECT_EQ(Controller->GetLimit(), 8u);
    Controller->SetContext(nullptr);
    Controller->SetContext(Logics->GetByIndex(1));
    EXPECT_EQ(Controller->GetContext(), Vector) << "a snapshot logic gives its mixer's list";
    Controller->SetContext(dynamic_cast<IBlockObject*>(Mixer->GetTimers()));
    EXPECT_EQ(Controller->GetContext(), Vector) << "refused: the old context stays";
    dynamic_cast<IVAQEditObject*>(Logics->GetByIndex(1))->SetLabel(u"Recall");
    ASSERT_EQ(Controller->GetObjectCount(), 2);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 0), u"2");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 1), u"Recall");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 2), u"");
    EXPECT_TRUE(Controller->IsOwnObject(Controller->GetObjectAt(0)));
}

// A new snapshot logic takes one above the highest ID while that stays within the limit, else the lowest free ID;
// at the limit Add and Paste go off (no message); IDs at the ends of the range still give a defined ID.
TEST_F(SnapshotLogicTest, NewIDsWithinTheLimit) {
    struct TCase {
        std::initializer_list<uint32_t> Used;
        int32_t Limit;
        uint32_t New;
    };
    const TCase Cases[] = {{{1, 2, 5}, 8, 6}, {{1, 2, 8}, 8, 3}, {{}, 8, 1}, {{0, 0xFFFFFFFFu}, -1, 1}};
    for (const TCase& Case : Cases) {
        Show(Case.Used, Case.Limit);
        ASSERT_TRUE(ActionEnabled(*Controller, ecaAdd)) << Case.New;
        RunAction(*Controller, ecaAdd);
        ASSERT_EQ(Logics->Size(), Case.Used.size() + 1);
        EXPECT_EQ(IDs().back(), Case.New);
        EXPECT_EQ(LastUndoCaption(), u"Add");
    }
    Show({1, 2, 3}, 3);
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCopy);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(Logics->Size(), 3u);
    EXPECT_TRUE(Host.Shown.empty());
    Show({1}, 0);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd)) << "no limit read";
}

// Copied snapshot logics paste back into their list below the limit, cut ones do not; they never drag; the Delete
// key removes them.
TEST_F(SnapshotLogicTest, CopyCutAndPermissions) {
    Show({1, 2}, 8);
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCopy);
    ASSERT_TRUE(ActionEnabled(*Controller, ecaPaste));
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(IDs(), (std::vector<uint32_t>{1, 2, 3}));
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCut);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste)) << "cut from this very list";

    IVirtualMixer* Other = Console->AddVirtualMixer();
    ASSERT_NE(Other, nullptr);
    auto Second = Make<S>(S::Kind);
    Second->SetContext(Other->AsMixerBlockObject());
    EXPECT_TRUE(ActionEnabled(*Second, ecaPaste)) << "another mixer's list takes them";

    SelectRows(*Controller, {1});
    for (int32_t ID : {50, 52, 7})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
    for (int32_t ID : {53, 54, 55})
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID;
    EXPECT_FALSE(DragRows(*Controller, {1}, 0));
    RunAction(*Controller, ecaDelete);
    EXPECT_EQ(IDs(), (std::vector<uint32_t>{1, 3}));
}

// The combined logics of a mixer are listed with position and label; no action of their own (the Delete key and
// drags are refused); renaming and the property actions follow the selection.
TEST_F(SnapshotLogicTest, CombinedLogicsAreShownOnly) {
    IBOBaseVector* Combined = Mixer->GetCombinedLogics();
    ASSERT_NE(Combined, nullptr);
    if (Combined->Size() < 2)
        Fill(*Combined, 2 - Combined->Size(), u"");
    dynamic_cast<IVAQEditObject*>(Combined->GetByIndex(1))->SetLabel(u"Both");
    auto Combi = Make<TEditControllerCombiLogic>(TEditControllerCombiLogic::Kind);
    ASSERT_NE(Combi, nullptr);
    EXPECT_EQ(Combi->GetKind(), 0x01120040u);
    EXPECT_EQ(Combi->GetElementName(), u"Combind Logic");
    Combi->SetContext(Console);
    EXPECT_EQ(Combi->GetContext(), nullptr);
    Combi->SetContext(Mixer->AsMixerBlockObject());
    EXPECT_EQ(Combi->GetContext(), dynamic_cast<IBlockObject*>(Combined));
    EXPECT_EQ(Combi->GetAudio(), nullptr) << "a mixer holds the list";
    EXPECT_EQ(Combi->GetActionList().Count(), 0u);
    ASSERT_EQ(Combi->GetObjectCount(), static_cast<int32_t>(Combined->Size()));
    EXPECT_EQ(Combi->GetCellText(Combi->GetObjectAt(1), 0), u"2");
    EXPECT_EQ(Combi->GetCellText(Combi->GetObjectAt(1), 1), u"Both");
    EXPECT_EQ(Combi->GetCellText(Combi->GetObjectAt(1), 3), u"");
    for (int32_t ID : {8, 58, 59})
        EXPECT_FALSE(Combi->IsActionEnabled(ID)) << ID;
    SelectRows(*Combi, {0});
    for (int32_t ID = 0; ID < 256; ++ID)
        EXPECT_EQ(Combi->IsActionEnabled(ID), ID == 8 || ID == 58 || ID == 59) << ID;
}

} // namespace snapshotcombilogiccontrollertests
