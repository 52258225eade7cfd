// TEditControllerDevice: one device of the project as the single row, renamed in place with host-name characters.
#pragma once

#include "VAQPXLogic/Devices/DevicesControllerKinds.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IPXObject;

class TEditControllerDevice : public TEditControllerPXBOBase {
public:
    // Enables action 100 and installs the host-name filter on the label editor.
    TEditControllerDevice(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // Writes the device's "Name" in one undo step "Rename"; false for an object that is no device (nothing is
    // renamed, so the view keeps the old text) and for a name the device refuses.
    bool DoLabelEdit(Bo_ns::IVAQEditObject* Row, const UnicodeString& Text,
                     EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    IPXObject* GetContextObject() const noexcept { return FContextObject; }

protected:
    uint32_t GetOwnKind() override { return DeviceControllerKind; }
    UnicodeString GetElementName() override { return u"Device"; }
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // The context's edit object as the one row, tagged with its block id.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;

private:
    IPXObject* FContextObject = nullptr;
};

} // namespace Pxd_ns
