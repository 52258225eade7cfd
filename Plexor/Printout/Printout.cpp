// The printout job: its run loop, the opening and closing of print jobs, the page frame and the test page.
#include "Plexor/Printout/Printout.h"

#include "Plexor/Printout/IOTableState.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace Plexor_ns {

using Vaqprint_ns::TBackgroundMode;
using Vaqprint_ns::TPrintOrientation;

namespace {

constexpr uint32_t PrintoutLogDebug = Vaqinfo_ns::VAQ_CAT_PAINT | Vaqinfo_ns::VAQ_LVL_DEBUG;

std::map<int32_t, TPrintoutRoutine>& Routines() {
    static std::map<int32_t, TPrintoutRoutine> Table;
    return Table;
}

UnicodeString LabelOf(Pxd_ns::IPXObject* Object) {
    if (Object == nullptr)
        return {};
    const Bo_ns::TBBaseStringIntf* Label = Object->GetLabelObjectConst();
    return Label != nullptr ? const_cast<Bo_ns::TBBaseStringIntf*>(Label)->GetText() : UnicodeString();
}

// The name part of a file name (after the last separator of either kind).
UnicodeString NamePart(const UnicodeString& File) {
    const size_t Cut = File.find_last_of(u"/\\");
    return Cut == std::u16string::npos ? File : UnicodeString(File.substr(Cut + 1));
}

// Aborts the open print job when the run leaves, normally or by an exception.
class TAbortGuard {
public:
    explicit TAbortGuard(Vaqprint_ns::IVAQPrinter& Printer) : FPrinter(Printer) {}
    ~TAbortGuard() {
        try {
            if (FPrinter.Printing())
                FPrinter.Abort();
        } catch (...) {
            // An abort that fails has nothing left to give up; the run's own exception is the one to report.
        }
    }
    TAbortGuard(const TAbortGuard&) = delete;
    TAbortGuard& operator=(const TAbortGuard&) = delete;

private:
    Vaqprint_ns::IVAQPrinter& FPrinter;
};

} // namespace

void SetPrintoutRoutine(int32_t Kind, TPrintoutRoutine Routine) {
    if (Routine)
        Routines()[Kind] = std::move(Routine);
    else
        Routines().erase(Kind);
}

bool HasPrintoutRoutine(int32_t Kind) {
    return Routines().count(Kind) != 0;
}

TPrintout::TPrintout(Vaqprint_ns::IVAQPrinter& Printer, Pxd_ns::IPXProject* Project,
                     const std::vector<Bo_ns::IBlockObject*>* Devices, std::vector<TPrintoutDef> Printouts)
    : FPrinter(Printer),
      FCanvas(Printer.Canvas()),
      FProject(Project),
      FDevices(Devices),
      FPrintouts(std::move(Printouts)),
      FData(std::make_unique<TPrintOutData>()) {}

TPrintout::TPrintout(Vaqprint_ns::IVAQPrinter& Printer, Pxd_ns::IPXProject* Project,
                     std::vector<TPrintoutDef> Printouts)
    : TPrintout(Printer, Project, nullptr, std::move(Printouts)) {}

int32_t TPrintout::Units(double N) const {
    const double Pixels = std::trunc(N * FPrintScale);
    return static_cast<int32_t>(std::clamp(Pixels, -2147483648.0, 2147483647.0));
}

UnicodeString TPrintout::ProjectTitleOf(Pxd_ns::IPXProject* Project) {
    return Project != nullptr ? LabelOf(Project->AsPXO()) : UnicodeString();
}

UnicodeString TPrintout::DeviceName(Pxd_ns::IBaseDevice* Device) {
    auto* Object = Device != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(Device) : nullptr;
    return Object != nullptr ? Object->GetName() : UnicodeString();
}

Pxd_ns::IBaseDevice* TPrintout::TalkbackDevice() const {
    Pxd_ns::IPXObject* Global = FProject != nullptr ? FProject->GetGlobalData() : nullptr;
    auto* Data = Global != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(Global) : nullptr;
    Pxd_ns::ITalkbackSystem* Talkback = Data != nullptr ? Data->GetTalkbackSystem() : nullptr;
    return Talkback != nullptr ? Talkback->GetMatrixDevice() : nullptr;
}

// ---- the run

