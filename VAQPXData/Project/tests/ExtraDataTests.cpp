// Tests of the project's extra data: the clipboard of ids, the stream form of the extra data with its stored result
// messages, and the objects index (lookup, updates, sync and copies between devices).
#include "PXRootTestSupport.h"

#include "TestSupport/BlockTreeFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Containers/HexUintIDs.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/Clipboard.h"
#include "VAQPXData/Project/ProjectData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace extradatatests {

namespace {

using namespace pxtest;

TExtraData& ExtraOf(TPXProject& Root) {
    return *dynamic_cast<TExtraData*>(Root.GetExtraData());
}

template <class T>
void AddIDs(IBVBaseVector* Vector, std::initializer_list<uint32_t> Values) {
    for (uint32_t Value : Values) {
        auto* ID = dynamic_cast<T*>(Vector->AddNew(InvalidIndex));
        ASSERT_NE(ID, nullptr);
        ID->SetValue(Value);
    }
}

std::vector<uint32_t> NumbersOf(IBVBaseVector* Vector) {
    std::vector<uint32_t> Numbers;
    for (uint32_t Index = 0; Index < Vector->Size(); ++Index)
        Numbers.push_back(Vector->GetNumber(Index));
    return Numbers;
}

std::string XMLOf(IBlockObject& Object, uint32_t Flags = 0) {
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(Object, Flags);
    return UnicodeString(std::u16string(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2)).ToUtf8();
}

bool Has(const std::string& Text, const char* Part) {
    return Text.find(Part) != std::string::npos;
}

// ---- clipboard

// The data layer's classes that the extra data makes: result messages and index lists.
void RegisterExtraDataElementClasses() {
    RegisterResultInfoClass(*GetClassBroker());
    RegisterHexUintIDsClass(*GetClassBroker());
}

class Clipboard : public PXRootTest {};

TEST_F(Clipboard, IsLabelledAsStoredAcceptsEveryReferenceAndUsesTheProjectRegisters) {
    TPXProject Root(nullptr, 2, nullptr);
    TClipboard& Clip = ExtraOf(Root).Clipboard();
    EXPECT_EQ(Clip.GetLabel(), u"Cipboard");
    EXPECT_TRUE(Clip.IsCompatibleRef(nullptr, nullptr));
    EXPECT_TRUE(Clip.CanReference(nullptr, nullptr));
    EXPECT_TRUE(Clip.CanBeReferenced());
    EXPECT_EQ(ExtraOf(Root).GetClipboard(), static_cast<IClipboard*>(&Clip));
    EXPECT_EQ(Clip.Data().LogicIDs.GetRegister(), Root.GetValueRegister(1));
    EXPECT_EQ(Clip.Data().AudioIDs.GetRegister(), Root.GetValueRegister(2));
    EXPECT_EQ(Clip.Data().PotIDs.GetRegister(), Root.GetValueRegister(3));
    EXPECT_EQ(Clip.GetID(), 2u);
}

struct TRemoveCase {
    const char* Name;
    std::vector<uint32_t> Logic, Audio, Pot;
    std::vector<uint32_t> LogicLeft, AudioLeft, PotLeft;
};

TEST_F(Clipboard, RemoveUnassignedIDsKeepsTheOthersInOrder) {
    const TRemoveCase Cases[] = {
        {"address 0 and 5", {0x02000000, 0x02000005}, {}, {}, {0x02000005}, {}, {}},
        {"adjacent unassigned",
         {0x01000000, 0x01C00000, 0x01000007, 0, 0, 0x03400009, 0},
         {0, 0, 0x03000001, 0, 0x03000002},
         {0x10, 0, 0, 0x20},
         {0x01000007, 0x03400009},
         {0x03000001, 0x03000002},
         {0x10, 0x20}},
        {"all unassigned", {0, 0x05000000}, {0}, {0, 0}, {}, {}, {}},
        {"none unassigned", {0x01000001}, {7}, {9}, {0x01000001}, {7}, {9}},
    };
    for (const TRemoveCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TPXProject Root(nullptr, 2, nullptr);
        TClipboard& Clip = ExtraOf(Root).Clipboard();
        for (uint32_t V : Case.Logic)
            AddIDs<TLogicID>(Clip.GetLogicIDs(), {V});
        for (uint32_t V : Case.Audio)
            AddIDs<TAudioID>(Clip.GetAudioIDs(), {V});
        for (uint32_t V : Case.Pot)
            AddIDs<TPotID>(Clip.GetPotIDs(), {V});
        Clip.RemoveUnassignedIDs();
        EXPECT_EQ(NumbersOf(Clip.GetLogicIDs()), Case.LogicLeft);
        EXPECT_EQ(NumbersOf(Clip.GetAudioIDs()), Case.AudioLeft);
        EXPECT_EQ(NumbersOf(Clip.GetPotIDs()), Case.PotLeft);
    }
}

TEST_F(Clipboard, ContainsComparesTheWhole32BitValue) {
    TPXProject Root(nullptr, 2, nullptr);
    TClipboard& Clip = ExtraOf(Root).Clipboard();
    EXPECT_FALSE(Clip.ContainsAudioID(0));
    EXPECT_FALSE(Clip.ContainsLogicID(0));
    EXPECT_FALSE(Clip.ContainsPotID(0));
    AddIDs<TLogicID>(Clip.GetLogicIDs(), {0x01400005});
    AddIDs<TAudioID>(Clip.GetAudioIDs(), {0x03000011});
    AddIDs<TPotID>(Clip.GetPotIDs(), {0x00050002});
    EXPECT_TRUE(Clip.ContainsLogicID(0x01400005));
    EXPECT_FALSE(Clip.ContainsLogicID(0x01000005)); // another flank
    EXPECT_TRUE(Clip.ContainsAudioID(0x03000011));
    EXPECT_FALSE(Clip.ContainsAudioID(0x00000011));
    EXPECT_TRUE(Clip.ContainsPotID(0x00050002));
    EXPECT_FALSE(Clip.ContainsPotID(0x00060002));
}

TEST_F(Clipboard, StreamsOnlyTheVectorsThatHoldIDs) {
    TPXProject Root(nullptr, 2, nullptr);
    TClipboard& Clip = ExtraOf(Root).Clipboard();
    EXPECT_FALSE(Has(XMLOf(Clip), "LogicIDs"));
    AddIDs<TLogicID>(Clip.GetLogicIDs(), {0x01000005});
    AddIDs<TPotID>(Clip.GetPotIDs(), {0x00050002});
    const std::string Text = XMLOf(Clip);
    EXPECT_TRUE(Has(Text, "<Values")) << Text;
    EXPECT_TRUE(Has(Text, "<LogicID>0x01000005<")) << Text;
    EXPECT_FALSE(Has(Text, "AudioIDs")) << Text;
    EXPECT_TRUE(Has(Text, "<PotID>0x00050002<")) << Text;
    EXPECT_LT(Text.find("LogicIDs"), Text.find("PotIDs"));
    const std::string ValuesOnly = XMLOf(Clip, bffValuesOnly);
    EXPECT_TRUE(Has(ValuesOnly, "<Values")) << ValuesOnly;
    EXPECT_FALSE(Has(ValuesOnly, "LogicIDs")) << ValuesOnly;

    // Read back into a clipboard that held other ids: what the stream lacks is empty.
    TPXProject Other(nullptr, 2, nullptr);
    TClipboard& Copy = ExtraOf(Other).Clipboard();
    AddIDs<TAudioID>(Copy.GetAudioIDs(), {0x03000011});
    ASSERT_LT(ReadObject<TBinaryFilter32>(Copy, WriteObject<TBinaryFilter32>(Clip)), bfrFirstError);
    EXPECT_EQ(NumbersOf(Copy.GetLogicIDs()), (std::vector<uint32_t>{0x01000005}));
    EXPECT_EQ(NumbersOf(Copy.GetAudioIDs()), std::vector<uint32_t>{});
    EXPECT_EQ(NumbersOf(Copy.GetPotIDs()), (std::vector<uint32_t>{0x00050002}));
}

// ---- extra data: stream form

class ExtraData : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        RegisterExtraDataElementClasses();
    }
    // A message with the path.
    static void AddMessage(TExtraData& Extra, std::initializer_list<uint32_t> Path, const UnicodeString& Text) {
        IVAQResultInfo* Message = Extra.ResultInfos().AppendMessage();
        ASSERT_NE(Message, nullptr);
        TUID UID;
        for (uint32_t ID : Path)
            UID.Append(-1, &ID);
        Message->SetUID(&UID);
        Message->SetMessage(risWarning, Text);
    }
    static std::vector<UnicodeString> Messages(TExtraData& Extra) {
        std::vector<UnicodeString> Texts;
        for (uint32_t Index = 0; Index < Extra.ResultInfos().Size(); ++Index)
            Texts.push_back(Extra.ResultInfos().GetMessage(Index)->GetText(nullptr));
        return Texts;
    }
    // Clipboard ids, two messages and an index list.
    static void Fill(TExtraData& Extra) {
        AddIDs<TLogicID>(Extra.GetClipboard()->GetLogicIDs(), {0x01000005});
        AddIDs<TAudioID>(Extra.GetClipboard()->GetAudioIDs(), {0x03000011});
        AddIDs<TPotID>(Extra.GetClipboard()->GetPotIDs(), {0x00050002});
        AddMessage(Extra, {3}, u"of path 3");
        AddMessage(Extra, {3, 4}, u"below path 3");
        AddMessage(Extra, {}, u"without path");
        auto* Element = dynamic_cast<THexUintIDs*>(Extra.ObjectsIndex().Add(InvalidIndex));
        ASSERT_NE(Element, nullptr);
        Element->SetID(513, sidQuiet);
        Element->SetTag(7);
        Element->IDs().Insert(InvalidIndex, THexNum<unsigned int>(4));
    }
};

