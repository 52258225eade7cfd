// The test tree of the text block forms: the shared block tree with an optional look-ahead block, a stream, an id path
// and edge values.
#pragma once

#include "Platform/Streams.h"
#include "TestSupport/BlockTreeFixture.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Identifiers/UID.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace texttree {

using namespace Bo_ns;
using blocktree::TestVersion;
using vaqtest::TNode;
using vaqtest::TNodeShape;

// A block read only when the look-ahead shows its id.
class TOptional : public TBlockObject {
public:
    explicit TOptional(IBlockObject* Parent, uint32_t ID = 13) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->DoIO(u"Value", Value); }
    uint32_t Value = 0;
};

class TTextTree : public TBlockObject {
public:
    explicit TTextTree(IBlockObject* Parent = nullptr, uint32_t ID = 0x77)
        : TBlockObject(Parent, ID), Path(this, 5), Bytes(new TBlockStream(this, 21)) {
        Node = new TNode(this, 0x1234, TNodeShape{true});
        Optional = new TOptional(this);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"I8", I8);
        Filter->DoIO(u"I64", I64);
        Filter->DoIO(u"Char", Char);
        Filter->DoIO(u"Tenth", Tenth);
        Filter->DoIO(u"NegZero", NegZero);
        Filter->DoIO(u"Huge", Huge);
        Filter->DoIO(u"Narrow", Narrow, nullptr);
        Filter->DoIO(u"Wide", Wide, nullptr);
        IBlockObject* Child = Node;
        Filter->DoIONamedBO(u"Node", Child, 0);
        if (Filter->GetState() == bfsWriting ? HasOptional : Filter->PeekNextBlockID() == 13) {
            Child = Optional;
            Filter->DoIONamedBO(u"Optional", Child, 13);
            HasOptional = true;
        }
        Child = Bytes;
        Filter->DoIONamedBO(u"Bytes", Child, 0);
        Child = &Path;
        Filter->DoIONamedBO(u"Path", Child, 0);
        return Filter->GetResult();
    }
    void Fill() {
        Node->Fill();
        HasOptional = true;
        Optional->Value = 4711;
        I8 = -1;
        I64 = 1;
        Char = 0xE9;
        Tenth = 0.1;
        NegZero = -0.0;
        Huge = 1e308;
        Narrow.SetText(u"plain text");
        Wide.SetText(u"Ωmega – wide € \U0001F3B5");
        std::vector<uint8_t> Data(300);
        for (size_t I = 0; I < Data.size(); ++I)
            Data[I] = static_cast<uint8_t>(I * 7);
        Bytes->GetStream()->SetSize(0);
        Bytes->GetStream()->Write(Data.data(), static_cast<int64_t>(Data.size()));
        for (unsigned ID : {3u, 400u, 65535u})
            Path.Insert(InvalidIndex, ID);
    }
    int8_t I8 = 0;
    int64_t I64 = 0;
    char16_t Char = 0;
    double Tenth = 0, NegZero = 0, Huge = 0;
    TBVarString<100> Narrow;
    TBVarString2 Wide{UnicodeString(), 400, vsfBigSize};
    TNode* Node;
    TOptional* Optional;
    bool HasOptional = false;
    TUID Path;
    TBlockStream* Bytes;
};

template <class TFilter>
std::vector<uint8_t> Write(TBlockObject& Root, uint32_t Flags, int16_t* Code = nullptr) {
    Platform::TMemoryStream Stream;
    TFilter Filter(&Stream, Flags | bffKeepWriteTime, &TestVersion);
    const int16_t Result = Filter.Write(u"TST", &Root);
    if (Code != nullptr)
        *Code = Result;
    return formattest::BytesOf(Stream);
}

struct TRead {
    int16_t Code = -1;
    UnicodeString Report;
};

template <class TFilter>
TRead Read(const std::vector<uint8_t>& Bytes, TBlockObject& Root, uint32_t Flags) {
    Platform::TMemoryStream Stream;
    formattest::Load(Stream, Bytes);
    TFilter Filter(&Stream, Flags, &TestVersion);
    TRead Result;
    Result.Code = Filter.Read(u"TST", &Root, true);
    Filter.GetMessagesText(Result.Report);
    return Result;
}

// A document of the form and whether it must read: one that reads gives the value "V" = 3, one that must not
// reads with an error code.
struct TDocumentCase {
    std::string Document;
    bool Read;
};

// Reads each case's document through the form's probe reader (document, step) and checks the outcome.
template <class TProbe>
void ExpectDocumentCases(std::initializer_list<TDocumentCase> Cases, TProbe&& ReadProbe) {
    for (const TDocumentCase& Case : Cases) {
        SCOPED_TRACE(Case.Document);
        uint32_t V = 0;
        const TRead R = ReadProbe(Case.Document, [&](TBlockFilter* F) { return F->DoIO(u"V", V); });
        if (Case.Read) {
            EXPECT_EQ(R.Code, 0) << Platform::Utf16ToUtf8(R.Report);
            EXPECT_EQ(V, 3u);
        } else {
            EXPECT_GE(R.Code, bfrFirstError);
        }
    }
}

