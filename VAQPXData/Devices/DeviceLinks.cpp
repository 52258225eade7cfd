// TDeviceLink and TDeviceLinks: links between the MADI and Interlink ports of two devices, found under the first
// channel of a port, examined against the hardware, repaired by a unit's mode and kept with equal channel settings.
#include "VAQPXData/Devices/DeviceLinks.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Devices/Administration.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <stdexcept>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

using namespace DeviceLinkStatus;

constexpr uint32_t LinkResultMessageID = 0x8102001e;
constexpr uint32_t LinkLogCode = 0x2004;
constexpr int32_t LinkMADIWideCount = 32;
constexpr int32_t LinkMADINarrowCount = 28;
constexpr const char16_t* LinkMADIError =
    u"Failed to check number of MADI channels! Got invalid parameter, \"Channel\" is NULL or not a MADI channel!";

TIOChannel* LinkChannelOf(IAudioID* ID) {
    if (ID == nullptr || ID->IsAudioIDEmpty())
        return nullptr;
    IBlockObject* Source = ID->GetSourceObject();
    return Source != nullptr ? dynamic_cast<TIOChannel*>(Source) : nullptr;
}

TIOChannel* LinkChannelOf(IPXChannel* Channel) {
    return Channel != nullptr ? dynamic_cast<TIOChannel*>(Channel) : nullptr;
}

TAudioID* LinkFirstID(TIOChannel* Channel) {
    IAudioID* ID = Channel != nullptr ? Channel->GetAudioID(0) : nullptr;
    return ID != nullptr ? dynamic_cast<TAudioID*>(ID) : nullptr;
}

TIOUnit* LinkUnitOf(TIOChannel* Channel) {
    return Channel != nullptr ? Channel->GetOwnerUnit() : nullptr;
}

uint32_t LinkSideFilter(bool Outputs) noexcept {
    return Outputs ? TDeviceLinks::OutputsFilter : TDeviceLinks::InputsFilter;
}

uint32_t LinkCount(TIOUnit* Unit, uint32_t Filter) {
    return Unit != nullptr ? Unit->BuildChannelList(Filter) : 0;
}

TIOChannel* LinkUnitChannel(TIOUnit* Unit, uint32_t Index, uint32_t Filter) {
    if (Unit == nullptr || Index >= Unit->BuildChannelList(Filter))
        return nullptr;
    const uint32_t Position = Unit->GetChannelListEntry(Index, Filter);
    return dynamic_cast<TIOChannel*>(Unit->GetChannels()->GetByIndex(Position));
}

int32_t LinkIndexOf(TIOUnit* Unit, TIOChannel* Channel, uint32_t Filter) {
    if (Unit == nullptr || Channel == nullptr)
        return -1;
    const int32_t Position = Unit->GetChannels()->GetIndexOf(Channel);
    return Position < 0 ? -1 : Unit->GetChannelListPosition(static_cast<uint32_t>(Position), Filter);
}

bool LinkIsMADIType(int32_t IOType) noexcept {
    return IOType == 13 || IOType == 14;
}

bool LinkIsInterlinkType(int32_t IOType) noexcept {
    return IOType == 15 || IOType == 16;
}

TDeviceLink* LinkOf(IDeviceLink* Link) {
    return Link != nullptr ? dynamic_cast<TDeviceLink*>(Link) : nullptr;
}

// The channel at an end of the link, its provider looked up again first: the unit may have rebuilt its channels
// since the id last looked.
TIOChannel* LinkEndChannel(TDeviceLink* Link, bool Source) {
    if (Link == nullptr)
        return nullptr;
    TAudioID& End = Source ? Link->GetSource() : Link->GetTarget();
    if (End.IsSet())
        End.RefreshAudioID();
    return LinkChannelOf(&End);
}

} // namespace

// ---- a link

TDeviceLink::TDeviceLink(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(FindPXClassID("TDeviceLink"));
    SetElemName(u"DeviceLink");
    FSource = std::make_unique<TAudioID>(this, AudioObjectIDRegisterOf(*this), u"Source");
    FTarget = std::make_unique<TAudioID>(this, AudioObjectIDRegisterOf(*this), u"Target");
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Source", FSource.get()),
        PropObject(u"Target", FTarget.get()),
        PropMember(u"LinkType", FLinkType, ttypInt32),
    };
    AddProperties(Props);
}

