// Tests of the unit painter's input on Qt, driven by QTest clicks and keys: picking a port, deselecting on empty
// space, multi-select, and Delete and Insert on the selected command.
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitDragObject.h"
#include "Components/VAQPXControls/Core/tests/PainterTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Platform/Messages.h"
#include "TestSupport/TestWatchdog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace unitpainterinputtests {

using namespace Pxd_ns;

namespace {

class UnitPainterInputTest : public paintertest::TPainterHWTest {
protected:
    void SetUp() override {
        TPainterHWTest::SetUp();
        // Two RJ45 ports, 3 on the left and 5 on the right, in a view of 4000 x 2000 units.
        ASSERT_TRUE(ImportPart("", R"(<DRAW Type="9" X1="100" Y1="100" X2="1000" Y2="1000" PortID="3"/>
                                      <DRAW Type="9" X1="2000" Y1="100" X2="2900" Y2="1000" PortID="5"/>)"));
        painter = std::make_unique<TVAQUnitPainter>(nullptr, false);
        painter->resize(400, 200);
        painter->SetDataBase(hw->Database());
        painter->SetActivePainterModes(0);
        painter->SetScreenScale(0.1);
        Hwinfo_ns::IHWInfo* view = UPPartView(hw->Database(), Part(), 1);
        view->GetPropertyManagerIntf()->SetPropValue(u"BBoxWidth", 4000u);
        view->GetPropertyManagerIntf()->SetPropValue(u"BBoxHeight", 2000u);
        ASSERT_TRUE(painter->SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1));
        painter->OnSelect = [this] { ++selects; };
        painter->OnDelete = [this] { ++deletes; };
        painter->OnInsert = [this] { ++inserts; };
        Pass();
    }
    void TearDown() override {
        painter.reset();
        QCoreApplication::processEvents();
        TPainterHWTest::TearDown();
    }
    size_t Passes() { return log->With(u"TVAQUnitPainter::DoRender (").size(); }
    void Pass() {
        const size_t passes = Passes();
        painter->show();
        painter->SetRegisterAction(true);
        painter->DoRepaint();
        qttest::ProcessUntil([&] { return Passes() > passes; });
        QCoreApplication::processEvents();
        Platform::ProcessMessages();
    }
    // The centre of the click area of the port.
    QPoint PortPoint(uint16_t port) {
        for (const TUPCellAction& action : painter->CellActions())
            if (action.ActionType == caClick && action.Cmd->PortInfo.PortOrItem == port)
                return {(action.Area.left + action.Area.right) / 2, (action.Area.top + action.Area.bottom) / 2};
        ADD_FAILURE() << "no click area for port " << port;
        return {};
    }
    void Click(QPoint at) { QTest::mouseClick(painter.get(), Qt::LeftButton, Qt::NoModifier, at); }

    std::unique_ptr<TVAQUnitPainter> painter;
    int selects = 0, deletes = 0, inserts = 0;
};

} // namespace

TEST_F(UnitPainterInputTest, AClickSelectsAPortAndEmptySpaceDeselects) {
    const QPoint port3 = PortPoint(3);
    Click(port3);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(painter->GetSelectedIdent().PortOrItem, 3);
    EXPECT_EQ(painter->GetSelection().size(), 1u);
    EXPECT_EQ(log->With(u"UP::DoSelect this(0x").size(), 1u);
    EXPECT_EQ(log->With(u"port(3) pcmdtype(RJ45), changed(true), editmode(").size(), 1u);
    // Empty space: deselected once; again nothing changes and no notice.
    Click({390, 190});
    EXPECT_EQ(selects, 2);
    EXPECT_TRUE(painter->GetSelection().empty());
    EXPECT_EQ(painter->GetSelectedIdent().PortOrItem, 0);
    Click({390, 190});
    EXPECT_EQ(selects, 2);
    // Not selectable: the click finds nothing.
    painter->SetSelectableTypes(ipaKey);
    Click(port3);
    EXPECT_EQ(selects, 2);
}

TEST_F(UnitPainterInputTest, MultiSelectAddsAndRemoves) {
    painter->SetEnabledPainterModes(painter->GetEnabledPainterModes() | upeMultiSelect);
    ASSERT_TRUE(painter->SetActivePainterMode(upeMultiSelect, true, false));
    const QPoint port3 = PortPoint(3), port5 = PortPoint(5);
    Click(port3);
    Click(port5);
    EXPECT_EQ(painter->GetSelection().size(), 2u);
    Click(port3);
    ASSERT_EQ(painter->GetSelection().size(), 1u);
    EXPECT_EQ(painter->GetSelection()[0]->PortInfo.PortOrItem, 5);
    EXPECT_EQ(selects, 3);
}

