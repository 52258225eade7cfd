// Controller rows and actions: 100,000 rows refilled, all selected and each looked up by its object, against a hash map
// of the same object pointers; a tree of 10,000 browse rows made new at every fill, refilled with 1,000 of them
// selected (found again after the refill) against the same refill with nothing selected.
#include "Alternate.h"
#include "BenchDefinitions.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "Shared/Services/VAQServiceThreadsCount.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/DeviceUnitWalk.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOConfig.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Global/CtrlObjGroups.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitSignals.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"
#include "VAQPXLogic/Nodes/CtrlIOUnitBrowseData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t kRows = 100000;

// Stand-alone rows, made once.
std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>>& Rows() {
    static std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>> rows = [] {
        std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>> made;
        made.reserve(kRows);
        for (int32_t i = 0; i < kRows; ++i)
            made.push_back(std::make_unique<Bo_ns::TVAQEditObjectDummy>(u"Row", i, 0));
        return made;
    }();
    return rows;
}

class TRowsController : public EC_ns::TVAQEditControllerBase {
public:
    TRowsController() : TVAQEditControllerBase(nullptr, nullptr) {}

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*, uint16_t) override {
        uint32_t id = 0;
        for (const auto& row : Rows())
            List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(row.get()), id++));
    }
};

// The baseline: the rows' pointers into a hash map, all marked selected, each looked up.
int64_t Baseline() {
    std::unordered_map<const void*, int32_t> index;
    index.reserve(kRows);
    std::vector<const void*> list;
    list.reserve(kRows);
    int32_t i = 0;
    for (const auto& row : Rows()) {
        list.push_back(row.get());
        index.emplace(static_cast<Bo_ns::IVAQEditObject*>(row.get()), i++);
    }
    std::vector<uint8_t> selected(list.size(), 1);
    int64_t sum = 0;
    for (const auto& row : Rows())
        sum += index.find(static_cast<Bo_ns::IVAQEditObject*>(row.get()))->second + selected[0];
    return sum;
}

// Each iteration refills the controller, selects all and looks every row up; the baseline runs
// alongside, untimed, and the ratio of the two is reported.
void BM_RefillSelectAllAndIndexOfEach(benchmark::State& state) {
    Rows();
    TRowsController controller;
    controller.SetEditMode(EC_ns::cmEdit);
    double oursSeconds = 0;
    double baseSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        controller.UpdateObjectsList();
        controller.SelectAll(false);
        int64_t sum = 0;
        for (const auto& row : Rows())
            sum += controller.IndexOfObject(row.get());
        benchmark::DoNotOptimize(sum);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto b0 = std::chrono::steady_clock::now();
        int64_t base = Baseline();
        benchmark::DoNotOptimize(base);
        const auto b1 = std::chrono::steady_clock::now();
        controller.ClearSelection(false);
        state.ResumeTiming();
        if (controller.GetObjectCount() != kRows) {
            state.SkipWithError("rows missing");
            break;
        }
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        baseSeconds += std::chrono::duration<double>(b1 - b0).count();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    if (baseSeconds > 0)
        state.counters["ratio_to_hash_map"] = oursSeconds / baseSeconds;
}
BENCHMARK(BM_RefillSelectAllAndIndexOfEach)->Unit(benchmark::kMillisecond);

constexpr int32_t kBrowseRows = 10000;
constexpr int32_t kBrowseSelected = 1000;

// The I/O unit browser's way with rows: every fill makes a new browse row per unit port (16 ports per unit) and the
// list holds its own copy of each (made through the class broker), as node rows are held; so a selected row's
// object is gone after a refill and only its identity (IsSame) finds the new row that stands for it.
class TBrowseController : public EC_ns::TVAQEditControllerBase {
public:
    TBrowseController() : TVAQEditControllerBase(nullptr, nullptr) {}

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*, uint16_t) override {
        for (int32_t I = 0; I < kBrowseRows; ++I) {
            Px_ctrls::TCtrlIOUnitBrowseData Row;
            const auto Unit = static_cast<uint16_t>(I / 16 + 1);
            const auto Port = static_cast<uint16_t>(I % 16 + 1);
            Row.SetKey(Pxd_ns::TUnitItemKey{1, 0, 1, Unit, Port});
            Row.ItemAddr = Pxd_ns::TUnitItemAddr(1, Unit, Port);
            Row.RowKind = 2;
            Bo_ns::TListObject Entry(static_cast<Bo_ns::IVAQEditObject*>(&Row), nullptr, true);
            Entry.id = uint32_t(I + 1);
            List.push_back(std::move(Entry));
        }
    }
};

// Each round: the refill with every tenth row selected (and found again), and the same refill with nothing selected,
// in turn on the thread's CPU clock. The counter "reselected" tells how many of the 1,000 the refill found again.
void BM_RefillReselectBrowseRows(benchmark::State& State) {
    Bo_ns::InitPropertyInfo();
    Px_ctrls::RegisterControllerNodeClasses();
    TBrowseController Selected;
    TBrowseController Plain;
    for (TBrowseController* Controller : {&Selected, &Plain}) {
        Controller->SetEditMode(EC_ns::cmEdit);
        Controller->UpdateObjectsList();
    }
    std::vector<int32_t> Every10th;
    for (int32_t I = 0; I < kBrowseSelected; ++I)
        Every10th.push_back(I * (kBrowseRows / kBrowseSelected));
    int64_t Reselected = 0;
    BenchAlternate::Run(
        State, "browse refill 1,000 of 10,000 selected", 0,
        [&] {
            Selected.UpdateObjectsList();
            Reselected = Selected.GetSelectedCount();
        },
        [&] { Plain.UpdateObjectsList(); },
        [&] {
            std::vector<int32_t> Old;
            Selected.GetSelectionIndices(Old);
            Selected.SetSelectionIndices(Every10th, Old, false);
            Plain.ClearSelection(false);
        });
    State.counters["reselected"] = double(Reselected);
    Px_ctrls::UnregisterControllerNodeData();
    Bo_ns::DeinitPropertyInfo();
}
BENCHMARK(BM_RefillReselectBrowseRows)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

