// The settings store: the text form of a root's file, its atomic writing, and the key and value access.
#include "Platform/Registry.h"

#include "Platform/Encoding.h"
#include "Platform/FileIO.h"
#include "Platform/Format.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

using TValue = TRegistry::TValue;
using TPath = std::vector<UnicodeString>;
using TValues = std::map<UnicodeString, TValue, std::less<>>;

struct TPathLess {
    bool operator()(const TPath& a, const TPath& b) const {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](const UnicodeString& x, const UnicodeString& y) { return CompareTextInvariant(x, y) < 0; });
    }
};

// Every key of a root with its values; the root itself is the empty path and always exists.
using TStore = std::map<TPath, TValues, TPathLess>;

// One lock for every read-modify-write of a root's file in this process.
std::mutex& StoreLock() {
    static std::mutex lock;
    return lock;
}

[[noreturn]] void Fail(const UnicodeString& text) {
    throw ERegistryException(text.ToUtf8());
}
[[noreturn]] void FailFile(const UnicodeString& text) {
    throw ESettingsFileError(text.ToUtf8());
}

UnicodeString SystemError(int error) {
    return UnicodeString::FromUtf8(std::strerror(error));
}

UnicodeString JoinPath(const TPath& path) {
    UnicodeString text;
    for (const auto& part : path) {
        if (!text.empty())
            text += u'\\';
        text += part;
    }
    return text;
}

TPath SplitPath(std::u16string_view text) {
    TPath path;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        if (end > start)
            path.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

// ---- Text form -------------------------------------------------------------------------------
//
//   ["Software\\VAQ\\Name"]
//   "debuglevel"=dword:00000105
//   "debugfilename"=sz:"my log"
//
// A section per key in key order (parents before children), its values in name order. Texts are
// quoted with the escapes \\ \" \n \r \t and \uXXXX (other control characters and unpaired
// surrogates). Types: sz, expand_sz and multi_sz (quoted texts, multi_sz separated by ','),
// dword and qword (hexadecimal), binary (hexadecimal bytes), none. Lines beginning with ';' and
// blank lines are ignored. The file is UTF-8, optionally with a byte-order mark.

void AppendQuoted(std::u16string& out, std::u16string_view text) {
    out += u'"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += c;
            out += text[++i];
        } else if (c == u'\\' || c == u'"') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c == u'\r') {
            out += u"\\r";
        } else if (c == u'\t') {
            out += u"\\t";
        } else if (c < 0x20 || c == 0x7F || high || low) {
            out += Format(u"\\u%04X", static_cast<unsigned>(c));
        } else {
            out += c;
        }
    }
    out += u'"';
}

UnicodeString ValueText(const TValue& value) {
    std::u16string out;
    switch (value.kind) {
    case TValue::Sz:
        out += u"sz:";
        AppendQuoted(out, value.text);
        break;
    case TValue::ExpandSz:
        out += u"expand_sz:";
        AppendQuoted(out, value.text);
        break;
    case TValue::MultiSz:
        out += u"multi_sz:";
        for (size_t i = 0; i < value.texts.size(); ++i) {
            if (i)
                out += u',';
            AppendQuoted(out, value.texts[i]);
        }
        break;
    case TValue::Dword:
        out += u"dword:" + IntToHex(value.number & 0xFFFFFFFFu, 8);
        break;
    case TValue::Qword:
        out += u"qword:" + IntToHex(value.number, 16);
        break;
    case TValue::Binary:
        out += u"binary:";
        for (unsigned char b : value.bytes)
            out += IntToHex(b, 2);
        break;
    case TValue::None:
        out += u"none:";
        break;
    }
    return out;
}

std::string SectionLine(const TPath& path) {
    std::u16string out(u"[");
    AppendQuoted(out, JoinPath(path));
    out += u']';
    return Utf16ToUtf8(out);
}

std::string ValueLine(std::u16string_view name, const TValue& value) {
    std::u16string out;
    AppendQuoted(out, name);
    out += u'=';
    out += ValueText(value);
    return Utf16ToUtf8(out);
}

