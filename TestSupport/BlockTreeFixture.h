// A test tree of block objects and write/read helpers shared by the tests of the wider binary forms.
#pragma once

#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "TestSupport/FormatTestSupport.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace blocktree {

using namespace Bo_ns;

using formattest::BytesOf;
using formattest::Load;
using formattest::Patched;
using formattest::U32At;
using vaqtest::TLeaf;
using vaqtest::TLeafVector;
using vaqtest::TNode;

// Compares a copy with a filled source; Wide tells whether characters outside code page 1252 survive.
inline void ExpectCopyOf(TNode& Copy, TNode& Source, bool Wide) {
    EXPECT_EQ(Copy.GetID(), Source.GetID());
    EXPECT_EQ(Copy.U8, 0xA5);
    EXPECT_EQ(Copy.U32, 0xDEADBEEFu);
    EXPECT_EQ(Copy.I64, -0x123456789ALL);
    EXPECT_EQ(Copy.Real, 3.25);
    EXPECT_TRUE(Copy.Flag);
    EXPECT_EQ(Copy.Narrow.GetStringRef(), Wide ? u"Mixer Ω € Desk" : u"Mixer ? € Desk");
    EXPECT_EQ(Copy.Long.GetStringRef(),
              Source.Long.GetStringRef().substr(0, Wide ? 304 : 300) + (Wide ? u"" : u"?end"));
    ASSERT_EQ(Copy.Values->Size(), 3u);
    EXPECT_EQ((*Copy.Values)[1], 0xFFFFFFFFu);
    ASSERT_EQ(Copy.Leaves->Size(), 3u);
    ASSERT_NE(Copy.Leaves->GetByIDTyped(3000), nullptr);
    EXPECT_EQ(Copy.Leaves->GetByIDTyped(3000)->Number, 103u);
    EXPECT_EQ(Copy.Packed->GetID(), 0x303u);
    EXPECT_EQ(Copy.Packed->Number, 0xCAFEu);
    EXPECT_EQ(Copy.Packed->Text.GetStringRef(), UnicodeString(90, u'z'));
    EXPECT_EQ(Copy.Packed->Nested->Number, 77u);
    EXPECT_EQ(Copy.Packed->Nested->Text.GetStringRef(), Wide ? u"inner Ω" : u"inner ?");
}

// A block object that streams what the test chooses.
class TProbe : public TBlockObject {
public:
    explicit TProbe(IBlockObject* Parent = nullptr, uint32_t ID = 1, uint16_t BlockFlags = 0)
        : TBlockObject(Parent, ID, false, BlockFlags) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Last = Step ? Step(Filter) : int16_t(bfrOK);
        return Last;
    }
    std::function<int16_t(TBlockFilter*)> Step;
    int16_t Last = -1;
};

inline const TBlockFilterVersion TestVersion(0x01020300, 0x01000000, 0, 0x01000000);

template <class TFilter>
std::vector<uint8_t> WriteTree(TBlockObject& Root, uint32_t Flags, int16_t* Code = nullptr) {
    Platform::TMemoryStream Stream;
    {
        TFilter Filter(&Stream, Flags | bffKeepWriteTime, &TestVersion);
        const int16_t Result = Filter.Write(u"TST", &Root);
        if (Code != nullptr)
            *Code = Result;
    }
    return BytesOf(Stream);
}

struct TReadResult {
    int16_t Code;
    int16_t WorstState;
    UnicodeString Report;
};

template <class TFilter>
TReadResult ReadTree(const std::vector<uint8_t>& Bytes, TBlockObject& Root, uint32_t Flags) {
    Platform::TMemoryStream Stream;
    Load(Stream, Bytes);
    TFilter Filter(&Stream, Flags, &TestVersion);
    TReadResult Result;
    Result.Code = Filter.Read(u"TST", &Root, true);
    Result.WorstState = Filter.GetWorstMessage()->IOState;
    Filter.GetMessagesText(Result.Report);
    return Result;
}

// Every truncation of a good stream and the given patched copies must fail with a code of 999
// or more, as the worst message, with a message text. TTarget is the tree read into.
template <class TFilter, class TTarget = TNode>
void ExpectReadError(const std::vector<uint8_t>& Bytes, uint32_t Flags, const std::string& What) {
    SCOPED_TRACE(What);
    TTarget Target(nullptr, 0);
    const TReadResult Read = ReadTree<TFilter>(Bytes, Target, Flags);
    EXPECT_GE(Read.Code, bfrFirstError);
    EXPECT_EQ(Read.WorstState, Read.Code);
    EXPECT_EQ(Read.Report.find(u"NO messages"), UnicodeString::npos);
}

