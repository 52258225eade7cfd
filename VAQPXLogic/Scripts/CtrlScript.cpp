// The logic-script list controller.
#include "VAQPXLogic/Scripts/CtrlScript.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQPXLogic/Scripts/ScriptCheck.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <optional>

namespace Pxd_ns {

using namespace EC_ns;

namespace {

// The undo caption of both checks.
constexpr const char16_t* VerifyCaption = u"Verify Script";
// The internal state bit set after a check changed a script.
constexpr uint32_t StateChangedByCheck = 0x1;

const TECActionSet& ScriptActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag,
                       ecaDragOut, TEditControllerScript::ActionSource, TEditControllerScript::ActionVerify,
                       TEditControllerScript::ActionVerifyOverride});
    return Set;
}

Bo_ns::IVAQPropertyManager* PropsOf(IScript& Script) {
    IPXObject* Object = Script.AsPXObject();
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

// The script's text; none when it has no text value.
std::optional<UnicodeString> ScriptText(IScript& Script) {
    Bo_ns::IVAQPropertyManager* Props = PropsOf(Script);
    if (Props == nullptr || !Props->HasProperty(u"Script"))
        return std::nullopt;
    Bo_ns::IVAQClass* Value = Props->GetPropValue<Bo_ns::IVAQClass*>(u"Script");
    auto* Text = Value != nullptr ? dynamic_cast<Bo_ns::TBBaseStringIntf*>(Value) : nullptr;
    if (Text == nullptr)
        return std::nullopt;
    return Text->GetString();
}

struct TOutcome {
    bool Tested;
    UnicodeString Status;
};

TOutcome ReadOutcome(Bo_ns::IVAQPropertyManager& Props) {
    return {Props.GetPropValue<bool>(u"Tested"), Props.GetPropText(u"Status", nullptr, u"")};
}

} // namespace

TEditControllerScript::TEditControllerScript(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    if (auto* Script = dynamic_cast<TVAQEditCtrlInitScript*>(Init)) {
        FPicker = Script->PickerFrame;
        FPickerData = Script->PickerData;
        FOnPrepare = Script->OnPrepare;
        FOnFinish = Script->OnFinish;
        FOnCheck = Script->OnCheck;
    }
    EnabledActions() |= ScriptActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerScript::~TEditControllerScript() = default;

bool TEditControllerScript::CheckContext(Bo_ns::IBlockObject*& Context) {
    const bool Taken = TEditControllerPXBOBase::CheckContext(Context);
    if (Context != nullptr && dynamic_cast<IScript*>(Context) != nullptr)
        Context = Context->GetParent();
    return Taken;
}

bool TEditControllerScript::InitContext(TVAQEditControllerBase*) {
    TListContext Next = ReadListContext(GetContext(), u"RESOURCE.MAX_SCRIPTS");
    auto* Logic = dynamic_cast<ILogic*>(Next.Owner);
    if (Logic == nullptr)
        Next = TListContext{Next.Vector, nullptr, 0};
    const int32_t LengthLimit =
        Logic != nullptr ? Logic->AsPXObject()->GetConst(u"RESOURCE.MAX_SCRIPT_LENGTH", nullptr, 0, 0) : 0;
    const bool Changed =
        Next.Vector != FVector || Logic != FLogic || Next.Limit != FLimit || LengthLimit != FLengthLimit;
    FVector = Next.Vector;
    FLogic = Logic;
    FLimit = Next.Limit;
    FLengthLimit = LengthLimit;
    return Changed;
}

void TEditControllerScript::DoInitOptions() {
    SetOption(ecoRenumberFrom1);
}

bool TEditControllerScript::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(FVector, FLimit);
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
    case ecaDragOut:
        Enabled = true;
        break;
    case ActionSource:
    case ActionVerifyOverride:
        Enabled = FVector != nullptr && !GetSelectedList().empty();
        break;
    case ActionVerify:
        Enabled = FVector != nullptr && !GetSelectedList().empty() && FVerifyEnabled;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerScript::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

int32_t TEditControllerScript::GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column != TestedColumn || Row == nullptr)
        return -1;
    auto* Props = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Row);
    // A script without the property counts as checked.
    return Props == nullptr || Props->GetPropValue<bool>(u"Tested") ? 0 : 1;
}

UnicodeString TEditControllerScript::GetTypeCaption() {
    return ListTypeCaption(FLogic != nullptr ? FLogic->AsPXObject() : nullptr, u"Scripts");
}

bool TEditControllerScript::CanPaste() {
    static const Bo_ns::TVAQClassID* const ScriptClass = FindPXClassID("TScript");
    return ClipboardHoldsClass(ScriptClass);
}

