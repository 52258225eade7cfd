// Test doubles for the item register: schemes, providers, single-id and bit-set references, data types and a worker
// pool.
#pragma once

#include "Platform/Format.h"
#include "VAQData/Core/DataJobsIntf.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Identifiers/ValueRegister.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace idregtest {

using namespace Bo_ns;

// A provider with a plain id and state; the register's calls are all it answers for real. Its id
// changes reach the register as a real provider's do, except SetIDQuietly.
class TFakeProvider : public IItemIDProvider {
public:
    TFakeProvider(const TObjectIDSchema* Schema, uint32_t ID, IItemRegister* Register = nullptr, bool Active = true)
        : FSchema(Schema), FRegister(Register), FID(ID) {
        if (Active)
            FStates.set(ipsRegistered);
        if (FRegister != nullptr)
            FRegister->RegisterObjectProvider(FSchema->SchemaID, this);
    }
    ~TFakeProvider() override {
        if (FRegister != nullptr)
            FRegister->UnregisterObjectProvider(FSchema->SchemaID, this);
    }

    THexNum<unsigned int>* AsHexNum() override { return nullptr; }
    const THexNum<unsigned int>* AsHexNum() const override { return nullptr; }
    IVAQClass* AsClass() override { return nullptr; }
    const IVAQClass* AsClass() const override { return nullptr; }
    bool IsChanging() const override { return FStates.test(ipsChanging); }
    uint32_t GetPreviousID() const override { return FPrevious; }
    uint32_t GetID() const override {
        Reads.fetch_add(1, std::memory_order_relaxed);
        return FID;
    }
    void SetIDEx(uint32_t ID, bool) override { Move(ID); }
    int32_t GetSortKey() const override { return FSortKey; }
    void SetSortKey(int32_t Key) override { FSortKey = Key; }
    IItemIDProvider* GetParentProvider() const override { return nullptr; }
    void ListReferences(TValueRegister*, IItemIDRefFilter*) override {}
    void Release(const uint32_t*) override {}
    void AssignNewID() override {}
    void ResetToSpecial() override {}
    void ChangeID(uint32_t ID) override { Move(ID); }
    const TObjectIDSchema* GetSchema() const override { return FSchema; }
    bool IsReferencedBy(IItemIDRefBase*) override { return false; }
    bool IDPathMatch(IItemIDRefBase*) override { return PathMatches; }
    bool IDPathMatch(IItemIDProvider*) override { return true; }
    IBlockObject* GetOwner() const override { return nullptr; }
    UnicodeString GetName(IBlockObject*) override { return Platform::Format(u"P%u", FID.load()); }
    IVAQPropertyManager* GetOwnerPropertyManager() const override { return nullptr; }
    TItemIDProviderStates GetStateFlags() const override { return FStates; }
    void Register() override {}
    void ForceID(uint32_t ID) override { Move(ID); }
    void ValidateReferences() override {}
    uint32_t MoveReferences(uint32_t) override { return 0; }
    void Unregister() override {}

    void SetActive(bool On) { FStates.set(ipsRegistered, On); }
    void SetValidating(bool On) { FStates.set(ipsValidating, On); }
    // An id change in progress from the current id to ID, and its end.
    void BeginChange(uint32_t ID) {
        FPrevious = FID.load();
        FStates.set(ipsChanging);
        Move(ID);
    }
    void EndChange() {
        FStates.reset(ipsChanging);
        FPrevious = 0;
        Report();
    }
    // The id changes without a word to the register (as an owner renumbered from elsewhere).
    void SetIDQuietly(uint32_t ID) { FID = ID; }

    bool PathMatches = true;
    mutable std::atomic<int> Reads{0}; // of the id

private:
    void Move(uint32_t ID) {
        FID = ID;
        Report();
    }
    void Report() {
        if (FRegister != nullptr)
            FRegister->ProviderIDChanged(this);
    }

    const TObjectIDSchema* FSchema;
    IItemRegister* FRegister;
    std::atomic<uint32_t> FID; // moved on one thread while others look it up
    std::atomic<uint32_t> FPrevious{0};
    int32_t FSortKey = 0;
    TItemIDProviderStates FStates;
};

// A data type of item-id references over a scheme, with filter and sort order.
class TFakeItemIDDef : public TBaseVAQDataTypeDef, public IVAQItemIDDef {
public:
    TFakeItemIDDef(const TObjectIDSchema* Schema, const TObjectIDFilter* Filter, const IObjectIDSort* Sort = nullptr)
        : TBaseVAQDataTypeDef(nullptr, 29), FSchema(Schema), FFilter(Filter), FSort(Sort) {}
    const TObjectIDSchema* GetSchema() const override { return FSchema; }
    const TObjectIDFilter* GetFilter() const override { return FFilter; }
    const IObjectIDSort* GetData() const override { return FSort; }
    uint32_t GetFlags() const override { return 0; }
    const TBaseVAQDataTypeDef* AsTypeDef() const override { return this; }

private:
    const TObjectIDSchema* FSchema;
    const TObjectIDFilter* FFilter;
    const IObjectIDSort* FSort;
};

// What both reference doubles share: the value register of the scheme, the cache codes 2 to 5.
template <class TKind>
class TFakeRefBase : public THexNumRegistered<unsigned int>, public IItemIDRefBase, public TKind {
public:
    TFakeRefBase(TItemRegister& Register, IVAQItemIDDef* Definition, uint32_t Value, IBlockObject* Parent = nullptr)
        : THexNumRegistered<unsigned int>(Value, Parent, Register.GetValueRegister(Definition->GetSchema())),
          FRegister(Register),
          FDefinition(Definition) {
        Notify(iccCreated);
    }
    ~TFakeRefBase() override { Notify(iccDestroyed); }

