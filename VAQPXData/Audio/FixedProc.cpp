// TFixedProc: construction with its properties and functions, the stream, the stereo and source rules, "SpecialInfo",
// the copy, the provided signals and ids, and the questions of the editor.
#include "VAQPXData/Audio/FixedProc.h"

#include "Platform/Format.h"
#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Audio/FixedProcFct.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t FixedProcOwnerKind = 13;
// The source selects one sub-channel of its range: its format bits (22-23) say stereo.
constexpr uint32_t FixedProcSingleSubChannelMode = 1;
// Output functions and super output functions, the sources whose fourth channel pairs.
constexpr int32_t FixedProcOutputFctType = 7;
constexpr int32_t FixedProcSuperOutputFctType = 9;
constexpr uint32_t FixedProcPairPosition = 3;
constexpr uint8_t FixedProcNoSubChannel = 255;
constexpr uint32_t FixedProcMaxSnapshotNr = 256;
constexpr uint32_t FixedProcMaxTermType = 255;

uint32_t FixedProcSubChannelMode(IAudioID& ID) {
    return (ID.GetAudioIDValue() >> AudioIDBits::FormatShift) & 0x3u;
}

// The property's own value object when the value is of a kind that carries one.
TAudioID* FixedProcAudioIDOf(const TVAQPropertyData& Value) {
    if (Value.GetKind() != pdkObject)
        return nullptr;
    return dynamic_cast<TAudioID*>(Value.AsObject());
}

} // namespace

std::array<TAudioIDCreationInfo, 2> TFixedProc::CreationInfos() {
    return {TAudioIDCreationInfo(FixedProcOwnerKind, 1, 2, false),
            TAudioIDCreationInfo(FixedProcOwnerKind, 1, 2, true)};
}

TFixedProc::TFixedProc(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, u"TFixedProc", false, 0),
      TSignalProvidingObject(this, nullptr, 0),
      FChainLabel(this, LabelMaxLength, UnicodeString(), vsfIsObjectLabel, nullptr),
      FSource(std::make_unique<TAudioID>(this, AudioObjectIDRegisterOf(*this), u"Source")),
      FFunctions(new TPXObjectVec(FindPXClassID("TFixedProcFct"), this, FunctionsID, u"Fct", 0)) {
    SetClassInfo(FindPXClassID("TFixedProc"));
    SetElemName(u"FIXEDPROC");
    MakeAudioObjectItemID(FItemID, *this, u"Fixed Processing");
    const tacc SourceAccess(PropEvent<&TFixedProc::OnSourceChanging>(this), TVAQPropEvent{});
    const tacc StereoAccess(TVAQPropEvent{}, PropEvent<&TFixedProc::OnStereoChanged>(this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &FChainLabel),
        PropObject(u"Source", FSource.get(), SourceAccess),
        PropBits<7, 1>(u"Stereo", FFlags, ttyp(dtkUInt8, uint8_t{1}, uint8_t{0}, uint8_t{1}), StereoAccess),
        PropBits<6, 1>(u"Save", FFlags, ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{1})),
        PropHeld(u"MixerID", AudioObjectTypeOf(*this, u"PX5_MIXER", *ttypUInt8)),
        PropHeld(u"SnapshotType", AudioObjectTypeOf(*this, u"PX5_SNAPTYPE_CH", *ttypUInt32)),
        PropHeld(u"SnapshotNr",
                 AudioObjectTypeOf(*this, u"PX5_ChSnapNr", ttyp(dtkUInt32, uint32_t{0}, uint32_t{0}, uint32_t{250}))),
        PropFunc<&TFixedProc::ReadSpecialInfo>(u"SpecialInfo", this, ttypUInt8),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TFixedProc::~TFixedProc() {
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
    delete FFunctions;
}

IVAQClass* TFixedProc::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TFixedProc(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

// ---- stream and texts

int16_t TFixedProc::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        StreamAudioObjectProperty(*this, Values, u"Label");
        StreamAudioObjectProperty(*this, Values, u"Source");
        // The two bits of the flag byte, each a value of its own.
        uint8_t Stereo = IsStereo() ? 1 : 0;
        uint8_t Save = (FFlags & SaveBit) != 0 ? 1 : 0;
        Values->DoIO(u"Stereo", Stereo);
        Values->DoIO(u"Save", Save);
        if (Values->GetState() == bfsReading)
            FFlags = static_cast<uint8_t>((FFlags & ~(StereoBit | SaveBit)) | ((Stereo & 1) != 0 ? StereoBit : 0) |
                                          ((Save & 1) != 0 ? SaveBit : 0));
        for (const char16_t* Name : {u"MixerID", u"SnapshotType", u"SnapshotNr"})
            StreamAudioObjectProperty(*this, Values, Name);
    });
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    IBlockObject* Child = FFunctions;
    Filter->DoIONamedBO(u"&Fcts", Child, static_cast<int32_t>(FunctionsID));
    if (Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    Child = GetProviderList();
    Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(ProvidersID));
    return Filter->GetResult();
}

