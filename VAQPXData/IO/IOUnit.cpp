// The I/O unit: construction, declared properties, accessors and the device's register.
#include "VAQPXData/IO/IOUnit.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/Keys/Display.h"
#include "VAQPXData/Keys/FaderEncoder.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"

#include <atomic>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

std::atomic<int32_t> DefaultModeBit{0};

// The marker GetConst answers for a key that no source defines.
constexpr int32_t UndefinedConst = 0x7FFFFFFA;

const TVAQClassID* ClassIDOf(std::string_view Name) {
    static const TVAQClassID Empty{};
    const TVAQClassID* ID = FindPXClassID(Name);
    return ID != nullptr ? ID : &Empty;
}

// The provider's address record: base bits 0-14, output bit 15; its info record: size bits 0-15.
constexpr uint32_t ProviderBase(uint32_t Addr) noexcept {
    return Addr & 0x7FFF;
}
constexpr bool ProviderIsOutput(uint32_t Addr) noexcept {
    return (Addr & 0x8000) != 0;
}

} // namespace

int32_t GetDefaultModeBit() noexcept {
    return DefaultModeBit.load(std::memory_order_relaxed);
}

void SetDefaultModeBit(int32_t Bit) noexcept {
    DefaultModeBit.store(Bit, std::memory_order_relaxed);
}

TIOUnit::TIOUnit(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, u"TIOUnit", true, 2),
      TDSPModule(this),
      FPropertyData(this, 14, u"Properties"),
      FEncodersProvider(this, 0, 0, false, nullptr),
      FPotProviders(this),
      FAudioProviders(ClassIDOf("TAudioIDProvider"), this, 128, u"AudioProviderID", 0),
      FChannels(ClassIDOf("TIOChannel"), this, 4, u"Channel", 0),
      FConnections(&ClassID_TIOUnitPortConnect, this, 6, u"Vector", 0),
      FRoutings(&ClassID_TIOUnitRouting, this, 7, u"Routing", 0),
      FRoutingAddrs(&ClassID_TIOUnitRoutingAddr, this, 8, u"RoutingAddr", 0),
      FDisplays(&ClassID_TDisplay, this, 9, u"Display", 0),
      FFaderEncoders(&ClassID_TFaderEncoder, this, 10, u"FaderEncoder", 0),
      FGPIs(&ClassID_TInputLogic, this, 11, u"GPI", 0),
      FGPOs(&ClassID_TOutputLogic, this, 12, u"GPO", 0),
      FSubUnits(this, 5, u"Subunit"),
      FComponents(this, 15, u"Components"),
      FInterfaceNames(this, 13, u"InterfaceNames"),
      FACIPots(FPotProviders, this) {
    SetClassInfo(&ClassID_TIOUnit);
    // Key-carrier mode 0: the plain carrier.
    FKeyCarrier = new TKeyCarrierUnit(this);
    SetElemName(u"IOUNIT");
    DeclareProperties();
    // The declarations leave their types' values in the fields; a new unit starts with the data
    // model's values.
    FMixerID = NoMixer;
    FPFaderOffset = NewPFaderOffset;
    FMaxLevels = 0;
    FMaxLevels_3_4 = 0;
    FKeyCarrierMode = 0;
    UpdateProperties();
    EnterRegister();
    AddLiveUnit(this);
}

TIOUnit::~TIOUnit() {
    // First out of the device's register, unless the device itself is going.
    LeaveRegister();
    ForgetLiveUnit(this);
    FPotProviders.DeleteAll();
    // The carrier sees that the unit holds none while it goes, and leaves the unit alone.
    TKeyCarrierUnit* Carrier = FKeyCarrier;
    FKeyCarrier = nullptr;
    delete Carrier;
}

