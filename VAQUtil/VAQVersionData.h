// Version data of files in the layout of a version resource: its writer, its queries, its raw walk and its sources.
#pragma once

#include "Platform/UnicodeString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Layout (all numbers little-endian, every block starting on a multiple of 4 bytes from the start
// of the data): a block is its total length (16 bits), its value length (16 bits), its type (16
// bits; 1 text, 0 binary), its key as zero-terminated UTF-16 text, padding to 4, its value (text
// values count UTF-16 units, binary ones bytes), padding to 4 and its child blocks. The root block
// "VS_VERSION_INFO" holds the fixed part (13 double words) as its value and the children
// "StringFileInfo" (string tables keyed by 8 hexadecimal digits, language then code page, holding
// one block per string) and "VarFileInfo" (the value "Translation": pairs of 16-bit language id
// and code page).

namespace Vaqutil_ns {

// The fixed part: signature, structure version, file version (most, least significant), product
// version (most, least significant), flags mask, flags, operating system, file type, file sub-type,
// file date (most, least significant).
using TFixedFileInfo = std::array<uint32_t, 13>;
constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr uint32_t kFileTypeApplication = 1;

// One entry of the Translation value.
struct TVersionTranslation {
    uint16_t language = 0;
    uint16_t codePage = 0;
};

// String tables found by the raw walk: table key text -> string name -> value. Both levels are
// ordered by the ordinal comparison of their characters.
using TVersionStringTables = std::map<UnicodeString, std::map<UnicodeString, UnicodeString>>;

// ---- Writing ----

struct TVersionString {
    std::u16string_view name;
    std::u16string_view value;
};

// What the writer puts into version data with one string table.
struct TVersionDataContent {
    std::array<uint16_t, 4> fileVersion{};
    std::array<uint16_t, 4> productVersion{};
    uint32_t fileFlags = 0;
    uint32_t fileOS = 0;
    uint32_t fileType = kFileTypeApplication;
    uint16_t language = 0;
    uint16_t codePage = 0;
    std::span<const TVersionString> strings;
};

namespace version_detail {

// Writes the layout into out, or only counts its bytes when out is null; usable at compile time.
class TWriter {
public:
    constexpr explicit TWriter(uint8_t* out) : out_(out) {}
    constexpr size_t Position() const { return pos_; }
    constexpr void Byte(uint8_t b) {
        if (out_)
            out_[pos_] = b;
        ++pos_;
    }
    constexpr void Word(uint16_t w) {
        Byte(static_cast<uint8_t>(w & 0xFF));
        Byte(static_cast<uint8_t>(w >> 8));
    }
    constexpr void DWord(uint32_t d) {
        Word(static_cast<uint16_t>(d & 0xFFFF));
        Word(static_cast<uint16_t>(d >> 16));
    }
    constexpr void Text(std::u16string_view s) {
        for (const char16_t c : s)
            Word(c);
        Word(0);
    }
    constexpr void Align() {
        while (pos_ % 4 != 0)
            Byte(0);
    }
    // Starts a block on a multiple of 4; its length is filled in by End.
    constexpr size_t Begin(std::u16string_view key, uint16_t valueLength, uint16_t type) {
        Align();
        const size_t start = pos_;
        Word(0);
        Word(valueLength);
        Word(type);
        Text(key);
        Align();
        return start;
    }
    constexpr void End(size_t start) {
        const size_t length = pos_ - start;
        if (length > 0xFFFF)
            throw std::length_error("Version data block longer than 65535 bytes");
        if (out_) {
            out_[start] = static_cast<uint8_t>(length & 0xFF);
            out_[start + 1] = static_cast<uint8_t>(length >> 8);
        }
    }

private:
    uint8_t* out_;
    size_t pos_ = 0;
};

constexpr char16_t HexDigit(unsigned v) {
    return static_cast<char16_t>(v < 10 ? u'0' + v : u'A' + (v - 10));
}

} // namespace version_detail

// Writes the version data of the content into out (null: only counts) and answers its size in bytes.
constexpr size_t WriteVersionData(const TVersionDataContent& content, uint8_t* out) {
    using version_detail::HexDigit;
    version_detail::TWriter w(out);
    const size_t root = w.Begin(u"VS_VERSION_INFO", 13 * 4, 0);
    w.DWord(kFixedFileInfoSignature);
    w.DWord(0x00010000);
    w.DWord(static_cast<uint32_t>(content.fileVersion[0]) << 16 | content.fileVersion[1]);
    w.DWord(static_cast<uint32_t>(content.fileVersion[2]) << 16 | content.fileVersion[3]);
    w.DWord(static_cast<uint32_t>(content.productVersion[0]) << 16 | content.productVersion[1]);
    w.DWord(static_cast<uint32_t>(content.productVersion[2]) << 16 | content.productVersion[3]);
    w.DWord(0x3F);
    w.DWord(content.fileFlags);
    w.DWord(content.fileOS);
    w.DWord(content.fileType);
    w.DWord(0);
    w.DWord(0);
    w.DWord(0);

    const size_t stringInfo = w.Begin(u"StringFileInfo", 0, 1);
    const uint32_t translation = static_cast<uint32_t>(content.language) << 16 | content.codePage;
    char16_t tableKey[8] = {};
    for (int i = 0; i < 8; ++i)
        tableKey[i] = HexDigit((translation >> (28 - 4 * i)) & 0xF);
    const size_t table = w.Begin(std::u16string_view(tableKey, 8), 0, 1);
    for (const TVersionString& s : content.strings) {
        const size_t str = w.Begin(s.name, static_cast<uint16_t>(s.value.size() + 1), 1);
        w.Text(s.value);
        w.End(str);
    }
    w.End(table);
    w.End(stringInfo);

    const size_t varInfo = w.Begin(u"VarFileInfo", 0, 1);
    const size_t var = w.Begin(u"Translation", 4, 0);
    w.Word(content.language);
    w.Word(content.codePage);
    w.End(var);
    w.End(varInfo);
    w.End(root);
    return w.Position();
}

// The four numbers of a version text such as "10.2.3.0"; missing parts are 0, the rest after a
// fourth part or a character that is no digit or dot is ignored.
constexpr std::array<uint16_t, 4> ParseVersionNumbers(std::u16string_view text) {
    std::array<uint16_t, 4> parts{};
    size_t part = 0;
    for (const char16_t c : text) {
        if (c == u'.') {
            if (++part == parts.size())
                break;
        } else if (c >= u'0' && c <= u'9') {
            parts[part] = static_cast<uint16_t>(parts[part] * 10 + (c - u'0'));
        } else {
            break;
        }
    }
    return parts;
}

// ---- Reading ----

// One block found in version data; offsets count from the start of the data.
struct TVersionBlock {
    size_t offset = 0;
    size_t end = 0;
    uint16_t valueLength = 0;
    uint16_t type = 0;
    std::u16string key;
    size_t valueOffset = 0;
    size_t childrenOffset = 0;
};

// The block at offset, or none when its length is 0, too short for its header and key, or it
// would reach past limit.
std::optional<TVersionBlock> ReadVersionBlock(std::span<const uint8_t> data, size_t offset, size_t limit);

// The block at a path such as "\\StringFileInfo\\040904b0\\ProductName" ("\\" is the root). Keys
// are compared without regard to the case of ASCII letters. None when a part is missing.
std::optional<TVersionBlock> QueryVersionBlock(std::span<const uint8_t> data, std::u16string_view path);

// The fixed part: false when there is no root or its value is shorter than 13 double words.
bool QueryFixedFileInfo(std::span<const uint8_t> data, TFixedFileInfo& info);
// The Translation value: false when it is missing.
bool QueryTranslations(std::span<const uint8_t> data, std::vector<TVersionTranslation>& translations);
// A string value: false when the block is missing or its value length is 0. The text ends at
// its first zero character.
bool QueryVersionText(std::span<const uint8_t> data, std::u16string_view path, UnicodeString& text);

// Walks the string tables of the data without any query: every table's key with every string
// found in it (a later string of a name replaces an earlier one). A malformed block ends the walk
// of its level; what was found before stays.
TVersionStringTables ParseVersionStringTables(std::span<const uint8_t> data);

// The packed version number of the fixed part's file version: one byte each for the four parts,
// the major part in the top byte.
uint32_t PackFileVersion(const TFixedFileInfo& info) noexcept;

// ---- Sources ----

// Where the version data of a file comes from.
class IVersionDataSource {
public:
    virtual ~IVersionDataSource() = default;
    // The version data of the file; empty when it carries none. May throw when reading fails.
    virtual std::vector<uint8_t> Load(const UnicodeString& fileName) = 0;
};

// Installs the source of version data and answers the one it replaces (null for the built-in one).
// Null restores the built-in source, which knows the program's own file (compared by resolved
// path) and no other.
IVersionDataSource* SetVersionDataSource(IVersionDataSource* source) noexcept;
// The version data of the file from the installed source.
std::vector<uint8_t> LoadVersionData(const UnicodeString& fileName);

// The program's version data and version text (such as "10.2.3.0"), made by the build from the
// project's version.
std::span<const uint8_t> ProgramVersionData() noexcept;
UnicodeString ProgramVersionText();
// The resolved path of the running program's file.
UnicodeString ProgramFilePath();

} // namespace Vaqutil_ns
