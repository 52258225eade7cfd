// A device of the project as the model calls it, the allocation of its ids and the process-wide constants table.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class TBlockFilterRefExport;
class TObjectsList;
} // namespace Bo_ns

namespace Platform {
class TStream;
}

namespace Vaqutil_ns {
class IVAQSyncObject;
}

namespace Pxd_ns {

// The value of a constant that is not defined, and the answer of a lookup that no source knows.
inline constexpr int32_t UndefinedConstValue = 0x7FFFFFFF;
inline constexpr int32_t ConstNotFoundValue = 0x7FFFFFFA;

// The answer of a constant lookup and the cost of a route: a value and its kind (0 unset, 1 a
// summable amount, 3 a minimum, 4 a fixed value). 0x7FFFFFFA in a minimum means no capacity.
struct TKindedValue {
    static constexpr int32_t NoCapacity = 0x7FFFFFFA;
    static constexpr int32_t MinimumStart = 0x7FFFFFFE;

    int32_t Value = UndefinedConstValue;
    int32_t Kind = 0;

    constexpr void Init() noexcept { Value = UndefinedConstValue, Kind = 0; }
    constexpr void Set(int32_t NewValue, int32_t NewKind) noexcept { Value = NewValue, Kind = NewKind; }
    constexpr bool HasFixedValue() const noexcept { return Kind == 4; }
    constexpr bool IsValid() const noexcept { return (Kind == 1 || Kind == 4) && Value != UndefinedConstValue; }
    constexpr bool IsSum() const noexcept { return Kind == 1; }
    constexpr bool IsUnset() const noexcept { return Kind == 0; }
    constexpr bool IsValidMinimum() const noexcept { return Kind == 3 && Value != NoCapacity; }
    constexpr bool IsNoCapacity() const noexcept { return Kind == 3 && Value == NoCapacity; }
    // Takes value and kind, unless both kinds are set and differ.
    constexpr void Assign(const TKindedValue& Other) noexcept {
        if (Kind != 0 && Other.Kind != 0 && Kind != Other.Kind)
            return;
        *this = Other;
    }
    // A set kind that differs from the other's leaves this as it is; two amounts add up (wrapping
    // like the stored 32-bit word); otherwise the other's value is taken. The kind becomes the other's.
    constexpr void Add(const TKindedValue& Other) noexcept {
        if (Kind != 0 && Kind != Other.Kind)
            return;
        Value = Kind == 1 ? static_cast<int32_t>(static_cast<uint32_t>(Value) + static_cast<uint32_t>(Other.Value))
                          : Other.Value;
        Kind = Other.Kind;
    }
    // The names the fitter's resource values use for the same operations.
    constexpr bool IsAdditive() const noexcept { return IsSum(); }
    constexpr bool IsConnectionValue() const noexcept { return IsValidMinimum(); }
    constexpr void Accumulate(const TKindedValue& Other) noexcept { Add(Other); }
};

class IPXObject;
class IDownmix;
class IDSP;
class IDSPProcessBlock;
class IFaderCh;
class IFittingProcessor;
class IFixedProc;
class ILogic;
class ITalkbackSystem;
class ISnapshotPosition;
class TDSPModule;
class ILevelDetect;
class ISumBus;
class TNodePath;
template <class T, size_t N>
class TStackVector;
class IAudioID;
class IAudioIDProvider;
class IAudioProviderIDs;
class IAudio;
class IHWFitter;
class IIOUnit;
class ILogicProviderID;
class IPotProviderID;
class IVirtualMixer;
class IKeyCarrier;
class IKeyCarrierCollector;
class IConsoleNet;
class IConsoleNets;
class IVirtualMixerVirtualChild;
class ICloneConfig;
class IWizardsConfigHelper;
class TLogicProviderIDs;
class TPotProviderIDs;
struct TUnitItemAddr;

// A unit and its free port, as the device lists the units compatible with a port.
struct TCompatibleUnitPort {
    IIOUnit* Unit = nullptr;
    uint16_t Port = 0;
};

// The allocation of ids of a device (or of the project for its global ids): the address spaces of logic and pot
// provider ids, their tables, and the two switches that move provider addresses read from foreign data out of the
// way. The defaults answer as a provider without tables.
class IAllocProvider {
public:
    // Whether Blocks blocks of Count consecutive addresses still fit, without allocating anything.
    virtual bool CanAllocLogicProviderIDs(uint16_t Count, uint32_t Blocks) { return false; }
    virtual bool CanAllocPotProviderIDs(uint16_t Count, uint32_t Blocks) { return false; }
    // The allocated blocks and the registered providers of the logic space.
    virtual TLogicProviderIDs* GetLogicAllocIDs() { return nullptr; }
    virtual TLogicProviderIDs* GetLogicProviderIDs() { return nullptr; }
    // While set, a logic provider address read from a stream gains 0x2000.
    virtual bool IsShiftLogicIDsOnRead() { return false; }
    virtual void SetShiftLogicIDsOnRead(bool Shift) {}
    // The registered providers and the allocated blocks of the pot space.
    virtual TPotProviderIDs* GetPotProviderIDs() { return nullptr; }
    virtual TPotProviderIDs* GetPotAllocIDs() { return nullptr; }
    virtual bool IsShiftPotIDsOnRead() { return false; }
    virtual void SetShiftPotIDsOnRead(bool Shift) {}
    // The sizes of the two address spaces.
    virtual uint32_t GetMaxLogicProviderIDs() { return 0; }
    virtual uint32_t GetMaxPotProviderIDs() { return 0; }
    // Writes the registered providers into the reference export under Prefix + ".LogicProviders" and
    // Prefix + ".PotProviders".
    virtual void ExportProviderRefs(const UnicodeString& Prefix, Bo_ns::TBlockFilterRefExport& Export) {}
    // The registered logic provider whose address (base plus offset) is the address, or null.
    virtual ILogicProviderID* GetLPIDByAddr(uint16_t Address) { return nullptr; }
    // The pot provider that answers for the pot address, or null.
    virtual IPotProviderID* GetPPIDByAddr(uint16_t Address) { return nullptr; }

protected:
    ~IAllocProvider() = default;
};

// The roles of a device of the project. New code takes the role it needs; IBaseDevice is their sum for callers that
// hold a whole device. A device operation a later change adds goes into the role that is its.
class IPowerResourceSource;

// The device's kind, id, constants and capabilities.
class IDeviceIdentity {
public:
    // 7: a console on the network; 11: a device the program does not support.
    virtual int32_t GetDeviceKind() = 0;
    // The device's id (its block id), the number audio ids carry in bits 24-31.
    virtual uint8_t GetDeviceID() { return 0; }
    // The device's override of a constant, its override objects keyed by the CRC-32 of the
    // upper-cased key's UTF-16LE text; Value is preset to the caller's default. True when found.
    virtual bool LookupOverride(uint32_t KeyCrc, int32_t& Value) = 0;
    // Logic exchange: the device's constant is not 0 and, as sender, "SendLogicControl" is set.
    virtual bool AllowsLogicExchange(bool AsSender) = 0;
    // Whether one of the device's I/O units has the hardware constant "RESOURCE.WIDESCREEN" equal to 1.
    virtual bool HasWideScreen() { return false; }
    // Capabilities by the device's constants: talkback matrix controller and global resource
    // controller in a console network (the "_VAV" constants), and whether the device is in one.
    virtual bool AllowTalkbackMatrix() { return false; }
    virtual bool AllowResource() { return false; }
    virtual bool IsInConsoleNetwork() { return false; }
    // The most super output functions the device holds ("RESOURCE.MAX_SUPER_OUTPUT_FCTS_ENH").
    virtual int32_t GetMaxSuperOutputFunctions() { return 0; }
    // The signal (bus) types and the bus formats for a bus type that the device allows.
    virtual bool IsBusTypeAllowed(int32_t SignalType) { return false; }
    virtual bool IsBusFormatAllowed(int32_t Format, int32_t BusType) { return false; }
    // The number of the project's global labels that belong to the device.
    virtual int32_t CountGlobalLabels() { return 0; }
    // The part type of the device's CONTROLLER unit, the logic controller type that picks the section
    // of the constants table; 0 when the device has none.
    virtual uint32_t GetControllerType() { return 0; }
    // True while the device is being destroyed: its units then call nothing of it.
    virtual bool IsDeviceDestroying() { return false; }
    // Whether the device is configured by wizard type 1 (property "WizType").
    virtual bool IsWizType1() { return false; }
    // A clone's settings, or null for every other kind.
    virtual ICloneConfig* GetCloneConfig() { return nullptr; }
    // The device's type text (the console model, "Draft", " - Clone" appended for clones); empty by default.
    virtual UnicodeString GetTypeName() { return UnicodeString(); }
    // The console model's name: "NA2" and "NB2" for wizard modes 1 and 3, else the controller family ("KA", "KB",
    // "KC", "KB3", "KC3"), else "Series 74"; empty by default.
    virtual UnicodeString GetModelName() { return UnicodeString(); }
    // Sets the default levels of "LevelDigt", "LevelR128" and "LevelAnlg".
    virtual void SetDefaultLevels() {}

protected:
    ~IDeviceIdentity() = default;
};

// The ids the device provides and what logic and audio ids ask of the device they name or sit in.
class IDeviceIds {
public:
    // The register of the device's typed audio-id providers, or null.
    virtual IAudioProviderIDs* GetAudioIDRegister() { return nullptr; }
    // The device's first (0) or second (1) audio-id provider.
    virtual IAudioIDProvider* GetDeviceAudioIDProvider(int32_t Index) = 0;
    // False when the device's list of barred logics holds the function number.
    virtual bool IsLogicFree(uint32_t Number) { return true; }
    // False when the device's list of TFT entries is not empty and does not hold the number.
    virtual bool AcceptsTFTEntry(uint32_t Number) { return true; }
    // The logic address of the device's system function with the number; 0 when it has none.
    virtual uint16_t GetSystemLogicAddress(uint32_t Number) { return 0; }
    // Clears every reference of the project to the source of the audio id (an undo step "Remove AudioID"
    // on each holder); the id itself is cleared last when it is one of them.
    virtual void RemoveAudioID(IAudioID& Removed) {}
    // Repairs the logic base addresses of a loaded console.
    virtual void CorrectLogicBaseAddresses() {}

protected:
    ~IDeviceIds() = default;
};

// The device's I/O units: its unit list and register, what a unit asks of its device (levels, power,
// encoders), and what a unit's mode switch, exchange and deletion tell it.
class IDeviceUnits {
public:
    // The unit that serves a resource ("ROUTER"), picked by the units' priorities; null if none.
    virtual IIOUnit* GetUnitForResource(std::u16string_view Resource) = 0;
    // The number of the device's I/O units of the hardware part type (0x1F3F: any mixer unit).
    virtual int32_t CountUnitsOfType(uint32_t PartType) { return 0; }
    // The register of the device's I/O units: a unit enters when it is made under the device and
    // leaves first when it goes; the unit with the block id, or null.
    virtual void AddUnitToRegister(IIOUnit* Unit) {}
    virtual void RemoveUnitFromRegister(IIOUnit* Unit) {}
    virtual IIOUnit* FindRegisteredUnit(uint16_t ID) { return nullptr; }
    // A port connection of the unit changed its far end from the old to the new address.
    virtual void NotifyPortConnection(IIOUnit* Unit, const TUnitItemAddr& Old, const TUnitItemAddr& New) {}
    // The I/O unit with the id, or null.
    virtual IIOUnit* GetIOUnitByID(uint32_t ID) { return nullptr; }
    // The lock of the unit list (taken shared for a walk), the count and the unit at an index.
    virtual Vaqutil_ns::IVAQSyncObject* GetIOUnitListLock() { return nullptr; }
    virtual uint32_t GetIOUnitCount() { return 0; }
    virtual IIOUnit* GetIOUnitAt(uint32_t Index) { return nullptr; }
    // Creates a unit of the part type: with a number (component or child number) and the id of the
    // unit it belongs to (its package when AsComponent, else its meta unit), and the block id to take
    // (0: the device's next id). Null when it could not be made.
    virtual IIOUnit* CreateIOUnit(uint32_t PartType, uint16_t Number, uint16_t OwnerID, bool AsComponent,
                                  uint16_t BlockID) {
        return nullptr;
    }
    // Deletes the unit from the device's unit list; false when it is none of the device's.
    virtual bool DeleteIOUnit(IIOUnit* Unit) { return false; }
    // ---- unit edits of the hardware views
    // A new top-level unit of the part type with the device's next free id; null when the part cannot be set on it.
    virtual IIOUnit* AddUnit(uint32_t PartType) { return nullptr; }
    // Whether a unit of the part type in the mode (its function-block bits) can be connected to a free port of the
    // unit.
    virtual bool Connectable(IIOUnit* Unit, uint32_t PartType, uint32_t PartMode) { return false; }
    // The same over port lists the caller made: the unit's interfaces in its mode and the part's interfaces in the
    // part's mode (as the hardware database lists them), for a caller that asks about many parts or units at once.
    virtual bool ConnectableByPorts(IIOUnit* Unit, const Bo_ns::TObjectsList& UnitPorts,
                                    const Bo_ns::TObjectsList& PartPorts) {
        return false;
    }
    // Connects the two units over the first free ports whose interfaces fit; true on success.
    virtual bool ConnectUnits(IIOUnit* UnitA, IIOUnit* UnitB) { return false; }
    // Connects a free port of unit A that fits to the port of unit B; true on success.
    virtual bool ConnectUnitsAtPort(IIOUnit* UnitA, IIOUnit* UnitB, uint16_t PortB) { return false; }
    // The unit of the class ("CONTROLLER"): the unit that serves it as a resource, picked by the units' priorities.
    IIOUnit* GetUnitOfClass(std::u16string_view Class) { return GetUnitForResource(Class); }
    // ---- the unit ports that fit a port or a part, and the paired faders after a unit edit
    // The other units' free ports that fit the unit port of the key (unit id << 16 | port), as entries whose ids are
    // keys of the same form; the list is emptied first. With Check a port that is wired already lists nothing and
    // answers non-zero; else the count listed.
    virtual int32_t ListCompatibleUnitsOfPort(uint32_t PortKey, Bo_ns::TObjectsList& List, bool Check, bool OwnPart) {
        return 0;
    }
    // The free unit ports that a part of the type in the mode (its function-block bits) can be wired to, as entries
    // of the same form; the list is emptied first. The count listed.
    virtual uint32_t ListCompatibleUnits(uint32_t PartType, uint32_t PartMode, Bo_ns::TObjectsList& List) { return 0; }
    // ---- the unit-item listings of the I/O configuration: each appends entries {listed object, its 16-bit number,
    // its name} and answers the count appended; the item mask is the I/O configuration's filter of signal kinds
    // The units that have signals of the mask's kinds, in the device's order.
    virtual uint32_t ListIOUnitItems(uint32_t ItemMask, Bo_ns::TObjectsList& List) { return 0; }
    // The ports of the unit of the address (its interface records in its current mode, by port number); the mask
    // does not narrow ports.
    virtual uint32_t ListUnitPortItems(const TUnitItemAddr& Unit, uint32_t ItemMask, Bo_ns::TObjectsList& List) {
        return 0;
    }
    // The signals (channels and logic ports) of the port of the address that match the mask.
    virtual uint32_t ListPortItems(const TUnitItemAddr& Port, uint32_t ItemMask, Bo_ns::TObjectsList& List) {
        return 0;
    }
    // Brings the device's associations between paired fader ports up to date.
    virtual void UpdatePFaderAssociations() {}
    // The lowest unit id in [First, Last] that no unit of the device has; 0 when all are taken.
    virtual uint16_t GetNextFreeUnitID(uint16_t First, uint16_t Last) { return 0; }
    // Appends the device's other units with a free port whose interface fits the asking unit's port.
    virtual void ListCompatibleUnits(uint16_t Port, IIOUnit* Asking, std::vector<TCompatibleUnitPort>& List,
                                     bool Flag) {}
    // Appends the units in the resource domain (the resource "RESOURCE.CONTROLLER_DOMAIN") of the
    // part unit; false when the device reports none.
    virtual bool ListDomainUnits(IIOUnit* PartUnit, std::u16string_view Resource, std::vector<IIOUnit*>& Units) {
        return false;
    }
    // The device's power mode (4: the 48 V information applies); its power-resource source (null
    // without one) and the units that supply the unit with power (list "PowInfModObjs").
    virtual int32_t GetPowerMode() { return 0; }
    virtual IPowerResourceSource* GetPowerResourceSource() { return nullptr; }
    virtual void ListPowerSuppliers(IIOUnit* Unit, std::vector<IIOUnit*>& Suppliers) {}
    // The device's fader encoder of the number, created on demand; null for number 0 or without one.
    virtual IPXObject* GetFaderEncoderByNumber(uint32_t Number) { return nullptr; }
    // Brings the device's views of its units up to date after a unit's settings were copied.
    virtual void RefreshUnits() {}
    // The level setters of a new channel (a project object of the unit): from a level value (a headroom
    // kept within the unit's "RESOURCE.MAX_DBU"), or by the unit (the device's level for the channel's I/O type).
    // True when the channel's "Headroom" changed.
    virtual bool ApplyChannelLevel(IPXObject* Channel, int8_t Level, IIOUnit* Unit) { return false; }
    virtual bool ApplyDeviceLevel(IPXObject* Channel, IIOUnit* Unit) { return false; }
    // The bracket around a unit's rebuild, and the refresh after it.
    virtual void BeginUnitUpdate(IIOUnit* Unit) {}
    virtual void EndUnitUpdate(IIOUnit* Unit) {}
    virtual void RefreshAfterUnitInit(IIOUnit* Unit) {}
    // The unit's part class changed from Old to New (the unit register's view), and the unit's mode changed.
    virtual void UnitClassChanged(IIOUnit* Unit, int32_t OldClass, int32_t NewClass) {}
    virtual void UnitModeChanged(IIOUnit* Unit) {}
    // The ordinal of the unit among the device's units of its part, and a count (0: the default label takes no
    // ordinal).
    virtual uint32_t GetPartOrdinal(IIOUnit* Unit, uint32_t& Count) {
        Count = 0;
        return 0;
    }
    // Before a unit is deleted: the device lets go of what it holds for the unit, then of the unit's id.
    virtual void ReleaseUnitHolds(IIOUnit* Unit) {}
    virtual void ReleaseUnitID(IIOUnit* Unit) {}
    // Two unit ids changed places or names.
    virtual void UnitIDsChanged(uint32_t FirstID, uint32_t SecondID) {}

protected:
    ~IDeviceUnits() = default;
};

// The fitting of the device's configuration onto its hardware, the routes of its resources and its DSP
// fitting.
class IDeviceFitting {
public:
    virtual int32_t GetFittingState() = 0;
    virtual IHWFitter* GetCurrentFitter() = 0;
    // The fitting of the device's configuration onto its hardware: the reset (a state of 3 or 4
    // becomes 0) and the run with the fitter's flags, which answers the state (4: fitted; 5 while
    // fitting is suspended, not kept). The run may be called from a worker thread; it takes the
    // device's own locks.
    virtual void ResetFittingState() {}
    virtual uint32_t DoUpdateHWFitting(uint8_t Flags) { return 0; }
    // The DSP fitting of a console, or null.
    virtual IFittingProcessor* GetDSPFitter() { return nullptr; }
    // Fills the list (emptied first) with the DSP functions the device allows in fixed processings (their ids as
    // the entries' ids and tags); the count. None listed by default.
    virtual uint32_t ListAllowedFixedProcessings(Bo_ns::TObjectsList& List) { return 0; }
    // Of the paths, those whose every link carries the resource ("RESOURCE.DAin"); the one whose
    // smallest link value is smallest (of equal values the later path) is kept and gives Capacity.
    // The number of paths kept; 0 leaves Capacity.
    virtual int32_t GetBestResourceRoute(TStackVector<TNodePath, 128>& Paths, std::u16string_view Resource,
                                         int32_t& Capacity) {
        return 0;
    }
    // Appends the device's DSP modules (the module parts of its units that carry DSPs) in the device's
    // order; the number appended.
    virtual uint32_t ListDSPModules(std::vector<IPXObject*>& List) { return 0; }
    // The configuration the device takes: the DSP fitting brought up to date, then the device written as a device
    // file into the stream (forced: its "ForceLoadCounter" counts one more). The progress gets (total, position).
    // False with the stream emptied when either failed.
    virtual bool WriteDeviceConfig(Platform::TStream* Stream, const std::function<void(int64_t, int64_t)>& Progress,
                                   bool Forced) {
        return false;
    }
    // A module of the device that a firmware does not support: its unit id and why.
    struct TUnsupportedModule {
        uint32_t UnitID = 0;
        UnicodeString Text;
    };
    // Appends the modules the firmware version does not support; the number appended.
    virtual int32_t ListUnsupportedModules(uint32_t FirmwareVersion, std::vector<TUnsupportedModule>& List) {
        return 0;
    }

protected:
    ~IDeviceFitting() = default;
};

// The device's mixers with their audio section, processing objects, consoles and physical faders, channel
// set-ups, logic section and talkback.
class IDeviceMixers {
public:
    // Whether the device's first (1) or second (2) fader list has an entry with the number.
    virtual bool HasFaderListEntry(int32_t List, uint32_t Number) = 0;
    // The virtual mixer with the number, or null.
    virtual IVirtualMixer* GetVirtualMixer(uint8_t Number) = 0;
    // The number of the device's virtual mixers.
    virtual uint32_t GetVirtualMixerCount() { return 0; }
    // The number of the device's sum buses of the bus type (0 PGM, 3 clean feed).
    virtual int32_t CountSumBuses(int32_t BusType) { return 0; }
    // The device's processing objects by object ID, as the DSP blocks name them; null when none.
    virtual IFixedProc* FindFixedProc(uint32_t ID) { return nullptr; }
    virtual ILevelDetect* FindLevelDetect(uint32_t ID) { return nullptr; }
    virtual IPXObject* FindOutputFct(uint32_t ID) { return nullptr; }
    virtual IPXObject* FindSuperOutputFct(uint32_t ID) { return nullptr; }
    virtual ISumBus* FindCleanFeedBus(uint32_t ID) { return nullptr; }
    virtual ISumBus* FindSumBus(uint32_t ID) { return nullptr; }
    virtual IPXObject* FindTalkbackMember(uint32_t ID) { return nullptr; }
    virtual IFaderCh* FindMultiChFaderCh(uint32_t ID) { return nullptr; }
    virtual IDownmix* FindDownmix(uint32_t ID) { return nullptr; }
    // The device's snapshot positions (one per channel snapshot type, its ID the type's), or null.
    virtual Bo_ns::IBOBaseVector* GetSnapshotPositionVector() { return nullptr; }
    // Rebuilds the entry of the set-up number in the device's index of the snapshot types allowed there.
    virtual void RebuildChannelSetup(uint8_t Number) {}
    // Gives the device the position of type 1 (every set-up allowed) when it has none, then rebuilds
    // the index of every set-up number.
    virtual void InitSnapshotPositions() {}
    // The device's audio section, or null.
    virtual IAudio* GetDeviceAudio() { return nullptr; }
    // The device's console nets, or null.
    virtual IConsoleNets* GetConsoleNetList() { return nullptr; }
    // The console the unit belongs to: the net of a console unit, else the net it is mounted on; null when none.
    virtual IConsoleNet* FindConsoleNetOfUnit(IIOUnit* Unit) { return nullptr; }
    // The consoles whose mixer is the number: their count and the console at the index (null past the end).
    virtual uint32_t CountMixerConsoles(uint8_t Mixer) { return 0; }
    virtual IConsoleNet* GetMixerConsole(uint8_t Mixer, uint32_t Index) { return nullptr; }
    // Numbers the physical faders of the units mounted on the consoles, leaving the unit (a project object) out.
    virtual void AssignPhysicalFaders(IPXObject* LeaveOut) {}
    // Appends a new virtual mixer; null when none was added.
    virtual IVirtualMixer* AddVirtualMixer() { return nullptr; }
    // Repairs of a loaded console: removes output routings without a unit I/O audio-id registration.
    virtual void RemoveInvalidOutputRoutings() {}
    // Builds the console nets for the unit (null: all of the device's console units).
    virtual void BuildNets(IIOUnit* Unit) {}
    // The device's logic section, or null.
    virtual ILogic* GetDeviceLogic() { return nullptr; }
    // The virtual mixer at the index of the device's mixer list, or null past the end.
    virtual IVirtualMixer* GetVirtualMixerAt(uint32_t Index) { return nullptr; }
    // The project's talkback system when this device hosts it, else null.
    virtual ITalkbackSystem* GetHostedTalkbackSystem() { return nullptr; }
    // The device's lists of virtual mixers, mixer snapshots and mixer-snapshot channels, or null.
    virtual Bo_ns::IBOBaseVector* GetVirtualMixerVector() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetMixerSnapshotVector() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetSnapshotChannelVector() { return nullptr; }
    // The snapshot position record with the id, appended (allowing nothing) when missing; null when none can be made.
    virtual ISnapshotPosition* GetSnapshotPosition(uint32_t ID) { return nullptr; }
    // Drops the record with the id when it allows nothing; nothing happens when it is missing or allows something.
    virtual void RemoveEmptySnapshotPosition(uint32_t ID) {}
    // Appends the objects whose labels make the text of the storage position (the snapshot types allowed there, in
    // the order of the global data); the number appended.
    virtual uint32_t ListChannelSetupMembers(uint8_t Number, std::vector<IPXObject*>& List) { return 0; }

protected:
    ~IDeviceMixers() = default;
};

// The device's key carriers, TFT views and wizard.
class IDeviceKeys {
public:
    // The device's wizard data (property "WizMode"), or null.
    virtual IPXObject* GetWizardData() { return nullptr; }
    // The configuration helper made with the wizard data (the console's units), or null.
    virtual IWizardsConfigHelper* GetWizardsHelper() { return nullptr; }
    // Makes the wizard data and helper when needed and lets the helper find the console's units again.
    virtual void UpdateWizardData() {}
    // The device's TFT view with the id (properties "ViewType" and its label), or null.
    virtual IPXObject* GetTFTView(uint32_t ID) { return nullptr; }
    // Whether a key-carrier assistant of the device uses the TFT view with the id.
    virtual bool IsTFTViewUsedByAssistant(uint32_t ID) { return false; }
    // The number of key carriers for the mixer (255: all) and the carrier at the index, or null.
    virtual uint32_t CountKeyCarriers(uint8_t Mixer) { return 0; }
    virtual IKeyCarrier* GetKeyCarrier(uint32_t Index, uint8_t Mixer) { return nullptr; }
    // Rebuilds the lists of logic ids that depend on the device's wizard.
    virtual void RebuildWizardLogicLists() {}
    // The collector over the device's virtual-keys carriers (all mixers), or null.
    virtual IKeyCarrierCollector* GetKeyCarrierCollector() { return nullptr; }

protected:
    ~IDeviceKeys() = default;
};

// A device of the project: every role of it.
class IBaseDevice : public IDeviceIdentity,
                    public IDeviceIds,
                    public IDeviceUnits,
                    public IDeviceFitting,
                    public IDeviceMixers,
                    public IDeviceKeys {
protected:
    ~IBaseDevice() = default;
};

// The power values a device's hardware fitting gives its units, by unit id, resource key and kind.
class IPowerResourceSource {
public:
    // The value of the unit for the key and kind; false when there is none.
    virtual bool GetPowerValue(uint32_t UnitID, std::u16string_view Key, uint32_t Kind, int32_t& Value) = 0;
    // Whether the unit supplies the key: 0 not, 1 the first kind of supplier, 2 the second kind.
    virtual int32_t GetSupplierKind(uint32_t UnitID, std::u16string_view Key) = 0;

protected:
    ~IPowerResourceSource() = default;
};

// The fitting constants a console's DSP fitting holds and hands to its process blocks: the process
// types of the macro blocks and lines, and the sizes of the line groups.
struct TDSPFittingConsts {
    int32_t SumBlockType = 0;
    int32_t SumLineType = 0;
    int32_t CFLineType = 0;
    int32_t OFBlockType = 0;
    int32_t OFLineType = 0;
    int32_t SOFBlockType = 0;
    int32_t SOFLineType = 0;
    int32_t TalkbackBlockType = 0;
    int32_t TalkbackLineType = 0;
    int32_t SumInputsDivider = 0;
    int32_t SOFInputsDivider = 0;
    int32_t MaxSumLines = 0;
    int32_t MinOFCount = 0;
    int32_t MinSOFCount = 0;
};

// The DSP fitting of a console (its fitting processor).
class IFittingProcessor {
public:
    // Brings the DSP fitting up to date: the hardware fitting, the DSPs, the blocks and their places;
    // false when some processing found no DSP.
    virtual bool UpdateFitting() = 0;
    // The fitting constants; false while it holds none.
    virtual bool GetFittingConsts(TDSPFittingConsts& Consts) { return false; }
    // The device's DSP generation ("RESOURCE.DSP_PLUGIN_MASK").
    virtual int32_t GetDSPPluginMask() { return 0; }
    // How well the block fits on the DSP; 0 = not at all.
    virtual double RateProcOnDSP(IDSP* DSP, IDSPProcessBlock* Block) { return 0.0; }
    // The device's "RESOURCE.MIN_OF_COUNT" value.
    virtual int32_t GetMinOFCount() { return 0; }
    // ---- the fitting's results and settings
    virtual IPXObject* AsPXObject() { return nullptr; }
    // The DSP module whose module id is the argument, or null.
    virtual TDSPModule* FindModule(uint32_t ModuleID) { return nullptr; }
    // A console runs the fitting once when it never ran; other devices count as fitted.
    virtual bool IsFitted() { return true; }
    // How often the device uses the function (or its plug-in group).
    virtual int32_t CountFunctionUse(int32_t FunctionID) { return 0; }
    // Over the DSPs: the used ticks, and the used code and data memory.
    virtual int64_t GetTotalTicks() { return 0; }
    virtual int64_t GetTotalMemory() { return 0; }
    // The load in percent of the last run; 101.0 when it failed.
    virtual double GetLoad() { return 0.0; }
    virtual Bo_ns::IBOBaseVector* GetDSPs() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetUnassignedProcs() { return nullptr; }
    virtual const std::vector<TDSPModule*>* GetDSPModules() { return nullptr; }
    // 0 Auto, 1 Spread, 2 Group, 3 Freeze; stored unchecked.
    virtual void SetForcedStrategy(int32_t Strategy) {}
    virtual int32_t GetUsedStrategy() { return 1; }

protected:
    ~IFittingProcessor() = default;
};

// The web view of one I/O unit of a console, and the web console of a console unit: each carries the
// unit's id as its block id.
class IWebUnitConfig {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The device's unit of this configuration's id, or null when the device has none.
    virtual IIOUnit* GetIOUnit() = 0;

protected:
    ~IWebUnitConfig() = default;
};

class IWebConsoleConfig {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual IIOUnit* GetIOUnit() = 0;

protected:
    ~IWebConsoleConfig() = default;
};

// The web configuration of a console.
class IWebConfig {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The configuration of the unit, made on first request for a unit the device has; null when
    // there is none and the device has no such unit.
    virtual IWebUnitConfig* GetWebUnitConfig(uint32_t UnitID) = 0;
    virtual IWebConsoleConfig* GetWebConsoleConfig(uint32_t UnitID) = 0;
    // Removes both configurations of the unit (an undo step each); true when one went.
    virtual bool DeleteWebConfigs(uint32_t UnitID) = 0;
    virtual Bo_ns::IBOBaseVector* GetWebUnitConfigs() = 0;
    virtual Bo_ns::IBOBaseVector* GetWebConsoleConfigs() = 0;
    // Moves the unit configuration of the old id to the new one (a unit renumbered); true when
    // there was none or it moved, false with nothing changed when the new id has one already.
    virtual bool RenumberWebUnitConfig(uint32_t OldID, uint32_t NewID) = 0;

protected:
    ~IWebConfig() = default;
};

// A link between the ports of two devices; the only owner that may refer to output audio ids.
class IDeviceLink {
public:
    // ---- what a unit's mode switch asks of a link
    // "LinkType" (2: the ends carry a value each, 3: the ends switch their mode together).
    virtual int32_t GetLinkType() { return 0; }
    // The unit at the "Source" (false) or "Target" (true) end, or null.
    virtual IIOUnit* GetLinkEndUnit(bool Target) { return nullptr; }
    // The link's value for one end, and its setting.
    virtual int32_t GetLinkEndValue(bool Target) { return 0; }
    virtual void SetLinkEndValue(bool Target, int32_t Value) {}
    // The link as project object.
    virtual IPXObject* GetPXObject() { return nullptr; }

protected:
    ~IDeviceLink() = default;
};

// The process-wide constants table of Consts.ini: the value of the key (its text up to the first
// "." dropped) for the controller type of the context's device, else from "Default"; 0 when absent.
class IConstantsTable {
public:
    virtual int32_t Lookup(std::u16string_view Key, IPXObject* Context) = 0;

protected:
    ~IConstantsTable() = default;
};

} // namespace Pxd_ns

