// Tests of the item-id providers: ids by kind, allocation modes, id changes that references follow, release and
// renumbering, id paths and texts.
#include "TestSupport/LogCapture.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace itemidprovidertests {

namespace {

using namespace Bo_ns;

class TElement : public TBlockObject {
public:
    explicit TElement(IBlockObject* Parent = nullptr, uint32_t ID = 0) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter*) override { return bfrOK; }
};

// A container of elements with ids: the id space of the providers.
class TElements : public TBOVector<TElement, 0, 0> {
public:
    explicit TElements(IBlockObject* Parent = nullptr) : TBOVector<TElement, 0, 0>(Parent, 1, u"Element") {}
    IBlockObject* CreateElement() override { return new TElement(this); }
    TElement* AddWithID(uint32_t ID) {
        auto* Element = new TElement(this, ID);
        InsertElem(InvalidIndex, Element, false);
        return Element;
    }
};

// An element that shows a label of its own.
class TLabelled : public TElement, public TVAQEditObject {
public:
    using TElement::TElement;
    UnicodeString GetLabel() override { return u"Desk"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }
};

class TGenerator : public ICustomIDGenerator {
public:
    uint32_t GenerateID(IBlockObject*, uint8_t& Flag) override {
        Flags.push_back(Flag);
        return 77;
    }
    std::vector<uint8_t> Flags;
};

// A job queue whose waiting runs the bundle's jobs on four threads at once.
class TFourThreads final : public IDataJobQueue {
public:
    uint32_t NewBundle() override { return ++FBundles; }
    bool Push(uint32_t, std::function<void()> Job) override {
        FJobs.push_back(std::move(Job));
        return true;
    }
    void WaitForBundle(uint32_t, std::atomic<int32_t>*) override {
        std::atomic<size_t> Next{0};
        std::vector<std::thread> Workers;
        for (int i = 0; i < 4; ++i)
            Workers.emplace_back([&] {
                for (size_t Job = Next++; Job < FJobs.size(); Job = Next++)
                    FJobs[Job]();
            });
        for (std::thread& Worker : Workers)
            Worker.join();
        FJobs.clear();
    }

private:
    uint32_t FBundles = 0;
    std::vector<std::function<void()>> FJobs;
};

// A scheme per allocation mode over the ids 1 to 10, default 0, special 0xFFFF.
struct TScheme {
    explicit TScheme(int32_t Mode, ICustomIDGenerator* Generator = nullptr, uint32_t Min = 1, uint32_t Max = 10)
        : Scheme(u"Dev", 7, Min, Max, 0, u"(None)", 0xFFFF, Mode, &ByteIDConverter(), Generator) {}
    TObjectIDSchema Scheme;
};

class ItemIDProviderTest : public ::testing::Test {
protected:
    void SetUp() override { Items.SetNoIDCheck(false); }

    // An element of the container with the id and a provider for it, registered.
    TItemIDProvider* AddProvider(const TObjectIDSchema& Scheme, uint32_t ID, IItemIDProvider* Parent = nullptr) {
        TElement* Element = Elements.AddWithID(ID);
        Providers.push_back(std::make_unique<TItemIDProvider>(Element, Parent, &Items, &Scheme, &Elements));
        Providers.back()->Register();
        return Providers.back().get();
    }

    // A scheme that outlives the test's providers.
    template <class... A>
    TScheme& Keep(A... Args) {
        return Schemes.emplace_back(Args...);
    }

    TItemRegister Items{nullptr, 2};
    TElements Elements;
    std::deque<TScheme> Schemes;
    std::vector<std::unique_ptr<TItemIDProvider>> Providers;
    TNoFilter AnyFilter;
};

TEST_F(ItemIDProviderTest, IdAndSortKeyByKind) {
    TScheme& S = Keep(iamKeep);
    TElements Other;
    Other.AddWithID(1);
    TElement* Owner = Other.AddWithID(7);
    TItemIDProvider Provider(Owner, nullptr, &Items, &S.Scheme, &Other);
    EXPECT_EQ(Provider.GetID(), 7u);
    EXPECT_EQ(Provider.GetSortKey(), 1) << "the owner's index in its vector";
    Provider.SetSortKey(3);
    EXPECT_EQ(Provider.GetSortKey(), 3);
    EXPECT_FALSE(Provider.GetStateFlags().test(ipsRegistered)) << "inactive until Register";

    TItemIDProvider Bare(9, &Items, &S.Scheme);
    EXPECT_EQ(Bare.GetID(), 9u);
    EXPECT_EQ(Bare.GetSortKey(), 9);
    EXPECT_TRUE(Bare.GetStateFlags().test(ipsRegistered));
    Bare.SetIDEx(11, false);
    EXPECT_EQ(Bare.GetID(), 11u);
}

