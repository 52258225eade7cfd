// TVAQEditCtrlOUnitBase: construction, the context of device, unit and port, the rows, the link with the unit edit
// control, names and the framework hooks.
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditControllerBase;
using EC_ns::TVAQEditCtrlDragObject;
using EC_ns::TVAQUnitDragCtrlObj;

namespace {

constexpr uint32_t kOUnitWarn = 0x203;

TBUnitItemIdent* IdentOf(const TListObject* Entry) {
    IVAQEditObject* Edit = Entry != nullptr ? Entry->GetEditObject() : nullptr;
    return Edit != nullptr ? dynamic_cast<TBUnitItemIdent*>(Edit) : nullptr;
}

IBaseDevice* DeviceOfUnit(IIOUnit* Unit) {
    auto* Object = Unit != nullptr ? dynamic_cast<IPXObject*>(Unit) : nullptr;
    return Object != nullptr ? Object->GetDevice() : nullptr;
}

uint16_t UnitIDOf(IIOUnit* Unit) {
    return Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID()) : 0;
}

} // namespace

// The selection a context change makes with option 3: the row of the first context identifier while editing.
class TOUnitAutoSelect : public EC_ns::TAutoSelectFirst {
public:
    bool PerformSelect(TVAQEditControllerBase* Controller, IVAQEditObject* Request) override {
        auto* Own = static_cast<TVAQEditCtrlOUnitBase*>(Controller);
        const TObjectsList& Idents = Own->GetUnitCtxtIdents();
        if (Own->GetEditMode() == EC_ns::cmEdit && !Idents.empty())
            if (TBUnitItemIdent* First = IdentOf(&Idents[0]))
                for (int32_t Row = 0; Row < Own->GetObjectCount(); ++Row)
                    if (auto* Ident = dynamic_cast<TBUnitItemIdent*>(Own->GetObjectAt(Row));
                        Ident != nullptr && Ident->GetKey() == First->GetKey())
                        return Own->SelectIndex(Row);
        return TAutoSelectFirst::PerformSelect(Controller, Request);
    }
};

TVAQEditCtrlOUnitBase::TVAQEditCtrlOUnitBase(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init),
      FData(std::make_unique<TECCtrlOUnitBaseData>()),
      FContextRemoteIdent(std::make_unique<TBUnitItemIdent>()) {
    static std::atomic<uint32_t> Serials{0};
    FSerial = ++Serials;
    FData->UnitCtxtIdents = std::make_unique<TObjectsList>(nullptr, u"UnitCtxtIdents");
    SetActionSet(EnabledActions(), {7,   50,  100, 101, 102, 103, 105, 106, 107, 108, 109, 110,
                                    111, 112, 113, 114, 115, 116, 118, 119, 121, 122, 123, 124});
    SetActionSet(UndoActions(), {7, 106, 107, 108, 109, 110, 111, 112, 113, 115, 116, 118, 119, 121, 122, 123, 124});
    if (auto* Own = dynamic_cast<TVAQEditCtrlInitIOUnitBase*>(Init))
        FPainterLink = Own->PainterLink;
    SetAutoSelect(std::make_unique<TOUnitAutoSelect>());
}

TVAQEditCtrlOUnitBase::~TVAQEditCtrlOUnitBase() {
    FreeDestLogicID();
    FreeUnitEditCtrl();
}

void* TVAQEditCtrlOUnitBase::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, EC_ns::IVAQLogicTreeDest::InterfaceID))
        return static_cast<EC_ns::IVAQLogicTreeDest*>(this);
    return TEditControllerPXBOBase::GetInterface(InterfaceID);
}

// ---- context

bool TVAQEditCtrlOUnitBase::SetContextPort(uint16_t Port, bool Update) {
    if (Port == FContextPort)
        return false;
    FContextPort = Port;
    FContextRemoteIdent->SetKey({});
    if (Update)
        UpdateObjectsList();
    return true;
}

bool TVAQEditCtrlOUnitBase::SetContextDevice(IBaseDevice* Device, bool Update) {
    if (Device == FContextDevice)
        return false;
    FContextDevice = Device;
    FContextUnit = nullptr;
    FContextPort = 0;
    if (Update)
        UpdateObjectsList();
    return true;
}

