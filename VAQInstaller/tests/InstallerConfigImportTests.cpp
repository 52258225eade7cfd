// Tests of the installer configuration import: versions, items, includes in name order, the description, and the error
// texts.
#include "VAQInstaller/InstallerConfigImport.h"
#include "VAQInstaller/tests/InstallerTestSupport.h"
#include "VAQUtil/VAQChecksum.h"

// This file's own names, apart from those of the other test files built with it.
namespace installerconfigimporttests {

namespace {

using namespace Inst_ns;

struct InstallerImportTest : insttest::TInstallFixture {
    void Write(const std::string& name, const std::string& text) { vaqtest::WriteFile(dir / name, text); }
    UnicodeString Path(const std::string& name) { return UnicodeString::FromUtf8(dir / name); }
};

TEST(InstallerVersionTest, DottedVersions) {
    const std::pair<const char16_t*, uint32_t> cases[] = {
        {u"1.3.1.3", 0x01030103},
        {u"3.0.20", 0x03001400},
        {u"2.5", 0x02050000},
        {u"1.256", 0x01000000},
        {u"1.2.3.4.5", 0x01020304},
        {u"x.2", 0x00020000},
        {u"", 0},
        {u"..7", 0x00000700},
        {u"99999999999.1", 0x00010000},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(ParseDottedVersion(text), want) << UnicodeString(text).ToUtf8();
}

TEST_F(InstallerImportTest, ItemsFromMainAndIncludedDocuments) {
    Write("a.bin", "AAAA");
    Write("b.bin", "BB");
    Write("main.xml", "<cfg><description>Main set</description>"
                      "<install_item id=\"7\" name=\"Web\" version=\"1.3.1.3\"><description>first</description>"
                      "<file path=\"" +
                          dir / "a.bin" +
                          "\" destination=\"%TEMP%\\VAQ\\w.dll\" type=\"1\"/></install_item>"
                          "<install_item name=\"NoId\"><file path=\"" +
                          dir / "missing.bin" +
                          "\"/></install_item>"
                          "<install_item id=\"junk\" name=\"Zero\"><file type=\"x\"/></install_item>"
                          "<include>z_more.xml</include></cfg>");
    Write("z_more.xml", "<more><description>not the set's</description>"
                        "<install_item id=\"7\" name=\"Later\"><file path=\"" +
                            dir / "b.bin" + "\"/></install_item></more>");
    TVAQInstallerDB db;
    db.ImportConfig(Path("main.xml"));
    EXPECT_EQ(db.DataSet()->GetDescription(), u"Main set");
    ASSERT_EQ(db.DataSet()->GetFiles()->Size(), 2u);
    TVAQInstallItem* item = db.DataSet()->FindItem(7);
    ASSERT_NE(item, nullptr);
    // The included document sorts after "main.xml": its values win, the version stays.
    EXPECT_EQ(item->GetLabel(), u"Later");
    EXPECT_EQ(item->GetDescription(), u"first");
    EXPECT_EQ(item->GetVersion(), 0x01030103u);
    EXPECT_EQ(item->GetFileType(), 1u);
    EXPECT_EQ(item->GetDestination(false), u"%TEMP%\\VAQ\\w.dll");
    EXPECT_EQ(item->GetFileName(), u"b.bin");
    EXPECT_EQ(item->GetFileData()->Size(), 2);
    EXPECT_EQ(item->GetCRC(), Vaqutil_ns::Crc32Buffer("BB", 2));
    TVAQInstallItem* zero = db.DataSet()->FindItem(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->GetLabel(), u"Zero");
    EXPECT_EQ(zero->GetFileType(), 0u);

    // Written and read back, the set is the same.
    db.SaveToFile(Path("out.ist"));
    const std::string saved = vaqtest::ReadFile(dir / "out.ist");
    TVAQInstallerDB back;
    back.LoadFromBytes(saved.data(), saved.size());
    ASSERT_NE(back.DataSet()->FindItem(7), nullptr);
    EXPECT_EQ(back.DataSet()->FindItem(7)->GetVersion(), 0x01030103u);
    EXPECT_EQ(back.DataSet()->GetDescription(), u"Main set");
}

TEST_F(InstallerImportTest, DescriptionFromTheFirstItemWithoutTopLevelOne) {
    Write("c.xml", "<cfg><install_item id=\"1\"><description>item text</description></install_item></cfg>");
    TVAQInstallerDB db;
    db.ImportConfig(Path("c.xml"));
    EXPECT_EQ(db.DataSet()->GetDescription(), u"item text");
}

TEST_F(InstallerImportTest, FailuresGiveTheirTexts) {
    TVAQInstallerDB db;
    db.DataSet()->AddItem(3);
    const std::string missing = dir / "none.xml";
    try {
        db.ImportConfig(Path("none.xml"));
        ADD_FAILURE();
    } catch (const Platform::Exception& e) {
        EXPECT_EQ(e.Message().ToUtf8(),
                  "TVAQInstallerConfigImport::Import - FAILED to open VAQ Installer config, file(" + missing +
                      ") does NOT exist!!");
    }
    EXPECT_EQ(db.DataSet()->GetFiles()->Size(), 1u);

    struct TBad {
        const char* what;
        std::string text;
    };
    const TBad bad[] = {
        {"malformed", "<cfg><install_item id=\"1\"></cfg>"},
        {"no root", ""},
        {"missing include", "<cfg><install_item id=\"1\"/><include>gone.xml</include></cfg>"},
        {"include outside", "<cfg><include>../x.xml</include></cfg>"},
    };
    for (const TBad& b : bad) {
        SCOPED_TRACE(b.what);
        Write("bad.xml", b.text);
        db.DataSet()->AddItem(3);
        try {
            db.ImportConfig(Path("bad.xml"));
            ADD_FAILURE();
        } catch (const Platform::Exception& e) {
            EXPECT_EQ(e.Message().ToUtf8().rfind(
                          "TVAQInstallerConfigImport::Import - import(" + dir / "bad.xml" + ") res(", 0),
                      0u)
                << e.Message().ToUtf8();
            EXPECT_NE(e.Message().find(u") failed, any error occurred on preload included sub/documents!!!"),
                      UnicodeString::npos);
        }
        EXPECT_EQ(db.DataSet()->GetFiles()->Size(), 0u);
    }

    // A cyclic include loads each document once.
    Write("p.xml", "<cfg><install_item id=\"1\" name=\"P\"/><include>q.xml</include></cfg>");
    Write("q.xml", "<cfg><install_item id=\"2\" name=\"Q\"/><include>p.xml</include></cfg>");
    db.ImportConfig(Path("p.xml"));
    EXPECT_EQ(db.DataSet()->GetFiles()->Size(), 2u);

    // A component file that cannot be loaded ends the import with the item's error.
    Write("f.xml",
          "<cfg><install_item id=\"1\" name=\"F\"><file path=\"" + dir / "gone.bin" + "\"/></install_item></cfg>");
    EXPECT_THROW(db.ImportConfig(Path("f.xml")), EVAQInstallItemErr);
}

} // namespace

} // namespace installerconfigimporttests
