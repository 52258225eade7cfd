// Tests of the main window's transfers on a started application with a console of the project: the device check, the
// send and load through a double of the communication client, the posts and the load over HTTP(S) against the
// loopback server (HTTP and HTTPS on 127.0.0.1) with a double of the device list; message boxes are scripted.
#include "Plexor/Windows/PXTransfer.h"
#include "TestSupport/LogCapture.h"

#include "Components/Controls/Qt/ProgressDlg.h"
#include "Platform/DateTime.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Platform/Streams.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceLogins.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/BigBinaryFilter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQProgress.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace transfertests {

namespace {

using namespace Plexor_ns;
using VaqNetDevice_ns::TVAQDeviceInfo;
using VaqNetDevice_ns::TVAQNet_AuthInfo;

constexpr uint32_t ChosenIP = 0x0A010203; // "10.1.2.3"

// The device list with its dialogs: the choice, the listed records, the stored logins and the login dialog as the
// test says; the calls in order.
class TNetDevicesDouble final : public IPXNetDevices {
public:
    struct TChoice {
        UnicodeString Caption;
        int32_t Kind;
        uint32_t PID, DID;
        int32_t FallBack, Flags;
    };
    int32_t SelectNetDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address, int32_t FallBack,
                            int32_t Flags) override {
        Choices.push_back({Caption, Address.CK, Address.PID, Address.DID, FallBack, Flags});
        Address.IP = IP;
        Address.Name().SetText(Name);
        return Choose;
    }
    bool GetDeviceInfo(const UnicodeString& Text, TVAQDeviceInfo& Info) override {
        const auto Found = Listed.find(Text);
        if (Found == Listed.end() || ListedLookups == 0)
            return false;
        if (ListedLookups > 0)
            --ListedLookups;
        Info = Found->second;
        return true;
    }
    bool IsWebServiceAvailable() override { return WebAvailable; }
    UnicodeString GetDeviceProxy(const UnicodeString&) override { return Proxy; }
    bool GetAuthInfo(const UnicodeString&, TVAQNet_AuthInfo& Login) override {
        if (!HasLogin)
            return false;
        Login = Stored;
        return true;
    }
    int32_t Authenticate(const UnicodeString& Text, const UnicodeString& User, UnicodeString& Token) override {
        Events->push_back("login");
        if (Logins.empty())
            return 2;
        const auto [Result, Given] = Logins.front();
        Logins.pop_front();
        if (Result == 1) {
            HasLogin = true;
            Stored.SetToken(Given);
            Stored.SetSslVerifyOn(VerifyAfterLogin);
        }
        Token = Given;
        return Result;
    }

    std::vector<std::string>* Events = nullptr;
    std::vector<TChoice> Choices;
    int32_t Choose = 1;
    uint32_t IP = ChosenIP;
    UnicodeString Name;
    std::map<UnicodeString, TVAQDeviceInfo> Listed;
    // Lookups answered before the device counts as not listed (-1: always listed).
    int ListedLookups = -1;
    bool WebAvailable = true;
    UnicodeString Proxy;
    bool HasLogin = false;
    bool VerifyAfterLogin = true;
    TVAQNet_AuthInfo Stored;
    std::deque<std::pair<int32_t, UnicodeString>> Logins;
};

// The client of the communication server: the reply block, the announcement and the send and receive results as the
// test says; what it was asked in order.
class TClientDouble final : public IPXCommunicationClient {
public:
    void SetDialogCaption(const UnicodeString&) override {}
    int32_t SelectDevice(Vaqcslib_ns::TDeviceAddr&, int32_t) override { return 1; }
    void SetEnabled(bool) override {}
    void CloseConnection() override { Events->push_back("close"); }
    bool ReadDeviceAnnouncement(int32_t& DeviceID, UnicodeString& ProjectID, int32_t& DeviceType) override {
        DeviceID = AnnouncedID;
        ProjectID = AnnouncedProject;
        DeviceType = AnnouncedType;
        return Announced;
    }
    bool RequestBlock(const Vaqcslib_ns::TVAQCANBlock& Request, Vaqcslib_ns::TVAQCANBlock& Reply, uint32_t IDMask,
                      int32_t TimeoutMs, uint32_t Flags) override {
        Events->push_back(Platform::Format("request %08X %d %X", Request.ID, TimeoutMs, Flags).c_str());
        if (ReplyData.empty())
            return false;
        Reply.ID = Request.ID;
        Reply.Len = uint8_t(ReplyData.size());
        std::copy(ReplyData.begin(), ReplyData.end(), Reply.Data);
        return true;
    }
    uint32_t SendNamedData(Platform::TStream& Stream, const UnicodeString& Name) override {
        Events->push_back("send " + Name.ToUtf8());
        SentSizes.push_back(Stream.Size() - Stream.Position());
        const auto Found = SendResults.find(Name);
        return Found != SendResults.end() ? Found->second : 0;
    }
    uint32_t ReceiveNamedData(Platform::TStream& Stream, const UnicodeString& Name) override {
        Events->push_back("receive " + Name.ToUtf8());
        Stream.WriteBuffer(Received.data(), int64_t(Received.size()));
        return ReceiveResult;
    }
    void SetTransferActive(bool Active) override { TransferActive = Active; }
    bool IsTransferActive() override { return TransferActive; }
    void SetStatus(uint32_t) override {}
    UnicodeString GetLastErrorText() override { return u"link down"; }
    uint32_t GetMACAddress() override { return 0x0012AB; }
    void SetProgressHandler(std::function<void(int32_t, int32_t, int32_t)>) override {}

    std::vector<std::string>* Events = nullptr;
    std::vector<uint8_t> ReplyData;
    bool Announced = true;
    int32_t AnnouncedID = 0;
    UnicodeString AnnouncedProject;
    int32_t AnnouncedType = 8;
    std::map<UnicodeString, uint32_t> SendResults;
    std::vector<int64_t> SentSizes;
    std::string Received;
    uint32_t ReceiveResult = 0;
    bool TransferActive = false;
};

// The device limit of the configuration, when one is set.
class TConfigLimitTable final : public Pxd_ns::IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, Pxd_ns::IPXObject*) override {
        return Key == u"RESOURCE.MAX_DEVICE_CONFIG_SIZE" ? Limit : 0;
    }
    int32_t Limit = 0;
};

std::vector<uint8_t> ReplyBytes(uint16_t CtrlType, uint32_t Firmware, int32_t TSResources,
                                const std::vector<uint32_t>& CRCs) {
    std::vector<uint8_t> Bytes = {uint8_t(CtrlType >> 8), uint8_t(CtrlType)};
    const auto Put = [&Bytes](uint32_t V) {
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Bytes.push_back(uint8_t(V >> Shift));
    };
    Put(Firmware);
    Put(0);
    Put(uint32_t(TSResources));
    for (uint32_t CRC : CRCs)
        Put(CRC);
    return Bytes;
}

