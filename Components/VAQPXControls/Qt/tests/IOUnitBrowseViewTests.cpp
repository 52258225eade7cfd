// The I/O unit browser in the real tree, offscreen: the ports of a unit with what each is connected to, under the
// header of their two columns, selected by whole rows.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"

#include <QApplication>
#include <QHeaderView>

#include <gtest/gtest.h>

namespace {

using paintertest::TTestPart;
using paintertest::UnitPartsXml;

class IOUnitBrowseViewTest : public paintertest::TUnitDeviceTest {
protected:
    IOUnitBrowseViewTest()
        : TUnitDeviceTest(
              UnitPartsXml({{"HUBPORT", "CARDLINK"}},
                           {TTestPart{7101, "Test Card", "Card", {{1, "XLR 1", "CARDLINK"}}},
                            TTestPart{7102, "Test Hub", "Hub", {{1, "Hub A", "HUBPORT"}, {2, "Hub B", "HUBPORT"}}}})) {}
    void SetUp() override {
        TUnitDeviceTest::SetUp();
        Px_ctrls::RegisterControllerNodeClasses();
        Vaqtree_ns::RegisterTreeVisualizer(true);
        App = std::make_unique<ectest::TAppDouble>();
    }
    void TearDown() override {
        App.reset();
        TUnitDeviceTest::TearDown();
    }
    std::unique_ptr<ectest::TAppDouble> App;
    vaqtest::TWatchdog Watchdog;
};

TEST_F(IOUnitBrowseViewTest, ThePortViewShowsItsTwoColumnsAndSelectsWholeRows) {
    Pxd_ns::TIOUnit* Hub = AddUnit(7102, 1);
    Pxd_ns::TIOUnit* Card = AddUnit(7101, 3);
    ASSERT_TRUE(Hub != nullptr && Card != nullptr);
    ASSERT_TRUE(Hub->ConnectPort(1, Card, 1, false));

    Vaqtree_ns::TVTFilterableStringTree Tree;
    Tree.resize(320, 120);
    Tree.show();
    Vaqtree_ns::TVAQTreeViewControl Control(&Tree);
    Pxd_ns::TVAQEditCtrlInitIOUnitBrowse Init(&Control, nullptr, 0, 0);
    Pxd_ns::TVAQEditCtrlIOUnitBrowse Browser(nullptr, &Init);
    Browser.Initialize();
    Browser.SetEditMode(EC_ns::cmEdit);
    Browser.SetBrowseMode(6);
    Browser.SetContext(Hub);
    Browser.SelectIndex(0);
    QApplication::processEvents();

    QHeaderView* Header = Tree.header();
    ASSERT_FALSE(Header->isHidden());
    ASSERT_EQ(Header->count(), 2);
    EXPECT_EQ(Tree.model()->headerData(0, Qt::Horizontal).toString(), QString("Port"));
    EXPECT_EQ(Tree.model()->headerData(1, Qt::Horizontal).toString(), QString("Connected to"));
    EXPECT_EQ(Header->sectionSize(0), 100);
    EXPECT_EQ(Header->sectionSize(1), 200);
    EXPECT_TRUE(Tree.FullRowSelect());
    EXPECT_FALSE(Tree.rootIsDecorated());
    ASSERT_EQ(Browser.GetObjectCount(), 2);
    EXPECT_EQ(Browser.GetCellText(Browser.GetObjectAt(0), 1), Card->GetName(false) + u".XLR 1");
    qttest::SaveScreenshot(Tree, "io-unit-browser-ports");

    // A tree view shows its root and lines again, without header.
    Browser.SetBrowseMode(3);
    Browser.SetContext(Card);
    QApplication::processEvents();
    EXPECT_TRUE(Header->isHidden());
    EXPECT_FALSE(Tree.FullRowSelect());
    EXPECT_TRUE(Tree.rootIsDecorated());

    Browser.SetEditMode(EC_ns::cmOff);
    Browser.SetViewControl(nullptr);
}

} // namespace