UnicodeString TFixedProc::GetDisplayName() {
    uint32_t Place = 0;
    IBlockObject* Parent = GetParent();
    if (auto* List = Parent != nullptr ? dynamic_cast<IBOBaseVector*>(Parent) : nullptr) {
        const int32_t Index = List->GetIndexOf(this);
        Place = Index >= 0 ? static_cast<uint32_t>(Index) : 0;
    }
    return Platform::Format(u"%s %d %s", GetTypeTag(), static_cast<int32_t>(Place + 1), FChainLabel.GetText());
}

bool TFixedProc::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"Source");
    return true;
}

// ---- copy

int32_t TFixedProc::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TFixedProc*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    // An audio id of another device's chain names a signal this device does not have.
    if (GetDevice() != nullptr && GetDevice() == Other->GetDevice())
        FSource->AssignValue(*Other->FSource);
    SetPropValue(u"Stereo", static_cast<uint8_t>(Other->IsStereo() ? 1 : 0));
    SetPropValue(u"Save", static_cast<uint8_t>((Other->FFlags & SaveBit) != 0 ? 1 : 0));
    FChainLabel.AssignFrom(&Other->FChainLabel);
    FFunctions->DeleteAll();
    FFunctions->AppendCopies(Other->FFunctions);
    return 1;
}

// ---- provided signals and ids

void TFixedProc::AssignIDs() {
    std::array<TAudioIDCreationInfo, 2> Infos = CreationInfos();
    GetProviderList()->CreateProviders(Infos.data(), static_cast<uint32_t>(Infos.size()), GetDevice());
    SetPropValue(u"Stereo", uint8_t{1});
    // Also when "Stereo" was on already and so nothing changed.
    ApplyStereo(true);
    AssignAudioObjectItemID(FItemID ? &*FItemID : nullptr, *this);
}

void TFixedProc::ReleaseIDs() {
    GetProviderList()->ClearAll();
    ReleaseAudioObjectItemID(FItemID ? &*FItemID : nullptr);
}

void TFixedProc::UpdateAudioIDProviders() {
    std::array<TAudioIDCreationInfo, 2> Infos = CreationInfos();
    const uint32_t Format = IsStereo() ? 1 : 0;
    for (TAudioIDCreationInfo& Info : Infos)
        Info.SetFormat(Format);
    GetProviderList()->RecreateProviders(Infos.data(), static_cast<uint32_t>(Infos.size()), GetDevice());
}

IItemIDProvider* TFixedProc::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

// ---- the stereo and source rules

void TFixedProc::OnSourceChanging(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& NewValue,
                                  int32_t Event) {
    if (Event != tevBeforeChange || !IsStereo())
        return;
    TAudioID* Incoming = FixedProcAudioIDOf(NewValue);
    if (Incoming != nullptr && Incoming->GetAudioIDValue() != 0 &&
        FixedProcSubChannelMode(*Incoming) == FixedProcSingleSubChannelMode)
        Incoming->SetSubChannel(0);
}

void TFixedProc::OnStereoChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event == tevAfterChange)
        ApplyStereo(IsStereo());
}

void TFixedProc::ApplyStereo(bool Stereo) {
    for (uint32_t Index = 0; Index < 2; ++Index)
        if (IAudioIDProvider* Provider = GetAudioIDProviderAt(Index))
            Provider->SetStereoMark(Stereo);
    FSource->SetPreferredSubChannel(Stereo ? 0 : FixedProcNoSubChannel);
    if (Stereo && FSource->GetAudioIDValue() != 0 &&
        FixedProcSubChannelMode(*FSource) == FixedProcSingleSubChannelMode && FSource->GetSubChannel() != 0)
        FSource->SetSubChannel(0);
}

// ---- "SpecialInfo"

