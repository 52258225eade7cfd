// Tests of the TFT configuration control's settings and frames: defaults, zoom and scrolling, focus colours, the
// drawer's steps of a frame, transitions paced by the dispatcher's timer, views, pixels of the drawn page, PaintTo
// and the page drawer installed at the library's start. The review pictures tft-config-empty.png and
// tft-config-page.png go to screenshots/.
#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/BaseControl/VAQBaseControlRenderGL.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"
#include "Components/VAQPXControls/Qt/VAQPXControlsStart.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTViewControl.h"
#include "Components/VAQPXControls/Qt/tests/TFTConfigTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace tftconfigctrltests {

using namespace tftconfigtest;
using Pxd_ns::TTFTConfigCtrl;

// The palette of the pages drawn here: the view area is colour 16, the controls use colour 1.
constexpr QRgb kAreaColour = 0xFFD0D0D0;
constexpr QRgb kControlColour = 0xFF2060C0;

struct TFTConfigTest : TFTPageTest {
    TFTConfigTest() { Control = std::make_unique<TTFTConfigCtrl>(); }
    void TearDown() override {
        Control.reset();
        App.reset();
        TFTPageTest::TearDown();
    }
    void Show(QWidget* widget = nullptr) {
        QWidget* top = widget != nullptr ? widget : Control.get();
        top->show();
        QApplication::setActiveWindow(top);
        Settle();
    }
    // The frame the control shows.
    QImage Shown() {
        Settle();
        return Control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // The drawer's element clock follows the dispatcher's, so that transitions end when the test says.
    void FollowClock(TTestClock& clock) {
        auto* drawer = dynamic_cast<Vaqpxgl::TTFTControlGLDrawer*>(Control->GetDrawer());
        ASSERT_NE(drawer, nullptr);
        ASSERT_NE(drawer->GetElemManager(), nullptr);
        drawer->GetElemManager()->SetTickSource([&clock] { return static_cast<uint32_t>(clock.Now.load()); });
    }

    // The project's palette as the drawer keeps it.
    void UsePalette() {
        auto* drawer = dynamic_cast<Vaqpxgl::TTFTControlGLDrawer*>(Control->GetDrawer());
        ASSERT_NE(drawer, nullptr);
        drawer->EnterPaletteCodes({{1, kControlColour}, {16, kAreaColour}});
        // Labels filled with their colour through the steps every type shares, whichever type drawers exist.
        for (uint32_t type : {1u, 2u})
            drawer->SetDispatchEntry(
                type,
                {[](Vaqpxgl::TTFTControlGLDrawer& d, Pxd_ns::ITFTControl* c, const Platform::TRect& r, uint32_t& m) {
                     Vaqpxgl::TTFTCommonDraw common = d.BeginControl(c, r, m, Vaqpxgl::kGLElemLabel);
                     if (common.Elem != nullptr) {
                         common.Elem->Colors()->Set(d.GetControlColor(c, u"Color", common), Vaqpxgl::kGLColorMain);
                         common.Elem->ColorEnabled()->Set(true);
                     }
                     return common.Info;
                 },
                 "label"});
    }

    std::unique_ptr<TGLProcessApp> App = std::make_unique<TGLProcessApp>();
    std::unique_ptr<TTFTConfigCtrl> Control;
};

TEST_F(TFTConfigTest, DefaultsAndName) {
    TTFTConfigCtrl& c = *Control;
    EXPECT_EQ(c.GetCellWidth(), 4.0f);
    EXPECT_EQ(c.GetCellHeight(), 4.0f);
    EXPECT_EQ(c.GetGripSize(), 1);
    EXPECT_EQ(c.GetColorBG(), 0x808080u);
    EXPECT_EQ(c.GetColorBGArgb(), 0xFF808080u); // not black before the first change
    EXPECT_EQ(c.GetColorGrid(), 0x808080u);
    EXPECT_EQ(c.GetColorSelect(), 0xFF00000Du);
    EXPECT_EQ(c.GetColorDeny(), 0x0000FFu);
    EXPECT_EQ(c.GetColorAllow(), 0x00FF00u);
    EXPECT_EQ(c.GetColorTrack(), 0xF0CAA6u);
    EXPECT_EQ(c.GetColorDrop(), c.GetColorSelect());
    EXPECT_EQ(c.GetZoom(), 1.0);
    EXPECT_EQ(c.GetEditMode(), 1u);
    EXPECT_FALSE(c.GetShowZ());
    EXPECT_FALSE(c.GetUseAlpha());
    EXPECT_EQ(c.size(), QSize(2000, 2000));
    EXPECT_EQ(c.GetOriginalWidth(), 2000.0);
    EXPECT_NE(dynamic_cast<Vaqpxgl::TTFTControlGLDrawer*>(c.GetDrawer()), nullptr);
    EXPECT_NE(c.GetTFTRenderer(), nullptr);
    EXPECT_EQ(c.GetName(), u"TFTCONFIGCTRL");
    c.SetName(u"Main");
    EXPECT_EQ(c.GetName(), u"TFTConfig_Main");
    // A colour change reaches the drawer's form; the same value changes nothing.
    c.SetColorBG(0x0000FF);
    EXPECT_EQ(c.GetColorBGArgb(), 0xFFFF0000u);
}

TEST_F(TFTConfigTest, ZoomStaysInRangeAndSetsTheWantedSize) {
    struct TCase {
        double Set, Read;
    };
    for (const TCase& t :
         {TCase{5.0, 2.0}, TCase{0.05, 0.1}, TCase{0.5, 0.5}, TCase{std::numeric_limits<double>::quiet_NaN(), 0.5}}) {
        Control->SetZoom(t.Set);
        EXPECT_EQ(Control->GetZoom(), t.Read) << t.Set;
    }
    int32_t w = 0, h = 0;
    Control->GetControlSize(w, h);
    EXPECT_EQ(QSize(w, h), QSize(1000, 1000));
    // The wheel: up x 1.05, down x 0.95, one step an event whatever its size; 200 notches stay in range.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Control.get(), &wheel);
    EXPECT_DOUBLE_EQ(Control->GetZoom(), 0.525);
    QWheelEvent huge(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120000), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(Control.get(), &huge);
    EXPECT_DOUBLE_EQ(Control->GetZoom(), 0.525 * 0.95);
    for (int n = 0; n < 200; ++n)
        QApplication::sendEvent(Control.get(), &wheel);
    EXPECT_EQ(Control->GetZoom(), 2.0);
    for (int n = 0; n < 200; ++n)
        QApplication::sendEvent(Control.get(), &huge);
    EXPECT_EQ(Control->GetZoom(), 0.1);
}

TEST_F(TFTConfigTest, TheScrollPositionStaysInPlaceAfterTheNextFrame) {
    QScrollArea area;
    area.resize(400, 400);
    TTFTConfigCtrl* c = Control.release();
    area.setWidget(c);
    Show(&area);
    area.horizontalScrollBar()->setValue(600);
    area.verticalScrollBar()->setValue(400);
    c->SetZoom(0.5);
    Settle();
    EXPECT_EQ(c->size(), QSize(1000, 1000));
    EXPECT_EQ(area.horizontalScrollBar()->value(), 300);
    EXPECT_EQ(area.verticalScrollBar()->value(), 200);
    Pxd_ns::TTFTViewControl wrapper(c);
    EXPECT_EQ(wrapper.ScrollBox(), &area);
    EXPECT_EQ(wrapper.Control(), c);
    delete area.takeWidget();
    EXPECT_EQ(wrapper.Control(), nullptr); // held by a guarded pointer
    EXPECT_EQ(wrapper.ScrollBox(), nullptr);
}

TEST_F(TFTConfigTest, TheSelectColourFollowsTheFocus) {
    Show();
    if (!Control->isActiveWindow())
        GTEST_SKIP() << "the platform keeps the window inactive";
    Control->setFocus();
    Settle();
    EXPECT_EQ(Control->GetColorSelect(), 0xFF00000Du);
    Control->clearFocus();
    Settle();
    EXPECT_EQ(Control->GetColorSelect(), 0xFF000011u);
    Control->setFocus();
    Settle();
    EXPECT_EQ(Control->GetColorSelect(), 0xFF00000Du);
}

// ---- the drawer's steps

TEST_F(TFTConfigTest, AFrameRunsTheDrawersStepsInOrderAndEndsEvenAfterAThrow) {
    TView view;
    auto owned = std::make_unique<TRecordingDrawer>();
    TRecordingDrawer& drawer = *owned;
    Control->ReplaceDrawer(std::move(owned));
    Control->SetTFTView(&view);
    Control->SetZoom(0.5);
    Show();
    drawer.Calls.clear();
    Control->DoRepaint();
    Settle();
    const std::vector<std::string> frame = {"SetDrawSettings",
                                            "SetViewSize 1000x1000",
                                            "SetCellSize 4,4,16",
                                            "SetZoom 0.500000",
                                            "SetShowZ 0",
                                            "SetBackground",
                                            "BeginDraw",
                                            "LoadPalette 0",
                                            "SetPreviewGroup 255",
                                            "DrawView",
                                            "EndDraw"};
    std::erase(drawer.Calls, "OnRendererEvent 1,0"); // each show of a frame initialises the renderer again
    EXPECT_EQ(drawer.Calls, frame);
    EXPECT_EQ(drawer.GetBackground(), 0xFF808080u);
    EXPECT_EQ(drawer.GetDrawSettings().ColorSelect, 0xFF00000Du);

    vaqtest::TLogCapture log(0x401);
    drawer.Throw = true;
    drawer.Calls.clear();
    Control->DoRepaint();
    Settle();
    std::erase(drawer.Calls, "OnRendererEvent 1,0");
    ASSERT_FALSE(drawer.Calls.empty());
    EXPECT_EQ(drawer.Calls.back(), "EndDraw");
    EXPECT_EQ(log.With(u"TTFTConfigCtrl::DoRender -> Msg: broken page").size(), 1u);

    // Off screen the zoom goes to the drawer scaled, and a failure is logged by PaintTo.
    drawer.Calls.clear();
    QImage image(1000, 1000, QImage::Format_ARGB32);
    QPainter painter(&image);
    Control->PaintTo(0, 0, 1.0, &painter);
    EXPECT_EQ(drawer.Calls[3], "SetZoomScaled 0.500000");
    EXPECT_EQ(drawer.Calls.back(), "EndDraw");
    EXPECT_EQ(log.With(u"TTFTConfigCtrl::PaintTo -> Msg: broken page").size(), 1u);
}

TEST_F(TFTConfigTest, ATransitionAsksForAFramePer25msOfTheDispatchersClock) {
    TTestClock clock;
    TView view;
    auto owned = std::make_unique<TRecordingDrawer>();
    TRecordingDrawer& drawer = *owned;
    Control->ReplaceDrawer(std::move(owned));
    Control->SetTFTView(&view);
    Show();
    drawer.False = 3;
    drawer.Calls.clear();
    Control->DoRepaint();
    Settle();
    auto frames = [&] { return std::count(drawer.Calls.begin(), drawer.Calls.end(), "DrawView"); };
    EXPECT_EQ(frames(), 1);
    // No frame follows at once, however long the GUI thread runs.
    Settle();
    EXPECT_EQ(frames(), 1);
    for (int64_t expected = 2; expected <= 4; ++expected) {
        clock.Now += 24;
        Settle();
        EXPECT_EQ(frames(), expected - 1);
        clock.Now += 1;
        Settle();
        EXPECT_EQ(frames(), expected);
    }
    clock.Now += 100; // DrawView answered true: nothing more
    Settle();
    EXPECT_EQ(frames(), 4);
}

TEST_F(TFTConfigTest, AnotherViewRebuildsAndClearsTheSelectionSilently) {
    TControl a(5, 1, {0, 0, 100, 50});
    TView first, second;
    first.Add(a);
    int changes = 0;
    Control->OnChange = [&](TTFTConfigCtrl*) { ++changes; };
    Control->SetTFTView(&first);
    EXPECT_EQ(first.Rebuilds, 1);
    Control->Select(&a, false, true);
    Control->GetRenderer()->ClearFlags();
    Control->SetTFTView(&second);
    EXPECT_EQ(second.Rebuilds, 1);
    EXPECT_FALSE(Control->IsSelected(&a));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Control->GetRenderer()->HasFlags(TTFTConfigCtrl::kRenderFlagRebuild));
    // Without a project palette the record's palette is empty.
    EXPECT_EQ(Control->GetDrawSettings().Palette[16], 0u);
    Control->SetTFTView(nullptr);
    EXPECT_EQ(Control->GetTFTView(), nullptr);
}

