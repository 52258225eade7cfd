// The connect sequence of the communication-server client against a fake server and provisioner: the version rule,
// install and update with their chances and messages, the install path, stopping instances, the lock, and this
// system's own factory and provisioner, with which nothing is written or started.
#include "CSFakeServer.h"

#include "TestSupport/LogCapture.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace CSProvisioningTests {
using namespace CSFake;
using Vaqcslib_ns::RegisterCSTypes;

const UnicodeString RegisteredPath = u"/opt/vaq/cs/VAQCS.exe";
const UnicodeString ProgramPath = u"/opt/vaq/bin/VAQCS.exe";
const UnicodeString TempPath = u"/tmp/vaqtest/VAQCS.exe";

class CSSequence : public ::testing::Test {
public:
    // Also starts each case of a table afresh.
    void SetUp() override {
        RegisterCSTypes();
        Script = std::make_shared<TServerScript>();
        Provisioner = std::make_shared<TFakeProvisioner>();
        HasInstaller = true;
        Messages.Ids.clear();
        Client = std::make_unique<TVAQCommunicationClient>(std::make_shared<TFakeFactory>(Script), Provisioner);
        Client->SetTickSource([this] { return Now; });
        Client->SetWaiter([this](uint32_t Ms) { Now += Ms; });
        Client->SetInstallerLookup([this] { return HasInstaller ? &Installer : nullptr; });
        Client->SetLockDirectory(::testing::TempDir());
        Script->Replies["Command"] = Text(u"/opt/vaq/cs/VAQCS.exe");
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override { Vaqinfo_ns::SetMsgFormHost(nullptr); }
    bool Connected() const { return Client->GetStatus() == dcsDisconnected && Client->HasV4() && Client->HasV5(); }
    bool Failed() const {
        return Client->GetStatus() == dcsCOMInitializationFailed && !Client->HasV4() && !Client->HasV5();
    }

    std::shared_ptr<TServerScript> Script = std::make_shared<TServerScript>();
    std::shared_ptr<TFakeProvisioner> Provisioner = std::make_shared<TFakeProvisioner>();
    TFakeInstaller Installer;
    bool HasInstaller = true;
    TMessageIds Messages;
    std::unique_ptr<TVAQCommunicationClient> Client;
    uint32_t Now = 500000;
};

TEST_F(CSSequence, VersionRuleDecidesUpdateAndStop) {
    const struct {
        std::deque<uint32_t> Versions;
        bool Update;
        bool Stop;
    } Cases[] = {
        {{0x03000044}, false, false}, // bit 6 does not count
        {{0x03000004}, false, false}, {{0x03000005}, false, false},
        {{0x03000002}, true, true},                                // in the force-stop range
        {{0x03000000}, true, true},   {{0x02FF0000}, true, false}, // older: no stop
        {{0, 0, 0}, true, false},                                  // never ready: counts as 0
    };
    for (const auto& Case : Cases) {
        SetUp();
        Provisioner->Instances = {{RegisteredPath, 11}};
        Script->Versions = Case.Versions;
        Script->Version = 0x03000004;
        Client->ConnectServer();
        const std::string Name = std::to_string(Case.Versions.front());
        EXPECT_TRUE(Connected()) << Name;
        EXPECT_EQ(Client->GetReconnectCount(), 0);
        EXPECT_EQ(Provisioner->Registered.size(), Case.Update ? 1u : 0u) << Name;
        EXPECT_EQ(Provisioner->Closed.size(), Case.Stop ? 1u : 0u) << Name;
        if (Case.Update) {
            EXPECT_EQ(Provisioner->Writes, std::vector<UnicodeString>({RegisteredPath})) << Name;
            EXPECT_EQ(Provisioner->WrittenSize, 8) << "the installer's item";
            EXPECT_EQ(Messages.Ids, std::vector<uint32_t>({0x81010004})) << Name;
        } else {
            EXPECT_TRUE(Provisioner->Writes.empty()) << Name;
            EXPECT_TRUE(Messages.Ids.empty()) << Name;
        }
    }
    EXPECT_EQ(Script->Calls["GetVersion"], 4) << "three tries at 0, then the updated server";
}

TEST_F(CSSequence, UpdateFromTheServerImage) {
    Platform::TMemoryStream Image;
    Image.WriteBuffer("MZnewer-server", 14);
    Client->ServerImage = &Image;
    Script->Versions = {0x02000000};
    Client->ConnectServer();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Provisioner->WrittenSize, 14);
}

