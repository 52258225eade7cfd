// The drawing of paint commands: preparation of pen and brush, one drawing per kind, and the cell actions of a pass.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"

#include "HWDB/Views/HWDrawing.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace Pxd_ns {

namespace {

using Platform::TPointF;

constexpr double kDegToRad = std::numbers::pi / 180.0;

TUPRectF Centred(float X, float Y, float W, float H) {
    return {X - W / 2, Y - H / 2, W, H};
}

TUPRectF Circle(float X, float Y, float Radius) {
    return {X - Radius, Y - Radius, 2 * Radius, 2 * Radius};
}

TUPBrush Solid(uint32_t Argb) {
    TUPBrush B;
    B.Color = Argb;
    return B;
}

TUPPen PenOf(uint32_t Argb, float Width) {
    return TUPPen{Argb, Width};
}

TUPBrush Gradient(uint32_t From, uint32_t To, const TUPRectF& Box, bool AngleScaled, bool Sigma) {
    TUPBrush B;
    B.Kind = TUPBrush::ubLinearGradient;
    B.Color = From;
    B.Color2 = To;
    B.Angle = 45;
    B.Box = {int32_t(Box.X), int32_t(Box.Y), int32_t(Box.X + Box.W), int32_t(Box.Y + Box.H)};
    B.AngleScaled = AngleScaled;
    B.SigmaBell = Sigma;
    return B;
}

bool Selectable(const TPaintCmdListContext& C, const TPaintCmd& Cmd) {
    return (Cmd.IAType & C.SelectableTypes) != 0;
}

bool HasItem(const TPaintCmd& Cmd) {
    return UnitItemKey(Cmd.PortInfo) != 0;
}

// Registers the drawn item's actions when it is selectable and names an item.
void Register(TPaintCmdListContext& C, const TUPRectF& R, TPaintCmd& Cmd) {
    if (Selectable(C, Cmd) && HasItem(Cmd))
        RegisterCmdActions(C, R, Cmd, 0);
}

void AddAction(TPaintCmdListContext& C, const TUPRectF& R, TPaintCmd& Cmd, int32_t Param, int32_t Type) {
    TUPCellAction A;
    const double S = C.Scale;
    A.Area = {int32_t(std::lround((R.X + C.ViewPos.x) * S)), int32_t(std::lround((R.Y + C.ViewPos.y) * S)),
              int32_t(std::lround((R.X + R.W + C.ViewPos.x) * S)), int32_t(std::lround((R.Y + R.H + C.ViewPos.y) * S))};
    A.HandlerData = C.Painter;
    A.Cmd = &Cmd;
    A.TurnedHit = Cmd.CmdType == upcConnector || Cmd.CmdType == upcNetConnection ? 1 : 0;
    A.Param1 = Param;
    A.ActionType = Type;
    A.Index = static_cast<int32_t>(C.CellActions->size());
    C.CellActions->push_back(A);
}

// Logs a kind's index outside its table once for the command.
void LogOutOfRange(TPaintCmd& Cmd, const char16_t* What, uint32_t Value) {
    if (Cmd.Resolved.RangeLogged)
        return;
    Cmd.Resolved.RangeLogged = true;
    VAQLog(0x402, u"PaintCommand - %s(%u) of commandtype(%i) out of range, not drawn", What, Value,
           static_cast<int32_t>(Cmd.CmdType));
}

struct TDraw {
    TPaintCmdListContext& C;
    TPaintCmd& Cmd;
    IUPCanvas& G;
    float X, Y; // X1, Y1 with the offset
    float W, H; // X2, Y2
    const TUPBrush& Brush;
    const TUPPen& Pen;

    bool DoFill() const { return Cmd.BColor != 0; }
    bool DoOutline() const { return Cmd.PColor != 0; }
    void FillOutlineRect(const TUPRectF& R) {
        if (DoFill())
            G.FillRect(R, Brush);
        if (DoOutline())
            G.DrawRect(R, Pen);
    }
    void FillOutlineEllipse(const TUPRectF& R) {
        if (DoFill())
            G.FillEllipse(R, Brush);
        if (DoOutline())
            G.DrawEllipse(R, Pen);
    }

