// Tests of the object lists: ownership of private copies, type checks, searches, text forms and orderings.
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"

#include "Platform/DebugOutput.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace Bo_ns;

namespace oltest {

constexpr TVAQClassID kCountedID{0x0B1EC701, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};

// Counts every construction and destruction, so a leak or a double delete shows.
struct TCounts {
    int made = 0;
    int destroyed = 0;
    int Alive() const { return made - destroyed; }
};
TCounts counts;

// A polymorphic interface that is not one of the list interfaces.
class ITestItem {
public:
    virtual ~ITestItem() = default;
    virtual int Value() const = 0;
};

// A cloneable class: its clone is a new object that takes the value by Assign.
class TCounted : public ITestItem, public IVAQClass {
public:
    explicit TCounted(int value = 0) : IVAQClass(&kCountedID), value(value) { ++counts.made; }
    ~TCounted() override { ++counts.destroyed; }
    int Value() const override { return value; }
    bool Assign(IVAQClass* source) override {
        auto* other = dynamic_cast<TCounted*>(source);
        if (other)
            value = other->value;
        return other != nullptr;
    }
    IVAQClass* Clone(uint8_t) override { return new TCounted(); }
    bool IsCloneable() const override { return true; }
    int value;
};

// A class whose clone is the object itself.
class TSelfCloning : public IVAQClass {
public:
    TSelfCloning() : IVAQClass(&kCountedID) { ++counts.made; }
    ~TSelfCloning() override { ++counts.destroyed; }
    IVAQClass* Clone(uint8_t) override { return this; }
};

// A class without copies (the base Clone gives null).
class TNoClone : public IVAQClass {
public:
    TNoClone() : IVAQClass(&kCountedID) {}
};

// A value-copied type, as the property references are.
struct TTestRef {
    explicit TTestRef(int target) : target(target) { ++counts.made; }
    TTestRef(const TTestRef& other) : target(other.target) { ++counts.made; }
    virtual ~TTestRef() { ++counts.destroyed; }
    int target;
};

// An edit interface with a sameness test.
class ITestEdit {
public:
    virtual ~ITestEdit() = default;
    virtual bool IsSame(ITestEdit* other) { return other == this; }
};
class TTestEditObj : public ITestEdit {
public:
    explicit TTestEditObj(std::u16string label) : label(std::move(label)) {}
    bool IsSame(ITestEdit* other) override {
        auto* o = dynamic_cast<TTestEditObj*>(other);
        return o && o->label == label;
    }
    std::u16string label;
};

// Reads the "text" of an entry: its name, so that the property ordering can be checked.
struct TNameReader {
    static UnicodeString Read(const TListObject& entry, const UnicodeString&) { return entry.name; }
};

} // namespace oltest

template <>
struct Bo_ns::TListObjectCopiesValue<oltest::TTestRef> : std::true_type {};

using namespace oltest;

namespace {

using vaqtest::TLogCapture;

// Checks at the end of each test that every counted object made was destroyed exactly once.
struct TObjectListTest : ::testing::Test {
    void SetUp() override { counts = {}; }
    void TearDown() override {
        EXPECT_EQ(counts.Alive(), 0) << "made " << counts.made << ", destroyed " << counts.destroyed;
    }
};

std::vector<uint32_t> Ids(const TObjectsList& list) {
    std::vector<uint32_t> ids;
    for (const auto& e : list)
        ids.push_back(e.id);
    return ids;
}

} // namespace

