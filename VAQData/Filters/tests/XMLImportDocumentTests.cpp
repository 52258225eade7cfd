// Tests of the XML import documents: include sets, cycles, letter case, missing and broken files, path confinement and
// reset.
#include "Platform/Encoding.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Filters/XML/XMLImportDocument.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace xmlimportdocumenttests {

using namespace Bo_ns;

namespace {

namespace fs = std::filesystem;

class TCallback : public IVAQXMLImportDocBaseCB {
public:
    explicit TCallback(std::string Folder) : FFolder(std::move(Folder)) {}
    void ReportError(const UnicodeString& Text) override { Errors.push_back(Platform::Utf16ToUtf8(Text)); }
    UnicodeString GetBaseFolder() override { return UnicodeString::FromUtf8(FFolder); }
    std::vector<std::string> Errors;
    int Count(const std::string& Start) const {
        int N = 0;
        for (const std::string& E : Errors)
            N += E.rfind(Start, 0) == 0 ? 1 : 0;
        return N;
    }

private:
    std::string FFolder;
};

// A document class that counts its loads.
class TCountingDocument : public TVAQXMLImportDocumentBase {
public:
    explicit TCountingDocument(int* Loads) : FLoads(Loads) {}
    TVAQXMLImportDocumentBase* CreateDocument(const UnicodeString& Name) override {
        return Adopt(Name, new TCountingDocument(FLoads));
    }
    void AfterLoad() override { ++*FLoads; }

private:
    int* FLoads;
};

class XMLImportDocument : public ::testing::Test {
protected:
    void SetUp() override {
        std::string Template = (fs::temp_directory_path() / "xmlimportXXXXXX").string();
        ASSERT_NE(::mkdtemp(Template.data()), nullptr);
        Top = Template;
        Folder = Top + "/xml";
        fs::create_directory(Folder);
    }
    void TearDown() override { fs::remove_all(Top); }
    void File(const std::string& Name, const std::string& Text) {
        fs::create_directories(fs::path(Folder + "/" + Name).parent_path());
        std::ofstream(Folder + "/" + Name, std::ios::binary) << Text;
    }
    // Initialises the root with the master and preloads it.
    int32_t Preload(TVAQXMLImportDocumentBase& Root, TCallback& Callback, const char* Master) {
        Root.Reset();
        Root.Init(UnicodeString::FromUtf8(Master), nullptr, &Callback);
        return Root.PreloadDocument();
    }
    std::string Top, Folder;
};

} // namespace

TEST_F(XMLImportDocument, CyclesLetterCaseAndCounts) {
    File("a.xml", "<ROOT><include>b.xml</include><sub><INCLUDE> B.XML </INCLUDE></sub></ROOT>");
    File("b.xml", "<ROOT><Include>a.xml</Include><x/></ROOT>");
    TCallback Callback(Folder + "/");
    int Loads = 0;
    TCountingDocument Root(&Loads);
    EXPECT_EQ(Preload(Root, Callback, "a.xml"), 6);
    EXPECT_EQ(Loads, 2);
    EXPECT_EQ(Root.CountDocuments(), 2);
    TVAQXMLImportDocumentBase* B = Root.FindDocument(u"B.xml");
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->GetState(), 3);
    EXPECT_EQ(B->CountIncludes(), 0); // the include back to the root adds no entry
    EXPECT_EQ(Root.CountIncludes(), 1);
    EXPECT_TRUE(Callback.Errors.empty());

    Platform::TXmlNode Element;
    EXPECT_EQ(Root.OpenDocument(u"b.XML", Element), 3);
    EXPECT_EQ(Element.NodeName(), u"ROOT");
    EXPECT_EQ(Root.OpenDocument(u"unknown.xml", Element), 2);

    // Reset deletes the set; a second import starts at once.
    Root.Reset();
    EXPECT_EQ(Root.GetState(), -1);
    EXPECT_EQ(Root.FindDocument(u"b.xml"), nullptr);
    EXPECT_EQ(Preload(Root, Callback, "b.xml"), 6);
    EXPECT_EQ(Root.CountDocuments(), 2);
    EXPECT_EQ(Loads, 4);
}

TEST_F(XMLImportDocument, FailuresGiveTheirStatesAndTexts) {
    vaqtest::TLogCapture Log(0x2106);
    TCallback Callback(Folder + "\\");
    TVAQXMLImportDocumentBase Root;
    Platform::TXmlNode Element;

    Root.Init(u"missing.xml", nullptr, &Callback);
    EXPECT_EQ(Root.OpenDocument(u"missing.xml", Element), 2);
    EXPECT_EQ(Callback.Count("ImportXML error: File not found: " + Folder + "/missing.xml"), 1);
    EXPECT_EQ(Callback.Errors.size(), 1u);

    File("empty.xml", "<ROOT/>");
    Root.Reset();
    Root.Init(u"empty.xml", nullptr, &Callback);
    EXPECT_EQ(Root.OpenDocument(u"empty.xml", Element), 5);

    File("noval.xml", "<ROOT><include/><include>never.xml</include></ROOT>");
    EXPECT_EQ(Preload(Root, Callback, "noval.xml"), 4);
    EXPECT_FALSE(
        Log.With(u"ImportXML error: Got NO value from <include> element in document(.\\xml\\noval.xml)").empty());
    EXPECT_EQ(Root.CountDocuments(), 1);

    File("broken.xml", "<ROOT>\n  <a></b>\n</ROOT>");
    Callback.Errors.clear();
    EXPECT_EQ(Preload(Root, Callback, "broken.xml"), 5);
    ASSERT_EQ(Callback.Errors.size(), 1u);
    EXPECT_EQ(Callback.Errors[0].rfind("ImportXML - failed to load file(" + Folder + "/broken.xml), error(", 0), 0u)
        << Callback.Errors[0];
    EXPECT_NE(Callback.Errors[0].find("err-code(0x00000012) line(2) column("), std::string::npos) << Callback.Errors[0];
    EXPECT_NE(Callback.Errors[0].find("\nerr-source:\n  <a></b>"), std::string::npos);

    // An internal DTD loads; a reference to an entity it declares fails.
    File("dtd.xml", "<!DOCTYPE ROOT [<!ELEMENT ROOT ANY>]><ROOT><x/></ROOT>");
    EXPECT_EQ(Preload(Root, Callback, "dtd.xml"), 6);
    File("entity.xml", "<!DOCTYPE ROOT [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><ROOT>&e;</ROOT>");
    EXPECT_EQ(Preload(Root, Callback, "entity.xml"), 5);

    // A FIFO is refused, never read.
    ASSERT_EQ(::mkfifo((Folder + "/fifo.xml").c_str(), 0600), 0);
    Callback.Errors.clear();
    EXPECT_EQ(Preload(Root, Callback, "fifo.xml"), 5);
    ASSERT_EQ(Callback.Errors.size(), 1u);
    EXPECT_NE(Callback.Errors[0].find("not a regular file"), std::string::npos);
}

