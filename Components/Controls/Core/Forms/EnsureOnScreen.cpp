// The rule that brings a form back onto a screen.
#include "Components/Controls/Core/Forms/EnsureOnScreen.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Vaqforms_ns {

namespace {

int32_t Clamp32(int64_t Value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

std::optional<Platform::TPoint> EnsureOnScreenPosition(const Platform::TRect& Form, bool Maximised,
                                                       const IVAQScreens& Screens) {
    const int Count = Screens.Count();
    if (Maximised || Count <= 0)
        return std::nullopt;
    // 64 bits: edges at the ends of the 32-bit range must not wrap.
    const int64_t Left = int64_t{Form.left} + OnScreenInset;
    const int64_t Top = int64_t{Form.top} + OnScreenInset;
    const int64_t Right = int64_t{Form.right} - OnScreenInset;
    const int64_t Bottom = int64_t{Form.bottom} - OnScreenInset;
    for (int Index = 0; Index < Count; ++Index) {
        const Platform::TRect Screen = Screens.Rect(Index);
        if (std::max<int64_t>(Left, Screen.left) < std::min<int64_t>(Right, Screen.right) &&
            std::max<int64_t>(Top, Screen.top) < std::min<int64_t>(Bottom, Screen.bottom))
            return std::nullopt;
    }
    const Platform::TRect Primary = Screens.Rect(Screens.PrimaryIndex());
    const int64_t Width = int64_t{Form.right} - Form.left;
    const int64_t Height = int64_t{Form.bottom} - Form.top;
    return Platform::TPoint{Clamp32(int64_t{Primary.right} - Primary.left - Width / 2),
                            Clamp32(int64_t{Primary.bottom} - Primary.top - Height / 2)};
}

} // namespace Vaqforms_ns

namespace Vaqforms_ns {

Platform::TRect BoundedPlacement(const Platform::TRect& Stored, int32_t MinWidth, int32_t MinHeight) {
    constexpr int64_t Reach = 1'000'000;
    constexpr int64_t Largest = 100'000;
    const int64_t Left = std::clamp<int64_t>(Stored.left, -Reach, Reach);
    const int64_t Top = std::clamp<int64_t>(Stored.top, -Reach, Reach);
    const int64_t Width =
        std::clamp<int64_t>(int64_t{Stored.right} - Stored.left, std::clamp<int64_t>(MinWidth, 0, Largest), Largest);
    const int64_t Height =
        std::clamp<int64_t>(int64_t{Stored.bottom} - Stored.top, std::clamp<int64_t>(MinHeight, 0, Largest), Largest);
    return Platform::TRect{static_cast<int32_t>(Left), static_cast<int32_t>(Top), static_cast<int32_t>(Left + Width),
                           static_cast<int32_t>(Top + Height)};
}

} // namespace Vaqforms_ns
