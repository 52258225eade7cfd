// Tests of the drawing of paint commands on the recording canvas: each kind's shapes, the state and formatter colours,
// the caches of pen and brush, the gradients, the cell actions, and values outside the drawing's tables.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace drawingtests {

using namespace Pxd_ns;

namespace {

TPaintCmd Make(uint32_t kind, float x1, float y1, float x2, float y2, uint32_t options = 0) {
    TPaintCmd cmd;
    cmd.SetCmdType(kind);
    cmd.X1 = x1;
    cmd.Y1 = y1;
    cmd.X2 = x2;
    cmd.Y2 = y2;
    cmd.OptionsAll = options;
    cmd.PColor = 0xFF102030;
    cmd.BColor = 0xFF336699;
    cmd.PortInfo = TUnitItemAddr(1, 7);
    return cmd;
}

class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() {
        ctx.Scale = 1;
        ctx.Zoom = 1;
        ctx.SelectableTypes = 0xFF;
        ctx.HighQuality = true;
    }
    // Draws the command alone (detail as set) and answers the calls.
    TUPRecordingCanvas& Draw(TPaintCmd& cmd, uint32_t state = 0) {
        canvas = TUPRecordingCanvas();
        PaintCommand(ctx, cmd, canvas, state, 0, 0);
        return canvas;
    }
    size_t Count(const std::string& op) const { return canvas.Of(op).size(); }

    vaqtest::TLogCapture log{0x3506};
    std::vector<TUPCellAction> actions;
    TPaintCmdListContext ctx{nullptr, nullptr, nullptr, &actions};
    TUPRecordingCanvas canvas;
};

} // namespace

TEST_F(DrawingTest, SensShowsOnlyInAMarkedState) {
    struct {
        uint32_t flags;
        bool shown;
    } cases[] = {{0, false},       {upfHighlighted, true},  {upfCallerState1, true},
                 {upfBlink, true}, {upfOwnFormatter, true}, {upfCallerState2, false}};
    for (const auto& c : cases) {
        TPaintCmd cmd = Make(1, 10, 20, 30, 40);
        cmd.Flags = c.flags;
        Draw(cmd, c.flags); // the caller's states come with the state word
        EXPECT_EQ(Count("FillRect"), c.shown ? 1u : 0u) << std::hex << c.flags;
        if (c.shown) {
            EXPECT_EQ(canvas.Of("DrawRect")[0]->Pen.Color >> 24, 0x80u);
        }
    }
}

TEST_F(DrawingTest, ARotatedRectTurnsAboutItsCentreAndRestoresTheTransform) {
    TPaintCmd cmd = Make(2, 100, 100, 200, 100);
    cmd.Angle = 30;
    cmd.RotationCenter = {200, 150};
    Draw(cmd);
    ASSERT_EQ(Count("FillRect"), 1u);
    const TUPMatrix& m = canvas.Of("FillRect")[0]->Transform;
    const Platform::TPointF centre = m.Map(200, 150);
    EXPECT_NEAR(centre.X, 200, 1e-3);
    EXPECT_NEAR(centre.Y, 150, 1e-3);
    EXPECT_NEAR(m.M12, 0.5, 1e-6); // sin 30
    EXPECT_TRUE(canvas.GetTransform().IsIdentity());
    EXPECT_EQ(canvas.SaveDepth(), 0);
}

TEST_F(DrawingTest, AWideHoleIsACircleCutToItsBand) {
    TPaintCmd wide = Make(6, 500, 500, 100, 60);
    Draw(wide);
    ASSERT_EQ(Count("FillEllipse"), 1u);
    const TUPCanvasCall* hole = canvas.Of("FillEllipse")[0];
    EXPECT_EQ(hole->Rect, (TUPRectF{450, 450, 100, 100}));
    EXPECT_TRUE(hole->Clipped);
    EXPECT_EQ(hole->Clip, (TUPRectF{450, 470, 100, 60}));
    TPaintCmd round = Make(6, 500, 500, 60, 100);
    Draw(round);
    EXPECT_FALSE(canvas.Of("FillEllipse")[0]->Clipped);
}

