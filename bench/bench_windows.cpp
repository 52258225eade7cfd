// Benchmarks of the window services: the idle pass of the action binding over 60 bound actions whose state did not
// change, against calling their 60 update handlers alone, interleaved; the pass must send no Qt change signal.
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Platform/CustomAction.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kActions = 60;

// 60 actions as a controller has them: caption, hint, shortcut, and an update handler that asks an enabled set.
struct TActions {
    Platform::TActionList List;
    std::bitset<256> Enabled;
    uint64_t Updates = 0;

    TActions() {
        for (int I = 0; I < kActions; ++I) {
            auto Action = std::make_unique<Platform::TCustomAction>();
            Action->Tag = I;
            Action->Caption = UnicodeString::FromUtf8("&Action number " + std::to_string(I));
            Action->Hint = u"Does the thing|Does the thing to the selected objects";
            Action->ShortCut = I < 26 ? 0x4041u + static_cast<uint32_t>(I) : 0;
            Action->OnExecute = [](Platform::TCustomAction*) {};
            List.Add(std::move(Action));
            Enabled.set(static_cast<size_t>(I), I % 3 != 0);
        }
        List.OnUpdate = [this](Platform::TCustomAction* Action) {
            ++Updates;
            Action->Enabled = Enabled.test(static_cast<size_t>(Action->Tag));
            Action->Checked = false;
        };
    }
};

void BM_IdlePassOverSixtyActions(benchmark::State& State) {
    TActions Actions;
    Vaqforms_ns::TVAQActionBinding Binding;
    std::vector<QAction*> Peers;
    for (int I = 0; I < kActions; ++I)
        Peers.push_back(Binding.Peer(Actions.List.At(static_cast<size_t>(I))));
    Binding.RegisterList(&Actions.List);
    Binding.UpdateActionsNow(); // the first pass copies everything
    uint64_t Changes = 0;
    QObject Counter;
    for (QAction* Peer : Peers)
        QObject::connect(Peer, &QAction::changed, &Counter, [&Changes] { ++Changes; });
    constexpr int kPasses = 100;
    BenchAlternate::Run(
        State, "idle pass / handlers",
        [&] {
            for (int I = 0; I < kPasses; ++I)
                Binding.UpdateActionsNow();
        },
        [&] {
            for (int I = 0; I < kPasses; ++I)
                Actions.List.UpdateActions();
        });
    State.counters["changed signals"] = static_cast<double>(Changes);
    if (Changes != 0)
        State.SkipWithError("an idle pass without changes sent Qt change signals");
}
BENCHMARK(BM_IdlePassOverSixtyActions)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
    BenchAlternate::PrintRatios("Window services, measured over baseline");
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
