// Tests of the drawers of parameter displays, encoders, aux sends, compressors and up/down controls over the
// recording scene: element kinds, colours by role, texts, the calls their type-specific parts receive, the
// forwarding rows, greying in click-order mode, and controls with values out of range.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLControlParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTParamDrawers.h"
#include "Components/VAQPXControls/Core/tests/TFTDrawerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace tftparamdrawertests {

using namespace tftdrawertest;

constexpr uint32_t kPreview = 4102 * 16; // the main element of an insert preview
constexpr uint32_t kControl = 5 * 16;    // the main element of control 5

// A palette whose colour n is 0xFF0000nn, so that a colour names its index.
struct TParamDrawerTest : TDrawerTest {
    TParamDrawerTest() { Drawer->EnterPaletteCodes(Codes(40, 0xFF000000)); }
    TGLSceneElem* Draw(uint32_t type, TControl* control = nullptr) {
        if (control != nullptr)
            control->Type = static_cast<uint16_t>(type);
        Drawer->DrawControl({10, 20, 110, 80}, type, control, 0);
        return Elem(control != nullptr ? kControl : kPreview);
    }
    // The colour calls as (role, colour).
    static std::vector<std::pair<uint32_t, uint32_t>> ColourCalls(const TGLSceneElem* elem) {
        std::vector<std::pair<uint32_t, uint32_t>> calls;
        for (const TGLCall& call : elem->GetColors().Calls())
            calls.push_back({uint32_t(call.Values[1]), uint32_t(call.Values[0])});
        return calls;
    }
    // The calls of a part as "op:values:text" lines.
    static std::vector<std::string> Calls(const TGLCallRecord* part) {
        std::vector<std::string> lines;
        if (part == nullptr)
            return lines;
        for (const TGLCall& call : part->Calls()) {
            std::string line = std::to_string(call.Op) + ":";
            for (double value : call.Values)
                line += std::to_string(value) + ",";
            lines.push_back(line + ":" + call.Text);
        }
        return lines;
    }
    static std::string Line(uint32_t op, std::vector<double> values, const std::string& text = {}) {
        TGLCall call{op, {}, text};
        std::copy(values.begin(), values.end(), call.Values.begin());
        std::string line = std::to_string(call.Op) + ":";
        for (double value : call.Values)
            line += std::to_string(value) + ",";
        return line + ":" + text;
    }
    static std::vector<std::string> EncoderLines(const std::string& function, const char* value, float a) {
        return {Line(kGLOpEncoderFunction, {}, function), Line(kGLOpEncoderValue, {}, value),
                Line(kGLOpEncoderUnit, {}, "dB"), Line(kGLOpEncoderValuePosition, {a, 0.5f, 0})};
    }
};

// ---- parameter displays

TEST_F(TParamDrawerTest, ParameterDisplaysShowTheirFunctionAndTouchFlag) {
    struct TCase {
        uint32_t Type;
        bool WithControl;
        std::optional<int32_t> Function;
        double Touch, Shown;
    } cases[] = {
        {10, false, {}, 0, 0}, {16, false, {}, 1, 0}, {10, true, 7, 0, 7}, {16, true, 7, 1, 7}, {10, true, {}, 0, 0},
    };
    for (const TCase& c : cases) {
        TControl control(5, static_cast<uint16_t>(c.Type));
        control.Colors[u"__color"] = 3;
        if (c.Function)
            control.Add(u"function", *c.Function);
        Drawer->GetElemManager()->Clear();
        TGLSceneElem* elem = Draw(c.Type, c.WithControl ? &control : nullptr);
        ASSERT_NE(elem, nullptr) << c.Type;
        EXPECT_EQ(elem->GetKind(), kGLElemParamDisplay) << c.Type;
        EXPECT_EQ(Calls(elem->GetParamDisplay()), (std::vector<std::string>{Line(kGLOpParamSetTouch, {c.Touch}),
                                                                            Line(kGLOpParamSetFunction, {c.Shown, 0})}))
            << c.Type;
        EXPECT_EQ(ColourCalls(elem), (std::vector<std::pair<uint32_t, uint32_t>>{
                                         {kGLColorMain, c.WithControl ? 0xFF000003u : 0xFF000011u}}))
            << c.Type;
        EXPECT_EQ(elem->GetLeft(), 10.0f);
        EXPECT_EQ(elem->GetHeight(), 60.0f);
    }
}

// ---- encoders

