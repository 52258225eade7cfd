// Tests of the item register: providers by scheme, lookup, listings, filtering on workers, events, and the reference
// cache.
#include "VAQData/Identifiers/ItemRegister.h"

#include "TestSupport/ItemRegisterFakes.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace itemregistertests {

namespace {

using namespace Bo_ns;
using namespace idregtest;

// Categories of the data layer and of item ids, every level.
constexpr uint32_t kAllLines = 0x20002006;

std::vector<uint32_t> IDsOf(const TObjectsList& List) {
    std::vector<uint32_t> IDs;
    for (const auto& Entry : List)
        IDs.push_back(Entry.id);
    return IDs;
}

struct TEvent {
    IItemIDProvider* Provider;
    int32_t Code;
    int Handler;
    bool operator==(const TEvent&) const = default;
};

struct TEventLog {
    std::vector<TEvent> Events;
    static void On(void* Context, IItemRegister*, IItemIDProvider* Provider, int32_t Event) {
        auto* Self = static_cast<std::pair<TEventLog*, int>*>(Context);
        Self->first->Events.push_back({Provider, Event, Self->second});
    }
};

class ItemRegister : public ::testing::Test {
protected:
    TObjectIDSchema Scheme{u"Device",     0x7E570001,         1,      1000, 0, u"(None)", 0xFFFF,
                           iamLowestFree, &ByteIDConverter(), nullptr};
    TObjectIDSchema BitScheme{u"Group", 0x7E570002, 1, 32, 0, u"(None)", 0xFFFF, iamKeep, &UIntIDConverter(), nullptr};
    TNoFilter AcceptAll;
    TFakeItemIDDef Def{&Scheme, &AcceptAll};
    TFakeItemIDDef BitDef{&BitScheme, &AcceptAll};
    vaqtest::TWatchdog Watchdog;
};

TEST_F(ItemRegister, EventsComeInOrderAndHandlersSwapCleanly) {
    TItemRegister Register(nullptr, 1);
    TEventLog Log;
    std::pair<TEventLog*, int> A{&Log, 1}, B{&Log, 2};
    const TItemRegisterChangeHandler HandlerA{&TEventLog::On, &A}, HandlerB{&TEventLog::On, &B};

    Register.SetOnChange(HandlerA);
    Register.SetOnChange(HandlerA); // the same again: nothing
    TFakeProvider Stranger(&Scheme, 9);
    IItemIDProvider* Gone = nullptr;
    {
        TFakeProvider P(&Scheme, 5, &Register);
        Gone = &P;
        Register.NotifyProviderChanged(&P);
        Register.UnregisterObjectProvider(Scheme.SchemaID, &Stranger); // never registered: no event
        Register.SetOnChange(HandlerB);
        Register.RegisterObjectProvider(Scheme.SchemaID, &P); // twice: the set keeps one, event 1 again
        TObjectsList List;
        EXPECT_EQ(Register.ListProviderIDs(&Scheme, &List), 1u);
        const std::vector<TEvent> Expected{{nullptr, ireInstalled, 1}, {&P, ireRegistered, 1},
                                           {&P, ireChanged, 1},        {nullptr, ireReplaced, 1},
                                           {nullptr, ireInstalled, 2}, {&P, ireRegistered, 2}};
        EXPECT_EQ(Log.Events, Expected);
        Log.Events.clear();
    }
    EXPECT_EQ(Log.Events, (std::vector<TEvent>{{Gone, ireRemoving, 2}, {Gone, ireRemoved, 2}}));
    Register.SetOnChange({}); // clearing: the old one hears 6, nothing else
    EXPECT_EQ(Log.Events.back(), (TEvent{nullptr, ireReplaced, 2}));
    EXPECT_EQ(Log.Events.size(), 3u);
}

TEST_F(ItemRegister, RegistrationLogLines) {
    vaqtest::TLogCapture Log(kAllLines);
    TItemRegister Register(nullptr, 1);
    TFakeProvider Stranger(&Scheme, 9);
    {
        TFakeProvider P(&Scheme, 5, &Register);
        const auto Address = Platform::Format(u"(%p)", static_cast<IItemIDProvider*>(&P));
        EXPECT_EQ(Log.With(u"ItemProviderID REG " + Address + u" of Schema Device").size(), 1u);
        EXPECT_EQ(Log.With(u"IDPCache register IDP" + Address.substr(0, Address.size() - 1) + u", P5)").size(), 1u);
    }
    Register.UnregisterObjectProvider(Scheme.SchemaID, &Stranger);
    EXPECT_EQ(Log.With(u"ItemProviderID UNREG").size(), 1u); // only the one that was registered
    const auto StrangerLine =
        Platform::Format(u"IDPCache unregister IDP(%p, P9) Success(0)", static_cast<IItemIDProvider*>(&Stranger));
    EXPECT_EQ(Log.With(StrangerLine).size(), 1u);
    EXPECT_EQ(Log.With(u"Validate: multithreading not available!").size(), 1u);
}

TEST_F(ItemRegister, FindProviderIDResultsAndTexts) {
    vaqtest::TLogCapture Log(kAllLines);
    TItemRegister Register(nullptr, 1);
    const unsigned Five = 5, Six = 6, Seven = 7, Eight = 8;
    TObjectIDSchema Unknown(u"Nowhere", 0x7E57FFFF, 0, 9, 0, u"", 0, iamKeep, &ByteIDConverter(), nullptr);
    EXPECT_EQ(Register.FindProviderID(&Unknown, nullptr, &Five), nullptr);
    EXPECT_EQ(Log.With(u"IDProvider No Schema registered").size(), 1u);

    TFakeProvider P5(&Scheme, 5, &Register), Q5(&Scheme, 5, &Register), Inactive(&Scheme, 6, &Register, false);
    TFakeProvider Moving(&Scheme, 7, &Register), Remote(&Scheme, 8, &Register);
    Moving.BeginChange(70);
    Remote.PathMatches = false;
    TFakeItemID Asking(Register, &Def, 8);
    const unsigned Seventy = 70, Nine = 9;

    struct TCase {
        const unsigned* Value;
        IItemIDRefBase* Reference;
        IItemIDProvider* Expected;
        const char16_t* Text;
    } Cases[] = {
        {&Five, nullptr, &P5, u"Result  not unique"}, // the first registered stays the answer
        {&Six, nullptr, nullptr, u"No provider Found in Schema"},
        {&Seven, nullptr, &Moving, u"SUccess"},   // found under its previous id
        {&Seventy, nullptr, &Moving, u"SUccess"}, // and under its new one
        {&Eight, nullptr, &Remote, u"SUccess"},
        {&Eight, &Asking, nullptr, u"No provider Found in Schema"}, // id path does not match
        {&Nine, nullptr, nullptr, u"No provider Found in Schema"},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(Register.FindProviderID(&Scheme, Case.Reference, Case.Value), Case.Expected) << *Case.Value;
        const auto Line = Platform::Format(u"IDProvider %s %p", Case.Text, Case.Expected);
        EXPECT_FALSE(Log.With(Line).empty()) << *Case.Value;
    }
    EXPECT_FALSE(Log.With(u"(-) for Value(6)").empty());
    EXPECT_FALSE(Log.With(u"P5 for Value(5)").empty());

    Inactive.SetValidating(true); // a validating provider is found although inactive
    EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Six), &Inactive);
    P5.SetValidating(true); // a first match busy validating gives way to the next one
    EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Five), &Q5);
}

