// Tests of the big-binary block form: exact header bytes, size limits, round trips and malformed input.
#include "TestSupport/BlockTreeFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/BigBinaryFilter.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace bigbinaryformattests {

using namespace Bo_ns;
using namespace blocktree;

namespace {

size_t FindPattern(const std::vector<uint8_t>& Bytes, const std::vector<int>& Pattern, size_t From = 20) {
    for (size_t I = From; I + Pattern.size() <= Bytes.size(); ++I) {
        bool Match = true;
        for (size_t K = 0; K < Pattern.size() && Match; ++K)
            Match = Pattern[K] < 0 || Bytes[I + K] == Pattern[K];
        if (Match)
            return I;
    }
    return 0;
}

} // namespace

TEST(BigBinaryFormat, TreeRoundTripsAndWritesIdenticalBytes) {
    // The root's 16-bit ID leads its block.
    ExpectTreeRoundTrips<TBigBinaryFilter>([](const std::vector<uint8_t>& First, uint32_t Flags) {
        const size_t Root = (Flags & bffNoStreamHeader) != 0 ? 0 : 20;
        EXPECT_EQ(First[Root], 0x12);
        EXPECT_EQ(First[Root + 1], 0x34);
    });
}

TEST(BigBinaryFormat, WritesTheExactHeaderBytes) {
    TProbe Packed(nullptr, 0x0102);
    const uint16_t Compressed = 0x2;
    Packed.SetIOParam(&Compressed);
    uint8_t Value = 0x5A;
    Packed.Step = [&](TBlockFilter* F) { return F->DoIO(u"V", Value); };
    TProbe Root(nullptr, 0xABCD);
    uint16_t Word = 0x1234;
    Root.Step = [&](TBlockFilter* F) {
        F->DoIO(u"W", Word);
        // An object announcing its size gets ID and BlockOption only.
        TBlockFilter* Sub = nullptr;
        int32_t ID = 0x0304;
        uint32_t Option = 0x10;
        F->BeginSubBlock(Sub, u"Fixed", &ID, &Option, false, 2, false);
        uint16_t Fixed = 0x7788;
        Sub->DoIO(u"F", Fixed);
        F->EndSubBlock(Sub, Option);
        IBlockObject* P = &Packed;
        return F->DoIONamedBO(u"Packed", P, 0);
    };
    int16_t Code = -1;
    const std::vector<uint8_t> Bytes = WriteTree<TBigBinaryFilter>(Root, bffNoStreamHeader, &Code);
    ASSERT_EQ(Code, 0);
    const std::vector<uint8_t> Head = {
        0xAB, 0xCD, 0x00, 0x00, 0x00, static_cast<uint8_t>(Bytes.size() - 6), 0x12, 0x34, 0x03, 0x04, 0x10, 0x77, 0x88,
        0x01, 0x02, 0x02, 0x00, 0x00, static_cast<uint8_t>(Bytes.size() - 19)};
    ASSERT_GT(Bytes.size(), Head.size() + 4);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Head.size()), Head);
    EXPECT_EQ(U32At(Bytes, Head.size()), 1u); // the inflated length, then the zlib stream
    EXPECT_EQ(Bytes[Head.size() + 4], 0x78);

    Word = 0;
    Value = 0;
    Root.Step = [&](TBlockFilter* F) {
        F->DoIO(u"W", Word);
        TBlockFilter* Sub = nullptr;
        int32_t ID = 0x0304;
        uint32_t Option = 0;
        F->BeginSubBlock(Sub, u"Fixed", &ID, &Option, true, 2, false);
        uint16_t Fixed = 0;
        Sub->DoIO(u"F", Fixed);
        EXPECT_EQ(Fixed, 0x7788);
        EXPECT_EQ(Option, 0x10u);
        F->EndSubBlock(Sub, Option);
        IBlockObject* P = &Packed;
        return F->DoIONamedBO(u"Packed", P, 0);
    };
    EXPECT_EQ(ReadTree<TBigBinaryFilter>(Bytes, Root, bffNoStreamHeader).Code, 0);
    EXPECT_EQ(Word, 0x1234);
    EXPECT_EQ(Value, 0x5A);
}

