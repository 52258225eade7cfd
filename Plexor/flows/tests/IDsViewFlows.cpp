// The flows of the audio and logic IDs view and the logic view a user reaches from the program's start: a console
// added, View > Available Audio/Logic IDs shows "Audio and Logic IDs View" with the console's logic ids, and the audio
// pages its sources; View > Watches shows "Logic View", whose "New Set" adds a monitor set to its selector, and whose
// "Add Logic.." opens "Logic Sources" for the set, listing every device.
#include "Components/Controls/Qt/VAQTree/VAQStringTree.h"
#include "FlowDriver.h"
#include "FlowRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace idsviewflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;

namespace {

QString RowCount(QWidget& Window, const char* Tree) {
    auto* View = Window.findChild<Vaqtree_ns::TVAQStringTree*>(QString::fromLatin1(Tree));
    return View != nullptr ? QString::number(View->Nodes().ChildCount(View->Nodes().Root())) : QStringLiteral("none");
}

// Adds a KB3 IP Core through the "Add ..." button; false (the window closed) when none came.
bool AddConsole(TFlowDriver& Driver) {
    const qsizetype Before = Driver.TreeRows().size();
    Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add KB3 IP Core"));
    if (Driver.WaitFor([&] { return Driver.TreeRows().size() > Before; }, 20000, "no device was added"))
        return true;
    Driver.CloseWindow();
    return false;
}

} // namespace

TEST(IDsViewFlows, TheIDsViewListsANewConsolesLogicAndAudioIds) {
    TFlowSession Session("ids-view");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        if (!AddConsole(Driver))
            return;
        Driver.Choose({QStringLiteral("View"), QStringLiteral("Available Audio/Logic IDs")});
        QWidget* Window = nullptr;
        if (!Driver.WaitFor(
                [&] { return (Window = Driver.ShownWindow(QStringLiteral("TLogicIDsViewFrm"))) != nullptr; }, 20000,
                "View > Available Audio/Logic IDs showed no window")) {
            Driver.CloseWindow();
            return;
        }
        Driver.Keep("title", Window->windowTitle());
        auto* Pages = Window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        if (!Driver.Check(Pages != nullptr, "the IDs view has no pages")) {
            Driver.CloseWindow();
            return;
        }
        QStringList Names;
        for (int Index = 0; Index < Pages->count(); ++Index)
            if (Pages->isTabVisible(Index))
                Names << Pages->tabText(Index);
        Driver.Keep("pages", Names);
        Driver.Keep("logic ids", RowCount(*Window, "VSTLIDs"));
        Driver.Screenshot(*Window, QStringLiteral("logic"));
        QTest::mouseClick(Pages->tabBar(), Qt::LeftButton, {}, Pages->tabBar()->tabRect(1).center());
        Driver.Keep("audio page", Pages->tabText(Pages->currentIndex()));
        Driver.Keep("audio ids", RowCount(*Window, "VSTInputAPIDs"));
        Driver.Screenshot(*Window, QStringLiteral("audio"));
        Window->close();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("title"), "Audio and Logic IDs View");
    // Outside the special modes the item-id provider page stays hidden.
    EXPECT_EQ(Run.List("pages"), (std::vector<std::string>{"Logic", "Audio Sources", "Audio Sinks", "Potentiometer"}));
    EXPECT_GT(std::stoi(Run.Value("logic ids")), 0);
    EXPECT_EQ(Run.Value("audio page"), "Audio Sources");
    EXPECT_GT(std::stoi(Run.Value("audio ids")), 0);
}

TEST(IDsViewFlows, WatchesShowsTheLogicViewWhereANewSetIsSelected) {
    TFlowSession Session("logic-view");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        if (!AddConsole(Driver))
            return;
        Driver.Choose({QStringLiteral("View"), QStringLiteral("Watches")});
        QWidget* Window = nullptr;
        if (!Driver.WaitFor([&] { return (Window = Driver.ShownWindow(QStringLiteral("TLogicFrm"))) != nullptr; },
                            20000, "View > Watches showed no window")) {
            Driver.CloseWindow();
            return;
        }
        Driver.Keep("title", Window->windowTitle());
        auto* Pages = Window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        auto* Sets = Window->findChild<QComboBox*>(QStringLiteral("SetBox"));
        auto* NewSet = Window->findChild<QToolButton*>(QStringLiteral("ToolButton2"));
        if (!Driver.Check(Pages != nullptr && Sets != nullptr && NewSet != nullptr, "the logic view is incomplete")) {
            Driver.CloseWindow();
            return;
        }
        Driver.Keep("pages", QStringList{Pages->tabText(0), Pages->tabText(1)});
        Driver.Keep("sets before", QString::number(Sets->count()));
        QTest::mouseClick(NewSet, Qt::LeftButton);
        Driver.WaitFor([&] { return Sets->count() > 0; }, 5000, "New Set added no set");
        Driver.Keep("sets after", QString::number(Sets->count()));
        Driver.Screenshot(*Window, QString());
        Window->close();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("title"), "Logic View");
    EXPECT_EQ(Run.List("pages"), (std::vector<std::string>{"Graph", "Protocol"}));
    EXPECT_EQ(Run.Value("sets before"), "0");
    EXPECT_EQ(Run.Value("sets after"), "1");
}

