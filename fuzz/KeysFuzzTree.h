// The keys part of the project-object fuzz target and its seed writer: a device's list of virtual-key carriers with
// their keys, and the collector over it.
#pragma once

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Keys/Key.h"
#include "VAQPXData/Keys/KeyCarrierCollector.h"
#include "VAQPXData/Keys/VirtualKeysCarrier.h"

#include <cstdint>
#include <memory>

namespace pxfuzz {

// Registers the key and the virtual-keys carrier by their class ids, once.
inline void RegisterKeysFuzzClasses() {
    static const bool Done = [] {
        Bo_ns::TVAQClassBroker& Broker = *Bo_ns::GetClassBroker();
        if (const Bo_ns::TVAQClassID* ID = Pxd_ns::FindPXClassID("TKey"); ID != nullptr && !Broker.IsRegistered(ID))
            Broker.Register(ID, &Pxd_ns::TKey::Create, Pxd_ns::TKey::ClassName);
        if (const Bo_ns::TVAQClassID* ID = Pxd_ns::FindPXClassID("TVirtualKeysCarrier");
            ID != nullptr && !Broker.IsRegistered(ID))
            Broker.Register(ID, &Pxd_ns::TVirtualKeysCarrier::Create, Pxd_ns::TVirtualKeysCarrier::ClassName);
        return true;
    }();
    (void)Done;
}

// A device's virtual keys: the list "VIRTUALKEY" (block id 22) and the collector over it.
class TKeysFuzzDevice : public Pxd_ns::TPXObject {
public:
    TKeysFuzzDevice() : TPXObject(nullptr, 1, false, 0) {
        RegisterKeysFuzzClasses();
        Keys = std::make_unique<Pxd_ns::TPXObjectVec>(Pxd_ns::FindPXClassID("TVirtualKeysCarrier"), this, 22,
                                                      u"VIRTUALKEY", 0);
        Collector = std::make_unique<Pxd_ns::TKeyCarrierCollector>(this, Keys.get(), 0);
    }
    ~TKeysFuzzDevice() override {
        Collector.reset();
        Keys.reset();
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override {
        Bo_ns::IBlockObject* Child = Keys.get();
        Filter->DoIONamedBO(u"&VirtualKeyCarriers", Child, 0);
        return Filter->GetResult();
    }
    // Three carriers of two mixers with a labelled key each, and one without a key.
    void Fill() {
        for (uint32_t ID = 1; ID <= 4; ++ID) {
            auto* Carrier = dynamic_cast<Pxd_ns::TVirtualKeysCarrier*>(Keys->Add(Bo_ns::InvalidIndex));
            if (Carrier == nullptr)
                continue;
            Carrier->SetID(ID, Bo_ns::sidQuiet);
            Carrier->SetMixerID(static_cast<uint8_t>(ID % 2));
            if (ID == 4)
                continue;
            if (Pxd_ns::IKey* Key = Carrier->InsertVKey())
                Key->SetLabelIfEmpty(u"Talk");
        }
    }
    // The collector's walk over what was read: every key it counts is found again.
    bool CollectorAgrees() {
        const uint32_t Count = Collector->GetKeyCount();
        for (uint32_t Index = 0; Index < Count; ++Index)
            if (Collector->GetKeyByIndex(Index) == nullptr)
                return false;
        return Collector->GetKeyByIndex(Count) == nullptr;
    }

    std::unique_ptr<Pxd_ns::TPXObjectVec> Keys;
    std::unique_ptr<Pxd_ns::TKeyCarrierCollector> Collector;
};

} // namespace pxfuzz
