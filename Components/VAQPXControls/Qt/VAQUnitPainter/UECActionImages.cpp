// The unit edit controller's action images, cut from the program's own bitmap.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UECActionImages.h"

#include "Components/Controls/Qt/VAQResourceBitmap.h"

// The resource's initialiser lives in this static library: named here, the linker keeps it.
static void InitUECBitmaps() {
    Q_INIT_RESOURCE(uecbitmaps);
}

namespace Pxd_ns {

namespace {

constexpr int kUECImageSize = 20;

} // namespace

std::vector<QPixmap> UECActionImages() {
    static const bool Initialised = (InitUECBitmaps(), true);
    (void)Initialised;
    const QPixmap Strip = Vaqforms_ns::VAQResourceBitmap(u"BMP_UECACTS");
    std::vector<QPixmap> Images;
    if (Strip.isNull())
        return Images;
    for (int Y = 0; Y + kUECImageSize <= Strip.height(); Y += kUECImageSize)
        for (int X = 0; X + kUECImageSize <= Strip.width(); X += kUECImageSize)
            Images.push_back(Strip.copy(X, Y, kUECImageSize, kUECImageSize));
    return Images;
}

} // namespace Pxd_ns
