// Tests of the level meter drawers against the recording scene: captions, the three colours and their roles, the
// meter part calls with their operation numbers and values, options read from the control, greying in the click
// order, elements without a meter part, and options out of range.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTMeterDrawers.h"
#include "Components/VAQPXControls/Core/tests/TFTDrawerTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tftmeterdrawertests {

using namespace tftdrawertest;

constexpr uint32_t kPalette = 0xFF102000; // palette index n is kPalette + n
constexpr uint32_t kMain = 80;            // the main element of control 5
constexpr uint32_t kPreview = 65632;      // the main element drawn without a control

// One call on a meter part: its operation and values.
using TOp = std::pair<uint32_t, std::vector<double>>;

std::vector<TOp> Calls(const TGLCallRecord* part) {
    std::vector<TOp> calls;
    if (part == nullptr)
        return calls;
    for (const TGLCall& call : part->Calls()) {
        std::vector<double> values{call.Values[0]};
        // Two values for the operations that take two.
        if (call.Values[1] != 0)
            values.push_back(call.Values[1]);
        calls.push_back({call.Op, values});
    }
    return calls;
}

const TGLCallRecord* MeterPart(const TGLSceneElem* elem) {
    if (elem->GetPPMMeter() != nullptr)
        return elem->GetPPMMeter();
    if (elem->GetPPM51Meter() != nullptr)
        return elem->GetPPM51Meter();
    return elem->GetLoudnessMeter();
}

struct TMeterTest : TDrawerTest {
    TMeterTest() { Drawer->EnterPaletteCodes(Codes(64, kPalette)); }
};

