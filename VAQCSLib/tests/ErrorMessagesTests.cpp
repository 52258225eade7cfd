// Tests of the error-message file: codes, pieces, line ends and the bad files.
#include "TestSupport/LogCapture.h"
#include "VAQCSLib/ErrorMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ErrorMessagesTests {
using namespace Vaqcslib_ns;
namespace fs = std::filesystem;

class ErrorMessagesFile : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = fs::temp_directory_path() / ("vaq_errerr_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(FFolder);
        fs::create_directories(FFolder);
    }
    void TearDown() override { fs::remove_all(FFolder); }
    void Write(const std::string& Content) { std::ofstream(FFolder / "Err.Err", std::ios::binary) << Content; }
    fs::path FFolder;
};

TEST_F(ErrorMessagesFile, CodesLinesAndPieces) {
    vaqtest::TLogCapture Log(0x4006);
    Write("ignored\r\n0311: Message: Parameter memory loaded\r\n1A: second\n1a: later\n");
    ErrorMessages Table(FFolder.string());
    const ErrorMessagesData& Data = Table.GetData();
    ASSERT_EQ(Data.count(0x311), 1u);
    EXPECT_EQ(Data.at(0x311), u"0311: Message: Parameter memory loaded\n");
    // The later line of a code wins.
    ASSERT_EQ(Data.count(0x1A), 1u);
    EXPECT_EQ(Data.at(0x1A), u"1a: later\n");
    EXPECT_EQ(Data.size(), 2u);
    EXPECT_EQ(Log.With(u"1 piece(s) before the first numbered line dropped").size(), 1u);
}

TEST_F(ErrorMessagesFile, LongLinesArriveInPieces) {
    Write("2: " + std::string(76, 'a') + "\n");
    ErrorMessages Table(FFolder.string());
    EXPECT_EQ(Table.GetData().at(2), u"\n"); // the second piece replaced the first one's text
    Write("3: " + std::string(76, 'b') + "\n4: " + std::string(10, 'c'));
    Table.ReadMessageFile();
    EXPECT_EQ(Table.GetData().at(4), UnicodeString(u"4: ") + UnicodeString(10, u'c'));
    // A piece without a code (nine digits are none) replaces the text of the code before it.
    Write("8: first\nFFFFFFFFF: nine digits\nlast: no code, no line end");
    Table.ReadMessageFile();
    EXPECT_EQ(Table.GetData().size(), 1u);
    EXPECT_EQ(Table.GetData().at(8), u"last: no code, no line end");
}

TEST_F(ErrorMessagesFile, BadFiles) {
    vaqtest::TLogCapture Log(0x4006);
    {
        ErrorMessages Missing(FFolder.string());
        EXPECT_TRUE(Missing.GetData().empty());
        EXPECT_EQ(Log.With(u"No err.err file available!").size(), 1u);
    }
    fs::create_directory(FFolder / "Err.Err");
    {
        ErrorMessages NotAFile(FFolder.string());
        EXPECT_TRUE(NotAFile.GetData().empty());
        EXPECT_EQ(Log.With(u"Failed to open err.err file from(").size(), 1u);
    }
    fs::remove(FFolder / "Err.Err");
    Write(std::string("5: with\0zero\n6: next\n", 21));
    {
        ErrorMessages WithNul(FFolder.string());
        EXPECT_EQ(WithNul.GetData().at(5), u"5: with");
        EXPECT_EQ(WithNul.GetData().at(6), u"6: next\n");
        EXPECT_EQ(Log.With(u"1 piece(s) cut at a zero byte").size(), 1u);
    }
    std::string Big;
    while (Big.size() < 2 * ErrorMessages::MaxFileSize)
        Big += "7: line\n";
    Write(Big);
    {
        ErrorMessages Large(FFolder.string());
        EXPECT_EQ(Large.GetData().at(7), u"7: line\n");
        EXPECT_EQ(Log.With(u"only the first 1048576 bytes").size(), 1u);
    }
}

} // namespace ErrorMessagesTests
