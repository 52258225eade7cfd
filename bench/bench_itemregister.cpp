// Item register with 100,000 providers and 1,000,000 references: registering them, rebuilding the reference cache
// serially and on 2 and 8 workers, and finding a provider by value among 1,000 and 100,000.
#include "Platform/Format.h"
#include "Shared/Services/VAQDataJobsAdapter.h"
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Identifiers/ValueRegister.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace Bo_ns;

constexpr uint32_t kProviders = 100000;
constexpr uint32_t kReferences = 1000000;

TObjectIDSchema& Scheme() {
    static TObjectIDSchema Schema(u"Bench", 1, 1, 0xFFFFFF, 0, u"(None)", 0xFFFFFFFF, iamKeep, &UIntIDConverter(),
                                  nullptr);
    return Schema;
}

// A provider with a plain id; what the register asks is all it answers.
class TProvider final : public IItemIDProvider {
public:
    TProvider(IItemRegister& Register, uint32_t ID) : FRegister(Register), FID(ID) {
        FStates.set(ipsRegistered);
        FRegister.RegisterObjectProvider(Scheme().SchemaID, this);
    }
    ~TProvider() override { FRegister.UnregisterObjectProvider(Scheme().SchemaID, this); }
    THexNum<unsigned int>* AsHexNum() override { return nullptr; }
    const THexNum<unsigned int>* AsHexNum() const override { return nullptr; }
    IVAQClass* AsClass() override { return nullptr; }
    const IVAQClass* AsClass() const override { return nullptr; }
    bool IsChanging() const override { return false; }
    uint32_t GetPreviousID() const override { return 0; }
    uint32_t GetID() const override { return FID; }
    void SetIDEx(uint32_t ID, bool) override { FID = ID; }
    int32_t GetSortKey() const override { return int32_t(FID); }
    void SetSortKey(int32_t) override {}
    IItemIDProvider* GetParentProvider() const override { return nullptr; }
    void ListReferences(TValueRegister*, IItemIDRefFilter*) override {}
    void Release(const uint32_t*) override {}
    void AssignNewID() override {}
    void ResetToSpecial() override {}
    void ChangeID(uint32_t ID) override { FID = ID; }
    const TObjectIDSchema* GetSchema() const override { return &Scheme(); }
    bool IsReferencedBy(IItemIDRefBase*) override { return false; }
    bool IDPathMatch(IItemIDRefBase*) override { return true; }
    bool IDPathMatch(IItemIDProvider*) override { return true; }
    IBlockObject* GetOwner() const override { return nullptr; }
    UnicodeString GetName(IBlockObject*) override { return Platform::Format(u"P%u", FID); }
    IVAQPropertyManager* GetOwnerPropertyManager() const override { return nullptr; }
    TItemIDProviderStates GetStateFlags() const override { return FStates; }
    void Register() override {}
    void ForceID(uint32_t) override {}
    void ValidateReferences() override {}
    uint32_t MoveReferences(uint32_t) override { return 0; }
    void Unregister() override {}

private:
    IItemRegister& FRegister;
    uint32_t FID;
    TItemIDProviderStates FStates;
};

