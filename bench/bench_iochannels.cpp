// The cached channel list of a unit with 1,024 channels: reading an entry of a built list, alternated with one shared
// lock and unlock of a TSRWLock (the floor of any guarded read). Printed: the read over the lock (target within 2x).
#include "Alternate.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQUtil/VAQSync.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace Pxd_ns;

constexpr uint32_t ChannelBenchCount = 1024;
constexpr int ChannelBenchReads = 1000;

// A unit whose channels are mono and stereo inputs, one after the other, each with its own range.
std::unique_ptr<TIOUnit> MakeChannelUnit() {
    auto Unit = std::make_unique<TIOUnit>(nullptr);
    for (uint32_t Index = 0; Index < ChannelBenchCount; ++Index) {
        auto* Channel = dynamic_cast<TIOChannel*>(Unit->GetChannels()->Add(0xFFFFFFFF));
        TAudioIDProviders* Providers = Channel->GetProviders();
        Providers->Add(0xFFFFFFFF);
        const uint32_t Format = Index % 2;
        TAudioIDCreationInfo Info(1, Format, TIOChannel::SubChannelsOfFormat(Format), false, Index * 2, 0, 1);
        Providers->GetProviderAt(0)->AssignRange(Info, 1);
        Channel->SetID(Index * 2, 0);
    }
    return Unit;
}

void BM_CachedChannelListEntry(benchmark::State& State) {
    std::unique_ptr<TIOUnit> Unit = MakeChannelUnit();
    const uint32_t Length = Unit->BuildChannelList(0x006);
    Vaqutil_ns::TSRWLock Lock;
    uint32_t Sum = 0;
    BenchAlternate::Run(
        State, "cached list entry",
        [&] {
            for (int Read = 0; Read < ChannelBenchReads; ++Read)
                Sum += Unit->GetChannelListEntry(static_cast<uint32_t>(Read) % Length, 0x006);
            benchmark::DoNotOptimize(Sum);
        },
        [&] {
            for (int Read = 0; Read < ChannelBenchReads; ++Read) {
                Lock.LockShared("bench");
                Lock.UnlockShared();
            }
            benchmark::ClobberMemory();
        });
    State.counters["length"] = static_cast<double>(Length);
}
BENCHMARK(BM_CachedChannelListEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    Bo_ns::InitVAQData();
    RegisterPXClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("measured / baseline");
    UnregisterPXClasses();
    return 0;
}
