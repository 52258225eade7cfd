// The rules of the wizard's "Buses" and "System Settings" pages without a toolkit: which bus each row of the buses
// page stands for, the limiter threshold items and their selection, and the clock-source code the system-settings
// page shows and splits into its slot and source.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <vector>

namespace Wizardfrms_ns {

// The rows the buses page has: rows 0 to 10.
inline constexpr int BusPageRows = 11;
// The first row that carries the clean-feed controls (source list and "Use Select").
inline constexpr int FirstCleanFeedControlRow = 5;
// The sum-bus kind that the page leaves out (the PFL bus) and the kind of a clean feed.
inline constexpr int32_t SkippedBusKind = 2;
inline constexpr int32_t CleanFeedBusKind = 3;

// A sum bus as the rows see it: its id and its kind.
struct TSumBusEntry {
    uint32_t ID = 0;
    int32_t Kind = 0;
};

// What a row stands for: no bus, the sum bus at a position of the sum-bus list, or the clean feed at an index.
struct TBusRow {
    enum TKind { None, Sum, CleanFeed } Kind = None;
    // The position in the sum-bus list given (Sum) or the clean feed's index (CleanFeed).
    uint32_t Index = 0;
    bool operator==(const TBusRow&) const = default;
};

// The rows of the page for the mixer's sum buses (in list order) and its number of clean feeds: the sum rows
// (the number of sum buses minus one) take the sum buses of ids 0, 1, 2, ... that are not of the skipped kind, the
// clean-feed rows after them the clean feeds by index; rows left over stand for no bus. Never more than the page's
// rows: buses beyond them are not shown.
std::vector<TBusRow> BuildBusRows(const std::vector<TSumBusEntry>& SumBuses, uint32_t CleanFeedCount);

// Whether a row of the page has the clean-feed controls.
bool RowHasCleanFeedControls(int Row);

// A limiter threshold item: its text ("20dB" ... "-30dB") and its byte (the dB value, two's complement).
struct TLimiterItem {
    UnicodeString Text;
    uint8_t Value = 0;
};
// The 51 threshold items from 20dB down to -30dB.
const std::vector<TLimiterItem>& LimiterItems();
// The item a row shows: the stored threshold's while the limiter is on, 0dB's while it is off; -1 for a threshold
// no item has.
int LimiterItemIndex(uint8_t Threshold, bool LimiterOn);

// The wizard data's talk attenuation (dB, 101: off) as the pot's position and back; values beyond off are off.
inline constexpr int TalkAttenuationOff = 101;
int TalkAttenuationPosition(uint32_t Attenuation);
uint8_t TalkAttenuationOfPosition(int Position);

// A clock source as the list shows it: the slot in the high byte, the source in the low byte.
uint16_t SyncCode(uint32_t Slot, uint32_t Source);
struct TSyncPair {
    uint8_t Slot = 0;
    uint8_t Source = 0;
    bool operator==(const TSyncPair&) const = default;
};
TSyncPair SplitSyncCode(uint32_t Code);

} // namespace Wizardfrms_ns
