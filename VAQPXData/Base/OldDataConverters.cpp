#include "VAQPXData/Base/OldDataConverters.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyRef.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// Widths in bytes to size codes.
uint8_t KindOfBytes(uint32_t Bytes) {
    switch (Bytes) {
    case 0:
        return 4;
    case 1:
        return 1;
    case 2:
        return 2;
    default:
        return 3;
    }
}

// The data version the filter read, bit 0x40 cleared; 0 when it read none. The same number the
// filter's own version tests compare, taken in one call: most values come from current streams,
// whose check must cost next to nothing.
inline uint32_t DataVersionRead(TBlockFilter* Filter) {
    const TBlockFilterVersion* Version = Filter != nullptr ? Filter->GetVersionRecord() : nullptr;
    return Version != nullptr ? uint32_t(Version->FileVersionRead.GetValue()) & ~FileVersionIgnoredBit : 0;
}

// Reading a stream with a data version below the version (bit 0x40 ignored, no data version never old).
bool ReadingBelow(TBlockFilter* Filter, uint32_t Version) {
    const uint32_t Read = DataVersionRead(Filter);
    return Read != 0 && Read < (Version & ~FileVersionIgnoredBit) && Filter->GetState() == bfsReading;
}

bool IsOld(TBlockFilter* Filter) {
    return ReadingBelow(Filter, DataVersion8_0);
}

// The kinds of holder the rules tell apart.
struct THolder {
    IKey* Key = nullptr;
    ITFTControl* TFT = nullptr;
    bool Encoder = false;
    bool Selector = false;
    bool IOUnit = false;
    bool FaderCh = false;
    bool Talkback = false;
    bool GlobalRes = false;
    bool Pot = false;

    explicit THolder(IBlockObject* Object) {
        Key = CachedCast<IKey>(Object);
        TFT = CachedCast<ITFTControl>(Object);
        Encoder = CachedCast<IEncoder>(Object) != nullptr;
        Selector = CachedCast<ISelector>(Object) != nullptr;
        IOUnit = CachedCast<IIOUnit>(Object) != nullptr;
        FaderCh = CachedCast<IFaderCh>(Object) != nullptr;
        Talkback = CachedCast<ITalkbackSystem>(Object) != nullptr;
        GlobalRes = CachedCast<IGlobalResource>(Object) != nullptr;
        Pot = CachedCast<IPotObject>(Object) != nullptr;
    }
    bool TFTOfType(int32_t Type) const { return TFT != nullptr && TFT->GetElemType() == Type; }
    bool KeyWithFunction(uint16_t Function) const { return Key != nullptr && Key->GetFunctionID() == Function; }
};

// The width in bytes in old data, or -1 for the default width.
int32_t OldWidth(TOldDataRule Rule, const THolder& H) {
    switch (Rule) {
    case TOldDataRule::RemoveByte:
        return 1;
    case TOldDataRule::RemoveWord:
        return 2;
    case TOldDataRule::DeviceIDToByte:
        return H.Talkback ? 2 : -1;
    case TOldDataRule::FaderChToWord:
        if (H.TFTOfType(7))
            return 1;
        return H.Key != nullptr ? 4 : -1;
    case TOldDataRule::ResourceToWord:
        return H.KeyWithFunction(0x0E00) ? 4 : -1;
    case TOldDataRule::SubscriberToWord:
        if (H.KeyWithFunction(0x0E00))
            return 4;
        return H.GlobalRes ? 1 : -1;
    case TOldDataRule::SelectorToWord:
        if (H.TFTOfType(7))
            return 1;
        if (H.TFTOfType(19))
            return 2;
        if (H.TFTOfType(14))
            return 1;
        if (H.Encoder)
            return 2;
        return H.Key != nullptr ? 4 : -1;
    case TOldDataRule::TalkMemberToByte:
        if (H.TFTOfType(14))
            return 2;
        if (H.Encoder)
            return 2;
        return H.Key != nullptr ? 4 : -1;
    case TOldDataRule::ViewToWord:
        if (H.IOUnit || H.FaderCh)
            return 1;
        return H.Key != nullptr ? 4 : -1;
    case TOldDataRule::LevelDetectToWord:
        if (H.TFTOfType(4) || H.TFTOfType(22) || H.TFTOfType(23) || H.TFTOfType(7))
            return 1;
        return H.Key != nullptr ? 4 : -1;
    case TOldDataRule::ConvertPotID:
        return (H.TFT != nullptr || H.Pot) ? 2 : -1;
    case TOldDataRule::ConvertFixedProc:
        if (H.TFT != nullptr)
            return 1;
        return H.Key != nullptr ? 4 : -1;
    case TOldDataRule::PFaderRange:
    case TOldDataRule::KbModeToByte:
    case TOldDataRule::ConvertVCAFaderNr:
        return 4;
    case TOldDataRule::AnyOld2Word:
    case TOldDataRule::TimerToByte:
    case TOldDataRule::ConvertTFTViewGroups:
    case TOldDataRule::LayerSelect:
    case TOldDataRule::BusNumberToByte:
    case TOldDataRule::DSPDeviceNr:
    case TOldDataRule::MeterPointsToByte:
        return H.Key != nullptr ? 4 : -1;
    default:
        return -1;
    }
}