    void Sens() {
        const TUPRectF R{X, Y, W, H};
        Register(C, R, Cmd);
        if ((Cmd.Flags & 0x18C00000) == 0)
            return;
        G.FillRect(R, Solid((Cmd.BrushColor & 0x00FFFFFF) | 0x80000000));
        G.DrawRect(R, PenOf((Cmd.PenColor & 0x00FFFFFF) | 0x80000000, 1));
    }

    void Rect() {
        const TUPRectF R{X, Y, W, H};
        Register(C, R, Cmd);
        const bool Rotated = Cmd.Angle != 0;
        if (Rotated) {
            G.Save();
            G.RotateAt(Cmd.Angle, Cmd.RotationCenter.X + (X - Cmd.X1), Cmd.RotationCenter.Y + (Y - Cmd.Y1));
        }
        FillOutlineRect(R);
        if (Rotated)
            G.Restore();
    }

    void Line() {
        if (DoOutline())
            G.DrawLine({X, Y}, {W, H}, Pen);
    }

    void Ellipse() {
        const TUPRectF R = Centred(X, Y, W, H);
        Register(C, R, Cmd);
        FillOutlineEllipse(R);
    }

    void Slot() {
        const float Yb = Y + H;
        const std::array<std::pair<float, float>, 10> Shape{
            {{0, 0}, {0, 50}, {10, 50}, {10, 20}, {40, 20}, {40, 50}, {50, 50}, {50, 25}, {100, 25}, {100, 0}}};
        std::vector<TPointF> Bottom, Top;
        for (const auto& [Dx, Dy] : Shape) {
            Bottom.push_back({X + Dx, Yb - Dy});
            Top.push_back({X + Dx, Y + Dy});
        }
        Register(C, {X, Y, W, H}, Cmd);
        for (const auto* Poly : {&Bottom, &Top}) {
            if (DoFill())
                G.FillPolygon(*Poly, Brush);
            if (DoOutline())
                G.DrawPolygon(*Poly, Pen);
        }
    }

    void Hole() {
        if (!DoFill())
            return;
        const TUPRectF R = Circle(X, Y, W / 2);
        if (W <= H) {
            G.FillEllipse(R, Brush);
            return;
        }
        G.Save();
        G.ClipRect(Centred(X, Y, W, H));
        G.FillEllipse(R, Brush);
        G.Restore();
    }

    void Screw() {
        const TUPRectF R = Circle(X, Y, W / 2);
        if (DoFill())
            G.FillEllipse(R, Brush);
        if (!DoOutline())
            return;
        G.DrawEllipse(R, Pen);
        G.DrawLine({X - W / 2, Y}, {X + W / 2, Y}, Pen);
        G.DrawLine({X, Y - W / 2}, {X, Y + W / 2}, Pen);
    }

    TUPBrush PenGradient(const TUPRectF& Box) const {
        return Gradient(UPShade(Cmd.PenColor, 20), UPShade(Cmd.PenColor, -20), Box, true, false);
    }

    void Bnc() {
        const TUPRectF Body = Circle(X, Y, W / 2);
        if (DoFill())
            G.FillEllipse(Body, Brush);
        Register(C, Body, Cmd);
        const TUPRectF Ring = Circle(X, Y, 45);
        const TUPBrush Metal = PenGradient(Ring);
        G.FillRect({X - 5, Y - 50, 10, 100}, Metal);
        G.FillEllipse(Ring, Metal);
        if (DoFill())
            G.FillEllipse(Circle(X, Y, 40), Brush);
        if (DoOutline())
            G.DrawEllipse(Circle(X, Y, 10), Pen);
    }

    void Xlr3() {
        const TUPRectF Body = Circle(X, Y, W / 2);
        if (DoFill())
            G.FillEllipse(Body, Brush);
        Register(C, Body, Cmd);
        const TUPRectF Ring = Circle(X, Y, 200);
        G.FillEllipse(Ring, PenGradient(Ring));
        if (DoFill())
            G.FillEllipse(Circle(X, Y, 192), Brush);
    }

