// The shared presentations of project properties and their text conversions.
#include "VAQPXData/Base/ValuePresentations.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/HexNum.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Pxd_ns {

using Bo_ns::IVAQPropertyManager;
using Bo_ns::tpres;
using Bo_ns::TVAQPropertyData;
using Bo_ns::TVAQVarParam;

namespace {

std::atomic<IIDValueTexts*> IDValueTexts{nullptr};

UnicodeString Decimal(int32_t Value) {
    return Platform::Format(u"%d", Value);
}

IPXObject* ObjectOf(IVAQPropertyManager* Owner) {
    return Owner != nullptr ? dynamic_cast<IPXObject*>(Owner) : nullptr;
}

// ---- Formatters (list 0: the formatter, then its constants) ----

UnicodeString ShowTimestamp(IVAQPropertyManager*, int32_t Value, const TVAQVarParam&) {
    if (Value == 0)
        return u"(no timestamp)";
    return FormatCTime(static_cast<std::time_t>(Value));
}

using TIDTextGetter = bool (IIDValueTexts::*)(IPXObject*, uint32_t, UnicodeString&);

UnicodeString ShowID(IVAQPropertyManager* Owner, int32_t Value, TIDTextGetter Getter, const char16_t* NoObject) {
    IIDValueTexts* Texts = IDValueTexts.load(std::memory_order_acquire);
    if (Texts == nullptr)
        return Decimal(Value);
    UnicodeString Text;
    if ((Texts->*Getter)(ObjectOf(Owner), static_cast<uint32_t>(Value), Text))
        return Text;
    return NoObject != nullptr ? UnicodeString(NoObject) : Text;
}

UnicodeString ShowLogicID(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam&) {
    return ShowID(Owner, Value, &IIDValueTexts::GetLogicIDText, nullptr);
}
UnicodeString ShowLogicIDDefault(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam&) {
    return ShowID(Owner, Value, &IIDValueTexts::GetLogicIDText, u"Default");
}
UnicodeString ShowAudioID(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam&) {
    return ShowID(Owner, Value, &IIDValueTexts::GetAudioIDText, nullptr);
}
UnicodeString ShowPotID(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam&) {
    return ShowID(Owner, Value, &IIDValueTexts::GetPotIDText, nullptr);
}

UnicodeString ListName(const TVAQVarParam& List) {
    const char16_t* Name = List[1].AsText();
    return Name != nullptr ? UnicodeString(Name) : UnicodeString();
}

// The text of the value in a list of the database, through its display texts.
UnicodeString ShowHWListText(IVAQPropertyManager*, int32_t Value, const TVAQVarParam& List) {
    UnicodeString Name = ListName(List);
    if (Name.empty())
        Name = u"RESOURCE";
    IPXHWDBPort* Port = GetHWDBPort();
    UnicodeString Text;
    if (Port == nullptr || !Port->GetListText(Name, Value, Text))
        return Decimal(Value);
    return Port->GetDisplayText(Text);
}

UnicodeString ItemText(IPXHWDBPort* Port, std::u16string_view Name, uint32_t PartNumber, uint32_t PartMode,
                       int32_t Value) {
    std::vector<TPXListItem> Items;
    if (Port != nullptr && Port->GetListItems(Name, PartNumber, PartMode, Items)) {
        for (const TPXListItem& Item : Items)
            if (Item.ID == Value)
                return Port->GetDisplayText(Item.Name);
    }
    return Decimal(Value);
}

UnicodeString ShowListItemText(IVAQPropertyManager*, int32_t Value, const TVAQVarParam& List) {
    return ItemText(GetHWDBPort(), ListName(List), 0, 0, Value);
}

UnicodeString ShowControllerListText(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam& List) {
    IPXObject* Object = ObjectOf(Owner);
    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    IIOUnit* Controller = Device != nullptr ? Device->GetUnitForResource(u"CONTROLLER") : nullptr;
    if (Controller == nullptr)
        return Decimal(Value);
    return ItemText(GetHWDBPort(), ListName(List), Controller->GetPartNumber(), Controller->GetPartMode(), Value);
}

// List: formatter, format text, factor, offset (0 when absent).
UnicodeString ShowScaled(IVAQPropertyManager*, int32_t Value, const TVAQVarParam& List) {
    const char16_t* Format = List[1].AsText();
    const double Offset = List.Count() > 3 ? List[3].AsDouble() : 0.0;
    return Platform::Format(Format != nullptr ? Format : u"%f", Value * List[2].AsDouble() + Offset);
}

UnicodeString ShowThreshold(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam& List) {
    UnicodeString Text = ShowScaled(Owner, Value, List);
    TVAQPropertyData Mode;
    const bool Loudness = Owner != nullptr && Owner->GetPropData(u"Mode", Mode) && Mode.AsInt32() == 2;
    return Text + (Loudness ? u" LU" : u" dB int");
}

UnicodeString ShowDSPPluginFunction(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam&) {
    IPXObject* Object = ObjectOf(Owner);
    if (Object == nullptr || Object->GetDevice() == nullptr)
        return u"(unknown)";
    IConstantsTable* Constants = GetConstantsTable();
    IPXHWDBPort* Port = GetHWDBPort();
    if (Constants == nullptr || Port == nullptr || Value < 0 || Value > 31)
        return u"(unknown)";
    const auto Mask = static_cast<uint32_t>(Constants->Lookup(u"RESOURCE.DSP_PLUGIN_MASK", Object));
    UnicodeString Name;
    if ((Mask >> Value & 1u) == 0 || !Port->GetDSPPluginFunctionName(Value, Name))
        return u"(unknown)";
    return Name;
}

// List: formatter, the table, its size. Values outside the table show as numbers.
UnicodeString ShowTableText(IVAQPropertyManager*, int32_t Value, const TVAQVarParam& List) {
    const auto* Table = static_cast<const char16_t* const*>(List[1].AsPointer());
    const int32_t Size = List[2].AsInt32();
    if (Table == nullptr || Value < 0 || Value >= Size)
        return Decimal(Value);
    return Table[Value];
}

UnicodeString ShowIPAddress(IVAQPropertyManager*, int32_t Value, const TVAQVarParam&) {
    const auto Address = static_cast<uint32_t>(Value);
    return Platform::Format(u"%d.%d.%d.%d", static_cast<int32_t>(Address >> 24),
                            static_cast<int32_t>(Address >> 16 & 0xFF), static_cast<int32_t>(Address >> 8 & 0xFF),
                            static_cast<int32_t>(Address & 0xFF));
}

bool ReadIPAddress(IVAQPropertyManager*, const TVAQPropertyData& In, TVAQPropertyData& Out) {
    UnicodeString Text;
    if (In.GetKind() == Bo_ns::pdkText) {
        const char16_t* Chars = In.AsText();
        Text = Chars != nullptr ? Chars : u"";
    } else if (In.GetKind() == Bo_ns::pdkObject) {
        auto* Value = dynamic_cast<Bo_ns::IBlockValue*>(In.AsObject());
        if (Value == nullptr)
            return false;
        Value->GetAsText(Text, false);
    } else {
        return false;
    }
    const std::optional<uint32_t> Address = ParseIPv4(Text);
    if (!Address)
        return false;
    Out = static_cast<unsigned int>(*Address);
    return true;
}

// The history time is stored as text: it is shown through the object formatter of text values.
UnicodeString ShowHistoryTimeObject(IVAQPropertyManager*, Bo_ns::IVAQClass* Value, const TVAQVarParam&) {
    auto* Block = dynamic_cast<Bo_ns::IBlockValue*>(Value);
    if (Block == nullptr)
        return UnicodeString();
    UnicodeString Text;
    Block->GetAsText(Text, false);
    return FormatHistoryTime(Text);
}

const char16_t* const OffOnTexts[] = {u"Off", u"On"};
const char16_t* const LowHighTexts[] = {u"Low",  u"High", u"High", u"High", u"High", u"High", u"High", u"High",
                                        u"High", u"High", u"High", u"High", u"High", u"High", u"High", u"High"};
const char16_t* const DimLevelTexts[] = {u"Off", u"-60 dB", u"-50 dB", u"-40 dB", u"-30 dB", u"-20 dB", u"-10 dB"};

TVAQPropertyData Fn(Bo_ns::TVAQPropFormatter Formatter) {
    return tpres::FormatterParam(Formatter);
}

std::unique_ptr<tpres> Converter(Bo_ns::TVAQPropFormatter Formatter) {
    return std::make_unique<tpres>(2, TVAQVarParam(Fn(Formatter)));
}
std::unique_ptr<tpres> Named(Bo_ns::TVAQPropFormatter Formatter, const char16_t* Name) {
    return std::make_unique<tpres>(2, TVAQVarParam(Fn(Formatter), TVAQPropertyData(Name)));
}
std::unique_ptr<tpres> Scaled(const char16_t* Format, double Factor) {
    return std::make_unique<tpres>(2,
                                   TVAQVarParam(Fn(&ShowScaled), TVAQPropertyData(Format), TVAQPropertyData(Factor)));
}
template <size_t N>
std::unique_ptr<tpres> Table(const char16_t* const (&Texts)[N]) {
    return std::make_unique<tpres>(2, TVAQVarParam(Fn(&ShowTableText),
                                                   TVAQPropertyData(const_cast<void*>(static_cast<const void*>(Texts))),
                                                   TVAQPropertyData(static_cast<int>(N))));
}

struct TPresentations {
    std::unique_ptr<tpres> Timestamp = Converter(&ShowTimestamp);
    std::unique_ptr<tpres> LogicID = Converter(&ShowLogicID);
    std::unique_ptr<tpres> LogicIDDefault = Converter(&ShowLogicIDDefault);
    std::unique_ptr<tpres> AudioID = Converter(&ShowAudioID);
    std::unique_ptr<tpres> PotID = Converter(&ShowPotID);
    std::unique_ptr<tpres> IOPDither = Named(&ShowHWListText, u"IOP_DITHER");
    std::unique_ptr<tpres> IOPGPI = Named(&ShowHWListText, u"IOP_GPI");
    std::unique_ptr<tpres> IOPDM = Named(&ShowHWListText, u"IOP_DM");
    std::unique_ptr<tpres> IOPOM = Named(&ShowHWListText, u"IOP_OM");
    std::unique_ptr<tpres> SyncFreq = Named(&ShowHWListText, u"SYNC_FREQ");
    std::unique_ptr<tpres> SyncSource0 = Named(&ShowControllerListText, u"SYNC_SOURCE0");
    std::unique_ptr<tpres> SyncSource1 = Named(&ShowControllerListText, u"SYNC_SOURCE1");
    std::unique_ptr<tpres> DisplayLineModesEnc = Named(&ShowListItemText, u"DisplayLineModesEnc");
    std::unique_ptr<tpres> DisplayLayerTextList = Named(&ShowListItemText, u"DisplayLayerTextList");
    std::unique_ptr<tpres> DisplayEncoders = Named(&ShowHWListText, u"DisplayEncoders");
    std::unique_ptr<tpres> HistoryTime = std::make_unique<tpres>(&ShowHistoryTimeObject);
    std::unique_ptr<tpres> TenthSeconds = Scaled(u"%3.1f s", 0.1);
    std::unique_ptr<tpres> TenthSeconds2 = Scaled(u"%3.1f s", 0.1);
    std::unique_ptr<tpres> HalfDB = Scaled(u"%2.1f dB", 0.5);
    std::unique_ptr<tpres> Tenth = Scaled(u"%2.1f", 0.1);
    std::unique_ptr<tpres> HundredthSeconds = Scaled(u"%3.2f s", 0.01);
    std::unique_ptr<tpres> Milliseconds = Scaled(u"%3.0f ms", 1.0);
    std::unique_ptr<tpres> LevelDetectThreshold =
        std::make_unique<tpres>(2, TVAQVarParam(Fn(&ShowThreshold), TVAQPropertyData(u"%3.0f"), TVAQPropertyData(1.0),
                                                TVAQPropertyData(-40.0)));
    std::unique_ptr<tpres> DSPPluginFunction = Converter(&ShowDSPPluginFunction);
    std::unique_ptr<tpres> OffOn = Table(OffOnTexts);
    std::unique_ptr<tpres> LowHigh = Table(LowHighTexts);
    std::unique_ptr<tpres> DimLevel = Table(DimLevelTexts);
    std::unique_ptr<tpres> IPAddress = Converter(&ShowIPAddress);
    std::unique_ptr<tpres> IPAddressEdit = std::make_unique<tpres>(2, TVAQVarParam(Fn(&ShowIPAddress)), 2,
                                                                   TVAQVarParam(tpres::ConverterParam(&ReadIPAddress)));
    std::unique_ptr<tpres> UnitDB = std::make_unique<tpres>(0, TVAQVarParam(TVAQPropertyData(u"dB")));
};

const TPresentations& All() {
    static const TPresentations Built;
    return Built;
}

// Built at program start, before any class declares its properties.
[[maybe_unused]] const TPresentations& StartupPresentations = All();

} // namespace

