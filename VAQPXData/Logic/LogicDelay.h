// TLogicDelay: a logic source of a console that follows another logic source after a trigger delay, as an impulse of
// a set length, optionally combined by AND with the source.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TLogicID;
class TLogicProviderID;

// The own source is one address (kind 12) of the device's logic space, taken when the delay is made.
// "TriggerDelay" (0 to 10000) and "ImpulseLength" (1 to 10000) count tenths of a second; a write
// outside the range is refused. "AndWithSource" is bit 0 of the flag byte.
class TLogicDelay : public TPXObject, public ILogicDelay, public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TLogicDelay";
    static constexpr uint8_t LogicDelayKind = 12;
    static constexpr uint16_t MaxTenths = 10000;

    explicit TLogicDelay(Bo_ns::IBlockObject* Parent);
    ~TLogicDelay() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // The six properties directly in the object's block, without a "Values" block.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"LD"; }
    uint32_t GetEditFlags() override { return 1; }
    // From another delay only: "Source", label, flag byte and both times. The own address stays.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // Removes every logic id of the project that names the delay.
    void ClearProvidedReferences();

    // ---- ILogicDelay
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }

    // ---- ILogicIDProviding: the one provider whatever the index and selector
    uint32_t GetLogicProviderCount(uint32_t) override { return 1; }
    ILogicProviderID* GetLogicProvider(uint32_t, uint32_t) override;

    TLogicProviderID& GetProvider() noexcept { return *FProvider; }
    // The "Source" property's logic id, or null.
    TLogicID* GetSource();
    uint8_t GetFlagByte() const noexcept { return FFlags; }

private:
    void TimeBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                          const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);

    std::unique_ptr<TLogicProviderID> FProvider;
    uint8_t FFlags = 0;
};

} // namespace Pxd_ns