TEST_F(TObjectListTest, OwnedCopiesAreNewObjectsDeletedExactlyOnce) {
    TCounted a(1), b(2);
    auto list = std::make_unique<TObjectsList>(nullptr, u"source");
    for (TCounted* o : {&a, &b}) {
        TListObject e;
        e.SetObject(static_cast<ITestItem*>(o), true);
        list->push_back(e);
    }
    EXPECT_EQ(counts.Alive(), 4); // the two originals and one private copy each (the temporaries' are gone)
    ITestItem* copyA = (*list)[0].GetObject<ITestItem>();
    ASSERT_NE(copyA, nullptr);
    EXPECT_NE(copyA, &a);
    EXPECT_EQ(copyA->Value(), 1);
    EXPECT_EQ((*list)[0].GetFlags(), lofClassCopy);

    // A copied list holds copies of its own; destroying either leaves the other's intact.
    TObjectsList copy(*list);
    EXPECT_EQ(counts.Alive(), 6);
    EXPECT_NE(copy[0].GetObject<ITestItem>(), copyA);
    list.reset();
    EXPECT_EQ(counts.Alive(), 4);
    EXPECT_EQ(copy[1].GetObject<ITestItem>()->Value(), 2);

    // Every way of dropping an entry deletes its copy once: FindByID into an owning entry,
    // Erase, Resize, Clear, Assign, FreeObjects.
    TListObject found;
    copy[0].id = 7;
    ASSERT_TRUE(copy.FindByID(7, found));
    EXPECT_EQ(counts.Alive(), 5);
    copy.Erase(copy.begin());
    EXPECT_EQ(counts.Alive(), 4);
    TObjectsList other;
    other.Assign(copy);
    other.push_back(found);
    EXPECT_EQ(counts.Alive(), 6);
    other.Resize(1);
    EXPECT_EQ(counts.Alive(), 5);
    other.FreeObjects();
    copy.Clear();
    EXPECT_EQ(counts.Alive(), 3); // a, b and the copy in found
    found.Release();
    EXPECT_EQ(counts.Alive(), 2);

    // Sorting moves entries and keeps their ownership.
    TObjectsList sorted;
    for (uint32_t id : {3u, 1u, 2u}) {
        sorted.push_back(TListObject(id, u"", 0));
        sorted.back().SetObject(static_cast<ITestItem*>(&a), true);
    }
    sorted.Sort();
    EXPECT_EQ(counts.Alive(), 5);
}

// A taken object is the entry's own without a copy: the entry hands out that very object, a copy of the entry
// copies it, and it is deleted once with the entry.
TEST_F(TObjectListTest, TakenObjectIsOwnedWithoutACopy) {
    auto made = std::make_unique<TCounted>(5);
    TCounted* held = made.get();
    {
        TListObject e(3, u"t", 0);
        e.TakeObject<IVAQClass>(std::move(made));
        EXPECT_EQ(counts.Alive(), 1);
        EXPECT_EQ(e.GetObject<IVAQClass>(), static_cast<IVAQClass*>(held));
        EXPECT_EQ(e.GetFlags(), lofClassCopy);
        TListObject copy(e);
        EXPECT_EQ(counts.Alive(), 2);
        auto* copied = dynamic_cast<TCounted*>(copy.GetObject<IVAQClass>());
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, held);
        EXPECT_EQ(copied->Value(), 5);
        e.TakeObject<IVAQClass>(std::unique_ptr<TCounted>());
        EXPECT_EQ(e.GetObject<IVAQClass>(), nullptr);
        EXPECT_EQ(counts.Alive(), 1);
    }
}

TEST_F(TObjectListTest, ReferringEntriesNeverDeleteTheirObject) {
    auto* item = new TCounted(3);
    {
        TObjectsList list;
        list.push_back(TListObject(static_cast<ITestItem*>(item), 1, u"x", 0));
        list[0].SetObject(static_cast<ITestItem*>(item), false);
        TObjectsList copy(list);
        EXPECT_EQ(copy[0].GetObject<ITestItem>(), item);
        EXPECT_EQ(copy[0].GetFlags(), 0);
        copy.Erase(copy.begin());
    }
    EXPECT_EQ(counts.Alive(), 1);
    delete item;
}

TEST_F(TObjectListTest, ObjectsWithoutCopyLeaveAnOwnedEntryEmpty) {
    TObjectsList inner;
    TNoClone noClone;
    TListObject e(1, u"n", 2);
    e.SetObject(&inner, true);
    EXPECT_EQ(e.GetObject<TObjectsList>(), nullptr);
    e.SetObject(&inner, false);
    EXPECT_EQ(e.GetObject<TObjectsList>(), &inner);
    e.SetObject(&noClone, true);
    EXPECT_EQ(e.GetObject<IVAQClass>(), nullptr);
    EXPECT_EQ(e.GetFlags(), 0);
    EXPECT_EQ(e.id, 1u);
}

