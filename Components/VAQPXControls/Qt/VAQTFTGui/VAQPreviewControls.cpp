// The key face preview control.
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQPreviewControls.h"

#include "Components/Controls/Qt/Forms/VAQQtScreens.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQKeyFaceDrawer.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQUtil/VAQColors.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace Pxd_ns {

namespace {

// Key records of every function block of the part.
constexpr uint32_t PreviewAllBlocks = 0xFFFFFFFF;
// The label's line separator in key texts.
constexpr char16_t PreviewLineSeparator = u'\\';
// The size of a key preview made without one: half the default key box.
constexpr int PreviewDefaultSide = 95;
// Dots per inch of a screen that reports none.
constexpr int PreviewDefaultDpi = 96;

} // namespace

TVAQKeyDrawCtrl::TVAQKeyDrawCtrl(QWidget* Parent) : QWidget(Parent) {
    // No size of its own yet: the preferred size, half the default key (95 x 95).
    resize(0, 0);
    FInfo.Text.Assign({}, PreviewLineSeparator);
    ReadShape();
}

void TVAQKeyDrawCtrl::SetPartSource(Hwinfo_ns::IHWInfo* Part) {
    if (Part == FPart && FCarrier == nullptr)
        return;
    FCarrier = nullptr;
    FKey = nullptr;
    FPart = Part;
    FKeyIndex = 0;
    ReadShape();
}

void TVAQKeyDrawCtrl::SetKeyCarrier(IKeyCarrier* Carrier) {
    if (Carrier == FCarrier && FPart == nullptr)
        return;
    FPart = nullptr;
    FCarrier = Carrier;
    FKeyIndex = 0;
    FKey = FCarrier != nullptr ? FCarrier->GetKeyByIndex(0) : nullptr;
    ReadShape();
}

void TVAQKeyDrawCtrl::SetKeyIndex(int32_t Index) {
    if (FCarrier == nullptr) {
        if (Index == FKeyIndex)
            return;
        FKeyIndex = Index;
        ReadShape();
        return;
    }
    if (Index == FKeyIndex && FKey != nullptr)
        return;
    FKeyIndex = Index;
    FKey = Index >= 0 ? FCarrier->GetKeyByIndex(static_cast<uint32_t>(Index)) : nullptr;
    ReadShape();
}

void TVAQKeyDrawCtrl::SetKeyText(const UnicodeString& Text) {
    if (Text == FKeyText)
        return;
    FKeyText = Text;
    FInfo.Text.Assign(std::u16string_view(FKeyText), PreviewLineSeparator);
    update();
}

void TVAQKeyDrawCtrl::SetDefaultText(const UnicodeString& Text) {
    FDefaultText = Text;
}

void TVAQKeyDrawCtrl::SetDefaultTextColor(uint32_t Color) {
    FDefaultTextColor = Color;
}

void TVAQKeyDrawCtrl::SetKeyBorderSize(float Size) {
    if (Size == FKeyBorderSize)
        return;
    FKeyBorderSize = Size;
    FInfo.BorderSize = Size;
    update();
}

void TVAQKeyDrawCtrl::SetKeyBorderColor(uint32_t Color) {
    if (Color == FKeyBorderColor)
        return;
    FKeyBorderColor = Color;
    FInfo.BorderColor = Vaqpaint_ns::ColorToARGB(Color);
    update();
}

void TVAQKeyDrawCtrl::SetKeyFaceColor(uint32_t Color) {
    if (FKeyFaceColorSet && Color == FKeyFaceColor)
        return;
    FKeyFaceColor = Color;
    FKeyFaceColorSet = true;
    FInfo.FaceColor = Vaqpaint_ns::ColorToARGB(Color);
    update();
}

void TVAQKeyDrawCtrl::SetScreens(const Vaqforms_ns::IVAQScreens* Screens) {
    if (Screens == FScreens)
        return;
    FScreens = Screens;
    update();
}

