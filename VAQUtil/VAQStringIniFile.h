// The string INI file: INI data from a built-in text or a file, and built-in texts that a file replaces.
#pragma once

#include "Platform/IniFile.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Vaqutil_ns {

// Log code of the INI helpers: general category, level DEBUG.
constexpr uint32_t kStringIniLog = 0x105;

// An in-memory INI file whose content is handed over at construction. Its file name is empty: the
// data lives only in memory and is never written back. Names compare without regard to case.
class TStringIniFile : public Platform::TMemIniFile {
public:
    // length bytes of text in the ANSI code page (1252), read up to its first zero byte. With
    // isFile the text is the name of the file that holds the INI text (callers pass the length
    // with the name's terminating zero); the file is read as Platform::LoadTextFile reads it, so a
    // file that cannot be opened throws EFOpenError. Without isFile the text itself is the INI
    // text. A null text with a length above 0, or a negative length, throws.
    TStringIniFile(const char* text, int length, bool isFile);
    // The file form for any path (UTF-8), also one that the ANSI code page cannot spell.
    explicit TStringIniFile(const std::string& utf8Path);

private:
    void LoadFromText(const UnicodeString& text, bool isFile);
};

// The folder (UTF-8, ending in "/") in which a file replaces the built-in text of the same name:
// the folder of the program file, unless SetIniFileFolder chose another.
std::string GetIniFileFolder();
// Chooses the folder for the built-in text replacements (tests point it at a folder of their
// own); an empty text returns to the program's folder. A missing final "/" is added.
void SetIniFileFolder(const std::string& utf8Folder);

// The INI data of the file of that name in GetIniFileFolder() when such a file exists, otherwise
// of the built-in text (ANSI code page). A file that exists but cannot be read throws.
std::unique_ptr<TStringIniFile> CreateBuiltInIniFile(const std::string& fileName, std::string_view builtInText);

} // namespace Vaqutil_ns
