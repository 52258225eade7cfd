// Devices of other makers and their units: the device kind and short stream, the unit's values, names, channels,
// audio-id ranges, its stream under a console, copies, and units and channels from damaged input.
#include "VAQPXData/Project/tests/Devices/DeviceKindTestSupport.h"

#include "VAQData/Filters/BinaryFilter.h"
#include "VAQPXData/Devices/ThirdPartyDevice.h"
#include "VAQPXData/Devices/ThirdPartyUnit.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/Ids/AudioIDProvider.h"

namespace thirdpartytests {

using namespace devkindtest;

bool Contains(const std::u16string& Text, const char16_t* Name) {
    return Text.find(Name) != std::u16string::npos;
}

// A console with the two root ranges of its audio address space, so that a unit's ranges get addresses.
class ThirdParty : public DeviceKindTest {
protected:
    void SetUp() override {
        DeviceKindTest::SetUp();
        Console = AddKind<TNetDevice>(13, ThirdPartyHolder);
        ASSERT_NE(Console, nullptr);
    }
    TThirdPartyUnit* AddTPUnit(TBaseDevice& Device, const char16_t* Label, uint32_t Inputs = 8, uint32_t Outputs = 4) {
        auto* Unit = dynamic_cast<TThirdPartyUnit*>(Device.GetThirdPartyUnits()->Add(InvalidIndex));
        EXPECT_NE(Unit, nullptr);
        if (Unit == nullptr)
            return nullptr;
        Unit->SetLabel(Label);
        Unit->CreateAudioIDRanges(Inputs, Outputs);
        return Unit;
    }
    static std::vector<std::u16string> Labels(TThirdPartyUnit& Unit) {
        std::vector<std::u16string> Result;
        for (uint32_t Index = 0; Index < Unit.Channels().Size(); ++Index)
            Result.push_back(dynamic_cast<TPXObject*>(Unit.Channels().GetByIndex(Index))->GetLabel());
        return Result;
    }

