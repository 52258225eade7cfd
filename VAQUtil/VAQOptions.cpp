// TVAQOptions: reading, writing and converting the settings of one program in the settings store.
#include "VAQUtil/VAQOptions.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProcessTools.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>

namespace Vaqutil_ns {

using Platform::TRegAccess;
using Platform::TRegistry;
using Platform::TRegRoot;
using Vaqinfo_ns::InfoFormatter;

namespace {

std::atomic<TElevationQuery> elevationQuery{nullptr};

bool IsElevated() {
    const TElevationQuery query = elevationQuery.load();
    return (query ? query() : TokenIsElevated()) != 0;
}

TRegRoot RootOf(TVAQRootKey rootKind) {
    return rootKind == TVAQRootKey::LocalMachine ? TRegRoot::LocalMachine : TRegRoot::CurrentUser;
}

// The machine's root is only read unless the process is elevated.
bool ReadOnlyRoot(TVAQRootKey rootKind) {
    return rootKind == TVAQRootKey::LocalMachine && !IsElevated();
}

void LogRightsFailure() {
    InfoFormatter().Print(0x2002, u"Exception while writing options to registry. Insufficient rights?");
}

// A settings file that cannot be read or parsed is told where the user sees it: in the log while
// the log engine runs (error level of the general and the options category), on standard error
// before it runs (the same text once, however many reads meet it in a row).
void ReportSettingsFileError(const std::exception& e) {
    const UnicodeString text = Platform::ExceptionText(e);
    if (Vaqinfo_ns::InfoFormatterActive()) {
        InfoFormatter().Print(0x2102, u"%s; the default settings are used", text);
        return;
    }
    static std::mutex lock;
    static UnicodeString last;
    std::lock_guard<std::mutex> guard(lock);
    if (text == last)
        return;
    last = text;
    const std::string line = text.ToUtf8() + "; the default settings are used\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void SetOptionsElevationQuery(TElevationQuery query) {
    elevationQuery.store(query);
}

TVAQOptions::TVAQOptions(TVAQRootKey rootKind, const UnicodeString& programName, const UnicodeString& subKey)
    : rootKey_(RootOf(rootKind)),
      readOnly_(ReadOnlyRoot(rootKind)),
      programName_(programName),
      subKey_(subKey),
      values_(std::make_unique<TValueMap>()) {
    Read();
}

TVAQOptions::~TVAQOptions() {
    Vaqinfo_ns::TVAQFI trace(u"~TVAQOptions::TVAQOptions");
    values_.reset();
}

bool TVAQOptions::OpenPath(TRegistry& registry) const {
    if (!registry.OpenKey(u"Software", true) || !registry.OpenKey(u"VAQ", true) ||
        !registry.OpenKey(programName_, true))
        return false;
    return subKey_.empty() || registry.OpenKey(subKey_, true);
}

void TVAQOptions::Read() {
    Vaqinfo_ns::TVAQInfoCS guard(optionsCS_, "OptionsCS");
    try {
        auto values = std::make_unique<TValueMap>();
        TRegistry registry(readOnly_ ? TRegAccess::Read : TRegAccess::Full);
        registry.SetRootKey(rootKey_);
        const bool open = OpenPath(registry);
        if (!readOnly_) {
            // A path that could not be opened cannot be written either. The probe writes a file of
            // its own beside the settings file, never the settings file itself.
            const bool writable = open && registry.CanWrite();
            if (!writable) {
                InfoFormatter().Print(0x2003, u"Registry path is readonly (%s)", registry.CurrentPath());
                readOnly_ = true;
            }
        }
        if (open) {
            for (const UnicodeString& name : registry.GetValueNames()) {
                switch (registry.GetDataType(name)) {
                case Platform::rdString:
                    (*values)[name] = Variant(registry.ReadString(name));
                    break;
                case Platform::rdInteger:
                    (*values)[name] = Variant(registry.ReadInteger(name));
                    break;
                case Platform::rdExpandString:
                case Platform::rdBinary:
                    break;
                case Platform::rdUnknown:
                    InfoFormatter().Print(0x2003, u"Unknown data type for : %s", name);
                    break;
                }
            }
        }
        values_ = std::move(values);
    } catch (const Platform::ESettingsFileError& e) {
        ReportSettingsFileError(e);
        LogRightsFailure();
    } catch (...) {
        LogRightsFailure();
    }
}

bool TVAQOptions::Write() {
    Vaqinfo_ns::TVAQInfoCS guard(optionsCS_, "OptionsCS");
    try {
        TRegistry registry(TRegAccess::Full);
        registry.SetRootKey(rootKey_);
        if (!OpenPath(registry))
            return false;
        for (const auto& [name, value] : *values_) {
            switch (value.VarType()) {
            case varInteger:
                registry.WriteInteger(name, std::get<int32_t>(value.Value()));
                break;
            case varLongWord:
                registry.WriteInteger(name, static_cast<int32_t>(std::get<uint32_t>(value.Value())));
                break;
            case varBoolean:
                registry.WriteInteger(name, std::get<bool>(value.Value()) ? 1 : 0);
                break;
            case varUString:
            case varString:
                registry.WriteString(name, value.AsString());
                break;
            default:
                InfoFormatter().Print(0x2003, u"Unsupported data type for : %s (type: %d)", name,
                                      static_cast<int>(value.VarType()));
                break;
            }
        }
        return true;
    } catch (const Platform::ESettingsFileError& e) {
        ReportSettingsFileError(e);
        LogRightsFailure();
        return false;
    } catch (...) {
        // The path was open, but the values did not reach the store: that is no success.
        LogRightsFailure();
        return false;
    }
}

int TVAQOptions::GetInteger(std::u16string_view name) {
    Vaqinfo_ns::TVAQInfoCS guard(optionsCS_, "OptionsCS");
    const auto found = values_->find(name);
    return found == values_->end() ? 0 : found->second.AsInteger();
}

UnicodeString TVAQOptions::GetString(std::u16string_view name) {
    Vaqinfo_ns::TVAQInfoCS guard(optionsCS_, "OptionsCS");
    const auto found = values_->find(name);
    return found == values_->end() ? UnicodeString() : found->second.AsString();
}

std::vector<UnicodeString> TVAQOptions::GetStringList(std::u16string_view prefix) const {
    std::vector<UnicodeString> list;
    if (prefix.empty())
        return list;
    // Names that begin with the prefix follow each other in the map's order, from the prefix on.
    for (auto it = values_->lower_bound(prefix); it != values_->end(); ++it) {
        if (std::u16string_view(it->first).substr(0, prefix.size()) != prefix)
            break;
        if (it->second.IsText())
            list.push_back(it->second.AsString());
    }
    return list;
}

void TVAQOptions::SetStringList(std::u16string_view prefix, const std::vector<UnicodeString>& list) {
    for (size_t n = 0; n < list.size(); ++n)
        (*values_)[UnicodeString(prefix) + IntToStr(static_cast<int64_t>(n))] = Variant(list[n]);
}

void TVAQOptions::SetValue(std::u16string_view name, const Variant& value) {
    Vaqinfo_ns::TVAQInfoCS guard(optionsCS_, "OptionsCS");
    (*values_)[UnicodeString(name)] = value;
}

bool TVAQOptions::IsKnownVAQApp(const UnicodeString& programName, TVAQRootKey rootKind) {
    try {
        TRegistry registry(ReadOnlyRoot(rootKind) ? TRegAccess::Read : TRegAccess::Full);
        registry.SetRootKey(RootOf(rootKind));
        return registry.OpenKey(u"Software", false) && registry.OpenKey(u"VAQ", false) &&
               registry.OpenKey(programName, false);
    } catch (const std::exception& e) {
        if (dynamic_cast<const Platform::ESettingsFileError*>(&e))
            ReportSettingsFileError(e);
        InfoFormatter().Print(0x2005, u"TVAQOptions::IsKnownVAQApp - Could NOT detect AppName(%s)! err(%s)",
                              programName, Platform::ExceptionText(e));
    } catch (...) {
        InfoFormatter().Print(0x2005, u"TVAQOptions::IsKnownVAQApp - Could NOT detect AppName(%s)! UNKNOWN-err",
                              programName);
    }
    return false;
}

} // namespace Vaqutil_ns
