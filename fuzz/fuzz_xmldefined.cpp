// The fuzz target of XML-defined objects: any bytes read through binary32 into an owner with and without its class set;
// the schema block, the id sets and every group come from the data, and the object must write again.
#include "fuzz/XMLDefinedFuzzOwner.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace xmldefinedfuzz;
    Registry();
    for (int Prepared = 0; Prepared < 2; ++Prepared) {
        TOwner Owner;
        if (Prepared != 0)
            Owner.Fill();
        Platform::TMemoryStream Stream;
        if (Size > 0)
            Stream.Write(Data, static_cast<int64_t>(Size));
        Stream.SetPosition(0);
        try {
            TBinaryFilter32 Filter(&Stream, bffNoJobs, const_cast<TBlockFilterVersion*>(&FuzzVersion));
            Filter.Read(u"XD", &Owner, true);
        } catch (const std::exception&) {
            // Refused input; the object must still be whole.
        }
        (void)Write(Owner);
    }
    return 0;
}
