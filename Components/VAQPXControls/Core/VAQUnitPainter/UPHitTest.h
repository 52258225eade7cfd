// Finding the cell actions of the unit painter under a client point: the inclusive rectangle test, the rotated test of
// connectors and net connections, and the scan from the last registered action to the first.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"

#include <cstdint>
#include <vector>

namespace Pxd_ns {

// Whether the point hits the action: inside its area with all four edges included; for a connector or net connection
// the point is turned back about the action's connection point and the unit square there must meet the area (the
// turned point is then stored as the action's hit point). A connector without that connection point is never hit.
bool UPActionHits(TUPCellAction& Action, int32_t X, int32_t Y);

// Whether the action is one that the point may run: enabled, of the type, its command of a selectable type, hit.
bool UPActionQualifies(TUPCellAction& Action, int32_t X, int32_t Y, int32_t Type, uint32_t SelectableTypes);

// The last registered action that qualifies, copied out; false when none.
bool UPFindBestAction(std::vector<TUPCellAction>& Actions, int32_t X, int32_t Y, int32_t Type, uint32_t SelectableTypes,
                      TUPCellAction& Found);
// Every qualifying action appended, the last registered first; true when any.
bool UPExistActions(std::vector<TUPCellAction>& Actions, int32_t X, int32_t Y, int32_t Type, uint32_t SelectableTypes,
                    std::vector<TUPCellAction>& Found);

} // namespace Pxd_ns
