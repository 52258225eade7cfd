// The block-object tree the binary32 fuzz target reads into: numbers, narrow and wide texts, a value vector, an object vector and a compressed child.
#pragma once

#include "Platform/Streams.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Core/BlockObject.h"
#include "TestSupport/BlockTree.h"

#include <cstddef>
#include <cstdint>

namespace fuzztree {

using namespace Bo_ns;

using vaqtest::TLeaf;
using vaqtest::TLeafVector;
using vaqtest::TNode;

inline const TBlockFilterVersion FuzzVersion(0x01020300, 0x01000000, 0, 0x01000000);

// The first byte of a fuzz input picks the filter flags; the rest is the stream.
inline uint32_t FlagsForSelector(uint8_t Selector) {
    static const uint32_t Choices[] = {bffCRC, 0, bffNoStreamHeader, bffCRC | bffWideStrings};
    return Choices[Selector % 4];
}

} // namespace fuzztree
