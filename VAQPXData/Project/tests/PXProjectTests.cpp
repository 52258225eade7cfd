// Tests of the project root: a new root, its properties, its stream in binary32, XML and JSON, older data, its
// queries and tree, and damaged files.
#include "PXRootTestSupport.h"

#include "TestSupport/RecordingFilter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

// This file's own names, apart from those of the other test files built with it.
namespace pxprojecttests {

namespace {

using namespace pxtest;

class PXProjectRoot : public PXRootTest {};

std::string Narrow(const UnicodeString& Text) {
    return Text.ToUtf8();
}

THistoryItem* HistoryItem(TPXProject& Root, uint32_t Index) {
    return dynamic_cast<THistoryItem*>(Root.GetHistory()->GetByIndex(Index));
}

// A root with two location names and two more diary entries.
void Fill(TPXProject& Root) {
    Root.SetPropValue(u"Title", UnicodeString(u"Studio Build"));
    Root.SetPropValue(u"LastEditor", UnicodeString(u"Anna"));
    Root.SetPropValue(u"UserNote", UnicodeString(u"check the rack"));
    Root.SetPropValue(u"LastChange", uint32_t{1234567});
    for (const char16_t* Name : {u"Studio A", u"Rack 2"}) {
        IBlockObject* Location = Root.GetLocationNames()->Add(InvalidIndex);
        ASSERT_NE(Location, nullptr);
        dynamic_cast<TLocationName*>(Location)->SetLabel(Name);
    }
    Root.AddHistoryMessage(u"Added two locations", false);
    Root.AddHistoryMessage(u"Fixed something", true);
}

// ---- a new root

TEST_F(PXProjectRoot, NewRootHasTitleIDAndOneHiddenCreationEntry) {
    TPXProject Root(nullptr, 3, nullptr);
    EXPECT_EQ(Root.GetPropText(u"Title", nullptr, u"?"), u"New Project");
    const UnicodeString ID = Root.GetPropText(u"ProjectID", nullptr, u"?");
    EXPECT_TRUE(std::regex_match(Narrow(ID), std::regex("[A-Y]{4}"))) << Narrow(ID);
    EXPECT_EQ(Root.GetProjectFlags() & TPXProject::FlagRecordSave, 1);
    EXPECT_EQ(Root.GetDefaultLabel(), u"Project " + ID);
    EXPECT_EQ(Root.GetTypeTag(), u"Project");
    EXPECT_EQ(Root.GetName(), u"New Project");
    EXPECT_EQ(Root.GetProject(), static_cast<IPXProject*>(&Root));
    EXPECT_EQ(Root.GetID(), 3u);
    EXPECT_EQ(UnicodeString(Root.GetElemName()), u"PROJECT");

    ASSERT_EQ(Root.GetHistory()->Size(), 1u);
    THistoryItem* Entry = HistoryItem(Root, 0);
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->GetPropText(u"Message", nullptr, u"?"), u"Created a new project");
    EXPECT_EQ(Entry->GetFlags(), THistoryItem::FlagHidden);
    EXPECT_EQ(Entry->GetTimeStamp(), u"19700102000000");
    EXPECT_EQ(Entry->GetPropText(u"UserName", nullptr, u"?"), u"Test User");
    EXPECT_EQ(Entry->GetVersion(), PXProgramVersion());
    EXPECT_EQ(Entry->GetTypeTag(), u"ProjectDiary");
    EXPECT_EQ(Entry->GetProject(), static_cast<IPXProject*>(&Root));
}

TEST_F(PXProjectRoot, ProjectIDsAreDrawnFromAToYAndDiffer) {
    std::set<std::u16string> Seen;
    std::set<char16_t> Letters;
    for (int Round = 0; Round < 400; ++Round) {
        const UnicodeString ID = TPXProject::DrawProjectID();
        ASSERT_EQ(ID.size(), 4u);
        for (char16_t C : ID) {
            ASSERT_GE(C, u'A');
            ASSERT_LE(C, u'Y');
            Letters.insert(C);
        }
        Seen.insert(std::u16string(ID));
    }
    // Ids drawn in one clock tick are not all the same, and every letter but 'Z' turns up.
    EXPECT_GT(Seen.size(), 390u);
    EXPECT_EQ(Letters.size(), 25u);
}

TEST_F(PXProjectRoot, ClassBrokerMakesARootWithID2AndNoOwner) {
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(&ClassID_TPXProject, nullptr, Info, 0));
    auto* Root = dynamic_cast<TPXProject*>(Made.get());
    ASSERT_NE(Root, nullptr);
    EXPECT_EQ(Root->GetID(), 2u);
    EXPECT_EQ(Root->GetOwner(), nullptr);
    EXPECT_TRUE(IsSameClassID(*Root->GetClassInfo()->GetClassID(), ClassID_TPXProject));
}

