// Facts about the running program, read from /proc/self.
#include "Platform/ProgramInfo.h"

#include "Platform/Processes.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace Platform {

std::string GetProgramPath() {
    try {
        return GetCurrentImagePath();
    } catch (const std::system_error&) {
        return {};
    }
}

std::string GetCommandLineText() {
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string line;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        const std::string arg = raw.substr(start, end - start);
        if (!line.empty())
            line += ' ';
        if (arg.empty() || arg.find_first_of(" \t\"") != std::string::npos) {
            line += '"';
            for (char c : arg) {
                if (c == '"')
                    line += '"';
                line += c;
            }
            line += '"';
        } else {
            line += arg;
        }
        start = end + 1;
    }
    return line;
}

} // namespace Platform
