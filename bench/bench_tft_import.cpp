// The TFT page import: 100 pages of 50 controls with four references each (20,000 references to fonts, colours,
// pictures and pages) brought from one console into another (`Import` of the export data), against what every such
// import must do anyway: make each of the same objects once and drop them (`MakeOnly.h`) and read a generic tree of as
// many objects from as many bytes as the pages' file with the binary32 reader, in the same run. Target: within 2x. The
// reference fixing alone (`FixReferences` over the imported pages) is printed beside the same baseline.
#include "Alternate.h"
#include "GenericTree.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "MakeOnly.h"
#include "ProjectClasses.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/NetDevice.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXModelPasses.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/TFT/TFTControl.h"
#include "VAQPXData/TFT/TFTExportData.h"
#include "VAQPXData/TFT/TFTView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t Pages = 100;
constexpr uint32_t ControlsPerPage = 50;
// The references of a control, each of another kind of the reference fixing.
const char16_t* const ReferenceNames[] = {u"TextColor", u"Font", u"Picture", u"ShowView"};

// The generic element type and a label whose class holds the geometry and the four references.
std::string Definitions() {
    const std::string Geometry = "<PROPERTY name=\"Left\" type=\"UINT\" Value=\"0\"/>"
                                 "<PROPERTY name=\"Top\" type=\"UINT\" Value=\"0\"/>"
                                 "<PROPERTY name=\"Width\" type=\"UINT\" Value=\"10\"/>"
                                 "<PROPERTY name=\"Height\" type=\"UINT\" Value=\"10\"/>";
    const std::string References = "<PROPERTY name=\"TextColor\" type=\"PX5_COLORCODE\" Value=\"0\"/>"
                                   "<PROPERTY name=\"Font\" type=\"PX5_FONT\" Value=\"0\"/>"
                                   "<PROPERTY name=\"Picture\" type=\"PX5_RES_PICTURE\" Value=\"0\"/>"
                                   "<PROPERTY name=\"ShowView\" type=\"PX5_TFT_VIEW\" Value=\"0\"/>";
    const auto Class = [&Geometry](const char* Name, int Type, const std::string& Extra) {
        return std::string("<XMLCLASS classname=\"TFT_ELEMENT_TYPE.") + Name +
               "\"><SUBBLOCK ID=\"1\" name=\"Values\"><PROPERTY name=\"ElemType\" type=\"UINT\" Value=\"" +
               std::to_string(Type) + "\"/>" + Geometry + Extra + "</SUBBLOCK></XMLCLASS>";
    };
    return "<HARDWARE><INFO Version=\"0x0A020000\"/><DEFINES>"
           "<DEFINE type=\"TFT_ELEMENT_TYPE\" Name=\"GENERIC\" Value=\"0\"/>"
           "<DEFINE type=\"TFT_ELEMENT_TYPE\" Name=\"Label\" Value=\"1\"/>"
           "<DEFINE type=\"TFT_ELEMENT_TYPES\" Name=\"TFT_ELEMENT_TYPE.Label\" Value=\"1\"/>"
           "<DEFINE type=\"TFT_PREVIEW_TYPES\" Name=\"T0\" Value=\"0\"/>"
           "</DEFINES>" +
           Class("GENERIC", 0, "") + Class("Label", 1, References) + "</HARDWARE>";
}

// A network console, as the program makes them: it streams its TFT scheme, so the import's reference pass walks the
// pages through it.
TBaseDevice* AddConsole(TPXProject& Root, uint32_t ID) {
    auto* Device = new TNetDevice(Root.GetNetDevices());
    Root.GetNetDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
    Device->SetID(ID, Bo_ns::sidNotify);
    Root.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
    if (Device->GetTFTSchemeObject() == nullptr)
        Device->CreateConsoleChildren();
    return Device;
}

TTFTScheme* SchemeOf(TBaseDevice* Device) {
    return dynamic_cast<TTFTScheme*>(Device->GetTFTSchemeObject());
}

std::unique_ptr<Platform::TMemoryStream> WriteGeneric(vaqtest::TLeafVector& Tree) {
    auto Stream = std::make_unique<Platform::TMemoryStream>();
    Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
    Bo_ns::TBinaryFilter32 Writer(Stream.get(), 0x42, &Version);
    Writer.Write(u"TST", &Tree);
    return Stream;
}

