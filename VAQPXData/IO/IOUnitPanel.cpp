// The I/O unit's panel parts: its default unit, the faders its mixer keeps for it, displays and fader encoders of
// its own or of its default unit, its encoders as pot providers, the fader settings kept by its mixer, and the mute
// conditions its part's class declares.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t PanelLogCode = 0x2003;
// The pot addresses are 16 bits wide; a device that names no size of its pot space gets this.
constexpr uint32_t PanelPotSpace = 0xFFFF;
thread_local int PanelBusWriteDepth = 0;

UnicodeString MuteConditionName(uint32_t Index) {
    return Index == 0 ? UnicodeString(u"MuteCondition")
                      : Platform::Format(u"MuteCondition%u", static_cast<unsigned>(Index + 1));
}

IPXObject* PanelObjectOf(IBlockObject* Element) {
    return Element != nullptr ? dynamic_cast<IPXObject*>(Element) : nullptr;
}

uint32_t PanelIDOf(IPXObject* Object) {
    IBlockObject* Block = Object != nullptr ? Object->AsBlockObject() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

int32_t PanelRecordInt(Hwinfo_ns::IHWInfo* Record, std::u16string_view Name) {
    IVAQPropertyManager* Values = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Values != nullptr ? Values->GetPropValue<int32_t>(Name) : 0;
}

UnicodeString PanelRecordText(Hwinfo_ns::IHWInfo* Record, std::u16string_view Name) {
    IVAQPropertyManager* Values = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Values != nullptr ? Values->GetPropText(Name, nullptr, u"") : UnicodeString();
}

} // namespace

// ---- default unit

uint32_t TIOUnit::GetDefaultUnitType() {
    const int32_t Type = GetConst(u"RESOURCE.DEFAULT_UNIT_TYPE", nullptr, UndefinedConstant, 0);
    return Type != UndefinedConstant ? static_cast<uint32_t>(Type) : FTypeID;
}

TIOUnit* TIOUnit::GetDefaultUnit(bool) {
    const int32_t Kind = GetUnitKind();
    if (Kind != 1 && Kind != 14)
        return this;
    IVirtualMixer* Mixer = GetUnitVirtualMixer();
    TIOUnit* Unit = Mixer != nullptr ? AsIOUnit(Mixer->GetDefaultUnit(GetDefaultUnitType(), false)) : nullptr;
    if (Unit != nullptr)
        FDefaultUnitId = static_cast<uint16_t>(Unit->GetID());
    return Unit;
}

// The default unit to ask further: never the unit itself, and not past the nesting limit.
TIOUnit* TIOUnit::GetDefaultUnitAt(int Depth) {
    if (Depth >= MaxTextNesting)
        return nullptr;
    TIOUnit* Unit = GetDefaultUnit();
    return Unit != this ? Unit : nullptr;
}

// ---- faders in the mixer

void TIOUnit::DeleteMixerFaders() {
    IVirtualMixer* Mixer = GetUnitVirtualMixer();
    if (Mixer == nullptr || !GetHasFaderFlag() || GetPFaderByte() > NewPFaderOffset)
        return;
    Mixer->DeleteFaderWithUnit(this);
}

void TIOUnit::ReleaseDefaultUnit() {
    IVirtualMixer* Mixer = GetUnitVirtualMixer();
    if (Mixer != nullptr && !IsReservedID())
        Mixer->DeleteDefaultUnit(this);
}

void TIOUnit::InsertMixerFaders() {
    IVirtualMixer* Mixer = GetUnitVirtualMixer();
    if (Mixer == nullptr || !GetHasFaderFlag() || IsReservedID() || GetPFaderByte() != InsertingPFader)
        return;
    Mixer->InsertFaders(GetUnitFaderCount());
}

uint32_t TIOUnit::GetUnitFaderCount() {
    auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    return Part != nullptr ? static_cast<uint32_t>(std::max(Part->GetStripCount(), 0)) : 0;
}

// ---- displays

IPXObject* TIOUnit::GetDisplay(uint32_t ID) {
    return GetDisplayAt(ID, 0);
}

