// Pixel probes of the TFT look tests: where a painted page carries ink, and how many pixels have a colour.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>

namespace tftlooktest {

// The background grey of a page painted without a page colour.
inline constexpr uint32_t kPageGrey = 0xFF808080;

// The bounding box of the pixels that differ from the background.
inline QRect InkBox(const QImage& image, uint32_t background = kPageGrey) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// The number of pixels of exactly that colour.
inline int CountPixels(const QImage& image, uint32_t argb) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == argb;
    return count;
}

} // namespace tftlooktest
