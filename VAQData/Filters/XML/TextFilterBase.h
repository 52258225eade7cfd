// TTextFilterBase: what the XML and JSON block filters share: named child blocks and the hand-over of a nested block's
// messages.
#pragma once

#include "VAQData/Filters/BlockFilter.h"

#include <cstdint>

namespace Bo_ns {

// The common part of the text forms. A derived filter finds or makes the block in its
// BeginSubBlock and records there what it read of the block's "BlockInfo".
class TTextFilterBase : public TBlockFilterBase {
public:
    TTextFilterBase(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version, int32_t FilterType)
        : TBlockFilterBase(Stream, Flags, Version) {
        FFilterType = FilterType;
    }
    TTextFilterBase(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version,
                    int32_t FilterType)
        : TBlockFilterBase(FileName, Flags, Version) {
        FFilterType = FilterType;
    }
    // The filter of a nested block.
    explicit TTextFilterBase(TTextFilterBase* Parent) : TBlockFilterBase(Parent) { FFilterType = Parent->FFilterType; }

    // Writing leaves out a missing child and an empty container given an ID; reading a missing
    // block leaves the object's values as they were and empties what it holds. The object's ID
    // comes from the block's "BlockInfo", else from a non-zero ID given, else it keeps its own.
    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;

protected:
    // The function named by the guard around an object's stream operation.
    virtual const char* NamedBOFunction() const = 0;
    // Ends a nested block's filter: its object count, messages (only a distinct list) and error
    // code pass to this filter, and the nested filter is released.
    void EndNestedFilter(TTextFilterBase* Sub);

    // Reading: the block was found, and what its "BlockInfo" held.
    bool FFound = false;
    bool FHaveID = false;
    bool FHaveOption = false;
    uint32_t FReadID = 0;
    uint32_t FReadOption = 0;
};

} // namespace Bo_ns
