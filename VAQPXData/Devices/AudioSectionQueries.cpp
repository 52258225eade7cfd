// TAudio: fader channels, layers, buses, selector sources, output routings and their channels, the stereo switch of a
// source and the capacity of output functions.
#include "VAQPXData/Devices/AudioSection.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <set>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

template <class T>
T* AudioElementAs(IBOBaseVector& List, uint32_t Index) {
    IBlockObject* Element = List.GetByIndex(Index);
    return Element != nullptr ? dynamic_cast<T*>(Element) : nullptr;
}

// The channels of a range format: 1 mono, 2 stereo, 6 surround 5.1, none for a base-address range.
uint32_t AudioFormatChannelCount(uint32_t Format) {
    switch (Format) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 6;
    default:
        return 0;
    }
}

uint32_t AudioIDValueOf(IAudioID* ID) {
    return ID != nullptr ? ID->GetAudioIDValue() : 0;
}

// The channel's provider 0, or null.
IAudioIDProvider* AudioChannelProvider0(ITBChannel* Channel) {
    ISignalProvidingObject* Signals = Channel != nullptr ? Channel->GetChannelSignals() : nullptr;
    return Signals != nullptr && Signals->GetAudioIDProviderCount() > 0 ? Signals->GetAudioIDProviderAt(0) : nullptr;
}

IAudioID* AudioChannelID(ITBChannel* Channel, uint32_t Index) {
    ISignalProvidingObject* Signals = Channel != nullptr ? Channel->GetChannelSignals() : nullptr;
    return Signals != nullptr && Signals->GetAudioIDProviderCount() > 0 ? Signals->GetAudioID(0, Index) : nullptr;
}

// The layer of the fader that carries the channel, as the channel reports it; null when missing.
ILayer* AudioLayerOf(IFaderCh* Channel) {
    if (Channel == nullptr)
        return nullptr;
    uint32_t LayerID = 0;
    IFader* Fader = Channel->FindFaderOfChannel(LayerID);
    IBOBaseVector* Layers = Fader != nullptr ? Fader->GetLayers() : nullptr;
    IBlockObject* Layer = Layers != nullptr ? Layers->GetByID(LayerID) : nullptr;
    return Layer != nullptr ? dynamic_cast<ILayer*>(Layer) : nullptr;
}

int32_t AudioIntProperty(IBlockObject* Element, std::u16string_view Name, int32_t Default) {
    auto* Properties = Element != nullptr ? dynamic_cast<IVAQPropertyManager*>(Element) : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(Name, false))
        return Default;
    return Properties->GetPropValue<int32_t>(Name);
}

} // namespace

// ---- fader channels

IFaderCh* TAudio::AddFaderChannel(uint32_t ID) {
    const int32_t Limit = GetConst(u"RESOURCE.MAX_FADER_CHS", nullptr, 0, 0);
    if (static_cast<int64_t>(FFaderChs.Size()) >= Limit)
        return nullptr;
    RecordListStep(FFaderChs, u"Insert");
    IBlockObject* Made = FFaderChs.Add(InvalidIndex);
    if (Made == nullptr)
        return nullptr;
    Made->SetID(ID, sidNotify);
    return dynamic_cast<IFaderCh*>(Made);
}

void TAudio::DeleteFaderChannel(uint32_t ID) {
    IBlockObject* Found = FFaderChs.GetByID(ID);
    if (Found == nullptr)
        return;
    RecordListStep(FFaderChs, u"Delete");
    // The channel gives back its clean-feed bus, snapshot channels and provided ids first.
    Found->BeforeDelete();
    FFaderChs.Delete(Found);
    if (IsWizardMode())
        UpdateWizardAssignment();
}

bool TAudio::IsWizardMode() {
    IBaseDevice* Device = GetDevice();
    auto* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(u"WizMode", false))
        return false;
    return (Properties->GetPropValue<int32_t>(u"WizMode") & 0xFF) != 0;
}

void TAudio::UpdateWizardAssignment() {
    if (IWizardsConfigHelper* Helper = GetWizardsConfigHelper())
        Helper->UpdateChannelAssignment(GetDevice());
}

