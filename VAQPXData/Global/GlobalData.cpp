// The global data node: construction with its members in order, its seven properties and their rules, and the
// operations through which the program reaches its members.
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Ids/LogicProviderID.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Global/TalkbackSystem.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <optional>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The multicast range, by the address's most significant byte, and the address of a range that
// does not fit.
constexpr uint32_t MulticastFirstByte = 0xE0;
constexpr uint32_t MulticastLastByte = 0xEF;
constexpr uint32_t MulticastFallback = 0xE0000000;
constexpr const char16_t* MulticastEnabledText = u"224.0.0.1";
constexpr const char16_t* MulticastOffText = u"0.0.0.0";
constexpr uint8_t GlobalPotProviderKind = 5;
constexpr uint8_t GlobalLogicProviderKind = 24;
constexpr uint32_t CloudIntervalDefault = 1;
constexpr uint32_t CloudIntervalMax = 3600;

const TVAQClassID* ClassIDOf(const char* Name) {
    const TVAQClassID* ID = FindPXClassID(Name);
    return ID != nullptr ? ID : &ClassID_TPXObject;
}

// A registered data type by name as the property's type, else a plain unsigned number (before the
// types are registered).
TPropPart<ttyp> NamedOrNumber(std::optional<ttyp>& Holder, const char16_t* TypeName, IBlockObject* Context,
                              IVAQPropertyManager* Source) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) == nullptr)
        return TPropPart<ttyp>(ttypUInt32);
    Holder.emplace(UnicodeString(TypeName), Context, Source);
    return TPropPart<ttyp>(*Holder);
}

// An object of the class made through the class broker under the parent, or null while the class
// has no creator.
IVAQClass* MakeByClassID(const TVAQClassID* ID, IBlockObject* Parent, const TVAQVarParam& Params = TVAQVarParam()) {
    TVAQClassBroker* Broker = GetClassBroker();
    if (ID == nullptr || !Broker->IsRegistered(ID))
        return nullptr;
    TVAQClassInfo Info(ID, Params);
    TVAQClassInfo* InfoPtr = &Info;
    return Broker->Create(ID, Parent, InfoPtr, 0);
}

} // namespace

TGlobalData::TGlobalData(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 2) {
    FGlobalLogics = std::make_unique<TPXDeviceVec>(ClassIDOf("TGlobalLogic"), this, 2, u"GlobalLogics", 0x80);
    FGlobalResources = std::make_unique<TPXDeviceVec>(ClassIDOf("TGlobalResource"), this, 6, u"GlobalResource", 0x80);
    FSnapshotTypes = std::make_unique<TPXDeviceVec>(ClassIDOf("TSnapshotType"), this, 11, u"ChannelSnapshotType", 0x80);
    FGlobalPots = std::make_unique<TPXDeviceVec>(ClassIDOf("TGlobalPot"), this, 12, u"GlobalPot", 0x80);
    FFonts = std::make_unique<TPXDeviceVec>(ClassIDOf("TFontInfo"), this, 15, u"Font", 0);
    FCategories = std::make_unique<TPXDeviceVec>(ClassIDOf("TCategory"), this, 19, u"Category", 0x80);
    FPotProvider = std::make_unique<TPotProviderID>(this, GlobalPotProviderKind, GlobalPotCount, false, nullptr);
    // Owner the node, kind, count, no register flag, no allocation provider.
    FLogicProviderObject =
        std::make_unique<TLogicProviderID>(this, GlobalLogicProviderKind, GlobalLogicCount, 0, nullptr);
    FLogicProvider = FLogicProviderObject.get();
    const TGlobalDataDeviceMakers Makers = GetGlobalDataDeviceMakers();
    if (Makers.DeviceLinks != nullptr)
        FDeviceLinks.reset(Makers.DeviceLinks(this));
    FHWInfo = new TPXDataHWInfo(this, 13);
    // The administration of console users has no class of the class broker: the node makes it.
    if (Makers.Administration != nullptr)
        FAdministration = Makers.Administration(this, 10);
    if (IVAQClass* Palettes = MakeByClassID(FindPXClassID("TColorPalettes"), this)) {
        FColorPalettes = dynamic_cast<IBlockObject*>(Palettes);
        if (FColorPalettes == nullptr)
            delete Palettes;
        else if (FColorPalettes->GetID() != 16)
            FColorPalettes->SetID(16, sidQuiet);
    }
    FGlobalLabels = std::make_unique<TPXDeviceVec>(ClassIDOf("TGlobalLabel"), this, 17, u"GlobalLabel", 0x80);
    SetClassInfo(&ClassID_TGlobalData);
    DeclareProperties();
    SetElemName(u"Global");
    SetPropValue(u"multicast_addr", UnicodeString(MulticastOffText));
}

