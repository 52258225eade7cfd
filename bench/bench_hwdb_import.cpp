// The XML import of the hardware definitions: the sample set, and a set 50 times larger made of renumbered copies of
// its parts, each against reading the same files from disk and parsing them with pugixml, alternately in the same run.
#include "HWDBImportSet.h"
#include "MakeOnly.h"

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef VAQ_HWDB_SAMPLE_DIR
#error "VAQ_HWDB_SAMPLE_DIR must name the folder of the sample definitions"
#endif

namespace {

namespace fs = std::filesystem;
using namespace Hwinfo_ns;

// The machine's load averages as Linux reports them.
std::string LoadText() {
    double One = 0, Five = 0, Fifteen = 0;
    if (FILE* F = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(F, "%lf %lf %lf", &One, &Five, &Fifteen) != 3)
            One = Five = Fifteen = 0;
        std::fclose(F);
    }
    char Text[96];
    std::snprintf(Text, sizeof Text, "load %.2f %.2f %.2f on %u processors", One, Five, Fifteen,
                  std::thread::hardware_concurrency());
    return Text;
}

// The database, its temporary data folder and the two definition sets.
struct TSetup {
    TSetup() {
        char Template[] = "/tmp/bench_hwdb_import-XXXXXX";
        if (::mkdtemp(Template) == nullptr)
            std::abort();
        Folder = Template;
        ::setenv("VAQ_DATA_DIR", Template, 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterHWInfoTypes();
        Db = static_cast<THWInfoDBImpl*>(CreateHWDB(u"HWInfo.vhi")->AsHWInfo());
        Sets[1] = VAQ_HWDB_SAMPLE_DIR;
        Sets[50] = Folder + "/large";
        hwdbbench::MakeRenumberedSet(Sets[1], Sets[50], 50);
    }
    ~TSetup() {
        std::error_code Ignored;
        fs::remove_all(Folder, Ignored);
    }
    THWInfoDBImpl* Db = nullptr;
    std::string Folder;
    std::map<int, std::string> Sets;
};

TSetup& Setup() {
    static TSetup S;
    return S;
}

// Every XML file of the folder, in memory.
std::vector<std::string> LoadFiles(const std::string& Folder) {
    std::vector<std::string> Files;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
        if (Entry.is_regular_file() && Entry.path().extension() == ".xml")
            Files.push_back(hwdbbench::ReadText(Entry.path()));
    return Files;
}

// The baseline from the same source as the import: the folder listed and each XML file read from
// disk, then parsed by pugixml.
void ReadAndParse(const std::string& Folder) {
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder)) {
        if (!Entry.is_regular_file() || Entry.path().extension() != ".xml")
            continue;
        const std::string Text = hwdbbench::ReadText(Entry.path());
        pugi::xml_document Document;
        benchmark::DoNotOptimize(Document.load_buffer(Text.data(), Text.size()));
    }
}

// The CPU time of the calling thread: on a busy machine it leaves out the time the thread waits
// for a processor.
double ThreadCpuSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// Runs the body; answers its wall-clock seconds and adds its thread CPU seconds to Cpu.
template <class F>
double Seconds(F&& Body, double& Cpu) {
    const double CpuStart = ThreadCpuSeconds();
    const auto Start = std::chrono::steady_clock::now();
    Body();
    const double Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Cpu = ThreadCpuSeconds() - CpuStart;
    return Wall;
}

struct TResult {
    double Import = 0, Baseline = 0, BestImport = 0, BestBaseline = 0;
    double BestImportCpu = 0, BestBaselineCpu = 0;
    size_t Parts = 0, Bytes = 0;
    int Rounds = 0;
    // Making the imported records through the broker and dropping them, with no file read.
    double MakeOnly = 0;
    std::string LoadBefore, LoadAfter;
};

std::map<int, TResult>& Results() {
    static std::map<int, TResult> R;
    return R;
}

