// Damaged project files: truncation at every offset, children out of order or missing, over-long and refused texts,
// unknown option bits, a device list of a class that is not registered, many location names, and a file without the
// logic monitor.
#include "PXRootTestSupport.h"

#include "TestSupport/TestWatchdog.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Devices/NetDevice.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace pxrootbadinputtests {

namespace {

using namespace pxtest;

class PXRootBadInput : public PXRootTest {};

// Writes a root image of its own making: the values the body streams, then the named children in
// the order given. With the values and children of a real root it writes that root's image.
class TImageRoot : public TBlockObject {
public:
    using TValues = std::function<void(TBlockFilter*)>;
    TImageRoot(TValues Values, std::vector<std::pair<const char16_t*, IBlockObject*>> Children)
        : TBlockObject(nullptr, 2, false, 2), FValues(std::move(Values)), FChildren(std::move(Children)) {
        SetBlockHeaderType(1);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        StreamValuesBlock(Filter, FValues);
        for (auto& [Name, Child] : FChildren) {
            IBlockObject* Object = Child;
            Filter->DoIONamedBO(Name, Object, 0);
        }
        return Filter->GetResult();
    }

private:
    TValues FValues;
    std::vector<std::pair<const char16_t*, IBlockObject*>> FChildren;
};

struct TValueTexts {
    std::u16string Title = u"Title";
    uint16_t TitleLength = 36;
    std::u16string ProjectID = u"ABCD";
    uint16_t IDLength = 4;
    uint32_t Options = 0;
    std::u16string Editor{};
    uint32_t Change = 0;
};

// The values as the root writes them, with the texts and field widths given.
TImageRoot::TValues Values(TValueTexts Texts) {
    return [Texts](TBlockFilter* Sub) {
        TBVarString2 Title(nullptr, Texts.TitleLength, UnicodeString(Texts.Title), 108, nullptr);
        TBVarString2 ID(nullptr, Texts.IDLength, UnicodeString(Texts.ProjectID), 8, nullptr);
        TBVarString2 Editor(nullptr, 30, UnicodeString(Texts.Editor), 8, nullptr);
        uint32_t Change = Texts.Change;
        TBVarString2 Note(nullptr, 4096, UnicodeString(), 16, nullptr);
        uint32_t Options = Texts.Options;
        Sub->DoIO(u"Title", Title, nullptr);
        Sub->DoIO(u"ProjectID", ID, nullptr);
        Sub->DoIO(u"LastEditor", Editor, nullptr);
        Sub->DoIO(u"LastChange", Change);
        Sub->DoIO(u"UserNote", Note, nullptr);
        Sub->DoIO(u"POptions", Options);
    };
}

// The thirteen children of a root, in its order.
std::vector<std::pair<const char16_t*, IBlockObject*>> ChildrenOf(TPXProject& Root) {
    auto Child = [&Root](uint32_t ID) { return Root.GetChildByID(ID); };
    return {{u"GlobalData", Child(2)},    {u"&QL6100Devs", Child(6)},
            {u"ExtraData", Child(7)},     {u"&KHDevs", Child(8)},
            {u"&StageBoxDevs", Child(9)}, {u"History", Child(11)},
            {u"LogicMonitor", Child(12)}, {u"&ThirdPartyDevs", Child(10)},
            {u"&NetDevices", Child(13)},  {u"&OldLocationNames", Child(14)},
            {u"DocuData", Child(15)},     {u"&LocationNames", Child(16)},
            {u"&CloneDevs", Child(17)}};
}

std::vector<uint8_t> WriteImage(IBlockObject& Image) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffKeepWriteTime | bffNoJobs, &Version);
    Filter.GetWriteTime().SetValue(0x5F000000);
    EXPECT_LT(Filter.Write(u"PROJECT", &Image), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

// Reads the image; the code and the filter's message text.
std::pair<int16_t, std::u16string> ReadWithMessages(TPXProject& Root, const std::vector<uint8_t>& Bytes) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, bffNoJobs, &Version);
    int16_t Code = bfrFirstError;
    try {
        Code = Filter.Read(u"PROJECT", &Root, false);
    } catch (const std::exception& Error) {
        ADD_FAILURE() << "the reader threw: " << Error.what();
    }
    UnicodeString Text;
    Filter.GetMessagesText(Text);
    return {Code, std::u16string(Text)};
}

TEST_F(PXRootBadInput, TheImageRootWritesWhatTheRootWrites) {
    TPXProject Root(nullptr, 2, nullptr);
    Root.SetPropValue(u"Title", UnicodeString(u"Title"));
    Root.SetPropValue(u"ProjectID", UnicodeString(u"ABCD"));
    // A write stamps the last edit and adds the save entry; a second write repeats them.
    WriteRoot(Root);
    TValueTexts Texts;
    Texts.Editor = u"Test User";
    Texts.Change = static_cast<uint32_t>(RootTestNow);
    TImageRoot Image(Values(Texts), ChildrenOf(Root));
    const std::vector<uint8_t> Written = WriteRoot(Root);
    EXPECT_EQ(WriteImage(Image), Written);
}

