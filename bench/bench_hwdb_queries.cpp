// The queries of the hardware database: a key listing answered from the part's cache against the first listing of a
// part, which walks its function blocks.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWPartInfo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Hwinfo_ns;

constexpr int32_t Parts = 2000;

// A data set of parts with two function blocks of 45 keys each.
THWInfoRoot& DataSet() {
    static THWInfoRoot* Root = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterHWInfoTypes();
        auto* Set = new THWInfoRoot(nullptr);
        for (int32_t Type = 1; Type <= Parts; ++Type) {
            auto* Part = dynamic_cast<THWPartInfo*>(Set->GetParts()->Add(Bo_ns::InvalidIndex));
            Part->SetID(static_cast<uint32_t>(Type), Bo_ns::sidNotify);
            Part->SetName(u"Part");
            for (uint32_t BlockID : {0u, 1u}) {
                THWFctBlock* Block = BlockID == 0
                                         ? Part->GetDefaultFctBlock(0)
                                         : dynamic_cast<THWFctBlock*>(Part->GetFctBlocks()->Add(Bo_ns::InvalidIndex));
                Block->SetID(BlockID, Bo_ns::sidNotify);
                for (uint32_t K = 1; K <= 45; ++K)
                    Block->GetContainer(hfcKeyInfo)
                        ->Add(Bo_ns::InvalidIndex)
                        ->SetID(BlockID * 100 + K, Bo_ns::sidNotify);
            }
        }
        return Set;
    }();
    return *Root;
}

IHWInfo* PartOf(int32_t Type) {
    return DataSet().GetPartInfo(Type);
}

// Each iteration asks a part it has not asked before (the first listing fills the part's cache).
void BM_FirstKeyListing(benchmark::State& State) {
    THWInfoDBQueries Queries;
    int32_t Type = 0;
    for (auto _ : State) {
        Bo_ns::TObjectsList List;
        benchmark::DoNotOptimize(Queries.ListKeys(PartOf(++Type), 0xFFFFFFFF, &List));
    }
}
BENCHMARK(BM_FirstKeyListing)->Iterations(Parts);

// The same question again: answered from the part's cache.
void BM_CachedKeyListing(benchmark::State& State) {
    THWInfoDBQueries Queries;
    IHWInfo* Part = PartOf(1);
    Bo_ns::TObjectsList Warm;
    Queries.ListKeys(Part, 0xFFFFFFFF, &Warm);
    for (auto _ : State) {
        Bo_ns::TObjectsList List;
        benchmark::DoNotOptimize(Queries.ListKeys(Part, 0xFFFFFFFF, &List));
    }
}
BENCHMARK(BM_CachedKeyListing);

} // namespace

BENCHMARK_MAIN();
