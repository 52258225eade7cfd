// The project tree controller: its rows, its enabling and the device actions through the project manager.
#include "VAQPXLogic/PX/CtrlPXProjectTree.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQUtil/VAQSync.h"

#include <algorithm>
#include <iterator>

namespace Pxd_ns {

namespace {

using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;

constexpr int32_t ConsoleKind = 7;
constexpr int32_t ConsoleLimit = 70;

struct TActionDef {
    int32_t ID;
    const char16_t* Name;
    const char16_t* Caption;
    int32_t DeviceKind; // -1: no device of its own
};

constexpr TActionDef ActionDefs[] = {
    {ecaProjectTreeDeleteDevice, u"ECA_DEVICE_DELETE", u"Delete Device", -1},
    {ecaAddDummyDevice, u"ECA_ADD_DUMMYDEVICE", u"Add Third Party Device", 6},
    {ecaAddNAConfig, u"ECA_ADD_74NA_CONFIG", u"Add NA2 base config", 8},
    {ecaCopyDevice, u"ECA_COPYDEVICE", u"Duplicate Device", -1},
    {ecaAddCloneDevice, u"ECA_ADDCLONEDEVICE", u"Clone ...", -1},
    {ecaAddNFConfig, u"ECA_ADD_74NF_CONFIG", u"Add NF2 base config", 101},
    {ecaAddNJConfig, u"ECA_ADD_74NJ_CONFIG", u"Add NJ2 base config", 102},
    {ecaAddKC3Device, u"ECA_ADD_74KC3_DEVICE", u"Add KC3 IP Core", 103},
    {ecaAddKB3Device, u"ECA_ADD_74KB3_DEVICE", u"Add KB3 IP Core", 104},
    {ecaAddNBConfig, u"ECA_ADD_74NB_CONFIG", u"Add NB2 base config", 105},
    {ecaAddKA3Device, u"ECA_ADD_74KA3_DEVICE", u"Add KA3 IP Core", 106},
    {ecaAddNA2WizConfig, u"ECA_ADD_74NA2_WIZ_CONFIG", u"Add NA2 Wizard Config", 107},
    {ecaAddNB2WizConfig, u"ECA_ADD_74NB2_WIZ_CONFIG", u"Add NB2 Wizard Config", 108},
    {ecaAdd8338Device, u"ECA_ADD_8338_DEVICE", u"Add 8338er", 109},
};

const TActionDef* FindDef(int32_t ActionID) {
    const auto Def = std::find_if(std::begin(ActionDefs), std::end(ActionDefs),
                                  [ActionID](const TActionDef& D) { return D.ID == ActionID; });
    return Def != std::end(ActionDefs) ? Def : nullptr;
}

// The adds of configurations also count the consoles.
bool CountsConsoles(int32_t ActionID) {
    return ActionID == ecaAddNAConfig || ActionID == ecaAddNFConfig || ActionID == ecaAddNJConfig ||
           ActionID == ecaAddNBConfig || ActionID == ecaAddNA2WizConfig || ActionID == ecaAddNB2WizConfig;
}

IVAQEditObject* EditObjectOf(IBlockObject* Object) {
    auto* PX = Object != nullptr ? CachedCast<IPXObject>(Object) : nullptr;
    return PX != nullptr ? PX->AsEditObject() : dynamic_cast<IVAQEditObject*>(Object);
}

TPXProjectManager* ManagerOf(IPXProject* Project) {
    auto* Root = dynamic_cast<TPXProject*>(Project);
    return Root != nullptr ? dynamic_cast<TPXProjectManager*>(Root->GetOwner()) : nullptr;
}

} // namespace

TCtrlPXProjectTree::TCtrlPXProjectTree(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"TCtrlPXProjectTree");
    SetCaption(u"Project");
    // A clone run adds its devices in one step of the project's history.
    SetActionSet(UndoActions(), {ecaProjectTreeDeleteDevice, ecaAddCloneDevice});
}

int32_t TCtrlPXProjectTree::DeviceKindOf(int32_t ActionID) {
    const TActionDef* Def = FindDef(ActionID);
    return Def != nullptr ? Def->DeviceKind : -1;
}

void TCtrlPXProjectTree::RegisterActions() {
    for (const TActionDef& Def : ActionDefs)
        AddAction(Def.ID, Def.Name, Def.Caption);
    SetActionSet(OfferedActions(),
                 {ecaProjectTreeDeleteDevice, ecaAddDummyDevice, ecaAddNAConfig, ecaCopyDevice, ecaAddCloneDevice,
                  ecaAddNFConfig, ecaAddNJConfig, ecaAddKC3Device, ecaAddKB3Device, ecaAddNBConfig, ecaAddKA3Device,
                  ecaAddNA2WizConfig, ecaAddNB2WizConfig, ecaAdd8338Device});
}