// ---- The digital level of an I/O unit controller: action 115 on a device of 200 units of 64 digital channels each,
// against writing "Headroom" on the same channels in a plain loop. Target: within 1.5x.
namespace {

constexpr uint32_t kLevelUnits = 200;
constexpr uint32_t kLevelChannels = 64;
constexpr uint32_t kLevelPart = 7301;

struct TLevelDevice {
    std::unique_ptr<Pxd_ns::TPXProject> Root;
    Pxd_ns::TBaseDevice* Device = nullptr;
    std::vector<Pxd_ns::TIOUnit*> Units;
};

TLevelDevice& LevelDevice() {
    static TLevelDevice Made = [] {
        namespace fs = std::filesystem;
        static std::string Folder = (fs::temp_directory_path() / "bench_controllers_levels").string();
        fs::create_directories(Folder + "/defs");
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        std::ofstream(Folder + "/defs/master.xml")
            << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
        std::string Channels;
        for (uint32_t C = 0; C < kLevelChannels; ++C)
            Channels += "<CHANNEL Name=\"In " + std::to_string(C + 1) + "\" Offset=\"" + std::to_string(C) +
                        "\" Range=\"1\" Type=\"5\" Format=\"0\" Assoc=\"1\"/>";
        std::ofstream(Folder + "/defs/parts.xml")
            << "<HARDWARE><DEFINES><DEFINE type=\"DigitalSignals\" Name=\"AES\" Value=\"5\"/></DEFINES><PARTLIST>"
               "<PART typeid=\""
            << kLevelPart
            << "\" name=\"Card\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" "
               "NAME=\"B\"><SIGNAL SignalID=\"1\" Type=\"1\" Output=\"0\">"
            << Channels << "</SIGNAL></FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>";
        BenchDefinitions::Import(Folder);
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        Pxd_ns::RegisterProjectClasses();
        TLevelDevice Device;
        Device.Root = std::make_unique<Pxd_ns::TPXProject>(nullptr, 2, nullptr);
        auto* List = Device.Root->GetNetDevices();
        Device.Device = new Pxd_ns::TBaseDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, Device.Device, false);
        Device.Device->SetID(64, Bo_ns::sidNotify);
        for (uint32_t U = 0; U < kLevelUnits; ++U)
            Device.Units.push_back(Pxd_ns::TIOUnit::AsIOUnit(
                Device.Device->InsertIOUnit(kLevelPart, U + 1, 0, 0, nullptr, nullptr, nullptr)));
        if (Device.Units.back() == nullptr || Device.Units.back()->GetChannels()->Size() != kLevelChannels)
            std::fprintf(stderr, "the units have not their channels: the figures measure less\n");
        return Device;
    }();
    return Made;
}

class TLevelController : public Pxd_ns::TVAQEditCtrlOUnitBase {
public:
    TLevelController() : TVAQEditCtrlOUnitBase(nullptr, nullptr) {}
};

// Each round: action 115 over the 200 units and the plain loop over the same channels, in turn on the thread's CPU
// clock; each side writes a level of its own (0-19 and 40-59, the next one every round), so that every channel changes
// on both sides whichever runs first.
void BM_DigitalLevelAction(benchmark::State& State) {
    TLevelDevice& Made = LevelDevice();
    TLevelController Controller;
    Controller.GetDigitalSignalTypes();
    int32_t Level = 0;
    BenchAlternate::Run(
        State, "digital level of 200 x 64 channels", 0,
        [&] {
            EC_ns::TVAQEditCtrlDragObject* Drag = Controller.GetDragObject(115);
            for (Pxd_ns::TIOUnit* Unit : Made.Units)
                Drag->AddDragSrcObj(static_cast<Bo_ns::IVAQEditObject*>(Unit));
            Drag->SetParameter(u"Level", Level);
            benchmark::DoNotOptimize(Controller.ExecuteAction(115, Drag));
        },
        [&] {
            const Bo_ns::TVAQPropertyData Value(Level + 40);
            for (Pxd_ns::TIOUnit* Unit : Made.Units) {
                auto* Channels = Unit->GetChannels();
                for (uint32_t C = 0, N = Channels->Size(); C < N; ++C)
                    if (auto* Channel = dynamic_cast<Pxd_ns::TIOChannel*>(Channels->GetByIndex(C)))
                        Channel->SetPropData(u"Headroom", Value);
            }
            benchmark::ClobberMemory();
        },
        [&] { Level = (Level + 1) % 20; });
}
BENCHMARK(BM_DigitalLevelAction)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

