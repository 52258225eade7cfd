// Tests of the install database: the known container both ways, damaged containers, destinations, source lists, items
// and file loading.
#include "VAQInstaller/tests/InstallerTestSupport.h"

#include "VAQData/Properties/VAQPropertyInfo.h"

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <random>

// This file's own names, apart from those of the other test files built with it.
namespace installerdbtests {

namespace {

using namespace Inst_ns;
using insttest::KnownContainer;

struct InstallerDBTest : insttest::TInstallFixture {};

TEST_F(InstallerDBTest, KnownContainerLoadsAndWritesTheSameBytes) {
    const std::vector<uint8_t> bytes = KnownContainer();
    ASSERT_EQ(bytes.size(), 135u);
    TVAQInstallerDB db;
    db.LoadFromBytes(bytes.data(), bytes.size());
    EXPECT_EQ(db.DataSet()->GetDescription(), u"D");
    ASSERT_EQ(db.DataSet()->GetFiles()->Size(), 1u);
    TVAQInstallItem* item = db.DataSet()->FindItem(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetVersion(), 0x01030103u);
    EXPECT_EQ(item->GetCRC(), 0xD8932AACu);
    EXPECT_EQ(item->GetFileType(), 1u);
    EXPECT_EQ(item->GetLabel(), u"W");
    EXPECT_EQ(item->GetDescription(), u"");
    EXPECT_EQ(item->GetFileName(), u"w.dll");
    EXPECT_EQ(item->GetDestination(false), u"d");
    ASSERT_EQ(item->GetFileData()->Size(), 2);
    EXPECT_EQ(std::string(static_cast<const char*>(item->GetFileData()->Memory()), 2), "hi");

    Platform::TMemoryStream out;
    db.SaveToStream(out, true);
    const auto* p = static_cast<const uint8_t*>(out.Memory());
    EXPECT_EQ(std::vector<uint8_t>(p, p + out.Size()), bytes);

    // Through a file as well.
    db.SaveToFile(UnicodeString::FromUtf8(dir / "c.ist"));
    EXPECT_EQ(vaqtest::ReadFile(dir / "c.ist").size(), bytes.size());
}

TEST_F(InstallerDBTest, DamagedContainersLoadNothingAndSayWhy) {
    const std::vector<uint8_t> good = KnownContainer();
    svctest::TTextLogCapture log(0xFFFFFFF6, true);
    // Every truncation.
    for (size_t n = 1; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        TVAQInstallerDB db;
        db.DataSet()->AddItem(99);
        EXPECT_THROW(db.LoadFromBytes(good.data(), n), EVAQInstallerErr);
        EXPECT_EQ(db.DataSet()->GetFiles()->Size(), 0u);
    }
    struct TPatch {
        const char* what;
        size_t at;
        uint8_t value;
        bool fixTrailer;
    };
    const TPatch patches[] = {
        {"trailer", 134, 0x00, false},         {"tag", 0, 'X', true},
        {"absurd block size", 31, 0xFF, true}, {"absurd item size", 67, 0xFF, true},
        {"absurd text size", 101, 0xFF, true}, {"lowest software version", 12, 0x7F, true},
    };
    for (const TPatch& patch : patches) {
        SCOPED_TRACE(patch.what);
        std::vector<uint8_t> bad = good;
        bad[patch.at] = patch.value;
        if (patch.fixTrailer)
            insttest::FixTrailer(bad);
        TVAQInstallerDB db;
        try {
            db.LoadFromBytes(bad.data(), bad.size());
            ADD_FAILURE() << "loaded";
        } catch (const EVAQInstallerErr& e) {
            EXPECT_FALSE(e.Message().empty());
        }
        EXPECT_EQ(db.DataSet()->GetFiles()->Size(), 0u);
    }
    // An item whose CRC does not match its data is dropped, with a log line; the rest loads.
    std::vector<uint8_t> crc = good;
    crc[88] ^= 0x01;
    insttest::FixTrailer(crc);
    TVAQInstallerDB db;
    db.LoadFromBytes(crc.data(), crc.size());
    EXPECT_EQ(db.DataSet()->GetDescription(), u"D");
    EXPECT_EQ(db.DataSet()->FindItem(7), nullptr);
    EXPECT_TRUE(log.Contains(u"Item-Label(W) ID(7) dropped"));
}

// The load checks the bytes while it copies them and takes the checks of large item data from
// that; random containers load as the plain checks say: an item survives exactly when its data
// matches its CRC, and any damaged byte refuses the whole container.
TEST_F(InstallerDBTest, RandomContainersLoadAsThePlainChecksSay) {
    std::mt19937 random(31);
    const size_t sizes[] = {0, 10, 65535, 65536, 70001, 300000};
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TVAQInstallerDB source;
        std::map<uint32_t, std::vector<uint8_t>> kept;
        const int count = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i) {
            const uint32_t id = static_cast<uint32_t>(10 + i);
            std::vector<uint8_t> data(sizes[random() % std::size(sizes)]);
            for (auto& b : data)
                b = static_cast<uint8_t>(random());
            TVAQInstallItem* item = source.DataSet()->AddItem(id);
            item->GetFileData()->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
            item->UpdateCRC();
            if (!data.empty() && random() % 3 == 0) {
                // Data changed after its CRC was taken.
                const size_t at = random() % data.size();
                data[at] ^= 0x40;
                item->GetFileData()->SetPosition(static_cast<int64_t>(at));
                item->GetFileData()->WriteBuffer(&data[at], 1);
            } else {
                kept[id] = data;
            }
        }
        Platform::TMemoryStream out;
        source.SaveToStream(out, true);
        const auto* p = static_cast<const uint8_t*>(out.Memory());
        const std::vector<uint8_t> bytes(p, p + out.Size());

