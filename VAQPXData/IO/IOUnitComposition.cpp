// The I/O unit's composition: its sub-units, component units and related parts built from the hardware database,
// the user's wires kept over a rebuild, the removal of the belonging units and the lookups by number.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t CompositionLogCode = 0x2004;
// Nested compositions (a part whose belonging units have belonging units) stop at this depth.
constexpr int MaxCompositionNesting = 8;
thread_local int CompositionNesting = 0;

int32_t CombiInt(Hwinfo_ns::IHWInfo* Record, std::u16string_view Name) {
    auto* Properties = Record != nullptr ? dynamic_cast<TVAQPropertyManager*>(Record) : nullptr;
    return Properties != nullptr ? Properties->GetPropValue<int32_t>(Name) : 0;
}

UnicodeString CombiText(Hwinfo_ns::IHWInfo* Record, std::u16string_view Name) {
    auto* Properties = Record != nullptr ? dynamic_cast<TVAQPropertyManager*>(Record) : nullptr;
    return Properties != nullptr ? Properties->GetPropText(Name, nullptr, u"") : UnicodeString();
}

uint32_t RecordNumber(Hwinfo_ns::IHWInfo* Record) {
    IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

// The mode record's bits and mask of a composition record's part (0 and 0 without the mode).
std::pair<uint32_t, uint32_t> CombiModeBits(Hwinfo_ns::IHWInfo* Record) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* Part = Queries.GetPartInfo(CombiInt(Record, u"TypeID"));
    Hwinfo_ns::IHWInfo* Mode = Part != nullptr ? Queries.GetPartMode(Part, CombiInt(Record, u"ModeID")) : nullptr;
    if (Mode == nullptr)
        return {0, 0};
    return {static_cast<uint32_t>(CombiInt(Mode, u"ActiveFctBlockBits")),
            static_cast<uint32_t>(CombiInt(Mode, u"BitFilter"))};
}

std::vector<Hwinfo_ns::IHWInfo*> Records(const TObjectsList& List) {
    std::vector<Hwinfo_ns::IHWInfo*> Found;
    for (const TListObject& Entry : List)
        if (auto* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>())
            Found.push_back(Record);
    return Found;
}

struct TCompositionNestingGuard {
    TCompositionNestingGuard() { ++CompositionNesting; }
    ~TCompositionNestingGuard() { --CompositionNesting; }
    TCompositionNestingGuard(const TCompositionNestingGuard&) = delete;
    TCompositionNestingGuard& operator=(const TCompositionNestingGuard&) = delete;
};

} // namespace

// ---- lookups

IIOUnit* TIOUnit::GetSubUnit(uint32_t Number) {
    if (Number == 0)
        return this;
    for (uint32_t Index = 0, Count = FSubUnits.Size(); Index < Count; ++Index)
        if (TIOUnit* Unit = FindDeviceUnit(FSubUnits[Index]); Unit != nullptr && Unit->FChildId == Number)
            return Unit;
    for (uint32_t Index = 0, Count = FComponents.Size(); Index < Count; ++Index)
        if (TIOUnit* Unit = FindDeviceUnit(FComponents[Index]); Unit != nullptr && Unit->FComponentID == Number)
            return Unit;
    return nullptr;
}

IIOUnit* TIOUnit::GetComponentUnit(uint32_t Number) {
    if (Number == 0)
        return this;
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return nullptr;
    for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index) {
        TIOUnit* Unit = AsIOUnit(Device->GetIOUnitAt(Index));
        if (Unit != nullptr && Unit != this && Unit->FPackageID == GetID() && Unit->FComponentID == Number)
            return Unit;
    }
    return nullptr;
}

UnicodeString TIOUnit::GetCompositionText() {
    UnicodeString Text = GetLabel() + u": ";
    for (uint32_t Index = 0, Count = FSubUnits.Size(); Index < Count; ++Index) {
        const uint32_t ID = FSubUnits[Index];
        TIOUnit* Unit = FindDeviceUnit(ID);
        Text += Unit != nullptr
                    ? Platform::Format(u"ChildID%02u=Unit%03u, ", static_cast<uint32_t>(Unit->FChildId), Unit->GetID())
                    : Platform::Format(u"ChildID%02u=err, ", ID);
    }
    for (uint32_t Index = 0, Count = FComponents.Size(); Index < Count; ++Index) {
        const uint32_t ID = FComponents[Index];
        TIOUnit* Unit = FindDeviceUnit(ID);
        Text += Unit != nullptr ? Platform::Format(u"CompID%02u=Unit%03u, ", static_cast<uint32_t>(Unit->FComponentID),
                                                   Unit->GetID())
                                : Platform::Format(u"CompID%02u=err, ", ID);
    }
    return Text;
}

