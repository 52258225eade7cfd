// The TFT pages as a user carries them between consoles: exported from one wizard console into a ".vv10" file through
// Project > Export, added to another console through Project > Import, counted in Project Statistics, saved, and
// counted again after a restart. (The Import and Export submenus are hidden at start-up and Expert Tools outside the
// developer mode: the driver finds their items all the same.)
#include "FlowDriver.h"
#include "FlowRun.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tftflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;

namespace fs = std::filesystem;

// The file the program wrote under the name (the save dialog may add the extension); empty when there is none.
fs::path Written(const fs::path& Name) {
    std::error_code Ec;
    for (const auto& Entry : fs::directory_iterator(Name.parent_path(), Ec))
        if (Entry.path().stem() == Name.stem() && Entry.is_regular_file())
            return Entry.path();
    return {};
}

// Expert Tools > Project Statistics, its row of TFT pages read as "column caption=count" for every column, the window
// closed again.
QStringList PagesInStatistics(TFlowDriver& Driver) {
    QStringList Shown;
    Driver.Choose({QStringLiteral("Expert Tools"), QStringLiteral("Project Statistics")});
    Driver.Settle();
    QWidget* Window = nullptr;
    for (QWidget* Top : QApplication::topLevelWidgets())
        if (Top->isVisible() && Top->objectName() == QStringLiteral("TickStatsFrm"))
            Window = Top;
    auto* List = Window != nullptr ? Window->findChild<QTreeWidget*>() : nullptr;
    if (!Driver.Check(List != nullptr, "Project Statistics shows no list"))
        return Shown;
    Driver.Screenshot(QStringLiteral("statistics"));
    for (int Row = 0; Row < List->topLevelItemCount(); ++Row) {
        QTreeWidgetItem* Item = List->topLevelItem(Row);
        if (Item->text(0) != QStringLiteral("Anzahl TFT Views"))
            continue;
        for (int Column = 1; Column < List->columnCount(); ++Column)
            Shown << List->headerItem()->text(Column) + QLatin1Char('=') + Item->text(Column);
    }
    Driver.Check(!Shown.isEmpty(), "Project Statistics shows no row of TFT pages");
    Window->close();
    return Shown;
}

// The count of a "caption=count" cell.
int PagesOf(const std::string& Cell) {
    const size_t At = Cell.rfind('=');
    return At == std::string::npos ? -1 : std::atoi(Cell.c_str() + At + 1);
}

// Console A's pages exported through Project > Export > Export TFT config to File and added to console B through
// Project > Import > Add TFT config from File: B then has its own pages and A's, as Project Statistics counts them, and
// has them again after the project was saved and opened again.
TEST(TFTFlows, PagesExportedFromOneConsoleAreAddedToAnotherAndKeptInTheProject) {
    TFlowSession Session("tft-pages-export-and-import");
    const fs::path Files = Session.Files();
    const TFlowResult First = Session.Run({}, [&](TFlowDriver& Driver) {
        for (int Count = 1; Count <= 2; ++Count) {
            Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add NA2 Wizard Config"));
            Driver.WaitFor([&] { return Driver.TreeRows().size() >= Count; }, 20000, "a wizard console was not added");
        }
        const QStringList Consoles = Driver.TreeRows();
        if (!Driver.Check(Consoles.size() == 2, "two adds gave " + Consoles.join(QStringLiteral(", ")).toStdString()))
            return Driver.CloseWindow();
        Driver.Keep("consoles", Consoles);
        Driver.Keep("pages before", PagesInStatistics(Driver));
        Driver.ClickRow(Consoles[0]);
        Driver.Expect(TDialogAnswer::File(Files / "A"));
        Driver.Choose(
            {QStringLiteral("Project"), QStringLiteral("Export"), QStringLiteral("Export TFT config to File")});
        Driver.AllDialogsCame("export A's pages");
        const fs::path Exported = Written(Files / "A");
        if (!Driver.Check(!Exported.empty(), "the TFT export wrote no file"))
            return Driver.CloseWindow();
        Driver.Keep("exported", QString::fromStdString(Exported.string()));
        Driver.ClickRow(Consoles[1]);
        Driver.Expect(TDialogAnswer::File(Exported));
        Driver.Choose(
            {QStringLiteral("Project"), QStringLiteral("Import"), QStringLiteral("Add TFT config from File")});
        Driver.AllDialogsCame("import A's pages into B");
        Driver.Keep("messages", Driver.MessagesShown());
        Driver.Screenshot(QStringLiteral("imported"));
        Driver.Keep("pages after", PagesInStatistics(Driver));
        Driver.Expect(TDialogAnswer::File(Files / "Carried"));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
        Driver.AllDialogsCame("save as");
        Driver.Keep("project", QString::fromStdString(Written(Files / "Carried").string()));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(First.Failures.empty() && First.ExitCode == 0) << First.Describe();
    const std::vector<std::string> Before = First.List("pages before");
    const std::vector<std::string> After = First.List("pages after");
    // The columns are the consoles' mixers, A's first: B counts its own pages and A's, A keeps its own.
    ASSERT_EQ(Before.size(), 2u) << First.Value("pages before");
    ASSERT_EQ(After.size(), 2u) << First.Value("pages after");
    ASSERT_GT(PagesOf(Before[0]), 0) << First.Value("pages before");
    EXPECT_EQ(PagesOf(After[0]), PagesOf(Before[0])) << First.Value("pages after");
    EXPECT_EQ(PagesOf(After[1]), PagesOf(Before[1]) + PagesOf(Before[0])) << First.Value("pages after");
    const fs::path Project = First.Value("project");
    ASSERT_FALSE(Project.empty()) << First.Describe();

    const TFlowResult Second = Session.Run({Project.string()}, [&](TFlowDriver& Driver) {
        Driver.WaitFor([&] { return Driver.TreeRows().size() >= 2; }, 20000, "the consoles never showed");
        Driver.Keep("pages reopened", PagesInStatistics(Driver));
        Driver.Screenshot(QStringLiteral("reopened"));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Second.Failures.empty() && Second.ExitCode == 0) << Second.Describe();
    EXPECT_EQ(Second.List("pages reopened"), After) << "after the restart: " << Second.Value("pages reopened");
}

} // namespace tftflows
