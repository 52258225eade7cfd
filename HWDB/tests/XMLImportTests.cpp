// The XML import of the hardware definitions: the dispatcher's context rules, includes and their variables, limits and
// the messages of malformed sets.
#include "HWDB/Core/HWDefineInfo.h"
#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWStringList.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "HWDB/XMLParser/HWXMLPartReaders.h"
#include "HWDBTestSupport.h"
#include "TestSupport/TestWatchdog.h"

#include <fstream>

// This file's own names, apart from those of the other test files built with it.
namespace xmlimporttests {

namespace {

using namespace hwdbtest;

class XMLImportTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        xml = folder + "/xml/";
        std::filesystem::create_directories(xml);
    }
    void TearDown() override {
        SetPartXMLReader(nullptr);
        SetPartFinisher(nullptr);
        THWDBTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(xml + name, std::ios::binary) << text;
    }
    // Imports the folder into a new data set, in place of the one a run before made.
    int32_t Run(const TXMLImportReference* reference = nullptr) {
        vaqtest::THWImportRun run = hw->Run(xml, reference, 0x08010000);
        root = run.DataSet;
        messages = std::move(run.Messages);
        return run.State;
    }
    std::string All() const {
        std::string text;
        for (const auto& m : messages)
            text += m;
        return text;
    }

    std::string xml;
    THWInfoRoot* root = nullptr;
    std::vector<std::string> messages;
};

constexpr const char* Info = "<INFO Version=\"0x08010000\"> Sample set </INFO>";

TEST_F(XMLImportTest, ImportsDocumentLevelEntriesFromMasterAndIncludes) {
    Write("master.xml", std::string("<HARDWARE>") + Info +
                            "<constants><DEFINE type=\"PartType\" Name=\"$Core\" Value=\"10\"/>"
                            "<define Name=\"Plain\" Value=\"3+4\"/></constants>"
                            "<include>more.xml</include>"
                            "<MESSAGE Version=\"1\" Action=\"0\" Severity=\"1\">changed</MESSAGE>"
                            "</HARDWARE>");
    Write("more.xml", "<defines><DEFINE type=\"UnitClassType\" Name=\"Panel\" Value=\"14\"/>"
                      "<STRINGLIST NAME=\"English\"><STRING NAME=\"Hello\"> Hi  </STRING></STRINGLIST>"
                      "<XMLCLASS classname=\"class_x\"><SUBBLOCK id=\"1\"/></XMLCLASS></defines>");
    ASSERT_EQ(Run(), hisOk) << All();
    EXPECT_EQ(All(), "");
    EXPECT_EQ(root->GetRootInfo()->Version, 0x08010000u);
    EXPECT_EQ(root->GetDataSource(), static_cast<uint32_t>(hisXML));
    EXPECT_EQ(root->GetRootInfo()->Comment.GetText(), u"Sample set");
    EXPECT_EQ(root->GetConsts()->GetConstValue(u"PARTTYPE.CORE"), 10);
    EXPECT_EQ(root->GetConsts()->GetConstValue(u"PLAIN"), 7);
    EXPECT_EQ(root->GetConsts()->GetConstValue(u"UNITCLASSTYPE.PANEL"), 14);
    EXPECT_EQ(std::distance(root->GetXMLClasses()->GetCBegin(), root->GetXMLClasses()->GetCEnd()), 1);
    EXPECT_EQ(root->ListChangeMessages(0xFFFFFFFFu, 0, 0, nullptr), 1);
}

