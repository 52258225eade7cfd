// TSumBus: the bus types, construction with its properties, the guards and change hooks, the stream, the type and
// format rules, the texts, the copy and the audio-id provider.
#include "VAQPXData/Mixer/SumBus.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/HexNum.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

// ---- the program's own table of bus types

UnicodeString BusTypes::Name(int32_t Type) {
    switch (Type) {
    case Program:
        return u"Program";
    case Aux:
        return u"Aux";
    case PFL:
        return u"PFL";
    case CleanFeed:
        return u"Clean Feed";
    default:
        return UnicodeString();
    }
}

uint32_t BusTypes::KindCode(int32_t Type) {
    switch (Type) {
    case Program:
        return 2;
    case Aux:
        return 3;
    case PFL:
        return 1;
    case CleanFeed:
        return 8;
    default:
        return 0;
    }
}

const char16_t* BusTypes::LimitName(int32_t Type) {
    switch (Type) {
    case Program:
        return u"RESOURCE.MAX_PGM_BUSES";
    case PFL:
        return u"RESOURCE.MAX_PFL_BUSES";
    case CleanFeed:
        return u"RESOURCE.MAX_CLEANFEEDS";
    default:
        return u"RESOURCE.MAX_BUSES";
    }
}

namespace {

constexpr uint32_t SumBusLogicRegister = 1;
constexpr uint32_t SumBusLogicFlags = 2;
// The template of a bus's provider: kind and format are the bus's, eight channels.
constexpr uint32_t SumBusProviderChannels = 8;
constexpr uint32_t SumBusSurroundFormat = 2;

void SumBusRefuse(const TVAQPropertyData& Old, const TVAQPropertyData& New) {
    const_cast<TVAQPropertyData&>(New).Assign(Old, true);
}

TLogicID SumBusTalk(TSumBus* Bus, TValueRegister* Register, uint32_t Number) {
    return TLogicID(Bus, Register, Platform::Format(u"Talk %u Condition", Number), SumBusLogicFlags);
}

} // namespace

TSumBus::TSumBus(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, XMLClassKey, false, ClassKeyElemNameFlag),
      TSignalProvidingObject(this, nullptr, 0),
      FTalk{SumBusTalk(this, ProjectValueRegister(GetProject(), SumBusLogicRegister), 1),
            SumBusTalk(this, ProjectValueRegister(GetProject(), SumBusLogicRegister), 2),
            SumBusTalk(this, ProjectValueRegister(GetProject(), SumBusLogicRegister), 3),
            SumBusTalk(this, ProjectValueRegister(GetProject(), SumBusLogicRegister), 4)} {
    SetClassInfo(FindPXClassID("TSumBus"));
    SetElemName(u"SUMBUS");
    DeclareProperties();
    FOptions = 0;
    FMixerNumber = NoMixer;
    FTypeTag = GetPropText(u"BusType", nullptr, u"");
}

TSumBus::~TSumBus() = default;