bool TVAQEditCtrlOUnitBase::SetContextUnit(IIOUnit* Unit, bool Update) {
    if (Unit == FContextUnit) {
        if (Unit != nullptr)
            SetContextPort(0, Update);
        return false;
    }
    FContextPort = 0;
    SetContextDevice(DeviceOfUnit(Unit), false);
    FContextUnit = Unit;
    if (Update)
        UpdateObjectsList();
    return true;
}

std::unique_ptr<TBUnitItemIdent> TVAQEditCtrlOUnitBase::GetContextIdent() {
    TUnitItemKey Key;
    Key.Kind = TBUnitItemIdent::KindPort;
    Key.UnitID = UnitIDOf(FContextUnit);
    Key.DeviceID = FContextUnit != nullptr && FContextDevice != nullptr ? FContextDevice->GetDeviceID() : 0;
    Key.PortOrItem = FContextPort;
    return std::make_unique<TBUnitItemIdent>(Key);
}

bool TVAQEditCtrlOUnitBase::UpdateContextRemoteIdent() {
    TUnitItemAddr Addr;
    const bool Port = HasPainterPortSelection();
    if (Port)
        Addr = GetUnitEditCtrl(false)->GetSelectedPortPartner();
    const TUnitItemAddr Old = FContextRemoteIdent->ToUnitAddr();
    if (Port)
        FContextRemoteIdent->SetKind(TBUnitItemIdent::KindPort);
    if (Old.DeviceID == Addr.DeviceID && Old.UnitID == Addr.UnitID && Old.PortOrItem == Addr.PortOrItem)
        return false;
    FContextRemoteIdent->SetFromUnitAddr(Addr);
    return true;
}

bool TVAQEditCtrlOUnitBase::InitContext(TVAQEditControllerBase* Remote) {
    FreeDestLogicID();
    IBlockObject* Context = GetContext();
    auto* Unit = Context != nullptr ? dynamic_cast<IIOUnit*>(Context) : nullptr;
    auto* Device = Context != nullptr && Unit == nullptr ? dynamic_cast<IBaseDevice*>(Context) : nullptr;
    TBUnitItemIdent* RemoteIdent = Remote != nullptr ? IdentOf(Remote->GetFirstSelectedEntry()) : nullptr;
    bool Changed = false;
    if (Unit != nullptr) {
        Changed = SetContextUnit(Unit, false);
        if (RemoteIdent != nullptr && RemoteIdent->IsPort()) {
            // The port itself is no change; a remote identifier the context does not hold yet is.
            SetContextPort(static_cast<uint16_t>(RemoteIdent->GetPortOrItem()), false);
            bool Held = false;
            for (const TListObject& Entry : *FData->UnitCtxtIdents)
                if (TBUnitItemIdent* Ident = IdentOf(&Entry); Ident != nullptr && Ident->IsEqual(RemoteIdent))
                    Held = true;
            Changed |= !Held;
        }
    } else if (Device != nullptr) {
        Changed = SetContextUnit(nullptr, false);
        Changed |= SetContextDevice(Device, false);
    } else {
        // No unit either: a controller that keeps what it read from its unit lets go of it (the unit may be gone).
        Changed = SetContextUnit(nullptr, false);
        Changed |= SetContextDevice(nullptr, false);
    }
    const std::unique_ptr<TBUnitItemIdent> Ident = GetContextIdent();
    // A controller switched off or asleep makes no new edit control (leaving those modes frees it).
    IVAQUnitEditControl* Edit = GetUnitEditCtrl(IsAwake());
    uint16_t Kind = 0;
    const TUnitItemAddr Selected = Edit != nullptr ? Edit->GetSelectedIdent(Kind) : TUnitItemAddr();
    const TUnitItemAddr Wanted = Ident->ToUnitAddr();
    const bool Same = Selected.DeviceID == Wanted.DeviceID && Selected.UnitID == Wanted.UnitID &&
                      Selected.PortOrItem == Wanted.PortOrItem && Kind == Ident->GetKind();
    if (Changed || !Same) {
        if (Edit != nullptr) {
            Edit->SetDevice(FContextDevice);
            Edit->SetSelectedIdent(Wanted, Ident->GetKind());
        }
        FData->UnitCtxtIdents->Clear();
        if (RemoteIdent != nullptr) {
            for (const TListObject& Entry : Remote->GetSelectedList()) {
                TListObject Copy;
                Copy.id = Entry.id;
                Copy.tag = Entry.tag;
                Copy.name = Entry.name;
                if (IVAQEditObject* Object = Entry.GetEditObject())
                    Copy.SetObject(Object, true);
                FData->UnitCtxtIdents->push_back(std::move(Copy));
            }
        } else {
            TListObject Entry;
            Entry.SetObject(static_cast<IVAQEditObject*>(Ident.get()), true);
            FData->UnitCtxtIdents->push_back(std::move(Entry));
        }
    }
    Changed |= UpdateContextRemoteIdent();
    return Changed;
}

