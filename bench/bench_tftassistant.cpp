// The TFT key-carrier assistant: a unit laid out from a view assistant of 10 pages of 40 elements with 64 assisted
// keys (`SetupFromViewAssistant`) against making and dropping the same views, controls and keys through the class
// broker (`MakeOnly.h`) plus parsing the same "keydata" and "configstr" texts with the expression engine, in the same
// run (target: within 1.5x); and `GetKeyByID` over the 64 assisted keys against the plain unit carrier's `GetKeyByID`
// over 64 keys (target: within 3x). The median ratios of the rounds are printed with the machine's load.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Views/HWViewAssistant.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "MakeOnly.h"
#include "ProjectClasses.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KeyCarrierAssistant.h"
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserSeams.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/TFT/TFTScheme.h"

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

constexpr uint32_t Pages = 10;
constexpr uint32_t ElementsPerPage = 40;
constexpr uint32_t AssistedKeys = 64;
// Of a page's elements: one container, the key elements, and labels for the rest.
constexpr uint32_t KeyElementsPerPage = 32;
constexpr uint32_t AssistantNumber = 7;
constexpr uint32_t AssistantUnitType = 8807;
constexpr uint32_t PlainUnitType = 8808;
constexpr int GetKeyPasses = 200;

std::string ElementClass(const char* Name, int Type, const std::string& Extra) {
    return std::string("<XMLCLASS classname=\"TFT_ELEMENT_TYPE.") + Name +
           "\"><SUBBLOCK ID=\"1\" name=\"Values\"><PROPERTY name=\"ElemType\" type=\"UINT\" Value=\"" +
           std::to_string(Type) +
           "\"/>"
           "<PROPERTY name=\"Left\" type=\"UINT\" Value=\"0\"/><PROPERTY name=\"Top\" type=\"UINT\" Value=\"0\"/>"
           "<PROPERTY name=\"Width\" type=\"UINT\" Value=\"10\"/><PROPERTY name=\"Height\" type=\"UINT\" "
           "Value=\"10\"/>" +
           Extra + "</SUBBLOCK></XMLCLASS>";
}

std::string KeyText(uint32_t Key) {
    return "$FontOptions: " + std::to_string(Key % 4) + ", $AuthGroups: " + std::to_string(Key % 7);
}

std::string ButtonText(uint32_t Page, uint32_t Index) {
    return "$ButtonID: " + std::to_string(Page * 100 + Index) + ", $Top: " + std::to_string(Index * 2);
}

std::string LabelText(uint32_t Index) {
    return "$Left: " + std::to_string(Index * 10) + ", $Width: 40";
}

// The link id of a page's key element: the pages take the assisted keys' link ids in halves, in turn.
uint32_t LinkOf(uint32_t Page, uint32_t Index) {
    return (Page % 2) * KeyElementsPerPage + Index;
}

