// TFaderCh: the rules that tie its properties together (sources, stereo, multichannel, clean feed, label, view,
// pool, mute logics, on-start), its clean-feed bus and its multichannel sources.
#include "VAQPXData/Audio/FaderCh.h"

#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr char16_t FaderChSourceGroupName[] = u"MC_SOURCES";
constexpr uint16_t FaderChSourceGroup = 2;
constexpr uint32_t FaderChAudioRegisterNumber = 2;
constexpr int32_t CleanFeedBusType = 3;

constexpr const char16_t* FaderChChannelNames[] = {u"Left", u"Right",         u"Center",
                                                   u"LFE",  u"Left Surround", u"Right Surround"};

IAudioID* FaderChAudioIDOf(const TVAQPropertyData& Value) {
    if (Value.GetKind() != pdkObject)
        return nullptr;
    IVAQClass* Object = Value.AsObject();
    return Object != nullptr ? dynamic_cast<IAudioID*>(Object) : nullptr;
}

// The audio id held by a dynamic property of the object, or null.
IAudioID* FaderChHeldAudioID(TPXObject& Object, std::u16string_view Name) {
    if (!Object.HasProperty(Name, false))
        return nullptr;
    IVAQClass* Value = Object.GetPropValue<IVAQClass*>(Name);
    return Value != nullptr ? dynamic_cast<IAudioID*>(Value) : nullptr;
}

IItemIDRefBase* FaderChReference(TPXObject& Object, std::u16string_view Name) {
    if (!Object.HasProperty(Name, false))
        return nullptr;
    IVAQClass* Value = Object.GetPropValue<IVAQClass*>(Name);
    return Value != nullptr ? dynamic_cast<IItemIDRefBase*>(Value) : nullptr;
}

// The number held by a property: its item id for a reference, else its integer value; 0 without it.
uint32_t FaderChPropNumber(TPXObject& Object, std::u16string_view Name) {
    TVAQPropertyData Value;
    if (!Object.HasProperty(Name, false) || !Object.GetPropData(Name, Value))
        return 0;
    return PropertyNumberOf(Value);
}

bool FaderChIsPlainFormat(int32_t Type) {
    return Type != 10 && Type != 11 && Type != 12;
}

} // namespace

// ---- where the channel lives

IAudio* TFaderCh::GetAudio() {
    for (IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent())
        if (auto* Audio = dynamic_cast<IAudio*>(Up))
            return Audio;
    auto* Device = dynamic_cast<IBlockObject*>(GetDevice());
    IBlockObject* Child = Device != nullptr ? Device->GetChildByID(8) : nullptr;
    return Child != nullptr ? dynamic_cast<IAudio*>(Child) : nullptr;
}

bool TFaderCh::DeviceFlag(const char16_t* Name) {
    auto* Device = dynamic_cast<IPXObject*>(GetDevice());
    IVAQPropertyManager* Properties = Device != nullptr ? Device->AsPropertyManager() : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(Name, false))
        return false;
    return (Properties->GetPropValue<int32_t>(Name) & 0xFF) != 0;
}

IVirtualMixer* TFaderCh::GetVirtualMixer() {
    IBaseDevice* Device = GetDevice();
    return Device != nullptr && FMixer != NoMixer ? Device->GetVirtualMixer(FMixer) : nullptr;
}

int32_t TFaderCh::CleanFeedRoom(IVirtualMixer* Mixer, bool PerChannel) {
    if (Mixer == nullptr)
        return 0;
    int32_t Result = 0;
    return Mixer->CheckBusLimits(Result, 1, PerChannel, this);
}

// ---- sources and stereo

void TFaderCh::BeforeSourceChange(IVAQProperty*, const TData&, const TData& New, int32_t Event) {
    if (Event != tevBeforeChange)
        return;
    IAudioID* Incoming = FaderChAudioIDOf(New);
    if (Incoming == nullptr || IsCleanFeed() || FSource.IsSet() || !Incoming->IsSet())
        return;
    if (IAudioID* Alt = FaderChHeldAudioID(*this, u"AltSource"); Alt != nullptr && Alt->IsSet())
        return;
    if (GetOwnLabel().GetText().empty())
        SetPropData(u"Label", TData(Incoming->GetText(true, false, false, false)));
    if (FaderChIsPlainFormat(Incoming->GetType()))
        SetPropData(u"Stereo", TData(static_cast<unsigned int>(Incoming->GetFormat() == 1 ? 1 : 0)));
}

void TFaderCh::OnSourceChanged(IVAQProperty*, const TData&, const TData& New, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    IAudioID* Written = FaderChAudioIDOf(New);
    const int32_t Type = Written != nullptr ? Written->GetType() : FSource.GetType();
    if (Type == 11 || Type == 12)
        SetPropData(u"Stereo", TData(0u));
    else if (IsStereo() && FSource.GetFormat() == 1)
        FSource.SetSubChannel(0);
}

