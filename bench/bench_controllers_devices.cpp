// The device-link ports tree: 100 consoles with 20 MADI units of 2 ports each, filled and every row tested for
// selectability, against the link units' port listings and the link list's source and target look-ups of the same
// ports in a plain loop. Target: within 2x; the median ratio of the rounds is printed with the machine's load.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/DeviceLinks.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinkPortsTree.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t kConsoles = 100;
constexpr uint32_t kUnitsPerConsole = 20;
constexpr uint32_t kListedLinks = 100;
constexpr uint32_t kMadiPart = 5311;

// The running application the controllers of the project model ask for (they take a context only while it runs).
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

// A MADI card of two channels each way (I/O type 14 in, 13 out), linkable.
std::string MadiDefinitions() {
    std::string Channels[2];
    for (uint32_t Index = 0; Index < 2; ++Index)
        for (int Side = 0; Side < 2; ++Side)
            Channels[Side] += "<CHANNEL Name=\"" + std::string(Side == 0 ? "In " : "Out ") + std::to_string(Index + 1) +
                              "\" Offset=\"" + std::to_string(Index) + "\" Range=\"1\" Type=\"" +
                              (Side == 0 ? "14" : "13") + "\" Format=\"0\" Assoc=\"1\"/>";
    return "<HARDWARE><DEFINES><DEFINE type=\"PartType\" Name=\"BenchMadi\" Value=\"" + std::to_string(kMadiPart) +
           "\"/><DEFINE type=\"UnitClassType\" Name=\"IOCard\" Value=\"5\"/></DEFINES><RELATIONS><RELATION "
           "key=\"DEVICELINK_PARTTYPES\" terms=\"" +
           std::to_string(kMadiPart) +
           "\"/></RELATIONS><PARTLIST><PART typeid=\"$BenchMadi\" name=\"MADI\" defaultlabel=\"MADI\" "
           "class=\"$IOCard\"><PARTMODE ID=\"0\" NAME=\"All\" ACTIVEFCTBLOCKS=\"1\"/><FUNCTIONBLOCK ID=\"1\" "
           "NAME=\"B1\"><SIGNAL SignalID=\"1\" Type=\"63\" Output=\"0\">" +
           Channels[0] + "</SIGNAL><SIGNAL SignalID=\"2\" Type=\"63\" Output=\"1\">" + Channels[1] +
           "</SIGNAL></FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>";
}

struct TPortsWorld {
    TPXProject* Root = nullptr;
    TDeviceLinks* Links = nullptr;
    uint32_t Units = 0;
};

TBaseDevice* AddConsole(TPXProject& Root, uint32_t ID) {
    TPXDeviceVec* List = Root.GetNetDevices();
    auto* Device = new TBaseDevice(List);
    List->InsertElem(Bo_ns::InvalidIndex, Device, false);
    Device->SetID(ID, Bo_ns::sidNotify);
    Root.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
    Device->InitNewDevice();
    return Device;
}

// The project of the consoles and their cards, with links between ports no unit provides; made once and left to the
// end of the process.
TPortsWorld& PortsWorld() {
    static TPortsWorld Made = [] {
        TPortsWorld World;
        const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "bench_controllers_devices";
        std::filesystem::create_directories(Folder / "definitions");
        std::ofstream(Folder / "definitions" / "master.xml")
            << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>madi.xml</include></HARDWARE>";
        std::ofstream(Folder / "definitions" / "madi.xml") << MadiDefinitions();
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
        if (Db == nullptr)
            return World;
        Hwinfo_ns::TXMLImport Importer(UnicodeString::FromUtf8((Folder / "definitions").string()));
        if (const int32_t State = Importer.Import(Db->AddDataSet()); State != Hwinfo_ns::hisOk && State < 102)
            std::fprintf(stderr, "the MADI definitions ended the import in state %d\n", State);
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        Px_ctrls::RegisterControllerNodeClasses();
        World.Root = new TPXProject(nullptr, 2, nullptr);
        for (uint32_t Console = 0; Console < kConsoles; ++Console) {
            TBaseDevice* Device = AddConsole(*World.Root, 64 + Console);
            for (uint32_t Unit = 0; Unit < kUnitsPerConsole; ++Unit)
                if (TIOUnit* Card =
                        TIOUnit::AsIOUnit(Device->InsertIOUnit(kMadiPart, 0, 0, 0, nullptr, nullptr, nullptr))) {
                    Card->InitAudio(Card->GetPartInfo(), 0, 0);
                    ++World.Units;
                }
        }
        IGlobalData* Global = World.Root->GetGlobalDataIntf();
        World.Links = Global != nullptr ? dynamic_cast<TDeviceLinks*>(Global->GetDeviceLinks()) : nullptr;
        if (World.Links != nullptr)
            for (uint32_t Index = 0; Index < kListedLinks; ++Index)
                if (auto* Link = dynamic_cast<TDeviceLink*>(World.Links->Add(Bo_ns::InvalidIndex))) {
                    Link->GetSource().SetValue(0x40008000u + 0x100u + Index);
                    Link->GetTarget().SetValue(0x41000000u + 0x100u + Index);
                    Link->SetLinkType(TDeviceLink::MADILink);
                }
        return World;
    }();
    return Made;
}

