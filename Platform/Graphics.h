// Colours, points and rectangles, the system colour table, an in-memory ARGB bitmap and its canvas.
#pragma once

// Nothing here needs a display: a bitmap is a block of 32-bit ARGB pixels in memory and a canvas
// draws into the bitmap selected into it. The window layer later puts these bitmaps on screen and
// fills the system colour table from its own palette.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform {

// A platform colour: 0x00BBGGRR, red in the lowest byte. A value with the top bit set names the
// system colour whose index is its lowest byte.
using TColor = int32_t;
// A colour with alpha: 0xAARRGGBB, blue in the lowest byte, alpha in the highest.
using ARGB = uint32_t;

// Indices of the system colours.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;
// Entries of the system colour table (index 25 has no colour of its own).
constexpr int kSysColorCount = 31;

constexpr TColor clSysColor = static_cast<TColor>(0xFF000000u);
constexpr TColor SysColor(int index) {
    return clSysColor | index;
}

constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SysColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SysColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SysColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SysColor(COLOR_MENU);
constexpr TColor clWindow = SysColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SysColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SysColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SysColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SysColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SysColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SysColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SysColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SysColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SysColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SysColor(COLOR_INFOBK);
constexpr TColor clHotLight = SysColor(COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = SysColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = SysColor(COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = SysColor(COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = SysColor(COLOR_MENUBAR);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr bool IsSysColor(TColor c) {
    return c < 0;
}

// The colour (0x00BBGGRR) the system table holds for the index; 0 for an index outside it.
// The table starts with the platform's standard colours and is safe to use from any thread.
uint32_t GetSysColor(int index);
// Replaces one entry (the top byte is dropped); throws std::out_of_range for a bad index.
void SetSysColor(int index, uint32_t rgb);
// Puts the standard colours back.
void ResetSysColors();
// The RGB value of a colour: a system colour resolved through the table, any other as it is.
uint32_t ColorToRGB(TColor c);

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TPointF {
    float X = 0;
    float Y = 0;
    friend bool operator==(const TPointF&, const TPointF&) = default;
};

// Right and bottom lie outside the rectangle.
struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// The common part of two rectangles; empty (all zero) when they do not overlap.
TRect IntersectRect(const TRect& a, const TRect& b);

class TCanvas;

// An image of 32-bit ARGB pixels, rows top down. A new bitmap is 0 × 0. Its own canvas draws
// into it and reports each change through OnChange, as do size changes.
class TBitmap {
public:
    // The largest pixel count a bitmap takes (1 GiB of pixels).
    static constexpr int64_t kMaxPixels = int64_t(1) << 28;

    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Keeps the pixels that stay inside; new pixels are 0 (transparent black). A negative or too
    // large size throws std::invalid_argument and leaves the bitmap as it was.
    void SetSize(int32_t width, int32_t height);

    // One pixel; throws std::out_of_range outside the bitmap.
    ARGB Pixel(int32_t x, int32_t y) const;
    // The first pixel of a row; throws std::out_of_range for a row outside the bitmap. Writing
    // through it sends no change notice.
    ARGB* ScanLine(int32_t y);
    const ARGB* ScanLine(int32_t y) const;

    // The canvas that draws into this bitmap.
    TCanvas& Canvas();

    // Called after every change of size or content made through the bitmap or its own canvas.
    std::function<void()> OnChange;
    void Changed();

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<ARGB> pixels_;
    std::unique_ptr<TCanvas> canvas_;
};

// Draws into the bitmap selected into it (a bitmap's own canvas has it from the start; a free
// canvas stands for a memory context and gets one with SelectBitmap). An optional clip rectangle
// limits every drawing operation. A selected bitmap must outlive its selection.
class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBitmap* Bitmap() const { return bitmap_; }
    // Selects the bitmap (null: none) and answers the one selected before. Not for a bitmap's
    // own canvas, which throws std::logic_error.
    TBitmap* SelectBitmap(TBitmap* bitmap);

    // The canvas lock, re-entrant; TCanvasLock holds it for a scope.
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }
    bool TryLock() { return lock_.try_lock(); }

    // The clip region: a rectangle in the bitmap's pixels, or none (the whole bitmap).
    void SetClipRect(const TRect& clip) { clip_ = clip; }
    void RemoveClip() { clip_.reset(); }
    std::optional<TRect> ClipRect() const { return clip_; }

    // The drawing operations throw std::logic_error when no bitmap is selected.
    void FillRect(const TRect& rect, ARGB colour);
    void SetPixel(int32_t x, int32_t y, ARGB colour);
    ARGB Pixel(int32_t x, int32_t y) const;
    // Copies the bitmap unscaled with its top left corner at (x, y).
    void Draw(int32_t x, int32_t y, const TBitmap& source);
    // Scales the bitmap into the rectangle (nearest pixel); an empty rectangle draws nothing.
    void StretchDraw(const TRect& rect, const TBitmap& source);

    // Copies width × height pixels from (sx, sy) of the source canvas to (x, y), as the system's
    // block copy does. Answers 0, or EBADF when either canvas has no bitmap selected.
    int BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const TCanvas& source, int32_t sx, int32_t sy);

private:
    friend class TBitmap;
    TBitmap& Target() const;
    // The drawable part of a rectangle: inside the bitmap and the clip region.
    TRect Visible(const TRect& rect) const;
    void CopyPixels(int32_t x, int32_t y, int32_t width, int32_t height, const TBitmap& source, int32_t sx, int32_t sy);
    void Drawn();

    TBitmap* bitmap_ = nullptr;
    bool owned_ = false;
    std::optional<TRect> clip_;
    std::recursive_mutex lock_;
};

// Holds a canvas lock for its scope.
class TCanvasLock {
public:
    explicit TCanvasLock(TCanvas& canvas) : canvas_(canvas) { canvas_.Lock(); }
    ~TCanvasLock() { canvas_.Unlock(); }
    TCanvasLock(const TCanvasLock&) = delete;
    TCanvasLock& operator=(const TCanvasLock&) = delete;

private:
    TCanvas& canvas_;
};

} // namespace Platform
