// Tests of assertions, the call guard, stack dumps, the dump text file and the stack register.
#include "LogTestSupport.h"
#include "TestTempDir.h"

#include "Platform/DebugOutput.h"
#include "Platform/Exception.h"
#include "Platform/ProgramInfo.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQAssert.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQDumpText.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQMsgForm.h"
#include "VAQUtil/VAQStackRegister.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <regex>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Vaqinfo_ns;
using vaqtest::TDebugCapture;
using vaqtest::TTempDir;

// Outside an anonymous namespace, so the program's symbol table exports these names.
namespace vaqtest_assert {

__attribute__((noinline)) int ThrowingCall(int value) {
    if (value > 0)
        throw std::runtime_error("bad thing");
    return value + 1;
}

__attribute__((noinline)) void FaultingCall() {
    volatile int* bad = reinterpret_cast<volatile int*>(uintptr_t{16});
    *bad = 1;
    asm volatile("" ::: "memory");
}

__attribute__((noinline)) void WalkTarget() {
    asm volatile("" ::: "memory");
}

} // namespace vaqtest_assert

namespace {

constexpr uint32_t kTestFilter = 0x420104; // general, GUI and profiling lines up to INFO

std::u16string Joined(const std::vector<std::u16string>& lines) {
    std::u16string all;
    for (const auto& l : lines)
        all += l + u"\n";
    return all;
}

bool Contains(const std::u16string& text, std::u16string_view part) {
    return text.find(part) != std::u16string::npos;
}

// A message host that records what it is asked to show and answers OK.
struct TFakePresenter : IVAQMsgFormHost {
    struct TMeasure : IVAQTextMeasure {
        int TextWidth(std::u16string_view l) override { return static_cast<int>(l.size()); }
        int LineHeight() override { return 13; }
    } measure;
    IVAQTextMeasure& Measure() override { return measure; }
    TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(TVAQMsgForm& form) override {
        ++calls;
        caption = form.Caption();
        text = form.LabelText();
        buttons = form.Buttons().size();
        return 1;
    }
    int calls = 0;
    UnicodeString caption, text;
    size_t buttons = 99;
};

// The debugger output is captured and the process's dump file goes to a temporary folder.
struct TAssertFixture : ::testing::Test {
    TDebugCapture capture;
    TTempDir dir;
    std::string previousFolder;

    void SetUp() override {
        previousFolder = DumpText().Folder();
        SetDumpTextFolder(dir.path);
        Platform::SetMainThread(); // the test runner's thread
    }
    void TearDown() override {
        SetMsgFormHost(nullptr);
        InfoFormatter().Stop();
        SetDumpTextFolder(previousFolder);
    }
    void StartEngine() {
        TVAQInfoSettings s;
        s.filter = kTestFilter;
        InfoFormatter().Start(s);
    }
};

} // namespace

struct TReportCase {
    const char16_t* message;
    const char16_t* expected;
};

TEST_F(TAssertFixture, ModeZeroReportsTheExactTextAndReturns) {
    const TReportCase cases[] = {
        {nullptr, u"\n\nAssertion failed:\nFile: src/a.cpp\nFunction: DoIt\nLine: 12\nCondition: x > 0\n\n"},
        {u"boom",
         u"\n\nAssertion failed:\n\nMessage: boom\n\nFile: src/a.cpp\nFunction: DoIt\nLine: 12\nCondition: x > 0\n\n"},
    };
    for (const auto& c : cases) {
        capture.Clear();
        EXPECT_NO_THROW(ReportAssertionFailure("src/a.cpp", "DoIt", 12, u"x > 0", c.message, 0));
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0], c.expected);
    }
    // Any mode other than 1 and 2 acts as 0.
    capture.Clear();
    EXPECT_NO_THROW(ReportAssertionFailure("f", "g", 1, u"c", nullptr, 7));
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(TAssertFixture, ModeOneThrowsTheReport) {
    if (Platform::IsDebuggerPresent())
        GTEST_SKIP() << "a debugger is attached: mode 1 breaks instead";
    try {
        ReportAssertionFailure("b.cpp", "Run", 7, u"p != nullptr", u"no data", 1);
        FAIL() << "no exception";
    } catch (const Platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"\n\nAssertion failed:\n\nMessage: no data\n\nFile: b.cpp\nFunction: Run\nLine: 7\n"
                               u"Condition: p != nullptr\n\n");
    }
}

