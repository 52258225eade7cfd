// Tests of the data sets of the database: init sources, adding, selecting, deleting, purging, re-import, messages and
// clients.
#include "HWDB/tests/HWDBTestSupport.h"

#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace datasettests {

using namespace hwdbtest;

namespace {

// Records the notifications it hears.
class TRecordingClient : public IHWDBClient {
public:
    explicit TRecordingClient(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {}
    void HWDBChanged(uint32_t a, uint32_t b) override {
        log_.push_back(std::string(name_) + " " + std::to_string(a) + "," + std::to_string(b));
    }
    void HWDBNotify2(uint32_t a, uint32_t b) override { log_.push_back(std::string(name_) + " second"); }

private:
    std::vector<std::string>& log_;
    const char* name_;
};

// An importer that fills the data set with a version, or fails with a code, and counts its runs.
class TFakeImporter : public IHWXMLImporter {
public:
    struct TScript {
        int32_t code = 102;
        uint32_t version = 0x08000000;
        int runs = 0;
        THWInfoDBImpl* nestedReImport = nullptr; // runs ReImportXML from inside the import
        bool nestedResult = true;
    };
    explicit TFakeImporter(TScript& script) : script_(script) {}
    int32_t Import(IHWInfoRoot* dataSet) override {
        ++script_.runs;
        if (script_.nestedReImport != nullptr)
            script_.nestedResult = script_.nestedReImport->ReImportXML();
        THWInfoRootInfo info;
        info.Version = script_.version;
        info.DataSource = hdsXMLImport;
        info.Comment.SetText(u"xml");
        // The importer fills the info record before it asks whether the version is known.
        const bool known = GetHWInfoDBPtr()->HasDataSet(info.Version, &info);
        static_cast<THWInfoRoot*>(dataSet)->SetRootInfo(info);
        return known ? 101 : script_.code;
    }
    UnicodeString GetResultText(int32_t code) override { return u"fake failure"; }

private:
    TScript& script_;
};

} // namespace

TEST_F(THWDBTest, InitPrefersXMLThenTheFileThenTheImage) {
    TFakeImporter::TScript script;
    SetHWXMLImporterFactory([&] { return std::make_unique<TFakeImporter>(script); });
    static const uint8_t NotAnImage[] = {1, 2, 3};
    SetCompiledInHWImageForTesting(NotAnImage, sizeof NotAnImage);

    EXPECT_TRUE(db->Init({1, 2, 3}));
    EXPECT_EQ(script.runs, 1);
    EXPECT_EQ(LogCount(u"Error locating external HWDB"), 0u);
    EXPECT_EQ(LogCount(u"Failed InitDB to compiled-in data"), 0u);
    EXPECT_EQ(db->GetActiveVersion(), 0x08000000u);

    // The import fails, the file reads: the image is not read.
    AddSet(0x07000000, hdsXMLImport);
    ASSERT_TRUE(db->WriteHWI(u"HWInfo.vhi", true));
    script.code = 50;
    script.version = 0x08100000;
    EXPECT_TRUE(db->Init({1, 2, 3}));
    EXPECT_EQ(LogCount(u"InitXML error: failed to import. Error: fake failure"), 1u);
    EXPECT_EQ(LogCount(u"Failed InitDB to compiled-in data"), 0u);
    EXPECT_EQ(db->CountDataSetsOfSource(hdsExternalFile), 2u);

    // Nothing succeeds: false, the newest data set still selected.
    std::filesystem::remove(PathOf("HWInfo.vhi"));
    EXPECT_FALSE(db->Init({1, 2, 3}));
    EXPECT_EQ(LogCount(u"Error locating external HWDB: File not found: "), 1u);
    EXPECT_EQ(LogCount(u"Failed InitDB to compiled-in data: "), 1u);
    EXPECT_EQ(db->GetActiveVersion(), 0x08000000u);
}

TEST_F(THWDBTest, InitWithoutSourcesLoadsAndSelectsNothing) {
    EXPECT_FALSE(db->Init({}));
    EXPECT_FALSE(db->Init({0, 4, 7, -1}));
    EXPECT_EQ(db->GetActiveVersion(), 0u);
    EXPECT_EQ(db->GetActiveDataSet(), nullptr);
    // An empty compiled-in image fails cleanly.
    static const uint8_t NoByte = 0;
    SetCompiledInHWImageForTesting(&NoByte, 0);
    EXPECT_FALSE(db->Init({1}));
    EXPECT_EQ(LogCount(u"Failed InitDB to compiled-in data: "), 1u);
    SetCompiledInHWImageForTesting(nullptr, 0);
}

TEST_F(THWDBTest, AtMostThirtyTwoDataSets) {
    for (uint32_t v = 1; v <= 31; ++v)
        AddSet(v);
    EXPECT_NE(db->AddDataSet(), nullptr);
    EXPECT_EQ(db->GetDataSets()->Size(), 32u);
    EXPECT_EQ(db->AddDataSet(), nullptr);
    // A failing XML initialisation says why.
    EXPECT_FALSE(db->InitXML());
    EXPECT_EQ(LogCount(u"InitXML error: Could not create new data set"), 1u);
}

TEST_F(THWDBTest, SelectingNotifiesEveryClientTwiceInRegistrationOrder) {
    std::vector<std::string> heard;
    TRecordingClient first(heard, "a"), second(heard, "b");
    db->RegisterClient(&first);
    db->RegisterClient(&second);
    db->RegisterClient(&first);
    AddSet(3);
    AddSet(7);
    EXPECT_EQ(db->GetNewestDataSet(), 7u);
    EXPECT_TRUE(db->SelectDataSet(7));
    EXPECT_FALSE(db->SelectDataSet(7));
    EXPECT_EQ(heard, (std::vector<std::string>{"a 0,7", "b 0,7", "a 7,7", "b 7,7"}));
    EXPECT_EQ(LogCount(u"HWDB: Selecting HWDB V00000007 (was: V00000000)"), 1u);
    EXPECT_EQ(db->UnregisterClient(&first), 1);
    EXPECT_EQ(db->UnregisterClient(&first), 0);
    heard.clear();
    db->NotifyClientsSecond(1, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"b second"}));
    db->UnregisterClient(&second);
}

