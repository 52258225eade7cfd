// The painter's affine matrix: scaling, moving, rotating about a point, mapping and inverting.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPMatrix.h"

#include <cmath>
#include <numbers>

namespace Pxd_ns {

namespace {
// A x B for row vectors: A first, then B.
TUPMatrix Product(const TUPMatrix& A, const TUPMatrix& B) noexcept {
    TUPMatrix R;
    R.M11 = A.M11 * B.M11 + A.M12 * B.M21;
    R.M12 = A.M11 * B.M12 + A.M12 * B.M22;
    R.M21 = A.M21 * B.M11 + A.M22 * B.M21;
    R.M22 = A.M21 * B.M12 + A.M22 * B.M22;
    R.Dx = A.Dx * B.M11 + A.Dy * B.M21 + B.Dx;
    R.Dy = A.Dx * B.M12 + A.Dy * B.M22 + B.Dy;
    return R;
}
} // namespace

void TUPMatrix::Scale(double Sx, double Sy) noexcept {
    TUPMatrix S;
    S.M11 = Sx;
    S.M22 = Sy;
    *this = Product(S, *this);
}

void TUPMatrix::Translate(double Tx, double Ty) noexcept {
    TUPMatrix T;
    T.Dx = Tx;
    T.Dy = Ty;
    *this = Product(T, *this);
}

void TUPMatrix::RotateAt(double Degrees, double Cx, double Cy) noexcept {
    const double Radians = Degrees * std::numbers::pi / 180.0;
    const double C = std::cos(Radians), S = std::sin(Radians);
    TUPMatrix ToOrigin, Rotation, Back;
    ToOrigin.Dx = -Cx;
    ToOrigin.Dy = -Cy;
    Rotation.M11 = C;
    Rotation.M12 = S;
    Rotation.M21 = -S;
    Rotation.M22 = C;
    Back.Dx = Cx;
    Back.Dy = Cy;
    *this = Product(Product(Product(ToOrigin, Rotation), Back), *this);
}

void TUPMatrix::Append(const TUPMatrix& Other) noexcept {
    *this = Product(*this, Other);
}

Platform::TPointF TUPMatrix::Map(double X, double Y) const noexcept {
    return {static_cast<float>(X * M11 + Y * M21 + Dx), static_cast<float>(X * M12 + Y * M22 + Dy)};
}

bool TUPMatrix::Invert() noexcept {
    const double Det = M11 * M22 - M12 * M21;
    if (Det == 0 || !std::isfinite(Det))
        return false;
    TUPMatrix R;
    R.M11 = M22 / Det;
    R.M12 = -M12 / Det;
    R.M21 = -M21 / Det;
    R.M22 = M11 / Det;
    R.Dx = -(Dx * R.M11 + Dy * R.M21);
    R.Dy = -(Dx * R.M12 + Dy * R.M22);
    *this = R;
    return true;
}

} // namespace Pxd_ns
