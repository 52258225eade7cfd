// The pot controller classes, registered with the program's controller factory.
#include "VAQPXLogic/Pots/PotsControllerClasses.h"

#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQPXLogic/Pots/CtrlPotSourceTree.h"
#include "VAQPXLogic/Pots/EditControllerGlobalPot.h"
#include "VAQPXLogic/Pots/EditControllerPotCtrl.h"
#include "VAQPXLogic/Pots/EditControllerPotentiometer.h"

namespace Pxd_ns {

void RegisterPotsControllerClasses() {
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    Factory.RegisterKind(PotSourceTreeKind, [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
        return new TCtrlPotSourceTree(Container, Init);
    });
    Factory.RegisterKind(GlobalPotControllerKind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerGlobalPot(Container, Init);
                         });
    Factory.RegisterKind(PotControlControllerKind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerPotCtrl(Container, Init);
                         });
    Factory.RegisterKind(PotentiometerControllerKind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerPotentiometer(Container, Init);
                         });
}

} // namespace Pxd_ns