        TVAQInstallerDB loaded;
        loaded.LoadFromBytes(bytes.data(), bytes.size());
        ASSERT_EQ(loaded.DataSet()->GetFiles()->Size(), kept.size());
        for (const auto& [id, data] : kept) {
            TVAQInstallItem* item = loaded.DataSet()->FindItem(id);
            ASSERT_NE(item, nullptr) << id;
            ASSERT_EQ(item->GetFileData()->Size(), static_cast<int64_t>(data.size()));
            EXPECT_TRUE(data.empty() || std::memcmp(item->GetFileData()->Memory(), data.data(), data.size()) == 0);
        }

        std::vector<uint8_t> damaged = bytes;
        damaged[random() % (damaged.size() - 4)] ^= static_cast<uint8_t>(1 + random() % 255);
        TVAQInstallerDB refused;
        refused.DataSet()->AddItem(99);
        try {
            refused.LoadFromBytes(damaged.data(), damaged.size());
            ADD_FAILURE() << "loaded";
        } catch (const EVAQInstallerErr& e) {
            EXPECT_EQ(e.Message(), u"The CRC-32 of the install container does not match its trailer");
        }
        EXPECT_EQ(refused.DataSet()->GetFiles()->Size(), 0u);
    }
}

TEST_F(InstallerDBTest, VersionPropertiesReadAndWriteTheItemsVersion) {
    Bo_ns::InitPropertyInfo();
    struct TParts {
        ~TParts() { Bo_ns::DeinitPropertyInfo(); }
    } parts;
    TVAQInstallerDataSet set;
    TVAQInstallItem* item = set.AddItem(5);
    item->SetVersion(0x01020801);
    TVAQInstallItemPM* pm = item->GetPropertyManager();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(item->GetPropertyManager(), pm);
    struct TCase {
        const char16_t* name;
        uint32_t value;
    } const cases[] = {{u"Version", 0x01020801}, {u"V1", 1}, {u"v2", 2}, {u"V3", 8}, {u"V4", 1}};
    for (const TCase& c : cases)
        EXPECT_EQ(pm->GetPropValue<uint32_t>(c.name), c.value) << UnicodeString(c.name).ToUtf8();
    // Writing a part changes only its byte of the version.
    pm->SetPropValue(u"V3", uint32_t{0x2A});
    EXPECT_EQ(item->GetVersion(), 0x01022A01u);
    pm->SetPropValue(u"Version", uint32_t{0x05060708});
    EXPECT_EQ(pm->GetPropValue<uint32_t>(u"V1"), 5u);
}

