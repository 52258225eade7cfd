// Tests of the progress monitor's model: the task tree, throttled refreshes, the bar, compact texts, activation, the
// delayed show, the command queue of other threads, the report and bad input.
#include "Components/Controls/Core/ProgressMonModel.h"
#include "Platform/Clipboard.h"
#include "Platform/Threads.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQUtil/VAQVersionData.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace progressmonmodeltests {

namespace {

using namespace Vaqinfo_ns;

class TRecView : public IProgressMonView {
public:
    void RebuildNodes() override { ++rebuilds; }
    void SetSpinnerText(const UnicodeString& text) override { spinner = text; }
    void SetBarPosition(int32_t percent) override { bar = percent; }
    void ShowMonitor() override { ++shows; }
    void HideHost() override { ++hides; }
    void SetFrameHeight(int32_t h) override { height = h; }

    int rebuilds = 0;
    int shows = 0;
    int hides = 0;
    int32_t bar = -1;
    int32_t height = 0;
    UnicodeString spinner;
};

Platform::TDateTime Stamp(int second, int ms) {
    return Platform::EncodeDateTime({2026, 12, 14, 10, 20, second, ms});
}

// A model on a stepped tick and fixed date-times, activated in tree mode.
class ModelFixture : public ::testing::Test {
protected:
    ModelFixture()
        : model(
              &view, [this] { return tick; }, [this] { return Stamp(second, 7); }) {
        // The model refreshes its view on the main thread only; a thread of an earlier test may have
        // asked first and so become the main thread.
        Platform::SetMainThread();
        model.SetActive(true);
    }
    TRecView view;
    uint32_t tick = 5000;
    int second = 30;
    TProgressMonModel model;
};

TEST_F(ModelFixture, SubTaskEndsAndParentIsCurrentAgain) {
    model.BeginTask(u"A", 10);
    model.BeginTask(u"B", 5);
    ASSERT_EQ(model.GetCurrentTask()->Name, u"B");
    model.EndTask(true);
    ASSERT_NE(model.GetCurrentTask(), nullptr);
    EXPECT_EQ(model.GetCurrentTask()->Name, u"A");
    EXPECT_EQ(model.Tasks()[0].ChildCount, 1);
    EXPECT_EQ(model.Tasks()[1].Parent, &model.Tasks()[0]);
    EXPECT_EQ(model.RootTaskCount(), 1);

    // Ending when nothing runs refreshes and changes nothing.
    model.EndTask(true);
    const int before = view.rebuilds;
    model.EndTask(false);
    EXPECT_EQ(view.rebuilds, before + 1);
    EXPECT_EQ(model.Tasks()[0].InternalState, opmTaskDoneOK);
    EXPECT_EQ(model.GetCurrentTask(), nullptr);
}

TEST_F(ModelFixture, PositionForcesRefreshOnlyBeyondOnePercent) {
    struct Case {
        int32_t max;
        std::vector<std::pair<int32_t, bool>> steps; // position, forced
    };
    const Case cases[] = {
        {1000, {{1, true}, {2, false}}},
        {100, {{1, true}, {3, true}, {4, false}}},
        {100, {{50, true}, {10, true}}}, // lower than shown
        {0, {{1, false}}},               // no max: never forced
    };
    for (const Case& c : cases) {
        model.BeginTask(u"T", c.max);
        for (const auto& [pos, forced] : c.steps) {
            const int before = view.rebuilds;
            model.SetTaskPosition(pos);
            EXPECT_EQ(view.rebuilds, before + (forced ? 1 : 0)) << "max " << c.max << " position " << pos;
        }
        model.EndTask(true);
    }
    // Once the interval has passed an unforced move refreshes again, once.
    model.BeginTask(u"U", 1000);
    model.SetTaskPosition(1);
    tick += 1001;
    const int before = view.rebuilds;
    model.SetTaskPosition(2);
    model.SetTaskPosition(3);
    EXPECT_EQ(view.rebuilds, before + 1);
}

TEST_F(ModelFixture, BarFollowsLastRootTaskAndStaysWithinRange) {
    model.BeginTask(u"A", 10);
    model.SetTaskPosition(5);
    model.EndTask(true);
    model.BeginTask(u"B", 4);
    model.SetTaskPosition(1);
    EXPECT_EQ(view.bar, 25);
    model.BeginTask(u"sub", 2);
    model.SetTaskPosition(2);
    EXPECT_EQ(view.bar, 25);
    model.EndTask(true);
    model.SetTaskPosition(9); // above Max
    EXPECT_EQ(view.bar, 100);
}

TEST_F(ModelFixture, CompactLineNamesRootAndCurrentWork) {
    model.BeginTask(u"Load", 10);
    // Without a sub-step the line is the task's name alone.
    ASSERT_EQ(model.RootCount(), 1);
    EXPECT_EQ(model.NodeText(model.Root(0)), u"Load");
    model.SetTaskText(u"step 3");
    ASSERT_EQ(model.RootCount(), 1);
    EXPECT_EQ(model.NodeText(model.Root(0)), u"Load : step 3");
    model.BeginTask(u"Parse", 10);
    EXPECT_EQ(model.NodeText(model.Root(0)), u"Load : Parse");
    EXPECT_EQ(model.ChildCount(model.Root(0)), 0);
}

TEST_F(ModelFixture, DetailedTreeAndListShowMessagesAndSubTasks) {
    model.SetDetailed(true);
    EXPECT_EQ(view.height, 250);
    model.BeginTask(u"A", 10);
    model.AddTaskMessage(u"m1", opm_WarnMsg);
    model.BeginTask(u"B", 5);
    model.EndTask(false);
    model.EndTask(true);
    model.BeginTask(u"C", 1);

    ASSERT_EQ(model.RootCount(), 2);
    const TOpmNode a = model.Root(0);
    EXPECT_EQ(model.NodeText(a), u"A");
    EXPECT_EQ(model.NodeImage(a), 1);
    ASSERT_EQ(model.ChildCount(a), 2);
    const TOpmNode msg = model.Child(a, 0);
    EXPECT_EQ(msg.Kind, 2);
    EXPECT_EQ(model.NodeText(msg), u"m1");
    EXPECT_EQ(model.NodeImage(msg), 2);
    const TOpmNode b = model.Child(a, 1);
    EXPECT_EQ(b.Kind, 4);
    EXPECT_EQ(model.NodeText(b), u"B");
    EXPECT_EQ(model.NodeImage(b), 0);
    EXPECT_EQ(model.NodeText(model.Root(1)), u"C");
    EXPECT_TRUE(model.NodeExpanded(model.Root(1)));

    model.SetViewMode(1);
    EXPECT_EQ(model.RootCount(), 3);
    EXPECT_EQ(model.NodeText(model.Root(1)), u"B");
    EXPECT_EQ(model.ChildCount(model.Root(0)), 1);
    EXPECT_EQ(model.ChildCount(model.Root(1)), 0);
}

TEST_F(ModelFixture, UserStateKeepsHighestMessageType) {
    model.BeginTask(u"A", 1);
    model.AddTaskMessage(u"bad", opm_ErrorMsg);
    model.AddTaskMessage(u"fine", opm_InfoMsg);
    EXPECT_EQ(model.Tasks()[0].UserState, opm_ErrorMsg);
    EXPECT_EQ(model.Tasks()[0].Messages.size(), 2u);
}

TEST_F(ModelFixture, RecordsTextIsExactAndFailedTaskHasNoStopTime) {
    model.SetDateTimeText([](Platform::TDateTime dt) {
        const auto p = Platform::DecodeDateTime(dt);
        return Platform::FormatDateTime(u"dd.mm.yyyy hh:nn:ss", p);
    });
    model.BeginTask(u"Load\tall", 2);
    model.AddTaskMessage(u"line\r\nbreak", opm_WarnMsg);
    second = 31;
    model.EndTask(true);
    model.BeginTask(u"Send", 1);
    model.EndTask(false);
    EXPECT_EQ(model.GetTaskRecordsText(),
              u"TASKRECORD FORMAT\tTaskname\tTaskInternalState\tTaskUserState\tTaskStartTime\tTaskStopTime\r\n"
              u"MESSAGERECORD FORMAT\t\t\tMessageType\tMessageText\tMessageLogTime\r\n"
              u"Task\tLoad all\topmTaskDoneOK\topm_WarnMsg\t14.12.2026 10:20:30.7\t14.12.2026 10:20:31.7\r\n"
              u"TaskMessage\t\t\topm_WarnMsg\tline  break\t14.12.2026 10:20:30.7\r\n"
              u"Task\tSend\topmTaskDoneFailed\topm_MsgNotInit\t14.12.2026 10:20:31.7\t\r\n");
}

TEST_F(ModelFixture, ReportCarriesVersionDataOrZeroVersion) {
    static constexpr Vaqutil_ns::TVersionString strings[] = {{u"CompanyName", u"Maker"}, {u"ProductName", u"Editor"}};
    Vaqutil_ns::TVersionDataContent content;
    content.fileVersion = {10, 2, 3, 4};
    content.language = 0x0409;
    content.codePage = 0x04B0;
    content.strings = strings;
    std::vector<uint8_t> data(Vaqutil_ns::WriteVersionData(content, nullptr));
    Vaqutil_ns::WriteVersionData(content, data.data());

    const UnicodeString records = model.GetTaskRecordsText();
    EXPECT_EQ(model.GetReportText(true, data), u"Application info\r\nTitle\tEditor, Series 74/NA\r\n"
                                               u"Version\t10.2.3\r\n"
                                               u"CompanyName\tMaker\r\n"
                                               u"ProductName\tEditor\r\n" +
                                                   records);
    EXPECT_EQ(model.GetReportText(true, {}),
              u"Application info\r\nTitle\t, Series 74/NA\r\nVersion\t0.0.0\r\n" + records);
    EXPECT_EQ(model.GetReportText(false, data), records);

    model.CopyToClipboard(false);
    EXPECT_EQ(Platform::GetClipboardText(), records);
}

TEST_F(ModelFixture, ActivationClearsOldRunAndNotifies) {
    std::vector<uint16_t> codes;
    IOPMProgressMonitor& monitor = model.Monitor();
    EXPECT_FALSE(monitor.SetNotifyHandler({}));
    EXPECT_TRUE(monitor.SetNotifyHandler([&](IOPMProgressMonitor* m, uint16_t code, int32_t value) {
        EXPECT_EQ(m, &monitor);
        EXPECT_EQ(value, 1000);
        codes.push_back(code);
    }));
    model.BeginTask(u"A", 1);
    monitor.Deactivate();
    EXPECT_EQ(model.Tasks().size(), 1u);
    EXPECT_NE(model.GetTaskRecordsText().find(u"Task\tA"), std::u16string::npos);
    monitor.Activate();
    EXPECT_TRUE(model.Tasks().empty());
    EXPECT_EQ(model.RootTaskCount(), 0);
    EXPECT_TRUE(monitor.SetNotifyHandler({}));
    EXPECT_EQ(codes,
              (std::vector<uint16_t>{opmEventAttached, opmEventDeactivated, opmEventActivated, opmEventDetached}));
}

TEST(ProgressMonModel, DelayedShowWaitsForShowDelayAndLogsOnce) {
    Platform::SetMainThread(); // a thread of an earlier test may have asked first
    vaqtest::TLogCapture log(0x20006);
    TRecView view;
    uint32_t tick = 100;
    TProgressMonModel model(&view, [&] { return tick; });
    model.SetShowDelay(1000);
    model.SetActive(true);
    model.BeginTask(u"A", 10);
    tick += 999;
    model.SetTaskText(u"x");
    EXPECT_EQ(view.shows, 0);
    tick += 1;
    model.SetTaskText(u"y");
    EXPECT_EQ(view.shows, 1);
    model.SetTaskText(u"z");
    EXPECT_EQ(view.shows, 2);
    EXPECT_EQ(log.With(u"Show delayed (1000 ms) progress dialog, possible long term (1000 ms)").size(), 1u);

    // Hidden: no show until shown again; inactive: never shown.
    model.SetHidden(true);
    EXPECT_EQ(view.hides, 1);
    model.SetTaskText(u"h");
    EXPECT_EQ(view.shows, 2);
    model.SetHidden(false);
    EXPECT_EQ(view.shows, 3);
    model.SetActive(false);
    model.SetTaskText(u"off");
    EXPECT_EQ(view.shows, 3);
}

TEST(ProgressMonModel, CommandsRunInOrderAndUnknownIdsAreSkipped) {
    Platform::SetMainThread(); // a thread of an earlier test may have asked first
    vaqtest::TLogCapture log(0x20006);
    TRecView view;
    TProgressMonModel model(&view);
    model.SetActive(true);
    TOPMTreeMonAdapter& adapter = model.Monitor();
    ASSERT_TRUE(adapter.PostCommand(1, u"Load", 10));
    ASSERT_TRUE(adapter.PostCommand(11, u"", 0));
    ASSERT_TRUE(adapter.PostCommand(3, u"", 4));
    EXPECT_EQ(Platform::RemovePostedMessages(model.Window(), VAQ_WM_OPM_COMMANDS), 1u);
    ::PostMessage(model.Window(), VAQ_WM_OPM_COMMANDS, 0, 0);
    ::PostMessage(model.Window(), VAQ_WM_OPM_COMMANDS, 0, 0);
    Platform::ProcessMessages();
    ASSERT_EQ(model.Tasks().size(), 1u);
    EXPECT_EQ(model.Tasks()[0].Position, 4);
    EXPECT_EQ(log.With(u"TProgressMonTreeFrm::ProcessProgressCommandQueue UNKOWN CommandID(11) Cmds-Count(3)").size(),
              1u);
    // The coalesced second message found nothing more to do.
    EXPECT_EQ(Platform::RemovePostedMessages(model.Window(), VAQ_WM_OPM_COMMANDS), 0u);
}

TEST(ProgressMonModel, FloodedQueueDropsBeyondLimitAndLogsOnce) {
    Platform::SetMainThread(); // a thread of an earlier test may have asked first
    vaqtest::TLogCapture log(0x20006);
    TProgressMonModel model;
    TOPMTreeMonAdapter& adapter = model.Monitor();
    for (size_t i = 0; i < OPMCommandQueueLimit + 50; ++i)
        adapter.PostCommand(3, u"", static_cast<int32_t>(i));
    EXPECT_EQ(adapter.DroppedCommands(), 50u);
    EXPECT_EQ(log.With(u"command queue full").size(), 1u);
    // One message for the whole batch, so the posts of others still fit in the queue.
    EXPECT_EQ(Platform::RemovePostedMessages(model.Window(), VAQ_WM_OPM_COMMANDS), 1u);
    std::deque<OPM_Command_Data> taken;
    adapter.TakeCommands(taken);
    EXPECT_EQ(taken.size(), OPMCommandQueueLimit);
    EXPECT_TRUE(adapter.PostCommand(3, u"", 1));
    EXPECT_EQ(Platform::RemovePostedMessages(model.Window(), VAQ_WM_OPM_COMMANDS), 1u);
}

TEST(ProgressMonModelThreads, ProducersOnOtherThreadsReachTheModelInOrder) {
    vaqtest::TWatchdog watchdog;
    TProgressMonModel model;
    model.SetActive(true);
    model.BeginTask(u"root", 0);
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&model, t] {
            for (int i = 0; i < kEach; ++i)
                while (!model.Monitor().PostCommand(6, UnicodeString(1, static_cast<char16_t>(u'a' + t)), i))
                    std::this_thread::yield();
        });
    size_t seen = 0;
    while (seen < kThreads * kEach) {
        Platform::ProcessMessages();
        seen = model.Tasks()[0].Messages.size();
        std::this_thread::yield();
    }
    for (std::thread& p : producers)
        p.join();
    // Each producer's messages keep their order (the type carries the sequence number).
    std::vector<int32_t> last(kThreads, -1);
    for (const TOpmTaskMsg& m : model.Tasks()[0].Messages) {
        const int t = m.Text[0] - u'a';
        EXPECT_EQ(m.Type, last[t] + 1);
        last[t] = m.Type;
    }
}