uint32_t LowByteLessOne(uint32_t Value) {
    return (Value - 1u) & 0xFFu;
}

std::atomic<const TObjectIDSchema*> DefaultSchemes[OldDataRuleCount];

uint32_t SchemeDefaultOr(TOldDataRule Rule, uint32_t Value) {
    const TObjectIDSchema* Schema = DefaultSchemes[size_t(Rule)].load(std::memory_order_acquire);
    return Schema != nullptr ? Schema->DefaultID : Value;
}

uint32_t PotDeviceByte(IBlockObject* Object, uint32_t Value) {
    if (Value == 0)
        return 0;
    const uint32_t High = Value >> 24;
    if (High == 0xFF)
        return Value & 0x00FFFFFFu;
    if (High != 0)
        return Value;
    IPXObject* PXO = CachedCast<IPXObject>(Object);
    IBaseDevice* Device = PXO != nullptr ? PXO->GetDevice() : nullptr;
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IBlockObject*>(Device) : nullptr;
    if (DeviceObject == nullptr)
        return Value;
    return (uint32_t(DeviceObject->GetID()) & 0xFFu) << 24 | Value;
}

uint32_t KeyTypeRule(const THolder& H, IBlockObject* Object, uint32_t Value) {
    if (H.Key != nullptr) {
        IPXObject* PXO = CachedCast<IPXObject>(Object);
        IPXProject* Project = PXO != nullptr ? PXO->GetProject() : nullptr;
        int32_t KeyType = 0;
        if (Project == nullptr || !Project->FindHWKeyType(H.Key->GetKeyType(), KeyType))
            return Value;
        switch (KeyType) {
        case 1:
        case 9:
            return 9;
        case 7:
            return 11;
        case 8:
            return Value + 1;
        default:
            return 10;
        }
    }
    if (H.TFT != nullptr)
        return Value + 1;
    return Value;
}

uint32_t KeyFunctionRule(TBlockFilter* Filter, IBlockObject* Object, uint32_t Value) {
    const uint32_t Read = DataVersionRead(Filter);
    if (Read == 0 || Read >= DataVersion9_0 || Filter->GetState() != bfsReading)
        return Value;
    if (Value == 0x821E || Value == 0x8220)
        return Read >= DataVersion8_0 ? 0x821F : Value;
    if (Read >= DataVersion8_0)
        return Value;
    switch (Value) {
    case 0x9700:
        return 0x9808;
    case 0x8F00:
        return 0x9806;
    case 0x9000:
        return 0x9817;
    case 0x8E00:
        return 0x9807;
    case 0xA001:
    case 0xA200: {
        IKey* Key = CachedCast<IKey>(Object);
        if (Key != nullptr && Key->GetUnitType() == 2)
            return Value == 0xA001 ? 0xA007 : 0xA201;
        return Value;
    }
    default:
        return Value;
    }
}

// Descriptions, one row per converter kind (the two raster converters share one).
struct TDescriptionRow {
    TOldDataRule Rule;
    const char16_t* Texts[4];
};

