// Tests of the mixer snapshots and snapshot channels of a device, and of a mixer's PGM routing rules.
#include "VAQPXData/Project/tests/Mixer/VirtualMixerTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Mixer/MixerSnapshot.h"
#include "VAQPXData/Mixer/PGMRoutingRule.h"

#include <gtest/gtest.h>

#include <vector>

namespace mixersnapshottests {

namespace {

using namespace mixertest;

class MixerSnapshots : public VirtualMixerTest {
protected:
    TMixerSnapshotChannel* AddChannel() {
        return dynamic_cast<TMixerSnapshotChannel*>(Device->GetSnapshotChannels()->Add(InvalidIndex));
    }
    TMixerSnapshot* AddSnapshot() {
        return dynamic_cast<TMixerSnapshot*>(Device->GetMixerSnapshots()->Add(InvalidIndex));
    }
    TPGMRoutingRule* AddRule(uint8_t Number) {
        return dynamic_cast<TPGMRoutingRule*>(Mixer(Number)->GetPGMRoutingRules()->Add(InvalidIndex));
    }
    static std::vector<uint16_t> Entries(TMixerSnapshotChannel& Channel) {
        std::vector<uint16_t> Values;
        for (uint32_t Index = 0; Index < Channel.GetChannelIDCount(); ++Index)
            Values.push_back(Channel.GetChannelIDAt(Index));
        return Values;
    }
    static void Fill(TMixerSnapshotChannel& Channel, const std::vector<uint16_t>& Values) {
        Channel.ResizeChannelIDs(0);
        Channel.ResizeChannelIDs(static_cast<uint32_t>(Values.size()));
        auto* List = dynamic_cast<TBVVector<unsigned short>*>(Channel.GetChannelIDs());
        ASSERT_NE(List, nullptr);
        for (uint32_t Index = 0; Index < Values.size(); ++Index)
            List->Update(Index, Values[Index]);
    }
    // The undo records the operation leaves in an open edit.
    template <class F>
    uint32_t StepsOf(F&& Operation) {
        IUndoManager* Undo = Root->GetProjectUndoManager();
        Undo->BeginEdit();
        const uint32_t Before = Undo->CountSavedObjects(true);
        Operation();
        const uint32_t Steps = Undo->CountSavedObjects(true) - Before;
        Undo->EndEdit(u"Test");
        return Steps;
    }
};

TEST_F(MixerSnapshots, TheSnapshotChannelSetsOneMixerAndClearsByID) {
    TMixerSnapshotChannel* Channel = AddChannel();
    ASSERT_NE(Channel, nullptr);
    EXPECT_EQ(Channel->GetTypeTag(), u"MAP CH");
    EXPECT_EQ(Channel->GetChannelIDCount(), 0u);
    Fill(*Channel, {0, 0, 0, 0});
    EXPECT_EQ(StepsOf([&] { Channel->SetChannelID(2, 17); }), 1u);
    EXPECT_EQ(Entries(*Channel), (std::vector<uint16_t>{0, 0, 17, 0}));
    EXPECT_TRUE(Channel->IsOfFaderChannel(17));
    EXPECT_FALSE(Channel->IsOfFaderChannel(0));
    Channel->SetChannelID(5, 3);
    EXPECT_EQ(Entries(*Channel), (std::vector<uint16_t>{0, 0, 0, 0, 0, 3}));
    EXPECT_FALSE(Channel->IsOfFaderChannel(17));

    Fill(*Channel, {17, 0, 17});
    EXPECT_EQ(StepsOf([&] { Channel->ClearChannelID(17); }), 1u);
    EXPECT_EQ(Entries(*Channel), (std::vector<uint16_t>{0, 0, 0}));
    // No entry matches: still one step.
    EXPECT_EQ(StepsOf([&] { Channel->ClearChannelID(17); }), 1u);

    // A channel id past 16 bits or a mixer past 255 is not stored.
    Channel->SetChannelID(1, 0x10000);
    Channel->SetChannelID(256, 4);
    EXPECT_EQ(Entries(*Channel), (std::vector<uint16_t>{0, 0, 0}));
}

TEST_F(MixerSnapshots, HasOtherChannelID) {
    TMixerSnapshotChannel* Channel = AddChannel();
    ASSERT_NE(Channel, nullptr);
    struct TCase {
        std::vector<uint16_t> Entries;
        bool Other;
    };
    const TCase Cases[] = {{{0, 3, 0}, false}, {{0, 3, 4}, true}, {{}, false}, {{3, 3}, false}, {{0, 0, 9}, true}};
    for (const TCase& Case : Cases) {
        Fill(*Channel, Case.Entries);
        EXPECT_EQ(Channel->HasOtherChannelID(3), Case.Other) << (&Case - Cases);
    }
}

TEST_F(MixerSnapshots, ADeviceWithoutTheMixerLimitSizesToNothing) {
    TMixerSnapshotChannel* Channel = AddChannel();
    ASSERT_NE(Channel, nullptr);
    Fill(*Channel, {1, 2});
    Channel->SizeToDevice();
    EXPECT_EQ(Channel->GetChannelIDCount(), 0u);
}

TEST_F(MixerSnapshots, TheChannelIDsTravelUnlessValuesOnly) {
    TMixerSnapshotChannel* Channel = AddChannel();
    ASSERT_NE(Channel, nullptr);
    Fill(*Channel, {0, 5, 0});
    Channel->SetLabel(u"Lead vocal");
    TMixerSnapshotChannel Read(nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(*Channel)), bfrFirstError);
    EXPECT_EQ(Entries(Read), (std::vector<uint16_t>{0, 5, 0}));
    EXPECT_EQ(Read.GetOwnLabel().GetText(), u"Lead vocal");
    const std::string Text = WriteText(*Channel);
    EXPECT_NE(Text.find("MixersChannelID"), std::string::npos);
}

TEST_F(MixerSnapshots, ASnapshotKeepsNoLabelAndItsGroupsRoundTrip) {
    TMixerSnapshot* Snapshot = AddSnapshot();
    ASSERT_NE(Snapshot, nullptr);
    EXPECT_EQ(Snapshot->GetTypeTag(), u"Snap");
    Snapshot->GetOwnLabel().SetText(u"Morning show");
    ASSERT_TRUE(Snapshot->HasProperty(u"AuthGroup", false));
    ASSERT_TRUE(Snapshot->HasProperty(u"LoadableTo", false));
    Snapshot->SetPropValue<uint32_t>(u"AuthGroup", 0x5u);
    Snapshot->SetPropValue<uint32_t>(u"LoadableTo", 0x3u);
    const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(*Snapshot);
    EXPECT_EQ(Snapshot->GetOwnLabel().GetText(), u"");
    TMixerSnapshot* Read = AddSnapshot();
    ASSERT_NE(Read, nullptr);
    Read->GetOwnLabel().SetText(u"Before");
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Read, Image), bfrFirstError);
    EXPECT_EQ(Read->GetOwnLabel().GetText(), u"");
    EXPECT_EQ(Read->GetPropValue<uint32_t>(u"AuthGroup"), 0x5u);
    EXPECT_EQ(Read->GetPropValue<uint32_t>(u"LoadableTo"), 0x3u);
}

