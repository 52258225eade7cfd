// Filling a project with location names through the project manager, 20,000 and 200,000 in one run: the larger
// fill must stay within a small multiple of ten times the smaller (no step may grow with the square of the count).
#include "ProjectClasses.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

using BenchProject::RegisterClasses;

// Seconds to make Count labelled location names in a new project of the manager; the project is released after
// the clock stops.
double FillSeconds(uint32_t Count) {
    Pxd_ns::TPXProjectManager Manager(Pxd_ns::TPXManagedRoot::Factory());
    Manager.SetMessageHandler([](uint32_t, const UnicodeString&, std::u16string_view) { return 0; });
    Manager.SetModeProvider([] { return 0u; });
    Manager.NewProject(0);
    Pxd_ns::TPXProject* Project = dynamic_cast<Pxd_ns::TPXManagedRoot*>(Manager.GetActiveProject())->Root();
    const auto T0 = Clock::now();
    for (uint32_t I = 0; I < Count; ++I) {
        auto* Location = dynamic_cast<Pxd_ns::TLocationName*>(Project->GetLocationNames()->Add(Bo_ns::InvalidIndex));
        if (Location == nullptr)
            throw std::runtime_error("no location made");
        Location->SetLabel(UnicodeString::FromUtf8("Location " + std::to_string(I)));
    }
    const double Seconds = std::chrono::duration<double>(Clock::now() - T0).count();
    if (Project->GetLocationNames()->Size() != Count)
        throw std::runtime_error("wrong count");
    return Seconds;
}

// One iteration fills the small project, then the large one, so both see the same machine. The first pair is
// reported on its own: the first project of a process pays for the class tables and the heap's first growth, and
// later small fills reuse memory the large ones gave back, so they run from the caches.
void BM_LocationNames(benchmark::State& State) {
    RegisterClasses();
    const double FirstSmall = FillSeconds(20000);
    const double FirstLarge = FillSeconds(200000);
    double Small = 0, Large = 0;
    for (auto _ : State) {
        Small += FillSeconds(20000);
        Large += FillSeconds(200000);
    }
    const double N = static_cast<double>(State.iterations());
    rusage Usage{};
    ::getrusage(RUSAGE_SELF, &Usage);
    State.counters["fill_20k_s"] = Small / N;
    State.counters["fill_200k_s"] = Large / N;
    State.counters["ratio"] = Small > 0 ? Large / Small : 0; // target: at most 12
    State.counters["first_20k_s"] = FirstSmall;
    State.counters["first_200k_s"] = FirstLarge;
    State.counters["first_ratio"] = FirstSmall > 0 ? FirstLarge / FirstSmall : 0;
    State.counters["peak_rss_MiB"] = static_cast<double>(Usage.ru_maxrss) / 1024;
    double Load = 0;
    if (std::FILE* F = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(F, "%lf", &Load) != 1)
            Load = 0;
        std::fclose(F);
    }
    State.counters["load"] = Load;
    Pxd_ns::UnregisterProjectClasses();
    Bo_ns::DeinitPropertyInfo();
}
BENCHMARK(BM_LocationNames)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
