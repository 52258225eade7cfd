// Flows of the key functions window and the clone dialog a user reaches from the program's start: View > Key
// Functions shows the "Key Functions" window; the tree's "Clone ..." on a console asks in "Add cloned devices", and
// Cancel adds nothing.
#include "FlowDriver.h"
#include "FlowRun.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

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

} // namespace editorframeflows
