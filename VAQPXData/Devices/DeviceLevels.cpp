// TBaseDevice: the device's level settings pushed into the headroom of its I/O channels, and the numbering and check of
// the physical faders of the units mounted on its consoles.
#include "VAQData/Core/CastMemo.h"
#include "VAQPXData/Devices/BaseDevice.h"

#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDRef.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Values/HexNum.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <array>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The I/O type classes, built once: digital, analogue.
struct TDeviceLevelIOTypes {
    std::array<bool, 256> Digital{};
    std::array<bool, 256> Analogue{};
    TDeviceLevelIOTypes() {
        for (int32_t Type : {1, 2, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 26, 36, 37, 47, 48, 49, 50, 51})
            Digital[static_cast<size_t>(Type)] = true;
        for (int32_t Type : {3, 4, 5, 6, 7, 24, 25, 27, 28, 38})
            Analogue[static_cast<size_t>(Type)] = true;
    }
};

const TDeviceLevelIOTypes& DeviceLevelIOTypes() {
    static const TDeviceLevelIOTypes Types;
    return Types;
}

constexpr uint32_t PFaderCheckMessage = 0x6102000D;
constexpr int PFaderAnswerYes = 6;
constexpr uint32_t NoPhysicalFader = 255;
constexpr uint32_t AssociatedPhysicalFader = 254;

// The number a value holds: a value of a named number type comes as its number object.
int32_t DeviceLevelNumberOf(const TVAQPropertyData& Value) {
    if (Value.GetKind() == pdkObject) {
        if (const auto* Number = dynamic_cast<const THexNum<unsigned int>*>(Value.AsObject()))
            return static_cast<int32_t>(Number->GetValue());
        if (const auto* Item = dynamic_cast<const TItemIDRefBase*>(Value.AsObject()))
            return static_cast<int32_t>(Item->GetValue());
    }
    return Value.AsInt32();
}

// The property's value, or the default when the object has no such property.
int32_t DeviceLevelProp(IVAQPropertyManager* Properties, std::u16string_view Name, int32_t Default) {
    TVAQPropertyData Value;
    if (Properties == nullptr || !Properties->HasProperty(Name) || !Properties->GetPropData(Name, Value))
        return Default;
    return DeviceLevelNumberOf(Value);
}

int32_t DeviceLevelSigned8(IVAQPropertyManager* Properties, std::u16string_view Name, int32_t Default) {
    TVAQPropertyData Value;
    if (Properties == nullptr || !Properties->HasProperty(Name) || !Properties->GetPropData(Name, Value))
        return Default;
    return static_cast<int8_t>(Value.AsInt32());
}

int32_t ChannelIOType(IPXObject* Channel) {
    if (auto* Typed = dynamic_cast<IPXChannel*>(Channel))
        return Typed->GetIOType();
    return DeviceLevelProp(Channel->AsPropertyManager(), u"IOType", 1);
}

bool IsDigitalType(int32_t Type) {
    return TBaseDevice::IsDigitalIOType(Type);
}

bool IsAnalogueOrLimitedType(int32_t Type) {
    return TBaseDevice::IsAnalogueIOType(Type) || Type == TBaseDevice::LimitedAnalogueInput;
}

// The unit's property of its physical fader: "PFADER", or "PFader" where the unit names it so.
const char16_t* PFaderPropertyOf(IVAQPropertyManager* Properties) {
    return Properties != nullptr && !Properties->HasProperty(u"PFADER") && Properties->HasProperty(u"PFader")
               ? u"PFader"
               : u"PFADER";
}

// A unit's physical fader number: the program's units keep it as a byte under a named type whose reading
// answers the name's id, so their byte is read itself.
int32_t PhysicalFaderOf(IPXObject* Unit, int32_t Default) {
    if (auto* Own = Bo_ns::MemoCast<TIOUnit>(Unit))
        return Own->GetPFaderOffset();
    IVAQPropertyManager* Properties = Unit != nullptr ? Unit->AsPropertyManager() : nullptr;
    return DeviceLevelProp(Properties, PFaderPropertyOf(Properties), Default);
}

