// The DSP function table: the records, their lookups, and the reading of the INI text into a new table.
#include "VAQDSPData/DSPFunctions.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQDSPData/DSPParamInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

namespace Dspfunctions_ns {

// The built-in text: data/dsp/DSPResource.ini, compiled in at build time.
extern const uint8_t DSPResourceText[];
extern const size_t DSPResourceTextSize;

namespace {

using TFunctionTable = std::map<uint32_t, TDSPFunctionPtr>;
using TTablePtr = std::shared_ptr<const TFunctionTable>;

// The published table: readers copy the pointer under a short lock, a rebuild swaps it in one step. (The
// library's atomic shared pointer hides its lock in a pointer bit, which the thread checker cannot follow.)
std::mutex g_FunctionTableLock;
TTablePtr g_FunctionTable;

TTablePtr CurrentTable() {
    std::lock_guard<std::mutex> Guard(g_FunctionTableLock);
    return g_FunctionTable;
}

void PublishTable(TTablePtr Table) {
    TTablePtr Old;
    {
        std::lock_guard<std::mutex> Guard(g_FunctionTableLock);
        Old = std::exchange(g_FunctionTable, std::move(Table));
    }
    // The old table is released outside the lock.
}

uint32_t FunctionKey(int32_t FunctionID, int32_t DSPMask) noexcept {
    return (static_cast<uint32_t>(DSPMask) << 16) + static_cast<uint32_t>(FunctionID);
}

std::u16string UpperName(std::u16string_view Name) {
    std::u16string Upper(Name);
    Platform::ToUpperInPlace(Upper);
    return Upper;
}

// An integer of the table: decimal with an optional sign within the int32 range, or "0x" and one to
// eight hexadecimal digits (the 32-bit pattern). Anything else is no integer.
bool ParseTableInteger(std::u16string_view Text, int32_t& Value) noexcept {
    if (Text.size() > 2 && Text[0] == u'0' && (Text[1] == u'x' || Text[1] == u'X')) {
        const std::u16string_view Digits = Text.substr(2);
        if (Digits.size() > 8)
            return false;
        uint32_t Number = 0;
        for (const char16_t C : Digits) {
            const int Digit = Platform::HexDigitValue(C);
            if (Digit < 0)
                return false;
            Number = Number << 4 | static_cast<uint32_t>(Digit);
        }
        Value = static_cast<int32_t>(Number);
        return true;
    }
    size_t At = 0;
    bool Negative = false;
    if (At < Text.size() && (Text[At] == u'-' || Text[At] == u'+'))
        Negative = Text[At++] == u'-';
    if (At == Text.size())
        return false;
    int64_t Number = 0;
    for (; At < Text.size(); ++At) {
        const char16_t C = Text[At];
        if (C < u'0' || C > u'9')
            return false;
        Number = Number * 10 + (C - u'0');
        if (Number > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            return false;
    }
    Number = Negative ? -Number : Number;
    if (Number > std::numeric_limits<int32_t>::max())
        return false;
    Value = static_cast<int32_t>(Number);
    return true;
}

// A key's integer; the default when the key is absent, empty or no integer.
int32_t ReadTableInteger(const Vaqutil_ns::TStringIniFile& Ini, const UnicodeString& Section, const UnicodeString& Key,
                         int32_t Default) {
    const UnicodeString Text = Ini.ReadString(Section, Key, UnicodeString());
    int32_t Value = 0;
    return ParseTableInteger(Text, Value) ? Value : Default;
}

// A canonical decimal number (no sign, no leading zero) at the start of Text, below 2^31; the digits it
// took in Length.
bool TakeDecimal(std::u16string_view Text, uint32_t& Number, size_t& Length) noexcept {
    Length = 0;
    uint64_t Value = 0;
    while (Length < Text.size() && Text[Length] >= u'0' && Text[Length] <= u'9') {
        Value = Value * 10 + (Text[Length] - u'0');
        if (Value > 0x7FFFFFFF)
            return false;
        ++Length;
    }
    if (Length == 0 || (Length > 1 && Text[0] == u'0'))
        return false;
    Number = static_cast<uint32_t>(Value);
    return true;
}

// The numbered keys of one section, found in one pass over its keys: "ParamWord<w>" and "ParamWord<w>ID<j>" inside
// the word and instance counts, and "DefaultProc<n>" below 32 (numbers in decimal without leading zeros).
struct TNumberedKeys {
    std::set<uint32_t> Words;
    std::set<std::pair<uint32_t, uint32_t>> Instances; // (word, instance)
    std::set<uint32_t> DefaultProcs;
};

bool StartsWith(std::u16string_view Text, std::u16string_view Prefix) noexcept {
    return Text.size() > Prefix.size() && Text.substr(0, Prefix.size()) == Prefix;
}

TNumberedKeys FindNumberedKeys(const Vaqutil_ns::TStringIniFile& Ini, const UnicodeString& Section, uint32_t Words,
                               uint32_t Instances) {
    static constexpr std::u16string_view WordPrefix = u"PARAMWORD";
    static constexpr std::u16string_view ProcPrefix = u"DEFAULTPROC";
    TNumberedKeys Keys;
    std::vector<UnicodeString> Names;
    Ini.ReadSection(Section, Names);
    for (const UnicodeString& Name : Names) {
        const std::u16string Upper = UpperName(Name);
        const std::u16string_view View(Upper);
        uint32_t Number = 0;
        size_t Length = 0;
        if (StartsWith(View, ProcPrefix)) {
            const std::u16string_view Rest = View.substr(ProcPrefix.size());
            if (TakeDecimal(Rest, Number, Length) && Length == Rest.size() && Number < TDSPFunction::MaxDefaultProcs)
                Keys.DefaultProcs.insert(Number);
            continue;
        }
        if (!StartsWith(View, WordPrefix))
            continue;
        std::u16string_view Rest = View.substr(WordPrefix.size());
        if (!TakeDecimal(Rest, Number, Length) || Number >= Words)
            continue;
        const uint32_t Word = Number;
        Rest = Rest.substr(Length);
        if (Rest.empty()) {
            if (Instances > 0)
                Keys.Words.insert(Word);
            continue;
        }
        if (Rest.size() > 2 && Rest.substr(0, 2) == u"ID" && TakeDecimal(Rest.substr(2), Number, Length) &&
            Length == Rest.size() - 2 && Number < Instances) {
            Keys.Instances.emplace(Word, Number);
        }
    }
    return Keys;
}

// The catalogue default of one parameter word of the plug-in whose type is the function id.
uint32_t PluginDefaultWord(int32_t FunctionID, uint32_t Word) noexcept {
    const Vaqdspinfo_ns::TDSPPluginInfo* Row =
        FunctionID >= 0 ? Vaqdspinfo_ns::GetDSPPluginInfo(static_cast<uint32_t>(FunctionID)) : nullptr;
    uint32_t Default = 0;
    if (Row == nullptr)
        return Default;
    for (uint32_t I = 0; I < Row->ParamCount; ++I) {
        const Vaqdspinfo_ns::TDSPParamInfo& Param = Row->Params[I];
        if (Param.Word == static_cast<int32_t>(Word))
            Default |= Vaqdspinfo_ns::DSPParamDefaultBits(Param);
    }
    return Default;
}

// Builds a table section by section.
class TTableReader {
public:
    explicit TTableReader(const Vaqutil_ns::TStringIniFile& Ini) : FIni(Ini) {}

    std::shared_ptr<TFunctionTable> Read() {
        std::vector<UnicodeString> Sections;
        FIni.ReadSections(Sections);
        for (size_t Index = 0; Index < Sections.size(); ++Index)
            ReadSection(static_cast<int32_t>(std::min<size_t>(Index, std::numeric_limits<int32_t>::max())),
                        Sections[Index]);
        return FTable;
    }
    size_t SectionCount() const {
        std::vector<UnicodeString> Sections;
        FIni.ReadSections(Sections);
        return Sections.size();
    }

private:
    int32_t Int(const UnicodeString& Section, const char16_t* Key, int32_t Default) const {
        return ReadTableInteger(FIni, Section, Key, Default);
    }

    void ReadSection(int32_t Index, const UnicodeString& Section) {
        auto Function = std::make_shared<TDSPFunction>();
        TDSPFunction& F = *Function;
        F.Name = Section;
        F.Label.SetText(FIni.ReadString(Section, u"Label", u"(unknown)"));
        F.PluginGroup = FIni.ReadString(Section, u"PluginGroup", UnicodeString());
        F.FunctionID = Int(Section, u"FunctionID", 0);
        F.PlugInID = Int(Section, u"PlugInID", 0);
        F.GroupID = Int(Section, u"GroupID", 0);

        TDSPResource& R = F.Resource;
        R.SetMemCode(Int(Section, u"MemCode", 0));
        R.SetMemData(Int(Section, u"MemData", 0));
        R.SetMemPlugIn(Int(Section, u"MemPlugIn", 0));
        if (FIni.ValueExists(Section, u"HeapJ"))
            R.SetHeapJ(Int(Section, u"HeapJ", 0));
        if (FIni.ValueExists(Section, u"HeapK"))
            R.SetHeapK(Int(Section, u"HeapK", 0));
        if (FIni.ValueExists(Section, u"SDRAM"))
            R.SetSDRAM(Int(Section, u"SDRAM", 0));
        R.SetTicks(Int(Section, u"Ticks", 0));
        R.SetCacheMissTicks(Int(Section, u"CacheMissTicks", 0));
        R.SetChIn(Int(Section, u"ChIn", 0));
        R.SetChOut(Int(Section, u"ChOut", 0));
        R.SetCount(Int(Section, u"Count", 1));

        F.MaxPerProc = Int(Section, u"MaxPerProc", 0);
        F.MaxPerDSP = Int(Section, u"MaxPerDSP", 0);
        F.MaxPerDevice = Int(Section, u"MaxPerDevice", 0);
        F.ParamWords = Int(Section, u"ParamWords", 0);
        F.DSPMask = Int(Section, u"DSPMask", 0);
        F.Icon = Int(Section, u"Icon", 0);

        const uint32_t Instances =
            static_cast<uint32_t>(std::clamp<int32_t>(F.MaxPerProc, 0, TDSPFunction::MaxInstances));
        const uint32_t Words = static_cast<uint32_t>(std::clamp<int32_t>(F.ParamWords, 0, TDSPFunction::MaxParamWords));
        const TNumberedKeys Keys = FindNumberedKeys(FIni, Section, Words, Instances);
        ReadParamWords(Section, F, Keys, Words, Instances);
        ReadDefaultProcs(Section, F, Keys);
        Store(std::move(Function));

        if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 6) {
            VAQLog(DSPFctLogHeavy, u"DSPFct:ReadIni index(%i) name(%s) id(%i) dspmask(0x%08X) groupmask(0x%08X)", Index,
                   F.Name, F.FunctionID, static_cast<uint32_t>(F.DSPMask), static_cast<uint32_t>(F.GroupID));
        }
    }

    // The word counts bound the loops: at most 256 instances and 10 words, negative counts none.
    void ReadParamWords(const UnicodeString& Section, TDSPFunction& F, const TNumberedKeys& Keys, uint32_t Words,
                        uint32_t Instances) {
        if (Keys.Words.empty() && Keys.Instances.empty())
            return;
        for (uint32_t Word = 0; Word < Words; ++Word) {
            const uint32_t Default = PluginDefaultWord(F.FunctionID, Word);
            bool HasInstanceZero = false;
            for (auto It = Keys.Instances.lower_bound({Word, 0}); It != Keys.Instances.end() && It->first == Word;
                 ++It) {
                const UnicodeString Key = Platform::Format(u"ParamWord%uID%u", Word, It->second);
                F.SetParamWord(It->second, Word,
                               static_cast<uint32_t>(Int(Section, Key.c_str(), static_cast<int32_t>(Default))));
                HasInstanceZero = HasInstanceZero || It->second == 0;
            }
            // The word key is stored at instance 0 before each instance key: with one instance its own key
            // comes last, with more the word key does.
            if (Keys.Words.count(Word) != 0 && (Instances > 1 || !HasInstanceZero)) {
                const UnicodeString Key = Platform::Format(u"ParamWord%u", Word);
                F.SetParamWord(0, Word,
                               static_cast<uint32_t>(Int(Section, Key.c_str(), static_cast<int32_t>(Default))));
            }
        }
    }

    // Each "DefaultProc<n>" names an earlier section: every record of the table read so far with that
    // section name adds its function id, up to 32 in all.
    void ReadDefaultProcs(const UnicodeString& Section, TDSPFunction& F, const TNumberedKeys& Keys) {
        for (const uint32_t N : Keys.DefaultProcs) {
            const UnicodeString Key = Platform::Format(u"DefaultProc%u", N);
            const auto Found = FNames.find(UpperName(FIni.ReadString(Section, Key, UnicodeString())));
            if (Found == FNames.end())
                continue;
            for (const uint32_t Key2 : Found->second) {
                if (F.DefaultProcCount >= static_cast<int32_t>(TDSPFunction::MaxDefaultProcs)) {
                    if (!FOverflowLogged) {
                        VAQLog(DSPFctLogWarning,
                               u"DSPFct:ReadIni section(%s): more than %u default processings, "
                               u"the rest ignored",
                               Section, TDSPFunction::MaxDefaultProcs);
                        FOverflowLogged = true;
                    }
                    return;
                }
                F.DefaultProcs[F.DefaultProcCount++] = FTable->at(Key2)->FunctionID;
            }
        }
    }

    void Store(std::shared_ptr<TDSPFunction> Function) {
        const uint32_t Key = Function->GetKey();
        auto& Slot = (*FTable)[Key];
        if (Slot) {
            const auto Old = FNames.find(UpperName(Slot->Name));
            if (Old != FNames.end())
                Old->second.erase(Key);
        }
        FNames[UpperName(Function->Name)].insert(Key);
        Slot = std::move(Function);
    }

    const Vaqutil_ns::TStringIniFile& FIni;
    std::shared_ptr<TFunctionTable> FTable = std::make_shared<TFunctionTable>();
    // The keys of the stored records by their upper-cased section names.
    std::unordered_map<std::u16string, std::set<uint32_t>> FNames;
    bool FOverflowLogged = false;
};

void ReadTable(const Vaqutil_ns::TStringIniFile& Ini, const UnicodeString& Source) {
    TTableReader Reader(Ini);
    std::shared_ptr<TFunctionTable> Table = Reader.Read();
    const size_t Sections = Reader.SectionCount();
    const size_t Records = Table->size();
    PublishTable(std::move(Table));
    if (Sections == 0)
        VAQLog(DSPFctLogWarning, u"DSPFct:ReadIni source(%s) holds no sections: the table is empty", Source);
    VAQLog(DSPFctLogInfo, u"DSPFct:ReadIni source(%s) sections(%u) records(%u)", Source, Sections, Records);
}

std::unique_ptr<Vaqutil_ns::TStringIniFile> BuiltInIni() {
    const std::string_view Text = TDSPFunctionsInfo::GetBuiltInText();
    return std::make_unique<Vaqutil_ns::TStringIniFile>(Text.data(), static_cast<int>(Text.size()), false);
}

} // namespace

TDSPFunction::TDSPFunction() : Label(UnicodeString(), Bo_ns::TBVarString2::DefaultMaxLength, 0) {}

TDSPFunction::TDSPFunction(const TDSPFunction& Other) : TVAQEditObject(Other), Label(Other.Label) {
    *this = Other;
}

TDSPFunction& TDSPFunction::operator=(const TDSPFunction& Other) {
    if (this == &Other)
        return *this;
    FunctionID = Other.FunctionID;
    PlugInID = Other.PlugInID;
    GroupID = Other.GroupID;
    Label.SetText(Other.Label.GetString());
    Name = Other.Name;
    Resource = Other.Resource;
    Icon = Other.Icon;
    MaxPerProc = Other.MaxPerProc;
    MaxPerDSP = Other.MaxPerDSP;
    MaxPerDevice = Other.MaxPerDevice;
    ParamWords = Other.ParamWords;
    DefaultProcCount = Other.DefaultProcCount;
    std::copy(std::begin(Other.DefaultProcs), std::end(Other.DefaultProcs), std::begin(DefaultProcs));
    DSPMask = Other.DSPMask;
    PluginGroup = Other.PluginGroup;
    FParamWords = Other.FParamWords;
    return *this;
}

TDSPFunction::~TDSPFunction() = default;

void TDSPFunction::Reset() {
    FunctionID = PlugInID = GroupID = 0;
    Label.SetText(UnicodeString());
    Name.clear();
    Resource.Clear();
    Icon = MaxPerProc = MaxPerDSP = MaxPerDevice = ParamWords = 0;
    DefaultProcCount = 0;
    std::fill(std::begin(DefaultProcs), std::end(DefaultProcs), 0);
    DSPMask = 0;
    PluginGroup.clear();
    FParamWords.clear();
}

void TDSPFunction::SetParamWord(uint32_t Instance, uint32_t Word, uint32_t Value) {
    if (Instance >= MaxInstances || Word >= MaxParamWords)
        return;
    if (Instance >= FParamWords.size())
        FParamWords.resize(Instance + 1, std::array<uint32_t, MaxParamWords>{});
    FParamWords[Instance][Word] = Value;
}

uint32_t TDSPFunction::GetParamWord(uint32_t Instance, uint32_t Word) const noexcept {
    if (Instance >= FParamWords.size() || Word >= MaxParamWords)
        return 0;
    return FParamWords[Instance][Word];
}

uint32_t TDSPFunction::GetKey() const noexcept {
    return FunctionKey(FunctionID, DSPMask);
}

std::string_view TDSPFunctionsInfo::GetBuiltInText() noexcept {
    return std::string_view(reinterpret_cast<const char*>(DSPResourceText), DSPResourceTextSize);
}

void TDSPFunctionsInfo::ReadIniFile() {
    const std::string Path = Vaqutil_ns::GetIniFileFolder() + IniFileName;
    const UnicodeString PathText(Platform::OutsideTextToUtf16(Path));
    struct stat Status {};
    const bool FileThere = ::stat(Path.c_str(), &Status) == 0;
    std::unique_ptr<Vaqutil_ns::TStringIniFile> Ini;
    UnicodeString Source = FileThere ? PathText : UnicodeString(u"built-in");
    try {
        Ini = Vaqutil_ns::CreateBuiltInIniFile(IniFileName, GetBuiltInText());
    } catch (const std::exception& Error) {
        VAQLog(DSPFctLogError, u"DSPFct:ReadIni cannot read %s (%S): the built-in table is used", PathText,
               std::string_view(Error.what()));
        Ini = BuiltInIni();
        Source = u"built-in";
    }
    ReadTable(*Ini, Source);
}

void TDSPFunctionsInfo::ReadIniText(std::string_view Text) {
    if (Text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw Platform::Exception(u"TDSPFunctionsInfo: INI text too long.");
    const Vaqutil_ns::TStringIniFile Ini(Text.data(), static_cast<int>(Text.size()), false);
    ReadTable(Ini, u"text");
}

void TDSPFunctionsInfo::Clear() {
    PublishTable(nullptr);
}

bool TDSPFunctionsInfo::GetFunction(int32_t FunctionID, int32_t DSPMask, TDSPFunction& Function) {
    const TDSPFunctionPtr Found = FindFunction(FunctionID, DSPMask);
    if (!Found)
        return false;
    Function = *Found;
    return true;
}

TDSPFunctionPtr TDSPFunctionsInfo::FindFunction(int32_t FunctionID, int32_t DSPMask) {
    const TTablePtr Table = CurrentTable();
    if (!Table)
        return nullptr;
    const auto Found = Table->find(FunctionKey(FunctionID, DSPMask));
    return Found != Table->end() ? Found->second : nullptr;
}

UnicodeString TDSPFunctionsInfo::GetFunctionLabel(int32_t FunctionID, int32_t DSPMask) {
    if (const TTablePtr Table = CurrentTable()) {
        for (const auto& [Key, Function] : *Table) {
            if (Function->FunctionID == FunctionID && (Function->DSPMask & DSPMask) == DSPMask)
                return Function->Label.GetString();
        }
    }
    return u"(unknown)";
}

int32_t TDSPFunctionsInfo::FindFunctionID(const UnicodeString& Name, int32_t DSPMask) {
    if (const TTablePtr Table = CurrentTable()) {
        const std::u16string Wanted = UpperName(Name);
        for (const auto& [Key, Function] : *Table) {
            if ((Function->DSPMask & DSPMask) == DSPMask && UpperName(Function->Name) == Wanted)
                return Function->FunctionID;
        }
    }
    return 0;
}

uint32_t TDSPFunctionsInfo::GetCount() {
    const TTablePtr Table = CurrentTable();
    return Table ? static_cast<uint32_t>(Table->size()) : 0;
}

std::vector<TDSPFunctionPtr> TDSPFunctionsInfo::GetFunctions() {
    std::vector<TDSPFunctionPtr> Functions;
    if (const TTablePtr Table = CurrentTable()) {
        Functions.reserve(Table->size());
        for (const auto& Entry : *Table)
            Functions.push_back(Entry.second);
    }
    return Functions;
}

} // namespace Dspfunctions_ns