IFaderCh* TAudio::FindFaderChannelBySource(ITBChannel* Channel) {
    IAudioID* Source = AudioChannelID(Channel, 0);
    if (Source == nullptr)
        return nullptr;
    const uint32_t Value = Source->GetAudioIDValue();
    for (uint32_t Index = 0; Index < FFaderChs.Size(); ++Index)
        if (auto* FaderCh = AudioElementAs<IFaderCh>(FFaderChs, Index))
            if (IAudioID* Own = FaderCh->GetFaderChSource(); Own != nullptr && Own->GetAudioIDValue() == Value)
                return FaderCh;
    return nullptr;
}

void TAudio::SetPoolDefaultView(uint32_t Pool, IBlockObject* View) {
    if (View == nullptr)
        return;
    for (uint32_t Index = 0; Index < FFaderChs.Size(); ++Index) {
        IBlockObject* Element = FFaderChs.GetByIndex(Index);
        if (AudioIntProperty(Element, u"Pool", -1) != static_cast<int32_t>(Pool))
            continue;
        if (auto* Properties = dynamic_cast<IVAQPropertyManager*>(Element))
            Properties->SetPropValue<int32_t>(u"DefaultView", static_cast<int32_t>(View->GetID()));
    }
}

void TAudio::UpdatePoolProcessings(IFaderCh* Channel) {
    ILayer* Own = AudioLayerOf(Channel);
    if (Own == nullptr)
        return;
    IPXObject* ChannelObject = Channel->GetFaderChPXObject();
    const int32_t Pool =
        AudioIntProperty(ChannelObject != nullptr ? ChannelObject->AsBlockObject() : nullptr, u"Pool", -1);
    const uint8_t Mixer = Channel->GetFaderMixerNumber();
    for (uint32_t Index = 0; Index < FFaderChs.Size(); ++Index) {
        IBlockObject* Element = FFaderChs.GetByIndex(Index);
        auto* Other = Element != nullptr ? dynamic_cast<IFaderCh*>(Element) : nullptr;
        if (Other == nullptr || Other == Channel || Other->GetFaderMixerNumber() != Mixer ||
            AudioIntProperty(Element, u"Pool", -2) != Pool)
            continue;
        if (ILayer* Layer = AudioLayerOf(Other))
            Layer->UpdatePoolProcessings(Own);
    }
}

// ---- layers

uint32_t TAudio::CountLayers() {
    uint32_t Count = 0;
    for (uint32_t Index = 0; Index < FFaders.Size(); ++Index)
        if (auto* Fader = AudioElementAs<IFader>(FFaders, Index))
            for (uint32_t Layer = 0; Layer < 4; ++Layer)
                if (Fader->GetLayerFaderChannel(Layer) != nullptr)
                    ++Count;
    return Count;
}

uint32_t TAudio::GetMaxLayerCount() {
    uint32_t Highest = 0;
    for (uint32_t Index = 0; Index < FFaders.Size() && Highest < 4; ++Index)
        if (auto* Fader = AudioElementAs<IFader>(FFaders, Index))
            for (uint32_t Layer = Highest; Layer < 4; ++Layer)
                if (Fader->GetLayerFaderChannel(Layer) != nullptr)
                    Highest = Layer + 1;
    return Highest;
}

IFader* TAudio::GetLayerByIndex(uint32_t Wanted, uint32_t& LayerID) {
    uint32_t Seen = 0;
    for (uint32_t Index = 0; Index < FFaders.Size(); ++Index)
        if (auto* Fader = AudioElementAs<IFader>(FFaders, Index))
            for (uint32_t Layer = 0; Layer < 4; ++Layer)
                if (Fader->GetLayerFaderChannel(Layer) != nullptr && Seen++ == Wanted) {
                    LayerID = Layer;
                    return Fader;
                }
    return nullptr;
}

// ---- buses

void TAudio::ListBusesInOrder(std::vector<ISumBus*>& Buses) {
    auto* Device = dynamic_cast<TBaseDevice*>(GetDevice());
    if (Device == nullptr)
        return;
    TPXObjectVec* Mixers = Device->GetVirtualMixers();
    for (uint32_t MixerIndex = 0; MixerIndex < Mixers->Size(); ++MixerIndex) {
        auto* Mixer = AudioElementAs<IVirtualMixer>(*Mixers, MixerIndex);
        if (Mixer == nullptr)
            continue;
        const uint8_t Number = Mixer->GetMixerNumber();
        for (TPXObjectVec* List : {&FPgmBuses, &FCleanFeeds})
            for (uint32_t Index = 0; Index < List->Size(); ++Index)
                if (auto* Bus = AudioElementAs<ISumBus>(*List, Index);
                    Bus != nullptr && Bus->GetBusMixerNumber() == Number)
                    Buses.push_back(Bus);
    }
}

