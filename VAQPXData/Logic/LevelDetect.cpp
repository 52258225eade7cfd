// TLevelDetect: construction, the format and mode rules, the sources, the stream, copies and the display names of
// the outputs.
#include "VAQPXData/Logic/LevelDetect.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Logic/ProviderFollow.h"

#include <algorithm>
#include <iterator>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The project's register of audio ids.
constexpr uint32_t LevelDetectAudioRegister = 2;
constexpr uint16_t LevelDetectSourceGroup = 2;
constexpr char16_t LevelDetectSourceGroupName[] = u"MC_SOURCES";
constexpr uint8_t LevelDetectFormatMask = 0x03;
constexpr uint8_t LevelDetectModeMask = 0x60;
constexpr uint8_t LevelDetectLRModeBit = 0x80;
// A value not read from a stream (the stored ones are below 4).
constexpr uint8_t LevelDetectNotRead = 0xFF;

constexpr const char16_t* LevelDetectChannelNames[] = {u"Left", u"Right",         u"Center",
                                                       u"LFE",  u"Left Surround", u"Right Surround"};

TValueRegister* LevelDetectAudioRegisterOf(TPXObject& Object) {
    return ProjectValueRegister(Object.GetProject(), LevelDetectAudioRegister);
}

// The number a property value stands for: an integer, or the number of an id value.
uint32_t LevelDetectNumberOf(const TVAQPropertyData& Value) {
    if (Value.GetKind() == pdkObject)
        if (const auto* Number = dynamic_cast<const THexNum<unsigned int>*>(Value.AsObject()))
            return Number->GetValue();
    return Value.AsUInt32();
}

// "Format" and "Mode" are of the named data types when they are registered, else plain numbers.
ttyp LevelDetectTypeOf(TPXObject* Owner, const char16_t* TypeName) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) != nullptr)
        return ttyp(UnicodeString(TypeName), Owner, static_cast<IVAQPropertyManager*>(Owner));
    return ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{3});
}

void StreamLevelDetectProperty(TPXObject& Object, TBlockFilter* Filter, std::u16string_view Name) {
    TVAQPropertyRef Ref = Object.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
}

// Whether the filter reads a stream of a data version below the one given; a stream without a data
// version (an object copy) is never old.
bool ReadsDataBefore(TBlockFilter* Filter, uint32_t Version) {
    const TBlockFilterVersion* Record = Filter->GetVersion();
    return Filter->GetState() == bfsReading && Record != nullptr && Record->FileVersionRead.GetValue() != 0 &&
           Filter->IsFileVersionLess(Version);
}

// "Level": the value less 40 as "%3.0f", in LU in the loudness mode, else in dB. The mode is read from the
// detector's flag byte: the value of the mode's data type has no number while its list is not loaded.
UnicodeString ShowLevelDetectThreshold(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam&) {
    auto* Detector = Owner != nullptr ? dynamic_cast<TLevelDetect*>(Owner) : nullptr;
    const bool Loudness = Detector != nullptr && Detector->GetMode() == TLevelDetect::LoudnessMode;
    return Platform::Format(u"%3.0f", static_cast<double>(Value) - 40.0) + (Loudness ? u" LU" : u" dB int");
}

tpres* LevelDetectThresholdPresentation() {
    static tpres Presentation(2, TVAQVarParam(tpres::FormatterParam(&ShowLevelDetectThreshold)));
    return &Presentation;
}

// The XML (6) and JSON (7) forms.
bool IsTextFilter(TBlockFilter* Filter) {
    const int32_t Type = Filter->GetFilterType();
    return Type == 6 || Type == 7;
}

} // namespace

