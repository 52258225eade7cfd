// Tests of the print dialog on a started application: its trees and their check marks, the modes, the printer
// set-up, the results of Print, Print Testpage and Cancel with their messages, the saved scale offset, and the test
// page written as a PDF file beside the project's file.
#include "Plexor/Windows/PXPrintoutDlg.h"

#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"
#include "Components/Controls/Qt/Printers/VAQQtPrinters.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/PX5App.h"
#include "Plexor/PXConfig.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace printoutdlgtests {

namespace {

namespace fs = std::filesystem;
using namespace Plexor_ns;
using Vaqtree_ns::TVTFilterableStringTree;
using Vaqtree_ns::TVTNode;

// The printers of a test: a recording printer under the first name.
class TTestPrinters : public Vaqprint_ns::IVAQPrinterProvider {
public:
    std::vector<UnicodeString> PrinterNames() override {
        if (Broken)
            throw std::runtime_error("the printer list is damaged");
        return Names;
    }
    int32_t PrinterIndex() override { return Index; }
    void SetPrinterIndex(int32_t Value) override { Index = Value; }
    Vaqprint_ns::IVAQPrinter& Printer() override { return Recorder; }
    void SetOutputFolder(const UnicodeString& Folder) override { OutputFolder = Folder; }

    std::vector<UnicodeString> Names{u"Recorder", u"PDF file"};
    int32_t Index = 0;
    bool Broken = false;
    Vaqprint_ns::TVAQRecordingPrinter Recorder;
    UnicodeString OutputFolder;
};

class TScriptedSetup : public IPXPrinterSetup {
public:
    bool Execute(QWidget*, const std::vector<UnicodeString>&, TPXPrinterChoice& Choice) override {
        Seen.push_back(Choice);
        if (Accept)
            Choice = Answer;
        return Accept;
    }
    bool Accept = true;
    TPXPrinterChoice Answer;
    std::vector<TPXPrinterChoice> Seen;
};

// The node with the text, or null.
TVTNode* Find(TVTFilterableStringTree& Tree, const UnicodeString& Text) {
    for (TVTNode* Node = Tree.Nodes().GetFirst(); Node != nullptr; Node = Tree.Nodes().GetNext(Node))
        if (Tree.CellText(Node, -1) == Text)
            return Node;
    return nullptr;
}

// The block object of a node of the devices tree (the first field of its record).
Bo_ns::IBlockObject* ObjectOf(TVTNode* Node) {
    return static_cast<Bo_ns::IBlockObject*>(*reinterpret_cast<void**>(Node->Data()));
}

// The user clicks the node's check box.
void Click(TVTFilterableStringTree& Tree, TVTNode* Node, Qt::CheckState To) {
    ASSERT_NE(Node, nullptr);
    Tree.model()->setData(Tree.IndexOf(Node), To, Qt::CheckStateRole);
}

template <class T>
T* Child(QWidget& Dialog, const char* Name) {
    T* Found = Dialog.findChild<T*>(QString::fromLatin1(Name));
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
}

struct PrintoutDialog : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
    mainwindowtest::TScriptedMessages Messages;

    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override {
        for (int32_t Kind : {1, 2, 3, 4, 6, 9})
            SetPrintoutRoutine(Kind, nullptr);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        apptest::TAppFixture::TearDown();
    }
    // Runs the body on a started application with a project of two devices.
    template <class F>
    void Run(F&& Body) {
        TPXMainForm Form;
        TPXFrameHost Host(Form);
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            Form.FinishStart();
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            if (Manager == nullptr || Manager->NewDevice(7) == nullptr || Manager->NewDevice(7) == nullptr) {
                ADD_FAILURE() << "no project with devices";
                return 1;
            }
            Body(Form, App, *Manager);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
    // A dialog on the application with the test's printers and set-up.
    std::unique_ptr<TPrintoutDlg> Make(TPXMainForm& Form, TPX5App& App, uint32_t Mode,
                                       std::unique_ptr<Vaqprint_ns::IVAQPrinterProvider> Printers = nullptr) {
        TPrintoutDlgServices Services;
        Services.Project = [&App] { return App.GetCurrentProject(); };
        Services.Settings = App.GetSettings();
        if (Printers == nullptr) {
            auto Test = std::make_unique<TTestPrinters>();
            FPrinters = Test.get();
            Printers = std::move(Test);
        }
        Services.Printers = std::move(Printers);
        auto Setup = std::make_unique<TScriptedSetup>();
        FSetup = Setup.get();
        Services.Setup = std::move(Setup);
        Services.Mode = Mode;
        return std::make_unique<TPrintoutDlg>(&Form, std::move(Services));
    }
    // Shows the dialog and lets what the showing posted happen.
    static void Show(TPrintoutDlg& Dialog) {
        Dialog.show();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Presses the button and answers the dialog's result; the dialog stays up while it is 0.
    static int Press(TPrintoutDlg& Dialog, const char* Button) {
        Dialog.setResult(0);
        Child<QPushButton>(Dialog, Button)->click();
        QApplication::processEvents();
        return Dialog.result();
    }
    // The names of the project's devices in the tree's order.
    static std::vector<UnicodeString> DeviceRows(TPrintoutDlg& Dialog) {
        std::vector<UnicodeString> Rows;
        Vaqtree_ns::TVTNodeStore& Nodes = Dialog.DevicesTree()->Nodes();
        for (TVTNode* Node = Nodes.GetFirst(); Node != nullptr; Node = Nodes.GetNext(Node))
            if (dynamic_cast<Pxd_ns::IBaseDevice*>(ObjectOf(Node)) != nullptr)
                Rows.push_back(Dialog.DevicesTree()->CellText(Node, -1));
        return Rows;
    }
    TTestPrinters* FPrinters = nullptr;
    TScriptedSetup* FSetup = nullptr;
};

TEST_F(PrintoutDialog, ShowsTheDevicesAllCheckedAndKeepsThePrintoutMarks) {
    Run([&](TPXMainForm& Form, TPX5App& App, Pxd_ns::TPXProjectManager&) {
        auto Dialog = Make(Form, App, 0);
        Show(*Dialog);
        EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Print"));
        EXPECT_EQ(Child<QGroupBox>(*Dialog, "GBDevices")->title(), QStringLiteral("Devices"));
        EXPECT_EQ(Child<QGroupBox>(*Dialog, "GBPrintouts")->title(), QStringLiteral("Printouts"));
        EXPECT_EQ(Child<QGroupBox>(*Dialog, "GBPrinter")->title(), QStringLiteral("Printer Settings"));
        EXPECT_EQ(Child<QLabel>(*Dialog, "Printer")->text(), QStringLiteral("Recorder"));
        EXPECT_EQ(Child<QLabel>(*Dialog, "LblCopies")->text(), QStringLiteral("1"));
        EXPECT_EQ(Child<QLabel>(*Dialog, "Collate")->text(), QStringLiteral("No"));

        // Devices: every node checked, the global data hidden, nothing below a device.
        TVTFilterableStringTree& Devices = *Dialog->DevicesTree();
        Pxd_ns::IPXProject* Project = App.GetCurrentProject();
        Bo_ns::IBlockObject* Global = Project->GetGlobalData()->AsBlockObject();
        int HiddenGlobal = 0, DeviceNodes = 0;
        for (TVTNode* Node = Devices.Nodes().GetFirst(); Node != nullptr; Node = Devices.Nodes().GetNext(Node)) {
            EXPECT_EQ(TPrintoutDlg::CheckState(Node), 2) << Devices.CellText(Node, -1).ToUtf8();
            Bo_ns::IBlockObject* Object = ObjectOf(Node);
            if (Object == Global)
                HiddenGlobal += Devices.Nodes().IsVisible(Node) ? 0 : 1;
            if (dynamic_cast<Pxd_ns::IBaseDevice*>(Object) != nullptr) {
                ++DeviceNodes;
                EXPECT_EQ(Devices.Nodes().ChildCount(Node), 0u);
            }
        }
        EXPECT_EQ(HiddenGlobal, 1);
        EXPECT_EQ(DeviceNodes, 2);

        // Printouts: three groups and nine leaves with the list's marks; a group's box follows its leaves.
        TVTFilterableStringTree& Printouts = *Dialog->PrintoutsTree();
        const std::pair<const char16_t*, int32_t> Marks[] = {
            {u"All Device Printouts", 1},
            {u"Core", 1},
            {u"Talkback Matrix", 0},
            {u"DSP Core", 2},
            {u"Audio Configuration", 2},
            {u"MADI/Interlink Configuration", 2},
            {u"GPIO Configuration", 2},
            {u"I/O Module Pin Description", 2},
            {u"Console", 1},
            {u"Consoles Layout Overview", 2},
            {u"Modules Layout", 0},
            {u"Key Labels", 0},
        };
        std::vector<std::pair<UnicodeString, int32_t>> Shown;
        for (TVTNode* Node = Printouts.Nodes().GetFirst(); Node != nullptr; Node = Printouts.Nodes().GetNext(Node)) {
            EXPECT_TRUE(IsNodeShown(Printouts, Node));
            Shown.emplace_back(Printouts.CellText(Node, -1), TPrintoutDlg::CheckState(Node));
        }
        ASSERT_EQ(Shown.size(), std::size(Marks));
        for (size_t Row = 0; Row < Shown.size(); ++Row) {
            EXPECT_EQ(Shown[Row].first, Marks[Row].first);
            EXPECT_EQ(Shown[Row].second, Marks[Row].second) << Shown[Row].first.ToUtf8();
        }
        qttest::SaveScreenshot(*Dialog, QStringLiteral("print-dialog"));
        // Unchecking "Core" unchecks its six leaves.
        TVTNode* Core = Find(Printouts, u"Core");
        Click(Printouts, Core, Qt::Unchecked);
        for (uint32_t Leaf = 0; Leaf < 6; ++Leaf)
            EXPECT_EQ(TPrintoutDlg::CheckState(Printouts.Nodes().Child(Core, Leaf)), 0);
        EXPECT_EQ(TPrintoutDlg::CheckState(Find(Printouts, u"All Device Printouts")), 1);
        Click(Printouts, Find(Printouts, u"Key Labels"), Qt::Checked);
        // Mode 0: no scale offset, no test page.
        for (const char* Hidden : {"SpedtPrinterScaleOfst", "LblScaleOfst", "SaveScaleOffset", "PrintTestpage"})
            EXPECT_FALSE(Child<QWidget>(*Dialog, Hidden)->isVisible()) << Hidden;

        // The set-up: the copies shown go in, the chosen printer, copies and collation come out.
        FSetup->Answer = {1, 5, true};
        Child<QPushButton>(*Dialog, "PrinterSetup")->click();
        ASSERT_EQ(FSetup->Seen.size(), 1u);
        EXPECT_EQ(FSetup->Seen[0].Printer, 0);
        EXPECT_EQ(FSetup->Seen[0].Copies, 1);
        EXPECT_EQ(Child<QLabel>(*Dialog, "Printer")->text(), QStringLiteral("PDF file"));
        EXPECT_EQ(Child<QLabel>(*Dialog, "LblCopies")->text(), QStringLiteral("5"));
        EXPECT_EQ(Child<QLabel>(*Dialog, "Collate")->text(), QStringLiteral("Yes"));
        FSetup->Accept = false;
        Child<QPushButton>(*Dialog, "PrinterSetup")->click();
        EXPECT_EQ(Child<QLabel>(*Dialog, "LblCopies")->text(), QStringLiteral("5"));

        // The second showing: the devices checked again, the printout marks kept, one copy.
        Click(Devices, Find(Devices, DeviceRows(*Dialog).at(0)), Qt::Unchecked);
        Dialog->hide();
        Show(*Dialog);
        for (TVTNode* Node = Devices.Nodes().GetFirst(); Node != nullptr; Node = Devices.Nodes().GetNext(Node))
            EXPECT_EQ(TPrintoutDlg::CheckState(Node), 2);
        EXPECT_EQ(TPrintoutDlg::CheckState(Find(Printouts, u"Core")), 0);
        EXPECT_EQ(TPrintoutDlg::CheckState(Find(Printouts, u"Key Labels")), 2);
        EXPECT_EQ(Child<QLabel>(*Dialog, "LblCopies")->text(), QStringLiteral("1"));
        Dialog->hide();

        // Mode 1 offers them.
        auto Special = Make(Form, App, 1);
        Show(*Special);
        for (const char* Shown : {"SpedtPrinterScaleOfst", "LblScaleOfst", "SaveScaleOffset", "PrintTestpage"})
            EXPECT_TRUE(Child<QWidget>(*Special, Shown)->isVisible()) << Shown;
        EXPECT_EQ(Child<QLabel>(*Special, "LblScaleOfst")->text(), QStringLiteral("Scaleoffset [\u2030]:"));
        EXPECT_EQ(Child<QSpinBox>(*Special, "SpedtPrinterScaleOfst")->minimum(), -999);
        EXPECT_EQ(Child<QSpinBox>(*Special, "SpedtPrinterScaleOfst")->maximum(), 1000);
        Special->hide();
    });
}

TEST_F(PrintoutDialog, PrintRunsTheCheckedDevicesInTreeOrderAndSaysWhatIsMissing) {
    Run([&](TPXMainForm& Form, TPX5App& App, Pxd_ns::TPXProjectManager&) {
        std::vector<std::pair<UnicodeString, int32_t>> Printed;
        std::vector<int32_t> Offsets;
        for (int32_t Kind : {1, 2, 3, 4, 6, 9})
            SetPrintoutRoutine(Kind, [&](TPrintout& Job) {
                Printed.emplace_back(TPrintout::DeviceName(Job.Device()), Job.Printout()->Kind);
                Offsets.push_back(Job.ScaleOffset());
            });
        App.GetSettings()->SetSettings(u"PrintScaleOffset", 37);
        auto Dialog = Make(Form, App, 0);
        Show(*Dialog);
        TVTFilterableStringTree& Devices = *Dialog->DevicesTree();
        TVTFilterableStringTree& Printouts = *Dialog->PrintoutsTree();
        const std::vector<UnicodeString> Rows = DeviceRows(*Dialog);
        ASSERT_EQ(Rows.size(), 2u);

        // Nothing checked: the message, the dialog stays.
        Click(Devices, Devices.Nodes().GetFirst(), Qt::Unchecked);
        EXPECT_EQ(Press(*Dialog, "Print"), 0);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{MsgNoDevices});
        EXPECT_TRUE(Dialog->isVisible());
        // A device but no printout.
        Click(Devices, Find(Devices, Rows[1]), Qt::Checked);
        Click(Printouts, Printouts.Nodes().GetFirst(), Qt::Unchecked);
        EXPECT_EQ(Press(*Dialog, "Print"), 0);
        EXPECT_EQ(Messages.Ids().back(), MsgNoPrintouts);
        EXPECT_TRUE(Printed.empty());

        // The checked device only, each checked printout, in the trees' order; the stored offset reaches the job
        // although mode 0 hides it.
        Click(Printouts, Find(Printouts, u"Audio Configuration"), Qt::Checked);
        Click(Printouts, Find(Printouts, u"Consoles Layout Overview"), Qt::Checked);
        Click(Devices, Find(Devices, Rows[0]), Qt::Checked);
        Click(Devices, Find(Devices, Rows[1]), Qt::Unchecked);
        Click(Devices, Find(Devices, Rows[1]), Qt::Checked);
        Messages.Shown.clear();
        EXPECT_EQ(Press(*Dialog, "Print"), QDialog::Accepted);
        EXPECT_TRUE(Messages.Ids().empty());
        EXPECT_EQ(Printed, (std::vector<std::pair<UnicodeString, int32_t>>{
                               {Rows[0], 2}, {Rows[0], 6}, {Rows[1], 2}, {Rows[1], 6}}));
        EXPECT_EQ(Offsets, std::vector<int32_t>(4, 37));

        // A job that throws: its message, and the dialog closes with OK all the same.
        SetPrintoutRoutine(2, [](TPrintout& Job) {
            Job.BeginDoc(false, UnicodeString());
            throw std::runtime_error("paper jam");
        });
        Show(*Dialog);
        EXPECT_EQ(Press(*Dialog, "Print"), QDialog::Accepted);
        ASSERT_EQ(Messages.Ids(), std::vector<uint32_t>{MsgPrintFailed});
        EXPECT_EQ(Messages.Texts.back(),
                  "An error occured while trying to print:\n\npaper jam\n\n The print job has been aborted.");
        EXPECT_FALSE(FPrinters->Recorder.Printing());
        ASSERT_FALSE(FPrinters->Recorder.Jobs().empty());
        EXPECT_TRUE(FPrinters->Recorder.Jobs().back().Aborted);

        // Cancel.
        Show(*Dialog);
        EXPECT_EQ(Press(*Dialog, "Cancel"), QDialog::Rejected);
    });
}

TEST_F(PrintoutDialog, AShowingThatFailsSaysWhyAndClosesTheDialog) {
    Run([&](TPXMainForm& Form, TPX5App& App, Pxd_ns::TPXProjectManager&) {
        auto NoPrinter = Make(Form, App, 0);
        FPrinters->Names.clear();
        Show(*NoPrinter);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{MsgNoPrinter});
        EXPECT_EQ(Messages.Texts.back(), "No printer installed.");
        EXPECT_FALSE(NoPrinter->isVisible());
        EXPECT_EQ(NoPrinter->result(), QDialog::Rejected);

        Messages.Shown.clear();
        auto Broken = Make(Form, App, 0);
        FPrinters->Broken = true;
        Show(*Broken);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{MsgPrintDialogFailed});
        EXPECT_EQ(Messages.Texts.back(), "The print dialog could not be prepared: the printer list is damaged");
        EXPECT_FALSE(Broken->isVisible());
    });
}

