// Benchmarks of the audio source picker: pointing it at a console of four mixers with 4,000 sources and expanding
// the whole tree, against collecting the same audio ids with their texts and acceptance results in a plain loop
// (target: within 2x); and pointing it again at the same destination, which needs no rebuild, against the full
// targeting (target: at most 5 %). Qt runs off-screen.
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Threads.h"
#include "Plexor/EditorFrames/Qt/VAQAudioFrm.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "TestSupport/AudioSourceWorld.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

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

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Audio source picker, measured over baseline");
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