bool TVAQEditCtrlOUnitBase::GetContextFromMaster(TVAQEditControllerBase* Master, IBlockObject*& Out) {
    Out = nullptr;
    if (Master == nullptr || Master != GetRmtEC())
        return false;
    TObjectsList& Selected = Master->GetSelectedList();
    if (Selected.empty())
        return true;
    if (Selected.size() > 1)
        return false;
    const TListObject& Row = Selected[0];
    TBUnitItemIdent* Ident = IdentOf(&Row);
    IBlockObject* Block = TVAQEditControllerBase::ToBlockObject(&Row);
    auto* Unit = Block != nullptr ? dynamic_cast<IIOUnit*>(Block) : nullptr;
    auto* Device = Block != nullptr && Unit == nullptr ? dynamic_cast<IBaseDevice*>(Block) : nullptr;
    if (Ident == nullptr && Unit == nullptr && Device == nullptr)
        if (auto* Family = dynamic_cast<TVAQEditCtrlOUnitBase*>(Master))
            if ((Unit = Family->GetSelectedUnit()) != nullptr)
                Block = dynamic_cast<IBlockObject*>(Unit);
    bool Held = false;
    if (Ident != nullptr)
        for (const TListObject& Entry : *FData->UnitCtxtIdents)
            if (TBUnitItemIdent* Own = IdentOf(&Entry); Own != nullptr && Own->IsEqual(Ident))
                Held = true;
    if (Unit != nullptr || Device != nullptr) {
        if (Held)
            return false;
        Out = Block;
        return true;
    }
    if (Ident == nullptr || Held)
        return false;
    IPXProject* Project = ContextProject();
    if (Project == nullptr)
        Project = ProjectOf(Master->GetContext());
    IBaseDevice* Found = Project != nullptr ? Project->GetDeviceByID(Ident->GetDeviceID()) : nullptr;
    if (Ident->GetUnitID() != 0) {
        IIOUnit* ByAddr = ResolveUnit(*Ident);
        if (ByAddr == nullptr && Found != nullptr)
            ByAddr = Found->GetIOUnitByID(Ident->GetUnitID());
        Out = ByAddr != nullptr ? dynamic_cast<IBlockObject*>(ByAddr) : nullptr;
    } else if (Found != nullptr) {
        Out = dynamic_cast<IBlockObject*>(Found);
    }
    return Out != nullptr;
}

IPXProject* TVAQEditCtrlOUnitBase::ProjectOf(IBlockObject* Object) {
    for (IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent())
        if (auto* Own = dynamic_cast<IPXObject*>(Up))
            if (IPXProject* Project = Own->GetProject())
                return Project;
    return nullptr;
}

IPXProject* TVAQEditCtrlOUnitBase::ContextProject() {
    IPXProject* Project = ProjectOf(GetContext());
    if (Project == nullptr && GetRmtEC() != nullptr)
        Project = ProjectOf(GetRmtEC()->GetContext());
    return Project;
}

