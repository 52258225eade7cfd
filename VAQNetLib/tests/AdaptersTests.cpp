// Tests of the adapter list and the bind addresses: the loopback entry, injected adapters, the vendor flag, and the
// namespace's real interfaces.
#include "TestSupport/LogCapture.h"
#include "TestSupport/NetNamespace.h"
#include "VAQNetLib/Adapters.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <net/if_arp.h>

namespace AdaptersTests {
using namespace Vaqnetlib_ns;

constexpr uint32_t IP(uint32_t A, uint32_t B, uint32_t C, uint32_t D) {
    return (A << 24) | (B << 16) | (C << 8) | D;
}

TInterfaceSource Fixed(std::vector<TInterfaceEntry> Entries) {
    return [Entries](std::vector<TInterfaceEntry>& Out) {
        Out = Entries;
        return true;
    };
}

TInterfaceEntry Ethernet(const char* Name, uint32_t Index, std::vector<std::pair<uint32_t, uint32_t>> Addresses) {
    TInterfaceEntry Entry;
    Entry.Name = Name;
    Entry.Index = Index;
    Entry.HardwareType = ARPHRD_ETHER;
    Entry.MAC = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    Entry.Addresses = std::move(Addresses);
    return Entry;
}

TEST(Adapters, LoopbackEntryAloneWithoutAdapters) {
    for (const TInterfaceSource& Source :
         {Fixed({}), TInterfaceSource([](std::vector<TInterfaceEntry>&) { return false; })}) {
        TBindManager Binds(true, Source);
        const TAdapterList& List = Binds.GetAdapters();
        ASSERT_EQ(List.GetCount(), 1u);
        const TAdapter& Loopback = List.GetAdapter(0);
        EXPECT_EQ(Loopback.Name, u"Loopback");
        EXPECT_EQ(Loopback.Description, u"Local host network only");
        EXPECT_EQ(Loopback.TypeText, u"Loopback");
        EXPECT_EQ(Loopback.MACText, u"00:00:00:00:00:00");
        EXPECT_EQ(Loopback.Index, 0u);
        ASSERT_EQ(Binds.GetAddresses().size(), 1u);
        EXPECT_EQ(Binds.GetAddresses()[0].Address, IP(127, 0, 0, 1));
        EXPECT_EQ(Binds.GetAddresses()[0].Mask, IP(255, 0, 0, 0));
        EXPECT_EQ(Binds.GetAddresses()[0].GetBroadcastAddress(), IP(127, 255, 255, 255));
        // Beyond the end: the empty adapter.
        EXPECT_TRUE(List.GetAdapter(1).Name.empty());
        EXPECT_TRUE(List.GetAdapter(1).Addresses.empty());
    }
}

TEST(Adapters, InjectedAdaptersVendorFlagAndLookUp) {
    vaqtest::TLogCapture Log(0x8006);
    const std::vector<TInterfaceEntry> Entries = {
        Ethernet("eth0", 2, {{IP(192, 168, 1, 20), IP(255, 255, 255, 0)}, {IP(10, 0, 0, 5), IP(255, 0, 0, 0)}}),
        Ethernet("eth1", 3, {{IP(10, 0, 0, 5), IP(255, 255, 0, 0)}}),
    };
    TBindManager Vendor(true, Fixed(Entries));
    ASSERT_EQ(Vendor.GetAdapters().GetCount(), 3u);
    const TAdapter& Eth0 = Vendor.GetAdapters().GetAdapter(1);
    EXPECT_EQ(Eth0.TypeText, u"Ethernet");
    EXPECT_EQ(Eth0.MACText, u"00:11:22:33:44:55");
    EXPECT_EQ(Eth0.MAC, 0x001122u);
    EXPECT_EQ(Log.With(u"Enum BindInfo: MAC=00001122 IP=192.168.1.20, Name=eth0").size(), 1u);
    const auto& Addresses = Vendor.GetAddresses();
    ASSERT_EQ(Addresses.size(), 4u);
    EXPECT_EQ(Addresses[1].Address, IP(192, 168, 1, 20));
    EXPECT_EQ(Addresses[2].Address, IP(10, 0, 0, 5));
    EXPECT_EQ(Addresses[1].AdapterIndex, 2u);
    EXPECT_EQ(Addresses[2].AdapterIndex, 2u);
    EXPECT_EQ(Addresses[1].GetBroadcastAddress(), IP(192, 168, 1, 255));
    TBindAddr Found;
    ASSERT_TRUE(Vendor.FindByAddress(IP(10, 0, 0, 5), Found));
    EXPECT_EQ(Found.AdapterIndex, 2u); // the first of the two adapters
    EXPECT_EQ(Found.Mask, IP(255, 0, 0, 0));
    EXPECT_FALSE(Vendor.FindByAddress(IP(10, 0, 0, 6), Found));

    TBindManager Whole(false, Fixed(Entries));
    EXPECT_EQ(Whole.GetAdapters().GetAdapter(1).MAC, 0x001122334455u);
    EXPECT_EQ(Whole.GetAddresses()[1].MAC, 0x001122334455u);
}

TEST(Adapters, NamespaceInterfaces) {
    if (!vaqtest::InNetNamespace())
        GTEST_SKIP() << "needs the network namespace of scripts/netns-run.sh";
    TBindManager Binds(true);
    const TAdapterList& List = Binds.GetAdapters();
    ASSERT_GE(List.GetCount(), 3u);
    EXPECT_EQ(List.GetAdapter(0).Name, u"Loopback");
    int Lo = 0;
    int Vqa0 = 0;
    for (uint32_t i = 1; i < List.GetCount(); ++i) {
        const TAdapter& Adapter = List.GetAdapter(i);
        if (Adapter.Name == u"lo") {
            ++Lo;
            EXPECT_EQ(Adapter.TypeText, u"Loopback");
            EXPECT_EQ(Adapter.Addresses.size(), 21u); // 10.9.0.1-21, no 127.x
            EXPECT_EQ(Adapter.Addresses.front(), u"10.9.0.1");
        } else if (Adapter.Name == u"vqa0") {
            ++Vqa0;
            EXPECT_EQ(Adapter.TypeText, u"Ethernet");
            EXPECT_EQ(Adapter.Index, ::if_nametoindex("vqa0"));
            EXPECT_EQ(Adapter.MAC, 0x001122u);
            ASSERT_EQ(Adapter.Addresses.size(), 1u);
            EXPECT_EQ(Adapter.Addresses[0], u"10.9.1.1");
            EXPECT_EQ(Adapter.Masks[0], u"255.255.255.0");
        }
        for (const UnicodeString& Address : Adapter.Addresses)
            EXPECT_NE(Address.substr(0, 4), u"127.");
    }
    EXPECT_EQ(Lo, 1);
    EXPECT_EQ(Vqa0, 1);
    TBindAddr Found;
    ASSERT_TRUE(Binds.FindByAddress(IP(10, 9, 1, 1), Found));
    EXPECT_EQ(Found.GetBroadcastAddress(), IP(10, 9, 1, 255));
}

} // namespace AdaptersTests
