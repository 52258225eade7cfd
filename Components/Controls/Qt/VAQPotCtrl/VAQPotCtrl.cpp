// The rotary potentiometer control on Qt: input mapped onto the geometry, and the knob painted off-screen.
#include "Components/Controls/Qt/VAQPotCtrl/VAQPotCtrl.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQColors.h"
#include "VAQUtil/VAQDbgHelp.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Vaqpot_ns {

namespace {

QString PotQString(const UnicodeString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QColor PotQColor(TColor c) {
    const uint32_t rgb = Platform::ColorToRGB(c);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

TColor PotResolved(TColor c) {
    return static_cast<TColor>(Platform::ColorToRGB(c));
}

const QColor kPotGrey(128, 128, 128);
const QColor kPotSilver(192, 192, 192);

TPotKey PotKeyOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return TPotKey::kpLeft;
    case Qt::Key_Right:
        return TPotKey::kpRight;
    case Qt::Key_Up:
        return TPotKey::kpUp;
    case Qt::Key_Down:
        return TPotKey::kpDown;
    case Qt::Key_PageUp:
        return TPotKey::kpPageUp;
    case Qt::Key_PageDown:
        return TPotKey::kpPageDown;
    case Qt::Key_Home:
        return TPotKey::kpHome;
    case Qt::Key_End:
        return TPotKey::kpEnd;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TPotKey::kpEnter;
    default:
        return TPotKey::kpOther;
    }
}

// A size property as the painter takes it: nothing below 0 and nothing far beyond the control.
int32_t PotPaintSize(int32_t value, int32_t limit) {
    return std::clamp(value, 0, std::max(limit, 0));
}

// Relative luminance of a colour (0 black, 1 white), as the accessibility guidelines define it.
double Luminance(const QColor& c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Where a knob's luminance is this or more, a dark marker stands out by 3:1, below it a light one.
constexpr double kFocusMarkerSwitch = 0.23;

} // namespace

TVAQPotCtrl::TVAQPotCtrl(QWidget* parent) : QWidget(parent) {
    ResetColors();
    resize(100, 30);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TVAQPotCtrl::~TVAQPotCtrl() {
    FDestroying = true;
    OnChange = nullptr;
    OnRClick = nullptr;
    OnEnter = nullptr;
    OnExit = nullptr;
    OnGetValueStr = nullptr;
}

void TVAQPotCtrl::ResetColors() {
    FBgColor = Platform::clBtnFace;
    FCtrlColor = kDefaultCtrlColor;
    FFgColor = PotResolved(Platform::clWindowText);
    FMarkerColor = PotResolved(Platform::clWindowText);
    FBorderColor = Platform::clWhite;
    FMarkerColorSelected = kDefaultMarkerColorSelected;
}

void TVAQPotCtrl::Repaint() {
    if (!FDestroying)
        update();
}

void TVAQPotCtrl::Changed(bool commit) {
    if ((commit || FChangeImmediate) && OnChange)
        OnChange(this);
    Repaint();
}

void TVAQPotCtrl::Notify(TPotNotify notify) {
    if (notify != TPotNotify::pnNone)
        Changed(notify == TPotNotify::pnCommit);
}

void TVAQPotCtrl::SetPosition(int32_t value) {
    if (FGeometry.SetPosition(value))
        Changed(false);
}

void TVAQPotCtrl::SetMin(int32_t value) {
    if (FGeometry.SetMin(value))
        Changed(false);
}

void TVAQPotCtrl::SetMax(int32_t value) {
    if (FGeometry.SetMax(value))
        Changed(false);
}

void TVAQPotCtrl::SetScaling(int32_t value) {
    FGeometry.SetScaling(value);
    Repaint();
}

void TVAQPotCtrl::SetStyle(TVAQPotCtrlStyle style) {
    FGeometry.SetStyle(style);
    Repaint();
}

void TVAQPotCtrl::SetPotSize(int32_t value) {
    FGeometry.SetPotSize(value);
    Repaint();
}

void TVAQPotCtrl::SetPotX(int32_t value) {
    FGeometry.SetPotX(value);
    Repaint();
}

void TVAQPotCtrl::SetPotY(int32_t value) {
    FGeometry.SetPotY(value);
    Repaint();
}

void TVAQPotCtrl::SetScalaSize(int32_t value) {
    FGeometry.SetScalaSize(value);
    Repaint();
}

void TVAQPotCtrl::SetEffect3D(int32_t value) {
    FEffect3D = std::clamp(value, -100, 100);
    Repaint();
}

void TVAQPotCtrl::SetValueFieldLength(int32_t value) {
    FValueFieldLength = value;
    Repaint();
}

void TVAQPotCtrl::SetFGColor(TColor c) {
    FFgColor = PotResolved(c);
    Repaint();
}

void TVAQPotCtrl::SetBGColor(TColor c) {
    FBgColor = c;
    Repaint();
}

void TVAQPotCtrl::SetCtrlColor(TColor c) {
    FCtrlColor = PotResolved(c);
    Repaint();
}

void TVAQPotCtrl::SetBorderColor(TColor c) {
    FBorderColor = PotResolved(c);
    Repaint();
}

void TVAQPotCtrl::SetMarkerColor(TColor c) {
    FMarkerColor = PotResolved(c);
    Repaint();
}

void TVAQPotCtrl::SetMarkerColorSelected(TColor c) {
    FMarkerColorSelected = PotResolved(c);
    Repaint();
}

void TVAQPotCtrl::SetCaption(const UnicodeString& text) {
    FCaption = text;
    Repaint();
}

void TVAQPotCtrl::SetUnits(const UnicodeString& text) {
    FUnits = text;
    Repaint();
}

void TVAQPotCtrl::SetMinStr(const UnicodeString& text) {
    FMinStr = text;
    Repaint();
}

void TVAQPotCtrl::SetDisableHideValue(bool on) {
    FDisableHideValue = on;
    Repaint();
}

void TVAQPotCtrl::SetBG(bool assigned) {
    FHasBG = assigned;
    Repaint();
}

void TVAQPotCtrl::SetBorderVisible(bool on) {
    FBorderVisible = on;
    Repaint();
}

void TVAQPotCtrl::SetSimpleMarker(bool on) {
    FSimpleMarker = on;
    Repaint();
}

// ---- Input ----

void TVAQPotCtrl::mousePressEvent(QMouseEvent* e) {
    if (!isEnabled())
        return;
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        if (FGeometry.InScaleSquare(pt.x(), pt.y())) {
            setFocus(Qt::MouseFocusReason);
            FSliding = true;
            FGeometry.BeginDrag(pt.x());
        }
        Repaint();
    } else if (e->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
        if (OnRClick)
            OnRClick(this);
    }
}

void TVAQPotCtrl::mouseMoveEvent(QMouseEvent* e) {
    if (!isEnabled() || !FSliding)
        return;
    if (e->buttons() & Qt::LeftButton) {
        const QPoint pt = e->position().toPoint();
        FGeometry.Drag((e->modifiers() & Qt::ShiftModifier) != 0, pt.x(), pt.y());
        Changed(false);
    } else {
        // The button went up outside our sight: the drag ends without a commit.
        FSliding = false;
    }
}

void TVAQPotCtrl::mouseReleaseEvent(QMouseEvent* e) {
    if (!isEnabled() || !FHasFocus || e->button() != Qt::LeftButton)
        return;
    FSliding = false;
    Changed(true);
}

void TVAQPotCtrl::leaveEvent(QEvent* e) {
    if (!FSliding && FHasFocus) {
        Changed(true);
        return;
    }
    Vaqinfo_ns::TVAQExceptionStruct guard("Components\\Controls\\VAQPotCtrl\\VAQPotCtrl", "TVAQPotCtrl::WndProc", 82,
                                          "TCustomControl::WndProc(Msg)");
    try {
        guard.Call([&] { QWidget::leaveEvent(e); });
    } catch (...) {
        // Reported by the guard; nothing may leave into the event loop.
    }
}

void TVAQPotCtrl::wheelEvent(QWheelEvent* e) {
    if (!isEnabled())
        return;
    setFocus(Qt::MouseFocusReason);
    const int32_t notches = e->angleDelta().y() / 120;
    FGeometry.Wheel(notches, (e->buttons() & Qt::LeftButton) != 0);
    Changed(false);
    e->accept();
}

void TVAQPotCtrl::keyPressEvent(QKeyEvent* e) {
    if (!isEnabled()) {
        QWidget::keyPressEvent(e);
        return;
    }
    const TPotKeyResult result = FGeometry.Key(PotKeyOf(e->key()));
    Notify(result.Notify);
    if (result.Handled)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void TVAQPotCtrl::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (!isEnabled())
        return;
    FHasFocus = true;
    if (OnEnter)
        OnEnter(this);
    Repaint();
}

void TVAQPotCtrl::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    if (!isEnabled())
        return;
    FHasFocus = false;
    Changed(true);
    if (OnExit)
        OnExit(this);
}