// ---- pixels

TEST_F(TFTConfigTest, AnEmptyPageShowsTheAreaAndTheHint) {
    TView view;
    Control->SetTFTView(&view);
    Control->SetZoom(0.5);
    UsePalette();
    Show();
    const QImage image = Shown();
    ASSERT_EQ(image.size(), QSize(1000, 1000));
    EXPECT_EQ(image.pixel(500, 300), kAreaColour);
    // The hint's ink around the centre.
    int ink = 0;
    for (int x = 0; x < 1000; ++x)
        ink += image.pixel(x, 500) != kAreaColour;
    for (int y = 480; y < 520; ++y)
        for (int x = 0; x < 1000; ++x)
            ink += image.pixel(x, y) != kAreaColour;
    EXPECT_GT(ink, 20);
    qttest::SaveScreenshot(*Control, QStringLiteral("tft-config-empty"));
}

TEST_F(TFTConfigTest, ASelectedControlShowsItsFrameAroundIt) {
    TTestClock clock;
    TControl label(5, 1, {100, 100, 200, 150});
    TView view;
    label.Name = u"Gain";
    view.Add(label);
    Control->SetTFTView(&view);
    Control->SetZoom(0.5);
    UsePalette();
    Show();
    FollowClock(clock);
    const QImage plain = Shown();
    // Page (100, 100)-(200, 150) at 2 pixels a cell: (200, 200)-(400, 300).
    EXPECT_EQ(plain.pixel(210, 290), kControlColour);
    EXPECT_EQ(plain.pixel(198, 250), kAreaColour);
    Control->Select(&label, false, false);
    Control->DoRepaint();
    clock.Now += 10000; // the selection's transition ends
    Settle();
    clock.Now += 10000;
    const QImage selected = Shown();
    // Inside the selected colour of the label, one pixel outside its frame, further out the area.
    EXPECT_NE(selected.pixel(210, 290), kAreaColour);
    const QRgb frame = selected.pixel(198, 250);
    EXPECT_NE(frame, kAreaColour);
    EXPECT_EQ(selected.pixel(250, 198), frame);
    EXPECT_EQ(selected.pixel(190, 250), kAreaColour);
}

