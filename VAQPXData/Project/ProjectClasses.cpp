// RegisterProjectClasses: the creator rows of the project root, its history entries and location names.
#include "VAQPXData/Project/ProjectClasses.h"

#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProject.h"

namespace Pxd_ns {

void RegisterProjectClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TPXProject", "Pxd_ns::TPXProject", A, "2, null", &TPXProject::Create},
        {"THistoryItem", "Pxd_ns::THistoryItem", A, "", &THistoryItem::Create},
        {"TLocationName", "Pxd_ns::TLocationName", A, "", &TLocationName::Create},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
