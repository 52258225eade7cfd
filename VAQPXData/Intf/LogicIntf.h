// Logic ids and their providers, and the pot providers that the logic system addresses beside them.
#pragma once

#include "Platform/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Pxd_ns {

class IPXObject;
class IPXProject;
class IBaseDevice;
class IVirtualMixer;
class IAllocProvider;
class ILogicProviderID;

// What a logic id's place is checked against when it takes a candidate: the candidate's device
// and mixer (none for unassigned and global-logic candidates) and whether the caller is the
// validation (set) or an assignment (clear).
struct TLogicAcceptContext {
    IBaseDevice* Device = nullptr;
    IVirtualMixer* Mixer = nullptr;
    bool Flag = false;
};

// A logic-id value.
class ILogicID {
public:
    virtual bool RefersToAnything() = 0;
    virtual IBaseDevice* GetOwnerDevice() = 0;
    virtual IBaseDevice* GetTargetDevice() = 0;
    virtual bool IsSelfCompatible() = 0;
    // Whether the value reaches a logic of the device, and that logic's provider number.
    virtual bool ReachLogicFor(IBaseDevice* Device, uint8_t& ProviderNumber) = 0;
    virtual uint8_t GetProviderNumber() = 0;

    // The logic address: bits 31-24 the device number (0 for project-wide logics), bits 23-22 the
    // flank, bits 15-0 the address in the device's logic space (0: not assigned).
    virtual IPXProject* GetProject() { return nullptr; }
    virtual IBaseDevice* GetDevice() { return nullptr; }
    // The first virtual mixer above the provider's owner (this id's provider when none is given).
    virtual IVirtualMixer* GetVirtualMixer(ILogicProviderID* Provider) { return nullptr; }
    virtual bool IsAssigned() { return GetAddress() != 0; }
    virtual uint8_t GetDeviceNumber() const { return 0; }
    virtual bool SetDeviceNumber(uint8_t Number) { return false; }
    virtual bool AssignFrom(ILogicID* Source) { return false; }
    virtual uint8_t GetFlank() { return 0; }
    virtual bool SetFlank(uint8_t Flank) { return false; }
    virtual uint16_t GetAddress() const { return 0; }
    virtual bool SetAddress(uint16_t Address) { return false; }
    virtual unsigned int GetValue() const { return 0; }
    virtual UnicodeString GetText(bool WithDevice, bool WithMixer, ILogicProviderID* Provider) { return {}; }
    virtual UnicodeString GetOwnerText() { return {}; }
    virtual bool HasProvider() { return GetProvider() != nullptr; }
    virtual ILogicProviderID* GetProvider() { return nullptr; }
    // The owner of the given provider, else of this id's provider.
    virtual IPXObject* GetSourceObject(ILogicProviderID* Provider) { return nullptr; }
    // 0 not assigned, the provider's kind, 31 when no provider answers for the address.
    virtual uint8_t GetKind() { return 0; }
    // Whether this id's place may reference the candidate.
    virtual bool IsAccepted(ILogicID* Candidate, bool Flag) { return true; }
    virtual bool IsAcceptedBy(ILogicID* Candidate, const TLogicAcceptContext& Context) { return true; }
    virtual uint32_t GetFlags() const { return 0; }
    virtual bool HasFlag(uint32_t Mask) { return false; }
    // ORs the mask in; whether a bit was new.
    virtual bool SetFlags(uint32_t Mask) { return false; }

protected:
    ~ILogicID() = default;
};

// A block of logic ids allocated for one owner and kind.
class ILogicProviderID {
public:
    virtual IPXObject* GetOwner() = 0;
    virtual UnicodeString GetProviderText() = 0;
    // The provider's kind byte, its base address and its offset from the base (for system and
    // mixer functions the function number).
    virtual uint8_t GetLogicKind() { return 0; }
    virtual uint16_t GetLogicBase() { return 0; }
    virtual uint16_t GetLogicOffset() { return 0; }
    // The number of consecutive addresses of the block from the base, and whether the provider is
    // meant to be entered in the registration table.
    virtual uint16_t GetLogicCount() { return 0; }
    virtual bool GetLogicRegisterFlag() { return false; }
    // Allocates a block of Count addresses of the kind for the owner at once, entered in the
    // registration table when Register is set, without an allocation provider of its own; false
    // when nothing could be allocated. The provider releases the block when it goes.
    virtual bool AllocateOwnBlock(uint8_t Kind, uint16_t Count, bool Register) { return false; }
    // When registered and holding an address, tells every logic-id value of the project that
    // names its logic id (flags aside) to refresh itself.
    virtual void NotifyReferences() {}

