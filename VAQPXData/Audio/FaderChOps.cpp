// TFaderCh: mixer membership and its snapshot channel, set-up and removal, copies, accepted sources, the state word
// "SpecialInfo", the fader and layer queries and the editors' column texts.
#include "VAQPXData/Audio/FaderCh.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The device's child with the id, or null.
IBlockObject* FaderChDeviceChild(IBaseDevice* Device, uint32_t ID) {
    auto* Object = Device != nullptr ? dynamic_cast<IBlockObject*>(Device) : nullptr;
    return Object != nullptr ? Object->GetChildByID(ID) : nullptr;
}

// The device's list of mixer snapshot channels (its child 19), or null.
IBOBaseVector* FaderChSnapshotChannels(IBaseDevice* Device) {
    IBlockObject* Child = FaderChDeviceChild(Device, 19);
    return Child != nullptr ? dynamic_cast<IBOBaseVector*>(Child) : nullptr;
}

IMixerSnapshotChannel* FaderChSnapshotAt(IBOBaseVector& List, uint32_t Index) {
    IBlockObject* Element = List.GetByIndex(Index);
    return Element != nullptr ? dynamic_cast<IMixerSnapshotChannel*>(Element) : nullptr;
}

IItemIDRefBase* FaderChRefOf(TPXObject& Object, std::u16string_view Name) {
    if (!Object.HasProperty(Name, false))
        return nullptr;
    IVAQClass* Value = Object.GetPropValue<IVAQClass*>(Name);
    return Value != nullptr ? dynamic_cast<IItemIDRefBase*>(Value) : nullptr;
}

bool FaderChCopyProperty(TPXObject& Target, TPXObject& Source, std::u16string_view Name) {
    TVAQPropertyData Value;
    if (!Source.HasProperty(Name, false) || !Target.HasProperty(Name, false) || !Source.GetPropData(Name, Value))
        return false;
    return Target.SetPropData(Name, Value) >= 0;
}

// Collects the layers among the references to the channel.
class TFaderChLayerRefs : public IItemIDRefFilter {
public:
    bool Accept(IItemIDRefBase* Reference) override {
        IRegisteredValue* Value = Reference != nullptr ? Reference->AsRegisteredValue() : nullptr;
        IBlockObject* Owner = Value != nullptr ? Value->GetOwner() : nullptr;
        auto* Layer = Owner != nullptr ? dynamic_cast<ILayer*>(Owner) : nullptr;
        if (Layer != nullptr)
            Layers.push_back(Layer);
        return false;
    }
    std::vector<ILayer*> Layers;
};

UnicodeString FaderChPropText(TPXObject& Object, std::u16string_view Name) {
    if (!Object.HasProperty(Name, false))
        return UnicodeString();
    return Object.GetPropText(Name, nullptr, UnicodeString());
}

} // namespace

// ---- mixer membership

bool TFaderCh::SetMixer(uint8_t Number) {
    if (IVAQChangeRecorder* Recorder = GetChangeRecorder())
        Recorder->RecordChange(this, u"Set", u"MixerID", Platform::Format(u"%u", static_cast<uint32_t>(Number)));
    if (Number == FMixer)
        return true;
    SetPropData(u"MixerID", TData(static_cast<unsigned int>(Number)));
    BindMixerRefs();
    IBOBaseVector* Channels = FaderChSnapshotChannels(GetDevice());
    if (Channels == nullptr)
        return true;
    IMixerSnapshotChannel* Own = nullptr;
    for (uint32_t Index = 0; Own == nullptr && Index < Channels->Size(); ++Index)
        if (IMixerSnapshotChannel* Channel = FaderChSnapshotAt(*Channels, Index);
            Channel != nullptr && Channel->IsOfFaderChannel(GetID()))
            Own = Channel;
    if (Own == nullptr) {
        // The lowest id of 1 to the device's limit that no snapshot channel holds.
        const int32_t Limit = GetConst(u"RESOURCE.MAX_FADER_CHS", nullptr, 0, 0);
        uint32_t FreeID = 0;
        for (uint32_t ID = 1; FreeID == 0 && static_cast<int64_t>(ID) <= Limit; ++ID)
            if (Channels->GetByID(ID) == nullptr)
                FreeID = ID;
        if (FreeID == 0) {
            ::VAQLog(0x2003, u"%s: no free snapshot channel id of 1 to %d; none added", GetClassName(), Limit);
            return true;
        }
        if (IPXProject* Project = GetProject())
            Project->RecordUndoStep(dynamic_cast<IBlockObject*>(Channels), u"Insert SnapshotCHannel");
        IBlockObject* Made = Channels->Add(InvalidIndex);
        if (Made == nullptr)
            return true;
        Made->SetID(FreeID, sidNotify);
        Own = dynamic_cast<IMixerSnapshotChannel*>(Made);
        if (Own == nullptr)
            return true;
    }
    Own->SetChannelID(Number, GetID());
    return true;
}

