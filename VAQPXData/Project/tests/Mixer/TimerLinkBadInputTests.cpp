// Bad input of mixer timers, control links and automix groups read from streams: timer option words of any bit
// pattern, a link with very many conditions, an over-long host, a group numbered past the letters or without its
// plug-in.
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Devices/ControlLink.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Mixer/AutomixGroup.h"
#include "VAQPXData/Mixer/MixerTimer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace timerlinkbadinputtests {

namespace {

using namespace devicetest;

class TimerLinkBadInput : public DeviceTest {};

TEST_F(TimerLinkBadInput, TimerOptionWordsOfAnyPatternRoundTrip) {
    std::vector<uint32_t> Patterns = {0, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 0xFFFFFFF5};
    for (uint32_t Bit = 0; Bit < 32; ++Bit)
        Patterns.push_back(uint32_t{1} << Bit);
    for (uint32_t Low = 0; Low < 256; ++Low)
        Patterns.push_back(0xA5A5A500 | Low);
    for (uint32_t Options : Patterns) {
        TMixerTimer Timer(nullptr);
        Timer.SetPropValue(u"Options", Options);
        TMixerTimer Read(nullptr);
        ASSERT_LT(ReadObject<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(Timer)), bfrFirstError) << Options;
        EXPECT_EQ(Read.GetOptions(), Options);
        EXPECT_EQ(Read.GetPropValue<uint32_t>(u"TimerMode"), Options & 7) << Options;
        EXPECT_EQ(Read.GetPropValue<uint32_t>(u"StopAtZero"), Options >> 3 & 1) << Options;
    }
}

TEST_F(TimerLinkBadInput, TenThousandConditionsAreReadBack) {
    TControlLink Link(nullptr);
    for (uint32_t Index = 0; Index < 10000; ++Index)
        ASSERT_NE(Link.GetConditions()->Add(InvalidIndex), nullptr);
    TControlLink Read(nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(Link)), bfrFirstError);
    EXPECT_EQ(Read.GetConditions()->Size(), 10000u);
}

TEST_F(TimerLinkBadInput, HostAndAddressInputThatIsRefusedLeavesTheValue) {
    TControlLinkCondition Condition(nullptr);
    ASSERT_EQ(Condition.SetPropValue(u"RemoteAddress", UnicodeString(u"10.0.0.5")), prTaken);
    for (const char16_t* Text : {u"192.168.1.300", u"10.0.0", u"a.b.c.d", u"1.2.3.4.5", u"-1.0.0.0", u""})
        Condition.SetPropValue(u"RemoteAddress", UnicodeString(Text));
    EXPECT_EQ(Condition.GetPropValue<uint32_t>(u"RemoteAddress"), 0x0A000005u);
    Condition.SetPropValue(u"RemoteHost", UnicodeString(std::u16string(5000, u'h')));
    TControlLinkCondition Read(nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(Condition)), bfrFirstError);
    EXPECT_LE(Read.GetPropText(u"RemoteHost", nullptr, u"").size(), 255u);
    EXPECT_EQ(Read.GetPropValue<uint32_t>(u"RemoteAddress"), 0x0A000005u);
}

TEST_F(TimerLinkBadInput, GroupsPastTheLettersOrWithoutPlugin) {
    TBaseDevice* Device = AddDevice();
    TAutomixGroup Group(Device);
    Group.SetID(0xFFFFFFFF, sidQuiet);
    EXPECT_EQ(Group.GetLabel(), u"(AMX Group ?)");
    EXPECT_NO_THROW(Group.UpdatePluginGroupNumber());
    // Values only: the stream carries no plug-in; reading it keeps a usable group.
    TAutomixGroup Read(Device);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(Group, bffValuesOnly)), bfrFirstError);
    EXPECT_NO_THROW(Read.UpdatePluginGroupNumber());
    if (IDSPPlugin* Plugin = Read.GetPlugin()) {
        EXPECT_EQ(Plugin->GetPluginType(), 61u);
    }
}

} // namespace

} // namespace timerlinkbadinputtests
