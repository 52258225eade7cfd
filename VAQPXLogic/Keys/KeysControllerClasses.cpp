// The keys controller class, registered with the program's controller factory.
#include "VAQPXLogic/Keys/KeysControllerClasses.h"

#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

void RegisterKeysControllerClasses() {
    TPXCtrlFactory::Instance().RegisterKind(KeysControllerKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerKeys(Container, Init);
                                            });
}

} // namespace Pxd_ns
