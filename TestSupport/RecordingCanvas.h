// A canvas that draws nothing and records every call as a line of text ("TextOut(10,19,Name)"), for the tests of
// controllers and drawers that draw on a canvas.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQCanvas.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vaqtest {

class TRecordingCanvas : public Vaqpaint_ns::IVAQCanvas {
public:
    void Begin(Platform::TBitmap&) override { Add("Begin"); }
    void End() override { Add("End"); }
    bool Active() const override { return true; }
    void SetPen(Vaqpaint_ns::TColor Colour, int32_t Width) override {
        Add("SetPen(" + Hex(Colour) + "," + std::to_string(Width) + ")");
    }
    void SetPenStyle(Vaqpaint_ns::TPenStyle Style) override {
        Add(std::string("SetPenStyle(") +
            (Style == Vaqpaint_ns::TPenStyle::Solid    ? "solid"
             : Style == Vaqpaint_ns::TPenStyle::Dotted ? "dotted"
                                                       : "clear") +
            ")");
    }
    void SetPenMode(Vaqpaint_ns::TPenMode Mode) override {
        Add(std::string("SetPenMode(") + (Mode == Vaqpaint_ns::TPenMode::Xor ? "xor" : "copy") + ")");
    }
    void SetBrush(Vaqpaint_ns::TColor, bool Clear = false) override {
        Add(std::string("SetBrush(") + (Clear ? "clear" : "solid") + ")");
    }
    void SetFont(const UnicodeString& Name, int32_t Size, bool, bool, Vaqpaint_ns::TColor) override {
        Add("SetFont(" + Name.ToUtf8() + "," + std::to_string(Size) + ")");
    }
    void FillRect(const Vaqpaint_ns::TRect& R) override { Add("FillRect(" + Rect(R) + ")"); }
    void Rectangle(const Vaqpaint_ns::TRect& R) override { Add("Rectangle(" + Rect(R) + ")"); }
    void Ellipse(const Vaqpaint_ns::TRect& R) override { Add("Ellipse(" + Rect(R) + ")"); }
    void Line(const Vaqpaint_ns::TPoint& From, const Vaqpaint_ns::TPoint& To) override {
        Add("Line(" + std::to_string(From.x) + "," + std::to_string(From.y) + "," + std::to_string(To.x) + "," +
            std::to_string(To.y) + ")");
    }
    void Polygon(const std::vector<Vaqpaint_ns::TPoint>& Points) override {
        Add("Polygon(" + std::to_string(Points.size()) + ")");
    }
    void TextOut(int32_t X, int32_t Y, const UnicodeString& Text) override {
        Add("TextOut(" + std::to_string(X) + "," + std::to_string(Y) + "," + Text.ToUtf8() + ")");
    }
    Vaqpaint_ns::TPoint TextExtent(const UnicodeString& Text) override {
        return {static_cast<int32_t>(Text.size()) * 6, 13};
    }
    void SetClipRect(const Vaqpaint_ns::TRect& R) override { Add("SetClipRect(" + Rect(R) + ")"); }
    void RemoveClip() override { Add("RemoveClip"); }
    void DrawCheckBox(const Vaqpaint_ns::TRect& R, bool Checked, bool Enabled) override {
        Add("DrawCheckBox(" + Rect(R) + "," + std::to_string(Checked) + "," + std::to_string(Enabled) + ")");
    }
    void DrawEdge(const Vaqpaint_ns::TRect& R, bool Raised) override {
        Add("DrawEdge(" + Rect(R) + "," + std::to_string(Raised) + ")");
    }

    std::vector<std::string> Calls;

private:
    void Add(std::string Call) { Calls.push_back(std::move(Call)); }
    static std::string Rect(const Vaqpaint_ns::TRect& R) {
        return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
               std::to_string(R.bottom);
    }
    static std::string Hex(Vaqpaint_ns::TColor Colour) {
        char Text[16];
        std::snprintf(Text, sizeof(Text), "%08X", static_cast<unsigned>(Colour));
        return Text;
    }
};

} // namespace vaqtest