// ---- properties

TEST_F(PXProjectRoot, SevenPropertiesInOrderThenTheGlobalDataReferences) {
    TPXProject Root(nullptr, 2, nullptr);
    TObjectsList List;
    Root.ListProperties(List, false);
    std::vector<std::u16string> Names;
    for (const TListObject& Entry : List)
        Names.push_back(std::u16string(Entry.GetName()));
    const std::vector<std::u16string> Expected = {
        u"Title",      u"ProjectID",        u"LastEditor",     u"LastChange",   u"UserNote",   u"VAQMode",
        u"Ready_10_3", u"multicast_enable", u"multicast_addr", u"cloud_enable", u"cloud_addr", u"cloud_interval"};
    EXPECT_EQ(Names, Expected);

    // "VAQMode" is read only and false without an application.
    EXPECT_FALSE(Root.GetPropValue<bool>(u"VAQMode"));
    EXPECT_LT(Root.SetPropValue(u"VAQMode", true), 0);

    // The references read and write the global data's values.
    auto* Global = dynamic_cast<TGlobalData*>(Root.GetGlobalData());
    ASSERT_NE(Global, nullptr);
    EXPECT_GE(Root.SetPropValue(u"multicast_addr", UnicodeString(u"239.168.0.10")), 0);
    EXPECT_EQ(Global->GetPropValue<uint32_t>(u"multicast_addr"), 0xEFA8000Au);
    Global->SetPropValue(u"cloud_interval", uint32_t{30});
    EXPECT_EQ(Root.GetPropValue<uint32_t>(u"cloud_interval"), 30u);

    // "Ready_10_3" is bit 0 of "POptions".
    Root.SetPropValue(u"Ready_10_3", uint8_t{1});
    EXPECT_EQ(Root.GetProjectOptions(), 1u);

    // The limits of the string types.
    Root.SetPropValue(u"Title", UnicodeString(std::u16string(50, u'T')));
    EXPECT_EQ(Root.GetPropText(u"Title", nullptr, u"").size(), 36u);
    Root.SetPropValue(u"ProjectID", UnicodeString(u"ABCDEFG"));
    EXPECT_EQ(Root.GetPropText(u"ProjectID", nullptr, u""), u"ABCD");
}

// ---- stream

