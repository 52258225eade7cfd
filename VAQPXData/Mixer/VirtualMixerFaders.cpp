// TVirtualMixer: its faders, fader layers, fader channels and units in the device's lists, the mapping of its fader
// objects onto the units' physical faders and its default units.
#include "VAQPXData/Mixer/VirtualMixer.h"

#include "Platform/DebugOutput.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t MixerUnitTrace = 0x2005;
// The item register's schema the fader deletions are bracketed with.
constexpr unsigned FaderEditSchema = 100;
constexpr uint32_t FirstDefaultUnitID = 0xFF00;
constexpr uint32_t LastDefaultUnitID = 0xFFFF;
// The lowest ID GetDefaultUnit hands out.
constexpr uint32_t LowestNewDefaultUnitID = 0xFF01;
constexpr int32_t DefaultLayerSlots = 4;
constexpr uint32_t PoolIDType = 94;

bool IsDefaultUnitID(uint32_t ID) {
    return ID >= FirstDefaultUnitID && ID <= LastDefaultUnitID;
}

// Begins an edit of a schema of the item register and ends it with the scope.
class TIRBeginEndEditSchema {
public:
    TIRBeginEndEditSchema(IItemRegister* Register, unsigned Schema) : FRegister(Register), FSchema(Schema) {
        if (FRegister != nullptr)
            FRegister->BeginEditSchema(FSchema);
    }
    ~TIRBeginEndEditSchema() {
        if (FRegister != nullptr)
            FRegister->EndEditSchema(FSchema);
    }
    TIRBeginEndEditSchema(const TIRBeginEndEditSchema&) = delete;
    TIRBeginEndEditSchema& operator=(const TIRBeginEndEditSchema&) = delete;

private:
    IItemRegister* FRegister;
    unsigned FSchema;
};

IIOUnit* UnitOfEntry(const TListObject& Entry) {
    if (Entry.IsType(typeid(IPXObject)))
        if (auto* Object = Entry.GetObject<IPXObject>()) {
            if (auto* Unit = dynamic_cast<IIOUnit*>(Object))
                return Unit;
            return Object->GetIOUnit();
        }
    if (Entry.IsType(typeid(IIOUnit)))
        return Entry.GetObject<IIOUnit>();
    auto* Edit = Entry.GetEditObject();
    return Edit != nullptr ? dynamic_cast<IIOUnit*>(Edit) : nullptr;
}

// "HasFader" reads true also for a unit without the property.
bool UnitHasFader(IPXObject& Unit) {
    TVAQPropertyData Value;
    return !Unit.AsPropertyManager()->GetPropData(u"HasFader", Value) || Value.AsBool();
}

uint32_t UnitChildID(IPXObject& Unit) {
    TVAQPropertyData Value;
    return Unit.AsPropertyManager()->GetPropData(u"ChildId", Value) ? static_cast<uint32_t>(Value.AsInt32()) & 0xFFFF
                                                                    : 0;
}

uint32_t LayerCountOf(IFader& Fader) {
    IBOBaseVector* Layers = Fader.GetLayers();
    return Layers != nullptr ? Layers->Size() : 0;
}

// Whether the fader has a layer with the ID (its layer slot).
bool FaderSlotInUse(IFader& Fader, uint32_t Slot) {
    IBOBaseVector* Layers = Fader.GetLayers();
    return Layers != nullptr && Layers->GetByID(Slot) != nullptr;
}

} // namespace

// ---- fader objects

IFader* TVirtualMixer::InsertFaders(uint32_t Count) {
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    IBOBaseVector* List = Audio != nullptr ? Audio->GetFaders() : nullptr;
    if (List == nullptr)
        return nullptr;
    RecordBusStep(*List, u"Insert Faders");
    IFader* First = nullptr;
    for (uint32_t Made = 0; Made < Count; ++Made) {
        IBlockObject* Element = MixerAddWithFreeID(*List);
        auto* Fader = Element != nullptr ? dynamic_cast<IFader*>(Element) : nullptr;
        if (Fader == nullptr)
            break;
        if (IVirtualMixerVirtualChild* Child = Fader->AsVirtualMixerChild())
            Child->SetMixerID(GetMixerNumber());
        if (First == nullptr)
            First = Fader;
    }
    Device->AssignPhysicalFaders(nullptr);
    return First;
}

