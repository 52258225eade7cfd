// TDeviceLink and TDeviceLinks: a link from an output port of a unit of one device to the input port of a unit of
// another (MADI or Interlink), and the project's list of them with its checks, repairs and settings upkeep.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Pxd_ns {

class TAudioID;
class TIOChannel;
class TIOUnit;

// Check results of a link.
namespace DeviceLinkStatus {
inline constexpr int32_t Valid = 0;
inline constexpr int32_t NotExamined = 1;
inline constexpr int32_t SourceWideOnly = 101;
inline constexpr int32_t TargetWideOnly = 102;
inline constexpr int32_t SourceEmpty = 105;
inline constexpr int32_t TargetEmpty = 106;
inline constexpr int32_t BothEmpty = 107;
inline constexpr int32_t CountMismatch = 108;
} // namespace DeviceLinkStatus

// "Source" (the first channel of the sending port), "Target" (the first channel of the receiving
// port) and "LinkType" (2 MADI, 3 Interlink) in "Values". The check status is not stored: 1 until
// the list examined the link. Links are one-way; the two-way flag stays false.
class TDeviceLink : public TPXObject, public IDeviceLink {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDeviceLink";
    static constexpr int32_t MADILink = 2;
    static constexpr int32_t InterlinkLink = 3;

    explicit TDeviceLink(Bo_ns::IBlockObject* Parent);
    ~TDeviceLink() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool IsCompatibleRef(ILogicID*, ILogicID*) override { return true; }
    // Both ids look up their providers again.
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"DL"; }
    // From another link: "Source", "Target" and "LinkType".
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    IPXObject* GetPXObject() override { return this; }
    TAudioID& GetSource() noexcept { return *FSource; }
    TAudioID& GetTarget() noexcept { return *FTarget; }
    void SetLinkType(int32_t Type) noexcept { FLinkType = Type; }
    // ---- what a unit's mode switch asks of the link
    int32_t GetLinkType() override { return FLinkType; }
    // The unit of the end's channel, or null.
    IIOUnit* GetLinkEndUnit(bool Target) override;
    // An end's value on a MADI link is the MADI mode of its unit: 1 in the 32-channel mode, 0 in the other; -1 for
    // an end without a MADI channel, a link of another type or a link outside a list. Setting 0 or 1 switches the
    // end's unit to that mode (the list's mode switch, with its undo step); other values change nothing.
    int32_t GetLinkEndValue(bool Target) override;
    void SetLinkEndValue(bool Target, int32_t Value) override;
    // Stores the list's examination of the link.
    void UpdateStatus(IDeviceLinks* List);
    int32_t GetStatus() const noexcept { return FStatus; }
    bool IsTwoWay() const noexcept { return FTwoWay; }

private:
    std::unique_ptr<TAudioID> FSource;
    std::unique_ptr<TAudioID> FTarget;
    int32_t FLinkType = 0;
    int32_t FStatus = DeviceLinkStatus::NotExamined;
    bool FTwoWay = false;
};

// Child 7 ("DeviceLink") of the project's global data. A link is found under the first channel of
// its ports; a link is examined anew at every check (a stored status only tells the last result).
class TDeviceLinks : public TPXObjectVec, public IDeviceLinks {
public:
    static constexpr uint32_t ListID = 7;
    // The unit-channel filters: inputs, outputs, and a two-channel channel counted twice.
    static constexpr uint32_t InputsFilter = 1u << 2;
    static constexpr uint32_t OutputsFilter = 1u << 3;
    static constexpr uint32_t CountedFilter = 1u << 1;

    explicit TDeviceLinks(Bo_ns::IBlockObject* Parent);
    ~TDeviceLinks() override;