// The version under which the project's resource files are written.
int32_t ContainerVersionOf(TPX5App& App) {
    auto* Store =
        dynamic_cast<Pxd_ns::TPXFileManager*>(App.GetCurrentProject()->GetProjectExtraData()->GetResourceFileStore());
    return Store != nullptr ? int32_t(Store->GetContainerVersion()) : 1;
}

uint32_t AppVersion() {
    return 0x0A030001; // 10.3
}

struct Transfers : apptest::TAppFixture {
    mainwindowtest::TScriptedMessages Messages;
    TConfigLimitTable Limits;
    Pxd_ns::IConstantsTable* OldTable = nullptr;
    std::vector<std::string> Events;
    TNetDevicesDouble Net;
    TClientDouble Client;
    std::string Written = std::string(1000, 'c');
    bool WriteFails = false;
    // What a failing writer reports to the progress window (empty: nothing).
    UnicodeString WriteReport;
    bool WrittenForced = false;

    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        OldTable = Pxd_ns::GetConstantsTable();
        Pxd_ns::SetConstantsTable(&Limits);
        Net.Events = &Events;
        Client.Events = &Events;
        Limits.Limit = 1 << 24;
    }
    void TearDown() override {
        Pxd_ns::SetConstantsTable(OldTable);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        apptest::TAppFixture::TearDown();
    }
    // The step on a started application with one console selected, the transfers with short limits.
    void Run(const std::function<void(TPX5App&, TPXMainForm&, TPXTransfers&, Pxd_ns::IBaseDevice*)>& Step,
             bool WithNet = true, bool WithClient = true) {
        TPXMainForm Form;
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            App.SetVersionProvider(&AppVersion);
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            Pxd_ns::IBaseDevice* Console = Manager->NewDevice(7);
            EXPECT_NE(Console, nullptr);
            Form.Hooks().SelectedObject = [Console] { return dynamic_cast<Bo_ns::IBlockObject*>(Console); };
            // The new console's own notices (its talkback's logic addresses) are not the transfers'.
            Messages.Shown.clear();
            Messages.Texts.clear();
            App.SetNetDevices(WithNet ? &Net : nullptr);
            App.SetCommunicationClient(WithClient ? &Client : nullptr);
            TPXTransfers Transfers(Form);
            // Generous enough for a TLS round on a loaded machine; the tests of silent devices set their own.
            Transfers.SetLimits({3000, 10000, 16 * 1024 * 1024});
            // A console of the project without hardware has no configuration to give; the written bytes stand in.
            Transfers.SetConfigWriter([this](Pxd_ns::IBaseDevice*, Platform::TStream& Stream,
                                             const std::function<void(int64_t, int64_t)>&, bool Forced) {
                Stream.SetSize(0);
                WrittenForced = Forced;
                if (WriteFails) {
                    if (!WriteReport.empty())
                        Vaqinfo_ns::OPMAddError(WriteReport);
                    return false;
                }
                Stream.WriteBuffer(Written.data(), int64_t(Written.size()));
                return true;
            });
            if (Console != nullptr)
                Step(App, Form, Transfers, Console);
            App.SetNetDevices(nullptr);
            App.SetCommunicationClient(nullptr);
            Form.Hooks().SelectedObject = nullptr;
            Form.Hooks().PreProjectChange = nullptr;
            Form.Hooks().ProjectChange = nullptr;
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
    // A device summary answering for the console: its checksums (or zeros), the ids and versions given.
    static std::string Summary(const std::array<uint32_t, 3>& CRCs, int32_t DeviceType, uint32_t ProjectID,
                               int32_t DeviceID, int32_t TSResources, uint32_t Firmware = 0x0A030000) {
        return Platform::Format("{\"CtrlType\":1,\"FWVersion\":%d,\"CRC1\":%d,\"CRC2\":%d,\"CRC3\":%d,"
                                "\"TSConfig\":1,\"ProjectID\":%d,\"DeviceID\":%d,\"TSResources\":%d,"
                                "\"DeviceType\":%d,\"HardwareName\":\"HW\",\"DeviceName\":\"Desk\"}",
                                int32_t(Firmware), int32_t(CRCs[0]), int32_t(CRCs[1]), int32_t(CRCs[2]),
                                int32_t(ProjectID), DeviceID, TSResources, DeviceType)
            .c_str();
    }
    // The device list points every request at the server.
    void ListServer(const vaqtest::TLoopbackHttpServer& Server, bool Https) {
        const UnicodeString Host = UnicodeString::FromUtf8(Server.Address() + ":" + std::to_string(Server.Port()));
        TVAQDeviceInfo Listed;
        Listed.SetIPAddress(u"10.1.2.3");
        Listed.SetHostName(Host);
        Listed.SetSslVerifyPeer(false);
        Listed.SetMACAddress(0xA1B2C3);
        Listed.SetService(Https ? VaqNetDevice_ns::dsHttps : VaqNetDevice_ns::dsHttp, int32_t(Server.Port()), true);
        Net.Listed[u"10.1.2.3"] = Listed;
        Net.Proxy = Host;
    }
};

// The ids shown but the replacement's own question and notices.
std::vector<uint32_t> TransferIds(const mainwindowtest::TScriptedMessages& Messages) {
    std::vector<uint32_t> Ids;
    for (uint32_t ID : Messages.Shown)
        if (ID != 0x21020025 && ID != 0x6102000d)
            Ids.push_back(ID);
    return Ids;
}

std::string Part(const vaqtest::THttpTestRequest& Request) {
    return Request.Body.find("name=\"BIN_RESOURCE\"") != std::string::npos ? "BIN_RESOURCE"
           : Request.Body.find("name=\"CONFIG\"") != std::string::npos     ? "CONFIG"
                                                                           : "";
}

} // namespace

TEST(TransferHelpers, TablesTextsAndHosts) {
    struct TKind {
        int32_t Type;
        int32_t Http, Server;
    };
    for (const TKind& Case : {TKind{2, 3, 3}, TKind{0, 2, 2}, TKind{40, 2, 2}, TKind{26, 7, 2}, TKind{28, 7, 2},
                              TKind{8, 7, 7}, TKind{21, 7, 7}}) {
        EXPECT_EQ(RequiredDeviceKind(Case.Type, true), Case.Http) << Case.Type;
        EXPECT_EQ(RequiredDeviceKind(Case.Type, false), Case.Server) << Case.Type;
    }
    EXPECT_EQ(PackProjectID(u"AB"), 0x41420000u);
    EXPECT_EQ(PackProjectID(u"ABCDE"), 0x41424344u);
    EXPECT_EQ(PackProjectID(u"A\u0141"), 0x413F0000u);
    EXPECT_EQ(UnpackProjectID(0x41420000u), u"AB");
    EXPECT_EQ(UnpackProjectID(0x00410042u), u"A B");
    EXPECT_EQ(UnpackProjectID(0), u"");
}

