// The records the device's audio section keeps for an I/O channel (output routings with their sources and mute
// logics, the AES67 stream configuration), the source text, and the renaming of what shows a channel's label.
#include "VAQPXData/IO/IOChannel.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t ChannelRecordsMoveLogCode = 0x2005;
constexpr uint32_t ChannelRecordsMoveLogLevel = 4;
constexpr int32_t ChannelRecordsGoneKind = 10;
constexpr uint32_t ChannelRecordsAutoID = 0xFFFFFFFF;
constexpr uint32_t ChannelRecordsStereoFormat = 1;

IVAQPropertyManager* ChannelRecordProps(IPXObject* Object) {
    return Object != nullptr ? dynamic_cast<IVAQPropertyManager*>(Object) : nullptr;
}

IBlockObject* ChannelRecordObject(IPXObject* Object) {
    return Object != nullptr ? dynamic_cast<IBlockObject*>(Object) : nullptr;
}

void ChannelRecordsUndo(IBOBaseVector* List, const UnicodeString& Caption) {
    auto* Object = dynamic_cast<IBlockObject*>(List);
    auto* Vec = dynamic_cast<IPXObjectVec*>(List);
    if (Object == nullptr || Vec == nullptr)
        return;
    if (IUndoManager* Undo = Vec->GetUndoManager())
        Undo->SaveObject(Object, Caption, u"", u"");
}

// A new element of the list with the id, or null when the list cannot make one.
IBlockObject* ChannelRecordsAdd(IBOBaseVector* List, uint32_t ID) {
    IBlockObject* Made = List->Add(ChannelRecordsAutoID);
    if (Made != nullptr)
        Made->SetID(ID, 0);
    return Made;
}

void ChannelRecordsDelete(IBOBaseVector* List, IPXObject* Object) {
    if (IBlockObject* Element = ChannelRecordObject(Object))
        List->Delete(Element);
}

// The object's own label text (empty when it has none: not the default text an editor shows).
UnicodeString ChannelRecordsLabel(IPXObject* Object) {
    if (auto* Own = Object != nullptr ? dynamic_cast<TPXObject*>(Object) : nullptr)
        return Own->GetOwnLabel().GetText();
    auto* Edit = Object != nullptr ? dynamic_cast<IVAQEditObject*>(Object) : nullptr;
    return Edit != nullptr ? Edit->GetLabel() : UnicodeString();
}

void ChannelRecordsSetLabel(IPXObject* Object, const UnicodeString& Label) {
    if (auto* Edit = Object != nullptr ? dynamic_cast<IVAQEditObject*>(Object) : nullptr)
        Edit->SetLabel(Label);
}

} // namespace

IAudio* TIOChannel::GetDeviceAudio() {
    IBaseDevice* Device = GetDevice();
    return Device != nullptr ? Device->GetDeviceAudio() : nullptr;
}

// ---- output routings and stream configurations by key

IOutputRouting* TIOChannel::GetOutputRouting(uint32_t Sub, int32_t Base) {
    if (!IsOutputChannel())
        return nullptr;
    IAudio* Audio = GetDeviceAudio();
    if (Audio == nullptr)
        return nullptr;
    const uint32_t Key = Base != -1 ? static_cast<uint32_t>(Base) + Sub : GetSubChannelAudioID(Sub);
    return Audio->GetOutputRouting(Key);
}

IAES67StreamConfig* TIOChannel::GetAES67StreamConfig(uint32_t Sub, int32_t Base) {
    if (!HasProvider() || IsOutputChannel())
        return nullptr;
    IAudio* Audio = GetDeviceAudio();
    if (Audio == nullptr)
        return nullptr;
    const uint32_t Key = Base != -1 ? static_cast<uint32_t>(Base) + Sub : GetSubChannelAudioID(Sub);
    return Audio->GetAES67StreamConfig(Key);
}

bool TIOChannel::HasOutputRouting() {
    for (uint32_t Sub = 0, Count = GetSubChannelCount(); Sub < Count; ++Sub)
        if (GetOutputRouting(Sub) != nullptr)
            return true;
    return false;
}

