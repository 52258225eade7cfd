// Texts of IPv4 addresses and four-character codes, hexadecimal text of streams, character filters and bit search.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string_view>

namespace Platform {
class TStream;
}

namespace Vaqutil_ns {

// ---- IPv4 addresses: a.b.c.d is a * 2^24 + b * 2^16 + c * 2^8 + d ----

// "%d.%d.%d.%d" of the four bytes, the most significant first.
UnicodeString IP4ToStr(uint32_t address);
// Writes the text into dest; always true.
bool IP4ToStr(uint32_t address, UnicodeString& dest);
// The text in a buffer of the calling thread (IP4ToStr<char> narrow, IP4ToStr<char16_t> wide);
// the next call of the same form on the same thread overwrites it.
template <class C>
const C* IP4ToStr(uint32_t address);
template <>
const char* IP4ToStr<char>(uint32_t address);
template <>
const char16_t* IP4ToStr<char16_t>(uint32_t address);

// Reads the text like the scan pattern "%u.%u.%u.%u": four unsigned decimal numbers separated by
// dots, each below 256; whatever follows the fourth number is ignored. On success stores the
// address and answers true; otherwise answers false and leaves address untouched.
bool StrToIP4(std::u16string_view text, uint32_t& address);
// The same for a plain zero-terminated wide text; a null text gives false.
bool StrToIP4(const char16_t* text, uint32_t& address);

// ---- Four-character codes: the first character in the most significant byte ----

// The bytes of the first four characters, shifted in from the right; missing characters count
// as 0 ("ABC" gives 0x41424300).
uint32_t StrToFourCC(std::string_view text);
// The four bytes as characters, most significant first, zero bytes as blanks, trimmed.
AnsiString FourCCToStr(uint32_t code);

// ---- Hexadecimal text of binary data ----

// Appends length bytes read from the stream's position as two upper-case hexadecimal digits each.
// A length of 0, or one not less than the stream's size, means the stream's size. Throws the
// stream's read error (and appends nothing) when the stream holds fewer bytes from its position.
void StreamToHexText(Platform::TStream& stream, UnicodeString& text, int64_t length);
// Writes the bytes the text gives to the stream: the text is lower-cased; a single quote toggles a
// literal mode that writes each character's low byte; otherwise blanks are skipped, "a"-"f" and
// the digits give their values and every other character 0; the values pair up as high and low
// halves of bytes, and an unpaired last value is dropped.
void HexTextToStream(std::u16string_view text, Platform::TStream& stream);

// ---- Character filters ----

// The text without every character that is not an ASCII letter or digit.
AnsiString KeepAlphaNumeric(std::string_view text);
UnicodeString KeepAlphaNumeric(std::u16string_view text);
// The text with every character not in allowed replaced by replacement; a replacement of 0
// removes those characters instead.
UnicodeString ReplaceCharsNotIn(std::u16string_view text, std::u16string_view allowed, char16_t replacement);

// ---- Bits ----

// 1 plus the position of the lowest set bit (1 for bit 0 up to 32 for bit 31); -1 for 0.
int LowestSetBitIndex(uint32_t flags);

} // namespace Vaqutil_ns
