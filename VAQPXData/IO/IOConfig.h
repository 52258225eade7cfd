// TIOConfig: the "I/O Overview" node of a console device, answering from the device's units which of them have
// signals of a kind and which port signals they offer; it stores nothing of its own.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"

#include <cstdint>
#include <vector>

namespace Pxd_ns {

class IBaseDevice;

class TIOConfig : public TPXObject, public IIOConfig, public IDeviceObjectLists {
public:
    static constexpr const char* ClassName = "Pxd_ns::TIOConfig";
    // The block id under its console device and the order kind of a device's units.
    static constexpr uint32_t BlockID = 29;
    static constexpr uint32_t UnitOrderKind = 23;

    explicit TIOConfig(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Streams nothing.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetName() override { return u"I/O Overview"; }
    UnicodeString GetDisplayName() override { return u"I/O Overview"; }
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }

    // ---- IIOConfig
    uint32_t ListUnits(uint32_t Filter, Bo_ns::TObjectsList* List, bool CountOnly) override;
    uint32_t CountPortSignals(const TUnitItemAddr& Ident, uint32_t Filter, uint32_t Options, uint32_t Flag) override;
    uint32_t ListPortSignals(const TUnitItemAddr& Ident, Bo_ns::TObjectsList* List, uint32_t Filter) override;
    IPXObject* AsPXObject() override { return this; }

    // ---- IDeviceObjectLists: the selector is a port-signal filter over all units.
    void ListObjects(uint32_t Selector, std::vector<IPXObject*>& Objects) override;

    IBaseDevice* GetConfigDevice() noexcept { return FDevice; }

private:
    // The device's units in the order of the project's ordering service (list order without one);
    // an id the order names but the unit list lacks is skipped, and no unit comes twice.
    std::vector<IIOUnit*> OrderedUnits();
    // The part types of the device's list "IO_UNITS_SHOWALWAYS".
    std::vector<uint32_t> ShowAlwaysTypes();
    bool UnitMatches(IIOUnit* Unit, uint32_t Filter, const std::vector<uint32_t>& ShowAlways);

    IBaseDevice* FDevice = nullptr;
};

} // namespace Pxd_ns
