// The rules of the system-settings page's state indicators and peak-meter options without a toolkit: how many
// indicator rows a wizard mode shows and what a row is called, how long a state text may be, the five scale-colour
// columns and the order of the other colours, the up-downs' ranges from the hardware database's terms, and which
// keys count as digits for the peak-meter edits.
#pragma once

#include "Platform/UnicodeString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Wizardfrms_ns {

// Whether the wizard mode has main views, state indicators and peak-meter options (modes 1 to 3).
bool HasWizardViews(uint8_t WizardMode);
// The state rows a wizard mode shows: 4, 3 in mode 3, none in the modes without views.
uint32_t StateRowCount(uint8_t WizardMode);
// "Status <row + 1>".
UnicodeString StateElementName(uint32_t Row);

// The most UTF-16 units a state text keeps.
inline constexpr size_t StateTextMaxLength = 16;
// The text cut to the most units given, never between the two halves of a surrogate pair (a first half left alone at
// the end goes too).
UnicodeString CutStateText(std::u16string_view Text, size_t MaxLength = StateTextMaxLength);

// A scale-colour column: its caption and the colour code it stands for.
struct TScaleColourColumn {
    const char16_t* Caption;
    uint32_t Tag;
};
// "Yellow" 1, "Red" 2, "Green" 4, "White" 15, "Blue" 5; the other-colour column follows them.
const std::array<TScaleColourColumn, 5>& ScaleColourColumns();
// The caption of the other-colour column.
inline constexpr const char16_t* OtherColourCaption = u"CB-OTHER";
// The column of the colour code among the five, -1 for none.
int ScaleColourColumnOf(uint32_t ColourCode);
// The width of the scale-colour row: 20 pixels a column and 25 more.
int ScaleColoursWidth(int Columns);

// A colour code of a palette as the other-colour choice sees it.
struct TPaletteColour {
    uint32_t ID = 0;
    bool Preferred = false;
};
// The positions in the list of the colours the other-colour cell offers, in their order: the preferred ones
// first, each group by ascending id; the five column colours are left out.
std::vector<size_t> OtherColourOrder(const std::vector<TPaletteColour>& Colours);

// An up-down's range from a relation's terms: the minimum and the maximum when the terms are exactly two decimal
// numbers (a leading minus allowed), nothing otherwise.
struct TValueRange {
    int32_t Min = 0;
    int32_t Max = 0;
    bool operator==(const TValueRange&) const = default;
};
std::optional<TValueRange> RangeOfTerms(const std::vector<UnicodeString>& Terms);

// The relations of the two up-downs' ranges.
inline constexpr const char16_t* RedBarOverRangeKey = u"WizOptionsFrm_RedBarOver_MinMaxdBList";
inline constexpr const char16_t* ZeroOffsetRangeKey = u"WizOptionsFrm_ZeroOffset_MinMaxdBList";

// Whether a key counts as a digit for the peak-meter edits: the digits of the main keyboard (codes 0x30 to 0x39),
// not those of the numeric pad.
bool IsMainDigitKey(int Key, bool Keypad);
// The edit's text as a number: an optional minus and decimal digits, else 0.
int32_t EditNumber(std::u16string_view Text);

} // namespace Wizardfrms_ns
