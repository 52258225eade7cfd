// The parts tree's preview pictures: a part's view painted off screen into a 60 x 120 bitmap.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPPartPictureMaker.h"

#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Platform/Graphics.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace Pxd_ns {

TUPPartPictureMaker::TUPPartPictureMaker() = default;

TUPPartPictureMaker::~TUPPartPictureMaker() = default;

IVAQPartPictureMaker* TUPPartPictureMaker::Make() {
    return new TUPPartPictureMaker();
}

void TUPPartPictureMaker::SetDataBase(Hwinfo_ns::IHWInfoDB* Database) {
    FDatabase = Database;
    if (FPainter)
        FPainter->SetDataBase(Database);
}

TVAQUnitPainter* TUPPartPictureMaker::Painter() {
    if (!FPainter && QCoreApplication::instance() != nullptr) {
        FPainter = std::make_unique<TVAQUnitPainter>(nullptr, false);
        FPainter->resize(PictureWidth, PictureHeight);
        FPainter->SetBackgroundColor(PictureBackground);
        FPainter->SetCenterViewOn(true);
        FPainter->SetFitToView(true);
        FPainter->SetScreenScale(1.0);
        FPainter->SetDataBase(FDatabase);
    }
    return FPainter.get();
}

std::unique_ptr<Platform::TBitmap> TUPPartPictureMaker::MakePicture(Hwinfo_ns::IHWInfo* Part) {
    TVAQUnitPainter* Use = Part != nullptr ? Painter() : nullptr;
    if (Use == nullptr || !Use->SetPartView(nullptr, Part, true, {0, 0}, 0.1, 1))
        return nullptr;
    QImage Image(PictureWidth, PictureHeight, QImage::Format_ARGB32);
    Image.fill(QColor(0xEF, 0xEF, 0xEF));
    {
        QPainter Canvas(&Image);
        Use->PaintTo(Canvas, PictureOffset, PictureOffset);
    }
    auto Picture = std::make_unique<Platform::TBitmap>();
    Picture->SetSize(PictureWidth, PictureHeight);
    for (int32_t Y = 0; Y < PictureHeight; ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
        std::copy_n(Line, PictureWidth, Picture->ScanLine(Y));
    }
    return Picture;
}

} // namespace Pxd_ns
