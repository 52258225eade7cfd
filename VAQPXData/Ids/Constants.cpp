// TConstants: loading the INI text into the table, the lookup by controller type, and the process's one table.
#include "VAQPXData/Ids/Constants.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <sys/stat.h>

namespace Pxd_ns {

namespace {

constexpr uint32_t ConstsLookupLog = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_DEBUGHEAVY;
constexpr uint32_t ConstsWarnLog = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
constexpr uint32_t ConstsErrorLog = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;
constexpr char16_t DefaultSection[] = u"Default";

// The controller type a section name spells: decimal digits without sign or leading zero, below 2^32.
int64_t ControllerTypeOf(std::u16string_view Name) noexcept {
    if (Name.empty() || Name.size() > 10 || (Name.size() > 1 && Name[0] == u'0'))
        return -1;
    int64_t Value = 0;
    for (const char16_t C : Name) {
        if (C < u'0' || C > u'9')
            return -1;
        Value = Value * 10 + (C - u'0');
    }
    return Value <= 0xFFFFFFFFll ? Value : -1;
}

std::u16string UpperOf(const std::u16string& Text) {
    std::u16string Upper(Text);
    Platform::ToUpperInPlace(Upper);
    return Upper;
}

std::mutex TableLock;
std::unique_ptr<TConstants> ProcessTable;

} // namespace

uint32_t TConstants::ParseValue(std::u16string_view Text) noexcept {
    uint32_t Base = 10;
    if (Text.size() >= 2 && Text[0] == u'0' && (Text[1] == u'x' || Text[1] == u'X')) {
        Base = 16;
        Text.remove_prefix(2);
    }
    if (Text.empty())
        return 0;
    uint64_t Value = 0;
    for (const char16_t C : Text) {
        uint32_t Digit = 0;
        if (C >= u'0' && C <= u'9')
            Digit = C - u'0';
        else if (Base == 16 && C >= u'a' && C <= u'f')
            Digit = C - u'a' + 10;
        else if (Base == 16 && C >= u'A' && C <= u'F')
            Digit = C - u'A' + 10;
        else
            return 0;
        Value = Value * Base + Digit;
        if (Value > 0xFFFFFFFFull)
            return 0;
    }
    return static_cast<uint32_t>(Value);
}

const TConstants::TOwnValue* TConstants::TKeyValues::OwnIn(uint32_t Section) const noexcept {
    const auto Found = std::lower_bound(Own.begin(), Own.end(), Section,
                                        [](const TOwnValue& Entry, uint32_t Index) { return Entry.Section < Index; });
    return Found != Own.end() && Found->Section == Section ? &*Found : nullptr;
}

void TConstants::TKeyValues::SetOwn(uint32_t Section, uint32_t Value, uint32_t Seq) {
    const auto Found = std::lower_bound(Own.begin(), Own.end(), Section,
                                        [](const TOwnValue& Entry, uint32_t Index) { return Entry.Section < Index; });
    if (Found != Own.end() && Found->Section == Section) {
        Found->Value = Value;
        Found->Seq = Seq;
    } else {
        Own.insert(Found, {Section, Value, Seq});
    }
}

const uint32_t* TConstants::TKeyValues::In(uint32_t Section) const noexcept {
    const TOwnValue* Entry = OwnIn(Section);
    if (Entry != nullptr && (!HasDefault || Entry->Seq > DefaultSeq))
        return &Entry->Value;
    return HasDefault ? &Default : nullptr;
}

TConstants::TConstants() {
    const std::string Path = Vaqutil_ns::GetIniFileFolder() + FileName;
    struct stat Info {};
    if (::stat(Path.c_str(), &Info) != 0) {
        Load(Vaqutil_ns::TStringIniFile(GetBuiltInText().data(), static_cast<int>(GetBuiltInText().size()), false));
        return;
    }
    const UnicodeString PathText(Platform::OutsideTextToUtf16(Path));
    std::unique_ptr<Vaqutil_ns::TStringIniFile> File;
    try {
        File = std::make_unique<Vaqutil_ns::TStringIniFile>(Path);
    } catch (const std::exception& Error) {
        VAQLog(ConstsErrorLog, u"TConstants: %s could not be read (%s); the built-in constants are used", PathText,
               UnicodeString(Platform::OutsideTextToUtf16(Error.what())));
        Load(Vaqutil_ns::TStringIniFile(GetBuiltInText().data(), static_cast<int>(GetBuiltInText().size()), false));
        return;
    }
    VAQLog(ConstsWarnLog, u"TConstants: %s replaces the built-in constants", PathText);
    Load(*File);
}

TConstants::TConstants(const Vaqutil_ns::TStringIniFile& Ini) {
    Load(Ini);
}

TConstants::~TConstants() = default;

uint32_t TConstants::SectionIndex(const std::u16string& Name) {
    const auto [Found, Added] = FSectionIndex.try_emplace(Name, static_cast<uint32_t>(FSections.size()));
    if (Added) {
        FSections.push_back({Name, 0});
        if (const int64_t Controller = ControllerTypeOf(Name); Controller >= 0)
            FControllerSections.try_emplace(static_cast<uint32_t>(Controller), Found->second);
    }
    return Found->second;
}

void TConstants::Load(const Vaqutil_ns::TStringIniFile& Ini) {
    FSections.clear();
    FSectionIndex.clear();
    FControllerSections.clear();
    FKeys.clear();
    FDefault.reset();

    // The reader's rules, taken in one pass: a section name (without regard to case) reads the
    // entries of its first occurrence, and a key the first value it has there.
    std::vector<UnicodeString> Occurrences;
    Ini.ReadSections(Occurrences);
    std::unordered_map<std::u16string, size_t> FirstOccurrence;
    std::vector<size_t> EntriesOf(Occurrences.size());
    for (size_t Index = 0; Index < Occurrences.size(); ++Index)
        EntriesOf[Index] = FirstOccurrence.try_emplace(UpperOf(Occurrences[Index]), Index).first->second;
    struct TText {
        std::u16string Key;
        uint32_t Value;
    };
    std::vector<std::vector<TText>> Entries(Occurrences.size());
    std::vector<std::unordered_map<std::u16string, bool>> KeysSeen(Occurrences.size());
    Ini.ForEachEntry(
        [&](size_t Occurrence, const UnicodeString&, const UnicodeString& Name, const UnicodeString* Text) {
            if (Occurrence >= Entries.size() || EntriesOf[Occurrence] != Occurrence)
                return;
            std::u16string Key = UpperOf(Name);
            if (!KeysSeen[Occurrence].try_emplace(Key, true).second)
                return;
            Entries[Occurrence].push_back({std::move(Key), Text != nullptr ? ParseValue(*Text) : 0});
        });
    KeysSeen.clear();

    for (uint32_t Seq = 0; Seq < Occurrences.size(); ++Seq) {
        const UnicodeString& Section = Occurrences[Seq];
        const uint32_t Own = SectionIndex(Section);
        const bool IsDefault = Section == DefaultSection;
        if (IsDefault)
            FDefault = Own;
        const std::vector<TText>& Read = Entries[EntriesOf[Seq]];
        FSections[Own].KeyCount = Read.size();
        for (const TText& Entry : Read) {
            TKeyValues& Values = FKeys[Entry.Key];
            if (IsDefault) {
                Values.HasDefault = true;
                Values.Default = Entry.Value;
                Values.DefaultSeq = Seq;
            } else {
                Values.SetOwn(Own, Entry.Value, Seq);
            }
        }
    }
}

uint32_t TConstants::GetConst(std::u16string_view Key, IPXObject* Object) const {
    if (const size_t Dot = Key.find(u'.'); Dot != std::u16string_view::npos)
        Key.remove_prefix(Dot + 1);

    const TKeyValues* Values = nullptr;
    if (const auto Found = FKeys.find(Key); Found != FKeys.end())
        Values = &Found->second;

    uint32_t Value = 0;
    if (Values != nullptr && FDefault && Values->HasDefault)
        Value = Values->Default;

    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    if (Device == nullptr) {
        if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 6) {
            VAQLog(ConstsLookupLog, u"GetConst: <%s.%s> source=INI value=%d", UnicodeString(DefaultSection),
                   UnicodeString(Key), static_cast<int32_t>(Value));
        }
        return Value;
    }
    const uint32_t Controller = Device->GetControllerType();
    if (Values != nullptr)
        if (const auto Section = FControllerSections.find(Controller); Section != FControllerSections.end())
            if (const uint32_t* Own = Values->In(Section->second))
                Value = *Own;
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 6) {
        VAQLog(ConstsLookupLog, u"GetConst: <%u.%s> source=INI value=%d", Controller, UnicodeString(Key),
               static_cast<int32_t>(Value));
    }
    return Value;
}

