#include "Components/VAQPXControls/Core/VAQUnitPainter/UPHitTest.h"

#include <cmath>

namespace Pxd_ns {

namespace {

constexpr double kUPHitDegToRad = 3.14159265358979323846 / 180.0;

bool UPHitInside(const Platform::TRect& Area, int32_t X, int32_t Y) {
    return X >= Area.left && X <= Area.right && Y >= Area.top && Y <= Area.bottom;
}

} // namespace

bool UPHitTurned(const TUPCellAction& Action) {
    if (Action.TurnedHit != kUPHitKindUnknown)
        return Action.TurnedHit != 0;
    const TPaintCmd* Cmd = Action.Cmd;
    return Cmd != nullptr && (Cmd->CmdType == upcConnector || Cmd->CmdType == upcNetConnection);
}

bool UPActionHits(TUPCellAction& Action, int32_t X, int32_t Y) {
    TPaintCmd* Cmd = Action.Cmd;
    if (Cmd == nullptr || !UPHitTurned(Action))
        return UPHitInside(Action.Area, X, Y);
    if (Action.Param1 < 0 || static_cast<size_t>(Action.Param1) >= Cmd->ConnPoints.size())
        return false;
    const TUPConnectionPoint& Point = Cmd->ConnPoints[static_cast<size_t>(Action.Param1)];
    const double A = -double(Point.PointAngle) * kUPHitDegToRad;
    const double Cs = std::cos(A), Sn = std::sin(A);
    const double Dx = double(X) - Point.DevicePoint.X, Dy = double(Y) - Point.DevicePoint.Y;
    const double Rx = Point.DevicePoint.X + Dx * Cs - Dy * Sn;
    const double Ry = Point.DevicePoint.Y + Dx * Sn + Dy * Cs;
    // The unit square at the turned point meets the area.
    const Platform::TRect& R = Action.Area;
    if (Rx + 1.0 < R.left || Rx > R.right || Ry + 1.0 < R.top || Ry > R.bottom)
        return false;
    Action.HitPoint = {float(Rx), float(Ry)};
    return true;
}

bool UPActionQualifies(TUPCellAction& Action, int32_t X, int32_t Y, int32_t Type, uint32_t SelectableTypes) {
    // The area first: the test of the action's own fields decides most moves without reading the command.
    if (Action.Enabled == 0 || Action.ActionType != Type || Action.Cmd == nullptr)
        return false;
    if (!UPHitTurned(Action) && !UPHitInside(Action.Area, X, Y))
        return false;
    return (Action.Cmd->IAType & SelectableTypes) != 0 && UPActionHits(Action, X, Y);
}

bool UPFindBestAction(std::vector<TUPCellAction>& Actions, int32_t X, int32_t Y, int32_t Type, uint32_t SelectableTypes,
                      TUPCellAction& Found) {
    for (auto It = Actions.rbegin(); It != Actions.rend(); ++It) {
        // A plain area that does not hold the point is passed over here, without the full test.
        const TUPCellAction& A = *It;
        if (A.TurnedHit == 0 && !(X >= A.Area.left && X <= A.Area.right && Y >= A.Area.top && Y <= A.Area.bottom))
            continue;
        if (UPActionQualifies(*It, X, Y, Type, SelectableTypes)) {
            Found = *It;
            return true;
        }
    }
    return false;
}

bool UPExistActions(std::vector<TUPCellAction>& Actions, int32_t X, int32_t Y, int32_t Type, uint32_t SelectableTypes,
                    std::vector<TUPCellAction>& Found) {
    bool Any = false;
    for (auto It = Actions.rbegin(); It != Actions.rend(); ++It)
        if (UPActionQualifies(*It, X, Y, Type, SelectableTypes)) {
            Found.push_back(*It);
            Any = true;
        }
    return Any;
}

} // namespace Pxd_ns
