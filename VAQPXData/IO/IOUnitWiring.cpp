// The I/O unit's port wiring: connecting and disconnecting ports at both ends with interface checks, the automatic
// follow-on connections of coupled ports, and the questions which unit is wired at a port and which port leads to one.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "Platform/Format.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdlib>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// Mutual ConnectPort calls through sub-unit lists stop at this depth (a damaged file can make them cyclic).
constexpr int MaxWiringNesting = 8;
constexpr uint32_t WiringLogCode = 0x2004;
thread_local int WiringNesting = 0;

struct TWiringNestingGuard {
    TWiringNestingGuard() { ++WiringNesting; }
    ~TWiringNestingGuard() { --WiringNesting; }
    TWiringNestingGuard(const TWiringNestingGuard&) = delete;
    TWiringNestingGuard& operator=(const TWiringNestingGuard&) = delete;
    bool TooDeep() const noexcept { return WiringNesting > MaxWiringNesting; }
};

// The port numbers of a coupling list (entries name the ports as text).
std::vector<uint16_t> CoupledPorts(Hwinfo_ns::IHWInfo* Part, uint32_t ModeBits, uint16_t Port, const char16_t* Name) {
    std::vector<uint16_t> Ports;
    if (Part == nullptr)
        return Ports;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList List(nullptr, Name);
    Queries.AutoConnects(Part, ModeBits, Port, &List);
    for (const TListObject& Entry : List) {
        const std::u16string Text(Entry.name.c_str(), Entry.name.Length());
        std::string Digits;
        for (char16_t C : Text)
            if (C >= u'0' && C <= u'9')
                Digits.push_back(static_cast<char>(C));
            else if (C != u' ')
                break;
        const long Value = Digits.empty() ? 0 : std::strtol(Digits.c_str(), nullptr, 10);
        if (Value > 0 && Value <= 0xFFFF)
            Ports.push_back(static_cast<uint16_t>(Value));
    }
    return Ports;
}

bool IsMountInterface(Hwinfo_ns::IHWInterface* Interface) {
    return Interface != nullptr && Interface->HasResourceNamed(u"RESOURCE.MOUNT");
}

TIOUnitPortConnect* AsConnect(IIOUnitPortConnect* Connect) {
    return Bo_ns::MemoCast<TIOUnitPortConnect>(Connect);
}

} // namespace

void TIOUnit::RecordUndo(IBlockObject* Object, const char16_t* Caption) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(Object, Caption, u"", u"");
}

// ---- making and removing wires

bool TIOUnit::ConnectPort(uint16_t LocalPort, IIOUnit* Remote, uint16_t RemotePort, bool Automatic) {
    TIOUnit* Far = AsIOUnit(Remote);
    if (Far == nullptr || Far == this)
        return false;
    TWiringNestingGuard Nesting;
    if (Nesting.TooDeep()) {
        Vaqinfo_ns::InfoFormatter().Print(WiringLogCode, u"TIOUnit %u: port %u: wiring nested too deep, refused",
                                          GetID(), static_cast<uint32_t>(LocalPort));
        return false;
    }
    uint16_t Port = LocalPort;
    TIOUnit* Serving = AsIOUnit(ResolveSubUnitPort(this, Port));
    uint16_t FarPort = RemotePort;
    TIOUnit* FarServing = AsIOUnit(ResolveSubUnitPort(Far, FarPort));
    if (Serving == nullptr || FarServing == nullptr || Serving == FarServing)
        return false;
    TIOUnitPortConnect* Existing = AsConnect(Serving->GetPortConnectionDirect(Port));
    if (Existing != nullptr) {
        if (Existing->GetRemoteAddress() != TUnitItemAddr(static_cast<uint16_t>(FarServing->GetID()), FarPort))
            return false;
        if (IsMountInterface(Serving->GetPortInterface(Port)) &&
            IsMountInterface(FarServing->GetPortInterface(FarPort))) {
            NotifyMount(this);
            FarServing->NotifyMount(FarServing);
        }
        return true;
    }
    if (!Serving->IsInterfaceCompatible(Port, FarServing, FarPort))
        return false;
    Serving->RecordUndo(&Serving->FConnections, u"Connect Part");
    auto* Made = dynamic_cast<TIOUnitPortConnect*>(Serving->FConnections.Add(InvalidIndex));
    if (Made == nullptr)
        return false;
    Made->SetConnection(Port, static_cast<uint16_t>(FarServing->GetID()), FarPort);
    Made->SetPropValue(u"MappedPort", static_cast<uint32_t>(LocalPort));
    Made->SetPropValue(u"AutoConnected", Automatic ? 1u : 0u);
    if (FarServing->ConnectPort(FarPort, Serving, Port, Automatic)) {
        if (FarPort != RemotePort)
            FarServing->SetConnectionMappedPort(FarPort, RemotePort);
        Serving->AutoConnect(Port, FarServing);
        return true;
    }
    // No half wire: the record goes again (the far side may have removed it already).
    if (Serving->FConnections.GetIndexOf(Made) >= 0)
        Serving->FConnections.Delete(Made);
    return false;
}

