// TAPIDRegister: a register of audio-id providers (a device's register of all its typed ranges, or a provider's
// register of its children) with the search for free space, the provider of an id, the range list and the id
// export lines; TAPIDRangeNodeData, one entry of the range list.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Ids/PXProviderIDs.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {

class IBaseDevice;
class TAudioIDCreationInfo;
class TAudioIDProvider;

// One range of a range list: its device, type code (0: free), start address and size, and a text
// the list's user fills.
struct TAPIDRangeNodeData {
    IBaseDevice* Device = nullptr;
    uint32_t Type = 0;
    uint32_t Start = 0;
    uint32_t Size = 0;
    UnicodeString Text;
};

// The register does not own its providers: they enter and leave it themselves, and a provider is
// in it at most once because they leave before they enter again. Every operation takes the
// register's lock (exclusive to change, shared to read); nothing it calls on a provider takes the
// same lock again. The lock is a reader-slot lock: after loading, every audio id of a project looks
// for its provider in its device's register, on all workers at once, and readers of a slot lock
// share no word they write.
class TAPIDRegister : public TPXProviderIDs<IAudioIDProvider*>, public IAudioProviderIDs {
public:
    // The highest address a search hands out lies below this one.
    static constexpr uint32_t AddressLimit = 0x8000;

    // The owner: the device for a device's register, the provider for a register of children.
    explicit TAPIDRegister(Bo_ns::IBlockObject* Owner) noexcept : FOwner(Owner) {}

    using TPXProviderIDs<IAudioIDProvider*>::erase;
    // Removes the first equal entry.
    void erase(IAudioIDProvider* Provider);
    Bo_ns::IBlockObject* GetOwner() const noexcept { return FOwner; }

    // ---- IVAQSyncObject: the reader-slot lock in place of the table's slim lock
    void LockShared(const char* Text) override { FLock.LockShared(Text); }
    void UnlockShared() override { FLock.UnlockShared(); }
    void LockExclusive(const char* Text) override { FLock.LockExclusive(Text); }
    void UnlockExclusive() override { FLock.UnlockExclusive(); }

    // ---- IAudioProviderIDs
    void Register(IAudioIDProvider* Provider) override;
    void Unregister(IAudioIDProvider* Provider) override;
    // The entries are expected in placement order (base ascending, larger first). Start is rounded
    // up to a multiple of Size and moved past every range it meets and past the excluded places;
    // true when Start + Size still fits below AddressLimit.
    bool FindFreeAddr(uint32_t& Start, uint32_t Size, const std::vector<uint32_t>* Excluded) override;
    IAudioIDProvider* FindProvider(IAudioID* ID) override;
    // Of the ranges with the value's direction whose span holds its address: a channel-format
    // range as soon as it is the candidate, else the smallest base-address range; null when none.
    IAudioIDProvider* FindProviderOf(uint32_t Value) override;

    // Sorts into placement order.
    void SortForPlacement();
    // Places the child inside the parent range [ParentBase, ParentBase + ParentSize): a unit-I/O
    // description at parent base plus its offset, any other at the first free place of its size.
    // False when it does not fit inside the parent below AddressLimit; the child then takes no place.
    bool PlaceChild(uint32_t ParentBase, uint32_t ParentSize, uint32_t ParentFormat, TAudioIDProvider* Child,
                    TAudioIDCreationInfo& Info);
    // Gives every provider the device id (the first one's renumbering rewrites every reference).
    void UpdateDeviceID(uint8_t ID);
    // The used and free ranges of the direction that lie directly in one of the device's roots,
    // in register order, from address 0.
    void GetRanges(bool Output, std::vector<TAPIDRangeNodeData>& List);
    // The device's short and detailed id export lines.
    void WriteIDList(std::vector<UnicodeString>& Lines);
    void WriteIDDetails(std::vector<UnicodeString>& Lines);

private:
    // A copy of the entries, taken under the shared lock.
    std::vector<IAudioIDProvider*> Snapshot();
    UnicodeString DeviceName();

    Bo_ns::IBlockObject* FOwner;
    Vaqutil_ns::TReaderSlotLock FLock;
};

} // namespace Pxd_ns