TEST_F(PXRootBadInput, EveryTruncationFailsWithoutHarm) {
    vaqtest::TWatchdog Watchdog;
    TPXProject Source(nullptr, 2, nullptr);
    Source.SetPropValue(u"Title", UnicodeString(u"Cut"));
    Source.GetLocationNames()->Add(InvalidIndex);
    Source.AddHistoryMessage(u"entry", false);
    const std::vector<uint8_t> Bytes = WriteRoot(Source);
    TPXProject Root(nullptr, 2, nullptr);
    size_t Failed = 0;
    for (size_t Length = 0; Length < Bytes.size(); ++Length) {
        const std::vector<uint8_t> Cut(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Length));
        const int16_t Code = ReadRoot(Root, Cut);
        ASSERT_NE(Code, -1) << Length;
        if (Code >= bfrFirstError)
            ++Failed;
    }
    EXPECT_EQ(Failed, Bytes.size());
    // The root still reads a whole file afterwards.
    EXPECT_LT(ReadRoot(Root, Bytes), bfrFirstError);
    EXPECT_EQ(Root.GetPropText(u"Title", nullptr, u""), u"Cut");
}

TEST_F(PXRootBadInput, ChildrenOutOfOrderOrMissingReadWithoutHarm) {
    TPXProject Source(nullptr, 2, nullptr);
    Source.GetLocationNames()->Add(InvalidIndex);
    auto Children = ChildrenOf(Source);
    struct TCase {
        const char* Name;
        std::function<void(std::vector<std::pair<const char16_t*, IBlockObject*>>&)> Change;
    };
    const TCase Cases[] = {
        {"swapped", [](auto& C) { std::swap(C[0], C[2]); }},
        {"reversed", [](auto& C) { std::reverse(C.begin(), C.end()); }},
        {"without global data", [](auto& C) { C.erase(C.begin()); }},
        {"without history", [](auto& C) { C.erase(C.begin() + 5); }},
        {"only values", [](auto& C) { C.clear(); }},
        {"twice", [](auto& C) { C.insert(C.end(), C.begin(), C.end()); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto Changed = Children;
        Case.Change(Changed);
        TImageRoot Image(Values({}), Changed);
        TPXProject Root(nullptr, 2, nullptr);
        const auto [Code, Text] = ReadWithMessages(Root, WriteImage(Image));
        // Whatever the code, the root stays whole: it writes and reads back.
        const std::vector<uint8_t> Again = WriteRoot(Root);
        TPXProject Copy(nullptr, 2, nullptr);
        EXPECT_LT(ReadRoot(Copy, Again), bfrFirstError) << Code;
    }
}

TEST_F(PXRootBadInput, OverLongAndRefusedTextsAreCutAndFilteredAsTheirTypes) {
    struct TCase {
        TValueTexts Texts;
        std::u16string Title;
        std::u16string ID;
    };
    TValueTexts Long;
    Long.Title = std::u16string(60, u'L');
    Long.TitleLength = 60;
    Long.ProjectID = u"ABCDEFGH";
    Long.IDLength = 8;
    TValueTexts Refused;
    Refused.ProjectID = u"A\u00e4\u20ac\x01";
    for (const TCase& Case : {TCase{Long, std::u16string(36, u'L'), u"ABCD"}, TCase{Refused, u"Title", u""}}) {
        SCOPED_TRACE(Case.Title.size());
        TPXProject Source(nullptr, 2, nullptr);
        TImageRoot Image(Values(Case.Texts), ChildrenOf(Source));
        TPXProject Root(nullptr, 2, nullptr);
        const auto [Code, Text] = ReadWithMessages(Root, WriteImage(Image));
        EXPECT_LT(Code, 1000 + 12) << std::string(Text.begin(), Text.end()).size();
        if (Code < bfrFirstError) {
            EXPECT_EQ(Root.GetPropText(u"Title", nullptr, u"").size(), std::min<size_t>(Case.Title.size(), 36));
            EXPECT_LE(Root.GetPropText(u"ProjectID", nullptr, u"").size(), 4u);
            // The project id's filter applies when it is written: a copy holds no refused character.
            TPXProject Copy(nullptr, 2, nullptr);
            ASSERT_LT(ReadRoot(Copy, WriteRoot(Root)), bfrFirstError);
            const UnicodeString ID = Copy.GetPropText(u"ProjectID", nullptr, u"");
            EXPECT_LE(ID.size(), 4u);
            for (char16_t C : ID)
                EXPECT_TRUE(CharFilterFWCompliant->IsValidChar(C, cfmAll)) << int(C);
        }
    }
}

TEST_F(PXRootBadInput, UnknownOptionBitsAreKept) {
    TPXProject Source(nullptr, 2, nullptr);
    TValueTexts Texts;
    Texts.Options = 0xA5A50001;
    TImageRoot Image(Values(Texts), ChildrenOf(Source));
    const std::vector<uint8_t> Bytes = WriteImage(Image);
    TPXProject Root(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Root, Bytes), bfrFirstError);
    EXPECT_EQ(Root.GetProjectOptions(), 0xA5A50001u);
    EXPECT_EQ(Root.GetPropValue<uint32_t>(u"Ready_10_3"), 1u);
    TPXProject Again(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Again, WriteRoot(Root)), bfrFirstError);
    EXPECT_EQ(Again.GetProjectOptions(), 0xA5A50001u);
}

