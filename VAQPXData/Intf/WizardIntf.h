// The console wizard's data of a device, its configuration helper and the maker of both.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <vector>

namespace Pxd_ns {

class IPXObject;
class IBaseDevice;
class IIOUnit;
class ISumBus;

// A console wizard mode (the device's "WizMode").
using TWizardMode = int32_t;

// The wizard data of a device (its mode is the property "WizMode").
class IWizardData {
public:
    // Back to the state of a new wizard run: unit references, lists and named objects emptied.
    virtual void Reset() {}
    // The data as project object (property "WizMode"), or null.
    virtual IPXObject* GetPXObject() { return nullptr; }
    virtual IPXObject* GetPXObjectConst() { return GetPXObject(); }
    // The console model's wizard mode (0: no wizard, 255: the device has none).
    virtual uint8_t GetWizMode() { return 0; }
    // The console's main TFT view (a project object of the TFT scheme) and its first control, or null.
    virtual IPXObject* GetMainView() { return nullptr; }
    virtual IPXObject* GetMainViewControl() { return nullptr; }
    // The targets (output-function conditions and logic functions) that the database's list under the key names.
    virtual uint32_t GetConditionLogicID(const UnicodeString& Key) { return 0; }
    virtual uint32_t GetConditionSource(const UnicodeString& Key) { return 0; }
    virtual bool SetConditionSource(const UnicodeString& Key, uint32_t AudioID) { return false; }
    virtual bool SetConditionLogicID(const UnicodeString& Key, uint32_t LogicID) { return false; }
    virtual bool IsConditionAssigned(const UnicodeString& Key) { return false; }
    virtual bool AssignConditions(const UnicodeString& Key, bool On) { return false; }
    // Mode 1: the bus becomes stereo with its second signal as the right source of its selector source; mode 0 mono.
    virtual bool SetSelSourceStereo(ISumBus* Bus, uint8_t Mode) { return false; }
    // Property writes on another object; false without an object.
    virtual bool SetObjectPropertyFrom(IPXObject* Object, const UnicodeString& Name, IPXObject* Value) { return false; }
    virtual bool SetObjectPropertyUInt(IPXObject* Object, const UnicodeString& Name, uint32_t Value) { return false; }
    virtual bool SetObjectPropertyObject(IPXObject* Object, const UnicodeString& Name, IPXObject* Value) {
        return false;
    }
    // Adds the audio id to (or removes it from) the device's selector-source list with the index.
    virtual bool SetSelectorSourceMember(uint32_t AudioID, uint32_t ListIndex, bool Add) { return false; }
    // Whether the wizard's choices already use the hardware part.
    virtual bool IsPartTypeInUse(uint32_t PartNumber) = 0;
    virtual bool IsNonZero(uint32_t Number) { return Number != 0; }
    // The default TFT view of the mode; 0 when the database names none.
    virtual uint32_t GetDefaultTFTView() { return 0; }
    // The database's Multi-IO and fader-module counts of a mode (0: the own mode).
    virtual uint32_t GetMultiIOMaxNumber(uint8_t Mode) { return 0; }
    virtual uint32_t CountMultiIOUnits() { return 0; }
    virtual uint32_t GetFaderModuleCount(uint8_t Mode) { return 0; }
    virtual bool IsLastFaderPositionMultiIO() { return false; }
    virtual uint32_t CountFaderPositionsWithMultiIO() { return 0; }
    virtual bool IsTFTPortModuleFree() { return true; }
    virtual bool IsFaderUnit(IIOUnit* Unit) { return false; }
    // The core port of a Multi-IO position (mode 0: the own mode).
    virtual uint32_t GetMultiIOPortNumber(uint8_t Position, bool Internal, uint8_t Mode) { return 0; }
    // The Multi-IO module n (1 to 6), or null.
    virtual IIOUnit* GetMultiIOUnit(uint32_t Module) { return nullptr; }
    virtual uint32_t GetMultiIOModuleNumber(const UnicodeString& PropertyName) { return 0; }
    virtual uint32_t GetFirstFreeMultiIOPosition() { return 0; }
    // ---- what the filters ask: the number of Multi-IO modules (GetMultiIOMaxNumber of the own mode) and the part
    // type of module n (0 for none)
    virtual int32_t GetMultiIOModuleCount() = 0;
    virtual uint32_t GetMultiIOModulePart(int32_t Module) = 0;
    // ---- what the device asks of its wizard data
    // A copy of the data, owned by the caller (Release), or null.
    virtual IWizardData* CopyWizardData() { return nullptr; }
    // Restores the console settings (on-air and off-air colours, logo) from the copy.
    virtual void RestoreConsoleSettings(IWizardData* From) {}
    // Frees the data.
    virtual void Release() {}
    // ---- what the wizard pages' controller asks
    // The ids of the wizard's main TFT views, in the database's order.
    virtual void ListMainViewIDs(std::vector<uint32_t>& IDs) {}
    // The unit the wizard found for the module number: 1 the MADI submodule, 2 the Gigabit audio module, 3-5 Multi-IO
    // 1-3, 14 the network (Dante) audio module, 15 Multi-IO 4, 18 the USB 16-channel audio module, 20 the AES67 audio
    // module, 24-25 Multi-IO 5-6; null for any other number or when the wizard found none.
    virtual IIOUnit* GetModuleUnit(uint32_t Module) { return nullptr; }
    // The first unit of the wizard's console whose hardware part is the number, or null.
    virtual IIOUnit* GetUnitOfPartType(uint32_t PartType) { return nullptr; }
    // The bus belongs to the wizard console's mixer (Used not 0) or to none (0); whether that changed.
    virtual bool SetBusUsed(ISumBus* Bus, uint8_t Used) { return false; }
    // The bus's logic-id property of the name := the logic id; whether it changed (false without bus or property).
    virtual bool SetBusLogic(ISumBus* Bus, const UnicodeString& PropertyName, uint32_t LogicID) { return false; }
    // ---- logo of a base configuration
    // The logo elements of the wizard's views show the stored picture of the hash.
    virtual void SetLogoHash(const UnicodeString& Hash) {}

protected:
    ~IWizardData() = default;
};

// The wizard configuration's helper of a device: finds the console's units, validates them and applies the wizard's
// settings to the project.
class IWizardsConfigHelper {
public:
    // The wizard mode the helper stands for.
    virtual uint8_t GetWizardMode() { return 0; }
    // Brings a wizard project up to date; 0 when it was not (the wizard data then as it was).
    virtual int32_t Update(uint32_t Request) { return 0; }
    virtual void LeaveWizardMode() {}
    // Whether the wizard data describes a complete console.
    virtual bool Validate(IWizardData* Data) { return false; }
    // Finds the console's units and fills the wizard data; 1.
    virtual int32_t InitWizardGlobalConfig() { return 1; }
    virtual IIOUnit* GetFirstFaderUnit() { return nullptr; }
    virtual IIOUnit* GetDeskUnit() { return nullptr; }
    virtual bool HasMADISubModule() { return false; }
    virtual bool HasGigabitAudioModule() { return false; }
    virtual bool CanUpdate(uint32_t Request) { return true; }
    // Whether a project of the wizard configuration version is brought up to the installed one.
    virtual bool UpdatePreConfig(uint32_t Version) { return true; }
    // ---- kept for the audio pages and the device
    // Rebuilds a device's channel assignment from its wizard data.
    virtual void UpdateChannelAssignment(IBaseDevice* Device) = 0;
    // Whether the wizards configuration version of a device is accepted (the result of Update for it).
    virtual bool AcceptsConfigVersion(uint32_t Version) { return true; }
    // Frees a helper made for a device.
    virtual void Release() {}

protected:
    ~IWizardsConfigHelper() = default;
};

// Makes the wizard data and the wizards configuration helper of a device (from the hardware
// database the process uses and the device).
class IWizardMaker {
public:
    virtual IWizardData* MakeWizardData(IBaseDevice* Device) = 0;
    virtual IWizardsConfigHelper* MakeConfigHelper(IBaseDevice* Device) = 0;

protected:
    ~IWizardMaker() = default;
};

} // namespace Pxd_ns