// A lookup asks only the providers that stand under the value, however many the scheme holds.
TEST_F(ItemRegister, LookupAsksOnlyTheProvidersOfTheValue) {
    TItemRegister Register(nullptr, 1);
    std::vector<std::unique_ptr<TFakeProvider>> Providers;
    for (uint32_t ID = 1; ID <= 500; ++ID)
        Providers.push_back(std::make_unique<TFakeProvider>(&Scheme, ID, &Register));
    auto ReadsSoFar = [&] {
        int Sum = 0;
        for (const auto& P : Providers)
            Sum += P->Reads.exchange(0);
        return Sum;
    };
    ReadsSoFar();
    const unsigned Seven = 7, Missing = 501;
    EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Seven), Providers[6].get());
    EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Missing), nullptr);
    EXPECT_EQ(ReadsSoFar(), 1);
    Providers[6]->ChangeID(Missing);
    ReadsSoFar();
    EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Missing), Providers[6].get());
    EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Seven), nullptr);
    EXPECT_EQ(ReadsSoFar(), 1);
}

// Reported moves: a provider is found under its new value only, under both while its change is in
// progress, and a move onto a taken value keeps the rules for several matches.
TEST_F(ItemRegister, ReportedMovesKeepTheIndexExact) {
    vaqtest::TLogCapture Log(kAllLines);
    TItemRegister Register(nullptr, 1);
    TFakeProvider A(&Scheme, 1, &Register), B(&Scheme, 2, &Register), C(&Scheme, 3, &Register);
    auto Find = [&](unsigned Value) { return Register.FindProviderID(&Scheme, nullptr, &Value); };

    A.SetIDEx(10, true);
    B.BeginChange(20);
    EXPECT_EQ(Find(10), &A); // the new values first: an old one would find the move anyway
    EXPECT_EQ(Find(20), &B);
    EXPECT_EQ(Find(2), &B);
    EXPECT_EQ(Find(1), nullptr);
    B.EndChange();
    EXPECT_EQ(Find(2), nullptr);
    EXPECT_EQ(Find(20), &B);

    C.ForceID(10); // onto A's value: A registered first and stays the answer
    EXPECT_EQ(Find(10), &A);
    EXPECT_FALSE(
        Log.With(Platform::Format(u"IDProvider Result  not unique %p", static_cast<IItemIDProvider*>(&A))).empty());
    A.SetValidating(true);
    EXPECT_EQ(Find(10), &C);
    A.SetValidating(false);
    A.ChangeID(11);
    EXPECT_EQ(Find(10), &C);
    EXPECT_EQ(Find(11), &A);
    EXPECT_FALSE(Register.IsIndexStale());
}

// Ids that change without a word are found again: a lookup that meets a provider no longer
// holding the value reads every provider anew, and so do a report without a provider and a rebuild.
TEST_F(ItemRegister, UnreportedMovesHeal) {
    TItemRegister Register(nullptr, 1);
    TFakeProvider A(&Scheme, 1, &Register), B(&Scheme, 2, &Register), C(&Scheme, 3, &Register);
    auto Find = [&](unsigned Value) { return Register.FindProviderID(&Scheme, nullptr, &Value); };

    A.SetIDQuietly(30);
    B.SetIDQuietly(1); // onto A's old value
    EXPECT_EQ(Find(1), &B);
    EXPECT_EQ(Find(30), &A);
    EXPECT_EQ(Find(2), nullptr);

    C.SetIDQuietly(31);
    Register.ProviderIDChanged(nullptr);
    EXPECT_TRUE(Register.IsIndexStale());
    EXPECT_EQ(Find(31), &C);
    EXPECT_FALSE(Register.IsIndexStale());

    A.SetIDQuietly(40);
    Register.SetNoIDCheck(false); // the rebuild reads every provider
    EXPECT_EQ(Find(40), &A);
    EXPECT_EQ(Find(30), nullptr);
}

