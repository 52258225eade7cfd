// Facts about the running program: the path of its file and its command line.
#pragma once

#include <string>

namespace Platform {

// Full path of the program file (UTF-8), as /proc/self/exe names it; empty when it cannot be read.
std::string GetProgramPath();

// The command line of the process (UTF-8): its arguments separated by blanks, an argument that is
// empty or holds a blank or a double quote written in double quotes (inner quotes doubled).
std::string GetCommandLineText();

} // namespace Platform