uint32_t TAudio::GetBusIndex(ISumBus* Bus) {
    std::vector<ISumBus*> Buses;
    ListBusesInOrder(Buses);
    for (size_t Index = 0; Index < Buses.size(); ++Index)
        if (Buses[Index] == Bus)
            return static_cast<uint32_t>(Index);
    return static_cast<uint32_t>(Buses.size());
}

ISumBus* TAudio::GetBusByIndex(uint32_t Index) {
    std::vector<ISumBus*> Buses;
    ListBusesInOrder(Buses);
    return Index < Buses.size() ? Buses[Index] : nullptr;
}

uint32_t TAudio::CountBuses(int32_t BusType, uint8_t Mixer) {
    uint32_t Count = 0;
    std::set<uint8_t> Numbers;
    for (uint32_t Index = 0; Index < FPgmBuses.Size(); ++Index) {
        auto* Bus = AudioElementAs<ISumBus>(FPgmBuses, Index);
        if (Bus == nullptr || (Mixer != 255 && Bus->GetBusMixerNumber() != Mixer) || Bus->GetBusType() != BusType)
            continue;
        if (BusType == 0 || BusType == 1)
            ++Count;
        else if (BusType == 2)
            Numbers.insert(Bus->GetBusNumber());
    }
    return BusType == 2 ? static_cast<uint32_t>(Numbers.size()) : Count;
}

bool TAudio::IsCleanFeedSource(IPXObject* Object) {
    auto* Providing = Object != nullptr ? dynamic_cast<IItemIDProviding*>(Object) : nullptr;
    IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    if (Provider == nullptr)
        return false;
    for (uint32_t Index = 0; Index < FCleanFeeds.Size(); ++Index)
        if (auto* Feed = AudioElementAs<IPXObject>(FCleanFeeds, Index);
            Feed != nullptr && Feed->GetItemIDRef(u"CFSOURCE") == Provider)
            return true;
    return false;
}

uint32_t TAudio::CountCleanFeedsOfOtherFaderChannels(IFaderCh* Channel) {
    uint32_t Count = 0;
    for (uint32_t Index = 0; Index < FCleanFeeds.Size(); ++Index) {
        auto* Feed = AudioElementAs<IPXObject>(FCleanFeeds, Index);
        IPXObject* Source = Feed != nullptr ? Feed->GetReferencedObject(u"CFSOURCE") : nullptr;
        auto* FaderCh = Source != nullptr ? dynamic_cast<IFaderCh*>(Source) : nullptr;
        if (FaderCh != nullptr && FaderCh != Channel)
            ++Count;
    }
    return Count;
}

// ---- selectors and their sources

IPXObject* TAudio::GetOutputFctByID(uint32_t ID) {
    IBlockObject* Found = FOutputFcts.GetByID(ID);
    return Found != nullptr ? dynamic_cast<IPXObject*>(Found) : nullptr;
}

IPXObject* TAudio::GetSelectorByID(uint32_t ID) {
    IBlockObject* Found = FSelectors.GetByID(ID);
    return Found != nullptr ? dynamic_cast<IPXObject*>(Found) : nullptr;
}

uint32_t TAudio::CountSelectorSources() {
    uint32_t Count = 0;
    for (uint32_t Index = 0; Index < FSelLists.Size(); ++Index)
        if (auto* List = AudioElementAs<ISelSourceList>(FSelLists, Index))
            if (IBOBaseVector* Sources = List->GetSelSources())
                Count += Sources->Size();
    return Count;
}

void TAudio::RemoveSourceFromList(IAudioID* ID, uint32_t ListIndex, const char16_t* Function) {
    if (ID == nullptr || ListIndex >= FSelLists.Size())
        return;
    auto* List = AudioElementAs<ISelSourceList>(FSelLists, ListIndex);
    IBOBaseVector* Sources = List != nullptr ? List->GetSelSources() : nullptr;
    IBlockObject* Source = Sources != nullptr ? List->FindSourceOf(ID) : nullptr;
    if (Source == nullptr)
        return;
    auto& Log = Vaqinfo_ns::InfoFormatter();
    if (Log.GetMessageLevel() >= 5) {
        IPXObject* ListObject = List->GetSelSourceListPXObject();
        Log.Print(0x20005, u"%s: Remove AudioID(%x) from SelectorSourceList: %s", UnicodeString(Function),
                  ID->GetAddr(), ListObject != nullptr ? ListObject->AsEditObject()->GetLabel() : UnicodeString());
    }
    Sources->Delete(Source);
    Sources->RecalcIDs(0);
}

