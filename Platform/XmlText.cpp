// Character, encoding and position rules of the XML document: what it checks before parsing.
#include "Platform/XmlText.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::XmlText {

namespace {

// Longest stretch of the faulty line kept on either side of the fault in TXmlParseError::SrcText.
constexpr size_t kSrcTextHalfWidth = 160;

} // namespace

// ---------------------------------------------------------------------------------------------
// Characters and names

bool IsXmlChar(char32_t c) noexcept {
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c <= 0xD7FF)
        return true;
    if (c < 0xE000)
        return false;
    if (c <= 0xFFFD)
        return true;
    return c >= 0x10000 && c <= 0x10FFFF;
}

namespace {

bool IsNameStartChar(char32_t c) noexcept {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) noexcept {
    if (IsNameStartChar(c))
        return true;
    return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
}

// Walks the code points of a UTF-16 text; an unpaired surrogate comes out as itself.
template <class F>
bool ForEachCodePoint(std::u16string_view s, F&& f) {
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (!f(c))
            return false;
    }
    return true;
}

} // namespace

void CheckName(std::u16string_view name) {
    bool first = true;
    const bool ok = !name.empty() && ForEachCodePoint(name, [&](char32_t c) {
        const bool good = first ? IsNameStartChar(c) : IsNameChar(c);
        first = false;
        return good;
    });
    if (!ok)
        throw Exception(Format(u"\"%s\" is not a valid XML name.", name));
}

void CheckText(std::u16string_view text) {
    char32_t bad = 0;
    const bool ok = ForEachCodePoint(text, [&](char32_t c) {
        bad = c;
        return IsXmlChar(c);
    });
    if (!ok)
        throw Exception(Format(u"The character U+%04X is not allowed in XML text.", static_cast<unsigned>(bad)));
}

