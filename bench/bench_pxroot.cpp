// The project root in binary32, compressed as a project file is: writing and reading an empty root and a root with
// 60,000 location names and 5,000 diary entries, against deflating and against inflating plus one copy of the same
// uncompressed bytes, each pair run alternately in the same iterations. The ratios are printed at the end.
#include "Alternate.h"
#include "MakeOnly.h"
#include "Platform/Streams.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Bo_ns;
using namespace Pxd_ns;

constexpr uint32_t kLocations = 60000;
constexpr uint32_t kEntries = 5000;
// The level the binary forms compress their sub-blocks with.
constexpr int kLevel = 1;

void Start() {
    static const bool Started = [] {
        InitVAQData();
        RegisterProjectClasses();
        return true;
    }();
    (void)Started;
}

// Into a stream of the kind the project manager saves through; compressed as the project manager
// saves a file (the root's content as one deflated sub-object), or plain for the baselines' bytes.
void Write(TPXProject& Root, TVAQMemoryStream& Stream, bool Compressed = true) {
    const uint16_t OldIOParam = static_cast<uint16_t>(*Root.GetIOParamPtr());
    const uint16_t IOParam =
        Compressed ? static_cast<uint16_t>(OldIOParam | 2) : static_cast<uint16_t>(OldIOParam & ~2);
    Root.SetIOParam(&IOParam);
    struct TBack {
        TPXProject& Root;
        uint16_t Value;
        ~TBack() { Root.SetIOParam(&Value); }
    } Back{Root, OldIOParam};
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Stream.Clear();
    TBinaryFilter32 Filter(&Stream, bffNoJobs | bffKeepWriteTime, &Version);
    if (Filter.Write(u"PROJECT", &Root) >= bfrFirstError)
        throw std::runtime_error("writing the root failed");
}

// From a stream of the kind the project manager opens files into.
void Read(TPXProject& Root, TVAQMemoryStream& Stream) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, bffNoJobs, &Version);
    if (Filter.Read(u"PROJECT", &Root, false) >= bfrFirstError)
        throw std::runtime_error("reading the root failed");
}

// A root, its file, and the file's bytes deflated.
struct TCase {
    explicit TCase(bool Filled) {
        Start();
        Root = std::make_unique<TPXProject>(nullptr, 3, nullptr);
        if (Filled) {
            // Numbered as a file numbers them (a new location's search for the lowest free id is
            // not what is measured here).
            TPXObjectVec& Locations = *Root->GetLocationNames();
            for (uint32_t Index = 0; Index < kLocations; ++Index) {
                IBlockObject* Element = Locations.CreateElement();
                Element->SetID(Index + 1, sidQuiet);
                Locations.InsertElem(InvalidIndex, Element, false);
                if (auto* Location = dynamic_cast<TLocationName*>(Element))
                    Location->SetLabel(u"Location " + UnicodeString(std::u16string(1, char16_t(u'A' + Index % 26))));
            }
            // The entries as AddHistoryMessage makes them, without its undo step (which saves the whole
            // diary each time and would make the setup quadratic).
            for (uint32_t Index = 0; Index < kEntries; ++Index) {
                THistoryItem* Item = Root->GetHistory()->AddEntry();
                Item->SetPropValue(u"Hidden", static_cast<uint8_t>(Index % 3 == 0 ? 1 : 0));
                Item->SetPropValue(u"PXVersion", PXProgramVersion());
                Item->SetPropValue(u"Message", UnicodeString(u"An entry of the project diary"));
            }
            Root->GetProjectUndoManager()->DeleteHistory();
        }
        TVAQMemoryStream Written(0x10000);
        Write(*Root, Written, false);
        const auto* Data = static_cast<const uint8_t*>(Written.Memory());
        Plain.assign(Data, Data + Written.Size());
        // The file as the project manager writes it: the root's content deflated.
        Write(*Root, File, true);
        uLongf Size = compressBound(Plain.size());
        Packed.resize(Size);
        if (compress2(Packed.data(), &Size, Plain.data(), Plain.size(), kLevel) != Z_OK)
            throw std::runtime_error("deflate failed");
        Packed.resize(Size);
    }
    std::unique_ptr<TPXProject> Root;
    TVAQMemoryStream File{0x10000};
    std::vector<uint8_t> Plain;
    std::vector<uint8_t> Packed;
};

TCase& Case(bool Filled) {
    static TCase Empty(false);
    static TCase Full(true);
    return Filled ? Full : Empty;
}

using BenchAlternate::Pairs;
using BenchAlternate::Seconds;

template <class M, class B, class P>
void Alternate(benchmark::State& State, const std::string& Name, size_t Bytes, M&& Measured, B&& Baseline,
               P&& Prepare) {
    BenchAlternate::Run(State, Name, Bytes, Measured, Baseline, Prepare);
    State.counters["bytes"] = static_cast<double>(Bytes);
}

template <class M, class B>
void Alternate(benchmark::State& State, const std::string& Name, size_t Bytes, M&& Measured, B&& Baseline) {
    Alternate(State, Name, Bytes, Measured, Baseline, [] {});
}

