// TIOUnit: one hardware unit of a device (I/O card, fader or key module, controller, core) with its channels, port
// connections, routing records, displays, encoders, GPIO ports, sub-unit and component ids, interface names and key
// carrier.
#pragma once

#include "HWDB/Core/HWUnitPortManager.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString.h"
#include "VAQData/Values/IndexedStrings.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/IO/ACIPots.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Hwinfo_ns {
class IHWInfo;
class IHWInterface;
} // namespace Hwinfo_ns

namespace Bo_ns {
class TObjectsList;
}

namespace Pxd_ns {

class TAudioIDCreationInfo;
class TIOChannel;
class TKeyCarrierUnit;
class TLogicID;
class TPXProject;

// The user names of a unit's configurable interfaces: interface number and up to 16 characters.
using TInterfaceName = Bo_ns::TIBString<uint16_t, 16>;

// A remembered manual wire: the far port and the far unit's id.
struct TManualWire {
    uint16_t RemotePort = 0;
    uint16_t RemoteUnit = 0;
};
// Mapped wires by the port as the main unit sees it; direct wires by (unit id << 16 | port).
using TManualWireMap = std::map<uint32_t, TManualWire>;

// An entry of the exchange list that moves a user's wire from an old component number to a new one.
struct TExchangeConnection {
    uint16_t OldNumber = 0;
    uint16_t NewNumber = 0;
};

// One cached channel list of a unit: the channel indices that a filter admits, in channel order.
using TIOList = std::vector<uint32_t>;

class TIOUnit : public TPXXMLObject,
                public IVirtualMixerVirtualChild,
                public ISignalProvidingObject,
                public Hwinfo_ns::IUnitPortManager,
                public IIOUnit,
                public TDSPModule {
public:
    static constexpr const char* ClassName = "Pxd_ns::TIOUnit";
    static constexpr uint8_t NoMixer = 255;
    static constexpr uint8_t NewPFaderOffset = 252;
    // Filter flags that leave out the part's per-strip numbers, and the children.
    static constexpr uint32_t NoStripCountsFlag = 0x400;
    static constexpr uint32_t NoChildrenFlag = 0x800;
    static constexpr int16_t UnknownPartResult = 1011;
    // The data versions between which two after-load procedures are registered, and their key.
    static constexpr int64_t AfterLoadFromVersion = 0x0A010200;
    static constexpr int64_t AfterLoadToVersion = 0x0A020000;
    // The port check's answer for a port that is wired already.
    static constexpr int32_t PortWiredError = 1;

    explicit TIOUnit(Bo_ns::IBlockObject* Parent);
    ~TIOUnit() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool SetParent(Bo_ns::IBlockObject* NewParent) override;

    // ---- names
    // Short: the label. Long, under a meta unit other than itself: "%s.%s" (meta unit's long name,
    // label), or "%s.%d-%d" (meta unit's long name, TypeID, block id) without a label.
    UnicodeString GetName(bool Long);
    UnicodeString GetName() override { return GetName(false); }
    // The tag by the unit's kind (IOUnitKinds.cpp).
    UnicodeString GetTypeTag() override;

    // ---- part
    uint32_t GetTypeID() const noexcept { return FTypeID; }
    uint32_t GetModeBits() const noexcept { return FModeBits; }
    // The hardware database's part record of TypeID, or null.
    Hwinfo_ns::IHWInfo* GetPartInfo();
    // The part's mode record for the current ModeBits, or null; its number, 0 without one.
    Hwinfo_ns::IHWInfo* GetMode();
    void SetPartTypeClassName();
    bool IsInitOrLoading() const noexcept { return FInInit != 0; }
    // Tests and the unit's transitions: the part and mode without any further step.
    void SetTypeIDRaw(uint32_t TypeID) noexcept { FTypeID = TypeID; }
    void SetModeBitsRaw(uint32_t ModeBits) noexcept { FModeBits = ModeBits; }

    // ---- after-load steps of data 10.1.2.x: the encoders of the part (flag 0) and the displays
    void UpdateEncoders(uint32_t PartType, int32_t Flags) { UpdateEncoders(GetPartInfo(), Flags); }
    void InitDisplays() { InitDisplays(GetPartInfo()); }

    // ---- members
    TPXObjectVec* GetChannels() noexcept { return &FChannels; }
    TPXObjectVec* GetConnections() noexcept { return &FConnections; }
    TPXObjectVec* GetRoutings() noexcept { return &FRoutings; }
    TPXObjectVec* GetRoutingAddrs() noexcept { return &FRoutingAddrs; }
    TPXObjectVec* GetDisplays() noexcept { return &FDisplays; }
    TPXObjectVec* GetFaderEncoders() noexcept { return &FFaderEncoders; }
    // The list "ACI": the pots of the unit's pot providers of kind 2, a view that holds none of them.
    TBOVecWrapACIPots* GetACIPots() noexcept { return &FACIPots; }
    TPXObjectVec* GetGPIs() noexcept override { return &FGPIs; }
    TPXObjectVec* GetGPOs() noexcept override { return &FGPOs; }
    TPXObjectVec* GetAudioProviders() noexcept { return &FAudioProviders; }
    Bo_ns::TBVVector<uint32_t>* GetSubUnits() noexcept { return &FSubUnits; }
    Bo_ns::TBVVector<uint32_t>* GetComponents() noexcept { return &FComponents; }
    Bo_ns::TBVVector<uint32_t>* GetPropertyData() noexcept { return &FPropertyData; }
    Bo_ns::TBVVector<TInterfaceName>* GetInterfaceNames() noexcept { return &FInterfaceNames; }
    Bo_ns::TBVarString<1>& GetLocation() noexcept { return FLocation; }
    TKeyCarrierUnit* GetKeyCarrier() noexcept { return FKeyCarrier; }
    uint16_t GetMetaUnitId() const noexcept { return FMetaUnitId; }
    void SetMetaUnitId(uint16_t ID) noexcept { FMetaUnitId = ID; }
    uint16_t GetChildId() const noexcept { return FChildId; }
    uint8_t GetPFaderOffset() const noexcept { return FPFaderOffset; }
    // The port connection of the local port (the first with that block id), or null.
    IIOUnitPortConnect* GetPortConnectionDirect(uint16_t Port);
    // The unit whose sub-unit this one is (MetaUnitId), or null.
    TIOUnit* GetMetaUnit();

    // ---- the unit's audio-id providers: the first with direction 0 is the input, with 1 the output
    IAudioIDProvider* GetInputProvider() { return FindProvider(false); }
    IAudioIDProvider* GetOutputProvider() { return FindProvider(true); }
    uint32_t GetAudioIDProviderCount() override { return FAudioProviders.Size(); }
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override;

    // ---- IVirtualMixerVirtualChild
    uint8_t GetMixerID() override { return FMixerID; }
    // Sets "MixerID" through the property manager (its write runs the unit's mixer change); true when it took the
    // value.
    bool SetMixerID(uint8_t Number) override;
    // The mixer of the number on the unit's device; null for 255 or outside a device.
    IVirtualMixer* GetVirtualMixer() override { return GetUnitVirtualMixer(); }

    // ---- IIOUnit
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return FTypeID; }
    uint32_t GetPartMode() override { return FModeBits; }
    bool IsInitialising() override { return FInInit != 0; }
    IPXObject* GetUnitPXObject() override { return this; }
    // What the unit's device asks of it (IOUnitDeviceAnswers.cpp).
    bool SetUnitType(uint32_t PartType, int32_t ModeID, int32_t ModeBits) override;
    bool IsReservedNumber() override { return IsTemplateID(GetID()); }
    bool IsMountedUnit() override { return FPackageID != 0 || FMetaUnitId != 0; }
    uint8_t GetUnitMixer() override { return FMixerID; }
    UnicodeString GetUnitName() override { return GetName(false); }
    bool GetPotControlLabel(uint16_t Address, UnicodeString& Label) override;
    IIOUnit* GetMetaUnitRef() override;
    IIOUnit* GetPackageUnitRef() override;
    int32_t SetControlType(uint32_t Index, int32_t Type) override;
    void AddPackageMember(IIOUnit* Unit, bool AsComponent) override;
    void ListInputLogicSources(std::vector<IPXObject*>& Sources) override;
    int32_t CheckPort(uint16_t LocalPort) override;
    Hwinfo_ns::IUnitPortManager* GetUnitPortManager() override { return this; }
    IVirtualMixer* GetUnitVirtualMixer() override;
    // The console the unit belongs to, as its device's console nets tell.
    IConsoleNet* GetConsoleNet() override;
    // One walk over the part's interfaces; a port is used when the unit's port check refuses it.
    uint32_t GetUnitPorts(uint32_t State, const UnicodeString& Filter, const UnicodeString& Resource,
                          std::vector<uint16_t>& Ports) override;
    // What keys, key carriers and displays ask of the unit (IOUnitKeys.cpp): the carrier's mode (0 without
    // carrier), the carrier, the default unit, the part record and the name.
    uint32_t GetKeyCarrierType() override;
    IKeyCarrier* GetUnitKeyCarrier() override;
    IIOUnit* GetUnitDefaultUnit() override { return GetDefaultUnit(); }
    Hwinfo_ns::IHWInfo* GetUnitPartInfo() override { return GetPartInfo(); }
    UnicodeString GetUnitLongName(bool Long) override { return GetName(Long); }
    // What the printed unit lists ask: a channel of a filtered channel list, a channel's level-adjust text and the
    // unit's connections (IOUnitSignals.cpp, IOUnitLevels.cpp).
    IPXChannel* GetFilteredChannel(uint32_t Index, uint32_t Filter) override;
    UnicodeString GetLevelAdjustText(IPXChannel* Channel, bool Headroom) override;
    Bo_ns::IBOBaseVector* GetPortConnections() override { return &FConnections; }

