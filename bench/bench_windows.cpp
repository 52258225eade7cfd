// Benchmarks of the window services: the idle pass of the action binding over a controller's 60 bound actions whose
// state did not change, against calling their 60 update handlers alone (the controller's list pass), interleaved; the
// pass must send no Qt change signal.
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Platform/CustomAction.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kActions = 60;

// A controller with 60 actions as the windows bind them: caption, hint, shortcut, enabled by the controller's set.
class TBenchController : public EC_ns::TVAQEditControllerBase {
public:
    TBenchController() : TVAQEditControllerBase(nullptr, nullptr) {
        for (int I = 0; I < kActions; ++I) {
            AddAction(
                200 + I, UnicodeString::FromUtf8("ECA_BENCH_" + std::to_string(I)),
                UnicodeString::FromUtf8("&Action number " + std::to_string(I)), [](Platform::TCustomAction*) {},
                I < 26 ? 0x4041u + static_cast<uint32_t>(I) : 0,
                u"Does the thing|Does the thing to the selected objects");
            if (I % 3 != 0)
                SetActionSet(EnabledActions(), {200 + I});
        }
    }
    uint32_t GetControllerKind() override { return 0x01120001; }
};

void BM_IdlePassOverSixtyActions(benchmark::State& State) {
    TBenchController Controller;
    Platform::TActionList& List = Controller.GetActionList();
    Vaqforms_ns::TVAQActionBinding Binding;
    std::vector<QAction*> Peers;
    for (size_t I = 0; I < List.Count(); ++I)
        Peers.push_back(Binding.Peer(List.At(I)));
    Binding.RegisterList(&List);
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
                List.UpdateActions();
        });
    const BenchAlternate::TPair& Pair = BenchAlternate::Pairs()["idle pass / handlers"];
    const double PerAction = 1e9 / (static_cast<double>(Pair.Rounds) * kPasses * kActions);
    State.counters["pass ns/action"] = Pair.Measured * PerAction;
    State.counters["handler ns/action"] = Pair.Baseline * PerAction;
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
