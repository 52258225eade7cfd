// The painter's selection rules without a toolkit: the selection set after a command is picked, the item a drag
// starts from, and switching the cell actions of an item and of the items related to it.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <vector>

namespace Pxd_ns {

// How a moved command would take other commands with it. Nothing is moved by mouse: the painter only keeps the command
// under move and the mode in force.
enum TUPCmdMoveMode : int32_t {
    ucmUnknown = 0,
    ucmSingleCmdMove = 1,
    ucmViewCmdMove = 2,
    ucmViewEmbdCmdMove = 3,
    ucmBaseGrpCmdMove = 4,
    ucmUserGrpCmdMove = 5,
};

// "SingleCmdMove" for 1; "INVALID" for a value that is no move mode.
UnicodeString UPCmdMoveModeText(int32_t Mode);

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
