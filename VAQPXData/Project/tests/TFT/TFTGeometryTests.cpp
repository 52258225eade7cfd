// Tests of the TFT page's geometry: hit map and z-levels, preview groups, hit tests outside the page, the fitting of
// rectangles, the editor's action tests and the cached rescale check.
#include "VAQPXData/Project/tests/TFT/TFTTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQPXData/TFT/TFTViewGeometry.h"

namespace tfttest {

namespace {

using Platform::TPoint;
using Platform::TRect;

class TFTGeometry : public TFTTest {};

// An element type definition with its limits.
class TElemType : public TPXObject {
public:
    TElemType(IBlockObject* Parent, uint16_t MinW, uint16_t MinH, uint16_t MaxW, uint16_t MaxH)
        : TPXObject(Parent, 0, false, 1), Limits{MinW, MinH, MaxW, MaxH} {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"MinWidth", Limits[0], ttypUInt16), PropMember(u"MinHeight", Limits[1], ttypUInt16),
            PropMember(u"MaxWidth", Limits[2], ttypUInt16), PropMember(u"MaxHeight", Limits[3], ttypUInt16)};
        AddProperties(Props);
        Limits[0] = MinW, Limits[1] = MinH, Limits[2] = MaxW, Limits[3] = MaxH;
    }
    uint16_t Limits[4];
};

TEST_F(TFTGeometry, NewPageHasNoMapAndAnswersNoneEverywhere) {
    TTFTView& View = AddView();
    EXPECT_EQ(View.GetWidth(), 500);
    EXPECT_EQ(View.GetHeight(), 500);
    EXPECT_EQ(View.GetClickCount(), -1);
    EXPECT_FALSE(View.HasPreviewBitmap());
    EXPECT_EQ(View.GetControlAt(TPoint{499, 499}), nullptr);
    const uint16_t* Cells = View.GetHitMap(false);
    ASSERT_NE(Cells, nullptr);
    EXPECT_TRUE(std::all_of(Cells, Cells + TFTHitMapCells, [](uint16_t Cell) { return Cell == TFTNoControl; }));
}

TEST_F(TFTGeometry, AMapAskedForWithoutBuildingHoldsNoControl) {
    TTFTView& View = AddView();
    AddControl(View, 1, 1, {0, 0, 100, 100});
    const uint16_t* Cells = View.GetHitMap(false);
    ASSERT_NE(Cells, nullptr);
    EXPECT_TRUE(std::all_of(Cells, Cells + TFTHitMapCells, [](uint16_t Cell) { return Cell == TFTNoControl; }));
    EXPECT_EQ(View.GetControlAt(TPoint{499, 499}), nullptr);
    View.RebuildHitMap();
    EXPECT_EQ(View.GetHitMap(false)[10 * TFTRasterSize + 10], 1u);
}

TEST_F(TFTGeometry, EarliestVisibleControlWinsAndLiesOneLevelAbove) {
    TTFTView& View = AddView();
    TTestControl& Top = AddControl(View, 1, 1, {0, 0, 100, 100});
    TTestControl& Middle = AddControl(View, 2, 1, {50, 50, 150, 150});
    TTestControl& Bottom = AddControl(View, 3, 1, {90, 90, 200, 200});
    TTestControl& Untyped = AddControl(View, 4, 0, {0, 0, 500, 500});
    TTestControl& Alone = AddControl(View, 5, 1, {400, 400, 450, 450});
    View.RebuildHitMap();
    EXPECT_EQ(Bottom.Level, 0u);
    EXPECT_EQ(Middle.Level, 1u);
    EXPECT_EQ(Top.Level, 2u);
    EXPECT_EQ(Alone.Level, 0u);
    EXPECT_EQ(View.GetControlAt(TPoint{95, 95}), &Top);
    EXPECT_EQ(View.GetControlAt(TPoint{120, 120}), &Middle);
    EXPECT_EQ(View.GetControlAt(TPoint{199, 199}), &Bottom);
    EXPECT_EQ(View.GetControlAt(TPoint{300, 10}), nullptr) << "element type 0 is never entered";
    EXPECT_EQ(View.GetControlAt(TPoint{449, 449}), &Alone);
    (void)Untyped;
    for (TPoint Outside : {TPoint{500, 0}, TPoint{0, 500}, TPoint{-1, 0}, TPoint{0, -1}})
        EXPECT_EQ(View.GetControlAt(Outside), nullptr) << Outside.x << "," << Outside.y;
}

