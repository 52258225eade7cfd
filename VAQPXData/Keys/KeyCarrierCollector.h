// TKeyCarrierCollector: one key carrier over the carriers of a source list (the device's virtual-keys carriers, a
// view's controls), numbered across the list, filtered by the mixer the collector sits under.
#pragma once

#include "VAQPXData/Base/PXRedirector.h"
#include "VAQPXData/Keys/KeyCarrier.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

// Members are the source's key carriers that have no mixer membership, or whose mixer is the collector's virtual
// mixer (all when the collector has none). The collector neither owns nor streams its source; it is made by its
// owners, not by the class factory.
class TKeyCarrierCollector : public TKeyCarrier, public IKeyCarrierCollector {
public:
    static constexpr const char* ClassName = "Pxd_ns::TKeyCarrierCollector";

    TKeyCarrierCollector(Bo_ns::IBlockObject* Parent, Bo_ns::IBOBaseVector* Source, uint16_t BlockFlags);
    ~TKeyCarrierCollector() override;

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override { return true; }

    // ---- IKeyCarrier
    IKey* GetKeyByIndex(uint32_t Index) override;
    // The position of the member whose key 1 is the key; -1 for none.
    int32_t GetIndexOfKey(IKey* Key) override;
    uint32_t GetKeyCount() override;
    IKey* GetOrInsertKey(uint32_t Number, uint8_t Force) override;
    // The key's whole carrier leaves the source ("Delete VKey Carrier"); false when the carrier is not in it.
    int32_t DeleteKey(IKey*& Key) override;

    // ---- IVirtualMixerVirtualChild: no mixer of its own; the parent when that is a mixer
    uint8_t GetMixerID() override { return NoMixer; }
    IVirtualMixer* GetVirtualMixer() override;

    // ---- IKeyCarrierCollector
    IKeyCarrier* AsKeyCarrier() override { return this; }
    // The owned redirector, which shows the source filtered to the mixer of the collector's parent.
    IPXRedirector* AsRedirector() override { return FRedirector.get(); }
    // A new carrier at the end of the source, numbered below "RESOURCE.MAX_VIRTUAL_KEYS", of the collector's mixer
    // (0 without one); null at the limit.
    IKeyCarrier* InsertVKeyCarrier() override;
    Bo_ns::IBOBaseVector* GetSourceVector() override { return FSource; }

private:
    // Visits the members in list order until the visitor answers false.
    template <class F>
    void ForEachMember(F&& Visit);

    Bo_ns::IBOBaseVector* FSource; // not owned
    std::unique_ptr<TPXRedirector<IKeyCarrier>> FRedirector;
};

} // namespace Pxd_ns