const TDescriptionRow Descriptions[] = {
    {TOldDataRule::RemoveByte, {u"DataVer < 8.0.0.0 ? 1 Byte : 0 Byte", u"0 Byte", u"-", u"-"}},
    {TOldDataRule::RemoveWord, {u"DataVer < 8.0.0.0 ? 2 Byte : 0 Byte", u"0 Byte", u"-", u"-"}},
    {TOldDataRule::FaderChToWord,
     {u"(TFTControl == DisplayAuto && DataVer < 8.0.0.0) ? 1 Byte : 2 Byte", u"2 Byte", u"-", u"-"}},
    {TOldDataRule::ResourceToWord,
     {u"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: 4 Byte", u"2 Byte", u"-", u"-"}},
    {TOldDataRule::SubscriberToWord,
     {u"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: 4 Byte<br> * IsGlobalResource : 1 "
      u"Byte",
      u"2 Byte", u"Default: Value<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: Value + 1<br>", u"-"}},
    {TOldDataRule::SelectorToWord,
     {u"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl DisplayAuto: 1 Byte<br> * IsTFTControl ButtonList:  2 "
      u"Byte<br> * IsTFTControl UpDown:      1 Byte<br> * IsEncoder:\t\t\t\t   2 Byte<br> * IsKey\t:\t\t\t\t   4 Byte",
      u"2 Byte", u"-", u"-"}},
    {TOldDataRule::DeviceIDToByte,
     {u"Default: 1 Byte<br>DataVer < 8.0.0.0:<br> * IsTalkbackSystem: 2 Byte<br>", u"1 Byte", u"-", u"-"}},
    {TOldDataRule::TalkMemberToByte,
     {u"Default: 1 Byte<br>DataVer < 8.0.0.0:<br> * IsTftControl UpDown: 2 Byte<br> * IsEncoder \t\t\t  2 Byte<br> * "
      u"IsKey \t\t\t  \t  4 Byte<br>",
      u"1 Byte", u"-", u"-"}},
    {TOldDataRule::SelSrcListOffset,
     {u"1 Byte<br>", u"1 Byte", u"Default: Value<br>DataVer < 8.0.0.0:<br> * IsSelector : 0xFF -> 0; Value + 1<br>",
      u"-"}},
    {TOldDataRule::ViewToWord,
     {u"Default : 2 Byte<br>DataVer < 8.0.0.0:<br> * IsIOUnit : \t\t1 Byte<br> * IsFaderCh : \t\t1 Byte<br> * IsKey : "
      u"\t\t\t4 Byte",
      u"2 Byte", u"-", u"-"}},
    {TOldDataRule::LevelDetectToWord,
     {u"Default : 2 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl PPM, PPMLU, PPM51: 1 Byte<br> * IsTFTControl "
      u"DisplayAuto\t\t 1 Byte<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>DataVer < 8.0.1.0:<br> * IsKey : \t\t\t\t\t\t 1 "
      u"Byte",
      u"2 Byte", u"-", u"-"}},
    {TOldDataRule::AnyOld2Word,
     {u"Default : 1 Word<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>", u"1 Worde<br>", u"-", u"-"}},
    {TOldDataRule::TimerToByte,
     {u"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>",
      u"Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey :  Value - 1", u"-", u"-"}},
    {TOldDataRule::ConvertPotID,
     {u"Default : 4 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl : \t\t\t\t\t\t 2 Byte<br> * IsEncoder\t\t: "
      u"\t\t\t\t\t\t 2 Byte",
      u"4 Byte<br>",
      u"Value == 0 ? Value<br>DataVer < 8.0.0.0:<br> * DevID == 0xFF ? DevID -> 0x00<br> * DevID == 0x00 ? DevID -> n "
      u"(ID of providing device)<br> * DevID == n    ? Value<br>",
      u"-"}},
    {TOldDataRule::DefaultDimLevel,
     {u"1 Byte<br>", u"1 Byte<br>",
      u"Default : Value<br>DataVer < 8.0.0.0:<br> * Value == 0 ? Value -> IDSchemeDimLevelDefault.Default<br>", u"-"}},
    {TOldDataRule::FontOptions,
     {u"1 Byte", u"1 Byte",
      u"Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey && KeyType == pkt61Small : Value = 9<br> * IsKey && KeyType "
      u"== pkt74Small : Value = 9<br> * IsKey && KeyType == pkt74Fader : Value = 11<br> * IsKey && KeyType == "
      u"pktTFTButton : Value += 1<br> * IsKey (all others): Value = 10<br> * IsTFTControl: Value += 1",
      u"-"}},
    {TOldDataRule::KeyFunctions,
     {u"2 Byte", u"2 Byte",
      u"Default : Value<br>DataVer < 8.0.0.0:<br> * Value 0x9700 -> 0x9808<br> * Value 0x8F00 -> 0x9806<br> * Value "
      u"0x9000 -> 0x9817<br> * Value 0x8E00 -> 0x9807<br> * IsKeyOnFader: Value 0xA001 -> 0xA007<br> * IsKeyOnFader: "
      u"Value 0xA200 -> 0xA201",
      u"-"}},
    {TOldDataRule::ConvertTFTViewGroups,
     {u"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>", u"1 Byte<br>",
      u"Default : Value<br>DataVer < pxv900_pre:<br> * Value == 0xFF : Value = 0", u"-"}},
    {TOldDataRule::PFaderRange,
     {u"1 Byte", u"1 Byte", u"Default : Value<br>DataVer < 8.0.0.0:<br> * Value -= 1", u"-"}},
    {TOldDataRule::LayerSelect,
     {u"1 Byte", u"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : 4 Byte", u"-", u"-"}},
    {TOldDataRule::TFTRasterX,
     {u"1 Byte", u"1 Byte", u"-",
      u"Default: Value<br>Data HWInfoVersion < hwv_8_0_0_0:<br> * X-Axis: Value *= TFTGRID_FACTOR<br> * Y-Axis: Value "
      u"*= TFTGRID_FACTOR<br> * Y-Axis with WideScreenPresent: Value *= TFTGRID_FACTOR_WIDE<br>"}},
    {TOldDataRule::KbModeToByte, {u"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * 4 Byte", u"1 Byte", u"-", u"-"}},
    {TOldDataRule::BusNumberToByte,
     {u"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", u"1 Byte",
      u"Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey: Value -= 1", u"-"}},
    {TOldDataRule::DSPDeviceNr,
     {u"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", u"1 Byte",
      u"Default : Value<br>DataVer < 8.0.0.0:<br> * Value == 0 : Value = 0xFF<br> * Value > 0  : Value -= 1", u"-"}},
    {TOldDataRule::MeterPointsToByte,
     {u"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", u"1 Byte", u"-", u"-"}},
    {TOldDataRule::ConvertFixedProc,
     {u"Default : 2 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: \t   4 Byte<br> * IsTFTControl: 1 Byte", u"2 Byte",
      u"Default : Value<br>DataVer < 8.0.0.0:<br> * Value > 0 : Value -= 1 * IsKey:\t\t\tValue == 0: Value -> "
      u"IDSchemeFixedProc.Default<br> * IsTFTControl:\tValue == 0: Value -> IDSchemeFixedProc.Default<br> * "
      u"IsEncoder:\t\tValue == 0: Value -> IDSchemeFixedProc.Default",
      u"-"}},
    {TOldDataRule::ConvertVCAFaderNr,
     {u"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", u"1 Byte",
      u"Default : Value<br>DataVer < 8.0.0.0:<br> * Value > 0 : Value -= 1 * Value == 0: Value -> 0xFF", u"-"}},
    {TOldDataRule::InitAutomixGroup,
     {u"1 Byte<br>", u"1 Byte", u"Default : Value<br>DataVer < pxv800R19:<br> * Value = IDSchemeAMXGroup.Default",
      u"-"}},
};
static_assert(std::size(Descriptions) == OldDataRuleCount - 1);

} // namespace

