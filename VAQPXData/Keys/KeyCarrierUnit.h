// TKeyCarrierUnit: the key carrier of a hardware unit, which holds the unit's keys as the panel numbers them, shares
// keys with the unit's default unit and makes single keys independent.
#pragma once

#include "VAQData/Core/VAQClassID.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TLogicProviderID;

// The plain key carrier of a unit: {78325C0D-FC14-4D13-BDC2-21913838C203}
inline constexpr Bo_ns::TVAQClassID ClassID_TKeyCarrierUnit{
    0x78325C0D, 0xFC14, 0x4D13, {0xBD, 0xC2, 0x21, 0x91, 0x38, 0x38, 0xC2, 0x03}};

// Block id 18, block flags 2, element name "TIOUnit", its keys in the vector "Key" (child id 2, block flags 0x80;
// each key's block id is its number on the part, from 1). It streams nothing of its own: the unit stores its keys
// and the base of its keys provider ("KeysProviderID"). A unit in no mixer has no keys: every query answers null,
// false or 0 and nothing is inserted. Questions passed on to the default unit's carrier never come back to this one
// and stop after a chain of eight carriers.
class TKeyCarrierUnit : public TPXObject, public IKeyCarrier, public IKeyCarrierImpl {
public:
    static constexpr const char* ClassName = "Pxd_ns::TKeyCarrier";
    static constexpr uint32_t BlockID = 18;
    // The block id under which older data stored the carrier.
    static constexpr uint32_t OldBlockID = 17;
    // Added to the base of a carrier's keys provider when another carrier takes its keys over; a base at or above
    // it has been moved already.
    static constexpr uint16_t TakenOverBase = 0x2000;

    explicit TKeyCarrierUnit(Bo_ns::IBlockObject* Parent);
    ~TKeyCarrierUnit() override;
    TKeyCarrierUnit(const TKeyCarrierUnit&) = delete;
    TKeyCarrierUnit& operator=(const TKeyCarrierUnit&) = delete;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }

    // ---- IKeyCarrier
    void Destroy() override;
    IPXObject* AsPXObject() override { return this; }
    const IPXObject* AsPXObjectConst() override { return this; }
    ILogicProviderID* GetKeysProviderID() override;
    int32_t GetKeyAddressOffset() override;
    // Kind 1: no addresses; kinds 2 and 14: the part's key address count; others unchanged. 1 when it set a count.
    int32_t UpdateKeysProvider() override;
    IKey* GetKeyByID(uint32_t Number) override;
    IKey* GetKeyByIndex(uint32_t Index) override;
    int32_t GetIndexOfKey(IKey* Key) override;
    uint32_t GetKeyCount() override;
    IKey* GetOrInsertKey(uint32_t Number, uint8_t Force) override;
    int32_t RemoveKey(IKey*& Key) override;
    // A blank key only: no label, function "NoFct", no "AuthGroups"; never an own key of a default-unit holder.
    bool CanDeleteKey(IKey* Key) override;
    // 1 when the key was deleted (the pointer is cleared then).
    int32_t DeleteKey(IKey*& Key) override;
    bool IsOwnKey(IKey* Key) override;
    bool InsertIndependentKey(uint32_t Number) override;
    bool HasOwnKeys() override;
    bool DeleteIndependentKey(uint32_t Number) override;
    bool KeyFunctionAllowed(uint8_t Number, uint16_t Function) override;
    bool HoldsKeysOnDefaultUnit() override;
    int32_t GetMaxFaderLayers() override;
    int32_t GetCarrierMode() override;
    IPXObjectVec* GetKeyList() override;
    const IPXObjectVec* GetKeyListConst() override;
    uint32_t GetCarrierPartID() override;
    UnicodeString GetKeyIDStr(IKey* Key, uint8_t Flag) override;
    uint32_t GetKeyConfigLockState(uint32_t Number) override;

    // ---- IKeyCarrierImpl
    IKeyCarrier* AsKeyCarrier() override { return this; }
    IIOUnit* GetIOUnit() override;
    // False: the plain carrier; the TFT assistant answers true.
    bool IsAssistant() override { return false; }
    uint32_t GetKeyID(IKey* Key) override;
    void ClearKeys() override;
    // The previous carrier's provider value and keys become this carrier's; the previous provider's base moves by
    // 0x2000 (unless it lies there already) and its key list is emptied without notification.
    void TakeOverKeys(IKeyCarrierImpl* Previous) override;
    void Detach() override {}

    TPXObjectVec* GetKeys() noexcept { return FKeys; }
    TLogicProviderID* GetKeysProvider() noexcept { return FKeysProvider.get(); }
    // Runs before the carrier is replaced by another: the assistant clears the keys it placed.
    virtual void ClearAssistedKeys() {}

    // ---- the unit's maintenance of its own keys (no undo steps, no default unit)
    // The key with the number (its block id), or null; its position in the key vector (-1 when absent).
    IPXObject* FindKey(uint32_t Number);
    int32_t FindKeyPosition(uint32_t Number);
    // The key with the number, made at the position (clamped to the vector) when missing.
    IPXObject* MakeKey(uint32_t Number, uint32_t Position);
    bool KeyHasFunction(uint32_t Number);
    // False when the key is missing or refuses the function.
    bool SetKeyFunction(uint32_t Number, int32_t Function);
    bool DeleteKey(uint32_t Number);
    bool ApplyKeyConfig(uint32_t Number, const UnicodeString& Text);
    // Each key of the other carrier: the own key with its number at its position takes its function.
    void CopyKeysFrom(TKeyCarrierUnit* Other);

    // Many look-ups of keys of the unit in a row (the rows of a view): whether the unit has a mixer and whether it is
    // a default unit are asked once, and a key the unit holds itself is found without anything else. Each answer is
    // the one GetKeyByID or GetOrInsertKey(Number, 0) gives; live only while the unit's mixer and place stay.
    class TLookups {
    public:
        explicit TLookups(TKeyCarrierUnit& Carrier);
        IKey* GetKeyByID(uint32_t Number);
        IKey* GetOrInsertKey(uint32_t Number);

    private:
        TKeyCarrierUnit& FCarrier;
        bool FMixer = false;
        bool FOnDefault = false;
    };

private:
    // What the part's key element of a number says (a plain key without element).
    struct TKeyDefinition {
        bool Independent = false;
        uint32_t Mapped = 0;
        uint32_t ConfigLocked = 0;
    };
    TKeyDefinition ReadDefinition(uint32_t Number);
    // The same key position in the first strip; the number itself when the part gives no strips or keys.
    uint32_t FoldedNumber(uint32_t Number);
    bool HasMixer();
    bool OnDefaultUnit();
    // The carrier of the unit's default unit; never this carrier, null past the chain's end.
    TKeyCarrierUnit* DefaultCarrier();
    IKey* OwnKey(uint32_t Number);
    IKey* InsertOwnKey(uint32_t Number);
    void RecordUndo(const char16_t* Caption);

    // The keys share the provider's base: the provider is made before and goes after them.
    std::unique_ptr<TLogicProviderID> FKeysProvider;
    TPXObjectVec* FKeys = nullptr; // owned
};

} // namespace Pxd_ns
