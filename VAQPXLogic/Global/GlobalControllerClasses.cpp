// The controllers of the project-wide data, registered with the program's controller factory.
#include "VAQPXLogic/Global/GlobalControllerClasses.h"

#include "VAQPXLogic/Global/CtrlAuthGroup.h"
#include "VAQPXLogic/Global/CtrlCategory.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQPXLogic/Global/CtrlGlobalRes.h"
#include "VAQPXLogic/Global/CtrlObjGroups.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

void RegisterGlobalControllerClasses() {
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    Factory.RegisterKind(TEditControllerAuthGroup::Kind,
                         [](auto* C, auto* I) { return new TEditControllerAuthGroup(C, I); });
    Factory.RegisterKind(TEditControllerObjGroups::Kind,
                         [](auto* C, auto* I) { return new TEditControllerObjGroups(C, I); });
    Factory.RegisterKind(TEditControllerGlobalRes::Kind,
                         [](auto* C, auto* I) { return new TEditControllerGlobalRes(C, I); });
    Factory.RegisterKind(TEditControllerGlobalResSub::Kind,
                         [](auto* C, auto* I) { return new TEditControllerGlobalResSub(C, I); });
    Factory.RegisterKind(TEditControllerCategory::Kind,
                         [](auto* C, auto* I) { return new TEditControllerCategory(C, I); });
    Factory.RegisterKind(TEditControllerFiles::Kind, [](auto* C, auto* I) { return new TEditControllerFiles(C, I); });
}

} // namespace Pxd_ns
