// Tests of the unit painter's view on Qt, driven by Qt's input events: zoom by wheel, keys and rectangle, fit and
// centre, pan by dragging, the scroll bars, blinking on the test clock, formatter colours, the preview placeholder and
// the mode that moves the focus.
#include "Components/Controls/Qt/BaseControl/VAQQtCursorHost.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/tests/PainterTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Platform/Messages.h"
#include "TestSupport/TestWatchdog.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <cmath>
#include <thread>

namespace unitpainterviewtests {

using namespace Pxd_ns;
using Platform::TPoint;

namespace {

class UnitPainterViewTest : public paintertest::TPainterHWTest {
protected:
    void SetUp() override {
        TPainterHWTest::SetUp();
        ASSERT_TRUE(ImportPart("", R"(<DRAW Type="2" X1="0" Y1="0" X2="4000" Y2="2000" pcolor="0xFF112233"
                                       bcolor="0xFF445566" PortID="3"/>)"));
    }
    void TearDown() override {
        painter.reset();
        QCoreApplication::processEvents();
        Platform::SetMessageClock(nullptr);
        TPainterHWTest::TearDown();
    }

    // A painter of the size at the screen scale showing the part's view of the diagram size at the zoom, not
    // fitted, not centred, at the position (0, 0).
    TVAQUnitPainter& Make(int width, int height, uint32_t diagramW, uint32_t diagramH, double screenScale = 0.5,
                          double zoom = 1.0) {
        painter = std::make_unique<TVAQUnitPainter>(nullptr, false);
        painter->resize(width, height);
        painter->SetDataBase(hw->Database());
        painter->SetActivePainterModes(0);
        painter->SetScreenScale(screenScale);
        Hwinfo_ns::IHWInfo* view = UPPartView(hw->Database(), Part(), 1);
        view->GetPropertyManagerIntf()->SetPropValue(u"BBoxWidth", diagramW);
        view->GetPropertyManagerIntf()->SetPropValue(u"BBoxHeight", diagramH);
        EXPECT_TRUE(painter->SetPartView(nullptr, Part(), false, {0, 0}, zoom, 1));
        return *painter;
    }
    void Wheel(int delta, QPointF at) {
        QWheelEvent event(at, painter->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(painter.get(), &event);
    }
    size_t Passes() { return log->With(u"TVAQUnitPainter::DoRender (").size(); }
    // Shows the painter and runs Qt's events until a pass ran and its end notice was handled.
    void ShowAndPass() {
        const size_t passes = Passes();
        painter->show();
        painter->DoRepaint();
        qttest::ProcessUntil([&] { return Passes() > passes; });
        QCoreApplication::processEvents();
        Platform::ProcessMessages();
    }
    QImage Paint() {
        QImage image(painter->width(), painter->height(), QImage::Format_ARGB32);
        image.fill(0xFFFFFFFF);
        QPainter p(&image);
        painter->PaintTo(p, 0, 0);
        return image;
    }
    static int ScrollExtent(QWidget& widget) { return widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

    vaqtest::TWatchdog watchdog;
    std::unique_ptr<TVAQUnitPainter> painter;
};

} // namespace

TEST_F(UnitPainterViewTest, ZoomIsClampedAndEveryExplicitZoomEndsAutoFit) {
    TVAQUnitPainter& p = Make(800, 600, 4000, 2000);
    p.SetFitToView(true);
    int modified = 0;
    p.OnModified = [&] { ++modified; };
    for (auto [asked, kept] : {std::pair{5.0, 3.0}, {0.0, 0.01}, {std::nan(""), 0.01}}) {
        modified = 0;
        p.SetZoom(asked);
        EXPECT_DOUBLE_EQ(p.GetZoom(), kept) << asked;
        EXPECT_FALSE(p.GetFitToView());
        EXPECT_EQ(modified, std::isnan(asked) ? 0 : 1) << asked;
    }
    p.SetDeltaZoom(std::nan(""));
    EXPECT_DOUBLE_EQ(p.GetZoom(), 0.01);
    // Screen scales the painter cannot work with are refused and named.
    for (double scale : {0.0, -1.0, std::nan(""), 1e9})
        p.SetScreenScale(scale);
    EXPECT_DOUBLE_EQ(p.GetScreenScale(), 0.5);
    EXPECT_EQ(log->With(u"TVAQUnitPainter::SetScreenScale - screen scale(").size(), 4u);
}

TEST_F(UnitPainterViewTest, TheWheelZoomsByWholeNotchesOnlyWithZoomEnabled) {
    TVAQUnitPainter& p = Make(800, 600, 4000, 2000);
    const QPointF centre(400, 300);
    Wheel(240, centre);
    EXPECT_DOUBLE_EQ(p.GetZoom(), 1.0); // zoom not enabled
    p.SetZoomEnabled(true);
    struct TNotch {
        int Delta;
        double Change;
    };
    for (const TNotch& row : {TNotch{240, 0.10}, TNotch{-120, -0.05}, TNotch{60, 0.0}, TNotch{-60, 0.0}}) {
        const double before = p.GetZoom();
        Wheel(row.Delta, centre);
        EXPECT_NEAR(p.GetZoom() - before, row.Change, 1e-9) << row.Delta;
    }
    // A thousand notches in one event, and the largest deltas, end at the limits.
    Wheel(120000, centre);
    EXPECT_DOUBLE_EQ(p.GetZoom(), 3.0);
    Wheel(INT32_MIN, centre);
    EXPECT_DOUBLE_EQ(p.GetZoom(), 0.01);
    Wheel(INT32_MAX, centre);
    EXPECT_DOUBLE_EQ(p.GetZoom(), 3.0);
}

TEST_F(UnitPainterViewTest, AZoomKeepsThePointUnderThePointerOrTheCentreInPlace) {
    TVAQUnitPainter& p = Make(800, 600, 4000, 2000);
    p.SetZoomEnabled(true);
    const int extent = ScrollExtent(p);
    // Twenty notches at (400, 300): zoom 1 to 2, S 0.5 to 1.0; diagram point (800, 600) stays under the pointer.
    Wheel(20 * 120, QPointF(400, 300));
    EXPECT_NEAR(p.GetZoom(), 2.0, 1e-9);
    EXPECT_EQ(p.GetViewArea(), (TPoint{800 - extent, 600 - extent}));
    EXPECT_EQ(p.GetViewPos(), (TPoint{-400, -300}));

    // The pointer gone: the control's centre is the anchor.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&p, &leave);
    const double s = p.GetScreenScale() * p.GetZoom();
    const TPoint before = p.GetViewPos();
    const double centreX = 400 / s - before.x, centreY = 300 / s - before.y;
    p.SetZoom(2.5);
    const double s2 = p.GetScreenScale() * p.GetZoom();
    EXPECT_NEAR(400 / s2 - p.GetViewPos().x, centreX, 1.0);
    EXPECT_NEAR(300 / s2 - p.GetViewPos().y, centreY, 1.0);
}

TEST_F(UnitPainterViewTest, FitAndCentre) {
    TVAQUnitPainter& p = Make(1000, 400, 2000, 1000);
    EXPECT_TRUE(p.FitAndCenterView());
    EXPECT_DOUBLE_EQ(p.GetZoom(), 0.8);
    EXPECT_EQ(p.GetActivePainterModes(), 0u); // neither AutoFit nor AutoCenter switched on

    TVAQUnitPainter& centred = Make(800, 600, 1000, 500);
    int notices = 0;
    centred.OnAutoCenterChanged = [&] { ++notices; };
    centred.SetCenterViewOn(true);
    EXPECT_EQ(centred.GetViewPos(), (TPoint{300, 350}));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(centred.GetViewPaintRect(), (Platform::TRect{150, 175, 650, 425}));

    TVAQUnitPainter& empty = Make(800, 600, 0, 1000);
    EXPECT_FALSE(empty.FitAndCenterView());
    EXPECT_DOUBLE_EQ(empty.GetZoom(), 1.0);
}

TEST_F(UnitPainterViewTest, APanDragMovesFromTheFourthPixelWithItsCursors) {
    TVAQUnitPainter& p = Make(800, 600, 4000, 2000);
    p.SetPanOn(true);
    EXPECT_EQ(Vaqutil_ns::CursorHost().GetCursor(), Basecontrol::crVAQPanOpen);
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    EXPECT_EQ(Vaqutil_ns::CursorHost().GetCursor(), Basecontrol::crVAQPanClosed);
    for (QPoint at : {QPoint(403, 300), QPoint(397, 303), QPoint(403, 297)}) {
        QTest::mouseMove(&p, at);
        EXPECT_EQ(p.GetViewPos(), (TPoint{0, 0}));
    }
    EXPECT_FALSE(p.GetIsPanning());
    QTest::mouseMove(&p, QPoint(396, 300));
    EXPECT_TRUE(p.GetIsPanning());
    EXPECT_EQ(p.GetViewPos(), (TPoint{-8, 0})); // the whole 4 pixels at S 0.5
    QTest::mouseMove(&p, QPoint(386, 290));
    EXPECT_EQ(p.GetViewPos(), (TPoint{-28, -20}));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(381, 290));
    EXPECT_EQ(p.GetViewPos(), (TPoint{-38, -20})); // one last step
    EXPECT_FALSE(p.GetIsPanning());
    EXPECT_FALSE(p.GetPanOn());
    EXPECT_EQ(Vaqutil_ns::CursorHost().GetCursor(), Vaqutil_ns::crDefault);

    // Pan on a key starts a drag without Pan.
    p.SetEnabledPainterMode(upePanOnKey, true);
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(p.GetPanOn());
    QTest::mouseMove(&p, QPoint(110, 100));
    EXPECT_EQ(p.GetViewPos(), (TPoint{-18, -20}));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(110, 100));
}

// A painter whose enabled modes let the left button pan (a console frame's) still picks by that button: the press
// that starts the pan selects the item under the mouse.
TEST_F(UnitPainterViewTest, APressThatStartsAPanOnTheKeyStillPicksTheItemUnderIt) {
    TVAQUnitPainter& p = Make(800, 600, 1000, 500);
    p.SetSelectableTypes(ipaLink);
    p.SetEnabledPainterMode(upePanOnKey, true);
    p.SetRegisterAction(true);
    ShowAndPass();
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(p.GetPanOn());
    EXPECT_EQ(int{p.GetSelectedIdent().PortOrItem}, 3);
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
}

TEST_F(UnitPainterViewTest, KeysMoveAndZoomOnlyWhenEnabled) {
    TVAQUnitPainter& p = Make(800, 600, 4000, 2000);
    p.PositionView({-1000, -500});
    QTest::keyClick(&p, Qt::Key_A);
    EXPECT_EQ(p.GetViewPos(), (TPoint{-1000, -500}));
    p.SetEnabledPainterMode(upeSetViewPos, true);
    struct TKey {
        Qt::Key Key;
        TPoint Pos;
    };
    for (const TKey& row : {TKey{Qt::Key_A, {-950, -500}}, TKey{Qt::Key_D, {-1000, -500}},
                            TKey{Qt::Key_S, {-1000, -550}}, TKey{Qt::Key_W, {-1000, -500}}}) {
        QTest::keyClick(&p, row.Key);
        EXPECT_EQ(p.GetViewPos(), row.Pos) << row.Key;
    }
    p.PositionView({0, 0});
    QTest::keyClick(&p, Qt::Key_A); // the clamp: the diagram's edge stays at the view's
    EXPECT_EQ(p.GetViewPos(), (TPoint{0, 0}));

    QTest::keyClick(&p, '*');
    EXPECT_DOUBLE_EQ(p.GetZoom(), 1.0);
    p.SetZoomEnabled(true);
    QTest::keyClick(&p, '*');
    EXPECT_NEAR(p.GetZoom(), 1.1, 1e-9);
    QTest::keyClick(&p, '_');
    QTest::keyClick(&p, '_');
    EXPECT_NEAR(p.GetZoom(), 0.9, 1e-9);
    QTest::keyClick(&p, Qt::Key_Z);
    EXPECT_DOUBLE_EQ(p.GetZoom(), 1.0);
    const TPoint area = p.GetViewArea();
    EXPECT_EQ(p.GetViewPos(), (TPoint{UPTrunc((area.x / 0.5 - 4000) * 0.5), UPTrunc((area.y / 0.5 - 2000) * 0.5)}));
}

TEST_F(UnitPainterViewTest, ScrollBarsFollowThePassAndPositionTheView) {
    TVAQUnitPainter& p = Make(800, 600, 4000, 2000);
    p.PositionView({0, -500});
    ShowAndPass();
    const int extent = ScrollExtent(p);
    const int viewW = 800 - extent, viewH = 600 - extent;
    QScrollBar* vert = p.VertScrollBar();
    ASSERT_TRUE(vert->isVisible());
    EXPECT_EQ(vert->geometry(), QRect(viewW, 0, extent, viewH));
    EXPECT_EQ(p.VertBarState(), (TUPScrollBarState{true, {viewW, 0, viewW + extent, viewH}, viewH, 250, 1000}));
    EXPECT_EQ(vert->pageStep(), viewH);
    EXPECT_EQ(vert->maximum() + vert->pageStep(), 1000);
    EXPECT_EQ(vert->value(), 250);
    EXPECT_TRUE(p.HorzScrollBar()->isVisible());

    vert->setValue(100); // as a drag of the bar does
    EXPECT_EQ(p.GetViewPos(), (TPoint{0, -200}));

    p.SetScrollbarsEnabled(false);
    const size_t passes = Passes();
    p.DoRepaint();
    qttest::ProcessUntil([&] { return Passes() > passes; });
    Platform::ProcessMessages();
    QCoreApplication::processEvents();
    EXPECT_FALSE(vert->isVisible());
    EXPECT_FALSE(p.HorzScrollBar()->isVisible());
}

TEST_F(UnitPainterViewTest, AZoomRectangleZoomsAndLeavesThePartView) {
    TVAQUnitPainter& p = Make(800, 600, 2000, 1000);
    const TPaintCmd* port = nullptr;
    for (const TPaintCmd& cmd : p.Store().GetCommands())
        if (cmd.CmdType == 2)
            port = &cmd;
    ASSERT_NE(port, nullptr);
    p.SetSelectedCmd(port);
    const size_t commands = p.Store().GetCommands().size();

    p.SetEnabledPainterMode(upeZoomClipRect, true);
    p.SetZoomClipOn(true);
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(50, 25));
    QTest::mouseMove(&p, QPoint(250, 125));
    Platform::TRect rect;
    ASSERT_TRUE(p.GetZoomClipRect(rect));
    EXPECT_EQ(rect, (Platform::TRect{100, 50, 400, 200})); // left, top, width, height in units
    ShowAndPass(); // the rectangle lightens the view under it on the screen (not in a print)
    const QImage drawn = p.grab().toImage();
    EXPECT_EQ(drawn.pixel(300, 200), 0xFF445566u);
    EXPECT_NE(drawn.pixel(150, 75), 0xFF445566u);
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(250, 125));
    EXPECT_DOUBLE_EQ(p.GetZoom(), 3.0); // min(4, 6), clamped
    EXPECT_EQ(p.GetViewPos(), (TPoint{-100, -50}));
    EXPECT_FALSE(p.GetZoomClipOn());
    EXPECT_FALSE(p.GetZoomClipRect(rect));
    // The part view stays, and so does the selection.
    EXPECT_EQ(p.Store().GetCommands().size(), commands);
    EXPECT_EQ(int{p.GetSelectedIdent().PortOrItem}, 3);

