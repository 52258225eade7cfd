// Tests of the process tools on child processes the tests start themselves, and of checked posts.
#include "VAQUtil/VAQProcessTools.h"

#include "LogTestSupport.h"
#include "Platform/tests/ChildProcessSupport.h"

#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Platform/Processes.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace processtoolstests {

using namespace Vaqutil_ns;
using Platform::TProcessEntry;
using vaqtest::SleepImagePath;
using vaqtest::TChildren;

namespace {

// The process log engine lets every line of the tools through to the captured debugger output.
struct TProcessToolsFixture : ::testing::Test {
    vaqtest::TDebugCapture capture;
    TChildren children;

    void SetUp() override {
        Vaqinfo_ns::TVAQInfoSettings s;
        s.filter = 0xC105;
        Vaqinfo_ns::InfoFormatter().Start(s);
        capture.Clear();
    }
    void TearDown() override { Vaqinfo_ns::InfoFormatter().Stop(); }

    // Captured lines that contain the text.
    size_t Lines(std::u16string_view text) {
        const auto lines = capture.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::u16string& l) { return l.find(text) != l.npos; });
    }
};

bool Holds(const TVAQProcessList& list, uint32_t pid) {
    return std::any_of(list.begin(), list.end(), [&](const TVAQProcessListItem& i) { return i.processId == pid; });
}

std::vector<uint32_t> Ids(const TVAQProcessList& list) {
    std::vector<uint32_t> ids;
    for (const auto& i : list)
        ids.push_back(i.processId);
    return ids;
}

} // namespace

TEST_F(TProcessToolsFixture, MatchesOnlyOurComponentOfOurUser) {
    const std::vector<TProcessEntry> processes = {
        {10, "/opt/vaq/VAQCS", false, 1000},
        {11, "/home/other/VAQCS", false, 1000}, // same file name, another folder
        {12, "/opt/vaq/VAQCS", false, 1001},    // another user
        {13, "/opt/vaq/vaqcs", false, 1000},    // names differ in case
        {14, "/opt/vaq/OldVAQCS", false, 1000}, // contains the name
        {15, "", false, 1000},                  // image not readable
        {16, "/opt/vaq/VAQCS", true, 1000},     // started before the file was replaced
    };
    struct TCase {
        bool contains;
        std::vector<uint32_t> ids;
    };
    const TCase cases[] = {{false, {10, 16}}, {true, {10, 14, 16}}};
    for (const auto& c : cases) {
        TVAQProcessList list = {{u"kept", 1}};
        const int32_t n = TVAQProcessInfo::CountMatches(processes, u"VAQCS", "/opt/vaq/VAQCS", 1000, c.contains, &list);
        EXPECT_EQ(n, static_cast<int32_t>(c.ids.size()));
        std::vector<uint32_t> expected = {1};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(Ids(list), expected) << c.contains;
    }
    EXPECT_EQ(TVAQProcessInfo::CountMatches(processes, u"", "", 1000, true, nullptr), 0);
}

TEST_F(TProcessToolsFixture, ComponentPathIsResolved) {
    const std::string program = Platform::GetCurrentImagePath();
    const std::string folder = program.substr(0, program.rfind('/'));
    EXPECT_EQ(TVAQProcessInfo::ComponentPath(u"VAQCS"), folder + "/VAQCS"); // beside the own program
    EXPECT_EQ(TVAQProcessInfo::ComponentPath(u"/bin/sleep"), SleepImagePath());
    EXPECT_EQ(TVAQProcessInfo::ComponentPath(u"/bin/../bin/no-such-program"),
              SleepImagePath().substr(0, SleepImagePath().rfind('/')) + "/no-such-program");
    EXPECT_EQ(TVAQProcessInfo::ComponentPath(u""), "");
}