TDeviceLink::~TDeviceLink() = default;

IVAQClass* TDeviceLink::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TDeviceLink(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

IVAQClass* TDeviceLink::Clone(uint8_t) {
    auto* Copy = new TDeviceLink(GetParent());
    Copy->CopyPropertiesFrom(this);
    return static_cast<TPXObject*>(Copy);
}

int16_t TDeviceLink::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        if (Values->GetPropertyIO() != nullptr)
            Values->DoIOPropertyManager(this);
    });
}

void TDeviceLink::AfterReadHook(TBlockFilter*) {
    FSource->SetDeviceID(FSource->GetDeviceID());
    FTarget->SetDeviceID(FTarget->GetDeviceID());
}

int32_t TDeviceLink::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TDeviceLink*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    FSource->CopyFields(*Other->FSource);
    FTarget->CopyFields(*Other->FTarget);
    FLinkType = Other->FLinkType;
    return 1;
}

void TDeviceLink::UpdateStatus(IDeviceLinks* List) {
    if (List != nullptr)
        FStatus = List->CheckLink(this);
}

IIOUnit* TDeviceLink::GetLinkEndUnit(bool Target) {
    return LinkUnitOf(LinkEndChannel(this, !Target));
}

int32_t TDeviceLink::GetLinkEndValue(bool Target) {
    IBlockObject* Parent = GetParent();
    auto* List = Parent != nullptr ? dynamic_cast<TDeviceLinks*>(Parent) : nullptr;
    TIOChannel* Channel = LinkEndChannel(this, !Target);
    if (FLinkType != MADILink || List == nullptr || Channel == nullptr || !LinkIsMADIType(Channel->GetIOType()))
        return -1;
    try {
        return List->IsMADI64(Channel) ? 1 : 0;
    } catch (const std::invalid_argument& Error) {
        ::VAQLog(LinkLogCode, u"%s", UnicodeString::FromUtf8(Error.what()));
        return -1;
    }
}

void TDeviceLink::SetLinkEndValue(bool Target, int32_t Value) {
    if (Value != 0 && Value != 1)
        return;
    IBlockObject* Parent = GetParent();
    auto* List = Parent != nullptr ? dynamic_cast<TDeviceLinks*>(Parent) : nullptr;
    TIOChannel* Channel = LinkEndChannel(this, !Target);
    if (FLinkType != MADILink || List == nullptr || Channel == nullptr)
        return;
    try {
        List->SetMADIMode(Channel, Value == 1);
    } catch (const std::invalid_argument& Error) {
        ::VAQLog(LinkLogCode, u"%s", UnicodeString::FromUtf8(Error.what()));
    }
}

// ---- the list

TDeviceLinks::TDeviceLinks(IBlockObject* Parent)
    : TPXObjectVec(FindPXClassID("TDeviceLink"), Parent, ListID, u"DeviceLink", 0),
      FResultMessageID(LinkResultMessageID) {
    ReadLinkParts();
}

TDeviceLinks::~TDeviceLinks() = default;

void TDeviceLinks::ReadLinkParts() {
    FLinkParts.clear();
    if (IPXHWDBPort* Port = GetHWDBPort())
        Port->GetKeyTerms(u"DEVICELINK_PARTTYPES", FLinkParts);
}

bool TDeviceLinks::IsLinkPart(uint32_t PartNumber) const {
    return std::find(FLinkParts.begin(), FLinkParts.end(), PartNumber) != FLinkParts.end();
}

IDeviceLink* TDeviceLinks::FindLink(IAudioID* ID, bool BySource) {
    auto* Probe = ID != nullptr ? dynamic_cast<TAudioID*>(ID) : nullptr;
    if (Size() == 0 || Probe == nullptr || Probe->IsAudioIDEmpty())
        return nullptr;
    // Links are kept under the first channel of a port.
    if (TIOChannel* Channel = LinkChannelOf(Probe)) {
        const int32_t Type = Channel->GetIOType();
        if (LinkIsMADIType(Type) || LinkIsInterlinkType(Type)) {
            TIOChannel* First = LinkUnitChannel(LinkUnitOf(Channel), 0, LinkSideFilter(Probe->IsOutput()));
            if (TAudioID* FirstID = LinkFirstID(First))
                Probe = FirstID;
        }
    }
    for (uint32_t Index = 0, Count = Size(); Index < Count; ++Index) {
        auto* Link = CachedCast<TDeviceLink>(GetByIndex(Index));
        if (Link == nullptr)
            continue;
        TAudioID& End = BySource ? Link->GetSource() : Link->GetTarget();
        if (TAudioID::IsSameSource(End, *Probe) && End.GetSubChannel() == Probe->GetSubChannel())
            return Link;
    }
    return nullptr;
}