void TIOUnit::NotifyMount(TIOUnit* Unit) {
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr || Unit->FMixerID == NoMixer)
        return;
    if (IVirtualMixer* Mixer = Device->GetVirtualMixer(Unit->FMixerID))
        Mixer->NotifyUnitMounted(Unit);
}

bool TIOUnit::DisconnectPort(uint16_t LocalPort) {
    TWiringNestingGuard Nesting;
    if (Nesting.TooDeep())
        return false;
    uint16_t Port = LocalPort;
    TIOUnit* Serving = AsIOUnit(ResolveSubUnitPort(this, Port));
    if (Serving == nullptr)
        return false;
    TIOUnitPortConnect* Record = AsConnect(Serving->GetPortConnectionDirect(Port));
    if (Record == nullptr)
        return false;
    Serving->RecordUndo(&Serving->FConnections, u"Disconnect Port");
    const TUnitItemAddr Far = Record->GetRemoteAddress();
    TIOUnit* FarUnit = Serving->FindDeviceUnit(Far.UnitID);
    Serving->FConnections.Delete(Record);
    if (FarUnit != nullptr && FarUnit != Serving)
        FarUnit->DisconnectPort(Far.PortOrItem);
    AutoDisconnect(Port);
    return true;
}

bool TIOUnit::AutoDisconnect(uint16_t LocalPort) {
    bool Any = false;
    for (uint16_t Coupled : CoupledPorts(GetPartInfo(), FModeBits, LocalPort, u"IOU_DOATDSCNCT_L")) {
        TIOUnitPortConnect* Record = AsConnect(GetPortConnectionDirect(Coupled));
        if (Record != nullptr && (Record->GetOptions() & TIOUnitPortConnect::AutoConnectedBit) != 0)
            Any = DisconnectPort(Coupled) || Any;
    }
    return Any;
}

bool TIOUnit::DisconnectFrom(IIOUnit* Remote) {
    const uint16_t Port = GetPortOf(Remote);
    return Port != 0 && DisconnectPort(Port);
}

void TIOUnit::RemoveConnects() {
    RecordUndo(&FConnections, u"Remove Connects");
    // The far ends' disconnections change this list: a snapshot of (port, far unit) is walked, and a
    // record already gone is skipped.
    std::vector<std::pair<uint16_t, uint16_t>> Wires;
    for (uint32_t Index = 0, Count = FConnections.Size(); Index < Count; ++Index)
        if (auto* Record = AsConnect(CachedCast<IIOUnitPortConnect>(FConnections.GetByIndex(Index))))
            Wires.emplace_back(static_cast<uint16_t>(Record->GetID()), Record->GetRemoteUnitID());
    for (auto [Port, FarID] : Wires) {
        TIOUnitPortConnect* Record = AsConnect(GetPortConnectionDirect(Port));
        if (Record == nullptr || Record->GetRemoteUnitID() != FarID)
            continue;
        TIOUnit* Far = FindDeviceUnit(FarID);
        const uint16_t FarPort = Far != nullptr && Far != this ? Far->GetPortOf(this) : 0;
        FConnections.Delete(Record);
        if (FarPort != 0)
            Far->DisconnectPort(FarPort);
    }
}

bool TIOUnit::AutoConnect(uint16_t LocalPort, IIOUnit* Remote) {
    TIOUnit* Far = AsIOUnit(Remote);
    if (Far == nullptr || Far == this)
        return false;
    for (uint16_t Coupled : CoupledPorts(GetPartInfo(), FModeBits, LocalPort, u"IOU_DOATCNCT_L")) {
        const uint16_t FarPort = Far->FindCompatibleFreePort(TUnitItemAddr(static_cast<uint16_t>(GetID()), Coupled));
        if (FarPort != 0 && Far->GetPortConnectionDirect(FarPort) == nullptr)
            return ConnectPort(Coupled, Far, FarPort, true);
    }
    return false;
}

uint16_t TIOUnit::GetAutoConnectPort(uint16_t LocalPort) {
    const std::vector<uint16_t> Ports = CoupledPorts(GetPartInfo(), FModeBits, LocalPort, u"IOU_GTATCNCTPTS_L");
    return Ports.empty() ? 0 : Ports.front();
}