TEST_F(InstallerDBTest, DestinationsReplaceVersionPartsAndExpandOnlyTemp) {
    struct TCase {
        const char16_t* pattern;
        uint32_t version;
        std::u16string raw;
        std::string expanded; // below the install folder when it starts with "/"
    };
    const TCase cases[] = {
        {u"%TEMP%\\VAQ\\VAQTFT-${v1}-${v2}-${v3}-${v4}.dll", 0x01020801, u"%TEMP%\\VAQ\\VAQTFT-1-2-8-1.dll",
         "/VAQ/VAQTFT-1-2-8-1.dll"},
        {u"%TEMP%\\VAQ\\VAQWebDLL-${v1}-${v2}-${v3}.dll", 0x01030103, u"%TEMP%\\VAQ\\VAQWebDLL-1-3-1.dll",
         "/VAQ/VAQWebDLL-1-3-1.dll"},
        {u"${V1}=${v1} ${Version}", 0x02000000, u"2=2 33554432", "2=2 33554432"},
        {u"plain\\name.dll", 0x01020304, u"plain\\name.dll", "plain/name.dll"},
        {u"d", 7, u"d", "d"},
        {u"${unknown}-${v4", 0x01020304, u"${unknown}-${v4", "${unknown}-${v4"},
    };
    TVAQInstallerDataSet set;
    TVAQInstallItem* item = set.AddItem(5);
    for (const TCase& c : cases) {
        SCOPED_TRACE(UnicodeString(c.pattern).ToUtf8());
        item->SetDestination(c.pattern);
        item->SetVersion(c.version);
        EXPECT_EQ(item->GetDestination(false), c.raw);
        const std::string want = c.expanded[0] == '/' ? Install() + c.expanded : c.expanded;
        EXPECT_EQ(item->GetDestination(true).ToUtf8(), want);
    }
    // Any other environment name fails, is logged and keeps the text.
    svctest::TTextLogCapture log(0xFFFFFFF6, true);
    item->SetDestination(u"%APPDATA%\\x");
    EXPECT_EQ(item->GetDestination(true), u"%APPDATA%\\x");
    EXPECT_TRUE(log.Contains(u"Failed to expand environments for : \"%APPDATA%\\x\""));
}

TEST_F(InstallerDBTest, FileTypeNamesAndItemsById) {
    const char16_t* names[] = {
        u"<UNKNOWN enum value>", u"dft_ProgrammDLL",  u"dft_InnoSetupExe", u"dft_Exe",
        u"dft_COMSvrExe",        u"dft_BinRessource", u"dft_OCX",          u"<UNKNOWN enum value>"};
    for (uint32_t t = 0; t < 8; ++t)
        EXPECT_EQ(InstallFileTypeName(t), names[t]);
    EXPECT_EQ(InstallFileTypeName(0xFFFFFFFF), u"<UNKNOWN enum value>");

    TVAQInstallerDataSet set;
    TVAQInstallItem* a = set.GetOrAddItem(30);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetItemID(), 30u);
    EXPECT_EQ(set.GetOrAddItem(30), a);
    EXPECT_EQ(set.GetFiles()->Size(), 1u);
    EXPECT_TRUE(a->SetFileType(5));
    EXPECT_FALSE(a->SetFileType(5));
    set.SetDescription(u"x");
    set.Clear();
    EXPECT_EQ(set.GetFiles()->Size(), 0u);
    EXPECT_EQ(set.GetDescription(), u"");
}

TEST_F(InstallerDBTest, LoadFileTakesBytesAndListsSourcesOnce) {
    vaqtest::WriteFile(dir / "one.bin", "abc");
    vaqtest::WriteFile(dir / "ONE.BIN", "abc");
    vaqtest::WriteFile(dir / "two.bin", "");
    TVAQInstallerDB db;
    TVAQInstallItem* a = db.DataSet()->AddItem(1);
    TVAQInstallItem* b = db.DataSet()->AddItem(2);
    TVAQInstallItem* c = db.DataSet()->AddItem(3);
    TVAQInstallItem* d = db.DataSet()->AddItem(4);
    a->LoadFile(UnicodeString::FromUtf8(dir / "two.bin"));
    b->LoadFile(UnicodeString::FromUtf8(dir / "one.bin"));
    c->LoadFile(UnicodeString::FromUtf8(dir / "ONE.BIN"));
    d->LoadFile(UnicodeString::FromUtf8(dir / "sub/../one.bin"));
    EXPECT_EQ(b->GetFileName(), u"one.bin");
    EXPECT_EQ(b->GetCRC(), 0x352441C2u);
    EXPECT_EQ(a->GetCRC(), 0u);
    EXPECT_EQ(b->GetVersion(), 0u);
    const std::string list = db.ListSourceFiles().ToUtf8();
    EXPECT_TRUE(list == dir / "one.bin" + "\n" + dir / "two.bin" || list == dir / "ONE.BIN" + "\n" + dir / "two.bin")
        << list;

    // Writing an item's file gives its bytes back.
    b->WriteInstallFile(UnicodeString::FromUtf8(dir / "out.bin"));
    EXPECT_EQ(vaqtest::ReadFile(dir / "out.bin"), "abc");
}

