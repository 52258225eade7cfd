// Reading damaged mixer objects into their lists: narrow XML text as the bytes the filter reads, a text read into a
// new element of a list, and every cut of an object's binary32 stream read into new elements.
#pragma once

#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/XML/XMLFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace listreadtest {

// Narrow XML text as the UTF-16 bytes the filter reads.
inline std::vector<uint8_t> Wide(const std::string& Text) {
    std::vector<uint8_t> Bytes = {0xFF, 0xFE};
    for (char C : Text) {
        Bytes.push_back(static_cast<uint8_t>(C));
        Bytes.push_back(0);
    }
    return Bytes;
}

// Reads the text into a new element of the list; the code, the element through Made.
template <class T>
int16_t ReadTextInto(const std::string& Text, Bo_ns::IBOBaseVector* List, T*& Made) {
    Made = dynamic_cast<T*>(List->Add(Bo_ns::InvalidIndex));
    if (Made == nullptr)
        return -1;
    return pxtest::ReadObject<Bo_ns::TXMLFilter>(*Made, Wide(Text));
}

// Every cut of the object's binary32 stream read into a new element of the list: a code each time, and the element
// can be written again; Leave runs on each element before the list deletes it.
template <class T, class TLeave>
void ReadEveryCutInto(T& Object, Bo_ns::IBOBaseVector* List, TLeave Leave) {
    const std::vector<uint8_t> Bytes = pxtest::WriteObject<Bo_ns::TBinaryFilter32>(Object);
    for (size_t Length = 0; Length < Bytes.size(); ++Length) {
        auto* Target = dynamic_cast<T*>(List->Add(Bo_ns::InvalidIndex));
        ASSERT_NE(Target, nullptr);
        const int16_t Code = pxtest::ReadObject<Bo_ns::TBinaryFilter32>(
            *Target, std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Length));
        EXPECT_GE(Code, Bo_ns::bfrFirstError) << "a cut at " << Length << " of " << Bytes.size() << " read whole";
        (void)pxtest::WriteObject<Bo_ns::TBinaryFilter32>(*Target);
        Leave(*Target);
        List->Delete(Target);
    }
}

} // namespace listreadtest
