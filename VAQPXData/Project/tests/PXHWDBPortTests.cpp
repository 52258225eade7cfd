// Tests of the model's port to the hardware database over the compiled-in sample set: versions, defines, part constants
// and properties, key terms, value lists, texts, evaluation, clients, and its installation.
#include "VAQPXData/Project/PXHWDBPort.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Audio/DSPFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace pxhwdbporttests {

namespace {

using namespace Pxd_ns;

constexpr uint32_t SampleVersion = 0x01000000;
constexpr uint32_t CoreType = 100;

class TRecordingClient : public IHWDBClient {
public:
    void HWDBChanging() override { Calls.push_back("changing"); }
    void HWDBChanged() override { Calls.push_back("changed"); }
    std::vector<std::string> Calls;
};

class TOtherPort : public IPXHWDBPort {
public:
    uint32_t StrToHash(std::u16string_view) override { return 1; }
    TKindedValue GetDefine(std::u16string_view) override { return {}; }
    TKindedValue GetPartDefine(uint32_t, uint32_t, std::u16string_view) override { return {}; }
    UnicodeString GetTextSetting(std::u16string_view) override { return {}; }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return nullptr; }
    void AddClient(IHWDBClient*) override {}
    void RemoveClient(IHWDBClient*) override {}
    Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return nullptr; }
};

class PXHWDBPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data layer as other tests of this program may have left it.
        if (!Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TObjectTag))
            Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Hwinfo_ns::RegisterHWInfoTypes();
        char Template[] = "/tmp/pxhwdbport-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Folder = Template;
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Port = GetProcessHWDBPort();
    }
    void TearDown() override {
        RemoveProcessHWDBPort();
        Hwinfo_ns::DestroyHWDB();
        std::error_code Ignored;
        std::filesystem::remove_all(Folder, Ignored);
        ::unsetenv("VAQ_DATA_DIR");
        Bo_ns::DeinitPropertyInfo();
    }
    // The database with the compiled-in sample set selected.
    Hwinfo_ns::IHWInfoDB* StartSample() {
        Hwinfo_ns::IHWInfoDB* DB = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
        EXPECT_NE(DB, nullptr);
        if (DB != nullptr) {
            EXPECT_TRUE(DB->Init({1}));
        }
        return DB;
    }

    std::string Folder;
    IPXHWDBPort* Port = nullptr;
};

TEST_F(PXHWDBPortTest, WithoutADatabaseEveryQuestionAnswersNothing) {
    ASSERT_EQ(Hwinfo_ns::GetHWInfoDBPtr(), nullptr);
    EXPECT_EQ(Port->StrToHash(u"SampleCore"), Hwinfo_ns::HWStringHash(u"SampleCore"));
    EXPECT_EQ(Port->GetDefine(u"PartType.SampleCore").Kind, 0);
    EXPECT_EQ(Port->GetDefine(u"PartType.SampleCore").Value, UndefinedConstValue);
    EXPECT_EQ(Port->GetPartDefine(CoreType, 0, u"RESOURCE.ARTIKELNUMMER").Value, UndefinedConstValue);
    EXPECT_EQ(Port->GetTextSetting(u"SAMPLE_CORE"), u"");
    EXPECT_EQ(Port->GetXMLClassRegistry(), nullptr);
    EXPECT_EQ(Port->GetInfoDB(), nullptr);
    std::vector<uint32_t> IDs;
    EXPECT_FALSE(Port->GetKeyTerms(u"CORE_UNITS_BASE", IDs));
    UnicodeString Text;
    EXPECT_FALSE(Port->GetListText(u"PartType", 100, Text));
    std::vector<TPXListItem> Items;
    EXPECT_FALSE(Port->GetListItems(u"PartType", 0, 0, Items));
    EXPECT_EQ(Port->GetDisplayText(u"SAMPLE_CORE"), u"SAMPLE_CORE");
    bool Flag = false;
    EXPECT_FALSE(Port->GetPartProperty(CoreType, 0, u"RESOURCE.ARTIKELNUMMER", Flag));
    EXPECT_FALSE(Port->HasPart(CoreType));
    int32_t Value = 0;
    EXPECT_FALSE(Port->Evaluate(u"1+2", nullptr, Value));
    EXPECT_EQ(Port->GetNewestVersion(), 0u);
    EXPECT_EQ(Port->GetSelectedVersion(), 0u);
    EXPECT_FALSE(Port->SelectVersion(SampleVersion));
    EXPECT_TRUE(Port->GetChangeNotes(0, SampleVersion).empty());
    TRecordingClient Client;
    Port->AddClient(&Client);
    Port->RemoveClient(&Client);
}

