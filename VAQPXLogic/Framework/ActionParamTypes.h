// The property types that action parameters take, one per parameter value type, registered once per start.
#pragma once

#include <cstddef>
#include <typeindex>

namespace Bo_ns {
class ttyp;
}

namespace EC_ns {

// One registered parameter value type: the C++ type, the name of its property type and the type.
struct TParamDesc4Type {
    std::type_index Type;
    const char16_t* Name;
    // The property type (live between the property descriptions' start and end); null for the
    // pointer kinds, which the parameter object keeps beside its properties.
    Bo_ns::ttyp* (*PropertyType)();
};

// Registers the parameter types once (safe from several threads at once); a value type already in
// the list keeps its first entry. Needs the property descriptions' static parts.
void RegisterActionParamTypes();
// Frees the table at shut-down (no reader may be left); the next registration builds it again.
void ReleaseActionParamTypes();
// The entry of a value type, or null when it is not registered.
const TParamDesc4Type* FindActionParamType(std::type_index Type) noexcept;
// The number of registered value types and the number of distinct type names.
size_t GetActionParamTypeCount() noexcept;
size_t GetActionParamTypeNameCount() noexcept;

} // namespace EC_ns
