// TCloneDevice: a device cloned from a draft console, with its clone settings; TUnsupportedDevice: the placeholder
// of a device of a type this system does not handle. Both stream only their short values.
#pragma once

#include "VAQPXData/Devices/BaseDevice.h"

#include <cstdint>

namespace Pxd_ns {

class TCloneDeviceConfig;

class TCloneDevice : public TBaseDevice {
public:
    static constexpr const char* ClassName = "Pxd_ns::TCloneDevice";
    static constexpr uint32_t CloneConfigID = 30;

    explicit TCloneDevice(Bo_ns::IBlockObject* Parent);
    ~TCloneDevice() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with the base values and "ForceLoadCounter", then, unless values only, "FCloneCfg".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetDisplayName() override { return GetName(); }
    void InitNewDevice() override;
    // The later (unsigned) of its own time stamp and the draft's.
    uint32_t GetLastChange() override;
    uint32_t GetTreeChildCount() override { return 0; }
    Bo_ns::IBlockObject* GetTreeChild(uint32_t) override { return nullptr; }
    // The type of the draft's CONTROLLER part; 0 without a draft.
    uint32_t GetControllerType() override;
    UnicodeString GetCloneDraftName() override;
    // Produces the clone's device file from the draft (the project's clone finalizer) and copies it;
    // false, with the target untouched, when nothing current was produced.
    bool WriteDeviceStream(Platform::TStream* Stream, uint32_t Flags, int32_t A, int32_t B, bool Rewrite) override;
    // A clone is not fitted: the state is set to fitted at once.
    uint32_t DoUpdateHWFitting(uint8_t Flags) override;
    ICloneConfig* GetCloneConfig() override;
    TCloneDeviceConfig* GetCloneSettings() noexcept { return FCloneConfig; }

private:
    TCloneDeviceConfig* FCloneConfig = nullptr; // child, owned
};

class TUnsupportedDevice : public TBaseDevice {
public:
    static constexpr const char* ClassName = "Pxd_ns::TUnsupportedDevice";

    explicit TUnsupportedDevice(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetDisplayName() override { return GetName(); }
    void InitNewDevice() override;
    uint32_t GetTreeChildCount() override { return 0; }
    Bo_ns::IBlockObject* GetTreeChild(uint32_t) override { return nullptr; }
};

} // namespace Pxd_ns
