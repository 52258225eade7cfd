// The keys, display, display-line, encoder function-set and virtual key controller classes, registered with the
// program's controller factory.
#include "VAQPXLogic/Keys/KeysControllerClasses.h"

#include "VAQPXLogic/Keys/EditControllerDisplay.h"
#include "VAQPXLogic/Keys/EditControllerDisplayLine.h"
#include "VAQPXLogic/Keys/EditControllerFEFunctionSet.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQPXLogic/Keys/EditControllerVirtualKey.h"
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
    TPXCtrlFactory::Instance().RegisterKind(FunctionSetControllerKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerFEFunctionSet(Container, Init);
                                            });
    TPXCtrlFactory::Instance().RegisterKind(VirtualKeyControllerKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerVirtualKey(Container, Init);
                                            });
}

} // namespace Pxd_ns
