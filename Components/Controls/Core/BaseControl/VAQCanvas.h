// The drawing canvas of the drawn controls (IVAQCanvas), its factory and the toolkit-free bitmap canvas.
#pragma once

#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vaqpaint_ns {

using Platform::TColor;
using Platform::TPoint;
using Platform::TRect;

// How the pen draws its lines: solid, dotted, or not at all.
enum class TPenStyle : uint8_t { Solid, Dotted, Clear };
// How the pen's lines meet what is already drawn: painted over it, or XOR-ed with it (drawn twice, a line is gone).
enum class TPenMode : uint8_t { Copy, Xor };

// What a control draws its frame with. A canvas is bound to one layer bitmap for the time of a
// frame (Begin ... End) and is used by one thread at a time. Colours are platform colours
// (0x00BBGGRR or system colours).
class IVAQCanvas {
public:
    virtual ~IVAQCanvas() = default;

    // Binds the canvas to the bitmap; End lets go of it (and writes what is pending into it).
    virtual void Begin(Platform::TBitmap& target) = 0;
    virtual void End() = 0;
    virtual bool Active() const = 0;

    virtual void SetPen(TColor colour, int32_t width) = 0;
    // The pen's style and mode stay until they are set again (a new pen keeps them).
    virtual void SetPenStyle(TPenStyle style) {}
    virtual void SetPenMode(TPenMode mode) {}
    // A clear brush fills nothing.
    virtual void SetBrush(TColor colour, bool clear = false) = 0;
    virtual void SetFont(const UnicodeString& name, int32_t sizePt, bool bold, bool italic, TColor colour) = 0;

    virtual void FillRect(const TRect& rect) = 0;
    // Outline with the pen, inside with the brush.
    virtual void Rectangle(const TRect& rect) = 0;
    virtual void Ellipse(const TRect& rect) = 0;
    virtual void Line(const TPoint& from, const TPoint& to) = 0;
    virtual void Polygon(const std::vector<TPoint>& points) = 0;
    // Text with its top left corner at (x, y), in the font's colour, no background.
    virtual void TextOut(int32_t x, int32_t y, const UnicodeString& text) = 0;
    // Width (x) and height (y) of the text in the current font.
    virtual TPoint TextExtent(const UnicodeString& text) = 0;

    virtual void SetClipRect(const TRect& clip) = 0;
    virtual void RemoveClip() = 0;

    // A check box in the rectangle, ticked or not, greyed when disabled.
    virtual void DrawCheckBox(const TRect& rect, bool checked, bool enabled) = 0;
    // A three-dimensional edge around the rectangle: raised or sunken.
    virtual void DrawEdge(const TRect& rect, bool raised) = 0;
};

// Makes the canvas of a renderer. The window layer installs one that draws with the toolkit; until
// then renderers get a TVAQBitmapCanvas.
using TCanvasFactory = std::function<std::unique_ptr<IVAQCanvas>()>;
// Installs the factory (empty: the bitmap canvas again); answers the one installed before.
TCanvasFactory SetCanvasFactory(TCanvasFactory factory);
std::unique_ptr<IVAQCanvas> CreateCanvas();

// A canvas without a toolkit: fills, outlines, lines and pixels go into the bitmap; text is not
// drawn and measures 0 × 0.
class TVAQBitmapCanvas : public IVAQCanvas {
public:
    void Begin(Platform::TBitmap& target) override;
    void End() override;
    bool Active() const override { return FTarget != nullptr; }
    void SetPen(TColor colour, int32_t width) override;
    void SetPenStyle(TPenStyle style) override { FPenStyle = style; }
    void SetPenMode(TPenMode mode) override { FPenMode = mode; }
    void SetBrush(TColor colour, bool clear = false) override;
    void SetFont(const UnicodeString&, int32_t, bool, bool, TColor) override {}
    void FillRect(const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void Ellipse(const TRect& rect) override { Rectangle(rect); }
    void Line(const TPoint& from, const TPoint& to) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void TextOut(int32_t, int32_t, const UnicodeString&) override {}
    TPoint TextExtent(const UnicodeString&) override { return {}; }
    void SetClipRect(const TRect& clip) override;
    void RemoveClip() override;
    void DrawCheckBox(const TRect& rect, bool checked, bool enabled) override;
    void DrawEdge(const TRect& rect, bool raised) override;

private:
    void Fill(const TRect& rect, Platform::ARGB colour);

    Platform::TBitmap* FTarget = nullptr;
    Platform::ARGB FPen = 0xFF000000;
    TPenStyle FPenStyle = TPenStyle::Solid;
    TPenMode FPenMode = TPenMode::Copy;
    Platform::ARGB FBrush = 0xFFFFFFFF;
    bool FBrushClear = false;
};

// The ARGB pixel of a platform colour (opaque).
Platform::ARGB ColorToPixel(TColor colour);

} // namespace Vaqpaint_ns