TEST_F(ExtraData, StreamsItsChildrenInOrderAndTheMessagesOnlyWithoutTheAnalysisFlags) {
    TPXProject Root(nullptr, 2, nullptr);
    TExtraData& Extra = ExtraOf(Root);
    Fill(Extra);
    const std::string Text = XMLOf(Extra);
    const size_t Values = Text.find("<Values"), Clip = Text.find("Clipboard"), Results = Text.find("FResultInfos"),
                 Index = Text.find("ObjectsIndices");
    ASSERT_NE(Values, std::string::npos) << Text;
    ASSERT_NE(Clip, std::string::npos) << Text;
    ASSERT_NE(Results, std::string::npos) << Text;
    ASSERT_NE(Index, std::string::npos) << Text;
    EXPECT_LT(Values, Clip);
    EXPECT_LT(Clip, Results);
    EXPECT_LT(Results, Index);
    for (uint32_t Flags : {0x400u, 0x1000u}) {
        SCOPED_TRACE(Flags);
        const std::string Without = XMLOf(Extra, Flags);
        EXPECT_FALSE(Has(Without, "FResultInfos")) << Without;
        EXPECT_TRUE(Has(Without, "ObjectsIndices")) << Without;
    }
    const std::string ValuesOnly = XMLOf(Extra, bffValuesOnly);
    EXPECT_TRUE(Has(ValuesOnly, "<Values"));
    EXPECT_FALSE(Has(ValuesOnly, "Clipboard"));
    EXPECT_FALSE(Has(ValuesOnly, "ObjectsIndices"));
}