TEST_F(TMeterTest, WithoutControlEachMeterShowsItsDefaultsAndPreview) {
    struct TCase {
        uint16_t Type;
        std::vector<std::pair<uint32_t, int32_t>> Colours; // role, palette index
        std::vector<TOp> Calls;
    } cases[] = {
        {4,
         {{4, 17}, {0x65, 33}, {0x66, 34}},
         {{0, {0}}, {6, {0}}, {1, {0x1F}}, {2, {500, -1000}}, {3, {200}}, {4, {0}}, {5, {0}}}},
        {23,
         {{2, 17}, {0x65, 33}, {0x66, 34}},
         {{0, {0}},
          {4, {0}},
          {1, {0, -900}},
          {1, {1, -1000}},
          {1, {4, -850}},
          {1, {5, -950}},
          {1, {2, 666}},
          {1, {3, -888}},
          {2, {0}},
          {3, {0}}}},
        {22, {{4, 17}, {0x65, 35}, {0x66, 36}}, {{2, {0}}, {0, {666}}, {3, {888}}, {1, {-128}}, {4, {0}}, {5, {0}}}},
        {29, {{4, 17}, {0x65, 24}, {0x66, 27}}, {{6, {0}}, {2, {500, -1000}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Type);
        Drawer->GetElemManager()->Clear();
        Drawer->DrawControl({10, 10, 110, 210}, c.Type, nullptr, 0);
        TGLSceneElem* elem = Elem(kPreview);
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(elem->GetKind(), c.Type);
        EXPECT_EQ(elem->GetText().GetText(), "Meter");
        EXPECT_EQ(elem->GetHeight(), 200);
        for (const auto& [role, index] : c.Colours)
            EXPECT_EQ(elem->GetColors().Get(role), kPalette + index) << role;
        // The 5.1 meter sets role 2, the others role 4, and none the other.
        EXPECT_FALSE(elem->GetColors().Get(c.Type == 23 ? 4 : 2).has_value());
        EXPECT_EQ(Calls(MeterPart(elem)), c.Calls);
    }
}

TEST_F(TMeterTest, OptionsAndColoursComeFromTheControl) {
    struct TCase {
        uint16_t Type;
        std::vector<std::pair<const char16_t*, int32_t>> Options;
        std::vector<TOp> Calls;
    } cases[] = {
        {4,
         {{u"scale", 3}, {u"toprange", 2}, {u"zerooffset", 1}, {u"showmono", 1}},
         {{0, {0}}, {6, {3}}, {1, {0x1D}}, {2, {500, -1000}}, {3, {200}}, {4, {2}}, {5, {1}}}},
        {23,
         {{u"scale", 4}, {u"toprange", 5}, {u"zerooffset", 6}},
         {{0, {0}},
          {4, {4}},
          {1, {0, -900}},
          {1, {1, -1000}},
          {1, {4, -850}},
          {1, {5, -950}},
          {1, {2, 666}},
          {1, {3, -888}},
          {2, {5}},
          {3, {6}}}},
        {22,
         {{u"scaleLU", 2}, {u"fct_main", 7}, {u"fct_triangle", 9}},
         {{2, {2}}, {0, {666}}, {3, {888}}, {1, {-128}}, {4, {7}}, {5, {9}}}},
        {29, {{u"scale", 5}}, {{6, {5}}, {2, {500, -1000}}}},
    };
    uint32_t id = 5;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Type);
        TControl control(id, c.Type);
        control.Name = u"Level";
        for (const auto& [name, value] : c.Options)
            control.Add(name, value);
        // "__color" named, the second colour absent (index 1), the third named.
        control.Colors = {{u"__color", 9}, {u"toprangecolor", 12}, {u"needleB", 12}};
        Drawer->DrawControl(control.Rect, c.Type, &control, 0);
        TGLSceneElem* elem = Elem(TFTElemID(id++, 0, 0));
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(elem->GetText().GetText(), "Level");
        EXPECT_EQ(elem->GetColors().Get(c.Type == 23 ? 2 : 4), kPalette + 9);
        EXPECT_EQ(elem->GetColors().Get(0x65), kPalette + 1);
        EXPECT_EQ(elem->GetColors().Get(0x66), kPalette + 12);
        EXPECT_EQ(Calls(MeterPart(elem)), c.Calls);
    }
    // The own label wins over the name.
    TControl labelled(40, 4);
    labelled.GetOwnLabel().SetText(u"PGM");
    Drawer->DrawControl(labelled.Rect, 4, &labelled, 0);
    EXPECT_EQ(Elem(TFTElemID(40, 0, 0))->GetText().GetText(), "PGM");
}

TEST_F(TMeterTest, DisplayFlagsFollowTheThreeHidingOptions) {
    struct TCase {
        int Mono, NoCorrelation, NoScale; // -1: absent
        uint32_t Flags;
    } cases[] = {{-1, -1, -1, 0x1F}, {1, -1, -1, 0x1D}, {-1, 1, -1, 0x1B},       {-1, -1, 1, 0x17},
                 {0, 0, 0, 0x1F},    {1, 1, 1, 0x11},   {0xFF, 0xFF, 0xFF, 0x11}};
    uint32_t id = 5;
    for (const TCase& c : cases) {
        TControl control(id, 4);
        for (const auto& [name, value] :
             {std::pair{u"showmono", c.Mono}, {u"nocorrelation", c.NoCorrelation}, {u"noscale", c.NoScale}})
            if (value >= 0)
                control.Add(name, value);
        Drawer->DrawControl(control.Rect, 4, &control, 0);
        const TGLScenePPMMeter* meter = Elem(TFTElemID(id++, 0, 0))->GetPPMMeter();
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->Get(1).value_or(std::array<double, 2>{})[0], c.Flags)
            << c.Mono << " " << c.NoCorrelation << " " << c.NoScale;
    }
}