TEST_F(ItemIDProviderTest, SizeIsPinned) {
    // Every location and many other project objects hold a provider by value: a change of this
    // size multiplies through every large project.
    RecordProperty("sizeof_TItemIDProvider", static_cast<int>(sizeof(TItemIDProvider)));
    EXPECT_EQ(sizeof(TItemIDProvider), 96u);
}

// Providers with the same scheme, id space and register share one record of the three; each keeps
// its own three when others come and go.
TEST_F(ItemIDProviderTest, SchemeSpaceAndRegisterStayWithEachProvider) {
    TScheme& S = Keep(iamKeep);
    TScheme& T = Keep(iamKeep);
    TElements Other;
    auto First = std::make_unique<TItemIDProvider>(Elements.AddWithID(1), nullptr, &Items, &S.Scheme, &Elements);
    TItemIDProvider Second(Elements.AddWithID(2), nullptr, &Items, &S.Scheme, &Elements);
    TItemIDProvider OtherSpace(Other.AddWithID(1), nullptr, &Items, &S.Scheme, &Other);
    TItemIDProvider OtherScheme(Elements.AddWithID(3), nullptr, &Items, &T.Scheme, &Elements);
    TItemIDProvider NoRegister(Elements.AddWithID(4), nullptr, nullptr, &S.Scheme, &Elements);
    TItemIDProvider Bare(9, &Items, &T.Scheme);
    First.reset();
    auto Third = std::make_unique<TItemIDProvider>(Elements.AddWithID(5), nullptr, &Items, &S.Scheme, &Elements);

    struct Case {
        const TItemIDProvider* Provider;
        const TObjectIDSchema* Schema;
        IIDSpace* Space;
        IItemRegister* Register;
    };
    const Case Cases[] = {
        {&Second, &S.Scheme, &Elements, &Items},      {&OtherSpace, &S.Scheme, &Other, &Items},
        {&OtherScheme, &T.Scheme, &Elements, &Items}, {&NoRegister, &S.Scheme, &Elements, nullptr},
        {&Bare, &T.Scheme, nullptr, &Items},          {Third.get(), &S.Scheme, &Elements, &Items},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(C.Provider->GetSchema(), C.Schema) << C.Provider->GetID();
        EXPECT_EQ(C.Provider->GetIDSpace(), C.Space) << C.Provider->GetID();
        EXPECT_EQ(C.Provider->GetItemRegister(), C.Register) << C.Provider->GetID();
    }
    Third.reset();
    Second.Register();
    uint32_t Two = 2;
    EXPECT_EQ(Items.FindProviderID(&S.Scheme, nullptr, &Two), &Second);
}

// A provider of its owner's block id watches the owner without showing it in its state flags, and
// ends the watch when it goes, also when the owner went first.
TEST_F(ItemIDProviderTest, WatchOfTheOwnerEndsWithTheProvider) {
    TScheme& S = Keep(iamKeep);
    TElement* Owner = Elements.AddWithID(4);
    uint32_t Five = 5;
    {
        TItemIDProvider Provider(Owner, nullptr, &Items, &S.Scheme, &Elements);
        EXPECT_TRUE(Provider.GetStateFlags().none());
        Provider.Register();
        EXPECT_EQ(Provider.GetStateFlags().count(), 1u);
        Owner->SetID(5, sidNotify);
        EXPECT_EQ(Items.FindProviderID(&S.Scheme, nullptr, &Five), &Provider);
    }
    Owner->SetID(6, sidNotify); // would reach the provider that has gone if it still watched
    EXPECT_EQ(Owner->GetID(), 6u);

    // An owner whose block object part is not its first base, gone before its provider.
    auto Labelled = std::make_unique<TLabelled>(nullptr, 3);
    auto Provider = std::make_unique<TItemIDProvider>(Labelled.get(), nullptr, &Items, &S.Scheme, nullptr);
    Provider->Register();
    Labelled->SetID(8, sidNotify);
    uint32_t Eight = 8;
    EXPECT_EQ(Items.FindProviderID(&S.Scheme, nullptr, &Eight), Provider.get());
    Provider->Withdraw();
    Labelled.reset();
    Provider.reset();
}

