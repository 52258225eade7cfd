// The project root after loading: after-load procedures over 50 keys registered from 8 threads and then run (100,000
// and tenfold), and the refresh of 100,000 audio ids on 1, 2 and 8 workers. The tenfold ratio and the speed-ups are
// printed at the end.
#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace Bo_ns;
using namespace Pxd_ns;

void Start() {
    static const bool Started = [] {
        InitVAQData();
        RegisterProjectClasses();
        return true;
    }();
    (void)Started;
}

std::atomic<uint64_t> Sink{0};
void Proc(TPXProject*) {
    Sink.fetch_add(1, std::memory_order_relaxed);
}

double LastRunShare = 0; // the seconds of the last run alone

// Registers Count procedures over 50 keys from 8 threads, then runs them; the seconds taken.
double RegisterAndRun(uint32_t Count) {
    TPXProject Root(nullptr, 2, nullptr);
    const auto Begin = std::chrono::steady_clock::now();
    std::vector<std::thread> Threads;
    for (uint32_t T = 0; T < 8; ++T)
        Threads.emplace_back([&Root, T, Count] {
            for (uint32_t I = T; I < Count; I += 8)
                Root.AddAfterLoadProc(0x07000000 + I % 50, &Proc, plsFixing);
        });
    for (std::thread& T : Threads)
        T.join();
    const auto Registered = std::chrono::steady_clock::now();
    Root.RunAfterLoadProcs(plsFixing);
    LastRunShare = std::chrono::duration<double>(std::chrono::steady_clock::now() - Registered).count();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count();
}

void BM_AfterLoadProcs(benchmark::State& State) {
    Start();
    for (auto _ : State) {
        const double Seconds = RegisterAndRun(static_cast<uint32_t>(State.range(0)));
        State.SetIterationTime(Seconds);
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_AfterLoadProcs)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// An audio id whose refresh does a little work, as taking the owner context anew does.
class TBenchAudioID : public IRegisteredValue, public IAudioID {
public:
    explicit TBenchAudioID(TValueRegister* Register) : FRegister(Register) { FRegister->insert(this); }
    ~TBenchAudioID() override { FRegister->erase(this); }
    IBlockObject* GetOwner() override { return nullptr; }
    int32_t GetIDInRegister() override { return 0; }
    void Register() override {}
    void Unregister() override {}
    TValueRegister* GetRegister() override { return FRegister; }
    IBlockObject* GetParent() override { return nullptr; }
    bool SetParent(IBlockObject*) override { return false; }
    IBaseDevice* GetAudioDevice() override { return nullptr; }
    bool IsSet() override { return false; }
    bool IsAudioIDEmpty() override { return true; }
    bool CanReferenceSource(IPXObject*) override { return true; }
    bool AcceptsKind(int32_t) override { return false; }
    int32_t GetKindLimit() override { return 0; }
    int32_t GetGroupLimit() override { return 0; }
    bool GetDistinguishingFlag() override { return false; }
    UnicodeString GetAudioIDText() override { return UnicodeString(); }
    void RefreshAudioID() override {
        uint32_t Hash = FValue;
        for (int Round = 0; Round < 2000; ++Round)
            Hash = Hash * 16777619u ^ static_cast<uint32_t>(Round);
        FValue = Hash;
    }

private:
    TValueRegister* FRegister;
    uint32_t FValue = 2166136261u;
};

class TBenchFacts : public Vaqapp::IVAQProgramFacts {
public:
    std::string ProgramPath() override { return "/opt/bench/plexor"; }
    UnicodeString UserName() override { return u"bench"; }
    UnicodeString HostName() override { return u"benchhost"; }
    uint32_t ProcessId() override { return 1; }
    uint32_t ProcessorCount() override { return Workers; }
    UnicodeString DisplayName() override { return UnicodeString(); }
    uint32_t Workers = 2;
};

// The seconds InitAudioIDs takes over 100,000 ids: on the calling thread (Workers 0) or on a
// pool of the given size.
double InitAudioIDs(uint32_t Workers) {
    TBenchFacts Facts;
    Vaqapp::IVAQProgramFacts* Previous = Vaqapp::SetProgramFacts(&Facts);
    Facts.Workers = Workers;
    TPXProject Root(nullptr, 2, nullptr);
    std::vector<std::unique_ptr<TBenchAudioID>> IDs;
    for (int Index = 0; Index < 100000; ++Index)
        IDs.push_back(std::make_unique<TBenchAudioID>(Root.GetAudioIDRegister()));
    double Seconds = 0;
    {
        std::unique_ptr<Vaqsvc_threads::TVAQServiceThreads> Service;
        std::unique_ptr<Vaqapp::TVAQAppBase> App;
        if (Workers != 0) {
            Service = std::make_unique<Vaqsvc_threads::TVAQServiceThreads>(nullptr);
            Service->Init(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
            App = std::make_unique<Vaqapp::TVAQAppBase>(0);
            App->AddService({u"Threads", Service.get(), Vaqsvc_threads::IVAQServiceThreads::GetServiceID()});
        }
        const auto Begin = std::chrono::steady_clock::now();
        Root.InitAudioIDs();
        Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count();
        if (Service)
            Service->Shutdown(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
        App.reset();
    }
    Vaqapp::SetProgramFacts(Previous);
    return Seconds;
}

void BM_InitAudioIDs(benchmark::State& State) {
    Start();
    for (auto _ : State)
        State.SetIterationTime(InitAudioIDs(static_cast<uint32_t>(State.range(0))));
}
BENCHMARK(BM_InitAudioIDs)->Arg(0)->Arg(2)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

template <class F>
double Best(F Run, int Rounds = 5) {
    double Best = 1e30;
    for (int Round = 0; Round < Rounds; ++Round)
        Best = std::min(Best, Run());
    return Best;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Start();
    const double Small = Best([] { return RegisterAndRun(100000); });
    const double SmallRun = LastRunShare;
    const double Large = Best([] { return RegisterAndRun(1000000); }, 3);
    std::printf("after-load run alone: 100,000 in %.1f ms, 1,000,000 in %.1f ms (last rounds)\n", SmallRun * 1e3,
                LastRunShare * 1e3);
    double Load = 0;
    if (FILE* F = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(F, "%lf", &Load) != 1)
            Load = 0;
        std::fclose(F);
    }
    std::printf(
        "after-load procedures: 100,000 in %.1f ms, 1,000,000 in %.1f ms, ratio %.2f (linear: within 12), load %.2f\n",
        Small * 1e3, Large * 1e3, Large / Small, Load);
    const double One = Best([] { return InitAudioIDs(0); });
    const double Two = Best([] { return InitAudioIDs(2); });
    const double Eight = Best([] { return InitAudioIDs(8); });
    std::printf(
        "audio ids: calling thread %.1f ms, 2 workers %.1f ms (speed-up %.2f), 8 workers %.1f ms (speed-up %.2f)\n",
        One * 1e3, Two * 1e3, One / Two, Eight * 1e3, One / Eight);
    benchmark::Shutdown();
    return 0;
}
