// Tests of the device address: construction from a message, texts, link kinds and its stream form.
#include "CSTestSupport.h"

#include "Platform/Streams.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQData/Filters/StreamHeader.h"

#include <gtest/gtest.h>

namespace DeviceAddrTests {
using namespace Vaqcslib_ns;
using cstest::TBytes;

// An announcement with the given MAC, DID and PID fields.
TBytes AnnouncementOf(uint32_t MAC, uint8_t DID, uint32_t PID) {
    TBytes Bytes = cstest::Announcement();
    for (int i = 0; i < 4; ++i) {
        Bytes[4 + i] = uint8_t(MAC >> (24 - 8 * i));
        Bytes[12 + i] = uint8_t(PID >> (24 - 8 * i));
    }
    Bytes[11] = DID;
    return Bytes;
}

TEST(DeviceAddr, FromAMessage) {
    auto Serial = cstest::Message(AnnouncementOf(3, 0, 0));
    TDeviceAddr COM(*Serial, u"PX");
    EXPECT_EQ(COM.CK, dckCOMPort);
    EXPECT_EQ(COM.COMPort, 3);
    EXPECT_EQ(COM.GetPortText(), u"3");
    EXPECT_EQ(COM.GetAddressText(), u"COM port 3");
    EXPECT_EQ(COM.Client().GetText(), u"PX");

    auto Announced = cstest::Message(AnnouncementOf(0x0A0B0C, 5, 0x41430044), 0x0A000005);
    TDeviceAddr Broadcast(*Announced, u"PX");
    EXPECT_EQ(Broadcast.CK, dckBroadcast);
    EXPECT_EQ(Broadcast.PID, 0x41430044u);
    EXPECT_EQ(Broadcast.DID, 5u);
    EXPECT_EQ(Broadcast.IP, 0x0A000005u);
    EXPECT_EQ(Broadcast.GetAddressText(), u"Project: AC Device: 00000005");

    auto Fixed = cstest::Message(AnnouncementOf(0x0A0B0C, 0, 0), 0x0A000005);
    TDeviceAddr ByIP(*Fixed, u"PX");
    EXPECT_EQ(ByIP.CK, dckFixedIP);
    EXPECT_EQ(ByIP.GetAddressText(), u"Fixed IP Address: 10.0.0.5");
    EXPECT_EQ(ByIP.GetPortText(), u"10.0.0.5");

    auto NoRecord = cstest::Message({0xFE, 0x00, 0x00, 0x02, 1});
    EXPECT_EQ(TDeviceAddr(*NoRecord, u"PX").CK, dckNone);
}

TEST(DeviceAddr, TextsAndLinkKinds) {
    TDeviceAddr Addr;
    EXPECT_EQ(Addr.Client().GetText(), u"UKN");
    EXPECT_EQ(Addr.GetAddressText(), u"None");
    EXPECT_EQ(Addr.GetPortText(), u"");
    const struct {
        int32_t Kind;
        uint32_t MAC;
        uint8_t Link;
    } Links[] = {{dckBroadcast, 0x0A0B0C, dlkNetwork},
                 {dckBroadcast, 5, dlkSerial},
                 {dckBroadcast, 0, dlkNone},
                 {dckFixedIP, 0, dlkNetwork},
                 {dckCOMPort, 0, dlkSerial},
                 {dckUSB, 0, dlkNone},
                 {dckMDNS, 0, dlkNetwork},
                 {99, 0, dlkNone}};
    for (const auto& Case : Links) {
        Addr.CK = Case.Kind;
        Addr.MAC = Case.MAC;
        EXPECT_EQ(Addr.GetLinkKind(), Case.Link) << Case.Kind << " " << Case.MAC;
    }
    Addr.CK = dckUSB;
    EXPECT_EQ(Addr.GetAddressText(), u"USB");
    Addr.CK = 99;
    EXPECT_EQ(Addr.GetAddressText(), u"");
    Addr.CK = dckMDNS;
    Addr.PID = 0x41430044;
    Addr.DID = 0x1F;
    EXPECT_EQ(Addr.GetAddressText(), u"Project: AC Device: 0000001F");
    Addr.MAC = 0x123456;
    Addr.SetCOMPort(255); // 255 leaves the MAC value
    EXPECT_EQ(Addr.MAC, 0x123456u);
    EXPECT_EQ(Addr.GetCOMPortNumber(), 255);
}

TEST(DeviceAddr, StreamRoundTripAndCopy) {
    TDeviceAddr Addr;
    Addr.CK = dckFixedIP;
    Addr.IP = 0xC0A80114;
    Addr.PID = 0x41424344;
    Addr.DID = 7;
    Addr.FirmwareVersion = 0x01020304;
    Addr.Name().SetText(u"Desk");
    Addr.Server().SetText(u"server.local");
    Addr.SetCOMPort(4);
    Platform::TMemoryStream Stream;
    ASSERT_TRUE(Addr.ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion));
    TDeviceAddr Read;
    ASSERT_TRUE(Read.DoStreamIO(&Stream, false, &Bo_ns::DeviceDataVersion, 0));
    TDeviceAddr Copy;
    Copy.Assign(Read);
    for (TDeviceAddr* A : {&Read, &Copy}) {
        EXPECT_EQ(A->CK, dckFixedIP);
        EXPECT_EQ(A->IP, 0xC0A80114u);
        EXPECT_EQ(A->MAC, 4u);
        EXPECT_EQ(A->COMPort, 4);
        EXPECT_EQ(A->FirmwareVersion, 0x01020304u);
        EXPECT_EQ(A->Name().GetText(), u"Desk");
        EXPECT_EQ(A->Server().GetText(), u"server.local");
        EXPECT_EQ(A->Client().GetText(), u"UKN");
    }
}

} // namespace DeviceAddrTests