TEST_F(ItemIDProviderTest, ComposedProviderByClassAndItsValueText) {
    TScheme& S = Keep(iamKeep);
    TBVarString2 Low(u"5", 10, 0);
    TBVarString2 High(u"2", 10, 0);
    const TVAQPropertyData Params[8] = {TVAQPropertyData(static_cast<void*>(static_cast<IItemRegister*>(&Items))),
                                        TVAQPropertyData(),
                                        TVAQPropertyData(static_cast<void*>(const_cast<TObjectIDSchema*>(&S.Scheme))),
                                        TVAQPropertyData(),
                                        TVAQPropertyData(int32_t(ipkComposed)),
                                        TVAQPropertyData(static_cast<unsigned char>(2)),
                                        TVAQPropertyData(static_cast<IVAQClass*>(&Low)),
                                        TVAQPropertyData(static_cast<IVAQClass*>(&High))};
    TVAQClassInfo* Info = new TVAQClassInfo(&ClassID_TItemIDProvider, TVAQVarParam(Params, 8));
    std::unique_ptr<IVAQClass> Object(TItemIDProvider::Create(nullptr, Info));
    auto* Provider = dynamic_cast<TItemIDProvider*>(Object.get());
    ASSERT_NE(Provider, nullptr);
    EXPECT_EQ(Provider->GetID(), 0x00020005u);
    EXPECT_EQ(Provider->GetObjects().size(), 2u);
    EXPECT_EQ(Provider->GetValueText(), u"H(0x0002) L(0x0005) Dev.131077 (generic)");
    const unsigned ID = 0x00020005;
    EXPECT_EQ(Items.FindProviderID(&S.Scheme, nullptr, &ID), Provider) << "made by class: registered and active";
    Provider->ForceID(3);
    EXPECT_EQ(Provider->GetID(), 0x00020005u) << "a composed id is never forced";

    TItemIDProvider Bare(9, &Items, &S.Scheme);
    EXPECT_EQ(Bare.GetValueText(), u"(0x00000009) Dev.9 (generic)");
}

TEST_F(ItemIDProviderTest, NamesBySchemeTextLabelOrGenericForm) {
    TScheme& S = Keep(iamKeep);
    TItemIDProvider Generic(9, &Items, &S.Scheme);
    TItemIDProvider Default(0, &Items, &S.Scheme);
    TLabelled Desk(nullptr, 4);
    TItemIDProvider Labelled(&Desk, nullptr, &Items, &S.Scheme, nullptr);
    EXPECT_EQ(Generic.GetName(nullptr), u"Dev.9 (generic)");
    EXPECT_EQ(Default.GetName(nullptr), u"(None)");
    EXPECT_EQ(Labelled.GetName(nullptr), u"Desk");
}

TEST_F(ItemIDProviderTest, AllocationModes) {
    TGenerator Generator;
    struct TCase {
        int32_t Mode;
        std::vector<uint32_t> Used;
        uint32_t Current;
        uint32_t Expected;
    } Cases[] = {
        {iamAboveHighest, {1, 2, 5}, 0, 6},
        {iamAboveHighest, {1, 2, 5, 10}, 0, 3}, // past the range: the lowest free id
        {iamLowestFree, {1, 2, 5}, 0, 3},
        {iamKeep, {1, 2}, 4, 4},
        {99, {1, 2}, 4, 4},
        {iamGenerator, {}, 4, 77},
        {iamRandom, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 10},    // the highest id can be drawn
        {iamRandom, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 0}, // no free id: unchanged
    };
    for (const TCase& Case : Cases) {
        TScheme& S = Keep(Case.Mode, &Generator);
        TElements Space;
        for (uint32_t ID : Case.Used)
            Space.AddWithID(ID);
        TElement* Owner = Space.AddWithID(Case.Current);
        TItemIDProvider Provider(Owner, nullptr, &Items, &S.Scheme, &Space);
        vaqtest::TLogCapture Log(0x20000006);
        Provider.AssignNewID();
        EXPECT_EQ(Provider.GetID(), Case.Expected) << "mode " << Case.Mode << " case " << (&Case - Cases);
        EXPECT_TRUE(Provider.GetStateFlags().test(ipsRegistered));
        if (Case.Mode == iamRandom && Case.Expected == 0) {
            EXPECT_EQ(Log.With(u"no free ID in 1..10").size(), 1u);
        }
    }
    EXPECT_EQ(Generator.Flags, std::vector<uint8_t>{0});
}