inline std::vector<uint8_t> Bytes(std::string_view Text) {
    return std::vector<uint8_t>(Text.begin(), Text.end());
}

inline std::string Text(const std::vector<uint8_t>& Bytes) {
    return std::string(Bytes.begin(), Bytes.end());
}

// A UTF-16LE document with byte-order mark as UTF-8 text.
inline std::string Utf16LEToUtf8(const std::vector<uint8_t>& Bytes) {
    std::u16string Wide16;
    for (size_t I = 2; I + 1 < Bytes.size(); I += 2)
        Wide16 += static_cast<char16_t>(Bytes[I] | (Bytes[I + 1] << 8));
    return Platform::Utf16ToUtf8(Wide16);
}

inline std::vector<uint8_t> Utf8ToUtf16LE(std::string_view Text) {
    std::u16string Wide16 = UnicodeString::FromUtf8(Text);
    std::vector<uint8_t> Out = {0xFF, 0xFE};
    for (char16_t C : Wide16) {
        Out.push_back(static_cast<uint8_t>(C));
        Out.push_back(static_cast<uint8_t>(C >> 8));
    }
    return Out;
}

// binary32 -> text form -> binary32 gives the first bytes again.
template <class TBinary, class TText>
void ExpectBinaryTextBinary(uint32_t Flags) {
    TTextTree Source;
    Source.Fill();
    int16_t Code = -1;
    const std::vector<uint8_t> First = Write<TBinary>(Source, Flags, &Code);
    ASSERT_EQ(Code, 0);

    TTextTree Between(nullptr, 0);
    ASSERT_EQ(Read<TBinary>(First, Between, Flags).Code, 0);
    ASSERT_TRUE(Between.HasOptional);
    const std::vector<uint8_t> TextBytes = Write<TText>(Between, Flags, &Code);
    ASSERT_EQ(Code, 0);

    TTextTree Back(nullptr, 0);
    const TRead Again = Read<TText>(TextBytes, Back, Flags);
    ASSERT_EQ(Again.Code, 0) << Platform::Utf16ToUtf8(Again.Report);
    EXPECT_TRUE(Back.HasOptional);
    EXPECT_EQ(Back.Optional->Value, 4711u);
    EXPECT_EQ(Back.I8, -1);
    EXPECT_EQ(Back.I64, 1);
    EXPECT_EQ(Back.Char, 0xE9);
    EXPECT_EQ(Back.Tenth, 0.1);
    EXPECT_TRUE(std::signbit(Back.NegZero));
    EXPECT_EQ(Back.Huge, 1e308);
    EXPECT_EQ(Back.Wide.GetStringRef(), Between.Wide.GetStringRef());
    if ((Flags & bffWideStrings) != 0) {
        EXPECT_EQ(Back.Wide.GetStringRef(), Source.Wide.GetStringRef());
    }
    EXPECT_EQ(Back.Bytes->GetStream()->Size(), 300);
    EXPECT_EQ(Write<TBinary>(Back, Flags), First);
}

// Two values and two child blocks of one name, written and read back: both, in order, with their ids.
template <class TFilter>
void ExpectRepeatedNamesReadBack() {
    blocktree::TProbe Root(nullptr, 5), A(nullptr, 1), B(nullptr, 2);
    uint32_t First = 11, Second = 22;
    A.Step = [&](TBlockFilter* F) { return F->DoIO(u"N", First); };
    B.Step = [&](TBlockFilter* F) { return F->DoIO(u"N", Second); };
    Root.Step = [&](TBlockFilter* F) {
        uint32_t X = 1, Y = 2;
        F->DoIO(u"X", X);
        F->DoIO(u"X", Y);
        IBlockObject* Object = &A;
        F->DoIONamedBO(u"Kid", Object, 0);
        Object = &B;
        return F->DoIONamedBO(u"Kid", Object, 0);
    };
    int16_t Code = -1;
    const std::vector<uint8_t> Bytes = Write<TFilter>(Root, bffNoStreamHeader, &Code);
    ASSERT_EQ(Code, 0);
    uint32_t X1 = 0, X2 = 0, N1 = 0, N2 = 0;
    blocktree::TProbe Back(nullptr, 0), C(nullptr, 0), D(nullptr, 0);
    C.Step = [&](TBlockFilter* F) { return F->DoIO(u"N", N1); };
    D.Step = [&](TBlockFilter* F) { return F->DoIO(u"N", N2); };
    Back.Step = [&](TBlockFilter* F) {
        F->DoIO(u"X", X1);
        F->DoIO(u"X", X2);
        IBlockObject* Object = &C;
        F->DoIONamedBO(u"Kid", Object, 0);
        Object = &D;
        return F->DoIONamedBO(u"Kid", Object, 0);
    };
    EXPECT_EQ(Read<TFilter>(Bytes, Back, bffNoStreamHeader).Code, 0);
    EXPECT_EQ(X1, 1u);
    EXPECT_EQ(X2, 2u);
    EXPECT_EQ(N1, 11u);
    EXPECT_EQ(N2, 22u);
    EXPECT_EQ(C.GetID(), 1u);
    EXPECT_EQ(D.GetID(), 2u);
}

} // namespace texttree
