// IUnitPortManager: the unit context in which interfaces report their effective type and interface rules are asked.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"

#include <cstdint>

namespace Hwinfo_ns {

class IHWInterface;

// The port type of a port that cannot be used now, and of a port that does not exist or is not
// connected.
inline constexpr char16_t HWPortTypeNone[] = u"$NONE";

// One unit as the interface rules see it. Part definitions answer for a unit that is placed
// nowhere; the project's I/O units answer for themselves.
class IUnitPortManager {
public:
    // The effective type of the unit's own port with that block id; "$NONE" when there is none.
    virtual UnicodeString GetPortIFType(uint32_t PortID) = 0;
    // The effective type of the port connected to the unit's port with that block id; "$NONE"
    // when nothing is connected.
    virtual UnicodeString GetConnectedIFType(uint32_t PortID) = 0;
    // The unit's setting "HasGaps".
    virtual bool HasGaps() = 0;
    // A named constant of the unit.
    virtual int32_t GetConstValue(const UnicodeString& Name, uint32_t Flags) = 0;
    // The type id of the unit's part.
    virtual int32_t GetUnitTypeID() = 0;
    // Bit n set while mode n of the unit is active.
    virtual uint32_t GetUnitModeBits() = 0;
    virtual int32_t GetModeID() = 0;
    virtual IBlockObject* GetBlockObjectPart() = 0;
    // The interface that stands for the given one in this unit (the argument when none other does).
    virtual IHWInterface* MapInterface(IHWInterface* Interface) = 0;
    virtual IUnitPortManager* GetSubUnitPortManager(int32_t Index) = 0;
    virtual int64_t ListInterfacesOfType(const UnicodeString& TypeName, int32_t A, int32_t B) = 0;
    // Equal for all units of one device; null when the unit has no device.
    virtual const void* GetDeviceUnit() = 0;
    // The project's interface rule of that name for this unit, the other unit and the interface;
    // true when there is no such rule.
    virtual bool CheckSpecialRule(const UnicodeString& Name, IUnitPortManager* Other, uint32_t InterfaceID) = 0;

protected:
    ~IUnitPortManager() = default;
};

} // namespace Hwinfo_ns