IDeviceLink* TDeviceLinks::FindLinkForAudioID(IAudioID* ID) {
    if (ID == nullptr)
        return nullptr;
    return ID->IsOutput() ? FindLinkBySource(ID) : FindLinkByTarget(ID);
}

IDeviceLink* TDeviceLinks::FindLinkForChannel(TIOChannel* Channel) {
    return Channel != nullptr ? FindLinkForAudioID(LinkFirstID(Channel)) : nullptr;
}

bool TDeviceLinks::SetChannelStereo(IPXChannel* Channel, bool On) {
    TIOChannel* Own = LinkChannelOf(Channel);
    TIOUnit* Unit = LinkUnitOf(Own);
    if (Unit == nullptr)
        return false;
    ITBChannel* Handle = Own;
    return static_cast<IIOUnit*>(Unit)->SetChannelStereo(Handle, On);
}

bool TDeviceLinks::PushSettingsToPeer(IPXChannel* Channel) {
    TIOChannel* Own = LinkChannelOf(Channel);
    TIOChannel* Peer = LinkChannelOf(GetPeerChannel(Channel));
    return Own != nullptr && Peer != nullptr && Own->CopySettingsTo(Peer);
}

IPXChannel* TDeviceLinks::GetPeerChannel(IPXChannel* Channel) {
    TIOChannel* Own = LinkChannelOf(Channel);
    TAudioID* ID = LinkFirstID(Own);
    auto* Link = LinkOf(FindLinkForAudioID(ID));
    if (Link == nullptr)
        return nullptr;
    const bool Output = ID->IsOutput();
    TIOChannel* Far = LinkEndChannel(Link, !Output);
    if (Far == nullptr)
        return nullptr;
    const int32_t Index = LinkIndexOf(LinkUnitOf(Own), Own, LinkSideFilter(Output));
    if (Index < 0)
        return nullptr;
    return LinkUnitChannel(LinkUnitOf(Far), static_cast<uint32_t>(Index), LinkSideFilter(!Output));
}

bool TDeviceLinks::IsChannelLinked(IPXChannel* Channel) {
    return FindLinkForChannel(LinkChannelOf(Channel)) != nullptr;
}

TAudioID TDeviceLinks::PeerAudioID(TAudioID& ID) {
    TIOChannel* Channel = ID.IsSet() ? LinkChannelOf(&ID) : nullptr;
    TIOUnit* Unit = LinkUnitOf(Channel);
    const bool Output = ID.IsOutput();
    const int32_t Index = LinkIndexOf(Unit, Channel, LinkSideFilter(Output));
    TAudioID* Peer =
        Index < 0 ? nullptr : LinkFirstID(LinkUnitChannel(Unit, static_cast<uint32_t>(Index), LinkSideFilter(!Output)));
    if (Peer == nullptr)
        return TAudioID(0u, 0u);
    return TAudioID(*Peer);
}

TAudioID GetLinkCounterpartID(TAudioID& ID) {
    TIOChannel* Channel = ID.IsSet() ? LinkChannelOf(&ID) : nullptr;
    TAudioID* Counterpart = LinkFirstID(LinkUnitChannel(LinkUnitOf(Channel), 0, LinkSideFilter(!ID.IsOutput())));
    if (Counterpart == nullptr)
        return TAudioID(0u, 0u);
    return TAudioID(*Counterpart);
}

bool TDeviceLinks::GetUnitLinks(IIOUnit* Unit, IDeviceLink*& Outgoing, IDeviceLink*& Incoming) {
    auto* Own = Unit != nullptr ? dynamic_cast<TIOUnit*>(Unit) : nullptr;
    if (Own == nullptr)
        return false;
    bool Found = false;
    TIOChannel* In = LinkUnitChannel(Own, 0, InputsFilter);
    if (auto* Link = LinkOf(FindLinkForChannel(In)); Link != nullptr && LinkEndChannel(Link, false) == In) {
        Incoming = Link;
        Found = true;
    }
    TIOChannel* Out = LinkUnitChannel(Own, 0, OutputsFilter);
    if (auto* Link = LinkOf(FindLinkForChannel(Out)); Link != nullptr && LinkEndChannel(Link, true) == Out) {
        Outgoing = Link;
        Found = true;
    }
    return Found;
}