IVAQClass* TIOUnit::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TIOUnit(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

void TIOUnit::DeclareProperties() {
    const TVAQPropEvent NoEvent;
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Description", &GetOwnLabel()),
        PropBits<0, 8>(u"MixerID", FMixerID, ttyp(UnicodeString(u"PX5_MIXER"), this, this),
                       tacc::WithWriteHook(PropWriteHook<&TIOUnit::MixerIDWrite>(this))),
        PropMember(u"MaxLevels_1_2", FMaxLevels, ttypUInt16),
        PropBits<0, 8>(u"MaxLevelIn", FMaxLevels, ttyp(dtkInt8, int8_t{-9}, -128, 127),
                       tacc(tamDirect, tamDirect, NoEvent, PropEvent<&TIOUnit::MaxLevelInChanged>(this))),
        PropBits<8, 8>(u"MaxLevelOut", FMaxLevels, ttyp(dtkInt8, int8_t{-9}, -128, 127)),
        PropHeld(u"LocationID", ttyp(UnicodeString(u"PX5_LOCATION"), this, this)),
        PropMember(u"PFader", FPFaderOffset, ttyp(UnicodeString(u"PX5_FADERCONTROL"), this, this)),
        PropHeld(u"DefaultView", ttyp(UnicodeString(u"PX5_TFT_VIEW_MASTER_DFLT"), this, this)),
        PropHeld(u"AccessView", ttyp(UnicodeString(u"PX5_TFT_VIEW_MASTER"), this, this)),
        PropHeld(u"TFTGroup", ttyp(UnicodeString(u"PX5_TFT_VIEWGROUP"), this, this),
                 tacc(tamDirect, tamDirect, NoEvent, PropEvent<&TIOUnit::TFTGroupChanged>(this))),
        PropMember(u"ComponentID", FComponentID, ttypUInt16),
        PropMember(u"PackageID", FPackageID, ttypUInt16),
        PropMember(u"ChildId", FChildId, ttypUInt16),
        PropMember(u"DefaultUnitId", FDefaultUnitId, ttypUInt16),
        PropFunc<&TIOUnit::GetDiffPFaderAssoc>(u"DiffPFaderAssoc", this, ttypInt32),
        PropFunc<&TIOUnit::GetHasGaps>(u"HasGaps", this, ttypBool),
        PropFunc<&TIOUnit::GetHasFader>(u"HasFader", this, ttypBool),
        PropFunc<&TIOUnit::GetInvertFader, &TIOUnit::SetInvertFader>(u"InvertFader", this, ttypUInt8),
        PropFunc<&TIOUnit::GetZerodbTop, &TIOUnit::SetZerodbTop>(u"ZerodbTop", this, ttypUInt8),
        PropFunc<&TIOUnit::GetFaderSpeed, &TIOUnit::SetFaderSpeed>(u"FaderSpeed", this, ttypUInt8),
        PropHeld(u"FEBInternal", ttypUInt8),
        PropFunc<&TIOUnit::GetFaderEncoderBusValue, &TIOUnit::SetFaderEncoderBusValue>(u"FaderEncoderBus", this,
                                                                                       ttypUInt8),
        PropMember(u"KeyCarrierMode", FKeyCarrierMode, ttypUInt8,
                   tacc(tamDirect, tamDirect, NoEvent, PropEvent<&TIOUnit::KeyCarrierModeChanged>(this))),
        PropFunc<&TIOUnit::GetAudioBaseInput>(u"AudioBaseInput", this, ttypUInt32),
        PropFunc<&TIOUnit::GetAudioBaseOutput>(u"AudioBaseOutput", this, ttypUInt32),
        PropFunc<&TIOUnit::GetAudioRangeInput>(u"AudioRangeInput", this, ttypUInt32),
        PropFunc<&TIOUnit::GetAudioRangeOutput>(u"AudioRangeOutput", this, ttypUInt32),
        PropFunc<&TIOUnit::GetLabelValue, &TIOUnit::SetLabelValue>(u"Label", this, ttypText127,
                                                                   PropEvent<&TIOUnit::LabelBeforeChange>(this),
                                                                   PropEvent<&TIOUnit::LabelAfterChange>(this)),
        PropFunc<&TIOUnit::GetEncPerStrip>(u"EncPerStrip", this, ttypUInt32),
        PropFunc<&TIOUnit::GetTypeText>(u"Type", this, ttypText127),
        PropFunc<&TIOUnit::GetModeBitsValue, &TIOUnit::SetModeBitsValue>(u"ModeBits", this, ttypUInt32),
        PropFunc<&TIOUnit::GetTypeIDValue>(u"TypeID", this, ttypUInt32),
        PropFunc<&TIOUnit::GetUnitIDText>(u"UnitID", this, ttypText127),
        PropHeld(u"AccessGroup", ttyp(UnicodeString(u"PX5_ACCESS_GROUP"), this, this),
                 tacc(tamDirect, tamDirect, NoEvent, PropEvent<&TIOUnit::AccessGroupChanged>(this))),
        PropFunc<&TIOUnit::GetMetaTypeID>(u"MetaTypeID", this, ttypUInt32),
        PropFunc<&TIOUnit::GetAssistantInfo>(u"AssistantInfo", this, ttypText127),
        PropFunc<&TIOUnit::GetOptionsValue>(u"Options", this, ttypUInt8),
        PropMember(u"MaxLevels_3_4", FMaxLevels_3_4, ttypUInt16),
        PropBits<0, 8>(u"MaxLevel3", FMaxLevels_3_4, ttyp(dtkInt8, int8_t{0}, -128, 127)),
        PropBits<8, 8>(u"MaxLevel4", FMaxLevels_3_4, ttyp(dtkInt8, int8_t{0}, -128, 127)),
    };
    static_assert(std::size(Props) == 40);
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

bool TIOUnit::SetParent(IBlockObject* NewParent) {
    // The register of the device left behind is told while the unit still finds that device.
    if (NewParent != GetParent())
        LeaveRegister();
    const bool Changed = TPXXMLObject::SetParent(NewParent);
    EnterRegister();
    return Changed;
}

// ---- the device's register

void TIOUnit::EnterRegister() {
    if (FRegistered)
        return;
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr || Device->IsDeviceDestroying())
        return;
    Device->AddUnitToRegister(this);
    FRegistered = true;
}