TEST_F(TParamDrawerTest, EncoderPreviewAndStyle) {
    TGLSceneElem* elem = Draw(11);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemAuxNewStyle);
    EXPECT_EQ(Calls(elem->GetEncoder()), EncoderLines("None", "5", 0.7f));
    EXPECT_EQ(ColourCalls(elem), (std::vector<std::pair<uint32_t, uint32_t>>{{kGLColorMain, 0xFF000011}}));
    EXPECT_EQ(elem->GetAux(), nullptr); // an encoder sets no aux settings

    // Old style exactly when "newstyle" is there and 0 (the kind is fixed when the element is made).
    struct TCase {
        std::optional<int32_t> NewStyle;
        int32_t Kind;
    } cases[] = {{0, kGLElemAuxOldStyle}, {1, kGLElemAuxNewStyle}, {{}, kGLElemAuxNewStyle}, {-1, kGLElemAuxNewStyle}};
    for (const TCase& c : cases) {
        TControl control(5, 11);
        if (c.NewStyle)
            control.Add(u"newstyle", *c.NewStyle);
        EXPECT_EQ(EncoderElemKind(&control), c.Kind);
        Drawer->GetElemManager()->Clear();
        EXPECT_EQ(Draw(11, &control)->GetKind(), c.Kind);
    }
}

TEST_F(TParamDrawerTest, EncoderFunctionLineKeepsWhatTheCodePageHolds) {
    struct TCase {
        std::u16string Function;
        std::string Shown;
    } cases[] = {
        {u"Gain \u20AC", "Gain \xE2\x82\xAC"}, // the euro sign is in the code page
        {u"Gain \u03A9", "Gain ?"},            // omega is not
        {u"\U0001F600x", "?x"},                // a pair is one character
        {u"a\xD800"
         u"b\xDC00",
         "a?b?"}, // lone surrogates
        {u"", ""},
    };
    TControl control(5, 11);
    for (const TCase& c : cases) {
        control.Texts[u"function"] = c.Function;
        TGLSceneElem* elem = Draw(11, &control);
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(elem->GetEncoder()->GetFunctionLine().GetText(), c.Shown);
    }
    // Without the property the line is empty.
    control.Texts.clear();
    EXPECT_EQ(Draw(11, &control)->GetEncoder()->GetFunctionLine().GetText(), "");
}

TEST_F(TParamDrawerTest, EncoderTypesAndTheTouchEncoderDrawAlike) {
    TControl control(5, 11);
    control.Texts[u"function"] = u"Pan";
    control.Colors[u"__color"] = 9;
    std::vector<std::pair<int32_t, std::vector<std::string>>> drawn;
    for (uint32_t type : {11u, 30u, 31u, 17u}) {
        Drawer->GetElemManager()->Clear();
        TGLSceneElem* elem = Draw(type, &control);
        ASSERT_NE(elem, nullptr) << type;
        EXPECT_EQ(ColourCalls(elem), (std::vector<std::pair<uint32_t, uint32_t>>{{kGLColorMain, 0xFF000009}}));
        drawn.push_back({elem->GetKind(), Calls(elem->GetEncoder())});
    }
    for (const auto& one : drawn)
        EXPECT_EQ(one, drawn[0]);
    EXPECT_EQ(drawn[0].second, EncoderLines("Pan", "5", 0.7f));
}

// ---- aux sends

TEST_F(TParamDrawerTest, AuxLabelsCountBusesFromOne) {
    struct TCase {
        std::optional<int32_t> Bus;
        const char* Label;
    } cases[] = {
        {0, "Aux 1"},
        {7, "Aux 8"},
        {{}, "Aux 1"}, // not "Aux 2147483648" of the missing-value marker
        {-1, "Aux 0"}, // 0xFFFFFFFF wraps
        {INT_MAX, "Aux 2147483648"},
        {INT_MIN, "Aux 2147483649"},
    };
    for (const TCase& c : cases) {
        TControl control(5, 12);
        if (c.Bus)
            control.Add(u"AuxBusNr", *c.Bus);
        TGLSceneElem* elem = Draw(12, &control);
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(elem->GetText().GetText(), c.Label);
        EXPECT_EQ(elem->GetEncoder()->GetFunctionLine().GetText(), c.Label);
        const uint32_t bus = uint32_t(std::stoul(std::string(c.Label + 4)));
        EXPECT_EQ(Calls(elem->GetAux()),
                  (std::vector<std::string>{Line(1, {1}), Line(4, {double(bus)}), Line(2, {-2300}), Line(3, {0})}))
            << c.Label;
        Drawer->GetElemManager()->Clear();
    }
}

