// TGlobalData: the project's global data node (block ID 2): the project-wide lists, the device links, the
// administration, the talkback system, the hardware-database record, the colour palettes, the global logic and pot
// address blocks and the network settings.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/PXDataHWInfo.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {
class IVAQProperty;
class TVAQPropertyData;
} // namespace Bo_ns

namespace Pxd_ns {

class IImportMapping;

class TLogicProviderID;

class TPotProviderID;
class TPXObjectVec;

inline constexpr Bo_ns::TVAQClassID ClassID_TGlobalData{
    0x82931791, 0x1DB0, 0x48C5, {0x9C, 0x9C, 0x76, 0x42, 0x58, 0x6E, 0xF7, 0x45}};

// The option word's bits that are properties of their own; the other bits stay as read.
inline constexpr uint32_t GlobalOptionMulticast = 1u << 30;
inline constexpr uint32_t GlobalOptionCloud = 1u << 29;
// The project-wide address blocks: global pots (kind 5) and global logics (kind 24).
inline constexpr uint16_t GlobalPotCount = 20;
inline constexpr uint16_t GlobalLogicCount = 200;
// Below this data version the fonts are made again after loading.
inline constexpr uint32_t GlobalFontsVersion = 0x09000800;
// Below this hardware-database version the keys' view containers are upgraded.
inline constexpr uint32_t GlobalKeyViewContainersVersion = 0x08630000;

class TGlobalData : public TPXObject, public Bo_ns::TTreeObject, public IGlobalData, public IPotProviderRegistry {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGlobalData";
    explicit TGlobalData(Bo_ns::IBlockObject* Parent, uint32_t ID = 2);
    ~TGlobalData() override;
    // The class broker's form: block ID 2.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- project object
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    UnicodeString GetName() override { return u"Global Control"; }
    UnicodeString GetTypeTag() override { return u"GlobalData"; }
    // The base initialisation, then InitAfterLoad.
    void InitValues() override;

    // ---- tree: 0 the administration, 1 the device links, 2 the talkback system
    uint32_t GetTreeChildCount() override { return 3; }
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Kind) override;

    // ---- IGlobalData
    IPXObject* AsPXObject() override { return this; }
    ITalkbackSystem* GetTalkbackSystem() override;
    void InitSnapshotTypes() override;
    Bo_ns::IBOBaseVector* GetSnapshotTypes() override;
    ILogicProviderID* GetGlobalLogicProvider() override { return FLogicProvider; }
    IPotProviderID* GetGlobalPotProvider() override;
    Bo_ns::IBOBaseVector* GetDeviceLinks() override;
    Bo_ns::IBOBaseVector* GetGlobalResources() override;
    Bo_ns::IBOBaseVector* GetGlobalLogics() override;
    Bo_ns::IBOBaseVector* GetGlobalPots() override;
    Bo_ns::IBOBaseVector* GetGlobalLabels() override;
    IColorPalettes* GetColorPalettes() override;
    Bo_ns::IBOBaseVector* GetFonts() override;
    Bo_ns::IBOBaseVector* GetCategories() override;
    IAdministration* GetAdministration() override;
    IPXDataHWInfo* GetDataHWInfo() override { return FHWInfo; }
    void ImportGlobalLogics(IGlobalData* Other, int32_t Mode) override;
    void InitAfterLoad() override;
    uint32_t GetHWInfoVersion() override;
    void SetHWInfoVersion(uint32_t Version) override;
    uint32_t GetDeclinedHWInfoVersion() override;
    void SetDefaults() override;
    IGlobalLogic* GetOrAddGlobalLogic(uint32_t Number) override;
    bool CanDeleteGlobalLogic(uint32_t Number) override;
    bool DeleteGlobalLogic(uint32_t Number) override;
    IEncoder* GetOrAddGlobalPot(uint32_t Number) override;
    bool CanDeleteGlobalPot(uint32_t Number) override;
    bool DeleteGlobalPot(uint32_t Number) override;
    IGlobalLabel* GetOrAddGlobalLabel(uint32_t Number) override;
    bool DeleteGlobalLabel(uint32_t Number) override;
    bool CanDeleteGlobalLabel(uint32_t Number) override;
    uint32_t FindFreeSubscriberID(uint32_t Lowest, uint32_t Highest) override;
    void ImportGlobalLogics(IGlobalData* Other, UnicodeString& Report) override;

    // ---- the operations of the lists, in the sources of their classes
    // Names the global logics.
    virtual void NameGlobalLogics();
    // Makes the built-in fonts and puts the font list in order.
    virtual void InitFonts();
    // Merges the source's fonts into the font list as the import caller decides (kind 5, key the font's id);
    // nothing without a source.
    void ImportFonts(TPXObjectVec* Source, IImportMapping* Mapping);
    // Lets the logic providers of the global resources' subscribers register again.
    virtual void ReregisterSubscriberProviders();
    // Upgrades the view containers of the project's keys (hardware databases below 8.99).
    void UpgradeKeyViewContainers();

    // ---- members
    TPXDataHWInfo* GetHWInfo() noexcept { return FHWInfo; }
    TPotProviderID* GetPotProvider() noexcept { return FPotProvider.get(); }
    // The pot providers of the project's own address space (the global pots), in address order.
    void WalkPotProviders(const std::function<void(IPotProviderID*)>& Visit) override;
    uint32_t GetOptions() const noexcept { return FOptions; }
    Bo_ns::IBlockObject* GetTalkbackObject() noexcept { return FTalkback; }

private:
    void DeclareProperties();
    void MulticastAddrBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                                   const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void MulticastEnableAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                                    const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    // The declared range of an unsigned property: a value outside it leaves the property as it is.
    void KeepInRange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                     const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void PreviewPaletteAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                                   const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void EnsureTalkbackSystem();
    // One undo step on the list before an add or a delete; none without a project.
    void RecordListStep(TPXObjectVec* List, const char16_t* Caption);
    // The element with the number, or null; the element made when there is none (an undo step
    // first), the number given, the list sorted when asked.
    Bo_ns::IBlockObject* GetOrAddNumbered(TPXObjectVec* List, uint32_t Number, const char16_t* Caption, bool Sort);
    // Deletes the element with the number after an undo step when the check lets it go.
    bool DeleteNumbered(TPXObjectVec* List, uint32_t Number, bool (TGlobalData::*Check)(uint32_t),
                        const char16_t* Caption);

    std::unique_ptr<TPXObjectVec> FGlobalLogics;
    Bo_ns::IBlockObject* FTalkback = nullptr; // made later; owned
    std::unique_ptr<TPXObjectVec> FGlobalResources;
    std::unique_ptr<TPXObjectVec> FSnapshotTypes;
    std::unique_ptr<TPXObjectVec> FGlobalPots;
    std::unique_ptr<TPXObjectVec> FFonts;
    std::unique_ptr<TPXObjectVec> FCategories;
    uint32_t FOptions = 0;
    std::unique_ptr<TPotProviderID> FPotProvider;
    std::unique_ptr<TLogicProviderID> FLogicProviderObject;
    ILogicProviderID* FLogicProvider = nullptr;
    std::unique_ptr<TPXObjectVec> FDeviceLinks;
    Bo_ns::IBlockObject* FAdministration = nullptr; // child 10, made by the node
    TPXDataHWInfo* FHWInfo = nullptr;               // owned
    Bo_ns::IBlockObject* FColorPalettes = nullptr;  // made by its class id; owned
    std::unique_ptr<TPXObjectVec> FGlobalLabels;
};

} // namespace Pxd_ns
