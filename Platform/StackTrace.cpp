// Stack capture with backtrace, symbols from the objects' ELF tables and the demangler, and the fatal-signal handler.
#include "Platform/StackTrace.h"

#include "Platform/ElfSymbols.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <memory>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Platform {

__attribute__((noinline)) size_t CaptureStackTrace(void** frames, size_t capacity, size_t skip) {
    if (!frames || capacity == 0)
        return 0;
    // Room for this function's own frame and a few of the C library's (or of an interceptor).
    constexpr size_t kOwnFrames = 4;
    std::vector<void*> all(capacity + skip + kOwnFrames);
    const int n = ::backtrace(all.data(), static_cast<int>(all.size()));
    if (n <= 0)
        return 0;
    // The caller's frame begins at the return address of this call.
    const void* caller = __builtin_return_address(0);
    size_t first = 1;
    for (size_t i = 0; i < kOwnFrames && i < static_cast<size_t>(n); ++i) {
        if (all[i] == caller) {
            first = i;
            break;
        }
    }
    first += skip;
    if (static_cast<size_t>(n) <= first)
        return 0;
    size_t count = static_cast<size_t>(n) - first;
    if (count > capacity)
        count = capacity;
    std::memcpy(frames, all.data() + first, count * sizeof(void*));
    return count;
}

namespace {

// The symbol that holds a run-time address, from the table of the object that holds it.
bool FindTableSymbol(uintptr_t address, std::string& name, uintptr_t& start) {
    TLoadedObject object;
    if (!FindLoadedObject(reinterpret_cast<const void*>(address), object))
        return false;
    const std::shared_ptr<const TElfSymbolTable> table = LoadedObjectSymbols(object);
    TElfSymbolTable::TMatch match;
    if (!table || !table->Find(address - object.bias, match))
        return false;
    name = match.name;
    start = static_cast<uintptr_t>(match.start) + object.bias;
    return true;
}

} // namespace

bool SymbolizeAddress(const void* address, TStackSymbol& symbol, bool returnAddress) {
    symbol = TStackSymbol{};
    if (!address)
        return false;
    const uintptr_t pc = reinterpret_cast<uintptr_t>(address);
    const uintptr_t probe = returnAddress && pc > 0 ? pc - 1 : pc;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(probe), &info) == 0)
        return false;
    if (info.dli_fname)
        symbol.module = info.dli_fname;
    symbol.moduleBase = reinterpret_cast<uintptr_t>(info.dli_fbase);
    std::string raw;
    uintptr_t start = 0;
    if (!FindTableSymbol(probe, raw, start)) {
        // No table of the object names it; the loader may still know an exported symbol.
        if (!info.dli_sname || !info.dli_saddr)
            return false;
        raw = info.dli_sname;
        start = reinterpret_cast<uintptr_t>(info.dli_saddr);
    }
    symbol.offset = pc - start;
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw.c_str(), nullptr, nullptr, &status);
    if (status == 0 && demangled)
        symbol.name = demangled;
    else
        symbol.name = std::move(raw);
    std::free(demangled);
    return true;
}

// ---- Text without allocation ------------------------------------------------------------------

TSignalSafeText::TSignalSafeText(char* buffer, size_t capacity) noexcept : buffer_(buffer), capacity_(capacity) {
    if (buffer_ && capacity_)
        buffer_[0] = 0;
}

TSignalSafeText& TSignalSafeText::Add(const char* text, size_t length) noexcept {
    if (!buffer_ || capacity_ == 0 || !text)
        return *this;
    const size_t room = capacity_ - 1 - size_;
    if (length > room) {
        length = room;
        cut_ = true;
    }
    std::memcpy(buffer_ + size_, text, length);
    size_ += length;
    buffer_[size_] = 0;
    return *this;
}

TSignalSafeText& TSignalSafeText::Add(const char* text) noexcept {
    return text ? Add(text, std::strlen(text)) : *this;
}

