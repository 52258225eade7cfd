// The base of every project-object controller.
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include "Shared/Services/VAQApp.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

#include <algorithm>
#include <mutex>

namespace Pxd_ns {

namespace {

std::mutex gKindHookLock;
TEditControllerPXBOBase::TKindHook& KindHook() {
    static TEditControllerPXBOBase::TKindHook Hook;
    return Hook;
}

} // namespace

TEditControllerPXBOBase::~TEditControllerPXBOBase() {
    HearActionsDone(false);
}

IPXObject* TEditControllerPXBOBase::ListEntryToPXObject(const Bo_ns::TListObject* Entry) {
    return Entry != nullptr ? EditObjectToPXObject(Entry->GetEditObject()) : nullptr;
}

IPXObject* TEditControllerPXBOBase::EditObjectToPXObject(Bo_ns::IVAQEditObject* Object) {
    return Object != nullptr ? dynamic_cast<IPXObject*>(Object) : nullptr;
}

void TEditControllerPXBOBase::HearActionsDone(bool On) {
    if (On == FHearsActionsDone)
        return;
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    if (App == nullptr || GetMessageWindow() == 0)
        return;
    App->SetMessageDispatching(EC_ns::VAQ_WM_EC_ACTION_DONE, GetMessageWindow(), On, true);
    FHearsActionsDone = On;
}

void TEditControllerPXBOBase::OnEditModeChange(int8_t NewMode, int8_t OldMode) {
    TVAQEditControllerBlockObject::OnEditModeChange(NewMode, OldMode);
    HearActionsDone(NewMode == EC_ns::cmEdit);
}

void TEditControllerPXBOBase::DoHandleECMsg(EC_ns::TECMessage& Message) {
    if (Message.Msg != EC_ns::VAQ_WM_EC_ACTION_DONE) {
        TVAQEditControllerBlockObject::DoHandleECMsg(Message);
        return;
    }
    Message.Result = 0;
    auto* Parameters = reinterpret_cast<EC_ns::TVAQEditCtrlDragObject*>(Message.LParam);
    if (Message.WParam == WPARAM(static_cast<EC_ns::IVAQEditController*>(this)) || Parameters == nullptr ||
        GetEditMode() != EC_ns::cmEdit)
        return;
    std::vector<int32_t> Rows;
    for (Bo_ns::TObjectsList* List : {&Parameters->GetDragSrcObjs(), &Parameters->GetDragHitObjs()})
        for (const Bo_ns::TListObject& Entry : *List) {
            Bo_ns::IVAQEditObject* Object = Entry.GetEditObject();
            if (Object == nullptr)
                Object = dynamic_cast<Bo_ns::IVAQEditObject*>(ToBlockObject(&Entry));
            Bo_ns::IVAQEditObject* Own = nullptr;
            if (Object == nullptr || !IsOwnObject(Object, Own))
                continue;
            const int32_t Row = IndexOfObject(Own);
            if (Row >= 0 && std::find(Rows.begin(), Rows.end(), Row) == Rows.end()) {
                UpdateRowText(Row);
                Rows.push_back(Row);
            }
        }
    if (!Rows.empty())
        QueueObjectGUIUpdate(Rows);
}

void TEditControllerPXBOBase::SetKindHook(TKindHook Hook) {
    std::lock_guard<std::mutex> Guard(gKindHookLock);
    KindHook() = std::move(Hook);
}

uint32_t TEditControllerPXBOBase::GetControllerKind() {
    uint32_t Kind = GetOwnKind();
    TKindHook Hook;
    {
        std::lock_guard<std::mutex> Guard(gKindHookLock);
        Hook = KindHook();
    }
    // The hook may write another kind; it stands only when the hook answers true.
    if (Hook) {
        uint32_t Asked = Kind;
        if (Hook(this, Asked))
            Kind = Asked;
    }
    return Kind;
}

UnicodeString TEditControllerPXBOBase::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case EC_ns::ecaSetAuthGroup:
        return u"Set Auth group";
    case EC_ns::ecaSetLoadable:
        return u"Set Loadable to";
    default:
        return TVAQEditControllerBlockObject::GetActionTypeName(ActionID);
    }
}

bool TEditControllerPXBOBase::DoOnActionBase(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                             bool& UpdateView) {
    switch (ActionID) {
    case EC_ns::ecaSetAuthGroup:
        Handled = true;
        UpdateView = true;
        return PropertyRefAction(Parameters, ActionID, u"AuthGroup");
    case EC_ns::ecaSetLoadable:
        Handled = true;
        UpdateView = true;
        return PropertyRefAction(Parameters, ActionID, u"LoadableTo");
    default:
        return TVAQEditControllerBlockObject::DoOnActionBase(ActionID, Parameters, Handled, UpdateView);
    }
}

bool TEditControllerPXBOBase::CheckContext(Bo_ns::IBlockObject*&) {
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    return App != nullptr && !App->IsStopped();
}

Bo_ns::IUndoManager* ProjectUndoManagerAbove(Bo_ns::IBlockObject* Object) {
    for (Bo_ns::IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent()) {
        if (auto* Owner = dynamic_cast<TPXObject*>(Up))
            return Owner->GetUndoManager();
        if (auto* Vector = dynamic_cast<IPXObjectVec*>(Up))
            return Vector->GetUndoManager();
    }
    return nullptr;
}

void TEditControllerPXBOBase::BindUndoManager() {
    FProjectUndo = ProjectUndoManagerAbove(GetContext());
}

Bo_ns::IUndoManager* TEditControllerPXBOBase::GetUndoManager() {
    return FProjectUndo ? FProjectUndo : TVAQEditControllerBlockObject::GetUndoManager();
}

void TEditControllerPXBOBase::DoAfterUndoStep(int32_t, EC_ns::TVAQEditCtrlDragObject* Parameters) {
    EC_ns::SendToECApp(EC_ns::VAQ_WM_EC_ACTION_DONE, WPARAM(static_cast<EC_ns::IVAQEditController*>(this)),
                       LPARAM(Parameters));
}

} // namespace Pxd_ns