void TPrintout::Print() {
    TAbortGuard Guard(FPrinter);
    if (FDevices == nullptr && FDevice == nullptr) {
        for (const TPrintoutDef& Entry : FPrintouts) {
            FPrintout = &Entry;
            if (Entry.Kind == pkTestPage)
                PrintTestPage();
        }
        return;
    }
    if (FDevices == nullptr)
        return;
    for (Bo_ns::IBlockObject* Object : *FDevices) {
        auto* Device = Object != nullptr ? dynamic_cast<Pxd_ns::IBaseDevice*>(Object) : nullptr;
        if (Device == nullptr)
            continue;
        FDevice = Device;
        for (const TPrintoutDef& Entry : FPrintouts) {
            FPrintout = &Entry;
            Dispatch();
        }
    }
}

void TPrintout::Dispatch() {
    const int32_t Kind = FPrintout->Kind;
    if (Kind == pkTalkbackMatrix && TalkbackDevice() != FDevice)
        return;
    const auto Routine = Routines().find(Kind);
    if (Routine == Routines().end()) {
        VAQLog(PrintoutLogDebug, u"TPrintout::Print - kind %d not available", Kind);
        return;
    }
    Routine->second(*this);
}

// ---- jobs

void TPrintout::BeginDoc(bool Landscape, const UnicodeString& Title) {
    if (FPrinter.Printing())
        return;
    const UnicodeString Name = !Title.empty() ? Title : UnicodeString(FPrintout != nullptr ? FPrintout->Name : u"");
    const UnicodeString JobTitle = FDevice != nullptr
                                       ? Platform::Format(u"%s - %s - %s", ProjectTitle(), DeviceName(FDevice), Name)
                                       : Platform::Format(u"%s - %s", ProjectTitle(), Name);
    if (FPrinter.CanSetOrientation())
        FPrinter.SetOrientation(Landscape ? TPrintOrientation::Landscape : TPrintOrientation::Portrait);
    const Vaqprint_ns::TPrinterMetrics M = FPrinter.Metrics();
    VAQLog(PrintoutLogDebug,
           u"TPrintout::BeginDoc printer values from devicecontext: pyh-total-H/W = %i/%i, phy-res-H/W = %i/%i, "
           u"phy-ofst-Y/X = %i/%i, phy-H/W-calc = %i/%i; Printer-page-H/W = %i/%i; size in mm H/W(%i,%i)",
           M.PhysicalHeight, M.PhysicalWidth, M.VertRes, M.HorzRes, M.PhysicalOffsetY, M.PhysicalOffsetX,
           2 * int64_t(M.PhysicalOffsetY) + M.VertRes, 2 * int64_t(M.PhysicalOffsetX) + M.HorzRes,
           FPrinter.PageHeight(), FPrinter.PageWidth(), M.VertSize, M.HorzSize);
    // A page without a size would give no scale, or a negative one.
    if (std::min(M.PhysicalWidth, M.PhysicalHeight) <= 0 || FPrinter.PageWidth() <= 0 || FPrinter.PageHeight() <= 0)
        throw std::runtime_error("The printer reports no page size");
    FPrinter.SetTitle(JobTitle);
    FPrintScale = std::min(M.PhysicalWidth, M.PhysicalHeight) / 2100.0;
    FPrinterDpi = M.DpiY;
    FPrintScale = FPrintScale * (1 + FScaleOffset * 0.001);
    FCanvas.SetBackgroundMode(TBackgroundMode::Transparent);
    FFrameTexts.Made = false;
    FPrinter.BeginDoc();
}

void TPrintout::EndDoc() {
    FFrameTexts.Made = false;
    FPrinter.EndDoc();
    FCanvas.SetBackgroundMode(TBackgroundMode::Opaque);
}

// ---- the page frame