    // ---- IDeviceLinks
    Bo_ns::IBOBaseVector* GetObjectVec() override { return this; }
    bool SetChannelStereo(IPXChannel* Channel, bool On) override;
    bool PushSettingsToPeer(IPXChannel* Channel) override;
    IPXChannel* GetPeerChannel(IPXChannel* Channel) override;
    bool IsChannelLinked(IPXChannel* Channel) override;
    bool RemoveUnitLinks(IIOUnit* Unit) override;
    bool GetUnitLinks(IIOUnit* Unit, IDeviceLink*& Outgoing, IDeviceLink*& Incoming) override;
    int32_t GetHighestRoutedIndex(IDeviceLink* Link) override;
    IIOUnit* GetPeerUnit(IDeviceLink* Link, IIOUnit* Unit) override;
    // Both fail with an invalid-argument error for a null or non-MADI channel.
    bool IsMADI64(IPXChannel* Channel) override;
    bool SetMADIMode(IPXChannel* Channel, bool Wide) override;
    bool GetUnitName(IPXObject* Object, UnicodeString& Text) override;
    uint32_t ListLinkableUnits(IBaseDevice* Device, Bo_ns::TObjectsList& List) override;
    TDLPort GetPort(IPXObject* Object, bool Input) override;
    int32_t GetNodeKind(IPXObject* Object) override;
    bool CanLink(IAudioID* A, int32_t KindA, IAudioID* B, int32_t KindB) override;
    IDeviceLink* FindLinkBySource(IAudioID* ID) override { return FindLink(ID, true); }
    IDeviceLink* FindLinkByTarget(IAudioID* ID) override { return FindLink(ID, false); }
    // Fails with the invalid-argument error for a MADI link whose ends are no MADI channels.
    int32_t CheckLink(IDeviceLink* Link) override;
    bool ValidateLink(IDeviceLink* Link) override;
    bool AddLink(IDeviceLink* Link) override;
    uint32_t GetResultMessageID() override { return FResultMessageID; }

    // The same-unit return partner of the id: the first id of the channel at the id's index on the
    // opposite side of its unit; empty when there is none.
    TAudioID PeerAudioID(TAudioID& ID);
    IDeviceLink* FindLinkForAudioID(IAudioID* ID);
    IDeviceLink* FindLinkForChannel(TIOChannel* Channel);
    // The part numbers listed under "DEVICELINK_PARTTYPES" when last read.
    const std::vector<uint32_t>& GetLinkParts() const noexcept { return FLinkParts; }

private:
    IDeviceLink* FindLink(IAudioID* ID, bool BySource);
    bool RepairChannelCount(TDeviceLink& Link);
    void SyncUnitLinks(TIOUnit* Unit, bool Outputs);
    void PushMADISettings(TIOUnit* Unit, bool Outputs);
    void PushInterlinkSettings(TIOUnit* A, TIOUnit* B, bool Outputs);
    void ReadLinkParts();
    bool IsLinkPart(uint32_t PartNumber) const;
    // The number of the unit's channels of the part in its current mode that a MADI port counts.
    int32_t CountMADIChannels(TIOUnit& Unit);
    // The unit's mode word becomes (word and not Mask) or Bits, with an undo step; false when unchanged. The ends
    // of the list's links (and of the extra link) on the unit keep naming their channels.
    bool SwitchUnitMode(TIOUnit& Unit, uint32_t Bits, uint32_t Mask, TDeviceLink* Extra);

    // "DLUnitTypes": the part numbers of units that can be linked.
    std::vector<uint32_t> FLinkParts;
    uint32_t FResultMessageID = 0;
    // The link under validation (not yet in the list), whose ends a mode switch keeps too.
    TDeviceLink* FValidating = nullptr;
};

// The audio id of the other direction of the id's unit port, as a link is kept under it: for an output id the
// first audio id of the first input channel of the unit that holds the id's channel, for an input id that of its
// first output channel. Empty for an id that is not set, that has no channel, or whose unit has no channel of the
// other direction.
TAudioID GetLinkCounterpartID(TAudioID& ID);

} // namespace Pxd_ns
