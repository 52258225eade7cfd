// TNetDevice: the console on the network, the one device kind that reads and writes its whole configuration.
#pragma once

#include "VAQPXData/Devices/BaseDevice.h"

#include <cstdint>
#include <vector>

namespace Pxd_ns {

class TPXProject;

class TNetDevice : public TBaseDevice {
public:
    static constexpr const char* ClassName = "Pxd_ns::TNetDevice";
    // Keys of the after-load procedures the console registers while it is read.
    static constexpr uint32_t AlwaysKey = 0xFFFFFFFF;
    static constexpr uint32_t FaderReassignKey = 0x08630000;
    static constexpr uint32_t LegacyWizardVersion = 0x09000300;
    static constexpr uint32_t TFTAutoAssignKey = 0x09640000;
    // The device id under which the console keeps units of other makers instead of a web configuration.
    static constexpr uint32_t ThirdPartyHolderID = 218;
    static constexpr const char16_t* LegacyWizardText =
        u"The data stream contains a Wizard based device which is not longer supported";

    explicit TNetDevice(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetDisplayName() override { return GetName(); }
    void InitNewDevice() override;
    void SetNewDeviceDefaults() override;
    uint8_t GetDeviceSubKind() override { return 2; }
    // 0 for a wizard device, else the number of virtual mixers + 6.
    uint32_t GetTreeChildCount() override;
    // The unit list, the I/O configuration, the mixers, the audio section, the logic, the TFT scheme
    // and the scheme's second object.
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Index) override;
    // The DSP-module parts of the units whose "RESOURCE.DSP_COUNT" is not 0; the number appended.
    uint32_t ListDSPModules(std::vector<IPXObject*>& List) override;
    bool CanTransferDefault() override;

private:
    void StreamValues(Bo_ns::TBlockFilter* Filter, bool Reading);
    void StreamChildren(Bo_ns::TBlockFilter* Filter, bool Reading);
    void RegisterAfterLoad(Bo_ns::TBlockFilter* Filter);
    // After-load procedures (the object is the device).
    static void CorrectLogicBaseProc(void* Object, TPXProject* Project);
    static void RemoveRoutingsProc(void* Object, TPXProject* Project);
    static void RefreshPFadersProc(void* Object, TPXProject* Project);
    static void FaderReassignProc(void* Object, TPXProject* Project);
    static void TFTAutoAssignProc(void* Object, TPXProject* Project);
};

} // namespace Pxd_ns