void TIOChannel::MoveOutputRoutings(uint32_t From, uint32_t To) {
    if (!IsOutputChannel() || From == To)
        return;
    IAudio* Audio = GetDeviceAudio();
    if (Audio == nullptr)
        return;
    const bool Logged = Vaqinfo_ns::InfoFormatter().GetMessageLevel() > ChannelRecordsMoveLogLevel;
    for (uint32_t Sub = 0, Count = GetSubChannelCount(); Sub < Count; ++Sub) {
        IOutputRouting* Routing = Audio->GetOutputRouting(From + Sub);
        IBlockObject* Object = Routing != nullptr ? ChannelRecordObject(Routing->GetRoutingPXObject()) : nullptr;
        if (Object == nullptr)
            continue;
        if (Logged) {
            IAudioID* Source = Routing->GetRoutingSource();
            VAQLog(ChannelRecordsMoveLogCode, u"Moving OR(%s) from %08X to %08X Obj(%p)",
                   Source != nullptr ? Source->GetAudioIDText() : UnicodeString(), From + Sub, To + Sub,
                   static_cast<void*>(Object));
        }
        Object->SetID(To + Sub, 0);
    }
}

// ---- sources

IAudioID* TIOChannel::GetSubChannelSource(uint32_t Sub) {
    IOutputRouting* Routing = GetOutputRouting(Sub);
    return Routing != nullptr ? Routing->GetRoutingSource() : nullptr;
}

bool TIOChannel::SetSubChannelSource(IAudioID* Source, uint32_t Sub) {
    IAudio* Audio = GetDeviceAudio();
    if (Audio == nullptr || !IsOutputChannel())
        return false;
    IBOBaseVector* List = Audio->GetOutputRoutings();
    IOutputRouting* Routing = GetOutputRouting(Sub);
    if (Source == nullptr || !Source->IsSet()) {
        if (Routing != nullptr) {
            ChannelRecordsUndo(List, Platform::Format(u"Delete SubChannel(%u) Output-Routing", Sub));
            ChannelRecordsDelete(List, Routing->GetRoutingPXObject());
        }
        return true;
    }
    const UnicodeString Label = GetOwnLabel().GetText();
    if (Label.empty() || Label == GetHWLabelText()) {
        const bool WithDesignation = GetAudioFormat() == 0;
        SetLabel(Source->GetText(true, WithDesignation, false, false), false);
    }
    if (Routing == nullptr) {
        ChannelRecordsUndo(List, Platform::Format(u"Add SubChannel(%u) Output-Routing", Sub));
        IBlockObject* Made = List != nullptr ? ChannelRecordsAdd(List, GetSubChannelAudioID(Sub)) : nullptr;
        Routing = Made != nullptr ? dynamic_cast<IOutputRouting*>(Made) : nullptr;
        if (Routing == nullptr)
            return false;
    }
    auto* Target = dynamic_cast<TAudioID*>(Routing->GetRoutingSourceID());
    auto* Value = dynamic_cast<TAudioID*>(Source);
    if (Target == nullptr || Value == nullptr)
        return false;
    return Target->Assign(Value);
}

bool TIOChannel::SetMuteLogic(uint32_t Bit, bool On) {
    bool Changed = false;
    for (uint32_t Sub = 0, Count = GetSubChannelCount(); Sub < Count; ++Sub) {
        IOutputRouting* Routing = GetOutputRouting(Sub);
        IVAQPropertyManager* Props = Routing != nullptr ? ChannelRecordProps(Routing->GetRoutingPXObject()) : nullptr;
        if (Props == nullptr || Bit >= 32)
            continue;
        const uint32_t Old = Props->GetPropValue<uint32_t>(u"MuteLogics");
        const uint32_t New = (Old & ~(1u << Bit)) | (On ? 1u << Bit : 0u);
        if (New != Old) {
            Props->SetPropData(u"MuteLogics", TVAQPropertyData(New));
            Changed = Changed || Props->GetPropValue<uint32_t>(u"MuteLogics") != Old;
        }
    }
    return Changed;
}

uint32_t TIOChannel::GetMuteLogics(bool& SourceSet) {
    SourceSet = false;
    for (uint32_t Sub = 0, Count = GetSubChannelCount(); Sub < Count; ++Sub) {
        IOutputRouting* Routing = GetOutputRouting(Sub);
        if (Routing == nullptr)
            continue;
        IAudioID* Source = Routing->GetRoutingSource();
        SourceSet = Source != nullptr && Source->IsSet();
        IVAQPropertyManager* Props = ChannelRecordProps(Routing->GetRoutingPXObject());
        return Props != nullptr ? Props->GetPropValue<uint32_t>(u"MuteLogics") : 0;
    }
    return 0;
}

