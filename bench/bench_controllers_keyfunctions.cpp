// The key-function tree: its rows filled from a group of 2,000 functions and each row's selectability test for a
// key, against walking the same catalogue children with the key's allowed test in a plain loop. Target: within 1.5x;
// the median ratio of the rounds is printed with the machine's load.
#include "Alternate.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Keys/CtrlKeyFunctionTree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Pxd_ns;
using Keyfunctions_ns::TKFCatalogue;
using Keyfunctions_ns::TKFInfo;
using Keyfunctions_ns::TKFStructInfo;

constexpr int Functions = 2000;
// The part the definitions make: a module of class 2 with one key; a new unit of it sits on a fader, so its keys
// are of carrier type 2.
constexpr uint32_t PanelPart = 7101;

// The running application the controllers ask for; it hands out a message window and nothing else.
class TBenchApp : public Vaqapp::IVAQApp {
public:
    TBenchApp() : FWnd(::AllocateHWnd([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; })) {}
    ~TBenchApp() { ::DeallocateHWnd(FWnd); }
    bool StartUp() override { return true; }
    bool StartUpComponent(const UnicodeString&) override { return true; }
    void ShutDown() override {}
    bool IsStopped() override { return false; }
    bool AddService(const Vaqapp::TVAQAppServiceInfo&) override { return false; }
    Vaqapp::IVAQAppService* QueryService(const Bo_ns::TVAQClassID*, bool) override { return nullptr; }
    bool ReleaseService(Vaqapp::IVAQAppService*, const Bo_ns::TVAQClassID*) override { return false; }
    HWND GetHandle() override { return FWnd; }
    LRESULT ProcessMessage() override { return 0; }
    bool SetMessageDispatching(uint32_t, HWND, bool, bool) override { return true; }
    IVAQEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
    Bo_ns::TObjectTagManager* GetObjectTagManager() override { return nullptr; }
    long double GetDisplayScale() override { return 1; }
    uint32_t GetVersion() override { return 0; }
    UnicodeString GetLockFileName() override { return {}; }
    bool SetVAQMode(uint32_t) override { return true; }
    uint32_t GetVAQMode() override { return 0; }
    bool SetVersionProvider(Vaqapp::TVAQVersionProvider) override { return false; }
    int32_t GetCreateParam() override { return 0; }

private:
    HWND FWnd;
};

std::string Define(const std::string& Type, const std::string& Name, int Value) {
    return "<DEFINE type=\"" + Type + "\" Name=\"" + Name + "\" Value=\"" + std::to_string(Value) + "\"/>";
}

std::string Entry(const std::string& Name, const std::string& Properties) {
    return "<XMLCLASS classname=\"" + Name + "\"><SUBBLOCK ID=\"0\" name=\"Entry\">" + Properties +
           "</SUBBLOCK></XMLCLASS>";
}

std::string Text(const std::string& Name, const std::string& Value) {
    return "<PROPERTY name=\"" + Name + "\" type=\"PX5_XMLSTRING\" Value=\"" + Value + "\"/>";
}