TEST_F(PrintoutDialog, SavedOffsetIsReadByANewSettingsStore) {
    Run([&](TPXMainForm& Form, TPX5App& App, Pxd_ns::TPXProjectManager&) {
        auto Dialog = Make(Form, App, 1);
        Show(*Dialog);
        EXPECT_EQ(Child<QSpinBox>(*Dialog, "SpedtPrinterScaleOfst")->value(), 1);
        Child<QSpinBox>(*Dialog, "SpedtPrinterScaleOfst")->setValue(25);
        EXPECT_EQ(Press(*Dialog, "SaveScaleOffset"), 0);
        EXPECT_TRUE(Dialog->isVisible());
        TPXConfig Fresh;
        ASSERT_TRUE(Fresh.Load());
        EXPECT_EQ(Fresh.GetSettings(u"PrintScaleOffset", 0), 25);
        Dialog->hide();
    });
}

// A poppler tool's standard output; empty when it could not run.
QString Poppler(const QString& Tool, const QStringList& Arguments) {
    QProcess Run;
    Run.start(Tool, Arguments);
    if (!Run.waitForFinished(20000) || Run.exitCode() != 0)
        return {};
    return QString::fromUtf8(Run.readAllStandardOutput());
}

TEST_F(PrintoutDialog, TestPageBecomesAPdfFileBesideTheProject) {
    Run([&](TPXMainForm& Form, TPX5App& App, Pxd_ns::TPXProjectManager& Manager) {
        const fs::path Folder = fs::path(dir.path) / "projects";
        fs::create_directories(Folder);
        Manager.SetProjectFileName(UnicodeString::FromUtf8((Folder / "Studio.vp10").string()));
        auto Printers = std::make_unique<Vaqprint_ns::TVAQQtPrinterProvider>();
        Printers->SetPrinterIndex(static_cast<int32_t>(Printers->PrinterNames().size()) - 1);
        auto Dialog = Make(Form, App, 1, std::move(Printers));
        Show(*Dialog);
        EXPECT_EQ(Child<QLabel>(*Dialog, "Printer")->text(), QStringLiteral("PDF file"));
        EXPECT_EQ(Press(*Dialog, "PrintTestpage"), QDialog::Accepted);
        EXPECT_TRUE(Messages.Ids().empty());
        const std::string Title = TPrintout::ProjectTitleOf(App.GetCurrentProject()).ToUtf8();
        ASSERT_FALSE(Title.empty());
        const fs::path File = Folder / (Title + " - TestPage.pdf");
        ASSERT_TRUE(fs::is_regular_file(File)) << File;
        const QString Info = Poppler(QStringLiteral("pdfinfo"), {QString::fromStdString(File.string())});
        EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << Info.toStdString();
        EXPECT_TRUE(Info.contains(QStringLiteral("595 x 842 pts"))) << Info.toStdString();
        const QString Boxes =
            Poppler(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QString::fromStdString(File.string()), QStringLiteral("-")});
        EXPECT_TRUE(Boxes.contains(QStringLiteral(">TestPage<"))) << Boxes.toStdString();
        // The title's first word: 40 and 30 units at the test page's offset of 1 - 120 per mille.
        const qsizetype Word = Boxes.indexOf(QStringLiteral("<word"));
        ASSERT_GE(Word, 0) << Boxes.toStdString();
        auto Value = [&](const QString& Name) {
            const qsizetype From = Boxes.indexOf(Name + QStringLiteral("=\""), Word) + Name.size() + 2;
            return Boxes.mid(From, Boxes.indexOf('"', From) - From).toDouble() * 25.4 / 72.0;
        };
        EXPECT_NEAR(Value(QStringLiteral("xMin")), 3.5, 1.0);
        EXPECT_NEAR(Value(QStringLiteral("yMin")), 2.6, 1.0);
    });
}