IPXObject* EntryUnitObject(const TListObject& Entry) {
    return Entry.IsType(typeid(IPXObject)) ? Entry.GetObject<IPXObject>() : nullptr;
}

} // namespace

bool TBaseDevice::IsDigitalIOType(int32_t Type) noexcept {
    return Type >= 0 && Type < 255 && DeviceLevelIOTypes().Digital[static_cast<size_t>(Type)];
}

bool TBaseDevice::IsAnalogueIOType(int32_t Type) noexcept {
    return Type >= 0 && Type < 255 && DeviceLevelIOTypes().Analogue[static_cast<size_t>(Type)];
}

// ---- channel levels

bool TBaseDevice::ApplyChannelLevel(IPXObject* Channel, int8_t Level, IIOUnit* Unit) {
    if (Channel == nullptr)
        return false;
    if (Unit == nullptr)
        Unit = Channel->GetIOUnit();
    if (Unit == nullptr)
        return false;
    IVAQPropertyManager* Properties = Channel->AsPropertyManager();
    const int32_t Type = ChannelIOType(Channel);
    const int32_t Value = Level;
    int32_t Headroom = 0;
    // Computed in int and saturated, so that extreme levels never wrap to the other sign.
    if (IsAnalogueIOType(Type)) {
        const int32_t Max = DeviceLevelSigned8(Properties, u"MaxLevel", 1);
        Headroom = Value < Max ? Value - Max : 0;
    } else if (Type == LimitedAnalogueInput) {
        IPXObject* UnitObject = Unit->GetUnitPXObject();
        const int64_t MaxDBU = UnitObject != nullptr ? UnitObject->GetConst(u"RESOURCE.MAX_DBU", nullptr, 0, 0) : 0;
        const int64_t MaxIn =
            DeviceLevelSigned8(UnitObject != nullptr ? UnitObject->AsPropertyManager() : nullptr, u"MaxLevelIn", 1);
        int64_t Wide = Value + MaxIn > MaxDBU ? MaxDBU - MaxIn : Value;
        Wide = std::max<int64_t>(Wide, -6);
        Headroom = static_cast<int32_t>(std::clamp<int64_t>(Wide, -128, 127));
    } else if (IsDigitalIOType(Type)) {
        Headroom = Value;
    } else {
        return false;
    }
    Headroom = std::clamp(Headroom, -128, 127);
    return Properties->SetPropData(u"Headroom", TVAQPropertyData(Headroom)) == prTaken;
}

bool TBaseDevice::ApplyDeviceLevel(IPXObject* Channel, IIOUnit* Unit) {
    if (Channel == nullptr)
        return false;
    const int32_t Type = ChannelIOType(Channel);
    if (IsAnalogueIOType(Type) || Type == LimitedAnalogueInput)
        return ApplyChannelLevel(Channel, FLevelAnlg, Unit);
    if (IsDigitalIOType(Type))
        return ApplyChannelLevel(Channel, FLevelDigt, Unit);
    return false;
}

void TBaseDevice::SetDefaultLevels() {
    SetPropData(u"LevelDigt", TVAQPropertyData(int32_t{-9}));
    SetPropData(u"LevelR128", TVAQPropertyData(int32_t{-9}));
    SetPropData(u"LevelAnlg", TVAQPropertyData(int32_t{6}));
}

void TBaseDevice::ApplyLevelToUnits(int8_t Level, const char16_t* ListName, bool (*Accepts)(int32_t)) {
    TObjectsList Channels(nullptr, ListName);
    std::vector<IIOUnit*> Units;
    for (uint32_t Index = 0, Count = GetIOUnitCount(); Index < Count; ++Index)
        if (IIOUnit* Unit = GetIOUnitAt(Index))
            Units.push_back(Unit);
    for (IIOUnit* Unit : Units) {
        Channels.Clear();
        Unit->ListPortSignals(TUnitItemAddr(), 0xC0000001, &Channels, 2);
        for (const TListObject& Entry : Channels) {
            IPXObject* Channel = nullptr;
            if (IVAQEditObject* Edit = Entry.GetEditObject())
                Channel = dynamic_cast<IPXObject*>(Edit);
            else if (Entry.IsType(typeid(IPXObject)))
                Channel = Entry.GetObject<IPXObject>();
            if (Channel != nullptr && Accepts(ChannelIOType(Channel)))
                ApplyChannelLevel(Channel, Level, Unit);
        }
    }
}

