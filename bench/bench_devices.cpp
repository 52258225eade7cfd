// A console of 200 I/O units on the compiled-in sample set: the cached ROUTER lookup against an unordered_map lookup
// of a prepared key plus the container's id lookup, the uncached search (reported), and "RESOURCE.MAX_FADERS" through
// the device down to the constants table against the same lookup straight on the table. Targets: both ratios within 3x.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

using namespace Pxd_ns;

constexpr uint32_t UnitCount = 200;
// Parts of the compiled-in sample set: the core plays the ROUTER, the frame the CONTROLLER.
constexpr uint32_t SampleCore = 100;
constexpr uint32_t SampleFrame = 200;
constexpr uint32_t SampleMicCard = 401;
constexpr int Calls = 10000;

// Made once and left to the end of the process: the database and the classes it uses are never torn down.
struct TBenchConsole {
    TPXProject* Root = nullptr;
    TBaseDevice* Device = nullptr;
};

TBenchConsole& Console() {
    static TBenchConsole Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_devices").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        TBenchConsole Console;
        Console.Root = new TPXProject(nullptr, 2, nullptr);
        TPXDeviceVec* List = Console.Root->GetNetDevices();
        Console.Device = new TBaseDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, Console.Device, false);
        Console.Device->SetID(64, Bo_ns::sidNotify);
        Console.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Console.Device, false);
        // The ROUTER and the CONTROLLER sit at the end, so that an uncached search walks every unit.
        for (uint32_t U = 1; U <= UnitCount; ++U)
            Console.Device->InsertIOUnit(U == UnitCount       ? SampleCore
                                         : U == UnitCount - 1 ? SampleFrame
                                                              : SampleMicCard,
                                         0, 0, 0, nullptr, nullptr, nullptr);
        if (Console.Device->GetRouterType() != SampleCore)
            std::fprintf(stderr, "the sample core plays no ROUTER: the figures measure nothing\n");
        return Console;
    }();
    return Made;
}

void BM_CachedRouter(benchmark::State& State) {
    TBaseDevice& Device = *Console().Device;
    std::unordered_map<std::u16string, uint32_t> Map{{u"RESOURCE.ROUTER_PRIORITY", UnitCount}};
    const std::u16string Key = u"RESOURCE.ROUTER_PRIORITY";
    Bo_ns::IBlockObject* Sink = nullptr;
    BenchAlternate::Run(
        State, "cached ROUTER",
        [&] {
            for (int I = 0; I < Calls; ++I)
                benchmark::DoNotOptimize(Device.GetPartUnit(u"ROUTER"));
        },
        [&] {
            for (int I = 0; I < Calls; ++I) {
                // The least work: the prepared key found, and the unit found by its id.
                Sink = Device.GetIOUnits()->GetByIDFast(Map.find(Key)->second);
                benchmark::DoNotOptimize(Sink);
            }
        });
}
BENCHMARK(BM_CachedRouter)->UseManualTime()->Iterations(50);

void BM_UncachedRouter(benchmark::State& State) {
    TBaseDevice& Device = *Console().Device;
    std::unordered_map<std::u16string, uint32_t> Map{{u"RESOURCE.ROUTER_PRIORITY", UnitCount}};
    BenchAlternate::Run(
        State, "uncached ROUTER",
        [&] {
            for (int I = 0; I < 100; ++I) {
                Device.ClearPartUnitCache();
                benchmark::DoNotOptimize(Device.GetPartUnit(u"ROUTER"));
            }
        },
        [&] {
            for (int I = 0; I < 100; ++I)
                benchmark::DoNotOptimize(
                    Device.GetIOUnits()->GetByIDFast(Map.find(u"RESOURCE.ROUTER_PRIORITY")->second));
        });
}
BENCHMARK(BM_UncachedRouter)->UseManualTime()->Iterations(20);

void BM_MaxFaders(benchmark::State& State) {
    TBaseDevice& Device = *Console().Device;
    IConstantsTable* Table = GetConstantsTable();
    auto* Constants = Table != nullptr ? dynamic_cast<TConstants*>(Table) : nullptr;
    if (Constants == nullptr) {
        State.SkipWithError("no constants table");
        return;
    }
    BenchAlternate::Run(
        State, "MAX_FADERS",
        [&] {
            for (int I = 0; I < Calls; ++I)
                benchmark::DoNotOptimize(Device.GetConst(u"RESOURCE.MAX_FADERS", nullptr, 0, 0));
        },
        [&] {
            for (int I = 0; I < Calls; ++I)
                benchmark::DoNotOptimize(Constants->GetConst(u"RESOURCE.MAX_FADERS", &Device));
        });
}
BENCHMARK(BM_MaxFaders)->UseManualTime()->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("device lookups over the least work (target 3x; the uncached search is reported)");
    return 0;
}