UnicodeString TCtrlPXProjectTree::GetActionTypeName(int32_t ActionID) {
    if (const TActionDef* Def = FindDef(ActionID))
        return Def->Caption;
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

UnicodeString TCtrlPXProjectTree::GetCellText(IVAQEditObject* Row, int32_t) {
    return Row != nullptr ? Row->GetLabel() : UnicodeString();
}

IPXProject* TCtrlPXProjectTree::Project() {
    return dynamic_cast<IPXProject*>(GetContext());
}

std::vector<IBaseDevice*> TCtrlPXProjectTree::GetDevices() {
    std::vector<IBaseDevice*> Devices;
    IPXProject* Root = Project();
    Bo_ns::IBOBaseVector* All = Root != nullptr ? Root->GetAllDeviceList() : nullptr;
    if (All == nullptr)
        return Devices;
    for (uint32_t I = 0; I < All->Size(); ++I)
        if (auto* Device = dynamic_cast<IBaseDevice*>(All->GetByIndex(I)))
            Devices.push_back(Device);
    // In the order of their numbers: the order they were added in, and the same after the project was saved and
    // opened again (a file keeps each kind of device in a list of its own).
    std::stable_sort(Devices.begin(), Devices.end(), [](IBaseDevice* A, IBaseDevice* B) {
        return dynamic_cast<IBlockObject*>(A)->GetID() < dynamic_cast<IBlockObject*>(B)->GetID();
    });
    return Devices;
}

int32_t TCtrlPXProjectTree::GetDeviceLimit() {
    auto* Root = dynamic_cast<IPXObject*>(GetContext());
    return Root != nullptr ? Root->GetConst(u"MAX_PROJECT_DEVS", nullptr, 0, 0) : 0;
}

void TCtrlPXProjectTree::FillObjectList(Bo_ns::TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    IBlockObject* Root = GetContext();
    if (Root == nullptr)
        return;
    if (Level == 0) {
        if (IVAQEditObject* Edit = EditObjectOf(Root))
            List.push_back(TListObject(Edit, Root->GetID(), Edit->GetLabel()));
        return;
    }
    if (Level != 1 || Parent == nullptr || ToBlockObject(Parent) != Root)
        return;
    IPXProject* Owner = Project();
    Bo_ns::IBOBaseVector* All = Owner != nullptr ? Owner->GetAllDeviceList() : nullptr;
    if (All == nullptr)
        return;
    // One pass over the project's list under its lock, each device taken as it stands there, the rows in the order
    // of the devices' numbers (as GetDevices). The row's text is the label read when it is shown (GetCellText).
    const size_t First = List.size();
    {
        Vaqutil_ns::TBAutoLock Lock(All->GetBlockObject(), 0, "TCtrlPXProjectTree::FillObjectList");
        for (auto It = All->GetCBegin(), End = All->GetCEnd(); It != End; ++It) {
            IBlockObject* Block = *It;
            if (Block == nullptr || CachedCast<IBaseDevice>(Block) == nullptr)
                continue;
            if (IVAQEditObject* Edit = EditObjectOf(Block))
                List.push_back(TListObject(Edit, Block->GetID()));
        }
    }
    std::stable_sort(List.begin() + static_cast<std::ptrdiff_t>(First), List.end(),
                     [](const TListObject& A, const TListObject& B) { return A.id < B.id; });
}

bool TCtrlPXProjectTree::HasChildren(const TListObject& Row) {
    IBlockObject* Root = GetContext();
    if (Root == nullptr)
        return false;
    // Only the project's own row has children: the row of another object is told apart by the address of the whole
    // object, without a search through its classes.
    if (IVAQEditObject* Edit = Row.GetEditObject())
        if (dynamic_cast<void*>(Edit) != dynamic_cast<void*>(Root))
            return false;
    return ToBlockObject(&Row) == Root;
}

IBaseDevice* TCtrlPXProjectTree::GetSelectedDevice() {
    for (IBlockObject* Object = ToBlockObject(GetFirstSelectedEntry()); Object != nullptr; Object = Object->GetParent())
        if (auto* Device = dynamic_cast<IBaseDevice*>(Object))
            return Device;
    return nullptr;
}

bool TCtrlPXProjectTree::SelectObjectOf(IBlockObject* Object, bool Notify) {
    IBlockObject* Target = nullptr;
    for (IBlockObject* Up = Object; Up != nullptr && Target == nullptr; Up = Up->GetParent())
        if (dynamic_cast<IBaseDevice*>(Up) != nullptr || Up == GetContext())
            Target = Up;
    IVAQEditObject* Edit = Target != nullptr ? EditObjectOf(Target) : nullptr;
    if (Edit == nullptr || IndexOfObject(Edit) < 0)
        return false;
    if (IsSelected(Edit) && GetSelectedCount() == 1)
        return true;
    ClearSelection(false);
    return Select(Edit, Notify);
}

bool TCtrlPXProjectTree::IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject) {
    bool Enabled = false;
    if (GetContext() != nullptr && FindDef(ActionID) != nullptr) {
        const std::vector<IBaseDevice*> Devices = GetDevices();
        const int32_t Limit = GetDeviceLimit();
        const bool Room = Limit <= 0 || static_cast<int64_t>(Devices.size()) < Limit;
        IBaseDevice* Selected = GetSelectedDevice();
        switch (ActionID) {
        case ecaProjectTreeDeleteDevice:
            Enabled = Selected != nullptr;
            break;
        case ecaCopyDevice:
        case ecaAddCloneDevice:
            Enabled = Room && Selected != nullptr && Selected->GetDeviceKind() == ConsoleKind;
            break;
        default:
            Enabled = Room;
            if (Enabled && CountsConsoles(ActionID))
                Enabled = std::count_if(Devices.begin(), Devices.end(), [](IBaseDevice* D) {
                              return D->GetDeviceKind() == ConsoleKind;
                          }) < ConsoleLimit;
            // A kind that starts from a base configuration the program does not carry is not offered.
            if (Enabled && !FMaker)
                if (TPXProjectManager* Manager = ManagerOf(Project()))
                    Enabled = Manager->CanMakeDevice(DeviceKindOf(ActionID));
            break;
        }
    }
    if (OnIsActionEnabled)
        Enabled = OnIsActionEnabled(this, ActionID, Enabled);
    return Enabled;
}

