// The recording canvas of the unit painter: every drawing call kept with the transform and clip in force.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCanvas.h"

namespace Pxd_ns {

TUPCanvasCall& TUPRecordingCanvas::Add(const char* Op) {
    TUPCanvasCall& Call = Calls.emplace_back();
    Call.Op = Op;
    Call.Transform = FState.Transform;
    Call.Clipped = FState.Clipped;
    Call.Clip = FState.Clip;
    return Call;
}

void TUPRecordingCanvas::Save() {
    FSaved.push_back(FState);
}

void TUPRecordingCanvas::Restore() {
    if (FSaved.empty())
        return;
    FState = FSaved.back();
    FSaved.pop_back();
}

void TUPRecordingCanvas::Clear(uint32_t Argb) {
    Add("Clear").Color = Argb;
}

void TUPRecordingCanvas::FillRect(const TUPRectF& R, const TUPBrush& B) {
    TUPCanvasCall& Call = Add("FillRect");
    Call.Rect = R;
    Call.Brush = B;
}

void TUPRecordingCanvas::DrawRect(const TUPRectF& R, const TUPPen& P) {
    TUPCanvasCall& Call = Add("DrawRect");
    Call.Rect = R;
    Call.Pen = P;
}

void TUPRecordingCanvas::FillEllipse(const TUPRectF& R, const TUPBrush& B) {
    TUPCanvasCall& Call = Add("FillEllipse");
    Call.Rect = R;
    Call.Brush = B;
}

void TUPRecordingCanvas::DrawEllipse(const TUPRectF& R, const TUPPen& P) {
    TUPCanvasCall& Call = Add("DrawEllipse");
    Call.Rect = R;
    Call.Pen = P;
}

void TUPRecordingCanvas::FillPolygon(const std::vector<Platform::TPointF>& Points, const TUPBrush& B) {
    TUPCanvasCall& Call = Add("FillPolygon");
    Call.Points = Points;
    Call.Brush = B;
}

void TUPRecordingCanvas::DrawPolygon(const std::vector<Platform::TPointF>& Points, const TUPPen& P) {
    TUPCanvasCall& Call = Add("DrawPolygon");
    Call.Points = Points;
    Call.Pen = P;
}

void TUPRecordingCanvas::FillPie(const TUPRectF& R, float StartDeg, float SweepDeg, const TUPBrush& B) {
    TUPCanvasCall& Call = Add("FillPie");
    Call.Rect = R;
    Call.Start = StartDeg;
    Call.Sweep = SweepDeg;
    Call.Brush = B;
}

void TUPRecordingCanvas::DrawLine(Platform::TPointF A, Platform::TPointF B, const TUPPen& P) {
    TUPCanvasCall& Call = Add("DrawLine");
    Call.Points = {A, B};
    Call.Pen = P;
}

void TUPRecordingCanvas::DrawText(const UnicodeString& Text, const TUPRectF& DeviceRect, int32_t PixelSize, TUPAlign,
                                  TUPAlign, uint32_t Argb) {
    TUPCanvasCall& Call = Add("DrawText");
    Call.Text = Text;
    Call.Rect = DeviceRect;
    Call.PixelSize = PixelSize;
    Call.Color = Argb;
}

TUPRectF TUPRecordingCanvas::MeasureText(const UnicodeString& Text, int32_t PixelSize) {
    return {0, 0, 0.6f * PixelSize * static_cast<float>(Text.Length()), static_cast<float>(PixelSize)};
}

void TUPRecordingCanvas::DrawImage(const Platform::TBitmap&, const TUPRectF& R) {
    Add("DrawImage").Rect = R;
}

void TUPRecordingCanvas::ClipRect(const TUPRectF& R) {
    FState.Clipped = true;
    FState.Clip = R;
}

void TUPRecordingCanvas::DrawKeyFace(const TKeyDrawInfo&, Platform::TPointF Centre, const TUPKeyFaceOptions& Options) {
    TUPCanvasCall& Call = Add("DrawKeyFace");
    Call.Points = {Centre};
    Call.KeyOptions = Options;
}

void TUPRecordingCanvas::DrawTFTView(ITFTView* View, const Platform::TRect& DeviceRect) {
    TUPCanvasCall& Call = Add("DrawTFTView");
    Call.View = View;
    Call.Rect = {float(DeviceRect.left), float(DeviceRect.top), float(DeviceRect.Width()), float(DeviceRect.Height())};
}

std::vector<const TUPCanvasCall*> TUPRecordingCanvas::Of(const std::string& Op) const {
    std::vector<const TUPCanvasCall*> Out;
    for (const TUPCanvasCall& Call : Calls)
        if (Call.Op == Op)
            Out.push_back(&Call);
    return Out;
}

} // namespace Pxd_ns
