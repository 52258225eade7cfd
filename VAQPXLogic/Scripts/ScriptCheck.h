// The check of one logic script: the test program a checker is handed, the limit on the script's length and the
// sorting of the checker's output into ok, warnings and errors.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Pxd_ns {

// The outcome of a check: 0 ok, 1 warnings, 2 errors, 3 no check ran (or said nothing we know), 4 too long.
enum TScriptCheckResult : int32_t {
    scrOK = 0,
    scrWarnings = 1,
    scrErrors = 2,
    scrNotChecked = 3,
    scrTooLong = 4,
};

// The checker: the program's bytes in (code page 1252), its output out. It must only lint the program (never run
// it) and hand it to the checker as a file or on standard input, never on a command line or through a shell.
using TScriptChecker = std::function<void(const std::string& Program, UnicodeString& Output)>;

// The test program of a script text: the text as the body of a function that is never called, in code page 1252
// (characters it lacks become '?'), every carriage return a blank.
std::string MakeScriptTestProgram(const UnicodeString& Text);

// The checker's output sorted by its key words, without regard to case: the largest level of "PARSE ERROR" and
// "FATAL ERROR" (2), "WARNING" (1), "Content-type: text/html" and "OK" (0) found in it; 3 when it holds none.
int32_t ClassifyCheckOutput(const UnicodeString& Output);

// Checks a script text (none: the script has no text) against the length limit, in UTF-16 units and compared
// signed (a limit of 0 or below makes every text too long), then with the checker when there is one. Status gets
// the reason of a text too long, else the checker's output; it is left alone when no check ran.
int32_t CheckScriptText(const std::optional<UnicodeString>& Text, int32_t LengthLimit, const TScriptChecker& Checker,
                        UnicodeString& Status);

} // namespace Pxd_ns
