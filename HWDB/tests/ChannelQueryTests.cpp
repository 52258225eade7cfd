// Tests of the channel query over signal doubles: association and I/O-type filters, one-per rules, directions and audio
// types.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Core/HWChannelQuery.h"
#include "HWDB/Records/HWChannel.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

#include <memory>

// This file's own names, apart from those of the other test files built with it.
namespace channelquerytests {

using namespace hwdbtest;

namespace {

// A signal with its direction flag, audio type and channels.
class TSignalDouble : public THWInfo, public IHWQSignal {
public:
    TSignalDouble(uint32_t ioFlag, uint32_t type) : THWInfo(nullptr) {
        Bo_ns::TVAQPropertyInfoTypesEx Props[] = {Bo_ns::PropHeld(u"IOFlag", Bo_ns::ttypUInt32),
                                                  Bo_ns::PropHeld(u"Type", Bo_ns::ttypUInt32)};
        AddProperties(Props);
        SetPropValue(u"IOFlag", ioFlag);
        SetPropValue(u"Type", type);
    }
    // A channel with that label, association and I/O type.
    void AddChannel(const char16_t* label, uint16_t assoc, uint8_t ioType) {
        auto channel = std::make_unique<THWChannel>(nullptr);
        channel->SetID(static_cast<uint32_t>(channels_.size() + 1), Bo_ns::sidNotify);
        channel->SetPropValue(u"Label", UnicodeString(label));
        channel->SetPropValue(u"Assoc", assoc);
        channel->SetPropValue(u"IOType", ioType);
        channels_.push_back(std::move(channel));
    }
    IHWInfo* GetSignalInfo() override { return this; }
    void GetChannels(std::vector<IHWInfo*>& out) override {
        for (auto& c : channels_)
            out.push_back(c.get());
    }

private:
    std::vector<std::unique_ptr<THWChannel>> channels_;
};

std::vector<UnicodeString> Labels(const Bo_ns::TObjectsList& list) {
    std::vector<UnicodeString> labels;
    for (const auto& entry : list)
        labels.push_back(entry.GetName());
    return labels;
}

std::vector<UnicodeString> PartChannels(const std::vector<IHWQSignal*>& signals, const THWQChannels* query) {
    Bo_ns::TObjectsList list;
    ListQueriedPartChannels(signals, &list, query);
    return Labels(list);
}

using L = std::vector<UnicodeString>;

} // namespace

TEST_F(TDataCoreTest, ChannelQueryFiltersSignalsAndChannels) {
    TSignalDouble input(0, 5), madiOut(1, 63), madiIn(0, 0x13F);
    input.AddChannel(u"in1", 3, 14);
    input.AddChannel(u"in2", 4, 2);
    madiOut.AddChannel(u"out1", 3, 14);
    madiOut.AddChannel(u"out2", 3, 15);
    madiOut.AddChannel(u"out3", 7, 14);
    madiIn.AddChannel(u"min1", 9, 14);
    const std::vector<IHWQSignal*> part = {&input, &madiOut, &madiIn};

    // A query with nothing set lists what no query lists.
    const L all = {u"in1", u"in2", u"out1", u"out2", u"out3", u"min1"};
    THWQChannels empty;
    EXPECT_EQ(PartChannels(part, nullptr), all);
    EXPECT_EQ(PartChannels(part, &empty), all);
    EXPECT_EQ(empty.GetQueryValue(), 0u);

    // One per association number across the signals of a part; each signal listing starts afresh.
    THWQChannels unique;
    unique.SetUniqueAssoc(true);
    EXPECT_EQ(PartChannels(part, &unique), (L{u"in1", u"in2", u"out3", u"min1"}));
    Bo_ns::TObjectsList one;
    ListQueriedSignalChannels(&madiOut, &one, &unique);
    EXPECT_EQ(Labels(one), (L{u"out1", u"out3"}));
    EXPECT_EQ(one[1].id, 3u);
    ASSERT_NE(one[0].GetObject<IHWInfo>(), nullptr);

    // An empty I/O-type list lifts the restriction.
    THWQChannels types;
    const TIOTypeList none;
    types.SetIncludedIOTypes(&none);
    EXPECT_EQ(PartChannels(part, &types), all);
    const TIOTypeList fourteen = {14};
    types.SetIncludedIOTypes(&fourteen);
    EXPECT_EQ(PartChannels(part, &types), (L{u"in1", u"out1", u"out3", u"min1"}));

    // Directions: output signals only, then both again.
    THWQChannels direction;
    direction.SetDirection(static_cast<int32_t>(0x80000000));
    EXPECT_EQ(PartChannels(part, &direction), (L{u"out1", u"out2", u"out3"}));
    direction.SetDirection(0x40000000);
    EXPECT_EQ(PartChannels(part, &direction), (L{u"in1", u"in2", u"min1"}));
    direction.SetDirection(0);
    EXPECT_EQ(direction.GetIncludedDirections(), 0u);
    EXPECT_EQ(PartChannels(part, &direction), all);

    // The MADI check: output signals of audio type 63 (low byte), channels of I/O type 14.
    THWQChannels madi;
    madi.SetDirection(-1);
    const TATypeList audio = {63};
    madi.SetIncludedAudioTypes(&audio);
    madi.SetIncludedIOTypes(&fourteen);
    EXPECT_EQ(PartChannels(part, &madi), (L{u"out1", u"out3"}));
    THWQChannels audioOnly;
    audioOnly.SetIncludedAudioTypes(&audio);
    EXPECT_EQ(PartChannels(part, &audioOnly), (L{u"out1", u"out2", u"out3", u"min1"}));
}

} // namespace channelquerytests
