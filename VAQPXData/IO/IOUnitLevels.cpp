// The I/O unit's levels: the maximum levels and the channels' headroom, level texts, channel-group settings, the
// 48 V information and the two values the unit reports to the hardware fitter.
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t LevelPartMaxDBU = 2605;
constexpr uint32_t LevelPartTypeLevels = 8193;
constexpr uint32_t LevelPartFixedInputs = 2828;
constexpr int32_t LevelFixedInputCount = 32;
// The first of the two part types whose units the fitter counts as offering fixed inputs.
constexpr uint32_t FitPartFixedInputs = 7170;
// Audio channels of both directions on every port.
constexpr uint32_t HeadroomSignalFilter = 0xC0000001;
constexpr int32_t HeadroomNone = -127;
constexpr int32_t PowerModeWith48V = 4;
constexpr uint32_t PowerKindOwn = 0x14000000;
constexpr uint32_t PowerKindSecond = 0x18000000;
constexpr uint32_t PowerKindFirst = 0x1C000000;

TIOChannel* LevelChannelAt(TPXObjectVec& Channels, uint32_t Index) {
    IBlockObject* Element = Channels.GetByIndex(Index);
    return Element != nullptr ? dynamic_cast<TIOChannel*>(Element) : nullptr;
}

int8_t LevelClampToByte(int32_t Value) {
    return static_cast<int8_t>(std::clamp(Value, -128, 127));
}

// The text kind of a channel's IOType: 1 plain, 2 dBu from the first reference, 3 dBu from the
// second, 4 spaced, 5 the dBu form of both directions; 0 none.
int LevelTextKind(int32_t IOType) {
    if (IOType == 1 || IOType == 2 || (IOType >= 12 && IOType <= 16) || (IOType >= 18 && IOType <= 23) ||
        IOType == 26 || (IOType >= 29 && IOType <= 37) || (IOType >= 43 && IOType <= 53))
        return 1;
    if ((IOType >= 3 && IOType <= 7) || IOType == 38 || IOType == 42)
        return 2;
    if (IOType == 17 || IOType == 39)
        return 3;
    if (IOType == 24 || IOType == 25 || IOType == 27 || IOType == 28 || IOType == 40)
        return 4;
    if (IOType == 41)
        return 5;
    return 0;
}

} // namespace

// ---- maximum levels

void TIOUnit::InitMaxLevels() {
    const int32_t In = GetConst(u"RESOURCE.MaxLevelIn", nullptr, UndefinedConstant, 0);
    if (In != UndefinedConstant)
        SetPropData(u"MaxLevelIn", TVAQPropertyData(LevelClampToByte(In)));
    const int32_t Out = GetConst(u"RESOURCE.MaxLevelOut", nullptr, UndefinedConstant, 0);
    if (Out != UndefinedConstant)
        SetPropData(u"MaxLevelOut", TVAQPropertyData(LevelClampToByte(Out)));
}

void TIOUnit::MaxLevelInChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    const auto Level = static_cast<int32_t>(static_cast<int8_t>(FMaxLevels & 0xFF));
    if (FTypeID == LevelPartMaxDBU) {
        const int32_t Limit = GetConst(u"RESOURCE.MAX_DBU", nullptr, 0, 0);
        for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
            TIOChannel* Channel = LevelChannelAt(FChannels, Index);
            if (Channel == nullptr || !Channel->HasProvider() || Channel->IsOutputChannel())
                continue;
            const int32_t Headroom = Channel->GetPropValue<int8_t>(u"Headroom");
            // The headroom is a signed byte: a limit that would leave its range is cut to it.
            if (Limit < Headroom + Level)
                Channel->SetPropData(u"Headroom", TVAQPropertyData(LevelClampToByte(Limit - Level)));
        }
    } else if (FTypeID == LevelPartTypeLevels) {
        for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
            TIOChannel* Channel = LevelChannelAt(FChannels, Index);
            if (Channel == nullptr)
                continue;
            const int32_t IOType = Channel->GetIOType();
            if (IOType != 3 && IOType != 4)
                continue;
            Channel->SetPropData(u"MaxLevel", TVAQPropertyData(static_cast<int8_t>(Level)));
            if (Hwinfo_ns::IHWInfo* Record = Channel->GetChannelInfo(false)) {
                IVAQPropertyManager* Values = Record->GetPropertyManagerIntf();
                Channel->SetPropData(u"Headroom",
                                     TVAQPropertyData(LevelClampToByte(Values->GetPropValue<int32_t>(u"Headroom"))));
            }
        }
    }
}

