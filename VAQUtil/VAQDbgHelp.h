// Stack dumps and the call guard: the stack-walk helper, its accessor, the walk, thread dumps and exception reports.
#pragma once

#include "Platform/StackTrace.h"
#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

namespace Vaqinfo_ns {

class TVAQExceptionStruct;

// The one process-wide helper that every stack walk and symbol look-up goes through. On this
// platform the walk is the unwinder of the C library (backtrace) and the look-up the dynamic
// linker's symbol table with the demangler; "loading" makes the first walk, which loads the unwinder.
class TVAQDbgHelp {
public:
    TVAQDbgHelp();
    TVAQDbgHelp(const TVAQDbgHelp&) = delete;
    TVAQDbgHelp& operator=(const TVAQDbgHelp&) = delete;

    // Loads once; a later acquisition tries again after a failure.
    bool LoadFcts();
    // Loads when needed; when loaded, counts a user and answers true.
    bool Acquire();
    void Release();
    bool Loaded() const noexcept { return loaded_; }
    uint32_t Users() const noexcept { return users_; }
    // Full path of the program file, read at construction.
    const std::string& ModuleFileName() const noexcept { return moduleFileName_; }
    // Serialises every use of the walk and the look-up.
    std::recursive_mutex& Lock() noexcept { return lock_; }

    // Reports a C++ exception that passes through a guard: copies it into the guard, sets the
    // guard's message ("An exception occured: ..." with the source position and the process and
    // thread ids), writes the message to the debugger output and logs it (0x101), then appends the
    // stack of the current thread (at most 17 frames) and appends the whole to the dump file.
    static void ReportException(std::exception_ptr exception, TVAQExceptionStruct& guard);

private:
    std::string moduleFileName_;
    bool loaded_ = false;
    std::recursive_mutex lock_;
    uint32_t users_ = 0;
};

// The helper of the process (never destroyed).
TVAQDbgHelp& DbgHelp();

// Scoped accessor: holds the helper's lock for its whole life and acquires the helper.
class TVAQDbgHlpFcts {
public:
    TVAQDbgHlpFcts() : TVAQDbgHlpFcts(DbgHelp()) {}
    explicit TVAQDbgHlpFcts(TVAQDbgHelp& helper);
    ~TVAQDbgHlpFcts();
    TVAQDbgHlpFcts(const TVAQDbgHlpFcts&) = delete;
    TVAQDbgHlpFcts& operator=(const TVAQDbgHlpFcts&) = delete;

    bool Acquired() const noexcept { return acquired_; }
    // The symbol that holds an address (see Platform::SymbolizeAddress); false when not acquired.
    bool Symbol(const void* address, Platform::TStackSymbol& symbol, bool returnAddress = true);

private:
    TVAQDbgHelp& helper_;
    std::unique_lock<std::recursive_mutex> hold_;
    bool acquired_ = false;
};

// Appends "CallStack %02u: %08x - %S\n" (or without the name when no symbol is found) for the
// frames 0 to lastFrame of a captured stack; frame n's return address is frame n + 1, the last
// captured frame returns to 0. Without an acquired helper it appends "!!! Debughelper not
// availabel !!!" and answers false. A frame that returns to itself stops the walk with the log
// line "StackWalk64-Endless-Callstack! offset 0x%08x" (0x101); a walk of no frames logs
// "GetStackWalk - FAILED, frame(0)" (0x103).
bool GetStackWalk(TVAQDbgHlpFcts& fcts, uint32_t lastFrame, const void* const* frames, size_t count,
                  UnicodeString& text);

// The stack of a thread: "%s Stack trace for thread(%u,0x%04hx)\n" (time stamp with milliseconds,
// or empty) and at most 65 frames. Thread id 0 means the calling thread. This platform offers no
// safe way to walk another thread's stack: for another thread of the process the text says so after
// the header line; for an id that names no thread of the process it is "VAQDebug_GetStackDump -
// OpenThread failed!", which is also logged with the system error (0x102).
UnicodeString VAQDebug_GetStackDump(uint32_t threadId = 0, bool withTimeStamp = true);

// The text of a fatal signal, at most length - 1 characters and a terminating zero; answers the
// number of characters (0 without a buffer). Safe inside a signal handler. Memory faults read
// "Access Violation at 0x%08x: %s address 0x%08x" (instruction, access kind, address), the other
// faults the texts of the system's exception table; a signal sent by a process reads
// "Signal <name> sent by process <pid>"; anything else "UNKNOWN exception code 0x%08X!" with the
// signal number in the high and the signal code in the low 16 bits.
size_t GetExceptionText(const Platform::TCrashInfo& info, char* buffer, size_t length) noexcept;
// The text of a C++ exception: "C++ exception <type>:\n\n<message>" (empty message when the object
// carries none), cut at 511 characters.
UnicodeString GetExceptionText(std::exception_ptr exception);

// A guard around one call: an exception that passes through it is reported with the guard's
// source position and a stack trace, and then travels on. A C++ exception is reported when it
// leaves the call (the stack then is the guard's, not the throw's). A fatal signal on the thread
// while the guard is active is reported by the crash handler (InstallCrashDumpHandler) into the
// dump file with the stack from the faulting instruction; the process then ends.
class TVAQExceptionStruct {
public:
    TVAQExceptionStruct(const char* file, const char* function, int line, const char* callText) noexcept
        : function_(function), file_(file), line_(line), callText_(callText) {}
    TVAQExceptionStruct(const TVAQExceptionStruct&) = delete;
    TVAQExceptionStruct& operator=(const TVAQExceptionStruct&) = delete;

