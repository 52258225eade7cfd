// The "Logic View" on a started application: its layout, the protocol cut back to its newest lines in one edit, a
// cancelled rename that changes nothing, the settings and mouse moves that reach the set controller, and closing and
// showing again with the same controllers.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/EditorFrames/Qt/LogicFrm.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitor.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <gtest/gtest.h>

namespace logicfrmtests {

namespace {

using namespace Editorframes_ns;
using Plexor_ns::TPX5App;

int WithStart(const std::function<void(TPX5App&)>& Step) {
    Plexor_ns::TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    return Plexor_ns::WithApplication(
        UnicodeString(),
        [&](TPX5App& App) {
            Step(App);
            return 0;
        },
        false, Hooks);
}

size_t UndoSteps(Pxd_ns::IPXProject& Project) {
    std::vector<Bo_ns::TUndoHistoryLine> Lines;
    Project.GetProjectUndoManager()->ListHistory(Lines, 0);
    return Lines.size();
}

struct LogicFrm : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

} // namespace

TEST_F(LogicFrm, TheProtocolKeepsItsNewestLinesAndTheSettingsReachTheSetController) {
    EXPECT_EQ(WithStart([](TPX5App&) {
                  TLogicFrm View(nullptr);
                  EXPECT_EQ(View.windowTitle(), QStringLiteral("Logic View"));
                  QStringList Texts;
                  for (const QLabel* Label : View.findChildren<QLabel*>())
                      Texts << Label->text();
                  for (const QAbstractButton* Button : View.findChildren<QAbstractButton*>())
                      Texts << Button->text();
                  for (const char* Text : {"Select:", "Rename Set", "Add Logic..", "Remove Logic", "Scroll byTime",
                                           "Play sound on logic change", "Close"})
                      EXPECT_TRUE(Texts.contains(QString::fromLatin1(Text))) << Text;
                  EXPECT_EQ(View.PageControl1->tabText(0), QStringLiteral("Graph"));
                  EXPECT_EQ(View.PageControl1->tabText(1), QStringLiteral("Protocol"));
                  const std::vector<int> Widths{30, 200, 40, 200};
                  for (int Column = 0; Column < 4; ++Column)
                      EXPECT_EQ(View.VSTMonitor->header()->sectionSize(Column), Widths[size_t(Column)]);

                  for (int Line = 1; Line <= 200; ++Line)
                      View.AddProtocolLine(Platform::Format(u"line %d", Line));
                  EXPECT_EQ(View.LogicMemo->document()->blockCount(), 200);
                  QTextDocument* Document = View.LogicMemo->document();
                  int Changes = 0;
                  QObject::connect(Document, &QTextDocument::contentsChange, [&](int, int, int) { ++Changes; });
                  View.AddProtocolLine(u"line 201");
                  ASSERT_EQ(Document->blockCount(), 150);
                  EXPECT_EQ(Document->firstBlock().text(), QStringLiteral("line 52"));
                  EXPECT_EQ(Document->lastBlock().text(), QStringLiteral("line 201"));
                  // The line's own change and one cut of the 51 oldest lines.
                  EXPECT_EQ(Changes, 2);

                  View.show();
                  Pxd_ns::TEditControllerLogicMonitorSet* Set = View.SetController();
                  Pxd_ns::TEditControllerLogicMonitor* Monitor = View.MonitorController();
                  ASSERT_NE(Set, nullptr);
                  QTest::mouseClick(View.CheckBox2, Qt::LeftButton);
                  EXPECT_TRUE(Set->GetScrollByTime());
                  QTest::mouseClick(View.CheckBox2, Qt::LeftButton);
                  EXPECT_FALSE(Set->GetScrollByTime());
                  View.VSTMonitorMouseMove(37);
                  EXPECT_EQ(Set->GetCursorX(), 37);
                  // From another point first: a move onto the pointer's present place gives no event (a repeated run
                  // left it there).
                  QTest::mouseMove(View.VSTMonitor->viewport(), QPoint(1, 1));
                  QTest::mouseMove(View.VSTMonitor->viewport(), QPoint(55, 10));
                  EXPECT_EQ(Set->GetCursorX(), 55);

                  EXPECT_EQ(Monitor->GetEditMode(), EC_ns::cmEdit);
                  View.close();
                  EXPECT_EQ(Monitor->GetEditMode(), EC_ns::cmOff);
                  EXPECT_EQ(Set->GetEditMode(), EC_ns::cmOff);
                  View.show();
                  EXPECT_EQ(View.SetController(), Set);
                  EXPECT_EQ(View.MonitorController(), Monitor);
                  EXPECT_EQ(Monitor->GetEditMode(), EC_ns::cmEdit);
                  EXPECT_EQ(Set->GetEditMode(), EC_ns::cmEdit);
                  qttest::SaveScreenshot(View, QStringLiteral("logic-view"));
              }),
              0);
}

TEST_F(LogicFrm, ACancelledRenameKeepsTheNameAndRecordsNoStep) {
    EXPECT_EQ(WithStart([](TPX5App& App) {
                  Pxd_ns::IPXProject* Project = App.GetCurrentProject();
                  ASSERT_NE(Project, nullptr);
                  TLogicFrm View(nullptr);
                  View.show();
                  Pxd_ns::TEditControllerLogicMonitor* Monitor = View.MonitorController();
                  ASSERT_TRUE(Monitor->ExecuteAction(EC_ns::ecaAdd, nullptr));
                  QCoreApplication::processEvents();
                  ASSERT_EQ(View.SetBox->count(), 1);
                  Monitor->SelectIndex(0);
                  const QString Name = View.SetBox->itemText(0);
                  const size_t Steps = UndoSteps(*Project);
                  UnicodeString Asked;
                  View.SetInputQueryProvider(
                      [&](const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value) {
                          Asked = Caption + u"|" + Prompt;
                          Value = u"Other";
                          return false;
                      });
                  Monitor->ExecuteAction(EC_ns::ecaRename, Monitor->GetDragObject(EC_ns::ecaRename));
                  EXPECT_EQ(Asked, u"Rename Monitor Set|New Label:");
                  EXPECT_EQ(UndoSteps(*Project), Steps);
                  EXPECT_EQ(View.SetBox->itemText(0), Name);

                  View.SetInputQueryProvider([](const UnicodeString&, const UnicodeString&, UnicodeString& Value) {
                      Value = u"Renamed";
                      return true;
                  });
                  Monitor->ExecuteAction(EC_ns::ecaRename, Monitor->GetDragObject(EC_ns::ecaRename));
                  QCoreApplication::processEvents();
                  EXPECT_EQ(View.SetBox->itemText(0), QStringLiteral("Renamed"));
              }),
              0);
}

} // namespace logicfrmtests
