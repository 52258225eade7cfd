// Tests of the article data import: strict field splitting, numbers independent of the locale, the updates of a
// function block and bad files.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/XMLParser/HWArticleData.h"

#include <sys/stat.h>

#include <fstream>
#include <map>

// This file's own names, apart from those of the other test files built with it.
namespace articledatatests {

using namespace hwdbtest;

namespace {

// The function block of article 4711: records its constants and resource entries.
class TBlockDouble : public IHWArticleBlock {
public:
    void SetConstValue(const UnicodeString& name, int32_t value) override { consts[name.ToUtf8()] = value; }
    void SetResourceEntry(const UnicodeString& name, int32_t value) override {
        resources[name.ToUtf8()] = value;
        ++entryWrites;
    }
    std::map<std::string, int32_t> consts;
    std::map<std::string, int32_t> resources;
    int entryWrites = 0;
};

TBlockDouble* Block = nullptr;

IHWArticleBlock* FindBlock(IHWInfoRoot*, uint32_t article) {
    return article == 4711 ? Block : nullptr;
}

class ArticleDataTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        Block = &block;
        SetArticleBlockFinder(&FindBlock);
    }
    void TearDown() override {
        SetArticleBlockFinder(nullptr);
        Block = nullptr;
        THWDBTest::TearDown();
    }
    void WriteFile(const std::string& text) {
        std::ofstream out(PathOf("articles.txt"), std::ios::binary | std::ios::trunc);
        out << text;
    }
    TBlockDouble block;
};

} // namespace

TEST(ArticleDataFormat, FieldsSplitStrictlyAtBarsWithQuotes) {
    using V = std::vector<UnicodeString>;
    EXPECT_EQ(SplitArticleLine(u"1|Big Desk|x|1,5"), (V{u"1", u"Big Desk", u"x", u"1,5"}));
    EXPECT_EQ(SplitArticleLine(u"\"a|b\"|\"say \"\"hi\"\"\"|"), (V{u"a|b", u"say \"hi\"", u""}));
    EXPECT_EQ(SplitArticleLine(u""), (V{u""}));
    double value = 0;
    for (auto [text, expected] : {std::pair{u"1,5", 1.5}, {u"1.5", 1.5}, {u" 12 ", 12.0}, {u"-0,25", -0.25}}) {
        EXPECT_TRUE(ParseArticleNumber(text, value));
        EXPECT_DOUBLE_EQ(value, expected);
    }
    for (auto bad : {u"1e999", u"1.000,5", u"", u"abc", u"1,2,3", u"12x", u"."})
        EXPECT_FALSE(ParseArticleNumber(bad, value));
}

TEST_F(ArticleDataTest, UpdatesStatePowerAndWeightOfTheBlock) {
    AddSet(1);
    ASSERT_TRUE(db->SelectDataSet(1));
    WriteFile("4711|Desk with blanks|x|1,5|y|lieferzeit|2.25\r\n"
              "4711|again|x|1.5|y|standard|bad\n"
              "4711|short|x|1|y|anfrage\n"
              "12x|bad number|x|1|y|standard|1\n"
              "999|other|x|1|y|standard|1\n");
    ASSERT_TRUE(db->ImportArticleData(u"articles.txt"));
    EXPECT_EQ(block.consts["RESOURCE.ITEMSTATUS"], 0);
    EXPECT_EQ(block.consts["RESOURCE.WEIGHT"], 2250);
    // The power is one entry, updated in place by every line that gives it.
    EXPECT_EQ(block.resources["RESOURCE.POWER48V"], -1500);
    EXPECT_EQ(block.entryWrites, 2);
    EXPECT_EQ(
        LogCount(u"EKS Updated ArtNo 4711 \"Desk with blanks\" Power =  1500mW Weight =  2250g State = lieferzeit"),
        1u);
    // An unreadable weight leaves it, the other values apply.
    EXPECT_EQ(LogCount(u"EKS Updated ArtNo 4711 \"again\" Power =  1500mW Weight = 2147483648g State = standard"), 1u);
}

TEST_F(ArticleDataTest, StatesAndAwkwardLines) {
    AddSet(1);
    ASSERT_TRUE(db->SelectDataSet(1));
    std::string lines = "4711|many|x|2|y|anfrage|1";
    for (int i = 0; i < 193; ++i)
        lines += "|f";
    lines += "\n" + std::string(1 << 20, 'a') + "\n4711|unknown|x|1e999|y|Standard|0\n";
    WriteFile(lines);
    ASSERT_TRUE(db->ImportArticleData(u"articles.txt"));
    EXPECT_EQ(block.consts["RESOURCE.ITEMSTATUS"], 3);
    EXPECT_EQ(block.resources["RESOURCE.POWER48V"], -2000);
    EXPECT_EQ(block.entryWrites, 1);
    Bo_ns::TObjectsList messages;
    ASSERT_TRUE(db->GetMessages(&messages));
    EXPECT_EQ(messages[0].GetName(), u"EKS import: line 2 is longer than 65536 characters, skipped\r\n");
}

TEST_F(ArticleDataTest, MissingFilesAndNoDataSetAreReported) {
    EXPECT_FALSE(db->ImportArticleData(u"absent.txt"));
    ASSERT_EQ(::mkdir(PathOf("folder.txt").c_str(), 0700), 0);
    EXPECT_FALSE(db->ImportArticleData(u"folder.txt"));
    WriteFile("4711|x|x|1|y|standard|1\n");
    EXPECT_TRUE(db->ImportArticleData(u"articles.txt"));
    Bo_ns::TObjectsList messages;
    ASSERT_TRUE(db->GetMessages(&messages));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].GetName(), u"EKS import failed: data file does not exist: absent.txt\r\n");
    EXPECT_EQ(messages[1].GetName(), u"EKS import failed: data file does not exist: folder.txt\r\n");
    EXPECT_EQ(messages[2].GetName(), u"EKS import failed: no HWINFO dataset selected/present\r\n");
    EXPECT_TRUE(block.consts.empty());
}

} // namespace articledatatests
