// TEditControllerPropMan: the controller of a property manager's own object; its context is its one row, selected,
// so that editors bound to it show the context's properties.
#pragma once

#include "VAQPXLogic/Framework/EditControllerBase.h"

namespace Pxd_ns {

class TEditControllerPropMan : public EC_ns::TVAQEditControllerBase {
public:
    static constexpr uint32_t Kind = 0x01120003;

    TEditControllerPropMan(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    uint32_t GetControllerKind() override { return Kind; }

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    void DoAfterContextChanged() override;
};

} // namespace Pxd_ns