// Decodes UTF-8 that may hold malformed sequences (each bad byte becomes U+FFFD).
UnicodeString DecodeLenient(std::string_view s) {
    UnicodeString out;
    std::u16string part;
    size_t bad = 0;
    while (!s.empty()) {
        if (Utf8ToUtf16(s, part, &bad)) {
            out += part;
            break;
        }
        std::u16string good;
        Utf8ToUtf16(s.substr(0, bad), good);
        out += good;
        out += u'\xFFFD';
        s.remove_prefix(bad + 1);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Scanning the decoded bytes before the parser sees them

namespace {

bool IsPredefinedReference(const char* p, size_t n) noexcept {
    const std::string_view s(p, std::min<size_t>(n, 6));
    switch (s.size() > 1 ? s[1] : 0) {
    case 'a':
        return s.starts_with("&amp;") || s.starts_with("&apos;");
    case 'l':
        return s.starts_with("&lt;");
    case 'g':
        return s.starts_with("&gt;");
    case 'q':
        return s.starts_with("&quot;");
    default:
        return false;
    }
}

// Checks the reference that starts at s[0] == '&'. Sets the detail text for an undefined entity.
TXmlErrorCode CheckReference(std::string_view s, UnicodeString& detail) {
    if (s.size() > 1 && s[1] == '#') {
        size_t i = 2;
        const bool hex = i < s.size() && s[i] == 'x';
        if (hex)
            ++i;
        const size_t digitsStart = i;
        uint32_t value = 0;
        bool overflow = false;
        for (; i < s.size(); ++i) {
            const char ch = s[i];
            uint32_t digit;
            if (ch >= '0' && ch <= '9') {
                digit = static_cast<uint32_t>(ch - '0');
            } else if (hex && ch >= 'a' && ch <= 'f') {
                digit = static_cast<uint32_t>(ch - 'a' + 10);
            } else if (hex && ch >= 'A' && ch <= 'F') {
                digit = static_cast<uint32_t>(ch - 'A' + 10);
            } else {
                break;
            }
            value = value * (hex ? 16 : 10) + digit;
            if (value > 0x10FFFF)
                overflow = true, value = 0x110000;
        }
        if (i == digitsStart || i >= s.size() || s[i] != ';')
            return TXmlErrorCode::BadReference;
        if (overflow || !IsXmlChar(value))
            return TXmlErrorCode::InvalidCharacter;
        return TXmlErrorCode::None;
    }
    size_t i = 1;
    while (i < s.size() && s[i] != ';' && i < 64) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        if (ch < 0x80 && !IsNameChar(ch))
            break;
        ++i;
    }
    if (i == 1 || i >= s.size() || s[i] != ';' || !IsNameStartChar(static_cast<unsigned char>(s[1]))) {
        return TXmlErrorCode::BadReference;
    }
    if (IsPredefinedReference(s.data(), s.size()))
        return TXmlErrorCode::None;
    detail = u" Entity: \"";
    detail += DecodeLenient(s.substr(1, i - 1));
    detail += u"\".";
    return TXmlErrorCode::UndefinedEntity;
}

// Tells for a position whether it stands where "&" starts a reference: in character data or an
// attribute value, as opposed to a comment, a CDATA section, a processing instruction or the
// document type declaration. Start and end tags count with the character data, since "&" inside a
// tag is either in an attribute value or an error anyway. The markup is lexed just far enough: the
// positions asked must grow, and each byte is looked at once over all questions.
class TMarkupContext {
public:
    explicit TMarkupContext(std::string_view text) noexcept : s_(text) {}

    bool InReferenceContext(size_t offset) noexcept {
        while (pos_ < offset) {
            switch (state_) {
            case TState::Text: {
                const size_t p = Find("<", offset);
                if (p == npos) {
                    pos_ = offset;
                    break;
                }
                const std::string_view at = s_.substr(p);
                if (at.starts_with("<!--")) {
                    Go(TState::Comment, p + 4);
                } else if (at.starts_with("<![CDATA[")) {
                    Go(TState::CData, p + 9);
                } else if (at.starts_with("<!")) {
                    depth_ = 1;
                    Go(TState::DocType, p + 2);
                } else if (at.starts_with("<?")) {
                    Go(TState::PI, p + 2);
                } else {
                    Go(TState::Text, p + 1);
                }
                break;
            }
            case TState::Comment:
                Leave("-->", TState::Text, offset);
                break;
            case TState::CData:
                Leave("]]>", TState::Text, offset);
                break;
            case TState::PI:
                Leave("?>", TState::Text, offset);
                break;
            case TState::DocType: {
                const size_t p = s_.substr(0, offset).find_first_of("\"'<>", pos_);
                if (p == npos) {
                    pos_ = offset;
                    break;
                }
                const std::string_view at = s_.substr(p);
                if (s_[p] == '"' || s_[p] == '\'') {
                    quote_ = s_[p];
                    Go(TState::DocTypeQuote, p + 1);
                } else if (at.starts_with("<!--")) {
                    Go(TState::DocTypeComment, p + 4);
                } else if (at.starts_with("<?")) {
                    Go(TState::DocTypePI, p + 2);
                } else if (s_[p] == '<') {
                    ++depth_;
                    Go(TState::DocType, p + 1);
                } else {
                    Go(--depth_ == 0 ? TState::Text : TState::DocType, p + 1);
                }
                break;
            }
            case TState::DocTypeQuote:
                Leave(std::string_view(&quote_, 1), TState::DocType, offset);
                break;
            case TState::DocTypeComment:
                Leave("-->", TState::DocType, offset);
                break;
            case TState::DocTypePI:
                Leave("?>", TState::DocType, offset);
                break;
            }
        }
        return state_ == TState::Text;
    }

private:
    enum class TState { Text, Comment, CData, PI, DocType, DocTypeQuote, DocTypeComment, DocTypePI };
    static constexpr size_t npos = std::string_view::npos;

    // The search ends where a match could no longer begin before the offset.
    size_t Find(std::string_view what, size_t offset) const noexcept {
        size_t from = pos_;
        while (from < offset) {
            const void* hit = std::memchr(s_.data() + from, what[0], offset - from);
            if (hit == nullptr)
                return npos;
            const size_t p = static_cast<size_t>(static_cast<const char*>(hit) - s_.data());
            if (s_.substr(p).starts_with(what))
                return p;
            from = p + 1;
        }
        return npos;
    }
    void Go(TState state, size_t pos) noexcept {
        state_ = state;
        pos_ = pos;
    }
    void Leave(std::string_view end, TState next, size_t offset) noexcept {
        const size_t p = Find(end, offset);
        if (p == npos) {
            pos_ = offset;
        } else {
            Go(next, p + end.size());
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    TState state_ = TState::Text;
    char quote_ = '"';
    int depth_ = 0;
};

// The bytes of a stretch that need a closer look, as a bit mask (bit k for byte k): non-ASCII,
// control characters other than tab, line feed and carriage return, and "&".
#if defined(__SSE2__)
constexpr size_t kStride = 16;

inline uint64_t BytesToLookAt(const unsigned char* p) noexcept {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed compare: bytes from 0x80 on count as below 0x20 too, and are looked at anyway.
    const __m128i control = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
    const __m128i allowed =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x09)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x0A))),
                     _mm_cmpeq_epi8(v, _mm_set1_epi8(0x0D)));
    const __m128i look = _mm_or_si128(_mm_andnot_si128(allowed, control), _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
    return static_cast<uint32_t>(_mm_movemask_epi8(look));
}
#else
constexpr size_t kStride = 8;
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// The high bit of every byte of x that is zero, exactly (no false hits above a zero byte).
inline uint64_t ZeroBytes(uint64_t x) noexcept {
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

inline uint64_t BytesToLookAt(const unsigned char* p) noexcept {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    const uint64_t control = ZeroBytes(w & (kOnes * 0xE0));
    const uint64_t allowed =
        ZeroBytes(w ^ (kOnes * 0x09)) | ZeroBytes(w ^ (kOnes * 0x0A)) | ZeroBytes(w ^ (kOnes * 0x0D));
    // The high bit of each byte to look at: byte k gives bit 8k + 7.
    return (w & kHighs) | (control & ~allowed) | ZeroBytes(w ^ (kOnes * '&'));
}
#endif

// The index of the first byte flagged in a mask of BytesToLookAt.
inline size_t FirstFlagged(uint64_t mask) noexcept {
#if defined(__SSE2__)
    return static_cast<size_t>(std::countr_zero(mask));
#else
    return static_cast<size_t>(std::countr_zero(mask)) / 8;
#endif
}

} // namespace

