// TAudioIDProvider: one address range of a device's audio address space, and TAudioIDCreationInfo, the
// description a provider takes its range from.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Pxd_ns {

class TAudioID;
class TAPIDRegister;

// The description of a new range: source type, format, size, base address (its low 15 bits), the
// offset of a unit-I/O range from its parent's base, whether it is such a range (placed at parent
// base plus offset instead of being searched for), and the direction.
class TAudioIDCreationInfo : public IAudioAddr {
public:
    TAudioIDCreationInfo(uint32_t Type, uint32_t Format, uint32_t Size, bool Output) noexcept
        : FType(Type), FFormat(Format), FSize(Size), FOutput(Output) {}
    TAudioIDCreationInfo(uint32_t Type, uint32_t Format, uint32_t Size, bool Output, uint32_t Addr, uint32_t Offset,
                         uint8_t UnitIO) noexcept
        : FType(Type), FFormat(Format), FSize(Size), FAddr(Addr), FOffset(Offset), FUnitIO(UnitIO), FOutput(Output) {}
    TAudioIDCreationInfo(const TAudioIDCreationInfo&) = default;
    TAudioIDCreationInfo& operator=(const TAudioIDCreationInfo&) = default;
    virtual ~TAudioIDCreationInfo() = default;

    uint32_t GetAddr() override { return FAddr & 0x7FFF; }
    uint32_t GetSize() override { return FSize; }
    uint32_t GetOffset() override { return FOffset; }
    uint32_t GetFormat() override { return FFormat; }
    bool IsOutput() override { return FOutput; }
    bool IsUnitIO() const noexcept { return FUnitIO != 0; }
    uint32_t GetType() const noexcept { return FType; }

    // Each answers whether the value changed.
    bool SetType(uint32_t Type) noexcept { return Change(FType, Type); }
    bool SetFormat(uint32_t Format) noexcept { return Change(FFormat, Format); }
    bool SetSize(uint32_t Size) noexcept { return Change(FSize, Size); }
    bool SetAddr(uint32_t Addr) noexcept { return Change(FAddr, Addr); }
    bool SetOffset(uint32_t Offset, uint8_t UnitIO) noexcept {
        const bool Changed = FOffset != Offset || FUnitIO != UnitIO;
        FOffset = Offset;
        FUnitIO = UnitIO;
        return Changed;
    }

private:
    static bool Change(uint32_t& Field, uint32_t Value) noexcept {
        const bool Changed = Field != Value;
        Field = Value;
        return Changed;
    }

    uint32_t FType;
    uint32_t FFormat;
    uint32_t FSize;
    uint32_t FAddr = 0;
    uint32_t FOffset = 0;
    uint8_t FUnitIO = 0;
    bool FOutput;
};