// ---- The signal list of a device of 2,048 signals (32 units of 64 channels): the rows shown against listing the
// port signals into a plain list (target: within 1.5x), and every row complete on two workers against reading the
// same texts in a plain loop on one thread (target: within 1.0x). Each prints after it the floor that the fill's own
// work puts under it ("floor of ..."), measured in the same run.
namespace {

constexpr uint32_t kSignalUnits = 32;
constexpr uint32_t kAllSignals = 0xC0000003;

struct TSignalsBench {
    std::unique_ptr<Pxd_ns::TPXProject> Root;
    Pxd_ns::TBaseDevice* Device = nullptr;
    std::unique_ptr<Vaqapp::TVAQAppBase> App;
    std::unique_ptr<Vaqsvc_threads::TVAQServiceThreads> Threads;
};

TSignalsBench& SignalsBench() {
    static TSignalsBench Made = [] {
        LevelDevice(); // the part and the project classes
        TSignalsBench Bench;
        Bench.Root = std::make_unique<Pxd_ns::TPXProject>(nullptr, 2, nullptr);
        auto* List = Bench.Root->GetNetDevices();
        Bench.Device = new Pxd_ns::TBaseDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, Bench.Device, false);
        Bench.Device->SetID(65, Bo_ns::sidNotify);
        for (uint32_t U = 0; U < kSignalUnits; ++U)
            Bench.Device->InsertIOUnit(kLevelPart, U + 1, 0, 0, nullptr, nullptr, nullptr);
        Vaqsvc_threads::SetServiceCommandLine(std::vector<UnicodeString>{u"-cpu", u"2"});
        Bench.Threads = std::make_unique<Vaqsvc_threads::TVAQServiceThreads>(nullptr);
        Bench.Threads->Init(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
        Bench.App = std::make_unique<Vaqapp::TVAQAppBase>(0);
        Bench.App->AddService({u"Threads", Bench.Threads.get(), Vaqsvc_threads::IVAQServiceThreads::GetServiceID()});
        Bench.App->StartUp();
        Vaqsvc_threads::SetServiceCommandLine(std::nullopt);
        EC_ns::SetECApplication(Bench.App.get());
        return Bench;
    }();
    return Made;
}

Pxd_ns::IIOConfig* SignalsConfig() {
    Bo_ns::IBlockObject* Config = SignalsBench().Device->GetIOConfig();
    return Config != nullptr ? dynamic_cast<Pxd_ns::IIOConfig*>(Config) : nullptr;
}

std::unique_ptr<Pxd_ns::TVAQEditCtrlIOUnitSignals> SignalsController() {
    auto Controller = std::make_unique<Pxd_ns::TVAQEditCtrlIOUnitSignals>(nullptr, nullptr);
    Controller->Initialize();
    Controller->SetSignalFilter(kAllSignals);
    Controller->SetEditMode(EC_ns::cmEdit);
    Controller->SetContext(SignalsBench().Device);
    return Controller;
}

// The baseline of the rows shown: the device's signal listing into a plain list.
uint32_t PlainSignalList(Pxd_ns::IIOConfig& Config) {
    Bo_ns::TObjectsList List(nullptr, u"Plain");
    return Config.ListPortSignals(Pxd_ns::TUnitItemAddr(), &List, kAllSignals);
}

// A job that does nothing: what a row's job costs the thread that makes and pushes it.
class TEmptyJob : public Vaqsvc_threads::TQueuedJob {
public:
    using TQueuedJob::TQueuedJob;
    void DoTheWork() override {}
    void Free() override { delete this; }
    bool AutoFree() override { return true; }
};

// What a row's job reads at least, as plain code: its channel found again from the device by unit and id while the
// device's unit list is held, then the channel's label with its unit, its name, its format and its link.
struct TFloorRow {
    uint16_t Unit = 0;
    uint16_t ID = 0;
    UnicodeString Label, Name;
    bool Stereo = false, Linked = false;
};

class TFloorReadJob : public Vaqsvc_threads::TQueuedJob {
public:
    TFloorReadJob(Vaqsvc_threads::IJobQueue* Queue, Pxd_ns::TBaseDevice& Device, TFloorRow& Row)
        : TQueuedJob(Queue), FDevice(Device), FRow(Row) {}
    void DoTheWork() override {
        Pxd_ns::TUnitWalk Walk(FDevice);
        auto* Unit = Bo_ns::MemoCast<Pxd_ns::TIOUnit>(FDevice.GetIOUnitByID(FRow.Unit));
        auto* Channel =
            Unit != nullptr ? Bo_ns::MemoCast<Pxd_ns::TIOChannel>(Unit->GetChannels()->GetByID(FRow.ID)) : nullptr;
        if (Channel == nullptr)
            return;
        FRow.Label = Channel->GetLabelText(true);
        FRow.Name = Channel->GetName();
        FRow.Stereo = Channel->GetAudioFormat() == 1;
        FRow.Linked = Channel->GetDeviceLink() != nullptr;
    }
    void Free() override { delete this; }
    bool AutoFree() override { return true; }

private:
    Pxd_ns::TBaseDevice& FDevice;
    TFloorRow& FRow;
};

// What a fill of the rows cannot go below, as plain code: the device's signal listing into a temporary list; for each
// signal its unit, a node (kept from the round before, as the controller keeps its nodes) given the signal and its key,
// the row that holds the node under its name, and a job made for the node and pushed into the queue (64 at a time);
// and the channel's own display order looked up by name (its unit's once per unit where it has none). Answers the
// bundle of the jobs, which the caller cancels.
class TFillFloor {
public:
    // Without DisplayOrder the display orders are left out, to show what their lookups by name cost.
    // MakeJob, when given, makes each row's job (row number, signal); else a job that does nothing.
    using TMakeJob = std::function<Vaqsvc_threads::IThreadedJob*(size_t Row, Pxd_ns::IPXObject& Signal)>;
    uint32_t Fill(Pxd_ns::IIOConfig& Config, Vaqsvc_threads::IJobQueue& Queue, uint8_t DeviceID,
                  bool DisplayOrder = true, const TMakeJob& MakeJob = nullptr) {
        Bo_ns::TObjectsList Signals(nullptr, u"TmpObjs");
        Config.ListPortSignals(Pxd_ns::TUnitItemAddr(), &Signals, kAllSignals);
        Bo_ns::TObjectsList Rows(nullptr, u"Rows");
        const UnicodeString RowName(u"IOUnitSignal");
        const uint32_t Bundle = Queue.NewBundle();
        std::vector<Vaqsvc_threads::IThreadedJob*> Jobs;
        Bo_ns::IVAQPropertyManager* LastParent = nullptr;
        size_t At = 0;
        for (const Bo_ns::TListObject& Entry : Signals) {
            auto* Object = Bo_ns::MemoCast<Pxd_ns::IPXObject>(Entry.GetEditObject());
            Pxd_ns::IIOUnit* Unit = Object->GetIOUnit();
            const auto SignalID = static_cast<uint16_t>(Object->AsBlockObject()->GetID());
            if (At == FNodes.size())
                FNodes.push_back(std::make_unique<Pxd_ns::TIOUnitSignalNode>());
            Pxd_ns::TIOUnitSignalNode& Node = *FNodes[At++];
            Node.SetRefObject(Object);
            Pxd_ns::TUnitItemKey Key;
            Key.DeviceID = DeviceID;
            Key.UnitID = Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID()) : 0;
            Key.PortOrItem = SignalID;
            Node.SetKey(Key);
            Rows.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&Node), SignalID, RowName));
            Jobs.push_back(MakeJob ? MakeJob(At - 1, *Object) : new TEmptyJob(&Queue));
            if (Jobs.size() == 64) {
                Queue.PushAll(Jobs, Bundle);
                Jobs.clear();
            }
            if (auto* Channel = DisplayOrder ? Bo_ns::MemoCast<Pxd_ns::TIOChannel>(Entry.GetEditObject()) : nullptr) {
                Bo_ns::IVAQPropertyManager* Props = Channel->AsPropertyManager();
                if (!Props->FindProperty(u"DisplayOrder", false).IsValid() && Props->GetParentManager() != LastParent) {
                    LastParent = Props->GetParentManager();
                    benchmark::DoNotOptimize(LastParent->FindProperty(u"DisplayOrder").IsValid());
                }
            }
        }
        Queue.PushAll(Jobs, Bundle);
        return Bundle;
    }