TEST_F(TAssertFixture, ModeTwoOnTheMainThreadShowsReportWithStack) {
    const std::u16string report = u"\n\nAssertion failed:\nFile: c.cpp\nFunction: Show\nLine: 3\nCondition: ok\n\n";
    TFakePresenter presenter;
    SetMsgFormHost(&presenter);

    // Without the log engine: the warning with one OK button.
    EXPECT_NO_THROW(ReportAssertionFailure("c.cpp", "Show", 3, u"ok", nullptr, 2));
    ASSERT_EQ(presenter.calls, 1);
    EXPECT_EQ(presenter.caption, u"Warning");
    EXPECT_EQ(presenter.buttons, 1u);
    // The debugger output got the report without the stack; the shown text carries it.
    ASSERT_FALSE(capture.Lines().empty());
    EXPECT_EQ(capture.Lines()[0], report);
    const std::u16string& shown = presenter.text;
    ASSERT_EQ(shown.rfind(report + u"Stack: \n\n", 0), 0u) << UnicodeString(shown).ToUtf8();
    const std::regex header(
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} Stack trace for thread\((\d+),0x([0-9a-f]{4})\)\nCallStack 00: )");
    const std::string shownUtf8 = UnicodeString(shown).ToUtf8();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(shownUtf8, m, header)) << shownUtf8;
    EXPECT_EQ(std::stoul(m[1].str()), Platform::GetCurrentThreadId());
    EXPECT_TRUE(Contains(shown, u"Vaqinfo_ns::ReportAssertionFailure("));
    EXPECT_TRUE(Contains(shown, u"ModeTwoOnTheMainThreadShowsReportWithStack"));
    EXPECT_EQ(shown.back(), u'\n');

    // With the log engine: the warning message 0x20000000 with an OK button, and the log line.
    StartEngine();
    capture.Clear();
    ReportAssertionFailure("c.cpp", "Show", 3, u"ok", nullptr, 2);
    ASSERT_EQ(presenter.calls, 2);
    EXPECT_EQ(presenter.caption, u"Warning");
    EXPECT_TRUE(Contains(Joined(capture.Lines()), u"Displayed message: \"" + report + u"Stack: \n\n"));

    // Without a window host the headless host answers OK; the report is logged.
    SetMsgFormHost(nullptr);
    capture.Clear();
    ReportAssertionFailure("c.cpp", "Show", 3, u"ok", nullptr, 2);
    EXPECT_EQ(presenter.calls, 2);
    const std::u16string log = Joined(capture.Lines());
    EXPECT_TRUE(Contains(log, u"Displayed message: \"" + report)) << UnicodeString(log).ToUtf8();
    EXPECT_TRUE(Contains(log, u"\" Result: 1"));
}

TEST_F(TAssertFixture, ModeTwoOnAWorkerThreadThrowsReportWithStack) {
    if (Platform::IsDebuggerPresent())
        GTEST_SKIP() << "a debugger is attached: mode 2 breaks instead";
    TFakePresenter presenter;
    SetMsgFormHost(&presenter);
    UnicodeString message;
    bool threw = false;
    std::thread worker([&] {
        try {
            ReportAssertionFailure("d.cpp", "Work", 9, u"done", u"late", 2);
        } catch (const Platform::Exception& e) {
            threw = true;
            message = e.Message();
        }
    });
    worker.join();
    EXPECT_TRUE(threw);
    EXPECT_EQ(presenter.calls, 0);
    const std::u16string report = u"\n\nAssertion failed:\n\nMessage: late\n\nFile: d.cpp\nFunction: Work\nLine: "
                                  u"9\nCondition: done\n\nStack: \n\n";
    EXPECT_EQ(message.rfind(report, 0), 0u) << message.ToUtf8();
    EXPECT_TRUE(Contains(message, u" Stack trace for thread("));
    EXPECT_TRUE(Contains(message, u"Vaqinfo_ns::ReportAssertionFailure("));
}

TEST_F(TAssertFixture, ReportGoesToTheDumpFile) {
    TVAQDumpText dump;
    dump.SetFolder(dir.path);
    dump.Append(u"\n\nAssertion failed:\nFile: e.cpp\n");
    const std::string text = vaqtest::ReadFile(dump.FilePath());
    EXPECT_NE(text.find("\nAssertion failed:\nFile: e.cpp\n"), std::string::npos);
    // The process's file is named after the program and the process id.
    const std::string program = Platform::GetProgramPath();
    EXPECT_EQ(DumpText().FilePath(),
              dir.path + "/" + program.substr(program.rfind('/') + 1) + "-" + std::to_string(::getpid()) + ".DMP");
}

