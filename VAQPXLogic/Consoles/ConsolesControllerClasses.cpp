// The registration of the consoles and console unit controllers with the program's controller factory.
#include "VAQPXLogic/Consoles/ConsolesControllerClasses.h"

#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Consoles/EditControllerConsoles.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

void RegisterConsolesControllerClasses() {
    TPXCtrlFactory::Instance().RegisterKind(EditControllerConsolesKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerConsoles(Container, Init);
                                            });
    TPXCtrlFactory::Instance().RegisterKind(EditControllerConsoleUnitKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerConsoleUnit(Container, Init);
                                            });
}

} // namespace Pxd_ns
