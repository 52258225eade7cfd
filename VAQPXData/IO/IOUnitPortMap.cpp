// The I/O unit's port mapping: ports resolved down to the serving sub-unit and back up to the parent, the interface
// records of its part, the interface mapping map, the port-manager answers and the lists of wired units and options.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "Platform/Format.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

std::atomic<IUnitProjectServices*> UnitProjectServices{nullptr};

// The log code of the interface mapping lines.
constexpr uint32_t PortMapLogCode = 0x805;

uint32_t PortMapNumber(Hwinfo_ns::IHWInterface* Interface, std::u16string_view Name) {
    return Hwinfo_ns::GetInterfaceNumber(Interface, Name) & 0xFFFF;
}

uint16_t PortOfInterface(Hwinfo_ns::IHWInterface* Interface) {
    IBlockObject* Block = Interface != nullptr ? Interface->GetHWInfo()->GetBlockObjectIntf() : nullptr;
    return Block != nullptr ? static_cast<uint16_t>(Block->GetID()) : 0;
}

} // namespace

IUnitProjectServices* GetUnitProjectServices() noexcept {
    return UnitProjectServices.load(std::memory_order_acquire);
}

void SetUnitProjectServices(IUnitProjectServices* Services) noexcept {
    UnitProjectServices.store(Services, std::memory_order_release);
}

TIOUnit* TIOUnit::AsIOUnit(IIOUnit* Unit) {
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Bo_ns::MemoCast<TIOUnit>(Object);
}

TIOUnit* TIOUnit::FindDeviceUnit(uint32_t ID) {
    if (ID == 0 || ID > 0xFFFF)
        return nullptr;
    IBaseDevice* Device = GetDevice();
    return Device != nullptr ? AsIOUnit(Device->FindRegisteredUnit(static_cast<uint16_t>(ID))) : nullptr;
}

TIOUnit* TIOUnit::GetPackageUnit() {
    return FPackageID != 0 ? FindDeviceUnit(FPackageID) : nullptr;
}

// ---- interface records

Hwinfo_ns::IHWInterface* TIOUnit::GetPortInterface(uint16_t Port) {
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    if (Part == nullptr || Port == 0)
        return nullptr;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* Record = Queries.GetInterface(Part, Port, FModeBits);
    return Bo_ns::MemoCast<Hwinfo_ns::IHWInterface>(Record);
}

Hwinfo_ns::IHWInfo* TIOUnit::GetPartCombi() {
    TIOUnit* Meta = GetMetaUnit();
    if (Meta == nullptr)
        return nullptr;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    return Queries.GetSubPart(Meta->GetPartInfo(), FChildId, Meta->GetModeBits());
}