TEST_F(DrawingTest, SlotIsTwoMirroredTenPointPolygons) {
    TPaintCmd cmd = Make(5, 0, 0, 100, 300);
    Draw(cmd);
    const auto polys = canvas.Of("FillPolygon");
    ASSERT_EQ(polys.size(), 2u);
    ASSERT_EQ(polys[0]->Points.size(), 10u);
    EXPECT_EQ(polys[0]->Points[1], (Platform::TPointF{0, 250})); // yb - 50
    EXPECT_EQ(polys[1]->Points[1], (Platform::TPointF{0, 50}));  // y + 50
    EXPECT_EQ(polys[0]->Points[8], (Platform::TPointF{100, 275}));
}

TEST_F(DrawingTest, RJ45ContactsHorizontalAlwaysVerticalOnlyWithDetail) {
    struct {
        uint32_t options;
        bool detail;
        size_t lines;
    } cases[] = {{0, false, 8}, {0, true, 8}, {1u << 29, false, 0}, {1u << 29, true, 8}};
    for (const auto& c : cases) {
        ctx.HighQuality = c.detail;
        TPaintCmd cmd = Make(9, 1000, 1000, 0, 0, c.options);
        Draw(cmd);
        EXPECT_EQ(Count("DrawLine"), c.lines) << c.options << " " << c.detail;
        EXPECT_EQ(canvas.Of("FillRect")[0]->Rect,
                  (c.options != 0 ? TUPRectF{935, 920, 130, 160} : TUPRectF{920, 935, 160, 130}));
    }
}

TEST_F(DrawingTest, ControlSizesAndTicks) {
    TPaintCmd display = Make(12, 1000, 1000, 0, 0, 3);
    Draw(display);
    EXPECT_EQ(canvas.Of("FillRect")[0]->Rect, (TUPRectF{790, 947.5f, 420, 105}));

    TPaintCmd encoder = Make(15, 0, 0, 0, 0, 1);
    Draw(encoder);
    size_t major = 0;
    for (const TUPCanvasCall* line : canvas.Of("DrawLine"))
        major += std::abs(std::hypot(line->Points[0].X, line->Points[0].Y) - 110) < 0.01 ? 1 : 0;
    EXPECT_EQ(Count("DrawLine"), 21u + 1u); // ticks and the pointer
    EXPECT_EQ(major, 11u);
    ctx.HighQuality = false;
    Draw(encoder);
    EXPECT_EQ(Count("DrawLine"), 1u);
}

TEST_F(DrawingTest, KindsThatDrawNothingAndKindsNotHandled) {
    for (uint32_t kind : {17u, 25u, 26u, 27u, 28u}) {
        TPaintCmd cmd = Make(kind, 10, 10, 100, 100);
        actions.clear();
        Draw(cmd);
        EXPECT_TRUE(canvas.Calls.empty()) << kind;
        EXPECT_TRUE(actions.empty()) << kind;
    }
    EXPECT_TRUE(log.With(u"not handled").empty());
    TPaintCmd net = Make(22, 0, 0, 0, 0);
    Draw(net);
    EXPECT_EQ(log.With(u"PaintCommand - commandtype(22/").size(), 1u);
}

TEST_F(DrawingTest, ValuesOutsideTheTablesDrawNothingAndLogOnce) {
    struct {
        uint32_t kind, options;
    } cases[] = {{15, 0}, {15, 7}, {15, 5 | 12 << 8}, {12, 5}};
    for (const auto& c : cases) {
        TPaintCmd cmd = Make(c.kind, 0, 0, 0, 0, c.options);
        const size_t before = log.With(u"out of range").size();
        actions.clear();
        Draw(cmd);
        Draw(cmd);
        EXPECT_TRUE(canvas.Calls.empty());
        EXPECT_TRUE(actions.empty());
        EXPECT_EQ(log.With(u"out of range").size(), before + 1);
    }
}

