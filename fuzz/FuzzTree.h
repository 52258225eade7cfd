// The block-object tree the binary32 fuzz target reads into: numbers, narrow and wide texts, a value vector, an object
// vector, a compressed child and a list of result messages.
#pragma once

#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString.h"
#include "VAQData/Values/BVarString2.h"

#include <cstddef>
#include <cstdint>

namespace fuzztree {

using namespace Bo_ns;

using vaqtest::TLeaf;
using vaqtest::TLeafVector;
using vaqtest::TNode;

inline const TBlockFilterVersion FuzzVersion(0x01020300, 0x01000000, 0, 0x01000000);

// The binary32 target's root: a node followed by a list of result messages (block "Results").
class TFuzzRoot : public TNode {
public:
    explicit TFuzzRoot(IBlockObject* Parent = nullptr, uint32_t ID = 0x1234) : TNode(Parent, ID), Results(this, 9) {
        RegisterResultInfoClass(*GetClassBroker());
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TNode::DoIOObject(Filter);
        IBlockObject* List = &Results;
        Filter->DoIONamedBO(u"Results", List, 0);
        return Filter->GetResult();
    }
    // Messages with paths, property names, texts and severities of every kind.
    void FillResults(unsigned Count) {
        for (unsigned I = 0; I < Count; ++I) {
            IVAQResultInfo* Message = Results.AppendMessage();
            TUID Path;
            for (uint32_t ID = 1; ID <= I + 1; ++ID)
                Path.Append(-1, &ID);
            Message->GetUIDAuto()->SetIDPath(&Path);
            Message->SetDataOpType(static_cast<int32_t>(I % 5) - 1);
            Message->SetMessage(static_cast<uint8_t>(I * 50), UnicodeString(I * 40 + 1, u'm') + u"Ω");
            Message->SetPropertyName(I % 2 != 0 ? UnicodeString(u"Gain") : UnicodeString(200, u'p'));
            Message->GetTimeStamp() = 1700000000u + I;
        }
    }
    TVAQResultInfos Results;
};

// The first byte of a fuzz input picks the filter flags; the rest is the stream.
inline uint32_t FlagsForSelector(uint8_t Selector) {
    static const uint32_t Choices[] = {bffCRC, 0, bffNoStreamHeader, bffCRC | bffWideStrings};
    return Choices[Selector % 4];
}

} // namespace fuzztree
