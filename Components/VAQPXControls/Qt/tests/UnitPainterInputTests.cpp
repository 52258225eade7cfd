// Tests of the unit painter's input on Qt, driven by QTest clicks and keys: picking a port, deselecting on empty
// space, multi-select, Delete and Insert on the selected command, the command taken for a move, and the information
// text of the highlighted command, with pixels probed on the painted control.
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPSelection.h"
#include "Components/VAQPXControls/Core/tests/PainterTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Platform/Messages.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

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
        ASSERT_TRUE(ImportPart(R"(<INTERFACE PortID="3" Name="Left" Type="RJ45"/>
                                  <INTERFACE PortID="5" Name="Right" Type="RJ45"/>)",
                               R"(<DRAW Type="9" X1="100" Y1="100" X2="1000" Y2="1000" PortID="3"/>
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
    const TPaintCmd* PortCmd(uint16_t port) {
        for (const TPaintCmd& cmd : painter->Store().GetCommands())
            if (cmd.CmdType == 9 && cmd.PortInfo.PortOrItem == port)
                return &cmd;
        ADD_FAILURE() << "no command of port " << port;
        return EmptyPaintCmd();
    }
    // The control's pixel at a diagram point, after a render pass.
    QPoint Device(float x, float y) {
        const double s = painter->GetScreenScale() * painter->GetZoom();
        const Platform::TPoint pos = painter->GetViewPos();
        return {static_cast<int>((x + pos.x) * s), static_cast<int>((y + pos.y) * s)};
    }
    QImage Shown() {
        Pass();
        return painter->grab().toImage();
    }
    // The colour of a port's body above its opening.
    QRgb Body(const QImage& image, uint16_t port) {
        const TPaintCmd* cmd = PortCmd(port);
        return image.pixel(Device(cmd->X1, cmd->Y1 - 55));
    }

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
    // The selected port is painted with the selection's formatter, the other one is not.
    constexpr QRgb selectedBrush = 0xFF003FFF;
    QImage image = Shown();
    EXPECT_EQ(Body(image, 3), selectedBrush);
    const QRgb plain = Body(image, 5);
    EXPECT_NE(plain, selectedBrush);
    // Empty space: deselected once; again nothing changes and no notice.
    Click({390, 190});
    EXPECT_EQ(selects, 2);
    EXPECT_TRUE(painter->GetSelection().empty());
    EXPECT_EQ(painter->GetSelectedIdent().PortOrItem, 0);
    EXPECT_EQ(Body(Shown(), 3), plain);
    Click({390, 190});
    EXPECT_EQ(selects, 2);
    // Not selectable: the click finds nothing.
    painter->SetSelectableTypes(ipaKey);
    Click(port3);
    EXPECT_EQ(selects, 2);
}

TEST_F(UnitPainterInputTest, ARightClickPicksAndAMiddleDoubleClickFitsTheView) {
    // Sent as they stand: QTest's notion of held buttons may outlast another test's clicks.
    auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), painter->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(painter.get(), &event);
    };
    auto click = [&](QPoint at, Qt::MouseButton button) {
        send(QEvent::MouseButtonPress, at, button, button);
        send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    };
    click(PortPoint(5), Qt::RightButton);
    EXPECT_EQ(painter->GetSelectedIdent().PortOrItem, 5);
    EXPECT_EQ(painter->GetSelectedCmd().X1, PortCmd(5)->X1);
    EXPECT_EQ(selects, 1);
    click({390, 190}, Qt::RightButton);
    EXPECT_TRUE(painter->GetSelection().empty());
    EXPECT_EQ(selects, 2);

    painter->SetZoom(2.0);
    painter->PositionView({-1000, -500});
    click({200, 100}, Qt::MiddleButton);
    EXPECT_DOUBLE_EQ(painter->GetZoom(), 2.0) << "a single middle click does nothing";
    send(QEvent::MouseButtonDblClick, {200, 100}, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, {200, 100}, Qt::MiddleButton, Qt::NoButton);
    // The whole diagram (4000 x 2000 units at 0.1 pixels each) in the 400 x 200 pixels, centred.
    const double scale = 0.1 * painter->GetZoom();
    EXPECT_LE(4000 * scale, 400.0);
    EXPECT_GT(4000 * scale, 350.0);
    EXPECT_NEAR((2 * painter->GetViewPos().x + 4000) * scale, 400.0, 2.0);
    EXPECT_NEAR((2 * painter->GetViewPos().y + 2000) * scale, 200.0, 2.0);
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

