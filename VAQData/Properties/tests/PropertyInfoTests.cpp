// Tests of the property descriptions: type, storage, access and presentation parts, ownership and transfer of parts,
// equality, types by name and the static parts.
#include "TestSupport/LogCapture.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

// This file's own names, apart from those of the other test files built with it.
namespace propertyinfotests {

namespace {

using namespace Bo_ns;

// Registers the string class once; the static parts live for each test and every description
// made in a test is gone again at its end.
class PropertyInfo : public proptest::TPropertyPartsTest {
protected:
    PropertyInfo() : TPropertyPartsTest(&GetPropertyInfoCount, "a description leaked or was freed twice") {}
};

// A native number type with a range and an upgrade handler, as the type registry makes them.
class TTestNativeDef : public TBaseVAQDataTypeDef, public IVAQNativeTypeDef {
public:
    TTestNativeDef(int32_t kind, int32_t min, int32_t max, IVAQPropertyUpgrade* handler)
        : TBaseVAQDataTypeDef(&EmptyClassID, kind), min_(min), max_(max), handler_(handler) {}
    int32_t GetMinimum() const override { return min_; }
    int32_t GetMaximum() const override { return max_; }
    IVAQPropertyUpgrade* GetUpgradeHandler() const override { return handler_; }

private:
    int32_t min_, max_;
    IVAQPropertyUpgrade* handler_;
};

class TNoUpgrade : public IVAQPropertyUpgrade {
public:
    void UpgradeProperty(IDataUpgradeInfo*, IVAQProperty*) override {}
};

// ---- Storage part ----

TEST_F(PropertyInfo, StorageMasksAndFitsAreDefinedForEveryLayout) {
    uint8_t m8 = 0;
    uint16_t m16 = 0;
    uint32_t m32 = 0;
    const TVAQPropertyData intValue(1), floatValue(1.0f), doubleValue(1.0), textValue(u"x");
    struct Case {
        const char* what;
        tstor storage;
        uint32_t mask;
        bool fitsInt;
    };
    const Case cases[] = {
        {"8-bit, bits 3..4", tstor(&m8, 3, 2), 0x18, true},
        {"8-bit, whole byte", tstor(&m8, 0, 8), 0xFFFFFFFF, true},
        {"8-bit, 8 bits from 3", tstor(&m8, 3, 8), 0xFFFFFFFF, false},
        {"8-bit, past the byte", tstor(&m8, 7, 2), 0x180, false},
        {"16-bit, 2 bits at 15", tstor(&m16, 15, 2), 0x18000, false},
        {"32-bit, no bits", tstor(&m32, 0, 0), 0, false},
        {"32-bit, 2 bits at 31", tstor(&m32, 31, 2), 0x80000000, false},
        {"32-bit, offset 40", tstor(&m32, 40, 2), 0, false},
        {"32-bit, offset 60000", tstor(&m32, 60000, 3), 0, false},
        {"32-bit, whole word", tstor(&m32, 0, 32), 0xFFFFFFFF, true},
        {"vector, bits 8..15", tstor(7u, 2u, 8, 8), 0xFF00, true},
        {"vector, past the word", tstor(7u, 2u, 30, 4), 0xC0000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.storage.GetMask(), c.mask);
        EXPECT_EQ(c.storage.Fits(intValue), c.fitsInt);
        EXPECT_TRUE(c.storage.Fits(textValue)); // no bit layout applies to a text
    }
    // A float fits only a storage without bits, a double one with at most one.
    EXPECT_FALSE(tstor(&m32, 0, 0).Fits(intValue));
    EXPECT_TRUE(tstor(&m32, 0, 0).Fits(floatValue));
    EXPECT_FALSE(tstor(&m8, 0, 1).Fits(floatValue));
    EXPECT_TRUE(tstor(&m8, 0, 1).Fits(doubleValue));
    EXPECT_FALSE(tstor(&m8, 0, 2).Fits(doubleValue));
    // The width lookup answers every kind, including kinds no constructor makes.
    EXPECT_EQ(tstor(&m16, 0, 1).GetMemberBits(), 16u);
    EXPECT_EQ(tstor(7u, 0u, 0, 1).GetMemberBits(), 32u);
    for (unsigned kind : {0u, 1u, 5u, 7u, 128u, 255u})
        EXPECT_EQ(tstor(static_cast<uint8_t>(kind)).GetMemberBits(), 0u) << kind;
}

// ---- Type part ----

TEST_F(PropertyInfo, StaticTypesCarryTheirKindDefaultAndRange) {
    struct Case {
        const char* name;
        const ttyp* type;
        int32_t kind;
        uint16_t defaultKind;
        bool hasRange;
        int32_t min, max;
    };
    const Case cases[] = {
        {"UInt8", ttypUInt8, 17, 17, true, 0, 255},
        {"Bits2", ttypBits2, 17, 17, true, 0, 3},
        {"Bits7", ttypBits7, 17, 17, true, 0, 127},
        {"Bool", ttypBool, 11, 17, true, 0, 255},
        {"Int8", ttypInt8, 16, 16, true, -128, 127},
        {"UInt16", ttypUInt16, 18, 18, true, 0, 65535},
        {"Int16", ttypInt16, 2, 2, true, -32768, 32767},
        {"UInt32", ttypUInt32, 19, 19, true, 0, -1},
        {"Int32", ttypInt32, 3, 3, true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
        {"Float", ttypFloat, 4, 5, false, 0, 0},
        {"Double", ttypDouble, 5, 5, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.type, nullptr);
        EXPECT_EQ(c.type->GetKind(), c.kind);
        EXPECT_EQ(c.type->GetDefault().GetKind(), c.defaultKind);
        EXPECT_EQ(c.type->HasRange(), c.hasRange);
        if (c.hasRange) {
            EXPECT_EQ(c.type->GetMin(), c.min);
            EXPECT_EQ(c.type->GetMax(), c.max);
        }
    }
    const ttyp kindOnly(dtkInt16);
    EXPECT_EQ(kindOnly.GetDefault().GetKind(), pdkInt16);
    EXPECT_EQ(kindOnly.GetMinUnsigned(), 0u);
    EXPECT_EQ(kindOnly.GetMaxUnsigned(), 0xFFFFFFFFu);
    EXPECT_FALSE(kindOnly.HasRange());

    // The static string types are object types of the string class, shared from the start.
    ASSERT_NE(ttypText127->GetClassInfo(), nullptr);
    EXPECT_TRUE(IsSameClassID(*ttypText127->GetClassInfo()->GetClassID(), ClassID_TBVarString2));
    EXPECT_EQ(ttypText127->GetClassInfo()->Get(1).AsInt32(), 127);
    EXPECT_TRUE(ttypText127->GetClassInfo()->TestFlag(cifShared));
    EXPECT_EQ(UnicodeString(ttypTextTest->GetClassInfo()->Get(0).AsText()), u"TEST_TTYPE");
    EXPECT_EQ(ttypIP4Address->GetClassInfo()->Get(3).AsPointer(), static_cast<void*>(CharFilterDecimal));
    EXPECT_EQ(ttypHostAddress->GetClassInfo()->Get(2).AsInt32(), 64);
    EXPECT_EQ(PropertyInfoEmpty->GetName(), u"<EMPTY>");
    EXPECT_EQ(PropertyInfoEmpty->GetType()->GetKind(), dtkBool);
    EXPECT_EQ(PropertyInfoEmpty->GetOwnedBits(), pioType);
}

TEST_F(PropertyInfo, CopiesAndAssignmentsOfTypesOwnTheirClassInfo) {
    const TVAQVarParam params{TVAQPropertyData(u"abc"), TVAQPropertyData(12)};
    ttyp object(&ClassID_TBVarString2, params);
    EXPECT_EQ(object.GetFlags(), ttfOwner | ttfUnique);

    ttyp copy(object);
    ASSERT_NE(copy.GetClassInfo(), nullptr);
    EXPECT_NE(copy.GetClassInfo(), object.GetClassInfo());
    EXPECT_TRUE(*copy.GetClassInfo() == *object.GetClassInfo());
    EXPECT_EQ(copy.GetFlags(), ttfOwner | ttfUnique);

    // A number type copied from or assigned over an object type: no class info, no flags.
    ttyp number(dtkInt32, 5, -10, 10);
    const ttyp numberCopy(number);
    EXPECT_EQ(numberCopy.GetFlags(), 0);
    EXPECT_EQ(numberCopy.GetMin(), -10);
    copy = number; // frees the class info copy it owned (the sanitizer build sees a leak otherwise)
    EXPECT_EQ(copy.GetKind(), dtkInt32);
    EXPECT_EQ(copy.GetClassInfo(), nullptr);
    EXPECT_EQ(copy.GetFlags(), 0);
    number = object;
    EXPECT_EQ(number.GetKind(), dtkObject);
    EXPECT_NE(number.GetClassInfo(), object.GetClassInfo());
    EXPECT_EQ(number.GetFlags(), ttfOwner | ttfUnique);
}

TEST_F(PropertyInfo, SharingAnObjectTypeMarksItsClassInfoSharedAndLogsOnce) {
    vaqtest::TLogCapture log(0x2006);
    ttyp_u type(&ClassID_TBVarString2, TVAQVarParam(TVAQPropertyData(u""), TVAQPropertyData(20)));
    EXPECT_EQ(type.GetFlags(), ttfOwner | ttfUnique | ttfKeeper);
    type.SetUnique(false);
    type.SetUnique(false);
    EXPECT_FALSE(type.IsUnique());
    EXPECT_TRUE(type.GetClassInfo()->TestFlag(cifShared));
    EXPECT_EQ(log.With(u"PropDesc/ttype -> set shared ClsInfo: {710645F4-780E-40BD-B0AC-A88A982115E2} ").size(), 1u);
    type.SetOwner(false);
    EXPECT_FALSE(type.IsOwner());
    type.SetOwner(true); // the keeper frees its class info at the end, shared or not
}

TEST_F(PropertyInfo, TypesByNameTakeRangeDefaultAndClassFromTheDefinition) {
    TVAQClassBroker* broker = GetClassBroker();
    TNoUpgrade handler;
    broker->RegisterDataType(u"PROPINFOTEST.LEVEL", new TTestNativeDef(dtkUInt16, 0, 1000, &handler));
    broker->RegisterDataType(u"PROPINFOTEST.TEXT40", new TVAQVarStringDef(40, 0, nullptr));
    broker->RegisterDataType(u"PROPINFOTEST.UNUSABLE", new TTestNativeDef(pdkDouble, 0, 1, nullptr));

    const ttyp level(u"PROPINFOTEST.LEVEL", nullptr, static_cast<IVAQPropertyManager*>(nullptr));
    EXPECT_EQ(level.GetKind(), dtkUInt16);
    EXPECT_TRUE(level.HasRange());
    EXPECT_EQ(level.GetMax(), 1000);
    EXPECT_EQ(level.GetUpgradeHandler(), &handler);
    EXPECT_EQ(level.GetDefault().GetKind(), pdkUInt16);
    EXPECT_EQ(level.GetDefault().AsInt32(), 0);

    const ttyp text(u"PROPINFOTEST.TEXT40", nullptr, static_cast<IVAQPropertyManager*>(nullptr));
    EXPECT_EQ(text.GetKind(), dtkObject);
    ASSERT_NE(text.GetClassInfo(), nullptr);
    EXPECT_EQ(text.GetClassInfo()->Get(1).AsInt32(), 40);

    EXPECT_EQ(ttyp(u"PROPINFOTEST.UNUSABLE", nullptr, static_cast<IVAQPropertyManager*>(nullptr)).GetKind(), 0);
    EXPECT_THROW(ttyp(u"PROPINFOTEST.NOSUCHTYPE", nullptr, static_cast<IVAQPropertyManager*>(nullptr)),
                 Platform::Exception);

    // A property source gives the default under "Value": an object's text (empty counts as 0), or
    // a plain number.
    struct Case {
        const char* what;
        TVAQPropertyData value;
        bool asText;
        int32_t expected;
    };
    const Case cases[] = {
        {"empty text object", TVAQPropertyData(u""), true, 0},
        {"number text object", TVAQPropertyData(u"12"), true, 12},
        {"plain number", TVAQPropertyData(7), false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVAQPropertyManager source(nullptr);
        TVAQPropertyInfoTypesEx props[] = {c.asText ? PropHeld(u"Value", ttypText127) : PropHeld(u"Value", ttypInt32)};
        source.AddProperties(props);
        EXPECT_GE(source.SetPropData(u"Value", c.value), 0);
        const ttyp fromSource(u"PROPINFOTEST.LEVEL", nullptr, &source);
        EXPECT_EQ(fromSource.GetDefault().AsInt32(), c.expected);
    }
}

// ---- Access part ----

struct TAccessOwner {
    bool Get(TVAQPropertyData& out, const TVAQVarParam& params) {
        out = params[0].AsInt32();
        return true;
    }
    bool Set(const TVAQPropertyData& in) {
        last = in.AsInt32();
        return true;
    }
    bool Other(TVAQPropertyData&) { return false; }
    int32_t last = 0;
};

TEST_F(PropertyInfo, AccessPartsCallAndCompareTheirFunctions) {
    TAccessOwner a, b;
    const tacc rw(PropGetter<&TAccessOwner::Get>(&a), TVAQVarParam(TVAQPropertyData(42)),
                  PropSetter<&TAccessOwner::Set>(&a), TVAQVarParam());
    EXPECT_EQ(rw.GetReadMode(), tamFunction);
    EXPECT_EQ(rw.GetWriteMode(), tamFunction);
    EXPECT_TRUE(rw.HasGetter() && rw.HasSetter());
    TVAQPropertyData got;
    EXPECT_TRUE(rw.CallGetter(got));
    EXPECT_EQ(got.AsInt32(), 42);
    EXPECT_TRUE(rw.CallSetter(TVAQPropertyData(9)));
    EXPECT_EQ(a.last, 9);

    const tacc readOnly(PropGetter<&TAccessOwner::Get>(&a), TVAQVarParam(), TVAQPropSetter{}, TVAQVarParam());
    EXPECT_EQ(readOnly.GetWriteMode(), tamNone);
    EXPECT_FALSE(readOnly.CallSetter(TVAQPropertyData(1)));
    EXPECT_THROW(tacc(TVAQPropGetter{}, TVAQVarParam(), PropSetter<&TAccessOwner::Set>(&a), TVAQVarParam()),
                 Platform::Exception);

    // Equal: the same bound getter and setter (object included), whatever the parameters.
    const tacc copy(rw);
    EXPECT_TRUE(copy == rw);
    EXPECT_TRUE(copy.CallGetter(got));
    EXPECT_TRUE(tacc(PropGetter<&TAccessOwner::Get>(&a), TVAQVarParam(), PropSetter<&TAccessOwner::Set>(&a),
                     TVAQVarParam()) == rw);
    EXPECT_FALSE(tacc(PropGetter<&TAccessOwner::Get>(&b), TVAQVarParam(), PropSetter<&TAccessOwner::Set>(&a),
                      TVAQVarParam()) == rw);
    EXPECT_FALSE(tacc(PropGetter<&TAccessOwner::Other>(&a), TVAQVarParam(), PropSetter<&TAccessOwner::Set>(&a),
                      TVAQVarParam()) == rw);
    EXPECT_FALSE(readOnly == rw);
    // Write modes count only through the setter; events are not compared.
    EXPECT_TRUE(tacc(tamDirect, tamNone) == tacc(tamDirect, tamDirect));
    EXPECT_FALSE(tacc(tamNone, tamDirect) == tacc(tamDirect, tamDirect));
}

// ---- Presentation part ----

UnicodeString Percent(IVAQPropertyManager*, int32_t value, const TVAQVarParam& list) {
    return Platform::Format(u"%d%s", value, UnicodeString(list[1].AsText()));
}
bool Doubler(IVAQPropertyManager*, const TVAQPropertyData& in, TVAQPropertyData& out) {
    out = in.AsInt32() * 2;
    return true;
}
bool Refuser(IVAQPropertyManager*, const TVAQPropertyData&, TVAQPropertyData&) {
    return false;
}

TEST_F(PropertyInfo, FormatValueWritesEachKindWithItsSuffix) {
    const tpres withUnit(0, TVAQVarParam(TVAQPropertyData(u" dB")));
    TBVarString2 text(u"hello", 20, 0);
    struct Case {
        const char* what;
        TVAQPropertyData value;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"int32", TVAQPropertyData(20), u"20 dB"},
        {"bool", TVAQPropertyData(true), u"1 dB"},
        {"int16", TVAQPropertyData(short{-5}), u"-5 dB"},
        {"int8", TVAQPropertyData(static_cast<signed char>(-3)), u"-3 dB"},
        {"uint8", TVAQPropertyData(static_cast<unsigned char>(200)), u"200 dB"},
        {"uint16", TVAQPropertyData(static_cast<unsigned short>(60000)), u"60000 dB"},
        {"uint32", TVAQPropertyData(4000000000u), u"4000000000 dB"},
        {"double", TVAQPropertyData(1.5), u"1.500 dB"},
        {"float", TVAQPropertyData(0.25f), u"0.250 dB"},
        {"text", TVAQPropertyData(u"abc"), u"abc"},
        {"string object", TVAQPropertyData(static_cast<IVAQClass*>(&text)), u"hello"},
        {"pointer (no format)", TVAQPropertyData(static_cast<void*>(nullptr)), u"unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnicodeString out = u"unchanged";
        EXPECT_TRUE(withUnit.FormatValue(nullptr, c.value, out));
        EXPECT_EQ(out, c.expected);
    }
    UnicodeString out = u"unchanged";
    EXPECT_TRUE(tpresDefault->FormatValue(nullptr, TVAQPropertyData(7), out));
    EXPECT_EQ(out, u"7");
    EXPECT_FALSE(tpres(3, TVAQVarParam()).FormatValue(nullptr, TVAQPropertyData(7), out));

    // Output mode 2: the formatter gets the number widened to 32 bits and list 0.
    const tpres formatted(2, TVAQVarParam(tpres::FormatterParam(&Percent), TVAQPropertyData(u"%")));
    EXPECT_TRUE(formatted.FormatValue(nullptr, TVAQPropertyData(static_cast<signed char>(-7)), out));
    EXPECT_EQ(out, u"-7%");
    EXPECT_TRUE(formatted.FormatValue(nullptr, TVAQPropertyData(static_cast<unsigned short>(65535)), out));
    EXPECT_EQ(out, u"65535%");
    out = u"kept";
    EXPECT_TRUE(formatted.FormatValue(nullptr, TVAQPropertyData(1.0), out));
    EXPECT_EQ(out, u"kept");
}

TEST_F(PropertyInfo, ConvertInputTakesConvertsOrRefuses) {
    TVAQPropertyData out;
    EXPECT_TRUE(tpresDefault->ConvertInput(nullptr, TVAQPropertyData(5), out));
    EXPECT_EQ(out.AsInt32(), 5);
    const tpres converting(1, TVAQVarParam(), 2, TVAQVarParam(tpres::ConverterParam(&Doubler)));
    EXPECT_TRUE(converting.ConvertInput(nullptr, TVAQPropertyData(5), out));
    EXPECT_EQ(out.AsInt32(), 10);
    EXPECT_FALSE(tpres(1, TVAQVarParam(), 2, TVAQVarParam(tpres::ConverterParam(&Refuser)))
                     .ConvertInput(nullptr, TVAQPropertyData(5), out));
    EXPECT_FALSE(tpres(1, TVAQVarParam(), 2, TVAQVarParam()).ConvertInput(nullptr, TVAQPropertyData(5), out));
    EXPECT_FALSE(tpres(1, TVAQVarParam(), 1, TVAQVarParam()).ConvertInput(nullptr, TVAQPropertyData(5), out));
}

// ---- Descriptions ----

TEST_F(PropertyInfo, DescriptionsOwnExactlyTheCopiedParts) {
    uint8_t member = 0;
    const tacc access(tamDirect, tamNone);
    const tpres presentation(1, TVAQVarParam(TVAQPropertyData(u" ms")));
    struct Case {
        const char* what;
        TVAQPropertyInfoTypesEx info;
        uint8_t owned;
    };
    Case cases[] = {
        {"all shared", {u"A", ttypUInt8, tstorHeld, taccReadWrite, tpresDefault}, 0x00},
        {"type copied", {u"B", *ttypUInt8, tstorHeld, taccReadWrite}, 0x01},
        {"storage copied", {u"C", ttypBits2, tstor(&member, 3, 2), taccReadWrite}, 0x02},
        {"access copied", {u"D", ttypUInt8, tstorHeld, access}, 0x04},
        {"type, storage, access", {u"E", ttyp(dtkInt32), tstor(&member, 0, 8), access}, 0x07},
        {"all copied", {u"F", ttyp(dtkInt32), tstor(&member, 0, 8), access, presentation}, 0x0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.info.GetOwnedBits(), c.owned);
        EXPECT_EQ(c.info.GetType() == ttypUInt8 || c.info.GetType() == ttypBits2, !(c.owned & pioType));
        EXPECT_EQ(c.info.GetAccess() == taccReadWrite, !(c.owned & pioAccess));
    }
    // A description sharing a static text type leaves it intact and shared.
    {
        TVAQPropertyInfoTypesEx info(u"Label", ttypText127, tstor(&member, 0, 1), taccReadWrite);
        EXPECT_EQ(info.GetOwnedBits(), pioStorage);
    }
    EXPECT_TRUE(ttypText127->GetClassInfo()->TestFlag(cifShared));
    EXPECT_EQ(ttypText127->GetClassInfo()->Get(1).AsInt32(), 127);
    // A missing part throws instead of making a description with a null part.
    EXPECT_THROW(TVAQPropertyInfoTypesEx(u"X", static_cast<ttyp*>(nullptr), tstorHeld, taccReadWrite),
                 Platform::Exception);
}

TEST_F(PropertyInfo, TransferringCopyAndCloneLeaveOneOwnerPerPart) {
    uint16_t member = 0;
    TVAQPropertyInfoTypesEx source(u"Level", ttyp(dtkUInt16), tstor(&member, 0, 16), taccReadWrite);
    const ttyp* type = source.GetType();
    TVAQPropertyInfoTypesEx taken(source);
    EXPECT_EQ(taken.GetType(), type);
    EXPECT_EQ(taken.GetOwnedBits(), pioType | pioStorage);
    EXPECT_EQ(taken.GetAccess(), taccReadWrite);
    EXPECT_EQ(source.GetOwnedBits(), 0);
    EXPECT_EQ(source.GetType(), nullptr);
    EXPECT_EQ(source.GetStorage(), nullptr);
    EXPECT_EQ(source.GetAccess(), taccReadWrite); // shared parts stay
    EXPECT_EQ(source.GetName(), u"Level");

    const TVAQPropertyInfoTypesEx deep = TVAQPropertyInfoTypesEx::Clone(taken);
    EXPECT_EQ(deep.GetOwnedBits(), 0x0F);
    EXPECT_NE(deep.GetType(), taken.GetType());
    EXPECT_NE(deep.GetAccess(), taccReadWrite);
    EXPECT_TRUE(deep == taken);
    TVAQPropertyInfoTypesEx sharing(u"S", ttypBool, tstorHeld, taccReadWrite);
    const TVAQPropertyInfoTypesEx shallow = TVAQPropertyInfoTypesEx::Clone(sharing);
    EXPECT_EQ(shallow.GetOwnedBits(), 0);
    EXPECT_EQ(shallow.GetType(), ttypBool);
}

TEST_F(PropertyInfo, EqualityComparesTypeLayoutAndAccessNotNamesOrAddresses) {
    uint8_t a = 0, b = 0;
    const TVAQPropertyInfoTypesEx base(u"One", ttypBits2, tstor(&a, 3, 2), taccReadWrite);
    const TVAQPropertyInfoTypesEx sameLayout(u"Two", ttyp(*ttypBits2), tstor(&b, 3, 2), tacc(tamDirect, tamDirect));
    EXPECT_TRUE(base == sameLayout);
    EXPECT_FALSE(base == TVAQPropertyInfoTypesEx(u"One", ttypBits2, tstor(&a, 4, 2), taccReadWrite));
    EXPECT_FALSE(base == TVAQPropertyInfoTypesEx(u"One", ttypBits3, tstor(&a, 3, 2), taccReadWrite));
    EXPECT_FALSE(base == TVAQPropertyInfoTypesEx(u"One", ttypBits2, tstor(&a, 3, 2), taccNone));
    // Object types compare their class infos.
    const TVAQPropertyInfoTypesEx text(u"T", ttypText127, tstorHeld, taccReadWrite);
    EXPECT_TRUE(text == TVAQPropertyInfoTypesEx(u"U", ttyp(*ttypText127), tstorHeld, taccReadWrite));
    EXPECT_FALSE(text == TVAQPropertyInfoTypesEx(u"T", ttypText4096, tstorHeld, taccReadWrite));
}

TEST_F(PropertyInfo, SetValueObjectRefersTheDescriptionToAnotherObject) {
    TBVarString2 first(u"a", 10, 0), second(u"b", 10, 0);
    TVAQPropertyInfoTypesEx info = PropObject(u"Name", &first);
    EXPECT_EQ(info.GetStorage()->GetObject(), &first);
    EXPECT_FALSE(info.SetValueObject(&first));
    EXPECT_TRUE(info.SetValueObject(&second));
    EXPECT_EQ(info.GetStorage()->GetObject(), &second);
    EXPECT_EQ(info.GetStorage()->GetBlockValue(), static_cast<IBlockValue*>(&second));
    EXPECT_TRUE(IsSameClassID(*info.GetType()->GetClassInfo()->GetClassID(), ClassID_TBVarString2));
    TVAQPropertyInfoTypesEx held(u"H", ttypInt32, tstorHeld, taccReadWrite);
    EXPECT_FALSE(held.SetValueObject(&second));
}

TEST_F(PropertyInfo, DeclarationsRefuseTypesTheMemberCannotHold) {
    uint8_t byte = 0;
    uint16_t word = 0;
    EXPECT_THROW((PropBits<0, 8>(u"Wide", byte, ttypInt32)), Platform::Exception);
    EXPECT_THROW(PropMember(u"Wide", byte, ttypUInt16), Platform::Exception);
    EXPECT_THROW(PropMember(u"Float", word, ttypFloat), Platform::Exception);
    EXPECT_NO_THROW(PropMember(u"Word", word, ttypInt16));
    EXPECT_THROW((PropVectorBits<0, 8>(u"Text", 1, 0, ttypText127)), Platform::Exception);
    const TVAQPropertyInfoTypesEx bits = PropBits<3, 2>(u"Mode", byte, ttypBits2);
    EXPECT_EQ(bits.GetStorage()->GetKind(), tskBits8);
    EXPECT_EQ(bits.GetStorage()->GetMask(), 0x18u);
    EXPECT_EQ(bits.GetOwnedBits(), pioStorage);
}

TEST(PropertyInfoStatics, PartsExistOnlyBetweenStartAndEnd) {
    // Another suite may hold a start of its own; the checks of the closed state need none open.
    const bool open = ttypInt32 != nullptr;
    uint8_t byte = 0;
    if (!open) {
        EXPECT_THROW(PropHeld(u"Early", ttypInt32), Platform::Exception);
        EXPECT_THROW(PropMember(u"Early", byte, ttypUInt8), Platform::Exception);
    }
    InitPropertyInfo();
    InitPropertyInfo();
    DeinitPropertyInfo();
    EXPECT_NE(ttypInt32, nullptr); // the second start is still open
    DeinitPropertyInfo();
    if (!open) {
        EXPECT_EQ(ttypInt32, nullptr);
        EXPECT_EQ(PropertyInfoEmpty, nullptr);
    }
}

} // namespace

} // namespace propertyinfotests