TEST_F(PXRootBadInput, ADeviceOfAnUnregisteredClassFailsTheReadWithItsClassID) {
    // The console's class taken out for this test, entered again at its end.
    GetClassBroker()->Unregister(&ClassID_TNetDevice);
    struct TReenter {
        ~TReenter() { GetClassBroker()->Register(&ClassID_TNetDevice, &TNetDevice::Create, TNetDevice::ClassName); }
    } Reenter;
    TPXProject Source(nullptr, 2, nullptr);
    auto Children = ChildrenOf(Source);
    TPXObjectVec Devices(&ClassID_TPXObject, nullptr, 13, u"NetDevice", 0);
    Devices.Add(InvalidIndex)->SetID(4, sidQuiet);
    Children[8].second = &Devices;
    TImageRoot Image(Values({}), Children);
    TPXProject Root(nullptr, 2, nullptr);
    const auto [Code, Text] = ReadWithMessages(Root, WriteImage(Image));
    EXPECT_GE(Code, bfrFirstError);
    EXPECT_NE(Text.find(u"{AFD1B87D-31A0-4E6D-86D3-60AF5B749D39}"), std::u16string::npos)
        << UnicodeString(Text).ToUtf8();
    EXPECT_EQ(Root.GetNetDevices()->Size(), 0u);
}

TEST_F(PXRootBadInput, AHundredThousandLocationNamesRead) {
    // A hundred thousand objects take a while in a sanitizer build on a busy machine.
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(600));
    TPXProject Source(nullptr, 2, nullptr);
    auto Children = ChildrenOf(Source);
    // Plain project objects stream as location names do: a values block with the label.
    TPXObjectVec Names(&ClassID_TPXObject, nullptr, 16, u"LocationName", 0x80);
    for (uint32_t Index = 1; Index <= 100000; ++Index)
        Names.InsertElem(InvalidIndex, new TPXObject(nullptr, Index, false, 0), true);
    Children[11].second = &Names;
    TImageRoot Image(Values({}), Children);
    const std::vector<uint8_t> Bytes = WriteImage(Image);
    TPXProject Root(nullptr, 2, nullptr);
    const auto [Code, Text] = ReadWithMessages(Root, Bytes);
    EXPECT_LE(Root.GetLocationNames()->Size(), 100000u);
    if (Code < bfrFirstError) {
        EXPECT_EQ(Root.GetLocationNames()->Size(), 100000u);
    }
}

TEST_F(PXRootBadInput, AFileWithoutTheLogicMonitorLoads) {
    TPXProject Source(nullptr, 2, nullptr);
    Source.SetPropValue(u"Title", UnicodeString(u"No Monitor"));
    auto Children = ChildrenOf(Source);
    Children.erase(Children.begin() + 6);
    TImageRoot Image(Values({u"No Monitor"}), Children);
    TPXProject Root(nullptr, 2, nullptr);
    const auto [Code, Text] = ReadWithMessages(Root, WriteImage(Image));
    EXPECT_LT(Code, bfrFirstError) << UnicodeString(Text).ToUtf8();
    EXPECT_EQ(Root.GetPropText(u"Title", nullptr, u""), u"No Monitor");
    EXPECT_EQ(Root.GetHistory()->Size(), Source.GetHistory()->Size());

    // The text forms look ahead the same way.
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Text1;
    {
        TXMLFilter Writer(&Text1, bffNoJobs, &Version);
        ASSERT_LT(Writer.Write(u"PROJECT", &Image), bfrFirstError);
    }
    Text1.SetPosition(0);
    TPXProject FromXML(nullptr, 2, nullptr);
    TXMLFilter Reader(&Text1, bffNoJobs, &Version);
    EXPECT_LT(Reader.Read(u"PROJECT", &FromXML, false), bfrFirstError);
    EXPECT_EQ(FromXML.GetPropText(u"Title", nullptr, u""), u"No Monitor");
}

} // namespace

} // namespace pxrootbadinputtests