TEST_F(PrintoutDialog, PageFrameOnTheImagePrinterAt100Dpi) {
    Run([&](TPXMainForm&, TPX5App& App, Pxd_ns::TPXProjectManager& Manager) {
        SetPrintoutRoutine(1, [](TPrintout& Job) {
            Job.BeginDoc(false, UnicodeString());
            Job.PrintPageFrame(Job.Printout()->Name);
            Job.EndDoc();
        });
        Pxd_ns::IPXProject* Project = App.GetCurrentProject();
        Bo_ns::IBOBaseVector* All = Project->GetAllDeviceList();
        ASSERT_NE(All, nullptr);
        ASSERT_GT(All->Size(), 0u);
        std::vector<Bo_ns::IBlockObject*> Devices{All->GetByIndex(0)};
        Vaqprint_ns::TVAQImagePrinter Printer(100);
        TPrintout Job(Printer, Project, &Devices, {{u"DSP Core", 1, true}});
        TPrintoutTitleInfo Info;
        // Address lines as the settings may hold them: long, with a NUL.
        Info.Address[0] = u"VAQ Audio";
        Info.Address[1] = UnicodeString(u"Studio\0Street");
        Info.Address[2] = UnicodeString(64 * 1024, u'w');
        Job.SetTitleInfo(Info);
        Job.Print();
        (void)Manager;
        ASSERT_EQ(Printer.Pages().size(), 1u);
        const QImage& Page = Printer.Pages()[0];
        ASSERT_EQ(Page.size(), QSize(826, 1169));
        Page.save(qttest::ScreenshotFolder() + QStringLiteral("/printout-frame.png"), "PNG");
        // s = 826 / 2100: the frame's left edge at 78, top at 19, right at 826 - 19 - 1, bottom at 1169 - 19 - 1; the
        // punch mark at half the height from 19 to 59; white inside.
        auto Dark = [&](int X, int Y) { return qGray(Page.pixel(X, Y)) < 128; };
        EXPECT_TRUE(Dark(78, 300));
        EXPECT_TRUE(Dark(400, 19));
        EXPECT_TRUE(Dark(806, 300));
        EXPECT_TRUE(Dark(400, 1149));
        EXPECT_TRUE(Dark(40, 584));
        EXPECT_FALSE(Dark(200, 300));
        EXPECT_FALSE(Dark(70, 300));
        // The title block's left edge: 1000 units from the right.
        EXPECT_TRUE(Dark(826 - 393, 1169 - 40));
    });
}

