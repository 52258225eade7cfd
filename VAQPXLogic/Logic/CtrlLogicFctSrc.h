// TEditControllerLogicFctSrc: the sources of the one logic function selected in the logic-function list, filled from
// the logic-sources window within the device's limit of sources over all its functions.
#pragma once

#include "VAQPXLogic/Framework/EditControllerBranches.h"

#include <memory>
#include <vector>

namespace Pxd_ns {

class ILogicFct;
class TLogicID;

class TEditControllerLogicFctSrc : public EC_ns::TVAQEditControllerBlockValue, public EC_ns::IVAQLogicTreeDest {
public:
    static constexpr uint32_t Kind = 0x0112001B;
    // The action that opens the logic-source selection for the selected source, or for a new one.
    static constexpr int32_t ecaSourceSelect = 100;

    TEditControllerLogicFctSrc(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // Tells the application that the logic picker lets go of this controller (1141, kind 2).
    ~TEditControllerLogicFctSrc() override;

    uint32_t GetControllerKind() override { return Kind; }
    // IVAQLogicTreeDest under its id, else the framework's answer.
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;
    // The logic function's display name.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Logic Function Source"; }
    // 1: a function and the device total below the limit; 4: that and the clipboard fits (cut or copied, from
    // anywhere); 3, 5, 7: a selection; 50, 52: always; 100: a function and a selected source or room for one more;
    // the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the position from 1, 1 "", 2 the source's text (naming its device when it is another device's); the
    // drop-target row its own text in column 2.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Column 1 of a source: the image of its type bits (22-23): 0 → 3, 1 → 0, 2 → 1, 3 → 2; else -1.
    int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // While 100 is enabled: the selection is opened (OnSourceSelect).
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // A single logic id dropped onto a source (not from this view) that can take it, or onto the drop-target row
    // while 1 is enabled and a new source could take it.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The undo manager of the project that holds the context.
    Bo_ns::IUndoManager* GetUndoManager() override;

    // Sends the application 1128 with the drag object of 100 and the selected source, or the placeholder.
    void OnSourceSelect(Platform::TCustomAction* Sender);
    // The placeholder of a new source (its parent the function, flag word 4), made once per function and kept as
    // long as the controller; null without function.
    TLogicID* GetPlaceholderLogicID();
    // The first source, or the placeholder without sources.
    ILogicID* GetLogicIDDest() override;

    ILogicFct* GetLogicFct() const noexcept { return FLogicFct; }
    uint32_t GetLimit() const noexcept { return FLimit; }
    // The sources of all logic functions of the function's device; 0 without function.
    uint32_t GetDeviceTotal();

protected:
    // One selected logic function gives its sources; none or several no context; another object the framework's
    // rule.
    bool GetContextFromMaster(EC_ns::TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) override;
    Bo_ns::IBlockObject* ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) override;
    // The function above the context and the limit "RESOURCE.MAX_LOGIC_FUNCTION_SOURCES"; the placeholder stays.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // The drop-target row.
    void DoInitOptions() override;
    void RegisterActions() override;
    // The clipboard's first object is a logic id.
    bool CanPaste() override;
    // One edit "Modify Logic Fct Source": the value of the source dropped on, or a new source (action 1).
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // A new source takes the dragged logic id of the action's parameters.
    bool CreateNewElement(Bo_ns::IBlockValue*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // Sends the application window 1326 with the controller and the parameters.
    void DoAfterUndoStep(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // Keeps the undo manager of the first project object or project-object vector above the context.
    void BindUndoManager() override;
    // The logic-function list is about to delete the listed function: its sources go from here first.
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;

private:
    // The one logic id the drag object carries, while it still lives where it came from; else null.
    TLogicID* DraggedLogicID(EC_ns::TVAQEditCtrlDragObject* DragObject);
    // The source at the row, or null.
    TLogicID* SourceAt(int32_t Row);

    ILogicFct* FLogicFct = nullptr;         // owner of the listed vector, not owned
    std::unique_ptr<TLogicID> FPlaceholder; // owned, made on demand for the current function
    // Placeholders of earlier functions, owned and kept until the controller goes (the picker may hold one).
    std::vector<std::unique_ptr<TLogicID>> FRetiredPlaceholders;
    uint32_t FLimit = 0; // 0: none read
    Bo_ns::IUndoManager* FProjectUndo = nullptr;
};

} // namespace Pxd_ns
