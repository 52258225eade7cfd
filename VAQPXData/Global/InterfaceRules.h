// The interface rules that the project model adds to the hardware database's table of interface rules.
#pragma once

namespace Pxd_ns {

// Enters the project-side interface-rule handlers into the process-wide table of interface rules;
// a second call enters nothing more. The start of the project classes calls it.
void RegisterInterfaceRules();

} // namespace Pxd_ns
