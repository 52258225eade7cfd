// Tests of the filter and dynamics graph drawers, the analogue clock and the old timer against the recording scene:
// kinds, colours and roles, the part calls in order with their values, the scheme's names and formats, the injected
// and the computer's clock, greying, and names, options and dates at their limits.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLGraphParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGraphDrawers.h"
#include "Components/VAQPXControls/Core/tests/TFTDrawerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace tftgraphdrawertests {

using namespace tftdrawertest;

constexpr uint32_t kPalette = 0xFF102000; // palette index n is kPalette + n
constexpr uint32_t kMain = 80;            // the main element of control 5
constexpr uint32_t kPreview = 65632;      // the main element drawn without a control

// One call on a part: its operation, values and text.
struct TOp {
    uint32_t Op;
    std::vector<double> Values;
    std::string Text;
    bool operator==(const TOp&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TOp& op) {
    out << "(" << op.Op << ":";
    for (double v : op.Values)
        out << " " << v;
    return out << (op.Text.empty() ? "" : " '" + op.Text + "'") << ")";
}

// The calls of a part, each with as many values as its operation takes.
std::vector<TOp> Calls(const TGLCallRecord* part, uint32_t (*count)(uint32_t op)) {
    std::vector<TOp> calls;
    if (part == nullptr)
        return calls;
    for (const TGLCall& call : part->Calls())
        calls.push_back({call.Op, {call.Values.begin(), call.Values.begin() + count(call.Op)}, call.Text});
    return calls;
}

uint32_t FilterValues(uint32_t op) {
    return op == kGLOpFilterSetDisplayOnly ? 1 : 2;
}

uint32_t ClockValues(uint32_t op) {
    return op == kGLOpClockSetDate ? 4 : op == kGLOpClockSetTime ? 3 : 1;
}

// A TFT scheme with weekday names and formats.
class TScheme : public TObject, public Pxd_ns::ITFTScheme {
public:
    Pxd_ns::IPXObject* GetObject() override { return this; }
    using TObject::GetPropText;
    UnicodeString GetPropText(std::u16string_view name, const Bo_ns::TVAQPropertyData* value,
                              std::u16string_view fallback) override {
        auto found = Names.find(std::u16string(name));
        return found != Names.end() ? UnicodeString(found->second) : TObject::GetPropText(name, value, fallback);
    }
    std::map<std::u16string, std::u16string> Names;
};

// A control on a page of the scheme.
class TSchemeControl : public TControl {
public:
    TSchemeControl(uint32_t id, uint16_t type) : TControl(id, type) {}
    Pxd_ns::ITFTScheme* GetScheme() override { return Scheme; }
    TScheme* Scheme = nullptr;
};

struct TGraphTest : TDrawerTest {
    TGraphTest() {
        Drawer->EnterPaletteCodes(Codes(64, kPalette));
        Drawer->SetClockSource([this] { return Now; });
    }
    TGLSceneElem* Draw(TControl& control, uint32_t mode = 0) {
        Drawer->DrawControl(control.Rect, control.Type, &control, mode);
        return Elem(kMain);
    }
    TGLSceneElem* DrawWithout(uint32_t type) {
        Drawer->GetElemManager()->Clear();
        Drawer->DrawControl({10, 10, 110, 90}, type, nullptr, 0);
        return Elem(kPreview);
    }
    // Sunday 2 January 2028, 13:45:30.
    TTFTLocalTime Now{2028, 1, 2, 0, 13, 45, 30};
};

std::vector<TOp> Bands(uint32_t colour) {
    std::vector<TOp> calls;
    for (uint32_t band = 0; band < 7; ++band) {
        calls.push_back({3, {double(band), double(colour)}, {}});
        calls.push_back({0, {double(band), double(kFilterBandValues[band])}, {}});
    }
    return calls;
}

TEST_F(TGraphTest, GraphsWithoutControlTakeColour17AndTheFilterItsPreviewBands) {
    EXPECT_EQ(kFilterBandValues[0], (4549u << 16) + 244);
    EXPECT_EQ(kFilterBandValues[6], (4096u << 16) + 50);
    for (uint32_t type : {8u, 32u}) {
        SCOPED_TRACE(type);
        TGLSceneElem* elem = DrawWithout(type);
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(elem->GetKind(), kGLElemFilterGraph);
        EXPECT_EQ(Main(elem), kPalette + 17);
        std::vector<TOp> expected = Bands(kPalette + 17);
        expected.push_back({6, {1}, {}});
        EXPECT_EQ(Calls(elem->GetFilterGraph(), FilterValues), expected);
    }
    for (uint32_t type : {9u, 33u}) {
        SCOPED_TRACE(type);
        TGLSceneElem* elem = DrawWithout(type);
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(elem->GetKind(), kGLElemDynGraph);
        EXPECT_EQ(Main(elem), kPalette + 17);
        EXPECT_TRUE(elem->GetColors().Calls().size() == 1u);
        EXPECT_EQ(elem->GetFilterGraph(), nullptr);
    }
}

TEST_F(TGraphTest, FilterBandsTakeTheirOwnColoursNeverGreyed) {
    TControl filter(5, 8);
    filter.Colors = {{u"__color", 20},       {u"EQ1color", 21},      {u"EQ2color", 0},  {u"EQ4color", 23},
                     {u"VarFilt1color", 24}, {u"VarFilt2color", 25}, {u"Subscolor", 26}};
    TGLSceneElem* elem = Draw(filter);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(Main(elem), kPalette + 20);
    const uint32_t bandColours[7] = {kPalette + 21, 0, kPalette + 1, kPalette + 23, kPalette + 24, kPalette + 25,
                                     kPalette + 26};
    for (uint32_t band = 0; band < 7; ++band) {
        EXPECT_EQ(elem->GetFilterGraph()->GetBandColor(band), bandColours[band]) << band;
        EXPECT_EQ(elem->GetFilterGraph()->GetBand(band), kFilterBandValues[band]) << band;
    }
    // "displayonly": absent is on, 0 off, anything else on.
    EXPECT_TRUE(elem->GetFilterGraph()->GetDisplayOnly());
    int32_t& displayOnly = filter.Add(u"displayonly", 0);
    EXPECT_FALSE(Draw(filter)->GetFilterGraph()->GetDisplayOnly());
    displayOnly = 3;
    EXPECT_TRUE(Draw(filter)->GetFilterGraph()->GetDisplayOnly());

    // In the click order the main colour is greyed, the bands are not.
    Drawer->SetClickOrderView(true);
    elem = Draw(filter);
    EXPECT_EQ(Main(elem), ToGrey(kPalette + 20));
    EXPECT_EQ(elem->GetFilterGraph()->GetBandColor(0), kPalette + 21);
    TControl dynamics(6, 33);
    dynamics.Colors = {{u"__color", 30}};
    Drawer->DrawControl(dynamics.Rect, 33, &dynamics, 0);
    EXPECT_EQ(Main(Elem(96)), ToGrey(kPalette + 30));
    Drawer->DrawControl(dynamics.Rect, 33, &dynamics, kTFTModeClickOrder);
    EXPECT_EQ(Main(Elem(96)), kPalette + 30);
}

TEST_F(TGraphTest, ClockWithoutControlGetsColoursDateAndTimeOnly) {
    TGLSceneElem* elem = DrawWithout(3);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemAnalogClock);
    EXPECT_EQ(elem->GetColors().Get(4), kPalette + 17);
    EXPECT_EQ(elem->GetColors().Get(1), kPalette + 0);
    EXPECT_EQ(elem->GetColors().Get(2), kPalette + 17);
    EXPECT_EQ(Calls(elem->GetAnalogClock(), ClockValues),
              (std::vector<TOp>{{1, {2028, 1, 2, 0}, {}}, {2, {13, 45, 30}, {}}}));
}

