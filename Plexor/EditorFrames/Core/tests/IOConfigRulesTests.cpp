// The rules of the I/O configuration frame and its port options: the mode table, the filter mask both ways, the
// option frame a row kind shows, the caption, the parts-menu entry state, and for a port its panels, buttons,
// connection requests and option boxes (names trimmed so the mask name is found).
#include "Plexor/EditorFrames/Core/IOConfigRules.h"

#include <gtest/gtest.h>

namespace io_config_rules_tests {

using namespace Plexor_ns;
using Names = std::vector<UnicodeString>;

TEST(IOConfigRules, ModeTable) {
    const struct {
        int32_t Mode;
        uint32_t Browse;
        uint32_t MaskAfter0x11;
        bool ToolBar, Units, Signals, Buttons, Fill;
        int32_t Width;
    } Cases[] = {
        {1, 2, 0x11 | 0x4000, true, true, true, true, false, 0},
        {2, 3, 0xC0000023, false, false, false, false, true, 800},
        {3, 4, 0x00002400, false, false, false, false, true, 800},
        {4, 5, 0xC0000023, false, false, true, false, false, 0},
    };
    for (const auto& C : Cases) {
        const TIOConfigModeRow* Row = IOConfigMode(C.Mode);
        ASSERT_NE(Row, nullptr) << C.Mode;
        EXPECT_EQ(Row->BrowseMode, C.Browse) << C.Mode;
        EXPECT_EQ(IOConfigModeMask(*Row, 0x11), C.MaskAfter0x11) << C.Mode;
        EXPECT_EQ(Row->ToolBar, C.ToolBar) << C.Mode;
        EXPECT_EQ(Row->Units, C.Units) << C.Mode;
        EXPECT_EQ(Row->Signals, C.Signals) << C.Mode;
        EXPECT_EQ(Row->Buttons, C.Buttons) << C.Mode;
        EXPECT_EQ(Row->OptionsFill, C.Fill) << C.Mode;
        EXPECT_EQ(Row->FrameWidth, C.Width) << C.Mode;
    }
    EXPECT_EQ(IOConfigMode(1)->UnitsWidth, 200);
    EXPECT_TRUE(IOConfigMode(1)->DragRows);
    EXPECT_TRUE(IOConfigMode(3)->SelectPort);
    EXPECT_EQ(IOConfigMode(4)->Selection, TIOConfigSelection::None);
    EXPECT_EQ(IOConfigMode(2)->Context, TIOConfigContext::ItemObject);
    for (int32_t Other : {-1, 0, 5})
        EXPECT_EQ(IOConfigMode(Other), nullptr) << Other;
}

TEST(IOConfigRules, FilterMaskFromButtonsAndBack) {
    const struct {
        TIOFilterButtons Buttons;
        uint32_t Mask;
    } Cases[] = {
        {{}, 0x4000},
        {{.Inputs = true}, 0x40004000},
        {{.Outputs = true}, 0x80004000},
        {{.Audio = true}, 0x4001},
        {{.Logic = true}, 0x4022},
        {{.Ports = true}, 0x4400},
        {{.Used = true}, 0xC000},
        {{true, true, true, true, false, false}, 0xC0004023},
        {{true, true, true, true, true, true}, 0xC000C423},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(IOFilterMask(C.Buttons), C.Mask) << std::hex << C.Mask;
        EXPECT_EQ(IOFilterButtonsOf(C.Mask), C.Buttons) << std::hex << C.Mask;
    }
    // Either logic bit sets the logic button; bits of the port modes set none.
    EXPECT_TRUE(IOFilterButtonsOf(0x2).Logic);
    EXPECT_TRUE(IOFilterButtonsOf(0x20).Logic);
    EXPECT_EQ(IOFilterButtonsOf(0x3000), TIOFilterButtons{});
}

TEST(IOConfigRules, OptionsShownByRowKindAndMode) {
    for (int32_t Kind : {-1, 0, 5, 99})
        EXPECT_EQ(IOOptionsKindOfRow(Kind), 0) << Kind;
    for (int32_t Kind : {1, 2, 3, 4})
        EXPECT_EQ(IOOptionsKindOfRow(Kind), Kind);
    const struct {
        int32_t Kind, Mode;
        TIOOptionsShown Shown;
    } Cases[] = {
        {0, 1, {}},
        {1, 1, {}},
        {2, 1, {.UnitOptions = true}},
        {3, 1, {.PortOptions = true}},
        {3, 4, {}},
        {4, 4, {.SignalOptions = true}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IOOptionsShownFor(C.Kind, C.Mode), C.Shown) << C.Kind << "/" << C.Mode;
}

TEST(IOConfigRules, CaptionLinkAndMoreModules) {
    EXPECT_EQ(IOConfigCaption(UnicodeString(u"Dev")).ToUtf8(), "\"Dev\", Audio and Logic I/O  Configuration");
    EXPECT_EQ(IOConfigCaption(std::nullopt).ToUtf8(), "\"<NO Device>\", Audio and Logic I/O  Configuration");
    EXPECT_EQ(MoreModulesLinkText().ToUtf8(), "1, 3");
    const struct {
        int32_t Filter;
        bool Shown;
    } Cases[] = {{15, false}, {14, true}, {1, true}, {-1, false}, {0xFFFF, false}, {0x10, true}};
    for (const auto& C : Cases)
        EXPECT_EQ(ShowsMoreModules(C.Filter), C.Shown) << C.Filter;
}

TEST(IOConfigRules, PartEntriesAndRemove) {
    EXPECT_TRUE(PartEntryEnabled(u"", std::nullopt, true));
    EXPECT_TRUE(PartEntryEnabled(u"{A}=1", 1, true));
    EXPECT_FALSE(PartEntryEnabled(u"{A}=1", 0, true));
    EXPECT_FALSE(PartEntryEnabled(u"{A}=1", 2, true));
    EXPECT_FALSE(PartEntryEnabled(u"garbage(", std::nullopt, true)) << "a condition that does not evaluate";
    EXPECT_FALSE(PartEntryEnabled(u"", std::nullopt, false)) << "not placeable";
    EXPECT_EQ(PartEntryImage(std::nullopt), -1);
    EXPECT_EQ(PartEntryImage(0), -1);
    EXPECT_EQ(PartEntryImage(-3), -1);
    EXPECT_EQ(PartEntryImage(4), 4);
    EXPECT_EQ(PartEntryImage(int64_t{1} << 40), -1);
    EXPECT_TRUE(UnitRemovable(7, {7}, {}));
    EXPECT_TRUE(UnitRemovable(8, {7}, {8}));
    EXPECT_FALSE(UnitRemovable(9, {7}, {8}));
}

TEST(IOConfigRules, PortPanels) {
    const Names Defaults{u"UPO_CONNECT", u"UPO_CheckBox1"};
    const struct {
        bool Context, Record;
        Names Listed;
        int32_t Mode;
        Names Panels;
    } Cases[] = {
        {false, true, {u"UPO_CONNECT"}, 0, {}},
        {true, false, {u"UPO_CONNECT"}, 0, {u"UPO_Name"}},
        {true, true, {}, 0, {u"UPO_Name", u"UPO_CONNECT", u"UPO_CheckBox1", u"UPO_EditConnect"}},
        {true, true, {u"UPO_CheckBox2"}, 0, {u"UPO_Name", u"UPO_CheckBox2"}},
        {true, true, {u"UPO_CheckBox2"}, 1, {u"UPO_Name", u"UPO_CheckBox2"}},
        {true, true, {u"IO.upo_connect"}, 1, {u"UPO_Name", u"IO.upo_connect"}},
        {true, true, {u"upo_connect"}, 1, {u"UPO_Name", u"upo_connect", u"UPO_ShowConnect"}},
        {true, true, {u"UPO_CONNECT"}, 2, {u"UPO_Name", u"UPO_CONNECT"}},
    };
    for (const auto& C : Cases) {
        const Names Got = PortOptionPanels(C.Context, C.Record, C.Listed, Defaults, C.Mode);
        EXPECT_EQ(Got, C.Panels) << C.Context << C.Record << C.Mode << (Got.empty() ? "" : Got.back().ToUtf8());
    }
}

TEST(IOConfigRules, PortButtons) {
    const struct {
        std::vector<int32_t> Selected;
        int32_t Partner;
        bool Connected;
        uint16_t Item;
        TPortButtons Buttons;
    } Cases[] = {
        {{2}, 2, true, 1, {false, true}},    // the partner selected
        {{3}, 2, true, 1, {true, true}},     // another port
        {{3}, -1, false, 1, {true, false}},  // unconnected
        {{3}, -1, false, 0, {false, false}}, // item number 0
        {{}, 2, true, 1, {false, true}},     {{}, -1, false, 1, {false, false}}, {{1, 3}, 2, true, 1, {false, false}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PortButtonStates(C.Selected, C.Partner, C.Connected, C.Item), C.Buttons)
            << C.Selected.size() << " " << C.Partner << " " << C.Connected << " " << C.Item;
}

TEST(IOConfigRules, ConnectionRequests) {
    const struct {
        int32_t Target, Partner;
        bool Connected;
        TPortConnectRequest Request;
    } Cases[] = {
        {1, -1, false, {5, 110, 6}}, {1, 2, true, {11, 107, 12}},  {2, 2, true, {7, 108, 8}},
        {-1, 2, true, {7, 108, 8}},  {-1, -1, false, {7, 108, 8}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PortConnectRequest(C.Target, C.Partner, C.Connected), C.Request) << C.Target << C.Partner;
}

TEST(IOConfigRules, PortOptionBoxes) {
    EXPECT_FALSE(PortOptionBoxOf({u"a", u"b", u"c", u"d"}).has_value()) << "four entries are too few";
    const auto Box = PortOptionBoxOf({u"STR_CB", u"{En}", u"{Chk}", u" Value ", u" Mask"});
    ASSERT_TRUE(Box.has_value());
    EXPECT_EQ(Box->Caption.ToUtf8(), "STR_CB");
    EXPECT_EQ(Box->ValueName.ToUtf8(), "Value");
    EXPECT_EQ(Box->MaskName.ToUtf8(), "Mask") << "the blank after the comma is not part of the name";
    EXPECT_TRUE(PortOptionBoxWrites(*Box));
    EXPECT_FALSE(PortOptionBoxWrites(*PortOptionBoxOf({u"c", u"e", u"k", u"Value", u"  "})));
    EXPECT_FALSE(PortOptionBoxWrites(*PortOptionBoxOf({u"c", u"e", u"k", u"", u"Mask"})));
    EXPECT_EQ(PortOptionValue(true, 0x30), 0x30u);
    EXPECT_EQ(PortOptionValue(false, 0x30), 0u);
    EXPECT_EQ(PortOptionDebugText(true, u"{En}", 0x1F).ToUtf8(), "Enabled = {{En}} = 1f");
    EXPECT_EQ(PortOptionDebugText(false, u"X", 0).ToUtf8(), "Checked = {X} = 0");
    EXPECT_EQ(PortConnectedText(false, u"Hub", u"Hub A").ToUtf8(), "(not connected)");
    EXPECT_EQ(PortConnectedText(true, u"Hub", u"Hub A").ToUtf8(), " Hub.Hub A");
}

} // namespace io_config_rules_tests