TLevelDetect::TLevelDetect(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, u"TLevelDetect", false, ClassKeyElemNameFlag),
      FSources(new TBVIVector<TAudioID>(this, LevelDetectAudioRegisterOf(*this), SourcesChildID, u"MCSource", 0)),
      FBase(std::make_unique<TLogicProviderID>(this, LevelKind, 2, 0, nullptr)),
      FLevel(std::make_unique<TLogicProviderID>(this, LevelKind, FBase->GetBaseStorage(), 0)),
      FCorrelation(std::make_unique<TLogicProviderID>(this, CorrelationKind, FBase->GetBaseStorage(), 1)) {
    SetClassInfo(FindPXClassID("TLevelDetect"));
    SetElemName(u"LV");
    IPXProject* Project = GetProject();
    FItemProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr,
                          FindNamedIDScheme(u"Level Detect"), CachedCast<IIDSpace>(Parent), true);
    const tacc ReadOnly(1, 0);
    const tacc FormatAccess(PropEvent<&TLevelDetect::FormatBeforeChange>(this),
                            PropEvent<&TLevelDetect::FormatAfterChange>(this));
    const tacc ModeAccess(TVAQPropEvent{}, PropEvent<&TLevelDetect::ModeAfterChange>(this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropObject(u"BaseLogicProviderID", FBase.get(), ReadOnly),
        PropObject(u"LevelProviderID", FLevel.get(), ReadOnly),
        PropObject(u"CorrelDetectProviderID", FCorrelation.get(), ReadOnly),
        PropHeld(u"OldSource", ttyp(dtkUInt32, uint32_t{0}, uint32_t{0}, uint32_t{0xFFFFFFFF})),
        PropHeld(u"Level", ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255}), taccReadWrite,
                 LevelDetectThresholdPresentation()),
        PropBits<7, 1>(u"LRMode", FFlags, ttypUInt8),
        PropBits<0, 2>(u"Format", FFlags, LevelDetectTypeOf(this, u"PX5_LV_FORMAT"), FormatAccess),
        PropBits<5, 2>(u"Mode", FFlags, LevelDetectTypeOf(this, u"PX5_LV_MODE"), ModeAccess),
        PropHeld(u"Hold", ttyp(dtkUInt16, uint16_t{0}, uint16_t{0}, uint16_t{65535}), taccReadWrite,
                 PresTenthSeconds2()),
        PropHeld(u"Correlation", ttyp(dtkInt8, int8_t{0}, -128, 127), taccReadWrite, PresTenth()),
        PropHeld(u"Attack", ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255}), taccReadWrite, PresMilliseconds()),
        PropHeld(u"Release", ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255}), taccReadWrite,
                 PresHundredthSeconds()),
    };
    AddProperties(Props);
    // The sources follow the format from the start, so that a new detector reads back as it was written.
    RebuildMCSources();
}

TLevelDetect::~TLevelDetect() {
    DeleteDynaPropGroup(LevelDetectSourceGroupName);
    FCorrelation.reset();
    FLevel.reset();
    FBase.reset();
    if (FItemProvider)
        FItemProvider->Withdraw();
    FItemProvider.reset();
    delete FSources;
}

IVAQClass* TLevelDetect::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TLevelDetect(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

bool TLevelDetect::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXXMLObject::SetID(ID, Mode);
    if (FItemProvider && GetID() != Old)
        FItemProvider->OwnerIDChanged(GetID());
    return Changed;
}

IItemIDProvider* TLevelDetect::GetItemIDProvider() {
    return FItemProvider ? &*FItemProvider : nullptr;
}

ILogicProviderID* TLevelDetect::GetLogicProvider(uint32_t Index, uint32_t Selector) {
    if (Selector != 0)
        return FBase.get();
    if (Index == 0)
        return FLevel.get();
    if (Index == 1)
        return FCorrelation.get();
    return nullptr;
}

