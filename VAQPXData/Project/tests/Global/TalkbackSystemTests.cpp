// Tests of the talkback system: defaults and limits, the change of the matrix device with its checks and the member
// limit, re-attaching after a read, the key colours, and the stream of the system and its members.
#include "VAQPXData/Project/tests/Global/TalkbackTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Audio/OverrideValue.h"

#include <gtest/gtest.h>

namespace talkbacksystemtests {

namespace {

using namespace talkbacktest;

constexpr int AnswerOK = 1;
constexpr int AnswerCancel = 2;

std::string Narrow(const std::vector<uint8_t>& Bytes) {
    std::string Text;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Text.push_back(static_cast<char>(Bytes[Index]));
    return Text;
}

TEST_F(TalkbackTest, ANewSystemHasItsDefaultsNoDeviceAndTheLimit) {
    EXPECT_EQ(UnicodeString(System->GetElemName()), u"TBS");
    EXPECT_EQ(System->GetDisplayName(), u"Talkback System");
    EXPECT_EQ(UnicodeString(Matrix().GetElemName()), u"TB_MATRIX");
    EXPECT_EQ(Matrix().GetDisplayName(), u"Talkback");
    EXPECT_EQ(System->GetPropValue<uint32_t>(u"IncomingIndicationTimeout"), 10u);
    EXPECT_EQ(System->GetPropValue<int32_t>(u"Threshold"), 0);
    EXPECT_EQ(System->GetPropValue<int32_t>(u"Release"), 3);
    EXPECT_EQ(System->GetPropValue<uint32_t>(u"LimiterOn"), 0u);
    EXPECT_EQ(System->GetMatrixDevice(), nullptr);
    EXPECT_EQ(System->GetMaxTalkbackSize(), 64u);
    TObjectsList Search;
    Search.FromCommaText(u"Label");
    EXPECT_TRUE(System->ListSearchProps(Search));
    EXPECT_EQ(Search.size(), 0u);
    EXPECT_EQ(Root->GetGlobalDataIntf()->GetTalkbackSystem(), static_cast<ITalkbackSystem*>(System));
}

TEST_F(TalkbackTest, TheLimitIsTheMatrixDevicesConstant) {
    auto* Override = dynamic_cast<TOverrideValue*>(Device->GetOverrideValues()->Add(InvalidIndex));
    ASSERT_NE(Override, nullptr);
    Override->SetPropValue(u"Label", UnicodeString(u"RESOURCE.MAX_TALKBACK_SIZE"));
    Override->SetPropValue(u"Value", 12);
    EXPECT_EQ(System->GetMaxTalkbackSize(), 64u);
    ASSERT_TRUE(SetMatrixDevice(Device->GetID()));
    EXPECT_EQ(System->GetMaxTalkbackSize(), 12u);
}

TEST_F(TalkbackTest, ChoosingADeviceGivesEveryMemberNewIDsThere) {
    for (int Index = 0; Index < 3; ++Index)
        AddMember();
    ASSERT_TRUE(SetMatrixDevice(Device->GetID()));
    EXPECT_EQ(Host.Shown, 0);
    for (uint32_t Index = 0; Index < 3; ++Index)
        EXPECT_TRUE(HasIDs(*Member(Index))) << Index;
    const uint32_t Allocated = Device->GetLogicAllocIDs()->size();
    // The same device again keeps the ids.
    const uint16_t Dest = Member(0)->GetDestProvider().GetLogicBase();
    ASSERT_TRUE(SetMatrixDevice(Device->GetID()));
    EXPECT_EQ(Member(0)->GetDestProvider().GetLogicBase(), Dest);
    EXPECT_TRUE(HasIDs(*Member(0)));
    // Another device: the ids move; the first device gives them back.
    TBaseDevice* Other = AddDevice(13, 65);
    const uint32_t OtherBefore = Other->GetLogicAllocIDs()->size();
    ASSERT_TRUE(SetMatrixDevice(Other->GetID()));
    EXPECT_EQ(Device->GetLogicAllocIDs()->size(), Allocated - 6);
    for (uint32_t Index = 0; Index < 3; ++Index) {
        EXPECT_TRUE(HasIDs(*Member(Index))) << Index;
        EXPECT_EQ(Member(Index)->GetDestProvider().GetDevice(), static_cast<IBaseDevice*>(Other));
    }
    // No device: no ids.
    ASSERT_TRUE(SetMatrixDevice(0));
    EXPECT_EQ(Member(0)->GetAudioIDProviderCount(), 0u);
    EXPECT_EQ(Member(0)->GetDestProvider().GetLogicBase(), 0);
    EXPECT_EQ(Other->GetLogicAllocIDs()->size(), OtherBefore);
}

TEST_F(TalkbackTest, MoreMembersThanTheLimitAskOnceAndKeepAllOnCancel) {
    for (int Index = 0; Index < 70; ++Index)
        ASSERT_NE(AddMember(), nullptr);
    const uint32_t Before = Device->GetLogicAllocIDs()->size();
    Host.Answer = AnswerCancel;
    EXPECT_TRUE(SetMatrixDevice(Device->GetID()));
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_EQ(System->GetMatrixDeviceNumber(), 0u);
    EXPECT_EQ(Members().Size(), 70u);
    EXPECT_EQ(Member(69)->GetNumber(), 70u);
    EXPECT_EQ(Device->GetLogicAllocIDs()->size(), Before);
}

TEST_F(TalkbackTest, MoreMembersThanTheLimitAreCutFromTheEndOnOK) {
    for (int Index = 0; Index < 70; ++Index)
        ASSERT_NE(AddMember(), nullptr);
    Mixer(0)->SetPropValue<uint32_t>(u"TalkbackMemberID", 66u);
    Mixer(1)->SetPropValue<uint32_t>(u"TalkbackMemberID", 64u);
    TTalkbackKey& Cut = AddKey(1, 70);
    SetEntry(0, 69, 1);
    SetEntry(63, 63, 1);
    const uint32_t Before = Device->GetLogicAllocIDs()->size();
    Host.Answer = AnswerOK;
    EXPECT_TRUE(SetMatrixDevice(Device->GetID()));
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_EQ(System->GetMatrixDevice(), static_cast<IBaseDevice*>(Device));
    ASSERT_EQ(Members().Size(), 64u);
    EXPECT_EQ(Member(63)->GetNumber(), 64u);
    const auto Rows = Table();
    ASSERT_EQ(Rows.size(), 64u);
    for (const auto& Row : Rows)
        ASSERT_EQ(Row.size(), 64u);
    EXPECT_EQ(Rows[63][63], 1);
    EXPECT_EQ(Mixer(0)->GetPropValue<uint32_t>(u"TalkbackMemberID"), 0u);
    EXPECT_EQ(Mixer(1)->GetPropValue<uint32_t>(u"TalkbackMemberID"), 64u);
    EXPECT_EQ(Cut.Source(), 1u);
    EXPECT_EQ(Cut.Dest(), 0u);
    for (uint32_t Index = 0; Index < 64; ++Index)
        ASSERT_TRUE(HasIDs(*Member(Index))) << Index;
    EXPECT_EQ(Device->GetLogicAllocIDs()->size(), Before + 128);
}

class TalkbackSmallDevice : public TalkbackTest {
protected:
    void SetUp() override {
        LogicAddresses = 5;
        TalkbackTest::SetUp();
    }
};

TEST_F(TalkbackSmallDevice, ADeviceWithoutRoomForTheMembersIsRefused) {
    for (int Index = 0; Index < 3; ++Index)
        AddMember();
    EXPECT_TRUE(SetMatrixDevice(Device->GetID()));
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_EQ(System->GetMatrixDeviceNumber(), 0u);
    EXPECT_EQ(Members().Size(), 3u);
    EXPECT_EQ(Member(0)->GetAudioIDProviderCount(), 0u);
    // One member fits.
    Members().Resize(1);
    EXPECT_TRUE(SetMatrixDevice(Device->GetID()));
    EXPECT_EQ(System->GetMatrixDevice(), static_cast<IBaseDevice*>(Device));
}

TEST_F(TalkbackTest, KeyColoursPackColourAndFlashing) {
    System->SetKeyColor(2, 0x85);
    EXPECT_EQ(System->GetKeyColor(2), 0x85);
    EXPECT_EQ(System->GetKeyColor(1), 0x00);
    System->SetKeyColor(2, 0x05);
    EXPECT_EQ(System->GetKeyColor(2), 0x05);
    System->SetKeyColor(3, 0x2A);
    EXPECT_EQ(System->GetKeyColor(3), 0x2A);
    // Unknown entries: 0 and nothing changed.
    for (uint32_t Entry : {0u, 4u, 70000u}) {
        System->SetKeyColor(Entry, 0x81);
        EXPECT_EQ(System->GetKeyColor(Entry), 0x00) << Entry;
    }
    EXPECT_EQ(System->GetKeyColor(2), 0x05);
    EXPECT_EQ(System->GetKeyColor(3), 0x2A);
}

TEST_F(TalkbackTest, TheStreamCarriesValuesColoursAndMatrixAndReadsBack) {
    ASSERT_TRUE(SetMatrixDevice(Device->GetID()));
    AddMember(u"Host");
    AddMember(u"Guest");
    AddMember(u"Studio");
    Members().Delete(static_cast<uint32_t>(1));
    SetEntry(0, 1, 0x81);
    SetEntry(1, 0, 0x43);
    System->SetPropValue<uint32_t>(u"Release", 7u);
    System->SetPropValue<uint32_t>(u"LimiterOn", 1u);
    System->SetKeyColor(1, 0x83);
    const uint16_t Dest = Member(1)->GetDestProvider().GetLogicBase();
    const std::string Text = Narrow(WriteObject<TXMLFilter>(*System));
    for (const char* Part : {"Values", "MatrixDeviceID", "LimiterOn", "IncomingIndicationTimeout", "Threshold",
                             "Release", "KeyColors", "Matrix", "Members", "Entries", "ObjectLabel",
                             "DestLogicProviderID", "SrcLogicProviderID", "RedLightLogic", "APIDs"})
        EXPECT_NE(Text.find(Part), std::string::npos) << Part;
    EXPECT_LT(Text.find("KeyColors"), Text.find("Matrix\""));
    const std::string Plain = Narrow(WriteObject<TXMLFilter>(*System, bffValuesOnly));
    EXPECT_EQ(Plain.find("KeyColors"), std::string::npos);
    EXPECT_EQ(Plain.find("Members"), std::string::npos);

    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*System);
    Members().Resize(0);
    System->SetKeyColor(1, 0);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*System, Bytes), bfrFirstError);
    const uint32_t Allocated = Device->GetLogicAllocIDs()->size();
    vaqtest::TLogCapture Log(0x2005);
    System->Reinit();
    EXPECT_EQ(Log.With(u"TTalkbackSystem::Reinit : TBD = ").size(), 1u);
    EXPECT_EQ(Device->GetLogicAllocIDs()->size(), Allocated);
    ASSERT_EQ(Members().Size(), 2u);
    EXPECT_EQ(Member(0)->GetOwnLabel().GetText(), u"Host");
    EXPECT_EQ(Member(1)->GetNumber(), 3u);
    EXPECT_EQ(Member(1)->GetDestProvider().GetLogicBase(), Dest);
    EXPECT_TRUE(HasIDs(*Member(1)));
    EXPECT_EQ(Table(), (std::vector<std::vector<int>>{{0, 0x81}, {0x43, 0}}));
    EXPECT_EQ(System->GetPropValue<uint32_t>(u"Release"), 7u);
    EXPECT_EQ(System->GetPropValue<uint32_t>(u"LimiterOn"), 1u);
    EXPECT_EQ(System->GetKeyColor(1), 0x83);
    EXPECT_EQ(System->GetMatrixDevice(), static_cast<IBaseDevice*>(Device));
}

