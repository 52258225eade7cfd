// The installed key-face and TFT-view drawers and their placeholders.
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"

#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <QString>

#include <atomic>

namespace Pxd_ns {

namespace {

std::atomic<IVAQKeyFaceDrawer*> InstalledKeyFace{nullptr};
std::atomic<IVAQTFTViewDrawer*> InstalledTFTView{nullptr};

QColor FaceColour(uint32_t Value) {
    return QColor::fromRgba(Value);
}

} // namespace

IVAQKeyFaceDrawer* SetKeyFaceDrawer(IVAQKeyFaceDrawer* Drawer) {
    return InstalledKeyFace.exchange(Drawer);
}

IVAQTFTViewDrawer* SetTFTViewDrawer(IVAQTFTViewDrawer* Drawer) {
    return InstalledTFTView.exchange(Drawer);
}

IVAQKeyFaceDrawer& KeyFaceDrawer() {
    static TVAQPlaceholderKeyFaceDrawer Placeholder;
    IVAQKeyFaceDrawer* Drawer = InstalledKeyFace.load();
    return Drawer != nullptr ? *Drawer : Placeholder;
}

IVAQTFTViewDrawer& TFTViewDrawer() {
    static TVAQPlaceholderTFTViewDrawer Placeholder;
    IVAQTFTViewDrawer* Drawer = InstalledTFTView.load();
    return Drawer != nullptr ? *Drawer : Placeholder;
}

void TVAQPlaceholderKeyFaceDrawer::DrawKeyFace(QPainter& Painter, const TKeyDrawInfo& Info, QPointF Centre,
                                               const TKeyFaceOptions&) {
    const QRectF Face(Centre.x() - Info.Width / 2, Centre.y() - Info.Height / 2, Info.Width, Info.Height);
    Painter.save();
    Painter.fillRect(Face, FaceColour(Info.FaceColor));
    QString Label;
    for (uint32_t I = 0; I < Info.Text.Count(); ++I) {
        const std::u16string_view Line = Info.Text.Line(I);
        if (I > 0)
            Label += QLatin1Char('\n');
        Label += QString::fromUtf16(Line.data(), static_cast<qsizetype>(Line.size()));
    }
    if (!Label.isEmpty()) {
        QFont Font = Painter.font();
        Font.setPixelSize(std::max(1, static_cast<int>(Info.Height / 6)));
        Painter.setFont(Font);
        Painter.setPen(FaceColour(Info.TextColor));
        Painter.drawText(Face, Qt::AlignCenter, Label);
    }
    Painter.restore();
}

void TVAQPlaceholderTFTViewDrawer::DrawView(QPainter& Painter, ITFTView* View, const QRect& Rect) {
    std::shared_ptr<const Platform::TBitmap> Preview = View != nullptr ? View->GetPreviewBitmap() : nullptr;
    if (Preview && !Preview->Empty()) {
        Painter.drawImage(Rect, Vaqpaint_ns::TVAQQtCanvas::ImageOver(*Preview));
        return;
    }
    Painter.fillRect(Rect, QColor(0x80, 0x80, 0x80));
}

} // namespace Pxd_ns