TEST_F(ItemIDProviderTest, RenumberModeRenumbersTheIdSpace) {
    TScheme& S = Keep(iamRenumber);
    TItemIDProvider* A = AddProvider(S.Scheme, 4);
    AddProvider(S.Scheme, 8);
    A->AssignNewID();
    EXPECT_EQ(A->GetID(), 1u);
    EXPECT_EQ(Providers[1]->GetID(), 2u);
}

// However a provider's id changes, the register finds it under its new id and no longer under the
// old one; a neighbour moved by the same operation is found where it went.
TEST_F(ItemIDProviderTest, FoundUnderItsNewIdAfterEveryKindOfChange) {
    using TChange = std::function<void(TItemIDProvider&)>;
    struct TCase {
        const char* Path;
        int32_t Mode;
        TChange Change;
        uint32_t NewID;
        uint32_t NeighbourID; // the provider that started at 8
    } Cases[] = {
        {"SetID", iamKeep, [](TItemIDProvider& P) { P.SetID(9); }, 9, 8},
        {"ChangeID", iamKeep, [](TItemIDProvider& P) { P.ChangeID(9); }, 9, 8},
        {"ResetToSpecial", iamKeep, [](TItemIDProvider& P) { P.ResetToSpecial(); }, 0xFFFF, 8},
        {"ForceID", iamKeep, [](TItemIDProvider& P) { P.ForceID(9); }, 9, 8},
        {"AssignNewID, lowest free", iamLowestFree, [](TItemIDProvider& P) { P.AssignNewID(); }, 1, 8},
        {"AssignNewID, above highest", iamAboveHighest, [](TItemIDProvider& P) { P.AssignNewID(); }, 9, 8},
        {"AssignNewID, renumbering the container", iamRenumber, [](TItemIDProvider& P) { P.AssignNewID(); }, 1, 2},
        // behind the provider's back: noticed when its id is read next
        {"the owner's SetID", iamKeep,
         [](TItemIDProvider& P) {
             P.GetOwner()->SetID(9, sidNotify);
             (void)P.GetID();
         },
         9, 8},
        {"the owner's quiet SetID", iamKeep,
         [](TItemIDProvider& P) {
             P.GetOwner()->SetID(9, sidQuiet);
             (void)P.GetName(nullptr); // reads the id by the way
         },
         9, 8},
    };
    for (const TCase& Case : Cases) {
        TScheme& S = Keep(Case.Mode);
        TItemRegister Register(nullptr, 1);
        TElements Space;
        TItemIDProvider P(Space.AddWithID(4), nullptr, &Register, &S.Scheme, &Space);
        TItemIDProvider Neighbour(Space.AddWithID(8), nullptr, &Register, &S.Scheme, &Space);
        P.Register();
        Neighbour.Register();
        auto Find = [&](uint32_t Value) { return Register.FindProviderID(&S.Scheme, nullptr, &Value); };
        ASSERT_EQ(Find(4), &P) << Case.Path;

        Case.Change(P);
        EXPECT_EQ(Find(Case.NewID), &P) << Case.Path; // before anything here reads the id
        EXPECT_EQ(P.GetID(), Case.NewID) << Case.Path;
        EXPECT_EQ(Find(4), nullptr) << Case.Path;
        EXPECT_EQ(Find(Case.NeighbourID), &Neighbour) << Case.Path;
        if (Case.NeighbourID != 8) {
            EXPECT_EQ(Find(8), nullptr) << Case.Path;
        }
    }
}