void TIOUnit::LeaveRegister() {
    if (!FRegistered)
        return;
    FRegistered = false;
    // A device in its destruction is not called: its register goes with it.
    IBaseDevice* Device = GetDevice();
    if (Device != nullptr && !Device->IsDeviceDestroying())
        Device->RemoveUnitFromRegister(this);
}

// ---- names

UnicodeString TIOUnit::GetName(bool Long) {
    const UnicodeString Label = GetOwnLabel().GetText();
    TIOUnit* Meta = Long ? GetMetaUnit() : nullptr;
    if (Meta == nullptr || Meta == this)
        return Label;
    if (Label.IsEmpty())
        return Platform::Format(u"%s.%d-%d", Meta->GetName(true), static_cast<int32_t>(FTypeID),
                                static_cast<int32_t>(GetID()));
    return Platform::Format(u"%s.%s", Meta->GetName(true), Label);
}

TIOUnit* TIOUnit::GetMetaUnit() {
    if (FMetaUnitId == 0)
        return nullptr;
    IBaseDevice* Device = GetDevice();
    IIOUnit* Unit = Device != nullptr ? Device->FindRegisteredUnit(FMetaUnitId) : nullptr;
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? dynamic_cast<TIOUnit*>(Object) : nullptr;
}

// ---- part

Hwinfo_ns::IHWInfo* TIOUnit::GetPartInfo() {
    if (FTypeID == 0)
        return nullptr;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    return Queries.GetPartInfo(static_cast<int32_t>(FTypeID));
}

Hwinfo_ns::IHWInfo* TIOUnit::GetMode() {
    Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    return Part != nullptr ? Part->FindModeRecord(FModeBits) : nullptr;
}

uint32_t TIOUnit::GetModeIDValue() {
    Hwinfo_ns::IHWInfo* Mode = GetMode();
    IBlockObject* Block = Mode != nullptr ? Mode->GetBlockObjectIntf() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

void TIOUnit::SetPartTypeClassName() {
    SetXMLClass(Platform::Format(u"PartType.%d", static_cast<int32_t>(FTypeID)));
}

uint32_t TIOUnit::CountUnits() {
    return FChildId == 0 ? 1 + CountChildUnits() : 0;
}

// ---- connections and providers

IIOUnitPortConnect* TIOUnit::GetPortConnectionDirect(uint16_t Port) {
    // The first of several with the same block id (damaged or older data) answers.
    const uint32_t Count = FConnections.Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IBlockObject* Element = FConnections.GetByIndex(Index);
        if (Element != nullptr && Element->GetID() == Port)
            return dynamic_cast<IIOUnitPortConnect*>(Element);
    }
    return nullptr;
}

IAudioIDProvider* TIOUnit::GetAudioIDProviderAt(uint32_t Index) {
    IBlockObject* Element = Index < FAudioProviders.Size() ? FAudioProviders.GetByIndex(Index) : nullptr;
    return Element != nullptr ? dynamic_cast<IAudioIDProvider*>(Element) : nullptr;
}

IAudioIDProvider* TIOUnit::FindProvider(bool Output) {
    // Of the first two providers, the one with the direction.
    for (uint32_t Index = 0; Index < 2; ++Index)
        if (IAudioIDProvider* Provider = GetAudioIDProviderAt(Index);
            Provider != nullptr && ProviderIsOutput(Provider->GetAddrRecord()) == Output)
            return Provider;
    return nullptr;
}

// ---- port manager

bool TIOUnit::HasGaps() {
    return GetConst(u"RESOURCE.HasGaps", nullptr, 0, 0) == 1;
}

