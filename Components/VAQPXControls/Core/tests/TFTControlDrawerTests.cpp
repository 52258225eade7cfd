// Tests of the TFT control drawers over the recording scene: the settings half (palette, groups, zoom, the colours of
// a drawing mode), the OpenGL drawer's construction, palette and font loading, the dispatch of a control, the
// common steps, the view area, the frames, the click-order badge and the unknown control, and bad input.
#include "Components/VAQPXControls/Core/tests/TFTDrawerTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQColors.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tftcontroldrawertests {

using namespace tftdrawertest;

// ---- the settings half

TEST(TFTDrawerBase, SettingsAfterConstructionAndSetters) {
    TTFTControlDrawerBase base(nullptr, nullptr);
    EXPECT_EQ(base.GetPaletteColors(), (std::map<int32_t, uint32_t>{{0, 0xFF8D9194}, {16, 0xFF808080}}));
    EXPECT_EQ(base.GetCellWidth(), 4);
    EXPECT_EQ(base.GetCellHeight(), 4);
    EXPECT_EQ(base.GetCellUnit(), 5);
    EXPECT_EQ(*base.GetPaintToMode(), 0u);
    EXPECT_EQ(base.GetShowZ(), 0);
    EXPECT_EQ(base.GetPreviewGroupMask(), 0u);
    for (auto [group, mask] : {std::pair{255u, 0u}, {3u, 0x8u}, {35u, 0x8u}, {0u, 1u}, {31u, 0x80000000u}}) {
        base.SetPreviewGroup(group);
        EXPECT_EQ(base.GetPreviewGroupMask(), mask) << group;
    }
    EXPECT_EQ(base.GetPaletteColor(99, 255), 0xFFFFCCCCu);
    EXPECT_EQ(base.GetPaletteColor(16, 20), 0xFF808080u); // no ShowZ: the alpha is not used
    base.SetShowZ(1);
    EXPECT_EQ(base.GetPaletteColor(16, 20), 0x14808080u);
    EXPECT_EQ(base.GetPaletteColor(16, 255), 0xFF808080u);
    EXPECT_EQ(base.GetPaletteColor(99, 20), 0x14FFCCCCu);
    base.SetZoom(0.5f);
    EXPECT_EQ(base.GetZoom(), 0.5f);
    EXPECT_EQ(base.GetViewScale(), 1.0);
    base.SetZoomScaled(0.5f);
    EXPECT_EQ(base.GetViewScale(), 0.5);
    base.SetPaintToMode(1);
    EXPECT_EQ(*base.GetPaintToMode(), 1u);
}

TEST(TFTDrawerBase, DrawColoursOfTheModes) {
    TTFTControlDrawerBase base(nullptr, nullptr);
    TTFTControlColors settings;
    settings.ColorSelect = 0x00FF8000; // platform order: 0xFF0080FF
    settings.ColorDrop = 0x000000FF;
    base.SetDrawSettings(&settings);
    struct TCase {
        uint32_t Mode;
        int32_t Kind;
        uint32_t Fill, Light, Dark;
    } cases[] = {
        {0x202, 0, 0xC40080FF, 0xFF00A6FF, 0xFF0059B2}, {0x40, 0, 0xFF000080, 0xFF0000A6, 0xFF000059},
        {0x80, 0, 0xFFFF0000, 0xFFFF0000, 0xFFB20000},  {0, 2, 0xFFC0C0C0, 0xFFF9F9F9, 0xFF868686},
        {0, 1, 0xFF808080, 0xFFA6A6A6, 0xFF595959},     {0x200, 1, 0xC4808080, 0xFFA6A6A6, 0xFF595959},
    };
    for (const TCase& c : cases) {
        base.SetDrawColors(c.Mode, c.Kind);
        EXPECT_EQ(base.GetFillColor(), c.Fill) << std::hex << c.Mode;
        EXPECT_EQ(base.GetLightColor(), c.Light) << std::hex << c.Mode;
        EXPECT_EQ(base.GetDarkColor(), c.Dark) << std::hex << c.Mode;
    }
    // A black base brightens as if it were 0x010101.
    base.EnterPaletteCodes({{16, 0xFF000000}});
    base.SetDrawColors(0, 1);
    EXPECT_EQ(base.GetLightColor(), Vaqpaint_ns::ScaleARGB(0xFF000000, 30));
    EXPECT_EQ(base.GetLightColor(), 0xFF010101u);
    EXPECT_EQ(base.GetFillColor(), 0xFF000000u);
}

TEST(TFTDrawerBase, PalettesKeepEntriesAndFillTheSettings) {
    TDrawer drawer(nullptr, nullptr);
    drawer.Palette = Codes(20, 0xFF000000);
    drawer.LoadPalette(nullptr, 0);
    drawer.Palette = Codes(5, 0xFF100000);
    drawer.LoadPalette(nullptr, 1);
    EXPECT_EQ(drawer.GetPaletteColors().size(), 20u);
    EXPECT_EQ(drawer.GetPaletteColor(4, 255), 0xFF100004u);
    EXPECT_EQ(drawer.GetPaletteColor(19, 255), 0xFF000013u);
    drawer.Palette.reset();
    drawer.LoadPalette(nullptr, 2); // no palette there: nothing changes
    EXPECT_EQ(drawer.GetPaletteColor(4, 255), 0xFF100004u);

    TTFTControlColors settings;
    settings.Palette.fill(0x123456);
    const std::vector<TTFTPaletteCode> codes = {
        {3, 0xFF112233}, {127, 0x80ABCDEF}, {128, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF}};
    TTFTControlDrawerBase::FillPaletteColors(settings, &codes);
    EXPECT_EQ(settings.Palette[3], 0x00332211);
    EXPECT_EQ(settings.Palette[127], 0x00EFCDAB);
    EXPECT_EQ(std::count(settings.Palette.begin(), settings.Palette.end(), 0), 126);
    TTFTControlDrawerBase::FillPaletteColors(settings, static_cast<const std::vector<TTFTPaletteCode>*>(nullptr));
    EXPECT_EQ(std::count(settings.Palette.begin(), settings.Palette.end(), 0), 128);
    settings.Palette.fill(7);
    TTFTControlDrawerBase::FillPaletteColors(settings, static_cast<Pxd_ns::IPXObject*>(nullptr));
    EXPECT_EQ(std::count(settings.Palette.begin(), settings.Palette.end(), 0), 128);
}

