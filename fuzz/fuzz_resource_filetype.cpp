// The fuzz target of the resource-file checks: any bytes as a stored file are told a type by their header bytes and
// checked against every test type; each answer is a known result code and the stream position is kept.
#include "Platform/Streams.h"
#include "VAQPXData/Global/ResFileCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const Pxd_ns::TResFileType ResFuzzTypes[] = {
    {1, u"89504E470D0A1A0A", u".png", 64, 48},
    {1, u"89504e470d0a1a0a", u".png", 0x7FFFFFFF, 0x7FFFFFFF},
    {3, u"474946", u".gif", 0, 0},
    {5, u"", u".any", 0, 0},
};

void ResFuzzFail(const char* What) {
    std::fprintf(stderr, "%s\n", What);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    Platform::TMemoryStream Stream;
    if (Size > 0)
        Stream.Write(Data, static_cast<int64_t>(Size));
    const int64_t At = static_cast<int64_t>(Size / 2);
    Stream.SetPosition(At);
    const uint32_t Type = Pxd_ns::DetectResFileType(Stream, ResFuzzTypes);
    if (Stream.Position() != At)
        ResFuzzFail("the detection moved the stream");
    if (Type != 0 && Type != 1 && Type != 3)
        ResFuzzFail("a type that no header matches");
    if (Size < 16 && Type != 0)
        ResFuzzFail("a type for a stream shorter than a header");
    for (const Pxd_ns::TResFileType& Test : ResFuzzTypes) {
        const int32_t Code = Pxd_ns::CheckResFileStream(Stream, &Test);
        if (Stream.Position() != At)
            ResFuzzFail("the check moved the stream");
        if (Code != 1 && Code != -1000 && Code != -999 && Code != -995 && Code != -994)
            ResFuzzFail("a code the check never gives");
        if (Test.ID != 1 && Code != -1000)
            ResFuzzFail("a type other than PNG accepted");
        if (Size < 29 && Test.ID == 1 && Code != -999)
            ResFuzzFail("a PNG header shorter than its chunk analysed");
    }
    return 0;
}
