// IVAQTFTPageView: what the TFT view element controller asks of the page control that shows its view (zoom, the
// click-order mode, a full refresh and the screen's pixels per inch), answered by the page's visualizer.
#pragma once

#include "VAQData/Core/VAQClassID.h"

#include <cstdint>

namespace EC_ns {

class IVAQTFTPageView {
public:
    // {6A1D2F3E-8C47-4B0E-9F21-5D3A7C1B9E40}
    static constexpr Bo_ns::TVAQClassID InterfaceID = {
        0x6A1D2F3E, 0x8C47, 0x4B0E, {0x9F, 0x21, 0x5D, 0x3A, 0x7C, 0x1B, 0x9E, 0x40}};
    virtual double GetZoom() = 0;
    // The control keeps the zoom within its own range.
    virtual void SetZoom(double Zoom) = 0;
    virtual void SetClickOrderMode(uint32_t Mode) = 0;
    // Draws the page again from the view, selection included.
    virtual void RefreshPage() = 0;
    // Pixels per inch of the screen the page is shown on.
    virtual int32_t GetPixelsPerInch() = 0;

protected:
    ~IVAQTFTPageView() = default;
};

} // namespace EC_ns
