// CRC-32 over 64 MiB against zlib's crc32 of the same buffer, measured in the same run.
#include "VAQUtil/VAQChecksum.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr size_t kBufferBytes = 64u << 20;

const std::vector<uint8_t>& Buffer() {
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> b(kBufferBytes);
        std::mt19937_64 random(20240305);
        for (size_t i = 0; i < b.size(); i += 8) {
            const uint64_t v = random();
            for (size_t k = 0; k < 8 && i + k < b.size(); ++k)
                b[i + k] = static_cast<uint8_t>(v >> (8 * k));
        }
        return b;
    }();
    return buffer;
}

uint32_t ZlibCrc(const std::vector<uint8_t>& b) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB - 1 per call; the buffer is far below that.
    crc = crc32(crc, b.data(), static_cast<uInt>(b.size()));
    return static_cast<uint32_t>(crc);
}

// Each iteration computes ours and zlib's CRC of the same buffer; only ours is timed by the
// framework, zlib's time is summed alongside and reported as the ratio of ours to it.
void BM_Crc32Buffer(benchmark::State& state) {
    const auto& b = Buffer();
    double oursSeconds = 0;
    double zlibSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        uint32_t ours = Vaqutil_ns::Crc32Buffer(b.data(), b.size());
        benchmark::DoNotOptimize(ours);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto z0 = std::chrono::steady_clock::now();
        uint32_t theirs = ZlibCrc(b);
        benchmark::DoNotOptimize(theirs);
        const auto z1 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        if (ours != theirs) {
            state.SkipWithError("CRC-32 differs from zlib's");
            break;
        }
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        zlibSeconds += std::chrono::duration<double>(z1 - z0).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.size()));
    if (zlibSeconds > 0)
        state.counters["ratio_to_zlib"] = oursSeconds / zlibSeconds;
}
BENCHMARK(BM_Crc32Buffer)->Unit(benchmark::kMillisecond);

// zlib alone on the same buffer, for reference in the report.
void BM_ZlibCrc32(benchmark::State& state) {
    const auto& b = Buffer();
    for (auto _ : state) {
        uint32_t crc = ZlibCrc(b);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.size()));
}
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