IVAQClass* TSumBus::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSumBus(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

void TSumBus::DeclareProperties() {
    const tacc GuardA(PropEvent<&TSumBus::GuardCleanFeedOnly>(this), TVAQPropEvent{});
    const tacc SourceAccess(PropEvent<&TSumBus::BeforeSourceChange>(this), PropEvent<&TSumBus::OnSourceChanged>(this));
    const tacc FormatAccess(PropEvent<&TSumBus::BeforeFormatChange>(this), PropEvent<&TSumBus::OnFormatChanged>(this));
    const tacc TypeAccess(TVAQPropEvent{}, PropEvent<&TSumBus::OnTypeChanged>(this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"MixerID", FMixerNumber, AudioObjectTypeOf(*this, u"PX5_MIXER", *ttypUInt8)),
        PropObject(u"Label", &GetOwnLabel()),
        PropBits<6, 1>(u"LimiterOn", FOptions, ttypUInt8),
        PropBits<5, 1>(u"CFOutGainOff", FOptions, ttypUInt8, GuardA),
        PropBits<4, 1>(u"NoFollowOnOff", FOptions, ttypUInt8),
        PropHeld(u"Threshold", ttypInt8),
        PropHeld(u"Release", ttypInt8),
        PropHeld(u"CFSource", AudioObjectTypeOf(*this, u"PX5_FADERCHS_CF", *ttypUInt8), SourceAccess),
        PropHeld(u"SelectorList", AudioObjectTypeOf(*this, u"PX5_SOURCELIST", *ttypUInt8), GuardA),
        PropObject(u"Talk1", &FTalk[0], taccReadWrite, PresLogicID()),
        PropObject(u"Talk2", &FTalk[1], taccReadWrite, PresLogicID()),
        PropObject(u"Talk3", &FTalk[2], taccReadWrite, PresLogicID()),
        PropObject(u"Talk4", &FTalk[3], taccReadWrite, PresLogicID()),
        PropHeld(u"BusNumber", AudioObjectTypeOf(*this, u"PX5_BUS_NUMBER", *ttypUInt8)),
        PropHeld(u"BusFormat", AudioObjectTypeOf(*this, u"PX5_BUS_FORMAT", *ttypUInt8), FormatAccess),
        PropHeld(u"SignalType", AudioObjectTypeOf(*this, u"PX5_BUS_SIGNALTYPE", *ttypUInt8)),
        PropHeld(u"BusType", AudioObjectTypeOf(*this, u"PX5_BUS_TYPE", *ttypUInt8), TypeAccess),
        PropHeld(u"Master_Pot", AudioObjectTypeOf(*this, u"PX5_POTENTIOMETER", *ttypUInt32), taccReadWrite,
                 PresPotID()),
        PropFunc<&TSumBus::ReadSourceLabel>(u"STR_SRC_LABEL", this, ttypText127),
    };
    AddProperties(Props);
}

// ---- helpers

uint32_t TSumBus::PropertyNumber(std::u16string_view Name) {
    TVAQPropertyData Value;
    if (!GetPropData(Name, Value))
        return 0;
    return PropertyNumberOf(Value);
}

bool TSumBus::SetListValue(std::u16string_view Property, const char16_t* TypeName, uint32_t Number) {
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const unsigned Wanted = Number;
    IItemIDProvider* Item =
        Register != nullptr ? Register->FindProviderIDByType(UnicodeString(TypeName), &Wanted) : nullptr;
    if (Item == nullptr)
        return false;
    const int32_t Answer = SetPropValue<uint32_t>(Property, Item->GetID());
    return Answer >= 0 && PropertyNumber(Property) == Item->GetID();
}

int32_t TSumBus::PlacedList(IBOBaseVector** List) {
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    IBlockObject* Parent = GetParent();
    if (Audio == nullptr || Parent == nullptr)
        return 0;
    auto Is = [Parent](IBOBaseVector* Candidate) {
        return Candidate != nullptr && Candidate->GetBlockObjectIntf2() == Parent;
    };
    if (Is(Audio->GetPgmBuses())) {
        if (List != nullptr)
            *List = Audio->GetPgmBuses();
        return 1;
    }
    if (Is(Audio->GetCleanFeeds())) {
        if (List != nullptr)
            *List = Audio->GetCleanFeeds();
        return 2;
    }
    return 0;
}

IFaderCh* TSumBus::GetSourceChannel() {
    IPXObject* Source = GetReferencedObject(u"CFSource");
    return Source != nullptr ? dynamic_cast<IFaderCh*>(Source) : nullptr;
}

int32_t TSumBus::DeviceWizType() {
    IBaseDevice* Device = GetDevice();
    auto* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(u"WizType"))
        return -1;
    return Properties->GetPropValue<int32_t>(u"WizType") & 0xFF;
}

