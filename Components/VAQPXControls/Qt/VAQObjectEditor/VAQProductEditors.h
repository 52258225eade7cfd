// The registration of the product's own editor kinds in the editor factory; run once, after the standard kinds.
#pragma once

#include <cstddef>

namespace Vaqobjecteditor_ns {

// Registers the product kinds that are built (each entry, then its alias; a refused one changes nothing) and
// answers the number of kinds it registered.
size_t RegisterProductEditors();

} // namespace Vaqobjecteditor_ns
