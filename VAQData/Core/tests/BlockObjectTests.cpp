// Tests of the block object: tree, ownership, identity, flags, state bits, walks under locks and the stream hooks.
#include "VAQData/Core/BlockObject.h"

#include "Platform/Exception.h"
#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/RecordingFilter.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

using namespace Bo_ns;
using BoTest::TFakeVector;
using BoTest::TProbe;

namespace {

std::vector<IBlockObject*> Children(IBlockObject& parent) {
    TBlockObjectList* list = parent.GetChildList();
    return list ? std::vector<IBlockObject*>(list->begin(), list->end()) : std::vector<IBlockObject*>{};
}

static_assert(!std::is_copy_constructible_v<TBlockObject> && !std::is_copy_assignable_v<TBlockObject>,
              "block objects are copied only through their explicit copy operation");
static_assert(!std::is_move_constructible_v<TProbe> && !std::is_move_assignable_v<TProbe>,
              "block objects are not moved either");

TEST(BlockObject, SizeStaysSmall) {
    // Three vtable pointers, the own lock (24 bytes with its vtable pointer), the child-list lock word
    // (4, beside the ID) and the fields: the size is part of the memory a large project takes, so it
    // is pinned exactly. At 88 bytes a derived object of up to 64 bytes more fits a 160-byte chunk.
    RecordProperty("sizeof_TBlockObject", static_cast<int>(sizeof(TBlockObject)));
    std::cout << "sizeof(TBlockObject) = " << sizeof(TBlockObject) << " bytes\n";
    EXPECT_EQ(sizeof(TBlockObject), 88u);
}

TEST(BlockObject, ChildrenJoinLeaveAndMove) {
    TProbe a(nullptr), b(nullptr);
    EXPECT_FALSE(a.HasChilds());
    EXPECT_EQ(a.GetChildList(), nullptr);

    auto* c = new TProbe(&a);
    auto* d = new TProbe(&a);
    EXPECT_EQ(Children(a), (std::vector<IBlockObject*>{c, d}));
    EXPECT_EQ(c->GetParent(), &a);

    // Re-parenting moves the entry; the same parent again changes nothing.
    EXPECT_TRUE(c->SetParent(&b));
    EXPECT_FALSE(c->SetParent(&b));
    EXPECT_EQ(Children(a), (std::vector<IBlockObject*>{d}));
    EXPECT_EQ(Children(b), (std::vector<IBlockObject*>{c}));

    // The list stays once created, also when empty again.
    delete d;
    EXPECT_TRUE(a.HasChilds());
    ASSERT_NE(a.GetChildList(), nullptr);
    EXPECT_TRUE(a.GetChildList()->empty());
    EXPECT_EQ(a.CountChild(true), 0u);

    // An absent child is ignored; null is accepted.
    a.RemoveChild(c);
    a.RemoveChild(nullptr);
    EXPECT_EQ(Children(b).size(), 1u);
}

TEST(BlockObject, DuplicateEntriesAndFirstOccurrence) {
    TProbe parent(nullptr), x(nullptr), y(nullptr);
    parent.AddChild(&x);
    parent.AddChild(&y);
    parent.AddChild(&x);
    EXPECT_EQ(Children(parent), (std::vector<IBlockObject*>{&x, &y, &x}));
    parent.RemoveChild(&x);
    EXPECT_EQ(Children(parent), (std::vector<IBlockObject*>{&y, &x}));
    parent.RemoveChild(&x);
    parent.RemoveChild(&y);
    EXPECT_TRUE(Children(parent).empty());
}

TEST(BlockObject, NoAutoAddChildStaysOutOfTheList) {
    TProbe parent(nullptr), other(nullptr);
    {
        TProbe loose(&parent, 0, bofNoAutoAdd);
        EXPECT_EQ(loose.GetParent(), &parent);
        EXPECT_FALSE(parent.HasChilds());
        // With the flag SetParent changes the pointer only.
        EXPECT_TRUE(loose.SetParent(&other));
        EXPECT_EQ(loose.GetParent(), &other);
        EXPECT_FALSE(other.HasChilds());
    } // destroying it asks the parent to remove it, which changes nothing
    EXPECT_FALSE(other.HasChilds());
}

TEST(BlockObject, DestructionDestroysOwnedSubtreeOnly) {
    const int before = TProbe::Alive;
    auto survivor = std::make_unique<TProbe>(nullptr);
    TProbe foreignOwner(nullptr);
    {
        auto* root = new TProbe(nullptr);
        auto* child = new TProbe(root);
        new TProbe(child); // grandchild
        new TProbe(child);
        auto* moved = new TProbe(root);
        moved->SetParent(survivor.get());

        // An entry added directly, whose parent is another object, is not the tree's to destroy;
        // an owned child listed twice is destroyed once.
        TProbe* foreign = new TProbe(&foreignOwner);
        root->AddChild(foreign);
        root->AddChild(child);

        EXPECT_EQ(TProbe::Alive, before + 8);
        delete root;
        // Left: survivor with the moved child, foreignOwner with the foreign child.
        EXPECT_EQ(TProbe::Alive, before + 4);
        EXPECT_EQ(Children(*survivor), (std::vector<IBlockObject*>{moved}));
        EXPECT_EQ(Children(foreignOwner), (std::vector<IBlockObject*>{foreign}));
    }
    survivor.reset();
    EXPECT_EQ(TProbe::Alive, before + 2);
}

// A member child is destroyed by its owner before the block-object part, and leaves the list itself.
class TOwnerWithMember : public TProbe {
public:
    TOwnerWithMember() : TProbe(nullptr), member(this) { new TProbe(this); }
    TProbe member;
};

TEST(BlockObject, MemberChildrenAreNotDestroyedTwice) {
    const int before = TProbe::Alive;
    {
        TOwnerWithMember owner;
        EXPECT_EQ(owner.CountChild(false), 2u);
        EXPECT_EQ(TProbe::Alive, before + 3);
    }
    EXPECT_EQ(TProbe::Alive, before);
}

TEST(BlockObject, FlagsAndStateBits) {
    TProbe plain(nullptr);
    EXPECT_FALSE(plain.HasID());
    EXPECT_TRUE(plain.IsChangeNotify());
    EXPECT_FALSE(plain.GetStateBit2());
    EXPECT_FALSE(plain.GetStateBit3());
    EXPECT_EQ(plain.GetBlockFlags(), 0);

    TProbe flagged(nullptr, 4, bofThreadedAfterLoad | bofMultiThreadedPass, nullptr, true);
    EXPECT_TRUE(flagged.HasID());
    EXPECT_EQ(flagged.GetID(), 4u);
    EXPECT_TRUE(flagged.GetStateBit2());
    EXPECT_EQ(flagged.GetBlockFlags(), bofThreadedAfterLoad | bofMultiThreadedPass);

    struct TCase {
        uint16_t flags;
        bool noAutoAdd;
    };
    for (TCase c : {TCase{0, false}, TCase{bofNoAutoAdd, true}, TCase{0xFFFF, true}, TCase{0xFFFE, false}}) {
        plain.SetBlockFlags(c.flags);
        EXPECT_EQ(plain.GetBlockFlags(), c.flags);
        EXPECT_EQ(plain.IsNoAutoAdd(), c.noAutoAdd);
        plain.SetBlockFlags2(static_cast<uint16_t>(~c.flags));
        EXPECT_EQ(plain.GetBlockFlags(), static_cast<uint16_t>(~c.flags));
    }

    EXPECT_FALSE(plain.SetChangeNotify(true));
    EXPECT_TRUE(plain.SetChangeNotify(false));
    EXPECT_FALSE(plain.IsChangeNotify());
    EXPECT_FALSE(plain.SetChangeNotify(false));
    plain.SetStateBit2();
    plain.SetStateBit3();
    EXPECT_TRUE(plain.GetStateBit2());
    EXPECT_TRUE(plain.GetStateBit3());
    plain.ClearID();
    EXPECT_FALSE(plain.HasID());
}

TEST(BlockObject, SetIDHooksContainerAndProvider) {
    TFakeVector vector(nullptr, u"Probes");
    TProbe probe(&vector);
    BoTest::TRecordingProvider provider;

    // Without an ID: no OnIDChange, but OnIDChanged.
    EXPECT_TRUE(probe.SetID(5, sidNotify));
    EXPECT_EQ(probe.hooks, (std::vector<std::string>{"changed 0->5"}));
    EXPECT_EQ(provider.notices, (std::vector<std::string>{"id 0->5"}));
    ASSERT_EQ(vector.idNotices.size(), 1u);
    EXPECT_EQ(vector.idNotices[0], (std::pair<IBlockObject*, uint32_t>(&probe, 0)));

    // The same ID again: nothing.
    probe.hooks.clear();
    provider.notices.clear();
    EXPECT_FALSE(probe.SetID(5, sidNotify));
    EXPECT_TRUE(probe.hooks.empty());
    EXPECT_TRUE(provider.notices.empty());
    EXPECT_EQ(vector.idNotices.size(), 1u);

    // OnIDChange may choose another ID.
    probe.redirectID = 9;
    EXPECT_TRUE(probe.SetID(6, sidNotify));
    EXPECT_EQ(probe.GetID(), 9u);
    EXPECT_EQ(probe.hooks, (std::vector<std::string>{"change 5->6", "changed 5->9"}));
    EXPECT_EQ(provider.notices, (std::vector<std::string>{"id 5->9"}));

    // Quiet mode: no hooks, no provider, but the container still hears of it.
    probe.hooks.clear();
    provider.notices.clear();
    EXPECT_TRUE(probe.SetID(11, sidQuiet));
    EXPECT_EQ(probe.GetID(), 11u);
    EXPECT_TRUE(probe.hooks.empty());
    EXPECT_TRUE(provider.notices.empty());
    EXPECT_EQ(vector.idNotices.back(), (std::pair<IBlockObject*, uint32_t>(&probe, 9)));
}

TEST(BlockObject, ProviderHearsOfDestruction) {
    BoTest::TRecordingProvider provider;
    { TProbe probe(nullptr, 12); }
    EXPECT_EQ(provider.notices, (std::vector<std::string>{"id 12->12", "destroyed 12"}));
}

namespace Inner {
class TNamedProbe : public TProbe {
public:
    using TProbe::TProbe;
};
} // namespace Inner

TEST(BlockObject, ElementNamesAndClassNames) {
    TProbe parent(nullptr);
    Inner::TNamedProbe named(&parent, 0, 0, u"Key");
    EXPECT_EQ(std::u16string(named.GetElemName()), u"Key");
    // The class name loses only its first namespace qualifier.
    EXPECT_EQ(named.GetClassName(), u"Inner::TNamedProbe");
    EXPECT_EQ(parent.GetClassName(), u"TProbe");

    // Under an object vector the element takes its class name and keeps it alive. Inside a
    // constructor that is the name of the class being constructed.
    TFakeVector vector(nullptr, u"Probes");
    auto* element = new Inner::TNamedProbe(&vector, 0, 0, u"Ignored");
    ASSERT_NE(element->GetElemName(), nullptr);
    EXPECT_EQ(std::u16string(element->GetElemName()), u"TProbe");
    element->SetElemName(u"Ignored");
    EXPECT_EQ(std::u16string(element->GetElemName()), u"Inner::TNamedProbe");
    EXPECT_FALSE(element->HasID());
    EXPECT_EQ(vector.GetValuesName(), std::u16string(u"Values"));
}

TEST(BlockObject, ChildLookupByIDAndByElementName) {
    TProbe root(nullptr);
    auto* first = new TProbe(&root, 3);
    new TProbe(&root, 3);
    new TProbe(&root, 0, 0, u"Values"); // no vector: never found by element name
    auto* values = new TFakeVector(&root, u"Values");
    new TFakeVector(&root, u"Other");

    EXPECT_EQ(root.GetChildByID(3), first);
    EXPECT_EQ(root.GetChildByID(4), nullptr);
    EXPECT_EQ(root.GetChildByElemName(u"values"), static_cast<IBOBaseVector*>(values));
    EXPECT_EQ(root.GetChildByElemName(u"VALUES"), static_cast<IBOBaseVector*>(values));
    EXPECT_EQ(root.GetChildByElemName(u"Missing"), nullptr);

    TProbe leaf(nullptr);
    EXPECT_EQ(leaf.GetChildByID(0), nullptr);
    EXPECT_EQ(leaf.GetChildByElemName(u"Values"), nullptr);
}

TEST(BlockObject, RootAncestorsAndDescendants) {
    TProbe root(nullptr);
    auto* child = new TProbe(&root);
    auto* grandchild = new TProbe(child);
    TProbe stranger(nullptr);

    EXPECT_EQ(root.GetRoot(), &root);
    EXPECT_EQ(grandchild->GetRoot(), &root);

    EXPECT_TRUE(grandchild->IsSelfOrAncestor(grandchild));
    EXPECT_TRUE(grandchild->IsSelfOrAncestor(&root));
    EXPECT_FALSE(child->IsSelfOrAncestor(grandchild));
    EXPECT_FALSE(grandchild->IsSelfOrAncestor(nullptr));

    struct TCase {
        IBlockObject* self;
        IBlockObject* other;
        bool expected;
    };
    const TCase cases[] = {
        {&root, &root, true},      {&root, child, false},     {&root, grandchild, false},
        {child, &root, true},      {child, grandchild, true}, {child, child, true},
        {grandchild, child, true}, {child, &stranger, false}, {child, nullptr, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.self->IsAncestorOrDescendant(c.other), c.expected);
}

TEST(BlockObject, IndexInParentVector) {
    TFakeVector vector(nullptr, u"Probes");
    auto* a = new TProbe(&vector);
    auto* b = new TProbe(&vector);
    vector.Add(a);
    vector.Add(b);
    EXPECT_EQ(b->GetIndexInParent(), 1);
    TProbe plain(nullptr);
    TProbe child(&plain);
    EXPECT_EQ(child.GetIndexInParent(), -1);
    EXPECT_EQ(child.GetDefaultIndex(), -1);
}

TEST(BlockObject, CountAndListChildren) {
    TProbe root(nullptr);
    auto* a = new TProbe(&root, 1);
    auto* b = new TProbe(&root, 2);
    auto* a1 = new TProbe(a, 11);
    new TProbe(a1, 111);
    new TProbe(b, 21);

    EXPECT_EQ(root.CountChild(false), 2u);
    EXPECT_EQ(root.CountChild(true), 5u);

    TObjectsList all;
    EXPECT_EQ(root.ListChilds(&all, true, nullptr), 5u);
    ASSERT_EQ(all.size(), 5u);
    std::vector<uint32_t> order;
    for (TListObject& entry : all)
        order.push_back(entry.GetObject<IBlockObject>()->GetID());
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 11, 111, 2, 21}));

    // The callback refuses odd IDs and keeps the walk out of subtree "a"; refused entries still count.
    TObjectsList some;
    auto filter = [](IBlockObject* child, bool* descend) {
        if (child->GetID() == 1)
            *descend = false;
        return child->GetID() % 2 == 0;
    };
    EXPECT_EQ(root.ListChilds(&some, true, filter), 3u);
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0].GetObject<IBlockObject>(), b);

    // A vector with elements but without children of its own lists and counts nothing.
    TFakeVector vector(nullptr, u"Probes", 0, 0);
    TProbe loose(nullptr);
    vector.Add(&loose);
    TObjectsList none;
    EXPECT_EQ(vector.CountChild(true), 0u);
    EXPECT_EQ(vector.ListChilds(&none, true, nullptr), 0u);
    EXPECT_TRUE(none.empty());
}

