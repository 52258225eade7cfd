// The window layer's side of the device printouts: the printout painter over the unit painter, the key labels drawn
// on the printer's painter, the main window as the receiver of the printout notices, and the empty form
// TUnitPrintViewFrm among the tool windows.
#pragma once

#include "Plexor/Printout/DevicePrintouts.h"

#include <QWidget>

#include <memory>

namespace Pxd_ns {
class TVAQUnitPainter;
}

namespace Plexor_ns {

class TPXMainForm;

// A unit painter without owner, made for one printout: it renders a view into a picture or onto a device painter.
class TPXPrintUnitPainter final : public IPrintUnitPainter {
public:
    TPXPrintUnitPainter();
    ~TPXPrintUnitPainter() override;
    void Prepare(bool PrintFlag) override;
    void SetBounds(int32_t Width, int32_t Height) override;
    void SetPartView(Pxd_ns::IIOUnit* Unit, int32_t View) override;
    Platform::TRect GetViewPaintRect() override;
    bool RenderView(Platform::TBitmap& Picture) override;
    void PaintTo(void* DevicePainter) override;
    Pxd_ns::TVAQUnitPainter& Painter() { return *FPainter; }

private:
    std::unique_ptr<Pxd_ns::TVAQUnitPainter> FPainter;
};

// The label lines of a key face centred in its rectangle on the device painter (a QPainter): the face's font points
// at the printer's dots per inch.
void DrawPrintKeyLabel(void* DevicePainter, const TPrintKeyLabel& Label);

// The empty form "UnitPrintViewFrm": no components; the printouts make their painters without it.
class TUnitPrintViewFrm final : public QWidget {
public:
    explicit TUnitPrintViewFrm(QWidget* Owner);
    ~TUnitPrintViewFrm() override;

private:
    [[maybe_unused]] void* FPainter = nullptr;
    [[maybe_unused]] void* FUnit = nullptr;
};

// Registers TUnitPrintViewFrm and installs the printout painter, the key-label drawer and the main window's notices;
// UninstallDevicePrintouts takes them back.
void InstallDevicePrintouts(TPXMainForm& Form);
void UninstallDevicePrintouts();

} // namespace Plexor_ns