void TBaseDevice::LevelDigtChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& NewValue,
                                   int32_t Event) {
    if (Event == tevAfterChange)
        ApplyLevelToUnits(static_cast<int8_t>(NewValue.AsInt32()), u"BDLvlDigtChngCNs", &IsDigitalType);
}

void TBaseDevice::LevelAnlgChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& NewValue,
                                   int32_t Event) {
    if (Event == tevAfterChange)
        ApplyLevelToUnits(static_cast<int8_t>(NewValue.AsInt32()), u"BDLvlAnaChngCNs", &IsAnalogueOrLimitedType);
}

void TBaseDevice::LevelR128Changed(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& NewValue,
                                   int32_t Event) {
    if (Event != tevAfterChange)
        return;
    auto* Logic = FLogic != nullptr ? dynamic_cast<ILogic*>(FLogic) : nullptr;
    IBOBaseVector* Detectors = Logic != nullptr ? Logic->GetLevelDetects() : nullptr;
    if (Detectors == nullptr)
        return;
    const int32_t Level = static_cast<int8_t>(NewValue.AsInt32());
    for (uint32_t Index = 0, Count = Detectors->Size(); Index < Count; ++Index) {
        IBlockObject* Element = Detectors->GetByIndex(Index);
        auto* Properties = Element != nullptr ? dynamic_cast<IVAQPropertyManager*>(Element) : nullptr;
        auto* Detector = Element != nullptr ? dynamic_cast<ILevelDetect*>(Element) : nullptr;
        const int32_t Mode = Detector != nullptr ? static_cast<int32_t>(Detector->GetLevelDetectMode())
                                                 : DeviceLevelProp(Properties, u"Mode", 1);
        if (Properties != nullptr && Mode == 2)
            Properties->SetPropValue(u"Correlation", static_cast<int8_t>(Level));
    }
}

// ---- physical faders

void TBaseDevice::BuildNetMap(TNetMap& Map) {
    FConsoleNets.EnsureBuilt();
    for (uint32_t Index = 0, Count = FConsoleNets.Size(); Index < Count; ++Index) {
        TConsoleNet* Net = FConsoleNets.NetAt(Index);
        IIOUnit* Console = Net != nullptr ? Net->GetConsoleUnit() : nullptr;
        if (Console == nullptr)
            continue;
        TObjectsList& Units = Map[uint32_t{Console->GetUnitMixer()} * 65536 + Index];
        Net->CollectMountedUnits(Console, Units, false);
    }
}

uint32_t TBaseDevice::NumberMixerFaders(IVirtualMixer* Mixer, uint8_t Number, TNetMap& Map, TObjectsList* Output,
                                        IPXObject* LeaveOut) {
    uint32_t Running = 0;
    uint32_t Offset = 0;
    for (auto& [Key, Units] : Map) {
        if (Key / 65536 != Number)
            continue;
        TObjectsList Numbered(nullptr, u"BDPFaderNumbers");
        Running = Mixer->NumberPhysicalFaders(Running, Offset, Units, Numbered, LeaveOut);
        if (Output != nullptr)
            for (const TListObject& Entry : Numbered)
                Output->push_back(Entry);
    }
    return Running;
}