// One pass before the parser: strict UTF-8, the XML character set, and every reference other than
// the five predefined ones (which the parser would keep as plain text). Plain ASCII runs a word at
// a time.
TScanResult ScanUtf8(std::string_view text) {
    TScanResult r;
    TMarkupContext context(text);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    const auto fail = [&](TXmlErrorCode code) {
        r.code = code;
        r.offset = i;
        return r;
    };
    while (i < n) {
        if (i + kStride <= n) {
            const uint64_t look = BytesToLookAt(p + i);
            if (look == 0) {
                i += kStride;
                continue;
            }
            i += FirstFlagged(look);
        }
        const unsigned c = p[i];
        if (c < 0x80) {
            if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
                return fail(TXmlErrorCode::InvalidCharacter);
            if (c == '&' && !IsPredefinedReference(text.data() + i, n - i) && context.InReferenceContext(i)) {
                const TXmlErrorCode code = CheckReference(text.substr(i), r.detail);
                if (code != TXmlErrorCode::None)
                    return fail(code);
            }
            ++i;
            continue;
        }
        size_t len;
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else {
            return fail(TXmlErrorCode::InvalidEncoding);
        }
        if (i + len > n || p[i + 1] < lo || p[i + 1] > hi)
            return fail(TXmlErrorCode::InvalidEncoding);
        for (size_t k = 2; k < len; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return fail(TXmlErrorCode::InvalidEncoding);
        }
        // U+FFFE and U+FFFF are the only encodable characters above U+D7FF that XML refuses.
        if (c == 0xEF && p[i + 1] == 0xBF && p[i + 2] >= 0xBE)
            return fail(TXmlErrorCode::InvalidCharacter);
        i += len;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Encodings

// UTF-16 bytes to UTF-8; an unpaired surrogate or an odd byte at the end stops the conversion and
// answers false with out holding what was converted up to it.
bool Utf16BytesToUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / 2;
    const auto unit = [&](size_t k) -> char32_t {
        return bigEndian ? (char32_t(p[2 * k]) << 8) | p[2 * k + 1] : (char32_t(p[2 * k + 1]) << 8) | p[2 * k];
    };
    // The length first (a surrogate pair gives 4 bytes, its two units counted 2 + 2), then the
    // bytes through a pointer.
    size_t length = 0;
    for (size_t k = 0; k < units; ++k) {
        const char32_t c = unit(k);
        length += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c <= 0xDFFF) ? 2 : 3;
    }
    out.resize(length);
    char* o = out.data();
    bool ok = bytes.size() % 2 == 0;
    for (size_t k = 0; k < units; ++k) {
        char32_t c = unit(k);
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c > 0xDBFF || k + 1 >= units) {
                ok = false;
                break;
            }
            const char32_t low = unit(k + 1);
            if (low < 0xDC00 || low > 0xDFFF) {
                ok = false;
                break;
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++k;
        }
        if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (c >> 12));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (c >> 18));
            *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return ok;
}