void SetIDValueTexts(IIDValueTexts* Texts) noexcept {
    IDValueTexts.store(Texts, std::memory_order_release);
}

IIDValueTexts* GetIDValueTexts() noexcept {
    return IDValueTexts.load(std::memory_order_acquire);
}

tpres* PresTimestamp() {
    return All().Timestamp.get();
}
tpres* PresLogicID() {
    return All().LogicID.get();
}
tpres* PresLogicIDDefault() {
    return All().LogicIDDefault.get();
}
tpres* PresAudioID() {
    return All().AudioID.get();
}
tpres* PresPotID() {
    return All().PotID.get();
}
tpres* PresIOPDither() {
    return All().IOPDither.get();
}
tpres* PresIOPGPI() {
    return All().IOPGPI.get();
}
tpres* PresIOPDM() {
    return All().IOPDM.get();
}
tpres* PresIOPOM() {
    return All().IOPOM.get();
}
tpres* PresSyncFreq() {
    return All().SyncFreq.get();
}
tpres* PresSyncSource0() {
    return All().SyncSource0.get();
}
tpres* PresSyncSource1() {
    return All().SyncSource1.get();
}
tpres* PresDisplayLineModesEnc() {
    return All().DisplayLineModesEnc.get();
}
tpres* PresDisplayLayerTextList() {
    return All().DisplayLayerTextList.get();
}
tpres* PresDisplayEncoders() {
    return All().DisplayEncoders.get();
}
tpres* PresHistoryTime() {
    return All().HistoryTime.get();
}
tpres* PresTenthSeconds() {
    return All().TenthSeconds.get();
}
tpres* PresTenthSeconds2() {
    return All().TenthSeconds2.get();
}
tpres* PresHalfDB() {
    return All().HalfDB.get();
}
tpres* PresTenth() {
    return All().Tenth.get();
}
tpres* PresHundredthSeconds() {
    return All().HundredthSeconds.get();
}
tpres* PresMilliseconds() {
    return All().Milliseconds.get();
}
tpres* PresLevelDetectThreshold() {
    return All().LevelDetectThreshold.get();
}
tpres* PresDSPPluginFunction() {
    return All().DSPPluginFunction.get();
}
tpres* PresOffOn() {
    return All().OffOn.get();
}
tpres* PresLowHigh() {
    return All().LowHigh.get();
}
tpres* PresDimLevel() {
    return All().DimLevel.get();
}
tpres* PresIPAddress() {
    return All().IPAddress.get();
}
tpres* PresIPAddressEdit() {
    return All().IPAddressEdit.get();
}
tpres* PresUnitDB() {
    return All().UnitDB.get();
}