// ---- construction, renderer and font

TEST_F(TDrawerTest, RendererArrivesWithEventOneAndAnotherClearsTheScene) {
    Owner.Renderer = nullptr;
    Drawer = std::make_unique<TDrawer>(&Owner, nullptr);
    ASSERT_NE(Drawer->GetElemManager(), nullptr);
    EXPECT_EQ(Drawer->GetElemManager()->GetRenderer(), nullptr);
    Drawer->DrawControl({0, 0, 10, 10}, 0, nullptr, 0);
    EXPECT_EQ(Scene.GetElemCount(), 0u);
    Owner.Renderer = &Scene;
    Drawer->OnRendererEvent(2, 0);
    EXPECT_EQ(Drawer->GetElemManager()->GetRenderer(), nullptr);
    Drawer->OnRendererEvent(1, 0);
    EXPECT_EQ(Drawer->GetElemManager()->GetRenderer(), &Scene);
    Drawer->DrawControl({0, 0, 10, 10}, 0, nullptr, 0);
    EXPECT_EQ(Scene.GetElemCount(), 9u); // background, area, the preview with its marks, cover and read-out
    TScene other;
    Owner.Renderer = &other;
    Drawer->OnRendererEvent(1, 0);
    EXPECT_EQ(Drawer->GetElemManager()->GetRenderer(), &other);
    EXPECT_EQ(Scene.GetElemCount(), 0u);
    EXPECT_EQ(Drawer->GetElemManager()->GetElemCount(), 0u);
    Drawer.reset();
}

TEST_F(TDrawerTest, APlainRenderDrawsNothing) {
    Owner.GL = false;
    Drawer = std::make_unique<TDrawer>(&Owner, nullptr);
    EXPECT_EQ(Drawer->GetElemManager(), nullptr);
    Drawer->OnRendererEvent(1, 0);
    Drawer->Palette = Codes(3, 0xFF000000);
    Drawer->FontFile = std::vector<uint8_t>{1, 2, 3};
    Drawer->LoadPalette(nullptr, 0);
    TControl control(5, 1);
    Drawer->DrawControl({0, 0, 10, 10}, 1, &control, 2);
    EXPECT_EQ(Scene.GetElemCount(), 0u);
    EXPECT_TRUE(Scene.Sent.empty());
    EXPECT_EQ(Scene.Adds, 0);
    // The base still took the palette.
    EXPECT_EQ(Drawer->GetPaletteColor(2, 255), 0xFF000002u);
}

TEST_F(TDrawerTest, PaletteGoesToTheRendererGreyInClickOrderMode) {
    Drawer->Palette = std::vector<TTFTPaletteCode>{{7, 0xFF336699}, {70000, 0xFFFFCCCC}, {1, 0x80FF0000}};
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Sent,
              (std::vector<std::pair<uint32_t, uint32_t>>{{7, 0xFF336699}, {70000, 0xFFFFCCCC}, {1, 0x80FF0000}}));
    EXPECT_EQ(Scene.Applied, 1);
    Scene.Sent.clear();
    Owner.EditMode = 4;
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Sent,
              (std::vector<std::pair<uint32_t, uint32_t>>{{7, 0x7F666666}, {70000, 0x7FE5E5E5}, {1, 0x407F7F7F}}));
    EXPECT_EQ(Scene.Applied, 2);
    // The drawer's own palette keeps the colours.
    EXPECT_EQ(Drawer->GetPaletteColor(7, 255), 0xFF336699u);
    // No palette: neither colours nor font.
    Scene.Sent.clear();
    Drawer->Palette.reset();
    Drawer->FontFile = std::vector<uint8_t>{1, 2, 3};
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_TRUE(Scene.Sent.empty());
    EXPECT_EQ(Scene.Applied, 2);
    EXPECT_EQ(Scene.Adds, 0);
}

TEST_F(TDrawerTest, FontIsAddedOncePerContentAndRemovedWhenItChanges) {
    vaqtest::TLogCapture log(0x406);
    Drawer->Palette = Codes(1, 0xFF000000);
    Drawer->FontFile = std::vector<uint8_t>{1, 2, 3, 4};
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Adds, 1);
    const uint32_t first = Drawer->GetFontHandle();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(Drawer->GetFontSource(), Vaqutil_ns::Crc32Buffer(Drawer->FontFile->data(), 4));
    EXPECT_EQ(log.With(u"Font added to OGL Renderer").size(), 1u);
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Adds, 1);
    EXPECT_TRUE(Scene.Removed.empty());
    // New bytes: the old font goes, the next load adds the new one.
    Drawer->FontFile = std::vector<uint8_t>{5, 6};
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Removed, std::vector<uint32_t>{first});
    EXPECT_EQ(Drawer->GetFontHandle(), 0u);
    EXPECT_EQ(Drawer->GetFontSource(), 0u);
    EXPECT_EQ(log.With(u"Font removed from OGL Renderer").size(), 1u);
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Adds, 2);
    EXPECT_NE(Drawer->GetFontHandle(), 0u);
    EXPECT_EQ(Scene.GetFonts().size(), 1u);
    // An empty file removes the font and adds none.
    Drawer->FontFile = std::vector<uint8_t>{};
    Drawer->LoadPalette(nullptr, 0);
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Removed.size(), 2u);
    EXPECT_EQ(Scene.Adds, 2);
    EXPECT_TRUE(Scene.GetFonts().empty());
    // A file that went away does the same.
    Drawer->FontFile = std::vector<uint8_t>{9};
    Drawer->LoadPalette(nullptr, 0);
    Drawer->FontFile.reset();
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Drawer->GetFontHandle(), 0u);
    EXPECT_TRUE(Scene.GetFonts().empty());
}

