// Binary32 files of 500,000 small objects: reading and writing against plain zlib on the same bytes (the read once
// without the tree's making and freeing, once with them and the baseline's buffers counted), the threaded read on 2
// and 8 workers against the single-threaded one, each pair run alternately; the heap a read tree takes.
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Shared/Services/VAQDataJobsAdapter.h"
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Values/BVarString.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace Bo_ns;

constexpr uint32_t kGroups = 64;
constexpr uint32_t kPerGroup = 7813; // 64 x 7,813 = 500,032 objects
// The level the binary forms compress their sub-blocks with.
constexpr int kFormatLevel = 1;

const TBlockFilterVersion kVersion(0x01020300, 0x01000000, 0, 0x01000000);

using TLeaf = vaqtest::TChannelLeaf;
using TGroup = vaqtest::TChannelGroup;

// Groups of leaves; each group a compressed block read by a job of its own when a queue is set.
class TRoot : public TBlockObject {
public:
    explicit TRoot(bool compressed) : TBlockObject(nullptr, 1) {
        const uint16_t packed = compressed ? 0x2 : 0x0;
        for (uint32_t g = 0; g < kGroups; ++g) {
            auto* group = new TGroup(this, 100 + g);
            group->SetIOParam(&packed);
            group->SetBlockFlags(TBinaryFilter32::BlockFlagReadJob);
            groups.push_back(group);
        }
    }
    int16_t DoIOObject(TBlockFilter* filter) override {
        for (TGroup* group : groups) {
            IBlockObject* child = group;
            filter->DoIONamedBO(u"Group", child, 0);
        }
        return filter->GetResult();
    }
    void Fill() {
        uint32_t n = 0;
        for (TGroup* group : groups)
            for (uint32_t i = 1; i <= kPerGroup; ++i, ++n) {
                TLeaf* leaf = group->AddTyped();
                leaf->SetID(i, sidNotify);
                leaf->Number = n * 2654435761u;
                leaf->Gain = static_cast<int32_t>(n % 2000) - 1000;
                leaf->Text.SetText(Platform::Format(u"Input %u strip %u of console desk, label %08X routed to bus %u",
                                                    n, n % 96, n * 2654435761u, n % 48));
            }
    }
    std::vector<TGroup*> groups;
};

std::vector<uint8_t> Write(TRoot& root, Platform::TMemoryStream& stream) {
    stream.SetSize(0);
    {
        TBinaryFilter32 filter(&stream, bffCRC | bffKeepWriteTime, &kVersion);
        if (filter.Write(u"TST", &root) != 0)
            throw std::runtime_error("write failed");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    std::memcpy(bytes.data(), stream.Memory(), bytes.size());
    return bytes;
}

void Read(Platform::TMemoryStream& stream, TRoot& root) {
    stream.SetPosition(0);
    TBinaryFilter32 filter(&stream, bffCRC, &kVersion);
    if (filter.Read(u"TST", &root, true) != 0)
        throw std::runtime_error("read failed");
    if (root.groups.back()->Size() != kPerGroup)
        throw std::runtime_error("read lost objects");
}

// The files and the plain zlib data, made once.
struct TData {
    TData() : source(true) {
        source.Fill();
        Platform::TMemoryStream scratch;
        Write(source, scratch);
        file.Write(scratch.Memory(), scratch.Size());
        // The same content without compressed blocks: what zlib inflates and deflates.
        TRoot plainRoot(false);
        plainRoot.Fill();
        plain = Write(plainRoot, scratch);
        uLongf size = compressBound(plain.size());
        packed.resize(size);
        if (compress2(packed.data(), &size, plain.data(), plain.size(), kFormatLevel) != Z_OK)
            throw std::runtime_error("deflate failed");
        packed.resize(size);
    }
    TRoot source;
    Platform::TMemoryStream file;
    std::vector<uint8_t> plain;
    std::vector<uint8_t> packed;
};

TData& Data() {
    static TData data;
    return data;
}

// The machine's load averages (1, 5 and 15 minutes) as Linux reports them.
std::string LoadText() {
    double one = 0, five = 0, fifteen = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) != 3)
            one = five = fifteen = 0;
        std::fclose(f);
    }
    char text[96];
    std::snprintf(text, sizeof text, "load %.2f %.2f %.2f on %u processors", one, five, fifteen,
                  std::thread::hardware_concurrency());
    return text;
}

