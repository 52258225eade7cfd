// TSnapshotPosition: the set of channel set-up numbers (0-255) in which one device may store snapshots of one channel
// snapshot type; its ID is the type's id.
#pragma once

#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>

namespace Pxd_ns {

// Number n is allowed when bit (n mod 32) of word (n div 32) of "SetupNumbers" is set. A position
// read with fewer than eight words reads the missing ones as 0 and is filled up to eight inside the
// undo step of its first change; words beyond the eighth are kept and ignored.
class TSnapshotPosition : public TPXObject, public ISnapshotPosition {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSnapshotPosition";
    static constexpr uint32_t SetupNumbersChildID = 2;
    static constexpr uint32_t SetupWords = 8;

    explicit TSnapshotPosition(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "&SetupNumbers" (block id 2), unless the filter streams values only.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool IsTaggableClass() override { return false; }
    void AfterAdd() override {}
    // Becoming the position of type 1 allows every set-up number.
    void OnIDChange(uint32_t OldID, uint32_t* NewID) override;

    // ---- ISnapshotPosition
    IPXObject* AsPXObject() override { return this; }
    // Records "Set" / "AllowSnapshotPos" / "All" and sets every word; the device's index is left to
    // the caller.
    void AllowAll() override;
    bool IsSetupAllowed(uint8_t Number) override;
    bool HasAnyAllowed() override;
    // Records "Set" / "AllowSnapshotPos<n>" / "Yes" or "No", stores the word and has the device
    // rebuild its index of that number; false, with nothing recorded, when the bit is already so.
    bool SetSetupAllowed(uint8_t Number, bool Allow) override;

    Bo_ns::TBVVector<uint32_t>& SetupNumbers() noexcept { return FSetupNumbers; }

private:
    // The word at the index, 0 when the vector is shorter.
    uint32_t WordAt(uint32_t Index);
    // Appends zero words up to eight.
    void FillWords();
    void RecordStep(const UnicodeString& Property, const UnicodeString& Value);

    Bo_ns::TBVVector<uint32_t> FSetupNumbers;
};

} // namespace Pxd_ns
