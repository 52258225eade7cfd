// FollowMovedBase: puts the providers that take their base from another provider back in their registry's order
// after that base moved.
#pragma once

#include "VAQPXData/Ids/LogicProviderID.h"

namespace Pxd_ns {

// A provider of the external-base form stays entered at the address it had when the base it reads moves
// (a base read from a stream). Taking it out and entering it again places it at its present address.
inline void FollowMovedBase(TLogicProviderID& Provider) {
    const uint16_t Offset = Provider.GetLogicOffset();
    Provider.SetOffset(TLogicProviderID::Unplaced, false);
    Provider.SetOffset(Offset, false);
}

} // namespace Pxd_ns