TEST_F(Transfers, TheCheckComparesFirmwareControllerAndChecksums) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm&, TPXTransfers& T, Pxd_ns::IBaseDevice* Console) {
        // The streams carry their write time in whole seconds, and the checksums cover it: what one step compares is
        // taken within one second, and taken again when the second turned meanwhile.
        const auto Second = [] { return Platform::WallClockMicroseconds() / 1000000; };
        constexpr int Attempts = 5;
        std::array<uint32_t, 3> CRCs{};
        std::array<uint32_t, 3> Again{};
        uint32_t FaderCRC = 0;
        for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
            const int64_t Started = Second();
            ASSERT_TRUE(ConfigChecksums(Console, CRCs));
            ASSERT_TRUE(ConfigChecksums(Console, Again));
            // The reference: the "Fader" list written alone, CRC-32 of its bytes after the 6-byte block header.
            Platform::TMemoryStream Bytes;
            Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
            {
                Bo_ns::TBigBinaryFilter Filter(&Bytes, 6, &Version);
                ASSERT_LT(Filter.Write(u"", Console->GetDeviceAudio()->GetFaders()->GetBlockObjectIntf()),
                          Bo_ns::bfrFirstError);
            }
            ASSERT_GT(Bytes.Size(), 6);
            FaderCRC =
                Vaqutil_ns::Crc32Buffer(static_cast<const uint8_t*>(Bytes.Memory()) + 6, size_t(Bytes.Size() - 6));
            if (Second() == Started)
                break;
        }
        // The checksums are those of the three objects written alone: changing one changes only its own.
        EXPECT_EQ(CRCs, Again);
        EXPECT_NE(CRCs[0], CRCs[1]);
        EXPECT_EQ(CRCs[1], FaderCRC);

        struct TCase {
            const char* Name;
            std::function<std::vector<uint8_t>()> Reply;
            bool Forced;
            uint32_t Mode;
            bool Result;
            std::vector<uint32_t> Shown;
            std::string Text;
        };
        const uint32_t Own = 0x0A030000;
        const TCase Cases[] = {
            {"no reply",
             [] { return std::vector<uint8_t>(); },
             false,
             0,
             false,
             {0xa0020032},
             "The device did not tell what it is: its information could not be read."},
            {"firmware 10.2.x.0",
             [&] {
                 return ReplyBytes(1, 0x0A020000, 1, {0, 0, 0});
             },
             false,
             0,
             false,
             {0xa0020032},
             "The device runs firmware 10.2, which does not match this program's version."},
            {"firmware 10.2.x.2",
             [&] {
                 return ReplyBytes(1, 0x0A020002, 1, {0, 0, 0});
             },
             false,
             0,
             true,
             {},
             ""},
            {"no firmware",
             [&] {
                 return ReplyBytes(1, 0, 1, {0, 0, 0});
             },
             false,
             0,
             false,
             {0xa0020032},
             "The device did not report its firmware version."},
            {"controller not ready",
             [&] {
                 return ReplyBytes(0, Own, 1, {0, 0, 0});
             },
             false,
             0,
             false,
             {0xa0020032},
             "The device's controller is not ready."},
            {"developer mode goes on",
             [&] {
                 return ReplyBytes(0, 0x0A020000, 1, {0, 0, 0});
             },
             false,
             1,
             true,
             {0xa0020032, 0xa0020032},
             "The device's controller is not ready."},
            {"all zero, forced",
             [&] {
                 return ReplyBytes(1, Own, 1, {0, 0, 0});
             },
             true,
             0,
             true,
             {},
             ""},
            {"equal, not forced",
             [&] {
                 return ReplyBytes(1, Own, 1, {CRCs[0], CRCs[1], CRCs[2]});
             },
             false,
             0,
             true,
             {},
             ""},
            {"equal, forced",
             [&] {
                 return ReplyBytes(1, Own, 1, {CRCs[0], CRCs[1], CRCs[2]});
             },
             true,
             0,
             false,
             {0x80020074},
             ""},
            {"one differs",
             [&] {
                 return ReplyBytes(1, Own, 1, {CRCs[0], CRCs[1] ^ 1, CRCs[2]});
             },
             false,
             0,
             false,
             {0x80020074},
             ""},
            {"one not reported",
             [&] {
                 return ReplyBytes(1, Own, 1, {CRCs[0], CRCs[1]});
             },
             false,
             0,
             false,
             {0x80020074},
             ""},
            {"13 bytes: none reported", [&] { return ReplyBytes(1, Own, 1, {}); }, false, 0, false, {0x80020074}, ""},
        };
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(Case.Name);
            bool Result = false;
            for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
                const int64_t Started = Second();
                ASSERT_TRUE(ConfigChecksums(Console, CRCs));
                Client.ReplyData = Case.Reply();
                if (std::string(Case.Name) == "13 bytes: none reported")
                    Client.ReplyData.resize(13);
                App.SetVAQMode(Case.Mode);
                Messages.Shown.clear();
                Messages.Texts.clear();
                Messages.Answers = {{0x80020074, 2}};
                TVAQDeviceInfo Info;
                Result = T.CheckDeviceBeforeTransfer(Console, false, false, Case.Forced, Info);
                if (Second() == Started)
                    break;
            }
            EXPECT_EQ(Result, Case.Result);
            EXPECT_EQ(Messages.Ids(), Case.Shown);
            if (!Case.Text.empty() && !Messages.Texts.empty()) {
                EXPECT_EQ(Messages.Texts.back(), Case.Text);
            }
        }
        App.SetVAQMode(0);
        EXPECT_EQ(Events.front(), "request 40100106 500 30000");
        // The reload question: Yes goes on.
        Messages.Answers = {{0x80020074, 6}};
        Client.ReplyData = ReplyBytes(1, Own, 1, {1, 2, 3});
        TVAQDeviceInfo Info;
        EXPECT_TRUE(T.CheckDeviceBeforeTransfer(Console, false, false, false, Info));
        // Skipped checks: only the information is read.
        Messages.Shown.clear();
        Client.ReplyData = ReplyBytes(0, 0, 1, {1});
        EXPECT_TRUE(T.CheckDeviceBeforeTransfer(Console, true, false, true, Info));
        EXPECT_TRUE(Messages.Shown.empty());
    });
}

// A device with seven modules its firmware does not support.
class TUnsupportingDevice final : public pxtest::TFakeDevice {
public:
    TUnsupportingDevice() : TFakeDevice(nullptr) {}
    int32_t ListUnsupportedModules(uint32_t, std::vector<Pxd_ns::IDeviceFitting::TUnsupportedModule>& List) override {
        for (uint32_t ID = 1; ID <= 7; ++ID)
            List.push_back({ID, Platform::Format(u"too old %u", ID)});
        return 7;
    }
};

