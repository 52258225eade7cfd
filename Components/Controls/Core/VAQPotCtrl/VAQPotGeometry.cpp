// The pot control's values, angles and input rules.
#include "Components/Controls/Core/VAQPotCtrl/VAQPotGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Vaqpot_ns {

int32_t SaturateToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t SaturateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value); // truncation toward zero
}

int32_t TVAQPotGeometry::ClampValue(int64_t value) const {
    if (FStyle == dpsNormal) {
        if (value < FMin)
            value = FMin;
        if (value > FMax)
            value = FMax;
    }
    return SaturateToInt32(value);
}

void TVAQPotGeometry::SetPositionRaw(int64_t value) {
    FPosition = SaturateToInt32(value);
}

bool TVAQPotGeometry::SetPosition(int32_t value) {
    const int32_t v = ClampValue(value);
    if (v == FPosition)
        return false;
    FPosition = v;
    return true;
}

void TVAQPotGeometry::Recompute() {
    const int64_t range = std::llabs(static_cast<int64_t>(FMax) - FMin);
    FRange = range == 0 ? 1 : range;
    if (FPosition < FMin)
        FPosition = FMin;
    if (FPosition > FMax)
        FPosition = FMax;
    FSweep = FRange < 5 ? static_cast<int32_t>(FRange) * 30 : 270;
    FStartAngle = static_cast<int32_t>((360 - FSweep) * 0.5);
}

bool TVAQPotGeometry::SetMin(int32_t value) {
    if (value == FMin)
        return false;
    FMin = value;
    Recompute();
    return true;
}

bool TVAQPotGeometry::SetMax(int32_t value) {
    if (value == FMax)
        return false;
    FMax = value;
    Recompute();
    return true;
}

Platform::TPoint TVAQPotGeometry::AngleToPoint(double degrees, double radius) const {
    const double a = degrees * kDegToRad;
    return {SaturateToInt32(std::sin(-a) * radius + FPotX + 0.5), SaturateToInt32(std::cos(-a) * radius + FPotY + 0.5)};
}

TPotPoint TVAQPotGeometry::ValueToPoint(int64_t value, double radius) const {
    const double degrees =
        static_cast<double>(value - FMin) * (static_cast<double>(FSweep) / static_cast<double>(FRange)) + FStartAngle;
    return {AngleToPoint(degrees, radius), degrees * kDegToRad};
}

int32_t TVAQPotGeometry::PointToValue(bool shift, int32_t x, int32_t y) const {
    const int64_t dx = static_cast<int64_t>(FPotX) - x;
    const int64_t dy = static_cast<int64_t>(FPotY) - y;
    const double distance = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    if (FPotSize > distance)
        return FPosition;
    int32_t h;
    if (dx != 0 && dy != 0) {
        const int32_t l = static_cast<int32_t>(std::atan(static_cast<double>(dy) / dx) * kRadToDeg);
        h = ((dx <= 0 ? l : l + 180) + 270) % 360;
    } else if (dy != 0) {
        h = dy > 0 ? 180 : 0;
    } else {
        h = dx <= 0 ? 270 : 90;
    }
    if (shift)
        h = h < 90 ? FStartAngle : (h <= 270 ? 180 : 360 - FStartAngle);
    const double v = FMin + (h - FStartAngle) * (static_cast<double>(FRange) / FSweep) + 0.5;
    return ClampValue(SaturateToInt32(v));
}

bool TVAQPotGeometry::InScaleSquare(int32_t x, int32_t y) const {
    const int64_t dx = static_cast<int64_t>(x) - FPotX;
    const int64_t dy = static_cast<int64_t>(y) - FPotY;
    return dx >= -int64_t{FScalaSize} && dx < FScalaSize && dy >= -int64_t{FScalaSize} && dy < FScalaSize;
}

void TVAQPotGeometry::Drag(bool shift, int32_t x, int32_t y) {
    FPosition = PointToValue(shift, x, y);
    if (FStyle == dpsPulse) {
        // A scaling below 1 counts as 1.
        const int64_t scaling = FScaling < 1 ? 1 : FScaling;
        FDifference = SaturateToInt32((static_cast<int64_t>(x) - FLastX) / scaling);
        FLastX = x;
    }
}

void TVAQPotGeometry::Wheel(int32_t notches, bool leftButton) {
    int64_t target;
    if (leftButton) {
        if (FPosition < 0)
            target = notches < 0 ? FMin : 0;
        else if (FPosition > 0)
            target = notches < 0 ? 0 : FMax;
        else
            target = notches < 0 ? FMin : FMax;
    } else {
        target = static_cast<int64_t>(FPosition) + notches;
    }
    FPosition = ClampValue(target);
}

TPotKeyResult TVAQPotGeometry::Key(TPotKey key) {
    TPotKeyResult result;
    const int64_t p = FPosition;
    if (FStyle == dpsNormal) {
        const int64_t step = std::max<int64_t>(FRange * 5 / 100, 1);
        int64_t target = p;
        switch (key) {
        case TPotKey::kpLeft:
        case TPotKey::kpDown:
            target = p - 1;
            break;
        case TPotKey::kpUp:
        case TPotKey::kpRight:
            target = p + 1;
            break;
        case TPotKey::kpPageUp:
            target = p + step;
            break;
        case TPotKey::kpPageDown:
            target = p - step;
            break;
        case TPotKey::kpHome:
            target = FMin;
            break;
        case TPotKey::kpEnd:
            target = FMax;
            break;
        case TPotKey::kpEnter:
            result.Notify = TPotNotify::pnCommit;
            return result;
        case TPotKey::kpOther:
            return result;
        }
        if (SetPosition(SaturateToInt32(target)))
            result.Notify = TPotNotify::pnChange;
        return result;
    }
    switch (key) {
    case TPotKey::kpPageUp:
        FDifference = 10;
        break;
    case TPotKey::kpPageDown:
        FDifference = -10;
        break;
    case TPotKey::kpLeft:
    case TPotKey::kpDown:
        FDifference = -1;
        break;
    case TPotKey::kpUp:
    case TPotKey::kpRight:
        FDifference = 1;
        break;
    default:
        result.Handled = true;
        result.Notify = TPotNotify::pnChange;
        return result;
    }
    SetPositionRaw(p + FDifference);
    result.Handled = true;
    result.Notify = TPotNotify::pnChange;
    return result;
}

} // namespace Vaqpot_ns