void TBaseDevice::AssociatePhysicalFaders(TNetMap& Map, IPXObject* LeaveOut) {
    for (auto& [Key, Units] : Map) {
        for (const TListObject& Entry : Units) {
            IPXObject* Object = EntryUnitObject(Entry);
            if (Object == nullptr || Object == LeaveOut)
                continue;
            // The cheap test first: the property names and "DiffPFaderAssoc" ask the unit's property lists and
            // constants.
            if (PhysicalFaderOf(Object, 1) != static_cast<int32_t>(AssociatedPhysicalFader))
                continue;
            IVAQPropertyManager* Properties = Object->AsPropertyManager();
            const char16_t* PFader = PFaderPropertyOf(Properties);
            const int32_t Diff = DeviceLevelProp(Properties, u"DiffPFaderAssoc", 1);
            if (Diff <= 0)
                continue;
            IIOUnit* Unit = Object->GetIOUnit();
            IKeyCarrier* Carrier = Unit != nullptr ? Unit->GetUnitKeyCarrier() : nullptr;
            if (Carrier != nullptr && Carrier->GetKeyCount() == 1)
                continue;
            // The unit on the other side of the connection at the entry's port, and the unit that hangs at the
            // port Diff below the one this unit hangs on there.
            uint16_t FarPort = 0;
            TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
            IIOUnit* Far =
                Own != nullptr ? Own->GetConnectedUnitAndPort(static_cast<uint16_t>(Entry.id), FarPort) : nullptr;
            const auto Associated = static_cast<uint16_t>(FarPort - static_cast<uint16_t>(Diff));
            IIOUnit* Partner = Far != nullptr ? Far->GetConnectedUnit(Associated) : nullptr;
            IPXObject* PartnerObject = Partner != nullptr ? Partner->GetUnitPXObject() : nullptr;
            uint32_t Value = NoPhysicalFader;
            if (PartnerObject != nullptr)
                Value = static_cast<uint8_t>(PhysicalFaderOf(PartnerObject, NoPhysicalFader));
            Properties->SetPropData(PFader, TVAQPropertyData(Value));
        }
    }
}

void TBaseDevice::AssignPhysicalFaders(IPXObject* LeaveOut) {
    TNetMap Map;
    BuildNetMap(Map);
    for (uint32_t Index = 0, Count = FVirtualMixers.Size(); Index < Count; ++Index) {
        IBlockObject* Element = FVirtualMixers.GetByIndex(Index);
        auto* Mixer = Element != nullptr ? dynamic_cast<IVirtualMixer*>(Element) : nullptr;
        if (Mixer == nullptr)
            continue;
        TObjectsList Numbered(nullptr, u"BDPFaderAssign");
        NumberMixerFaders(Mixer, static_cast<uint8_t>(Element->GetID()), Map, &Numbered, LeaveOut);
        for (const TListObject& Entry : Numbered)
            if (IPXObject* Unit = EntryUnitObject(Entry)) {
                IVAQPropertyManager* Properties = Unit->AsPropertyManager();
                Properties->SetPropData(PFaderPropertyOf(Properties),
                                        TVAQPropertyData(static_cast<uint32_t>(Entry.id)));
            }
        AssociatePhysicalFaders(Map, LeaveOut);
    }
}

void TBaseDevice::CheckPFaderObjects() {
    TNetMap Map;
    BuildNetMap(Map);
    for (uint32_t Index = 0, Count = FVirtualMixers.Size(); Index < Count; ++Index) {
        IBlockObject* Element = FVirtualMixers.GetByIndex(Index);
        auto* Mixer = Element != nullptr ? dynamic_cast<IVirtualMixer*>(Element) : nullptr;
        if (Mixer == nullptr)
            continue;
        const uint32_t Physical =
            NumberMixerFaders(Mixer, static_cast<uint8_t>(Element->GetID()), Map, nullptr, nullptr);
        const uint32_t Objects = Mixer->GetFaderObjectCount();
        if (Physical == Objects)
            continue;
        const UnicodeString Text = Platform::Format(
            u"Virtual Mixer %s has %u PFader Objects but %u physical faders.\n\nAdjust number of objects?\n\n",
            Mixer->GetMixerName(), Objects, Physical);
        if (Vaqinfo_ns::InfoFormatter().ShowMessageID(PFaderCheckMessage, u"YN", Text) == PFaderAnswerYes)
            Mixer->SetFaderObjectCount(Physical);
    }
}

void TBaseDevice::RefreshPFaders() {
    IUndoManager* Undo = FVirtualMixers.GetUndoManager();
    if (Undo == nullptr) {
        AssignPhysicalFaders(nullptr);
        return;
    }
    Undo->BeginEdit();
    try {
        AssignPhysicalFaders(nullptr);
    } catch (...) {
        Undo->EndEdit(u"RefreshPFaders");
        throw;
    }
    Undo->EndEdit(u"RefreshPFaders");
}

} // namespace Pxd_ns
