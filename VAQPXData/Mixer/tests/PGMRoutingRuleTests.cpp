// Tests of the PGM routing rule's deny list outside a project: it keeps its two words through a read that streams
// nothing of the rule and through a clear, and writes them.
#include "TestSupport/PXTestDoubles.h"

#include "Platform/Streams.h"
#include "TestSupport/LogCapture.h"
#include "VAQPXData/Mixer/PGMRoutingRule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pgmroutingruletests {

namespace {

using namespace pxtest;

class PGMRoutingRule : public PXTest {};

int16_t ReadBytes(Pxd_ns::TPGMRoutingRule& Rule, const std::vector<uint8_t>& Bytes) {
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    return Rule.ReadFromStream(&Stream, nullptr);
}

TEST_F(PGMRoutingRule, KeepsBothDenyWordsWhenNothingOfItIsStreamed) {
    struct TCase {
        const char* Name;
        std::function<void(Pxd_ns::TPGMRoutingRule&)> Act;
    };
    // A root block of its 12-byte header alone (content size 0) reads without an error and streams nothing.
    const TCase Cases[] = {
        {"a root block without content",
         [](Pxd_ns::TPGMRoutingRule& Rule) { EXPECT_LT(ReadBytes(Rule, std::vector<uint8_t>(12, 0)), bfrFirstError); }},
        {"the same with a byte after it",
         [](Pxd_ns::TPGMRoutingRule& Rule) {
             EXPECT_LT(ReadBytes(Rule, {0, 0, 0, 0, 0, 0, 5, 5, 0, 0, 0, 0, 5}), bfrFirstError);
         }},
        {"a clear", [](Pxd_ns::TPGMRoutingRule& Rule) { Rule.Clear(); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Pxd_ns::TPGMRoutingRule Rule(nullptr);
        ASSERT_TRUE(Rule.SetDenyMask(0x0000000300000001ull));
        Case.Act(Rule);
        EXPECT_EQ(Rule.GetDenyWordCount(), 2u);
        EXPECT_EQ(Rule.GetDenyMask(), 0u);
        // What it writes carries the list: another rule reads both words back without padding them.
        Pxd_ns::TPGMRoutingRule Other(nullptr);
        ASSERT_TRUE(Other.SetDenyMask(0x0000000500000005ull));
        vaqtest::TLogCapture Log(0x2005);
        EXPECT_LT(ReadBytes(Other, BytesOf(Rule)), bfrFirstError);
        EXPECT_EQ(Other.GetDenyWordCount(), 2u);
        EXPECT_EQ(Other.GetDenyMask(), 0u);
        EXPECT_TRUE(Log.With(u"padded").empty());
    }
}

} // namespace

} // namespace pgmroutingruletests