    // ---- IUnitPortManager (wiring answers these with the unit's connections)
    UnicodeString GetPortIFType(uint32_t PortID) override;
    UnicodeString GetConnectedIFType(uint32_t PortID) override;
    bool HasGaps() override;
    int32_t GetConstValue(const UnicodeString& Name, uint32_t Flags) override;
    int32_t GetUnitTypeID() override { return static_cast<int32_t>(FTypeID); }
    uint32_t GetUnitModeBits() override { return FModeBits; }
    int32_t GetModeID() override { return static_cast<int32_t>(GetModeIDValue()); }
    Bo_ns::IBlockObject* GetBlockObjectPart() override { return this; }
    Hwinfo_ns::IHWInterface* MapInterface(Hwinfo_ns::IHWInterface* Interface) override {
        return MapInterfaceToParent(Interface);
    }
    Hwinfo_ns::IUnitPortManager* GetSubUnitPortManager(int32_t Index) override;
    int64_t ListInterfacesOfType(const UnicodeString& TypeName, int32_t A, int32_t B) override;
    const void* GetDeviceUnit() override { return GetHWDevice(); }
    bool CheckSpecialRule(const UnicodeString& Name, Hwinfo_ns::IUnitPortManager* Other, uint32_t InterfaceID) override;

    uint32_t CountUnits() override;