void TVirtualMixer::DeleteFaders(uint32_t Count, const char16_t* UndoText) {
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    IBOBaseVector* List = Audio != nullptr ? Audio->GetFaders() : nullptr;
    if (List == nullptr)
        return;
    RecordBusStep(*List, UndoText);
    IPXProject* Project = GetProject();
    TIRBeginEndEditSchema Edit(Project != nullptr ? Project->AsIR() : nullptr, FaderEditSchema);
    std::vector<IFader*> Faders;
    ListMixerFaders(Faders);
    for (uint32_t Deleted = 0; Deleted < Count && !Faders.empty(); ++Deleted) {
        IPXObject* Object = Faders.back()->AsPXObject();
        Faders.pop_back();
        if (Object != nullptr)
            List->Delete(Object->AsBlockObject());
    }
}

uint32_t TVirtualMixer::GetFaderObjectCount() {
    return FFaders->Count();
}

void TVirtualMixer::SetFaderObjectCount(uint32_t Count) {
    const uint32_t Have = GetFaderObjectCount();
    if (Have > Count)
        DeleteFaders(Have - Count, u"Fix Amount of PFaders");
    else if (Have < Count)
        InsertFaders(Count - Have);
}

void TVirtualMixer::DeleteFaderWithUnit(IIOUnit* Unit) {
    if (Unit == nullptr)
        return;
    const uint32_t Count = Unit->GetUnitFaderCount();
    if (Count > GetFaderObjectCount())
        return;
    DeleteFaders(Count, u"Delete Fader with Unit");
    if (IBaseDevice* Device = GetDevice())
        Device->AssignPhysicalFaders(nullptr);
}

// ---- physical faders

uint32_t TVirtualMixer::NumberPhysicalFaders(uint32_t Running, uint32_t& Offset, TObjectsList& Units,
                                             TObjectsList& Output, IPXObject* LeaveOut) {
    std::vector<IFader*> Faders;
    ListMixerFaders(Faders);
    const size_t FirstEntry = Output.size();
    for (const TListObject& Entry : Units) {
        IIOUnit* Unit = UnitOfEntry(Entry);
        IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
        if (Object == nullptr || Object == LeaveOut)
            continue;
        if (!UnitHasFader(*Object) || IsDefaultUnitID(Unit->GetUnitBlockID()) || UnitChildID(*Object) != 0)
            continue;
        const uint32_t Count = Unit->GetUnitFaderCount();
        if (Running == Offset) {
            if (Running >= Faders.size()) {
                Platform::OutputDebugString(u"Missing PFader Objects!");
                break;
            }
            IItemIDProviding* Item = Faders[Running]->AsItemIDProviding();
            IItemIDProvider* Provider = Item != nullptr ? Item->GetItemIDProvider() : nullptr;
            const uint32_t FaderID = Provider != nullptr ? Provider->GetID() : 0;
            Output.push_back(TListObject(Object, Running, UnicodeString(), FaderID));
            Running += Count;
        }
        Offset += Count;
    }
    IBaseDevice* Device = GetDevice();
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    const UnicodeString DeviceName = DeviceObject != nullptr ? DeviceObject->GetName() : UnicodeString();
    for (size_t Index = FirstEntry; Index < Output.size(); ++Index) {
        const TListObject& Entry = Output[Index];
        IPXObject* Unit = Entry.IsType(typeid(IPXObject)) ? Entry.GetObject<IPXObject>() : nullptr;
        Platform::OutputDebugString(Platform::Format(u"Device %s Mixer %s PF #%d FO %d Unit assigned: %s", DeviceName,
                                                     GetMixerName(), static_cast<int32_t>(Entry.id + 1),
                                                     static_cast<int32_t>(Entry.tag + 1),
                                                     Unit != nullptr ? Unit->GetName() : UnicodeString()));
    }
    return Running;
}

// ---- fader layers

int32_t TVirtualMixer::CountAssignedFaderLayers() {
    const int32_t Slots = std::max(GetConst(u"RESOURCE.MAX_DEVICE_FADER_LAYERS", nullptr, DefaultLayerSlots, 0), 0);
    std::vector<IFader*> Faders;
    ListMixerFaders(Faders);
    int32_t Count = 0;
    for (IFader* Fader : Faders)
        for (int32_t Slot = 0; Slot < Slots; ++Slot)
            if (FaderSlotInUse(*Fader, static_cast<uint32_t>(Slot)))
                ++Count;
    return Count;
}