TEST_F(THWDBTest, DeletingTheActiveDataSetSelectsTheNewestLeft) {
    EXPECT_EQ(db->GetNewestDataSet(), 0u);
    EXPECT_EQ(LogCount(u"GetNewestDataSet"), 0u);
    AddSet(3);
    AddSet(9, hdsExternalFile, u"nine");
    AddSet(5);
    ASSERT_TRUE(db->SelectDataSet(9));
    EXPECT_EQ(LogCount(u"HWDB: GetNewestDataSet - HWInfoDB(V0.0.9 (nine)), version(0x00000009)!"), 0u);
    EXPECT_TRUE(db->DeleteDataSet(9));
    EXPECT_EQ(db->GetActiveVersion(), 5u);
    EXPECT_TRUE(db->DeleteDataSet(42));
    EXPECT_TRUE(db->DeleteDataSet(3));
    EXPECT_EQ(db->GetActiveVersion(), 5u);
    EXPECT_TRUE(db->DeleteDataSet(5));
    EXPECT_EQ(db->GetActiveVersion(), 0u);
    EXPECT_EQ(db->GetDataSets()->Size(), 0u);
}

TEST_F(THWDBTest, QueriesOverDataSetsAndSources) {
    AddSet(0x00010203, hdsExternalFile, u"file");
    AddSet(0x00020000, hdsXMLImport);
    AddSet(0x00010000, hdsXMLImport);
    EXPECT_EQ(db->GetNewestDataSetOfSource(hdsXMLImport)->GetRootInfo()->Version, 0x00020000u);
    EXPECT_EQ(db->GetNewestDataSetOfSource(0)->GetRootInfo()->Version, 0x00020000u);
    EXPECT_EQ(db->GetNewestDataSetOfSource(hdsCompiledIn), nullptr);
    EXPECT_EQ(db->CountDataSetsOfSource(hdsXMLImport), 2u);
    EXPECT_EQ(db->CountDataSetsOfSource(0), 0u);
    EXPECT_TRUE(db->HasDataSet(0x00010000, nullptr));
    EXPECT_FALSE(db->HasDataSet(0x00030000, nullptr));
    Bo_ns::TObjectsList list;
    list.push_back(Bo_ns::TListObject(u"before"));
    EXPECT_EQ(db->ListDataSets(&list), 4);
    EXPECT_EQ(list[1].GetName(), u"V1.2.3 (file)");
    EXPECT_EQ(list[1].id, 0x00010203u);
    uint32_t version = 0x00010203;
    EXPECT_EQ(db->GetDataSet(&version)->GetHWInfo()->GetDisplayName(), u"V1.2.3 (file)");
}