    // ---- port signals, channel lists and the concentrator hook
    uint32_t ListPortSignals(const TUnitItemAddr& Ident, uint32_t Filter, Bo_ns::TObjectsList* List,
                             uint32_t Options) override;
    uint32_t ListPartSignals(uint32_t Flags, Bo_ns::TObjectsList* List, bool CountOnly) override;
    void OnDeviceEvent(int32_t Code, intptr_t Data) override;
    uint32_t BuildChannelList(uint32_t Filter);
    uint32_t GetChannelListEntry(uint32_t Position, uint32_t Filter);
    int32_t GetChannelListPosition(uint32_t ChannelIndex, uint32_t Filter);
    void InvalidateChannelLists();
    // The signal-layout checksum: CRC-32 of the UTF-16LE bytes of "Sig%u(%cT%u_R%u)_" per signal record
    // of the part in the current mode (number, 'O' or 'I', type, range); kept in memory only.
    static uint32_t SignalLayoutChecksum(const UnicodeString& Layout);
    UnicodeString GetSignalLayoutText();
    uint32_t GetSignalLayoutCRC() const noexcept { return FSignalChecksum; }
    void StoreSignalLayoutCRC() { FSignalChecksum = SignalLayoutChecksum(GetSignalLayoutText()); }
    // Rebuilds the GPI and GPO lists from the part's logic records (PreviousType 0: no exchange).
    void InitLogic(Hwinfo_ns::IHWInfo* Part, uint32_t PreviousType);
    // Keeps the labels the user gave the logic ports before the part changes in a database update.
    void SaveLogicLabels(Hwinfo_ns::IHWInfo* PreviousPart);
    // A logic port label kept over a database update: port id, label, the record's "Type" and "Assoc".
    struct TSavedLogicLabel {
        uint32_t PortID = 0;
        UnicodeString Label;
        uint32_t Type = 0;
        uint32_t Assoc = 0;
    };
    std::map<std::u16string, std::vector<TSavedLogicLabel>>& GetLabelStash() noexcept { return FLabelStash; }

    // ---- port wiring
    bool ConnectPort(uint16_t LocalPort, IIOUnit* Remote, uint16_t RemotePort, bool Automatic) override;
    bool DisconnectPort(uint16_t LocalPort) override;
    bool AutoDisconnect(uint16_t LocalPort);
    bool DisconnectFrom(IIOUnit* Remote);
    void RemoveConnects() override;
    bool AutoConnect(uint16_t LocalPort, IIOUnit* Remote);
    uint16_t GetAutoConnectPort(uint16_t LocalPort);
    // The record of the resolved port at the serving unit, or null.
    IIOUnitPortConnect* GetPortConnection(uint16_t LocalPort);
    IIOUnit* GetConnectedUnit(uint16_t LocalPort) override;
    // The remote (sub-)unit serving the far port, and that port resolved there.
    IIOUnit* GetConnectedUnitAndPort(uint16_t LocalPort, uint16_t& RemotePort);
    Hwinfo_ns::IUnitPortManager* GetConnectedPortManager(uint16_t LocalPort);
    IIOUnit* GetAutoConnectedUnit(uint16_t LocalPort);
    uint16_t GetPortOf(IIOUnit* Remote) override;
    bool IsInterfaceCompatible(uint16_t LocalPort, IIOUnit* Remote, uint16_t RemotePort);
    bool HasCompatibleInterface(uint16_t LocalPort, uint32_t RemotePartType, const UnicodeString& Name = {});
    uint16_t FindCompatibleFreePort(const TUnitItemAddr& Remote);
    int32_t CountCompatibleInterfaces(Hwinfo_ns::IHWInterface* Interface);
    bool GetMXNetSlotUnit(IIOUnit*& Unit, uint32_t Index);
    UnicodeString GetPortName(uint16_t Port) override;
    UnicodeString GetRemotePortName(uint16_t Port);
    void SetConnectionMappedPort(uint16_t Port, uint16_t Value);
    // Each record's port reconnects its coupled ports (the last step of the initialisation).
    void ReconnectAfterInit();

    // ---- port mapping
    Hwinfo_ns::IHWInterface* GetPortInterface(uint16_t Port);
    Hwinfo_ns::IHWInfo* GetPartCombi();
    // The unit that serves the port (null when the mapped sub-unit is missing); the port becomes its port.
    static IIOUnit* ResolveSubUnitPort(IIOUnit* Unit, uint16_t& Port);
    // The parent unit and its port that map onto the unit's port, else the unit with the port kept.
    static IIOUnit* FindComponentUnit(IIOUnit* Unit, uint16_t& Port);
    static int32_t ListConnectedUnits(IIOUnit* Unit, Bo_ns::TObjectsList& List, const Bo_ns::TObjectsList* Excluded);
    static int32_t ListUnitPartOptions(IIOUnit* Unit, const char16_t* Name, Bo_ns::TObjectsList* List);
    Hwinfo_ns::IHWInterface* MapInterfaceToParent(Hwinfo_ns::IHWInterface* Interface);
    int64_t ListPartInterfacesOfType(const UnicodeString& TypeName, Bo_ns::TObjectsList* List);
    const void* GetHWDevice();
    bool CheckInterfaceRule(const UnicodeString& Name, Hwinfo_ns::IUnitPortManager* Other, uint32_t InterfaceID);
    void RemoveDeviceLinks();
    // The interface mapping map: (MAPUNIT << 16) + MAPPORT -> the unit's own interface record.
    void InitInterfaceMap();
    const std::map<uint32_t, Hwinfo_ns::IHWInterface*>& GetInterfaceMap() const noexcept { return FInterfaceMap; }

