// TBaseDevice: the ports of its units and their compatibility: whether a unit can be wired to a part, the lists of a
// unit's interfaces, and the units with a free port that fits a port or a part; the unit list as the units walk it.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "Platform/Encoding.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/DeviceUnitWalk.h"
#include "VAQPXData/IO/IOUnit.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

Hwinfo_ns::IHWInterface* PortInterfaceOf(const TListObject& Entry) {
    Hwinfo_ns::IHWInfo* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
    return Record != nullptr ? dynamic_cast<Hwinfo_ns::IHWInterface*>(Record) : nullptr;
}

uint16_t PortIDOf(Hwinfo_ns::IHWInterface* Interface) {
    IBlockObject* Block = Interface != nullptr ? Interface->GetHWInfo()->GetBlockObjectIntf() : nullptr;
    return Block != nullptr ? static_cast<uint16_t>(Block->GetID()) : 0;
}

UnicodeString PortNameOf(Hwinfo_ns::IHWInterface* Interface) {
    return Hwinfo_ns::GetInterfaceName(Interface);
}

// The interfaces of a part in the mode: of the type the filter text names, or all.
void ListPartPorts(Hwinfo_ns::IHWInfo* Part, uint32_t Mode, const UnicodeString& Filter, TObjectsList& List) {
    if (Part == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    if (Filter.IsEmpty())
        Queries.ListInterfaces(Part, Mode, &List, nullptr);
    else
        Queries.ListInterfacesOfType(Part, Mode, Filter, &List);
}

// The unit that owns the unit's port (its package or meta unit when they map it, else the unit) and
// the port there.
TIOUnit* PortOwnerOf(TIOUnit* Unit, uint16_t& Port) {
    IIOUnit* Owner = TIOUnit::FindComponentUnit(Unit, Port);
    TIOUnit* Own = TIOUnit::AsIOUnit(Owner);
    return Own != nullptr ? Own : Unit;
}

// Whether a wire is on the port, at the unit or at the unit that owns the port.
bool IsPortWired(TIOUnit* Unit, uint16_t Port) {
    if (Unit->GetConnectedUnit(Port) != nullptr)
        return true;
    uint16_t OwnerPort = Port;
    TIOUnit* Owner = PortOwnerOf(Unit, OwnerPort);
    return Owner != Unit && Owner->GetConnectedUnit(OwnerPort) != nullptr;
}

// The rule record of the unit's port: the owner's interface when another unit owns it, else the port's own.
Hwinfo_ns::IHWInterface* PortRuleOf(TIOUnit* Unit, Hwinfo_ns::IHWInterface* Interface, TIOUnit*& Owner) {
    uint16_t OwnerPort = PortIDOf(Interface);
    Owner = PortOwnerOf(Unit, OwnerPort);
    if (Owner == Unit)
        return Interface;
    Hwinfo_ns::IHWInterface* Rule = Owner->GetPortInterface(OwnerPort);
    return Rule != nullptr ? Rule : Interface;
}

bool IsUnitOutOfUse(IIOUnit* Unit) {
    return Unit->IsReservedNumber() || Unit->IsUnavailable();
}

// Whether a free port among the unit's interfaces takes one of the part's interfaces; a part given as a unit answers
// its rules itself.
bool AnyPortConnects(TIOUnit* Own, const TObjectsList& Ports, const TObjectsList& Theirs, TIOUnit* Other) {
    for (const TListObject& Entry : Ports) {
        Hwinfo_ns::IHWInterface* Interface = PortInterfaceOf(Entry);
        const uint16_t Port = PortIDOf(Interface);
        if (Interface == nullptr || IsPortWired(Own, Port))
            continue;
        TIOUnit* Owner = nullptr;
        Hwinfo_ns::IHWInterface* Rule = PortRuleOf(Own, Interface, Owner);
        for (const TListObject& Candidate : Theirs)
            if (Hwinfo_ns::IHWInterface* Their = PortInterfaceOf(Candidate);
                Their != nullptr && Rule->CanConnect(Their, Owner, Other))
                return true;
    }
    return false;
}

} // namespace

// ---- connectability

bool TBaseDevice::IsConnectableToType(IIOUnit* Unit, uint32_t PartType, uint32_t PartMode, const UnicodeString& Filter,
                                      TObjectsList* Interfaces) {
    return IsConnectable(Unit, PartType, PartMode, nullptr, Filter, Interfaces);
}

bool TBaseDevice::IsConnectableToPart(IIOUnit* Unit, IIOUnit* Part, const UnicodeString& Filter,
                                      TObjectsList* Interfaces) {
    return Part != nullptr && IsConnectable(Unit, Part->GetPartNumber(), Part->GetPartMode(), Part, Filter, Interfaces);
}

