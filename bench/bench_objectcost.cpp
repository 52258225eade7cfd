// Heap blocks and bytes that reading objects with properties takes, per object: a project root with 60,000 location
// names and 5,000 diary entries, and a hardware data set of 200 parts (about 20,000 records), each read through
// binary32 into a root made for the read. Heap blocks count every call of operator new, malloc, calloc and realloc.
// Counts, not times, so the figures do not depend on the machine's load.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDBRecordSet.h"
#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProject.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<bool> Counting{false};
std::atomic<long> Blocks{0};

inline void Count() noexcept {
    if (Counting.load(std::memory_order_relaxed))
        Blocks.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// Every allocation of the program passes here, through operator new or the C allocator; only those
// made while counting are counted.
extern "C" {
void* __libc_malloc(size_t Size);
void* __libc_calloc(size_t Count, size_t Size);
void* __libc_realloc(void* Block, size_t Size);

void* malloc(size_t Size) {
    Count();
    return __libc_malloc(Size);
}
void* calloc(size_t Number, size_t Size) {
    Count();
    return __libc_calloc(Number, Size);
}
void* realloc(void* Block, size_t Size) {
    Count();
    return __libc_realloc(Block, Size);
}
}

void* operator new(size_t Size) {
    if (void* Block = std::malloc(Size != 0 ? Size : 1))
        return Block;
    throw std::bad_alloc();
}
void operator delete(void* Block) noexcept {
    std::free(Block);
}
void operator delete(void* Block, size_t) noexcept {
    std::free(Block);
}

namespace {

using namespace Bo_ns;

// Runs the read with counting on and prints blocks and heap bytes taken per object.
template <class F>
void Census(const char* Name, double Objects, F&& Read) {
    const size_t Before = mallinfo2().uordblks;
    Blocks = 0;
    Counting = true;
    Read();
    Counting = false;
    const size_t After = mallinfo2().uordblks;
    std::printf("%-34s %9.0f objects  %6.2f heap blocks  %7.1f heap bytes per object\n", Name, Objects,
                static_cast<double>(Blocks.load()) / Objects, static_cast<double>(After - Before) / Objects);
}

void ProjectRoot() {
    using namespace Pxd_ns;
    constexpr uint32_t Locations = 60000, Entries = 5000;
    TPXProject Source(nullptr, 3, nullptr);
    TPXObjectVec& List = *Source.GetLocationNames();
    for (uint32_t Index = 0; Index < Locations; ++Index) {
        IBlockObject* Element = List.CreateElement();
        Element->SetID(Index + 1, sidQuiet);
        List.InsertElem(InvalidIndex, Element, false);
    }
    for (uint32_t Index = 0; Index < Entries; ++Index)
        Source.GetHistory()->AddEntry();
    InitProjectFileVersion();
    Platform::TMemoryStream Stream;
    {
        TBlockFilterVersion Version = ProjectFileVersion;
        TBinaryFilter32 Writer(&Stream, bffNoJobs | bffKeepWriteTime, &Version);
        Writer.Write(u"PROJECT", &Source);
    }
    std::unique_ptr<TPXProject> Target;
    Census("project root read", Locations + Entries, [&] {
        Target = std::make_unique<TPXProject>(nullptr, 3, nullptr);
        Stream.SetPosition(0);
        TBlockFilterVersion Version = ProjectFileVersion;
        TBinaryFilter32 Reader(&Stream, bffNoJobs, &Version);
        Reader.Read(u"PROJECT", Target.get(), false);
    });
}

void HardwareDataSet() {
    using namespace Hwinfo_ns;
    THWInfoRoot Source(nullptr);
    const size_t Records = BenchHWDB::FillRecordSet(Source, 200);
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Writer(&Stream, bffNoJobs, &HWInfoFileVersion);
        Writer.Write(u"BO", &Source);
    }
    std::unique_ptr<THWInfoRoot> Target;
    Census("hardware data set read", static_cast<double>(Records), [&] {
        Target = std::make_unique<THWInfoRoot>(nullptr);
        Stream.SetPosition(0);
        TBinaryFilter32 Reader(&Stream, bffNoJobs, &HWInfoFileVersion);
        Reader.Read(u"BO", Target.get(), false);
    });
}

} // namespace

int main() {
    InitVAQData();
    InitPropertyInfo();
    Pxd_ns::RegisterPXClasses();
    Hwinfo_ns::RegisterHWInfoTypes();
    ProjectRoot();
    HardwareDataSet();
    return 0;
}
