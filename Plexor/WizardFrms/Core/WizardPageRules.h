// The rules of the channel assignment, monitoring and on-air switch pages, without a toolkit: the layer tabs, the
// "..." buttons and the fields they pick for, the colour pairing of a source and its condition, the cue-split value and
// the main options' height.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Wizardfrms_ns {

// The number of layer tabs: the smaller of the two layer constants (each 0 when missing or below 0), at least the
// layers the device already holds.
int32_t LayerTabCount(int32_t DeviceLayers, int32_t FaderLayers, uint32_t HeldLayers);
// "Layer A" for index 0 up to "Layer Z"; any other index "Layer ?".
UnicodeString LayerTabCaption(int32_t Index);
// The tab selected again after the tabs were rebuilt: the remembered one while it is still there, else the first.
int32_t KeptLayerTab(int32_t Remembered, int32_t Count);

// The link field a "..." button of the monitoring (on-air switch) page picks for; empty for any other button.
UnicodeString MonitoringLinkOfButton(const UnicodeString& ButtonName);
UnicodeString TxSwitchLinkOfButton(const UnicodeString& ButtonName);
// Every button name of the tables, in table order (for the pages' layouts and their tests).
const std::vector<std::pair<UnicodeString, UnicodeString>>& MonitoringButtonLinks();
const std::vector<std::pair<UnicodeString, UnicodeString>>& TxSwitchButtonLinks();

// The partner of a monitor link field: "X_CONDn" for "X_SOURCEn" and the reverse (X the name up to its first "_", n
// its last character); empty for a field that is neither.
UnicodeString ConditionOfSource(const UnicodeString& SourceName);
UnicodeString SourceOfCondition(const UnicodeString& ConditionName);
// Whether the partner field is marked as missing: this field is set and the partner is not.
constexpr bool PartnerMissing(bool ThisSet, bool PartnerSet) noexcept {
    return ThisSet && !PartnerSet;
}

// The cue-split default's range.
inline constexpr int32_t CueSplitMinimum = -101;
inline constexpr int32_t CueSplitMaximum = 0;
// The value a typed text stands for: the number clamped to the range, 0 when the text is no number.
int32_t CueSplitOfText(const UnicodeString& Text);
// A stored value as shown: clamped to the range.
int32_t ShownCueSplit(int32_t Stored) noexcept;

// The constants' "no value" answer.
inline constexpr int32_t NoConstValue = 0x7FFFFFFA;
// The main options' height: the constant unless it is missing (then the design height); never below 0.
int32_t MainOptionsHeight(int32_t Constant, int32_t DesignHeight) noexcept;

} // namespace Wizardfrms_ns
