// The "Audio and Logic IDs View" on a started application with two consoles: what each developer level shows, the
// item-id provider page's controller following the page, the relocation through the window as one undo step, a
// selection that outlived its provider, a project change emptying every list, and the stay-on-top flag.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Format.h"
#include "Plexor/EditorFrames/Qt/LogicIDsViewFrm.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAction>
#include <QGroupBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace logicidsviewtests {

namespace {

using namespace Editorframes_ns;
using Plexor_ns::TPX5App;

int WithConsoles(const std::function<void(TPX5App&, Pxd_ns::TPXProjectManager&)>& Step) {
    Plexor_ns::TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    return Plexor_ns::WithApplication(
        UnicodeString(),
        [&](TPX5App& App) {
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            if (Manager == nullptr || Manager->NewDevice(7) == nullptr || Manager->NewDevice(7) == nullptr) {
                ADD_FAILURE() << "no project with consoles";
                return 1;
            }
            Step(App, *Manager);
            return 0;
        },
        false, Hooks);
}

uint32_t Rows(Vaqtree_ns::TVAQStringTree* Tree) {
    return Tree->Nodes().ChildCount(Tree->Nodes().Root());
}

size_t UndoSteps(Pxd_ns::IPXProject& Project) {
    std::vector<Bo_ns::TUndoHistoryLine> Lines;
    Project.GetProjectUndoManager()->ListHistory(Lines, 0);
    return Lines.size();
}

// The first row of a device's own logic range.
Vaqtree_ns::TVTNode* FirstDeviceRange(TLogicIDsViewFrm& View) {
    for (uint32_t Index = 0; Index < View.Lists().LogicRanges.size(); ++Index)
        if (View.Lists().LogicRanges[Index].Provider != nullptr)
            return View.VSTLIDRanges->Nodes().Child(View.VSTLIDRanges->Nodes().Root(), Index);
    return nullptr;
}

struct LogicIDsView : apptest::TAppFixture {};

} // namespace

TEST_F(LogicIDsView, EachLevelShowsItsPanelsAndTheProviderPageFollowsTheControllerMode) {
    EXPECT_EQ(WithConsoles([](TPX5App&, Pxd_ns::TPXProjectManager&) {
                  uint32_t Level = 0;
                  TLogicIDsViewFrm View(nullptr);
                  View.SetLevelSource([&Level] { return Level; });
                  EXPECT_EQ(View.windowTitle(), QStringLiteral("Audio and Logic IDs View"));
                  View.show();
                  EXPECT_FALSE(View.Panel1->isVisible());
                  EXPECT_FALSE(View.PageControl1->isTabVisible(4));
                  EXPECT_GT(Rows(View.VSTLIDs), 0u);
                  View.PageControl1->setCurrentWidget(View.TabSheet2);
                  EXPECT_GT(Rows(View.VSTInputAPIDs), 0u);
                  EXPECT_FALSE(View.Panel11->isVisible());
                  View.PageControl1->setCurrentWidget(View.TabSheet3);
                  EXPECT_FALSE(View.GroupBox4->isVisible());

                  Level = 1;
                  View.PageControl1->setCurrentWidget(View.TabSheet2);
                  EXPECT_TRUE(View.Panel11->isVisible());
                  EXPECT_GT(Rows(View.VSTInputAPIDRanges), 0u);
                  qttest::SaveScreenshot(View, QStringLiteral("ids-view-audio"));
                  View.PageControl1->setCurrentWidget(View.TabSheet1);
                  EXPECT_TRUE(View.Panel1->isVisible());
                  EXPECT_GT(Rows(View.VSTLIDRanges), 0u);
                  ASSERT_NE(FirstDeviceRange(View), nullptr);
                  qttest::SaveScreenshot(View, QStringLiteral("ids-view-logic"));

                  Level = 3;
                  View.hide();
                  View.show();
                  EXPECT_TRUE(View.PageControl1->isTabVisible(4));
                  EC_ns::TVAQEditControllerBase* Controller = View.IDProviderController();
                  ASSERT_NE(Controller, nullptr);
                  EXPECT_EQ(Controller->GetEditMode(), EC_ns::cmOff);
                  View.PageControl1->setCurrentWidget(View.IDProvider);
                  EXPECT_EQ(Controller->GetEditMode(), EC_ns::cmEdit);
                  EXPECT_GT(Rows(View.VST_IDProvider), 0u);
                  View.PageControl1->setCurrentWidget(View.TabSheet1);
                  EXPECT_EQ(Controller->GetEditMode(), EC_ns::cmOff);
                  View.PageControl1->setCurrentWidget(View.IDProvider);
                  View.close();
                  EXPECT_EQ(Controller->GetEditMode(), EC_ns::cmOff);
              }),
              0);
}