TEST_F(CSSequence, FailuresEndInTheirMessageAndStatus) {
    vaqtest::TLogCapture Log(0xFFFFFFFF);
    struct TCase {
        const char* Name;
        std::function<void(CSSequence&)> Arrange;
        std::vector<uint32_t> Messages;
        const char16_t* Line;
    };
    const TCase Cases[] = {
        {"intern, no V4",
         [](CSSequence& T) { T.Client->CCIntern = true, T.Script->V4Result = csClassNotRegistered; },
         {},
         u"VAQCC: (7) Error(Unexpected error on prepare of VAQCS interface! Got invalid interface!"},
        {"access denied",
         [](CSSequence& T) { T.Script->V4Result = csAccessDenied; },
         {0xA1010001},
         u"VAQCC: (2) COM access denied"},
        {"every update chance fails",
         [](CSSequence& T) {
             T.Script->Versions = {0x02000000};
             T.Provisioner->FailRegister = {RegisteredPath, ProgramPath, TempPath};
         },
         {0xA1010009, 0xA1010007},
         u"VAQCC: (12) Trying to update VAQCS to /tmp/vaqtest/VAQCS.exe"},
        {"still old after the update",
         [](CSSequence& T) { T.Script->Version = 0x02000000; },
         {0xA1010007},
         u"VAQCC: (10) Update failed.: VAQCS version is 02000000, required is 03000004"},
        {"no install possible",
         [](CSSequence& T) {
             T.Script->V4Result = csClassNotRegistered;
             T.Provisioner->FailWrite = {RegisteredPath, TempPath};
         },
         {0xA101000A},
         u"VAQCC::InstallServer (4) -> Failed to unpack VAQCS to /tmp/vaqtest/VAQCS.exe, msg(refused)"},
        {"no installer",
         [](CSSequence& T) { T.Script->V4Result = csClassNotRegistered, T.HasInstaller = false; },
         {0xA1010012},
         u"VAQCC: (7) Error(The VAQCS could not be installed!"},
        {"get version fails",
         [](CSSequence& T) { T.Script->VersionResult = csFail; },
         {0xA1010008},
         u"VAQCC: Error(VAQCC: (9) VAQCS get version failed) during interface use!"},
        {"no location",
         [](CSSequence& T) { T.Script->Replies["Command"] = Data({}, csOK, 1); },
         {},
         u"VAQCC: (7) Error(VAQCC: (17) Call CSCommand for location request failed!) during init"},
    };
    for (const TCase& Case : Cases) {
        SetUp();
        Case.Arrange(*this);
        const size_t Before = Log.With(Case.Line).size();
        Client->ConnectServer();
        EXPECT_TRUE(Failed()) << Case.Name;
        EXPECT_EQ(Messages.Ids, Case.Messages) << Case.Name;
        EXPECT_EQ(Log.With(Case.Line).size(), Before + 1) << Case.Name;
        if (Client->CCIntern) {
            EXPECT_TRUE(Provisioner->Writes.empty() && Provisioner->Registered.empty());
        }
    }
}

TEST_F(CSSequence, InstallWritesWhereTheServerIsRegisteredThenInTheTemporaryFolder) {
    Script->V4Results = {csClassNotRegistered};
    Client->ConnectServer();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Provisioner->Writes, std::vector<UnicodeString>({RegisteredPath}));

    SetUp();
    Script->V4Results = {csClassNotRegistered};
    Provisioner->FailRegister = {RegisteredPath};
    Client->ConnectServer();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Provisioner->Registered, std::vector<UnicodeString>({RegisteredPath, TempPath}));

    // Created again after the install only when the server answers; else the reason is unknown.
    SetUp();
    Script->V4Result = csClassNotRegistered;
    Client->ConnectServer();
    EXPECT_TRUE(Failed());
    EXPECT_EQ(Messages.Ids, std::vector<uint32_t>({0xA1010005}));
    EXPECT_EQ(Script->V4Contexts, std::vector<uint32_t>({csContextAll, csContextAll}));

    // An invalid-argument answer is retried once in the narrower context.
    SetUp();
    Script->V4Results = {csInvalidArg};
    Client->ConnectServer();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Script->V4Contexts, std::vector<uint32_t>({csContextAll, csContextLocal}));
}

