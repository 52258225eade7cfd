// Fuzz target of the multicast DNS answer parser: the input is one datagram, taken as the answer to the query whose
// id it carries; nothing is read past its end, no more records come out than the header counts and the bytes can
// hold, every name and TXT list stays within its bounds, and a second parse gives the same records.
#include "VAQClientComponent/MDNSWire.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace VaqNetDevice_ns;

namespace {

struct TCollect : TMDNSParseSink {
    void Record(const TMDNSRecord& R) override { Records.push_back(R); }
    void Refused(const char*) override { ++Reasons; }
    std::vector<TMDNSRecord> Records;
    size_t Reasons = 0;
};

bool Same(const TMDNSRecord& A, const TMDNSRecord& B) {
    return A.EntryType == B.EntryType && A.Type == B.Type && A.Owner == B.Owner && A.Target == B.Target &&
           A.Port == B.Port && A.IPv4 == B.IPv4 && A.Txt == B.Txt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The copy is exactly as long as the datagram, so a read past its end is caught.
    const std::vector<uint8_t> Datagram(Data, Data + Size);
    uint16_t ID = 0;
    MDNSDatagramID(Datagram.data(), Datagram.size(), ID);
    TCollect First, Second;
    ParseMDNSDatagram(Datagram.data(), Datagram.size(), ID, First);
    ParseMDNSDatagram(Datagram.data(), Datagram.size(), ID, Second);
    size_t Counted = 0;
    if (Size >= 12)
        Counted =
            size_t((Data[6] << 8) | Data[7]) + size_t((Data[8] << 8) | Data[9]) + size_t((Data[10] << 8) | Data[11]);
    // A record takes at least a one-byte name and ten bytes.
    if (First.Records.size() > Counted || First.Records.size() > Size / 11)
        std::abort();
    if (First.Records.size() != Second.Records.size() || First.Reasons != Second.Reasons)
        std::abort();
    for (size_t i = 0; i < First.Records.size(); ++i) {
        const TMDNSRecord& R = First.Records[i];
        if (!Same(R, Second.Records[i]) || R.Owner.size() > TMDNSLimits::Name || R.Target.size() > TMDNSLimits::Name ||
            R.Txt.size() > TMDNSLimits::TxtStrings || !IsValidUtf8(R.Owner) || !IsValidUtf8(R.Target))
            std::abort();
    }
    return 0;
}
