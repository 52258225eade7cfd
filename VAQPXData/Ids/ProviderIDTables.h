// TLogicProviderIDs and TPotProviderIDs: the tables of logic and pot provider ids of one address space, with the
// allocation of address blocks and the registration of providers.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Ids/AddressRegistry.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Pxd_ns {

class IPXObject;
class IPXProject;

// The logic address space: a provider's address is its base plus its offset, in 16 bits.
struct TLogicSpace {
    using TProvider = ILogicProviderID;
    static constexpr bool KeepsAddressRun = true;
    static uint32_t Address(ILogicProviderID* Provider) {
        return static_cast<uint16_t>(Provider->GetLogicBase() + Provider->GetLogicOffset());
    }
    static uint32_t Base(ILogicProviderID* Provider) { return Provider->GetLogicBase(); }
    static uint16_t Count(ILogicProviderID* Provider) { return Provider->GetLogicCount(); }
    static uint16_t Offset(ILogicProviderID* Provider) { return Provider->GetLogicOffset(); }
    static bool Registers(ILogicProviderID* Provider) { return Provider->GetLogicRegisterFlag(); }
};

// The pot address space: a provider's address is its pot address.
struct TPotSpace {
    using TProvider = IPotProviderID;
    static constexpr bool KeepsAddressRun = false;
    static uint32_t Address(IPotProviderID* Provider) { return Provider->GetPotAddr(); }
    static uint32_t Base(IPotProviderID* Provider) { return Provider->GetPotBase(); }
    static uint16_t Count(IPotProviderID* Provider) { return Provider->GetPotCount(); }
    static uint16_t Offset(IPotProviderID* Provider) { return Provider->GetOffset(); }
    static bool Registers(IPotProviderID* Provider) { return Provider->GetRegisterFlag() != 0; }
};

// Keeps the walks over the logic registries (the duplicate report, the compression, the exports) apart
// from the providers' own operations on other threads. A walk reads a snapshot and then asks and moves
// the providers without holding a registry's lock; it holds the gate exclusively for the whole walk, so
// that no provider it reads is meanwhile entered, left, moved or freed by another thread. Each provider
// operation that enters, leaves or moves holds the gate shared, which costs a reader slot when no walk
// runs. The thread that holds the gate, either way, passes through again without waiting (a walk moves
// providers through their own operations; an operation calls others). A walk begun inside a provider
// operation runs under that operation's shared hold: it cannot wait for its own thread.
//
// A thread that holds another lock while it frees or moves a provider waits for a running walk with that
// lock held: a walk must not need such a lock (the walks read provider and owner texts only).
class TLogicWalkGate {
public:
    class TShared {
    public:
        TShared();
        ~TShared();
        TShared(const TShared&) = delete;
        TShared& operator=(const TShared&) = delete;
    };
    class TWalk {
    public:
        TWalk();
        ~TWalk();
        TWalk(const TWalk&) = delete;
        TWalk& operator=(const TWalk&) = delete;

    private:
        bool FHolds = false;
    };
};

// A registry of one logic address space. Every allocation provider owns two: the allocation registry holds the
// blocks that providers have allocated (RegisterAlloc, UnregisterAlloc, FindFreeAddr, IsAllocated), the registration
// registry the providers that logic ids resolve to (Register, Unregister, GetLPIDByAddr). Each holds a provider at
// most once: entering it again changes nothing (a provider is looked for at its present address: one whose address
// changed behind the registry's back is found again only by the removals).
//
// The list is kept in its order as providers enter (TAddressRegistry, with the run of entered addresses); a provider
// moves its base only while it is out of the registries.
//
// Locks: an operation holds the registry's lock under its name and then the base table's; nothing is called out
// (the project's notice, log lines with provider texts, another registry) while either is held.
class TLogicProviderIDs : public TAddressRegistry<TLogicSpace> {
public:
    explicit TLogicProviderIDs(IPXObject* ProjectObject);
    ~TLogicProviderIDs() override;

