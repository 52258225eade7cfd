// TPrintout: the printout job: for each chosen device each chosen printout as a print job of its own, the opening and
// closing of a job, the measuring system in tenths of a millimetre, the page frame with its title block and the test
// page; and the table of printout routines by kind.
#pragma once

#include "Components/Controls/Core/Printers/VAQPrinter.h"
#include "Platform/DateTime.h"
#include "Platform/UnicodeString.h"
#include "Plexor/Printout/PrintoutDefs.h"
#include "Plexor/Printout/TableDrawer.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {
class IBaseDevice;
class IIOUnit;
class IPXObject;
class IPXProject;
} // namespace Pxd_ns

namespace Plexor_ns {

class TPrintout;

// The page margins in units (tenths of a millimetre of an A4 sheet; the shorter page side counts 2100).
inline constexpr int32_t PrintBindingMargin = 200;
inline constexpr int32_t PrintTopMargin = 50;
inline constexpr int32_t PrintRightMargin = 50;
inline constexpr int32_t PrintBottomMargin = 50;
inline constexpr int32_t PrintTitleBlockHeight = 150;
// The font of title lines and the test page.
inline constexpr const char16_t* PrintTitleFont = u"DejaVu Sans";

// The units selected for the current printout.
struct TPrintOutData {
    std::deque<Pxd_ns::IIOUnit*> Units;
};

// What the title block shows besides the project: the maker's address (six lines; an empty one is not drawn), the
// maker's name mark, and the clock of the date.
struct TPrintoutTitleInfo {
    std::array<UnicodeString, 6> Address;
    UnicodeString Mark = u"VAQ Plexor 5";
    std::function<Platform::TDateTime()> Clock = [] { return Platform::Now(); };
};

// The routine that prints a kind for the job's current device and printout.
using TPrintoutRoutine = std::function<void(TPrintout& Job)>;
// Enters the routine of a kind (an empty one removes it); main thread only. The test page needs none.
void SetPrintoutRoutine(int32_t Kind, TPrintoutRoutine Routine);
bool HasPrintoutRoutine(int32_t Kind);

class TPrintout {
public:
    // Devices: the checked devices in the dialog's order (not owned; objects that are no device are skipped).
    TPrintout(Vaqprint_ns::IVAQPrinter& Printer, Pxd_ns::IPXProject* Project,
              const std::vector<Bo_ns::IBlockObject*>* Devices, std::vector<TPrintoutDef> Printouts);
    // Without devices: the test page.
    TPrintout(Vaqprint_ns::IVAQPrinter& Printer, Pxd_ns::IPXProject* Project, std::vector<TPrintoutDef> Printouts);
    ~TPrintout();
    TPrintout(const TPrintout&) = delete;
    TPrintout& operator=(const TPrintout&) = delete;

    void SetScaleOffset(int32_t PerMille) noexcept { FScaleOffset = PerMille; }
    int32_t ScaleOffset() const noexcept { return FScaleOffset; }
    void SetTitleInfo(TPrintoutTitleInfo Info) { FTitleInfo = std::move(Info); }

    // Runs the job. An exception of a routine leaves it after the open print job was aborted.
    void Print();

    // ---- the shared steps of the routines
    // Opens a print job unless one is open; throws std::runtime_error when the printer reports no page size.
    void BeginDoc(bool Landscape, const UnicodeString& Title);
    void EndDoc();
    void PrintPageFrame(const UnicodeString& Title);
    // Writes the printer's title at the point (units) and moves the point 60 units down.
    void PrintTitleLine(Platform::TPoint& Point);
    // A length of n units in device pixels: trunc(n × PrintScale).
    int32_t Units(double N) const;

    Vaqprint_ns::IVAQPrinter& Printer() noexcept { return FPrinter; }
    Vaqprint_ns::IVAQPrintCanvas& Canvas() noexcept { return FCanvas; }
    Pxd_ns::IPXProject* Project() const noexcept { return FProject; }
    Pxd_ns::IBaseDevice* Device() const noexcept { return FDevice; }
    const TPrintoutDef* Printout() const noexcept { return FPrintout; }
    const std::vector<TPrintoutDef>& Printouts() const noexcept { return FPrintouts; }
    double PrintScale() const noexcept { return FPrintScale; }
    double PrinterDpi() const noexcept { return FPrinterDpi; }
    TPrintOutData& Data() noexcept { return *FData; }

    // The texts the job takes from the project: its title, a device's name, the last editor, the file name.
    UnicodeString ProjectTitle() const { return ProjectTitleOf(FProject); }
    static UnicodeString ProjectTitleOf(Pxd_ns::IPXProject* Project);
    static UnicodeString DeviceName(Pxd_ns::IBaseDevice* Device);
    // The device the project's talkback system names; null without one.
    Pxd_ns::IBaseDevice* TalkbackDevice() const;

    // ---- the unit I/O lists (kinds 1-4, UnitIOLists.cpp)
    // Fills Data with the current device's units whose part type the printout's unit list holds, in print order;
    // with LogUnits the list is logged first. False when there is nothing to print.
    bool SelectPrintUnits(bool LogUnits);
    void PrintNetDevIO();
    // The tables' state that the callbacks read, for the current printout's column table: PrintNetDevIO opens it before
    // its tables and closes it after them; without it the cell callback answers 1.
    void BeginIOTables();
    void EndIOTables();
    // The table drawer's callbacks.
    void OnIOTableNewPage(const UnicodeString& Title);
    int32_t GetIOTableCell(Pxd_ns::IPXObject* Object, int32_t Row, const TPrintoutColumn* Columns, UnicodeString& Text,
                           int32_t Column);
    void GetIOTableCellColor(Pxd_ns::IPXObject* Object, int32_t Row, const TPrintoutColumn* Columns,
                             Platform::TColor& Color, int32_t Column);

private:
    // The title block's texts of the job's pages, made at the job's first frame.
    struct TFrameTexts {
        bool Made = false;
        UnicodeString Name, Date, File, Project, Device;
    };
    const TFrameTexts& FrameTexts();
    void PrintTestPage();
    void Dispatch();

    int32_t FScaleOffset = 0;
    Vaqprint_ns::IVAQPrinter& FPrinter;
    Vaqprint_ns::IVAQPrintCanvas& FCanvas;
    Pxd_ns::IPXProject* FProject;
    const std::vector<Bo_ns::IBlockObject*>* FDevices;
    std::vector<TPrintoutDef> FPrintouts;
    Pxd_ns::IBaseDevice* FDevice = nullptr;
    const TPrintoutDef* FPrintout = nullptr;
    double FPrintScale = 0;
    double FPrinterDpi = 0;
    std::unique_ptr<TPrintOutData> FData;
    TPrintoutTitleInfo FTitleInfo;
    TFrameTexts FFrameTexts;
    // What the unit I/O lists keep while one printout draws (UnitIOLists.cpp).
    struct TIOTableState;
    std::unique_ptr<TIOTableState> FIOTable;
};

} // namespace Plexor_ns
