// TVAQPotGeometry: the pot control's values, angles and input rules without a toolkit: range and sweep, value to
// point and back, drag, wheel and keys.
#pragma once

#include "Platform/Graphics.h"

#include <cstdint>

namespace Vaqpot_ns {

enum TVAQPotCtrlStyle : uint8_t { dpsNormal = 0, dpsPulse = 1 };

// The keys the pot answers; everything else is kpOther.
enum class TPotKey : uint8_t { kpLeft, kpRight, kpUp, kpDown, kpPageUp, kpPageDown, kpHome, kpEnd, kpEnter, kpOther };

// What the control does after an input: nothing, report a change, or report a committed change.
enum class TPotNotify : uint8_t { pnNone, pnChange, pnCommit };

struct TPotKeyResult {
    bool Handled = false;
    TPotNotify Notify = TPotNotify::pnNone;
};

// A point of the knob and the angle it lies at, in radians (π taken as 3.14).
struct TPotPoint {
    Platform::TPoint Pt;
    double Angle = 0.0;
};

// A 64-bit value held within the 32-bit limits (a double truncated toward zero first).
int32_t SaturateToInt32(int64_t value);
int32_t SaturateToInt32(double value);

// Values are 32-bit; sums and differences are made in 64 bits and held at the 32-bit limits, so wide ranges never
// overflow. Angles are in degrees from straight down through the left (90), the top (180) and the right (270).
class TVAQPotGeometry {
public:
    static constexpr double kDegToRad = 3.14 / 180.0;
    static constexpr double kRadToDeg = 180.0 / 3.14;

    int32_t Position() const { return FPosition; }
    int32_t Min() const { return FMin; }
    int32_t Max() const { return FMax; }
    // |Max − Min|, 1 when they are equal; held at the 32-bit limit, while the angles use the full 64-bit range.
    int32_t Range() const { return SaturateToInt32(FRange); }
    int32_t Sweep() const { return FSweep; }
    int32_t StartAngle() const { return FStartAngle; }
    int32_t Difference() const { return FDifference; }
    TVAQPotCtrlStyle Style() const { return FStyle; }
    int32_t Scaling() const { return FScaling; }
    int32_t PotX() const { return FPotX; }
    int32_t PotY() const { return FPotY; }
    int32_t PotSize() const { return FPotSize; }
    int32_t ScalaSize() const { return FScalaSize; }

    void SetStyle(TVAQPotCtrlStyle style) { FStyle = style; }
    void SetScaling(int32_t scaling) { FScaling = scaling; }
    void SetPotX(int32_t x) { FPotX = x; }
    void SetPotY(int32_t y) { FPotY = y; }
    void SetPotSize(int32_t size) { FPotSize = size; }
    void SetScalaSize(int32_t size) { FScalaSize = size; }

    // Normal style: the value held within [Min, Max] (raised to Min first, then lowered to Max); pulse: as given.
    // True when the position changed.
    bool SetPosition(int32_t value);
    // Store a changed bound, pull the position in, and recompute range, sweep and start angle. True when changed.
    bool SetMin(int32_t value);
    bool SetMax(int32_t value);
    int32_t ClampValue(int64_t value) const;

    TPotPoint ValueToPoint(int64_t value, double radius) const;
    // The point at an angle in degrees.
    Platform::TPoint AngleToPoint(double degrees, double radius) const;
    // The value the point stands for, Position inside the knob; with shift the ends and the middle only.
    int32_t PointToValue(bool shift, int32_t x, int32_t y) const;

    // True inside the square of half-side ScalaSize around the centre (right and bottom edges outside).
    bool InScaleSquare(int32_t x, int32_t y) const;
    void BeginDrag(int32_t x) { FLastX = x; }
    // One step of a drag to the point.
    void Drag(bool shift, int32_t x, int32_t y);
    // A wheel turn of whole notches (positive: forward); with the left button held, a jump to a landmark.
    void Wheel(int32_t notches, bool leftButton);
    TPotKeyResult Key(TPotKey key);

private:
    void Recompute();
    void SetPositionRaw(int64_t value);

    int32_t FPosition = 0;
    int32_t FMin = 0;
    int32_t FMax = 100;
    int64_t FRange = 100;
    int32_t FSweep = 270;
    int32_t FStartAngle = 45;
    int32_t FDifference = 0;
    int32_t FLastX = 0;
    int32_t FScaling = 2;
    int32_t FPotX = 50;
    int32_t FPotY = 15;
    int32_t FPotSize = 10;
    int32_t FScalaSize = 15;
    TVAQPotCtrlStyle FStyle = dpsNormal;
};

} // namespace Vaqpot_ns
