// The project's first flows as a user works them: a new project with every kind of device, saved, the program
// started again with the file; deletes and duplicates saved; New on a modified project; the Open dialog; closing
// with unsaved changes.
#include "FlowDriver.h"
#include "FlowRun.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace projectflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;

// The kinds of device the "Add ..." menu offers (greyed items are not offered), as the user reads them (the duplicate
// and the clone copy a device).
QStringList AddMenuKinds(TFlowDriver& Driver) {
    Driver.Settle();
    QStringList Kinds;
    for (QPushButton* Button : Driver.Window().findChildren<QPushButton*>()) {
        if (!Button->isVisible() || flows::PlainCaption(Button->text()) != QStringLiteral("Add"))
            continue;
        QTest::mouseClick(Button, Qt::LeftButton);
        if (auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* Item : Menu->actions())
                if (!Item->isSeparator() && Item->isVisible() && Item->isEnabled())
                    Kinds << flows::PlainCaption(Item->text());
            Menu->close();
        }
    }
    Kinds.removeAll(QStringLiteral("Duplicate Device"));
    Kinds.removeAll(QStringLiteral("Clone"));
    return Kinds;
}

bool Unique(const QStringList& Names) {
    return std::set<QString>(Names.begin(), Names.end()).size() == static_cast<size_t>(Names.size());
}

QStringList FromKept(const std::vector<std::string>& Items) {
    QStringList Names;
    for (const std::string& Item : Items)
        Names << QString::fromStdString(Item);
    return Names;
}

std::vector<std::string> Sorted(std::vector<std::string> Names) {
    std::sort(Names.begin(), Names.end());
    return Names;
}

std::string Joined(const QStringList& Names) {
    return Names.join(QStringLiteral(", ")).toStdString();
}

// Saves through "Save Device as" under the name and answers the path the project went to (empty: none).
std::filesystem::path SaveAs(TFlowDriver& Driver, const std::filesystem::path& Name) {
    Driver.Expect(TDialogAnswer::File(Name));
    Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
    Driver.AllDialogsCame("save as");
    for (const auto& Entry : std::filesystem::directory_iterator(Name.parent_path()))
        if (Entry.path().stem() == Name.stem() && Entry.is_regular_file())
            return Entry.path();
    Driver.Fail("save as wrote no file beside " + Name.string());
    return {};
}

TEST(ProjectFlows, EveryDeviceKindAddedSavedAndShownAgainAfterARestart) {
    TFlowSession Session("new-project-every-kind");
    QStringList Saved;
    std::filesystem::path File;
    const TFlowResult First = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Check(!Driver.TreeRoot().isEmpty(), "the new project's row has no name");
        Driver.Check(Driver.TreeRows().isEmpty(), "a new project shows devices: " + Joined(Driver.TreeRows()));
        const QStringList Kinds = AddMenuKinds(Driver);
        for (const char* Kind : {"Add KB3 IP Core", "Add KC3 IP Core", "Add KA3 IP Core", "Add NA2 Wizard Config",
                                 "Add Third Party Device"})
            Driver.Check(Kinds.contains(QString::fromLatin1(Kind)),
                         std::string("the Add menu does not offer ") + Kind + ": " + Joined(Kinds));
        for (const QString& Kind : Kinds) {
            const qsizetype Before = Driver.TreeRows().size();
            Driver.PopupChoose(QStringLiteral("Add"), Kind);
            Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000,
                           "\"" + Kind.toStdString() + "\" added no device");
        }
        const QStringList Added = Driver.TreeRows();
        Driver.Keep("devices", Added);
        Driver.Check(Unique(Added), "the devices' names are not unique: " + Joined(Added));
        Driver.Check(!Driver.Status(1).isEmpty(), "the status bar does not say the project was modified");
        Driver.Keep("file", QString::fromStdString(SaveAs(Driver, Session.Files() / "EveryKind").string()));
        Driver.Check(Driver.Status(1).isEmpty(), "the saved project is still marked modified");
        Driver.Screenshot(QStringLiteral("saved"));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(First.Failures.empty() && First.ExitCode == 0) << First.Describe();
    Saved = FromKept(First.List("devices"));
    File = First.Value("file");
    ASSERT_FALSE(File.empty());
    EXPECT_EQ(Sorted(Session.DevicesInFile(File)), Sorted(First.List("devices")))
        << "the saved file holds other devices than the window showed";

    const TFlowResult Second = Session.Run({File.string()}, [&](TFlowDriver& Driver) {
        Driver.WaitFor([&] { return Driver.TreeRows().size() >= Saved.size(); }, 20000, "the devices never showed");
        Driver.Check(Driver.TreeRows() == Saved,
                     "the reopened project shows " + Joined(Driver.TreeRows()) + " instead of " + Joined(Saved));
        Driver.Check(Driver.Status(1).isEmpty(), "the reopened project is marked modified without an edit");
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Second.Failures.empty() && Second.ExitCode == 0) << Second.Describe();
}

// Adds a device through the "Add ..." button's item and waits for its row.
bool AddDevice(TFlowDriver& Driver, const QString& Kind) {
    const qsizetype Before = Driver.TreeRows().size();
    return Driver.PopupChoose(QStringLiteral("Add"), Kind) &&
           Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000,
                          "\"" + Kind.toStdString() + "\" added no device");
}