// ---- level texts

UnicodeString TIOUnit::GetLevelText(IPXObject* ChannelObject, int32_t Value, const int32_t* First,
                                    const int32_t* Second) {
    auto* Channel = ChannelObject != nullptr ? dynamic_cast<TIOChannel*>(ChannelObject) : nullptr;
    if (Channel == nullptr)
        return u"(unknown)";
    int32_t A = -1;
    if (First != nullptr) {
        A = static_cast<int8_t>(*First);
    } else {
        TVAQPropertyData Level;
        if (Channel->GetPropData(u"MaxLevel", Level))
            A = Level.AsInt8();
    }
    const int32_t B = Second != nullptr ? static_cast<int8_t>(*Second) : A;
    const bool Output = Channel->HasProvider() && Channel->IsOutputChannel();
    const int32_t IOType = Channel->GetIOType();
    switch (LevelTextKind(IOType)) {
    case 1:
        return Output ? Platform::Format(u"0dBint=%ddBFS", Value) : Platform::Format(u"%ddBFS=0dBint", Value);
    case 2:
        return Output ? Platform::Format(u"0dBint=%ddBFS=%ddBu", Value, A + Value)
                      : Platform::Format(u"%ddBu=%ddBFS=0dBint", A + Value, Value);
    case 3:
        return Platform::Format(u"%ddBu=%ddBFS=0dBint", Value, -B);
    case 4:
        return Platform::Format(u"%ddBFS = 0dBint", Value);
    case 5:
        return Platform::Format(u"%ddBu=%ddBFS=0dBint", A + Value, Value);
    default:
        return Platform::Format(u"(IOType %u)", static_cast<uint32_t>(IOType));
    }
}

UnicodeString TIOUnit::GetLevelAdjustText(IPXChannel* Channel, bool Headroom) {
    auto* Object = Channel != nullptr ? dynamic_cast<TIOChannel*>(Channel) : nullptr;
    if (Object == nullptr)
        return u"(unknown)";
    const int32_t Value = Headroom ? Object->GetPropValue<int8_t>(u"Headroom") : 0;
    return GetLevelText(Object, Value, nullptr, nullptr);
}

bool TIOUnit::IsHeadroomMixed(const std::vector<int32_t>& IOTypes) {
    if (IOTypes.empty())
        return false;
    TObjectsList Signals(nullptr, u"HdrmChObjs");
    ListPortSignals(TUnitItemAddr(), HeadroomSignalFilter, &Signals, 0);
    int32_t Reference = HeadroomNone;
    for (const TListObject& Entry : Signals) {
        IVAQEditObject* Edit = Entry.GetEditObject();
        auto* Channel = Edit != nullptr ? dynamic_cast<TIOChannel*>(Edit) : nullptr;
        if (Channel == nullptr)
            continue;
        if (std::find(IOTypes.begin(), IOTypes.end(), Channel->GetIOType()) == IOTypes.end())
            continue;
        const int32_t Headroom = Channel->GetPropValue<int8_t>(u"Headroom");
        if (Reference == HeadroomNone)
            Reference = Headroom;
        else if (Headroom != Reference)
            return true;
    }
    return false;
}

// ---- channel groups

