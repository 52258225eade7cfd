// Reading a project of 8 consoles with 64 units each on the compiled-in sample set, against making the same objects
// through the class broker plus the binary32 read of a generic tree of as many objects and bytes; the checks after
// reading (console nets and the unit check) against the read. Targets: the read within 1.5x of the two added, the
// checks within 25% of the read. Both ratios are printed with the load.
#include "HWDB/Database/HWInfoDB.h"
#include "MakeOnly.h"
#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/NetDevice.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t Consoles = 8;
constexpr uint32_t UnitsPerConsole = 64;
// Parts of the compiled-in sample set.
constexpr uint32_t SampleFrame = 200;
constexpr uint32_t SampleMicCard = 401;

double Load1() {
    double Load[1] = {0};
    return getloadavg(Load, 1) == 1 ? Load[0] : -1;
}

void Start() {
    static const bool Started = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_devicekinds").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        SetHWDBPort(GetProcessHWDBPort());
        RegisterPXClasses();
        return true;
    }();
    (void)Started;
}

std::unique_ptr<Platform::TMemoryStream> WriteRoot(Bo_ns::IBlockObject& Root, const char16_t* Name) {
    auto Stream = std::make_unique<Platform::TMemoryStream>();
    Bo_ns::TBinaryFilter32 Writer(Stream.get(), Bo_ns::bffNoJobs, nullptr);
    Writer.Write(Name, &Root);
    return Stream;
}

void ReadRoot(Platform::TMemoryStream& Stream, Bo_ns::IBlockObject& Root, const char16_t* Name) {
    Stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 Reader(&Stream, Bo_ns::bffNoJobs, nullptr);
    benchmark::DoNotOptimize(Reader.Read(Name, &Root, false));
}

std::unique_ptr<TPXProject> MakeProject() {
    auto Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
    for (uint32_t Index = 0; Index < Consoles; ++Index) {
        Bo_ns::IBlockObject* Made = Root->GetNetDevices()->Add(Bo_ns::InvalidIndex);
        auto* Console = dynamic_cast<TNetDevice*>(Made);
        if (Console == nullptr)
            continue;
        Console->SetID(64 + Index, Bo_ns::sidNotify);
        Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Console, false);
        for (uint32_t Unit = 1; Unit <= UnitsPerConsole; ++Unit)
            Console->InsertIOUnit(Unit == 1 ? SampleFrame : SampleMicCard, Unit, 0, 0, nullptr, nullptr, nullptr);
    }
    return Root;
}

void BM_ReadConsoles(benchmark::State& State) {
    Start();
    std::unique_ptr<TPXProject> Source = MakeProject();
    auto Bytes = WriteRoot(*Source, u"PROJECT");
    std::vector<const Bo_ns::TVAQClassID*> Classes = BenchMakeOnly::RecordClasses(*Source);
    // A generic tree of as many objects, its leaves' texts as long as it takes to match the bytes.
    auto MakeGeneric = [&Classes](size_t Length) {
        vaqtest::TLeafVector Generic(nullptr, 1);
        for (size_t I = 0; I < Classes.size(); ++I) {
            auto* Leaf = Generic.AddTyped();
            Leaf->Number = static_cast<uint32_t>(I);
            Leaf->Text.SetText(UnicodeString(Length, u'g'));
        }
        return WriteRoot(Generic, u"BO");
    };
    const size_t Objects = Classes.empty() ? 1 : Classes.size();
    const size_t Empty = static_cast<size_t>(MakeGeneric(0)->Size());
    const size_t PerChar = std::max<size_t>(1, (static_cast<size_t>(MakeGeneric(1)->Size()) - Empty) / Objects);
    const size_t Wanted = static_cast<size_t>(Bytes->Size()) > Empty ? (Bytes->Size() - Empty) / PerChar / Objects : 0;
    auto Generic = MakeGeneric(std::min<size_t>(Wanted, 200));

    double ReadSeconds = 0, BaselineSeconds = 0, CheckSeconds = 0, MakeSeconds = 0;
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        auto Copy = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        ReadRoot(*Bytes, *Copy, u"PROJECT");
        const auto T1 = std::chrono::steady_clock::now();
        State.PauseTiming();
        // The checks after reading once more on every console, timed on their own.
        const auto C0 = std::chrono::steady_clock::now();
        for (uint32_t Index = 0; Index < Copy->GetNetDevices()->Size(); ++Index)
            if (auto* Console = dynamic_cast<TBaseDevice*>(Copy->GetNetDevices()->GetByIndex(Index))) {
                Console->BuildNets(nullptr);
                Console->ValidateIOUnits();
            }
        const auto C1 = std::chrono::steady_clock::now();
        Copy.reset();
        const double Make = BenchMakeOnly::MakeAndDropSeconds(Classes);
        const auto G0 = std::chrono::steady_clock::now();
        {
            vaqtest::TLeafVector Read(nullptr, 1);
            ReadRoot(*Generic, Read, u"BO");
        }
        const auto G1 = std::chrono::steady_clock::now();
        State.ResumeTiming();
        ReadSeconds += std::chrono::duration<double>(T1 - T0).count();
        CheckSeconds += std::chrono::duration<double>(C1 - C0).count();
        BaselineSeconds += Make + std::chrono::duration<double>(G1 - G0).count();
        MakeSeconds += Make;
    }
    State.counters["read_over_make_and_generic"] = BaselineSeconds > 0 ? ReadSeconds / BaselineSeconds : 0;
    State.counters["checks_over_read"] = ReadSeconds > 0 ? CheckSeconds / ReadSeconds : 0;
    State.counters["read_ms"] = ReadSeconds * 1e3 / static_cast<double>(State.iterations());
    State.counters["make_ms"] = MakeSeconds * 1e3 / static_cast<double>(State.iterations());
    State.counters["generic_ms"] = (BaselineSeconds - MakeSeconds) * 1e3 / static_cast<double>(State.iterations());
    State.counters["objects"] = static_cast<double>(Classes.size());
    State.counters["bytes"] = static_cast<double>(Bytes->Size());
    State.counters["generic_bytes"] = static_cast<double>(Generic->Size());
    State.counters["load1"] = Load1();
    std::printf("read / (make only + generic read) = %.3f (target 1.5); checks / read = %.3f (target 0.25); "
                "load %.2f\n",
                BaselineSeconds > 0 ? ReadSeconds / BaselineSeconds : 0,
                ReadSeconds > 0 ? CheckSeconds / ReadSeconds : 0, Load1());
}
BENCHMARK(BM_ReadConsoles)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