TEST_F(TDrawerTest, ARefusedFontIsNotOfferedAgainUntilItChanges) {
    vaqtest::TLogCapture log(0x406);
    Scene.Refuse = true;
    Drawer->Palette = Codes(1, 0xFF000000);
    Drawer->FontFile = std::vector<uint8_t>{1, 2, 3};
    for (int frame = 0; frame < 40; ++frame)
        Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Adds, 1);
    EXPECT_EQ(Drawer->GetFontHandle(), 0u);
    EXPECT_EQ(log.With(u"Font could not be added to OGL Renderer").size(), 1u);
    Drawer->FontFile = std::vector<uint8_t>{4, 5};
    Drawer->LoadPalette(nullptr, 0);
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Adds, 2);
    EXPECT_EQ(log.With(u"Font could not be added to OGL Renderer").size(), 2u);
    Scene.Refuse = false;
    Drawer->FontFile = std::vector<uint8_t>{6};
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_NE(Drawer->GetFontHandle(), 0u);
}

TEST_F(TDrawerTest, DestructionRemovesAHeldFontAndANewRendererGetsItAgain) {
    Drawer->Palette = Codes(1, 0xFF000000);
    Drawer->FontFile = std::vector<uint8_t>{1, 2, 3};
    Drawer->LoadPalette(nullptr, 0);
    const uint32_t handle = Drawer->GetFontHandle();
    // The font was the old renderer's: the new one is offered it at the next load.
    TScene other;
    Owner.Renderer = &other;
    Drawer->OnRendererEvent(1, 0);
    EXPECT_EQ(Drawer->GetFontHandle(), 0u);
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(other.Adds, 1);
    EXPECT_EQ(other.GetFonts().size(), 1u);
    const uint32_t second = Drawer->GetFontHandle();
    Drawer.reset();
    EXPECT_EQ(other.Removed, std::vector<uint32_t>{second});
    EXPECT_TRUE(other.GetFonts().empty());
    EXPECT_TRUE(Scene.Removed.empty()); // the handle of the renderer given up is never sent anywhere
    EXPECT_NE(handle, 0u);
}

// ---- dispatch

TEST_F(TDrawerTest, EachTypeReachesItsRow) {
    std::vector<std::string> reached;
    for (uint32_t type = 0; type < TTFTControlGLDrawer::kDispatchRows; ++type) {
        TTFTDispatchEntry entry = Drawer->GetDispatchEntry(type);
        if (entry.Drawer)
            entry.Drawer = [&reached, text = entry.Expression](TTFTControlGLDrawer&, Pxd_ns::ITFTControl*,
                                                               const Platform::TRect&, uint32_t&) {
                reached.push_back(text);
                return static_cast<TGLElemInfo*>(nullptr);
            };
        Drawer->SetDispatchEntry(type, entry);
    }
    auto row = [](const char* name) { return std::string("NewElem = ") + name + "(Ctrl, aRect, aMode)"; };
    const std::map<uint32_t, std::string> expected = {
        {0, row("DrawUnknownControl")},
        {1, row("DrawCtrlLabel")},
        {2, "NewElem = DrawCtrlButton(Ctrl, aRect, aMode, L\"Button\")"},
        {8, row("DrawCtrlFilterGraph")},
        {32, row("DrawCtrlFilterGraph")},
        {9, row("DrawCtrlDynGraph")},
        {33, row("DrawCtrlDynGraph")},
        {11, row("DrawCtrlEncoder")},
        {30, row("DrawCtrlEncoder")},
        {31, row("DrawCtrlEncoder")},
        {15, row("DrawUnknownControl")},
        {16, row("DrawCtrlParamDisplayTouch")},
        {17, row("DrawCtrlEncoderTouch")},
        {18, row("DrawCtrlAuxTouch")},
        {19, row("DrawCtrlBtnList")},
        {28, row("DrawCtrlContainer")},
        {29, row("DrawCtrlVUMeter")},
        {34, row("DrawUnknownControl")},
        {40, row("DrawUnknownControl")},
        {41, row("DrawUnknownControl")},
        {0xFFFF, row("DrawUnknownControl")},
    };
    for (const auto& [type, text] : expected) {
        reached.clear();
        Drawer->DrawControl({0, 0, 10, 10}, type, nullptr, 0);
        ASSERT_EQ(reached.size(), 1u) << type;
        EXPECT_EQ(reached[0], text) << type;
    }
    // Only the low 16 bits of the type count.
    reached.clear();
    Drawer->DrawControl({0, 0, 10, 10}, 0x10008, nullptr, 0);
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0], row("DrawCtrlFilterGraph"));
    // Type 6 has no drawer at all.
    reached.clear();
    Drawer->DrawControl({0, 0, 10, 10}, 6, nullptr, 0);
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(Drawer->GetDispatchEntry(6).Expression, std::string());
    // The table as built: unknown-control drawing everywhere but type 6.
    for (uint32_t type = 0; type < TTFTControlGLDrawer::kDispatchRows; ++type)
        EXPECT_EQ(static_cast<bool>(TTFTControlGLDrawer::DefaultDispatch()[type].Drawer), type != 6) << type;
}

