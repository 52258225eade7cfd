// Tests of the stack traces: capture, symbols, the signal-safe text and the crash handler in a child.
#include "Platform/StackTrace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace Platform;

// Outside an anonymous namespace; the symbolizer finds these names in the program's symbol table.
namespace vaqtest_stack {

__attribute__((noinline)) size_t CaptureInNamedFunction(void** frames, size_t capacity, size_t skip) {
    const size_t n = CaptureStackTrace(frames, capacity, skip);
    asm volatile("" ::: "memory"); // keeps the call from becoming a tail call
    return n;
}

__attribute__((noinline)) void CrashingChildRaise() {
    ::raise(SIGSEGV);
    asm volatile("" ::: "memory");
}

__attribute__((noinline)) void CrashingChildWrite() {
    volatile int* bad = reinterpret_cast<volatile int*>(uintptr_t{16});
    *bad = 1;
    asm volatile("" ::: "memory");
}

} // namespace vaqtest_stack

// The tests stay outside an anonymous namespace too: their bodies must be found by name.
TEST(StackTrace, CaptureNamesTheCallingFunctionAndItsCaller) {
    void* frames[32];
    const size_t n = vaqtest_stack::CaptureInNamedFunction(frames, 32, 0);
    ASSERT_GE(n, 2u);
    TStackSymbol s;
    ASSERT_TRUE(SymbolizeAddress(frames[0], s));
    EXPECT_NE(s.name.find("vaqtest_stack::CaptureInNamedFunction("), std::string::npos) << s.name;
    EXPECT_GT(s.offset, 0u);
    EXPECT_FALSE(s.module.empty());
    ASSERT_TRUE(SymbolizeAddress(frames[1], s));
    EXPECT_NE(s.name.find("CaptureNamesTheCallingFunctionAndItsCaller"), std::string::npos) << s.name;

    // Skipping one frame starts at the caller; a small capacity cuts the list.
    void* skipped[32];
    const size_t m = vaqtest_stack::CaptureInNamedFunction(skipped, 32, 1);
    ASSERT_EQ(m, n - 1);
    ASSERT_TRUE(SymbolizeAddress(skipped[0], s));
    EXPECT_NE(s.name.find("CaptureNamesTheCallingFunctionAndItsCaller"), std::string::npos) << s.name;
    EXPECT_EQ(vaqtest_stack::CaptureInNamedFunction(frames, 1, 0), 1u);
    EXPECT_EQ(CaptureStackTrace(nullptr, 4, 0), 0u);
}

TEST(StackTrace, AddressesWithoutSymbol) {
    TStackSymbol s;
    EXPECT_FALSE(SymbolizeAddress(nullptr, s));
    int local = 0;
    EXPECT_FALSE(SymbolizeAddress(&local, s));
    EXPECT_TRUE(s.name.empty());
}

TEST(StackTrace, SignalSafeTextNumbersAndCutting) {
    char buffer[64];
    TSignalSafeText t(buffer, sizeof buffer);
    t.Add("a").AddDecimal(-42).AddChar(' ').AddDecimal(INT64_MIN).AddChar(' ').AddUnsigned(0);
    t.AddChar(' ').AddHex(0xBEEF, 8).AddChar(' ').AddHex(0, 1).AddChar(' ').AddHex(0x123456789, 4);
    t.AddChar(' ').AddHex(0xC0DE, 8, true);
    EXPECT_STREQ(buffer, "a-42 -9223372036854775808 0 0000beef 0 123456789 0000C0DE");
    EXPECT_FALSE(t.Cut());

    char small[6];
    TSignalSafeText s(small, sizeof small);
    s.Add("abc").Add("defgh");
    EXPECT_STREQ(small, "abcde");
    EXPECT_EQ(s.Size(), 5u);
    EXPECT_TRUE(s.Cut());
}

namespace {

// The crash handler runs in a forked child that writes its dump into a pipe; the parent reads it
// with a bounded wait and reaps the child.
struct TCrashRun {
    std::string text;
    int status = 0;
    bool finished = false;
};

void WriteToPipe(const char* text, size_t length, void* context) {
    const int fd = *static_cast<int*>(context);
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void CustomHead(const TCrashInfo& info, TSignalSafeText& t, void*) {
    t.Add("HEAD ").Add(SignalName(info.signal)).Add(" access ").AddDecimal(info.accessKind).Add(" at 0x");
    t.AddHex(reinterpret_cast<uintptr_t>(info.faultAddress), 8).AddChar('\n');
}

TCrashRun RunCrashingChild(void (*crash)(), TCrashTextHook hook) {
    TCrashRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        static int writeEnd;
        writeEnd = fds[1];
        InstallCrashHandler(&WriteToPipe, &writeEnd, hook);
        crash();
        ::_exit(99); // not reached when the handler lets the signal end the process
    }
    ::close(fds[1]);
    char buffer[4096];
    for (int rounds = 0; rounds < 30; ++rounds) {
        pollfd p{fds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, 1000);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            run.finished = true; // end of file: the child has ended
            break;
        }
        run.text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (!run.finished)
        ::kill(pid, SIGKILL);
    ::waitpid(pid, &run.status, 0);
    return run;
}

} // namespace

TEST(CrashHandler, RaisedSignalWritesDumpAndEndsWithTheSignal) {
    const TCrashRun run = RunCrashingChild(&vaqtest_stack::CrashingChildRaise, nullptr);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
    EXPECT_EQ(run.text.rfind("Fatal signal 11 (SIGSEGV), code -6, sent by process ", 0), 0u) << run.text;
    EXPECT_NE(run.text.find("\nPID = "), std::string::npos);
    EXPECT_NE(run.text.find("\n\nCallStack 00: "), std::string::npos) << run.text;
    // Names stay as the symbol table spells them.
    EXPECT_NE(run.text.find("CrashingChildRaise"), std::string::npos) << run.text;
}

TEST(CrashHandler, MemoryFaultWithHook) {
    const TCrashRun run = RunCrashingChild(&vaqtest_stack::CrashingChildWrite, &CustomHead);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
#if defined(__x86_64__)
    EXPECT_EQ(run.text.rfind("HEAD SIGSEGV access 1 at 0x00000010\nCallStack 00: ", 0), 0u) << run.text;
#endif
    // The first line is the faulting function itself.
    const size_t first = run.text.find("CallStack 00: ");
    ASSERT_NE(first, std::string::npos);
    const std::string line = run.text.substr(first, run.text.find('\n', first) - first);
    EXPECT_NE(line.find("CrashingChildWrite"), std::string::npos) << run.text;
}

TEST(CrashHandler, InstallAndUninstallRestoreThePreviousAction) {
    struct sigaction before {};
    ::sigaction(SIGBUS, nullptr, &before);
    ASSERT_TRUE(InstallCrashHandler(nullptr, nullptr));
    EXPECT_TRUE(CrashHandlerInstalled());
    struct sigaction during {};
    ::sigaction(SIGBUS, nullptr, &during);
    EXPECT_NE(during.sa_flags & SA_SIGINFO, 0);
    UninstallCrashHandler();
    EXPECT_FALSE(CrashHandlerInstalled());
    struct sigaction after {};
    ::sigaction(SIGBUS, nullptr, &after);
    EXPECT_EQ(reinterpret_cast<void*>(after.sa_handler), reinterpret_cast<void*>(before.sa_handler));
}
