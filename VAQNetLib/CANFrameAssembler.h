// The frame assembler of CAN blocks on a TCP stream: takes bytes as they come, finds the sync word byte by byte and
// gives each whole frame as the block's first n + 6 bytes (n, header byte, id in host order, data).
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vaqnetlib_ns {

class TCANFrameAssembler {
public:
    // 02 A3 57 EF on the wire (little-endian).
    static constexpr uint32_t SyncWord = 0xEF57A302;
    static constexpr size_t SyncSize = 4;
    // n, header byte, id.
    static constexpr size_t HeadSize = 6;
    static constexpr size_t MaxItemSize = HeadSize + 255;

    // The name starts the assembler's log lines.
    explicit TCANFrameAssembler(UnicodeString Name = u"TCANFrameAssembler") : FName(std::move(Name)) {}

    // Takes the bytes; hands every whole frame to Frame(const uint8_t* Item, size_t Size) at once, so a frame is
    // never held longer than it takes to arrive. A wrong sync word moves the search on by one byte.
    template <class F>
    void Feed(const uint8_t* Bytes, size_t Count, F&& Frame) {
        size_t At = 0;
        while (At < Count) {
            if (!FInFrame) {
                // A whole sync word at the start of the bytes with nothing kept: the common case, taken at once.
                if (FWindowSize == 0 && Count - At >= SyncSize && std::memcmp(Bytes + At, SyncBytes, SyncSize) == 0) {
                    At += SyncSize;
                    FoundSync();
                    continue;
                }
                while (At < Count) {
                    FWindow = (FWindow >> 8) | (uint32_t(Bytes[At++]) << 24);
                    if (++FWindowSize < SyncSize)
                        continue;
                    if (FWindow == SyncWord) {
                        FoundSync();
                        break;
                    }
                    // The oldest byte leaves; the last three are kept.
                    --FWindowSize;
                    ++FSkipped;
                }
                continue;
            }
            // At a frame's start its length byte is at hand, so the head and the data go in one copy.
            const size_t Want = FHave == 0         ? HeadSize + Bytes[At]
                                : FHave < HeadSize ? HeadSize - FHave
                                                   : HeadSize + FItem[0] - FHave;
            const size_t Take = Want < Count - At ? Want : Count - At;
            std::memcpy(FItem + FHave, Bytes + At, Take);
            FHave += Take;
            At += Take;
            if (FHave >= HeadSize && FHave == HeadSize + FItem[0]) {
                // The id arrives big-endian; the item holds it in host order.
                const uint32_t ID = (uint32_t(FItem[2]) << 24) | (uint32_t(FItem[3]) << 16) |
                                    (uint32_t(FItem[4]) << 8) | uint32_t(FItem[5]);
                std::memcpy(FItem + 2, &ID, 4);
                const size_t Size = FHave;
                FInFrame = false;
                FHave = 0;
                Frame(static_cast<const uint8_t*>(FItem), Size);
            }
        }
    }

    // The link ended: a lost-sync stretch gets its line with the kept bytes counted, a partial frame is dropped
    // with a line; the assembler starts over with the search.
    void Finish();
    // Forgets everything without a line.
    void Reset() noexcept;
    // Whether a sync word was found and its frame is not whole yet.
    bool InFrame() const noexcept { return FInFrame; }
    // Bytes held: the partial frame behind a sync word, or at most three bytes of a possible sync word.
    size_t HeldBytes() const noexcept { return FInFrame ? SyncSize + FHave : FWindowSize; }
    // Bytes skipped since the last frame began (no line written for them yet).
    uint64_t SkippedBytes() const noexcept { return FSkipped; }

private:
    static constexpr uint8_t SyncBytes[SyncSize] = {0x02, 0xA3, 0x57, 0xEF};

    void FoundSync();

    UnicodeString FName;
    uint8_t FItem[MaxItemSize];
    size_t FHave = 0;
    uint32_t FWindow = 0;
    size_t FWindowSize = 0;
    uint64_t FSkipped = 0;
    bool FInFrame = false;
};

} // namespace Vaqnetlib_ns
