// TBaseDevice: the device of a project with its properties, naming, stream and deletion, its part units and limits,
// and its I/O units, ports and key carriers.
#pragma once

#include "VAQData/Containers/ContainerInstances.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/IndexedStrings.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Devices/ConsoleNet.h"
#include "VAQPXData/IO/IOUnitNwCalc.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Platform {
class TStream;
}

namespace Bo_ns {
class TItemIDProvider;
class TItemID;
class TObjectsList;
} // namespace Bo_ns

namespace Pxd_ns {

class TAudioID;
class TAudioIDProvider;
class TLogicID;
class TKeyCarrierCollector;
class IEncoder;
class IWizardData;
class IWizardsConfigHelper;

class TBaseDevice : public TAllocProvider,
                    public Bo_ns::TTreeObject,
                    public IBaseDevice,
                    public IItemIDProviding,
                    public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TBaseDevice";
    // Block ids of the device's members.
    static constexpr uint32_t ConsoleNetsID = 26;
    static constexpr uint32_t EncBusNamesID = 27;
    static constexpr uint32_t DSPFrameID = 6;
    static constexpr uint32_t DSPChannelsID = 11;
    static constexpr uint32_t VirtualMixersID = 12;
    static constexpr uint32_t MixerSnapshotsID = 18;
    static constexpr uint32_t SnapshotChannelsID = 19;
    static constexpr uint32_t SnapshotPositionsID = 21;
    static constexpr uint32_t VirtualKeysID = 22;
    static constexpr uint32_t IOUnitsID = 23;
    static constexpr uint32_t ThirdPartyUnitsID = 31;
    static constexpr uint32_t FaderEncodersID = 28;
    static constexpr uint32_t OverrideValuesID = 33;
    static constexpr uint32_t LogicID = 7;
    static constexpr uint32_t AudioID = 8;
    static constexpr uint32_t FittingProcessorID = 16;
    static constexpr uint32_t TFTSchemeID = 15;
    static constexpr uint32_t IOConfigID = 29;
    static constexpr uint32_t WebConfigID = 32;
    // The widescreen answer that is not computed yet.
    static constexpr uint32_t WidescreenUnknown = 0x7FFFFFFA;
    // Filter flags under which "LastChange" is streamed as the fixed "NO_TIME".
    static constexpr uint32_t NoTimeFlags = 0x10 | 0x400 | 0x800 | 0x1000;
    static constexpr uint32_t NoTimeValue = 0xDEADBEEF;
    // Hardware databases older than this let unit 1 play every role.
    static constexpr uint32_t PriorityDataVersion = 0x9630000;
    static constexpr uint32_t LogCode = 0x2004;

    explicit TBaseDevice(Bo_ns::IBlockObject* Parent);
    ~TBaseDevice() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    // The number of devices alive in the process.
    static int64_t GetDeviceCount() noexcept;

