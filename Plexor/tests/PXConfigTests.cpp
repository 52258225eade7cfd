// Tests of the program's settings: names and defaults through the property manager, the store's values clamped or
// refused, the recent files, placements and layouts.
#include "Plexor/PXConfig.h"

#include "Platform/Registry.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQUtil/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pxconfigtests {

namespace {

using namespace Plexor_ns;

struct PXConfigTest : ::testing::Test {
    vaqtest::TTempDir dir;
    void SetUp() override {
        setenv("VAQ_SETTINGS_DIR", dir.path.c_str(), 1);
        Bo_ns::InitPropertyInfo();
    }
    void TearDown() override {
        Bo_ns::DeinitPropertyInfo();
        unsetenv("VAQ_SETTINGS_DIR");
    }
    // Writes values into the program's key (or a key below it) as another program would.
    static void Store(const UnicodeString& key, const std::function<void(Platform::TRegistry&)>& write) {
        Platform::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(key, true));
        write(registry);
    }
    static UnicodeString Key(std::u16string_view below = {}) {
        UnicodeString key(kPXConfigKey);
        if (!below.empty())
            key += u"\\" + UnicodeString(below);
        return key;
    }
};

struct TForm : IPXPlacedForm {
    UnicodeString name = u"TPXMainForm";
    TPXFormPlacement placement;
    UnicodeString GetFormName() override { return name; }
    TPXFormPlacement GetPlacement() override { return placement; }
    void SetPlacement(const TPXFormPlacement& p) override { placement = p; }
};

TEST_F(PXConfigTest, SettingsHaveTheirDefaultsByName) {
    TPXConfig config;
    struct TDefault {
        const char16_t* name;
        int32_t value;
    } defaults[] = {{u"BackupLevels", 0},   {u"AutoSave", 0},      {u"AutoSaveInterval", 5}, {u"LRUFileList", 1},
                    {u"LRUFileCount", 0},   {u"HideUnlabeled", 0}, {u"AutoSelectNext", 1},   {u"FollowNavigator", 0},
                    {u"RenderSoftware", 0}, {u"ItemFilter", 1},    {u"ResetViews", 0},       {u"PrintScaleOffset", 1},
                    {u"LRUFilesMax", 20}};
    for (const TDefault& d : defaults) {
        EXPECT_EQ(config.GetSettings(d.name, -7), d.value) << UnicodeString(d.name).ToUtf8();
        EXPECT_EQ(config.GetPropValue<int32_t>(d.name), d.value) << UnicodeString(d.name).ToUtf8();
    }
    EXPECT_EQ(config.GetSettings(u"NoSuchSetting", -7), -7);
    EXPECT_TRUE(config.GetBackupDir().empty());
    EXPECT_TRUE(config.GetRecentFiles().empty());
    // Nothing stored yet: Load says so and keeps the defaults.
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(config.GetSettings(u"AutoSaveInterval", 0), 5);
}

TEST_F(PXConfigTest, WritesFollowTheSettingsRules) {
    TPXConfig config;
    // Bit 0 of the item filter is always set.
    EXPECT_TRUE(config.SetSettings(u"ItemFilter", 6));
    EXPECT_EQ(config.GetSettings(u"ItemFilter", 0), 7);
    config.SetPropValue(u"ItemFilter", int32_t{0});
    EXPECT_EQ(config.GetPropValue<int32_t>(u"ItemFilter"), 1);
    // The list's size is fixed; unknown names are refused.
    EXPECT_FALSE(config.SetSettings(u"LRUFilesMax", 5));
    EXPECT_EQ(config.GetSettings(u"LRUFilesMax", 0), 20);
    EXPECT_FALSE(config.SetSettings(u"NoSuchSetting", 5));
    // The print offset is saved at once; the others wait for Save.
    EXPECT_TRUE(config.SetSettings(u"AutoSave", 2));
    EXPECT_TRUE(config.SetSettings(u"PrintScaleOffset", -25));
    {
        TPXConfig other;
        EXPECT_TRUE(other.Load());
        EXPECT_EQ(other.GetSettings(u"PrintScaleOffset", 0), -25);
    }
    config.SetBackupDir(u"/srv/backups");
    EXPECT_TRUE(config.Save());
    TPXConfig other;
    EXPECT_TRUE(other.Load());
    EXPECT_EQ(other.GetSettings(u"AutoSave", 0), 2);
    EXPECT_EQ(other.GetBackupDir(), u"/srv/backups");
}

