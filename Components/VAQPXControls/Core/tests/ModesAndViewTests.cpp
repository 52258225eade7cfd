// The painter's mode sets with their rules and texts, and the view arithmetic: clamp, centre, fit, zoom about a point,
// the scroll bars' values, the zoom rectangle and the pan drag.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPModes.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPView.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace upmodestests {

using namespace Pxd_ns;
using Platform::TPoint;

namespace {

// Counts what the modes ask of their painter; the lock is counted so that the tests see it balanced.
class TCountingHost : public IUPModeHost {
public:
    void LockModes() override { ++Depth; }
    void UnlockModes() override { --Depth; }
    void ActiveModesChanged() override { ++ActiveChanges; }
    void EnabledModesChanged() override { ++EnabledChanges; }
    void SelectableTypesChanged() override {
        ++TypeChanges;
        TypesChangedUnlocked = TypesChangedUnlocked && Depth == 0;
    }
    void RequestRebuild() override { ++Rebuilds; }
    void Repaint() override { ++Repaints; }
    UnicodeString ModeHostName() override { return u"UP1"; }

    int Depth = 0, ActiveChanges = 0, EnabledChanges = 0, TypeChanges = 0, Rebuilds = 0, Repaints = 0;
    bool TypesChangedUnlocked = true;
};

class UnitPainterModes : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(host.Depth, 0); }
    vaqtest::TLogCapture log{0x3504};
    TCountingHost host;
    TUPModes modes{host};
};

} // namespace

TEST_F(UnitPainterModes, StartAndTheEditModeRules) {
    EXPECT_EQ(modes.Enabled(), 0x30u);
    EXPECT_EQ(modes.Active(), 0x30u);
    EXPECT_EQ(modes.SelectableTypes(), 127u);

    modes.SetEnabledModes(0x30 | upeMoveCmds | upeNetConnect | upeZoom | upeMounting | upeTempMounting);
    EXPECT_TRUE(modes.SetActiveMode(upeNetConnect, true, true));
    EXPECT_EQ(modes.SelectableTypes(), 224u);
    EXPECT_TRUE(modes.SetActiveMode(upeMoveCmds, true, true));
    EXPECT_EQ(modes.Active() & upeExclusiveModes, uint32_t{upeMoveCmds});
    EXPECT_EQ(modes.SelectableTypes(), 175u);
    // Any mode switched on ends the edit mode, also one that is none.
    EXPECT_TRUE(modes.SetActiveMode(upeZoom, true, true));
    EXPECT_EQ(modes.Active() & upeExclusiveModes, 0u);
    // Switching an edit mode off sets its types too.
    modes.SetActiveModes(0x30 | upeNetConnect);
    EXPECT_TRUE(modes.SetActiveMode(upeNetConnect, false, true));
    EXPECT_EQ(modes.SelectableTypes(), 224u);
    EXPECT_FALSE(modes.SetActiveMode(upeNetConnect, false, true)); // no change

    // The set as given: two edit modes at once, the types untouched.
    modes.SetSelectableTypes(5);
    modes.SetActiveModes(upeMoveCmds | upeNetConnect);
    EXPECT_EQ(modes.Active(), uint32_t{upeMoveCmds | upeNetConnect});
    EXPECT_EQ(modes.SelectableTypes(), 5u);
    EXPECT_TRUE(host.TypesChangedUnlocked);
}