    // A rectangle of no size keeps the zoom.
    p.SetZoomClipOn(true);
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_DOUBLE_EQ(p.GetZoom(), 3.0);
}

TEST_F(UnitPainterViewTest, BlinkingGroupsToggleOnTheMessageClock) {
    std::atomic<int64_t> now{1000};
    Platform::SetMessageClock([&now] { return now.load(); });
    TVAQUnitPainter& p = Make(800, 600, 4000, 2000);
    EXPECT_FALSE(p.BlinkTimerRunning()); // no groups, no timer

    // Ten thousand groups, one of which (port 3) the view has.
    std::vector<TUnitItemAddr> groups;
    for (int16_t port = 0; port < 10000; ++port)
        groups.push_back(TUnitItemAddr(0, port));
    p.SetBlinkGroups(groups);
    p.SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1);
    ASSERT_TRUE(p.BlinkTimerRunning());
    // Inside the rectangle: its own fill, then the blink preset's and back, each 500 ms.
    const QPoint inside(100, 100);
    EXPECT_EQ(Paint().pixel(inside), 0xFF445566u);
    for (QRgb expected : {0xFFFFFFFFu, 0xFF445566u, 0xFFFFFFFFu}) {
        now += 500;
        Platform::ProcessMessages();
        EXPECT_EQ(Paint().pixel(inside), expected);
    }
    now += 499;
    Platform::ProcessMessages();
    EXPECT_EQ(Paint().pixel(inside), 0xFFFFFFFFu);
}