// Element types (label, button with its key, container), the key function class of the keys, the TFT unit whose
// default assistant is the one below, a plain unit, and the assistant: a container template and ten page templates.
std::string Definitions() {
    std::string Xml = "<HARDWARE><INFO Version=\"0x0A020000\"/><DEFINES>"
                      "<DEFINE type=\"TFT_ELEMENT_TYPE\" Name=\"GENERIC\" Value=\"0\"/>";
    for (const auto& [Name, Value] : {std::pair<const char*, int>{"Label", 1}, {"Button", 2}, {"Container", 28}})
        Xml += std::string("<DEFINE type=\"TFT_ELEMENT_TYPE\" Name=\"") + Name + "\" Value=\"" + std::to_string(Value) +
               "\"/><DEFINE type=\"TFT_ELEMENT_TYPES\" Name=\"TFT_ELEMENT_TYPE." + Name + "\" Value=\"" +
               std::to_string(Value) + "\"/>";
    Xml += "<DEFINE type=\"TFT_PREVIEW_TYPES\" Name=\"T0\" Value=\"0\"/>"
           "<DEFINE type=\"PartType\" Name=\"TftUnit\" Value=\"8807\"/>"
           "<DEFINE type=\"PartType\" Name=\"PlainUnit\" Value=\"8808\"/>"
           "<DEFINE type=\"UnitClassType\" Name=\"KeyClass\" Value=\"1\"/>"
           "</DEFINES>";
    Xml += ElementClass("GENERIC", 0, "") +
           ElementClass("Label", 1, "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>") +
           ElementClass("Button", 2,
                        "<PROPERTY name=\"KeyData\" type=\"PX5_KEY\" Value=\"\"/>"
                        "<PROPERTY name=\"ButtonID\" type=\"UINT\" Value=\"0\"/>") +
           ElementClass("Container", 28, "<PROPERTY name=\"FaderOffset\" type=\"UINT\" Value=\"0\"/>");
    Xml += "<XMLCLASS classname=\"KeyFunction.NoFct\"><SUBBLOCK ID=\"1\" name=\"Values\">"
           "<PROPERTY name=\"FunctionID\" type=\"UINT\" Value=\"0\"/>"
           "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>"
           "<PROPERTY name=\"AuthGroups\" type=\"UINT\" Value=\"0\"/>"
           "<PROPERTY name=\"FontOptions\" type=\"UINT\" Value=\"0\"/>"
           "</SUBBLOCK></XMLCLASS>";
    Xml += "<PARTLIST><PART typeid=\"8807\" name=\"TFT Unit\" class=\"1\"><PARTMODE ID=\"0\" NAME=\"T\" "
           "ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"Keys\"><DEFINES><RESOURCE Name=\"DefaultAssistant\" "
           "Value=\"" +
           std::to_string(AssistantNumber) +
           "\"/></DEFINES></FUNCTIONBLOCK></PART>"
           "<PART typeid=\"8808\" name=\"Plain Unit\" class=\"1\"><PARTMODE ID=\"0\" NAME=\"P\" "
           "ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"Keys\"/></PART></PARTLIST>";
    std::string Terms;
    for (uint32_t Page = 0; Page < Pages; ++Page)
        Terms += (Page == 0 ? "" : ",") + std::to_string(Page + 2);
    Xml += "<VIEWASSISTANTS><VIEWASSISTANT id=\"" + std::to_string(AssistantNumber) +
           "\" name=\"Bench\">"
           "<RELATION key=\"page_templates\" terms=\"" +
           Terms +
           "\"/><RELATION key=\"container_templates\" terms=\"1\"/>"
           "<VIEWTEMPLATE viewname=\"Centre\" viewtype=\"1\" designtype=\"0\" color=\"0\">"
           "<VIEWELEMENT type=\"1\" linkid=\"0\" autoadd=\"1\"/></VIEWTEMPLATE>";
    for (uint32_t Page = 0; Page < Pages; ++Page) {
        Xml += "<VIEWTEMPLATE viewname=\"Page " + std::to_string(Page) + "\" viewtype=\"1\" designtype=\"0\" color=\"" +
               std::to_string(Page % 8) + "\"><VIEWELEMENT type=\"28\" linkid=\"0\" autoadd=\"1\"/>";
        for (uint32_t Index = 0; Index < KeyElementsPerPage; ++Index)
            Xml += "<VIEWELEMENT type=\"2\" linkid=\"" + std::to_string(LinkOf(Page, Index)) +
                   "\" autoadd=\"1\" config=\"" + ButtonText(Page, Index) + "\"/>";
        for (uint32_t Index = 1 + KeyElementsPerPage; Index < ElementsPerPage; ++Index)
            Xml += "<VIEWELEMENT type=\"1\" linkid=\"" + std::to_string(Index) + "\" autoadd=\"1\" config=\"" +
                   LabelText(Index) + "\"/>";
        Xml += "</VIEWTEMPLATE>";
    }
    for (uint32_t Key = 1; Key <= AssistedKeys; ++Key)
        Xml += "<KEY ID=\"" + std::to_string(Key) + "\" linkid=\"" + std::to_string(Key - 1) + "\" config=\"" +
               KeyText(Key) + "\"/>";
    return Xml + "</VIEWASSISTANT></VIEWASSISTANTS></HARDWARE>";
}

// The texts the setup hands to the expression engine: each control's "configstr" and each new key's "keydata".
std::vector<std::u16string> EngineTexts() {
    std::vector<std::u16string> Texts;
    for (uint32_t Page = 0; Page < Pages; ++Page) {
        for (uint32_t Index = 0; Index < KeyElementsPerPage; ++Index)
            Texts.push_back(UnicodeString::FromUtf8(ButtonText(Page, Index)).c_str());
        for (uint32_t Index = 1 + KeyElementsPerPage; Index < ElementsPerPage; ++Index)
            Texts.push_back(UnicodeString::FromUtf8(LabelText(Index)).c_str());
    }
    for (uint32_t Key = 1; Key <= AssistedKeys; ++Key)
        Texts.push_back(UnicodeString::FromUtf8(KeyText(Key)).c_str());
    return Texts;
}

// A project with one console (its TFT scheme) and a unit of the given type in it.
struct TConsole {
    std::unique_ptr<TPXProject> Root;
    TBaseDevice* Device = nullptr;
    TIOUnit* Unit = nullptr;
};