// An owner renumbered from elsewhere, with nothing reading the id: a lookup of the old id finds the
// provider gone and looks again, and a rebuild reads every provider anew.
TEST_F(ItemIDProviderTest, OwnerIdChangedElsewhereIsFoundAgain) {
    TScheme& S = Keep(iamKeep);
    TItemIDProvider* P = AddProvider(S.Scheme, 4);
    TItemIDProvider* Q = AddProvider(S.Scheme, 5);
    auto Find = [&](uint32_t Value) { return Items.FindProviderID(&S.Scheme, nullptr, &Value); };
    P->GetOwner()->SetID(5, sidNotify);
    Q->GetOwner()->SetID(6, sidNotify);
    EXPECT_EQ(Find(5), P);
    EXPECT_EQ(Find(6), Q);
    EXPECT_EQ(Find(4), nullptr);

    // Quietly and with nothing reading the provider's id in between.
    Q->GetOwner()->SetID(8, sidQuiet);
    EXPECT_EQ(Find(8), Q);
    EXPECT_EQ(Find(6), nullptr);

    Q->GetOwner()->SetID(7, sidNotify);
    Items.SetNoIDCheck(true);
    Items.SetNoIDCheck(false);
    EXPECT_EQ(Find(7), Q);
    EXPECT_EQ(Find(6), nullptr);
}

TEST_F(ItemIDProviderTest, ReferencesFollowAnActiveProvidersIdChange) {
    vaqtest::TLogCapture Log(0x20000006);
    TScheme& S = Keep(iamKeep);
    TVAQItemIDDef Def(&S.Scheme, &AnyFilter, 0, nullptr);
    TElement Holder;
    TItemIDProvider* Active = AddProvider(S.Scheme, 4);
    TItemID Ref(&Holder, &Items, nullptr, &Def);
    Ref.SetValueNotify(4);
    ASSERT_EQ(Ref.GetProvider(), Active);

    Active->SetID(9);
    EXPECT_EQ(Ref.GetValue(), 9u);
    EXPECT_EQ(Ref.GetProvider(), Active);
    EXPECT_EQ(Log.With(u"ItemIDProvider 'Dev.4 (generic)' ID Changed (4->9)").size(), 1u);

    Active->ChangeID(5);
    EXPECT_EQ(Ref.GetValue(), 5u);
    EXPECT_EQ(Active->MoveReferences(6), 1u);
    EXPECT_EQ(Ref.GetValue(), 6u);
    EXPECT_EQ(Active->GetID(), 5u) << "MoveReferences moves the references only";
    Ref.SetValueNotify(5);

    Active->Unregister();
    EXPECT_FALSE(Active->GetOwner()->HasID()) << "Unregister clears the owner's id";
    TValueRegister Listed;
    Active->ListReferences(&Listed, nullptr);
    EXPECT_EQ(Listed.size(), 0u) << "an inactive provider lists nothing";
    Active->SetID(7);
    EXPECT_EQ(Ref.GetValue(), 5u) << "an inactive provider's references stay";
}

TEST_F(ItemIDProviderTest, ResetToSpecialAndForceID) {
    vaqtest::TLogCapture Log(0x20000006);
    TScheme& S = Keep(iamKeep);
    TItemIDProvider* P = AddProvider(S.Scheme, 4);
    P->ResetToSpecial();
    EXPECT_EQ(P->GetID(), 0xFFFFu);
    P->ForceID(3);
    EXPECT_EQ(P->GetID(), 3u);
    EXPECT_EQ(Log.With(u"ID forced to ID (3->3)").size(), 1u);
    EXPECT_FALSE(P->IsChanging());
    EXPECT_EQ(P->GetPreviousID(), 0u);
}

TEST_F(ItemIDProviderTest, ReleaseMovesOrClearsItsReferences) {
    TScheme& S = Keep(iamKeep);
    TVAQItemIDDef Def(&S.Scheme, &AnyFilter, 0, nullptr);
    TElement Holder;
    TItemIDProvider* Gone = AddProvider(S.Scheme, 3);
    TItemIDProvider* Merged = AddProvider(S.Scheme, 4);
    TItemID ToGone(&Holder, &Items, nullptr, &Def);
    TItemID ToMerged(&Holder, &Items, nullptr, &Def);
    ToGone.SetValueNotify(3);
    ToMerged.SetValueNotify(4);

    Gone->Release(nullptr);
    EXPECT_EQ(ToGone.GetValue(), S.Scheme.DefaultID);
    EXPECT_FALSE(Gone->GetStateFlags().test(ipsRegistered));
    EXPECT_FALSE(Gone->GetStateFlags().test(ipsReleasing));

    const uint32_t Into = 8;
    Merged->Release(&Into);
    EXPECT_EQ(ToMerged.GetValue(), 8u);
}