TEST_F(ExtraData, ReadingDropsTheMessagesOfPathThreeOnly) {
    TPXProject Root(nullptr, 2, nullptr);
    Fill(ExtraOf(Root));
    EXPECT_EQ(Root.GetResultInfos(), ExtraOf(Root).GetResultInfos());
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(ExtraOf(Copy), WriteObject<TBinaryFilter32>(ExtraOf(Root))), bfrFirstError);
    EXPECT_EQ(Messages(ExtraOf(Copy)), (std::vector<UnicodeString>{u"below path 3", u"without path"}));
    // A file written without them reads as none.
    TPXProject Again(nullptr, 2, nullptr);
    AddMessage(ExtraOf(Again), {5}, u"earlier");
    ASSERT_LT(ReadObject<TBinaryFilter32>(ExtraOf(Again), WriteObject<TBinaryFilter32>(ExtraOf(Root), 0x400)),
              bfrFirstError);
    EXPECT_TRUE(Messages(ExtraOf(Again)).empty());
    EXPECT_EQ(NumbersOf(ExtraOf(Again).GetClipboard()->GetLogicIDs()), (std::vector<uint32_t>{0x01000005}));
    EXPECT_EQ(ExtraOf(Again).ObjectsIndex().Size(), 1u);
}

template <class TFilter>
void ExpectExtraRoundTrip(const std::function<void(TExtraData&)>& Fill) {
    TPXProject Root(nullptr, 2, nullptr);
    Fill(ExtraOf(Root));
    const std::vector<uint8_t> First = WriteObject<TFilter>(ExtraOf(Root));
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadObject<TFilter>(ExtraOf(Copy), First), bfrFirstError);
    TExtraData& Extra = ExtraOf(Copy);
    EXPECT_EQ(NumbersOf(Extra.GetClipboard()->GetAudioIDs()), (std::vector<uint32_t>{0x03000011}));
    EXPECT_EQ(Extra.ResultInfos().Size(), 2u);
    ASSERT_EQ(Extra.ObjectsIndex().Size(), 1u);
    auto* Element = dynamic_cast<THexUintIDs*>(Extra.ObjectsIndex().GetByIndex(0));
    ASSERT_NE(Element, nullptr);
    EXPECT_EQ(Element->GetID(), 513u);
    EXPECT_EQ(Element->GetTag(), 7u);
    const std::vector<uint8_t> Second = WriteObject<TFilter>(Extra);
    TPXProject Third(nullptr, 2, nullptr);
    ASSERT_LT(ReadObject<TFilter>(ExtraOf(Third), Second), bfrFirstError);
    EXPECT_EQ(WriteObject<TFilter>(ExtraOf(Third)), Second);
}

