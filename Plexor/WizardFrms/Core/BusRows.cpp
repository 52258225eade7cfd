// The buses page's rows, the limiter items and the clock-source code.
#include "Plexor/WizardFrms/Core/BusRows.h"

#include <algorithm>
#include <string>

namespace Wizardfrms_ns {

std::vector<TBusRow> BuildBusRows(const std::vector<TSumBusEntry>& SumBuses, uint32_t CleanFeedCount) {
    std::vector<TBusRow> Rows;
    const size_t SumRows = SumBuses.empty() ? 0 : SumBuses.size() - 1;
    // The sum buses by id: the page's order, whatever the order of the list.
    for (uint32_t ID = 0; ID < SumBuses.size() && Rows.size() < SumRows && Rows.size() < BusPageRows; ++ID) {
        const auto Found =
            std::find_if(SumBuses.begin(), SumBuses.end(), [ID](const TSumBusEntry& Bus) { return Bus.ID == ID; });
        if (Found == SumBuses.end() || Found->Kind == SkippedBusKind)
            continue;
        Rows.push_back({TBusRow::Sum, static_cast<uint32_t>(Found - SumBuses.begin())});
    }
    // A row of the sum rows that found no bus stays empty; the clean feeds follow the sum rows.
    Rows.resize(std::min<size_t>(SumRows, BusPageRows));
    for (uint32_t Index = 0; Index < CleanFeedCount && Rows.size() < BusPageRows; ++Index)
        Rows.push_back({TBusRow::CleanFeed, Index});
    return Rows;
}

bool RowHasCleanFeedControls(int Row) {
    return Row >= FirstCleanFeedControlRow && Row < BusPageRows;
}

const std::vector<TLimiterItem>& LimiterItems() {
    static const std::vector<TLimiterItem> Items = [] {
        std::vector<TLimiterItem> Made;
        for (int DB = 20; DB >= -30; --DB)
            Made.push_back({UnicodeString::FromUtf8(std::to_string(DB) + "dB"), static_cast<uint8_t>(DB)});
        return Made;
    }();
    return Items;
}

int LimiterItemIndex(uint8_t Threshold, bool LimiterOn) {
    const uint8_t Shown = LimiterOn ? Threshold : 0;
    const std::vector<TLimiterItem>& Items = LimiterItems();
    for (size_t I = 0; I < Items.size(); ++I)
        if (Items[I].Value == Shown)
            return static_cast<int>(I);
    return -1;
}

int TalkAttenuationPosition(uint32_t Attenuation) {
    return -static_cast<int>(std::min<uint32_t>(Attenuation, TalkAttenuationOff));
}

uint8_t TalkAttenuationOfPosition(int Position) {
    return static_cast<uint8_t>(std::clamp(-Position, 0, TalkAttenuationOff));
}

uint16_t SyncCode(uint32_t Slot, uint32_t Source) {
    return static_cast<uint16_t>((Slot & 0xFF) << 8 | (Source & 0xFF));
}

TSyncPair SplitSyncCode(uint32_t Code) {
    return {static_cast<uint8_t>(Code >> 8 & 0xFF), static_cast<uint8_t>(Code & 0xFF)};
}

} // namespace Wizardfrms_ns