// ---- off screen

TEST_F(TFTConfigTest, PaintToGivesTheShownFramesPixels) {
    TControl label(5, 1, {100, 100, 200, 150});
    TView view;
    view.Add(label);
    Control->SetTFTView(&view);
    Control->SetZoom(0.5);
    Show();
    const QImage shown = Shown();
    QImage painted(1000, 1000, QImage::Format_ARGB32);
    painted.fill(Qt::black);
    {
        QPainter painter(&painted);
        Control->PaintTo(0, 0, 1.0, &painter);
        Control->PaintTo(0, 0, 1.0, nullptr); // no target: nothing
    }
    for (QPoint p : {QPoint(500, 300), QPoint(210, 290), QPoint(250, 220), QPoint(500, 500), QPoint(999, 999)})
        EXPECT_EQ(painted.pixel(p), shown.pixel(p)) << p.x() << "," << p.y();
}

TEST_F(TFTConfigTest, WithoutTheServiceNothingIsPainted) {
    Control.reset();
    App.reset();
    TTFTConfigCtrl hidden(nullptr, 0);
    TView view;
    hidden.SetTFTView(&view);
    EXPECT_EQ(hidden.GetTFTRenderer(), nullptr);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        hidden.PaintTo(0, 0, 1.0, &painter);
    }
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 0));
    hidden.SetTFTView(nullptr);
}