void TIOUnit::InitInterfaceMap() {
    FInterfaceMap.clear();
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    if (Part == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Interfaces(nullptr, u"IOU_INTIFS_L");
    Queries.ListInterfaces(Part, FModeBits, &Interfaces, nullptr);
    const bool Logged = Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5;
    for (const TListObject& Entry : Interfaces) {
        auto* Interface = dynamic_cast<Hwinfo_ns::IHWInterface*>(Entry.GetObject<Hwinfo_ns::IHWInfo>());
        const uint32_t MapUnit = PortMapNumber(Interface, u"MapUnit");
        const uint32_t MapPort = PortMapNumber(Interface, u"MapPort");
        if (MapUnit == 0 || MapPort == 0)
            continue;
        FInterfaceMap[MapUnit << 16 | MapPort] = Interface;
        if (Logged) {
            // The base record: the sub-part's interface that the port stands for.
            Hwinfo_ns::IHWInterface* Base = Interface->GetMappedInterface();
            Vaqinfo_ns::InfoFormatter().Print(PortMapLogCode, u"Add IF Mapping: (Unit.IF.IFType) %d.%s.%s -> %d.%d.%s",
                                              static_cast<int32_t>(GetID()), Hwinfo_ns::GetInterfaceName(Interface),
                                              Interface->GetIFType(nullptr, nullptr), static_cast<int32_t>(MapUnit),
                                              static_cast<int32_t>(MapPort), Hwinfo_ns::GetInterfaceName(Base));
        }
    }
}

// ---- resolution down and up

IIOUnit* TIOUnit::ResolveSubUnitPort(IIOUnit* Unit, uint16_t& Port) {
    TIOUnit* Own = AsIOUnit(Unit);
    if (Own == nullptr)
        return Unit;
    Hwinfo_ns::IHWInterface* Interface = Own->GetPortInterface(Port);
    const uint32_t MapPort = PortMapNumber(Interface, u"MapPort");
    const uint32_t MapUnit = PortMapNumber(Interface, u"MapUnit");
    if (MapPort == 0 || MapUnit == 0)
        return Unit;
    Port = static_cast<uint16_t>(MapPort);
    return Own->GetSubUnit(MapUnit);
}

IIOUnit* TIOUnit::FindComponentUnit(IIOUnit* Unit, uint16_t& Port) {
    TIOUnit* Own = AsIOUnit(Unit);
    if (Own == nullptr || (Own->FMetaUnitId == 0 && Own->FPackageID == 0))
        return Unit;
    const uint32_t Number = Own->FChildId != 0 ? Own->FChildId : Own->FComponentID;
    TIOUnit* Parent = Own->FMetaUnitId != 0 ? Own->GetMetaUnit() : Own->GetPackageUnit();
    if (Parent == nullptr || Parent == Own)
        return Unit;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Interfaces(nullptr, u"IOU_GTMPPT_L");
    Queries.ListInterfaces(Parent->GetPartInfo(), Parent->GetModeBits(), &Interfaces, nullptr);
    for (const TListObject& Entry : Interfaces) {
        auto* Interface = dynamic_cast<Hwinfo_ns::IHWInterface*>(Entry.GetObject<Hwinfo_ns::IHWInfo>());
        if (PortMapNumber(Interface, u"MapUnit") == Number && PortMapNumber(Interface, u"MapPort") == Port) {
            Port = PortOfInterface(Interface);
            return Parent;
        }
    }
    return Unit;
}

Hwinfo_ns::IHWInterface* TIOUnit::MapInterfaceToParent(Hwinfo_ns::IHWInterface* Interface) {
    if (Interface == nullptr || (FChildId == 0 && FComponentID == 0))
        return Interface;
    TIOUnit* Parent = FChildId != 0 ? GetMetaUnit() : GetPackageUnit();
    if (Parent == nullptr || Parent == this)
        return Interface;
    const uint32_t Number = FChildId != 0 ? FChildId : FComponentID;
    const auto Found = Parent->FInterfaceMap.find(Number << 16 | PortOfInterface(Interface));
    return Found != Parent->FInterfaceMap.end() && Found->second != nullptr ? Found->second : Interface;
}

// ---- lists

int32_t TIOUnit::ListConnectedUnits(IIOUnit* Unit, TObjectsList& List, const TObjectsList* Excluded) {
    TIOUnit* Own = AsIOUnit(Unit);
    if (Own == nullptr)
        return static_cast<int32_t>(List.size());
    // The wires are read as they stand; the list does not change them.
    std::vector<uint16_t> Ports;
    for (uint32_t Index = 0, Count = Own->FConnections.Size(); Index < Count; ++Index)
        if (IBlockObject* Element = Own->FConnections.GetByIndex(Index))
            Ports.push_back(static_cast<uint16_t>(Element->GetID()));
    for (uint16_t Port : Ports) {
        if (Excluded != nullptr && !Excluded->empty()) {
            const UnicodeString Name = Own->GetPortName(Port);
            bool Skip = false;
            for (const TListObject& Entry : *Excluded)
                Skip = Skip || Entry.name == Name;
            if (Skip)
                continue;
        }
        TIOUnit* Connected = AsIOUnit(Own->GetConnectedUnit(Port));
        if (Connected != nullptr)
            List.push_back(TListObject(static_cast<IVAQEditObject*>(Connected), Connected->GetTypeID(),
                                       Connected->GetLabel(), Port));
    }
    return static_cast<int32_t>(List.size());
}

int32_t TIOUnit::ListUnitPartOptions(IIOUnit* Unit, const char16_t* Name, TObjectsList* List) {
    TIOUnit* Own = AsIOUnit(Unit);
    if (Own == nullptr || Name == nullptr)
        return -1;
    TObjectsList Working(nullptr, u"Tmp_ListUnitPartOptions");
    TObjectsList* Into = List != nullptr ? List : &Working;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    return Queries.PartOptions(Own->GetPartInfo(), Own->GetModeBits(), UnicodeString(Name), Into);
}

int64_t TIOUnit::ListPartInterfacesOfType(const UnicodeString& TypeName, TObjectsList* List) {
    TObjectsList Working(nullptr, u"IOU_LSTIFSOFTP_L");
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    return Queries.ListInterfacesOfType(GetPartInfo(), FModeBits, TypeName, List != nullptr ? List : &Working);
}

const void* TIOUnit::GetHWDevice() {
    return GetDevice();
}

bool TIOUnit::CheckInterfaceRule(const UnicodeString& Name, Hwinfo_ns::IUnitPortManager* Other, uint32_t InterfaceID) {
    IUnitProjectServices* Services = GetUnitProjectServices();
    return Services == nullptr || Services->CheckInterfaceRule(Name, this, Other, InterfaceID);
}

void TIOUnit::RemoveDeviceLinks() {
    if (IUnitProjectServices* Services = GetUnitProjectServices())
        Services->RemoveUnitLinks(this);
}

// ---- port manager

UnicodeString TIOUnit::GetPortIFType(uint32_t PortID) {
    Hwinfo_ns::IHWInterface* Interface = PortID <= 0xFFFF ? GetPortInterface(static_cast<uint16_t>(PortID)) : nullptr;
    return Interface != nullptr ? Interface->GetIFType(this, nullptr) : UnicodeString(Hwinfo_ns::HWPortTypeNone);
}

UnicodeString TIOUnit::GetConnectedIFType(uint32_t PortID) {
    uint16_t RemotePort = 0;
    TIOUnit* Remote =
        PortID <= 0xFFFF ? AsIOUnit(GetConnectedUnitAndPort(static_cast<uint16_t>(PortID), RemotePort)) : nullptr;
    return Remote != nullptr ? Remote->GetPortIFType(RemotePort) : UnicodeString(Hwinfo_ns::HWPortTypeNone);
}

Hwinfo_ns::IUnitPortManager* TIOUnit::GetSubUnitPortManager(int32_t Index) {
    return Index >= 0 ? AsIOUnit(GetSubUnit(static_cast<uint32_t>(Index))) : nullptr;
}

int64_t TIOUnit::ListInterfacesOfType(const UnicodeString& TypeName, int32_t, int32_t) {
    return ListPartInterfacesOfType(TypeName, nullptr);
}

bool TIOUnit::CheckSpecialRule(const UnicodeString& Name, Hwinfo_ns::IUnitPortManager* Other, uint32_t InterfaceID) {
    return CheckInterfaceRule(Name, Other, InterfaceID);
}

IVirtualMixer* TIOUnit::GetUnitVirtualMixer() {
    IBaseDevice* Device = FMixerID != 255 ? GetDevice() : nullptr;
    return Device != nullptr ? Device->GetVirtualMixer(FMixerID) : nullptr;
}

uint32_t TIOUnit::GetUnitPorts(uint32_t State, const UnicodeString& Filter, const UnicodeString& Resource,
                               std::vector<uint16_t>& Ports) {
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    if (Part == nullptr)
        return 0;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Interfaces(nullptr, u"IOUGetUnitPorts");
    if (Resource.IsEmpty())
        Queries.ListInterfaces(Part, GetModeBits(), &Interfaces, nullptr);
    else
        Queries.ListInterfaces(Part, GetModeBits(), Resource, &Interfaces, nullptr);
    uint32_t Count = 0;
    for (const TListObject& Entry : Interfaces) {
        Hwinfo_ns::IHWInfo* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
        auto* Interface = Record != nullptr ? dynamic_cast<Hwinfo_ns::IHWInterface*>(Record) : nullptr;
        IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
        if (Interface == nullptr || Block == nullptr || Block->GetID() == 0 || Block->GetID() > 0xFFFF)
            continue;
        const auto Port = static_cast<uint16_t>(Block->GetID());
        if (!Filter.IsEmpty() && Hwinfo_ns::GetInterfaceName(Interface) != Filter)
            continue;
        const bool Used = CheckPort(Port) != 0;
        if ((State == 1 && !Used) || (State == 2 && Used))
            continue;
        Ports.push_back(Port);
        ++Count;
    }
    return Count;
}

IConsoleNet* TIOUnit::GetConsoleNet() {
    IBaseDevice* Device = GetDevice();
    return Device != nullptr && !Device->IsDeviceDestroying() ? Device->FindConsoleNetOfUnit(this) : nullptr;
}

} // namespace Pxd_ns
