// Character, encoding and position rules that the XML document applies before and around parsing.
#pragma once

#include "Platform/UnicodeString.h"
#include "Platform/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::XmlText {

// The characters XML 1.0 allows in a document.
bool IsXmlChar(char32_t c) noexcept;
// Throw Platform::Exception for a text that is no XML name, or that holds a character XML refuses.
void CheckName(std::u16string_view name);
void CheckText(std::u16string_view text);

// Decodes UTF-8 that may hold malformed sequences (each bad byte becomes U+FFFD).
UnicodeString DecodeLenient(std::string_view s);

struct TScanResult {
    TXmlErrorCode code = TXmlErrorCode::None;
    size_t offset = 0;
    UnicodeString detail; // follows the reason text of the code
};
// One pass over the decoded UTF-8 before the parser: strict UTF-8, the XML character set, and
// every reference in character data or attribute values other than the five predefined ones
// (which the parser would keep as plain text).
TScanResult ScanUtf8(std::string_view text);

enum class TSourceEncoding { Utf8, Utf16LE, Utf16BE, Latin1, Cp1252 };
// UTF-16 bytes to UTF-8; an unpaired surrogate or an odd byte at the end stops the conversion and
// answers false with out holding what was converted up to it.
bool Utf16BytesToUtf8(std::string_view bytes, bool bigEndian, std::string& out);
// The encoding named in the declaration of an 8-bit document (UTF-8 when it names none). Answers
// false for a name this reader does not know, with the offset of that name.
bool DeclaredEncoding(std::string_view bytes, TSourceEncoding& encoding, size_t& offset);

struct TPosition {
    int32_t line = 1;
    int32_t column = 1;   // UTF-16 code units, from 1
    int64_t filePos = 0;  // UTF-16 code units, from 0
    size_t lineStart = 0; // byte offset of the line
};
// The position of a byte offset in UTF-8 text; lines end at LF, CR LF and CR.
TPosition PositionOf(std::string_view text, size_t offset) noexcept;
// The line around the offset, cut to some hundred characters on either side of it.
UnicodeString SourceLine(std::string_view text, size_t lineStart, size_t offset);

} // namespace Platform::XmlText
