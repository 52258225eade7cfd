// Opening (begin and finish) and saving a project of about 50 MiB (diary entries and location names) through the
// project manager, against inflating and against deflating (level 1) the same bytes with their CRC-32, measured in the
// same run. The save's flush to disk is timed apart; the peak resident size is reported.
#include "ProjectClasses.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQChecksum.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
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

// The processor time of the whole process: steadier than the clock on a busy machine.
double CpuSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

long MinorFaults() {
    rusage Usage{};
    ::getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_minflt;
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
    std::vector<uint8_t> Content;
    int64_t FileBytes = 0;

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
    auto Manager = std::make_unique<Pxd_ns::TPXProjectManager>(Pxd_ns::TPXManagedRoot::Factory());
    Manager->SetWriteDataVersion(0x0A020300);
    Manager->SetMessageHandler([](uint32_t, const UnicodeString&, std::u16string_view) { return 0; });
    Manager->SetModeProvider([] { return 0u; });
    Manager->SetRecoveryFolder(UnicodeString::FromUtf8((Folder / "recovery").string()));
    Manager->SetFileOps({nullptr, &TimedSync, nullptr});
    return Manager;
}

// A project of location names and diary entries whose texts hold about kContentBytes as UTF-16, words of
// random letters; the same texts' bytes go to Content.
void Fill(Pxd_ns::TPXProject& Project, std::vector<uint8_t>& Content) {
    std::mt19937 Random(7);
    std::u16string Text(1000, u' ');
    Content.clear();
    Content.reserve(kContentBytes + 4096);
    for (uint32_t I = 0; Content.size() < kContentBytes; ++I) {
        for (char16_t& C : Text)
            C = (Random() % 6) == 0 ? u' ' : static_cast<char16_t>(u'a' + Random() % 26);
        if ((I % 8) == 0) {
            const UnicodeString Name = UnicodeString::FromUtf8("Location " + std::to_string(I));
            if (auto* Location =
                    dynamic_cast<Pxd_ns::TLocationName*>(Project.GetLocationNames()->Add(Bo_ns::InvalidIndex)))
                Location->SetLabel(Name);
        }
        if (Pxd_ns::THistoryItem* Item = Project.GetHistory()->AddEntry())
            Item->SetPropValue(u"Message", UnicodeString(Text));
        const auto* Bytes = reinterpret_cast<const uint8_t*>(Text.data());
        Content.insert(Content.end(), Bytes, Bytes + Text.size() * 2);
    }
}

