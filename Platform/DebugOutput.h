// Debugger output of the platform layer: a pluggable sink standing in for the debugger's output window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// Where the debugger output goes. The default is Off, or what the environment variable
// VAQ_DEBUG_OUTPUT says: "stderr", "off", or a file path (lines are appended).
enum class TDebugSinkKind { Off, Stderr, File, Capture };

using TDebugCapture = std::function<void(std::u16string_view)>;

// Tells from the first bytes of an existing file (at most four) whether it is one of the program's
// own files (a project, a database, ...), which the debugger output never writes into.
using TOwnFileTest = std::function<bool(std::string_view head)>;

// Writes one piece of text to the current sink. Safe from any thread; pieces are never interleaved.
void OutputDebugString(std::u16string_view text);
void OutputDebugStringA(std::string_view cp1252);

void SetDebugOutputOff();
void SetDebugOutputStderr();
// Appends the output to a file of its own: a new one, or an existing regular file with a single name
// that is no file of the program's own (ownFile) and that the process may write by its mode bits,
// the super-user too; never through a symbolic link. False, with the reason in a few words, when the
// file is refused or cannot be opened; the output is then off and nothing is written.
bool SetDebugOutputFile(const std::string& utf8Path, std::string* reason = nullptr,
                        const TOwnFileTest& ownFile = nullptr);
// Hands every piece to the capture function (tests). Returns the previous capture, if any.
void SetDebugOutputCapture(TDebugCapture capture);
TDebugSinkKind GetDebugOutputKind();
// Applies VAQ_DEBUG_OUTPUT, once the program entry runs. A file that is refused is said in one line
// on standard error, and the output stays off.
void ConfigureDebugOutputFromEnvironment(const TOwnFileTest& ownFile = nullptr);

// True when a debugger is attached to the process (TracerPid in /proc/self/status).
bool IsDebuggerPresent();

} // namespace Platform
