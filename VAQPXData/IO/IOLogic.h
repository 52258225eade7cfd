// The GPIO ports of a unit: the common base TIOLogic, the inputs (TInputLogic, each owning one logic address) and the
// outputs (TOutputLogic, driven by a logic source).
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>

namespace Pxd_ns {

class TIOUnit;

// Streams nothing itself; its one property is the read-only "Label".
class TIOLogic : public TPXObject, public IIOLogic {
public:
    explicit TIOLogic(Bo_ns::IBlockObject* Parent);

    IPXObject* AsPXObject() override { return this; }
    // The n-th port of the unit's GPI (GPO) list is the n-th logic record of direction 0 (1) of the
    // unit's part in the current mode, in the database's order; null for none.
    Hwinfo_ns::IHWInfo* GetHWLogicInfo() override;
    // With Long, the unit's long name, a full stop and the label.
    UnicodeString GetName(bool Long);
    UnicodeString GetName() override { return GetName(false); }
    // The hardware record's "Label" (empty without record), prefixed like the name.
    UnicodeString GetLabelText(bool Long);
    UnicodeString GetLabelText() override { return GetLabelText(false); }
    // The unit whose list holds the port, or null.
    TIOUnit* GetOwnerUnit();

protected:
    bool GetLabelValue(Bo_ns::TVAQPropertyData& Value);
};

class TInputLogic : public TIOLogic, public IInputLogic, public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TInputLogic";

    explicit TInputLogic(Bo_ns::IBlockObject* Parent);
    ~TInputLogic() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "GPIProviderID" (when the property exists), "ObjectLabel", "Options" (8 bits).
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"GPI"; }
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }

    IIOLogic* AsIOLogic() override { return this; }
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    uint32_t GetLogicProviderCount(uint32_t) override { return FProvider != nullptr ? 1 : 0; }
    ILogicProviderID* GetLogicProvider(uint32_t, uint32_t) override { return FProvider; }
    // The provider tells the logic ids that name the input's address to refresh.
    void NotifyGPIReferences();

    uint8_t GetOptions() const noexcept { return FOptions; }

private:
    uint8_t FOptions = 0;
    Bo_ns::IVAQClass* FProviderObject = nullptr; // owned
    ILogicProviderID* FProvider = nullptr;
};

class TOutputLogic : public TIOLogic {
public:
    static constexpr const char* ClassName = "Pxd_ns::TOutputLogic";
    static constexpr uint32_t SendTrapBit = 0x1;

    explicit TOutputLogic(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Source" (when the property exists), "ObjectLabel", "Options" (32 bits).
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"GPO"; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    uint32_t GetOptions() const noexcept { return FOptions; }

private:
    uint32_t FOptions = 0;
};

} // namespace Pxd_ns