// A class whose clone is the object itself is referred to, never owned.
TEST_F(TObjectListTest, SelfCloningObjectIsHeldAsReference) {
    auto* self = new TSelfCloning();
    {
        TListObject e;
        e.SetObject(self, true);
        EXPECT_EQ(e.GetObject<IVAQClass>(), self);
        EXPECT_EQ(e.GetFlags(), 0);
        TListObject copy(e);
        EXPECT_EQ(copy.GetObject<IVAQClass>(), self);
    }
    EXPECT_EQ(counts.Alive(), 1);
    delete self;
}

TEST_F(TObjectListTest, ValueCopiesAreNeverShared) {
    TTestRef ref(42);
    TObjectsList list;
    list.push_back(TListObject(&ref, 1, u"p", 0));
    TTestRef* held = list[0].GetObject<TTestRef>();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &ref);
    EXPECT_EQ(held->target, 42);
    EXPECT_EQ(list[0].GetFlags(), lofValueCopy);

    TObjectsList copy(list);
    EXPECT_NE(copy[0].GetObject<TTestRef>(), held);
    EXPECT_EQ(copy[0].GetObject<TTestRef>()->target, 42);
    copy[0].SetObject(&ref);
    EXPECT_EQ(counts.Alive(), 3);
    copy.Clear();
    list.Clear();
    EXPECT_EQ(counts.Alive(), 1);
}

TEST_F(TObjectListTest, ReadingUnderAnotherInterfaceLogsAndGivesNull) {
    TLogCapture log;
    TCounted item(5);
    TListObject e(static_cast<ITestItem*>(&item), 1, u"", 0);
    EXPECT_EQ(e.GetObject<ITestItem>(), &item);
    EXPECT_EQ(e.GetObject<IVAQClass>(), nullptr);
    const auto lines = log.With(u"TObjectsList element was added as interface 'oltest::ITestItem' but read as "
                                u"'Bo_ns::IVAQClass'");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"ERROR"), std::u16string::npos);

    // An empty entry answers null without a message.
    TListObject empty;
    EXPECT_EQ(empty.GetObject<IVAQClass>(), nullptr);
    EXPECT_TRUE(empty.IsType(typeid(NO_TYPE)));
    EXPECT_EQ(log.With(u"TObjectsList element").size(), 1u);
}

// A pointer to a derived class is stored as the list interface it derives from, at that
// interface's address, and found by its own pointer.
TEST_F(TObjectListTest, DerivedPointersAreStoredAsTheirListInterface) {
    static_assert(std::is_same_v<TListStoredType<TCounted>, IVAQClass>);
    static_assert(std::is_same_v<TListStoredType<ITestItem>, ITestItem>);
    static_assert(std::is_same_v<TListStoredType<TObjectsList>, TObjectsList>);
    TCounted item(1);
    TObjectsList list;
    list.push_back(TListObject(&item, 4, u"c", 0));
    EXPECT_TRUE(list[0].IsType(typeid(IVAQClass)));
    EXPECT_EQ(list[0].GetObject<IVAQClass>(), static_cast<IVAQClass*>(&item));
    EXPECT_TRUE(list.FindObject(&item));
    EXPECT_EQ(list.IndexOfObject(static_cast<IVAQClass*>(&item)), 0);
    EXPECT_EQ(list.IndexOfObject(static_cast<ITestItem*>(&item)), -1); // another address
    EXPECT_TRUE(list.RemoveObject(&item));
    EXPECT_TRUE(list.empty());
}

