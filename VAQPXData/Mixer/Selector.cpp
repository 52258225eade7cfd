// TSelector: construction with its nine properties, the stream, the texts, the copy and the provided number and
// signals.
#include "VAQPXData/Mixer/Selector.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint16_t SelectorBlockFlags = 2;
constexpr uint32_t SelectorLogicRegister = 1;
constexpr uint32_t SelectorLogicFlags = 2;
constexpr uint8_t SelectorNoPreferredSubChannel = 255;
constexpr uint8_t SelectorRightSubChannel = 1;

// The value of a held property, copied from another object's property of that name.
void SelectorCopyHeld(TPXObject& Target, TPXObject& Source, std::u16string_view Name) {
    TVAQPropertyData Value;
    if (Source.GetPropData(Name, Value))
        Target.SetPropData(Name, Value);
}

} // namespace

std::array<TAudioIDCreationInfo, 2> TSelector::CreationInfos() {
    return {TAudioIDCreationInfo(SignalKind, 1, 2, false), TAudioIDCreationInfo(SignalKind, 1, 2, true)};
}

TSelector::TSelector(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, XMLClassKey, false, SelectorBlockFlags),
      TSignalProvidingObject(this, nullptr, 0),
      FLeft(this, AudioObjectIDRegisterOf(*this), u"Left Source", 1, SelectorNoPreferredSubChannel),
      FRight(this, AudioObjectIDRegisterOf(*this), u"Right Source", 1, SelectorRightSubChannel),
      FLockLogic(this, ProjectValueRegister(GetProject(), SelectorLogicRegister), u"Lock Logic", SelectorLogicFlags) {
    SetClassInfo(FindPXClassID("TSelector"));
    MakeAudioObjectItemID(FItemID, *this, u"Selector");
    SetElemName(u"SELECTOR");
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"LeftSource", &FLeft, taccReadWrite, PresAudioID()),
        PropObject(u"RightSource", &FRight, taccReadWrite, PresAudioID()),
        PropHeld(u"SelectorList", AudioObjectTypeOf(*this, u"PX5_SOURCELIST", *ttypUInt8)),
        PropObject(u"Label", &GetOwnLabel()),
        PropHeld(u"MixerID", AudioObjectTypeOf(*this, u"PX5_MIXER", *ttypUInt8)),
        PropObject(u"LockLogic", &FLockLogic, taccReadWrite, PresLogicID()),
        PropBits<0, 1>(u"Store", FFlags, ttypUInt8),
        PropBits<1, 1>(u"AcceptExternal", FFlags, ttypUInt8),
        PropHeld(u"GLabelID", AudioObjectTypeOf(*this, u"PX_GLABEL_ID", *ttypUInt16)),
    };
    AddProperties(Props);
    FFlags = 0;
}

TSelector::~TSelector() {
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
}

IVAQClass* TSelector::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSelector(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TSelector::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        if (Values->GetPropertyIO() != nullptr)
            Values->DoIOPropertyManager(this);
    });
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    IBlockObject* Child = GetProviderList();
    Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(ProvidersID));
    return Filter->GetResult();
}

UnicodeString TSelector::GetDisplayName() {
    int32_t Index = -1;
    IBlockObject* Parent = GetParent();
    if (auto* List = Parent != nullptr ? dynamic_cast<IBOBaseVector*>(Parent) : nullptr)
        Index = List->GetIndexOf(this);
    return Platform::Format(u"%s %d %s", GetTypeTag(), Index + 1, GetOwnLabel().GetText());
}

UnicodeString TSelector::GetName(bool WithDevice) {
    const UnicodeString Own = TPXObject::GetName();
    if (!WithDevice)
        return Own;
    IBaseDevice* Device = GetDevice();
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    const UnicodeString DeviceName = DeviceObject != nullptr ? DeviceObject->GetName() : UnicodeString();
    return Platform::Format(u"%s.%s", DeviceName, Own);
}

int32_t TSelector::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSelector*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().AssignFrom(&Other->GetOwnLabel());
    FLeft.AssignValue(Other->FLeft);
    FRight.AssignValue(Other->FRight);
    FLockLogic.AssignFrom(&Other->FLockLogic);
    for (const char16_t* Name : {u"SelectorList", u"MixerID", u"GLabelID"})
        SelectorCopyHeld(*this, *Other, Name);
    SetPropValue(u"Store", static_cast<uint8_t>(Other->FFlags & 1));
    SetPropValue(u"AcceptExternal", static_cast<uint8_t>((Other->FFlags >> 1) & 1));
    return 1;
}

void TSelector::InitProvidedIDs() {
    AssignAudioObjectItemID(FItemID ? &*FItemID : nullptr, *this);
    std::array<TAudioIDCreationInfo, 2> Infos = CreationInfos();
    // The list is replaced: a second call leaves two providers, not four.
    if (GetProviderList()->Size() > Infos.size())
        GetProviderList()->ClearAll();
    GetProviderList()->CreateProviders(Infos.data(), static_cast<uint32_t>(Infos.size()), GetDevice());
}

void TSelector::ReleaseProvidedIDs() {
    GetProviderList()->ClearAll();
    ReleaseAudioObjectItemID(FItemID ? &*FItemID : nullptr);
}

IItemIDProvider* TSelector::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

} // namespace Pxd_ns
