// The ports frame and its window: layout, the link direction and the "Select" button following the selected row,
// closing with OK or Cancel; the window published as the ports picker, its placement, Escape as its Cancel.
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/PortsFrame.h"
#include "Components/VAQPXControls/Qt/tests/NestedEditorTestSupport.h"
#include "Components/VAQPXControls/Qt/tests/PlacementKeeperDouble.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Nodes/CtrlPortNodeData.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace portsframetests {

using namespace nestedtest;
using namespace Vaqobjecteditor_ns;
using Px_ctrls::TCtrlPortNodeData;

namespace {

// The ports-tree controller as the frame sees it: rows of port nodes.
class TPortsController : public TTestController {
public:
    using TTestController::TTestController;
    std::vector<std::unique_ptr<TCtrlPortNodeData>> Nodes;

protected:
    void FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) override {
        if (Parent)
            return;
        for (auto& node : Nodes)
            List.push_back(TListObject(static_cast<IVAQEditObject*>(node.get()), nullptr, false));
    }
};

class PortsFrameTest : public NestedEditorTest {
protected:
    void SetUp() override {
        NestedEditorTest::SetUp();
        Provider->Factory.Kinds = {PortsTreeControllerKind};
        Provider->Factory.Maker = [this](IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init, uint32_t Kind) {
            Init0 = Init;
            auto* controller = new TPortsController(Container, Init, Kind);
            Controller = controller;
            return controller;
        };
        Window = std::make_unique<TVAQPorts>();
        Frame = Window->Frame();
        for (int32_t kind : {2, 3, 1, 99}) {
            auto node = std::make_unique<TCtrlPortNodeData>();
            node->NodeKind = kind;
            node->Name = u"Port " + UnicodeString(std::u16string(1, char16_t(u'0' + kind % 10)));
            Controller->Nodes.push_back(std::move(node));
        }
        Controller->SetEditMode(cmEdit);
        Controller->SetContext(Root.get());
        Controller->UpdateObjectsList();
    }
    void TearDown() override {
        Window.reset();
        NestedEditorTest::TearDown();
    }
    void SelectRow(int32_t Row) {
        std::vector<int32_t> old;
        Controller->GetSelectionIndices(old);
        Controller->SetSelectionIndices({Row}, old, true);
    }
    std::unique_ptr<TVAQPorts> Window;
    TVAQPortsFrm* Frame = nullptr;
    TPortsController* Controller = nullptr;
    TVAQEditCtrlBaseInit* Init0 = nullptr;
};

} // namespace

TEST_F(PortsFrameTest, TheWindowHoldsTheFrameWithItsButtonsAndHiddenOptions) {
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Select link source"));
    EXPECT_EQ(Window->size(), QSize(242, 416));
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Frame->Select->text(), QStringLiteral("Select"));
    EXPECT_EQ(Frame->Select->geometry(), QRect(83, 5, 75, 25));
    EXPECT_EQ(Frame->Cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(Frame->Cancel->geometry(), QRect(164, 5, 75, 25));
    EXPECT_FALSE(Frame->Select->isEnabled());
    EXPECT_EQ(Frame->LinkDirection->title(), QStringLiteral("Link Direction"));
    ASSERT_EQ(Frame->LinkDirection->Count(), 2);
    EXPECT_EQ(Frame->LinkDirection->ItemText(0), QStringLiteral("Uni-directional"));
    EXPECT_EQ(Frame->LinkDirection->ItemText(1), QStringLiteral("Bi-directional"));
    EXPECT_EQ(Frame->LinkDirection->ItemIndex(), 0);
    EXPECT_FALSE(Frame->PanelOptions->isVisibleTo(Frame));
    EXPECT_EQ(Frame->PanelOptions->height(), 78);
    EXPECT_EQ(Frame->GetData().Kind, 98);
    EXPECT_EQ(Frame->GetData().Mode, 0);
    // The controller was made by kind, bound to the tree.
    EXPECT_EQ(Frame->GetData().Controller, Controller);
    ASSERT_NE(Init0, nullptr);
    EXPECT_NE(Init0->ViewControl, nullptr);
    // It goes with the frame, through the factory.
    Window.reset();
    EXPECT_EQ(Provider->Factory.Destroyed, std::vector<uint32_t>{PortsTreeControllerKind});
}