TKeyFaceOptions TVAQKeyDrawCtrl::DrawOptions() const {
    int Dpi = FScreens != nullptr ? FScreens->PixelsPerInch() : Vaqforms_ns::TVAQQtScreens().PixelsPerInch();
    // A screen that reports no density is taken as the usual one.
    if (Dpi <= 0)
        Dpi = PreviewDefaultDpi;
    TKeyFaceOptions Options = TKeyFaceOptions::ForDpi(static_cast<uint32_t>(Dpi));
    // Font sizes in points come out in drawing units of 0.1 mm.
    Options.Scale = 254.0f / static_cast<float>(Dpi);
    return Options;
}

void TVAQKeyDrawCtrl::ReadShape() {
    // The placeholder's own border and colours stay; the shape is the key's (or the defaults).
    TKeyDrawInfo Info;
    Info.Text = FInfo.Text;
    Info.BorderSize = FKeyBorderSize;
    Info.BorderColor = Vaqpaint_ns::ColorToARGB(FKeyBorderColor);
    Info.FaceColor = FInfo.FaceColor;
    if (FKey != nullptr) {
        ReadKeyTypeShape(FKey, Info);
    } else if (FCarrier == nullptr && FPart != nullptr && FKeyIndex > 0) {
        if (Hwinfo_ns::IHWInfo* Record =
                Hwinfo_ns::THWInfoDBQueries(FPart->GetHWInfoDB()).GetKey(FPart, FKeyIndex, PreviewAllBlocks))
            ReadKeyTypeShape(Record, Info);
    }
    FInfo = Info;
    FitSize();
    update();
}

void TVAQKeyDrawCtrl::FitSize() {
    if (FFitting)
        return;
    FFitting = true;
    if (height() <= 0)
        resize(PreviewDefaultSide, PreviewDefaultSide);
    const int32_t BoxWidth = KeyRound(double{FInfo.Width} + FInfo.BorderSize);
    const int32_t BoxHeight = KeyRound(double{FInfo.Height} + FInfo.BorderSize);
    if (BoxWidth > 0 && BoxHeight > 0) {
        FFitScale = static_cast<float>(width()) / static_cast<float>(BoxWidth);
        resize(width(), std::clamp(KeyRound(static_cast<double>(BoxHeight) * FFitScale), 0, QWIDGETSIZE_MAX));
    }
    FFitting = false;
}

void TVAQKeyDrawCtrl::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // The width decides the scale: a new width fits the height again.
    if (Event->size().width() != Event->oldSize().width())
        FitSize();
}

void TVAQKeyDrawCtrl::paintEvent(QPaintEvent*) {
    const bool IOUnitCarrier = [this] {
        auto* OnUnit = FCarrier != nullptr ? dynamic_cast<IKeyCarrierImpl*>(FCarrier) : nullptr;
        return OnUnit != nullptr && OnUnit->GetIOUnit() != nullptr;
    }();
    if (FKey != nullptr && !IOUnitCarrier)
        return;
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The placeholder and a key alike: scaled to the control's width, fonts in drawing units.
    Painter.scale(FFitScale, FFitScale);
    const TKeyFaceOptions Options = DrawOptions();
    const QPointF Centre(KeyRound((double{FInfo.Width} + FInfo.BorderSize) / 2),
                         KeyRound((double{FInfo.Height} + FInfo.BorderSize) / 2));
    if (FKey != nullptr) {
        DrawKey(Painter, Centre, FKey, Options);
        return;
    }
    TKeyDrawInfo Placeholder = FInfo;
    if (!FKeyFaceColorSet)
        Placeholder.FaceColor = Vaqpaint_ns::GetPaletteColor(0, 0xFFDDDDDD);
    KeyFaceDrawer().DrawKeyFace(Painter, Placeholder, Centre, Options);
}

} // namespace Pxd_ns
