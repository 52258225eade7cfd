// The creator row of a project class and the registrar that each model folder hands its rows to: the form of the
// class's creator, its further constructor arguments, the create function and the parameter preparer.
#pragma once

#include "VAQData/Core/VAQClassInfo.h"

#include <span>

namespace Pxd_ns {

// How a creator builds its object: form A runs the class's ordinary constructor with the parent and
// defaults (plus the row's arguments) and stamps the registered class id; form B runs the
// constructor for the class broker with the broker's class info.
enum class TPXCreatorForm : char { A = 'A', B = 'B' };

struct TPXCreatorRow {
    const char* Name;          // class name without namespace, as in the class-id table
    const char* QualifiedName; // for the broker, such as "Pxd_ns::TPXObject"
    TPXCreatorForm Form;
    const char* Arguments;             // further constructor arguments of form A, or empty
    Bo_ns::TVAQClassCreateFunc Create; // null while the class is not built
    // The parameter preparer the broker runs when a property of the class is declared, or null.
    Bo_ns::TVAQClassTypeHook Prepare = nullptr;
};

// Takes the creator rows of one folder: the class factory's start enters them into the class broker,
// the listing of the rows collects them. A folder's registration (Register<Folder>Classes) hands its
// rows over in one call; a row of the folder's class still to come is there with a null creator.
class IPXClassRegistrar {
public:
    virtual void Enter(std::span<const TPXCreatorRow> Rows) = 0;

protected:
    ~IPXClassRegistrar() = default;
};

} // namespace Pxd_ns