TEST_F(UnitPainterViewTest, FormatterColoursAndTheBackgroundRepaint) {
    TVAQUnitPainter& p = Make(800, 600, 1000, 500);
    const TPaintCmd* rect = &p.Store().GetCommands().front();
    p.SetHighlightedCmd(rect);
    p.SetCmdFlagPenColor(0x08000000, 0xFF00FF00);
    p.PositionView({101, 101}); // the left edge at 50.5 pixels
    const QImage image = Paint();
    // The outline's pixel column is green (the highlight's fill is blue, the background white).
    bool green = false;
    for (int x : {49, 50, 51})
        green = green || (qGreen(image.pixel(x, 150)) > 200 && qRed(image.pixel(x, 150)) < 60);
    EXPECT_TRUE(green) << std::hex << image.pixel(50, 150);
    EXPECT_EQ(p.SetFormatter(0xFF000000, 0xFFFF00FF), 5);

    ShowAndPass();
    size_t passes = Passes();
    p.SetBackgroundColor(0x00FF0000);
    qttest::ProcessUntil([&] { return Passes() > passes; });
    passes = Passes();
    p.SetBackgroundColor(0x00FF0000); // the same: nothing to draw
    QCoreApplication::processEvents();
    EXPECT_EQ(Passes(), passes);
}

