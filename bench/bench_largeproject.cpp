// Opening large projects through the project manager from the file it saves: 65,000 objects (60,000 labelled
// locations and 5,000 diary entries) and ten times that. Each open runs in a fresh process (this program started
// again) with the model's ports as the program sets them, so its peak memory is its own; the read, the after-load
// steps (with the validation and the references resolved again) and the shutdown are timed apart, on the wall clock
// and on the process's CPU clock (all its threads), and the growth from the small to the large project is printed
// from the CPU times, a busy machine deciding less of it. Targets on a
// quiet machine: the large project opens within 3 s and 400 MB more than the process held before, and ten times the
// objects take at most 10.5 times the time.
#include "LargeProject.h"
#include "Plexor/PlexorPorts.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

using BenchProject::Generate;
using BenchProject::kEntries;
using BenchProject::kLocations;
using BenchProject::MakeManager;
using BenchProject::RegisterClasses;

double ProcessCpuSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

long MaxRssKiB() {
    rusage Usage{};
    ::getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_maxrss;
}

// The child's part: opens the file, closes it, and prints the seconds of each step and the memory.
int OpenChild(const char* File) {
    RegisterClasses();
    // The model's ports as the program sets them, so that the open validates, fixes and resolves as the
    // program's does; VAQ_BENCH_NO_PASSES=1 opens without them, for the cost of the passes.
    const char* NoPasses = std::getenv("VAQ_BENCH_NO_PASSES");
    if (NoPasses == nullptr || std::string(NoPasses) != "1")
        Plexor_ns::SetModelPorts();
    auto Manager = MakeManager();
    const long Before = MaxRssKiB();
    const double C0 = ProcessCpuSeconds();
    const auto T0 = Clock::now();
    if (!Manager->BeginOpenProject(UnicodeString::FromUtf8(File), nullptr)) {
        std::fprintf(stderr, "open: %s\n", Manager->GetLastError().ToUtf8().c_str());
        return 1;
    }
    const auto T1 = Clock::now();
    const double C1 = ProcessCpuSeconds();
    // Its answer tells whether a newer hardware data set was taken; the project is open either way.
    Manager->FinishOpenProject(0);
    if (!Manager->IsProjectActive()) {
        std::fprintf(stderr, "after-load: %s\n", Manager->GetLastError().ToUtf8().c_str());
        return 1;
    }
    const auto T2 = Clock::now();
    const double C2 = ProcessCpuSeconds();
    const long Peak = MaxRssKiB();
    Manager->CloseProjects();
    const auto T3 = Clock::now();
    const double C3 = ProcessCpuSeconds();
    auto S = [](auto A, auto B) { return std::chrono::duration<double>(B - A).count(); };
    std::printf("%.6f %.6f %.6f %ld %ld %.6f %.6f %.6f\n", S(T0, T1), S(T1, T2), S(T2, T3), Before, Peak, C1 - C0,
                C2 - C1, C3 - C2);
    Plexor_ns::ClearModelPorts();
    return 0;
}

struct TOpen {
    double Read = 0, AfterLoad = 0, Shutdown = 0;
    long BeforeKiB = 0, PeakKiB = 0;
    double ReadCpu = 0, AfterLoadCpu = 0, ShutdownCpu = 0;
    double Total() const { return Read + AfterLoad + Shutdown; }
    double TotalCpu() const { return ReadCpu + AfterLoadCpu + ShutdownCpu; }
};

std::string SelfPath() {
    std::array<char, 4096> Buffer{};
    const ssize_t Length = ::readlink("/proc/self/exe", Buffer.data(), Buffer.size() - 1);
    if (Length <= 0)
        throw std::runtime_error("the program's own path is unknown");
    return std::string(Buffer.data(), static_cast<size_t>(Length));
}

std::string Quoted(const std::string& Text) {
    std::string Out = "'";
    for (char C : Text)
        Out += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Out + "'";
}

TOpen OpenInChild(const fs::path& File) {
    const std::string Command = Quoted(SelfPath()) + " --open-child " + Quoted(File.string());
    std::FILE* Pipe = ::popen(Command.c_str(), "r");
    if (Pipe == nullptr)
        throw std::runtime_error("the child could not be started");
    TOpen Result;
    const int Fields =
        std::fscanf(Pipe, "%lf %lf %lf %ld %ld %lf %lf %lf", &Result.Read, &Result.AfterLoad, &Result.Shutdown,
                    &Result.BeforeKiB, &Result.PeakKiB, &Result.ReadCpu, &Result.AfterLoadCpu, &Result.ShutdownCpu);
    if (::pclose(Pipe) != 0 || Fields != 8)
        throw std::runtime_error("the child could not open " + File.string());
    return Result;
}