TEST_F(TDrawerTest, TypeSixDrawsNoElementButKeepsItsFramesUpToDate) {
    TControl control(5, 6);
    Drawer->DrawControl({10, 10, 50, 30}, 6, &control, 2);
    EXPECT_EQ(Elem(80), nullptr);
    EXPECT_EQ(Elem(86), nullptr);
    // Its element from an earlier type is there: the frames follow the mode.
    control.Type = 1;
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
    control.Type = 6;
    Drawer->DrawControl({10, 10, 50, 30}, 6, &control, 2);
    EXPECT_NE(Elem(86), nullptr);
    Drawer->DrawControl({10, 10, 50, 30}, 6, &control, 0);
    EXPECT_EQ(Elem(86), nullptr);
}

TEST_F(TDrawerTest, DrawControlModeZAndState) {
    std::vector<uint32_t> modes;
    Drawer->SetDispatchEntry(
        1, {[&](TTFTControlGLDrawer& d, Pxd_ns::ITFTControl* c, const Platform::TRect& r, uint32_t& m) {
                modes.push_back(m);
                return d.DrawUnknownControl(c, r, m);
            },
            "label"});
    TObject allowed;
    allowed.Add(u"ClickOrderAllowed", 1);
    TObject notAllowed;
    TControl control(5, 1);
    control.Stack = 3;
    control.Record = &allowed;
    // Edit modes 2 and 4 with "ClickOrderAllowed" add 0x400; other modes or a type without it do not.
    struct TCase {
        uint32_t EditMode;
        Bo_ns::IBlockObject* Record;
        uint32_t Mode;
    } cases[] = {{2, &allowed, 0x400}, {4, &allowed, 0x400}, {1, &allowed, 0}, {6, &notAllowed, 0}, {4, nullptr, 0}};
    for (const TCase& c : cases) {
        modes.clear();
        Owner.EditMode = c.EditMode;
        control.Record = c.Record;
        Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(modes[0], c.Mode) << c.EditMode;
    }
    Owner.EditMode = 0;
    // The control's own type replaces the one passed; Z is the stack index + 100; the state is the mode.
    modes.clear();
    Drawer->DrawControl({10, 10, 50, 30}, 8, &control, 0x22);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(Elem(80)->GetZ(), 103.0f);
    // (The manager marks a control that has just been selected as changed.)
    EXPECT_EQ(Drawer->GetElemManager()->FindElem(80)->GetState(), 0xA2u);
    // Without control: Z 999 for the insert preview's id 4102.
    Drawer->DrawControl({0, 0, 20, 20}, 1, nullptr, 0);
    ASSERT_NE(Elem(4102 * 16), nullptr);
    EXPECT_EQ(Elem(4102 * 16)->GetZ(), 999.0f);
    // Inside a sub-view nothing is selected, and no frames are drawn.
    TGLElemInfo* area = Drawer->GetViewArea(nullptr);
    TControl container(9, 28);
    Drawer->SetSubViewContext({&container, area, 0, 9});
    modes.clear();
    Drawer->DrawControl({1, 1, 11, 11}, 1, &control, 0x22);
    EXPECT_EQ(modes.at(0), 0x20u);
    ASSERT_NE(Elem(9437264), nullptr);
    EXPECT_EQ(Elem(9437264 + 5), nullptr);
    Drawer->SetSubViewContext({});
}

TEST_F(TDrawerTest, AThrowingDrawerIsReportedAndPassedOn) {
    vaqtest::TLogCapture log(0x506);
    TControl control(5, 1);
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0); // the element exists from earlier
    Drawer->SetDispatchEntry(1, {[](TTFTControlGLDrawer&, Pxd_ns::ITFTControl*, const Platform::TRect&,
                                    uint32_t&) -> TGLElemInfo* { throw std::runtime_error("bad control"); },
                                 "NewElem = DrawCtrlLabel(Ctrl, aRect, aMode)"});
    EXPECT_THROW(Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0x22), std::runtime_error);
    const auto lines = log.With(u"Condition:NewElem = DrawCtrlLabel(Ctrl, aRect, aMode)");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(u"File:TFTControlGLDrawer"), std::u16string::npos);
    EXPECT_NE(lines[0].find(u"Function: TTFTControlGLDrawer::DrawControl"), std::u16string::npos);
    EXPECT_NE(lines[0].find(u"bad control"), std::u16string::npos);
    // Steps after the drawer did not run: no frames, the state untouched.
    EXPECT_EQ(Elem(86), nullptr);
    EXPECT_EQ(Elem(85), nullptr);
    EXPECT_EQ(Drawer->GetElemManager()->FindElem(80)->GetState(), 0u);
}

TEST_F(TDrawerTest, ControlIdsInTheViewsRangeAreNotDrawn) {
    vaqtest::TLogCapture log(0x406);
    Drawer->GetViewArea(nullptr);
    TControl control(4096, 1);
    TControl higher(70000, 1);
    for (int frame = 0; frame < 3; ++frame) {
        Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0x22);
        Drawer->DrawControl({10, 10, 50, 30}, 1, &higher, 0);
    }
    // The view background and area keep their values.
    EXPECT_EQ(Elem(kBackground)->GetWidth(), 500.0f);
    EXPECT_EQ(Elem(kBackground)->GetKind(), kGLElemRectangle);
    EXPECT_EQ(Scene.GetElemCount(), 2u);
    EXPECT_EQ(log.With(u"control 4096 not drawn").size(), 1u);
    EXPECT_EQ(log.With(u"control 70000 not drawn").size(), 1u);
}

