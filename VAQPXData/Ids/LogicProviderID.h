// TLogicProviderID: a block of logic addresses that a project object offers as logic sources, and TLIDMatchIgnoreFlags,
// the lister of the logic ids that refer to one.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Values/HexNum.h"
#include "VAQPXData/Ids/EnteredRegistries.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Pxd_ns {

class IPXObject;
class TLogicID;
class TLogicProviderIDs;

// Lists the logic ids of a register that name the device and the address of the id to match; flank
// bits, bits 21-16 and the flag word do not count. Listing stops at the largest number of results
// (0: 4096).
class TLIDMatchIgnoreFlags : public Bo_ns::IValueLister {
public:
    static constexpr size_t DefaultLargest = 4096;

    // Results go to the given list, else to the lister's own.
    explicit TLIDMatchIgnoreFlags(uint32_t Match, size_t Largest = 0, std::vector<TLogicID*>* Results = nullptr);
    bool ListValue(Bo_ns::IRegisteredValue* Value) override;
    std::vector<TLogicID*>& GetResults() noexcept { return *FResults; }

private:
    uint32_t FMatch;
    size_t FLargest;
    std::vector<TLogicID*> FOwn;
    std::vector<TLogicID*>* FResults;
};

// A provider either allocates a block of its own (count not 0; its own base is what it streams) or
// takes its base from a 16-bit field of its owner and adds a fixed offset (count 0). It enters its
// allocation provider's two registries: the allocation registry for its block, the registration
// registry so that logic ids resolve to it. It remembers which registries it entered and leaves
// exactly those, also when its owner has moved meanwhile. Its base changes only while it is out of
// them. Providers are changed by their owners; each registry operation is atomic on its own, and the
// operations that enter, leave or move hold the walk gate shared (TLogicWalkGate).
class TLogicProviderID : public Bo_ns::IVAQClass,
                         public Bo_ns::THexNum<unsigned short>,
                         public ILogicProviderID,
                         public TEnteredRegistries<TLogicProviderIDs> {
public:
    static constexpr const char* ClassName = "Pxd_ns::TLogicProviderID";
    // The offset of a provider that is not placed yet: it is neither registered nor cleared.
    static constexpr uint16_t Unplaced = 0xFFFF;

    // The class broker's form: the owner is the parent; the class info's first parameter is the
    // provider's type definition (TVAQLogicProviderIDDef). Without one the provider holds nothing.
    TLogicProviderID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    // Allocates Count addresses (when not 0) from the allocation provider and registers.
    TLogicProviderID(IPXObject* Owner, uint8_t Kind, uint16_t Count, uint8_t RegisterFlag,
                     IAllocProvider* AllocProvider);
    // One address: the owner's base plus the offset; registered (when its address lies in an
    // allocated block).
    TLogicProviderID(IPXObject* Owner, uint8_t Kind, uint16_t* BaseStorage, uint16_t Offset);
    TLogicProviderID(const TLogicProviderID&) = delete;
    TLogicProviderID& operator=(const TLogicProviderID&) = delete;
    ~TLogicProviderID() override;

    // Takes another provider's base, count and offset, clearing references.
    bool Assign(Bo_ns::IVAQClass* Source) override;
    // Reading the own base moves the provider out of its registries and back; with the allocation
    // provider's import flag the base gains 0x2000 (a base of 0 stays 0, and one that would pass
    // 0xFFFF leaves the provider unallocated with a warning).
    void UnlockIOBuffer(Bo_ns::TBlockFilter* Filter, bool Flag, uint8_t Status, bool Reading, uint8_t* Buffer) override;

    // ---- ILogicProviderID
    IPXObject* GetOwner() override { return FOwner; }
    UnicodeString GetProviderText() override { return GetText(false); }
    uint8_t GetLogicKind() override { return FKind; }
    uint16_t GetLogicBase() override { return *FBaseStorage; }
    uint16_t GetLogicOffset() override { return FOffset; }
    uint16_t GetLogicCount() override { return FCount; }
    bool GetLogicRegisterFlag() override { return FRegisterFlag != 0; }
    uint32_t GetLogicID() override;
    bool Reregister() override;
    uint16_t* GetBaseStorage() override { return FBaseStorage; }
    bool SetKind(uint8_t Kind) override;
    void ClearReferences() override;
    UnicodeString GetKindName() override;
    IBaseDevice* GetDevice() override;
    UnicodeString GetText(bool WithDevice) override;
    void ListReferences(std::vector<ILogicID*>& List) override;
    bool IsReferenced() override;
    int32_t ChangeAllocProvider(IAllocProvider* Provider) override;
    void SetBase(uint16_t Base, bool ClearRefs, bool Relocate) override;
    bool SetCount(uint16_t Count, bool ClearRefs, bool Relocate) override;
    bool SetOffset(uint16_t Offset, bool ClearRefs) override;
    void Relocate(uint16_t OldBase, int32_t Distance) override;
    bool Deduplicate() override;
    bool IsAllocated() override;
    // Becomes a provider of a block of its own (Count addresses of the kind, offset 0) allocated from
    // its owner's allocation provider, entered in the registration table when Register is set.
    bool AllocateOwnBlock(uint8_t Kind, uint16_t Count, bool Register) override;
    // Each logic id that names the provider's logic id (flags aside) runs its after-update step.
    void NotifyReferences() override;

    uint8_t GetRegisterFlag() const noexcept { return FRegisterFlag; }
    IAllocProvider* GetAllocProvider() const noexcept { return FAllocProvider; }
    // The allocation provider whose registries the provider uses: the project's for global logics
    // (kind 24), else the one of the provider's device, else the one it was given.
    IAllocProvider* LookUpAllocProvider();

private:
    void LogCreation();
    bool OwnsBase() const noexcept { return FBaseStorage == &FValue; }
    bool Allocate();
    void EnterAlloc();
    void LeaveAlloc();
    void EnterReg();
    void LeaveReg();
    // The references of the logic id, all of them (Largest 0) or at most Largest.
    std::vector<TLogicID*> FindReferences(uint32_t Value, size_t Largest);

    uint16_t* FBaseStorage;
    IPXObject* FOwner;
    IAllocProvider* FAllocProvider = nullptr;
    uint16_t FOffset = 0;
    uint16_t FCount = 0;
    uint8_t FKind = 0;
    uint8_t FRegisterFlag = 0;
};

} // namespace Pxd_ns