TEST_F(TFTGeometry, RectanglesFromAFileAreClippedToThePage) {
    TTFTView& View = AddView();
    TTestControl& Wide = AddControl(View, 1, 1, {-1000, 490, 100000, 700});
    TTestControl& Off = AddControl(View, 2, 1, {600, 600, 900, 900});
    TTestControl& Inverted = AddControl(View, 3, 1, {300, 300, 200, 200});
    View.RebuildHitMap();
    EXPECT_EQ(View.GetControlAt(TPoint{0, 499}), &Wide);
    EXPECT_EQ(View.GetControlAt(TPoint{499, 490}), &Wide);
    EXPECT_EQ(View.GetControlAt(TPoint{250, 250}), nullptr);
    EXPECT_EQ(Off.Level, 0u);
    EXPECT_EQ(Inverted.Level, 0u);
}

TEST_F(TFTGeometry, PreviewGroupHidesFilteredControls) {
    TTFTView& View = AddView();
    TTestControl& Hidden = AddControl(View, 1, 1, {0, 0, 100, 100});
    TTestControl& Shown = AddControl(View, 2, 1, {0, 0, 200, 200});
    Hidden.Filter = 1u << 3;
    IVAQPropertyManager* Global = Root->GetGlobalData()->AsPropertyManager();
    struct {
        uint32_t Group;
        uint32_t Mask;
        ITFTControl* At;
    } Cases[] = {{255, 0, &Hidden}, {3, 1u << 3, &Shown}, {35, 1u << 3, &Shown}, {4, 1u << 4, &Hidden}};
    for (const auto& Case : Cases) {
        Global->SetPropValue<uint32_t>(u"TFTPreviewGroup", Case.Group);
        if (Number(Global, u"TFTPreviewGroup") != Case.Group)
            continue; // a group the project's id space does not hold
        EXPECT_EQ(View.GroupMask(), Case.Mask) << Case.Group;
        View.RebuildHitMap();
        EXPECT_EQ(View.GetControlAt(TPoint{50, 50}), Case.At) << Case.Group;
    }
}

TEST_F(TFTGeometry, FitRectAdjustsAndAnswersAsThePassesSay) {
    TTFTView& View = AddView();
    TElemType Type(nullptr, 50, 40, 500, 500);
    struct {
        TRect In;
        bool CheckFree;
        TRect Out;
        bool Result;
    } Cases[] = {
        {{-10, 20, 40, 60}, false, {0, 20, 50, 60}, false}, {{-10, 20, 40, 60}, true, {0, 20, 50, 60}, true},
        {{10, -5, 60, 45}, false, {10, 0, 60, 50}, false},  {{10, 10, 20, 20}, false, {10, 10, 60, 50}, false},
        {{10, 10, 60, 50}, false, {10, 10, 60, 50}, true},  {{480, 480, 530, 520}, false, {480, 480, 530, 520}, false},
    };
    for (const auto& Case : Cases) {
        TRect Rect = Case.In;
        EXPECT_EQ(FitRect(&View, nullptr, Rect, &Type, Case.CheckFree), Case.Result) << Case.In.left;
        if (Case.Out.right <= 500) {
            EXPECT_EQ(Rect, Case.Out) << Case.In.left;
        }
    }
    // Without a definition the type sets no limits ("no record"), and nothing is read through null.
    TRect Rect{-10, 20, 40, 60};
    EXPECT_FALSE(FitRect(&View, nullptr, Rect, nullptr, false));
    EXPECT_EQ(Rect, (TRect{0, 20, 50, 60}));
}

TEST_F(TFTGeometry, FreeSpaceCutsEdgesAndRefusesCoveredCorners) {
    TTFTView& View = AddView();
    AddControl(View, 1, 1, {100, 100, 200, 200});
    struct {
        TRect In;
        TRect Out;
        bool Result;
    } Cases[] = {
        {{50, 100, 150, 200}, {50, 100, 100, 200}, true},    // the right columns go
        {{150, 100, 250, 200}, {200, 100, 250, 200}, true},  // the left columns go
        {{100, 50, 200, 150}, {100, 50, 200, 100}, true},    // the bottom rows go
        {{120, 120, 180, 180}, {120, 120, 120, 120}, false}, // wholly covered
        {{0, 0, 300, 300}, {0, 0, 300, 300}, false},         // the other's corners lie inside
        {{300, 300, 400, 400}, {300, 300, 400, 400}, true},  // apart
    };
    for (const auto& Case : Cases) {
        TRect Rect = Case.In;
        EXPECT_EQ(View.FitRectToFreeSpace(Rect, nullptr), Case.Result) << Case.In.left << "," << Case.In.top;
        EXPECT_EQ(Rect, Case.Out) << Case.In.left << "," << Case.In.top;
    }
}