    // Enters the provider in its place; a provider at the same address is reported as a conflict
    // (debug log) and both stay.
    void RegisterAlloc(ILogicProviderID* Provider);
    void UnregisterAlloc(ILogicProviderID* Provider);
    // Enters the provider when its address lies in an allocated block (asked of the provider before
    // the lock is taken) and its base is not 0; tells the project (code 2) when it entered. Answers
    // whether the registry holds the provider afterwards.
    bool Register(ILogicProviderID* Provider);
    // Takes the provider out; tells the project (code 3) when it was there.
    void Unregister(ILogicProviderID* Provider);
    // Whether the provider's address lies in [base, base + count) of a block of the registry.
    bool IsAllocated(ILogicProviderID* Provider);
    // First fit below the limit, from Start (in: where to begin, out: the start found), ignoring the
    // blocks based at 0x2000 or above and then skipping the addresses of Excluded (may be null); a run
    // that then overlaps a block based at 0x2000 or above moves past it. True when Start + Count
    // stays below the limit: the address limit - 1 is never allocated.
    bool FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded);
    // The first provider in list order whose address is the address, or null.
    ILogicProviderID* GetLPIDByAddr(uint16_t Address);
    // The number of addresses held: each provider's count, at least 1.
    uint32_t CountAddr();
    // Whether the registry holds the provider.
    bool Holds(ILogicProviderID* Provider);
    // Held by an allocation from its search for a free run until its block is entered, so that two
    // allocations at once never take the same run; taken before the registry's lock, never inside it.
    std::mutex& GetPlacementLock() noexcept { return FPlacementLock; }

    // One provider as the walks below see it, read under the registry's lock: its key (device number
    // of its logic id * 2^24 + address), base and count.
    struct TWalkEntry {
        ILogicProviderID* Provider;
        uint32_t Key;
        uint16_t Base;
        uint16_t Count;
    };
    // The providers in the registry's order, read under the lock named by the operation.
    std::vector<TWalkEntry> Snapshot(const char* Operation);

    // Reports the addresses that more than one provider holds: per duplicate a line of 36 dashes,
    // "LogicID %s - Address %08x is not Unique" and a "used in:%s.%s" line per referring id. With
    // Fix the later provider moves its own block, and the walk starts again (once per provider).
    // Writes the report (UTF-8 with a byte-order mark, LF) atomically to the file when it has lines:
    // 1; nothing to report or a failed write (logged with the reason): 0. The walk reads a snapshot
    // and holds no registry lock while it asks or moves a provider; it holds the walk gate.
    int32_t ListDoubleLogics(bool Fix, const UnicodeString& FileName);
    // Moves blocks of the allocation registry: mode 1 closes the gaps between blocks (the first block
    // stays), mode 0 allocates anew every block that passes the limit. Each attempt is logged (0x2004)
    // and counted; -1 when a block fails to move a second time in mode 0 (the moves made stay).
    int32_t CompressLogicIDs(uint32_t Limit, int32_t Mode);
    // The text export of the logic ids of the space: for a device owner the section "[Logic.<name>]",
    // otherwise (when the registry knows its project) the project's header; then one "0x%08x=%s" line
    // per provider in address order. ExportIDs2 adds the kind's short name and the I/O unit text and
    // writes nothing without a project. A line break in a name is written as a blank.
    void ExportIDs(std::vector<UnicodeString>& Lines, IPXObject* Owner);
    void ExportIDs2(std::vector<UnicodeString>& Lines, IPXObject* Owner);

    IPXObject* GetProjectObject() const noexcept { return FProjectObject; }
    IPXProject* GetProject() const noexcept { return FProject; }

    // The table's own changes, which keep the list of addresses below in step with the providers.
    void push_back(ILogicProviderID* Provider);
    TPosition erase(TPosition Position);
    void clear();
    template <typename T1>
    void DoSort(T1 Compare) {
        Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::DoSort");
        TPXProviderIDs<ILogicProviderID*>::DoSort(Compare);
        Rebuild();
    }
    // The addresses the providers had when they entered, in list order (what the lookup by address
    // searches), read under the locks.
    std::vector<uint16_t> EnteredAddresses();

private:
    Vaqutil_ns::TSRWLock FTableLock;
    std::mutex FPlacementLock;
    IPXObject* FProjectObject;
    IPXProject* FProject;
};