void TFaderCh::BindMixerRefs() {
    IVirtualMixer* Mixer = GetVirtualMixer();
    IItemIDProvider* Scope = Mixer != nullptr ? Mixer->GetMixerItemIDProvider() : nullptr;
    for (const char16_t* Name : {u"RoutingRule", u"CombinedLogic", u"AMXGroup"})
        if (IItemIDRefBase* Reference = FaderChRefOf(*this, Name))
            Reference->SetScope(Scope != nullptr ? Scope->AsClass() : nullptr);
}

// ---- set-up and removal

void TFaderCh::AfterAdd() {
    TPXXMLObject::AfterAdd();
    if (FItemID)
        FItemID->AssignNewID();
    if (IBaseDevice* Device = GetDevice()) {
        FReadySignal.SetValue(DeviceLogicID(Device, 29));
        FLampSource.SetValue(FFaderFct->GetLogicID());
        FLampSource2.SetValue(FFaderFct2->GetLogicID());
        if (DeviceFlag(u"WizMode"))
            FOptions2 = static_cast<uint8_t>(FOptions2 & ~0x03);
    }
    LabelChannelPot();
    IPXProject* Project = GetProject();
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Data = Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
    IBOBaseVector* Types = Data != nullptr ? Data->GetSnapshotTypes() : nullptr;
    if (Types != nullptr && Types->Size() > 0 && HasProperty(u"SnapshotType", false))
        SetPropData(u"SnapshotType", TData(1u));
    UpdateProperties();
}

void TFaderCh::ClearProvidedReferences() {
    FFaderStart->ClearReferences();
    FPFL->ClearReferences();
    FFaderFct->ClearReferences();
    FFaderFct2->ClearReferences();
    FPot->RemoveFromPotIDs();
}

void TFaderCh::BeforeDelete() {
    ReleaseCleanFeedBus();
    if (IBOBaseVector* Channels = FaderChSnapshotChannels(GetDevice()))
        for (uint32_t Index = 0; Index < Channels->Size(); ++Index)
            if (IMixerSnapshotChannel* Channel = FaderChSnapshotAt(*Channels, Index))
                Channel->ClearChannelID(GetID());
    ClearProvidedReferences();
    if (FItemID)
        FItemID->Release(nullptr);
    if (IAudio* Audio = GetAudio())
        if (ISignalProvidingObject* Signals = Audio->GetSignalProvidingObject())
            Signals->UpdateAudioIDProviders();
    TPXXMLObject::BeforeDelete();
}

// ---- copies

int32_t TFaderCh::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TFaderCh*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    if (GetDevice() == Other->GetDevice()) {
        for (const char16_t* Name : {u"Pool", u"DefaultView", u"SnapshotType"})
            FaderChCopyProperty(*this, *Other, Name);
        if (FMixer == Other->FMixer)
            FaderChCopyProperty(*this, *Other, u"RoutingRule");
    }
    FSource.Assign(static_cast<IVAQClass*>(&Other->FSource));
    FRemoteSource.Assign(static_cast<IVAQClass*>(&Other->FRemoteSource));
    FMuteCondition.AssignFrom(&Other->FMuteCondition);
    FChannelOn.AssignFrom(&Other->FChannelOn);
    FChannelOff.AssignFrom(&Other->FChannelOff);
    FVoiceOn.AssignFrom(&Other->FVoiceOn);
    FVoiceOff.AssignFrom(&Other->FVoiceOff);
    FOnStart.AssignFrom(&Other->FOnStart);
    FPreAmpControl.AssignFrom(&Other->FPreAmpControl);
    FaderChCopyProperty(*this, *Other, u"MuteLogic");
    FLogicFcts = Other->FLogicFcts;
    FOptions = static_cast<uint8_t>((Other->FOptions & ~OptCleanFeed) | (FOptions & OptCleanFeed));
    if (Other->IsCleanFeed() && !IsCleanFeed() && CleanFeedRoom(GetVirtualMixer(), false) > 0) {
        // The flag is clear here, so the write goes through.
        FOptions = static_cast<uint8_t>(FOptions & ~OptCleanFeed);
        SetCleanFeed(true, true);
    }
    FOptions2 = Other->FOptions2;
    FAMXOptions = Other->FAMXOptions;
    FFaderStartValue = Other->FFaderStartValue;
    FDefaultAnalogGain = Other->FDefaultAnalogGain;
    FaderChCopyProperty(*this, *Other, u"CombinedLogic");
    UpdateProperties();
    LocalizeIDs(false);
    return 1;
}

