// The system's program facts (path, user, host, process id, processors) and the switch that lets tests replace them.
#include "Shared/Services/VAQProgramFacts.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/ProgramInfo.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <pwd.h>
#include <sched.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace Vaqapp {

namespace {

// Text from the system: UTF-8 when it is valid, else its bytes as code page 1252.
UnicodeString SystemText(const char* text) {
    std::u16string out;
    if (Platform::Utf8ToUtf16(text, out))
        return UnicodeString(std::move(out));
    return UnicodeString::FromAnsi(text);
}

// UTF-8 with every byte that starts no valid sequence read as U+FFFD.
UnicodeString Utf8WithReplacement(std::string_view text) {
    std::u16string out;
    while (!text.empty()) {
        std::u16string part;
        size_t bad = 0;
        if (Platform::Utf8ToUtf16(text, part, &bad)) {
            out += part;
            break;
        }
        std::u16string good;
        Platform::Utf8ToUtf16(text.substr(0, bad), good);
        out += good;
        out += u'\uFFFD';
        text.remove_prefix(bad + 1);
    }
    return UnicodeString(std::move(out));
}

class TSystemProgramFacts final : public IVAQProgramFacts {
    // The user database's entry of the user id, held in the buffer; null when there is none. The
    // buffer grows up to 1 MiB; the result is 0, ERANGE when the entry is larger, or the error.
    static const passwd* Lookup(uid_t uid, passwd& entry, std::vector<char>& buffer, int* result = nullptr) {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        buffer.assign(size > 0 ? static_cast<size_t>(size) : 16384, 0);
        passwd* found = nullptr;
        int error = 0;
        while ((error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
               buffer.size() < (1u << 20))
            buffer.resize(buffer.size() * 2);
        if (result != nullptr)
            *result = error;
        return found;
    }

    struct TNames {
        bool Known = false;
        UnicodeString User;
        UnicodeString Display;
        TLookup Outcome = TLookup::NoEntry;
        int Error = 0;
    };

    // The process keeps its user id, so the first answer holds for the rest of the run. Called
    // with the names' lock held.
    const TNames& Names() {
        if (!FNames.Known) {
            const uid_t uid = ::getuid();
            std::vector<char> buffer;
            passwd entry{};
            int error = 0;
            const passwd* found = Lookup(uid, entry, buffer, &error);
            FNames.Error = found ? 0 : error;
            FNames.Outcome = found             ? TLookup::Found
                             : error == ERANGE ? TLookup::TooLong
                             : error == 0 || error == ENOENT || error == ESRCH || error == EBADF || error == EPERM
                                 ? TLookup::NoEntry
                                 : TLookup::Failed;
            FNames.User = found && found->pw_name && *found->pw_name
                              ? SystemText(found->pw_name)
                              : Platform::Format(u"%u", static_cast<unsigned>(uid));
            FNames.Display = found ? DisplayNameOf(found->pw_gecos, found->pw_name) : UnicodeString();
            FNames.Known = found != nullptr; // a failed look-up is tried again next time
        }
        return FNames;
    }

    std::mutex FNamesLock;
    TNames FNames;

public:
    std::string ProgramPath() override { return Platform::GetProgramPath(); }

    UnicodeString UserName() override {
        std::lock_guard<std::mutex> guard(FNamesLock);
        return Names().User;
    }

    // Asked after every read and write of a project: looked up once, since a look-up
    // reads the user database (a file, or a directory server).
    UnicodeString DisplayName() override {
        std::lock_guard<std::mutex> guard(FNamesLock);
        return Names().Display;
    }

    TDisplayNameLookup LookupDisplayName() override {
        std::lock_guard<std::mutex> guard(FNamesLock);
        const TNames& names = Names();
        TDisplayNameLookup answer;
        answer.Outcome = names.Outcome == TLookup::Found && names.Display.empty() ? TLookup::NoEntry : names.Outcome;
        answer.Name = names.Display;
        answer.Error = names.Error;
        return answer;
    }

    UnicodeString HostName() override {
        char name[HOST_NAME_MAX + 1] = {};
        if (::gethostname(name, sizeof name - 1) != 0)
            return UnicodeString();
        return SystemText(name);
    }

    uint32_t ProcessId() override { return static_cast<uint32_t>(::getpid()); }

    uint32_t ProcessorCount() override {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (::sched_getaffinity(0, sizeof set, &set) == 0) {
            const int n = CPU_COUNT(&set);
            if (n > 0)
                return static_cast<uint32_t>(n);
        }
        const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
        return online > 0 ? static_cast<uint32_t>(online) : 1u;
    }
};

std::atomic<IVAQProgramFacts*> g_installed{nullptr};

} // namespace

UnicodeString DisplayNameOf(const char* fullName, const char* loginName) {
    if (fullName && *fullName) {
        const std::string_view full(fullName);
        const std::string name(full.substr(0, full.find(',')));
        if (!name.empty())
            return Utf8WithReplacement(name);
    }
    if (loginName && *loginName)
        return Utf8WithReplacement(loginName);
    return UnicodeString();
}

IVAQProgramFacts& ProgramFacts() {
    static TSystemProgramFacts system;
    IVAQProgramFacts* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : system;
}

IVAQProgramFacts* SetProgramFacts(IVAQProgramFacts* facts) noexcept {
    return g_installed.exchange(facts, std::memory_order_acq_rel);
}

} // namespace Vaqapp