TEST(ProjectFlows, ADeleteAndADuplicateAreInTheSavedFile) {
    TFlowSession Session("delete-and-duplicate");
    QStringList Kept;
    std::filesystem::path File;
    const TFlowResult First = Session.Run({}, [&](TFlowDriver& Driver) {
        AddDevice(Driver, QStringLiteral("Add KB3 IP Core"));
        AddDevice(Driver, QStringLiteral("Add KC3 IP Core"));
        const QStringList Two = Driver.TreeRows();
        if (!Driver.Check(Two.size() == 2, "two adds gave " + Joined(Two)))
            return Driver.CloseWindow();
        // The first goes through the tree's context menu, after the question.
        Driver.ClickRow(Two[0]);
        Driver.Expect(TDialogAnswer::Message('O', Two[0]));
        Driver.ContextChoose(QStringLiteral("Delete Device"));
        Driver.AllDialogsCame("remove");
        Driver.Check(Driver.TreeRows() == QStringList{Two[1]},
                     "after the remove the tree shows " + Joined(Driver.TreeRows()));
        // The other is duplicated through the "Add ..." menu.
        Driver.ClickRow(Two[1]);
        AddDevice(Driver, QStringLiteral("Duplicate Device"));
        const QStringList Left = Driver.TreeRows();
        Driver.Keep("devices", Left);
        Driver.Check(Left.size() == 2 && Unique(Left), "after the duplicate the tree shows " + Joined(Left));
        Driver.Keep("file", QString::fromStdString(SaveAs(Driver, Session.Files() / "Edited").string()));
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    ASSERT_TRUE(First.Failures.empty() && First.ExitCode == 0) << First.Describe();
    Kept = FromKept(First.List("devices"));
    File = First.Value("file");
    ASSERT_FALSE(File.empty());
    EXPECT_EQ(Sorted(Session.DevicesInFile(File)), Sorted(First.List("devices")))
        << "the saved file holds other devices than the window showed";

    const TFlowResult Second = Session.Run({File.string()}, [&](TFlowDriver& Driver) {
        Driver.Check(Driver.TreeRows() == Kept,
                     "the reopened project shows " + Joined(Driver.TreeRows()) + " instead of " + Joined(Kept));
        Driver.Screenshot(QStringLiteral("reopened"));
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Second.Failures.empty() && Second.ExitCode == 0) << Second.Describe();
}

TEST(ProjectFlows, NewOnAModifiedProjectAsksAndKeepsSavesOrReplacesIt) {
    TFlowSession Session("new-on-modified");
    const std::filesystem::path Saved = Session.Files() / "Kept";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        AddDevice(Driver, QStringLiteral("Add KB3 IP Core"));
        const QStringList One = Driver.TreeRows();
        Driver.Check(!Driver.Status(1).isEmpty(), "an added device does not mark the project modified");
        // Cancel: nothing changes.
        Driver.Expect(TDialogAnswer::Message('C', QStringLiteral("Save changes")));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("New Device")});
        Driver.AllDialogsCame("new, cancelled");
        Driver.Check(Driver.TreeRows() == One, "a cancelled New changed the tree to " + Joined(Driver.TreeRows()));
        Driver.Check(!Driver.Status(1).isEmpty(), "a cancelled New cleared the modified mark");
        // No: an empty, named, usable project.
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.Click(QStringLiteral("New Project"));
        Driver.AllDialogsCame("new, not saved");
        // A new project is the program's console project: its rows are named devices, nothing of the old one.
        const QStringList Fresh = Driver.TreeRows();
        Driver.Check(!Fresh.contains(QString()) && Unique(Fresh), "the new project shows " + Joined(Fresh));
        Driver.Check(!Driver.TreeRoot().isEmpty(), "the new project's row has no name");
        Driver.Check(Driver.Status(1).isEmpty(), "the new project is marked modified");
        Driver.Check(!Driver.Title().contains(QStringLiteral("Kept")), "the title keeps the old file");
        Driver.Check(AddDevice(Driver, QStringLiteral("Add KC3 IP Core")), "the new project takes no device");
        // Yes: saved first (the project has no file yet: save as asks for one).
        Driver.Expect(TDialogAnswer::Message('Y', QStringLiteral("Save changes")));
        Driver.Expect(TDialogAnswer::File(Saved));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("New Device")});
        Driver.AllDialogsCame("new, saved first");
        Driver.Check(Driver.TreeRows() == Fresh, "after a save the new project shows " + Joined(Driver.TreeRows()));
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    bool Written = false;
    for (const auto& Entry : std::filesystem::directory_iterator(Session.Files()))
        Written = Written || Entry.path().stem() == "Kept";
    EXPECT_TRUE(Written) << "Yes before New saved nothing";
}

TEST(ProjectFlows, CloseWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
    TFlowSession Session("close-unsaved");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        AddDevice(Driver, QStringLiteral("Add KB3 IP Core"));
        Driver.Expect(TDialogAnswer::Message('C', QStringLiteral("Save changes")));
        Driver.CloseWindow();
        Driver.AllDialogsCame("close, cancelled");
        Driver.Check(Driver.Window().isVisible(), "Cancel closed the window");
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
}

} // namespace projectflows