void BM_ProjectOpenAndSave(benchmark::State& State) {
    BenchProject::RegisterClasses();
    TBench Bench;
    double FinishSeconds = 0, OpenSeconds = 0, SaveSeconds = 0, FlushSeconds = 0, InflateSeconds = 0,
           DeflateSeconds = 0;
    long OpenFaults = 0, SaveFaults = 0;
    double OpenCpuSeconds = 0, InflateCpuSeconds = 0;
    // Each round's save and deflate on the process's CPU clock (the save's flush to disk included, which
    // takes little processor time), for the median of the rounds' ratios.
    std::vector<double> SaveCpuRounds, DeflateCpuRounds;
    {
        auto Manager = MakeManager(Bench.Folder);
        Manager->NewProject(0);
        Fill(*dynamic_cast<Pxd_ns::TPXManagedRoot*>(Manager->GetActiveProject())->Root(), Bench.Content);
        for (auto _ : State) {
            // Save.
            gFlushSeconds = 0;
            const long SaveFaults0 = MinorFaults();
            const double SC0 = CpuSeconds();
            const auto S0 = Clock::now();
            if (!Manager->SaveProject(Bench.File, false, true, false, nullptr))
                throw std::runtime_error("save failed");
            const auto S1 = Clock::now();
            SaveCpuRounds.push_back(CpuSeconds() - SC0);
            SaveFaults += MinorFaults() - SaveFaults0;
            FlushSeconds += gFlushSeconds;
            SaveSeconds += Seconds(S0, S1) - gFlushSeconds;

            // Open into a second manager.
            auto Reader = MakeManager(Bench.Folder);
            const long Faults0 = MinorFaults();
            const double C0 = CpuSeconds();
            const auto O0 = Clock::now();
            if (!Reader->BeginOpenProject(Bench.File, nullptr))
                throw std::runtime_error("open failed");
            const auto OM = Clock::now();
            Reader->FinishOpenProject(0);
            const auto O1 = Clock::now();
            OpenCpuSeconds += CpuSeconds() - C0;
            OpenFaults += MinorFaults() - Faults0;
            OpenSeconds += Seconds(O0, O1);
            FinishSeconds += Seconds(OM, O1);
            State.PauseTiming();
            Reader.reset();

            // The content's bytes through zlib with their CRC-32.
            Bench.FileBytes = static_cast<int64_t>(fs::file_size(Bench.File.ToUtf8()));
            const std::vector<uint8_t>& Bytes = Bench.Content;
            uLongf Bound = compressBound(static_cast<uLong>(Bytes.size()));
            std::vector<uint8_t> Packed(Bound);
            const double DC0 = CpuSeconds();
            const auto D0 = Clock::now();
            if (compress2(Packed.data(), &Bound, Bytes.data(), static_cast<uLong>(Bytes.size()), 1) != Z_OK)
                throw std::runtime_error("deflate failed");
            benchmark::DoNotOptimize(Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size()));
            const auto D1 = Clock::now();
            DeflateCpuRounds.push_back(CpuSeconds() - DC0);
            std::vector<uint8_t> Unpacked(Bytes.size());
            uLongf Length = static_cast<uLongf>(Unpacked.size());
            const double IC0 = CpuSeconds();
            const auto I0 = Clock::now();
            if (uncompress(Unpacked.data(), &Length, Packed.data(), Bound) != Z_OK)
                throw std::runtime_error("inflate failed");
            benchmark::DoNotOptimize(Vaqutil_ns::Crc32Buffer(Unpacked.data(), Length));
            const auto I1 = Clock::now();
            InflateCpuSeconds += CpuSeconds() - IC0;
            DeflateSeconds += Seconds(D0, D1);
            InflateSeconds += Seconds(I0, I1);
            State.ResumeTiming();
        }
    }
    rusage Usage{};
    ::getrusage(RUSAGE_SELF, &Usage);
    State.counters["content_MiB"] = static_cast<double>(Bench.Content.size()) / (1 << 20);
    State.counters["file_MiB"] = static_cast<double>(Bench.FileBytes) / (1 << 20);
    State.counters["open_ratio"] = InflateSeconds > 0 ? OpenSeconds / InflateSeconds : 0;
    State.counters["open_cpu_ratio"] = InflateCpuSeconds > 0 ? OpenCpuSeconds / InflateCpuSeconds : 0;
    State.counters["save_ratio"] = DeflateSeconds > 0 ? SaveSeconds / DeflateSeconds : 0;
    std::vector<double> SaveCpuRatios;
    for (size_t I = 0; I < SaveCpuRounds.size() && I < DeflateCpuRounds.size(); ++I)
        if (DeflateCpuRounds[I] > 0)
            SaveCpuRatios.push_back(SaveCpuRounds[I] / DeflateCpuRounds[I]);
    std::sort(SaveCpuRatios.begin(), SaveCpuRatios.end());
    State.counters["save_cpu_ratio"] = SaveCpuRatios.empty() ? 0 : SaveCpuRatios[SaveCpuRatios.size() / 2];
    std::sort(SaveCpuRounds.begin(), SaveCpuRounds.end());
    std::sort(DeflateCpuRounds.begin(), DeflateCpuRounds.end());
    if (!SaveCpuRounds.empty() && !DeflateCpuRounds.empty()) {
        State.counters["save_cpu_ms"] = SaveCpuRounds[SaveCpuRounds.size() / 2] * 1e3;
        State.counters["deflate_cpu_ms"] = DeflateCpuRounds[DeflateCpuRounds.size() / 2] * 1e3;
    }
    State.counters["open_s"] = OpenSeconds / static_cast<double>(State.iterations());
    State.counters["save_s"] = SaveSeconds / static_cast<double>(State.iterations());
    State.counters["begin_s"] = (OpenSeconds - FinishSeconds) / static_cast<double>(State.iterations());
    State.counters["finish_s"] = FinishSeconds / static_cast<double>(State.iterations());
    // Fresh pages are expensive on some machines: the minor faults of one open show how many the open touched.
    State.counters["open_faults"] = static_cast<double>(OpenFaults) / static_cast<double>(State.iterations());
    State.counters["save_faults"] = static_cast<double>(SaveFaults) / static_cast<double>(State.iterations());
    State.counters["flush_s"] = FlushSeconds / static_cast<double>(State.iterations());
    State.counters["peak_rss_MiB"] = static_cast<double>(Usage.ru_maxrss) / 1024;
    double Load = 0;
    if (FILE* F = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(F, "%lf", &Load) != 1)
            Load = 0;
        std::fclose(F);
    }
    State.counters["load"] = Load;
    Pxd_ns::UnregisterProjectClasses();
    Bo_ns::DeinitPropertyInfo();
}
BENCHMARK(BM_ProjectOpenAndSave)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
