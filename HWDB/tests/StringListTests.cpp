// Tests of the string lists: STRING elements with their keys, escapes and references, look-ups and streaming.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Records/HWStringList.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace stringlisttests {

using namespace hwdbtest;

namespace {

class TStringListTest : public THWDBTest {
protected:
    void Add(const std::u16string& xml) {
        Platform::TXmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(xml));
        list.AddString(doc.DocumentElement());
    }
    size_t MessageCount() {
        Bo_ns::TObjectsList messages;
        return db->GetMessages(&messages) ? messages.size() : 0;
    }
    THWStringList list{nullptr};
};

} // namespace

TEST_F(TStringListTest, KeysLoseTheirDollarsAndCaseAndTextsTheirEscapes) {
    Add(u"<STRING NAME=\"$$Mic_Label\">Mic\\nInput</STRING>");
    EXPECT_TRUE(list.HasString(HWStringHash(u"MIC_LABEL")));
    for (const char16_t* key : {u"$$mic_label", u"MIC_LABEL", u"mic_label"})
        EXPECT_EQ(list.GetString(key), u"Mic\nInput") << Platform::Utf16ToUtf8(key);
    EXPECT_EQ(list.GetString(u"$Xy"), u"$Xy");

    const struct {
        const char16_t* xml;
        const char16_t* text;
    } cases[] = {
        {u"<STRING name=\"E1\">A&lt;br&gt;B\\tC</STRING>", u"A\nB\tC"},
        {u"<STRING name=\"E2\">\\\\n</STRING>", u"\\\n"},
        {u"<STRING name=\"E3\">open\\</STRING>", u"open\\"},
        {u"<STRING name=\"E4\">A&lt;br</STRING>", u"A<br"},
        {u"<STRING name=\"E5\"/>", u""},
    };
    for (const auto& c : cases) {
        Add(c.xml);
        const std::u16string xml(c.xml);
        const std::u16string key = xml.substr(xml.find(u"\"E") + 1, 2);
        EXPECT_EQ(list.GetString(key), c.text) << Platform::Utf16ToUtf8(c.xml);
    }
}

TEST_F(TStringListTest, ReferencesTakeEarlierTextsAndReportMissingOnes) {
    Add(u"<STRING NAME=\"BASE\">Base text</STRING>");
    Add(u"<STRING NAME=\"COPY\" ReferTo=\"base\">own</STRING>");
    EXPECT_EQ(list.GetString(u"COPY"), u"Base text");
    // A '$' before the referred name is ignored as it is for keys.
    Add(u"<STRING NAME=\"COPY2\" ReferTo=\"$BASE\">own</STRING>");
    EXPECT_EQ(list.GetString(u"COPY2"), u"Base text");
    EXPECT_EQ(MessageCount(), 0u);

    Add(u"<STRING NAME=\"EARLY\" ReferTo=\"LATER\">own</STRING>");
    Add(u"<STRING NAME=\"LATER\">later</STRING>");
    EXPECT_EQ(list.GetString(u"EARLY"), u"own");
    EXPECT_EQ(LogCount(u"STR EARLY refers to non-existent LATER"), 1u);
    EXPECT_EQ(MessageCount(), 1u);

    // A later element of a key replaces the text.
    Add(u"<STRING NAME=\"BASE\">second</STRING>");
    EXPECT_EQ(list.GetString(u"base"), u"second");
}

TEST_F(TStringListTest, LookupByHashFallsBackToTheRememberedName) {
    list.SetString(u"KNOWN", u"known text");
    EXPECT_EQ(list.GetStringByHash(HWStringHash(u"KNOWN")), u"known text");
    const uint32_t hash = db->StrToHash(u"UNLISTED");
    EXPECT_FALSE(list.HasString(hash));
    EXPECT_EQ(list.GetStringByHash(hash), db->HashToStr(hash));
}

TEST_F(TStringListTest, StreamsLanguageThenEntriesAndOnlyValuesWithFlag800) {
    list.SetLanguage(u"German");
    list.SetString(u"A", u"Alpha");
    EXPECT_EQ(list.GetDisplayName(), u"German");
    const UnicodeString text = list.GetDebugText(&Bo_ns::HWInfoFileVersion);
    ASSERT_NE(text.find(u"<LangString"), UnicodeString::npos);
    ASSERT_NE(text.find(u"<Strings"), UnicodeString::npos);
    EXPECT_LT(text.find(u"<LangString"), text.find(u"<Strings"));

    THWStringList copy(nullptr);
    ASSERT_LE(RoundTrip(list, copy), 0);
    EXPECT_EQ(copy.GetDisplayName(), u"German");
    EXPECT_EQ(copy.GetString(u"a"), u"Alpha");

    THWStringList valuesOnly(nullptr);
    ASSERT_LE(RoundTrip(list, valuesOnly, Bo_ns::bffValuesOnly), 0);
    EXPECT_EQ(valuesOnly.GetDisplayName(), u"German");
    EXPECT_FALSE(valuesOnly.HasString(HWStringHash(u"A")));
}

} // namespace stringlisttests