TEST_F(ItemRegister, NestedLookupLineShowsNoProviderText) {
    vaqtest::TLogCapture Log(kAllLines);
    TItemRegister Register(nullptr, 1);
    struct TChatty : TFakeProvider {
        using TFakeProvider::TFakeProvider;
        TItemRegister* Asks = nullptr;
        const TObjectIDSchema* Other = nullptr;
        UnicodeString GetName(IBlockObject* Context) override {
            const unsigned Value = 3;
            if (Asks != nullptr)
                Asks->FindProviderID(Other, nullptr, &Value);
            return TFakeProvider::GetName(Context);
        }
    } Chatty(&Scheme, 4, &Register);
    TFakeProvider Inner(&BitScheme, 3, &Register);
    Chatty.Asks = &Register;
    Chatty.Other = &BitScheme;
    const unsigned Four = 4;
    EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Four), &Chatty);
    EXPECT_EQ(Log.With(u"(<sovl>) for Value(3)").size(), 1u);
    EXPECT_EQ(Log.With(u"P4 for Value(4)").size(), 1u);
}

TEST_F(ItemRegister, ListingsAndTypes) {
    TItemRegister Register(nullptr, 1);
    TFakeProvider C(&Scheme, 30, &Register), A(&Scheme, 10, &Register), Off(&Scheme, 5, &Register, false),
        B(&Scheme, 20, &Register);
    TObjectsList List;
    EXPECT_EQ(Register.ListProviderIDs(&Scheme, &List), 4u);     // the whole set
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{10, 20, 30})); // active ones, by id
    EXPECT_EQ(List[0].name, u"P10");
    TObjectIDSchema Empty(u"Empty", 0x7E570003, 0, 9, 0, u"", 0, iamKeep, &ByteIDConverter(), nullptr);
    EXPECT_EQ(Register.ListProviderIDs(&Empty, &List), 0u);

    // The process's class broker keeps its data types to the end, so their schemes live as long.
    static TNoFilter TypeFilter;
    static TObjectIDSchema TypeScheme(u"Device", 0x7E570001, 1, 1000, 0, u"(None)", 0xFFFF, iamKeep, &ByteIDConverter(),
                                      nullptr);
    static TObjectIDSchema LonelyScheme(u"Empty", 0x7E570003, 0, 9, 0, u"", 0, iamKeep, &ByteIDConverter(), nullptr);
    // Registered anew whenever missing: other tests may stop and restart the data layer, which
    // empties the broker's data types.
    TVAQClassBroker* Broker = GetClassBroker();
    if (Broker->FindClassByName(u"IDREG_TEST_SHARED1") == nullptr) {
        Broker->RegisterDataType(u"IDREG_TEST_SHARED1", new TFakeItemIDDef(&TypeScheme, &TypeFilter));
        Broker->RegisterDataType(u"IDREG_TEST_SHARED2", new TFakeItemIDDef(&TypeScheme, &TypeFilter));
        Broker->RegisterDataType(u"IDREG_TEST_LONELY", new TFakeItemIDDef(&LonelyScheme, &TypeFilter));
        Broker->RegisterDataType(u"IDREG_TEST_PLAIN", new TBaseVAQDataTypeDef(nullptr, 17));
    }
    ASSERT_NE(Broker->FindClassByName(u"IDREG_TEST_SHARED1"), nullptr);

    auto Mine = [](const TObjectsList& Types) {
        std::vector<std::pair<UnicodeString, uint32_t>> Result;
        for (const auto& Entry : Types)
            if (Entry.name.rfind(u"IDREG_TEST_", 0) == 0)
                Result.emplace_back(Entry.name, Entry.tag);
        return Result;
    };
    TObjectsList Types;
    EXPECT_EQ(Register.ListProviderIDTypes(&Types, false), 0);
    using TNames = std::vector<std::pair<UnicodeString, uint32_t>>;
    EXPECT_EQ(Mine(Types), (TNames{{u"IDREG_TEST_SHARED1", 4}, {u"IDREG_TEST_SHARED2", 4}}));
    Types.Clear();
    Register.ListProviderIDTypes(&Types, true);
    EXPECT_EQ(Mine(Types), (TNames{{u"IDREG_TEST_SHARED1", 4}}));

    const unsigned Twenty = 20;
    EXPECT_EQ(Register.FindProviderIDByType(u"IDREG_TEST_SHARED2", &Twenty), &B);
    EXPECT_EQ(Register.FindProviderIDByType(u"IDREG_TEST_PLAIN", &Twenty), nullptr);
    EXPECT_EQ(Register.FindProviderIDByType(u"IDREG_TEST_NONE", &Twenty), nullptr);
}

// 15 providers filter on the calling thread, 16 on workers; both give the same sorted list when
// every provider is active, and only the serial path lists an inactive one.
TEST_F(ItemRegister, SerialAndParallelFilteringAgree) {
    TTestPool Pool(4);
    TFilterNoDefault NoDefault;
    TObjectIDSortBase BySortKey;
    TFakeItemIDDef Sorted(&Scheme, &NoDefault, &BySortKey);
    for (bool WithInactive : {false, true}) {
        std::vector<TObjectsList> Results;
        for (size_t Count : {14u, 15u}) { // and the default provider: 15 and 16 in the scheme
            for (IDataJobQueue* Queue : {static_cast<IDataJobQueue*>(nullptr), static_cast<IDataJobQueue*>(&Pool)}) {
                TItemRegister Register(Queue, 4);
                std::vector<std::unique_ptr<TFakeProvider>> Providers;
                for (size_t I = 0; I < Count; ++I) {
                    // ids from high to low, sort keys in pairs: ties must keep a fixed order
                    auto Provider = std::make_unique<TFakeProvider>(&Scheme, uint32_t(100 - I), &Register);
                    Provider->SetSortKey(int32_t(I / 2));
                    Providers.push_back(std::move(Provider));
                }
                TFakeProvider Default(&Scheme, 0, &Register); // refused by the filter
                if (WithInactive)
                    Providers[3]->SetActive(false);
                TObjectsList List;
                Register.FilterObjectProviderIDs(nullptr, &Sorted, &List);
                Results.push_back(TObjectsList(List));
            }
        }
        const std::vector<uint32_t> Serial15 = IDsOf(Results[0]);
        EXPECT_EQ(IDsOf(Results[1]), Serial15);
        EXPECT_EQ(IDsOf(Results[3]), IDsOf(Results[2])); // 16 inline and 16 on workers
        ASSERT_EQ(Serial15.size(), 14u);
        EXPECT_EQ(Serial15[0], 100u);
        EXPECT_EQ(Serial15[1], 99u); // sort key 0 for both: kept in scheme order
        std::vector<uint32_t> Sixteen = IDsOf(Results[2]);
        if (WithInactive) {
            EXPECT_EQ(Sixteen.size(), 14u); // id 97 left out on the parallel path
            EXPECT_EQ(std::count(Sixteen.begin(), Sixteen.end(), 97u), 0);
        } else {
            EXPECT_EQ(Sixteen.back(), 86u); // the fifteenth provider, last sort key
            Sixteen.pop_back();
            EXPECT_EQ(Sixteen, Serial15);
        }
    }
}

