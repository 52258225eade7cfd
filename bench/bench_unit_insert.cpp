// Inserting real I/O units into one device: a fresh device of its own project takes 50, 200 and 800 units of a part
// of the compiled-in sample set through the device's own InsertIOUnit, the three sizes in turn in every round, each
// timed on the thread's CPU clock. Printed: the median time per unit of each size with its spread over the rounds, and
// the growth exponent from 50 to 800 units (time ~ units^exponent; target: at most 1.1, per unit flat).
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Pxd_ns;

// A part of the compiled-in sample set ("Sample Mic In 8").
constexpr uint32_t SamplePart = 401;
constexpr uint32_t Sizes[] = {50, 200, 800};
constexpr size_t SizeCount = std::size(Sizes);

void Start() {
    static const bool Started = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_unit_insert").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        if (Hwinfo_ns::THWInfoDBQueries().GetPartInfo(SamplePart) == nullptr)
            std::fprintf(stderr, "the sample part %u is missing: the figures measure nothing\n", SamplePart);
        return true;
    }();
    (void)Started;
}

// A device of its own project, as the project's device list holds it.
struct TBenchDevice {
    TPXProject* Root = nullptr;
    TBaseDevice* Device = nullptr;
};

TBenchDevice MakeDevice() {
    TBenchDevice Made;
    Made.Root = new TPXProject(nullptr, 2, nullptr);
    TPXDeviceVec* List = Made.Root->GetNetDevices();
    Made.Device = new TBaseDevice(List);
    List->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
    Made.Device->SetID(64, Bo_ns::sidNotify);
    Made.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
    return Made;
}

// Each size's rounds, in seconds for all its units.
std::vector<double> Rounds[SizeCount];
bool Missing = false;

// Each round makes a device per size (untimed) and times inserting that many units into it; the order of the sizes
// turns every round, so that none always runs on the caches another left.
void BM_InsertUnits(benchmark::State& State) {
    Start();
    size_t First = 0;
    for (auto _ : State) {
        double Total = 0;
        for (size_t Step = 0; Step < SizeCount; ++Step) {
            const size_t Size = (First + Step) % SizeCount;
            TBenchDevice Made = MakeDevice();
            size_t Inserted = 0;
            const double Seconds = BenchAlternate::Seconds([&] {
                for (uint32_t U = 0; U < Sizes[Size]; ++U)
                    Inserted +=
                        Made.Device->InsertIOUnit(SamplePart, 0, 0, 0, nullptr, nullptr, nullptr) != nullptr ? 1 : 0;
            });
            Missing = Missing || Inserted != Sizes[Size];
            Rounds[Size].push_back(Seconds);
            Total += Seconds;
            delete Made.Root;
        }
        First = (First + 1) % SizeCount;
        State.SetIterationTime(Total);
    }
}
BENCHMARK(BM_InsertUnits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (Rounds[0].empty())
        return 0;
    if (Missing)
        std::fprintf(stderr, "a unit was not inserted: the figures measure less\n");
    BenchAlternate::PrintLoadLine("Inserting sample units into one device (median over the rounds, min-max)");
    for (size_t Size = 0; Size < SizeCount; ++Size) {
        const std::vector<double>& Times = Rounds[Size];
        const double PerUnit = 1e6 / Sizes[Size];
        std::printf("  %4u units: %9.3f ms  (%.3f-%.3f); per unit %8.2f us  (%.2f-%.2f)  (%zu rounds)\n", Sizes[Size],
                    BenchAlternate::Median(Times) * 1e3, *std::min_element(Times.begin(), Times.end()) * 1e3,
                    *std::max_element(Times.begin(), Times.end()) * 1e3, BenchAlternate::Median(Times) * PerUnit,
                    *std::min_element(Times.begin(), Times.end()) * PerUnit,
                    *std::max_element(Times.begin(), Times.end()) * PerUnit, Times.size());
    }
    // The exponent of each round from its smallest and largest size, then their median and spread.
    std::vector<double> Exponents;
    const double SizeRatio = std::log(static_cast<double>(Sizes[SizeCount - 1]) / Sizes[0]);
    for (size_t Round = 0; Round < Rounds[0].size() && Round < Rounds[SizeCount - 1].size(); ++Round)
        if (Rounds[0][Round] > 0)
            Exponents.push_back(std::log(Rounds[SizeCount - 1][Round] / Rounds[0][Round]) / SizeRatio);
    if (!Exponents.empty())
        std::printf("  growth %u -> %u units: exponent %.3f  (%.3f-%.3f)  (target 1.1)\n", Sizes[0],
                    Sizes[SizeCount - 1], BenchAlternate::Median(Exponents),
                    *std::min_element(Exponents.begin(), Exponents.end()),
                    *std::max_element(Exponents.begin(), Exponents.end()));
    return 0;
}
