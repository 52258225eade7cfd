// Flows of printing a user reaches from the program's start: the file menu's Print (Project > Print) shows the "Print"
// dialog with the project's devices, and its test page, a device's unit I/O list or a console's layout becomes a PDF
// file beside the project's file when no printer is installed.
#include "FlowDriver.h"
#include "FlowRun.h"

#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace printflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;

namespace fs = std::filesystem;

// The PDF files of the folder.
std::vector<std::string> PdfFiles(const fs::path& Folder) {
    std::vector<std::string> Names;
    std::error_code Ec;
    for (const auto& Entry : fs::directory_iterator(Folder, Ec))
        if (Entry.path().extension() == ".pdf")
            Names.push_back(Entry.path().filename().string());
    return Names;
}

// Saves the project as "Studio" in the session's folder, prints the print dialog's own choice on the "PDF file"
// printer (only there: a printer of the machine would get paper), keeps the printer's name and a screenshot, and
// closes the window.
void SaveAndPrintTheDialogsChoice(TFlowDriver& Driver, TFlowSession& Session) {
    Driver.Expect(TDialogAnswer::File(Session.Files() / "Studio"));
    Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
    Driver.AllDialogsCame("save as");
    Driver.Expect(TDialogAnswer::With(QStringLiteral("the print dialog"), [&](QWidget& Dialog) {
        auto* Printer = Dialog.findChild<QLabel*>(QStringLiteral("Printer"));
        auto* Print = Dialog.findChild<QPushButton*>(QStringLiteral("Print"));
        Driver.Keep("printer", Printer != nullptr ? Printer->text() : QString());
        if (Printer == nullptr || Printer->text() != QStringLiteral("PDF file") || Print == nullptr)
            return qobject_cast<QDialog*>(&Dialog)->reject();
        Print->click();
    }));
    Driver.Choose({QStringLiteral("Project"), QStringLiteral("Print")});
    Driver.AllDialogsCame("Project > Print");
    Driver.Screenshot();
    Driver.CloseWindow();
}

// The PDF file of the folder whose name ends with the text; empty without one.
std::string PdfEndingWith(const fs::path& Folder, const std::string& End) {
    for (const std::string& Name : PdfFiles(Folder))
        if (Name.size() > End.size() && Name.compare(Name.size() - End.size(), End.size(), End) == 0)
            return Name;
    return {};
}

TEST(PrintFlows, FilePrintMakesTheTestPageAPdfFileBesideTheProject) {
    TFlowSession Session("print-test-page");
    ASSERT_TRUE(Session.UseFirstSpecialMode()) << "the mode's settings could not be written";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        const qsizetype Before = Driver.TreeRows().size();
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add KB3 IP Core"));
        Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000, "the add made no device");
        const QStringList Devices = Driver.TreeRows();
        Driver.Expect(TDialogAnswer::File(Session.Files() / "Studio"));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
        Driver.AllDialogsCame("save as");

        Driver.Expect(TDialogAnswer::With(QStringLiteral("the print dialog"), [&](QWidget& Dialog) {
            auto* Printer = Dialog.findChild<QLabel*>(QStringLiteral("Printer"));
            auto* Tree = Dialog.findChild<QTreeView*>(QStringLiteral("Devices"));
            auto* Testpage = Dialog.findChild<QPushButton*>(QStringLiteral("PrintTestpage"));
            Driver.Keep("caption", Dialog.windowTitle());
            Driver.Keep("printer", Printer != nullptr ? Printer->text() : QString());
            QStringList Rows;
            for (QModelIndex Row = Tree != nullptr ? Tree->model()->index(0, 0) : QModelIndex(); Row.isValid();
                 Row = Tree->indexBelow(Row))
                Rows << Row.data().toString() + QLatin1Char(' ') +
                            QString::number(Row.data(Qt::CheckStateRole).toInt());
            Driver.Keep("device rows", Rows);
            Dialog.grab().save(QString::fromStdString((flows::ScreenshotFolder() / "print-dialog.png").string()));
            // Only the PDF printer: a printer of the machine would get paper.
            if (Printer == nullptr || Printer->text() != QStringLiteral("PDF file") || Testpage == nullptr ||
                !Testpage->isVisible())
                return qobject_cast<QDialog*>(&Dialog)->reject();
            Testpage->click();
        }));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Print")});
        Driver.AllDialogsCame("Project > Print");
        Driver.Keep("devices", Devices);
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("caption"), "Print");
    ASSERT_EQ(Run.Value("printer"), "PDF file");
    // Every device shown, checked (2).
    const std::vector<std::string> Rows = Run.List("device rows");
    for (const std::string& Device : Run.List("devices"))
        EXPECT_NE(std::find(Rows.begin(), Rows.end(), Device + " 2"), Rows.end()) << Run.Value("device rows");
    const std::vector<std::string> Pdfs = PdfFiles(Session.Files());
    ASSERT_EQ(Pdfs.size(), 1u) << Run.Describe();
    EXPECT_TRUE(Pdfs[0].size() > 15 && Pdfs[0].substr(Pdfs[0].size() - 15) == " - TestPage.pdf") << Pdfs[0];
    QProcess Info;
    Info.start(QStringLiteral("pdfinfo"), {QString::fromStdString((Session.Files() / Pdfs[0]).string())});
    ASSERT_TRUE(Info.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(Info.readAllStandardOutput()).contains(QStringLiteral("595 x 842 pts")));
}