void TSumBus::StreamProperty(TBlockFilter* Filter, std::u16string_view Name) {
    StreamAudioObjectProperty(*this, Filter, Name);
}

// ---- type, index, limit and format

int32_t TSumBus::GetBusType() {
    switch (PlacedList()) {
    case 1:
        return static_cast<int32_t>(PropertyNumber(u"BusType") & 0xFF);
    case 2:
        return BusTypes::CleanFeed;
    default:
        return BusTypes::Unplaced;
    }
}

int32_t TSumBus::GetBusIndex() {
    IBOBaseVector* List = nullptr;
    if (PlacedList(&List) == 0 || List == nullptr)
        return -1;
    return List->GetIndexOf(this);
}

int32_t TSumBus::GetMaxBusCount() {
    return GetConst(BusTypes::LimitName(GetBusType()), nullptr, 0, 0);
}

bool TSumBus::SetBusType(int32_t Type) {
    const int32_t Current = GetBusType();
    if (Type == Current || Current == BusTypes::CleanFeed)
        return false;
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"Set", u"Type", GetPropText(u"BusType", nullptr, u""));
    SetListValue(u"BusType", u"PX5_BUS_TYPE", static_cast<uint32_t>(Type));
    return true;
}

int32_t TSumBus::GetBusFormat() {
    return static_cast<int32_t>(PropertyNumber(u"BusFormat"));
}

bool TSumBus::SetBusFormat(int32_t Format) {
    return Format >= 0 && SetListValue(u"BusFormat", u"PX5_BUS_FORMAT", static_cast<uint32_t>(Format));
}

uint8_t TSumBus::GetBusNumber() {
    return static_cast<uint8_t>(PropertyNumber(u"BusNumber") & 0xFF);
}

IItemID* TSumBus::GetBusNumberID() {
    TVAQPropertyData Value;
    if (!GetPropData(u"BusNumber", Value) || Value.GetKind() != pdkObject || Value.AsObject() == nullptr)
        return nullptr;
    return dynamic_cast<IItemID*>(Value.AsObject());
}

bool TSumBus::SetMixerID(uint8_t Number) {
    return SetPropValue<uint32_t>(u"MixerID", Number) == 1;
}

void TSumBus::UpdateAudioIDProvider() {
    const uint32_t Kind = BusTypes::KindCode(GetBusType());
    TAudioIDProviders* Providers = GetProviderList();
    if (Providers->Size() > 0) {
        if (TAudioIDProvider* Provider = Providers->GetProviderAt(0))
            Provider->SetType(Kind);
        return;
    }
    TAudioIDCreationInfo Info(Kind, static_cast<uint32_t>(GetBusFormat()), SumBusProviderChannels, false);
    Providers->CreateProviders(&Info, 1, GetDevice());
}

// ---- guards and change hooks

void TSumBus::GuardCleanFeedOnly(IVAQProperty*, const TData& Old, const TData& New, int32_t Event) {
    if (Event == tevBeforeChange && GetBusType() != BusTypes::CleanFeed)
        SumBusRefuse(Old, New);
}

void TSumBus::BeforeSourceChange(IVAQProperty* Property, const TData& Old, const TData& New, int32_t Event) {
    GuardCleanFeedOnly(Property, Old, New, Event);
    if (Event == tevBeforeChange)
        FPreviousSource = GetSourceChannel();
}

void TSumBus::OnSourceChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    IFaderCh* Previous = FPreviousSource;
    FPreviousSource = nullptr;
    if (Event != tevAfterChange || FInSourceChange)
        return;
    // Only a clean feed of a mixer of its device tells the channels.
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr || Device->GetVirtualMixer(GetMixerID()) == nullptr)
        return;
    IFaderCh* Current = GetSourceChannel();
    FInSourceChange = true;
    try {
        if (Previous != nullptr && Previous != Current)
            Previous->SetCleanFeed(false, false);
        if (Current != nullptr)
            Current->SetCleanFeed(true, false);
    } catch (...) {
        FInSourceChange = false;
        throw;
    }
    FInSourceChange = false;
}

