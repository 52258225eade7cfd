// TKeyCarrierUnit: the plain key carrier of a hardware unit, which holds the unit's keys in its key vector.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"

#include "VAQData/Core/VAQClassID.h"

#include <cstdint>

namespace Pxd_ns {

// The plain key carrier of a unit: {78325C0D-FC14-4D13-BDC2-21913838C203}
inline constexpr Bo_ns::TVAQClassID ClassID_TKeyCarrierUnit{
    0x78325C0D, 0xFC14, 0x4D13, {0xBD, 0xC2, 0x21, 0x91, 0x38, 0x38, 0xC2, 0x03}};

// The plain key carrier of a unit: block id 18, block flags 2, element name "TIOUnit", its keys in the
// vector "Keys" (child id 2). Streams nothing of its own.
class TKeyCarrierUnit : public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TKeyCarrier";
    static constexpr uint32_t BlockID = 18;
    // The block id under which older data stored the carrier.
    static constexpr uint32_t OldBlockID = 17;

    explicit TKeyCarrierUnit(Bo_ns::IBlockObject* Parent);
    ~TKeyCarrierUnit() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    // False: the plain carrier; the TFT assistant answers true.
    virtual bool IsAssistant() { return false; }
    TPXObjectVec* GetKeys() noexcept { return FKeys; }

    // ---- the key operations its unit forwards; the keys answer through the key interface
    // The key with the number (its block id), or null; its position in the key vector (-1 when absent).
    IPXObject* FindKey(uint32_t Number);
    int32_t FindKeyPosition(uint32_t Number);
    // The key with the number, made at the position (clamped to the vector) when missing.
    IPXObject* MakeKey(uint32_t Number, uint32_t Position);
    bool KeyHasFunction(uint32_t Number);
    // False when the key is missing or refuses the function.
    bool SetKeyFunction(uint32_t Number, int32_t Function);
    bool DeleteKey(uint32_t Number);
    void ClearKeys();
    // The key's configuration lock state (0 without key).
    uint32_t GetKeyConfigLockState(uint32_t Number);
    bool ApplyKeyConfig(uint32_t Number, const UnicodeString& Text);
    // Each key of the other carrier: the own key with its number at its position takes its function.
    void CopyKeysFrom(TKeyCarrierUnit* Other);
    // Runs before the carrier is replaced by another: the assistant clears the keys it placed.
    virtual void ClearAssistedKeys() {}
    // The provider id under which the keys allocate their ids (0: none yet).
    uint16_t& KeysProviderID() noexcept { return FKeysProviderID; }

private:
    TPXObjectVec* FKeys = nullptr; // owned
    uint16_t FKeysProviderID = 0;
};

} // namespace Pxd_ns
