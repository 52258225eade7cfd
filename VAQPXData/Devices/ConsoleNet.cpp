// TConsoleNet and TConsoleNets: the consoles of a device, their names, mixers and mounted units, and the list that
// follows the device's console units.
#include "VAQPXData/Devices/ConsoleNet.h"

#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQSync.h"

#include <unordered_set>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr const char16_t* ConsoleSubPartList = u"CONSOLESUBPART_CONFIGURABLE";
constexpr const char16_t* MountResource = u"RESOURCE.MOUNT";
// The default a constant lookup answers when nothing defines the constant.
constexpr int32_t ConsoleNetUndefinedConst = 0x7FFFFFFA;

// The number of the unit that the unit is a component of (0: none), and the unit it is packed in.
uint16_t ConsoleNetComponentOf(TIOUnit* Unit) {
    return Unit != nullptr && Unit->GetComponentID() != 0 ? Unit->GetPackageID() : 0;
}

} // namespace

int32_t UnitPartCategory(IIOUnit* Unit) {
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    auto* Part = Own != nullptr ? Hwinfo_ns::AsPartInfo(Own->GetPartInfo()) : nullptr;
    return Part != nullptr ? Part->GetClass() : 0;
}

// ---- TConsoleNet

TConsoleNet::TConsoleNet(IBlockObject* Parent) : TPXObject(Parent, 0, false, 2) {
    SetClassInfo(FindPXClassID("TConsoleNet"));
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_MIXER")) != nullptr) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropBits<0, 8>(u"MixerID", FMixerNumber,
                           ttyp(UnicodeString(u"PX5_MIXER"), this, static_cast<IVAQPropertyManager*>(this))),
        };
        AddProperties(Props);
    } else {
        TVAQPropertyInfoTypesEx Props[] = {
            PropBits<0, 8>(u"MixerID", FMixerNumber, ttypUInt8),
        };
        AddProperties(Props);
    }
    SetElemName(u"ConsoleNet");
    RefreshSubParts();
}

TConsoleNet::~TConsoleNet() = default;