TEST_F(THWDBTest, PurgeKeepsTheActiveAndTheOtherSources) {
    AddSet(1, hdsXMLImport);
    AddSet(2, hdsExternalFile);
    AddSet(3, hdsXMLImport);
    ASSERT_TRUE(db->SelectDataSet(3));
    EXPECT_TRUE(db->PurgeXMLDataSets());
    EXPECT_EQ(db->GetDataSets()->Size(), 2u);
    EXPECT_NE(db->GetActiveDataSet(), nullptr);
    EXPECT_FALSE(db->PurgeXMLDataSets());
}

TEST_F(THWDBTest, ReImportAlwaysAddsANewVersionAndNeverNests) {
    AddSet(3);
    AddSet(7);
    // During a re-import the record's version moves past the newest.
    TFakeImporter::TScript script;
    script.version = 5;
    script.nestedReImport = db;
    SetHWXMLImporterFactory([&] { return std::make_unique<TFakeImporter>(script); });
    EXPECT_TRUE(db->ReImportXML());
    EXPECT_FALSE(script.nestedResult);
    EXPECT_EQ(script.runs, 1);
    uint32_t eight = 8;
    ASSERT_NE(db->GetDataSet(&eight), nullptr);
    // Outside a re-import the version already held is refused (101) and the new set goes again.
    script.nestedReImport = nullptr;
    script.version = 7;
    EXPECT_FALSE(db->InitXML());
    EXPECT_EQ(LogCount(u"HWDB: InitXML - HWInfoDB(xml), version(0x00000007) hisAlreadyImported!"), 1u);
    EXPECT_EQ(db->GetDataSets()->Size(), 3u);
}

// A re-import adds its set without switching to it or telling the clients; AfterImport makes it the active one with
// one notice. A re-import that fails after its set was read as the active one (an include that loops), or throws,
// leaves the set active before it and nothing of its own.
TEST_F(THWDBTest, AReImportSwitchesOnlyInAfterImport) {
    const vaqtest::THWDefinitions Good = {
        {"master.xml", "<HARDWARE><INFO Version=\"0x08010000\">set</INFO></HARDWARE>"}};
    ASSERT_TRUE(hw->Import(Good));
    const uint32_t First = 0x08010000;
    const uint32_t Next = First + 1;
    std::vector<std::string> heard;
    TRecordingClient client(heard, "c");
    db->RegisterClient(&client);
    const auto ImportFrom = [](const std::string& folder, bool fail) {
        SetHWXMLImporterFactory([folder, fail]() -> std::unique_ptr<IHWXMLImporter> {
            struct TBreaking final : TXMLImport {
                using TXMLImport::TXMLImport;
                int32_t Import(IHWInfoRoot*) override { throw std::runtime_error("broken"); }
            };
            if (fail)
                return std::make_unique<TBreaking>(UnicodeString::FromUtf8(folder));
            return std::make_unique<TXMLImport>(UnicodeString::FromUtf8(folder));
        });
    };

    ImportFrom(hw->WriteDefinitions(Good), false);
    EXPECT_TRUE(db->ReImportXML());
    EXPECT_EQ(db->GetActiveVersion(), First);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(db->GetDataSets()->Size(), 2u);
    EXPECT_TRUE(db->AfterImport());
    EXPECT_EQ(db->GetActiveVersion(), Next);
    EXPECT_EQ(heard, (std::vector<std::string>{"c 134283264,134283265", "c 134283265,134283265"}));
    EXPECT_FALSE(db->AfterImport()) << "nothing waits";

    heard.clear();
    ImportFrom(hw->WriteDefinitions({{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\">set</INFO>"
                                                    "<include>loop.xml</include></HARDWARE>"},
                                     {"loop.xml", "<HARDWARE><include>loop.xml</include></HARDWARE>"}}),
               false);
    EXPECT_FALSE(db->ReImportXML());
    ImportFrom(hw->WriteDefinitions(Good), true);
    EXPECT_THROW(db->ReImportXML(), std::runtime_error);
    EXPECT_FALSE(db->AfterImport());
    EXPECT_EQ(db->GetActiveVersion(), Next);
    EXPECT_NE(db->GetActiveDataSet(), nullptr);
    EXPECT_EQ(db->GetDataSets()->Size(), 2u);
    EXPECT_TRUE(heard.empty());

    db->UnregisterClient(&client);
    SetHWXMLImporterFactory(nullptr);
}

