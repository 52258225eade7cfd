// A console of 64 I/O units and 4,000 logic functions on the compiled-in sample set, written as a device file and
// read back over itself through the project manager (ImportDevice), against what every such read must do: read the
// same bytes with the big-binary reader into a fresh console, which makes each of the same objects once, and drop
// them again as the import drops the device it replaces. Target: within 1.5x. The copy step of the replacement (the old
// device takes the device read through a write and a read in memory) is reported beside the same baseline, and the
// export as a ratio to the big-binary writer alone on the same tree.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "MakeOnly.h"
#include "VAQData/Filters/BigBinaryFilter.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQFileKinds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Pxd_ns;

constexpr uint32_t UnitCount = 64;
constexpr uint32_t LogicCount = 4000;
constexpr uint32_t SampleFrame = 200;
constexpr uint32_t SampleMicCard = 401;

// Made once and left to the end of the process.
struct TImportBench {
    std::unique_ptr<TPXProjectManager> Manager;
    TBaseDevice* Console = nullptr;
    // Where the copy step of a replacement is timed on its own.
    TBaseDevice* Second = nullptr;
    std::string File;
    std::vector<const Bo_ns::TVAQClassID*> Classes;
    Platform::TMemoryStream Bytes;
};

TImportBench& Bench() {
    // Kept to the end of the process: the classes and the database it uses are never torn down.
    static TImportBench& Made = *new TImportBench;
    static const bool Started = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_device_import").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        Made.Manager = std::make_unique<TPXProjectManager>(TPXManagedRoot::Factory());
        Made.Manager->SetWriteDataVersion(0x0A020300);
        Made.Manager->SetModeProvider([] { return 0u; });
        Made.Manager->SetMessageHandler([](uint32_t ID, const UnicodeString& Text, std::u16string_view) {
            std::fprintf(stderr, "message %08x: %s\n", ID, Text.ToUtf8().c_str());
            return 6;
        });
        Made.Manager->NewProject(0);
        Made.Console = dynamic_cast<TBaseDevice*>(Made.Manager->NewDevice(7));
        if (Made.Console == nullptr) {
            std::fprintf(stderr, "no console could be made\n");
            std::exit(1);
        }
        for (uint32_t Unit = 1; Unit <= UnitCount; ++Unit)
            Made.Console->InsertIOUnit(Unit == 1 ? SampleFrame : SampleMicCard, Unit, 0, 0, nullptr, nullptr, nullptr);
        auto* Logic = dynamic_cast<ILogic*>(Made.Console->GetLogic());
        Bo_ns::IBOBaseVector* Functions = Logic != nullptr ? Logic->GetLogicFcts() : nullptr;
        for (uint32_t Index = 0; Functions != nullptr && Index < LogicCount; ++Index)
            Functions->Add(Bo_ns::InvalidIndex);
        Made.File = Folder + "/console.vx10";
        if (!Made.Manager->ExportDevice(Made.Console, UnicodeString::FromUtf8(Made.File)) ||
            !Made.Manager->ExportDevice(Made.Console, Made.Bytes)) {
            std::fprintf(stderr, "the console could not be exported\n");
            std::exit(1);
        }
        Made.Second = dynamic_cast<TBaseDevice*>(Made.Manager->NewDevice(7));
        Made.Classes = BenchMakeOnly::RecordClasses(*static_cast<TPXObject*>(Made.Console));
        std::printf("console: %u units, %u logic functions, %zu records, %lld bytes\n", UnitCount,
                    Functions != nullptr ? Functions->Size() : 0u, Made.Classes.size(),
                    static_cast<long long>(Made.Bytes.Size()));
        return true;
    }();
    (void)Started;
    return Made;
}

// A fresh console in a scratch project, made untimed before each round, for the big-binary reader to read into.
struct TScratch {
    std::unique_ptr<TPXProject> Project;
    Bo_ns::IBlockObject* Console = nullptr;

    void Make() {
        Project = std::make_unique<TPXProject>(nullptr, 3, nullptr);
        Console = Project->GetNetDevices()->Add(Bo_ns::InvalidIndex);
    }
};

// The bytes read by the big-binary reader alone into the scratch console, and the console dropped again.
void ReadGeneric(TImportBench& B, TScratch& Scratch) {
    B.Bytes.SetPosition(0);
    Bo_ns::TBlockFilterVersion Version = B.Manager->GetFilterVersion();
    {
        Bo_ns::TBigBinaryFilter Reader(&B.Bytes, 0x46, &Version);
        IPXObject* Global = Scratch.Project->GetGlobalData();
        benchmark::DoNotOptimize(Reader.Read(Vaqutil_ns::Vaqfiletypes[1], Global->AsBlockObject(), false));
        benchmark::DoNotOptimize(Reader.Read(Vaqutil_ns::Vaqfiletypes[23], Scratch.Console, false));
    }
    Scratch.Project->GetNetDevices()->Delete(Scratch.Console);
    Scratch.Console = nullptr;
}

void BM_ImportDevice(benchmark::State& State) {
    TImportBench& B = Bench();
    const UnicodeString File = UnicodeString::FromUtf8(B.File);
    TScratch Scratch;
    BenchAlternate::Run(
        State, "import/read", static_cast<size_t>(B.Bytes.Size()),
        [&] {
            if (!B.Manager->ImportDevice(B.Console, File))
                State.SkipWithError("the import failed");
        },
        [&] { ReadGeneric(B, Scratch); }, [&] { Scratch.Make(); });
}
BENCHMARK(BM_ImportDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

// The step of a replacement that the old device copies the device read (a write and a read of the tree in memory),
// beside the same baseline: what a replacement costs above one read.
void BM_CopyStep(benchmark::State& State) {
    TImportBench& B = Bench();
    TScratch Scratch;
    BenchAlternate::Run(
        State, "copy step/read", static_cast<size_t>(B.Bytes.Size()),
        [&] { benchmark::DoNotOptimize(B.Second->CopyFromObject(static_cast<TPXObject*>(B.Console), nullptr)); },
        [&] { ReadGeneric(B, Scratch); }, [&] { Scratch.Make(); });
}
BENCHMARK(BM_CopyStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

void BM_ExportDevice(benchmark::State& State) {
    TImportBench& B = Bench();
    BenchAlternate::Run(
        State, "export/writer", static_cast<size_t>(B.Bytes.Size()),
        [&] {
            Platform::TMemoryStream Out;
            benchmark::DoNotOptimize(B.Manager->ExportDevice(B.Console, Out));
        },
        [&] {
            Platform::TMemoryStream Out;
            Bo_ns::TBlockFilterVersion Version = B.Manager->GetFilterVersion();
            Bo_ns::TBigBinaryFilter Writer(&Out, 0x46, &Version);
            TPXProject* Root = dynamic_cast<TPXProject*>(B.Console->GetProject());
            benchmark::DoNotOptimize(Writer.Write(Vaqutil_ns::Vaqfiletypes[1], Root->GetGlobalData()->AsBlockObject()));
            benchmark::DoNotOptimize(Writer.Write(Vaqutil_ns::Vaqfiletypes[23], static_cast<TPXObject*>(B.Console)));
        },
        [] {});
}
BENCHMARK(BM_ExportDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("device file import and export, measured / baseline");
    benchmark::Shutdown();
    return 0;
}