private:
    std::vector<std::unique_ptr<Pxd_ns::TIOUnitSignalNode>> FNodes;
};

// Each round: the rows shown (the fill on the calling thread, its jobs pushed for the workers) and the plain listing,
// in turn on the thread's CPU clock. The jobs of a round are cancelled before the next, untimed. Then the floor: the
// fill's own work as plain code (TFillFloor) against the plain listing, and the rows shown against it, in turn.
void BM_SignalRowsShown(benchmark::State& State) {
    Pxd_ns::IIOConfig* Config = SignalsConfig();
    auto Controller = SignalsController();
    uint32_t Listed = 0;
    BenchAlternate::Run(
        State, "signal rows shown / plain listing", 0, [&] { Controller->UpdateObjectsList(); },
        [&] { benchmark::DoNotOptimize(Listed = PlainSignalList(*Config)); }, [&] { Controller->CancelInitJobs(); });
    Controller->CancelInitJobs();
    State.counters["rows"] = Controller->GetObjectCount();
    State.counters["listed"] = Listed;

    Vaqsvc_threads::IJobQueue& Queue = *SignalsBench().Threads->GetJobQueue();
    const auto DeviceID = static_cast<uint8_t>(SignalsBench().Device->GetDeviceID());
    TFillFloor Floor;
    std::vector<double> FloorToPlain, ShownToFloor, FloorTimes, UnorderedToPlain;
    bool FloorFirst = true;
    for (int Round = 0; Round < 20; ++Round) {
        uint32_t Bundle = 0;
        double FloorTime = 0, Plain = 0;
        BenchAlternate::InTurn(
            FloorFirst,
            [&] {
                FloorTime = BenchAlternate::Seconds([&] { Bundle = Floor.Fill(*Config, Queue, DeviceID); });
                Queue.CancelBundle(Bundle, 0, nullptr);
            },
            [&] { Plain = BenchAlternate::Seconds([&] { benchmark::DoNotOptimize(PlainSignalList(*Config)); }); });
        const double Shown = BenchAlternate::Seconds([&] { Controller->UpdateObjectsList(); });
        Controller->CancelInitJobs();
        const double Unordered = BenchAlternate::Seconds([&] { Bundle = Floor.Fill(*Config, Queue, DeviceID, false); });
        Queue.CancelBundle(Bundle, 0, nullptr);
        FloorTimes.push_back(FloorTime);
        FloorToPlain.push_back(FloorTime / Plain);
        ShownToFloor.push_back(Shown / FloorTime);
        UnorderedToPlain.push_back(Unordered / Plain);
    }
    std::printf("floor of the rows shown (listing, unit, node and key, named row, pushed job, display order per "
                "signal) / plain listing: %.2fx (%.3f ms), of which without the display orders looked up by name "
                "%.2fx; rows shown / that floor: %.2fx (medians of 20 rounds)\n",
                BenchAlternate::Median(FloorToPlain), BenchAlternate::Median(FloorTimes) * 1e3,
                BenchAlternate::Median(UnorderedToPlain), BenchAlternate::Median(ShownToFloor));
}
BENCHMARK(BM_SignalRowsShown)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// A channel's source text and its mute mark: the mute logics of its first output routing (the second's for a stereo
// channel without a first).
size_t SourceAndMute(Pxd_ns::TIOChannel& Channel) {
    size_t Length = Channel.AsPropertyManager()->GetPropText(u"Source", nullptr, u"").size();
    const bool Output = Channel.IsOutputChannel();
    Pxd_ns::IOutputRouting* Routing = Output ? Channel.GetOutputRouting(0) : nullptr;
    if (Routing == nullptr && Output && Channel.GetAudioFormat() == 1)
        Routing = Channel.GetOutputRouting(1);
    Pxd_ns::IPXObject* Object = Routing != nullptr ? Routing->GetRoutingPXObject() : nullptr;
    if (Object != nullptr && Object->AsPropertyManager()->HasProperty(u"MuteLogics"))
        Length += (Object->AsPropertyManager()->GetPropValue<uint32_t>(u"MuteLogics") & 0xFF) != 0 ? 1 : 0;
    return Length;
}

