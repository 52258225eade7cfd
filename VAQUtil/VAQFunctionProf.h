// Timing record of an operation with up to 31 intermediate marks, reported in one log line.
#pragma once

#include <cstdint>

namespace Vaqinfo_ns {

class TFunctionProf {
public:
    static constexpr uint32_t kMaxMarks = 31;

    // name and the mark texts are kept as pointers: they must outlive the record.
    TFunctionProf(const char16_t* name, uint32_t data = 0, uint32_t value = 0, bool enabled = true);
    ~TFunctionProf();
    TFunctionProf(const TFunctionProf&) = delete;
    TFunctionProf& operator=(const TFunctionProf&) = delete;

    // Records the time since the previous mark; heapWanted adds the heap in use in kilobytes.
    void AddMark(const char16_t* text, bool heapWanted = false);
    uint32_t Count() const noexcept { return count_; }

private:
    struct TMark {
        int64_t time;
        int64_t heapKB;
        const char16_t* text;
    };

    uint32_t count_ = 0;
    int64_t start_;
    const char16_t* name_;
    uint32_t data_;
    uint32_t value_;
    bool enabled_;
    TMark marks_[kMaxMarks + 1] = {};
};

} // namespace Vaqinfo_ns