TEST_F(UnitPainterModes, TemporaryMountingParksTheEditMode) {
    modes.SetEnabledModes(0xFFFF);
    modes.SetEditMode(upeMounting);
    EXPECT_TRUE(modes.IsActive(upeMounting));
    EXPECT_EQ(modes.SelectableTypes(), 33u);

    modes.SetEditMode(upeMoveCmds);
    EXPECT_EQ(modes.SelectableTypes(), 175u);
    modes.SetActiveMode(upeTempMounting, true, true);
    EXPECT_EQ(modes.EditMode(), uint32_t{upeMounting});
    EXPECT_EQ(modes.Active() & (upeMoveCmds | upeMounting), 0u);
    EXPECT_TRUE(modes.IsActive(upeTempMounting));
    EXPECT_EQ(modes.SavedEditMode(), uint32_t{upeMoveCmds});
    modes.SetActiveMode(upeTempMounting, false, true);
    EXPECT_EQ(modes.EditMode(), uint32_t{upeMoveCmds});
    EXPECT_TRUE(modes.IsActive(upeMoveCmds));
    EXPECT_EQ(modes.SelectableTypes(), 175u);
    EXPECT_EQ(modes.SavedEditMode(), 0u);
}

TEST_F(UnitPainterModes, NoticesWarningsAndTexts) {
    // A mode that is not enabled: one warning, switched all the same.
    EXPECT_TRUE(modes.SetActiveMode(upeZoom, true, false));
    EXPECT_TRUE(modes.IsActive(upeZoom));
    const auto warnings = log.With(u"TVAQUnitPainter::SetActivePainterMode - activated paintermode(Zoom) is not "
                                   u"enabled, enabled modes(upeAutoFit, upeAutoCenter)");
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(log.With(u"UP::SetActivePainterModesIntern - this(0x").size(), 1u);
    EXPECT_EQ(log.With(u"/UP1) - changed active-modes(upeZoom, upeAutoFit, upeAutoCenter), "
                       u"current-enabled-modes(upeAutoFit, upeAutoCenter), current-exlsv-mode(Off)")
                  .size(),
              1u);

    const int types = host.TypeChanges, enabled = host.EnabledChanges, repaints = host.Repaints;
    EXPECT_FALSE(modes.SetSelectableTypes(127));
    modes.SetEnabledMode(upeAutoFit, true);
    EXPECT_EQ(host.TypeChanges, types);
    EXPECT_EQ(host.EnabledChanges, enabled);
    EXPECT_EQ(host.Repaints, repaints);
    modes.SetEnabledMode(upeZoom, true);
    EXPECT_EQ(modes.RequestedEnabled(), 0x34u);
    EXPECT_EQ(host.EnabledChanges, enabled + 1);

    struct TText {
        uint32_t Modes;
        const char16_t* Set;
        const char16_t* Single;
    };
    for (const TText& row :
         {TText{0, u"upeOff", u"Off"}, TText{0x30, u"upeAutoFit, upeAutoCenter", nullptr},
          TText{0x2000, u"upeOff", u"UP_EDITMODE_UNKNOWN(0x00002000)"}, TText{0x200, u"upeMounting", u"Mounting"},
          TText{0x1001, u"upeMoveCmds, upeShowCmdInfo", nullptr}}) {
        EXPECT_EQ(UPModeSetText(row.Modes), row.Set) << row.Modes;
        if (row.Single != nullptr) {
            EXPECT_EQ(UPModeText(row.Modes), row.Single) << row.Modes;
        }
    }
}