// The filled tree written with each of checksum, checksum and wide texts, and no header: the same
// bytes twice, a copy read back intact, and in the wide form the copy writes the same bytes.
// CheckBytes, when given, looks at each first write.
template <class TFilter>
void ExpectTreeRoundTrips(const std::function<void(const std::vector<uint8_t>&, uint32_t)>& CheckBytes = {}) {
    for (uint32_t Flags : {uint32_t(bffCRC), uint32_t(bffCRC | bffWideStrings), uint32_t(bffNoStreamHeader)}) {
        SCOPED_TRACE(Flags);
        TNode Source;
        Source.Fill();
        int16_t Code = -1;
        const std::vector<uint8_t> First = WriteTree<TFilter>(Source, Flags, &Code);
        ASSERT_EQ(Code, 0);
        EXPECT_EQ(WriteTree<TFilter>(Source, Flags), First);
        if (CheckBytes)
            CheckBytes(First, Flags);

        TNode Copy(nullptr, 0);
        const TReadResult Read = ReadTree<TFilter>(First, Copy, Flags);
        ASSERT_EQ(Read.Code, 0) << Platform::Utf16ToUtf8(Read.Report);
        const bool Wide = (Flags & bffWideStrings) != 0;
        ExpectCopyOf(Copy, Source, Wide);
        if (Wide) {
            EXPECT_EQ(WriteTree<TFilter>(Copy, Flags), First);
        }
    }
}

// A step that streams a word 0x1234, a 32-bit -2 and a true: a small root with known bytes.
inline int16_t WordIntBoolStep(TBlockFilter* F) {
    uint16_t W = 0x1234;
    int32_t I = -2;
    bool B = true;
    F->DoIO(u"W", W);
    F->DoIO(u"I", I);
    return F->DoIO(u"B", B);
}

// A root step that reads a word, then asks for a child under AskedID and keeps the ID it then peeks.
inline std::function<int16_t(TBlockFilter*)> WordThenForeignChildStep(uint16_t& Word, int32_t& Peeked,
                                                                      int32_t AskedID) {
    return [&Word, &Peeked, AskedID](TBlockFilter* F) {
        F->DoIO(u"W", Word);
        TProbe Child(nullptr, 0);
        IBlockObject* P = &Child;
        const int16_t Code = F->DoIONamedBO(u"Child", P, AskedID);
        Peeked = F->PeekNextBlockID();
        return Code;
    };
}

// Every truncation of a good stream fails.
template <class TFilter, class TTarget = TNode>
void ExpectEveryTruncationFails(const std::vector<uint8_t>& Good) {
    for (size_t Length = 0; Length < Good.size(); ++Length)
        ExpectReadError<TFilter, TTarget>(std::vector<uint8_t>(Good.begin(), Good.begin() + Length), 0,
                                          "truncated at " + std::to_string(Length));
}

// A stream shorter than the checksum trailer and a stream with a wrong checksum fail.
template <class TFilter, class TTarget = TNode>
void ExpectBadTrailersFail(TTarget& Source) {
    ExpectReadError<TFilter, TTarget>({1, 2, 3}, bffCRC, "shorter than the trailer");
    std::vector<uint8_t> Crc = WriteTree<TFilter>(Source, bffCRC);
    Crc.back() ^= 1;
    ExpectReadError<TFilter, TTarget>(Crc, bffCRC, "wrong checksum");
}

// A writer with bffContinued leaves the trailer to its destructor: exactly one, and the stream reads
// back with checksums.
template <class TFilter>
void ExpectContinuedWriterAppendsOneTrailer() {
    TNode Source;
    Source.Fill();
    const std::vector<uint8_t> Plain = WriteTree<TFilter>(Source, 0);
    const std::vector<uint8_t> Continued = WriteTree<TFilter>(Source, bffContinued);
    ASSERT_EQ(Continued.size(), Plain.size() + 4);
    TNode Copy(nullptr, 0);
    EXPECT_EQ(ReadTree<TFilter>(Continued, Copy, bffCRC).Code, 0);
}

} // namespace blocktree
