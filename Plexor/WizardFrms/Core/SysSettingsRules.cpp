// The system-settings page's rules for its state indicators and peak-meter options.
#include "Plexor/WizardFrms/Core/SysSettingsRules.h"

#include "Platform/Format.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Wizardfrms_ns {

namespace {

bool IsHighSurrogate(char16_t Unit) {
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}

// A decimal number with an optional leading minus, within 32 bits; nothing for any other text.
std::optional<int32_t> DecimalOf(std::u16string_view Text) {
    while (!Text.empty() && Text.front() == u' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == u' ')
        Text.remove_suffix(1);
    const bool Negative = !Text.empty() && Text.front() == u'-';
    if (Negative)
        Text.remove_prefix(1);
    if (Text.empty() || Text.size() > 10)
        return std::nullopt;
    int64_t Value = 0;
    for (char16_t Unit : Text) {
        if (Unit < u'0' || Unit > u'9')
            return std::nullopt;
        Value = Value * 10 + (Unit - u'0');
    }
    Value = Negative ? -Value : Value;
    if (Value < std::numeric_limits<int32_t>::min() || Value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(Value);
}

} // namespace

bool HasWizardViews(uint8_t WizardMode) {
    return WizardMode >= 1 && WizardMode <= 3;
}

uint32_t StateRowCount(uint8_t WizardMode) {
    if (!HasWizardViews(WizardMode))
        return 0;
    return WizardMode == 3 ? 3 : 4;
}

UnicodeString StateElementName(uint32_t Row) {
    return Platform::Format(u"Status %u", Row + 1);
}

UnicodeString CutStateText(std::u16string_view Text, size_t MaxLength) {
    size_t Length = std::min(Text.size(), MaxLength);
    // The last unit kept must not be the first half of a pair whose second half is cut off (or was already: an
    // edit field that counts units may have cut it).
    if (Length > 0 && IsHighSurrogate(Text[Length - 1]))
        --Length;
    return UnicodeString(Text.substr(0, Length));
}

const std::array<TScaleColourColumn, 5>& ScaleColourColumns() {
    static const std::array<TScaleColourColumn, 5> Columns = {
        {{u"Yellow", 1}, {u"Red", 2}, {u"Green", 4}, {u"White", 15}, {u"Blue", 5}}};
    return Columns;
}

int ScaleColourColumnOf(uint32_t ColourCode) {
    const auto& Columns = ScaleColourColumns();
    for (size_t Column = 0; Column < Columns.size(); ++Column)
        if (Columns[Column].Tag == ColourCode)
            return static_cast<int>(Column);
    return -1;
}

int ScaleColoursWidth(int Columns) {
    return 20 * Columns + 25;
}

std::vector<size_t> OtherColourOrder(const std::vector<TPaletteColour>& Colours) {
    std::vector<size_t> Order;
    for (size_t At = 0; At < Colours.size(); ++At)
        if (ScaleColourColumnOf(Colours[At].ID) < 0)
            Order.push_back(At);
    std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) {
        if (Colours[A].Preferred != Colours[B].Preferred)
            return Colours[A].Preferred;
        return Colours[A].ID < Colours[B].ID;
    });
    return Order;
}

std::optional<TValueRange> RangeOfTerms(const std::vector<UnicodeString>& Terms) {
    if (Terms.size() != 2)
        return std::nullopt;
    const std::optional<int32_t> Min = DecimalOf(Terms[0]);
    const std::optional<int32_t> Max = DecimalOf(Terms[1]);
    if (!Min || !Max)
        return std::nullopt;
    return TValueRange{*Min, *Max};
}

bool IsMainDigitKey(int Key, bool Keypad) {
    return !Keypad && Key >= 0x30 && Key <= 0x39;
}

int32_t EditNumber(std::u16string_view Text) {
    return DecimalOf(Text).value_or(0);
}

} // namespace Wizardfrms_ns