    // ---- composition
    void InitComponents(Hwinfo_ns::IHWInfo* Part);
    void InitSubUnits(Hwinfo_ns::IHWInfo* Part);
    void InitRelatedParts(Hwinfo_ns::IHWInfo* Part, uint32_t PreviousType, uint32_t PreviousMode);
    void RemoveRelatedParts(uint32_t PreviousType, uint32_t PreviousMode);
    void RemoveUnitSubUnits();
    void RemoveComponentUnits();
    IIOUnit* GetSubUnit(uint32_t Number) override;
    uint32_t GetUnitFaderCount() override;
    IIOUnit* GetComponentUnit(uint32_t Number);
    void AddSubUnitID(uint32_t ID) { FSubUnits.Insert(Bo_ns::InvalidIndex, ID); }
    void AddComponentID(uint32_t ID) { FComponents.Insert(Bo_ns::InvalidIndex, ID); }
    uint16_t GetComponentID() const noexcept { return FComponentID; }
    uint16_t GetPackageID() const noexcept { return FPackageID; }
    uint16_t GetMetaUnitID() const noexcept { return FMetaUnitId; }
    TIOUnit* GetPackageUnit();
    UnicodeString GetCompositionText();
    int32_t CollectManualConnections(TIOUnit* Unit, TManualWireMap& Map, bool Mapped);
    void RestoreManualConnections(const TManualWireMap& Mapped, const TManualWireMap& Direct);
    // The part type alone: true when it changed.
    bool ApplyType(uint32_t TypeID);
    // The mode bits alone (masked when a mask is given), without any further step.
    void ApplyModeBits(uint32_t Bits, uint32_t Mask);
    void SetComposition(uint16_t ChildId, uint16_t ComponentID, uint16_t MetaUnitId, uint16_t PackageID) noexcept {
        FChildId = ChildId;
        FComponentID = ComponentID;
        FMetaUnitId = MetaUnitId;
        FPackageID = PackageID;
    }
    // The mixer number alone, without the faders and the units that belong to the unit.
    void SetMixerIDRaw(uint8_t Mixer) noexcept { FMixerID = Mixer; }
    std::vector<TExchangeConnection>& GetExchangeConnections() noexcept { return FExchangeConnections; }
    // The unit of the device with the block id, as I/O unit, or null.
    TIOUnit* FindDeviceUnit(uint32_t ID);
    static TIOUnit* AsIOUnit(IIOUnit* Unit);
    static bool IsTemplateID(uint32_t ID) noexcept { return ID >= 0xFF00 && ID <= 0xFFFF; }

    // ---- routing entries and addresses, DSP limits and GPIO output sources (IOUnitRouting.cpp)
    int32_t AddRouting(bool Flag, uint16_t Count, uint16_t Address, uint8_t PortIn, uint8_t PortOut) override;
    uint16_t AddRoutingAddr(uint32_t AudioID, uint16_t Count, uint16_t Address, uint8_t Port) override;
    // The sum of the counts routed at the port in the direction (1: out); by the routing addresses on
    // the master unit, by the routing entries elsewhere.
    int32_t GetRoutingOffset(uint8_t Port, bool Output);
    void ClearRoutings() override;
    // Whether the unit's block id is the constant "$MASTERUNITID".
    bool IsMasterUnit();
    uint32_t GetModuleBlockID() override { return GetID(); }
    // "RESOURCE.DSP_COUNT", limited to 0 .. MaxDSPsPerModule (undefined: 0).
    int32_t GetDSPCount() override;
    void GetDSPLimits(IDSP* DSP) override;
    void GetDSPLimitsInRun(IDSP* DSP, std::unique_ptr<TLimitsRun>& Run) override;
    Bo_ns::IVAQClass* GetOutputSource(int32_t Index) override;
    int32_t SetOutputSource(int32_t Index, Bo_ns::IVAQClass* Value) override;
    static constexpr int32_t MaxDSPsPerModule = 16;

    // ---- settings from the hardware database (IOUnitSettings.cpp)
    // The marker GetConst answers for a constant that nothing defines.
    static constexpr int32_t UndefinedConstant = 0x7FFFFFFA;
    // The first PFader value of a unit whose faders the mixer inserts, and the "none" value.
    static constexpr uint8_t InsertingPFader = 254;
    static constexpr uint8_t NoPFader = 255;
    void InitProperties(uint32_t PreviousType, uint32_t PreviousMode);
    void LimitModeBits(Hwinfo_ns::IHWInfo* Part);
    void InitKeys();
    void InitDisplays(Hwinfo_ns::IHWInfo* Part);
    void InitTFTGroup(Hwinfo_ns::IHWInfo* Part);
    // The interface map, the read-only "IF_STATE_%d" properties of group 1000 and the drop of wires
    // whose interface no longer fits.
    void InitInterfaces();
    void InitPropertyList(Hwinfo_ns::IHWInfo* Part);
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // False when another unit of the same parent vector carries the (non-empty) label; compared
    // exactly by UTF-16 code units.
    bool IsLabelUnique(const UnicodeString& Text);
    UnicodeString GetLabel() { return GetName(false); }
    // The dynamic properties "PFADER" (one byte) and "HASFADER".
    uint8_t GetPFaderByte();
    void SetPFaderByte(uint8_t Value);
    bool GetHasFaderFlag();

