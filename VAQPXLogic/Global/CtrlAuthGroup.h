// TEditControllerAuthGroup: the authorisation groups of the console users, as rows that each provide the group's
// item id (the remote controller of the mixer restrictions).
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class TEditControllerAuthGroup : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120039;

    TEditControllerAuthGroup(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // 52; every other id the framework's.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the group's name, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    UnicodeString GetElementName() override { return u"User Group"; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A device (through its project), the administration, its group list or a group gives the group list; anything
    // else is refused.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
};

} // namespace Pxd_ns
