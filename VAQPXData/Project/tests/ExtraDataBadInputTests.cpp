// Bad input for the extra data as a project file may hold it: large clipboard vectors, cut streams, objects-index
// elements that no device list backs, huge index lists, oversized result messages and a foreign file-manager block.
// Each read gives the values as read, the types' limits, or a code of 999 or more.
#include "PXRootTestSupport.h"

#include "TestSupport/FormatTestSupport.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Containers/HexUintIDs.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Project/ProjectData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace extradatabadinputtests {

namespace {

using namespace pxtest;

TExtraData& ExtraOf(TPXProject& Root) {
    return *dynamic_cast<TExtraData*>(Root.GetExtraData());
}

template <class TFilter>
int16_t Read(IBlockObject& Object, const std::vector<uint8_t>& Bytes, uint32_t Flags = 0) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Stream;
    formattest::Load(Stream, Bytes);
    TFilter Filter(&Stream, Flags | bffNoJobs, &Version);
    try {
        return Filter.Read(u"TST", &Object, false);
    } catch (const std::exception&) {
        return -1; // a throw out of the reader fails the test
    }
}

std::u16string XMLText(const std::vector<uint8_t>& Bytes) {
    return std::u16string(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
}

std::vector<uint8_t> XMLBytes(const std::u16string& Text) {
    const auto* Data = reinterpret_cast<const uint8_t*>(Text.data());
    return std::vector<uint8_t>(Data, Data + Text.size() * 2);
}

THexUintIDs* AddElement(TExtraData& Extra, uint32_t BlockID, uint32_t Tag) {
    auto* Element = dynamic_cast<THexUintIDs*>(Extra.ObjectsIndex().Add(InvalidIndex));
    EXPECT_NE(Element, nullptr);
    Element->SetID(BlockID, sidQuiet);
    Element->SetTag(Tag);
    return Element;
}

class ExtraDataBadInput : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        RegisterResultInfoClass(*GetClassBroker());
        RegisterHexUintIDsClass(*GetClassBroker());
    }
};

TEST_F(ExtraDataBadInput, LargeClipboardVectorsReadWhole) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    TPXProject Root(nullptr, 2, nullptr);
    TClipboardData& Clip = ExtraOf(Root).Clipboard().Data();
    for (uint32_t Index = 0; Index < 100000; ++Index)
        dynamic_cast<TLogicID*>(Clip.LogicIDs.AddNew(InvalidIndex))->SetValue(0x01000000u | (Index & 0xFFFF));
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(ExtraOf(Root));
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(Read<TBinaryFilter32>(ExtraOf(Copy), Bytes), bfrFirstError);
    EXPECT_EQ(ExtraOf(Copy).Clipboard().Data().LogicIDs.Size(), 100000u);
    ExtraOf(Copy).Clipboard().RemoveUnassignedIDs();
    // Every 65,536th id has address 0.
    EXPECT_EQ(ExtraOf(Copy).Clipboard().Data().LogicIDs.Size(), 100000u - 2);
}

// Every cut of a filled stream, among them cuts inside an id and inside the tag of an index list.
TEST_F(ExtraDataBadInput, CutStreamsReadSafely) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(300));
    TPXProject Root(nullptr, 2, nullptr);
    TExtraData& Extra = ExtraOf(Root);
    dynamic_cast<TLogicID*>(Extra.Clipboard().Data().LogicIDs.AddNew(InvalidIndex))->SetValue(0x01000005);
    dynamic_cast<TPotID*>(Extra.Clipboard().Data().PotIDs.AddNew(InvalidIndex))->SetValue(0x00050002);
    THexUintIDs* Element = AddElement(Extra, 513, 7);
    Element->IDs().Insert(InvalidIndex, THexNum<unsigned int>(4));
    const std::vector<uint8_t> Good = WriteObject<TBinaryFilter32>(Extra);
    TPXProject Copy(nullptr, 2, nullptr);
    for (size_t Length = 0; Length < Good.size(); ++Length) {
        SCOPED_TRACE(Length);
        const std::vector<uint8_t> Cut(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(Length));
        const int16_t Code = Read<TBinaryFilter32>(ExtraOf(Copy), Cut);
        EXPECT_GE(Code, bfrFirstError);
        EXPECT_LE(ExtraOf(Copy).Clipboard().Data().LogicIDs.Size(), 1u);
        EXPECT_LE(ExtraOf(Copy).ObjectsIndex().Size(), 1u);
    }
}