    // ---- identity
    int32_t GetDeviceKind() override;
    bool IsConsole() { return GetDeviceKind() == 7; }
    virtual uint8_t GetDeviceSubKind() { return 0; }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(GetID()); }
    UnicodeString GetTypeName() override;
    UnicodeString GetModelName() override;
    // The name of the draft device that a clone's settings name (empty in the base, which keeps no settings).
    virtual UnicodeString GetCloneDraftName() { return UnicodeString(); }
    UnicodeString GetName() override;
    UnicodeString GetTypeTag() override { return u"Device"; }
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override;
    virtual uint32_t GetLastChange();
    IBaseDevice* GetDevice() override { return this; }
    virtual bool CanTransfer() { return true; }
    virtual void SetNewDeviceDefaults() {}
    uint32_t GetTreeChildCount() override;
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Index) override;
    uint32_t CountUnits() override;

    // ---- life
    // Defaults of a device just added to a project: its project id, "Device_<n>", fitting state 0.
    virtual void InitNewDevice();
    // The members only a console has; nothing unless the device is one.
    virtual void CreateConsoleChildren();
    bool IsDeviceNameUnique(const UnicodeString& Name);
    void CopyFrom(Bo_ns::IBlockObject* Source, Bo_ns::TBlockFilterVersion* Version) override;
    // Streams "Name", "ProjectID" and "LastChange" (or the fixed "NO_TIME").
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // The device as a device file: the global data under "VG6", then the device under its file
    // kind's tag. The stream is emptied on failure.
    virtual bool WriteDeviceStream(Platform::TStream* Stream, uint32_t Flags, int32_t A, int32_t B, bool Rewrite);
    bool ExportDevice(Platform::TStream* Stream, uint32_t Flags, int32_t A, int32_t B, bool Rewrite) {
        return WriteDeviceStream(Stream, Flags, A, B, Rewrite);
    }
    void BeforeDelete() override;
    bool IsDeviceDestroying() override { return FDestroying; }

    // ---- the fitting state (the fitting itself and the routing are declared at the end of the class)
    int32_t GetFittingState() override { return static_cast<int32_t>(FFittingState); }
    void SetFittingState(uint32_t State) noexcept { FFittingState = State; }

    // ---- constants, part units and limits
    IIOUnit* GetPartUnit(std::u16string_view Role);
    void ClearPartUnitCache();
    uint32_t GetControllerType() override;
    uint32_t GetRouterType();
    int32_t GetMaxMixers();
    bool AllowTalkback();
    bool AllowTalkbackMatrix() override;
    bool AllowResource() override;
    int32_t GetMaxDeviceGlobalResources();
    int32_t GetMaxDeviceGlobalLogics(bool Send);
    bool AllowLogicExchange(bool Send);
    int32_t GetMaxSuperOutputFunctions() override;
    bool AllowAudioNetwork();
    bool UsesAudioNetworkParts();
    bool IsBusTypeAllowed(int32_t BusType) override;
    bool IsBusFormatAllowed(int32_t Format, int32_t BusType) override;
    // Fill the list (emptied first) with the tags of the ROUTER's option list; its count.
    uint32_t ListAllowedFixedProcessings(Bo_ns::TObjectsList& List) override;
    uint32_t ListAllowedFaderProcessings(Bo_ns::TObjectsList& List);

    // ---- I/O units
    IIOUnit* InsertIOUnit(uint32_t PartType, uint32_t UnitID, int32_t A, int32_t B, const uint16_t* ComponentID,
                          const uint16_t* ChildID, const uint16_t* PackageID);
    bool DeleteIOUnit(uint32_t UnitID);
    IIOUnit* GetIOUnit(uint32_t UnitID);
    IIOUnit* GetIOUnitByID(uint32_t ID) override { return GetIOUnit(ID); }
    uint32_t CountUnitsOfType(uint32_t PartType, uint8_t Mixer);
    int32_t CountUnitsOfType(uint32_t PartType) override {
        return static_cast<int32_t>(CountUnitsOfType(PartType, 255));
    }
    uint32_t GetUnitOrdinal(IIOUnit* Unit, uint8_t Mixer, uint32_t& Count);
    // The units that share the part unit's domain: those whose constant of that name has the part
    // unit's nonzero value, in container order; a part unit without a value is a domain of its own.
    bool ListDomainUnits(IIOUnit* PartUnit, std::u16string_view Resource, std::vector<IIOUnit*>& Units) override;
    void DelUnits();
    bool DeleteConsoleNet(IPXObject* Net);
    uint32_t CountKeyCarriers(uint8_t Mixer) override;
    IKeyCarrier* GetKeyCarrier(uint32_t Index, uint8_t Mixer) override;
    // The collector over the virtual-keys carriers of all mixers; made with the device, anew for a console.
    IKeyCarrierCollector* GetKeyCarrierCollector() override;
    ITFTView* GetTFTViewAt(uint32_t Index);
    // The TFT view of the block ID in the device's scheme, or null.
    IPXObject* GetTFTView(uint32_t ID) override;
    // Whether any unit's key-carrier assistant uses the view.
    bool IsTFTViewUsedByAssistant(uint32_t ID) override;
    uint32_t GetTFTViewCount();
    uint32_t ListInputLogics();
    IPXObject* GetInputLogic(uint32_t Index);
    // The unit register that the units keep themselves in.
    void AddUnitToRegister(IIOUnit* Unit) override;
    void RemoveUnitFromRegister(IIOUnit* Unit) override;
    IIOUnit* FindRegisteredUnit(uint16_t ID) override;

    // ---- ports and compatibility
    // A port (interface) of a unit as the port lists give it: the interface id and the wire on it (null: free).
    struct TUnitPortInterface {
        uint16_t InterfaceID = 0;
        IIOUnitPortConnect* Connection = nullptr;
    };
    // Port list modes: bit 0 lists used, bit 1 free interfaces; 0 lists all.
    static constexpr uint32_t PortsUsed = 1;
    static constexpr uint32_t PortsFree = 2;
    // Whether the unit has a free port that a port of the part (type and mode bits) can be wired to. The
    // filter text selects the interfaces by their type ("ABC*" for a prefix); an empty interface list is
    // filled with the unit's interfaces.
    bool IsConnectableToType(IIOUnit* Unit, uint32_t PartType, uint32_t PartMode, const UnicodeString& Filter,
                             Bo_ns::TObjectsList* Interfaces);
    // The same for the part of another unit, whose rules then see that unit.
    bool IsConnectableToPart(IIOUnit* Unit, IIOUnit* Part, const UnicodeString& Filter,
                             Bo_ns::TObjectsList* Interfaces);
    // The unit edits of the hardware views (DeviceUnitEdits.cpp), over the unit operations above.
    IIOUnit* AddUnit(uint32_t PartType) override;
    bool Connectable(IIOUnit* Unit, uint32_t PartType, uint32_t PartMode) override;
    bool ConnectableByPorts(IIOUnit* Unit, const Bo_ns::TObjectsList& UnitPorts,
                            const Bo_ns::TObjectsList& PartPorts) override;
    bool ConnectUnits(IIOUnit* UnitA, IIOUnit* UnitB) override;
    bool ConnectUnitsAtPort(IIOUnit* UnitA, IIOUnit* UnitB, uint16_t PortB) override;
    uint32_t ListCompatibleUnits(uint32_t PartType, uint32_t PartMode, Bo_ns::TObjectsList& List) override;
    uint32_t ListIOUnitItems(uint32_t ItemMask, Bo_ns::TObjectsList& List) override;
    uint32_t ListUnitPortItems(const TUnitItemAddr& Unit, uint32_t ItemMask, Bo_ns::TObjectsList& List) override;
    uint32_t ListPortItems(const TUnitItemAddr& Port, uint32_t ItemMask, Bo_ns::TObjectsList& List) override;
    void UpdatePFaderAssociations() override;
    // The unit's interfaces with the resource Kind (empty: all), by the mode's bits, named exactly as the
    // filter text when one is given; appended to the list when given. Their count.
    uint32_t ListUnitPortInterfaces(IIOUnit* Unit, uint32_t Mode, const UnicodeString& Filter,
                                    const UnicodeString& Kind, std::vector<TUnitPortInterface>* List);
    uint32_t ListUsedUnitPortInterfaces(IIOUnit* Unit, const UnicodeString& Filter, const UnicodeString& Kind,
                                        std::vector<TUnitPortInterface>* List) {
        return ListUnitPortInterfaces(Unit, PortsUsed, Filter, Kind, List);
    }
    // The port key holds the unit id in its upper and the port in its lower half. With the check the
    // unit's port check runs first and its error code is the answer; else the count listed.
    int32_t ListCompatibleUnitsOfPort(uint32_t PortKey, Bo_ns::TObjectsList& List, bool Check, bool OwnPart) override;
    // The other units' free ports that the unit's port can be wired to, as entries "<unit>.<interface>"
    // with the unit and the port key (unit id << 16 | interface id) as id and tag. The count listed.
    uint32_t ListCompatibleUnits(uint16_t Port, IIOUnit* Unit, Bo_ns::TObjectsList& List, bool OwnPart);
    // The free ports of the units (but the excluded one) that a base interface of the part for the
    // resource "RESOURCE.<kind>" can be wired to.
    uint32_t ListCompatibleUnits(uint32_t PartType, const UnicodeString& Kind, IIOUnit* Exclude,
                                 Bo_ns::TObjectsList& List);
    // The unit list as the units' wiring and network search walk it.
    Vaqutil_ns::IVAQSyncObject* GetIOUnitListLock() override;
    uint32_t GetIOUnitCount() override { return FIOUnits.Size(); }
    IIOUnit* GetIOUnitAt(uint32_t Index) override;
    uint16_t GetNextFreeUnitID(uint16_t First, uint16_t Last) override;
    void ListCompatibleUnits(uint16_t Port, IIOUnit* Asking, std::vector<TCompatibleUnitPort>& List,
                             bool Flag) override;

    // ---- IBaseDevice
    bool LookupOverride(uint32_t KeyCrc, int32_t& Value) override;
    IIOUnit* GetUnitForResource(std::u16string_view Resource) override { return GetPartUnit(Resource); }
    bool AllowsLogicExchange(bool AsSender) override { return AllowLogicExchange(AsSender); }
    // List 1: the faders of the device's audio section, by their fader number (the item id "PFader");
    // list 2: the device's fader encoders, by their id. Number 0 of list 2 is no encoder.
    bool HasFaderListEntry(int32_t List, uint32_t Number) override;
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t Index) override;
    IAudioProviderIDs* GetAudioIDRegister() override { return &FAPIDRegister; }
    IVirtualMixer* GetVirtualMixer(uint8_t Number) override;
    bool IsWizType1() override { return GetWizType() == 1; }
    IPXObject* GetWizardData() override;
    IWizardsConfigHelper* GetWizardsHelper() override { return FWizardsHelper; }

    // ---- IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ---- options and accessors
    uint8_t GetWizType() const noexcept { return static_cast<uint8_t>(FWizardOptions >> 8); }
    bool SetWizType(uint8_t Type) noexcept;
    void SetWizardsConfigVersion(uint8_t Version) noexcept;
    bool SetEventHandler(uint32_t Code, uint32_t Data) noexcept;
    TPXObjectVec* GetConsoleNets() noexcept { return &FConsoleNets; }
    TPXObjectVec* GetVirtualMixers() noexcept { return &FVirtualMixers; }
    TPXObjectVec* GetMixerSnapshots() noexcept { return &FMixerSnapshots; }
    TPXObjectVec* GetSnapshotChannels() noexcept { return &FSnapshotChannels; }
    TPXObjectVec* GetSnapshotPositions() noexcept { return &FSnapshotPositions; }
    TPXObjectVec* GetVirtualKeys() noexcept { return &FVirtualKeys; }
    TPXObjectVec* GetIOUnits() noexcept { return &FIOUnits; }
    TPXObjectVec* GetThirdPartyUnits() noexcept { return &FThirdPartyUnits; }
    TPXObjectVec* GetFaderEncoders() noexcept { return &FFaderEncoders; }
    TPXObjectVec* GetOverrideValues() noexcept { return &FOverrideValues; }
    TAPIDRegister* GetAPIDRegister() noexcept { return &FAPIDRegister; }
    TAudioIDProvider* GetFirstAudioIDProvider() noexcept { return FFirstProvider; }
    TAudioIDProvider* GetSecondAudioIDProvider() noexcept { return FSecondProvider; }
    Bo_ns::IBlockObject* GetDSPFrame() noexcept { return FDSPFrame; }
    Bo_ns::IBlockObject* GetIOConfig() noexcept { return FIOConfig; }
    Bo_ns::IBlockObject* GetLogic() noexcept { return FLogic; }
    Bo_ns::IBlockObject* GetAudio() noexcept { return FAudio; }
    Bo_ns::IBlockObject* GetFittingProcessor() noexcept { return FFittingProcessor; }
    Bo_ns::IBlockObject* GetWebConfig() noexcept { return FWebConfig; }
    Bo_ns::IBlockObject* GetTFTSchemeObject() noexcept { return FTFTScheme; }
    TLogicID* GetDeviceLogicID(uint32_t Index) noexcept { return Index < 4 ? FLogicIDs[Index] : nullptr; }
    Bo_ns::TBVarString2& GetNameValue() noexcept { return FName; }
    uint32_t GetWidescreenMarker() const noexcept { return FWidescreen; }
    void SetWidescreenMarker(uint32_t Value) noexcept { FWidescreen = Value; }
    Bo_ns::TItemID* GetFitterRef() noexcept { return FFitterRef; }

    // ---- console nets, virtual mixers, snapshot state, channel levels and physical faders
    TConsoleNets* GetConsoleNetVector() noexcept { return &FConsoleNets; }
    IConsoleNets* GetConsoleNetList() override { return &FConsoleNets; }
    void BuildNets(IIOUnit* Unit) override;
    IConsoleNet* FindConsoleNetOfUnit(IIOUnit* Unit) override;
    uint32_t CountMixerConsoles(uint8_t Mixer) override;
    IConsoleNet* GetMixerConsole(uint8_t Mixer, uint32_t Index) override;
    uint32_t GetVirtualMixerCount() override { return FVirtualMixers.Size(); }
    // Appends a mixer (undo step "Add VMixer") numbered the mixer count - 1, or the lowest free number
    // below 255 when that one is taken; null when all 255 numbers are taken.
    IVirtualMixer* AddVirtualMixer() override;
    void UpdateMixerSnapshotChannels();
    void InitSnapshotPositions() override;
    // The position of the snapshot type, made (allowing nothing) when missing; the list is saved for undo first.
    ISnapshotPosition* GetSnapshotPosition(uint32_t TypeID) override;
    // The list is saved for undo before the position goes.
    void RemoveEmptySnapshotPosition(uint32_t TypeID) override;
    Bo_ns::IBOBaseVector* GetSnapshotPositionVector() override { return &FSnapshotPositions; }
    Bo_ns::IBOBaseVector* GetVirtualMixerVector() override { return &FVirtualMixers; }
    Bo_ns::IBOBaseVector* GetMixerSnapshotVector() override { return &FMixerSnapshots; }
    Bo_ns::IBOBaseVector* GetSnapshotChannelVector() override { return &FSnapshotChannels; }
    void RebuildChannelSetup(uint8_t Number) override;
    uint32_t ListChannelSetupMembers(uint8_t Number, std::vector<IPXObject*>& List) override;
    // The texts of the snapshot types allowed in the set-up, joined by ",".
    UnicodeString GetChannelSetupMembers(uint8_t Number);
    // Writes the channel's "Headroom" for the level by its I/O type class; true when the value changed.
    // Without a unit the channel's own unit is taken.
    bool ApplyChannelLevel(IPXObject* Channel, int8_t Level, IIOUnit* Unit) override;
    bool ApplyDeviceLevel(IPXObject* Channel, IIOUnit* Unit) override;
    void SetDefaultLevels() override;
    void AssignPhysicalFaders(IPXObject* LeaveOut) override;
    void CheckPFaderObjects();
    // Renumbers the physical faders inside one undo edit "RefreshPFaders" (after a project is read).
    void RefreshPFaders();
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    // The I/O type classes of a channel's "IOType".
    static bool IsDigitalIOType(int32_t Type) noexcept;
    static bool IsAnalogueIOType(int32_t Type) noexcept;
    static constexpr int32_t LimitedAnalogueInput = 17;

