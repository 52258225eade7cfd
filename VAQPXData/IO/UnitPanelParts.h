// The panel parts a unit owns beside its ports: its plain key carrier (TKeyCarrierUnit) with the key vector, its text
// displays (TDisplay) and its fader encoders (TFaderEncoder). Their settings come with the key and panel subsystem.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"

#include <cstdint>

namespace Pxd_ns {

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
    // 0: the plain carrier; the TFT assistant answers 1.
    virtual int32_t GetCarrierKind() { return 0; }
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
    void DeleteAllKeys();
    // The key-function flag word of the key (0 without key).
    uint32_t GetKeyFctFlags(uint32_t Number);
    bool ApplyKeyConfig(uint32_t Number, const UnicodeString& Text);
    // Each key of the other carrier: the own key with its number at its position takes its function.
    void CopyKeysFrom(TKeyCarrierUnit* Other);
    // Runs before the carrier is replaced by another.
    virtual void PrepareReplacement() {}
    // The provider id under which the keys allocate their ids (0: none yet).
    uint16_t& KeysProviderID() noexcept { return FKeysProviderID; }

private:
    TPXObjectVec* FKeys = nullptr; // owned
    uint16_t FKeysProviderID = 0;
};

class TDisplay : public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDisplay";
    explicit TDisplay(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
};

class TFaderEncoder : public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TFaderEncoder";
    explicit TFaderEncoder(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
};

} // namespace Pxd_ns
