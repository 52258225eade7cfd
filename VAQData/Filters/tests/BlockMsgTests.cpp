// Tests of the block message: its text, its stream form with exact bytes, malformed streams, and the message list.
#include "VAQData/Filters/BlockMsg.h"

#include "TestSupport/RecordingFilter.h"
#include "TestSupport/ValueStreamSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace blockmsgtests {

namespace {

using Bo_ns::InvalidIndex;
using Bo_ns::TBlockMsg;
using Bo_ns::TBlockMsgVector;

// A filter that streams 32-bit numbers (big-endian) and block values as the binary formats do,
// through one stream. A read that finds too few bytes answers bfrOverlap.
class TValueStreamFilter : public vaqtest::TRecordingFilter {
public:
    TValueStreamFilter(int32_t state, bool wide, Platform::TStream& stream)
        : TRecordingFilter(state, wide ? uint32_t{Bo_ns::bffWideStrings} : 0u), stream_(stream), wide_(wide) {}

    int16_t DoIO(const char16_t*, int32_t& value) override {
        uint8_t bytes[4];
        if (GetState() == Bo_ns::bfsWriting) {
            const auto u = static_cast<uint32_t>(value);
            bytes[0] = static_cast<uint8_t>(u >> 24);
            bytes[1] = static_cast<uint8_t>(u >> 16);
            bytes[2] = static_cast<uint8_t>(u >> 8);
            bytes[3] = static_cast<uint8_t>(u);
            stream_.Write(bytes, 4);
            return Bo_ns::bfrOK;
        }
        if (stream_.Read(bytes, 4) != 4)
            return Bo_ns::bfrOverlap;
        value = static_cast<int32_t>(uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
                                     bytes[3]);
        return Bo_ns::bfrOK;
    }
    int16_t DoIO(const char16_t*, Bo_ns::IBlockValue& value, const void*) override {
        if (GetState() == Bo_ns::bfsWriting) {
            valtest::WriteValue(stream_, value, wide_);
            return Bo_ns::bfrOK;
        }
        return valtest::ReadValue(stream_, value, wide_) ? Bo_ns::bfrOK : Bo_ns::bfrOverlap;
    }
    using TRecordingFilter::DoIO;

private:
    Platform::TStream& stream_;
    bool wide_;
};

TEST(BlockMsg, MessageText) {
    TBlockMsg message(100);
    message.Context.SetText(u"ReadBlock");
    message.Text.SetText(u"Block too short or name of value not found.");
    EXPECT_EQ(message.GetMessageText(),
              u"ReadBlock 100 (Block too short or name of value not found.)\n\nDetails:\n\n(no further information)");
    message.Details.SetText(u"Value \"Size\"");
    message.IOState = -3;
    EXPECT_EQ(message.GetMessageText(),
              u"ReadBlock -3 (Block too short or name of value not found.)\n\nDetails:\n\nValue \"Size\"");
}

TEST(BlockMsg, ConstructionAndClassIdentity) {
    TBlockMsg parent;
    auto* child = new TBlockMsg(&parent); // owned by the parent's child list
    EXPECT_EQ(child->GetParent(), static_cast<Bo_ns::IBlockObject*>(&parent));
    EXPECT_EQ(child->IOState, 0);
    EXPECT_EQ(child->GetID(), 0u);
    EXPECT_EQ(child->GetBlockFlags(), 0);
    EXPECT_EQ(child->Text.Length() + child->Context.Length() + child->Details.Length(), 0);
    EXPECT_EQ(child->GetClassName(), u"TBlockMsg");

    Bo_ns::TVAQClassInfo* info = nullptr;
    std::unique_ptr<Bo_ns::IVAQClass> made(TBlockMsg::Create(nullptr, info));
    auto* message = dynamic_cast<TBlockMsg*>(made.get());
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(Bo_ns::IsSameClassID(*made->GetClassInfo()->GetClassID(), TBlockMsg::ClassID));
    EXPECT_EQ(message->GetParent(), nullptr);
}

TEST(BlockMsg, StreamsItsFourFields) {
    TBlockMsg message(-7);
    message.Text.SetText(u"T");
    vaqtest::TRecordingFilter filter(Bo_ns::bfsWriting);
    message.DoIOObject(&filter);
    EXPECT_EQ(filter.calls,
              (std::vector<std::u16string>{u"i32 IOState=-7", u"value Text", u"value Context", u"value Details"}));
}

TEST(BlockMsg, StreamBytesAndRoundTrip) {
    TBlockMsg message(-2);
    message.Text.SetText(u"Ab");
    message.Context.SetText(u"C");
    Platform::TMemoryStream narrow;
    TValueStreamFilter writer(Bo_ns::bfsWriting, false, narrow);
    message.DoIOObject(&writer);
    EXPECT_EQ(valtest::Bytes(narrow), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE, 0x02, 'A', 'b', 0x01, 'C', 0x00}));

    Platform::TMemoryStream wide;
    TValueStreamFilter wideWriter(Bo_ns::bfsWriting, true, wide);
    message.DoIOObject(&wideWriter);
    EXPECT_EQ(valtest::Bytes(wide),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE, 0x04, 'A', 0, 'b', 0, 0x02, 'C', 0, 0x00}));

    // Long texts come back cut to the capacity of the 8-bit form.
    TBlockMsg full(999);
    full.Text.SetText(UnicodeString(120, u't'));
    full.Context.GetStringRef() = UnicodeString(300, u'c');
    full.Details.SetText(u"d\u00E9tails");
    Platform::TMemoryStream stream;
    TValueStreamFilter fullWriter(Bo_ns::bfsWriting, false, stream);
    full.DoIOObject(&fullWriter);
    stream.SetPosition(0);
    TBlockMsg back;
    TValueStreamFilter reader(Bo_ns::bfsReading, false, stream);
    back.DoIOObject(&reader);
    EXPECT_EQ(back.IOState, 999);
    EXPECT_EQ(back.Text.GetString(), UnicodeString(100, u't'));
    EXPECT_EQ(back.Context.GetString(), UnicodeString(255, u'c'));
    EXPECT_EQ(back.Details.GetString(), u"d\u00E9tails");
    EXPECT_EQ(stream.Position(), stream.Size());

    wide.SetPosition(0);
    TBlockMsg wideBack;
    TValueStreamFilter wideReader(Bo_ns::bfsReading, true, wide);
    wideBack.DoIOObject(&wideReader);
    EXPECT_EQ(wideBack.IOState, -2);
    EXPECT_EQ(wideBack.Text.GetString(), u"Ab");
    EXPECT_EQ(wideBack.Context.GetString(), u"C");
    EXPECT_EQ(wideBack.Details.GetString(), u"");
}

