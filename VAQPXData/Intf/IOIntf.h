// An I/O unit of a device as the model calls it, the packed address of a unit's item and the records a unit owns.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Hwinfo_ns {
class IHWInfo;
class IUnitPortManager;
} // namespace Hwinfo_ns

namespace Bo_ns {
class TObjectsList;
class IBOBaseVector;
} // namespace Bo_ns

namespace Bo_ns {
class IVAQClass;
}

namespace Pxd_ns {

class IKeyCarrier;
class IKeyCarrierAssistant;
class IPXObject;
class ILogicIDProviding;
struct TUnitItemAddr;
class IConsoleNet;
class IVirtualMixer;
class ISignalProvidingObject;
class ITBChannel;
class IDeviceLink;

// An I/O channel of a unit: its "IOType" (1 when unset; 13 and 14 MADI, 15 and 16 Interlink) and
// its "HWLabel".
class IPXChannel {
public:
    virtual int32_t GetIOType() = 0;
    virtual UnicodeString GetHWLabelText() = 0;
    // ---- what the texts of audio ids show of a channel
    // The channel's "Assoc" value.
    virtual uint32_t GetChannelAssoc() { return 0; }
    // The mute logics of the channel (the bit mask of its first output routing): above 0 when it has one.
    virtual uint32_t HasMuteLogic() { return 0; }

protected:
    ~IPXChannel() = default;
};

// A wire of a unit: its local port and the far unit's id and port.
struct TUnitPortLink {
    uint16_t LocalPort = 0;
    uint16_t RemoteUnit = 0;
    uint16_t RemotePort = 0;
};

// A DSP input or output of a unit: its audio id and its channel count.
struct TUnitDSPSignal {
    uint32_t AudioID = 0;
    uint16_t Channels = 0;
};

// An I/O unit of a device.
class IIOUnit {
public:
    virtual uint32_t GetUnitBlockID() = 0;
    // The unit's hardware part: number and mode.
    virtual uint32_t GetPartNumber() = 0;
    virtual uint32_t GetPartMode() = 0;
    // True while the unit initialises or the project's hardware-database update runs.
    virtual bool IsInitialising() = 0;
    // The unit's key-carrier assistant, or null.
    virtual IKeyCarrierAssistant* GetKeyCarrierAssistant() { return nullptr; }
    // The number of PGM buses the unit reports (the fall-back of "RESOURCE.MAX_PGM_BUSES").
    virtual int32_t GetPGMBusCount() { return 0; }
    // The unit as project object; null for a unit that is none.
    virtual IPXObject* GetUnitPXObject() { return nullptr; }
    // ---- wiring between the units of a device (answered by the project's I/O units)
    // Makes the wire from the local port to the remote unit's port at both ends; false when refused.
    virtual bool ConnectPort(uint16_t LocalPort, IIOUnit* Remote, uint16_t RemotePort, bool Automatic) { return false; }
    // Removes the wire at the local port at both ends, then the ports coupled to it.
    virtual bool DisconnectPort(uint16_t LocalPort) { return false; }
    // Removes every wire of the unit.
    virtual void RemoveConnects() {}
    // The local port wired to the remote unit; 0 when none.
    virtual uint16_t GetPortOf(IIOUnit* Remote) { return 0; }
    // The unit wired at the local port, or null.
    virtual IIOUnit* GetConnectedUnit(uint16_t LocalPort) { return nullptr; }
    // ---- what the unit's device asks of it
    // Sets the unit's hardware part (with the two part arguments); false when the part cannot be set.
    virtual bool SetUnitType(uint32_t PartType, int32_t A, int32_t B) { return true; }
    // Whether the unit's number is a reserved one (such units play no role and are not listed).
    virtual bool IsReservedNumber() { return false; }
    // Whether the unit is out of use for connections (the two further unavailability tests).
    virtual bool IsUnavailable() { return false; }
    // Whether the unit is mounted in another unit (it has a package marker or a parent reference).
    virtual bool IsMountedUnit() { return false; }
    // The unit's mixer (255: none) and its short name.
    virtual uint8_t GetUnitMixer() { return 255; }
    virtual UnicodeString GetUnitName() { return UnicodeString(); }
    // The unit's fader ids in its mixer: "#F<n>", "#F<n>..<m>", each with "#C + " before it for a unit that also
    // carries the central section, or "(no mixer)"; empty for a unit that is none.
    virtual UnicodeString GetFaderIDText() { return UnicodeString(); }
    // The text of the unit's module (what its pots act on); the unit's name unless the unit says more.
    virtual UnicodeString GetModuleText() { return GetUnitName(); }
    // The hardware label ("FixLabel") of the unit's control at the pot address; false when no control
    // of the unit has that address.
    virtual bool GetPotControlLabel(uint16_t Address, UnicodeString& Label) { return false; }
    // The unit's two references to other units of its device: the unit it is a sub-unit of (its meta unit) and the
    // unit it is a component of (its package unit); null when not set.
    virtual IIOUnit* GetMetaUnitRef() { return nullptr; }
    virtual IIOUnit* GetPackageUnitRef() { return nullptr; }
    // Sets the type of the unit's control at the index (the pot kind of its provider): 1 when it changed, 0 when the
    // control has that type already, the type is no pot kind or the unit has no control at the index.
    virtual int32_t SetControlType(uint32_t Index, int32_t Type) { return 0; }
    // Takes the unit into the package as a component or as a child.
    virtual void AddPackageMember(IIOUnit* Unit, bool AsComponent) {}
    // The carrier type of the unit's key carrier (1 and 3 carry keys) and the carrier, or null.
    virtual uint32_t GetKeyCarrierType() { return 0; }
    virtual IKeyCarrier* GetUnitKeyCarrier() { return nullptr; }
    // Appends the first logic source of each of the unit's input logics.
    virtual void ListInputLogicSources(std::vector<IPXObject*>& Sources) {}
    // ---- the unit's port signals
    // Lists (unless Options carries 0x8, count only) the channels and GPIO ports that match the
    // port-signal filter; the ident's port word, when not 0, keeps the signals of that port. The
    // number that matched.
    virtual uint32_t ListPortSignals(const TUnitItemAddr& Ident, uint32_t Filter, Bo_ns::TObjectsList* List,
                                     uint32_t Options) {
        return 0;
    }
    // The ids of the part's hardware channels (flag 0x1), logic records (0x2, with 0x40000000
    // inputs, 0x80000000 outputs) or the count of its interfaces (0x400).
    virtual uint32_t ListPartSignals(uint32_t Flags, Bo_ns::TObjectsList* List, bool CountOnly) { return 0; }
    // A notification of the unit's device (3 before its hardware fitting, 4 after it).
    virtual void OnDeviceEvent(int32_t Code, intptr_t Data) {}
    // The check of a local port before units are listed for it: 0 when it may be wired, else an
    // error code (the port is wired already).
    virtual int32_t CheckPort(uint16_t LocalPort) { return 0; }
    // ---- what the project's interface rules ask of a unit
    // The unit as the hardware database's rules see it (its constants and type), or null.
    virtual Hwinfo_ns::IUnitPortManager* GetUnitPortManager() { return nullptr; }
    // The virtual mixer of the unit's device whose number the unit carries; null without device or mixer.
    virtual IVirtualMixer* GetUnitVirtualMixer() { return nullptr; }
    // The console the unit belongs to, or null.
    virtual IConsoleNet* GetConsoleNet() { return nullptr; }
    // Appends the unit's ports of the resource (empty: every port) in its part's order, named as the filter text
    // when one is given, in the state (1 used, 2 free, 0 either); their count.
    virtual uint32_t GetUnitPorts(uint32_t State, const UnicodeString& Filter, const UnicodeString& Resource,
                                  std::vector<uint16_t>& Ports) {
        return 0;
    }
    // ---- the unit's keys as its web console description lists them
    // The number of keys of the unit's key description; the unit's key with the number (1-based),
    // null when it has none; whether the hardware database describes a key of the number on the
    // unit's part.
    virtual uint32_t GetKeyDescriptionCount() { return 0; }
    virtual IPXObject* GetKeyByNumber(uint32_t Number) { return nullptr; }
    virtual bool HasKeyDescription(uint32_t Number) { return false; }
    // ---- routing entries and addresses, and the sources of the GPIO outputs
    // Appends a routing entry between the ports; answers its offset. With Flag the offset is the
    // input side's.
    virtual int32_t AddRouting(bool Flag, uint16_t Count, uint16_t Address, uint8_t PortIn, uint8_t PortOut) {
        return 0;
    }
    // Appends a routing address; answers the address.
    virtual uint16_t AddRoutingAddr(uint32_t AudioID, uint16_t Count, uint16_t Address, uint8_t Port) {
        return Address;
    }
    virtual void ClearRoutings() {}
    // The "Source" of the n-th GPIO output, or null; writing answers 0 when nothing was written.
    virtual Bo_ns::IVAQClass* GetOutputSource(int32_t Index) { return nullptr; }
    virtual int32_t SetOutputSource(int32_t Index, Bo_ns::IVAQClass* Value) { return 0; }
    // Joins the channel with the next one into a two-channel channel, or splits it; may hand back
    // another channel object through Channel. True when anything changed.
    virtual bool SetChannelStereo(ITBChannel*& Channel, bool On) { return false; }
    // ---- the unit's resources as its device counts them
    // The number of the unit's items that the selector counts (with the two further arguments); an
    // entry per item counted is appended to the list when one is given.
    virtual uint32_t CountUnitResources(uint32_t Selector, int32_t A, int32_t B, Bo_ns::TObjectsList* List) {
        return 0;
    }
    // ---- the hardware-database update of the unit's device
    // The unit's patches between the versions: phase 1 before the update keeps in the list what phase 0 after the
    // update needs.
    virtual void PatchUnit(uint32_t OldVersion, uint32_t NewVersion, int32_t Phase, Bo_ns::TObjectsList& Saved) {}
    // ---- what the device's checks after loading ask of a unit
    // The category of the unit's part (1, 2, 14 surface units, 5 console unit, 6 left out of checks).
    virtual uint32_t GetPartCategory() { return 0; }
    // Appends the units mounted on the unit.
    virtual void ListSubMountedUnits(std::vector<IIOUnit*>& Units) {}
    // Gives the unit its physical fader again (the fader assignment with the part number).
    virtual void AssignFader(uint32_t PartNumber) {}
    // The unit's DSP-module part (the unit itself as project object unless a unit answers another).
    virtual IPXObject* GetDSPModulePart() { return GetUnitPXObject(); }
    // ---- hardware fitting, unit connections and signal routing of the unit's device
    // The network group number the device's fitting gives the unit.
    virtual void SetNetworkGroup(uint32_t Group) {}
    // The unit's wires in their order, read under the unit's own lock of its wire list.
    virtual void ListPortLinks(std::vector<TUnitPortLink>& Links) {}
    // The block id of the unit this one is a component of (0: none), and the ids of its sub-units.
    virtual uint32_t GetComponentRef() { return 0; }
    virtual void ListSubUnitIDs(std::vector<uint32_t>& IDs) {}
    // A free interface of this unit that fits the named unit's port; 0 when none does.
    virtual uint16_t FindCompatibleInterface(const TUnitItemAddr& Other) { return 0; }
    // Whether the local port can be wired to the remote unit's port.
    virtual bool CanConnectPortTo(uint16_t LocalPort, IIOUnit* Remote, uint16_t RemotePort) { return false; }
    // The id of the unit that owns the port for the resource (a port may stand for a sub-unit's).
    virtual uint32_t GetPortOwnerID(uint16_t Port, std::u16string_view Resource) { return GetUnitBlockID(); }
    // The unit's DSP inputs or outputs that need a route to the audio controller.
    virtual void ListDSPSignals(bool Outputs, std::vector<TUnitDSPSignal>& Signals) {}
    // The unit's kind for the routing (12: a unit that routes nothing itself).
    virtual uint32_t GetRoutingKind() { return 0; }
    // The notification hook: an object and two further words of the device's notification.
    virtual void OnDeviceNotify(Bo_ns::IVAQClass* Object, intptr_t A, intptr_t B) {}
    // ---- mode switch and unit ids
    // ModeBits become (ModeBits AND NOT Mask) OR Bits and the unit is rebuilt; false when the bits are the present
    // ones or the rebuild failed.
    virtual bool SetModeBits(uint32_t Bits, uint32_t Mask) { return false; }
    // A unit of the device got the block id New in place of Old: every reference to Old in this unit follows
    // (Old 0: nothing).
    virtual void RenumberUnit(uint16_t OldID, uint16_t NewID) {}
    // ---- what the texts of audio ids show of a unit
    // The name of a channel's association value: empty for 0, else the association's or the interface's name.
    virtual UnicodeString GetAssocName(uint32_t Assoc) { return UnicodeString(); }
    // ---- what the keys on a unit ask of it
    // The unit's sub-unit with the number (0: the unit itself), or null.
    virtual IIOUnit* GetSubUnit(uint32_t Number) { return Number == 0 ? this : nullptr; }
    // ---- what the unit's mixer asks of it
    // The number of faders the unit's part has (0 without part).
    virtual uint32_t GetUnitFaderCount() { return 0; }
    // ---- what the unit's key carrier and displays ask of it
    // The unit's kind (its part's class; fader and key modules told apart: 1 a fader strip unit, 2 a key module, 11,
    // 14 ...); 0 without part.
    virtual int32_t GetUnitKind() { return 0; }
    // The unit that holds what the units of its kind in its mixer share (may be the unit itself), or null.
    virtual IIOUnit* GetUnitDefaultUnit() { return nullptr; }
    // Whether the unit holds its keys, displays and encoders on its default unit (a strip unit with meta controls).
    virtual bool HasIndependentDefaults() { return false; }
    // The unit's display with the id: its own, else its default unit's; null when it has none.
    virtual IPXObject* GetDisplay(uint32_t ID) { return nullptr; }
    // Gives the unit its own copy of the display with the id (Display becomes the copy), or drops its own copy for
    // the default unit's (Display becomes that one); each records its undo step on the unit. False when refused.
    virtual bool MakeDisplayIndependent(IPXObject*& Display, uint32_t ID) { return false; }
    virtual bool MakeDisplayDefault(IPXObject*& Display) { return false; }
    // The unit's hardware part record, or null.
    virtual Hwinfo_ns::IHWInfo* GetUnitPartInfo() { return nullptr; }
    // The unit's name with its meta unit in front (the long form) or without.
    virtual UnicodeString GetUnitLongName(bool Long) { return GetUnitName(); }
    // ---- what the printed unit lists ask of a unit
    // The unit of the same device that this one names as its parent (its meta unit), or null.
    virtual IIOUnit* GetParentUnit() { return GetMetaUnitRef(); }
    // The channel at the index of the unit's channel list filtered by the filter bits (bit n: filter element n; 0x0C
    // the inputs and outputs); null beyond the list's end.
    virtual IPXChannel* GetFilteredChannel(uint32_t Index, uint32_t Filter) { return nullptr; }
    // The level-adjust text of the unit's channel from its "MaxLevel", its I/O type and, with the headroom flag,
    // its "Headroom"; "(unknown)" when it cannot be formed.
    virtual UnicodeString GetLevelAdjustText(IPXChannel* Channel, bool Headroom) { return u"(unknown)"; }
    // The unit's port connections (IIOUnitPortConnect elements, block id = local port) in their stored order, its
    // "GPI" and "GPO" objects (IIOLogic elements); null without.
    virtual Bo_ns::IBOBaseVector* GetPortConnections() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetGPIs() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetGPOs() { return nullptr; }
    // The name of the unit's port; empty when it has no such port.
    virtual UnicodeString GetPortName(uint16_t Port) { return UnicodeString(); }

protected:
    ~IIOUnit() = default;
};

// The packed address of an item of an I/O unit: port or item number (0: the unit itself), the unit's
// block id within its device and the device id (0: the own device).
#pragma pack(push, 1)
struct TUnitItemAddr {
    uint16_t PortOrItem = 0;
    uint16_t UnitID = 0;
    uint8_t DeviceID = 0;

