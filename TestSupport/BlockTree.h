// Test trees of block objects: a node with numbers, narrow and wide texts, a value vector, an object vector and a
// compressed child; the channel leaves of large projects.
#pragma once

#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString.h"
#include "VAQData/Values/BVarString2.h"

#include <cstdint>

namespace vaqtest {

using namespace Bo_ns;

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

// The layout of a TNode. The defaults give IDs beyond 8 bits so the wider ID fields are exercised;
// a form with an 8-bit ID field wants small IDs.
struct TNodeShape {
    bool AllNumbers = false; // also streams the 16-bit, 8-bit signed, character and 32-bit signed numbers
    uint32_t PackedID = 0x303;
    uint32_t LeafIDStep = 1000;
};

// Numbers, a narrow and a wide text, a value vector, an object vector and a compressed child
// holding a nested child.
class TNode : public TBlockObject {
public:
    explicit TNode(IBlockObject* Parent = nullptr, uint32_t ID = 0x1234, TNodeShape Shape = {})
        : TBlockObject(Parent, ID), FShape(Shape) {
        Values = new TBVVector<unsigned int>(this, 1, u"Value");
        Leaves = new TLeafVector(this, 2);
        Packed = new TLeaf(this, Shape.PackedID);
        const uint16_t Compressed = 0x2;
        Packed->SetIOParam(&Compressed);
        Packed->Nested = new TLeaf(Packed, 4);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"U8", U8);
        if (FShape.AllNumbers)
            Filter->DoIO(u"U16", U16);
        Filter->DoIO(u"U32", U32);
        if (FShape.AllNumbers) {
            Filter->DoIO(u"I8", I8);
            Filter->DoIO(u"Char", Char);
            Filter->DoIO(u"I16", I16);
            Filter->DoIO(u"I32", I32);
        }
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
    void Fill(unsigned LeafCount = 3) {
        U8 = 0xA5;
        U16 = 0xBEEF;
        U32 = 0xDEADBEEF;
        I8 = -3;
        Char = u'Ω';
        I16 = -1234;
        I32 = -7654321;
        I64 = -0x123456789ALL;
        Real = 3.25;
        Flag = true;
        Narrow.SetText(u"Mixer Ω € Desk");
        Long.SetText(UnicodeString(300, u'x') + u"Ωend");
        for (unsigned V : {1u, 0xFFFFFFFFu, 42u})
            Values->Insert(InvalidIndex, V);
        for (uint32_t I = 1; I <= LeafCount; ++I) {
            TLeaf* L = Leaves->AddTyped();
            L->SetID(I * FShape.LeafIDStep, sidNotify);
            L->Number = 100 + I;
            L->Text.SetText(u"leaf");
        }
        Packed->Number = 0xCAFE;
        Packed->Text.SetText(UnicodeString(90, u'z'));
        Packed->Nested->Number = 77;
        Packed->Nested->Text.SetText(u"inner Ω");
    }
    uint8_t U8 = 0;
    uint16_t U16 = 0;
    uint32_t U32 = 0;
    int8_t I8 = 0;
    char16_t Char = 0;
    int16_t I16 = 0;
    int32_t I32 = 0;
    int64_t I64 = 0;
    double Real = 0;
    bool Flag = false;
    TBVarString<100> Narrow;
    TBVarString2 Long{UnicodeString(), 4096, vsfBigSize};
    TBVVector<unsigned int>* Values;
    TLeafVector* Leaves;
    TLeaf* Packed;

private:
    TNodeShape FShape;
};

// One channel of a large project: a number, a gain and a label (the benchmarks' project leaf).
class TChannelLeaf : public TBlockObject {
public:
    explicit TChannelLeaf(IBlockObject* Parent, uint32_t ID = 0) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Number", Number);
        Filter->DoIO(u"Gain", Gain);
        Filter->DoIO(u"Text", Text, nullptr);
        return Filter->GetResult();
    }
    uint32_t Number = 0;
    int32_t Gain = 0;
    TBVarString<100> Text;
};

// A group of channel leaves under the element name "Leaf".
class TChannelGroup : public TBOVector<TChannelLeaf, 0, 0> {
public:
    explicit TChannelGroup(IBlockObject* Parent, uint32_t ID) : TBOVector<TChannelLeaf, 0, 0>(Parent, ID, u"Leaf") {}
    IBlockObject* CreateElement() override { return new TChannelLeaf(this); }
};

} // namespace vaqtest