TEST(BlockObject, BlockHeaderTypeReachesTheSubtree) {
    TProbe root(nullptr);
    auto* child = new TProbe(&root);
    auto* grandchild = new TProbe(child);
    root.SetBlockHeaderType(2);
    EXPECT_EQ(grandchild->GetBlockHeaderType(), 2);
    // New children take the parent's type.
    TProbe late(child);
    EXPECT_EQ(late.GetBlockHeaderType(), 2);
}

#ifdef VAQ_LOCK_CHECKS
TEST(BlockObject, WalkCallbacksMayReadButNotChangeTheWalkedList) {
    static TProbe* walked = nullptr;
    TProbe root(nullptr);
    new TProbe(&root, 1);
    new TProbe(&root, 2);
    walked = &root;

    // Reading the same parent again from inside the walk is a nested shared hold: no dead-lock.
    TObjectsList list;
    auto reader = [](IBlockObject* child, bool*) { return walked->GetChildByID(child->GetID()) == child; };
    EXPECT_EQ(root.ListChilds(&list, false, reader), 2u);
    EXPECT_EQ(list.size(), 2u);

    // Changing the walked list from inside the walk would wait forever; checked builds throw.
    auto writer = [](IBlockObject*, bool*) {
        walked->AddChild(nullptr);
        return true;
    };
    EXPECT_THROW(root.ListChilds(&list, false, writer), Vaqutil_ns::ELockRecursion);
    walked = nullptr;
}
#endif