TEST_F(PXConfigTest, StoredValuesAreClampedOrIgnored) {
    const std::u16string huge(64 * 1024, u'x');
    Store(Key(), [&](Platform::TRegistry& r) {
        r.WriteInteger(u"LRUFileCount", 1000);
        r.WriteInteger(u"AutoSaveInterval", 0);
        r.WriteInteger(u"AutoSave", -3);
        r.WriteInteger(u"PrintScaleOffset", 0x7FFFFFFF);
        r.WriteInteger(u"BackupLevels", -2147483647 - 1);
        r.WriteInteger(u"ItemFilter", 0);
        r.WriteString(u"HideUnlabeled", u"yes"); // of the wrong type: the default
        r.WriteString(u"BackupDir", huge);
    });
    TPXConfig config;
    EXPECT_TRUE(config.Load());
    EXPECT_EQ(config.GetSettings(u"LRUFileCount", -1), 20);
    EXPECT_EQ(config.GetSettings(u"AutoSaveInterval", -1), 1);
    EXPECT_EQ(config.GetSettings(u"AutoSave", -1), 0);
    EXPECT_EQ(config.GetSettings(u"PrintScaleOffset", -1), 1000);
    EXPECT_EQ(config.GetSettings(u"BackupLevels", -1), 0);
    EXPECT_EQ(config.GetSettings(u"ItemFilter", -1), 1);
    EXPECT_EQ(config.GetSettings(u"HideUnlabeled", -1), 0);
    EXPECT_EQ(config.GetBackupDir(), UnicodeString(huge));
}

TEST_F(PXConfigTest, PrintScaleOffsetKeepsTheDialogsRangeAndAddressLinesAreRead) {
    struct TCase {
        int32_t Stored;
        int32_t Read;
    };
    for (const TCase Case : {TCase{1000, 1000}, TCase{-999, -999}, TCase{100000, 1000}, TCase{-2147483647 - 1, -999}}) {
        Store(Key(), [&](Platform::TRegistry& r) { r.WriteInteger(u"PrintScaleOffset", Case.Stored); });
        TPXConfig config;
        EXPECT_TRUE(config.Load());
        EXPECT_EQ(config.GetSettings(u"PrintScaleOffset", 0), Case.Read) << Case.Stored;
    }
    // A text where a number belongs reads as the default.
    Store(Key(), [&](Platform::TRegistry& r) { r.WriteString(u"PrintScaleOffset", u"abc"); });
    {
        TPXConfig config;
        config.Load();
        EXPECT_EQ(config.GetSettings(u"PrintScaleOffset", 0), 1);
        EXPECT_TRUE(config.SetSettings(u"PrintScaleOffset", 1000));
        TPXConfig other;
        other.Load();
        EXPECT_EQ(other.GetSettings(u"PrintScaleOffset", 0), 1000);
    }
    std::u16string WithNul = u"Studio";
    WithNul.push_back(u'\0');
    WithNul += u"Street";
    const std::u16string Huge(64 * 1024, u'a');
    Store(Key(), [&](Platform::TRegistry& r) {
        r.WriteString(u"PrintAddress1", u"VAQ Audio");
        r.WriteString(u"PrintAddress2", WithNul);
        r.WriteString(u"PrintAddress3", Huge);
        r.WriteInteger(u"PrintAddress4", 7); // no text: empty
    });
    TPXConfig config;
    EXPECT_TRUE(config.Load());
    EXPECT_EQ(config.GetPrintAddress(1), u"VAQ Audio");
    EXPECT_EQ(config.GetPrintAddress(2), UnicodeString(WithNul));
    EXPECT_EQ(config.GetPrintAddress(3), UnicodeString(Huge));
    for (int32_t Line : {0, 4, 5, 6, 7, -1})
        EXPECT_EQ(config.GetPrintAddress(Line), u"") << Line;
    // The catalogue server's texts: unset reads empty, a text as it stands.
    EXPECT_EQ(config.GetCatalogueServer(), u"");
    Store(Key(), [&](Platform::TRegistry& r) {
        r.WriteString(u"CatalogueServer", u"https://fonts.example");
        r.WriteString(u"CataloguePinnedCertificate", u"-----BEGIN CERTIFICATE-----");
    });
    TPXConfig catalogue;
    EXPECT_TRUE(catalogue.Load());
    EXPECT_EQ(catalogue.GetCatalogueServer(), u"https://fonts.example");
    EXPECT_EQ(catalogue.GetCataloguePinnedCertificate(), u"-----BEGIN CERTIFICATE-----");
}