namespace Bo_ns {
class TObjectsList;
}

namespace Pxd_ns {

// A console of a device: the unit the console is built on and the units mounted on it.
class IConsoleNet {
public:
    // The console's own unit, or null.
    virtual IIOUnit* GetConsoleUnit() = 0;
    // Adds the units connected within the console below the unit to the list (each as project object, with the
    // unit's block id as the entry's id and the port it is mounted with as tag), the console's own sub-parts too
    // when Include is set; the number added.
    virtual uint32_t CollectMountedUnits(IIOUnit* Unit, Bo_ns::TObjectsList& List, bool Include) = 0;
    // ---- the net as the device keeps it
    // The net as project object, its virtual-mixer membership, and the setting of its mixer number (255: none);
    // true when the property took the value.
    virtual IPXObject* AsProjectObject() { return nullptr; }
    virtual IVirtualMixerVirtualChild* GetMixerChild() { return nullptr; }
    virtual bool SetMixerID(uint8_t Mixer) { return false; }

protected:
    ~IConsoleNet() = default;
};

// The consoles of a device: one net per unit of the console category (5), following the device's units.
class IConsoleNets {
public:
    virtual Bo_ns::IBOBaseVector* AsObjectVector() = 0;
    // The net whose console unit is the unit, or null.
    virtual IConsoleNet* FindNetOfUnit(IIOUnit* Unit) = 0;
    // Gives every console unit of the device (only the unit, when one is given) its net.
    virtual void BuildNets(IIOUnit* Unit) = 0;
    // Deletes the units mounted on the console unit, at every depth, and then its net.
    virtual void RemoveNetWithMountedUnits(IIOUnit* Unit) = 0;
    virtual void RemoveNetOfUnit(IIOUnit* Unit) = 0;
    // The unit's part category changed from Old to New.
    virtual void UnitCategoryChanged(IIOUnit* Unit, int32_t New, int32_t Old) = 0;
    virtual void SetUnitMixer(IIOUnit* Unit, uint8_t Mixer) = 0;
    // The console unit's block id changed: its net takes the new id. False when no net had the old id.
    virtual bool ChangeNetID(uint32_t OldID, uint32_t NewID) = 0;

protected:
    ~IConsoleNets() = default;
};

// The settings of a clone device: the draft it is made from and its stored device file.
class ICloneConfig {
public:
    virtual IPXObject* GetPXObject() = 0;
    // The stream block that holds the clone's device file (empty when none was produced).
    virtual Bo_ns::IBlockObject* GetConfigStream() = 0;
    // The memory of that stream; never null while the settings exist.
    virtual Platform::TStream* GetConfigData() = 0;

protected:
    ~ICloneConfig() = default;
};

} // namespace Pxd_ns

