// TWizardsConfigHelper: finds the units of a wizard console in its project, validates them, changes the core type and
// the fader count and reconnects units; the console models' helpers and the maker of the wizard data and helpers.
#pragma once

#include "VAQData/Core/VAQPropertyData.h"
#include "VAQPXData/Intf/WizardIntf.h"

#include <cstdint>
#include <functional>

namespace Pxd_ns {

class TWizardData;
class IIOUnit;
class IPXFileManager;

class TWizardsConfigHelper : public IWizardsConfigHelper {
public:
    TWizardsConfigHelper(TWizardData* Data, IBaseDevice* Device);
    virtual ~TWizardsConfigHelper() = default;

    // ---- IWizardsConfigHelper
    uint8_t GetWizardMode() override = 0;
    int32_t Update(uint32_t Request) override;
    void LeaveWizardMode() override;
    bool Validate(IWizardData* Data) override;
    int32_t InitWizardGlobalConfig() override;
    IIOUnit* GetFirstFaderUnit() override;
    IIOUnit* GetDeskUnit() override;
    bool HasMADISubModule() override;
    bool HasGigabitAudioModule() override;
    bool CanUpdate(uint32_t) override { return true; }
    bool UpdatePreConfig(uint32_t Version) override = 0;
    // The channel assignment of the device the audio section names (this helper's own device or another).
    void UpdateChannelAssignment(IBaseDevice* Device) override { UpdateDeviceChannelAssignment(Device); }
    bool AcceptsConfigVersion(uint32_t Version) override;
    void Release() override { delete this; }

    bool DeInitWizardGlobalConfig();

    // ---- the operations on a wizard data (the property hooks call them)
    static IIOUnit* FindCoreUnit(TWizardData& Data);
    static bool ChangeCoreType(TWizardData& Data, uint32_t PartType);
    static bool ChangeFaderCount(TWizardData& Data, uint32_t Count, uint32_t Flag);
    static bool ReconnectCorePorts(TWizardData& Data);
    static bool ReconnectUnitToCorePort(TWizardData& Data, IIOUnit* Unit, const UnicodeString& Key);
    static bool ReconnectToDesk(TWizardData& Data);
    static bool ReconnectUnitTo(IIOUnit* Unit, uint8_t PortSelector, IIOUnit* Target);
    static bool ValidateUnitByPossibleTypes(const UnicodeString& Key, IIOUnit* Unit);

    // ---- Multi-IO boxes and audio modules (each change one undoable edit, rolled back whole when it fails)
    static uint32_t FindMultiIOBoxes(TWizardData& Data, uint8_t Mode, IIOUnit* Core);
    static bool UpdateMultiIOBox(TWizardData& Data, uint32_t Box, uint32_t PartType, uint32_t Flag);
    static bool AddMultiIOBox(TWizardData& Data, uint32_t PartType, uint32_t Box);
    static bool RemoveMultiIOBox(TWizardData& Data, uint32_t Box);
    static uint32_t CollectInterlinkPorts(TWizardData& Data);
    static bool IsInterlinkEthType(IBaseDevice* Device, uint32_t PartType);
    static bool SetMADIOption(TWizardData& Data, bool On);
    static bool SetGigabitAudioOption(TWizardData& Data, bool On);
    static bool SetDanteAudioOption(TWizardData& Data, bool On);
    static bool SetAES67AudioOption(TWizardData& Data, bool On);
    static bool SetUSB16ChannelAudioOption(TWizardData& Data, bool On);
    static bool SetEmberOption(TWizardData& Data, bool On);

    // ---- the TFT set-up
    static bool ApplyShowViewKeys(TWizardData* Data);
    // Ties the mode's TFT elements to the state logics (input logics) of the core.
    static bool ApplyCoreStateLogics(TWizardData* Data);
    // The stored file of the hash is stored again under "<label>_<device id>" (once), and the device's "LogoID"
    // and the mode's logo elements take its id.
    static void ApplyWizardLogo(IBaseDevice* Device, uint32_t Hash);
    // The device's "LogoID" and the "Image" of the mode's logo elements := the file id; false without device.
    static bool ShowWizardLogo(IBaseDevice* Device, uint32_t FileID);
    // Copies the on-air texts and colours, the default TFT objects, the meter and the talkback settings of the
    // project into the wizard data.
    void ReadProjectSettings();

    // ---- the fader channels of the units
    static uint32_t AddAllChannelsToInputPool1(IIOUnit* Unit);
    static int32_t UpdateDeviceChannelAssignment(IBaseDevice* Device);
    static bool FixFirstFaderChannel(IBaseDevice* Device);
    static uint32_t CleanSweeper(IBaseDevice* Device);

    // Writes the value unless the property holds the same already; whether it was taken.
    static bool PutIfChanged(TWizardData& Data, const UnicodeString& Name, const Bo_ns::TVAQPropertyData& Value);

    // The fader count of a unit's part (its strips).
    static uint32_t UnitFaderCount(IIOUnit* Unit);
    // The version of the installed pre-configuration (install item 107); 0 when unknown. Tests set their own reader;
    // null puts back the application's installer.
    using TInstalledVersionReader = std::function<uint32_t()>;
    static void SetInstalledVersionReader(TInstalledVersionReader Reader);
    static uint32_t ReadInstalledVersion();

protected:
    // The update with a given configuration version, inside one edit that is undone when it fails. Recorded, it is
    // an undo step "Wizard Update" of its own when it changes something (or part of the edit open around it); a
    // refresh is not recorded for undo, as its values follow from the project.
    int32_t RunUpdate(uint32_t Request, uint32_t Version, bool Recorded = true);
    bool CheckPreConfig(uint32_t Version, const char16_t* LogText);

    TWizardData* FData;
    IBaseDevice* FDevice;
};

// Wizard modes 1 and 2.
class TWizardConfigHelperNA2 : public TWizardsConfigHelper {
public:
    using TWizardsConfigHelper::TWizardsConfigHelper;
    uint8_t GetWizardMode() override { return 1; }
    bool UpdatePreConfig(uint32_t Version) override;
};

// Wizard mode 3.
class TWizardConfigHelperNB2 : public TWizardsConfigHelper {
public:
    using TWizardsConfigHelper::TWizardsConfigHelper;
    uint8_t GetWizardMode() override { return 3; }
    bool UpdatePreConfig(uint32_t Version) override;
};

// The helper of the device's wizard mode (1, 2: NA2; 3: NB2), owned by the caller; null for every other mode.
TWizardsConfigHelper* CreateWizardsConfigHelper(TWizardData* Data, IBaseDevice* Device);

// The maker the device asks for its wizard data and helper.
class TWizardMaker : public IWizardMaker {
public:
    IWizardData* MakeWizardData(IBaseDevice* Device) override;
    IWizardsConfigHelper* MakeConfigHelper(IBaseDevice* Device) override;
};
// The process's maker.
TWizardMaker& GetProcessWizardMaker();

// The store of resource files of the device's project, or null.
IPXFileManager* WizardFileStoreOf(IBaseDevice* Device);

// The helper the audio section asks for the channel assignment of a wizard device (the process's one; never freed).
IWizardsConfigHelper* GetProcessWizardsConfigHelper();

} // namespace Pxd_ns