TEST_F(LogicIDsView, RelocationIsOneUndoStepAndRefusalsLeaveTheRangeAlone) {
    EXPECT_EQ(WithConsoles([](TPX5App& App, Pxd_ns::TPXProjectManager&) {
                  Pxd_ns::IPXProject* Project = App.GetCurrentProject();
                  TLogicIDsViewFrm View(nullptr);
                  View.SetLevelSource([] { return 1u; });
                  UnicodeString Answer;
                  int Asked = 0;
                  View.SetInputQueryProvider([&](const UnicodeString&, const UnicodeString&, UnicodeString& Value) {
                      ++Asked;
                      Value = Answer;
                      return true;
                  });
                  View.show();
                  EXPECT_FALSE(View.RelocateLogic->isEnabled());
                  Vaqtree_ns::TVTNode* Node = FirstDeviceRange(View);
                  ASSERT_NE(Node, nullptr);
                  View.VSTLIDRanges->SetSelected(Node, true);
                  EXPECT_TRUE(View.RelocateLogic->isEnabled());
                  auto* Provider =
                      dynamic_cast<Pxd_ns::ILogicProviderID*>(View.Lists().LogicRanges[Node->Index()].Provider);
                  ASSERT_NE(Provider, nullptr);
                  const uint16_t Base = Provider->GetLogicBase();
                  const size_t Steps = UndoSteps(*Project);

                  Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
                  Answer = u"0";
                  View.RelocateLogicExecute();
                  EXPECT_EQ(Provider->GetLogicBase(), Base);
                  EXPECT_EQ(UndoSteps(*Project), Steps);

                  Answer = u"1500";
                  View.RelocateLogicExecute();
                  EXPECT_EQ(Asked, 2);
                  EXPECT_EQ(Provider->GetLogicBase(), 1500);
                  ASSERT_EQ(UndoSteps(*Project), Steps + 1);
                  // The page was rebuilt: the moved range is listed at its new base.
                  bool Listed = false;
                  for (const TTreeText& Row : View.Lists().LogicRanges)
                      Listed = Listed || (Row.Provider != nullptr && Row.Text[2] == u"1500");
                  EXPECT_TRUE(Listed);
                  // The undo puts the range back at its old base.
                  EXPECT_TRUE(Project->GetProjectUndoManager()->Undo());
                  View.RefreshActnExecute(View.TabSheet1);
                  Listed = false;
                  bool Back = false;
                  for (const TTreeText& Row : View.Lists().LogicRanges) {
                      Listed = Listed || (Row.Provider != nullptr && Row.Text[2] == u"1500");
                      Back =
                          Back || (Row.Provider != nullptr && Row.Text[2] == Platform::Format(u"%u", uint32_t{Base}));
                  }
                  EXPECT_FALSE(Listed);
                  EXPECT_TRUE(Back);

                  // A project change empties every list; nothing selected is left to relocate.
                  View.SetProject(nullptr);
                  EXPECT_EQ(Rows(View.VSTLIDRanges), 0u);
                  EXPECT_TRUE(View.Lists().LogicRanges.empty());
                  EXPECT_FALSE(View.RelocateLogicUpdate());
                  View.RelocateLogicExecute();
                  EXPECT_EQ(Asked, 2);

                  View.OnTopActnExecute();
                  EXPECT_TRUE(View.windowFlags() & Qt::WindowStaysOnTopHint);
                  EXPECT_TRUE(View.OnTopActn->isChecked());
                  View.OnTopActnExecute();
                  EXPECT_FALSE(View.windowFlags() & Qt::WindowStaysOnTopHint);
              }),
              0);
}

} // namespace logicidsviewtests