bool TDeviceLinks::RemoveUnitLinks(IIOUnit* Unit) {
    auto* Own = Unit != nullptr ? dynamic_cast<TIOUnit*>(Unit) : nullptr;
    if (Own == nullptr || !IsLinkPart(Own->GetPartNumber()))
        return false;
    bool Removed = false;
    for (uint32_t Filter : {InputsFilter, OutputsFilter}) {
        auto* Link = LinkOf(FindLinkForChannel(LinkUnitChannel(Own, 0, Filter)));
        if (Link == nullptr)
            continue;
        Delete(static_cast<IBlockObject*>(Link));
        Removed = true;
    }
    return Removed;
}

int32_t TDeviceLinks::GetHighestRoutedIndex(IDeviceLink* Link) {
    TDeviceLink* Own = LinkOf(Link);
    if (Own == nullptr)
        return -1;
    auto RoutedIndex = [](TAudioID& End) -> int32_t {
        TIOUnit* Unit = LinkUnitOf(LinkChannelOf(&End));
        IBaseDevice* Device = Unit != nullptr ? End.GetSourceDevice() : nullptr;
        IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
        ITBChannel* Routed = Audio != nullptr ? Audio->FindRoutedUnitChannel(Unit->GetID()) : nullptr;
        IPXObject* Object = Routed != nullptr ? Routed->GetChannelPXObject() : nullptr;
        auto* Channel = Object != nullptr ? dynamic_cast<TIOChannel*>(Object) : nullptr;
        return LinkIndexOf(Unit, Channel, CountedFilter | OutputsFilter);
    };
    return std::max(RoutedIndex(Own->GetSource()), RoutedIndex(Own->GetTarget()));
}

IIOUnit* TDeviceLinks::GetPeerUnit(IDeviceLink* Link, IIOUnit* Unit) {
    TDeviceLink* Own = LinkOf(Link);
    TIOUnit* Source = LinkUnitOf(LinkEndChannel(Own, true));
    TIOUnit* Target = LinkUnitOf(LinkEndChannel(Own, false));
    if (Unit == nullptr || Source == nullptr || Target == nullptr)
        return nullptr;
    return static_cast<IIOUnit*>(Target) != Unit ? static_cast<IIOUnit*>(Target) : static_cast<IIOUnit*>(Source);
}

// ---- MADI modes

int32_t TDeviceLinks::CountMADIChannels(TIOUnit& Unit) {
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr)
        return -1;
    const uint32_t Word = Unit.GetModeBits();
    uint32_t Bits = Word;
    std::vector<TPXPartMode> Modes;
    if (Port->ListPartModes(Unit.GetPartNumber(), Modes))
        for (const TPXPartMode& Mode : Modes)
            if ((Mode.ActiveFctBlockBits & Mode.BitFilter) == (Word & Mode.BitFilter)) {
                Bits = Mode.ActiveFctBlockBits;
                break;
            }
    return Port->CountPartChannels(Unit.GetPartNumber(), Bits, {63}, {14});
}

bool TDeviceLinks::IsMADI64(IPXChannel* Channel) {
    TIOChannel* Own = LinkChannelOf(Channel);
    TAudioID* ID = LinkFirstID(Own);
    TIOUnit* Unit = LinkUnitOf(Own);
    if (ID == nullptr || !ID->IsSet() || !ID->HasIOType13Or14() || Unit == nullptr)
        throw std::invalid_argument(UnicodeString(LinkMADIError).ToUtf8());
    return CountMADIChannels(*Unit) == LinkMADIWideCount;
}