void TVAQPotCtrl::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
        ResetColors();
        Repaint();
    }
    QWidget::changeEvent(e);
}

bool TVAQPotCtrl::event(QEvent* e) {
    if (e->type() == QEvent::ThemeChange) {
        ResetColors();
        Repaint();
    }
    return QWidget::event(e);
}

// ---- Painting ----

void TVAQPotCtrl::paintEvent(QPaintEvent*) {
    Paint(FImage);
    QPainter p(this);
    p.drawImage(0, 0, FImage);
}

const QImage& TVAQPotCtrl::RenderImage() {
    Paint(FImage);
    return FImage;
}

void TVAQPotCtrl::Paint(QImage& image) {
    const int32_t w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    if (image.width() != w || image.height() != h) {
        image = QImage(w, h, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    QPainter p(&image);
    if (!FHasBG)
        p.fillRect(0, 0, w, h, PotQColor(FBgColor));
    if (FBorderVisible) {
        // Etched: a sunken outer edge and a raised inner one.
        const QColor shadow = PotQColor(Platform::clBtnShadow), light = PotQColor(Platform::clBtnHighlight);
        p.setPen(shadow);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(w - 2, 1, w - 2, h - 2);
        p.setPen(light);
        p.drawLine(1, 1, w - 3, 1);
        p.drawLine(1, 1, 1, h - 3);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
    }
    p.setFont(font());
    const QFontMetrics metrics(font());
    const int32_t t = metrics.height();
    const bool enabled = isEnabled();
    if (!FCaption.empty()) {
        p.setPen(enabled ? PotQColor(Platform::clWindowText) : kPotGrey);
        p.drawText(QPoint(5, h / 2 - t / 2 + metrics.ascent()), PotQString(FCaption));
    }

    // The value box and its text.
    const int64_t potY = FGeometry.PotY();
    UnicodeString text;
    QColor textColour = PotQColor(Platform::clWindowText);
    if (!enabled && !FDisableHideValue) {
        text = u"-";
        textColour = kPotGrey;
    } else if (!FMinStr.empty() && FGeometry.Position() == FGeometry.Min()) {
        text = FMinStr;
    } else {
        text = Platform::Format(u"%d %s", FGeometry.Position(), FUnits);
        if (OnGetValueStr)
            OnGetValueStr(this, text);
    }
    FShownValueText = text;
    const int32_t fieldLength = PotPaintSize(FValueFieldLength, w - 10);
    const int32_t limit = 2 * std::max(w, h);
    const int32_t radius = PotPaintSize(FGeometry.PotSize(), limit);
    const int32_t scala = PotPaintSize(FGeometry.ScalaSize(), limit);
    // Nothing of a knob whose square lies wholly outside the control is drawn.
    const int64_t reach = std::max(radius, scala) + 2;
    const int64_t cx = FGeometry.PotX(), cy = FGeometry.PotY();
    const bool knobShown = !(cx + reach < 0 || cx - reach >= w || cy + reach < 0 || cy - reach >= h);
    if (fieldLength > 0) {
        const int32_t right = w - 10;
        const int32_t top = SaturateToInt32(static_cast<double>(potY) - 0.7 * t);
        const int32_t bottom = SaturateToInt32(static_cast<double>(potY) + 0.7 * t);
        // The box begins right of the knob's square where the two would meet, so that the knob never covers it;
        // it narrows when the knob leaves it less than its length.
        int64_t from = static_cast<int64_t>(w) - fieldLength - 10;
        if (knobShown && cy - reach < bottom && cy + reach >= top && cx - reach < right)
            from = std::max(from, cx + reach + 1);
        const int32_t left = static_cast<int32_t>(std::min<int64_t>(from, right));
        if (right - left > 2 && bottom > top && top < h && bottom > 0) {
            const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
            p.fillRect(box, PotQColor(FBgColor));
            p.setPen(PotQColor(FFgColor));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
            // The text right-aligned 2 px inside the frame and centred in the box's height; a text too long for the
            // box loses its end, never its leading characters.
            constexpr int32_t padding = 2;
            const QRect inside =
                QRect(left, top, right - left, bottom - top).adjusted(padding + 1, 1, -padding - 1, -1);
            const QString shown = metrics.elidedText(PotQString(text), Qt::ElideRight, std::max(inside.width(), 0));
            p.setClipRect(inside);
            p.setPen(textColour);
            p.drawText(inside, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shown);
            p.setClipping(false);
        }
    }

    if (!knobShown)
        return;
    if (FGeometry.Style() == dpsNormal) {
        if (scala > 0) {
            const double step = std::max(static_cast<double>(FGeometry.Sweep()) / FGeometry.Range(), 15.0);
            p.setPen(QPen(PotQColor(FFgColor), 1));
            p.setRenderHint(QPainter::Antialiasing, true);
            for (double a = FGeometry.StartAngle(); a <= 360 - FGeometry.StartAngle(); a += step) {
                const Platform::TPoint from = FGeometry.AngleToPoint(a, radius + 2);
                const Platform::TPoint to = FGeometry.AngleToPoint(a, scala);
                p.drawLine(from.x, from.y, to.x, to.y);
            }
        }
        if (radius > 0) {
            PaintKnob(p, radius);
            PaintMarker(p, radius);
        }
        return;
    }
    if (radius > 0) {
        PaintKnob(p, radius);
        p.end();
        PaintPulseDot(image, radius);
    }
}

void TVAQPotCtrl::PaintKnob(QPainter& p, int32_t radius) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setPen(Qt::NoPen);
    const float e = isEnabled() ? static_cast<float>(FEffect3D) : 0.0f;
    const QColor light = PotQColor(Vaqpaint_ns::ScaleColor(FCtrlColor, e));
    const QColor dark = PotQColor(Vaqpaint_ns::ScaleColor(FCtrlColor, -e));
    auto gradient = [&](const QRectF& over) {
        QLinearGradient g(over.topLeft(), over.bottomRight());
        g.setColorAt(0, light);
        g.setColorAt(1, dark);
        return g;
    };
    const double cx = FGeometry.PotX(), cy = FGeometry.PotY(), r = radius;
    const QRectF knob(cx - r, cy - r, 2 * r, 2 * r);
    p.setBrush(gradient(knob));
    p.drawEllipse(knob);
    // Seven grip dots that turn with the value.
    const double at = FGeometry.ValueToPoint(FGeometry.Position(), r).Angle * TVAQPotGeometry::kRadToDeg;
    const double dot = 0.33 * r;
    for (int i = 0; i < 7; ++i) {
        const double a = (at + i * 360.0 / 7) * TVAQPotGeometry::kDegToRad;
        const QRectF box(cx + std::sin(-a) * 0.7 * r - dot, cy + std::cos(-a) * 0.7 * r - dot, 2 * dot, 2 * dot);
        p.setBrush(gradient(box));
        p.drawEllipse(box);
    }
    // The cap: a tenth smaller on every side, its gradient over the whole knob.
    p.setBrush(gradient(knob));
    p.drawEllipse(knob.adjusted(0.1 * r, 0.1 * r, -0.1 * r, -0.1 * r));
    p.setBrush(Qt::NoBrush);
}

void TVAQPotCtrl::PaintMarker(QPainter& p, int32_t radius) {
    const TPotPoint from = FGeometry.ValueToPoint(FGeometry.Position(), 4);
    const TPotPoint to = FGeometry.ValueToPoint(FGeometry.Position(), radius - 4);
    if (FSimpleMarker) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kPotGrey, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from.Pt.x, from.Pt.y, to.Pt.x, to.Pt.y);
        p.setPen(QPen(kPotSilver, 1));
        p.drawLine(from.Pt.x, from.Pt.y, to.Pt.x, to.Pt.y);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    if (FHasFocus) {
        PaintFocusMarker(p, radius, from.Pt, to.Pt);
        return;
    }
    // The shade follows the angle in radians, so it barely moves; that is the look the control always had.
    const int32_t s = (static_cast<int32_t>(from.Angle) - FGeometry.StartAngle()) % 180 / 2;
    const TColor colour = FMarkerColor;
    const float shade = static_cast<float>(s) * 10.0f / 9.0f;
    p.setPen(QPen(PotQColor(Vaqpaint_ns::ScaleColor(colour, -shade)), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from.Pt.x, from.Pt.y, to.Pt.x, to.Pt.y);
    p.setPen(QPen(PotQColor(Vaqpaint_ns::ScaleColor(colour, shade)), 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from.Pt.x, from.Pt.y, to.Pt.x, to.Pt.y);
}

void TVAQPotCtrl::PaintFocusMarker(QPainter& p, int32_t radius, Platform::TPoint from, Platform::TPoint to) {
    // The knob runs from light to dark: each stretch of the focus marker is drawn dark over the knob's light part
    // and light over its dark part, so that it stands out by 3:1 or more, in the hue of the selected marker colour
    // where that keeps the contrast.
    QColor dark = PotQColor(Vaqpaint_ns::ScaleColor(FMarkerColorSelected, -80.0f));
    if (Luminance(dark) > 0.03)
        dark = QColor(0, 0, 0);
    QColor light = PotQColor(Vaqpaint_ns::ScaleColor(FMarkerColorSelected, 25.0f));
    if (Luminance(light) < 0.7)
        light = QColor(255, 255, 255);
    const float e = isEnabled() ? static_cast<float>(FEffect3D) : 0.0f;
    const QColor knobLight = PotQColor(Vaqpaint_ns::ScaleColor(FCtrlColor, e));
    const QColor knobDark = PotQColor(Vaqpaint_ns::ScaleColor(FCtrlColor, -e));
    const double left = FGeometry.PotX() - radius, top = FGeometry.PotY() - radius;
    // The knob's colour at a point: its gradient runs from the top left corner to the bottom right one.
    const auto knobAt = [&](double x, double y) {
        const double t = std::clamp(((x - left) + (y - top)) / (4.0 * radius), 0.0, 1.0);
        const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        return QColor(mix(knobLight.red(), knobDark.red()), mix(knobLight.green(), knobDark.green()),
                      mix(knobLight.blue(), knobDark.blue()));
    };
    constexpr int kStretches = 8;
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    for (int i = 0; i < kStretches; ++i) {
        const double a = double(i) / kStretches, b = double(i + 1) / kStretches, m = (a + b) / 2;
        const QColor knob = knobAt(from.x + m * dx, from.y + m * dy);
        p.setPen(QPen(Luminance(knob) >= kFocusMarkerSwitch ? dark : light, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(from.x + a * dx, from.y + a * dy), QPointF(from.x + b * dx, from.y + b * dy));
    }
}

void TVAQPotCtrl::PaintPulseDot(QImage& image, int32_t radius) {
    // W white, S silver, G grey, blank untouched; rows and columns from −2 to +2 around the point.
    static constexpr char kDot[5][6] = {" WWS ", "WWSSG", "WSSSG", "WSSGG", " GGG "};
    const Platform::TPoint c = FGeometry.ValueToPoint(FGeometry.Position(), 0.75 * radius).Pt;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            const char k = kDot[row][col];
            const int64_t x = int64_t{c.x} + col - 2, y = int64_t{c.y} + row - 2;
            if (k == ' ' || x < 0 || y < 0 || x >= image.width() || y >= image.height())
                continue;
            const QRgb rgb = k == 'W' ? qRgb(255, 255, 255) : (k == 'S' ? qRgb(192, 192, 192) : qRgb(128, 128, 128));
            image.setPixel(static_cast<int>(x), static_cast<int>(y), rgb);
        }
}

} // namespace Vaqpot_ns
