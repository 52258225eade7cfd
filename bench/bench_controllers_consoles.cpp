// The console unit controller's rows of a console carrying 100 modules of 64 keys each (6,501 rows) against the
// console's listing of its mounted units, the same database item queries and identifier constructions and the free
// mount ports in a plain loop. Target: within 1.5x; the median ratio of the rounds is printed with the machine's load.
#include "Alternate.h"
#include "BenchDefinitions.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWFctBlockKinds.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kModules = 100;
constexpr uint32_t kKeys = 64;
constexpr uint32_t kRows = 1 + kModules * (1 + kKeys);
constexpr uint32_t kModuleType = 23101, kConsoleType = 23102;
constexpr uint16_t kConsoleID = 100;

void WriteDefinitions(const std::string& Folder) {
    std::string Keys;
    for (uint32_t I = 1; I <= kKeys; ++I)
        Keys += "<KEY ID=\"" + std::to_string(I) + "\"/>";
    std::string Mounts;
    for (uint32_t I = 2; I <= kModules + 1; ++I)
        Mounts += "<INTERFACE PortID=\"" + std::to_string(I) + "\" Name=\"Mount" + std::to_string(I) +
                  "\" Type=\"BCMOUNT\"><RESOURCE Name=\"MOUNT\"/></INTERFACE>";
    std::filesystem::create_directories(Folder + "/defs");
    std::ofstream(Folder + "/defs/master.xml")
        << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
    std::ofstream(Folder + "/defs/parts.xml")
        << "<HARDWARE><DEFINES><DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>"
           "<DEFINE type=\"UnitClassType\" Name=\"BCClass1\" Value=\"1\"/>"
           "<DEFINE type=\"UnitClassType\" Name=\"BCClass5\" Value=\"5\"/></DEFINES>"
           "<RELATIONS><RELATION key=\"BCMOUNT\" terms=\"BCLINK\"/><RELATION key=\"BCLINK\" terms=\"BCMOUNT\"/>"
           "</RELATIONS><PARTLIST><PART typeid=\""
        << kModuleType
        << "\" name=\"Module\" defaultlabel=\"M\" class=\"1\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
           "<FUNCTIONBLOCK ID=\"0\" NAME=\"Items\"><INTERFACE PortID=\"1\" Name=\"Link\" Type=\"BCLINK\">"
           "<RESOURCE Name=\"MOUNT\"/></INTERFACE>"
        << Keys << "</FUNCTIONBLOCK></PART><PART typeid=\"" << kConsoleType
        << "\" name=\"Console\" defaultlabel=\"C\" class=\"5\"><PARTMODE ID=\"0\" NAME=\"C\" ACTIVEFCTBLOCKS=\"0\"/>"
           "<FUNCTIONBLOCK ID=\"0\" NAME=\"Mounts\">"
        << Mounts << "</FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>";
}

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

// A device with room for the addresses of the modules' keys and encoders.
class TRoomyDevice : public Pxd_ns::TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;
    bool CanAllocLogicProviderIDs(uint16_t, uint32_t) override { return true; }
    bool CanAllocPotProviderIDs(uint16_t, uint32_t) override { return true; }
};

// Made once and left to the end of the process: the database, a device with the console and its 100 modules.
struct TConsoleWorld {
    std::unique_ptr<Pxd_ns::TPXProject> Root;
    Pxd_ns::TBaseDevice* Device = nullptr;
    Pxd_ns::TIOUnit* Console = nullptr;
    std::vector<Pxd_ns::TIOUnit*> Modules;
};

