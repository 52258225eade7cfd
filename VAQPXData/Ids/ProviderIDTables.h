// TLogicProviderIDs and TPotProviderIDs: the tables of logic and pot provider ids of one address space, with the
// allocation of address blocks and the registration of providers.
#pragma once

#include "VAQPXData/Ids/PXProviderIDs.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQUtil/VAQSync.h"

#include <bitset>
#include <cstdint>
#include <memory>

namespace Pxd_ns {

class IPXObject;
class IPXProject;

// A set of 16-bit addresses (the addresses reserved by earlier answers of a search).
class TAddressSet {
public:
    TAddressSet() : FBits(std::make_unique<std::bitset<65536>>()) {}
    bool Contains(uint32_t Address) const noexcept { return Address < 65536 && FBits->test(Address); }
    void Insert(uint32_t Address) noexcept {
        if (Address < 65536)
            FBits->set(Address);
    }

private:
    std::unique_ptr<std::bitset<65536>> FBits;
};

// Blocks based at or above this address form a range of their own that the free-block search leaves alone (where
// addresses read from foreign data are moved to).
inline constexpr uint32_t ShiftedAddressBase = 0x2000;

// A table of one logic address space: the allocation table of an allocation provider holds the blocks that
// providers hold (RegisterAlloc, UnregisterAlloc, FindFreeAddr, IsAllocated), its provider table the providers that
// logic ids resolve to (Register, Unregister, GetLPIDByAddr). Each operation holds the table's second lock for its
// duration and calls the base table, which takes its own lock: always in that order.
class TLogicProviderIDs : public TPXProviderIDs<ILogicProviderID*> {
public:
    explicit TLogicProviderIDs(IPXObject* ProjectObject);
    ~TLogicProviderIDs() override;

    // The order of the table: by address (base + offset), among equal addresses the providers without
    // register flag first.
    static bool Before(ILogicProviderID* A, ILogicProviderID* B);

    void RegisterAlloc(ILogicProviderID* Provider);
    void UnregisterAlloc(ILogicProviderID* Provider);
    // Enters the provider once; a provider already held changes nothing.
    void Register(ILogicProviderID* Provider);
    void Unregister(ILogicProviderID* Provider);
    // Whether the provider's address lies in [base, base + count) of a block of the table.
    bool IsAllocated(ILogicProviderID* Provider);
    // First fit below the limit, from Start (in: where to begin, out: the start found), ignoring the
    // blocks based at 0x2000 or above and skipping the addresses of Excluded (may be null). True when
    // Start + Count stays below the limit.
    bool FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded);
    // The first provider in table order whose address is the address, or null.
    ILogicProviderID* GetLPIDByAddr(uint16_t Address);

    IPXObject* GetProjectObject() const noexcept { return FProjectObject; }
    IPXProject* GetProject() const noexcept { return FProject; }

private:
    Vaqutil_ns::TSRWLock FTableLock;
    IPXObject* FProjectObject;
    IPXProject* FProject;
};

// A table of one pot address space; a pot provider's block is [base, base + count).
class TPotProviderIDs : public TPXProviderIDs<IPotProviderID*> {
public:
    explicit TPotProviderIDs(IPXObject* ProjectObject);
    ~TPotProviderIDs() override;

    // By base address.
    static bool Before(IPotProviderID* A, IPotProviderID* B);

    void RegisterAlloc(IPotProviderID* Provider);
    void UnregisterAlloc(IPotProviderID* Provider);
    void Register(IPotProviderID* Provider);
    void Unregister(IPotProviderID* Provider);
    bool IsAllocated(IPotProviderID* Provider);
    bool FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded);
    // The provider whose block holds the address, or null.
    IPotProviderID* GetPPIDByAddr(uint16_t Address);

    IPXObject* GetProjectObject() const noexcept { return FProjectObject; }
    IPXProject* GetProject() const noexcept { return FProject; }

private:
    Vaqutil_ns::TSRWLock FTableLock;
    IPXObject* FProjectObject;
    IPXProject* FProject;
};

} // namespace Pxd_ns