// ---- The call guard -----------------------------------------------------------------------------

TEST_F(TAssertFixture, GuardReportsAnExceptionThatTravelsOn) {
    StartEngine();
    TVAQExceptionStruct guard("src/guarded.cpp", "Refresh", 42, "ThrowingCall(1)");
    EXPECT_THROW(guard.Call([] { return vaqtest_assert::ThrowingCall(1); }), std::runtime_error);
    const std::u16string head = Platform::Format(u"An exception occured: C++ exception std::runtime_error:\n\nbad "
                                                 u"thing\nFile:src/guarded.cpp\nFunction: Refresh\n"
                                                 u"Line: 42\nCondition:ThrowingCall(1)\nPID = %u, TID = %u\n\n",
                                                 static_cast<uint32_t>(::getpid()), Platform::GetCurrentThreadId());
    const UnicodeString& message = guard.Message();
    ASSERT_EQ(message.rfind(head, 0), 0u) << message.ToUtf8();
    EXPECT_EQ(message.substr(head.size(), 14), u"CallStack 00: ");
    EXPECT_TRUE(Contains(message, u"Vaqinfo_ns::TVAQDbgHelp::ReportException("));
    EXPECT_TRUE(guard.Exception() != nullptr);
    // Logged as CRIT (without the stack) and written to the debugger output.
    const std::u16string all = Joined(capture.Lines());
    EXPECT_TRUE(Contains(all, u"CRIT   An exception occured: C++ exception std::runtime_error:"));
    EXPECT_TRUE(Contains(all, head));
    EXPECT_EQ(TVAQExceptionStruct::Current(), nullptr);
}

TEST_F(TAssertFixture, GuardWithoutExceptionStaysEmpty) {
    TVAQExceptionStruct guard("f.cpp", "F", 1, "ThrowingCall(-5)");
    EXPECT_EQ(guard.Call([] { return vaqtest_assert::ThrowingCall(-5); }), -4);
    EXPECT_TRUE(guard.Message().empty());
    EXPECT_TRUE(guard.Exception() == nullptr);
    // The macro names this position and passes the result through; nested guards unwind in order.
    int seen = VAQ_GUARDED_CALL(vaqtest_assert::ThrowingCall(VAQ_GUARDED_CALL(vaqtest_assert::ThrowingCall(-3))));
    EXPECT_EQ(seen, -1);
    EXPECT_EQ(TVAQExceptionStruct::Current(), nullptr);
    try {
        VAQ_GUARDED_CALL(vaqtest_assert::ThrowingCall(2));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "bad thing");
    }
}

struct TExceptionTextCase {
    Platform::TCrashInfo info;
    const char* expected;
};