std::vector<std::u16string> TConstants::GetSectionNames() const {
    std::vector<std::u16string> Names;
    for (const TSection& Section : FSections)
        Names.push_back(Section.Name);
    return Names;
}

size_t TConstants::GetKeyCount(std::u16string_view Section) const {
    for (const TSection& Entry : FSections)
        if (Entry.Name == Section)
            return Entry.KeyCount;
    return 0;
}

std::optional<uint32_t> TConstants::Find(std::u16string_view Section, std::u16string_view Key) const {
    const auto Found = FKeys.find(Key);
    const auto Index = FSectionIndex.find(std::u16string(Section));
    if (Found == FKeys.end() || Index == FSectionIndex.end())
        return std::nullopt;
    if (const uint32_t* Value = Found->second.In(Index->second))
        return *Value;
    return std::nullopt;
}

void StartConstantsTable() {
    std::lock_guard Lock(TableLock);
    if (ProcessTable != nullptr)
        return;
    ProcessTable = std::make_unique<TConstants>();
    // A table set before the start (a tool's or a test's own) stays in place.
    if (GetConstantsTable() == nullptr)
        SetConstantsTable(ProcessTable.get());
}

void StopConstantsTable() {
    std::lock_guard Lock(TableLock);
    if (GetConstantsTable() == ProcessTable.get())
        SetConstantsTable(nullptr);
    ProcessTable.reset();
}

} // namespace Pxd_ns