TEST_F(Transfers, SevenUnsupportedModulesListSixAndThreeDots) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App&, TPXMainForm&, TPXTransfers& T, Pxd_ns::IBaseDevice*) {
        TUnsupportingDevice Device;
        Client.ReplyData = ReplyBytes(1, 0x0A030000, 1, {0, 0, 0});
        TVAQDeviceInfo Info;
        EXPECT_FALSE(T.CheckDeviceBeforeTransfer(&Device, false, false, false, Info));
        ASSERT_FALSE(Messages.Ids().empty());
        EXPECT_EQ(Messages.Ids().back(), 0xa0020032u);
        const std::string& Text = Messages.Texts.back();
        EXPECT_EQ(Text.rfind("Module: , Type: 0, ID: 1 ->\ntoo old 1", 0), 0u) << Text;
        EXPECT_NE(Text.find("\n\nModule: , Type: 0, ID: 6 ->\ntoo old 6\n\n..."), std::string::npos) << Text;
        EXPECT_EQ(Text.find("ID: 7"), std::string::npos);
    });
}

TEST_F(Transfers, TheServerTransferChecksSendsAndAlwaysCloses) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form, TPXTransfers& T, Pxd_ns::IBaseDevice* Console) {
        const UnicodeString Project =
            App.GetCurrentProject()->AsPXO()->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u"");
        Client.ReplyData = ReplyBytes(1, 0x0A030000, 99, {0, 0, 0});
        Client.AnnouncedID = Console->GetDeviceID();
        Client.AnnouncedProject = Project;
        const auto Send = [&](bool Forced) {
            Events.clear();
            Messages.Shown.clear();
            Messages.Texts.clear();
            Client.SentSizes.clear();
            Client.TransferActive = true;
            T.TransferToDevice(Forced);
            EXPECT_FALSE(Client.TransferActive);
            EXPECT_EQ(Events.back(), "close");
        };
        // Sent: resources first (other versions), then the configuration.
        Send(false);
        EXPECT_EQ(Events, (std::vector<std::string>{"request 40100106 500 30000", "send /config/data", "send #Config",
                                                    "close"}));
        EXPECT_TRUE(Messages.Shown.empty());
        const int64_t Size = Client.SentSizes.back();
        ASSERT_GT(Size, 0);
        // The size limit: exactly the size is sent; one byte less refuses with the excess; no limit refuses all.
        for (const auto& [Limit, Excess] :
             std::vector<std::pair<int32_t, int32_t>>{{int32_t(Size), 0}, {int32_t(Size) - 1, 1}, {0, int32_t(Size)}}) {
            Limits.Limit = Limit;
            Send(false);
            if (Excess == 0) {
                EXPECT_TRUE(Messages.Shown.empty());
            } else {
                EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa002005b});
                EXPECT_NE(Messages.Texts.back().find(Platform::Format("for %d bytes", Excess).c_str()),
                          std::string::npos);
                EXPECT_EQ(std::count(Events.begin(), Events.end(), "send #Config"), 0);
            }
        }
        Limits.Limit = 1 << 24;
        // Equal container versions: only the configuration.
        Client.ReplyData = ReplyBytes(1, 0x0A030000, ContainerVersionOf(App), {0, 0, 0});
        Send(false);
        EXPECT_EQ(Events, (std::vector<std::string>{"request 40100106 500 30000", "send #Config", "close"}));
        // A failing resource send: no configuration; its message with the client's error.
        Client.ReplyData = ReplyBytes(1, 0x0A030000, 5, {0, 0, 0});
        Client.SendResults = {{u"/config/data", 0xa0020031}};
        Send(false);
        EXPECT_EQ(std::count(Events.begin(), Events.end(), "send #Config"), 0);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa0020031});
        Client.SendResults.clear();
        // Another kind of device.
        Client.AnnouncedType = 26;
        Send(false);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa102000c});
        Client.AnnouncedType = 8;
        // Another identity: asked; No sends nothing.
        Client.AnnouncedID = Console->GetDeviceID() + 1;
        Messages.Answers = {{0x60020000, 7}};
        Send(false);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0x60020000});
        EXPECT_NE(
            Messages.Texts.back().find(Platform::Format("Device ID in Plexor is %d, device ID in device is %d.",
                                                        int(Console->GetDeviceID()), int(Console->GetDeviceID()) + 1)
                                           .c_str()),
            std::string::npos);
        EXPECT_EQ(std::count(Events.begin(), Events.end(), "send #Config"), 0);
        // An announcement that cannot be read is asked about; only Yes sends.
        Client.AnnouncedID = Console->GetDeviceID();
        Client.Announced = false;
        Send(false);
        EXPECT_EQ(Messages.Texts.back(), "The identity of the device could not be read.\n\nSave data to device?");
        EXPECT_EQ(std::count(Events.begin(), Events.end(), "send #Config"), 0);
        Messages.Answers = {{0x60020000, 6}};
        Send(false);
        EXPECT_EQ(std::count(Events.begin(), Events.end(), "send #Config"), 1);
        Client.Announced = true;
        // A configuration that cannot be written: the progress window shows what the writer reported, nothing is
        // sent; a writer that reported nothing is said in a sentence, not with an empty progress window.
        WriteFails = true;
        Messages.Shown.clear();
        Send(true);
        EXPECT_EQ(TransferIds(Messages), std::vector<uint32_t>{0xa0020031});
        EXPECT_EQ(Events, std::vector<std::string>{"close"});
        WriteReport = u"The console has no hardware.";
        bool ShownModally = false;
        bool MessagesShown = false;
        QTimer Closer;
        QObject::connect(&Closer, &QTimer::timeout, [&] {
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (auto* Dialog = qobject_cast<QDialog*>(Window); Dialog != nullptr && Dialog->isVisible()) {
                    ShownModally = true;
                    if (Form.Progress() != nullptr)
                        MessagesShown = Form.Progress()->Form()->MonBar()->isVisible();
                    Dialog->done(0);
                    Closer.stop();
                }
        });
        Closer.start(0);
        Send(true);
        Closer.stop();
        WriteFails = false;
        WriteReport.clear();
        EXPECT_TRUE(ShownModally);
        EXPECT_TRUE(MessagesShown);
        EXPECT_TRUE(WrittenForced);
        EXPECT_EQ(Events, std::vector<std::string>{"close"});
        // The device's own writer: a console whose hardware cannot be fitted gives nothing and keeps its counter.
        Bo_ns::TVAQMemoryStream Stream;
        Stream.WriteBuffer("old", 3);
        auto* Properties = dynamic_cast<Pxd_ns::IPXObject*>(Console)->AsPropertyManager();
        const UnicodeString Counter = Properties->GetPropText(u"ForceLoadCounter", nullptr, u"");
        EXPECT_FALSE(Console->WriteDeviceConfig(&Stream, {}, true));
        EXPECT_EQ(Stream.Size(), 0);
        EXPECT_EQ(Properties->GetPropText(u"ForceLoadCounter", nullptr, u""), Counter);
        // No device: said, and the connection still closed.
        Form.Hooks().SelectedObject = nullptr;
        Send(false);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa0020025});
        EXPECT_EQ(Events, std::vector<std::string>{"close"});
        // Without a client nothing happens.
        App.SetCommunicationClient(nullptr);
        Events.clear();
        Messages.Shown.clear();
        T.TransferToDevice(false);
        T.TransferLoadFromDeviceExecute();
        EXPECT_TRUE(Events.empty());
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa0020025});
    });
}

