// Tests of the TFT control on a console's page: class selection by element type, texts, geometry, paste, property
// events, the button grid, and the answers of its key-carrier and encoder roles.
#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

namespace tftcontroltests {

namespace {

using namespace tfttest;
using Platform::TRect;

TEST_F(TFTControlTest, TheElementTypeSelectsTheClass) {
    TTFTView& View = AddView();
    auto* Made = dynamic_cast<TTFTControl*>(View.GetControls()->Add(InvalidIndex));
    ASSERT_NE(Made, nullptr);
    // Until a type is set the generic class applies, without short name.
    EXPECT_EQ(Made->GetXMLClassName(false).UpperCase(), u"TFT_ELEMENT_TYPE.GENERIC");
    EXPECT_EQ(Made->GetShortName(), u"");
    EXPECT_EQ(Made->GetElemType(), 0);
    struct {
        uint16_t Type;
        const char16_t* Class;
    } Cases[] = {
        {2, u"TFT_ELEMENT_TYPE.BUTTON"}, {28, u"TFT_ELEMENT_TYPE.CONTAINER"}, {99, u"TFT_ELEMENT_TYPE.GENERIC"}};
    for (const auto& Case : Cases) {
        TTFTControl& Control = AddControl(View, Case.Type, {10, 20, 30, 40});
        EXPECT_EQ(Control.GetXMLClassName(false).UpperCase(), Case.Class) << Case.Type;
        EXPECT_EQ(Control.GetRect(2), (TRect{10, 20, 30, 40})) << Case.Type;
        EXPECT_EQ(Control.GetElemType(), Case.Type);
    }
    // A switch keeps the values both classes have.
    TTFTControl& Switched = AddControl(View, 2, {50, 60, 80, 90});
    Switched.SetElemType(4);
    EXPECT_EQ(Switched.GetXMLClassName(false).UpperCase(), u"TFT_ELEMENT_TYPE.PPM");
    EXPECT_EQ(Switched.GetRect(2), (TRect{50, 60, 80, 90}));
}

TEST_F(TFTControlTest, Texts) {
    TTFTView& View = AddView(u"P1");
    TTFTControl& Picture = AddControl(View, 27, {10, 20, 30, 30}, 3);
    TTFTControl& Button = AddControl(View, 2, {100, 100, 120, 120}, 5);
    TTFTControl& Container = AddControl(View, 28, {200, 200, 300, 300}, 6);
    TTFTControl& Seventh = AddControl(View, 1, {300, 0, 310, 10}, 7);
    EXPECT_EQ(Picture.GetPropText(u"SizeInfo", nullptr, u""), u"Position: 10 x 20, Size: 20 x 10(100 x 50 px)");
    EXPECT_EQ(Button.GetPropText(u"SizeInfo", nullptr, u""), u"Position: 100 x 100, Size: 20 x 20");
    EXPECT_EQ(Picture.GetPropText(u"TypeString", nullptr, u""), u" (ID3/Idx0)"); // no element-type record
    EXPECT_EQ(Button.GetDefaultLabel(), u"Key 5");
    EXPECT_EQ(Container.GetDefaultLabel(), u"P1.(Container 6)");
    EXPECT_EQ(Seventh.GetKeyIDStr(), u"P1.Key 7");
    EXPECT_EQ(Picture.GetStackIndex(), 4);
    EXPECT_EQ(Button.GetStackIndex(), 3);
    EXPECT_EQ(Seventh.GetStackIndex(), 1);
    EXPECT_EQ(Picture.GetColorIndex(u"Fore"), 1);
}

TEST_F(TFTControlTest, StoredRectangleAndScaling) {
    TTFTView& View = AddView();
    TTFTControl& Control = AddControl(View, 1, {0, 40, 100, 140});
    Control.SetStoredRect(1, 2, 3, 4);
    EXPECT_EQ(Control.GetRect(0), (TRect{1, 2, 3, 4}));
    EXPECT_EQ(Control.GetRect(1), (TRect{1, 2, 3, 4}));
    EXPECT_EQ(Control.GetRect(2), (TRect{0, 40, 100, 140}));
    Control.ClearStoredRect();
    // Left at 0 without scaled edges: the right edge stays, top and bottom are scaled.
    EXPECT_TRUE(Control.ScaleGeometry(500, 250, 500, 250, false, false));
    EXPECT_EQ(Control.GetRect(0), (TRect{0, 20, 100, 70}));
    TTFTControl& Inner = AddControl(View, 1, {10, 10, 20, 20});
    EXPECT_FALSE(Inner.ScaleGeometry(500, 250, 500, 250, false, true));
    EXPECT_EQ(Inner.GetRect(0), (TRect{10, 10, 20, 20}));
    // Without element-type record a control cannot be resized; a growing page lets it move.
    EXPECT_FALSE(Inner.IsResizable());
    bool Move = true, Resize = true;
    Inner.CanScale(250, 500, 250, 500, Move, Resize);
    EXPECT_FALSE(Resize);
    EXPECT_TRUE(Move);
}

TEST_F(TFTControlTest, PasteIntoTheSamePageShiftsByTwoUnlessTheControlFillsIt) {
    TTFTView& View = AddView();
    struct {
        TRect Rect;
        int32_t ShiftX;
    } Cases[] = {
        {{0, 10, 499, 20}, 0},    // 500 - 499 < 2
        {{400, 10, 500, 20}, -2}, // x + w = 500
        {{399, 10, 498, 20}, 2},  // x + w = 498... still below 500
        {{400, 10, 499, 20}, 2},  // x + w = 499
    };
    for (const auto& Case : Cases) {
        TTFTControl& Source = AddControl(View, 1, Case.Rect);
        TTFTControl& Copy = AddControl(View, 1, {0, 0, 5, 5});
        EXPECT_EQ(Copy.CopyPropertiesFrom(&Source), 1);
        const TRect Rect = Copy.GetRect(2);
        EXPECT_EQ(Rect.left, Case.Rect.left + Case.ShiftX) << Case.Rect.left << "+" << Case.Rect.Width();
        EXPECT_EQ(Rect.top, Case.Rect.top + 2);
    }
    // Only TFT controls are copied.
    TTFTControl& Control = AddControl(View, 1, {1, 1, 2, 2});
    EXPECT_EQ(Control.CopyPropertiesFrom(&View), 0);
}

TEST_F(TFTControlTest, AfterChangeActions) {
    TTFTView& View = AddView();
    TTFTControl& Meter = AddControl(View, 4, {10, 10, 50, 50});
    struct {
        uint32_t Mode;
        uint32_t FaderSel;
    } Modes[] = {{2, 0x8000}, {0, 0x00FC}, {3, 0xC000}, {1, 0xC000}};
    for (const auto& Case : Modes) {
        Meter.SetPropValue<uint32_t>(u"Mode", Case.Mode);
        EXPECT_EQ(Value(Meter, u"PFaderSel"), Case.FaderSel) << Case.Mode;
    }
    // One text naming two actions runs both: the channel selection resets and the hit map is rebuilt.
    View.GetHitMap(false);
    Meter.SetPropValue<uint32_t>(u"ShowMono", 0);
    EXPECT_EQ(Value(Meter, u"ChannelSelect"), 0u);
    EXPECT_EQ(View.GetHitMap(false)[20 * TFTRasterSize + 20], Meter.GetID());
    // Meters reset their source point; a PPMLU does not.
    Meter.SetPropValue<uint32_t>(u"Source", 1);
    EXPECT_EQ(Value(Meter, u"ppm_source_point"), 0u);
    TTFTControl& Lu = AddControl(View, 22, {100, 100, 150, 150});
    Lu.SetPropValue<uint32_t>(u"Source", 1);
    EXPECT_EQ(Value(Lu, u"ppm_source_point"), 5u);
    // A before-change event is never handled; the after-change of an unknown text is not either.
    TVAQPropertyRef Mode = Meter.FindProperty(u"Mode", false);
    ASSERT_TRUE(Mode.IsValid());
    EXPECT_FALSE(Meter.OnXMLPropertyEvent(Mode.Get(), 1, u"HANDLEAFTERMODECHANGE"));
    EXPECT_FALSE(Meter.OnXMLPropertyEvent(Mode.Get(), 2, u"handleaftermodechange"));
    EXPECT_TRUE(Meter.OnXMLPropertyEvent(Mode.Get(), 2, u"HANDLEAFTERMODECHANGE"));
}

TEST_F(TFTControlTest, AGeometryChangeIsFittedToThePage) {
    TTFTView& View = AddView();
    TTFTControl& Control = AddControl(View, 1, {400, 10, 450, 20});
    Control.SetPropValue<uint32_t>(u"Width", 300);
    EXPECT_LE(Control.GetRect(2).right, TFTRasterSize);
}

TEST_F(TFTControlTest, ButtonGrid) {
    struct {
        int32_t Side, Button, Space;
        uint8_t Count;
    } Cases[] = {
        {100, 15, 5, 5}, {95, 15, 5, 4}, {0, 15, 5, 0}, {10, 0, 0, 9}, {100, 10, -20, 90}, {100000, 1, 0, 255},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TFTButtonGridCount(Case.Side, Case.Button, Case.Space), Case.Count)
            << Case.Side << "/" << Case.Button << "/" << Case.Space;

    TTFTView& View = AddView();
    TTFTControl& List = AddControl(View, 24, {0, 0, 100, 40});
    List.SetPropValue<int32_t>(u"ButtonWidth", 14);
    List.SetPropValue<int32_t>(u"ButtonWidth", 15);
    EXPECT_EQ(Value(List, u"buttoncount_x"), 5u);
    EXPECT_EQ(Value(List, u"buttoncount_y"), 3u); // starts 0, 10, 20: 30 + 10 is not below 40
    List.SetPropValue<int32_t>(u"ButtonWidth", 0);
    EXPECT_EQ(Value(List, u"ButtonWidth"), 1u);
}

TEST_F(TFTControlTest, KeyCarrierAnswers) {
    TTFTView& View = AddView();
    TTFTControl& Button = AddControl(View, 2, {10, 10, 20, 20});
    TTFTControl& Label = AddControl(View, 1, {30, 30, 40, 40});
    IKeyCarrier& Carrier = Button;
    EXPECT_EQ(Carrier.GetKeyAddressOffset(), -4);
    EXPECT_EQ(Carrier.GetMaxFaderLayers(), 1);
    EXPECT_EQ(TTFTControl::CarrierType, 4015u);
    EXPECT_EQ(Carrier.GetKeyCount(), 1u);
    EXPECT_EQ(static_cast<IKeyCarrier&>(Label).GetKeyCount(), 0u);
    EXPECT_EQ(static_cast<IKeyCarrier&>(Label).GetOrInsertKey(1, 0), nullptr);
    EXPECT_FALSE(Carrier.KeyFunctionAllowed(0, 5));
    EXPECT_TRUE(Carrier.KeyFunctionAllowed(3, 0));
    EXPECT_FALSE(static_cast<IKeyCarrier&>(Label).KeyFunctionAllowed(3, 5));
    EXPECT_EQ(Carrier.GetCarrierMode(), View.GetViewTypeIntention() != 0 ? 1 : 2);
    // Without a key the key operation does nothing.
    EXPECT_EQ(Carrier.UpdateKeysProvider(), 0);
    // Linking to a page key that does not exist still sets the fader selection.
    Button.LinkButtonToPageKey(1);
    EXPECT_EQ(Value(Button, u"PFaderSel"), 16636u);
}

} // namespace

} // namespace tftcontroltests
