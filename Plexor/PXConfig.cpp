// The program's settings in the settings store.
#include "PXConfig.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Registry.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace Plexor_ns {

namespace {

constexpr uint32_t ConfigLogWarning = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;

// The settings as stored: name and range (values outside are clamped when read).
struct TSettingRange {
    const char16_t* Name;
    int32_t Low;
    int32_t High;
};
constexpr TSettingRange SettingRanges[] = {
    {u"BackupLevels", 0, 20},     {u"AutoSave", 0, 2},        {u"AutoSaveInterval", 1, 1440},
    {u"LRUFileList", 0, 1},       {u"LRUFileCount", 0, 20},   {u"HideUnlabeled", 0, 1},
    {u"AutoSelectNext", -1, 255}, {u"FollowNavigator", 0, 1}, {u"RenderSoftware", 0, 1},
    {u"ItemFilter", 1, 0x1F},     {u"ResetViews", 0, 1},      {u"PrintScaleOffset", -999, 1000},
};

const TSettingRange* FindRange(std::u16string_view Name) {
    for (const TSettingRange& Range : SettingRanges)
        if (Name == Range.Name)
            return &Range;
    return nullptr;
}

// Names that stay one key below the program's: no separator, not empty.
bool IsPlainName(std::u16string_view Name) {
    return !Name.empty() && Name.size() <= 255 && Name.find(u'\\') == std::u16string_view::npos;
}

// An integer value of the open key; nothing when it is missing or of another type.
std::optional<int32_t> ReadNumber(Platform::TRegistry& Store, std::u16string_view Name) {
    if (!Store.ValueExists(Name) || Store.GetDataType(Name) != Platform::rdInteger)
        return std::nullopt;
    try {
        return Store.ReadInteger(Name);
    } catch (const Platform::ERegistryException&) {
        return std::nullopt;
    }
}

std::optional<UnicodeString> ReadText(Platform::TRegistry& Store, std::u16string_view Name) {
    if (!Store.ValueExists(Name) || Store.GetDataType(Name) != Platform::rdString)
        return std::nullopt;
    try {
        return Store.ReadString(Name);
    } catch (const Platform::ERegistryException&) {
        return std::nullopt;
    }
}

using TStoredValues = std::vector<std::pair<UnicodeString, Platform::TRegistry::TValue>>;

void AddNumber(TStoredValues& Values, std::u16string_view Name, int32_t Number) {
    Values.emplace_back(UnicodeString(Name), Platform::TRegistry::TValue::Number(Number));
}

void AddText(TStoredValues& Values, std::u16string_view Name, const UnicodeString& Text) {
    Values.emplace_back(UnicodeString(Name), Platform::TRegistry::TValue::Text(Text));
}

UnicodeString KeyBelow(std::u16string_view Name) {
    return UnicodeString(kPXConfigKey) + u"\\" + UnicodeString(Name);
}

// Runs the change on the key (made when missing); false with a log line when the store refuses.
template <class F>
bool ChangeKey(const UnicodeString& Key, F&& Change) {
    try {
        Platform::TRegistry Store;
        if (!Store.OpenKey(Key, true))
            return false;
        Change(Store);
        return true;
    } catch (const std::exception& Error) {
        VAQLog(ConfigLogWarning, u"TPXConfig - the settings could not be written: %s",
               UnicodeString::FromUtf8(Error.what()));
        return false;
    }
}

// Runs the reading on the key when it exists; false otherwise.
template <class F>
bool ReadKey(const UnicodeString& Key, F&& Read) {
    try {
        Platform::TRegistry Store(Platform::TRegAccess::Read);
        if (!Store.OpenKeyReadOnly(Key))
            return false;
        Read(Store);
        return true;
    } catch (const std::exception& Error) {
        VAQLog(ConfigLogWarning, u"TPXConfig - the settings could not be read: %s",
               UnicodeString::FromUtf8(Error.what()));
        return false;
    }
}

} // namespace

