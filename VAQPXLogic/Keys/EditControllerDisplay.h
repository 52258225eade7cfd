// TEditControllerDisplay: the one display of a panel unit that a master controller has selected, as its single row,
// and the switch of that display between the unit's default and a copy of its own.
#pragma once

#include "VAQPXLogic/Keys/DisplayControllerKinds.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>

namespace Pxd_ns {

class IIOUnit;

// The switch between default and independent display. It has no action entry of its own (no name, caption or
// short-cut): the hosting frame reaches it through SetDisplayIndependent.
inline constexpr int32_t ecaDisplaySwitchIndependent = 100;

class TEditControllerDisplay : public TEditControllerPXBOBase {
public:
    TEditControllerDisplay(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    uint32_t GetControllerKind() override { return DisplayControllerKind; }
    UnicodeString GetTypeCaption() override { return u"Display"; }
    // 100 is always enabled.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    // 100 "Switch Independante".
    UnicodeString GetActionTypeName(int32_t ActionID) override;

    // Makes the shown display the unit's own copy (true) or the default one again (false) through action 100, then
    // takes the context again so that whoever follows sees the display the unit has now. Ignored while the context
    // is being taken, the rows are being rebuilt or the view is being brought up to date (a check box set by that
    // refresh reports a click that nobody made), and without a unit.
    void SetDisplayIndependent(bool Value);

    // The unit of the context (not owned) and the id of the shown display (-1: none).
    IIOUnit* GetUnit() const noexcept { return FUnit; }
    int32_t GetDisplayID() const noexcept { return FDisplayID; }

protected:
    uint32_t GetOwnKind() override { return DisplayControllerKind; }
    UnicodeString GetElementName() override { return u"Display"; }
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override { Context = nullptr; }
    // Always a change, so that every context rebuilds the row.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool GetContextFromMaster(EC_ns::TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // The row, the display the master selected, is selected too: the hosting frame shows the selected display.
    void DoAfterContextChanged() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    bool DoSwitchIndependent(EC_ns::TVAQEditCtrlDragObject* Parameters);

    IIOUnit* FUnit = nullptr;
    int32_t FDisplayID = -1;
};

} // namespace Pxd_ns
