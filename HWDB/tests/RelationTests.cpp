// Tests of the relation tables: import of RELATION elements, term splitting, look-ups, term lists and streaming.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/Records/HWRelations.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"

#include <random>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace relationtests {

using namespace hwdbtest;
using TList = Bo_ns::TObjectsList;

namespace {

class TRelationTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(0x07400000);
        ASSERT_NE(root, nullptr);
        table = root->GetRelations();
    }
    void Import(const std::u16string& xml) {
        Platform::TXmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(xml));
        table->AddRelation(doc.DocumentElement());
    }
    std::vector<UnicodeString> TermsOf(const UnicodeString& key) {
        std::vector<UnicodeString> terms;
        THWRelation* relation = table->GetRelation(HWRelationKeyHash(key));
        if (relation != nullptr)
            for (uint32_t i = 0; i < relation->GetTermCount(); ++i)
                terms.push_back(relation->GetTermText(i));
        return terms;
    }
    // The import messages added since the last call.
    std::vector<UnicodeString> Messages() {
        TList list;
        std::vector<UnicodeString> texts;
        if (db->GetMessages(&list))
            for (size_t i = seen; i < list.size(); ++i)
                texts.push_back(list[i].GetName());
        seen = list.size();
        return texts;
    }
    size_t seen = 0;

    THWInfoRoot* root = nullptr;
    THWRelations* table = nullptr;
};

using Terms = std::vector<UnicodeString>;

} // namespace

TEST_F(TRelationTest, KeyHashIsThePlainCrcOfTheKeyAsGiven) {
    EXPECT_EQ(HWRelationKeyHash(u"ABC"), 0x9F8FF41Au);
    EXPECT_EQ(db->StrToHash(u"ABC"), 0x9F8FF41Au);
    // Unlike the database's string hash, a '$' is hashed and the empty key gives 0.
    EXPECT_NE(HWRelationKeyHash(u"$ABC"), 0x9F8FF41Au);
    EXPECT_EQ(HWRelationKeyHash(u""), 0u);
}

