// The controllers of the item ids, registered with the program's controller factory.
#include "VAQPXLogic/Ids/IdsControllerClasses.h"

#include "VAQPXLogic/Ids/CtrlItemIDProviderTree.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

void RegisterIdsControllerClasses() {
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    Factory.RegisterKind(TCtrlItemIDProviderTree::Kind,
                         [](auto* C, auto* I) { return new TCtrlItemIDProviderTree(C, I); });
}

} // namespace Pxd_ns
