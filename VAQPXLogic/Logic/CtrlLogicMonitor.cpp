// The logic monitor controller: the active project's monitor sets.
#include "VAQPXLogic/Logic/CtrlLogicMonitor.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

namespace Pxd_ns {

using namespace EC_ns;

TEditControllerLogicMonitor::TEditControllerLogicMonitor(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {ecaAdd, ecaDelete, ecaRename});
}

TEditControllerLogicMonitor::~TEditControllerLogicMonitor() = default;

Bo_ns::IBlockObject* TEditControllerLogicMonitor::ActiveMonitorSets() {
    auto* App = dynamic_cast<IVAQPXAppBase*>(GetECApplication());
    auto* Project = App != nullptr ? dynamic_cast<TPXProject*>(App->GetActiveProject()) : nullptr;
    IPXLogicMonitor* Monitor = Project != nullptr ? Project->GetLogicMonitor() : nullptr;
    Bo_ns::IBOBaseVector* Sets = Monitor != nullptr ? Monitor->GetMonitorSets() : nullptr;
    return Sets != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Sets) : nullptr;
}

bool TEditControllerLogicMonitor::CheckContext(Bo_ns::IBlockObject*& Context) {
    Context = ActiveMonitorSets();
    return Context != nullptr && TEditControllerPXBOBase::CheckContext(Context);
}

void TEditControllerLogicMonitor::GetDefaultContext(Bo_ns::IBlockObject*& Context) {
    Context = ActiveMonitorSets();
}

void TEditControllerLogicMonitor::DoInitOptions() {
    SetOption(ecoRenumberFrom1);
}

bool TEditControllerLogicMonitor::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        // Without a project there is no vector to add to.
        Enabled = GetEditedVector() != nullptr && GetObjectCount() < SetLimit;
        break;
    case ecaDelete:
    case ecaRename:
        Enabled = !GetSelectedList().empty();
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerLogicMonitor::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return Column == 0 && Row != nullptr ? Row->GetLabel() : UnicodeString();
}

void TEditControllerLogicMonitor::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                        TVAQEditCtrlDragObject* Parameters) {
    if (Sender == this && ActionID == ecaRename && State == eatActionBegin && Parameters != nullptr &&
        (Parameters->GetFlags() & edfDragStarted) != 0)
        PrepareRename(Parameters);
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

void TEditControllerLogicMonitor::RegisterActions() {
    TVAQEditControllerBase* Self = this;
    AddAction(ecaAdd, u"ECA_ADD", u"Add", [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); });
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteNavigate(Sender); });
    AddAction(ecaRename, u"ECA_RENAME", u"Rename");
    AddAction(0, u"ECA_DUMMMY", u"-");
}

} // namespace Pxd_ns
