// Tests of a virtual mixer's bus operations: inserting sum buses and clean feeds into the device's lists, deleting
// them by ID and type, and listing and counting them over both lists.
#include "VAQPXData/Project/tests/Mixer/BusTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace virtualmixerbustests {

namespace {

using namespace bustest;

class MixerBuses : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        AddMixers(2);
        M = dynamic_cast<TVirtualMixer*>(Device->GetVirtualMixer(1));
        ASSERT_NE(M, nullptr);
    }
    IUndoManager* Undo() { return Root->GetProjectUndoManager(); }
    // What one undo step around the action recorded: the captions of its records, and how many are on the list.
    struct TStep {
        std::vector<std::u16string> Captions;
        uint32_t OnList = 0;
        int Count(std::u16string_view Caption) const {
            return static_cast<int>(std::count(Captions.begin(), Captions.end(), Caption));
        }
    };
    template <class F>
    TStep StepOn(IBOBaseVector* List, F&& Action) {
        TStep Step;
        Undo()->BeginEdit();
        Action();
        Step.OnList = Undo()->CountSavedInCurrent(List->GetBlockObjectIntf2());
        if (auto* Last = static_cast<TUndoStep*>(Undo()->GetLastStep()))
            for (const auto& Record : Last->SavedObjects) {
                const std::u16string Text(Record->Description);
                Step.Captions.push_back(Text.substr(0, Text.find(u" '")));
            }
        Undo()->EndEdit(u"test");
        return Step;
    }
    static std::vector<uint32_t> IDs(IBOBaseVector* List) {
        std::vector<uint32_t> Out;
        for (uint32_t Index = 0; Index < List->Size(); ++Index)
            Out.push_back(List->GetByIndex(Index)->GetID());
        return Out;
    }
    // Gives the elements of the list these IDs in order.
    static void Renumber(IBOBaseVector* List, const std::vector<uint32_t>& Wanted) {
        for (uint32_t Index = 0; Index < Wanted.size(); ++Index) {
            IBlockObject* Element = List->GetByIndex(Index);
            Element->ClearID();
            Element->SetID(Wanted[Index], sidQuiet);
        }
    }
    IBOBaseVector* SumBusList() { return Audio->GetPgmBuses(); }
    IBOBaseVector* CleanFeedList() { return Audio->GetCleanFeeds(); }

    TVirtualMixer* M = nullptr;
};

// ---- inserting

TEST_F(MixerBuses, InsertBusMakesAStereoMemberNumberedByItsPosition) {
    // The type a bus of the list has as made: the insert leaves it to its caller.
    auto* Plain = Made<TSumBus>(SumBusList());
    const uint32_t MadeType = Number(*Plain, u"BusType");
    SumBusList()->Delete(Plain);
    ISumBus* Bus = nullptr;
    const TStep Step = StepOn(SumBusList(), [&] { Bus = M->InsertBus(); });
    ASSERT_NE(Bus, nullptr);
    EXPECT_EQ(Step.Count(u"Insert PFL/PGM/AUX Bus"), 1);
    EXPECT_GE(Step.OnList, 1u);
    EXPECT_EQ(Bus->GetBusMixerNumber(), 1);
    EXPECT_EQ(Bus->GetBusMixer(), static_cast<IVirtualMixer*>(M));
    EXPECT_EQ(M->GetSumBusRedirector()->Count(), 1u);
    EXPECT_EQ(Bus->GetBusFormat(), 1);
    auto* Made = dynamic_cast<TSumBus*>(Bus);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetProviderList()->Size(), 1u) << "its signal provider was made";
    EXPECT_EQ(Number(*Made, u"BusType"), MadeType);
    // The buses of either mixer are numbered by their position.
    ASSERT_NE(M->InsertBus(), nullptr);
    ASSERT_NE(dynamic_cast<TVirtualMixer*>(Device->GetVirtualMixer(0))->InsertBus(), nullptr);
    EXPECT_EQ(IDs(SumBusList()), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(M->GetSumBusRedirector()->Count(), 2u);
}