IVAQClass* TConsoleNet::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TConsoleNet(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TConsoleNet::DoIOObject(TBlockFilter*) {
    // The block header with the id is all a net stores.
    return bfrOK;
}

IIOUnit* TConsoleNet::GetConsoleUnit() {
    IBaseDevice* Device = GetDevice();
    if (FConsoleUnit != nullptr) {
        // The unit may have been deleted or taken away by an undo step since: only the device's unit of that id
        // counts.
        if (Device == nullptr || Device->GetIOUnitByID(FConsoleUnitID) != FConsoleUnit) {
            FConsoleUnit = nullptr;
            FConsoleUnitID = 0;
        }
    }
    // A net read back (from a file or an undo step) knows only its id: on first use it takes the console unit of
    // that id and its mixer, unless another net of the list holds that unit already.
    if (FConsoleUnit == nullptr && Device != nullptr && GetID() != 0 && GetID() <= 0xFFFF)
        if (IIOUnit* Unit = Device->GetIOUnitByID(GetID());
            Unit != nullptr && UnitPartCategory(Unit) == ConsoleCategory && !IsUnitHeldElsewhere(Unit)) {
            SetConsoleUnit(Unit);
            SetMixerID(Unit->GetUnitMixer());
        }
    return FConsoleUnit;
}

void TConsoleNet::ChangeUnitID(uint32_t NewID) {
    if (FConsoleUnit != nullptr)
        FConsoleUnitID = NewID;
    SetID(NewID, sidNotify);
}

bool TConsoleNet::IsUnitHeldElsewhere(IIOUnit* Unit) {
    auto* Nets = dynamic_cast<TConsoleNets*>(GetParent());
    if (Nets == nullptr)
        return false;
    // The other nets' bindings as they stand: asking them would bind them in turn.
    for (uint32_t Index = 0, Count = Nets->Size(); Index < Count; ++Index)
        if (TConsoleNet* Other = Nets->NetAt(Index); Other != nullptr && Other != this && Other->FConsoleUnit == Unit)
            return true;
    return false;
}

void TConsoleNet::SetConsoleUnit(IIOUnit* Unit) {
    FConsoleUnit = Unit;
    FConsoleUnitID = Unit != nullptr ? Unit->GetUnitBlockID() : 0;
}

const TBBaseStringIntf* TConsoleNet::GetLabelObjectConst() {
    IIOUnit* Unit = GetConsoleUnit();
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? Object->GetLabelObjectConst() : TPXObject::GetLabelObjectConst();
}

TBBaseStringIntf* TConsoleNet::GetLabelObject() {
    IIOUnit* Unit = GetConsoleUnit();
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? Object->AsEditObject()->GetLabelObject() : TPXObject::GetLabelObject();
}

bool TConsoleNet::SetLabel(const UnicodeString& Text) {
    IIOUnit* Unit = GetConsoleUnit();
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr && Object->AsEditObject()->SetLabel(Text);
}

UnicodeString TConsoleNet::GetName(bool Long) {
    IIOUnit* Unit = GetConsoleUnit();
    UnicodeString Name;
    if (TIOUnit* Own = TIOUnit::AsIOUnit(Unit))
        Name = Own->GetName(Long);
    else if (Unit != nullptr)
        Name = Unit->GetUnitName();
    if (!Name.empty())
        return Name;
    return Platform::Format(u"Console %d", static_cast<int32_t>(GetID()));
}

bool TConsoleNet::BeforeHWInfoUpdate(int32_t, int32_t) {
    RefreshSubParts();
    return true;
}

bool TConsoleNet::SetMixerID(uint8_t Mixer) {
    const int32_t Result = SetPropData(u"MixerID", TVAQPropertyData(static_cast<uint32_t>(Mixer)));
    return Result == prTaken || (Result == prUnchanged && FMixerNumber == Mixer);
}

void TConsoleNet::RefreshSubParts() {
    if (FSubParts == nullptr)
        FSubParts = std::make_unique<TObjectsList>(nullptr, u"ConNetSubParts");
    FSubParts->Clear();
    std::vector<uint32_t> Types;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr || !Port->GetKeyTerms(ConsoleSubPartList, Types))
        return;
    for (uint32_t Type : Types)
        FSubParts->push_back(TListObject(Type, UnicodeString(), 0));
}

bool TConsoleNet::IsConfigurableSubPart(uint32_t PartType) {
    return FSubParts != nullptr && FSubParts->HasID(PartType);
}

uint32_t TConsoleNet::CollectMountedUnits(IIOUnit* Unit, TObjectsList& List, bool Include) {
    auto* Device = dynamic_cast<TBaseDevice*>(GetDevice());
    if (Unit == nullptr || Device == nullptr)
        return 0;
    std::vector<TBaseDevice::TUnitPortInterface> Ports;
    if (Device->ListUsedUnitPortInterfaces(Unit, UnicodeString(), MountResource, &Ports) == 0)
        return 0;
    IIOUnit* Console = GetConsoleUnit();
    const uint32_t ConsoleID = Console != nullptr ? Console->GetUnitBlockID() : GetID();
    const uint32_t UnitID = Unit->GetUnitBlockID();
    uint32_t Count = 0;
    for (const TBaseDevice::TUnitPortInterface& Port : Ports) {
        if (Port.Connection == nullptr)
            continue;
        const uint32_t FarID = Port.Connection->GetRemoteUnitID();
        // The console itself and units listed already end the walk, so a ring of mounts ends too.
        if (FarID == ConsoleID || List.HasID(FarID))
            continue;
        TIOUnit* Far = TIOUnit::AsIOUnit(Device->GetIOUnit(FarID));
        if (Far == nullptr)
            continue;
        const int32_t Category = UnitPartCategory(Far);
        if (ConsoleNetComponentOf(Far) == UnitID) {
            if (!Include || !IsConfigurableSubPart(Far->GetTypeID()))
                continue;
        } else {
            const bool Taken = Category == 1 || Category == 2 || Category == 14 || (Category == 7 && Include);
            if (!Taken)
                continue;
            if (!Include && Far->GetPackageID() != 0 && List.HasID(Far->GetPackageID()))
                continue;
        }
        // The tag holds the port the unit is mounted with.
        List.push_back(TListObject(static_cast<IPXObject*>(Far), FarID, UnicodeString(),
                                   Port.Connection->GetRemoteAddress().PortOrItem));
        ++Count;
        Count += CollectMountedUnits(Far, List, Include);
    }
    return Count;
}

