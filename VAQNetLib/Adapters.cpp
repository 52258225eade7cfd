// Enumeration of the network adapters through getifaddrs, and the bind addresses built from them.
#include "VAQNetLib/Adapters.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQTextCodes.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace Vaqnetlib_ns {

namespace {

uint32_t HostAddress(const sockaddr* Address) {
    if (Address == nullptr || Address->sa_family != AF_INET)
        return 0;
    return ntohl(reinterpret_cast<const sockaddr_in*>(Address)->sin_addr.s_addr);
}

uint32_t AdapterType(uint32_t HardwareType) {
    switch (HardwareType) {
    case ARPHRD_ETHER:
        return atEthernet;
    case ARPHRD_LOOPBACK:
        return atLoopback;
    case ARPHRD_PPP:
        return atPPP;
    default:
        return 1; // other
    }
}

} // namespace

bool ReadSystemInterfaces(std::vector<TInterfaceEntry>& Interfaces) {
    Interfaces.clear();
    ifaddrs* List = nullptr;
    if (::getifaddrs(&List) != 0)
        return false;
    // One entry per interface name, in the order the names first appear.
    std::map<std::string, size_t> ByName;
    auto EntryOf = [&](const char* Name) -> TInterfaceEntry& {
        auto [It, Added] = ByName.emplace(Name, Interfaces.size());
        if (Added) {
            Interfaces.emplace_back();
            Interfaces.back().Name = Name;
            Interfaces.back().Index = ::if_nametoindex(Name);
        }
        return Interfaces[It->second];
    };
    for (ifaddrs* Item = List; Item != nullptr; Item = Item->ifa_next) {
        if (Item->ifa_name == nullptr || Item->ifa_addr == nullptr)
            continue;
        if (Item->ifa_addr->sa_family == AF_PACKET) {
            const auto* Link = reinterpret_cast<const sockaddr_ll*>(Item->ifa_addr);
            TInterfaceEntry& Entry = EntryOf(Item->ifa_name);
            Entry.HardwareType = Link->sll_hatype;
            std::copy_n(Link->sll_addr, std::min<size_t>(Link->sll_halen, 6), Entry.MAC.begin());
        } else if (Item->ifa_addr->sa_family == AF_INET) {
            const uint32_t Address = HostAddress(Item->ifa_addr);
            // The fixed loopback entry stands for 127.0.0.0/8.
            if ((Address >> 24) == 127)
                continue;
            EntryOf(Item->ifa_name).Addresses.emplace_back(Address, HostAddress(Item->ifa_netmask));
        }
    }
    ::freeifaddrs(List);
    // Interfaces with neither IPv4 address nor anything else of use stay: they show as adapters without address.
    return true;
}

UnicodeString AdapterTypeText(uint32_t Type) {
    switch (Type) {
    case atEthernet:
        return u"Ethernet";
    case atTokenRing:
        return u"Token Ring";
    case atFDDI:
        return u"FDDI";
    case atPPP:
        return u"PPP";
    case atLoopback:
        return u"Loopback";
    case atSLIP:
        return u"SLIP";
    default:
        return u"Unknown";
    }
}

// ---- TAdapterList

TAdapterList::TAdapterList(bool VendorPartOnly, TInterfaceSource Source)
    : FVendorPartOnly(VendorPartOnly), FSource(std::move(Source)) {}

const TAdapter& TAdapterList::GetAdapter(uint32_t Index) const {
    static const TAdapter Empty;
    return Index < FAdapters.size() ? FAdapters[Index] : Empty;
}

void TAdapterList::AddLoopback() {
    TAdapter Loopback;
    Loopback.Name = u"Loopback";
    Loopback.Description = u"Local host network only";
    Loopback.Type = atLoopback;
    Loopback.TypeText = AdapterTypeText(atLoopback);
    Loopback.MACText = u"00:00:00:00:00:00";
    Loopback.Addresses.push_back(u"127.0.0.1");
    Loopback.Masks.push_back(u"255.0.0.0");
    FAdapters.push_back(std::move(Loopback));
}

void TAdapterList::Refresh() {
    FAdapters.clear();
    AddLoopback();
    std::vector<TInterfaceEntry> Interfaces;
    const bool Read = FSource ? FSource(Interfaces) : ReadSystemInterfaces(Interfaces);
    if (!Read) {
        Vaqinfo_ns::InfoFormatter().PrintWin32Error(0x8004, u"GetAdaptersInfo", uint32_t(errno));
        return;
    }
    for (const TInterfaceEntry& Entry : Interfaces) {
        if (Entry.Addresses.empty())
            continue;
        TAdapter Adapter;
        Adapter.Name = UnicodeString::FromUtf8(Entry.Name);
        Adapter.Description = Adapter.Name;
        Adapter.Index = Entry.Index;
        Adapter.Type = AdapterType(Entry.HardwareType);
        Adapter.TypeText = AdapterTypeText(Adapter.Type);
        Adapter.MACText = Platform::Format(u"%02X:%02X:%02X:%02X:%02X:%02X", Entry.MAC[0], Entry.MAC[1], Entry.MAC[2],
                                           Entry.MAC[3], Entry.MAC[4], Entry.MAC[5]);
        const int Bytes = FVendorPartOnly ? 3 : 6;
        for (int i = 0; i < Bytes; ++i)
            Adapter.MAC = (Adapter.MAC << 8) | Entry.MAC[size_t(i)];
        for (const auto& [Address, Mask] : Entry.Addresses) {
            Adapter.Addresses.push_back(Vaqutil_ns::IP4ToStr(Address));
            Adapter.Masks.push_back(Vaqutil_ns::IP4ToStr(Mask));
        }
        FAdapters.push_back(std::move(Adapter));
    }
}

// ---- TBindManager

TBindManager::TBindManager(bool VendorPartOnly, TInterfaceSource Source)
    : FAdapters(VendorPartOnly, std::move(Source)) {
    Refresh();
}

void TBindManager::Refresh() {
    FAddresses.clear();
    FAdapters.Refresh();
    for (uint32_t i = 0; i < FAdapters.GetCount(); ++i) {
        const TAdapter& Adapter = FAdapters.GetAdapter(i);
        for (size_t k = 0; k < Adapter.Addresses.size() && k < Adapter.Masks.size(); ++k) {
            uint32_t Address = 0;
            uint32_t Mask = 0;
            if (!Vaqutil_ns::StrToIP4(Adapter.Addresses[k], Address) || !Vaqutil_ns::StrToIP4(Adapter.Masks[k], Mask))
                Address = 0;
            if (Address == 0) {
                VAQLog(0x8005, u"Enum BindInfo: MAC=%08x IP=%s, Name=%s - NOT delivered", uint32_t(Adapter.MAC),
                       Adapter.Addresses[k], Adapter.Description);
                continue;
            }
            FAddresses.push_back(TBindAddr{Address, Mask, Adapter.Index, Adapter.MAC, Adapter.Description});
            VAQLog(0x8005, u"Enum BindInfo: MAC=%08x IP=%s, Name=%s", uint32_t(Adapter.MAC), Adapter.Addresses[k],
                   Adapter.Description);
        }
    }
}

bool TBindManager::FindByAddress(uint32_t Address, TBindAddr& Found) const {
    for (const TBindAddr& Bind : FAddresses) {
        if (Bind.Address == Address) {
            Found = Bind;
            return true;
        }
    }
    return false;
}

} // namespace Vaqnetlib_ns
