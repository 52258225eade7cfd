// Tests of the signal record: the signal word, channels read from XML, the range growth, channel coverage and
// streaming.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Expr/StringParser.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWSignal.h"
#include "Platform/XmlDocument.h"

#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace signaltests {

using namespace hwdbtest;

namespace {

class TSignalTest : public THWDBTest {
protected:
    THWChannel* AddChannel(THWSignal& signal, const std::u16string& xml) {
        Platform::TXmlDocument doc;
        EXPECT_TRUE(doc.LoadXml(xml));
        return signal.AddChannel(doc.DocumentElement());
    }
    uint32_t RangeOf(THWSignal& signal) { return signal.GetPropValue<uint32_t>(u"Range"); }
};

} // namespace

TEST_F(TSignalTest, SignalWordHoldsTheFourValues) {
    THWSignal signal(nullptr);
    EXPECT_EQ(signal.GetSignalWord(), 0u);
    signal.SetPropValue(u"Range", 5u);
    signal.SetPropValue(u"StaticRange", 1u);
    signal.SetPropValue(u"IOFlag", 1u);
    signal.SetPropValue(u"Type", 3u);
    EXPECT_EQ(signal.GetSignalWord(), 0x0003C005u);
    signal.SetPropValue(u"Range", 8u);
    EXPECT_EQ(signal.GetDisplayName(), u"Signal Type 3 Range 8");
    // A range beyond its 14 bits is not taken.
    signal.SetPropValue(u"Range", 16384u);
    EXPECT_LE(RangeOf(signal), 16383u);
}

TEST_F(TSignalTest, StreamsValuesThenChannelsAndOnlyValuesWithFlag800) {
    THWSignal signal(nullptr);
    signal.SetPropValue(u"Type", 3u);
    AddChannel(signal, u"<CHANNEL Name=\"L\" Offset=\"0\"/>");
    // The four values share the signal word, which the property system streams once.
    const UnicodeString text = signal.GetDebugText(&Bo_ns::HWInfoFileVersion);
    const size_t values = text.find(u"<Values");
    const size_t channels = text.find(u"<Channels");
    ASSERT_NE(values, UnicodeString::npos);
    ASSERT_NE(channels, UnicodeString::npos);
    EXPECT_LT(values, channels);
    THWSignal copy(nullptr);
    ASSERT_LE(RoundTrip(signal, copy), 0);
    EXPECT_EQ(copy.GetSignalWord(), signal.GetSignalWord());
    ASSERT_EQ(copy.GetChannels()->Size(), 1u);
    EXPECT_EQ(copy.GetChannels()->GetRecord(1)->GetDisplayName(), u"L");

    THWSignal valuesOnly(nullptr);
    ASSERT_LE(RoundTrip(signal, valuesOnly, Bo_ns::bffValuesOnly), 0);
    EXPECT_EQ(valuesOnly.GetSignalWord(), signal.GetSignalWord());
    EXPECT_EQ(valuesOnly.GetChannels()->Size(), 0u);
}

TEST_F(TSignalTest, ChannelWithoutAttributesTakesTheDefaults) {
    THWSignal signal(nullptr);
    signal.SetPropValue(u"IOFlag", 1u);
    THWChannel* channel = AddChannel(signal, u"<CHANNEL/>");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetID(), 1u);
    // The channel keeps the markers as its own fields allow; compare with setting them directly.
    THWChannel direct(nullptr);
    direct.SetPropValue(u"Offset", HWAttrAbsent);
    direct.SetPropValue(u"Format", HWAttrAbsent);
    EXPECT_EQ(channel->GetPropValue<int32_t>(u"Offset"), direct.GetPropValue<int32_t>(u"Offset"));
    EXPECT_EQ(channel->GetPropValue<int32_t>(u"Format"), direct.GetPropValue<int32_t>(u"Format"));
    EXPECT_EQ(channel->GetPropText(u"Label", nullptr, u"x"), u"");
    EXPECT_EQ(channel->GetPropValue<int32_t>(u"IOFlag"), 1);
    const struct {
        const char16_t* name;
        int32_t value;
    } expected[] = {{u"IOType", 0}, {u"Assoc", 0}, {u"Range", 2}, {u"ChGroup", 0}, {u"DisplayOrder", 1}};
    for (const auto& e : expected)
        EXPECT_EQ(channel->GetPropValue<int32_t>(e.name), e.value) << Platform::Utf16ToUtf8(e.name);
    EXPECT_EQ(channel->GetPropValue<int8_t>(u"Headroom"), -9);
    EXPECT_EQ(channel->GetPropValue<int8_t>(u"MaxLevel"), 18);

    // Ids go one above the highest in use.
    EXPECT_EQ(AddChannel(signal, u"<CHANNEL/>")->GetID(), 2u);
    channel->SetID(10, Bo_ns::sidNotify);
    THWChannel* next = AddChannel(signal, u"<CHANNEL/>");
    EXPECT_EQ(next->GetID(), 11u);
    EXPECT_EQ(next->GetPropValue<int32_t>(u"DisplayOrder"), 11);
}

