// The machine's network adapters with their IPv4 addresses, and the bind addresses flattened from them.
#pragma once

#include "Platform/UnicodeString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Vaqnetlib_ns {

// One interface as the system reports it: name, index, link type (ARPHRD_*), hardware address and its IPv4
// addresses with their masks (host order).
struct TInterfaceEntry {
    std::string Name;
    uint32_t Index = 0;
    uint32_t HardwareType = 0;
    std::array<uint8_t, 6> MAC{};
    std::vector<std::pair<uint32_t, uint32_t>> Addresses;
};

// Fills the interfaces; false (errno set) when the system cannot list them.
using TInterfaceSource = std::function<bool(std::vector<TInterfaceEntry>&)>;
// The system's interfaces (getifaddrs), addresses in 127.0.0.0/8 left out.
bool ReadSystemInterfaces(std::vector<TInterfaceEntry>& Interfaces);

// Adapter types as the adapter list numbers them.
enum : uint32_t {
    atEthernet = 6,
    atTokenRing = 9,
    atFDDI = 15,
    atPPP = 23,
    atLoopback = 24,
    atSLIP = 28,
};

// One network adapter. The MAC value holds the first 3 address bytes (vendor part only) or all 6, first byte most
// significant.
struct TAdapter {
    uint64_t MAC = 0;
    uint32_t Type = 0;
    UnicodeString Name;
    UnicodeString Description;
    UnicodeString TypeText;
    UnicodeString MACText;
    std::vector<UnicodeString> Addresses;
    std::vector<UnicodeString> Masks;
    uint32_t Index = 0;
};

// "Ethernet", "Token Ring", "FDDI", "PPP", "Loopback", "SLIP" or "Unknown".
UnicodeString AdapterTypeText(uint32_t Type);

class TAdapterList {
public:
    // Without a source the system's interfaces are read.
    explicit TAdapterList(bool VendorPartOnly, TInterfaceSource Source = {});

    // The fixed loopback entry first, then one adapter per interface with IPv4 addresses (or a link address).
    void Refresh();
    uint32_t GetCount() const noexcept { return uint32_t(FAdapters.size()); }
    // The adapter, or a shared empty one when the index is not below the count.
    const TAdapter& GetAdapter(uint32_t Index) const;
    void AddLoopback();

private:
    std::vector<TAdapter> FAdapters;
    bool FVendorPartOnly;
    TInterfaceSource FSource;
};

// One local IPv4 address.
struct TBindAddr {
    uint32_t Address = 0;
    uint32_t Mask = 0;
    uint32_t AdapterIndex = 0;
    uint64_t MAC = 0;
    UnicodeString Name;
    // Address OR NOT mask.
    uint32_t GetBroadcastAddress() const noexcept { return Address | ~Mask; }
};

class TBindManager {
public:
    explicit TBindManager(bool VendorPartOnly, TInterfaceSource Source = {});

    // Rebuilds the bind addresses from a fresh adapter list; addresses of 0 are left out (logged).
    void Refresh();
    // The first bind address with the address, copied out; false when there is none.
    bool FindByAddress(uint32_t Address, TBindAddr& Found) const;
    const std::vector<TBindAddr>& GetAddresses() const noexcept { return FAddresses; }
    const TAdapterList& GetAdapters() const noexcept { return FAdapters; }

private:
    std::vector<TBindAddr> FAddresses;
    TAdapterList FAdapters;
};

} // namespace Vaqnetlib_ns