TEST(BlockMsg, IOStateKeepsItsLowSixteenBits) {
    Platform::TMemoryStream stream;
    valtest::Fill(stream, {0x00, 0x01, 0x80, 0x01, 0x00, 0x00, 0x00});
    TBlockMsg message;
    TValueStreamFilter reader(Bo_ns::bfsReading, false, stream);
    message.DoIOObject(&reader);
    EXPECT_EQ(message.IOState, static_cast<int16_t>(0x8001));
}

// Every cut of a valid message, and fields whose lengths overrun the data, read without harm.
TEST(BlockMsg, MalformedStreams) {
    TBlockMsg message(1003);
    message.Text.SetText(u"Overlap");
    message.Context.SetText(u"ReadValue");
    message.Details.SetText(u"x");
    for (bool wide : {false, true}) {
        Platform::TMemoryStream whole;
        TValueStreamFilter writer(Bo_ns::bfsWriting, wide, whole);
        message.DoIOObject(&writer);
        const std::vector<uint8_t> bytes = valtest::Bytes(whole);
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            Platform::TMemoryStream part;
            valtest::Fill(part, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
            TBlockMsg back;
            TValueStreamFilter reader(Bo_ns::bfsReading, wide, part);
            back.DoIOObject(&reader);
            EXPECT_LE(back.Text.Length(), 7) << cut;
            EXPECT_LE(part.Position(), part.Size());
        }
    }
    const std::vector<std::vector<uint8_t>> garbage = {
        {0x00, 0x00, 0x00, 0x01, 0xFF},
        {0x00, 0x00, 0x00, 0x01, 0xFF, 'a', 0xFF, 0xFF},
        std::vector<uint8_t>(600, 0xFF),
        std::vector<uint8_t>(600, 0x00),
    };
    for (bool wide : {false, true}) {
        for (const auto& input : garbage) {
            Platform::TMemoryStream s;
            valtest::Fill(s, input);
            TBlockMsg back;
            TValueStreamFilter reader(Bo_ns::bfsReading, wide, s);
            back.DoIOObject(&reader);
            EXPECT_LE(back.Text.GetText().size(), 100u);
            EXPECT_LE(back.Context.GetText().size(), 255u);
        }
    }
}

TEST(BlockMsg, ListCreatesOwnsAndRanksMessages) {
    TBlockMsg empty;
    TBlockMsgVector list(nullptr, 0, Bo_ns::BlockMsgListName);
    EXPECT_EQ(Bo_ns::GetMostSeriousBlockMsg(list, &empty), &empty);
    EXPECT_EQ(Bo_ns::GetBlockMsgReport(list), u"\nNO messages from blockfilter.");

    const int16_t codes[] = {100, 1003, 999, 1003};
    for (int16_t code : codes) {
        TBlockMsg* message = list.AddTyped(InvalidIndex);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetParent(), static_cast<Bo_ns::IBlockObject*>(&list));
        message->IOState = code;
        message->Context.SetText(u"Ctx");
        message->Text.SetText(u"Std");
    }
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_EQ(Bo_ns::GetMostSeriousBlockMsg(list, &empty), list[1]); // the earlier of the two 1003s
    const UnicodeString report = Bo_ns::GetBlockMsgReport(list);
    EXPECT_TRUE(report.starts_with(u"\n1 - Ctx 100 (Std)\n\nDetails:\n\n(no further information)\n2 - Ctx 1003"));
    EXPECT_NE(report.find(u"\n4 - Ctx 1003 (Std)"), std::u16string::npos);

    vaqtest::TRecordingFilter writer(Bo_ns::bfsWriting);
    list.DoIOObject(&writer);
    ASSERT_GE(writer.calls.size(), 7u);
    EXPECT_EQ(writer.calls[1], u"BO BlockMsg id=0 {");
    EXPECT_EQ(writer.calls[2], u"i32 IOState=100");
}

} // namespace

} // namespace blockmsgtests
