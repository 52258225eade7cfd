// The folder of the log files: where it lies, and the checks that keep it out of other users' hands.
#include "VAQUtil/VAQLogFolder.h"

#include "Platform/FileIO.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vaqinfo_ns {

namespace {

bool Given(const char* value) {
    return value && *value;
}
bool Absolute(const char* value) {
    return Given(value) && value[0] == '/';
}

std::string UserHome() {
    if (const char* home = std::getenv("HOME"); Given(home))
        return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && Given(found->pw_dir))
        return found->pw_dir;
    return {};
}

} // namespace

std::string LogDirectoryFrom(const char* logDir, const char* stateHome, const char* home, const char* runtimeDir,
                             uid_t uid) {
    if (Given(logDir))
        return logDir;
    if (Absolute(stateHome))
        return std::string(stateHome) + "/vaq";
    if (Given(home))
        return std::string(home) + "/.local/state/vaq";
    if (Absolute(runtimeDir))
        return std::string(runtimeDir) + "/vaq";
    return "/tmp/vaq-" + std::to_string(uid);
}

std::string DefaultLogDirectory() {
    const std::string home = UserHome();
    return LogDirectoryFrom(std::getenv("VAQ_LOG_DIR"), std::getenv("XDG_STATE_HOME"),
                            home.empty() ? nullptr : home.c_str(), std::getenv("XDG_RUNTIME_DIR"), ::getuid());
}

std::string PrepareLogFolder(const std::string& dir) {
    if (dir.empty())
        return "no folder given";
    // Each missing folder on the way is made private; existing ones are left as they are.
    for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
        const std::string part = dir.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return SystemReason(errno);
        if (end == std::string::npos)
            break;
    }
    struct stat st {};
    // A link counts only when it is the user's own: one that another user planted (at /tmp/vaq-<uid>,
    // say) would send the logs wherever that user chose. A trailing slash would make lstat follow it.
    std::string name = dir;
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    if (::lstat(name.c_str(), &st) != 0)
        return SystemReason(errno);
    if (S_ISLNK(st.st_mode) && st.st_uid != ::geteuid())
        return "a link of another user";
    if (::stat(dir.c_str(), &st) != 0)
        return SystemReason(errno);
    if (!S_ISDIR(st.st_mode))
        return "not a folder";
    if (st.st_uid != ::geteuid())
        return "a folder of another user";
    // Others of the group are other users too.
    if (st.st_mode & (S_IWOTH | S_IWGRP))
        return "writable by other users";
    return {};
}

// The system's text of an error in the style of the other reasons: without a capital.
std::string SystemReason(int error) {
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

int OpenLogFileForAppend(const char* path) noexcept {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(path, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            int error = 0;
            if (::fstat(fd, &st) != 0)
                error = errno;
            else if (!S_ISREG(st.st_mode))
                error = EINVAL;
            else if (st.st_uid != ::geteuid())
                error = EPERM;
            else if (st.st_nlink > 1)
                error = EMLINK; // a second name planted as a hard link: the text would reach its other file
            if (error) {
                ::close(fd);
                errno = error;
                return -1;
            }
            ::fcntl(fd, F_SETFL, O_APPEND);
            // A file that a crash left empty gets its mark still.
            if (st.st_size == 0 && !Platform::WriteAll(fd, "\xEF\xBB\xBF", 3)) {
                error = errno;
                ::close(fd);
                errno = error;
                return -1;
            }
            return fd;
        }
        if (errno != ENOENT)
            return -1;
        fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (!Platform::WriteAll(fd, "\xEF\xBB\xBF", 3)) {
                const int error = errno;
                ::close(fd);
                errno = error;
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST)
            return -1; // made by another in between: open that one
    }
    return -1;
}

} // namespace Vaqinfo_ns
