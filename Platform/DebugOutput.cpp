// Debugger output sink: off, standard error, a file, or a capture function for tests.
#include "Platform/DebugOutput.h"

#include "Platform/Encoding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

namespace Platform {

namespace {

struct TDebugSink {
    std::mutex lock;
    TDebugSinkKind kind = TDebugSinkKind::Off;
    std::string path;
    TDebugCapture capture;
};

TDebugSink& Sink() {
    static TDebugSink* sink = new TDebugSink; // lives to the very end of the process
    return *sink;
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
        std::ofstream f(s.path, std::ios::binary | std::ios::app);
        const std::string utf8 = Utf16ToUtf8(text) + "\n";
        f.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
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
    s.kind = TDebugSinkKind::Off;
    s.capture = nullptr;
}

void SetDebugOutputStderr() {
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    s.kind = TDebugSinkKind::Stderr;
    s.capture = nullptr;
}

void SetDebugOutputFile(const std::string& utf8Path) {
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    s.kind = TDebugSinkKind::File;
    s.path = utf8Path;
    s.capture = nullptr;
}

void SetDebugOutputCapture(TDebugCapture capture) {
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    s.kind = capture ? TDebugSinkKind::Capture : TDebugSinkKind::Off;
    s.capture = std::move(capture);
}

TDebugSinkKind GetDebugOutputKind() {
    TDebugSink& s = Sink();
    std::lock_guard<std::mutex> g(s.lock);
    return s.kind;
}

void ConfigureDebugOutputFromEnvironment() {
    const char* v = std::getenv("VAQ_DEBUG_OUTPUT");
    if (!v || !*v || std::strcmp(v, "off") == 0)
        SetDebugOutputOff();
    else if (std::strcmp(v, "stderr") == 0)
        SetDebugOutputStderr();
    else
        SetDebugOutputFile(v);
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
