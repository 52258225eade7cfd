// Flows of the main window a user reaches from the program's start: the title, the Delete key in the project tree,
// and the recovery files a crashed run left, offered when the program starts with its project or without one.
#include "FlowDriver.h"
#include "FlowRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace windowflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;

namespace fs = std::filesystem;

std::string Joined(const QStringList& Names) {
    return Names.join(QStringLiteral(", ")).toStdString();
}

// Adds a device through the "Add ..." button's item and waits for its row.
bool AddDevice(TFlowDriver& Driver, const QString& Kind) {
    const qsizetype Before = Driver.TreeRows().size();
    return Driver.PopupChoose(QStringLiteral("Add"), Kind) &&
           Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000,
                          "\"" + Kind.toStdString() + "\" added no device");
}

// The file of the session's folder the program saved under the name (whatever extension it gave it); empty: none.
fs::path SavedFile(const fs::path& Folder, const std::string& Stem) {
    std::error_code Ec;
    for (const auto& Entry : fs::directory_iterator(Folder, Ec))
        if (Entry.path().stem() == Stem && Entry.is_regular_file())
            return Entry.path();
    return {};
}

// Saves through "Save Device as" under the name and answers the file written (empty: none).
fs::path SaveAs(TFlowDriver& Driver, const fs::path& Name) {
    Driver.Expect(TDialogAnswer::File(Name));
    Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
    Driver.AllDialogsCame("save as");
    const fs::path Written = SavedFile(Name.parent_path(), Name.stem().string());
    Driver.Check(!Written.empty(), "save as wrote no file beside " + Name.string());
    return Written;
}

TEST(WindowFlows, TheDeleteKeyInTheTreeAsksAndDeletesTheDevice) {
    TFlowSession Session("tree-delete-key");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        AddDevice(Driver, QStringLiteral("Add KB3 IP Core"));
        AddDevice(Driver, QStringLiteral("Add KC3 IP Core"));
        const QStringList Two = Driver.TreeRows();
        if (!Driver.Check(Two.size() == 2, "two adds gave " + Joined(Two)))
            return Driver.CloseWindow();
        Driver.ClickRow(Two[0]);
        // Cancel keeps the device, OK deletes it: the question names it either way.
        Driver.Expect(TDialogAnswer::Message('C', Two[0]));
        Driver.TreeKey(Qt::Key_Delete);
        Driver.AllDialogsCame("the Delete key, cancelled");
        Driver.ForgetAnsweredDialog();
        Driver.Check(Driver.TreeRows() == Two, "a cancelled delete left " + Joined(Driver.TreeRows()));
        Driver.Expect(TDialogAnswer::Message('O', Two[0]));
        Driver.TreeKey(Qt::Key_Delete);
        Driver.AllDialogsCame("the Delete key");
        Driver.Check(Driver.TreeRows() == QStringList{Two[1]},
                     "after the Delete key the tree shows " + Joined(Driver.TreeRows()));
        Driver.Keep("file", QString::fromStdString(SaveAs(Driver, Session.Files() / "AfterDelete").string()));
        Driver.Keep("left", QStringList{Two[1]});
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    ASSERT_FALSE(Run.Value("file").empty());
    EXPECT_EQ(Session.DevicesInFile(Run.Value("file")), Run.List("left"));
}

// The title follows one rule from the start on: the program's title, then the project's name while it has no file,
// its file once saved, and the new project's name after New.
TEST(WindowFlows, TheTitleNamesTheProjectFromTheStartOn) {
    TFlowSession Session("title");
    const QString Program = QStringLiteral("VAQ NA2 Config - ");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Keep("start", Driver.Title());
        Driver.Keep("start project", Driver.TreeRoot());
        const fs::path Written = SaveAs(Driver, Session.Files() / "Titled");
        Driver.Keep("saved", Driver.Title());
        Driver.Keep("file", QString::fromStdString(Written.string()));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("New Device")});
        Driver.Keep("new", Driver.Title());
        Driver.Keep("new project", Driver.TreeRoot());
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    ASSERT_FALSE(Run.Value("start project").empty());
    EXPECT_EQ(Run.Value("start"), (Program + QString::fromStdString(Run.Value("start project"))).toStdString());
    EXPECT_EQ(Run.Value("saved"), (Program + QString::fromStdString(Run.Value("file"))).toStdString());
    EXPECT_EQ(Run.Value("new"), (Program + QString::fromStdString(Run.Value("new project"))).toStdString());
}