TEST_F(UnitPainterModes, PanAndTheZoomRectangleParkAndRestore) {
    modes.SetEnabledModes(0x30 | upeMounting | upePan);
    modes.SetEditMode(upeMounting);
    modes.SetSelectableTypes(40);
    EXPECT_TRUE(modes.SetPanOnIntern(true));
    EXPECT_FALSE(modes.IsActive(upeMounting));
    EXPECT_FALSE(modes.IsActive(upeAutoCenter));
    EXPECT_TRUE(modes.IsActive(upePan));
    EXPECT_TRUE(modes.SetPanOnIntern(false));
    EXPECT_TRUE(modes.IsActive(upeMounting)); // which sets 33 on its way back
    EXPECT_FALSE(modes.IsActive(upeAutoCenter));
    EXPECT_EQ(modes.SelectableTypes(), 40u);
    EXPECT_FALSE(modes.SetPanOnIntern(false));

    // Without an edit mode the enabled modes stay.
    TCountingHost plainHost;
    TUPModes plain{plainHost};
    EXPECT_TRUE(plain.SetZoomClipOn(true));
    EXPECT_EQ(plain.Enabled(), 0x30u);
    EXPECT_EQ(plain.SelectableTypes(), 0u);
    EXPECT_TRUE(plain.SetZoomClipOn(false));
    EXPECT_EQ(plain.Enabled(), 0x30u);

    modes.SetEnabledModes(0x30 | upeMoveCmds);
    modes.SetEditMode(upeMoveCmds);
    EXPECT_TRUE(modes.SetZoomClipOn(true));
    EXPECT_EQ(modes.SelectableTypes(), 175u); // parking MoveCmds sets its types after the 0
    EXPECT_EQ(modes.Enabled(), uint32_t{upeZoomClipRect});
    EXPECT_FALSE(modes.SetZoomClipOn(true));
    EXPECT_TRUE(modes.SetZoomClipOn(false));
    EXPECT_TRUE(modes.IsActive(upeMoveCmds));
    EXPECT_EQ(modes.Enabled(), 0x31u);
}

TEST(UnitPainterView, ClampCentreFitAndPaintRect) {
    TUPView view;
    view.ScreenScale = 0.5;
    view.ControlWidth = 800;
    view.ControlHeight = 600;
    view.DiagramW = 1000;
    view.DiagramH = 500;
    view.UpdateViewArea(view.Scale());
    EXPECT_EQ(view.CenterPos(), (TPoint{300, 350}));

    // A small diagram stays inside the view area, a large one covers it.
    struct TClamp {
        int32_t W, H;
        TPoint Asked, Kept;
    };
    for (const TClamp& row : {TClamp{1000, 500, {-50, -20}, {0, 0}}, TClamp{1000, 500, {5000, 5000}, {600, 700}},
                              TClamp{4000, 2000, {100, 100}, {0, 0}}, TClamp{4000, 2000, {-9000, -9000}, {-2400, -800}},
                              TClamp{4000, 2000, {INT32_MIN, INT32_MAX}, {-2400, 0}}}) {
        view.DiagramW = row.W;
        view.DiagramH = row.H;
        view.ViewPos = {1, 1};
        view.UpdateViewArea(view.Scale());
        EXPECT_TRUE(view.SetViewPos(row.Asked));
        EXPECT_EQ(view.ViewPos, row.Kept) << row.W << " " << row.Asked.x;
    }
    EXPECT_FALSE(view.SetViewPos(view.ViewPos));

    view.ControlWidth = 1000;
    view.ControlHeight = 400;
    view.DiagramW = 2000;
    view.DiagramH = 1000;
    view.ViewPos = {};
    view.UpdateViewArea(0); // nothing overflows at scale 0: the view area is the control
    EXPECT_DOUBLE_EQ(view.FitZoom(2000, 1000), 0.8);
    EXPECT_DOUBLE_EQ(view.FitZoom(0, 1000), 0.8);
    EXPECT_DOUBLE_EQ(view.FitZoom(0, 0), view.Zoom);

    view.DiagramW = 2000;
    view.DiagramH = 1000;
    view.ViewPos = {-100, 0};
    view.Zoom = 1;
    EXPECT_EQ(view.PaintRect(), (Platform::TRect{-50, 0, 950, 500}));
    // A diagram of 2^31 units (read as a negative width) counts as none.
    view.DiagramW = INT32_MIN;
    view.UpdateViewArea(view.Scale());
    EXPECT_FALSE(view.HorzOverflow);
}