TEST(ExceptionText, SignalsGiveTheTableTexts) {
    auto fault = [](int signal, int code, uintptr_t address, int access) {
        Platform::TCrashInfo i;
        i.signal = signal;
        i.code = code;
        i.faultAddress = reinterpret_cast<const void*>(address);
        i.instructionPointer = reinterpret_cast<const void*>(uintptr_t{0x401234});
        i.stackPointer = reinterpret_cast<const void*>(uintptr_t{0x7ffd00000000});
        i.accessKind = access;
        return i;
    };
    Platform::TCrashInfo sent;
    sent.signal = SIGABRT;
    sent.code = SI_TKILL;
    sent.senderProcessId = 321;
    const TExceptionTextCase cases[] = {
        {fault(SIGSEGV, SEGV_MAPERR, 0, Platform::kAccessWrite),
         "Access Violation at 0x00401234: WRITE to address 0x00000000"},
        {fault(SIGSEGV, SEGV_ACCERR, 0x10, Platform::kAccessRead),
         "Access Violation at 0x00401234: READ from address 0x00000010"},
        {fault(SIGSEGV, SEGV_ACCERR, 0x5000, Platform::kAccessExecute),
         "Access Violation at 0x00401234: User mode DEP violation on address 0x00005000"},
        {fault(SIGSEGV, SEGV_MAPERR, 0x20, Platform::kAccessUnknown),
         "Access Violation at 0x00401234: UNKNOWN operation type on address 0x00000020"},
        {fault(SIGSEGV, SEGV_MAPERR, 0x7ffcffffff00, Platform::kAccessWrite), "Stack overflow"},
        {fault(SIGBUS, BUS_ADRALN, 1, -1), "Datatype misaligned"},
        {fault(SIGBUS, BUS_ADRERR, 1, -1), "Memory page error"},
        {fault(SIGILL, ILL_ILLOPC, 0, -1), "Illegal instruction"},
        {fault(SIGILL, ILL_PRVOPC, 0, -1), "Privileged instruction"},
        {fault(SIGFPE, FPE_INTDIV, 0, -1), "Integer division by zero"},
        {fault(SIGFPE, FPE_FLTDIV, 0, -1), "Floating point division by zero"},
        {fault(SIGFPE, FPE_FLTOVF, 0, -1), "Floating point overflow"},
        {fault(SIGFPE, FPE_FLTINV, 0, -1), "Invalid floating point operation"},
        {fault(SIGFPE, FPE_FLTRES, 0, -1), "Result of floating point operation cannot be mapped to decimal fraction"},
        {fault(SIGFPE, FPE_FLTSUB, 0, -1), "Array bounds exceeded"},
        {fault(SIGFPE, FPE_FLTUND, 0, -1), "UNKNOWN exception code 0x00080005!"},
        {sent, "Signal SIGABRT sent by process 321"},
    };
    for (const auto& c : cases) {
        char buffer[512];
        const size_t n = GetExceptionText(c.info, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(n, std::strlen(c.expected));
    }
    char small[9];
    EXPECT_EQ(GetExceptionText(cases[0].info, small, sizeof small), 8u);
    EXPECT_STREQ(small, "Access V");
    EXPECT_EQ(GetExceptionText(cases[0].info, nullptr, 512), 0u);
}

TEST(ExceptionText, CppExceptions) {
    EXPECT_EQ(GetExceptionText(std::make_exception_ptr(Platform::Exception(u"Gr\u00FC\u00DFe"))),
              u"C++ exception Platform::Exception:\n\nGr\u00FC\u00DFe");
    EXPECT_EQ(GetExceptionText(std::make_exception_ptr(42)), u"C++ exception int:\n\n");
    EXPECT_EQ(GetExceptionText(std::make_exception_ptr(std::logic_error(std::string(600, 'x')))).size(), 511u);
    EXPECT_TRUE(GetExceptionText(std::exception_ptr()).empty());
}

// ---- Stack walks and dumps ----------------------------------------------------------------------

TEST_F(TAssertFixture, StackDumpOfTheCallingThreadNamesItsFunctions) {
    const UnicodeString dump = VAQDebug_GetStackDump(0, false);
    const uint32_t tid = Platform::GetCurrentThreadId();
    const std::u16string header =
        Platform::Format(u" Stack trace for thread(%u,0x%04x)\nCallStack 00: ", tid, tid & 0xFFFF);
    ASSERT_EQ(dump.rfind(header, 0), 0u) << dump.ToUtf8();
    const size_t firstEnd = dump.find(u'\n', header.size());
    EXPECT_TRUE(Contains(dump.substr(0, firstEnd), u" - Vaqinfo_ns::VAQDebug_GetStackDump("));
    EXPECT_TRUE(Contains(dump, u"StackDumpOfTheCallingThreadNamesItsFunctions"));
    EXPECT_TRUE(Contains(dump, u"\nCallStack 01: "));
    // The own thread id counts as the calling thread.
    EXPECT_EQ(VAQDebug_GetStackDump(tid, false).rfind(header, 0), 0u);
}

TEST_F(TAssertFixture, StackDumpOfOtherThreads) {
    StartEngine();
    // An id that names no thread of this process (beyond the system's largest process id).
    EXPECT_EQ(VAQDebug_GetStackDump(0x7FFFFFF0u, true), u"VAQDebug_GetStackDump - OpenThread failed!");
    EXPECT_TRUE(Contains(Joined(capture.Lines()), u"VAQDebug_GetStackDump - OpenThread failed!"));

    Platform::TEvent started, release;
    std::atomic<uint32_t> id{0};
    std::thread other([&] {
        id = Platform::GetCurrentThreadId();
        started.SetEvent();
        release.WaitFor(10000);
    });
    ASSERT_EQ(started.WaitFor(10000), Platform::TWaitResult::Signaled);
    const UnicodeString dump = VAQDebug_GetStackDump(id, false);
    release.SetEvent();
    other.join();
    EXPECT_EQ(dump, Platform::Format(u" Stack trace for thread(%u,0x%04x)\n"
                                     u"!!! The stack of another thread cannot be walked on this platform !!!\n",
                                     id.load(), id.load() & 0xFFFF));
}

TEST_F(TAssertFixture, StackWalkOfGivenFrames) {
    StartEngine();
    // Return addresses just after the start of a known function, so the look-up finds it.
    const void* f = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&vaqtest_assert::WalkTarget) + 1);
    const void* g = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&vaqtest_assert::ThrowingCall) + 1);
    const uintptr_t fa = reinterpret_cast<uintptr_t>(f);
    const uintptr_t ga = reinterpret_cast<uintptr_t>(g);
    TVAQDbgHlpFcts fcts;
    ASSERT_TRUE(fcts.Acquired());

    struct TWalkCase {
        std::vector<const void*> frames;
        uint32_t lastFrame;
        std::u16string text;
        const char16_t* logged; // a log line the walk writes, or null
    };
    const std::u16string fLine = Platform::Format(u"%08x - vaqtest_assert::WalkTarget()\n", fa);
    const std::u16string gLine = Platform::Format(u"%08x - vaqtest_assert::ThrowingCall(int)\n", ga);
    const TWalkCase cases[] = {
        {{f, g}, 64, u"CallStack 00: " + fLine + u"CallStack 01: " + gLine, nullptr},
        {{f, g, f}, 1, u"CallStack 00: " + fLine + u"CallStack 01: " + gLine, nullptr},
        {{f, g, g, f}, 64, u"CallStack 00: " + fLine, u"StackWalk64-Endless-Callstack! offset 0x"},
        {{f, nullptr, g}, 64, u"CallStack 00: " + fLine, nullptr},
        {{}, 64, u"", u"GetStackWalk - FAILED, frame(0)"},
        {{reinterpret_cast<const void*>(uintptr_t{0x10})},
         64,
         Platform::Format(u"CallStack 00: %08x\n", 0x10),
         nullptr},
    };
    for (const auto& c : cases) {
        capture.Clear();
        UnicodeString text;
        EXPECT_TRUE(GetStackWalk(fcts, c.lastFrame, c.frames.data(), c.frames.size(), text));
        EXPECT_EQ(text, c.text);
        const std::u16string log = Joined(capture.Lines());
        if (c.logged)
            EXPECT_TRUE(Contains(log, c.logged)) << UnicodeString(log).ToUtf8();
        else
            EXPECT_TRUE(log.empty()) << UnicodeString(log).ToUtf8();
    }
}