// Reads one line of the text form; every fault raises an exception naming the file and line.
class TLineParser {
public:
    TLineParser(std::u16string_view line, const std::string& file, int number)
        : line_(line), file_(file), number_(number) {}

    [[noreturn]] void Error(std::u16string_view what) const {
        FailFile(Format(u"Settings file %s, line %d: %s", UnicodeString::FromUtf8(file_), number_, what));
    }
    bool AtEnd() const { return pos_ >= line_.size(); }
    bool Take(char16_t c) {
        if (AtEnd() || line_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    void Expect(char16_t c, std::u16string_view what) {
        if (!Take(c))
            Error(what);
    }
    void ExpectEnd() {
        if (!AtEnd())
            Error(u"unexpected text after the entry");
    }
    bool TakeWord(std::u16string_view word) {
        if (line_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }
    UnicodeString Quoted() {
        Expect(u'"', u"a quoted text is missing");
        UnicodeString text;
        for (;;) {
            if (AtEnd())
                Error(u"unterminated quoted text");
            const char16_t c = line_[pos_++];
            if (c == u'"')
                return text;
            if (c != u'\\') {
                text += c;
                continue;
            }
            if (AtEnd())
                Error(u"unterminated escape");
            switch (line_[pos_++]) {
            case u'\\':
                text += u'\\';
                break;
            case u'"':
                text += u'"';
                break;
            case u'n':
                text += u'\n';
                break;
            case u'r':
                text += u'\r';
                break;
            case u't':
                text += u'\t';
                break;
            case u'u':
                text += static_cast<char16_t>(Hex(4, 4));
                break;
            default:
                Error(u"unknown escape");
            }
        }
    }
    // minDigits to maxDigits hexadecimal digits.
    uint64_t Hex(size_t minDigits, size_t maxDigits) {
        uint64_t value = 0;
        size_t n = 0;
        while (n < maxDigits && !AtEnd() && HexDigitValue(line_[pos_]) >= 0) {
            value = (value << 4) | static_cast<uint64_t>(HexDigitValue(line_[pos_++]));
            ++n;
        }
        if (n < minDigits)
            Error(u"hexadecimal digits expected");
        return value;
    }

private:
    std::u16string_view line_;
    const std::string& file_;
    int number_;
    size_t pos_ = 0;
};

TValue ParseValue(TLineParser& p) {
    TValue v;
    if (p.TakeWord(u"sz:")) {
        v.kind = TValue::Sz;
        v.text = p.Quoted();
    } else if (p.TakeWord(u"expand_sz:")) {
        v.kind = TValue::ExpandSz;
        v.text = p.Quoted();
    } else if (p.TakeWord(u"multi_sz:")) {
        v.kind = TValue::MultiSz;
        if (!p.AtEnd()) {
            do
                v.texts.push_back(p.Quoted());
            while (p.Take(u','));
        }
    } else if (p.TakeWord(u"dword:")) {
        v.kind = TValue::Dword;
        v.number = p.Hex(1, 8);
    } else if (p.TakeWord(u"qword:")) {
        v.kind = TValue::Qword;
        v.number = p.Hex(1, 16);
    } else if (p.TakeWord(u"binary:")) {
        v.kind = TValue::Binary;
        while (!p.AtEnd())
            v.bytes += static_cast<char>(p.Hex(2, 2));
    } else if (p.TakeWord(u"none:")) {
        v.kind = TValue::None;
    } else {
        p.Error(u"unknown value type");
    }
    p.ExpectEnd();
    return v;
}

// A root's file as it stands: its lines as written, what each line is, and the keys and values
// they give. Changes edit single lines, so comments, blank lines and the order of the lines that
// a change does not touch stay as they were.
struct TDocument {
    struct TLine {
        enum TKind : uint8_t { Other, Section, Value } kind = Other;
        uint32_t section = 0; // Section: its own index; Value: the section it belongs to
        UnicodeString name;   // Value
    };
    bool bom = false;
    bool finalNewline = true;
    std::vector<std::string> lines; // UTF-8, without their line feeds
    std::vector<TLine> info;        // one per line
    std::vector<TPath> sections;    // the path of each section line, in file order
    TStore store;
};

bool SamePath(const TPath& a, const TPath& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (CompareTextInvariant(a[i], b[i]) != 0)
            return false;
    return true;
}

bool Within(const TPath& p, const TPath& path) {
    if (p.size() < path.size())
        return false;
    return SamePath(TPath(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(path.size())), path);
}

TDocument ParseText(std::string_view bytes, const std::string& file) {
    TDocument doc;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        doc.bom = true;
        bytes.remove_prefix(3);
    }
    std::u16string whole;
    size_t bad = 0;
    if (!Utf8ToUtf16(bytes, whole, &bad))
        FailFile(Format(u"Settings file %s: invalid UTF-8 at byte %d", UnicodeString::FromUtf8(file),
                        static_cast<int>(bad)));
    doc.store[{}];
    TValues* section = nullptr;
    doc.finalNewline = bytes.empty() || bytes.back() == '\n';
    // The bytes and their UTF-16 text hold the same line feeds: both are split in step.
    size_t start = 0, start16 = 0;
    for (int number = 1; start < bytes.size(); ++number) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        size_t end16 = whole.find(u'\n', start16);
        if (end16 == std::u16string::npos)
            end16 = whole.size();
        doc.lines.emplace_back(bytes.substr(start, end - start));
        std::u16string_view line(whole.data() + start16, end16 - start16);
        start = end + 1;
        start16 = end16 + 1;
        TDocument::TLine& info = doc.info.emplace_back();
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        // Blank (nothing above the space character, as Trim counts it) or a comment.
        if (std::all_of(line.begin(), line.end(), [](char16_t c) { return c <= 32; }) || line.front() == u';')
            continue;
        TLineParser p(line, file, number);
        if (p.Take(u'[')) {
            TPath path = SplitPath(p.Quoted());
            p.Expect(u']', u"']' expected after the key path");
            p.ExpectEnd();
            // A key implies its parents.
            for (size_t n = 0; n <= path.size(); ++n)
                doc.store[TPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(n))];
            section = &doc.store[path];
            info.kind = TDocument::TLine::Section;
            info.section = static_cast<uint32_t>(doc.sections.size());
            doc.sections.push_back(std::move(path));
            continue;
        }
        if (!section)
            p.Error(u"a value before the first key");
        UnicodeString name = p.Quoted();
        p.Expect(u'=', u"'=' expected after the value name");
        (*section)[name] = ParseValue(p);
        info.kind = TDocument::TLine::Value;
        info.section = static_cast<uint32_t>(doc.sections.size() - 1);
        info.name = std::move(name);
    }
    return doc;
}

