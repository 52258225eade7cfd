// The unit edits of the hardware views: a unit added by its part type, whether a part fits a unit, and two units
// wired over fitting free ports, each through the device's and the units' own operations.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/DeviceUnitWalk.h"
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

// ---- the unit ports that fit a part, and the paired faders

uint32_t TBaseDevice::ListCompatibleUnits(uint32_t PartType, uint32_t PartMode, Bo_ns::TObjectsList& List) {
    List.Clear();
    uint32_t Count = 0;
    TUnitWalk Walk(*this);
    Walk.ForEach([&](Bo_ns::IBlockObject* Element) {
        TIOUnit* Unit = Element != nullptr ? dynamic_cast<TIOUnit*>(Element) : nullptr;
        Hwinfo_ns::IHWInfo* Part = Unit != nullptr ? Unit->GetPartInfo() : nullptr;
        if (Part == nullptr)
            return true;
        Bo_ns::TObjectsList Ports(nullptr, u"BDLstCmptUnts4P");
        GetHWDBQueries().ListInterfaces(Part, Unit->GetModeBits(), &Ports, nullptr);
        for (const Bo_ns::TListObject& Entry : Ports) {
            auto* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
            Bo_ns::IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
            if (Block == nullptr)
                continue;
            // The connectability test over this one port: it skips a wired port and a unit out of use itself.
            Bo_ns::TObjectsList One(nullptr, u"BDLstCmptUnts4P1");
            One.push_back(Entry);
            if (!IsConnectableToType(Unit, PartType, PartMode, {}, &One))
                continue;
            const uint32_t Key = Unit->GetID() << 16 | (Block->GetID() & 0xFFFF);
            auto* Interface = dynamic_cast<Hwinfo_ns::IHWInterface*>(Record);
            List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Unit), Key,
                                              Unit->GetName(false) + u"." + Hwinfo_ns::GetInterfaceName(Interface),
                                              Key));
            ++Count;
        }
        return true;
    });
    return Count;
}

void TBaseDevice::UpdatePFaderAssociations() {
    TNetMap Map;
    BuildNetMap(Map);
    AssociatePhysicalFaders(Map, nullptr);
}

} // namespace Pxd_ns
