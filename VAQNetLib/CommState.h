// The state bits of a socket object: named bit fields over one shared atomic state word.
#pragma once

#include "Platform/UnicodeString.h"

#include <atomic>
#include <cstdint>

namespace Vaqnetlib_ns {

// A named field of Size bits at Offset inside a state word that belongs to another object. Every change is one
// compare-and-swap of the whole word, so fields of the same word changed by different threads lose nothing.
class TVAQBit {
public:
    // An empty name becomes "TVAQBit". A field that does not fit 32 bits is logged and kept.
    TVAQBit(std::atomic<uint32_t>* Word, uint8_t Offset, uint8_t Size, const UnicodeString& Name);
    TVAQBit(const TVAQBit&) = delete;
    TVAQBit& operator=(const TVAQBit&) = delete;

    uint32_t Get() const noexcept;
    // Writes the value (it must fit the field); false, and nothing logged, when the field holds it already. At a
    // log level above 5 a change is logged as "<name>: <old>-><new>".
    bool Set(uint32_t Value);
    const UnicodeString& GetName() const noexcept { return FName; }
    uint32_t GetMask() const noexcept { return FMask; }

private:
    UnicodeString FName;
    uint8_t FOffset;
    std::atomic<uint32_t>* FWord;
    uint32_t FMask;
};

// The state word of a socket object and its four bits.
class TVAQCommState {
public:
    TVAQCommState();
    TVAQCommState(const TVAQCommState&) = delete;
    TVAQCommState& operator=(const TVAQCommState&) = delete;

    // The names of the set bits in bit order, joined by "/"; empty when none is set.
    UnicodeString GetSetNames() const;
    uint32_t GetWord() const noexcept { return FWord.load(std::memory_order_acquire); }

private:
    std::atomic<uint32_t> FWord{0};

public:
    TVAQBit Active;     // bit 0: Enable sets it, Disable clears it
    TVAQBit Connected;  // bit 1
    TVAQBit Connecting; // bit 2: a TCP open is under way
    TVAQBit Closing;    // bit 3: Close waits for the peer's close
};

} // namespace Vaqnetlib_ns