// ---- type and mode

bool TIOUnit::ApplyType(uint32_t TypeID) {
    if (TypeID == FTypeID)
        return false;
    FTypeID = TypeID;
    SetPartTypeClassName();
    InitInterfaceMap();
    return true;
}

void TIOUnit::ApplyModeBits(uint32_t Bits, uint32_t Mask) {
    FModeBits = Mask != 0 ? Bits & Mask : Bits;
    InitInterfaceMap();
}

// ---- manual wires

int32_t TIOUnit::CollectManualConnections(TIOUnit* Unit, TManualWireMap& Map, bool Mapped) {
    if (Unit == nullptr)
        return 0;
    int32_t Count = 0;
    for (uint32_t Index = 0, Size = Unit->FConnections.Size(); Index < Size; ++Index) {
        auto* Record = dynamic_cast<TIOUnitPortConnect*>(Unit->FConnections.GetByIndex(Index));
        if (Record == nullptr || (Record->GetOptions() & TIOUnitPortConnect::AutoConnectedBit) != 0)
            continue;
        const uint32_t MappedPort = Record->GetOptions() & 0xFFFF;
        const bool IsMapped = Record->GetID() != MappedPort;
        if (IsMapped != Mapped)
            continue;
        const TUnitItemAddr Far = Record->GetRemoteAddress();
        const uint32_t Key = Mapped ? MappedPort : (Unit->GetID() & 0xFFFF) << 16 | MappedPort;
        Map[Key] = TManualWire{Far.PortOrItem, Far.UnitID};
        ++Count;
    }
    return Count;
}

void TIOUnit::RestoreManualConnections(const TManualWireMap& Mapped, const TManualWireMap& Direct) {
    for (const auto& [Port, Wire] : Mapped) {
        TIOUnit* Far = FindDeviceUnit(Wire.RemoteUnit);
        if (Far != nullptr && GetPortInterface(static_cast<uint16_t>(Port)) != nullptr)
            Far->ConnectPort(Wire.RemotePort, this, static_cast<uint16_t>(Port), false);
    }
    for (const auto& [Address, Wire] : Direct) {
        TIOUnit* Far = FindDeviceUnit(Wire.RemoteUnit);
        if (Far == nullptr)
            continue;
        const uint32_t UnitID = Address >> 16;
        const auto Port = static_cast<uint16_t>(Address & 0xFFFF);
        TIOUnit* Old = FindDeviceUnit(UnitID);
        IIOUnit* Target = Old;
        for (auto Entry = FExchangeConnections.begin(); Entry != FExchangeConnections.end(); ++Entry) {
            IIOUnit* Named = GetSubUnit(Entry->OldNumber);
            const bool Matches = Old != nullptr && Named == Old;
            const bool Replaces = Old == nullptr && Entry->OldNumber == 0 && GetSubUnit(Entry->NewNumber) != nullptr;
            if (Matches || Replaces) {
                Target = GetSubUnit(Entry->NewNumber);
                FExchangeConnections.erase(Entry);
                break;
            }
        }
        if (Target != nullptr)
            Far->ConnectPort(Wire.RemotePort, Target, Port, false);
    }
}

// ---- building the belonging units

IIOUnit* TIOUnit::CreateBelonging(uint32_t Type, uint16_t Number, bool AsComponent) {
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return nullptr;
    const uint16_t BlockID = IsTemplateID(GetID()) ? Device->GetNextFreeUnitID(0xFF00, 0xFFFF) : 0;
    if (IsTemplateID(GetID()) && BlockID == 0)
        return nullptr;
    return Device->CreateIOUnit(Type, Number, static_cast<uint16_t>(GetID()), AsComponent, BlockID);
}

void TIOUnit::InitComponents(Hwinfo_ns::IHWInfo* Part) {
    InitBelonging(Part, false);
}

void TIOUnit::InitSubUnits(Hwinfo_ns::IHWInfo* Part) {
    InitBelonging(Part, true);
}

