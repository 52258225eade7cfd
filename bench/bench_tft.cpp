// The TFT scene's element manager: looking up 20,000 existing elements by id (in id order and shuffled) against
// std::map::find of the same ids, and making 20,000 elements under one background and clearing them against
// inserting and erasing the same ids in a std::map of heap nodes with child vectors. Targets: 1.5x and 3x; the
// ratios are printed.
#include "Alternate.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Vaqpxgl;

constexpr uint32_t kCount = 20000;
constexpr uint32_t kBackground = 65536;

std::vector<uint32_t> Ids(bool Shuffled) {
    std::vector<uint32_t> List;
    for (uint32_t I = 0; I < kCount; ++I)
        List.push_back(MakeElemID(5000 + I, I % 16));
    if (Shuffled)
        std::shuffle(List.begin(), List.end(), std::mt19937(7));
    return List;
}

void Lookup(benchmark::State& State, bool Shuffled) {
    TGLScene Scene;
    TVAQPXGLElemManager Manager(&Scene);
    IGLElem* Background = Manager.GetOrCreateElem(kBackground, nullptr, 1000, 0)->GetElem();
    std::map<uint32_t, void*> Plain;
    const std::vector<uint32_t> Order = Ids(false);
    for (uint32_t Id : Order) {
        TGLElemInfo* Info = Manager.GetOrCreateElem(Id, Background, 1, 0);
        Plain.emplace(Id, Info);
    }
    const std::vector<uint32_t> Asked = Ids(Shuffled);
    uintptr_t Sum = 0;
    auto Measured = [&] {
        for (uint32_t Id : Asked)
            Sum += reinterpret_cast<uintptr_t>(Manager.GetOrCreateElem(Id, Background, 1, 0));
    };
    auto Baseline = [&] {
        for (uint32_t Id : Asked)
            Sum += reinterpret_cast<uintptr_t>(Plain.find(Id)->second);
    };
    BenchAlternate::Run(State,
                        Shuffled ? "GetOrCreateElem shuffled / map::find" : "GetOrCreateElem in order / map::find",
                        Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
}

void BM_LookupInOrder(benchmark::State& State) {
    Lookup(State, false);
}
void BM_LookupShuffled(benchmark::State& State) {
    Lookup(State, true);
}
BENCHMARK(BM_LookupInOrder)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupShuffled)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// The baseline's tree: heap nodes that keep their children, in a map by id.
struct TNode {
    TNode* Parent = nullptr;
    std::vector<TNode*> Children;
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

void BM_CreateAndClear(benchmark::State& State) {
    TGLScene Scene;
    TVAQPXGLElemManager Manager(&Scene);
    const std::vector<uint32_t> Order = Ids(false);
    size_t Made = 0;
    auto Measured = [&] {
        IGLElem* Background = Manager.GetOrCreateElem(kBackground, nullptr, 1000, 0)->GetElem();
        for (uint32_t Id : Order)
            Made += Manager.GetOrCreateElem(Id, Background, 1, 0) != nullptr;
        Manager.Clear();
        // The slots the page's elements queued as they died.
        Manager.GetOrCreateElem(kBackground, nullptr, 1000, 0);
        Manager.Clear();
    };
    auto Baseline = [&] {
        std::map<uint32_t, TNode*> Plain;
        auto* Root = new TNode;
        Plain.emplace(kBackground, Root);
        for (uint32_t Id : Order) {
            auto* Node = new TNode;
            Node->Parent = Root;
            Root->Children.push_back(Node);
            Made += Plain.emplace(Id, Node).second;
        }
        for (auto At = Plain.begin(); At != Plain.end();) {
            delete At->second;
            At = Plain.erase(At);
        }
    };
    BenchAlternate::Run(State, "20,000 elements made and cleared / map of nodes", Measured, Baseline);
    benchmark::DoNotOptimize(Made);
}
BENCHMARK(BM_CreateAndClear)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("TFT element manager / std::map, targets 1.5x (lookups) and 3x (make and clear)");
    benchmark::Shutdown();
    return 0;
}
