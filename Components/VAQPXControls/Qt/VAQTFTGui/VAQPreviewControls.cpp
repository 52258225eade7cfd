// The TFT view and key face preview controls.
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQPreviewControls.h"

#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Database/HWInfoDBQueries.h"

#include <QPainter>

#include <algorithm>

namespace Pxd_ns {

namespace {

// Key records of every function block of the part.
constexpr uint32_t PreviewAllBlocks = 0xFFFFFFFF;
// The label's line separator in key texts.
constexpr char16_t PreviewLineSeparator = u'\\';

} // namespace

TTFTConfigCtrl::TTFTConfigCtrl(QWidget* Parent) : QWidget(Parent) {
    resize(300, 200);
}

void TTFTConfigCtrl::SetTFTView(ITFTView* View) {
    FView = View;
    update();
}

void TTFTConfigCtrl::paintEvent(QPaintEvent*) {
    if (FView == nullptr)
        return;
    QPainter Painter(this);
    // The drawer scales the view's picture into the rectangle: the control's size, whatever the view's size.
    TFTViewDrawer().DrawView(Painter, FView, rect());
}

TVAQKeyDrawCtrl::TVAQKeyDrawCtrl(QWidget* Parent) : QWidget(Parent) {
    resize(84, 84);
}

void TVAQKeyDrawCtrl::SetPartSource(Hwinfo_ns::IHWInfo* Part) {
    if (Part == FPart)
        return;
    FPart = Part;
    FKeyIndex = 0;
    ReadFace();
}

void TVAQKeyDrawCtrl::SetKeyIndex(int32_t Index) {
    if (Index == FKeyIndex)
        return;
    FKeyIndex = Index;
    ReadFace();
}

void TVAQKeyDrawCtrl::SetKeyText(const UnicodeString& Text) {
    FKeyText = Text;
    FInfo.Text.Assign(std::u16string_view(FKeyText), PreviewLineSeparator);
    update();
}

void TVAQKeyDrawCtrl::SetKeyBorderColor(uint32_t Color) {
    FKeyBorderColor = Color;
    update();
}

void TVAQKeyDrawCtrl::ReadFace() {
    TKeyDrawInfo Info;
    Info.Text = FInfo.Text;
    Hwinfo_ns::IHWInfo* Record =
        FPart != nullptr && FKeyIndex > 0
            ? Hwinfo_ns::THWInfoDBQueries(FPart->GetHWInfoDB()).GetKey(FPart, FKeyIndex, PreviewAllBlocks)
            : nullptr;
    if (Record != nullptr)
        ReadKeyTypeShape(Record, Info);
    FInfo = Info;
    update();
}

void TVAQKeyDrawCtrl::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    const QRect Client = rect();
    Painter.setPen(QColor::fromRgb(FKeyBorderColor & 0xFFFFFF));
    Painter.drawRect(Client.adjusted(0, 0, -1, -1));
    // The face keeps its proportions and fits inside the border; a record's size of 0 or beyond any screen shows
    // nothing or is scaled down.
    const float Width = FInfo.Width;
    const float Height = FInfo.Height;
    if (!(Width > 0) || !(Height > 0))
        return;
    const float Room = static_cast<float>(std::max(1, std::min(Client.width(), Client.height()) - 4));
    const float Scale = Room / std::max(Width, Height);
    Painter.translate(Client.width() / 2.0, Client.height() / 2.0);
    Painter.scale(Scale, Scale);
    TKeyFaceOptions Options;
    Options.Scale = Scale;
    KeyFaceDrawer().DrawKeyFace(Painter, FInfo, QPointF(0, 0), Options);
}

} // namespace Pxd_ns
