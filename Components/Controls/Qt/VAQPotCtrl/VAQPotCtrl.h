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

    int32_t Position() const { return geometry_.Position(); }
    void SetPosition(int32_t value);
    int32_t Min() const { return geometry_.Min(); }
    void SetMin(int32_t value);
    int32_t Max() const { return geometry_.Max(); }
    void SetMax(int32_t value);
    int32_t Scaling() const { return geometry_.Scaling(); }
    void SetScaling(int32_t value);
    TVAQPotCtrlStyle Style() const { return geometry_.Style(); }
    void SetStyle(TVAQPotCtrlStyle style);
    int32_t Difference() const { return geometry_.Difference(); }
    int32_t PotSize() const { return geometry_.PotSize(); }
    void SetPotSize(int32_t value);
    int32_t PotX() const { return geometry_.PotX(); }
    void SetPotX(int32_t value);
    int32_t PotY() const { return geometry_.PotY(); }
    void SetPotY(int32_t value);
    int32_t ScalaSize() const { return geometry_.ScalaSize(); }
    void SetScalaSize(int32_t value);
    int32_t Effect3D() const { return effect3D_; }
    // Held within −100 to 100.
    void SetEffect3D(int32_t value);
    int32_t ValueFieldLength() const { return valueFieldLength_; }
    void SetValueFieldLength(int32_t value);

    // FG, Ctrl, Border, Marker and MarkerSelected resolve a system colour when stored; BG is stored as given.
    TColor FGColor() const { return fgColor_; }
    void SetFGColor(TColor c);
    TColor BGColor() const { return bgColor_; }
    void SetBGColor(TColor c);
    TColor CtrlColor() const { return ctrlColor_; }
    void SetCtrlColor(TColor c);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor c);
    TColor MarkerColor() const { return markerColor_; }
    void SetMarkerColor(TColor c);
    TColor MarkerColorSelected() const { return markerColorSelected_; }
    void SetMarkerColorSelected(TColor c);

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& text);
    const UnicodeString& Units() const { return units_; }
    void SetUnits(const UnicodeString& text);
    const UnicodeString& MinStr() const { return minStr_; }
    void SetMinStr(const UnicodeString& text);
    bool DisableHideValue() const { return disableHideValue_; }
    void SetDisableHideValue(bool on);
    // While a background picture is assigned the background is not cleared (the picture is not drawn).
    bool HasBG() const { return hasBG_; }
    void SetBG(bool assigned);
    bool BorderVisible() const { return borderVisible_; }
    void SetBorderVisible(bool on);
    bool SimpleMarker() const { return simpleMarker_; }
    void SetSimpleMarker(bool on);
    bool ChangeImmediate() const { return changeImmediate_; }
    void SetChangeImmediate(bool on) { changeImmediate_ = on; }
    bool Sliding() const { return sliding_; }
    bool HasFocus() const { return hasFocus_; }

    const TVAQPotGeometry& Geometry() const { return geometry_; }
    TPotPoint ValueToPoint(int64_t value, double radius) const { return geometry_.ValueToPoint(value, radius); }

    // The frame as the next paint shows it, drawn now into the off-screen image.
    const QImage& RenderImage();
    // The value box's text as the last frame drew it.
    const UnicodeString& ShownValueText() const { return shownValueText_; }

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
    void PaintPulseDot(QImage& image, int32_t radius);

    TVAQPotGeometry geometry_;
    int32_t effect3D_ = 100;
    int32_t valueFieldLength_ = 50;
    TColor fgColor_ = 0;
    TColor bgColor_ = 0;
    TColor ctrlColor_ = 0;
    TColor borderColor_ = 0;
    TColor markerColor_ = 0;
    TColor markerColorSelected_ = 0;
    UnicodeString caption_;
    UnicodeString units_;
    UnicodeString minStr_;
    UnicodeString shownValueText_;
    bool disableHideValue_ = false;
    bool hasBG_ = false;
    bool borderVisible_ = false;
    bool simpleMarker_ = false;
    bool changeImmediate_ = false;
    bool sliding_ = false;
    bool hasFocus_ = false;
    bool destroying_ = false;
    QImage image_;
};

} // namespace Vaqpot_ns
