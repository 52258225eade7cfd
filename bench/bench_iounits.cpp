// Reading a device of 200 I/O units with 8 port connections and 16 GPIO ports each through binary32, beside two
// baselines of the same rounds: making the same objects through the class broker with no byte read, and the generic
// read of a block tree with as many objects and bytes. Target: the units' read within 1.5x of the two baselines
// together.
#include "Alternate.h"
#include "GenericTree.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "MakeOnly.h"
#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace Pxd_ns;

constexpr uint32_t UnitCount = 200;
constexpr uint32_t ConnectionsPerUnit = 8;
constexpr uint32_t PortsPerKind = 8; // 8 inputs and 8 outputs
// A part of the compiled-in sample set ("Sample Mic In 8").
constexpr uint32_t SamplePart = 401;

// The device: its units in one list.
class TBenchDevice : public TPXObject {
public:
    TBenchDevice() : TPXObject(nullptr, 1, false, 0) {
        Units = new TPXObjectVec(&ClassID_TIOUnit, this, 3, u"IOUNIT", 0);
    }
    ~TBenchDevice() override { delete Units; }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override {
        Bo_ns::IBlockObject* List = Units;
        Filter->DoIONamedBO(u"&Units", List, 0);
        return Filter->GetResult();
    }
    TPXObjectVec* Units;
};

void Start() {
    static const bool Started = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_iounits").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
        if (Db != nullptr)
            Db->Init({Hwinfo_ns::hisCompiledIn});
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        if (Hwinfo_ns::THWInfoDBQueries().GetPartInfo(SamplePart) == nullptr)
            std::fprintf(stderr, "the sample part %u is missing: the units read no children\n", SamplePart);
        return true;
    }();
    (void)Started;
}

void Fill(TBenchDevice& Device) {
    for (uint32_t U = 1; U <= UnitCount; ++U) {
        auto* Unit = dynamic_cast<TIOUnit*>(Device.Units->Add(0xFFFFFFFF));
        Unit->SetID(U, 0);
        Unit->SetTypeIDRaw(SamplePart);
        Unit->SetModeBitsRaw(1);
        Unit->GetOwnLabel().SetText(u"Unit");
        for (uint32_t C = 1; C <= ConnectionsPerUnit; ++C)
            dynamic_cast<IIOUnitPortConnect*>(Unit->GetConnections()->Add(0xFFFFFFFF))
                ->SetConnection(static_cast<uint16_t>(C), static_cast<uint16_t>(U % UnitCount + 1),
                                static_cast<uint16_t>(C));
        for (uint32_t P = 0; P < PortsPerKind; ++P) {
            dynamic_cast<TPXObject*>(Unit->GetGPIs()->Add(0xFFFFFFFF))->GetOwnLabel().SetText(u"GPI");
            dynamic_cast<TPXObject*>(Unit->GetGPOs()->Add(0xFFFFFFFF))->GetOwnLabel().SetText(u"GPO");
        }
    }
}

template <class TRoot>
std::unique_ptr<Platform::TMemoryStream> WriteStream(TRoot& Root) {
    auto Stream = std::make_unique<Platform::TMemoryStream>();
    Bo_ns::TBinaryFilter32 Writer(Stream.get(), Bo_ns::bffNoJobs, &Bo_ns::ProjectFileVersion);
    Writer.Write(u"BO", &Root);
    return Stream;
}

template <class TRoot>
int16_t ReadStream(Platform::TMemoryStream& Stream, TRoot& Root) {
    Stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 Reader(&Stream, Bo_ns::bffNoJobs, &Bo_ns::ProjectFileVersion);
    return Reader.Read(u"BO", &Root, false);
}

// The rounds' figures: units over make only + generic read, units over make only, units over generic read.
BenchAlternate::TPair ToBoth, ToMake, ToGeneric;
size_t ObjectCount = 0, ImageBytes = 0, GenericBytes = 0;

// Each round reads the device and, the two sides in turn first, reads the generic tree of as many objects and bytes
// and makes the same objects through the broker; each read's teardown is counted with it.
void BM_ReadUnits(benchmark::State& State) {
    Start();
    InitProjectFileVersion();
    TBenchDevice Source;
    Fill(Source);
    auto Device = WriteStream(Source);
    const std::vector<const Bo_ns::TVAQClassID*> Classes = BenchMakeOnly::RecordClasses(Source);
    // A generic tree of as many objects and bytes.
    auto GenericStream = BenchGeneric::MatchingImage(Classes.size(), Device->Size(),
                                                     [](vaqtest::TLeafVector& Tree) { return WriteStream(Tree); });
    bool UnitsFirst = true;
    for (auto _ : State) {
        double Units = 0, Generic = 0, Make = 0;
        auto UnitsSide = [&] {
            Units = BenchAlternate::Seconds([&] {
                TBenchDevice Copy;
                benchmark::DoNotOptimize(ReadStream(*Device, Copy));
            });
        };
        auto BaselineSide = [&] {
            Generic = BenchAlternate::Seconds([&] {
                vaqtest::TLeafVector Copy(nullptr, 1);
                benchmark::DoNotOptimize(ReadStream(*GenericStream, Copy));
            });
            Make = BenchMakeOnly::MakeAndDropSeconds(Classes);
        };
        BenchAlternate::InTurn(UnitsFirst, UnitsSide, BaselineSide);
        BenchAlternate::Add(ToBoth, Units, Make + Generic);
        BenchAlternate::Add(ToMake, Units, Make);
        BenchAlternate::Add(ToGeneric, Units, Generic);
        State.SetIterationTime(Units);
    }
    ObjectCount = Classes.size();
    ImageBytes = static_cast<size_t>(Device->Size());
    GenericBytes = static_cast<size_t>(GenericStream->Size());
    State.counters["objects"] = static_cast<double>(Classes.size());
    State.counters["bytes"] = static_cast<double>(Device->Size());
    State.counters["generic_bytes"] = static_cast<double>(GenericStream->Size());
}

BENCHMARK(BM_ReadUnits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (ToBoth.Rounds > 0) {
        BenchAlternate::PrintLoadLine("Reading I/O units");
        std::printf("  %u units, %zu objects, %zu bytes; the generic tree %zu bytes\n", UnitCount, ObjectCount,
                    ImageBytes, GenericBytes);
        std::printf("  units / make only:                  %6.2fx\n", BenchAlternate::MedianRatio(ToMake));
        std::printf("  units / generic read:               %6.2fx\n", BenchAlternate::MedianRatio(ToGeneric));
        std::printf("  units / (make only + generic read): %6.2fx  (target 1.5x)\n",
                    BenchAlternate::MedianRatio(ToBoth));
    }
    return 0;
}
