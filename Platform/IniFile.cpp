// The platform's in-memory INI file: reading text files as lines and the INI line rules.
#include "Platform/IniFile.h"

#include "Platform/Encoding.h"
#include "Platform/FileIO.h"
#include "Platform/Streams.h"

#include <sys/stat.h>

namespace Platform {

std::vector<UnicodeString> SplitTextLines(std::u16string_view text) {
    std::vector<UnicodeString> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

UnicodeString LoadTextFile(const std::string& utf8Path) {
    std::string bytes;
    TFileReadError error;
    if (!ReadRegularFile(utf8Path, kMaxTextFileSize, bytes, error))
        throw EFOpenError("Cannot open file \"" + utf8Path + "\". " + error.reason);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        std::u16string text;
        size_t bad = 0;
        if (!Utf8ToUtf16(std::string_view(bytes).substr(3), text, &bad)) {
            throw EConvertError("File \"" + utf8Path + "\" is not valid UTF-8 at byte " + std::to_string(bad + 3) +
                                ".");
        }
        return UnicodeString(std::move(text));
    }
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const bool bigEndian = b[0] == 0xFE;
        // An odd byte at the end belongs to no character and is dropped.
        UnicodeString text;
        text.reserve((n - 2) / 2);
        for (size_t i = 2; i + 1 < n; i += 2) {
            text += static_cast<char16_t>(bigEndian ? (b[i] << 8) | b[i + 1] : (b[i + 1] << 8) | b[i]);
        }
        return text;
    }
    return UnicodeString(Cp1252ToUtf16(bytes));
}

TMemIniFile::TMemIniFile(const UnicodeString& fileName) : fileName_(fileName) {
    if (fileName_.empty())
        return;
    const std::string path = fileName_.ToUtf8();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        SetText(LoadTextFile(path));
}

void TMemIniFile::SetStrings(const std::vector<UnicodeString>& lines) {
    std::vector<TSection> sections;
    TSection* current = nullptr;
    for (const UnicodeString& raw : lines) {
        const UnicodeString line = Trim(raw);
        if (line.empty() || line.front() == u';')
            continue;
        if (line.front() == u'[' && line.back() == u']') {
            sections.push_back(TSection{Trim(std::u16string_view(line).substr(1, line.size() - 2)), {}});
            current = &sections.back();
            continue;
        }
        if (current == nullptr)
            continue; // before the first section
        const size_t eq = line.find(u'=');
        if (eq == UnicodeString::npos) {
            current->entries.push_back(TEntry{line, {}, false});
        } else {
            const std::u16string_view view(line);
            current->entries.push_back(TEntry{Trim(view.substr(0, eq)), Trim(view.substr(eq + 1)), true});
        }
    }
    sections_ = std::move(sections);
    sectionIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i)
        IndexSection(i);
}

void TMemIniFile::IndexSection(size_t position) {
    std::u16string key(sections_[position].name);
    ToUpperInPlace(key);
    sectionIndex_[std::move(key)].push_back(position);
}

bool TMemIniFile::SameName(std::u16string_view a, std::u16string_view b) const noexcept {
    return caseSensitive_ ? a == b : SameTextInvariant(a, b);
}

const TMemIniFile::TSection* TMemIniFile::FindSection(std::u16string_view name) const {
    std::u16string key(name);
    ToUpperInPlace(key);
    const auto found = sectionIndex_.find(key);
    if (found == sectionIndex_.end())
        return nullptr;
    for (const size_t position : found->second) {
        if (SameName(sections_[position].name, name))
            return &sections_[position];
    }
    return nullptr;
}

const TMemIniFile::TEntry* TMemIniFile::FindEntry(std::u16string_view section, std::u16string_view key) const {
    const TSection* s = FindSection(section);
    if (s == nullptr)
        return nullptr;
    for (const TEntry& e : s->entries) {
        if (SameName(e.key, key))
            return &e;
    }
    return nullptr;
}

void TMemIniFile::ReadSections(std::vector<UnicodeString>& strings) const {
    strings.clear();
    for (const TSection& s : sections_)
        strings.push_back(s.name);
}

void TMemIniFile::ReadSections(const UnicodeString& section, std::vector<UnicodeString>& strings) const {
    strings.clear();
    const UnicodeString prefix = section + u"\\";
    for (const TSection& s : sections_) {
        if (s.name.size() >= prefix.size() && SameName(std::u16string_view(s.name).substr(0, prefix.size()), prefix)) {
            strings.push_back(s.name);
        }
    }
}

void TMemIniFile::ForEachEntry(
    const std::function<void(size_t occurrence, const UnicodeString& section, const UnicodeString& key,
                             const UnicodeString* value)>& visit) const {
    for (size_t index = 0; index < sections_.size(); ++index) {
        const TSection& s = sections_[index];
        for (const TEntry& e : s.entries)
            visit(index, s.name, e.key, e.hasValue ? &e.value : nullptr);
    }
}

void TMemIniFile::ReadSection(const UnicodeString& section, std::vector<UnicodeString>& strings) const {
    strings.clear();
    if (const TSection* s = FindSection(section)) {
        for (const TEntry& e : s->entries)
            strings.push_back(e.key);
    }
}

bool TMemIniFile::SectionExists(const UnicodeString& section) const {
    return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const UnicodeString& section, const UnicodeString& key) const {
    return FindEntry(section, key) != nullptr;
}

UnicodeString TMemIniFile::ReadString(const UnicodeString& section, const UnicodeString& key,
                                      const UnicodeString& defaultValue) const {
    const TEntry* e = FindEntry(section, key);
    return e != nullptr && e->hasValue ? e->value : defaultValue;
}

int TMemIniFile::ReadInteger(const UnicodeString& section, const UnicodeString& key, int defaultValue) const {
    const TEntry* e = FindEntry(section, key);
    return e != nullptr && e->hasValue ? StrToIntDef(e->value, defaultValue) : defaultValue;
}

void TMemIniFile::WriteString(const UnicodeString& section, const UnicodeString& key, const UnicodeString& value) {
    TSection* s = const_cast<TSection*>(FindSection(section));
    if (s == nullptr) {
        sections_.push_back(TSection{section, {}});
        IndexSection(sections_.size() - 1);
        s = &sections_.back();
    }
    for (TEntry& e : s->entries) {
        if (SameName(e.key, key)) {
            e.value = value;
            e.hasValue = true;
            return;
        }
    }
    s->entries.push_back(TEntry{key, value, true});
}

} // namespace Platform