void TIOUnit::ReconnectAfterInit() {
    std::vector<uint16_t> Ports;
    for (uint32_t Index = 0, Count = FConnections.Size(); Index < Count; ++Index)
        if (IBlockObject* Element = FConnections.GetByIndex(Index))
            Ports.push_back(static_cast<uint16_t>(Element->GetID()));
    for (uint16_t Port : Ports)
        if (IIOUnit* Far = GetConnectedUnit(Port))
            AutoConnect(Port, Far);
}

// ---- questions

IIOUnitPortConnect* TIOUnit::GetPortConnection(uint16_t LocalPort) {
    uint16_t Port = LocalPort;
    TIOUnit* Serving = AsIOUnit(ResolveSubUnitPort(this, Port));
    return Serving != nullptr ? Serving->GetPortConnectionDirect(Port) : nullptr;
}

IIOUnit* TIOUnit::GetConnectedUnit(uint16_t LocalPort) {
    uint16_t Port = LocalPort;
    TIOUnit* Serving = AsIOUnit(ResolveSubUnitPort(this, Port));
    IIOUnitPortConnect* Record = Serving != nullptr ? Serving->GetPortConnectionDirect(Port) : nullptr;
    TIOUnit* Far = Record != nullptr ? FindDeviceUnit(Record->GetRemoteUnitID()) : nullptr;
    // A record that points back at its own unit (damaged data) names nobody.
    return Far != Serving ? Far : nullptr;
}

IIOUnit* TIOUnit::GetConnectedUnitAndPort(uint16_t LocalPort, uint16_t& RemotePort) {
    TIOUnit* Far = AsIOUnit(GetConnectedUnit(LocalPort));
    if (Far == nullptr)
        return nullptr;
    RemotePort = GetPortConnection(LocalPort)->GetRemoteAddress().PortOrItem;
    return ResolveSubUnitPort(Far, RemotePort);
}

Hwinfo_ns::IUnitPortManager* TIOUnit::GetConnectedPortManager(uint16_t LocalPort) {
    return AsIOUnit(GetConnectedUnit(LocalPort));
}

IIOUnit* TIOUnit::GetAutoConnectedUnit(uint16_t LocalPort) {
    TIOUnitPortConnect* Record = AsConnect(GetPortConnection(LocalPort));
    if (Record == nullptr || (Record->GetOptions() & TIOUnitPortConnect::AutoConnectedBit) == 0)
        return nullptr;
    return FindDeviceUnit(Record->GetRemoteUnitID());
}

uint16_t TIOUnit::GetPortOf(IIOUnit* Remote) {
    TIOUnit* Far = AsIOUnit(Remote);
    if (Far == nullptr || Far == this)
        return 0;
    const auto FarID = static_cast<uint16_t>(Far->GetID());
    for (uint32_t Index = 0, Count = FConnections.Size(); Index < Count; ++Index)
        if (auto* Record = AsConnect(CachedCast<IIOUnitPortConnect>(FConnections.GetByIndex(Index)));
            Record != nullptr && Record->GetRemoteUnitID() == FarID)
            return static_cast<uint16_t>(Record->GetID());
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Interfaces(nullptr, u"IOU_GTPRTOF_IFS");
    Queries.ListInterfaces(GetPartInfo(), FModeBits, &Interfaces, nullptr);
    for (const TListObject& Entry : Interfaces) {
        IBlockObject* Block = Entry.GetObject<Hwinfo_ns::IHWInfo>() != nullptr
                                  ? Entry.GetObject<Hwinfo_ns::IHWInfo>()->GetBlockObjectIntf()
                                  : nullptr;
        if (Block == nullptr)
            continue;
        const auto Port = static_cast<uint16_t>(Block->GetID());
        TIOUnit* Connected = AsIOUnit(GetConnectedUnit(Port));
        if (Connected != nullptr && (Connected == Far || Connected->FMetaUnitId == FarID))
            return Port;
    }
    return 0;
}

bool TIOUnit::IsInterfaceCompatible(uint16_t LocalPort, IIOUnit* Remote, uint16_t RemotePort) {
    TIOUnit* Far = AsIOUnit(Remote);
    if (Far == nullptr)
        return false;
    Hwinfo_ns::IHWInterface* Own = GetPortInterface(LocalPort);
    Hwinfo_ns::IHWInterface* Theirs = Far->GetPortInterface(RemotePort);
    if (Own == nullptr || Theirs == nullptr)
        return false;
    return Own->CanConnect(Theirs, this, Far);
}

