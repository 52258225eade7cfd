// The fuzz target of the XML and JSON readers: reads any bytes into the block-object test tree, writes what was read
// and reads that again; nothing may crash.
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "fuzz/FuzzTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef VAQ_FUZZ_TEXT_FILTER
#error "VAQ_FUZZ_TEXT_FILTER names the filter class"
#endif

namespace {

using namespace fuzztree;
using TFilter = Bo_ns::VAQ_FUZZ_TEXT_FILTER;

int16_t ReadInto(const uint8_t* Data, size_t Size, uint32_t Flags, TNode& Root) {
    Platform::TMemoryStream Stream;
    if (Size > 0)
        Stream.Write(Data, static_cast<int64_t>(Size));
    Stream.SetPosition(0);
    TFilter Filter(&Stream, Flags, &FuzzVersion);
    const int16_t Code = Filter.Read(u"TST", &Root, true);
    UnicodeString Report;
    Filter.GetMessagesText(Report);
    return Code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0)
        return 0;
    const uint32_t Flags = (Data[0] & 1) != 0 ? uint32_t(bffNoStreamHeader) : 0u;
    TNode Root(nullptr, 0, vaqtest::TNodeShape{true});
    int16_t Code = 0;
    try {
        Code = ReadInto(Data + 1, Size - 1, Flags, Root);
    } catch (const std::exception&) {
        // A library failure throws with a message; that is a result, not a crash.
        return 0;
    }
    if (Code >= bfrFirstError)
        return 0;
    // What was read writes and reads again.
    Platform::TMemoryStream Out;
    TFilter Writer(&Out, Flags | bffKeepWriteTime, &FuzzVersion);
    const int16_t Written = Writer.Write(u"TST", &Root);
    if (Written >= bfrFirstError)
        return 0;
    TNode Again(nullptr, 0, vaqtest::TNodeShape{true});
    const int16_t Reread =
        ReadInto(static_cast<const uint8_t*>(Out.Memory()), static_cast<size_t>(Out.Size()), Flags, Again);
    if (Reread >= bfrFirstError) {
        std::fprintf(stderr, "a written document does not read again: %d\n", Reread);
        std::abort();
    }
    return 0;
}
