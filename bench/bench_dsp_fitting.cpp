// The DSP fitting of generated consoles (S: about 250 blocks on 16 DSPs, M: about 1,000 on 64 DSPs in 4 modules, L:
// about 4,000 on 256 DSPs) beside two baselines in the same iterations: making the run's records through the class
// broker with no placement, and placing the same blocks' accounts from flat arrays with the Spread rating and the
// module channel check. Prints M against 1.5 x the first plus 10 x the second, M's time, and L / M; and the growth
// of each 4x step of blocks and DSPs, the two sizes in turn.
#include "TestSupport/FitConsoleGenerator.h"
#include "bench/Alternate.h"
#include "bench/MakeOnly.h"

#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fittingtest;
using Dspfunctions_ns::TDSPResource;

void SetUpOnce() {
    static const bool Done = [] {
        Bo_ns::InitPropertyInfo();
        RegisterProjectClasses();
        Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText(Dspfunctions_ns::TDSPFunctionsInfo::GetBuiltInText());
        return true;
    }();
    (void)Done;
}

// The blocks' used accounts in building order and the DSPs' capacities with their modules' channels.
struct TFlat {
    std::vector<TDSPResource> Need;
    std::vector<TDSPResource> Capacity;
    std::vector<size_t> ModuleOf;
    std::vector<std::array<int64_t, 2>> ModuleChannels;
};

// Every block on the DSP that rates best by the Spread rating, where the counters 0 to 4 and the module's
// channels allow it; the number placed.
size_t PlaceFlat(const TFlat& Flat) {
    std::vector<TDSPResource> Free = Flat.Capacity;
    std::vector<std::array<int64_t, 2>> Channels = Flat.ModuleChannels;
    size_t Placed = 0;
    for (const TDSPResource& Need : Flat.Need) {
        size_t Best = Free.size();
        double BestRate = 0.0;
        for (size_t D = 0; D < Free.size(); ++D) {
            const size_t M = Flat.ModuleOf[D];
            TDSPResource Before = Free[D];
            TDSPResource After;
            bool Fits = true;
            for (int32_t K = 0; K <= TDSPResource::rcCount && Fits; ++K) {
                After.SetValue(K, Before.GetValue(K) - Need.GetValue(K));
                Fits = After.GetValue(K) >= 0;
            }
            for (int32_t C = 0; C < 2 && Fits; ++C) {
                const int64_t Left = Channels[M][static_cast<size_t>(C)] - Need.GetValue(TDSPResource::rcChIn + C);
                Fits = Left >= 0;
                Before.SetValue(TDSPResource::rcChIn + C, static_cast<int32_t>(Channels[M][static_cast<size_t>(C)]));
                After.SetValue(TDSPResource::rcChIn + C, static_cast<int32_t>(Left));
            }
            if (!Fits)
                continue;
            const double Rate = TDSPResource::WeightedDelta(Before, After, Flat.Capacity[D], true);
            if (Rate != 0.0 && (Best == Free.size() || Rate > BestRate)) {
                Best = D;
                BestRate = Rate;
            }
        }
        if (Best == Free.size())
            continue;
        for (int32_t K = 0; K <= TDSPResource::rcCount; ++K)
            Free[Best].SetValue(K, Free[Best].GetValue(K) - Need.GetValue(K));
        for (int32_t C = 0; C < 2; ++C)
            Channels[Flat.ModuleOf[Best]][static_cast<size_t>(C)] -= Need.GetValue(TDSPResource::rcChIn + C);
        ++Placed;
    }
    return Placed;
}

struct TFitBench {
    std::unique_ptr<TFitConsole> Console;
    std::vector<const Bo_ns::TVAQClassID*> Classes;
    TFlat Flat;
    size_t Blocks = 0;
    bool Fitted = false;
};

TFitBench& Bench(char Size) {
    static std::map<char, std::unique_ptr<TFitBench>> Made;
    std::unique_ptr<TFitBench>& Slot = Made[Size];
    if (Slot)
        return *Slot;
    SetUpOnce();
    Slot = std::make_unique<TFitBench>();
    TFitBench& B = *Slot;
    B.Console = std::make_unique<TFitConsole>();
    GenerateFitConsole(*B.Console, FitBenchShape(Size), SeededPick(72));
    TFittingProcessor& Proc = *B.Console->Processor;
    // The blocks as built, for the flat placement.
    Proc.ResetFitting();
    for (uint32_t I = 0; I < Proc.GetUnassignedCount(); ++I)
        B.Flat.Need.push_back(Proc.GetUnassignedAt(I)->GetUsedResources());
    std::map<uint32_t, size_t> Modules;
    for (uint32_t D = 0; D < Proc.GetDSPCount(); ++D) {
        TDSP* DSP = Proc.GetDSPAt(D);
        B.Flat.Capacity.push_back(DSP->GetCapacity());
        auto [It, New] = Modules.emplace(DSP->GetID() >> 4, Modules.size());
        if (New) {
            const auto Channels = DSP->GetChannelCapacity();
            B.Flat.ModuleChannels.push_back({Channels.Values[0], Channels.Values[1]});
        }
        B.Flat.ModuleOf.push_back(It->second);
    }
    B.Fitted = Proc.UpdateFitting();
    B.Blocks = B.Flat.Need.size();
    B.Classes = BenchMakeOnly::RecordClasses(Proc);
    std::printf("%c: %zu blocks built, %u DSPs, %u unplaced, fitted %s, load %.2f\n", Size, B.Blocks,
                Proc.GetDSPCount(), Proc.GetUnassignedCount(), B.Fitted ? "yes" : "no", Proc.GetLoad());
    return B;
}

