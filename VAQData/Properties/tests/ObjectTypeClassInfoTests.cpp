// Tests of the class info of object types: without parameters the class's constant class info,
// which the types and the descriptions share and never free.
#include "TestSupport/PropertyTestSupport.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the other test files built with it.
namespace objecttypeclassinfotests {

namespace {

using namespace Bo_ns;

constexpr TVAQClassID TypeID{0x5C1A0101, 0x0001, 0x4001, {0x81, 0, 0, 0, 0, 0, 0, 1}};

class ObjectTypeClassInfo : public proptest::TPropertyPartsTest {
protected:
    ObjectTypeClassInfo() : TPropertyPartsTest(&GetPropertyInfoCount, "a description leaked or was freed twice") {}
};

TEST_F(ObjectTypeClassInfo, TypesWithoutParametersShareTheConstantOne) {
    TVAQClassInfo* constant = GetConstantClassInfo(&TypeID);
    {
        auto type = std::make_unique<ttyp>(&TypeID);
        EXPECT_EQ(type->GetClassInfo(), constant);
        EXPECT_EQ(type->GetFlags(), ttfOwner | ttfUnique);
        ttyp copy(*type);
        EXPECT_EQ(copy.GetClassInfo(), constant);
        EXPECT_EQ(copy.GetFlags(), ttfOwner | ttfUnique);
        ttyp number(dtkInt32, 5, -10, 10);
        number = *type;
        EXPECT_EQ(number.GetClassInfo(), constant);
        type->SetUnique(false); // already shared: nothing to mark
        type.reset();
        ttyp_u keeper(&TypeID); // frees what it owns, but never a constant one
        EXPECT_EQ(keeper.GetClassInfo(), constant);
        // With parameters a type still has its own.
        ttyp withParams(&TypeID, TVAQVarParam(TVAQPropertyData(1)));
        EXPECT_FALSE(withParams.GetClassInfo()->IsConstant());
        EXPECT_EQ(withParams.GetClassInfo()->GetClassID(), &TypeID);
    }
    EXPECT_EQ(constant->GetClassID(), &TypeID);
    EXPECT_EQ(constant->GetFlags(), cifShared | cifConstant);
}

TEST_F(ObjectTypeClassInfo, ValueObjectPropertyAllocatesNoClassInfo) {
    TBVarString2 text(u"a", 10, 0);
    const TVAQClassID* id = text.GetClassInfo()->GetClassID();
    TVAQPropertyInfoTypesEx info = PropObject(u"Name", &text);
    EXPECT_EQ(info.GetType()->GetClassInfo(), GetConstantClassInfo(id));
    TVAQPropertyInfoTypesEx copy = TVAQPropertyInfoTypesEx::Clone(info);
    EXPECT_EQ(copy.GetType()->GetClassInfo(), GetConstantClassInfo(id));
}

} // namespace

} // namespace objecttypeclassinfotests