TEST_F(UnitPainterInputTest, DeleteAndInsertByTheTypeOfTheSelectedCommand) {
    struct TKeyCase {
        uint32_t type;
        int deletes, inserts;
    };
    const TKeyCase cases[] = {
        {ipaLink, 1, 1},  {ipaKey, 1, 0},       {ipaDisplay, 1, 0},   {ipaEncoder, 1, 0},
        {ipaFader, 1, 0}, {ipaConnector, 1, 0}, {ipaEmptyArea, 0, 0}, {ipaConnection, 0, 0},
    };
    for (const TKeyCase& c : cases) {
        TPaintCmd cmd(c.type);
        painter->SetSelectedCmd(&cmd);
        deletes = inserts = 0;
        QTest::keyClick(painter.get(), Qt::Key_Delete);
        QTest::keyClick(painter.get(), Qt::Key_Insert);
        painter->SetSelectedCmd(EmptyPaintCmd());
        EXPECT_EQ(deletes, c.deletes) << c.type;
        EXPECT_EQ(inserts, c.inserts) << c.type;
    }
}

TEST_F(UnitPainterInputTest, APressTakesTheCommandForAMoveOnlyInTheMoveModes) {
    // A part view moves its commands one by one; without a move mode a press takes nothing.
    EXPECT_EQ(painter->GetCmdMoveMode(), int32_t{ucmSingleCmdMove});
    Click(PortPoint(3));
    EXPECT_EQ(painter->GetMovingCmd(), EmptyPaintCmd());
    const auto first = log->With(u"UP::DoSelect this(0x");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find(u"movingcmd-unit,port(0,0) cmd-type("), std::u16string::npos)
        << UnicodeString(first[0]).ToUtf8();
    EXPECT_NE(first[0].find(u"cmds-movemode(SingleCmdMove)"), std::u16string::npos);

    painter->SetEnabledPainterModes(painter->GetEnabledPainterModes() | upeMoveCmds);
    painter->SetEditmode(upeMoveCmds);
    painter->SetSelectableTypes(0x7F);
    Pass();
    const TPaintCmd* port5 = PortCmd(5);
    const float x = port5->X1, y = port5->Y1;
    // Pressed, moved with the button held and released: port 5 is under move and stays where it was.
    QTest::mousePress(painter.get(), Qt::LeftButton, Qt::NoModifier, PortPoint(5));
    const QPointF to(PortPoint(5) + QPoint(30, 10));
    QMouseEvent move(QEvent::MouseMove, to, painter->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(painter.get(), &move);
    QTest::mouseRelease(painter.get(), Qt::LeftButton, Qt::NoModifier, PortPoint(5) + QPoint(30, 10));
    EXPECT_EQ(painter->GetMovingCmd(), port5);
    EXPECT_EQ(port5->X1, x);
    EXPECT_EQ(port5->Y1, y);
    EXPECT_FALSE(painter->DoCommandMove());
    EXPECT_FALSE(painter->EndCommandMove());
    Click(PortPoint(3));
    EXPECT_EQ(log->With(u"port(3) pcmdtype(RJ45), changed(true), editmode(MoveCmds), movingcmd-unit,port(0,5) "
                        u"cmd-type(RJ45) cmds-movemode(SingleCmdMove)")
                  .size(),
              1u);

    // A net connection moves alone whatever the view's mode; the mode's text in the line.
    TPaintCmd net(ipaConnection);
    net.SetCmdType(22);
    painter->SetDefaultCmdMoveMode(ucmBaseGrpCmdMove);
    EXPECT_TRUE(painter->SetMovingCmd(&net));
    EXPECT_EQ(painter->GetCmdMoveMode(), int32_t{ucmSingleCmdMove});
    EXPECT_TRUE(painter->SetMovingCmd(port5));
    EXPECT_EQ(painter->GetCmdMoveMode(), int32_t{ucmBaseGrpCmdMove});
    painter->SetCmdMoveMode(9);
    Click(PortPoint(5));
    EXPECT_EQ(log->With(u"movingcmd-unit,port(0,5) cmd-type(RJ45) cmds-movemode(INVALID)").size(), 1u);
    painter->SetCmdMoveMode(ucmBaseGrpCmdMove);

    // Which edit mode and enabled modes take a command at all.
    struct TMoveCase {
        uint32_t editMode, enabled;
        bool taken;
    };
    const TMoveCase cases[] = {
        {upeOff, 0, false},        {upeOff, upeMoveCmdsInten, true},
        {upeMoveCmds, 0, true},    {upeNetConnect, upeNetConnect, true},
        {upeNetConnect, 0, false}, {upeMounting, upeMounting, false},
    };
    for (const TMoveCase& c : cases) {
        painter->SetEnabledPainterModes(c.enabled);
        painter->SetEditmode(c.editMode);
        EXPECT_EQ(painter->SetMovingCmd(PortCmd(3)), c.taken) << c.editMode << " " << c.enabled;
    }
    EXPECT_EQ(painter->GetMovingCmd(), PortCmd(3));
}

