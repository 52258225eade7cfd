// The string INI file and the lookup of files that replace built-in INI texts.
#include "VAQUtil/VAQStringIniFile.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/ProgramInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <limits>
#include <mutex>
#include <sys/stat.h>

namespace Vaqutil_ns {

namespace {

std::mutex g_folderLock;
std::string g_folder; // empty: the program's folder

// A path for the log: UTF-8, or byte by byte when it is not UTF-8.
UnicodeString IniPathText(const std::string& path) {
    return UnicodeString(Platform::OutsideTextToUtf16(path));
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

TStringIniFile::TStringIniFile(const char* text, int length, bool isFile) : Platform::TMemIniFile(UnicodeString()) {
    if (length < 0 || (text == nullptr && length > 0)) {
        throw Platform::Exception(u"TStringIniFile: no text or a negative length given.");
    }
    const std::string_view bytes(text ? text : "", static_cast<size_t>(length));
    LoadFromText(UnicodeString(Platform::Cp1252ToUtf16(bytes)), isFile);
}

TStringIniFile::TStringIniFile(const std::string& utf8Path) : Platform::TMemIniFile(UnicodeString()) {
    SetText(Platform::LoadTextFile(utf8Path));
}

void TStringIniFile::LoadFromText(const UnicodeString& text, bool isFile) {
    // The text ends at its first zero character, as the file name's terminating zero does.
    const std::u16string_view content = std::u16string_view(text).substr(0, text.find(u'\0'));
    if (isFile) {
        SetText(Platform::LoadTextFile(Platform::Utf16ToUtf8(content)));
    } else {
        SetText(content);
    }
}

std::string GetIniFileFolder() {
    {
        std::lock_guard<std::mutex> lock(g_folderLock);
        if (!g_folder.empty())
            return g_folder;
    }
    const std::string program = Platform::GetProgramPath();
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string("./") : program.substr(0, slash + 1);
}

void SetIniFileFolder(const std::string& utf8Folder) {
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_folder = WithSlash(utf8Folder);
}

std::unique_ptr<TStringIniFile> CreateBuiltInIniFile(const std::string& fileName, std::string_view builtInText) {
    const std::string path = GetIniFileFolder() + fileName;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        VAQLog(kStringIniLog, u"TStringIniFile - read file(%s)", IniPathText(path));
        return std::make_unique<TStringIniFile>(path);
    }
    VAQLog(kStringIniLog, u"TStringIniFile - no file(%s), built-in text used", IniPathText(path));
    if (builtInText.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        throw Platform::Exception(u"TStringIniFile: built-in text too long.");
    }
    return std::make_unique<TStringIniFile>(builtInText.data(), static_cast<int>(builtInText.size()), false);
}

} // namespace Vaqutil_ns
