// Reading 250 filled fader channels of a console through binary32, beside two baselines of the same run: making the
// same channels through the class broker with no byte read, and the generic read of a block tree with as many objects.
// Target: the channels' read within 1.5x of the two baselines together. Also the time to construct 250 channels.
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace Pxd_ns;

constexpr uint32_t ChannelCount = 250;

void Start() {
    static const bool Started = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterPXClasses();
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

double Seconds(std::chrono::steady_clock::time_point From) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

struct TFigures {
    double Channels = 0;
    double Generic = 0;
    double MakeOnly = 0;
    double Construct = 0;
    int Rounds = 0;
    size_t Objects = 0;
    size_t Bytes = 0;
} Figures;

// Each round reads the channels into an empty console (timed), then, alternated in the same round, the generic tree
// of as many objects, the making of the same objects through the broker, and the construction of 250 channels in a
// console of their own.
void BM_ReadFaderChannels(benchmark::State& State) {
    Start();
    pxfuzz::TFaderChFuzzConsole Source;
    Source.Fill(ChannelCount);
    auto Image = WriteStream(Source);
    const std::vector<const Bo_ns::TVAQClassID*> Classes = BenchMakeOnly::RecordClasses(Source);
    vaqtest::TLeafVector Generic(nullptr, 1);
    for (size_t I = 0; I < Classes.size(); ++I) {
        auto* Leaf = Generic.AddTyped();
        Leaf->Number = static_cast<uint32_t>(I);
        Leaf->Text.SetText(u"Channel");
    }
    auto GenericStream = WriteStream(Generic);
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        {
            pxfuzz::TFaderChFuzzConsole Copy;
            benchmark::DoNotOptimize(ReadStream(*Image, Copy));
        }
        const double Channels = Seconds(T0);
        State.PauseTiming();
        const auto G0 = std::chrono::steady_clock::now();
        {
            vaqtest::TLeafVector Copy(nullptr, 1);
            benchmark::DoNotOptimize(ReadStream(*GenericStream, Copy));
        }
        Figures.Generic += Seconds(G0);
        Figures.MakeOnly += BenchMakeOnly::MakeAndDropSeconds(Classes);
        {
            pxfuzz::TFaderChFuzzConsole Made;
            const auto C0 = std::chrono::steady_clock::now();
            for (uint32_t Index = 0; Index < ChannelCount; ++Index)
                Made.Channels->Add(Bo_ns::InvalidIndex);
            Figures.Construct += Seconds(C0);
        }
        State.ResumeTiming();
        Figures.Channels += Channels;
        ++Figures.Rounds;
    }
    Figures.Objects = Classes.size();
    Figures.Bytes = static_cast<size_t>(Image->Size());
    State.counters["objects"] = static_cast<double>(Classes.size());
    State.counters["bytes"] = static_cast<double>(Image->Size());
}

BENCHMARK(BM_ReadFaderChannels)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double Load[3] = {0, 0, 0};
    if (getloadavg(Load, 3) != 3)
        Load[0] = Load[1] = Load[2] = -1;
    if (Figures.Generic > 0 && Figures.MakeOnly > 0 && Figures.Rounds > 0) {
        std::printf("\n%u channels, %zu objects, %zu bytes; load %.2f %.2f %.2f\n", ChannelCount, Figures.Objects,
                    Figures.Bytes, Load[0], Load[1], Load[2]);
        std::printf("  channels / make only:                 %6.2fx\n", Figures.Channels / Figures.MakeOnly);
        std::printf("  channels / (make only + generic read): %6.2fx  (target 1.5x)\n",
                    Figures.Channels / (Figures.MakeOnly + Figures.Generic));
        std::printf("  construct %u channels:               %8.3f ms\n", ChannelCount,
                    1000.0 * Figures.Construct / Figures.Rounds);
    }
    return 0;
}