TEST_F(UnitPainterInputTest, TheHighlightedPortOfAPartShowsItsInformationText) {
    Part()->GetPropertyManagerIntf()->SetPropValue(u"Description", u"Two ports");
    // Room above the port for the text.
    painter->resize(400, 300);
    painter->PositionView({0, 500});
    ASSERT_EQ(painter->GetViewPos().y, 500);
    const TPaintCmd* port3 = PortCmd(3);
    // The light yellow box above the port's place: the rows it takes and the dark (text) pixels inside it.
    auto infoBox = [this, port3](const QImage& image) {
        const QPoint corner = Device(port3->X1, port3->Y1);
        int left = image.width(), right = -1, top = image.height(), bottom = -1, dark = 0;
        for (int y = std::max(0, corner.y() - 60); y < corner.y(); ++y)
            for (int x = corner.x(); x < std::min(image.width(), corner.x() + 250); ++x)
                if (image.pixel(x, y) == 0xFFFFFF99u) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                dark += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
        return std::pair<int, int>{std::max(0, bottom - top + 1), dark};
    };
    EXPECT_EQ(infoBox(Shown()).first, 0);

    ASSERT_TRUE(painter->DoHighlight(port3));
    EXPECT_EQ(painter->GetHighlightInfo(), u"5/P - Two ports\n- Left");
    EXPECT_EQ(infoBox(Shown()).first, 0) << "only while the mode is active";
    painter->SetActivePainterMode(upeShowCmdInfo, true, true);
    const auto [rows, dark] = infoBox(Shown());
    // Two lines of text 11 pixels high, black on the box.
    EXPECT_GE(rows, 22);
    EXPECT_LE(rows, 34);
    EXPECT_GT(dark, 40);
    ASSERT_EQ(painter->Store().GetToolGroup().Cmds.size(), 1u);
    const TPaintCmd& tool = *painter->Store().GetToolGroup().Cmds[0];
    EXPECT_EQ(tool.CmdType, 21u);
    EXPECT_EQ(tool.Y2, 11.0f);
    EXPECT_EQ(tool.Text, u"5/P - Two ports\n- Left");

    // Only a link names its port record; without a highlight there is no text.
    TPaintCmd key(ipaKey);
    key.PortInfo = TUnitItemAddr(0, 7);
    ASSERT_TRUE(painter->DoHighlight(&key));
    EXPECT_EQ(painter->GetHighlightInfo(), u"5/P - Two ports");
    painter->DoHighlight(EmptyPaintCmd());
    EXPECT_EQ(infoBox(Shown()).first, 0);
    EXPECT_TRUE(painter->Store().GetToolGroup().Cmds.empty());
}

