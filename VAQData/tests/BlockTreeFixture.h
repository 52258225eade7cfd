// A test tree of block objects and write/read helpers shared by the tests of the wider binary forms.
#pragma once

#include "Platform/Streams.h"
#include "VAQData/BOVector.h"
#include "VAQData/BVVector.h"
#include "VAQData/BVarString.h"
#include "VAQData/BVarString2.h"
#include "VAQData/BlockMsg.h"
#include "VAQData/BlockObject.h"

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

// A leaf with a number and a text; may hold a nested leaf.
class TLeaf : public TBlockObject {
public:
    explicit TLeaf(IBlockObject* Parent, uint32_t ID = 0) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Number", Number);
        Filter->DoIO(u"Text", Text, nullptr);
        if (Nested != nullptr) {
            IBlockObject* Child = Nested;
            Filter->DoIONamedBO(u"Nested", Child, 0);
        }
        return Filter->GetResult();
    }
    uint32_t Number = 0;
    TBVarString<100> Text;
    TLeaf* Nested = nullptr;
};

class TLeafVector : public TBOVector<TLeaf, 0, 0> {
public:
    explicit TLeafVector(IBlockObject* Parent, uint32_t ID) : TBOVector<TLeaf, 0, 0>(Parent, ID, u"Leaf") {}
    IBlockObject* CreateElement() override {
        auto* Leaf = new TLeaf(this);
        Leaf->SetBlockFlags(ElementFlags);
        return Leaf;
    }
    // Block flags of the elements created while reading.
    uint16_t ElementFlags = 0;
};

// Numbers, a narrow and a wide text, a value vector, an object vector and a compressed child
// holding a nested child. The IDs go beyond 8 bits so the wider ID fields are exercised.
class TNode : public TBlockObject {
public:
    explicit TNode(IBlockObject* Parent = nullptr, uint32_t ID = 0x1234) : TBlockObject(Parent, ID) {
        Values = new TBVVector<unsigned int>(this, 1, u"Value");
        Leaves = new TLeafVector(this, 2);
        Packed = new TLeaf(this, 0x303);
        const uint16_t Compressed = 0x2;
        Packed->SetIOParam(&Compressed);
        Packed->Nested = new TLeaf(Packed, 4);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"U8", U8);
        Filter->DoIO(u"U32", U32);
        Filter->DoIO(u"I64", I64);
        Filter->DoIO(u"Real", Real);
        Filter->DoIO(u"Flag", Flag);
        Filter->DoIO(u"Narrow", Narrow, nullptr);
        Filter->DoIO(u"Long", Long, nullptr);
        IBlockObject* Child = Values;
        Filter->DoIONamedBO(u"Values", Child, 0);
        Child = Leaves;
        Filter->DoIONamedBO(u"Leaves", Child, 0);
        Child = Packed;
        Filter->DoIONamedBO(u"Packed", Child, 0);
        return Filter->GetResult();
    }
    // Block flags for every object below the root.
    void SetChildFlags(uint16_t Flags) {
        Values->SetBlockFlags(Flags);
        Leaves->SetBlockFlags(Flags);
        Leaves->ElementFlags = Flags;
        Packed->SetBlockFlags(Flags);
        Packed->Nested->SetBlockFlags(Flags);
    }
    void Fill() {
        U8 = 0xA5;
        U32 = 0xDEADBEEF;
        I64 = -0x123456789ALL;
        Real = 3.25;
        Flag = true;
        Narrow.SetText(u"Mixer Ω € Desk");
        Long.SetText(UnicodeString(300, u'x') + u"Ωend");
        for (unsigned V : {1u, 0xFFFFFFFFu, 42u})
            Values->Insert(InvalidIndex, V);
        for (uint32_t I = 1; I <= 3; ++I) {
            TLeaf* L = Leaves->AddTyped();
            L->SetID(I * 1000, sidNotify);
            L->Number = 100 + I;
            L->Text.SetText(u"leaf");
        }
        Packed->Number = 0xCAFE;
        Packed->Text.SetText(UnicodeString(90, u'z'));
        Packed->Nested->Number = 77;
        Packed->Nested->Text.SetText(u"inner Ω");
    }
    // Compares with a filled source; Wide tells whether characters outside code page 1252 survive.
    void ExpectCopyOf(TNode& Source, bool Wide) {
        EXPECT_EQ(GetID(), Source.GetID());
        EXPECT_EQ(U8, 0xA5);
        EXPECT_EQ(U32, 0xDEADBEEFu);
        EXPECT_EQ(I64, -0x123456789ALL);
        EXPECT_EQ(Real, 3.25);
        EXPECT_TRUE(Flag);
        EXPECT_EQ(Narrow.GetStringRef(), Wide ? u"Mixer Ω € Desk" : u"Mixer ? € Desk");
        EXPECT_EQ(Long.GetStringRef(),
                  Source.Long.GetStringRef().substr(0, Wide ? 304 : 300) + (Wide ? u"" : u"?end"));
        ASSERT_EQ(Values->Size(), 3u);
        EXPECT_EQ((*Values)[1], 0xFFFFFFFFu);
        ASSERT_EQ(Leaves->Size(), 3u);
        ASSERT_NE(Leaves->GetByIDTyped(3000), nullptr);
        EXPECT_EQ(Leaves->GetByIDTyped(3000)->Number, 103u);
        EXPECT_EQ(Packed->GetID(), 0x303u);
        EXPECT_EQ(Packed->Number, 0xCAFEu);
        EXPECT_EQ(Packed->Text.GetStringRef(), UnicodeString(90, u'z'));
        EXPECT_EQ(Packed->Nested->Number, 77u);
        EXPECT_EQ(Packed->Nested->Text.GetStringRef(), Wide ? u"inner Ω" : u"inner ?");
    }

    uint8_t U8 = 0;
    uint32_t U32 = 0;
    int64_t I64 = 0;
    double Real = 0;
    bool Flag = false;
    TBVarString<100> Narrow;
    TBVarString2 Long{UnicodeString(), 4096, vsfBigSize};
    TBVVector<unsigned int>* Values;
    TLeafVector* Leaves;
    TLeaf* Packed;
};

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