IFader* TVirtualMixer::GetFaderOfLayerSlot(uint32_t Number, uint32_t& Layer) {
    Layer = 0;
    const int32_t Slots = std::max(GetConst(u"RESOURCE.MAX_DEVICE_FADER_LAYERS", nullptr, DefaultLayerSlots, 0), 0);
    std::vector<IFader*> Faders;
    ListMixerFaders(Faders);
    uint32_t Seen = 0;
    for (IFader* Fader : Faders)
        for (int32_t Slot = 0; Slot < Slots; ++Slot) {
            if (!FaderSlotInUse(*Fader, static_cast<uint32_t>(Slot)))
                continue;
            if (Seen++ == Number) {
                Layer = static_cast<uint32_t>(Slot);
                return Fader;
            }
        }
    return nullptr;
}

uint32_t TVirtualMixer::ListFaderLayers(TObjectsList& List) {
    List.Clear();
    std::vector<IFader*> Faders;
    ListMixerFaders(Faders);
    for (IFader* Fader : Faders) {
        IBOBaseVector* Layers = Fader->GetLayers();
        for (uint32_t Index = 0, Count = Layers != nullptr ? Layers->Size() : 0; Index < Count; ++Index)
            if (IBlockObject* Layer = Layers->GetByIndex(Index))
                if (auto* Edit = dynamic_cast<IVAQEditObject*>(Layer))
                    List.push_back(TListObject(Edit, Layer->GetID()));
    }
    return static_cast<uint32_t>(List.size());
}

uint32_t TVirtualMixer::GetLayerPosition(ILayer* Layer) {
    IFader* Own = Layer != nullptr ? Layer->GetFader() : nullptr;
    std::vector<IFader*> Faders;
    ListMixerFaders(Faders);
    uint32_t Position = 0;
    for (IFader* Fader : Faders) {
        if (Fader != Own) {
            Position += LayerCountOf(*Fader);
            continue;
        }
        IBOBaseVector* Layers = Fader->GetLayers();
        IPXObject* Object = Layer->AsPXObject();
        const int32_t Index = Layers != nullptr && Object != nullptr ? Layers->GetIndexOf(Object->AsBlockObject()) : -1;
        return Position + (Index >= 0 ? static_cast<uint32_t>(Index) : LayerCountOf(*Fader));
    }
    return Position;
}

// ---- fader channels

IFaderCh* TVirtualMixer::AddFaderChannel(uint32_t ID) {
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    IFaderCh* Channel = Audio != nullptr ? Audio->AddFaderChannel(ID) : nullptr;
    if (Channel == nullptr)
        return nullptr;
    if (IVirtualMixerVirtualChild* Child = Channel->AsVirtualMixerChild())
        Child->SetMixerID(GetMixerNumber());
    IBOBaseVector* Pools = Audio->GetInputPools();
    IPXObject* Object = Channel->GetFaderChPXObject();
    if (Pools == nullptr || Pools->Size() == 0 || Object == nullptr)
        return Channel;
    IBlockObject* Pool = Pools->GetByID(1);
    auto* Providing = Pool != nullptr ? dynamic_cast<IItemIDProviding*>(Pool) : nullptr;
    IItemIDProvider* Item = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    if (Item == nullptr) {
        IPXProject* Project = GetProject();
        Item = Project != nullptr ? Project->GetGlobalIDItem(PoolIDType) : nullptr;
    }
    if (Item != nullptr && Object->AsPropertyManager()->HasProperty(u"Pool", false))
        Object->AsPropertyManager()->SetPropValue<uint32_t>(u"Pool", Item->GetID());
    return Channel;
}

void TVirtualMixer::DeleteFaderChannel(uint32_t ID) {
    IBaseDevice* Device = GetDevice();
    if (IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr)
        Audio->DeleteFaderChannel(ID);
}

int32_t TVirtualMixer::CountMixerMultiChannelChs() {
    return GetMultiChCount();
}

// ---- units

bool TVirtualMixer::AssignUnitWithMounted(IIOUnit* Unit, std::vector<uint32_t>* Handled) {
    if (Unit == nullptr)
        return false;
    IPXProject* Project = GetProject();
    if (Project != nullptr && Project->IsProjectLoading()) {
        QueuePendingUnit(Unit);
        return false;
    }
    IBaseDevice* Device = GetDevice();
    std::vector<IIOUnit*> Mounted;
    if (Device == nullptr || !Device->ListDomainUnits(Unit, u"RESOURCE.MOUNT", Mounted))
        Mounted = {Unit};
    bool Changed = false;
    for (IIOUnit* Member : Mounted) {
        IPXObject* Object = Member != nullptr ? Member->GetUnitPXObject() : nullptr;
        auto* Child = Object != nullptr ? dynamic_cast<IVirtualMixerVirtualChild*>(Object) : nullptr;
        if (Child != nullptr && Child->SetMixerID(GetMixerNumber()))
            Changed = true;
        if (Handled != nullptr && Member != nullptr)
            Handled->push_back(Member->GetUnitBlockID());
    }
    return Changed;
}