    // ---- kinds and texts (IOUnitKinds.cpp)
    int32_t GetUnitKind() override;
    UnicodeString GetDisplayName(bool Flag);
    UnicodeString GetDisplayName() override { return GetDisplayName(false); }
    UnicodeString GetFaderText();
    UnicodeString GetFaderIDText() override;
    UnicodeString GetLongText();
    // Empty for 0; the user's name, else the part's interface name, else "(unknown ifc)".
    UnicodeString GetInterfaceText(uint32_t Number);
    bool SetInterfaceLabel(uint32_t Number, const UnicodeString& Text);
    bool IsReservedID() { return IsTemplateID(GetID()); }
    bool IsTopLevel() const noexcept { return FChildId == 0 && FComponentID == 0; }
    // The parent unit of a sub-unit, the package unit of a component, else the unit itself.
    TIOUnit* GetOwnerUnit();
    // The unit wired to one of this unit's ports that carry "RESOURCE.MOUNT", or null.
    TIOUnit* FindMountUnit();
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // The nested texts (display names, owner tags) stop at this depth.
    static constexpr int MaxTextNesting = 8;

    // ---- key carrier, displays, encoders and fader settings (IOUnitKeys.cpp, IOUnitPanel.cpp)
    bool SetKeyCarrierMode(uint8_t Mode, uint32_t Flags);
    bool InitDefaultAssistant();
    IKeyCarrierAssistant* GetAssistant();
    IKeyCarrierAssistant* GetKeyCarrierAssistant() override { return GetAssistant(); }
    // The unit's mute conditions: the logic-id properties its part's class declares, "MuteCondition" for index 0 and
    // "MuteCondition<n + 1>" for index n; null when the class declares none of the index.
    TLogicID* GetMuteConditionID(uint32_t Index);
    // Sets the mute condition of the index to the logic id's value as a property change; false when the unit has no
    // mute condition of the index, without logic id, or when the value is the present one or was not taken.
    bool SetMuteCondition(uint32_t Index, const TLogicID* Logic);
    ITFTView* GetDefaultView();
    int32_t GetKeyCarrierKind();
    uint32_t GetKeyDescriptionCount() override;
    IPXObject* GetKeyByNumber(uint32_t Number) override;
    bool HasKeyDescription(uint32_t Number) override;
    bool HasIndependentDefaults() override;
    int32_t GetMaxFaderLayers();
    // The keys the carrier holds, sorted stably by "CarrierType" (signed).
    void ListKeys(std::vector<IKey*>& Keys);
    uint32_t GetDefaultUnitType();
    TIOUnit* GetDefaultUnit(bool Flag = false);
    void DeleteMixerFaders();
    void ReleaseDefaultUnit();
    void InsertMixerFaders();
    IPXObject* GetDisplay(uint32_t ID) override;
    bool IsOwnDisplay(IPXObject* Display);
    bool MakeDisplayIndependent(IPXObject*& Display, uint32_t ID) override;
    bool MakeDisplayDefault(IPXObject*& Display) override;
    IPXObject* GetFaderEncoder(uint32_t Number);
    bool HasFaderEncoder(uint32_t ID);
    bool InsertFaderEncoder(uint32_t ID);
    bool DeleteFaderEncoder(uint32_t ID);
    // The number of encoder addresses the unit holds: the count of its block holder.
    uint32_t GetEncoderAddressCount() { return FEncodersProvider.GetPotCount(); }
    // The holder of the unit's block of pot addresses (kind 0, never in the provider list) and the
    // registry of the providers of its controls, which share that block at their index.
    TPotProviderID& GetEncodersProvider() noexcept { return FEncodersProvider; }
    TPotProviderIDs& GetUnitPotProviders() noexcept { return FPotProviders; }
    void UpdateEncoders(Hwinfo_ns::IHWInfo* Part, int32_t Flags);
    void UpdateEncoder(Hwinfo_ns::IHWInfo* Part, uint32_t Index, int32_t Flags);
    void RemoveEncoder(uint32_t Index);
    // The encoder repair: brings the encoders up to the part again.
    void HardwareHookA() override { UpdateEncoders(GetPartInfo(), 0); }
    // The pot provider of encoder i and its label ("Label", else "FixLabel"), null and empty without one.
    IPotProviderID* GetEncoderPot(uint32_t Index);
    UnicodeString GetEncoderLabel(uint32_t Index);
    bool GetFaderEncoderBus(uint8_t& Value);
    void SetFaderEncoderBus(uint8_t Value);

    // ---- levels, channel groups and hardware values (IOUnitLevels.cpp)
    void InitMaxLevels();
    UnicodeString GetLevelText(IPXObject* Channel, int32_t Value, const int32_t* First, const int32_t* Second);
    bool IsHeadroomMixed(const std::vector<int32_t>& IOTypes);
    bool SetGroupSRC(uint32_t Group, bool On);
    int32_t GetGroupSRCState(uint32_t Group);
    bool SetGroupAudioGroup(uint32_t Group, uint8_t Value);
    bool GetPower48VInfo(int32_t& A, int32_t& B, int32_t& C);
    void SetNetworkDistance(uint32_t Value) noexcept { FNetworkDistance = Value; }
    uint32_t GetHWConfigValueA() override { return FNetworkDistance; }
    // The fitter's audio demand of the direction: a fixed-input unit offers 32 inputs and no outputs,
    // any other unit needs the channels of its audio-id providers of that direction.
    int32_t GetHWConfigValueB(bool Output) override;
    // Signed audio-id count of the direction (0 inputs, 1 outputs).
    int32_t GetHWConfigDirectionValue(int32_t Direction);