TEST_F(PXConfigTest, RecentFilesAreReadUpToTheCountAndKeptNewestFirst) {
    Store(Key(), [](Platform::TRegistry& r) { r.WriteInteger(u"LRUFileCount", 3); });
    Store(Key(u"LRUFiles"), [](Platform::TRegistry& r) {
        r.WriteString(u"File0", u"/a.vp10");
        r.WriteInteger(u"File1", 5); // not a text: skipped
        r.WriteString(u"File2", u"/c.vp10");
        r.WriteString(u"File3", u"/beyond-the-count.vp10");
    });
    TPXConfig config;
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.GetRecentFiles(), (std::vector<UnicodeString>{u"/a.vp10", u"/c.vp10"}));
    config.AddRecentFile(u"/c.vp10");
    EXPECT_EQ(config.GetRecentFiles(), (std::vector<UnicodeString>{u"/c.vp10", u"/a.vp10"}));
    config.AddRecentFile(u"/d.vp10");
    config.AddRecentFile(u"/e.vp10");
    EXPECT_EQ(config.GetRecentFiles(), (std::vector<UnicodeString>{u"/e.vp10", u"/d.vp10", u"/c.vp10"}));
    // Saved by the adding.
    TPXConfig other;
    ASSERT_TRUE(other.Load());
    EXPECT_EQ(other.GetRecentFiles(), config.GetRecentFiles());
    // A count of 0 keeps none.
    other.SetSettings(u"LRUFileCount", 0);
    other.AddRecentFile(u"/f.vp10");
    EXPECT_TRUE(other.GetRecentFiles().empty());
}

// A save leaves the recent-files key holding the list alone, under the list's names: values of another type, beyond
// the list or of other names go.
TEST_F(PXConfigTest, TheRecentFilesKeyHoldsTheListAloneAfterASave) {
    Store(Key(), [](Platform::TRegistry& r) { r.WriteInteger(u"LRUFileCount", 3); });
    Store(Key(u"LRUFiles"), [](Platform::TRegistry& r) {
        r.WriteString(u"File0", u"/a.vp10");
        r.WriteInteger(u"File1", 5);
        r.WriteString(u"File7", u"/stale.vp10");
        r.WriteString(u"Other", u"x");
    });
    TPXConfig config;
    ASSERT_TRUE(config.Load());
    config.AddRecentFile(u"/b.vp10");
    Platform::TRegistry registry(Platform::TRegAccess::Read);
    ASSERT_TRUE(registry.OpenKeyReadOnly(Key(u"LRUFiles")));
    EXPECT_EQ(registry.GetValueNames(), (std::vector<UnicodeString>{u"File0", u"File1"}));
    EXPECT_EQ(registry.ReadString(u"File0"), u"/b.vp10");
    EXPECT_EQ(registry.ReadString(u"File1"), u"/a.vp10");
}

TEST_F(PXConfigTest, PlacementsAndLayoutsAreKeptUnderTheirNames) {
    TPXConfig config;
    TForm form;
    config.RestoreFormPlacement(form, 800, 600, 10, 20);
    EXPECT_EQ(form.placement, (TPXFormPlacement{10, 20, 810, 620, 0}));
    form.placement = {5, 6, 705, 506, 2};
    config.SaveFormPlacement(form);
    form.placement = {};
    config.RestoreFormPlacement(form, 800, 600, 10, 20);
    EXPECT_EQ(form.placement, (TPXFormPlacement{5, 6, 705, 506, 2}));
    // A placement stored with its edges out of order, or without all of them, gives the defaults.
    Store(Key(u"TBrokenForm"), [](Platform::TRegistry& r) {
        r.WriteInteger(u"Left", 500);
        r.WriteInteger(u"Top", 0);
        r.WriteInteger(u"Right", 100);
        r.WriteInteger(u"Bottom", 100);
    });
    form.name = u"TBrokenForm";
    config.RestoreFormPlacement(form, 300, 200, 1, 2);
    EXPECT_EQ(form.placement, (TPXFormPlacement{1, 2, 301, 202, 0}));
    // A name that would reach another key, or none, is neither read nor written.
    for (const char16_t* name : {u"", u"..\\LRUFiles"}) {
        form.name = name;
        form.placement = {1, 1, 2, 2, 0};
        config.SaveFormPlacement(form);
        config.RestoreFormPlacement(form, 30, 20, 0, 0);
        EXPECT_EQ(form.placement, (TPXFormPlacement{0, 0, 30, 20, 0}));
    }
    // Splitters: ".L", ".W", ".T", ".H".
    config.SaveControlLayout(u"MainSplitter", {1, 200, 3, 400});
    TPXControlLayout layout;
    ASSERT_TRUE(config.RestoreControlLayout(u"MainSplitter", layout));
    EXPECT_EQ(layout, (TPXControlLayout{1, 200, 3, 400}));
    {
        Platform::TRegistry r(Platform::TRegAccess::Read);
        ASSERT_TRUE(r.OpenKeyReadOnly(Key()));
        EXPECT_EQ(r.ReadInteger(u"MainSplitter.W"), 200);
    }
    EXPECT_FALSE(config.RestoreControlLayout(u"Unknown", layout));
    // An empty section does nothing.
    config.SaveControlLayout(u"", {9, 9, 9, 9});
    EXPECT_FALSE(config.RestoreControlLayout(u"", layout));
    config.SaveHeaderLayout(u"", u"1,2");
    UnicodeString header;
    EXPECT_FALSE(config.RestoreHeaderLayout(u"", header));
    config.SaveHeaderLayout(u"ProjectTree", u"120,80,40");
    ASSERT_TRUE(config.RestoreHeaderLayout(u"ProjectTree", header));
    EXPECT_EQ(header, u"120,80,40");
}