TEST(ProgressMonModel, BadInputNeitherCrashesNorHangs) {
    Platform::SetMainThread(); // a thread of an earlier test may have asked first
    TRecView view;
    uint32_t tick = 1;
    TProgressMonModel model(&view, [&] { return tick; });
    model.SetActive(true);
    const UnicodeString huge(64 * 1024, u'\t');
    model.BeginTask(huge, 0);
    model.SetTaskPosition(static_cast<int32_t>(0xFFFFFFFFu));
    model.StepTask(huge, 0x7FFFFFFF);
    model.StepTask(huge, 0x7FFFFFFF);
    for (int i = 0; i < 100000; ++i)
        model.AddTaskMessage(u"m", i % 5 - 1);
    for (int i = 0; i < 10000; ++i) {
        model.BeginTask(u"t", i % 2 ? 0 : -1);
        model.SetTaskPosition(i);
        model.EndTask(i % 3 != 0);
    }
    EXPECT_EQ(model.Tasks().size(), 10001u);
    const UnicodeString text = model.GetTaskRecordsText();
    EXPECT_GT(text.size(), 64u * 1024u);
    EXPECT_EQ(model.NodeText({7, 3, -1}), u"!! UNKNOWN Nodetype !!");
    EXPECT_EQ(model.Child(model.Root(0), 5).Kind, 0);
}

} // namespace

} // namespace progressmonmodeltests