// The texts of every row, read in a plain loop on one thread: a channel's hardware label with its unit, its label,
// its format, its source, the mute logics of its first output routing (the second's for a stereo channel without a
// first) and its device link.
size_t PlainSignalTexts(const Bo_ns::TObjectsList& List) {
    size_t Length = 0;
    for (const Bo_ns::TListObject& Entry : List)
        if (auto* Channel = dynamic_cast<Pxd_ns::TIOChannel*>(Entry.GetEditObject())) {
            Length += Channel->GetLabelText(true).size();
            Length += Channel->GetName().size();
            Length += Channel->GetAudioFormat() == 1 ? 6 : 4;
            Length += SourceAndMute(*Channel);
            Length += Channel->GetDeviceLink() != nullptr ? 6 : 0;
        }
    return Length;
}

// The source and mute texts of every channel of the list, in a plain loop: what the editing thread reads itself.
size_t PlainSourceAndMuteTexts(const Bo_ns::TObjectsList& List) {
    size_t Length = 0;
    for (const Bo_ns::TListObject& Entry : List)
        if (auto* Channel = dynamic_cast<Pxd_ns::TIOChannel*>(Entry.GetEditObject()))
            Length += SourceAndMute(*Channel);
    return Length;
}

// Each round: from the fill until every row is complete (the workers' jobs ended and the texts they leave to the
// editing thread, source and mute mark, read as the view asks for them), and the same texts read in a plain loop on
// one thread, in turn on the steady clock: the workers' time is what is measured, so neither side's CPU clock tells it.
void BM_SignalRowsCompleteOnTwoWorkers(benchmark::State& State) {
    Pxd_ns::IIOConfig* Config = SignalsConfig();
    auto Controller = SignalsController();
    Vaqsvc_threads::IJobQueue* Queue = SignalsBench().Threads->GetJobQueue();
    Bo_ns::TObjectsList List(nullptr, u"Plain");
    Config->ListPortSignals(Pxd_ns::TUnitItemAddr(), &List, kAllSignals);
    // The baseline of every round below: the texts of every row in a plain loop, on the steady clock.
    const auto PlainLoopSeconds = [&] {
        const double Start = BenchAlternate::WallSeconds();
        benchmark::DoNotOptimize(PlainSignalTexts(List));
        return BenchAlternate::WallSeconds() - Start;
    };
    size_t Complete = 0;
    // The measured side's three steps on the steady clock, summed over the rounds: the fill, the wait for the jobs,
    // and the editing thread's source and mute texts.
    double Fill = 0, Jobs = 0, Editing = 0;
    BenchAlternate::RunOn(
        &BenchAlternate::WallSeconds, State, "signal rows complete on 2 workers / plain loop (steady clock)", 0,
        [&] {
            const double Start = BenchAlternate::WallSeconds();
            Controller->UpdateObjectsList();
            const double Filled = BenchAlternate::WallSeconds();
            Queue->WaitForBundle(Controller->GetInitBundle(), 1, nullptr);
            const double Done = BenchAlternate::WallSeconds();
            Fill += Filled - Start;
            Jobs += Done - Filled;
            Complete = 0;
            for (int32_t Row = 0, Rows = Controller->GetObjectCount(); Row < Rows; ++Row)
                if (Bo_ns::IVAQEditObject* Object = Controller->GetObjectAt(Row)) {
                    benchmark::DoNotOptimize(
                        Controller->GetCellText(Object, Pxd_ns::TVAQEditCtrlIOUnitSignals::colSource));
                    Complete +=
                        Pxd_ns::TVAQEditCtrlIOUnitSignals::NodeState(*Controller->NodeAt(Row)) == Pxd_ns::sigDone;
                }
            Editing += BenchAlternate::WallSeconds() - Done;
        },
        [&] { benchmark::DoNotOptimize(PlainSignalTexts(List)); }, [&] { Controller->CancelInitJobs(); });
    Controller->CancelInitJobs();
    State.counters["complete"] = double(Complete);
    const double Rounds = State.iterations() > 0 ? double(State.iterations()) : 1;
    State.counters["fill_ms"] = Fill / Rounds * 1e3;
    State.counters["jobs_ms"] = Jobs / Rounds * 1e3;
    State.counters["editing_ms"] = Editing / Rounds * 1e3;

    // The floor while the editing thread reads the source and mute texts itself: the fill's own work as plain code
    // (TFillFloor, the jobs it pushes cancelled untimed) and those texts in a plain loop, against the plain loop of
    // every text, in turn on the steady clock.
    const auto DeviceID = static_cast<uint8_t>(SignalsBench().Device->GetDeviceID());
    TFillFloor Floor;
    std::vector<double> FloorToPlain, FillTimes, TextTimes, PlainTimes;
    bool FloorFirst = true;
    for (int Round = 0; Round < 20; ++Round) {
        double FillTime = 0, TextTime = 0, PlainTime = 0;
        BenchAlternate::InTurn(
            FloorFirst,
            [&] {
                double Start = BenchAlternate::WallSeconds();
                const uint32_t Bundle = Floor.Fill(*Config, *Queue, DeviceID);
                FillTime = BenchAlternate::WallSeconds() - Start;
                Queue->CancelBundle(Bundle, 0, nullptr);
                Start = BenchAlternate::WallSeconds();
                benchmark::DoNotOptimize(PlainSourceAndMuteTexts(List));
                TextTime = BenchAlternate::WallSeconds() - Start;
            },
            [&] { PlainTime = PlainLoopSeconds(); });
        FillTimes.push_back(FillTime);
        TextTimes.push_back(TextTime);
        PlainTimes.push_back(PlainTime);
        FloorToPlain.push_back((FillTime + TextTime) / PlainTime);
    }
    std::printf("floor of every row complete (the fill's own work %.3f ms + the editing thread's source and mute texts "
                "%.3f ms) / plain loop (%.3f ms): %.2fx (medians of 20 rounds)\n",
                BenchAlternate::Median(FillTimes) * 1e3, BenchAlternate::Median(TextTimes) * 1e3,
                BenchAlternate::Median(PlainTimes) * 1e3, BenchAlternate::Median(FloorToPlain));

    // The same, with the rows read as the view reads them: right after the fill, not after the last job. A row no
    // worker has taken yet is completed on the spot, one a worker is filling is waited for; the jobs' end is waited
    // for at the end (nothing in the program waits for it before it reads).
    std::vector<double> ViewToPlain, ViewFill, ViewRead, ViewEnd;
    bool ViewFirst = true;
    for (int Round = 0; Round < 20; ++Round) {
        double Filled = 0, Read = 0, Ended = 0, PlainTime = 0;
        BenchAlternate::InTurn(
            ViewFirst,
            [&] {
                const double Start = BenchAlternate::WallSeconds();
                Controller->UpdateObjectsList();
                const double Listed = BenchAlternate::WallSeconds();
                for (int32_t Row = 0, Rows = Controller->GetObjectCount(); Row < Rows; ++Row)
                    if (Bo_ns::IVAQEditObject* Object = Controller->GetObjectAt(Row))
                        benchmark::DoNotOptimize(
                            Controller->GetCellText(Object, Pxd_ns::TVAQEditCtrlIOUnitSignals::colSource));
                const double Shown = BenchAlternate::WallSeconds();
                Queue->WaitForBundle(Controller->GetInitBundle(), 1, nullptr);
                const double Done = BenchAlternate::WallSeconds();
                Filled = Listed - Start;
                Read = Shown - Listed;
                Ended = Done - Shown;
                Controller->CancelInitJobs();
            },
            [&] { PlainTime = PlainLoopSeconds(); });
        ViewFill.push_back(Filled);
        ViewRead.push_back(Read);
        ViewEnd.push_back(Ended);
        ViewToPlain.push_back((Filled + Read + Ended) / PlainTime);
    }
    std::printf("every row complete, read as the view reads them (fill %.3f ms, the rows read %.3f ms, the jobs' end "
                "%.3f ms) / plain loop: %.2fx (medians of 20 rounds)\n",
                BenchAlternate::Median(ViewFill) * 1e3, BenchAlternate::Median(ViewRead) * 1e3,
                BenchAlternate::Median(ViewEnd) * 1e3, BenchAlternate::Median(ViewToPlain));

    // The floor with the workers' share as plain code: the fill's own work (TFillFloor) pushing for each row a job
    // that reads what a worker reads (TFloorReadJob), the editing thread's source and mute texts read at once after
    // the fill while the workers run, then the jobs' end; against the plain loop, in turn on the steady clock.
    std::vector<TFloorRow> FloorRows(List.size());
    auto& Device = *SignalsBench().Device;
    const TFillFloor::TMakeJob MakeReadJob = [&](size_t Row, Pxd_ns::IPXObject& Signal) {
        TFloorRow& Each = FloorRows.at(Row);
        Pxd_ns::IIOUnit* Unit = Signal.GetIOUnit();
        Each.Unit = Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID()) : 0;
        Each.ID = static_cast<uint16_t>(Signal.AsBlockObject()->GetID());
        return new TFloorReadJob(Queue, Device, Each);
    };
    std::vector<double> ThreadedToPlain;
    bool ThreadedFirst = true;
    for (int Round = 0; Round < 20; ++Round) {
        double Threaded = 0, PlainTime = 0;
        BenchAlternate::InTurn(
            ThreadedFirst,
            [&] {
                const double Start = BenchAlternate::WallSeconds();
                const uint32_t Bundle = Floor.Fill(*Config, *Queue, DeviceID, true, MakeReadJob);
                benchmark::DoNotOptimize(PlainSourceAndMuteTexts(List));
                Queue->WaitForBundle(Bundle, 1, nullptr);
                Threaded = BenchAlternate::WallSeconds() - Start;
            },
            [&] { PlainTime = PlainLoopSeconds(); });
        ThreadedToPlain.push_back(Threaded / PlainTime);
    }
    std::printf("floor of every row complete with the workers' reads as plain jobs / plain loop: %.2fx (%.2f-%.2f; "
                "medians and range of 20 rounds)\n",
                BenchAlternate::Median(ThreadedToPlain),
                *std::min_element(ThreadedToPlain.begin(), ThreadedToPlain.end()),
                *std::max_element(ThreadedToPlain.begin(), ThreadedToPlain.end()));
}
BENCHMARK(BM_SignalRowsCompleteOnTwoWorkers)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