TEST_F(ItemRegister, FilterSortsWhatTheListHeld) {
    TItemRegister Register(nullptr, 1);
    TFakeProvider A(&Scheme, 4, &Register);
    TObjectsList List;
    List.push_back(TListObject(9, u"earlier", 0));
    Register.FilterObjectProviderIDs(nullptr, &Def, &List);
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{4, 9}));

    TObjectIDSchema Empty(u"Empty", 0x7E570003, 0, 9, 0, u"", 0, iamKeep, &ByteIDConverter(), nullptr);
    TFakeItemIDDef EmptyDef(&Empty, &AcceptAll);
    TObjectsList Two;
    Two.push_back(TListObject(8, u"", 0));
    Two.push_back(TListObject(2, u"", 0));
    Register.FilterObjectProviderIDs(nullptr, &EmptyDef, &Two); // no scheme: nothing added, still sorted
    EXPECT_EQ(IDsOf(Two), (std::vector<uint32_t>{2, 8}));
}

// ---- the reference cache ----

TEST_F(ItemRegister, CacheWaitsForTheFirstResumeThenLinksBothWays) {
    TTestPool Pool(2);
    TItemRegister Register(&Pool, 2);
    EXPECT_TRUE(Register.IsNoIDCheck());
    TFakeProvider P(&Scheme, 5, &Register);
    TFakeItemID R(Register, &Def, 5);
    R.Notify(iccChanged); // only marks dirty
    EXPECT_EQ(R.Lookups, 0);
    EXPECT_TRUE(Register.IsCacheEntryDirty(&R));
    EXPECT_EQ(Register.GetCachedProvider(&R), nullptr);

    Register.SetNoIDCheck(false);
    EXPECT_FALSE(Register.IsNoIDCheck());
    EXPECT_EQ(Register.GetCachedProvider(&R), &P);
    EXPECT_EQ(Register.GetCachedReferences(&P), (std::vector<IItemIDRefBase*>{&R}));
    TValueRegister Out;
    EXPECT_EQ(Register.GetReferencedValues(&P, &Out), 1u);
    EXPECT_TRUE(Out.contains(&R));

    // Registering the same reference again keeps its entry and links.
    Register.UpdateIIDCacheLock(&R, iccCreated);
    EXPECT_EQ(Register.GetCachedProvider(&R), &P);
}

TEST_F(ItemRegister, SuspensionsNestAndRebuildOnceAtZero) {
    vaqtest::TLogCapture Log(kAllLines);
    TTestPool Pool(2);
    TItemRegister Register(&Pool, 2);
    Register.SetNoIDCheck(false); // over no references: one empty job
    EXPECT_EQ(Pool.Pushed, 1);
    EXPECT_EQ(Log.With(u"IDPCache Update IDPs(0) IIDs(0)").size(), 1u);

    Register.SetNoIDCheck(true);
    Register.SetNoIDCheck(true);
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Pool.Pushed, 1);
    EXPECT_TRUE(Register.IsNoIDCheck());
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Pool.Pushed, 2);

    // One resume too many: the count goes below 0 with an error line, and the next return to 0
    // rebuilds.
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Register.GetNoIDCheckCount(), -1);
    EXPECT_FALSE(Register.IsNoIDCheck());
    EXPECT_EQ(Log.With(u"more resumes than suspensions").size(), 1u);
    EXPECT_EQ(Pool.Pushed, 2);
    Register.SetNoIDCheck(true);
    EXPECT_EQ(Pool.Pushed, 3);
}

TEST(ItemRegisterRanges, CutsRangesOfAboutCountByWorkers) {
    struct TCase {
        size_t Count;
        uint32_t Workers;
        std::vector<size_t> Ranges;
    } Cases[] = {
        {10, 4, {3, 4, 3}}, {0, 4, {0}}, {3, 1, {3}}, {9, 2, {5, 4}}, {8, 8, {2, 3, 3}}, {4, 1, {4}},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TItemRegister::CutRanges(Case.Count, Case.Workers), Case.Ranges) << Case.Count << "/" << Case.Workers;
}

TEST_F(ItemRegister, BitSetReferenceLinksEveryProviderOfItsBits) {
    TItemRegister Register(nullptr, 1);
    TFakeProvider First(&BitScheme, 1, &Register), Sixth(&BitScheme, 6, &Register), Unused(&BitScheme, 2, &Register);
    TFakeItemIDBits Bits(Register, &BitDef, (1u << 0) | (1u << 5) | (1u << 20)); // bit 20 has no provider
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Register.GetCachedProviders(&Bits), (std::vector<IItemIDProvider*>{&First, &Sixth}));
    EXPECT_EQ(Register.GetCachedReferences(&First), (std::vector<IItemIDRefBase*>{&Bits}));
    EXPECT_EQ(Register.GetCachedReferences(&Sixth), (std::vector<IItemIDRefBase*>{&Bits}));
    EXPECT_TRUE(Register.GetCachedReferences(&Unused).empty());
}

