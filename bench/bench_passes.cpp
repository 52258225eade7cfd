// The passes over a tree of 128,000 leaves in 64 groups: the validation pass single-threaded and with its groups as
// jobs on 1, 2 and 8 workers, and the analysis pass against a plain recursive walk.
#include "Shared/Services/VAQDataJobsAdapter.h"
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/DataJobsIntf.h"
#include "VAQData/Filters/BlockFilterPass.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQData/Passes/ValidationPass.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQChecksum.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace Bo_ns;

constexpr uint32_t kGroups = 64;
constexpr uint32_t kPerGroup = 2000;

// A text that checks itself as a reference would: a checksum over its characters.
class TCheckedText : public TBVarString2, public IValidateData {
public:
    explicit TCheckedText(IBlockObject* Owner) : TBVarString2(Owner, 100, u"Channel 1 Main Mix Left", 0, nullptr) {}
    int32_t Validate() override {
        const UnicodeString& Text = GetStringRef();
        return Vaqutil_ns::Crc32Buffer(Text.data(), Text.size() * 2) != 0 ? 1 : 0;
    }
    int32_t Fix(TVAQResultInfo*, int32_t) override { return 0; }
    IDataID* AsDataID() override { return GetOwner(); }
};

class TLeaf : public TBlockObject {
public:
    explicit TLeaf(IBlockObject* Parent) : TBlockObject(Parent), Text(this), Reference(this) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Number", Number);
        Filter->DoIO(u"Gain", Gain);
        Filter->DoIO(u"Text", Text, nullptr);
        Filter->DoIO(u"Reference", Reference, nullptr);
        return Filter->GetResult();
    }
    uint32_t Number = 7;
    int32_t Gain = -3;
    TCheckedText Text;
    TCheckedText Reference;
};

class TGroup : public TBOVector<TLeaf, 0, 0> {
public:
    TGroup(IBlockObject* Parent, uint32_t ID) : TBOVector<TLeaf, 0, 0>(Parent, ID, u"Leaf") {}
    IBlockObject* CreateElement() override { return new TLeaf(this); }
};

class TRoot : public TBlockObject {
public:
    TRoot() : TBlockObject(nullptr, 1) {
        for (uint32_t G = 0; G < kGroups; ++G) {
            auto* Group = new TGroup(this, 100 + G);
            Group->SetBlockFlags(bofMultiThreadedPass);
            for (uint32_t L = 0; L < kPerGroup; ++L)
                Group->Add(InvalidIndex);
            Groups.push_back(Group);
        }
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        for (TGroup* Group : Groups) {
            IBlockObject* Child = Group;
            Filter->DoIONamedBO(u"Group", Child, 0);
        }
        return Filter->GetResult();
    }
    std::vector<TGroup*> Groups;
};

TRoot& Tree() {
    static TRoot* Root = new TRoot();
    return *Root;
}

struct TPool {
    explicit TPool(uint32_t Workers)
        : Manager(new Vaqsvc_threads::TJobManager(Workers)),
          Queue(new Vaqsvc_threads::TJobQueue(Manager)),
          Adapter(Queue) {}
    ~TPool() {
        Queue->Free();
        Manager->Free();
    }
    Vaqsvc_threads::TJobManager* Manager;
    Vaqsvc_threads::TJobQueue* Queue;
    Vaqsvc_threads::TDataJobsAdapter Adapter;
};

