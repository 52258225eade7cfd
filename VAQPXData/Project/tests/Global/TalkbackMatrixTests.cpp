// Tests of the talkback members and their matrix: identity and ids in the matrix device, the entry toggles with their
// undo steps, the list rows, the keys' connections, adding and removing members, and the import of members.
#include "VAQPXData/Project/tests/Global/TalkbackTestSupport.h"

#include <gtest/gtest.h>

namespace talkbackmatrixtests {

namespace {

using namespace talkbacktest;

using TTable = std::vector<std::vector<int>>;

TEST_F(TalkbackTest, AMemberOfTheMatrixDeviceHasItsNumberAndIDsThere) {
    ASSERT_TRUE(SetMatrixDevice(Device->GetID()));
    ASSERT_EQ(System->GetMatrixDevice(), static_cast<IBaseDevice*>(Device));
    TTalkbackMember* First = AddMember(u"Host");
    TTalkbackMember* Second = AddMember(u"Guest");
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(First->GetNumber(), 1u);
    EXPECT_EQ(Second->GetNumber(), 2u);
    EXPECT_EQ(First->GetTypeTag(), u"Talk\\back\\");
    EXPECT_EQ(First->GetTypeTag().size(), 10u);
    EXPECT_EQ(First->GetDevice(), static_cast<IBaseDevice*>(Device));
    EXPECT_EQ(First->GetMatrixDevice(), static_cast<IBaseDevice*>(Device));
    // Five properties in their order.
    TObjectsList Names;
    First->ListProperties(Names, false);
    ASSERT_GE(Names.size(), 5u);
    const char16_t* Expected[] = {u"Label", u"Source", u"RedLightLogic", u"DestLogicProviderID", u"SrcLogicProviderID"};
    for (uint32_t Index = 0; Index < 5; ++Index)
        EXPECT_EQ(Names[Index].GetName(), Expected[Index]) << Index;
    // Two logic providers (21 destination, 20 source) and one audio provider of kind 17 in the device.
    ASSERT_EQ(First->GetLogicProviderCount(0), 2u);
    EXPECT_EQ(First->GetLogicProvider(0, 0)->GetLogicKind(), 21);
    EXPECT_EQ(First->GetLogicProvider(1, 0)->GetLogicKind(), 20);
    EXPECT_EQ(First->GetLogicProvider(2, 0), nullptr);
    EXPECT_TRUE(HasIDs(*First));
    EXPECT_TRUE(HasIDs(*Second));
    EXPECT_NE(First->GetDestProvider().GetLogicBase(), Second->GetDestProvider().GetLogicBase());
    auto* Audio = dynamic_cast<TAudioIDProvider*>(First->GetAudioIDProviderAt(0));
    ASSERT_NE(Audio, nullptr);
    EXPECT_EQ(Audio->GetType(), TTalkbackMember::AudioKind);
    EXPECT_EQ(Audio->GetFormat(), 0u);
    EXPECT_EQ(Audio->GetDevice(), static_cast<IBaseDevice*>(Device));
    // The device hosts the system and finds its members; another device does neither.
    TBaseDevice* Other = AddDevice(13, 65);
    EXPECT_EQ(Device->GetHostedTalkbackSystem(), static_cast<ITalkbackSystem*>(System));
    EXPECT_EQ(Device->FindTalkbackMember(2), static_cast<IPXObject*>(Second));
    EXPECT_EQ(Device->FindTalkbackMember(3), nullptr);
    EXPECT_EQ(Other->GetHostedTalkbackSystem(), nullptr);
    EXPECT_EQ(Other->FindTalkbackMember(1), nullptr);
    EXPECT_EQ(System->GetTalkbackMemberCount(), 2u);
    EXPECT_EQ(System->GetTalkbackMemberID(1), 2u);
    EXPECT_EQ(System->GetTalkbackMemberID(2), 0u);
}

TEST_F(TalkbackTest, WithoutAMatrixDeviceMembersHaveNoIDs) {
    TTalkbackMember* Made = AddMember();
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetNumber(), 1u);
    EXPECT_EQ(Made->GetDevice(), nullptr);
    EXPECT_EQ(Made->GetLogicProviderCount(0), 0u);
    EXPECT_EQ(Made->GetLogicProvider(0, 0), nullptr);
    EXPECT_EQ(Made->GetAudioIDProviderCount(), 0u);
    EXPECT_EQ(Made->GetDestProvider().GetLogicBase(), 0);
    EXPECT_EQ(Device->GetHostedTalkbackSystem(), nullptr);
}

TEST_F(TalkbackTest, ConnectionTogglesFollowTheStatesAndRecordOneStepEach) {
    AddMember();
    AddMember();
    struct TCase {
        uint8_t Before;
        uint8_t After;
        const char16_t* Text;
    };
    const TCase Cases[] = {
        {0x00, 0x01, u"Make"},   {0xC0, 0x01, u"Make"},   {0x01, 0x00, u"Remove"},
        {0x02, 0x00, u"Remove"}, {0x43, 0x00, u"Remove"}, {0x05, 0x05, nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Before);
        SetEntry(0, 1, Case.Before);
        EXPECT_EQ(StepsOf([&] { Matrix().ToggleConnection(0, 1); }), Case.Text != nullptr ? 1u : 0u);
        EXPECT_EQ(Matrix().GetEntry(0, 1), Case.After);
        if (Case.Text != nullptr) {
            EXPECT_EQ(LastAction, Case.Text);
        }
    }
    // Priority (bit 7) and list entry (bit 6) toggle alone.
    SetEntry(1, 0, 0x01);
    EXPECT_EQ(StepsOf([&] { Matrix().TogglePriority(1, 0); }), 1u);
    EXPECT_EQ(Matrix().GetEntry(1, 0), 0x81);
    EXPECT_EQ(LastAction, u"Set");
    EXPECT_EQ(StepsOf([&] { Matrix().TogglePriority(1, 0); }), 1u);
    EXPECT_EQ(Matrix().GetEntry(1, 0), 0x01);
    EXPECT_EQ(LastAction, u"Unset");
    EXPECT_EQ(StepsOf([&] { Matrix().ToggleListEntry(1, 0); }), 1u);
    EXPECT_EQ(Matrix().GetEntry(1, 0), 0x41);
    EXPECT_EQ(LastAction, u"Add");
    EXPECT_EQ(StepsOf([&] { Matrix().ToggleListEntry(1, 0); }), 1u);
    EXPECT_EQ(Matrix().GetEntry(1, 0), 0x01);
    EXPECT_EQ(LastAction, u"Remove");
}

TEST_F(TalkbackTest, IndexesPastTheTableChangeNothing) {
    AddMember();
    AddMember();
    SetEntry(0, 0, 0x01);
    const TTable Before = Table();
    // A column past the row does not fall back to entry 0.
    for (auto [Row, Column] : {std::pair<uint32_t, uint32_t>{2, 0}, {0, 2}, {7, 9}}) {
        SCOPED_TRACE(Row * 10 + Column);
        EXPECT_EQ(Matrix().GetEntry(Row, Column), 0);
        EXPECT_EQ(StepsOf([&] {
                      Matrix().ToggleConnection(Row, Column);
                      Matrix().TogglePriority(Row, Column);
                      Matrix().ToggleListEntry(Row, Column);
                  }),
                  0u);
    }
    Matrix().ClearListRow(2);
    Matrix().SetListRow(2);
    Matrix().ListKeyConnectionsRow(9);
    EXPECT_EQ(Table(), Before);
}

TEST_F(TalkbackTest, ListRowsSetClearAndFollowTheKeysWithoutSteps) {
    for (int Index = 0; Index < 4; ++Index)
        AddMember();
    const uint8_t Row[] = {0x00, 0x41, 0x02, 0x43};
    for (uint32_t Column = 0; Column < 4; ++Column)
        SetEntry(1, Column, Row[Column]);
    EXPECT_EQ(StepsOf([&] { Matrix().SetListRow(1); }), 0u);
    EXPECT_EQ(Table()[1], (std::vector<int>{0x40, 0x41, 0x42, 0x43}));
    Matrix().ClearListRow(1);
    // An entry without connection keeps its list bit.
    EXPECT_EQ(Table()[1], (std::vector<int>{0x40, 0x01, 0x02, 0x03}));
    SetEntry(1, 1, 0x41);
    SetEntry(1, 0, 0x00);
    EXPECT_EQ(StepsOf([&] { Matrix().ListKeyConnectionsRow(1); }), 0u);
    EXPECT_EQ(Table()[1], (std::vector<int>{0x00, 0x01, 0x42, 0x43}));
}

TEST_F(TalkbackTest, RemovingAKeyConnectionClearsTheKeysThatMadeIt) {
    AddMember();
    AddMember();
    TTalkbackKey& Maker = AddKey(1, 2);
    TTalkbackKey& Reverse = AddKey(2, 1);
    TTalkbackKey& Plain = AddKey(1, 2, false);
    Matrix().SyncKeyConnections();
    EXPECT_EQ(Matrix().GetEntry(0, 1), 3);
    EXPECT_EQ(StepsOf([&] { Matrix().ToggleConnection(0, 1); }), 1u);
    EXPECT_EQ(Matrix().GetEntry(0, 1), 0);
    EXPECT_EQ(Maker.Source(), 0u);
    EXPECT_EQ(Maker.Dest(), 0u);
    EXPECT_EQ(Reverse.Source(), 2u);
    EXPECT_EQ(Plain.Source(), 1u);
    Matrix().ToggleConnection(0, 1);
    EXPECT_EQ(Matrix().GetEntry(0, 1), 1);
}

TEST_F(TalkbackTest, SyncTakesTheKeysOverTheMatrixStates) {
    for (int Index = 0; Index < 3; ++Index)
        AddMember();
    SetEntry(0, 1, 0x82);
    SetEntry(0, 2, 0x43);
    SetEntry(1, 0, 0x01);
    SetEntry(2, 2, 0xC0);
    Matrix().SyncKeyConnections();
    // Without keys: 2 -> 1, 3 -> 0, the flag bits kept.
    EXPECT_EQ(Table(), (TTable{{0, 0x81, 0x40}, {1, 0, 0}, {0, 0, 0xC0}}));
    AddKey(2, 1);
    AddKey(3, 3);
    AddKey(1, 9);        // names no member
    AddKey(0, 2);        // names none
    AddKey(1, 3, false); // no talkback key
    Matrix().SyncKeyConnections();
    EXPECT_EQ(Table(), (TTable{{0, 0x81, 0x40}, {2, 0, 0}, {0, 0, 0xC3}}));
}

TEST_F(TalkbackTest, AddedMembersGetARowAndAColumnAndTheLowestFreeNumber) {
    ASSERT_TRUE(SetMatrixDevice(Device->GetID()));
    AddMember();
    AddMember();
    SetEntry(0, 1, 0x81);
    SetEntry(1, 0, 0x42);
    SetEntry(1, 1, 0x01);
    TTalkbackMember* Third = AddMember();
    ASSERT_NE(Third, nullptr);
    EXPECT_EQ(Third->GetNumber(), 3u);
    EXPECT_TRUE(HasIDs(*Third));
    EXPECT_EQ(Table(), (TTable{{0, 0x81, 0}, {0x42, 1, 0}, {0, 0, 0}}));
    // A free number below the others is taken; the others keep theirs.
    Members().Delete(static_cast<uint32_t>(0));
    TTalkbackMember* Fourth = AddMember();
    ASSERT_NE(Fourth, nullptr);
    EXPECT_EQ(Fourth->GetNumber(), 1u);
    EXPECT_EQ(Member(0)->GetNumber(), 2u);
    EXPECT_EQ(Member(1)->GetNumber(), 3u);
    EXPECT_EQ(Table(), (TTable{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(TalkbackTest, RemovingAMemberTakesItsRowColumnReferencesAndIDs) {
    ASSERT_TRUE(SetMatrixDevice(Device->GetID()));
    for (int Index = 0; Index < 3; ++Index)
        AddMember();
    for (uint32_t Row = 0; Row < 3; ++Row)
        for (uint32_t Column = 0; Column < 3; ++Column)
            SetEntry(Row, Column, static_cast<uint8_t>(Row * 3 + Column));
    Mixer(0)->SetPropValue<uint32_t>(u"TalkbackMemberID", 2u);
    Mixer(1)->SetPropValue<uint32_t>(u"TalkbackMemberID", 3u);
    TTalkbackKey& Two = AddKey(2, 3);
    TTalkbackKey& Three = AddKey(3, 2);
    TTalkbackKey& Other = AddKey(2, 1, false);
    TTalkbackMember* Gone = Member(1);
    const uint16_t GoneAddress = Gone->GetDestProvider().GetLogicBase();
    ASSERT_NE(GoneAddress, 0);
    Members().Delete(static_cast<uint32_t>(1));
    EXPECT_EQ(Table(), (TTable{{0, 2}, {6, 8}}));
    EXPECT_EQ(Mixer(0)->GetPropValue<uint32_t>(u"TalkbackMemberID"), 0u);
    // Numbers are never recalculated: a mixer naming member 3 still names it.
    EXPECT_EQ(Mixer(1)->GetPropValue<uint32_t>(u"TalkbackMemberID"), 3u);
    EXPECT_EQ(Two.Source(), 0u);
    EXPECT_EQ(Two.Dest(), 3u);
    EXPECT_EQ(Three.Source(), 3u);
    EXPECT_EQ(Three.Dest(), 0u);
    EXPECT_EQ(Other.Source(), 2u);
    EXPECT_EQ(Member(1)->GetNumber(), 3u);
    // The address is free again: the next member may take it.
    EXPECT_EQ(Device->GetLPIDByAddr(GoneAddress), nullptr);
}

TEST_F(TalkbackTest, ImportAddsMissingMembersAndReportsMismatches) {
    ASSERT_TRUE(SetMatrixDevice(Device->GetID()));
    TTalkbackMember* Mine = AddMember(u"Host");
    AddMember(u"Guest");
    // The other project's matrix: member 1 with the same label and another source, members 2 and 4.
    TPXProject Theirs(nullptr, 2, nullptr);
    auto* Other = dynamic_cast<TTalkbackSystem*>(Theirs.GetGlobalDataIntf()->GetTalkbackSystem());
    ASSERT_NE(Other, nullptr);
    TPXObjectVec& TheirMembers = Other->GetMatrixObject().GetMemberList();
    for (int Index = 0; Index < 3; ++Index)
        ASSERT_NE(TheirMembers.Add(InvalidIndex), nullptr);
    auto* TheirFirst = dynamic_cast<TTalkbackMember*>(TheirMembers.GetByIndex(0));
    auto* TheirSecond = dynamic_cast<TTalkbackMember*>(TheirMembers.GetByIndex(1));
    auto* TheirThird = dynamic_cast<TTalkbackMember*>(TheirMembers.GetByIndex(2));
    TheirFirst->GetOwnLabel().SetText(u"Host");
    TheirFirst->SetPropValue<uint32_t>(u"Source", (64u << 24) | 5u);
    TheirSecond->GetOwnLabel().SetText(u"Guest");
    TheirThird->GetOwnLabel().SetText(u"Studio");
    TheirThird->SetPropValue<uint32_t>(u"Source", (64u << 24) | 9u);
    TheirThird->SetID(4, 0);
    UnicodeString Report;
    System->ImportTalkback(Other, Report);
    EXPECT_EQ(Report, u"Talkback Member \"Host\": Existent and imported data don't match.\n");
    EXPECT_EQ(Mine->GetSourceValue(), 0u);
    ASSERT_EQ(Members().Size(), 3u);
    TTalkbackMember* Added = Member(2);
    EXPECT_EQ(Added->GetNumber(), 4u);
    EXPECT_EQ(Added->GetOwnLabel().GetText(), u"Studio");
    EXPECT_EQ(Added->GetSourceValue(), TheirThird->GetSourceValue());
    EXPECT_TRUE(HasIDs(*Added));
    EXPECT_EQ(Table().size(), 3u);
    EXPECT_EQ(Table()[2].size(), 3u);
    // The import of the global logics takes the talkback along with the same report.
    UnicodeString Again;
    Root->GetGlobalDataIntf()->ImportGlobalLogics(Theirs.GetGlobalDataIntf(), Again);
    EXPECT_NE(Again.find(u"Talkback Member \"Host\": Existent and imported data don't match.\n"), UnicodeString::npos);
    EXPECT_EQ(Members().Size(), 3u);
}

} // namespace

} // namespace talkbackmatrixtests