UnicodeString TIOChannel::GetSourceText() {
    if (GetIOType() == StreamReceiverIOType)
        return GetDefaultSubscr();
    if (!IsOutputChannel())
        return UnicodeString();
    auto* S0 = dynamic_cast<TAudioID*>(GetSubChannelSource(0));
    const bool Stereo = GetAudioFormat() == ChannelRecordsStereoFormat;
    bool Designation = !(Stereo && S0 != nullptr && S0->GetFormat() == ChannelRecordsStereoFormat);
    UnicodeString Suffix;
    if (Stereo) {
        auto* S1 = dynamic_cast<TAudioID*>(GetSubChannelSource(1));
        const bool Pair = S0 != nullptr && S1 != nullptr && TAudioID::IsSameSource(*S0, *S1) &&
                          S1->GetSubChannel() > S0->GetSubChannel();
        if (!Pair || S1 == nullptr || S1->GetFormat() != ChannelRecordsStereoFormat)
            Designation = true;
        const bool AnySet = (S0 != nullptr && S0->IsSet()) || (S1 != nullptr && S1->IsSet());
        if (!Pair && AnySet)
            Suffix = u" + " + (S1 != nullptr ? S1->GetText(true, true, false, false) : UnicodeString());
    }
    const UnicodeString First = S0 != nullptr ? S0->GetText(true, Designation, false, false) : UnicodeString();
    return First + Suffix;
}

// ---- the stream configuration

UnicodeString TIOChannel::GetDefaultSubscr() {
    IAES67StreamConfig* Config = GetAES67StreamConfig(0);
    IVAQPropertyManager* Props = Config != nullptr ? ChannelRecordProps(Config->GetPXObject()) : nullptr;
    return Props != nullptr ? Props->GetPropText(u"Source", nullptr, u"") : UnicodeString();
}

void TIOChannel::SetDefaultSubscr(const UnicodeString& Text) {
    IAudio* Audio = GetDeviceAudio();
    if (Audio == nullptr || !HasProvider() || IsOutputChannel())
        return;
    IBOBaseVector* List = Audio->GetAES67StreamConfigs();
    IAES67StreamConfig* Config = GetAES67StreamConfig(0);
    if (Text.empty()) {
        if (Config != nullptr) {
            ChannelRecordsUndo(List, u"Delete AES COnfig");
            ChannelRecordsDelete(List, Config->GetPXObject());
        }
        return;
    }
    if (Config == nullptr) {
        ChannelRecordsUndo(List, u"Add AES Config");
        IBlockObject* Made = List != nullptr ? ChannelRecordsAdd(List, GetSubChannelAudioID(0)) : nullptr;
        Config = Made != nullptr ? dynamic_cast<IAES67StreamConfig*>(Made) : nullptr;
        if (Config == nullptr)
            return;
    }
    if (IVAQPropertyManager* Props = ChannelRecordProps(Config->GetPXObject()))
        Props->SetPropData(u"Source", TVAQPropertyData(Text));
}

// ---- deletion

void TIOChannel::RemoveChannelRecords() {
    if (IPXProject* Project = GetProject())
        Project->NotifyChangeCtrl(ChannelRecordsGoneKind, reinterpret_cast<intptr_t>(static_cast<IBlockObject*>(
                                                              static_cast<TPXObject*>(this))));
    if (IAudio* Audio = GetDeviceAudio()) {
        const uint32_t Routed = GetAudioFormat() == ChannelRecordsStereoFormat ? 2 : 1;
        for (uint32_t Sub = 0; Sub < Routed; ++Sub)
            if (IOutputRouting* Routing = GetOutputRouting(Sub)) {
                ChannelRecordsUndo(Audio->GetOutputRoutings(),
                                   Platform::Format(u"Delete SubChannel(%u) Output-Routing", Sub));
                ChannelRecordsDelete(Audio->GetOutputRoutings(), Routing->GetRoutingPXObject());
            }
        if (IAES67StreamConfig* Config = GetAES67StreamConfig(0)) {
            ChannelRecordsUndo(Audio->GetAES67StreamConfigs(), u"Delete SubChannel(0) AES Stream Config");
            ChannelRecordsDelete(Audio->GetAES67StreamConfigs(), Config->GetPXObject());
        }
    }
    if (FProviders != nullptr)
        FProviders->ClearAll();
}

// ---- label propagation