    // ---- answers to the device's hardware fitting, unit connections and signal routing (IOUnitFitting.cpp); the
    // notification hook keeps the interface's empty body
    void SetNetworkGroup(uint32_t Group) override;
    void ListPortLinks(std::vector<TUnitPortLink>& Links) override;
    uint32_t GetComponentRef() override;
    void ListSubUnitIDs(std::vector<uint32_t>& IDs) override;
    uint16_t FindCompatibleInterface(const TUnitItemAddr& Other) override;
    bool CanConnectPortTo(uint16_t LocalPort, IIOUnit* Remote, uint16_t RemotePort) override;
    uint32_t GetPortOwnerID(uint16_t Port, std::u16string_view Resource) override;
    void ListDSPSignals(bool Outputs, std::vector<TUnitDSPSignal>& Signals) override;
    uint32_t GetRoutingKind() override;

private:
    // ---- settings, kinds, keys, panel and levels: private steps
    bool ConstDefined(std::u16string_view Key);
    bool GetInterfaceState(Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    UnicodeString GetDisplayNameAt(bool Flag, int Depth);
    UnicodeString GetTypeTagAt(int Depth);
    TIOUnit* GetDefaultUnitAt(int Depth);
    // Minus the channels of the audio-id providers of the direction.
    int32_t AudioDemand(bool Output);
    IPXObject* GetDisplayAt(uint32_t ID, int Depth);
    IPXObject* GetFaderEncoderAt(uint32_t Number, int Depth);
    bool GetFaderEncoderBusAt(uint8_t& Value, int Depth);
    TKeyCarrierUnit* MakeKeyCarrier(const char* ClassName);
    // Replaces the carrier by one of the kind KeyCarrierMode names, unless it is of that kind (or that kind cannot be
    // made); nothing is taken over.
    void MatchKeyCarrierToMode();
    bool MixerSettingGet(const char16_t* Name, Bo_ns::TVAQPropertyData& Value);
    bool MixerSettingSet(const char16_t* Name, const Bo_ns::TVAQPropertyData& Value);
    void MaxLevelInChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                           const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void KeyCarrierModeChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                               const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void TFTGroupChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                         const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void LabelBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                           const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void LabelAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                          const Bo_ns::TVAQPropertyData& New, int32_t Event);
    // The label of each encoder, by encoder index.
    std::map<uint32_t, UnicodeString> FEncoderLabels;
    // Takes the provider out of the unit's registry and destroys it.
    void DropEncoderPot(IPotProviderID* Provider);

    // The composition of components or sub-units.
    void InitBelonging(Hwinfo_ns::IHWInfo* Part, bool SubUnits);
    IIOUnit* CreateBelonging(uint32_t Type, uint16_t Number, bool AsComponent);
    void NotifyMount(TIOUnit* Remote);
    void RecordUndo(Bo_ns::IBlockObject* Object, const char16_t* Caption);

    // ---- property access
    bool GetDiffPFaderAssoc(Bo_ns::TVAQPropertyData& Value);
    bool GetHasGaps(Bo_ns::TVAQPropertyData& Value);
    bool GetHasFader(Bo_ns::TVAQPropertyData& Value);
    bool GetInvertFader(Bo_ns::TVAQPropertyData& Value) { return MixerSettingGet(u"InvertFader", Value); }
    bool SetInvertFader(const Bo_ns::TVAQPropertyData& Value) { return MixerSettingSet(u"InvertFader", Value); }
    bool GetZerodbTop(Bo_ns::TVAQPropertyData& Value) { return MixerSettingGet(u"ZerodbTop", Value); }
    bool SetZerodbTop(const Bo_ns::TVAQPropertyData& Value) { return MixerSettingSet(u"ZerodbTop", Value); }
    bool GetFaderSpeed(Bo_ns::TVAQPropertyData& Value) { return MixerSettingGet(u"FaderSpeed", Value); }
    bool SetFaderSpeed(const Bo_ns::TVAQPropertyData& Value) { return MixerSettingSet(u"FaderSpeed", Value); }
    bool GetFaderEncoderBusValue(Bo_ns::TVAQPropertyData& Value);
    bool SetFaderEncoderBusValue(const Bo_ns::TVAQPropertyData& Value);
    bool GetAudioBaseInput(Bo_ns::TVAQPropertyData& Value);
    bool GetAudioBaseOutput(Bo_ns::TVAQPropertyData& Value);
    bool GetAudioRangeInput(Bo_ns::TVAQPropertyData& Value);
    bool GetAudioRangeOutput(Bo_ns::TVAQPropertyData& Value);
    bool GetLabelValue(Bo_ns::TVAQPropertyData& Value);
    bool SetLabelValue(const Bo_ns::TVAQPropertyData& Value);
    bool GetEncPerStrip(Bo_ns::TVAQPropertyData& Value);
    bool GetTypeText(Bo_ns::TVAQPropertyData& Value);
    bool GetModeBitsValue(Bo_ns::TVAQPropertyData& Value);
    bool SetModeBitsValue(const Bo_ns::TVAQPropertyData& Value);
    bool GetTypeIDValue(Bo_ns::TVAQPropertyData& Value);
    bool GetUnitIDText(Bo_ns::TVAQPropertyData& Value);
    bool GetMetaTypeID(Bo_ns::TVAQPropertyData& Value);
    bool GetAssistantInfo(Bo_ns::TVAQPropertyData& Value);
    bool GetOptionsValue(Bo_ns::TVAQPropertyData& Value);
    void AccessGroupChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                            const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void DeclareProperties();