void TVirtualMixer::QueuePendingUnit(IIOUnit* Unit) {
    if (Unit == nullptr)
        return;
    const uint32_t ID = Unit->GetUnitBlockID();
    if (std::find(FPendingUnits.begin(), FPendingUnits.end(), ID) == FPendingUnits.end())
        FPendingUnits.push_back(ID);
}

void TVirtualMixer::AssignPendingUnits() {
    std::vector<uint32_t> Queue;
    Queue.swap(FPendingUnits);
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return;
    std::vector<uint32_t> Handled;
    for (uint32_t ID : Queue) {
        if (std::find(Handled.begin(), Handled.end(), ID) != Handled.end())
            continue;
        // A unit deleted while it waited is gone from the device: nothing to assign.
        if (IIOUnit* Unit = Device->GetIOUnitByID(ID))
            AssignUnitWithMounted(Unit, &Handled);
    }
}

IIOUnit* TVirtualMixer::GetDefaultUnit(uint32_t Type, bool Create) {
    Vaqutil_ns::TBAutoLock Lock(static_cast<Vaqutil_ns::TSRWLock*>(this), 1, "TVirtualMixer::GetDefaultUnit");
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return nullptr;
    const uint8_t Mixer = GetMixerNumber();
    uint32_t Free = 0;
    for (uint32_t ID = LastDefaultUnitID; ID >= LowestNewDefaultUnitID; --ID) {
        IIOUnit* Unit = Device->GetIOUnitByID(ID);
        if (Unit == nullptr) {
            if (Free == 0)
                Free = ID;
            continue;
        }
        if (Unit->GetPartNumber() == Type && Unit->GetUnitMixer() == Mixer)
            return Unit;
    }
    if (!Create)
        return nullptr;
    if (Free == 0) {
        VAQLog(MixerUnitTrace, u"%s: no free ID for a default unit of type %d", u"TVirtualMixer::GetDefaultUnit",
               static_cast<int32_t>(Type));
        return nullptr;
    }
    IIOUnit* Made = Device->CreateIOUnit(Type, 0, 0, false, static_cast<uint16_t>(Free));
    IPXObject* Object = Made != nullptr ? Made->GetUnitPXObject() : nullptr;
    if (Object == nullptr)
        return nullptr;
    if (auto* Child = dynamic_cast<IVirtualMixerVirtualChild*>(Object))
        Child->SetMixerID(Mixer);
    IVAQPropertyManager* Properties = Object->AsPropertyManager();
    if (Properties->HasProperty(u"DefaultUnitID", false))
        Properties->SetPropValue<uint32_t>(u"DefaultUnitID", Free);
    VAQLog(MixerUnitTrace, u"%s Default Unit %x created for type %d", u"TVirtualMixer::GetDefaultUnit",
           static_cast<int32_t>(Free), static_cast<int32_t>(Type));
    return Made;
}

void TVirtualMixer::DeleteDefaultUnit(IIOUnit* Unit) {
    IBaseDevice* Device = GetDevice();
    if (Unit == nullptr || Device == nullptr)
        return;
    const uint8_t Mixer = GetMixerNumber();
    const uint32_t Type = Unit->GetPartNumber();
    for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index) {
        IIOUnit* Other = Device->GetIOUnitAt(Index);
        if (Other != nullptr && Other != Unit && Other->GetUnitMixer() == Mixer &&
            !IsDefaultUnitID(Other->GetUnitBlockID()) && Other->GetPartNumber() == Type)
            return;
    }
    IIOUnit* Default = GetDefaultUnit(Type, false);
    IPXObject* Object = Default != nullptr ? Default->GetUnitPXObject() : nullptr;
    if (Object == nullptr)
        return;
    if (IUndoManager* Undo = GetUndoManager())
        if (IBlockObject* List = Object->AsBlockObject()->GetParent())
            Undo->SaveObject(List, u"Delete DefaultUnit", u"", u"");
    Device->DeleteIOUnit(Default);
}

} // namespace Pxd_ns