void TSumBus::BeforeFormatChange(IVAQProperty*, const TData& Old, const TData& New, int32_t Event) {
    if (Event != tevBeforeChange)
        return;
    const uint32_t Format = PropertyNumberOf(New);
    if (Format > SumBusSurroundFormat || (Format == SumBusSurroundFormat && GetBusType() == BusTypes::CleanFeed))
        SumBusRefuse(Old, New);
}

void TSumBus::OnFormatChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (TAudioIDProvider* Provider = GetProviderList()->GetProviderAt(0))
        Provider->SetFormat(static_cast<uint32_t>(GetBusFormat()));
}

void TSumBus::OnTypeChanged(IVAQProperty*, const TData&, const TData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    UpdateAudioIDProvider();
    FTypeTag = GetPropText(u"BusType", nullptr, u"");
    const uint32_t Type = PropertyNumber(u"BusType");
    if (Type != static_cast<uint32_t>(BusTypes::Program) && Type != static_cast<uint32_t>(BusTypes::Aux))
        SetListValue(u"SignalType", u"PX5_BUS_SIGNALTYPE", 0);
    if (Type == static_cast<uint32_t>(BusTypes::PFL))
        SetListValue(u"BusNumber", u"PX5_BUS_NUMBER", 0);
}

// ---- stream

int16_t TSumBus::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        StreamProperty(Values, u"MixerID");
        Values->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        Values->DoIO(u"Options", FOptions);
        for (const char16_t* Name :
             {u"Threshold", u"Release", u"CFSource", u"SelectorList", u"Talk1", u"Talk2", u"BusNumber", u"BusFormat",
              u"SignalType", u"BusType", u"Master_Pot", u"Talk3", u"Talk4"})
            StreamProperty(Values, Name);
    });
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = GetProviderList();
        Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(ProvidersID));
    }
    if (Filter->GetState() == bfsReading && Filter->GetResult() < bfrFirstError)
        if (TAudioIDProvider* Provider = GetProviderList()->GetProviderAt(0)) {
            Provider->SetFormat(static_cast<uint32_t>(GetBusFormat()));
            Provider->SetType(BusTypes::KindCode(GetBusType()));
        }
    return Filter->GetResult();
}

void TSumBus::AfterReadHook(TBlockFilter* Filter) {
    TPXXMLObject::AfterReadHook(Filter);
    FTypeTag = GetPropText(u"BusType", nullptr, u"");
}

// ---- texts

UnicodeString TSumBus::GetSourceLabel() {
    const int32_t Type = GetBusType();
    if (Type == BusTypes::CleanFeed) {
        IFaderCh* Channel = GetSourceChannel();
        if (Channel == nullptr)
            return u"(none)";
        if (DeviceWizType() != 0)
            return UnicodeString();
        IAudioID* Source = Channel->GetFaderChSource();
        return Source != nullptr ? Source->GetAudioIDText() : UnicodeString();
    }
    const UnicodeString Number = GetPropText(u"BusNumber", nullptr, u"");
    const UnicodeString Name = BusTypes::Name(Type);
    if (Name.empty())
        return Number;
    return Platform::Format(u"%s %s", Name, Number);
}

UnicodeString TSumBus::GetBusText() {
    const int32_t Type = GetBusType();
    if (Type == BusTypes::CleanFeed) {
        IFaderCh* Channel = GetSourceChannel();
        IPXObject* ChannelObject = Channel != nullptr ? Channel->GetFaderChPXObject() : nullptr;
        return ChannelObject != nullptr ? ChannelObject->GetDisplayName() : UnicodeString();
    }
    if (Type != BusTypes::Program && Type != BusTypes::Aux && Type != BusTypes::PFL)
        return UnicodeString();
    return Platform::Format(u"%s %s", BusTypes::Name(Type), GetPropText(u"BusNumber", nullptr, u""));
}