// ---- TConsoleNets

TConsoleNets::TConsoleNets(IBlockObject* Parent, uint32_t ID)
    : TPXObjectVec(FindPXClassID("TConsoleNet"), Parent, ID, u"ConsoleNet", 0) {}

TBaseDevice* TConsoleNets::DeviceOf() {
    if (FDevice == nullptr)
        for (IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent())
            if (auto* Device = dynamic_cast<IBaseDevice*>(Up)) {
                FDevice = dynamic_cast<TBaseDevice*>(Device);
                break;
            }
    return FDevice;
}

void TConsoleNets::EnsureBuilt() {
    if (FBuilt || FBuilding)
        return;
    FBuilding = true;
    try {
        BuildNets(nullptr);
    } catch (...) {
        FBuilding = false;
        throw;
    }
    FBuilding = false;
}

TBOIterator TConsoleNets::GetBegin() {
    // The nets are inserted under the vector's exclusive lock, which must not be held shared around it.
    EnsureBuilt();
    { Vaqutil_ns::TBAutoLock Lock(static_cast<Vaqutil_ns::TSRWLock*>(this), 0, "TConsoleNets::GetBegin"); }
    return TPXObjectVec::GetBegin();
}

TBOConstIterator TConsoleNets::GetCBegin() {
    { Vaqutil_ns::TBAutoLock Lock(static_cast<Vaqutil_ns::TSRWLock*>(this), 0, "TConsoleNets::GetBegin"); }
    return TPXObjectVec::GetCBegin();
}

IBlockObject* TConsoleNets::Add(uint32_t) {
    EnsureBuilt();
    TBaseDevice* Device = DeviceOf();
    if (Device == nullptr)
        return nullptr;
    const int32_t PartType = Device->GetConst(u"PartType.PT_CONSOLE_DUMMY", nullptr, ConsoleNetUndefinedConst, 0);
    if (PartType == ConsoleNetUndefinedConst || PartType == UndefinedConstValue || PartType <= 0)
        return nullptr;
    IIOUnit* Unit = Device->InsertIOUnit(static_cast<uint32_t>(PartType), 0, 0, 0, nullptr, nullptr, nullptr);
    IConsoleNet* Net = Unit != nullptr ? FindNetOfUnit(Unit) : nullptr;
    if (Net == nullptr && Unit != nullptr && UnitPartCategory(Unit) == TConsoleNet::ConsoleCategory)
        Net = AddNetFor(Unit);
    return Net != nullptr ? Net->AsProjectObject()->AsBlockObject() : nullptr;
}

int16_t TConsoleNets::DoIOObject(TBlockFilter* Filter) {
    if (Filter != nullptr && (Filter->GetFlags() & ValuesOnlyFlag) != 0)
        return Filter->GetResult();
    return TPXObjectVec::DoIOObject(Filter);
}

TConsoleNet* TConsoleNets::NetAt(uint32_t Index) {
    IBlockObject* Element = Index < Size() ? GetByIndex(Index) : nullptr;
    return Element != nullptr ? dynamic_cast<TConsoleNet*>(Element) : nullptr;
}

IConsoleNet* TConsoleNets::FindNetOfUnit(IIOUnit* Unit) {
    if (Unit == nullptr)
        return nullptr;
    for (uint32_t Index = 0, Count = Size(); Index < Count; ++Index)
        if (TConsoleNet* Net = NetAt(Index); Net != nullptr && Net->GetConsoleUnit() == Unit)
            return Net;
    return nullptr;
}