TConsoleWorld& ConsoleWorld() {
    static TConsoleWorld Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_controllers_consoles").string();
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        WriteDefinitions(Folder);
        BenchDefinitions::Import(Folder);
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        Pxd_ns::RegisterProjectClasses();
        Px_ctrls::RegisterControllerNodeClasses();
        EC_ns::SetECApplication(new TBenchApp);
        TConsoleWorld World;
        World.Root = std::make_unique<Pxd_ns::TPXProject>(nullptr, 2, nullptr);
        auto* List = World.Root->GetNetDevices();
        World.Device = new TRoomyDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, World.Device, false);
        World.Device->SetID(64, Bo_ns::sidNotify);
        World.Console = Pxd_ns::TIOUnit::AsIOUnit(
            World.Device->InsertIOUnit(kConsoleType, kConsoleID, 0, 0, nullptr, nullptr, nullptr));
        for (uint16_t Port = 2; World.Console != nullptr && Port <= kModules + 1; ++Port) {
            Pxd_ns::TIOUnit* Module = Pxd_ns::TIOUnit::AsIOUnit(
                World.Device->InsertIOUnit(kModuleType, kConsoleID + Port, 0, 0, nullptr, nullptr, nullptr));
            if (Module == nullptr || !World.Console->ConnectPort(Port, Module, 1, false))
                break;
            World.Modules.push_back(Module);
        }
        return World;
    }();
    return Made;
}

// Each round the controller lists the console's rows anew; the baseline lists the mounted units, asks the database
// the same item lists, makes the same identifiers and lists the free mount ports.
void BM_RowsOfAConsoleWith100Modules(benchmark::State& State) {
    TConsoleWorld& World = ConsoleWorld();
    Pxd_ns::IConsoleNet* Net = World.Console != nullptr ? World.Console->GetConsoleNet() : nullptr;
    if (Net == nullptr || World.Modules.size() != kModules) {
        State.SkipWithError("the console and its modules were not made");
        return;
    }
    Pxd_ns::TEditControllerConsoleUnit Ctrl(nullptr, nullptr);
    Ctrl.Initialize();
    Ctrl.SetEditMode(EC_ns::cmEdit);
    Ctrl.SetItemTypes(2);
    Ctrl.SetContext(World.Console);
    Hwinfo_ns::IHWDBQueries& Queries = Pxd_ns::GetHWDBQueries();
    size_t Made = 0;
    BenchAlternate::Run(
        State, "console unit rows: console of 100 modules / mounted units+queries+idents", 0,
        [&] { Ctrl.UpdateObjectsList(); },
        [&] {
            std::vector<std::unique_ptr<Pxd_ns::TBUnitItemIdent>> Idents;
            Bo_ns::TObjectsList Rows(nullptr, u"BENCH_ROWS");
            Bo_ns::TObjectsList Mounted(nullptr, u"BENCH_MOUNTED");
            Net->CollectMountedUnits(World.Console, Mounted, true);
            std::vector<uint16_t> Free;
            World.Console->GetUnitPorts(2, UnicodeString(), u"RESOURCE.MOUNT", Free);
            auto Add = [&](uint16_t Kind, uint16_t Unit, uint16_t Port) {
                Pxd_ns::TUnitItemKey Key;
                Key.DeviceID = 64;
                Key.Kind = Kind;
                Key.UnitID = Unit;
                Key.PortOrItem = Port;
                Idents.push_back(std::make_unique<Pxd_ns::TBUnitItemIdent>(Key));
                Rows.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Idents.back().get()), Unit,
                                                  UnicodeString(), Port));
            };
            Add(1, kConsoleID, 0);
            for (const Bo_ns::TListObject& Entry : Mounted) {
                Pxd_ns::TIOUnit* Module = Pxd_ns::TIOUnit::AsIOUnit(World.Device->GetIOUnitByID(Entry.id));
                Add(1, static_cast<uint16_t>(Entry.id), static_cast<uint16_t>(Entry.tag));
                Bo_ns::TObjectsList Items(nullptr, u"BENCH_ITEMS");
                Queries.ListItemsOfKind(Module->GetPartInfo(), Hwinfo_ns::hfcKeyInfo, Module->GetModeBits(), &Items);
                for (const Bo_ns::TListObject& Item : Items)
                    Add(2, static_cast<uint16_t>(Entry.id), static_cast<uint16_t>(Item.id));
            }
            for (uint16_t Port : Free)
                Add(1, kConsoleID, Port);
            Made = Rows.size();
        },
        [] {});
    if (Ctrl.GetObjectCount() != int32_t(kRows) || Made != kRows)
        State.SkipWithError("the console did not list its 6,501 rows");
}
BENCHMARK(BM_RowsOfAConsoleWith100Modules)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("console unit controller: the rows of a console carrying 100 modules of 64 keys "
                                "(target: within 1.5x)");
    benchmark::Shutdown();
    return 0;
}
