// Tests of the communication server's byte arrays and strings.
#include "TestSupport/LogCapture.h"
#include "VAQCSLib/ServerBytes.h"

#include <gtest/gtest.h>

namespace ServerBytesTests {
using namespace Vaqcslib_ns;
using TBytes = std::vector<uint8_t>;

TBytes List(uint16_t RecordSize, size_t Body) {
    TBytes Bytes = {uint8_t(RecordSize >> 8), uint8_t(RecordSize), 0, 0};
    for (size_t i = 0; i < Body; ++i)
        Bytes.push_back(uint8_t(i + 1));
    return Bytes;
}

TEST(ServerBytes, RecordLists) {
    vaqtest::TLogCapture Log(0x8006);
    const struct {
        TBytes Bytes;
        bool Result;
        size_t Count;
    } Cases[] = {
        {List(20, 2 * 20 + 3), true, 2}, {List(20, 0), true, 0},
        {TBytes{0, 20, 0}, false, 0},    {TBytes{}, false, 0},
        {List(0, 50), false, 0},         {List(1, 3), true, 3},
        {List(178, 2 * 178), true, 2},   {List(65535, 10), true, 0},
    };
    for (const auto& Case : Cases) {
        std::vector<TUDPMsg> Records(5);
        EXPECT_EQ(VariantToUDPMsgs(Case.Bytes, Records), Case.Result) << Case.Bytes.size();
        EXPECT_EQ(Records.size(), Case.Count) << Case.Bytes.size();
    }
    EXPECT_EQ(Log.With(u"VariantToUDPMsgs - ").size(), 3u);

    std::vector<TUDPMsg> Records;
    ASSERT_TRUE(VariantToUDPMsgs(List(20, 2 * 20 + 3), Records));
    EXPECT_EQ(Records[1].Data[0], 21);
    EXPECT_EQ(Records[1].Data[19], 40);
    EXPECT_EQ(Records[1].Data[20], 0);
    // Records longer than 177 bytes: 177 copied, the next record S further on.
    ASSERT_TRUE(VariantToUDPMsgs(List(200, 400), Records));
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Records[0].Data[176], 177);
    EXPECT_EQ(Records[1].Data[0], uint8_t(201));
}

TEST(ServerBytes, SingleRecordAndStrings) {
    TUDPMsg Record;
    Record.Data[150] = 9;
    TBytes Long(200, 7);
    ASSERT_TRUE(VariantToUDPMsg(Long, Record));
    EXPECT_EQ(Record.Data[176], 7);
    ASSERT_TRUE(VariantToUDPMsg(TBytes(10, 3), Record));
    EXPECT_EQ(Record.Data[9], 3);
    EXPECT_EQ(Record.Data[10], 0);
    EXPECT_EQ(Record.Data[150], 0);

    const UnicodeString Text = u"Server";
    int32_t Length = 0;
    EXPECT_TRUE(GetVariantString(nullptr, Length, &Text));
    EXPECT_EQ(Length, 6);
    char16_t Buffer[4] = {u'x', u'x', u'x', u'x'};
    Length = 4;
    EXPECT_TRUE(GetVariantString(Buffer, Length, &Text));
    EXPECT_EQ(UnicodeString(Buffer), u"Ser");
    Length = 0;
    EXPECT_FALSE(GetVariantString(Buffer, Length, &Text));
    EXPECT_FALSE(GetVariantString(Buffer, Length, nullptr));
    UnicodeString Held = u"x";
    EXPECT_TRUE(ClearVariantString(&Held));
    EXPECT_TRUE(Held.empty());
    EXPECT_FALSE(ClearVariantString(nullptr));
}

} // namespace ServerBytesTests
