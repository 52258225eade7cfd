// TEditControllerMxSnap: a device's mixer snapshots with the user groups that may use them (201) and the mixers they
// may be loaded to (226); no actions of its own.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class TEditControllerMxSnap : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112003F;

    TEditControllerMxSnap(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    UnicodeString GetElementName() override { return u"Mx Snapshot"; }
    // Column 0 the row's position from 1, 1 its label, 2 the text of "AuthGroup", 3 the text of "LoadableTo", every
    // other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A device, or one of its mixer snapshots, gives the device's snapshot list; anything else is refused.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The snapshot list; whether it changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;

private:
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context, not owned
};

} // namespace Pxd_ns
