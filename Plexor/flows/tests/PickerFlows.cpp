// Flows of the source pickers a user reaches from the program's start: the "Audio Sources" and "Logic Sources"
// windows from the View menu, following the device chosen in the project tree; the "Potentiometers/Encoders" window
// from the View menu.
#include "FlowDriver.h"
#include "FlowRun.h"

#include <QTreeView>

#include <gtest/gtest.h>

namespace pickerflows {

using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;

// The texts of a tree view's top-level rows.
QStringList TopRows(QTreeView& View) {
    QStringList Rows;
    if (View.model() == nullptr)
        return Rows;
    for (int Row = 0; Row < View.model()->rowCount(); ++Row)
        if (!View.isRowHidden(Row, QModelIndex()))
            Rows << View.model()->index(Row, 0).data().toString();
    return Rows;
}

TEST(PickerFlows, AudioSourcesOpensFromTheViewMenuAndFollowsTheDeviceChosenInTheTree) {
    TFlowSession Session("audio-sources");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        const qsizetype Before = Driver.TreeRows().size();
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add KB3 IP Core"));
        if (!Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000, "no device was added")) {
            Driver.CloseWindow();
            return;
        }
        const QString Device = Driver.TreeRows().front();
        Driver.Choose({QStringLiteral("View"), QStringLiteral("Audio Sources")});
        QWidget* Window = nullptr;
        if (!Driver.WaitFor(
                [&] { return (Window = Driver.ShownWindow(QStringLiteral("TVAQAudioSources"))) != nullptr; }, 20000,
                "View > Audio Sources showed no window")) {
            Driver.Expect(flows::TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        Driver.Keep("opened", Window->windowTitle());
        // The picker follows the device a user chooses in the project tree.
        Driver.ClickRow(Device);
        auto* Tree = Window->findChild<QTreeView*>(QStringLiteral("VST_AudioFrm"));
        Driver.Check(Tree != nullptr, "the window shows no source tree");
        // The title is read once the wait is over: the one at the click tells nothing.
        if (!Driver.WaitFor([&] { return Window->windowTitle() == QStringLiteral("Audio - ") + Device; }, 20000,
                            "the window did not follow the device"))
            Driver.Fail("its title is still: " + Window->windowTitle().toStdString());
        Driver.Keep("device", Device);
        Driver.Keep("title", Window->windowTitle());
        if (Tree != nullptr)
            Driver.Keep("rows", TopRows(*Tree));
        Driver.Screenshot(*Window, {});
        // The added device is not kept.
        Driver.Expect(flows::TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    // The window opens on the device the tree shows selected.
    EXPECT_EQ(Run.Value("opened").rfind("Audio - ", 0), 0u) << Run.Value("opened");
    EXPECT_EQ(Run.Value("title"), "Audio - " + Run.Value("device"));
    const std::vector<std::string> Rows = Run.List("rows");
    ASSERT_FALSE(Rows.empty());
    EXPECT_EQ(Rows.front(), "(not assigned)");
}

TEST(PickerFlows, LogicSourcesOpensFromTheViewMenuAndBuildsTheTreeOfTheDeviceChosenInTheTree) {
    TFlowSession Session("logic-sources");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        const qsizetype Before = Driver.TreeRows().size();
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add KB3 IP Core"));
        if (!Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000, "no device was added")) {
            Driver.CloseWindow();
            return;
        }
        const QString Device = Driver.TreeRows().front();
        Driver.Choose({QStringLiteral("View"), QStringLiteral("Logic Sources")});
        QWidget* Window = nullptr;
        if (!Driver.WaitFor(
                [&] { return (Window = Driver.ShownWindow(QStringLiteral("TVAQLogicSources"))) != nullptr; }, 20000,
                "View > Logic Sources showed no window")) {
            Driver.Expect(flows::TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        Driver.Keep("opened", Window->windowTitle());
        // The picker follows the device a user chooses in the project tree; its tree is built in the background.
        Driver.ClickRow(Device);
        auto* Tree = Window->findChild<QTreeView*>(QStringLiteral("VST_LogicFrm"));
        Driver.Check(Tree != nullptr, "the window shows no source tree");
        // The title is read once the wait is over: the one at the click tells nothing.
        if (!Driver.WaitFor([&] { return Window->windowTitle() == QStringLiteral("Logic - ") + Device; }, 20000,
                            "the window did not follow the device"))
            Driver.Fail("its title is still: " + Window->windowTitle().toStdString());
        Driver.Keep("device", Device);
        Driver.Keep("title", Window->windowTitle());
        if (Tree != nullptr)
            Driver.Keep("rows", TopRows(*Tree));
        Driver.Screenshot(*Window, {});
        Driver.Expect(flows::TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("opened"), "Logic Sources");
    EXPECT_EQ(Run.Value("title"), "Logic - " + Run.Value("device"));
    const std::vector<std::string> Rows = Run.List("rows");
    ASSERT_FALSE(Rows.empty());
    EXPECT_EQ(Rows.front(), "(none)");
}

TEST(PickerFlows, PotSourcesOpensFromTheViewMenuWithItsTree) {
    TFlowSession Session("pot-sources");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Choose({QStringLiteral("View"), QStringLiteral("Potentiometer/Encoder Sources")});
        QWidget* Window = nullptr;
        if (!Driver.WaitFor(
                [&] { return (Window = Driver.ShownWindow(QStringLiteral("TVAQPotSourceFrm"))) != nullptr; }, 20000,
                "View > Potentiometer/Encoder Sources showed no window")) {
            Driver.CloseWindow();
            return;
        }
        Driver.Keep("title", Window->windowTitle());
        auto* Tree = Window->findChild<QTreeView*>(QStringLiteral("VST_PotFrm"));
        Driver.Check(Tree != nullptr, "the window shows no pot tree");
        if (Tree != nullptr) {
            Driver.WaitFor([&] { return !TopRows(*Tree).isEmpty(); }, 20000, "the pot tree shows no rows");
            Driver.Keep("rows", TopRows(*Tree));
        }
        Driver.Screenshot(*Window, {});
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("title"), "Potentiometers/Encoders");
    // Without a pot to pick for, the tree offers the empty pot and the global pots.
    EXPECT_EQ(Run.List("rows"), (std::vector<std::string>{"(None)", "Global Potentiometers"}));
}

} // namespace pickerflows
