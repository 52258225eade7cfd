// The registration of the controller trees' row classes with the class broker, and what shut-down releases.
#pragma once

namespace Px_ctrls {

// Registers the parts, browse and port row classes with the class broker (a class registered already is skipped),
// then the framework's action parameter types.
void RegisterControllerNodeClasses();
// At shut-down: frees the table of the action parameter types, so that the next start builds it again. The class
// broker keeps the row classes.
void UnregisterControllerNodeData();

} // namespace Px_ctrls