TEST(BlockObject, ConcurrentWalksAndChildChanges) {
    // One thread moves a child between two parents while another walks one of them: the child
    // lists stay consistent. (A child that is being destroyed must not be walked at the same time:
    // pointers from the tree are valid only while nobody changes it.)
    TProbe root(nullptr), other(nullptr);
    for (uint32_t id = 1; id <= 50; ++id)
        new TProbe(&root, id);
    auto* wanderer = new TProbe(&root, 1000);
    new TProbe(wanderer, 1001);
    std::atomic<bool> done{false};
    std::thread mover([&] {
        for (int round = 0; round < 500; ++round) {
            wanderer->SetParent(&other);
            wanderer->SetParent(&root);
        }
        done = true;
    });
    uint32_t walks = 0;
    do {
        const uint32_t count = root.CountChild(true);
        EXPECT_TRUE(count == 50 || count == 52) << count;
        EXPECT_NE(root.GetChildByID(50), nullptr);
        ++walks;
    } while (!done.load());
    mover.join();
    EXPECT_EQ(root.CountChild(true), 52u);
    EXPECT_EQ(other.CountChild(true), 0u);
    EXPECT_GT(walks, 0u);
}

TEST(BlockObject, ChildListChangesOfManyThreadsAreNotLost) {
    // Writers on one child list exclude each other and the readers (a lost update would leave
    // entries behind or break the list); readers always see whole counts.
    vaqtest::TWatchdog Watchdog;
    TProbe root(nullptr);
    constexpr int Threads = 4;
    std::vector<std::unique_ptr<TProbe>> markers;
    for (int t = 0; t < Threads; ++t)
        markers.push_back(std::make_unique<TProbe>(nullptr, 10 + t));
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            for (int round = 0; round < 3000; ++round) {
                root.AddChild(markers[t].get());
                root.AddChild(markers[t].get());
                const uint32_t count = root.CountChild(false);
                EXPECT_GE(count, 2u);
                EXPECT_LE(count, 2u * Threads);
                root.RemoveChild(markers[t].get());
                root.RemoveChild(markers[t].get());
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(root.CountChild(false), 0u);
}

TEST(BlockObject, DoIOObjectThroughTheFilter) {
    TProbe root(nullptr, 1);
    auto* child = new TProbe(&root, 3);
    child->value = 99;
    root.child = child;
    uint16_t ioParam = 0x1234;
    root.SetIOParam(&ioParam);
    EXPECT_EQ(*root.GetIOParamPtr(), 0x1234u);

    vaqtest::TRecordingFilter writer;
    EXPECT_EQ(writer.Write(u"TProbe", &root), bfrOK);
    const std::vector<std::u16string> expected = {
        u"Root TProbe",
        u"u32 Value=7",
        u"Begin Values id=1 option=0 large=0",
        u"  u8 Flag=1",
        u"End option=4660",
        u"BO &Child id=3 {",
        u"u32 Value=99",
        u"Begin Values id=1 option=0 large=0",
        u"  u8 Flag=1",
        u"End option=0",
        u"}",
    };
    EXPECT_EQ(writer.calls, expected);
    EXPECT_EQ(root.GetIOJob(), nullptr);
    EXPECT_EQ(writer.progressCount, 0); // writing reports no progress per sub-block

    // Reading stores what the filter delivers, and reports progress after each sub-block.
    vaqtest::TRecordingFilter reader(bfsReading);
    reader.feed = {5, 0, 6, 1};
    EXPECT_EQ(reader.Read(u"TProbe", &root, false), bfrOK);
    EXPECT_EQ(root.value, 5u);
    EXPECT_EQ(root.flag, 0);
    EXPECT_EQ(child->value, 6u);
    EXPECT_EQ(reader.progressCount, 2);
}

TEST(BlockObject, SubBlockBracketRestoresTheFilter) {
    TProbe probe(nullptr);
    vaqtest::TRecordingFilter filter;
    TBlockFilter* current = &filter;
    probe.AttachIOJob(current, u"Values", 2, 5, 0, true);
    EXPECT_EQ(current, filter.SubFilter());
    EXPECT_EQ(probe.GetIOJob(), &filter);
    probe.FinishIOJob(current);
    EXPECT_EQ(current, &filter);
    EXPECT_EQ(probe.GetIOJob(), nullptr);
    EXPECT_EQ(filter.calls.front(), u"Begin Values id=2 option=5 large=1");
    // Finishing without a bracket is a programming error, not a silent no-op.
    EXPECT_THROW(probe.FinishIOJob(current), Platform::Exception);
}

// Brackets of several objects are open at once (nested reads, reads on other threads) and may end
// in any order: each object keeps its own filter until its own bracket ends.
TEST(BlockObject, OpenSubBlocksOfSeveralObjectsEndInAnyOrder) {
    TProbe first(nullptr), second(nullptr), third(nullptr);
    vaqtest::TRecordingFilter filters[3];
    TBlockFilter* current[3] = {&filters[0], &filters[1], &filters[2]};
    TProbe* probes[3] = {&first, &second, &third};
    for (int Index = 0; Index < 3; ++Index)
        probes[Index]->AttachIOJob(current[Index], u"Values", 1, 0, 0, false);
    for (int Ended : {1, 0, 2}) {
        probes[Ended]->FinishIOJob(current[Ended]);
        EXPECT_EQ(current[Ended], &filters[Ended]);
        for (int Index = 0; Index < 3; ++Index)
            EXPECT_EQ(probes[Index]->GetIOJob(), current[Index] == &filters[Index] ? nullptr : &filters[Index])
                << Ended << " " << Index;
    }
    // An object that goes with its bracket open leaves nothing behind for the next one.
    {
        TProbe gone(nullptr);
        TBlockFilter* open = &filters[0];
        gone.AttachIOJob(open, u"Values", 1, 0, 0, false);
    }
    EXPECT_EQ(first.GetIOJob(), nullptr);
    TBlockFilter* again = &filters[1];
    second.AttachIOJob(again, u"Values", 1, 0, 0, false);
    EXPECT_EQ(second.GetIOJob(), &filters[1]);
    second.FinishIOJob(again);
    EXPECT_EQ(second.GetIOJob(), nullptr);
}

TEST(BlockObject, ClearRunsTheValueInitialisingPassOverNamedSubObjects) {
    TProbe root(nullptr, 1);
    auto* child = new TProbe(&root, 3);
    root.child = child;
    BoTest::TRecordingProvider provider;
    ClearForDeletion(&root);
    EXPECT_EQ(root.clears, 1);
    EXPECT_EQ(child->clears, 1);
    EXPECT_EQ(root.value, 7u); // values stay
    EXPECT_EQ(provider.notices, (std::vector<std::string>{"deleted 3", "deleted 1"}));
}

TEST(BlockObject, AfterLoadingVisitsTheSubtreeInOrder) {
    struct TLoadProbe : TProbe {
        using TProbe::TProbe;
        void UpgradeAfterRead(TBlockFilter*) override { (*log).push_back(GetID()); }
        std::vector<uint32_t>* log = nullptr;
    };
    std::vector<uint32_t> log;
    TLoadProbe root(nullptr, 1);
    auto* a = new TLoadProbe(&root, 2);
    auto* a1 = new TLoadProbe(a, 3);
    auto* b = new TLoadProbe(&root, 4);
    for (TLoadProbe* p : {&root, a, a1, b})
        p->log = &log;
    vaqtest::TRecordingFilter filter(bfsReading, bffNoJobs);
    root.DoAfterLoading(&filter);
    EXPECT_EQ(log, (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST(BlockObject, ChangeNotificationClimbsWhileSwitchedOn) {
    struct TListener : TProbe {
        using TProbe::TProbe;
        void NotifyBeginChange(IBlockObject* object) override {
            begun.push_back(object);
            TProbe::NotifyBeginChange(object);
        }
        std::vector<IBlockObject*> begun;
    };
    TListener top(nullptr);
    auto* middle = new TListener(&top);
    auto* leaf = new TListener(middle);
    leaf->NotifyBeginChange(nullptr);
    EXPECT_EQ(middle->begun, (std::vector<IBlockObject*>{leaf}));
    EXPECT_EQ(top.begun, (std::vector<IBlockObject*>{leaf}));

    // An object with notification off passes nothing up, whatever its parent does.
    middle->begun.clear();
    leaf->SetChangeNotify(false);
    leaf->NotifyBeginChange(nullptr);
    EXPECT_TRUE(middle->begun.empty());
}

namespace {
constexpr TVAQClassID ClassA{0x11111111, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
constexpr TVAQClassID ClassB{0x22222222, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

struct TClassProbe : IVAQClass, TProbe {
    TClassProbe(IBlockObject* parent, const TVAQClassID* id) : IVAQClass(id), TProbe(parent) {}
};
} // namespace

TEST(BlockObject, ParentOfClassStopsAtTheFirstAncestorWithoutClassIdentity) {
    TClassProbe top(nullptr, &ClassA);
    TProbe plain(&top);
    auto* b = new TClassProbe(&plain, &ClassB);
    auto* leaf = new TClassProbe(b, &ClassA);
    EXPECT_EQ(GetParentOfClass(leaf, &ClassB), static_cast<IBlockObject*>(b));
    EXPECT_EQ(GetParentOfClass(leaf, &ClassA), nullptr); // the plain object ends the walk
    EXPECT_EQ(GetParentOfClass(b, &ClassB), nullptr);    // the walk starts at the parent
    EXPECT_EQ(GetParentOfClass(nullptr, &ClassA), nullptr);
}

TEST(BlockObject, FormatIDSet) {
    EXPECT_EQ(FormatIDSet({3, 1}), u"[1-3-]");
    EXPECT_EQ(FormatIDSet({}), u"[]");
    EXPECT_EQ(FormatIDSet({-2, 0}), u"[-2-0-]");
}

TEST(BlockObject, OperationsOfTheStreamFormatsAreNotAvailableYet) {
    TProbe probe(nullptr);
    EXPECT_THROW(probe.DeleteByUID(nullptr), Platform::Exception);
}

} // namespace
