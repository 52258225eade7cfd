// The catalogue of hardware record classes: their registration with the class broker.
#pragma once

namespace Bo_ns {
class TObjectIDSchema;
}

namespace Hwinfo_ns {

// The id scheme of hardware fitters ("HWFitter", 4097, ids 1 to 254, none 0, invalid 255). The
// data type "HWI_HWFITTER" registered with the catalogue refers to it.
extern const Bo_ns::TObjectIDSchema HWFitterSchema;

// Registers every hardware record class with the class broker under its class id and qualified
// name, then the data type "HWI_HWFITTER"; a second call does nothing until UnregisterHWInfoTypes.
void RegisterHWInfoTypes();
// Removes the classes again (the data type stays); nothing when they are not registered.
void UnregisterHWInfoTypes();

} // namespace Hwinfo_ns
