// The project's answers to what an I/O unit asks of its project: interface rules by name and the release of links.
#pragma once

#include "VAQPXData/Intf/IOIntf.h"

namespace Pxd_ns {

// Set as the units' port while the project classes are registered, taken away when they are unregistered.
class TPXUnitServices final : public IUnitProjectServices {
public:
    // The project's rule table; true for a name it does not hold.
    bool CheckInterfaceRule(const UnicodeString& Name, IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other,
                            uint32_t InterfaceID) override;
    // The links of the unit's project that end at the unit's first channels.
    bool RemoveUnitLinks(IIOUnit* Unit) override;
    IDeviceLink* GetChannelDeviceLink(IPXChannel* Channel) override;
    IPXChannel* ResolveDeviceLink(IPXChannel* Channel) override;
    // The unit's incoming link, else its outgoing one; the link's other unit; a link's deletion from its list.
    IDeviceLink* FindUnitDeviceLink(IIOUnit* Unit) override;
    IIOUnit* GetDeviceLinkPartner(IDeviceLink* Link, IIOUnit* Unit) override;
    bool RemoveDeviceLink(IDeviceLink* Link) override;
};

// Sets the project's services as the units' port; unless another's were set meanwhile, takes them away again.
void ConnectUnitServices();
void DisconnectUnitServices();

} // namespace Pxd_ns