TEST_F(TGraphTest, ClockTakesTheSchemesNamesAndFormatsInOrder) {
    TScheme scheme;
    const char16_t* days[] = {u"mon", u"tue", u"wed", u"thu", u"fri", u"sat", u"sun"};
    const char16_t* names[] = {u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"};
    for (int day = 0; day < 7; ++day)
        scheme.Names[days[day]] = names[day];
    scheme.Add(u"CLOCKFORMAT", 2);
    scheme.Add(u"DATEFORMAT", 5);
    TSchemeControl clock(5, 3);
    clock.Scheme = &scheme;
    clock.Add(u"tftoptions", 0x41);
    clock.Colors = {{u"__color", 40}, {u"colfill", 41}};
    Now = {2027, 12, 31, 5, 23, 59, 59};
    TGLSceneElem* elem = Draw(clock);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetColors().Get(4), kPalette + 40);
    EXPECT_EQ(elem->GetColors().Get(1), kPalette + 41);
    EXPECT_EQ(elem->GetColors().Get(2), kPalette + 1); // "coldot" is missing: index 1
    const std::vector<TOp> expected{{1, {2027, 12, 31, 5}, {}},
                                    {2, {23, 59, 59}, {}},
                                    {0, {1}, "Mo"},
                                    {0, {2}, "Di"},
                                    {0, {3}, "Mi"},
                                    {0, {4}, "Do"},
                                    {0, {5}, "Fr"},
                                    {0, {6}, "Sa"},
                                    {0, {0}, "So"},
                                    {5, {0x41}, {}},
                                    {3, {2}, {}},
                                    {4, {5}, {}}};
    EXPECT_EQ(Calls(elem->GetAnalogClock(), ClockValues), expected);
    EXPECT_EQ(elem->GetAnalogClock()->GetWeekdayName(0), "So");

    // A scheme without formats or names, and a control on no page: empty names, formats passed on as missing.
    TScheme bare;
    bare.Names[u"sun"] = u"";
    clock.Scheme = &bare;
    Now = {2028, 2, 29, 2, 0, 0, 0};
    Drawer->GetElemManager()->Clear();
    elem = Draw(clock);
    const std::vector<TOp> missing{{1, {2028, 2, 29, 2}, {}},
                                   {2, {0, 0, 0}, {}},
                                   {0, {1}, ""},
                                   {0, {2}, ""},
                                   {0, {3}, ""},
                                   {0, {4}, ""},
                                   {0, {5}, ""},
                                   {0, {6}, ""},
                                   {0, {0}, ""},
                                   {5, {0x41}, {}},
                                   {3, {0x7FFFFFFF}, {}},
                                   {4, {0x7FFFFFFF}, {}}};
    EXPECT_EQ(Calls(elem->GetAnalogClock(), ClockValues), missing);
    clock.Scheme = nullptr;
    Drawer->GetElemManager()->Clear();
    EXPECT_EQ(Calls(Draw(clock)->GetAnalogClock(), ClockValues), missing);
}