TEST(BigBinaryFormat, BlockSizeLimitAndWideIds) {
    for (uint32_t Size : {0xFFFFFFu - 2, 0x1000000u}) {
        SCOPED_TRACE(Size);
        TProbe Probe(nullptr, 9);
        Platform::TMemoryStream Blob;
        std::vector<uint8_t> Data(Size, 0x5A);
        Blob.Write(Data.data(), Size);
        uint16_t Tail = 0x0102;
        Probe.Step = [&](TBlockFilter* F) {
            F->DoIO(u"Blob", &Blob);
            return F->DoIO(u"Tail", Tail);
        };
        int16_t Code = -1;
        const std::vector<uint8_t> Bytes = WriteTree<TBigBinaryFilter>(Probe, bffNoStreamHeader, &Code);
        if (Size + 2 > 0xFFFFFF) {
            EXPECT_EQ(Code, bfrBlockTooLarge);
            continue;
        }
        ASSERT_EQ(Code, 0);
        ASSERT_EQ(Bytes.size(), 6u + 0xFFFFFF);
        EXPECT_EQ(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + 6),
                  (std::vector<uint8_t>{0, 9, 0, 0xFF, 0xFF, 0xFF}));
    }
    vaqtest::TLogCapture Log;
    TProbe Wide(nullptr, 0x12345);
    const std::vector<uint8_t> Bytes = WriteTree<TBigBinaryFilter>(Wide, bffNoStreamHeader);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + 2), (std::vector<uint8_t>{0x23, 0x45}));
    EXPECT_EQ(Log.With(u"does not fit the 16-bit ID field").size(), 1u);
}

TEST(BigBinaryFormat, ReadingCodesForForeignShortAndBeyondBlocks) {
    // Root ID 1 holding a word and a child block ID 0x0205 with one byte.
    const std::vector<uint8_t> Bytes = {0, 1, 0, 0, 0, 9, 0x12, 0x34, 0x02, 0x05, 0, 0, 0, 1, 0xAB};
    uint16_t Word = 0;
    int32_t Peeked = -1;
    TProbe Root(nullptr, 0);
    Root.Step = WordThenForeignChildStep(Word, Peeked, 0x0206);
    EXPECT_EQ(ReadTree<TBigBinaryFilter>(Bytes, Root, bffNoStreamHeader).Code, bfrTooLong);
    EXPECT_EQ(Root.Last, bfrOtherID);
    EXPECT_EQ(Peeked, 0x0205);
    EXPECT_EQ(Word, 0x1234);

    vaqtest::TLogCapture Log;
    TProbe Other(nullptr, 0);
    const TReadResult Read = ReadTree<TBigBinaryFilter>(Patched(Bytes, 3, {0x01, 0, 0}), Other, bffNoStreamHeader);
    EXPECT_EQ(Read.Code, bfrFileTooShort);
    EXPECT_EQ(Log.With(u"TBigBinaryFilter::DoBlockHeader Error: File Too Short - Size beyond StreamSize").size(), 1u);
}

TEST(BigBinaryFormat, MalformedInputGivesAnErrorCodeAndAMessage) {
    TNode Source;
    Source.Fill();
    const std::vector<uint8_t> Good = WriteTree<TBigBinaryFilter>(Source, 0);
    {
        TNode Check(nullptr, 0);
        ASSERT_EQ(ReadTree<TBigBinaryFilter>(Good, Check, 0).Code, 0);
    }
    ExpectEveryTruncationFails<TBigBinaryFilter>(Good);
    const size_t Packed = FindPattern(Good, {0x03, 0x03, 0x02});
    const size_t Leaves = FindPattern(Good, {0x00, 0x02, 0x00, -1, -1, -1, 0x03, 0xE8});
    ASSERT_GT(Packed, 0u);
    ASSERT_GT(Leaves, 0u);
    ExpectReadError<TBigBinaryFilter>(Patched(Good, 23, {0xFF, 0xFF, 0xFF}), 0, "root size beyond the stream");
    ExpectReadError<TBigBinaryFilter>(Patched(Good, Packed + 3, {0xFF, 0xFF, 0xFF}), 0, "child size beyond its parent");
    ExpectReadError<TBigBinaryFilter>(Patched(Good, Packed + 3, {0x00, 0x00, 0x02}), 0,
                                      "compressed block below 4 bytes");
    ExpectReadError<TBigBinaryFilter>(Patched(Good, Packed + 6, {0xFF, 0xFF, 0xFF, 0xFF}), 0, "stated length 4 GiB");
    ExpectReadError<TBigBinaryFilter>(Patched(Good, Packed + 6, {0x00, 0x10, 0x00, 0x00}), 0,
                                      "stated length above 1032 times");
    ExpectReadError<TBigBinaryFilter>(Patched(Good, Packed + 6, {0x00, 0x00, 0x00, 0x01}), 0,
                                      "stated length too short");
    ExpectReadError<TBigBinaryFilter>(Patched(Good, Packed + 12, {0x00, 0x00, 0x00}), 0, "broken zlib stream");
    ExpectReadError<TBigBinaryFilter>(Patched(Good, Leaves + 2, {0x02}), 0, "compression bit on a plain block");
    ExpectBadTrailersFail<TBigBinaryFilter>(Source);
}

TEST(BigBinaryFormat, ContinuedWriterAppendsOneTrailerWhenDestroyed) {
    ExpectContinuedWriterAppendsOneTrailer<TBigBinaryFilter>();
}

} // namespace bigbinaryformattests
