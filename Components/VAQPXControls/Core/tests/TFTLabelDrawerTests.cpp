// Tests of the label, button and automatic display drawers against the recording scene: texts, palette colours,
// colour target and enabled flags, font sizes, layouts, element kinds, the highlight of keys with user rights, and
// outsized or dangling input.
#include "Components/Controls/Core/BaseControl/VAQBaseControlIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTLabelDrawers.h"
#include "Components/VAQPXControls/Core/tests/TFTDrawerTestSupport.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <gtest/gtest.h>

#include <string>

namespace tftlabeldrawertests {

using namespace tftdrawertest;

constexpr uint32_t kPalette = 0xFF000000; // palette index n is kPalette + n
constexpr uint32_t kMain = 80;            // the main element of control 5
constexpr uint32_t kPreview = 65632;      // the main element drawn without a control

// A key of a TFT button: its label, colour of state 0, font and properties.
class TKey : public TObject, public Pxd_ns::IKey {
public:
    explicit TKey(uint32_t id = 700) : TObject(id) {}
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    uint16_t GetFunctionID() override { return 0; }
    uint32_t GetKeyType() override { return 8; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    int32_t GetUnitType() override { return 0; }
    uint32_t GetColor(uint32_t entry) override { return entry == 0 ? Color0 : 0; }
    Pxd_ns::IPXObject* GetReferencedObject(std::u16string_view name) override {
        return name == u"FontOptions" ? Font : TObject::GetReferencedObject(name);
    }
    uint32_t Color0 = 0;
    Pxd_ns::IPXObject* Font = nullptr;
};

// A button control with its key (none when null).
class TButton : public TControl {
public:
    TButton() : TControl(5, 2) {}
    Pxd_ns::IKey* GetKey() override { return Key; }
    TKey* Key = nullptr;
};

struct TTextDrawerTest : TDrawerTest {
    TTextDrawerTest() {
        Drawer = std::make_unique<TDrawer>(&Owner, &Render);
        Drawer->EnterPaletteCodes(Codes(64, kPalette));
    }
    TGLSceneElem* Draw(TControl& control, uint32_t mode = 0) {
        Drawer->DrawControl(control.Rect, control.Type, &control, mode);
        return Elem(kMain);
    }
    TGLSceneElem* DrawWithout(uint32_t type) {
        Drawer->DrawControl({10, 10, 50, 30}, type, nullptr, 0);
        return Elem(kPreview);
    }
    static bool Flag(const TGLSceneFlag* flag) { return flag != nullptr && flag->Get(); }
    TRender Render;
};

TEST_F(TTextDrawerTest, LabelTakesItsColourTextFontAndLayout) {
    TControl label(5, 1);
    TGLSceneElem* elem = Draw(label);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemLabel);
    EXPECT_EQ(Main(elem), kPalette + 24); // no "__color"
    EXPECT_EQ(Second(elem), 0xFF000000u);
    EXPECT_FLOAT_EQ(elem->GetShape().Get(), 1.2f);
    EXPECT_TRUE(Flag(elem->GetColorEnabled()));
    EXPECT_FALSE(Flag(elem->GetColorTarget()));
    EXPECT_EQ(elem->GetFontSize(), 9);
    EXPECT_EQ(elem->GetText().GetText(), "");
    EXPECT_EQ(elem->GetText().GetLayout(), 0);
    EXPECT_EQ(elem->GetLeft(), 10);
    EXPECT_EQ(elem->GetWidth(), 40);

    label.GetOwnLabel().SetText(u"Größe\\2");
    label.Add(u"__color", 0);
    label.Colors[u"__color"] = 7;
    label.Add(u"textlayout", 3);
    TObject font;
    font.Add(u"Points", 14);
    label.Add(u"FontOptions", 1);
    label.Font = &font;
    elem = Draw(label);
    EXPECT_EQ(elem->GetText().GetText(), "Gr\xC3\xB6\xC3\x9F"
                                         "e\\2");
    EXPECT_EQ(Main(elem), kPalette + 7);
    EXPECT_EQ(elem->GetText().GetLayout(), 3);
    EXPECT_EQ(elem->GetFontSize(), 14);
    // A font type that is gone: 9 points. Index 0 disables the colour; index -1 is white.
    label.Font = nullptr;
    label.Colors[u"__color"] = 0;
    elem = Draw(label);
    EXPECT_EQ(elem->GetFontSize(), 9);
    EXPECT_FALSE(Flag(elem->GetColorEnabled()));
    label.Colors[u"__color"] = -1;
    EXPECT_EQ(Main(Draw(label)), 0xFFFFFFFFu);

