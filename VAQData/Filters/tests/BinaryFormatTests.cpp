// Tests of the binary block form: exact bytes, round trips of a mixed tree, large and compressed blocks, and malformed
// input.
#include "Platform/Streams.h"
#include "TestSupport/BlockTreeFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace binaryformattests {

using namespace Bo_ns;

namespace {

using blocktree::TProbe;
using blocktree::TReadResult;

// The test tree with every number form and IDs that fit the 8-bit ID field.
class TNode : public vaqtest::TNode {
public:
    explicit TNode(IBlockObject* Parent = nullptr, uint32_t ID = 7)
        : vaqtest::TNode(Parent, ID, {.AllNumbers = true, .PackedID = 3, .LeafIDStep = 1}) {}
};

std::vector<uint8_t> WriteTree(TBlockObject& Root, uint32_t Flags, int16_t* Code = nullptr) {
    return blocktree::WriteTree<TBinaryFilter>(Root, Flags, Code);
}

TReadResult ReadTree(const std::vector<uint8_t>& Bytes, TBlockObject& Root, uint32_t Flags) {
    return blocktree::ReadTree<TBinaryFilter>(Bytes, Root, Flags);
}

} // namespace

TEST(BinaryFormat, TreeRoundTripsInNarrowAndWideFormsAndWritesIdenticalBytes) {
    for (uint32_t Flags : {uint32_t(bffCRC), uint32_t(bffCRC | bffWideStrings), uint32_t(bffNoStreamHeader)}) {
        SCOPED_TRACE(Flags);
        TNode Source;
        Source.Fill();
        int16_t Code = -1;
        const std::vector<uint8_t> First = WriteTree(Source, Flags, &Code);
        ASSERT_EQ(Code, 0);
        EXPECT_EQ(WriteTree(Source, Flags), First);

        TNode Copy(nullptr, 0);
        const TReadResult Read = ReadTree(First, Copy, Flags);
        ASSERT_EQ(Read.Code, 0) << Platform::Utf16ToUtf8(Read.Report);
        EXPECT_EQ(Copy.GetID(), 7u);
        EXPECT_EQ(Copy.U8, 0xA5);
        EXPECT_EQ(Copy.U16, 0xBEEF);
        EXPECT_EQ(Copy.U32, 0xDEADBEEFu);
        EXPECT_EQ(Copy.I8, -3);
        EXPECT_EQ(Copy.Char, u'Ω');
        EXPECT_EQ(Copy.I16, -1234);
        EXPECT_EQ(Copy.I32, -7654321);
        EXPECT_EQ(Copy.I64, -0x123456789ALL);
        EXPECT_EQ(Copy.Real, 3.25);
        EXPECT_TRUE(Copy.Flag);
        const bool Wide = (Flags & bffWideStrings) != 0;
        // Outside the wide form a character that code page 1252 lacks becomes "?".
        EXPECT_EQ(Copy.Narrow.GetStringRef(), Wide ? u"Mixer Ω € Desk" : u"Mixer ? € Desk");
        EXPECT_EQ(Copy.Long.GetStringRef(),
                  Source.Long.GetStringRef().substr(0, Wide ? 304 : 300) + (Wide ? u"" : u"?end"));
        ASSERT_EQ(Copy.Values->Size(), 3u);
        EXPECT_EQ((*Copy.Values)[1], 0xFFFFFFFFu);
        ASSERT_EQ(Copy.Leaves->Size(), 3u);
        EXPECT_EQ(Copy.Leaves->GetByIDTyped(3)->Number, 103u);
        EXPECT_EQ(Copy.Packed->Number, 0xCAFEu);
        EXPECT_EQ(Copy.Packed->Text.GetStringRef(), UnicodeString(90, u'z'));
        EXPECT_EQ(Copy.Packed->Nested->Number, 77u);
        EXPECT_EQ(Copy.Packed->Nested->Text.GetStringRef(), Wide ? u"inner Ω" : u"inner ?");
        // The copy writes the same bytes as the source when nothing was lost.
        if (Wide) {
            EXPECT_EQ(WriteTree(Copy, Flags), First);
        }
    }
}