// ---- common steps

TEST_F(TDrawerTest, CommonStepsLevelAlphaGreyAndFont) {
    UseCommonSteps(1);
    Drawer->EnterPaletteCodes({{3, 0xFF336699}});
    TControl control(5, 1);
    control.Colors[u"Color"] = 3;
    int32_t& level = control.Add(u"ZLevel", 7);
    Drawer->SetShowZ(1);
    struct TCase {
        int32_t Level;
        uint32_t Colour;
    } cases[] = {{7, 0x14336699}, {4, 0x14336699},  {0, 0xFF336699},
                 {1, 0x7D336699}, {-5, 0xFF336699}, {0x7FFFFFFF, 0x14336699}};
    for (const TCase& c : cases) {
        level = c.Level;
        Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
        EXPECT_EQ(Main(Elem(80)), c.Colour) << c.Level;
    }
    Drawer->SetShowZ(0);
    level = 7;
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
    EXPECT_EQ(Main(Elem(80)), 0xFF336699u);
    // A colour index the palette lacks, or out of range.
    for (int32_t index : {0x7FFFFFFF, -1}) {
        control.Colors[u"Color"] = index;
        Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
        EXPECT_EQ(Main(Elem(80)), 0xFFFFCCCCu);
    }
    control.Colors[u"Color"] = 3;
    // Click-order mode: grey unless the mode carries 0x400.
    Drawer->SetClickOrderView(true);
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
    EXPECT_EQ(Main(Elem(80)), 0x7F666666u);
    TObject allowed;
    allowed.Add(u"ClickOrderAllowed", 1);
    control.Record = &allowed;
    Owner.EditMode = 2;
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
    EXPECT_EQ(Main(Elem(80)), 0xFF336699u);
    Owner.EditMode = 0;
    Drawer->SetClickOrderView(false);
    // Font size from "FontOptions" / "Points", else 9.
    EXPECT_EQ(Common.FontSize, 9);
    TObject font;
    int32_t& points = font.Add(u"Points", 12);
    control.Font = &font;
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
    EXPECT_EQ(Common.FontSize, 9); // the control has no "FontOptions"
    control.Add(u"FontOptions", 1);
    for (auto [given, used] : {std::pair{12, 12}, {0, 1}, {-8, 1}, {100000, 200}}) {
        points = given;
        Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
        EXPECT_EQ(Common.FontSize, used) << given;
    }
    control.Font = nullptr; // the reference is not set
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
    EXPECT_EQ(Common.FontSize, 9);
}

TEST_F(TDrawerTest, OnlyAMovedOrResizedElementIsMarkedChanged) {
    UseCommonSteps(1);
    TControl control(5, 1);
    const Platform::TRect rects[] = {{10, 10, 50, 30}, {10, 10, 50, 30}, {12, 10, 52, 30},
                                     {12, 10, 60, 30}, {12, 10, 60, 30}, {12, 11, 60, 30}};
    for (const Platform::TRect& rect : rects)
        Drawer->DrawControl(rect, 1, &control, 0);
    EXPECT_EQ(Modes, (std::vector<uint32_t>{0, 0, 0x80, 0x80, 0, 0x80}));
    EXPECT_EQ(Drawer->GetElemManager()->FindElem(80)->GetState(), 0x80u);
    EXPECT_EQ(Elem(80)->GetLeft(), 12.0f);
    EXPECT_EQ(Elem(80)->GetTop(), 11.0f);
    EXPECT_EQ(Elem(80)->GetWidth(), 48.0f);
    EXPECT_EQ(Elem(80)->GetHeight(), 19.0f);
    // An element of no size (a 0 x 0 rectangle) is never marked.
    Modes.clear();
    TControl flat(6, 1);
    Drawer->DrawControl({5, 5, 5, 5}, 1, &flat, 0);
    Drawer->DrawControl({7, 5, 7, 5}, 1, &flat, 0);
    EXPECT_EQ(Modes, (std::vector<uint32_t>{0, 0}));
}

TEST(TFTDrawerHelpers, ToGreyAndIds) {
    struct TCase {
        uint32_t In, Out;
    } cases[] = {{0xFF336699, 0x7F666666},
                 {0xFFFFCCCC, 0x7FE5E5E5},
                 {0x80FF0000, 0x407F7F7F},
                 {0x01000000, 0x00000000},
                 {0xFFFFFFFF, 0x7FFFFFFF}};
    for (const TCase& c : cases)
        EXPECT_EQ(ToGrey(c.In), c.Out) << std::hex << c.In;
    EXPECT_EQ(TFTElemID(4096, 0, 0), 65536u);
    EXPECT_EQ(TFTElemID(4097, 0, 0), 65552u);
    EXPECT_EQ(TFTElemID(5, 0, 6), 86u);
    EXPECT_EQ(TFTElemID(5, 9, 0), 9437264u);
    EXPECT_EQ(LevelAlpha, (std::array<uint8_t, 5>{255, 125, 62, 31, 20}));
}

// ---- the view's elements, frames, badge

