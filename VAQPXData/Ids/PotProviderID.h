// TPotProviderID: a block of pot addresses that a project object offers, allocated from the pot-id address space of
// its device or of the project, or shared with another provider's block at an offset.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Values/HexNum.h"
#include "VAQPXData/Ids/EnteredRegistries.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <vector>

namespace Pxd_ns {

class IPXObject;
class TPotID;
class TPotProviderIDs;

// The pot address is base + offset. A provider either allocates a block of its own (count not 0; its
// own base is what it streams) or shares the base of another provider's block (count 0) at an offset.
// Its allocation owner (the device's, else the project's) gives two registries: the allocation list
// for its block and the provider list, where pot ids find it by address. It remembers which registries
// it entered and leaves exactly those, also in its destructor; a registry that goes first tells it.
// Its base changes only while it is out of them. It has no lock of its own: the registries lock
// themselves, and the operations that enter, leave or move hold the walk gate shared, so that an
// export asking provider texts never sees one freed.
class TPotProviderID : public Bo_ns::IVAQClass,
                       public Bo_ns::THexNum<unsigned short>,
                       public IPotProviderID,
                       public TEnteredRegistries<TPotProviderIDs> {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPotProviderID";
    // The offset of a provider that is never registered and never clears pot ids.
    static constexpr uint16_t Unplaced = 0xFFFF;

    // The class broker's form: the owner is the parent; parameter 0 the flag (1: the allocation owner
    // of the owner's device, else the project's; default 1), parameter 1 the kind (default 0). One
    // address, allocated and registered. Without a device the project's allocation owner serves.
    TPotProviderID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    // Allocates Count addresses (when not 0) first fit and registers (with the register flag).
    TPotProviderID(IPXObject* Owner, uint8_t Kind, uint16_t Count, bool Register, IAllocProvider* Alloc);
    // Shares the block whose base lives in BaseStorage at the offset; registered once its address
    // lies in an allocated block.
    TPotProviderID(IPXObject* Owner, uint8_t Kind, uint16_t* BaseStorage, uint16_t Offset);
    TPotProviderID(const TPotProviderID&) = delete;
    TPotProviderID& operator=(const TPotProviderID&) = delete;
    ~TPotProviderID() override;

    // ---- block value: the stored base. Resetting keeps it; reading it moves the provider out of
    // its registries and back, with the read-offset flag of the allocation owner adding 0x2000.
    void Reset() override {}
    void UnlockIOBuffer(Bo_ns::TBlockFilter* Filter, bool Flag, uint8_t Status, bool Reading, uint8_t* Buffer) override;
    // Places the provider at a base read by its owner from a stream (the same rules as the read of
    // its own value).
    void ReadBase(uint16_t Stored);

    // ---- IPotProviderID
    bool GetPotKind(int32_t& Kind) override {
        Kind = FKind;
        return true;
    }
    IBaseDevice* GetDevice() override;
    bool SetOffset(uint16_t Offset) override;
    uint16_t GetOffset() override { return FOffset; }
    IPXObject* GetPotOwner() override { return FOwner; }
    UnicodeString GetKindText(bool WithSide) override;
    uint16_t GetPotBase() override { return *FBaseStorage; }
    uint16_t* GetBasePtr() override { return FBaseStorage; }
    void SetBase(uint16_t Base, bool ClearRefs) override;
    uint16_t GetPotAddr() override { return static_cast<uint16_t>(*FBaseStorage + FOffset); }
    bool IsAllocated() override;
    bool Reallocate() override;
    void RemoveFromPotIDs() override;
    UnicodeString GetKindName() override;
    UnicodeString GetSourceText() override;
    UnicodeString GetText(bool WithSide, bool WithDevice) override;
    bool SetAddrRange(uint16_t Count) override;
    uint16_t GetPotCount() override { return FCount; }
    uint32_t GetPotID() override;
    void ListPotIDs(std::vector<IPotID*>& List) override;
    IEncoder* GetEncoder() override;
    IEncoder* GetOrInsertEncoder(const UnicodeString& Label, bool KeepLabel) override;
    void RemoveEncoder() override;
    uint8_t GetRegisterFlag() override { return FRegisterFlag; }
    IFixEncoders* AsFixEncoders() override;

    uint8_t GetKind() const noexcept { return FKind; }
    // A new kind for the control the provider stands for (its address stays).
    void SetKind(uint8_t Kind) noexcept { FKind = Kind; }
    // Where the base lives: the provider's own base or the block it shares.
    uint16_t* GetBaseStorage() noexcept { return FBaseStorage; }
    // The allocation owner whose registries the provider uses: the device's, else the project's.
    IAllocProvider* LookUpAllocProvider();
    // The pot ids of the project that refer to the provider, all of them.
    std::vector<TPotID*> FindPotIDs();

private:
    bool OwnsBase() const noexcept { return FBaseStorage == &FValue; }
    void Allocate();
    void Register();
    void Unregister();
    void RegisterAlloc();
    void UnregisterAlloc();
    // The base a stored one reads as (0 when the shifted base would pass 0xFFFF).
    uint16_t ShiftedBase(uint16_t Stored);
    void PlaceReadBase(uint16_t Base, uint16_t Before);

    uint16_t* FBaseStorage;
    IPXObject* FOwner;
    IAllocProvider* FAllocProvider = nullptr;
    uint16_t FCount = 0;
    uint16_t FOffset = 0;
    uint8_t FKind = 0;
    uint8_t FRegisterFlag = 0;
};

// The number of pot provider ids alive in the process.
uint32_t CountLivePotProviderIDs() noexcept;

} // namespace Pxd_ns
