// What the file system and a file's version data say about a file, and the report of its version strings.
#pragma once

#include "Platform/DateTime.h"
#include "Platform/UnicodeString.h"
#include "VAQUtil/VAQVersionData.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Vaqutil_ns {

// Result codes of the provider and the operations.
enum : int32_t {
    FI_FAILED = 0,     // reading the version data failed, or no translation gave a result
    FI_NO_FILE = 1,    // the file does not exist
    FI_NO_VERSION = 2, // no version data, or no Translation value in it
    FI_NOT_FOUND = 3,  // no fixed part, or the raw walk found no string tables
    FI_OPEN_FAILED = 4,
    FI_CLOSE_FAILED = 5,
    FI_SIZE_FAILED = 6,
    FI_TIMES_FAILED = 7,
    FI_OK = 8,
};

// Bits of the provider's info flags: what the version data gave.
enum : uint32_t {
    FI_HAS_VERSIONDATA = 0x01,
    FI_HAS_FILEVERSION = 0x02,
    FI_HAS_PRODUCTVERSION = 0x04,
    FI_HAS_INTERNALNAME = 0x08,
    FI_HAS_PRODUCTNAME = 0x10,
    FI_HAS_COMMENTS = 0x20,
    FI_HAS_FIXEDINFO = 0x40,
    FI_HAS_FILEDESCRIPTION = 0x80,
};

// Lines of found version strings: "<name>(L: 0x<language> CP: 0x<code page>);<value>". The name is
// everything before the first ';', the value everything after it.
using TVersionLines = std::vector<UnicodeString>;
UnicodeString VersionLineName(std::u16string_view line);
UnicodeString VersionLineValue(std::u16string_view line);

struct TFileVersionInfos {
    UnicodeString FileVersion;
    UnicodeString ProductVersion;
    UnicodeString InternalName;
    UnicodeString ProductName;
    UnicodeString Comments;
    UnicodeString FileDescription;
    uint16_t Language = 0;
    uint16_t CodePage = 0;
};

struct TFileInfos {
    TFileVersionInfos VersionInfos;
    // The file's name without folder, and its folder with a trailing '/'.
    UnicodeString FileName;
    UnicodeString FilePath;
    int64_t Size = 0;
    // UTC times of the file system.
    Platform::TDateTime Created;
    Platform::TDateTime LastWritten;
};

// Reads everything about one file in its constructor and is read-only afterwards (but for the raw
// walk of the string tables, done at most once when a string query falls back to it). Never throws.
class TFileInfoProvider {
public:
    explicit TFileInfoProvider(const UnicodeString& fileName);
    TFileInfoProvider(const TFileInfoProvider&) = delete;
    TFileInfoProvider& operator=(const TFileInfoProvider&) = delete;

    int32_t Status() const noexcept { return status_; }
    uint32_t GetInfoFlags() const noexcept { return infoFlags_; }
    const UnicodeString& FileName() const noexcept { return fileName_; }
    // Size in bytes, -1 when unknown; times 0 when unknown. Created is the file's birth time where
    // the file system records one.
    int64_t Size() const noexcept { return size_; }
    Platform::TDateTime Created() const noexcept { return created_; }
    Platform::TDateTime LastWritten() const noexcept { return lastWritten_; }
    std::span<const uint8_t> VersionData() const noexcept { return versionData_; }
    const TFixedFileInfo& FixedFileInfo() const noexcept { return fixedFileInfo_; }
    // The found values of FileVersion, ProductVersion, InternalName, ProductName, Comments and
    // FileDescription, in that order.
    const TVersionLines& StringList(size_t index) const { return lists_.at(index); }

    // Adds one line per translation that yields the string: from the direct query of its table,
    // else from the first table of the raw walk (by key) that holds it. FI_OK when a line was
    // added for the last translation that decided a result.
    int32_t QueryVersionString(TVersionLines& list, std::u16string_view name, bool clearFirst);
    // The packed file version: FI_NO_VERSION without version data, FI_NOT_FOUND without fixed part.
    int32_t GetVersionNumber(uint32_t& number) const;
    // Fills the name, folder, size, times and the found strings; strings not found keep what the
    // record held. Always FI_OK.
    int32_t GetFileInfos(TFileInfos& infos) const;

private:
    int32_t ReadVersionInfo();
    int32_t ReadFixedFileInfo();
    void ParseVersionResource();

    int32_t status_ = FI_FAILED;
    uint32_t infoFlags_ = 0;
    UnicodeString fileName_;
    int64_t size_ = -1;
    Platform::TDateTime created_;
    Platform::TDateTime lastWritten_;
    std::vector<uint8_t> versionData_;
    std::array<TVersionLines, 6> lists_;
    TFixedFileInfo fixedFileInfo_{};
    TVersionStringTables stringTables_;
    bool parsed_ = false;
};

// The packed version number of the file (major part in the top byte); 0 without readable version data.
uint32_t GetFileVersionNumber(const UnicodeString& fileName);

// The report of the twelve standard version strings of the file: "[INFO] Number of found strings:
// <n>" and one "[DATA] <name>: "<value>"" line per string found; empty text and count 0 when the
// file has no version data.
void GetVersionInfoReport(UnicodeString& text, const UnicodeString& fileName, int32_t* count = nullptr);

// Writes a line break and the report to standard output; answers the count.
int32_t PrintVersionInfo(const UnicodeString& fileName);

// The report of the running program's own file.
UnicodeString ProgramVersionReport(int32_t* count = nullptr);

} // namespace Vaqutil_ns