TEST_F(THWDBTest, HasDataSetDuringAReImportWritesTheNextVersion) {
    AddSet(3);
    AddSet(7);
    TFakeImporter::TScript script;
    THWInfoRootInfo seen;
    SetHWXMLImporterFactory([&] {
        struct TProbe : IHWXMLImporter {
            THWInfoRootInfo& Seen;
            explicit TProbe(THWInfoRootInfo& s) : Seen(s) {}
            int32_t Import(IHWInfoRoot*) override {
                Seen.Version = 5;
                EXPECT_FALSE(GetHWInfoDBPtr()->HasDataSet(5, &Seen));
                return 10;
            }
            UnicodeString GetResultText(int32_t) override { return u"stop"; }
        };
        return std::make_unique<TProbe>(seen);
    });
    EXPECT_FALSE(db->ReImportXML());
    EXPECT_EQ(seen.Version, 8u);
    // The failure of a re-import is also a message of the database.
    Bo_ns::TObjectsList messages;
    ASSERT_TRUE(db->GetMessages(&messages));
    EXPECT_EQ(messages[0].GetName(), u"InitXML error: failed to import. Error: stop\r\n");
}

TEST_F(THWDBTest, MessagesAreSavedOnceAndOnlyWhenThereAreAny) {
    EXPECT_FALSE(db->SaveMessages(u"xml_reimport.log"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("xml_reimport.log")));
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<ROOT><MESSAGE Version=\"3\" Note=\"Gr\u00FC\u00DFe\">Text</MESSAGE></ROOT>"));
    const Platform::TXmlNode node = doc.DocumentElement().FirstChild();
    db->ReportImportWarning(u"first", nullptr);
    db->ReportImportWarning(u"second", &node, u"/some/folder/parts.xml");
    Bo_ns::TObjectsList messages;
    ASSERT_TRUE(db->GetMessages(&messages));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].GetName().substr(0, 28), u"File parts.xml:1 second, XML");
    ASSERT_TRUE(db->SaveMessages(u"xml_reimport.log"));
    std::ifstream in(PathOf("xml_reimport.log"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().substr(0, 9), "first\r\n\nF");
    EXPECT_NE(text.str().find("Gr\xC3\xBC\xC3\x9F"
                              "e"),
              std::string::npos);
    EXPECT_FALSE(db->GetMessages(&messages));
    EXPECT_FALSE(db->SaveMessages(u"xml_reimport.log"));
}

TEST_F(THWDBTest, ProgressHandlerHearsAttachDetachAndTheEnd) {
    std::vector<int32_t> events;
    const THWProgressHandler handler = [&](void*, int32_t event, int32_t) { events.push_back(event); };
    int keyA = 0, keyB = 0;
    db->SetProgressHandler(handler, &keyA);
    db->SetProgressHandler(handler, &keyA);
    db->SetProgressHandler(handler, &keyB);
    THWProgressHandler got;
    const void* key = nullptr;
    db->GetProgressHandler(got, key);
    EXPECT_EQ(key, &keyB);
    DestroyHWDB();
    EXPECT_EQ(events, (std::vector<int32_t>{1, 2, 1, 5}));
    EXPECT_EQ(GetHWInfoDBPtr(), nullptr);
    EXPECT_FALSE(DestroyHWDB());
}

} // namespace datasettests
