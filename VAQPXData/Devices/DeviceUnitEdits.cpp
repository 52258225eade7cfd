// The unit edits of the hardware views: a unit added by its part type, whether a part fits a unit, and two units
// wired over fitting free ports, each through the device's and the units' own operations.
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"

namespace Pxd_ns {

IIOUnit* TBaseDevice::AddUnit(uint32_t PartType) {
    return InsertIOUnit(PartType, 0, 0, 0, nullptr, nullptr, nullptr);
}

bool TBaseDevice::Connectable(IIOUnit* Unit, uint32_t PartType, uint32_t PartMode) {
    return IsConnectableToType(Unit, PartType, PartMode, {}, nullptr);
}

bool TBaseDevice::ConnectUnitsAtPort(IIOUnit* UnitA, IIOUnit* UnitB, uint16_t PortB) {
    if (UnitA == nullptr || UnitB == nullptr || UnitA == UnitB || PortB == 0)
        return false;
    std::vector<TUnitPortInterface> Free;
    ListUnitPortInterfaces(UnitA, PortsFree, {}, {}, &Free);
    for (const TUnitPortInterface& Port : Free)
        if (UnitA->CanConnectPortTo(Port.InterfaceID, UnitB, PortB))
            return UnitA->ConnectPort(Port.InterfaceID, UnitB, PortB, false);
    return false;
}

bool TBaseDevice::ConnectUnits(IIOUnit* UnitA, IIOUnit* UnitB) {
    if (UnitA == nullptr || UnitB == nullptr || UnitA == UnitB)
        return false;
    std::vector<TUnitPortInterface> Free;
    ListUnitPortInterfaces(UnitB, PortsFree, {}, {}, &Free);
    for (const TUnitPortInterface& Port : Free)
        if (ConnectUnitsAtPort(UnitA, UnitB, Port.InterfaceID))
            return true;
    return false;
}

} // namespace Pxd_ns
