// Stack traces of the platform layer: capture and symbols of the calling thread, and the crash handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// Writes the return addresses of the calling thread into frames, innermost first, and answers how
// many it wrote. Frame 0 is the caller of CaptureStackTrace; skip drops that many further frames.
size_t CaptureStackTrace(void** frames, size_t capacity, size_t skip = 0);

// What is known about one code address.
struct TStackSymbol {
    std::string name;     // demangled where it can be; empty when no symbol was found
    std::string module;   // path of the module that holds the address
    uintptr_t offset = 0; // distance of the address from the start of the symbol
    uintptr_t moduleBase = 0;
};

// Looks up the symbol that holds the address in the full symbol table of the loaded object that
// holds it (the dynamic one where the file has no full one; see Platform/ElfSymbols.h), falling
// back to the loader's exported symbols (dladdr), and demangles C++ names. Functions that are not
// exported, even ones of an anonymous namespace, are found as long as the file is not stripped.
// For a return address, returnAddress makes the look-up use the call instruction before it, so a
// call at the very end of a function still names that function; the offset is the address's own.
// Answers whether a symbol was found; the module is filled in either way when it is known.
bool SymbolizeAddress(const void* address, TStackSymbol& symbol, bool returnAddress = true);

// A text of fixed capacity built without allocation, for use inside a signal handler. A text
// that does not fit is cut; the buffer always holds a terminating zero.
class TSignalSafeText {
public:
    TSignalSafeText(char* buffer, size_t capacity) noexcept;
    TSignalSafeText& Add(const char* text) noexcept;
    TSignalSafeText& Add(const char* text, size_t length) noexcept;
    TSignalSafeText& AddChar(char c) noexcept;
    TSignalSafeText& AddDecimal(int64_t value) noexcept;
    TSignalSafeText& AddUnsigned(uint64_t value) noexcept;
    // Hexadecimal digits, at least minDigits of them.
    TSignalSafeText& AddHex(uint64_t value, int minDigits, bool upperCase = false) noexcept;
    const char* Data() const noexcept { return buffer_; }
    size_t Size() const noexcept { return size_; }
    bool Cut() const noexcept { return cut_; }

private:
    char* buffer_;
    size_t capacity_;
    size_t size_ = 0;
    bool cut_ = false;
};

// Access kinds of a memory fault.
enum : int { kAccessRead = 0, kAccessWrite = 1, kAccessExecute = 8, kAccessUnknown = -1 };

// A fatal signal as the crash handler saw it.
struct TCrashInfo {
    int signal = 0;
    int code = 0;                       // si_code; 0 or less when a process sent the signal
    int senderProcessId = 0;            // for a sent signal
    const void* faultAddress = nullptr; // the memory address of a fault
    const void* instructionPointer = nullptr;
    const void* stackPointer = nullptr;
    int accessKind = kAccessUnknown; // of a memory fault, where the processor tells it
    uint32_t processId = 0;
    uint32_t threadId = 0;
};

// The short name of a fatal signal ("SIGSEGV"), or "signal" for another one.
const char* SignalName(int signal) noexcept;

// Called inside the signal handler with the finished dump text. Only async-signal-safe calls may
// be made from it (open, write, close).
using TCrashWriter = void (*)(const char* text, size_t length, void* context);
// Called inside the signal handler before the stack lines are added; writes the head of the dump.
// Without a hook, or when it adds nothing, the head is "Fatal signal <n> (<name>)" with the code,
// the addresses and "PID = <pid>, TID = <tid>".
using TCrashTextHook = void (*)(const TCrashInfo& info, TSignalSafeText& text, void* context);

// Installs the handler for SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL. On such a signal it builds
// the dump text in a buffer reserved here (the head, then "CallStack %02u: %08x - name" lines of
// the crashing thread from the faulting instruction on, at most 64 frames, names as the symbol
// table spells them because demangling would allocate), hands it to the writer, and then lets the
// signal take its default action (the process ends, with a core dump where the system makes one).
// The calling thread also gets an alternate signal stack, so a stack overflow on it is reported.
// The main program's functions are named from its full symbol table: the handler maps the
// program's file when a crash is reported and searches the table there, without allocation;
// other objects' names come from the loader.
// A second call replaces writer, hook and context. Answers false when a handler could not be set.
bool InstallCrashHandler(TCrashWriter writer, void* context, TCrashTextHook hook = nullptr);
// Restores the actions that were set before InstallCrashHandler.
void UninstallCrashHandler();
bool CrashHandlerInstalled();

} // namespace Platform
