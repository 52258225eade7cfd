// The global resources of the current project and the subscribers of one of them.
#include "VAQPXLogic/Global/CtrlGlobalRes.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Global/GlobalProject.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& GlobalResActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag});
    return Set;
}

const TECActionSet& SubscriberActions() {
    static const TECActionSet Set = MakeActionSet({ecaAdd, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag});
    return Set;
}

// Add (with its handler), Remove, Cut, Copy, Paste: the standard edit actions without the separator.
void RegisterListActions(TVAQEditControllerBase& Controller, Platform::TCustomAction::TExecuteEvent AddHandler) {
    TVAQEditControllerBase* Self = &Controller;
    auto Run = [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); };
    Controller.AddAction(ecaAdd, u"ECA_ADD", u"Add", std::move(AddHandler));
    Controller.AddAction(ecaDelete, u"ECA_DEL", u"Remove",
                         [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteNavigate(Sender); });
    Controller.AddAction(ecaCut, u"ECA_CUT", u"Cut", Run, ShortCutCut);
    Controller.AddAction(ecaCopy, u"ECA_COPY", u"Copy", Run, ShortCutCopy);
    Controller.AddAction(ecaPaste, u"ECA_PASTE", u"Paste", Run, ShortCutPaste);
}

IPXProject* ProjectOf(Bo_ns::IBlockObject* Object) {
    auto* PX = Object != nullptr ? dynamic_cast<IPXObject*>(Object) : nullptr;
    return PX != nullptr ? PX->GetProject() : nullptr;
}

// The value of the resource's "Master": the item id of its master device, 0 for none (also when unreadable).
uint32_t MasterValue(IGlobalResource* Resource) {
    IPXObject* Object = Resource != nullptr ? Resource->AsPXObject() : nullptr;
    auto* Properties = Object != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object) : nullptr;
    if (Properties == nullptr)
        return 0;
    const Bo_ns::TVAQPropertyData Value = Properties->ReadPropValue(u"Master", false);
    if (Bo_ns::IVAQClass* Class = Value.AsObject())
        if (auto* Reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(Class))
            return Reference->GetValue();
    const uint32_t Number = Value.AsUInt32();
    return Number == 0x7FFFFFFF ? 0 : Number;
}

} // namespace

// ---- global resources

TEditControllerGlobalRes::TEditControllerGlobalRes(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= GlobalResActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

bool TEditControllerGlobalRes::CheckContext(Bo_ns::IBlockObject*& Context) {
    IGlobalData* Global = GlobalDataOf(ActiveProject());
    Bo_ns::IBOBaseVector* Resources = Global != nullptr ? Global->GetGlobalResources() : nullptr;
    auto* List = Resources != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Resources) : nullptr;
    if (List == nullptr)
        return false;
    Context = List;
    return true;
}

bool TEditControllerGlobalRes::InitContext(TVAQEditControllerBase*) {
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext());
    Bo_ns::IBlockObject* Global = Vector != nullptr ? GetContext()->GetParent() : nullptr;
    Bo_ns::IBlockObject* Above = Global != nullptr ? Global->GetParent() : nullptr;
    auto* Project = Above != nullptr ? dynamic_cast<IPXProject*>(Above) : nullptr;
    const uint32_t Limit = Project != nullptr ? LimitConst(Project->AsPXO(), u"RESOURCE.MAX_GLOBAL_RESOURCES") : 0u;
    const bool Changed = Vector != FVector || Project != FProject || Limit != FLimit;
    FVector = Vector;
    FProject = Project;
    FLimit = Limit;
    return Changed;
}

bool TEditControllerGlobalRes::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(FVector, FLimit) && ProjectDeviceCount(FProject) > 0;
        break;
    case ecaPaste:
        Enabled = BelowLimit(FVector, FLimit) && SyncAppLink() && !ClipboardHoldsCutOf(GetContext());
        break;
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
        Enabled = true;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerGlobalRes::CanPaste() {
    static const Bo_ns::TVAQClassID* const ResourceClass = FindPXClassID("TGlobalResource");
    return ClipboardHoldsClass(ResourceClass);
}

uint32_t TEditControllerGlobalRes::GetNewElementID() {
    auto* Space = FVector != nullptr ? dynamic_cast<Bo_ns::IIDSpace*>(FVector) : nullptr;
    return Space != nullptr ? Space->GetHighestUniqueID(FirstID, HighestID) : FirstID;
}

