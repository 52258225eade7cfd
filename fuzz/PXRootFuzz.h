// What the project-root fuzz target and its seed writer share: the start of the data layer and the project classes
// once per process, and the reading and writing of whole binary32 project files.
#pragma once

#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXProject.h"

#include <cstdint>
#include <vector>

namespace pxrootfuzz {

// The project classes for the life of one run, the data layer's core once per process; the roots of
// the run go first.
class TRootClasses {
public:
    TRootClasses() {
        static const bool Started = (Bo_ns::InitVAQData(), true);
        (void)Started;
        Pxd_ns::RegisterProjectClasses();
        // Writing stamps the last edit with the model's time: a fixed clock, so that two writes of one
        // root give the same bytes whenever they run.
        PreviousClock = Pxd_ns::SetPXModelClock(+[]() -> int64_t { return 0x5F000000; });
    }
    ~TRootClasses() {
        Pxd_ns::SetPXModelClock(PreviousClock);
        Pxd_ns::UnregisterProjectClasses();
    }
    TRootClasses(const TRootClasses&) = delete;
    TRootClasses& operator=(const TRootClasses&) = delete;

private:
    Pxd_ns::TPXClock PreviousClock = nullptr;
};

inline std::vector<uint8_t> WriteFile(Pxd_ns::TPXProject& Root) {
    // A save records the edits since the last save, stamped by the wall clock: none are kept, so that
    // two writes of equal roots give equal bytes.
    if (Root.GetUndoManager() != nullptr)
        Root.GetUndoManager()->DeleteHistory();
    Pxd_ns::InitProjectFileVersion();
    Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
    Platform::TMemoryStream Stream;
    Bo_ns::TBinaryFilter32 Filter(&Stream, Bo_ns::bffNoJobs | Bo_ns::bffKeepWriteTime, &Version);
    Filter.GetWriteTime().SetValue(0x5F000000);
    Filter.Write(u"PROJECT", &Root);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

// Reads a whole file into the root; the read's code.
inline int16_t ReadFile(Pxd_ns::TPXProject& Root, const uint8_t* Data, size_t Size) {
    Pxd_ns::InitProjectFileVersion();
    Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
    Platform::TMemoryStream Stream;
    if (Size > 0)
        Stream.Write(Data, static_cast<int64_t>(Size));
    Stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 Filter(&Stream, Bo_ns::bffNoJobs, &Version);
    return Filter.Read(u"PROJECT", &Root, false);
}

} // namespace pxrootfuzz