    static constexpr uint32_t ThirdPartyHolder = 218;
    TNetDevice* Console = nullptr;
};

TEST_F(ThirdParty, DeviceHasKindSixStreamsShortAndHasNoTreeChildren) {
    auto* Device = AddKind<TThirdPartyDevice>(10, 64);
    ASSERT_NE(Device, nullptr) << "list 10 makes devices of other makers";
    EXPECT_EQ(Device->GetDeviceKind(), 6);
    EXPECT_EQ(Device->GetTreeChildCount(), 0u);
    EXPECT_EQ(Device->GetTreeChild(0), nullptr);
    Device->InitNewDevice();
    EXPECT_EQ(Device->GetName(), u"Dummy_1");
    EXPECT_EQ(Device->GetDisplayName(), u"Dummy_1");

    const std::u16string Text = KindXMLText(WriteKind<TXMLFilter>(*Device));
    EXPECT_TRUE(Contains(Text, u"<Values>"));
    EXPECT_TRUE(Contains(Text, u"ForceLoadCounter"));
    EXPECT_FALSE(Contains(Text, u"<IOUnits>")) << "the short stream carries no units";
    auto* Copy = AddKind<TThirdPartyDevice>(10, 65);
    ASSERT_LT(ReadKind<TXMLFilter>(*Copy, WriteKind<TXMLFilter>(*Device)), bfrFirstError);
    EXPECT_EQ(Copy->GetName(), u"Dummy_1");
}

TEST_F(ThirdParty, UnitDeclaresItsValuesAndAnswersAsASelector) {
    TThirdPartyUnit* Unit = AddTPUnit(*Console, u"Stage");
    ASSERT_NE(Unit, nullptr);
    EXPECT_EQ(Unit->GetTypeTag(), u"Sel");
    EXPECT_EQ(Unit->GetEditFlags(), 1u);
    EXPECT_TRUE(IsSameClassID(*Unit->GetClassInfo()->GetClassID(), *FindPXClassID("TSelector")));
    EXPECT_TRUE(Unit->FindProperty(u"Label", false).IsValid());
    EXPECT_TRUE(Unit->SetAssignedUnit(u"Rack 2"));
    EXPECT_EQ(Unit->GetPropText(u"AssignedUnit", nullptr, u""), u"Rack 2");
    // The assigned unit keeps at most 127 characters.
    Unit->SetAssignedUnit(UnicodeString(300, u'x'));
    EXPECT_EQ(Unit->GetAssignedUnit().size(), 127u);

    Console->SetPropValue(u"Name", UnicodeString(u"Truck"));
    EXPECT_EQ(Unit->GetName(true), u"Truck.Stage");
    EXPECT_EQ(Unit->GetName(false), u"Stage");
    EXPECT_NE(Unit->GetItemIDProvider(), nullptr);
}

TEST_F(ThirdParty, ChannelsAreCountedPerDirectionInListOrder) {
    TThirdPartyUnit* Unit = AddTPUnit(*Console, u"Stage", 8, 4);
    ASSERT_NE(Unit, nullptr);
    ASSERT_EQ(Unit->GetAudioIDProviderCount(), 2u);
    IAudioIDProvider* In = Unit->GetAudioIDProviderAt(0);
    IAudioIDProvider* Out = Unit->GetAudioIDProviderAt(1);
    EXPECT_EQ(In->GetSize(), 8u);
    EXPECT_EQ(Out->GetSize(), 4u);
    EXPECT_EQ(In->GetType(), 63u);
    EXPECT_EQ(In->GetFormat(), 3u);
    EXPECT_FALSE(In->IsOutput());
    EXPECT_TRUE(Out->IsOutput());

    // A new channel goes to the list position of its index: in, out, in.
    ASSERT_NE(Unit->AddChannel(0, 0, u"Mic A"), nullptr);
    ASSERT_NE(Unit->AddChannel(1, 0, u"Mic B"), nullptr);
    ASSERT_NE(Unit->AddChannel(1, 1, u"Return"), nullptr);
    EXPECT_EQ(Labels(*Unit), (std::vector<std::u16string>{u"Mic A", u"Return", u"Mic B"}));
    auto* Third = dynamic_cast<TIOChannel*>(Unit->Channels().GetByIndex(2));
    EXPECT_EQ(dynamic_cast<TIOChannel*>(Unit->GetChannel(1, 0)), Third);
    EXPECT_EQ(Unit->CountChannels(1), 1u);
    EXPECT_EQ(Unit->CountChannels(0), 2u);
    EXPECT_EQ(Unit->GetChannel(2, 0), nullptr);

    // Ids: the range's base plus the index, bit 15 for outputs.
    auto* Return = dynamic_cast<TIOChannel*>(Unit->GetChannel(0, 1));
    EXPECT_EQ(Third->GetFirstAudioNumber(), In->GetAddr() + 1);
    EXPECT_EQ(Return->GetFirstAudioNumber(), (Out->GetAddr() + 1) | 0x8000u);
    EXPECT_EQ(Third->GetID(), In->GetAddr() + 1);

    // An existing index renames and re-numbers, and adds nothing.
    EXPECT_EQ(dynamic_cast<TIOChannel*>(Unit->AddChannel(1, 0, u"Mic C")), Third);
    EXPECT_EQ(Unit->Channels().Size(), 3u);
    EXPECT_EQ(Third->GetLabel(), u"Mic C");

    EXPECT_FALSE(Unit->DeleteChannel(5, 0));
    EXPECT_TRUE(Unit->DeleteChannel(0, 1));
    EXPECT_EQ(Unit->CountChannels(1), 0u);
    EXPECT_EQ(Labels(*Unit), (std::vector<std::u16string>{u"Mic A", u"Mic C"}));

    Unit->ResetIDs();
    EXPECT_EQ(Unit->GetAudioIDProviderCount(), 0u);
}

TEST_F(ThirdParty, AddChannelRefusesIndexesAndDirectionsOutsideTheRanges) {
    TThirdPartyUnit* Unit = AddTPUnit(*Console, u"Stage", 8, 4);
    ASSERT_NE(Unit, nullptr);
    struct TCase {
        uint32_t Index;
        uint8_t Direction;
    } Cases[] = {{8, 0}, {4, 1}, {100000, 0}, {0, 2}, {0, 255}};
    for (const TCase& Case : Cases) {
        EXPECT_EQ(Unit->AddChannel(Case.Index, Case.Direction, u"X"), nullptr) << Case.Index << "/" << +Case.Direction;
        EXPECT_EQ(Unit->GetChannel(0, Case.Direction > 1 ? Case.Direction : 0), nullptr);
        EXPECT_EQ(Unit->CountChannels(Case.Direction), 0u);
    }
    EXPECT_EQ(Unit->Channels().Size(), 0u);
    // A unit without ranges makes no channel.
    auto* Bare = dynamic_cast<TThirdPartyUnit*>(Console->GetThirdPartyUnits()->Add(InvalidIndex));
    EXPECT_EQ(Bare->AddChannel(0, 0, u"X"), nullptr);
}

TEST_F(ThirdParty, UnitStreamsUnderTheConsoleAndReadsBackEqual) {
    TThirdPartyUnit* Unit = AddTPUnit(*Console, u"Stage", 8, 4);
    ASSERT_NE(Unit, nullptr);
    Unit->SetAssignedUnit(u"Rack 2");
    Unit->AddChannel(0, 0, u"Mic A");
    Unit->AddChannel(0, 1, u"Return");

    const std::vector<uint8_t> UnitBytes = WriteKind<TBinaryFilter>(*Unit);
    const std::u16string Text = KindXMLText(WriteKind<TXMLFilter>(*Console));
    EXPECT_TRUE(Contains(Text, u"<ThirdPartyUnits>"));
    const std::u16string UnitText = KindXMLText(WriteKind<TXMLFilter>(*Unit));
    for (const char16_t* Name : {u"<Values>", u"Label", u"AssignedUnit", u"<APIDs>", u"<Channels>"})
        EXPECT_TRUE(Contains(UnitText, Name)) << UnicodeString(Name).ToUtf8();
    const std::u16string Values = KindXMLText(WriteKind<TXMLFilter>(*Unit, bffValuesOnly));
    EXPECT_TRUE(Contains(Values, u"AssignedUnit"));
    EXPECT_FALSE(Contains(Values, u"<Channels>"));
    EXPECT_FALSE(Contains(Values, u"<APIDs>"));

    auto* Other = AddKind<TNetDevice>(13, 219);
    auto* Read = dynamic_cast<TThirdPartyUnit*>(Other->GetThirdPartyUnits()->Add(InvalidIndex));
    ASSERT_LT(ReadKind<TBinaryFilter>(*Read, UnitBytes), bfrFirstError);
    EXPECT_EQ(WriteKind<TBinaryFilter>(*Read), UnitBytes);
    EXPECT_EQ(Read->GetAssignedUnit(), u"Rack 2");
    EXPECT_EQ(Labels(*Read), (std::vector<std::u16string>{u"Return", u"Mic A"}));
    EXPECT_EQ(Read->CountChannels(1), 1u);
}

TEST_F(ThirdParty, CopiesAreUnitsOfOtherMakersWithEqualBytes) {
    TThirdPartyUnit* Unit = AddTPUnit(*Console, u"Stage", 8, 4);
    ASSERT_NE(Unit, nullptr);
    Unit->AddChannel(2, 0, u"Mic");
    std::unique_ptr<TPXObject> Copy(dynamic_cast<TPXObject*>(Unit->Clone()));
    auto* Clone = dynamic_cast<TThirdPartyUnit*>(Copy.get());
    ASSERT_NE(Clone, nullptr) << "the copy is no selector";
    EXPECT_EQ(WriteKind<TBinaryFilter>(*Clone), WriteKind<TBinaryFilter>(*Unit));
    EXPECT_EQ(Clone->CountChannels(0), 1u);

    // A device copied through its stream makes its units by the list's class.
    auto* Other = AddKind<TNetDevice>(13, 219);
    ASSERT_LT(
        ReadKind<TBinaryFilter>(*Other->GetThirdPartyUnits(), WriteKind<TBinaryFilter>(*Console->GetThirdPartyUnits())),
        bfrFirstError);
    ASSERT_EQ(Other->GetThirdPartyUnits()->Size(), 1u);
    auto* Read = dynamic_cast<TThirdPartyUnit*>(Other->GetThirdPartyUnits()->GetByIndex(0));
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(WriteKind<TBinaryFilter>(*Read), WriteKind<TBinaryFilter>(*Unit));
}

TEST_F(ThirdParty, DamagedUnitStreamsReadWithoutHarm) {
    TThirdPartyUnit* Unit = AddTPUnit(*Console, u"Stage", 8, 4);
    ASSERT_NE(Unit, nullptr);
    Unit->AddChannel(0, 0, u"Mic");
    const std::vector<uint8_t> Bytes = WriteKind<TBinaryFilter>(*Unit);
    // Every cut of the stream and a flipped byte at every place: the read ends, no crash.
    for (size_t Cut = 0; Cut < Bytes.size(); Cut += 3) {
        auto* Target = dynamic_cast<TThirdPartyUnit*>(Console->GetThirdPartyUnits()->Add(InvalidIndex));
        ReadKind<TBinaryFilter>(*Target, std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Cut));
        std::vector<uint8_t> Flipped = Bytes;
        Flipped[Cut] ^= 0xA5;
        ReadKind<TBinaryFilter>(*Target, Flipped);
        Target->CountChannels(0);
        Target->GetChannel(0, 1);
        Console->GetThirdPartyUnits()->Delete(Target);
    }
    SUCCEED();
}

TEST_F(ThirdParty, ManyChannelsStayWithinTheRange) {
    TThirdPartyUnit* Unit = AddTPUnit(*Console, u"Big", 2000, 0);
    ASSERT_NE(Unit, nullptr);
    for (uint32_t Index = 0; Index < 2100; Index += 7)
        Unit->AddChannel(Index, 0, u"C");
    EXPECT_EQ(Unit->CountChannels(0), 286u) << "indexes 0..1995 in steps of 7";
    EXPECT_EQ(Unit->CountChannels(1), 0u);
}

} // namespace thirdpartytests