TEST_F(TDrawerTest, ViewAreaIsMadeOnceUnderTheBackground) {
    Drawer->EnterPaletteCodes({{16, 0xFF102030}});
    struct TView : Pxd_ns::ITFTView {
        int32_t GetWidth() override { return 320; }
        int32_t GetHeight() override { return 240; }
    } view;
    TGLElemInfo* area = Drawer->GetViewArea(&view);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetElemID(), kArea);
    TGLSceneElem* background = Elem(kBackground);
    TGLSceneElem* areaElem = Elem(kArea);
    EXPECT_EQ(background->GetKind(), kGLElemRectangle);
    EXPECT_EQ(background->GetParent(), &Scene.GetRoot());
    EXPECT_EQ(background->GetWidth(), 500.0f);
    EXPECT_EQ(background->GetHeight(), 500.0f);
    EXPECT_EQ(background->GetZ(), 0.0f);
    EXPECT_EQ(Main(background), 0xFF808080u);
    EXPECT_EQ(areaElem->GetParent(), background);
    EXPECT_EQ(areaElem->GetKind(), kGLElemRectangle);
    EXPECT_EQ(areaElem->GetZ(), 1.0f);
    EXPECT_EQ(areaElem->GetWidth(), 320.0f);
    EXPECT_EQ(areaElem->GetHeight(), 240.0f);
    EXPECT_EQ(Main(areaElem), 0xFF102030u);
    // The size is set at creation only; the colour on every call.
    Drawer->EnterPaletteCodes({{16, 0xFF405060}});
    EXPECT_EQ(Drawer->GetViewArea(nullptr), area);
    EXPECT_EQ(areaElem->GetWidth(), 320.0f);
    EXPECT_EQ(Main(areaElem), 0xFF405060u);
    // A control of the top view hangs under the area.
    TControl control(5, 1);
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
    EXPECT_EQ(Elem(80)->GetParent(), areaElem);
}

TEST_F(TDrawerTest, SelectionAndHighlightFramesFollowTheirBits) {
    TTFTControlColors settings;
    settings.ColorSelect = 0x00FF8000;
    Drawer->SetDrawSettings(&settings);
    TControl control(5, 1);
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0x22);
    TGLSceneElem* main = Elem(80);
    TGLSceneElem* selection = Elem(86);
    TGLSceneElem* highlight = Elem(85);
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(selection->GetParent(), main);
    EXPECT_EQ(selection->GetKind(), kGLElemRectangle);
    EXPECT_EQ(selection->GetLeft(), -1.0f);
    EXPECT_EQ(selection->GetTop(), -1.0f);
    EXPECT_EQ(selection->GetWidth(), 42.0f);
    EXPECT_EQ(selection->GetHeight(), 22.0f);
    EXPECT_EQ(Main(selection), 0xFF0080FFu);
    EXPECT_EQ(selection->GetZ(), -1.0f);
    EXPECT_EQ(highlight->GetLeft(), 1.0f);
    EXPECT_EQ(highlight->GetTop(), 1.0f);
    EXPECT_EQ(highlight->GetWidth(), 38.0f);
    EXPECT_EQ(highlight->GetHeight(), 18.0f);
    EXPECT_EQ(Main(highlight), 0x40FF0000u);
    EXPECT_EQ(highlight->GetZ(), 2.0f);
    Drawer->SetShowZ(1);
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0x2);
    EXPECT_EQ(Main(Elem(86)), 0x800080FFu);
    EXPECT_EQ(Elem(85), nullptr);
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0x20);
    EXPECT_EQ(Elem(86), nullptr);
    EXPECT_NE(Elem(85), nullptr);
    Drawer->DrawControl({10, 10, 50, 30}, 1, &control, 0);
    EXPECT_EQ(Elem(85), nullptr);
}

TEST_F(TDrawerTest, ClickOrderBadgeShowsTheNumberOrADash) {
    TObject allowed;
    allowed.Add(u"ClickOrderAllowed", 1);
    TControl control(5, 40); // drawn as the unknown control
    control.Record = &allowed;
    control.Stack = 2;
    Owner.EditMode = 2;
    Drawer->DrawView(nullptr);
    EXPECT_TRUE(Drawer->GetClickOrderView());
    Drawer->DrawControl({10, 10, 110, 50}, 40, &control, 0);
    TGLSceneElem* badge = Elem(90);
    TGLSceneElem* number = Elem(91);
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(badge->GetParent(), Elem(80));
    EXPECT_EQ(badge->GetLeft(), 60.0f);
    EXPECT_EQ(badge->GetTop(), 0.0f);
    EXPECT_EQ(badge->GetWidth(), 40.0f);
    EXPECT_EQ(badge->GetHeight(), 40.0f);
    EXPECT_EQ(Main(badge), 0xFFFF0000u);
    EXPECT_EQ(badge->GetShape().Get(), 20.0f);
    EXPECT_EQ(badge->GetZ(), 6.0f);
    EXPECT_EQ(number->GetKind(), kGLElemText);
    EXPECT_EQ(number->GetLeft(), 80.0f);
    EXPECT_EQ(number->GetTop(), 20.0f);
    EXPECT_EQ(number->GetAlignment(), 4);
    EXPECT_EQ(number->GetFontSize(), 13);
    EXPECT_EQ(number->GetZ(), 7.0f);
    EXPECT_EQ(number->GetText().GetText(), "-");
    EXPECT_EQ(number->GetColors().Get(kGLColorMain), 0xFF000000u);
    EXPECT_EQ(number->GetColors().Get(77), 0xFF000000u);
    // The control is not greyed: its mode has 0x400.
    EXPECT_EQ(Main(Elem(80)), 0xFFFFFFFFu);
    control.Add(u"ClickOrderID", 7);
    Drawer->DrawControl({10, 10, 110, 50}, 40, &control, 0);
    EXPECT_EQ(number->GetText().GetText(), "7");
    // A tiny element still gets a badge of 4.
    TControl tiny(6, 40);
    tiny.Record = &allowed;
    Drawer->DrawControl({0, 0, 2, 3}, 40, &tiny, 0);
    EXPECT_EQ(Elem(106)->GetWidth(), 4.0f);
    EXPECT_EQ(Elem(106)->GetLeft(), -2.0f);
    // A control without "ClickOrderAllowed" is grey at half alpha and has no badge.
    TControl plain(7, 40);
    Drawer->DrawControl({0, 0, 20, 20}, 40, &plain, 0);
    EXPECT_EQ(Main(Elem(112)), 0x7FFFFFFFu);
    EXPECT_EQ(Second(Elem(112)), 0x7F000000u);
    EXPECT_EQ(Elem(122), nullptr);
}