bool TDeviceLinks::SwitchUnitMode(TIOUnit& Unit, uint32_t Bits, uint32_t Mask, TDeviceLink* Extra) {
    const uint32_t Word = Unit.GetModeBits();
    const uint32_t Next = (Word & ~Mask) | Bits;
    if (Next == Word)
        return false;
    // The link ends on the unit, by their place among the unit's channels of their side: the unit's range may
    // move when its channels are built again, and the ends keep naming the same channels.
    struct TEnd {
        TAudioID* ID;
        bool Output;
        int32_t Index;
    };
    std::vector<TEnd> Ends;
    auto Note = [&](TDeviceLink* Link) {
        for (TAudioID* End : {&Link->GetSource(), &Link->GetTarget()}) {
            TIOChannel* Channel = LinkChannelOf(End);
            if (Channel != nullptr && LinkUnitOf(Channel) == &Unit)
                Ends.push_back({End, End->IsOutput(), LinkIndexOf(&Unit, Channel, LinkSideFilter(End->IsOutput()))});
        }
    };
    for (uint32_t Index = 0, Count = Size(); Index < Count; ++Index)
        if (auto* Link = dynamic_cast<TDeviceLink*>(GetByIndex(Index)))
            Note(Link);
    if (Extra != nullptr && GetIndexOf(Extra) < 0)
        Note(Extra);
    // The unit's own mode switch: its undo step, the rebuild and the device's notice.
    Unit.SetModeBits(Next, 0xFFFFFFFF);
    Unit.InvalidateChannelLists();
    for (const TEnd& End : Ends) {
        TAudioID* First =
            End.Index < 0
                ? nullptr
                : LinkFirstID(LinkUnitChannel(&Unit, static_cast<uint32_t>(End.Index), LinkSideFilter(End.Output)));
        if (First != nullptr)
            End.ID->Reattach(nullptr, First->GetValue());
    }
    return true;
}

bool TDeviceLinks::SetMADIMode(IPXChannel* Channel, bool Wide) {
    const bool IsWide = IsMADI64(Channel);
    if (IsWide == Wide)
        return false;
    TIOUnit& Unit = *LinkUnitOf(LinkChannelOf(Channel));
    IPXHWDBPort* Port = GetHWDBPort();
    std::vector<TPXPartMode> Modes;
    if (Port == nullptr || !Port->ListPartModes(Unit.GetPartNumber(), Modes))
        return false;
    const int32_t Wanted = Wide ? LinkMADIWideCount : LinkMADINarrowCount;
    for (const TPXPartMode& Mode : Modes)
        if (Port->CountPartChannels(Unit.GetPartNumber(), Mode.ActiveFctBlockBits, {63}, {14}) == Wanted)
            return SwitchUnitMode(Unit, Mode.ActiveFctBlockBits, Mode.BitFilter, FValidating);
    return false;
}

// ---- editors' questions

bool TDeviceLinks::GetUnitName(IPXObject* Object, UnicodeString& Text) {
    auto* Unit = Object != nullptr ? dynamic_cast<IIOUnit*>(Object) : nullptr;
    if (Unit == nullptr)
        return false;
    Text = Object->GetName();
    return true;
}

uint32_t TDeviceLinks::ListLinkableUnits(IBaseDevice* Device, TObjectsList& List) {
    ReadLinkParts();
    if (Device == nullptr)
        return 0;
    std::vector<uint32_t> NetworkParts;
    if (IPXHWDBPort* Port = GetHWDBPort())
        Port->GetKeyTerms(u"AUDIO_NETWORK_PARTS", NetworkParts);
    auto* Base = dynamic_cast<TBaseDevice*>(Device);
    const bool AllowNetwork = Base != nullptr && Base->AllowAudioNetwork();
    uint32_t Added = 0;
    for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index) {
        IIOUnit* Unit = Device->GetIOUnitAt(Index);
        if (Unit == nullptr || !IsLinkPart(Unit->GetPartNumber()))
            continue;
        const bool Network =
            std::find(NetworkParts.begin(), NetworkParts.end(), Unit->GetPartNumber()) != NetworkParts.end();
        if (Network && !AllowNetwork)
            continue;
        IPXObject* Object = Unit->GetUnitPXObject();
        List.push_back(TListObject(Object != nullptr ? Object->AsEditObject() : nullptr, 0, UnicodeString(),
                                   Unit->GetUnitBlockID()));
        ++Added;
    }
    return Added;
}

