// TPotProviderID: a block of pot addresses that a project object offers, allocated from its address space or placed
// by its owner.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>

namespace Pxd_ns {

class IAllocProvider;
class IPXObject;
class TPotProviderIDs;

// The allocating form: Count consecutive pot addresses of the kind. With an allocation provider it
// takes the first free block from address 1 of that space on construction (base 0 when none is
// free) and, with the register flag, enters the space's provider table; it leaves both when it
// goes. Without one the owner sets the base.
// The external-base form: one pot address, a 16-bit base that another provider holds plus an
// offset. While the offset is Unplaced it is in no table; once placed it enters the pot table of
// its owner's project.
class TPotProviderID : public IPotProviderID {
public:
    static constexpr uint16_t Unplaced = 0xFFFF;

    TPotProviderID(IPXObject* Owner, uint8_t Kind, uint16_t Count, bool Register, IAllocProvider* Alloc);
    TPotProviderID(IPXObject* Owner, uint8_t Kind, uint16_t* BaseStorage, uint16_t Offset);
    virtual ~TPotProviderID();
    TPotProviderID(const TPotProviderID&) = delete;
    TPotProviderID& operator=(const TPotProviderID&) = delete;

    // ---- IPotProviderID
    // "<kind name> <number>".
    UnicodeString GetProviderText() override;
    bool GetPotKind(int32_t& Kind) override;
    // The base address (the first pot's number); of the external form the base plus the offset.
    uint32_t GetPotNumber() override { return GetPotBase(); }
    IPXObject* GetPotOwner() override { return FOwner; }
    uint16_t GetPotBase() override;
    uint16_t GetPotCount() override { return FCount; }

    void SetPotBase(uint16_t Base) noexcept { FBase = Base; }
    uint8_t GetKind() const noexcept { return FKind; }
    bool GetRegisterFlag() const noexcept { return FRegister; }

    // The 16-bit base the provider's addresses start from: its own, or the one it was given.
    uint16_t* GetBaseStorage() noexcept { return FBaseStorage != nullptr ? FBaseStorage : &FBase; }

    // ---- the external-base form
    uint16_t GetPotOffset() const noexcept { return FOffset; }
    bool IsExternalBase() const noexcept { return FBaseStorage != nullptr; }
    // Moves the provider to the offset. A changed offset first clears the pot ids that named the old
    // address, unless the provider was not placed yet. False, with nothing changed, for the form
    // that allocates, or for the same offset.
    bool SetOffset(uint16_t Offset);
    // Sets every pot id of the owner's project that names this provider's address (device 0) to 0;
    // the number of ids cleared.
    uint32_t ClearReferences();
    // Takes its addresses out of the device's pot ids: it leaves the provider table and gives its
    // block back to the allocation provider. Its base stays as it is; destruction then releases nothing.
    void RemoveFromPotIDs();
    // The table is going away before the provider: it is no longer one to leave.
    void ForgetTable(TPotProviderIDs* Table) noexcept {
        if (FEntered == Table)
            FEntered = nullptr;
    }

private:
    void EnterTable();
    void LeaveTable();

    IPXObject* FOwner;
    IAllocProvider* FAlloc;
    uint8_t FKind;
    uint16_t FCount;
    bool FRegister;
    bool FAllocated = false;
    uint16_t FBase = 0;
    uint16_t* FBaseStorage = nullptr;
    uint16_t FOffset = 0;
    TPotProviderIDs* FEntered = nullptr;
};

} // namespace Pxd_ns