TEST_F(Transfers, TheServerLoadWarnsReadsAndReplacesInsideTheBracket) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form, TPXTransfers& T, Pxd_ns::IBaseDevice* Console) {
        Platform::TMemoryStream Config;
        ASSERT_TRUE(dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager())->ExportDevice(Console, Config));
        Client.Received.assign(static_cast<const char*>(Config.Memory()), size_t(Config.Size()));
        std::vector<std::string> Steps;
        Form.Hooks().PreProjectChange = [&] { Steps.push_back("pre"); };
        Form.Hooks().ProjectChange = [&] { Steps.push_back("post"); };
        // The warning's buttons are usable only after nine seconds of the clock.
        int64_t Now = 1000;
        Platform::SetMessageClock([&Now] { return Now; });
        bool DisabledFirst = false, EnabledAfter = false;
        struct THost final : mainwindowtest::TScriptedMessages {
            std::function<void(Vaqinfo_ns::TVAQMsgForm&)> Inspect;
            int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
                if (Inspect)
                    Inspect(Form);
                return TScriptedMessages::ShowModal(Form);
            }
        } Host;
        Host.Inspect = [&](Vaqinfo_ns::TVAQMsgForm& Shown) {
            if (Shown.Hint().ToUtf8().find("2002004F") == std::string::npos)
                return;
            DisabledFirst = !Shown.PanelEnabled();
            Now += 8000;
            Shown.OnTimer();
            DisabledFirst = DisabledFirst && !Shown.PanelEnabled();
            Now += 3000;
            Shown.OnTimer();
            EnabledAfter = Shown.PanelEnabled();
        };
        Vaqinfo_ns::SetMsgFormHost(&Host);
        Host.Answers = {{0x2002004f, 7}};
        Client.ReplyData = ReplyBytes(1, 0x0A030000, 1, {0, 0, 0});
        T.TransferLoadFromDeviceExecute();
        EXPECT_TRUE(DisabledFirst);
        EXPECT_TRUE(EnabledAfter);
        EXPECT_EQ(Events, std::vector<std::string>{"close"});
        EXPECT_TRUE(Steps.empty());
        Platform::SetMessageClock(nullptr);
        // Unreadable information: nothing received.
        Host.Answers = {{0x2002004f, 6}};
        Events.clear();
        Client.ReplyData.clear();
        T.TransferLoadFromDeviceExecute();
        EXPECT_EQ(Events, (std::vector<std::string>{"request 40100106 500 30000", "close"}));
        // Read and replaced inside the project change.
        Events.clear();
        Host.Default = 6;
        Client.ReplyData = ReplyBytes(0, 0, 1, {});
        T.TransferLoadFromDeviceExecute();
        EXPECT_EQ(Events, (std::vector<std::string>{"request 40100106 500 30000", "receive #Config", "close"}));
        EXPECT_EQ(Steps, (std::vector<std::string>{"pre", "post"}));
        // A replacement that fails still ends the project change.
        Steps.clear();
        Client.Received = "not a device file";
        T.TransferLoadFromDeviceExecute();
        EXPECT_EQ(Steps, (std::vector<std::string>{"pre", "post"}));
        // A failed receive changes nothing.
        Steps.clear();
        Client.ReceiveResult = 0xa0020031;
        T.TransferLoadFromDeviceExecute();
        EXPECT_TRUE(Steps.empty());
        EXPECT_EQ(Host.Ids().back(), 0xa0020031u);
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        (void)App;
    });
}