TConsole MakeConsole(uint32_t UnitType) {
    TConsole Made;
    Made.Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
    Made.Root->UpdateGlobalIDProviders();
    Made.Device = new TBaseDevice(Made.Root->GetNetDevices());
    Made.Root->GetNetDevices()->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
    Made.Device->SetID(5, Bo_ns::sidNotify);
    Made.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
    if (Made.Device->GetTFTSchemeObject() == nullptr)
        Made.Device->CreateConsoleChildren();
    Made.Device->AddVirtualMixer();
    Made.Unit = dynamic_cast<TIOUnit*>(Made.Device->GetIOUnits()->Add(Bo_ns::InvalidIndex));
    if (Made.Unit == nullptr) {
        std::fprintf(stderr, "no unit could be made\n");
        std::exit(1);
    }
    Made.Unit->SetID(3, 0);
    Made.Unit->SetTypeIDRaw(UnitType);
    Made.Unit->SetModeBitsRaw(1);
    Made.Unit->SetMixerIDRaw(0);
    return Made;
}

Hwinfo_ns::IHWViewAssistant* Definition() {
    return GetHWDBQueries().GetViewAssistant(static_cast<int32_t>(AssistantNumber));
}

// A console whose unit holds an empty assistant (not yet laid out).
TKeyCarrierAssistant* EmptyAssistant(TConsole& Console) {
    if (!Console.Unit->SetKeyCarrierMode(1, 0))
        return nullptr;
    return dynamic_cast<TKeyCarrierAssistant*>(Console.Unit->GetKeyCarrier());
}

void Start() {
    static const bool Started = [] {
        const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "bench_tftassistant";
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
        SetXMLDefinedFactory(&MakeVAQXMLDefined);
        SetXMLExpressionEngine(Vaqparser::GetProcessExpressionEngine());
        return true;
    }();
    (void)Started;
}

// The classes of what one setup made (views with their controls, the pages and the keys), once.
const std::vector<const Bo_ns::TVAQClassID*>& MadeClasses() {
    static const std::vector<const Bo_ns::TVAQClassID*> Classes = [] {
        TConsole Console = MakeConsole(AssistantUnitType);
        TKeyCarrierAssistant* Assistant = EmptyAssistant(Console);
        if (Assistant == nullptr || Assistant->SetupFromViewAssistant(Definition()) != 1) {
            std::fprintf(stderr, "the assistant could not be set up\n");
            std::exit(1);
        }
        auto* Scheme = dynamic_cast<TTFTScheme*>(Console.Device->GetTFTSchemeObject());
        std::vector<const Bo_ns::TVAQClassID*> All;
        Bo_ns::IBOBaseVector* Views = Scheme->GetViews();
        for (uint32_t Index = 0; Index < Views->Size(); ++Index) {
            Bo_ns::IBlockObject* View = Views->GetByIndex(Index);
            if (auto* Class = dynamic_cast<Bo_ns::IVAQClass*>(View))
                All.push_back(Class->GetClassInfo()->GetClassID());
            const std::vector<const Bo_ns::TVAQClassID*> Inside = BenchMakeOnly::RecordClasses(*View);
            All.insert(All.end(), Inside.begin(), Inside.end());
        }
        const std::vector<const Bo_ns::TVAQClassID*> Own = BenchMakeOnly::RecordClasses(*Assistant);
        All.insert(All.end(), Own.begin(), Own.end());
        std::printf("one setup: %u pages, %u views, %u keys, %zu objects of the broker\n", Assistant->GetPageCount(),
                    Scheme->GetViewCount(), Assistant->GetKeyCount(), All.size());
        return All;
    }();
    return Classes;
}

// The same views, controls (each of its element type) and keys made through the model without the assistant: what a
// setup cannot do without, whoever lays the unit out.
void MakeThroughModel(TConsole& Console, TKeyCarrierAssistant* Assistant) {
    auto* Scheme = dynamic_cast<TTFTScheme*>(Console.Device->GetTFTSchemeObject());
    const Platform::TRect Rect{1, 1, 10, 10};
    auto Control = [&Rect](ITFTView* View, uint16_t Type) {
        if (ITFTControl* Made = View != nullptr ? View->AddControl(Type, Rect, -1) : nullptr)
            Made->SetElemType(Type);
    };
    Control(Scheme->AddView(), 1);
    for (uint32_t Page = 0; Page < Pages; ++Page) {
        ITFTView* View = Scheme->AddView();
        Control(View, 28);
        for (uint32_t Index = 0; Index < KeyElementsPerPage; ++Index)
            Control(View, 2);
        for (uint32_t Index = 1 + KeyElementsPerPage; Index < ElementsPerPage; ++Index)
            Control(View, 1);
    }
    for (uint32_t Key = 1; Key <= AssistedKeys; ++Key)
        if (Bo_ns::IBlockObject* Made = Assistant->GetKeys()->Add(Bo_ns::InvalidIndex))
            Made->SetID(Key, Bo_ns::sidNotify);
}

