// Tests of the value vectors and sets: streaming through a block filter, index checks, moves, access and copies.
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/HexNum.h"

#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/RecordingFilter.h"
#include "TestSupport/ValueStreamSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bo_ns::InvalidIndex;
using Bo_ns::TBVSet;
using Bo_ns::TBVVector;
using Bo_ns::THexUint;

// A recording filter whose value reads follow a script of (number, result) pairs: a result below
// 3 stores the number, 3 and above leave the value alone; an empty script answers bfrMissing.
// Written values are recorded as "value <name>=<text>" for block values and as the recording
// filter records numbers otherwise.
class TScriptFilter : public vaqtest::TRecordingFilter {
public:
    explicit TScriptFilter(int32_t state) : TRecordingFilter(state) {}

    std::deque<std::pair<uint32_t, int16_t>> script;
    int reads = 0;

    int16_t DoIO(const char16_t* name, Bo_ns::IBlockValue& value, const void*) override {
        if (GetState() == Bo_ns::bfsWriting) {
            UnicodeString text;
            value.GetAsText(text, false);
            calls.push_back(Platform::Format(u"value %s=%s", name, text));
            return Bo_ns::bfrOK;
        }
        uint32_t number = 0;
        const int16_t result = Next(number);
        if (result < Bo_ns::bfrListEnd)
            value.SetAsText(Platform::Format(u"%u", number));
        return result;
    }
    int16_t DoIO(const char16_t* name, uint8_t& v) override { return Scripted(name, v); }
    int16_t DoIO(const char16_t* name, uint16_t& v) override { return Scripted(name, v); }
    int16_t DoIO(const char16_t* name, uint32_t& v) override { return Scripted(name, v); }
    using TRecordingFilter::DoIO;

private:
    int16_t Next(uint32_t& number) {
        ++reads;
        if (script.empty())
            return Bo_ns::bfrMissing;
        auto [value, result] = script.front();
        script.pop_front();
        number = value;
        return result;
    }
    template <class T>
    int16_t Scripted(const char16_t* name, T& v) {
        if (GetState() == Bo_ns::bfsWriting)
            return TRecordingFilter::DoIO(name, v);
        uint32_t number = 0;
        const int16_t result = Next(number);
        if (result < Bo_ns::bfrListEnd)
            v = static_cast<T>(number);
        return result;
    }
};

template <class V>
std::vector<uint32_t> Numbers(V& vector) {
    std::vector<uint32_t> numbers;
    for (uint32_t i = 0; i < vector.Size(); ++i)
        numbers.push_back(vector.GetNumber(i));
    return numbers;
}

TBVVector<unsigned int>* Filled(TBVVector<unsigned int>& vector, std::vector<uint32_t> numbers) {
    vector.Clear();
    for (uint32_t n : numbers)
        vector.Insert(InvalidIndex, n);
    return &vector;
}

TEST(ValueVector, WritingStreamsEachElementUnderTheElementName) {
    TBVVector<unsigned int> ids(nullptr, 0, u"ID");
    Filled(ids, {1, 2, 3});
    TScriptFilter filter(Bo_ns::bfsWriting);
    ids.DoIOObject(&filter);
    EXPECT_EQ(filter.calls, (std::vector<std::u16string>{u"AllowBlockEnd", u"u32 ID=1", u"u32 ID=2", u"u32 ID=3"}));

    TBVVector<unsigned char> bytes(nullptr, 0, u"B");
    bytes.Insert(InvalidIndex, 200);
    TBVVector<unsigned short> words(nullptr, 0, u"W");
    words.Insert(InvalidIndex, 60000);
    TBVVector<THexUint> hex(nullptr, 0, u"H");
    hex.Insert(InvalidIndex, THexUint(255));
    TBVVector<unsigned int> empty(nullptr, 0, u"E");
    TScriptFilter all(Bo_ns::bfsWriting);
    bytes.DoIOObject(&all);
    words.DoIOObject(&all);
    hex.DoIOObject(&all);
    empty.DoIOObject(&all);
    EXPECT_EQ(all.calls, (std::vector<std::u16string>{u"AllowBlockEnd", u"u8 B=200", u"AllowBlockEnd", u"u16 W=60000",
                                                      u"AllowBlockEnd", u"value H=0x000000FF", u"AllowBlockEnd"}));
}

