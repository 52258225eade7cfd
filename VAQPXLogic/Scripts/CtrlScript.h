// TEditControllerScript: the list controller of a console's logic scripts: their start source picked in the logic
// picker frame, their check by the hosting view's checker, and marking them checked by hand.
#pragma once

#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <vector>

namespace EC_ns {
class IVAQLogicPickerFrame;
}

namespace Pxd_ns {

class ILogic;
class IScript;

class TEditControllerScript : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112002A;
    static constexpr uint32_t MsgLimitReached = 0xa0020022;
    // The error box with the prepare handler's own text.
    static constexpr uint32_t MsgCheckRefused = 0xa0020032;
    static constexpr int32_t ActionSource = 100;
    static constexpr int32_t ActionVerify = 101;
    static constexpr int32_t ActionVerifyOverride = 102;
    // The column that shows whether a script passed its check, by image only.
    static constexpr int32_t TestedColumn = 2;

    // A script init object gives the picker frame, its data and the check's handlers; without one the source action
    // does nothing and Verify stays off.
    TEditControllerScript(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerScript() override;

    // Verify is offered only to a host that has a checker (off by default).
    void SetVerifyEnabled(bool Enabled) noexcept { FVerifyEnabled = Enabled; }
    bool GetVerifyEnabled() const noexcept { return FVerifyEnabled; }

    // `<type name> "<display name>", Scripts`; "(no context) Scripts" without logic container.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Script"; }
    // The common list shape (no logic address asked), and 100, 102: a vector and a selection; 101 also the flag.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Column 2: image 0 for a script that passed its check ("Tested" true or missing), 1 otherwise; -1 elsewhere.
    int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    // The action handlers: Add (the limit, else action 1), Source..., Verify and Verify (VAQ).
    void OnAddExecute(Platform::TCustomAction* Sender);
    void OnSourceExecute(Platform::TCustomAction* Sender);
    // Checks each selected script with the host's checker, one undo step "Verify Script".
    void OnVerifyExecute(Platform::TCustomAction* Sender);
    // Marks each selected script checked ("Tested", "Status" "OK"), one undo step "Verify Script".
    void OnVerifyOverrideExecute(Platform::TCustomAction* Sender);

    ILogic* GetLogic() const noexcept { return FLogic; }
    uint32_t GetLimit() const noexcept { return FLimit; }
    int32_t GetLengthLimit() const noexcept { return FLengthLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A script offered as context is replaced by the vector that holds it.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The vector, its logic container, "RESOURCE.MAX_SCRIPTS" and "RESOURCE.MAX_SCRIPT_LENGTH"; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void DoInitOptions() override;
    // The standard edit actions, then 100 "ECA_SOURCE_SEL", 101 "ECA_VERIFY", 102 "ECA_VERIFY_OVERRIDE".
    void RegisterActions() override;
    bool CanPaste() override;

private:
    // The selected scripts, in selection order.
    std::vector<IScript*> SelectedScripts();
    // Writes the check's outcome into the script, saved for undo first when it changes it; whether it did.
    bool WriteOutcome(IScript& Script, bool Tested, const UnicodeString& Status);

    bool FVerifyEnabled = false;
    ILogic* FLogic = nullptr;
    Bo_ns::IBOBaseVector* FVector = nullptr;
    uint32_t FLimit = 0;
    int32_t FLengthLimit = 0;
    EC_ns::IVAQLogicPickerFrame* FPicker = nullptr; // not owned
    void* FPickerData = nullptr;                    // not owned
    EC_ns::TVAQEditCtrlInitScript::TPrepareHandler FOnPrepare;
    EC_ns::TVAQEditCtrlInitScript::TFinishHandler FOnFinish;
    EC_ns::TVAQEditCtrlInitScript::TCheckHandler FOnCheck;
};

} // namespace Pxd_ns