std::string DocumentText(const TDocument& doc) {
    std::string out;
    size_t size = doc.bom ? 4 : 1;
    for (const auto& line : doc.lines)
        size += line.size() + 1;
    out.reserve(size);
    if (doc.bom)
        out += "\xEF\xBB\xBF";
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        out += doc.lines[i];
        if (i + 1 < doc.lines.size() || doc.finalNewline)
            out += '\n';
    }
    return out;
}

// ---- Line edits -------------------------------------------------------------------------------
//
// A new key goes before the first section whose path sorts after it (with the comment lines just
// above that section), a new value into the last section of its key, after the last value whose
// name sorts before it; so a file the store wrote itself stays in key and name order.

void InsertLines(TDocument& doc, size_t at, std::vector<std::string> lines, std::vector<TDocument::TLine> info) {
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(lines.begin()),
                     std::make_move_iterator(lines.end()));
    doc.info.insert(doc.info.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(info.begin()),
                    std::make_move_iterator(info.end()));
}

bool IsComment(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && line[first] == ';';
}

// Adds a section line for the path; answers its line index.
size_t AddSection(TDocument& doc, const TPath& path) {
    const uint32_t index = static_cast<uint32_t>(doc.sections.size());
    doc.sections.push_back(path);
    TDocument::TLine header;
    header.kind = TDocument::TLine::Section;
    header.section = index;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (doc.info[i].kind != TDocument::TLine::Section || !TPathLess{}(path, doc.sections[doc.info[i].section]))
            continue;
        size_t at = i;
        while (at > 0 && doc.info[at - 1].kind == TDocument::TLine::Other && IsComment(doc.lines[at - 1]))
            --at;
        InsertLines(doc, at, {SectionLine(path), std::string()}, {header, {}});
        return at;
    }
    if (!doc.lines.empty() && !Trim(UnicodeString::FromUtf8(doc.lines.back())).empty())
        InsertLines(doc, doc.lines.size(), {std::string()}, {{}});
    InsertLines(doc, doc.lines.size(), {SectionLine(path)}, {header});
    doc.finalNewline = true;
    return doc.lines.size() - 1;
}