TEST_F(ItemRegister, LeavingProviderLeavesReferencesCleanButUnlinked) {
    TItemRegister Register(nullptr, 1);
    auto P = std::make_unique<TFakeProvider>(&Scheme, 5, &Register);
    TFakeItemID R1(Register, &Def, 5), R2(Register, &Def, 5);
    Register.SetNoIDCheck(false);
    ASSERT_EQ(Register.GetCachedProvider(&R1), P.get());
    P.reset();
    for (TFakeItemID* R : {&R1, &R2}) {
        EXPECT_EQ(Register.GetCachedProvider(R), nullptr);
        EXPECT_FALSE(Register.IsCacheEntryDirty(R));
        EXPECT_TRUE(Register.GetCachedProviders(R).empty());
    }
}

TEST_F(ItemRegister, ChangesOutsideARebuildLinkButStayDirty) {
    TItemRegister Register(nullptr, 1);
    TFakeProvider P5(&Scheme, 5, &Register), P6(&Scheme, 6, &Register);
    TFakeItemID R(Register, &Def, 5);
    Register.SetNoIDCheck(false);
    ASSERT_EQ(Register.GetCachedProvider(&R), &P5);
    R.SetValue(6, true); // codes 4 and 5 with the counter at 0
    EXPECT_EQ(Register.GetCachedProviders(&R), (std::vector<IItemIDProvider*>{&P6}));
    EXPECT_TRUE(Register.GetCachedReferences(&P5).empty());
    EXPECT_EQ(Register.GetCachedProvider(&R), nullptr); // dirty until the next pass
    Register.SetNoIDCheck(true);
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Register.GetCachedProvider(&R), &P6);
}

// An arriving provider links the unlinked references that hold its id, however they came to hold it, and no others.
TEST_F(ItemRegister, ArrivingProviderLinksTheReferencesWaitingForItsID) {
    TItemRegister Register(nullptr, 1);
    Register.SetNoIDCheck(false);
    TFakeProvider First(&Scheme, 1, &Register);
    Register.NotifyProviderChanged(&First); // from here on the register follows each reference as it reports
    TFakeItemID Made(Register, &Def, 5);    // has not reported a value since it was made
    TFakeItemID Moved(Register, &Def, 7), Away(Register, &Def, 5), Other(Register, &Def, 6);
    Moved.SetValue(5, true);
    Away.SetValue(8, true);
    auto Gone = std::make_unique<TFakeItemID>(Register, &Def, 4);
    Gone->SetValue(5, true);
    Gone.reset(); // left before the provider came
    TFakeItemIDBits Bits(Register, &BitDef, 1u << 0);

    TFakeProvider P5(&Scheme, 5, &Register);
    Register.NotifyProviderChanged(&P5);
    EXPECT_EQ(Register.GetCachedReferences(&P5), (std::vector<IItemIDRefBase*>{&Made, &Moved}));
    for (TFakeItemID* Unlinked : {&Away, &Other})
        EXPECT_TRUE(Register.GetCachedProviders(Unlinked).empty());
    EXPECT_TRUE(Register.GetCachedProviders(&Bits).empty()) << "another scheme";

    // Moving away from a linked id, and a reference made and moved while the checks were suspended.
    Moved.SetValue(6, true);
    EXPECT_EQ(Register.GetCachedReferences(&P5), (std::vector<IItemIDRefBase*>{&Made}));
    Register.SetNoIDCheck(true);
    TFakeItemID Loaded(Register, &Def, 9);
    Loaded.SetValue(6, true);
    Register.SetNoIDCheck(false);
    TFakeProvider P6(&Scheme, 6, &Register), Group(&BitScheme, 1, &Register);
    Register.NotifyProviderChanged(&P6);
    Register.NotifyProviderChanged(&Group);
    EXPECT_EQ(Register.GetCachedReferences(&P6), (std::vector<IItemIDRefBase*>{&Moved, &Other, &Loaded}));
    EXPECT_EQ(Register.GetCachedProviders(&Bits), (std::vector<IItemIDProvider*>{&Group}));
    EXPECT_TRUE(Register.GetCachedProviders(&Away).empty());
}

TEST_F(ItemRegister, ReferencedValuesAddToOutInNumberOrder) {
    TItemRegister Register(nullptr, 1);
    TFakeProvider First(&BitScheme, 1, &Register), Lonely(&BitScheme, 9);
    TValueRegister Out;
    TFakeItemIDBits Earlier(Register, &BitDef, 0), Unrelated(Register, &BitDef, 0);
    Out.insert(&Unrelated);
    EXPECT_EQ(Register.GetReferencedValues(&Lonely, &Out), 1u); // no entry: what Out held
    TFakeItemIDBits Seven(Register, &BitDef, 0b111), One(Register, &BitDef, 0b1), Three(Register, &BitDef, 0b11);
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Register.GetReferencedValues(&First, &Out), 4u);
    EXPECT_EQ(std::vector<IRegisteredValue*>(Out.begin(), Out.end()),
              (std::vector<IRegisteredValue*>{&Unrelated, &One, &Three, &Seven}));
}

TEST_F(ItemRegister, FailingEntryIsRetriedOnce) {
    vaqtest::TLogCapture Log(kAllLines);
    TItemRegister Register(nullptr, 1); // jobs on the calling thread: a failed job is logged
    TFakeProvider P(&Scheme, 5, &Register);
    TFakeItemID Once(Register, &Def, 5);
    Once.ThrowsOnLookup = 1;
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Register.GetCachedProvider(&Once), &P);
    EXPECT_EQ(Once.Lookups, 2);

    Register.SetNoIDCheck(true);
    Once.Notify(iccChanged);
    Once.ThrowsOnLookup = 2;
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Once.Lookups, 4);
    EXPECT_EQ(Log.With(u"TCacheUpdate: lookup failed").size(), 1u);
}