IIOUnit* TVAQEditCtrlOUnitBase::ResolveUnit(const TBUnitItemIdent& Ident) {
    // The address's port or item is a signed number: a negative one names nothing.
    if (Ident.GetPortOrItem() < 0)
        return nullptr;
    if (IVAQEditObject* Ref = Ident.GetRefObject())
        if (auto* Unit = dynamic_cast<IIOUnit*>(Ref); Unit != nullptr && UnitIDOf(Unit) == Ident.GetUnitID())
            return Unit;
    if (Ident.GetUnitID() == 0)
        return nullptr;
    IBaseDevice* Device = FContextDevice;
    if (Ident.GetDeviceID() != 0 && (Device == nullptr || Device->GetDeviceID() != Ident.GetDeviceID())) {
        IPXProject* Project = ContextProject();
        Device = Project != nullptr ? Project->GetDeviceByID(Ident.GetDeviceID()) : nullptr;
    }
    return Device != nullptr ? Device->GetIOUnitByID(Ident.GetUnitID()) : nullptr;
}

// ---- rows

void TVAQEditCtrlOUnitBase::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (Parent != nullptr)
        return;
    auto Add = [&](IIOUnit* Unit) {
        auto* Edit = Unit != nullptr ? dynamic_cast<IVAQEditObject*>(Unit) : nullptr;
        if (Edit != nullptr)
            List.push_back(TListObject(Edit, 0, Unit->GetUnitName(), UnitIDOf(Unit)));
    };
    if (FContextUnit != nullptr) {
        Add(FContextUnit);
    } else if (FContextDevice != nullptr) {
        for (uint32_t Index = 0, Count = FContextDevice->GetIOUnitCount(); Index < Count; ++Index)
            Add(FContextDevice->GetIOUnitAt(Index));
    }
}

TBUnitItemIdent* TVAQEditCtrlOUnitBase::FirstSelectedIdent() {
    return IdentOf(GetFirstSelectedEntry());
}

int32_t TVAQEditCtrlOUnitBase::FindIdentRow(const TUnitItemKey& Key) {
    for (int32_t Row = 0; Row < GetObjectCount(); ++Row)
        if (auto* Ident = dynamic_cast<TBUnitItemIdent*>(GetObjectAt(Row)); Ident != nullptr && Ident->GetKey() == Key)
            return Row;
    return -1;
}

IPXObject* TVAQEditCtrlOUnitBase::EditObjectToPXObject(IVAQEditObject* Object) {
    if (Object == nullptr)
        return nullptr;
    if (auto* Ident = dynamic_cast<TBUnitItemIdent*>(Object)) {
        Object = Ident->GetRefObject();
        if (Object == nullptr && Ident->IsUnit() && !Ident->IsPort())
            return dynamic_cast<IPXObject*>(ResolveUnit(*Ident));
        if (Object == nullptr)
            return nullptr;
    }
    return dynamic_cast<IPXObject*>(Object);
}

IIOUnit* TVAQEditCtrlOUnitBase::GetSelectedUnit() {
    IPXObject* Object = ListEntryToPXObject(GetFirstSelectedEntry());
    return Object != nullptr ? dynamic_cast<IIOUnit*>(Object) : nullptr;
}

UnicodeString TVAQEditCtrlOUnitBase::GetCellText(IVAQEditObject* Row, int32_t Column) {
    if (auto* Ident = Row != nullptr ? dynamic_cast<TBUnitItemIdent*>(Row) : nullptr)
        return Ident->GetName();
    return TEditControllerPXBOBase::GetCellText(Row, Column);
}

UnicodeString TVAQEditCtrlOUnitBase::GetElementName() {
    TBUnitItemIdent* Ident = FirstSelectedIdent();
    if (Ident == nullptr)
        return u"Empty IOUnitIdent";
    UnicodeString Type;
    if (Ident->IsPort())
        Type = u"IOUnit Port";
    else if (Ident->IsUnit())
        Type = u"IOUnit";
    else if (Ident->IsItem())
        switch (Ident->GetKind()) {
        case 2:
            Type = u"IOUnit Key";
            break;
        case 4:
            Type = u"IOUnit Display";
            break;
        case 8:
            Type = u"IOUnit Encoder";
            break;
        default:
            Type = u"IOUnit Item UNKNOWN";
            break;
        }
    else
        return u"Empty IOUnitIdent";
    IVAQEditObject* Ref = Ident->GetRefObject();
    const UnicodeString Label = Ref != nullptr ? Ref->GetLabel() : Ident->GetLabel();
    return Type + u"(" + Label + u")";
}