void TEditControllerScript::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
    AddAction(ActionSource, u"ECA_SOURCE_SEL", u"Source...",
              [this](Platform::TCustomAction* Sender) { OnSourceExecute(Sender); });
    AddAction(ActionVerify, u"ECA_VERIFY", u"Verify",
              [this](Platform::TCustomAction* Sender) { OnVerifyExecute(Sender); });
    AddAction(ActionVerifyOverride, u"ECA_VERIFY_OVERRIDE", u"Verify (VAQ)",
              [this](Platform::TCustomAction* Sender) { OnVerifyOverrideExecute(Sender); });
}

void TEditControllerScript::OnAddExecute(Platform::TCustomAction*) {
    if (BelowLimit(FVector, FLimit)) {
        ExecuteAction(ecaAdd, nullptr);
        return;
    }
    Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
}

std::vector<IScript*> TEditControllerScript::SelectedScripts() {
    std::vector<IScript*> Scripts;
    for (const Bo_ns::TListObject& Entry : GetSelectedList()) {
        Bo_ns::IBlockObject* Object = ToBlockObject(&Entry);
        if (auto* Script = Object != nullptr ? dynamic_cast<IScript*>(Object) : nullptr)
            Scripts.push_back(Script);
    }
    return Scripts;
}

void TEditControllerScript::OnSourceExecute(Platform::TCustomAction*) {
    Bo_ns::IBlockObject* Selected = GetSelectedList().empty() ? nullptr : ToBlockObject(GetFirstSelectedEntry());
    auto* Script = Selected != nullptr ? dynamic_cast<IScript*>(Selected) : nullptr;
    if (Script == nullptr || FPicker == nullptr)
        return;
    Bo_ns::IVAQPropertyManager* Props = PropsOf(*Script);
    Bo_ns::IVAQClass* Value = Props != nullptr ? Props->GetPropValue<Bo_ns::IVAQClass*>(u"Source") : nullptr;
    auto* Source = Value != nullptr ? dynamic_cast<ILogicID*>(Value) : nullptr;
    IBaseDevice* Device = FLogic != nullptr ? FLogic->AsPXObject()->GetDevice() : nullptr;
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    const uint32_t DeviceID = DeviceObject != nullptr ? DeviceObject->AsBlockObject()->GetID() : 0;
    FPicker->SetLinkTarget(DeviceID, FPickerData, false, Source);
    FPicker->ShowHostForm();
}

bool TEditControllerScript::WriteOutcome(IScript& Script, bool Tested, const UnicodeString& Status) {
    Bo_ns::IVAQPropertyManager* Props = PropsOf(Script);
    if (Props == nullptr)
        return false;
    const TOutcome Before = ReadOutcome(*Props);
    if (Before.Tested == Tested && Before.Status == Status)
        return false;
    // Saved before the first write, so that the step can take the change back.
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->SaveObject(Script.AsPXObject()->AsBlockObject(), VerifyCaption, {}, {});
    Props->SetPropValue(u"Tested", Tested);
    Props->SetPropValue(u"Status", Status);
    const TOutcome After = ReadOutcome(*Props);
    // A status the property cuts may leave the script as it was.
    const bool Changed = After.Tested != Before.Tested || After.Status != Before.Status;
    if (!Changed && Undo != nullptr)
        Undo->DiscardLastObject();
    return Changed;
}

void TEditControllerScript::OnVerifyExecute(Platform::TCustomAction*) {
    if (GetOptionFlag() != 0 || !FOnPrepare)
        return;
    UnicodeString Error;
    if (!FOnPrepare(Error)) {
        Vaqinfo_ns::InfoFormatter().DisplayMessage(MsgCheckRefused, Error, u"");
        return;
    }
    const std::vector<IScript*> Scripts = SelectedScripts();
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        for (IScript* Script : Scripts) {
            UnicodeString Status;
            const int32_t Result = CheckScriptText(ScriptText(*Script), FLengthLimit, FOnCheck, Status);
            Changed |= WriteOutcome(*Script, Result == scrOK || Result == scrWarnings, Status);
            RefreshGUI();
        }
    } catch (...) {
        CloseEditStep(Undo, VerifyCaption, false);
        throw;
    }
    CloseEditStep(Undo, VerifyCaption, Changed);
    if (FOnFinish)
        FOnFinish();
    if (Changed) {
        SetStatesIntern(StateChangedByCheck, true);
        UpdateObjectsList();
    }
}

void TEditControllerScript::OnVerifyOverrideExecute(Platform::TCustomAction*) {
    if (GetOptionFlag() != 0)
        return;
    const std::vector<IScript*> Scripts = SelectedScripts();
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        for (IScript* Script : Scripts)
            Changed |= WriteOutcome(*Script, true, u"OK");
    } catch (...) {
        CloseEditStep(Undo, VerifyCaption, false);
        throw;
    }
    CloseEditStep(Undo, VerifyCaption, Changed);
    if (Changed)
        UpdateObjectsList();
}

} // namespace Pxd_ns
