// TVirtualKeysCarrier: one virtual key of a mixer (at most one key, ID 1), the logic id that triggers it, its access
// group, its mixer and the keys provider that holds the key's one logic address.
#pragma once

#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Keys/KeyCarrier.h"

#include <cstdint>

namespace Pxd_ns {

// Element of the device's list "VIRTUALKEY". The XML class's own properties do not travel: the stream holds the four
// values and the key list.
class TVirtualKeysCarrier : public TKeyCarrier, public IVirtualKeysCarrier, public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TVirtualKeysCarrier";
    static constexpr const char16_t* XMLClassKey = u"TVirtualKeysCarrier";
    static constexpr uint32_t KeyID = 1;

    TVirtualKeysCarrier(Bo_ns::IBlockObject* Parent, uint32_t ID);
    ~TVirtualKeysCarrier() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" ("TriggerLogicID", "KeysProviderID", "MixerID", "AccessGroup"), then "&Keys" unless the filter
    // streams values only (flag 0x800).
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"VK"; }
    // The text of the key, empty without one.
    UnicodeString GetLabel() override;
    // "[<mixer>.]VKey <position + 1>: <key text>".
    UnicodeString GetDisplayName() override;
    // Trigger logic id, access group and the key's settings; the mixer and the keys provider stay.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // ---- IKeyCarrier over the own key list
    IKey* GetKeyByID(uint32_t Number) override;
    IKey* GetKeyByIndex(uint32_t Index) override;
    uint32_t GetKeyCount() override;
    IKey* GetOrInsertKey(uint32_t Number, uint8_t Force) override;
    int32_t RemoveKey(IKey*& Key) override { return 0; }
    bool CanDeleteKey(IKey* Key) override { return true; }
    // False for an empty reference or a key outside the own list; else "Delete VKey", the key goes, the reference
    // is cleared.
    int32_t DeleteKey(IKey*& Key) override;
    bool IsOwnKey(IKey* Key) override { return true; }
    bool InsertIndependentKey(uint32_t Number) override { return false; }
    bool DeleteIndependentKey(uint32_t Number) override { return false; }
    // False for number 0, true for function 0, else the key's own test (a missing key is probed without a trace).
    bool KeyFunctionAllowed(uint8_t Number, uint16_t Function) override;

    // ---- IVirtualKeysCarrier
    IKeyCarrier* GetKeyCarrierIntf() override { return this; }
    ILogicIDProviding* GetLogicIDProvidingIntf() override { return this; }

    // ---- ILogicIDProviding
    uint32_t GetLogicProviderCount(uint32_t Selector) override { return 1; }
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) override { return GetKeysProviderID(); }

    // Key 1 with "Insert VKey"; null while the list holds a key.
    IKey* InsertVKey();
    IKey* AddKey() { return InsertVKey(); }
    bool DeleteFirstKey();
    // The keys provider holds exactly one address.
    void ReserveKeyAddress();

private:
    void DeclareProperties();
};

} // namespace Pxd_ns
