// The fuzz target of the binary32 reader: reads any bytes into a small block-object tree and must never crash.
#include "VAQData/Binary32Filter.h"
#include "fuzz/FuzzTree.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace fuzztree;
    if (Size == 0)
        return 0;
    const uint32_t Flags = FlagsForSelector(Data[0]) | bffNoJobs;
    Platform::TMemoryStream Stream;
    if (Size > 1)
        Stream.Write(Data + 1, static_cast<int64_t>(Size - 1));
    Stream.SetPosition(0);
    TNode Root(nullptr, 0);
    try {
        TBinaryFilter32 Filter(&Stream, Flags, &FuzzVersion);
        Filter.Read(u"TST", &Root, true);
        UnicodeString Report;
        Filter.GetMessagesText(Report);
    } catch (const std::exception&) {
        // A library failure throws with a message; that is a result, not a crash.
    }
    return 0;
}