TEST(WindowFlows, ANewerRecoveryFileIsOfferedWhenTheProgramStartsWithItsProject) {
    TFlowSession Session("start-with-recovery");
    // The project as saved (one device), and later content (two devices) that a crashed run left in the
    // project's recovery file.
    const TFlowResult First = Session.Run({}, [&](TFlowDriver& Driver) {
        AddDevice(Driver, QStringLiteral("Add KB3 IP Core"));
        const fs::path Project = SaveAs(Driver, Session.Files() / "Crashed");
        AddDevice(Driver, QStringLiteral("Add KC3 IP Core"));
        Driver.Keep("later", Driver.TreeRows());
        Driver.Keep("later file", QString::fromStdString(SaveAs(Driver, Session.Files() / "Later").string()));
        Driver.Keep("project", QString::fromStdString(Project.string()));
        Driver.Keep("recovery", Driver.RecoveryFileOf(QString::fromStdString(Project.string())));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(First.Failures.empty() && First.ExitCode == 0) << First.Describe();
    const fs::path Project = First.Value("project");
    const fs::path Recovery = First.Value("recovery");
    const QStringList Later = [&] {
        QStringList Names;
        for (const std::string& Name : First.List("later"))
            Names << QString::fromStdString(Name);
        return Names;
    }();
    ASSERT_FALSE(Project.empty() || Recovery.empty() || First.Value("later file").empty());
    ASSERT_EQ(Later.size(), 2);
    const auto LeaveRecovery = [&] {
        fs::create_directories(Recovery.parent_path());
        fs::copy_file(First.Value("later file"), Recovery, fs::copy_options::overwrite_existing);
        return flows::ShiftWriteTime(Recovery, 3600);
    };
    ASSERT_TRUE(LeaveRecovery());

    // Declined: the project as saved, the recovery file kept for a later start.
    const TFlowResult Declined = Session.Run({Project.string()}, [&](TFlowDriver& Driver) {
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("newer then the project file")));
        Driver.WaitFor([&] { return !Driver.MessagesShown().isEmpty(); }, 20000, "no recovery file was offered");
        Driver.Check(Driver.TreeRows().size() == 1, "the declined start shows " + Joined(Driver.TreeRows()));
        Driver.Screenshot(QStringLiteral("declined"));
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Declined.Failures.empty() && Declined.ExitCode == 0) << Declined.Describe();
    EXPECT_TRUE(fs::exists(Recovery)) << "a declined offer removed the recovery file";

    // Taken: the recovered content, saved under a name the user chooses; then the recovery file goes.
    ASSERT_TRUE(LeaveRecovery());
    const fs::path Chosen = Session.Files() / "Recovered";
    const TFlowResult Taken = Session.Run({Project.string()}, [&](TFlowDriver& Driver) {
        Driver.Expect(TDialogAnswer::Message('Y', QString::fromStdString(Recovery.filename().string())));
        Driver.Expect(TDialogAnswer::File(Chosen));
        Driver.WaitFor([&] { return Driver.TreeRows().size() == 2; }, 20000,
                       "the recovered devices never showed: " + Joined(Driver.TreeRows()));
        Driver.AllDialogsCame("the recovery offer");
        Driver.Check(Driver.TreeRows() == Later, "the recovered project shows " + Joined(Driver.TreeRows()));
        Driver.Check(Driver.Title().contains(QStringLiteral("Recovered")),
                     "the title does not name the chosen file: " + Driver.Title().toStdString());
        Driver.Check(Driver.Status(1).isEmpty(), "the saved recovery is still marked modified");
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Taken.Failures.empty() && Taken.ExitCode == 0) << Taken.Describe();
    EXPECT_FALSE(fs::exists(Recovery)) << "the recovery file stayed after its content was saved";
    const fs::path Saved = SavedFile(Session.Files(), "Recovered");
    ASSERT_FALSE(Saved.empty());
    EXPECT_EQ(Session.DevicesInFile(Saved).size(), 2u);
    EXPECT_EQ(Session.DevicesInFile(Project).size(), 1u) << "the project file was changed";
}

TEST(WindowFlows, ANeverSavedProjectsRecoveryIsOfferedWhenTheProgramStartsWithoutAProject) {
    TFlowSession Session("start-with-unsaved-recovery");
    const TFlowResult First = Session.Run({}, [&](TFlowDriver& Driver) {
        AddDevice(Driver, QStringLiteral("Add KB3 IP Core"));
        AddDevice(Driver, QStringLiteral("Add KC3 IP Core"));
        Driver.Keep("file", QString::fromStdString(SaveAs(Driver, Session.Files() / "Content").string()));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(First.Failures.empty() && First.ExitCode == 0) << First.Describe();
    ASSERT_FALSE(First.Value("file").empty());
    // Where a crashed run keeps the recovery file of a project that never had a file.
    const fs::path Recovery = Session.Dir() / "state" / "vaq" / "recovery" / "Recover_PX8Version_5-0-0_Project.vp9";
    fs::create_directories(Recovery.parent_path());
    fs::copy_file(First.Value("file"), Recovery);

    const TFlowResult Declined = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("never saved")));
        Driver.WaitFor([&] { return !Driver.MessagesShown().isEmpty(); }, 20000, "no recovery file was offered");
        Driver.Check(Driver.TreeRows().isEmpty(), "the declined start shows " + Joined(Driver.TreeRows()));
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Declined.Failures.empty() && Declined.ExitCode == 0) << Declined.Describe();
    EXPECT_TRUE(fs::exists(Recovery)) << "a declined offer removed the recovery file";

    const fs::path Chosen = Session.Files() / "Found";
    const TFlowResult Taken = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Expect(TDialogAnswer::Message('Y', QStringLiteral("never saved")));
        Driver.Expect(TDialogAnswer::File(Chosen));
        Driver.WaitFor([&] { return Driver.TreeRows().size() == 2; }, 20000,
                       "the recovered devices never showed: " + Joined(Driver.TreeRows()));
        Driver.AllDialogsCame("the recovery offer");
        Driver.Check(Driver.Title().contains(QStringLiteral("Found")),
                     "the title does not name the chosen file: " + Driver.Title().toStdString());
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Taken.Failures.empty() && Taken.ExitCode == 0) << Taken.Describe();
    EXPECT_FALSE(fs::exists(Recovery)) << "the recovery file stayed after its content was saved";
    const fs::path Saved = SavedFile(Session.Files(), "Found");
    ASSERT_FALSE(Saved.empty());
    EXPECT_EQ(Session.DevicesInFile(Saved).size(), 2u);
}

} // namespace windowflows