IPXObject* TIOUnit::GetDisplayAt(uint32_t ID, int Depth) {
    if (IsReservedID()) {
        auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
        const int32_t Count = Part != nullptr ? Part->GetMetaDisplayCount() : 0;
        // A part without displays per strip has none to give.
        if (Count <= 0)
            return nullptr;
        return PanelObjectOf(FDisplays.GetByID(ID % static_cast<uint32_t>(Count)));
    }
    if (IPXObject* Own = PanelObjectOf(FDisplays.GetByID(ID)))
        return Own;
    if (!HasIndependentDefaults())
        return nullptr;
    TIOUnit* Default = GetDefaultUnitAt(Depth);
    return Default != nullptr ? Default->GetDisplayAt(ID, Depth + 1) : nullptr;
}

bool TIOUnit::IsOwnDisplay(IPXObject* Display) {
    return FDisplays.GetByID(PanelIDOf(Display)) != nullptr;
}

bool TIOUnit::MakeDisplayIndependent(IPXObject*& Display, uint32_t ID) {
    if (IsOwnDisplay(Display) || !HasIndependentDefaults())
        return false;
    RecordUndo(&FDisplays, u"Make Display independent");
    IBlockObject* Made = FDisplays.Add(InvalidIndex);
    if (Made == nullptr)
        return false;
    if (Display != nullptr && Display->AsBlockObject() != nullptr)
        Made->CopyFrom(Display->AsBlockObject(), nullptr);
    Made->SetID(ID, 0);
    Display = PanelObjectOf(Made);
    return true;
}

bool TIOUnit::MakeDisplayDefault(IPXObject*& Display) {
    if (!IsOwnDisplay(Display) || !HasIndependentDefaults())
        return false;
    RecordUndo(&FDisplays, u"Make Display default");
    const uint32_t ID = PanelIDOf(Display);
    TIOUnit* Default = GetDefaultUnitAt(0);
    IPXObject* Shared = Default != nullptr ? Default->GetDisplayAt(ID, 1) : nullptr;
    FDisplays.DeleteByID(ID);
    Display = Shared;
    return true;
}

// ---- fader encoders

IPXObject* TIOUnit::GetFaderEncoder(uint32_t Number) {
    return GetFaderEncoderAt(Number, 0);
}

IPXObject* TIOUnit::GetFaderEncoderAt(uint32_t Number, int Depth) {
    if (IsReservedID()) {
        IBaseDevice* Device = GetDevice();
        if (Device == nullptr)
            return nullptr;
        const uint32_t Bus = GetPropValue<uint8_t>(u"FEBInternal");
        if (Bus == 0)
            return Device->GetFaderEncoderByNumber(0);
        auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
        const int32_t Count = Part != nullptr ? Part->GetMetaEncCount() : 0;
        // Without encoders per strip the number is 0 (none).
        if (Count <= 0)
            return Device->GetFaderEncoderByNumber(0);
        return Device->GetFaderEncoderByNumber(Number % static_cast<uint32_t>(Count) + Bus);
    }
    if (IPXObject* Own = PanelObjectOf(FFaderEncoders.GetByID(Number)))
        return Own;
    if (!HasIndependentDefaults())
        return nullptr;
    TIOUnit* Default = GetDefaultUnitAt(Depth);
    return Default != nullptr ? Default->GetFaderEncoderAt(Number, Depth + 1) : nullptr;
}

bool TIOUnit::HasFaderEncoder(uint32_t ID) {
    return FFaderEncoders.GetByID(ID) != nullptr;
}

bool TIOUnit::InsertFaderEncoder(uint32_t ID) {
    if (HasFaderEncoder(ID) || !HasIndependentDefaults())
        return false;
    uint8_t Bus = 0;
    GetFaderEncoderBus(Bus);
    IPXObject* Template = GetFaderEncoder(Bus);
    RecordUndo(&FFaderEncoders, u"Insert independ. Faderencoder");
    IBlockObject* Made = FFaderEncoders.Add(InvalidIndex);
    if (Made == nullptr)
        return false;
    if (Template != nullptr && Template->AsBlockObject() != nullptr)
        Made->CopyFrom(Template->AsBlockObject(), nullptr);
    Made->SetID(ID, 0);
    return true;
}

bool TIOUnit::DeleteFaderEncoder(uint32_t ID) {
    if (!HasFaderEncoder(ID) || !HasIndependentDefaults())
        return false;
    RecordUndo(&FFaderEncoders, u"Delete independ. Faderencoder");
    FFaderEncoders.DeleteByID(ID);
    return true;
}

// ---- encoders

