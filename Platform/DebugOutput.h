// Debugger output of the platform layer: a pluggable sink standing in for the debugger's output window.
#pragma once

#include <functional>
#include <string_view>

namespace Platform {

// Where the debugger output goes. The default is Off, or what the environment variable
// VAQ_DEBUG_OUTPUT says: "stderr", "off", or a file path (lines are appended).
enum class TDebugSinkKind { Off, Stderr, File, Capture };

using TDebugCapture = std::function<void(std::u16string_view)>;

// Writes one piece of text to the current sink. Safe from any thread; pieces are never interleaved.
void OutputDebugString(std::u16string_view text);
void OutputDebugStringA(std::string_view cp1252);

void SetDebugOutputOff();
void SetDebugOutputStderr();
void SetDebugOutputFile(const std::string& utf8Path);
// Hands every piece to the capture function (tests). Returns the previous capture, if any.
void SetDebugOutputCapture(TDebugCapture capture);
TDebugSinkKind GetDebugOutputKind();
// Applies VAQ_DEBUG_OUTPUT, once the program entry runs.
void ConfigureDebugOutputFromEnvironment();

// True when a debugger is attached to the process (TracerPid in /proc/self/status).
bool IsDebuggerPresent();

} // namespace Platform
