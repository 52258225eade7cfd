// Speed of the log call: a line the filter drops and a line that is written.
#include "Platform/DebugOutput.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PrintFilteredOut(benchmark::State& state) {
    Vaqinfo_ns::TVAQInfoFormatter engine;
    Vaqinfo_ns::TVAQInfoSettings s;
    s.filter = 0x104;
    engine.Start(s);
    int i = 0;
    for (auto _ : state) {
        engine.Print(0x8005, u"dropped line %d of %s", ++i, u"communication");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrintFilteredOut);

void BM_PrintPassing(benchmark::State& state) {
    Platform::SetDebugOutputOff();
    Vaqinfo_ns::TVAQInfoFormatter engine;
    Vaqinfo_ns::TVAQInfoSettings s;
    s.filter = 0x104;
    engine.Start(s);
    int i = 0;
    for (auto _ : state)
        engine.Print(0x104, u"written line %d of %s", ++i, u"general");
}
BENCHMARK(BM_PrintPassing);

} // namespace

BENCHMARK_MAIN();