// Data versions from which no rule changes a width or a value: a stream of such a version (or of none)
// takes the converters' plain paths, decided by one look at the filter's version.
constexpr uint32_t NoOldWidthsFrom = DataVersion9_100;
constexpr uint32_t NoOldValuesFrom = DataVersion9_0;

uint8_t TOldDataConverter::GetStorageKind(TBlockFilter* Filter, IBlockObject* Object) const {
    if (Filter == nullptr || Object == nullptr)
        return FKind;
    const uint32_t Read = DataVersionRead(Filter);
    if (Read == 0 || Read >= NoOldWidthsFrom)
        return FKind;
    return OldStorageKind(Filter, Object);
}

uint8_t TOldDataConverter::OldStorageKind(TBlockFilter* Filter, IBlockObject* Object) const {
    if (FRule == TOldDataRule::TFTRasterX || FRule == TOldDataRule::TFTRasterY)
        return ReadingBelow(Filter, DataVersion9_100) ? KindOfBytes(1) : FKind;
    if (!IsOld(Filter))
        return FKind;
    const int32_t Width = OldWidth(FRule, THolder(Object));
    return Width < 0 ? FKind : KindOfBytes(uint32_t(Width));
}

uint32_t TOldDataConverter::GetStorageSize(TBlockFilter* Filter, IBlockObject* Object) const {
    // The kinds 1 to 4 of these converters: 1, 2, 4 and 0 bytes.
    static constexpr uint32_t Sizes[5] = {4, 1, 2, 4, 0};
    uint8_t Kind = FKind;
    if (Filter != nullptr && Object != nullptr) {
        const uint32_t Read = DataVersionRead(Filter);
        if (Read != 0 && Read < NoOldWidthsFrom)
            Kind = OldStorageKind(Filter, Object);
    }
    return Kind < 5 ? Sizes[Kind] : StorageSizeOfKind(Kind);
}

