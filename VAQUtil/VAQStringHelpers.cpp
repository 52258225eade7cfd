// Small text helpers: code page 1252 conversion, character and token counting, token access, XML-safe escaping.
#include "VAQUtil/VAQStringHelpers.h"

#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"

#include <algorithm>

namespace Vaqutil_ns {

AnsiString& StrToAnsi1252(AnsiString& dest, std::u16string_view source) {
    dest = AnsiString(Platform::Utf16ToCp1252(source));
    return dest;
}

int32_t CountChar(std::u16string_view text, char16_t ch) {
    return static_cast<int32_t>(std::count(text.begin(), text.end(), ch));
}

int32_t CountTokens(char16_t separator, std::u16string_view text, std::deque<uint32_t>* positions) {
    if (text.empty())
        return 0;
    int32_t count = 1;
    for (size_t hit = text.find(separator); hit != std::u16string_view::npos; hit = text.find(separator, hit + 1)) {
        ++count;
        if (positions)
            positions->push_back(static_cast<uint32_t>(hit + 1));
    }
    return count;
}

bool GetToken(char16_t separator, std::u16string_view text, uint32_t index, UnicodeString& dest) {
    std::deque<uint32_t> positions;
    const int32_t count = CountTokens(separator, text, &positions);
    if (count <= 0 || index >= static_cast<uint32_t>(count))
        return false;
    if (positions.empty()) {
        dest = Trim(text);
        return true;
    }
    // Separator positions are 1-based; the token lies between the separator before it (or the
    // text's start) and the one after it (or the text's end).
    const size_t begin = index == 0 ? 0 : positions[index - 1];
    const size_t end = index < positions.size() ? positions[index] - 1 : text.size();
    if (end <= begin)
        dest.clear();
    else
        dest = Trim(text.substr(begin, end - begin));
    return true;
}

namespace {

// Character classes of a Unicode-aware C library (control: Cc, Zl, Zp; white space: the ASCII
// blanks and the separators Zs, Zl, Zp without the no-break spaces U+00A0, U+2007 and U+202F),
// fixed here so that the result never depends on the process locale.
bool IsControlOrSpace(char16_t ch) noexcept {
    if (ch <= 0x20)
        return true;
    if (ch < 0x7F)
        return false;
    if (ch <= 0x9F)
        return true;
    switch (ch) {
    case 0x1680:
    case 0x2000:
    case 0x2001:
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2008:
    case 0x2009:
    case 0x200A:
    case 0x2028:
    case 0x2029:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return false;
    }
}

void AppendEscape(std::u16string& out, char16_t ch, bool report) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    out += u'\\';
    out += u'u';
    out += digits[(ch >> 12) & 0xF];
    out += digits[(ch >> 8) & 0xF];
    out += digits[(ch >> 4) & 0xF];
    out += digits[ch & 0xF];
    if (report)
        Platform::OutputDebugString(
            Platform::Format(u"%s - found invalid char(0x%08x)", u"ReplaceInvalidXmlChar", static_cast<unsigned>(ch)));
}

} // namespace

std::u16string ReplaceInvalidXmlChar(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (Platform::IsHighSurrogate(ch) && i + 1 < text.size() && Platform::IsLowSurrogate(text[i + 1])) {
            out += ch;
            out += text[++i];
            continue;
        }
        bool invalid;
        if (ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n')
            invalid = false;
        else
            invalid = IsControlOrSpace(ch) || Platform::IsHighSurrogate(ch) || Platform::IsLowSurrogate(ch) ||
                      ch == 0xFFFE || ch == 0xFFFF;
        if (invalid)
            AppendEscape(out, ch, ch != u'\f');
        else
            out += ch;
    }
    return out;
}

} // namespace Vaqutil_ns