    void Rj45() {
        const bool Vertical = (Cmd.OptionsAll & (1u << 29)) != 0;
        const float F = (Cmd.OptionsAll & (1u << 30)) != 0 ? 1.0f : -1.0f;
        // Offsets of the horizontal form; the vertical form swaps the axes.
        auto P = [&](float Dx, float Dy) { return Vertical ? TPointF{X + Dy, Y + Dx} : TPointF{X + Dx, Y + Dy}; };
        auto Box = [&](float Dx, float Dy, float Bw, float Bh) {
            return Vertical ? TUPRectF{X + Dy, Y + Dx, Bh, Bw} : TUPRectF{X + Dx, Y + Dy, Bw, Bh};
        };
        const TUPRectF Body = Box(-80, -65, 160, 130);
        Register(C, Body, Cmd);
        G.FillRect(Body, Brush);
        G.DrawRect(Body, PenOf(0xFF000000, 1));
        const std::vector<TPointF> Opening{P(-27, -50 * F), P(-27, -35 * F), P(-65, -35 * F), P(-65, 45 * F),
                                           P(65, 45 * F),   P(65, -35 * F),  P(27, -35 * F),  P(27, -50 * F)};
        G.FillPolygon(Opening, Solid(0xFF404040));
        const TUPBrush Led = Solid(0xFF004000);
        if (!Vertical) {
            const float Ly = F >= 0 ? -60.0f : 40.0f;
            G.FillRect({X - 75, Y + Ly, 40, 20}, Led);
            G.FillRect({X + 35, Y + Ly, 40, 20}, Led);
        } else {
            const float Lx = F >= 0 ? -60.0f : 40.0f;
            G.FillRect({X + Lx, Y - 75, 20, 40}, Led);
            G.FillRect({X + Lx, Y + 35, 20, 40}, Led);
        }
        if (Vertical && !C.HighQuality)
            return;
        const TUPPen Contact = PenOf(0xFFF0E01E, 1);
        for (int I = 0; I < 8; ++I) {
            const float D = -33.0f + 10.0f * I;
            G.DrawLine(P(D, 45 * F), P(D, 35 * F), Contact);
        }
    }

    void Madi() {
        const bool Vertical = (Cmd.OptionsAll & (1u << 29)) != 0;
        const TUPBrush Dark = Solid(0xFF404040);
        const TUPRectF Body =
            Vertical ? TUPRectF{X - 60.5f, Y - 132, 121, 264} : TUPRectF{X - 132, Y - 60.5f, 264, 121};
        G.FillRect(Body, Brush);
        Register(C, Body, Cmd);
        if (Vertical) {
            G.FillRect({X - 50, Y - 122, 101, 111}, Dark);
            G.FillRect({X - 50, Y + 10, 101, 111}, Dark);
            G.FillEllipse(Circle(X, Y - 60, 10), Brush);
            G.FillEllipse(Circle(X, Y + 60, 10), Brush);
        } else {
            G.FillRect({X - 122, Y - 50, 111, 101}, Dark);
            G.FillRect({X + 10, Y - 50, 111, 101}, Dark);
            G.FillEllipse(Circle(X - 60, Y, 10), Brush);
            G.FillEllipse(Circle(X + 60, Y, 10), Brush);
        }
    }

    void Key() {
        TKeyDrawInfo* Info = Cmd.GetKeyDrawInfo();
        if (Info == nullptr)
            return;
        Info->FaceColor = Cmd.BColor;
        TUPKeyFaceOptions Options;
        Options.Detail = C.HighQuality;
        Options.ShowAuthorised = C.ShowAuthorisedKeys;
        Options.Authorised = C.ShowAuthorisedKeys && Cmd.Resolved.KeyAuthorised;
        Options.FineDetail = C.Zoom >= 0.3f;
        Options.Scale = C.ScreenScale > 0 ? 1.0f / C.ScreenScale : 1.0f;
        G.DrawKeyFace(*Info, {std::round(X), std::round(Y)}, Options);
        const TUPRectF Face = Centred(X, Y, Info->Width, Info->Height);
        if (!(Cmd.Resolved.HasKeyObject && Cmd.Resolved.KeyNoActions))
            RegisterCtrlActions(C, Face, Cmd, 0);
        if (DoOutline())
            G.DrawRect(Face, Pen);
    }

