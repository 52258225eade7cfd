// The project model's controller classes, registered with the program's controller factory.
#include "VAQPXLogic/PX/PXControllerClasses.h"

#include "VAQPXLogic/PX/CtrlPXProjectTree.h"
#include "VAQPXLogic/PX/EditControllerHistoryEdit.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQPXLogic/PX/EditControllerValidation.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

void RegisterPXControllerClasses() {
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    // The project tree.
    Factory.RegisterKind(CtrlPXProjectTreeKind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TCtrlPXProjectTree(Container, Init);
                         });
    // The editor container's own controller.
    Factory.RegisterKind(TEditControllerPropMan::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerPropMan(Container, Init);
                         });
    // The elements of a vector of project objects, for the generic pages' tabs and the property editors.
    Factory.RegisterKind(TEditControllerPropManVec::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerPropManVec(Container, Init);
                         });
    // The diary and the hardware-database coverage.
    Factory.RegisterKind(EditControllerHistoryEditKind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerHistoryEdit(Container, Init);
                         });
    Factory.RegisterKind(EditControllerValidationKind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerValidation(Container, Init);
                         });
}

} // namespace Pxd_ns
