// TVirtualMixer: its consoles, the buses and channel defaults of a new mixer, the fader view type's reach into its
// channels, and its names.
#include "VAQPXData/Mixer/VirtualMixer.h"

#include "Platform/Format.h"
#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <array>
#include <utility>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t MixerLifeDebug = 0x2005;
// The bus types a new mixer's buses take.
constexpr int32_t ProgramBus = 0;
constexpr int32_t PFLBus = 2;
// The channel defaults of a new mixer: (plug-in type, variant).
constexpr std::array<std::pair<uint16_t, uint8_t>, 6> NewChannelDefaults = {
    {{10, 1}, {10, 2}, {10, 3}, {10, 4}, {21, 1}, {21, 2}}};
// The "DefaultView" id that stands for no view.
constexpr uint32_t NoDefaultView = 30;
constexpr const char16_t* TalkSourceNames[] = {u"TalkSource1", u"TalkSource2", u"TalkSource3", u"TalkSource4"};

} // namespace

// ---- consoles

IConsoleNet* TVirtualMixer::AddConsole() {
    IBaseDevice* Device = GetDevice();
    IConsoleNets* Nets = Device != nullptr ? Device->GetConsoleNetList() : nullptr;
    IBOBaseVector* List = Nets != nullptr ? Nets->AsObjectVector() : nullptr;
    IBlockObject* Element = List != nullptr ? List->Add(InvalidIndex) : nullptr;
    auto* Net = Element != nullptr ? dynamic_cast<IConsoleNet*>(Element) : nullptr;
    if (Net == nullptr) {
        VAQLog(MixerLifeDebug, u"TVirtualMixer %s: the device made no console", GetLabel());
        return nullptr;
    }
    Net->SetMixerID(GetMixerNumber());
    if (IIOUnit* Unit = Net->GetConsoleUnit()) {
        IPXObject* UnitObject = Unit->GetUnitPXObject();
        if (auto* Member = UnitObject != nullptr ? dynamic_cast<IVirtualMixerVirtualChild*>(UnitObject) : nullptr)
            Member->SetMixerID(GetMixerNumber());
        if (UnitObject != nullptr)
            UnitObject->AsEditObject()->SetLabel(Platform::Format(u"Console %d", List->GetIndexOf(Element) + 1));
    }
    return Net;
}

bool TVirtualMixer::DeleteConsole(uint32_t Index) {
    auto* Device = dynamic_cast<TBaseDevice*>(GetDevice());
    IVAQEditObject* Member = Index <= INT32_MAX ? FConsoles->GetAt(static_cast<int32_t>(Index)) : nullptr;
    auto* Net = Member != nullptr ? dynamic_cast<IPXObject*>(Member) : nullptr;
    if (Device == nullptr || Net == nullptr)
        return false;
    const bool Deleted = Device->DeleteConsoleNet(Net);
    Device->AssignPhysicalFaders(nullptr);
    return Deleted;
}

// ---- a new mixer

bool TVirtualMixer::SetBusNumberHint(ISumBus& Bus, uint32_t Hint) {
    IPXObject* Object = Bus.GetBusPXObject();
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const unsigned Wanted = Hint;
    IItemIDProvider* Number =
        Register != nullptr ? Register->FindProviderIDByType(u"PX5_BUS_NUMBER", &Wanted) : nullptr;
    if (Object == nullptr || Number == nullptr) {
        VAQLog(MixerLifeDebug, u"TVirtualMixer %s: no bus number %u", GetLabel(), Hint);
        return false;
    }
    return Object->AsPropertyManager()->SetPropValue<uint32_t>(u"BusNumber", Number->GetID()) == prTaken;
}

void TVirtualMixer::InitNewBuses() {
    // The PFL bus takes its number before its type, the programme buses after it: a type change sets the number
    // of a PFL bus, and the two programme buses are told apart by theirs.
    if (ISumBus* PFL = InsertBus()) {
        SetBusNumberHint(*PFL, 0);
        PFL->SetBusType(PFLBus);
    }
    for (uint32_t Hint : {0u, 1u})
        if (ISumBus* Program = InsertBus()) {
            Program->SetBusType(ProgramBus);
            SetBusNumberHint(*Program, Hint);
        }
}

void TVirtualMixer::InitChannelDefaults() {
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return;
    std::vector<IPXObject*> Modules;
    Device->ListDSPModules(Modules);
    int32_t Mask = 0;
    for (IPXObject* Module : Modules) {
        Mask =
            GetConst(u"RESOURCE.DSP_PLUGIN_MASK", Module != nullptr ? dynamic_cast<IVAQClass*>(Module) : nullptr, 0, 0);
        if (Mask != 0 && Mask != UndefinedConstValue)
            break;
        Mask = 0;
    }
    if (Mask == 0)
        return;
    for (auto [Type, Variant] : NewChannelDefaults) {
        IBlockObject* Element = FChannelDefaults->Add(InvalidIndex);
        auto* Default = Element != nullptr ? dynamic_cast<IDSPPlugin*>(Element) : nullptr;
        if (Default == nullptr)
            continue;
        Default->SetPluginType(Type, Variant);
        // The function table's words of the variant replace the catalogue's defaults where it has the function.
        const Dspfunctions_ns::TDSPFunctionPtr Function = Dspfunctions_ns::TDSPFunctionsInfo::FindFunction(Type, Mask);
        if (Function == nullptr)
            continue;
        for (uint32_t Word = 0, Words = static_cast<uint32_t>(std::max(Function->ParamWords, 0)); Word < Words; ++Word)
            Default->SetParmWord(Word, Function->GetParamWord(Variant - 1u, Word));
    }
}

// ---- the fader view type

void TVirtualMixer::OnDefaultFaderViewTypeChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                                  int32_t Event) {
    if (Event != tevAfterChange)
        return;
    const uint32_t ViewType = GetPropValue<uint32_t>(u"DefaultFaderViewType");
    TObjectsList Channels(nullptr, u"VMixerViewType");
    FFaderChs->ListObjects(&Channels);
    for (const TListObject& Entry : Channels) {
        auto* Channel = dynamic_cast<IPXObject*>(Entry.GetEditObject());
        IPXObject* View = Channel != nullptr ? Channel->GetReferencedObject(u"DefaultView") : nullptr;
        if (View == nullptr || dynamic_cast<ITFTView*>(View) == nullptr)
            continue;
        auto* ViewObject = dynamic_cast<TPXObject*>(View);
        IItemIDProvider* Type = ViewObject != nullptr ? ViewObject->GetItemIDRef(u"ViewType") : nullptr;
        if (Type != nullptr && Type->GetID() == ViewType)
            continue;
        Channel->AsPropertyManager()->SetPropValue<uint32_t>(u"DefaultView", NoDefaultView);
    }
}

// ---- names

UnicodeString TVirtualMixer::GetName(bool WithDevice) {
    const UnicodeString Own = GetLabel();
    if (!WithDevice)
        return Own;
    IBaseDevice* Device = GetDevice();
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    const UnicodeString DeviceName = DeviceObject != nullptr ? DeviceObject->GetName() : UnicodeString();
    return Platform::Format(u"%s.%s", DeviceName, Own);
}

UnicodeString TVirtualMixer::GetDisplayName(IVAQProperty* Property) {
    for (uint32_t Index = 0; Index < std::size(TalkSourceNames); ++Index)
        if (Property != nullptr && FindProperty(TalkSourceNames[Index], false).Get() == Property)
            return Platform::Format(u"Mixing Functions.Talk Source %u", Index + 1);
    return GetLabel();
}

} // namespace Pxd_ns
