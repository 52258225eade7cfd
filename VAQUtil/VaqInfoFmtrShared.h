// The exported log sink: the host's two exports and the client side a loaded module uses to reach them.
#pragma once

#include <cstdint>
#include <string_view>

// Exported by the program (C linkage, default visibility): modules loaded into the process log
// through them into the program's log engine.
extern "C" {
void VIFF_Log(const char16_t* source, uint32_t code, const char16_t* text);
uint32_t VIFF_GetMsgFilter();
}

namespace Vaqinfo_ns {

using TVIFFLogFunc = void (*)(const char16_t*, uint32_t, const char16_t*);
using TVIFFGetMsgFilterFunc = uint32_t (*)();

// The address of an exported symbol of the program that started the process, or null. A symbol
// that the look-up finds in another module (a library loaded with global symbols, or the calling
// module itself) is not accepted, so a module that defines the name itself never calls itself.
void* FindMainProgramExport(const char* name);
// True when the address lies in the program that started the process.
bool IsInMainProgram(const void* address);

// Sends one line to the host's log, or, when the host has no log sink, "LEVEL source text" to the
// debugger output.
void ForwardLogToHost(std::u16string_view source, uint32_t code, std::u16string_view text);
// True when the program that started the process exports VIFF_Log.
bool IsHostLogAvailable();
// The host's filter word, 0 when the host has no VIFF_GetMsgFilter.
uint32_t GetHostMsgFilter();
// "COMMON", "CRIT", "ERROR", "WARN", "INFO", "DEBUG", "DEBUGHEAVY" for the code's level (bits
// 0-3); levels above 6 give "DEBUGHEAVY".
const char16_t* GetLevelTag(uint32_t code) noexcept;

} // namespace Vaqinfo_ns
