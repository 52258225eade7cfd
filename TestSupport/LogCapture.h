// Test support: runs the process log engine with a filter and captures its lines while it lives.
#pragma once

#include "Platform/DebugOutput.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vaqtest {

class TLogCapture {
public:
    // The default filter takes the message-generation category at every level.
    explicit TLogCapture(uint32_t filter = 0x2006) {
        Platform::SetDebugOutputCapture([this](std::u16string_view text) {
            std::lock_guard<std::mutex> guard(lock_);
            lines_.emplace_back(text);
        });
        Vaqinfo_ns::TVAQInfoSettings settings;
        settings.filter = filter;
        Vaqinfo_ns::InfoFormatter().Start(settings);
    }
    ~TLogCapture() {
        Vaqinfo_ns::InfoFormatter().Stop();
        Platform::SetDebugOutputOff();
    }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    // Lines that contain the text.
    std::vector<std::u16string> With(std::u16string_view text) {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<std::u16string> found;
        for (const auto& line : lines_)
            if (line.find(text) != std::u16string::npos)
                found.push_back(line);
        return found;
    }

private:
    std::mutex lock_;
    std::vector<std::u16string> lines_;
};

} // namespace vaqtest