TEST_F(PXHWDBPortTest, VersionsDefinesAndPartsOfTheSampleSet) {
    Hwinfo_ns::IHWInfoDB* DB = StartSample();
    ASSERT_NE(DB, nullptr);
    EXPECT_EQ(Port->GetInfoDB(), static_cast<void*>(DB));
    EXPECT_EQ(Port->GetNewestVersion(), SampleVersion);
    EXPECT_EQ(Port->GetSelectedVersion(), SampleVersion);
    EXPECT_TRUE(Port->SelectVersion(SampleVersion));
    EXPECT_FALSE(Port->SelectVersion(SampleVersion + 1));
    EXPECT_FALSE(Port->SelectVersion(0));
    EXPECT_EQ(Port->GetSelectedVersion(), SampleVersion);
    EXPECT_EQ(Port->StrToHash(u"SampleCore"), DB->StrToHash(u"SampleCore"));

    const TKindedValue Core = Port->GetDefine(u"PartType.SampleCore");
    EXPECT_EQ(Core.Value, 100);
    EXPECT_NE(Core.Kind, 0);
    EXPECT_EQ(Port->GetDefine(u"PARTTYPE.SAMPLEAES8").Value, 403);
    EXPECT_EQ(Port->GetDefine(u"PartType.NoSuchPart").Kind, 0);
    EXPECT_EQ(Port->GetDefine(u"PartType.NoSuchPart").Value, UndefinedConstValue);

    EXPECT_TRUE(Port->HasPart(CoreType));
    EXPECT_TRUE(Port->HasPart(403));
    EXPECT_FALSE(Port->HasPart(12345));
    // Constants of the part's function blocks: the mode selects the blocks.
    struct TCase {
        uint32_t Part, Mode;
        const char16_t* Name;
        int32_t Value;
    } const Cases[] = {
        {CoreType, 0, u"RESOURCE.ARTIKELNUMMER", 4711100},
        {CoreType, 1, u"Resource.ArtikelNummer", 4711100},
        {CoreType, 7, u"RESOURCE.ARTIKELNUMMER", 4711100}, // no such mode: the default mode's blocks
        {CoreType, 0, u"RESOURCE.NOSUCHCONST", UndefinedConstValue},
        {12345, 0, u"RESOURCE.ARTIKELNUMMER", UndefinedConstValue},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(UnicodeString(Case.Name).ToUtf8() + " of " + std::to_string(Case.Part) + "/" +
                     std::to_string(Case.Mode));
        const TKindedValue Found = Port->GetPartDefine(Case.Part, Case.Mode, Case.Name);
        EXPECT_EQ(Found.Value, Case.Value);
        EXPECT_EQ(Found.Kind != 0, Case.Value != UndefinedConstValue);
        bool Flag = false;
        EXPECT_EQ(Port->GetPartProperty(Case.Part, Case.Mode, Case.Name, Flag), Case.Value != UndefinedConstValue);
        EXPECT_EQ(Flag, Case.Value != UndefinedConstValue);
    }
}

// Definitions imported for one test are what the port answers from, and only while they are the process's database.
TEST_F(PXHWDBPortTest, AnswersFromDefinitionsImportedForTheTest) {
    {
        vaqtest::THWDBSandbox Hardware;
        ASSERT_TRUE(Hardware.Import(
            {{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"> Port set </INFO>"
                            "<include>defines.xml</include></HARDWARE>"},
             {"defines.xml", "<defines><DEFINE type=\"PartType\" Name=\"Fader\" Value=\"20\"/></defines>"}}));
        EXPECT_EQ(Port->GetInfoDB(), static_cast<void*>(Hwinfo_ns::GetHWInfoDBPtr()));
        EXPECT_NE(Hwinfo_ns::GetHWInfoDBPtr(), nullptr);
        EXPECT_EQ(Port->GetNewestVersion(), 0x08010000u);
        EXPECT_EQ(Port->GetSelectedVersion(), 0x08010000u);
        EXPECT_EQ(Port->GetDefine(u"PartType.Fader").Value, 20);
        EXPECT_EQ(Port->GetDefine(u"PartType.SampleCore").Value, UndefinedConstValue); // not the sample set
    }
    EXPECT_EQ(Port->GetInfoDB(), nullptr);
    EXPECT_EQ(Port->GetDefine(u"PartType.Fader").Kind, 0);
}