// The filter's result after each value decides: 0 (or below) goes on, 1 or 2 keep the value and
// end, 3 and above end without it.
TEST(ValueVector, ReadingFollowsTheFilterResults) {
    struct Case {
        const char* name;
        std::deque<std::pair<uint32_t, int16_t>> script;
        std::vector<uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {"empty block", {{0, 3}}, {}},
        {"one value ending the block", {{7, 1}}, {7}},
        {"three values", {{1, 0}, {2, 0}, {3, 1}}, {1, 2, 3}},
        {"another ID ends and keeps", {{1, 0}, {2, 2}, {3, 0}}, {1, 2}},
        {"negative result goes on", {{1, -5}, {2, 1}}, {1, 2}},
        {"missing value", {{1, 0}}, {1}},
        {"error keeps what was read", {{1, 0}, {2, 0}, {9, 1003}}, {1, 2}},
    };
    for (const Case& c : cases) {
        TBVVector<unsigned int> plain(nullptr, 0, u"ID");
        Filled(plain, {42, 43});
        TScriptFilter filter(Bo_ns::bfsReading);
        filter.script = c.script;
        plain.DoIOObject(&filter);
        EXPECT_EQ(Numbers(plain), c.expected) << c.name;

        TBVVector<THexUint> hex(nullptr, 0, u"H");
        hex.Insert(InvalidIndex, THexUint(99));
        TScriptFilter hexFilter(Bo_ns::bfsReading);
        hexFilter.script = c.script;
        hex.DoIOObject(&hexFilter);
        EXPECT_EQ(Numbers(hex), c.expected) << c.name;
    }
}

TEST(ValueVector, PassesWithoutAStreamLeaveItEmpty) {
    for (int32_t state : {Bo_ns::bfsInitDefaults, Bo_ns::bfsInitValues}) {
        TBVVector<unsigned int> v(nullptr, 0, u"ID");
        Filled(v, {1, 2});
        TScriptFilter filter(state);
        filter.script = {{5, 0}};
        v.DoIOObject(&filter);
        EXPECT_EQ(v.Size(), 0u);
        EXPECT_EQ(filter.reads, 0);
    }
}

// A test id type: a number bound to an owner and a register.
struct TFakeRegister {
    int made = 0;
};

class TFakeID : public THexUint {
public:
    using TRegisterType = TFakeRegister;
    TFakeID(Bo_ns::IBlockObject* owner, TFakeRegister* reg, const UnicodeString&) : owner(owner), reg(reg) {
        ++reg->made;
    }
    bool operator==(const TFakeID& other) const { return GetValue() == other.GetValue(); }

    Bo_ns::IBlockObject* owner;
    TFakeRegister* reg;
};

TEST(ValueVector, IdVectorBindsItsElementsAndReadsInTheValuePass) {
    TFakeRegister reg;
    Bo_ns::TBVIVector<TFakeID> ids(nullptr, &reg, 0, u"Logic");
    EXPECT_EQ(ids.GetRegister(), &reg);
    Bo_ns::IBlockValue* added = ids.AddNew(InvalidIndex);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ids[0].owner, static_cast<Bo_ns::IBlockObject*>(&ids));
    EXPECT_EQ(ids[0].reg, &reg);
    added->SetAsText(u"0x10");

    TScriptFilter writer(Bo_ns::bfsWriting);
    ids.DoIOObject(&writer);
    EXPECT_EQ(writer.calls, (std::vector<std::u16string>{u"AllowBlockEnd", u"value Logic=0x00000010"}));

    for (int32_t state : {Bo_ns::bfsReading, Bo_ns::bfsInitValues}) {
        TScriptFilter reader(state);
        reader.script = {{3, 0}, {4, 1}};
        ids.DoIOObject(&reader);
        EXPECT_EQ(Numbers(ids), (std::vector<uint32_t>{3, 4})) << state;
    }
    TScriptFilter defaults(Bo_ns::bfsInitDefaults);
    defaults.script = {{3, 0}};
    ids.DoIOObject(&defaults);
    EXPECT_EQ(ids.Size(), 0u);
    EXPECT_EQ(ids.GetClassName(), u"TBVVector<(anonymous namespace)::TFakeID/Logic>");
}