// The index of the last section line of the path, or npos.
size_t LastSection(const TDocument& doc, const TPath& path) {
    for (size_t i = doc.lines.size(); i-- > 0;)
        if (doc.info[i].kind == TDocument::TLine::Section && SamePath(doc.sections[doc.info[i].section], path))
            return i;
    return std::string::npos;
}

void SetValueLine(TDocument& doc, const TPath& path, std::u16string_view name, const TValue& value) {
    // The last line of the name is the one that counts; it is changed in place.
    for (size_t i = doc.lines.size(); i-- > 0;) {
        const auto& info = doc.info[i];
        if (info.kind == TDocument::TLine::Value && info.name == name && SamePath(doc.sections[info.section], path)) {
            doc.lines[i] = ValueLine(name, value);
            return;
        }
    }
    size_t header = LastSection(doc, path);
    if (header == std::string::npos)
        header = AddSection(doc, path);
    size_t at = header + 1;
    for (size_t i = header + 1; i < doc.lines.size() && doc.info[i].kind != TDocument::TLine::Section; ++i) {
        if (doc.info[i].kind == TDocument::TLine::Value && std::u16string_view(doc.info[i].name) < name)
            at = i + 1;
    }
    TDocument::TLine info;
    info.kind = TDocument::TLine::Value;
    info.section = doc.info[header].section;
    info.name = UnicodeString(name);
    InsertLines(doc, at, {ValueLine(name, value)}, {info});
    if (at == doc.lines.size() - 1)
        doc.finalNewline = true;
}

void RemoveLines(TDocument& doc, const std::vector<bool>& remove) {
    size_t kept = 0;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (remove[i])
            continue;
        if (kept != i) {
            doc.lines[kept] = std::move(doc.lines[i]);
            doc.info[kept] = std::move(doc.info[i]);
        }
        ++kept;
    }
    doc.lines.resize(kept);
    doc.info.resize(kept);
}

void DeleteValueLines(TDocument& doc, const TPath& path, std::u16string_view name) {
    std::vector<bool> remove(doc.lines.size());
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const auto& info = doc.info[i];
        remove[i] =
            info.kind == TDocument::TLine::Value && info.name == name && SamePath(doc.sections[info.section], path);
    }
    RemoveLines(doc, remove);
}

// Removes the sections of the key and its sub keys with their lines, but for the comment lines
// just above the next section, which belong to that one.
void DeleteKeyLines(TDocument& doc, const TPath& path) {
    std::vector<bool> remove(doc.lines.size());
    bool inside = false;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (doc.info[i].kind == TDocument::TLine::Section) {
            inside = Within(doc.sections[doc.info[i].section], path);
            if (!inside) {
                for (size_t k = i; k > 0 && remove[k - 1] && doc.info[k - 1].kind == TDocument::TLine::Other &&
                                   IsComment(doc.lines[k - 1]);
                     --k)
                    remove[k - 1] = false;
            }
        }
        remove[i] = inside;
    }
    RemoveLines(doc, remove);
}

// ---- Files -----------------------------------------------------------------------------------

constexpr uint64_t kMaxSettingsFileSize = 16u << 20;

