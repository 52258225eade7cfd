// TWizardData: the console wizard's settings of one console device, the unit references its configuration helper
// fills, and the lookups of the console model's wizard data in the hardware database.
#pragma once

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/WizardIntf.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Bo_ns {
class ttyp;
}

namespace Pxd_ns {

class IIOUnit;
class IEncoder;
class IKey;
class ITFTScheme;
class ISelSourceList;
class IAudioID;

// The item numbers that several properties share their functions by.
enum TEWizModuleTypeID : uint8_t {
    wmtMADISubModule = 1,
    wmtGigabitAudio = 2,
    wmtMultiIO1 = 3,
    wmtMultiIO2 = 4,
    wmtMultiIO3 = 5,
    wmtSendLogicControl = 11,
    wmtDanteAudio = 14,
    wmtMultiIO4 = 15,
    wmtUSB16ChsAudio = 18,
    wmtEmber = 19,
    wmtAES67Audio = 20,
    wmtViewCentralModC = 21,
    wmtViewCentralModF1 = 22,
    wmtViewCentralModF2 = 23,
    wmtMultiIO5 = 24,
    wmtMultiIO6 = 25,
    wmtUseAssist = 100,
    wmtAssistRights = 101,
};

class TWizardData : public TPXXMLObject, public IWizardData {
public:
    static constexpr const char* ClassName = "Pxd_ns::TWizardData";
    // The wizard's log code of progress, of results and changes, and of warnings.
    static constexpr uint32_t LogProgress = 0x2006;
    static constexpr uint32_t LogResult = 0x2005;
    static constexpr uint32_t LogWarning = 0x2003;

    explicit TWizardData(IBaseDevice* Device);
    // A backup copy: left in the configuring state, so that none of its hooks acts.
    TWizardData(TWizardData& Other);
    ~TWizardData() override;
    TWizardData& operator=(const TWizardData&) = delete;

    // ---- IWizardData
    void Reset() override;
    IPXObject* GetPXObject() override { return this; }
    IPXObject* GetPXObjectConst() override { return this; }
    uint8_t GetWizMode() override { return FWizMode; }
    IPXObject* GetMainView() override;
    IPXObject* GetMainViewControl() override;
    uint32_t GetConditionLogicID(const UnicodeString& Key) override;
    uint32_t GetConditionSource(const UnicodeString& Key) override;
    bool SetConditionSource(const UnicodeString& Key, uint32_t AudioID) override;
    bool SetConditionLogicID(const UnicodeString& Key, uint32_t LogicID) override;
    bool IsConditionAssigned(const UnicodeString& Key) override;
    bool AssignConditions(const UnicodeString& Key, bool On) override;
    bool SetSelSourceStereo(ISumBus* Bus, uint8_t Mode) override;
    bool SetObjectPropertyFrom(IPXObject* Object, const UnicodeString& Name, IPXObject* Value) override;
    bool SetObjectPropertyUInt(IPXObject* Object, const UnicodeString& Name, uint32_t Value) override;
    bool SetObjectPropertyObject(IPXObject* Object, const UnicodeString& Name, IPXObject* Value) override;
    bool SetSelectorSourceMember(uint32_t AudioID, uint32_t ListIndex, bool Add) override;
    bool IsPartTypeInUse(uint32_t PartNumber) override;
    uint32_t GetDefaultTFTView() override;
    uint32_t GetMultiIOMaxNumber(uint8_t Mode) override;
    uint32_t CountMultiIOUnits() override;
    uint32_t GetFaderModuleCount(uint8_t Mode) override;
    bool IsLastFaderPositionMultiIO() override;
    uint32_t CountFaderPositionsWithMultiIO() override;
    bool IsTFTPortModuleFree() override;
    bool IsFaderUnit(IIOUnit* Unit) override;
    uint32_t GetMultiIOPortNumber(uint8_t Position, bool Internal, uint8_t Mode) override;
    IIOUnit* GetMultiIOUnit(uint32_t Module) override;
    uint32_t GetMultiIOModuleNumber(const UnicodeString& PropertyName) override;
    uint32_t GetFirstFreeMultiIOPosition() override;
    void ListMainViewIDs(std::vector<uint32_t>& IDs) override;
    IIOUnit* GetModuleUnit(uint32_t Module) override;
    IIOUnit* GetUnitOfPartType(uint32_t PartType) override;
    bool SetBusUsed(ISumBus* Bus, uint8_t Used) override;
    bool SetBusLogic(ISumBus* Bus, const UnicodeString& PropertyName, uint32_t LogicID) override;
    int32_t GetMultiIOModuleCount() override { return static_cast<int32_t>(GetMultiIOMaxNumber(0)); }
    uint32_t GetMultiIOModulePart(int32_t Module) override;
    IWizardData* CopyWizardData() override;
    void RestoreConsoleSettings(IWizardData* From) override;
    void Release() override { delete this; }
    // The logo elements show the stored file of the hash (decimal text): the device's "LogoID" and every logo
    // element's "Image" take its id. An unknown hash changes nothing.
    void SetLogoHash(const UnicodeString& Hash) override;

