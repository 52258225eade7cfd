// The project model's side of the expression evaluator: project objects that configure a hardware part answer its
// constant look-ups.
#pragma once

namespace Pxd_ns {

// Lets the evaluator read a name in the context of an IHWConfigPart object as that object's
// constant (GetConst with the key as written, the default 0x7FFFFFFF and flags 0). Called once at
// the program's start; calling it again changes nothing.
void LinkStringParser() noexcept;

} // namespace Pxd_ns