TEST_F(TObjectListTest, EntryOrderIsDescendingOnEveryKey) {
    struct TCase {
        TListObject a, b;
        bool less;
    };
    const TCase cases[] = {
        {TListObject(5, u"", 0), TListObject(3, u"", 0), true},
        {TListObject(3, u"", 0), TListObject(5, u"", 0), false},
        {TListObject(0xFFFFFFFF, u"", 0), TListObject(1, u"", 0), true}, // unsigned
        {TListObject(1, u"b", 0), TListObject(1, u"A", 0), true},        // case-insensitive
        {TListObject(1, u"a", 0), TListObject(1, u"B", 0), false},
        {TListObject(1, u"a", 9), TListObject(1, u"A", 2), true},
        {TListObject(1, u"a", 2), TListObject(1, u"A", 9), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.id << " " << std::string(c.a.name.begin(), c.a.name.end());
        EXPECT_EQ(c.b < c.a, !c.less);
    }
    // Equal fields: still ordered (by entry address), so a set keeps both.
    TListObject p(1, u"a", 0), q(1, u"a", 0);
    EXPECT_NE(p < q, q < p);
    EXPECT_FALSE(p < p);
    std::set<TListObject> set;
    set.insert(p);
    set.insert(q);
    EXPECT_EQ(set.size(), 2u);
}

TEST_F(TObjectListTest, Predicates) {
    const TListObject a(1, u"Beta", 2), b(1, u"alpha", 1), c(3, u"beta", 0);
    EXPECT_TRUE(ListObject_Less_ID()(b, c));
    EXPECT_FALSE(ListObject_Less_ID()(a, b));
    EXPECT_TRUE(ListObject_Less_IDTag()(b, a));
    EXPECT_FALSE(ListObject_Less_IDTag()(a, b));
    EXPECT_TRUE(ListObject_FindIF_IDTag(1, 2)(a));
    EXPECT_FALSE(ListObject_FindIF_IDTag(1, 2)(b));

    struct TCaption {
        const char16_t* caption;
        bool ignoreCase;
        bool matchA;
    };
    for (const auto& t :
         {TCaption{u"Beta", false, true}, TCaption{u"beta", false, false}, TCaption{u"BETA", true, true}})
        EXPECT_EQ(ListObject_FindIF_Caption(t.caption, t.ignoreCase)(a), t.matchA);

    // By the position in a reference list; ids it lacks sort after all present ones.
    TObjectsList reference;
    reference.FromCommaText(u"9,3,1");
    TObjectsList list;
    list.FromCommaText(u"1,4,3,9");
    std::sort(list.begin(), list.end(), ListObject_Less_IDOrder(reference));
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{9, 3, 1, 4}));

    // Property text: a strict order in both directions (never true for equal texts).
    using TLess = ListObject_Less_PropTextT<TNameReader>;
    const TListObject x(0, u"b", 0), y(0, u"a", 0), z(0, u"B", 0);
    EXPECT_TRUE(TLess(u"p", false)(y, x));
    EXPECT_FALSE(TLess(u"p", false)(x, y));
    EXPECT_FALSE(TLess(u"p", false)(x, x));
    EXPECT_TRUE(TLess(u"p", false)(z, x)); // case-sensitive
    EXPECT_TRUE(TLess(u"p", true)(x, y));
    EXPECT_FALSE(TLess(u"p", true)(x, x));
    TObjectsList names;
    names.FromCommaText(u"c,a,c,b,a");
    std::sort(names.begin(), names.end(), TLess(u"p", false));
    EXPECT_EQ(UnicodeString(names.ToText(u",")), u"2147483642:a,2147483642:a,2147483642:b,2147483642:c,2147483642:c,");
    std::sort(names.begin(), names.end(), TLess(u"p", true));
    EXPECT_EQ(names[0].name, u"c");
    EXPECT_EQ(names.back().name, u"a");
}

TEST_F(TObjectListTest, ToText) {
    struct TCase {
        std::vector<TListObject> entries;
        const char16_t* separator;
        const char16_t* text;
    };
    const TCase cases[] = {
        {{TListObject(1, u"a", 0), TListObject(2, u"", 0)}, u",", u"1:a,2:,"},
        {{}, u",", u""},
        {{TListObject(0xFFFFFFFF, u"x", 0)}, u"; ", u"-1:x; "},
    };
    for (const auto& c : cases) {
        TObjectsList list;
        for (const auto& e : c.entries)
            list.push_back(e);
        EXPECT_EQ(UnicodeString(list.ToText(c.separator)), c.text);
    }
}

