// A new project root, as every project read or opened starts from, against the default colour schemes it builds:
// the schemes are dropped from a kept root and built again, alternately with a whole new root in the same
// iterations. The ratio (schemes over root) is printed at the end, after the time of a new root alone.
#include "Alternate.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace Pxd_ns;

void Start() {
    static const bool Started = [] {
        Bo_ns::InitVAQData();
        RegisterProjectClasses();
        return true;
    }();
    (void)Started;
}

void BM_NewRoot(benchmark::State& State) {
    Start();
    auto Kept = std::make_unique<TPXProject>(nullptr, 3, nullptr);
    auto* Palettes = dynamic_cast<TColorPalettes*>(Kept->GetGlobalDataObject()->GetColorPalettes());
    if (Palettes == nullptr)
        throw std::runtime_error("the root has no colour schemes");
    BenchAlternate::Run(
        State, "schemes/root", 0, [&] { Palettes->CreateDefaults(); },
        [] {
            auto Root = std::make_unique<TPXProject>(nullptr, 3, nullptr);
            benchmark::DoNotOptimize(Root.get());
        },
        [&] { Palettes->Resize(0); });
    if (Palettes->Size() != 2)
        throw std::runtime_error("the default schemes were not built");
}

// A whole new root alone, made and dropped.
void BM_Root(benchmark::State& State) {
    Start();
    for (auto _ : State) {
        auto Root = std::make_unique<TPXProject>(nullptr, 3, nullptr);
        benchmark::DoNotOptimize(Root.get());
    }
}

} // namespace

BENCHMARK(BM_Root)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewRoot)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("Default colour schemes over a new root");
    benchmark::Shutdown();
    return 0;
}