// One measured operation against its baseline, run alternately in the same iterations so that a
// change of the machine's load meets both alike.
struct TPair {
    double measured = 0, baseline = 0;         // sums of seconds
    double bestMeasured = 0, bestBaseline = 0; // shortest iterations
    // Seconds of CPU time of the calling thread: a load that takes the processor away from the
    // process does not count, so the single-threaded pairs compare steadily on a busy machine.
    double cpuMeasured = 0, cpuBaseline = 0;
    // Each round's CPU seconds of both sides, for the median of the rounds' ratios.
    std::vector<double> cpuMeasuredRounds, cpuBaselineRounds;
    std::string loadBefore, loadAfter;
};

std::map<std::string, TPair>& Pairs() {
    static std::map<std::string, TPair> pairs;
    return pairs;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class F>
double Seconds(F&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration: Prepare (not timed), then the measured operation and the baseline, their order
// swapped every iteration; Finish (not timed) follows the measured operation. The benchmark's own
// time is the measured operation's.
template <class M, class B, class P, class Q>
void Alternate(benchmark::State& state, const std::string& name, M&& measured, B&& baseline, P&& prepare, Q&& finish) {
    TPair pair;
    pair.loadBefore = LoadText();
    bool measuredFirst = true;
    for (auto _ : state) {
        prepare();
        double a = 0, b = 0, cpuA = 0, cpuB = 0;
        auto measuredSide = [&] {
            const double cpu0 = ThreadCpuSeconds();
            a = Seconds(measured);
            cpuA = ThreadCpuSeconds() - cpu0;
            finish();
        };
        auto baselineSide = [&] {
            const double cpu0 = ThreadCpuSeconds();
            b = Seconds(baseline);
            cpuB = ThreadCpuSeconds() - cpu0;
        };
        if (measuredFirst) {
            measuredSide();
            baselineSide();
        } else {
            baselineSide();
            measuredSide();
        }
        measuredFirst = !measuredFirst;
        pair.cpuMeasured += cpuA;
        pair.cpuBaseline += cpuB;
        pair.cpuMeasuredRounds.push_back(cpuA);
        pair.cpuBaselineRounds.push_back(cpuB);
        pair.measured += a;
        pair.baseline += b;
        if (pair.bestMeasured == 0 || a < pair.bestMeasured)
            pair.bestMeasured = a;
        if (pair.bestBaseline == 0 || b < pair.bestBaseline)
            pair.bestBaseline = b;
        state.SetIterationTime(a);
    }
    pair.loadAfter = LoadText();
    // With --benchmark_repetitions the rounds of every repetition count.
    TPair& kept = Pairs()[name];
    if (kept.cpuMeasuredRounds.empty()) {
        kept = pair;
    } else {
        kept.measured += pair.measured;
        kept.baseline += pair.baseline;
        kept.bestMeasured = std::min(kept.bestMeasured, pair.bestMeasured);
        kept.bestBaseline = std::min(kept.bestBaseline, pair.bestBaseline);
        kept.cpuMeasured += pair.cpuMeasured;
        kept.cpuBaseline += pair.cpuBaseline;
        kept.cpuMeasuredRounds.insert(kept.cpuMeasuredRounds.end(), pair.cpuMeasuredRounds.begin(),
                                      pair.cpuMeasuredRounds.end());
        kept.cpuBaselineRounds.insert(kept.cpuBaselineRounds.end(), pair.cpuBaselineRounds.begin(),
                                      pair.cpuBaselineRounds.end());
        kept.loadAfter = pair.loadAfter;
    }
    state.counters["objects"] = kGroups * kPerGroup;
}

void InflatePlusCopy() {
    TData& data = Data();
    static std::vector<uint8_t> out(data.plain.size()), copy(data.plain.size());
    uLongf size = out.size();
    if (uncompress(out.data(), &size, data.packed.data(), data.packed.size()) != Z_OK || size != out.size())
        throw std::runtime_error("inflate failed");
    std::memcpy(copy.data(), out.data(), size);
    benchmark::DoNotOptimize(copy.data());
}

void ReadSingleThreaded(TRoot& root) {
    IDataJobQueue* queue = GetDataJobQueue();
    SetDataJobQueue(nullptr);
    Read(Data().file, root);
    SetDataJobQueue(queue);
}

// Bytes the heap holds in use now.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Reading against inflating the same content plus one copy of it. Only the read is timed of the
// tree's life: the empty tree is made before it and freed after it, untimed, and the baseline's
// buffers are made once; BM_ReadWithTreeLife counts both. Also the heap the read tree takes, per
// object.
void BM_ReadVsInflate(benchmark::State& state) {
    SetDataJobQueue(nullptr);
    InflatePlusCopy(); // makes the data and the buffers before the first timed iteration
    std::unique_ptr<TRoot> root;
    double bytesPerObject = 0;
    size_t before = 0;
    Alternate(
        state, "read", [&] { Read(Data().file, *root); }, InflatePlusCopy,
        [&] {
            root = std::make_unique<TRoot>(true);
            before = HeapInUse();
        },
        [&] {
            bytesPerObject = static_cast<double>(HeapInUse() - before) / (kGroups * kPerGroup);
            root.reset();
        });
    state.counters["heap_bytes_per_object"] = bytesPerObject;
    std::printf("heap taken by the read tree: %.0f bytes per object\n", bytesPerObject);
}

// The read with the tree's whole life, the empty tree made before it and its 500,000 objects freed after it,
// against inflating and copying into buffers made and freed in the round.
void BM_ReadWithTreeLife(benchmark::State& state) {
    SetDataJobQueue(nullptr);
    InflatePlusCopy();
    Alternate(
        state, "read with tree life",
        [&] {
            auto root = std::make_unique<TRoot>(true);
            Read(Data().file, *root);
        },
        [&] {
            TData& data = Data();
            std::vector<uint8_t> out(data.plain.size()), copy(data.plain.size());
            uLongf size = out.size();
            if (uncompress(out.data(), &size, data.packed.data(), data.packed.size()) != Z_OK || size != out.size())
                throw std::runtime_error("inflate failed");
            std::memcpy(copy.data(), out.data(), size);
            benchmark::DoNotOptimize(copy.data());
        },
        [] {}, [] {});
}

// Writing against deflating the same content at the level the format uses.
void BM_WriteVsDeflate(benchmark::State& state) {
    TData& data = Data();
    Platform::TMemoryStream stream;
    std::vector<uint8_t> out(compressBound(data.plain.size()));
    Alternate(
        state, "write",
        [&] {
            stream.SetSize(0);
            TBinaryFilter32 filter(&stream, bffCRC | bffKeepWriteTime, &kVersion);
            if (filter.Write(u"TST", &data.source) != 0)
                throw std::runtime_error("write failed");
        },
        [&] {
            uLongf size = out.size();
            if (compress2(out.data(), &size, data.plain.data(), data.plain.size(), kFormatLevel) != Z_OK)
                throw std::runtime_error("deflate failed");
            benchmark::DoNotOptimize(out.data());
        },
        [] {}, [] {});
}

// Counts the read jobs handed to the adapter.
class TCountingQueue : public IDataJobQueue {
public:
    explicit TCountingQueue(IDataJobQueue* inner) : inner_(inner) {}
    uint32_t NewBundle() override { return inner_->NewBundle(); }
    bool Push(uint32_t bundle, std::function<void()> job) override {
        pushed.fetch_add(1);
        return inner_->Push(bundle, std::move(job));
    }
    void WaitForBundle(uint32_t bundle, std::atomic<int32_t>* counter) override {
        inner_->WaitForBundle(bundle, counter);
    }
    std::atomic<int64_t> pushed{0};

private:
    IDataJobQueue* inner_;
};

// The threaded read on the program's job queue against the single-threaded read.
void BM_ThreadedVsSingleRead(benchmark::State& state) {
    Data();
    const auto workers = static_cast<uint32_t>(state.range(0));
    auto* manager = new Vaqsvc_threads::TJobManager(workers);
    auto* queue = new Vaqsvc_threads::TJobQueue(manager);
    {
        Vaqsvc_threads::TDataJobsAdapter adapter(queue);
        TCountingQueue counting(&adapter);
        SetDataJobQueue(&counting);
        std::unique_ptr<TRoot> threaded, single;
        Alternate(
            state, "read" + std::to_string(workers), [&] { Read(Data().file, *threaded); },
            [&] { ReadSingleThreaded(*single); },
            [&] {
                threaded = std::make_unique<TRoot>(true);
                single = std::make_unique<TRoot>(true);
            },
            [] {});
        SetDataJobQueue(nullptr);
        state.counters["jobs_per_read"] =
            static_cast<double>(counting.pushed.load()) / static_cast<double>(state.iterations());
    }
    queue->Free();
    manager->Free();
}

BENCHMARK(BM_ReadVsInflate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_ReadWithTreeLife)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_WriteVsDeflate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_ThreadedVsSingleRead)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

double MedianOf(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Ratio(const char* what, const std::string& name, bool singleThreaded) {
    auto found = Pairs().find(name);
    if (found == Pairs().end() || found->second.baseline <= 0)
        return;
    const TPair& p = found->second;
    std::printf("%-45s %.2fx (shortest iterations %.2fx); %s before, %s after\n", what, p.measured / p.baseline,
                p.bestMeasured / p.bestBaseline, p.loadBefore.c_str(), p.loadAfter.c_str());
    if (singleThreaded && p.cpuBaseline > 0) {
        std::vector<double> ratios, measured = p.cpuMeasuredRounds, baseline = p.cpuBaselineRounds;
        for (size_t i = 0; i < measured.size() && i < baseline.size(); ++i)
            if (baseline[i] > 0)
                ratios.push_back(measured[i] / baseline[i]);
        const double low = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
        const double high = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
        std::printf("%-45s thread CPU time: median of %zu rounds %.2fx (%.2f-%.2f) (%.2f ms / %.2f ms); sums %.2fx\n",
                    what, ratios.size(), MedianOf(ratios), low, high, MedianOf(measured) * 1e3,
                    MedianOf(baseline) * 1e3, p.cpuMeasured / p.cpuBaseline);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const TData& data = Data();
    std::printf("file %.1f MB (content %.1f MB, %.1f MB deflated at level %d), %u objects\n", data.file.Size() / 1e6,
                data.plain.size() / 1e6, data.packed.size() / 1e6, kFormatLevel, kGroups * kPerGroup);
#ifdef VAQ_LOCK_CHECKS
    std::printf("slim-lock re-entry checks: on\n");
#else
    std::printf("slim-lock re-entry checks: off\n");
#endif
    Ratio("read / (inflate + memcpy)", "read", true);
    Ratio("tree made, read, freed / the same with buffers", "read with tree life", true);
    Ratio("write / deflate", "write", true);
    Ratio("threaded read on 2 workers / single-threaded", "read2", false);
    Ratio("threaded read on 8 workers / single-threaded", "read8", false);
    return 0;
}
