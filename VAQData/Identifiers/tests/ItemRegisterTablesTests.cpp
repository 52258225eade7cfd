// Tests of the item register's inline tables, alone and under a register with many providers.
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Identifiers/ItemRegisterTables.h"

#include "TestSupport/ItemRegisterFakes.h"
#include "VAQData/Core/ObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace itemregistertablestests {

namespace {

using namespace Bo_ns;
using namespace Bo_ns::ItemRegisterDetail;
using namespace idregtest;

std::vector<int> ValuesUnder(TFlatTable<int>& Table, uint64_t Key) {
    std::vector<int> Values;
    Table.ForKey(Key, [&](const int& Value) { Values.push_back(Value); });
    std::sort(Values.begin(), Values.end());
    return Values;
}

// Random adds and removals over few keys (so runs collide, wrap around the end and share keys),
// checked against a multimap after every step: removal by backward shift must leave every other
// entry reachable.
TEST(ItemRegisterTables, FlatTableKeepsEveryEntryReachable) {
    const uint64_t Keys[] = {0, 1, 2, 17, 0xFFFFFFFFFFFFFFFFull, 0x100000000ull, 42, 43, 44, 1000};
    std::mt19937 Random(7);
    TFlatTable<int> Table;
    std::multimap<uint64_t, int> Model;
    for (int Step = 0; Step < 6000; ++Step) {
        const uint64_t Key = Keys[Random() % std::size(Keys)];
        const int Value = static_cast<int>(Random() % 8);
        if (Random() % 5 < 3) {
            Table.Insert(Key, Value);
            Model.emplace(Key, Value);
        } else {
            auto [It, End] = Model.equal_range(Key);
            auto Match = std::find_if(It, End, [&](const auto& Entry) { return Entry.second == Value; });
            EXPECT_EQ(Table.Erase(Key, [&](const int& Held) { return Held == Value; }), Match != End);
            if (Match != End)
                Model.erase(Match);
        }
        ASSERT_EQ(Table.size(), Model.size()) << Step;
        for (uint64_t Each : Keys) {
            std::vector<int> Expected;
            for (auto [It, End] = Model.equal_range(Each); It != End; ++It)
                Expected.push_back(It->second);
            std::sort(Expected.begin(), Expected.end());
            ASSERT_EQ(ValuesUnder(Table, Each), Expected) << "step " << Step << " key " << Each;
        }
    }
    EXPECT_EQ(Table.Find(12345), nullptr);
    EXPECT_FALSE(Table.Erase(12345));
}

// Entries that own something: each held entry is one live copy of the token, through growth,
// removals that shift later entries back, clearing, and the table's end.
TEST(ItemRegisterTables, FlatTableDestroysWhatItHoldsOnce) {
    auto Token = std::make_shared<int>(1);
    std::mt19937 Random(11);
    {
        TFlatTable<std::shared_ptr<int>> Table;
        for (int Step = 0; Step < 4000; ++Step) {
            const uint64_t Key = Random() % 300;
            if (Random() % 3 != 0)
                Table.Insert(Key, Token);
            else
                Table.Erase(Key);
            ASSERT_EQ(Token.use_count(), static_cast<long>(Table.size()) + 1) << Step;
        }
        Table.Clear();
        EXPECT_EQ(Token.use_count(), 1);
        for (uint64_t Key = 0; Key < 100; ++Key)
            Table.Insert(Key, Token);
        EXPECT_EQ(Token.use_count(), 101);
    }
    EXPECT_EQ(Token.use_count(), 1);
}

// Registration order survives removals and the compactions they cause; an unknown provider is
// not removed, and an emptied list takes new providers.
TEST(ItemRegisterTables, SchemeProvidersKeepRegistrationOrder) {
    std::vector<TFakeProvider*> Providers;
    std::vector<std::unique_ptr<TFakeProvider>> Owned;
    TObjectIDSchema Scheme{u"T", 0x7E570010, 1, 1000, 0, u"(None)", 0xFFFF, iamLowestFree, &ByteIDConverter(), nullptr};
    for (uint32_t I = 0; I < 300; ++I) {
        Owned.push_back(std::make_unique<TFakeProvider>(&Scheme, I + 1, nullptr));
        Providers.push_back(Owned.back().get());
    }
    TSchemeProviders List;
    for (size_t I = 0; I < Providers.size(); ++I)
        List.Append(100 + I, Providers[I]);
    std::vector<IItemIDProvider*> Expected;
    for (size_t I = 0; I < Providers.size(); ++I)
        if (I % 3 != 0)
            ASSERT_TRUE(List.Remove(Providers[I]));
        else
            Expected.push_back(Providers[I]);
    EXPECT_FALSE(List.Remove(Providers[1]));
    auto Order = [&] {
        std::vector<IItemIDProvider*> Seen;
        uint64_t Last = 0;
        for (const auto& Slot : List) {
            EXPECT_GT(Slot.Sequence, Last);
            Last = Slot.Sequence;
            Seen.push_back(Slot.Provider);
        }
        return Seen;
    };
    EXPECT_EQ(Order(), Expected);
    EXPECT_EQ(List.size(), Expected.size());
    EXPECT_TRUE(List.Contains(Providers[3]));
    EXPECT_FALSE(List.Contains(Providers[4]));
    for (IItemIDProvider* Provider : Expected)
        ASSERT_TRUE(List.Remove(Provider));
    EXPECT_EQ(List.size(), 0u);
    EXPECT_TRUE(Order().empty());
    List.Append(1000, Providers[5]);
    EXPECT_EQ(Order(), std::vector<IItemIDProvider*>{Providers[5]});
}

// A register with many providers under shared values: after removals and moves every value finds
// the first living provider registered under it, and the listing keeps registration order among
// equal ids.
TEST(ItemRegisterTables, ManyProvidersStayFoundThroughRemovalsAndMoves) {
    TObjectIDSchema Scheme{u"Device",     0x7E570011,         1,      5000, 0, u"(None)", 0xFFFF,
                           iamLowestFree, &UIntIDConverter(), nullptr};
    TItemRegister Register(nullptr, 1);
    Register.SetNoIDCheck(false);
    std::vector<std::unique_ptr<TFakeProvider>> Providers;
    for (uint32_t I = 0; I < 2000; ++I)
        Providers.push_back(std::make_unique<TFakeProvider>(&Scheme, I % 700 + 1, &Register));
    for (size_t I = 0; I < Providers.size(); I += 3)
        Providers[I].reset();
    for (size_t I = 1; I < Providers.size(); I += 7)
        if (Providers[I])
            Providers[I]->ChangeID(static_cast<uint32_t>(3000 + I));
    EXPECT_FALSE(Register.IsIndexStale());

    std::map<uint32_t, std::vector<IItemIDProvider*>> ByID; // registration order
    for (const auto& Provider : Providers)
        if (Provider)
            ByID[Provider->GetID()].push_back(Provider.get());
    for (uint32_t Value = 0; Value < 3000 + Providers.size(); ++Value) {
        auto Found = ByID.find(Value);
        ASSERT_EQ(Register.FindProviderID(&Scheme, nullptr, &Value),
                  Found != ByID.end() ? Found->second.front() : nullptr)
            << Value;
    }
    TObjectsList List;
    Register.ListProviderIDs(&Scheme, &List);
    std::vector<IItemIDProvider*> Expected, Listed;
    for (const auto& [ID, Group] : ByID)
        Expected.insert(Expected.end(), Group.begin(), Group.end());
    for (const TListObject& Entry : List)
        Listed.push_back(Entry.GetObject<IItemIDProvider>());
    EXPECT_EQ(Listed, Expected);
}

} // namespace