TEST_F(InstallerDBTest, LoadFileErrorsKeepWhatWasStored) {
    TVAQInstallerDataSet set;
    TVAQInstallItem* item = set.AddItem(9);
    item->SetLabel(u"L");
    const std::string missing = dir / "none.dll";
    try {
        item->LoadFile(UnicodeString::FromUtf8(missing));
        ADD_FAILURE();
    } catch (const EVAQInstallItemErr& e) {
        EXPECT_EQ(e.Message().ToUtf8(),
                  "TVAQInstallItem::LoadFile - Item-Label(L) ID(9) Got invalid path(" + missing + ")!");
    }
    // A FIFO is refused, never read; the file name stays stored.
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    try {
        item->LoadFile(UnicodeString::FromUtf8(fifo));
        ADD_FAILURE();
    } catch (const EVAQInstallItemErr& e) {
        EXPECT_EQ(
            e.Message().ToUtf8().rfind(
                "TVAQInstallItem::LoadFile - Item-Label(L) ID(9) Failed to open file, path(" + fifo + ")!\nErr: ", 0),
            0u)
            << e.Message().ToUtf8();
    }
    EXPECT_EQ(item->GetFileName(), u"pipe");
    EXPECT_EQ(item->GetSourceFile(), u"");
    // CreateInstallFile into a folder that does not exist: the file system's error reaches the caller.
    EXPECT_ANY_THROW(item->CreateInstallFile(UnicodeString::FromUtf8(dir / "no/such/file")));
}

TEST_F(InstallerDBTest, LoadFileTakesTheFileVersionOnlyWhenNoneIsSet) {
    struct TSwitch {
        TVAQInstallItem::TFileVersionReader before =
            TVAQInstallItem::SetFileVersionReader([](const std::string&) -> uint32_t { return 0x05060708; });
        ~TSwitch() { TVAQInstallItem::SetFileVersionReader(before); }
    } reader;
    vaqtest::WriteFile(dir / "v.bin", "v");
    TVAQInstallerDataSet set;
    TVAQInstallItem* fresh = set.AddItem(1);
    TVAQInstallItem* configured = set.AddItem(2);
    configured->SetVersion(0x01000000);
    fresh->LoadFile(UnicodeString::FromUtf8(dir / "v.bin"));
    configured->LoadFile(UnicodeString::FromUtf8(dir / "v.bin"));
    EXPECT_EQ(fresh->GetVersion(), 0x05060708u);
    EXPECT_EQ(configured->GetVersion(), 0x01000000u);
}

TEST_F(InstallerDBTest, BuiltInContainerCarriesTheDescription) {
    TVAQInstallerDB db;
    db.Load();
    EXPECT_EQ(db.DataSet()->GetDescription(), u"Supportfiles installed with VAQ Installer TestApplication");
    // It carries the wizard console's base configuration, at the configuration version the console holds.
    EXPECT_EQ(db.DataSet()->GetFiles()->Size(), 1u);
    TVAQInstallItem* wizard = db.DataSet()->FindItem(107);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->GetVersion(), 1u);
    ASSERT_NE(wizard->GetFileData(), nullptr);
    EXPECT_GT(wizard->GetFileData()->Size(), 0);
    // A test container replaces it.
    const std::vector<uint8_t> bytes = KnownContainer();
    const TCarriedContainer test{bytes.data(), bytes.size()};
    const TCarriedContainer* before = SetCarriedContainer(&test);
    db.Load();
    SetCarriedContainer(before);
    EXPECT_NE(db.DataSet()->FindItem(7), nullptr);
}

} // namespace

} // namespace installerdbtests