uint32_t TLevelDetect::ChannelsOfFormat(uint8_t Format) noexcept {
    switch (Format & LevelDetectFormatMask) {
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

// ---- the format and mode rules

bool TLevelDetect::SetFormat(uint8_t Format) {
    const int32_t Code = SetPropData(u"Format", TVAQPropertyData(static_cast<unsigned int>(Format)));
    return Code >= 0 && GetFormat() == (Format & LevelDetectFormatMask);
}

void TLevelDetect::FormatBeforeChange(IVAQProperty*, const TVAQPropertyData& OldValue, const TVAQPropertyData& NewValue,
                                      int32_t Event) {
    if (Event != tevBeforeChange)
        return;
    // Six channels only in the loudness mode.
    if (LevelDetectNumberOf(NewValue) > 1 && GetMode() != LoudnessMode)
        const_cast<TVAQPropertyData&>(NewValue).Assign(OldValue, true);
}

void TLevelDetect::FormatAfterChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    RebuildMCSources();
}

void TLevelDetect::ModeAfterChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& NewValue,
                                   int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (LevelDetectNumberOf(NewValue) == LoudnessMode) {
        IBaseDevice* Device = GetDevice();
        auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
        TVAQPropertyData Level;
        if (Device != nullptr && Device->GetDeviceKind() == 7 && DeviceObject != nullptr &&
            DeviceObject->AsPropertyManager()->GetPropData(u"LevelR128", Level))
            SetPropValue(u"Correlation", static_cast<int8_t>(Level.AsInt32()));
    } else {
        SetPropValue(u"Correlation", int8_t{0});
        if (GetFormat() != 0)
            SetFormat(1);
    }
    if (FItemProvider)
        FItemProvider->ValidateReferences();
}

// ---- sources

void TLevelDetect::RebuildMCSources() {
    const uint32_t Count = ChannelsOfFormat(GetFormat());
    // The source properties point into the list: they go before it changes.
    DeleteDynaPropGroup(LevelDetectSourceGroupName);
    if (FSources->Size() != Count)
        FSources->Resize(Count, TAudioID(FSources, LevelDetectAudioRegisterOf(*this), UnicodeString()));
    for (uint32_t Index = 0; Index < Count; ++Index) {
        TAudioID& Source = (*FSources)[Index];
        Source.SetName(Count == 1 ? UnicodeString(u"Mono Source") : UnicodeString(LevelDetectChannelNames[Index]));
        Source.SetChannelIndex(static_cast<uint8_t>(Index));
    }
    const uint16_t Group = AddDynaPropGroup(LevelDetectSourceGroupName, LevelDetectSourceGroup);
    for (uint32_t Index = 0; Index < Count; ++Index) {
        TVAQPropertyInfoTypesEx Info = PropObject(Platform::Format(u"MCSOURCE_%d", static_cast<int32_t>(Index)),
                                                  &(*FSources)[Index], taccReadWrite, PresAudioID());
        AddDynaProp(Info, Group, true);
    }
    UpdateProperties();
}

void TLevelDetect::InferFormatFromSources(uint32_t Count) {
    uint8_t Format = 1;
    uint8_t Mode = 0;
    switch (Count) {
    case 1:
        Format = 0;
        break;
    case 6:
        Format = 2;
        Mode = LoudnessMode;
        break;
    case 0:
        Format = 3;
        break;
    default:
        break;
    }
    FFlags = static_cast<uint8_t>((FFlags & ~(LevelDetectFormatMask | LevelDetectModeMask)) | Format | Mode << 5);
}

void TLevelDetect::InitNewDetector() {
    if (FItemProvider)
        FItemProvider->AssignNewID();
    SetFormat(1);
    SetPropValue(u"Release", uint8_t{70});
}

void TLevelDetect::ClearProvidedReferences() {
    FLevel->ClearReferences();
    FCorrelation->ClearReferences();
    if (FItemProvider)
        FItemProvider->Release(nullptr);
}

// ---- stream