TEST_F(TFTGeometry, TestActionKinds) {
    TTFTView& View = AddView();
    TElemType Type(nullptr, 10, 10, 500, 500);
    TTestControl& Button = AddControl(View, 1, 2, {100, 100, 200, 200});
    Button.Record = &Type;
    View.RebuildHitMap();
    const TTFTDraggedType Plain{1, &Type};
    const TTFTDraggedType Key{2, &Type};
    struct {
        int32_t Kind;
        ITFTControl* Control;
        const TTFTDraggedType* Dragged;
        TRect Rect;
        bool Result;
    } Cases[] = {
        {1, nullptr, &Plain, {300, 300, 350, 350}, true},
        {1, nullptr, &Plain, {150, 150, 250, 250}, false}, // on the button
        {4, &Button, nullptr, {-1, 10, 99, 110}, false},
        {4, &Button, nullptr, {10, 10, 110, 110}, true},
        {5, &Button, nullptr, {100, 100, 105, 200}, true}, // widened; with check-free the second pass decides
        {6, nullptr, &Key, {150, 150, 160, 160}, true},    // onto the button
        {6, nullptr, &Plain, {150, 150, 160, 160}, false}, // only key functions
        {7, &Button, nullptr, {450, 10, 501, 60}, false},
        {7, &Button, nullptr, {499, 499, 500, 500}, true},
        {8, &Button, nullptr, {-1, 0, 10, 10}, false},
        {3, &Button, nullptr, {10, 10, 20, 20}, false},
    };
    for (const auto& Case : Cases) {
        TRect Rect = Case.Rect;
        EXPECT_EQ(TestAction(&View, Case.Control, Case.Dragged, Case.Kind, Rect, true), Case.Result)
            << "kind " << Case.Kind << " at " << Case.Rect.left;
    }
    TRect Rect{0, 0, 10, 10};
    EXPECT_FALSE(TestAction(nullptr, nullptr, &Plain, 7, Rect, false));
}

TEST_F(TFTGeometry, TestActionLogsOnlyAboveLevelFive) {
    TTFTView& View = AddView();
    std::vector<size_t> Lines;
    for (uint32_t Level : {5u, 6u}) {
        vaqtest::TLogCapture Log(0x20000u | Level);
        TRect Rect{1, 2, 3, 4};
        TestAction(&View, nullptr, nullptr, 7, Rect, false);
        Lines.push_back(Log.With(u"TestAction Action: 7").size());
    }
    EXPECT_EQ(Lines, (std::vector<size_t>{0, 1}));
}

TEST_F(TFTGeometry, RescaleAnswersAreCachedUntilTheNextRebuild) {
    EXPECT_EQ(RescaleCacheKey(500, 250, 500, 250), 0x8B60946Fu);
    TTFTView& View = AddView();
    TTestControl& A = AddControl(View, 1, 1, {0, 0, 10, 10});
    TTestControl& B = AddControl(View, 2, 1, {20, 20, 30, 30});
    B.Pinned = true;
    bool Move = true, Resize = true;
    EXPECT_TRUE(View.CanRescaleControls(500, 250, 500, 250, Move, Resize));
    EXPECT_FALSE(Move);
    EXPECT_TRUE(Resize);
    Move = true;
    EXPECT_TRUE(View.CanRescaleControls(500, 250, 500, 250, Move, Resize));
    EXPECT_TRUE(Move) << "a cached answer leaves the flags alone";
    EXPECT_EQ(A.Asked, 1);
    View.RebuildHitMap();
    A.Scalable = false;
    EXPECT_FALSE(View.CanRescaleControls(500, 250, 500, 250, Move, Resize));
    EXPECT_EQ(A.Asked, 2);
    EXPECT_EQ(B.Asked, 1) << "asking ends at the first refusal";
}

TEST_F(TFTGeometry, RubberBandAndFindCountAsThePartsSay) {
    TTFTView& View = AddView();
    TTestControl& A = AddControl(View, 1, 1, {0, 0, 50, 50});
    TTestControl& B = AddControl(View, 2, 1, {100, 100, 150, 150});
    TObjectsList List;
    EXPECT_TRUE(View.SelectControlsInRect(TRect{60, 60, 40, 40}, List, false));
    ASSERT_EQ(List.size(), 1u);
    EXPECT_FALSE(View.SelectControlsInRect(TRect{40, 40, 60, 60}, List, false));
    EXPECT_TRUE(View.SelectControlsInRect(TRect{0, 0, 200, 200}, List, true));
    EXPECT_EQ(List.size(), 2u);
    EXPECT_TRUE(View.SelectControlsInRect(TRect{90, 90, 200, 200}, List, true));
    EXPECT_EQ(List.size(), 1u);
    ITFTControl* Found = nullptr;
    EXPECT_EQ(View.FindControlInRect(TRect{0, 0, 120, 120}, Found), 2);
    EXPECT_EQ(Found, nullptr);
    EXPECT_EQ(View.FindControlInRect(TRect{120, 120, 130, 130}, Found), 1);
    EXPECT_EQ(Found, &B);
    (void)A;
}

} // namespace

} // namespace tfttest