TEST_F(PXConfigTest, ClearingTheViewSettingsRemovesOnlyPlacementsAndLayouts) {
    TPXConfig config;
    EXPECT_TRUE(config.ClearViewSettings()); // nothing stored yet: nothing to do
    TForm form;
    form.placement = {10, 20, 300, 400, 2};
    config.SaveFormPlacement(form);
    config.SaveHeaderLayout(u"Tree", u"1,2,3");
    config.SaveControlLayout(u"Frame.Split", {5, 6, 7, 8});
    config.SetSettings(u"ResetViews", 1);
    config.SetSettings(u"LRUFileCount", 3);
    config.AddRecentFile(u"/a.vp9");
    ASSERT_TRUE(config.Save());
    // What others keep in the key: a value whose name only looks like a layout's, the log settings, and a key
    // that holds more than a placement.
    Store(Key(), [](Platform::TRegistry& r) {
        r.WriteInteger(u"debuglevel", 7);
        r.WriteString(u"Name.Layout", u"x");
    });
    Store(Key(u"Devices"), [](Platform::TRegistry& r) {
        r.WriteInteger(u"Left", 1);
        r.WriteString(u"Host", u"a");
    });

    EXPECT_TRUE(config.ClearViewSettings());
    EXPECT_EQ(config.GetSettings(u"ResetViews", 1), 0);
    TPXConfig again;
    again.Load();
    EXPECT_EQ(again.GetSettings(u"ResetViews", 1), 0);
    EXPECT_EQ(again.GetRecentFiles(), std::vector<UnicodeString>{u"/a.vp9"});
    form.placement = {};
    again.RestoreFormPlacement(form, 100, 50, 1, 2);
    EXPECT_EQ(form.placement, (TPXFormPlacement{1, 2, 101, 52, 0}));
    UnicodeString header;
    TPXControlLayout layout;
    EXPECT_FALSE(again.RestoreHeaderLayout(u"Tree", header));
    EXPECT_FALSE(again.RestoreControlLayout(u"Frame.Split", layout));
    Platform::TRegistry registry(Platform::TRegAccess::Read);
    ASSERT_TRUE(registry.OpenKeyReadOnly(Key()));
    EXPECT_EQ(registry.ReadInteger(u"debuglevel"), 7);
    EXPECT_EQ(registry.ReadString(u"Name.Layout"), u"x");
    EXPECT_EQ(registry.GetKeyNames(), (std::vector<UnicodeString>{u"Devices", u"LRUFiles"}));
}

TEST_F(PXConfigTest, ASettingsFileThatDoesNotParseLeavesTheDefaults) {
    const std::string file = Platform::RegistryRootFile(Platform::TRegRoot::CurrentUser);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("[broken\n\x01\x02 garbage\n", out);
    std::fclose(out);
    TPXConfig config;
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(config.GetSettings(u"AutoSaveInterval", 0), 5);
    EXPECT_FALSE(config.Save());
}

} // namespace

} // namespace pxconfigtests