TEST_F(Transfers, TheHttpTransferPostsWithTheTokenAndAsksForALoginOnlyWhenRefused) {
    apptest::TWatchdog Watchdog;
    vaqtest::TLoopbackHttpServer Server(false);
    std::string Info;
    std::deque<int> ConfigStatus, ResourceStatus;
    Server.Handle("/state/devicecfginfo.json",
                  [&](const vaqtest::THttpTestRequest&) { return vaqtest::THttpTestReply::Make(200, "OK", Info); });
    const auto Scripted = [](std::deque<int>& Script) {
        return [&Script](const vaqtest::THttpTestRequest&) {
            const int Status = Script.empty() ? 200 : Script.front();
            if (!Script.empty())
                Script.pop_front();
            return vaqtest::THttpTestReply::Make(Status, Status == 200 ? "OK" : "Unauthorized", "{}");
        };
    };
    Server.Handle("/action/config", Scripted(ConfigStatus));
    Server.Handle("/action/resource", Scripted(ResourceStatus));
    Run([&](TPX5App& App, TPXMainForm&, TPXTransfers& T, Pxd_ns::IBaseDevice* Console) {
        ListServer(Server, false);
        const UnicodeString Project =
            App.GetCurrentProject()->AsPXO()->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u"");
        Info = Summary({0, 0, 0}, 20, PackProjectID(Project), Console->GetDeviceID(), 77);
        const auto Posts = [&] {
            std::vector<std::string> Parts;
            for (const vaqtest::THttpTestRequest& Request : Server.Requests())
                if (Request.Method == "POST")
                    Parts.push_back(Part(Request));
            return Parts;
        };
        // A stored login's token from the first round; the resources first (other versions); no question.
        Net.HasLogin = true;
        Net.Stored.SetToken(u"t1");
        Net.Stored.SetSslVerifyOn(false);
        T.TransferToDeviceHttp(false);
        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_EQ(Posts(), (std::vector<std::string>{"BIN_RESOURCE", "CONFIG"}));
        ASSERT_EQ(Net.Choices.size(), 1u);
        EXPECT_EQ(Net.Choices[0].Caption, u"Select destination device");
        EXPECT_EQ(Net.Choices[0].Kind, 5);
        EXPECT_EQ(Net.Choices[0].PID, PackProjectID(Project));
        EXPECT_EQ(Net.Choices[0].DID, uint32_t(Console->GetDeviceID()));
        EXPECT_EQ(Net.Choices[0].FallBack, 0);
        EXPECT_EQ(Net.Choices[0].Flags, 4);
        const std::vector<vaqtest::THttpTestRequest> First = Server.Requests();
        EXPECT_NE(First.back().Body.find(R"({  "Header" : {}, "Body" : { "Token" : "t1"  }})"), std::string::npos);
        EXPECT_EQ(First.back().Target, "/action/config");

        // Without a login and with the resources stored: the first refusal opens the login without a message, a
        // later one shows its error; a cancelled login ends the run.
        Net.HasLogin = false;
        Info = Summary({0, 0, 0}, 20, PackProjectID(Project), Console->GetDeviceID(), ContainerVersionOf(App));
        ConfigStatus = {401, 401};
        Net.Logins = {{1, u"t2"}, {2, u""}};
        const size_t Before = Server.Requests().size();
        T.TransferToDeviceHttp(false);
        const std::vector<vaqtest::THttpTestRequest> All = Server.Requests();
        const std::vector<vaqtest::THttpTestRequest> Rounds(All.begin() + long(Before), All.end());
        ASSERT_EQ(Rounds.size(), 3u); // the information, two configurations
        EXPECT_EQ(Rounds[1].Body.find("Token"), std::string::npos);
        EXPECT_NE(Rounds[2].Body.find(R"("Token" : "t2")"), std::string::npos);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa1020001});
        EXPECT_NE(Messages.Texts.back().find("HTTP 401"), std::string::npos);
        EXPECT_EQ(std::count(Events.begin(), Events.end(), "login"), 2);

        // A refused resource post is said at once and keeps the configuration back that round.
        Messages.Shown.clear();
        Info = Summary({0, 0, 0}, 20, PackProjectID(Project), Console->GetDeviceID(), 77);
        ResourceStatus = {403};
        Net.Logins = {{1, u"t3"}};
        const size_t Start = Server.Requests().size();
        T.TransferToDeviceHttp(false);
        std::vector<std::string> Order;
        const std::vector<vaqtest::THttpTestRequest> Later = Server.Requests();
        for (size_t Index = Start; Index < Later.size(); ++Index)
            if (Later[Index].Method == "POST")
                Order.push_back(Part(Later[Index]));
        EXPECT_EQ(Order, (std::vector<std::string>{"BIN_RESOURCE", "BIN_RESOURCE", "CONFIG"}));
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa1020001});

        // The checks before sending: another device type, another identity (No), the size.
        const auto Refused = [&](const std::string& Summary, std::vector<uint32_t> Shown) {
            Info = Summary;
            Messages.Shown.clear();
            Messages.Texts.clear();
            const size_t Count = Posts().size();
            T.TransferToDeviceHttp(false);
            EXPECT_EQ(Messages.Ids(), Shown) << Summary;
            EXPECT_EQ(Posts().size(), Count) << Summary;
        };
        Refused(Summary({0, 0, 0}, 2, PackProjectID(Project), Console->GetDeviceID(), 1), {0xa102000c});
        Messages.Answers = {{0x60020000, 7}};
        Refused(Summary({0, 0, 0}, 20, PackProjectID(u"ZZ"), Console->GetDeviceID(), 1), {0x60020000});
        Limits.Limit = 10;
        Refused(Summary({0, 0, 0}, 20, PackProjectID(Project), Console->GetDeviceID(), 1), {0xa002005b});
        Limits.Limit = 1 << 24;
        // A device information that is no JSON (a log line), or misses keys (said): the check cannot read it.
        Refused("<html>", {0xa0020032});
        Refused(R"({"CtrlType":1})", {0xa1020001, 0xa0020032});
        EXPECT_NE(Messages.Texts.front().find("\"FWVersion\""), std::string::npos);
        // A host override that is no host is refused before any request.
        Net.Proxy = u"evil.example/x?";
        Refused(Summary({0, 0, 0}, 20, PackProjectID(Project), Console->GetDeviceID(), 1), {0xa1020001});
        // Without the device list's web client nothing is sent.
        App.SetNetDevices(nullptr);
        Messages.Shown.clear();
        T.TransferToDeviceHttp(false);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa1020001});
        EXPECT_EQ(Messages.Texts.back(), "Could not initialize HTTP support library");
    });
}

TEST_F(Transfers, HttpsFollowsTheListedServiceAndTheLoginsCertificateCheck) {
    apptest::TWatchdog Watchdog;
    vaqtest::TLoopbackHttpServer Server(true);
    std::string Info;
    Server.Handle("/state/devicecfginfo.json",
                  [&](const vaqtest::THttpTestRequest&) { return vaqtest::THttpTestReply::Make(200, "OK", Info); });
    Server.Handle("/action/config",
                  [](const vaqtest::THttpTestRequest&) { return vaqtest::THttpTestReply::Make(200, "OK", "{}"); });
    Run([&](TPX5App& App, TPXMainForm&, TPXTransfers& T, Pxd_ns::IBaseDevice* Console) {
        ListServer(Server, true);
        const UnicodeString Project =
            App.GetCurrentProject()->AsPXO()->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u"");
        Info = Summary({0, 0, 0}, 20, PackProjectID(Project), Console->GetDeviceID(), ContainerVersionOf(App));
        // The stored login checks the certificate: the self-signed one is refused (no request reaches the server)
        // and the login is asked for; the confirmed login does not check, and its round is accepted.
        Net.HasLogin = true;
        Net.Stored.SetToken(u"t1");
        Net.Stored.SetSslVerifyOn(true);
        Net.VerifyAfterLogin = false;
        Net.Logins = {{1, u"t2"}};
        T.TransferToDeviceHttp(false);
        int Posts = 0;
        for (const vaqtest::THttpTestRequest& Request : Server.Requests())
            Posts += Request.Method == "POST";
        EXPECT_EQ(Posts, 1);
        EXPECT_EQ(Events, std::vector<std::string>{"login"});
        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_NE(Server.Requests().back().Body.find(R"("Token" : "t2")"), std::string::npos);
        // The listed HTTPS service is used only while the web client was there at discovery.
        Net.WebAvailable = false;
        Messages.Shown.clear();
        T.TransferToDeviceHttp(false);
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0xa1020001, 0xa0020032}));
        EXPECT_EQ(Messages.Texts.front().rfind("Failed to read Data from device\n", 0), 0u);
    });
}

