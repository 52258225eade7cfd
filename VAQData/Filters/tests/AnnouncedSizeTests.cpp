// Tests of blocks of announced size in the three binary forms: the short header, the exact length on writing, the bound
// on reading.
#include "Platform/Streams.h"
#include "TestSupport/FormatTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/BigBinaryFilter.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BinaryFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace announcedsizetests {

using namespace Bo_ns;

namespace {

// A child whose block always holds two 16-bit numbers (4 bytes); Announced says what it claims.
class TFixed : public TBlockObject {
public:
    TFixed(IBlockObject* Parent, uint32_t ID, int32_t Announced) : TBlockObject(Parent, ID), FAnnounced(Announced) {}
    int32_t GetAnnouncedBlockSize() override { return FAnnounced; }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"A", A);
        Filter->DoIO(u"B", B);
        return Filter->GetResult();
    }
    uint16_t A = 0;
    uint16_t B = 0;

private:
    int32_t FAnnounced;
};

// A root with a number, the fixed child, and a number after it.
class TRoot : public TBlockObject {
public:
    explicit TRoot(int32_t Announced, bool Compressed = false) : TBlockObject(nullptr, 1), Child(this, 2, Announced) {
        if (Compressed) {
            const uint16_t Option = 0x2;
            Child.SetIOParam(&Option);
        }
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Before", Before);
        IBlockObject* Object = &Child;
        Filter->DoIONamedBO(u"Fixed", Object, 0);
        Filter->DoIO(u"After", After);
        return Filter->GetResult();
    }
    uint8_t Before = 0;
    TFixed Child;
    uint8_t After = 0;
};

template <class TFilter>
std::vector<uint8_t> Write(TRoot& Root, int16_t* Code) {
    Platform::TMemoryStream Stream;
    TFilter Filter(&Stream, bffNoStreamHeader, nullptr);
    *Code = Filter.Write(u"Root", &Root);
    return formattest::BytesOf(Stream);
}

template <class TFilter>
int16_t Read(const std::vector<uint8_t>& Bytes, TRoot& Root) {
    Platform::TMemoryStream Stream;
    formattest::Load(Stream, Bytes);
    TFilter Filter(&Stream, bffNoStreamHeader | bffNoJobs, nullptr);
    return Filter.Read(u"Root", &Root, true);
}

struct TFormCase {
    const char* Name;
    std::vector<uint8_t> Expected; // root (ID 1) with Before=0x11, the child (ID 2) 0x0102/0x0304, After=0x22
};

template <class TFilter>
void CheckForm(const TFormCase& Case) {
    SCOPED_TRACE(Case.Name);
    TRoot Source(4);
    Source.Before = 0x11;
    Source.Child.A = 0x0102;
    Source.Child.B = 0x0304;
    Source.After = 0x22;
    int16_t Code = 0;
    const std::vector<uint8_t> Bytes = Write<TFilter>(Source, &Code);
    EXPECT_LT(Code, bfrFirstError);
    EXPECT_EQ(Bytes, Case.Expected);

    TRoot Copy(4);
    EXPECT_LT(Read<TFilter>(Bytes, Copy), bfrFirstError);
    EXPECT_EQ(Copy.Before, 0x11);
    EXPECT_EQ(Copy.Child.A, 0x0102);
    EXPECT_EQ(Copy.Child.B, 0x0304);
    EXPECT_EQ(Copy.After, 0x22);

    // Content longer or shorter than announced: the write fails instead of leaving a block that
    // no reader can find its way through.
    for (int32_t Wrong : {3, 5}) {
        TRoot Bad(Wrong);
        vaqtest::TLogCapture Log;
        Write<TFilter>(Bad, &Code);
        EXPECT_GE(Code, bfrFirstError) << "announced " << Wrong;
    }

    // Reading: an announced size beyond what is left of the parent block is refused.
    TRoot Greedy(200);
    vaqtest::TLogCapture Log;
    EXPECT_EQ(Read<TFilter>(Bytes, Greedy), bfrFileTooShort);
}

TEST(AnnouncedSize, EachBinaryFormWritesTheShortHeaderAndReadsItBack) {
    // binary: ID, option, 16-bit size; the announced child has ID and option only.
    CheckForm<TBinaryFilter>({"binary", {0x01, 0x00, 0x00, 0x08, 0x11, 0x02, 0x00, 0x01, 0x02, 0x03, 0x04, 0x22}});
    // big binary: 16-bit ID, option, 24-bit size; the child 16-bit ID and option.
    CheckForm<TBigBinaryFilter>(
        {"big binary", {0x00, 0x01, 0x00, 0x00, 0x00, 0x09, 0x11, 0x00, 0x02, 0x00, 0x01, 0x02, 0x03, 0x04, 0x22}});
    // binary32: 32-bit ID, option and size; the child 32-bit ID and option.
    CheckForm<TBinaryFilter32>(
        {"binary32", {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x11,
                      0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x22}});
}

TEST(AnnouncedSize, ACompressedChildOfAnnouncedSizeFailsCleanly) {
    // Compressed content has no length known in advance: it cannot match the announced size.
    TRoot Root(4, true);
    Root.Child.A = 7;
    int16_t Code = 0;
    vaqtest::TLogCapture Log;
    Write<TBinaryFilter32>(Root, &Code);
    EXPECT_GE(Code, bfrFirstError);
}

} // namespace

} // namespace announcedsizetests