TConsoleNet* TConsoleNets::AddNetFor(IIOUnit* Unit) {
    const uint32_t UnitID = Unit->GetUnitBlockID();
    // A net read from a stream or brought back by undo knows only its id: it takes the unit of that id.
    for (uint32_t Index = 0, Count = Size(); Index < Count; ++Index) {
        TConsoleNet* Net = NetAt(Index);
        if (Net != nullptr && Net->GetID() == UnitID && Net->GetConsoleUnit() == nullptr) {
            Net->SetConsoleUnit(Unit);
            Net->SetMixerID(Unit->GetUnitMixer());
            return Net;
        }
    }
    auto* Net = dynamic_cast<TConsoleNet*>(TPXObjectVec::Add(InvalidIndex));
    if (Net == nullptr)
        return nullptr;
    Net->SetConsoleUnit(Unit);
    Net->SetID(UnitID, sidNotify);
    Net->SetMixerID(Unit->GetUnitMixer());
    return Net;
}

void TConsoleNets::BuildNets(IIOUnit* Unit) {
    if (Unit != nullptr) {
        if (UnitPartCategory(Unit) == TConsoleNet::ConsoleCategory && FindNetOfUnit(Unit) == nullptr)
            AddNetFor(Unit);
        return;
    }
    FBuilt = true;
    TBaseDevice* Device = DeviceOf();
    if (Device == nullptr)
        return;
    std::vector<IIOUnit*> Consoles;
    for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index)
        if (IIOUnit* Each = Device->GetIOUnitAt(Index);
            Each != nullptr && UnitPartCategory(Each) == TConsoleNet::ConsoleCategory)
            Consoles.push_back(Each);
    // The units that have a net, gathered once: a search per console would walk all nets for each unit.
    std::unordered_set<IIOUnit*> WithNet;
    for (uint32_t Index = 0, Count = Size(); Index < Count; ++Index)
        if (TConsoleNet* Net = NetAt(Index); Net != nullptr && Net->GetConsoleUnit() != nullptr)
            WithNet.insert(Net->GetConsoleUnit());
    for (IIOUnit* Console : Consoles)
        if (WithNet.insert(Console).second)
            AddNetFor(Console);
}

void TConsoleNets::RemoveNetOfUnit(IIOUnit* Unit) {
    if (IConsoleNet* Net = FindNetOfUnit(Unit))
        Delete(Net->AsProjectObject()->AsBlockObject());
}

void TConsoleNets::RemoveNetWithMountedUnits(IIOUnit* Unit) {
    if (Unit == nullptr || UnitPartCategory(Unit) != TConsoleNet::ConsoleCategory)
        return;
    IConsoleNet* Net = FindNetOfUnit(Unit);
    TBaseDevice* Device = DeviceOf();
    if (Net == nullptr || Device == nullptr)
        return;
    TObjectsList Mounted(nullptr, u"SbMntUObjs");
    Net->CollectMountedUnits(Unit, Mounted, false);
    std::vector<uint32_t> IDs;
    for (const TListObject& Entry : Mounted)
        IDs.push_back(Entry.id);
    // A package's deletion may take its components along: ids gone already are skipped.
    for (uint32_t ID : IDs)
        if (Device->GetIOUnit(ID) != nullptr)
            Device->DeleteIOUnit(ID);
    RemoveNetOfUnit(Unit);
}

void TConsoleNets::UnitCategoryChanged(IIOUnit* Unit, int32_t New, int32_t Old) {
    if (Unit == nullptr)
        return;
    const int32_t Console = TConsoleNet::ConsoleCategory;
    if (New == Console && Old != Console) {
        if (FindNetOfUnit(Unit) == nullptr)
            AddNetFor(Unit);
    } else if (Old == Console && New != Console) {
        RemoveNetOfUnit(Unit);
    }
}

void TConsoleNets::SetUnitMixer(IIOUnit* Unit, uint8_t Mixer) {
    if (Unit == nullptr || UnitPartCategory(Unit) != TConsoleNet::ConsoleCategory)
        return;
    if (IConsoleNet* Net = FindNetOfUnit(Unit))
        Net->SetMixerID(Mixer);
}

bool TConsoleNets::ChangeNetID(uint32_t OldID, uint32_t NewID) {
    IBlockObject* Element = SearchElemByID(OldID);
    auto* Net = Element != nullptr ? dynamic_cast<TConsoleNet*>(Element) : nullptr;
    if (Net == nullptr)
        return false;
    Net->ChangeUnitID(NewID);
    return true;
}

} // namespace Pxd_ns