// Each iteration imports the set into a new data set (timed; the set is dropped afterwards,
// untimed), then parses the same files with pugixml. The benchmark's time is the import's.
void BM_ImportVsPugixml(benchmark::State& State) {
    TSetup& S = Setup();
    const int Scale = static_cast<int>(State.range(0));
    const std::string Folder = S.Sets[Scale];
    const std::vector<std::string> Files = LoadFiles(Folder);
    TResult Result;
    std::vector<const Bo_ns::TVAQClassID*> Classes;
    for (const std::string& F : Files)
        Result.Bytes += F.size();
    Result.LoadBefore = LoadText();
    for (auto _ : State) {
        auto* Root = dynamic_cast<THWInfoRoot*>(S.Db->AddDataSet());
        int32_t Status = hisGeneralFailure;
        double CpuA = 0, CpuB = 0;
        const double A = Seconds(
            [&] {
                TXMLImport Importer(UnicodeString::FromUtf8(Folder));
                Status = Importer.Import(Root);
            },
            CpuA);
        if (Status != hisOk) {
            State.SkipWithError("the set does not import");
            break;
        }
        Result.Parts = Root->GetParts()->Size();
        if (Result.Rounds == 0)
            Classes = BenchMakeOnly::RecordClasses(*Root->GetHWInfo()->GetBlockObjectIntf());
        S.Db->GetDataSets()->Delete(Root->GetHWInfo()->GetBlockObjectIntf());
        const double B = Seconds([&] { ReadAndParse(Folder); }, CpuB);
        Result.Import += A;
        Result.Baseline += B;
        ++Result.Rounds;
        if (Result.BestImport == 0 || A < Result.BestImport)
            Result.BestImport = A;
        if (Result.BestBaseline == 0 || B < Result.BestBaseline)
            Result.BestBaseline = B;
        if (Result.BestImportCpu == 0 || CpuA < Result.BestImportCpu)
            Result.BestImportCpu = CpuA;
        if (Result.BestBaselineCpu == 0 || CpuB < Result.BestBaselineCpu)
            Result.BestBaselineCpu = CpuB;
        State.SetIterationTime(A);
    }
    Result.LoadAfter = LoadText();
    Result.MakeOnly = BenchMakeOnly::MakeAndDropSeconds(Classes);
    State.counters["parts"] = static_cast<double>(Result.Parts);
    State.counters["ratio"] = Result.Baseline > 0 ? Result.Import / Result.Baseline : 0;
    Results()[Scale] = Result;
}

BENCHMARK(BM_ImportVsPugixml)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nImport of the hardware definitions against reading the same files from disk and parsing them "
                "with pugixml, run alternately\n");
    for (const auto& [Scale, R] : Results()) {
        const double Rounds = R.Rounds > 0 ? R.Rounds : 1;
        std::printf("  %2dx sample: %zu parts, %zu bytes: mean of %d alternating runs: import %.2f ms, pugixml "
                    "%.3f ms, ratio %.1fx (best of each side %.1fx); %s -> %s\n",
                    Scale, R.Parts, R.Bytes, R.Rounds, R.Import / Rounds * 1e3, R.Baseline / Rounds * 1e3,
                    R.Baseline > 0 ? R.Import / R.Baseline : 0.0,
                    R.BestBaseline > 0 ? R.BestImport / R.BestBaseline : 0.0, R.LoadBefore.c_str(),
                    R.LoadAfter.c_str());
        std::printf("       thread CPU time (best of run): import %.2f ms, pugixml %.3f ms, ratio %.1fx\n",
                    R.BestImportCpu * 1e3, R.BestBaselineCpu * 1e3,
                    R.BestBaselineCpu > 0 ? R.BestImportCpu / R.BestBaselineCpu : 0.0);
        if (R.Rounds > 0 && R.Baseline > 0)
            std::printf(
                "       making the imported records alone, no file read: %.2f ms, %.1fx the mean pugixml time\n",
                R.MakeOnly * 1e3, R.MakeOnly / (R.Baseline / R.Rounds));
    }
    return 0;
}
