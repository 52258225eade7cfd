// The settings store: the text form of a root's file, its atomic writing, and the key and value access.
#include "Platform/Registry.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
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

[[noreturn]] void Fail(const UnicodeString& text) { throw ERegistryException(text.ToUtf8()); }

UnicodeString SystemError(int error) { return UnicodeString::FromUtf8(std::strerror(error)); }

UnicodeString JoinPath(const TPath& path) {
    UnicodeString text;
    for (const auto& part : path) {
        if (!text.empty()) text += u'\\';
        text += part;
    }
    return text;
}

TPath SplitPath(std::u16string_view text) {
    TPath path;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\\', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) path.emplace_back(text.substr(start, end - start));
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

std::string SaveText(const TStore& store) {
    std::u16string out;
    for (const auto& [path, values] : store) {
        if (path.empty() && values.empty()) continue;
        if (!out.empty()) out += u'\n';
        out += u'[';
        AppendQuoted(out, JoinPath(path));
        out += u"]\n";
        for (const auto& [name, value] : values) {
            AppendQuoted(out, name);
            out += u'=';
            switch (value.kind) {
            case TValue::Sz: out += u"sz:"; AppendQuoted(out, value.text); break;
            case TValue::ExpandSz: out += u"expand_sz:"; AppendQuoted(out, value.text); break;
            case TValue::MultiSz:
                out += u"multi_sz:";
                for (size_t i = 0; i < value.texts.size(); ++i) {
                    if (i) out += u',';
                    AppendQuoted(out, value.texts[i]);
                }
                break;
            case TValue::Dword: out += u"dword:" + IntToHex(value.number & 0xFFFFFFFFu, 8); break;
            case TValue::Qword: out += u"qword:" + IntToHex(value.number, 16); break;
            case TValue::Binary:
                out += u"binary:";
                for (unsigned char b : value.bytes) out += IntToHex(b, 2);
                break;
            case TValue::None: out += u"none:"; break;
            }
            out += u'\n';
        }
    }
    return Utf16ToUtf8(out);
}

// Reads one line of the text form; every fault raises an exception naming the file and line.
class TLineParser {
public:
    TLineParser(std::u16string_view line, const std::string& file, int number)
        : line_(line), file_(file), number_(number) {}

    [[noreturn]] void Error(std::u16string_view what) const {
        Fail(Format(u"Settings file %s, line %d: %s", UnicodeString::FromUtf8(file_), number_, what));
    }
    bool AtEnd() const { return pos_ >= line_.size(); }
    bool Take(char16_t c) {
        if (AtEnd() || line_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    void Expect(char16_t c, std::u16string_view what) {
        if (!Take(c)) Error(what);
    }
    void ExpectEnd() {
        if (!AtEnd()) Error(u"unexpected text after the entry");
    }
    bool TakeWord(std::u16string_view word) {
        if (line_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    UnicodeString Quoted() {
        Expect(u'"', u"a quoted text is missing");
        UnicodeString text;
        for (;;) {
            if (AtEnd()) Error(u"unterminated quoted text");
            const char16_t c = line_[pos_++];
            if (c == u'"') return text;
            if (c != u'\\') {
                text += c;
                continue;
            }
            if (AtEnd()) Error(u"unterminated escape");
            switch (line_[pos_++]) {
            case u'\\': text += u'\\'; break;
            case u'"': text += u'"'; break;
            case u'n': text += u'\n'; break;
            case u'r': text += u'\r'; break;
            case u't': text += u'\t'; break;
            case u'u': text += static_cast<char16_t>(Hex(4, 4)); break;
            default: Error(u"unknown escape");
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
        if (n < minDigits) Error(u"hexadecimal digits expected");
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
            do v.texts.push_back(p.Quoted());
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
        while (!p.AtEnd()) v.bytes += static_cast<char>(p.Hex(2, 2));
    } else if (p.TakeWord(u"none:")) {
        v.kind = TValue::None;
    } else {
        p.Error(u"unknown value type");
    }
    p.ExpectEnd();
    return v;
}

TStore ParseText(std::string_view bytes, const std::string& file) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::u16string text;
    size_t bad = 0;
    if (!Utf8ToUtf16(bytes, text, &bad))
        Fail(Format(u"Settings file %s: invalid UTF-8 at byte %d", UnicodeString::FromUtf8(file), static_cast<int>(bad)));
    TStore store;
    store[{}];
    TValues* section = nullptr;
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        if (Trim(line).empty() || line.front() == u';') continue;
        TLineParser p(line, file, number);
        if (p.Take(u'[')) {
            const TPath path = SplitPath(p.Quoted());
            p.Expect(u']', u"']' expected after the key path");
            p.ExpectEnd();
            // A key implies its parents.
            for (size_t n = 0; n <= path.size(); ++n) store[TPath(path.begin(), path.begin() + n)];
            section = &store[path];
            continue;
        }
        if (!section) p.Error(u"a value before the first key");
        UnicodeString name = p.Quoted();
        p.Expect(u'=', u"'=' expected after the value name");
        (*section)[std::move(name)] = ParseValue(p);
    }
    return store;
}

// ---- Files -----------------------------------------------------------------------------------

TStore Load(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A root that was never written, or whose folder is missing, holds nothing.
        if (errno == ENOENT || errno == ENOTDIR) return TStore{{TPath{}, TValues{}}};
        Fail(Format(u"Cannot read settings file %s: %s", UnicodeString::FromUtf8(file), SystemError(errno)));
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            Fail(Format(u"Cannot read settings file %s: %s", UnicodeString::FromUtf8(file), SystemError(error)));
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ParseText(bytes, file);
}

// Writes the whole root: a temporary file beside the target, flushed to disk, renamed over it.
void Save(const std::string& file, const TStore& store, TRegRoot root) {
    const std::filesystem::path target(file);
    const auto fail = [&](int error) {
        Fail(Format(u"Cannot write settings file %s: %s", UnicodeString::FromUtf8(file), SystemError(error)));
    };
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) fail(ec.value());

    static std::atomic<unsigned> counter{0};
    const std::string temp = file + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const mode_t mode = root == TRegRoot::CurrentUser ? 0600 : 0644;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) fail(errno);
    const std::string text = SaveText(store);
    int error = 0;
    for (size_t done = 0; done < text.size() && !error;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR) error = errno;
        else if (n == 0) error = EIO;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        fail(error);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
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
    if (dir && *dir) return std::string(dir) + (user ? "/user" : "/machine") + "/settings.ini";
    if (!user) return "/etc/vaq/settings.ini";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/vaq/settings.ini";
    return HomeFolder() + "/.config/vaq/settings.ini";
}

TRegistry::TRegistry(TRegAccess access) : access_(access) {}

void TRegistry::SetRootKey(TRegRoot root) {
    CloseKey();
    root_ = root;
}

TPath TRegistry::Resolve(std::u16string_view key) const {
    TPath path;
    if (key.empty() || key.front() != u'\\') path = path_;
    for (auto& part : SplitPath(key)) path.push_back(std::move(part));
    return path;
}

bool TRegistry::OpenKey(std::u16string_view key, bool canCreate) {
    std::lock_guard<std::mutex> guard(StoreLock());
    const std::string file = RegistryRootFile(root_);
    TStore store = Load(file);
    const TPath path = Resolve(key);
    auto found = store.find(path);
    if (found == store.end()) {
        if (!canCreate || access_ == TRegAccess::Read) return false;
        // Missing keys along the path are added; existing ones keep their stored casing.
        TPath added;
        for (const UnicodeString& part : path) {
            added.push_back(part);
            found = store.try_emplace(added).first;
            added.back() = found->first.back();
        }
        try {
            Save(file, store, root_);
        } catch (const ERegistryException&) {
            return false;
        }
    }
    path_ = found->first; // the stored casing
    values_ = found->second;
    open_ = true;
    keyReadOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(std::u16string_view key) {
    if (!OpenKey(key, false)) return false;
    keyReadOnly_ = true;
    return true;
}

bool TRegistry::KeyExists(std::u16string_view key) {
    std::lock_guard<std::mutex> guard(StoreLock());
    return Load(RegistryRootFile(root_)).count(Resolve(key)) != 0;
}

void TRegistry::CloseKey() {
    open_ = false;
    keyReadOnly_ = false;
    path_.clear();
    values_.clear();
}

UnicodeString TRegistry::CurrentPath() const { return JoinPath(path_); }

bool TRegistry::ValueExists(std::u16string_view name) const { return values_.find(name) != values_.end(); }

std::vector<UnicodeString> TRegistry::GetValueNames() const {
    std::vector<UnicodeString> names;
    for (const auto& entry : values_) names.push_back(entry.first);
    return names;
}

TRegDataType TRegistry::GetDataType(std::u16string_view name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return rdUnknown;
    switch (found->second.kind) {
    case TValue::Sz: return rdString;
    case TValue::ExpandSz: return rdExpandString;
    case TValue::Dword: return rdInteger;
    case TValue::Binary: return rdBinary;
    default: return rdUnknown;
    }
}

UnicodeString TRegistry::ReadString(std::u16string_view name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return {};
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
    if (!open_) Fail(u"No registry key is open");
    if (access_ == TRegAccess::Read || keyReadOnly_)
        Fail(Format(u"The registry key %s is open for reading only", CurrentPath()));
}

void TRegistry::Change(std::u16string_view name, const TValue* value) {
    RequireWritable();
    std::lock_guard<std::mutex> guard(StoreLock());
    const std::string file = RegistryRootFile(root_);
    TStore store = Load(file);
    const auto key = store.find(path_);
    if (key == store.end()) Fail(Format(u"The registry key %s no longer exists", CurrentPath()));
    if (value) {
        key->second[UnicodeString(name)] = *value;
    } else {
        const auto found = key->second.find(name);
        if (found == key->second.end()) Fail(Format(u"The value '%s' does not exist", name));
        key->second.erase(found);
    }
    try {
        Save(file, store, root_);
    } catch (const ERegistryException& e) {
        Fail(Format(u"Failed to set data for '%s': %s", name, UnicodeString::FromUtf8(e.what())));
    }
    values_ = key->second;
}

void TRegistry::WriteString(std::u16string_view name, std::u16string_view value) {
    TValue v;
    v.kind = TValue::Sz;
    v.text = UnicodeString(value);
    Change(name, &v);
}

void TRegistry::WriteInteger(std::u16string_view name, int32_t value) {
    TValue v;
    v.kind = TValue::Dword;
    v.number = static_cast<uint32_t>(value);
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
    if (access_ == TRegAccess::Read) return false;
    std::lock_guard<std::mutex> guard(StoreLock());
    const std::string file = RegistryRootFile(root_);
    TStore store = Load(file);
    const TPath path = Resolve(key);
    auto it = store.find(path);
    if (path.empty() || it == store.end()) return false;
    // The sub keys follow their key directly in key order.
    const auto within = [&](const TPath& p) {
        if (p.size() < path.size()) return false;
        for (size_t i = 0; i < path.size(); ++i)
            if (CompareTextInvariant(p[i], path[i]) != 0) return false;
        return true;
    };
    while (it != store.end() && within(it->first)) it = store.erase(it);
    try {
        Save(file, store, root_);
    } catch (const ERegistryException&) {
        return false;
    }
    return true;
}

} // namespace Platform