// Made once and left to the end of the process.
struct TImportBench {
    std::unique_ptr<TPXProject> Root;
    TBaseDevice* Source = nullptr;
    TBaseDevice* Target = nullptr;
    std::unique_ptr<TTFTExportData> Exported;
    std::vector<const Bo_ns::TVAQClassID*> Classes;
    std::unique_ptr<Platform::TMemoryStream> Generic;
    int64_t FileBytes = 0;
    uint32_t TargetPages = 0;
};

TImportBench& Bench() {
    static TImportBench& Made = *new TImportBench;
    static const bool Started = [] {
        const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "bench_tft_import";
        std::filesystem::create_directories(Folder / "set");
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        std::ofstream(Folder / "set" / "master.xml", std::ios::binary) << Definitions();
        Bo_ns::InitVAQData();
        BenchProject::RegisterClasses();
        Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
        auto* Impl = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Db);
        auto* Set = Impl != nullptr ? dynamic_cast<Hwinfo_ns::THWInfoRoot*>(Impl->AddDataSet()) : nullptr;
        Hwinfo_ns::TXMLImport Importer(UnicodeString::FromUtf8((Folder / "set").string() + "/"));
        if (Set == nullptr || Importer.Import(Set) != Hwinfo_ns::hisOk || Impl->GetActiveDataSet() != Set) {
            std::fprintf(stderr, "the synthetic definitions did not import\n");
            std::exit(1);
        }
        SetHWDBPort(GetProcessHWDBPort());
        // The model's passes, as the program sets them: the import runs the reference pass through them.
        SetModelPasses(GetProcessModelPasses());
        SetXMLDefinedFactory(&MakeVAQXMLDefined);
        InitProjectFileVersion();
        Made.Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Made.Root->UpdateGlobalIDProviders();
        Made.Source = AddConsole(*Made.Root, 5);
        Made.Target = AddConsole(*Made.Root, 6);
        TTFTScheme* Scheme = SchemeOf(Made.Source);
        if (Scheme == nullptr || SchemeOf(Made.Target) == nullptr) {
            std::fprintf(stderr, "the consoles have no TFT scheme\n");
            std::exit(1);
        }
        size_t References = 0;
        for (uint32_t Page = 0; Page < Pages; ++Page) {
            auto* View = dynamic_cast<TTFTView*>(Scheme->AddView());
            if (View == nullptr) {
                std::fprintf(stderr, "page %u could not be made\n", Page);
                std::exit(1);
            }
            for (uint32_t Index = 0; Index < ControlsPerPage; ++Index) {
                const int32_t X = static_cast<int32_t>(Index % 10) * 50;
                const int32_t Y = static_cast<int32_t>(Index / 10) * 50;
                auto* Control = dynamic_cast<TTFTControl*>(View->AddControl(1, {X, Y, X + 40, Y + 40}, -1));
                if (Control == nullptr)
                    continue;
                Control->SetElemType(1);
                for (const char16_t* Name : ReferenceNames)
                    if (Control->HasProperty(Name, false)) {
                        Control->SetPropValue<uint32_t>(Name, 1 + (Index % 5));
                        ++References;
                    }
            }
        }
        Made.Exported = std::make_unique<TTFTExportData>(Made.Source);
        Made.Exported->Export(nullptr);
        const std::string File = (Folder / "pages.vv10").string();
        if (!Made.Exported->SaveToFile(UnicodeString::FromUtf8(File))) {
            std::fprintf(stderr, "the pages could not be written\n");
            std::exit(1);
        }
        Made.FileBytes = static_cast<int64_t>(std::filesystem::file_size(File));
        Made.Classes = BenchMakeOnly::RecordClasses(*Made.Exported);
        Made.Generic = BenchGeneric::MatchingImage(Made.Classes.size(), Made.FileBytes,
                                                   [](vaqtest::TLeafVector& Tree) { return WriteGeneric(Tree); });
        Made.TargetPages = SchemeOf(Made.Target)->GetViews()->Size();
        std::printf("pages: %u, controls: %u, references: %zu, records: %zu, file: %lld bytes, generic image: %lld "
                    "bytes\n",
                    Pages, Pages * ControlsPerPage, References, Made.Classes.size(),
                    static_cast<long long>(Made.FileBytes), static_cast<long long>(Made.Generic->Size()));
        return true;
    }();
    (void)Started;
    return Made;
}