    // Base + offset, modulo 65536.
    virtual uint16_t GetAddress() { return static_cast<uint16_t>(GetLogicBase() + GetLogicOffset()); }
    // The value of the provider's logic id: its device's block ID in bits 31-24 (0 without device)
    // and its address (also 0 without device, except for global logics).
    virtual uint32_t GetLogicID() { return 0; }
    // Enters the provider in its allocation registry, then in its registration registry.
    virtual bool Reregister() { return true; }
    // Where the base lives: the provider's own base or a field of its owner.
    virtual uint16_t* GetBaseStorage() { return nullptr; }
    virtual bool SetKind(uint8_t Kind) { return false; }
    // Removes every logic id of the project that refers to the provider.
    virtual void ClearReferences() {}
    virtual UnicodeString GetKindName() { return {}; }
    virtual IBaseDevice* GetDevice() { return nullptr; }
    virtual UnicodeString GetText(bool WithDevice) { return GetProviderText(); }
    // The logic ids of the project that refer to the provider (all of them).
    virtual void ListReferences(std::vector<ILogicID*>& List) {}
    virtual bool IsReferenced() { return false; }
    virtual int32_t ChangeAllocProvider(IAllocProvider* Provider) { return 1; }
    virtual void SetBase(uint16_t Base, bool ClearRefs, bool Relocate) {}
    virtual bool SetCount(uint16_t Count, bool ClearRefs, bool Relocate) { return false; }
    virtual bool SetOffset(uint16_t Offset, bool ClearRefs) { return false; }
    // Moves the logic ids at the count addresses from the old base by the distance.
    virtual void Relocate(uint16_t OldBase, int32_t Distance) {}
    virtual bool Deduplicate() { return false; }
    // Whether the address lies in a block of the allocation registry.
    virtual bool IsAllocated() { return false; }

protected:
    ~ILogicProviderID() = default;
};

// Objects that provide logic ids; the selector is handed on unchanged.
class ILogicIDProviding {
public:
    virtual uint32_t GetLogicProviderCount(uint32_t Selector) = 0;
    virtual ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) = 0;
    // The value of the logic id the object provides under the kind and index, 0 for none. A device hands the pair
    // to its provider operation as it comes (GetLogicProvider(Kind, Index) of its logic section).
    virtual uint32_t GetProvidedLogicID(uint32_t Kind, uint32_t Index) { return 0; }

protected:
    ~ILogicIDProviding() = default;
};

// ---- pots: what pot ids, pot provider ids, their address spaces and the pots know of each other

class IPotID;
class IEncoder;
class IFixEncoders;

