// How the unit painter draws its paint commands on its canvas (IUPCanvas): the preparation of pen and brush, the
// drawing of every kind, and the clickable areas (TUPCellAction) that a render pass registers.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCanvas.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPListContext.h"
#include "VAQPXLogic/Framework/ActionMgr.h"

#include <cstdint>

namespace Pxd_ns {

// Cell action types: the pointer action kinds of the drawn controls.
using EC_ns::caClick;
using EC_ns::caDblClick;
using EC_ns::caDown;
using EC_ns::caDragOver;
using EC_ns::caMove;
using EC_ns::caRClick;
using EC_ns::caUndefined;
using EC_ns::caUp;

// A clickable area of the last render pass: client pixels, the command and what a click on it does.
struct TUPCellAction {
    Platform::TRect Area;
    TVAQUnitPainter* HandlerData = nullptr;
    int32_t Param1 = 0;
    int32_t ActionType = caUndefined;
    int16_t Priority = static_cast<int16_t>(0xFFEB);
    int32_t Index = 0;
    TPaintCmd* Cmd = nullptr;
    Platform::TPointF HitPoint;
    uint8_t Enabled = 1;
    // Whether the command is hit on its turned strip (connectors and net connections): 1 or 0 as registered,
    // kUPHitKindUnknown to read it from the command.
    uint8_t TurnedHit = 0xFF;
};
inline constexpr uint8_t kUPHitKindUnknown = 0xFF;

const char* CellActionTypeName(int32_t Type);

// The state word of a command in a pass: in the selection, the drop target.
enum : uint32_t {
    upsSelected = 0x10000000,
    upsDropTarget = 0x20000000,
};

// A colour lightened (positive) or darkened (negative) by the percentage: red, green and blue each multiplied by
// 1 + p / 100, capped at 255, truncated; black is taken as 0x010101 first. The alpha byte is kept.
uint32_t UPShade(uint32_t Argb, int Percent);
// An ARGB of a platform colour (0x00BBGGRR), opaque.
uint32_t UPColorToArgb(uint32_t Color);

// Draws the unit group of the store under the key, in paint order, each command moved by (dx, dy).
void PaintCmdList(TPaintCmdListContext& C, uint32_t Key, IUPCanvas& G, float Dx, float Dy);
// Draws the store's tool commands after all other groups.
void PaintCmdListDrawTools(TPaintCmdListContext& C, IUPCanvas& G);
// Prepares and draws one command with the state word.
void PaintCommand(TPaintCmdListContext& C, TPaintCmd& Cmd, IUPCanvas& G, uint32_t State, float Dx, float Dy);
// The actions of a drawn item and of a key, display or encoder for the rectangle in diagram units.
void RegisterCmdActions(TPaintCmdListContext& C, const TUPRectF& R, TPaintCmd& Cmd, int32_t Param);
void RegisterCtrlActions(TPaintCmdListContext& C, const TUPRectF& R, TPaintCmd& Cmd, int32_t Param);

} // namespace Pxd_ns