TEST_F(PXHWDBPortTest, KeyTermsListsAndTextsOfTheSampleSet) {
    ASSERT_NE(StartSample(), nullptr);
    std::vector<uint32_t> IDs = {7};
    ASSERT_TRUE(Port->GetKeyTerms(u"CORE_UNITS_BASE", IDs));
    EXPECT_EQ(IDs, (std::vector<uint32_t>{7, CoreType})); // appended
    std::vector<uint32_t> None;
    EXPECT_FALSE(Port->GetKeyTerms(u"NO_SUCH_LIST", None));
    EXPECT_TRUE(None.empty());

    UnicodeString Text;
    ASSERT_TRUE(Port->GetListText(u"PartType", 403, Text));
    EXPECT_NE(Text.ToUtf8().find("SAMPLEAES8"), std::string::npos) << Text.ToUtf8();
    EXPECT_FALSE(Port->GetListText(u"PartType", 999, Text));
    EXPECT_FALSE(Port->GetListText(u"NoSuchList", 1, Text));

    std::vector<TPXListItem> Items;
    ASSERT_TRUE(Port->GetListItems(u"UnitClassType", 0, 0, Items));
    ASSERT_EQ(Items.size(), 8u);
    bool FoundPanel = false;
    bool FoundConsole = false;
    for (const TPXListItem& Item : Items) {
        if (Item.ID == 14)
            FoundPanel = Item.Name.UpperCase().ToUtf8().find("PANEL") != std::string::npos;
        if (Item.ID == 5)
            FoundConsole = Item.Name.UpperCase().ToUtf8().find("CONSOLE") != std::string::npos;
    }
    EXPECT_TRUE(FoundPanel);
    EXPECT_TRUE(FoundConsole);
    std::vector<TPXListItem> Empty;
    EXPECT_FALSE(Port->GetListItems(u"NoSuchList", 0, 0, Empty));
    EXPECT_FALSE(Port->GetListItems(u"NoSuchOption", CoreType, 0, Empty));
    EXPECT_FALSE(Port->GetListItems(u"UnitClassType", 12345, 0, Empty));
    EXPECT_TRUE(Empty.empty());

    // Texts of the current language; a key the language lacks has no setting and shows as itself.
    EXPECT_EQ(Port->GetTextSetting(u"SAMPLE_CORE"), u"Processing core");
    EXPECT_EQ(Port->GetTextSetting(u"ExcludeSearchProps"), u"");
    EXPECT_EQ(Port->GetDisplayText(u"SAMPLE_EMBER"), u"Ember+ provider");
    EXPECT_EQ(Port->GetDisplayText(u"Not a key"), u"Not a key");
    // The sample set's change messages are not part of its stored form.
    EXPECT_TRUE(Port->GetChangeNotes(0, SampleVersion).empty());
}

TEST_F(PXHWDBPortTest, EvaluatesWithoutAssignmentsAndReachesTheClassRegistry) {
    ASSERT_NE(StartSample(), nullptr);
    int32_t Value = 0;
    ASSERT_TRUE(Port->Evaluate(u"1+2*3", nullptr, Value));
    EXPECT_EQ(Value, 7);
    EXPECT_TRUE(Port->Evaluate(u"$PartType.SampleCore", nullptr, Value));
    EXPECT_EQ(Value, 100);
    Value = 5;
    EXPECT_FALSE(Port->Evaluate(u"$PartType.NoSuchPart", nullptr, Value));
    EXPECT_FALSE(Port->Evaluate(u"", nullptr, Value));
    EXPECT_EQ(Value, 5);

    void* Registry = Port->GetXMLClassRegistry();
    ASSERT_NE(Registry, nullptr);
    // The model reads it as the provider of the class definitions of the selected data set.
    EXPECT_NE(static_cast<Bo_ns::IVAQXMLDefinitionProvider*>(Registry)->GetClassDefBuffer(), nullptr);
}