TEST(ValueVector, InsertAndDeleteCheckTheirIndexes) {
    valtest::TLogCapture log;
    TBVVector<unsigned int> v(nullptr, 0, u"ID");
    unsigned int& first = v.Insert(InvalidIndex, 10);
    EXPECT_EQ(first, 10u);
    EXPECT_EQ(v.Size(), 1u);
    v.Insert(InvalidIndex, 30);
    v.Insert(1, 20);
    v.Insert(3, 40); // at Size: appends
    EXPECT_EQ(Numbers(v), (std::vector<uint32_t>{10, 20, 30, 40}));

    EXPECT_THROW(v.Insert(5, 99), std::out_of_range);
    EXPECT_EQ(Numbers(v), (std::vector<uint32_t>{10, 20, 30, 40}));
    EXPECT_EQ(log.With(u"Index 5 out of range while inserting into").size(), 1u);

    v.Delete(InvalidIndex);
    v.Delete(0);
    EXPECT_EQ(Numbers(v), (std::vector<uint32_t>{20, 30}));
    v.Delete(7);
    EXPECT_EQ(Numbers(v), (std::vector<uint32_t>{20, 30}));
    EXPECT_EQ(log.With(u"Index 7 out of range while deleting from").size(), 1u);
    v.Delete(v.End());
    EXPECT_EQ(v.Size(), 2u);
    v.Delete(v.GetIterator(30u));
    EXPECT_EQ(Numbers(v), (std::vector<uint32_t>{20}));

    TBVVector<unsigned int> empty(nullptr, 0, u"E");
    empty.Delete(InvalidIndex);
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(log.With(u"out of range while deleting from").size(), 3u);
}

TEST(ValueVector, MoveShiftsRunsAndRefusesBadIndexes) {
    valtest::TLogCapture log;
    struct Case {
        uint32_t from, to, count;
        bool answer;
        std::vector<uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {2, 2, 3, false, {0, 1, 2, 3, 4}},
        {0, 2, 2, true, {2, 0, 1, 3, 4}},
        {3, 1, 2, true, {0, 3, 4, 1, 2}},
        {4, 0, 1, true, {4, 0, 1, 2, 3}},
        {1, 3, 0, true, {0, 1, 2, 3, 4}},
        {4, 0, 2, false, {0, 1, 2, 3, 4}},
        {0, 5, 1, false, {0, 1, 2, 3, 4}},
        {7, 0, 1, false, {0, 1, 2, 3, 4}},
        {1, 0, 0xFFFFFFFFu, false, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        TBVVector<unsigned int> v(nullptr, 0, u"M");
        Filled(v, {0, 1, 2, 3, 4});
        EXPECT_EQ(v.Move(c.from, c.to, c.count), c.answer) << c.from << "->" << c.to;
        EXPECT_EQ(Numbers(v), c.expected) << c.from << "->" << c.to;
    }
    EXPECT_EQ(log.With(u"out of range while moving in").size(), 4u);
}

TEST(ValueVector, ElementAccessOutOfRangeThrows) {
    valtest::TLogCapture log;
    BoTest::TProbe project(nullptr, 1, Bo_ns::bofUniqueName, u"Project");
    TBVVector<unsigned int> v(&project, 2, u"ID", Bo_ns::bofUniqueName);
    Filled(v, {5, 6, 7});
    EXPECT_EQ(v[2], 7u);
    EXPECT_THROW(v[5], std::out_of_range);
    const auto lines = log.With(u"Index out of range while accessing");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"accessing PROJECT1 (Class: TBVVector<unsigned int/ID>)"), std::u16string::npos);

    EXPECT_THROW(v.At(3), std::out_of_range);
    EXPECT_THROW(v.GetNumber(3), std::out_of_range);
    EXPECT_EQ(log.With(u"Index out of range while accessing").size(), 1u); // the silent forms do not log

    unsigned int fallback = 77;
    EXPECT_EQ(v.Get(7, fallback), 77u);
    EXPECT_EQ(&v.Get(7, fallback), &fallback);
    EXPECT_EQ(v.Get(1, fallback), 6u);
    EXPECT_FALSE(v.Update(7, 1));
    EXPECT_FALSE(v.Update(0, 5));
    EXPECT_TRUE(v.Update(0, 50));
    EXPECT_EQ(v[0], 50u);

    TBVVector<THexUint> hex(nullptr, 0, u"H");
    EXPECT_THROW(hex.GetValueAt(0), std::out_of_range);
}