// What tells that a file changed: its identity, size and times to the nanosecond.
struct TFileId {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    explicit TFileId(const struct stat& st)
        : dev(st.st_dev), ino(st.st_ino), size(st.st_size), mtime(st.st_mtim), ctime(st.st_ctim) {}
    bool operator==(const TFileId& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

// The parsed file of each root, kept while the file stays as it was read. The clock that stamps
// file times ticks in steps of milliseconds, so a file changed again within the step of its last
// change can keep its times and size: a file modified less than kRacyNanoseconds before it was
// read is not trusted and read again next time (git's rule for its index).
struct TCacheEntry {
    TFileId id;
    bool racy;
    std::shared_ptr<const TDocument> doc;
};
constexpr int64_t kRacyNanoseconds = 100'000'000;
std::atomic<uint64_t> fileReads{0};

std::map<std::string, TCacheEntry>& Cache() {
    static std::map<std::string, TCacheEntry> cache;
    return cache;
}

std::shared_ptr<const TDocument> EmptyDocument() {
    auto doc = std::make_shared<TDocument>();
    doc->store[{}];
    return doc;
}

int64_t Nanoseconds(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void Remember(const std::string& file, const struct stat& st, std::shared_ptr<const TDocument> doc) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool racy = Nanoseconds(now) - Nanoseconds(st.st_mtim) < kRacyNanoseconds;
    Cache().insert_or_assign(file, TCacheEntry{TFileId(st), racy, std::move(doc)});
}

// The parsed file; a missing file or folder holds nothing. Called under StoreLock.
std::shared_ptr<const TDocument> Load(const std::string& file) {
    const auto fail = [&](const std::string& reason) {
        FailFile(Format(u"Cannot read settings file %s: %s", UnicodeString::FromUtf8(file),
                        UnicodeString::FromUtf8(reason)));
    };
    auto& cache = Cache();
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        const int error = errno;
        cache.erase(file);
        // A root that was never written, or whose folder is missing, holds nothing.
        if (error == ENOENT || error == ENOTDIR)
            return EmptyDocument();
        fail(std::strerror(error));
    }
    const auto found = cache.find(file);
    if (found != cache.end() && !found->second.racy && found->second.id == TFileId(st))
        return found->second.doc;
    cache.erase(file);
    std::string bytes;
    TFileReadError error;
    struct stat opened {};
    if (!ReadRegularFile(file, kMaxSettingsFileSize, bytes, error, &opened)) {
        if (error.kind == TFileReadError::Missing)
            return EmptyDocument();
        fail(error.reason);
    }
    ++fileReads;
    auto doc = std::make_shared<const TDocument>(ParseText(bytes, file));
    Remember(file, opened, doc);
    return doc;
}

// The file a write replaces: the settings file, or the end of the links it is.
std::filesystem::path WriteTarget(const std::string& file) {
    namespace fs = std::filesystem;
    fs::path target(file);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec)))
            return target;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            return target;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// 0 when the user may write the existing file, else the reason's error number. A file of the
// user's own without the owner's write right counts as read-only also for the super-user.
int WriteDenied(const std::string& path, const struct stat& st) {
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) ? 0 : EACCES;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

UnicodeString WriteReason(int error) {
    return error == EINVAL ? UnicodeString(u"not a regular file") : SystemError(error);
}

// Writes the whole root: a temporary file beside the target, flushed to disk, renamed over it.
// A link is written through to its target and stays a link; an existing file keeps its mode.
void Save(const std::string& file, const std::string& text, TRegRoot root,
          const std::shared_ptr<const TDocument>& doc) {
    const std::filesystem::path target = WriteTarget(file);
    const auto fail = [&](const UnicodeString& reason) {
        Fail(Format(u"Cannot write settings file %s: %s", UnicodeString::FromUtf8(file), reason));
    };
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec)
        fail(SystemError(ec.value()));

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (const int denied = WriteDenied(target, old))
            fail(WriteReason(denied));
    }
    static std::atomic<unsigned> counter{0};
    const std::string temp = target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const mode_t mode = root == TRegRoot::CurrentUser ? 0600 : 0644;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        fail(SystemError(errno));
    int error = 0;
    if (exists) {
        // The owner first (only the super-user can give a file away), then the mode it had.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) { /* keeps ours */
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            error = errno;
    }
    if (!error && !WriteAll(fd, text))
        error = errno ? errno : EIO;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    struct stat written {};
    if (!error && ::fstat(fd, &written) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.c_str());
        fail(SystemError(error));
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // The file as now named is ours when it is still the inode we wrote.
    struct stat now {};
    if (::stat(file.c_str(), &now) == 0 && now.st_ino == written.st_ino && now.st_dev == written.st_dev)
        Remember(file, now, doc);
    else
        Cache().erase(file);
}

