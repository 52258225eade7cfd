// A test tree of block objects and write/read helpers shared by the tests of the wider binary forms.
#pragma once

#include "Platform/Streams.h"
#include "VAQData/BOVector.h"
#include "VAQData/BVVector.h"
#include "VAQData/BVarString.h"
#include "VAQData/BVarString2.h"
#include "VAQData/BlockMsg.h"
#include "VAQData/BlockObject.h"
#include "TestSupport/BlockTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace blocktree {

using namespace Bo_ns;

inline std::vector<uint8_t> BytesOf(Platform::TMemoryStream& Stream) {
    std::vector<uint8_t> Bytes(static_cast<size_t>(Stream.Size()));
    if (!Bytes.empty())
        std::memcpy(Bytes.data(), Stream.Memory(), Bytes.size());
    return Bytes;
}

inline void Load(Platform::TMemoryStream& Stream, const std::vector<uint8_t>& Bytes) {
    Stream.SetSize(0);
    if (!Bytes.empty())
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
}

inline uint32_t U32At(const std::vector<uint8_t>& Bytes, size_t At) {
    return uint32_t{Bytes[At]} << 24 | uint32_t{Bytes[At + 1]} << 16 | uint32_t{Bytes[At + 2]} << 8 | Bytes[At + 3];
}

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
// or more, as the worst message, with a message text.
template <class TFilter>
void ExpectReadError(const std::vector<uint8_t>& Bytes, uint32_t Flags, const std::string& What) {
    SCOPED_TRACE(What);
    TNode Target(nullptr, 0);
    const TReadResult Read = ReadTree<TFilter>(Bytes, Target, Flags);
    EXPECT_GE(Read.Code, bfrFirstError);
    EXPECT_EQ(Read.WorstState, Read.Code);
    EXPECT_EQ(Read.Report.find(u"NO messages"), UnicodeString::npos);
}

inline std::vector<uint8_t> Patched(const std::vector<uint8_t>& Good, size_t At, std::initializer_list<uint8_t> Values) {
    std::vector<uint8_t> Bytes = Good;
    size_t I = At;
    for (uint8_t V : Values)
        Bytes.at(I++) = V;
    return Bytes;
}

} // namespace blocktree
