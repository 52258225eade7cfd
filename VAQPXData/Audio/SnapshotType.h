// TSnapshotType: a project-wide, user-named class of channel snapshots with an id (1-20) in the scheme "Ch Snapshot
// type", and the one add of a type that editors use.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>
#include <optional>

namespace Bo_ns {
class IBOBaseVector;
}

namespace Pxd_ns {

// Lives in the global data's vector "ChannelSnapshotType" (child id 11), which is the space its id
// is chosen in. Added to that vector it takes one above the highest id in use, or the lowest free
// one when that would pass 20; with 1 to 20 all in use it keeps id 0 (logged). Before the vector
// deletes it, its positions leave every device (saved for undo), each device rebuilds its set-up
// index and its id is released.
class TSnapshotType : public TPXObject, public ISnapshotType, public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSnapshotType";
    static constexpr uint32_t FirstTypeID = 1;
    static constexpr uint32_t LastTypeID = 20;
    // Set-up numbers are eight bits wide: no device has more than this many.
    static constexpr int32_t MaxSetupNumbers = 256;

    explicit TSnapshotType(Bo_ns::IBlockObject* Parent);
    ~TSnapshotType() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with the properties "Label" and "AuthGroup"; the id travels as the block ID.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Ch Snap Type"; }
    // From another type: the label and "AuthGroup" (1); any other object copies nothing (0).
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // The id of a type just added to its vector.
    void AfterAdd() override;
    // Before its vector deletes it.
    void Clear() override;

    // The next id the vector would hand out; above 20 when 1 to 20 are all in use.
    static uint32_t NextFreeID(Bo_ns::IBOBaseVector* Types);

    // ---- interfaces
    IPXObject* AsPXObject() override { return this; }
    const IPXObject* AsPXObjectConst() const override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    std::optional<Bo_ns::TItemIDProvider> FItemID;
};

// Adds a type to the vector (the global data's snapshot types) in one undo step "Add SnapshotType";
// null, with nothing added and no step recorded, when ids 1 to 20 are all in use.
TSnapshotType* AddSnapshotType(Bo_ns::IBOBaseVector* Types);

} // namespace Pxd_ns