TEST_F(TDrawerTest, UnknownControlIsALabelWithTheName) {
    TControl control(5, 40);
    control.Name = u"Gr\u00FC\u00DFe\\Zwei";
    control.Add(u"ZLevel", 4);
    Drawer->SetShowZ(1);
    Drawer->DrawControl({10, 10, 50, 30}, 40, &control, 0);
    TGLSceneElem* elem = Elem(80);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemLabel);
    EXPECT_EQ(elem->GetText().GetText(), "Gr\xC3\xBC\xC3\x9F"
                                         "e\\Zwei");
    EXPECT_EQ(Main(elem), 0xFFFFFFFFu); // no level alpha
    EXPECT_EQ(Second(elem), 0xFF000000u);
    EXPECT_EQ(elem->GetFontSize(), 0); // no font size
    Drawer->DrawControl({0, 0, 30, 30}, 0, nullptr, 0);
    EXPECT_EQ(Elem(4102 * 16)->GetText().GetText(), "TFT Element");
}

TEST_F(TDrawerTest, SelectionMarksFadeWithTheControlsTransitions) {
    uint32_t now = 1000;
    Drawer->GetElemManager()->SetTickSource([&now] { return now; });
    Drawer->SetViewSize(2000, 2000);
    TControl control(5, 1);
    // Drawn, then selected: the selection starts the fades.
    Drawer->DrawControl({10, 20, 110, 60}, 1, &control, 0);
    EXPECT_EQ(Main(Elem(81)), 0u);
    Drawer->DrawControl({10, 20, 110, 60}, 1, &control, 0x2);
    TGLSceneElem* area = Elem(kArea);
    TGLSceneElem* main = Elem(80);
    struct TLine {
        uint32_t ID;
        float Left, Top, Width, Height;
    } lines[] = {
        {81, 0, 20, 2000, 0.3f}, {82, 0, 59.7f, 2000, 0.3f}, {83, 10, 0, 0.3f, 2000}, {84, 109.7f, 0, 0.3f, 2000}};
    for (const TLine& l : lines) {
        TGLSceneElem* line = Elem(l.ID);
        ASSERT_NE(line, nullptr) << l.ID;
        EXPECT_EQ(line->GetParent(), area);
        EXPECT_EQ(line->GetKind(), kGLElemRectangle);
        EXPECT_FLOAT_EQ(line->GetLeft(), l.Left) << l.ID;
        EXPECT_FLOAT_EQ(line->GetTop(), l.Top) << l.ID;
        EXPECT_FLOAT_EQ(line->GetWidth(), l.Width) << l.ID;
        EXPECT_FLOAT_EQ(line->GetHeight(), l.Height) << l.ID;
        EXPECT_EQ(line->GetZ(), 1000.0f);
        EXPECT_EQ(Main(line), 0x000000FFu);
    }
    TGLSceneElem* cover = Elem(88);
    TGLSceneElem* readOut = Elem(89);
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(readOut, nullptr);
    EXPECT_EQ(cover->GetParent(), main);
    EXPECT_EQ(cover->GetWidth(), 100.0f);
    EXPECT_EQ(cover->GetHeight(), 40.0f);
    EXPECT_EQ(cover->GetZ(), 1000.0f);
    EXPECT_EQ(readOut->GetParent(), cover);
    EXPECT_EQ(readOut->GetAlignment(), 4);
    EXPECT_EQ(readOut->GetLeft(), 50.0f);
    EXPECT_EQ(readOut->GetTop(), 20.0f);
    EXPECT_EQ(readOut->GetWidth(), 100.0f);
    EXPECT_EQ(readOut->GetFontSize(), 9);
    EXPECT_EQ(readOut->GetText().GetText(), "Pos.: 10 x 20\\Size: 100 x 40");
    // Halfway through the fade in, and at its end (the state stays selected and changed).
    now += 75;
    Drawer->DrawControl({10, 20, 110, 60}, 1, &control, 0x82);
    EXPECT_EQ(Main(Elem(81)), 0x400000FFu);
    EXPECT_TRUE(readOut->IsVisible());
    EXPECT_TRUE(Drawer->GetElemManager()->IsRedrawPending());
    now += 75;
    Drawer->DrawControl({10, 20, 110, 60}, 1, &control, 0x82);
    EXPECT_EQ(Main(Elem(81)), 0x800000FFu);
    EXPECT_EQ(Main(cover), 0x800000FFu);
    EXPECT_EQ(readOut->GetColors().Get(kGLColorSecond), 0xFFFFFFFFu);
    // Deselected and faded out: the read-out is hidden.
    Drawer->DrawControl({10, 20, 110, 60}, 1, &control, 0);
    now += 150;
    Drawer->DrawControl({10, 20, 110, 60}, 1, &control, 0);
    EXPECT_FALSE(readOut->IsVisible());
}