enum class TSide { Setup, Model, MakeOnly };

// One pair of sides, each round on a fresh console (made and the last one dropped untimed before the round).
void SetupPair(benchmark::State& State, const char* Name, TSide Measured, TSide Baseline) {
    Start();
    const std::vector<const Bo_ns::TVAQClassID*>& Classes = MadeClasses();
    const std::vector<std::u16string> Texts = EngineTexts();
    Hwinfo_ns::IHWViewAssistant* Assistance = Definition();
    std::unique_ptr<TConsole> Consoles[2];
    TKeyCarrierAssistant* Assistants[2] = {nullptr, nullptr};
    auto Run = [&](TSide Side, int Slot) {
        switch (Side) {
        case TSide::Setup:
            benchmark::DoNotOptimize(Assistants[Slot]->SetupFromViewAssistant(Assistance));
            break;
        case TSide::Model:
            MakeThroughModel(*Consoles[Slot], Assistants[Slot]);
            break;
        case TSide::MakeOnly: {
            BenchMakeOnly::MakeAndDropSeconds(Classes);
            Vaqparser::TVAQParser Parser;
            uint32_t Parsed = 0;
            for (const std::u16string& Text : Texts)
                Parsed += Parser.Parse(Text.c_str()) ? 1 : 0;
            benchmark::DoNotOptimize(Parsed);
            break;
        }
        }
    };
    BenchAlternate::Run(
        State, Name, 0, [&] { Run(Measured, 0); }, [&] { Run(Baseline, 1); },
        [&] {
            for (int Slot = 0; Slot < 2; ++Slot) {
                Consoles[Slot].reset();
                Consoles[Slot] = std::make_unique<TConsole>(MakeConsole(AssistantUnitType));
                Assistants[Slot] = EmptyAssistant(*Consoles[Slot]);
                if (Assistants[Slot] == nullptr || Assistance == nullptr) {
                    std::fprintf(stderr, "no empty assistant\n");
                    std::exit(1);
                }
            }
        });
    if (Measured == TSide::Setup &&
        (Assistants[0]->GetPageCount() != Pages || Assistants[0]->GetKeyCount() != AssistedKeys))
        State.SkipWithError("the setup did not make the pages and keys");
}

void BM_SetupFromViewAssistant(benchmark::State& State) {
    SetupPair(State, "setup / make-only + parse", TSide::Setup, TSide::MakeOnly);
}

// Where the setup's time goes: the model's own making of the same objects against the make-only baseline, and the
// setup against the model's making.
void BM_ModelFloor(benchmark::State& State) {
    SetupPair(State, "model making / make-only + parse", TSide::Model, TSide::MakeOnly);
}

void BM_SetupOverModel(benchmark::State& State) {
    SetupPair(State, "setup / model making", TSide::Setup, TSide::Model);
}

void BM_GetKeyByID(benchmark::State& State) {
    Start();
    TConsole Assisted = MakeConsole(AssistantUnitType);
    TKeyCarrierAssistant* Assistant = EmptyAssistant(Assisted);
    TConsole Plain = MakeConsole(PlainUnitType);
    TKeyCarrierUnit* Carrier = Plain.Unit->GetKeyCarrier();
    if (Assistant == nullptr || Carrier == nullptr || Carrier->IsAssistant()) {
        State.SkipWithError("no carriers");
        return;
    }
    Assistant->SetupFromViewAssistant(Definition());
    for (uint32_t Key = 1; Key <= AssistedKeys; ++Key)
        Carrier->GetOrInsertKey(Key, 1);
    uint32_t Linked = 0;
    for (uint32_t Key = 1; Key <= AssistedKeys; ++Key)
        Linked += Assistant->GetKeyByID(Key) != nullptr ? 1 : 0;
    static bool Told = false;
    if (!Told)
        std::printf("assisted keys with a linked control on the active page: %u of %u; unit keys: %u\n", Linked,
                    AssistedKeys, Carrier->GetKeyCount());
    Told = true;
    auto Lookups = [](IKeyCarrier* Keys) {
        uintptr_t Sum = 0;
        for (int Pass = 0; Pass < GetKeyPasses; ++Pass)
            for (uint32_t Key = 1; Key <= AssistedKeys; ++Key)
                Sum += reinterpret_cast<uintptr_t>(Keys->GetKeyByID(Key));
        benchmark::DoNotOptimize(Sum);
    };
    BenchAlternate::Run(
        State, "GetKeyByID assisted / unit", [&] { Lookups(Assistant); }, [&] { Lookups(Carrier); });
}

BENCHMARK(BM_SetupFromViewAssistant)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ModelFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SetupOverModel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GetKeyByID)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("TFT assistant: setup (target 1.5x), GetKeyByID (target 3x)");
    return 0;
}
