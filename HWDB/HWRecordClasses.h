// The catalogue of hardware record classes: their registration with the class broker.
#pragma once

namespace Hwinfo_ns {

// Registers every hardware record class with the class broker under its class id and qualified
// name; a second call does nothing until UnregisterHWInfoTypes.
void RegisterHWInfoTypes();
// Removes the classes again; nothing when they are not registered.
void UnregisterHWInfoTypes();

} // namespace Hwinfo_ns
