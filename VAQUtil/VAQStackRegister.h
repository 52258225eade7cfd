// A table of call stacks with hit counts that can be dumped to the log.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace Vaqutil_ns {

// One call stack of a register.
struct TStackRegisterEntry {
    char action[32];        // a name: at most 31 characters and a terminating zero
    const void* frames[32]; // innermost first; a null address ends the stack
    int32_t active;         // an entry with 0 here is not printed
    uint32_t hits;
    uint32_t frameCount;
    int32_t min;
    int32_t max;
};

class TStackRegister {
public:
    // The entries are reserved when the first stack is added, so a register that stays empty
    // costs nothing.
    TStackRegister(const char16_t* name, uint32_t capacity);
    ~TStackRegister();
    TStackRegister(const TStackRegister&) = delete;
    TStackRegister& operator=(const TStackRegister&) = delete;

    // Counts a hit of the stack under the action: a stored entry with the same action and frames
    // gets one more hit, else a new entry is stored while there is room (a full register ignores
    // it). At most 31 characters of the action and 32 frames are kept.
    void Add(const char* action, const void* const* frames, uint32_t frameCount, int32_t min = 0, int32_t max = 0);

    // Logs "Dump %s (%u of %u entries):" and then the entries with the most hits, at most
    // maxCount of them: for each, "\nHitCount :%u\n%s \n" with "\tAction: %s Min(%d) Max(%d)\n"
    // when min or max is set and one line per frame from the third one on. Code 0x400004.
    void Dump(uint32_t maxCount);

    const char16_t* Name() const noexcept { return name_; }
    uint32_t Capacity() const noexcept { return capacity_; }
    uint32_t Used() const;
    // True once the entries are reserved.
    bool Reserved() const;

private:
    bool acquired_;
    mutable std::mutex lock_;
    std::unique_ptr<TStackRegisterEntry[]> entries_;
    uint32_t used_ = 0;
    const char16_t* name_;
    uint32_t capacity_;
};

// The register "ThreadLock Conflict" of the process (32,786 entries), made on first use.
TStackRegister& ThreadLockConflictRegister();

} // namespace Vaqutil_ns
