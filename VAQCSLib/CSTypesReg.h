// Registration of the device protocol's classes with the class broker, done once per process.
#pragma once

namespace Vaqcslib_ns {

// Registers the V6 message class (once; later calls do nothing) and reads the error-message file.
void RegisterCSTypes();

} // namespace Vaqcslib_ns