// The part readers are stood in for by a recorder; it reads the attribute "label" of each KEY
// against the part, so the include variables show.
TEST_F(XMLImportTest, IncludeVariablesLiveOnlyWhileTheirFileIsRead) {
    std::vector<std::u16string> labels;
    std::vector<std::u16string> keywords;
    SetPartXMLReader(
        [&](IHWInfo* context, const UnicodeString& keyword, const Platform::TXmlNode& node, bool& handled) {
            handled = true;
            keywords.push_back(keyword);
            if (keyword == u"KEY")
                labels.push_back(GetStringAttribute(context, node, u"label", u""));
            return context;
        });
    int finished = 0;
    SetPartFinisher([&](THWPartInfo*) { ++finished; });
    Write("master.xml", std::string("<HARDWARE>") + Info +
                            "<DEFINE type=\"PartType\" Name=\"Fader\" Value=\"20\"/>"
                            "<DEFINE type=\"UnitClassType\" Name=\"Panel\" Value=\"14\"/>"
                            "<part typeid=\"$Fader\" name=\"Fader\" class=\"$Panel\">"
                            "<include FB=\"0\" FBNAME=\"Strip\">strip.xml</include>"
                            "<key label=\"after $FBNAME\"/>"
                            "<conflicts><resource/></conflicts><DEFINES><Resource/></DEFINES><resource/>"
                            "<DefaultMode>2</DefaultMode></part>"
                            "<include FBNAME=\"Top\">top.xml</include></HARDWARE>");
    Write("strip.xml", "<x><key label=\"in $FBNAME\"/></x>");
    Write("top.xml", "<x/>");
    ASSERT_EQ(Run(), hisOk) << All();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], u"in Strip");
    EXPECT_NE(labels[1], u"after Strip");
    EXPECT_EQ(keywords, (std::vector<std::u16string>{u"KEY", u"KEY", u"RULE", u"CONST", u"RESOURCE"}));
    EXPECT_EQ(finished, 1);
    auto* part = dynamic_cast<THWPartInfo*>(root->GetPartInfo(20));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetName(), u"Fader");
    EXPECT_EQ(part->GetClass(), 14);
    EXPECT_EQ(part->GetDefaultMode(), 2);
}

TEST_F(XMLImportTest, PartElementsWithoutTheirReadersAreSkipped) {
    SetPartXMLReader([](IHWInfo*, const UnicodeString&, const Platform::TXmlNode&, bool& handled) {
        handled = false;
        return static_cast<IHWInfo*>(nullptr);
    });
    Write("master.xml", std::string("<HARDWARE>") + Info +
                            "<PART typeid=\"5\" name=\"P\"><KEY ID=\"1\"><nonsense/></KEY></PART></HARDWARE>");
    ASSERT_EQ(Run(), hisOk);
    EXPECT_NE(All().find("XML Import warning: <KEY> is not supported yet, XML: <KEY ID=\"1\">\r\n"), std::string::npos)
        << All();
    EXPECT_NE(All().find("WARNING: Value not in namespace: PartType.5"), std::string::npos) << All();
    EXPECT_EQ(All().find("'NONSENSE'"), std::string::npos);
}

struct TMalformed {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    int32_t state;
    std::vector<std::string> texts;
};