TEST_F(TFTConfigTest, ThePageDrawerOfTheLibrarysStartPaintsThePageIntoTheRectangle) {
    Pxd_ns::StartPXControls();
    TView view;
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        Pxd_ns::TFTViewDrawer().DrawView(painter, &view, QRect(50, 0, 200, 200));
    }
    Pxd_ns::StopPXControls();
    // Without a project palette the drawer's own colour 16.
    EXPECT_EQ(image.pixel(150, 20), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixel(25, 100), qRgb(0, 0, 0)); // outside the rectangle nothing
    EXPECT_EQ(image.pixel(275, 100), qRgb(0, 0, 0));
    EXPECT_EQ(dynamic_cast<Pxd_ns::TVAQPlaceholderTFTViewDrawer*>(&Pxd_ns::TFTViewDrawer()) != nullptr, true);
}

// ---- review

TEST_F(TFTConfigTest, ReviewPicture) {
    TControl a(5, 1, {40, 40, 200, 90}), b(6, 1, {40, 120, 200, 170}), c(7, 2, {260, 40, 460, 200});
    TView view;
    a.Name = u"Gain";
    b.Name = u"Pan";
    c.Name = u"Meter";
    for (TControl* control : {&a, &b, &c})
        view.Add(*control);
    Control->SetTFTView(&view);
    Control->SetZoom(0.5);
    UsePalette();
    Show();
    // A rubber band from (30, 250) to (300, 400), two controls selected and an element dragged in at (320, 300).
    QTest::mouseClick(Control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 500));
    QTest::mouseMove(Control.get(), QPoint(600, 800));
    Control->Select(&a, false, true);
    Control->Select(&c, true, true);
    TObject type(1); // the element type 1 (a label)
    type.Add(u"DefaultWidth", 80);
    EC_ns::TVAQTFTCtrlDragObject drag(nullptr, nullptr);
    drag.DragKind = EC_ns::tdkNewElement;
    drag.NewElementType = &type;
    drag.SetParameter<int32_t>(u"DROPRECT_X", 320);
    drag.SetParameter<int32_t>(u"DROPRECT_Y", 300);
    drag.SetParameter<uint32_t>(u"DROPRECT_W", 120);
    drag.SetParameter<uint32_t>(u"DROPRECT_H", 60);
    Control->OnDragOver = [](TTFTConfigCtrl*, EC_ns::TVAQEditCtrlDragObject*, Platform::TPoint, Basecontrol::TDragState,
                             bool& accept) { accept = true; };
    Basecontrol::TVAQDragData data{Basecontrol::dkEditCtrlDragObject, &drag};
    bool accept = false;
    Control->ManagerDragOver(&data, 700, 700, Basecontrol::TDragState::dsDragEnter, accept);
    Settle();
    qttest::SaveScreenshot(*Control, QStringLiteral("tft-config-page"));
    Control->DragCanceled();
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 800));
    Control->SetTFTView(nullptr);
}

} // namespace tftconfigctrltests