TEST_F(UnitPainterInputTest, DeleteAndInsertOnTheSelectedCommand) {
    QTest::keyClick(painter.get(), Qt::Key_Delete);
    QTest::keyClick(painter.get(), Qt::Key_Insert);
    EXPECT_EQ(deletes + inserts, 0) << "nothing selected";
    Click(PortPoint(3));
    QTest::keyClick(painter.get(), Qt::Key_Delete);
    QTest::keyClick(painter.get(), Qt::Key_Insert);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(inserts, 1);
}

TEST_F(UnitPainterInputTest, SelectingAnItemFromOutside) {
    EXPECT_TRUE(painter->SetSelectedUnitPort(TUnitItemAddr(0, 5)));
    EXPECT_EQ(painter->GetSelectedIdent().PortOrItem, 5);
    EXPECT_EQ(selects, 1);
    // No such item, or one of a type not selectable: nothing changes.
    EXPECT_FALSE(painter->SetSelectedUnitPort(TUnitItemAddr(0, 9)));
    EXPECT_FALSE(painter->SetSelectedUnitPort(TUnitItemAddr(0xFFFF, 0xFFFF)));
    painter->SetSelectableTypes(ipaKey);
    EXPECT_FALSE(painter->SetSelectedUnitPort(TUnitItemAddr(0, 3)));
    EXPECT_EQ(painter->GetSelectedIdent().PortOrItem, 5);
    // The empty ident deselects (the empty area being selectable).
    painter->SetSelectableTypes(0x7F);
    EXPECT_TRUE(painter->SetSelectedUnitPort(TUnitItemAddr()));
    EXPECT_EQ(painter->GetSelectedIdent().PortOrItem, 0);
    EXPECT_EQ(selects, 2);
}

TEST_F(UnitPainterInputTest, DropAreasOfAnItemSwitchOffAndOn) {
    painter->SetSelectableTypes(0x7F);
    EXPECT_FALSE(painter->SetDragOverActions(false)) << "nothing selected";
    ASSERT_TRUE(painter->SetSelectedUnitPort(TUnitItemAddr(0, 3)));
    // A port of a part view without a unit starts from the (absent) unit: no dragged item.
    EXPECT_EQ(painter->GetSrcDraggedUnitID(true), TUnitItemAddr());
    EXPECT_EQ(painter->GetSrcDraggedUnitID(false), TUnitItemAddr(0, 3));
    EXPECT_FALSE(painter->SetDragOverActions(false));
    const QPoint port3 = PortPoint(3), port5 = PortPoint(5);
    TUPCellAction found;
    ASSERT_TRUE(painter->FindBestAction(port3.x(), port3.y(), found, caDragOver));
    EXPECT_TRUE(painter->SetCellActionsEnabled(caDragOver, true, false, TUnitItemAddr(0, 3)));
    EXPECT_FALSE(painter->FindBestAction(port3.x(), port3.y(), found, caDragOver));
    EXPECT_TRUE(painter->FindBestAction(port5.x(), port5.y(), found, caDragOver));
    EXPECT_TRUE(painter->FindBestAction(port3.x(), port3.y(), found, caClick)) << "only drop areas";
    EXPECT_TRUE(painter->SetCellActionsEnabled(caDragOver, true, true, TUnitItemAddr(0, 3)));
    EXPECT_TRUE(painter->FindBestAction(port3.x(), port3.y(), found, caDragOver));
}

TEST_F(UnitPainterInputTest, CompatibleMarksAndTheDropTarget) {
    auto cmdOf = [this](uint16_t port) -> const TPaintCmd* {
        TPaintCmdsGroup* group = painter->Store().FindItemGroup(UnitItemKey(TUnitItemAddr(0, port)));
        return group != nullptr && !group->Cmds.empty() ? group->Cmds[0] : nullptr;
    };
    ASSERT_NE(cmdOf(3), nullptr);
    ASSERT_NE(cmdOf(5), nullptr);
    painter->SetCompatibleIdents({TUnitItemAddr(0, 5), TUnitItemAddr(0xFFFF, 0xFFFF)});
    Pass();
    EXPECT_NE(cmdOf(5)->Flags & upfMarked, 0u);
    EXPECT_EQ(cmdOf(3)->Flags & upfMarked, 0u);
    EXPECT_EQ(painter->Store().GetMarkedGroup().Cmds.size(), 1u);

    // The change flag tells only about the last call.
    EXPECT_TRUE(painter->SetDestDragged(cmdOf(3)));
    EXPECT_TRUE(painter->DragDestCmdChanged());
    EXPECT_FALSE(painter->SetDestDragged(cmdOf(3)));
    EXPECT_FALSE(painter->DragDestCmdChanged());
    EXPECT_TRUE(painter->SetDestDragged(cmdOf(5)));
    painter->ResetDragDestCmdChanged();
    EXPECT_FALSE(painter->DragDestCmdChanged());

    painter->EndPartDrag();
    Pass();
    EXPECT_EQ(cmdOf(5)->Flags & upfMarked, 0u);
    EXPECT_TRUE(painter->Store().GetMarkedGroup().Cmds.empty());
    EXPECT_EQ(painter->GetDestDragged()->IAType, uint32_t{ipaEmptyArea});
    EXPECT_FALSE(painter->DragDestCmdChanged());
}

