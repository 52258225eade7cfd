// Tests of the value records of a function block: keys, logic signals and part combinations.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPatchRouting.h"
#include "HWDB/Records/HWProperty.h"
#include "Platform/Streams.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"

// This file's own names, apart from those of the other test files built with it.
namespace valuerecordtests {

using namespace hwdbtest;

namespace {

// The positions of the names in the text must rise.
void ExpectInOrder(const UnicodeString& text, std::initializer_list<std::u16string_view> names) {
    size_t last = 0;
    for (auto name : names) {
        const size_t at = text.find(name);
        ASSERT_NE(at, UnicodeString::npos) << Platform::Utf16ToUtf8(UnicodeString(name));
        EXPECT_GT(at, last) << Platform::Utf16ToUtf8(UnicodeString(name));
        last = at;
    }
}

} // namespace

TEST_F(TDataCoreTest, KeyStreamsElevenValuesInOrderAndShowsItsCaption) {
    THWKeyInfo key(nullptr);
    ExpectInOrder(key.GetDebugText(&Bo_ns::HWInfoFileVersion),
                  {u"<Type>", u"<X>", u"<Y>", u"<DefaultText", u"<KeyFctListLink", u"<Name", u"<StripMapID>",
                   u"<Flags>", u"<DefaultFct>", u"<ConfigLocked>", u"<ConfigStr"});
    key.SetID(3, Bo_ns::sidNotify);
    key.SetPropValue(u"Type", 2u);
    key.SetPropValue(u"DefaultText", UnicodeString(u"MIC"));
    key.SetPropValue(u"ConfigStr", UnicodeString(300, u'c'));
    EXPECT_EQ(key.GetDisplayName(), u"Key 3 Type=2, Text=MIC");

    THWKeyInfo copy(nullptr);
    ASSERT_LE(RoundTrip(key, copy), 0);
    EXPECT_EQ(copy.GetDisplayName(), u"Key 3 Type=2, Text=MIC");
    EXPECT_EQ(copy.GetPropText(u"ConfigStr", nullptr, u"").size(), 300u);
}

TEST_F(TDataCoreTest, LogicWordAndTheTypeRules) {
    THWLogic logic(nullptr);
    EXPECT_EQ(logic.GetLogicWord(), 0u);
    logic.SetPropValue(u"Assoc", 5u);
    logic.SetPropValue(u"Type", 29u);
    EXPECT_EQ(logic.GetLogicWord(), 0x1D400005u);

    const struct { uint32_t type, direction, fixedLabel; } cases[] = {{128, 1, 0}, {29, 0, 1}, {0, 1, 0}, {7, 0, 0}};
    for (const auto& c : cases) {
        logic.SetPropValue(u"Type", c.type);
        EXPECT_EQ(logic.GetPropValue<uint32_t>(u"Direction"), c.direction) << c.type;
        EXPECT_EQ(logic.GetPropValue<uint32_t>(u"FixedLabel"), c.fixedLabel) << c.type;
        EXPECT_EQ(logic.GetPropValue<uint32_t>(u"Type"), c.type);
    }

    logic.SetPropValue(u"Label", UnicodeString(u"GPI 1"));
    logic.SetPropValue(u"Type", 29u);
    THWLogic copy(nullptr);
    ASSERT_LE(RoundTrip(logic, copy), 0);
    EXPECT_EQ(copy.GetLogicWord(), logic.GetLogicWord());
    EXPECT_EQ(copy.GetDisplayName(), u"GPI 1");
    // The property system streams the bits that share the logic word once, as the word.
    const UnicodeString text = logic.GetDebugText(&Bo_ns::HWInfoFileVersion);
    ExpectInOrder(text, {u"<Label", u"<Assoc>0x1d400005"});
}

TEST_F(TDataCoreTest, PartCombinationShowsTypeAndId) {
    THWPartCombi combi(nullptr);
    combi.SetID(4, Bo_ns::sidNotify);
    combi.SetPropValue(u"TypeID", 12u);
    EXPECT_EQ(combi.GetDisplayName(), u"SubPart 12 (ID=4)");
    combi.SetPropValue(u"Port2IDB", 9u);
    combi.SetPropValue(u"Label", UnicodeString(u"Left"));
    THWPartCombi copy(nullptr);
    ASSERT_LE(RoundTrip(combi, copy), 0);
    EXPECT_EQ(copy.GetDisplayName(), u"SubPart 12 (ID=4)");
    EXPECT_EQ(copy.GetPropValue<uint32_t>(u"Port2IDB"), 9u);
    EXPECT_EQ(copy.GetPropText(u"Label", nullptr, u""), u"Left");
}

TEST_F(TDataCoreTest, PatchReadsItsElementAndShowsItsRevisions) {
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<PATCH type=\"3\"/>"));
    THWPatch patch(nullptr);
    patch.ReadElement(doc.DocumentElement());
    EXPECT_EQ(patch.GetPropValue<uint32_t>(u"Type"), 3u);
    for (auto name : {u"OldValue", u"NewValue", u"FromRev", u"ToRev", u"BufferID"})
        EXPECT_EQ(patch.GetPropValue<uint32_t>(name), 0x7FFFFFFAu);
    EXPECT_EQ(patch.GetPropValue<uint32_t>(u"PatchTime"), 0u);

    patch.SetPropValue(u"FromRev", 0x7A000u);
    patch.SetPropValue(u"ToRev", 0x7AFFFu);
    EXPECT_EQ(patch.GetDisplayName(), u"Patch from 0007A000 - 0007AFFF");
    THWPatch copy(nullptr);
    ASSERT_LE(RoundTrip(patch, copy), 0);
    EXPECT_EQ(copy.GetDisplayName(), u"Patch from 0007A000 - 0007AFFF");
    EXPECT_EQ(copy.GetPropValue<uint32_t>(u"BufferID"), 0x7FFFFFFAu);
}