void TPrintout::PrintPageFrame(const UnicodeString& Title) {
    const int32_t W = FPrinter.PageWidth();
    const int32_t H = FPrinter.PageHeight();
    const bool Landscape = FPrinter.Orientation() == TPrintOrientation::Landscape;
    // A point at distances (a, b) units from the right and bottom page edges.
    auto X = [&](int32_t A) { return W - Units(A); };
    auto Y = [&](int32_t B) { return H - Units(B); };
    FCanvas.SetPen(Platform::clBlack, 1);
    FCanvas.SetBrush(Platform::clWhite, false);
    if (Landscape)
        FCanvas.Rectangle(Units(PrintTopMargin), Units(PrintBindingMargin), X(PrintRightMargin), Y(PrintBottomMargin));
    else
        FCanvas.Rectangle(Units(PrintBindingMargin), Units(PrintTopMargin), X(PrintRightMargin), Y(PrintBottomMargin));

    struct TLine {
        int32_t A1, B1, A2, B2;
    };
    static constexpr TLine Lines[] = {
        {1000, 50, 1000, 200}, {1000, 200, 50, 200}, {520, 200, 520, 50}, {520, 150, 50, 150},
        {1000, 100, 50, 100},  {1000, 75, 520, 75},  {760, 75, 760, 100},
    };
    for (const TLine& Line : Lines) {
        FCanvas.MoveTo(X(Line.A1), Y(Line.B1));
        FCanvas.LineTo(X(Line.A2), Y(Line.B2));
    }

    Vaqprint_ns::TPrintFont Font = FCanvas.Font();
    Font.Height = Units(18);
    FCanvas.SetFont(Font);
    static constexpr int32_t AddressB[] = {199, 184, 169, 150, 135, 120};
    for (size_t Line = 0; Line < FTitleInfo.Address.size(); ++Line)
        if (!FTitleInfo.Address[Line].empty())
            FCanvas.TextOut(X(990), Y(AddressB[Line]), FTitleInfo.Address[Line]);
    const TFrameTexts& Texts = FrameTexts();
    FCanvas.TextOut(X(990), Y(95), Texts.Name);
    FCanvas.TextOut(X(750), Y(95), Texts.Date);
    FCanvas.TextOut(X(990), Y(70), Texts.File);

    Font.Height = Units(35);
    FCanvas.SetFont(Font);
    FCanvas.TextOut(X(510), Y(190), Texts.Project);
    FCanvas.TextOut(X(510), Y(140), Texts.Device);
    FCanvas.TextOut(X(510), Y(90), Title);
    FCanvas.TextOut(X(750), Y(190), FTitleInfo.Mark);

    if (Landscape) {
        FCanvas.MoveTo(W / 2, Units(50));
        FCanvas.LineTo(W / 2, Units(150));
    } else {
        FCanvas.MoveTo(Units(50), H / 2);
        FCanvas.LineTo(Units(150), H / 2);
    }
}

const TPrintout::TFrameTexts& TPrintout::FrameTexts() {
    if (FFrameTexts.Made)
        return FFrameTexts;
    Pxd_ns::IPXObject* ProjectObject = FProject != nullptr ? FProject->AsPXO() : nullptr;
    Bo_ns::IVAQPropertyManager* Properties = ProjectObject != nullptr ? ProjectObject->AsPropertyManager() : nullptr;
    const UnicodeString Editor =
        Properties != nullptr ? Properties->GetPropText(u"LastEditor", nullptr, u"") : UnicodeString();
    const Platform::TDateTime Today = FTitleInfo.Clock ? FTitleInfo.Clock() : Platform::Now();
    UnicodeString File;
    if (FProject != nullptr) {
        Pxd_ns::IPXProjectManager* Manager = FProject->GetProjectManager();
        File = NamePart(Manager != nullptr ? Manager->GetProjectFileName() : FProject->GetProjectFileName());
    }
    FFrameTexts = {true,
                   u"Name:   " + Editor,
                   u"Date:   " + Platform::FormatDateTime(u"yyyy-mm-dd", Today),
                   u"File:   " + File,
                   ProjectTitle(),
                   DeviceName(FDevice)};
    return FFrameTexts;
}

void TPrintout::PrintTitleLine(Platform::TPoint& Point) {
    Vaqprint_ns::TPrintFont Font = FCanvas.Font();
    Font.Family = PrintTitleFont;
    Font.Height = Units(35);
    FCanvas.SetFont(Font);
    FCanvas.SetPen(Platform::clBlack, Units(1));
    FCanvas.TextOut(Units(Point.x), Units(Point.y), FPrinter.Title());
    Point.y += 60;
}

// ---- the test page

void TPrintout::PrintTestPage() {
    Platform::TPoint Position{40, 30};
    FCanvas.SetPen(Platform::clBlack, 1);
    FCanvas.SetBrush(Platform::clWhite, true);
    // Drawn at the scale the offset less 120 per mille gives, for this page only.
    const int32_t Offset = FScaleOffset;
    FScaleOffset = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Offset) - 120, INT32_MIN, INT32_MAX));
    try {
        if (!FPrinter.Printing()) {
            BeginDoc(false, UnicodeString());
            PrintTitleLine(Position);
        }
        if (FPrinter.Printing())
            EndDoc();
    } catch (...) {
        FScaleOffset = Offset;
        throw;
    }
    FScaleOffset = Offset;
}

} // namespace Plexor_ns