    IBlockValue* AsBlockValue() override { return this; }
    const IBlockValue* AsBlockValue() const override { return this; }
    IRegisteredValue* AsRegisteredValue() override { return this; }
    const IRegisteredValue* AsRegisteredValue() const override { return this; }
    INamedDataSink* AsNamedDataSink() override { return nullptr; }
    const INamedDataSink* AsNamedDataSink() const override { return nullptr; }
    bool SetValue(uint32_t Value, bool) override {
        if (Value == FValue)
            return false;
        Notify(iccChanging);
        FValue = Value;
        Notify(iccChanged);
        return true;
    }
    uint32_t GetValue() const override { return FValue; }
    IVAQClass* AsClass() override { return nullptr; }
    const IVAQClass* AsClass() const override { return nullptr; }
    bool IsSet() const override { return FValue != FDefinition->GetSchema()->DefaultID; }
    IVAQItemIDDef* GetItemIDDef() const override { return FDefinition; }
    IVAQClass* GetScope() const override { return nullptr; }
    bool SetScope(IVAQClass*) override { return false; }
    IItemRegister* GetItemRegister() const override { return &FRegister; }
    void Notify(int32_t Code) override { FRegister.UpdateIIDCacheLock(this, Code); }
    void Destroy() override { delete this; }
    IItemIDRefBase* AsItemIDRefBase() override { return this; }
    const IItemIDRefBase* AsItemIDRefBase() const override { return this; }

    // Lookups of the provider of an id, as a reference makes them: the cache first.
    IItemIDProvider* Lookup(uint32_t ID) {
        if (IItemIDProvider* Cached = FRegister.GetCachedProvider(this); Cached != nullptr && Cached->GetID() == ID)
            return Cached;
        return FRegister.FindProviderID(FDefinition->GetSchema(), this, &ID);
    }

protected:
    TItemRegister& FRegister;
    IVAQItemIDDef* FDefinition;
};

class TFakeItemID : public TFakeRefBase<IItemID> {
public:
    using TFakeRefBase<IItemID>::TFakeRefBase;
    IItemIDProvider* GetProvider(uint32_t) override {
        ++Lookups;
        if (ThrowsOnLookup > 0) {
            --ThrowsOnLookup;
            throw std::runtime_error("lookup failed");
        }
        return Lookup(FValue);
    }
    IValidateData* AsValidateData() override { return nullptr; }
    bool Assign(IVAQClass*) override { return false; }
    void Clear() override {}

    std::atomic<int> Lookups{0};
    int ThrowsOnLookup = 0;
};

// Bit i of the number names the id MinID + i.
class TFakeItemIDBits : public TFakeRefBase<IItemIDBits> {
public:
    using TFakeRefBase<IItemIDBits>::TFakeRefBase;
    IItemIDProvider* GetProvider(uint32_t Index) override { return Lookup(FDefinition->GetSchema()->MinID + Index); }
    bool RegisterIfReferencing(IItemIDProvider*, TValueRegister*) override { return false; }
    bool SetBit(uint32_t Index) override { return SetValue(FValue | (1u << (Index % 32)), true); }
    bool MoveBit(uint32_t, uint32_t) override { return false; }
    bool ClearBit(uint32_t Index) override { return SetValue(FValue & ~(1u << (Index % 32)), true); }
    bool IsBitSet(uint32_t Index) const override { return Index < 32 && (FValue & (1u << Index)) != 0; }
};

// A job queue served by its own worker threads. Counts the jobs pushed.
class TTestPool final : public IDataJobQueue {
public:
    explicit TTestPool(unsigned Workers) {
        for (unsigned I = 0; I < Workers; ++I)
            FThreads.emplace_back([this] { Serve(); });
    }
    ~TTestPool() {
        {
            std::lock_guard<std::mutex> Guard(FLock);
            FStop = true;
        }
        FWake.notify_all();
        for (auto& Thread : FThreads)
            Thread.join();
    }
    uint32_t NewBundle() override { return ++FBundles; }
    bool Push(uint32_t, std::function<void()> Job) override {
        {
            std::lock_guard<std::mutex> Guard(FLock);
            FJobs.push_back(std::move(Job));
            ++FOpen;
        }
        Pushed.fetch_add(1);
        FWake.notify_one();
        return true;
    }
    void WaitForBundle(uint32_t, std::atomic<int32_t>* Counter) override {
        std::unique_lock<std::mutex> Guard(FLock);
        FDone.wait(Guard, [&] { return FOpen == 0 && (Counter == nullptr || Counter->load() < 1); });
    }
    std::atomic<int> Pushed{0};

private:
    void Serve() {
        for (;;) {
            std::function<void()> Job;
            {
                std::unique_lock<std::mutex> Guard(FLock);
                FWake.wait(Guard, [&] { return FStop || !FJobs.empty(); });
                if (FJobs.empty())
                    return;
                Job = std::move(FJobs.front());
                FJobs.pop_front();
            }
            try {
                Job();
            } catch (...) {
                Failures.fetch_add(1);
            }
            Job = nullptr; // the job is gone before the bundle counts as done
            {
                std::lock_guard<std::mutex> Guard(FLock);
                --FOpen;
            }
            FDone.notify_all();
        }
    }

public:
    std::atomic<int> Failures{0};

private:
    std::mutex FLock;
    std::condition_variable FWake, FDone;
    std::deque<std::function<void()>> FJobs;
    std::vector<std::thread> FThreads;
    int FOpen = 0;
    bool FStop = false;
    std::atomic<uint32_t> FBundles{0};
};

} // namespace idregtest