bool TBaseDevice::IsConnectable(IIOUnit* Unit, uint32_t PartType, uint32_t PartMode, IIOUnit* PartUnit,
                                const UnicodeString& Filter, TObjectsList* Interfaces) {
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    if (Own == nullptr || IsUnitOutOfUse(Unit))
        return false;
    TObjectsList Working(nullptr, u"BDIsCnctblIFs1");
    TObjectsList& Ports = Interfaces != nullptr ? *Interfaces : Working;
    if (Ports.empty())
        ListPartPorts(Own->GetPartInfo(), Own->GetModeBits(), Filter, Ports);
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Theirs(nullptr, u"BDIsCnctblIFs2");
    ListPartPorts(Queries.GetPartInfo(static_cast<int32_t>(PartType)), PartMode, Filter, Theirs);
    if (Theirs.empty())
        return false;
    // A bare part type leaves the rules to the part's defaults.
    return AnyPortConnects(Own, Ports, Theirs, TIOUnit::AsIOUnit(PartUnit));
}

bool TBaseDevice::ConnectableByPorts(IIOUnit* Unit, const TObjectsList& UnitPorts, const TObjectsList& PartPorts) {
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    if (Own == nullptr || IsUnitOutOfUse(Unit) || PartPorts.empty())
        return false;
    return AnyPortConnects(Own, UnitPorts, PartPorts, nullptr);
}

// ---- a unit's interfaces

uint32_t TBaseDevice::ListUnitPortInterfaces(IIOUnit* Unit, uint32_t Mode, const UnicodeString& Filter,
                                             const UnicodeString& Kind, std::vector<TUnitPortInterface>* List) {
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    Hwinfo_ns::IHWInfo* Part = Own != nullptr ? Own->GetPartInfo() : nullptr;
    if (Part == nullptr)
        return 0;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Ports(nullptr, u"BDGetUnitPtsIFList");
    if (Kind.IsEmpty())
        Queries.ListInterfaces(Part, Own->GetModeBits(), &Ports, nullptr);
    else
        Queries.ListInterfaces(Part, Own->GetModeBits(), Kind, &Ports, nullptr);
    uint32_t Count = 0;
    for (const TListObject& Entry : Ports) {
        Hwinfo_ns::IHWInterface* Interface = PortInterfaceOf(Entry);
        const uint16_t Port = PortIDOf(Interface);
        if (Interface == nullptr)
            continue;
        IIOUnitPortConnect* Connection = nullptr;
        if ((Mode & (PortsUsed | PortsFree)) != 0) {
            Connection = Own->GetPortConnection(Port);
            if (Connection == nullptr) {
                uint16_t OwnerPort = Port;
                TIOUnit* Owner = PortOwnerOf(Own, OwnerPort);
                if (Owner != Own)
                    Connection = Owner->GetPortConnection(OwnerPort);
            }
            if ((Mode & (Connection != nullptr ? PortsUsed : PortsFree)) == 0)
                continue;
        }
        if (!Filter.IsEmpty() && PortNameOf(Interface) != Filter)
            continue;
        if (List != nullptr)
            List->push_back({Port, Connection});
        ++Count;
    }
    return Count;
}

// ---- compatible units

int32_t TBaseDevice::ListCompatibleUnitsOfPort(uint32_t PortKey, TObjectsList& List, bool Check, bool OwnPart) {
    List.Clear();
    const auto Port = static_cast<uint16_t>(PortKey & 0xFFFF);
    // A key that names no unit lists nothing.
    IIOUnit* Unit = GetIOUnit(PortKey >> 16);
    if (Unit == nullptr)
        return 0;
    if (Check)
        if (const int32_t Error = Unit->CheckPort(Port); Error != 0)
            return Error;
    return static_cast<int32_t>(ListCompatibleUnits(Port, Unit, List, OwnPart));
}