TEST_F(TObjectListTest, FromCommaText) {
    struct TEntry {
        uint32_t id;
        const char16_t* name;
    };
    struct TCase {
        const char16_t* text;
        std::vector<TEntry> entries;
    };
    const TCase cases[] = {
        {u"3, x ,,7", {{3, u""}, {2147483642, u"x"}, {2147483642, u""}, {7, u""}}},
        {u"", {}},
        {u"2147483642,-1,$10", {{2147483642, u"2147483642"}, {0xFFFFFFFF, u""}, {16, u""}}},
    };
    for (const auto& c : cases) {
        TObjectsList list;
        list.push_back(TListObject(99, u"old", 0));
        list.FromCommaText(c.text);
        ASSERT_EQ(list.size(), c.entries.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].id, c.entries[i].id);
            EXPECT_EQ(list[i].name, c.entries[i].name);
            EXPECT_EQ(list[i].tag, 0u);
        }
    }
}

TEST_F(TObjectListTest, SearchesAndCountsBeyond255) {
    TObjectsList list;
    for (int i = 0; i < 300; ++i)
        list.push_back(TListObject(5, u"", uint32_t(i)));
    list.push_back(TListObject(6, u"Name", 1));
    EXPECT_EQ(list.CountID(5), 300u);
    EXPECT_EQ(list.CountID(7), 0u);
    EXPECT_TRUE(list.HasID(6));
    EXPECT_EQ(list.IndexOfID(6), 300);
    EXPECT_EQ(list.IndexOfID(7), -1);
    EXPECT_EQ(list.IndexOfIDAndTag(5, 17), 17);
    EXPECT_EQ(list.IndexOfIDAndTag(6, 0), -1);
    EXPECT_TRUE(list.FindByName(u"nAME"));
    TListObject found;
    EXPECT_TRUE(list.FindByTag(1, found));
    EXPECT_EQ(found.id, 5u);
    EXPECT_FALSE(list.FindByID(7, found));
    EXPECT_THROW(list[301], std::out_of_range);
    EXPECT_THROW(TObjectsList().back(), std::out_of_range);
}

TEST_F(TObjectListTest, RemovalsAndMerges) {
    TCounted c1, c2;
    ITestItem* o1 = &c1;
    ITestItem* o2 = &c2;
    auto make = [&] {
        TObjectsList l;
        l.push_back(TListObject(1, u"", 0));
        l.push_back(TListObject(o1, 2, u"", 0));
        l.push_back(TListObject(o2, 2, u"", 0));
        l.push_back(TListObject(3, u"", 1));
        return l;
    };
    TObjectsList other;
    other.push_back(TListObject(2, u"", 0));
    other.push_back(TListObject(3, u"", 1));
    other.push_back(TListObject(o2, 2, u"", 0));
    other.push_back(TListObject(4, u"", 0));

    TObjectsList list = make();
    list.RemoveIDAndTagOf(other);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{1}));

    list.Assign(make());
    list.RemoveEntriesOf(other); // the same: id, tag and object pointer
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(list[1].GetObject<ITestItem>(), o1);

    list.AddMissing(other);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{1, 2, 2, 3, 2, 4}));

    // A list merged with itself: removing empties it, adding changes nothing.
    list.AddMissing(list);
    EXPECT_EQ(list.size(), 6u);
    list.RemoveEntriesOf(list);
    EXPECT_TRUE(list.empty());

    TObjectsList sorted;
    sorted.FromCommaText(u"3,$FFFFFFFF,1");
    sorted.Sort();
    EXPECT_EQ(Ids(sorted), (std::vector<uint32_t>{1, 3, 0xFFFFFFFF}));
}

