// TEditControllerDSPPluginsLayer: the DSP plug-ins of one fader layer (its channel processing), listed from the DSP
// function table; a function is assigned at a position, a plug-in unassigned, the order changed by dragging, each by
// the layer itself as one undo step.
#pragma once

#include "VAQDSPData/DSPFunctions.h"
#include "VAQPXLogic/Framework/EditControllerBranches.h"

#include <cstdint>
#include <functional>

namespace Pxd_ns {

class ILayer;

class TEditControllerDSPPluginsLayer : public EC_ns::TVAQEditControllerBlockValue {
public:
    static constexpr uint32_t Kind = 0x0112004C;
    // Assign ("Index", "PluginID"), unassign ("Index"), move ("IndexFrom", "IndexTo"; a drop only).
    enum : int32_t {
        ecaAssignPlugin = 100,
        ecaUnassignPlugin = 101,
        ecaMovePlugin = 102,
    };
    // The host's word on whether the function may be assigned: called with the table's entry and true, it clears the
    // flag to refuse.
    using TAssignableHook = std::function<void(const Dspfunctions_ns::TDSPFunction& Function, bool& Assignable)>;

    TEditControllerDSPPluginsLayer(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerDSPPluginsLayer() override;

    uint32_t GetControllerKind() override { return Kind; }
    UnicodeString GetElementName() override { return u"DSPPlugin"; }
    // 53: always; 54: the parameters carry an object; 100: the pending function is assignable; 101: always; the rest
    // as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 0 the position from 1, 1 the function's label ("(unknown)"; "(*)" appended for group bit 0x04), 2 its ticks.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Column 0: the function's icon; -1 otherwise and for an unknown function.
    int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // 100 "Add Ch Processing", 101 "Remove Ch Processing", 102 "Change Ch Processing Order".
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    // Unassigns the selected row.
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // Own rows, or a function of the table the host lets assign.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The undo manager of the project that holds the context.
    Bo_ns::IUndoManager* GetUndoManager() override;

    // The handlers of Assign (the pending function at the selected row, or after the last) and Unassign.
    void OnAssignExecute(Platform::TCustomAction* Sender);
    void OnUnassignExecute(Platform::TCustomAction* Sender);

    // Set by the hosting view: the assignability hook (none: nothing is assigned) and the function Assign inserts.
    void SetAssignableHook(TAssignableHook Hook) { FAssignable = std::move(Hook); }
    void SetPendingFunctionID(uint32_t FunctionID) noexcept { FPending = FunctionID; }
    uint32_t GetPendingFunctionID() const noexcept { return FPending; }
    // Whether the function is a plug-in id (one byte) of the table under the layer's mask and the host lets assign it.
    bool IsAssignable(int32_t FunctionID);

    ILayer* GetLayer() const noexcept { return FLayer; }
    uint32_t GetDSPPluginMask() const noexcept { return FMask; }

protected:
    // The layer whose plug-in list the context is, and its device's DSP plug-in mask; whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void RegisterActions() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // Own rows move to the drop row; the first dragged function is assigned there.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    void BindUndoManager() override;
    // Sends the application window 1326 with the controller and the parameters.
    void DoAfterUndoStep(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters) override;

private:
    // The table's entry for the row's plug-in under the layer's mask, or null.
    Dspfunctions_ns::TDSPFunctionPtr EntryOf(Bo_ns::IVAQEditObject* Row);
    // A position the layer takes: -1 (no selection, empty space) is after the last plug-in.
    uint32_t PositionOf(int32_t Index, bool Insert);
    // Runs the layer's change of its plug-in list (under the view lock with Lock) and lists the rows again.
    bool ChangeLayer(EC_ns::TVAQEditCtrlDragObject& Parameters, bool Lock, const std::function<bool()>& Change);
    bool Assign(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool Unassign(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool Move(EC_ns::TVAQEditCtrlDragObject* Parameters);

    TAssignableHook FAssignable;
    uint32_t FPending = 0;
    ILayer* FLayer = nullptr; // not owned
    uint32_t FMask = 0;
    Bo_ns::IUndoManager* FProjectUndo = nullptr;
};

} // namespace Pxd_ns