TEST_F(PXProjectRoot, StreamsValuesThenThirteenChildrenInOrder) {
    TPXProject Root(nullptr, 2, nullptr);
    struct TCase {
        uint32_t Flags;
        bool Children;
        bool History;
    };
    for (const TCase& Case :
         {TCase{0, true, true}, TCase{0x800, false, false}, TCase{0x400, true, false}, TCase{0x1000, true, false}}) {
        SCOPED_TRACE(Case.Flags);
        vaqtest::TRecordingFilter Filter(bfsWriting, Case.Flags);
        Root.DoIOObject(&Filter);
        const std::vector<std::pair<std::u16string, uint32_t>> Children = {
            {u"GlobalData", 2},    {u"&QL6100Devs", 6},        {u"ExtraData", 7},     {u"&KHDevs", 8},
            {u"&StageBoxDevs", 9}, {u"History", 11},           {u"LogicMonitor", 12}, {u"&ThirdPartyDevs", 10},
            {u"&NetDevices", 13},  {u"&OldLocationNames", 14}, {u"DocuData", 15},     {u"&LocationNames", 16},
            {u"&CloneDevs", 17}};
        // The root's own calls: its values block, then its named children (their insides left out).
        std::vector<std::u16string> Top;
        if (!Filter.calls.empty())
            Top.push_back(Filter.calls.front());
        for (const std::u16string& Call : Filter.calls)
            for (const auto& [Name, ID] : Children)
                if (Call == u"BO " + Name + u" id=0 {" && Top.back() != Name) // diary entries share the name
                    Top.push_back(Name);
        std::vector<std::u16string> Expected = {u"Begin Values id=1 option=0 large=0"};
        for (const auto& [Name, ID] : Children) {
            if (!Case.Children || (!Case.History && Name == u"History"))
                continue;
            Expected.push_back(Name);
            IBlockObject* Child = Root.GetChildByID(ID);
            ASSERT_NE(Child, nullptr) << Narrow(UnicodeString(Name));
            EXPECT_EQ(Child->GetID(), ID);
        }
        EXPECT_EQ(Top, Expected);
        // The values group: the five properties, then "POptions" as 32 bits.
        ASSERT_NE(Filter.SubFilter(), nullptr);
        std::vector<std::u16string> Values;
        for (const std::u16string& Call : Filter.calls)
            if (Call.rfind(u"  ", 0) == 0 && Values.size() < 6)
                Values.push_back(Call.substr(2));
        EXPECT_EQ(Values.size(), 6u);
        if (!Values.empty()) {
            EXPECT_EQ(Values.back(), u"u32 POptions=0");
        }
    }
}

TEST_F(PXProjectRoot, Binary32RoundTripGivesEqualBytes) {
    TPXProject Root(nullptr, 2, nullptr);
    Fill(Root);
    // Without recorded edits both save entries read the same, so the copy's save repeats the root's.
    Root.GetUndoManager()->DeleteHistory();
    const std::vector<uint8_t> Bytes = WriteRoot(Root);

    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError);
    Copy.GetUndoManager()->DeleteHistory();
    EXPECT_EQ(Copy.GetPropText(u"Title", nullptr, u""), u"Studio Build");
    EXPECT_EQ(Copy.GetPropText(u"ProjectID", nullptr, u""), Root.GetPropText(u"ProjectID", nullptr, u""));
    EXPECT_EQ(Copy.GetPropText(u"UserNote", nullptr, u""), u"check the rack");
    // Writing and reading stamp the last change with the model's clock; the save added an entry.
    EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"LastChange"), static_cast<uint32_t>(RootTestNow));
    ASSERT_EQ(Copy.GetHistory()->Size(), 4u);
    EXPECT_EQ(HistoryItem(Copy, 1)->GetPropText(u"Message", nullptr, u""), u"Added two locations");
    EXPECT_EQ(HistoryItem(Copy, 2)->GetFlags(), THistoryItem::FlagHidden);
    ASSERT_EQ(Copy.GetLocationNames()->Size(), 2u);
    auto* Location = dynamic_cast<TLocationName*>(Copy.GetLocationNames()->GetByIndex(1));
    ASSERT_NE(Location, nullptr);
    EXPECT_EQ(Location->GetLabel(), u"Rack 2");
    EXPECT_EQ(Copy.CountAfterLoadProcs(), 0u);
    EXPECT_EQ(WriteRoot(Copy), Bytes);
}

TEST_F(PXProjectRoot, TextFormatsRoundTripTheRoot) {
    TPXProject Root(nullptr, 2, nullptr);
    Fill(Root);
    Root.GetUndoManager()->DeleteHistory();
    const std::vector<uint8_t> Reference = WriteRoot(Root);
    for (bool XML : {true, false}) {
        SCOPED_TRACE(XML ? "XML" : "JSON");
        InitProjectFileVersion();
        TBlockFilterVersion Version = ProjectFileVersion;
        Platform::TMemoryStream Text;
        {
            std::unique_ptr<TBlockFilter> Writer;
            if (XML)
                Writer.reset(new TXMLFilter(&Text, bffNoJobs, &Version));
            else
                Writer.reset(new TJSONFilter(&Text, bffNoJobs, &Version));
            ASSERT_LT(Writer->Write(u"PROJECT", &Root), bfrFirstError);
        }
        Text.SetPosition(0);
        TPXProject Copy(nullptr, 2, nullptr);
        {
            std::unique_ptr<TBlockFilter> Reader;
            if (XML)
                Reader.reset(new TXMLFilter(&Text, bffNoJobs, &Version));
            else
                Reader.reset(new TJSONFilter(&Text, bffNoJobs, &Version));
            ASSERT_LT(Reader->Read(u"PROJECT", &Copy, false), bfrFirstError);
        }
        Copy.GetUndoManager()->DeleteHistory();
        EXPECT_EQ(WriteRoot(Copy), Reference);
    }
}