    template <class F>
    decltype(auto) Call(F&& call) {
        TActive active(*this);
        try {
            return std::forward<F>(call)();
        } catch (...) {
            TVAQDbgHelp::ReportException(std::current_exception(), *this);
            throw;
        }
    }

    // Empty until an exception is reported.
    const UnicodeString& Message() const noexcept { return message_; }
    // Zero until a fatal signal is reported; then what the crash handler saw.
    const Platform::TCrashInfo& Context() const noexcept { return context_; }
    // Null until a C++ exception is reported.
    std::exception_ptr Exception() const noexcept { return exception_; }
    const char* Function() const noexcept { return function_; }
    const char* File() const noexcept { return file_; }
    int Line() const noexcept { return line_; }
    const char* CallText() const noexcept { return callText_; }

    // The innermost active guard of the calling thread, or null.
    static TVAQExceptionStruct* Current() noexcept;

private:
    friend class TVAQDbgHelp;
    friend void GuardCrashHead(const Platform::TCrashInfo&, Platform::TSignalSafeText&, void*);

    // Makes the guard the calling thread's innermost one while the call runs.
    class TActive {
    public:
        explicit TActive(TVAQExceptionStruct& guard) noexcept;
        ~TActive();
        TActive(const TActive&) = delete;
        TActive& operator=(const TActive&) = delete;

    private:
        TVAQExceptionStruct& guard_;
    };

    Platform::TCrashInfo context_{};
    std::exception_ptr exception_;
    const char* function_;
    const char* file_;
    int line_;
    const char* callText_;
    UnicodeString message_;
    TVAQExceptionStruct* outer_ = nullptr;
};

// The head of a crash dump: "An exception occured: <text>", the innermost guard's source position
// when one is active, and "PID = %u, TID = %u". Runs inside the signal handler.
void GuardCrashHead(const Platform::TCrashInfo& info, Platform::TSignalSafeText& text, void* context);

class TVAQDumpText;

// Installs the crash handler of the process: a fatal signal writes its report, with the guard's
// source position when a guarded call is running, and the stack into the dump text file (the
// process's one unless another is given; it must live to the end of the process).
bool InstallCrashDumpHandler();
bool InstallCrashDumpHandler(TVAQDumpText& dump);

} // namespace Vaqinfo_ns

// Runs the call inside a guard that names this source position and the call's text.
#define VAQ_GUARDED_CALL(call)                                                                                         \
    ::Vaqinfo_ns::TVAQExceptionStruct(__FILE__, __func__, __LINE__, #call).Call([&]() -> decltype(auto) {              \
        return call;                                                                                                   \
    })
