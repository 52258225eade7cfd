// The creators of the project classes: one row per class id of the project model, with the form of its creator, and
// the registration of the creators with the class broker.
#pragma once

#include "VAQData/Core/VAQClassInfo.h"

#include <span>

namespace Pxd_ns {

// How a creator builds its object: form A runs the class's ordinary constructor with the parent and
// defaults (plus the row's arguments) and stamps the registered class id; form B runs the
// constructor for the class broker with the broker's class info.
enum class TPXCreatorForm : char { A = 'A', B = 'B' };

struct TPXCreatorRow {
    const char* Name;          // class name without namespace
    const char* QualifiedName; // for the broker, such as "Pxd_ns::TPXObject"
    TPXCreatorForm Form;
    const char* Arguments;             // further constructor arguments of form A, or empty
    Bo_ns::TVAQClassCreateFunc Create; // null while the class is not built
};

// All rows, in the order of the class-id table.
std::span<const TPXCreatorRow> GetPXCreatorTable();

// Builds the shared string types, registers the named data types, and enters
// every built creator into the class broker under its class id (a class already registered is left
// as it is). Counted: only the first call registers.
void RegisterPXClasses();
// The last matching call removes what RegisterPXClasses entered, frees the shared types and
// disconnects the value filters from the hardware database.
void UnregisterPXClasses();
// Both in the form of the project-data service's class registration.
void PXClassesRegistration(bool Add);

} // namespace Pxd_ns
