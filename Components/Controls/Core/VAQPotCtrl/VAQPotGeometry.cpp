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
    if (style_ == dpsNormal) {
        if (value < min_)
            value = min_;
        if (value > max_)
            value = max_;
    }
    return SaturateToInt32(value);
}

void TVAQPotGeometry::SetPositionRaw(int64_t value) {
    position_ = SaturateToInt32(value);
}

bool TVAQPotGeometry::SetPosition(int32_t value) {
    const int32_t v = ClampValue(value);
    if (v == position_)
        return false;
    position_ = v;
    return true;
}

void TVAQPotGeometry::Recompute() {
    const int64_t range = std::llabs(static_cast<int64_t>(max_) - min_);
    range_ = range == 0 ? 1 : range;
    if (position_ < min_)
        position_ = min_;
    if (position_ > max_)
        position_ = max_;
    sweep_ = range_ < 5 ? static_cast<int32_t>(range_) * 30 : 270;
    startAngle_ = static_cast<int32_t>((360 - sweep_) * 0.5);
}

bool TVAQPotGeometry::SetMin(int32_t value) {
    if (value == min_)
        return false;
    min_ = value;
    Recompute();
    return true;
}

bool TVAQPotGeometry::SetMax(int32_t value) {
    if (value == max_)
        return false;
    max_ = value;
    Recompute();
    return true;
}

Platform::TPoint TVAQPotGeometry::AngleToPoint(double degrees, double radius) const {
    const double a = degrees * kDegToRad;
    return {SaturateToInt32(std::sin(-a) * radius + potX_ + 0.5), SaturateToInt32(std::cos(-a) * radius + potY_ + 0.5)};
}

TPotPoint TVAQPotGeometry::ValueToPoint(int64_t value, double radius) const {
    const double degrees =
        static_cast<double>(value - min_) * (static_cast<double>(sweep_) / static_cast<double>(range_)) + startAngle_;
    return {AngleToPoint(degrees, radius), degrees * kDegToRad};
}

int32_t TVAQPotGeometry::PointToValue(bool shift, int32_t x, int32_t y) const {
    const int64_t dx = static_cast<int64_t>(potX_) - x;
    const int64_t dy = static_cast<int64_t>(potY_) - y;
    const double distance = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    if (potSize_ > distance)
        return position_;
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
        h = h < 90 ? startAngle_ : (h <= 270 ? 180 : 360 - startAngle_);
    const double v = min_ + (h - startAngle_) * (static_cast<double>(range_) / sweep_) + 0.5;
    return ClampValue(SaturateToInt32(v));
}

bool TVAQPotGeometry::InScaleSquare(int32_t x, int32_t y) const {
    const int64_t dx = static_cast<int64_t>(x) - potX_;
    const int64_t dy = static_cast<int64_t>(y) - potY_;
    return dx >= -int64_t{scalaSize_} && dx < scalaSize_ && dy >= -int64_t{scalaSize_} && dy < scalaSize_;
}

void TVAQPotGeometry::Drag(bool shift, int32_t x, int32_t y) {
    position_ = PointToValue(shift, x, y);
    if (style_ == dpsPulse) {
        // A scaling below 1 counts as 1.
        const int64_t scaling = scaling_ < 1 ? 1 : scaling_;
        difference_ = SaturateToInt32((static_cast<int64_t>(x) - lastX_) / scaling);
        lastX_ = x;
    }
}

void TVAQPotGeometry::Wheel(int32_t notches, bool leftButton) {
    int64_t target;
    if (leftButton) {
        if (position_ < 0)
            target = notches < 0 ? min_ : 0;
        else if (position_ > 0)
            target = notches < 0 ? 0 : max_;
        else
            target = notches < 0 ? min_ : max_;
    } else {
        target = static_cast<int64_t>(position_) + notches;
    }
    position_ = ClampValue(target);
}

TPotKeyResult TVAQPotGeometry::Key(TPotKey key) {
    TPotKeyResult result;
    const int64_t p = position_;
    if (style_ == dpsNormal) {
        const int64_t step = std::max<int64_t>(range_ * 5 / 100, 1);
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
            target = min_;
            break;
        case TPotKey::kpEnd:
            target = max_;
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
        difference_ = 10;
        break;
    case TPotKey::kpPageDown:
        difference_ = -10;
        break;
    case TPotKey::kpLeft:
    case TPotKey::kpDown:
        difference_ = -1;
        break;
    case TPotKey::kpUp:
    case TPotKey::kpRight:
        difference_ = 1;
        break;
    default:
        result.Handled = true;
        result.Notify = TPotNotify::pnChange;
        return result;
    }
    SetPositionRaw(p + difference_);
    result.Handled = true;
    result.Notify = TPotNotify::pnChange;
    return result;
}

} // namespace Vaqpot_ns