TEST_F(TSignalTest, ChannelAttributesAreReadWithoutRegardToCase) {
    THWSignal signal(nullptr);
    THWChannel* channel = AddChannel(
        signal,
        u"<CHANNEL name=\"Left\" OFFSET=\"4\" range=\"4\" Type=\"5\" Assoc=\"9\" Headroom=\"-3\" MaxLevel=\"12\" "
        u"CHGROUP=\"3\" Order=\"7\"/>");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetDisplayName(), u"Left");
    const struct {
        const char16_t* name;
        int32_t value;
    } expected[] = {{u"Offset", 4}, {u"Range", 4},   {u"IOType", 5},
                    {u"Assoc", 9},  {u"ChGroup", 3}, {u"DisplayOrder", 7}};
    for (const auto& e : expected)
        EXPECT_EQ(channel->GetPropValue<int32_t>(e.name), e.value) << Platform::Utf16ToUtf8(e.name);
    EXPECT_EQ(channel->GetPropValue<int8_t>(u"Headroom"), -3);
    EXPECT_EQ(channel->GetPropValue<int8_t>(u"MaxLevel"), 12);
    EXPECT_EQ(RangeOf(signal), 8u);
}

TEST_F(TSignalTest, RangeFollowsTheLastChannelOfANonStaticSignal) {
    THWSignal forward(nullptr);
    AddChannel(forward, u"<CHANNEL Offset=\"0\" Range=\"2\"/>");
    EXPECT_EQ(RangeOf(forward), 2u);
    AddChannel(forward, u"<CHANNEL Offset=\"2\" Range=\"2\"/>");
    EXPECT_EQ(RangeOf(forward), 4u);

    THWSignal backward(nullptr);
    AddChannel(backward, u"<CHANNEL Offset=\"2\" Range=\"2\"/>");
    AddChannel(backward, u"<CHANNEL Offset=\"0\" Range=\"2\"/>");
    EXPECT_EQ(RangeOf(backward), 2u);

    // A channel without width leaves the range; a static range never follows the channels.
    AddChannel(backward, u"<CHANNEL Offset=\"6\" Range=\"0\"/>");
    EXPECT_EQ(RangeOf(backward), 2u);
    THWSignal fixed(nullptr);
    fixed.SetPropValue(u"StaticRange", 1u);
    fixed.SetPropValue(u"Range", 3u);
    AddChannel(fixed, u"<CHANNEL Offset=\"8\" Range=\"2\"/>");
    EXPECT_EQ(RangeOf(fixed), 3u);
}

TEST_F(TSignalTest, HostileOffsetsAndRangesNeverOverflow) {
    for (const char16_t* offset : {u"0x7FFFFFFA", u"-1", u"2147483648", u"/", u"*", u"65535", u"junk"}) {
        THWSignal signal(nullptr);
        const std::u16string xml = std::u16string(u"<CHANNEL Offset=\"") + offset + u"\" Range=\"65535\"/>";
        ASSERT_NE(AddChannel(signal, xml), nullptr);
        EXPECT_LE(RangeOf(signal), 16383u) << Platform::Utf16ToUtf8(offset);
        EXPECT_FALSE(signal.HasChannel(0xFFFFFFFFu));
    }
}

TEST_F(TSignalTest, ChannelCoversItsEvenStartUpToItsRangeBelowTheSignalRange) {
    THWSignal signal(nullptr);
    signal.SetPropValue(u"StaticRange", 1u);
    signal.SetPropValue(u"Range", 8u);
    AddChannel(signal, u"<CHANNEL Offset=\"5\" Range=\"2\"/>");
    EXPECT_FALSE(signal.HasChannel(3));
    EXPECT_TRUE(signal.HasChannel(4));
    EXPECT_TRUE(signal.HasChannel(5));
    EXPECT_FALSE(signal.HasChannel(6));
    signal.SetPropValue(u"Range", 5u);
    EXPECT_TRUE(signal.HasChannel(4));
    EXPECT_FALSE(signal.HasChannel(5));
}

TEST_F(TSignalTest, OptionsSetValuesOfTheChannelOnly) {
    THWSignal signal(nullptr);
    THWChannel* channel = AddChannel(signal, u"<CHANNEL Options=\"$SRC:1\"/>");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetPropValue<int32_t>(u"SRC"), 1);
}

} // namespace signaltests
