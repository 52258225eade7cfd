// Client side of the exported log sink: finds the host program's exports and forwards lines to them.
#include "VAQUtil/VaqInfoFmtrShared.h"

#include "Platform/DebugOutput.h"
#include "Platform/Format.h"
#include "Platform/UnicodeString.h"

#include <atomic>
#include <dlfcn.h>
#include <link.h>

namespace Vaqinfo_ns {

namespace {

// A symbol of the program that started the process; a found address is kept, a missing one is
// looked up again at the next call.
void* FindHostExport(std::atomic<void*>& cache, const char* name) {
    void* found = cache.load(std::memory_order_acquire);
    if (found)
        return found;
    found = FindMainProgramExport(name);
    if (found)
        cache.store(found, std::memory_order_release);
    return found;
}

std::atomic<void*> g_hostLog{nullptr};
std::atomic<void*> g_hostFilter{nullptr};

} // namespace

bool IsInMainProgram(const void* address) {
    if (!address)
        return false;
    void* self = dlopen(nullptr, RTLD_LAZY);
    if (!self)
        return false;
    link_map* program = nullptr;
    const bool known = dlinfo(self, RTLD_DI_LINKMAP, &program) == 0 && program;
    dlclose(self);
    if (!known)
        return false;
    Dl_info info{};
    link_map* owner = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || !owner)
        return false;
    return owner == program;
}

void* FindMainProgramExport(const char* name) {
    if (!name)
        return nullptr;
    void* self = dlopen(nullptr, RTLD_LAZY);
    if (!self)
        return nullptr;
    void* found = dlsym(self, name);
    dlclose(self);
    return IsInMainProgram(found) ? found : nullptr;
}

const char16_t* GetLevelTag(uint32_t code) noexcept {
    static const char16_t* const kNames[] = {u"COMMON", u"CRIT", u"ERROR", u"WARN", u"INFO", u"DEBUG", u"DEBUGHEAVY"};
    const uint32_t level = code & 0xF;
    return level < 7 ? kNames[level] : kNames[6];
}

void ForwardLogToHost(std::u16string_view source, uint32_t code, std::u16string_view text) {
    if (auto fn = reinterpret_cast<TVIFFLogFunc>(FindHostExport(g_hostLog, "VIFF_Log"))) {
        const UnicodeString s(source), t(text);
        fn(s.c_str(), code, t.c_str());
        return;
    }
    char16_t buffer[4096];
    const Platform::TFormatArg args[] = {GetLevelTag(code), source, text};
    const size_t n = Platform::FormatArgsTo(buffer, sizeof buffer / sizeof buffer[0], u"%s %s %s", args);
    Platform::OutputDebugString(std::u16string_view(buffer, n));
}

bool IsHostLogAvailable() {
    return FindHostExport(g_hostLog, "VIFF_Log") != nullptr;
}

uint32_t GetHostMsgFilter() {
    auto fn = reinterpret_cast<TVIFFGetMsgFilterFunc>(FindHostExport(g_hostFilter, "VIFF_GetMsgFilter"));
    return fn ? fn() : 0;
}

} // namespace Vaqinfo_ns