namespace {

using namespace Bo_ns;
using namespace idregtest;

// A provider registered under a second scheme number stands under its id in both, moves in both,
// and leaving one leaves it in the other.
TEST(ItemRegisterTables, AProviderUnderTwoSchemesMovesAndLeavesEachOnItsOwn) {
    TObjectIDSchema First{u"A", 0x7E570021, 1, 100, 0, u"(None)", 0xFFFF, iamLowestFree, &ByteIDConverter(), nullptr};
    TObjectIDSchema Second{u"B", 0x7E570022, 1, 100, 0, u"(None)", 0xFFFF, iamLowestFree, &ByteIDConverter(), nullptr};
    TItemRegister Register(nullptr, 1);
    TFakeProvider P(&First, 5, &Register), Other(&First, 6, &Register);
    Register.RegisterObjectProvider(Second.SchemaID, &P);
    auto Find = [&](const TObjectIDSchema& Scheme, unsigned Value) {
        return Register.FindProviderID(&Scheme, nullptr, &Value);
    };
    EXPECT_EQ(Find(First, 5), &P);
    EXPECT_EQ(Find(Second, 5), &P);
    P.ChangeID(9);
    EXPECT_EQ(Find(First, 9), &P);
    EXPECT_EQ(Find(Second, 9), &P);
    EXPECT_EQ(Find(First, 5), nullptr);
    EXPECT_EQ(Find(Second, 5), nullptr);
    Register.UnregisterObjectProvider(First.SchemaID, &P);
    EXPECT_EQ(Find(First, 9), nullptr);
    EXPECT_EQ(Find(Second, 9), &P);
    P.ChangeID(10);
    EXPECT_EQ(Find(Second, 10), &P);
    EXPECT_EQ(Find(First, 6), &Other);
    EXPECT_FALSE(Register.IsIndexStale());
    Register.UnregisterObjectProvider(Second.SchemaID, &P);
    EXPECT_EQ(Find(Second, 10), nullptr);
}

} // namespace