// ---- The I/O unit browser: the unit list (mode 7) of a device of 2,000 units, and the port list (mode 6) of a unit
// of 1,000 ports each wired to a unit of its own, against the device's listings and the partner lookups in a plain
// loop. Target: within 1.5x each.
namespace {

constexpr uint32_t kBrowsePorts = 1000;
constexpr uint32_t kBrowseUnits = 2000;
constexpr uint32_t kPatchPart = 7401, kLinkPart = 7402;

struct TBrowseBench {
    std::unique_ptr<Pxd_ns::TPXProject> Root;
    Pxd_ns::TBaseDevice* Device = nullptr;
    Pxd_ns::TIOUnit* Patch = nullptr;
};

TBrowseBench& BrowseBench() {
    static TBrowseBench Made = [] {
        SignalsBench(); // the application the controllers ask
        namespace fs = std::filesystem;
        static std::string Folder = (fs::temp_directory_path() / "bench_controllers_browse").string();
        fs::create_directories(Folder + "/defs");
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        std::ofstream(Folder + "/defs/master.xml")
            << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
        std::string Ports;
        for (uint32_t P = 1; P <= kBrowsePorts; ++P)
            Ports += "<INTERFACE PortID=\"" + std::to_string(P) + "\" Name=\"P" + std::to_string(P) +
                     "\" Type=\"HUBPORT\"/>";
        std::ofstream(Folder + "/defs/parts.xml")
            << "<HARDWARE><RELATIONS><RELATION key=\"HUBPORT\" terms=\"CARDLINK\"/></RELATIONS><PARTLIST>"
               "<PART typeid=\""
            << kPatchPart << "\" name=\"Patch\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
            << "<FUNCTIONBLOCK ID=\"0\" NAME=\"B\">" << Ports << "</FUNCTIONBLOCK></PART><PART typeid=\"" << kLinkPart
            << "\" name=\"Link\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" "
               "NAME=\"B\"><INTERFACE PortID=\"1\" Name=\"L\" Type=\"CARDLINK\"/></FUNCTIONBLOCK></PART>"
               "</PARTLIST></HARDWARE>";
        BenchDefinitions::Import(Folder);
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        Px_ctrls::RegisterControllerNodeClasses();
        TBrowseBench Bench;
        Bench.Root = std::make_unique<Pxd_ns::TPXProject>(nullptr, 2, nullptr);
        auto* List = Bench.Root->GetNetDevices();
        Bench.Device = new Pxd_ns::TBaseDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, Bench.Device, false);
        Bench.Device->SetID(66, Bo_ns::sidNotify);
        Bench.Patch =
            Pxd_ns::TIOUnit::AsIOUnit(Bench.Device->InsertIOUnit(kPatchPart, 1, 0, 0, nullptr, nullptr, nullptr));
        uint32_t Wired = 0;
        for (uint32_t U = 2; U <= kBrowseUnits; ++U) {
            auto* Unit =
                Pxd_ns::TIOUnit::AsIOUnit(Bench.Device->InsertIOUnit(kLinkPart, U, 0, 0, nullptr, nullptr, nullptr));
            if (Unit != nullptr && Bench.Patch != nullptr && U - 1 <= kBrowsePorts)
                Wired += Bench.Patch->ConnectPort(static_cast<uint16_t>(U - 1), Unit, 1, false);
        }
        if (Wired != kBrowsePorts || Bench.Device->GetIOUnitCount() != kBrowseUnits)
            std::fprintf(stderr, "the browse device is not complete: the figures measure less\n");
        return Bench;
    }();
    return Made;
}