// The model asks the database's questions only through the set port: without it, or without a database, they find
// nothing and leave the caller's list as it was.
TEST_F(PXHWDBPortTest, TheModelsQuestionsComeFromTheSetPortsDatabase) {
    Bo_ns::TObjectsList List;
    List.push_back(Bo_ns::TListObject());
    auto ExpectNothing = [&](const char* Case) {
        SCOPED_TRACE(Case);
        Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
        EXPECT_EQ(Queries.GetActiveSet(), nullptr);
        EXPECT_EQ(Queries.GetPartInfo(static_cast<int32_t>(CoreType)), nullptr);
        EXPECT_EQ(Queries.ListPartModes(nullptr, &List), 1);
        EXPECT_EQ(Queries.GetClassDefBuffer(), nullptr);
    };
    ASSERT_EQ(GetHWDBPort(), nullptr);
    ExpectNothing("no port, no database");
    ASSERT_TRUE(InstallProcessHWDBPort());
    EXPECT_EQ(Port->GetQueries(), nullptr);
    ExpectNothing("the port without a database");
    ASSERT_TRUE(RemoveProcessHWDBPort());

    Hwinfo_ns::IHWInfoDB* DB = StartSample();
    ASSERT_NE(DB, nullptr);
    ExpectNothing("a database without the port");
    ASSERT_TRUE(InstallProcessHWDBPort());
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    EXPECT_EQ(&Queries, DB->GetQueries());
    EXPECT_EQ(Port->GetXMLClassRegistry(), static_cast<Bo_ns::IVAQXMLDefinitionProvider*>(&Queries));
    Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(static_cast<int32_t>(CoreType)));
    ASSERT_NE(Part, nullptr);
    // The part's modes read through IHWPartMode are those the port lists.
    std::vector<TPXPartMode> Modes;
    ASSERT_TRUE(Port->ListPartModes(CoreType, Modes));
    ASSERT_FALSE(Modes.empty());
    for (const TPXPartMode& Mode : Modes) {
        Hwinfo_ns::IHWPartMode* Record =
            Hwinfo_ns::AsPartMode(Queries.GetPartMode(Part->GetPartRecord(), static_cast<int32_t>(Mode.ID)));
        ASSERT_NE(Record, nullptr);
        EXPECT_EQ(Record->GetActiveFctBlockBits(), Mode.ActiveFctBlockBits);
        EXPECT_EQ(Record->GetBitFilter(), Mode.BitFilter);
    }
    EXPECT_EQ(Hwinfo_ns::AsPartMode(Part->GetPartRecord()), nullptr);
}

TEST_F(PXHWDBPortTest, ClientsHearASwitchOfTheDataSetUntilTheyAreRemoved) {
    Hwinfo_ns::IHWInfoDB* DB = StartSample();
    ASSERT_NE(DB, nullptr);
    TRecordingClient A, B;
    Port->AddClient(&A);
    Port->AddClient(&A); // once only
    Port->AddClient(&B);
    ASSERT_TRUE(DB->SelectDataSet(0));
    ASSERT_TRUE(DB->SelectDataSet(SampleVersion));
    const std::vector<std::string> Twice = {"changing", "changed", "changing", "changed"};
    EXPECT_EQ(A.Calls, Twice);
    EXPECT_EQ(B.Calls, Twice);
    Port->RemoveClient(&A);
    Port->RemoveClient(&A);
    ASSERT_TRUE(DB->SelectDataSet(0));
    EXPECT_EQ(A.Calls.size(), 4u);
    EXPECT_EQ(B.Calls.size(), 6u);
    // Taking the process's port away takes its clients out of the database too.
    ASSERT_TRUE(InstallProcessHWDBPort());
    ASSERT_TRUE(RemoveProcessHWDBPort());
    ASSERT_TRUE(DB->SelectDataSet(SampleVersion));
    EXPECT_EQ(B.Calls.size(), 6u);
}

TEST_F(PXHWDBPortTest, InstalledOnlyWhereNoOtherPortIsSet) {
    ASSERT_EQ(GetHWDBPort(), nullptr);
    EXPECT_TRUE(InstallProcessHWDBPort());
    EXPECT_EQ(GetHWDBPort(), Port);
    EXPECT_FALSE(InstallProcessHWDBPort());
    EXPECT_TRUE(RemoveProcessHWDBPort());
    EXPECT_EQ(GetHWDBPort(), nullptr);
    EXPECT_FALSE(RemoveProcessHWDBPort());

    TOtherPort Other;
    SetHWDBPort(&Other);
    EXPECT_FALSE(InstallProcessHWDBPort());
    EXPECT_FALSE(RemoveProcessHWDBPort());
    EXPECT_EQ(GetHWDBPort(), &Other);
    SetHWDBPort(nullptr);
}

