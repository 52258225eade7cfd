// The multicast DNS / DNS-SD query client: one-shot queries from every suitable local address, answers gathered per
// responder until the network falls silent, and the results kept under a small query id until the caller removes
// them.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQUtil/VAQSingleton.h"

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace VaqNetDevice_ns {

// What one responder answered.
struct TMDNSResData {
    UnicodeString PTRName;  // with its trailing dot
    UnicodeString HostName; // without it
    uint16_t Port = 0;
    UnicodeString IPv4;
    std::map<UnicodeString, UnicodeString> TXT;
};

struct TMDNSReqResInfo {
    uint16_t QueryID = 0;
    UnicodeString QueryText;
    std::map<UnicodeString, TMDNSResData> Results; // by responder address text
};

// One local address as the address source reports it.
struct TMDNSLocalAddress {
    int Family = AF_INET;  // AF_INET or AF_INET6
    uint8_t Address[16]{}; // network order: 4 bytes for IPv4
    uint8_t PrefixLength = 0;
    uint32_t ScopeID = 0;
    bool Preferred = true; // IPv6: not tentative, deprecated or failed
};

// Where queries go and how long a cycle lasts. The program uses the defaults; tests set their own.
struct TVAQmDNSConfig {
    std::function<std::vector<TMDNSLocalAddress>()> AddressSource; // empty: the system's interfaces
    sockaddr_in Destination4{AF_INET, htons(5353), {htonl(0xE00000FBu)}, {}};
    sockaddr_in6 Destination6{
        AF_INET6, htons(5353), 0, {{{0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFB}}}, 0};
    uint16_t ResponderPort = 5353;
    uint32_t SilenceMs = 1000;
    uint32_t CycleCapMs = 3000;
    std::function<uint16_t()> Random; // empty: the system's random source
};

// The client's queries, configuration and sockets (made with it).
struct TVAQmDNSData;

class TVAQmDNS : public Vaqutil_ns::CSingletonT<TVAQmDNS> {
    friend class Vaqutil_ns::CSingletonT<TVAQmDNS>;

public:
    static constexpr size_t MaxSockets = 32;

    TVAQmDNS(const TVAQmDNS&) = delete;
    TVAQmDNS& operator=(const TVAQmDNS&) = delete;

    // Reserves the smallest free query id, runs one query cycle (blocking) and answers the id.
    uint16_t Query(const UnicodeString& Text);
    // Copies the query's record; the number of responders, or -1 (a line) for an id not held.
    int32_t GetQueryResults(uint16_t QueryID, TMDNSReqResInfo& Info);
    bool RemoveQuery(uint16_t QueryID);

    // The configuration of the following queries (tests).
    void SetConfig(TVAQmDNSConfig Config);
    TVAQmDNSConfig GetConfig() const;
    // The sockets the last cycle opened, as "address" texts (tests).
    std::vector<UnicodeString> GetLastSocketAddresses() const;
    // The wire id the last cycle used.
    uint16_t GetLastWireID() const noexcept { return FLastWireID; }

    // Record handlers: answers are stored for the responder; other sections and unknown ids give lines.
    void OnRcv_PTR(uint16_t QueryID, uint16_t EntryType, const UnicodeString& From, const UnicodeString& Entry,
                   const UnicodeString& Name);
    void OnRcv_SRV(uint16_t QueryID, uint16_t EntryType, const UnicodeString& From, const UnicodeString& Entry,
                   const UnicodeString& Host, uint16_t Port);
    void OnRcv_A(uint16_t QueryID, uint16_t EntryType, const UnicodeString& From, const UnicodeString& Entry,
                 const UnicodeString& Address);
    void OnRcv_TXT(uint16_t QueryID, uint16_t EntryType, const UnicodeString& From, const UnicodeString& Entry,
                   const UnicodeString& Key, const UnicodeString& Value);
    void OnRcv_other(uint16_t QueryID, uint16_t EntryType, uint16_t RecordType, const UnicodeString& From,
                     const UnicodeString& Entry);

    // The local addresses a cycle opens sockets on: the source's, filtered, at most 32.
    static std::vector<TMDNSLocalAddress> UsableAddresses(const std::vector<TMDNSLocalAddress>& All);
    // The system's interfaces: up and running, IPv4 and IPv6 with their prefixes and states.
    static std::vector<TMDNSLocalAddress> SystemAddresses();
    // "a.b.c.d:port" or "[v6]:port"; without the port part for port 0.
    static UnicodeString AddressText(const sockaddr* Address);
    // Lets the next refusal line of every reason through at once (the lines are limited to one a second).
    static void ResetRefusalLineLimit();

private:
    TVAQmDNS();
    ~TVAQmDNS();
    void RunCycle(uint16_t QueryID, const UnicodeString& Text);
    // The handlers' common first steps: false when the record is not to be stored.
    bool Accept(const char16_t* Handler, uint16_t QueryID, uint16_t EntryType, const UnicodeString& From,
                const UnicodeString& Entry);

    std::unique_ptr<TVAQmDNSData> FData;
    uint16_t FLastWireID = 0;
};

} // namespace VaqNetDevice_ns
