// A unit key carrier's function test: KeyFunctionAllowed for 2,000 function ids on a key number without key (a probe
// key made and removed each time) against the same 2,000 tests on a key that exists, in the same run. Target: within
// 10x; the median ratio of the rounds is printed with the machine's load.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace Pxd_ns;

constexpr uint16_t Functions = 2000;
// A part of the compiled-in sample set ("Sample Mic In 8").
constexpr uint32_t SamplePart = 401;
constexpr uint8_t HeldKey = 2;
constexpr uint8_t MissingKey = 3;

struct TBenchCarrier {
    TPXProject* Root = nullptr;
    TKeyCarrierUnit* Carrier = nullptr;
};

// Made once and left to the end of the process: a project with a device of one mixer and a unit in it holding key 2.
TBenchCarrier& BenchCarrier() {
    static TBenchCarrier Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_keycarrier").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        TBenchCarrier Made;
        Made.Root = new TPXProject(nullptr, 2, nullptr);
        TPXDeviceVec* Consoles = Made.Root->GetNetDevices();
        auto* Device = new TBaseDevice(Consoles);
        Consoles->InsertElem(Bo_ns::InvalidIndex, Device, false);
        Device->SetID(64, Bo_ns::sidNotify);
        Made.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
        Device->AddVirtualMixer();
        auto* Unit = dynamic_cast<TIOUnit*>(Device->GetIOUnits()->Add(Bo_ns::InvalidIndex));
        if (Unit == nullptr)
            return Made;
        Unit->SetID(1, 0);
        Unit->SetTypeIDRaw(SamplePart);
        Unit->SetModeBitsRaw(1);
        Unit->SetMixerIDRaw(0);
        Made.Carrier = Unit->GetKeyCarrier();
        if (Made.Carrier == nullptr || Made.Carrier->GetOrInsertKey(HeldKey, 1) == nullptr)
            std::fprintf(stderr, "the unit holds no key: the figures measure nothing\n");
        return Made;
    }();
    return Made;
}

// Each round runs the 2,000 tests on the missing key and on the held key in turn, each on the thread's CPU clock.
void BM_KeyFunctionAllowed(benchmark::State& State) {
    TKeyCarrierUnit* Carrier = BenchCarrier().Carrier;
    if (Carrier == nullptr) {
        State.SkipWithError("no carrier");
        return;
    }
    auto Tests = [Carrier](uint8_t Number) {
        uint32_t Allowed = 0;
        for (uint16_t Function = 1; Function <= Functions; ++Function)
            Allowed += Carrier->KeyFunctionAllowed(Number, Function) ? 1 : 0;
        benchmark::DoNotOptimize(Allowed);
    };
    BenchAlternate::Run(
        State, "missing key (probe) / held key", [&] { Tests(MissingKey); }, [&] { Tests(HeldKey); });
    if (Carrier->GetKeyCount() != 1)
        State.SkipWithError("the probes left keys behind");
}

BENCHMARK(BM_KeyFunctionAllowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("2,000 function tests: a key number without key over a held key (target 10x)");
    return 0;
}
