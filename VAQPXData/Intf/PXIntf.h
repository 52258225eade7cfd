// The interfaces of later subsystems that the project model calls: devices, I/O units, the fitter, virtual mixers,
// logic, pot and audio ids, id providers and the hardware-part view.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Identifiers/ItemIDIntf.h"

#include <cstdint>
#include <string_view>

namespace Bo_ns {
class IBlockObject;
class IItemIDProvider;
class IItemRegister;
class IObjectTagManager;
class IUndoManager;
class IVAQChangeRecorder;
class IVAQClass;
class TValueRegister;
} // namespace Bo_ns

// Each interface carries only the operations the project model calls; the subsystems that own the
// objects implement them and add their own. Nothing here is declared a second time elsewhere.
namespace Pxd_ns {

class IPXObject;
class IBaseDevice;
class IIOUnit;
class ILogicProviderID;
class IPotProviderID;
class IKeyCarrierAssistant;

// The answer of a constant lookup: a value and its kind (0 none, 1 additive, 3 and 4 fixed).
struct TKindedValue {
    int32_t Value = 0x7FFFFFFF;
    int32_t Kind = 0;
};
// The value of a constant that is not defined.
inline constexpr int32_t UndefinedConstValue = 0x7FFFFFFF;

// The project an object belongs to (the project root).
class IPXProject {
public:
    // The project root as project object.
    virtual IPXObject* AsPXO() = 0;
    // The project's undo manager; null when it has none.
    virtual Bo_ns::IUndoManager* GetProjectUndoManager() = 0;
    // The receiver of the property system's change records (it saves the object into the open edit
    // operation of the undo manager); null when the project records nothing.
    virtual Bo_ns::IVAQChangeRecorder* GetChangeRecorder() = 0;
    // The project's item register.
    virtual Bo_ns::IItemRegister* AsIR() = 0;
    // The project's object-tag manager, or null.
    virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;
    // The object named by a device number and an object number, or null.
    virtual IPXObject* GetProjectObject(uint32_t Reference) = 0;
    // One of the project's value registers (4: the stream names), or null.
    virtual Bo_ns::TValueRegister* GetValueRegister(uint32_t Number) = 0;
    // The version of the file the project was read from; 0 for a new project.
    virtual uint32_t GetFileVersion() { return 0; }
    // The object that holds the project's global data, or null.
    virtual IPXObject* GetGlobalData() { return nullptr; }
    // The hardware key type that the provider of the named data type "VAQ_HW_KEYTYPE" reports for
    // the carrier type in the project's item register; false when there is no such provider.
    virtual bool FindHWKeyType(uint32_t CarrierType, int32_t& KeyType) { return false; }
    // The project's device whose block ID is the number, or null.
    virtual IBaseDevice* GetDeviceByID(uint32_t ID) { return nullptr; }

protected:
    ~IPXProject() = default;
};

// The fitter of a device.
class IHWFitter {
public:
    // A resource of a unit (by its block ID) with the key; option 0x10000000.
    virtual TKindedValue GetUnitResource(uint32_t UnitID, std::u16string_view Key, uint32_t Option) = 0;
    // A global constant by the hash of its name.
    virtual TKindedValue GetGlobalConst(uint32_t NameHash, uint32_t Option) = 0;

protected:
    ~IHWFitter() = default;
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

protected:
    ~IIOUnit() = default;
};

// A virtual mixer of a device.
class IVirtualMixer {
public:
    virtual uint8_t GetMixerNumber() = 0;
    // The mixer-side node that shows the elements of the given block container, or null.
    virtual Bo_ns::IBlockObject* GetContainerNode(Bo_ns::IBlockObject* Container) = 0;
    // The node under which the mixer shows I/O units, or null.
    virtual Bo_ns::IBlockObject* GetUnitNode() = 0;
    virtual Bo_ns::IBlockObject* AsMixerBlockObject() = 0;
    // The first logic provider of the mixer's logic block, or null.
    virtual ILogicProviderID* GetFirstLogicProvider() { return nullptr; }
    // The mixer's clean-feed test: whether it admits the fader channel (a project object) as
    // clean-feed source.
    virtual bool AdmitsCleanFeedSource(IPXObject* FaderChannel) { return false; }

protected:
    ~IVirtualMixer() = default;
};

// An object that also hangs under a virtual mixer.
class IVirtualMixerVirtualChild {
public:
    // 255: none.
    virtual uint8_t GetVirtualMixerNumber() = 0;

protected:
    ~IVirtualMixerVirtualChild() = default;
};

class IAudioIDProvider;

// The allocation of ids of a device (or of the project for its global ids).
class IAllocProvider {
public:
    // The registered logic provider whose address (base plus offset) is the address, or null.
    virtual ILogicProviderID* GetLPIDByAddr(uint16_t Address) { return nullptr; }
    // The pot provider that answers for the pot address, or null.
    virtual IPotProviderID* GetPPIDByAddr(uint16_t Address) { return nullptr; }

protected:
    ~IAllocProvider() = default;
};

// A device of the project.
class IBaseDevice {
public:
    // 7: a console on the network.
    virtual int32_t GetDeviceKind() = 0;
    // The device's override of a constant, its override objects keyed by the CRC-32 of the
    // upper-cased key's UTF-16LE text; Value is preset to the caller's default. True when found.
    virtual bool LookupOverride(uint32_t KeyCrc, int32_t& Value) = 0;
    // The unit that serves a resource ("ROUTER"), picked by the units' priorities; null if none.
    virtual IIOUnit* GetUnitForResource(std::u16string_view Resource) = 0;
    virtual int32_t GetFittingState() = 0;
    virtual IHWFitter* GetCurrentFitter() = 0;
    // Logic exchange: the device's constant is not 0 and, as sender, "SendLogicControl" is set.
    virtual bool AllowsLogicExchange(bool AsSender) = 0;
    // Whether the device's first (1) or second (2) fader list has an entry with the number.
    virtual bool HasFaderListEntry(int32_t List, uint32_t Number) = 0;
    // The device's first (0) or second (1) audio-id provider.
    virtual IAudioIDProvider* GetDeviceAudioIDProvider(int32_t Index) = 0;
    // The virtual mixer with the number, or null.
    virtual IVirtualMixer* GetVirtualMixer(uint8_t Number) = 0;
    // Whether one of the device's I/O units has the hardware constant "RESOURCE.WIDESCREEN" equal to 1.
    virtual bool HasWideScreen() { return false; }
    // The number of the device's sum buses of the bus type (0 PGM, 3 clean feed).
    virtual int32_t CountSumBuses(int32_t BusType) { return 0; }
    // The device's wizard data (property "WizMode"), or null.
    virtual IPXObject* GetWizardData() { return nullptr; }
    // The device's TFT view with the id (properties "ViewType" and its label), or null.
    virtual IPXObject* GetTFTView(uint32_t ID) { return nullptr; }
    // Whether a key-carrier assistant of the device uses the TFT view with the id.
    virtual bool IsTFTViewUsedByAssistant(uint32_t ID) { return false; }
    // Capabilities by the device's constants: talkback matrix controller and global resource
    // controller in a console network (the "_VAV" constants), and whether the device is in one.
    virtual bool AllowTalkbackMatrix() { return false; }
    virtual bool AllowResource() { return false; }
    virtual bool IsInConsoleNetwork() { return false; }
    // The signal (bus) types and the bus formats for a bus type that the device allows.
    virtual bool IsBusTypeAllowed(int32_t SignalType) { return false; }
    virtual bool IsBusFormatAllowed(int32_t Format, int32_t BusType) { return false; }
    // The number of the project's global labels that belong to the device.
    virtual int32_t CountGlobalLabels() { return 0; }
    // The number of the device's I/O units of the hardware part type (0x1F3F: any mixer unit).
    virtual int32_t CountUnitsOfType(uint32_t PartType) { return 0; }
    // The fitting of the device's configuration onto its hardware: the reset (a state of 3 or 4
    // becomes 0) and the run, after which GetFittingState tells the result (4: fitted). The run
    // may be called from a worker thread; it takes the device's own locks.
    virtual void ResetFittingState() {}
    virtual void DoUpdateHWFitting(bool IgnoreResources) {}
    // The device's provider of the audio id: of the ranges whose output flag equals bit 15 and
    // whose span holds bits 0-14, a channel-format range first, else the smallest; null when none.
    virtual IAudioIDProvider* FindAudioIDProvider(uint32_t Value) { return nullptr; }

protected:
    ~IBaseDevice() = default;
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

protected:
    ~ILogicProviderID() = default;
};

class IPotProviderID {
public:
    virtual UnicodeString GetProviderText() = 0;
    // The provider's kind (0-25); false when it has no kind value.
    virtual bool GetPotKind(int32_t& Kind) { return false; }
    virtual uint32_t GetPotNumber() { return 0; }
    virtual UnicodeString GetPotName() { return GetProviderText(); }
    // The object that owns the provider, or null.
    virtual IPXObject* GetPotOwner() { return nullptr; }

protected:
    ~IPotProviderID() = default;
};

class IAudioIDProvider {
public:
    // The distinguishing flag: the device's second provider.
    virtual bool IsSecondProvider() = 0;
    virtual UnicodeString GetProviderText() = 0;
    // The range's address record (base address bits 0-14, output bit 15, format bits 22-23, device
    // id bits 24-31) and its info record (size bits 0-15, type code bits 16-23).
    virtual uint32_t GetAddrRecord() { return 0; }
    virtual uint32_t GetInfoRecord() { return 0; }

protected:
    ~IAudioIDProvider() = default;
};

// Objects that have an item-id provider: the data layer's interface, so that its passes find
// the providers of project objects.
using Bo_ns::IItemIDProviding;

// Objects that provide logic ids; the selector is handed on unchanged.
class ILogicIDProviding {
public:
    virtual uint32_t GetLogicProviderCount(uint32_t Selector) = 0;
    virtual ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) = 0;

protected:
    ~ILogicIDProviding() = default;
};

