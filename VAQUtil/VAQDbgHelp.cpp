// Stack walks and symbols, thread stack dumps, exception texts, the call guard and the crash dump.
#include "VAQUtil/VAQDbgHelp.h"

#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/ProgramInfo.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQDumpText.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <string>
#include <unistd.h>

namespace Vaqinfo_ns {

namespace {

constexpr uint32_t kLogCrit = 0x101;
constexpr uint32_t kLogError = 0x102;
constexpr uint32_t kLogWarn = 0x103;
constexpr size_t kExceptionTextLength = 512;

thread_local TVAQExceptionStruct* t_innermostGuard = nullptr;

UnicodeString FromOutsideText(std::string_view text) {
    return UnicodeString(Platform::OutsideTextToUtf16(text));
}

UnicodeString FromCompilerText(const char* text) {
    return text ? FromOutsideText(text) : UnicodeString(u"(null)");
}

std::string DemangledTypeName(const std::type_info* type) {
    if (!type)
        return "unknown";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type->name();
    std::free(demangled);
    return name;
}

bool ThreadOfThisProcess(uint32_t threadId) {
    const std::string path = "/proc/self/task/" + std::to_string(threadId);
    return ::access(path.c_str(), F_OK) == 0;
}

} // namespace

// ---- The helper -------------------------------------------------------------------------------

TVAQDbgHelp::TVAQDbgHelp() : moduleFileName_(Platform::GetProgramPath()) {}

bool TVAQDbgHelp::LoadFcts() {
    if (loaded_)
        return true;
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (loaded_)
        return true;
    void* frames[4];
    if (::backtrace(frames, 4) <= 0) {
        InfoFormatter().Print(kLogError, u"TVAQDbgHelp- Init Symbols failed: Could not load DLL or functions");
        return false;
    }
    loaded_ = true;
    return true;
}

bool TVAQDbgHelp::Acquire() {
    if (!LoadFcts())
        return false;
    std::lock_guard<std::recursive_mutex> g(lock_);
    ++users_;
    return true;
}

void TVAQDbgHelp::Release() {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (users_ > 0)
        --users_;
}

TVAQDbgHelp& DbgHelp() {
    static TVAQDbgHelp* helper = new TVAQDbgHelp;
    return *helper;
}

TVAQDbgHlpFcts::TVAQDbgHlpFcts(TVAQDbgHelp& helper) : helper_(helper), hold_(helper.Lock()) {
    acquired_ = helper_.Acquire();
}

TVAQDbgHlpFcts::~TVAQDbgHlpFcts() {
    if (acquired_)
        helper_.Release();
}

bool TVAQDbgHlpFcts::Symbol(const void* address, Platform::TStackSymbol& symbol, bool returnAddress) {
    if (!acquired_)
        return false;
    return Platform::SymbolizeAddress(address, symbol, returnAddress);
}

// ---- Walks and dumps ----------------------------------------------------------------------------

bool GetStackWalk(TVAQDbgHlpFcts& fcts, uint32_t lastFrame, const void* const* frames, size_t count,
                  UnicodeString& text) {
    if (!fcts.Acquired()) {
        text += u"!!! Debughelper not availabel !!!";
        return false;
    }
    for (uint32_t n = 0; n <= lastFrame; ++n) {
        if (n >= count || !frames) {
            InfoFormatter().Print(kLogWarn, u"GetStackWalk - FAILED, frame(%u)", n);
            break;
        }
        const uintptr_t pc = reinterpret_cast<uintptr_t>(frames[n]);
        const uintptr_t ret = n + 1 < count ? reinterpret_cast<uintptr_t>(frames[n + 1]) : 0;
        if (pc == ret) {
            InfoFormatter().Print(kLogCrit, u"StackWalk64-Endless-Callstack! offset 0x%08x", pc);
            break;
        }
        if (pc == 0)
            break;
        Platform::TStackSymbol symbol;
        if (fcts.Symbol(frames[n], symbol))
            text += Platform::Format(u"CallStack %02u: %08x - %S\n", n, pc, symbol.name);
        else
            text += Platform::Format(u"CallStack %02u: %08x\n", n, pc);
        if (ret == 0)
            break;
    }
    return true;
}

__attribute__((noinline)) UnicodeString VAQDebug_GetStackDump(uint32_t threadId, bool withTimeStamp) {
    const UnicodeString stamp = withTimeStamp ? InfoFormatter().FormatTimeStamp(0, false) : UnicodeString();
    const uint32_t self = Platform::GetCurrentThreadId();
    if (threadId == 0)
        threadId = self;
    if (threadId != self && !ThreadOfThisProcess(threadId)) {
        const UnicodeString failed(u"VAQDebug_GetStackDump - OpenThread failed!");
        InfoFormatter().PrintWin32Error(kLogError, failed, ESRCH);
        return failed;
    }
    UnicodeString text = Platform::Format(u"%s Stack trace for thread(%u,0x%04hx)\n", stamp, threadId, threadId);
    if (threadId != self) {
        // Walking another thread would mean stopping it inside a signal handler at any point of its
        // work; that cannot be done safely here, so the dump says so instead.
        text += u"!!! The stack of another thread cannot be walked on this platform !!!\n";
        return text;
    }
    // Frame 0 is this function, as a walk from a captured context starts in it.
    void* frames[66];
    const size_t count = Platform::CaptureStackTrace(frames, 66, 0);
    TVAQDbgHlpFcts fcts;
    GetStackWalk(fcts, 64, frames, count, text);
    return text;
}

// ---- Exception texts --------------------------------------------------------------------------

size_t GetExceptionText(const Platform::TCrashInfo& info, char* buffer, size_t length) noexcept {
    if (!buffer || length == 0)
        return 0;
    Platform::TSignalSafeText t(buffer, length);
    if (info.code <= 0) {
        t.Add("Signal ")
            .Add(Platform::SignalName(info.signal))
            .Add(" sent by process ")
            .AddDecimal(info.senderProcessId);
        return t.Size();
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(info.faultAddress);
    const uintptr_t sp = reinterpret_cast<uintptr_t>(info.stackPointer);
    switch (info.signal) {
    case SIGSEGV:
        // A fault right at the stack pointer is the guard page below the stack.
        if (sp && address + 65536 >= sp && address <= sp + 65536) {
            t.Add("Stack overflow");
            break;
        }
        t.Add("Access Violation at 0x").AddHex(reinterpret_cast<uintptr_t>(info.instructionPointer), 8).Add(": ");
        t.Add(info.accessKind == Platform::kAccessRead      ? "READ from"
              : info.accessKind == Platform::kAccessWrite   ? "WRITE to"
              : info.accessKind == Platform::kAccessExecute ? "User mode DEP violation on"
                                                            : "UNKNOWN operation type on");
        t.Add(" address 0x").AddHex(address, 8);
        break;
    case SIGBUS:
        t.Add(info.code == BUS_ADRALN ? "Datatype misaligned" : "Memory page error");
        break;
    case SIGILL:
        t.Add(info.code == ILL_PRVOPC || info.code == ILL_PRVREG ? "Privileged instruction" : "Illegal instruction");
        break;
    case SIGFPE:
        switch (info.code) {
        case FPE_INTDIV:
            t.Add("Integer division by zero");
            break;
        case FPE_FLTDIV:
            t.Add("Floating point division by zero");
            break;
        case FPE_FLTOVF:
            t.Add("Floating point overflow");
            break;
        case FPE_FLTINV:
            t.Add("Invalid floating point operation");
            break;
        case FPE_FLTRES:
            t.Add("Result of floating point operation cannot be mapped to decimal fraction");
            break;
        case FPE_FLTSUB:
            t.Add("Array bounds exceeded");
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    if (t.Size() == 0) {
        const uint32_t code = (static_cast<uint32_t>(info.signal) << 16) | (static_cast<uint32_t>(info.code) & 0xFFFF);
        t.Add("UNKNOWN exception code 0x").AddHex(code, 8, true).AddChar('!');
    }
    return t.Size();
}

UnicodeString GetExceptionText(std::exception_ptr exception) {
    if (!exception)
        return {};
    std::string type;
    UnicodeString message;
    try {
        std::rethrow_exception(exception);
    } catch (const Platform::Exception& e) {
        type = DemangledTypeName(abi::__cxa_current_exception_type());
        message = e.Message();
    } catch (const std::exception& e) {
        type = DemangledTypeName(abi::__cxa_current_exception_type());
        message = FromOutsideText(e.what());
    } catch (...) {
        type = DemangledTypeName(abi::__cxa_current_exception_type());
    }
    UnicodeString text = Platform::Format(u"C++ exception %S:\n\n%s", type, message);
    if (text.size() > kExceptionTextLength - 1)
        text.resize(kExceptionTextLength - 1);
    return text;
}

// ---- The call guard ---------------------------------------------------------------------------

TVAQExceptionStruct::TActive::TActive(TVAQExceptionStruct& guard) noexcept : guard_(guard) {
    guard_.outer_ = t_innermostGuard;
    t_innermostGuard = &guard_;
}

TVAQExceptionStruct::TActive::~TActive() {
    t_innermostGuard = guard_.outer_;
}

TVAQExceptionStruct* TVAQExceptionStruct::Current() noexcept {
    return t_innermostGuard;
}

void TVAQDbgHelp::ReportException(std::exception_ptr exception, TVAQExceptionStruct& guard) {
    try {
        TVAQDbgHlpFcts fcts;
        guard.exception_ = exception;
        const UnicodeString text = GetExceptionText(exception);
        guard.message_ = Platform::Format(
            u"An exception occured: %s\nFile:%s\nFunction: %s\nLine: %d\nCondition:%s\nPID = %u, TID = %u\n\n", text,
            FromCompilerText(guard.file_), FromCompilerText(guard.function_), guard.line_,
            FromCompilerText(guard.callText_), static_cast<uint32_t>(::getpid()), Platform::GetCurrentThreadId());
        Platform::OutputDebugString(guard.message_);
        InfoFormatter().Print(kLogCrit, u"%s", guard.message_);
        // The walk starts in this report; frames 0 to 16.
        void* frames[18];
        const size_t count = Platform::CaptureStackTrace(frames, 18, 0);
        GetStackWalk(fcts, 16, frames, count, guard.message_);
        AppendDumpText(guard.message_);
    } catch (...) {
        // The report must never replace the exception it reports.
        Platform::OutputDebugString(u"TVAQDbgHelp::ReportException - the report failed");
    }
}

// ---- The crash dump ---------------------------------------------------------------------------

void GuardCrashHead(const Platform::TCrashInfo& info, Platform::TSignalSafeText& t, void*) {
    char text[kExceptionTextLength];
    GetExceptionText(info, text, sizeof text);
    t.Add("An exception occured: ").Add(text);
    if (TVAQExceptionStruct* guard = t_innermostGuard) {
        guard->context_ = info;
        t.Add("\nFile:").Add(guard->file_).Add("\nFunction: ").Add(guard->function_);
        t.Add("\nLine: ").AddDecimal(guard->line_).Add("\nCondition:").Add(guard->callText_);
    }
    t.Add("\nPID = ").AddUnsigned(info.processId).Add(", TID = ").AddUnsigned(info.threadId).Add("\n\n");
}

namespace {
void WriteCrashDump(const char* text, size_t length, void* dump) {
    static_cast<TVAQDumpText*>(dump)->AppendFromSignal(text, length);
}
} // namespace

bool InstallCrashDumpHandler() {
    return InstallCrashDumpHandler(DumpText());
}

bool InstallCrashDumpHandler(TVAQDumpText& dump) {
    dump.PrepareForSignals();
    DbgHelp().LoadFcts();
    return Platform::InstallCrashHandler(&WriteCrashDump, &dump, &GuardCrashHead);
}

} // namespace Vaqinfo_ns