TEST(PrinterSetup, GivesThePrinterCopiesAndCollationOnlyOnOK) {
    std::unique_ptr<IPXPrinterSetup> Setup = MakePrinterSetup();
    // The user's hands in the dialog once it runs: the printer, the copies (999 at most), the collation, then OK or
    // Cancel.
    auto Work = [](bool Accept) {
        QTimer::singleShot(0, [Accept] {
            auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (Dialog == nullptr)
                return ADD_FAILURE() << "no set-up dialog";
            qttest::SaveScreenshot(*Dialog, QStringLiteral("printer-setup"));
            Dialog->findChild<QComboBox*>(QStringLiteral("Printers"))->setCurrentIndex(1);
            Dialog->findChild<QSpinBox*>(QStringLiteral("Copies"))->setValue(5000);
            Dialog->findChild<QCheckBox*>(QStringLiteral("Collate"))->setChecked(true);
            if (Accept)
                Dialog->accept();
            else
                Dialog->reject();
        });
    };
    TPXPrinterChoice Choice{0, 3, false};
    Work(false);
    EXPECT_FALSE(Setup->Execute(nullptr, {u"Office", u"PDF file"}, Choice));
    EXPECT_EQ(Choice.Printer, 0);
    EXPECT_EQ(Choice.Copies, 3);
    EXPECT_FALSE(Choice.Collate);
    Work(true);
    EXPECT_TRUE(Setup->Execute(nullptr, {u"Office", u"PDF file"}, Choice));
    EXPECT_EQ(Choice.Printer, 1);
    EXPECT_EQ(Choice.Copies, 999);
    EXPECT_TRUE(Choice.Collate);
}

} // namespace

} // namespace printoutdlgtests
