// The I/O unit controller's rows of a frame unit carrying 40 modules of 64 keys, 4 displays and 8 encoders each
// (3,040 rows) against the same database item queries, carrier position lookups and identifier constructions in a
// plain loop. Target: within 1.5x; the median ratio of the rounds is printed with the machine's load.
#include "Alternate.h"
#include "BenchDefinitions.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWFctBlockKinds.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kModules = 40;
constexpr uint32_t kKeys = 64, kDisplays = 4, kEncoders = 8;
constexpr uint32_t kRows = kModules * (kKeys + kDisplays + kEncoders);
constexpr uint32_t kModuleType = 23001, kFrameType = 23002;
constexpr uint16_t kFrameID = 100;

void WriteDefinitions(const std::string& Folder) {
    std::string Items;
    for (uint32_t I = 1; I <= kKeys; ++I)
        Items += "<KEY ID=\"" + std::to_string(I) + "\"/>";
    for (uint32_t I = 1; I <= kDisplays; ++I)
        Items += "<DISPLAY DisplayID=\"" + std::to_string(I) + "\"/>";
    for (uint32_t I = 1; I <= kEncoders; ++I)
        Items += "<ENCODER EncoderID=\"" + std::to_string(I) + "\"/>";
    std::string Slots;
    for (uint32_t I = 1; I <= kModules; ++I)
        Slots += "<SUBPART type=\"" + std::to_string(kModuleType) + "\" ID=\"" + std::to_string(I) + "\"/>";
    std::filesystem::create_directories(Folder + "/defs");
    std::ofstream(Folder + "/defs/master.xml")
        << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
    std::ofstream(Folder + "/defs/parts.xml")
        << "<HARDWARE><PARTLIST><PART typeid=\"" << kModuleType
        << "\" name=\"Module\" defaultlabel=\"M\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
           "<FUNCTIONBLOCK ID=\"0\" NAME=\"Items\">"
        << Items << "</FUNCTIONBLOCK></PART><PART typeid=\"" << kFrameType
        << "\" name=\"Frame\" defaultlabel=\"F\"><PARTMODE ID=\"0\" NAME=\"F\" ACTIVEFCTBLOCKS=\"0\"/>"
           "<FUNCTIONBLOCK ID=\"0\" NAME=\"Slots\">"
        << Slots << "</FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>";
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

// Made once and left to the end of the process: the database, a device with the frame and its 40 modules.
struct TUnitsWorld {
    std::unique_ptr<Pxd_ns::TPXProject> Root;
    Pxd_ns::TBaseDevice* Device = nullptr;
    Pxd_ns::TIOUnit* Frame = nullptr;
    std::vector<Pxd_ns::TIOUnit*> Modules;
};

TUnitsWorld& UnitsWorld() {
    static TUnitsWorld Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_controllers_iounits").string();
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        WriteDefinitions(Folder);
        BenchDefinitions::Import(Folder);
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        Pxd_ns::RegisterProjectClasses();
        Px_ctrls::RegisterControllerNodeClasses();
        EC_ns::SetECApplication(new TBenchApp);
        TUnitsWorld World;
        World.Root = std::make_unique<Pxd_ns::TPXProject>(nullptr, 2, nullptr);
        auto* List = World.Root->GetNetDevices();
        World.Device = new TRoomyDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, World.Device, false);
        World.Device->SetID(64, Bo_ns::sidNotify);
        World.Frame = Pxd_ns::TIOUnit::AsIOUnit(
            World.Device->InsertIOUnit(kFrameType, kFrameID, 0, 0, nullptr, nullptr, nullptr));
        for (uint16_t Position = 1; World.Frame != nullptr && Position <= kModules; ++Position) {
            const uint16_t ID = kFrameID + Position;
            Pxd_ns::TIOUnit* Module =
                Pxd_ns::TIOUnit::AsIOUnit(World.Device->InsertIOUnit(kModuleType, ID, 0, 0, nullptr, nullptr, nullptr));
            if (Module == nullptr)
                break;
            Module->SetComposition(Position, 0, kFrameID, 0);
            World.Frame->AddSubUnitID(ID);
            World.Modules.push_back(Module);
        }
        return World;
    }();
    return Made;
}

// Each round the controller lists the frame's rows anew; the baseline asks the database the same item lists and
// carrier positions and makes the same identifiers.
void BM_RowsOfAFrameWith40Modules(benchmark::State& State) {
    TUnitsWorld& World = UnitsWorld();
    if (World.Frame == nullptr || World.Modules.size() != kModules) {
        State.SkipWithError("the frame and its modules were not made");
        return;
    }
    Pxd_ns::TEditControllerPXIOUnit Ctrl(nullptr, nullptr);
    Ctrl.Initialize();
    Ctrl.SetEditMode(EC_ns::cmEdit);
    Ctrl.SetItemTypes(14);
    Ctrl.SetContext(World.Frame);
    Hwinfo_ns::IHWDBQueries& Queries = Pxd_ns::GetHWDBQueries();
    size_t Made = 0;
    BenchAlternate::Run(
        State, "I/O unit rows: frame of 40 modules / queries+idents", 0, [&] { Ctrl.UpdateObjectsList(); },
        [&] {
            std::vector<std::unique_ptr<Pxd_ns::TBUnitItemIdent>> Idents;
            Bo_ns::TObjectsList Rows(nullptr, u"BENCH_ROWS");
            Hwinfo_ns::IHWInfo* FramePart = World.Frame->GetPartInfo();
            for (uint32_t Kind : {Hwinfo_ns::hfcKeyInfo, Hwinfo_ns::hfcDisplayInfo, Hwinfo_ns::hfcEncoderInfo})
                for (Pxd_ns::TIOUnit* Module : World.Modules) {
                    Bo_ns::TObjectsList Items(nullptr, u"BENCH_ITEMS");
                    Queries.ListItemsOfKind(Module->GetPartInfo(), Kind, Module->GetModeBits(), &Items);
                    benchmark::DoNotOptimize(Queries.GetSubPart(FramePart, Module->GetChildId(), 0));
                    for (const Bo_ns::TListObject& Item : Items) {
                        Pxd_ns::TUnitItemKey Key;
                        Key.DeviceID = 64;
                        Key.Kind = static_cast<uint16_t>(Kind);
                        Key.UnitID = kFrameID;
                        Key.PortOrItem = static_cast<uint16_t>(Item.id);
                        Idents.push_back(std::make_unique<Pxd_ns::TBUnitItemIdent>(Key));
                        Rows.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Idents.back().get()), 0,
                                                          UnicodeString(), Item.id));
                    }
                }
            Made = Rows.size();
        },
        [] {});
    if (Ctrl.GetObjectCount() != int32_t(kRows) || Made != kRows)
        State.SkipWithError("the frame did not list its 3,040 items");
}
BENCHMARK(BM_RowsOfAFrameWith40Modules)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("I/O unit controller: the rows of a frame carrying 40 modules of 64 keys, 4 displays "
                                "and 8 encoders (target: within 1.5x)");
    benchmark::Shutdown();
    return 0;
}
