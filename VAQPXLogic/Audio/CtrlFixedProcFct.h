// TEditControllerFixedProcFct: the DSP functions of one fixed processing chain: a function of the DSP function table
// inserted where the device, the chain and the exclusion rules allow it, functions removed, moved by dragging and
// configured.
#pragma once

#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>

namespace Pxd_ns {

class IBaseDevice;
class IFixedProc;

class TEditControllerFixedProcFct : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112002E;
    // Handled with result 1 and nothing changed: the host opens the function's configuration on its notice.
    static constexpr int32_t ConfigureAction = 101;

    TEditControllerFixedProcFct(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerFixedProcFct() override;

    UnicodeString GetElementName() override { return u"Fixed Proc. Function"; }
    // 1 (Add): below the function limit; 2 (Insert): the pending function is insertable; 7: a selection; 101:
    // exactly one row; 50, 52, 53, 54: always; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the text of the function's "Type", column 1 the ticks of its table entry ("0" when it has none),
    // every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Column 0: the icon of the function's table entry; -1 otherwise.
    int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // 101 "Configure ...", else the framework's captions.
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    // One dragged object: a function of this list (a move), or a table entry that is insertable here.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // A double-clicked row is configured (action 101) while that is enabled.
    void OnCellDblClick(int32_t Row, int32_t Column) override;

    // The function Insert inserts; set by the hosting view (none: Insert is off).
    void SetPendingFunction(Dspfunctions_ns::TDSPFunctionPtr Function) { FPending = std::move(Function); }
    const Dspfunctions_ns::TDSPFunctionPtr& GetPendingFunction() const noexcept { return FPending; }
    // Whether the function may go into the chain now: allowed by the device, below the function limit, below its
    // count per chain and per device, and excluded by no function of the chain. A function that is no longer in the
    // table is not.
    bool IsInsertable(const Dspfunctions_ns::TDSPFunction* Function);

    IFixedProc* GetFixedProc() const noexcept { return FFixedProc; }
    uint32_t GetLimit() const noexcept { return FLimit; }
    uint32_t GetDSPPluginMask() const noexcept { return FMask; }
    const Bo_ns::TObjectsList& GetAllowedFunctions() const noexcept { return FAllowed; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The context vector, its chain, the chain's device, the function limit and the DSP plug-in mask; a change of
    // any refills the allowed functions. Whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Renumbers the functions from 0 before they are inserted or moved; adds Configure to the undo set.
    void DoInitOptions() override;
    // Insert, Remove, Configure.
    void RegisterActions() override;
    // 2: the insert of one function at a row as one undo step "Insert"; 101: handled, nothing changed.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // Own rows move to the drop row; a dropped table entry is inserted there (action 2).
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

private:
    // The table's present entry for the function (null when it left the table).
    static Dspfunctions_ns::TDSPFunctionPtr Current(const Dspfunctions_ns::TDSPFunction* Function);
    // The table entry of a row's function under the device's mask, or null.
    Dspfunctions_ns::TDSPFunctionPtr EntryOf(Bo_ns::IVAQEditObject* Row);
    // The one dragged table entry of a drag, or null.
    static const Dspfunctions_ns::TDSPFunction* DraggedEntry(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool InsertFunction(const Dspfunctions_ns::TDSPFunction* Function, int32_t Row);
    void Configure(int32_t Row);

    IFixedProc* FFixedProc = nullptr;        // the vector's chain, not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context as a vector, not owned
    IBaseDevice* FDevice = nullptr;          // the chain's device, not owned
    uint32_t FLimit = 0;                     // "RESOURCE.MAX_FIXEDPROC_FKT"; 0: none read
    uint32_t FMask = 0;                      // the device's DSP plug-in mask as its fitting holds it
    Dspfunctions_ns::TDSPFunctionPtr FPending;
    // The function ids the device allows in fixed processings.
    Bo_ns::TObjectsList FAllowed{nullptr, u"ECAllowedProcs"};
};

} // namespace Pxd_ns
