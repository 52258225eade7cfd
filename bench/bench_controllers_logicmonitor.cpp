// One sampling tick of a logic monitor set: a sample for 250 logic ids whose histories hold 1,000 entries each, then
// the history graph of all 250 cells of 200 pixels drawn into a recording canvas, against a plain loop that inserts
// the same 250 samples into std::maps and walks the same points into a buffer. Target: within 2x; the median ratio
// of the rounds is printed with the machine's load.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Shared/Services/VAQApp.h"
#include "TestSupport/RecordingCanvas.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Logic/LogicMonitorSet.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"
#include "VAQPXLogic/Logic/LogicMonitorStates.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kIDs = 250;
constexpr int kHistory = 1000;
constexpr int32_t kCellWidth = 200;
constexpr double kInterval = 20;

// The running application the controllers of the project model ask for.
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

// Made once and left to the end of the process: a project with one monitor set of 250 logic ids of device 2.
Pxd_ns::TPXLogicMonitorSet* MonitorSet() {
    static Pxd_ns::TPXLogicMonitorSet* Made = []() -> Pxd_ns::TPXLogicMonitorSet* {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_logicmonitor").string();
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
        Bo_ns::IBOBaseVector* Sets = Root->GetLogicMonitor()->GetMonitorSets();
        auto* Set =
            Sets != nullptr ? dynamic_cast<Pxd_ns::TPXLogicMonitorSet*>(Sets->Add(Bo_ns::InvalidIndex)) : nullptr;
        if (Set == nullptr)
            return nullptr;
        for (uint32_t I = 0; I < kIDs; ++I) {
            Set->IDs().AddNew(Set->IDs().Size());
            static_cast<Bo_ns::THexNum<unsigned int>&>(Set->IDs()[Set->IDs().Size() - 1]).SetValue(0x02000001 + I);
        }
        return Set;
    }();
    return Made;
}

void BM_LogicMonitorSamplingTick(benchmark::State& State) {
    Pxd_ns::TPXLogicMonitorSet* Set = MonitorSet();
    if (Set == nullptr || Set->IDs().Size() != kIDs) {
        State.SkipWithError("no monitor set");
        return;
    }
    Pxd_ns::TEditControllerLogicMonitorSet Controller(nullptr, nullptr);
    Controller.Initialize();
    Controller.SetEditMode(EC_ns::cmEdit);
    Controller.SetContext(Set->GetLogicIDs()->GetBlockObjectIntf2());
    // Half of the ids are on; each history holds 1,000 entries.
    for (uint32_t I = 0; I < kIDs; I += 2)
        Controller.UpdateState(0x02000001 + I, 1);
    double Time = 0;
    for (int I = 0; I < kHistory - 1; ++I)
        Controller.AddSample(Time += kInterval);
    // The baseline's maps, filled alike.
    std::vector<std::map<double, uint8_t>> Maps(kIDs);
    for (uint32_t I = 0; I < kIDs; ++I)
        for (const auto& [At, Value] : Controller.GetData().History.at(0x02000001 + I))
            Maps[I].emplace(At, Value);
    std::vector<Platform::TPoint> Buffer;
    Buffer.reserve(2002);
    vaqtest::TRecordingCanvas Canvas;
    Canvas.Calls.reserve(kIDs * 8);
    double BaseTime = Time;
    size_t Points = 0;
    BenchAlternate::Run(
        State, "logic monitor: sampling tick with 250 graphs / plain maps and points", 0,
        [&] {
            Controller.AddSample(Time += kInterval);
            Canvas.Calls.clear();
            for (int32_t Row = 0; Row < Controller.GetObjectCount(); ++Row) {
                bool DefaultDraw = true;
                const Platform::TRect Cell{300, Row * 18, 300 + kCellWidth, Row * 18 + 18};
                Controller.DrawCellText(Controller.GetObjectAt(Row), Canvas, 3, UnicodeString(), Cell, DefaultDraw);
            }
            benchmark::DoNotOptimize(Canvas.Calls.data());
        },
        [&] {
            BaseTime += kInterval;
            const double Start = BaseTime - double(kCellWidth - 1) * kInterval;
            size_t Sum = 0;
            for (uint32_t I = 0; I < kIDs; ++I) {
                std::map<double, uint8_t>& Map = Maps[I];
                if (Map.size() > 1000)
                    while (Map.size() > 900)
                        Map.erase(Map.begin());
                const uint8_t Value = uint8_t(I & 1 ? 0 : 1);
                Map[BaseTime] = Value;
                Map[0.0] = Value;
                const int32_t Top = int32_t(I) * 18;
                Buffer.clear();
                Buffer.push_back({300, Top + 18});
                for (auto Entry = Map.lower_bound(Start); Entry != Map.end(); ++Entry) {
                    const auto& [At, State] = *Entry;
                    if (At == 0.0)
                        continue;
                    const int32_t X = int32_t(std::trunc(300.5 + (At - Start) / kInterval));
                    const int32_t Y = State == 1 ? Top + 3 : Top + 18;
                    Buffer.push_back({X, Buffer.back().y});
                    Buffer.push_back({X, Y});
                }
                Buffer.push_back({300 + kCellWidth, Buffer.back().y});
                Sum += Buffer.size();
            }
            Points = Sum;
            benchmark::DoNotOptimize(Sum);
        },
        [] {});
    if (Points == 0 || Canvas.Calls.empty())
        State.SkipWithError("nothing was drawn");
    Controller.SetContext(nullptr);
    Controller.SetEditMode(EC_ns::cmOff);
}
BENCHMARK(BM_LogicMonitorSamplingTick)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios(
        "logic monitor: one sampling tick of 250 ids with 1,000 samples and their graphs (target: within 2x)");
    benchmark::Shutdown();
    return 0;
}
