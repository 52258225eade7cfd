// Tests of the slave adapter a window follows a controller with: its four slots, the change of controller, the
// controller's destruction while followed, and the update trace.
#include "VAQPXLogic/Framework/EdSlaveAdapter.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

namespace edslaveadaptertests {

using namespace ectest;

namespace {

class EdSlaveAdapterTest : public ControllerTest {};

struct TUpdate {
    IVAQEditController* Master;
    uint32_t Reason;
};

} // namespace

TEST_F(EdSlaveAdapterTest, SlotsRunOnlyWhileAttachedAndAChangeOfControllerMovesTheAdapter) {
    TTestController A, B;
    TVAQEdSlaveVclAdapter Adapter;
    // Empty: nothing is called, the query answers 0.
    Adapter.OnUpdate(&A, surContext);
    Adapter.ReleaseMaster(&A);
    EXPECT_EQ(Adapter.GetSlaveFlags(), 0u);

    std::vector<TUpdate> Updates;
    std::vector<std::pair<IVAQEditController*, IVAQEditController*>> Attaches;
    Adapter.OnUpdateSlot = [&](TVAQEdSlaveVclAdapter&, IVAQEditController* M, uint32_t R) {
        Updates.push_back({M, R});
    };
    Adapter.OnQuerySlot = [](TVAQEdSlaveVclAdapter&) { return uint32_t(surContext | surSelection); };
    Adapter.OnAttachSlot = [&](TVAQEdSlaveVclAdapter&, IVAQEditController* Old, IVAQEditController* New) {
        Attaches.emplace_back(Old, New);
    };
    Adapter.OnUpdate(&A, surContext);
    EXPECT_EQ(Adapter.GetSlaveFlags(), 0u) << "a detached adapter answers 0";
    EXPECT_TRUE(Updates.empty());

    Adapter.SetController(&A);
    EXPECT_EQ(Adapter.GetController(), &A);
    EXPECT_EQ(A.GetSlaveCount(), 1u);
    EXPECT_EQ(Adapter.GetSlaveFlags(), uint32_t(surContext | surSelection));
    Updates.clear();
    A.UpdateSlaves(surSelection);
    A.UpdateSlaves(surGUIUpdate); // not asked for
    ASSERT_EQ(Updates.size(), 1u);
    EXPECT_EQ(Updates[0].Master, &A);
    EXPECT_EQ(Updates[0].Reason, uint32_t(surSelection));

    Adapter.SetController(&A); // the same: nothing
    Adapter.SetController(&B);
    EXPECT_EQ(A.GetSlaveCount(), 0u);
    EXPECT_EQ(B.GetSlaveCount(), 1u);
    ASSERT_EQ(Attaches.size(), 2u);
    EXPECT_EQ(Attaches[0], std::make_pair<IVAQEditController*>(nullptr, static_cast<IVAQEditController*>(&A)));
    EXPECT_EQ(Attaches[1], std::make_pair(static_cast<IVAQEditController*>(&A), static_cast<IVAQEditController*>(&B)));
    Updates.clear();
    A.UpdateSlaves(surContext);
    EXPECT_TRUE(Updates.empty()) << "the old controller no longer reaches the adapter";

    Adapter.SetController(nullptr);
    EXPECT_EQ(B.GetSlaveCount(), 0u);
    Adapter.ReleaseMaster(&B); // a gone notice of a controller it no longer follows is ignored
}

TEST_F(EdSlaveAdapterTest, TheFollowedControllerGoingAwayDetachesTheAdapterOnce) {
    auto Master = std::make_unique<TTestController>();
    IVAQEditController* const MasterPtr = Master.get();
    TVAQEdSlaveVclAdapter Adapter;
    std::vector<IVAQEditController*> Gone;
    // As a window does: the gone handler detaches.
    Adapter.OnGoneSlot = [&](TVAQEdSlaveVclAdapter& Self, IVAQEditController* M) {
        Gone.push_back(M);
        Self.SetController(nullptr);
    };
    Adapter.SetController(Master.get());
    Master.reset();
    ASSERT_EQ(Gone.size(), 1u);
    EXPECT_EQ(Gone[0], MasterPtr);
    EXPECT_EQ(Adapter.GetController(), nullptr);
    // The adapter's own end reaches no controller (the sanitizer build catches a stale one).
}

TEST_F(EdSlaveAdapterTest, OnlyContextAndSelectionShowAgainAndTheTraceNamesTheMaster) {
    const struct {
        uint32_t Reason;
        bool ShowsAgain;
        const char16_t* Name;
    } Cases[] = {
        {surComplete, false, u"surComplete"},
        {surContext, true, u"surContext"},
        {surSelection, true, u"surSelection"},
        {surGUIUpdate, false, u"surGUIUpdate"},
        {surContext | surSelection, false, u"<UNKNOWN UpdtReason>"},
    };
    TTestController Master;
    for (const auto& C : Cases) {
        EXPECT_EQ(SlaveUpdateShowsAgain(C.Reason), C.ShowsAgain) << C.Reason;
        EXPECT_EQ(SlaveUpdateTraceText(u"TUnitOptionsFrm", C.Reason, &Master),
                  UnicodeString(u"TUnitOptionsFrm - UpdtReason(") + C.Name + u") master(TestCtrl)");
    }
    EXPECT_EQ(SlaveUpdateTraceText(u"TUnitOptionsFrm", surContext, nullptr),
              u"TUnitOptionsFrm - UpdtReason(surContext) master(<NO Master>)");
}

} // namespace edslaveadaptertests