TEST_F(ExtraData, RoundTripsInEveryFormat) {
    ExpectExtraRoundTrip<TBinaryFilter32>(&ExtraData::Fill);
    ExpectExtraRoundTrip<TXMLFilter>(&ExtraData::Fill);
    ExpectExtraRoundTrip<TJSONFilter>(&ExtraData::Fill);
}

// ---- objects index

// A project whose devices are found by block ID.
class TIndexProject : public TTestProject {
public:
    IBaseDevice* GetDeviceByID(uint32_t ID) override {
        auto It = Devices.find(ID);
        return It != Devices.end() ? It->second : nullptr;
    }
    std::map<uint32_t, IBaseDevice*> Devices;
};

class ObjectsIndex : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        RegisterExtraDataElementClasses();
        Project = std::make_unique<TIndexProject>();
        Device = std::make_unique<TFakeDevice>(Project.get(), 2);
        Project->Devices[2] = Device.get();
        List = std::make_unique<TPXObjectVec>(&ClassID_TPXObject, Device.get(), 7, u"Obj", 0);
        for (uint32_t ID : {4u, 5u})
            List->Add(InvalidIndex)->SetID(ID, sidQuiet);
        NoVector = std::make_unique<TCat>(Device.get(), 8);
        Extra = std::make_unique<TExtraData>(Project.get(), 7);
    }
    void TearDown() override {
        Extra.reset();
        NoVector.reset();
        List.reset();
        Device.reset();
        Project.reset();
        PXTest::TearDown();
    }
    // An element made directly, as a read file may hold it.
    THexUintIDs* AddElement(uint32_t BlockID, uint32_t Tag, const std::vector<uint32_t>& Values) {
        auto* Element = dynamic_cast<THexUintIDs*>(Extra->ObjectsIndex().Add(InvalidIndex));
        EXPECT_NE(Element, nullptr);
        Element->SetID(BlockID, sidQuiet);
        Element->SetTag(Tag);
        for (uint32_t Value : Values)
            Element->IDs().Insert(InvalidIndex, THexNum<unsigned int>(Value));
        return Element;
    }
    static std::vector<uint32_t> ValuesOf(IUIntIDsTagged* Element) { return NumbersOf(Element->GetIDs()); }

    std::unique_ptr<TIndexProject> Project;
    std::unique_ptr<TFakeDevice> Device;
    std::unique_ptr<TPXObjectVec> List;
    std::unique_ptr<TCat> NoVector;
    std::unique_ptr<TExtraData> Extra;
};

TEST_F(ObjectsIndex, GetListMakesTheElementFromTheDeviceListOnce) {
    IUIntIDsTagged* First = Extra->GetObjectsIndexList(7, 2, 1);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->GetBlockObject()->GetID(), 513u);
    EXPECT_EQ(First->GetTag(), 7u);
    EXPECT_EQ(ValuesOf(First), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(Extra->GetObjectsIndexList(7, 2, 1), First);
    EXPECT_EQ(Extra->ObjectsIndex().Size(), 1u);
    // A missing device, a missing list and a list object that is no vector.
    EXPECT_EQ(Extra->GetObjectsIndexList(7, 3, 1), nullptr);
    EXPECT_EQ(Extra->GetObjectsIndexList(9, 2, 2), nullptr);
    EXPECT_EQ(Extra->GetObjectsIndexList(8, 2, 3), nullptr);
    EXPECT_EQ(Extra->ObjectsIndex().Size(), 1u);
}