TEST_F(XMLImportTest, MalformedSetsEndInTheirStateWithTheirMessages) {
    vaqtest::TWatchdog watchdog;
    const std::string head = std::string("<HARDWARE>") + Info;
    std::string deep = head;
    for (int i = 0; i < 101; ++i)
        deep += "<CONSTANTS>";
    for (int i = 0; i < 101; ++i)
        deep += "</CONSTANTS>";
    deep += "</HARDWARE>";
    const std::vector<TMalformed> cases = {
        {"no master", {}, hisFileMissing, {"ImportXML error: File does not exist: " + xml + "master.xml"}},
        {"include without value",
         {{"master.xml", head + "<include/></HARDWARE>"}},
         hisPreloadFailed,
         {"ImportXML error: Got NO value from <include> element in document(" + xml + "master.xml)"}},
        {"not well-formed",
         {{"master.xml", "<HARDWARE>"}},
         hisPreloadFailed,
         {"ImportXML - failed to load file", "ImportXML error: Failed to preload document " + xml + "master.xml"}},
        {"include outside",
         {{"master.xml", head + "<include>../x.xml</include></HARDWARE>"}},
         hisPreloadFailed,
         {"ImportXML error: File not found", "ImportXML error: Failed to preload document " + xml + "master.xml"}},
        {"empty file", {{"master.xml", ""}}, hisPreloadFailed, {"Failed to preload document"}},
        {"PARTINFO at document level",
         {{"master.xml", head + "<PARTINFO/></HARDWARE>"}},
         hisXMLStructError,
         {"<PARTINFO> is only valid in part definition", "XML Import error hisXMLStructError at: <PARTINFO/>\n"}},
        {"STRING outside STRINGLIST",
         {{"master.xml", head + "<CONSTANTS><STRING/></CONSTANTS></HARDWARE>"}},
         hisXMLStructError,
         {"<STRING> is only valid in <STRINGLIST>", "XML Import error hisXMLStructError at: <STRING/>\n",
          "XML Import error hisXMLStructError at: <CONSTANTS>"}},
        {"CHANNEL outside SIGNAL",
         {{"master.xml", head + "<CHANNEL/></HARDWARE>"}},
         hisXMLStructError,
         {"<CHANNEL> is only valid in <SIGNAL>"}},
        {"CHANNEL in a FUNCTIONBLOCK",
         {{"master.xml",
           head + "<PART typeid=\"1\"><FUNCTIONBLOCK ID=\"0\"><CHANNEL/></FUNCTIONBLOCK></PART></HARDWARE>"}},
         hisXMLStructError,
         {"<CHANNEL> is only valid in <SIGNAL>", "XML Import error hisXMLStructError at: <CHANNEL/>\n",
          "XML Import error hisXMLStructError at: <FUNCTIONBLOCK ID=\"0\">\n",
          "XML Import error hisXMLStructError at: <PART typeid=\"1\">\n"}},
        {"XMLCLASS in a PART",
         {{"master.xml", head + "<PART typeid=\"1\"><XMLCLASS classname=\"a\"/></PART></HARDWARE>"}},
         hisXMLStructError,
         {"<XMLClass> is only valid in <ROOT>"}},
        {"DRAW in a PART",
         {{"master.xml", head + "<PART typeid=\"1\"><DRAW/></PART></HARDWARE>"}},
         hisXMLStructError,
         {"<DRAW> is only valid in <VIEW>"}},
        {"INFO inside a part",
         {{"master.xml", head + "<PART typeid=\"1\"><INFO Version=\"2\"/></PART></HARDWARE>"}},
         hisXMLStructError,
         {"XML Import error hisXMLStructError at: <INFO"}},
        {"PART before INFO",
         {{"master.xml", "<HARDWARE><PART typeid=\"1\"><KEY/></PART>" + std::string(Info) + "</HARDWARE>"}},
         hisVersionInfoRequired,
         {"XML Import error hisVersionInfoRequired at: <KEY/>",
          "XML Import error hisVersionInfoRequired at: <PART typeid=\"1\">\n"}},
        {"INFO without Version",
         {{"master.xml", "<HARDWARE><INFO Version=\"/\"/></HARDWARE>"}},
         hisVersionInfoRequired,
         {"XML Import error: INFO requires a Version"}},
        {"include cycle",
         {{"master.xml", head + "<include>a.xml</include></HARDWARE>"},
          {"a.xml", "<x><include>b.xml</include></x>"},
          {"b.xml", "<x><include>A.xml</include></x>"}},
         hisXMLStructError,
         {"XML Import error: include cycle: A.xml", "File import failed b.xml\n"}},
        {"101 levels",
         {{"master.xml", deep}},
         hisXMLStructError,
         {"XML Import error: nesting deeper than 100 levels at: CONSTANTS"}},
        {"PART without typeid",
         {{"master.xml", head + "<PART typeid=\"/\"/><PART/></HARDWARE>"}},
         hisOk,
         {"Invalid Part TypeID: <PART> requires the attribute 'typeid' with a part type, XML: <PART typeid=\"/\"/>",
          "Invalid Part TypeID: <PART> requires the attribute 'typeid' with a part type, XML: <PART/>"}},
        {"unknown element in a PART",
         {{"master.xml", head + "<PART typeid=\"1\"><FOO/></PART></HARDWARE>"}},
         hisOk,
         {"XML Import warning: invalid key word or no known property of class 'THWPartInfo': 'FOO', XML: <FOO/>\r\n"}},
        {"undefined type in an included file",
         {{"master.xml", head + "<include>parts.xml</include><PART typeid=\"8\"/></HARDWARE>"},
          {"parts.xml", "<PARTLIST><PART typeid=\"7\"/></PARTLIST>"}},
         hisOk,
         {"File parts.xml:1 WARNING: Value not in namespace: PartType.7, XML: <PART typeid=\"7\"/>\r\n",
          "File master.xml:1 WARNING: Value not in namespace: PartType.8, XML: <PART typeid=\"8\"/>\r\n"}},
        {"DEFINE twice",
         {{"master.xml", head + "<DEFINE Name=\"A\" Value=\"1\"/><DEFINE Name=\"a\" Value=\"2\"/></HARDWARE>"}},
         hisOk,
         {"multiple defines for global A"}},
        {"non-preloaded include is skipped", {{"master.xml", head + "<CONSTANTS/></HARDWARE>"}}, hisOk, {}},
    };
    for (const TMalformed& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(xml);
        std::filesystem::create_directories(xml);
        for (const auto& [name, text] : c.files)
            Write(name, text);
        EXPECT_EQ(Run(), c.state) << All();
        size_t from = 0;
        for (const std::string& text : c.texts) {
            const size_t at = All().find(text, from);
            EXPECT_NE(at, std::string::npos) << text << "\nin:\n" << All();
            if (at != std::string::npos)
                from = at;
        }
        if (c.texts.empty()) {
            EXPECT_EQ(All(), "");
        }
    }
}