TSignalSafeText& TSignalSafeText::AddChar(char c) noexcept {
    return Add(&c, 1);
}

TSignalSafeText& TSignalSafeText::AddUnsigned(uint64_t value) noexcept {
    char digits[24];
    size_t n = 0;
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return Add(digits + sizeof digits - n, n);
}

TSignalSafeText& TSignalSafeText::AddDecimal(int64_t value) noexcept {
    if (value < 0) {
        AddChar('-');
        return AddUnsigned(static_cast<uint64_t>(-(value + 1)) + 1);
    }
    return AddUnsigned(static_cast<uint64_t>(value));
}

TSignalSafeText& TSignalSafeText::AddHex(uint64_t value, int minDigits, bool upperCase) noexcept {
    const char* digitSet = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[24];
    size_t n = 0;
    do {
        digits[sizeof digits - 1 - n++] = digitSet[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (; static_cast<int>(n) < minDigits && n < 16; ++n)
        digits[sizeof digits - 1 - n] = '0';
    return Add(digits + sizeof digits - n, n);
}

const char* SignalName(int signal) noexcept {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGTRAP:
        return "SIGTRAP";
    default:
        return "signal";
    }
}

// ---- The crash handler ------------------------------------------------------------------------

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
constexpr int kMaxCrashFrames = 64;

struct TCrashState {
    std::atomic<TCrashWriter> writer{nullptr};
    std::atomic<TCrashTextHook> hook{nullptr};
    std::atomic<void*> context{nullptr};
    std::atomic<bool> installed{false};
    // The thread that is writing a dump; a crash on another thread waits for it to end the process.
    std::atomic<long> owner{0};
    struct sigaction previous[kSignalCount];
    char* altStack = nullptr;
    // Reserved at load time, so the handler needs no memory of its own.
    char text[65536];
    void* frames[kMaxCrashFrames + 8];
    // The main program's span, bias and program headers as loaded, noted at installation; its
    // file is mapped and its symbol table searched only when a crash is reported. The span is
    // set before it is published.
    std::atomic<bool> mainKnown{false};
    uintptr_t mainStart = 0;
    uintptr_t mainEnd = 0;
    uintptr_t mainBias = 0;
    unsigned char mainHeaders[64 * sizeof(ElfW(Phdr))];
    size_t mainHeadersSize = 0;
    // Set by the reporting thread alone (it owns the handler): whether the file was tried.
    bool mainTried = false;
    TElfImageSymbols mainSymbols;
};

TCrashState g_crash;

void ReadMachineContext(const void* uc, TCrashInfo& info) {
    if (!uc)
        return;
    const ucontext_t* u = static_cast<const ucontext_t*>(uc);
#if defined(__x86_64__)
    info.instructionPointer = reinterpret_cast<const void*>(u->uc_mcontext.gregs[REG_RIP]);
    info.stackPointer = reinterpret_cast<const void*>(u->uc_mcontext.gregs[REG_RSP]);
    if (info.signal == SIGSEGV && info.code > 0) {
        // The page-fault error code: bit 1 a write, bit 4 an instruction fetch.
        const uint64_t err = static_cast<uint64_t>(u->uc_mcontext.gregs[REG_ERR]);
        info.accessKind = (err & 0x10) ? kAccessExecute : (err & 0x2) ? kAccessWrite : kAccessRead;
    }
#elif defined(__aarch64__)
    info.instructionPointer = reinterpret_cast<const void*>(u->uc_mcontext.pc);
    info.stackPointer = reinterpret_cast<const void*>(u->uc_mcontext.sp);
#else
    (void)u;
#endif
}

void DefaultHead(const TCrashInfo& info, TSignalSafeText& t) {
    t.Add("Fatal signal ").AddDecimal(info.signal).Add(" (").Add(SignalName(info.signal)).Add("), code ");
    t.AddDecimal(info.code);
    if (info.code <= 0) {
        t.Add(", sent by process ").AddDecimal(info.senderProcessId);
    } else {
        t.Add(", address 0x").AddHex(reinterpret_cast<uintptr_t>(info.faultAddress), 8);
        t.Add(" at 0x").AddHex(reinterpret_cast<uintptr_t>(info.instructionPointer), 8);
    }
    t.Add("\nPID = ").AddUnsigned(info.processId).Add(", TID = ").AddUnsigned(info.threadId).Add("\n\n");
}

// Maps the main program's file at the first look-up of a crash: open, fstat and mmap allocate
// nothing of the process's heap. The mapping is kept while the process ends; a file that is not
// the one loaded (its program headers differ) is not used.
void MapMainProgram() noexcept {
    if (g_crash.mainTried || !g_crash.mainKnown.load(std::memory_order_acquire))
        return;
    g_crash.mainTried = true;
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    void* image = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        image = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (image == MAP_FAILED)
        return;
    if (!g_crash.mainSymbols.Attach(image, static_cast<size_t>(st.st_size)) ||
        !g_crash.mainSymbols.SameProgramHeaders(g_crash.mainHeaders, g_crash.mainHeadersSize)) {
        g_crash.mainSymbols = TElfImageSymbols{};
        ::munmap(image, static_cast<size_t>(st.st_size));
    }
}

// The name of the symbol that holds a code address: from the main program's symbol table (a
// search in its mapped file, no allocation), else from the loader's exported symbols.
const char* CrashSymbolName(uintptr_t probe) noexcept {
    if (g_crash.mainKnown.load(std::memory_order_acquire) && probe >= g_crash.mainStart && probe < g_crash.mainEnd) {
        MapMainProgram();
        TElfSymbolTable::TMatch match;
        if (g_crash.mainSymbols.Find(probe - g_crash.mainBias, match))
            return match.name;
    }
    Dl_info dl{};
    if (::dladdr(reinterpret_cast<const void*>(probe), &dl) != 0 && dl.dli_sname)
        return dl.dli_sname;
    return nullptr;
}

// Notes where the main program lies and its program headers, once: the handler's look-ups need
// them, and they cannot be gathered without allocation later.
void NoteMainProgram() {
    static std::once_flag once;
    std::call_once(once, [] {
        TLoadedObject main;
        if (!MainProgramObject(main) || main.programHeaders.size() > sizeof g_crash.mainHeaders)
            return;
        std::memcpy(g_crash.mainHeaders, main.programHeaders.data(), main.programHeaders.size());
        g_crash.mainHeadersSize = main.programHeaders.size();
        g_crash.mainStart = main.start;
        g_crash.mainEnd = main.end;
        g_crash.mainBias = main.bias;
        g_crash.mainKnown.store(true, std::memory_order_release);
    });
}

// "CallStack %02u: %08x - name" for each frame from the faulting instruction on.
void AddStackLines(const TCrashInfo& info, TSignalSafeText& t) {
    const int n = ::backtrace(g_crash.frames, kMaxCrashFrames + 8);
    int first = 0;
    for (int i = 0; i < n; ++i) {
        if (g_crash.frames[i] == info.instructionPointer) {
            first = i;
            break;
        }
    }
    // Without the faulting instruction in the list, leave out at least this handler's own frame.
    if (first == 0 && n > 1 && g_crash.frames[0] != info.instructionPointer)
        first = 1;
    unsigned number = 0;
    for (int i = first; i < n && number <= kMaxCrashFrames; ++i, ++number) {
        const uintptr_t pc = reinterpret_cast<uintptr_t>(g_crash.frames[i]);
        if (pc == 0)
            break;
        t.Add("CallStack ");
        if (number < 10)
            t.AddChar('0');
        t.AddUnsigned(number).Add(": ").AddHex(pc, 8);
        // The faulting instruction is looked up as it is, return addresses by their call.
        const uintptr_t probe = (i == first && g_crash.frames[i] == info.instructionPointer) ? pc : pc - 1;
        if (const char* name = CrashSymbolName(probe))
            t.Add(" - ").Add(name);
        t.AddChar('\n');
    }
}

void ResetAndRaise(int signal) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signal, &dfl, nullptr);
    // The signal is blocked while its handler runs; it is delivered with the default action as soon
    // as the handler returns.
    ::raise(signal);
}