TEST_F(ItemIDProviderTest, IdsSetBeforeTheirProviderCameFollowAndClearAsLinkedOnes) {
    TScheme& S = Keep(iamKeep);
    TVAQItemIDDef Def(&S.Scheme, &AnyFilter, 0, nullptr);
    TElement Holder;
    TItemID Follows(&Holder, &Items, nullptr, &Def), Cleared(&Holder, &Items, nullptr, &Def);
    Follows.SetValueNotify(4);
    Cleared.SetValueNotify(6);
    TItemIDProvider* Renumbered = AddProvider(S.Scheme, 4);
    TItemIDProvider* Released = AddProvider(S.Scheme, 6);
    TValueRegister Listed;
    Renumbered->ListReferences(&Listed, nullptr);
    EXPECT_TRUE(Listed.contains(&Follows)) << "the provider lists the id that waited for it";

    Renumbered->SetID(9);
    EXPECT_EQ(Follows.GetValue(), 9u);
    EXPECT_EQ(Follows.GetProvider(), Renumbered);
    Released->Release(nullptr);
    EXPECT_EQ(Cleared.GetValue(), S.Scheme.DefaultID);

    // While the checks are suspended the provider links nothing itself; the rebuild at their end does.
    TItemID Later(&Holder, &Items, nullptr, &Def);
    Later.SetValueNotify(5);
    Items.SetNoIDCheck(true);
    TItemIDProvider* Loaded = AddProvider(S.Scheme, 5);
    EXPECT_TRUE(Items.GetCachedReferences(Loaded).empty());
    Items.SetNoIDCheck(false);
    Loaded->SetID(8);
    EXPECT_EQ(Later.GetValue(), 8u);
}

TEST_F(ItemIDProviderTest, ReleaseInRenumberModeCloses) {
    TScheme& S = Keep(iamRenumber);
    TItemIDProvider* One = AddProvider(S.Scheme, 1);
    TItemIDProvider* Two = AddProvider(S.Scheme, 2);
    TItemIDProvider* Three = AddProvider(S.Scheme, 3);
    TItemIDProvider* Four = AddProvider(S.Scheme, 4);
    Two->Release(nullptr);
    EXPECT_EQ(One->GetID(), 1u);
    EXPECT_EQ(Three->GetID(), 2u);
    EXPECT_EQ(Four->GetID(), 3u);
    // and the register finds them where they went
    for (auto [Value, Expected] : {std::pair<uint32_t, IItemIDProvider*>{2, Three}, {3, Four}, {4, nullptr}})
        EXPECT_EQ(Items.FindProviderID(&S.Scheme, nullptr, &Value), Expected) << Value;
}

// A provider displaced during renumbering takes the id the renumbered provider left, so its
// references are still listed when it moves on (with the default 0, they would be lost).
TEST_F(ItemIDProviderTest, RenumberingSwapsADisplacedProvider) {
    TScheme& S = Keep(iamRenumber, nullptr, 5, 20);
    TVAQItemIDDef Def(&S.Scheme, &AnyFilter, 0, nullptr);
    TElement Holder;
    TItemIDProvider* Low = AddProvider(S.Scheme, 3);
    TItemIDProvider* Displaced = AddProvider(S.Scheme, 5);
    TItemIDProvider* Gone = AddProvider(S.Scheme, 7);
    TItemID Ref(&Holder, &Items, nullptr, &Def);
    Ref.SetValueNotify(5);
    ASSERT_EQ(Ref.GetProvider(), Displaced);
    Gone->Release(nullptr);
    EXPECT_EQ(Low->GetID(), 5u);
    EXPECT_EQ(Displaced->GetID(), 6u);
    EXPECT_EQ(Ref.GetValue(), 6u);
    EXPECT_EQ(Ref.GetProvider(), Displaced);
}

