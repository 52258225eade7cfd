// What the unit painter draws through (IUPCanvas): world transform, float shapes, text, pictures, clipping, key faces
// and TFT views without a toolkit; and the recording canvas that keeps every call for the tests and the benchmark.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPMatrix.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pxd_ns {

class ITFTView;

struct TUPRectF {
    float X = 0, Y = 0, W = 0, H = 0;
    friend bool operator==(const TUPRectF&, const TUPRectF&) = default;
};

// How a key face is drawn (the key-face drawer's options). BaseOptions: 0x02 the cap (frame and face), 0x04 the lamp,
// 0x08 the label, 0x20 the bevel, 0x40 lit (a white face; red with 0x80). Scale turns points into drawing units for
// fonts and pens; Dpi is the screen's. The painter's detail and authorisation flags do not change the face.
struct TUPKeyFaceOptions {
    enum : uint32_t {
        kfoCap = 0x02,
        kfoLamp = 0x04,
        kfoLabel = 0x08,
        kfoBevel = 0x20,
        kfoLit = 0x40,
        kfoLitRed = 0x80,
        kfoDefault = 0x2F,
    };
    uint32_t BaseOptions = kfoDefault;
    bool Detail = false;
    bool ShowAuthorised = false;
    bool Authorised = false;
    bool FineDetail = false;
    float Scale = 1;
    uint32_t Dpi = 96;

    // The options of a screen: its dots per inch, scale 1, the default flags.
    static TUPKeyFaceOptions ForDpi(uint32_t Dpi) {
        TUPKeyFaceOptions Options;
        Options.Dpi = Dpi;
        return Options;
    }
};

// Text alignment in its rectangle, both ways.
enum class TUPAlign : uint8_t { Near, Centre, Far };

// A drawing surface in diagram units: every shape goes through the world transform; text is placed by the caller in
// device pixels (untransformed). Pen widths are in diagram units; a backend draws a pen thinner than one device pixel
// as one pixel. Angles are degrees, clockwise on the screen.
class IUPCanvas {
public:
    virtual ~IUPCanvas() = default;

    virtual void Save() = 0;
    virtual void Restore() = 0;
    virtual TUPMatrix GetTransform() const = 0;
    virtual void SetTransform(const TUPMatrix& M) = 0;

    virtual void Clear(uint32_t Argb) = 0;
    virtual void FillRect(const TUPRectF& R, const TUPBrush& B) = 0;
    virtual void DrawRect(const TUPRectF& R, const TUPPen& P) = 0;
    virtual void FillEllipse(const TUPRectF& R, const TUPBrush& B) = 0;
    virtual void DrawEllipse(const TUPRectF& R, const TUPPen& P) = 0;
    virtual void FillPolygon(const std::vector<Platform::TPointF>& Points, const TUPBrush& B) = 0;
    virtual void DrawPolygon(const std::vector<Platform::TPointF>& Points, const TUPPen& P) = 0;
    virtual void FillPie(const TUPRectF& R, float StartDeg, float SweepDeg, const TUPBrush& B) = 0;
    virtual void DrawLine(Platform::TPointF A, Platform::TPointF B, const TUPPen& P) = 0;
    // Text in device pixels at the rectangle, in the font at the pixel size, in one colour, on one line.
    virtual void DrawText(const UnicodeString& Text, const TUPRectF& DeviceRect, int32_t PixelSize, TUPAlign H,
                          TUPAlign V, uint32_t Argb) = 0;
    // The text's width and height in device pixels at the pixel size.
    virtual TUPRectF MeasureText(const UnicodeString& Text, int32_t PixelSize) = 0;
    virtual void DrawImage(const Platform::TBitmap& Image, const TUPRectF& R) = 0;
    // Narrows the clip to the rectangle (until the matching Restore).
    virtual void ClipRect(const TUPRectF& R) = 0;
    virtual void DrawKeyFace(const TKeyDrawInfo& Info, Platform::TPointF Centre, const TUPKeyFaceOptions& Options) = 0;
    // A TFT view's picture at the rectangle in device pixels.
    virtual void DrawTFTView(ITFTView* View, const Platform::TRect& DeviceRect) = 0;