TDLPort TDeviceLinks::GetPort(IPXObject* Object, bool Input) {
    TDLPort Port;
    auto* Unit = Object != nullptr ? dynamic_cast<TIOUnit*>(Object) : nullptr;
    TIOChannel* First = LinkUnitChannel(Unit, 0, LinkSideFilter(!Input));
    TAudioID* ID = LinkFirstID(First);
    if (ID == nullptr)
        return Port;
    Port.AudioID = ID->GetValue();
    Port.IDName = ID->GetName();
    const int32_t Type = First->GetIOType();
    const char16_t* Side = Input ? u"in" : u"out";
    if (LinkIsMADIType(Type)) {
        Port.Kind = TDeviceLink::MADILink;
        Port.Name = UnicodeString(u"MADIsub ") + Side;
    } else if (LinkIsInterlinkType(Type)) {
        Port.Kind = TDeviceLink::InterlinkLink;
        Port.Name = UnicodeString(u"Interlink ") + Side;
    }
    return Port;
}

int32_t TDeviceLinks::GetNodeKind(IPXObject* Object) {
    return Object != nullptr && dynamic_cast<IIOUnit*>(Object) != nullptr ? 2 : 0;
}

bool TDeviceLinks::CanLink(IAudioID* A, int32_t KindA, IAudioID* B, int32_t KindB) {
    if (KindA != KindB || A == nullptr || B == nullptr || A->IsAudioIDEmpty() || B->IsAudioIDEmpty())
        return false;
    if (A->IsOutput() == B->IsOutput())
        return false;
    TIOChannel* ChannelA = LinkChannelOf(A);
    TIOChannel* ChannelB = LinkChannelOf(B);
    if (ChannelA == nullptr || ChannelB == nullptr)
        return true;
    IBaseDevice* Device = ChannelA->GetDevice();
    auto* Base = Device != nullptr ? dynamic_cast<TBaseDevice*>(Device) : nullptr;
    TIOUnit* UnitA = LinkUnitOf(ChannelA);
    TIOUnit* UnitB = LinkUnitOf(ChannelB);
    return Base != nullptr && UnitA != nullptr && UnitB != nullptr &&
           Base->IsConnectableToPart(UnitA, UnitB, UnicodeString(), nullptr);
}

// ---- checks and repairs

int32_t TDeviceLinks::CheckLink(IDeviceLink* Link) {
    TDeviceLink* Own = LinkOf(Link);
    if (Own == nullptr)
        return BothEmpty;
    // Examined every time: an edit since the last check may have broken the link.
    const bool SourceSet = Own->GetSource().IsSet();
    const bool TargetSet = Own->GetTarget().IsSet();
    if (!SourceSet || !TargetSet)
        return SourceSet ? TargetEmpty : TargetSet ? SourceEmpty : BothEmpty;
    TIOChannel* Source = LinkEndChannel(Own, true);
    TIOChannel* Target = LinkEndChannel(Own, false);
    if (Own->GetLinkType() == TDeviceLink::MADILink) {
        const bool T = IsMADI64(Target);
        const bool S = IsMADI64(Source);
        if (T != S)
            return S ? SourceWideOnly : TargetWideOnly;
    }
    if (Source == nullptr || Target == nullptr)
        return CountMismatch;
    if (LinkCount(LinkUnitOf(Target), CountedFilter | InputsFilter) !=
        LinkCount(LinkUnitOf(Source), CountedFilter | OutputsFilter))
        return CountMismatch;
    return Valid;
}

bool TDeviceLinks::RepairChannelCount(TDeviceLink& Link) {
    TIOUnit* Source = LinkUnitOf(LinkEndChannel(&Link, true));
    TIOUnit* Target = LinkUnitOf(LinkEndChannel(&Link, false));
    if (Source == nullptr || Target == nullptr)
        return false;
    if (LinkCount(Target, CountedFilter | InputsFilter) == LinkCount(Source, CountedFilter | OutputsFilter))
        return false;
    return SwitchUnitMode(*Target, Source->GetModeBits(), 0xFFFFFFFF, &Link);
}

