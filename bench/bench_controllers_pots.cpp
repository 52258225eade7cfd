// The pot source tree: listing a mixer's 2,000 channel pots (the tree's rows filled for a target on the mixer) against
// the project's count and by-index queries for the same pots in a plain loop. Target: within 1.5x; the median ratio of
// the rounds is printed with the machine's load.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXPotProviders.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Pots/CtrlPotSourceTree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kChannelPots = 2000;
constexpr int32_t kChannelPotType = 3;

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

// Made once and left to the end of the process: a project with a console of one mixer whose 2,000 channel pots are
// offered by the mixer.
struct TPotsWorld {
    Pxd_ns::TPXProject* Root = nullptr;
    Pxd_ns::TBaseDevice* Device = nullptr;
    Pxd_ns::IPXObject* Mixer = nullptr;
    std::vector<std::unique_ptr<Pxd_ns::TPotProviderID>> Pots;
    uint32_t Offered = 0;
};

TPotsWorld& PotsWorld() {
    static TPotsWorld Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_controllers_pots").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Pxd_ns::RegisterProjectClasses();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        TPotsWorld World;
        World.Root = new Pxd_ns::TPXProject(nullptr, 2, nullptr);
        EC_ns::SetECApplication(new TBenchApp);
        Pxd_ns::TPXDeviceVec* Consoles = World.Root->GetNetDevices();
        World.Device = new Pxd_ns::TBaseDevice(Consoles);
        Consoles->InsertElem(Bo_ns::InvalidIndex, World.Device, false);
        World.Device->SetID(64, Bo_ns::sidNotify);
        World.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, World.Device, false);
        Pxd_ns::IVirtualMixer* Mixer = World.Device->AddVirtualMixer();
        World.Mixer = Mixer != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(Mixer->AsMixerBlockObject()) : nullptr;
        if (World.Mixer == nullptr)
            return World;
        auto* Space = dynamic_cast<Pxd_ns::IAllocProvider*>(World.Device);
        for (uint32_t I = 0; I < kChannelPots; ++I) {
            World.Pots.push_back(
                std::make_unique<Pxd_ns::TPotProviderID>(World.Mixer, kChannelPotType, 1, true, Space));
            World.Offered += (World.Pots.back()->GetPotID() & 0xFFFF) != 0 ? 1 : 0;
        }
        return World;
    }();
    return Made;
}

void BM_PotTreeListsAMixersChannelPots(benchmark::State& State) {
    TPotsWorld& World = PotsWorld();
    if (World.Mixer == nullptr || World.Offered == 0) {
        State.SkipWithError("no mixer or no channel pots");
        return;
    }
    Pxd_ns::TCtrlPotSourceTree Tree(nullptr, nullptr);
    Tree.Initialize();
    Tree.SetEditMode(EC_ns::cmEdit);
    Tree.SetLinkTarget(World.Mixer, static_cast<Pxd_ns::IVAQPotDropTarget*>(nullptr), nullptr);
    const Pxd_ns::TPotKindSet Channels{kChannelPotType};
    size_t Listed = 0;
    BenchAlternate::Run(
        State, "pots: channel pots listed / count and by-index queries", 0, [&] { Tree.UpdateObjectsList(); },
        [&] {
            uintptr_t Sum = 0;
            const size_t Count = World.Root->ListPotProviders(64, Channels);
            for (size_t I = 0; I < Count; ++I)
                Sum += reinterpret_cast<uintptr_t>(World.Root->GetPotProvider(64, Channels, I));
            benchmark::DoNotOptimize(Sum);
        },
        [&] {
            Listed = 0;
            for (int32_t Row = 0; Row < Tree.GetObjectCount(); ++Row)
                if (Pxd_ns::TPotNodeInfo* Node = Tree.NodeAt(Row);
                    Node != nullptr && Node->GetKind() == kChannelPotType)
                    ++Listed;
        });
    if (Listed != World.Offered) {
        std::fprintf(stderr, "pot tree: %zu of %u channel pots listed\n", Listed, World.Offered);
        State.SkipWithError("the tree did not list the mixer's channel pots");
    }
    std::fprintf(stderr, "pot tree: %u channel pots offered\n", World.Offered);
    Tree.SetEditMode(EC_ns::cmOff);
}
BENCHMARK(BM_PotTreeListsAMixersChannelPots)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("pot source tree: a mixer's channel pots listed (target: within 1.5x)");
    benchmark::Shutdown();
    return 0;
}