TGlobalData::~TGlobalData() {
    delete FTalkback;
    FTalkback = nullptr;
    delete FAdministration;
    FAdministration = nullptr;
    FDeviceLinks.reset();
    delete FHWInfo;
    FHWInfo = nullptr;
    delete FColorPalettes;
    FColorPalettes = nullptr;
    FPotProvider.reset();
    FLogicProvider = nullptr;
    FLogicProviderObject.reset();
    FGlobalLabels.reset();
    FCategories.reset();
    FFonts.reset();
    FGlobalPots.reset();
    FSnapshotTypes.reset();
    FGlobalResources.reset();
    FGlobalLogics.reset();
}

IVAQClass* TGlobalData::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Object = new TGlobalData(Parent);
    ClassInfo = Object->GetClassInfo();
    return static_cast<TPXObject*>(Object);
}

void TGlobalData::DeclareProperties() {
    std::optional<ttyp> PaletteType;
    std::optional<ttyp> GroupType;
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"TFTPreviewPalette", NamedOrNumber(PaletteType, u"PX5_PALETTE2", this, this),
                 tacc(TVAQPropEvent{}, PropEvent<&TGlobalData::PreviewPaletteAfterChange>(this))),
        PropHeld(u"multicast_addr", ttyp(dtkUInt32, uint32_t{0}, uint32_t{0}, uint32_t{0xFFFFFFFF}),
                 tacc(PropEvent<&TGlobalData::MulticastAddrBeforeChange>(this), TVAQPropEvent{}), PresIPAddressEdit()),
        PropBits<30, 1>(u"multicast_enable", FOptions, ttypBool,
                        tacc(TVAQPropEvent{}, PropEvent<&TGlobalData::MulticastEnableAfterChange>(this))),
        PropBits<29, 1>(u"cloud_enable", FOptions, ttypBool),
        PropHeld(
            u"cloud_interval",
            ttyp(dtkUInt32, uint32_t{CloudIntervalDefault}, uint32_t{CloudIntervalDefault}, uint32_t{CloudIntervalMax}),
            tacc(PropEvent<&TGlobalData::KeepInRange>(this), TVAQPropEvent{})),
        PropHeld(u"cloud_addr", ttypText127),
        PropHeld(u"TFTPreviewGroup", NamedOrNumber(GroupType, u"PX5_TFT_VIEWGROUP_PREVIEW", this, this)),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

// ---- property rules

void TGlobalData::MulticastAddrBeforeChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& NewValue,
                                            int32_t Event) {
    if (Event != tevBeforeChange)
        return;
    const uint32_t Address = NewValue.AsUInt32();
    const uint32_t FirstByte = Address >> 24;
    if (Address != 0 && (FirstByte < MulticastFirstByte || FirstByte > MulticastLastByte))
        const_cast<TVAQPropertyData&>(NewValue).Assign(TVAQPropertyData(MulticastFallback), true);
}

void TGlobalData::MulticastEnableAfterChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& NewValue,
                                             int32_t Event) {
    if (Event != tevAfterChange)
        return;
    SetPropValue(u"multicast_addr", UnicodeString(NewValue.AsUInt32() != 0 ? MulticastEnabledText : MulticastOffText));
}

