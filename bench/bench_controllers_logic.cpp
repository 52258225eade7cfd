// The clock-logic list controller: 5,000 clock logics listed (UpdateObjectsList) and both cell texts of every row
// asked, against a plain loop over the same vector that reads the same labels and formats the same positions. Target:
// within 2x; the median ratio of the rounds is printed with the machine's load.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Logic/CtrlClockLogic.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr uint32_t kClockLogics = 5000;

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

// Made once and left to the end of the process: a console whose clock-logic vector holds 5,000 labelled elements.
Bo_ns::IBOBaseVector* ClockLogics() {
    static Bo_ns::IBOBaseVector* Made = []() -> Bo_ns::IBOBaseVector* {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_controllers_logic").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Pxd_ns::RegisterProjectClasses();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        auto* Root = new Pxd_ns::TPXProject(nullptr, 2, nullptr);
        EC_ns::SetECApplication(new TBenchApp);
        Pxd_ns::TPXDeviceVec* Consoles = Root->GetNetDevices();
        auto* Device = new Pxd_ns::TBaseDevice(Consoles);
        Consoles->InsertElem(Bo_ns::InvalidIndex, Device, false);
        Device->SetID(64, Bo_ns::sidNotify);
        Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
        auto* Logic = dynamic_cast<Pxd_ns::ILogic*>(Device->GetLogic());
        Bo_ns::IBOBaseVector* Clocks = Logic != nullptr ? Logic->GetClockLogics() : nullptr;
        if (Clocks == nullptr)
            return nullptr;
        for (uint32_t I = 1; I <= kClockLogics; ++I) {
            Bo_ns::IBlockObject* Clock = Clocks->Add(Bo_ns::InvalidIndex);
            if (Clock == nullptr)
                return nullptr;
            Clock->SetID(I, 0);
            dynamic_cast<Bo_ns::IVAQEditObject*>(Clock)->SetLabel(Platform::Format(u"Clock %u", I));
        }
        return Clocks;
    }();
    return Made;
}

void BM_ClockLogicListAndTexts(benchmark::State& State) {
    Bo_ns::IBOBaseVector* Clocks = ClockLogics();
    if (Clocks == nullptr || Clocks->Size() != kClockLogics) {
        State.SkipWithError("no clock logics");
        return;
    }
    Pxd_ns::TEditControllerClockLogic Controller(nullptr, nullptr);
    Controller.Initialize();
    Controller.SetEditMode(EC_ns::cmEdit);
    Controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Clocks));
    size_t Chars = 0;
    BenchAlternate::Run(
        State, "clock logics: listed with both texts / plain loop", 0,
        [&] {
            Controller.UpdateObjectsList();
            size_t Sum = 0;
            for (int32_t Row = 0; Row < Controller.GetObjectCount(); ++Row) {
                Bo_ns::IVAQEditObject* Object = Controller.GetObjectAt(Row);
                Sum += Controller.GetCellText(Object, 0).size() + Controller.GetCellText(Object, 1).size();
            }
            Chars = Sum;
            benchmark::DoNotOptimize(Sum);
        },
        [&] {
            size_t Sum = 0;
            for (uint32_t I = 0; I < Clocks->Size(); ++I) {
                auto* Object = dynamic_cast<Bo_ns::IVAQEditObject*>(Clocks->GetByIndex(I));
                Sum += Platform::Format(u"%d", int32_t(I + 1)).size() + Object->GetLabel().size();
            }
            benchmark::DoNotOptimize(Sum);
        },
        [] {});
    if (Controller.GetObjectCount() != int32_t(kClockLogics) || Chars == 0)
        State.SkipWithError("the controller did not list the clock logics");
    Controller.SetContext(nullptr);
    Controller.SetEditMode(EC_ns::cmOff);
}
BENCHMARK(BM_ClockLogicListAndTexts)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("clock-logic list: 5,000 rows listed with both cell texts (target: within 2x)");
    benchmark::Shutdown();
    return 0;
}
