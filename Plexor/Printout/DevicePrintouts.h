// The printouts of a device's hardware (key labels, consoles and modules layouts, pinouts) and of the talkback matrix,
// the seams through which the window layer draws unit views and key labels for them, and the main window's notices.
#pragma once

#include "Platform/Graphics.h"
#include "Platform/Messages.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Pxd_ns {
class IIOUnit;
struct TKeyDrawInfo;
} // namespace Pxd_ns

namespace Plexor_ns {

class TPrintout;

// A unit painter made for one printout and freed at its end: it knows the hardware database and draws one view of
// one unit at a time.
class IPrintUnitPainter {
public:
    virtual ~IPrintUnitPainter() = default;
    // Centre view on, fit to view on, transparent mode on, and the painter's print flag.
    virtual void Prepare(bool PrintFlag) = 0;
    // The painter's bounds in pixels.
    virtual void SetBounds(int32_t Width, int32_t Height) = 0;
    // Shows the view of the unit (1 layout, 150 pin description); may throw.
    virtual void SetPartView(Pxd_ns::IIOUnit* Unit, int32_t View) = 0;
    // The rectangle the current view occupies (V), in pixels.
    virtual Platform::TRect GetViewPaintRect() = 0;
    // Renders the current view into the picture, which takes V's size; false when nothing could be rendered.
    virtual bool RenderView(Platform::TBitmap& Picture) = 0;
    // Paints the current view onto the device painter at (0, 0).
    virtual void PaintTo(void* DevicePainter) = 0;
};

using TPrintUnitPainterFactory = std::function<std::unique_ptr<IPrintUnitPainter>()>;
// Installs the maker of printout painters (empty: none; the unit views then print their frames only). Main thread.
void SetPrintUnitPainterFactory(TPrintUnitPainterFactory Factory);

// A key face's label as the key-label printout hands it to the device: the face rectangle in device pixels, the
// face's label lines and font, and the draw options (dots per inch, scale, flags).
struct TPrintKeyLabel {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    const Pxd_ns::TKeyDrawInfo* Info = nullptr;
    double Dpi = 72;
    float Scale = 1;
    uint32_t Flags = 0x2F;
};
using TPrintKeyLabelDrawer = std::function<void(void* DevicePainter, const TPrintKeyLabel& Label)>;
// Installs the drawer of key labels on the device painter (empty: labels are handed off to nobody). Main thread.
void SetPrintKeyLabelDrawer(TPrintKeyLabelDrawer Drawer);

// The window that gets the printout notices (1 before, 3 after a layout printout; 2 asks for the print flag: 100 on).
// 0: none; the answer is then 101.
void SetPrintoutNoticeWindow(HWND Window);
LRESULT SendPrintoutNotice(WPARAM Code);

// ---- the routines (they draw for the job's current device)
void PrintKeyLabels(TPrintout& Job);
void PrintConsolesLayout(TPrintout& Job);
void PrintModulesLayout(TPrintout& Job);
void PrintNetDevPins(TPrintout& Job);
void PrintTalkbackMatrix(TPrintout& Job);

// Renders the view of the unit with the painter at 300 dpi for the printable page and stretches it, kept in
// proportion and centred, into the destination rectangle (device pixels). False when nothing was drawn.
bool PrintPainterPartViewAsDIB(TPrintout& Job, IPrintUnitPainter& Painter, Pxd_ns::IIOUnit* Unit, int32_t Dpi,
                               const Platform::TRect& Dest);
// The target of a view of V's size in the destination: scaled by min(dest width / V width, dest height / V height)
// and centred. Empty for an empty V or destination.
Platform::TRect FitViewRect(const Platform::TRect& View, const Platform::TRect& Dest);

// Enters the routines of kinds 6, 7, 8, 9 and 12 into the job's routine table.
void RegisterDevicePrintouts();

} // namespace Plexor_ns