TEST_F(TParamDrawerTest, AuxPreviewAndTouchAux) {
    TGLSceneElem* elem = Draw(12);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemAuxNewStyle);
    EXPECT_EQ(elem->GetText().GetText(), "Aux 1");
    EXPECT_EQ(Calls(elem->GetEncoder()), EncoderLines("Aux", "-5", 0.3f));
    EXPECT_EQ(Calls(elem->GetAux()),
              (std::vector<std::string>{Line(1, {1}), Line(4, {1}), Line(2, {-2300}), Line(3, {0})}));
    EXPECT_EQ(ColourCalls(elem), (std::vector<std::pair<uint32_t, uint32_t>>{{kGLColorMain, 0xFF000011}}));

    // The touch aux is drawn as the aux, old style included.
    TControl control(5, 12);
    control.Add(u"AuxBusNr", 3);
    control.Add(u"newstyle", 0);
    control.Colors[u"__color"] = 4;
    std::vector<std::vector<std::string>> drawn;
    for (uint32_t type : {12u, 18u}) {
        Drawer->GetElemManager()->Clear();
        TGLSceneElem* aux = Draw(type, &control);
        ASSERT_NE(aux, nullptr);
        EXPECT_EQ(aux->GetKind(), kGLElemAuxOldStyle);
        EXPECT_EQ(aux->GetText().GetText(), "Aux 4");
        EXPECT_EQ(ColourCalls(aux), (std::vector<std::pair<uint32_t, uint32_t>>{{kGLColorMain, 0xFF000004}}));
        std::vector<std::string> calls = Calls(aux->GetEncoder());
        const std::vector<std::string> settings = Calls(aux->GetAux());
        calls.insert(calls.end(), settings.begin(), settings.end());
        drawn.push_back(calls);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_EQ(drawn[0].front(), Line(kGLOpEncoderFunction, {}, "Aux 4"));
}

// ---- compressors

TEST_F(TParamDrawerTest, CompressorColoursValueAndOption) {
    TGLSceneElem* elem = Draw(13);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemCompressor);
    EXPECT_EQ(ColourCalls(elem), (std::vector<std::pair<uint32_t, uint32_t>>{
                                     {kGLColorMain, 0xFF000018}, {kGLColorSecond, 0xFF000011}, {3, 0xFF00001B}}));
    EXPECT_EQ(Calls(elem->GetCompressor()),
              (std::vector<std::string>{Line(kGLOpCompressorSetValue, {-666}), Line(kGLOpCompressorSetOption, {0})}));

    struct TCase {
        std::optional<int32_t> Option;
        bool On;
    } cases[] = {{5, true}, {0, false}, {-1, true}, {{}, false}}; // missing: off, as in the preview
    for (const TCase& c : cases) {
        TControl control(5, 13);
        control.Colors = {{u"__color", 2}, {u"scalecolor", 3}, {u"toprangecolor", 4}};
        if (c.Option)
            control.Add(u"opt7", *c.Option);
        Drawer->GetElemManager()->Clear();
        TGLSceneElem* compressor = Draw(13, &control);
        ASSERT_NE(compressor, nullptr);
        EXPECT_EQ(compressor->GetCompressor()->GetOptionFlag(), c.On) << c.Option.value_or(-99);
        EXPECT_EQ(compressor->GetCompressor()->GetValue(), -666);
        EXPECT_EQ(compressor->GetColors().Get(kGLColorMain), 0xFF000002u);
        EXPECT_EQ(compressor->GetColors().Get(kGLColorSecond), 0xFF000003u);
        EXPECT_EQ(compressor->GetColors().Get(kGLColorTopRange), 0xFF000004u);
    }
}

// ---- up/down controls