TEST_F(CSSequence, InstallPathFollowsTheMethodChain) {
    const struct {
        int32_t Read;
        UnicodeString Value;
        std::set<UnicodeString> Writable;
        int32_t Method;
        int32_t Fallback;
        UnicodeString Expected;
    } Cases[] = {
        {csrRead,
         u"/opt/vaq/cs/VAQCS.exe",
         {u"/opt/vaq/cs/", u"/opt/vaq/bin/"},
         csi_RegLocalSeverV4,
         csi_AppDirectory,
         RegisteredPath},
        {csrRead, u"/opt/vaq/cs/Other.exe", {u"/opt/vaq/cs/"}, csi_RegLocalSeverV4, -1, RegisteredPath},
        {csrRead, u"/opt/vaq/cs/VAQCS.exe", {u"/opt/vaq/bin/"}, csi_RegLocalSeverV4, csi_AppDirectory, ProgramPath},
        {csrRead, u"/opt/vaq/cs/VAQCS.exe", {}, csi_RegLocalSeverV4, csi_AppDirectory, u""},
        {csrRead, u"", {u"/opt/vaq/bin/"}, csi_RegLocalSeverV4, csi_AppDirectory, ProgramPath},
        {csrMissing, u"", {u"/opt/vaq/bin/"}, csi_RegLocalSeverV4, csi_AppDirectory, ProgramPath},
        {csrUnopened, u"", {u"/opt/vaq/bin/"}, csi_RegLocalSeverV4, -1, u""},
        {csrRead, u"VAQCS.exe", {u"/opt/vaq/bin/"}, csi_RegLocalSeverV4, csi_RegLocalSeverV4, u""},
        {csrRead, u"", {u"/tmp/vaqtest/"}, csi_EnvTempDir, -1, TempPath},
        {csrRead, u"", {u"/tmp/vaqtest/"}, 7, csi_EnvTempDir, TempPath},
    };
    for (const auto& Case : Cases) {
        Provisioner->RegisteredRead = Case.Read;
        Provisioner->RegisteredValue = Case.Value;
        Provisioner->Writable = Case.Writable;
        EXPECT_EQ(Client->VAQCC_GetCSPathToInstall(Case.Method, Case.Fallback), Case.Expected)
            << Case.Value.ToUtf8() << " " << Case.Method;
    }
    EXPECT_EQ(CSPathToInstallTypeName(3), u"UNKOWN CSPathToInstallType");
}

TEST_F(CSSequence, StopClosesOnlyInstancesOfThePath) {
    Provisioner->Instances = {{u"/opt/vaq/cs/VAQCS.exe", 1}, {u"/other/VAQCS.exe", 2}};
    EXPECT_FALSE(Client->StopVAQCS(u"/nowhere/VAQCS.exe"));
    EXPECT_TRUE(Provisioner->Closed.empty());
    EXPECT_FALSE(Client->StopVAQCS(u"/OPT/vaq/CS/vaqcs.exe")) << "the other still runs";
    EXPECT_EQ(Provisioner->Closed, std::vector<uint32_t>({1}));
    EXPECT_TRUE(Client->StopVAQCS(u""));
    EXPECT_EQ(Provisioner->Closed, std::vector<uint32_t>({1, 2}));
    EXPECT_TRUE(Client->StopVAQCS(u"/nowhere/VAQCS.exe")) << "none runs";
}