// Elements that no device list backs are kept as read; the operations leave them alone or refuse them.
TEST_F(ExtraDataBadInput, IndexElementsWithoutADeviceListAreKeptAsRead) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    TPXProject Root(nullptr, 2, nullptr);
    TExtraData& Extra = ExtraOf(Root);
    AddElement(Extra, 513, 7)->IDs().Insert(InvalidIndex, THexNum<unsigned int>(4));
    AddElement(Extra, 513, 9); // the same block ID again
    AddElement(Extra, 0x0901, 0x10007);
    THexUintIDs* Huge = AddElement(Extra, 0x0A01, 3);
    for (uint32_t Index = 0; Index < 1000000; ++Index)
        Huge->IDs().Insert(InvalidIndex, THexNum<unsigned int>(Index));
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(Extra);
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(Read<TBinaryFilter32>(ExtraOf(Copy), Bytes), bfrFirstError);
    TPXObjectVec& Index = ExtraOf(Copy).ObjectsIndex();
    ASSERT_EQ(Index.Size(), 4u);
    std::vector<std::pair<uint32_t, uint32_t>> IDsAndTags;
    for (uint32_t At = 0; At < Index.Size(); ++At) {
        auto* Element = dynamic_cast<THexUintIDs*>(Index.GetByIndex(At));
        ASSERT_NE(Element, nullptr);
        IDsAndTags.emplace_back(Element->GetID(), Element->GetTag());
    }
    EXPECT_EQ(IDsAndTags,
              (std::vector<std::pair<uint32_t, uint32_t>>{{513, 7}, {513, 9}, {0x0901, 0x10007}, {0x0A01, 3}}));
    EXPECT_EQ(dynamic_cast<THexUintIDs*>(Index.GetByIndex(3))->IDs().Size(), 1000000u);
    // No device 2, 9 or 10 in this project: the operations find no list and change nothing.
    ExtraOf(Copy).SyncObjectsIndex(7, 2);
    ExtraOf(Copy).UpdateObjectsIndex(7, 9, 1, 5);
    EXPECT_EQ(dynamic_cast<THexUintIDs*>(Index.GetByIndex(0))->IDs().Size(), 1u);
    EXPECT_EQ(ExtraOf(Copy).GetObjectsIndexList(0x0007, 9, 1), nullptr); // tag 0x10007 is another list
    EXPECT_EQ(ExtraOf(Copy).GetObjectsIndexList(7, 5, 1), nullptr);
    EXPECT_EQ(Index.Size(), 4u);
}

TEST_F(ExtraDataBadInput, OversizedMessageTextsAreCutAsTheMessageCutsThem) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    TPXProject Root(nullptr, 2, nullptr);
    IVAQResultInfo* Message = ExtraOf(Root).ResultInfos().AppendMessage();
    ASSERT_NE(Message, nullptr);
    Message->SetMessage(risWarning, u"MARKTEXT");
    std::u16string Text = XMLText(WriteObject<TXMLFilter>(ExtraOf(Root)));
    const size_t At = Text.find(u"MARKTEXT");
    ASSERT_NE(At, std::u16string::npos);
    Text.replace(At, 8, std::u16string(1 << 20, u'x'));
    TPXProject Copy(nullptr, 2, nullptr);
    const int16_t Code = Read<TXMLFilter>(ExtraOf(Copy), XMLBytes(Text));
    if (Code < bfrFirstError) {
        ASSERT_EQ(ExtraOf(Copy).ResultInfos().Size(), 1u);
        EXPECT_LE(ExtraOf(Copy).ResultInfos().GetMessage(0)->GetText(nullptr).size(), TVAQResultInfo::MaxMessageLength);
    }
}

// A file-manager block that holds something else (here a clipboard's content) neither stops the read
// of what comes before it nor crashes the manager.
TEST_F(ExtraDataBadInput, AForeignFileManagerBlockLeavesWhatCameBefore) {
    TPXProject Root(nullptr, 2, nullptr);
    TExtraData& Extra = ExtraOf(Root);
    ASSERT_NE(Extra.GetFileManagerObject(), nullptr);
    dynamic_cast<TLogicID*>(Extra.Clipboard().Data().LogicIDs.AddNew(InvalidIndex))->SetValue(0x01000005);
    AddElement(Extra, 513, 7);
    std::u16string Text = XMLText(WriteObject<TXMLFilter>(Extra));
    const size_t Begin = Text.find(u"<Clipboard>");
    const size_t End = Text.find(u"</Clipboard>");
    const size_t ManagerBegin = Text.find(u"<FileManager>");
    const size_t ManagerEnd = Text.find(u"</FileManager>");
    ASSERT_NE(Begin, std::u16string::npos);
    ASSERT_NE(End, std::u16string::npos);
    ASSERT_NE(ManagerBegin, std::u16string::npos);
    ASSERT_NE(ManagerEnd, std::u16string::npos);
    std::u16string Foreign = Text.substr(Begin + 11, End - Begin - 11);
    const size_t ID = Foreign.find(u"0x00000002");
    ASSERT_NE(ID, std::u16string::npos);
    Foreign.replace(ID, 10, u"0x00000006");
    Text.replace(ManagerBegin + 13, ManagerEnd - ManagerBegin - 13, Foreign);
    TPXProject Copy(nullptr, 2, nullptr);
    Read<TXMLFilter>(ExtraOf(Copy), XMLBytes(Text));
    EXPECT_EQ(ExtraOf(Copy).Clipboard().Data().LogicIDs.Size(), 1u);
    EXPECT_EQ(ExtraOf(Copy).ObjectsIndex().Size(), 1u);
    EXPECT_NE(ExtraOf(Copy).GetFileManagerObject(), nullptr);
}

} // namespace

} // namespace extradatabadinputtests