    // Without a control: the caption (empty), palette 24, layout 0.
    elem = DrawWithout(1);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetText().GetText(), "");
    EXPECT_EQ(Main(elem), kPalette + 24);
    EXPECT_EQ(elem->GetText().GetLayout(), 0);
}

TEST_F(TTextDrawerTest, ColourTargetFollowsTheTwoFlagsAndTurnsOverForTheAutomaticDisplay) {
    struct TCase {
        uint16_t Type;
        int ForText; // -1: absent
        int ForBackground;
        bool Target;
    } cases[] = {{1, -1, -1, false}, {1, 1, -1, true},  {1, -1, 1, true}, {1, 0, 0, false},
                 {1, 0, 1, true},    {7, -1, -1, true}, {7, 1, -1, false}};
    uint32_t id = 5;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Type << " " << c.ForText << " " << c.ForBackground);
        TControl control(id, c.Type);
        if (c.ForText >= 0)
            control.Add(u"ColorForText", c.ForText);
        if (c.ForBackground >= 0)
            control.Add(u"ColorForBackground", c.ForBackground);
        Drawer->DrawControl(control.Rect, c.Type, &control, 0);
        TGLSceneElem* elem = Elem(TFTElemID(id++, 0, 0));
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(Flag(elem->GetColorTarget()), c.Target);
    }
}

TEST_F(TTextDrawerTest, ButtonShowsItsKeysLabelColourAndFont) {
    TButton button;
    TGLSceneElem* elem = Draw(button);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemButton);
    EXPECT_EQ(elem->GetText().GetText(), "Button");
    EXPECT_EQ(Main(elem), kPalette + 1);
    EXPECT_FALSE(elem->GetColors().Get(kGLColorSecond).has_value());
    EXPECT_EQ(elem->GetFontSize(), 9);
    EXPECT_FLOAT_EQ(elem->GetShape().Get(), 1.2f);
    EXPECT_TRUE(Flag(elem->GetColorTarget()));
    EXPECT_TRUE(Flag(elem->GetColorEnabled()));

    TKey key;
    key.GetOwnLabel().SetText(u"Mute");
    key.Color0 = 0x105; // the low 8 bits count
    TObject font;
    font.Add(u"Points", 14);
    key.Add(u"FontOptions", 1);
    key.Font = &font;
    button.Key = &key;
    button.Add(u"textlayout", 2);
    elem = Draw(button);
    EXPECT_EQ(elem->GetText().GetText(), "Mute");
    EXPECT_EQ(Main(elem), kPalette + 5);
    EXPECT_EQ(elem->GetFontSize(), 14);
    EXPECT_EQ(elem->GetText().GetLayout(), 2);
    EXPECT_FALSE(Flag(elem->GetColorTarget())); // the key lacks "ColorBG"
    key.Add(u"ColorBG", 1);
    EXPECT_TRUE(Flag(Draw(button)->GetColorTarget()));
    key.Color0 = 300; // 44
    EXPECT_EQ(Main(Draw(button)), kPalette + 44);
    key.Color0 = 0x100;
    EXPECT_FALSE(Flag(Draw(button)->GetColorEnabled()));

    // A key with an empty label shows the caption; a key deleted while shown leaves "Button" in palette 1.
    key.GetOwnLabel().SetText(u"");
    EXPECT_EQ(Draw(button)->GetText().GetText(), "Button");
    key.GetOwnLabel().SetText(u"Mute");
    button.Key = nullptr;
    elem = Draw(button);
    EXPECT_EQ(elem->GetText().GetText(), "Button");
    EXPECT_EQ(Main(elem), kPalette + 1);
}

