// The device record of the device protocol (from an announcement or an IO-state payload), its modules and the
// device-type names.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Values/BVarString2.h"

#include <cstddef>
#include <cstdint>

namespace Vaqcslib_ns {

using TBCDeviceType = uint8_t;

// The name of a device type; "(unknown)" for a value the table does not hold.
UnicodeString GetDeviceTypeText(TBCDeviceType Type);

// One module of a device: MAC value or article number, and its type.
class TBCModule : public Bo_ns::TBlockObject {
public:
    explicit TBCModule(Bo_ns::IBlockObject* Parent);
    ~TBCModule() override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    uint32_t MacOrPN = 0;
    uint8_t Type = 0;
};

// The module vector of a device record; its elements are made with the vector as parent.
class TBCModules : public Bo_ns::TBOVector<TBCModule, 0, 0> {
public:
    explicit TBCModules(Bo_ns::IBlockObject* Parent);
    Bo_ns::IBlockObject* CreateElement() override { return new TBCModule(this); }
};

// What readers of a device record see.
class IBCDevice {
public:
    virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
    virtual uint8_t GetDID() = 0;
    virtual TBCDeviceType GetDeviceType() = 0;
    virtual UnicodeString GetPIDText() = 0;
    virtual uint32_t GetPID() = 0;
    virtual UnicodeString GetHardwareName() = 0;
    virtual UnicodeString GetDeviceName() = 0;
    virtual uint32_t GetMAC() = 0;
    virtual uint32_t GetMAC24() = 0;
    virtual uint32_t GetTS() = 0;
    virtual int32_t GetPortValue() = 0;
    virtual uint32_t GetFirmwareVersion() = 0;
    virtual void SetPortValue(int32_t Value) = 0;
    // The hardware name when it is not empty, else the device name.
    virtual UnicodeString GetName() = 0;
    virtual UnicodeString GetDeviceNameText() = 0;
    virtual UnicodeString GetDeviceTypeName() = 0;
    virtual uint8_t GetPortFlag() = 0;
    virtual void SetPortFlag(uint8_t Flag) = 0;
    // "<type name>(<name>) DID(<did>) PID(<four-character code>)".
    virtual UnicodeString GetDescription() = 0;

protected:
    ~IBCDevice() = default;
};

// A device of the network. It streams a "Values" block (MAC, DID, PID, TS, HardwareName, DeviceName,
// FirmwareVersion, DeviceType); the module vector is a child block object that the record does not name. After
// every read or write a firmware version of 0x02041B00 reads as 0x05630000.
class TBCDevice : public Bo_ns::TBlockObject, public IBCDevice {
public:
    static constexpr uint32_t OldFirmwareVersion = 0x02041B00u;
    static constexpr uint32_t FixedFirmwareVersion = 0x05630000u;
    static constexpr TBCDeviceType AnnouncedDeviceType = 42;
    // Bytes an announcement needs for the fields the record takes (up to the module count).
    static constexpr size_t AnnouncementSize = 32;

    explicit TBCDevice(Bo_ns::IBlockObject* Parent);
    ~TBCDevice() override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    // Fills the record from an announcement already converted to host order (at least AnnouncementSize bytes;
    // a shorter one leaves the record at its defaults and answers false).
    bool FillFromAnnouncement(const uint8_t* Bytes, size_t Size);

    TBlockObject* GetBlockObject() override { return this; }
    uint8_t GetDID() override { return DID; }
    TBCDeviceType GetDeviceType() override { return DeviceType; }
    UnicodeString GetPIDText() override;
    uint32_t GetPID() override { return PID; }
    UnicodeString GetHardwareName() override { return FHardwareName.GetText(); }
    UnicodeString GetDeviceName() override { return FDeviceName.GetText(); }
    uint32_t GetMAC() override { return MAC; }
    uint32_t GetMAC24() override { return MAC & 0xFFFFFFu; }
    uint32_t GetTS() override { return TS; }
    int32_t GetPortValue() override { return PortValue; }
    uint32_t GetFirmwareVersion() override { return FirmwareVersion; }
    void SetPortValue(int32_t Value) override { PortValue = Value; }
    UnicodeString GetName() override;
    UnicodeString GetDeviceNameText() override { return FDeviceName.GetText(); }
    UnicodeString GetDeviceTypeName() override { return GetDeviceTypeText(DeviceType); }
    uint8_t GetPortFlag() override { return PortFlag; }
    void SetPortFlag(uint8_t Flag) override { PortFlag = Flag; }
    UnicodeString GetDescription() override;

    Bo_ns::TBVarString2& HardwareName() noexcept { return FHardwareName; }
    Bo_ns::TBVarString2& DeviceName() noexcept { return FDeviceName; }
    TBCModules& Modules() noexcept { return FModules; }

    uint32_t MAC = 0;
    uint8_t DID = 0;
    uint32_t PID = 0;
    uint32_t TS = 0;
    uint32_t FirmwareVersion = 0;
    TBCDeviceType DeviceType = 0;
    uint8_t PortFlag = 0;
    int32_t PortValue = 0;

private:
    Bo_ns::TBVarString2 FHardwareName;
    Bo_ns::TBVarString2 FDeviceName;
    TBCModules FModules;
};

} // namespace Vaqcslib_ns
