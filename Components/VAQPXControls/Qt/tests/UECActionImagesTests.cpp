// Tests of the unit edit controller's action images: six 20 x 20 pictures cut row by row from the program's bitmap.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UECActionImages.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

TEST(UECActionImages, SixImagesAreCutRowByRowFromTheBitmap) {
    const std::vector<QPixmap> Images = Pxd_ns::UECActionImages();
    ASSERT_EQ(Images.size(), 6u);
    for (const QPixmap& Image : Images)
        EXPECT_EQ(Image.size(), QSize(20, 20));
    // The new unit's green plus (first row), the swap's blue arrow (second row), the magenta background clear.
    const QImage NewUnit = Images[0].toImage();
    EXPECT_EQ(NewUnit.pixelColor(13, 2), QColor(30, 150, 60));
    EXPECT_EQ(qAlpha(NewUnit.pixel(0, 0)), 0);
    EXPECT_EQ(Images[4].toImage().pixelColor(3, 6), QColor(40, 90, 190));
    EXPECT_EQ(Images[1].toImage().pixelColor(3, 3), QColor(190, 40, 40)) << "the delete cross";
}
