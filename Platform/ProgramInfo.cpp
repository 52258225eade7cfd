// Facts about the running program, read from /proc/self.
#include "Platform/ProgramInfo.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Platform {

std::string GetProgramPath() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

std::string GetCommandLineText() {
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string line;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        const std::string arg = raw.substr(start, end - start);
        if (!line.empty()) line += ' ';
        if (arg.empty() || arg.find_first_of(" \t\"") != std::string::npos) {
            line += '"';
            for (char c : arg) {
                if (c == '"') line += '"';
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