// One range of audio addresses: "DataAddr" (base address bits 0-14, output bit 15, format bits
// 22-23, device id bits 24-31) and "DataInfo" (size bits 0-15, type code bits 16-23), the only
// values it stores. It hands out the ids of its channels (address record plus channel index on a
// console), renumbers every reference in the project when its range, format, type or device id
// changes, lies inside a parent range and places child ranges inside its own register.
//
// Threads: the after-load hook and GetAudioID may run on worker threads; the two records are
// atomic words, the id cache has its own lock and the register of children is made once under a
// mutex. Everything else runs on the editing thread.
class TAudioIDProvider : public Bo_ns::IVAQClass,
                         public Bo_ns::TBlockObject,
                         public IAudioIDProvider,
                         public IAudioIDProviderSetup {
public:
    static constexpr const char* ClassName = "Pxd_ns::TAudioIDProvider";
    // The block ids of a device's two root ranges.
    static constexpr uint32_t FirstRootID = 64;
    static constexpr uint32_t SecondRootID = 65;

    // Empty records; with a description the provider takes its range at once (BeginUpdate(1)).
    TAudioIDProvider(Bo_ns::IBlockObject* Parent, TAudioIDCreationInfo* Info, uint32_t ID);
    ~TAudioIDProvider() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    static int64_t GetInstanceCount() noexcept;

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Registers again in the parent's register of children and in the device's register.
    void DoAfterLoading(Bo_ns::TBlockFilter* Filter) override;

    // ---- IAudioAddr
    uint32_t GetAddr() override { return AddrRecord() & 0x7FFF; }
    uint32_t GetSize() override { return InfoRecord() & 0xFFFF; }
    // Own base minus the parent's base; 0 without parent.
    uint32_t GetOffset() override;
    uint32_t GetFormat() override { return (AddrRecord() >> 22) & 0x3; }
    bool IsOutput() override { return (AddrRecord() & 0x8000) != 0; }

    // ---- IAudioIDProvider
    bool IsSecondProvider() override { return GetID() == SecondRootID; }
    UnicodeString GetProviderText() override { return GetText(false); }
    uint32_t GetAddrRecord() override { return AddrRecord(); }
    uint32_t GetInfoRecord() override { return InfoRecord(); }
    Bo_ns::IBlockObject* GetProviderBlockObject() override { return this; }
    uint32_t GetType() override { return (InfoRecord() >> 16) & 0xFF; }
    IAudioID* GetAudioIDAt(uint32_t Index) override;
    IAudioIDProvider* GetParentProvider() override;
    IAudioProviderIDs* GetSubRegisterIntf() override;
    uint32_t GetChildCount() override;
    bool SetDeviceID(uint8_t ID) override;
    // Set by the owner; not stored.
    void SetStereoMark(bool Stereo) override { FStereoMark = Stereo; }
    bool GetStereoMark() override { return FStereoMark; }

    TAudioIDProvider* GetProviderObject() noexcept { return this; }
    // No change: false. Else Init with the current description and the new type.
    bool SetType(uint32_t Type);
    // The channel count of the format, or with children the largest child offset plus capacity.
    uint32_t GetCapacity();
    TAPIDRegister* GetSubRegister() noexcept { return FSubRegister.load(std::memory_order_acquire); }
    UnicodeString GetTypeName();
    // The text of channel 0's id.
    UnicodeString GetText(bool PreferLabel);
    // The id of a channel; an index beyond the channel count (a base-address range: beyond its
    // size) is taken as 0. Null without device when the id was never made.
    TAudioID* GetAudioID(uint32_t Index);
    void UnregisterChild(TAudioIDProvider* Child);
    // Makes the register of children when needed (once, also from several threads) and enters the child.
    void RegisterChild(TAudioIDProvider* Child);
    // Places a child range inside this range: fixed-base types at their base, others by the
    // register of children. A child that fits nowhere takes no place (its type becomes 0).
    void AllocateChild(TAudioIDProvider* Child, TAudioIDCreationInfo& Info);
    // Takes the range from a description (undo caption "APID AssignRange") and registers it with the
    // device when it has a type.
    void AssignRange(IAudioAddr& Info, uint32_t Type);
    // Mode not 0: the first of a nesting stores it; 0 ends one level. Mode 1 suspends renumbering.
    void BeginUpdate(int32_t Mode);
    void EndUpdate() { BeginUpdate(0); }
    int32_t GetUpdateMode() const noexcept { return FUpdateMode; }
    // (Re)initialises from a description under the block id, renumbering the references of the
    // previous range.
    void Init(TAudioIDCreationInfo& Info, uint32_t ID);
    // Moves the provider to another device; false for the same device.
    bool SetOwnerDevice(IBaseDevice* Device, bool AllocateNow);
    // On a console device with a type: the device clears every reference to channel 0's source.
    void RemoveReferences();
    // Destroys the cached ids, leaves the parent's register and tells the project (code 7).
    void Clear();
    // ---- IAudioIDProviderSetup: an owner's creation record (owner type, format, channel value as
    // the size, flag as the output flag) taken as provider Number under BeginUpdate(1); the release
    // before the owner deletes it is Clear.
    void SetupFromRecord(const TAudioIDOwnerRecord& Record, uint32_t Number) override;
    void ReleaseProvidedIDs() override { Clear(); }
    IBaseDevice* GetDevice() noexcept { return FDevice; }
    // Untyped provider or same format: true and nothing else; else Init with the new format.
    bool SetFormat(uint32_t Format);
    // Renumbers every reference to the previous range (a copy of channel 0's id before the change).
    void Renumber(const TAudioID& Previous);
    // The ids that refer to channel 0's id (exact: the same value; else the same channel); the
    // provider's own ids are not references.
    void ListReferences(std::vector<TAudioID*>& List, bool Exact);
    bool HasReferences(bool Exact);
    // The current description of the range.
    TAudioIDCreationInfo GetCreationInfo();

private:
    uint32_t AddrRecord() const noexcept { return FAddr.load(std::memory_order_acquire); }
    uint32_t InfoRecord() const noexcept { return FInfo.load(std::memory_order_acquire); }
    IPXProject* GetProject();
    bool IsDeviceRoot();
    TAPIDRegister* EnsureSubRegister();
    void DestroySubRegister();
    void ClearCache();
    std::vector<TAudioID*> OwnIDs();
    void LeaveParent();
    void NotifyProject(int32_t Code, intptr_t Param);
    // An unregistered copy of channel 0's id as it is now.
    std::unique_ptr<TAudioID> SnapshotFirst();
    template <class F>
    void CollectIDs(F&& Wanted, std::vector<TAudioID*>& List);

    std::atomic<TAPIDRegister*> FSubRegister{nullptr};
    std::mutex FSubRegisterLock;
    std::atomic<uint32_t> FAddr{0};
    std::atomic<uint32_t> FInfo{0};
    std::vector<std::unique_ptr<TAudioID>> FCache;
    Vaqutil_ns::TSRWLock FCacheLock;
    IBaseDevice* FDevice = nullptr;
    int32_t FUpdateMode = 0;
    int32_t FUpdateDepth = 0;
    bool FStereoMark = false;
};

} // namespace Pxd_ns
