// Tests of the catalogue of hardware record classes: registration, class ids, the fitter data type and string-list
// entries.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWStringList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDRef.h"

#include <set>

// This file's own names, apart from those of the other test files built with it.
namespace recordcataloguetests {

using namespace hwdbtest;

namespace {

struct TExpectedClass {
    TVAQClassID ID;
    const char16_t* Name;
};

// The class ids and names as the catalogue must register them.
const TExpectedClass ExpectedClasses[] = {
    {{0x58E46625, 0x3A5E, 0x4AC1, {0x8E, 0x37, 0x9B, 0x01, 0x77, 0xA0, 0x1B, 0x35}}, u"Hwinfo_ns::THWChannel"},
    {{0x4D5BE901, 0x38F3, 0x4B59, {0xB5, 0x43, 0xDC, 0xB6, 0xF7, 0x13, 0x87, 0xCA}}, u"Hwinfo_ns::THWEncoder"},
    {{0xBF3DE040, 0x3727, 0x4DAE, {0x89, 0x39, 0x44, 0x0D, 0xF8, 0x25, 0x43, 0x22}}, u"Hwinfo_ns::THWDisplay"},
    {{0x2CA42CCC, 0x7D3B, 0x4E0E, {0x86, 0x98, 0x7F, 0x82, 0x92, 0x86, 0xF1, 0xAA}}, u"Hwinfo_ns::THWDisplayLine"},
    {{0x46305C6F, 0x6858, 0x4976, {0x9D, 0xB5, 0xC7, 0x13, 0x97, 0xD8, 0xE1, 0x1D}}, u"Hwinfo_ns::THWKeyInfo"},
    {{0x359D0B19, 0x2937, 0x498C, {0xB5, 0xB4, 0x9F, 0xD5, 0xC4, 0x31, 0x06, 0x6A}}, u"Hwinfo_ns::THWLogic"},
    {{0x9F4480DD, 0x3655, 0x4EDF, {0x8F, 0x35, 0x20, 0xBA, 0xAC, 0x94, 0x87, 0x52}}, u"Hwinfo_ns::THWPartCombi"},
    {{0x8A1D3F3E, 0x40B2, 0x431F, {0x80, 0xDA, 0x47, 0xD9, 0x03, 0x59, 0x21, 0xC2}}, u"Hwinfo_ns::THWFctBlock"},
    {{0x246F2689, 0x6AA2, 0x45B8, {0xA3, 0x51, 0xDC, 0xC4, 0xA5, 0x4B, 0x02, 0xA9}}, u"Hwinfo_ns::THWPartInfo"},
    {{0xEC424E44, 0x1800, 0x4C54, {0x9D, 0x52, 0x56, 0xB9, 0xB9, 0x35, 0x2E, 0x03}}, u"Hwinfo_ns::THWPartMode"},
    {{0xB129C0CE, 0x57D3, 0x4B7A, {0xA0, 0x53, 0xFB, 0xAD, 0x1B, 0x5F, 0x29, 0xF7}}, u"Hwinfo_ns::THWResource"},
    {{0x657CFC4B, 0xBC35, 0x4408, {0xB4, 0x09, 0x8E, 0x94, 0xE0, 0x9E, 0x60, 0x39}}, u"Hwinfo_ns::THWStringInfo"},
    {{0xB64786B8, 0x637B, 0x4429, {0x85, 0x11, 0xD0, 0xF8, 0x45, 0x41, 0x42, 0x3C}}, u"Hwinfo_ns::THWStringList"},
    {{0x5A66A948, 0x53A8, 0x4A30, {0xB6, 0x85, 0xFC, 0xE9, 0xE7, 0x2F, 0x0E, 0x85}}, u"Hwinfo_ns::THWInfoRoot"},
    {{0x8D28B8A0, 0x6183, 0x49F1, {0xBE, 0xEF, 0xDA, 0xF5, 0x66, 0x96, 0x4C, 0x01}}, u"Hwinfo_ns::THWProperty"},
    {{0x23E43622, 0xF275, 0x4119, {0xBC, 0x58, 0x73, 0x92, 0x63, 0xEA, 0x13, 0x57}}, u"Hwinfo_ns::THWPatch"},
    {{0xEC70C34D, 0xDE9E, 0x4DF7, {0x96, 0xA8, 0xDE, 0x34, 0x02, 0xC3, 0xDF, 0x85}}, u"Hwinfo_ns::THWRouting"},
    {{0x9E8CB84C, 0xD8FF, 0x4711, {0x91, 0x40, 0x1A, 0x00, 0x12, 0xD8, 0x44, 0xF4}}, u"Hwinfo_ns::THWDefine"},
    {{0x317308DA, 0xA482, 0x4167, {0xBB, 0x85, 0xDE, 0x43, 0xAB, 0x71, 0xE2, 0x80}}, u"Hwinfo_ns::THWChangeMessage"},
    {{0x8D41F31D, 0xE5FC, 0x4190, {0x96, 0x76, 0x12, 0xA6, 0xEB, 0x1B, 0x99, 0x14}}, u"Hwinfo_ns::THWRelation"},
    {{0x6A116EF0, 0xAF55, 0x46AF, {0x84, 0x4C, 0x4C, 0x7F, 0x26, 0x3B, 0x64, 0x87}}, u"Hwinfo_ns::THWSignal"},
    {{0x88D90FA8, 0xE89F, 0x4421, {0xAD, 0x22, 0x70, 0x19, 0x9F, 0xCE, 0xA3, 0x0E}}, u"Hwinfo_ns::THWInterface"},
};

bool SameID(const TVAQClassID& A, const TVAQClassID& B) {
    return std::memcmp(&A, &B, sizeof(TVAQClassID)) == 0;
}

} // namespace

TEST_F(TDataCoreTest, CatalogueRegistersOnceAndUnregistersIdempotently) {
    Bo_ns::TVAQClassBroker* broker = Bo_ns::GetClassBroker();
    // The fixture registered already: a second call neither throws nor registers again.
    EXPECT_NO_THROW(RegisterHWInfoTypes());
    for (const auto& expected : ExpectedClasses)
        EXPECT_TRUE(broker->IsRegistered(&expected.ID));

    UnregisterHWInfoTypes();
    for (const auto& expected : ExpectedClasses)
        EXPECT_FALSE(broker->IsRegistered(&expected.ID));
    EXPECT_NO_THROW(UnregisterHWInfoTypes());
    Bo_ns::TVAQClassInfo* info = nullptr;
    EXPECT_THROW(broker->Create(&ExpectedClasses[0].ID, nullptr, info), Platform::Exception);

    // Registered again, every class can be created and reports the id of the table.
    RegisterHWInfoTypes();
    for (const auto& expected : ExpectedClasses) {
        SCOPED_TRACE(std::string(expected.Name, expected.Name + std::char_traits<char16_t>::length(expected.Name)));
        Bo_ns::TVAQClassInfo* classInfo = nullptr;
        IVAQClass* created = broker->Create(&expected.ID, nullptr, classInfo);
        ASSERT_NE(created, nullptr);
        auto* record = dynamic_cast<THWInfo*>(created);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(SameID(*record->GetClassInfo()->GetClassID(), expected.ID));
        delete record;
    }
}

TEST_F(TDataCoreTest, RegisteredClassIdsDifferInTheirFirstWord) {
    // The broker keys classes by the first 32-bit word of the id.
    std::set<uint32_t> firstWords;
    for (const auto& expected : ExpectedClasses)
        EXPECT_TRUE(firstWords.insert(expected.ID.Data1).second);
}

TEST_F(TDataCoreTest, FitterDataTypeIsRegisteredOverItsSchemeAndTheFirstStays) {
    Bo_ns::TVAQClassBroker* broker = Bo_ns::GetClassBroker();
    // The broker stores the name upper-cased and finds data types by that name (other casings only
    // through an alias).
    for (const char16_t* name : {u"HWI_HWFITTER"}) {
        const auto* def = dynamic_cast<const Bo_ns::TVAQItemIDDef*>(broker->FindClassByName(name));
        ASSERT_NE(def, nullptr);
        const Bo_ns::TObjectIDSchema* schema = def->GetSchema();
        ASSERT_EQ(schema, &HWFitterSchema);
        EXPECT_EQ(std::u16string_view(schema->Name), u"HWFitter");
        EXPECT_EQ(schema->SchemaID, 4097u);
        EXPECT_EQ(schema->MinID, 1u);
        EXPECT_EQ(schema->MaxID, 254u);
        EXPECT_EQ(schema->DefaultID, 0u);
        EXPECT_EQ(schema->SpecialID, 255u);
        EXPECT_EQ(schema->AllocMode, 4);
        EXPECT_EQ(def->GetData(), nullptr);
        EXPECT_EQ(def->GetFlags(), 0u);
        EXPECT_NE(dynamic_cast<const Bo_ns::TNoFilter*>(def->GetFilter()), nullptr);
    }
    const Bo_ns::TBaseVAQDataTypeDef* first = broker->FindClassByName(u"HWI_HWFITTER");
    UnregisterHWInfoTypes();
    RegisterHWInfoTypes();
    EXPECT_EQ(broker->FindClassByName(u"HWI_HWFITTER"), first);
}

TEST_F(TDataCoreTest, StringInfoStartsEmptyAndShowsItsText) {
    Bo_ns::TVAQClassInfo* classInfo = nullptr;
    auto* entry =
        dynamic_cast<THWStringInfo*>(Bo_ns::GetClassBroker()->Create(&THWStringInfo::ClassID, nullptr, classInfo));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetText(), u"");
    EXPECT_EQ(entry->GetDisplayName(), u"");
    entry->SetText(u"Fader");
    EXPECT_EQ(entry->GetDisplayName(), u"Fader");
    delete entry;
}

} // namespace recordcataloguetests