int16_t TLevelDetect::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    const uint16_t OldBase = FBase->GetLogicBase();
    uint8_t FormatValue = GetFormat();
    uint8_t ModeValue = GetMode();
    StreamValuesBlock(Filter, [&](TBlockFilter* Sub) {
        for (const char16_t* Name : {u"Label", u"BaseLogicProviderID", u"OldSource", u"Level", u"LRMode", u"Hold",
                                     u"Correlation", u"Attack", u"Release"})
            StreamLevelDetectProperty(*this, Sub, Name);
        // Appended after the earlier layout: a binary stream of that layout ends before them (the text
        // forms find values by name, and a block end there would start a list).
        const bool Positional = !IsTextFilter(Sub);
        if (Reading)
            FormatValue = ModeValue = LevelDetectNotRead;
        if (Reading && Positional)
            Sub->AllowBlockEnd();
        Sub->DoIO(u"Format", FormatValue);
        if (Reading && Positional)
            Sub->AllowBlockEnd();
        Sub->DoIO(u"Mode", ModeValue);
    });
    if (Reading && FBase->GetLogicBase() != OldBase) {
        FollowMovedBase(*FLevel);
        FollowMovedBase(*FCorrelation);
    }
    const bool WithSources = (Filter->GetFlags() & bffValuesOnly) == 0;
    if (WithSources && Filter->GetResult() < bfrFirstError) {
        // A read replaces the sources the properties point into: the properties go first.
        const int32_t State = Filter->GetState();
        if (State == bfsReading || State == bfsInitValues)
            DeleteDynaPropGroup(LevelDetectSourceGroupName);
        IBlockObject* Child = FSources;
        Filter->DoIONamedBO(u"&MCSources", Child, static_cast<int32_t>(SourcesChildID));
    }
    if (!Reading)
        return Filter->GetResult();
    if (FormatValue != LevelDetectNotRead) {
        FFlags = static_cast<uint8_t>((FFlags & ~LevelDetectFormatMask) | (FormatValue & LevelDetectFormatMask));
        if (ModeValue != LevelDetectNotRead)
            FFlags = static_cast<uint8_t>((FFlags & ~LevelDetectModeMask) | (ModeValue & 0x03) << 5);
    } else if (WithSources) {
        InferFormatFromSources(FSources->Size());
    }
    if (ReadsDataBefore(Filter, LRModeDataVersion))
        FFlags = static_cast<uint8_t>(FFlags & ~LevelDetectLRModeBit);
    UpdateProperties();
    // Also after a read that broke off: the sources follow the format.
    RebuildMCSources();
    return Filter->GetResult();
}

void TLevelDetect::AfterReadHook(TBlockFilter* Filter) {
    TPXXMLObject::AfterReadHook(Filter);
    RebuildMCSources();
}

// ---- copies, search names, display names

int32_t TLevelDetect::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TLevelDetect*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    FFlags = static_cast<uint8_t>((FFlags & ~(LevelDetectFormatMask | LevelDetectModeMask)) |
                                  (Other->FFlags & (LevelDetectFormatMask | LevelDetectModeMask)));
    for (const char16_t* Name : {u"Level", u"Hold", u"Correlation", u"Attack", u"Release"}) {
        TVAQPropertyData Value;
        if (Other->GetPropData(Name, Value))
            SetPropData(Name, Value);
    }
    DeleteDynaPropGroup(LevelDetectSourceGroupName);
    const uint32_t Count = Other->FSources->Size();
    FSources->Resize(Count, TAudioID(FSources, LevelDetectAudioRegisterOf(*this), UnicodeString()));
    if (GetDevice() == Other->GetDevice())
        for (uint32_t Index = 0; Index < Count; ++Index)
            (*FSources)[Index] = (*Other->FSources)[Index];
    UpdateProperties();
    RebuildMCSources();
    return 1;
}

bool TLevelDetect::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"Label, Level, Format, EBUMeter, Hold, Correlation, Attack, Release");
    return true;
}

UnicodeString TLevelDetect::GetLogicSourceName(ILogicProviderID* Provider, ILogicID* ID) {
    if (Provider == nullptr && ID != nullptr)
        Provider = ID->GetProvider();
    const bool Correlation = Provider != nullptr && Provider == static_cast<ILogicProviderID*>(FCorrelation.get());
    const uint8_t Kind = Correlation ? CorrelationKind : LevelKind;
    ILogicProviderID* Named =
        Correlation ? static_cast<ILogicProviderID*>(FCorrelation.get()) : static_cast<ILogicProviderID*>(FLevel.get());
    uint32_t Position = GetShownNumber();
    if (auto* Container = CachedCast<IBOBaseVector>(GetParent()))
        if (const int32_t Index = Container->GetIndexOf(this); Index >= 0)
            Position = static_cast<uint32_t>(Index) + 1;
    UnicodeString Text = Platform::Format(u"%s %d", UnicodeString(GetLogicProviderKindShortName(Kind, Named)),
                                          static_cast<int32_t>(Position));
    const UnicodeString Label = GetOwnLabel().GetText();
    if (!Label.empty())
        Text += Platform::Format(u" %s", Label);
    return Text;
}

} // namespace Pxd_ns
