// TEditControllerSelector: the list controller of a device's rotary selectors.
#pragma once

#include "VAQPXLogic/Audio/AudioListController.h"

namespace Pxd_ns {

class TEditControllerSelector : public TEditControllerAudioList {
public:
    static constexpr uint32_t Kind = 0x01120031;

    TEditControllerSelector(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // 54: only while the drag object holds objects; the rest as the family.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Selectors as the family; any other row the framework's text.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
};

} // namespace Pxd_ns