// ---- the unit edit control

IVAQUnitEditControl* TVAQEditCtrlOUnitBase::GetUnitEditCtrl(bool Create) {
    if (!FUnitEditCtrl && Create)
        CreateUnitEditCtrl();
    return FUnitEditCtrl.get();
}

IVAQUnitEditControl* TVAQEditCtrlOUnitBase::MakeUnitEditCtrl() {
    TUnitEditControlMaker Maker = GetUnitEditControlMaker();
    return Maker != nullptr ? Maker() : nullptr;
}

void TVAQEditCtrlOUnitBase::CreateUnitEditCtrl() {
    if (!FUnitEditCtrl) {
        FUnitEditCtrl.reset(MakeUnitEditCtrl());
        if (!FUnitEditCtrl) {
            VAQLog(kOUnitWarn, u"EC(%s): no unit edit control can be made", GetName());
            return;
        }
    }
    FUnitEditCtrl->AttachPainterLink(FPainterLink);
    FUnitEditCtrl->SetDevice(FContextDevice);
    FUnitEditCtrl->SetItemFilter(FItemFilter);
    const uint8_t DeviceID = FContextUnit != nullptr && FContextDevice != nullptr ? FContextDevice->GetDeviceID() : 0;
    FUnitEditCtrl->SetSelectedIdent(TUnitItemAddr(DeviceID, UnitIDOf(FContextUnit), 0), TBUnitItemIdent::KindPort);
    FUnitEditCtrl->SetUndoTargetHandler([this]() -> void* { return GetUndoManager(); });
    FUnitEditCtrl->SetItemPickedHandler([this](const TUnitItemAddr& Addr, uint16_t Kind) {
        TBUnitItemIdent Ident;
        Ident.SetFromUnitAddr(Addr);
        Ident.SetKind(Kind);
        OnPainterIdentPicked(Ident);
        if (TBUnitItemIdent* First = FirstSelectedIdent(); First != nullptr && First->GetKey() == Ident.GetKey())
            return;
        const int32_t Row = FindIdentRow(Ident.GetKey());
        if (Row >= 0)
            SelectIndex(Row);
    });
}

void TVAQEditCtrlOUnitBase::FreeUnitEditCtrl() {
    if (FUnitEditCtrl) {
        std::unique_ptr<IVAQUnitEditControl> Going = std::move(FUnitEditCtrl);
        Going->Detach();
    }
}

bool TVAQEditCtrlOUnitBase::IsAwake() {
    const int8_t Mode = GetEditMode();
    return Mode != EC_ns::cmOff && Mode != EC_ns::cmSleep && Mode != EC_ns::cmHibernate;
}

bool TVAQEditCtrlOUnitBase::HasPainterPortSelection() {
    IVAQUnitEditControl* Edit = GetUnitEditCtrl(IsAwake());
    return Edit != nullptr && Edit->HasSelectedPort();
}

bool TVAQEditCtrlOUnitBase::SetItemFilter(uint32_t Filter) {
    if (Filter == FItemFilter)
        return false;
    FItemFilter = Filter;
    if (IVAQUnitEditControl* Edit = GetUnitEditCtrl(true))
        Edit->SetItemFilter(Filter);
    return true;
}

int32_t TVAQEditCtrlOUnitBase::FilterUnitModes(TObjectsList* Modes) {
    IVAQUnitEditControl* Edit = GetUnitEditCtrl(true);
    return Edit != nullptr ? Edit->FilterUnitModes(Modes) : 0;
}

