// TEditControllerDeviceLinks: the project's device links as a table (number, source device and port, target device
// and port), adding a link the caller prepared and removing the selected ones.
#pragma once

#include "VAQPXLogic/Devices/DevicesControllerKinds.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IDeviceLinks;
class IPXProject;
class TAudioID;

class TEditControllerDeviceLinks : public TEditControllerPXBOBase {
public:
    TEditControllerDeviceLinks(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // 1 and 50 always, 7 with a selected row, else the base's answer.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    // 0 the row number from 1; 1 and 4 the source's and the target's device name; 3 and 6 their port texts; "" else.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    IDeviceLinks* GetDeviceLinks() const noexcept { return FDeviceLinks; }

protected:
    uint32_t GetOwnKind() override { return DeviceLinksControllerKind; }
    UnicodeString GetElementName() override { return u"Device Link"; }
    // The current project's device-link list.
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void RegisterActions() override;
    // Adds a copy of the "DeviceLink" parameter through the list (its "Add DeviceLink" inside the action's step);
    // the new last link is the element.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;

private:
    // The name of the device the id's device byte names; "" when no device of the project has that number.
    UnicodeString DeviceNameOf(TAudioID& ID);

    IDeviceLinks* FDeviceLinks = nullptr;
    IPXProject* FProject = nullptr;
};

// "(none)" for an empty id, the name of the channel that carries it, else "(unknown)".
UnicodeString DeviceLinkPortText(TAudioID& ID);
// The application's current project, or null.
IPXProject* CurrentProject();

} // namespace Pxd_ns