void TIOUnit::InitBelonging(Hwinfo_ns::IHWInfo* Part, bool SubUnits) {
    if (IsTemplateID(GetID()) || Part == nullptr)
        return;
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return;
    if (FComposing) {
        Vaqinfo_ns::InfoFormatter().Print(CompositionLogCode, u"TIOUnit %u: composition entered again, skipped",
                                          GetID());
        return;
    }
    if (CompositionNesting >= MaxCompositionNesting) {
        Vaqinfo_ns::InfoFormatter().Print(CompositionLogCode, u"TIOUnit %u: composition nested too deep, stopped",
                                          GetID());
        return;
    }
    TCompositionNestingGuard Nesting;
    FComposing = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } Reset{FComposing};

    TBVVector<uint32_t>& IDs = SubUnits ? FSubUnits : FComponents;
    RecordUndo(&IDs, SubUnits ? u"Init Sub-Units" : u"Init Components");
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList List(nullptr, SubUnits ? u"IOU_INTSUBUNTS_L" : u"IOU_INITCMPS_L");
    if (SubUnits)
        Queries.ListSubParts(Part, FModeBits, &List);
    else
        Queries.ListComponents(Part, FModeBits, &List);
    const std::vector<Hwinfo_ns::IHWInfo*> Combis = Records(List);
    std::set<uint32_t> Listed;
    for (Hwinfo_ns::IHWInfo* Combi : Combis)
        Listed.insert(RecordNumber(Combi));

    // The present units: kept ones lose their wires, the others go; the user's wires are remembered.
    TManualWireMap Mapped;
    TManualWireMap Direct;
    std::vector<uint32_t> Present;
    for (uint32_t Index = 0, Count = IDs.Size(); Index < Count; ++Index)
        Present.push_back(IDs[Index]);
    for (uint32_t ID : Present) {
        TIOUnit* Unit = ID != GetID() ? FindDeviceUnit(ID) : nullptr;
        const uint32_t Number = Unit == nullptr ? 0 : SubUnits ? Unit->FChildId : Unit->FComponentID;
        if (Unit != nullptr && Listed.count(Number) != 0) {
            CollectManualConnections(Unit, Mapped, true);
            CollectManualConnections(Unit, Direct, false);
            Unit->RemoveConnects();
            continue;
        }
        if (Unit != nullptr) {
            CollectManualConnections(Unit, Mapped, true);
            CollectManualConnections(Unit, Direct, false);
            if (auto* UnitList = dynamic_cast<IBlockObject*>(Unit->GetParent()))
                RecordUndo(UnitList, SubUnits ? u"Delete Sub-Unit" : u"Delete Component-Unit");
            Device->DeleteIOUnit(Unit);
        }
        for (auto It = IDs.Begin(); It != IDs.End(); ++It)
            if (*It == ID) {
                IDs.Delete(It);
                break;
            }
    }

    for (Hwinfo_ns::IHWInfo* Combi : Combis) {
        const auto Number = static_cast<uint16_t>(RecordNumber(Combi));
        const auto Type = static_cast<uint32_t>(CombiInt(Combi, u"TypeID"));
        const UnicodeString Label = CombiText(Combi, u"Label");
        TIOUnit* Unit = AsIOUnit(SubUnits ? GetSubUnit(Number) : GetComponentUnit(Number));
        if (Unit != nullptr) {
            if (Unit->ApplyType(Type)) {
                if (!Label.IsEmpty())
                    Unit->SetLabel(Label);
            } else if (Unit != this) {
                Hwinfo_ns::IHWInfo* UnitPart = Unit->GetPartInfo();
                Unit->InitComponents(UnitPart);
                Unit->InitSubUnits(UnitPart);
            } else {
                Vaqinfo_ns::InfoFormatter().Print(CompositionLogCode,
                                                  u"TIOUnit %u: record %u names the unit itself, skipped", GetID(),
                                                  static_cast<uint32_t>(Number));
                continue;
            }
        } else {
            Unit = AsIOUnit(CreateBelonging(Type, Number, !SubUnits));
            if (Unit == nullptr)
                continue;
            if (!Label.IsEmpty())
                Unit->SetLabel(Label);
            bool Known = false;
            for (uint32_t Index = 0, Count = IDs.Size(); Index < Count; ++Index)
                Known = Known || IDs[Index] == Unit->GetID();
            if (!Known)
                IDs.Insert(InvalidIndex, Unit->GetID());
        }
        if (Unit == this)
            continue;
        const auto [Bits, Mask] = CombiModeBits(Combi);
        Unit->ApplyModeBits(Bits, Mask);
        if (SubUnits) {
            Unit->FChildId = Number;
            Unit->FMetaUnitId = static_cast<uint16_t>(GetID());
            Unit->FMetaKeyOffset = static_cast<uint16_t>(CombiInt(Combi, u"KeyOffset"));
            Unit->FMetaDisplayOffset = static_cast<uint16_t>(CombiInt(Combi, u"DisplayOffset"));
            Unit->FMetaEncoderOffset = static_cast<uint16_t>(CombiInt(Combi, u"EncoderOffset"));
        } else {
            Unit->FComponentID = Number;
            Unit->FPackageID = static_cast<uint16_t>(GetID());
        }
        Unit->FMixerID = FMixerID;
        for (auto [PortName, UnitName, Port2Name] :
             {std::tuple{u"PortID", u"Unit2ID", u"Port2ID"}, std::tuple{u"PortIDB", u"Unit2IDB", u"Port2IDB"}}) {
            const auto Port = static_cast<uint16_t>(CombiInt(Combi, PortName));
            IIOUnit* Other = Port != 0 ? GetSubUnit(static_cast<uint32_t>(CombiInt(Combi, UnitName))) : nullptr;
            if (Other != nullptr && AsIOUnit(Other) != Unit)
                Unit->ConnectPort(Port, Other, static_cast<uint16_t>(CombiInt(Combi, Port2Name)), true);
        }
    }
    RestoreManualConnections(Mapped, Direct);
}

