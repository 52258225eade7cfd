// The device address: construction from a V6 message, stream form, texts and link kind.
#include "VAQCSLib/DeviceAddr.h"

#include "Platform/Format.h"
#include "VAQCSLib/UDPMsgV6.h"

#include <string>

namespace Vaqcslib_ns {

namespace {

UnicodeString DottedIP(uint32_t IP) {
    return Platform::Format(u"%d.%d.%d.%d", int(IP >> 24), int((IP >> 16) & 0xFF), int((IP >> 8) & 0xFF),
                            int(IP & 0xFF));
}

} // namespace

TDeviceAddr::TDeviceAddr()
    : TBlockObject(nullptr, 0, false, 0),
      FName(this, 10, UnicodeString(), 8, nullptr),
      FServer(this, 50, UnicodeString(), 0, nullptr),
      FClient(this, 3, u"UKN", 8, nullptr) {
    InitDefaults();
    CK = dckNone;
    FClient.SetText(u"UKN");
}

TDeviceAddr::TDeviceAddr(IUDPMsgV6& Message, const UnicodeString& ClientText) : TDeviceAddr() {
    FClient.SetText(ClientText);
    if (IBCDevice* Device = Message.GetBCDevice()) {
        if (Device->GetPID() != 0 && Device->GetDID() != 0) {
            CK = dckBroadcast;
            PID = Device->GetPID();
            DID = Device->GetDID();
            MAC = Device->GetMAC();
            IP = Message.GetFromIP();
        } else if (Message.GetFromIP() != 0) {
            CK = dckFixedIP;
            IP = Message.GetFromIP();
            MAC = Device->GetMAC();
        } else if (Device->GetMAC24() < 255) {
            CK = dckCOMPort;
            SetCOMPort(uint8_t(Device->GetMAC24()));
        }
        FirmwareVersion = Device->GetFirmwareVersion();
    }
    FClient.SetText(ClientText);
}

TDeviceAddr::~TDeviceAddr() = default;

int16_t TDeviceAddr::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    Filter->DoIO(u"IP", IP);
    Filter->DoIO(u"MAC", MAC);
    Filter->DoIO(u"PID", PID);
    Filter->DoIO(u"DID", DID);
    Filter->DoIO(u"Name", FName, nullptr);
    Filter->DoIO(u"CK", CK);
    Filter->DoIO(u"COMPort", COMPort);
    Filter->DoIO(u"Server", FServer, nullptr);
    Filter->DoIO(u"Client", FClient, nullptr);
    Filter->DoIO(u"FirmwareVersion", FirmwareVersion);
    return Filter->GetResult();
}

void TDeviceAddr::Assign(const TDeviceAddr& Other) {
    if (&Other == this)
        return;
    CK = Other.CK;
    IP = Other.IP;
    MAC = Other.MAC;
    PID = Other.PID;
    DID = Other.DID;
    FirmwareVersion = Other.FirmwareVersion;
    COMPort = Other.COMPort;
    FName.SetText(const_cast<TDeviceAddr&>(Other).FName.GetText());
    FServer.SetText(const_cast<TDeviceAddr&>(Other).FServer.GetText());
    FClient.SetText(const_cast<TDeviceAddr&>(Other).FClient.GetText());
}

void TDeviceAddr::SetCOMPort(uint8_t Port) {
    COMPort = Port;
    if (Port != 255)
        MAC = Port;
}

uint8_t TDeviceAddr::GetCOMPortNumber() {
    const uint32_t M = MAC & 0xFFFFFFu;
    return M < 255 ? uint8_t(M) : COMPort;
}

uint8_t TDeviceAddr::GetLinkKind() {
    switch (CK) {
    case dckBroadcast: {
        const uint32_t M = MAC & 0xFFFFFFu;
        if (M > 255)
            return dlkNetwork;
        return M >= 1 ? dlkSerial : dlkNone;
    }
    case dckFixedIP:
    case dckMDNS:
        return dlkNetwork;
    case dckCOMPort:
        return dlkSerial;
    default:
        return dlkNone;
    }
}

UnicodeString TDeviceAddr::GetAddressText() {
    switch (CK) {
    case dckNone:
        return u"None";
    case dckBroadcast:
    case dckMDNS: {
        // The four bytes of the project id as characters, ending at the first zero byte.
        std::string Code;
        for (int Shift = 24; Shift >= 0; Shift -= 8) {
            const char Byte = char(PID >> Shift);
            if (Byte == 0)
                break;
            Code.push_back(Byte);
        }
        return u"Project: " + UnicodeString::FromAnsi(Code) + Platform::Format(u" Device: %08X", DID);
    }
    case dckFixedIP:
        return u"Fixed IP Address: " + DottedIP(IP);
    case dckCOMPort:
        return Platform::Format(u"COM port %d", int(COMPort));
    case dckUSB:
        return u"USB";
    default:
        return UnicodeString();
    }
}

UnicodeString TDeviceAddr::GetPortText() {
    switch (GetLinkKind()) {
    case dlkSerial:
        return Platform::Format(u"%d", int(GetCOMPortNumber()));
    case dlkNetwork:
        return DottedIP(IP);
    default:
        return UnicodeString();
    }
}

} // namespace Vaqcslib_ns