void Deflate(TCase& C) {
    static std::vector<uint8_t> Out;
    uLongf Size = compressBound(C.Plain.size());
    Out.resize(Size);
    if (compress2(Out.data(), &Size, C.Plain.data(), C.Plain.size(), kLevel) != Z_OK)
        throw std::runtime_error("deflate failed");
    benchmark::DoNotOptimize(Out.data());
}

void InflatePlusCopy(TCase& C) {
    static std::vector<uint8_t> Out, Copy;
    Out.resize(C.Plain.size());
    Copy.resize(C.Plain.size());
    uLongf Size = Out.size();
    if (uncompress(Out.data(), &Size, C.Packed.data(), C.Packed.size()) != Z_OK || Size != Out.size())
        throw std::runtime_error("inflate failed");
    std::memcpy(Copy.data(), Out.data(), Size);
    benchmark::DoNotOptimize(Copy.data());
}

void BM_WriteRoot(benchmark::State& State) {
    TCase& C = Case(State.range(0) != 0);
    // A new stream each time, as each save makes one.
    Alternate(
        State, State.range(0) != 0 ? "write filled" : "write empty", C.Plain.size(),
        [&] {
            TVAQMemoryStream Stream(0x10000);
            Write(*C.Root, Stream);
        },
        [&] { Deflate(C); });
}

void BM_ReadRoot(benchmark::State& State) {
    TCase& C = Case(State.range(0) != 0);
    // Each read goes into a new root, as a file is opened (made and dropped outside the time).
    std::unique_ptr<TPXProject> Target;
    Alternate(
        State, State.range(0) != 0 ? "read filled" : "read empty", C.Plain.size(), [&] { Read(*Target, C.File); },
        [&] { InflatePlusCopy(C); },
        [&] {
            Target.reset();
            Target = std::make_unique<TPXProject>(nullptr, 3, nullptr);
        });
}

// Locations added one by one, each taking the lowest free id of its list: the cost of one add should
// not grow with the list.
std::map<int64_t, double>& AddCosts() {
    static std::map<int64_t, double> Map;
    return Map;
}

void BM_AddLocations(benchmark::State& State) {
    Start();
    const auto Count = static_cast<uint32_t>(State.range(0));
    double Best = 0;
    for (auto _ : State) {
        TPXProject Root(nullptr, 3, nullptr);
        TPXObjectVec& Locations = *Root.GetLocationNames();
        const double Took = Seconds([&] {
            for (uint32_t Index = 0; Index < Count; ++Index)
                Locations.Add(InvalidIndex);
        });
        if (Best == 0 || Took < Best)
            Best = Took;
        State.SetIterationTime(Took);
    }
    AddCosts()[State.range(0)] = Best / Count;
}

BENCHMARK(BM_WriteRoot)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddLocations)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRoot)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
// A filled read takes most of a second: a fixed number of them, so one slow read does not make the figure.
BENCHMARK(BM_ReadRoot)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double Load[3] = {0, 0, 0};
    if (FILE* F = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(F, "%lf %lf %lf", &Load[0], &Load[1], &Load[2]) != 3)
            Load[0] = Load[1] = Load[2] = 0;
        std::fclose(F);
    }
    std::printf("\nRatio of the root to zlib on the same bytes (mean; best), load %.2f %.2f %.2f:\n", Load[0], Load[1],
                Load[2]);
    for (const auto& [Name, Pair] : Pairs())
        if (Pair.Baseline > 0 && Pair.BestBaseline > 0)
            std::printf("  %-14s %9zu bytes  %7.2fx  %7.2fx\n", Name.c_str(), Pair.Bytes, Pair.Measured / Pair.Baseline,
                        Pair.BestMeasured / Pair.BestBaseline);
    // Making the filled root's records through the broker and dropping them, with no byte read, over
    // the mean baseline of the filled read: the part of that ratio that no reading can take away.
    if (const auto Filled = Pairs().find("read filled"); Filled != Pairs().end() && Filled->second.Rounds > 0) {
        const double MakeOnly = BenchMakeOnly::MakeAndDropSeconds(BenchMakeOnly::RecordClasses(*Case(true).Root));
        std::printf("  %-14s %9s        %7.2fx  (making the filled root's records alone, no byte read)\n", "make only",
                    "", MakeOnly / (Filled->second.Baseline / Filled->second.Rounds));
    }
    if (Pairs().count("read filled") != 0)
        std::printf("  the filled root's file: %zu bytes compressed, %zu plain\n",
                    static_cast<size_t>(Case(true).File.Size()), Case(true).Plain.size());
    if (AddCosts().size() == 2)
        std::printf("  one location added: %.2f us at %lld, %.2f us at %lld (ratio %.2fx; flat when the id search is "
                    "not linear)\n",
                    AddCosts().begin()->second * 1e6, static_cast<long long>(AddCosts().begin()->first),
                    AddCosts().rbegin()->second * 1e6, static_cast<long long>(AddCosts().rbegin()->first),
                    AddCosts().rbegin()->second / AddCosts().begin()->second);
    benchmark::Shutdown();
    return 0;
}