TEST_F(UnitPainterViewTest, ThePreviewDrawsItsPlaceholder) {
    TVAQUnitPainter& p = Make(800, 600, 1000, 500);
    p.SetDesignPreview(true);
    p.SetName(u"UP7");
    const auto& cmds = p.Store().GetCommands();
    ASSERT_EQ(cmds.size(), 3u);
    const TPaintCmd& back = cmds[0];
    EXPECT_EQ(back.CmdType, 2u);
    EXPECT_EQ((Platform::TRect{int(back.X1), int(back.Y1), int(back.X2), int(back.Y2)}),
              (Platform::TRect{0, 0, 150, 100}));
    EXPECT_EQ(back.BColor, 0xFFFFFF99u);
    EXPECT_EQ(cmds[1].Text, u"VAQ Unitpainter");
    EXPECT_EQ((Platform::TRect{int(cmds[1].X1), int(cmds[1].Y1), int(cmds[1].X2), int(cmds[1].Y2)}),
              (Platform::TRect{10, 10, 140, 15}));
    EXPECT_EQ(cmds[2].Text, u"\"UP7\"");
    EXPECT_EQ(cmds[2].Y1, cmds[1].Y1 + 22);
    EXPECT_EQ(Paint().pixel(20, 45), 0xFFFFFF99u);
}