protected:
    // A hook of the label check and of the labelling pass.
    void NameBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                          const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void NameAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                         const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);

private:
    friend class TUnitWalk;
    // The constructor's work after the members are made; the release of the parts it makes, which
    // the destructor runs and a throwing construction runs before its members go.
    void Construct(IPXProject* Project);
    void ReleaseParts();
    void DeclareProperties();
    bool GetControllerTypeValue(Bo_ns::TVAQPropertyData& Value);
    // A member made through the class broker by class name under the device; null (with one debug
    // line) while the class is not registered.
    Bo_ns::IBlockObject* MakeMember(const char* ClassName, uint32_t ID);
    static void DeleteMember(Bo_ns::IBlockObject*& Member);
    void DeleteConsoleMembers();
    void DeleteKeyCarrierCollector();
    // Whether this thread walks the unit container under its shared lock.
    bool IsWalkingUnits() const;
    IIOUnit* FindUnitUnlocked(uint32_t UnitID);
    IIOUnit* SearchPartUnit(std::u16string_view Key);
    // The remembered part units after one unit was made or changed its type: only that unit can take
    // a role over or give one up, so the others need no search.
    void PartUnitChanged(IIOUnit* Unit);
    // The number of units, also from within a walk of them.
    uint32_t UnitCountNow();
    // The tags of the ROUTER part's option list; false without a ROUTER.
    bool RouterOptionList(std::u16string_view ListName, std::vector<int32_t>& Values);
    uint32_t FillOptionList(std::u16string_view ListName, Bo_ns::TObjectsList& List);
    bool ConstFlag(std::u16string_view Name) { return GetConst(Name, nullptr, 0, 0) != 0; }
    Bo_ns::IUndoManager* UndoOf();
    bool IsConnectable(IIOUnit* Unit, uint32_t PartType, uint32_t PartMode, IIOUnit* PartUnit,
                       const UnicodeString& Filter, Bo_ns::TObjectsList* Interfaces);
    void ForEachKeyCarrier(uint8_t Mixer, const std::function<bool(IKeyCarrier*)>& Visit);

    // Members in the declared order.
    TConsoleNets FConsoleNets;
    TAPIDRegister FAPIDRegister;
    TAudioIDProvider* FFirstProvider = nullptr;
    TAudioIDProvider* FSecondProvider = nullptr;
    uint8_t FLoadCounter = 0;
    Bo_ns::TBVarString2 FName;
    Bo_ns::TBVarString2 FProjectID;
    Bo_ns::TBVVector<Bo_ns::TIBString<uint32_t, 16>> FEncBusNames;
    uint8_t FLoadOptions = 0;
    uint8_t FOptions = 0;
    uint32_t FOptions2 = 0;
    uint32_t FWizardOptions = 0;
    TLogicID* FLogicIDs[4] = {nullptr, nullptr, nullptr, nullptr};
    Bo_ns::IBlockObject* FDSPFrame = nullptr;
    Bo_ns::TBVVector<Bo_ns::THexNum<unsigned short>> FDSPChannels;
    TPXObjectVec FVirtualMixers;
    TPXObjectVec FMixerSnapshots;
    TPXObjectVec FSnapshotChannels;
    TPXObjectVec FSnapshotPositions;
    TPXObjectVec FVirtualKeys;
    TPXObjectVec FIOUnits;
    TPXObjectVec FThirdPartyUnits;
    TPXObjectVec FFaderEncoders;
    TPXObjectVec FOverrideValues;
    uint32_t FEventCode = 0;
    uint32_t FEventData = 0;
    Bo_ns::TItemIDProvider* FItemIDProvider = nullptr;
    std::map<uint8_t, std::vector<IPXObject*>> FChannelSetupMembers;
    std::deque<IPXObject*> FInputLogics;
    Vaqutil_ns::TVAQSyncObject FFitterLock{nullptr, 0};
    uint32_t FFittingSuspend = 0;
    uint32_t FFittingState = 0;
    uint32_t FFittingPending = 0;
    uint32_t FWidescreen = WidescreenUnknown;
    Bo_ns::IBlockObject* FLogic = nullptr;
    Bo_ns::IBlockObject* FAudio = nullptr;
    Bo_ns::IBlockObject* FFittingProcessor = nullptr;
    Bo_ns::IBlockObject* FTFTScheme = nullptr;
    Bo_ns::IBlockObject* FIOConfig = nullptr;
    Bo_ns::IBlockObject* FWebConfig = nullptr;
    TKeyCarrierCollector* FKeyCarrierCollector = nullptr;
    // Looked up by the key's view without making a string of it.
    struct TPartKeyHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view Key) const noexcept { return std::hash<std::u16string_view>{}(Key); }
    };
    // A role's unit by id (0: not known), or that none of that many units plays it in the data set of
    // that version.
    struct TPartUnitAnswer {
        uint32_t UnitID = 0;
        bool None = false;
        uint32_t Version = 0;
        uint32_t Units = 0;
        int32_t Priority = 0; // the unit's priority for the role
    };
    std::unordered_map<std::u16string, TPartUnitAnswer, TPartKeyHash, std::equal_to<>> FPartUnitCache;
    // Counts the clearings, so that a search the units' change overtook stores no answer.
    uint32_t FPartUnitClears = 0;
    Vaqutil_ns::TVAQSyncObject FPartUnitLock{nullptr, 0};
    Bo_ns::TItemID* FFitterRef = nullptr;
    // The units that entered the register, by id.
    std::map<uint16_t, IIOUnit*> FUnitRegister;
    // Own values of properties.
    uint32_t FLastChange = 0;
    int8_t FLevelDigt = 0;
    int8_t FLevelAnlg = 0;
    int8_t FLevelR128 = 0;
    bool FDestroying = false;