struct TFiles {
    TFiles() {
        char Template[] = "/tmp/vaq-largeproject-XXXXXX";
        if (::mkdtemp(Template) == nullptr)
            throw std::runtime_error("no temporary folder");
        Folder = Template;
        RegisterClasses();
        Small = Folder / "small.vp10";
        Large = Folder / "large.vp10";
        const auto T0 = Clock::now();
        Generate(Small, 1);
        Generate(Large, 10);
        GenerateSeconds = std::chrono::duration<double>(Clock::now() - T0).count();
    }
    ~TFiles() {
        std::error_code Ec;
        fs::remove_all(Folder, Ec);
    }
    fs::path Folder, Small, Large;
    double GenerateSeconds = 0;
};

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

// Each iteration opens the small project, then the large one, each in a process of its own, so both see the same
// machine; the medians of each step are reported.
void BM_OpenLargeProject(benchmark::State& State) {
    TFiles Files;
    std::vector<TOpen> Small, Large;
    for (auto _ : State) {
        Small.push_back(OpenInChild(Files.Small));
        Large.push_back(OpenInChild(Files.Large));
        State.SetIterationTime(Large.back().Total());
    }
    auto Step = [](const std::vector<TOpen>& Opens, double TOpen::*Field) {
        std::vector<double> Values;
        for (const TOpen& Open : Opens)
            Values.push_back(Open.*Field);
        return Median(Values);
    };
    auto Totals = [](const std::vector<TOpen>& Opens) {
        std::vector<double> Values;
        for (const TOpen& Open : Opens)
            Values.push_back(Open.Total());
        return Median(Values);
    };
    auto PeakMB = [](const std::vector<TOpen>& Opens) {
        std::vector<double> Values;
        for (const TOpen& Open : Opens)
            Values.push_back(static_cast<double>(Open.PeakKiB - Open.BeforeKiB) / 1024);
        return Median(Values);
    };
    const double SmallObjects = kLocations + kEntries;
    const double LargeObjects = SmallObjects * 10;
    State.counters["small_read_ms"] = Step(Small, &TOpen::Read) * 1e3;
    State.counters["small_afterload_ms"] = Step(Small, &TOpen::AfterLoad) * 1e3;
    State.counters["small_shutdown_ms"] = Step(Small, &TOpen::Shutdown) * 1e3;
    State.counters["large_read_ms"] = Step(Large, &TOpen::Read) * 1e3;
    State.counters["large_afterload_ms"] = Step(Large, &TOpen::AfterLoad) * 1e3;
    State.counters["large_shutdown_ms"] = Step(Large, &TOpen::Shutdown) * 1e3;
    State.counters["large_total_s"] = Totals(Large); // target: at most 3
    State.counters["large_peak_MB"] = PeakMB(Large); // target: at most 400
    State.counters["small_peak_MB"] = PeakMB(Small);
    State.counters["large_us_per_object"] = Totals(Large) * 1e6 / LargeObjects;
    State.counters["large_KB_per_object"] = PeakMB(Large) * 1024 / LargeObjects;
    State.counters["ratio"] = Totals(Small) > 0 ? Totals(Large) / Totals(Small) : 0; // target: at most 10.5
    State.counters["small_file_KB"] = static_cast<double>(fs::file_size(Files.Small)) / 1024;
    State.counters["large_file_KB"] = static_cast<double>(fs::file_size(Files.Large)) / 1024;
    State.counters["generate_s"] = Files.GenerateSeconds;
    double Load = 0;
    if (std::FILE* F = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(F, "%lf", &Load) != 1)
            Load = 0;
        std::fclose(F);
    }
    State.counters["load"] = Load;
    // The growth on the CPU clock, step by step: ten times the objects, target within 10.5 times the time.
    std::printf("\n65,000 -> 650,000 objects on the process's CPU clock (medians of %zu opens each), load %.2f:\n",
                Large.size(), Load);
    const std::pair<const char*, double TOpen::*> Steps[] = {
        {"read", &TOpen::ReadCpu}, {"after-load", &TOpen::AfterLoadCpu}, {"shutdown", &TOpen::ShutdownCpu}};
    for (const auto& [Name, Field] : Steps)
        std::printf("  %-12s %8.2fx the time  %10.1f ms / %10.1f ms\n", Name, Step(Large, Field) / Step(Small, Field),
                    Step(Large, Field) * 1e3, Step(Small, Field) * 1e3);
    auto CpuTotals = [](const std::vector<TOpen>& Opens) {
        std::vector<double> Values;
        for (const TOpen& Open : Opens)
            Values.push_back(Open.TotalCpu());
        return Median(Values);
    };
    std::printf("  %-12s %8.2fx the time  %10.1f ms / %10.1f ms  (target 10.5x)\n", "open",
                CpuTotals(Large) / CpuTotals(Small), CpuTotals(Large) * 1e3, CpuTotals(Small) * 1e3);
    State.counters["ratio_cpu"] = CpuTotals(Small) > 0 ? CpuTotals(Large) / CpuTotals(Small) : 0;
}
BENCHMARK(BM_OpenLargeProject)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--open-child")
        return OpenChild(argv[2]);
    // For profiling the open by hand: writes the project of Times x 65,000 objects and ends.
    if (argc == 4 && std::string(argv[1]) == "--generate") {
        RegisterClasses();
        Generate(argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
