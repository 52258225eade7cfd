// TEditControllerAutoMixGroup: the automix groups of a virtual mixer; a plug-in parameter editor sets one parameter
// on every selected group's plug-in, or resets them, through the plug-in editor interface.
#pragma once

#include "VAQPXLogic/Mixer/DSPPluginEditorIntf.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class TEditControllerAutoMixGroup : public TEditControllerPXBOBase, public IVAQDSPPluginEditor {
public:
    static constexpr uint32_t Kind = 0x01120075;
    // The commands the editor runs: set a parameter ("Tag", "Value"), reset to the plug-in type's defaults.
    static constexpr int32_t ActionSetParam = 100;
    static constexpr int32_t ActionReset = 101;
    // The plug-in a reset gives every group: the automix type, instance 0.
    static constexpr uint16_t AutomixPluginType = 61;

    TEditControllerAutoMixGroup(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerAutoMixGroup() override;

    // 52; 100 and 101 with a selection; every other id the framework's.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the position from 1, column 1 the group's label, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    UnicodeString GetElementName() override { return u"Automix Group"; }
    // 100 "Set Automix Parameter", 101 "Reset Automix Groups", else the framework's captions.
    UnicodeString GetActionTypeName(int32_t ActionID) override;

    // ---- plug-in editor
    uint32_t GetMaxBuses() override { return 0; }
    // Runs 100 on the selection; false when it is empty or nothing changed.
    bool SetParamForSelection(uint8_t Tag, int32_t Value) override;
    // Runs 101 on the selection; false when it is empty or nothing changed.
    bool ResetSelection() override;

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // Only a virtual mixer is taken, as its automix-group list; anything else is refused.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // 100 and 101 on the automix groups of the action's list, the view locked; the result is whether any group
    // changed.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    bool RunOnSelection(int32_t ActionID, bool WithValue, uint8_t Tag, int32_t Value);

    Bo_ns::IBOBaseVector* FVector = nullptr; // not owned
};

} // namespace Pxd_ns
