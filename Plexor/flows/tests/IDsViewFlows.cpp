// The flows of the audio and logic IDs view and the logic view a user reaches from the program's start: a console
// added, View > Available Audio/Logic IDs shows "Audio and Logic IDs View" with the console's logic ids, and the audio
// pages its sources; View > Watches shows "Logic View", whose "New Set" adds a monitor set to its selector, and whose
// "Add Logic.." opens "Logic Sources" for the set, listing every device; a wizard console switched to send logic in its
// hardware page offers its sources there, and one assigned joins the set.
#include "Components/Controls/Qt/VAQTree/VAQStringTree.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "FlowDriver.h"
#include "FlowRun.h"
#include "Plexor/EditorFrames/Qt/LogicFrm.h"
#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"
#include "WizardFlowSupport.h"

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

using flows::FindWizard;

// The first source the picker's tree shows below the device's row.
Vaqtree_ns::TVTNode* FirstSourceOf(Editorframes_ns::TVAQLogicFrame& Frame, const QString& Device) {
    Vaqtree_ns::TVTFilterableStringTree* Tree = Frame.GetTree();
    Vaqtree_ns::TVTNodeStore& Store = Tree->Nodes();
    for (Vaqtree_ns::TVTNode* Node = Store.GetFirst(); Node != nullptr; Node = Store.GetNext(Node)) {
        const Editorframes_ns::TLSNode* Data = Frame.NodeOf(Node);
        if (Data == nullptr || !Data->IsLeaf() || Data->LogicValue == 0 || !Store.IsVisible(Node))
            continue;
        QModelIndex Top = Tree->IndexOf(Node);
        while (Top.parent().isValid())
            Top = Top.parent();
        if (Top.data().toString() == Device)
            return Node;
    }
    return nullptr;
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

// A wizard console sends logic control once its hardware page's switch is on; then "Add Logic.." offers its sources,
// and one picked and assigned in "Logic Sources" joins the set.
TEST(IDsViewFlows, ASourceOfAConsoleSendingLogicJoinsTheSetThroughLogicSources) {
    TFlowSession Session("logic-view-assign");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Window().resize(1093, 749);
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add NA2 Wizard Config"));
        if (!Driver.WaitFor([&] { return !Driver.TreeRows().isEmpty(); }, 20000, "no console was added")) {
            Driver.CloseWindow();
            return;
        }
        const QString Device = Driver.TreeRows().front();
        Driver.ClickRow(Device);
        Wizardfrms_ns::TWizardFrm* Wizard = nullptr;
        Wizardfrms_ns::TWizPXHardwareFrm* Page = nullptr;
        if (!Driver.WaitFor(
                [&] {
                    Wizard = FindWizard(Driver.Window());
                    Page = Wizard != nullptr && Wizard->isVisible()
                               ? dynamic_cast<Wizardfrms_ns::TWizPXHardwareFrm*>(Wizard->Pages().Current())
                               : nullptr;
                    return Page != nullptr;
                },
                20000, "the console shows no wizard with its hardware page")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        QCheckBox* Sends = nullptr;
        for (QCheckBox* Box : Page->PropertiesContainer()->findChildren<QCheckBox*>())
            if (Box->text().startsWith(QStringLiteral("Send logic control")))
                Sends = Box;
        if (!Driver.Check(Sends != nullptr, "the hardware page shows no switch of logic sending")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        auto SendsLogic = [&] {
            auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Wizard->Device());
            return Object != nullptr && Object->AsPropertyManager()->GetPropValue<uint32_t>(u"SendLogicControl") != 0;
        };
        Driver.Keep("sends before", SendsLogic() ? QStringLiteral("on") : QStringLiteral("off"));
        QTest::mouseClick(Sends, Qt::LeftButton);
        Driver.WaitFor(SendsLogic, 5000, "the switch did not make the console send logic");
        Driver.Keep("sends after", SendsLogic() ? QStringLiteral("on") : QStringLiteral("off"));

        Driver.Choose({QStringLiteral("View"), QStringLiteral("Watches")});
        QWidget* Shown = nullptr;
        if (!Driver.WaitFor([&] { return (Shown = Driver.ShownWindow(QStringLiteral("TLogicFrm"))) != nullptr; }, 20000,
                            "View > Watches showed no window")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        auto* View = dynamic_cast<Editorframes_ns::TLogicFrm*>(Shown);
        if (!Driver.Check(View != nullptr, "the logic view is no logic view")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        QTest::mouseClick(View->ToolButton2, Qt::LeftButton);
        Driver.WaitFor([&] { return View->SetBox->count() > 0 && View->Button3->isEnabled(); }, 5000,
                       "New Set made no set to add logic sources to");
        QTest::mouseClick(View->Button3, Qt::LeftButton);
        Editorframes_ns::TVAQLogicSources* Picker = nullptr;
        Vaqtree_ns::TVTNode* Source = nullptr;
        if (Driver.WaitFor(
                [&] {
                    Picker = dynamic_cast<Editorframes_ns::TVAQLogicSources*>(
                        Driver.ShownWindow(QStringLiteral("TVAQLogicSources")));
                    return Picker != nullptr;
                },
                20000, "Add Logic.. showed no Logic Sources window") &&
            Driver.WaitFor([&] { return (Source = FirstSourceOf(*Picker->GetFrame(), Device)) != nullptr; }, 20000,
                           "the Logic Sources window offers no source of the console")) {
            // Picked as a user does: its row opened into view and clicked, then Assign.
            Editorframes_ns::TVAQLogicFrame& Frame = *Picker->GetFrame();
            Vaqtree_ns::TVTFilterableStringTree* Tree = Frame.GetTree();
            const uint32_t Value = Frame.NodeOf(Source)->LogicValue;
            for (QModelIndex Up = Tree->IndexOf(Source).parent(); Up.isValid(); Up = Up.parent())
                Tree->expand(Up);
            Tree->scrollTo(Tree->IndexOf(Source));
            Driver.Settle();
            QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Tree->IndexOf(Source)).center());
            Driver.WaitFor([&] { return Frame.GetAssignButton()->isEnabled(); }, 5000,
                           "the picked source left Assign greyed");
            QTest::mouseClick(Frame.GetAssignButton(), Qt::LeftButton);
            Pxd_ns::TEditControllerLogicMonitorSet* Set = View->SetController();
            if (Driver.WaitFor([&] { return Set->GetObjectCount() == 1; }, 5000,
                               "the assigned source did not join the set")) {
                auto* Added = dynamic_cast<Pxd_ns::TLogicID*>(Set->GetObjectAt(0));
                Driver.Keep("joined", Added != nullptr && Added->GetValue() == Value ? QStringLiteral("the picked")
                                                                                     : QStringLiteral("another"));
                Driver.Keep("set rows",
                            QString::number(View->VSTMonitor->Nodes().ChildCount(View->VSTMonitor->Nodes().Root())));
            }
            View->raise();
            Driver.Settle();
            Driver.Screenshot(*View, QStringLiteral("assigned"));
            Picker->close();
        }
        View->close();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("sends before"), "off");
    EXPECT_EQ(Run.Value("sends after"), "on");
    EXPECT_EQ(Run.Value("joined"), "the picked");
    EXPECT_EQ(Run.Value("set rows"), "1");
}

} // namespace idsviewflows
