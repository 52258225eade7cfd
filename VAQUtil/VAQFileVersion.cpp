// What the file system and a file's version data say about a file, and the report of its version strings.
#include "VAQUtil/VAQFileVersion.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vaqutil_ns {

namespace {

constexpr uint32_t kLogError = 0x102;

// The strings the provider keeps in its six lists, and the flag each one sets.
struct TKeptString {
    std::u16string_view name;
    uint32_t flag;
};
constexpr TKeptString kKeptStrings[] = {
    {u"FileVersion", FI_HAS_FILEVERSION},   {u"ProductVersion", FI_HAS_PRODUCTVERSION},
    {u"InternalName", FI_HAS_INTERNALNAME}, {u"ProductName", FI_HAS_PRODUCTNAME},
    {u"Comments", FI_HAS_COMMENTS},         {u"FileDescription", FI_HAS_FILEDESCRIPTION},
};

// The predefined string names of the format, in alphabetical order.
constexpr std::u16string_view kStandardStrings[] = {
    u"Comments",        u"CompanyName",      u"FileDescription", u"FileVersion", u"InternalName",   u"LegalCopyright",
    u"LegalTrademarks", u"OriginalFilename", u"PrivateBuild",    u"ProductName", u"ProductVersion", u"SpecialBuild",
};

// Converts a UTC file time; a time the calendar cannot hold leaves the target unchanged.
void FileTimeToDateTime(const statx_timestamp& time, Platform::TDateTime& target) {
    const time_t seconds = static_cast<time_t>(time.tv_sec);
    struct tm utc {};
    if (!gmtime_r(&seconds, &utc))
        return;
    Platform::TDateTimeParts parts;
    parts.year = utc.tm_year + 1900;
    parts.month = utc.tm_mon + 1;
    parts.day = utc.tm_mday;
    parts.hour = utc.tm_hour;
    parts.minute = utc.tm_min;
    parts.second = utc.tm_sec;
    parts.millisecond = static_cast<int>(time.tv_nsec / 1000000);
    if (parts.year < 1 || parts.year > 9999) {
        Vaqinfo_ns::InfoFormatter().Print(
            kLogError, u"%s",
            Platform::Format(u"Failed to convert timestamps from SYSTEMTIME to TDateTime! err-msg(%s)",
                             Platform::Format(u"Year %d lies outside 1 to 9999", parts.year)));
        return;
    }
    target = Platform::EncodeDateTime(parts);
}

// The hexadecimal number after marker in a line's name ("L:" or "CP:"); 0 when there is none.
uint16_t NumberAfter(std::u16string_view name, std::u16string_view marker) {
    const size_t at = name.find(marker);
    if (at == std::u16string_view::npos)
        return 0;
    size_t begin = at + marker.size();
    while (begin < name.size() && name[begin] == u' ')
        ++begin;
    size_t end = begin;
    while (end < name.size() && name[end] != u' ' && name[end] != u')')
        ++end;
    return static_cast<uint16_t>(StrToIntDef(name.substr(begin, end - begin), 0));
}

} // namespace

UnicodeString VersionLineName(std::u16string_view line) {
    return UnicodeString(line.substr(0, std::min(line.find(u';'), line.size())));
}

UnicodeString VersionLineValue(std::u16string_view line) {
    const size_t at = line.find(u';');
    return at == std::u16string_view::npos ? UnicodeString() : UnicodeString(line.substr(at + 1));
}

TFileInfoProvider::TFileInfoProvider(const UnicodeString& fileName) : fileName_(fileName) {
    const std::string path = fileName.ToUtf8();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        status_ = FI_NO_FILE;
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        status_ = FI_OPEN_FAILED;
        return;
    }
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_SIZE | STATX_MTIME | STATX_BTIME, &sx) == 0) {
        if (sx.stx_mask & STATX_SIZE)
            size_ = static_cast<int64_t>(sx.stx_size);
        if (sx.stx_mask & STATX_MTIME)
            FileTimeToDateTime(sx.stx_mtime, lastWritten_);
        if (sx.stx_mask & STATX_BTIME)
            FileTimeToDateTime(sx.stx_btime, created_);
    }
    status_ = ::close(fd) == 0 ? FI_OK : FI_CLOSE_FAILED;
    ReadVersionInfo();
}

int32_t TFileInfoProvider::ReadVersionInfo() {
    versionData_.clear();
    infoFlags_ = 0;
    try {
        versionData_ = LoadVersionData(fileName_);
    } catch (...) {
        versionData_.clear();
        return FI_FAILED;
    }
    if (versionData_.empty())
        return FI_NO_VERSION;
    infoFlags_ |= FI_HAS_VERSIONDATA;
    try {
        for (size_t i = 0; i < lists_.size(); ++i) {
            if (QueryVersionString(lists_[i], kKeptStrings[i].name, true) == FI_OK)
                infoFlags_ |= kKeptStrings[i].flag;
        }
    } catch (...) {
        // Out of memory while collecting strings: what was found stays.
    }
    if (ReadFixedFileInfo() == FI_OK)
        infoFlags_ |= FI_HAS_FIXEDINFO;
    return FI_OK;
}

int32_t TFileInfoProvider::ReadFixedFileInfo() {
    if (versionData_.empty())
        return FI_NO_VERSION;
    if (!QueryFixedFileInfo(versionData_, fixedFileInfo_))
        return FI_NOT_FOUND;
    return FI_OK;
}