int32_t TIOUnit::GetConstValue(const UnicodeString& Name, uint32_t Flags) {
    return GetConst(std::u16string_view(Name.c_str(), Name.Length()), nullptr, 0, Flags);
}

// ---- property access

bool TIOUnit::GetDiffPFaderAssoc(TVAQPropertyData& Value) {
    const int32_t Const = GetConst(u"RESOURCE.PORTID_DIFF_PFADER_ASSOC", nullptr, 0, 0);
    if (Const == UndefinedConst)
        return false;
    Value = TVAQPropertyData(Const);
    return true;
}

bool TIOUnit::GetHasGaps(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetConst(u"RESOURCE.HasGaps", nullptr, 0, 0) == 1);
    return true;
}

bool TIOUnit::GetHasFader(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetConst(u"RESOURCE.HasFader", nullptr, 0, 0) == 1);
    return true;
}

bool TIOUnit::GetAudioBaseInput(TVAQPropertyData& Value) {
    IAudioIDProvider* Provider = GetInputProvider();
    Value = TVAQPropertyData(Provider != nullptr ? ProviderBase(Provider->GetAddrRecord()) : 0u);
    return true;
}

bool TIOUnit::GetAudioBaseOutput(TVAQPropertyData& Value) {
    IAudioIDProvider* Provider = GetOutputProvider();
    Value = TVAQPropertyData(Provider != nullptr ? ProviderBase(Provider->GetAddrRecord()) + 0x8000u : 0u);
    return true;
}

bool TIOUnit::GetAudioRangeInput(TVAQPropertyData& Value) {
    IAudioIDProvider* Provider = GetInputProvider();
    Value = TVAQPropertyData(Provider != nullptr ? Provider->GetInfoRecord() & 0xFFFFu : 0u);
    return true;
}

bool TIOUnit::GetAudioRangeOutput(TVAQPropertyData& Value) {
    IAudioIDProvider* Provider = GetOutputProvider();
    Value = TVAQPropertyData(Provider != nullptr ? Provider->GetInfoRecord() & 0xFFFFu : 0u);
    return true;
}

bool TIOUnit::GetLabelValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetName(false));
    return true;
}

bool TIOUnit::SetLabelValue(const TVAQPropertyData& Value) {
    SetLabel(Value.AsString());
    return true;
}

bool TIOUnit::GetEncPerStrip(TVAQPropertyData& Value) {
    Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    Value = TVAQPropertyData(Part != nullptr ? static_cast<uint32_t>(Part->GetMetaEncCount()) : 0u);
    return true;
}

bool TIOUnit::GetTypeText(TVAQPropertyData& Value) {
    Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    // The text of an unknown part is "(unknown", as the stored files and the printouts know it.
    Value = TVAQPropertyData(Part != nullptr ? Part->GetName() : UnicodeString(u"(unknown"));
    return true;
}

bool TIOUnit::GetModeBitsValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(FModeBits);
    return true;
}

bool TIOUnit::SetModeBitsValue(const TVAQPropertyData& Value) {
    FModeBits = Value.AsUInt32();
    return true;
}

bool TIOUnit::GetTypeIDValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(FTypeID);
    return true;
}

bool TIOUnit::GetUnitIDText(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(Platform::Format(u"ModID %03u", GetID()));
    return true;
}

bool TIOUnit::GetMetaTypeID(TVAQPropertyData& Value) {
    TIOUnit* Meta = GetMetaUnit();
    Value = TVAQPropertyData(Meta != nullptr ? Meta->GetTypeID() : FTypeID);
    return true;
}

bool TIOUnit::GetAssistantInfo(TVAQPropertyData& Value) {
    // The text of the assistant's active page; empty without assistant.
    IKeyCarrierAssistant* Assistant = GetAssistant();
    Value = TVAQPropertyData(Assistant != nullptr ? Assistant->GetActiveViewText() : UnicodeString());
    return true;
}

bool TIOUnit::GetOptionsValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(FOptions);
    return true;
}

void TIOUnit::AccessGroupChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& New, int32_t Event) {
    if (Event != pevChanged)
        return;
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return;
    const uint32_t Count = FComponents.Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IIOUnit* Component = Device->FindRegisteredUnit(static_cast<uint16_t>(FComponents[Index]));
        IPXObject* Object = Component != nullptr ? Component->GetUnitPXObject() : nullptr;
        if (Object != nullptr && Object != this)
            Object->AsPropertyManager()->SetPropData(u"AccessGroup", New);
    }
}

} // namespace Pxd_ns
