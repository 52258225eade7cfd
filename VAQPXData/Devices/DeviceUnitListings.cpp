// TBaseDevice: the unit-item listings of the I/O configuration: the units, the ports of a unit and the signals of a
// port, each filtered by an item mask.
#include "HWDB/Core/HWInterfaceIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOConfig.h"
#include "VAQPXData/IO/IOUnit.h"

namespace Pxd_ns {

using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

IIOConfig* ConfigOf(Bo_ns::IBlockObject* Config) {
    return Config != nullptr ? dynamic_cast<IIOConfig*>(Config) : nullptr;
}

} // namespace

uint32_t TBaseDevice::ListIOUnitItems(uint32_t ItemMask, TObjectsList& List) {
    IIOConfig* Config = ConfigOf(GetIOConfig());
    return Config != nullptr ? Config->ListUnits(ItemMask, &List, false) : 0;
}

uint32_t TBaseDevice::ListUnitPortItems(const TUnitItemAddr& Unit, uint32_t, TObjectsList& List) {
    TIOUnit* Own = TIOUnit::AsIOUnit(GetIOUnitByID(Unit.UnitID));
    if (Own == nullptr)
        return 0;
    std::vector<TUnitPortInterface> Ports;
    ListUnitPortInterfaces(Own, 0, {}, {}, &Ports);
    for (const TUnitPortInterface& Port : Ports) {
        Hwinfo_ns::IHWInterface* Interface = Own->GetPortInterface(Port.InterfaceID);
        Hwinfo_ns::IHWInfo* Record = Interface != nullptr ? Interface->GetHWInfo() : nullptr;
        List.push_back(TListObject(Record, Port.InterfaceID, Own->GetPortName(Port.InterfaceID)));
    }
    return static_cast<uint32_t>(Ports.size());
}

uint32_t TBaseDevice::ListPortItems(const TUnitItemAddr& Port, uint32_t ItemMask, TObjectsList& List) {
    // Port 0 would name every port of the unit: a port listing names one.
    if (Port.UnitID == 0 || Port.PortOrItem == 0)
        return 0;
    IIOConfig* Config = ConfigOf(GetIOConfig());
    return Config != nullptr ? Config->ListPortSignals(Port, &List, ItemMask) : 0;
}

} // namespace Pxd_ns