TEST_F(TDataCoreTest, RoutingIdAndText) {
    EXPECT_EQ(THWRouting::RoutingID(1, 2), 0x00010002u);
    THWRouting routing(nullptr);
    EXPECT_EQ(routing.GetDisplayName(), u"Static routing info");
    routing.SetPropValue(u"Offset", 8u);
    routing.SetPropValue(u"Count", 4u);
    THWRouting copy(nullptr);
    ASSERT_LE(RoundTrip(routing, copy), 0);
    EXPECT_EQ(copy.GetPropValue<uint32_t>(u"Offset"), 8u);
    EXPECT_EQ(copy.GetPropValue<uint32_t>(u"Count"), 4u);
}

TEST_F(TDataCoreTest, PropertyWordBitSizeConfigWordsAndBlocks) {
    THWProperty property(nullptr);
    EXPECT_EQ(property.GetDisplayName(), u"");
    property.SetPropValue(u"DWIndex", 3u);
    property.SetPropValue(u"BitOfs", 8u);
    property.SetPropValue(u"BitSize", 4u);
    property.SetPropValue(u"Type", 2u);
    property.SetPropValue(u"DWCount", 1u);
    EXPECT_EQ(property.GetPropertyWord(), 0x08422003u);
    THWProperty copy(nullptr);
    ASSERT_LE(RoundTrip(property, copy), 0);
    EXPECT_EQ(copy.GetPropertyWord(), 0x08422003u);

    THWProperty zeroSize(nullptr);
    EXPECT_EQ(zeroSize.GetBitSize(), 32);

    THWProperty place(nullptr);
    place.SetPropValue(u"DWIndex", 1u);
    place.SetPropValue(u"BitOfs", 4u);
    place.SetPropValue(u"BitSize", 3u);
    uint32_t words[2] = {0x00000000, 0x000000F5};
    EXPECT_EQ(place.GetConfigValue(words, 2), 7u);
    EXPECT_TRUE(place.SetConfigValue(words, 2, 2));
    EXPECT_EQ(words[1], 0x000000A5u);
    EXPECT_EQ(words[0], 0u);
    EXPECT_FALSE(place.SetConfigValue(words, 1, 2));

    const struct {
        const char16_t* xml;
        uint32_t bits;
    } cases[] = {{u"<PROPERTY Blocks=\"0,2\"/>", 5},
                 {u"<PROPERTY Blocks=\"33\"/>", 2},
                 {u"<PROPERTY/>", 1},
                 {u"<PROPERTY Blocks=\"-1\"/>", 0x80000000u}};
    for (const auto& c : cases) {
        Platform::TXmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(c.xml));
        THWProperty blocks(nullptr);
        blocks.ReadBlocks(doc.DocumentElement());
        EXPECT_EQ(blocks.GetPropValue<uint32_t>(u"FctBits"), c.bits);
    }
}

TEST_F(TDataCoreTest, PropertyBitSizeKeepsItsLowFiveBits) {
    THWProperty property(nullptr);
    EXPECT_EQ(property.SetBitSize(32), -2);
    EXPECT_EQ((property.GetPropertyWord() >> 15) & 31u, 0u);
    EXPECT_EQ(property.GetBitSize(), 32);
    EXPECT_EQ(property.SetBitSize(33), -2);
    EXPECT_EQ(property.GetBitSize(), 1);
    EXPECT_EQ(property.SetBitSize(12), 0);
    EXPECT_EQ(property.GetBitSize(), 12);
    // Written through the property manager, the width takes the same rule.
    struct TCase {
        uint32_t size;
        int32_t code;
        uint32_t field;
        int32_t width;
    };
    for (const TCase& c : {TCase{32, -2, 0, 32}, TCase{33, -2, 1, 1}, TCase{40, -2, 8, 8}, TCase{7, 1, 7, 7}}) {
        THWProperty direct(nullptr), named(nullptr);
        direct.SetBitSize(c.size);
        EXPECT_EQ(named.SetPropValue(u"BitSize", c.size), c.code) << c.size;
        EXPECT_EQ(named.GetPropertyWord(), direct.GetPropertyWord()) << c.size;
        EXPECT_EQ((named.GetPropertyWord() >> 15) & 31u, c.field) << c.size;
        EXPECT_EQ(named.GetBitSize(), c.width) << c.size;
        EXPECT_EQ(named.GetPropValue<uint32_t>(u"BitSize"), c.field) << c.size;
    }
}

} // namespace valuerecordtests
