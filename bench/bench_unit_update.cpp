// The hardware-database update of consoles with 50, 200 and 800 I/O units on the compiled-in sample set (unchanged
// signal layouts, no patch records), the three sizes alternated in every round of one run. Target: the time per unit
// at 800 units within 1.5x of that at 50 (nothing the update looks up grows with the device).
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace Pxd_ns;

// Parts of the compiled-in sample set.
constexpr uint32_t SampleMicCard = 401;
constexpr std::array<uint32_t, 3> Sizes = {50, 200, 800};
// The database versions of the update: the same set stands for both, so that no layout changes.
constexpr int32_t FromVersion = 0x0A020000;
constexpr int32_t ToVersion = 0x0A030000;

struct TUpdateConsole {
    TPXProject* Root = nullptr;
    TBaseDevice* Device = nullptr;
};

// The project and its three consoles, made once and left to the end of the process.
std::array<TUpdateConsole, 3>& Consoles() {
    static std::array<TUpdateConsole, 3> Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_unit_update").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        std::array<TUpdateConsole, 3> Consoles;
        for (size_t Index = 0; Index < Sizes.size(); ++Index) {
            TUpdateConsole& Console = Consoles[Index];
            Console.Root = new TPXProject(nullptr, 2, nullptr);
            TPXDeviceVec* List = Console.Root->GetNetDevices();
            Console.Device = new TBaseDevice(List);
            List->InsertElem(Bo_ns::InvalidIndex, Console.Device, false);
            Console.Device->SetID(64, Bo_ns::sidNotify);
            Console.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Console.Device, false);
            for (uint32_t U = 1; U <= Sizes[Index]; ++U)
                Console.Device->InsertIOUnit(SampleMicCard, 0, 0, 0, nullptr, nullptr, nullptr);
            if (Console.Device->GetIOUnitCount() != Sizes[Index])
                std::fprintf(stderr, "console of %u units holds %u\n", Sizes[Index], Console.Device->GetIOUnitCount());
        }
        return Consoles;
    }();
    return Made;
}

struct TUpdateFigures {
    std::array<double, 3> Seconds = {};
    std::array<double, 3> Best = {};
    int Rounds = 0;
} Figures;

void BM_UnitUpdate(benchmark::State& State) {
    std::array<TUpdateConsole, 3>& All = Consoles();
    for (auto _ : State) {
        double Round = 0;
        for (size_t Index = 0; Index < Sizes.size(); ++Index) {
            const double Took = BenchAlternate::Seconds(
                [&] { benchmark::DoNotOptimize(All[Index].Device->BeforeHWInfoUpdate(FromVersion, ToVersion)); });
            Figures.Seconds[Index] += Took;
            if (Figures.Best[Index] == 0 || Took < Figures.Best[Index])
                Figures.Best[Index] = Took;
            Round += Took;
        }
        ++Figures.Rounds;
        State.SetIterationTime(Round);
    }
}
BENCHMARK(BM_UnitUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void PrintFigures() {
    if (Figures.Rounds == 0)
        return;
    BenchAlternate::PrintLoadLine("Hardware-database update of the units of a console");
    double PerUnit[3] = {};
    double BestPerUnit[3] = {};
    for (size_t Index = 0; Index < Sizes.size(); ++Index) {
        PerUnit[Index] = Figures.Seconds[Index] / Figures.Rounds / Sizes[Index];
        BestPerUnit[Index] = Figures.Best[Index] / Sizes[Index];
        std::printf("  %4u units: %9.2f us per unit (mean), %9.2f us per unit (best)\n", Sizes[Index],
                    PerUnit[Index] * 1e6, BestPerUnit[Index] * 1e6);
    }
    std::printf("  per unit at 800 / at 50: %.2f (mean), %.2f (best); target within 1.5\n", PerUnit[2] / PerUnit[0],
                BestPerUnit[2] / BestPerUnit[0]);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintFigures();
    return 0;
}
