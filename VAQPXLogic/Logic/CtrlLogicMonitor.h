// TEditControllerLogicMonitor: the logic monitor sets of the active project, added, removed and renamed in the logic
// view's set selector.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>

namespace Pxd_ns {

class TEditControllerLogicMonitor : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112005F;
    // The most sets a project keeps.
    static constexpr int32_t SetLimit = 100;

    TEditControllerLogicMonitor(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerLogicMonitor() override;

    uint32_t GetControllerKind() override { return Kind; }
    UnicodeString GetTypeCaption() override { return u"Logic Monitor"; }
    UnicodeString GetElementName() override { return u"Logic Monitor Set"; }
    // 1: a project and fewer than 100 sets; 7, 8: a selection; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the set's label, others "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // Whatever is offered, the active project's monitor sets; none without a project.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;
    // Its own rename begun from a drag puts the label to edit into "LabelText" first.
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    void RegisterActions() override;
    void DoInitOptions() override;

private:
    // The monitor sets of the application's active project, or null.
    static Bo_ns::IBlockObject* ActiveMonitorSets();
};

} // namespace Pxd_ns
