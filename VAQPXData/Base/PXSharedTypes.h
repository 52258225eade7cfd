// The string property types that the project classes share, built when the project classes are registered and freed
// when they are removed.
#pragma once

#include "VAQData/Properties/VAQPropertyInfo.h"

namespace Pxd_ns {

// The seven shared types; every pointer is null outside the span from InitPXSharedTypes to the
// matching DeinitPXSharedTypes.
struct TPXSharedTypes {
    Bo_ns::ttyp_u* Text100 = nullptr;    // up to 100 characters
    Bo_ns::ttyp_u* Text16A = nullptr;    // up to 16 characters
    Bo_ns::ttyp_u* Text16B = nullptr;    // up to 16 characters
    Bo_ns::ttyp_u* Text30 = nullptr;     // up to 30 characters
    Bo_ns::ttyp_u* DeviceName = nullptr; // "Device", up to 16 characters
    Bo_ns::ttyp_u* Password = nullptr;
    Bo_ns::ttyp_u* LongText = nullptr; // up to 32768 characters, two-byte length
};

// Counted start and end (the property parts must be started around them).
void InitPXSharedTypes();
void DeinitPXSharedTypes();
bool PXSharedTypesBuilt() noexcept;
// The shared types; throws Platform::Exception when they are not built.
const TPXSharedTypes& PXSharedTypes();

} // namespace Pxd_ns
