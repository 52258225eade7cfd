// The keys, display and display-line controller classes, registered with the program's controller factory.
#include "VAQPXLogic/Keys/KeysControllerClasses.h"

#include "VAQPXLogic/Keys/EditControllerDisplay.h"
#include "VAQPXLogic/Keys/EditControllerDisplayLine.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

void RegisterKeysControllerClasses() {
    TPXCtrlFactory::Instance().RegisterKind(KeysControllerKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerKeys(Container, Init);
                                            });
    TPXCtrlFactory::Instance().RegisterKind(DisplayControllerKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerDisplay(Container, Init);
                                            });
    TPXCtrlFactory::Instance().RegisterKind(DisplayLineControllerKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerDisplayLine(Container, Init);
                                            });
}

} // namespace Pxd_ns
