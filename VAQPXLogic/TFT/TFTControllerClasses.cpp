// The TFT controller classes, registered with the program's controller factory.
#include "VAQPXLogic/TFT/TFTControllerClasses.h"

#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQPXLogic/TFT/EditControllerTFTViewElems.h"
#include "VAQPXLogic/TFT/EditControllerTFTViews.h"

namespace Pxd_ns {

void RegisterTFTControllerClasses() {
    TPXCtrlFactory::Instance().RegisterKind(TFTViewsControllerKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerTFTViews(Container, Init);
                                            });
    TPXCtrlFactory::Instance().RegisterKind(TFTViewElemsControllerKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerTFTViewElems(Container, Init);
                                            });
}

} // namespace Pxd_ns
