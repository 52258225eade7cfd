// Tests of TVaqShellExecute with small system programs as children: waits, time-outs, exit codes, refusals.
#include "VAQUtil/VAQShellExecute.h"

#include "LogTestSupport.h"

#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Platform/Processes.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace shellexecutetests {

using namespace Vaqutil_ns;

namespace {

constexpr const char16_t* kTrue = u"/bin/true";
constexpr const char16_t* kFalse = u"/bin/false";
constexpr const char16_t* kSleep = u"/bin/sleep";
// env exits with 127 when it cannot find the program it is asked to run.
constexpr const char16_t* kEnv = u"/usr/bin/env";

// The log engine passes the communication lines up to INFO and the message-loop errors.
struct TShellExecuteFixture : ::testing::Test {
    vaqtest::TDebugCapture capture;

    void SetUp() override {
        Vaqinfo_ns::TVAQInfoSettings s;
        s.filter = Vaqinfo_ns::VAQ_CAT_COMM | Vaqinfo_ns::VAQ_CAT_QL6100 | Vaqinfo_ns::VAQ_LVL_INFO;
        Vaqinfo_ns::InfoFormatter().Start(s);
        capture.Clear();
    }
    void TearDown() override { Vaqinfo_ns::InfoFormatter().Stop(); }

    size_t Lines(std::u16string_view text) {
        const auto lines = capture.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::u16string& l) { return l.find(text) != l.npos; });
    }
};

std::unique_ptr<TVaqShellExecute> Waiting(const char16_t* program, std::vector<UnicodeString> parameters = {},
                                          int32_t timeOutMs = 10000) {
    auto call = std::make_unique<TVaqShellExecute>(u"open", program, std::move(parameters));
    call->UseShellExecuteEx = true;
    call->TimeOutMs = timeOutMs;
    return call;
}

// A starter that records what it was asked to start and starts /bin/true instead.
struct TRecordingStarter {
    std::shared_ptr<std::vector<std::vector<std::string>>> calls =
        std::make_shared<std::vector<std::vector<std::string>>>();
    TProcessStarter Starter() const {
        return [calls = calls](const std::vector<std::string>& argv, const std::string&, uint32_t& pid) {
            calls->push_back(argv);
            return Platform::StartProcess({"/bin/true"}, pid);
        };
    }
};

} // namespace

TEST_F(TShellExecuteFixture, WaitsForTheProgramAndReadsItsExitCode) {
    struct TCase {
        const char16_t* program;
        std::vector<UnicodeString> parameters;
        bool pump;
        uint32_t exitCode;
    };
    const TCase cases[] = {
        {kTrue, {}, false, 0},
        {kFalse, {}, false, 1},
        {kEnv, {u"/nonexistent/program", u"with blanks; $(and) 'quotes'"}, false, 127},
        {kFalse, {}, true, 1},
        {kEnv, {u"/nonexistent/program"}, true, 127},
    };
    for (const auto& c : cases) {
        auto call = Waiting(c.program, c.parameters);
        call->PumpMessages = c.pump;
        EXPECT_TRUE(call->Call());
        EXPECT_TRUE(call->Success);
        EXPECT_EQ(call->State, TShellExecState::Ended);
        EXPECT_EQ(call->ProcessExitCode, c.exitCode);
        EXPECT_NE(call->ProcessId(), 0u);
        EXPECT_EQ(call->ProcessHandle, nullptr);
        EXPECT_GE(call->ExecutionTime, 0);
    }
    EXPECT_EQ(Lines(u"TVaqShellExecute::Execute -> request exitcode done ok. code(127)"), 2u);
    EXPECT_EQ(Lines(u"TVaqShellExecute::Execute/PumpMsgs wait for signal handle after call"), 2u);
    EXPECT_EQ(Lines(u"TVaqShellExecute::Execute START - call of \"/usr/bin/env\" \"/nonexistent/program\"; verb(open)"),
              1u);
    EXPECT_EQ(Lines(u"to-time(10000 ms) did-to(NO)"), 5u);
    EXPECT_EQ(Lines(u"TVaqShellExecute::Execute LEAVE"), 5u);
}