void TVAQEditCtrlOUnitBase::DoOnSelectChange() {
    IVAQUnitEditControl* Edit = GetUnitEditCtrl(IsAwake());
    if (Edit == nullptr)
        return;
    TBUnitItemIdent* Ident = FirstSelectedIdent();
    if (Ident == nullptr && GetSelectedCount() != 0)
        return;
    const TUnitItemAddr Wanted = Ident != nullptr ? Ident->ToUnitAddr() : TUnitItemAddr();
    const uint16_t WantedKind = Ident != nullptr ? Ident->GetKind() : 0;
    uint16_t Kind = 0;
    const TUnitItemAddr Current = Edit->GetSelectedIdent(Kind);
    if (Current.DeviceID == Wanted.DeviceID && Current.UnitID == Wanted.UnitID &&
        Current.PortOrItem == Wanted.PortOrItem && Kind == WantedKind)
        return;
    Edit->SetSelectedIdent(Wanted, WantedKind);
}

void TVAQEditCtrlOUnitBase::OnEditModeChange(int8_t NewMode, int8_t OldMode) {
    TEditControllerPXBOBase::OnEditModeChange(NewMode, OldMode);
    if (NewMode == EC_ns::cmOff || NewMode == EC_ns::cmSleep)
        FreeUnitEditCtrl();
}

// ---- the logic destination

ILogicID* TVAQEditCtrlOUnitBase::GetDestLogicID() {
    if (FContextDevice == nullptr)
        return nullptr;
    if (!FDestLogicID) {
        auto* Own = dynamic_cast<IPXObject*>(FContextDevice);
        IBlockObject* Block = Own != nullptr ? Own->AsBlockObject() : nullptr;
        FDestLogicID = std::make_unique<TLogicID>(Block, nullptr, UnicodeString(), 5);
    }
    return FDestLogicID.get();
}

void TVAQEditCtrlOUnitBase::FreeDestLogicID() {
    FDestLogicID.reset();
}

// ---- signal type lists

TObjectsList* TVAQEditCtrlOUnitBase::SignalTypes(std::unique_ptr<TObjectsList>& List, const char16_t* Name,
                                                 const char16_t* Source) {
    if (!List) {
        List = std::make_unique<TObjectsList>(nullptr, Name);
        std::vector<TPXListItem> Items;
        if (IPXHWDBPort* Port = GetHWDBPort(); Port != nullptr && Port->GetListItems(Source, 0, 0, Items))
            for (const TPXListItem& Item : Items)
                List->push_back(TListObject(static_cast<uint32_t>(Item.ID), Item.Name, 0));
    }
    return List.get();
}

TObjectsList* TVAQEditCtrlOUnitBase::GetDigitalSignalTypes() {
    return SignalTypes(FData->DigiList, u"DigiList", u"DigitalSignals");
}

TObjectsList* TVAQEditCtrlOUnitBase::GetAnalogSignalTypes() {
    return SignalTypes(FData->AnalogList, u"AnalogList", u"AnalogSignals");
}

// ---- framework hooks

EC_ns::TVAQEditCtrlDragObject* TVAQEditCtrlOUnitBase::CreateDragObject(EC_ns::TVAQViewControl* Sender) {
    return new TVAQUnitDragCtrlObj(Sender, this);
}

bool TVAQEditCtrlOUnitBase::RemoveListObject(const TListObject& Entry) {
    TBUnitItemIdent* Ident = IdentOf(&Entry);
    if (Ident == nullptr || !Ident->IsUnit() || Ident->IsPort())
        return false;
    IIOUnit* Unit = ResolveUnit(*Ident);
    IVAQUnitEditControl* Edit = GetUnitEditCtrl(true);
    if (Unit == nullptr || Edit == nullptr)
        return false;
    Ident->ReleaseRef();
    const auto Hold = Edit->Hold();
    return Edit->DeleteUnit(Unit);
}

bool TVAQEditCtrlOUnitBase::DoLabelEdit(IVAQEditObject* Row, const UnicodeString& Text,
                                        TVAQEditCtrlDragObject* Parameters) {
    bool Changed = false;
    if (auto* Unit = Row != nullptr ? dynamic_cast<IIOUnit*>(Row) : nullptr)
        if (auto* Object = dynamic_cast<IPXObject*>(Unit))
            if (Bo_ns::IVAQPropertyManager* Props = Object->AsPropertyManager())
                Changed = Props->SetPropData(u"Label", Bo_ns::TVAQPropertyData(std::u16string_view(Text))) == 1;
    const int32_t Index = IndexOfObject(Row);
    if (Index >= 0)
        QueueObjectGUIUpdate({Index});
    UpdateObjectGUI();
    return Changed;
}