void TIOUnit::InitRelatedParts(Hwinfo_ns::IHWInfo* Part, uint32_t PreviousType, uint32_t PreviousMode) {
    if (IsTemplateID(GetID()) || Part == nullptr)
        return;
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList List(nullptr, u"IOU_RELATED_PARTS_LIST");
    Queries.ListRelatedParts(Part, FModeBits, &List);
    TObjectsList OldList(nullptr, u"IOU_RELATED_PARTS_LIST_OLD");
    if (PreviousType != 0 && PreviousMode != 0)
        Queries.ListRelatedParts(Queries.GetPartInfo(static_cast<int32_t>(PreviousType)), PreviousMode, &OldList);
    std::set<uint32_t> OldNumbers;
    for (Hwinfo_ns::IHWInfo* Old : Records(OldList))
        OldNumbers.insert(RecordNumber(Old));
    const bool TypeKept = PreviousType == FTypeID;
    auto* OwnPart = Hwinfo_ns::AsPartInfo(Part);
    const int32_t OwnClass = OwnPart != nullptr ? OwnPart->GetClass() : 0;
    auto ClassOf = [](TIOUnit* Unit) {
        auto* UnitPart = Hwinfo_ns::AsPartInfo(Unit->GetPartInfo());
        return UnitPart != nullptr ? UnitPart->GetClass() : 0;
    };

    for (Hwinfo_ns::IHWInfo* Combi : Records(List)) {
        const auto Type = static_cast<uint32_t>(CombiInt(Combi, u"TypeID"));
        Hwinfo_ns::IHWInfo* Related = Queries.GetPartInfo(static_cast<int32_t>(Type));
        if (Related == nullptr)
            continue;
        const auto PortID = static_cast<uint16_t>(CombiInt(Combi, u"PortID"));
        const auto Port2ID = static_cast<uint16_t>(CombiInt(Combi, u"Port2ID"));
        const auto ModeID = static_cast<uint32_t>(CombiInt(Combi, u"ModeID"));
        TIOUnit* Neighbour = AsIOUnit(GetConnectedUnit(Port2ID));
        if (Neighbour != nullptr) {
            if (Neighbour->FTypeID == Type && Neighbour->GetModeIDValue() == ModeID)
                continue;
            const int32_t NeighbourClass = ClassOf(Neighbour);
            if ((OwnClass == 5 && (NeighbourClass == 2 || NeighbourClass == 1 || NeighbourClass == 14)) ||
                NeighbourClass == 13)
                continue;
            DisconnectFrom(Neighbour);
            Neighbour = nullptr;
        }
        std::vector<TCompatibleUnitPort> Compatible;
        Device->ListCompatibleUnits(Port2ID, this, Compatible, false);
        const bool AnyType = TypeKept && OldNumbers.count(RecordNumber(Combi)) != 0;
        for (const TCompatibleUnitPort& Entry : Compatible) {
            TIOUnit* Candidate = AsIOUnit(Entry.Unit);
            if (Candidate != nullptr && Candidate != this &&
                (AnyType || (Candidate->FTypeID == Type && Entry.Port == PortID))) {
                Neighbour = Candidate;
                break;
            }
        }
        const auto [Bits, Mask] = CombiModeBits(Combi);
        if (Neighbour == nullptr) {
            const uint16_t BlockID = IsTemplateID(GetID()) ? Device->GetNextFreeUnitID(0xFF00, 0xFFFF) : 0;
            Neighbour = AsIOUnit(Device->CreateIOUnit(Type, 0, 0, false, BlockID));
            if (Neighbour == nullptr)
                continue;
            Neighbour->ApplyModeBits(Bits, 0);
            if (const UnicodeString Label = CombiText(Combi, u"Label"); !Label.IsEmpty())
                Neighbour->SetLabel(Label);
        } else if ((CombiInt(Combi, u"Options") & 1) == 0) {
            Neighbour->ApplyType(Type);
            Neighbour->ApplyModeBits(Bits, Mask);
        }
        for (auto [PortName, Port2Name] : {std::pair{u"PortID", u"Port2ID"}, std::pair{u"PortIDB", u"Port2IDB"}}) {
            const auto Port = static_cast<uint16_t>(CombiInt(Combi, PortName));
            const auto Port2 = static_cast<uint16_t>(CombiInt(Combi, Port2Name));
            if (Port != 0 && Port2 != 0)
                Neighbour->ConnectPort(Port, this, Port2, true);
        }
        const int32_t NeighbourClass = ClassOf(Neighbour);
        if (OwnClass == 5 && (NeighbourClass == 14 || NeighbourClass == 2 || NeighbourClass == 1))
            Neighbour->FMixerID = FMixerID;
    }
}

