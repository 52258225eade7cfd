// Tests of the block option that a reader takes over from the data: whether an object's block has a header of its own
// stays the object's.
#include "Platform/Streams.h"
#include "TestSupport/FormatTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace blockoptiontests {

using namespace Bo_ns;

namespace {

class TChild : public TBlockObject {
public:
    TChild(IBlockObject* Parent, uint32_t ID) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"A", A);
        return Filter->GetResult();
    }
    uint16_t A = 0;
};

class TRoot : public TBlockObject {
public:
    TRoot() : TBlockObject(nullptr, 1), Child(this, 2) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Object = &Child;
        Filter->DoIONamedBO(u"Child", Object, 0);
        Filter->DoIO(u"After", After);
        return Filter->GetResult();
    }
    TChild Child;
    uint8_t After = 0;
};

std::vector<uint8_t> WriteBinary32(TRoot& Root) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader, nullptr);
    EXPECT_LT(Filter.Write(u"Root", &Root), bfrFirstError);
    return formattest::BytesOf(Stream);
}

// A header whose option claims "no header of its own" (bit 0x1) is read, but the object keeps
// its header: its next write gives the original bytes, and reading the original again works.
TEST(BlockOption, AHeaderCannotMakeAnObjectHeaderless) {
    TRoot Source;
    Source.Child.A = 0x1234;
    Source.After = 0x56;
    const std::vector<uint8_t> Good = WriteBinary32(Source);
    // Root header 12 bytes, then the child's header: ID (4), option (4), size (4).
    ASSERT_GT(Good.size(), 24u);
    const std::vector<uint8_t> Claiming = formattest::Patched(Good, 12 + 4, {0x00, 0x00, 0x00, 0x03});

    TRoot Target;
    Platform::TMemoryStream Stream;
    formattest::Load(Stream, Claiming);
    vaqtest::TLogCapture Log;
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs, nullptr);
    Filter.Read(u"Root", &Target, true);
    EXPECT_EQ(*Target.Child.GetIOParamPtr() & 0x1, 0u);
    // Reading the good bytes again restores everything, option included.
    Platform::TMemoryStream Again;
    formattest::Load(Again, Good);
    TBinaryFilter32 Reader(&Again, bffNoStreamHeader | bffNoJobs, nullptr);
    EXPECT_LT(Reader.Read(u"Root", &Target, true), bfrFirstError);
    EXPECT_EQ(WriteBinary32(Target), Good);
}

} // namespace

} // namespace blockoptiontests