uint32_t TOldDataConverter::ConvertValue(TBlockFilter* Filter, IBlockObject* Object, uint32_t Value) const {
    if (Filter == nullptr || Object == nullptr)
        return Value;
    const uint32_t Read = DataVersionRead(Filter);
    if (Read == 0 || Read >= NoOldValuesFrom)
        return Value;
    return OldValue(Filter, Object, Value);
}

uint32_t TOldDataConverter::OldValue(TBlockFilter* Filter, IBlockObject* Object, uint32_t Value) const {
    if (FRule == TOldDataRule::KeyFunctions)
        return KeyFunctionRule(Filter, Object, Value);
    if (FRule == TOldDataRule::ConvertTFTViewGroups)
        return ReadingBelow(Filter, DataVersion9_0) && Value == 0xFF ? 0 : Value;
    if (!IsOld(Filter))
        return Value;
    switch (FRule) {
    case TOldDataRule::SelSrcListOffset:
        if (CachedCast<ISelector>(Object) == nullptr)
            return Value;
        return Value == 0xFF ? 0 : Value + 1;
    case TOldDataRule::TimerToByte:
        return CachedCast<IKey>(Object) != nullptr ? Value - 1 : Value;
    case TOldDataRule::ConvertPotID:
        return PotDeviceByte(Object, Value);
    case TOldDataRule::DefaultDimLevel:
        return Value == 0 ? SchemeDefaultOr(FRule, Value) : Value;
    case TOldDataRule::FontOptions:
        return KeyTypeRule(THolder(Object), Object, Value);
    case TOldDataRule::PFaderRange:
        return LowByteLessOne(Value);
    case TOldDataRule::BusNumberToByte:
        return CachedCast<IKey>(Object) != nullptr ? LowByteLessOne(Value) : Value;
    case TOldDataRule::DSPDeviceNr:
    case TOldDataRule::ConvertVCAFaderNr:
        return Value == 0 ? 0xFF : LowByteLessOne(Value);
    case TOldDataRule::ConvertFixedProc: {
        const THolder H(Object);
        if (H.TFT == nullptr && !H.Encoder && H.Key == nullptr)
            return Value;
        return Value == 0 ? SchemeDefaultOr(FRule, Value) : Value - 1;
    }
    default:
        return Value;
    }
}

