// TEditControllerPXBOBase: the base of every project-object controller: the undo manager of the context's project,
// the property-reference actions on the user-group and mixer sets, the kind hook and the notice after each undo step.
#pragma once

#include "VAQPXLogic/Framework/EditControllerBranches.h"

#include <functional>

namespace Pxd_ns {

class IPXObject;

// The undo manager of the project that holds the object: that of the first project object or project-object vector on
// the way up from it; null when there is none.
Bo_ns::IUndoManager* ProjectUndoManagerAbove(Bo_ns::IBlockObject* Object);

class TEditControllerPXBOBase : public EC_ns::TVAQEditControllerBlockObject {
public:
    // Given the kind a controller states, may write another; the written kind stands when it answers true, else the
    // stated kind.
    using TKindHook = std::function<bool(EC_ns::IVAQEditController* Controller, uint32_t& Kind)>;

    TEditControllerPXBOBase(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
        : TVAQEditControllerBlockObject(Container, Init) {}
    ~TEditControllerPXBOBase() override;

    // The host's kind hook for every project-object controller; empty: the stated kind stands.
    static void SetKindHook(TKindHook Hook);
    uint32_t GetControllerKind() override;
    // 201 "Set Auth group", 226 "Set Loadable to", else the framework's captions.
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    // The undo manager of the project that holds the context.
    Bo_ns::IUndoManager* GetUndoManager() override;

    // The project object a row or edit object stands for: the object itself here; a controller whose rows are
    // identifiers answers the object an identifier names. Null when none.
    IPXObject* ListEntryToPXObject(const Bo_ns::TListObject* Entry);
    virtual IPXObject* EditObjectToPXObject(Bo_ns::IVAQEditObject* Object);

protected:
    // The kind the controller class states; 0 by default.
    virtual uint32_t GetOwnKind() { return 0; }
    // Refused while the application is not running.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // Keeps the undo manager of the first project object or project-object vector above the context.
    void BindUndoManager() override;
    // Sends the application window WM_USER+0x12E with the controller and the parameters.
    void DoAfterUndoStep(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // 201 and 226: the property-reference action on the user-group set "AuthGroup" and the mixer set "LoadableTo".
    bool DoOnActionBase(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                        bool& UpdateView) override;
    // In cmEdit the controller hears the undo-recorded actions of the other controllers (WM_USER+0x12E).
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override;
    // Another controller's undo-recorded action: the rows this controller answers for (IsOwnObject) among the
    // action's source and hit objects are shown again.
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;

private:
    void HearActionsDone(bool On);

    Bo_ns::IUndoManager* FProjectUndo = nullptr;
    bool FHearsActionsDone = false;
};

} // namespace Pxd_ns