// A provider of a block of pot addresses (kinds 0-25, see GetPotKindName): its pot address is base +
// offset; an offset of 0xFFFF marks a provider that is never registered and never clears pot ids.
class IPotProviderID {
public:
    virtual ~IPotProviderID() = default;
    // The provider's kind (0-25); false when it has no kind value.
    virtual bool GetPotKind(int32_t& Kind) { return false; }
    // The device whose address space holds the provider, or null (the project's space).
    virtual IBaseDevice* GetDevice() { return nullptr; }
    // Moves the provider to another offset of its block; false for the same offset.
    virtual bool SetOffset(uint16_t Offset) { return false; }
    virtual uint16_t GetOffset() { return 0; }
    // The object that owns the provider, or null.
    virtual IPXObject* GetPotOwner() { return nullptr; }
    virtual UnicodeString GetKindText(bool WithSide) { return {}; }
    // The first pot address of the block and where it is stored.
    virtual uint16_t GetPotBase() { return 0; }
    virtual uint16_t* GetBasePtr() { return nullptr; }
    // Moves the block's base; with ClearRefs the pot ids of the old address are cleared first.
    virtual void SetBase(uint16_t Base, bool ClearRefs) {}
    // Base + offset, modulo 65536.
    virtual uint16_t GetPotAddr() { return static_cast<uint16_t>(GetPotBase() + GetOffset()); }
    // Whether the pot address lies in an allocated block of the space.
    virtual bool IsAllocated() { return false; }
    // A fresh block at the first free place; false without count or base.
    virtual bool Reallocate() { return false; }
    // Clears every pot id that refers to the provider and removes the device's pot of its address.
    virtual void RemoveFromPotIDs() {}
    virtual UnicodeString GetKindName() { return {}; }
    virtual UnicodeString GetSourceText() { return {}; }
    virtual UnicodeString GetText(bool WithSide, bool WithDevice) { return {}; }
    // Changes the number of addresses of the block; false for the same count.
    virtual bool SetAddrRange(uint16_t Count) { return false; }
    // The number of addresses of the block (0: none of its own).
    virtual uint16_t GetPotCount() { return 0; }
    // The value of the provider's pot id: the device's ID in bits 31-24, the pot address in 15-0
    // (0 without device, except for global pots).
    virtual uint32_t GetPotID() { return 0; }
    // The pot ids of the project that refer to the provider.
    virtual void ListPotIDs(std::vector<IPotID*>& List) {}
    // The pot object of the provider's address, or null; GetOrInsertEncoder appends one when the
    // device has none and labels it unless KeepLabel; RemoveEncoder deletes it.
    virtual IEncoder* GetEncoder() { return nullptr; }
    virtual IEncoder* GetOrInsertEncoder(const UnicodeString& Label, bool KeepLabel) { return nullptr; }
    virtual void RemoveEncoder() {}
    virtual uint8_t GetRegisterFlag() { return 0; }
    virtual IFixEncoders* AsFixEncoders() { return nullptr; }
};

// Objects that own pot provider ids; the selector is handed on unchanged.
class IPotIDProviding {
public:
    virtual uint32_t GetPotProviderCount(uint32_t Selector) = 0;
    virtual IPotProviderID* GetPotProvider(uint32_t Index, uint32_t Selector) = 0;

protected:
    ~IPotIDProviding() = default;
};

class TAddressSet;

// A registry of one pot address space: the lookup by pot address and the allocation of blocks (the
// providers that hold blocks enter and leave it; the first-fit search looks for room among them).
class IPotPoviderIDs {
public:
    // The first provider whose pot address is the address, or null.
    virtual IPotProviderID* GetPPIDByAddr(uint16_t Address) = 0;
    virtual void RegisterAlloc(IPotProviderID* Provider) = 0;
    virtual void UnregisterAlloc(IPotProviderID* Provider) = 0;
    // First fit of Count addresses from Start below the limit, past the addresses of Excluded (may
    // be null); Start holds the candidate afterwards.
    virtual bool FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) = 0;

protected:
    ~IPotPoviderIDs() = default;
};

// A pot id: bits 31-24 the device's ID (0: the project's pots), bits 15-0 the pot address (0: none).
class IPotID {
public:
    virtual IPotID* AsPotID() { return this; }
    virtual bool Equals(IPotID* Other) = 0;
    virtual IBaseDevice* GetDevice() = 0;
    virtual IVirtualMixer* GetMixer() = 0;
    virtual bool IsSet() = 0;
    virtual uint8_t GetDeviceID() const = 0;
    virtual bool SetDeviceID(uint8_t ID) = 0;
    virtual IBaseDevice* GetOwnerDevice() = 0;
    virtual uint16_t GetAddress() const = 0;
    virtual bool SetAddress(uint16_t Address) = 0;
    virtual unsigned int GetValue() const = 0;
    virtual UnicodeString GetText(bool WithSide, bool WithDevice) = 0;
    virtual UnicodeString GetUnitText() = 0;
    virtual UnicodeString GetSourceText() = 0;
    virtual UnicodeString GetKindText(bool WithSide) = 0;
    virtual UnicodeString GetOwnerName() = 0;
    virtual bool HasProvider() = 0;
    virtual IPotProviderID* GetProvider() = 0;
    virtual IPXObject* GetProviderObject() = 0;
    virtual int32_t GetKind() = 0;
    virtual bool IsAcceptedPotID(IPotID* Candidate) = 0;
    // The filter: the candidate's device and mixer (none for kinds 0 and 5).
    virtual bool IsAccepted(IPotID* Candidate, IBaseDevice* Device, IVirtualMixer* Mixer) = 0;
    virtual IEncoder* GetEncoder() = 0;
    virtual bool IsHardwarePot() = 0;

protected:
    ~IPotID() = default;
};