class IPotIDProviding {
public:
    virtual uint32_t GetPotProviderCount(uint32_t Selector) = 0;
    virtual IPotProviderID* GetPotProvider(uint32_t Index, uint32_t Selector) = 0;

protected:
    ~IPotIDProviding() = default;
};

class ISignalProvidingObject {
public:
    virtual uint32_t GetAudioIDProviderCount() = 0;
    virtual IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) = 0;

protected:
    ~ISignalProvidingObject() = default;
};

// An audio-id value (audio ids and stream names).
class IAudioID {
public:
    virtual IBaseDevice* GetAudioDevice() = 0;
    // True when the value names something.
    virtual bool IsSet() = 0;
    virtual bool IsAudioIDEmpty() = 0;
    // Whether the value may refer to the source object.
    virtual bool CanReferenceSource(IPXObject* Source) = 0;
    virtual bool AcceptsKind(int32_t Kind) = 0;
    // Two fixed limits of the id space.
    virtual int32_t GetKindLimit() = 0;
    virtual int32_t GetGroupLimit() = 0;
    // The distinguishing flag that picks a device's second audio-id provider.
    virtual bool GetDistinguishingFlag() = 0;
    virtual UnicodeString GetAudioIDText() = 0;
    // Takes the owner context and class information anew (after loading); safe to run for
    // distinct ids in parallel.
    virtual void RefreshAudioID() {}
    // The 32-bit value, its direction (bit 15: an output), the type code of the range that
    // provides it (0 when empty) and that range's format.
    virtual uint32_t GetAudioIDValue() { return 0; }
    virtual bool IsOutput() { return false; }
    virtual int32_t GetType() { return 0; }
    virtual uint32_t GetFormat() { return 0; }

protected:
    ~IAudioID() = default;
};