void TAudio::RemoveAudioIDFromAllSelectorSourceLists(IAudioID* ID) {
    for (uint32_t Index = 0; Index < FSelLists.Size(); ++Index)
        RemoveSourceFromList(ID, Index, u"TAudio::RemoveAudioIDFromAllSelectorSourceLists");
}

void TAudio::RemoveAudioIDFromSelectorSourceList(IAudioID* ID, uint32_t ListIndex) {
    RemoveSourceFromList(ID, ListIndex, u"TAudio::RemoveAudioIDFromSelectorSourceList");
}

void TAudio::AddAudioIDToSelectorSourceList(IAudioID* ID, uint32_t ListIndex) {
    if (ID == nullptr || ListIndex >= FSelLists.Size())
        return;
    auto* List = AudioElementAs<ISelSourceList>(FSelLists, ListIndex);
    IBOBaseVector* Sources = List != nullptr ? List->GetSelSources() : nullptr;
    if (Sources == nullptr)
        return;
    IBlockObject* Made = Sources->Add(InvalidIndex);
    Sources->RecalcIDs(0);
    auto* Source = Made != nullptr ? dynamic_cast<ISelectorSource*>(Made) : nullptr;
    if (Source == nullptr)
        return;
    const uint32_t Left = ID->GetAudioIDValue();
    uint32_t Right = Left;
    if (ID->GetFormat() == 1) {
        // The same id on sub-channel 1 of its range.
        const uint32_t Base = ID->GetAddr() - ID->GetSubChannel();
        Right = (Left & ~uint32_t{0x7FFF}) | ((Base + 1) & 0x7FFF);
    }
    Source->SetSelSourceValues(Left, Right);
    if (auto* Edit = dynamic_cast<IVAQEditObject*>(Made))
        Edit->SetLabel(ID->GetAudioIDText());
}

// ---- output routings and the channels they feed

uint32_t TAudio::CountSelectorAndInsertRoutings() {
    uint32_t Count = 0;
    for (uint32_t Index = 0; Index < FOutputRoutings.Size(); ++Index)
        if (auto* Routing = AudioElementAs<IOutputRouting>(FOutputRoutings, Index))
            if (IAudioID* Source = Routing->GetRoutingSource()) {
                const int32_t Type = Source->GetType();
                if (Type == 16 || Type == 18)
                    ++Count;
            }
    return Count;
}

ITBChannel* TAudio::GetOutputRoutingChannel(IOutputRouting* Routing, uint32_t UnitID) {
    IPXObject* RoutingObject = Routing != nullptr ? Routing->GetRoutingPXObject() : nullptr;
    auto* Device = dynamic_cast<TBaseDevice*>(GetDevice());
    if (RoutingObject == nullptr || Device == nullptr || Device->GetDeviceKind() != 7)
        return nullptr;
    IIOUnit* Unit = nullptr;
    if (UnitID != 0) {
        Unit = Device->GetIOUnit(UnitID);
        if (Unit == nullptr)
            return nullptr;
    }
    if (FOutputRoutings.GetIndexOf(RoutingObject->AsBlockObject()) < 0)
        return nullptr;
    IBlockObject* Config = Device->GetIOConfig();
    auto* Lists = Config != nullptr ? dynamic_cast<IDeviceObjectLists*>(Config) : nullptr;
    if (Lists == nullptr)
        return nullptr;
    std::vector<IPXObject*> Channels;
    Lists->ListObjects(SelIOChannels, Channels);
    const uint32_t RoutingID = RoutingObject->AsBlockObject()->GetID();
    for (IPXObject* Object : Channels) {
        auto* Channel = Object != nullptr ? dynamic_cast<ITBChannel*>(Object) : nullptr;
        if (Channel == nullptr || (Unit != nullptr && Object->GetIOUnit() != Unit))
            continue;
        IAudioIDProvider* Provider = AudioChannelProvider0(Channel);
        if (Provider == nullptr)
            continue;
        for (uint32_t Index = 0, Count = AudioFormatChannelCount(Provider->GetFormat()); Index < Count; ++Index)
            if (Channel->GetOutputRoutingID(Index) == RoutingID)
                return Channel;
    }
    return nullptr;
}

