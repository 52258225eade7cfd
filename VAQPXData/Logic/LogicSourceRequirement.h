// TLogicSourceRequirement: what sources a destination logic id accepts, as a plain record that a worker may test
// patterns against, with the text by which two requirements compare and by which acceptance results are cached.
#pragma once

#include "VAQPXData/Logic/LogicSourcePattern.h"

namespace Pxd_ns {

struct TLogicSourceRequirement {
    TLogicAcceptSpec Spec;
    // The destination's flag word and whether sources of every device are offered.
    uint32_t Flags = 0;
    bool AllDevices = false;

    // Every field, so that equal texts mean equal requirements.
    UnicodeString ToText() const;
    // Whether a source of the pattern fits; an empty pattern fits every requirement.
    bool Accepts(const TLogicSourcePattern& Pattern) const noexcept;
};

// The requirement of the destination (none: one that takes every source). With all devices the destination's own
// device is not asked for.
TLogicSourceRequirement GetSourceRequirement(TLogicID* Destination, bool AllDevices);

} // namespace Pxd_ns