    constexpr TUnitItemAddr() noexcept = default;
    constexpr TUnitItemAddr(uint8_t Device, uint16_t Unit, uint16_t Port) noexcept
        : PortOrItem(Port), UnitID(Unit), DeviceID(Device) {}
    constexpr TUnitItemAddr(uint16_t Unit, uint16_t Port) noexcept : PortOrItem(Port), UnitID(Unit) {}
    // The first 32 bits: the unit id in the high and the port in the low half.
    constexpr uint32_t UnitAndPort() const noexcept { return uint32_t{UnitID} << 16 | PortOrItem; }
    constexpr bool operator==(const TUnitItemAddr&) const noexcept = default;
};
#pragma pack(pop)
static_assert(sizeof(TUnitItemAddr) == 5, "a unit item address is five bytes");

// A wire from a port of a unit to a port of another unit of the same device.
class IIOUnitPortConnect {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual uint16_t GetRemoteUnitID() = 0;
    virtual TUnitItemAddr GetRemoteAddress() = 0;
    virtual void SetConnection(uint16_t LocalPort, uint16_t RemoteUnit, uint16_t RemotePort) = 0;

protected:
    ~IIOUnitPortConnect() = default;
};

// A routing entry and a routing address of a unit.
class IIOUnitRouting {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IIOUnitRouting() = default;
};

class IIOUnitRoutingAddr {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IIOUnitRoutingAddr() = default;
};

// A GPIO port of a unit; its hardware logic record is found by its place in the unit's list.
class IIOLogic {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The hardware logic record of the port, or null.
    virtual Hwinfo_ns::IHWInfo* GetHWLogicInfo() = 0;

protected:
    ~IIOLogic() = default;
};

class IInputLogic {
public:
    virtual IIOLogic* AsIOLogic() = 0;
    virtual IPXObject* AsPXObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    // The logic text of the input in its short or long form.
    virtual UnicodeString GetLogicText(bool LongForm) { return {}; }
    // The input's name as it shows it with or without its device.
    virtual UnicodeString GetInputName(bool WithDevice) { return {}; }

protected:
    ~IInputLogic() = default;
};

// What a unit asks of its project beyond its device: the project's interface rules by name and the
// release of the device links that end at the unit. The process's model sets it; without one every
// rule answers true and no link is released.
class IUnitProjectServices {
public:
    // The rule registered under the name, called with the unit, the port manager of the other end (a
    // unit or a part; or null) and the interface id; true when no rule has that name.
    virtual bool CheckInterfaceRule(const UnicodeString& Name, IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other,
                                    uint32_t InterfaceID) = 0;
    // Deletes the device links that end at the unit; true when one was deleted.
    virtual bool RemoveUnitLinks(IIOUnit* Unit) = 0;
    // ---- the device links of a channel
    // The link whose "Source" or "Target" is the channel's first audio id, or null.
    virtual IDeviceLink* GetChannelDeviceLink(IPXChannel* Channel) { return nullptr; }
    // The channel at the link's other end ("Target" for an output, "Source" for an input), or null.
    virtual IPXChannel* ResolveDeviceLink(IPXChannel* Channel) { return nullptr; }
    // ---- the device links of a unit
    // The first link found at the unit, on its source side or its target side; null without one.
    virtual IDeviceLink* FindUnitDeviceLink(IIOUnit* Unit) { return nullptr; }
    // The unit at the link's other end from the unit, or null.
    virtual IIOUnit* GetDeviceLinkPartner(IDeviceLink* Link, IIOUnit* Unit) { return nullptr; }
    // Deletes the link; true when it went.
    virtual bool RemoveDeviceLink(IDeviceLink* Link) { return false; }

protected:
    ~IUnitProjectServices() = default;
};

IUnitProjectServices* GetUnitProjectServices() noexcept;

// The I/O overview of a console device: which units have signals of a kind, and their port signals.
class IIOConfig {
public:
    // The units (in the device's order) that have signals of the filter's kinds; each counts once.
    virtual uint32_t ListUnits(uint32_t Filter, Bo_ns::TObjectsList* List, bool CountOnly) = 0;
    // The count of the port signals of the unit of the ident's unit word (0: of every unit) that
    // match the filter, with the options handed on.
    virtual uint32_t CountPortSignals(const TUnitItemAddr& Ident, uint32_t Filter, uint32_t Options, uint32_t Flag) = 0;
    // The port signals of the unit of the ident's unit word (0: of every unit in the device's order).
    virtual uint32_t ListPortSignals(const TUnitItemAddr& Ident, Bo_ns::TObjectsList* List, uint32_t Filter) = 0;
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IIOConfig() = default;
};
void SetUnitProjectServices(IUnitProjectServices* Services) noexcept;

// An I/O channel as the audio section asks it: its signals, its project object and, per channel
// index, the id of the output routing that feeds it (0: none).
class ITBChannel {
public:
    virtual ISignalProvidingObject* GetChannelSignals() = 0;
    virtual IPXObject* GetChannelPXObject() = 0;
    virtual uint32_t GetOutputRoutingID(uint32_t Index) = 0;

protected:
    ~ITBChannel() = default;
};

} // namespace Pxd_ns
