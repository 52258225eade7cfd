// Tests of the constants table: the built-in text, the reading rules of an INI text, the lookup by controller type,
// the file that replaces the built-in text, and the process's one table.
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace constantstests {

using namespace pxtest;

// The ASCII text as UTF-16LE bytes.
std::string Utf16LE(const std::string& Text) {
    std::string Bytes;
    for (const char C : Text) {
        Bytes += C;
        Bytes += '\0';
    }
    return Bytes;
}

TConstants FromText(const std::string& Text) {
    return TConstants(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
}

// A device of a controller type and an object inside it.
class TControllerDevice : public TFakeDevice {
public:
    TControllerDevice(IBlockObject* Parent, uint32_t Controller) : TFakeDevice(Parent), Controller(Controller) {}
    uint32_t GetControllerType() override { return Controller; }
    uint32_t Controller;
};

class Constants : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Root = std::make_unique<TTestProject>();
    }
    void TearDown() override {
        Root.reset();
        PXTest::TearDown();
    }
    std::unique_ptr<TTestProject> Root;
};

TEST_F(Constants, BuiltInTextByControllerType) {
    TConstants Table(Vaqutil_ns::TStringIniFile(TConstants::GetBuiltInText().data(),
                                                static_cast<int>(TConstants::GetBuiltInText().size()), false));
    EXPECT_EQ(Table.GetSectionNames(), (std::vector<std::u16string>{u"Default", u"506", u"501", u"7503", u"7508"}));
    EXPECT_EQ(Table.GetKeyCount(u"Default"), 112u);
    EXPECT_EQ(Table.GetKeyCount(u"506"), 0u);
    EXPECT_EQ(Table.GetKeyCount(u"501"), 33u);
    EXPECT_EQ(Table.GetKeyCount(u"7503"), 20u);
    EXPECT_EQ(Table.GetKeyCount(u"7508"), 20u);

    struct TCase {
        uint32_t Controller; // 0: no device
        const char16_t* Key;
        uint32_t Value;
    };
    const TCase Cases[] = {
        {501, u"RESOURCE.MAX_FADERS", 24},
        {506, u"RESOURCE.MAX_FADERS", 48},
        {503, u"RESOURCE.MAX_FADERS", 48},
        {0, u"RESOURCE.MAX_FADERS", 48},
        {501, u"MAX_FADERS", 24},
        {0, u"MAX_FADERS", 48},
        {501, u"A.B.MAX_FADERS", 0},
        {501, u"RESOURCE.NO_SUCH_KEY", 0},
        {501, u"RESOURCE.MAX_USERS", 20}, // [501] lacks it: the default
        {0, u"RESOURCE.MAX_DEVICE_CONFIG_SIZE", 196608},
        {0, u"RESOURCE.DEFAULT_LOGIC_CONTROLLER", 506},
        {0, u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE", 4000},
        {0, u"RESOURCE.DSP_PLUGIN_MASK", 1},
        {7503, u"RESOURCE.DSP_PLUGIN_MASK", 2},
        {7508, u"RESOURCE.DSP_PLUGIN_MASK", 2},
        {0, u"RESOURCE.SUPPORTCOREREDUNDANCY", 0},
        {7503, u"RESOURCE.SUPPORTCOREREDUNDANCY", 1},
        {7508, u"RESOURCE.SUPPORTCOREREDUNDANCY", 0},
        {0, u"RESOURCE.DEFINED", 0x7FFFFFFE},
        {7503, u"RESOURCE.FIT_MACRO_PROC_STAGEBOXCTRL", 0x1109},
    };
    for (const TCase& Case : Cases) {
        TControllerDevice Device(Root.get(), Case.Controller);
        TCat Inside(&Device, 3);
        TCat Outside(Root.get(), 4);
        IPXObject* Object = Case.Controller != 0 ? static_cast<IPXObject*>(&Inside) : &Outside;
        EXPECT_EQ(Table.GetConst(Case.Key, Object), Case.Value)
            << UnicodeString(Case.Key).ToUtf8() << " @" << Case.Controller;
    }
    EXPECT_EQ(Table.GetConst(u"RESOURCE.MAX_FADERS", nullptr), 48u);
}

TEST_F(Constants, ReadingRulesOfTheText) {
    const TConstants Table = FromText("stray=1\n"
                                      "[Default]\n"
                                      "; a comment line\n"
                                      "  max_faders = 12  \n"
                                      "COMMENTED=12 ;c\n"
                                      "HEX=0x1F\n"
                                      "UPPERHEX=0X1f\n"
                                      "NOVALUE\n"
                                      "=\n"
                                      "[501]\n"
                                      "MAX_FADERS=7\n"
                                      "[501]\n"
                                      "MAX_FADERS=9\n"
                                      "OTHER=3\n");
    EXPECT_EQ(Table.Find(u"Default", u"MAX_FADERS"), 12u);
    EXPECT_EQ(Table.Find(u"Default", u"COMMENTED"), 0u);
    EXPECT_EQ(Table.Find(u"Default", u"HEX"), 31u);
    EXPECT_EQ(Table.Find(u"Default", u"UPPERHEX"), 31u);
    EXPECT_EQ(Table.Find(u"Default", u"NOVALUE"), 0u);
    EXPECT_EQ(Table.Find(u"Default", u"STRAY"), std::nullopt);
    // A repeated section reads the entries of its first occurrence.
    EXPECT_EQ(Table.Find(u"501", u"MAX_FADERS"), 7u);
    EXPECT_EQ(Table.Find(u"501", u"OTHER"), std::nullopt);
    EXPECT_EQ(Table.GetConst(u"RESOURCE.MAX_FADERS", nullptr), 12u);
}

TEST_F(Constants, ValuesAreUnsigned32BitNumbers) {
    struct TCase {
        const char16_t* Text;
        uint32_t Value;
    };
    const TCase Cases[] = {{u"0", 0},
                           {u"4294967295", 0xFFFFFFFF},
                           {u"4294967296", 0},
                           {u"0xFFFFFFFF", 0xFFFFFFFF},
                           {u"0xFFFFFFFFF", 0},
                           {u"0x", 0},
                           {u"-1", 0},
                           {u"99999999999", 0},
                           {u"1e9", 0},
                           {u"12 ;c", 0},
                           {u"", 0},
                           {u"0x1F", 31},
                           {u"$1F", 0},
                           {u"+5", 0},
                           {u"007", 7}};
    for (const TCase& Case : Cases)
        EXPECT_EQ(TConstants::ParseValue(Case.Text), Case.Value) << UnicodeString(Case.Text).ToUtf8();
}

TEST_F(Constants, DefaultSectionOrderAndCase) {
    // [501] before [Default]: the defaults overwrite what both name.
    const TConstants Before = FromText("[501]\nMAX_FADERS=24\nOWN=5\n[Default]\nMAX_FADERS=48\n");
    EXPECT_EQ(Before.Find(u"501", u"MAX_FADERS"), 48u);
    EXPECT_EQ(Before.Find(u"501", u"OWN"), 5u);
    // A lower-case header is no default section.
    const TConstants Lower = FromText("[default]\nMAX_FADERS=48\n[501]\nOWN=5\n");
    EXPECT_EQ(Lower.GetConst(u"RESOURCE.MAX_FADERS", nullptr), 0u);
    EXPECT_EQ(Lower.Find(u"501", u"MAX_FADERS"), std::nullopt);
    EXPECT_EQ(Lower.Find(u"default", u"MAX_FADERS"), 48u);
    // No default section: keys no controller section names read 0.
    const TConstants NoDefault = FromText("[501]\nMAX_FADERS=24\n");
    TControllerDevice Device(Root.get(), 501);
    TCat Inside(&Device, 3);
    EXPECT_EQ(NoDefault.GetConst(u"RESOURCE.MAX_FADERS", &Inside), 24u);
    EXPECT_EQ(NoDefault.GetConst(u"RESOURCE.MAX_USERS", &Inside), 0u);
    EXPECT_EQ(NoDefault.GetConst(u"RESOURCE.MAX_FADERS", nullptr), 0u);
}

TEST_F(Constants, LookupLineOnlyAtLevelSix) {
    const TConstants Table = FromText("[Default]\nMAX_FADERS=48\n");
    {
        vaqtest::TLogCapture Log(0x2005);
        Table.GetConst(u"RESOURCE.MAX_FADERS", nullptr);
        EXPECT_TRUE(Log.With(u"GetConst:").empty());
    }
    vaqtest::TLogCapture Log(0x2006);
    Table.GetConst(u"RESOURCE.MAX_FADERS", nullptr);
    TControllerDevice Device(Root.get(), 501);
    TCat Inside(&Device, 3);
    Table.GetConst(u"MAX_FADERS", &Inside);
    EXPECT_EQ(Log.With(u"GetConst: <Default.MAX_FADERS> source=INI value=48").size(), 1u);
    EXPECT_EQ(Log.With(u"GetConst: <501.MAX_FADERS> source=INI value=48").size(), 1u);
}

// The program folder of the lookup points at a folder of the test's own.
class ConstsFile : public Constants {
protected:
    void SetUp() override {
        Constants::SetUp();
        char Pattern[] = "/tmp/constsini-XXXXXX";
        ASSERT_NE(::mkdtemp(Pattern), nullptr);
        Folder = Pattern;
        Vaqutil_ns::SetIniFileFolder(Folder);
    }
    void TearDown() override {
        Vaqutil_ns::SetIniFileFolder("");
        std::error_code Ignored;
        std::filesystem::remove_all(Folder, Ignored);
        Constants::TearDown();
    }
    void Write(const std::string& Path, const std::string& Bytes) { std::ofstream(Path, std::ios::binary) << Bytes; }
    std::string Folder;
};

TEST_F(ConstsFile, FileInTheProgramFolderReplacesTheText) {
    struct TCase {
        const char* Name;
        std::string Bytes;
    };
    const TCase Cases[] = {
        {"no mark", "[Default]\nMAX_FADERS=12\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF[Default]\nMAX_FADERS=12\n"},
        {"UTF-16 mark", "\xFF\xFE" + Utf16LE("[Default]\nMAX_FADERS=12\n")},
    };
    for (const TCase& Case : Cases) {
        Write(Folder + "/Consts.ini", Case.Bytes);
        vaqtest::TLogCapture Log(0x2003);
        const TConstants Table;
        EXPECT_EQ(Table.GetConst(u"RESOURCE.MAX_FADERS", nullptr), 12u) << Case.Name;
        // Replaced whole: nothing of the built-in text is left.
        EXPECT_EQ(Table.GetConst(u"RESOURCE.MAX_DEVICE_CONFIG_SIZE", nullptr), 0u) << Case.Name;
        EXPECT_EQ(Log.With(u"Consts.ini replaces the built-in constants").size(), 1u) << Case.Name;
    }
}

TEST_F(ConstsFile, WorkingFolderFileIsIgnoredAndUnreadableOneFallsBack) {
    const std::filesystem::path Previous = std::filesystem::current_path();
    const std::string Work = Folder + "/work";
    std::filesystem::create_directory(Work);
    Write(Work + "/Consts.ini", "[Default]\nMAX_DEVICE_CONFIG_SIZE=1\n");
    std::filesystem::current_path(Work);
    {
        const TConstants Table;
        EXPECT_EQ(Table.GetConst(u"RESOURCE.MAX_DEVICE_CONFIG_SIZE", nullptr), 196608u);
    }
    std::filesystem::current_path(Previous);

    // A folder and a FIFO of that name: the built-in text and one ERROR line, without blocking.
    std::filesystem::create_directory(Folder + "/Consts.ini");
    {
        vaqtest::TLogCapture Log(0x2003);
        const TConstants Table;
        EXPECT_EQ(Table.GetConst(u"RESOURCE.MAX_FADERS", nullptr), 48u);
        EXPECT_EQ(Log.With(u"could not be read").size(), 1u);
    }
    std::filesystem::remove(Folder + "/Consts.ini");
    ASSERT_EQ(::mkfifo((Folder + "/Consts.ini").c_str(), 0600), 0);
    vaqtest::TLogCapture Log(0x2003);
    const TConstants Table;
    EXPECT_EQ(Table.GetConst(u"RESOURCE.MAX_FADERS", nullptr), 48u);
    EXPECT_EQ(Log.With(u"could not be read").size(), 1u);
}

TEST_F(ConstsFile, BadInputGivesATableWithoutCrash) {
    const std::string Cases[] = {
        "",
        "\xEF\xBB\xBF",
        std::string("[Default]\nA=1\0B=2\n", 18),
        "[Default]\nA=\xC3\x28\xFF\n",
        std::string("\xFF\xFE[\0D", 5), // UTF-16 of odd length
        "=\n[\n[]\n[501\nA=1\n",
        std::string(1 << 20, 'x'),
    };
    for (const std::string& Bytes : Cases) {
        Write(Folder + "/Consts.ini", Bytes);
        const TConstants Table;
        (void)Table.GetConst(u"RESOURCE.MAX_FADERS", nullptr);
    }
    std::string Many;
    for (int Section = 0; Section < 100000; ++Section)
        Many += "[" + std::to_string(Section) + "]\nMAX_FADERS=" + std::to_string(Section) + "\n";
    Many += "[Default]\nMAX_FADERS=1\n";
    Write(Folder + "/Consts.ini", Many);
    const TConstants Table;
    EXPECT_EQ(Table.GetSectionNames().size(), 100001u);
    TControllerDevice Device(Root.get(), 501);
    TCat Inside(&Device, 3);
    EXPECT_EQ(Table.GetConst(u"RESOURCE.MAX_FADERS", &Inside), 1u);
}

TEST_F(Constants, ProcessTableLivesBetweenStartAndStop) {
    SetConstantsTable(nullptr);
    StartConstantsTable();
    IConstantsTable* Started = GetConstantsTable();
    ASSERT_NE(Started, nullptr);
    StartConstantsTable(); // a second start changes nothing
    EXPECT_EQ(GetConstantsTable(), Started);
    TCat Outside(Root.get(), 4);
    EXPECT_EQ(Outside.GetConst(u"RESOURCE.MAX_FADERS", nullptr, 0, 0), 48);
    StopConstantsTable();
    EXPECT_EQ(GetConstantsTable(), nullptr);
    EXPECT_EQ(Outside.GetConst(u"RESOURCE.MAX_FADERS", nullptr, 0, 0), 0);
}

} // namespace constantstests
