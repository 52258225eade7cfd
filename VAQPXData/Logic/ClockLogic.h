// TClockLogic: a logic source of a console that is on between a start and a stop time on chosen weekdays.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TLogicProviderID;

// The own source is one address (kind 28) of the device's logic space. The start and the stop word
// each hold a time of day in bits 0-16 and a weekday mask in bits 17-23; the properties read and
// write their own bits only, and bits 24-31 of a word read from a stream are kept as they are.
class TClockLogic : public TPXObject, public IClockLogic, public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TClockLogic";
    static constexpr uint8_t ClockLogicKind = 28;

    explicit TClockLogic(Bo_ns::IBlockObject* Parent);
    ~TClockLogic() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with all six properties.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"CL"; }
    uint32_t GetEditFlags() override { return 1; }
    // From another clock logic only: label and both words whole. The own address stays.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // Removes every logic id of the project that names the clock logic.
    void ClearProvidedReferences();

    // ---- IClockLogic
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }

    // ---- ILogicIDProviding: the one provider whatever the index and selector
    uint32_t GetLogicProviderCount(uint32_t) override { return 1; }
    ILogicProviderID* GetLogicProvider(uint32_t, uint32_t) override;

    TLogicProviderID& GetProvider() noexcept { return *FProvider; }
    uint32_t GetStartWord() const noexcept { return FStart; }
    uint32_t GetStopWord() const noexcept { return FStop; }

private:
    // A value wider than its field keeps the field's low bits.
    void FieldBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                           const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);

    std::unique_ptr<TLogicProviderID> FProvider;
    uint32_t FStart = 0;
    uint32_t FStop = 0;
};

} // namespace Pxd_ns