TPXConfig::TPXConfig() : TVAQPropertyManager(nullptr) {
    using namespace Bo_ns;
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"BackupLevels", FBackupLevels, ttypInt32),
        PropMember(u"AutoSave", FAutoSave, ttypInt32),
        PropMember(u"AutoSaveInterval", FAutoSaveInterval, ttypInt32),
        PropMember(u"LRUFileList", FLRUFileList, ttypUInt8),
        PropMember(u"LRUFileCount", FLRUFileCount, ttypInt32),
        PropMember(u"HideUnlabeled", FHideUnlabeled, ttypUInt8),
        PropMember(u"AutoSelectNext", FAutoSelectNext, ttypInt32),
        PropMember(u"FollowNavigator", FFollowNavigator, ttypUInt8),
        PropMember(u"RenderSoftware", FRenderSoftware, ttypUInt8),
        PropMember(u"ItemFilter", FItemFilter, ttypInt32, tacc({}, PropEvent<&TPXConfig::AfterItemFilter>(this))),
        PropMember(u"ResetViews", FResetViews, ttypUInt8),
        PropMember(u"LRUFilesMax", FLRUFilesMax, ttypUInt8, tacc(tamDirect, tamNone)),
        PropMember(u"PrintScaleOffset", FPrintScaleOffset, ttypInt32,
                   tacc({}, PropEvent<&TPXConfig::AfterPrintScaleOffset>(this))),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    // Declaring the properties set their storage to their types' initial values: the defaults again.
    FBackupLevels = 0;
    FAutoSave = 0;
    FAutoSaveInterval = 5;
    FLRUFileList = 1;
    FLRUFileCount = 0;
    FHideUnlabeled = 0;
    FAutoSelectNext = 1;
    FFollowNavigator = 0;
    FRenderSoftware = 0;
    FItemFilter = 1;
    FResetViews = 0;
    FLRUFilesMax = PXConfigMaxRecentFiles;
    FPrintScaleOffset = 1;
}

TPXConfig::~TPXConfig() = default;

void TPXConfig::AfterItemFilter(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&,
                                int32_t) {
    FItemFilter |= 1;
}

void TPXConfig::AfterPrintScaleOffset(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&,
                                      const Bo_ns::TVAQPropertyData&, int32_t) {
    Save();
}

int32_t TPXConfig::GetSettings(std::u16string_view Name, int32_t Default) {
    if (Name != u"LRUFilesMax" && FindRange(Name) == nullptr)
        return Default;
    return GetPropValue<int32_t>(Name);
}

bool TPXConfig::SetSettings(std::u16string_view Name, int32_t Value) {
    if (FindRange(Name) == nullptr)
        return false;
    return SetPropValue(Name, Value) >= 0;
}

UnicodeString TPXConfig::GetPrintAddress(int32_t Line) const {
    return Line >= 1 && Line <= static_cast<int32_t>(FPrintAddress.size())
               ? FPrintAddress[static_cast<size_t>(Line - 1)]
               : UnicodeString();
}

void TPXConfig::SetBackupDir(const UnicodeString& Folder) {
    FBackupDir = Folder;
}

void TPXConfig::Clamp() {
    for (const TSettingRange& Range : SettingRanges) {
        const int32_t Value = GetPropValue<int32_t>(Range.Name);
        const int32_t Clamped = std::clamp(Value, Range.Low, Range.High);
        if (Clamped != Value)
            WritePropValue(Range.Name, Bo_ns::TVAQPropertyData(Clamped));
    }
    FItemFilter |= 1;
}