    void Display() {
        static constexpr std::array<std::pair<float, float>, 5> Sizes{
            {{0, 0}, {275, 190}, {210, 105}, {420, 105}, {840, 105}}};
        const uint32_t Type = Cmd.OptionsAll & 0xFF;
        if (Type >= Sizes.size()) {
            LogOutOfRange(Cmd, u"display type", Type);
            return;
        }
        const TUPRectF R = Centred(X, Y, Sizes[Type].first, Sizes[Type].second);
        RegisterCtrlActions(C, R, Cmd, 0);
        if (DoFill())
            G.FillRect(R, Brush);
    }

    void Speaker() {
        const TUPRectF R = Centred(X, Y, W, H);
        TUPBrush Hatch;
        Hatch.Kind = TUPBrush::ubHatch;
        Hatch.HatchStyle = 5;
        Hatch.Color = Cmd.PenColor;
        Hatch.Color2 = Cmd.BrushColor;
        if (DoFill())
            G.FillEllipse(R, Hatch);
        if (DoOutline())
            G.DrawEllipse(R, Pen);
    }

    void Text() {
        const UnicodeString& Shown = Cmd.Resolved.HasText ? Cmd.Resolved.Text : Cmd.Text;
        if (Shown.IsEmpty())
            return;
        const TPointF A = G.Map(X, Y);
        const TPointF B = G.Map(X + W, Y + 1.5f * H);
        const TUPAlign Horz = Cmd.Facing == 1 ? TUPAlign::Near : Cmd.Facing == 2 ? TUPAlign::Far : TUPAlign::Centre;
        const int32_t PixelSize = static_cast<int32_t>(std::lround(H * C.Scale));
        if (PixelSize <= 0)
            return;
        G.DrawText(Shown, {A.X, A.Y, B.X - A.X, B.Y - A.Y}, PixelSize, Horz, TUPAlign::Centre, Cmd.BrushColor);
    }

    void Knob(float KnobR, float InnerR, bool Pointer) {
        if (DoFill())
            G.FillEllipse(Circle(X, Y, KnobR), Brush);
        G.DrawEllipse(Circle(X, Y, KnobR), Pen);
        G.DrawEllipse(Circle(X, Y, InnerR), Pen);
        if (Pointer)
            G.DrawLine({X, Y},
                       {X + KnobR * float(std::cos(120 * kDegToRad)), Y + KnobR * float(std::sin(120 * kDegToRad))},
                       Pen);
    }

    void Ring(float Radius, uint32_t Argb) {
        const TUPRectF R = Circle(X, Y, Radius);
        for (int I = 0; I < 10; ++I)
            G.FillPie(R, 36.0f * I, 25.0f, Solid(Argb));
    }

