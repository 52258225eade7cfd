// The hardware record tree: reading a data set of 2,000 parts through binary32 against a generic block tree of the same
// object count, a cached element query against an unordered_map lookup, and a first query per element.
#include "Alternate.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDBRecordSet.h"
#include "MakeOnly.h"
#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <unordered_map>

namespace {

using namespace Hwinfo_ns;
using BenchHWDB::Append;

// The machine's one-minute load average, printed beside each ratio: the figures are only
// comparable on a quiet machine.
double Load1() {
    double Load[1] = {0};
    return getloadavg(Load, 1) == 1 ? Load[0] : -1;
}

void Start() {
    static const bool Started = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterHWInfoTypes();
        return true;
    }();
    (void)Started;
}

template <class TRoot>
std::unique_ptr<Platform::TMemoryStream> WriteStream(TRoot& Root) {
    auto Stream = std::make_unique<Platform::TMemoryStream>();
    Bo_ns::TBinaryFilter32 Writer(Stream.get(), Bo_ns::bffNoJobs, &Bo_ns::HWInfoFileVersion);
    Writer.Write(u"BO", &Root);
    return Stream;
}

template <class TRoot>
void ReadStream(Platform::TMemoryStream& Stream, TRoot& Root) {
    Stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 Reader(&Stream, Bo_ns::bffNoJobs, &Bo_ns::HWInfoFileVersion);
    benchmark::DoNotOptimize(Reader.Read(u"BO", &Root, false));
}

// Reads the data set (timed) and a generic leaf vector of the same object count and bytes, in turn
// on the CPU clock; "ratio" is the median of the rounds' data set time over generic time, "ratio_min" and
// "ratio_max" the smallest and largest of them.
void BM_ReadDataSetAgainstGenericTree(benchmark::State& State) {
    Start();
    THWInfoRoot Source(nullptr);
    const size_t Records = BenchHWDB::FillRecordSet(Source, 2000);
    auto DataSet = WriteStream(Source);
    // The generic tree holds as many objects and as many stream bytes as the data set: each leaf's
    // text is as long as it takes (the first leaves one character longer for the remainder).
    auto MakeGeneric = [Records](size_t Length, size_t Longer) {
        vaqtest::TLeafVector Generic(nullptr, 1);
        for (size_t I = 0; I < Records; ++I) {
            auto* Leaf = Generic.AddTyped();
            Leaf->Number = static_cast<uint32_t>(I);
            Leaf->Text.SetText(UnicodeString(Length + (I < Longer ? 1 : 0), u'g'));
        }
        return WriteStream(Generic);
    };
    const size_t EmptyBytes = MakeGeneric(0, 0)->Size();
    const size_t BytesPerChar = (MakeGeneric(1, 0)->Size() - EmptyBytes) / Records;
    const size_t DataSetBytes = static_cast<size_t>(DataSet->Size());
    const size_t Wanted = DataSetBytes > EmptyBytes ? (DataSetBytes - EmptyBytes) / BytesPerChar : 0;
    auto GenericStream =
        MakeGeneric(std::min<size_t>(Wanted / Records, 99), Wanted / Records < 99 ? Wanted % Records : 0);
    // The two reads run in turn in every round, each on the thread's CPU clock, the order swapped
    // every round; "ratio" is the median of the rounds' data set / generic ratios.
    double DataSetSeconds = 0;
    double GenericSeconds = 0;
    BenchAlternate::TPair Pair;
    bool DataSetFirst = true;
    for (auto _ : State) {
        double A = 0;
        double C = 0;
        BenchAlternate::InTurn(
            DataSetFirst,
            [&] {
                A = BenchAlternate::Seconds([&] {
                    THWInfoRoot Copy(nullptr);
                    ReadStream(*DataSet, Copy);
                });
            },
            [&] {
                C = BenchAlternate::Seconds([&] {
                    vaqtest::TLeafVector Copy(nullptr, 1);
                    ReadStream(*GenericStream, Copy);
                });
            });
        BenchAlternate::Add(Pair, A, C);
        State.SetIterationTime(A);
        DataSetSeconds += A;
        GenericSeconds += C;
    }
    // After the timing (so the timed reads start as they always did): heap bytes held per record
    // by a read copy of each, and the ratio of one more read of each, made on heap pages that the
    // reads before have touched already ("warm_ratio"; the timed reads include the first one,
    // which faults in every page).
    auto HeapInUse = [] { return static_cast<double>(mallinfo2().uordblks); };
    double DataSetHeap = 0;
    double GenericHeap = 0;
    double WarmDataSet = 0;
    double WarmGeneric = 0;
    std::vector<const Bo_ns::TVAQClassID*> Classes;
    {
        const double Before = HeapInUse();
        const auto W0 = std::chrono::steady_clock::now();
        {
            THWInfoRoot Copy(nullptr);
            ReadStream(*DataSet, Copy);
            DataSetHeap = HeapInUse() - Before;
            Classes = BenchMakeOnly::RecordClasses(Copy);
        }
        WarmDataSet = std::chrono::duration<double>(std::chrono::steady_clock::now() - W0).count();
    }
    {
        const double Before = HeapInUse();
        const auto W0 = std::chrono::steady_clock::now();
        {
            vaqtest::TLeafVector Copy(nullptr, 1);
            ReadStream(*GenericStream, Copy);
            GenericHeap = HeapInUse() - Before;
        }
        WarmGeneric = std::chrono::duration<double>(std::chrono::steady_clock::now() - W0).count();
    }
    // Making the same records through the broker and dropping them, with no byte read, over the
    // mean generic read: the part of "ratio" that no reading can take away.
    const double MakeOnly = BenchMakeOnly::MakeAndDropSeconds(Classes);
    const double Iterations = static_cast<double>(State.iterations());
    State.counters["make_only_ratio"] = GenericSeconds > 0 ? MakeOnly / (GenericSeconds / Iterations) : 0;
    State.counters["warm_ratio"] = WarmGeneric > 0 ? WarmDataSet / WarmGeneric : 0;
    State.counters["records"] = static_cast<double>(Records);
    State.counters["dataset_bytes"] = static_cast<double>(DataSet->Size());
    State.counters["generic_bytes"] = static_cast<double>(GenericStream->Size());
    State.counters["dataset_heap_per_record"] = DataSetHeap / static_cast<double>(Records);
    State.counters["generic_heap_per_record"] = GenericHeap / static_cast<double>(Records);
    State.counters["ratio"] = BenchAlternate::MedianRatio(Pair);
    const auto [RatioMin, RatioMax] = BenchAlternate::RatioSpread(Pair);
    State.counters["ratio_min"] = RatioMin;
    State.counters["ratio_max"] = RatioMax;
    State.counters["dataset_ms"] = BenchAlternate::Median(Pair.MeasuredRounds) * 1e3;
    State.counters["generic_ms"] = BenchAlternate::Median(Pair.BaselineRounds) * 1e3;
    State.counters["load1"] = Load1();
}
BENCHMARK(BM_ReadDataSetAgainstGenericTree)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