// An object whose logic sources show a name of their own: the display name for one of its providers
// (null: the object itself) or for one of its logic ids.
class ILogicSourceName {
public:
    virtual UnicodeString GetLogicSourceName(ILogicProviderID* Provider, ILogicID* ID) = 0;

protected:
    ~ILogicSourceName() = default;
};

// The pot class.
class IPotObject {
protected:
    ~IPotObject() = default;
};

// ---- the logic objects of a console device

} // namespace Pxd_ns

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IBVBaseVector;
} // namespace Bo_ns

namespace Pxd_ns {

class ILevelDetect;

// The logic part of a console device: its containers of logic objects and the counts other parts of
// the program ask about them.
class ILogic {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    virtual Bo_ns::IBOBaseVector* GetLogicFcts() = 0;
    virtual Bo_ns::IBOBaseVector* GetLevelDetects() = 0;
    virtual Bo_ns::IBOBaseVector* GetLogicDelays() = 0;
    virtual Bo_ns::IBOBaseVector* GetScripts() = 0;
    virtual Bo_ns::IBOBaseVector* GetSelectorLogics() = 0;
    virtual Bo_ns::IBOBaseVector* GetClockLogics() = 0;
    virtual Bo_ns::IBOBaseVector* GetPotControls() = 0;
    virtual Bo_ns::IBOBaseVector* GetControlLinks() = 0;
    // The number of entries of all logic functions' source lists.
    virtual uint32_t CountLogicFctSources() = 0;
    // The slots the logic functions take: 2 for a function without priority when the device allows
    // prioritisation, else 1; whether it allows it, and whether any function reads a priority.
    virtual void CountLogicFctSlots(uint32_t& Count, bool& PriorizationAllowed, bool& AnyPriority) = 0;
    // A detector in left/right mode has two outputs, every other one.
    virtual uint32_t CountLevelDetectOutputs() = 0;
    // The detector of the output (SecondHalf: its right output), or null past the last output.
    virtual ILevelDetect* GetLevelDetectByOutput(uint32_t Output, bool& SecondHalf) = 0;
    // The detectors not in left/right mode, and the n-th of them (from 0), or null.
    virtual uint32_t CountSingleLevelDetects() = 0;
    virtual ILevelDetect* GetSingleLevelDetect(uint32_t Index) = 0;

protected:
    ~ILogic() = default;
};

// A logic function: a logic source of its own computed from a list of other logic sources.
class ILogicFct {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    // The source list, a value vector of logic ids.
    virtual Bo_ns::IBVBaseVector* GetSources() = 0;
    // Gives the source at the index the logic address (flag word 0); false and no change for an
    // index at or past the end.
    virtual bool SetSource(uint32_t Index, uint32_t Address) = 0;

protected:
    ~ILogicFct() = default;
};

// A control link of a device's logic: a local module tied to modules on other hosts.
class IControlLink {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The link's conditions.
    virtual Bo_ns::IBOBaseVector* GetConditions() = 0;

protected:
    ~IControlLink() = default;
};

// One condition of a control link: a trigger logic id and the remote end it addresses.
class IControlLinkCondition {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IControlLinkCondition() = default;
};

// ---- delays, clock logics, mute logics, pot controls and the logic monitor

class TPotID;

// A logic delay: follows its source after a delay, as an impulse of a set length.
class ILogicDelay {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~ILogicDelay() = default;
};

// A clock logic: on between a start and a stop time on chosen weekdays.
class IClockLogic {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~IClockLogic() = default;
};

// A numbered group of audio objects muted together.
class IMuteLogic {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IMuteLogic() = default;
};

// A logic-driven move of a pot.
class IPotControl {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IPotControl() = default;
};

// A named set of logic ids that the user watches.
class IPXLogicMonitorSet {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The list of logic ids, a value vector.
    virtual Bo_ns::IBVBaseVector* GetLogicIDs() = 0;

protected:
    ~IPXLogicMonitorSet() = default;
};

// The project's logic monitor.
class IPXLogicMonitor {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The container of the monitor sets.
    virtual Bo_ns::IBOBaseVector* GetMonitorSets() { return nullptr; }

protected:
    ~IPXLogicMonitor() = default;
};

// ---- selector logics, snapshot logics and scripts

// A selector logic: one logic source of its own (kind 26) tied to a selector and a left and a right
// audio source.
class ISelectorLogic {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    // The one provider whatever the index and selector; the same operations as ILogicIDProviding.
    virtual uint32_t GetLogicProviderCount(uint32_t Selector) = 0;
    virtual ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) = 0;

protected:
    ~ISelectorLogic() = default;
};