extern "C" void VaqCrashSignalHandler(int signal, siginfo_t* si, void* uc) {
    const int savedErrno = errno;
    const long self = ::syscall(SYS_gettid);
    long expected = 0;
    if (!g_crash.owner.compare_exchange_strong(expected, self)) {
        // Another thread is writing its dump and will end the process; give it up to five seconds.
        for (int i = 0; i < 500 && g_crash.owner.load() != 0; ++i) {
            const timespec ten{0, 10 * 1000 * 1000};
            ::nanosleep(&ten, nullptr);
        }
        ResetAndRaise(signal);
        errno = savedErrno;
        return;
    }

    TCrashInfo info;
    info.signal = signal;
    info.code = si ? si->si_code : 0;
    if (si && si->si_code <= 0)
        info.senderProcessId = si->si_pid;
    else if (si)
        info.faultAddress = si->si_addr;
    info.processId = static_cast<uint32_t>(::getpid());
    info.threadId = static_cast<uint32_t>(self);
    ReadMachineContext(uc, info);

    TSignalSafeText text(g_crash.text, sizeof g_crash.text);
    if (TCrashTextHook hook = g_crash.hook.load())
        hook(info, text, g_crash.context.load());
    if (text.Size() == 0)
        DefaultHead(info, text);
    AddStackLines(info, text);

    if (TCrashWriter writer = g_crash.writer.load()) {
        writer(text.Data(), text.Size(), g_crash.context.load());
    } else {
        ssize_t ignored = ::write(STDERR_FILENO, text.Data(), text.Size());
        (void)ignored;
    }
    ResetAndRaise(signal);
    errno = savedErrno;
}

} // namespace