bool TIOUnit::SetGroupSRC(uint32_t Group, bool On) {
    bool Changed = false;
    for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
        TIOChannel* Channel = LevelChannelAt(FChannels, Index);
        if (Channel == nullptr || Channel->GetChGroup() != Group)
            continue;
        const bool Was = Channel->GetPropValue<uint8_t>(u"SRC") != 0;
        Channel->SetPropData(u"SRC", TVAQPropertyData(static_cast<uint8_t>(On ? 1 : 0)));
        Changed |= Was != On;
    }
    return Changed;
}

bool TIOUnit::SetGroupAudioGroup(uint32_t Group, uint8_t Value) {
    bool Changed = false;
    for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
        TIOChannel* Channel = LevelChannelAt(FChannels, Index);
        if (Channel == nullptr || Channel->GetChGroup() != Group)
            continue;
        const uint8_t Was = Channel->GetPropValue<uint8_t>(u"AudioGroup");
        Channel->SetPropData(u"AudioGroup", TVAQPropertyData(Value));
        Changed |= Was != Value;
    }
    return Changed;
}

int32_t TIOUnit::GetGroupSRCState(uint32_t Group) {
    uint32_t Members = 0;
    uint32_t On = 0;
    for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
        TIOChannel* Channel = LevelChannelAt(FChannels, Index);
        if (Channel == nullptr || Channel->GetChGroup() != Group)
            continue;
        ++Members;
        On += Channel->GetPropValue<uint8_t>(u"SRC");
    }
    if (On == 0)
        return 0;
    return On == Members ? 1 : 2;
}

// ---- 48 V information

bool TIOUnit::GetPower48VInfo(int32_t& A, int32_t& B, int32_t& C) {
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr || Device->GetPowerMode() != PowerModeWith48V)
        return false;
    IPowerResourceSource* Source = Device->GetPowerResourceSource();
    if (Source == nullptr)
        return false;
    constexpr std::u16string_view Key = u"RESOURCE.POWER48V";
    Source->GetPowerValue(GetID(), Key, PowerKindOwn, B);
    std::vector<IIOUnit*> Suppliers;
    Device->ListPowerSuppliers(this, Suppliers);
    bool HaveA = false;
    bool HaveC = false;
    for (IIOUnit* Supplier : Suppliers) {
        if (Supplier == nullptr)
            continue;
        const uint32_t ID = Supplier->GetUnitBlockID();
        const int32_t Kind = Source->GetSupplierKind(ID, Key);
        if (Kind == 1 && !HaveC)
            HaveC = Source->GetPowerValue(ID, Key, PowerKindFirst, C);
        else if (Kind == 2 && !HaveA)
            HaveA = Source->GetPowerValue(ID, Key, PowerKindSecond, A);
        if (HaveA && HaveC)
            break;
    }
    return HaveA && HaveC;
}

// ---- values for the hardware fitter

int32_t TIOUnit::GetHWConfigDirectionValue(int32_t Direction) {
    if (FTypeID == 0 || FTypeID == LevelPartFixedInputs)
        return Direction == 0 ? LevelFixedInputCount : 0;
    return AudioDemand(Direction != 0);
}

int32_t TIOUnit::GetHWConfigValueB(bool Output) {
    if (FTypeID == FitPartFixedInputs || FTypeID == FitPartFixedInputs + 1)
        return Output ? 0 : LevelFixedInputCount;
    return AudioDemand(Output);
}

int32_t TIOUnit::AudioDemand(bool Output) {
    int64_t Sum = 0;
    for (uint32_t Index = 0, Count = FAudioProviders.Size(); Index < Count; ++Index) {
        IAudioIDProvider* Provider = GetAudioIDProviderAt(Index);
        if (Provider == nullptr)
            continue;
        if (((Provider->GetAddrRecord() & 0x8000) != 0) == Output)
            Sum += Provider->GetInfoRecord() & 0xFFFF;
    }
    return static_cast<int32_t>(-Sum);
}

} // namespace Pxd_ns
