// Text-encoding objects of the platform: the byte-order mark (preamble) and the byte form of a text.
#include "Platform/TextEncoding.h"

#include "Platform/Encoding.h"

namespace Platform {

namespace {
constexpr uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr uint8_t kUtf16LEMark[] = {0xFF, 0xFE};
constexpr uint8_t kUtf16BEMark[] = {0xFE, 0xFF};
} // namespace

const TEncoding* TEncoding::ANSI() noexcept {
    static const TEncoding encoding(TKind::Ansi, nullptr, 0);
    return &encoding;
}

const TEncoding* TEncoding::UTF8() noexcept {
    static const TEncoding encoding(TKind::Utf8, kUtf8Mark, sizeof kUtf8Mark);
    return &encoding;
}

const TEncoding* TEncoding::Unicode() noexcept {
    static const TEncoding encoding(TKind::Utf16LE, kUtf16LEMark, sizeof kUtf16LEMark);
    return &encoding;
}

const TEncoding* TEncoding::BigEndianUnicode() noexcept {
    static const TEncoding encoding(TKind::Utf16BE, kUtf16BEMark, sizeof kUtf16BEMark);
    return &encoding;
}

std::string TEncoding::GetBytes(std::u16string_view text) const {
    switch (kind_) {
    case TKind::Ansi:
        return Utf16ToCp1252(text);
    case TKind::Utf8:
        return Utf16ToUtf8(text);
    case TKind::Utf16LE:
    case TKind::Utf16BE:
        break;
    }
    const bool little = kind_ == TKind::Utf16LE;
    std::string out;
    out.reserve(text.size() * 2);
    for (const char16_t ch : text) {
        const auto low = static_cast<char>(ch & 0xFF);
        const auto high = static_cast<char>(ch >> 8);
        out.push_back(little ? low : high);
        out.push_back(little ? high : low);
    }
    return out;
}

} // namespace Platform