void TOldDataConverter::UpgradeValue(IDataUpgradeInfo* Info, IVAQPropertyIntern* Property) const {
    if (FRule != TOldDataRule::TFTRasterX && FRule != TOldDataRule::TFTRasterY)
        return;
    if (Info == nullptr || Property == nullptr || Info->GetKind() != duiHardwareChanged)
        return;
    if (uint32_t(Info->GetVersionA()) >= HWDBVersion7_63 || uint32_t(Info->GetVersionB()) < HWDBVersion7_63)
        return;
    TVAQPropertyData Data;
    if (!Property->ReadValue(Data, false))
        return;
    int32_t Factor = 5;
    if (FRule == TOldDataRule::TFTRasterY) {
        auto* PXO = dynamic_cast<IPXObject*>(Property->GetOwner());
        IBaseDevice* Device = PXO != nullptr ? PXO->GetDevice() : nullptr;
        if (Device != nullptr && Device->HasWideScreen())
            Factor = 4;
    }
    // The full value is multiplied and held to the raster's range; the stored byte of older data is
    // not a limit of today's value.
    int64_t Product = int64_t(Data.AsInt32()) * Factor;
    if (Product > TFTRasterMax)
        Product = TFTRasterMax;
    if (Product < 0)
        Product = 0;
    TVAQPropertyData NewValue;
    if (Data.GetKind() == pdkUInt16)
        NewValue = static_cast<unsigned short>(Product);
    else if (Data.GetKind() == pdkInt16)
        NewValue = static_cast<short>(Product);
    else
        NewValue = static_cast<int>(Product);
    NewValue.SetFlags(pdfNoEvents, true);
    Property->SetValue(NewValue);
}

UnicodeString TOldDataConverter::Describe(int32_t Aspect) const {
    if (Aspect < 0 || Aspect > 3)
        return UnicodeString();
    const TOldDataRule Row = FRule == TOldDataRule::TFTRasterY ? TOldDataRule::TFTRasterX : FRule;
    for (const TDescriptionRow& D : Descriptions)
        if (D.Rule == Row)
            return UnicodeString(D.Texts[Aspect]);
    return TItemIDConverter::Describe(Aspect);
}

const std::array<TOldDataConverter, OldDataRuleCount>& OldDataConverters() {
    using R = TOldDataRule;
    static const std::array<TOldDataConverter, OldDataRuleCount> Converters{{
        {R::RemoveByte, 4},           {R::RemoveWord, 4},       {R::DeviceIDToByte, 1},    {R::FaderChToWord, 2},
        {R::SelectorToWord, 2},       {R::SubscriberToWord, 2}, {R::ResourceToWord, 2},    {R::TalkMemberToByte, 1},
        {R::SelSrcListOffset, 1},     {R::ViewToWord, 2},       {R::LevelDetectToWord, 2}, {R::TimerToByte, 1},
        {R::ConvertPotID, 3},         {R::DefaultDimLevel, 1},  {R::FontOptions, 1},       {R::KeyFunctions, 2},
        {R::ConvertTFTViewGroups, 1}, {R::PFaderRange, 1},      {R::LayerSelect, 1},       {R::TFTRasterX, 2},
        {R::TFTRasterY, 2},           {R::KbModeToByte, 1},     {R::BusNumberToByte, 1},   {R::DSPDeviceNr, 1},
        {R::MeterPointsToByte, 1},    {R::ConvertFixedProc, 2}, {R::ConvertVCAFaderNr, 1}, {R::InitAutomixGroup, 1},
        {R::AnyOld2Word, 2},
    }};
    return Converters;
}

const TOldDataConverter& OldDataConverter(TOldDataRule Rule) {
    return OldDataConverters()[size_t(Rule)];
}

void SetOldDataDefaultScheme(TOldDataRule Rule, const TObjectIDSchema* Schema) noexcept {
    DefaultSchemes[size_t(Rule)].store(Schema, std::memory_order_release);
}

const TObjectIDSchema* GetOldDataDefaultScheme(TOldDataRule Rule) noexcept {
    return DefaultSchemes[size_t(Rule)].load(std::memory_order_acquire);
}

namespace {
// The converters exist from program start, before any stream is read.
[[maybe_unused]] const auto& StartupConverters = OldDataConverters();
} // namespace

} // namespace Pxd_ns
