// Flows of the key functions window and the clone dialog a user reaches from the program's start: View > Key
// Functions shows the "Key Functions" window; the tree's "Clone ..." on a console asks in "Add cloned devices":
// Cancel adds nothing, Continue with a count of 2 adds two clones in one undo step.
#include "FlowDriver.h"
#include "FlowRun.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace editorframeflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;

TEST(EditorFrameFlows, KeyFunctionsOpensFromTheViewMenuWithItsFilterAndButtons) {
    TFlowSession Session("key-functions-window");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Choose({QStringLiteral("View"), QStringLiteral("Key Functions")});
        QWidget* Window = nullptr;
        if (!Driver.WaitFor([&] { return (Window = Driver.ShownWindow(QStringLiteral("TVAQFctForm"))) != nullptr; },
                            20000, "View > Key Functions showed no window")) {
            Driver.CloseWindow();
            return;
        }
        Driver.Keep("title", Window->windowTitle());
        QStringList Radios;
        for (const QRadioButton* Radio : Window->findChildren<QRadioButton*>())
            Radios << Radio->text();
        Driver.Keep("filters", Radios);
        QStringList Buttons;
        for (const QPushButton* Button : Window->findChildren<QPushButton*>())
            if (Button->isVisible())
                Buttons << Button->text() + (Button->isEnabled() ? QString() : QStringLiteral(" (off)"));
        Driver.Keep("buttons", Buttons);
        Window->grab().save(QString::fromStdString((flows::ScreenshotFolder() / "key-functions.png").string()));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("title"), "Key Functions");
    EXPECT_EQ(Run.List("filters"), (std::vector<std::string>{"Central List", "Channel List"}));
    // Outside the special modes there is nothing to reload, and no key is edited yet.
    EXPECT_EQ(Run.List("buttons"), (std::vector<std::string>{"Select (off)", "Cancel"}));
}

TEST(EditorFrameFlows, CloneOnAConsoleAsksForTheDraftAndTheCountAndCancelAddsNothing) {
    TFlowSession Session("clone-cancelled");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        const qsizetype Before = Driver.TreeRows().size();
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add KB3 IP Core"));
        if (!Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000, "no device was added")) {
            Driver.CloseWindow();
            return;
        }
        const QStringList Devices = Driver.TreeRows();
        Driver.ClickRow(Devices.front());
        Driver.Expect(TDialogAnswer::With(QStringLiteral("the clone dialog"), [&](QWidget& Dialog) {
            Driver.Keep("caption", Dialog.windowTitle());
            QStringList Labels;
            for (const QLabel* Label : Dialog.findChildren<QLabel*>())
                if (!Label->text().isEmpty())
                    Labels << Label->text();
            Driver.Keep("labels", Labels);
            Dialog.grab().save(QString::fromStdString((flows::ScreenshotFolder() / "clone-dialog.png").string()));
            auto* Cancel = Dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"));
            if (Driver.Check(Cancel != nullptr, "the clone dialog has no Cancel"))
                Cancel->click();
        }));
        Driver.ContextChoose(QStringLiteral("Clone ..."));
        Driver.AllDialogsCame("Clone ...");
        Driver.Keep("before", Devices);
        Driver.Keep("after", Driver.TreeRows());
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("caption"), "Add cloned devices");
    const std::vector<std::string> Labels = Run.List("labels");
    EXPECT_NE(std::find(Labels.begin(), Labels.end(), "Draft"), Labels.end()) << Run.Value("labels");
    EXPECT_NE(std::find(Labels.begin(), Labels.end(), "Number of devices"), Labels.end()) << Run.Value("labels");
    EXPECT_EQ(Run.List("after"), Run.List("before"));
}

TEST(EditorFrameFlows, CloneOnAConsoleWithACountOfTwoAddsTwoClonesThatOneUndoTakesOut) {
    TFlowSession Session("clone-continued");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        const qsizetype Before = Driver.TreeRows().size();
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add KB3 IP Core"));
        if (!Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000, "no device was added")) {
            Driver.CloseWindow();
            return;
        }
        const QStringList Devices = Driver.TreeRows();
        auto* Main = dynamic_cast<Plexor_ns::TPXMainForm*>(&Driver.Window());
        Plexor_ns::TPX5App* App = Main != nullptr ? Main->App() : nullptr;
        Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
        Bo_ns::IUndoManager* Undo = Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
        if (!Driver.Check(Undo != nullptr, "the project has no undo history")) {
            Driver.CloseWindow();
            return;
        }
        const auto Steps = [&] {
            std::vector<Bo_ns::TUndoHistoryLine> Lines;
            Undo->ListHistory(Lines, 0);
            return static_cast<qsizetype>(Lines.size());
        };
        const qsizetype StepsBefore = Steps();
        Driver.ClickRow(Devices.front());
        Driver.Expect(TDialogAnswer::With(QStringLiteral("the clone dialog"), [&](QWidget& Dialog) {
            // The count's field (the draft's combo box may hold a field of its own): typed over and stored by Enter.
            QLineEdit* Count = nullptr;
            for (QLineEdit* Field : Dialog.findChildren<QLineEdit*>())
                if (qobject_cast<QComboBox*>(Field->parentWidget()) == nullptr)
                    Count = Field;
            auto* Continue = Dialog.findChild<QPushButton*>(QStringLiteral("btnContinue"));
            if (!Driver.Check(Count != nullptr && Continue != nullptr, "the clone dialog has no count or Continue"))
                return;
            Driver.Keep("count-shown", Count->text());
            QTest::mouseClick(Count, Qt::LeftButton);
            Count->selectAll();
            QTest::keyClicks(Count, QStringLiteral("2"));
            QTest::keyClick(Count, Qt::Key_Return);
            Driver.Keep("count-typed", Count->text());
            Dialog.grab().save(QString::fromStdString((flows::ScreenshotFolder() / "clone-dialog-count.png").string()));
            QTest::mouseClick(Continue, Qt::LeftButton);
        }));
        Driver.ContextChoose(QStringLiteral("Clone ..."));
        Driver.AllDialogsCame("Clone ...");
        Driver.WaitFor([&] { return Driver.TreeRows().size() >= Devices.size() + 2; }, 20000, "no clone was added");
        Driver.Keep("before", Devices);
        Driver.Keep("added", Driver.TreeRows());
        Driver.Keep("steps", QString::number(Steps() - StepsBefore));
        Driver.Screenshot();
        // No command of the program takes a step back (its Undo does nothing, the Edit menu stays hidden): the flow
        // takes the newest step of the project's history back itself.
        Driver.Check(Undo->Undo(), "the clones' step did not undo");
        Driver.WaitFor([&] { return Driver.TreeRows().size() == Devices.size(); }, 20000, "the clones stayed");
        Driver.Keep("undone", Driver.TreeRows());
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("count-shown"), "1");
    EXPECT_EQ(Run.Value("count-typed"), "2");
    const std::vector<std::string> Before = Run.List("before");
    const std::vector<std::string> Added = Run.List("added");
    ASSERT_EQ(Added.size(), Before.size() + 2) << Run.Value("added");
    EXPECT_TRUE(std::equal(Before.begin(), Before.end(), Added.begin())) << Run.Value("added");
    EXPECT_EQ(Run.Value("steps"), "1");
    EXPECT_EQ(Run.List("undone"), Before);
}

} // namespace editorframeflows
