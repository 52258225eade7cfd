// TEditControllerScriptLUATrigger: the trigger table of a Lua script, each entry's logic id set by picking it in the
// logic-source window or by dragging one onto the entry.
#pragma once

#include "VAQPXLogic/PX/CellDrop.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>
#include <span>

namespace Pxd_ns {

class TEditControllerScriptLUATrigger : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120082;
    // Links the logic-source window to the selected entry's logic id.
    static constexpr int32_t ActionPickLogicID = 100;

    TEditControllerScriptLUATrigger(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // The logic-source window lets go of the controller.
    ~TEditControllerScriptLUATrigger() override;

    UnicodeString GetTypeCaption() override { return u"TriggerTable"; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 0 the position from 1, 1 the comment (else the function, else "(unknown function)"), 2 the logic id.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Column 2 picks the entry's logic id.
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The property a column stands for ("LogicID" for 2); false for none.
    static bool ColumnProperty(int32_t Column, UnicodeString& Property);

protected:
    uint32_t GetOwnKind() override { return Kind; }
    UnicodeString GetElementName() override { return u"LUA Trigger"; }
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

private:
    static std::span<const TDropColumn> Columns();

    Bo_ns::IBOBaseVector* FTriggers = nullptr;
};

} // namespace Pxd_ns
