// TKeyCarrier: the base of the key carriers that are not tied to a unit (the virtual-keys carrier, the key-carrier
// collector): its list of keys, the keys provider whose base the keys share, its mixer and the key-carrier answers.
#pragma once

#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Base/VirtualMixerChild.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TLogicProviderID;

// The key list is child 2 ("Key", block flags 0x80) and owns its keys. The operations a unit carrier would answer
// are passed on to the carrier of the unit when the carrier is an I/O unit itself, else they give the defaults.
class TKeyCarrier : public TPXXMLObject, public TVirtualMixerVirtualChild, public IKeyCarrier {
public:
    static constexpr const char* ClassName = "Pxd_ns::TKeyCarrier";
    static constexpr uint32_t KeyListID = 2;

    TKeyCarrier(Bo_ns::IBlockObject* Parent, uint8_t ID, uint16_t BlockFlags, const UnicodeString& ClassKey);
    ~TKeyCarrier() override;
    TKeyCarrier(const TKeyCarrier&) = delete;
    TKeyCarrier& operator=(const TKeyCarrier&) = delete;

    // ---- IKeyCarrier
    void Destroy() override;
    IPXObject* AsPXObject() override { return this; }
    const IPXObject* AsPXObjectConst() override { return this; }
    ILogicProviderID* GetKeysProviderID() override;
    int32_t UpdateKeysProvider() override;
    IKey* GetKeyByID(uint32_t Number) override;
    IKey* GetKeyByIndex(uint32_t Index) override;
    int32_t GetIndexOfKey(IKey* Key) override;
    uint32_t GetKeyCount() override;
    IKey* GetOrInsertKey(uint32_t Number, uint8_t Force) override;
    int32_t RemoveKey(IKey*& Key) override;
    bool CanDeleteKey(IKey* Key) override;
    int32_t DeleteKey(IKey*& Key) override;
    bool IsOwnKey(IKey* Key) override;
    bool InsertIndependentKey(uint32_t Number) override;
    bool HasOwnKeys() override;
    bool DeleteIndependentKey(uint32_t Number) override;
    bool KeyFunctionAllowed(uint8_t Number, uint16_t Function) override;
    bool HoldsKeysOnDefaultUnit() override;
    int32_t GetMaxFaderLayers() override;
    int32_t GetCarrierMode() override;
    IPXObjectVec* GetKeyList() override { return &FKeys; }
    const IPXObjectVec* GetKeyListConst() override { return &FKeys; }
    uint32_t GetCarrierPartID() override;
    UnicodeString GetKeyIDStr(IKey* Key, uint8_t Flag) override;

    // ---- the project object
    // A TFT view's label, an I/O unit's display name, else empty.
    UnicodeString GetDisplayName() override;
    // "MixerID" through the property manager; true when the manager took it.
    bool SetMixerID(uint8_t Number) override;

    TPXObjectVec* GetKeys() noexcept { return &FKeys; }

protected:
    TLogicProviderID* KeysProvider() const noexcept { return FKeysProvider.get(); }
    // The key as an element of the key list, or null.
    Bo_ns::IBlockObject* KeyObject(IKey* Key);

private:
    // The carrier the unit owns when this carrier is an I/O unit, else null.
    IKeyCarrier* UnitCarrier();

    TPXObjectVec FKeys;
    std::unique_ptr<TLogicProviderID> FKeysProvider;
};

// The key of the element, or null.
IKey* KeyOfElement(Bo_ns::IBlockObject* Element);

} // namespace Pxd_ns