ITBChannel* TAudio::FindRoutedUnitChannel(uint32_t UnitID) {
    for (uint32_t Index = 0; Index < FOutputRoutings.Size(); ++Index)
        if (auto* Routing = AudioElementAs<IOutputRouting>(FOutputRoutings, Index))
            if (ITBChannel* Channel = GetOutputRoutingChannel(Routing, UnitID))
                return Channel;
    return nullptr;
}

uint16_t TAudio::GetSourceAddress(ITBChannel* Channel, uint32_t Number) {
    IAudioIDProvider* Provider = AudioChannelProvider0(Channel);
    if (Provider == nullptr)
        return 0;
    return static_cast<uint16_t>(Provider->GetAddr() | (Number & 0xFF));
}

bool TAudio::SetSourceStereo(ITBChannel* Channel, bool Stereo) {
    IAudioIDProvider* Provider = AudioChannelProvider0(Channel);
    if (Provider == nullptr || (Provider->GetFormat() == 1) == Stereo)
        return false;
    IAudioID* First = AudioChannelID(Channel, 0);
    RemoveAudioIDFromSelectorSourceList(First, 0);
    RemoveAudioIDFromSelectorSourceList(First, 1);
    IPXObject* ChannelObject = Channel->GetChannelPXObject();
    IIOUnit* Unit = ChannelObject != nullptr ? ChannelObject->GetIOUnit() : nullptr;
    const bool Changed = Unit != nullptr && Unit->SetChannelStereo(Channel, Stereo);
    // Copies: the walk below may delete what holds the channel's ids.
    IAudioID* Left = AudioChannelID(Channel, 0);
    const uint32_t RightValue = AudioIDValueOf(AudioChannelID(Channel, 1));
    const uint32_t LeftDevice = Left != nullptr ? Left->GetDeviceID() : 0;
    const bool LeftOutput = Left != nullptr && Left->IsOutput();
    const uint32_t LeftBase = Left != nullptr ? Left->GetAddr() - Left->GetSubChannel() : 0;
    const bool WizardMode = IsWizardMode();
    for (uint32_t Index = 0; Index < FFaderChs.Size();) {
        IBlockObject* Element = FFaderChs.GetByIndex(Index);
        auto* FaderCh = Element != nullptr ? dynamic_cast<IFaderCh*>(Element) : nullptr;
        IAudioID* Source = FaderCh != nullptr ? FaderCh->GetFaderChSource() : nullptr;
        if (Source == nullptr) {
            ++Index;
            continue;
        }
        if (Stereo && WizardMode && RightValue != 0 && Source->GetAudioIDValue() == RightValue) {
            RecordListStep(FFaderChs, u"Delete");
            FFaderChs.Delete(Element);
            continue;
        }
        if (Left != nullptr && Source->GetDeviceID() == LeftDevice && Source->IsOutput() == LeftOutput &&
            Source->GetAddr() - Source->GetSubChannel() == LeftBase)
            if (auto* Properties = dynamic_cast<IVAQPropertyManager*>(Element))
                Properties->SetPropValue<bool>(u"Stereo", Stereo);
        ++Index;
    }
    if (Changed && WizardMode)
        UpdateWizardAssignment();
    return Changed;
}

// ---- output functions

void TAudio::GetOutputFctCapacity(int32_t& Maximum, int32_t& Used, int32_t& Prioritisation, uint8_t& AnyPriority) {
    IBaseDevice* Device = GetDevice();
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    IPXObject* Asked = DeviceObject != nullptr ? DeviceObject : static_cast<IPXObject*>(this);
    Prioritisation = Asked->GetConst(u"RESOURCE.ALLOW_OF_PRIORIZATION", nullptr, 0, 0) != 0 ? 1 : 0;
    Maximum =
        GetConst(Prioritisation == 1 ? u"RESOURCE.MAX_OUTPUT_FCTS_ENH" : u"RESOURCE.MAX_OUTPUT_FCTS", nullptr, 0, 0);
    Used = 0;
    for (uint32_t Index = 0; Index < FOutputFcts.Size(); ++Index) {
        const auto Priority = static_cast<uint8_t>(AudioIntProperty(FOutputFcts.GetByIndex(Index), u"Priority", 0));
        AnyPriority |= Priority;
        Used += Prioritisation == 1 && Priority == 0 ? 2 : 1;
    }
}

} // namespace Pxd_ns