bool TPXConfig::Load() {
    std::vector<std::pair<const char16_t*, int32_t>> Read;
    UnicodeString BackupDir = FBackupDir;
    const bool Found = ReadKey(UnicodeString(kPXConfigKey), [&](Platform::TRegistry& Store) {
        for (const TSettingRange& Range : SettingRanges)
            if (std::optional<int32_t> Value = ReadNumber(Store, Range.Name))
                Read.emplace_back(Range.Name, std::clamp(*Value, Range.Low, Range.High));
        if (std::optional<UnicodeString> Text = ReadText(Store, u"BackupDir"))
            BackupDir = *Text;
        for (size_t Line = 0; Line < FPrintAddress.size(); ++Line)
            FPrintAddress[Line] =
                ReadText(Store, Platform::Format(u"PrintAddress%d", static_cast<int32_t>(Line + 1))).value_or(u"");
        FCatalogueServer = ReadText(Store, u"CatalogueServer").value_or(u"");
        FCataloguePinnedCertificate = ReadText(Store, u"CataloguePinnedCertificate").value_or(u"");
    });
    for (const auto& [Name, Value] : Read)
        if (Name != std::u16string_view(u"PrintScaleOffset"))
            WritePropValue(Name, Bo_ns::TVAQPropertyData(Value));
        else
            FPrintScaleOffset = Value; // the write would save at once
    FBackupDir = BackupDir;
    Clamp();
    std::vector<UnicodeString> Files;
    const int32_t Count = std::min(FLRUFileCount, PXConfigMaxRecentFiles);
    ReadKey(KeyBelow(u"LRUFiles"), [&](Platform::TRegistry& Store) {
        for (int32_t Index = 0; Index < Count; ++Index) {
            std::optional<UnicodeString> File = ReadText(Store, Platform::Format(u"File%d", Index));
            if (File && !File->empty() && std::find(Files.begin(), Files.end(), *File) == Files.end())
                Files.push_back(*File);
        }
    });
    FRecentFiles = std::move(Files);
    return Found;
}

bool TPXConfig::Save() {
    bool Saved = ChangeKey(UnicodeString(kPXConfigKey), [&](Platform::TRegistry& Store) {
        TStoredValues Values;
        for (const TSettingRange& Range : SettingRanges)
            AddNumber(Values, Range.Name, GetPropValue<int32_t>(Range.Name));
        AddText(Values, u"BackupDir", FBackupDir);
        Store.WriteValues(Values);
    });
    // The key holds the list and nothing else.
    Saved = Saved && ChangeKey(KeyBelow(u"LRUFiles"), [&](Platform::TRegistry& Store) {
                TStoredValues Files;
                for (size_t Index = 0; Index < FRecentFiles.size(); ++Index)
                    AddText(Files, Platform::Format(u"File%d", static_cast<int32_t>(Index)), FRecentFiles[Index]);
                Store.WriteValues(Files, true);
            });
    return Saved;
}

void TPXConfig::AddRecentFile(const UnicodeString& FileName) {
    if (FileName.empty())
        return;
    FRecentFiles.erase(std::remove(FRecentFiles.begin(), FRecentFiles.end(), FileName), FRecentFiles.end());
    FRecentFiles.insert(FRecentFiles.begin(), FileName);
    const size_t Keep = static_cast<size_t>(std::clamp(FLRUFileCount, 0, PXConfigMaxRecentFiles));
    if (FRecentFiles.size() > Keep)
        FRecentFiles.resize(Keep);
    Save();
}

void TPXConfig::RestoreFormPlacement(IPXPlacedForm& Form, int32_t Width, int32_t Height, int32_t Left, int32_t Top) {
    TPXFormPlacement Placement{Left, Top, Left + Width, Top + Height, 0};
    const UnicodeString Name = Form.GetFormName();
    if (IsPlainName(Name))
        ReadKey(KeyBelow(Name), [&](Platform::TRegistry& Store) {
            const auto L = ReadNumber(Store, u"Left");
            const auto T = ReadNumber(Store, u"Top");
            const auto R = ReadNumber(Store, u"Right");
            const auto B = ReadNumber(Store, u"Bottom");
            // A stored placement counts only whole and with its edges in order.
            if (L && T && R && B && *R > *L && *B > *T)
                Placement = {*L, *T, *R, *B, std::clamp(ReadNumber(Store, u"State").value_or(0), 0, 2)};
        });
    Form.SetPlacement(Placement);
}

void TPXConfig::SaveFormPlacement(IPXPlacedForm& Form) {
    const UnicodeString Name = Form.GetFormName();
    if (!IsPlainName(Name))
        return;
    const TPXFormPlacement Placement = Form.GetPlacement();
    ChangeKey(KeyBelow(Name), [&](Platform::TRegistry& Store) {
        TStoredValues Values;
        AddNumber(Values, u"Left", Placement.Left);
        AddNumber(Values, u"Top", Placement.Top);
        AddNumber(Values, u"Right", Placement.Right);
        AddNumber(Values, u"Bottom", Placement.Bottom);
        AddNumber(Values, u"State", Placement.State);
        Store.WriteValues(Values);
    });
}