TEST_F(TTextDrawerTest, DisplayOnlyButtonIsALabelAndKeepsItsFirstKindUntilTheSceneIsRebuilt) {
    TKey key;
    key.Color0 = 3;
    key.Add(u"ColorBG", 1);
    TButton button;
    button.Key = &key;
    int32_t& displayOnly = button.Add(u"Displayonly", 0);
    int32_t& delegate = button.Add(u"DelegateColor", 1);
    TView view;
    view.Add(button);
    Drawer->DrawView(&view);
    ASSERT_NE(Elem(kMain), nullptr);
    EXPECT_EQ(Elem(kMain)->GetKind(), kGLElemButton);
    EXPECT_EQ(Main(Elem(kMain)), kPalette + 3); // delegation needs display-only
    EXPECT_TRUE(Flag(Elem(kMain)->GetColorTarget()));

    displayOnly = 1;
    Drawer->DrawView(&view);
    EXPECT_EQ(Elem(kMain)->GetKind(), kGLElemButton); // made as a button
    EXPECT_EQ(Main(Elem(kMain)), kPalette + 16);
    EXPECT_FALSE(Flag(Elem(kMain)->GetColorTarget()));
    Render.Flags = 1;
    Drawer->DrawView(&view);
    EXPECT_EQ(Elem(kMain)->GetKind(), kGLElemLabel);
    delegate = 0;
    Drawer->DrawView(&view);
    EXPECT_EQ(Main(Elem(kMain)), kPalette + 3);
}

TEST_F(TTextDrawerTest, KeyWithUserRightsShowsTheHighlightFrame) {
    TKey key;
    int32_t& rights = key.Add(u"AuthGroups", 1);
    TButton button;
    button.Key = &key;
    Draw(button);
    EXPECT_NE(Elem(TFTElemID(5, 0, kTFTSubHighlight)), nullptr);
    rights = 0;
    Draw(button);
    EXPECT_EQ(Elem(TFTElemID(5, 0, kTFTSubHighlight)), nullptr);
}

TEST_F(TTextDrawerTest, AutomaticDisplayListsTheReferencesItHas) {
    TControl display(5, 7);
    display.Texts[u"functionid"] = u"F1";
    display.Add(u"selid", 0);
    display.Texts[u"selid"] = u"3";
    EXPECT_EQ(Draw(display)->GetText().GetText(), "F1\\3");

    const char16_t* names[] = {u"R128LRA",       u"timerid",        u"R128Short", u"LastLdtChSnap",
                               u"R128Momentary", u"R128Integrated", u"FPDelayNr"};
    for (const char16_t* name : names) {
        display.Add(name, 0);
        display.Texts[name] = name;
    }
    EXPECT_EQ(Draw(display)->GetText().GetText(),
              "F1\\timerid\\LastLdtChSnap\\3\\FPDelayNr\\R128Momentary\\R128Short\\R128Integrated\\R128LRA");
    display.GetOwnLabel().SetText(u"Own");
    EXPECT_EQ(Draw(display)->GetText().GetText(), "Own");
    EXPECT_EQ(DrawWithout(7)->GetText().GetText(), "(none)");
}

TEST_F(TTextDrawerTest, OutsizedTextsAndKeyValuesDrawWithoutHarm) {
    TControl display(5, 7);
    display.Texts[u"functionid"] = std::u16string(64 * 1024, u'x');
    EXPECT_EQ(Draw(display)->GetText().GetText().size(), 64u * 1024);
    std::u16string lines;
    for (int n = 0; n < 1000; ++n)
        lines += u"line\\";
    display.Texts[u"functionid"] = lines;
    EXPECT_EQ(Draw(display)->GetText().GetText().size(), lines.size());
    display.GetOwnLabel().SetText(UnicodeString(std::u16string(64 * 1024, u'L')));
    EXPECT_FALSE(Draw(display)->GetText().GetText().empty());
}

} // namespace tftlabeldrawertests
