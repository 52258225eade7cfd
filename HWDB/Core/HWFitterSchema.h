// HWFitterSchema: the id scheme of the hardware fitter records of a database.
#pragma once

namespace Bo_ns {
class TObjectIDSchema;
}

namespace Hwinfo_ns {

// The id scheme of hardware fitters ("HWFitter", 4097, ids 1 to 254, none 0, invalid 255). The
// data type "HWI_HWFITTER" registered with the record catalogue refers to it.
extern const Bo_ns::TObjectIDSchema HWFitterSchema;

} // namespace Hwinfo_ns