TEST_F(Transfers, TheHttpLoadLogsInFirstEscapesTheTokenAndReplacesOnlyAListedDevice) {
    apptest::TWatchdog Watchdog;
    vaqtest::TLoopbackHttpServer Server(false);
    std::string Info;
    std::shared_ptr<const std::string> Config;
    std::deque<int> Status;
    Server.Handle("/state/devicecfginfo.json", [&](const vaqtest::THttpTestRequest&) {
        Events.push_back("info");
        return vaqtest::THttpTestReply::Make(200, "OK", Info);
    });
    Server.Handle("/action/config", [&](const vaqtest::THttpTestRequest&) {
        const int Code = Status.empty() ? 200 : Status.front();
        if (!Status.empty())
            Status.pop_front();
        if (Code != 200)
            return vaqtest::THttpTestReply::Make(Code, "Unauthorized", "{\"Error\":\"no token\"}");
        return vaqtest::THttpTestReply::Make(200, "OK", *Config, "application/octet-stream");
    });
    Run([&](TPX5App& App, TPXMainForm& Form, TPXTransfers& T, Pxd_ns::IBaseDevice* Console) {
        Platform::TMemoryStream File;
        ASSERT_TRUE(dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager())->ExportDevice(Console, File));
        Config = std::make_shared<const std::string>(static_cast<const char*>(File.Memory()), size_t(File.Size()));
        ListServer(Server, false);
        Info = Summary({0, 0, 0}, 20, 0, 0, 1);
        std::vector<std::string> Steps;
        Form.Hooks().PreProjectChange = [&] { Steps.push_back("pre"); };
        Form.Hooks().ProjectChange = [&] { Steps.push_back("post"); };
        Messages.Default = 6;
        // No stored login: the login comes before the check; its token escaped in the query.
        Net.Logins = {{1, u"a&b c"}};
        T.TransferLoadFromDeviceHttpExecute();
        EXPECT_EQ(Events, (std::vector<std::string>{"login", "info"}));
        EXPECT_EQ(Server.Requests().back().Target, "/action/config?Token=a%26b%20c");
        EXPECT_EQ(Steps, (std::vector<std::string>{"pre", "post"}));
        EXPECT_EQ(TransferIds(Messages), std::vector<uint32_t>{0x2002004f});
        EXPECT_EQ(Net.Choices.back().Caption, u"Select destination device");

        // A login confirmed without a token asks with nothing behind the question mark; a failure offers a new
        // login, Cancel ends with the project unchanged.
        Net.HasLogin = false;
        Net.Logins = {{1, u""}, {1, u"t9"}};
        Steps.clear();
        const size_t Before = Server.Requests().size();
        Status = {401};
        Messages.Answers = {{0xa1010016, 1}};
        T.TransferLoadFromDeviceHttpExecute();
        ASSERT_GE(Server.Requests().size(), Before + 3);
        EXPECT_EQ(Server.Requests()[Before + 1].Target, "/action/config?");
        EXPECT_EQ(Server.Requests().back().Target, "/action/config?Token=t9");
        EXPECT_EQ(Steps, (std::vector<std::string>{"pre", "post"}));
        Steps.clear();
        Status = {500};
        Messages.Answers = {{0xa1010016, 2}};
        Messages.Shown.clear();
        T.TransferLoadFromDeviceHttpExecute();
        EXPECT_TRUE(Steps.empty());
        EXPECT_EQ(TransferIds(Messages), (std::vector<uint32_t>{0x2002004f, 0xa1010016}));
        EXPECT_NE(Messages.Texts.back().find("Config Download Failed!\nHTTP 500"), std::string::npos);
        // Answered but not listed: not replaced.
        Messages.Answers.clear();
        Messages.Shown.clear();
        Net.ListedLookups = 1;
        T.TransferLoadFromDeviceHttpExecute();
        EXPECT_TRUE(Steps.empty());
        EXPECT_EQ(TransferIds(Messages), (std::vector<uint32_t>{0x2002004f, 0xa1010017}));
        Net.ListedLookups = -1;
        // A record without an IPv4 address is reached by its name, never as "0.0.0.0"; neither: no device.
        Net.IP = 0;
        Net.Name = u"";
        Messages.Shown.clear();
        T.TransferLoadFromDeviceHttpExecute();
        EXPECT_EQ(TransferIds(Messages), (std::vector<uint32_t>{0x2002004f, 0xa0020025}));
        for (const vaqtest::THttpTestRequest& Request : Server.Requests())
            EXPECT_EQ(Request.Target.find("0.0.0.0"), std::string::npos);
        (void)App;
    });
}

// Answers a device may give the load: each fails the request (a question, Cancel) or, answered, is refused by the
// replacement; none is followed elsewhere, none takes longer than the limits, the project's bracket always closes.
TEST_F(Transfers, BadAnswersToTheLoadFailWithinTheLimits) {
    apptest::TWatchdog Watchdog;
    vaqtest::TLoopbackHttpServer Server(false);
    vaqtest::THttpTestReply Answer;
    Server.Handle("/state/devicecfginfo.json", [](const vaqtest::THttpTestRequest&) {
        return vaqtest::THttpTestReply::Make(200, "OK", Summary({0, 0, 0}, 20, 0, 0, 1));
    });
    Server.Handle("/action/config", [&Answer](const vaqtest::THttpTestRequest&) { return Answer; });
    Run([&](TPX5App&, TPXMainForm& Form, TPXTransfers& T, Pxd_ns::IBaseDevice*) {
        T.SetLimits({200, 300, 1024 * 1024});
        ListServer(Server, false);
        Net.HasLogin = true;
        Net.Stored.SetToken(u"t\r\n" + UnicodeString(std::u16string(64 * 1024, u'x')));
        Messages.Default = 6;
        Messages.Answers = {{0xa1010016, 2}};
        std::vector<std::string> Steps;
        Form.Hooks().PreProjectChange = [&] { Steps.push_back("pre"); };
        Form.Hooks().ProjectChange = [&] { Steps.push_back("post"); };
        vaqtest::THttpTestReply Large;
        Large.Raw = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(2 * 1024 * 1024) + "\r\n\r\n";
        Large.Tail = std::make_shared<const std::string>(2 * 1024 * 1024, 'x');
        vaqtest::THttpTestReply Stalled = vaqtest::THttpTestReply::Make(200, "OK", "");
        Stalled.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab";
        Stalled.HoldOpen = true;
        vaqtest::THttpTestReply Cut;
        Cut.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nabc";
        struct TCase {
            const char* Name;
            vaqtest::THttpTestReply Reply;
            bool Answered;
        };
        const TCase Cases[] = {
            {"over the limit", Large, false},
            {"redirect",
             vaqtest::THttpTestReply::Make(307, "Temporary Redirect", "", "text/plain",
                                           "Location: http://127.0.0.2:1/action/config\r\n"),
             false},
            {"stalled", Stalled, false},
            {"cut", Cut, false},
            {"empty", vaqtest::THttpTestReply::Make(200, "OK", ""), true},
        };
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(Case.Name);
            Answer = Case.Reply;
            Messages.Shown.clear();
            Steps.clear();
            const auto Start = std::chrono::steady_clock::now();
            T.TransferLoadFromDeviceHttpExecute();
            EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(900));
            const std::vector<uint32_t> Shown = TransferIds(Messages);
            EXPECT_EQ(std::count(Shown.begin(), Shown.end(), 0xa1010016u), Case.Answered ? 0 : 1);
            EXPECT_EQ(Steps.size(), Case.Answered ? 2u : 0u);
        }
        // The token went escaped into the query: no line break reached the request line.
        EXPECT_EQ(Server.Requests().back().Target.rfind("/action/config?Token=t%0D%0Axxx", 0), 0u);
        // A configuration of no bytes is not sent.
        Written.clear();
        Messages.Shown.clear();
        const size_t Before = Server.Requests().size();
        T.TransferToDeviceHttp(false);
        EXPECT_EQ(TransferIds(Messages), std::vector<uint32_t>{0xa0020031});
        EXPECT_EQ(Server.Requests().size(), Before);
    });
}

