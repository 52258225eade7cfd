// Debugger output sink: off, standard error, a file, or a capture function for tests.
#include "Platform/DebugOutput.h"

#include "Platform/Encoding.h"
#include "Platform/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

struct TDebugSink {
    std::mutex lock;
    TDebugSinkKind kind = TDebugSinkKind::Off;
    int fd = -1; // the file of the File kind, opened once
    TDebugCapture capture;

    // Under the lock: the sink of another kind lets its file go.
    void Select(TDebugSinkKind newKind, int newFd = -1) {
        if (fd >= 0)
            ::close(fd);
        fd = newFd;
        kind = newKind;
    }
};

TDebugSink& Sink() {
    static TDebugSink* sink = new TDebugSink; // lives to the very end of the process
    return *sink;
}

// The system's text of an error without the capital, as the other reasons are written.
std::string SystemText(int error) {
    std::string text = std::strerror(error);
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && !(text[1] >= 'A' && text[1] <= 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// Whether the mode bits let this process write the file, as they would a process without the
// super-user's privilege: the owner's bits for the owner, the group's for a member, else the others'.
bool ModeAllowsWrite(const struct stat& st) {
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    bool member = st.st_gid == ::getegid();
    if (!member) {
        const int count = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(count > 0 ? static_cast<size_t>(count) : 0);
        if (count > 0 && ::getgroups(count, groups.data()) == count)
            for (const gid_t group : groups)
                member = member || group == st.st_gid;
    }
    return (st.st_mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

// Why an existing file is no file of the debugger output's own; empty when it may be appended to.
std::string RefusalOf(int fd, const struct stat& st, const TOwnFileTest& ownFile) {
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
    if (st.st_nlink > 1)
        return "a file with more than one name (hard links)";
    if (!ModeAllowsWrite(st))
        return "a read-only file";
    if (ownFile) {
        char head[4];
        ssize_t got;
        do
            got = ::pread(fd, head, sizeof head, 0);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return SystemText(errno);
        if (ownFile(std::string_view(head, static_cast<size_t>(got))))
            return "one of the program's own files";
    }
    return {};
}

// Opens the file for appending, or says why not. An existing name is looked at before it is opened,
// so that a FIFO or a device is never opened, and again through the open file, which a link never is.
int OpenOwnFile(const std::string& path, const TOwnFileTest& ownFile, std::string& reason) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) {
                reason = "a symbolic link";
                return -1;
            }
            if (!S_ISREG(st.st_mode)) {
                reason = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
                return -1;
            }
            const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT)
                    continue; // gone in between: made new
                reason = errno == ELOOP ? "a symbolic link" : SystemText(errno);
                return -1;
            }
            if (::fstat(fd, &st) != 0)
                reason = SystemText(errno);
            else
                reason = RefusalOf(fd, st, ownFile);
            if (!reason.empty()) {
                ::close(fd);
                return -1;
            }
            ::fcntl(fd, F_SETFL, O_APPEND);
            return fd;
        }
        if (errno != ENOENT) {
            reason = SystemText(errno);
            return -1;
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            reason = SystemText(errno);
            return -1;
        }
        // Made by another in between: looked at as an existing file.
    }
    reason = "the file keeps changing";
    return -1;
}

} // namespace

void OutputDebugString(std::u16string_view text) {
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    switch (s.kind) {
    case TDebugSinkKind::Off:
        break;
    case TDebugSinkKind::Stderr: {
        const std::string utf8 = Utf16ToUtf8(text) + "\n";
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        break;
    }
    case TDebugSinkKind::File: {
        const std::string utf8 = Utf16ToUtf8(text) + "\n";
        WriteAll(s.fd, utf8);
        break;
    }
    case TDebugSinkKind::Capture:
        if (s.capture)
            s.capture(text);
        break;
    }
}

void OutputDebugStringA(std::string_view cp1252) {
    OutputDebugString(Cp1252ToUtf16(cp1252));
}

void SetDebugOutputOff() {
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    s.Select(TDebugSinkKind::Off);
    s.capture = nullptr;
}

void SetDebugOutputStderr() {
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    s.Select(TDebugSinkKind::Stderr);
    s.capture = nullptr;
}

bool SetDebugOutputFile(const std::string& utf8Path, std::string* reason, const TOwnFileTest& ownFile) {
    std::string refused;
    const int fd = OpenOwnFile(utf8Path, ownFile, refused);
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    s.Select(fd >= 0 ? TDebugSinkKind::File : TDebugSinkKind::Off, fd);
    s.capture = nullptr;
    if (reason)
        *reason = refused;
    return fd >= 0;
}

void SetDebugOutputCapture(TDebugCapture capture) {
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    s.Select(capture ? TDebugSinkKind::Capture : TDebugSinkKind::Off);
    s.capture = std::move(capture);
}

TDebugSinkKind GetDebugOutputKind() {
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    return s.kind;
}

void ConfigureDebugOutputFromEnvironment(const TOwnFileTest& ownFile) {
    const char* v = std::getenv("VAQ_DEBUG_OUTPUT");
    std::string reason;
    if (!v || !*v || std::strcmp(v, "off") == 0)
        SetDebugOutputOff();
    else if (std::strcmp(v, "stderr") == 0)
        SetDebugOutputStderr();
    else if (!SetDebugOutputFile(v, &reason, ownFile))
        std::fprintf(stderr, "VAQ_DEBUG_OUTPUT: no debugger output is written to %s: %s\n", v, reason.c_str());
}

bool IsDebuggerPresent() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("TracerPid:", 0) == 0)
            return std::atoi(line.c_str() + 10) != 0;
    }
    return false;
}

} // namespace Platform