// The snapshots whose "LoadableTo" holds the mixer, by ID.
class MixerLoadability : public MixerSnapshots {
protected:
    void AddSnapshots(uint32_t Count) {
        for (uint32_t ID = 1; ID <= Count; ++ID) {
            TMixerSnapshot* Made = AddSnapshot();
            ASSERT_NE(Made, nullptr);
            Made->SetID(ID, sidQuiet);
        }
    }
    static TItemIDBits* Bits(IBlockObject* Snapshot, const char16_t* Name) {
        TVAQPropertyData Value;
        auto* Object = dynamic_cast<TMixerSnapshot*>(Snapshot);
        if (Object == nullptr || !Object->GetPropData(Name, Value) || Value.AsObject() == nullptr)
            return nullptr;
        return dynamic_cast<TItemIDBits*>(Value.AsObject());
    }
    std::vector<uint32_t> LoadableBy(uint8_t Number) {
        std::vector<uint32_t> IDs;
        const uint32_t Own = Mixer(Number)->GetItemIDProvider()->GetID();
        IBOBaseVector* Snapshots = Device->GetMixerSnapshots();
        for (uint32_t Index = 0; Index < Snapshots->Size(); ++Index) {
            TItemIDBits* Set = Bits(Snapshots->GetByIndex(Index), u"LoadableTo");
            uint32_t Bit = 0;
            if (Set != nullptr && Set->BitOfID(Own, Bit) && Set->IsBitSet(Bit))
                IDs.push_back(Snapshots->GetByIndex(Index)->GetID());
        }
        return IDs;
    }
    static std::vector<uint32_t> Range(uint32_t From, uint32_t To) {
        std::vector<uint32_t> IDs;
        for (uint32_t ID = From; ID <= To; ++ID)
            IDs.push_back(ID);
        return IDs;
    }
};

TEST_F(MixerLoadability, EachMixerMayLoadItsOwnBlockOfSnapshots) {
    AddSnapshots(24);
    ASSERT_NE(Bits(Device->GetMixerSnapshots()->GetByIndex(0), u"LoadableTo"), nullptr);
    ASSERT_NE(Device->AddVirtualMixer(), nullptr); // the fourth, ID 3, takes its share as it is added
    EXPECT_EQ(LoadableBy(3), Range(19, 24));
    Mixer(1)->InitSnapshotLoadability();
    EXPECT_EQ(LoadableBy(1), Range(7, 20));
    Mixer(0)->InitSnapshotLoadability();
    EXPECT_EQ(LoadableBy(0), Range(1, 24));
}