TEST_F(MixerBuses, InsertBusKeepsIDsUniqueInAListWithGaps) {
    struct TCase {
        std::vector<uint32_t> Before;
        std::vector<uint32_t> After;
        bool Logged;
    };
    // The last position's number when free, else the lowest free one (logged).
    const TCase Cases[] = {
        {{0, 2}, {0, 2, 1}, true},
        {{5, 6}, {5, 6, 2}, false},
        {{1, 2}, {1, 2, 0}, true},
        {{}, {0}, false},
    };
    for (const TCase& Case : Cases) {
        SumBusList()->Clear();
        while (SumBusList()->Size() < Case.Before.size())
            AddBus(0, 0);
        Renumber(SumBusList(), Case.Before);
        vaqtest::TLogCapture Log(0x2003);
        ASSERT_NE(M->InsertBus(), nullptr);
        EXPECT_EQ(IDs(SumBusList()), Case.After) << (&Case - Cases);
        EXPECT_EQ(!Log.With(u"is taken").empty(), Case.Logged) << (&Case - Cases);
    }
}

TEST_F(MixerBuses, InsertCleanFeedRenumbersAndTakesFormatAndSource) {
    AddCleanFeed(0);
    AddCleanFeed(0);
    Renumber(CleanFeedList(), {4, 9});
    ICleanFeedBus* Feed = nullptr;
    const TStep Step = StepOn(CleanFeedList(), [&] { Feed = M->InsertCleanFeed(true, nullptr); });
    ASSERT_NE(Feed, nullptr);
    EXPECT_EQ(Step.Count(u"Insert N-1"), 1);
    EXPECT_GE(Step.OnList, 1u);
    EXPECT_EQ(IDs(CleanFeedList()), (std::vector<uint32_t>{0, 1, 2}));
    ISumBus* Bus = Feed->AsSumBus();
    ASSERT_NE(Bus, nullptr);
    EXPECT_EQ(Bus->GetBusMixerNumber(), 1);
    EXPECT_EQ(Bus->GetBusType(), 3);
    EXPECT_EQ(Bus->GetBusFormat(), 1);
    EXPECT_TRUE(Feed->IsCFSourceEmpty()) << "no channel: the empty reference";
    EXPECT_EQ(M->GetCleanFeedRedirector()->Count(), 1u);

    ICleanFeedBus* Mono = M->InsertCleanFeed(false, nullptr);
    ASSERT_NE(Mono, nullptr);
    EXPECT_EQ(Mono->AsSumBus()->GetBusFormat(), 0);

    // With a channel of the mixer the clean feed names it, and the channel knows its bus.
    TFaderCh* Channel = AddChannel(1);
    ICleanFeedBus* Sourced = M->InsertCleanFeed(false, Channel);
    ASSERT_NE(Sourced, nullptr);
    EXPECT_TRUE(Sourced->IsCFSourceOf(Channel->GetItemIDProvider()));
    EXPECT_EQ(Channel->FindCleanFeedBus(), Sourced);
    EXPECT_TRUE(Channel->IsCleanFeed());
}

TEST_F(MixerBuses, AChannelTurnedToCleanFeedGetsItsBusFromTheMixer) {
    // The real wiring: the channel asks its mixer for a bus when the device has none free.
    TFaderCh* Channel = AddChannel(1);
    ASSERT_EQ(CleanFeedList()->Size(), 0u);
    EXPECT_TRUE(Channel->SetCleanFeed(true, false));
    ASSERT_EQ(CleanFeedList()->Size(), 1u);
    auto* Feed = dynamic_cast<TCleanFeedBus*>(CleanFeedList()->GetByIndex(0));
    ASSERT_NE(Feed, nullptr);
    EXPECT_TRUE(Feed->IsCFSourceOf(Channel->GetItemIDProvider()));
    EXPECT_EQ(Feed->GetBusMixerNumber(), 1);
}

// ---- deleting