THWPartInfo* QueryPart(THWInfoRoot& Root, uint32_t Blocks, uint32_t Keys) {
    auto* Part = Append<THWPartInfo>(Root.GetParts(), 1);
    for (uint32_t BlockID = 0; BlockID < Blocks; ++BlockID) {
        THWFctBlock* Block =
            BlockID == 0 ? Part->GetDefaultFctBlock(0) : Append<THWFctBlock>(Part->GetFctBlocks(), BlockID);
        for (uint32_t K = 1; K <= Keys; ++K)
            Append<THWKeyInfo>(Block->GetContainer(hfcKeyInfo), BlockID * Keys + K);
    }
    return Part;
}

// A cached query (timed) against std::unordered_map::find on a 64-bit key (summed alongside).
void BM_CachedQueryAgainstUnorderedMap(benchmark::State& State) {
    Start();
    THWInfoRoot Root(nullptr);
    THWPartInfo* Part = QueryPart(Root, 4, 16);
    Bo_ns::TListObject Result;
    Part->GetUniqueElems(hfcKeyInfo, 0xF, Result, true);
    std::unordered_map<uint64_t, int> Map;
    for (uint64_t I = 0; I < 64; ++I)
        Map[I << 24 | 0xF] = static_cast<int>(I);
    constexpr int Rounds = 1000;
    double QuerySeconds = 0;
    double MapSeconds = 0;
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        for (int I = 0; I < Rounds; ++I) {
            Bo_ns::TListObject Again;
            Part->GetUniqueElems(hfcKeyInfo, 0xF, Again, true);
            benchmark::DoNotOptimize(Again.id);
        }
        const auto T1 = std::chrono::steady_clock::now();
        State.PauseTiming();
        const auto M0 = std::chrono::steady_clock::now();
        for (int I = 0; I < Rounds; ++I)
            benchmark::DoNotOptimize(Map.find((static_cast<uint64_t>(I & 63) << 24) | 0xF));
        const auto M1 = std::chrono::steady_clock::now();
        State.ResumeTiming();
        QuerySeconds += std::chrono::duration<double>(T1 - T0).count();
        MapSeconds += std::chrono::duration<double>(M1 - M0).count();
    }
    State.counters["ratio"] = MapSeconds > 0 ? QuerySeconds / MapSeconds : 0;
    // Each side's time per look-up, to tell which side moved a ratio.
    const double Lookups = static_cast<double>(State.iterations()) * Rounds;
    State.counters["query_ns"] = Lookups > 0 ? QuerySeconds * 1e9 / Lookups : 0;
    State.counters["map_ns"] = Lookups > 0 ? MapSeconds * 1e9 / Lookups : 0;
    State.counters["load1"] = Load1();
}
BENCHMARK(BM_CachedQueryAgainstUnorderedMap);

// A first query over 32 function blocks of 64 keys; the counter gives the time per element.
void BM_FirstQueryPerElement(benchmark::State& State) {
    Start();
    THWInfoRoot Root(nullptr);
    THWPartInfo* Part = QueryPart(Root, 32, 64);
    uint32_t Bits = 0;
    double Seconds = 0;
    for (auto _ : State) {
        // Every round asks a set not asked before, so the query is never cached.
        const uint32_t Set = 0xFFFFFFFFu ^ (Bits++ & 0x7FFFFFFFu) << 1;
        const auto T0 = std::chrono::steady_clock::now();
        Bo_ns::TListObject Result;
        Part->GetUniqueElems(hfcKeyInfo, Set | 1u, Result, true);
        Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
        benchmark::DoNotOptimize(Result.id);
    }
    State.counters["ns_per_element"] =
        State.iterations() > 0 ? Seconds * 1e9 / (static_cast<double>(State.iterations()) * 32 * 64) : 0;
}
BENCHMARK(BM_FirstQueryPerElement)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
