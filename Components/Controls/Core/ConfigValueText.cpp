// The integer that the configurable edit control reads from the start of its text.
#include "Components/Controls/Core/ConfigValueText.h"

namespace Vaqconfig_ns {

namespace {

int DigitValue(char16_t c, bool hex) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (hex && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (hex && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

int32_t ReadLeadingInteger(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    bool hex = false;
    if (i < text.size() && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
               i + 2 < text.size() && DigitValue(text[i + 2], true) >= 0) {
        hex = true;
        i += 2;
    }
    const uint64_t base = hex ? 16 : 10;
    // Hexadecimal texts may fill all 32 bits; decimal ones stay within the signed range.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], hex);
        if (d < 0 || value * base + static_cast<uint64_t>(d) > limit)
            break;
        value = value * base + static_cast<uint64_t>(d);
    }
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

} // namespace Vaqconfig_ns
