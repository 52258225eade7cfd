// Binary32 files of 500,000 small objects: reading and writing against plain zlib on the same bytes, and the threaded read on 2 and 8 workers.
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Shared/Services/VAQDataJobsAdapter.h"
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Values/BVarString.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Core/BlockObject.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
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
        if (filter.Write(u"TST", &root) != 0) throw std::runtime_error("write failed");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    std::memcpy(bytes.data(), stream.Memory(), bytes.size());
    return bytes;
}

void Read(Platform::TMemoryStream& stream, TRoot& root) {
    stream.SetPosition(0);
    TBinaryFilter32 filter(&stream, bffCRC, &kVersion);
    if (filter.Read(u"TST", &root, true) != 0) throw std::runtime_error("read failed");
    if (root.groups.back()->Size() != kPerGroup) throw std::runtime_error("read lost objects");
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

// Mean and shortest seconds per iteration of each benchmark (its last repetition), for the ratios
// printed after the run. On a busy machine the shortest iteration is the steadier figure.
std::map<std::string, double>& Means() {
    static std::map<std::string, double> means;
    return means;
}
std::map<std::string, double>& Bests() {
    static std::map<std::string, double> bests;
    return bests;
}

// Times the body of each iteration; Prepare and Finish run outside the time (and outside the
// benchmark's own timers).
template <class F, class P, class Q>
void Timed(benchmark::State& state, const std::string& name, F&& body, P&& prepare, Q&& finish) {
    double total = 0;
    double best = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        body(state);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        finish();
        state.ResumeTiming();
        total += took.count();
        if (best == 0 || took.count() < best)
            best = took.count();
        state.SetIterationTime(took.count());
    }
    Means()[name] = total / static_cast<double>(state.iterations());
    Bests()[name] = best;
    state.counters["objects"] = kGroups * kPerGroup;
}

template <class F>
void Timed(benchmark::State& state, const std::string& name, F&& body) {
    Timed(state, name, std::forward<F>(body), [] {}, [] {});
}

void ReadTree(benchmark::State& state, const std::string& name) {
    TData& data = Data();
    state.counters["file_MB"] = data.file.Size() / 1e6;
    // Only the read is timed: the empty tree is made before it and the tree read is freed after it.
    std::unique_ptr<TRoot> root;
    Timed(
        state, name, [&](benchmark::State&) { Read(data.file, *root); },
        [&] { root = std::make_unique<TRoot>(true); }, [&] { root.reset(); });
}

void BM_ReadBinary32(benchmark::State& state) {
    SetDataJobQueue(nullptr);
    ReadTree(state, "read");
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
    void WaitForBundle(uint32_t bundle, std::atomic<int32_t>* counter) override { inner_->WaitForBundle(bundle, counter); }
    std::atomic<int64_t> pushed{0};

private:
    IDataJobQueue* inner_;
};

void BM_ReadBinary32Threaded(benchmark::State& state) {
    const auto workers = static_cast<uint32_t>(state.range(0));
    auto* manager = new Vaqsvc_threads::TJobManager(workers);
    auto* queue = new Vaqsvc_threads::TJobQueue(manager);
    {
        Vaqsvc_threads::TDataJobsAdapter adapter(queue);
        TCountingQueue counting(&adapter);
        SetDataJobQueue(&counting);
        ReadTree(state, "read" + std::to_string(workers));
        SetDataJobQueue(nullptr);
        state.counters["jobs_per_read"] = static_cast<double>(counting.pushed.load()) / static_cast<double>(state.iterations());
    }
    queue->Free();
    manager->Free();
}

void BM_InflatePlusCopy(benchmark::State& state) {
    TData& data = Data();
    std::vector<uint8_t> out(data.plain.size()), copy(data.plain.size());
    Timed(state, "inflate", [&](benchmark::State&) {
        uLongf size = out.size();
        if (uncompress(out.data(), &size, data.packed.data(), data.packed.size()) != Z_OK || size != out.size())
            throw std::runtime_error("inflate failed");
        std::memcpy(copy.data(), out.data(), size);
        benchmark::DoNotOptimize(copy.data());
    });
}

void BM_WriteBinary32(benchmark::State& state) {
    TData& data = Data();
    Platform::TMemoryStream stream;
    Timed(state, "write", [&](benchmark::State&) {
        stream.SetSize(0);
        TBinaryFilter32 filter(&stream, bffCRC | bffKeepWriteTime, &kVersion);
        if (filter.Write(u"TST", &data.source) != 0) throw std::runtime_error("write failed");
    });
}

void BM_Deflate(benchmark::State& state) {
    TData& data = Data();
    std::vector<uint8_t> out(compressBound(data.plain.size()));
    Timed(state, "deflate", [&](benchmark::State&) {
        uLongf size = out.size();
        if (compress2(out.data(), &size, data.plain.data(), data.plain.size(), kFormatLevel) != Z_OK)
            throw std::runtime_error("deflate failed");
        benchmark::DoNotOptimize(out.data());
    });
}

BENCHMARK(BM_ReadBinary32)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_InflatePlusCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_WriteBinary32)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_Deflate)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_ReadBinary32Threaded)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

void Ratio(const char* what, const std::string& a, const std::string& b) {
    auto& m = Means();
    auto& f = Bests();
    if (m.count(a) && m.count(b) && m[b] > 0 && f[b] > 0)
        std::printf("%-45s %.2fx (shortest iterations %.2fx)\n", what, m[a] / m[b], f[a] / f[b]);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const TData& data = Data();
    std::printf("file %.1f MB (content %.1f MB, %.1f MB deflated at level %d), %u objects\n", data.file.Size() / 1e6,
                data.plain.size() / 1e6, data.packed.size() / 1e6, kFormatLevel, kGroups * kPerGroup);
    Ratio("read / (inflate + memcpy)", "read", "inflate");
    Ratio("write / deflate", "write", "deflate");
    Ratio("threaded read on 2 workers / single-threaded", "read2", "read");
    Ratio("threaded read on 8 workers / single-threaded", "read8", "read");
    return 0;
}