// The element of one list is not handed out for another list of the same device and variant.
TEST_F(ObjectsIndex, GetListRefusesTheElementOfAnotherList) {
    THexUintIDs* Other = AddElement(513, 9, {1, 2});
    vaqtest::TLogCapture Log;
    EXPECT_EQ(Extra->GetObjectsIndexList(7, 2, 1), nullptr);
    EXPECT_FALSE(Log.With(u"GetObjectsIndexList").empty());
    EXPECT_EQ(Other->GetTag(), 9u);
    EXPECT_EQ(ValuesOf(Other), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Extra->ObjectsIndex().Size(), 1u);
}

TEST_F(ObjectsIndex, UpdateAppendsOrRemovesTheFirstOccurrenceInTheMatchingElements) {
    struct TCase {
        uint16_t ListID;
        uint8_t Device;
        uint16_t Mode;
        uint32_t ObjectID;
        std::vector<uint32_t> Matching, Other;
    } Cases[] = {
        {7, 2, 1, 6, {4, 5, 4, 6}, {4}}, {7, 2, 2, 4, {5, 4}, {4}},    {7, 2, 2, 9, {4, 5, 4}, {4}},
        {7, 2, 3, 4, {4, 5, 4}, {4}},    {7, 3, 1, 6, {4, 5, 4}, {4}}, // no device 3
        {9, 2, 1, 6, {4, 5, 4}, {4}},                                  // no list 9
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Mode);
        SCOPED_TRACE(Case.ObjectID);
        Extra->ObjectsIndex().DeleteAll();
        THexUintIDs* Matching = AddElement(Case.Device * 256 + 1, Case.ListID, {4, 5, 4});
        THexUintIDs* Other = AddElement(Case.Device * 256 + 2, Case.ListID + 1, {4});
        Extra->UpdateObjectsIndex(Case.ListID, Case.Device, Case.Mode, Case.ObjectID);
        EXPECT_EQ(ValuesOf(Matching), Case.Matching);
        EXPECT_EQ(ValuesOf(Other), Case.Other);
    }
}

TEST_F(ObjectsIndex, SyncKeepsTheLastOccurrenceOfListedIDsAndAppendsTheMissingAscending) {
    struct TCase {
        std::vector<uint32_t> Before, After;
    } Cases[] = {
        {{4, 4, 9}, {4, 5}}, {{5, 9, 4, 5}, {4, 5}}, {{}, {4, 5}}, {{9, 8}, {4, 5}}, {{5, 4}, {5, 4}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::PrintToString(Case.Before));
        Extra->ObjectsIndex().DeleteAll();
        THexUintIDs* Element = AddElement(513, 7, Case.Before);
        THexUintIDs* Other = AddElement(514, 8, Case.Before);
        Extra->SyncObjectsIndex(7, 2);
        EXPECT_EQ(ValuesOf(Element), Case.After);
        EXPECT_EQ(ValuesOf(Other), Case.Before);
    }
    // Against a device list that is gone nothing changes.
    Extra->ObjectsIndex().DeleteAll();
    THexUintIDs* Orphan = AddElement(3 * 256 + 1, 7, {4, 4, 9});
    Extra->SyncObjectsIndex(7, 3);
    EXPECT_EQ(ValuesOf(Orphan), (std::vector<uint32_t>{4, 4, 9}));
}

TEST_F(ObjectsIndex, CopyDeviceAddsOneCopyPerElementOfTheSourceDevice) {
    AddElement(2 * 256 + 1, 7, {4, 5});
    AddElement(2 * 256 + 5, 9, {1});
    AddElement(4 * 256 + 1, 7, {8});
    Extra->CopyObjectsIndexDevice(2, 3);
    ASSERT_EQ(Extra->ObjectsIndex().Size(), 5u);
    auto* First = dynamic_cast<THexUintIDs*>(Extra->ObjectsIndex().GetByIndex(3));
    auto* Second = dynamic_cast<THexUintIDs*>(Extra->ObjectsIndex().GetByIndex(4));
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(First->GetID(), 3u * 256 + 1);
    EXPECT_EQ(First->GetTag(), 7u);
    EXPECT_EQ(ValuesOf(First), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(Second->GetID(), 3u * 256 + 5);
    EXPECT_EQ(Second->GetTag(), 9u);
    EXPECT_EQ(ValuesOf(Second), (std::vector<uint32_t>{1}));
    // A device onto itself changes nothing (the copies would be copied again without end).
    Extra->CopyObjectsIndexDevice(2, 2);
    EXPECT_EQ(Extra->ObjectsIndex().Size(), 5u);
}

} // namespace

} // namespace extradatatests
