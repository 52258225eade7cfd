// TWizardsConfigHelper: the Multi-IO boxes and audio modules of a wizard console, each change one undoable edit, and
// the fader channels that follow the units (input pool 1, the programme channel on fader 1, the sweep of orphans).
#include "VAQPXData/Wizard/WizardsConfigHelper.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Wizard/WizardParts.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;
using namespace wizard_parts;

namespace {

constexpr uint32_t EmberType = 7999;
constexpr uint16_t EmberCorePort = 500;
constexpr uint16_t EmberOwnPort = 254;
constexpr uint32_t InputChannelSignals = 0x40000001;
constexpr uint32_t ListAllSignals = 2;

// Writes a box's type property without starting the property's own change of the box.
void SetBoxType(TWizardData& Data, uint32_t Box, uint32_t PartType) {
    const bool Was = Data.IsConfiguring();
    Data.SetConfiguring(true);
    Data.SetPropData(TWizardData::GetMultiIOTypePropertyName(Box), TVAQPropertyData(static_cast<int32_t>(PartType)));
    Data.SetConfiguring(Was);
}

void LabelUnit(IIOUnit* Unit, const UnicodeString& Label) {
    if (IVAQPropertyManager* Props = PropsOf(Unit))
        Props->SetPropData(u"Label", TVAQPropertyData(Label));
}

UnicodeString BoxLabel(uint32_t Box) {
    return Platform::Format(u"Box-%u", Box);
}

void DeleteUnit(IBaseDevice* Device, IIOUnit* Unit) {
    if (Device == nullptr || Unit == nullptr)
        return;
    Unit->RemoveConnects();
    Device->DeleteIOUnit(Unit);
}

IBaseDevice* DeviceOfUnit(IIOUnit* Unit) {
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? Object->GetDevice() : nullptr;
}

TWizardData* WizardDataOf(IBaseDevice* Device) {
    return Device != nullptr ? TWizardData::Of(Device->GetWizardData()) : nullptr;
}

template <class T>
T* ElementAs(IBOBaseVector* List, uint32_t Index) {
    IBlockObject* Element = List != nullptr ? List->GetByIndex(Index) : nullptr;
    return Element != nullptr ? dynamic_cast<T*>(Element) : nullptr;
}

// The audio id value a fader channel's "Source" holds (0 without one).
uint32_t SourceValue(IFaderCh* Channel) {
    IAudioID* Source = Channel != nullptr ? Channel->GetFaderChSource() : nullptr;
    return Source != nullptr ? Source->GetAudioIDValue() : 0;
}

// Whether an audio id value still has a provider on the device.
bool HasProvider(IBaseDevice* Device, uint32_t Value) {
    IAudioProviderIDs* Register = Device != nullptr ? Device->GetAudioIDRegister() : nullptr;
    return Value != 0 && Register != nullptr && Register->FindProviderOf(Value) != nullptr;
}

uint32_t PropertyAudioValue(IPXObject* Object, const char16_t* Name) {
    IVAQPropertyManager* Props = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    TVAQPropertyData Value;
    if (Props == nullptr || !Props->GetPropData(Name, Value) || Value.GetKind() == pdkEmpty)
        return 0;
    return Value.AsUInt32();
}

// One audio-module option: the log text, the key of its type, how it is connected and its member.
enum class TLink { AtPort, Any };
struct TModuleOption {
    const char16_t* LogText;
    const char16_t* TypeKey;
    const char16_t* PortKey;
    TLink Link;
    IIOUnit*& (TWizardData::*Member)() noexcept;
    const char16_t* Label;
};

bool SwitchModule(TWizardData& Data, bool On, const TModuleOption& Option) {
    VAQLog(LogResult, Option.LogText, int(On));
    IBaseDevice* Device = Data.GetWizardDevice();
    IIOUnit* Core = Data.GetKACoreUnit();
    if (Device == nullptr || Core == nullptr || GetHWDBPort() == nullptr)
        return false;
    IIOUnit*& Member = (Data.*Option.Member)();
    if (!On && Member == nullptr)
        return false;
    TWizardEdit Edit(Data, u"Wizard Audio Module");
    try {
        if (!On) {
            IIOUnit* Unit = Member;
            Member = nullptr;
            DeleteUnit(Device, Unit);
            RefreshDSPFitting(Device);
            TWizardsConfigHelper::CleanSweeper(Device);
            Edit.Commit();
            return true;
        }
        const UnicodeString P = Prefix(PropertyMode(Data));
        const int32_t Type = TWizardData::WizardConstant(P + Option.TypeKey);
        IIOUnit* Unit = Type > 0 ? Device->CreateIOUnit(static_cast<uint32_t>(Type), 0, 0, false, 0) : nullptr;
        if (Unit == nullptr)
            return false;
        const bool Connected =
            Option.Link == TLink::AtPort ? ConnectAt(Unit, Core, CorePort(P + Option.PortKey)) : ConnectAny(Core, Unit);
        // No unconnected module stays: the new unit goes again (the edit's rollback puts back the rest).
        if (!Connected) {
            DeleteUnit(Device, Unit);
            return false;
        }
        Member = Unit;
        UnicodeString Label = Option.Label != nullptr ? UnicodeString(Option.Label) : Unit->GetUnitName();
        LabelUnit(Unit, Label);
        TWizardsConfigHelper::AddAllChannelsToInputPool1(Unit);
        Edit.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

// ---- Multi-IO boxes

uint32_t TWizardsConfigHelper::FindMultiIOBoxes(TWizardData& Data, uint8_t Mode, IIOUnit* Core) {
    const UnicodeString P = Prefix(Mode);
    const uint32_t Max = std::min<uint32_t>(Data.GetMultiIOMaxNumber(0), 255);
    std::vector<IIOUnit*>& Boxes = Data.GetMultiIOUnits();
    Boxes.clear();
    const std::vector<uint32_t> Allowed = TWizardData::WizardTermIDs(P + u"ModIO");
    uint32_t Found = 0;
    for (uint32_t N = 1; N <= Max && Core != nullptr; ++N) {
        const uint16_t Port = CorePort(P + Platform::Format(u"ModIO_%u", N));
        IIOUnit* Unit = Port != 0 ? Core->GetConnectedUnit(Port) : nullptr;
        if (Unit == nullptr || std::find(Allowed.begin(), Allowed.end(), TypeOf(Unit)) == Allowed.end())
            continue;
        VAQLog(LogProgress, u"Wizard: Found MultiIOBox Unit %d.", TypeOf(Unit));
        if (Boxes.size() < N)
            Boxes.resize(N, nullptr);
        Boxes[N - 1] = Unit;
        SetBoxType(Data, N, TypeOf(Unit));
        ++Found;
    }
    return Found;
}

bool TWizardsConfigHelper::IsInterlinkEthType(IBaseDevice* Device, uint32_t PartType) {
    IPXObject* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Object == nullptr || Port == nullptr || PartType == 0)
        return false;
    const TKindedValue Value = Port->GetDefine(u"$PARTTYPE.INTERLINK_ETH");
    return Value.Kind != 0 && Value.Value > 0 && static_cast<uint32_t>(Value.Value) == PartType;
}

uint32_t TWizardsConfigHelper::CollectInterlinkPorts(TWizardData& Data) {
    IIOUnit* Core = Data.GetKACoreUnit();
    const UnicodeString P = Prefix(PropertyMode(Data));
    const uint32_t Max = std::min<uint32_t>(Data.GetMultiIOMaxNumber(0), 255);
    for (uint32_t K = 1; K <= Max && Core != nullptr; ++K) {
        const uint16_t Port = CorePort(P + Platform::Format(u"ModIO_%u", K));
        IIOUnit* Unit = Port != 0 ? Core->GetConnectedUnit(Port) : nullptr;
        if (Unit != nullptr && IsInterlinkEthType(Data.GetWizardDevice(), TypeOf(Unit)))
            Data.GetInterlinkPorts().push_back(Port);
    }
    return static_cast<uint32_t>(Data.GetInterlinkPorts().size());
}

namespace {

// The device's sync goes back to its default slot when the interlink box at a listed port goes.
void ResetSyncFor(TWizardData& Data, IIOUnit* Box) {
    IIOUnit* Core = Data.GetKACoreUnit();
    if (Core == nullptr || !TWizardsConfigHelper::IsInterlinkEthType(Data.GetWizardDevice(), TypeOf(Box)) ||
        TWizardsConfigHelper::CollectInterlinkPorts(Data) == 0)
        return;
    const uint16_t Port = Core->GetPortOf(Box);
    for (uint32_t Listed : Data.GetInterlinkPorts()) {
        if (Listed != Port)
            continue;
        IPXObject* Settings = Data.GetSettingsPart();
        IVAQPropertyManager* Props = Settings != nullptr ? Settings->AsPropertyManager() : nullptr;
        if (Props != nullptr) {
            Props->SetPropData(u"SyncSlot1", TVAQPropertyData(uint32_t{1}));
            Props->SetPropData(u"SyncSource1", TVAQPropertyData(uint32_t{0}));
        }
        return;
    }
}

} // namespace

bool TWizardsConfigHelper::UpdateMultiIOBox(TWizardData& Data, uint32_t Box, uint32_t PartType, uint32_t) {
    VAQLog(LogProgress, u"Wizard: Update Multi IOBox Nr %d to type 74-%d.", Box, PartType);
    IIOUnit* Present = Data.GetMultiIOUnit(Box);
    if (PartType == 0)
        return Present != nullptr && RemoveMultiIOBox(Data, Box);
    if (Present == nullptr) {
        const bool Added = AddMultiIOBox(Data, PartType, Box);
        UpdateDeviceChannelAssignment(Data.GetWizardDevice());
        return Added;
    }
    if (TypeOf(Present) == PartType)
        return false;
    IBaseDevice* Device = Data.GetWizardDevice();
    TWizardEdit Edit(Data, u"Wizard Multi IOBox");
    try {
        ResetSyncFor(Data, Present);
        FixFirstFaderChannel(Device);
        if (!Present->SetUnitType(PartType, 0, 0))
            return false;
        CleanSweeper(Device);
        AddAllChannelsToInputPool1(Present);
        LabelUnit(Present, BoxLabel(Box));
        Edit.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

bool TWizardsConfigHelper::AddMultiIOBox(TWizardData& Data, uint32_t PartType, uint32_t Box) {
    VAQLog(LogProgress, u"Wizard: Add new Multi IOBox with type %d.", PartType);
    IBaseDevice* Device = Data.GetWizardDevice();
    IIOUnit* Core = Data.GetKACoreUnit();
    // A box is placed at a core position; without core or with a position outside the six there is none.
    if (Device == nullptr || Core == nullptr || Box == 0 || Box > 6)
        return false;
    TWizardEdit Edit(Data, u"Wizard Add Multi IOBox");
    try {
        IIOUnit* Unit = Device->CreateIOUnit(PartType, 0, 0, false, 0);
        if (Unit == nullptr)
            return false;
        RefreshDSPFitting(Device);
        // A box that cannot be wired at its position (the data names no port there, or one the core lacks) is
        // no box of the console: it goes again and the change is refused.
        const uint16_t Port = CorePort(Prefix(PropertyMode(Data)) + Platform::Format(u"ModIO_%u", Box));
        if (!ConnectAt(Unit, Core, Port)) {
            VAQLog(LogWarning, u"Wizard: Multi IOBox %u cannot be connected at core port %u.", Box, uint32_t{Port});
            DeleteUnit(Device, Unit);
            return false;
        }
        std::vector<IIOUnit*>& Boxes = Data.GetMultiIOUnits();
        if (Boxes.size() < Box)
            Boxes.resize(Box, nullptr);
        Boxes[Box - 1] = Unit;
        SetBoxType(Data, Box, TypeOf(Unit));
        LabelUnit(Unit, BoxLabel(Box));
        AddAllChannelsToInputPool1(Unit);
        Edit.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

bool TWizardsConfigHelper::RemoveMultiIOBox(TWizardData& Data, uint32_t Box) {
    VAQLog(LogProgress, u"Wizard: Remove Multi IOBox Nr %d.", Box);
    std::vector<IIOUnit*>& Boxes = Data.GetMultiIOUnits();
    if (Box == 0 || Boxes.size() < Box)
        return false;
    IIOUnit* Unit = Boxes[Box - 1];
    if (Unit == nullptr) {
        SetBoxType(Data, Box, 0);
        return false;
    }
    IBaseDevice* Device = Data.GetWizardDevice();
    TWizardEdit Edit(Data, u"Wizard Remove Multi IOBox");
    try {
        ResetSyncFor(Data, Unit);
        Boxes[Box - 1] = nullptr;
        SetBoxType(Data, Box, 0);
        DeleteUnit(Device, Unit);
        RefreshDSPFitting(Device);
        CleanSweeper(Device);
        Edit.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

// ---- audio modules

bool TWizardsConfigHelper::SetMADIOption(TWizardData& Data, bool On) {
    return SwitchModule(Data, On,
                        {u"Wizard: Change MADI Option to %d", u"SubMod_MADI", u"SubMod_MADI", TLink::AtPort,
                         &TWizardData::MADISubModUnit, u"MADI"});
}

bool TWizardsConfigHelper::SetGigabitAudioOption(TWizardData& Data, bool On) {
    return SwitchModule(Data, On,
                        {u"Wizard: Change Gigabit Audio Option to %d", u"GigabitAudioModule", u"GigabitAudioModulePort",
                         TLink::AtPort, &TWizardData::GigabitAudioUnit, u"Gigabit Audio"});
}

bool TWizardsConfigHelper::SetDanteAudioOption(TWizardData& Data, bool On) {
    return SwitchModule(Data, On,
                        {u"Wizard: Change Dante Audio Option to %d", u"DanteAudioModule", nullptr, TLink::Any,
                         &TWizardData::DanteAudioUnit, u"Dante Audio"});
}

bool TWizardsConfigHelper::SetAES67AudioOption(TWizardData& Data, bool On) {
    return SwitchModule(Data, On,
                        {u"Wizard: Change AES67 Audio Option to %d", u"AES67AudioModule", nullptr, TLink::Any,
                         &TWizardData::AES67AudioUnit, nullptr});
}

bool TWizardsConfigHelper::SetUSB16ChannelAudioOption(TWizardData& Data, bool On) {
    VAQLog(LogResult, u"Wizard: Change USB 16 Channel Audio Option to %d", int(On));
    IIOUnit* Core = Data.GetKACoreUnit();
    IVAQPropertyManager* Props = PropsOf(Core);
    if (Props == nullptr || !Props->HasProperty(u"USBSupport", true) || GetHWDBPort() == nullptr)
        return false;
    const uint32_t Wanted = On ? 1 : 0;
    if (ReadUInt(Props, u"USBSupport") == Wanted)
        return false;
    TWizardEdit Edit(Data, u"Wizard USB Audio Module");
    try {
        Props->SetPropData(u"USBSupport", TVAQPropertyData(Wanted));
        if (On) {
            IIOUnit* Unit =
                UnitAtCorePort(Data, Platform::Format(u"WizMode%hhu_", PropertyMode(Data)) + u"USB16ChsAudioModule");
            if (Unit == nullptr)
                return false;
            Data.USB16ChsAudioUnit() = Unit;
            AddAllChannelsToInputPool1(Unit);
        } else {
            Data.USB16ChsAudioUnit() = nullptr;
            CleanSweeper(Data.GetWizardDevice());
        }
        Edit.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

bool TWizardsConfigHelper::SetEmberOption(TWizardData& Data, bool On) {
    IBaseDevice* Device = Data.GetWizardDevice();
    IIOUnit* Core = Data.GetKACoreUnit();
    if (Device == nullptr || Core == nullptr)
        return false;
    IIOUnit* Existing = Core->GetConnectedUnit(EmberCorePort);
    if (!On && Existing == nullptr)
        return false;
    TWizardEdit Edit(Data, u"Wizard Ember");
    try {
        if (!On) {
            DeleteUnit(Device, Existing);
            Edit.Commit();
            return true;
        }
        IIOUnit* Unit = Device->CreateIOUnit(EmberType, 0, 0, false, 0);
        if (Unit == nullptr)
            return false;
        const bool Connected = Core->GetConnectedUnit(EmberCorePort) == nullptr &&
                               Unit->ConnectPort(EmberOwnPort, Core, EmberCorePort, false);
        LabelUnit(Unit, u"Ember");
        if (!Connected) {
            DeleteUnit(Device, Unit);
            return false;
        }
        Edit.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

// ---- fader channels

uint32_t TWizardsConfigHelper::AddAllChannelsToInputPool1(IIOUnit* Unit) {
    IBaseDevice* Device = DeviceOfUnit(Unit);
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    if (Unit == nullptr || Device == nullptr)
        return 0;
    VAQLog(LogResult, u"Wizard: Add all Channels of Unit %d to InputPool 1", TypeOf(Unit));
    TObjectsList Inputs(nullptr, u"WCH-AddAllICtoOC");
    Unit->ListPortSignals(TUnitItemAddr(), InputChannelSignals, &Inputs, ListAllSignals);
    uint32_t Added = 0;
    for (const TListObject& Entry : Inputs) {
        IVAQEditObject* Object = Entry.GetEditObject();
        auto* Channel = Object != nullptr ? dynamic_cast<IPXChannel*>(Object) : nullptr;
        auto* Signals = Object != nullptr ? dynamic_cast<ITBChannel*>(Object) : nullptr;
        if (Channel == nullptr || Audio == nullptr)
            continue;
        IBOBaseVector* Existing = Audio->GetFaderChs();
        IIDSpace* IDs = Existing != nullptr ? Existing->GetIDSpaceIntf() : nullptr;
        const uint32_t ID = IDs != nullptr ? IDs->GetLowestUniqueID(1) : 0;
        IFaderCh* FaderCh = ID != 0 ? Audio->AddFaderChannel(ID) : nullptr;
        if (FaderCh == nullptr)
            break;
        if (IVirtualMixerVirtualChild* Child = FaderCh->AsVirtualMixerChild())
            Child->SetMixerID(0);
        IPXObject* FaderObject = FaderCh->GetFaderChPXObject();
        IVAQPropertyManager* Props = FaderObject != nullptr ? FaderObject->AsPropertyManager() : nullptr;
        ISignalProvidingObject* Provider = Signals != nullptr ? Signals->GetChannelSignals() : nullptr;
        IAudioID* Source =
            Provider != nullptr && Provider->GetAudioIDProviderCount() > 0 ? Provider->GetAudioID(0, 0) : nullptr;
        if (Props != nullptr) {
            Props->SetPropData(u"Pool", TVAQPropertyData(uint32_t{1}));
            if (Source != nullptr)
                Props->SetPropData(u"Source", TVAQPropertyData(Source->GetAudioIDValue()));
            Props->SetPropData(u"Label", TVAQPropertyData(Channel->GetHWLabelText()));
        }
        ++Added;
    }
    UpdateDeviceChannelAssignment(Device);
    return Added;
}

namespace {

// The channel assignment runs again from the faders it changes; the inner run is left out.
thread_local bool AssignmentRunning = false;

uint32_t CountAssigned(IAudio* Audio, uint32_t& LayersInUse) {
    uint32_t Count = 0;
    LayersInUse = 0;
    IBOBaseVector* Faders = Audio->GetFaders();
    for (uint32_t Index = 0, Size = Faders != nullptr ? Faders->Size() : 0; Index < Size; ++Index) {
        auto* Fader = ElementAs<IFader>(Faders, Index);
        if (Fader == nullptr)
            continue;
        for (uint32_t Layer = 0; Layer < 4; ++Layer)
            if (Fader->GetLayerFaderChannel(Layer) != nullptr) {
                ++Count;
                LayersInUse = std::max(LayersInUse, Layer + 1);
            }
    }
    return Count;
}

} // namespace

int32_t TWizardsConfigHelper::UpdateDeviceChannelAssignment(IBaseDevice* Device) {
    VAQLog(LogProgress, u"Wizard: Update Channelassignment.");
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    if (Audio == nullptr || AssignmentRunning)
        return 0;
    AssignmentRunning = true;
    try {
        uint32_t Layers = 0;
        if (CountAssigned(Audio, Layers) == 1)
            FixFirstFaderChannel(Device);
        CountAssigned(Audio, Layers);
        if (TWizardData* Data = WizardDataOf(Device))
            Data->AssignConditions(u"WIZARD_SYSSET_LAYERB_USED", Layers > 1);
    } catch (...) {
        AssignmentRunning = false;
        throw;
    }
    AssignmentRunning = false;
    return 0;
}

bool TWizardsConfigHelper::FixFirstFaderChannel(IBaseDevice* Device) {
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    if (Audio == nullptr)
        return false;
    auto* Fixed = ElementAs<IFixedProc>(Audio->GetFixedProcs(), 0);
    ISignalProvidingObject* Signals = Fixed != nullptr ? Fixed->AsSignalProvider() : nullptr;
    IAudioID* Output =
        Signals != nullptr && Signals->GetAudioIDProviderCount() > 0 ? Signals->GetAudioID(0, 0) : nullptr;
    const uint32_t Programme = Output != nullptr ? Output->GetAudioIDValue() : 0;
    if (Programme == 0)
        return false;
    IBOBaseVector* Channels = Audio->GetFaderChs();
    IFaderCh* Found = nullptr;
    for (uint32_t Index = 0, Size = Channels != nullptr ? Channels->Size() : 0; Index < Size && !Found; ++Index)
        if (auto* Channel = ElementAs<IFaderCh>(Channels, Index);
            Channel != nullptr && SourceValue(Channel) == Programme)
            Found = Channel;
    if (Found == nullptr)
        return false;
    IBOBaseVector* Faders = Audio->GetFaders();
    for (uint32_t Index = 0, Size = Faders != nullptr ? Faders->Size() : 0; Index < Size; ++Index)
        if (auto* Fader = ElementAs<IFader>(Faders, Index); Fader != nullptr && Fader->GetLayerFaderChannel(0) == Found)
            return true;
    auto* First = ElementAs<IFader>(Faders, 0);
    return First != nullptr && First->SetLayerFaderChannel(0, Found, nullptr);
}

uint32_t TWizardsConfigHelper::CleanSweeper(IBaseDevice* Device) {
    VAQLog(LogResult, u"Wizard: Start CleanSweeper.");
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    if (Audio == nullptr)
        return 0;
    FixFirstFaderChannel(Device);
    // The orphans are collected first and deleted after the walk: no index survives a delete.
    std::vector<uint32_t> Orphans;
    IBOBaseVector* Channels = Audio->GetFaderChs();
    for (uint32_t Index = 0, Size = Channels != nullptr ? Channels->Size() : 0; Index < Size; ++Index) {
        IBlockObject* Element = Channels->GetByIndex(Index);
        auto* Channel = Element != nullptr ? dynamic_cast<IFaderCh*>(Element) : nullptr;
        if (Channel != nullptr && !HasProvider(Device, SourceValue(Channel)))
            Orphans.push_back(Element->GetID());
    }
    for (uint32_t ID : Orphans)
        Audio->DeleteFaderChannel(ID);
    uint32_t Deleted = static_cast<uint32_t>(Orphans.size());
    UpdateDeviceChannelAssignment(Device);
    IBOBaseVector* Lists = Audio->GetSelSourceLists();
    for (uint32_t Index = 0, Size = Lists != nullptr ? Lists->Size() : 0; Index < Size; ++Index) {
        auto* List = ElementAs<ISelSourceList>(Lists, Index);
        IBOBaseVector* Members = List != nullptr ? List->GetSelSources() : nullptr;
        // The members themselves are collected: members made without an id of their own share one.
        std::vector<IBlockObject*> Gone;
        for (uint32_t At = 0, Count = Members != nullptr ? Members->Size() : 0; At < Count; ++At) {
            IBlockObject* Member = Members->GetByIndex(At);
            auto* Object = Member != nullptr ? dynamic_cast<IPXObject*>(Member) : nullptr;
            if (Object != nullptr && !HasProvider(Device, PropertyAudioValue(Object, u"SourceLeft")) &&
                !HasProvider(Device, PropertyAudioValue(Object, u"SourceRight")))
                Gone.push_back(Member);
        }
        for (IBlockObject* Member : Gone)
            Members->Delete(Member);
        Deleted += static_cast<uint32_t>(Gone.size());
    }
    return Deleted;
}

// ---- the process's helper for the audio section

namespace {

class TProcessChannelAssigner : public IWizardsConfigHelper {
public:
    void UpdateChannelAssignment(IBaseDevice* Device) override {
        TWizardsConfigHelper::UpdateDeviceChannelAssignment(Device);
    }
};

} // namespace

IWizardsConfigHelper* GetProcessWizardsConfigHelper() {
    static TProcessChannelAssigner Assigner;
    return &Assigner;
}

} // namespace Pxd_ns