    void Encoder() {
        struct TStyle {
            float Hit, MajorFrom, MajorTo, MinorFrom, MinorTo, Knob, Inner;
        };
        static constexpr std::array<TStyle, 7> Styles{{{0, 0, 0, 0, 0, 0, 0},
                                                       {110, 110, 75, 105, 85, 80, 60},
                                                       {65, 85, 0, 85, 0, 55, 45},
                                                       {90, 90, 0, 0, 0, 80, 60},
                                                       {65, 65, 0, 0, 0, 55, 45},
                                                       {65, 65, 0, 0, 0, 55, 45},
                                                       {200, 0, 0, 0, 0, 0, 0}}};
        static constexpr std::array<uint32_t, 12> RingColours{
            0xFF0000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF80FF, 0x808080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0};
        const uint32_t Style = Cmd.OptionsAll & 0xFF;
        if (Style == 0 || Style >= Styles.size()) {
            LogOutOfRange(Cmd, u"encoder style", Style);
            return;
        }
        const TStyle& S = Styles[Style];
        if (Style == 5 && ((Cmd.OptionsAll >> 8) & 0xFF) >= RingColours.size()) {
            LogOutOfRange(Cmd, u"encoder colour", (Cmd.OptionsAll >> 8) & 0xFF);
            return;
        }
        switch (Style) {
        case 1:
        case 2:
            if (C.HighQuality)
                for (int Deg = 120; Deg <= 420; Deg += 15) {
                    const bool Major = (Deg - 120) % 30 == 0;
                    const float From = Major ? S.MajorFrom : S.MinorFrom, To = Major ? S.MajorTo : S.MinorTo;
                    const float Cs = float(std::cos(Deg * kDegToRad)), Sn = float(std::sin(Deg * kDegToRad));
                    G.DrawLine({X + From * Cs, Y + From * Sn}, {X + To * Cs, Y + To * Sn}, Pen);
                }
            Knob(S.Knob, S.Inner, true);
            break;
        case 3:
        case 4:
        case 5:
            if (C.HighQuality)
                Ring(S.MajorFrom, Style == 5 ? UPColorToArgb(RingColours[(Cmd.OptionsAll >> 8) & 0xFF]) : 0xFF808080u);
            Knob(S.Knob, S.Inner, false);
            break;
        case 6:
            Fader();
            break;
        }
        RegisterCtrlActions(C, Circle(X, Y, S.Hit), Cmd, 0);
    }

    void Fader() {
        const float Y0 = std::round(Y - 563);
        for (float D : {70, 260, 430, 610, 710, 790, 855, 920, 985, 1070}) {
            G.DrawLine({X - 130, Y0 + D}, {X - 30, Y0 + D}, Pen);
            G.DrawLine({X + 30, Y0 + D}, {X + 130, Y0 + D}, Pen);
        }
        FillOutlineRect({X - 13, Y0, 26, 1126});
        FillOutlineRect({X - 55, Y - 120, 110, 240});
        for (float D : {-80, -70, -50, -25, 0, 25, 50, 70, 80})
            G.DrawLine({X - 55, Y + D}, {X + 55, Y + D}, Pen);
        const TUPPen Black = PenOf(0xFF000000, 1);
        for (float Cy : {Y - 600, Y + 600}) {
            G.FillEllipse(Circle(X, Cy, 20), Solid(0xFF000000));
            G.DrawLine({X - 20, Cy}, {X + 20, Cy}, Black);
            G.DrawLine({X, Cy - 20}, {X, Cy + 20}, Black);
        }
    }

    void Connector() {
        const TPointF P0{X, Y};
        const float R = C.ConCircleWidth / 2.0f;
        const float S = std::max<float>(R, float(C.ConSensOffset));
        const float Cs = float(std::cos(H * kDegToRad)), Sn = float(std::sin(H * kDegToRad));
        const TPointF P1 = W > 0 ? TPointF{X + W * Cs, Y - W * Sn} : P0;
        G.DrawLine(P0, P1, Pen);
        if (R > 0) {
            const TPointF P2{P1.X + R * Cs, P1.Y - R * Sn};
            FillOutlineEllipse(Circle(P2.X, P2.Y, R));
        }
        if ((Cmd.Flags & (upfHighlighted | upfCallerState1)) != 0) {
            G.Save();
            G.RotateAt(-H, P0.X, P0.Y);
            const TUPRectF Marker{P0.X, P0.Y - S, W + R + S, 2 * S};
            G.FillRect(Marker, Solid(0x40FF0000));
            G.DrawRect(Marker, PenOf(0xFF000000, 3));
            G.Restore();
        }
        if (Selectable(C, Cmd) && Cmd.PortInfo.PortOrItem != 0) {
            if (Cmd.ConnPoints.empty())
                Cmd.ConnPoints.resize(1);
            TUPConnectionPoint& Point = Cmd.ConnPoints[0];
            Point.PointAngle = -H;
            Point.ModelPoint = P0;
            Point.DevicePoint = C.Matrix ? C.Matrix->Map(P0.X, P0.Y) : G.Map(P0.X, P0.Y);
            RegisterCmdActions(C, {P0.X, P0.Y - S, W + R + S, 2 * S}, Cmd, 0);
        }
    }

