// The dump text file of assertion and exception reports: "<program>-<pid>.DMP" in the log folder.
#pragma once

#include "Platform/UnicodeString.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace Vaqinfo_ns {

// Only the first calls of a process write; later ones do nothing.
constexpr int kDumpTextMaxCalls = 16;

// One dump text file. The process has one (DumpText()); tests make their own.
//
// The file is UTF-8 and begins with the byte-order mark. The first call writes the header: a rule of
// 58 "-", "Application infos", the rule again, the program path, the command line and the version
// report. Every call writes the rule, a time stamp with milliseconds, a line end and the text.
// When the file cannot be opened (or no folder is set), the text goes to the debugger output.
class TVAQDumpText {
public:
    TVAQDumpText() = default;
    TVAQDumpText(const TVAQDumpText&) = delete;
    TVAQDumpText& operator=(const TVAQDumpText&) = delete;

    // The folder of the file (UTF-8); the program sets its log folder here.
    void SetFolder(const std::string& utf8Folder);
    std::string Folder() const;
    // Where the version report of the header comes from; without one that part stays empty.
    void SetVersionReportProvider(std::function<UnicodeString()> provider);

    // "<folder>/<program>-<pid>.DMP": the program file's name without its first ".EXE" (any case)
    // and the process id in decimal. Empty without a folder.
    std::string FilePath() const;

    void Append(const UnicodeString& text);
    // Number of calls so far, including those that wrote nothing.
    int Calls() const noexcept { return calls_.load(); }

    // Renders what a signal handler cannot make itself: the folder, the program's name, the
    // header and the offset of local time. Called again when the folder or the provider changes.
    void PrepareForSignals();
    // Append for a signal handler: the text is UTF-8 and only async-signal-safe calls are made.
    // Counts against the same limit; does nothing before PrepareForSignals.
    void AppendFromSignal(const char* utf8, size_t length) noexcept;

private:
    UnicodeString Header() const;
    void RenderSignalState();

    mutable std::mutex lock_;
    std::string folder_;
    std::function<UnicodeString()> provider_;
    std::atomic<int> calls_{0};

    // State for the signal handler, rendered beforehand.
    std::atomic<bool> prepared_{false};
    char signalFolder_[4096] = {};
    char signalProgram_[512] = {};
    char signalHeader_[16384] = {};
    size_t signalHeaderLength_ = 0;
    long signalUtcOffset_ = 0;
};

// The dump text file of the process.
TVAQDumpText& DumpText();

// Appends a report to the process's dump text file (the first 16 calls of the process).
void AppendDumpText(const UnicodeString& text);
void SetDumpTextFolder(std::string utf8Folder);
// Hook for the version report of the header (the program's version data).
void SetDumpVersionReportProvider(std::function<UnicodeString()> provider);

} // namespace Vaqinfo_ns