TEST_F(UnitPainterInputTest, HighlightFollowsTheItemAndAMoveOrLeaveTakesItAway) {
    int highlights = 0;
    painter->OnHighlight = [&] { ++highlights; };
    const TPaintCmd* port3 = nullptr;
    for (const TUPCellAction& action : painter->CellActions())
        if (action.Cmd->PortInfo.PortOrItem == 3)
            port3 = action.Cmd;
    ASSERT_NE(port3, nullptr);
    EXPECT_TRUE(painter->DoHighlight(port3));
    EXPECT_FALSE(painter->DoHighlight(port3)) << "the same item again";
    EXPECT_NE(port3->Flags & upfHighlighted, 0u);
    EXPECT_EQ(highlights, 1);
    // A move without a button over the painter takes it away; so does leaving it.
    // Sent as it stands: QTest's own notion of held buttons may outlast another test's double click.
    const QPointF empty(390, 190);
    QMouseEvent move(QEvent::MouseMove, empty, painter->mapToGlobal(empty), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(painter.get(), &move);
    EXPECT_EQ(painter->GetHighlightedCmd()->IAType, uint32_t{ipaEmptyArea});
    EXPECT_EQ(port3->Flags & upfHighlighted, 0u);
    EXPECT_EQ(highlights, 2);
    EXPECT_TRUE(painter->DoHighlight(port3));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(painter.get(), &leave);
    EXPECT_EQ(port3->Flags & upfHighlighted, 0u);
    // A type the painter does not let pick is not highlighted.
    painter->SetSelectableTypes(ipaKey);
    EXPECT_FALSE(painter->DoHighlight(port3));

    // Re-selecting logs and selects; nothing for none.
    painter->SetSelectableTypes(0x7F);
    EXPECT_FALSE(painter->DoReSelect(nullptr, true));
    EXPECT_TRUE(painter->DoReSelect(port3, true));
    EXPECT_EQ(log->With(u"UP::DoReSelect ... cmd-type(RJ45) unit,port(0,3) ").size(), 1u);
}

TEST_F(UnitPainterInputTest, ADoubleClickReleasesTheButtonWhereItWasPressed) {
    // The Ctrl press mounts until the button is released; the release a double click posts ends it.
    painter->SetEnabledPainterModes(painter->GetEnabledPainterModes() | upeTempMounting);
    const QPoint port3 = PortPoint(3);
    QTest::mousePress(painter.get(), Qt::LeftButton, Qt::ControlModifier, port3);
    ASSERT_NE(painter->GetActivePainterModes() & upeTempMounting, 0u);
    EXPECT_TRUE(painter->DblClickCmd(nullptr)) << "without a handler nothing is posted";
    Platform::ProcessMessages();
    EXPECT_NE(painter->GetActivePainterModes() & upeTempMounting, 0u);
    int clicks = 0;
    painter->OnDblClick = [&] { ++clicks; };
    EXPECT_TRUE(painter->DblClickCmd(nullptr));
    EXPECT_EQ(clicks, 1);
    Platform::ProcessMessages();
    EXPECT_EQ(painter->GetActivePainterModes() & upeTempMounting, 0u);
    QTest::mouseRelease(painter.get(), Qt::LeftButton, Qt::ControlModifier, port3);
    // The control's own double click runs the same.
    QTest::mouseDClick(painter.get(), Qt::LeftButton, Qt::NoModifier, port3);
    Platform::ProcessMessages();
    EXPECT_EQ(clicks, 2);
}

// A drag from port 3 of the painter onto its port 5 through the drag manager, dropped or cancelled.
class UnitPainterDragTest : public UnitPainterInputTest {
protected:
    void SetUp() override {
        UnitPainterInputTest::SetUp();
        painter->SetEnabledPainterModes(painter->GetEnabledPainterModes() | upeMounting | upeTempMounting);
        painter->SetSelectableTypes(0x7F);
        painter->OnStartDrag = [this](TVAQUnitPainter*, EC_ns::TVAQEditCtrlDragObject*& Out) {
            ++starts;
            Out = &drag;
        };
        painter->OnDragOver = [this](TVAQUnitPainter* Sender, void* Source, bool& Accept, uint16_t, uint8_t) {
            const auto* data = static_cast<Basecontrol::TVAQDragData*>(Source);
            EXPECT_EQ(data->Kind, Basecontrol::dkUnitPainter);
            EXPECT_EQ(data->Object, static_cast<EC_ns::TVAQEditCtrlDragObject*>(&drag));
            overs.push_back({Sender->DragDestCmdChanged(), Sender->GetDestDragged()->PortInfo.PortOrItem});
            Accept = true;
        };
        painter->OnDragDrop = [this](TVAQUnitPainter*, void*, int32_t, int32_t) { ++drops; };
        painter->OnEndDrag = [this](TVAQUnitPainter*, QWidget* Target, int32_t, int32_t) {
            ++ends;
            endTarget = Target;
        };
    }
    void TearDown() override {
        manager.CancelDrag();
        UnitPainterInputTest::TearDown();
    }
    bool Mounting() { return (painter->GetActivePainterModes() & upeTempMounting) != 0; }
    // Pressed with Ctrl on port 3, moved past the threshold onto port 5.
    void DragTo5() {
        const QPoint port3 = PortPoint(3);
        QTest::mousePress(painter.get(), Qt::LeftButton, Qt::ControlModifier, port3);
        EXPECT_TRUE(Mounting());
        EXPECT_TRUE(manager.IsActive());
        QTest::mouseMove(painter.get(), port3 + QPoint(4, 0));
        EXPECT_FALSE(manager.IsDragging()) << "4 pixels: not yet";
        QTest::mouseMove(painter.get(), port3 + QPoint(6, 0));
        ASSERT_TRUE(manager.IsDragging());
        QTest::mouseMove(painter.get(), PortPoint(5));
        QTest::mouseMove(painter.get(), PortPoint(5) + QPoint(1, 1));
    }

    vaqtest::TWatchdog watchdog;
    Basecontrol::TVAQDragManager& manager = Basecontrol::TVAQDragManager::Instance();
    EC_ns::TVAQUnitDragCtrlObj drag{nullptr, nullptr};
    std::vector<std::pair<bool, int>> overs;
    int starts = 0, drops = 0, ends = 0;
    QWidget* endTarget = nullptr;
};

TEST_F(UnitPainterDragTest, ACtrlPressDragsAfterFivePixelsAndDrops) {
    DragTo5();
    ASSERT_GE(overs.size(), 2u);
    // The target changed only in the notice of the move onto port 5, and the flag is not left set.
    EXPECT_EQ(overs[overs.size() - 2], (std::pair<bool, int>{true, 5}));
    EXPECT_EQ(overs.back(), (std::pair<bool, int>{false, 5}));
    EXPECT_FALSE(painter->DragDestCmdChanged());
    EXPECT_TRUE(Mounting()) << "until the drop";
    EXPECT_FALSE(painter->SetSelectedUnitPort(TUnitItemAddr(0, 5))) << "not during a drag";
    QTest::mouseRelease(painter.get(), Qt::LeftButton, Qt::ControlModifier, PortPoint(5));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endTarget, painter.get());
    EXPECT_FALSE(Mounting());
    EXPECT_FALSE(painter->IsDragSource());
    EXPECT_EQ(painter->GetDestDragged()->IAType, uint32_t{ipaEmptyArea});
}