    // ---- the property manager: a change of a colour index ("__color_idx") below the data is reported after it
    // happened (not while configuring, nor without a wizard), and the on-air keys take both colours
    int32_t QueryPropertyEvent(Bo_ns::IVAQProperty* Property) override;
    void OnPropertyEvent(Bo_ns::IVAQProperty* Property, int32_t Code) override;

    // ---- further operations
    // Makes this a copy of the other (all properties but the two on-air colours and "LogoID", whose colour indexes
    // are copied); the configuring state stays set. False when a property could not be copied.
    bool AssignFrom(TWizardData& Source);
    void ClearTFTPortModuleType();
    // The first meter control (element type 4) of the main view, or null.
    IPXObject* GetMainViewPPMControl();
    // The keys of the on-air and off-air elements (resolved with the named objects), or null.
    IKey* GetOnAirKey();
    IKey* GetOffAirKey();
    static UnicodeString GetMultiIOTypePropertyName(uint32_t Module);
    bool ChangeStateFlags(uint32_t Mask, bool Set);
    uint32_t GetFaderPortNumber(uint32_t Position);
    uint32_t GetStateFlags() const noexcept { return FStateFlags; }

    // The unit references the configuration helper fills.
    IIOUnit* GetKACoreUnit() const noexcept { return FKACoreUnit; }
    IIOUnit* GetCentralModulUnit() const noexcept { return FCentralModulUnit; }
    IIOUnit* GetMADISubModUnit() const noexcept { return FMADISubModUnit; }
    IIOUnit* GetGigabitAudioUnit() const noexcept { return FGigabitAudioUnit; }
    IIOUnit* GetDanteAudioUnit() const noexcept { return FDanteAudioUnit; }
    IIOUnit* GetAES67AudioUnit() const noexcept { return FAES67AudioUnit; }
    IIOUnit* GetUSB16ChsAudioUnit() const noexcept { return FUSB16ChsAudioUnit; }
    std::vector<IIOUnit*>& GetFaderUnits() noexcept { return FFaderUnits; }
    std::vector<IIOUnit*>& GetMultiIOUnits() noexcept { return FMultiIOUnits; }
    std::vector<IIOUnit*>& GetPowerSupplyUnits() noexcept { return FPowerSupplyUnits; }
    std::deque<uint32_t>& GetInterlinkPorts() noexcept { return FInterlinkPorts; }
    IIOUnit*& KACoreUnit() noexcept { return FKACoreUnit; }
    IIOUnit*& ConsoleUnit() noexcept { return FConsoleUnit; }
    IIOUnit*& CentralModulUnit() noexcept { return FCentralModulUnit; }
    IIOUnit*& DanteUltimoUnit() noexcept { return FDanteUltimoUnit; }
    IIOUnit*& DeskUnit() noexcept { return FDeskUnit; }
    IIOUnit*& MADISubModUnit() noexcept { return FMADISubModUnit; }
    IIOUnit*& GigabitAudioUnit() noexcept { return FGigabitAudioUnit; }
    IIOUnit*& DanteAudioUnit() noexcept { return FDanteAudioUnit; }
    IIOUnit*& AES67AudioUnit() noexcept { return FAES67AudioUnit; }
    IIOUnit*& USB16ChsAudioUnit() noexcept { return FUSB16ChsAudioUnit; }

    // The configuring state: while set, the property hooks start no project change.
    bool IsConfiguring() const noexcept { return FConfiguring; }
    // Set while a fader-count change runs: the "FaderCount" writes of the change start no second one.
    bool& FaderCountChanging() noexcept { return FFaderCountChanging; }
    void SetConfiguring(bool On) noexcept { FConfiguring = On; }

    // The ids of the referenced units, and the references found again by those ids in the device (after the project
    // was rolled back, when the units are objects of their own again).
    struct TUnitIDs {
        std::vector<uint32_t> IDs;
    };
    TUnitIDs SaveUnitIDs();
    void RebindUnits(const TUnitIDs& Saved);

    // The device's wizard data as this class, or null.
    static TWizardData* Of(IPXObject* Object);
    IBaseDevice* GetWizardDevice() const noexcept { return FDevice; }
    // The device's TFT scheme, or null.
    ITFTScheme* GetDeviceScheme() { return DeviceScheme(); }
    // The device's settings part (its DSP frame, with the sync settings) as project object, or null.
    IPXObject* GetSettingsPart();

    // The process-wide map from view-property names (upper case) to item numbers, and how often it was filled.
    static const std::map<UnicodeString, uint8_t>& ViewNameMap();
    static uint32_t ViewNameMapFills();