TEST_F(PortsFrameTest, TheSelectedRowDecidesTheDirectionAndTheSelectButton) {
    struct TCase {
        int32_t Mode;
        int32_t Row;
        bool SelectEnabled;
    };
    // Rows: kinds 2, 3, 1 and 99 (a group).
    for (const TCase& c : {TCase{0, 0, true}, TCase{0, 1, true}, TCase{0, 2, false}, TCase{0, 3, false},
                           TCase{4, 0, true}, TCase{4, 3, false}, TCase{1, 1, true}}) {
        SCOPED_TRACE(c.Mode * 10 + c.Row);
        Frame->GetData().Mode = c.Mode;
        Frame->LinkDirection->SetItemIndex(1);
        Controller->ClearSelection(false);
        SelectRow(c.Row);
        EXPECT_EQ(Frame->LinkDirection->isEnabled(), c.Mode == 4);
        EXPECT_EQ(Frame->LinkDirection->ItemIndex(), c.Mode == 4 ? 1 : 0);
        EXPECT_EQ(Frame->Select->isEnabled(), c.SelectEnabled);
    }
    // Nothing selected: nothing to select.
    Controller->ClearSelection(true);
    EXPECT_FALSE(Frame->Select->isEnabled());
}

TEST_F(PortsFrameTest, SelectAndDoubleClickCloseOnlyForAPortCancelClosesWithTwo) {
    Window->show();
    // A group row never closes the window, by button or double click; nor does a port row that "Select" refuses
    // (here a kind other than 2 and 3): the double click applies the button's test.
    for (int32_t row : {3, 2}) {
        SelectRow(row);
        Frame->SelectClick();
        Frame->VSTDblClick();
        EXPECT_TRUE(Window->isVisible()) << row;
    }
    SelectRow(0);
    Frame->Select->click();
    EXPECT_EQ(Window->result(), 1);
    EXPECT_FALSE(Window->isVisible());
    Window->show();
    Frame->VSTDblClick();
    EXPECT_EQ(Window->result(), 1);
    EXPECT_FALSE(Window->isVisible());
    Window->show();
    Frame->Cancel->click();
    EXPECT_EQ(Window->result(), 2);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(PortsFrameTest, TenThousandRowsWithIDsOfNoChannel) {
    Controller->Nodes.clear();
    for (uint32_t index = 0; index < 10000; ++index) {
        auto node = std::make_unique<TCtrlPortNodeData>();
        node->NodeKind = 2 + static_cast<int32_t>(index % 2);
        node->AudioID.SetValue(0x7F000000u | index);
        Controller->Nodes.push_back(std::move(node));
    }
    Controller->UpdateObjectsList();
    ASSERT_EQ(Controller->GetObjectCount(), 10000);
    for (int32_t row : {9999, 0, 5000}) {
        SelectRow(row);
        EXPECT_TRUE(Frame->Select->isEnabled()) << row;
    }
}

} // namespace portsframetests

namespace portsframetests {

TEST_F(PortsFrameTest, TheWindowPublishesItsFrameKeepsItsPlacementAndLeavesEscapeToCancel) {
    EXPECT_EQ(GetPortsPicker(), Frame);
    EXPECT_TRUE(Window->windowFlags() & Qt::Tool);
    Window.reset();
    EXPECT_EQ(GetPortsPicker(), nullptr);

    // Restored at creation (the default without a stored one), saved when the window goes.
    placementtest::TPlacementKeeper Keeper;
    Window = std::make_unique<TVAQPorts>(nullptr, &Keeper);
    EXPECT_EQ(Keeper.Restores, 1);
    EXPECT_EQ(Window->geometry(), QRect(100, 100, 250, 450));
    Window->show();
    Window->setGeometry(300, 200, 260, 470);
    Window->hide();
    EXPECT_EQ(Keeper.Saves, 0);
    Window.reset();
    EXPECT_EQ(Keeper.Saves, 1);
    Window = std::make_unique<TVAQPorts>(nullptr, &Keeper);
    EXPECT_EQ(Window->geometry(), QRect(300, 200, 260, 470));
    Frame = Window->Frame();

    // Escape is the frame's "Cancel": modal result 2, hidden.
    Window->show();
    QTest::keyClick(Window.get(), Qt::Key_Escape);
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Window->result(), 2);
    Window.reset();
}

} // namespace portsframetests