namespace {

bool SameAscii(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// The encoding named in the declaration of an 8-bit document. Answers false for a name this
// reader does not know, with the offset of that name.
bool DeclaredEncoding(std::string_view bytes, TSourceEncoding& encoding, size_t& offset) {
    encoding = TSourceEncoding::Utf8;
    if (bytes.substr(0, 5) != "<?xml" || bytes.size() < 6 ||
        !(bytes[5] == ' ' || bytes[5] == '\t' || bytes[5] == '\r' || bytes[5] == '\n')) {
        return true;
    }
    const std::string_view decl = bytes.substr(0, std::min<size_t>(bytes.size(), 512));
    const size_t end = decl.find("?>");
    if (end == std::string_view::npos)
        return true; // the parser reports the broken declaration
    const std::string_view head = decl.substr(0, end);
    size_t pos = head.find("encoding");
    if (pos == std::string_view::npos)
        return true;
    pos += 8;
    const auto skipBlanks = [&] {
        while (pos < head.size() && (head[pos] == ' ' || head[pos] == '\t' || head[pos] == '\r' || head[pos] == '\n'))
            ++pos;
    };
    skipBlanks();
    if (pos >= head.size() || head[pos] != '=')
        return true;
    ++pos;
    skipBlanks();
    if (pos >= head.size() || (head[pos] != '"' && head[pos] != '\''))
        return true;
    const char quote = head[pos++];
    const size_t close = head.find(quote, pos);
    if (close == std::string_view::npos)
        return true;
    const std::string_view name = head.substr(pos, close - pos);
    offset = pos;
    if (SameAscii(name, "UTF-8") || SameAscii(name, "UTF8") || SameAscii(name, "US-ASCII") ||
        SameAscii(name, "ASCII") || SameAscii(name, "UTF-16") || SameAscii(name, "UTF16")) {
        // An 8-bit document that calls itself UTF-16 is read as what its bytes are.
        encoding = TSourceEncoding::Utf8;
    } else if (SameAscii(name, "ISO-8859-1") || SameAscii(name, "ISO8859-1") || SameAscii(name, "Latin1")) {
        encoding = TSourceEncoding::Latin1;
    } else if (SameAscii(name, "windows-1252") || SameAscii(name, "cp1252")) {
        encoding = TSourceEncoding::Cp1252;
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Positions

namespace {

// Number of UTF-16 code units of a stretch of (possibly malformed) UTF-8.
int64_t Utf16Units(std::string_view s) noexcept {
    int64_t units = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80)
            ++units;
        if (c >= 0xF0)
            ++units;
    }
    return units;
}

} // namespace

TPosition PositionOf(std::string_view text, size_t offset) noexcept {
    TPosition pos;
    offset = std::min(offset, text.size());
    for (size_t i = 0; i < offset; ++i) {
        const char c = text[i];
        if (c == '\n') {
            if (!(i > 0 && text[i - 1] == '\r'))
                ++pos.line;
            pos.lineStart = i + 1;
        } else if (c == '\r') {
            ++pos.line;
            pos.lineStart = i + 1;
        }
    }
    pos.column = static_cast<int32_t>(Utf16Units(text.substr(pos.lineStart, offset - pos.lineStart)) + 1);
    pos.filePos = Utf16Units(text.substr(0, offset));
    return pos;
}

namespace {

bool IsContinuation(char c) noexcept {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

UnicodeString SourceLine(std::string_view text, size_t lineStart, size_t offset) {
    offset = std::min(offset, text.size());
    size_t lineEnd = text.find_first_of("\r\n", offset);
    if (lineEnd == std::string_view::npos)
        lineEnd = text.size();
    size_t from = lineStart;
    if (offset - from > kSrcTextHalfWidth) {
        from = offset - kSrcTextHalfWidth;
        while (from < offset && IsContinuation(text[from]))
            ++from;
    }
    size_t to = lineEnd;
    if (to - offset > kSrcTextHalfWidth) {
        to = offset + kSrcTextHalfWidth;
        while (to > offset && IsContinuation(text[to]))
            --to;
    }
    return DecodeLenient(text.substr(from, to - from));
}

} // namespace Platform::XmlText