// The items of a kind of an imported part over the function blocks of the part's mode, and a DSP frame that lists the
// ones naming a constant as its sync sources.
TEST_F(PXHWDBPortTest, ListsThePartItemsOfAKindAndTheFrameTakesThoseThatNameConstants) {
    vaqtest::THWDBSandbox Hardware;
    ASSERT_TRUE(Hardware.Import(
        {{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"> Sync set </INFO>"
                        "<include>defines.xml</include><include>parts.xml</include></HARDWARE>"},
         {"defines.xml", "<defines><DEFINE type=\"PartType\" Name=\"SyncCard\" Value=\"410\"/>"
                         "<DEFINE type=\"SYNC\" Name=\"WORDCLOCK\" Value=\"3\"/>"
                         "<DEFINE type=\"SYNC\" Name=\"AES1\" Value=\"0\"/>"
                         "<DEFINE type=\"RESOURCE\" Name=\"MAX_CHANNEL_SETUPS\" Value=\"32\"/></defines>"},
         {"parts.xml", "<PARTLIST><PART typeid=\"$SyncCard\" name=\"Sync card\">"
                       "<PARTMODE ID=\"0\" NAME=\"Base\" ACTIVEFCTBLOCKS=\"0\"/>"
                       "<PARTMODE ID=\"1\" NAME=\"Full\" ACTIVEFCTBLOCKS=\"0,1\"/>"
                       "<FUNCTIONBLOCK ID=\"0\" NAME=\"Clock\">"
                       "<INTERFACE PortID=\"1\" Name=\"SYNC.WORDCLOCK\" Type=\"Sync\"/>"
                       "<INTERFACE PortID=\"2\" Name=\"NOT_A_CONSTANT\" Type=\"Sync\"/></FUNCTIONBLOCK>"
                       "<FUNCTIONBLOCK ID=\"1\" NAME=\"AES\">"
                       "<INTERFACE PortID=\"3\" Name=\"SYNC.AES1\" Type=\"Sync\"/></FUNCTIONBLOCK>"
                       "</PART></PARTLIST>"}}));
    constexpr int32_t Interfaces = 12;
    std::vector<UnicodeString> Names;
    ASSERT_TRUE(Port->ListPartItemNames(410, 0, Interfaces, Names));
    EXPECT_EQ(Names, (std::vector<UnicodeString>{u"SYNC.WORDCLOCK", u"NOT_A_CONSTANT"}));
    Names.clear();
    // A unit's mode word is its function-block bits: 0b11 is the mode "Full".
    ASSERT_TRUE(Port->ListPartItemNames(410, 0b11, Interfaces, Names));
    EXPECT_EQ(Names.size(), 3u);
    Names.clear();
    EXPECT_TRUE(Port->ListPartItemNames(410, 0, 16, Names));
    EXPECT_TRUE(Names.empty());
    EXPECT_FALSE(Port->ListPartItemNames(411, 0, Interfaces, Names));
    EXPECT_FALSE(Port->ListPartItemNames(410, 0, -1, Names));
    EXPECT_EQ(Port->GetDefine(u"RESOURCE.MAX_CHANNEL_SETUPS").Value, 32);

    // A frame of a device whose controller's domain holds two units of that part in the two modes.
    class TSyncUnit : public pxtest::TFakeUnit {
    public:
        TSyncUnit(uint32_t ID, uint32_t Mode) : TFakeUnit(nullptr, ID), FMode(Mode) {}
        uint32_t GetPartNumber() override { return 410; }
        uint32_t GetPartMode() override { return FMode; }

    private:
        uint32_t FMode;
    };
    class TSyncDevice : public pxtest::TFakeDevice {
    public:
        TSyncDevice() : TFakeDevice(nullptr, 1) {}
        IIOUnit* GetUnitForResource(std::u16string_view Resource) override {
            return Resource == u"CONTROLLER" ? &Controller : nullptr;
        }
        bool ListDomainUnits(IIOUnit*, std::u16string_view, std::vector<IIOUnit*>& Units) override {
            Units = {&Base, &Full};
            return true;
        }
        TSyncUnit Controller{1, 0}, Base{2, 0b01}, Full{3, 0b11};
    };
    IPXHWDBPort* Previous = GetHWDBPort();
    SetHWDBPort(Port);
    {
        TSyncDevice Device;
        TDSPFrame Frame(&Device, 6);
        Bo_ns::TObjectsList Sources;
        ASSERT_TRUE(Frame.ListSyncSources(Interfaces, Sources));
        std::vector<std::pair<uint32_t, std::u16string>> Entries;
        for (const Bo_ns::TListObject& Entry : Sources)
            Entries.emplace_back(Entry.id, Entry.name);
        EXPECT_EQ(Entries, (std::vector<std::pair<uint32_t, std::u16string>>{
                               {3, u"SYNC.WORDCLOCK"}, {3, u"SYNC.WORDCLOCK"}, {0, u"SYNC.AES1"}}));
    }
    SetHWDBPort(Previous);
}

} // namespace

} // namespace pxhwdbporttests
