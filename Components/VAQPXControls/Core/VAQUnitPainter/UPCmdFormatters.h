// The formatter table of the unit painter (TUPCmdFormatters): pen and brush colours that replace a command's own
// while it blinks, is marked, highlighted or in a caller's state, and the own formatters registered by colour.
#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

namespace Pxd_ns {

struct TUPCmdFormatInfo {
    uint32_t Pen = 0;   // ARGB
    uint32_t Brush = 0; // ARGB
    bool InUse = false;
};

class TUPCmdFormatters {
public:
    // Index of no formatter.
    static constexpr uint16_t NoFormatter = 0xFFFE;
    // The table holds at most this many entries, so that every index fits a command's signed 16-bit index.
    static constexpr uint32_t MaxEntries = 32767;

    // 16 entries, the first five set: 0 blink, 1 marked, 2 highlighted, 3 and 4 the caller's states.
    TUPCmdFormatters();

    // A copy of the other table (a render pass takes its own).
    void Assign(const TUPCmdFormatters& Other) { *this = Other; }

    // 0x00800000 -> 0, 0x01000000 -> 1, 0x08000000 -> 2, 0x10000000 -> 3, 0x20000000 -> 4, else NoFormatter.
    static uint16_t FlagToIndex(uint32_t Flag) noexcept;
    // The pen or brush colour of the preset that the flag selects; nothing for another flag.
    void SetFlagPenColor(uint32_t Flag, uint32_t Color);
    void SetFlagBrushColor(uint32_t Flag, uint32_t Color);

    // The index (5 or above) of an own formatter with these colours: an entry that has them, else the first free
    // entry, else a new one (five free entries appended first when the table is full). NoFormatter, logged once,
    // when the table holds MaxEntries entries and none is free.
    uint16_t Register(uint32_t Pen, uint32_t Brush);

    // The colours of an entry; 0 outside the table.
    uint32_t GetPen(int32_t Index) const noexcept;
    uint32_t GetBrush(int32_t Index) const noexcept;
    bool IsValidIndex(int32_t Index) const noexcept { return Index >= 0 && uint32_t(Index) < FEntries.size(); }
    uint32_t Count() const noexcept { return static_cast<uint32_t>(FEntries.size()); }
    uint32_t Capacity() const noexcept { return FCapacity; }
    const TUPCmdFormatInfo& Entry(uint32_t Index) const { return FEntries.at(Index); }

private:
    static uint64_t PairKey(uint32_t Pen, uint32_t Brush) noexcept { return uint64_t{Pen} << 32 | Brush; }
    uint16_t Use(uint32_t Index, uint32_t Pen, uint32_t Brush);

    std::vector<TUPCmdFormatInfo> FEntries;
    uint32_t FCapacity = 16;
    // Own formatters in use by colour pair (the first index of each pair), and the free entries from 5 on, so that
    // a registration does not walk the table.
    std::unordered_map<uint64_t, uint16_t> FInUse;
    std::set<uint16_t> FFree;
    bool FFullLogged = false;
};

} // namespace Pxd_ns