UnicodeString FormatCTime(std::time_t Seconds) {
    static const char16_t* const Days[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    static const char16_t* const Months[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                             u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    std::tm Local{};
    if (localtime_r(&Seconds, &Local) == nullptr || Local.tm_wday < 0 || Local.tm_wday > 6 || Local.tm_mon < 0 ||
        Local.tm_mon > 11)
        return UnicodeString();
    return Platform::Format(u"%s %s %2d %02d:%02d:%02d %d\n", Days[Local.tm_wday], Months[Local.tm_mon], Local.tm_mday,
                            Local.tm_hour, Local.tm_min, Local.tm_sec, Local.tm_year + 1900);
}

UnicodeString FormatHistoryTime(std::u16string_view Stored) {
    if (Stored.size() != 14)
        return UnicodeString(Stored);
    for (char16_t C : Stored)
        if (C < u'0' || C > u'9')
            return UnicodeString(Stored);
    UnicodeString Text;
    Text.reserve(19);
    Text.append(Stored.substr(0, 4)).append(u"-").append(Stored.substr(4, 2)).append(u"-");
    Text.append(Stored.substr(6, 2)).append(u" ").append(Stored.substr(8, 2)).append(u":");
    Text.append(Stored.substr(10, 2)).append(u":").append(Stored.substr(12, 2));
    return Text;
}

std::optional<uint32_t> ParseIPv4(std::u16string_view Text) {
    uint32_t Address = 0;
    size_t At = 0;
    for (int Part = 0; Part < 4; ++Part) {
        if (Part > 0) {
            if (At >= Text.size() || Text[At] != u'.')
                return std::nullopt;
            ++At;
        }
        uint32_t Number = 0;
        size_t Digits = 0;
        while (At < Text.size() && Text[At] >= u'0' && Text[At] <= u'9' && Digits < 4) {
            Number = Number * 10 + static_cast<uint32_t>(Text[At] - u'0');
            ++At;
            ++Digits;
        }
        if (Digits == 0 || Digits > 3 || Number > 255)
            return std::nullopt;
        Address = Address << 8 | Number;
    }
    if (At != Text.size())
        return std::nullopt;
    return Address;
}

uint32_t PropertyNumberOf(const TVAQPropertyData& Value) {
    if (Value.GetKind() == Bo_ns::pdkObject) {
        Bo_ns::IVAQClass* Object = Value.AsObject();
        if (auto* Reference = Object != nullptr ? dynamic_cast<Bo_ns::IItemIDRefBase*>(Object) : nullptr)
            return Reference->GetValue();
        if (auto* Number = Object != nullptr ? dynamic_cast<Bo_ns::THexNum<unsigned int>*>(Object) : nullptr)
            return Number->GetValue();
        return 0;
    }
    return Value.AsUInt32();
}

} // namespace Pxd_ns
