// Reading a device of 200 I/O units with 8 port connections and 16 GPIO ports each through binary32, beside two
// baselines of the same run: making the same objects through the class broker with no byte read, and the generic read
// of a block tree with as many objects. Target: the units' read within 1.5x of the two baselines together.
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

#include <chrono>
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
        RegisterPXClasses();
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

double Seconds(std::chrono::steady_clock::time_point From) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

struct TFigures {
    double Units = 0;
    double Generic = 0;
    double MakeOnly = 0;
    size_t Objects = 0;
    size_t Bytes = 0;
} Figures;

// Each round reads the device (timed), then, alternated in the same round, the generic tree of as
// many objects and the making of the same objects through the broker.
void BM_ReadUnits(benchmark::State& State) {
    Start();
    InitProjectFileVersion();
    TBenchDevice Source;
    Fill(Source);
    auto Device = WriteStream(Source);
    const std::vector<const Bo_ns::TVAQClassID*> Classes = BenchMakeOnly::RecordClasses(Source);
    vaqtest::TLeafVector Generic(nullptr, 1);
    for (size_t I = 0; I < Classes.size(); ++I) {
        auto* Leaf = Generic.AddTyped();
        Leaf->Number = static_cast<uint32_t>(I);
        Leaf->Text.SetText(u"GPI");
    }
    auto GenericStream = WriteStream(Generic);
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        {
            TBenchDevice Copy;
            benchmark::DoNotOptimize(ReadStream(*Device, Copy));
        }
        const double Units = Seconds(T0);
        State.PauseTiming();
        const auto G0 = std::chrono::steady_clock::now();
        {
            vaqtest::TLeafVector Copy(nullptr, 1);
            benchmark::DoNotOptimize(ReadStream(*GenericStream, Copy));
        }
        Figures.Generic += Seconds(G0);
        Figures.MakeOnly += BenchMakeOnly::MakeAndDropSeconds(Classes);
        State.ResumeTiming();
        Figures.Units += Units;
    }
    Figures.Objects = Classes.size();
    Figures.Bytes = static_cast<size_t>(Device->Size());
    State.counters["objects"] = static_cast<double>(Classes.size());
    State.counters["bytes"] = static_cast<double>(Device->Size());
}

BENCHMARK(BM_ReadUnits)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double Load[3] = {0, 0, 0};
    if (getloadavg(Load, 3) != 3)
        Load[0] = Load[1] = Load[2] = -1;
    if (Figures.Generic > 0 && Figures.MakeOnly > 0) {
        std::printf("\n%u units, %zu objects, %zu bytes; load %.2f %.2f %.2f\n", UnitCount, Figures.Objects,
                    Figures.Bytes, Load[0], Load[1], Load[2]);
        std::printf("  units / make only:                 %6.2fx\n", Figures.Units / Figures.MakeOnly);
        std::printf("  units / generic read:              %6.2fx\n", Figures.Units / Figures.Generic);
        std::printf("  units / (make only + generic read): %6.2fx  (target 1.5x)\n",
                    Figures.Units / (Figures.MakeOnly + Figures.Generic));
    }
    return 0;
}