std::unique_ptr<Pxd_ns::TVAQEditCtrlIOUnitBrowse> BrowseController(uint32_t Mode, Bo_ns::IBlockObject* Context) {
    auto Controller = std::make_unique<Pxd_ns::TVAQEditCtrlIOUnitBrowse>(nullptr, nullptr);
    Controller->Initialize();
    Controller->SetEditMode(EC_ns::cmEdit);
    Controller->SetBrowseMode(Mode);
    Controller->SetContext(Context);
    return Controller;
}

// The units of the device in its order with their labels.
size_t PlainUnitList(Pxd_ns::TBaseDevice& Device) {
    size_t Length = 0;
    for (uint32_t I = 0, N = Device.GetIOUnitCount(); I < N; ++I)
        if (Pxd_ns::TIOUnit* Unit = Pxd_ns::TIOUnit::AsIOUnit(Device.GetIOUnitAt(I)))
            Length += Unit->GetName(false).size();
    return Length;
}

// The device's port listing of the unit and, per port, its partner with its label, port name and location.
size_t PlainPortList(Pxd_ns::TBaseDevice& Device, Pxd_ns::TIOUnit& Unit) {
    Bo_ns::TObjectsList Ports(nullptr, u"Plain");
    Device.ListUnitPortItems(Pxd_ns::TUnitItemAddr(66, 1, 0), 0, Ports);
    size_t Length = 0;
    for (const Bo_ns::TListObject& Entry : Ports) {
        uint16_t FarPort = 0;
        Pxd_ns::IIOUnit* Far = Unit.GetConnectedUnitAndPort(static_cast<uint16_t>(Entry.id), FarPort);
        Far = Far != nullptr ? Pxd_ns::TIOUnit::FindComponentUnit(Far, FarPort) : nullptr;
        if (Pxd_ns::TIOUnit* Partner = Pxd_ns::TIOUnit::AsIOUnit(Far))
            Length += Partner->GetName(false).size() + Partner->GetPortName(FarPort).size() +
                      Partner->GetPropValue<uint32_t>(u"LocationID");
    }
    return Length;
}

void BM_BrowseUnitList(benchmark::State& State) {
    TBrowseBench& Bench = BrowseBench();
    auto Controller = BrowseController(7, Bench.Device);
    BenchAlternate::Run(
        State, "browser unit list of 2,000 units", [&] { Controller->UpdateObjectsList(); },
        [&] { benchmark::DoNotOptimize(PlainUnitList(*Bench.Device)); });
    State.counters["rows"] = Controller->GetObjectCount();
}
BENCHMARK(BM_BrowseUnitList)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_BrowsePortList(benchmark::State& State) {
    TBrowseBench& Bench = BrowseBench();
    auto Controller = BrowseController(6, Bench.Patch);
    BenchAlternate::Run(
        State, "browser port list of 1,000 wired ports", [&] { Controller->UpdateObjectsList(); },
        [&] { benchmark::DoNotOptimize(PlainPortList(*Bench.Device, *Bench.Patch)); });
    State.counters["rows"] = Controller->GetObjectCount();
}
BENCHMARK(BM_BrowsePortList)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// ---- check states of the object groups over the current objects

constexpr uint32_t kTagGroups = 100;
constexpr uint32_t kTaggedObjects = 5000;

// A project root with the tag manager; the objects that carry tags are its children.
class TTagRoot : public Bo_ns::TBlockObject, public Pxd_ns::IPXProject {
public:
    TTagRoot() : TBlockObject(nullptr, 0x77) {
        if (!Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TObjectTag))
            Bo_ns::RegisterObjectTagClasses(*Bo_ns::GetClassBroker());
        Manager = std::make_unique<Bo_ns::TObjectTagManager>(this, 3, nullptr);
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
    Pxd_ns::IPXObject* AsPXO() override { return nullptr; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    Bo_ns::IItemRegister* AsIR() override { return nullptr; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return Manager.get(); }
    Pxd_ns::IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t) override { return nullptr; }
    std::unique_ptr<Bo_ns::TObjectTagManager> Manager;
};

