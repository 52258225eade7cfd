// IVAQPartPictureMaker: draws the small preview picture of a hardware part for the parts tree, and the process-wide
// maker of such drawers that the program's start sets.
#pragma once

#include <cstdint>
#include <memory>

namespace Platform {
class TBitmap;
}
namespace Hwinfo_ns {
class IHWInfo;
class IHWInfoDB;
} // namespace Hwinfo_ns

namespace Pxd_ns {

class IVAQPartPictureMaker {
public:
    static constexpr int32_t PictureWidth = 60;
    static constexpr int32_t PictureHeight = 120;
    static constexpr int32_t PictureOffset = 3;
    // The picture's background, drawn transparent in the tree (0x00BBGGRR).
    static constexpr int32_t PictureBackground = 0xEFEFEF;

    virtual ~IVAQPartPictureMaker() = default;
    // The database the parts are drawn from (null: none).
    virtual void SetDataBase(Hwinfo_ns::IHWInfoDB* Database) = 0;
    // The part's view drawn at origin (0, 0) with the zoom 0.1 into a 60 x 120 picture at the offsets (3, 3) on the
    // background; null when the part has no view that can be drawn.
    virtual std::unique_ptr<Platform::TBitmap> MakePicture(Hwinfo_ns::IHWInfo* Part) = 0;
};

// Makes a new picture maker (owned by the caller).
using TPartPictureMakerFn = IVAQPartPictureMaker* (*)();
void SetPartPictureMaker(TPartPictureMakerFn Maker);
TPartPictureMakerFn GetPartPictureMaker();

} // namespace Pxd_ns