TEST(ValueVector, BlockValueOperationsWorkOnValueObjectsOnly) {
    TBVVector<unsigned int> plain(nullptr, 0, u"P");
    Filled(plain, {1});
    THexUint number(4);
    EXPECT_EQ(plain.GetValueAt(0), nullptr);
    EXPECT_EQ(plain.AddNew(InvalidIndex), nullptr);
    EXPECT_EQ(plain.InsertValue(InvalidIndex, &number), nullptr);
    EXPECT_FALSE(plain.DeleteValue(&number));
    EXPECT_EQ(plain.Size(), 1u);

    TBVVector<THexUint> hex(nullptr, 0, u"H");
    Bo_ns::IBlockValue* added = hex.AddNew(InvalidIndex);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(hex.GetNumber(0), 0u);
    Bo_ns::IBlockValue* inserted = hex.InsertValue(0, &number);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(hex.GetNumber(0), 4u);
    EXPECT_EQ(hex.GetValueAt(0), inserted);
    Bo_ns::THexWord word(4);
    EXPECT_EQ(hex.InsertValue(InvalidIndex, &word), nullptr);
    EXPECT_EQ(hex.InsertValue(InvalidIndex, nullptr), nullptr);
    EXPECT_EQ(hex.AddNew(9), nullptr);

    THexUint copy(hex[0]);
    EXPECT_FALSE(hex.DeleteValue(&copy)); // equal, but not the stored element
    EXPECT_TRUE(hex.DeleteValue(hex.GetValueAt(0)));
    EXPECT_EQ(hex.Size(), 1u);
    EXPECT_EQ(hex.GetIterator(&hex[0]), hex.Begin());
    EXPECT_EQ(hex.GetIterator(&copy), hex.End());
}

TEST(ValueVector, ClassNamesAndInterfaces) {
    TBVVector<unsigned int> named(nullptr, 0, u"ID");
    TBVVector<unsigned int> unnamed(nullptr, 0, nullptr);
    TBVVector<THexUint> hex(nullptr, 0, u"H");
    EXPECT_EQ(named.GetClassName(), u"TBVVector<unsigned int/ID>");
    EXPECT_EQ(unnamed.GetClassName(), u"TBVVector<unsigned int/>");
    EXPECT_EQ(hex.GetClassName(), u"TBVVector<Bo_ns::THexNum<unsigned int>/H>");
    EXPECT_EQ(TBVVector<unsigned char>().GetContainerName(), Bo_ns::ContainerNameBVVector);

    Filled(named, {1, 2});
    Bo_ns::IBVBaseVector& values = named;
    Bo_ns::IBBaseContainer& container = named;
    Bo_ns::ISortableContainer& sortable = named;
    EXPECT_EQ(values.Size(), 2u);
    EXPECT_EQ(container.Size(), 2u);
    EXPECT_EQ(std::u16string(container.GetContainerName()), u"ID");
    EXPECT_EQ(values.GetBlockObject(), container.GetBlockObject());
    Bo_ns::IBlockObject* self = &named;
    EXPECT_EQ(values.GetBlockObjectIntf(), self);
    EXPECT_EQ(values.GetBlockObjectIntf2(), self);
    EXPECT_EQ(sortable.GetBlockObjectIntf3(), self);
    EXPECT_EQ(container.GetContainerIntf(), &container);
    EXPECT_EQ(values.GetByID(1), nullptr);
    sortable.Sort(1);
    EXPECT_EQ(Numbers(named), (std::vector<uint32_t>{1, 2}));

    self->Clear();
    EXPECT_EQ(named.Size(), 0u);
    Filled(named, {1});
    container.DeleteAll();
    EXPECT_EQ(named.Size(), 0u);
    Filled(named, {1});
    self->ClearWithoutNotify();
    EXPECT_EQ(named.Size(), 0u);
}

TEST(ValueVector, ResizeSearchAndContains) {
    TBVVector<unsigned int> v(nullptr, 0, u"R");
    v.Resize(3, 9);
    EXPECT_EQ(Numbers(v), (std::vector<uint32_t>{9, 9, 9}));
    v.Update(1, 4);
    v.Resize(2, 0);
    EXPECT_EQ(Numbers(v), (std::vector<uint32_t>{9, 4}));
    EXPECT_TRUE(v.Contains(4));
    EXPECT_FALSE(v.Contains(5));
    EXPECT_EQ(v.GetIterator(4u) - v.Begin(), 1);
    EXPECT_EQ(v.GetIterator(5u), v.End());
    v.Insert(v.Begin(), 1);
    EXPECT_EQ(Numbers(v), (std::vector<uint32_t>{1, 9, 4}));
}

