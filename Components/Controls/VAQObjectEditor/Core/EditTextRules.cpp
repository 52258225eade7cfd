// The editors' text rules: cutting to limits, the time formats and their reading, the number field's integer.
#include "Components/Controls/VAQObjectEditor/Core/EditTextRules.h"

#include <algorithm>
#include <limits>

namespace Vaq_ctrls {

namespace {

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// One piece of a time format: a field (width 0: any) or a separator character.
struct TTimePiece {
    char16_t Separator = 0;
    int32_t Width = 0;
    bool Signed = false;
    int32_t Pad = 0; // zero-padding of the shown field
};

struct TTimeFormat {
    std::array<TTimePiece, 8> Pieces;
    int32_t Count = 0;
    std::array<int32_t, 5> Divisors;
};

const TTimeFormat& FormatOf(uint32_t Format) {
    static const TTimeFormat formats[TimeFormatCount] = {
        {{{{0, 6, true, 6}}}, 1, {1, 0, 0, 0, 0}},
        {{{{0, 0, true, 0}, {u':'}, {0, 2, false, 2}, {u':'}, {0, 2, false, 2}}}, 5, {3600, 60, 1, 0, 0}},
        {{{{0, 2, true, 2}, {u':'}, {0, 2, false, 2}, {u':'}, {0, 2, false, 2}, {u'.'}, {0, 4, false, 4}}},
         7,
         {3600000, 60000, 1000, 1, 0}},
        {{}, 0, {0, 0, 0, 0, 0}},
    };
    return formats[std::min(Format, TimeFormatCount - 1)];
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

} // namespace

bool CutToLimits(UnicodeString& Text, int32_t MaxChars, int32_t MaxBytes) {
    const size_t maxChars = MaxChars < 0 ? 0 : size_t(MaxChars);
    const int64_t maxBytes = MaxBytes < 0 ? 0 : MaxBytes;
    size_t end = 0;
    int64_t bytes = 0;
    while (end < Text.size()) {
        const char16_t c = Text[end];
        size_t units = 1;
        int64_t size = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (IsHigh(c) && end + 1 < Text.size() && IsLow(Text[end + 1])) {
            units = 2;
            size = 4;
        }
        if (end + units > maxChars || bytes + size > maxBytes)
            break;
        end += units;
        bytes += size;
    }
    if (end == Text.size())
        return false;
    Text.resize(end);
    return true;
}

const std::array<int32_t, 5>& TimeDivisors(uint32_t Format) {
    return FormatOf(Format).Divisors;
}

UnicodeString FormatTimeText(uint32_t Format, int64_t Value) {
    const TTimeFormat& format = FormatOf(Format);
    int64_t rest = Value < 0 ? 0 : Value;
    UnicodeString text;
    int32_t field = 0;
    for (int32_t i = 0; i < format.Count; ++i) {
        const TTimePiece& piece = format.Pieces[i];
        if (piece.Separator) {
            text += piece.Separator;
            continue;
        }
        const int32_t divisor = format.Divisors[field++];
        const int64_t number = divisor ? rest / divisor : 0;
        if (divisor)
            rest %= divisor;
        std::u16string digits;
        for (const char c : std::to_string(number))
            digits += char16_t(c);
        if (int32_t(digits.size()) < piece.Pad)
            digits.insert(0, size_t(piece.Pad) - digits.size(), u'0');
        text += digits;
    }
    return text;
}

int32_t ParseTimeText(uint32_t Format, std::u16string_view Text, std::array<int64_t, 5>& Fields) {
    Fields.fill(0);
    const TTimeFormat& format = FormatOf(Format);
    size_t at = 0;
    int32_t read = 0;
    for (int32_t i = 0; i < format.Count; ++i) {
        const TTimePiece& piece = format.Pieces[i];
        if (piece.Separator) {
            if (at >= Text.size() || Text[at] != piece.Separator)
                break;
            ++at;
            continue;
        }
        while (at < Text.size() && IsBlank(Text[at]))
            ++at;
        size_t limit = piece.Width > 0 ? std::min(Text.size(), at + size_t(piece.Width)) : Text.size();
        bool negative = false;
        if (piece.Signed && at < limit && (Text[at] == u'-' || Text[at] == u'+')) {
            negative = Text[at] == u'-';
            ++at;
        }
        int64_t number = 0;
        int32_t digits = 0;
        while (at < limit && Text[at] >= u'0' && Text[at] <= u'9') {
            if (digits < 12)
                number = number * 10 + (Text[at] - u'0');
            ++digits;
            ++at;
        }
        if (digits == 0)
            break;
        Fields[read++] = negative ? -number : number;
    }
    return read;
}

std::optional<int32_t> TimeTextValue(uint32_t Format, std::u16string_view Text, int32_t Sign, int32_t Min,
                                     int32_t Max) {
    std::array<int64_t, 5> fields;
    const int32_t count = ParseTimeText(Format, Text, fields);
    if (count < 1 || count > 5)
        return std::nullopt;
    const std::array<int32_t, 5>& divisors = TimeDivisors(Format);
    int64_t value = 0;
    for (int32_t i = 0; i < count; ++i)
        value += fields[i] * divisors[i];
    value *= Sign < 0 ? -1 : 1;
    if (value > Max)
        value = Max;
    if (value < Min)
        value = Min;
    return int32_t(value);
}

int64_t NumberFieldValue(std::u16string_view Text) {
    size_t at = 0;
    size_t end = Text.size();
    while (at < end && IsBlank(Text[at]))
        ++at;
    while (end > at && IsBlank(Text[end - 1]))
        --end;
    bool negative = false;
    if (at < end && (Text[at] == u'-' || Text[at] == u'+')) {
        negative = Text[at] == u'-';
        ++at;
    }
    if (at == end)
        return NoNumber;
    uint64_t number = 0;
    constexpr uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max());
    for (; at < end; ++at) {
        const char16_t c = Text[at];
        if (c < u'0' || c > u'9')
            return NoNumber;
        const uint64_t digit = uint64_t(c - u'0');
        if (number > (limit + 1 - digit) / 10)
            return NoNumber;
        number = number * 10 + digit;
    }
    if (!negative && number > limit)
        return NoNumber;
    return negative ? int64_t(0 - number) : int64_t(number);
}

} // namespace Vaq_ctrls