TEST_F(UnitPainterInputTest, NothingCanBePickedWhileTheViewIsDragged) {
    const QPoint port3 = PortPoint(3);
    painter->SetPanOn(true);
    QTest::mousePress(painter.get(), Qt::LeftButton, Qt::NoModifier, port3);
    const QPointF to(port3 + QPoint(10, 0));
    QMouseEvent move(QEvent::MouseMove, to, painter->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(painter.get(), &move);
    ASSERT_TRUE(painter->GetIsPanning());
    Pass();
    EXPECT_TRUE(painter->CellActions().empty());
    QTest::mouseRelease(painter.get(), Qt::LeftButton, Qt::NoModifier, port3 + QPoint(10, 0));
    Pass();
    EXPECT_FALSE(painter->CellActions().empty());
    EXPECT_EQ(selects, 0) << "the pan press picked nothing";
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
    const QRgb plain = Body(Shown(), 5);
    painter->SetCompatibleIdents({TUnitItemAddr(0, 5), TUnitItemAddr(0xFFFF, 0xFFFF)});
    QImage image = Shown();
    EXPECT_NE(cmdOf(5)->Flags & upfMarked, 0u);
    EXPECT_EQ(cmdOf(3)->Flags & upfMarked, 0u);
    EXPECT_EQ(painter->Store().GetMarkedGroup().Cmds.size(), 1u);
    // Marked places are painted with the marking formatter.
    EXPECT_EQ(Body(image, 5), 0xFF009FFFu);
    EXPECT_EQ(Body(image, 3), plain);

    // The change flag tells only about the last call.
    EXPECT_TRUE(painter->SetDestDragged(cmdOf(3)));
    EXPECT_TRUE(painter->DragDestCmdChanged());
    EXPECT_FALSE(painter->SetDestDragged(cmdOf(3)));
    EXPECT_FALSE(painter->DragDestCmdChanged());
    EXPECT_TRUE(painter->SetDestDragged(cmdOf(5)));
    painter->ResetDragDestCmdChanged();
    EXPECT_FALSE(painter->DragDestCmdChanged());

    painter->EndPartDrag();
    EXPECT_EQ(Body(Shown(), 5), plain);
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
    painter->SetCmdMoveMode(ucmViewCmdMove);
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
    EXPECT_EQ(painter->GetCmdMoveMode(), int32_t{ucmSingleCmdMove}) << "the view's mode again";
}

TEST_F(UnitPainterDragTest, EscapeCancelsAndAPressWithoutMoveDragsNothing) {
    painter->SetCmdMoveMode(ucmViewCmdMove);
    DragTo5();
    QTest::keyClick(painter.get(), Qt::Key_Escape);
    EXPECT_EQ(painter->GetCmdMoveMode(), int32_t{ucmSingleCmdMove});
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

TEST_F(UnitPainterDragTest, APainterClosedDuringItsDragIsForgotten) {
    DragTo5();
    // The painter is the drag's source and its target; the drag manager drops both, and ending the drag calls none
    // of its hooks or handlers.
    painter.reset();
    QCoreApplication::processEvents();
    manager.CancelDrag();
    EXPECT_FALSE(manager.IsActive());
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(ends, 0);
    // QTest still holds the button it pressed on the painter: released elsewhere for the tests after this one.
    QWidget elsewhere;
    QTest::mouseRelease(&elsewhere, Qt::LeftButton);
}

} // namespace unitpainterinputtests