// A registry of one pot address space. Every allocation provider owns two: the allocation registry holds
// the blocks that providers have allocated (RegisterAlloc, UnregisterAlloc, FindFreeAddr, IsAllocated),
// the provider registry the providers that pot ids resolve to (Register, Unregister, GetPPIDByAddr, the
// exports). An I/O unit keeps one of its own for the providers of its controls (the per-unit operations).
// Each holds a provider at most once: entering it again changes nothing.
//
// The list is kept in order as providers enter (TAddressRegistry); a provider moves only while it is out of the
// registry (a provider sharing another's block that moved with it is put back in place by the next search, and still
// found by a lookup).
//
// Locks: one list lock (the base table's), exclusive for changes, shared for lookups and exports;
// nothing is called out while it is held (the project's notices 13 and 14, log lines and provider
// texts come after it is released). Providers remember the registries they entered and leave them
// when they go; a registry that goes first tells them.
class TPotProviderIDs : public TAddressRegistry<TPotSpace>, public IPotPoviderIDs {
public:
    // ProjectObject: the object whose project receives the notices (may be null).
    explicit TPotProviderIDs(IPXObject* ProjectObject);
    ~TPotProviderIDs() override;

    // Enters the provider in its place; another provider at the same address is reported as a
    // conflict (debug log) and both stay.
    void RegisterAlloc(IPotProviderID* Provider) override;
    void UnregisterAlloc(IPotProviderID* Provider) override;
    // Enters the provider when its address lies in an allocated block (asked of the provider before
    // the lock is taken) and its base is not 0; tells the project (code 13) when it entered. Answers
    // whether the registry holds the provider afterwards.
    bool Register(IPotProviderID* Provider);
    // Takes the provider out; tells the project (code 14) only when it was there.
    void Unregister(IPotProviderID* Provider);
    // Whether the provider's pot address lies in [base, base + count) of a block of the registry.
    bool IsAllocated(IPotProviderID* Provider);
    // First fit below the limit from Start (in: where to begin, out: the candidate), over the blocks
    // based below 0x2000, then past the addresses of Excluded (may be null). True when Start + Count
    // stays below the limit (computed without wrapping: a block past 0xFFFF never fits).
    bool FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) override;
    // Finds the first free block of Count addresses from address 1 below the limit, stores its start
    // as the provider's base (its base storage) and enters the provider, all under one hold of the
    // lock, so that two allocations at once never take the same block. False (nothing changed) when
    // no block is free.
    bool AllocateFirstFit(IPotProviderID* Provider, uint16_t Count, uint32_t Limit);
    // The first provider in list order whose pot address is the address, or null.
    IPotProviderID* GetPPIDByAddr(uint16_t Address) override;
    // The first provider whose offset is the value, or null.
    IPotProviderID* GetPPIDByAddrOffset(uint16_t Offset);
    // Whether the registry holds the provider.
    bool Holds(IPotProviderID* Provider);

    // ---- per unit: the providers of one kind in list order
    int32_t CountKind(int32_t Kind);
    // The position among the providers of the kind of the first one with the offset; 0 when none.
    int32_t IndexInKind(uint16_t Offset, int32_t Kind);
    // The n-th provider of the kind (from 0), or null.
    IPotProviderID* GetNthOfKind(int32_t Kind, int32_t N);
    // Takes every provider out and destroys it (the unit owns its control providers).
    void DeleteAll();

    // The providers in list order, read under the shared lock.
    std::vector<IPotProviderID*> Snapshot();

    // The pot section of a device's id export: "[Potentiometer.<device name>]" ("unknown" when the
    // object is no device), ";ID = Name;Type;IOUnit", then per provider in address order
    // "0x%08x=%s;%s" (its pot id's value, its text, its I/O unit's text). ExportIDs is the older
    // form: "0x%08x=%s" lines. A line break in a text is written as a blank.
    void ExportIDs2(std::vector<UnicodeString>& Lines, IPXObject* Device);
    void ExportIDs(std::vector<UnicodeString>& Lines, IPXObject* Device);

    IPXObject* GetProjectObject() const noexcept { return FProjectObject; }
    IPXProject* GetProject() const noexcept { return FProject; }

private:
    void LogAlloc(IPotProviderID* Provider, IPotProviderID* Existing);

    IPXObject* FProjectObject;
    IPXProject* FProject;
};

} // namespace Pxd_ns
