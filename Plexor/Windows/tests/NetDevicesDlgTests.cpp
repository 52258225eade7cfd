// The network device list dialog over the real discovery object and a fake device on 127.0.0.61:3008: its form and
// menus, the selection with its connection, the enabling, the device commands on the wire, the actions, the
// add-device dialog and the application's port.
#include "Plexor/Windows/PXNetDevicesDlg.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQClientControls/AuthHttpDlg.h"
#include "Components/VAQClientControls/ProtocolForm.h"
#include "Platform/DebugOutput.h"
#include "Plexor/Windows/PXNetDevicesFrame.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Plexor/tests/PX5AppDouble.h"
#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQServiceDialogs.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQClientComponent/DeviceConnection.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/NetDevices/EditControllerNetDeviceInfos.h"
#include "VAQUtil/VAQTextCodes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace netdevicesdlgtests {

namespace {

using namespace Plexor_ns;
using VaqNetDevice_ns::TDeviceInfoMap;
using VaqNetDevice_ns::TVAQDeviceInfo;

constexpr const char* DeviceIP = "127.0.0.61";

// The application with its threads service, on whose workers the device connections open.
class TTestApp : public Vaqapp::TVAQAppBase {
public:
    TTestApp() : Vaqapp::TVAQAppBase(0), Threads(this) {
        Init(this, Vaqapp::IVAQApp::GetServiceID());
        AddService({u"VAQSvcThreads", &Threads, Vaqsvc_threads::IVAQServiceThreads::GetServiceID()});
    }
    ~TTestApp() override {
        Threads.Shutdown(this, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
        Shutdown(this, Vaqapp::IVAQApp::GetServiceID());
    }
    uint32_t GetVAQMode() override { return Mode; }
    uint32_t Mode = 0;
    Vaqsvc_threads::TVAQServiceThreads Threads;
};

// The application as the dialog asks it: the devices frame registered under its key.
class TFrameApp : public TPX5AppNull {
public:
    bool GetGUIEditorInfo(const UnicodeString& Key, TPXFrameInfo& Info) override {
        if (Key != u"{2AD7C9CD-18FA-42EC-90CF-E6597C94A803}")
            return false;
        Info = TPXFrameInfo(TVAQNetDevicesFrame::FrameClass(), UnicodeString());
        return true;
    }
};

// The device's TCP side on DeviceIP:3008.
struct TFakeDevice {
    TFakeDevice() {
        Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int On = 1;
        ::setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
        // A small window: a device that stops reading soon holds up the sender.
        const int Window = 4096;
        ::setsockopt(Listener, SOL_SOCKET, SO_RCVBUF, &Window, sizeof Window);
        sockaddr_in At{};
        At.sin_family = AF_INET;
        At.sin_port = htons(3008);
        ::inet_pton(AF_INET, DeviceIP, &At.sin_addr);
        Bound = ::bind(Listener, reinterpret_cast<sockaddr*>(&At), sizeof At) == 0 && ::listen(Listener, 4) == 0;
    }
    ~TFakeDevice() {
        Close();
        ::close(Listener);
    }
    bool Accept() {
        pollfd P{Listener, POLLIN, 2000};
        if (::poll(&P, 1, 2000) != 1)
            return false;
        Peer = ::accept(Listener, nullptr, nullptr);
        return Peer >= 0;
    }
    std::vector<uint8_t> Read(size_t Count) {
        std::vector<uint8_t> Got(Count);
        size_t Have = 0;
        while (Have < Count) {
            pollfd P{Peer, POLLIN, 0};
            if (::poll(&P, 1, 2000) != 1)
                break;
            const ssize_t N = ::recv(Peer, Got.data() + Have, Count - Have, 0);
            if (N <= 0)
                break;
            Have += size_t(N);
        }
        Got.resize(Have);
        return Got;
    }
    // A further connection, for the caller to close; -1 when none comes.
    int AcceptOther() {
        pollfd P{Listener, POLLIN, 0};
        return ::poll(&P, 1, 2000) == 1 ? ::accept(Listener, nullptr, nullptr) : -1;
    }
    // Reads what is left until the other side closes; false when it does not within the wait.
    bool ClosedByPeer() {
        char Buffer[65536];
        for (;;) {
            pollfd P{Peer, POLLIN, 0};
            if (::poll(&P, 1, 2000) != 1)
                return false;
            const ssize_t N = ::recv(Peer, Buffer, sizeof Buffer, 0);
            if (N <= 0)
                return N == 0;
        }
    }
    void Close() {
        if (Peer >= 0)
            ::close(Peer);
        Peer = -1;
    }
    int Listener = -1;
    int Peer = -1;
    bool Bound = false;
};

TVAQDeviceInfo Device(const std::string& Address, int32_t Type = 20, bool UserAdded = false) {
    TVAQDeviceInfo Info;
    Info.SetConnectionKind(UserAdded ? 2 : 5);
    Info.SetIPAddress(UnicodeString::FromUtf8(Address));
    Info.SetProjectID(0x41424344);
    Info.SetDeviceID(int32_t(Address.back()));
    Info.SetDeviceType(Type);
    Info.SetUserAdded(UserAdded);
    Info.SetService(VaqNetDevice_ns::dsHttp, 80, true);
    return Info;
}

// An address of kind 2 (a fixed IPv4 address).
struct TByIP : Vaqcslib_ns::TDeviceAddr {
    explicit TByIP(const char16_t* Text) {
        CK = Vaqcslib_ns::dckFixedIP;
        Vaqutil_ns::StrToIP4(std::u16string_view(Text), IP);
    }
};

// Runs the step once the next modal window is open.
void WhenModal(std::function<void(QWidget*)> Step) {
    QTimer::singleShot(0, [Step = std::move(Step)] {
        qttest::ProcessUntil([] { return QApplication::activeModalWidget() != nullptr; });
        Step(QApplication::activeModalWidget());
    });
}

struct NetDevicesDlg : proptest::TPropertyPartsTest {
    NetDevicesDlg() : proptest::TPropertyPartsTest([]() noexcept { return int32_t(0); }, "") {}
    void SetUp() override {
        proptest::TPropertyPartsTest::SetUp();
        Dir = (std::filesystem::temp_directory_path() / "vaqnetdlg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(Dir.data()), nullptr);
        ::setenv("VAQ_SETTINGS_DIR", Dir.c_str(), 1);
        App = std::make_unique<TTestApp>();
        EC_ns::SetECApplication(App.get());
        Discovery = std::make_unique<VaqNetDevice_ns::TVAQNet_DeviceInfos>(nullptr, nullptr, nullptr);
        Discovery->SetChangeCallback([this](VaqNetDevice_ns::TVAQNet_DeviceInfos* Sender) {
            App->DispatchMsg(Pxd_ns::VAQ_WM_NETDEVICES_CHANGED, WPARAM(Sender), 0);
        });
        VaqNetDevice_ns::SetNetDeviceInfosAccessor([this](bool) { return Discovery.get(); });
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override {
        Dlg.reset();
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        VaqNetDevice_ns::SetNetDeviceInfosAccessor({});
        Discovery.reset();
        EC_ns::SetECApplication(nullptr);
        App.reset();
        ::unsetenv("VAQ_SETTINGS_DIR");
        std::error_code Error;
        std::filesystem::remove_all(Dir, Error);
        proptest::TPropertyPartsTest::TearDown();
    }
    // The dialog made in the mode, shown, with the devices found.
    void Make(uint32_t Mode, TDeviceInfoMap Devices) {
        App->Mode = Mode;
        Dlg = std::make_unique<TNetDevicesDlg>(nullptr, &FrameApp);
        Found(std::move(Devices));
        Dlg->show();
        QCoreApplication::processEvents();
    }
    // Discovery's result and its announcement.
    void Found(TDeviceInfoMap Devices) {
        Discovery->SetDeviceInfos(Devices);
        App->DispatchMsg(Pxd_ns::VAQ_WM_NETDEVICES_CHANGED, WPARAM(Discovery.get()), 0);
    }
    Pxd_ns::TEditControllerNetDeviceInfos& Controller() { return Dlg->Frame()->Controller(); }
    int32_t RowOf(const std::string& Address) {
        for (int32_t Row = 0; Row < Controller().GetObjectCount(); ++Row)
            if (Controller().GetCellText(Controller().GetObjectAt(Row), 7) == UnicodeString::FromUtf8(Address))
                return Row;
        return -1;
    }
    bool Enabled(const char16_t* Name) {
        Dlg->UpdateActions();
        return Dlg->Action(Name)->Enabled;
    }
    QStringList MenuItems() {
        QStringList Items;
        for (QAction* Item : Dlg->Frame()->PopupMenu()->actions())
            if (Item->isVisible())
                Items << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
        return Items;
    }

    std::string Dir;
    std::unique_ptr<TTestApp> App;
    TFrameApp FrameApp;
    std::unique_ptr<VaqNetDevice_ns::TVAQNet_DeviceInfos> Discovery;
    mainwindowtest::TScriptedMessages Messages;
    std::unique_ptr<TNetDevicesDlg> Dlg;
};

} // namespace

TEST_F(NetDevicesDlg, FormFlagsAndMenus) {
    Make(0, {{u"127.0.1.1", Device("127.0.1.1")},
             {u"127.0.1.2", Device("127.0.1.2", 3)},
             {u"127.0.1.3", Device("127.0.1.3", 0, true)}});
    EXPECT_EQ(Dlg->objectName(), "NetDevicesDlg");
    EXPECT_EQ(Dlg->minimumSize(), QSize(640, 480));
    EXPECT_EQ(Dlg->width(), 816);
    EXPECT_FALSE(Dlg->SetDialogFlags(0));
    EXPECT_EQ(Controller().GetObjectCount(), 4);
    // Mode 0: no proxy items, no hour meter or factory test.
    EXPECT_EQ(MenuItems(),
              QStringList({"-", "Authenticate User", "-", "Remove Device", "Enable Device", "Show &Protocol Window"}));
    // The transfers' types only, and a device whose type is not read yet; a view without buttons that Esc still
    // closes with Cancel.
    EXPECT_TRUE(Dlg->SetDialogFlags(TNetDevicesDlg::dfView | TNetDevicesDlg::dfTransferTypes));
    EXPECT_EQ(Controller().GetObjectCount(), 3);
    EXPECT_EQ(RowOf("127.0.1.2"), -1);
    EXPECT_NE(RowOf("127.0.1.3"), -1);
    EXPECT_FALSE(Dlg->BtnOK()->isVisible());
    EXPECT_FALSE(Dlg->BtnCancel()->isVisible());
    int Result = 0;
    QObject::connect(Dlg.get(), &QDialog::finished, [&](int Code) { Result = Code; });
    QTest::keyClick(Dlg->Frame()->Tree(), Qt::Key_Escape);
    EXPECT_EQ(Result, TNetDevicesDlg::ModalResultCancel);

    // Made in a special mode: every item, in order.
    Dlg.reset();
    Make(1, {{u"127.0.1.1", Device("127.0.1.1")}});
    EXPECT_EQ(MenuItems(),
              QStringList({"Set Device Proxy", "Delete Device Proxy", "-", "Authenticate User", "-", "Remove Device",
                           "Enable Device", "Show &Protocol Window", "Reset Hour Meter", "Factory Test"}));
    EXPECT_EQ(Dlg->Action(u"ActFactoryTest")->ShortCut, 0x7Bu);
    EXPECT_FALSE(qttest::SaveScreenshot(*Dlg, QStringLiteral("network-devices-dialog")).isEmpty());
}

TEST_F(NetDevicesDlg, SelectionConnectionAndCommands) {
    // The device's port is fixed: only in a network namespace of the test's own is it surely this test's.
    const char* Namespace = std::getenv("VAQ_TEST_NETNS");
    if (Namespace == nullptr || std::string(Namespace) != "1")
        GTEST_SKIP() << "runs in its own network namespace (scripts/netns-run.sh)";
    TFakeDevice Fake;
    ASSERT_TRUE(Fake.Bound);
    Make(1, {{u"127.0.0.62", Device("127.0.0.62")}});
    Dlg->SetConnectTimeout(100);
    // An address not listed yet selects nothing; once discovery lists it, it is selected by itself, once.
    std::vector<std::u16string> Debug;
    Platform::SetDebugOutputCapture([&](std::u16string_view Text) { Debug.emplace_back(Text); });
    EXPECT_FALSE(Dlg->SelectDeviceAddr(TByIP(u"127.0.0.61")));
    EXPECT_EQ(Controller().GetSelectedCount(), 0);
    EXPECT_FALSE(Enabled(u"ActResetHourMeter"));
    EXPECT_EQ(Dlg->Connection(), nullptr);
    Found({{u"127.0.0.62", Device("127.0.0.62")}, {u"127.0.0.61", Device("127.0.0.61")}});
    Found({{u"127.0.0.62", Device("127.0.0.62")}, {u"127.0.0.61", Device("127.0.0.61")}});
    Platform::SetDebugOutputOff();
    EXPECT_EQ(std::count(Debug.begin(), Debug.end(), u"Handle_OnVaqNetDeviceInfosUpdate - AutoSelect - Success"), 1);
    EXPECT_EQ(Controller().GetSelectedIndex(), RowOf("127.0.0.61"));
    ASSERT_TRUE(Fake.Accept());
    ASSERT_NE(Dlg->Connection(), nullptr);
    qttest::ProcessUntil([&] { return Enabled(u"ActResetHourMeter"); });
    EXPECT_TRUE(Enabled(u"ActFactoryTest"));
    EXPECT_TRUE(Enabled(u"ActShowProtocolWindow"));

    // The protocol window with the device.
    Dlg->Action(u"ActShowProtocolWindow")->Execute();
    ASSERT_NE(Dlg->ProtocolForm(), nullptr);
    EXPECT_TRUE(Dlg->ProtocolForm()->isVisible());
    EXPECT_NE(Dlg->ProtocolForm()->GetConnection(), nullptr);
    // Its own link to the device is let go again: the form is closed and left without device.
    const int FormPeer = Fake.AcceptOther();
    EXPECT_GE(FormPeer, 0);
    Dlg->ProtocolForm()->hide();
    Dlg->ProtocolForm()->SetDevice(TVAQDeviceInfo());
    ::close(FormPeer);

    // The two commands on the wire.
    Dlg->Action(u"ActResetHourMeter")->Execute();
    EXPECT_EQ(Fake.Read(10), std::vector<uint8_t>({0x02, 0xA3, 0x57, 0xEF, 0x00, 0x00, 0x40, 0x10, 0x00, 0x08}));
    Dlg->Action(u"ActFactoryTest")->Execute();
    EXPECT_EQ(Fake.Read(11), std::vector<uint8_t>({0x02, 0xA3, 0x57, 0xEF, 0x01, 0x00, 0x40, 0x10, 0x00, 0x09, 0x01}));
    Dlg->Action(u"ActFactoryTest")->Execute();
    EXPECT_EQ(Fake.Read(11), std::vector<uint8_t>({0x02, 0xA3, 0x57, 0xEF, 0x01, 0x00, 0x40, 0x10, 0x00, 0x09, 0x00}));
    EXPECT_FALSE(Dlg->Action(u"ActFactoryTest")->Checked);

    // The device stops reading: a command that cannot be queued any more fails. The factory test says so and
    // stays toggled; the hour meter fails silently.
    Vaqcslib_ns::VAQCANBlock Filler;
    Filler.ID = 0x12345678;
    Filler.Len = 200;
    const auto Fill = [&] {
        for (int Sent = 0; Sent < 200000 && Dlg->Connection()->Send(Filler); ++Sent) {
        }
    };
    Fill();
    Dlg->Action(u"ActResetHourMeter")->Execute();
    EXPECT_TRUE(Messages.Shown.empty());
    bool Before = Dlg->Action(u"ActFactoryTest")->Checked;
    for (int Round = 0; Round < 100 && Messages.Shown.empty(); ++Round) {
        Fill();
        Before = Dlg->Action(u"ActFactoryTest")->Checked;
        Dlg->Action(u"ActFactoryTest")->Execute();
    }
    ASSERT_EQ(Messages.Shown, std::vector<uint32_t>({0xA1010019}));
    EXPECT_EQ(Messages.Texts[0], "Error: Could not send command. Please check connection to device.");
    EXPECT_NE(Dlg->Action(u"ActFactoryTest")->Checked, Before);

    // Another device (nothing listens there): the old connection goes first; nothing selected leaves none.
    ASSERT_TRUE(Controller().SelectIndex(RowOf("127.0.0.62")));
    EXPECT_TRUE(Fake.ClosedByPeer());
    EXPECT_FALSE(Dlg->Connection()->IsConnected());
    EXPECT_FALSE(Enabled(u"ActFactoryTest"));
    Controller().ClearSelection();
    EXPECT_EQ(Dlg->Connection(), nullptr);
    EXPECT_FALSE(Enabled(u"ActShowProtocolWindow"));
    EXPECT_FALSE(Dlg->BtnOK()->isEnabled());

    // A device that never answers: selecting it and leaving it again do not wait for its connection.
    Found({{u"127.0.0.62", Device("127.0.0.62")},
           {u"127.0.0.61", Device("127.0.0.61")},
           {u"192.0.2.1", Device("192.0.2.1")}});
    const auto Started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Controller().SelectIndex(RowOf("192.0.2.1")));
    EXPECT_FALSE(Dlg->Connection()->IsConnected());
    ASSERT_TRUE(Controller().SelectIndex(RowOf("127.0.0.62")));
    EXPECT_LT(std::chrono::steady_clock::now() - Started, std::chrono::milliseconds(500));
    EXPECT_GE(Dlg->RetiredConnectionCount(), 1u);

