// Opening (begin and finish) and saving a project of about 50 MiB through the project manager, against inflating and
// against deflating (level 1) the same bytes with their CRC-32, measured in the same run. The save's flush to disk is
// timed apart; the peak resident size is reported.
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/PXPlainProject.h"
#include "VAQPXData/PXProjectManager.h"
#include "VAQUtil/VAQChecksum.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kContentBytes = 50u << 20;

double Seconds(Clock::time_point A, Clock::time_point B) {
    return std::chrono::duration<double>(B - A).count();
}

// The time the save spends flushing its file, summed by the flush seam.
double gFlushSeconds = 0;
int TimedSync(int Fd) {
    const auto T0 = Clock::now();
    const int Result = ::fsync(Fd);
    gFlushSeconds += Seconds(T0, Clock::now());
    return Result;
}

struct TBench {
    fs::path Folder;
    UnicodeString File;
    std::vector<uint8_t> Bytes;

    TBench() {
        char Template[] = "/tmp/vaq-bench-projmgr-XXXXXX";
        if (::mkdtemp(Template) == nullptr)
            throw std::runtime_error("no temporary folder");
        Folder = Template;
        File = UnicodeString::FromUtf8((Folder / "big.vp10").string());
    }
    ~TBench() {
        std::error_code Ec;
        fs::remove_all(Folder, Ec);
    }
};

std::unique_ptr<Pxd_ns::TPXProjectManager> MakeManager(const fs::path& Folder) {
    auto Manager = std::make_unique<Pxd_ns::TPXProjectManager>(Pxd_ns::TPXPlainProject::Factory());
    Manager->SetWriteDataVersion(0x0A020300);
    Manager->SetMessageHandler([](uint32_t, const UnicodeString&, std::u16string_view) { return 0; });
    Manager->SetModeProvider([] { return 0u; });
    Manager->SetRecoveryFolder(UnicodeString::FromUtf8((Folder / "recovery").string()));
    Manager->SetFileOps({nullptr, &TimedSync, nullptr});
    return Manager;
}

// A project of location names and history items whose labels hold about kContentBytes as UTF-16.
void Fill(Pxd_ns::TPXPlainProject& Project) {
    std::u16string Label(96, u'x');
    size_t Bytes = 0;
    for (uint32_t I = 0; Bytes < kContentBytes; ++I) {
        const std::u16string Number = UnicodeString::FromUtf8(std::to_string(I));
        Label.replace(0, Number.size(), Number);
        if ((I & 1) != 0)
            Project.AddLocation(UnicodeString(Label));
        else
            Project.AddHistoryItem(UnicodeString(Label));
        Bytes += Label.size() * 2;
    }
}

void BM_ProjectOpenAndSave(benchmark::State& State) {
    Bo_ns::InitPropertyInfo();
    TBench Bench;
    double OpenSeconds = 0, SaveSeconds = 0, FlushSeconds = 0, InflateSeconds = 0, DeflateSeconds = 0;
    {
        auto Manager = MakeManager(Bench.Folder);
        Manager->NewProject(0);
        Fill(*dynamic_cast<Pxd_ns::TPXPlainProject*>(Manager->GetActiveProject()));
        for (auto _ : State) {
            // Save.
            gFlushSeconds = 0;
            const auto S0 = Clock::now();
            if (!Manager->SaveProject(Bench.File, false, true, false, nullptr))
                throw std::runtime_error("save failed");
            const auto S1 = Clock::now();
            FlushSeconds += gFlushSeconds;
            SaveSeconds += Seconds(S0, S1) - gFlushSeconds;

            // Open into a second manager.
            auto Reader = MakeManager(Bench.Folder);
            const auto O0 = Clock::now();
            if (!Reader->BeginOpenProject(Bench.File, nullptr))
                throw std::runtime_error("open failed");
            Reader->FinishOpenProject(0);
            const auto O1 = Clock::now();
            OpenSeconds += Seconds(O0, O1);
            State.PauseTiming();
            Reader.reset();

            // The same bytes through zlib with their CRC-32.
            std::ifstream In(Bench.File.ToUtf8(), std::ios::binary);
            Bench.Bytes.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
            uLongf Bound = compressBound(static_cast<uLong>(Bench.Bytes.size()));
            std::vector<uint8_t> Packed(Bound);
            const auto D0 = Clock::now();
            if (compress2(Packed.data(), &Bound, Bench.Bytes.data(), static_cast<uLong>(Bench.Bytes.size()), 1) != Z_OK)
                throw std::runtime_error("deflate failed");
            benchmark::DoNotOptimize(Vaqutil_ns::Crc32Buffer(Bench.Bytes.data(), Bench.Bytes.size()));
            const auto D1 = Clock::now();
            std::vector<uint8_t> Unpacked(Bench.Bytes.size());
            uLongf Length = static_cast<uLongf>(Unpacked.size());
            const auto I0 = Clock::now();
            if (uncompress(Unpacked.data(), &Length, Packed.data(), Bound) != Z_OK)
                throw std::runtime_error("inflate failed");
            benchmark::DoNotOptimize(Vaqutil_ns::Crc32Buffer(Unpacked.data(), Length));
            const auto I1 = Clock::now();
            DeflateSeconds += Seconds(D0, D1);
            InflateSeconds += Seconds(I0, I1);
            State.ResumeTiming();
        }
    }
    rusage Usage{};
    ::getrusage(RUSAGE_SELF, &Usage);
    State.counters["file_MiB"] = static_cast<double>(Bench.Bytes.size()) / (1 << 20);
    State.counters["open_ratio"] = InflateSeconds > 0 ? OpenSeconds / InflateSeconds : 0;
    State.counters["save_ratio"] = DeflateSeconds > 0 ? SaveSeconds / DeflateSeconds : 0;
    State.counters["open_s"] = OpenSeconds / static_cast<double>(State.iterations());
    State.counters["save_s"] = SaveSeconds / static_cast<double>(State.iterations());
    State.counters["flush_s"] = FlushSeconds / static_cast<double>(State.iterations());
    State.counters["peak_rss_MiB"] = static_cast<double>(Usage.ru_maxrss) / 1024;
    Bo_ns::DeinitPropertyInfo();
}
BENCHMARK(BM_ProjectOpenAndSave)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