// Applies an edit to a copy of the document, checks that the result reads back, writes it and
// answers the new document. Keys that existed before and that the edit did not delete are kept
// even when they were only implied by a section below them.
std::shared_ptr<const TDocument> Apply(const std::string& file, TRegRoot root, const TDocument& before,
                                       const std::function<void(TDocument&)>& edit, const TPath* deleted = nullptr) {
    TDocument copy;
    copy.bom = before.bom;
    copy.finalNewline = before.finalNewline;
    copy.lines = before.lines;
    copy.info = before.info;
    copy.sections = before.sections;
    edit(copy);
    auto after = std::make_shared<TDocument>(ParseText(DocumentText(copy), file));
    for (const auto& entry : before.store) {
        const TPath& path = entry.first;
        if (path.empty() || (deleted && Within(path, *deleted)) || after->store.count(path))
            continue;
        copy.lines = after->lines;
        copy.info = after->info;
        copy.sections = after->sections;
        copy.finalNewline = after->finalNewline;
        AddSection(copy, path);
        after = std::make_shared<TDocument>(ParseText(DocumentText(copy), file));
    }
    Save(file, DocumentText(*after), root, after);
    return after;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    throw ERegistryException("The home folder of the user is unknown");
}

} // namespace

std::string RegistryRootFile(TRegRoot root) {
    const bool user = root == TRegRoot::CurrentUser;
    const char* dir = std::getenv("VAQ_SETTINGS_DIR");
    if (dir && *dir)
        return std::string(dir) + (user ? "/user" : "/machine") + "/settings.ini";
    if (!user)
        return "/etc/vaq/settings.ini";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/vaq/settings.ini";
    return HomeFolder() + "/.config/vaq/settings.ini";
}

TRegistry::TRegistry(TRegAccess access) : access_(access) {}

void TRegistry::SetRootKey(TRegRoot root) {
    CloseKey();
    root_ = root;
}

TPath TRegistry::Resolve(std::u16string_view key) const {
    TPath path;
    if (key.empty() || key.front() != u'\\')
        path = path_;
    for (auto& part : SplitPath(key))
        path.push_back(std::move(part));
    return path;
}

