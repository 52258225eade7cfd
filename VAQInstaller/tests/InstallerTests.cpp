// Tests of the installer service: the update decision, modules in use, file types, the private folder, item requests
// and a failed start.
#include "VAQInstaller/Installer.h"
#include "VAQInstaller/tests/InstallerTestSupport.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace installertests {

namespace {

using namespace Inst_ns;

// The installer over a data set of its own, started from a test container.
struct InstallerTest : insttest::TInstallFixture {
    std::unique_ptr<TVAQInstaller> installer;
    std::vector<uint8_t> bytes;
    TCarriedContainer container;
    const TCarriedContainer* before = nullptr;

    // Item 5 ("A", type 1, version 0x01020801, "ab"), item 4 (type 4), item 6 (type 6, version 2,
    // "ocx") and item 8 (type 5, a destination outside the install folder).
    void SetUp() override {
        TInstallFixture::SetUp();
        TVAQInstallerDB source;
        auto add = [&](uint32_t id, uint32_t type, uint32_t version, const char* data, const char16_t* dest) {
            TVAQInstallItem* item = source.DataSet()->AddItem(id);
            item->SetLabel(u"A");
            item->SetFileType(type);
            item->SetVersion(version);
            item->SetDestination(dest);
            item->GetFileData()->WriteBuffer(data, static_cast<int64_t>(std::strlen(data)));
            item->UpdateCRC();
        };
        add(5, 1, 0x01020801, "ab", u"%TEMP%\\VAQ\\lib-${v1}-${v2}-${v3}-${v4}.dll");
        add(4, 4, 1, "server", u"%TEMP%\\VAQ\\srv.exe");
        add(6, 6, 2, "ocx", u"%TEMP%\\VAQ\\sub\\deeper\\c.ocx");
        add(8, 5, 1, "x", u"%TEMP%\\..\\escape.bin");
        Platform::TMemoryStream out;
        source.SaveToStream(out, true);
        const auto* p = static_cast<const uint8_t*>(out.Memory());
        bytes.assign(p, p + out.Size());
        container = {bytes.data(), bytes.size()};
        before = SetCarriedContainer(&container);
        installer = std::make_unique<TVAQInstaller>(nullptr);
        ASSERT_TRUE(installer->Init(nullptr, IVAQInstaller::GetServiceID()));
    }
    void TearDown() override {
        installer->Shutdown(nullptr, IVAQInstaller::GetServiceID());
        SetCarriedContainer(before);
        TInstallFixture::TearDown();
    }
    std::string Path5() const { return Install() + "/VAQ/lib-1-2-8-1.dll"; }
};

TEST_F(InstallerTest, DecisionByInstalledVersionAndCRC) {
    struct TRow {
        const char* what;
        const char* installed; // nullptr: no file
        uint32_t installedVersion;
        bool written;
        bool result;
        bool warning;
    };
    const TRow rows[] = {
        {"missing", nullptr, 0, true, true, false},
        {"lower", "old", 0x01020800, true, true, false},
        {"equal, same CRC", "ab", 0x01020801, false, false, false},
        {"equal, other CRC", "xy", 0x01020801, true, true, false},
        {"higher", "new", 0x01020900, false, false, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(Install());
        if (row.installed) {
            std::filesystem::create_directories(Install() + "/VAQ");
            std::filesystem::permissions(Install(), std::filesystem::perms::owner_all);
            std::filesystem::permissions(Install() + "/VAQ", std::filesystem::perms::owner_all);
            vaqtest::WriteFile(Path5(), row.installed);
        }
        // Before the write the installed file answers its version; afterwards the item's bytes theirs.
        installer->SetVersionReader([&](const std::string& path, Bo_ns::TVAQMemoryStream*, uint32_t) -> uint32_t {
            EXPECT_EQ(path, Path5());
            const std::string now = vaqtest::ReadFile(path);
            return now == "ab" ? 0x01020801 : row.installedVersion;
        });
        svctest::TTextLogCapture log(0xFFFFFFF6, true);
        EXPECT_EQ(installer->Install(5), row.result);
        EXPECT_EQ(vaqtest::ReadFile(Path5()), row.written ? "ab" : row.installed);
        EXPECT_EQ(log.Contains(u"Found different Version for still installed Module(" +
                               UnicodeString::FromUtf8(Path5()) +
                               u") -> Version DB-Item/Installed(0x01020801/0x01020900)!"),
                  row.warning);
        if (row.written) {
            struct stat st {};
            ASSERT_EQ(::stat(Path5().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            ASSERT_EQ(::stat((Install() + "/VAQ").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        // Only the file itself is left: no temporary files.
        size_t files = 0;
        for (auto& e : std::filesystem::directory_iterator(Install() + "/VAQ"))
            files += e.is_regular_file();
        EXPECT_EQ(files, 1u);
    }
}

TEST_F(InstallerTest, DefaultReaderWritesUnlessIdentical) {
    EXPECT_TRUE(installer->Install(5));
    EXPECT_FALSE(installer->Install(5));
    vaqtest::WriteFile(Path5(), "changed");
    EXPECT_TRUE(installer->Install(5));
    EXPECT_EQ(vaqtest::ReadFile(Path5()), "ab");
    // Type 6 is data like any other, in folders made on the way.
    EXPECT_TRUE(installer->Install(6));
    EXPECT_EQ(vaqtest::ReadFile(Install() + "/VAQ/sub/deeper/c.ocx"), "ocx");
}

TEST_F(InstallerTest, ModuleInUseLeavesTheFileAlone) {
    ASSERT_EQ(TVAQInstaller::GetVAQTempDir(), Install() + "/VAQ/");
    vaqtest::WriteFile(Path5(), "old");
    installer->SetModuleCounter([](const UnicodeString&, Vaqutil_ns::TVAQProcessList* list) {
        list->push_back({u"one", 1});
        list->push_back({u"two", 2});
        return 2;
    });
    try {
        installer->Install(5);
        ADD_FAILURE();
    } catch (const EVAQInstallerDllLoadedErr& e) {
        EXPECT_EQ(e.Message(), u"Can NOT install. Module(" + UnicodeString::FromUtf8(Path5()) +
                                   u") is loaded by a process:\none\ntwo\nCount loaded Act/Thr: 2/0");
    }
    EXPECT_EQ(vaqtest::ReadFile(Path5()), "old");
}

TEST_F(InstallerTest, UnsupportedTypesUnknownIdsAndSetupPrograms) {
    svctest::TTextLogCapture log(0xFFFFFFF6, true);
    EXPECT_FALSE(installer->Install(4));
    EXPECT_TRUE(log.Contains(u"TVAQInstaller::Install - FileType(dft_COMSvrExe/4) NOT supported!"));
    log.Clear();
    EXPECT_FALSE(installer->Install(13));
    EXPECT_FALSE(log.Contains(u"TVAQInstaller"));
    // The all-items install runs nothing.
    installer->Install();
    EXPECT_TRUE(log.Contains(u"not supported on this platform"));
    EXPECT_FALSE(std::filesystem::exists(Install() + "/VAQ/srv.exe"));
}

TEST_F(InstallerTest, DestinationsOutsideTheFolderAreRefused) {
    EXPECT_THROW(installer->Install(8), EVAQInstallerErr);
    EXPECT_FALSE(std::filesystem::exists(dir / "data/vaq/escape.bin"));
    const UnicodeString outside[] = {u"(builtin)", UnicodeString::FromUtf8(dir / "elsewhere.dll"),
                                     UnicodeString::FromUtf8(Install() + "/VAQ/../../x.dll"),
                                     UnicodeString::FromUtf8(Install())};
    Bo_ns::TVAQMemoryStream data;
    data.WriteBuffer("z", 1);
    for (const UnicodeString& path : outside) {
        SCOPED_TRACE(path.ToUtf8());
        try {
            installer->InstallUpdateDll(&data, path, 1, 0);
            ADD_FAILURE();
        } catch (const EVAQInstallerErr& e) {
            EXPECT_EQ(e.Message(), u"Destination outside the install folder: " + path);
        }
    }
    // A link on the way, or as the file itself.
    ASSERT_EQ(TVAQInstaller::GetVAQTempDir(), Install() + "/VAQ/");
    std::filesystem::create_directories(dir / "target");
    std::filesystem::create_directory_symlink(dir / "target", Install() + "/VAQ/sub");
    std::filesystem::create_symlink(dir / "target/f", Install() + "/VAQ/lib-1-2-8-1.dll");
    for (uint32_t id : {6u, 5u}) {
        try {
            installer->Install(id);
            ADD_FAILURE();
        } catch (const EVAQInstallerErr& e) {
            EXPECT_EQ(e.Message().find(u"Destination outside the install folder: "), 0u) << e.Message().ToUtf8();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "target/f"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "target"));
}

TEST_F(InstallerTest, TempDirIsPrivateAndWriteTested) {
    const std::string got = TVAQInstaller::GetVAQTempDir();
    EXPECT_EQ(got, Install() + "/VAQ/");
    EXPECT_FALSE(std::filesystem::exists(got + kWriteTestFileName));
    const std::u16string noAccess =
        u"TVAQInstaller::GetVAQTempDir - NO access to temporary directory, needed for expanding of installfiles!";
    // Open to others.
    ::chmod((Install() + "/VAQ").c_str(), 0755);
    try {
        TVAQInstaller::GetVAQTempDir();
        ADD_FAILURE();
    } catch (const EVAQInstallerErr& e) {
        EXPECT_EQ(e.Message(), noAccess);
    }
    // A link.
    std::filesystem::remove_all(Install() + "/VAQ");
    std::filesystem::create_directories(dir / "other");
    ::chmod((dir / "other").c_str(), 0700);
    std::filesystem::create_directory_symlink(dir / "other", Install() + "/VAQ");
    try {
        TVAQInstaller::GetVAQTempDir();
        ADD_FAILURE();
    } catch (const EVAQInstallerErr& e) {
        EXPECT_EQ(e.Message(), noAccess);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "other"));
}

TEST_F(InstallerTest, ItemRequests) {
    Platform::TMemoryStream out;
    out.WriteBuffer("xyz", 3);
    out.SetPosition(1);
    EXPECT_TRUE(installer->CopyItemData(5, &out));
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size())), "xab");
    EXPECT_FALSE(installer->CopyItemData(5, nullptr));
    EXPECT_FALSE(installer->CopyItemData(99, &out));
    uint32_t version = 77;
    EXPECT_FALSE(installer->GetItemVersion(99, version));
    EXPECT_EQ(version, 77u);
    EXPECT_TRUE(installer->GetItemVersion(5, version));
    EXPECT_EQ(version, 0x01020801u);
    UnicodeString path;
    EXPECT_TRUE(installer->GetItemDestination(5, path));
    EXPECT_EQ(path.ToUtf8(), Path5());
    EXPECT_FALSE(installer->GetItemDestination(99, path));
    ASSERT_NE(installer->GetItemStream(5), nullptr);
    EXPECT_EQ(installer->GetItemStream(99), nullptr);
    EXPECT_NE(installer->GetInstallerDB(), nullptr);
    installer->Shutdown(nullptr, IVAQInstaller::GetServiceID());
    EXPECT_EQ(installer->GetInstallerDB(), nullptr);
    EXPECT_EQ(installer->GetItemStream(5), nullptr);
}

TEST_F(InstallerTest, FailedStartAnswersNoItem) {
    std::vector<uint8_t> bad = bytes;
    bad[bad.size() - 1] ^= 0xFF;
    const TCarriedContainer damaged{bad.data(), bad.size()};
    SetCarriedContainer(&damaged);
    svctest::TTextLogCapture log(0xFFFFFFF6, true);
    TVAQInstaller broken(nullptr);
    EXPECT_FALSE(broken.Init(nullptr, IVAQInstaller::GetServiceID()));
    EXPECT_TRUE(log.Contains(u"TVAQInstaller::Init - UNKNOWN ERROR(Exception)!"));
    EXPECT_FALSE(broken.SupportsServiceID(IVAQInstaller::GetServiceID()));
    EXPECT_FALSE(broken.Install(5));
    uint32_t version = 0;
    EXPECT_FALSE(broken.GetItemVersion(5, version));
    Platform::TMemoryStream out;
    EXPECT_FALSE(broken.CopyItemData(5, &out));
    SetCarriedContainer(&container);
}

TEST(InstallerCreateTest, CreateAndDestroy) {
    IVAQAppService* service = IVAQInstaller::Create(nullptr);
    ASSERT_NE(service, nullptr);
    EXPECT_NE(dynamic_cast<IVAQInstaller*>(service), nullptr);
    IVAQInstaller::Destroy(service);
    IVAQInstaller::Destroy(nullptr);
}

} // namespace

} // namespace installertests