TEST(DbgHelp, AccessorHoldsTheHelper) {
    TVAQDbgHelp helper;
    EXPECT_FALSE(helper.ModuleFileName().empty());
    {
        TVAQDbgHlpFcts fcts(helper);
        EXPECT_TRUE(fcts.Acquired());
        EXPECT_TRUE(helper.Loaded());
        EXPECT_EQ(helper.Users(), 1u);
    }
    EXPECT_EQ(helper.Users(), 0u);
}

// ---- The dump text file -------------------------------------------------------------------------

TEST(DumpText, HeaderEntriesAndTheSixteenCallLimit) {
    TDebugCapture capture;
    TTempDir dir;
    TVAQDumpText dump;
    dump.SetFolder(dir.path + "/");
    dump.SetVersionReportProvider([] { return UnicodeString(u"FileVersion 1.2.3.4"); });
    for (int i = 1; i <= 17; ++i)
        dump.Append(Platform::Format(u"report %d\n", i));
    EXPECT_EQ(dump.Calls(), 17);
    EXPECT_TRUE(capture.Lines().empty());

    const std::string text = vaqtest::ReadFile(dump.FilePath());
    const std::string rule = "\n" + std::string(58, '-') + "\n";
    const std::string header = "\xEF\xBB\xBF" + rule + "\nApplication infos" + rule + "\n\n[AppPath] " +
                               Platform::GetProgramPath() + "\n\n[CmdLine] " + Platform::GetCommandLineText() +
                               "\n\nVersion data:\nFileVersion 1.2.3.4\n";
    ASSERT_EQ(text.rfind(header, 0), 0u) << text.substr(0, 400);
    const std::regex entry("\n-{58}\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\nreport (\\d+)\n");
    std::string rest = text.substr(header.size());
    int expected = 1;
    long previousEnd = 0;
    for (std::sregex_iterator it(rest.begin(), rest.end(), entry), end; it != end; ++it, ++expected) {
        EXPECT_EQ(it->position(), previousEnd); // the entries follow each other with nothing between
        previousEnd = it->position() + it->length();
        EXPECT_EQ(std::stoi((*it)[1].str()), expected);
    }
    EXPECT_EQ(expected, 17); // 16 entries; the seventeenth call wrote nothing
    EXPECT_EQ(previousEnd, static_cast<long>(rest.size()));
    EXPECT_EQ(text.find("report 17"), std::string::npos);
    EXPECT_EQ(text.find("Application infos", header.size()), std::string::npos);
}