TEST_F(TRelationTest, RelationElementsGiveOneRecordPerKeyWithTermsInOrder) {
    Import(u"<RELATION key=\"a\" terms=\"x, $y ,z\"/>");
    ASSERT_EQ(table->Size(), 1u);
    THWRelation* relation = table->GetRelation(HWRelationKeyHash(u"A"));
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->GetID(), HWRelationKeyHash(u"A"));
    UnicodeString keyword;
    EXPECT_TRUE(relation->GetKeyword(keyword));
    EXPECT_EQ(keyword, u"A");
    EXPECT_EQ(relation->GetDisplayName(), u"Relations to A");
    EXPECT_EQ(TermsOf(u"A"), (Terms{u"X", u"Y", u"Z"}));

    // A second element of the key appends; a term given twice is kept twice. Attribute names
    // match without regard to case.
    Import(u"<RELATION KEY=\"A\" Terms=\"x,w\"/>");
    EXPECT_EQ(table->Size(), 1u);
    EXPECT_EQ(TermsOf(u"A"), (Terms{u"X", u"Y", u"Z", u"X", u"W"}));

    Import(u"<RELATION namespace=\"ns\" key=\"b\" terms=\"x, $y ,z\"/>");
    EXPECT_EQ(TermsOf(u"B"), (Terms{u"NS.X", u"NS.Y", u"NS.Z"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TRelationTest, TermSplittingEdgesWarnOrAddNothing) {
    const struct {
        const char16_t* terms;
        Terms expected;
        size_t warnings;
    } cases[] = {
        {u",A", {u"", u"A"}, 1},
        {u"A,", {u"A"}, 0},
        {u"", {}, 0},
        {u"A,,B", {u"A", u"", u"B"}, 1},
        {u" $$A\t, B ", {u"A", u"B"}, 0},
        {u"7~,~2,~", {u"7~", u"~2", u"~"}, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        const UnicodeString key = UnicodeString(u"K") + UnicodeString(std::u16string(1, char16_t(u'A' + n++)));
        table->AddTerms(key, u"", c.terms);
        EXPECT_EQ(TermsOf(key), c.expected) << Platform::Utf16ToUtf8(c.terms);
        EXPECT_EQ(table->GetRelation(HWRelationKeyHash(key)) != nullptr, !c.expected.empty());
        const auto messages = Messages();
        ASSERT_EQ(messages.size(), c.warnings) << Platform::Utf16ToUtf8(c.terms);
        for (const auto& message : messages)
            EXPECT_EQ(message, u"XML Import Warning: Relation with empty key or term!\r\n");
    }
    // An empty key is added under the hash 0, with the warning.
    table->AddTerm(u"", u"T");
    EXPECT_NE(table->GetRelation(0), nullptr);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(TRelationTest, TenThousandCommasGiveEmptyTermsWithoutTrouble) {
    table->AddTerms(u"MANY", u"", UnicodeString(10000, u','));
    EXPECT_EQ(TermsOf(u"MANY").size(), 10000u);
    EXPECT_EQ(Messages().size(), 10000u);
}

TEST_F(TRelationTest, LookupsByKeyAndHash) {
    Import(u"<RELATION key=\"a\" terms=\"x, y\"/>");
    EXPECT_TRUE(table->HasKeyTerm(u"a", u"x"));
    EXPECT_TRUE(table->HasKeyTerm(u"A", u"Y"));
    EXPECT_FALSE(table->HasKeyTerm(u"b", u"x"));
    EXPECT_FALSE(table->HasKeyTerm(u"a", u"z"));
    EXPECT_EQ(table->GetKeyTerm(u"a"), u"X");
    EXPECT_EQ(table->GetKeyTerm(u"unknown"), u"");

    // A record without terms (as a stream may hold one) has no first term.
    table->Add(Bo_ns::InvalidIndex)->SetID(HWRelationKeyHash(u"EMPTY"), Bo_ns::sidNotify);
    EXPECT_EQ(table->GetKeyTerm(u"EMPTY"), u"");

    const uint32_t hash = HWRelationKeyHash(u"A");
    EXPECT_EQ(table->GetKeyTermsByHash(hash, nullptr), 2);
    TList list;
    for (int i = 0; i < 3; ++i)
        list.push_back(Bo_ns::TListObject(0, u"old", 0));
    EXPECT_EQ(table->GetKeyTermsByHash(hash, &list), 5);
    EXPECT_EQ(list[3].GetName(), u"X");
    EXPECT_EQ(table->GetKeyTerms(u"nothing", &list), 0);
    EXPECT_EQ(list.size(), 5u);
}

TEST_F(TRelationTest, TermListsResolveValueAndTag) {
    table->AddTerms(u"L", u"", u"5,7~2,NO_SUCH_NAME_ANYWHERE,7~,~2,~");
    TList list;
    ASSERT_EQ(table->GetKeyTerms(u"L", &list), 6);
    const struct {
        uint32_t id, tag;
        const char16_t* name;
    } expected[] = {{5, 0, u"5"},  {7, 2, u"7~2"},         {0x7FFFFFFA, 0, u"NO_SUCH_NAME_ANYWHERE"},
                    {7, 0, u"7~"}, {0x7FFFFFFA, 0, u"~2"}, {0x7FFFFFFA, 0, u"~"}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(list[i].id, expected[i].id) << i;
        EXPECT_EQ(list[i].tag, expected[i].tag) << i;
        EXPECT_EQ(list[i].GetName(), expected[i].name);
    }
}

TEST_F(TRelationTest, UnresolvableTermsListWithTheMarker) {
    table->AddTerms(u"L", u"", u"NO_SUCH_NAME_ANYWHERE");
    TList list;
    ASSERT_EQ(table->GetKeyTerms(u"L", &list), 1);
    EXPECT_EQ(list[0].id, 0x7FFFFFFAu);
    EXPECT_EQ(list[0].tag, 0u);
    EXPECT_NE(list[0].GetObject<Bo_ns::IVAQClass>(), nullptr);
}

TEST_F(TRelationTest, KeywordNumberIsStrict) {
    const struct {
        const char16_t* key;
        bool number;
        int32_t value;
    } cases[] = {{u"12", true, 12}, {u"-3", true, -3}, {u"12A", false, 99}, {u"", false, 99}};
    for (const auto& c : cases) {
        THWRelation relation(nullptr);
        relation.SetKeyword(c.key);
        int32_t value = 99;
        EXPECT_EQ(relation.GetKeywordNumber(value), c.number) << Platform::Utf16ToUtf8(c.key);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(TRelationTest, LongKeysKeepTheirWholeHashAndAreStoredCut) {
    const UnicodeString key(200, u'K');
    table->AddTerms(key, u"", u"T");
    THWRelation* relation = table->GetRelation(HWRelationKeyHash(key));
    ASSERT_NE(relation, nullptr);
    UnicodeString keyword;
    relation->GetKeyword(keyword);
    EXPECT_EQ(keyword, UnicodeString(127, u'K'));
    EXPECT_TRUE(table->HasKeyTerm(key, u"T"));
    table->AddTerms(key, u"", u"U");
    EXPECT_EQ(TermsOf(key), (Terms{u"T", u"U"}));
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(u"longer than 127"), UnicodeString::npos);
}

TEST_F(TRelationTest, StreamsKeywordThenTermsAndOnlyValuesWithFlag800) {
    table->AddTerms(u"A", u"", u"X,Y");
    THWRelation* relation = table->GetRelation(HWRelationKeyHash(u"A"));
    ASSERT_NE(relation, nullptr);
    const UnicodeString text = relation->GetDebugText(&Bo_ns::HWInfoFileVersion);
    const size_t values = text.find(u"<Values");
    const size_t keyword = text.find(u"<Keyword");
    const size_t terms = text.find(u"<Terms");
    ASSERT_NE(values, UnicodeString::npos);
    ASSERT_NE(terms, UnicodeString::npos);
    EXPECT_LT(values, keyword);
    EXPECT_LT(keyword, terms);

    THWRelation copy(nullptr);
    ASSERT_LE(RoundTrip(*relation, copy), 0);
    EXPECT_EQ(copy.GetDisplayName(), u"Relations to A");
    ASSERT_EQ(copy.GetTermCount(), 2u);
    EXPECT_EQ(copy.GetTermText(1), u"Y");

    THWRelation valuesOnly(nullptr);
    ASSERT_LE(RoundTrip(*relation, valuesOnly, Bo_ns::bffValuesOnly), 0);
    EXPECT_EQ(valuesOnly.GetDisplayName(), u"Relations to A");
    EXPECT_EQ(valuesOnly.GetTermCount(), 0u);

    // The whole table streams and reads back with its records.
    THWInfoRoot copyRoot(nullptr);
    ASSERT_LE(RoundTrip(*root, copyRoot), 0);
    EXPECT_TRUE(copyRoot.GetRelations()->HasKeyTerm(u"a", u"y"));
}

// Lookups by hash go through a copy of the table's id index once they are frequent; every change
// of the table must show in the answers at once. Random adds, deletes, clears and re-reads,
// each followed by many lookups, against the table's own locked lookup.
TEST_F(TRelationTest, LookupsFollowEveryChangeOfTheTable) {
    std::mt19937 random(11);
    std::vector<UnicodeString> keys;
    for (int k = 0; k < 60; ++k)
        keys.push_back(UnicodeString::FromUtf8("KEY" + std::to_string(k)));
    int wrong = 0;
    for (int step = 0; step < 400; ++step) {
        const int action = static_cast<int>(random() % 10);
        if (action < 6) {
            table->AddTerms(keys[random() % keys.size()], u"", u"T");
        } else if (action < 8 && table->Size() != 0) {
            table->Delete(static_cast<uint32_t>(random() % table->Size()));
        } else if (action == 8) {
            table->Clear();
        } else {
            THWRelations copy(nullptr, 4, u"Relation");
            ASSERT_LE(RoundTrip(*table, copy), 0);
            table->Clear();
            table->AppendCopies(&copy);
        }
        for (int ask = 0; ask < 80; ++ask) {
            const uint32_t hash = HWRelationKeyHash(keys[random() % keys.size()]);
            auto* plain = dynamic_cast<THWRelation*>(table->GetByIDFast(hash));
            if (table->GetRelation(hash) != plain)
                ++wrong;
            if (table->HasKeyTermByHash(hash, u"t") != (plain != nullptr))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace relationtests
