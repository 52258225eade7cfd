// Test support: runs the process log engine with a filter and collects the debugger output as one text while it lives.
#pragma once

#include "Platform/DebugOutput.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace svctest {

// Starts the log engine with the filter word and appends every piece of debugger output to one
// text, with a line break after each piece when asked; stops the engine when it ends.
class TTextLogCapture {
public:
    TTextLogCapture(uint32_t filter, bool breakLines) {
        Platform::SetDebugOutputCapture([this, breakLines](std::u16string_view text) {
            std::lock_guard<std::mutex> g(lock_);
            text_.append(text);
            if (breakLines)
                text_ += u'\n';
        });
        Vaqinfo_ns::TVAQInfoSettings s;
        s.filter = filter;
        Vaqinfo_ns::InfoFormatter().Start(s);
    }
    ~TTextLogCapture() {
        Vaqinfo_ns::InfoFormatter().Stop();
        Platform::SetDebugOutputOff();
    }
    TTextLogCapture(const TTextLogCapture&) = delete;
    TTextLogCapture& operator=(const TTextLogCapture&) = delete;

    std::u16string Text() {
        Vaqinfo_ns::InfoFormatter().Flush();
        std::lock_guard<std::mutex> g(lock_);
        return text_;
    }
    bool Contains(std::u16string_view part) { return Text().find(part) != std::u16string::npos; }
    size_t Count(std::u16string_view part) {
        const std::u16string text = Text();
        size_t n = 0;
        for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
    // Position of the first occurrence, npos when absent.
    size_t Find(std::u16string_view part) { return Text().find(part); }
    void Clear() {
        std::lock_guard<std::mutex> g(lock_);
        text_.clear();
    }

private:
    std::mutex lock_;
    std::u16string text_;
};

} // namespace svctest