// Linked provider and reference entries reset on two threads at once must not wait for each other.
TEST_F(ItemRegister, LinkedEntriesLeaveConcurrently) {
    TItemRegister Register(nullptr, 1);
    Register.SetNoIDCheck(false);
    for (int Round = 0; Round < 200; ++Round) {
        auto P = std::make_unique<TFakeProvider>(&Scheme, 5, &Register);
        std::vector<std::unique_ptr<TFakeItemID>> Refs;
        for (int I = 0; I < 8; ++I) {
            Refs.push_back(std::make_unique<TFakeItemID>(Register, &Def, 5));
            Refs.back()->Notify(iccChanged);
        }
        ASSERT_EQ(Register.GetCachedReferences(P.get()).size(), 8u);
        std::thread Other([&] { Refs.clear(); });
        P.reset();
        Other.join();
        EXPECT_EQ(Register.GetIDPCacheSize(), 0u);
        EXPECT_EQ(Register.GetIIDCacheSize(), 0u);
    }
}

// A provider's links are made when the first reference links to it: many references that a
// parallel rebuild links to one provider at once all end up on both sides, every round.
TEST_F(ItemRegister, ManyReferencesLinkingOneProviderAtOnceAreAllKept) {
    TTestPool Pool(8);
    for (int Round = 0; Round < 40; ++Round) {
        TItemRegister Register(&Pool, 8);
        TFakeProvider Provider(&Scheme, 5, &Register);
        TFakeProvider Unnamed(&Scheme, 6, &Register);
        std::vector<std::unique_ptr<TFakeItemID>> Refs;
        for (int I = 0; I < 64; ++I) {
            Refs.push_back(std::make_unique<TFakeItemID>(Register, &Def, 5));
            Refs.back()->Notify(iccChanged);
        }
        Register.SetNoIDCheck(false);
        ASSERT_EQ(Register.GetCachedReferences(&Provider).size(), 64u) << Round;
        for (const auto& Ref : Refs)
            ASSERT_EQ(Register.GetCachedProvider(Ref.get()), &Provider);
        EXPECT_TRUE(Register.GetCachedReferences(&Unnamed).empty());
        EXPECT_EQ(Register.GetIDPCacheSize(), 2u);
        Refs.clear();
        EXPECT_TRUE(Register.GetCachedReferences(&Provider).empty());
    }
    EXPECT_EQ(Pool.Failures, 0);
}

// Providers and references that come and go on another thread while rebuilds run wait for the
// pass; afterwards one more pass leaves both tables agreeing.
TEST_F(ItemRegister, LifeCyclesDuringRebuildsKeepTablesConsistent) {
    TTestPool Pool(4);
    TItemRegister Register(&Pool, 4);
    std::vector<std::unique_ptr<TFakeProvider>> Providers;
    std::vector<std::unique_ptr<TFakeItemID>> Refs;
    for (uint32_t I = 1; I <= 50; ++I)
        Providers.push_back(std::make_unique<TFakeProvider>(&Scheme, I, &Register));
    for (uint32_t I = 0; I < 2000; ++I)
        Refs.push_back(std::make_unique<TFakeItemID>(Register, &Def, I % 60 + 1));
    Register.SetNoIDCheck(false);

    // References are changed on the thread that runs the passes; the other one lets providers come
    // and go and reads the cache meanwhile.
    std::atomic<bool> Stop{false};
    std::thread Churn([&] {
        for (uint32_t Round = 0; !Stop.load(); ++Round) {
            TFakeProvider Extra(&Scheme, 51 + Round % 10, &Register);
            const unsigned Value = 51 + Round % 10;
            EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Value), &Extra);
            Register.GetCachedProvider(Refs[Round % Refs.size()].get());
            TValueRegister Out;
            Register.GetReferencedValues(Providers[Round % Providers.size()].get(), &Out);
        }
    });
    for (int Pass = 0; Pass < 20; ++Pass) {
        Register.SetNoIDCheck(true);
        for (size_t I = Pass; I < Refs.size(); I += 7)
            Refs[I]->Notify(iccChanged);
        Register.SetNoIDCheck(false);
    }
    Stop = true;
    Churn.join();
    for (auto& Ref : Refs)
        Ref->Notify(iccChanged);
    Register.SetNoIDCheck(true);
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Pool.Failures, 0);
    for (auto& Ref : Refs) {
        const auto Set = Register.GetCachedProviders(Ref.get());
        const uint32_t Value = Ref->GetValue();
        ASSERT_EQ(Set.size(), Value <= 50 ? 1u : 0u) << Value;
        if (!Set.empty()) {
            EXPECT_EQ(Set[0]->GetID(), Value);
            const auto Back = Register.GetCachedReferences(Set[0]);
            EXPECT_NE(std::find(Back.begin(), Back.end(), Ref.get()), Back.end());
        }
    }
    size_t BackLinks = 0;
    for (auto& P : Providers)
        BackLinks += Register.GetCachedReferences(P.get()).size();
    const size_t Linked = size_t(std::count_if(Refs.begin(), Refs.end(), [](auto& R) { return R->GetValue() <= 50; }));
    EXPECT_EQ(BackLinks, Linked);
}

