// The TFT page's hit map: rebuilding it for 50 and 200 controls and 10^6 hit tests, against filling and reading a plain
// 500 x 500 array of 16-bit cells with the same rectangles in the same run. Target: within 1.5x; the ratios are
// printed.
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/TFT/TFTView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Pxd_ns;
using namespace Bo_ns;

class TBenchControl : public TPXObject, public ITFTControl {
public:
    explicit TBenchControl(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"ZLevel", Level, ttypUInt32)};
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TBenchControl(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    uint16_t GetElemType() override { return 1; }
    IPXObject* AsPXObject() override { return this; }
    Platform::TRect GetRect(int32_t) override { return Rect; }
    uint32_t Level = 0;
    Platform::TRect Rect;
};

struct TSetting {
    TSetting() {
        InitVAQData();
        InitPropertyInfo();
        RegisterProjectClasses();
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        GetClassBroker()->Register(FindPXClassID("TTFTControl"), &TBenchControl::Create, "bench::TBenchControl");
    }
};

std::vector<Platform::TRect> Rectangles(size_t Count) {
    std::mt19937 Random(7);
    std::uniform_int_distribution<int32_t> Place(0, 449);
    std::uniform_int_distribution<int32_t> Size(10, 120);
    std::vector<Platform::TRect> Rects;
    for (size_t I = 0; I < Count; ++I) {
        const int32_t X = Place(Random), Y = Place(Random);
        Rects.push_back({X, Y, std::min(X + Size(Random), 500), std::min(Y + Size(Random), 500)});
    }
    return Rects;
}

std::vector<Platform::TPoint> Points() {
    std::mt19937 Random(11);
    std::uniform_int_distribution<int32_t> Coordinate(0, 499);
    std::vector<Platform::TPoint> List(1000000);
    for (auto& Point : List)
        Point = {Coordinate(Random), Coordinate(Random)};
    return List;
}

double Seconds(std::chrono::steady_clock::time_point From) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

// The page: a rebuild and the hit tests; the rebuild's share is added to Rebuild.
double PageRun(TTFTView& View, const std::vector<Platform::TPoint>& Hits, double& Rebuild) {
    const auto From = std::chrono::steady_clock::now();
    View.RebuildHitMap();
    Rebuild += Seconds(From);
    uintptr_t Sum = 0;
    for (const auto& Point : Hits)
        Sum += reinterpret_cast<uintptr_t>(View.GetControlAt(Point));
    benchmark::DoNotOptimize(Sum);
    return Seconds(From);
}

// The baseline: the same rectangles filled into a plain array from the last to the first, and the same reads.
double PlainRun(const std::vector<Platform::TRect>& Rects, const std::vector<Platform::TPoint>& Hits) {
    const auto From = std::chrono::steady_clock::now();
    std::vector<uint16_t> Cells(500 * 500, 0xFFFF);
    for (size_t I = Rects.size(); I-- > 0;)
        for (int32_t Y = Rects[I].top; Y < Rects[I].bottom; ++Y)
            std::fill(Cells.begin() + Y * 500 + Rects[I].left, Cells.begin() + Y * 500 + Rects[I].right,
                      static_cast<uint16_t>(I + 1));
    uint64_t Sum = 0;
    for (const auto& Point : Hits)
        Sum += Cells[static_cast<size_t>(Point.y) * 500 + static_cast<size_t>(Point.x)];
    benchmark::DoNotOptimize(Sum);
    return Seconds(From);
}

void BM_HitMap(benchmark::State& State) {
    static TSetting Setting;
    const auto Count = static_cast<size_t>(State.range(0));
    const std::vector<Platform::TRect> Rects = Rectangles(Count);
    const std::vector<Platform::TPoint> Hits = Points();
    TTFTView View(nullptr);
    for (size_t I = 0; I < Count; ++I) {
        auto* Control = dynamic_cast<TBenchControl*>(View.GetControls()->Add(InvalidIndex));
        if (Control == nullptr) {
            State.SkipWithError("no control made");
            return;
        }
        Control->SetID(static_cast<uint32_t>(I + 1), sidQuiet);
        Control->Rect = Rects[I];
    }
    double Page = 0, Plain = 0, Rebuild = 0;
    for (auto _ : State) {
        Page += PageRun(View, Hits, Rebuild);
        Plain += PlainRun(Rects, Hits);
    }
    State.counters["ratio"] = Page / Plain;
    std::printf("hit map, %zu controls: page %.2f ms (rebuild %.2f ms), plain %.2f ms, ratio %.2f (target 1.5)\n",
                Count, 1000 * Page / State.iterations(), 1000 * Rebuild / State.iterations(),
                1000 * Plain / State.iterations(), Page / Plain);
}

BENCHMARK(BM_HitMap)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