// The part with its key, the no-function class the key starts with, and the tree's one root: a group of 2,000
// functions for the part's module type and carrier type 2. Every tenth function is for panel keys (carrier type 1)
// only, so not allowed here; a few are offered only as a key's current function or only in the service modes.
std::string Definitions() {
    std::string XML = "<HARDWARE><INFO Version=\"0x0A000000\"/><DEFINES>" + Define("ALL_LUMI_LEVELS", "Dark", 0) +
                      Define("DIM_LUMI_LEVELS", "Low", 0) + Define("DIM_START_TIMES", "Soon", 0) +
                      Define("DIM_LEVEL_TIMES", "Fast", 0) + Define("MXTIMER_MODES", "Up", 0) +
                      Define("PartType", "KeyPanel", int(PanelPart)) + Define("UnitClassType", "KeyClass", 2) +
                      Define("PanelKeyType", "Lcd", 5) + Define("KeyCarrierType", "Panel", 1) +
                      Define("KeyCarrierType", "Fader", 2) + Define("KEYFUNCTION", "NoFct", 0) +
                      Define("KEYFUNCTIONGROUP", "Big", 1) + Define("KeyFunctionGroupsAll", "KG_Big", 1);
    std::string Members;
    std::string Classes;
    for (int I = 1; I <= Functions; ++I) {
        std::string Name("F");
        Name += std::to_string(I);
        XML += Define("KEYFUNCTION", Name, I) + Define("KeyFctsAll", "KF_" + Name, I);
        if (I > 1)
            Members += ", ";
        Members += Name;
        std::string Properties;
        if (I % 10 == 0)
            Properties += Text("ModeFilter", "Panel");
        if (I % 250 == 1)
            Properties += Text("Flags", "1");
        if (I % 250 == 2)
            Properties += Text("Flags", "32768");
        if (!Properties.empty())
            Classes += Entry("KF_" + Name, Properties);
    }
    return XML +
           "</DEFINES><RELATIONS><RELATION key=\"KFTreeRoot\" terms=\"KEYFUNCTIONGROUP.Big\"/></RELATIONS>"
           "<PARTLIST><PART typeid=\"" +
           std::to_string(PanelPart) +
           "\" name=\"Key Panel\" class=\"2\"><PARTMODE ID=\"0\" NAME=\"K\" ACTIVEFCTBLOCKS=\"0\"/>"
           "<FUNCTIONBLOCK ID=\"0\" NAME=\"Keys\"><KEY ID=\"1\" type=\"5\" name=\"K1\"/></FUNCTIONBLOCK></PART>"
           "</PARTLIST>"
           "<XMLCLASS classname=\"KeyFunction.NoFct\"><SUBBLOCK ID=\"1\" name=\"Values\">"
           "<PROPERTY name=\"FunctionID\" type=\"UINT\" Value=\"0\"/>"
           "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/></SUBBLOCK></XMLCLASS>" +
           Entry("KG_Big",
                 Text("Functions", Members) + Text("ModuleAllowed", "KeyPanel") + Text("ModeFilter", "Fader")) +
           Classes + "</HARDWARE>";
}

// Made once and left to the end of the process: the definitions imported, a project with a device, a key panel
// unit holding key 1, the catalogue, and the tree showing the key's functions.
struct TWorld {
    TPXProject* Root = nullptr;
    TKFCatalogue* Catalogue = nullptr;
    IKey* Key = nullptr;
    TCtrlKeyFunctionTree* Tree = nullptr;
};

TWorld& World() {
    static TWorld Made = [] {
        TWorld W;
        const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "bench_controllers_keyfunctions";
        std::filesystem::create_directories(Folder / "set");
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        std::ofstream(Folder / "set" / "master.xml", std::ios::binary) << Definitions();
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        // The named data types the definitions' classes name, before the definitions are read.
        RegisterProjectClasses();
        auto* Db = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"));
        auto* Set = Db != nullptr ? dynamic_cast<Hwinfo_ns::THWInfoRoot*>(Db->AddDataSet()) : nullptr;
        Hwinfo_ns::TXMLImport Importer(UnicodeString::FromUtf8((Folder / "set").string() + "/"));
        if (Set == nullptr || Importer.Import(Set) != Hwinfo_ns::hisOk || Db->GetActiveDataSet() != Set) {
            std::fprintf(stderr, "the definitions did not import\n");
            return W;
        }
        SetHWDBPort(GetProcessHWDBPort());
        SetXMLDefinedFactory(&MakeVAQXMLDefined);
        W.Root = new TPXProject(nullptr, 2, nullptr);
        W.Root->UpdateGlobalIDProviders();
        EC_ns::SetECApplication(new TBenchApp);
        W.Catalogue = new TKFCatalogue(nullptr, W.Root->AsIR());
        if (!W.Catalogue->LoadKeyFunctionsConfig(false))
            std::fprintf(stderr, "the catalogue did not build: %s\n", W.Catalogue->GetMessages().ToUtf8().c_str());
        SetKeyFunctionCatalogue(W.Catalogue);
        TPXDeviceVec* Consoles = W.Root->GetNetDevices();
        auto* Device = new TBaseDevice(Consoles);
        Consoles->InsertElem(Bo_ns::InvalidIndex, Device, false);
        Device->SetID(64, Bo_ns::sidNotify);
        W.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
        Device->AddVirtualMixer();
        auto* Unit = dynamic_cast<TIOUnit*>(Device->GetIOUnits()->Add(Bo_ns::InvalidIndex));
        if (Unit == nullptr)
            return W;
        Unit->SetID(1, 0);
        Unit->SetTypeIDRaw(PanelPart);
        Unit->SetModeBitsRaw(1);
        Unit->SetMixerIDRaw(0);
        TKeyCarrierUnit* Carrier = Unit->GetKeyCarrier();
        W.Key = Carrier != nullptr ? Carrier->GetOrInsertKey(1, 1) : nullptr;
        if (W.Key == nullptr)
            return W;
        W.Tree = new TCtrlKeyFunctionTree(nullptr, nullptr);
        W.Tree->Initialize();
        W.Tree->SetEditMode(EC_ns::cmEdit);
        W.Tree->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(W.Key));
        return W;
    }();
    return Made;
}