TEST_F(XMLImportDocument, PipesAndOversizedFilesAreRefusedUnread) {
    // Opening a FIFO for reading would wait for a writer: a hang here is the fault.
    vaqtest::TWatchdog Watchdog;
    fs::create_directory(Folder + "/sub");
    ASSERT_EQ(::mkfifo((Folder + "/pipe.xml").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((Folder + "/sub/pipe.xml").c_str(), 0600), 0);
    File("big.xml", "<ROOT/>");
    fs::resize_file(Folder + "/big.xml", TVAQXMLImportDocumentBase::MaxDocumentBytes + 1);
    struct TCase {
        const char* Master;
        const char* Error;
    };
    const TCase Cases[] = {
        // A name directly in the folder is opened without following a link; a deeper one is read by
        // its resolved path.
        {"pipe.xml", "error(not a regular file)"},
        {"sub/pipe.xml", "error(not a regular file)"},
        {"big.xml", "error(the file holds more than 67108864 bytes)"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Master);
        TCallback Callback(Folder + "/");
        TVAQXMLImportDocumentBase Root;
        EXPECT_EQ(Preload(Root, Callback, Case.Master), 5);
        ASSERT_EQ(Callback.Errors.size(), 1u);
        EXPECT_EQ(Callback.Errors[0],
                  "ImportXML - failed to load file(" + Folder + "/" + Case.Master + "), " + Case.Error);
    }
}

TEST_F(XMLImportDocument, IncludesStayInsideTheFolder) {
    std::ofstream(Top + "/outside.xml") << "<ROOT><x/></ROOT>";
    fs::create_symlink(Top + "/outside.xml", Folder + "/link.xml");
    File("sub/inner.xml", "<ROOT><x/></ROOT>");
    File("Mixed.XML", "<ROOT><x/></ROOT>");
    File("twice.xml", "<ROOT><x/></ROOT>");
    File("TWICE.xml", "<ROOT><x/></ROOT>");
    struct TCase {
        const char* Include;
        int32_t Result;
    };
    const TCase Cases[] = {
        {"sub\\inner.xml", 6},        {"sub/inner.xml", 6}, {"mixed.xml", 6}, {"../outside.xml", 2},
        {"sub/../../outside.xml", 2}, {"/etc/hostname", 2}, {"link.xml", 2},  {"Twice.XML", 2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Include);
        File("master.xml", std::string("<ROOT><include>") + Case.Include + "</include></ROOT>");
        TCallback Callback(Folder + "/");
        TVAQXMLImportDocumentBase Root;
        EXPECT_EQ(Preload(Root, Callback, "master.xml"), Case.Result);
        if (Case.Result == 2) {
            EXPECT_EQ(Callback.Count("ImportXML error: File not found: "), 1);
        }
    }

    // The folder reached through a link: its files are read, and a link inside it still may not
    // lead out. One root serves two folders in turn.
    fs::create_directory_symlink(Folder, Top + "/linked");
    File("master.xml", "<ROOT><include>mixed.xml</include><include>sub/inner.xml</include></ROOT>");
    File("leaves.xml", "<ROOT><include>link.xml</include></ROOT>");
    {
        TVAQXMLImportDocumentBase Root;
        TCallback Linked(Top + "/linked/");
        EXPECT_EQ(Preload(Root, Linked, "master.xml"), 6);
        EXPECT_EQ(Root.CountDocuments(), 3);
        EXPECT_EQ(Preload(Root, Linked, "leaves.xml"), 2);
        fs::create_directory(Top + "/other");
        std::ofstream(Top + "/other/master.xml") << "<ROOT><x/></ROOT>";
        TCallback Other(Top + "/other/");
        EXPECT_EQ(Preload(Root, Other, "master.xml"), 6);
        EXPECT_EQ(Root.CountDocuments(), 1);
        EXPECT_TRUE(Linked.Errors.size() == 1 && Other.Errors.empty());
    }

    // Includes nest at most 64 levels deep.
    for (int I = 0; I < 70; ++I)
        File("chain" + std::to_string(I) + ".xml",
             "<ROOT><include>chain" + std::to_string(I + 1) + ".xml</include></ROOT>");
    File("chain70.xml", "<ROOT><x/></ROOT>");
    TCallback Callback(Folder + "/");
    TVAQXMLImportDocumentBase Root;
    EXPECT_EQ(Preload(Root, Callback, "chain0.xml"), 5);
    EXPECT_EQ(Callback.Count("ImportXML error: includes nested deeper than 64"), 1);
}

} // namespace xmlimportdocumenttests