    void Tft() {
        if (C.Unit == nullptr) {
            VAQLog(0x402, u"DrawTFT - failed to draw TFT paintcmd, got NO iounit context.");
            return;
        }
        if (Cmd.PortInfo.UnitID == 0) {
            VAQLog(0x402, u"DrawTFT - failed to draw TFT paintcmd, got NO embedd context.");
            return;
        }
        const TUPRectF R{X, Y, W, H};
        Register(C, R, Cmd);
        if (!Cmd.Resolved.TFTUnitFound) {
            G.FillRect(R, Solid(UPColorToArgb(0x800000)));
            return;
        }
        ITFTView* View = Cmd.Resolved.TFTView;
        if (View == nullptr)
            return;
        Hwinfo_ns::THWPictureRef Picture = C.TFTCache != nullptr ? C.TFTCache->CachedTFTPicture(View) : nullptr;
        if (!Picture) {
            // Made later on the main thread; until then the place is grey.
            G.FillRect(R, Solid(0xFF808080));
            if (C.TFTCache != nullptr)
                C.TFTCache->RequestTFTViewCaching(View);
            return;
        }
        const float Sc = C.Scale;
        const TUPRectF Device{std::round((X + C.ViewPos.x) * Sc), std::round((Y + C.ViewPos.y) * Sc),
                              std::round(W * Sc), std::round(H * Sc)};
        G.Save();
        G.SetTransform({});
        G.DrawImage(*Picture, Device);
        G.Restore();
    }

    void ToolLine() {
        if (!DoOutline() || C.Scale <= 0)
            return;
        const float Len = W / C.Scale;
        G.DrawLine({X, Y}, {X + Len * float(std::cos(H * kDegToRad)), Y - Len * float(std::sin(H * kDegToRad))}, Pen);
    }

    void ToolText() {
        const int32_t PixelSize = static_cast<int32_t>(std::lround(H));
        if (Cmd.Text.IsEmpty() || PixelSize <= 0 || C.Scale <= 0)
            return;
        // Lines break at line feeds only; the box holds them all, one under the other.
        std::vector<std::pair<UnicodeString, TUPRectF>> Lines;
        float Width = 0, Height = 0;
        for (size_t Start = 0;;) {
            const size_t End = Cmd.Text.find(u'\n', Start);
            UnicodeString Line(Cmd.Text.substr(Start, End == UnicodeString::npos ? UnicodeString::npos : End - Start));
            const TUPRectF Size = G.MeasureText(Line.IsEmpty() ? UnicodeString(u" ") : Line, PixelSize);
            Width = std::max(Width, Size.W);
            Height += Size.H;
            Lines.emplace_back(std::move(Line), Size);
            if (End == UnicodeString::npos)
                break;
            Start = End + 1;
        }
        G.Save();
        const float Wd = Width / C.Scale, Ht = Height / C.Scale;
        G.FillRect({X, Y - Ht, Wd, Ht}, Brush);
        const TPointF A = G.Map(X, Y - Ht);
        float Top = A.Y;
        for (const auto& [Line, Size] : Lines) {
            G.DrawText(Line, {A.X, Top, Size.W, Size.H}, PixelSize, TUPAlign::Near, TUPAlign::Near, Cmd.PColor);
            Top += Size.H;
        }
        G.Restore();
    }

