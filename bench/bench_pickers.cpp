// Benchmarks of the audio source picker: pointing it at a console of four mixers with 4,000 sources and expanding
// the whole tree, against collecting the same audio ids with their texts and acceptance results in a plain loop
// (target: within 2x); and pointing it again at the same destination, which needs no rebuild, against the full
// targeting (target: at most 5 %). The logic source picker's build over all devices of 8 consoles with 2,000 logic
// sources each, run by the picker's own builder on this thread, against collecting the same logic ids and testing
// their acceptance with the same cache in a plain loop (target: within 1.5x), with the main thread's share of the
// build (its begin and end: at most 40 %). Qt runs off-screen.
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Threads.h"
#include "Plexor/EditorFrames/Qt/VAQAudioFrm.h"
#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "TestSupport/AudioSourceWorld.h"
#include "TestSupport/LogicSourceWorld.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Logic/LogicSourceRequirement.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>

namespace {

using namespace Editorframes_ns;

// The model's registrations and ports of the tests' console world, for the time of one benchmark.
struct TWorldSetup : pxtest::PXTest {
    TWorldSetup() { SetUp(); }
    ~TWorldSetup() override { TearDown(); }
    void TestBody() override {}
};

// Four mixers with buses, pre-fader sources, clean feeds and masters, and device-wide selectors, fixed processings
// and output functions: 4,000 mono sources in all.
astest::TDevice& AddLargeConsole(astest::TProject& Project) {
    astest::TDevice& Console = Project.AddDevice(1, u"Large");
    const uint32_t MixerTypes[] = {1, 2, 3, 15, 8, 11, 12};
    const uint32_t DeviceTypes[] = {16, 13, 7};
    for (uint8_t Mixer = 1; Mixer <= 4; ++Mixer)
        Console.AddMixer(Mixer, u"Mixer");
    int Sources = 0;
    for (int Round = 0; Sources < 4000; ++Round) {
        for (uint8_t Mixer = 1; Mixer <= 4 && Sources < 4000; ++Mixer, ++Sources)
            Console.AddProvider(MixerTypes[Round % 7], 0, 1, &Console.AddSource(Mixer));
        if (Sources < 4000) {
            Console.AddProvider(DeviceTypes[Round % 3], 0);
            ++Sources;
        }
    }
    return Console;
}

// Initialises every node of the tree, as expanding it all does.
size_t WalkAll(TVAQAudioFrm& Frame) {
    Vaqtree_ns::TVTNodeStore& Store = Frame.GetTree()->Nodes();
    size_t Nodes = 0;
    for (Vaqtree_ns::TVTNode* Node = Store.GetFirst(); Node != nullptr; Node = Store.GetNext(Node))
        ++Nodes;
    Frame.GetTree()->SyncRows();
    return Nodes;
}

void BM_TargetAndExpandAFourMixerConsole(benchmark::State& State) {
    TWorldSetup Setup;
    {
        astest::TProject Project;
        astest::TDevice& Console = AddLargeConsole(Project);
        TVAQAudioFrm Frame(nullptr);
        Frame.ProjectSource = [&Project] { return static_cast<Pxd_ns::IPXProject*>(&Project); };
        Pxd_ns::TAudioID Destination(0u, 0u);
        size_t Nodes = 0, Collected = 0;
        BenchAlternate::Run(
            State, "target a 4-mixer console of 4,000 sources and expand it / collect ids, texts, acceptance",
            [&] {
                Frame.SetLinkTarget(1, TAudioLinkObject{}, true, &Destination);
                Nodes = WalkAll(Frame);
            },
            [&] {
                Collected = 0;
                std::vector<std::unique_ptr<Pxd_ns::TAudioID>> IDs;
                std::vector<UnicodeString> Texts;
                for (const auto& Provider : Console.Providers) {
                    const uint32_t Count = ASProviderIDCount(*Provider);
                    for (uint32_t Index = 0; Index < Count; ++Index) {
                        auto* ID = dynamic_cast<Pxd_ns::TAudioID*>(Provider->GetAudioIDAt(Index));
                        IDs.push_back(SilentCopy(*ID));
                        Texts.push_back(IDs.back()->GetText(true, true, false, false));
                        Pxd_ns::TAudioIDContext Context;
                        Context.Device = &Console;
                        Collected += Destination.IsAcceptedHereIn(IDs.back().get(), Context) ? 1 : 0;
                    }
                }
                benchmark::DoNotOptimize(Texts.data());
            });
        State.counters["nodes"] = static_cast<double>(Nodes);
        State.counters["sources"] = static_cast<double>(Collected);

        // Pointed again at the same destination and link: no rebuild.
        Frame.SetLinkTarget(1, TAudioLinkObject{}, true, &Destination);
        WalkAll(Frame);
        double Full = 0, Again = 0;
        for (int Round = 0; Round < 5; ++Round) {
            Full += BenchAlternate::Seconds([&] {
                Frame.SetLinkTarget(1, TAudioLinkObject{}, true, &Destination);
                WalkAll(Frame);
            });
            Again += BenchAlternate::Seconds([&] { Frame.SetLinkTarget(1, TAudioLinkObject{}, false, &Destination); });
        }
        std::printf("re-targeting without rebuild / full targeting: %.2f %%\n", 100.0 * Again / Full);
    }
}
BENCHMARK(BM_TargetAndExpandAFourMixerConsole)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the logic source picker

struct TLogicWorldSetup : lstest::LogicWorldTest {
    using lstest::LogicWorldTest::Project;
    TLogicWorldSetup() { SetUp(); }
    ~TLogicWorldSetup() override { TearDown(); }
    void TestBody() override {}
};

// A console of two mixers with 2,000 logic sources: a key panel of 100 keys, and sources of device and mixer
// categories in turn, the mixer ones shared between the two mixers.
void AddLogicConsole(lstest::TProject& Project, uint32_t Number) {
    lstest::TDevice& Console = Project.AddDevice(Number, u"Console " + UnicodeString::FromUtf8(std::to_string(Number)));
    lstest::TMixer* Mixers[] = {&Console.AddMixer(1, u"Main"), &Console.AddMixer(2, u"Sub")};
    lstest::TCarrier& Panel = Console.AddCarrier(u"Panel");
    for (int Key = 0; Key < 100; ++Key)
        Panel.AddKey(Key % 5 == 4 ? 5 : 2, Key % 3 == 0 ? UnicodeString() : UnicodeString(u"Talk"));
    const uint8_t DeviceKinds[] = {2, 6, 11, 12, 13, 20, 21, 27, 28};
    const uint8_t MixerKinds[] = {10, 14, 19, 3, 7, 8, 4, 23, 15};
    for (int Source = 0; Source < 1900; ++Source) {
        const UnicodeString Name = u"Source " + UnicodeString::FromUtf8(std::to_string(Source));
        if (Source % 2 == 0)
            Console.AddSource(DeviceKinds[(Source / 2) % std::size(DeviceKinds)], Name);
        else
            Console.AddSource(MixerKinds[(Source / 2) % std::size(MixerKinds)], Name, Mixers[(Source / 2) % 2]);
    }
}

void BM_BuildTheLogicTreeOfAllDevices(benchmark::State& State) {
    TLogicWorldSetup Setup;
    lstest::TProject& Project = *Setup.Project;
    for (uint32_t Number = 1; Number <= 8; ++Number)
        AddLogicConsole(Project, Number);
    {
        lstest::TDevice& First = *Project.Devices.at(1);
        auto* Place = First.Own(new lstest::TOwner(&First, u"Place"));
        // A destination that asks for sources of every device.
        Pxd_ns::TLogicID Destination(Place);
        Destination.SetFlags(8);
        TVAQLogicFrame Frame(nullptr);
        Frame.ProjectSource = [&Project] { return static_cast<Pxd_ns::IPXProject*>(&Project); };
        Frame.SetHideUnlabeled(false);
        Frame.SetLinkTarget(1, TLogicLinkObject{}, true, &Destination);
        // The run the targeting set off goes, and the builder leaves the service: each round runs its steps here.
        TVAQLogicTreeBuilder& Builder = Frame.GetBuilder();
        Builder.Cancel();
        Builder.Detach();
        TLogicAcceptCache Cache;
        size_t Leaves = 0, Accepted = 0;
        // Every logic id of the project and its devices with its pattern, tested against the destination's
        // requirement with the cache when Test is set.
        auto CollectAll = [&](bool Test) {
            Cache.Clear();
            const Pxd_ns::TLogicSourceRequirement Requirement = Pxd_ns::GetSourceRequirement(&Destination, true);
            const UnicodeString Text = Requirement.ToText();
            if (Test)
                Accepted = 0;
            auto Collect = [&](Pxd_ns::IAllocProvider* Space, Bo_ns::IBlockObject* Block) {
                Pxd_ns::TLogicProviderIDs* Registry = Space->GetLogicProviderIDs();
                if (Registry == nullptr)
                    return;
                Pxd_ns::TLogicID ID(Block);
                for (const auto& Entry : Registry->Snapshot("bench")) {
                    ID.SetValue(Entry.Provider->GetLogicID());
                    const Pxd_ns::TLogicSourcePattern Pattern(&ID);
                    if (Test)
                        Accepted += Cache.Accepts(Pattern, Requirement, Text) ? 1 : 0;
                    else
                        benchmark::DoNotOptimize(Pattern.Pattern.data());
                }
            };
            Collect(Project.GetAllocProvider(), Project.AsPXO()->AsBlockObject());
            for (const auto& [Number, Device] : Project.Devices)
                Collect(Device, dynamic_cast<Bo_ns::IBlockObject*>(Device));
        };
        auto BuildOnce = [&] {
            Frame.LogicTarget().Stale = true;
            Builder.DoBeginTask();
            Builder.TaskRunLoop();
            Builder.DoEndTask();
        };
        double Main = 0, Whole = 0;
        BenchAlternate::Run(
            State, "logic tree of 8 consoles x 2,000 sources, all devices / collect ids, accept with the cache",
            [&] {
                Frame.LogicTarget().Stale = true;
                const double Start = BenchAlternate::ThreadSeconds();
                Builder.DoBeginTask();
                const double Begun = BenchAlternate::ThreadSeconds();
                Builder.TaskRunLoop();
                const double Walked = BenchAlternate::ThreadSeconds();
                Builder.DoEndTask();
                const double End = BenchAlternate::ThreadSeconds();
                Main += (Begun - Start) + (End - Walked);
                Whole += End - Start;
                Leaves = Builder.LeafCount();
            },
            [&] { CollectAll(true); });
        State.counters["leaves"] = static_cast<double>(Leaves);
        State.counters["accepted"] = static_cast<double>(Accepted);
        State.counters["tests"] = static_cast<double>(Builder.AcceptTests());
        std::printf("main thread's share of the logic tree build (begin + end): %.1f %%\n",
                    Whole > 0 ? 100.0 * Main / Whole : 0.0);
        // What the begin cannot go below: the ids and their patterns alone, which it takes from the project.
        double Patterns = 0, Builds = 0;
        for (int Round = 0; Round < 5; ++Round) {
            Patterns += BenchAlternate::Seconds([&] { CollectAll(false); });
            Builds += BenchAlternate::Seconds(BuildOnce);
        }
        std::printf("the ids and their patterns alone / the logic tree build: %.1f %%\n",
                    Builds > 0 ? 100.0 * Patterns / Builds : 0.0);
    }
}
BENCHMARK(BM_BuildTheLogicTreeOfAllDevices)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The heap keeps its pages for the whole run: a side that frees what it made at its end would otherwise give the
    // top of the heap back to the system, and whichever side runs next would pay for faulting the pages in again on
    // its thread's clock (the audio baseline's 4,000 ids and texts, freed at its end, made its rounds from 0.4 to 5 ms
    // depending on the heap's state).
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Audio and logic source pickers, measured over baseline");
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