bool TIOUnit::HasCompatibleInterface(uint16_t LocalPort, uint32_t RemotePartType, const UnicodeString& Name) {
    Hwinfo_ns::IHWInterface* Own = GetPortInterface(LocalPort);
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* RemotePart = Queries.GetPartInfo(static_cast<int32_t>(RemotePartType));
    if (Own == nullptr || RemotePart == nullptr)
        return false;
    TObjectsList Interfaces(nullptr, u"IOU_GTIFCMP_L2");
    Queries.ListInterfaces(RemotePart, 0xFFFFFFFFu, &Interfaces, nullptr);
    for (const TListObject& Entry : Interfaces) {
        auto* Theirs = dynamic_cast<Hwinfo_ns::IHWInterface*>(Entry.GetObject<Hwinfo_ns::IHWInfo>());
        if (Theirs == nullptr)
            continue;
        if (!Name.IsEmpty() && Hwinfo_ns::GetInterfaceName(Theirs) != Name)
            continue;
        if (Own->CanConnect(Theirs, this, nullptr))
            return true;
    }
    return false;
}

uint16_t TIOUnit::FindCompatibleFreePort(const TUnitItemAddr& Remote) {
    TIOUnit* Far = FindDeviceUnit(Remote.UnitID);
    Hwinfo_ns::IHWInterface* Theirs = Far != nullptr ? Far->GetPortInterface(Remote.PortOrItem) : nullptr;
    if (Theirs == nullptr)
        return 0;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Interfaces(nullptr, u"IOU_GTCMPIFS_L");
    Queries.ListInterfaces(GetPartInfo(), FModeBits, &Interfaces, nullptr);
    for (const TListObject& Entry : Interfaces) {
        auto* Own = dynamic_cast<Hwinfo_ns::IHWInterface*>(Entry.GetObject<Hwinfo_ns::IHWInfo>());
        IBlockObject* Block = Own != nullptr ? Own->GetHWInfo()->GetBlockObjectIntf() : nullptr;
        if (Block == nullptr)
            continue;
        const auto Port = static_cast<uint16_t>(Block->GetID());
        if (GetPortConnection(Port) == nullptr && Own->CanConnect(Theirs, this, Far))
            return Port;
    }
    return 0;
}

int32_t TIOUnit::CountCompatibleInterfaces(Hwinfo_ns::IHWInterface* Interface) {
    if (Interface == nullptr)
        return 0;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Interfaces(nullptr, u"IOU_CNTCMPIFS_L");
    Queries.ListInterfaces(GetPartInfo(), FModeBits, &Interfaces, nullptr);
    int32_t Count = 0;
    for (const TListObject& Entry : Interfaces)
        if (auto* Own = dynamic_cast<Hwinfo_ns::IHWInterface*>(Entry.GetObject<Hwinfo_ns::IHWInfo>());
            Own != nullptr && Own->CanConnect(Interface, this, nullptr))
            ++Count;
    return Count;
}

bool TIOUnit::GetMXNetSlotUnit(IIOUnit*& Unit, uint32_t Index) {
    Unit = nullptr;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Interfaces(nullptr, u"IOU_MXNETSLOT_L");
    Queries.ListInterfaces(GetPartInfo(), FModeBits, &Interfaces, nullptr);
    for (const TListObject& Entry : Interfaces) {
        auto* Own = dynamic_cast<Hwinfo_ns::IHWInterface*>(Entry.GetObject<Hwinfo_ns::IHWInfo>());
        if (Hwinfo_ns::GetInterfaceName(Own).UpperCase().Pos(u"MXNETSLOT") != 1)
            continue;
        const uint32_t Port = Own->GetParam(Index);
        uint16_t FarPort = 0;
        Unit = Port != 0 && Port <= 0xFFFF ? GetConnectedUnitAndPort(static_cast<uint16_t>(Port), FarPort) : nullptr;
        return Unit != nullptr;
    }
    return false;
}

UnicodeString TIOUnit::GetPortName(uint16_t Port) {
    Hwinfo_ns::IHWInterface* Interface = GetPortInterface(Port);
    return Interface != nullptr ? Hwinfo_ns::GetInterfaceName(MapInterfaceToParent(Interface)) : UnicodeString();
}

UnicodeString TIOUnit::GetRemotePortName(uint16_t Port) {
    if (IsTemplateID(GetID()) || GetPortInterface(Port) == nullptr)
        return {};
    TIOUnit* Far = AsIOUnit(GetConnectedUnit(Port));
    if (Far == nullptr)
        return {};
    const uint16_t FarPort = Far->GetPortOf(this);
    return FarPort != 0 ? Far->GetPortName(FarPort) : UnicodeString();
}

void TIOUnit::SetConnectionMappedPort(uint16_t Port, uint16_t Value) {
    if (TIOUnitPortConnect* Record = AsConnect(GetPortConnectionDirect(Port)))
        Record->SetPropValue(u"MappedPort", static_cast<uint32_t>(Value));
}

} // namespace Pxd_ns