bool TSumBus::ReadSourceLabel(TData& Out) {
    UnicodeString Text = GetSourceLabel();
    if (Text.size() > SourceLabelMax)
        Text.resize(SourceLabelMax);
    Out = TData(Text);
    return true;
}

UnicodeString TSumBus::GetBusDisplayName(ILogicID* Asked) {
    UnicodeString Text;
    IBaseDevice* Device = GetDevice();
    IVirtualMixer* Mixer = GetVirtualMixer();
    if (Device != nullptr && Device->GetVirtualMixerCount() >= 2 && Mixer != nullptr)
        if (IPXObject* MixerObject = Mixer->GetPXObject())
            Text = Platform::Format(u"%s.", MixerObject->GetDisplayName());
    const bool Wizard = DeviceWizType() == 1;
    const int32_t Type = GetBusType();
    if (!Wizard) {
        if (Type != BusTypes::CleanFeed)
            Text += Platform::Format(u"%s %s (%s)", GetPropText(u"BusType", nullptr, u""),
                                     GetPropText(u"BusNumber", nullptr, u""), GetPropText(u"SignalType", nullptr, u""));
        else
            Text += GetPropText(u"BusType", nullptr, u"");
    }
    const UnicodeString Separator = Wizard ? UnicodeString() : UnicodeString(u": ");
    const UnicodeString Label = GetOwnLabel().GetText();
    if (!Label.empty()) {
        Text += Separator + Label;
    } else if (Type == BusTypes::CleanFeed && Mixer != nullptr) {
        if (IFaderCh* Channel = GetSourceChannel())
            if (IPXObject* ChannelObject = Channel->GetFaderChPXObject())
                Text += Separator + ChannelObject->GetDisplayName();
    }
    if (Asked != nullptr) {
        if (Asked == &FTalk[0])
            Text += u".Talk 1 Condition";
        else if (Asked == &FTalk[1])
            Text += u".Talk 2 Condition";
        if (Asked == &FTalk[2])
            Text += u".Talk 3 Condition";
        else if (Asked == &FTalk[3])
            Text += u".Talk 4 Condition";
    }
    return Text;
}

bool TSumBus::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"MixerID, Label, LimiterOn, CFOutGainOff, Threshold, Release, CFSource, SelectorList,Talk1, "
                       u"Talk2, Talk3, Talk4, BusNumber, BusFormat, SignalType, BusType, Master_Pot");
    return true;
}

// ---- copy

int32_t TSumBus::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSumBus*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().AssignFrom(&Other->GetOwnLabel());
    for (const char16_t* Name : {u"BusFormat", u"BusNumber", u"BusType", u"SelectorList", u"Master_Pot"}) {
        TVAQPropertyData Value;
        if (Other->GetPropData(Name, Value))
            SetPropData(Name, Value);
    }
    for (size_t Index = 0; Index < FTalk.size(); ++Index)
        FTalk[Index].AssignFrom(&Other->FTalk[Index]);
    FOptions = Other->FOptions;
    for (const char16_t* Name : {u"Threshold", u"Release"}) {
        TVAQPropertyData Value;
        if (Other->GetPropData(Name, Value))
            SetPropData(Name, Value);
    }
    UpdateProperties();
    return 1;
}

// ---- the list's hooks

void TSumBus::AfterAdd() {
    TPXXMLObject::AfterAdd();
    AttachBusResources();
}

void TSumBus::BeforeDelete() {
    ReleaseBusResources();
    TPXXMLObject::BeforeDelete();
}

void TSumBus::ReleaseBusResources() {
    if (GetProviderList()->Size() > 0)
        if (TAudioIDProvider* Provider = GetProviderList()->GetProviderAt(0))
            Provider->SetOwnerDevice(GetDevice(), true);
    SetBusType(BusTypes::Unplaced);
}

} // namespace Pxd_ns