TEST_F(ItemIDProviderTest, IdPathMatching) {
    TScheme& S = Keep(iamKeep);
    TVAQItemIDDef Def(&S.Scheme, &AnyFilter, 0, nullptr);
    TItemIDProvider* Grand = AddProvider(S.Scheme, 1);
    TItemIDProvider* Parent = AddProvider(S.Scheme, 2, Grand);
    TItemIDProvider* Child = AddProvider(S.Scheme, 3, Parent);
    TItemIDProvider* Uncle = AddProvider(S.Scheme, 4, Grand);
    TItemIDProvider* Orphan = AddProvider(S.Scheme, 5);
    TItemIDProvider* Cousin = AddProvider(S.Scheme, 6, Uncle);

    struct TCase {
        IItemIDProvider* This;
        IItemIDProvider* Other;
        bool Match;
    } Cases[] = {
        {Grand, Orphan, true},                                                 // both without parent
        {Child, Uncle, true},                                                  // the grandparent is the other's parent
        {Uncle, Child, false},                                                 // not the other way round
        {Child, Child, true},  {Child, nullptr, false}, {Child, Parent, true}, // an ancestor
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Case.This->IDPathMatch(Case.Other), Case.Match) << (&Case - Cases);

    TElement Holder;
    TItemID Unscoped(&Holder, &Items, nullptr, &Def);
    TItemID InParent(&Holder, &Items, Parent->AsClass(), &Def);
    EXPECT_TRUE(Orphan->IDPathMatch(&Unscoped));
    EXPECT_FALSE(Child->IDPathMatch(&Unscoped));
    EXPECT_TRUE(Child->IDPathMatch(&InParent));
    EXPECT_TRUE(Orphan->IDPathMatch(&InParent)) << "the scope's grandparent is the orphan's (no) parent";
    EXPECT_FALSE(Cousin->IDPathMatch(&InParent));
}

TEST_F(ItemIDProviderTest, ValidateReferencesClearsThoseNoLongerAllowed) {
    TScheme& S = Keep(iamKeep);
    TFilterNoDefault NoDefault;
    TVAQItemIDDef Def(&S.Scheme, &NoDefault, 0, nullptr);
    TElement Holder;
    TItemIDProvider* P = AddProvider(S.Scheme, 4);
    TItemID Ref(&Holder, &Items, nullptr, &Def);
    Ref.SetValueNotify(4);
    P->ValidateReferences();
    EXPECT_EQ(Ref.GetValue(), 4u) << "a valid reference stays";
    EXPECT_FALSE(P->GetStateFlags().test(ipsValidating));
}

TEST_F(ItemIDProviderTest, LifeIsLoggedAndTheRegisterMirrorsIt) {
    vaqtest::TLogCapture Log(0x20000006);
    TScheme& S = Keep(iamKeep);
    const unsigned ID = 12;
    {
        TItemIDProvider Bare(12, &Items, &S.Scheme);
        EXPECT_EQ(Items.FindProviderID(&S.Scheme, nullptr, &ID), &Bare);
    }
    EXPECT_EQ(Items.FindProviderID(&S.Scheme, nullptr, &ID), nullptr);
    EXPECT_EQ(Log.With(u") constructed").size(), 1u);
    EXPECT_EQ(Log.With(u") destroyed").size(), 1u);
}

TEST_F(ItemIDProviderTest, CreatedByClassThroughTheBrokerTypeHook) {
    TScheme& S = Keep(iamKeep);
    static TItemRegister* Register = nullptr;
    static const TObjectIDSchema* Scheme = nullptr;
    Register = &Items;
    Scheme = &S.Scheme;
    TItemIDProviderDef Def(ipkNumber, &S.Scheme, [](IBlockObject*, IVAQPropertyManager*, TVAQClassInfo* Info) {
        const TVAQPropertyData Params[5] = {TVAQPropertyData(static_cast<void*>(static_cast<IItemRegister*>(Register))),
                                            TVAQPropertyData(),
                                            TVAQPropertyData(static_cast<void*>(const_cast<TObjectIDSchema*>(Scheme))),
                                            TVAQPropertyData(), TVAQPropertyData(int32_t(ipkNumber))};
        Info->SetParams(TVAQVarParam(Params, 5));
    });
    TVAQClassBroker* Broker = GetClassBroker();
    if (!Broker->IsRegistered(&ClassID_TItemIDProvider))
        RegisterItemIDProviderClass(*Broker);
    TVAQClassInfo* Info = new TVAQClassInfo(&ClassID_TItemIDProvider);
    ASSERT_TRUE(Broker->PrepareClassInfo(&Def, nullptr, nullptr, Info));
    std::unique_ptr<IVAQClass> Object(Broker->Create(&ClassID_TItemIDProvider, nullptr, Info));
    auto* Provider = dynamic_cast<TItemIDProvider*>(Object.get());
    ASSERT_NE(Provider, nullptr);
    EXPECT_EQ(Provider->GetKind(), ipkNumber);
    EXPECT_EQ(Provider->GetSchema(), &S.Scheme);
    EXPECT_TRUE(Provider->GetStateFlags().test(ipsRegistered));
}