TEST_F(TShellExecuteFixture, WithoutLimitCallReturnsWhenTheProgramHasEnded) {
    auto call = Waiting(kFalse, {}, -1);
    EXPECT_TRUE(call->Call());
    EXPECT_EQ(call->State, TShellExecState::Ended);
    EXPECT_EQ(call->ProcessExitCode, 1u);
    const UnicodeString expected = Platform::Format(
        u"TVaqShellExecute::Call -> done. Success(TRUE) execution time(%Li ms) to-time(-1 ms) did-to(NO)",
        call->ExecutionTime);
    EXPECT_EQ(Lines(expected), 1u);
}

TEST_F(TShellExecuteFixture, TheCallingThreadHandlesItsMessagesWhileItWaits) {
    // The window's handler ends the child once it runs: Call can only return with the child's
    // end if it lets the handler run while it waits.
    std::unique_ptr<TVaqShellExecute> call = Waiting(kSleep, {u"30"});
    int handled = 0;
    HWND wnd = 0;
    wnd = AllocateHWnd([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        ++handled;
        if (const uint32_t pid = call->ProcessId())
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        else
            PostMessage(wnd, WM_USER, 0, 0); // not started yet: look again at the next round
        return 0;
    });
    ASSERT_TRUE(PostMessage(wnd, WM_USER, 0, 0));
    const bool ok = call->Call();
    if (call->State != TShellExecState::Ended)
        ::kill(static_cast<pid_t>(call->ProcessId()), SIGKILL);
    EXPECT_TRUE(ok);
    EXPECT_EQ(call->State, TShellExecState::Ended);
    EXPECT_EQ(call->ProcessExitCode, 128u + SIGTERM);
    EXPECT_GE(handled, 1);
    DeallocateHWnd(wnd);
}

TEST_F(TShellExecuteFixture, ATimeOutIsAFailureAndTheProgramKeepsRunning) {
    for (const bool pump : {false, true}) {
        capture.Clear();
        auto call = Waiting(kSleep, {u"30"}, 50);
        call->PumpMessages = pump;
        EXPECT_FALSE(call->Call());
        EXPECT_FALSE(call->Success);
        EXPECT_EQ(call->State, TShellExecState::TimedOut);
        EXPECT_EQ(call->ProcessExitCode, 0u);
        EXPECT_GE(call->ExecutionTime, 50);
        EXPECT_EQ(Lines(u"TVaqShellExecute::Call -> done. Success(FALSE)"), 1u);
        EXPECT_EQ(Lines(u"to-time(50 ms) did-to(YES)"), 1u);

        // The worker ends by its own time-out; the program is neither waited for nor ended.
        call->WaitFor();
        EXPECT_EQ(Lines(pump ? u"TVaqShellExecute::Execute/PumpMsgs - failed to stop process call \"/bin/sleep\" "
                               u"\"30\"; verb(open), TIMEOUT"
                             : u"TVaqShellExecute::Execute - failed to stop process call \"/bin/sleep\" \"30\"; "
                               u"verb(open), TIMEOUT"),
                  1u);
        EXPECT_EQ(call->State, TShellExecState::TimedOut);
        const uint32_t pid = call->ProcessId();
        ASSERT_NE(pid, 0u);
        Platform::TProcessHandle h;
        ASSERT_EQ(h.Open(pid), 0);
        int error = 0;
        EXPECT_EQ(h.WaitFor(0, error), Platform::TProcessWait::Timeout);
        ASSERT_EQ(h.Terminate(), 0);
        EXPECT_EQ(h.WaitFor(10000, error), Platform::TProcessWait::Ended);
    }
}