// Mistakes that the import reads on past: each gives one message that names its file and line.
TEST_F(XMLImportTest, EachQuietMistakeGivesOneMessageWithFileAndLine) {
    const std::string master = "<HARDWARE>\n"
                               "  <INFO Version=\"0x08010000\">Strict</INFO>\n"
                               "  <DEFINE type=\"PartType\" Name=\"Core\" Value=\"10\"/>\n"
                               "  <DEFINE type=\"PartType\" Name=\"Fader\" Value=\"20\"/>\n"
                               "  <include>parts.xml</include>\n"
                               "</HARDWARE>\n";
    const std::string parts = "<PARTLIST>\r\n"
                              "  <PART typeid=\"$Core\" name=\"Core\"><FUNCTIONBLOCK ID=\"0\"/></PART>\r\n"
                              "  <PART typeid=\"$Fader\" name=\"Fader\"><FUNCTIONBLOCK ID=\"0\"/></PART>\r\n"
                              "</PARTLIST>\r\n";
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct TMistake {
        const char* name;
        std::string master, parts;
        std::string at, text;
    };
    const std::vector<TMistake> cases = {
        {"clean", master, parts, "", ""},
        {"undefined name", master, replaced(parts, "name=\"Fader\"", "name=\"Fader\" class=\"$NoSuchDefine\""),
         "File parts.xml:3 ", "undefined value '$NoSuchDefine' in class=\"$NoSuchDefine\""},
        {"undefined name in an expression", master,
         replaced(parts, "typeid=\"$Fader\"", "typeid=\"$Fader + $NoSuchDefine\""), "File parts.xml:3 ",
         "undefined value '$NoSuchDefine'"},
        {"same type id twice", master, replaced(parts, "$Fader", "$Core"), "File parts.xml:3 ",
         "Part TypeID 10 is defined more than once"},
        {"unknown attribute", master, replaced(parts, "name=\"Core\"", "nmae=\"Core\""), "File parts.xml:2 ",
         "unknown attribute 'nmae' of <PART>, XML: <PART typeid=\"$Core\" nmae=\"Core\">\r\n"},
        // A reader that stops at a missing required attribute names it; the attributes and children it
        // did not reach are neither unknown nor misplaced.
        {"PART without typeid", master,
         replaced(parts, "typeid=\"$Fader\" name=\"Fader\"", "name=\"Fader\" class=\"1\""), "File parts.xml:3 ",
         "<PART> requires the attribute 'typeid' with a part type, XML: <PART name=\"Fader\" class=\"1\">\r\n"},
        {"XMLCLASS without classname",
         replaced(master, "<include>", "<XMLCLASS blockfilterflags=\"1\"><SUBBLOCK ID=\"1\"/></XMLCLASS>\n<include>"),
         parts, "File master.xml:5 ", "requires the attribute 'classname', XML: <XMLCLASS blockfilterflags=\"1\">\r\n"},
        {"SUBBLOCK without ID",
         replaced(master, "<include>",
                  "<XMLCLASS classname=\"c\"><SUBBLOCK name=\"n\"><PROPERTY name=\"p\"/></SUBBLOCK></XMLCLASS>\n"
                  "<include>"),
         parts, "File master.xml:5 ", "attribute 'ID' is mandatory, XML: <SUBBLOCK name=\"n\">\r\n"},
        // A long element is shown by its start, cut.
        {"long element", master,
         replaced(parts, "name=\"Core\">", "nmae=\"" + std::string(300, 'x') + "\">" + std::string(50, ' ')),
         "File parts.xml:2 ", "unknown attribute 'nmae' of <PART>, XML: <PART typeid=\"$Core\" nmae=\"xxx"},
        {"version that is no number", replaced(master, "0x08010000", "banana"), parts, "File master.xml:2 ",
         "undefined value 'banana' in Version=\"banana\""},
    };
    for (const TMistake& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(xml);
        std::filesystem::create_directories(xml);
        Write("master.xml", c.master);
        Write("parts.xml", c.parts);
        EXPECT_EQ(Run(), hisOk) << All();
        if (c.text.empty()) {
            EXPECT_EQ(All(), "");
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << All();
        EXPECT_EQ(messages[0].rfind(c.at, 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find(c.text), std::string::npos) << messages[0];
        EXPECT_LE(messages[0].size(), 400u) << messages[0];
    }
}

// The readers' look-ups make an element's attributes known, also those read while its children are
// read and those written in another letter case; elements that no reader asks are left alone.
TEST_F(XMLImportTest, AttributesThatAReaderLooksUpAreKnown) {
    SetPartXMLReader([](IHWInfo* context, const UnicodeString& keyword, const Platform::TXmlNode& node, bool& handled) {
        handled = true;
        if (keyword == u"KEY") {
            GetIntAttribute(context, node, u"id", HWAttrAbsent, u"");
            // A child's reader asking its parent.
            GetStringAttribute(context, node.Parent(), u"label", u"");
        }
        return context;
    });
    SetPartFinisher([](THWPartInfo*) {});
    Write("master.xml", std::string("<HARDWARE>") + Info +
                            "<DEFINE type=\"PartType\" Name=\"Core\" Value=\"10\"/>"
                            "<part TYPEID=\"$Core\" Name=\"Core\" label=\"x\"><KEY ID=\"1\" colour=\"red\"/></part>"
                            "<constants grouping=\"yes\"/><include var=\"1\">other.xml</include></HARDWARE>");
    Write("other.xml", "<x/>");
    ASSERT_EQ(Run(), hisOk) << All();
    ASSERT_EQ(messages.size(), 1u) << All();
    EXPECT_NE(messages[0].find("unknown attribute 'colour' of <KEY>"), std::string::npos) << All();
}

// The same set again is refused as already imported; a re-import renumbers it past the newest set.
TEST_F(XMLImportTest, SameVersionTwiceIsAlreadyImportedUnlessReImported) {
    Write("master.xml", std::string("<HARDWARE>") + Info + "</HARDWARE>");
    SetHWXMLImporterFactory([this] { return std::make_unique<TXMLImport>(UnicodeString::FromUtf8(xml)); });
    EXPECT_TRUE(db->Init({hisXML}));
    EXPECT_FALSE(db->InitXML());
    EXPECT_EQ(LogCount(u"HWDB: InitXML - HWInfoDB(Sample set), version(0x08010000) hisAlreadyImported!"), 1u);
    EXPECT_EQ(db->GetDataSets()->Size(), 1u);

    EXPECT_TRUE(db->ReImportXML());
    EXPECT_EQ(db->GetDataSets()->Size(), 2u);
    uint32_t next = 0x08010001;
    auto* renumbered = dynamic_cast<THWInfoRoot*>(db->GetDataSet(&next));
    ASSERT_NE(renumbered, nullptr);
    EXPECT_EQ(renumbered->GetRootInfo()->Comment.GetText(), u"Sample set");
    TObjectsList list;
    EXPECT_FALSE(db->GetMessages(&list));
    SetHWXMLImporterFactory(nullptr);
}

TEST_F(XMLImportTest, DispatcherMatchesAnyCaseAndPassesGroupingNames) {
    Write("master.xml", std::string("<XML>") + Info +
                            "<drawing><templates><Relations><relation key=\"K\">1</relation></Relations></templates>"
                            "</drawing><stringlist name=\"English\"><string name=\"a\">b</string></stringlist>"
                            "<Unknown/><\xC3\xBCnknown/><aNameOfFortyCharactersThatNoKeywordHas/></XML>");
    ASSERT_EQ(Run(), hisOk);
    ASSERT_EQ(messages.size(), 3u) << All();
    EXPECT_NE(
        messages[0].find("XML Import warning: invalid key word or no known property of class '(none)': 'UNKNOWN'"),
        std::string::npos);
    // Names outside ASCII and long names keep their full upper-case text.
    EXPECT_NE(messages[1].find("class '(none)': '\xC3\x9CNKNOWN'"), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find("class '(none)': 'ANAMEOFFORTYCHARACTERSTHATNOKEYWORDHAS'"), std::string::npos)
        << messages[2];
}

static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(XMLImportTest, ReferenceFilesAreWrittenComparedAndReplacedOnlyWhenAccepted) {
    const std::string out = folder + "/out", stable = folder + "/stable";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(stable);
    Write("master.xml",
          std::string("<HARDWARE>") + Info + "<XMLCLASS classname=\"a\"/><PART typeid=\"1\" name=\"P\"/></HARDWARE>");
    int prompts = 0;
    bool answer = false;
    TXMLImportReference reference{UnicodeString::FromUtf8(out), UnicodeString::FromUtf8(stable),
                                  [&](const UnicodeString& text) {
                                      ++prompts;
                                      EXPECT_NE(text.ToUtf8().find("Parts_testing.json"), std::string::npos);
                                      return answer;
                                  }};
    ASSERT_EQ(Run(&reference), hisOk) << All();
    const std::string parts = ReadAll(out + "/Parts_testing.json");
    EXPECT_NE(parts.find("TestData"), std::string::npos);
    EXPECT_FALSE(ReadAll(out + "/classdef_testing.json").empty());
    EXPECT_EQ(prompts, 0);

    std::ofstream(stable + "/Parts_stable.json") << "old";
    std::filesystem::copy_file(out + "/classdef_testing.json", stable + "/classdef_stable.json");
    ASSERT_EQ(Run(&reference), hisOk);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(ReadAll(stable + "/Parts_stable.json"), "old");
    answer = true;
    ASSERT_EQ(Run(&reference), hisOk);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(ReadAll(stable + "/Parts_stable.json"), parts);
    ASSERT_EQ(Run(&reference), hisOk);
    EXPECT_EQ(prompts, 2);

    // A testing file that cannot be saved is an import message, never a log line alone.
    reference.SaveTesting = [](const std::string&, const void*, size_t, UnicodeString& error) {
        error = u"no space left on device";
        return false;
    };
    Run(&reference);
    EXPECT_NE(All().find("cannot write " + out + "/classdef_testing.json: no space left on device"), std::string::npos)
        << All();
}

TEST_F(XMLImportTest, AnElementNamedLikeAPropertyOfItsRecordSetsIt) {
    Write("master.xml", std::string("<HARDWARE>") + Info +
                            "<PART typeid=\"1\" name=\"P\"><description>A sample part</description></PART></HARDWARE>");
    ASSERT_EQ(Run(), hisOk);
    EXPECT_EQ(All().find("invalid key word"), std::string::npos) << All();
    auto* part = dynamic_cast<THWPartInfo*>(root->GetPartInfo(1));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetDescription(), u"A sample part");
}

TEST_F(XMLImportTest, BadInputEndsInAState) {
    vaqtest::TWatchdog watchdog;
    std::string editors = std::string("<HARDWARE>") + Info + "<XMLCLASS classname=\"c\"><GUIFRAME name=\"f\">";
    for (int i = 0; i < 1000; ++i)
        editors += "<EDITOR>";
    for (int i = 0; i < 1000; ++i)
        editors += "</EDITOR>";
    editors += "</GUIFRAME></XMLCLASS></HARDWARE>";
    Write("master.xml", editors);
    EXPECT_EQ(Run(), hisXMLStructError);

    std::string siblings = std::string("<HARDWARE>") + Info;
    for (int i = 0; i < 100000; ++i)
        siblings += "<CONSTANTS/>";
    siblings += "<DEFINE Name=\"Big\" Value=\"1\" Other=\"" + std::string(1 << 20, 'x') + "\"/>";
    for (int i = 0; i < 10000; ++i)
        siblings += "<include>one.xml</include>";
    siblings += "</HARDWARE>";
    Write("master.xml", siblings);
    Write("one.xml", "<x/>");
    EXPECT_EQ(Run(), hisOk) << All().substr(0, 500);

    Write("master.xml", "  \n\t ");
    EXPECT_EQ(Run(), hisPreloadFailed);
}

} // namespace

namespace {

// The program's compiled-in image is the sample set imported at build time.
TEST_F(XMLImportTest, CompiledInImageIsTheImportedSample) {
    ASSERT_TRUE(db->Init({hisCompiledIn}));
    THWInfoRoot* set = dynamic_cast<THWInfoRoot*>(db->GetActiveDataSet());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetRootInfo()->Version, 0x01000000u);
    EXPECT_EQ(set->GetDataSource(), static_cast<uint32_t>(hdsCompiledIn));
    auto* core = dynamic_cast<THWPartInfo*>(set->GetPartInfo(100));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetName(), u"Sample Core");
    EXPECT_EQ(set->GetConsts()->GetConstValue(u"PARTTYPE.SAMPLECORE"), 100);
}

} // namespace

} // namespace xmlimporttests