TEST_F(UnitPainterDragTest, EscapeCancelsAndAPressWithoutMoveDragsNothing) {
    DragTo5();
    QTest::keyClick(painter.get(), Qt::Key_Escape);
    EXPECT_FALSE(manager.IsActive());
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endTarget, nullptr);
    EXPECT_EQ(painter->GetDestDragged()->IAType, uint32_t{ipaEmptyArea});
    EXPECT_EQ(painter->GetSrcDraggedPart(), nullptr);
    EXPECT_FALSE(painter->DragDestCmdChanged());
    QTest::mouseRelease(painter.get(), Qt::LeftButton, Qt::ControlModifier, PortPoint(5));
    EXPECT_FALSE(Mounting());

    // Press and release on the spot: no drag, and the mounting ends with the button.
    QTest::mousePress(painter.get(), Qt::LeftButton, Qt::ControlModifier, PortPoint(3));
    QTest::mouseRelease(painter.get(), Qt::LeftButton, Qt::ControlModifier, PortPoint(3));
    EXPECT_FALSE(manager.IsActive());
    EXPECT_FALSE(Mounting());
    EXPECT_EQ(ends, 1);
    // Without Ctrl in no edit mode a press drags nothing.
    QTest::mousePress(painter.get(), Qt::LeftButton, Qt::NoModifier, PortPoint(3));
    EXPECT_FALSE(manager.IsActive());
    QTest::mouseRelease(painter.get(), Qt::LeftButton, Qt::NoModifier, PortPoint(3));
}

} // namespace unitpainterinputtests