void TIOUnit::UpdateEncoders(Hwinfo_ns::IHWInfo* PartInfo, int32_t Flags) {
    auto* Part = Hwinfo_ns::AsPartInfo(PartInfo);
    const uint32_t Present = FEncodersProvider.GetPotCount();
    const int64_t Total = Part != nullptr ? static_cast<int64_t>(std::max(Part->GetMetaEncCount(), 0)) *
                                                static_cast<int64_t>(std::max(Part->GetStripCount(), 0))
                                          : 0;
    const int32_t Kind = GetUnitKind();
    int64_t Wanted = 0;
    if (Kind == 4)
        Wanted = Total;
    else if (Kind == 7)
        Wanted = Present;
    else if (Kind == 14)
        Wanted = Part != nullptr ? std::max(Part->GetMetaEncCount(), 0) : 0;
    else if ((GetConst(u"RESOURCE.ENABLE_ENCODERS", nullptr, 0, 0) == 1 && !IsReservedID()) || Kind == 2)
        Wanted = Total;
    else
        Wanted = GetPFaderByte() == InsertingPFader ? Present : 0;
    // The encoders take pot addresses: never more than the device's pot space holds.
    IAllocProvider* Alloc = GetAllocProvider();
    const uint32_t Space = Alloc != nullptr && Alloc->GetMaxPotProviderIDs() != 0
                               ? std::min(Alloc->GetMaxPotProviderIDs(), PanelPotSpace)
                               : PanelPotSpace;
    if (Wanted > Space) {
        VAQLog(PanelLogCode, u"TIOUnit %u: %lld encoders of Type %u limited to %u", GetID(),
               static_cast<long long>(Wanted), FTypeID, Space);
        Wanted = Space;
    }
    const auto Count = static_cast<uint32_t>(Wanted);
    if (Present < Count) {
        // The block first, so that the controls find their addresses allocated.
        FEncodersProvider.SetAddrRange(static_cast<uint16_t>(Count));
        for (uint32_t Index = 0; Index < Count; ++Index)
            UpdateEncoder(PartInfo, Index, Flags);
        return;
    }
    for (uint32_t Index = 0; Index < Present; ++Index)
        if (Index < Count)
            UpdateEncoder(PartInfo, Index, Flags);
        else
            RemoveEncoder(Index);
    FEncodersProvider.SetAddrRange(static_cast<uint16_t>(Count));
}

void TIOUnit::UpdateEncoder(Hwinfo_ns::IHWInfo* Part, uint32_t Index, int32_t) {
    if (Part == nullptr || Index >= TPotProviderID::Unplaced)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* Record = Queries.GetEncoder(Part, static_cast<int32_t>(Index), FModeBits);
    if (Record == nullptr)
        return;
    const auto Kind = static_cast<uint8_t>(PanelRecordInt(Record, u"Type"));
    const auto Offset = static_cast<uint16_t>(Index);
    IPotProviderID* Provider = FPotProviders.GetPPIDByAddrOffset(Offset);
    int32_t Present = -1;
    if (Provider != nullptr && (!Provider->GetPotKind(Present) || Present != Kind)) {
        DropEncoderPot(Provider);
        Provider = nullptr;
    }
    if (Provider == nullptr)
        // The control shares the unit's block at its index; it enters the device's provider list once
        // the block is allocated, and the unit's registry at once (the unit owns it).
        FPotProviders.RegisterAlloc(new TPotProviderID(this, Kind, FEncodersProvider.GetBasePtr(), Offset));
    UnicodeString Label = PanelRecordText(Record, u"Label");
    if (Label.IsEmpty())
        Label = PanelRecordText(Record, u"FixLabel");
    FEncoderLabels[Index] = Label;
}

void TIOUnit::RemoveEncoder(uint32_t Index) {
    if (FChildId != 0 || Index >= TPotProviderID::Unplaced)
        return;
    if (IPotProviderID* Provider = FPotProviders.GetPPIDByAddrOffset(static_cast<uint16_t>(Index)))
        DropEncoderPot(Provider);
    FEncoderLabels.erase(Index);
}

void TIOUnit::DropEncoderPot(IPotProviderID* Provider) {
    FPotProviders.UnregisterAlloc(Provider);
    delete Provider;
}

IPotProviderID* TIOUnit::GetEncoderPot(uint32_t Index) {
    return Index < TPotProviderID::Unplaced ? FPotProviders.GetPPIDByAddrOffset(static_cast<uint16_t>(Index)) : nullptr;
}