// The text by which an object names an audio stream.
class IStreamNameID {
public:
    virtual UnicodeString GetStreamText() = 0;
    // 0 when nothing changed.
    virtual int32_t SetStreamText(const UnicodeString& Text) = 0;

protected:
    ~IStreamNameID() = default;
};

// The view of a project object that the hardware database and the fitter use.
class IHWConfigPart {
public:
    virtual int32_t GetConst(std::u16string_view Key, Bo_ns::IVAQClass* Context, int32_t Default, uint32_t Flags) = 0;
    virtual UnicodeString GetName() = 0;
    virtual uint32_t GetHWNumber() = 0;
    virtual void* GetHWInfoDB() = 0;
    virtual uint32_t GetHWConfigValueA() = 0;
    virtual uint32_t GetHWConfigValueB() = 0;
    virtual uint32_t GetBlockID() = 0;
    virtual UnicodeString GetInterfaceText() = 0;

protected:
    ~IHWConfigPart() = default;
};

// The process-wide constants table of Consts.ini: the value of the key (its text up to the first
// "." dropped) for the context's device type, else from "Default"; 0 when absent.
class IConstantsTable {
public:
    virtual int32_t Lookup(std::u16string_view Key, IPXObject* Context) = 0;

protected:
    ~IConstantsTable() = default;
};

// ---- Kinds of project objects that values and value filters tell apart.