    // The device closes its side: the connection actions go off.
    Fake.Close();
    ASSERT_TRUE(Controller().SelectIndex(RowOf("127.0.0.61")));
    ASSERT_TRUE(Fake.Accept());
    qttest::ProcessUntil([&] { return Enabled(u"ActResetHourMeter"); });
    Fake.Close();
    qttest::ProcessUntil([&] { return !Enabled(u"ActResetHourMeter"); });

    // A double click on a device closes with OK.
    int Result = 0;
    QObject::connect(Dlg.get(), &QDialog::finished, [&](int Code) { Result = Code; });
    Controller().DoRowDblClick(RowOf("127.0.0.61"), 1);
    EXPECT_EQ(Result, TNetDevicesDlg::ModalResultOK);
}

TEST_F(NetDevicesDlg, DeviceActions) {
    TVAQDeviceInfo User = Device("127.0.1.5", 20, true);
    ASSERT_TRUE(Discovery->SetUserAddedDeviceInfo(User));
    User.SetHttpErrorCount(3);
    Make(1, {{u"127.0.1.1", Device("127.0.1.1")}, {u"127.0.1.5", User}});

    ASSERT_TRUE(Controller().SelectIndex(RowOf("127.0.1.1")));
    EXPECT_FALSE(Enabled(u"ActRemoveUserDevice"));
    EXPECT_FALSE(Enabled(u"ActEnableUserDevice"));
    EXPECT_FALSE(Enabled(u"ActDeleteDeviceProxy"));
    EXPECT_TRUE(Enabled(u"ActAuthenticateUser"));

    // Proxies: an address is taken, an empty text empties it, a text that is no host is refused.
    for (const auto& [Typed, Kept] : std::vector<std::pair<QString, UnicodeString>>{
             {"127.0.0.9", u"127.0.0.9"}, {"a/b", u"127.0.0.9"}, {"", u""}, {"  dev.local ", u"dev.local"}}) {
        WhenModal([Typed = Typed](QWidget* Modal) {
            auto* Input = qobject_cast<QInputDialog*>(Modal);
            ASSERT_NE(Input, nullptr);
            EXPECT_EQ(Input->windowTitle(), "Edit Proxy for \"127.0.1.1\"");
            EXPECT_EQ(Input->labelText(), "Proxy");
            Input->setTextValue(Typed);
            Input->accept();
        });
        Dlg->Action(u"ActSetDeviceProxy")->Execute();
        EXPECT_EQ(Discovery->GetDeviceProxy(u"127.0.1.1"), Kept) << Typed.toStdString();
    }
    ASSERT_EQ(Messages.Shown, std::vector<uint32_t>({0xA1010019}));
    EXPECT_EQ(Messages.Texts[0], "Error: Invalid proxy address: a/b");
    EXPECT_TRUE(Enabled(u"ActDeleteDeviceProxy"));
    EXPECT_EQ(Dlg->Action(u"ActDeleteDeviceProxy")->Caption, u"Delete Device Proxy \"dev.local\"");
    Dlg->Action(u"ActDeleteDeviceProxy")->Execute();
    EXPECT_FALSE(Enabled(u"ActDeleteDeviceProxy"));

    // The login dialog for the address text.
    UnicodeString LoginHost;
    WhenModal([&](QWidget* Modal) {
        auto* Login = dynamic_cast<VaqNetForms_ns::TVAQAuthHttpDlg*>(Modal);
        ASSERT_NE(Login, nullptr);
        LoginHost = Login->GetData().Host;
        Login->reject();
    });
    Dlg->Action(u"ActAuthenticateUser")->Execute();
    EXPECT_EQ(LoginHost, u"127.0.1.1");

    // A user-added device that failed three reads: enabled again, then removed.
    ASSERT_TRUE(Controller().SelectIndex(RowOf("127.0.1.5")));
    EXPECT_TRUE(Enabled(u"ActRemoveUserDevice"));
    EXPECT_TRUE(Enabled(u"ActEnableUserDevice"));
    Dlg->Action(u"ActEnableUserDevice")->Execute();
    TDeviceInfoMap Users;
    Discovery->GetUseraddedDeviceInfos(Users);
    ASSERT_EQ(Users.size(), 1u);
    EXPECT_EQ(Users.begin()->second.GetHttpErrorCount(), 0u);
    ASSERT_TRUE(Controller().SelectIndex(RowOf("127.0.1.5")));
    Dlg->Action(u"ActRemoveUserDevice")->Execute();
    Users.clear();
    Discovery->GetUseraddedDeviceInfos(Users);
    EXPECT_TRUE(Users.empty());
    EXPECT_EQ(RowOf("127.0.1.5"), -1);
}

TEST_F(NetDevicesDlg, AddDeviceDialog) {
    TVAQNet_DlgAddUserDeviceForm Form;
    EXPECT_EQ(Form.windowTitle(), "Add Device");
    EXPECT_EQ(Form.size(), QSize(545, 152));
    EXPECT_FALSE(Form.EdPort()->isVisibleTo(&Form));
    EXPECT_FALSE(Form.ChkSslVerifyOn()->isVisibleTo(&Form));
    for (const auto& [Text, Ok] : std::vector<std::pair<QString, bool>>{{"", false},
                                                                        {"10.0.0", false},
                                                                        {"999.1.1.1", false},
                                                                        {"::1", false},
                                                                        {"a b", false},
                                                                        {QString(4096, 'x'), false},
                                                                        {QString::fromUtf8("\xF0\x9F\x98\x80"), false},
                                                                        {" 127.0.1.5 ", true}}) {
        Form.EdIP()->setText(Text);
        EXPECT_EQ(Form.BtnOK()->isEnabled(), Ok) << Text.left(20).toStdString();
    }
    // No web service: no HTTPS, its reason as hint, HTTP on 80.
    Form.SetWebServiceState(false, u"VAQ Web-Service not available");
    Form.ChckHttpsON()->setChecked(true);
    Form.show();
    EXPECT_FALSE(Form.ChckHttpsON()->isEnabled());
    EXPECT_FALSE(Form.ChckHttpsON()->isChecked());
    EXPECT_EQ(Form.ChckHttpsON()->toolTip(), "VAQ Web-Service not available");
    TVAQDeviceInfo Http;
    Form.FillDeviceInfo(Http);
    EXPECT_EQ(Http.GetIPAddress(), u"127.0.1.5");
    EXPECT_EQ(Http.GetServices(), std::vector<VaqNetDevice_ns::TVAQDeviceServiceInfo>({{1, 80}}));
    Form.hide();
    // With it and checked: HTTPS on 443 with the certificate check.
    Form.SetWebServiceState(true, u"OK");
    Form.show();
    QTest::mouseClick(Form.ChckHttpsON(), Qt::LeftButton);
    ASSERT_TRUE(Form.ChckHttpsON()->isChecked());
    TVAQDeviceInfo Https;
    Https.SetSslVerifyPeer(false);
    Form.FillDeviceInfo(Https);
    EXPECT_EQ(Https.GetServices(), std::vector<VaqNetDevice_ns::TVAQDeviceServiceInfo>({{2, 443}}));
    EXPECT_TRUE(Https.GetSslVerifyPeer());
    EXPECT_FALSE(qttest::SaveScreenshot(Form, QStringLiteral("add-device-dialog")).isEmpty());
}

TEST_F(NetDevicesDlg, AddThroughTheAddRow) {
    Make(0, {{u"127.0.1.1", Device("127.0.1.1")}});
    // As the transfers show it: a device just added, whose type is not read yet, is listed all the same.
    Dlg->SetDialogFlags(TNetDevicesDlg::dfTransferTypes);
    const auto AddRow = [&] { return Controller().GetObjectCount() - 1; };
    WhenModal([](QWidget* Modal) {
        auto* Form = dynamic_cast<TVAQNet_DlgAddUserDeviceForm*>(Modal);
        ASSERT_NE(Form, nullptr);
        Form->EdIP()->setText(QStringLiteral("127.0.1.9"));
        Form->BtnOK()->click();
    });
    Controller().DoRowDblClick(AddRow(), 0);
    // Listed at once through discovery's change message, to be read at the next cycle.
    EXPECT_NE(RowOf("127.0.1.9"), -1);
    TDeviceInfoMap Users;
    Discovery->GetUseraddedDeviceInfos(Users);
    ASSERT_EQ(Users.count(u"127.0.1.9"), 1u);
    EXPECT_EQ(Users[u"127.0.1.9"].GetServices(), std::vector<VaqNetDevice_ns::TVAQDeviceServiceInfo>({{1, 80}}));
    // Cancel adds nothing; the typed text is still there.
    WhenModal([](QWidget* Modal) {
        auto* Form = dynamic_cast<TVAQNet_DlgAddUserDeviceForm*>(Modal);
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->EdIP()->text(), "127.0.1.9");
        Form->reject();
    });
    const int32_t Rows = Controller().GetObjectCount();
    Controller().DoRowDblClick(AddRow(), 0);
    EXPECT_EQ(Controller().GetObjectCount(), Rows);
}

TEST_F(NetDevicesDlg, ApplicationPort) {
    TPXNetDevices Port(&FrameApp);
    App->Mode = 0;
    Port.Dialog();
    Found({{u"127.0.1.1", Device("127.0.1.1")}, {u"127.0.1.2", Device("127.0.1.2")}});
    // OK: the selection becomes the caller's address and the last device.
    TByIP Address(u"127.0.1.2");
    WhenModal([&](QWidget* Modal) {
        EXPECT_EQ(Modal->windowTitle(), "Pick");
        Port.Dialog().BtnOK()->click();
    });
    EXPECT_EQ(Port.SelectNetDevice(u"Pick", Address, 0, 0), TNetDevicesDlg::ModalResultOK);
    EXPECT_EQ(Vaqutil_ns::IP4ToStr(Address.IP), u"127.0.1.2");
    EXPECT_EQ(Vaqutil_ns::IP4ToStr(Port.LastDevice().IP), u"127.0.1.2");
    // An unknown address with the fall-back: the last device is selected; Cancel leaves the address alone.
    TByIP Unknown(u"10.9.9.9");
    WhenModal([&](QWidget*) {
        EXPECT_EQ(Port.Dialog().Frame()->Controller().GetSelectedCount(), 1);
        Port.Dialog().reject();
    });
    EXPECT_EQ(Port.SelectNetDevice(u"Pick", Unknown, 1, 0), TNetDevicesDlg::ModalResultCancel);
    EXPECT_EQ(Vaqutil_ns::IP4ToStr(Unknown.IP), u"10.9.9.9");
    // Addresses of every kind are answered, never crash.
    for (int32_t Kind : {0, 1, 2, 3, 4, 5, 99}) {
        Vaqcslib_ns::TDeviceAddr Any;
        Any.CK = Kind;
        WhenModal([&](QWidget*) { Port.Dialog().reject(); });
        EXPECT_EQ(Port.SelectNetDevice(u"Any", Any, 1, TNetDevicesDlg::dfTransferTypes),
                  TNetDevicesDlg::ModalResultCancel);
    }
    // The port's questions go to discovery.
    TVAQDeviceInfo Info;
    EXPECT_TRUE(Port.GetDeviceInfo(u"127.0.1.1", Info));
    EXPECT_FALSE(Port.GetDeviceInfo(u"127.0.1.7", Info));
    EXPECT_FALSE(Port.IsWebServiceAvailable());
    Discovery->SetDeviceProxy(u"127.0.1.1", u"127.0.1.3", true);
    EXPECT_EQ(Port.GetDeviceProxy(u"127.0.1.1"), u"127.0.1.3");
    VaqNetDevice_ns::TVAQNet_AuthInfo Login;
    EXPECT_FALSE(Port.GetAuthInfo(u"127.0.1.1", Login));
    UnicodeString Token = u"old";
    WhenModal([](QWidget* Modal) { static_cast<QDialog*>(Modal)->reject(); });
    EXPECT_EQ(Port.Authenticate(u"127.0.1.1", u"admin", Token), 2);
    EXPECT_TRUE(Token.empty());
}

} // namespace netdevicesdlgtests