// A script of a device's logic: a stored script body with its source, labels and last check.
class IScript {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IScript() = default;
};

// Owners of logic-id places that the logic source patterns tell apart by their class. A snapshot logic
// names the logic source by which a mixer's snapshot is recalled.
class ISnapshotLogic {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~ISnapshotLogic() = default;
};
class IOutputFct;
class ISuperOutputFct;
// A condition of an output function; its logic condition is such a place.
class IOFCondition {
public:
    virtual IPXObject* AsPXObject() { return nullptr; }
    // The output function two parent steps up; null when there is none.
    virtual IOutputFct* GetOutputFct() { return nullptr; }

protected:
    ~IOFCondition() = default;
};
// A source of an input of a super output function; its logic condition is such a place.
class ISOFSource {
public:
    virtual IPXObject* AsPXObject() { return nullptr; }
    // The level in dB ("Off" for -101) and the pot, as text.
    virtual UnicodeString GetLevelText() { return UnicodeString(); }
    // The super output function three parent steps up; null when there is none.
    virtual ISuperOutputFct* GetSuperOutputFct() { return nullptr; }

protected:
    ~ISOFSource() = default;
};

// ---- Lua scripts of a device's logic

} // namespace Pxd_ns

namespace Bo_ns {
class IVAQEditObject;
} // namespace Bo_ns

namespace Pxd_ns {

// A Lua script with its list of triggers (logic id -> Lua function), kept in step with the table
// "trigger" in the script's text in both directions.
class IScriptLUA {
public:
    virtual IPXObject* AsPXObject() = 0;
    // Fills the trigger list by running the script and reading its table "trigger".
    virtual bool ParseTriggers() = 0;
    // Writes the trigger list into the script's table "trigger".
    virtual bool GenerateTriggers() = 0;
    // The trigger list's edit object.
    virtual Bo_ns::IVAQEditObject* GetTriggersEditObject() = 0;

protected:
    ~IScriptLUA() = default;
};

// One trigger of a Lua script.
class ILUAScriptTrigger {
protected:
    ~ILUAScriptTrigger() = default;
};

// Makes the extended description of a pot that a pot control writes beside its values: an object
// with the parent and child id, describing the pot the id names. The maker is set once by the part of
// the program that owns the description's class; while none is set, no description is written.
using TExtPotInfoCreator = Bo_ns::IBlockObject* (*)(Bo_ns::IBlockObject* Parent, uint32_t ID, TPotID* Pot);
inline std::atomic<TExtPotInfoCreator>& ExtPotInfoCreatorSlot() noexcept {
    static std::atomic<TExtPotInfoCreator> Slot{nullptr};
    return Slot;
}
// The maker before the call; null takes it away.
inline TExtPotInfoCreator SetExtPotInfoCreator(TExtPotInfoCreator Creator) noexcept {
    return ExtPotInfoCreatorSlot().exchange(Creator);
}
inline TExtPotInfoCreator GetExtPotInfoCreator() noexcept {
    return ExtPotInfoCreatorSlot().load();
}

} // namespace Pxd_ns