void TFileInfoProvider::ParseVersionResource() {
    if (parsed_)
        return;
    stringTables_ = ParseVersionStringTables(versionData_);
    parsed_ = true;
}

int32_t TFileInfoProvider::QueryVersionString(TVersionLines& list, std::u16string_view name, bool clearFirst) {
    if (versionData_.empty())
        return FI_NO_VERSION;
    if (clearFirst)
        list.clear();
    std::vector<TVersionTranslation> translations;
    if (!QueryTranslations(versionData_, translations))
        return FI_NO_VERSION;

    int32_t result = FI_FAILED;
    for (const TVersionTranslation& t : translations) {
        const UnicodeString path = Platform::Format(u"\\StringFileInfo\\%04x%04x\\%s", t.language, t.codePage, name);
        UnicodeString value;
        if (QueryVersionText(versionData_, path, value)) {
            list.push_back(Platform::Format(u"%s(L: 0x%04X CP: 0x%04X);%s", name, t.language, t.codePage, value));
            result = FI_OK;
            continue;
        }
        // The direct query misses a table whose key is not the translation's, and empty values.
        ParseVersionResource();
        if (stringTables_.empty()) {
            result = FI_NOT_FOUND;
            continue;
        }
        for (const auto& [key, strings] : stringTables_) {
            const auto found = strings.find(UnicodeString(name));
            if (found == strings.end())
                continue;
            const std::u16string_view k = key;
            list.push_back(Platform::Format(u"%s(L: 0x%s CP: 0x%s);%s", name, k.substr(0, 4),
                                            k.substr(k.size() >= 4 ? k.size() - 4 : 0), found->second));
            result = FI_OK;
            break;
        }
    }
    return result;
}

int32_t TFileInfoProvider::GetVersionNumber(uint32_t& number) const {
    if (!(infoFlags_ & FI_HAS_VERSIONDATA))
        return FI_NO_VERSION;
    if (!(infoFlags_ & FI_HAS_FIXEDINFO))
        return FI_NOT_FOUND;
    number = PackFileVersion(fixedFileInfo_);
    return FI_OK;
}

int32_t TFileInfoProvider::GetFileInfos(TFileInfos& infos) const {
    const size_t slash = fileName_.rfind(u'/');
    const size_t nameStart = slash == UnicodeString::npos ? 0 : slash + 1;
    infos.FileName = UnicodeString(fileName_.substr(nameStart));
    infos.FilePath = UnicodeString(fileName_.substr(0, nameStart));
    infos.Size = size_;
    infos.Created = created_;
    infos.LastWritten = lastWritten_;

    TFileVersionInfos& v = infos.VersionInfos;
    v.Language = 0;
    v.CodePage = 0;
    UnicodeString* targets[] = {&v.FileVersion, &v.ProductVersion, &v.InternalName,
                                &v.ProductName, &v.Comments,       &v.FileDescription};
    for (size_t i = 0; i < lists_.size(); ++i) {
        if (!(infoFlags_ & kKeptStrings[i].flag) || lists_[i].empty())
            continue;
        *targets[i] = VersionLineValue(lists_[i].front());
        if (i == 0) {
            const UnicodeString lineName = VersionLineName(lists_[i].front());
            v.Language = NumberAfter(lineName, u"L:");
            v.CodePage = NumberAfter(lineName, u"CP:");
        }
    }
    return FI_OK;
}

uint32_t GetFileVersionNumber(const UnicodeString& fileName) {
    try {
        const std::vector<uint8_t> data = LoadVersionData(fileName);
        TFixedFileInfo info{};
        if (data.empty() || !QueryFixedFileInfo(data, info))
            return 0;
        return PackFileVersion(info);
    } catch (...) {
        return 0;
    }
}

void GetVersionInfoReport(UnicodeString& text, const UnicodeString& fileName, int32_t* count) {
    text.clear();
    int32_t found = 0;
    TFileInfoProvider provider(fileName);
    if (provider.GetInfoFlags() != 0) {
        try {
            TVersionLines lines;
            for (const std::u16string_view name : kStandardStrings)
                provider.QueryVersionString(lines, name, false);
            found = static_cast<int32_t>(lines.size());
            text = Platform::Format(u"[INFO] Number of found strings: %i", found);

            // A line's key is its name up to the bracket with language and code page.
            const auto keyOf = [](const UnicodeString& name) { return UnicodeString(name.substr(0, name.find(u'('))); };
            int width = 0;
            for (const UnicodeString& line : lines)
                width = std::max(width, keyOf(VersionLineName(line)).Length());
            for (const UnicodeString& line : lines) {
                const UnicodeString name = VersionLineName(line);
                const auto first = std::find_if(lines.begin(), lines.end(),
                                                [&](const UnicodeString& l) { return VersionLineName(l) == name; });
                text += Platform::Format(u"\n[DATA] %-*s: \"%s\"", width, keyOf(name), VersionLineValue(*first));
            }
        } catch (...) {
            // The report keeps what it had built.
        }
    }
    if (count)
        *count = found;
}

int32_t PrintVersionInfo(const UnicodeString& fileName) {
    UnicodeString text;
    int32_t count = 0;
    GetVersionInfoReport(text, fileName, &count);
    const std::string out = "\n" + text.ToUtf8();
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return count;
}

UnicodeString ProgramVersionReport(int32_t* count) {
    UnicodeString text;
    GetVersionInfoReport(text, ProgramFilePath(), count);
    return text;
}

} // namespace Vaqutil_ns