    // ---- stream steps
    void StreamValues(Bo_ns::TBlockFilter* Sub, bool Reading, bool WithStripCounts);
    void StreamKeyCarrier(Bo_ns::TBlockFilter* Filter, bool Reading);
    void StreamChildren(Bo_ns::TBlockFilter* Filter);
    void RegisterAfterLoadProcs();
    static void AfterLoadEncoders(void* Unit, TPXProject* Project);
    static void AfterLoadDisplays(void* Unit, TPXProject* Project);

    IAudioIDProvider* FindProvider(bool Output);
    uint32_t GetModeIDValue();
    // Enters the device's unit register (once), and leaves it unless the device is going.
    void EnterRegister();
    void LeaveRegister();

    // Members in the order of the data model.
    std::map<uint32_t, uint32_t> FCache;
    Bo_ns::TBVVector<uint32_t> FPropertyData;
    TPotProviderID FEncodersProvider;
    TPotProviderIDs FPotProviders;
    TPXObjectVec FAudioProviders;
    TPXObjectVec FChannels;
    TPXObjectVec FConnections;
    TPXObjectVec FRoutings;
    TPXObjectVec FRoutingAddrs;
    TPXObjectVec FDisplays;
    TPXObjectVec FFaderEncoders;
    TPXObjectVec FGPIs;
    TPXObjectVec FGPOs;
    Bo_ns::TBVarString<1> FLocation;
    Bo_ns::TBVVector<uint32_t> FSubUnits;
    Bo_ns::TBVVector<uint32_t> FComponents;
    Bo_ns::TBVVector<TInterfaceName> FInterfaceNames;
    uint32_t FTypeID = 0;
    uint32_t FModeBits = 0;
    uint16_t FChildId = 0;
    uint16_t FComponentID = 0;
    uint16_t FDefaultUnitId = 0;
    uint16_t FMetaKeyOffset = 0;
    uint16_t FMetaDisplayOffset = 0;
    uint16_t FMetaEncoderOffset = 0;
    uint16_t FMetaUnitId = 0;
    uint16_t FPackageID = 0;
    uint8_t FPFaderOffset = NewPFaderOffset;
    uint8_t FMixerID = NoMixer;
    uint16_t FMaxLevels = 0;
    uint16_t FMaxLevels_3_4 = 0;
    uint8_t FOptions = 0;
    uint32_t FNetworkDistance = 0;
    uint32_t FSignalChecksum = 0;
    uint8_t FInInit = 0;
    uint8_t FKeyCarrierMode = 0;
    TKeyCarrierUnit* FKeyCarrier = nullptr; // owned
    TBOVecWrapACIPots FACIPots;
    // Whether a device's register holds the unit.
    bool FRegistered = false;
    std::map<uint32_t, Hwinfo_ns::IHWInterface*> FInterfaceMap;
    std::vector<TExchangeConnection> FExchangeConnections;
    // Set while the unit builds its components or sub-units: a re-entry is skipped.
    bool FComposing = false;
    // The cached channel lists by filter key, under their own lock (readers shared, building exclusive).
    std::map<uint16_t, TIOList> FChannelLists;
    // The list of the filter, built when missing or empty; the caller holds the lock exclusively.
    TIOList& ChannelListLocked(uint32_t Filter);
    Vaqutil_ns::TSRWLock FChannelListLock;
    // The logic labels kept from a database update to the next "Init Logic"; not streamed.
    std::map<std::u16string, std::vector<TSavedLogicLabel>> FLabelStash;

public:
    // ---- the unit's audio channels built from its part's signal and channel records (IOUnitAudio.cpp)
    // Rebuilds channels and providers, keeping the settings of the channels that stay.
    void InitAudio(Hwinfo_ns::IHWInfo* Part, uint32_t PreviousType, uint32_t PreviousMode);
    bool DeinitAudio(uint32_t PreviousType);
    void InitSignalChannels(Hwinfo_ns::IHWInfo* Signal, uint32_t Number, uint32_t PreviousType);
    // The provider of the signal, made when missing; Base takes its first audio id.
    IAudioIDProvider* InitAudioProviderID(TAudioIDCreationInfo& Info, uint32_t Number, uint32_t& Base);
    // A mono channel after the left one that takes over the audio id A's users.
    TIOChannel* InsertRightChannel(TIOChannel* Left, IAudioID* A);
    void DeleteChannel(uint32_t Index);
    // Joins the channel and the next one to a stereo channel, or splits a stereo channel; the channel
    // becomes the left one of the pair.
    bool SetChannelStereo(TIOChannel*& Channel, bool Stereo);
    // The same for the audio section; true when the channel's format changed.
    bool SetChannelStereo(ITBChannel*& Channel, bool On) override;
    TIOChannel* FindChannelBySignal(uint32_t SignalNumber, uint32_t ChannelNumber);
    int32_t IndexOfChannel(TIOChannel* Channel);
    TIOChannel* GetChannelAt(uint32_t Index);

public:
    // ---- lifecycle: version patches, database update and loading, mode switch, exchange, deletion and unit ids
    // (IOUnitPatches.cpp, IOUnitUpdate.cpp, IOUnitLifecycle.cpp, IOUnitExchange.cpp)
    // The unit's part and mode before a transition, and a third word (a mask, or all bits).
    struct TPreviousUnit {
        uint32_t TypeID = 0;
        uint32_t ModeBits = 0;
        uint32_t Extra = 0xFFFFFFFF;
    };
    // Sees each named step of the unit's transitions before it runs; it may throw. Null: none.
    using TStepHook = std::function<void(TIOUnit& Unit, std::u16string_view Step)>;
    static void SetStepHook(TStepHook Hook);
    // The moments of the patches: before and after a database update, before and after a type change.
    static constexpr uint32_t PatchAfterUpdate = 0;
    static constexpr uint32_t PatchBeforeUpdate = 1;
    static constexpr uint32_t PatchAfterType = 2;
    static constexpr uint32_t PatchBeforeType = 3;
    // Replays the part's patch records of the moment that cover the versions; the buffer carries what a store
    // leaves for the restore of the later moment.
    void PerformPatches(Hwinfo_ns::IHWInfo* Part, uint32_t Lower, uint32_t Upper, uint32_t Moment,
                        Bo_ns::TObjectsList& Buffer);
    void PatchUnit(uint32_t OldVersion, uint32_t NewVersion, int32_t Phase, Bo_ns::TObjectsList& Saved) override;
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    void AfterLoad();
    void InitDefaultLabel();
    void AddModeMessages(uint32_t A, uint32_t B, uint32_t Flag);
    // The mode notes for (A, B, Flag): their count; per note an entry (block id, expanded text, tag) when a list
    // is given.
    uint32_t ListModeMessages(uint32_t A, uint32_t B, uint32_t Flag, Bo_ns::TObjectsList* List);
    void DeviceLinkModeSwitch(const TPreviousUnit& Previous);
    // What an XML-defined control asks: its value, bit position and mask.
    struct TXMLControl {
        uint32_t Value = 0;
        uint32_t BitPosition = 0;
        uint32_t Mask = 0;
    };
    bool OnXMLAction(int32_t Kind, const UnicodeString& Data, const TXMLControl& Control);
    bool SetOptions(uint8_t Bits, uint8_t Mask);
    uint8_t GetOptions() const noexcept { return FOptions; }
    void RemoveUncoveredChannels();
    bool SetModeBits(uint32_t Bits, uint32_t Mask) override;
    bool Init(const TPreviousUnit& Previous);
    // The exchange for another part type; with the type unchanged only the mode (by id, else by bits).
    bool SetType(uint32_t Type, std::optional<int32_t> ModeID = {}, std::optional<uint32_t> ModeBits = {},
                 std::optional<uint32_t> Mask = {});
    void BeforeDelete() override;
    // The unit's change of mixer: its faders leave the old mixer and join the new one, its sub-units and components
    // follow; false when the number is the unit's already.
    bool ChangeMixer(uint8_t Number);
    int32_t MixerIDWrite(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Value);
    // The PFader change with its hooks before and after it: false when the id check keeps the old value. The
    // property "PFader" (also written as the stored "PFADER") stays a plain value, as loading and the unit's own
    // settings write it.
    bool SetPFader(uint8_t Value);
    bool OnPFaderChanging(uint8_t Old, uint8_t New);
    void OnPFaderChanged(uint8_t Old, uint8_t New);
    bool UpdatePFaderAssoc();
    void RenumberUnit(uint16_t OldID, uint16_t NewID) override;
    void NotifyUnitIDs(uint32_t FirstID, uint32_t SecondID);
    // The unit this one is mounted in, or null; with a result list every candidate found is added.
    TIOUnit* FindMountUnit(Bo_ns::TObjectsList* Result, Bo_ns::TObjectsList* Working);

private:
    // The interface map and the interface states from the part's interfaces (listed under the name).
    void InitInterfaceStates(const char16_t* ListName);
    void RunStep(std::u16string_view Step);
    bool CheckInitIDs(const TPreviousUnit& Previous);
    void ExchangeReport(const TPreviousUnit& Previous);
    void RebuildKeyCarrier(Hwinfo_ns::IHWInfo* Part);
    void ResetKeys(const char16_t* Caption);
    bool PFaderIDCheck();
    void PatchStoreConnection(uint32_t OldValue, uint32_t BufferID, Bo_ns::TObjectsList& Buffer);
    void PatchRestoreConnection(uint32_t NewValue, uint32_t BufferID, Bo_ns::TObjectsList& Buffer);
    void PatchStoreSettings(uint32_t OldValue, uint32_t BufferID, Bo_ns::TObjectsList& Buffer);
    void PatchRestoreSettings(uint32_t OldValue, uint32_t BufferID, Bo_ns::TObjectsList& Buffer);
    void PatchDisconnect(uint32_t NewValue);
    void PatchGroupSRC(uint32_t OldValue, uint32_t NewValue);
    void PatchDisconnectRemember(uint32_t OldValue, uint32_t BufferID, Bo_ns::TObjectsList& Buffer);
    void PatchReconnect(uint32_t OldValue, uint32_t NewValue, uint32_t BufferID, Bo_ns::TObjectsList& Buffer);

public:
    // ---- what the texts of audio ids show of the unit
    UnicodeString GetAssocName(uint32_t Assoc) override { return GetInterfaceText(Assoc); }
};

// The process-wide default mode-bit number: a known part read with ModeBits 0 takes 1 shifted by it.
// A number outside 0..31 leaves ModeBits 0 (and is logged).
int32_t GetDefaultModeBit() noexcept;
void SetDefaultModeBit(int32_t Bit) noexcept;

// The register of live units that the after-load procedures consult.
void AddLiveUnit(const void* Unit);
void ForgetLiveUnit(const void* Unit);

} // namespace Pxd_ns