void TIOUnit::RemoveRelatedParts(uint32_t PreviousType, uint32_t PreviousMode) {
    if (IsTemplateID(GetID()))
        return;
    IBaseDevice* Device = GetDevice();
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    Hwinfo_ns::IHWInfo* Previous = Queries.GetPartInfo(static_cast<int32_t>(PreviousType));
    if (Device == nullptr || Part == nullptr || Previous == nullptr || PreviousMode == 0)
        return;
    TObjectsList Now(nullptr, u"IOU_RMSRLTPTS_NPTS");
    TObjectsList Before(nullptr, u"IOU_RMSRLTPTS_OPTS");
    Queries.ListRelatedParts(Part, FModeBits, &Now);
    Queries.ListRelatedParts(Previous, PreviousMode, &Before);
    std::set<Hwinfo_ns::IHWInfo*> Current;
    for (Hwinfo_ns::IHWInfo* Record : Records(Now))
        Current.insert(Record);
    std::set<uint32_t> Types;
    for (Hwinfo_ns::IHWInfo* Record : Records(Before))
        if (Current.count(Record) == 0)
            Types.insert(static_cast<uint32_t>(CombiInt(Record, u"TypeID")));
    // The far units are chosen first, each once; deleting one changes this unit's wires.
    std::vector<uint32_t> Doomed;
    for (uint32_t Index = 0, Count = FConnections.Size(); Index < Count; ++Index) {
        auto* Record = dynamic_cast<TIOUnitPortConnect*>(FConnections.GetByIndex(Index));
        TIOUnit* Far = Record != nullptr ? FindDeviceUnit(Record->GetRemoteUnitID()) : nullptr;
        if (Far != nullptr && Far != this && Types.count(Far->FTypeID) != 0 &&
            std::find(Doomed.begin(), Doomed.end(), Far->GetID()) == Doomed.end())
            Doomed.push_back(Far->GetID());
    }
    for (uint32_t ID : Doomed)
        if (TIOUnit* Far = FindDeviceUnit(ID))
            Device->DeleteIOUnit(Far);
}

void TIOUnit::RemoveUnitSubUnits() {
    IBaseDevice* Device = GetDevice();
    RecordUndo(&FSubUnits, u"Remove Unit Sub-Units");
    std::vector<uint32_t> IDs;
    for (uint32_t Index = 0, Count = FSubUnits.Size(); Index < Count; ++Index)
        IDs.push_back(FSubUnits[Index]);
    for (uint32_t ID : IDs) {
        TIOUnit* Unit = ID != GetID() ? FindDeviceUnit(ID) : nullptr;
        if (Unit == nullptr || Device == nullptr)
            continue;
        if (auto* UnitList = dynamic_cast<IBlockObject*>(Unit->GetParent()))
            RecordUndo(UnitList, u"Remove Sub-Unit");
        Device->DeleteIOUnit(Unit);
    }
    FSubUnits.Clear();
}

void TIOUnit::RemoveComponentUnits() {
    IBaseDevice* Device = GetDevice();
    std::vector<uint32_t> IDs;
    for (uint32_t Index = 0, Count = FComponents.Size(); Index < Count; ++Index)
        IDs.push_back(FComponents[Index]);
    for (uint32_t ID : IDs)
        if (TIOUnit* Unit = ID != GetID() ? FindDeviceUnit(ID) : nullptr; Unit != nullptr && Device != nullptr)
            Device->DeleteIOUnit(Unit);
    FComponents.Clear();
}

} // namespace Pxd_ns
