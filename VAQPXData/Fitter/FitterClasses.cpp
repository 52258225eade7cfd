// RegisterFitterClasses: the creator rows of the fitter's records: the fitter, its parts, connections and conditions.
#include "VAQPXData/Fitter/FitterClasses.h"

#include "VAQPXData/Fitter/HWFitter.h"

namespace Pxd_ns {

void RegisterFitterClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    using namespace Hwinfo_ns;
    static constexpr TPXCreatorRow Rows[] = {
        {"THWFitter", "Hwinfo_ns::THWFitter", A, "", &CreateHWRecord<THWFitter>},
        {"THWFitPart", "Hwinfo_ns::THWFitPart", A, "", &CreateHWRecord<THWFitPart>},
        {"THWFitConnect", "Hwinfo_ns::THWFitConnect", A, "", &CreateHWRecord<THWFitConnect>},
        {"THWFitCondition", "Hwinfo_ns::THWFitCondition", A, "", &CreateHWRecord<THWFitCondition>},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