    // The hardware database's value of "WIZARDTYPE." + key (0 when missing; a missing key is logged once).
    static int32_t WizardConstant(const UnicodeString& Key);
    // Forgets which missing constants were logged, so that the next miss of each is logged again.
    static void ForgetLoggedMissingConstants();
    // The database's term list under the key: its ids, or its names.
    static std::vector<uint32_t> WizardTermIDs(const UnicodeString& Key);
    static std::vector<UnicodeString> WizardTermNames(const UnicodeString& Key);

private:
    void DeclareProperties();
    void ClearReferences();
    void ResolveNamedObjects();
    // Points the control settings' references at the view whose controls they name (none for null).
    void BindControlRefs(IPXObject* View);
    IBlockObject* ResolveObjectName(const UnicodeString& Name);
    // The items of a condition list: each term's name and the number it carries.
    struct TTerm {
        UnicodeString Name;
        uint32_t Number = 0;
    };
    std::vector<TTerm> ConditionTerms(const UnicodeString& Key);
    // The logic id a logic-id item stands for: a named condition's "Condition", else the device's id in bits 24 to 31
    // and the item's number in the low 24 bits.
    uint32_t ResolveLogicIDItem(const TTerm& Item);
    uint8_t ModeOr(uint8_t Mode) const noexcept { return Mode != 0 ? Mode : FWizMode; }
    uint32_t ReadUInt(const char16_t* Name);
    uint8_t ItemOf(const Bo_ns::TVAQVarParam& Params) const;

    // Property functions.
    bool GetDeviceName(Bo_ns::TVAQPropertyData& Value);
    bool SetDeviceName(const Bo_ns::TVAQPropertyData& Value);
    bool GetModuleUsed(Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool GetModuleAvailable(Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool GetModuleLabel(Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool GetSelectorListMember(Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool SetSelectorListMember(const Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool SetModuleUsed(const Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    // The on-air switch's source of the selector-source list, with the list and the two switch signals.
    IPXObject* OnAirSource(uint32_t ListIndex, ISelSourceList*& List, IAudioID*& Left, IAudioID*& Right);
    ITFTScheme* DeviceScheme();
    // The device's first child that passes the test, or null.
    Bo_ns::IBlockObject* DeviceChildWhere(bool (*Test)(Bo_ns::IBlockObject*));
    IAudioID* DeviceAudioID(uint32_t Value);
    IKey* ViewKey(uint32_t ViewID, uint32_t Number);
    // Change hooks.
    void OnFaderCountBefore(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                            const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void OnCoreTypeBefore(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                          const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void OnMultiIOTypeBefore(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                             const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void OnMixerSettingAfter(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                             const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void OnOnAirTextAfter(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                          const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void OnMeterAfter(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                      const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void OnContainerViewAfter(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                              const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void OnFaderDefaultViewAfter(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                                 const Bo_ns::TVAQPropertyData& New, int32_t Event);
    bool GetSync44kHz(Bo_ns::TVAQPropertyData& Value);
    bool SetSync44kHz(const Bo_ns::TVAQPropertyData& Value);
    bool GetSendLogicControl(Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool GetCueSplitValue(Bo_ns::TVAQPropertyData& Value);
    bool GetPowerOverload(Bo_ns::TVAQPropertyData& Value);
    bool GetAssist(Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool SetAssist(const Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool SetSendLogicControl(const Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool SetCueSplitValue(const Bo_ns::TVAQPropertyData& Value);
    bool GetLogoID(Bo_ns::TVAQPropertyData& Value);
    // Colour 0 of the on-air and off-air keys := the two colour indexes, without flashing.
    void ApplyOnAirColours();
    IPXObject* WebConfig();
    IPXObject* ConsoleWebEntry();

    IBaseDevice* FDevice = nullptr;
    uint8_t FWizMode = 255;
    uint32_t FOptionFlags = 1;
    std::vector<IIOUnit*> FFaderUnits;
    std::vector<IIOUnit*> FMultiIOUnits;
    IIOUnit* FKACoreUnit = nullptr;
    IIOUnit* FConsoleUnit = nullptr;
    IIOUnit* FCentralModulUnit = nullptr;
    IIOUnit* FDanteUltimoUnit = nullptr;
    IIOUnit* FDeskUnit = nullptr;
    std::vector<IIOUnit*> FPowerSupplyUnits;
    IIOUnit* FMADISubModUnit = nullptr;
    IIOUnit* FGigabitAudioUnit = nullptr;
    IIOUnit* FDanteAudioUnit = nullptr;
    IIOUnit* FAES67AudioUnit = nullptr;
    IIOUnit* FUSB16ChsAudioUnit = nullptr;
    std::deque<uint32_t> FInterlinkPorts;
    Bo_ns::TObjectsList FMainViewIDs;
    bool FFaderCountChanging = false;
    bool FConfiguring = false;
    bool FNamedResolved = false;
    IEncoder* FCueSplitPot = nullptr;
    IKey* FOnAirKey = nullptr;
    IKey* FOffAirKey = nullptr;
    IPXObject* FOnAirSwitchLeft = nullptr;
    IPXObject* FOnAirSwitchRight = nullptr;
    uint32_t FStateFlags = 0;
    // The device's "LogoID" when this copy was made (a copy restores it).
    uint32_t FLogoID = 0;
    // The named data types made for this object.
    std::vector<std::unique_ptr<Bo_ns::ttyp>> FTypes;
};

} // namespace Pxd_ns
