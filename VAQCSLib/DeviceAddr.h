// How the editor reaches one device: the device address with its connection kind, texts and link kind, and the
// connection categories.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Values/BVarString2.h"

#include <cstdint>

namespace Vaqcslib_ns {

class IUDPMsgV6;

enum TVAQConnectionKind : int32_t {
    dckNone = 0,
    dckBroadcast = 1, // project and device id of a device that announced itself
    dckFixedIP = 2,
    dckCOMPort = 3,
    dckUSB = 4,
    dckMDNS = 5, // project and device id of a device found by multicast DNS
};

enum TVAQConnectionCategory : int32_t {
    ccMaintainance = 0,
    ccConfig,
    ccConfig61,
    ccConfigKH,
    ccConfig74,
    ccVAQOSDevice,
    ccConfigKB3,
    ccConfigKC3,
    ccConfigHttp,
};

// Link kinds of GetLinkKind.
enum : uint8_t {
    dlkNone = 0,
    dlkSerial = 1,
    dlkNetwork = 2,
};

// A device address. It streams IP, MAC, PID, DID, Name, CK, COMPort, Server, Client, FirmwareVersion in that
// order, without a values block.
class TDeviceAddr : public Bo_ns::TBlockObject {
public:
    // Kind none, client "UKN".
    TDeviceAddr();
    // From a V6 message's device record: kind 1 with project and device id, else kind 2 with the sender's
    // address, else kind 3 with a COM port below 255; kind 0 without a record.
    TDeviceAddr(IUDPMsgV6& Message, const UnicodeString& ClientText);
    ~TDeviceAddr() override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    // Copies every field of the other address.
    void Assign(const TDeviceAddr& Other);

    UnicodeString GetAddressText();
    UnicodeString GetPortText();
    uint8_t GetLinkKind();
    uint8_t GetCOMPortNumber();
    void SetCOMPort(uint8_t Port);

    Bo_ns::TBVarString2& Name() noexcept { return FName; }
    Bo_ns::TBVarString2& Server() noexcept { return FServer; }
    Bo_ns::TBVarString2& Client() noexcept { return FClient; }

    int32_t CK = dckNone;
    uint32_t IP = 0;
    uint32_t MAC = 0;
    uint32_t PID = 0;
    uint32_t DID = 0;
    uint32_t FirmwareVersion = 0;
    uint8_t COMPort = 0;

private:
    Bo_ns::TBVarString2 FName;
    Bo_ns::TBVarString2 FServer;
    Bo_ns::TBVarString2 FClient;
};

} // namespace Vaqcslib_ns