TEST_F(UnitPainterViewTest, TheBroadcastModeEndsTheEditModeAndMovesTheFocus) {
    TVAQUnitPainter& p = Make(800, 600, 1000, 500);
    p.SetEnabledPainterModes(upeMoveCmds | TVAQUnitPainter::kBroadcastMode);
    p.SetEditmode(upeMoveCmds);
    uint16_t record[2] = {0, 4};
    Basecontrol::TVAQControlMessage on{TVAQUnitPainter::kModeBroadcastMessage, 0, reinterpret_cast<LPARAM>(record), 0};
    EXPECT_TRUE(p.DoHandleMessage(on));
    EXPECT_EQ(p.GetActivePainterModes(), TVAQUnitPainter::kBroadcastMode);
    Basecontrol::TVAQControlMessage empty{TVAQUnitPainter::kModeBroadcastMessage, 0, 0, 0}; // no record: ignored
    EXPECT_TRUE(p.DoHandleMessage(empty));
    EXPECT_EQ(p.GetActivePainterModes(), TVAQUnitPainter::kBroadcastMode);

    p.setFocusPolicy(Qt::StrongFocus);
    p.show();
    QApplication::setActiveWindow(&p);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive || !p.isActiveWindow())
        GTEST_SKIP() << "the platform keeps the window inactive";
    p.clearFocus();
    ASSERT_FALSE(p.hasFocus());
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), p.mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&p, &move);
    EXPECT_TRUE(p.hasFocus());
    // Without the mode the focus stays where it is.
    p.SetActivePainterMode(TVAQUnitPainter::kBroadcastMode, false, false);
    p.clearFocus();
    QApplication::sendEvent(&p, &move);
    EXPECT_FALSE(p.hasFocus());
}

TEST_F(UnitPainterViewTest, ReadersOnAnotherThreadMeetTheLock) {
    painter = std::make_unique<TVAQUnitPainter>(nullptr, true);
    painter->resize(400, 300);
    painter->SetDataBase(hw->Database());
    painter->SetPartView(nullptr, Part(), true, {0, 0}, 0.5, 1);
    painter->show();
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            (void)painter->GetViewPos();
            (void)painter->GetTransparentMode();
            (void)painter->GetCacheWMFBitmaps();
            (void)painter->GetEnabledPainterModes();
            (void)painter->GetZoomClipOn();
        }
    });
    for (int i = 0; i < 20; ++i) {
        painter->SetZoom(0.3 + 0.05 * i);
        painter->SetTransparentMode(i % 2 == 0);
        painter->SetCacheWMFBitmaps(i % 2 == 1);
        painter->SetZoomClipOn(i % 2 == 0);
        painter->PositionView({-10 * i, 0});
        QCoreApplication::processEvents();
    }
    stop = true;
    reader.join();
    painter.reset();
}

} // namespace unitpainterviewtests