bool TRegistry::OpenKey(std::u16string_view key, bool canCreate) {
    std::lock_guard<std::mutex> guard(StoreLock());
    const std::string file = RegistryRootFile(root_);
    std::shared_ptr<const TDocument> doc = Load(file);
    const TPath path = Resolve(key);
    auto found = doc->store.find(path);
    if (found == doc->store.end()) {
        if (!canCreate || access_ == TRegAccess::Read)
            return false;
        // Missing keys along the path are added; existing ones keep their stored casing.
        TPath added;
        const auto edit = [&](TDocument& d) {
            for (const UnicodeString& part : path) {
                added.push_back(part);
                const auto there = doc->store.find(added);
                if (there != doc->store.end())
                    added.back() = there->first.back();
                else
                    AddSection(d, added);
            }
        };
        try {
            doc = Apply(file, root_, *doc, edit);
        } catch (const ERegistryException&) {
            return false;
        }
        found = doc->store.find(path);
        if (found == doc->store.end())
            return false;
    }
    path_ = found->first; // the stored casing
    values_ = found->second;
    open_ = true;
    keyReadOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(std::u16string_view key) {
    if (!OpenKey(key, false))
        return false;
    keyReadOnly_ = true;
    return true;
}

bool TRegistry::KeyExists(std::u16string_view key) {
    std::lock_guard<std::mutex> guard(StoreLock());
    return Load(RegistryRootFile(root_))->store.count(Resolve(key)) != 0;
}

void TRegistry::CloseKey() {
    open_ = false;
    keyReadOnly_ = false;
    path_.clear();
    values_.clear();
}

UnicodeString TRegistry::CurrentPath() const {
    return JoinPath(path_);
}

bool TRegistry::ValueExists(std::u16string_view name) const {
    return values_.find(name) != values_.end();
}

std::vector<UnicodeString> TRegistry::GetValueNames() const {
    std::vector<UnicodeString> names;
    for (const auto& entry : values_)
        names.push_back(entry.first);
    return names;
}

std::vector<UnicodeString> TRegistry::GetKeyNames() const {
    std::vector<UnicodeString> names;
    if (!open_)
        return names;
    std::lock_guard<std::mutex> guard(StoreLock());
    const std::shared_ptr<const TDocument> doc = Load(RegistryRootFile(root_));
    // Keys sort by path, so the current key's sub keys follow it; a sub key may be known only from a deeper key.
    for (auto it = doc->store.lower_bound(path_); it != doc->store.end() && Within(it->first, path_); ++it) {
        if (it->first.size() == path_.size())
            continue;
        const UnicodeString& name = it->first[path_.size()];
        if (names.empty() || CompareTextInvariant(names.back(), name) != 0)
            names.push_back(name);
    }
    return names;
}

TRegDataType TRegistry::GetDataType(std::u16string_view name) const {
    const auto found = values_.find(name);
    if (found == values_.end())
        return rdUnknown;
    switch (found->second.kind) {
    case TValue::Sz:
        return rdString;
    case TValue::ExpandSz:
        return rdExpandString;
    case TValue::Dword:
        return rdInteger;
    case TValue::Binary:
        return rdBinary;
    default:
        return rdUnknown;
    }
}

UnicodeString TRegistry::ReadString(std::u16string_view name) const {
    const auto found = values_.find(name);
    if (found == values_.end())
        return {};
    if (found->second.kind != TValue::Sz && found->second.kind != TValue::ExpandSz)
        Fail(Format(u"Invalid data type for '%s'", name));
    return found->second.text;
}

int32_t TRegistry::ReadInteger(std::u16string_view name) const {
    const auto found = values_.find(name);
    if (found == values_.end() || found->second.kind != TValue::Dword)
        Fail(Format(u"Invalid data type for '%s'", name));
    return static_cast<int32_t>(static_cast<uint32_t>(found->second.number));
}

void TRegistry::RequireWritable() const {
    if (!open_)
        Fail(u"No registry key is open");
    if (access_ == TRegAccess::Read || keyReadOnly_)
        Fail(Format(u"The registry key %s is open for reading only", CurrentPath()));
}

bool TRegistry::CanWrite(UnicodeString* reason) const {
    const auto refuse = [&](const UnicodeString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!open_)
        return refuse(u"No registry key is open");
    if (access_ == TRegAccess::Read || keyReadOnly_)
        return refuse(Format(u"The registry key %s is open for reading only", CurrentPath()));
    const std::string file = RegistryRootFile(root_);
    const std::filesystem::path target = WriteTarget(file);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (const int denied = WriteDenied(target, st))
            return refuse(Format(u"%s: %s", UnicodeString::FromUtf8(file), WriteReason(denied)));
    }
    // A file of our own beside it, written and removed again, shows that the folder takes the
    // temporary file of a write.
    static std::atomic<unsigned> counter{0};
    const std::string probe =
        target.string() + ".probe-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return refuse(Format(u"%s: %s", UnicodeString::FromUtf8(target.parent_path().string()), SystemError(errno)));
    int error = WriteAll(fd, "abcdTEST") ? 0 : (errno ? errno : EIO);
    if (::close(fd) != 0 && !error)
        error = errno;
    ::unlink(probe.c_str());
    if (error)
        return refuse(Format(u"%s: %s", UnicodeString::FromUtf8(target.parent_path().string()), SystemError(error)));
    return true;
}

void TRegistry::Change(std::u16string_view name, const TValue* value) {
    const UnicodeString named(name);
    if (value)
        ChangeValues({{named, *value}}, false, nullptr);
    else
        ChangeValues({}, false, &named);
}

void TRegistry::WriteValues(const std::vector<std::pair<UnicodeString, TValue>>& values, bool removeOthers) {
    ChangeValues(values, removeOthers, nullptr);
}