TEST_F(PXProjectRoot, OlderDataRegistersTheLocationNameConversion) {
    TPXProject Root(nullptr, 2, nullptr);
    auto& Old = *Root.GetOldLocationNames();
    for (auto [Index, Name] : {std::pair<uint32_t, const char16_t*>{7, u"Control Room"}, {9, u"Booth"}}) {
        TIBString<uint32_t, 32> Entry{UnicodeString(Name)};
        Entry.SetIndex(Index);
        Old.Insert(InvalidIndex, Entry);
    }
    for (uint32_t FileVersion : {0x07620000u, 0x07630000u, 0x07630040u, 0x0A000000u}) {
        SCOPED_TRACE(FileVersion);
        InitProjectFileVersion();
        TBlockFilterVersion Version = ProjectFileVersion;
        Version.CurrentFileVersion.SetValue(FileVersion);
        Platform::TMemoryStream Stream;
        {
            TBinaryFilter32 Writer(&Stream, bffNoJobs, &Version);
            ASSERT_LT(Writer.Write(u"PROJECT", &Root), bfrFirstError);
        }
        Stream.SetPosition(0);
        TPXProject Copy(nullptr, 2, nullptr);
        TBlockFilterVersion ReadVersion = ProjectFileVersion;
        ReadVersion.LowestReadableFileVersion.SetValue(0x07000000);
        TBinaryFilter32 Reader(&Stream, bffNoJobs, &ReadVersion);
        ASSERT_LT(Reader.Read(u"PROJECT", &Copy, false), bfrFirstError);
        const std::deque<TALProcInfo> Procs = Copy.GetAfterLoadProcs(LocationNamesConversionKey);
        if (FileVersion < 0x07630000u) {
            ASSERT_EQ(Procs.size(), 1u);
            EXPECT_EQ(Procs[0].Stages, uint32_t{plsFixing});
            Procs[0].Proc(&Copy);
            ASSERT_EQ(Copy.GetLocationNames()->Size(), 2u);
            EXPECT_EQ(Copy.GetLocationNames()->GetByIDFast(7) != nullptr, true);
            EXPECT_EQ(dynamic_cast<TLocationName*>(Copy.GetLocationNames()->GetByIDFast(9))->GetLabel(), u"Booth");
            EXPECT_EQ(Copy.GetOldLocationNames()->Size(), 0u);
        } else {
            EXPECT_TRUE(Procs.empty());
            // Only the global data's remake of the fonts of data older than its fonts, and the two upgrades
            // of each of the two colour schemes.
            const uint32_t Schemes = FileVersion < 0x08630000u ? 4u : 0u;
            EXPECT_EQ(Copy.CountAfterLoadProcs(), (FileVersion < GlobalFontsVersion ? 1u : 0u) + Schemes);
        }
    }
}

// ---- queries and tree

