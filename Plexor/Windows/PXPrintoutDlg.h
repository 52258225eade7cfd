// TPrintoutDlg: the "Print" dialog: the project's devices and the printout list with check boxes, the printer with
// its copies and collation, the scale offset; Print runs one printout job for the checked devices and printouts,
// Print Testpage one for the test page. TPXPrinterSetupDlg: the program's own printer choice behind IPXPrinterSetup.
#pragma once

#include "Components/Controls/Core/Printers/VAQPrinter.h"
#include "Platform/DateTime.h"
#include "Platform/UnicodeString.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {
class IPXProject;
}

namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVTNode;
} // namespace Vaqtree_ns

namespace Plexor_ns {

class TPXConfig;
class TPXMainForm;
class TPrintout;

// The printer, copies and collation a user chooses.
struct TPXPrinterChoice {
    int32_t Printer = 0;
    int32_t Copies = 1;
    bool Collate = false;
};

// Lets the user choose a printer (by index into the names), the copies (1 to 999) and the collation; false, with
// the choice unchanged, when the user cancels.
class IPXPrinterSetup {
public:
    virtual ~IPXPrinterSetup() = default;
    virtual bool Execute(QWidget* Owner, const std::vector<UnicodeString>& Printers, TPXPrinterChoice& Choice) = 0;
};

// The program's printer set-up: a dialog "Printer Settings" with the printers, the copies and "Collate".
std::unique_ptr<IPXPrinterSetup> MakePrinterSetup();

// What the dialog takes from the program.
struct TPrintoutDlgServices {
    // The active project, asked for at each showing.
    std::function<Pxd_ns::IPXProject*()> Project;
    // The settings ("PrintScaleOffset", the address lines); may be null.
    TPXConfig* Settings = nullptr;
    std::unique_ptr<Vaqprint_ns::IVAQPrinterProvider> Printers;
    std::unique_ptr<IPXPrinterSetup> Setup;
    // The application's special mode: above 0 the scale offset and the test page are offered.
    uint32_t Mode = 0;
    // The title block's clock (empty: the system's).
    std::function<Platform::TDateTime()> Clock;
};

// The messages of the dialog.
inline constexpr uint32_t MsgNoPrinter = 0xa002001b;
inline constexpr uint32_t MsgNoDevices = 0xa002001c;
inline constexpr uint32_t MsgNoPrintouts = 0xa002001d;
inline constexpr uint32_t MsgPrintFailed = 0xa0020038;
inline constexpr uint32_t MsgPrintDialogFailed = 0xa0020032;

class TPrintoutDlg : public QDialog {
public:
    TPrintoutDlg(QWidget* Owner, TPrintoutDlgServices Services);
    ~TPrintoutDlg() override;

    Vaqtree_ns::TVTFilterableStringTree* DevicesTree() const noexcept { return FDevices; }
    Vaqtree_ns::TVTFilterableStringTree* PrintoutsTree() const noexcept { return FPrintouts; }
    // A node's check state (Qt's: 0 unchecked, 1 partly, 2 checked) and the user's click on its box.
    static int32_t CheckState(Vaqtree_ns::TVTNode* Node);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();
    void BuildDevices();
    void BuildPrintouts();
    void SetChecked(Vaqtree_ns::TVTFilterableStringTree* Tree, Vaqtree_ns::TVTNode* Node, int32_t State);
    void SetCopies(int32_t Count);
    void UpdatePrinterInfo();
    void PrinterSetupClick();
    void PrintClick();
    void PrintTestpageClick();
    void SaveScaleOffsetClick();
    // Runs the job made on the current printer; a failure is shown. The dialog closes with OK either way.
    void RunJob(const std::function<std::unique_ptr<TPrintout>(Vaqprint_ns::IVAQPrinter&)>& Make);

    TPrintoutDlgServices FServices;
    Pxd_ns::IPXProject* FProject = nullptr;
    int32_t FCopies = 1;
    bool FCollate = false;
    Vaqtree_ns::TVTFilterableStringTree* FDevices = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FPrintouts = nullptr;
    QLabel* FPrinterName = nullptr;
    QLabel* FCopiesText = nullptr;
    QLabel* FCollateText = nullptr;
    QLabel* FScaleLabel = nullptr;
    QSpinBox* FScaleOffset = nullptr;
    QPushButton* FSaveOffset = nullptr;
    QPushButton* FSetup = nullptr;
    QPushButton* FPrint = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FTestpage = nullptr;
};

// Registers the dialog under "TPrintoutDlg" for the main window's print command, on the program's printers.
void InstallPrintoutDialog(TPXMainForm& Form);

} // namespace Plexor_ns