void TFaderCh::OnStereoChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    SetSourceFilter();
}

// ---- multichannel and the alternative source

void TFaderCh::BeforeMultiChannelChange(IVAQProperty*, const TData& Old, const TData& New, int32_t Event) {
    if (Event == tevBeforeChange && (FOptions & OptHasAltSource) != 0)
        const_cast<TData&>(New).Assign(Old, true);
}

// The default analogue gain takes values of its type's range (-20 to 75 dB) only; any other keeps the old.
void TFaderCh::BeforeGainChange(IVAQProperty* Property, const TData& Old, const TData& New, int32_t Event) {
    if (Event != tevBeforeChange || Property == nullptr)
        return;
    // The signed kinds read signed; an unsigned kind's unused payload bytes are 0.
    const int32_t Kind = New.GetKind();
    const int64_t Gain = Kind == pdkInt8    ? int64_t{New.AsInt8()}
                         : Kind == pdkInt16 ? int64_t{New.AsInt16()}
                         : Kind == pdkInt32 ? int64_t{New.AsInt32()}
                                            : int64_t{New.AsUInt32()};
    const ttyp* Type = Property->GetDescription().GetType();
    if (Type != nullptr && Type->HasRange() && (Gain < Type->GetMin() || Gain > Type->GetMax()))
        const_cast<TData&>(New).Assign(Old, true);
}

void TFaderCh::BeforeHasAltSourceChange(IVAQProperty*, const TData& Old, const TData& New, int32_t Event) {
    if (Event == tevBeforeChange && IsMultiChannel())
        const_cast<TData&>(New).Assign(Old, true);
}

void TFaderCh::OnMultiChannelChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (IsMultiChannel())
        if (IAudioID* Alt = FaderChHeldAudioID(*this, u"AltSource"))
            if (auto* Value = dynamic_cast<TAudioID*>(Alt))
                Value->ClearValue();
    ResizeMCSources(IsMultiChannel());
}

void TFaderCh::OnHasAltSourceChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if ((FOptions & OptHasAltSource) == 0)
        if (auto* Value = dynamic_cast<TAudioID*>(FaderChHeldAudioID(*this, u"AltSource")))
            Value->ClearValue();
    ResizeMCSources(false);
}

void TFaderCh::ResizeMCSources(bool On) {
    const uint32_t Count = On ? MCSourceCount : 0;
    // The source properties point into the vector: they go before it changes.
    DeleteDynaPropGroup(FaderChSourceGroupName);
    if (FMCSources->Size() != Count) {
        IPXProject* Project = GetProject();
        FMCSources->Resize(
            Count, TAudioID(FMCSources, ProjectValueRegister(Project, FaderChAudioRegisterNumber), UnicodeString()));
    }
    for (uint32_t Index = 0; Index < Count; ++Index) {
        TAudioID& Source = (*FMCSources)[Index];
        Source.SetName(FaderChChannelNames[Index]);
        Source.SetChannelIndex(static_cast<uint8_t>(Index));
        Source.SetPreferredSubChannel(static_cast<uint8_t>(Index));
    }
    RegisterMCSourceProps();
}

void TFaderCh::RegisterMCSourceProps() {
    DeleteDynaPropGroup(FaderChSourceGroupName);
    // Most channels have no multichannel sources: no group then.
    if (FMCSources->Size() == 0)
        return;
    const uint16_t Group = AddDynaPropGroup(FaderChSourceGroupName, FaderChSourceGroup);
    for (uint32_t Index = 0; Index < FMCSources->Size(); ++Index) {
        TVAQPropertyInfoTypesEx Info = PropObject(Platform::Format(u"MCSOURCE_%d", static_cast<int32_t>(Index)),
                                                  &(*FMCSources)[Index], taccReadWrite, PresAudioID());
        AddDynaProp(Info, Group, true);
    }
    UpdateProperties();
}

// ---- clean feed

void TFaderCh::BeforeCleanFeedChange(IVAQProperty*, const TData& Old, const TData& New, int32_t Event) {
    if (Event != tevBeforeChange || PropertyNumberOf(New) == 0)
        return;
    if (CleanFeedRoom(GetVirtualMixer(), true) <= 0)
        const_cast<TData&>(New).Assign(Old, true);
}

void TFaderCh::OnCleanFeedChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (IsCleanFeed())
        AttachCleanFeedBus();
    else
        ReleaseCleanFeedBus();
}

