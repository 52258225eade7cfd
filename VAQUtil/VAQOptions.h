// TVAQOptions: the named settings of one program, read from and written to the settings store as a whole.
#pragma once

#include "Platform/Registry.h"
#include "Platform/UnicodeString.h"
#include "Platform/Variant.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Vaqutil_ns {

// Root kinds: LocalMachine (2) selects the machine's settings, every other kind the current user's.
enum class TVAQRootKey : int { CurrentUser = 1, LocalMachine = 2 };

// Whether the process runs elevated: 1 yes, 0 no, -1 unknown (an unknown answer counts as yes).
using TElevationQuery = int (*)();
// Replaces the elevation check (tests); null restores TokenIsElevated.
void SetOptionsElevationQuery(TElevationQuery query);

// The settings of a program under root \ "Software" \ "VAQ" \ program name [\ sub key]. Names are
// compared code unit by code unit, so a name must be asked for with the case it is stored under.
class TVAQOptions {
public:
    using TValueMap = std::map<UnicodeString, Variant, std::less<>>;

    // Reads the settings at once. The machine's root is read-only unless the process is elevated.
    TVAQOptions(TVAQRootKey rootKind, const UnicodeString& programName, const UnicodeString& subKey = {});
    ~TVAQOptions();
    TVAQOptions(const TVAQOptions&) = delete;
    TVAQOptions& operator=(const TVAQOptions&) = delete;

    // Replaces every value by the store's; values set but not written are lost. Creates the keys
    // when the rights allow and probes whether the path can be written, without writing the
    // settings file. A settings file that cannot be read or parsed is reported (standard error
    // before the log engine runs, the log after) and the values stay empty; the file is kept.
    void Read();
    // Writes every value; true when the path could be opened. Failures are logged, never thrown.
    bool Write();

    // 0 when absent; a text that does not read as an integer raises EVariantTypeCastError.
    int GetInteger(std::u16string_view name);
    // The empty text when absent.
    UnicodeString GetString(std::u16string_view name);
    // Texts of the text values whose names begin with the prefix, in name order; an empty prefix
    // matches nothing. Called from the thread that owns the object (no lock taken).
    std::vector<UnicodeString> GetStringList(std::u16string_view prefix) const;
    // Sets prefix + "0", prefix + "1", ... to the texts of the list; higher numbers from an
    // earlier, longer list stay. Called from the thread that owns the object (no lock taken).
    void SetStringList(std::u16string_view prefix, const std::vector<UnicodeString>& list);
    // Sets one value in the map; it is stored by the next write.
    void SetValue(std::u16string_view name, const Variant& value);

    bool ReadOnly() const noexcept { return readOnly_; }

    // True when "Software", "VAQ" and the program's key all exist below the root; creates nothing.
    static bool IsKnownVAQApp(const UnicodeString& programName, TVAQRootKey rootKind);

private:
    // Opens, creating when missing, Software\VAQ\program[\sub key]; true when all opened.
    bool OpenPath(Platform::TRegistry& registry) const;

    Platform::TRegRoot rootKey_;
    bool readOnly_ = false;
    UnicodeString programName_;
    UnicodeString subKey_;
    std::unique_ptr<TValueMap> values_;
    std::recursive_mutex optionsCS_;
};

} // namespace Vaqutil_ns
