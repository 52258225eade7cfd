// TUPPartPictureMaker: the parts tree's preview pictures drawn by an off-screen unit painter.
#pragma once

#include "VAQPXLogic/IOUnits/PartPictureMaker.h"

#include <memory>

namespace Pxd_ns {

class TVAQUnitPainter;

class TUPPartPictureMaker : public IVAQPartPictureMaker {
public:
    TUPPartPictureMaker();
    ~TUPPartPictureMaker() override;

    // The program's maker (SetPartPictureMaker).
    static IVAQPartPictureMaker* Make();

    void SetDataBase(Hwinfo_ns::IHWInfoDB* Database) override;
    // Without a running application (the batch mode) there is no painter and no picture.
    std::unique_ptr<Platform::TBitmap> MakePicture(Hwinfo_ns::IHWInfo* Part) override;

private:
    // The painter, made on the first picture: 60 x 120, the background colour, centred, fitted, screen scale 1.0.
    TVAQUnitPainter* Painter();

    std::unique_ptr<TVAQUnitPainter> FPainter;
    Hwinfo_ns::IHWInfoDB* FDatabase = nullptr;
};

} // namespace Pxd_ns
