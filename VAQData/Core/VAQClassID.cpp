// Text form of class ids.
#include "VAQData/Core/VAQClassID.h"

namespace Bo_ns {

namespace {

void AppendHex(UnicodeString& out, uint64_t value, int digits) {
    static constexpr char16_t Hex[] = u"0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(Hex[(value >> shift) & 0xF]);
}

} // namespace

UnicodeString ClassIDToString(const TVAQClassID& id) {
    UnicodeString out;
    out.reserve(38);
    out.push_back(u'{');
    AppendHex(out, id.Data1, 8);
    out.push_back(u'-');
    AppendHex(out, id.Data2, 4);
    out.push_back(u'-');
    AppendHex(out, id.Data3, 4);
    out.push_back(u'-');
    AppendHex(out, id.Data4[0], 2);
    AppendHex(out, id.Data4[1], 2);
    out.push_back(u'-');
    for (int i = 2; i < 8; ++i)
        AppendHex(out, id.Data4[i], 2);
    out.push_back(u'}');
    return out;
}

} // namespace Bo_ns