TEST_F(TParamDrawerTest, UpDownLabelColourAndBackgroundFlag) {
    TGLSceneElem* elem = Draw(14);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemUpDown);
    EXPECT_EQ(elem->GetText().GetText(), "(Updown)");
    EXPECT_EQ(ColourCalls(elem), (std::vector<std::pair<uint32_t, uint32_t>>{{kGLColorMain, 0xFF000007}}));
    ASSERT_NE(elem->GetBackgroundFlag(), nullptr);
    EXPECT_FALSE(elem->GetBackgroundFlag()->Get());

    struct TCase {
        std::optional<int32_t> Flag;
        bool On;
    } cases[] = {{1, true}, {0, false}, {{}, false}, {256, false}}; // 8 bits: 256 reads 0
    for (const TCase& c : cases) {
        TControl control(5, 14);
        control.Name = u"Volume \u00E9";
        if (c.Flag)
            control.Add(u"colorforbackground", *c.Flag);
        Drawer->GetElemManager()->Clear();
        TGLSceneElem* updown = Draw(14, &control);
        ASSERT_NE(updown, nullptr);
        EXPECT_EQ(updown->GetText().GetText(), "Volume \xC3\xA9");
        EXPECT_EQ(updown->GetBackgroundFlag()->Get(), c.On) << c.Flag.value_or(-99);
    }
}

// ---- forwarding, greying

TEST_F(TParamDrawerTest, ButtonListDrawsTheUnknownControl) {
    TGLSceneElem* preview = Draw(19);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetKind(), kGLElemLabel);
    EXPECT_EQ(preview->GetText().GetText(), "TFT Element");
    TControl control(5, 19);
    control.Name = u"List";
    EXPECT_EQ(Draw(19, &control)->GetText().GetText(), "List");
}

TEST_F(TParamDrawerTest, ClickOrderModeGreysEveryColourOfAControlNotInTheOrder) {
    for (uint32_t type : {10u, 11u, 12u, 13u, 14u, 16u, 17u, 18u, 30u}) {
        TControl control(5, static_cast<uint16_t>(type));
        control.Colors = {{u"__color", 2}, {u"scalecolor", 3}, {u"toprangecolor", 4}};
        Drawer->SetClickOrderView(false);
        std::vector<std::pair<uint32_t, uint32_t>> plain = ColourCalls(Draw(type, &control));
        ASSERT_FALSE(plain.empty()) << type;
        Drawer->GetElemManager()->Clear();
        Drawer->SetClickOrderView(true);
        for (auto& [role, colour] : plain)
            colour = ToGrey(colour);
        EXPECT_EQ(ColourCalls(Draw(type, &control)), plain) << type;
        Drawer->GetElemManager()->Clear();
    }
    Drawer->SetClickOrderView(false);
}

// ---- bad input

TEST_F(TParamDrawerTest, OutlandishValuesDrawWithoutHarm) {
    TControl encoder(5, 11);
    std::u16string huge(64 * 1024, u'x');
    huge[100] = 0xD800;
    huge[200] = 0xDFFF;
    encoder.Texts[u"function"] = huge;
    encoder.Add(u"newstyle", -1);
    TGLSceneElem* elem = Draw(11, &encoder);
    ASSERT_NE(elem, nullptr);
    const std::string& line = elem->GetEncoder()->GetFunctionLine().GetText();
    EXPECT_EQ(line.size(), huge.size());
    EXPECT_EQ(line[100], '?');
    EXPECT_EQ(elem->GetKind(), kGLElemAuxNewStyle);

    TControl updown(6, 14);
    std::u16string label;
    for (int n = 0; n < 1000; ++n)
        label += u"line\\";
    updown.Name = label;
    Drawer->DrawControl({0, 0, 40, 20}, 14, &updown, 0);
    EXPECT_EQ(Elem(6 * 16)->GetText().GetText().size(), label.size());

    TControl compressor(7, 13);
    compressor.Add(u"opt7", -1);
    Drawer->DrawControl({0, 0, 40, 20}, 13, &compressor, 0);
    EXPECT_TRUE(
        Scene.AsSceneElem(Drawer->GetElemManager()->FindElem(7 * 16)->GetElem())->GetCompressor()->GetOptionFlag());
    // A rectangle turned inside out is drawn as given.
    TControl param(8, 10);
    Drawer->DrawControl({INT_MAX, INT_MIN, INT_MIN, INT_MAX}, 10, &param, 0);
    EXPECT_NE(Elem(8 * 16), nullptr);
}

TEST_F(TParamDrawerTest, NoElementNoDrawing) {
    Owner.Renderer = nullptr;
    Drawer = std::make_unique<TDrawer>(&Owner, nullptr);
    uint32_t mode = 0;
    for (auto drawer : {&DrawCtrlParamDisplay, &DrawCtrlEncoder, &DrawCtrlAux, &DrawCtrlCompressor, &DrawCtrlUpDown})
        EXPECT_EQ(drawer(*Drawer, nullptr, {0, 0, 10, 10}, mode), nullptr);
}

} // namespace tftparamdrawertests