TEST(BinaryFormat, WritesTheExactBytesOfHeaderBlocksValuesAndTrailer) {
    TProbe Probe(nullptr, 5);
    Probe.Step = blocktree::WordIntBoolStep;
    const std::vector<uint8_t> Bytes = WriteTree(Probe, bffCRC);
    const std::vector<uint8_t> Expected = {'T', 'S',  'T',  0,    0x01, 0x02, 0x03, 0x00, 0, 0, 0,
                                           0,   0x01, 0,    0,    0,    0,    0,    0,    0, 5, 0,
                                           0,   7,    0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE, 1};
    ASSERT_EQ(Bytes.size(), Expected.size() + 4);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin(), Bytes.end() - 4), Expected);
    const uint32_t Crc = crc32(0, Expected.data(), static_cast<uInt>(Expected.size()));
    EXPECT_EQ(Bytes[Bytes.size() - 4], Crc >> 24);
    EXPECT_EQ(Bytes[Bytes.size() - 1], Crc & 0xFF);
}

TEST(BinaryFormat, LargeBlocksAndTheSizeLimits) {
    struct TCase {
        uint32_t Size;
        bool Large;
        int16_t Code;
    };
    for (const TCase& C : {TCase{0xFFFF, false, 0}, TCase{0x10000, false, bfrBlockTooLarge}, TCase{0x012345, true, 0},
                           TCase{0x1000000, true, bfrBlockTooLarge}}) {
        SCOPED_TRACE(C.Size);
        TProbe Probe(nullptr, 9);
        if (C.Large)
            Probe.SetStateBit3();
        Platform::TMemoryStream Blob;
        std::vector<uint8_t> Data(C.Size, 0x5A);
        Blob.Write(Data.data(), C.Size);
        Probe.Step = [&](TBlockFilter* F) { return F->DoIO(u"Blob", &Blob); };
        int16_t Code = -1;
        const std::vector<uint8_t> Bytes = WriteTree(Probe, bffNoStreamHeader, &Code);
        EXPECT_EQ(Code, C.Code);
        if (C.Code != 0)
            continue;
        ASSERT_EQ(Bytes.size(), 4 + C.Size);
        EXPECT_EQ(Bytes[0], 9);
        EXPECT_EQ(Bytes[1], C.Large ? (C.Size >> 16) : 0);
        EXPECT_EQ(Bytes[2], (C.Size >> 8) & 0xFF);
        EXPECT_EQ(Bytes[3], C.Size & 0xFF);
        // Read back: the byte stream takes exactly the block's bytes.
        TProbe Back(nullptr, 0);
        if (C.Large)
            Back.SetStateBit3();
        Platform::TMemoryStream Target;
        Back.Step = [&](TBlockFilter* F) { return F->DoIO(u"Blob", &Target); };
        EXPECT_EQ(ReadTree(Bytes, Back, bffNoStreamHeader).Code, 0);
        EXPECT_EQ(Target.Size(), C.Size);
    }
}

TEST(BinaryFormat, WideTextWithTwoByteLengthAndIdsBeyondEightBits) {
    vaqtest::TLogCapture Log;
    TProbe Probe(nullptr, 300);
    TBVarString2 Text(UnicodeString(57, u'a'), 255, vsfBigSize);
    Probe.Step = [&](TBlockFilter* F) { return F->DoIO(u"Text", Text, nullptr); };
    const std::vector<uint8_t> Bytes = WriteTree(Probe, bffNoStreamHeader | bffWideStrings);
    ASSERT_EQ(Bytes.size(), 4u + 2 + 114);
    EXPECT_EQ(Bytes[0], 44); // 300 keeps its low 8 bits
    EXPECT_EQ(Bytes[4], 0x00);
    EXPECT_EQ(Bytes[5], 0x72);
    EXPECT_EQ(Log.With(u"does not fit the 8-bit ID field").size(), 1u);
}