    void Image() {
        if (Cmd.Source == nullptr)
            return;
        const TUPRectF R{X, Y, W, H};
        Register(C, R, Cmd);
        if (Cmd.Bitmap) {
            G.DrawImage(*Cmd.Bitmap, R);
            return;
        }
        if (!Cmd.Resolved.RangeLogged) {
            Cmd.Resolved.RangeLogged = true;
            VAQLog(0x402, u"DrawWMF/Image - failed to draw image! ret(%i)", 18);
        }
    }
};

// The preparation step: state bits, caches of pen and brush, formatter colours, pictures.
void Prepare(TPaintCmdListContext& C, TPaintCmd& Cmd, uint32_t State, float Dx, float Dy) {
    Cmd.BrushColor = Cmd.BColor;
    Cmd.PenColor = Cmd.PColor;
    Cmd.PaintOffset = {static_cast<int32_t>(Dx), static_cast<int32_t>(Dy)};
    constexpr uint32_t StateBits = upsSelected | upsDropTarget;
    if (Cmd.ChangeFlags != 0 || (Cmd.Flags & StateBits) != (State & StateBits) || C.ChangeFlags != 0) {
        Cmd.Flags = (Cmd.Flags & ~StateBits) | (State & StateBits);
        Cmd.Pen.reset();
        Cmd.Brush.reset();
        Cmd.ChangeFlags = 0;
    }
    Cmd.ApplyStateFormatter(&C.Formatters);
    if (!Cmd.Brush || !Cmd.Pen) {
        const uint32_t Alpha = Cmd.BColor >> 24;
        std::unique_ptr<TUPBrush> Brush;
        if (C.HighQuality && Alpha == 0x80 && C.Scale > 0) {
            const uint32_t Opaque = Cmd.BrushColor | 0xFF000000;
            Brush = std::make_unique<TUPBrush>(Gradient(UPShade(Opaque, -40), UPShade(Opaque, 40),
                                                        {0, 0, C.ViewWidth / C.Scale, C.ViewHeight / C.Scale}, false,
                                                        true));
        } else if (C.HighQuality && Alpha == 0x81) {
            Brush = std::make_unique<TUPBrush>(Gradient(UPShade(Cmd.BrushColor, 20), UPShade(Cmd.BrushColor, -20),
                                                        {Cmd.X1 + Dx, Cmd.Y1 + Dy, Cmd.X2, Cmd.Y2}, true, false));
        } else {
            Brush = std::make_unique<TUPBrush>(Solid(Cmd.BrushColor));
        }
        Cmd.SetCaches(std::make_unique<TUPPen>(PenOf(Cmd.PenColor, Cmd.GetPenWidth())), std::move(Brush));
    }
    if (Cmd.CmdType == 23 && Cmd.Source != nullptr && !Cmd.Bitmap) {
        const bool Cache = C.CacheWMFBitmaps;
        const Platform::TRect Target{0, 0, int32_t(std::lround(Cmd.X2 * C.Scale)),
                                     int32_t(std::lround(Cmd.Y2 * C.Scale))};
        // The source renders for a canvas; the picture is drawn by the pass's canvas later.
        Platform::TBitmap Scratch;
        Scratch.SetSize(1, 1);
        Cmd.Bitmap = Cmd.Source->GetImage(&Scratch.Canvas(), Cache, Cache ? nullptr : &Target);
        // A cached request counts a use also when it yields nothing: that use goes back at once.
        if (Cache && !Cmd.Bitmap)
            Cmd.Source->ReleaseImageRef();
        Cmd.SetOwnsBitmap(!Cache && Cmd.Bitmap != nullptr);
    }
}

} // namespace

const char* CellActionTypeName(int32_t Type) {
    static constexpr std::array<const char*, 8> Names{"caUndefined", "caClick", "caDblClick", "caDragOver",
                                                      "caRClick",    "caMove",  "caUp",       "caDown"};
    return Type >= 0 && Type < int32_t(Names.size()) ? Names[Type] : "caUndefined";
}

uint32_t UPShade(uint32_t Argb, int Percent) {
    if ((Argb & 0x00FFFFFF) == 0)
        Argb |= 0x010101;
    const double F = 1.0 + Percent / 100.0;
    uint32_t Out = Argb & 0xFF000000;
    for (int Shift : {16, 8, 0}) {
        const double V = std::min(255.0, ((Argb >> Shift) & 0xFF) * F);
        Out |= static_cast<uint32_t>(V) << Shift;
    }
    return Out;
}

uint32_t UPColorToArgb(uint32_t Color) {
    return 0xFF000000 | (Color & 0xFF) << 16 | (Color & 0xFF00) | (Color >> 16 & 0xFF);
}