    // Helpers on the transform (each acts before the transform held, as the platform's matrices do).
    void Scale(double Sx, double Sy) {
        TUPMatrix M = GetTransform();
        M.Scale(Sx, Sy);
        SetTransform(M);
    }
    void Translate(double Tx, double Ty) {
        TUPMatrix M = GetTransform();
        M.Translate(Tx, Ty);
        SetTransform(M);
    }
    void RotateAt(double Degrees, double Cx, double Cy) {
        TUPMatrix M = GetTransform();
        M.RotateAt(Degrees, Cx, Cy);
        SetTransform(M);
    }
    Platform::TPointF Map(float X, float Y) const { return GetTransform().Map(X, Y); }
};

// One recorded call of the recording canvas.
struct TUPCanvasCall {
    std::string Op; // "Clear", "FillRect", "DrawRect", "FillEllipse", "DrawEllipse", "FillPolygon", ...
    TUPRectF Rect;
    std::vector<Platform::TPointF> Points;
    TUPBrush Brush;
    TUPPen Pen;
    float Start = 0, Sweep = 0;
    UnicodeString Text;
    int32_t PixelSize = 0;
    uint32_t Color = 0;
    TUPMatrix Transform; // in force at the call
    bool Clipped = false;
    TUPRectF Clip;
    ITFTView* View = nullptr;
    TUPKeyFaceOptions KeyOptions;
};

// Keeps every call with the transform and clip in force; text measures 0.6 em per character by 1 em.
class TUPRecordingCanvas : public IUPCanvas {
public:
    void Save() override;
    void Restore() override;
    TUPMatrix GetTransform() const override { return FState.Transform; }
    void SetTransform(const TUPMatrix& M) override { FState.Transform = M; }
    void Clear(uint32_t Argb) override;
    void FillRect(const TUPRectF& R, const TUPBrush& B) override;
    void DrawRect(const TUPRectF& R, const TUPPen& P) override;
    void FillEllipse(const TUPRectF& R, const TUPBrush& B) override;
    void DrawEllipse(const TUPRectF& R, const TUPPen& P) override;
    void FillPolygon(const std::vector<Platform::TPointF>& Points, const TUPBrush& B) override;
    void DrawPolygon(const std::vector<Platform::TPointF>& Points, const TUPPen& P) override;
    void FillPie(const TUPRectF& R, float StartDeg, float SweepDeg, const TUPBrush& B) override;
    void DrawLine(Platform::TPointF A, Platform::TPointF B, const TUPPen& P) override;
    void DrawText(const UnicodeString& Text, const TUPRectF& DeviceRect, int32_t PixelSize, TUPAlign H, TUPAlign V,
                  uint32_t Argb) override;
    TUPRectF MeasureText(const UnicodeString& Text, int32_t PixelSize) override;
    void DrawImage(const Platform::TBitmap& Image, const TUPRectF& R) override;
    void ClipRect(const TUPRectF& R) override;
    void DrawKeyFace(const TKeyDrawInfo& Info, Platform::TPointF Centre, const TUPKeyFaceOptions& Options) override;
    void DrawTFTView(ITFTView* View, const Platform::TRect& DeviceRect) override;

    // The calls of one operation, in order.
    std::vector<const TUPCanvasCall*> Of(const std::string& Op) const;
    int SaveDepth() const noexcept { return static_cast<int>(FSaved.size()); }

    std::vector<TUPCanvasCall> Calls;

private:
    struct TState {
        TUPMatrix Transform;
        bool Clipped = false;
        TUPRectF Clip;
    };
    TUPCanvasCall& Add(const char* Op);

    TState FState;
    std::vector<TState> FSaved;
};

} // namespace Pxd_ns