namespace Bo_ns {
class IItemIDProvider;
class IItemIDProviding;
class TObjectsList;
} // namespace Bo_ns

namespace Pxd_ns {

// ---- devices of other makers and the links between the ports of two devices

class IPXChannel;
class IAudioID;
class ISignalProvidingObject;

// A unit of a device of another maker: named channels of two directions (0 input, 1 output) and
// the two audio-id ranges they take their ids from.
class IThirdPartyUnit {
public:
    virtual Bo_ns::IItemIDProvider* GetUnitItemIDProvider() = 0;
    // Clears the audio-id ranges and the items of the item-id provider.
    virtual void ResetIDs() = 0;
    virtual ISignalProvidingObject* GetSignalProvider() = 0;
    virtual IPXObject* AsProjectObject() = 0;
    virtual Bo_ns::IItemIDProviding* GetItemProviding() = 0;
    // The two ranges of unit I/O ids with the numbers of inputs and outputs.
    virtual void CreateAudioIDRanges(uint32_t Inputs, uint32_t Outputs) = 0;
    virtual UnicodeString GetAssignedUnit() = 0;
    virtual bool SetAssignedUnit(const UnicodeString& Text) = 0;
    // The channel with the index among the channels of the direction, made when there is none; null
    // for an index outside the direction's range or a direction other than 0 and 1.
    virtual IPXChannel* AddChannel(uint32_t Index, uint8_t Direction, const UnicodeString& Name) = 0;
    virtual IPXChannel* GetChannel(uint32_t Index, uint8_t Direction) = 0;
    // Deletes that channel from the list; false when there is none.
    virtual bool DeleteChannel(uint32_t Index, uint8_t Direction) = 0;
    virtual uint32_t CountChannels(uint8_t Direction) = 0;

protected:
    ~IThirdPartyUnit() = default;
};

// A port of a unit that an editor offers for linking: the first channel's audio id (none: empty),
// the kind (2 MADI, 3 Interlink, 98 none) and the name ("MADIsub in", "Interlink out", ...).
struct TDLPort {
    uint32_t AudioID = 0;
    // The name of the port's id.
    UnicodeString IDName = u"Port unknown";
    int32_t Kind = 98;
    UnicodeString Name;
};

// The project's links between MADI or Interlink ports of two devices.
class IDeviceLinks {
public:
    virtual Bo_ns::IBOBaseVector* GetObjectVec() = 0;
    virtual bool SetChannelStereo(IPXChannel* Channel, bool On) = 0;
    virtual bool PushSettingsToPeer(IPXChannel* Channel) = 0;
    virtual IPXChannel* GetPeerChannel(IPXChannel* Channel) = 0;
    virtual bool IsChannelLinked(IPXChannel* Channel) = 0;
    virtual bool RemoveUnitLinks(IIOUnit* Unit) = 0;
    virtual bool GetUnitLinks(IIOUnit* Unit, IDeviceLink*& Outgoing, IDeviceLink*& Incoming) = 0;
    virtual int32_t GetHighestRoutedIndex(IDeviceLink* Link) = 0;
    virtual IIOUnit* GetPeerUnit(IDeviceLink* Link, IIOUnit* Unit) = 0;
    virtual bool IsMADI64(IPXChannel* Channel) = 0;
    virtual bool SetMADIMode(IPXChannel* Channel, bool Wide) = 0;
    virtual bool GetUnitName(IPXObject* Object, UnicodeString& Text) = 0;
    virtual uint32_t ListLinkableUnits(IBaseDevice* Device, Bo_ns::TObjectsList& List) = 0;
    virtual TDLPort GetPort(IPXObject* Object, bool Input) = 0;
    virtual int32_t GetNodeKind(IPXObject* Object) = 0;
    virtual bool CanLink(IAudioID* A, int32_t KindA, IAudioID* B, int32_t KindB) = 0;
    virtual IDeviceLink* FindLinkBySource(IAudioID* ID) = 0;
    virtual IDeviceLink* FindLinkByTarget(IAudioID* ID) = 0;
    virtual int32_t CheckLink(IDeviceLink* Link) = 0;
    virtual bool ValidateLink(IDeviceLink* Link) = 0;
    virtual bool AddLink(IDeviceLink* Link) = 0;
    virtual uint32_t GetResultMessageID() = 0;

protected:
    ~IDeviceLinks() = default;
};

} // namespace Pxd_ns