// Per iteration: the run, the make-only baseline and the flat placement, each timed on its own.
void BM_Fit(benchmark::State& State, char Size) {
    TFitBench& B = Bench(Size);
    BenchAlternate::TPair Make, Flat;
    for (auto _ : State) {
        const double Fit =
            BenchAlternate::Seconds([&] { benchmark::DoNotOptimize(B.Console->Processor->UpdateFitting()); });
        const double MakeOnly = BenchMakeOnly::MakeAndDropSeconds(B.Classes);
        const double Placing = BenchAlternate::Seconds([&] { benchmark::DoNotOptimize(PlaceFlat(B.Flat)); });
        for (auto* Pair : {&Make, &Flat}) {
            const double Base = Pair == &Make ? MakeOnly : Placing;
            Pair->Measured += Fit;
            Pair->Baseline += Base;
            ++Pair->Rounds;
            if (Pair->BestMeasured == 0 || Fit < Pair->BestMeasured)
                Pair->BestMeasured = Fit;
            if (Pair->BestBaseline == 0 || Base < Pair->BestBaseline)
                Pair->BestBaseline = Base;
        }
        State.SetIterationTime(Fit);
    }
    State.counters["blocks"] = static_cast<double>(B.Blocks);
    BenchAlternate::Keep(std::string(1, Size) + " fit/make-only", Make);
    BenchAlternate::Keep(std::string(1, Size) + " fit/flat", Flat);
}
BENCHMARK_CAPTURE(BM_Fit, S, 'S')->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Fit, M, 'M')->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_Fit, L, 'L')->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Growth per 4x step of blocks and DSPs: S against M and M against L, the two sizes of a step in turn in every
// round on the CPU clock (target: each step within 6x the time).
void BM_Growth(benchmark::State& State) {
    TFitBench& Small = Bench('S');
    TFitBench& Medium = Bench('M');
    TFitBench& Large = Bench('L');
    const auto Blocks = [](const TFitBench& B) { return static_cast<double>(B.Blocks); };
    BenchAlternate::TGrowth Steps[2] = {{"fitting S to M (blocks)", Blocks(Small), Blocks(Medium)},
                                        {"fitting M to L (blocks)", Blocks(Medium), Blocks(Large)}};
    TFitBench* Sizes[2][2] = {{&Small, &Medium}, {&Medium, &Large}};
    bool SmallFirst = true;
    for (auto _ : State) {
        double Total = 0;
        for (int Step = 0; Step < 2; ++Step) {
            double Times[2] = {};
            auto Fit = [&](int Big) {
                Times[Big] = BenchAlternate::Seconds(
                    [&] { benchmark::DoNotOptimize(Sizes[Step][Big]->Console->Processor->UpdateFitting()); });
            };
            BenchAlternate::InTurn(
                SmallFirst, [&] { Fit(0); }, [&] { Fit(1); });
            Steps[Step].Add(Times[0], Times[1]);
            Total += Times[0] + Times[1];
        }
        State.SetIterationTime(Total);
    }
    for (const auto& Step : Steps)
        BenchAlternate::Keep(Step);
}
BENCHMARK(BM_Growth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// M against its budget and L against M, by the means and by the best of each side.
void PrintTargets() {
    auto& Pairs = BenchAlternate::Pairs();
    const auto Make = Pairs.find("M fit/make-only");
    const auto Flat = Pairs.find("M fit/flat");
    const auto Large = Pairs.find("L fit/make-only");
    if (Make == Pairs.end() || Flat == Pairs.end() || Make->second.Rounds == 0)
        return;
    const double Rounds = Make->second.Rounds;
    const double Fit = Make->second.Measured / Rounds;
    const double Budget = 1.5 * Make->second.Baseline / Rounds + 10.0 * Flat->second.Baseline / Rounds;
    const double BestBudget = 1.5 * Make->second.BestBaseline + 10.0 * Flat->second.BestBaseline;
    std::printf("  M fit / (1.5 make-only + 10 flat)  %8.4fx %8.4fx (target 1)\n", Fit / Budget,
                Make->second.BestMeasured / BestBudget);
    std::printf("  M fit                               %8.2f ms %8.2f ms (target 100 ms)\n", Fit * 1000,
                Make->second.BestMeasured * 1000);
    if (Large != Pairs.end() && Large->second.Rounds != 0)
        std::printf("  L / M                               %8.2fx %8.2fx (target 20)\n",
                    Large->second.Measured / Large->second.Rounds / Fit,
                    Large->second.BestMeasured / Make->second.BestMeasured);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("DSP fitting, measured / baseline");
    PrintTargets();
    BenchAlternate::PrintGrowths("DSP fitting's growth per 4x step (target: within 6x the time)");
    benchmark::Shutdown();
    return 0;
}
