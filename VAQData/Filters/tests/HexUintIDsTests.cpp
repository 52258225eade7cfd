// Tests of the tagged id list: the broker's form, the tag, its stream form in the three formats, the values-only mode
// and truncated streams.
#include "VAQData/Containers/HexUintIDs.h"

#include "TestSupport/BlockTreeFixture.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace hexuintidstests {

namespace {

using namespace Bo_ns;

std::vector<uint32_t> ValuesOf(THexUintIDs& List) {
    std::vector<uint32_t> Values;
    for (uint32_t Index = 0; Index < List.IDs().Size(); ++Index)
        Values.push_back(List.IDs()[Index].GetValue());
    return Values;
}

void Fill(THexUintIDs& List, uint32_t Tag, std::initializer_list<uint32_t> Values) {
    List.SetTag(Tag);
    for (uint32_t Value : Values)
        List.IDs().Insert(InvalidIndex, THexNum<unsigned int>(Value));
}

TEST(HexUintIDs, TheBrokersListHasNoIDsTagZeroAndTheIndexName) {
    RegisterHexUintIDsClass(*GetClassBroker());
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(&ClassID_THexUintIDs, nullptr, Info, 0));
    auto* List = dynamic_cast<THexUintIDs*>(Made.get());
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->GetID(), 0u);
    EXPECT_EQ(List->GetTag(), 0u);
    EXPECT_EQ(List->GetIDs()->Size(), 0u);
    EXPECT_EQ(UnicodeString(List->IDs().GetContainerName()), u"HexUIntIndexID");
    EXPECT_EQ(List->GetBlockObject(), static_cast<TBlockObject*>(List));
    EXPECT_EQ(List->GetClass(), static_cast<IVAQClass*>(List));
}

TEST(HexUintIDs, SetTagAnswersWhetherItChanged) {
    THexUintIDs List(nullptr, 1, u"ID", false);
    EXPECT_FALSE(List.SetTag(0));
    EXPECT_TRUE(List.SetTag(0x10007));
    EXPECT_FALSE(List.SetTag(0x10007));
    EXPECT_EQ(List.GetTag(), 0x10007u);
}

template <class TFilter>
void ExpectRoundTrip() {
    THexUintIDs Source(nullptr, 513, u"HexUIntIndexID", false);
    Fill(Source, 0xFFFF0007u, {4, 0xFFFFFFFFu, 0, 4});
    int16_t Code = -1;
    const std::vector<uint8_t> First = blocktree::WriteTree<TFilter>(Source, 0, &Code);
    ASSERT_LT(Code, bfrFirstError);
    THexUintIDs Copy(nullptr, 0, u"HexUIntIndexID", false);
    const blocktree::TReadResult Read = blocktree::ReadTree<TFilter>(First, Copy, 0);
    ASSERT_LT(Read.Code, bfrFirstError) << Read.Report.ToUtf8();
    EXPECT_EQ(Copy.GetTag(), 0xFFFF0007u);
    EXPECT_EQ(ValuesOf(Copy), (std::vector<uint32_t>{4, 0xFFFFFFFFu, 0, 4}));
    EXPECT_EQ(blocktree::WriteTree<TFilter>(Copy, 0), First);
}

TEST(HexUintIDs, RoundTripsInEveryFormat) {
    ExpectRoundTrip<TBinaryFilter32>();
    ExpectRoundTrip<TXMLFilter>();
    ExpectRoundTrip<TJSONFilter>();
}

TEST(HexUintIDs, TheTextFormsNameTheTagBlockAndTheIDs) {
    THexUintIDs Source(nullptr, 3, u"HexUIntIndexID", false);
    Fill(Source, 9, {0x11});
    const std::vector<uint8_t> XML = blocktree::WriteTree<TXMLFilter>(Source, 0);
    std::u16string Text(reinterpret_cast<const char16_t*>(XML.data()), XML.size() / 2);
    const std::string Narrow = UnicodeString(Text).ToUtf8();
    const size_t Values = Narrow.find("<Values");
    const size_t Tag = Narrow.find("<FTag");
    const size_t IDs = Narrow.find("<HexUIntIndexID");
    ASSERT_NE(Values, std::string::npos) << Narrow;
    ASSERT_NE(IDs, std::string::npos) << Narrow;
    EXPECT_LT(Values, Tag);
    EXPECT_LT(Tag, IDs);
}

// In values-only mode the ids are neither written nor read; the tag is.
TEST(HexUintIDs, ValuesOnlyModeLeavesTheIDsOut) {
    THexUintIDs Source(nullptr, 3, u"HexUIntIndexID", false);
    Fill(Source, 5, {1, 2, 3});
    const std::vector<uint8_t> Full = blocktree::WriteTree<TBinaryFilter32>(Source, 0);
    const std::vector<uint8_t> Short = blocktree::WriteTree<TBinaryFilter32>(Source, bffValuesOnly);
    EXPECT_LT(Short.size(), Full.size());
    THexUintIDs Copy(nullptr, 0, u"HexUIntIndexID", false);
    Fill(Copy, 0, {7});
    const blocktree::TReadResult Read = blocktree::ReadTree<TBinaryFilter32>(Full, Copy, bffValuesOnly);
    ASSERT_LT(Read.Code, bfrFirstError) << Read.Report.ToUtf8();
    EXPECT_EQ(Copy.GetTag(), 5u);
    EXPECT_EQ(ValuesOf(Copy), (std::vector<uint32_t>{7}));
}

// Every cut of a good stream reads without harm: the values as far as they were read, or a code of
// 999 or more.
TEST(HexUintIDs, TruncatedStreamsReadSafely) {
    THexUintIDs Source(nullptr, 3, u"HexUIntIndexID", false);
    Fill(Source, 0x1234, {1, 2, 3, 4, 5});
    for (uint32_t Flags : {0u, uint32_t(bffNoStreamHeader)}) {
        const std::vector<uint8_t> Good = blocktree::WriteTree<TBinaryFilter32>(Source, Flags);
        for (size_t Length = 0; Length < Good.size(); ++Length) {
            SCOPED_TRACE(Length);
            const std::vector<uint8_t> Cut(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(Length));
            THexUintIDs Copy(nullptr, 0, u"HexUIntIndexID", false);
            const blocktree::TReadResult Read = blocktree::ReadTree<TBinaryFilter32>(Cut, Copy, Flags);
            EXPECT_GE(Read.Code, bfrFirstError);
            EXPECT_LE(Copy.IDs().Size(), 5u);
            EXPECT_TRUE(Copy.GetTag() == 0 || Copy.GetTag() == 0x1234u);
        }
    }
}

} // namespace

} // namespace hexuintidstests