bool TVAQEditCtrlOUnitBase::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == EC_ns::ecaDelete) {
        TBUnitItemIdent* Ident = FirstSelectedIdent();
        if (Ident == nullptr || Ident->GetKind() != TBUnitItemIdent::KindPort || Ident->GetUnitID() == 0 ||
            Ident->GetPortOrItem() != 0)
            return false;
        IVAQUnitEditControl* Edit = GetUnitEditCtrl(true);
        return Edit != nullptr && Edit->IsTopLevelUnit(Ident->GetUnitID());
    }
    if ((ActionID >= 100 && ActionID <= 103) || (ActionID >= 105 && ActionID <= 112) || ActionID == 118 ||
        ActionID == 119 || (ActionID >= 121 && ActionID <= 124))
        return true;
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
}

UnicodeString TVAQEditCtrlOUnitBase::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case 7:
        return u"Delete selected IOUnit";
    case 100:
        return u"Begin Part Drag";
    case 106:
        return u"Add + Connect IOUnit";
    case 107:
        return u"Reconnect IOUnit";
    case 108:
        return u"Disconnect IOUnit";
    case 109:
        return u"Set Unit Mode";
    case 110:
        return u"Connect IOUnit";
    case 111:
        return u"Set AudioGroupID on a IOChannel Group";
    case 112:
        return u"Set as Source on a IOChannel Group";
    case 113:
        return u"Set IOUnit Type";
    case 114:
        return u"Add Location for IOUnit";
    case 115:
        return u"Set DigitalLevel to IOUnit Channels";
    case 116:
        return u"Set AnalogLevel to IOUnit Channels";
    case 118:
        return u"Set Encoder Bus Name";
    case 119:
        return u"Set Mute Logic";
    case 121:
        return u"Set Interface Label";
    case 122:
        return u"Start TFT Assistant";
    case 123:
        return u"Leave TFT Assistant";
    case 124:
        return u"Remove TFT Assistant";
    default:
        return TEditControllerPXBOBase::GetActionTypeName(ActionID);
    }
}

void TVAQEditCtrlOUnitBase::RegisterActions() {
    TEditControllerPXBOBase::RegisterActions();
    AddAction(EC_ns::ecaDelete, u"ECA_UNITDEL", u"Remove");
}

void TVAQEditCtrlOUnitBase::DoInitOptions() {
    TEditControllerPXBOBase::DoInitOptions();
    SetActionSet(OfferedActions(),
                 {7, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 118, 119, 121, 122, 123, 124});
}

void TVAQEditCtrlOUnitBase::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject != nullptr && DragObject->ActionID == 103) {
        CheckDrag(DragObject);
        return;
    }
    TEditControllerPXBOBase::AcceptDrop(DragObject);
}

bool TVAQEditCtrlOUnitBase::CheckDrag(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return true;
    if (DragObject->ActionID != 103 || DragObject->GetDragSrcObjs().empty())
        return false;
    bool Handled = false;
    bool UpdateView = false;
    DoOnAction(103, DragObject, Handled, UpdateView);
    if (DragObject->Accepted)
        if (auto* Unit = dynamic_cast<TVAQUnitDragCtrlObj*>(DragObject)) {
            Unit->ActionID = EC_ns::ecaDelete;
            Unit->EditType = 18;
        }
    return Handled;
}

void TVAQEditCtrlOUnitBase::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                  TVAQEditCtrlDragObject* Parameters) {
    if ((ActionID == 107 || ActionID == 108 || ActionID == 110) && State == EC_ns::eatActionSucceded) {
        if (Sender != this) {
            const int32_t Index = GetSelectedIndex();
            LockGUI();
            UpdateObjectsList();
            if (Index >= 0)
                SelectIndex(Index);
            UnlockGUI();
        } else if (GetRmtEC() != nullptr) {
            FContextPort = 0;
        }
    }
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

} // namespace Pxd_ns
