// Opening a project that carries the data set of its hardware-database version while the database lacks it, against,
// in the same rounds and in turn first, loading the database file of the same data set into a database that lacks it
// too and reading the same project without the carried set. The median ratios are printed at the end, with the load.
#include "Alternate.h"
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
        RegisterProjectClasses();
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

BenchAlternate::TPair ToLoadAndRead, ToLoad;

void BM_OpenCarryingProject(benchmark::State& State) {
    TSetup& S = Setup();
    bool CarriedFirst = true;
    for (auto _ : State) {
        // Untimed: two new roots. Before each side the database is left without the project's version, so that
        // loading the file (which drops every data set the database holds) drops nothing the carried read has not
        // had to find missing either.
        auto Taking = std::make_unique<TPXProject>(nullptr, 3, nullptr);
        auto Plain = std::make_unique<TPXProject>(nullptr, 3, nullptr);
        double A = 0, B = 0, C = 0;
        auto CarriedSide = [&] {
            S.DB->DeleteDataSet(S.Version);
            A = BenchAlternate::Seconds([&] {
                if (TSetup::Read(*Taking, S.WithSet) >= bfrFirstError)
                    throw std::runtime_error("the carried data set was not taken");
            });
        };
        auto BaselineSide = [&] {
            S.DB->DeleteDataSet(S.Version);
            B = BenchAlternate::Seconds([&] {
                if (!S.DB->LoadExternal(u"Sample.vhi"))
                    throw std::runtime_error("loading the database file failed");
            });
            C = BenchAlternate::Seconds([&] {
                if (TSetup::Read(*Plain, S.WithoutSet) >= bfrFirstError)
                    throw std::runtime_error("reading the project failed");
            });
        };
        BenchAlternate::InTurn(CarriedFirst, CarriedSide, BaselineSide);
        BenchAlternate::Add(ToLoadAndRead, A, B + C);
        BenchAlternate::Add(ToLoad, A, B);
        State.SetIterationTime(A);
    }
    State.counters["bytes"] = static_cast<double>(S.WithSet.Size());
}

BENCHMARK(BM_OpenCarryingProject)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (ToLoadAndRead.Rounds > 0) {
        BenchAlternate::PrintLoadLine("Opening a project with its carried data set");
        std::printf("  to loading the database file plus reading the project without it: %.2fx (target 1.3x)\n"
                    "  to loading the database file alone:                               %.2fx\n"
                    "  median ms: carried read %.3f, file load %.3f, file load and plain read %.3f (%d rounds)\n",
                    BenchAlternate::MedianRatio(ToLoadAndRead), BenchAlternate::MedianRatio(ToLoad),
                    BenchAlternate::Median(ToLoad.MeasuredRounds) * 1e3,
                    BenchAlternate::Median(ToLoad.BaselineRounds) * 1e3,
                    BenchAlternate::Median(ToLoadAndRead.BaselineRounds) * 1e3, ToLoadAndRead.Rounds);
    }
    benchmark::Shutdown();
    return 0;
}
