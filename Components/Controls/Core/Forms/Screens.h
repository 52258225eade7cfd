// The screens a window is placed on, without a toolkit: their interface, and a fixed set for tests.
#pragma once

#include "Platform/Graphics.h"

#include <vector>

namespace Vaqforms_ns {

class IVAQScreens {
public:
    virtual ~IVAQScreens() = default;
    virtual int Count() const = 0;
    // The screen's rectangle on the desktop; an index out of range answers an empty one.
    virtual Platform::TRect Rect(int Index) const = 0;
    virtual int PrimaryIndex() const = 0;
    // Logical dots per inch of the primary screen.
    virtual int PixelsPerInch() const = 0;
};

// Screens as a test sets them.
class TVAQFakeScreens : public IVAQScreens {
public:
    TVAQFakeScreens() = default;
    TVAQFakeScreens(std::vector<Platform::TRect> Rects, int Primary = 0, int Dpi = 96)
        : FRects(std::move(Rects)), FPrimary(Primary), FDpi(Dpi) {}
    int Count() const override { return static_cast<int>(FRects.size()); }
    Platform::TRect Rect(int Index) const override {
        return Index >= 0 && Index < Count() ? FRects[static_cast<size_t>(Index)] : Platform::TRect{};
    }
    int PrimaryIndex() const override { return FPrimary; }
    int PixelsPerInch() const override { return FDpi; }

private:
    std::vector<Platform::TRect> FRects{Platform::TRect{0, 0, 1920, 1080}};
    int FPrimary = 0;
    int FDpi = 96;
};

} // namespace Vaqforms_ns