TEST_F(MixerBuses, DeleteBusBySumBusTypeRenumbersTheList) {
    for (int32_t Type = 0; Type <= 2; ++Type) {
        SumBusList()->Clear();
        for (int Count = 0; Count < 3; ++Count)
            ASSERT_NE(M->InsertBus(), nullptr);
        IBlockObject* Middle = SumBusList()->GetByIndex(1);
        int32_t Answer = 0;
        const TStep Step = StepOn(SumBusList(), [&] { Answer = M->DeleteBus(1, Type); });
        EXPECT_EQ(Answer, 1) << Type;
        EXPECT_EQ(Step.Count(u"Delete PFL/PGM/AUX Bus"), 1) << Type;
        EXPECT_GE(Step.OnList, 1u) << Type;
        EXPECT_EQ(SumBusList()->GetIndexOf(Middle), -1) << Type;
        EXPECT_EQ(IDs(SumBusList()), (std::vector<uint32_t>{0, 1})) << Type;
    }
}

TEST_F(MixerBuses, DeleteCleanFeedClearsItsSourceFirst) {
    TFaderCh* Channel = AddChannel(1);
    ASSERT_NE(M->InsertCleanFeed(false, nullptr), nullptr);
    ASSERT_NE(M->InsertCleanFeed(false, Channel), nullptr);
    ASSERT_NE(M->InsertCleanFeed(false, nullptr), nullptr);
    ASSERT_TRUE(Channel->IsCleanFeed());
    int32_t Answer = 0;
    const TStep Step = StepOn(CleanFeedList(), [&] { Answer = M->DeleteBus(1, 3); });
    EXPECT_EQ(Answer, 1);
    EXPECT_EQ(Step.Count(u"Delete CF Bus"), 1);
    EXPECT_GE(Step.OnList, 1u);
    // The channel heard that its bus let go of it.
    EXPECT_FALSE(Channel->IsCleanFeed());
    EXPECT_EQ(Channel->FindCleanFeedBus(), nullptr);
    EXPECT_EQ(IDs(CleanFeedList()), (std::vector<uint32_t>{0, 1}));
}

TEST_F(MixerBuses, DeleteBusRefusesOtherTypesAndUnknownIDs) {
    ASSERT_NE(M->InsertBus(), nullptr);
    ASSERT_NE(M->InsertBus(), nullptr);
    ASSERT_NE(M->InsertCleanFeed(true, nullptr), nullptr);
    struct TCase {
        int32_t ID;
        int32_t Type;
    };
    const TCase Cases[] = {{0, 4}, {0, 99}, {0, -1}, {-1, 0}, {7, 1}, {5, 3}, {2, 2}};
    for (const TCase& Case : Cases) {
        int32_t Answer = 1;
        const TStep Step = StepOn(SumBusList(), [&] { Answer = M->DeleteBus(Case.ID, Case.Type); });
        EXPECT_EQ(Answer, 0) << (&Case - Cases);
        EXPECT_TRUE(Step.Captions.empty()) << (&Case - Cases);
        EXPECT_EQ(IDs(SumBusList()), (std::vector<uint32_t>{0, 1})) << (&Case - Cases);
        EXPECT_EQ(IDs(CleanFeedList()), (std::vector<uint32_t>{0})) << (&Case - Cases);
    }
}

// ---- listing and counting

TEST_F(MixerBuses, ListAndCountCoverSumBusesThenCleanFeedsOfTheMixer) {
    ICleanFeedBus* Feed = M->InsertCleanFeed(true, nullptr);
    ISumBus* First = M->InsertBus();
    ISumBus* Second = M->InsertBus();
    ISumBus* Other = dynamic_cast<TVirtualMixer*>(Device->GetVirtualMixer(0))->InsertBus();
    ASSERT_TRUE(Feed != nullptr && First != nullptr && Second != nullptr && Other != nullptr);
    ASSERT_TRUE(Second->SetBusFormat(2));
    ASSERT_TRUE(Other->SetBusFormat(2));
    TObjectsList Buses(nullptr, u"Buses");
    M->ListBuses(Buses);
    std::vector<IVAQEditObject*> Listed;
    for (const TListObject& Entry : Buses)
        Listed.push_back(Entry.GetEditObject());
    EXPECT_EQ(Listed,
              (std::vector<IVAQEditObject*>{dynamic_cast<IVAQEditObject*>(First), dynamic_cast<IVAQEditObject*>(Second),
                                            dynamic_cast<IVAQEditObject*>(Feed)}));
    EXPECT_EQ(M->CountFormat2Buses(), 1);
    EXPECT_EQ(M->CountMixerSurroundBuses(), 1);
}

} // namespace

} // namespace virtualmixerbustests
