// Reading a device of 200 I/O units with 64 keys each and 8 virtual keys for each of 4 mixers through binary32 in a
// project, beside two baselines of the same run: making the same objects through the class broker with no byte read,
// and the generic read of a block tree with as many objects. Target: the read within 1.5x of the two baselines
// together; the same device with twice the keys within 2.2x of the first (the keys' after-load procedures stay
// linear).
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "MakeOnly.h"
#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KeyCarrierCollector.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQPXData/Keys/VirtualKeysCarrier.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace Pxd_ns;

constexpr uint32_t KeysPerUnit = 64;
constexpr uint32_t Mixers = 4;
constexpr uint32_t VirtualKeysPerMixer = 8;
// A part of the compiled-in sample set ("Sample Mic In 8").
constexpr uint32_t SamplePart = 401;

// The device below a project: its units, its virtual keys and the collector over them.
class TBenchDevice : public TPXObject {
public:
    explicit TBenchDevice(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 1, false, 0) {
        Units = std::make_unique<TPXObjectVec>(&ClassID_TIOUnit, this, 3, u"IOUNIT", 0);
        VirtualKeys = std::make_unique<TPXObjectVec>(FindPXClassID("TVirtualKeysCarrier"), this, 22, u"VIRTUALKEY", 0);
        Collector = std::make_unique<TKeyCarrierCollector>(this, VirtualKeys.get(), 0);
    }
    ~TBenchDevice() override {
        Collector.reset();
        VirtualKeys.reset();
        Units.reset();
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override {
        Bo_ns::IBlockObject* List = Units.get();
        Filter->DoIONamedBO(u"&Units", List, 0);
        List = VirtualKeys.get();
        Filter->DoIONamedBO(u"&VirtualKeyCarriers", List, 0);
        return Filter->GetResult();
    }
    std::unique_ptr<TPXObjectVec> Units;
    std::unique_ptr<TPXObjectVec> VirtualKeys;
    std::unique_ptr<TKeyCarrierCollector> Collector;
};

void Start() {
    static const bool Started = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_keys").string();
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

void Fill(TBenchDevice& Device, uint32_t UnitCount) {
    for (uint32_t U = 1; U <= UnitCount; ++U) {
        auto* Unit = dynamic_cast<TIOUnit*>(Device.Units->Add(0xFFFFFFFF));
        Unit->SetID(U, 0);
        Unit->SetTypeIDRaw(SamplePart);
        Unit->SetModeBitsRaw(1);
        Unit->GetOwnLabel().SetText(u"Unit");
        if (TKeyCarrierUnit* Carrier = Unit->GetKeyCarrier())
            for (uint32_t K = 1; K <= KeysPerUnit; ++K)
                Carrier->MakeKey(K, K);
    }
    uint32_t Number = 0;
    for (uint32_t M = 0; M < Mixers; ++M)
        for (uint32_t V = 0; V < VirtualKeysPerMixer; ++V)
            if (auto* Carrier = dynamic_cast<TVirtualKeysCarrier*>(Device.VirtualKeys->Add(0xFFFFFFFF))) {
                Carrier->SetID(++Number, 0);
                Carrier->SetMixerID(static_cast<uint8_t>(M));
                Carrier->InsertVKey();
            }
}

std::unique_ptr<Platform::TMemoryStream> WriteStream(Bo_ns::IBlockObject& Root) {
    auto Stream = std::make_unique<Platform::TMemoryStream>();
    Bo_ns::TBinaryFilter32 Writer(Stream.get(), Bo_ns::bffNoJobs, &Bo_ns::ProjectFileVersion);
    Writer.Write(u"BO", &Root);
    return Stream;
}

int16_t ReadStream(Platform::TMemoryStream& Stream, Bo_ns::IBlockObject& Root) {
    Stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 Reader(&Stream, Bo_ns::bffNoJobs, &Bo_ns::ProjectFileVersion);
    return Reader.Read(u"BO", &Root, false);
}

double Seconds(std::chrono::steady_clock::time_point From) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

struct TFigures {
    double Keys = 0;
    double Generic = 0;
    double MakeOnly = 0;
    double DoubleKeys = 0;
    size_t Objects = 0;
    size_t Bytes = 0;
    size_t KeyCount = 0;
} Figures;

// The read of a device of the number of units in a project, timed with its end; the same device read, its
// procedures dropped and the copy destroyed.
double ReadOnce(TPXProject& Root, Platform::TMemoryStream& Stream) {
    const auto T0 = std::chrono::steady_clock::now();
    {
        TBenchDevice Copy(&Root);
        benchmark::DoNotOptimize(ReadStream(Stream, Copy));
    }
    return Seconds(T0);
}

// Each round reads the device (timed), then, alternated in the same round, the generic tree of as many objects, the
// making of the same objects through the broker, and the device with twice the units.
void BM_ReadKeys(benchmark::State& State) {
    Start();
    InitProjectFileVersion();
    TPXProject Root(nullptr, 2, nullptr);
    std::unique_ptr<Platform::TMemoryStream> Device;
    std::unique_ptr<Platform::TMemoryStream> Double;
    std::vector<const Bo_ns::TVAQClassID*> Classes;
    {
        TBenchDevice Source(&Root);
        Fill(Source, 200);
        Device = WriteStream(Source);
        Classes = BenchMakeOnly::RecordClasses(Source);
        Figures.KeyCount = Root.GetKeyVector()->Size();
    }
    {
        TBenchDevice Source(&Root);
        Fill(Source, 400);
        Double = WriteStream(Source);
    }
    vaqtest::TLeafVector Generic(nullptr, 1);
    for (size_t I = 0; I < Classes.size(); ++I) {
        auto* Leaf = Generic.AddTyped();
        Leaf->Number = static_cast<uint32_t>(I);
        Leaf->Text.SetText(u"Key");
    }
    auto GenericStream = WriteStream(Generic);
    for (auto _ : State) {
        const double Keys = ReadOnce(Root, *Device);
        State.PauseTiming();
        const auto G0 = std::chrono::steady_clock::now();
        {
            vaqtest::TLeafVector Copy(nullptr, 1);
            benchmark::DoNotOptimize(ReadStream(*GenericStream, Copy));
        }
        Figures.Generic += Seconds(G0);
        Figures.MakeOnly += BenchMakeOnly::MakeAndDropSeconds(Classes);
        Figures.DoubleKeys += ReadOnce(Root, *Double);
        State.ResumeTiming();
        Figures.Keys += Keys;
    }
    Figures.Objects = Classes.size();
    Figures.Bytes = static_cast<size_t>(Device->Size());
    State.counters["objects"] = static_cast<double>(Classes.size());
    State.counters["bytes"] = static_cast<double>(Device->Size());
}

BENCHMARK(BM_ReadKeys)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double Load[3] = {0, 0, 0};
    if (getloadavg(Load, 3) != 3)
        Load[0] = Load[1] = Load[2] = -1;
    if (Figures.Generic > 0 && Figures.MakeOnly > 0) {
        std::printf("\n200 units x %u keys, %u virtual keys, %zu keys in the project, %zu objects, %zu bytes; load "
                    "%.2f %.2f %.2f\n",
                    KeysPerUnit, Mixers * VirtualKeysPerMixer, Figures.KeyCount, Figures.Objects, Figures.Bytes,
                    Load[0], Load[1], Load[2]);
        std::printf("  keys / make only:                  %6.2fx\n", Figures.Keys / Figures.MakeOnly);
        std::printf("  keys / generic read:               %6.2fx\n", Figures.Keys / Figures.Generic);
        std::printf("  keys / (make only + generic read): %6.2fx  (target 1.5x)\n",
                    Figures.Keys / (Figures.MakeOnly + Figures.Generic));
        std::printf("  2x keys / 1x keys:                 %6.2fx  (aim 2.2x)\n", Figures.DoubleKeys / Figures.Keys);
    }
    return 0;
}
