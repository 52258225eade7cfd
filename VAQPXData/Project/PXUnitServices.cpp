// The project's answers to what an I/O unit asks of its project.
#include "VAQPXData/Project/PXUnitServices.h"

#include "VAQPXData/Global/InterfaceRules.h"

namespace Pxd_ns {

namespace {

TPXUnitServices ProjectUnitServices;

} // namespace

bool TPXUnitServices::CheckInterfaceRule(const UnicodeString& Name, IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other,
                                         uint32_t InterfaceID) {
    return Pxd_ns::CheckInterfaceRule(Name, Unit, Other, InterfaceID);
}

bool TPXUnitServices::RemoveUnitLinks(IIOUnit*) {
    return false;
}

void ConnectUnitServices() {
    SetUnitProjectServices(&ProjectUnitServices);
}

void DisconnectUnitServices() {
    if (GetUnitProjectServices() == &ProjectUnitServices)
        SetUnitProjectServices(nullptr);
}

} // namespace Pxd_ns
