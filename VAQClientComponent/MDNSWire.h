// The DNS message forms of the multicast DNS client without sockets: the query built from its text, and one answer
// datagram parsed into records, every read bounded by the datagram.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VaqNetDevice_ns {

// Record types and sections.
enum : uint16_t {
    mdnsTypeA = 1,
    mdnsTypePTR = 12,
    mdnsTypeTXT = 16,
    mdnsTypeAAAA = 28,
    mdnsTypeSRV = 33,
    mdnsEntryAnswer = 1,
    mdnsEntryAuthority = 2,
    mdnsEntryAdditional = 3,
};

struct TMDNSLimits {
    static constexpr size_t Datagram = 2048;
    static constexpr size_t Name = 256;
    static constexpr size_t Labels = 64;
    static constexpr size_t LabelBytes = 63;
    static constexpr size_t PointerHops = 16;
    static constexpr size_t TxtStrings = 128;
    static constexpr size_t Questions = 16;
};

// One record as the handlers take it: the owner name and what its type carries (UTF-8 texts; names end with a dot).
// The TXT entries point into the datagram: they are valid while the sink's Record call runs.
struct TMDNSRecord {
    uint16_t EntryType = 0;
    uint16_t Type = 0;
    std::string Owner;
    std::string Target; // PTR and SRV
    uint16_t Port = 0;  // SRV
    std::string IPv4;   // A
    std::vector<std::pair<std::string_view, std::string_view>> Txt;
};

// The query's bytes with the transaction id, or empty with the reason: a label over 63 bytes, an empty label, or
// more than the datagram holds.
std::vector<uint8_t> BuildMDNSQuery(const std::string& Text, uint16_t WireID, std::string& Reason);

// Parses one datagram. Records go to Sink in their order; every refusal or cut gives one reason (a short text).
// A datagram whose id is not WireID gives nothing.
struct TMDNSParseSink {
    virtual void Record(const TMDNSRecord& Record) = 0;
    virtual void Refused(const char* Reason) = 0;

protected:
    ~TMDNSParseSink() = default;
};
void ParseMDNSDatagram(const uint8_t* Bytes, size_t Size, uint16_t WireID, TMDNSParseSink& Sink);

// The big-endian id of a datagram's header; false when it is shorter than 2 bytes.
bool MDNSDatagramID(const uint8_t* Bytes, size_t Size, uint16_t& ID);

// Whether the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view Text);

} // namespace VaqNetDevice_ns
