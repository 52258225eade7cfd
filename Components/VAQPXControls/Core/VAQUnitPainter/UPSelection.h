// The painter's selection rules without a toolkit: the selection set after a command is picked, the item a drag
// starts from, and switching the cell actions of an item and of the items related to it.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"

#include <cstdint>
#include <vector>

namespace Pxd_ns {

// Picks the command into the selection; Empty says the command is the shared empty command. The empty command empties
// the set (a change when it was in it or the set was not empty); any other command is a change: with MultiSelect a
// selected command leaves the set and another joins it, without it the set becomes that command alone.
bool UPSelectInSet(TPaintCmdPtrSet& Selection, TPaintCmd* Cmd, bool Empty, bool MultiSelect);

// The item a drag of the selected command starts from (logged at DEBUGHEAVY with the reason).
TUnitItemAddr UPSrcDraggedUnitID(const TPaintCmd& Selected, bool UseStart);

// Switches the actions of the type that belong to the item (and, WithRelated, the items of its key group and the
// items referring to them) on or off; true when any action changed. Each item is visited once a call, so references
// that lead back to an item end.
bool UPSetCellActionsEnabled(std::vector<TUPCellAction>& Actions, TPaintCmdStorage& Store, int32_t Type,
                             bool WithRelated, bool Enable, const TUnitItemAddr& Ident);

} // namespace Pxd_ns
