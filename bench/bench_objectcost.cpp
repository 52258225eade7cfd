// Heap blocks and bytes that reading objects with properties takes, per object: a project root with 60,000 location
// names and 5,000 diary entries, and a hardware data set of 200 parts (about 20,000 records), each read through
// binary32 into a root made for the read. Heap blocks count every call of operator new, malloc, calloc and realloc.
// Counts, not times, so the figures do not depend on the machine's load. With "--sizes" each read also lists the
// block sizes that the read left taking the most heap, to show where an object's bytes go.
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

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace {
std::atomic<bool> Counting{false};
std::atomic<long> Blocks{0};
// The blocks that stay, by usable size (in steps of 16): every block made while counting adds to
// its slot and every block freed while counting takes from its slot. The last slot takes every
// larger size.
constexpr size_t SizeSlots = 257;
std::array<std::atomic<long>, SizeSlots> LiveOfSize{};
// The heap that the blocks of the last slot take, by their own sizes.
std::atomic<long> LargeBytes{0};
bool ListSizes = false;

inline size_t SlotOf(void* Block) noexcept {
    return std::min(malloc_usable_size(Block) / 16, SizeSlots - 1);
}

inline void Count() noexcept {
    if (Counting.load(std::memory_order_relaxed))
        Blocks.fetch_add(1, std::memory_order_relaxed);
}

inline void Made(void* Block) noexcept {
    if (Block == nullptr || !Counting.load(std::memory_order_relaxed))
        return;
    const size_t Slot = SlotOf(Block);
    LiveOfSize[Slot].fetch_add(1, std::memory_order_relaxed);
    if (Slot == SizeSlots - 1)
        LargeBytes.fetch_add(static_cast<long>(malloc_usable_size(Block) + 8), std::memory_order_relaxed);
}

inline void Freed(void* Block) noexcept {
    if (Block == nullptr || !Counting.load(std::memory_order_relaxed))
        return;
    const size_t Slot = SlotOf(Block);
    LiveOfSize[Slot].fetch_sub(1, std::memory_order_relaxed);
    if (Slot == SizeSlots - 1)
        LargeBytes.fetch_sub(static_cast<long>(malloc_usable_size(Block) + 8), std::memory_order_relaxed);
}
} // namespace

// Every allocation of the program passes here, through operator new or the C allocator; only those
// made while counting are counted.
extern "C" {
void* __libc_malloc(size_t Size);
void* __libc_calloc(size_t Count, size_t Size);
void* __libc_realloc(void* Block, size_t Size);
void __libc_free(void* Block);

void* malloc(size_t Size) {
    Count();
    void* Block = __libc_malloc(Size);
    Made(Block);
    return Block;
}
void* calloc(size_t Number, size_t Size) {
    Count();
    void* Block = __libc_calloc(Number, Size);
    Made(Block);
    return Block;
}
void* realloc(void* Block, size_t Size) {
    Count();
    Freed(Block);
    void* Moved = __libc_realloc(Block, Size);
    Made(Moved != nullptr ? Moved : (Size != 0 ? Block : nullptr));
    return Moved;
}
void free(void* Block) {
    Freed(Block);
    __libc_free(Block);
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

// The block sizes that the last census left taking the most heap, per object (a block of 16 n + 8
// usable bytes costs 16 n + 16; the blocks of the last slot count by their own sizes).
void PrintSizes(double Objects) {
    std::array<std::pair<double, size_t>, SizeSlots> Costs{};
    for (size_t Slot = 0; Slot < SizeSlots; ++Slot)
        Costs[Slot] = {static_cast<double>(LiveOfSize[Slot].load()) * static_cast<double>(16 * Slot + 16), Slot};
    Costs[SizeSlots - 1].first = static_cast<double>(LargeBytes.load());
    std::sort(Costs.begin(), Costs.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
    for (size_t Rank = 0; Rank < 12 && Costs[Rank].first > 0; ++Rank) {
        const size_t Slot = Costs[Rank].second;
        std::printf("    %s%5zu usable bytes: %7.3f blocks %7.1f heap bytes per object\n",
                    Slot == SizeSlots - 1 ? ">=" : "  ", 16 * Slot + 8,
                    static_cast<double>(LiveOfSize[Slot].load()) / Objects, Costs[Rank].first / Objects);
    }
}

// The heap in use: the arena's blocks and the large blocks the allocator maps on their own (those of
// 128 KiB and more, such as the item register's and the block index's tables), which the arena's
// figure leaves out.
size_t HeapInUse() {
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

// Runs the read with counting on and prints blocks and heap bytes taken per object.
template <class F>
void Census(const char* Name, double Objects, F&& Read) {
    const size_t Before = HeapInUse();
    Blocks = 0;
    for (auto& Slot : LiveOfSize)
        Slot = 0;
    LargeBytes = 0;
    Counting = true;
    Read();
    Counting = false;
    const size_t After = HeapInUse();
    std::printf("%-34s %9.0f objects  %6.2f heap blocks  %7.1f heap bytes per object\n", Name, Objects,
                static_cast<double>(Blocks.load()) / Objects, static_cast<double>(After - Before) / Objects);
    if (ListSizes)
        PrintSizes(Objects);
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

int main(int ArgCount, char** Arguments) {
    ListSizes = ArgCount > 1 && std::string_view(Arguments[1]) == "--sizes";
    InitVAQData();
    InitPropertyInfo();
    Pxd_ns::RegisterProjectClasses();
    Hwinfo_ns::RegisterHWInfoTypes();
    ProjectRoot();
    HardwareDataSet();
    return 0;
}