void TCtrlPXProjectTree::ListAndSelect(IBaseDevice* Device) {
    UpdateObjectsList();
    if (Device != nullptr)
        SelectObjectOf(dynamic_cast<IBlockObject*>(Device), true);
}

bool TCtrlPXProjectTree::DeleteSelectedDevice(EC_ns::TVAQEditCtrlDragObject* Parameters) {
    IPXProject* Root = Project();
    Bo_ns::IBOBaseVector* All = Root != nullptr ? Root->GetAllDeviceList() : nullptr;
    auto* Device = dynamic_cast<IBlockObject*>(GetSelectedDevice());
    if (All == nullptr || Device == nullptr || All->GetIndexOf(Device) < 0)
        return false;
    // The device goes from the list that holds it (and so from the saved project); the list of all devices only
    // names it and lets go of it when it goes.
    IBlockObject* Holder = Device->GetParent();
    auto* List = Holder != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Holder) : nullptr;
    if (List == nullptr || List == All || List->GetIndexOf(Device) < 0)
        return false;
    if (Bo_ns::IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(Holder, u"Delete", {}, {});
    ClearSelection(false);
    List->Delete(Device);
    // The action's parameters no longer name the device: the notice of the action reaches the other controllers
    // with them, and the device is gone.
    if (Parameters != nullptr) {
        Parameters->GetDragSrcObjs().Clear();
        Parameters->GetDragHitObjs().Clear();
    }
    UpdateObjectsList();
    return true;
}

bool TCtrlPXProjectTree::CloneDevices(EC_ns::TVAQEditCtrlDragObject* Parameters) {
    TPXProjectManager* Manager = ManagerOf(Project());
    if (Manager == nullptr || Parameters == nullptr)
        return false;
    // The draft is a class value of the parameters.
    auto* Draft = dynamic_cast<IBaseDevice*>(Parameters->GetParameter<Bo_ns::IVAQClass*>(u"Draft"));
    const int64_t Count = Parameters->GetParameter<int32_t>(u"NumberOfDevices");
    // As many as the clone settings offer: at least one, at most the room below the device limit.
    const int64_t Devices = static_cast<int64_t>(GetDevices().size());
    const int64_t Limit = GetDeviceLimit();
    const int64_t Room = Limit > Devices ? Limit - Devices : 0;
    if (Draft == nullptr || Draft->GetDeviceKind() != ConsoleKind || Count < 1 || Count > Room)
        return false;
    const bool Made = Manager->AddCloneDevices(Draft, static_cast<uint32_t>(Count));
    const std::vector<IBaseDevice*> After = GetDevices();
    ListAndSelect(After.empty() ? nullptr : After.back());
    return Made;
}

bool TCtrlPXProjectTree::DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                    bool& UpdateView) {
    if (FindDef(ActionID) == nullptr)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Handled = true;
    UpdateView = true;
    if (!IsActionEnabled(ActionID))
        return false;
    switch (ActionID) {
    case ecaProjectTreeDeleteDevice:
        return DeleteSelectedDevice(Parameters);
    case ecaCopyDevice: {
        TPXProjectManager* Manager = ManagerOf(Project());
        IBaseDevice* Copy = Manager != nullptr ? Manager->DuplicateDevice(GetSelectedDevice()) : nullptr;
        ListAndSelect(Copy);
        return Copy != nullptr;
    }
    case ecaAddCloneDevice:
        return CloneDevices(Parameters);
    default: {
        const int32_t Kind = DeviceKindOf(ActionID);
        IBaseDevice* Device = nullptr;
        if (FMaker) {
            Device = FMaker(Kind);
        } else if (TPXProjectManager* Manager = ManagerOf(Project())) {
            Device = Manager->NewDevice(Kind);
        }
        ListAndSelect(Device);
        return Device != nullptr;
    }
    }
}

} // namespace Pxd_ns
