// The Open dialog finds the program's projects of every kind; the options dialog opens from the menu and the tool
// bar and its backup levels and recent-file count take effect; in the program's special mode it shows the hardware
// database's data sets.
#include "FlowDriver.h"
#include "FlowRun.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace optionsandopenflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;

namespace fs = std::filesystem;

// The file names of the folder that the dialog's chosen name filter lets the user see.
QStringList Shown(QFileDialog& Dialog) {
    const QRegularExpression Patterns(QStringLiteral("\\(([^)]*)\\)\\s*$"));
    const QRegularExpressionMatch Match = Patterns.match(Dialog.selectedNameFilter());
    const QStringList Globs =
        Match.hasMatch() ? Match.captured(1).split(QRegularExpression(QStringLiteral("[ ;]+")), Qt::SkipEmptyParts)
                         : QStringList{QStringLiteral("*")};
    return Dialog.directory().entryList(Globs, QDir::Files);
}

// A project of the program's own kind saved by the program in the session's folder.
fs::path SaveOneProject(TFlowSession& Session, const char* Name) {
    fs::path File;
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Expect(TDialogAnswer::File(Session.Files() / Name));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
        Driver.AllDialogsCame("save as");
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Run.Failures.empty()) << Run.Describe();
    for (const auto& Entry : fs::directory_iterator(Session.Files()))
        if (Entry.path().stem() == Name)
            File = Entry.path();
    return File;
}

TEST(OptionsAndOpenFlows, TheOpenDialogShowsTheProgramsProjectsAndOpensOne) {
    TFlowSession Session("open-dialog");
    const fs::path Own = SaveOneProject(Session, "Own");
    ASSERT_FALSE(Own.empty()) << "the program saved no project";
    fs::copy_file(PLEXOR_SAMPLE_FILE, Session.Files() / "Saved1.vp10");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Expect(TDialogAnswer::With(QStringLiteral("the open dialog"), [&Driver, &Session](QWidget& Widget) {
            auto* Dialog = qobject_cast<QFileDialog*>(&Widget);
            if (Dialog == nullptr)
                throw std::runtime_error("the open command showed no file dialog");
            Dialog->setDirectory(QString::fromStdString(Session.Files().string()));
            if (auto* Name = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                Driver.Keep("name field", Name->text());
            Driver.Keep("shown", Shown(*Dialog));
            Dialog->selectFile(QStringLiteral("Saved1.vp10"));
            QMetaObject::invokeMethod(Dialog, "accept");
        }));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Open")});
        Driver.AllDialogsCame("open");
        Driver.Check(Driver.Title().contains(QStringLiteral("Saved1.vp10")),
                     "the title does not name the opened file: " + Driver.Title().toStdString());
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    const std::vector<std::string> Seen = Run.List("shown");
    EXPECT_NE(std::find(Seen.begin(), Seen.end(), "Saved1.vp10"), Seen.end()) << Run.Value("shown");
    EXPECT_NE(std::find(Seen.begin(), Seen.end(), Own.filename().string()), Seen.end()) << Run.Value("shown");
    ASSERT_TRUE(Run.Kept.count("name field")) << "the open dialog has no name field";
    EXPECT_EQ(Run.Value("name field"), "") << "the name field does not start empty";
}

// A damaged project chosen in Open: one message, the project in the window as it was (its device, still modified),
// the file on disk untouched.
TEST(OptionsAndOpenFlows, ADamagedProjectChosenInOpenIsSaidAndChangesNothing) {
    TFlowSession Session("open-damaged");
    const fs::path Damaged = Session.Files() / "Damaged.vp10";
    fs::copy_file(PLEXOR_SAMPLE_FILE, Damaged);
    fs::resize_file(Damaged, fs::file_size(Damaged) / 2);
    std::string Before;
    {
        std::ifstream In(Damaged, std::ios::binary);
        Before.assign(std::istreambuf_iterator<char>(In), {});
    }
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        const qsizetype Rows = Driver.TreeRows().size();
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add KB3 IP Core"));
        Driver.WaitFor([&] { return Driver.TreeRows().size() > Rows; }, 20000, "the device was not added");
        const QStringList Shown = Driver.TreeRows();
        const QString Title = Driver.Title();
        // Not saved first: the project in the window is all there is of it.
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.Expect(TDialogAnswer::File(Damaged));
        Driver.Expect(TDialogAnswer::Message('O', QStringLiteral("Could not open project")));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Open")});
        Driver.AllDialogsCame("open a damaged file");
        Driver.Keep("messages", Driver.MessagesShown());
        Driver.Check(Driver.TreeRows() == Shown, "a failed open changed the tree");
        Driver.Check(Driver.Title() == Title, "a failed open changed the title to " + Driver.Title().toStdString());
        Driver.Check(!Driver.Status(1).isEmpty(), "a failed open cleared the project's modified mark");
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    std::ifstream In(Damaged, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), Before) << "the damaged file was changed";
}