// A single-id reference as the project's references behave towards the register.
class TReference final : public THexNumRegistered<unsigned int>, public IItemIDRefBase, public IItemID {
public:
    TReference(TItemRegister& Register, uint32_t Value)
        : THexNumRegistered<unsigned int>(Value, nullptr, Register.GetValueRegister(&Scheme())), FRegister(Register) {
        Notify(iccCreated);
    }
    ~TReference() override { Notify(iccDestroyed); }
    IBlockValue* AsBlockValue() override { return this; }
    const IBlockValue* AsBlockValue() const override { return this; }
    IRegisteredValue* AsRegisteredValue() override { return this; }
    const IRegisteredValue* AsRegisteredValue() const override { return this; }
    INamedDataSink* AsNamedDataSink() override { return nullptr; }
    const INamedDataSink* AsNamedDataSink() const override { return nullptr; }
    bool SetValue(uint32_t Value, bool) override { return THexNum<unsigned int>::SetValue(Value); }
    uint32_t GetValue() const override { return FValue; }
    IVAQClass* AsClass() override { return nullptr; }
    const IVAQClass* AsClass() const override { return nullptr; }
    bool IsSet() const override { return FValue != 0; }
    IVAQItemIDDef* GetItemIDDef() const override { return nullptr; }
    IVAQClass* GetScope() const override { return nullptr; }
    bool SetScope(IVAQClass*) override { return false; }
    IItemIDProvider* GetProvider(uint32_t) override {
        if (IItemIDProvider* Cached = FRegister.GetCachedProvider(this))
            return Cached;
        return FRegister.FindProviderID(&Scheme(), this, &FValue);
    }
    IItemRegister* GetItemRegister() const override { return &FRegister; }
    void Notify(int32_t Code) override { FRegister.UpdateIIDCacheLock(this, Code); }
    void Destroy() override { delete this; }
    IItemIDRefBase* AsItemIDRefBase() override { return this; }
    const IItemIDRefBase* AsItemIDRefBase() const override { return this; }
    IValidateData* AsValidateData() override { return nullptr; }
    bool Assign(IVAQClass*) override { return false; }
    void Clear() override {}

private:
    TItemRegister& FRegister;
};

struct TWorld {
    std::unique_ptr<TItemRegister> Register;
    std::vector<std::unique_ptr<TProvider>> Providers;
    std::vector<std::unique_ptr<TReference>> References;

    TWorld(IDataJobQueue* Queue, uint32_t Workers) : Register(std::make_unique<TItemRegister>(Queue, Workers)) {
        Providers.reserve(kProviders);
        References.reserve(kReferences);
        for (uint32_t I = 1; I <= kProviders; ++I)
            Providers.push_back(std::make_unique<TProvider>(*Register, I));
        // Every tenth reference names no provider.
        for (uint32_t I = 0; I < kReferences; ++I)
            References.push_back(
                std::make_unique<TReference>(*Register, I % 10 == 9 ? kProviders + 1 + I : I % kProviders + 1));
    }
    ~TWorld() {
        References.clear();
        Providers.clear();
    }
    // Marks every reference for the next rebuild (a bulk load does the same).
    void Dirty() {
        Register->SetNoIDCheck(true);
        for (auto& Reference : References)
            Reference->Notify(iccChanged);
    }
    void Check() {
        if (Register->GetCachedProvider(References[0].get()) != Providers[0].get() ||
            Register->GetCachedProvider(References[9].get()) != nullptr)
            throw std::runtime_error("the rebuild linked the wrong providers");
    }
};

std::map<std::string, double>& Means() {
    static std::map<std::string, double> Values;
    return Values;
}

struct TTotal {
    double Seconds = 0;
    int Runs = 0;
};

void Record(benchmark::State& State, const std::string& Name, double Seconds, TTotal& Total) {
    State.SetIterationTime(Seconds);
    Total.Seconds += Seconds;
    ++Total.Runs;
    Means()[Name] = Total.Seconds / Total.Runs;
}