uint32_t TBaseDevice::ListCompatibleUnits(uint16_t Port, IIOUnit* Unit, TObjectsList& List, bool OwnPart) {
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    Hwinfo_ns::IHWInterface* Asking = Own != nullptr ? Own->GetPortInterface(Port) : nullptr;
    if (Asking == nullptr)
        return 0;
    uint32_t Count = 0;
    TUnitWalk Walk(*this);
    Walk.ForEach([&](IBlockObject* Element) {
        TIOUnit* Other = Element != nullptr ? dynamic_cast<TIOUnit*>(Element) : nullptr;
        if (Other == nullptr || Other == Own || IsUnitOutOfUse(Other))
            return true;
        TObjectsList Ports(nullptr, u"BDLstCopUntsIFs");
        ListPartPorts(Other->GetPartInfo(), Other->GetModeBits(), UnicodeString(), Ports);
        for (const TListObject& Entry : Ports) {
            Hwinfo_ns::IHWInterface* Interface = PortInterfaceOf(Entry);
            const uint16_t OtherPort = PortIDOf(Interface);
            if (Interface == nullptr || Other->GetConnectedUnit(OtherPort) != nullptr)
                continue;
            TIOUnit* Owner = nullptr;
            Hwinfo_ns::IHWInterface* Rule = PortRuleOf(Other, Interface, Owner);
            if (!Rule->CanConnect(Asking, Owner, OwnPart ? Own : nullptr))
                continue;
            const uint32_t Key = Other->GetID() << 16 | OtherPort;
            List.push_back(TListObject(static_cast<IVAQEditObject*>(Other), Key,
                                       Other->GetName(false) + u"." + PortNameOf(Interface), Key));
            ++Count;
        }
        return true;
    });
    return Count;
}

uint32_t TBaseDevice::ListCompatibleUnits(uint32_t PartType, const UnicodeString& Kind, IIOUnit* Exclude,
                                          TObjectsList& List) {
    if (Kind.IsEmpty())
        return 0;
    std::u16string Resource = u"RESOURCE.";
    Resource.append(Kind.c_str(), Kind.Length());
    Platform::ToUpperInPlace(Resource);
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* Part = Queries.GetPartInfo(static_cast<int32_t>(PartType));
    if (Part == nullptr)
        return 0;
    TObjectsList Bases(nullptr, u"BDLstCopUntsBaseIFs");
    Queries.ListInterfaces(Part, 0xFFFFFFFFu, UnicodeString(Resource), &Bases, nullptr);
    if (Bases.empty())
        return 0;
    TIOUnit* Excluded = TIOUnit::AsIOUnit(Exclude);
    uint32_t Count = 0;
    TUnitWalk Walk(*this);
    Walk.ForEach([&](IBlockObject* Element) {
        TIOUnit* Other = Element != nullptr ? dynamic_cast<TIOUnit*>(Element) : nullptr;
        if (Other == nullptr || Other == Excluded || IsUnitOutOfUse(Other))
            return true;
        TObjectsList Ports(nullptr, u"BDLstCompUntsIFs");
        ListPartPorts(Other->GetPartInfo(), Other->GetModeBits(), UnicodeString(), Ports);
        for (const TListObject& Entry : Ports) {
            Hwinfo_ns::IHWInterface* Interface = PortInterfaceOf(Entry);
            const uint16_t OtherPort = PortIDOf(Interface);
            if (Interface == nullptr || Other->GetConnectedUnit(OtherPort) != nullptr)
                continue;
            bool Accepted = false;
            for (const TListObject& Base : Bases)
                if (Hwinfo_ns::IHWInterface* BaseInterface = PortInterfaceOf(Base);
                    !Accepted && BaseInterface != nullptr && BaseInterface->CanConnect(Interface, nullptr, Other))
                    Accepted = true;
            if (!Accepted)
                continue;
            const uint32_t Key = Other->GetID() << 16 | OtherPort;
            List.push_back(TListObject(static_cast<IVAQEditObject*>(Other), Key,
                                       Other->GetName(false) + u"." + PortNameOf(Interface), Key));
            ++Count;
        }
        return true;
    });
    return Count;
}

// ---- the unit list as the units walk it

Vaqutil_ns::IVAQSyncObject* TBaseDevice::GetIOUnitListLock() {
    // A walk of this thread holds the lock already.
    return IsWalkingUnits() ? nullptr : FIOUnits.GetBlockObject();
}

IIOUnit* TBaseDevice::GetIOUnitAt(uint32_t Index) {
    IBlockObject* Element = Index < FIOUnits.Size() ? FIOUnits.GetByIndex(Index) : nullptr;
    return Element != nullptr ? dynamic_cast<IIOUnit*>(Element) : nullptr;
}

uint16_t TBaseDevice::GetNextFreeUnitID(uint16_t First, uint16_t Last) {
    for (uint32_t ID = First; ID != 0 && ID <= Last; ++ID)
        if (GetIOUnit(ID) == nullptr)
            return static_cast<uint16_t>(ID);
    return 0;
}

void TBaseDevice::ListCompatibleUnits(uint16_t Port, IIOUnit* Asking, std::vector<TCompatibleUnitPort>& List,
                                      bool Flag) {
    TObjectsList Entries(nullptr, u"BDLstCopUnts");
    ListCompatibleUnits(Port, Asking, Entries, Flag);
    for (const TListObject& Entry : Entries)
        List.push_back({GetIOUnit(Entry.id >> 16), static_cast<uint16_t>(Entry.id & 0xFFFF)});
}

} // namespace Pxd_ns