void RegisterCmdActions(TPaintCmdListContext& C, const TUPRectF& R, TPaintCmd& Cmd, int32_t Param) {
    if (C.CellActions == nullptr)
        return;
    if (UnitItemKey(C.DestItem) == 0) {
        AddAction(C, R, Cmd, Param, caClick);
        AddAction(C, R, Cmd, Param, caDblClick);
        AddAction(C, R, Cmd, Param, caRClick);
    }
    AddAction(C, R, Cmd, Param, caDragOver);
}

void RegisterCtrlActions(TPaintCmdListContext& C, const TUPRectF& R, TPaintCmd& Cmd, int32_t Param) {
    if (C.CellActions == nullptr || !Selectable(C, Cmd))
        return;
    AddAction(C, R, Cmd, Param, caClick);
    AddAction(C, R, Cmd, Param, caDragOver);
}

void PaintCommand(TPaintCmdListContext& C, TPaintCmd& Cmd, IUPCanvas& G, uint32_t State, float Dx, float Dy) {
    Prepare(C, Cmd, State, Dx, Dy);
    TDraw D{C, Cmd, G, Cmd.X1 + Dx, Cmd.Y1 + Dy, Cmd.X2, Cmd.Y2, *Cmd.Brush, *Cmd.Pen};
    switch (Cmd.CmdType) {
    case 1:
        D.Sens();
        break;
    case 2:
        D.Rect();
        break;
    case 3:
        D.W += Dx;
        D.H += Dy;
        D.Line();
        break;
    case 4:
        D.Ellipse();
        break;
    case 5:
        D.Slot();
        break;
    case 6:
        D.Hole();
        break;
    case 7:
        D.Screw();
        break;
    case 8:
        D.Bnc();
        break;
    case 9:
        D.Rj45();
        break;
    case 10:
        D.Madi();
        break;
    case 11:
        D.Key();
        break;
    case 12:
        D.Display();
        break;
    case 13:
        D.Speaker();
        break;
    case 14:
        D.Text();
        break;
    case 15:
        D.Encoder();
        break;
    case 16:
        D.Xlr3();
        break;
    case 18:
        D.Connector();
        break;
    case 19:
        D.Tft();
        break;
    case 20:
        D.ToolLine();
        break;
    case 21:
        D.ToolText();
        break;
    case 23:
    case 100:
        D.Image();
        break;
    case 17:
    case 25:
    case 26:
    case 27:
    case 28:
        break;
    default:
        VAQLog(0x402, u"PaintCommand - commandtype(%i/%s) not handled", static_cast<int32_t>(Cmd.CmdType),
               PaintCmdKindText(Cmd.CmdType));
        break;
    }
}

void PaintCmdList(TPaintCmdListContext& C, uint32_t Key, IUPCanvas& G, float Dx, float Dy) {
    TPaintCmdsGroup* Group = C.Store != nullptr ? C.Store->FindUnitGroup(Key) : nullptr;
    if (Group == nullptr)
        return;
    if (!Group->Sorted) {
        std::stable_sort(Group->Cmds.begin(), Group->Cmds.end(), TPaintCmd::PaintOrderLess);
        Group->Sorted = true;
    }
    for (TPaintCmd* Cmd : Group->Cmds) {
        uint32_t State = 0;
        if (Selectable(C, *Cmd)) {
            if (C.Selection.count(Cmd) != 0)
                State |= upsSelected;
            if (HasItem(*Cmd) && Cmd->PortInfo == C.DestItem && Cmd->IAType == C.DestType)
                State |= upsDropTarget;
        }
        PaintCommand(C, *Cmd, G, State, Dx, Dy);
    }
}

void PaintCmdListDrawTools(TPaintCmdListContext& C, IUPCanvas& G) {
    if (C.Store == nullptr)
        return;
    TPaintCmdsGroup& Tools = C.Store->GetToolGroup();
    std::stable_sort(Tools.Cmds.begin(), Tools.Cmds.end(), TPaintCmd::PaintOrderLess);
    for (TPaintCmd* Cmd : Tools.Cmds)
        PaintCommand(C, *Cmd, G, 0, 0, 0);
}

} // namespace Pxd_ns
