// The id scheme of the hardware fitter records.
#include "HWDB/Core/HWFitterSchema.h"

#include "VAQData/Identifiers/IDScheme.h"

namespace Hwinfo_ns {

// The id space of hardware fitters; it lives as long as the program.
const Bo_ns::TObjectIDSchema HWFitterSchema(u"HWFitter", 4097, 1, 0xFE, 0, u"(None)", 0xFF, Bo_ns::iamAboveHighest,
                                            &Bo_ns::UIntIDConverter(), nullptr);

} // namespace Hwinfo_ns