bool TFixedProc::ReadSpecialInfo(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetSpecialInfo());
    return true;
}

bool TFixedProc::IsSourceOnFourthChannel() {
    IBlockObject* Object = FSource->GetSourceObject();
    IBlockObject* Parent = Object != nullptr ? Object->GetParent() : nullptr;
    auto* List = Parent != nullptr ? dynamic_cast<IBOBaseVector*>(Parent) : nullptr;
    if (List == nullptr)
        return false;
    const int32_t Index = List->GetIndexOf(Object);
    IBaseDevice* Device = GetDevice();
    IFittingProcessor* Fitter = Device != nullptr ? Device->GetDSPFitter() : nullptr;
    TDSPFittingConsts Consts;
    if (Index < 0 || Fitter == nullptr || !Fitter->GetFittingConsts(Consts) || Consts.MinOFCount <= 0)
        return false;
    return static_cast<uint32_t>(Index) % static_cast<uint32_t>(Consts.MinOFCount) == FixedProcPairPosition;
}

uint8_t TFixedProc::GetSpecialInfo() {
    uint8_t Info = 0;
    const int32_t SourceType = FSource->GetAudioIDValue() != 0 ? FSource->GetType() : 0;
    if (IsStereo() && (SourceType == FixedProcOutputFctType || SourceType == FixedProcSuperOutputFctType) &&
        IsSourceOnFourthChannel())
        Info |= SpecialPairBit;
    const uint32_t Number = AudioObjectNumberOf(ReadPropValue(u"SnapshotNr", false));
    if (Number == 0)
        Info |= SpecialNoSnapshotBit;
    else if (!IsSnapshotNrAllowed(Number))
        Info |= SpecialBadSnapshotBit;
    return Info;
}

bool TFixedProc::IsSnapshotNrAllowed(uint32_t Number) {
    IPXObject* TypeObject = GetReferencedObject(u"SnapshotType");
    auto* Type = TypeObject != nullptr ? dynamic_cast<ISnapshotType*>(TypeObject) : nullptr;
    if (Type == nullptr)
        return false;
    if (Number == 0)
        return true;
    if (Number > FixedProcMaxSnapshotNr)
        return false;
    IBaseDevice* Device = GetDevice();
    IBOBaseVector* Positions = Device != nullptr ? Device->GetSnapshotPositionVector() : nullptr;
    IBlockObject* Record = Positions != nullptr ? Positions->GetByID(TypeObject->AsBlockObject()->GetID()) : nullptr;
    auto* Position = Record != nullptr ? dynamic_cast<ISnapshotPosition*>(Record) : nullptr;
    return Position != nullptr && Position->IsSetupAllowed(static_cast<uint8_t>(Number - 1));
}

// ---- the functions

int32_t TFixedProc::GetFixedProcFunction() {
    auto* First = FFunctions->Size() > 0 ? dynamic_cast<TFixedProcFct*>(FFunctions->GetByIndex(0)) : nullptr;
    return First != nullptr ? First->GetType() : 0;
}

uint32_t TFixedProc::CountFunctionsOfType(uint8_t Type) {
    uint32_t Count = 0;
    for (uint32_t Index = 0; Index < FFunctions->Size(); ++Index) {
        auto* Function = dynamic_cast<TFixedProcFct*>(FFunctions->GetByIndex(Index));
        if (Function != nullptr && Function->GetType() == Type)
            ++Count;
    }
    return Count;
}

bool TFixedProc::IsFunctionExcluded(uint8_t Type) {
    const int32_t Mask = GetConst(u"RESOURCE.DSP_PLUGIN_MASK", nullptr, 0, 0);
    Dspfunctions_ns::TDSPFunctionPtr Function = Dspfunctions_ns::TDSPFunctionsInfo::FindFunction(Type, Mask);
    if (!Function)
        return true;
    IPXHWDBPort* Port = GetHWDBPort();
    std::vector<uint32_t> Terms;
    if (Port == nullptr || !Port->GetKeyTerms(u"ExclFixedProc" + Function->Name, Terms))
        return false;
    for (uint32_t Term : Terms) {
        // A term that names no function type (one the database could not resolve) excludes nothing.
        if (Term > FixedProcMaxTermType)
            continue;
        if (CountFunctionsOfType(static_cast<uint8_t>(Term)) != 0)
            return true;
    }
    return false;
}

} // namespace Pxd_ns