TEST_F(TGraphTest, ClockWeekdaysCountFromSunday) {
    struct TCase {
        TTFTLocalTime Now;
        std::vector<double> Date;
    } cases[] = {
        {{2028, 1, 2, 0, 13, 45, 30}, {2028, 1, 2, 0}},
        {{2028, 1, 8, 6, 0, 0, 0}, {2028, 1, 8, 6}},
        {{2028, 2, 29, 2, 23, 59, 59}, {2028, 2, 29, 2}},
    };
    for (const TCase& c : cases) {
        Now = c.Now;
        TGLSceneElem* elem = DrawWithout(3);
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(Calls(elem->GetAnalogClock(), ClockValues).front().Values, c.Date);
    }
}

TEST_F(TGraphTest, TheComputersClockGivesADateWithItsWeekday) {
    TTFTControlGLDrawer plain(&Owner, nullptr);
    const TTFTLocalTime now = plain.GetLocalTime();
    ASSERT_GE(now.Year, 2000);
    const std::chrono::year_month_day date{std::chrono::year(now.Year), std::chrono::month(unsigned(now.Month)),
                                           std::chrono::day(unsigned(now.Day))};
    ASSERT_TRUE(date.ok());
    EXPECT_EQ(now.Weekday, int32_t(std::chrono::weekday(std::chrono::sys_days(date)).c_encoding()));
    EXPECT_LT(now.Hour, 24);
    EXPECT_LT(now.Minute, 60);
    EXPECT_LT(now.Second, 61);
}

