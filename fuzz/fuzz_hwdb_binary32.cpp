// The fuzz target of a hardware data set in binary32: a data set that reads must write and read back to the same tree.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Start() {
    static const bool Started = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Hwinfo_ns::RegisterHWInfoTypes();
        std::atexit([] {
            Hwinfo_ns::UnregisterHWInfoTypes();
            Bo_ns::DeinitPropertyInfo();
            Bo_ns::DeinitVAQData();
        });
        return true;
    }();
    (void)Started;
}

int16_t Read(Platform::TMemoryStream& Stream, Hwinfo_ns::THWInfoRoot& Root) {
    Stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 Reader(&Stream, Bo_ns::bffNoJobs, &Bo_ns::HWInfoFileVersion);
    return Reader.Read(u"BO", &Root, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    Start();
    Platform::TMemoryStream Input;
    Input.Write(Data, static_cast<int64_t>(Size));
    Hwinfo_ns::THWInfoRoot First(nullptr);
    if (Read(Input, First) >= Bo_ns::bfrFirstError)
        return 0;
    Platform::TMemoryStream Written;
    {
        Bo_ns::TBinaryFilter32 Writer(&Written, Bo_ns::bffNoJobs, &Bo_ns::HWInfoFileVersion);
        if (Writer.Write(u"BO", &First) >= Bo_ns::bfrFirstError) {
            std::fprintf(stderr, "a data set that was read could not be written\n");
            std::abort();
        }
    }
    Hwinfo_ns::THWInfoRoot Second(nullptr);
    if (Read(Written, Second) >= Bo_ns::bfrFirstError) {
        std::fprintf(stderr, "a written data set does not read back\n");
        std::abort();
    }
    if (First.GetDebugText(&Bo_ns::HWInfoFileVersion) != Second.GetDebugText(&Bo_ns::HWInfoFileVersion)) {
        std::fprintf(stderr, "the data set read back differs from the one written\n");
        std::abort();
    }
    return 0;
}
