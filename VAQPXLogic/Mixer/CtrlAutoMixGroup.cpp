// The automix group list of a virtual mixer and its plug-in parameter commands.
#include "VAQPXLogic/Mixer/CtrlAutoMixGroup.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& AutomixActions() {
    static const TECActionSet Set = MakeActionSet(
        {ecaMultiSelect, TEditControllerAutoMixGroup::ActionSetParam, TEditControllerAutoMixGroup::ActionReset});
    return Set;
}

} // namespace

TEditControllerAutoMixGroup::TEditControllerAutoMixGroup(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= AutomixActions();
    SetActionSet(UndoActions(), {ActionSetParam, ActionReset});
}

TEditControllerAutoMixGroup::~TEditControllerAutoMixGroup() = default;

bool TEditControllerAutoMixGroup::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    auto* Mixer = Context != nullptr ? dynamic_cast<IVirtualMixer*>(Context) : nullptr;
    Bo_ns::IBOBaseVector* Groups = Mixer != nullptr ? Mixer->GetAutomixGroups() : nullptr;
    auto* List = Groups != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Groups) : nullptr;
    if (List == nullptr)
        return false;
    Context = List;
    return true;
}

bool TEditControllerAutoMixGroup::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Vector = Context != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Context) : nullptr;
    const bool Changed = Vector != FVector;
    FVector = Vector;
    return Changed;
}

bool TEditControllerAutoMixGroup::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaMultiSelect:
        Enabled = true;
        break;
    case ActionSetParam:
    case ActionReset:
        Enabled = !GetSelectedList().empty();
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerAutoMixGroup::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

UnicodeString TEditControllerAutoMixGroup::GetActionTypeName(int32_t ActionID) {
    if (ActionID == ActionSetParam)
        return u"Set Automix Parameter";
    if (ActionID == ActionReset)
        return u"Reset Automix Groups";
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

bool TEditControllerAutoMixGroup::RunOnSelection(int32_t ActionID, bool WithValue, uint8_t Tag, int32_t Value) {
    if (!IsActionEnabled(ActionID))
        return false;
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ActionID);
    if (Parameters == nullptr)
        return false;
    Parameters->GetDragSrcObjs().Clear();
    CopyObjectList(GetSelectedList(), Parameters->GetDragSrcObjs());
    if (WithValue) {
        Parameters->SetParameter(u"Tag", static_cast<uint32_t>(Tag));
        Parameters->SetParameter(u"Value", Value);
    }
    const bool Result = ExecuteAction(ActionID, Parameters);
    Parameters->Reset();
    return Result;
}

bool TEditControllerAutoMixGroup::SetParamForSelection(uint8_t Tag, int32_t Value) {
    return RunOnSelection(ActionSetParam, true, Tag, Value);
}

bool TEditControllerAutoMixGroup::ResetSelection() {
    return RunOnSelection(ActionReset, false, 0, 0);
}

bool TEditControllerAutoMixGroup::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                             bool& UpdateView) {
    if (ActionID != ActionSetParam && ActionID != ActionReset)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Handled = true;
    if (Parameters == nullptr)
        return false;
    const auto Tag = static_cast<uint8_t>(Parameters->GetParameter<uint32_t>(u"Tag"));
    const int32_t Value = Parameters->GetParameter<int32_t>(u"Value");
    // The group list is saved whole, once: a reset changes a plug-in's id, and the groups' paths need not differ.
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    auto* List = FVector != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(FVector) : nullptr;
    if (Undo != nullptr && List != nullptr)
        Undo->SaveObject(List, ActionID == ActionSetParam ? u"Set" : u"Reset", u"Automix Parameter", {});
    bool Changed = false;
    LockGUI();
    try {
        for (const Bo_ns::TListObject& Entry : Parameters->GetDragSrcObjs()) {
            auto* Group = dynamic_cast<IAutomixGroup*>(ToBlockObject(&Entry));
            IDSPPlugin* Plugin = Group != nullptr ? Group->GetPlugin() : nullptr;
            if (Plugin == nullptr)
                continue;
            // Every group is written: a selection partly at the value already still changes the others.
            const bool Done = ActionID == ActionSetParam ? Plugin->SetParm(Tag, Value, false)
                                                         : Plugin->SetPluginType(AutomixPluginType, 0);
            Changed = Done || Changed;
        }
    } catch (...) {
        UnlockGUI();
        throw;
    }
    // Nothing to take back: the step keeps no image, so closing it restores nothing.
    if (!Changed && Undo != nullptr && List != nullptr)
        Undo->DiscardLastObject();
    UnlockGUI();
    UpdateView = Changed;
    return Changed;
}

} // namespace Pxd_ns