TEST(DumpText, WithoutAFileTheTextGoesToTheDebuggerOutput) {
    TDebugCapture capture;
    TVAQDumpText dump;
    EXPECT_TRUE(dump.FilePath().empty());
    dump.Append(u"lost report");
    dump.SetFolder("/nonexistent-folder-of-vaq-tests");
    dump.Append(u"second report");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0], u"lost report");
    EXPECT_EQ(capture.Lines()[1], u"second report");
}

// A fatal signal inside a guarded call, in a forked child: the dump file gets the guard's report
// and the stack from the faulting function. The child holds the write end of a pipe, so its end
// shows in the parent as the end of the pipe.
TEST(CrashDump, FaultInAGuardedCallIsWrittenToTheDumpFile) {
    TTempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        static TVAQDumpText dump;
        dump.SetFolder(dir.path);
        InstallCrashDumpHandler(dump);
        TVAQExceptionStruct guard("src/crash.cpp", "Crash", 77, "FaultingCall()");
        guard.Call([] { vaqtest_assert::FaultingCall(); });
        ::_exit(99);
    }
    ::close(fds[1]);
    bool ended = false;
    for (int rounds = 0; rounds < 30 && !ended; ++rounds) {
        pollfd p{fds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, 1000);
        if (r < 0 && errno == EINTR)
            continue;
        char c;
        if (r > 0 && ::read(fds[0], &c, 1) <= 0)
            ended = true;
    }
    ::close(fds[0]);
    if (!ended)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string program = Platform::GetProgramPath();
    const std::string text =
        vaqtest::ReadFile(dir.path + "/" + program.substr(program.rfind('/') + 1) + "-" + std::to_string(pid) + ".DMP");
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF\n-----", 0), 0u) << text;
    EXPECT_NE(text.find("\nApplication infos\n"), std::string::npos);
    const std::regex report(
        "\n-{58}\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\n"
        "An exception occured: Access Violation at 0x[0-9a-f]{8,}: (WRITE to|UNKNOWN operation type on) "
        "address 0x00000010\nFile:src/crash.cpp\nFunction: Crash\nLine: 77\nCondition:FaultingCall\\(\\)\n"
        "PID = (\\d+), TID = \\d+\n\nCallStack 00: [0-9a-f]+ - [^\n]*FaultingCall");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, report)) << text;
    EXPECT_EQ(std::stol(m[2].str()), pid);
#if defined(__x86_64__)
    EXPECT_EQ(m[1].str(), "WRITE to");
#endif
}

// ---- The stack register -------------------------------------------------------------------------

TEST_F(TAssertFixture, ProcessRegisterStaysEmptyAndUnreserved) {
    StartEngine();
    Vaqutil_ns::TStackRegister& reg = Vaqutil_ns::ThreadLockConflictRegister();
    EXPECT_EQ(reg.Capacity(), 32786u);
    reg.Dump(25);
    EXPECT_FALSE(reg.Reserved());
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Contains(lines[0], u"INFO   Dump ThreadLock Conflict (0 of 0 entries):"))
        << UnicodeString(lines[0]).ToUtf8();
}

TEST_F(TAssertFixture, RegisterDumpsTheMostHitStacks) {
    StartEngine();
    Vaqutil_ns::TStackRegister reg(u"Test Register", 8);
    const void* f = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&vaqtest_assert::WalkTarget) + 1);
    const void* a[] = {nullptr, nullptr, f, reinterpret_cast<const void*>(uintptr_t{0x10})};
    const void* b[] = {nullptr, nullptr, f};
    reg.Add("once", b, 3);
    reg.Add("twice", a, 4, 1, 5);
    reg.Add("twice", a, 4, 1, 5);
    EXPECT_TRUE(reg.Reserved());
    EXPECT_EQ(reg.Used(), 2u);
    reg.Dump(1);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Contains(lines[0], u"Dump Test Register (1 of 2 entries):"));
    const std::u16string expected = Platform::Format(
        u"\nHitCount :2\n\tAction: twice Min(1) Max(5)\n\t%p: vaqtest_assert::WalkTarget()  + 1 \n\t%p\n \n", f,
        reinterpret_cast<const void*>(uintptr_t{0x10}));
    EXPECT_TRUE(Contains(lines[1], expected)) << UnicodeString(lines[1]).ToUtf8();
}