double Since(std::chrono::steady_clock::time_point Start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void RunRebuild(benchmark::State& State, IDataJobQueue* Queue, uint32_t Workers, const std::string& Name) {
    TWorld World(Queue, Workers);
    TTotal Total;
    for (auto _ : State) {
        World.Dirty(); // counter 1 -> 2 on the first round, 0 -> 1 later
        while (World.Register->GetNoIDCheckCount() > 1)
            World.Register->SetNoIDCheck(false);
        const auto Start = std::chrono::steady_clock::now();
        World.Register->SetNoIDCheck(false);
        Record(State, Name, Since(Start), Total);
    }
    World.Check();
}

void BM_Register(benchmark::State& State) {
    TTotal Total;
    for (auto _ : State) {
        const auto Start = std::chrono::steady_clock::now();
        TWorld World(nullptr, 1);
        Record(State, "register", Since(Start), Total);
        State.PauseTiming();
        World.References.clear();
        World.Providers.clear();
        State.ResumeTiming();
    }
}

void BM_RebuildSerial(benchmark::State& State) {
    RunRebuild(State, nullptr, 1, "serial");
}

void BM_RebuildParallel(benchmark::State& State) {
    const auto Workers = static_cast<uint32_t>(State.range(0));
    auto* Manager = new Vaqsvc_threads::TJobManager(Workers);
    auto* Queue = new Vaqsvc_threads::TJobQueue(Manager);
    {
        Vaqsvc_threads::TDataJobsAdapter Adapter(Queue);
        RunRebuild(State, &Adapter, Workers, "parallel" + std::to_string(Workers));
    }
    Queue->Free();
    Manager->Free();
}

// Lookups by value, one in ten of a value no provider holds. The time of one lookup must not grow
// with the number of providers beyond what memory makes every lookup pay: the baseline of the same
// count finds the same values in a plain hash map and reads each provider's id.
constexpr uint32_t kLookups = 100000;

unsigned LookupValue(uint32_t I, uint32_t Count) {
    // a stride through the values, so neighbouring lookups do not share a cache line
    return I % 10 == 9 ? Count + 1 + I : (I * 7919u) % Count + 1;
}

void RunLookups(benchmark::State& State, const std::string& Name, uint32_t Count,
                const std::function<bool(unsigned)>& Find) {
    TTotal Total;
    for (auto _ : State) {
        size_t Found = 0;
        const auto Start = std::chrono::steady_clock::now();
        for (uint32_t I = 0; I < kLookups; ++I)
            Found += Find(LookupValue(I, Count));
        const double Seconds = Since(Start) / kLookups; // per lookup
        if (Found != kLookups - kLookups / 10)
            throw std::runtime_error("a lookup by value found the wrong providers");
        Record(State, Name + std::to_string(Count), Seconds, Total);
    }
}

void BM_Lookup(benchmark::State& State) {
    const auto Count = static_cast<uint32_t>(State.range(0));
    TItemRegister Register(nullptr, 1);
    std::vector<std::unique_ptr<TProvider>> Providers;
    Providers.reserve(Count);
    for (uint32_t I = 1; I <= Count; ++I)
        Providers.push_back(std::make_unique<TProvider>(Register, I));
    RunLookups(State, "lookup", Count,
               [&](unsigned Value) { return Register.FindProviderID(&Scheme(), nullptr, &Value) != nullptr; });
}

void BM_LookupBaseline(benchmark::State& State) {
    const auto Count = static_cast<uint32_t>(State.range(0));
    TItemRegister Register(nullptr, 1);
    std::vector<std::unique_ptr<TProvider>> Providers;
    std::unordered_map<uint32_t, IItemIDProvider*> ByValue;
    Providers.reserve(Count);
    for (uint32_t I = 1; I <= Count; ++I) {
        Providers.push_back(std::make_unique<TProvider>(Register, I));
        ByValue.emplace(I, Providers.back().get());
    }
    RunLookups(State, "plain", Count, [&](unsigned Value) {
        auto Found = ByValue.find(Value);
        return Found != ByValue.end() && Found->second->GetID() == Value;
    });
}

BENCHMARK(BM_Register)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Lookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LookupBaseline)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_RebuildSerial)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_RebuildParallel)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void Ratio(const char* What, const std::string& A, const std::string& B) {
    auto& M = Means();
    if (M.count(A) && M.count(B) && M[B] > 0)
        std::printf("%-40s %.2fx\n", What, M[A] / M[B]);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%u providers, %u references (one in ten names no provider)\n", kProviders, kReferences);
    Ratio("rebuild on 2 workers / serial", "parallel2", "serial");
    Ratio("rebuild on 8 workers / serial", "parallel8", "serial");
    Ratio("serial rebuild / registering", "serial", "register");
    Ratio("lookup among 1,000 / plain hash lookup", "lookup1000", "plain1000");
    Ratio("lookup among 100,000 / plain hash lookup", "lookup100000", "plain100000");
    Ratio("lookup among 100,000 / among 1,000", "lookup100000", "lookup1000");
    return 0;
}