TEST_F(TMeterTest, ClickOrderGreysMetersThatTakeNoPlace) {
    TObject allowed;
    allowed.Add(u"ClickOrderAllowed", 1);
    TObject notAllowed;
    TControl control(5, 29);
    control.Colors = {{u"__color", 3}, {u"needleA", 4}, {u"needleB", 5}};
    Owner.EditMode = 4;
    Drawer->SetClickOrderView(true);
    control.Record = &notAllowed;
    Drawer->DrawControl(control.Rect, 29, &control, 0);
    TGLSceneElem* elem = Elem(kMain);
    ASSERT_NE(elem, nullptr);
    for (const auto& [role, index] : {std::pair{4u, 3u}, {0x65u, 4u}, {0x66u, 5u}})
        EXPECT_EQ(elem->GetColors().Get(role), ToGrey(kPalette + index)) << role;
    EXPECT_EQ(Elem(TFTElemID(5, 0, kTFTSubBadge)), nullptr);

    control.Record = &allowed;
    Drawer->DrawControl(control.Rect, 29, &control, 0);
    for (const auto& [role, index] : {std::pair{4u, 3u}, {0x65u, 4u}, {0x66u, 5u}})
        EXPECT_EQ(elem->GetColors().Get(role), kPalette + index) << role;
    EXPECT_NE(Elem(TFTElemID(5, 0, kTFTSubBadge)), nullptr);
}

TEST_F(TMeterTest, ElementWithoutMeterPartTakesCaptionAndColoursOnly) {
    // The element was made as a label; the meter drawn later under the same id gets it back.
    TControl control(5, 1);
    Drawer->DrawControl(control.Rect, 1, &control, 0);
    control.Type = 23;
    Drawer->DrawControl(control.Rect, 23, &control, 0);
    TGLSceneElem* elem = Elem(kMain);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemLabel);
    EXPECT_EQ(elem->GetText().GetText(), "Ctl");
    EXPECT_EQ(elem->GetColors().Get(0x65), kPalette + 1);
    EXPECT_EQ(elem->GetPPM51Meter(), nullptr);
    EXPECT_EQ(elem->PPMMeter(), nullptr);
    EXPECT_EQ(elem->LoudnessMeter(), nullptr);
}

TEST(TFTSceneMeterParts, OnlyMeterKindsHaveThemAndTheyKeepTheLatestValues) {
    TGLScene scene;
    struct TCase {
        IGLElem* Elem;
        bool PPM, PPM51, Loudness;
    } cases[] = {
        {scene.CreatePPM(nullptr), true, false, false},    {scene.CreateVUMeter(nullptr), true, false, false},
        {scene.CreatePPM51(nullptr), false, true, false},  {scene.CreatePPMLU(nullptr), false, false, true},
        {scene.CreateLabel(nullptr), false, false, false}, {scene.CreateRectangle(nullptr), false, false, false}};
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Elem->PPMMeter() != nullptr, c.PPM);
        EXPECT_EQ(c.Elem->PPM51Meter() != nullptr, c.PPM51);
        EXPECT_EQ(c.Elem->LoudnessMeter() != nullptr, c.Loudness);
    }
    IGLPPM51Meter* meter = cases[2].Elem->PPM51Meter();
    const uint64_t changes = scene.GetChangeCount();
    meter->SetChannelLevel(2, 666);
    meter->SetChannelLevel(2, -5);
    // A channel out of range is recorded but kept nowhere.
    meter->SetChannelLevel(6, 1);
    meter->SetChannelLevel(-1, 1);
    EXPECT_EQ(scene.GetChangeCount(), changes + 4);
    const TGLScenePPM51Meter* kept = scene.AsSceneElem(cases[2].Elem)->GetPPM51Meter();
    EXPECT_EQ(kept->GetChannelLevels()[2], -5);
    EXPECT_FALSE(kept->GetChannelLevels()[5].has_value());
    EXPECT_EQ(kept->Calls().size(), 4u);
    EXPECT_EQ(kept->Get(1), (std::array<double, 2>{-1, 1}));
    EXPECT_FALSE(kept->Get(0).has_value());
}

} // namespace tftmeterdrawertests
