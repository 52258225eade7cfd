// The registration of the I/O unit controllers with the program's controller factory.
#include "VAQPXLogic/IOUnits/IOUnitsControllerClasses.h"

#include "VAQPXLogic/IOUnits/CtrlHWPartsTree.h"
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

void RegisterIOUnitsControllerClasses() {
    // The base answers its kind to the family's tests only; the factory makes none of it. The family's
    // controllers that the factory makes enter their kinds here.
    TPXCtrlFactory::Instance().RegisterKind(CtrlHWPartsTreeKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TCtrlHWPartsTree(Container, Init);
                                            });
    TPXCtrlFactory::Instance().RegisterKind(EditControllerPXIOUnitKind,
                                            [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                                                return new TEditControllerPXIOUnit(Container, Init);
                                            });
}

} // namespace Pxd_ns