TEST(BinaryFormat, ReadingCodesForShortLongAndForeignBlocks) {
    // Root block ID 1 holding a 2-byte value and a child block ID 5 with one byte.
    const std::vector<uint8_t> Bytes = {1, 0, 0, 7, 0x12, 0x34, 5, 0, 0, 1, 0xAB};
    struct TCase {
        const char* What;
        std::function<int16_t(TBlockFilter*)> Step;
        int16_t Code;
        int16_t ReadCode;
    };
    uint16_t Word = 0;
    uint32_t Wide = 0x11111111;
    const std::vector<TCase> Cases = {
        {"value after the end keeps the member (100)",
         [&](TBlockFilter* F) {
             F->DoIO(u"W", Word);
             uint8_t Skip[5];
             for (uint8_t& B : Skip)
                 F->DoIO(u"B", B);
             return F->DoIO(u"Late", Wide);
         },
         bfrMissing, bfrMissing},
        {"value that crosses the end (1003)",
         [&](TBlockFilter* F) {
             F->DoIO(u"W", Word);
             uint32_t First = 0;
             uint32_t Crossing = 0x22222222;
             F->DoIO(u"X", First);
             const int16_t Code = F->DoIO(u"X", Crossing);
             EXPECT_EQ(Crossing, 0x22222222u);
             return Code;
         },
         bfrOverlap, bfrOverlap},
        {"bytes left unread (101)", [&](TBlockFilter* F) { return F->DoIO(u"W", Word); }, bfrOK, bfrTooLong},
        {"child with another checked ID (2)",
         [&](TBlockFilter* F) {
             F->DoIO(u"W", Word);
             TProbe Child(nullptr, 0);
             IBlockObject* P = &Child;
             const int16_t Code = F->DoIONamedBO(u"Child", P, 6);
             EXPECT_EQ(F->PeekNextBlockID(), 5); // still at the header
             return Code;
         },
         bfrOtherID, bfrTooLong},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Wide = 0x11111111;
        TProbe Probe(nullptr, 0);
        Probe.Step = C.Step;
        const TReadResult Read = ReadTree(Bytes, Probe, bffNoStreamHeader);
        EXPECT_EQ(Probe.Last, C.Code);
        EXPECT_EQ(Word, 0x1234);
        EXPECT_EQ(Wide, 0x11111111u);
        EXPECT_EQ(Read.Code, C.ReadCode);
    }
}

TEST(BinaryFormat, EmptyChildBlockIsNotStreamedAndReadingGoesOn) {
    // Root with an empty child block (ID 2, size 0) and then one byte.
    const std::vector<uint8_t> Bytes = {1, 0, 0, 5, 2, 0, 0, 0, 0x42};
    TProbe Child(nullptr, 0);
    bool ChildStreamed = false;
    Child.Step = [&](TBlockFilter*) {
        ChildStreamed = true;
        return bfrOK;
    };
    uint8_t After = 0;
    TProbe Root(nullptr, 0);
    Root.Step = [&](TBlockFilter* F) {
        IBlockObject* P = &Child;
        F->DoIONamedBO(u"Child", P, 0);
        return F->DoIO(u"After", After);
    };
    EXPECT_EQ(ReadTree(Bytes, Root, bffNoStreamHeader).Code, 0);
    EXPECT_FALSE(ChildStreamed);
    EXPECT_EQ(Child.GetID(), 2u);
    EXPECT_EQ(After, 0x42);
}

TEST(BinaryFormat, BoolReadsAnyNonZeroByteAsTrue) {
    const std::vector<uint8_t> Bytes = {1, 0, 0, 3, 0, 1, 0x7F};
    bool Flags[3] = {true, false, false};
    TProbe Probe(nullptr, 0);
    Probe.Step = [&](TBlockFilter* F) {
        for (bool& B : Flags)
            F->DoIO(u"B", B);
        return F->GetResult();
    };
    ReadTree(Bytes, Probe, bffNoStreamHeader);
    EXPECT_FALSE(Flags[0]);
    EXPECT_TRUE(Flags[1]);
    EXPECT_TRUE(Flags[2]);
    uint8_t Raw = 0;
    std::memcpy(&Raw, &Flags[2], 1);
    EXPECT_EQ(Raw, 1);
}

TEST(BinaryFormat, ByteStreamValueReadsOnlyToTheBlockEnd) {
    // The root block holds a child (4 bytes of content) and a byte after it.
    const std::vector<uint8_t> Bytes = {1, 0, 0, 9, 2, 0, 0, 4, 1, 2, 3, 4, 0x99};
    Platform::TMemoryStream Target;
    TProbe Child(nullptr, 0);
    Child.Step = [&](TBlockFilter* F) { return F->DoIO(u"Blob", &Target); };
    uint8_t After = 0;
    TProbe Root(nullptr, 0);
    Root.Step = [&](TBlockFilter* F) {
        IBlockObject* P = &Child;
        F->DoIONamedBO(u"Child", P, 0);
        return F->DoIO(u"After", After);
    };
    EXPECT_EQ(ReadTree(Bytes, Root, bffNoStreamHeader).Code, 0);
    EXPECT_EQ(Target.Size(), 4);
    EXPECT_EQ(After, 0x99);
}

