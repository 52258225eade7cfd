// Reading a 20 MiB install container against copying and checksumming the same bytes, measured alternately in the same
// iterations.
#include "VAQInstaller/InstallerDB.h"
#include "VAQUtil/VAQChecksum.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr size_t kDataBytes = 20u << 20;

const std::vector<uint8_t>& Container() {
    static const std::vector<uint8_t> bytes = [] {
        Inst_ns::TVAQInstallerDB db;
        Inst_ns::TVAQInstallItem* item = db.DataSet()->AddItem(7);
        std::vector<uint8_t> data(kDataBytes);
        std::mt19937_64 random(7);
        for (size_t i = 0; i < data.size(); i += 8) {
            const uint64_t v = random();
            std::memcpy(data.data() + i, &v, 8);
        }
        item->GetFileData()->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
        item->UpdateCRC();
        Platform::TMemoryStream out;
        db.SaveToStream(out, true);
        const auto* p = static_cast<const uint8_t*>(out.Memory());
        return std::vector<uint8_t>(p, p + out.Size());
    }();
    return bytes;
}

// Each iteration loads the container (timed) and then copies and checksums the same bytes
// (summed alongside); the counter "ratio" is the load's time over the baseline's.
void BM_LoadContainer(benchmark::State& state) {
    const auto& bytes = Container();
    std::vector<uint8_t> copy(bytes.size());
    double loadSeconds = 0, baseSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            Inst_ns::TVAQInstallerDB db;
            db.LoadFromBytes(bytes.data(), bytes.size());
            benchmark::DoNotOptimize(db.DataSet()->GetFiles()->Size());
        }
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto b0 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        uint32_t crc = Vaqutil_ns::Crc32Buffer(copy.data(), copy.size());
        benchmark::DoNotOptimize(crc);
        benchmark::ClobberMemory();
        const auto b1 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        baseSeconds += std::chrono::duration<double>(b1 - b0).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["ratio"] = baseSeconds > 0 ? loadSeconds / baseSeconds : 0;
    // The machine's load while it ran: a busy machine stretches both sides unevenly.
    double load[1] = {0};
    if (::getloadavg(load, 1) == 1)
        state.counters["load1"] = load[0];
}
BENCHMARK(BM_LoadContainer)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
