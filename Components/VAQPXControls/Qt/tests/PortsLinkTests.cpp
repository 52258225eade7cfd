// The ports frame's test of a port pair against the project's device links, on units of link parts imported from XML.
#include "Components/VAQPXControls/Qt/VAQObjectEditor/PortsFrame.h"
#include "VAQPXData/Project/tests/Devices/DeviceLinkTestSupport.h"

#include <gtest/gtest.h>

namespace portslinktests {

using namespace devicelinktest;

namespace {

class PortsPairLinks : public DeviceLinkTest {
protected:
    void SetUp() override {
        DeviceLinkTest::SetUp();
        Near = AddLinkUnit(*Device, 10, LinkMadiType, 0);
        FarUnit = AddLinkUnit(*Far, 20, LinkMadiType, 0);
    }
    TIOUnit* Near = nullptr;
    TIOUnit* FarUnit = nullptr;
};

} // namespace

TEST_F(PortsPairLinks, APairIsLinkedOnlyWhenBothItsDirectionsAre) {
    TAudioID* output = FirstID(Nth(Near, 0, true));
    TAudioID* input = FirstID(Nth(Near, 0, false));
    ASSERT_NE(output, nullptr);
    ASSERT_NE(input, nullptr);
    // No link yet; no device links at all.
    EXPECT_FALSE(Vaqobjecteditor_ns::IsPortPairLinked(Links.get(), *output));
    EXPECT_FALSE(Vaqobjecteditor_ns::IsPortPairLinked(nullptr, *output));
    // The near unit sends to the far one: one direction of the pair only.
    ASSERT_TRUE(Links->AddLink(Prepare(Near, FarUnit, 2)));
    EXPECT_FALSE(Vaqobjecteditor_ns::IsPortPairLinked(Links.get(), *output));
    EXPECT_FALSE(Vaqobjecteditor_ns::IsPortPairLinked(Links.get(), *input));
    // And receives from it: the pair is taken, asked from either of its ids.
    ASSERT_TRUE(Links->AddLink(Prepare(FarUnit, Near, 2)));
    EXPECT_TRUE(Vaqobjecteditor_ns::IsPortPairLinked(Links.get(), *output));
    EXPECT_TRUE(Vaqobjecteditor_ns::IsPortPairLinked(Links.get(), *input));
    // An id without counterpart or an empty id is never linked.
    TAudioID empty(0u, 0u);
    EXPECT_FALSE(Vaqobjecteditor_ns::IsPortPairLinked(Links.get(), empty));
    TAudioID stray(0x7F00FFFFu, 0u);
    EXPECT_FALSE(Vaqobjecteditor_ns::IsPortPairLinked(Links.get(), stray));
}

} // namespace portslinktests
