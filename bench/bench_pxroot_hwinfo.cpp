// Opening a project that carries the data set of its hardware-database version while the database lacks it, against,
// in the same iterations, loading the database file of the same data set and reading the same project without the
// carried set. The ratios are printed at the end, with the machine's load.
#include "HWDB/Database/HWInfoDB.h"
#include "Platform/Streams.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace Bo_ns;
using namespace Pxd_ns;

// The compiled-in sample database, its file, and the project of its version saved with and without
// the carried data set.
struct TSetup {
    TSetup() {
        char Template[] = "/tmp/bench-pxroot-hwinfo-XXXXXX";
        if (::mkdtemp(Template) == nullptr)
            throw std::runtime_error("no temporary folder");
        Folder = Template;
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        InitVAQData();
        RegisterPXClasses();
        Hwinfo_ns::IHWInfoDB* Made = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
        if (Made == nullptr || !Made->Init({1}))
            throw std::runtime_error("no sample database");
        DB = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Made);
        InstallProcessHWDBPort();
        Version = DB->GetNewestDataSet();
        if (!DB->WriteHWI(u"Sample.vhi", false) || !DB->LoadExternal(u"Sample.vhi"))
            throw std::runtime_error("the sample database file was not written");
        TPXProject Root(nullptr, 3, nullptr);
        Root.GetGlobalDataObject()->SetHWInfoVersion(Version);
        Root.SetStreamPurpose(2);
        Write(Root, WithSet);
        Root.SetStreamPurpose(0);
        Write(Root, WithoutSet);
        if (WithSet.Size() <= WithoutSet.Size())
            throw std::runtime_error("the project carries no data set");
    }
    ~TSetup() {
        RemoveProcessHWDBPort();
        Hwinfo_ns::DestroyHWDB();
        std::error_code Ignored;
        std::filesystem::remove_all(Folder, Ignored);
    }
    static void Write(TPXProject& Root, TVAQMemoryStream& Stream) {
        InitProjectFileVersion();
        TBlockFilterVersion FileVersion = ProjectFileVersion;
        TBinaryFilter32 Filter(&Stream, bffNoJobs | bffKeepWriteTime, &FileVersion);
        if (Filter.Write(u"PROJECT", &Root) >= bfrFirstError)
            throw std::runtime_error("writing the project failed");
    }
    static int16_t Read(TPXProject& Root, TVAQMemoryStream& Stream) {
        InitProjectFileVersion();
        TBlockFilterVersion FileVersion = ProjectFileVersion;
        Stream.SetPosition(0);
        TBinaryFilter32 Filter(&Stream, bffNoJobs, &FileVersion);
        return Filter.Read(u"PROJECT", &Root, false);
    }

    std::string Folder;
    Hwinfo_ns::THWInfoDBImpl* DB = nullptr;
    uint32_t Version = 0;
    TVAQMemoryStream WithSet{0x10000};
    TVAQMemoryStream WithoutSet{0x10000};
};

TSetup& Setup() {
    static TSetup Made;
    return Made;
}

template <class F>
double Seconds(F&& Body) {
    const auto Start = std::chrono::steady_clock::now();
    Body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

double Carried = 0, Loaded = 0, PlainRead = 0;
int Rounds = 0;

void BM_OpenCarryingProject(benchmark::State& State) {
    TSetup& S = Setup();
    for (auto _ : State) {
        // Untimed: the database without the project's version, and two new roots.
        S.DB->DeleteDataSet(S.Version);
        auto Taking = std::make_unique<TPXProject>(nullptr, 3, nullptr);
        auto Plain = std::make_unique<TPXProject>(nullptr, 3, nullptr);
        const double A = Seconds([&] {
            if (TSetup::Read(*Taking, S.WithSet) >= bfrFirstError)
                throw std::runtime_error("the carried data set was not taken");
        });
        const double B = Seconds([&] {
            if (!S.DB->LoadExternal(u"Sample.vhi"))
                throw std::runtime_error("loading the database file failed");
        });
        const double C = Seconds([&] {
            if (TSetup::Read(*Plain, S.WithoutSet) >= bfrFirstError)
                throw std::runtime_error("reading the project failed");
        });
        Carried += A;
        Loaded += B;
        PlainRead += C;
        ++Rounds;
        State.SetIterationTime(A);
    }
    State.counters["bytes"] = static_cast<double>(S.WithSet.Size());
}

BENCHMARK(BM_OpenCarryingProject)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double Load[3] = {0, 0, 0};
    if (FILE* F = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(F, "%lf %lf %lf", &Load[0], &Load[1], &Load[2]) != 3)
            Load[0] = Load[1] = Load[2] = 0;
        std::fclose(F);
    }
    if (Rounds > 0 && Loaded > 0)
        std::printf("\nOpening a project with its carried data set (%d rounds, load %.2f %.2f %.2f):\n"
                    "  to loading the database file plus reading the project without it: %.2fx (target 1.3x)\n"
                    "  to loading the database file alone:                               %.2fx\n",
                    Rounds, Load[0], Load[1], Load[2], Carried / (Loaded + PlainRead), Carried / Loaded);
    benchmark::Shutdown();
    return 0;
}
