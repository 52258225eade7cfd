// Tests of the formatter table: presets, flag lookups, registration order, growth and its limit.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdFormatters.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace cmdformatterstests {

using Pxd_ns::TUPCmdFormatters;

TEST(CmdFormatters, PresetsAndFlagLookup) {
    TUPCmdFormatters table;
    const uint32_t pens[] = {0xFF000000, 0xFFCECEFF, 0xFFCECEFF, 0xFF0067FF, 0xFFFFCEFF};
    const uint32_t brushes[] = {0xFFFFFFFF, 0xFF009FFF, 0xFF0081FF, 0xFF003FFF, 0xFF819FFF};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.GetPen(i), pens[i]) << i;
        EXPECT_EQ(table.GetBrush(i), brushes[i]) << i;
        EXPECT_TRUE(table.Entry(i).InUse);
    }
    EXPECT_EQ(table.Count(), 16u);
    EXPECT_FALSE(table.Entry(5).InUse);
    EXPECT_EQ(table.GetPen(16), 0u);
    EXPECT_EQ(table.GetBrush(-1), 0u);

    struct TCase {
        uint32_t Flag;
        uint16_t Index;
    };
    for (const TCase& c :
         {TCase{0x00800000, 0}, TCase{0x01000000, 1}, TCase{0x08000000, 2}, TCase{0x10000000, 3}, TCase{0x20000000, 4},
          TCase{0x00400000, 0xFFFE}, TCase{0x02000000, 0xFFFE}, TCase{0x30000000, 0xFFFE}, TCase{0, 0xFFFE}})
        EXPECT_EQ(TUPCmdFormatters::FlagToIndex(c.Flag), c.Index) << std::hex << c.Flag;

    table.SetFlagPenColor(0x08000000, 0x11);
    table.SetFlagBrushColor(0x08000000, 0x22);
    table.SetFlagPenColor(0x02000000, 0x33);
    EXPECT_EQ(table.GetPen(2), 0x11u);
    EXPECT_EQ(table.GetBrush(2), 0x22u);
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(table.GetPen(i), 0x33u);
    // A copy is independent of the table it came from.
    TUPCmdFormatters copy;
    copy.Assign(table);
    table.SetFlagPenColor(0x08000000, 0x44);
    EXPECT_EQ(copy.GetPen(2), 0x11u);
}

TEST(CmdFormatters, RegistrationFillsFreeEntriesThenGrowsByFive) {
    TUPCmdFormatters table;
    EXPECT_EQ(table.Register(1, 1), 5);
    EXPECT_EQ(table.Register(1, 1), 5);
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(table.Register(100 + i, 7), 6 + i);
    EXPECT_EQ(table.Register(500, 7), 21);
    EXPECT_EQ(table.Count(), 22u);
    EXPECT_EQ(table.Register(501, 7), 16);
    for (uint16_t i = 17; i <= 20; ++i)
        EXPECT_EQ(table.Register(600 + i, 7), i);
    EXPECT_EQ(table.Register(100, 7), 6);
    // A pair of zero colours finds the first free entry when no registered one has them.
    EXPECT_EQ(table.Register(0, 0), 22);
    EXPECT_EQ(table.Register(0, 0), 22);
}

TEST(CmdFormatters, TheTableStopsBeforeIndexesTurnNegative) {
    vaqtest::TLogCapture log(0x406);
    TUPCmdFormatters table;
    uint16_t last = 0;
    for (uint32_t i = 0; i < TUPCmdFormatters::MaxEntries - 5; ++i)
        last = table.Register(i + 1, 0xFF000000);
    EXPECT_EQ(last, TUPCmdFormatters::MaxEntries - 1);
    EXPECT_EQ(table.Count(), TUPCmdFormatters::MaxEntries);
    EXPECT_EQ(table.Register(0xABCDEF, 1), TUPCmdFormatters::NoFormatter);
    EXPECT_EQ(table.Register(0xABCDEE, 1), TUPCmdFormatters::NoFormatter);
    EXPECT_EQ(log.With(u"TUPCmdFormatters - table full").size(), 1u);
    // Known pairs still answer.
    EXPECT_EQ(table.Register(1, 0xFF000000), 5);
    EXPECT_LE(static_cast<int32_t>(last), INT16_MAX);
}

} // namespace cmdformatterstests