void TPXConfig::SaveControlLayout(std::u16string_view Section, const TPXControlLayout& Layout) {
    if (!IsPlainName(Section))
        return;
    const UnicodeString Base(Section);
    ChangeKey(UnicodeString(kPXConfigKey), [&](Platform::TRegistry& Store) {
        TStoredValues Values;
        AddNumber(Values, Base + u".L", Layout.L);
        AddNumber(Values, Base + u".W", Layout.W);
        AddNumber(Values, Base + u".T", Layout.T);
        AddNumber(Values, Base + u".H", Layout.H);
        Store.WriteValues(Values);
    });
}

bool TPXConfig::RestoreControlLayout(std::u16string_view Section, TPXControlLayout& Layout) {
    if (!IsPlainName(Section))
        return false;
    const UnicodeString Base(Section);
    bool Found = false;
    ReadKey(UnicodeString(kPXConfigKey), [&](Platform::TRegistry& Store) {
        const auto L = ReadNumber(Store, Base + u".L");
        const auto W = ReadNumber(Store, Base + u".W");
        const auto T = ReadNumber(Store, Base + u".T");
        const auto H = ReadNumber(Store, Base + u".H");
        if (L && W && T && H && *W >= 0 && *H >= 0) {
            Layout = {*L, *W, *T, *H};
            Found = true;
        }
    });
    return Found;
}

void TPXConfig::SaveHeaderLayout(std::u16string_view Section, const UnicodeString& Layout) {
    if (!IsPlainName(Section))
        return;
    ChangeKey(KeyBelow(u"Headers"), [&](Platform::TRegistry& Store) { Store.WriteString(Section, Layout); });
}

bool TPXConfig::RestoreHeaderLayout(std::u16string_view Section, UnicodeString& Layout) {
    if (!IsPlainName(Section))
        return false;
    bool Found = false;
    ReadKey(KeyBelow(u"Headers"), [&](Platform::TRegistry& Store) {
        if (std::optional<UnicodeString> Text = ReadText(Store, Section)) {
            Layout = *Text;
            Found = true;
        }
    });
    return Found;
}

bool TPXConfig::ClearViewSettings() {
    FResetViews = 0;
    if (!ReadKey(UnicodeString(kPXConfigKey), [](Platform::TRegistry&) {}))
        return true; // nothing stored
    return ChangeKey(UnicodeString(kPXConfigKey), [&](Platform::TRegistry& Store) {
        // Control layouts: the four values of a section in the program's key.
        for (const UnicodeString& Name : Store.GetValueNames()) {
            const std::u16string_view Text(Name);
            if (Text.size() > 2 && Text[Text.size() - 2] == u'.' &&
                std::u16string_view(u"LWTH").find(Text.back()) != std::u16string_view::npos)
                Store.DeleteValue(Name);
        }
        // Header layouts, and the keys of window placements (only placement values, no keys below).
        for (const UnicodeString& Key : Store.GetKeyNames()) {
            if (Platform::CompareTextInvariant(Key, u"Headers") == 0) {
                Store.DeleteKey(Key);
                continue;
            }
            if (Platform::CompareTextInvariant(Key, u"LRUFiles") == 0)
                continue;
            bool Placement = false;
            const bool Read = ReadKey(KeyBelow(Key), [&](Platform::TRegistry& Form) {
                const std::vector<UnicodeString> Values = Form.GetValueNames();
                Placement = !Values.empty() && Form.GetKeyNames().empty() &&
                            std::all_of(Values.begin(), Values.end(), [](const UnicodeString& Value) {
                                return Value == u"Left" || Value == u"Top" || Value == u"Right" || Value == u"Bottom" ||
                                       Value == u"State";
                            });
            });
            if (Read && Placement)
                Store.DeleteKey(Key);
        }
        Store.WriteInteger(u"ResetViews", 0);
    });
}

} // namespace Plexor_ns