void BM_PortsTreeFilledAndTested(benchmark::State& State) {
    TPortsWorld& World = PortsWorld();
    if (World.Links == nullptr || World.Units != kConsoles * kUnitsPerConsole) {
        State.SkipWithError("no links or not every card");
        return;
    }
    static TBenchApp App;
    EC_ns::SetECApplication(&App);
    TEditControllerDeviceLinkPortsTree Tree(nullptr, nullptr);
    Tree.Initialize();
    Tree.SetEditMode(EC_ns::cmEdit);
    Tree.SetSettings(PortsTreeSelectOutputs | PortsTreeSelectPairingInputs, 0, PortsTreeNoPortKind, nullptr);
    Tree.SetContext(World.Root);
    int32_t Selectable = 0;
    size_t Ports = 0;
    BenchAlternate::Run(
        State, "ports tree: filled and tested / port listings and link look-ups", 0,
        [&] {
            Tree.UpdateObjectsList();
            Selectable = 0;
            for (int32_t Row = 0, Count = Tree.GetObjectCount(); Row < Count; ++Row)
                Selectable += Tree.IsObjectSelectable(Row) ? 1 : 0;
        },
        [&] {
            Ports = 0;
            uintptr_t Found = 0;
            Bo_ns::IBOBaseVector* Devices = World.Root->GetAllDeviceList();
            for (uint32_t Index = 0; Index < Devices->Size(); ++Index) {
                auto* Device = dynamic_cast<IBaseDevice*>(Devices->GetByIndex(Index));
                Bo_ns::TObjectsList Units;
                World.Links->ListLinkableUnits(Device, Units);
                for (const Bo_ns::TListObject& Entry : Units) {
                    auto* Unit = dynamic_cast<IPXObject*>(Entry.GetEditObject());
                    for (bool Input : {true, false}) {
                        const TDLPort Port = World.Links->GetPort(Unit, Input);
                        TAudioID ID(World.Root, Port.AudioID);
                        Found += reinterpret_cast<uintptr_t>(World.Links->FindLinkBySource(&ID));
                        Found += reinterpret_cast<uintptr_t>(World.Links->FindLinkByTarget(&ID));
                        ++Ports;
                    }
                }
            }
            benchmark::DoNotOptimize(Found);
        },
        [] {});
    if (Ports != size_t(World.Units) * 2 || Selectable < int32_t(World.Units)) {
        std::fprintf(stderr, "ports tree: %zu ports, %d rows selectable\n", Ports, Selectable);
        State.SkipWithError("the tree did not list every port");
    }
    Tree.SetEditMode(EC_ns::cmOff);
    EC_ns::SetECApplication(nullptr);
}
BENCHMARK(BM_PortsTreeFilledAndTested)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchAlternate::PrintLoadLine("device-link ports tree of 100 consoles with 20 MADI cards each");
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("ports tree: filled and tested for selectability (target: within 2x)");
    benchmark::Shutdown();
    return 0;
}