// A provider's cache entry and its place in the index by value share one entry of the table by
// provider, and each leaves on its own: a provider that leaves one of its two schemes (its cache
// entry goes, and with it the links of the references) stays indexed in the other and follows its
// moves there; given a cache entry again, it keeps it after it leaves the index. All of it while
// rebuilds run on workers; afterwards the cache holds exactly the providers that stayed.
TEST_F(ItemRegister, ProvidersLeavingOneSideOfTheirEntryDuringRebuildsKeepTheOther) {
    TObjectIDSchema Second{u"Second", 0x7E570004, 1, 1000, 0, u"(None)", 0, iamLowestFree, &ByteIDConverter(), nullptr};
    TTestPool Pool(4);
    TItemRegister Register(&Pool, 4);
    std::vector<std::unique_ptr<TFakeProvider>> Providers;
    std::vector<std::unique_ptr<TFakeItemID>> Refs;
    for (uint32_t I = 1; I <= 50; ++I)
        Providers.push_back(std::make_unique<TFakeProvider>(&Scheme, I, &Register));
    for (uint32_t I = 0; I < 1200; ++I)
        Refs.push_back(std::make_unique<TFakeItemID>(Register, &Def, I % 60 + 1));
    Register.SetNoIDCheck(false);
    auto Find = [&](const TObjectIDSchema& In, unsigned Value) {
        return Register.FindProviderID(&In, nullptr, &Value);
    };

    std::atomic<bool> Stop{false};
    std::thread Churn([&] {
        for (uint32_t Round = 0; Round == 0 || !Stop.load(); ++Round) {
            const uint32_t Value = 51 + Round % 10;
            TFakeProvider Extra(&Scheme, Value, &Register);
            Register.RegisterObjectProvider(Second.SchemaID, &Extra);
            EXPECT_EQ(Find(Scheme, Value), &Extra);
            Register.UnregisterObjectProvider(Scheme.SchemaID, &Extra);
            EXPECT_EQ(Find(Scheme, Value), nullptr);
            EXPECT_EQ(Find(Second, Value), &Extra);
            Extra.ChangeID(Value + 100);
            EXPECT_EQ(Find(Second, Value + 100), &Extra);
            EXPECT_EQ(Find(Second, Value), nullptr);
            Register.UpdateIDPCacheLock(&Extra, icoRegisterProvider);
            Register.UnregisterObjectProvider(Second.SchemaID, &Extra);
            EXPECT_EQ(Find(Second, Value + 100), nullptr);
            EXPECT_TRUE(Register.GetCachedReferences(&Extra).empty());
        }
    });
    for (int Pass = 0; Pass < 20; ++Pass) {
        Register.SetNoIDCheck(true);
        for (size_t I = Pass; I < Refs.size(); I += 3)
            Refs[I]->Notify(iccChanged);
        Register.SetNoIDCheck(false);
    }
    Stop = true;
    Churn.join();
    Register.SetNoIDCheck(true);
    for (auto& Ref : Refs)
        Ref->Notify(iccChanged);
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Pool.Failures, 0);
    EXPECT_EQ(Register.GetIDPCacheSize(), Providers.size());
    for (auto& Ref : Refs) {
        const auto Set = Register.GetCachedProviders(Ref.get());
        ASSERT_EQ(Set.size(), Ref->GetValue() <= 50 ? 1u : 0u) << Ref->GetValue();
    }
    size_t BackLinks = 0;
    for (auto& P : Providers)
        BackLinks += Register.GetCachedReferences(P.get()).size();
    EXPECT_EQ(BackLinks, Refs.size() / 60 * 50);
}

// Providers move on one thread while another looks them up and rebuilds run on workers: the
// providers that stay put are always found, and after the last pass every reference is linked to
// the provider that holds its value.
TEST_F(ItemRegister, MovesRaceLookupsAndRebuilds) {
    TTestPool Pool(4);
    TItemRegister Register(&Pool, 4);
    std::vector<std::unique_ptr<TFakeProvider>> Stable, Movers;
    for (uint32_t I = 1; I <= 100; ++I)
        Stable.push_back(std::make_unique<TFakeProvider>(&Scheme, I, &Register));
    for (uint32_t I = 0; I < 4; ++I)
        Movers.push_back(std::make_unique<TFakeProvider>(&Scheme, 500 + 10 * I, &Register));
    std::vector<std::unique_ptr<TFakeItemID>> Refs;
    for (uint32_t I = 0; I < 400; ++I)
        Refs.push_back(std::make_unique<TFakeItemID>(Register, &Def, I % 2 == 0 ? I % 100 + 1 : 500 + 10 * (I % 4)));
    Register.SetNoIDCheck(false);

    std::atomic<bool> Stop{false};
    std::thread Mover([&] {
        for (uint32_t Round = 0; !Stop.load(); ++Round)
            for (uint32_t I = 0; I < Movers.size(); ++I)
                Movers[I]->ChangeID(500 + 10 * I + Round % 2);
    });
    std::thread Reader([&] {
        for (uint32_t Round = 0; !Stop.load(); ++Round) {
            const unsigned Value = Round % 100 + 1;
            EXPECT_EQ(Register.FindProviderID(&Scheme, nullptr, &Value), Stable[Value - 1].get());
            const unsigned Moving = 500 + Round % 2;
            IItemIDProvider* Found = Register.FindProviderID(&Scheme, nullptr, &Moving);
            EXPECT_TRUE(Found == nullptr || Found == Movers[0].get());
        }
    });
    for (int Pass = 0; Pass < 20; ++Pass) {
        Register.SetNoIDCheck(true);
        for (size_t I = Pass; I < Refs.size(); I += 5)
            Refs[I]->Notify(iccChanged);
        Register.SetNoIDCheck(false);
    }
    Stop = true;
    Mover.join();
    Reader.join();
    Register.SetNoIDCheck(true);
    for (auto& Ref : Refs)
        Ref->Notify(iccChanged); // each is reset and resolved anew in the pass
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Pool.Failures, 0);
    for (auto& Ref : Refs) {
        const unsigned Value = Ref->GetValue();
        IItemIDProvider* Holder = Register.FindProviderID(&Scheme, nullptr, &Value);
        if (Holder != nullptr) {
            EXPECT_EQ(Holder->GetID(), Value);
        }
        EXPECT_EQ(Register.GetCachedProvider(Ref.get()), Holder) << Value;
    }
}