void BM_ValidateSingleThreaded(benchmark::State& State) {
    TRoot& Root = Tree();
    SetDataJobQueue(nullptr);
    for (auto _ : State) {
        TBlockFilterDataValidator Pass;
        benchmark::DoNotOptimize(Pass.Write(u"Project", &Root));
    }
    State.SetItemsProcessed(State.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_ValidateSingleThreaded)->Unit(benchmark::kMillisecond);

void BM_ValidateJobs(benchmark::State& State) {
    TRoot& Root = Tree();
    TPool Pool(static_cast<uint32_t>(State.range(0)));
    SetDataJobQueue(&Pool.Adapter);
    for (auto _ : State) {
        TBlockFilterDataValidator Pass;
        benchmark::DoNotOptimize(Pass.Write(u"Project", &Root));
    }
    SetDataJobQueue(nullptr);
    State.SetItemsProcessed(State.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_ValidateJobs)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain recursive walk: every object's stream operation, values counted by width and the
// characters of the texts, as the analysis counts them, without its locks, guards and container
// checks.
class TPlainWalk : public TBlockFilterPass {
public:
    TPlainWalk() : TBlockFilterPass(bfsWriting) {}
    int16_t DoIO(const char16_t*, IBlockValue& Value, const void*) override {
        ++Values;
        if (auto* Text = dynamic_cast<TBBaseStringIntf*>(&Value))
            Characters += static_cast<uint64_t>(Text->Length());
        return bfrOK;
    }
    uint64_t Characters = 0;
    int16_t DoIO(const char16_t*, uint32_t&) override { return ++Numbers, bfrOK; }
    int16_t DoIO(const char16_t*, int32_t&) override { return ++Numbers, bfrOK; }
    int16_t DoIONamedBO(const char16_t*, IBlockObject*& Object, int32_t) override {
        ++Objects;
        return Object != nullptr ? Object->DoIOObject(this) : int16_t(bfrOK);
    }
    uint64_t Values = 0;
    uint64_t Numbers = 0;
    uint64_t Objects = 0;
};

void BM_PlainWalk(benchmark::State& State) {
    TRoot& Root = Tree();
    for (auto _ : State) {
        TPlainWalk Walk;
        Walk.Write(u"Project", &Root);
        benchmark::DoNotOptimize(Walk.Objects);
    }
    State.SetItemsProcessed(State.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);

void BM_AnalysePass(benchmark::State& State) {
    TRoot& Root = Tree();
    for (auto _ : State) {
        TAnalyseFilter Pass;
        Pass.Write(u"Project", &Root);
        TResultAnaFilter Result;
        Pass.GetResultCopy(Result);
        benchmark::DoNotOptimize(Result);
    }
    State.SetItemsProcessed(State.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_AnalysePass)->Unit(benchmark::kMillisecond);

// The machine's load average over one minute; 0 when it cannot be read.
double LoadAverage() {
    double Load = 0;
    std::ifstream("/proc/loadavg") >> Load;
    return Load;
}

// The analysis pass and the plain walk in turn over the same tree, so that a change of machine
// load affects both alike: "ratio" is the analysis time over the plain walk's, printed beside the
// load average.
void BM_AnalyseToPlainRatio(benchmark::State& State) {
    TRoot& Root = Tree();
    const double LoadBefore = LoadAverage();
    std::chrono::steady_clock::duration Plain{}, Analyse{};
    for (auto _ : State) {
        auto Start = std::chrono::steady_clock::now();
        TPlainWalk Walk;
        Walk.Write(u"Project", &Root);
        benchmark::DoNotOptimize(Walk.Objects);
        auto Middle = std::chrono::steady_clock::now();
        TAnalyseFilter Pass;
        Pass.Write(u"Project", &Root);
        TResultAnaFilter Result;
        Pass.GetResultCopy(Result);
        benchmark::DoNotOptimize(Result);
        Plain += Middle - Start;
        Analyse += std::chrono::steady_clock::now() - Middle;
    }
    State.counters["ratio"] = Plain.count() > 0 ? double(Analyse.count()) / double(Plain.count()) : 0;
    State.counters["load1"] = (LoadBefore + LoadAverage()) / 2;
    // Each walk's own time in milliseconds, so that a ratio can be told apart from a change of either.
    const double Walks = State.iterations() > 0 ? double(State.iterations()) : 1.0;
    State.counters["plain_ms"] = std::chrono::duration<double, std::milli>(Plain).count() / Walks;
    State.counters["analyse_ms"] = std::chrono::duration<double, std::milli>(Analyse).count() / Walks;
}
BENCHMARK(BM_AnalyseToPlainRatio)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
