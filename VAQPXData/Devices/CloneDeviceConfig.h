// TCloneDeviceConfig: the settings of a clone device (its draft and its stored device file); TCloneConfigHelper: the
// two choices made when clone devices are added.
#pragma once

#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>

namespace Bo_ns {
class TBlockStream;
}

namespace Pxd_ns {

class TBaseDevice;

class TCloneDeviceConfig : public TPXXMLObject, public ICloneConfig {
public:
    static constexpr const char* ClassName = "Pxd_ns::TCloneDeviceConfig";
    static constexpr uint32_t ConfigStreamID = 2;

    TCloneDeviceConfig(Bo_ns::IBlockObject* Parent, uint32_t ID);
    ~TCloneDeviceConfig() override;

    // "Values" with "Draft" and "DraftChangeTime", then, unless values only, the child "ConfigStream".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Renames the device that holds the settings; false when its name was refused.
    bool SetLabel(const UnicodeString& Text) override;

    // ---- ICloneConfig
    IPXObject* GetPXObject() override { return this; }
    Bo_ns::IBlockObject* GetConfigStream() override;
    Platform::TStream* GetConfigData() override;

    // The draft device when it is a console of the project; null for none, a clone or the device itself.
    TBaseDevice* GetDraftDevice();
    // In memory only: the change count of the draft the stored file was produced from (0 after loading
    // or a change of the draft).
    uint64_t GetDraftChangeCount() const noexcept { return FDraftChangeCount; }
    void SetDraftChangeCount(uint64_t Count) noexcept { FDraftChangeCount = Count; }

protected:
    // After a new draft was chosen: the stored file and its time go.
    void OnDraftChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                        const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);

private:
    Bo_ns::TBlockStream* FConfigStream = nullptr; // child, owned
    uint32_t FDraftChangeTime = 0;
    uint64_t FDraftChangeCount = 0;
};

class TCloneConfigHelper : public TPXXMLObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TCloneConfigHelper";
    // The largest "NumberOfDevices" is fixed here: "MAX_PROJECT_DEVS" minus the project's devices.
    explicit TCloneConfigHelper(Bo_ns::IBlockObject* Parent);

    uint32_t GetMaxNumberOfDevices() const noexcept { return FMaximum; }

private:
    uint32_t FNumber = 1;
    uint32_t FMaximum = 0;
};

} // namespace Pxd_ns