TEST_F(TGraphTest, TimerIsALabelWithTheObsoleteCaptionUnlessItHasItsOwn) {
    TControl timer(5, 5);
    TGLSceneElem* elem = Draw(timer);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemLabel);
    EXPECT_EQ(elem->GetText().GetText(), "QL6100 Timer\\(obsolete)");
    timer.GetOwnLabel().SetText(u"Countdown");
    EXPECT_EQ(Draw(timer)->GetText().GetText(), "Countdown");
    EXPECT_EQ(DrawWithout(5)->GetText().GetText(), "QL6100 Timer\\(obsolete)");
}

TEST_F(TGraphTest, OutsizedNamesOptionsAndFieldsDrawWithoutHarm) {
    TScheme scheme;
    const std::u16string longName(65536, u'W');
    for (const char16_t* day : {u"mon", u"tue", u"wed", u"thu", u"fri", u"sat", u"sun"})
        scheme.Names[day] = longName;
    TSchemeControl clock(5, 3);
    clock.Scheme = &scheme;
    clock.Add(u"tftoptions", -1);
    clock.Add(u"ZLevel", 0x7FFFFFFF);
    // A source out of every field's range is held to it.
    Now = {70000, -3, 400, 9, 99, -1, 1000};
    TGLSceneElem* elem = Draw(clock);
    ASSERT_NE(elem, nullptr);
    const TGLSceneAnalogClock* part = elem->GetAnalogClock();
    EXPECT_EQ(part->GetWeekdayName(3).size(), 65536u);
    EXPECT_EQ(part->GetOptions(), 0xFFFFFFFFu);
    ASSERT_TRUE(part->GetDate().has_value());
    EXPECT_EQ(part->GetDate()->Year, 65535);
    EXPECT_EQ(part->GetDate()->Month, 0);
    EXPECT_EQ(part->GetDate()->Day, 255);
    EXPECT_EQ(part->GetTime()->Minute, 0);
    EXPECT_EQ(part->GetTime()->Second, 255);
}

TEST(TFTSceneGraphParts, OnlyTheirKindsHaveThemAndBandsOutOfRangeAreOnlyRecorded) {
    TGLScene scene;
    IGLElem* filter = scene.CreateFilterGraph(nullptr);
    IGLElem* clock = scene.CreateAnalogClock(nullptr);
    IGLElem* label = scene.CreateLabel(nullptr);
    EXPECT_EQ(label->FilterGraph(), nullptr);
    EXPECT_EQ(label->AnalogClock(), nullptr);
    EXPECT_EQ(filter->AnalogClock(), nullptr);
    EXPECT_EQ(clock->FilterGraph(), nullptr);
    filter->FilterGraph()->SetBand(7, 1);
    filter->FilterGraph()->SetBandColor(0xFFFFFFFF, 2);
    clock->AnalogClock()->SetWeekdayName(7, "x");
    const auto* filterPart = scene.AsSceneElem(filter)->GetFilterGraph();
    EXPECT_EQ(filterPart->Calls().size(), 2u);
    EXPECT_FALSE(filterPart->GetBand(7).has_value());
    EXPECT_EQ(scene.AsSceneElem(clock)->GetAnalogClock()->Calls().size(), 1u);
    EXPECT_EQ(scene.AsSceneElem(clock)->GetAnalogClock()->GetWeekdayName(7), "");
}

} // namespace tftgraphdrawertests
