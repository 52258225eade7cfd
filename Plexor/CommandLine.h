// The program's command line: which switches it takes, their values, the project paths and the usage text.
#pragma once

#include "Platform/UnicodeString.h"

#include <string>
#include <vector>

namespace Plexor_ns {

// What the command line asks of the program.
struct TStartCommand {
    // "--help", "-h", "/help", "/h" or "/?": print the usage and end.
    bool Help = false;
    // "-debughelp": print the log options and end.
    bool DebugHelp = false;
    // "--headless": no window even when a display is named.
    bool Headless = false;
    // A switch of the batch mode besides the usage (/dsp-dump, /load, /out).
    bool Batch = false;
    // "/dsp-dump": write the DSP report of the project "/load" names, to "/out" or standard output.
    bool DSPDump = false;
    UnicodeString LoadFile;
    UnicodeString OutFile;
    // Arguments that are neither switches nor switch values, and everything after "--": project paths.
    std::vector<UnicodeString> Paths;
    // Not empty: the command line cannot be run; the text names the argument and what it should be.
    UnicodeString Error;
    // The exit code of the error: 2 for the command line, 1 for a batch switch without its file.
    int ErrorExit = 2;
};

// Reads the arguments (without the program's name). Switches start with "-" (any case), or with "/"
// followed by a switch name; "--" ends the switches. Values:
// - "-debug:<n>": a 32-bit number as the log engine reads it (decimal, "0x" or "$" hexadecimal);
// - "-csdepth:<n>": 0 to 255;
// - "-cpu<n>", "-cpu:<n>" or "-cpu <n>": 2 to 31;
// - "/load <file>", "/out <file>": a file.
// "-file:<base>", "-version", "-console", "-memlog" take what they take; any other switch is unknown.
// An empty project file name is refused.
TStartCommand ParseStartCommand(const std::vector<UnicodeString>& Args);

// The usage: what the program takes, with the switches, their values and ranges.
std::string UsageText();

} // namespace Plexor_ns
