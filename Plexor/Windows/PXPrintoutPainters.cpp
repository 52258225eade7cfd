// The printout painter over the unit painter, the key labels on the printer's painter, the printout notices' window
// and the empty form TUnitPrintViewFrm.
#include "PXPrintoutPainters.h"

#include "PXMainForm.h"
#include "PXWindowRegistry.h"

#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQKeyFaceDrawer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <QImage>
#include <QPainter>

namespace Plexor_ns {

namespace {

Hwinfo_ns::IHWInfoDB* PrintDatabase() {
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    return Port != nullptr ? Port->GetInfoDB() : nullptr;
}

} // namespace

TPXPrintUnitPainter::TPXPrintUnitPainter() : FPainter(std::make_unique<Pxd_ns::TVAQUnitPainter>(nullptr, false)) {
    FPainter->SetDataBase(PrintDatabase());
}

TPXPrintUnitPainter::~TPXPrintUnitPainter() = default;

void TPXPrintUnitPainter::Prepare(bool PrintFlag) {
    FPainter->SetCenterViewOn(true);
    FPainter->SetFitToView(true);
    FPainter->SetPrintFlag(PrintFlag);
    FPainter->SetTransparentMode(true);
}

void TPXPrintUnitPainter::SetBounds(int32_t Width, int32_t Height) {
    FPainter->resize(std::max(0, Width), std::max(0, Height));
}

void TPXPrintUnitPainter::SetPartView(Pxd_ns::IIOUnit* Unit, int32_t View) {
    FPainter->SetPartView(Unit, nullptr, true, {0, 0}, 1.0, View);
}

Platform::TRect TPXPrintUnitPainter::GetViewPaintRect() {
    return FPainter->GetViewPaintRect();
}

bool TPXPrintUnitPainter::RenderView(Platform::TBitmap& Picture) {
    const Platform::TRect View = FPainter->GetViewPaintRect();
    if (View.IsEmpty() || int64_t(View.Width()) * View.Height() > Platform::TBitmap::kMaxPixels)
        return false;
    Picture.SetSize(View.Width(), View.Height());
    QImage Image(reinterpret_cast<uchar*>(Picture.ScanLine(0)), Picture.Width(), Picture.Height(),
                 static_cast<qsizetype>(Picture.Width()) * 4, QImage::Format_ARGB32);
    QPainter Painter(&Image);
    Painter.translate(-View.left, -View.top);
    FPainter->PaintTo(Painter, 0, 0);
    Painter.end();
    Picture.Changed();
    return true;
}

void TPXPrintUnitPainter::PaintTo(void* DevicePainter) {
    if (DevicePainter != nullptr)
        FPainter->PaintTo(*static_cast<QPainter*>(DevicePainter), 0, 0);
}

void DrawPrintKeyLabel(void* DevicePainter, const TPrintKeyLabel& Label) {
    if (DevicePainter == nullptr || Label.Info == nullptr)
        return;
    Pxd_ns::TKeyFaceOptions Options;
    Options.BaseOptions = Label.Flags;
    // Points at the printer's resolution: a point is 1/72 inch.
    Options.Scale = static_cast<float>(Label.Scale * Label.Dpi / 72.0);
    Pxd_ns::DrawKeyLabel(*static_cast<QPainter*>(DevicePainter),
                         QRectF(Label.Left, Label.Top, Label.Width, Label.Height), *Label.Info, Options);
}

TUnitPrintViewFrm::TUnitPrintViewFrm(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    setObjectName(QStringLiteral("UnitPrintViewFrm"));
}

TUnitPrintViewFrm::~TUnitPrintViewFrm() = default;

void InstallDevicePrintouts(TPXMainForm& Form) {
    class TFormWindow final : public IPXToolWindow {
    public:
        explicit TFormWindow(QWidget* Owner) : FForm(new TUnitPrintViewFrm(Owner)) {}
        ~TFormWindow() override { delete FForm; }
        QWidget* Window() override { return FForm; }

    private:
        TUnitPrintViewFrm* FForm;
    };
    WindowRegistry().Register(UnitPrintViewWindowName, [](QWidget* Owner) -> std::unique_ptr<IPXToolWindow> {
        return std::make_unique<TFormWindow>(Owner);
    });
    SetPrintUnitPainterFactory([] { return std::make_unique<TPXPrintUnitPainter>(); });
    SetPrintKeyLabelDrawer(DrawPrintKeyLabel);
    SetPrintoutNoticeWindow(Form.GetHandle());
}

void UninstallDevicePrintouts() {
    SetPrintoutNoticeWindow(0);
    SetPrintKeyLabelDrawer(nullptr);
    SetPrintUnitPainterFactory(nullptr);
}

} // namespace Plexor_ns
