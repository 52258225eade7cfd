// The unit painter's world transform (TUPMatrix): a 2 x 3 affine matrix of doubles that the drawing backend turns into
// its canvas's transform.
#pragma once

#include "Platform/Graphics.h"

namespace Pxd_ns {

// Points are row vectors: (x, y, 1) x [M11 M12; M21 M22; Dx Dy]. Scale, Translate and RotateAt act before the
// transform already held (they are applied to a point first), as the platform's matrices do by default.
class TUPMatrix {
public:
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;

    void Reset() noexcept { *this = TUPMatrix(); }
    bool IsIdentity() const noexcept { return M11 == 1 && M12 == 0 && M21 == 0 && M22 == 1 && Dx == 0 && Dy == 0; }
    void Scale(double Sx, double Sy) noexcept;
    void Translate(double Tx, double Ty) noexcept;
    // Rotation by the angle in degrees (clockwise on a screen whose y grows downwards) about the point.
    void RotateAt(double Degrees, double Cx, double Cy) noexcept;
    // This transform applied first, then the other.
    void Append(const TUPMatrix& Other) noexcept;
    Platform::TPointF Map(double X, double Y) const noexcept;
    // Inverts in place; false (and unchanged) for a matrix that has no inverse.
    bool Invert() noexcept;
};

} // namespace Pxd_ns