UnicodeString TEditControllerGlobalRes::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

void TEditControllerGlobalRes::RegisterActions() {
    TVAQEditControllerBase* Self = this;
    RegisterListActions(*this, [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); });
}

// ---- subscribers

TEditControllerGlobalResSub::TEditControllerGlobalResSub(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= SubscriberActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

bool TEditControllerGlobalResSub::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    Bo_ns::IBlockObject* Owner = Context != nullptr ? Context->GetParent() : nullptr;
    auto* Resource = Owner != nullptr ? dynamic_cast<IGlobalResource*>(Owner) : nullptr;
    IPXProject* Project = Resource != nullptr ? ProjectOf(Owner) : nullptr;
    const uint32_t Limit =
        Project != nullptr ? LimitConst(Project->AsPXO(), u"RESOURCE.MAX_GLOBAL_RESOURCE_SubscriberS") : 0u;
    const bool Changed = Resource != FResource || Project != FProject || Limit != FLimit;
    FResource = Resource;
    FProject = Project;
    FLimit = Limit;
    const uint32_t Count = CountProjectSubscribers();
    const bool CountChanged = Count != FCount;
    FCount = Count;
    return Changed || CountChanged;
}

Bo_ns::IBlockObject* TEditControllerGlobalResSub::ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) {
    auto* Resource = Selected != nullptr ? dynamic_cast<IGlobalResource*>(Selected) : nullptr;
    Bo_ns::IBOBaseVector* Subscribers = Resource != nullptr ? Resource->GetSubscribers() : nullptr;
    if (Subscribers == nullptr)
        return TEditControllerPXBOBase::ContextFromRemote(Selected, Handled);
    Handled = true;
    return dynamic_cast<Bo_ns::IBlockObject*>(Subscribers);
}

uint32_t TEditControllerGlobalResSub::CountProjectSubscribers() const {
    IGlobalData* Global = GlobalDataOf(FProject);
    Bo_ns::IBOBaseVector* Resources = Global != nullptr ? Global->GetGlobalResources() : nullptr;
    if (Resources == nullptr)
        return 0;
    uint32_t Count = 0;
    for (uint32_t Index = 0; Index < Resources->Size(); ++Index) {
        auto* Resource = dynamic_cast<IGlobalResource*>(Resources->GetByIndex(Index));
        Bo_ns::IBOBaseVector* Subscribers = Resource != nullptr ? Resource->GetSubscribers() : nullptr;
        Count += Subscribers != nullptr ? Subscribers->Size() : 0;
    }
    return Count;
}

bool TEditControllerGlobalResSub::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        // Counted at each ask: subscribers added in this or another list count at once.
        FCount = CountProjectSubscribers();
        Enabled =
            FCount < FLimit && ProjectDeviceCount(FProject) > 0 && FResource != nullptr && MasterValue(FResource) != 0;
        break;
    case ecaDelete:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
        Enabled = true;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

uint32_t TEditControllerGlobalResSub::GetNewElementID() {
    IGlobalData* Global = GlobalDataOf(FProject);
    return Global != nullptr ? Global->FindFreeSubscriberID(FirstID, HighestID) : 0;
}

bool TEditControllerGlobalResSub::CreateNewElement(Bo_ns::IBlockObject*& Element, TVAQEditCtrlDragObject* Parameters) {
    Element = nullptr;
    const uint32_t ID = GetNewElementID();
    if (ID < FirstID || ID > HighestID)
        return false;
    return TEditControllerPXBOBase::CreateNewElement(Element, Parameters);
}

UnicodeString TEditControllerGlobalResSub::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

void TEditControllerGlobalResSub::RegisterActions() {
    RegisterListActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
}

void TEditControllerGlobalResSub::OnAddExecute(Platform::TCustomAction*) {
    IBaseDevice* Master = FResource != nullptr ? FResource->GetMaster() : nullptr;
    if (Master == nullptr)
        return;
    if (!CanAllocOneLogicID(dynamic_cast<IPXObject*>(Master))) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoLogicAddress, u"O");
        return;
    }
    ExecuteAction(ecaAdd, nullptr);
}

} // namespace Pxd_ns