bool TIOUnit::GetPotControlLabel(uint16_t Address, UnicodeString& Label) {
    for (IPotProviderID* Provider : FPotProviders.Snapshot())
        if (Provider->GetOffset() != TPotProviderID::Unplaced && Provider->GetPotAddr() == Address) {
            Label = GetEncoderLabel(Provider->GetOffset());
            return true;
        }
    return false;
}

IIOUnit* TIOUnit::GetMetaUnitRef() {
    return GetMetaUnit();
}

IIOUnit* TIOUnit::GetPackageUnitRef() {
    return GetPackageUnit();
}

int32_t TIOUnit::SetControlType(uint32_t Index, int32_t Type) {
    auto* Provider = dynamic_cast<TPotProviderID*>(GetEncoderPot(Index));
    if (Provider == nullptr || Type <= 0 || Type > 255 || Provider->GetKind() == Type)
        return 0;
    // The provider keeps its address and its pot: only what the control is changes.
    Provider->SetKind(static_cast<uint8_t>(Type));
    return 1;
}

UnicodeString TIOUnit::GetEncoderLabel(uint32_t Index) {
    const auto Found = FEncoderLabels.find(Index);
    return Found != FEncoderLabels.end() ? Found->second : UnicodeString();
}

// ---- fader settings kept by the mixer

bool TIOUnit::MixerSettingGet(const char16_t* Name, TVAQPropertyData& Value) {
    IVirtualMixer* Mixer = GetUnitVirtualMixer();
    uint8_t Setting = 0;
    if (Mixer == nullptr || !Mixer->GetMixerFaderSetting(Name, Setting))
        return false;
    Value = TVAQPropertyData(Setting);
    return true;
}

bool TIOUnit::MixerSettingSet(const char16_t* Name, const TVAQPropertyData& Value) {
    IVirtualMixer* Mixer = GetUnitVirtualMixer();
    // Without a mixer the value is accepted and goes nowhere.
    if (Mixer == nullptr)
        return true;
    return Mixer->SetMixerFaderSetting(Name, Value.AsUInt8());
}

bool TIOUnit::GetFaderEncoderBus(uint8_t& Value) {
    return GetFaderEncoderBusAt(Value, 0);
}

bool TIOUnit::GetFaderEncoderBusAt(uint8_t& Value, int Depth) {
    if (FChildId != 0)
        return false;
    if (IsReservedID()) {
        Value = GetPropValue<uint8_t>(u"FEBInternal");
        return true;
    }
    TIOUnit* Default = GetDefaultUnitAt(Depth);
    return Default != nullptr && Default->GetFaderEncoderBusAt(Value, Depth + 1);
}

void TIOUnit::SetFaderEncoderBus(uint8_t Value) {
    if (PanelBusWriteDepth >= MaxTextNesting)
        return;
    ++PanelBusWriteDepth;
    if (GetUnitVirtualMixer() != nullptr)
        SetPropData(u"FEBInternal", TVAQPropertyData(Value));
    if (!IsReservedID() && HasIndependentDefaults())
        if (TIOUnit* Default = GetDefaultUnitAt(0))
            Default->SetFaderEncoderBus(Value);
    --PanelBusWriteDepth;
}

bool TIOUnit::GetFaderEncoderBusValue(TVAQPropertyData& Value) {
    uint8_t Bus = 0;
    if (!GetFaderEncoderBus(Bus))
        return false;
    Value = TVAQPropertyData(Bus);
    return true;
}

bool TIOUnit::SetFaderEncoderBusValue(const TVAQPropertyData& Value) {
    SetFaderEncoderBus(Value.AsUInt8());
    return true;
}

// ---- mute conditions

TLogicID* TIOUnit::GetMuteConditionID(uint32_t Index) {
    return TLogicID::GetLogicIDProperty(this, MuteConditionName(Index).c_str());
}

bool TIOUnit::SetMuteCondition(uint32_t Index, const TLogicID* Logic) {
    TLogicID* Own = GetMuteConditionID(Index);
    if (Own == nullptr || Logic == nullptr)
        return false;
    const uint32_t Value = Logic->GetValue();
    if (Own->GetValue() == Value)
        return false;
    // Written through the property, so the change is recorded and announced like any other.
    SetPropData(MuteConditionName(Index).c_str(), TVAQPropertyData(Value));
    return Own->GetValue() == Value;
}

} // namespace Pxd_ns
