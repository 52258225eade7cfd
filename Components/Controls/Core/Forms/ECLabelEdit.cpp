// The label editor's rename.
#include "Components/Controls/Core/Forms/ECLabelEdit.h"

#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"

namespace Vaqforms_ns {

bool TECLabelEditRule::Commit(const UnicodeString& Text) {
    if (FController == nullptr)
        return false;
    EC_ns::TVAQEditCtrlDragObject* Parameters = FController->GetDragObject(EC_ns::ecaRename);
    if (Parameters == nullptr)
        return false;
    Parameters->SetParameter(u"LabelText", Text);
    if (FHook)
        FHook(*Parameters);
    const bool Done = FController->ExecuteAction(EC_ns::ecaRename, Parameters);
    // The carrier is the controller's own: it keeps nothing for the next action.
    Parameters->Reset();
    return Done;
}

} // namespace Vaqforms_ns
