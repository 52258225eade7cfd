// Tests of the tagged property value, its kind names and the parameter list.
#include "VAQData/Core/VAQPropertyData.h"

#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Core/VAQVarParam.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/HexNum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROPERTYDATA_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PROPERTYDATA_LEAK_CHECKED)
#define PROPERTYDATA_LEAK_CHECKED 1
#endif
#ifdef PROPERTYDATA_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

// This file's own names, apart from those of the other test files built with it.
namespace propertydatatests {

using namespace Bo_ns;

namespace {

constexpr TVAQClassID TestID{0x5A5A0001, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};

// An object that counts its living instances and clones itself into a new object, or answers
// itself as its clone; it records the deep-copy flag it was asked for.
class TCloneable : public IVAQClass {
public:
    explicit TCloneable(bool cloneIsSelf = false) : IVAQClass(&TestID), cloneIsSelf_(cloneIsSelf) { ++Living; }
    ~TCloneable() override { --Living; }
    IVAQClass* Clone(uint8_t deep) override {
        LastDeep = deep;
        return cloneIsSelf_ ? static_cast<IVAQClass*>(this) : new TCloneable;
    }
    bool IsCloneable() const override { return true; }

    static inline int Living = 0;
    static inline int LastDeep = -1;

private:
    bool cloneIsSelf_;
};

// A 32-bit number value with a class identity.
class TNumberObject : public IVAQClass, public THexNum<unsigned int> {
public:
    explicit TNumberObject(unsigned int v) : IVAQClass(&TestID), THexNum<unsigned int>(v) {}
};

UnicodeString MessageOf(const TVAQPropertyData& target, int value) {
    TVAQPropertyData v(target);
    v.SetFlags(pdfFixedKind, target.GetFlags() & pdfFixedKind);
    try {
        v = value;
    } catch (const EVAQPropDataTypeErr& e) {
        return e.Message();
    }
    return u"no exception";
}

TEST(PropertyData, ReadersTakeTheLowBytesOfThePayload) {
    const TVAQPropertyData v(0x7FFFFFFF);
    EXPECT_EQ(v.GetKind(), pdkInt32);
    EXPECT_EQ(v.AsUInt8(), 255);
    EXPECT_EQ(v.AsInt8(), -1);
    EXPECT_EQ(v.AsUInt16(), 65535);
    EXPECT_EQ(v.AsInt32(), 2147483647);
    EXPECT_EQ(v.AsUInt32(), 0x7FFFFFFFu);
    EXPECT_TRUE(v.AsBool());
    EXPECT_EQ(v.AsObject(), nullptr);
    EXPECT_EQ(v.AsText(), nullptr);
    EXPECT_EQ(v.AsString(), u"");

    const TVAQPropertyData yes(true);
    EXPECT_EQ(yes.GetKind(), pdkBool);
    EXPECT_EQ(yes.AsUInt16(), 1);                                         // 1, not -1
    EXPECT_TRUE(TVAQPropertyData(static_cast<signed char>(-1)).AsBool()); // the 16-bit word 0x00FF
    EXPECT_FALSE(TVAQPropertyData(false).AsBool());
}

TEST(PropertyData, SignedNarrowValuesKeepTheirSignWhenReadWiderUnsignedReadersTakeTheLowBytes) {
    const TVAQPropertyData Byte(static_cast<signed char>(-9));
    const TVAQPropertyData Word(static_cast<short>(-300));
    EXPECT_EQ(Byte.AsInt8(), -9);
    EXPECT_EQ(Byte.AsInt16(), -9);
    EXPECT_EQ(Byte.AsInt32(), -9);
    EXPECT_EQ(Word.AsInt16(), -300);
    EXPECT_EQ(Word.AsInt32(), -300);
    // The unsigned readers keep their low-bytes reading, which the stream converters rely on.
    EXPECT_EQ(Byte.AsUInt8(), 247);
    EXPECT_EQ(Byte.AsUInt16(), 247);
    EXPECT_EQ(Byte.AsUInt32(), 247u);
    EXPECT_EQ(Word.AsUInt32(), 65236u);
    // Unsigned kinds are never sign-extended.
    EXPECT_EQ(TVAQPropertyData(static_cast<unsigned char>(247)).AsInt32(), 247);
    EXPECT_EQ(TVAQPropertyData(static_cast<unsigned short>(65236)).AsInt32(), 65236);
    EXPECT_TRUE(Byte.AsBool());
}

TEST(PropertyData, SignedByteValuesReadThroughEveryWidth) {
    // A stored signed byte, read as every signed width, keeps its number; the unsigned widths keep its low byte.
    for (const int V : {-128, -9, -1, 0, 127}) {
        const TVAQPropertyData Byte(static_cast<signed char>(V));
        const TVAQPropertyData Word(static_cast<short>(V));
        EXPECT_EQ(Byte.AsInt8(), V);
        EXPECT_EQ(Byte.AsInt16(), V);
        EXPECT_EQ(Byte.AsInt32(), V);
        EXPECT_EQ(Byte.AsDouble(), V);
        EXPECT_EQ(Word.AsInt16(), V);
        EXPECT_EQ(Word.AsInt32(), V);
        EXPECT_EQ(Word.AsDouble(), V);
        EXPECT_EQ(Byte.AsUInt8(), static_cast<uint8_t>(V));
        EXPECT_EQ(Byte.AsUInt16(), static_cast<uint8_t>(V));
        EXPECT_EQ(Byte.AsUInt32(), static_cast<uint8_t>(V));
        EXPECT_EQ(Word.AsUInt16(), static_cast<uint16_t>(V));
        EXPECT_EQ(Word.AsUInt32(), static_cast<uint16_t>(V));
        EXPECT_EQ(Byte.AsBool(), V != 0);
    }
}

TEST(PropertyData, ConstructorsAndTypedAssignmentsSetTheirKinds) {
    struct Case {
        TVAQPropertyData value;
        uint16_t kind;
    };
    int target = 0;
    const Case cases[] = {
        {TVAQPropertyData(static_cast<signed char>(1)), pdkInt8},
        {TVAQPropertyData(static_cast<unsigned char>(1)), pdkUInt8},
        {TVAQPropertyData(short(1)), pdkInt16},
        {TVAQPropertyData(static_cast<unsigned short>(1)), pdkUInt16},
        {TVAQPropertyData(1), pdkInt32},
        {TVAQPropertyData(1u), pdkUInt32},
        {TVAQPropertyData(1.0f), pdkFloat},
        {TVAQPropertyData(1.0), pdkDouble},
        {TVAQPropertyData(static_cast<void*>(&target)), pdkPointer},
        {TVAQPropertyData(u"t"), pdkText},
        {TVAQPropertyData(static_cast<IVAQClass*>(nullptr)), pdkObject},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.GetKind(), c.kind) << c.kind;

    TVAQPropertyData v;
    v.SetFlags(pdfCloneable | pdfNoEvents, true);
    EXPECT_EQ((v = true).GetKind(), pdkBool);
    EXPECT_EQ(v.GetFlags(), 0); // every typed assignment clears the flags
    EXPECT_EQ((v = static_cast<unsigned char>(7)).GetKind(), pdkUInt8);
    EXPECT_EQ((v = static_cast<signed char>(-7)).GetKind(), pdkInt8);
    EXPECT_EQ((v = short(-7)).GetKind(), pdkInt16);
    EXPECT_EQ((v = static_cast<unsigned short>(7)).GetKind(), pdkUInt16);
    EXPECT_EQ((v = -7).GetKind(), pdkInt32);
    EXPECT_EQ((v = 7u).GetKind(), pdkUInt32);
    TCloneable object;
    EXPECT_EQ((v = static_cast<IVAQClass*>(&object)).AsObject(), &object);
    EXPECT_EQ(v.GetFlags() & pdfOwnsObject, 0);
    const UnicodeString text = u"hello";
    v = text;
    ASSERT_EQ(v.GetKind(), pdkText);
    EXPECT_NE(v.AsText(), text.c_str()); // a private copy
    EXPECT_EQ(v.AsString(), u"hello");
    v = u"literal";
    EXPECT_EQ(std::u16string_view(v.AsText()), u"literal");
}

TEST(PropertyData, FixedKindRefusesAnotherKindAndKeepsTheValue) {
    TVAQPropertyData v(static_cast<unsigned char>(9));
    v.SetFlags(pdfFixedKind, true);
    EXPECT_EQ(MessageOf(v, 5), u"operator TVAQPropertyData::= - invalid sourcetype(VT_I4), expected(VT_UI1)");
    EXPECT_THROW(v = 5, EVAQPropDataTypeErr);
    EXPECT_EQ(v.GetKind(), pdkUInt8);
    EXPECT_EQ(v.AsUInt8(), 9);
    EXPECT_EQ(v.GetFlags(), pdfFixedKind);
    EXPECT_THROW(v = u"text", EVAQPropDataTypeErr);
    EXPECT_EQ(v.AsUInt8(), 9);

    // The same kind passes (and clears the flag like every typed assignment).
    v = static_cast<unsigned char>(10);
    EXPECT_EQ(v.AsUInt8(), 10);
    EXPECT_EQ(v.GetFlags(), 0);

    // An empty value takes any kind whatever its flags.
    TVAQPropertyData empty;
    empty.SetFlags(pdfFixedKind, true);
    empty = 5;
    EXPECT_EQ(empty.GetKind(), pdkInt32);
    EXPECT_EQ(empty.GetFlags(), 0);

    // Copy assignment performs no kind check.
    TVAQPropertyData fixed(static_cast<unsigned char>(1));
    fixed.SetFlags(pdfFixedKind, true);
    fixed = TVAQPropertyData(5);
    EXPECT_EQ(fixed.GetKind(), pdkInt32);
}

// Mended: the double reading follows the kind instead of reading 8 payload bytes.
TEST(PropertyData, AsDoubleConvertsByKind) {
    TNumberObject number(0xFFFFFFF0u);
    TBVarString2 text(u"-12", 255, 0);
    int target = 0;
    struct Case {
        TVAQPropertyData value;
        double expected;
    };
    const Case cases[] = {
        {TVAQPropertyData(2.25), 2.25},
        {TVAQPropertyData(1.5f), 1.5},
        {TVAQPropertyData(-3), -3.0},
        {TVAQPropertyData(0x7FFFFFFF), 2147483647.0},
        {TVAQPropertyData(4000000000u), 4000000000.0},
        {TVAQPropertyData(short(-2)), -2.0},
        {TVAQPropertyData(static_cast<unsigned short>(65535)), 65535.0},
        {TVAQPropertyData(static_cast<signed char>(-1)), -1.0},
        {TVAQPropertyData(static_cast<unsigned char>(200)), 200.0},
        {TVAQPropertyData(true), 1.0},
        {TVAQPropertyData(), 0.0},
        {TVAQPropertyData(u"3.5"), 0.0},
        {TVAQPropertyData(static_cast<void*>(&target)), 0.0},
        {TVAQPropertyData(static_cast<IVAQClass*>(&number)), 4294967280.0},
        {TVAQPropertyData(static_cast<IVAQClass*>(&text)), -12.0},
        {TVAQPropertyData(static_cast<IVAQClass*>(nullptr)), 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.AsDouble(), c.expected) << c.value.GetKind();
}

TEST(PropertyData, ObjectValuesReadTheirNumberOrText) {
    TNumberObject number(0x12345678u);
    const TVAQPropertyData n(static_cast<IVAQClass*>(&number));
    EXPECT_EQ(n.AsUInt32(), 0x12345678u);
    EXPECT_EQ(n.AsUInt8(), 0x78);
    EXPECT_EQ(n.AsString(), u"0x12345678"); // the value's text form

    TBVarString2 text(u"42", 255, 0);
    const TVAQPropertyData t(static_cast<IVAQClass*>(&text));
    EXPECT_EQ(t.AsInt32(), 42);
    EXPECT_EQ(std::u16string_view(t.AsText()), u"42");
    EXPECT_EQ(t.AsString(), u"42");

    // An object that is no value reads as its payload; a null object as 0.
    TCloneable other;
    const TVAQPropertyData o(static_cast<IVAQClass*>(&other));
    EXPECT_EQ(o.AsObject(), &other);
    EXPECT_EQ(o.AsText(), nullptr);
    EXPECT_EQ(o.AsString(), u"");
    const TVAQPropertyData none(static_cast<IVAQClass*>(nullptr));
    EXPECT_EQ(none.AsInt32(), 0);
    EXPECT_EQ(none.AsObject(), nullptr);
    EXPECT_EQ(none.AsText(), nullptr);
}

TEST(PropertyData, AssignWithCloneOwnsOnlyANewObject) {
    TCloneable::Living = 0;
    {
        TCloneable original;
        TVAQPropertyData source(static_cast<IVAQClass*>(&original));
        {
            TVAQPropertyData copy;
            copy.SetFlags(pdfDeepClone, true);
            copy.Assign(source, true);
            EXPECT_EQ(TCloneable::LastDeep, 4);
            EXPECT_NE(copy.AsObject(), &original);
            EXPECT_EQ(copy.GetFlags() & (pdfOwnsObject | pdfDeepClone), pdfOwnsObject | pdfDeepClone);
            EXPECT_EQ(TCloneable::Living, 2);
        }
        EXPECT_EQ(TCloneable::Living, 1); // only the clone went

        TVAQPropertyData shallow;
        shallow.Assign(source, true);
        EXPECT_EQ(TCloneable::LastDeep, 0);
        TVAQPropertyData shared;
        shared.Assign(shallow, false); // shares the clone, does not own it
        EXPECT_EQ(shared.AsObject(), shallow.AsObject());
        EXPECT_EQ(shared.GetFlags() & pdfOwnsObject, 0);
    }
    EXPECT_EQ(TCloneable::Living, 0);

    // A clone that is the source object itself is not owned.
    TCloneable self(true);
    TVAQPropertyData selfSource(static_cast<IVAQClass*>(&self));
    TVAQPropertyData selfCopy;
    selfCopy.Assign(selfSource, true);
    EXPECT_EQ(selfCopy.AsObject(), &self);
    EXPECT_EQ(selfCopy.GetFlags() & pdfOwnsObject, 0);
}

// Mended: cloning an object value whose object is null gives no object instead of a crash.
TEST(PropertyData, AssignWithCloneOfANullObjectIsNoObject) {
    TVAQPropertyData source(static_cast<IVAQClass*>(nullptr));
    source.SetFlags(pdfOwnsObject, true);
    TVAQPropertyData copy;
    copy.Assign(source, true);
    EXPECT_EQ(copy.GetKind(), pdkObject);
    EXPECT_EQ(copy.AsObject(), nullptr);
    EXPECT_EQ(copy.GetFlags() & pdfOwnsObject, 0);
}

TEST(PropertyData, Equality) {
    // Texts in separate copies.
    EXPECT_TRUE(TVAQPropertyData(u"abc") == TVAQPropertyData(UnicodeString(u"abc")));
    EXPECT_TRUE(TVAQPropertyData(u"abc") != TVAQPropertyData(u"abd"));
    // Kinds must match, even for the same number.
    EXPECT_FALSE(TVAQPropertyData(1) == TVAQPropertyData(1u));
    EXPECT_TRUE(TVAQPropertyData(1.5) == TVAQPropertyData(1.5));
    EXPECT_TRUE(TVAQPropertyData() == TVAQPropertyData());
    // Objects that offer no comparison count as equal.
    TCloneable a, b;
    EXPECT_TRUE(TVAQPropertyData(static_cast<IVAQClass*>(&a)) == TVAQPropertyData(static_cast<IVAQClass*>(&b)));
    // Block values decide by their own equality.
    TBVarString2 s1(u"x", 255, 0), s2(u"x", 255, 0), s3(u"y", 255, 0);
    EXPECT_TRUE(TVAQPropertyData(static_cast<IVAQClass*>(&s1)) == TVAQPropertyData(static_cast<IVAQClass*>(&s2)));
    EXPECT_FALSE(TVAQPropertyData(static_cast<IVAQClass*>(&s1)) == TVAQPropertyData(static_cast<IVAQClass*>(&s3)));
    // Edit objects decide by their sameness.
    TVAQEditObjectDummy d1(u"row", 1, 2), d2(u"row", 1, 2), d3(u"row", 1, 3);
    EXPECT_TRUE(TVAQPropertyData(static_cast<IVAQClass*>(&d1)) == TVAQPropertyData(static_cast<IVAQClass*>(&d2)));
    EXPECT_TRUE(TVAQPropertyData(static_cast<IVAQClass*>(&d1)) != TVAQPropertyData(static_cast<IVAQClass*>(&d3)));
}

// A kind-8 string is a private copy like a text, or holds no text at all; copies keep either form.
TEST(PropertyData, StringKindHoldsACopyOrNoText) {
    std::u16string Source = u"abc";
    TVAQPropertyData Value;
    Value.AssignString(Source.data(), 2);
    Source[0] = u'x';
    EXPECT_EQ(Value.GetKind(), pdkString);
    EXPECT_EQ(Value.AsString(), u"ab");
    const TVAQPropertyData Copy(Value);
    EXPECT_EQ(Copy.GetKind(), pdkString);
    EXPECT_NE(Copy.AsText(), Value.AsText());
    EXPECT_TRUE(Copy == Value);
    TVAQPropertyData None;
    None.AssignString(nullptr, 0);
    EXPECT_EQ(None.GetKind(), pdkString);
    EXPECT_EQ(None.AsText(), nullptr);
    TVAQPropertyData NoneCopy;
    NoneCopy = None;
    EXPECT_EQ(NoneCopy.GetKind(), pdkString);
    EXPECT_EQ(NoneCopy.AsText(), nullptr);
    EXPECT_FALSE(Value == TVAQPropertyData(u"ab")); // another kind
    Value = 5;
    EXPECT_EQ(Value.GetKind(), pdkInt32);
}

TEST(PropertyData, KindNames) {
    struct Case {
        uint16_t kind;
        std::u16string_view name;
    };
    const Case cases[] = {
        {0, u"VT_EMPTY"},          {3, u"VT_I4"},          {15, u"!!NOT USED!!"},   {17, u"VT_UI1"},
        {29, u"VT_USERDEFINED"},   {31, u"VT_LPWSTR"},     {36, u"VT_RECORD"},      {73, u"VT_VERSIONED_STREAM"},
        {0xFFF, u"VT_BSTR_BLOB"},  {0x1000, u"VT_VECTOR"}, {0xFFFF, u"VT_ILLEGAL"}, {32, u"Unknown Datatype"},
        {100, u"Unknown Datatype"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string_view(GetPropDataTypeName(c.kind)), c.name) << c.kind;
}

TEST(VarParam, HoldsFourInPlaceAndMoreOnTheHeap) {
    const TVAQPropertyData values[] = {TVAQPropertyData(1), TVAQPropertyData(u"two"), TVAQPropertyData(3u),
                                       TVAQPropertyData(short(4)), TVAQPropertyData(5)};
    const int32_t fiveBefore = VarParamSizeCounters[5].load();
    const int32_t fourBefore = VarParamSizeCounters[4].load();
    TVAQVarParam five(values, 5);
    TVAQVarParam four(values[0], values[1], values[2], values[3]);
    EXPECT_EQ(VarParamSizeCounters[5].load(), fiveBefore + 1);
    EXPECT_EQ(VarParamSizeCounters[4].load(), fourBefore + 1);
    EXPECT_EQ(five.Count(), 5);
    EXPECT_EQ(five[4].AsInt32(), 5);
    EXPECT_EQ(&five[5], &EmptyPropertyData);
    EXPECT_EQ(&four[4], &EmptyPropertyData);
    EXPECT_EQ(four[1].AsString(), u"two");

    TVAQVarParam moved;
    moved = std::move(five);
    EXPECT_EQ(five.Count(), 0);
    EXPECT_EQ(moved.Count(), 5);
    EXPECT_EQ(moved[1].AsString(), u"two");

    TVAQVarParam copy;
    copy = moved;
    EXPECT_EQ(copy.Count(), 5);
    EXPECT_NE(copy[1].AsText(), moved[1].AsText()); // deep copies of the texts
}

// Mended: Clear sets the count to 0 also for a list held in place, so no destroyed value is read.
TEST(VarParam, ClearEmptiesInPlaceAndHeapLists) {
    TVAQVarParam inPlace(TVAQPropertyData(u"a"), TVAQPropertyData(2));
    inPlace.Clear();
    EXPECT_EQ(inPlace.Count(), 0);
    EXPECT_EQ(&inPlace[0], &EmptyPropertyData);
    const TVAQPropertyData values[6] = {1, 2, 3, 4, 5, 6};
    TVAQVarParam heap(values, 6);
    heap.Clear();
    EXPECT_EQ(heap.Count(), 0);
    inPlace.Clear(); // a second Clear has nothing left to destroy
}

#ifdef PROPERTYDATA_LEAK_CHECKED
// Kept alive across the leak check like a list of a static presentation.
std::unique_ptr<TVAQVarParam> HeldList;
#endif

// Mended: the text of a list's first value sits at an offset the leak checker skipped by default, so a copy kept for
// the whole run was reported as lost (the fuzzers check for leaks while such lists are alive).
TEST(VarParam, ATextHeldInAKeptListIsNotReportedAsLeaked) {
#ifdef PROPERTYDATA_LEAK_CHECKED
    const TVAQVarParam original(TVAQPropertyData(u"dB"));
    HeldList = std::make_unique<TVAQVarParam>(original);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    EXPECT_EQ(HeldList->Get(0).AsString(), u"dB");
    HeldList.reset();
#else
    GTEST_SKIP() << "only with AddressSanitizer";
#endif
}

} // namespace

} // namespace propertydatatests