// A device the user added by address and port, without host name or proxy: every request goes to that port; a
// device that takes the configuration and never answers ends the transfer with the time-out, not with a login.
TEST_F(Transfers, AnAddedDeviceIsReachedAtItsPortAndASilentOneEndsWithTheTimeOut) {
    apptest::TWatchdog Watchdog;
    vaqtest::TLoopbackHttpServer Server(false);
    std::string Info;
    vaqtest::THttpTestReply Answer = vaqtest::THttpTestReply::Make(200, "OK", "{}");
    Server.Handle("/state/devicecfginfo.json",
                  [&](const vaqtest::THttpTestRequest&) { return vaqtest::THttpTestReply::Make(200, "OK", Info); });
    Server.Handle("/action/config", [&](const vaqtest::THttpTestRequest&) { return Answer; });
    Run([&](TPX5App& App, TPXMainForm& Form, TPXTransfers& T, Pxd_ns::IBaseDevice* Console) {
        T.SetLimits({300, 600, 1024 * 1024});
        TVAQDeviceInfo Added;
        Added.SetIPAddress(u"127.0.0.1");
        Added.SetUserAdded(true);
        Added.SetService(VaqNetDevice_ns::dsHttp, int32_t(Server.Port()), true);
        Net.Listed[u"127.0.0.1"] = Added;
        Net.IP = 0x7F000001;
        const UnicodeString Project =
            App.GetCurrentProject()->AsPXO()->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u"");
        Info = Summary({0, 0, 0}, 20, PackProjectID(Project), Console->GetDeviceID(), ContainerVersionOf(App));
        const auto Configs = [&] {
            const std::vector<vaqtest::THttpTestRequest> All = Server.Requests();
            return std::count_if(All.begin(), All.end(),
                                 [](const vaqtest::THttpTestRequest& Each) { return Each.Target == "/action/config"; });
        };
        // Answered: sent, nothing to say.
        T.TransferToDeviceHttp(false);
        EXPECT_TRUE(TransferIds(Messages).empty()) << (Messages.Texts.empty() ? "" : Messages.Texts.back());
        EXPECT_EQ(Configs(), 1);
        // Taken and never answered, and taken and closed without an answer: the reason, no login asked.
        vaqtest::THttpTestReply Silent;
        Silent.HoldOpen = true;
        vaqtest::THttpTestReply Closed;
        Closed.Raw = "";
        for (const auto& [Reply, Reason] : {std::pair{Silent, "timed out"}, std::pair{Closed, "Code:"}}) {
            Answer = Reply;
            Messages.Shown.clear();
            Messages.Texts.clear();
            Events.clear();
            T.TransferToDeviceHttp(false);
            EXPECT_EQ(TransferIds(Messages), std::vector<uint32_t>{0xa1020001}) << Reason;
            ASSERT_FALSE(Messages.Texts.empty());
            EXPECT_NE(Messages.Texts.back().find("Transfer config to device failed"), std::string::npos)
                << Messages.Texts.back();
            EXPECT_NE(Messages.Texts.back().find(Reason), std::string::npos) << Messages.Texts.back();
            EXPECT_EQ(std::count(Events.begin(), Events.end(), "login"), 0) << Reason;
            // While it waited, the progress window said what ran.
            ASSERT_NE(Form.Progress(), nullptr);
            EXPECT_EQ(Form.Progress()->Form()->TimeLeft()->text(), QStringLiteral("Transfer config to device"));
            EXPECT_TRUE(Form.Progress()->Form()->windowTitle().endsWith(QStringLiteral("Transfer config to device")));
        }
        // The load reads from the same port.
        Answer = vaqtest::THttpTestReply::Make(200, "OK", "abc");
        Net.HasLogin = true;
        Messages.Default = 6;
        const size_t Before = Server.Requests().size();
        T.TransferLoadFromDeviceHttpExecute();
        const std::vector<vaqtest::THttpTestRequest> After = Server.Requests();
        ASSERT_GT(After.size(), Before);
        EXPECT_EQ(After.back().Method, "GET");
        EXPECT_EQ(After.back().Target.rfind("/action/config", 0), 0u);
    });
}

TEST_F(Transfers, TheChoiceAndTheMaintenanceViewUseTheDeviceList) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App&, TPXMainForm& Form, TPXTransfers& T, Pxd_ns::IBaseDevice*) {
        Vaqcslib_ns::TDeviceAddr Address;
        EXPECT_EQ(T.SelectNetworkDevice(u"c", Address, true), 1);
        EXPECT_EQ(T.SelectNetworkDevice(u"c", Address, false), 1);
        EXPECT_EQ(Address.CK, 1);
        T.ViewMaintenance();
        ASSERT_EQ(Net.Choices.size(), 2u);
        EXPECT_EQ(Net.Choices[1].Caption, u"Available VAQ Devices");
        EXPECT_EQ(Net.Choices[1].Flags, 1);
        // Without the device list a choice over HTTP(S) ends as a cancelled one, with a line.
        Form.App()->SetNetDevices(nullptr);
        {
            vaqtest::TLogCapture Log(0xFFFFFFF6);
            EXPECT_EQ(T.SelectNetworkDevice(u"c", Address, true), 2);
            EXPECT_EQ(Log.With(u"no network device list").size(), 1u);
        }
        EXPECT_EQ(Net.Choices.size(), 2u);
        Form.App()->SetNetDevices(&Net);
        Form.Hooks().SelectedObject = nullptr;
        EXPECT_EQ(T.SelectNetworkDevice(u"c", Address, true), 0);
        EXPECT_EQ(TransferIds(Messages), std::vector<uint32_t>{0xa0020025});
        // The actions: the HTTP(S) ones and the maintenance view only with the device list.
        InstallTransfers(Form);
        EXPECT_TRUE(Form.Action(u"TransferToDeviceHTTP")->Enabled);
        EXPECT_TRUE(Form.Action(u"ViewMaintenance")->Enabled);
        Form.App()->SetNetDevices(nullptr);
        InstallTransfers(Form);
        for (const char16_t* Name : {u"TransferToDeviceHTTP", u"TransferToDeviceHTTPForced",
                                     u"TransferLoadFromDeviceHttp", u"ViewMaintenance"})
            EXPECT_FALSE(Form.Action(Name)->Enabled) << UnicodeString(Name).ToUtf8();
    });
}

} // namespace transfertests
