// Reading 250 filled fader channels of a console through binary32, beside two baselines of the same rounds: making
// the same channels through the class broker with no byte read, and the generic read of a block tree with as many
// objects and bytes.
// Target: the channels' read within 1.5x of the two baselines together. Also the time to construct 250 channels.
#include "Alternate.h"
#include "GenericTree.h"
#include "MakeOnly.h"
#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "fuzz/FaderChFuzz.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t ChannelCount = 250;

void Start() {
    static const bool Started = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterProjectClasses();
        InitProjectFileVersion();
        return true;
    }();
    (void)Started;
}

template <class TRoot>
std::unique_ptr<Platform::TMemoryStream> WriteStream(TRoot& Root) {
    auto Stream = std::make_unique<Platform::TMemoryStream>();
    Bo_ns::TBinaryFilter32 Writer(Stream.get(), Bo_ns::bffNoJobs, &Bo_ns::ProjectFileVersion);
    Writer.Write(u"BO", &Root);
    return Stream;
}

template <class TRoot>
int16_t ReadStream(Platform::TMemoryStream& Stream, TRoot& Root) {
    Stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 Reader(&Stream, Bo_ns::bffNoJobs, &Bo_ns::ProjectFileVersion);
    return Reader.Read(u"BO", &Root, false);
}

// The rounds' figures: channels over make only + generic read, channels over make only; the construction times.
BenchAlternate::TPair ToBoth, ToMake;
std::vector<double> Constructs;
size_t ObjectCount = 0, ImageBytes = 0, GenericBytes = 0;

// Each round reads the channels into an empty console and, the two sides in turn first, reads the generic tree of as
// many objects and bytes and makes the same objects through the broker (each read's teardown counted with it); then
// it times the construction of 250 channels in a console of their own.
void BM_ReadFaderChannels(benchmark::State& State) {
    Start();
    pxfuzz::TFaderChFuzzConsole Source;
    Source.Fill(ChannelCount);
    auto Image = WriteStream(Source);
    const std::vector<const Bo_ns::TVAQClassID*> Classes = BenchMakeOnly::RecordClasses(Source);
    // A generic tree of as many objects and bytes.
    auto GenericStream = BenchGeneric::MatchingImage(Classes.size(), Image->Size(),
                                                     [](vaqtest::TLeafVector& Tree) { return WriteStream(Tree); });
    bool ChannelsFirst = true;
    for (auto _ : State) {
        double Channels = 0, Generic = 0, Make = 0;
        auto ChannelsSide = [&] {
            Channels = BenchAlternate::Seconds([&] {
                pxfuzz::TFaderChFuzzConsole Copy;
                benchmark::DoNotOptimize(ReadStream(*Image, Copy));
            });
        };
        auto BaselineSide = [&] {
            Generic = BenchAlternate::Seconds([&] {
                vaqtest::TLeafVector Copy(nullptr, 1);
                benchmark::DoNotOptimize(ReadStream(*GenericStream, Copy));
            });
            Make = BenchMakeOnly::MakeAndDropSeconds(Classes);
        };
        BenchAlternate::InTurn(ChannelsFirst, ChannelsSide, BaselineSide);
        {
            pxfuzz::TFaderChFuzzConsole Made;
            Constructs.push_back(BenchAlternate::Seconds([&] {
                for (uint32_t Index = 0; Index < ChannelCount; ++Index)
                    Made.Channels->Add(Bo_ns::InvalidIndex);
            }));
        }
        BenchAlternate::Add(ToBoth, Channels, Make + Generic);
        BenchAlternate::Add(ToMake, Channels, Make);
        State.SetIterationTime(Channels);
    }
    ObjectCount = Classes.size();
    ImageBytes = static_cast<size_t>(Image->Size());
    GenericBytes = static_cast<size_t>(GenericStream->Size());
    State.counters["objects"] = static_cast<double>(Classes.size());
    State.counters["bytes"] = static_cast<double>(Image->Size());
    State.counters["generic_bytes"] = static_cast<double>(GenericStream->Size());
}

BENCHMARK(BM_ReadFaderChannels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (ToBoth.Rounds > 0) {
        BenchAlternate::PrintLoadLine("Reading fader channels");
        std::printf("  %u channels, %zu objects, %zu bytes; the generic tree %zu bytes\n", ChannelCount, ObjectCount,
                    ImageBytes, GenericBytes);
        std::printf("  channels / make only:                  %6.2fx\n", BenchAlternate::MedianRatio(ToMake));
        std::printf("  channels / (make only + generic read): %6.2fx  (target 1.5x)\n",
                    BenchAlternate::MedianRatio(ToBoth));
        std::printf("  construct %u channels:                %8.3f ms\n", ChannelCount,
                    1000.0 * BenchAlternate::Median(Constructs));
    }
    return 0;
}