namespace {

using namespace Bo_ns;
using namespace idregtest;

// Many providers under one value (not yet numbered): leaving in any order, the value finds the
// first registered of those left, and the ones that moved away are found under their new ids.
TEST(ItemRegisterTables, ACrowdUnderOneValueLeavesInAnyOrder) {
    TObjectIDSchema Scheme{u"C",          0x7E570031,         1,      60000, 0, u"(None)", 0xFFFF,
                           iamLowestFree, &UIntIDConverter(), nullptr};
    TItemRegister Register(nullptr, 1);
    std::vector<std::unique_ptr<TFakeProvider>> Crowd;
    for (int I = 0; I < 3000; ++I)
        Crowd.push_back(std::make_unique<TFakeProvider>(&Scheme, 0, &Register));
    std::vector<size_t> Order(Crowd.size());
    for (size_t I = 0; I < Order.size(); ++I)
        Order[I] = I;
    std::shuffle(Order.begin(), Order.end(), std::mt19937(3));
    const unsigned Zero = 0;
    for (size_t Step = 0; Step < Order.size(); ++Step) {
        const size_t Index = Order[Step];
        if (Step % 2 == 0) {
            Crowd[Index].reset();
        } else {
            Crowd[Index]->ChangeID(static_cast<uint32_t>(Index + 1));
            const unsigned Moved = static_cast<unsigned>(Index + 1);
            ASSERT_EQ(Register.FindProviderID(&Scheme, nullptr, &Moved), Crowd[Index].get());
        }
        if (Step % 97 == 0) {
            auto First =
                std::find_if(Crowd.begin(), Crowd.end(), [](const auto& P) { return P != nullptr && P->GetID() == 0; });
            ASSERT_EQ(Register.FindProviderID(&Scheme, nullptr, &Zero), First != Crowd.end() ? First->get() : nullptr)
                << Step;
        }
    }
    EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Zero), nullptr);
}

} // namespace

} // namespace itemregistertablestests