TEST_F(TObjectListTest, EditObjectSearches) {
    TTestEditObj a(u"a"), b(u"b"), b2(u"b");
    TObjectsList list;
    EXPECT_FALSE(list.ContainsEditObject<ITestEdit>(&a));
    list.push_back(TListObject(static_cast<ITestEdit*>(&a), 1, u"", 0));
    list.push_back(TListObject(static_cast<ITestEdit*>(&b), 2, u"", 0));
    EXPECT_TRUE(list.ContainsEditObject<ITestEdit>(&a));
    EXPECT_TRUE(list.ContainsEditObject<ITestEdit>(&b2)); // the same by its own test
    EXPECT_FALSE(list.ContainsEditObject<ITestEdit>(nullptr));

    // Only a list that starts with an edit object is searched.
    TObjectsList mixed;
    TCounted item(0);
    mixed.push_back(TListObject(static_cast<ITestItem*>(&item), 0, u"", 0));
    mixed.push_back(TListObject(static_cast<ITestEdit*>(&a), 1, u"", 0));
    EXPECT_FALSE(mixed.ContainsEditObject<ITestEdit>(&a));

    EXPECT_TRUE(list.RemoveEditObject<ITestEdit>(&b2, false));
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{1}));
    EXPECT_FALSE(list.RemoveEditObject<ITestEdit>(&b2, true));
}

TEST_F(TObjectListTest, ListCopyAssignAndDestructorLog) {
    int data = 0;
    TObjectsList named(&data, u"named");
    named.SetMode(64);
    named.push_back(TListObject(1, u"a", 0));
    named.ToText(u",");

    TObjectsList copy(named);
    EXPECT_EQ(copy.GetName(), u"named");
    EXPECT_EQ(copy.GetData(), &data);
    EXPECT_EQ(copy.GetMode(), 5);
    EXPECT_EQ(copy.size(), 1u);

    TObjectsList nameless, keeps(nullptr, u"mine");
    nameless.Assign(named);
    keeps.Assign(named);
    EXPECT_EQ(nameless.GetName(), u"named");
    EXPECT_EQ(keeps.GetName(), u"mine");
    EXPECT_EQ(keeps.GetData(), nullptr);
    EXPECT_EQ(keeps.GetMode(), 5);

    TLogCapture log;
    for (size_t n : {6u, 7u}) {
        TObjectsList list(nullptr, n == 6 ? u"six" : u"seven");
        for (size_t i = 0; i < n; ++i)
            list.push_back(TListObject());
    }
    EXPECT_TRUE(log.With(u"~TObjectsList(six)").empty());
    const auto lines = log.With(u"~TObjectsList(seven) size(7).");
    ASSERT_EQ(lines.size(), 1u);
}

TEST_F(TObjectListTest, ListObjectCCopiesItsEntry) {
    TCounted item(8);
    TListObject owned(7, u"o", 1);
    owned.SetObject(static_cast<ITestItem*>(&item), true);
    TListObjectC c(owned);
    EXPECT_TRUE(IsSameClassID(*c.GetClassInfo()->GetClassID(), TListObjectC::ClassID));
    EXPECT_TRUE(c.IsCloneable());
    EXPECT_EQ(c.GetEditObject(), nullptr);

    std::unique_ptr<IVAQClass> clone(c.Clone());
    auto* copy = dynamic_cast<TListObjectC*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, 7u);
    EXPECT_EQ(copy->GetObject<ITestItem>()->Value(), 8);
    EXPECT_NE(copy->GetObject<ITestItem>(), c.GetObject<ITestItem>());

    // As an entry of a list it is copied through its class identity.
    TListObject holder;
    holder.SetObject(static_cast<IVAQClass*>(&c), true);
    auto* held = dynamic_cast<TListObjectC*>(holder.GetObject<IVAQClass>());
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &c);
    EXPECT_EQ(held->name, u"o");

    TListObjectC target{TListObject()};
    EXPECT_TRUE(target.Assign(static_cast<IVAQClass*>(copy)));
    EXPECT_EQ(target.tag, 1u);
    EXPECT_EQ(target.GetObject<ITestItem>()->Value(), 8);
    TCounted notAnEntry;
    EXPECT_FALSE(target.Assign(static_cast<IVAQClass*>(&notAnEntry)));
}