// One transfer on the target: the export data copied there and analysed, as the import's callers do before it.
struct TTransfer {
    std::unique_ptr<TTFTImportExportControl> Control;
    std::unique_ptr<TTFTExportData> Data;

    void Prepare(TImportBench& B) {
        Data.reset();
        Control = std::make_unique<TTFTImportExportControl>();
        Data = std::make_unique<TTFTExportData>(B.Target);
        Data->CopyFromExport(*B.Exported);
        Data->InitControl(0, Control.get());
        int32_t Excess = 0;
        benchmark::DoNotOptimize(Data->Analyse(Control.get(), &Excess));
    }
};

// The pages an import added to the target are deleted again, untimed.
void DropImported(TImportBench& B) {
    Bo_ns::IBOBaseVector* Views = SchemeOf(B.Target)->GetViews();
    while (Views->Size() > B.TargetPages)
        Views->Delete(Views->GetByIndex(Views->Size() - 1));
}

// The generic read of as many objects from as many bytes, and the same objects made and dropped.
void Baseline(TImportBench& B) {
    B.Generic->SetPosition(0);
    {
        vaqtest::TLeafVector Tree(nullptr, 1);
        Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
        Bo_ns::TBinaryFilter32 Reader(B.Generic.get(), 0x42, &Version);
        benchmark::DoNotOptimize(Reader.Read(u"TST", &Tree, false));
    }
    BenchMakeOnly::MakeAndDropSeconds(B.Classes);
}

void BM_Import(benchmark::State& State) {
    TImportBench& B = Bench();
    TTransfer Transfer;
    BenchAlternate::Run(
        State, "import/make-only + generic read", static_cast<size_t>(B.FileBytes),
        [&] { benchmark::DoNotOptimize(Transfer.Data->Import(Transfer.Control.get())); }, [&] { Baseline(B); },
        [&] {
            DropImported(B);
            Transfer.Prepare(B);
        });
    if (SchemeOf(B.Target)->GetViews()->Size() != B.TargetPages + Pages)
        State.SkipWithError("the import did not bring every page");
}
BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The reference fixing alone, over pages imported untimed whose references are set back to the exported values.
void BM_FixReferences(benchmark::State& State) {
    TImportBench& B = Bench();
    TTransfer Transfer;
    BenchAlternate::Run(
        State, "FixReferences/make-only + generic read", static_cast<size_t>(B.FileBytes),
        [&] { Transfer.Data->FixReferences(Transfer.Control.get()); }, [&] { Baseline(B); },
        [&] {
            DropImported(B);
            Transfer.Prepare(B);
            Transfer.Data->Import(Transfer.Control.get());
            Bo_ns::IBOBaseVector* From = Transfer.Data->GetScheme().GetViews();
            Bo_ns::IBOBaseVector* Into = SchemeOf(B.Target)->GetViews();
            for (uint32_t Page = 0; Page < From->Size(); ++Page) {
                auto* Old = dynamic_cast<TTFTView*>(From->GetByIndex(Page));
                auto* New = dynamic_cast<TTFTView*>(Into->GetByIndex(B.TargetPages + Page));
                if (Old == nullptr || New == nullptr)
                    continue;
                New->SetPropValue<uint8_t>(u"viewtype", Old->GetPropValue<uint8_t>(u"viewtype"));
                for (uint32_t At = 0; At < Old->GetControls()->Size() && At < New->GetControls()->Size(); ++At) {
                    auto* OldControl = dynamic_cast<TTFTControl*>(Old->GetControls()->GetByIndex(At));
                    auto* NewControl = dynamic_cast<TTFTControl*>(New->GetControls()->GetByIndex(At));
                    if (OldControl == nullptr || NewControl == nullptr)
                        continue;
                    for (const char16_t* Name : ReferenceNames)
                        if (NewControl->HasProperty(Name, false))
                            NewControl->SetPropValue<uint32_t>(Name, OldControl->GetPropValue<uint32_t>(Name));
                }
            }
        });
}
BENCHMARK(BM_FixReferences)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("TFT page import, measured / baseline");
    benchmark::Shutdown();
    return 0;
}