TEST_F(TDrawerTest, SelectionRectangleWithItsEdges) {
    Drawer->DrawSelectRect({10, 10, 60, 40});
    TGLSceneElem* band = Elem(65648);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetParent(), Elem(kArea));
    EXPECT_EQ(band->GetKind(), kGLElemLabel);
    EXPECT_EQ(band->GetZ(), 999.0f);
    EXPECT_EQ(band->GetFontSize(), 9);
    EXPECT_EQ(band->GetText().GetLayout(), 0);
    EXPECT_EQ(Main(band), 0x806FC0FFu);
    EXPECT_EQ(Second(band), 0xFF000000u);
    EXPECT_EQ(band->GetShape().Get(), 0.0f);
    EXPECT_EQ(band->GetExtra(), 1);
    EXPECT_EQ(band->GetLeft(), 10.0f);
    EXPECT_EQ(band->GetWidth(), 50.0f);
    struct TEdge {
        uint32_t ID;
        float Left, Top, Width, Height;
    } edges[] = {
        {65649, 0, 0, 50, 0.3f}, {65650, 49.7f, 0, 0.3f, 30}, {65651, 0, 0, 0.3f, 30}, {65652, 0, 29.7f, 50, 0.3f}};
    for (const TEdge& e : edges) {
        TGLSceneElem* edge = Elem(e.ID);
        ASSERT_NE(edge, nullptr) << e.ID;
        EXPECT_EQ(edge->GetParent(), band);
        EXPECT_EQ(edge->GetKind(), kGLElemRectangle);
        EXPECT_EQ(Main(edge), 0xC04080FFu);
        EXPECT_EQ(edge->GetZ(), 1000.0f);
        EXPECT_FLOAT_EQ(edge->GetLeft(), e.Left) << e.ID;
        EXPECT_FLOAT_EQ(edge->GetTop(), e.Top) << e.ID;
        EXPECT_FLOAT_EQ(edge->GetWidth(), e.Width) << e.ID;
        EXPECT_FLOAT_EQ(edge->GetHeight(), e.Height) << e.ID;
    }
    // Greyed in click-order mode.
    Drawer->SetClickOrderView(true);
    Drawer->DrawSelectRect({10, 10, 60, 40});
    EXPECT_EQ(Main(band), ToGrey(0x806FC0FF));
}

TEST_F(TDrawerTest, HintTextIsCentredAndReadableOnTheArea) {
    for (auto [background, colour] : {std::pair{0xFF808080u, 0xFFDDDDDDu}, {0xFF8D9194u, 0xFF000000u}}) {
        Drawer->EnterPaletteCodes({{16, background}});
        Drawer->GetViewArea(nullptr);
        Drawer->DrawHintText(u"No view \u00FC");
        TGLSceneElem* hint = Elem(65584);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->GetKind(), kGLElemText);
        EXPECT_EQ(hint->GetParent(), Elem(kArea));
        EXPECT_EQ(hint->GetLeft(), 250.0f);
        EXPECT_EQ(hint->GetTop(), 250.0f);
        EXPECT_EQ(hint->GetAlignment(), 4);
        EXPECT_EQ(hint->GetFontSize(), 9);
        EXPECT_EQ(hint->GetText().GetText(), "No view \xC3\xBC");
        EXPECT_EQ(Second(hint), colour) << std::hex << background;
    }
}

// ---- bad input

TEST_F(TDrawerTest, BadControlValuesNeitherCrashNorHang) {
    UseCommonSteps(1);
    Drawer->SetShowZ(1);
    Drawer->Palette = Codes(10000, 0xFF000000);
    for (TTFTPaletteCode& code : *Drawer->Palette)
        code.Number = code.Number * 7919 + 65536;
    // 64 MiB of noise: a block of 64 KiB repeated.
    std::vector<uint8_t> noise(64u << 10);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    Drawer->FontFile = std::vector<uint8_t>(64u << 20);
    for (size_t at = 0; at < Drawer->FontFile->size(); at += noise.size())
        std::copy(noise.begin(), noise.end(), Drawer->FontFile->begin() + static_cast<ptrdiff_t>(at));
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Scene.Sent.size(), 10000u);
    EXPECT_NE(Drawer->GetFontHandle(), 0u);
    Drawer->FontFile = std::vector<uint8_t>{};
    Drawer->LoadPalette(nullptr, 0);
    EXPECT_EQ(Drawer->GetFontHandle(), 0u);

    TControl control(5, 1);
    control.Colors[u"Color"] = 0x7FFFFFFF;
    const Platform::TRect rects[] = {
        {0, 0, 0, 0}, {50, 50, 10, 10}, {-1000000, -1000000, 1000000, 1000000}, {1000000, 1000000, -1000000, -1000000}};
    for (const Platform::TRect& rect : rects)
        for (uint32_t mode : {0u, 0x22u, 0x400u}) {
            Drawer->DrawControl(rect, 1, &control, mode);
            Drawer->DrawControl(rect, 40, &control, mode);
        }
    EXPECT_EQ(Elem(80)->GetWidth(), -2000000.0f);
    // A control without an element type record in click-order mode, and one without "ZLevel".
    Owner.EditMode = 4;
    Drawer->DrawView(nullptr);
    Drawer->DrawControl({0, 0, 10, 10}, 1, &control, 0);
    EXPECT_EQ(Common.Alpha, 20);
    EXPECT_TRUE(Common.Grey);
    // A click-order number of 64 KiB goes to the badge as it is.
    TObject allowed;
    allowed.Add(u"ClickOrderAllowed", 1);
    control.Record = &allowed;
    control.Add(u"ClickOrderID", 0);
    control.Texts[u"ClickOrderID"] = std::u16string(64u << 10, u'9');
    Drawer->DrawControl({0, 0, 10, 10}, 1, &control, 0);
    EXPECT_EQ(Elem(91)->GetText().GetText().size(), 64u << 10);
}

} // namespace tftcontroldrawertests
