// The value record of one network device as discovery knows it (its identity, state figures, web services and the
// versions document), with its service entry.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQCSLib/DeviceAddr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VaqNetDevice_ns {

// Service kinds of a device.
enum : int32_t {
    dsNone = 0,
    dsHttp = 1,
    dsHttps = 2,
};

struct TVAQDeviceServiceInfo {
    TVAQDeviceServiceInfo() = default;
    TVAQDeviceServiceInfo(int32_t Kind, int32_t Port) : Kind(Kind), Port(Port) {}
    bool operator==(const TVAQDeviceServiceInfo&) const = default;
    int32_t Kind = dsNone;
    int32_t Port = -1; // -1: no port
};

class TVAQDeviceInfo {
public:
    // Every field equal.
    bool operator==(const TVAQDeviceInfo&) const = default;
    // Every setter stores only a changed value and answers whether it changed it.
    int32_t GetConnectionKind() const noexcept { return FConnectionKind; }
    bool SetConnectionKind(int32_t Value);
    const UnicodeString& GetHostName() const noexcept { return FHostName; }
    bool SetHostName(const UnicodeString& Value);
    const UnicodeString& GetIPAddress() const noexcept { return FIPAddress; }
    // An empty host name takes the address too.
    bool SetIPAddress(const UnicodeString& Value);
    const UnicodeString& GetHardwareName() const noexcept { return FHardwareName; }
    bool SetHardwareName(const UnicodeString& Value);
    const UnicodeString& GetDeviceName() const noexcept { return FDeviceName; }
    bool SetDeviceName(const UnicodeString& Value);
    int32_t GetProjectID() const noexcept { return FProjectID; }
    bool SetProjectID(int32_t Value);
    const std::vector<TVAQDeviceServiceInfo>& GetServices() const noexcept { return FServices; }
    int32_t GetCtrlType() const noexcept { return FCtrlType; }
    bool SetCtrlType(int32_t Value);
    int32_t GetDeviceType() const noexcept { return FDeviceType; }
    bool SetDeviceType(int32_t Value);
    uint32_t GetFirmwareVersion() const noexcept { return FFirmwareVersion; }
    bool SetFirmwareVersion(uint32_t Value);
    const UnicodeString& GetFirmwareVersionText() const noexcept { return FFirmwareVersionText; }
    bool SetFirmwareVersionText(const UnicodeString& Value);
    int32_t GetTSResources() const noexcept { return FTSResources; }
    bool SetTSResources(int32_t Value);
    int32_t GetTSConfig() const noexcept { return FTSConfig; }
    bool SetTSConfig(int32_t Value);
    int32_t GetDeviceID() const noexcept { return FDeviceID; }
    bool SetDeviceID(int32_t Value);
    int32_t GetCRC1() const noexcept { return FCRC1; }
    bool SetCRC1(int32_t Value);
    int32_t GetCRC2() const noexcept { return FCRC2; }
    bool SetCRC2(int32_t Value);
    int32_t GetCRC3() const noexcept { return FCRC3; }
    bool SetCRC3(int32_t Value);
    // Whether the device reported the checksum (1 to 3); a checksum it did not report keeps its old value.
    bool IsCRCReported(int32_t Which) const noexcept { return Which >= 1 && Which <= 3 && (FCRCReported >> Which) & 1; }
    void SetCRCReported(int32_t Which, bool Reported) noexcept {
        if (Which >= 1 && Which <= 3)
            FCRCReported =
                static_cast<uint8_t>(Reported ? FCRCReported | (1u << Which) : FCRCReported & ~(1u << Which));
    }
    // The device's MAC number (0: not known).
    uint32_t GetMACAddress() const noexcept { return FMACAddress; }
    bool SetMACAddress(uint32_t Value);
    uint32_t GetChangeSignature() const noexcept { return FChangeSignature; }
    const UnicodeString& GetSerialNumber() const noexcept { return FSerialNumber; }
    bool SetSerialNumber(const UnicodeString& Value);
    bool GetUserAdded() const noexcept { return FUserAdded; }
    bool SetUserAdded(bool Value);
    bool GetSslVerifyPeer() const noexcept { return FSslVerifyPeer; }
    bool SetSslVerifyPeer(bool Value);
    const std::string& GetVersionsDocument() const noexcept { return FVersions; }
    bool SetVersionsDocument(const std::string& Value);
    uint32_t GetHttpErrorCount() const noexcept { return FHttpErrorCount; }
    bool SetHttpErrorCount(uint32_t Value);

    // Whether a service of the kind is there; the first one is copied out when Service is given.
    bool FindService(int32_t Kind, TVAQDeviceServiceInfo* Service = nullptr) const;
    // Add: appends (kind, port) when no service of the kind is there (true), else keeps the old one (false).
    // Remove: the first service of the kind (true), false when there is none.
    bool SetService(int32_t Kind, int32_t Port, bool Add);
    // The version text when one was announced (a line when it differs from a packed version), else the packed
    // version as "a.b.c.d".
    UnicodeString GetFirmwareVersionStr() const;
    // The first integer (any up to 64 bits, as decimal text) or string on the dotted path through the versions
    // document; empty for none, an unreadable document or a value of another type (a line).
    UnicodeString GetVersionsItemValue(const UnicodeString& Path) const;
    // The CRC-32 of the identity text; answers whether the signature changed.
    bool UpdateChangeSignature();
    UnicodeString GetProjectIDText() const;
    UnicodeString GetDeviceTypeName() const;
    bool IsHttpErrorLimitReached() const noexcept { return FHttpErrorCount > 2; }
    void ResetHttpErrorCount() noexcept { FHttpErrorCount = 0; }

private:
    int32_t FConnectionKind = 0;
    UnicodeString FHostName;
    UnicodeString FIPAddress;
    UnicodeString FHardwareName;
    UnicodeString FDeviceName;
    int32_t FProjectID = 0;
    std::vector<TVAQDeviceServiceInfo> FServices;
    int32_t FCtrlType = 0;
    int32_t FDeviceType = 0;
    uint32_t FFirmwareVersion = 0;
    UnicodeString FFirmwareVersionText;
    int32_t FTSResources = 0;
    int32_t FTSConfig = 0;
    int32_t FDeviceID = 0;
    int32_t FCRC1 = 0;
    int32_t FCRC2 = 0;
    int32_t FCRC3 = 0;
    uint8_t FCRCReported = 0; // bit n: CRCn reported
    uint32_t FMACAddress = 0;
    uint32_t FChangeSignature = 0;
    UnicodeString FSerialNumber;
    bool FUserAdded = false;
    bool FSslVerifyPeer = true;
    std::string FVersions; // UTF-8 JSON of the device's versions document
    uint32_t FHttpErrorCount = 0;
};

// The first four characters of a project id packed one byte each, the first highest ('?' for a character above
// 0xFF, 0 for a missing one), and back (zero bytes as blanks, trimmed): the project id as devices report it.
uint32_t PackProjectID(const UnicodeString& Text);
UnicodeString UnpackProjectID(uint32_t Value);

} // namespace VaqNetDevice_ns
