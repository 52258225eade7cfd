// The fuzz target of older project data: reads any bytes as a binary32 stream (its header gives the data version) into
// a key whose values carry the converters of older data. Nothing may crash; a stream that reads is written again in
// today's form and must read back to the same values.
#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "fuzz/OldDataFuzzTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace olddatafuzz;

namespace {

std::vector<uint8_t> WriteToday(TOldDataKey& Key) {
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Writer(&Stream, bffCRC | bffKeepWriteTime, &ReadVersion);
        if (Writer.Write(u"TST", &Key) >= bfrFirstError) {
            std::fprintf(stderr, "a key that was read could not be written\n");
            std::abort();
        }
    }
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static TOldDataFuzzParts Parts;
    static TOldDataTypes Types(false);
    TOldDataKey Key(Types);
    Platform::TMemoryStream Stream;
    if (Size > 0)
        Stream.Write(Data, static_cast<int64_t>(Size));
    Stream.SetPosition(0);
    int16_t Code = bfrOK;
    try {
        TBinaryFilter32 Filter(&Stream, bffCRC, &ReadVersion);
        Code = Filter.Read(u"TST", &Key, true);
    } catch (const std::exception&) {
        return 0;
    }
    if (Code >= bfrFirstError)
        return 0;
    // Today's form is stable: what was read, written, read again and written again gives the same bytes.
    const std::vector<uint8_t> First = WriteToday(Key);
    Platform::TMemoryStream Again;
    Again.Write(First.data(), static_cast<int64_t>(First.size()));
    Again.SetPosition(0);
    TOldDataKey Copy(Types);
    TBinaryFilter32 Reader(&Again, bffCRC, &ReadVersion);
    if (Reader.Read(u"TST", &Copy, true) >= bfrFirstError || WriteToday(Copy) != First) {
        std::fprintf(stderr, "today's form of the values did not read back\n");
        std::abort();
    }
    return 0;
}