bool TFaderCh::SetCleanFeed(bool On, bool Delete) {
    if (On == IsCleanFeed())
        return false;
    // Off without delete: the bus lets go of the channel first, so the release after the write finds none.
    if (!On && !Delete)
        UnassignCleanFeedBus();
    SetPropData(u"CleanFeed", TData(static_cast<unsigned int>(On ? 1 : 0)));
    if (On) {
        // A refused write creates no bus; a bus that already names the channel (it changed its source) is
        // set up all the same.
        if (IsCleanFeed() || FindCleanFeedBus() != nullptr)
            AttachCleanFeedBus();
    } else if (Delete) {
        ReleaseCleanFeedBus();
    }
    return true;
}

ICleanFeedBus* TFaderCh::FindCleanFeedBus() {
    IAudio* Audio = GetAudio();
    IBOBaseVector* Buses = Audio != nullptr ? Audio->GetCleanFeeds() : nullptr;
    IItemIDProvider* Own = GetItemIDProvider();
    if (Buses == nullptr || Own == nullptr)
        return nullptr;
    for (uint32_t Index = 0; Index < Buses->Size(); ++Index) {
        IBlockObject* Element = Buses->GetByIndex(Index);
        auto* Bus = Element != nullptr ? dynamic_cast<ICleanFeedBus*>(Element) : nullptr;
        if (Bus != nullptr && Bus->IsCFSourceOf(Own))
            return Bus;
    }
    return nullptr;
}

void TFaderCh::AttachCleanFeedBus() {
    IAudio* Audio = GetAudio();
    IBOBaseVector* Buses = Audio != nullptr ? Audio->GetCleanFeeds() : nullptr;
    IItemIDProvider* Own = GetItemIDProvider();
    ICleanFeedBus* Found = nullptr;
    ICleanFeedBus* FirstFree = nullptr;
    for (uint32_t Index = 0; Buses != nullptr && Index < Buses->Size(); ++Index) {
        IBlockObject* Element = Buses->GetByIndex(Index);
        auto* Bus = Element != nullptr ? dynamic_cast<ICleanFeedBus*>(Element) : nullptr;
        if (Bus == nullptr)
            continue;
        if (Own != nullptr && Bus->IsCFSourceOf(Own)) {
            Found = Bus;
            break;
        }
        if (FirstFree == nullptr && Bus->IsCFSourceEmpty())
            FirstFree = Bus;
    }
    if (Found == nullptr)
        Found = FirstFree;
    if (Found == nullptr) {
        IVirtualMixer* Mixer = GetVirtualMixer();
        if (Mixer == nullptr)
            return;
        Found = Mixer->InsertCleanFeed(IsStereo(), this);
        if (Found == nullptr)
            return;
    }
    Found->SetCFSource(Own);
    Found->SetCleanFeedBusType(CleanFeedBusType);
    Found->SetCleanFeedStereo(IsStereo());
}

void TFaderCh::ReleaseCleanFeedBus() {
    ICleanFeedBus* Bus = FindCleanFeedBus();
    if (Bus == nullptr)
        return;
    if (DeviceFlag(u"WizType")) {
        Bus->SetCFSource(nullptr);
        return;
    }
    IAudio* Audio = GetAudio();
    IBOBaseVector* Buses = Audio != nullptr ? Audio->GetCleanFeeds() : nullptr;
    IPXObject* BusObject = Bus->GetCleanFeedPXObject();
    if (Buses == nullptr || BusObject == nullptr)
        return;
    IBlockObject* ListObject = dynamic_cast<IBlockObject*>(Buses);
    if (IPXProject* Project = GetProject())
        Project->RecordUndoStep(ListObject, u"Delete CF");
    if (ListObject != nullptr)
        ListObject->NotifyBeginChange(ListObject);
    Buses->Delete(BusObject->AsBlockObject());
    if (ListObject != nullptr)
        ListObject->NotifyEndChange(ListObject);
}

void TFaderCh::UnassignCleanFeedBus() {
    if (ICleanFeedBus* Bus = FindCleanFeedBus())
        Bus->SetCFSource(nullptr);
}

void TFaderCh::UpdateCleanFeedLabel() {
    if (ICleanFeedBus* Bus = FindCleanFeedBus())
        Bus->SetCleanFeedLabel(GetOwnLabel().GetText());
}

// ---- label, view, pool

void TFaderCh::LabelChannelPot() {
    IAudio* Audio = GetAudio();
    IBOBaseVector* Pots = Audio != nullptr ? Audio->GetPots() : nullptr;
    const uint16_t Base = FPot->GetPotBase();
    if (Pots == nullptr || Base == 0)
        return;
    for (uint32_t Index = 0; Index < Pots->Size(); ++Index) {
        IBlockObject* Element = Pots->GetByIndex(Index);
        auto* Pot = Element != nullptr ? dynamic_cast<IEncoder*>(Element) : nullptr;
        IPXObject* Object = Pot != nullptr ? Pot->GetEncoderObject() : nullptr;
        if (Object == nullptr || (Pot->GetPotIDValue() & 0xFFFF) != Base)
            continue;
        // The stored label (an empty one shows a default text).
        auto* LabelObject = const_cast<TBBaseStringIntf*>(Object->GetLabelObjectConst());
        const UnicodeString Label = LabelObject != nullptr ? LabelObject->GetText() : UnicodeString();
        if (Label.empty() || Label.substr(0, 4) == u"Pot.")
            Object->AsEditObject()->SetLabel(u"Pot. " + GetOwnLabel().GetText());
        return;
    }
}