TEST_F(TShellExecuteFixture, WithoutWaitingTheOwnerGetsTheProcess) {
    auto call = Waiting(kSleep, {u"30"});
    call->WaitForProcess = false;
    EXPECT_TRUE(call->Call());
    EXPECT_EQ(call->State, TShellExecState::Started);
    ASSERT_NE(call->ProcessHandle, nullptr);
    EXPECT_EQ(call->ProcessHandle->ProcessId(), call->ProcessId());
    int error = 0;
    EXPECT_EQ(call->ProcessHandle->WaitFor(0, error), Platform::TProcessWait::Timeout);
    ASSERT_EQ(call->ProcessHandle->Terminate(), 0);
    EXPECT_EQ(call->ProcessHandle->WaitFor(10000, error), Platform::TProcessWait::Ended);
    EXPECT_EQ(call->ProcessExitCode, 0u);
}

TEST_F(TShellExecuteFixture, ThePlainCallStartsWithoutWaiting) {
    TVaqShellExecute call(u"", kFalse);
    EXPECT_TRUE(call.Call());
    EXPECT_EQ(call.State, TShellExecState::Started);
    EXPECT_EQ(call.ProcessExitCode, 0u);
    EXPECT_EQ(call.ProcessHandle, nullptr);
    EXPECT_EQ(Lines(u"START - call of"), 0u);
}

TEST_F(TShellExecuteFixture, AMissingProgramFailsWithItsErrorLines) {
    auto call = Waiting(u"/nonexistent/program");
    EXPECT_FALSE(call->Call());
    EXPECT_EQ(call->State, TShellExecState::Failed);
    EXPECT_EQ(call->ProcessId(), 0u);
    EXPECT_EQ(Lines(u"TVaqShellExecute::Execute - error on call of \"/nonexistent/program\" \"\"; verb(open)"), 1u);
    EXPECT_EQ(Lines(u"TVaqShellExecute::Execute - failed to call \"/nonexistent/program\" \"\"; verb(open); error = "
                    u"0x00000002 "),
              1u);
    EXPECT_EQ(Lines(u"TVaqShellExecute::Execute got NO handle after call"), 1u);
    EXPECT_EQ(Lines(u"Success(FALSE)"), 1u);

    TVaqShellExecute plain(u"open", u"/nonexistent/program");
    EXPECT_FALSE(plain.Call());
    EXPECT_EQ(plain.State, TShellExecState::Failed);
}

TEST_F(TShellExecuteFixture, RefusesElevationDocumentsAndBrokenArguments) {
    struct TCase {
        UnicodeString verb;
        UnicodeString file;
        std::vector<UnicodeString> parameters;
    };
    const TCase cases[] = {
        {u"runas", kTrue, {}},
        {u"print", kTrue, {}},
        {u"open", u"http://192.168.0.10", {}},
        {u"open", u"true", {}},
        {u"open", u"", {}},
        {u"open", kTrue, {UnicodeString(u"a\0b", 3)}},
        {u"open", kTrue, {UnicodeString(1, char16_t(0xD800))}},
        {u"open", UnicodeString(u"/bin/\xDC00"), {}},
    };
    TRecordingStarter starter;
    for (const auto& c : cases) {
        for (const bool ex : {false, true}) {
            TVaqShellExecute call(c.verb, c.file, c.parameters);
            call.UseShellExecuteEx = ex;
            call.Starter = starter.Starter();
            EXPECT_FALSE(call.Call());
            EXPECT_EQ(call.State, TShellExecState::Refused) << call.FileName.ToUtf8();
        }
    }
    EXPECT_TRUE(starter.calls->empty());
    EXPECT_EQ(Lines(u"TVaqShellExecute::Execute - refused call of \"/bin/true\" \"\"; verb(runas)"), 2u);
}

