// Reading a project of 8 consoles with 64 units each on the compiled-in sample set, against making the same objects
// through the class broker plus the binary32 read of a generic tree of as many objects and bytes; the checks after
// reading (console nets and the unit check) against the read. Targets: the read within 1.5x of the two added, the
// checks within 25% of the read. Both ratios are printed with the load.
#include "Alternate.h"
#include "GenericTree.h"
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
        RegisterProjectClasses();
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
    // A generic tree of as many objects and bytes.
    auto Generic = BenchGeneric::MatchingImage(Classes.size(), Bytes->Size(),
                                               [](vaqtest::TLeafVector& Tree) { return WriteRoot(Tree, u"BO"); });

    // Each round reads the project (its teardown counted with it) and makes the same objects plus reads the generic
    // tree (its teardown counted likewise), the two sides in turn first; the checks after reading are timed apart.
    BenchAlternate::TPair Read, Checks, Make;
    bool ReadFirst = true;
    for (auto _ : State) {
        double ReadTime = 0, CheckTime = 0, MakeTime = 0, GenericTime = 0;
        auto ReadSide = [&] {
            const double T0 = BenchAlternate::ThreadSeconds();
            auto Copy = std::make_unique<TPXProject>(nullptr, 2, nullptr);
            ReadRoot(*Bytes, *Copy, u"PROJECT");
            const double T1 = BenchAlternate::ThreadSeconds();
            for (uint32_t Index = 0; Index < Copy->GetNetDevices()->Size(); ++Index)
                if (auto* Console = dynamic_cast<TBaseDevice*>(Copy->GetNetDevices()->GetByIndex(Index))) {
                    Console->BuildNets(nullptr);
                    Console->ValidateIOUnits();
                }
            const double T2 = BenchAlternate::ThreadSeconds();
            Copy.reset();
            const double T3 = BenchAlternate::ThreadSeconds();
            ReadTime = (T1 - T0) + (T3 - T2);
            CheckTime = T2 - T1;
        };
        auto BaselineSide = [&] {
            MakeTime = BenchMakeOnly::MakeAndDropSeconds(Classes);
            GenericTime = BenchAlternate::Seconds([&] {
                vaqtest::TLeafVector Copy(nullptr, 1);
                ReadRoot(*Generic, Copy, u"BO");
            });
        };
        BenchAlternate::InTurn(ReadFirst, ReadSide, BaselineSide);
        BenchAlternate::Add(Read, ReadTime, MakeTime + GenericTime);
        BenchAlternate::Add(Checks, CheckTime, ReadTime);
        BenchAlternate::Add(Make, MakeTime, GenericTime);
        State.SetIterationTime(ReadTime);
    }
    const double ReadOverBaseline = BenchAlternate::MedianRatio(Read);
    const double ChecksOverRead = BenchAlternate::MedianRatio(Checks);
    State.counters["read_over_make_and_generic"] = ReadOverBaseline;
    State.counters["checks_over_read"] = ChecksOverRead;
    State.counters["read_ms"] = BenchAlternate::Median(Read.MeasuredRounds) * 1e3;
    State.counters["make_ms"] = BenchAlternate::Median(Make.MeasuredRounds) * 1e3;
    State.counters["generic_ms"] = BenchAlternate::Median(Make.BaselineRounds) * 1e3;
    State.counters["objects"] = static_cast<double>(Classes.size());
    State.counters["bytes"] = static_cast<double>(Bytes->Size());
    State.counters["generic_bytes"] = static_cast<double>(Generic->Size());
    State.counters["load1"] = Load1();
    std::printf("read / (make only + generic read) = %.3f (target 1.5); checks / read = %.3f (target 0.25); "
                "CPU clock, median of %d rounds, load %.2f\n",
                ReadOverBaseline, ChecksOverRead, Read.Rounds, Load1());
}
BENCHMARK(BM_ReadConsoles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

BENCHMARK_MAIN();
