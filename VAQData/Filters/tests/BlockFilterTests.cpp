// Tests of the common block-filter base: result codes and messages, context, worst message and report, file-version
// queries, lists and progress.
#include "Platform/Streams.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQData/Filters/BlockMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace blockfiltertests {

using namespace Bo_ns;

namespace {

class TStep : public TBlockObject {
public:
    explicit TStep(uint32_t ID = 1) : TBlockObject(nullptr, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Step ? Step(Filter) : int16_t(bfrOK); }
    std::function<int16_t(TBlockFilter*)> Step;
};

void Load(Platform::TMemoryStream& Stream, const std::vector<uint8_t>& Bytes) {
    Stream.SetSize(0);
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
}

} // namespace

TEST(BlockFilterBase, SetResultKeepsTheHighestCodeAndAddsMessagesFrom99) {
    Platform::TMemoryStream Stream;
    TBinaryFilter Filter(&Stream, 0, nullptr);
    Filter.SetResult(bfrMissing, u"first");
    Filter.SetResult(bfrBlockEnd, u"");
    EXPECT_EQ(Filter.GetResult(), bfrMissing);
    Filter.SetResult(98, u"");
    EXPECT_EQ(Filter.GetMessages()->Size(), 1u);
    Filter.SetResult(99, u"warn");
    ASSERT_EQ(Filter.GetMessages()->Size(), 2u);
    const TBlockMsg* Message = (*Filter.GetMessages())[0];
    EXPECT_EQ(Message->IOState, bfrMissing);
    EXPECT_EQ(Message->Text.GetStringRef(), u"Block too short or name of value not found.");
    EXPECT_EQ(Message->Context.GetStringRef(), u":");
    EXPECT_EQ(Message->Details.GetStringRef(), u"first");
    EXPECT_EQ((*Filter.GetMessages())[1]->Text.GetStringRef(), u"General warning.");
    EXPECT_EQ(Filter.GetWorstMessage(), Message);
    UnicodeString Report;
    Filter.GetMessagesText(Report);
    EXPECT_EQ(Report.find(u"\n1 - :"), 0u);
    EXPECT_NE(Report.find(u"\n2 - : 99 (General warning.)"), UnicodeString::npos);
}

TEST(BlockFilterBase, WorstMessageIsTheFirstOfTheHighestOrTheSharedEmptyOne) {
    Platform::TMemoryStream Stream;
    TBinaryFilter Filter(&Stream, 0, nullptr);
    EXPECT_EQ(Filter.GetWorstMessage(), GetEmptyBlockMsg());
    EXPECT_EQ(Filter.GetWorstMessage()->IOState, 0);
    UnicodeString Report;
    Filter.GetMessagesText(Report);
    EXPECT_EQ(Report, u"\nNO messages from blockfilter.");
    Filter.SetResult(bfrOverlap, u"a");
    Filter.SetResult(bfrMissing, u"b");
    Filter.SetResult(bfrOverlap, u"c");
    EXPECT_EQ(Filter.GetWorstMessage()->Details.GetStringRef(), u"a");
    EXPECT_EQ(GetBlockFilterResultText(1005), UnicodeString(u"(No error text.)"));
    EXPECT_EQ(GetBlockFilterResultText(1009), UnicodeString(u"File shorter than block size."));
}

TEST(BlockFilterBase, ContextNamesTheBlocksWithoutBlanksAndTheValue) {
    // Root "Project" holds child "Device 1" with one byte; the child asks for 4 bytes.
    const std::vector<uint8_t> Bytes = {1, 0, 0, 5, 2, 0, 0, 1, 0xAB};
    TStep Child;
    Child.Step = [](TBlockFilter* F) {
        uint32_t Label = 0;
        return F->DoIO(u"Label", Label);
    };
    TStep Root;
    Root.Step = [&](TBlockFilter* F) {
        IBlockObject* P = &Child;
        return F->DoIONamedBO(u"Device 1", P, 0);
    };
    Platform::TMemoryStream Stream;
    Load(Stream, Bytes);
    TBinaryFilter Filter(&Stream, bffNoStreamHeader, nullptr);
    EXPECT_EQ(Filter.Read(u"Project", &Root, true), bfrOverlap);
    EXPECT_EQ(Filter.GetWorstMessage()->Context.GetStringRef(), u":Project:Device1:Label");
    EXPECT_EQ(Filter.GetResult(), bfrOverlap);
}