bool TDeviceLinks::ValidateLink(IDeviceLink* Link) {
    TDeviceLink* Own = LinkOf(Link);
    if (Own == nullptr)
        return false;
    struct TValidating {
        TDeviceLink*& Slot;
        ~TValidating() { Slot = nullptr; }
    } Validating{FValidating};
    FValidating = Own;
    try {
        Own->UpdateStatus(this);
        const int32_t Status = Own->GetStatus();
        if (Status == Valid)
            return true;
        if (Own->GetSource().GetSourceDevice() == nullptr || Own->GetTarget().GetSourceDevice() == nullptr)
            return false;
        if (Status == SourceWideOnly || Status == TargetWideOnly)
            SetMADIMode(LinkEndChannel(Own, false), IsMADI64(LinkEndChannel(Own, true)));
        else if (Status == CountMismatch)
            RepairChannelCount(*Own);
        return CheckLink(Own) == Valid;
    } catch (const std::invalid_argument& Error) {
        ::VAQLog(LinkLogCode, u"%s", UnicodeString::FromUtf8(Error.what()));
        return false;
    }
}

bool TDeviceLinks::AddLink(IDeviceLink* Link) {
    TDeviceLink* Own = LinkOf(Link);
    if (Own == nullptr || !ValidateLink(Own))
        return false;
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"Add DeviceLink", UnicodeString(), UnicodeString());
    auto* Added = new TDeviceLink(this);
    InsertElem(InvalidIndex, Added, false);
    Added->SetID(Size(), 0);
    Added->GetSource().AssignValue(Own->GetSource());
    Added->GetTarget().AssignValue(Own->GetTarget());
    Added->SetLinkType(Own->GetLinkType());
    TIOChannel* Source = LinkEndChannel(Added, true);
    TIOChannel* Target = LinkEndChannel(Added, false);
    if (Added->GetLinkType() == TDeviceLink::MADILink && Source != nullptr)
        SyncUnitLinks(LinkUnitOf(Source), true);
    else if (Added->GetLinkType() == TDeviceLink::InterlinkLink && Source != nullptr && Target != nullptr)
        PushInterlinkSettings(LinkUnitOf(Source), LinkUnitOf(Target), true);
    return true;
}

// ---- settings of linked channels

void TDeviceLinks::SyncUnitLinks(TIOUnit* Unit, bool Outputs) {
    TIOChannel* First = LinkUnitChannel(Unit, 0, LinkSideFilter(Outputs));
    TAudioID* ID = LinkFirstID(First);
    auto* Link = LinkOf(Outputs ? FindLinkBySource(ID) : FindLinkByTarget(ID));
    TIOChannel* Far = LinkEndChannel(Link, !Outputs);
    if (Far == nullptr)
        return;
    if (Link->GetLinkType() == TDeviceLink::InterlinkLink)
        PushInterlinkSettings(Unit, LinkUnitOf(Far), Outputs);
    else
        PushMADISettings(Unit, Outputs);
}

void TDeviceLinks::PushMADISettings(TIOUnit* Unit, bool Outputs) {
    const uint32_t All = InputsFilter | OutputsFilter;
    for (uint32_t Index = 0, Count = LinkCount(Unit, All); Index < Count; ++Index) {
        TIOChannel* Channel = LinkUnitChannel(Unit, Index, All);
        TAudioID* ID = LinkFirstID(Channel);
        if (ID == nullptr || ID->IsOutput() != Outputs)
            continue;
        if (TIOChannel* Peer = LinkChannelOf(GetPeerChannel(Channel)))
            Channel->CopySettingsTo(Peer);
    }
}

void TDeviceLinks::PushInterlinkSettings(TIOUnit* A, TIOUnit* B, bool Outputs) {
    for (uint32_t Index = 0, Count = LinkCount(A, LinkSideFilter(Outputs)); Index < Count; ++Index) {
        TIOChannel* From = LinkUnitChannel(A, Index, LinkSideFilter(Outputs));
        TIOChannel* To = LinkUnitChannel(B, Index, LinkSideFilter(!Outputs));
        if (From != nullptr && To != nullptr)
            From->CopySettingsTo(To);
    }
}

namespace {
TPXObjectVec* MakeGlobalDeviceLinks(IBlockObject* Parent) {
    return new TDeviceLinks(Parent);
}
IBlockObject* MakeGlobalAdministration(IBlockObject* Parent, uint32_t ID) {
    return new TAdministration(Parent, ID);
}
// The global data node makes its device links and its administration through these makers, from program start.
[[maybe_unused]] const bool GlobalDataMakersSet =
    (SetGlobalDataDeviceMakers({&MakeGlobalDeviceLinks, &MakeGlobalAdministration}), true);
} // namespace

} // namespace Pxd_ns