// A parallel rebuild over many references gives the links of a serial one, and the two tables
// agree: P is in R's set exactly when R is in P's.
TEST_F(ItemRegister, ParallelRebuildMatchesSerialAndIsTwoWayConsistent) {
    constexpr uint32_t kProviders = 300, kReferences = 3000;
    TTestPool Pool(8);
    struct TWorld {
        TItemRegister Register;
        std::vector<std::unique_ptr<TFakeProvider>> Providers, BitProviders;
        std::vector<std::unique_ptr<TFakeItemID>> Refs;
        std::vector<std::unique_ptr<TFakeItemIDBits>> Bits;
        TWorld(IDataJobQueue* Queue, uint32_t Workers, const TObjectIDSchema& Scheme, const TObjectIDSchema& BitScheme,
               TFakeItemIDDef& Def, TFakeItemIDDef& BitDef)
            : Register(Queue, Workers) {
            for (uint32_t I = 1; I <= kProviders; ++I)
                Providers.push_back(std::make_unique<TFakeProvider>(&Scheme, I, &Register));
            for (uint32_t I = 1; I <= 32; I += 2)
                BitProviders.push_back(std::make_unique<TFakeProvider>(&BitScheme, I, &Register));
            for (uint32_t I = 0; I < kReferences; ++I) {
                Refs.push_back(std::make_unique<TFakeItemID>(Register, &Def, (I * 7) % (kProviders + 20)));
                Refs.back()->Notify(iccChanged);
                if (I % 10 == 0) {
                    Bits.push_back(std::make_unique<TFakeItemIDBits>(Register, &BitDef, I * 2654435761u));
                    Bits.back()->Notify(iccChanged);
                }
            }
            Register.SetNoIDCheck(false);
        }
    };
    TWorld Serial(nullptr, 1, Scheme, BitScheme, Def, BitDef);
    TWorld Parallel(&Pool, 8, Scheme, BitScheme, Def, BitDef);
    EXPECT_EQ(Pool.Failures, 0);

    size_t Links = 0;
    auto CheckReference = [&](TWorld& Serial, TWorld& World, IItemIDRefBase* SerialRef, IItemIDRefBase* Ref) {
        const auto Mine = World.Register.GetCachedProviders(Ref);
        const auto Theirs = Serial.Register.GetCachedProviders(SerialRef);
        ASSERT_EQ(Mine.size(), Theirs.size());
        for (size_t I = 0; I < Mine.size(); ++I) {
            // the same provider by position, in either world
            auto* MineP = static_cast<TFakeProvider*>(Mine[I]);
            auto* TheirP = static_cast<TFakeProvider*>(Theirs[I]);
            EXPECT_EQ(MineP->GetID(), TheirP->GetID());
            const auto Back = World.Register.GetCachedReferences(Mine[I]);
            EXPECT_NE(std::find(Back.begin(), Back.end(), Ref), Back.end());
            ++Links;
        }
    };
    for (size_t I = 0; I < Parallel.Refs.size(); ++I)
        CheckReference(Serial, Parallel, Serial.Refs[I].get(), Parallel.Refs[I].get());
    for (size_t I = 0; I < Parallel.Bits.size(); ++I)
        CheckReference(Serial, Parallel, Serial.Bits[I].get(), Parallel.Bits[I].get());
    // and the other direction: every reference a provider lists has that provider in its set
    size_t BackLinks = 0;
    for (auto* Group : {&Parallel.Providers, &Parallel.BitProviders})
        for (const auto& P : *Group)
            for (IItemIDRefBase* R : Parallel.Register.GetCachedReferences(P.get())) {
                const auto Set = Parallel.Register.GetCachedProviders(R);
                EXPECT_NE(std::find(Set.begin(), Set.end(), P.get()), Set.end());
                ++BackLinks;
            }
    EXPECT_EQ(Links, BackLinks);
    EXPECT_GT(Links, size_t(kReferences / 2));
}

} // namespace

// Provider entries lie in blocks that grow with the register and take back the places of providers
// that left: links stay two-way through growth, departures and reuse.
TEST_F(ItemRegister, ProviderEntriesKeepLinksThroughGrowthAndReusedPlaces) {
    TObjectIDSchema Wide{u"Wide", 0x7E570003, 1, 100000, 0, u"(None)", 0, iamLowestFree, &UIntIDConverter(), nullptr};
    TFakeItemIDDef WideDef{&Wide, &AcceptAll};
    TItemRegister Register(nullptr, 1);
    constexpr uint32_t Count = 3000; // several blocks of places
    std::vector<std::unique_ptr<TFakeProvider>> Providers;
    std::vector<std::unique_ptr<TFakeItemID>> References;
    for (uint32_t ID = 1; ID <= Count; ++ID) {
        Providers.push_back(std::make_unique<TFakeProvider>(&Wide, ID, &Register));
        References.push_back(std::make_unique<TFakeItemID>(Register, &WideDef, ID));
    }
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Register.GetIDPCacheSize(), size_t{Count});

    // Every other provider leaves; newcomers under fresh ids take their places.
    for (uint32_t I = 0; I < Count; I += 2)
        Providers[I].reset();
    EXPECT_EQ(Register.GetIDPCacheSize(), size_t{Count / 2});
    for (uint32_t I = 0; I < Count; I += 2) {
        Providers[I] = std::make_unique<TFakeProvider>(&Wide, Count + 1 + I, &Register);
        References[I]->SetValue(Count + 1 + I, true);
    }
    Register.SetNoIDCheck(true);
    Register.SetNoIDCheck(false);
    EXPECT_EQ(Register.GetIDPCacheSize(), size_t{Count});
    for (uint32_t I = 0; I < Count; ++I) {
        ASSERT_EQ(Register.GetCachedProvider(References[I].get()), Providers[I].get()) << I;
        ASSERT_EQ(Register.GetCachedReferences(Providers[I].get()), (std::vector<IItemIDRefBase*>{References[I].get()}))
            << I;
    }
    // An entry still held when the register ends goes with it.
    TFakeProvider Loose(&Wide, 1);
    Register.UpdateIDPCacheLock(&Loose, icoRegisterProvider);
    EXPECT_EQ(Register.GetIDPCacheSize(), size_t{Count + 1});
    References.clear();
    Providers.clear();
    EXPECT_EQ(Register.GetIDPCacheSize(), size_t{1});
}

} // namespace itemregistertests