TEST_F(CSSequence, TheConnectHoldsTheUpdateLock) {
    const std::string Lock = ::testing::TempDir() + "/GlobalVAQCSUpdateinProgress.lock";
    auto TryLock = [&] {
        const int Fd = ::open(Lock.c_str(), O_RDWR | O_CLOEXEC);
        if (Fd < 0)
            return -1;
        const int Result = ::flock(Fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
        ::close(Fd);
        return Result;
    };
    std::vector<int> Seen;
    Script->OnCreateV4 = [&] { Seen.push_back(TryLock()); };
    Client->ConnectServer();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Seen, std::vector<int>({0})) << "taken while the server is checked";
    EXPECT_EQ(TryLock(), 1) << "given back afterwards";
    // A reconnect inside the connect (the location call breaks) does not wait for the lock its own connect holds.
    SetUp();
    Seen.clear();
    Script->OnCreateV4 = [&] { Seen.push_back(TryLock()); };
    Script->Replies["Command"] = Data({}, csFail);
    Client->ConnectServer();
    EXPECT_TRUE(Failed());
    EXPECT_EQ(Seen, std::vector<int>({0, 0}));
    EXPECT_EQ(TryLock(), 1);
}

// This system's factory and provisioner, as a program would make the client: nothing written, registered or
// started, and no dialog.
TEST(CSProgram, NoServerNothingWrittenNoDialog) {
    RegisterCSTypes();
    namespace fs = std::filesystem;
    const fs::path Root = fs::path(::testing::TempDir()) / "csprogram";
    fs::remove_all(Root);
    const fs::path Home = Root / "home", Runtime = Root / "run", Temp = Root / "tmp";
    for (const fs::path& Dir : {Home, Runtime, Temp})
        fs::create_directories(Dir);
    struct TEnv {
        const char* Name;
        std::string Old;
        bool Had;
    } Saved[] = {{"HOME", {}, false}, {"XDG_RUNTIME_DIR", {}, false}, {"TMPDIR", {}, false}};
    for (TEnv& E : Saved)
        if (const char* V = std::getenv(E.Name))
            E.Old = V, E.Had = true;
    ::setenv("HOME", Home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
    ::setenv("TMPDIR", Temp.c_str(), 1);
    TMessageIds Messages;
    Vaqinfo_ns::SetMsgFormHost(&Messages);
    Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    {
        TFakeInstaller Installer;
        for (const bool WithInstaller : {false, true}) {
            TVAQCommunicationClient Client;
            if (WithInstaller)
                Client.SetInstallerLookup([&] { return &Installer; });
            int Dialogs = 0;
            Client.SetDialogFactory([&](TVAQCommunicationClient&, bool) {
                ++Dialogs;
                return std::unique_ptr<ICSConnectionDialog>();
            });
            Client.ConnectServer();
            EXPECT_EQ(Client.GetStatus(), dcsCOMInitializationFailed);
            EXPECT_FALSE(Client.HasV4() || Client.HasV5());
            Vaqcslib_ns::TDeviceAddr Address;
            EXPECT_EQ(Client.ShowConnectionDialog(Address, true), 7);
            EXPECT_EQ(Dialogs, 0);
            UnicodeString Location;
            EXPECT_FALSE(Client.GetServerLocation(Location));
        }
    }
    EXPECT_EQ(Messages.Ids, std::vector<uint32_t>({0xA1010012, 0xA101000A}));
    Vaqinfo_ns::SetMsgFormHost(nullptr);
    for (const TEnv& E : Saved)
        E.Had ? ::setenv(E.Name, E.Old.c_str(), 1) : ::unsetenv(E.Name);
    // Nothing but the empty lock file.
    EXPECT_TRUE(fs::is_empty(Home));
    EXPECT_TRUE(fs::is_empty(Temp));
    std::vector<std::string> Entries;
    for (const auto& Entry : fs::directory_iterator(Runtime))
        Entries.push_back(Entry.path().filename().string());
    EXPECT_EQ(Entries, std::vector<std::string>({"GlobalVAQCSUpdateinProgress.lock"}));
    EXPECT_EQ(fs::file_size(Runtime / "GlobalVAQCSUpdateinProgress.lock"), 0u);
    fs::remove_all(Root);
}

} // namespace CSProvisioningTests