TEST(ValueVector, AssignAndCopyFrom) {
    TBVVector<THexUint> source(nullptr, 0, u"S");
    source.Insert(InvalidIndex, THexUint(1));
    source.Insert(InvalidIndex, THexUint(2));
    TBVVector<THexUint> target(nullptr, 0, u"T");
    target.Insert(InvalidIndex, THexUint(9));
    EXPECT_TRUE(target.Assign(&source));
    EXPECT_EQ(Numbers(target), (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(target.Assign(&target));
    EXPECT_EQ(Numbers(target), (std::vector<uint32_t>{1, 2}));

    TBVVector<unsigned int> plain(nullptr, 0, u"P"), plainTarget(nullptr, 0, u"Q");
    Filled(plain, {5, 6});
    Filled(plainTarget, {7});
    EXPECT_TRUE(plainTarget.Assign(&plain));
    EXPECT_EQ(Numbers(plainTarget), (std::vector<uint32_t>{5, 6}));
    TBVVector<unsigned short> other(nullptr, 0, u"O");
    other.Insert(InvalidIndex, 3);
    EXPECT_FALSE(plainTarget.Assign(&other));
    EXPECT_EQ(Numbers(plainTarget), (std::vector<uint32_t>{5, 6}));
    TBVSet<unsigned int> set;
    EXPECT_FALSE(plainTarget.Assign(&set));
    EXPECT_FALSE(plainTarget.Assign(nullptr));

    TBVVector<unsigned int> copy(nullptr, 0, u"C");
    copy.CopyFrom(&plain);
    EXPECT_EQ(Numbers(copy), (std::vector<uint32_t>{5, 6}));
    copy.CopyFrom(&copy); // no dead-lock, no change
    copy.CopyFrom(static_cast<TBVVector<unsigned int>*>(nullptr));
    EXPECT_EQ(Numbers(copy), (std::vector<uint32_t>{5, 6}));
}

TEST(ValueSet, InsertGetDeleteAndAssign) {
    valtest::TLogCapture log;
    TBVSet<unsigned int> set(nullptr, 0, u"Used");
    EXPECT_EQ(set.GetClassName(), u"TBVSet<unsigned int/Used>");
    set.Insert(3);
    set.Insert(1);
    set.Insert(3); // the set does not refuse duplicates
    EXPECT_EQ(set.Size(), 3u);
    ASSERT_NE(set.Get(1), nullptr);
    EXPECT_EQ(*set.Get(1), 1u);
    EXPECT_EQ(set.Get(2), nullptr);
    EXPECT_EQ(set.GetIterator(3) - set.Begin(), 0);
    auto next = set.Delete(set.GetIterator(3));
    EXPECT_EQ(*next, 1u);
    EXPECT_EQ(set.Values(), (std::vector<unsigned int>{1, 3}));
    set.Delete(set.End());
    Bo_ns::IBBaseContainer& container = set;
    container.Delete(InvalidIndex);
    EXPECT_EQ(set.Values(), (std::vector<unsigned int>{1}));
    container.Delete(4);
    EXPECT_EQ(set.Size(), 1u);
    EXPECT_EQ(log.With(u"out of range while deleting from").size(), 2u);
    EXPECT_FALSE(container.Move(0, 0, 1));

    TBVSet<unsigned int> copy;
    EXPECT_TRUE(copy.Assign(&set));
    EXPECT_EQ(copy.Values(), (std::vector<unsigned int>{1}));
    TBVVector<unsigned int> vector;
    EXPECT_FALSE(copy.Assign(&vector));
    container.DeleteAll();
    EXPECT_EQ(set.Size(), 0u);
}

TEST(ValueSet, StreamsInFileOrderAcrossBatches) {
    TBVSet<unsigned int> set(nullptr, 0, u"N");
    set.Insert(12345);
    TScriptFilter reader(Bo_ns::bfsReading);
    for (uint32_t i = 0; i < 600; ++i)
        reader.script.emplace_back(i * 7, i == 599 ? 1 : 0);
    set.DoIOObject(&reader);
    ASSERT_EQ(set.Size(), 600u);
    for (uint32_t i = 0; i < 600; ++i)
        ASSERT_EQ(set.Values()[i], i * 7) << i;

    // A list that ends after exactly one batch, and an empty one.
    TScriptFilter exact(Bo_ns::bfsReading);
    for (uint32_t i = 0; i < 256; ++i)
        exact.script.emplace_back(i, 0);
    exact.script.emplace_back(0, Bo_ns::bfrListEnd);
    set.DoIOObject(&exact);
    EXPECT_EQ(set.Size(), 256u);
    TScriptFilter none(Bo_ns::bfsReading);
    none.script = {{1, Bo_ns::bfrListEnd}};
    set.DoIOObject(&none);
    EXPECT_EQ(set.Size(), 0u);

    set.Insert(8);
    set.Insert(9);
    TScriptFilter writer(Bo_ns::bfsWriting);
    set.DoIOObject(&writer);
    EXPECT_EQ(writer.calls, (std::vector<std::u16string>{u"AllowBlockEnd", u"u32 N=8", u"u32 N=9"}));
    TScriptFilter pass(Bo_ns::bfsInitValues);
    pass.script = {{1, 0}};
    set.DoIOObject(&pass);
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_EQ(pass.reads, 0);
}

} // namespace