// A key of a key carrier.
class IKey {
public:
    // The carrier type of the key's carrier.
    virtual uint32_t GetCarrierType() = 0;
    // The 16-bit function code of the key.
    virtual uint16_t GetKeyFunction() = 0;
    // The unit type of the unit the key sits on (2: a fader).
    virtual int32_t GetUnitType() = 0;
    // The key kind (8 a TFT button, 11 a key with free fonts).
    virtual int32_t GetKeyKind() = 0;
    // The type name of the key's hardware key information; empty when it has none.
    virtual UnicodeString GetKeyTypeName() = 0;
    // The TFT control that carries the key, or null.
    virtual IPXObject* GetCarrierTFTControl() { return nullptr; }
    // The container element that the key's "ViewContainer" reference names, or null (the id itself
    // is the property's value).
    virtual IPXObject* GetViewContainerElement() { return nullptr; }

protected:
    ~IKey() = default;
};

// An element of a TFT view.
class ITFTControl {
public:
    // The control (element) type: 4, 22, 23 meters, 7 "DisplayAuto", 14 "UpDown", 19 "ButtonList".
    virtual int32_t GetControlType() = 0;
    // The view that holds the control, or null.
    virtual IPXObject* GetControlView() { return nullptr; }
    // The carrier kind of the control as key carrier (1: a TFT-control carrier).
    virtual int32_t GetCarrierKind() { return 0; }

protected:
    ~ITFTControl() = default;
};

// A fader channel.
class IFaderCh {
public:
    virtual uint8_t GetFaderMixerNumber() = 0;

protected:
    ~IFaderCh() = default;
};

// A TFT view (its view type is the property "ViewType").
class ITFTView {
public:
    // The view's container type, or null.
    virtual IPXObject* GetContainerType() = 0;

protected:
    ~ITFTView() = default;
};

// A key-carrier assistant of an I/O unit.
class IKeyCarrierAssistant {
public:
    virtual bool IsAssistantEmpty() = 0;
    virtual bool UsesTFTView(uint32_t ID) = 0;

protected:
    ~IKeyCarrierAssistant() = default;
};

// An object of an XML-declared class.
class IPXXMLObject {
public:
    // The name of the object's XML class ("KeyFunction.OOVarLPHP").
    virtual UnicodeString GetXMLObjectClassName() = 0;

protected:
    ~IPXXMLObject() = default;
};

class IGlobalResource;

// A subscriber of a global resource.
class ISubscriber {
public:
    // The global resource the subscriber belongs to, or null.
    virtual IGlobalResource* GetGlobalResource() = 0;

protected:
    ~ISubscriber() = default;
};

// A global resource.
class IGlobalResource {
public:
    // The global resource id that the resource part reports.
    virtual uint32_t GetGlobalResourceID() = 0;

protected:
    ~IGlobalResource() = default;
};

// A sum bus of a mixer.
class ISumBus {
public:
    // 0 PGM, 1 AUX, 2 PFL, 3 clean feed.
    virtual int32_t GetBusType() = 0;
    // The virtual mixer of the bus, or null.
    virtual IVirtualMixer* GetBusMixer() { return nullptr; }

protected:
    ~ISumBus() = default;
};

// A fixed processing of a DSP.
class IFixedProc {
public:
    virtual int32_t GetFixedProcFunction() = 0;

protected:
    ~IFixedProc() = default;
};

// A colour reference: its colour belongs to the parent object.
class IColorRef {
public:
    virtual IPXObject* GetColorParent() = 0;

protected:
    ~IColorRef() = default;
};

// The wizard data of a device (its mode is the property "WizMode").
class IWizardData {
public:
    // Whether the wizard's choices already use the hardware part.
    virtual bool UsesPart(uint32_t PartNumber) = 0;
    // The number of Multi-IO modules and the part module n (1 to the count) holds; 0 for none.
    virtual int32_t GetMultiIOModuleCount() = 0;
    virtual uint32_t GetMultiIOModulePart(int32_t Module) = 0;

protected:
    ~IWizardData() = default;
};

// Kinds that are told apart by their kind alone.
class IEncoder {
protected:
    ~IEncoder() = default;
};
class ISelector {
protected:
    ~ISelector() = default;
};
class ITalkbackSystem {
protected:
    ~ITalkbackSystem() = default;
};
class ILevelDetect {
protected:
    ~ILevelDetect() = default;
};
class IKeyCarrierAssistantPage {
protected:
    ~IKeyCarrierAssistantPage() = default;
};
// The pot class.
class IPotObject {
protected:
    ~IPotObject() = default;
};

} // namespace Pxd_ns
