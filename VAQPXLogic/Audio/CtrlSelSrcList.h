// TEditControllerSelSrcList: the list controller of a device's selector source lists, each shown with its number of
// entries; an Add at the limit is told.
#pragma once

#include "VAQPXLogic/Audio/AudioListController.h"

namespace Pxd_ns {

class TEditControllerSelSrcList : public TEditControllerAudioList {
public:
    static constexpr uint32_t Kind = 0x0112001E;
    static constexpr uint32_t MsgLimitReached = 0xa0020057;

    TEditControllerSelSrcList(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // 53: a selection; the rest as the family.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 2 the list's number of entries ("1 Entry", "<n> Entries"); the drop row's own text in column 1; any
    // other row "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

protected:
    // At the limit the message is shown and nothing is added.
    void OnAddExecute(Platform::TCustomAction* Sender) override;
};

} // namespace Pxd_ns
