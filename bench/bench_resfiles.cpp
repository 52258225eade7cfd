// Resource files kept in a project: the CRCs of 70 stored files of 1 MiB against zlib's crc32 of the same bytes, and
// the container's write and read of 70 MiB against one memcpy plus the binary32 filter's write and read of the same
// bytes as one stream value. Each pair runs alternately in one benchmark; the ratios are printed at the end.
#include "Alternate.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Global/PXFileRessource.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Pxd_ns;
using namespace Bo_ns;

constexpr uint32_t ResBenchFiles = 70;
constexpr size_t ResBenchFileSize = 1024 * 1024;

struct TResBenchData {
    TResBenchData() {
        RegisterProjectClasses();
        std::mt19937 Random(7);
        Files.resize(ResBenchFiles);
        for (auto& File : Files) {
            File.resize(ResBenchFileSize);
            for (auto& Byte : File)
                Byte = static_cast<uint8_t>(Random());
        }
        for (uint32_t Index = 0; Index < ResBenchFiles; ++Index)
            Load(*Container.GetFileSet0()->GetOrAddContent(Index + 1), Index);
        All.reserve(ResBenchFiles * ResBenchFileSize);
        for (const auto& File : Files)
            All.insert(All.end(), File.begin(), File.end());
    }
    void Load(TPXFileRessourceStream& Content, uint32_t Index) {
        Platform::TMemoryStream Source;
        Source.Write(Files[Index].data(), static_cast<int64_t>(Files[Index].size()));
        Content.LoadFromStream(&Source);
    }
    std::vector<std::vector<uint8_t>> Files;
    std::vector<uint8_t> All;
    TPXFileRessourceContainer Container{nullptr};
};

TResBenchData& ResData() {
    static TResBenchData Data;
    return Data;
}

void BM_ContentCRCsVsZlib(benchmark::State& State) {
    TResBenchData& Data = ResData();
    TPXFileSet& Set = *Data.Container.GetFileSet0();
    uint32_t Sink = 0;
    BenchAlternate::Run(
        State, "crc of 70 files / zlib", ResBenchFiles * ResBenchFileSize,
        [&] {
            for (uint32_t Index = 0; Index < ResBenchFiles; ++Index)
                Sink ^= Set.FindContent(Index + 1)->GetContentCRC();
        },
        [&] {
            for (const auto& File : Data.Files)
                Sink ^= static_cast<uint32_t>(crc32(0L, File.data(), static_cast<uInt>(File.size())));
        },
        [&] {
            // A load forgets the cached CRC.
            for (uint32_t Index = 0; Index < ResBenchFiles; ++Index)
                Data.Load(*Set.FindContent(Index + 1), Index);
        });
    benchmark::DoNotOptimize(Sink);
}

void BM_ContainerVsOneStreamValue(benchmark::State& State) {
    TResBenchData& Data = ResData();
    const TBlockFilterVersion Version(0x01000000, 0x01000000, 0x08000000, 0x01000000);
    std::unique_ptr<TPXFileRessourceContainer> Target;
    TBlockStream Value(nullptr, 2);
    TBlockStream ValueBack(nullptr, 2);
    std::vector<uint8_t> Copy(Data.All.size());
    BenchAlternate::Run(
        State, "container / memcpy+value", Data.All.size(),
        [&] {
            Platform::TMemoryStream Stream;
            Data.Container.WriteToStream(&Stream, 1);
            Stream.SetPosition(0);
            Target->ReadFromStream(&Stream);
        },
        [&] {
            std::memcpy(Copy.data(), Data.All.data(), Data.All.size());
            Platform::TMemoryStream Stream;
            {
                TBinaryFilter32 Filter(&Stream, TPXFileRessourceContainer::StreamFlags, &Version);
                Filter.Write(u"VRC8", &Value);
            }
            Stream.SetPosition(0);
            TBinaryFilter32 Filter(&Stream, TPXFileRessourceContainer::StreamFlags, &Version);
            Filter.Read(u"VRC8", &ValueBack, false);
        },
        [&] {
            Target = std::make_unique<TPXFileRessourceContainer>(nullptr);
            if (Value.GetStream()->Size() == 0)
                Value.GetStream()->Write(Data.All.data(), static_cast<int64_t>(Data.All.size()));
        });
}

BENCHMARK(BM_ContentCRCsVsZlib)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_ContainerVsOneStreamValue)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Resource files");
    return 0;
}
