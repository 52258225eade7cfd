// Bringing a talkback matrix of 64 members in step with 2,000 talkback keys, against one pass over the same keys that
// reads their "TBSrc" and "TBDest" the same way; the ratio is printed.
#include "ProjectClasses.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Global/TalkbackMatrix.h"
#include "VAQPXData/Global/TalkbackSystem.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double Seconds(F&& Body) {
    const auto T0 = Clock::now();
    Body();
    return std::chrono::duration<double>(Clock::now() - T0).count();
}

// A key of the project's key list with the talkback function and the members it names.
class TBenchKey : public Pxd_ns::TPXObject, public Pxd_ns::IKey {
public:
    TBenchKey(Pxd_ns::TPXProject& Project, uint32_t Source, uint32_t Dest)
        : TPXObject(nullptr, 0, false, 0), FProject(Project) {
        Bo_ns::TVAQPropertyInfoTypesEx Props[] = {
            Bo_ns::PropMember(u"TBSrc", FSource, Bo_ns::ttypUInt32),
            Bo_ns::PropMember(u"TBDest", FDest, Bo_ns::ttypUInt32),
        };
        AddProperties(Props);
        FSource = Source;
        FDest = Dest;
        FProject.EnterProjectKey(this);
    }
    ~TBenchKey() override { FProject.LeaveProjectKey(this); }
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    bool HasFunction(std::u16string_view Name) override { return Name == u"TB"; }
    uint16_t GetFunctionID() override { return 0; }
    uint32_t GetKeyType() override { return 11; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    int32_t GetUnitType() override { return 0; }

private:
    Pxd_ns::TPXProject& FProject;
    uint32_t FSource = 0;
    uint32_t FDest = 0;
};

void BM_SyncKeyConnections(benchmark::State& State) {
    BenchProject::RegisterClasses();
    Pxd_ns::TPXProject Root(nullptr, 2, nullptr);
    auto* System = dynamic_cast<Pxd_ns::TTalkbackSystem*>(Root.GetGlobalDataIntf()->GetTalkbackSystem());
    if (System == nullptr)
        throw std::runtime_error("the project has no talkback system");
    Pxd_ns::TTalkbackMatrix& Matrix = System->GetMatrixObject();
    for (int Count = 0; Count < 64; ++Count)
        Matrix.GetMemberList().Add(Bo_ns::InvalidIndex);
    std::vector<std::unique_ptr<TBenchKey>> Keys;
    for (uint32_t Count = 0; Count < 2000; ++Count)
        Keys.push_back(std::make_unique<TBenchKey>(Root, 1 + Count % 64, 1 + (Count * 7) % 70));
    Bo_ns::IBOBaseVector* List = Root.GetProjectKeys();
    double Synced = 0, Read = 0;
    for (auto _ : State) {
        Synced += Seconds([&] { Matrix.SyncKeyConnections(); });
        Read += Seconds([&] {
            uint64_t Sum = 0;
            for (uint32_t Index = 0, Count = List->Size(); Index < Count; ++Index) {
                auto* Key = dynamic_cast<Pxd_ns::IKey*>(List->GetByIndex(Index));
                if (Key != nullptr && Key->HasFunction(u"TB"))
                    Sum += Pxd_ns::TalkbackKeyMember(*Key, u"TBSrc") + Pxd_ns::TalkbackKeyMember(*Key, u"TBDest");
            }
            benchmark::DoNotOptimize(Sum);
        });
    }
    State.counters["sync_per_read"] = Synced / Read;
    std::printf("SyncKeyConnections (64 members, 2,000 keys) / one pass reading the keys: %.2f\n", Synced / Read);
}
BENCHMARK(BM_SyncKeyConnections)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