void TGlobalData::KeepInRange(IVAQProperty* Property, const TVAQPropertyData& OldValue,
                              const TVAQPropertyData& NewValue, int32_t Event) {
    if (Event != tevBeforeChange || Property == nullptr)
        return;
    const ttyp* Type = Property->GetDescription().GetType();
    if (Type == nullptr || !Type->HasRange())
        return;
    const uint32_t Value = NewValue.AsUInt32();
    if (Value < Type->GetMinUnsigned() || Value > Type->GetMaxUnsigned())
        const_cast<TVAQPropertyData&>(NewValue).Assign(OldValue, true);
}

void TGlobalData::PreviewPaletteAfterChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                            int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (IColorPalettes* Palettes = GetColorPalettes())
        Palettes->RelinkColorRefs(GetItemIDRef(u"TFTPreviewPalette"));
}

void TGlobalData::SetDefaults() {
    SetPropValue(u"multicast_enable", false);
    SetPropValue(u"cloud_enable", false);
    SetPropValue(u"multicast_addr", UnicodeString(MulticastOffText));
    SetPropValue(u"cloud_interval", CloudIntervalDefault);
    SetPropValue(u"cloud_addr", UnicodeString());
}

// ---- members

IBlockObject* TGlobalData::GetTreeChild(uint32_t Kind) {
    switch (Kind) {
    case 0:
        return FAdministration;
    case 1:
        return FDeviceLinks.get();
    case 2:
        return FTalkback;
    default:
        return nullptr;
    }
}

ITalkbackSystem* TGlobalData::GetTalkbackSystem() {
    return FTalkback != nullptr ? dynamic_cast<ITalkbackSystem*>(FTalkback) : nullptr;
}

void TGlobalData::EnsureTalkbackSystem() {
    if (FTalkback != nullptr)
        return;
    IVAQClass* Made = MakeByClassID(&ClassID_TTalkbackSystem, this);
    auto* Object = Made != nullptr ? dynamic_cast<IBlockObject*>(Made) : nullptr;
    if (Object == nullptr) {
        delete Made;
        return;
    }
    if (Object->GetID() != 3)
        Object->SetID(3, sidQuiet);
    FTalkback = Object;
}

IBOBaseVector* TGlobalData::GetSnapshotTypes() {
    return FSnapshotTypes.get();
}
void TGlobalData::WalkPotProviders(const std::function<void(IPotProviderID*)>& Visit) {
    IPXProject* Project = GetProject();
    IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    IAllocProvider* Alloc = Root != nullptr ? Root->GetAllocProvider() : nullptr;
    if (TPotProviderIDs* Registry = Alloc != nullptr ? Alloc->GetPotProviderIDs() : nullptr)
        for (IPotProviderID* Provider : Registry->Snapshot())
            Visit(Provider);
}

IPotProviderID* TGlobalData::GetGlobalPotProvider() {
    return FPotProvider.get();
}
IBOBaseVector* TGlobalData::GetDeviceLinks() {
    return FDeviceLinks.get();
}
IBOBaseVector* TGlobalData::GetGlobalResources() {
    return FGlobalResources.get();
}
IBOBaseVector* TGlobalData::GetGlobalLogics() {
    return FGlobalLogics.get();
}
IBOBaseVector* TGlobalData::GetGlobalPots() {
    return FGlobalPots.get();
}
IBOBaseVector* TGlobalData::GetGlobalLabels() {
    return FGlobalLabels.get();
}
IColorPalettes* TGlobalData::GetColorPalettes() {
    return FColorPalettes != nullptr ? dynamic_cast<IColorPalettes*>(FColorPalettes) : nullptr;
}
IBOBaseVector* TGlobalData::GetFonts() {
    return FFonts.get();
}
IBOBaseVector* TGlobalData::GetCategories() {
    return FCategories.get();
}
IAdministration* TGlobalData::GetAdministration() {
    return FAdministration != nullptr ? dynamic_cast<IAdministration*>(FAdministration) : nullptr;
}

uint32_t TGlobalData::GetHWInfoVersion() {
    return FHWInfo->FVersion;
}

void TGlobalData::SetHWInfoVersion(uint32_t Version) {
    FHWInfo->FVersion = Version;
    FHWInfo->UpdateProperties();
}

uint32_t TGlobalData::GetDeclinedHWInfoVersion() {
    return FHWInfo->FDeclinedVersion;
}

} // namespace Pxd_ns
