// TPotProviderID: a block of pot addresses that a project object offers, allocated from its address space or placed
// by its owner.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>

namespace Pxd_ns {

class IAllocProvider;
class IPXObject;

// The allocating form: Count consecutive pot addresses of the kind. With an allocation provider it
// takes the first free block from address 1 of that space on construction (base 0 when none is
// free) and, with the register flag, enters the space's provider table; it leaves both when it
// goes. Without one the owner sets the base.
class TPotProviderID : public IPotProviderID {
public:
    TPotProviderID(IPXObject* Owner, uint8_t Kind, uint16_t Count, bool Register, IAllocProvider* Alloc);
    virtual ~TPotProviderID();
    TPotProviderID(const TPotProviderID&) = delete;
    TPotProviderID& operator=(const TPotProviderID&) = delete;

    // ---- IPotProviderID
    // "<kind name> <number>".
    UnicodeString GetProviderText() override;
    bool GetPotKind(int32_t& Kind) override;
    // The base address (the first pot's number).
    uint32_t GetPotNumber() override { return FBase; }
    IPXObject* GetPotOwner() override { return FOwner; }
    uint16_t GetPotBase() override { return FBase; }
    uint16_t GetPotCount() override { return FCount; }

    void SetPotBase(uint16_t Base) noexcept { FBase = Base; }
    uint8_t GetKind() const noexcept { return FKind; }
    bool GetRegisterFlag() const noexcept { return FRegister; }

private:
    IPXObject* FOwner;
    IAllocProvider* FAlloc;
    uint8_t FKind;
    uint16_t FCount;
    bool FRegister;
    bool FAllocated = false;
    uint16_t FBase = 0;
};

} // namespace Pxd_ns