TEST_F(MixerLoadability, SavingMixerSnapshotsIsRestrictedOnEverySnapshot) {
    AddSnapshots(3);
    TVirtualMixer& M = *Mixer(0);
    // The test hardware numbers neither feature: both are unknown.
    EXPECT_FALSE(M.SetRestriction(0x10000, 2, true));
    EXPECT_FALSE(M.GetRestriction(0x10000, 2));
    EXPECT_FALSE(M.SetRestriction(0xFFFF, 2, true));
}

TEST_F(MixerSnapshots, ARuleStartsOpenAndSetsItsMaskInOneStep) {
    TPGMRoutingRule* Rule = AddRule(1);
    ASSERT_NE(Rule, nullptr);
    EXPECT_EQ(Rule->GetTypeTag(), u"PGM Rule");
    EXPECT_EQ(Rule->GetDenyMask(), 0u);
    EXPECT_EQ(Rule->GetDenyWordCount(), 2u);
    EXPECT_EQ(StepsOf([&] { EXPECT_FALSE(Rule->SetDenyMask(0)); }), 0u);
    EXPECT_EQ(StepsOf([&] { EXPECT_TRUE(Rule->SetDenyMask(0x0000000100000001ull)); }), 1u);
    EXPECT_EQ(Rule->GetDenyMask(), 0x0000000100000001ull);
    IUndoManager* Undo = Root->GetProjectUndoManager();
    std::vector<TUndoHistoryLine> History;
    Undo->ListHistory(History, 0);
    ASSERT_FALSE(History.empty());
}

TEST_F(MixerSnapshots, ARuleBelongsToItsGrandparentAndTakesAnID) {
    TPGMRoutingRule* Rule = AddRule(2);
    ASSERT_NE(Rule, nullptr);
    EXPECT_EQ(Rule->GetMixerID(), 2);
    EXPECT_EQ(Rule->GetVirtualMixer(), static_cast<IVirtualMixer*>(Mixer(2)));
    EXPECT_FALSE(Rule->SetMixerID(0));
    EXPECT_EQ(Rule->GetMixerID(), 2);
    EXPECT_FALSE(Rule->HasProperty(u"MixerID", false));
    // Renumbering the mixer moves the rule along.
    Mixer(2)->SetID(7, sidQuiet);
    EXPECT_EQ(Rule->GetMixerID(), 7);
    // The insert hook gave it an id; the delete hook takes it back.
    ASSERT_NE(Rule->GetItemIDProvider(), nullptr);
    const uint32_t Given = Rule->GetItemIDProvider()->GetID();
    IItemRegister* Register = Root->AsIR();
    EXPECT_EQ(Register->FindProviderIDByType(u"PX5_PGMROUTING", &Given), Rule->GetItemIDProvider());
    Rule->ClearRuleID();
    EXPECT_EQ(Register->FindProviderIDByType(u"PX5_PGMROUTING", &Given), nullptr);
    EXPECT_GE(Given, 1u);
    EXPECT_LE(Given, 20u);
    // A loose rule has no mixer.
    TPGMRoutingRule Loose(nullptr);
    EXPECT_EQ(Loose.GetMixerID(), 255);
    EXPECT_EQ(Loose.GetVirtualMixer(), nullptr);
}

TEST_F(MixerSnapshots, ARuleCopiesAndStreamsBothWords) {
    TPGMRoutingRule* Rule = AddRule(0);
    ASSERT_NE(Rule, nullptr);
    Rule->SetLabel(u"No PGM 2");
    ASSERT_TRUE(Rule->SetDenyMask(0x8000000200000004ull));
    TPGMRoutingRule Copy(nullptr);
    EXPECT_EQ(Copy.CopyPropertiesFrom(Rule), 1);
    EXPECT_EQ(Copy.GetDenyMask(), 0x8000000200000004ull);
    EXPECT_EQ(Copy.GetOwnLabel().GetText(), u"No PGM 2");
    for (int Format = 0; Format < 3; ++Format) {
        TPGMRoutingRule Read(nullptr);
        const int16_t Result = Format == 0   ? ReadObject<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(*Rule))
                               : Format == 1 ? ReadObject<TXMLFilter>(Read, WriteObject<TXMLFilter>(*Rule))
                                             : ReadObject<TJSONFilter>(Read, WriteObject<TJSONFilter>(*Rule));
        ASSERT_LT(Result, bfrFirstError) << Format;
        EXPECT_EQ(Read.GetDenyMask(), 0x8000000200000004ull) << Format;
        EXPECT_EQ(Read.GetOwnLabel().GetText(), u"No PGM 2") << Format;
    }
}

} // namespace

} // namespace mixersnapshottests
