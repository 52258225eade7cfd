// TVAQPotCtrl: the rotary potentiometer control on Qt: a drawn knob over a tick scale with a caption and a value box,
// turned by mouse drag, wheel and keys.
#pragma once

#include "Components/Controls/Core/VAQPotCtrl/VAQPotGeometry.h"
#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace Vaqpot_ns {

using Platform::TColor;

class TVAQPotCtrl : public QWidget {
public:
    using TNotifyEvent = std::function<void(TVAQPotCtrl* Sender)>;
    using TGetValueStrEvent = std::function<void(TVAQPotCtrl* Sender, UnicodeString& Msg)>;

    // The colours the control starts with and goes back to when the system's look changes.
    static constexpr TColor kDefaultCtrlColor = 0xC0C0C0;
    static constexpr TColor kDefaultMarkerColorSelected = 0xF0CAA6; // RGB 166, 202, 240

    explicit TVAQPotCtrl(QWidget* parent = nullptr);
    ~TVAQPotCtrl() override;

    int32_t Position() const { return FGeometry.Position(); }
    void SetPosition(int32_t value);
    int32_t Min() const { return FGeometry.Min(); }
    void SetMin(int32_t value);
    int32_t Max() const { return FGeometry.Max(); }
    void SetMax(int32_t value);
    int32_t Scaling() const { return FGeometry.Scaling(); }
    void SetScaling(int32_t value);
    TVAQPotCtrlStyle Style() const { return FGeometry.Style(); }
    void SetStyle(TVAQPotCtrlStyle style);
    int32_t Difference() const { return FGeometry.Difference(); }
    int32_t PotSize() const { return FGeometry.PotSize(); }
    void SetPotSize(int32_t value);
    int32_t PotX() const { return FGeometry.PotX(); }
    void SetPotX(int32_t value);
    int32_t PotY() const { return FGeometry.PotY(); }
    void SetPotY(int32_t value);
    int32_t ScalaSize() const { return FGeometry.ScalaSize(); }
    void SetScalaSize(int32_t value);
    int32_t Effect3D() const { return FEffect3D; }
    // Held within −100 to 100.
    void SetEffect3D(int32_t value);
    int32_t ValueFieldLength() const { return FValueFieldLength; }
    void SetValueFieldLength(int32_t value);

    // FG, Ctrl, Border, Marker and MarkerSelected resolve a system colour when stored; BG is stored as given.
    TColor FGColor() const { return FFgColor; }
    void SetFGColor(TColor c);
    TColor BGColor() const { return FBgColor; }
    void SetBGColor(TColor c);
    TColor CtrlColor() const { return FCtrlColor; }
    void SetCtrlColor(TColor c);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor c);
    TColor MarkerColor() const { return FMarkerColor; }
    void SetMarkerColor(TColor c);
    TColor MarkerColorSelected() const { return FMarkerColorSelected; }
    void SetMarkerColorSelected(TColor c);

    const UnicodeString& Caption() const { return FCaption; }
    void SetCaption(const UnicodeString& text);
    const UnicodeString& Units() const { return FUnits; }
    void SetUnits(const UnicodeString& text);
    const UnicodeString& MinStr() const { return FMinStr; }
    void SetMinStr(const UnicodeString& text);
    bool DisableHideValue() const { return FDisableHideValue; }
    void SetDisableHideValue(bool on);
    // While a background picture is assigned the background is not cleared (the picture is not drawn).
    bool HasBG() const { return FHasBG; }
    void SetBG(bool assigned);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool on);
    bool SimpleMarker() const { return FSimpleMarker; }
    void SetSimpleMarker(bool on);
    bool ChangeImmediate() const { return FChangeImmediate; }
    void SetChangeImmediate(bool on) { FChangeImmediate = on; }
    bool Sliding() const { return FSliding; }
    bool HasFocus() const { return FHasFocus; }

    const TVAQPotGeometry& Geometry() const { return FGeometry; }
    TPotPoint ValueToPoint(int64_t value, double radius) const { return FGeometry.ValueToPoint(value, radius); }

    // The frame as the next paint shows it, drawn now into the off-screen image.
    const QImage& RenderImage();
    // The value box's text as the last frame drew it.
    const UnicodeString& ShownValueText() const { return FShownValueText; }

    TNotifyEvent OnChange;
    TNotifyEvent OnRClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TGetValueStrEvent OnGetValueStr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Changed(bool commit);
    void Notify(TPotNotify notify);
    void ResetColors();
    void Repaint();
    void Paint(QImage& image);
    void PaintKnob(class QPainter& p, int32_t radius);
    void PaintMarker(class QPainter& p, int32_t radius);
    void PaintFocusMarker(class QPainter& p, int32_t radius, Platform::TPoint from, Platform::TPoint to);
    void PaintPulseDot(QImage& image, int32_t radius);

    TVAQPotGeometry FGeometry;
    int32_t FEffect3D = 100;
    int32_t FValueFieldLength = 50;
    TColor FFgColor = 0;
    TColor FBgColor = 0;
    TColor FCtrlColor = 0;
    TColor FBorderColor = 0;
    TColor FMarkerColor = 0;
    TColor FMarkerColorSelected = 0;
    UnicodeString FCaption;
    UnicodeString FUnits;
    UnicodeString FMinStr;
    UnicodeString FShownValueText;
    bool FDisableHideValue = false;
    bool FHasBG = false;
    bool FBorderVisible = false;
    bool FSimpleMarker = false;
    bool FChangeImmediate = false;
    bool FSliding = false;
    bool FHasFocus = false;
    bool FDestroying = false;
    QImage FImage;
};

} // namespace Vaqpot_ns
