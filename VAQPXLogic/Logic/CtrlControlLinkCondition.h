// TEditControllerControlLinkCondition: the list controller of the conditions of one control link: conditions added
// within the link's limit and then given their trigger in the logic-source window, logic ids dropped on the trigger
// cell, conditions reordered by dragging.
#pragma once

#include "VAQPXLogic/PX/CellDrop.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <span>

namespace Pxd_ns {

class IControlLink;

class TEditControllerControlLinkCondition : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120080;
    static constexpr uint32_t MsgLimitReached = 0xa002006a;
    // Run by id: pick the trigger of the selected condition.
    static constexpr int32_t ActionPickTrigger = 100;

    TEditControllerControlLinkCondition(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerControlLinkCondition() override;

    UnicodeString GetElementName() override { return u"Control Link Condition"; }
    // 1: below the limit; 4: as 1 and the clipboard fits; 3, 5, 7, 53: a selection; 50, 52, 54: always; 100: a
    // selection without the first row; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the position from 1; 1 "Trigger", 2 "RemoteHost", 3 "RemoteModuleID" as texts; the drop row's own text
    // in column 1.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // A double click on the trigger of a row below the first picks it.
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // A logic id onto a cell whose value takes it, a row moved below the first, a drop on the drop row.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

    // The Add action's handler: at the limit it is told and nothing is added; else the trigger is picked next.
    void OnAddExecute(Platform::TCustomAction* Sender);

    // The property of a column: 1 "Trigger", 2 "RemoteHost", 3 "RemoteModuleID"; false and empty for the others.
    virtual bool ColumnProperty(int32_t Column, UnicodeString& Property);
    static std::span<const TDropColumn> Columns();

    IControlLink* GetControlLink() const noexcept { return FControlLink; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The vector, its control link and the link's "RESOURCE.MAX_CONTROL_LINK_CONDITIONS"; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // The drop row.
    void DoInitOptions() override;
    void RegisterActions() override;
    bool CanPaste() override;
    // 100 points the logic picker at the trigger of the first selected condition.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // The framework's new condition, given a logic id dropped with it under the drop column's property.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // Own rows move; a dropped logic id is written into the target's property as one undo step.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

private:
    IControlLink* FControlLink = nullptr;    // the vector's owner, not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context, not owned
    uint32_t FLimit = 0;
};

} // namespace Pxd_ns