public:
    // ---- id exports, encoder buses, device queries and identifier upkeep
    // The short and the detailed id export: the logic, audio and pot sections (the detailed one then
    // a "[Channels.<device>.<mixer>]" section per virtual mixer). Nothing without a list.
    void ExportIDs(std::vector<UnicodeString>* Lines);
    void ExportIDs2(std::vector<UnicodeString>* Lines);
    // "(not selected)" for bus 0, the stored name, else "Encoder bus <n>".
    UnicodeString GetEncoderBusName(uint32_t Bus);
    Bo_ns::TBVVector<Bo_ns::TIBString<uint32_t, 16>>& GetEncoderBusNames() noexcept { return FEncBusNames; }
    // Stores (cut to 16 characters) or, with an empty text, removes the bus's name, after one undo
    // step on the name list; always true.
    bool SetEncoderBusName(uint32_t Bus, const UnicodeString& Text);
    // The fader encoder with the id, made at the end of the container when missing (no undo step);
    // null for id 0 or when none can be made.
    IEncoder* GetOrCreateFaderEncoder(uint32_t ID);
    // Compacts the device's logic ids within "MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"; the table's answer.
    int32_t CompressLogicIDs(bool Flag);
    // ---- ILogicIDProviding: the logic section's answers; 0 without one
    uint32_t GetLogicProviderCount(uint32_t Selector) override;
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) override;
    // The index-th of those providers of the kind: its logic id's value; 0 when there is none or it is not placed.
    uint32_t GetProvidedLogicID(uint32_t Kind, uint32_t Index) override;
    // Whether a unit has "RESOURCE.WIDESCREEN" 1; computed once and kept until the units change, the
    // device is read or the hardware database is updated.
    bool UsesWidescreenUnit();
    bool HasWideScreen() override { return UsesWidescreenUnit(); }
    // Whether an object of this device refers to a file resource of the project.
    bool UsesFileResources();
    // The sum of the units' resource counts of the selector; the units add entries to the list.
    uint32_t CountUnitResources(uint32_t Selector, Bo_ns::TObjectsList* List);
    // Appends an entry per unit of the device (edit object, block id, label, part type).
    static void ListUnitsWithLabels(IBaseDevice* Device, Bo_ns::TObjectsList& List);
    // The override value stored under the CRC-32 of the name as given; false leaves Value as it was.
    bool GetOverrideValue(const UnicodeString& Name, int32_t& Value);
    // Renumbering: the logic ids of type 31 of the device number are kept at it by the next change.
    void PrepareDeviceNumberChange(uint8_t Number);
    void ChangeDeviceNumber(uint8_t OldNumber, uint8_t NewNumber);
    // Keep the audio-id references consistent when a range loses or moves its numbers.
    void RemoveAudioID(TAudioID& Removed);
    // The same through the interface: an id that is no TAudioID clears nothing.
    void RemoveAudioID(IAudioID& Removed) override;
    void RenumberAudioIDs(IAudioIDProvider* Provider, uint32_t Count);
    void UpdateAudioID(TAudioID& Old, TAudioID& New);
    void ResetItemIDs();
    uint32_t GetHighestUsedNumber(bool FromGlobalObjects);
    bool HasForeignReferences(bool Incoming);
    int32_t CountGlobalLabels() override;
    bool IsLogicIDVisible(uint32_t ID);
    bool IsTFTKeyLogicAllowed(uint32_t A, uint32_t B);
    bool IsLogicFree(uint32_t Number) override { return IsLogicIDVisible(Number); }
    bool AcceptsTFTEntry(uint32_t Number) override { return IsTFTKeyLogicAllowed(Number, Number); }
    void RebuildWizardLogicLists() override;
    const Bo_ns::TObjectsList& GetHiddenLogicIDs() const noexcept { return FHiddenLogicIDs; }
    const Bo_ns::TObjectsList& GetAllowedTFTKeyLogics() const noexcept { return FAllowedTFTKeyLogics; }
    bool HasKeptLogicIDs() const noexcept { return FKeptLogicIDs != nullptr; }
    // Removes duplicate logic provider ids (Fix) and writes the report beside the project file as
    // "LOGIC_DEDUPLICATE_<label's letters and digits>.txt"; the path written goes to OutPath. The
    // registry's answer; 0 and nothing written while the project has no file.
    int32_t WriteLogicDeduplicateFile(bool Fix, UnicodeString* OutPath);
    // After-load repairs of older data: they report and record no undo step.
    void CorrectLogicBaseAddresses() override;
    void RemoveInvalidOutputRoutings() override;