void TIOChannel::PropagateLabel(const UnicodeString& OldLabel, const UnicodeString& NewLabel, bool FaderChannels) {
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    if (Audio == nullptr)
        return;
    IAudioID* First = GetAudioID(0);
    IAudioID* Second = GetAudioID(1);
    const uint32_t FirstValue = First != nullptr ? First->GetAudioIDValue() : 0;
    const uint32_t SecondValue = Second != nullptr ? Second->GetAudioIDValue() : 0;
    if (FirstValue == 0)
        return;
    if (FaderChannels)
        if (IBOBaseVector* Faders = Audio->GetFaderChs())
            for (uint32_t Index = 0, Count = Faders->Size(); Index < Count; ++Index) {
                auto* Fader = dynamic_cast<IFaderCh*>(Faders->GetByIndex(Index));
                IAudioID* Source = Fader != nullptr ? Fader->GetFaderChSource() : nullptr;
                if (Source == nullptr || Source->GetAudioIDValue() != FirstValue)
                    continue;
                IPXObject* Object = Fader->GetFaderChPXObject();
                const UnicodeString Label = ChannelRecordsLabel(Object);
                if (Label.empty() || Label == OldLabel)
                    ChannelRecordsSetLabel(Object, NewLabel);
            }
    IPXObject* Wizard = Device->GetWizardData();
    IVAQPropertyManager* WizardProps = ChannelRecordProps(Wizard);
    const bool Unconditional = WizardProps != nullptr && WizardProps->GetPropValue<int32_t>(u"WizMode") != 0;
    IBOBaseVector* Lists = Audio->GetSelSourceLists();
    for (uint32_t ListIndex = 0, ListCount = Lists != nullptr ? Lists->Size() : 0; ListIndex < ListCount; ++ListIndex) {
        auto* List = dynamic_cast<ISelSourceList*>(Lists->GetByIndex(ListIndex));
        IBOBaseVector* Sources = List != nullptr ? List->GetSelSources() : nullptr;
        for (uint32_t Index = 0, Count = Sources != nullptr ? Sources->Size() : 0; Index < Count; ++Index) {
            IBlockObject* Element = Sources->GetByIndex(Index);
            auto* Entry = dynamic_cast<ISelectorSource*>(Element);
            if (Entry == nullptr || Entry->GetSourceLeftValue() != FirstValue ||
                Entry->GetSourceRightValue() != SecondValue)
                continue;
            auto* Object = dynamic_cast<IPXObject*>(Element);
            const UnicodeString Label = ChannelRecordsLabel(Object);
            if (Unconditional || Label.empty() || Label == OldLabel)
                ChannelRecordsSetLabel(Object, NewLabel);
        }
    }
}

// ---- device links

IDeviceLink* TIOChannel::GetDeviceLink() {
    IUnitProjectServices* Services = GetUnitProjectServices();
    return Services != nullptr && HasProvider() ? Services->GetChannelDeviceLink(this) : nullptr;
}

TIOChannel* TIOChannel::ResolveDeviceLink() {
    IUnitProjectServices* Services = GetUnitProjectServices();
    IPXChannel* Partner = Services != nullptr && HasProvider() ? Services->ResolveDeviceLink(this) : nullptr;
    auto* Channel = Partner != nullptr ? dynamic_cast<TIOChannel*>(Partner) : nullptr;
    return Channel != this ? Channel : nullptr;
}

uint32_t TIOChannel::GetOutputRoutingID(uint32_t Index) {
    IOutputRouting* Routing = GetOutputRouting(Index);
    IBlockObject* Object = Routing != nullptr ? ChannelRecordObject(Routing->GetRoutingPXObject()) : nullptr;
    return Object != nullptr ? Object->GetID() : 0;
}

// ---- the first provider as a range of the unit's provider

TAudioIDProvider* TIOChannel::InitChannelProvider(IAudioIDProvider* UnitProvider, TAudioIDCreationInfo& Info,
                                                  uint32_t Number) {
    if (FProviders == nullptr)
        return nullptr;
    if (FProviders->GetProviderCount() == 0)
        FProviders->Add(ChannelRecordsAutoID);
    TAudioIDProvider* First = GetFirstProvider();
    if (First == nullptr)
        return nullptr;
    FPlacingParent = UnitProvider;
    struct TPlacingReset {
        IAudioIDProvider*& Slot;
        ~TPlacingReset() { Slot = nullptr; }
    } Reset{FPlacingParent};
    First->Init(Info, Number);
    FChannelInfo.store(nullptr);
    FChannelInfo2.store(nullptr);
    FSignalInfo.store(nullptr);
    return First;
}

} // namespace Pxd_ns
