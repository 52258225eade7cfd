// TRegistry: the settings store of the platform layer, keys and typed values under two roots kept in files.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// Raised by the store for a value that cannot be read or written and for a settings file that
// cannot be read or parsed.
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A root's settings file that cannot be read or does not parse.
class ESettingsFileError : public ERegistryException {
public:
    using ERegistryException::ERegistryException;
};

// The two roots. Each lives in one file "settings.ini": the current user's in
// $XDG_CONFIG_HOME/vaq (else ~/.config/vaq), the machine's in /etc/vaq. When VAQ_SETTINGS_DIR is
// set, the roots live in <dir>/user and <dir>/machine instead.
enum class TRegRoot { CurrentUser, LocalMachine };

// Read access never changes the store; full access may.
enum class TRegAccess { Read, Full };

// The value types the access class knows; every other stored type reads as rdUnknown.
enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// The file that holds a root, as the environment places it now.
std::string RegistryRootFile(TRegRoot root);

// How many times settings files were read and parsed in this process (for tests and measurements).
uint64_t RegistryFileReads() noexcept;

// Access to one root: a current key, opened by path, and the values in it. Key names compare
// without regard to case (invariant casing); value names are compared code unit by code unit.
// A path is split at '\'; it is relative to the current key unless it begins with '\'.
//
// The parsed file of a root is kept and read again only when the file's identity, size or times
// changed, so opening keys costs no file read. A change edits only the lines it must (comments,
// blank lines and the order of other lines stay), checks the result, and writes the file back: a
// temporary file beside it, flushed to disk, renamed over it; a link is written through to its
// target and stays a link, the file keeps its mode, and a file the user may not write is not
// written. All of it runs under one lock of the process, so access objects see each other's
// changes. A change that sets a value to what it holds already writes nothing.
//
// Settings files are read only when regular and at most 16 MiB large; anything else, and a file
// that does not parse, raises ESettingsFileError naming the file (and the line), and the file is
// never written over.
class TRegistry {
public:
    explicit TRegistry(TRegAccess access = TRegAccess::Full);

    TRegAccess Access() const noexcept { return access_; }
    // Setting the root closes the current key.
    void SetRootKey(TRegRoot root);
    TRegRoot RootKey() const noexcept { return root_; }

    // Opens the key and makes it current. A missing key is created when canCreate is set and the
    // access is full; the answer is false when the key is missing and not created, or when it
    // cannot be created because the root's file cannot be written.
    bool OpenKey(std::u16string_view key, bool canCreate);
    // Opens an existing key for reading only: changes to values fail while it is current.
    bool OpenKeyReadOnly(std::u16string_view key);
    bool KeyExists(std::u16string_view key);
    void CloseKey();
    bool HasCurrentKey() const noexcept { return open_; }
    // Path of the current key below the root, in stored casing ("Software\VAQ\Name").
    UnicodeString CurrentPath() const;

    // Values of the current key (as of its opening or the last change through this object).
    bool ValueExists(std::u16string_view name) const;
    std::vector<UnicodeString> GetValueNames() const;
    // The names of the current key's sub keys as the store holds them now, in stored casing; none without a
    // current key.
    std::vector<UnicodeString> GetKeyNames() const;
    TRegDataType GetDataType(std::u16string_view name) const;
    // A string or expandable string value; a missing value reads as the empty text. Any other
    // type raises ERegistryException.
    UnicodeString ReadString(std::u16string_view name) const;
    // A 32-bit number value; a missing value or one of another type raises ERegistryException.
    int32_t ReadInteger(std::u16string_view name) const;

    // Changes raise ERegistryException when there is no current key, the access or the key is
    // read-only, the key no longer exists, or the file cannot be written.
    void WriteString(std::u16string_view name, std::u16string_view value);
    void WriteInteger(std::u16string_view name, int32_t value);
    // False when the value does not exist or cannot be deleted.
    bool DeleteValue(std::u16string_view name);
    // Deletes the key with all its sub keys; false when it does not exist or cannot be deleted.
    // The root itself cannot be deleted.
    bool DeleteKey(std::u16string_view key);

    // Whether a change of the current key could be written, found without writing the root's
    // file: the access and key allow changes, the user may write the file, and its folder takes a
    // new file (one is made, written and removed). False with the reason otherwise.
    bool CanWrite(UnicodeString* reason = nullptr) const;

    // One stored value. Types: sz, expand_sz, multi_sz, dword, qword, binary, none.
    struct TValue {
        enum TKind : uint8_t { Sz, ExpandSz, MultiSz, Dword, Qword, Binary, None } kind = None;
        UnicodeString text;               // Sz, ExpandSz
        std::vector<UnicodeString> texts; // MultiSz
        uint64_t number = 0;              // Dword, Qword
        std::string bytes;                // Binary
        bool operator==(const TValue&) const = default;
        // A text (sz) and a number (dword) value, as WriteString and WriteInteger store them.
        static TValue Text(std::u16string_view value);
        static TValue Number(int32_t value);
    };
    // Several values of the current key set in one change of the file (each single change rewrites the whole
    // file): a value stored as given stays as it is, and the file is not written when all are. With removeOthers the
    // key keeps no value but these. Raises as a single change does, and then changes nothing.
    void WriteValues(const std::vector<std::pair<UnicodeString, TValue>>& values, bool removeOthers = false);

private:
    std::vector<UnicodeString> Resolve(std::u16string_view key) const;
    void Change(std::u16string_view name, const TValue* value);
    // Sets the values that differ and removes the deleted one (which must exist) and, with removeOthers, every value
    // not among them, in one change of the file or none.
    void ChangeValues(const std::vector<std::pair<UnicodeString, TValue>>& values, bool removeOthers,
                      const UnicodeString* deleted);
    void RequireWritable() const;

    TRegAccess access_;
    TRegRoot root_ = TRegRoot::CurrentUser;
    bool open_ = false;
    bool keyReadOnly_ = false;
    std::vector<UnicodeString> path_;                     // of the current key, in stored casing
    std::map<UnicodeString, TValue, std::less<>> values_; // of the current key
};

// One key of a settings file with its values: the path in stored casing ("Software\VAQ\Name").
struct TRegistryKeyValues {
    UnicodeString path;
    std::map<UnicodeString, TRegistry::TValue, std::less<>> values;
    bool operator==(const TRegistryKeyValues&) const = default;
};
// The keys and values that a settings file's text gives, in key order (ESettingsFileError naming
// the file and line for a fault), and the text the store writes for keys and values of its own.
// Reading the written text gives the same keys and values.
std::vector<TRegistryKeyValues> ParseSettingsText(std::string_view bytes, const std::string& fileName);
std::string FormatSettingsText(const std::vector<TRegistryKeyValues>& keys);

} // namespace Platform