// A taggable object whose tag the root's manager keeps.
class TTaggedObject : public Bo_ns::TBlockObject, public Bo_ns::TVAQEditObject, public Pxd_ns::IVAQTaggableObject {
public:
    TTaggedObject(TTagRoot& Root, uint32_t ID) : TBlockObject(&Root, ID), FRoot(Root) {}
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
    UnicodeString GetLabel() override { return u"Object"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    Bo_ns::IObjectTag* GetObjectTag(bool Create) override {
        Bo_ns::IObjectTag* Tag = FRoot.Manager->GetTag(this);
        return Tag != nullptr || !Create ? Tag : FRoot.Manager->AddTag(this);
    }
    bool DeleteTagIfEmpty() override { return false; }
    bool IsTaggableClass() override { return true; }
    bool HasTag() override { return GetObjectTag(false) != nullptr; }
    bool ClearTag() override { return false; }

private:
    TTagRoot& FRoot;
};

// Finds the objects by their id path.
class TTaggedLookup : public Bo_ns::IVAQDataObjects {
public:
    bool OnObjectDestroyed(Bo_ns::IBlockObject*) override { return false; }
    bool OnObjectDeleted(Bo_ns::IBlockObject*) override { return false; }
    void OnObjectIDChanged(Bo_ns::IBlockObject*, uint32_t, uint32_t) override {}
    Bo_ns::IBlockObject* FindByUID(Bo_ns::TUID* UID) override {
        auto Found = ByPath.find(UID->ToString());
        return Found != ByPath.end() ? Found->second : nullptr;
    }
    std::map<UnicodeString, Bo_ns::IBlockObject*> ByPath;
};

// The controller over a given group vector (the bench has no application project).
class TBenchObjGroups : public Pxd_ns::TEditControllerObjGroups {
public:
    TBenchObjGroups() : TEditControllerObjGroups(nullptr, nullptr) {}

protected:
    bool CheckContext(Bo_ns::IBlockObject*&) override { return true; }
};

struct TTagWorld {
    TTagWorld() {
        Bo_ns::SetVAQDataObjects(&Lookup);
        Bo_ns::TObjectGroups& Groups = Root.Manager->Groups();
        while (Groups.Size() < kTagGroups)
            Groups.Add(Bo_ns::InvalidIndex)->SetID(Groups.GetHighestUniqueID(1, 255), 0);
        for (uint32_t I = 0; I < kTaggedObjects; ++I) {
            Objects.push_back(std::make_unique<TTaggedObject>(Root, I + 1));
            Lookup.ByPath[Bo_ns::TUID(nullptr, 0, Objects.back().get()).ToString()] = Objects.back().get();
            Bo_ns::IObjectTag* Tag = Objects.back()->GetObjectTag(true);
            Tag->AddGroup(static_cast<uint8_t>(I % kTagGroups + 1));
            Tag->AddGroup(static_cast<uint8_t>((I * 7) % kTagGroups + 1));
            Tags.push_back(Tag);
            Current.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Objects.back().get())));
        }
        Controller.SetEditMode(EC_ns::cmEdit);
        Controller.SetContext(&Groups);
        Controller.SetOption(Pxd_ns::TEditControllerObjGroups::ecoCheckBoxes);
        Controller.SetObjects(Current);
    }
    TTagRoot Root;
    TTaggedLookup Lookup;
    std::vector<std::unique_ptr<TTaggedObject>> Objects;
    std::vector<Bo_ns::IObjectTag*> Tags;
    Bo_ns::TObjectsList Current;
    TBenchObjGroups Controller;
};

// Made once and kept to the end of the process: the objects hang below the root.
TTagWorld& TagWorld() {
    static TTagWorld* World = new TTagWorld();
    return *World;
}

// Each round: the check state of every group row over the current objects, against a plain loop testing the same
// group ids in the same tags.
void BM_GroupCheckStates(benchmark::State& State) {
    TTagWorld& World = TagWorld();
    BenchAlternate::TPair Pair;
    int64_t Sum = 0;
    for (auto _ : State) {
        const double Measured = BenchAlternate::Seconds([&] {
            for (int32_t Row = 0; Row < World.Controller.GetObjectCount(); ++Row)
                Sum += World.Controller.GetCheckState(Row);
        });
        const double Baseline = BenchAlternate::Seconds([&] {
            for (uint32_t ID = 1; ID <= kTagGroups; ++ID) {
                size_t Holding = 0;
                for (Bo_ns::IObjectTag* Tag : World.Tags)
                    Holding += Tag->HasGroup(ID) ? 1 : 0;
                Sum += Holding == 0 ? 0 : (Holding == World.Tags.size() ? 2 : 4);
            }
        });
        BenchAlternate::Add(Pair, Measured, Baseline);
        State.SetIterationTime(Measured);
    }
    benchmark::DoNotOptimize(Sum);
    if (World.Controller.GetCurrentObjects().size() != kTaggedObjects ||
        World.Controller.GetObjectCount() != static_cast<int32_t>(kTagGroups))
        State.SkipWithError("objects or groups missing");
    BenchAlternate::Keep("group check states of 100 groups over 5,000 objects / plain loop", Pair);
}
BENCHMARK(BM_GroupCheckStates)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Platform::SetMainThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("browse rows refilled with 1,000 of 10,000 selected against none (target: within 2x); "
                                "the I/O unit browser's lists against the device's listings (target: within 1.5x); "
                                "the object groups' check states against a plain loop (target: within 2x); "
                                "action 115's digital level against a plain loop (target: within 1.5x); "
                                "the signal rows shown against the plain listing (target: within 1.5x); every signal "
                                "row complete on two workers against a plain loop on one thread (target: within 1.0x)");
    benchmark::Shutdown();
    return 0;
}