void TRegistry::ChangeValues(const std::vector<std::pair<UnicodeString, TValue>>& values, bool removeOthers,
                             const UnicodeString* deleted) {
    RequireWritable();
    std::lock_guard<std::mutex> guard(StoreLock());
    const std::string file = RegistryRootFile(root_);
    std::shared_ptr<const TDocument> doc = Load(file);
    const auto key = doc->store.find(path_);
    if (key == doc->store.end())
        Fail(Format(u"The registry key %s no longer exists", CurrentPath()));
    std::vector<UnicodeString> stale;
    if (deleted) {
        if (key->second.find(*deleted) == key->second.end())
            Fail(Format(u"The value '%s' does not exist", *deleted));
        stale.push_back(*deleted);
    }
    if (removeOthers)
        for (const auto& entry : key->second)
            if (std::none_of(values.begin(), values.end(),
                             [&](const auto& value) { return value.first == entry.first; }))
                stale.push_back(entry.first);
    std::vector<const std::pair<UnicodeString, TValue>*> changed;
    for (const auto& value : values) {
        const auto same = key->second.find(value.first);
        if (same == key->second.end() || !(same->second == value.second))
            changed.push_back(&value);
    }
    if (stale.empty() && changed.empty()) {
        values_ = key->second; // nothing to change: the file stays as it is
        return;
    }
    const TPath path = key->first;
    try {
        doc = Apply(file, root_, *doc, [&](TDocument& d) {
            for (const UnicodeString& name : stale)
                DeleteValueLines(d, path, name);
            for (const auto* value : changed)
                SetValueLine(d, path, value->first, value->second);
        });
    } catch (const ERegistryException& e) {
        Fail(Format(u"Failed to set data for '%s': %s", changed.empty() ? stale.front() : changed.front()->first,
                    UnicodeString::FromUtf8(e.what())));
    }
    values_ = doc->store.at(path_);
}

TRegistry::TValue TRegistry::TValue::Text(std::u16string_view value) {
    TValue v;
    v.kind = Sz;
    v.text = UnicodeString(value);
    return v;
}

TRegistry::TValue TRegistry::TValue::Number(int32_t value) {
    TValue v;
    v.kind = Dword;
    v.number = static_cast<uint32_t>(value);
    return v;
}

void TRegistry::WriteString(std::u16string_view name, std::u16string_view value) {
    const TValue v = TValue::Text(value);
    Change(name, &v);
}

void TRegistry::WriteInteger(std::u16string_view name, int32_t value) {
    const TValue v = TValue::Number(value);
    Change(name, &v);
}

bool TRegistry::DeleteValue(std::u16string_view name) {
    try {
        Change(name, nullptr);
        return true;
    } catch (const ERegistryException&) {
        return false;
    }
}

bool TRegistry::DeleteKey(std::u16string_view key) {
    if (access_ == TRegAccess::Read)
        return false;
    std::lock_guard<std::mutex> guard(StoreLock());
    const std::string file = RegistryRootFile(root_);
    std::shared_ptr<const TDocument> doc = Load(file);
    const TPath path = Resolve(key);
    if (path.empty() || doc->store.find(path) == doc->store.end())
        return false;
    try {
        Apply(
            file, root_, *doc, [&](TDocument& d) { DeleteKeyLines(d, path); }, &path);
    } catch (const ERegistryException&) {
        return false;
    }
    return true;
}

uint64_t RegistryFileReads() noexcept {
    return fileReads.load();
}

std::vector<TRegistryKeyValues> ParseSettingsText(std::string_view bytes, const std::string& fileName) {
    const TDocument doc = ParseText(bytes, fileName);
    std::vector<TRegistryKeyValues> keys;
    for (const auto& [path, values] : doc.store)
        keys.push_back({JoinPath(path), values});
    return keys;
}

std::string FormatSettingsText(const std::vector<TRegistryKeyValues>& keys) {
    std::string out;
    for (const auto& key : keys) {
        if (key.path.empty() && key.values.empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += SectionLine(SplitPath(key.path));
        out += '\n';
        for (const auto& [name, value] : key.values) {
            out += ValueLine(name, value);
            out += '\n';
        }
    }
    return out;
}

} // namespace Platform
