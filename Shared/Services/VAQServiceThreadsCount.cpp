// The worker count of the threads service: reading the cpu switch and clamping the count.
#include "Shared/Services/VAQServiceThreadsCount.h"

#include "Platform/Encoding.h"
#include "Shared/Services/VAQJobManager.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>

namespace Vaqsvc_threads {

namespace {

std::mutex g_argsLock;
std::optional<std::vector<UnicodeString>> g_args;

bool IsSwitchStart(const UnicodeString& arg) {
    return !arg.empty() && (arg[0] == u'-' || arg[0] == u'/');
}

// A signed decimal 32-bit number that fills the whole text.
std::optional<int32_t> ParseDecimal(const UnicodeString& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i] - u'0');
        if (value > int64_t{1} << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// The value text of the cpu switch, or nullopt without the switch; an empty text for a switch
// without a value.
std::optional<UnicodeString> CpuSwitchValue(const std::vector<UnicodeString>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const UnicodeString& arg = args[i];
        if (!IsSwitchStart(arg) || arg.size() < 4)
            continue;
        if (UnicodeString(arg.substr(1, 3)).LowerCase() != u"cpu")
            continue;
        const std::u16string_view rest = std::u16string_view(arg).substr(4);
        if (!rest.empty())
            return UnicodeString(rest.front() == u':' ? rest.substr(1) : rest);
        if (i + 1 < args.size() && !IsSwitchStart(args[i + 1]))
            return args[i + 1];
        return UnicodeString();
    }
    return std::nullopt;
}

// The arguments of the process from /proc/self/cmdline, without the program path.
std::vector<UnicodeString> ProcessArguments() {
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<UnicodeString> args;
    size_t start = 0;
    bool first = true;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        if (!first) {
            const std::string arg = raw.substr(start, end - start);
            std::u16string wide;
            args.push_back(Platform::Utf8ToUtf16(arg, wide) ? UnicodeString(std::move(wide))
                                                            : UnicodeString::FromAnsi(arg));
        }
        first = false;
        start = end + 1;
    }
    return args;
}

} // namespace

uint32_t WorkerCountFromCommandLine(const std::vector<UnicodeString>& args, uint32_t processorCount) {
    uint32_t count = processorCount;
    if (const std::optional<UnicodeString> value = CpuSwitchValue(args)) {
        const std::optional<int32_t> number = ParseDecimal(*value);
        count = static_cast<uint32_t>(number ? *number : 1);
    }
    if (count < kMinWorkers)
        return kMinWorkers;
    if (count > kMaxWorkers)
        return kMaxWorkers;
    return count;
}

std::vector<UnicodeString> ServiceCommandLine() {
    {
        std::lock_guard<std::mutex> g(g_argsLock);
        if (g_args)
            return *g_args;
    }
    return ProcessArguments();
}

void SetServiceCommandLine(std::optional<std::vector<UnicodeString>> args) {
    std::lock_guard<std::mutex> g(g_argsLock);
    g_args = std::move(args);
}

} // namespace Vaqsvc_threads
