// Tests of the progress facade and of one task on the monitor.
#include "Platform/Threads.h"
#include "VAQUtil/VAQProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace progresstests {

using namespace Vaqinfo_ns;

namespace {

class TRecordingMonitor : public IOPMProgressMonitor {
public:
    std::vector<std::string> calls;
    void BeginTask(const UnicodeString& title, uint32_t steps) override {
        calls.push_back("Begin " + title.ToUtf8() + " " + std::to_string(steps));
    }
    void SetStepCount(uint32_t count) override { calls.push_back("Steps " + std::to_string(count)); }
    void SetPosition(uint32_t position) override { calls.push_back("Pos " + std::to_string(position)); }
    void SetTaskText(const UnicodeString& text) override { calls.push_back("Text " + text.ToUtf8()); }
    void SetTaskNote(const UnicodeString&) override { calls.push_back("Note"); }
    void EndTask(bool success) override { calls.push_back(success ? "End ok" : "End failed"); }
    void Deactivate() override { calls.push_back("Deactivate"); }
    void Activate() override { calls.push_back("Activate"); }
    bool SetNotifyHandler(TNotifyHandler) override { return true; }
    void StepWithText(const UnicodeString&, uint32_t) override { calls.push_back("StepWithText"); }
    void AddInfo(const UnicodeString&) override { calls.push_back("Info"); }
    void AddWarning(const UnicodeString&) override { calls.push_back("Warning"); }
    void AddError(const UnicodeString&) override { calls.push_back("Error"); }
    void Hide() override { calls.push_back("Hide"); }
    void Show() override { calls.push_back("Show"); }
};

struct TProgressFixture : ::testing::Test {
    TRecordingMonitor monitor;
    std::vector<std::pair<IOPMProgressMonitor*, IOPMProgressMonitor*>> notices;

    void SetUp() override {
        Platform::SetMainThread();
        OPMSetChangeNotifier([this](IOPMProgressMonitor* c, IOPMProgressMonitor* p) { notices.emplace_back(c, p); });
    }
    void TearDown() override {
        OPMSetMonitor(nullptr);
        OPMSetChangeNotifier(nullptr);
    }
};

} // namespace

TEST_F(TProgressFixture, WithoutMonitorEverythingIsSilent) {
    OPMSetMonitor(nullptr);
    EXPECT_FALSE(OPMEnable());
    EXPECT_FALSE(OPMBeginTask(u"t", 3));
    EXPECT_FALSE(OPMCheckAvailable());
    TOPMRunable task;
    task.Start(u"t", 10);
    EXPECT_FALSE(task.Started());
}

TEST_F(TProgressFixture, SettingTheMonitorNotifiesOnceAndDisables) {
    OPMSetMonitor(&monitor);
    EXPECT_FALSE(OPMCheckAvailable());
    EXPECT_TRUE(OPMEnable());
    EXPECT_TRUE(OPMCheckAvailable());
    OPMSetMonitor(&monitor); // same monitor: no notice, but disabled again
    EXPECT_FALSE(OPMCheckAvailable());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, &monitor);
    EXPECT_EQ(notices[0].second, nullptr);
}

TEST_F(TProgressFixture, WorkerThreadsNeverReachTheMonitor) {
    OPMSetMonitor(&monitor);
    OPMEnable();
    bool fromWorker = true;
    std::thread([&] { fromWorker = OPMBeginTask(u"t", 1); }).join();
    EXPECT_FALSE(fromWorker);
    EXPECT_TRUE(OPMBeginTask(u"t", 1));
}

TEST_F(TProgressFixture, TaskSendsForwardPositionsAndFinishesOnce) {
    OPMSetMonitor(&monitor);
    OPMEnable();
    TOPMRunable task;
    task.Start(u"Load", 100);
    task.SetPosition(10);
    task.SetPosition(5); // backwards: not sent
    task.StepText(5, u"half");
    task.SetStepCount(100); // first count: sent
    task.SetStepCount(100); // unchanged: not sent
    task.Finish(true);
    task.Finish(true);
    const std::vector<std::string> expected = {"Activate",  "Begin Load 100", "Pos 10", "Pos 15",
                                               "Text half", "Steps 100",      "End ok"};
    EXPECT_EQ(monitor.calls, expected);
}

} // namespace progresstests