void TFaderCh::OnLabelChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    LabelChannelPot();
    UpdateCleanFeedLabel();
}

void TFaderCh::OnDefaultViewChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    IVirtualMixer* Mixer = GetVirtualMixer();
    IPXObject* View = GetReferencedObject(u"DefaultView");
    if (Mixer == nullptr || View == nullptr || dynamic_cast<ITFTView*>(View) == nullptr)
        return;
    TPXObject* ViewObject = dynamic_cast<TPXObject*>(View);
    IItemIDProvider* ViewType = ViewObject != nullptr ? ViewObject->GetItemIDRef(u"ViewType") : nullptr;
    if (ViewType == nullptr || Mixer->GetDefaultFaderViewType() != 0)
        return;
    Mixer->SetDefaultFaderViewType(ViewType->GetID());
}

void TFaderCh::OnPoolChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (IVirtualMixer* Mixer = GetVirtualMixer())
        AlignPoolFaders(Mixer);
}

void TFaderCh::AlignPoolFaders(IVirtualMixer*) {
    IAudio* Audio = GetAudio();
    IBOBaseVector* Faders = Audio != nullptr ? Audio->GetFaders() : nullptr;
    const uint32_t Pool = FaderChPropNumber(*this, u"Pool") & 0xFF;
    if (Faders == nullptr || Pool == 0)
        return;
    for (uint32_t Layer = 0; Layer < 4; ++Layer)
        for (uint32_t Index = 0; Index < Faders->Size(); ++Index) {
            IBlockObject* Element = Faders->GetByIndex(Index);
            auto* Fader = Element != nullptr ? dynamic_cast<IFader*>(Element) : nullptr;
            IFaderCh* Other = Fader != nullptr ? Fader->GetLayerFaderChannel(Layer) : nullptr;
            if (Other == nullptr || Other == static_cast<IFaderCh*>(this))
                continue;
            IPXObject* OtherObject = Other->GetFaderChPXObject();
            auto* OtherPX = OtherObject != nullptr ? dynamic_cast<TPXObject*>(OtherObject) : nullptr;
            if (OtherPX == nullptr || (FaderChPropNumber(*OtherPX, u"Pool") & 0xFF) != Pool)
                continue;
            Audio->UpdatePoolProcessings(Other);
            return;
        }
}

// ---- mute logic flags, on-start, service mode

bool TFaderCh::GetMuteLogicBit(TData& Out, const TVAQVarParam& Params) {
    const int32_t Number = Params.Count() > 0 ? Params[0].AsInt32() : 0;
    auto* Bits = dynamic_cast<IItemIDBits*>(FaderChReference(*this, u"MuteLogic"));
    Out = TData(static_cast<unsigned char>(Number > 0 && Bits != nullptr && Bits->IsBitSet(Number - 1) ? 1 : 0));
    return true;
}

bool TFaderCh::SetMuteLogicBit(const TData& In, const TVAQVarParam& Params) {
    const int32_t Number = Params.Count() > 0 ? Params[0].AsInt32() : 0;
    if (Number <= 0)
        return false;
    const bool On = PropertyNumberOf(In) != 0;
    for (const char16_t* Name : {u"MuteLogic", u"CombinedLogic"}) {
        auto* Bits = dynamic_cast<IItemIDBits*>(FaderChReference(*this, Name));
        if (Bits == nullptr)
            continue;
        if (On)
            Bits->SetBit(static_cast<uint32_t>(Number - 1));
        else
            Bits->ClearBit(static_cast<uint32_t>(Number - 1));
    }
    return true;
}

bool TFaderCh::GetOnStartChecked(TData& Out) {
    Out = TData(FOnStart.IsAssigned());
    return true;
}

bool TFaderCh::SetOnStartChecked(const TData& In) {
    FOnStart.SetValue(PropertyNumberOf(In) != 0 ? FDefaultOnStart : 0u);
    return true;
}

bool TFaderCh::GetOnStartCheckable(TData& Out) {
    Out = TData(!FOnStart.IsAssigned() || FOnStart.GetValue() == FDefaultOnStart);
    return true;
}

bool TFaderCh::GetVAQMode(TData& Out) {
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    Out = TData(App != nullptr && App->GetVAQMode() > 0);
    return true;
}

} // namespace Pxd_ns