private:
    // Switching "SendLogicControl" on is kept only while the project has a free logic sender.
    void SendLogicControlBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                                      const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);

    Bo_ns::TObjectsList FHiddenLogicIDs;
    Bo_ns::TObjectsList FAllowedTFTKeyLogics;
    // The logic ids kept at their number by a device-number change, by address (never dereferenced).
    std::unique_ptr<std::unordered_set<const void*>> FKeptLogicIDs;

public:
    // ---- the audio section as the channels reach it
    IAudio* GetDeviceAudio() override;
    // ---- console nets, virtual mixers, snapshot state, channel levels and physical faders
    // The net map: (mixer number << 16) + net index -> the units mounted on that net's console.
    using TNetMap = std::map<uint32_t, Bo_ns::TObjectsList>;
    void BuildNetMap(TNetMap& Map);
    // The numbering pass of one mixer over the net map; the output lists of every entry appended to Output.
    uint32_t NumberMixerFaders(IVirtualMixer* Mixer, uint8_t Number, TNetMap& Map, Bo_ns::TObjectsList* Output,
                               IPXObject* LeaveOut);
    void AssociatePhysicalFaders(TNetMap& Map, IPXObject* LeaveOut);
    // Resizes the mixer snapshots to "RESOURCE.MAX_MIXER_SNAPSHOTS" and numbers them from 1.
    void ResizeMixerSnapshots();
    void LevelDigtChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                          const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void LevelAnlgChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                          const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void LevelR128Changed(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                          const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    // Applies the level to the port channels of every unit whose I/O type the test accepts.
    void ApplyLevelToUnits(int8_t Level, const char16_t* ListName, bool (*Accepts)(int32_t));
    // ---- device kinds, clone settings and the checks after loading
    // Raised at every stamp of "LastChange" (in memory only): two changes within one second differ.
    uint64_t GetChangeCount() const noexcept { return FChangeCount; }
    uint32_t ListDSPModules(std::vector<IPXObject*>& List) override { return 0; }
    // The configuration as a device takes it (the DSP fitting first; a failed fitting is told to the progress
    // window and the log); the stream is emptied on failure.
    bool WriteDeviceConfig(Platform::TStream* Stream, const std::function<void(int64_t, int64_t)>& Progress,
                           bool Forced) override;
    // No firmware support data is kept: every module is taken as supported.
    int32_t ListUnsupportedModules(uint32_t FirmwareVersion, std::vector<TUnsupportedModule>& List) override {
        return 0;
    }
    virtual bool CanTransferDefault() { return true; }
    // Web configuration id, fitter, console nets and unit check, lists, snapshot positions, fitting state.
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    // Repairs units of missing mixers, surface units mounted nowhere and units of parts no longer
    // offered; each repair appends a line to the project's report text.
    void ValidateIOUnits();
    // Creates the wizard data and helper when needed and lets the helper refresh them.
    void UpdateWizardData() override;
    IWizardData* GetWizardDataIntf() noexcept { return FWizardData; }
    // The part types listed under the name: the CONTROLLER part's list, else the database's global
    // one, appended; whether the result holds any.
    bool ListPartTypes(std::u16string_view Name, std::vector<uint32_t>& Types);
    // ---- what the DSP fitting asks of the device
    IFittingProcessor* GetDSPFitter() override;
    ILogic* GetDeviceLogic() override;
    IVirtualMixer* GetVirtualMixerAt(uint32_t Index) override;

protected:
    // Whether a port of the unit with the resource "RESOURCE.MOUNT" is wired.
    virtual bool HasMountConnection(IIOUnit* Unit);

private:
    friend class TNetDevice;
    friend class TCloneDevice;
    friend class TUnsupportedDevice;
    void LastChangeStamped(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                           const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    // Base stream and "ForceLoadCounter" inside "Values".
    int16_t StreamShortValues(Bo_ns::TBlockFilter* Filter);
    IWizardData* FWizardData = nullptr;             // owned (Release)
    IWizardsConfigHelper* FWizardsHelper = nullptr; // owned (Release)
    uint64_t FChangeCount = 0;

public:
    // ---- a device the project manager makes by kind
    // The handler the device tells of its hardware fitting.
    void SetFittingHandler(const TPXFittingHandler& Handler) { FFittingHandler = Handler; }
    const TPXFittingHandler& GetFittingHandler() const noexcept { return FFittingHandler; }

private:
    TPXFittingHandler FFittingHandler;

public:
    // ---- hardware fitting, unit connections, resource clouds, route search and signal routing
    // The fitter record "HWFtr_<label>" the device points at, made when the reference does not resolve.
    IHWFitter* GetCurrentFitter() override;
    // Deletes the device's fitter record from the hardware database.
    virtual void DelFitter();
    // Runs a fitting (flags to the fitter's run): 5 while suspended (counted), a held state unchanged,
    // else the state the run ends in (3: no ROUTER or an error, 4: fitted).
    uint32_t DoUpdateHWFitting(uint8_t Flags) override;
    uint32_t UpdateHWFitting(uint8_t Flags) { return DoUpdateHWFitting(Flags); }
    // A held state of 3 or 4 becomes 0.
    void ResetFittingState() override;
    // Suspension of fitting runs; the last end runs once when runs were asked for meanwhile. The new depth.
    uint32_t BeginFittingUpdate();
    uint32_t EndFittingUpdate();
    uint32_t GetFittingPendingCount() const noexcept { return FFittingPending; }
    // The id of the fitter record the reference names (0: none).
    uint32_t GetFitterRecordID();
    // The device's event handler is set while its code word is not 0; it is called with its data word, the
    // value, the event code and the object.
    using TDeviceEventCallback = std::function<void(uint32_t Data, uint32_t Value, int32_t Code, void* Object)>;
    void SetEventCallback(TDeviceEventCallback Callback) { FEventCallback = std::move(Callback); }
    // The handler first, then every unit's event hook in container order.
    void RaiseDeviceEvent(uint32_t Value, int32_t Code, void* Object);
    // Resets the fitting state, then passes the object and the words to every unit's notification hook.
    void NotifyUnits(Bo_ns::IVAQClass* Object, intptr_t A = 0, intptr_t B = 0);
    // Wires a free interface of P (of the resource; all when empty) to a fitting one of Q; the connect
    // operation's result (1), or 0.
    int32_t ConnectPartInterfaces(IIOUnit* P, IIOUnit* Q, std::u16string_view Resource, bool Flag);
    // Wires a free interface of P to Q's interface; 1, or 0 when none can be.
    int32_t ConnectTwoPartInterfaces(IIOUnit* P, IIOUnit* Q, uint16_t Interface, bool Flag);
    // Appends the centre and the units that share the resource with it over their wires and sub-units;
    // the entries in the list, or 0.
    uint32_t CollectResourceCloud(uint32_t Centre, Bo_ns::TObjectsList& List, std::u16string_view Resource, bool Force);
    // The current fitter's messages into the list (cleared first) and as lines to the progress monitor.
    void ListFitterMessages(Bo_ns::TObjectsList* List);
    // Keeps the paths whose every link carries the required amount of the resource, ordered by their
    // bottleneck (smallest first; of equal bottlenecks the later path). The number kept.
    int32_t FilterResourceRoutes(TNodePaths& Paths, std::u16string_view Resource, int32_t Required);
    // Keeps the one path with the smallest link value (of equal values the later path) and gives that
    // value; the number kept (0 leaves Best as it was).
    int32_t GetBestResourceRoute(TNodePaths& Paths, std::u16string_view Resource, int32_t& Best) override;
    // Clears the routing, fits the device anew and routes every DSP signal of every unit to the master
    // unit; false when the fitting or a route failed. The fitter's messages go to the monitor list.
    virtual bool UpdateSignalRouting(Bo_ns::TObjectsList* Monitor = nullptr);
    void ClearSignalRouting();
    // Writes the path into the units' routing (a: audio id, b: channel count) and logs it; 1.
    int32_t LogRoute(const TNodePath& Path, bool Output, uint32_t A, uint16_t B, std::u16string_view Name);

protected:
    // The network of the units over the links whose ports carry the connection kinds (the unit-network
    // calculator of the device).
    virtual void BuildUnitNetwork(const TInterfaceTypeFilter& Kinds, TUnitNeighborMap& Neighbors);

private:
    UnicodeString FitterRecordName();
    // Gives the ROUTER unit the id 1 (and the unit of id 1 the ROUTER's), references following.
    void MoveRouterToFirstID(uint32_t RouterID);
    void RenumberDeviceUnit(uint32_t OldID, uint32_t NewID);
    void RunFitting(IHWFitter* Fitter, uint8_t Flags);
    std::vector<uint32_t> SnapshotUnitIDs();
    uint32_t CollectCloudOf(uint32_t Centre, Bo_ns::TObjectsList& List, std::u16string_view Resource, bool Force,
                            uint32_t Depth);
    // The one choice of a route: the key of the best accepted path, of equal keys the later one.
    static int32_t ChooseRoute(const int32_t* Keys, const int32_t* Indexes, int32_t Count);
    uint32_t FFitterRecord = 0;
    TDeviceEventCallback FEventCallback;

public:
    // ---- what a unit's mode switch, exchange and deletion ask of the device
    // The bracket around a unit's rebuild (nestable); the end of the outermost one refreshes the device's views of
    // its units, as the refresh after a unit's initialisation does: the widescreen answer, the part-unit cache and
    // the input-logic list are made anew on their next use.
    void BeginUnitUpdate(IIOUnit* Unit) override;
    void EndUnitUpdate(IIOUnit* Unit) override;
    void RefreshAfterUnitInit(IIOUnit* Unit) override;
    uint32_t GetUnitUpdateDepth() const noexcept { return FUnitUpdateDepth; }
    // A unit that became a console unit gets its console net, one that stopped being one loses it (an undo step on
    // the net list); the part units are looked up anew.
    void UnitClassChanged(IIOUnit* Unit, int32_t OldClass, int32_t NewClass) override;
    void UnitModeChanged(IIOUnit* Unit) override;
    // The unit's position among the device's units of its part (any mixer) and their count; a reserved unit is not
    // among them: count 0.
    uint32_t GetPartOrdinal(IIOUnit* Unit, uint32_t& Count) override;
    // A unit being deleted: its console net goes (an undo step on the net list) and the views are refreshed; then
    // its id leaves the unit register and the part-unit cache.
    void ReleaseUnitHolds(IIOUnit* Unit) override;
    void ReleaseUnitID(IIOUnit* Unit) override;
    void UnitIDsChanged(uint32_t FirstID, uint32_t SecondID) override;

private:
    void RefreshUnitViews();
    uint32_t FUnitUpdateDepth = 0;
    // The one unit the open update bracket rebuilds; null when it rebuilds several.
    IIOUnit* FUnitUpdateUnit = nullptr;

public:
    // ---- what the other parts ask of the device's own objects
    // The processing objects by object ID: a fixed processing of the audio section, a level detector of the
    // logic, a fader channel of the audio section with "MultiChannel" set, a downmix of the audio section.
    IFixedProc* FindFixedProc(uint32_t ID) override;
    ILevelDetect* FindLevelDetect(uint32_t ID) override;
    IFaderCh* FindMultiChFaderCh(uint32_t ID) override;
    IDownmix* FindDownmix(uint32_t ID) override;
    // The project's talkback system when this device is its matrix device, and that system's member with the
    // number; null otherwise.
    ITalkbackSystem* GetHostedTalkbackSystem() override;
    IPXObject* FindTalkbackMember(uint32_t ID) override;
    // The address of the logic's system function (kind 9) whose offset is the number; 0 without logic.
    uint16_t GetSystemLogicAddress(uint32_t Number) override;
    // The fader encoder with the id, made when missing (as GetOrCreateFaderEncoder); null for 0.
    IPXObject* GetFaderEncoderByNumber(uint32_t Number) override;
    // After a unit's settings were copied: the views of the units are made anew on their next use.
    void RefreshUnits() override { RefreshUnitViews(); }
    // A console (kind 7) is a device on the console network.
    bool IsInConsoleNetwork() override { return IsConsole(); }
    // The deletion of the unit by its id when it is this device's unit of that id.
    bool DeleteIOUnit(IIOUnit* Unit) override;
    // A new plain unit of the part type (undo step "Insert IOUnit"): at the block id, or the lowest free one for 0.
    // Null when it could not be made, and for a component or child of an owner unit (a package's are stored ones).
    IIOUnit* CreateIOUnit(uint32_t PartType, uint16_t Number, uint16_t OwnerID, bool AsComponent,
                          uint16_t BlockID) override;

private:
    // The device's fader encoder element with the id, made when missing; null for 0.
    Bo_ns::IBlockObject* FaderEncoderElement(uint32_t ID);
};

} // namespace Pxd_ns