// ---- accepted sources

bool TFaderCh::CanReferenceAudio(IAudioID* Value, IAudioID* ID, const TAudioIDContext&) {
    const int32_t Type = ID != nullptr ? ID->GetType() : 0;
    if (IsCleanFeed() && (Type == 10 || Type == 11 || Type == 12))
        return false;
    if (Type == 18)
        return false;
    IAudioID* Mic = nullptr;
    if (HasProperty(u"MicSource", false))
        if (IVAQClass* Held = GetPropValue<IVAQClass*>(u"MicSource"))
            Mic = dynamic_cast<IAudioID*>(Held);
    if (Value != nullptr && Value == Mic && Type != 0 && !ID->IsIOTypeSetA())
        return false;
    return true;
}

// ---- state word

bool TFaderCh::PassesIOTest(bool Wide, uint8_t* DeviceNumber) {
    bool Passes = false;
    if (Wide ? FSource.IsIOTypeSetA() : FSource.IsIOTypeSetB()) {
        Passes = true;
        if (DeviceNumber != nullptr)
            *DeviceNumber = FSource.GetDeviceID();
    }
    IAudioID* Mic = nullptr;
    if (HasProperty(u"MicSource", false))
        if (IVAQClass* Held = GetPropValue<IVAQClass*>(u"MicSource"))
            Mic = dynamic_cast<IAudioID*>(Held);
    if (Mic != nullptr && Mic->IsSet() && (Wide ? Mic->IsIOTypeSetA() : Mic->IsIOTypeSetB())) {
        Passes = true;
        if (DeviceNumber != nullptr)
            *DeviceNumber = Mic->GetDeviceID();
    }
    return Passes;
}

uint32_t TFaderCh::GetSpecialInfo() {
    uint32_t Bits = 0;
    const int32_t Type = FSource.GetType();
    if (Type == 10 || Type == 11 || Type == 12)
        Bits |= 1u << 0;
    if (Type == 19)
        Bits |= 1u << 1;
    IBaseDevice* Device = GetDevice();
    uint8_t SourceDevice = 0;
    const bool WideIO = PassesIOTest(true, &SourceDevice);
    const uint8_t Own = Device != nullptr ? Device->GetDeviceID() : 0;
    if (Own != 0 && SourceDevice != 0 && SourceDevice != Own) {
        bool Barred = !Device->AllowsLogicExchange(false);
        if (!Barred)
            if (IPXProject* Project = GetProject())
                if (IBaseDevice* Other = Project->GetDeviceByID(SourceDevice))
                    Barred = !Other->AllowsLogicExchange(false);
        if (Barred)
            Bits |= 1u << 2;
    }
    if (WideIO)
        Bits |= 1u << 3;
    IVirtualMixer* Mixer = GetVirtualMixer();
    if (Mixer != nullptr && !IsCleanFeed() && CleanFeedRoom(Mixer, false) <= 0)
        Bits |= 1u << 4;
    if (Mixer != nullptr && Mixer->IsAutomixOn())
        Bits |= 1u << 5;
    if (!FOnStart.IsAssigned() || FOnStart.GetValue() == FDefaultOnStart)
        Bits |= 1u << 6;
    if (IsStereo() && (Type == 7 || Type == 9)) {
        IBlockObject* Provider = FSource.GetSourceObject();
        IFittingProcessor* Fitter = Device != nullptr ? Device->GetDSPFitter() : nullptr;
        const int32_t Count = Fitter != nullptr ? Fitter->GetMinOFCount() : 0;
        auto* Parent = Provider != nullptr ? dynamic_cast<IBOBaseVector*>(Provider->GetParent()) : nullptr;
        // Without a count (or a fitting processor) the bit stays clear.
        if (Parent != nullptr && Count > 0) {
            const int32_t Position = Parent->GetIndexOf(Provider);
            if (Position >= 0 && Position % Count == 3)
                Bits |= 1u << 7;
        }
    }
    if (CheckLayerRefs())
        Bits |= 1u << 8;
    if (PassesIOTest(false, nullptr))
        Bits |= 1u << 9;
    return Bits;
}