TEST_F(DrawingTest, ShadesAndGradients) {
    EXPECT_EQ(UPShade(0xFF336699, 40), 0xFF478ED6u);  // (71, 142, 214)
    EXPECT_EQ(UPShade(0xFF336699, -40), 0xFF1E3D5Bu); // (30, 61, 91)
    EXPECT_EQ(UPShade(0xFF000000, 100), 0xFF020202u);
    EXPECT_EQ(UPShade(0xFFFF8000, 50), 0xFFFFC000u);

    ctx.ViewWidth = 800;
    ctx.ViewHeight = 600;
    ctx.Scale = 0.5f;
    TPaintCmd cmd = Make(2, 0, 0, 100, 100);
    cmd.BColor = 0x80336699;
    Draw(cmd);
    const TUPBrush& b = canvas.Of("FillRect")[0]->Brush;
    EXPECT_EQ(b.Kind, TUPBrush::ubLinearGradient);
    EXPECT_EQ(b.Color, 0xFF1E3D5Bu);
    EXPECT_EQ(b.Color2, 0xFF478ED6u);
    EXPECT_EQ(b.Box, (Platform::TRect{0, 0, 1600, 1200}));
    EXPECT_TRUE(b.SigmaBell);
    ctx.HighQuality = false;
    ctx.ChangeFlags = ulcZoom;
    Draw(cmd);
    EXPECT_EQ(canvas.Of("FillRect")[0]->Brush.Kind, TUPBrush::ubSolid);
}

TEST_F(DrawingTest, PenAndBrushAreRebuiltOnlyWhenSomethingChanged) {
    TPaintCmd cmd = Make(2, 0, 0, 10, 10);
    Draw(cmd);
    Draw(cmd);
    EXPECT_EQ(cmd.CacheBuilds, 1u);
    Draw(cmd, upsSelected); // the state word differs
    Draw(cmd, upsSelected);
    EXPECT_EQ(cmd.CacheBuilds, 2u);
    cmd.SetHighlighted(true); // a change bit of the command
    Draw(cmd, upsSelected);
    EXPECT_EQ(cmd.CacheBuilds, 3u);
    ctx.ChangeFlags = ulcViewPos; // a change bit of the pass
    Draw(cmd, upsSelected);
    EXPECT_EQ(cmd.CacheBuilds, 4u);
}

TEST_F(DrawingTest, CellActionsOfARectAndAConnector) {
    ctx.Scale = 0.5f;
    ctx.ViewPos = {50, 0};
    TPaintCmd rect = Make(2, 100, 200, 300, 100);
    rect.IAType = ipaLink;
    Draw(rect);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].Area, (Platform::TRect{75, 100, 225, 150}));
    for (size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i].Priority, static_cast<int16_t>(0xFFEB));
        EXPECT_EQ(actions[i].Index, static_cast<int32_t>(i));
        EXPECT_EQ(actions[i].Cmd, &rect);
    }
    EXPECT_STREQ(CellActionTypeName(actions[3].ActionType), "caDragOver");

    actions.clear();
    ctx.ViewPos = {0, 0};
    ctx.ConCircleWidth = 200;
    TPaintCmd con = Make(18, 1000, 400, 300, 0);
    Draw(con);
    const auto lines = canvas.Of("DrawLine");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Points[1], (Platform::TPointF{1300, 400}));
    EXPECT_EQ(canvas.Of("FillEllipse")[0]->Rect, (TUPRectF{1300, 300, 200, 200})); // centred on (1400, 400)
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions[0].Area, (Platform::TRect{500, 150, 750, 250}));

    actions.clear();
    ctx.DestItem = TUnitItemAddr(1, 9);
    Draw(rect);
    ASSERT_EQ(actions.size(), 1u); // a drop target exists: only the drag-over action
    EXPECT_EQ(actions[0].ActionType, caDragOver);
}

TEST_F(DrawingTest, ATFTWithoutAUnitLogsAndDrawsNothing) {
    TPaintCmd cmd = Make(19, 0, 0, 320, 240);
    Draw(cmd);
    EXPECT_TRUE(canvas.Calls.empty());
    EXPECT_EQ(log.With(u"DrawTFT - failed to draw TFT paintcmd, got NO iounit context.").size(), 1u);
}

} // namespace drawingtests
