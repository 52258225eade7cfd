// The project's answers to what an I/O unit asks of its project.
#include "VAQPXData/Project/PXUnitServices.h"

#include "VAQPXData/Devices/DeviceLinks.h"
#include "VAQPXData/Global/InterfaceRules.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

namespace {

TPXUnitServices ProjectUnitServices;

// The device links of the project the object belongs to, or null.
IDeviceLinks* UnitServicesLinksOf(IPXObject* Object) {
    IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Data = Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
    Bo_ns::IBOBaseVector* Links = Data != nullptr ? Data->GetDeviceLinks() : nullptr;
    return Links != nullptr ? dynamic_cast<IDeviceLinks*>(Links) : nullptr;
}

IDeviceLinks* UnitServicesLinksOfChannel(IPXChannel* Channel) {
    return UnitServicesLinksOf(Channel != nullptr ? dynamic_cast<IPXObject*>(Channel) : nullptr);
}

} // namespace

bool TPXUnitServices::CheckInterfaceRule(const UnicodeString& Name, IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other,
                                         uint32_t InterfaceID) {
    return Pxd_ns::CheckInterfaceRule(Name, Unit, Other, InterfaceID);
}

bool TPXUnitServices::RemoveUnitLinks(IIOUnit* Unit) {
    IDeviceLinks* Links = Unit != nullptr ? UnitServicesLinksOf(Unit->GetUnitPXObject()) : nullptr;
    return Links != nullptr && Links->RemoveUnitLinks(Unit);
}

IDeviceLink* TPXUnitServices::GetChannelDeviceLink(IPXChannel* Channel) {
    auto* Links = dynamic_cast<TDeviceLinks*>(UnitServicesLinksOfChannel(Channel));
    return Links != nullptr ? Links->FindLinkForChannel(dynamic_cast<TIOChannel*>(Channel)) : nullptr;
}

IPXChannel* TPXUnitServices::ResolveDeviceLink(IPXChannel* Channel) {
    IDeviceLinks* Links = UnitServicesLinksOfChannel(Channel);
    return Links != nullptr ? Links->GetPeerChannel(Channel) : nullptr;
}

IDeviceLink* TPXUnitServices::FindUnitDeviceLink(IIOUnit* Unit) {
    IDeviceLinks* Links = Unit != nullptr ? UnitServicesLinksOf(Unit->GetUnitPXObject()) : nullptr;
    IDeviceLink* Outgoing = nullptr;
    IDeviceLink* Incoming = nullptr;
    if (Links == nullptr || !Links->GetUnitLinks(Unit, Outgoing, Incoming))
        return nullptr;
    return Incoming != nullptr ? Incoming : Outgoing;
}

IIOUnit* TPXUnitServices::GetDeviceLinkPartner(IDeviceLink* Link, IIOUnit* Unit) {
    IPXObject* Object = Link != nullptr ? Link->GetPXObject() : nullptr;
    IDeviceLinks* Links = UnitServicesLinksOf(Object);
    return Links != nullptr ? Links->GetPeerUnit(Link, Unit) : nullptr;
}

bool TPXUnitServices::RemoveDeviceLink(IDeviceLink* Link) {
    IPXObject* Object = Link != nullptr ? Link->GetPXObject() : nullptr;
    IDeviceLinks* Links = UnitServicesLinksOf(Object);
    Bo_ns::IBOBaseVector* List = Links != nullptr ? Links->GetObjectVec() : nullptr;
    Bo_ns::IBlockObject* Element = Object != nullptr ? Object->AsBlockObject() : nullptr;
    if (List == nullptr || Element == nullptr || List->GetIndexOf(Element) < 0)
        return false;
    List->Delete(Element);
    return true;
}

void ConnectUnitServices() {
    SetUnitProjectServices(&ProjectUnitServices);
}

void DisconnectUnitServices() {
    if (GetUnitProjectServices() == &ProjectUnitServices)
        SetUnitProjectServices(nullptr);
}

} // namespace Pxd_ns
