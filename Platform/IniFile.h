// The platform's in-memory INI file, and reading a text file as lines by its byte-order mark.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

// Splits a text into lines at CR LF, LF and CR. A line break at the very end adds no empty line.
std::vector<UnicodeString> SplitTextLines(std::u16string_view text);

// Largest text file read whole: INI tables and texts of the program are a few hundred KiB, and the
// text is held twice (bytes and UTF-16) while it is read.
constexpr uint64_t kMaxTextFileSize = 256ull << 20;

// Reads a whole text file: a UTF-8 or UTF-16 (little- or big-endian) byte-order mark selects that
// encoding, any other file is read in the ANSI code page (1252). Throws EFOpenError when the file
// cannot be opened or read, is no regular file ("not a regular file", "is a directory"; never
// opened then) or is larger than kMaxTextFileSize (the message names the size), and EConvertError
// for malformed UTF-8.
UnicodeString LoadTextFile(const std::string& utf8Path);

// INI data held in memory: sections in text order, each with its entries in text order. The data
// is never written back to disk.
//
// Text is read by these rules: every line is trimmed; empty lines and lines that begin with ";"
// are skipped; a line that begins with "[" and ends with "]" starts a section named by the trimmed
// text between the brackets; inside a section a line with "=" is an entry whose key is the trimmed
// text before the first "=" and whose value the trimmed text after it, and a line without "=" is a
// key without a value; lines before the first section are ignored.
//
// Section and key names compare without regard to case unless CaseSensitive is set. A section
// name that occurs twice is listed twice, but every lookup of that name finds its first
// occurrence; a key that occurs twice in a section is listed twice and reads the first value.
class TMemIniFile {
public:
    // Loads the file (as LoadTextFile reads it) when the name is not empty and the file exists.
    explicit TMemIniFile(const UnicodeString& fileName);
    virtual ~TMemIniFile() = default;
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const UnicodeString& FileName() const noexcept { return fileName_; }
    bool CaseSensitive() const noexcept { return caseSensitive_; }
    void SetCaseSensitive(bool value) noexcept { caseSensitive_ = value; }

    // Removes every section.
    void Clear() noexcept {
        sections_.clear();
        sectionIndex_.clear();
    }
    // Replaces the data by the lines, read by the rules above.
    void SetStrings(const std::vector<UnicodeString>& lines);

    // The list operations empty the list first.
    // The names of all sections in text order.
    void ReadSections(std::vector<UnicodeString>& strings) const;
    // The full names of the sections that lie below the section: those whose names begin with the
    // section's name and a backslash.
    virtual void ReadSections(const UnicodeString& section, std::vector<UnicodeString>& strings) const;
    // The keys of the section in text order (none when there is no such section).
    void ReadSection(const UnicodeString& section, std::vector<UnicodeString>& strings) const;

    bool SectionExists(const UnicodeString& section) const;
    // Whether the section holds the key (with or without a value).
    bool ValueExists(const UnicodeString& section, const UnicodeString& key) const;
    // The key's value; the default when the section, the key or its value is missing.
    UnicodeString ReadString(const UnicodeString& section, const UnicodeString& key,
                             const UnicodeString& defaultValue) const;
    // The key's value as a number: decimal, or hexadecimal after "0x", "0X" or "$"; the default
    // when the value is missing, empty or no number.
    int ReadInteger(const UnicodeString& section, const UnicodeString& key, int defaultValue) const;
    // Calls the visitor with every entry of every section occurrence in text order, repeated sections
    // and keys included as the text holds them; Occurrence counts the sections from 0 as
    // ReadSections lists them, and a key without a value gets a null value. For readers that take
    // in the whole data at once instead of looking up each section and key.
    void ForEachEntry(const std::function<void(size_t occurrence, const UnicodeString& section,
                                               const UnicodeString& key, const UnicodeString* value)>& visit) const;
    // Sets the value in memory, adding the section and the key as needed.
    void WriteString(const UnicodeString& section, const UnicodeString& key, const UnicodeString& value);

protected:
    // Replaces the data by the lines of a text.
    void SetText(std::u16string_view text) { SetStrings(SplitTextLines(text)); }

private:
    struct TEntry {
        UnicodeString key;
        UnicodeString value;
        bool hasValue = false;
    };
    struct TSection {
        UnicodeString name;
        std::vector<TEntry> entries;
    };

    bool SameName(std::u16string_view a, std::u16string_view b) const noexcept;
    const TSection* FindSection(std::u16string_view name) const;
    const TEntry* FindEntry(std::u16string_view section, std::u16string_view key) const;

    // Enters the section at that position into the index.
    void IndexSection(size_t position);

    UnicodeString fileName_;
    bool caseSensitive_ = false;
    std::vector<TSection> sections_;
    // The positions of the sections by their upper-cased name, in text order, so that a file of many
    // sections is read in linear time; the lookup compares the candidates by the case rule.
    std::unordered_map<std::u16string, std::vector<size_t>> sectionIndex_;
};

} // namespace Platform