TEST_F(TProcessToolsFixture, CountsAndClosesOwnChildren) {
    const uint32_t a = children.Start();
    const uint32_t b = children.Start();
    // Other sleeps of this user may run too: the tests look only for their own children.
    for (const char16_t* name : {u"/bin/sleep", u"/usr/bin/sleep"}) {
        TVAQProcessList list;
        const int32_t n = TVAQProcessInfo::CountRunningInstances(name, &list, false);
        EXPECT_EQ(n, static_cast<int32_t>(list.size()));
        EXPECT_TRUE(Holds(list, a) && Holds(list, b)) << std::string(name, name + 3);
    }
    TVAQProcessList partial;
    TVAQProcessInfo::CountRunningInstances(u"/bin/slee", &partial, true);
    EXPECT_TRUE(Holds(partial, a) && Holds(partial, b));
    TVAQProcessList none;
    TVAQProcessInfo::CountRunningInstances(u"/bin/slee", &none, false);
    EXPECT_FALSE(Holds(none, a));

    ASSERT_TRUE(TVAQProcessInfo::Close(a, 10000, false));
    EXPECT_EQ(Lines(u"TVAQProcessInfo::Close (1) - wait for proces-id"), 2u); // the start and the end line
    TVAQProcessList after;
    TVAQProcessInfo::CountRunningInstances(u"/bin/sleep", &after, false);
    EXPECT_FALSE(Holds(after, a)); // ended, even before it is reaped
    EXPECT_TRUE(Holds(after, b));
    const int status = children.Reap(a);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST_F(TProcessToolsFixture, CloseAsksFirstAndTerminatesOnlyWhenAllowed) {
    const uint32_t child = children.Start(true); // ignores the close request
    EXPECT_FALSE(TVAQProcessInfo::Close(child, 50, false));
    EXPECT_EQ(Lines(u"TVAQProcessInfo::Close (1) - TIMEOUT(50) procid"), 1u);
    Platform::TProcessHandle h;
    ASSERT_EQ(h.Open(child), 0);
    int error = 0;
    EXPECT_EQ(h.WaitFor(0, error), Platform::TProcessWait::Timeout); // still running

    capture.Clear();
    EXPECT_TRUE(TVAQProcessInfo::Close(child, 50, true));
    EXPECT_EQ(Lines(u"close request for proces-id"), 1u);
    EXPECT_EQ(Lines(u"start terminate as last chance"), 1u);
    EXPECT_EQ(Lines(u"TVAQProcessInfo::Close (2) - wait for proces-id"), 2u);
    const int status = children.Reap(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(TProcessToolsFixture, CloseRefusesProcessesItMayNotTouch) {
    const uint32_t gone = children.Start();
    {
        Platform::TProcessHandle h;
        ASSERT_EQ(h.Open(gone), 0);
        ASSERT_EQ(h.Terminate(), 0);
    }
    children.Reap(gone);
    capture.Clear();
    EXPECT_FALSE(TVAQProcessInfo::Close(gone, 1000, true));
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(Lines(u"TVAQProcessInfo::Close - failed to get process handle for procid"), 1u);

    // A child of another user is neither counted nor asked to close, even by the super-user.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the super-user to start a process of another user";
    uint32_t other = 0;
    ASSERT_EQ(Platform::StartProcess({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                      vaqtest::kSleepProgram, "30"},
                                     other),
              0);
    struct TKill {
        uint32_t pid;
        ~TKill() {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
        }
    } kill{other};
    // setpriv becomes sleep once it has changed its user.
    std::string path;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((Platform::GetProcessImagePath(other, path) != 0 || path != SleepImagePath()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(path, SleepImagePath());
    TVAQProcessList list;
    TVAQProcessInfo::CountRunningInstances(u"/bin/sleep", &list, false);
    EXPECT_FALSE(Holds(list, other));
    EXPECT_FALSE(TVAQProcessInfo::Close(other, 50, true));
    Platform::TProcessHandle h;
    ASSERT_EQ(h.Open(other), 0);
    int error = 0;
    EXPECT_EQ(h.WaitFor(0, error), Platform::TProcessWait::Timeout); // untouched
}

TEST_F(TProcessToolsFixture, WaitCountRunningInstances) {
    const uint32_t child = children.Start();
    // Allowed count met: one count, no waiting, no line.
    EXPECT_GE(TVAQProcessInfo::WaitCountRunningInstances(u"/bin/sleep", INT32_MAX, 60000, false), 1);
    // Time-out 0 counts once and reports nothing.
    EXPECT_GE(TVAQProcessInfo::WaitCountRunningInstances(u"/bin/sleep", -1, 0, false), 1);
    EXPECT_EQ(Lines(u"still runing!"), 0u);

    // Too many until the time-out: the line names our child; pumping runs the posted message.
    int handled = 0;
    const HWND wnd = AllocateHWnd([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return ++handled; });
    ASSERT_TRUE(PostMessage(wnd, WM_USER + 9, 0, 0));
    EXPECT_GE(TVAQProcessInfo::WaitCountRunningInstances(u"/bin/sleep", -1, 150, true), 1);
    DeallocateHWnd(wnd);
    EXPECT_EQ(handled, 1);
    const auto lines = capture.Lines();
    auto line = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.find(u"still runing!") != l.npos; });
    ASSERT_NE(line, lines.end());
    EXPECT_NE(line->find(u"more processes of(/bin/sleep) still runing! List("), line->npos);
    EXPECT_NE(line->find(UnicodeString::FromUtf8(SleepImagePath())), line->npos);
    (void)child;
}

TEST_F(TProcessToolsFixture, CountModuleLoaded) {
    const uint32_t child = children.Start();
    TVAQProcessList list;
    EXPECT_GE(TVAQProcessInfo::CountModuleLoaded(u"/bin/sleep", &list), 1);
    ASSERT_TRUE(Holds(list, child));
    EXPECT_EQ(std::find_if(list.begin(), list.end(), [&](auto& i) { return i.processId == child; })->text, u"sleep");
    EXPECT_GE(Lines(u"TVAQProcessInfo::CountModuleLoaded - Found module(" + UnicodeString::FromUtf8(SleepImagePath()) +
                    u") loaded in process(sleep/"),
              1u);
    EXPECT_EQ(TVAQProcessInfo::CountModuleLoaded(u"/nonexistent/lib.so", &list), 0);
}

TEST_F(TProcessToolsFixture, PostMessageCheckedOnFullQueueLogsOnceAndKeepsMessages) {
    int handled = 0;
    const HWND wnd = AllocateHWnd([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return ++handled; });
    int posted = 0;
    while (PostMessageChecked(wnd, WM_USER + 9, 1, 2, u"Test") == 1 && posted < 20000)
        ++posted;
    ASSERT_LT(posted, 20000) << "the queue never filled";
    EXPECT_EQ(PostMessageChecked(wnd, WM_USER + 9, 1, 2, u"Test"), 0);
    EXPECT_EQ(Lines(u"Test - Failed to queue WM(0x00000409) WPARAM(0x00000001) LPARAM(0x00000002)"), 1u);
    EXPECT_EQ(Lines(u"Failed to queue"), 1u);
    // On the main thread the log holds the queue's messages counted by window and message id.
    EXPECT_EQ(Lines(u"\nMessage info dump for VCL-Mainthread wnd-count(1):\nMessages infos for window("), 1u);
    const auto count = static_cast<uint32_t>(posted);
    EXPECT_EQ(Lines(Platform::Format(u"all msg-cnt(%u)\n\tmsg-id(0x00000409) count(%u)", count, count).c_str()), 1u);

    // Nothing was drained: every message that was accepted is still delivered.
    while (Platform::ProcessMessages()) {
    }
    EXPECT_EQ(handled, posted);
    // Once the queue took a post again, a new overrun is reported again.
    capture.Clear();
    while (PostMessageChecked(wnd, WM_USER + 9, 1, 2, u"Test") == 1) {
    }
    EXPECT_EQ(Lines(u"Failed to queue"), 1u);
    // The main thread's queue is left empty for the tests that follow.
    while (Platform::ProcessMessages()) {
    }
    DeallocateHWnd(wnd);

    // A destroyed window: the error line every time.
    capture.Clear();
    EXPECT_EQ(PostMessageChecked(wnd, WM_USER, 0, 0, nullptr), 0);
    EXPECT_EQ(PostMessageChecked(wnd, WM_USER, 0, 0, nullptr), 0);
    EXPECT_EQ(Lines(u" - Failed to queue WM(0x00000400)"), 2u);
}

TEST(ProcessToolsHelpers, ThreadNameEnvironmentAndElevation) {
    std::string name;
    std::thread t([&] {
        SetThreadName("SHELLEXEC");
        SetThreadName(nullptr);
        name = Platform::GetCurrentThreadName();
    });
    t.join();
    EXPECT_EQ(name, "SHELLEXEC");

    setenv("VAQ_TOOLS_TEST_EMPTY", "", 1);
    unsetenv("VAQ_TOOLS_TEST_UNSET");
    EXPECT_TRUE(EnvironmentVariableExists(u"VAQ_TOOLS_TEST_EMPTY"));
    EXPECT_FALSE(EnvironmentVariableExists(u"VAQ_TOOLS_TEST_UNSET"));
    EXPECT_FALSE(EnvironmentVariableExists(nullptr));
    unsetenv("VAQ_TOOLS_TEST_EMPTY");

    EXPECT_EQ(TokenIsElevated(), geteuid() == 0 ? 1 : 0);
}

} // namespace processtoolstests