TEST(IDsViewFlows, AddLogicInTheLogicViewOpensTheLogicSourcesWindowForTheSet) {
    TFlowSession Session("logic-view-add");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        if (!AddConsole(Driver))
            return;
        const QString Device = Driver.TreeRows().front();
        Driver.Choose({QStringLiteral("View"), QStringLiteral("Watches")});
        QWidget* View = nullptr;
        if (!Driver.WaitFor([&] { return (View = Driver.ShownWindow(QStringLiteral("TLogicFrm"))) != nullptr; }, 20000,
                            "View > Watches showed no window")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        auto* Sets = View->findChild<QComboBox*>(QStringLiteral("SetBox"));
        auto* NewSet = View->findChild<QToolButton*>(QStringLiteral("ToolButton2"));
        auto* AddLogic = View->findChild<QPushButton*>(QStringLiteral("Button3"));
        if (!Driver.Check(Sets != nullptr && NewSet != nullptr && AddLogic != nullptr,
                          "the logic view is incomplete")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        // Without a set there is nothing to add to.
        Driver.Settle();
        Driver.Keep("add before a set", AddLogic->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        QTest::mouseClick(NewSet, Qt::LeftButton);
        Driver.WaitFor([&] { return Sets->count() > 0 && AddLogic->isEnabled(); }, 5000,
                       "New Set made no set to add logic sources to");
        Driver.Keep("add logic", AddLogic->text());
        QTest::mouseClick(AddLogic, Qt::LeftButton);
        QWidget* Picker = nullptr;
        if (Driver.WaitFor([&] { return (Picker = Driver.ShownWindow(QStringLiteral("TVAQLogicSources"))) != nullptr; },
                           20000, "Add Logic.. showed no Logic Sources window")) {
            auto* Tree = Picker->findChild<QTreeView*>(QStringLiteral("VST_LogicFrm"));
            auto* AllDevices = Picker->findChild<QCheckBox*>(QStringLiteral("ShowAllDevsBox"));
            Driver.Check(Tree != nullptr && AllDevices != nullptr, "the Logic Sources window is incomplete");
            // A set watches sources of every device: the window lists them all; its tree is built in the background.
            if (Tree != nullptr && AllDevices != nullptr &&
                Driver.WaitFor([&] { return flows::ShownTopRows(*Tree).contains(Device); }, 20000,
                               "the Logic Sources window does not list the device")) {
                Driver.Keep("all devices", AllDevices->isChecked() ? QStringLiteral("checked") : QString());
                Driver.Keep("rows", flows::ShownTopRows(*Tree));
            }
            Driver.Screenshot(*Picker, QStringLiteral("sources"));
            // With the window left open, another set and Add Logic.. again: the window takes the new set.
            QTest::mouseClick(NewSet, Qt::LeftButton);
            Driver.WaitFor([&] { return Sets->count() > 1; }, 5000, "New Set made no second set");
            QTest::mouseClick(AddLogic, Qt::LeftButton);
            if (Driver.WaitFor([&] { return Driver.ShownWindow(QStringLiteral("TVAQLogicSources")) != nullptr; }, 20000,
                               "a second Add Logic.. showed no Logic Sources window")) {
                Driver.Keep("again", QStringLiteral("shown"));
                Picker->close();
            }
        }
        View->close();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("add before a set"), "disabled");
    EXPECT_EQ(Run.Value("add logic"), "Add Logic..");
    EXPECT_EQ(Run.Value("all devices"), "checked");
    const std::vector<std::string> Rows = Run.List("rows");
    ASSERT_FALSE(Rows.empty());
    EXPECT_EQ(Rows.front(), "(none)");
    EXPECT_EQ(Run.Value("again"), "shown");
}

} // namespace idsviewflows