// The register and the providers together: references made while linking is suspended resolve in
// the rebuild, and follow their provider through a renumbering.
TEST_F(ItemIDProviderTest, EndToEndWithTheItemRegister) {
    TScheme& S = Keep(iamRenumber);
    TVAQItemIDDef Def(&S.Scheme, &AnyFilter, 0, nullptr);
    TElement Holder;
    Items.SetNoIDCheck(true);
    TItemIDProvider* First = AddProvider(S.Scheme, 1);
    TItemIDProvider* Second = AddProvider(S.Scheme, 2);
    TItemIDProvider* Third = AddProvider(S.Scheme, 3);
    std::vector<std::unique_ptr<TItemID>> Refs;
    for (uint32_t ID : {1u, 3u, 3u}) {
        Refs.push_back(std::make_unique<TItemID>(&Holder, &Items, nullptr, &Def));
        Refs.back()->SetValueNotify(ID);
    }
    EXPECT_EQ(Items.GetCachedProvider(Refs[1].get()), nullptr) << "suspended: nothing linked yet";
    Items.SetNoIDCheck(false);
    EXPECT_EQ(Items.GetCachedProvider(Refs[1].get()), Third);
    TValueRegister Listed;
    Third->ListReferences(&Listed, nullptr);
    EXPECT_EQ(Listed.size(), 2u);

    Second->Release(nullptr);
    EXPECT_EQ(First->GetID(), 1u);
    EXPECT_EQ(Third->GetID(), 2u);
    EXPECT_EQ(Refs[0]->GetValue(), 1u);
    EXPECT_EQ(Refs[1]->GetValue(), 2u);
    EXPECT_EQ(Refs[2]->GetValue(), 2u);
    EXPECT_EQ(Refs[2]->GetProvider(), Third);
}

// The rebuild resolves the references on worker threads and the filter reads the providers there;
// afterwards every provider lists exactly the references to its id.
TEST(ItemIDProviderThreads, RebuildAndFilterOnWorkerThreads) {
    TFourThreads Queue;
    TItemRegister Items(&Queue, 4);
    TScheme S(iamKeep, nullptr, 1, 100);
    TNoFilter AnyFilter;
    TVAQItemIDDef Def(&S.Scheme, &AnyFilter, 0, nullptr);
    TElement Holder;
    std::vector<std::unique_ptr<TItemIDProvider>> Providers;
    for (uint32_t ID = 1; ID <= 40; ++ID)
        Providers.push_back(std::make_unique<TItemIDProvider>(ID, &Items, &S.Scheme));
    std::vector<std::unique_ptr<TItemID>> Refs;
    for (uint32_t i = 0; i < 400; ++i) {
        Refs.push_back(std::make_unique<TItemID>(&Holder, &Items, nullptr, &Def));
        Refs.back()->SetValueNotify(1 + i % 40);
    }
    Items.SetNoIDCheck(false);
    for (const auto& Provider : Providers) {
        TValueRegister Listed;
        Provider->ListReferences(&Listed, nullptr);
        EXPECT_EQ(Listed.size(), 10u) << Provider->GetID();
    }
    TObjectsList Filtered;
    Items.FilterObjectProviderIDs(&Holder, &Def, &Filtered);
    ASSERT_EQ(Filtered.size(), 40u);
    for (uint32_t i = 0; i < 40; ++i)
        EXPECT_EQ(Filtered[i].id, i + 1);
    Providers[7]->SetID(99);
    EXPECT_EQ(Refs[7]->GetValue(), 99u);
    EXPECT_EQ(Refs[47]->GetValue(), 99u);
}

} // namespace

} // namespace itemidprovidertests