TEST(BlockFilterBase, FileVersionQueries) {
    Platform::TMemoryStream Stream;
    TBinaryFilter None(&Stream, 0, nullptr);
    EXPECT_FALSE(None.IsFileVersionLess(0x7FFFFFFF));
    EXPECT_FALSE(None.IsFileVersionAtLeast(0));
    EXPECT_FALSE(None.IsFileVersionEqual(0));
    EXPECT_FALSE(None.IsFileVersionInRange(0, 0x7FFFFFFF));

    TBlockFilterVersion Version;
    Version.FileVersionRead.SetValue(0x08630040);
    TBinaryFilter Filter(&Stream, 0, &Version);
    EXPECT_TRUE(Filter.IsFileVersionEqual(0x08630000));
    EXPECT_TRUE(Filter.IsFileVersionEqual(0x08630040));
    EXPECT_TRUE(Filter.IsFileVersionLess(0x08630001));
    EXPECT_TRUE(Filter.IsFileVersionGreater(0x0862FFFF));
    EXPECT_TRUE(Filter.IsFileVersionAtLeast(0x08630000));
    EXPECT_FALSE(Filter.IsFileVersionLess(0x08630000));
    // The upper bound counts: lower <= v < upper.
    EXPECT_TRUE(Filter.IsFileVersionInRange(0x08630000, 0x09001000));
    EXPECT_FALSE(Filter.IsFileVersionInRange(0x08016C74, 0x0801FFFF));
    EXPECT_FALSE(Filter.IsFileVersionInRange(0x08630000, 0x08630000));
    EXPECT_FALSE(Filter.IsFileVersionInRange(0x09000000, 0x08000000));
}

TEST(BlockFilterBase, EmptyListAfterAllowBlockEndGivesThreeWithoutMessage) {
    // Root block with one byte; the root reads it and then looks for list elements.
    const std::vector<uint8_t> Bytes = {1, 0, 0, 1, 0x11};
    int16_t ListCode = -1;
    TStep Element;
    TStep Root;
    Root.Step = [&](TBlockFilter* F) {
        uint8_t B = 0;
        F->DoIO(u"B", B);
        F->AllowBlockEnd();
        IBlockObject* P = &Element;
        ListCode = F->DoIONamedBO(u"Elem", P, 0);
        return ListCode;
    };
    Platform::TMemoryStream Stream;
    Load(Stream, Bytes);
    TBinaryFilter Filter(&Stream, bffNoStreamHeader, nullptr);
    // The byte ended the block (1); then the list end.
    EXPECT_EQ(Filter.Read(u"R", &Root, true), 0);
    EXPECT_EQ(ListCode, bfrListEnd);
    EXPECT_EQ(Filter.GetMessages()->Size(), 0u);
}

TEST(BlockFilterBase, UnreadableHeaderOfASubBlockReachesTheParent) {
    // Root content: one byte, then 2 bytes that cannot hold a 4-byte header; the stream goes on.
    const std::vector<uint8_t> Bytes = {1, 0, 0, 3, 0x11, 7, 0, 0, 0};
    TStep Child;
    TStep Root;
    int16_t Code = 0;
    Root.Step = [&](TBlockFilter* F) {
        uint8_t B = 0;
        F->DoIO(u"B", B);
        IBlockObject* P = &Child;
        Code = F->DoIONamedBO(u"Child", P, 0);
        return Code;
    };
    Platform::TMemoryStream Stream;
    Load(Stream, Bytes);
    TBinaryFilter Filter(&Stream, bffNoStreamHeader, nullptr);
    EXPECT_EQ(Filter.Read(u"R", &Root, true), bfrBadHeader);
    EXPECT_EQ(Code, bfrBadHeader);
}

TEST(BlockFilterBase, WriteFileHeaderWithoutHeaderFlagWritesNothing) {
    Platform::TMemoryStream Stream;
    TBinaryFilter Filter(&Stream, bffNoStreamHeader, nullptr);
    EXPECT_EQ(Filter.WriteFileHeader(u"IST"), 0);
    EXPECT_EQ(Stream.Size(), 0);
    EXPECT_EQ(Filter.GetState(), bfsWriting);
    TBinaryFilter Header(&Stream, bffKeepWriteTime, nullptr);
    EXPECT_EQ(Header.WriteFileHeader(u"IST"), 0);
    EXPECT_EQ(Stream.Size(), 20);
}

TEST(BlockFilterBase, SubFiltersCountObjectsAndReportProgressWhileWriting) {
    TStep Leaf(3);
    TStep Root;
    Root.Step = [&](TBlockFilter* F) {
        IBlockObject* P = &Leaf;
        return F->DoIONamedBO(u"Leaf", P, 0);
    };
    Platform::TMemoryStream Stream;
    TBinaryFilter Filter(&Stream, bffNoStreamHeader, nullptr);
    int Calls = 0;
    Filter.SetProgressCallback(
        [&](TBlockFilter* Sender, int64_t Total, int64_t Done) {
            ++Calls;
            EXPECT_EQ(Total, 0);
            EXPECT_GE(Done, 1);
        },
        0);
    EXPECT_EQ(Filter.Write(u"R", &Root), 0);
    EXPECT_EQ(Filter.GetObjectCount(), 2u);
    EXPECT_LE(Calls, 2);
    EXPECT_EQ(Filter.GetFilterType(), 2);
    EXPECT_EQ(Filter.GetFilterName(), u"TBinaryFilter");
}

} // namespace blockfiltertests