TEST_F(TalkbackTest, TheProjectsAfterLoadStepReattachesTheMembers) {
    ASSERT_TRUE(SetMatrixDevice(Device->GetID()));
    AddMember();
    AddMember();
    const uint16_t Dest = Member(1)->GetDestProvider().GetLogicBase();
    const uint32_t Allocated = Device->GetLogicAllocIDs()->size();
    vaqtest::TLogCapture Log(0x2005);
    Root->ReInitAfterLoad();
    EXPECT_EQ(Log.With(u"TTalkbackSystem::Reinit : TBD = ").size(), 1u);
    EXPECT_EQ(Device->GetLogicAllocIDs()->size(), Allocated);
    EXPECT_EQ(Member(1)->GetDestProvider().GetLogicBase(), Dest);
    EXPECT_TRUE(HasIDs(*Member(1)));
}

TEST_F(TalkbackTest, AMatrixDeviceThatIsGoneGivesNoDevice) {
    TBaseDevice* Other = AddDevice(13, 65);
    ASSERT_TRUE(SetMatrixDevice(Other->GetID()));
    AddMember();
    Root->GetNetDevices()->Delete(Other);
    EXPECT_EQ(System->GetMatrixDevice(), nullptr);
    EXPECT_EQ(Member(0)->GetLogicProviderCount(0), 0u);
    EXPECT_EQ(Member(0)->GetDevice(), nullptr);
    vaqtest::TLogCapture Log(0x2005);
    System->Reinit();
    EXPECT_EQ(Log.With(u"TBD = (NONE)").size(), 1u);
    EXPECT_EQ(System->GetTalkbackMemberCount(), 1u);
}

} // namespace

} // namespace talkbacksystemtests