bool TFaderCh::GetSpecialInfoValue(TData& Out) {
    Out = TData(static_cast<unsigned int>(GetSpecialInfo()));
    return true;
}

// ---- faders and layers

IFader* TFaderCh::FindFaderOfChannel(uint32_t& Layer) {
    Layer = 0;
    IAudio* Audio = GetAudio();
    IBOBaseVector* Faders = Audio != nullptr ? Audio->GetFaders() : nullptr;
    for (uint32_t Index = 0; Faders != nullptr && Index < Faders->Size(); ++Index) {
        IBlockObject* Element = Faders->GetByIndex(Index);
        auto* Fader = Element != nullptr ? dynamic_cast<IFader*>(Element) : nullptr;
        if (Fader == nullptr)
            continue;
        for (uint32_t Candidate = 0; Candidate < 4; ++Candidate)
            if (Fader->GetLayerFaderChannel(Candidate) == static_cast<IFaderCh*>(this)) {
                Layer = Candidate;
                return Fader;
            }
    }
    return nullptr;
}

bool TFaderCh::CheckLayerRefs() {
    TFaderChLayerRefs Filter;
    if (FItemID)
        FItemID->ListReferences(nullptr, &Filter);
    bool Result = true;
    for (ILayer* Layer : Filter.Layers) {
        if (!Result)
            break;
        if (Layer->GetLayerUseCount() > 0) {
            Result = true;
            continue;
        }
        IFader* Fader = Layer->GetFader();
        Result = Fader != nullptr && Fader->GetFaderLayerMode() == 1;
    }
    return Result;
}

bool TFaderCh::CanDelete() {
    uint32_t Layer = 0;
    return FindFaderOfChannel(Layer) == nullptr;
}

// ---- the editors' columns

UnicodeString TFaderCh::GetColumnText(uint32_t Kind) {
    return FaderChColumnText(Kind, this);
}

UnicodeString FaderChColumnText(uint32_t Column, IVAQClass* Object) {
    static constexpr const char16_t* Named[] = {
        u"PhantomPower", u"MultiChannel",  u"RoutingRule",      u"DefaultView",   u"FaderStart", u"OnStart",
        u"AutoOff",      u"SnapshotType",  u"MuteLogic",        u"TimerReset",    u"AutoOffAir", u"Voice",
        u"AutoPFL",      u"PGM1",          u"SoloEffectReturn", u"LF1",           u"LF2",        u"FF1OnReset",
        u"FF2OnReset",   u"CombinedLogic", u"HasAltSource",     nullptr,          u"AltLabel",   u"MicSource",
        u"MicControl",   nullptr,          u"AMXPassive",       u"AMXWeight",     u"Color",      u"FreezeAGC",
        u"Category",     u"Icon",          u"PFL1MUTELOGIC",    u"PFL2MUTELOGIC", u"AUTOON",     u"MuteGroup"};
    auto* Channel = Object != nullptr ? dynamic_cast<TFaderCh*>(Object) : nullptr;
    if (Channel == nullptr)
        return UnicodeString();
    switch (Column) {
    case 0:
    case 1:
        return Channel->IsStereo() ? UnicodeString(u"Stereo") : UnicodeString();
    case 2:
        return FaderChPropText(*Channel, u"Pool");
    case 3:
        return Channel->IsCleanFeed() ? UnicodeString(u"N-1") : UnicodeString();
    case 4:
        return FaderChPropText(*Channel, u"DefaultAnalogGain");
    case 26: {
        IAudioID* Alt = nullptr;
        if (Channel->HasProperty(u"AltSource", false))
            if (IVAQClass* Held = Channel->GetPropValue<IVAQClass*>(u"AltSource"))
                Alt = dynamic_cast<IAudioID*>(Held);
        return Alt != nullptr ? Alt->GetText(false, false, false, false) : UnicodeString();
    }
    case 30:
        return Platform::Format(u"%s, %s", FaderChPropText(*Channel, u"AMXOn"), FaderChPropText(*Channel, u"AMXGroup"));
    default:
        break;
    }
    if (Column < 5 || Column > 40)
        return UnicodeString();
    const char16_t* Name = Named[Column - 5];
    return Name != nullptr ? FaderChPropText(*Channel, Name) : UnicodeString();
}

} // namespace Pxd_ns