// Each round the tree fills its rows again and answers each row's selectability test, against the plain loop over
// the root group's children asking the key whether it takes each function.
void BM_FillAGroupOfTwoThousandFunctions(benchmark::State& State) {
    TWorld& W = World();
    if (W.Tree == nullptr || W.Tree->GetObjectCount() != Functions) {
        std::fprintf(stderr, "the tree shows %d rows, not %d\n", W.Tree != nullptr ? W.Tree->GetObjectCount() : -1,
                     Functions);
        if (W.Tree != nullptr)
            std::fprintf(stderr, "root node %d, module type %u, carrier type %d; catalogue: %s\n",
                         W.Tree->GetRootIndex(), unsigned(W.Tree->GetFilterModuleType()),
                         W.Tree->GetFilterCarrierType(), W.Catalogue->GetMessages().ToUtf8().c_str());
        State.SkipWithError("the tree does not show the group's 2,000 functions");
        return;
    }
    TCtrlKeyFunctionTree& Tree = *W.Tree;
    TKFCatalogue& Catalogue = *W.Catalogue;
    IKey& Key = *W.Key;
    const int32_t Group = Tree.GetRootIndex();
    int32_t Selectable = 0, Allowed = 0;
    BenchAlternate::Run(
        State, "tree: fill 2,000 and test / allowed loop", 0,
        [&] {
            Tree.UpdateObjectsList();
            int32_t Count = 0;
            for (int32_t Row = 0; Row < Tree.GetObjectCount(); ++Row)
                Count += Tree.IsObjectSelectable(Row) ? 1 : 0;
            Selectable = Count;
        },
        [&] {
            int32_t Count = 0;
            for (const uint32_t Child : Catalogue.KF_GetStructInfo(Group).Children) {
                const TKFStructInfo& Node = Catalogue.KF_GetStructInfo(static_cast<int32_t>(Child));
                const TKFInfo& Info = Catalogue.KF_GetKFInfo(Node.InfoIndex, true);
                Count += Key.IsFunctionAllowed(Info.ID) ? 1 : 0;
            }
            Allowed = Count;
        },
        [] {});
    // The functions for panel keys are refused on both sides; the tree also refuses the current-only and the
    // service ones.
    const int32_t Refused = Functions / 10;
    const int32_t Flagged = 2 * (Functions / 250);
    if (Allowed != Functions - Refused || Selectable != Functions - Refused - Flagged) {
        std::fprintf(stderr, "%d rows selectable, %d functions allowed\n", Selectable, Allowed);
        State.SkipWithError("the answers are not the ones the definitions give");
    }
}
BENCHMARK(BM_FillAGroupOfTwoThousandFunctions)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios(
        "key-function tree: a group of 2,000 functions filled and tested (target: within 1.5x)");
    benchmark::Shutdown();
    return 0;
}