// A new core's "DSP Core" list (its core unit's caption and the table's heads) printed with the dialog's own choice.
TEST(PrintFlows, FilePrintMakesTheDeviceUnitListAPdfFile) {
    TFlowSession Session("print-unit-list");
    ASSERT_TRUE(Session.UseFirstSpecialMode()) << "the mode's settings could not be written";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        const qsizetype Before = Driver.TreeRows().size();
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add KB3 IP Core"));
        Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000, "the add made no device");
        SaveAndPrintTheDialogsChoice(Driver, Session);
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    ASSERT_EQ(Run.Value("printer"), "PDF file");
    const std::string Core = PdfEndingWith(Session.Files(), " - DSP Core.pdf");
    ASSERT_FALSE(Core.empty()) << Run.Describe();
    QProcess Text;
    Text.start(QStringLiteral("pdftotext"),
               {QString::fromStdString((Session.Files() / Core).string()), QStringLiteral("-")});
    ASSERT_TRUE(Text.waitForFinished(20000));
    const QString Page = QString::fromUtf8(Text.readAllStandardOutput());
    EXPECT_TRUE(Page.contains(QStringLiteral("Module \"Sample Core B3"))) << Page.toStdString();
    EXPECT_TRUE(Page.contains(QStringLiteral("Connected Unit"))) << Page.toStdString();
}

// A new wizard console's "Consoles Layout Overview", checked in the dialog's list: one landscape page per console,
// framed "Layout" with the console's name.
TEST(PrintFlows, FilePrintMakesTheConsolesLayoutOfANewConsoleAPdfFile) {
    TFlowSession Session("print-console-layout");
    ASSERT_TRUE(Session.UseFirstSpecialMode()) << "the mode's settings could not be written";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        if (!Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add NA2 Wizard Config")) ||
            !Driver.WaitFor([&] { return !Driver.TreeRows().isEmpty(); }, 20000, "the wizard console was not added"))
            return Driver.CloseWindow();
        SaveAndPrintTheDialogsChoice(Driver, Session);
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    ASSERT_EQ(Run.Value("printer"), "PDF file");
    const std::string Layout = PdfEndingWith(Session.Files(), " - Consoles Layout Overview.pdf");
    ASSERT_FALSE(Layout.empty()) << Run.Describe();
    const QString File = QString::fromStdString((Session.Files() / Layout).string());
    QProcess Info;
    Info.start(QStringLiteral("pdfinfo"), {File});
    ASSERT_TRUE(Info.waitForFinished(20000));
    const QString Facts = QString::fromUtf8(Info.readAllStandardOutput());
    EXPECT_TRUE(Facts.contains(QStringLiteral("842 x 595 pts"))) << Facts.toStdString();
    EXPECT_TRUE(Facts.contains(QRegularExpression(QStringLiteral("Pages:\\s+[1-9]")))) << Facts.toStdString();
    QProcess Text;
    Text.start(QStringLiteral("pdftotext"), {File, QStringLiteral("-")});
    ASSERT_TRUE(Text.waitForFinished(20000));
    const QString Page = QString::fromUtf8(Text.readAllStandardOutput());
    EXPECT_TRUE(Page.contains(QStringLiteral("Layout "))) << Page.toStdString();
}

} // namespace printflows