bool InstallCrashHandler(TCrashWriter writer, void* context, TCrashTextHook hook) {
    // The first stack walk loads the unwinder; do it now, outside any signal handler.
    void* warm[4];
    ::backtrace(warm, 4);
    // Names of the program's own functions come from its full symbol table, read at a crash.
    NoteMainProgram();

    g_crash.writer.store(writer);
    g_crash.hook.store(hook);
    g_crash.context.store(context);
    if (g_crash.installed.load())
        return true;

    if (!g_crash.altStack) {
        const long minimum = ::sysconf(_SC_SIGSTKSZ);
        const size_t size = static_cast<size_t>(minimum > 65536 ? minimum : 65536);
        g_crash.altStack = new char[size];
        stack_t ss{};
        ss.ss_sp = g_crash.altStack;
        ss.ss_size = size;
        ss.ss_flags = 0;
        ::sigaltstack(&ss, nullptr);
    }

    struct sigaction sa {};
    sa.sa_sigaction = &VaqCrashSignalHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int s : kFatalSignals)
        sigaddset(&sa.sa_mask, s);
    bool ok = true;
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (::sigaction(kFatalSignals[i], &sa, &g_crash.previous[i]) != 0)
            ok = false;
    }
    g_crash.installed.store(true);
    return ok;
}

void UninstallCrashHandler() {
    if (!g_crash.installed.exchange(false))
        return;
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kFatalSignals[i], &g_crash.previous[i], nullptr);
    g_crash.writer.store(nullptr);
    g_crash.hook.store(nullptr);
    g_crash.context.store(nullptr);
}

bool CrashHandlerInstalled() {
    return g_crash.installed.load();
}

} // namespace Platform