TEST_F(PXProjectRoot, QueriesAnswerNullForWhatIsNotThere) {
    TPXProject Root(nullptr, 2, nullptr);
    EXPECT_EQ(Root.GetValueRegister(0), nullptr);
    EXPECT_EQ(Root.GetValueRegister(5), nullptr);
    for (uint32_t Kind = 1; Kind <= 4; ++Kind)
        EXPECT_NE(Root.GetValueRegister(Kind), nullptr);
    EXPECT_EQ(Root.GetDeviceByID(1), nullptr);
    EXPECT_EQ(Root.GetProjectObject(0x00050001), nullptr);
    // Device or object id 0: no lookup at all.
    auto* Device = new TFakeDevice(nullptr, 1);
    Root.GetAllDevices()->InsertElem(InvalidIndex, Device, true);
    auto* Object = new TCat(Device, 5);
    EXPECT_EQ(Root.GetDeviceByID(1), static_cast<IBaseDevice*>(Device));
    EXPECT_EQ(Root.GetProjectObject(0x00050001), static_cast<IPXObject*>(Object));
    EXPECT_EQ(Root.GetProjectObject(0x0005FF01), static_cast<IPXObject*>(Object)); // the padding byte is ignored
    EXPECT_EQ(Root.GetProjectObject(0x00050000), nullptr);
    EXPECT_EQ(Root.GetProjectObject(0x00000001), nullptr);
    EXPECT_EQ(Root.GetProjectObject(0x00050002), nullptr);
    EXPECT_NE(Root.GetTagManager(), nullptr);
    EXPECT_NE(Root.GetUndoManager(), nullptr);
    EXPECT_NE(Root.GetResultInfos(), nullptr);
    EXPECT_NE(Root.GetCloneDeviceFinalizer(), nullptr);
}

TEST_F(PXProjectRoot, FreeLogicSendersCountsSendingConsoles) {
    TPXProject Root(nullptr, 2, nullptr);
    Table.Values[u"MAX_LOGIC_SENDERS"] = 8;
    struct TSender : TFakeDevice {
        TSender(uint32_t ID, int32_t DeviceKind, bool Sends) : TFakeDevice(nullptr, ID) {
            Kind = DeviceKind;
            TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"SendLogicControl", ttypUInt8)};
            AddProperties(Props, 1, FixedPropGroup);
            SetPropValue(u"SendLogicControl", uint8_t{Sends ? uint8_t{1} : uint8_t{0}});
        }
    };
    EXPECT_EQ(Root.GetFreeLogicSenders(), 8);
    Root.GetAllDevices()->InsertElem(InvalidIndex, new TSender(1, 7, true), true);
    Root.GetAllDevices()->InsertElem(InvalidIndex, new TSender(2, 7, false), true);
    Root.GetAllDevices()->InsertElem(InvalidIndex, new TSender(3, 5, true), true);
    Root.GetAllDevices()->InsertElem(InvalidIndex, new TSender(4, 7, true), true);
    EXPECT_EQ(Root.GetFreeLogicSenders(), 6);
}

TEST_F(PXProjectRoot, TreeHasGeneralAndGlobalDataThenDevicesWithoutStageBoxes) {
    TPXProject Root(nullptr, 2, nullptr);
    EXPECT_EQ(Root.GetTreeChildCount(), 2u);
    EXPECT_EQ(Root.GetTreeChild(0), Root.GetGeneralData()->AsPXObject()->AsBlockObject());
    EXPECT_EQ(Root.GetTreeChild(1), Root.GetGlobalData()->AsBlockObject());
    EXPECT_EQ(Root.GetTreeChild(2), nullptr);
    auto* First = new TFakeDevice(nullptr, 1);
    auto* Net = new TFakeDevice(nullptr, 2);
    auto* Stage = new TFakeDevice(nullptr, 3);
    Root.GetBaseDevices()->InsertElem(InvalidIndex, First, true);
    Root.GetNetDevices()->InsertElem(InvalidIndex, Net, true);
    Root.GetStageBoxDevices()->InsertElem(InvalidIndex, Stage, true);
    EXPECT_EQ(Root.GetTreeChildCount(), 4u);
    EXPECT_EQ(Root.GetTreeChild(2), static_cast<IBlockObject*>(First));
    EXPECT_EQ(Root.GetTreeChild(3), static_cast<IBlockObject*>(Net));
    EXPECT_EQ(Root.GetTreeChild(4), nullptr);
    EXPECT_TRUE(Root.GetBaseDevices()->QueryFlag());
    EXPECT_FALSE(Root.GetNetDevices()->QueryFlag());
    EXPECT_TRUE(Root.GetBaseDevices()->GetStateBit3());
    EXPECT_TRUE(Root.GetStateBit3());
}

} // namespace

} // namespace pxprojecttests