TEST(OptionsAndOpenFlows, BackupLevelsAndRecentFilesSetInTheOptionsTakeEffect) {
    TFlowSession Session("options-backup-levels");
    const fs::path Name = Session.Files() / "Backed";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        // Through the tool bar's button first, then the menu: both open the dialog on its first page.
        Driver.Expect(TDialogAnswer::With(QStringLiteral("the options dialog, cancelled"), [](QWidget& Dialog) {
            if (auto* Pages = Dialog.findChild<QTabWidget*>(); Pages == nullptr || Pages->currentIndex() != 0)
                throw std::runtime_error("the options dialog did not open on its first page");
            qobject_cast<QDialog*>(&Dialog)->reject();
        }));
        Driver.Click(QStringLiteral("Options"));
        Driver.AllDialogsCame("options from the tool bar");
        Driver.Expect(TDialogAnswer::With(QStringLiteral("the options dialog"), [](QWidget& Dialog) {
            auto* Levels = Dialog.findChild<QSpinBox*>(QStringLiteral("BackupLevels"));
            auto* Entries = Dialog.findChild<QSpinBox*>(QStringLiteral("RecentlyUsedEntries"));
            auto* OK = Dialog.findChild<QPushButton*>(QStringLiteral("OkBtn"));
            if (Levels == nullptr || Entries == nullptr || OK == nullptr)
                throw std::runtime_error("the options dialog lacks its backup levels, recent entries or OK");
            for (int Step = 0; Step < 2; ++Step) {
                QTest::keyClick(Levels, Qt::Key_Up);
                QTest::keyClick(Entries, Qt::Key_Up);
            }
            OK->click();
        }));
        Driver.Choose({QStringLiteral("Options"), QStringLiteral("Configuration")});
        Driver.AllDialogsCame("options from the menu");
        Driver.Expect(TDialogAnswer::File(Name));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
        Driver.AllDialogsCame("save as");
        for (int Save = 0; Save < 3; ++Save)
            Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save")});
        bool RecentShown = false;
        for (QAction* Item : Driver.MenuItem({QStringLiteral("Project")})->menu()->actions())
            RecentShown = RecentShown || Item->text().contains(QStringLiteral("Backed"));
        Driver.Check(RecentShown, "the Project menu lists no recent file after two were allowed");
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    int Backups = 0;
    const fs::path Folder = Session.Files() / "Backup";
    if (fs::is_directory(Folder))
        for (const auto& Entry : fs::directory_iterator(Folder))
            Backups += Entry.path().filename().string().rfind("Backed", 0) == 0 ? 1 : 0;
    EXPECT_EQ(Backups, 2) << "four saves with two backup levels";
}

// In the special mode the options dialog has the "Hardware Database" page; its list holds the database's data sets,
// the active one marked.
TEST(OptionsAndOpenFlows, TheSpecialModesOptionsListTheHardwareDataSets) {
    TFlowSession Session("options-hardware-database");
    ASSERT_TRUE(Session.UseFirstSpecialMode()) << "the mode's settings could not be written";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Expect(TDialogAnswer::With(QStringLiteral("the options dialog"), [&Driver](QWidget& Dialog) {
            auto* Pages = Dialog.findChild<QTabWidget*>();
            int Page = -1;
            for (int Index = 0; Pages != nullptr && Index < Pages->count(); ++Index)
                if (Pages->tabText(Index) == QStringLiteral("Hardware Database"))
                    Page = Index;
            if (Page < 0)
                throw std::runtime_error("the options dialog has no \"Hardware Database\" page");
            QTest::mouseClick(Pages->tabBar(), Qt::LeftButton, {}, Pages->tabBar()->tabRect(Page).center());
            auto* List = Dialog.findChild<QTreeWidget*>(QStringLiteral("VSTDB"));
            if (List == nullptr || !List->isVisible())
                throw std::runtime_error("the hardware page shows no data-set list");
            QStringList Rows;
            for (int Row = 0; Row < List->topLevelItemCount(); ++Row)
                Rows << List->topLevelItem(Row)->text(0) + QLatin1Char(' ') + List->topLevelItem(Row)->text(4);
            Driver.Keep("data sets", Rows);
            Dialog.grab().save(
                QString::fromStdString((flows::ScreenshotFolder() / "options-hardware-database-page.png").string()));
            qobject_cast<QDialog*>(&Dialog)->reject();
        }));
        Driver.Choose({QStringLiteral("Options"), QStringLiteral("Configuration")});
        Driver.AllDialogsCame("options");
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    const std::vector<std::string> Sets = Run.List("data sets");
    ASSERT_FALSE(Sets.empty()) << "the page lists no data set";
    EXPECT_EQ(
        std::count_if(Sets.begin(), Sets.end(),
                      [](const std::string& Row) { return Row.size() > 4 && Row.substr(Row.size() - 4) == " Yes"; }),
        1)
        << Run.Value("data sets");
}

} // namespace optionsandopenflows