TEST(DeviceUrl, BuildsOnlyFromValidAddressesAndPorts) {
    struct TCase {
        UnicodeString host;
        uint32_t port;
        bool https;
        const char16_t* url; // null: refused
    };
    const TCase cases[] = {
        {u"192.168.0.10", 0, false, u"http://192.168.0.10"},
        {u"192.168.0.10", 8443, true, u"https://192.168.0.10:8443"},
        {u"fe80::1", 80, false, u"http://[fe80::1]:80"},
        {u"mixer-1.studio.local", 65535, true, u"https://mixer-1.studio.local:65535"},
        {u"MIXER", 0, false, u"http://MIXER"},
        {u"", 0, false, nullptr},
        {u"192.168.0.10", 65536, false, nullptr},
        {u"192.168.0.256", 0, false, nullptr},
        {u"192.168.0", 0, false, nullptr},
        {u"192.168.0.10/evil", 0, false, nullptr},
        {u"192.168.0.10:80", 0, false, nullptr},
        {u"[fe80::1]", 0, false, nullptr},
        {u"fe80::1%eth0", 0, false, nullptr},
        {u"user@host", 0, false, nullptr},
        {u"host name", 0, false, nullptr},
        {u"host;rm", 0, false, nullptr},
        {u"-option", 0, false, nullptr},
        {u"host-", 0, false, nullptr},
        {u"a..b", 0, false, nullptr},
        {u"host.", 0, false, nullptr},
        {u"m\u00EFxer", 0, false, nullptr},
        {u"file:///etc/passwd", 0, false, nullptr},
        {UnicodeString(64, u'a'), 0, false, nullptr},
        {UnicodeString(u"host\nname"), 0, false, nullptr},
    };
    for (const auto& c : cases) {
        UnicodeString url = u"unchanged";
        const bool ok = TVaqShellExecute::BuildDeviceUrl(c.host, c.port, c.https, url);
        EXPECT_EQ(ok, c.url != nullptr) << UnicodeString(c.host).ToUtf8();
        EXPECT_EQ(url, c.url ? UnicodeString(c.url) : UnicodeString(u"unchanged")) << UnicodeString(c.host).ToUtf8();
    }
    // Labels of 63 characters are the longest a name takes.
    const UnicodeString longest = UnicodeString(63, u'a') + u"." + UnicodeString(63, u'b');
    UnicodeString url;
    EXPECT_TRUE(TVaqShellExecute::BuildDeviceUrl(longest, 0, false, url));
    EXPECT_EQ(url, u"http://" + longest);
}

TEST_F(TShellExecuteFixture, ADeviceWebPageGoesAsOneArgumentToTheOpener) {
    EXPECT_EQ(TVaqShellExecute::ForDeviceWebPage(u"10.0.0.5; xterm", 0, false), nullptr);
    EXPECT_EQ(Lines(u"refused to open the web page of the device address(10.0.0.5; xterm) port(0)"), 1u);

    auto call = TVaqShellExecute::ForDeviceWebPage(u"fe80::1", 8443, true);
    ASSERT_NE(call, nullptr);
    TRecordingStarter starter;
    call->Starter = starter.Starter();
    EXPECT_TRUE(call->Call());
    EXPECT_EQ(call->State, TShellExecState::Ended);
    ASSERT_EQ(starter.calls->size(), 1u);
    EXPECT_EQ((*starter.calls)[0], (std::vector<std::string>{TVaqShellExecute::kUrlOpener, "https://[fe80::1]:8443"}));
}

TEST_F(TShellExecuteFixture, OneObjectServesOneCall) {
    TVaqShellExecute call(u"open", kTrue);
    EXPECT_TRUE(call.Call());
    EXPECT_THROW(call.Call(), std::logic_error);
}

TEST_F(TShellExecuteFixture, ConsoleProgressWritesTheCaption) {
    auto call = Waiting(kTrue);
    call->ConsoleProgress = true;
    call->ConsoleText = u"Registering";
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(call->Call());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\nRegistering : ", 0), 0u) << out;
    EXPECT_EQ(out.find_first_not_of('.', 15), std::string::npos) << out; // then only progress dots
}

} // namespace shellexecutetests