TEST(UnitPainterView, ZoomAboutAPointScrollBarsAndTheZoomRectangle) {
    TUPView view;
    view.ScreenScale = 0.5;
    view.ControlWidth = 800;
    view.ControlHeight = 600;
    view.VScrollWidth = view.HScrollHeight = 17;
    view.DiagramW = 4000;
    view.DiagramH = 2000;
    view.UpdateViewArea(view.Scale());
    const TPoint anchor{400, 300};
    const TPoint under = view.ClientToDiagram(anchor);
    EXPECT_TRUE(view.ZoomAt(2.0, anchor));
    EXPECT_EQ(view.ViewWidth, 783);
    EXPECT_EQ(view.ViewHeight, 583);
    EXPECT_EQ(view.ViewPos, (TPoint{-400, -300}));
    EXPECT_EQ(view.ClientToDiagram(anchor), under);
    EXPECT_FALSE(view.ZoomAt(2.0, anchor));
    EXPECT_FALSE(view.ZoomAt(std::nan(""), anchor));
    EXPECT_TRUE(view.ZoomAt(-1, anchor));
    EXPECT_DOUBLE_EQ(view.Zoom, 0.01);
    EXPECT_TRUE(view.ZoomAt(1e9, anchor));
    EXPECT_DOUBLE_EQ(view.Zoom, 3.0);

    view.ZoomAt(2.0, anchor);
    view.SetViewPos({-400, -300});
    const TUPScrollBarState vert = view.VertBar(true);
    EXPECT_EQ(vert, (TUPScrollBarState{true, {783, 0, 800, 583}, 583, 300, 2000}));
    const TUPScrollBarState horz = view.HorzBar(true);
    EXPECT_EQ(horz, (TUPScrollBarState{true, {0, 583, 783, 600}, 783, 400, 4000}));
    EXPECT_FALSE(view.VertBar(false).Visible);
    EXPECT_EQ(view.FromScrollPos(true, 1000), (TPoint{-400, -1000}));
    EXPECT_EQ(view.FromScrollPos(false, 7), (TPoint{-7, -300}));

    // The rectangle (100, 50, 400, 200) in an 800 x 600 area at screen scale 0.5: zoom min(4, 6), its corner to
    // the top-left; a rectangle of no size keeps the zoom.
    TUPView rect;
    rect.ScreenScale = 0.5;
    rect.ViewWidth = 800;
    rect.ViewHeight = 600;
    EXPECT_DOUBLE_EQ(rect.RectZoom(400, 200), 4.0);
    EXPECT_DOUBLE_EQ(rect.RectZoom(0, 0), 1.0);
    EXPECT_EQ(rect.RectCornerPos(100, 50), (TPoint{-100, -50}));
    rect.ViewPos = {30, -20};
    EXPECT_EQ(rect.RectCornerPos(100, 50), (TPoint{-40, -50}));

    // Without a usable scale nothing moves and nothing divides by zero.
    TUPView none;
    EXPECT_FALSE(none.SetViewPos({5, 5}));
    EXPECT_EQ(none.CenterPos(), (TPoint{0, 0}));
    for (double scale : {0.0, -1.0, std::nan(""), 1e9, std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(TUPView::ValidScreenScale(scale)) << scale;
    EXPECT_TRUE(TUPView::ValidScreenScale(0.377953));
    EXPECT_EQ(UPTrunc(-2.7), -2);
    EXPECT_EQ(UPTrunc(1e12), INT32_MAX);
}

TEST(UnitPainterView, APanDragWaitsForTheFourthPixel) {
    TUPPanDrag drag;
    drag.Press({100, 100});
    for (TPoint at : {TPoint{103, 100}, TPoint{97, 103}, TPoint{103, 97}})
        EXPECT_FALSE(drag.Move(at, {0, 0}, 0.5).has_value());
    EXPECT_FALSE(drag.Dragging());
    const auto moved = drag.Move({104, 100}, {0, 0}, 0.5);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(*moved, (TPoint{8, 0}));
    EXPECT_TRUE(drag.Dragging());
    EXPECT_EQ(*drag.Move({110, 90}, *moved, 0.5), (TPoint{20, -20}));
    EXPECT_EQ(drag.Release({111, 90}, {20, -20}, 0.5), (TPoint{22, -20}));
    EXPECT_EQ(drag.Release({111, 90}, {22, -20}, 0.0), (TPoint{22, -20}));
}

} // namespace upmodestests