TEST(BinaryFormat, SeekToChildIdFindsSkipsAndAlwaysAdvances) {
    // Root content: child 3 (empty), child 4 (1 byte), child 9 (1 byte).
    const std::vector<uint8_t> Bytes = {1, 0, 0, 14, 3, 0, 0, 0, 4, 0, 0, 1, 0xAA, 9, 0, 0, 1, 0xBB};
    bool Found9 = false;
    bool Found0 = false;
    bool Found5 = true;
    int32_t AfterMiss = -1;
    TProbe Root(nullptr, 0);
    Root.Step = [&](TBlockFilter* F) {
        Found0 = F->SeekToChildID(0);
        Found5 = F->SeekToChildID(5);
        AfterMiss = F->PeekNextBlockID();
        Found9 = F->SeekToChildID(9);
        uint8_t Value = 0;
        TProbe Child(nullptr, 0);
        Child.Step = [&](TBlockFilter* G) { return G->DoIO(u"V", Value); };
        IBlockObject* P = &Child;
        F->DoIONamedBO(u"Nine", P, 9);
        EXPECT_EQ(Value, 0xBB);
        return F->GetResult();
    };
    ReadTree(Bytes, Root, bffNoStreamHeader);
    EXPECT_TRUE(Found0);
    EXPECT_FALSE(Found5);
    EXPECT_EQ(AfterMiss, 3);
    EXPECT_TRUE(Found9);
}

TEST(BinaryFormat, CompressedChildWithEmptyContentWritesLengthZeroAndAZlibStream) {
    TProbe Child(nullptr, 2);
    const uint16_t Compressed = 0x2;
    Child.SetIOParam(&Compressed);
    TProbe Root(nullptr, 1);
    Root.Step = [&](TBlockFilter* F) {
        IBlockObject* P = &Child;
        return F->DoIONamedBO(u"Child", P, 0);
    };
    const std::vector<uint8_t> Bytes = WriteTree(Root, bffNoStreamHeader);
    ASSERT_GE(Bytes.size(), 16u);
    EXPECT_EQ(Bytes[5], 0x2);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin() + 8, Bytes.begin() + 12), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Bytes[12], 0x78); // zlib header
    EXPECT_EQ(ReadTree(Bytes, Root, bffNoStreamHeader).Code, 0);
}

// Malformed input never crashes or hangs and always gives an error code with a message.
TEST(BinaryFormat, MalformedInputGivesAnErrorCodeAndAMessage) {
    TNode Source;
    Source.Fill();
    const std::vector<uint8_t> Good = WriteTree(Source, 0);
    {
        TNode Check(nullptr, 0);
        ASSERT_EQ(ReadTree(Good, Check, 0).Code, 0);
    }
    auto ExpectError = [](const std::vector<uint8_t>& Bytes, uint32_t Flags, const std::string& What) {
        blocktree::ExpectReadError<TBinaryFilter, TNode>(Bytes, Flags, What);
    };
    // Truncation at every offset.
    blocktree::ExpectEveryTruncationFails<TBinaryFilter, TNode>(Good);

    // Find the compressed child's block: the block with option 0x2 after the leaves.
    size_t Packed = 0;
    for (size_t I = 20; I + 8 < Good.size(); ++I)
        if (Good[I] == 3 && Good[I + 1] == 0x2) {
            Packed = I;
            break;
        }
    ASSERT_GT(Packed, 0u);
    const auto Patched = [&](size_t At, std::initializer_list<uint8_t> Values) {
        return blocktree::Patched(Good, At, Values);
    };
    ExpectError(Patched(22, {0xFF, 0xFF}), 0, "root size beyond the stream");
    ExpectError(Patched(Packed + 2, {0xFF, 0xFF}), 0, "child size beyond its parent");
    ExpectError(Patched(Packed + 4, {0xFF, 0xFF, 0xFF, 0xFF}), 0, "stated length 4 GiB");
    ExpectError(Patched(Packed + 4, {0x00, 0x10, 0x00, 0x00}), 0, "stated length above 1032 times");
    ExpectError(Patched(Packed + 4, {0x00, 0x00, 0x00, 0x01}), 0, "stated length too short");
    ExpectError(Patched(Packed + 10, {0x00, 0x00, 0x00}), 0, "broken zlib stream");
    ExpectError(Patched(Packed + 2, {0x00, 0x02}), 0, "compressed block below 4 bytes");
    // The compression bit on a plain block: the leaves' vector block.
    size_t Leaves = 0;
    for (size_t I = 20; I + 4 < Good.size(); ++I)
        if (Good[I] == 2 && Good[I + 1] == 0 && Good[I + 4] == 1) {
            Leaves = I;
            break;
        }
    ASSERT_GT(Leaves, 0u);
    ExpectError(Patched(Leaves + 1, {0x02}), 0, "compression bit on a plain block");
    // CRC trailer: a stream shorter than the trailer and a wrong checksum.
    blocktree::ExpectBadTrailersFail<TBinaryFilter, TNode>(Source);
    // Zero-size and oversized root blocks without a header.
    ExpectError({1, 0, 0xFF, 0xFF, 1}, bffNoStreamHeader, "root beyond stream");
}

