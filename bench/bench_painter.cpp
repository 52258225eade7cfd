// The unit painter's store: 100,000 commands stored with indexing into 20,000 item groups, then 100,000 lookups,
// against pushing the same commands into a std::deque and looking the same keys up in a std::map, in the same run.
#include "Alternate.h"

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t kCommands = 100000;
constexpr uint32_t kItems = 20000;

const std::vector<TPaintCmd>& Commands() {
    static const std::vector<TPaintCmd> List = [] {
        std::vector<TPaintCmd> Out;
        Out.reserve(kCommands);
        for (uint32_t I = 0; I < kCommands; ++I) {
            TPaintCmd& Cmd = Out.emplace_back();
            Cmd.SetCmdType(2);
            Cmd.UnitAddr = TUnitItemAddr(7, 0);
            Cmd.PortInfo = TUnitItemAddr(7, static_cast<uint16_t>(I % kItems + 1));
            Cmd.X2 = 10;
            Cmd.Y2 = 10;
        }
        return Out;
    }();
    return List;
}

void BM_StoreAndFind(benchmark::State& State) {
    const std::vector<TPaintCmd>& Source = Commands();
    std::unique_ptr<TPaintCmdStorage> Store;
    std::unique_ptr<std::deque<TPaintCmd>> Plain;
    std::unique_ptr<std::map<uint32_t, TPaintCmd*>> Index;
    size_t Found = 0;
    auto Measured = [&] {
        Store = std::make_unique<TPaintCmdStorage>();
        for (const TPaintCmd& Cmd : Source)
            Store->StorePaintCmd(UnitItemKey(Cmd.PortInfo), Cmd, true);
        for (const TPaintCmd& Cmd : Source)
            Found += Store->FindCmd(UnitItemKey(Cmd.PortInfo), ipaLink, Cmd.RefAddr, Cmd.EmbedAddr) != EmptyPaintCmd();
    };
    auto Baseline = [&] {
        Plain = std::make_unique<std::deque<TPaintCmd>>();
        Index = std::make_unique<std::map<uint32_t, TPaintCmd*>>();
        for (const TPaintCmd& Cmd : Source)
            Index->try_emplace(UnitItemKey(Cmd.PortInfo), &Plain->emplace_back(Cmd));
        for (const TPaintCmd& Cmd : Source)
            Found += Index->find(UnitItemKey(Cmd.PortInfo)) != Index->end();
    };
    // The containers of the last round go before the next, untimed.
    auto Prepare = [&] {
        Store.reset();
        Plain.reset();
        Index.reset();
    };
    BenchAlternate::Run(State, "store 100k + find 100k", 0, Measured, Baseline, Prepare);
    Prepare();
    if (Found != size_t{2} * kCommands * State.iterations())
        State.SkipWithError("a lookup missed");
}
BENCHMARK(BM_StoreAndFind)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("store + FindCmd / (std::deque + std::map), target 2x");
    benchmark::Shutdown();
    return 0;
}
