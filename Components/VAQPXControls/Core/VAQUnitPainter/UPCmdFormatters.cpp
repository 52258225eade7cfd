// The formatter table: presets, registration of own formatters and colour lookups.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdFormatters.h"

#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {
constexpr uint32_t FirstOwn = 5;
} // namespace

TUPCmdFormatters::TUPCmdFormatters() : FEntries(16) {
    FEntries[0] = {0xFF000000, 0xFFFFFFFF, true};
    FEntries[1] = {0xFFCECEFF, 0xFF009FFF, true};
    FEntries[2] = {0xFFCECEFF, 0xFF0081FF, true};
    FEntries[3] = {0xFF0067FF, 0xFF003FFF, true};
    FEntries[4] = {0xFFFFCEFF, 0xFF819FFF, true};
    for (uint16_t Index = FirstOwn; Index < 16; ++Index)
        FFree.insert(Index);
}

uint16_t TUPCmdFormatters::FlagToIndex(uint32_t Flag) noexcept {
    switch (Flag) {
    case 0x00800000:
        return 0;
    case 0x01000000:
        return 1;
    case 0x08000000:
        return 2;
    case 0x10000000:
        return 3;
    case 0x20000000:
        return 4;
    default:
        return NoFormatter;
    }
}

void TUPCmdFormatters::SetFlagPenColor(uint32_t Flag, uint32_t Color) {
    const uint16_t Index = FlagToIndex(Flag);
    if (Index != NoFormatter)
        FEntries[Index].Pen = Color;
}

void TUPCmdFormatters::SetFlagBrushColor(uint32_t Flag, uint32_t Color) {
    const uint16_t Index = FlagToIndex(Flag);
    if (Index != NoFormatter)
        FEntries[Index].Brush = Color;
}

uint16_t TUPCmdFormatters::Use(uint32_t Index, uint32_t Pen, uint32_t Brush) {
    TUPCmdFormatInfo& Entry = FEntries[Index];
    Entry.Pen = Pen;
    Entry.Brush = Brush;
    Entry.InUse = true;
    FFree.erase(static_cast<uint16_t>(Index));
    auto [It, Inserted] = FInUse.emplace(PairKey(Pen, Brush), static_cast<uint16_t>(Index));
    if (!Inserted && It->second > Index)
        It->second = static_cast<uint16_t>(Index);
    return static_cast<uint16_t>(Index);
}

uint16_t TUPCmdFormatters::Register(uint32_t Pen, uint32_t Brush) {
    // 1. The first entry from 5 on with these colours. Free entries are all zero, so a zero pair may also find the
    // first free entry, whichever comes first.
    int32_t Found = -1;
    if (auto It = FInUse.find(PairKey(Pen, Brush)); It != FInUse.end())
        Found = It->second;
    if (Pen == 0 && Brush == 0 && !FFree.empty() && (Found < 0 || *FFree.begin() < Found))
        Found = *FFree.begin();
    if (Found >= 0)
        return Use(static_cast<uint32_t>(Found), Pen, Brush);
    // 2. The first free entry.
    if (!FFree.empty())
        return Use(*FFree.begin(), Pen, Brush);
    // 3. A new entry at the end, five free ones first when the table is at its capacity.
    if (FEntries.size() >= MaxEntries) {
        if (!FFullLogged) {
            FFullLogged = true;
            VAQLog(0x402, u"TUPCmdFormatters - table full (%u entries), formatter %08X/%08X not registered", MaxEntries,
                   Pen, Brush);
        }
        return NoFormatter;
    }
    if (FEntries.size() == FCapacity) {
        const size_t Room = MaxEntries - FEntries.size() - 1;
        const size_t Free = Room < 5 ? Room : 5;
        for (size_t I = 0; I < Free; ++I) {
            FFree.insert(static_cast<uint16_t>(FEntries.size()));
            FEntries.push_back({});
        }
        FCapacity = FCapacity * 2 < MaxEntries ? FCapacity * 2 : MaxEntries;
    }
    FEntries.push_back({});
    return Use(static_cast<uint32_t>(FEntries.size() - 1), Pen, Brush);
}

uint32_t TUPCmdFormatters::GetPen(int32_t Index) const noexcept {
    return IsValidIndex(Index) ? FEntries[static_cast<uint32_t>(Index)].Pen : 0;
}

uint32_t TUPCmdFormatters::GetBrush(int32_t Index) const noexcept {
    return IsValidIndex(Index) ? FEntries[static_cast<uint32_t>(Index)].Brush : 0;
}

} // namespace Pxd_ns