// Random byte flips of a good stream: any outcome but a crash or a hang.
TEST(BinaryFormat, ByteFlipsNeverCrash) {
    TNode Source;
    Source.Fill();
    const std::vector<uint8_t> Good = WriteTree(Source, 0);
    uint32_t Seed = 12345;
    for (int Round = 0; Round < 400; ++Round) {
        std::vector<uint8_t> Bytes = Good;
        for (int Flip = 0; Flip < 3; ++Flip) {
            Seed = Seed * 1103515245u + 12345u;
            Bytes[(Seed >> 8) % Bytes.size()] ^= static_cast<uint8_t>(Seed >> 24 | 1);
        }
        TNode Target(nullptr, 0);
        const TReadResult Read = ReadTree(Bytes, Target, 0);
        if (Read.Code >= bfrFirstError) {
            EXPECT_EQ(Read.Report.find(u"NO messages"), UnicodeString::npos);
        }
    }
}

TEST(BinaryFormat, LongestTwoByteLengthValueFitsTheRun) {
    TProbe Probe(nullptr, 1);
    Probe.SetStateBit3();
    TBVarString2 Text(UnicodeString(65535, u'q'), 65535, vsfBigSize);
    Probe.Step = [&](TBlockFilter* F) { return F->DoIO(u"Text", Text, nullptr); };
    int16_t Code = -1;
    const std::vector<uint8_t> Bytes = WriteTree(Probe, bffNoStreamHeader, &Code);
    ASSERT_EQ(Code, 0);
    ASSERT_EQ(Bytes.size(), 4u + 2 + 65535);
    TBVarString2 Back(UnicodeString(), 65535, vsfBigSize);
    TProbe Reader(nullptr, 0);
    Reader.SetStateBit3();
    Reader.Step = [&](TBlockFilter* F) { return F->DoIO(u"Text", Back, nullptr); };
    EXPECT_EQ(ReadTree(Bytes, Reader, bffNoStreamHeader).Code, 0);
    EXPECT_EQ(Back.GetStringRef(), Text.GetStringRef());
}

TEST(BinaryFormat, ValueWithAKeyIsStreamedOnce) {
    uint32_t Dummy = 0;
    THexNum<unsigned int> Shared(0xAABBCCDD);
    TProbe Probe(nullptr, 1);
    Probe.Step = [&](TBlockFilter* F) {
        F->DoIO(u"A", Shared, &Dummy);
        return F->DoIO(u"B", Shared, &Dummy);
    };
    const std::vector<uint8_t> Bytes = WriteTree(Probe, bffNoStreamHeader);
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{1, 0, 0, 4, 0xAA, 0xBB, 0xCC, 0xDD}));
}

TEST(BinaryFormat, HeaderlessChildLiesInlineInItsParent) {
    TProbe Child(nullptr, 2);
    const uint16_t NoHeader = 0x1;
    Child.SetIOParam(&NoHeader);
    uint16_t Inline = 0x0102;
    Child.Step = [&](TBlockFilter* F) { return F->DoIO(u"Inline", Inline); };
    uint8_t After = 0x33;
    TProbe Root(nullptr, 1);
    Root.Step = [&](TBlockFilter* F) {
        IBlockObject* P = &Child;
        F->DoIONamedBO(u"Child", P, 0);
        return F->DoIO(u"After", After);
    };
    const std::vector<uint8_t> Bytes = WriteTree(Root, bffNoStreamHeader);
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{1, 0, 0, 3, 0x01, 0x02, 0x33}));
    Inline = 0;
    After = 0;
    EXPECT_EQ(ReadTree(Bytes, Root, bffNoStreamHeader).Code, 0);
    EXPECT_EQ(Inline, 0x0102);
    EXPECT_EQ(After, 0x33);
}

} // namespace binaryformattests
