// The protocol maintenance form against fake devices: typed lines read or refused, the Send buttons, blocks over TCP
// to a fake on 127.0.0.x:3008, datagrams over UDP (the program's endpoint in the network namespace, a loopback one
// elsewhere), the device names of message 1343, the histories in the settings store, the memo's updates and cut,
// and the form's lifetime. The memo's timer runs on the dispatcher's clock, which the tests step.
#include "Components/VAQClientControls/ProtocolForm.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQClientControls/ProtocolBlockText.h"
#include "Components/VAQClientControls/tests/FormsTestSupport.h"
#include "Platform/Messages.h"
#include "Platform/Registry.h"
#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "TestSupport/NetNamespace.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQCSLib/CSTypesReg.h"
#include "VAQClientComponent/DeviceConnection.h"
#include "VAQClientComponent/tests/DiscoveryTestSupport.h"
#include "VAQNetLib/tests/NetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <fcntl.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace ProtocolFormTests {
using namespace DiscoveryTestSupport;
using FormsTestSupport::GLog;
using FormsTestSupport::TAnswers;
using VaqNetForms_ns::TProtocolFrm;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t PeerAddress = 0x7F000002;

// ---- typed lines and protocol lines

TEST(ProtocolBlockText, LinesReadAsIdAndDataOrAreRefused) {
    using VaqNetForms_ns::ParseBlockText;
    struct TRead {
        std::u16string Line;
        uint32_t ID;
        Bytes Data;
    };
    for (const TRead& Case :
         {TRead{u"40100008", 0x40100008, {}}, TRead{u"40100009,1", 0x40100009, {1}}, TRead{u"0x12", 0x12, {}},
          TRead{u"0X1f , 0xA", 0x1F, {0x0A}}, TRead{u"FE100100,0,0,41,43,7,0", 0xFE100100, {0, 0, 0x41, 0x43, 7, 0}},
          TRead{u"  1 2\t\"3\",FF", 1, {2, 3, 0xFF}}}) {
        VaqNetForms_ns::TProtocolBlockText Block;
        UnicodeString Bad = u"x";
        ASSERT_TRUE(ParseBlockText(Case.Line, Block, Bad)) << UnicodeString(Case.Line).ToUtf8();
        EXPECT_EQ(Block.ID, Case.ID);
        EXPECT_EQ(Block.Data, Case.Data);
    }
    std::u16string Items256 = u"1";
    for (int I = 0; I < 255; ++I)
        Items256 += u",2";
    const std::u16string Items255 = Items256;
    Items256 += u",3";
    VaqNetForms_ns::TProtocolBlockText Full;
    UnicodeString Bad;
    ASSERT_TRUE(ParseBlockText(Items255, Full, Bad));
    EXPECT_EQ(Full.Data.size(), 255u);

    struct TRefused {
        std::u16string Line;
        std::u16string Bad;
    };
    const std::u16string Huge(65536, u'7');
    for (const TRefused& Case :
         {TRefused{u"40100009,1FF", u"1FF"}, TRefused{u"zz", u"zz"}, TRefused{u"123456789", u"123456789"},
          TRefused{u"", u""}, TRefused{u"   ", u""}, TRefused{u"1,,2", u""}, TRefused{u"1,", u""},
          TRefused{u"0x", u"0x"}, TRefused{u"1,0x", u"0x"}, TRefused{Items256, u"3"}, TRefused{u"\"4 0\"", u"4 0"},
          TRefused{std::u16string(u"4\0"
                                  u"0",
                                  3),
                   std::u16string(u"4\0"
                                  u"0",
                                  3)},
          TRefused{u"1,\U0001F600", u"\U0001F600"}, TRefused{Huge, Huge}}) {
        VaqNetForms_ns::TProtocolBlockText Block;
        Block.ID = 0x55;
        UnicodeString Found = u"unset";
        EXPECT_FALSE(ParseBlockText(Case.Line, Block, Found)) << UnicodeString(Case.Line.substr(0, 40)).ToUtf8();
        EXPECT_EQ(std::u16string(Found), Case.Bad);
        EXPECT_EQ(Block.ID, 0x55u) << "a refused line leaves the block";
    }
}

TEST(ProtocolBlockText, LinesKeepTheTextColumnWhateverTheName) {
    const UnicodeString Stamp = u"2026-12-16 02:11:17.123";
    struct TCase {
        std::u16string Name;
        std::u16string Column;
    };
    for (const TCase& Case : {TCase{u"ABCDEFGHIJKLMNOPQRST", u"ABCDEFGHIJKLMNO"}, TCase{u"ab", u"ab             "},
                              TCase{u"  ab \t", u"ab             "}, TCase{u"a\x01\nb", u"a..b           "},
                              TCase{u"ABCDEFGHIJKLMN\U0001F600", u"ABCDEFGHIJKLMN "}, TCase{u"", u"               "}}) {
        const UnicodeString Line = VaqNetForms_ns::FormatProtocolLine(Stamp, u"TEXT", VaqNetForms_ns::pcTCP,
                                                                      VaqNetForms_ns::pdSent, Case.Name);
        EXPECT_EQ(std::u16string(Line), u"2026-12-16 02:11:17.123 SNT TCP " + Case.Column + u" TEXT")
            << UnicodeString(Case.Name).ToUtf8();
    }
    EXPECT_EQ(std::u16string(VaqNetForms_ns::FormatProtocolLine(Stamp, u"T", VaqNetForms_ns::pcUDP,
                                                                VaqNetForms_ns::pdReceived, u"10.9.0.5")),
              u"2026-12-16 02:11:17.123 RCV UDP 10.9.0.5        T");
}

// ---- the form

// A fake device's TCP side on an address of 127.0.0.0/8, port 3008.
struct TFakeTcpDevice {
    explicit TFakeTcpDevice(uint32_t Address, int Backlog = 4)
        : Listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const int On = 1;
        ::setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
        const sockaddr_in A = nettest::Address(Address, TProtocolFrm::DevicePort);
        EXPECT_EQ(::bind(Listener, reinterpret_cast<const sockaddr*>(&A), sizeof A), 0);
        EXPECT_EQ(::listen(Listener, Backlog), 0);
    }
    ~TFakeTcpDevice() {
        for (int Fd : {Peer, Listener})
            if (Fd >= 0)
                ::close(Fd);
    }
    bool Accept() {
        pollfd P{Listener, POLLIN, 0};
        if (::poll(&P, 1, int(nettest::WaitCapMs)) != 1)
            return false;
        Peer = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
        return Peer >= 0;
    }
    // The next Count bytes (fewer when the link ends).
    Bytes Read(size_t Count) {
        Bytes Got(Count);
        pollfd P{Peer, POLLIN, 0};
        const ssize_t N =
            ::poll(&P, 1, int(nettest::WaitCapMs)) == 1 ? ::recv(Peer, Got.data(), Count, MSG_WAITALL) : 0;
        Got.resize(size_t(std::max<ssize_t>(N, 0)));
        return Got;
    }
    void Write(const Bytes& Data) {
        size_t Done = 0;
        while (Done < Data.size()) {
            const ssize_t N = ::send(Peer, Data.data() + Done, Data.size() - Done, MSG_NOSIGNAL);
            ASSERT_GT(N, 0);
            Done += size_t(N);
        }
    }
    int Listener;
    int Peer = -1;
};

Bytes Frame(uint32_t ID, const Bytes& Data) {
    Bytes F = {
        0x02,       0xA3, 0x57, 0xEF, uint8_t(Data.size()), 0, uint8_t(ID >> 24), uint8_t(ID >> 16), uint8_t(ID >> 8),
        uint8_t(ID)};
    F.insert(F.end(), Data.begin(), Data.end());
    return F;
}

Bytes Datagram(uint32_t ID, const Bytes& Payload) {
    Bytes D = {uint8_t(ID >> 24), uint8_t(ID >> 16), uint8_t(ID >> 8), uint8_t(ID)};
    D.insert(D.end(), Payload.begin(), Payload.end());
    return D;
}

TVAQDeviceInfo Device(const char* Address, int32_t DeviceID, const char* Name) {
    TVAQDeviceInfo Info;
    Info.SetIPAddress(Utf(Address));
    Info.SetDeviceID(DeviceID);
    Info.SetHardwareName(Utf(Name));
    return Info;
}

// Holds every worker of the threads service until released, so that a job queued meanwhile waits.
class TWorkerBlock {
public:
    TWorkerBlock(Vaqsvc_threads::IJobQueue& Queue, uint32_t Workers) {
        const uint32_t Bundle = Queue.NewBundle();
        for (uint32_t I = 0; I < Workers; ++I)
            Queue.Push(new TJob(*this), Bundle);
        std::unique_lock<std::mutex> Guard(FLock);
        FChanged.wait_for(Guard, std::chrono::milliseconds(nettest::WaitCapMs), [&] { return FRunning == Workers; });
    }
    ~TWorkerBlock() { Release(); }
    void Release() {
        std::lock_guard<std::mutex> Guard(FLock);
        FReleased = true;
        FChanged.notify_all();
    }

private:
    struct TJob : Vaqsvc_threads::IThreadedJob {
        explicit TJob(TWorkerBlock& Owner) : FOwner(Owner) {}
        void DoTheWork() override {
            std::unique_lock<std::mutex> Guard(FOwner.FLock);
            ++FOwner.FRunning;
            FOwner.FChanged.notify_all();
            FOwner.FChanged.wait(Guard, [&] { return FOwner.FReleased; });
        }
        void Free() override { delete this; }
        bool AutoFree() override { return true; }
        TWorkerBlock& FOwner;
    };
    std::mutex FLock;
    std::condition_variable FChanged;
    uint32_t FRunning = 0;
    bool FReleased = false;
};

// Each test: its own settings store, discovery (whose message table the form shows from), the application object
// with its threads service, scripted message answers and the dispatcher's clock in the test's hand.
class ProtocolForm : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        Vaqcslib_ns::RegisterCSTypes();
        Discovery = MakeDiscovery();
        SetNetDeviceInfosAccessor([this](bool) { return Discovery.get(); });
        ASSERT_TRUE(Threads.Init(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID()));
        App = std::make_unique<Vaqapp::TVAQAppBase>(0);
        App->AddService({u"Threads", &Threads, Vaqsvc_threads::IVAQServiceThreads::GetServiceID()});
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        Platform::SetMessageClock([this] { return Clock.load(); });
    }
    void TearDown() override {
        Platform::SetMessageClock({});
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        App.reset();
        Threads.Shutdown(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
        SetNetDeviceInfosAccessor({});
        Discovery.reset();
        DiscoveryTest::TearDown();
    }
    // A form whose UDP endpoint listens on 127.0.0.1 at the peer's port and sends to the peer on 127.0.0.2.
    std::unique_ptr<TProtocolFrm> MakeForm() {
        auto Form =
            std::make_unique<TProtocolFrm>(nullptr, TDeviceUdpConfig{nettest::Loopback, Peer.Port(), PeerAddress});
        Form->show();
        return Form;
    }
    // One turn of the memo's timer.
    void Step() {
        Clock += TProtocolFrm::MemoUpdateMs;
        Platform::ProcessMessages();
    }
    template <class T>
    static T* Child(TProtocolFrm& Form, const char* Name) {
        T* Found = Form.findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(Found, nullptr) << Name;
        return Found;
    }
    static void Type(TProtocolFrm& Form, const char* Combo, const QString& Text) {
        QLineEdit* Edit = Child<QComboBox>(Form, Combo)->lineEdit();
        Edit->clear();
        QTest::keyClicks(Edit, Text);
    }
    // A line set as if typed at once (long lines).
    static void Paste(TProtocolFrm& Form, const char* Combo, const QString& Text) {
        QLineEdit* Edit = Child<QComboBox>(Form, Combo)->lineEdit();
        Edit->setText(Text);
        emit Edit->textEdited(Text);
    }
    static QStringList Items(TProtocolFrm& Form, const char* Combo) {
        QComboBox* Box = Child<QComboBox>(Form, Combo);
        QStringList List;
        for (int I = 0; I < Box->count(); ++I)
            List << Box->itemText(I);
        return List;
    }
    static QStringList MemoLines(TProtocolFrm& Form) {
        const QString Text = Child<QPlainTextEdit>(Form, "ProtocolMemo")->toPlainText();
        return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
    }
    static bool Enabled(TProtocolFrm& Form, const char* Button) {
        return Child<QPushButton>(Form, Button)->isEnabled();
    }
    // The UDP endpoint's reader starts with the first message stored: one datagram from the peer starts it.
    void StartUdpReader(TProtocolFrm& Form) {
        const size_t Started = GLog->With(u"TVaqNetDeviceUdp::GetStatus - start to fetch udp-ringbuffer").size();
        SendTo(Peer, Form.GetUdp().GetBoundPort(), Datagram(0xFE100100, {0}));
        ASSERT_TRUE(nettest::PumpUntil([&] {
            return GLog->With(u"TVaqNetDeviceUdp::GetStatus - start to fetch udp-ringbuffer").size() > Started;
        }));
    }
    static void SendTo(const nettest::TPlainSocket& From, uint16_t Port, const Bytes& D,
                       uint32_t To = nettest::Loopback) {
        const sockaddr_in A = nettest::Address(To, Port);
        ASSERT_EQ(::sendto(From.Fd, D.data(), D.size(), 0, reinterpret_cast<const sockaddr*>(&A), sizeof A),
                  ssize_t(D.size()));
    }

    vaqtest::TWatchdog Watchdog;
    std::unique_ptr<TVAQNet_DeviceInfos> Discovery;
    Vaqsvc_threads::TVAQServiceThreads Threads{nullptr};
    std::unique_ptr<Vaqapp::TVAQAppBase> App;
    TAnswers Messages;
    std::atomic<int64_t> Clock{1000};
    nettest::TPlainSocket Peer{SOCK_DGRAM, PeerAddress};
};

const QRegularExpression StampedLine(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )"));

TEST_F(ProtocolForm, SendButtonsFollowTheDeviceAndItsLink) {
    TFakeTcpDevice Fake(0x7F00000B);
    auto Form = MakeForm();
    Type(*Form, "TCPBlock", "40100008");
    Type(*Form, "UDPBlock", "FE100100");
    // No device, then a device without id: no link, nothing to send with.
    EXPECT_FALSE(Enabled(*Form, "SendTCP"));
    EXPECT_FALSE(Enabled(*Form, "SendUDP"));
    Form->SetDevice(Device("127.0.0.11", 0, "NoId"));
    EXPECT_EQ(Form->GetConnection(), nullptr);
    EXPECT_FALSE(Enabled(*Form, "SendTCP"));
    EXPECT_FALSE(Enabled(*Form, "SendUDP"));
    // Nobody listens: the open fails, only the UDP send is offered.
    const size_t Failed = GLog->With(u"TVaqNetDeviceConnection::Open - Failed to open Connection(").size();
    Form->SetDevice(Device("127.0.0.9", 9, "Refused"));
    ASSERT_TRUE(nettest::PumpUntil(
        [&] { return GLog->With(u"TVaqNetDeviceConnection::Open - Failed to open Connection(").size() > Failed; }));
    Step();
    EXPECT_FALSE(Enabled(*Form, "SendTCP"));
    EXPECT_TRUE(Enabled(*Form, "SendUDP"));
    // A device that takes the link: SendTCP once the open has ended, and only with a text.
    Form->SetDevice(Device("127.0.0.11", 11, "Desk"));
    ASSERT_TRUE(Fake.Accept());
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetConnection()->IsConnected(); }));
    Step();
    EXPECT_TRUE(Enabled(*Form, "SendTCP"));
    Child<QComboBox>(*Form, "TCPBlock")->lineEdit()->clear();
    EXPECT_FALSE(Enabled(*Form, "SendTCP"));
    EXPECT_TRUE(Enabled(*Form, "SendUDP"));
}

TEST_F(ProtocolForm, UnreachableDeviceLeavesTheFormAtOnce) {
    // Every worker busy: the open waits in the queue, so the device cannot answer before SetDevice returns.
    auto Form = MakeForm();
    // The listener's queue is full (backlog 0 and two waiting connects): a connect is never taken.
    TFakeTcpDevice Fake(0x7F00000A, 0);
    nettest::TPlainSocket First(SOCK_STREAM), Second(SOCK_STREAM);
    const sockaddr_in To = nettest::Address(0x7F00000A, TProtocolFrm::DevicePort);
    for (int Fd : {First.Fd, Second.Fd}) {
        ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) | O_NONBLOCK);
        ::connect(Fd, reinterpret_cast<const sockaddr*>(&To), sizeof To);
    }
    const size_t Failed = GLog->With(u"TVaqNetDeviceConnection::Open - Failed to open Connection(").size();
    {
        TWorkerBlock Busy(*Threads.GetJobQueue(), Threads.GetWorkerCount());
        Form->SetDevice(Device("127.0.0.10", 10, "Far"));
        ASSERT_NE(Form->GetConnection(), nullptr);
        EXPECT_FALSE(Form->GetConnection()->IsConnected());
        // The wait for the device is the link's, in the background; the test shortens it.
        Form->GetConnection()->SetConnectTimeout(1);
        Busy.Release();
        ASSERT_TRUE(nettest::PumpUntil(
            [&] { return GLog->With(u"TVaqNetDeviceConnection::Open - Failed to open Connection(").size() > Failed; }));
    }
    Type(*Form, "TCPBlock", "1");
    Type(*Form, "UDPBlock", "FE100100");
    Step();
    EXPECT_FALSE(Enabled(*Form, "SendTCP"));
    EXPECT_TRUE(Enabled(*Form, "SendUDP"));
}

TEST_F(ProtocolForm, TcpBlocksGoOutFramedAndTheDevicesBlocksAreListed) {
    TFakeTcpDevice Fake(0x7F000007);
    auto Form = MakeForm();
    Form->SetDevice(Device("127.0.0.7", 7, "Desk-7"));
    ASSERT_TRUE(Fake.Accept());
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetConnection()->IsConnected(); }));
    Step();
    QTest::mouseClick(Child<QCheckBox>(*Form, "EnableProtocol"), Qt::LeftButton);
    Type(*Form, "TCPBlock", "40100009,1");
    QTest::mouseClick(Child<QPushButton>(*Form, "SendTCP"), Qt::LeftButton);
    EXPECT_EQ(Fake.Read(11), Bytes({0x02, 0xA3, 0x57, 0xEF, 0x01, 0x00, 0x40, 0x10, 0x00, 0x09, 0x01}));
    EXPECT_TRUE(Messages.Ids.empty());
    // Collected, shown at the next turn of the timer.
    EXPECT_TRUE(MemoLines(*Form).isEmpty());
    Step();
    QStringList Lines = MemoLines(*Form);
    ASSERT_EQ(Lines.size(), 1);
    EXPECT_TRUE(StampedLine.match(Lines[0]).hasMatch()) << Lines[0].toStdString();
    EXPECT_EQ(Lines[0].mid(24).toStdString(), "SNT TCP Desk-7          0x40100009   101                      {.}");

    // A status block from the device: the line in the log, the RCV line in the memo; with the protocol off only
    // the log line.
    Fake.Write(Frame(0xFE000002, {0x00, 0x02, 0x00, 0x00, 0x01, 0x2C}));
    const std::u16string Logged =
        u"TProtocolFrm::OnCANBlockTcp - msg- id(0xFE000002) cmd(0xFE000000) code(0x0000012C) level(2)";
    const size_t LoggedBefore = GLog->With(Logged).size();
    ASSERT_TRUE(nettest::PumpUntil([&] { return GLog->With(Logged).size() == LoggedBefore + 1; }));
    Step();
    Lines = MemoLines(*Form);
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_EQ(Lines[1].mid(24).toStdString(), "RCV TCP Desk-7          0xFE000002   600 02 00 00 01 2C       {.....,}");
    QTest::mouseClick(Child<QCheckBox>(*Form, "EnableProtocol"), Qt::LeftButton);
    Fake.Write(Frame(0xFE000002, {0x00, 0x02, 0x00, 0x00, 0x01, 0x2C}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return GLog->With(Logged).size() == LoggedBefore + 2; }));
    Step();
    EXPECT_EQ(MemoLines(*Form).size(), 2);
    EXPECT_EQ(Items(*Form, "TCPBlock"), QStringList({"40100009,1"}));

    // A device that stops reading: the sends fill its link until one is refused; the line stays in the history.
    Paste(*Form, "TCPBlock", "99000001" + QString(",5A").repeated(255));
    for (int I = 0; I < 10000 && Messages.Ids.empty(); ++I)
        Form->SendTCPClick();
    ASSERT_EQ(Messages.Ids, std::vector<uint32_t>({0xA1010018}));
    EXPECT_EQ(Messages.Texts[0].rfind("Communication with device failed.", 0), 0u);
    EXPECT_EQ(Items(*Form, "TCPBlock").size(), 2);

    // The device goes: the link is gone, a send is refused with its message and leaves the history.
    ::close(Fake.Peer);
    Fake.Peer = -1;
    ASSERT_TRUE(nettest::PumpUntil([&] { return !Form->GetConnection()->IsConnected(); }));
    Step();
    EXPECT_FALSE(Enabled(*Form, "SendTCP"));
    Type(*Form, "TCPBlock", "1");
    Form->SendTCPClick();
    ASSERT_EQ(Messages.Ids.size(), 2u);
    EXPECT_EQ(Messages.Ids[1], 0xA1010019u);
    EXPECT_EQ(Messages.Texts[1], "Error: Got not a connected Device");
    EXPECT_EQ(Items(*Form, "TCPBlock").size(), 2);
}

TEST_F(ProtocolForm, RefusedLinesSendNothingAndStayOutOfTheHistory) {
    TFakeTcpDevice Fake(0x7F00000C);
    auto Form = MakeForm();
    Form->SetDevice(Device("127.0.0.12", 12, "Desk"));
    ASSERT_TRUE(Fake.Accept());
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetConnection()->IsConnected(); }));
    QTest::mouseClick(Child<QCheckBox>(*Form, "EnableProtocol"), Qt::LeftButton);
    QString Items300 = "1";
    for (int I = 0; I < 300; ++I)
        Items300 += ",2";
    const QString Lines[] = {"40100009,1FF",
                             "zz",
                             "",
                             "\"40\",\"x\"",
                             Items300,
                             QString(65536, QChar('7')),
                             QString::fromUtf16(u"1,\U0001F600"),
                             QString::fromUtf16(u"4\0"
                                                u"0",
                                                3)};
    size_t Shown = 0;
    for (const QString& Line : Lines) {
        for (const char* Combo : {"TCPBlock", "UDPBlock"}) {
            Paste(*Form, Combo, Line);
            if (Combo[0] == 'T')
                Form->SendTCPClick();
            else
                Form->SendUDPClick();
            ASSERT_EQ(Messages.Ids.size(), ++Shown) << Line.left(20).toStdString();
            EXPECT_EQ(Messages.Ids.back(), 0xA1010019u);
            EXPECT_EQ(Messages.Texts.back().rfind("Error: Invalid block text: ", 0), 0u);
        }
    }
    EXPECT_EQ(Messages.Texts[0], "Error: Invalid block text: 1FF");
    EXPECT_EQ(Messages.Texts[2], "Error: Invalid block text: zz");
    EXPECT_EQ(Messages.Texts[9], "Error: Invalid block text: 2") << "the 256th data item";
    EXPECT_TRUE(Items(*Form, "TCPBlock").isEmpty());
    EXPECT_TRUE(Items(*Form, "UDPBlock").isEmpty());
    Step();
    EXPECT_TRUE(MemoLines(*Form).isEmpty());
    EXPECT_FALSE(Peer.Readable(0));
    pollfd P{Fake.Peer, POLLIN, 0};
    EXPECT_EQ(::poll(&P, 1, 0), 0) << "nothing reached the device";
}

TEST_F(ProtocolForm, DatagramsAreListedByTheirSendersNames) {
    auto Form = MakeForm();
    QTest::mouseClick(Child<QCheckBox>(*Form, "EnableProtocol"), Qt::LeftButton);
    StartUdpReader(*Form);
    const uint16_t Port = Form->GetUdp().GetBoundPort();
    // Unknown sender: its address; known to discovery once 1343 came: its device's name.
    SendTo(Peer, Port, Datagram(0xFE100100, {0x41}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetPendingLineCount() == 1; }));
    TVAQDeviceInfo Known = Device("127.0.0.2", 2,
                                  "Stage\x01"
                                  "Box");
    Known.SetConnectionKind(2);
    Discovery->CacheAction({Known, daAddOrUpdate});
    EXPECT_TRUE(App->IsMessageDispatched(VAQ_WM_DEVICES_CHANGED));
    App->DispatchMsg(VAQ_WM_DEVICES_CHANGED, 1, 0);
    EXPECT_EQ(Form->GetDeviceNameByIP(PeerAddress), u"Stage\x01"
                                                    "Box");
    SendTo(Peer, Port, Datagram(0xFE100100, {0x42}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetPendingLineCount() == 2; }));
    Step();
    QStringList Lines = MemoLines(*Form);
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_EQ(Lines[0].mid(24).toStdString(), "RCV UDP 127.0.0.2       0xFE100100   1 41 {A}");
    EXPECT_EQ(Lines[1].mid(24).toStdString(), "RCV UDP Stage.Box       0xFE100100   1 42 {B}");

    // Foreign senders filtered: only the device's address is listed.
    Form->SetDevice(Device("127.0.0.3", 3, "Other"));
    QTest::mouseClick(Child<QCheckBox>(*Form, "FilterForeign"), Qt::LeftButton);
    nettest::TPlainSocket Own(SOCK_DGRAM, 0x7F000003);
    SendTo(Peer, Port, Datagram(0xFE100100, {0x43}));
    SendTo(Own, Port, Datagram(0xFE100100, {0x44}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetPendingLineCount() == 1; }));
    Step();
    Lines = MemoLines(*Form);
    ASSERT_EQ(Lines.size(), 3);
    EXPECT_EQ(Lines[2].mid(24).toStdString(), "RCV UDP 127.0.0.3       0xFE100100   1 44 {D}");
}

TEST_F(ProtocolForm, ProgramsEndpointBroadcastsAndListsTheNetwork) {
    if (!vaqtest::InNetNamespace())
        GTEST_SKIP() << "needs the test network namespace (scripts/netns-run.sh)";
    // The program's endpoint on 0.0.0.0:2009 and a peer on the same port beside it.
    const size_t Started = GLog->With(u"TVaqNetDeviceUdp::GetStatus - start to fetch udp-ringbuffer").size();
    TProtocolFrm Form(nullptr);
    Form.show();
    ASSERT_EQ(Form.GetUdp().GetBoundPort(), 2009);
    const int Listener = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int On = 1;
    ::setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
    const sockaddr_in Any = nettest::Address(0, 2009);
    ASSERT_EQ(::bind(Listener, reinterpret_cast<const sockaddr*>(&Any), sizeof Any), 0);
    Form.SetDevice(Device("10.9.0.9", 9, "Desk"));
    QTest::mouseClick(Form.findChild<QCheckBox*>("EnableProtocol"), Qt::LeftButton);
    QLineEdit* Edit = Form.findChild<QComboBox*>("UDPBlock")->lineEdit();
    QTest::keyClicks(Edit, "FE100100,0,0,41,43,7,0");
    QTest::mouseClick(Form.findChild<QPushButton*>("SendUDP"), Qt::LeftButton);
    pollfd P{Listener, POLLIN, 0};
    ASSERT_EQ(::poll(&P, 1, int(nettest::WaitCapMs)), 1);
    uint8_t Buffer[64];
    const ssize_t N = ::recv(Listener, Buffer, sizeof Buffer, 0);
    ::close(Listener);
    EXPECT_EQ(Bytes(Buffer, Buffer + std::max<ssize_t>(N, 0)),
              Bytes({0xFE, 0x10, 0x01, 0x00, 0x00, 0x00, 0x41, 0x43, 0x07, 0x00}));
    Step();
    QStringList Lines = MemoLines(Form);
    ASSERT_GE(Lines.size(), 1);
    EXPECT_EQ(Lines[0].mid(24).toStdString(), "SNT UDP 255.255.255.255 0xFE100100   6 00 00 41 43 07 00 {..AC..}");

    // The endpoint's reader starts with its first stored datagram (the broadcast, back on loopback, or this one);
    // then a device's datagram is listed by its address.
    nettest::TPlainSocket Device105(SOCK_DGRAM, 0x0A090005);
    SendTo(Device105, 2009, Datagram(0xFE100100, {0x44}), 0x0A090001);
    ASSERT_TRUE(nettest::PumpUntil(
        [&] { return GLog->With(u"TVaqNetDeviceUdp::GetStatus - start to fetch udp-ringbuffer").size() > Started; }));
    SendTo(Device105, 2009, Datagram(0xFE100100, {0x45}), 0x0A090001);
    ASSERT_TRUE(nettest::PumpUntil([&] {
        Step();
        return MemoLines(Form).filter("RCV UDP 10.9.0.5        0xFE100100   1 45 {E}").size() == 1;
    }));
}

TEST_F(ProtocolForm, HistoriesKeepFiftyNewestFirstAcrossForms) {
    {
        auto Form = MakeForm();
        for (int I = 0; I < 51; ++I) {
            Type(*Form, "UDPBlock", QString("FE1001%1").arg(I, 2, 10, QChar('0')));
            Form->SendUDPClick();
        }
        QStringList Udp = Items(*Form, "UDPBlock");
        ASSERT_EQ(Udp.size(), 50);
        EXPECT_EQ(Udp.front(), "FE100150");
        EXPECT_EQ(Udp.back(), "FE100101") << "the oldest went";
        // Picked from the list and sent: the order stays.
        QComboBox* Box = Child<QComboBox>(*Form, "UDPBlock");
        Box->setFocus();
        QTest::keyClick(Box, Qt::Key_Down);
        QTest::keyClick(Box, Qt::Key_Down);
        EXPECT_EQ(Box->currentText(), "FE100148");
        Form->SendUDPClick();
        EXPECT_EQ(Items(*Form, "UDPBlock"), Udp);
        EXPECT_TRUE(Messages.Ids.empty());
        QTest::mouseClick(Child<QPushButton>(*Form, "Button1"), Qt::LeftButton);
        EXPECT_TRUE(Items(*Form, "UDPBlock").isEmpty());
    }
    {
        // A failed send keeps the typed line. An endpoint that could not open queues its sends until its queue is
        // full and then refuses them.
        TProtocolFrm Form(nullptr, TDeviceUdpConfig{nettest::Loopback, Peer.Port(), 0x0A010203});
        EXPECT_TRUE(Items(Form, "UDPBlock").isEmpty());
        Type(Form, "UDPBlock", "FE100100");
        for (int I = 0; I < 5000 && Messages.Ids.empty(); ++I)
            Form.SendUDPClick();
        ASSERT_EQ(Messages.Ids, std::vector<uint32_t>({0xA1010018}));
        Messages.Ids.clear();
        // The network thread may still free a slot now and then, so each line is sent until it is refused.
        for (int I = 0; I < 12; ++I) {
            Type(Form, "UDPBlock", QString("FE1002%1").arg(I, 2, 10, QChar('0')));
            const size_t Before = Messages.Ids.size();
            for (int Try = 0; Try < 5000 && Messages.Ids.size() == Before; ++Try)
                Form.SendUDPClick();
            ASSERT_EQ(Messages.Ids.size(), Before + 1);
        }
        EXPECT_EQ(Messages.Ids, std::vector<uint32_t>(12, 0xA1010018));
        EXPECT_EQ(Items(Form, "UDPBlock").size(), 13);
    }
    {
        // They come back in the same order; Clear History empties the store.
        auto Form = MakeForm();
        QStringList Stored;
        for (int I = 11; I >= 0; --I)
            Stored << QString("FE1002%1").arg(I, 2, 10, QChar('0'));
        Stored << "FE100100";
        EXPECT_EQ(Items(*Form, "UDPBlock"), Stored);
        QTest::mouseClick(Child<QPushButton>(*Form, "Button1"), Qt::LeftButton);
        EXPECT_TRUE(Items(*Form, "UDPBlock").isEmpty());
    }
    auto Form = MakeForm();
    EXPECT_TRUE(Items(*Form, "UDPBlock").isEmpty());
    EXPECT_TRUE(Items(*Form, "TCPBlock").isEmpty());
}

// A text value of the settings store.
Platform::TRegistry::TValue StoredText(const std::u16string& Text) {
    Platform::TRegistry::TValue Value;
    Value.kind = Platform::TRegistry::TValue::Sz;
    Value.text = Text;
    return Value;
}

// Writes the current user's settings file with an empty TCP history and the UDP history given, dated an hour back as
// a store written long ago (read once, then taken from the store's cache).
void WriteUdpHistory(const std::map<UnicodeString, Platform::TRegistry::TValue, std::less<>>& Values) {
    Platform::TRegistryKeyValues Tcp, Udp;
    Tcp.path = u"Software\\VAQ\\VAQMaintenance\\HistoryTCP";
    Udp.path = u"Software\\VAQ\\VAQMaintenance\\HistoryUDP";
    Udp.values = Values;
    const std::string File = Platform::RegistryRootFile(Platform::TRegRoot::CurrentUser);
    std::filesystem::create_directories(std::filesystem::path(File).parent_path());
    std::ofstream(File, std::ios::binary) << Platform::FormatSettingsText({Tcp, Udp});
    std::filesystem::last_write_time(File, std::filesystem::last_write_time(File) - std::chrono::hours(1));
}

TEST_F(ProtocolForm, StoredHistoriesAreBoundedInOrderAndCleanedOnSave) {
    // 10,000 values, one too long, one of the wrong type, names that are no index and one that is no history value.
    std::map<UnicodeString, Platform::TRegistry::TValue, std::less<>> Values;
    for (int I = 0; I < 10000; ++I)
        Values[Utf("Item" + std::to_string(I))] = StoredText(Utf("E" + std::to_string(I)));
    Values[u"Item1"] = StoredText(std::u16string(TProtocolFrm::HistoryTextLimit + 1, u'x'));
    Values[u"Item3"].kind = Platform::TRegistry::TValue::Dword;
    Values[u"Item-1"] = StoredText(u"minus");
    Values[u"Item99999999999"] = StoredText(u"far");
    Values[u"Other"] = StoredText(u"kept");
    WriteUdpHistory(Values);
    const std::u16string TooLong = u"history value Item1 longer than 4096 characters, skipped";
    const std::u16string NoText = u"history value Item3 is not a text, skipped";
    const size_t TooLongBefore = GLog->With(TooLong).size();
    const size_t NoTextBefore = GLog->With(NoText).size();
    {
        auto Form = MakeForm();
        const QStringList Loaded = Items(*Form, "UDPBlock");
        ASSERT_EQ(Loaded.size(), 50);
        EXPECT_EQ(Loaded.mid(0, 4), QStringList({"E0", "E2", "E4", "E5"}));
        EXPECT_EQ(Loaded.back(), "E51");
        EXPECT_EQ(GLog->With(TooLong).size(), TooLongBefore + 1);
        EXPECT_EQ(GLog->With(NoText).size(), NoTextBefore + 1);
    }
    Platform::TRegistry Registry(Platform::TRegAccess::Read);
    ASSERT_TRUE(Registry.OpenKeyReadOnly(u"Software\\VAQ\\VAQMaintenance\\HistoryUDP"));
    std::vector<UnicodeString> Names = Registry.GetValueNames();
    EXPECT_EQ(Names.size(), 52u) << "Item0-Item49, Item-1 and Other";
    EXPECT_EQ(Registry.ReadString(u"Item0"), u"E0");
    EXPECT_EQ(Registry.ReadString(u"Item49"), u"E51");
    EXPECT_EQ(Registry.ReadString(u"Other"), u"kept");
    EXPECT_TRUE(Registry.ValueExists(u"Item-1"));
    EXPECT_FALSE(Registry.ValueExists(u"Item50"));
    EXPECT_FALSE(Registry.ValueExists(u"Item99999999999"));
}

TEST_F(ProtocolForm, StoredHistoryOfOneMebibyteIsSkipped) {
    WriteUdpHistory({{u"Item0", StoredText(std::u16string(1 << 20, u'x'))}, {u"Item1", StoredText(u"FE100100")}});
    const std::u16string TooLong = u"history value Item0 longer than 4096 characters, skipped";
    const size_t Before = GLog->With(TooLong).size();
    auto Form = MakeForm();
    EXPECT_EQ(Items(*Form, "UDPBlock"), QStringList({"FE100100"}));
    EXPECT_EQ(GLog->With(TooLong).size(), Before + 1);
}

TEST_F(ProtocolForm, MemoShowsLinesOncePerTurnFollowsItsEndAndIsCut) {
    TFakeTcpDevice Fake(0x7F000008);
    auto Form = MakeForm();
    Form->resize(TProtocolFrm::ClientWidth, TProtocolFrm::ClientHeight);
    Form->SetDevice(Device("127.0.0.8", 8, "Desk"));
    ASSERT_TRUE(Fake.Accept());
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetConnection()->IsConnected(); }));
    QTest::mouseClick(Child<QCheckBox>(*Form, "EnableProtocol"), Qt::LeftButton);
    QPlainTextEdit* Memo = Child<QPlainTextEdit>(*Form, "ProtocolMemo");
    int Updates = 0;
    QObject::connect(Memo, &QPlainTextEdit::textChanged, [&] { ++Updates; });

    // 10,000 blocks at once: collected while the clock stands, shown in one update at its next turn.
    Bytes Burst;
    for (uint32_t I = 0; I < 10000; ++I) {
        const Bytes F = Frame(0x40100000 + I, {});
        Burst.insert(Burst.end(), F.begin(), F.end());
    }
    Fake.Write(Burst);
    // Every block is listed, or dropped by the link (counted by it), or still held by it.
    const uint64_t DroppedBefore = Form->GetConnection()->GetDroppedMessageCount();
    ASSERT_TRUE(nettest::PumpUntil([&] {
        return uint64_t(Form->GetPendingLineCount()) + Form->GetConnection()->GetDroppedMessageCount() - DroppedBefore +
                   Form->GetConnection()->GetMessageCount() ==
               10000;
    }));
    EXPECT_EQ(Updates, 0);
    Step();
    EXPECT_EQ(Updates, 1);
    Platform::ProcessMessages();
    Step();
    EXPECT_EQ(Updates, 1) << "nothing new, no update";
    QScrollBar* Bar = Memo->verticalScrollBar();
    EXPECT_EQ(Bar->value(), Bar->maximum()) << "a view at the end follows it";

    // Scrolled up: new lines leave the view where it is.
    Bar->setValue(100);
    Fake.Write(Frame(0x40200000, {}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetPendingLineCount() == 1; }));
    Step();
    EXPECT_EQ(Bar->value(), 100);
    EXPECT_TRUE(MemoLines(*Form).back().contains("RCV TCP Desk            0x40200000   0"));

    // Over 32,000 lines: the oldest 80 % of the text go; a view at the end stays there.
    Form->ClearWindowClick();
    QStringList Many;
    for (int I = 0; I < TProtocolFrm::MemoLineLimit; ++I)
        Many << QString("line %1").arg(I, 5, 10, QChar('0'));
    Memo->appendPlainText(Many.join('\n'));
    EXPECT_EQ(Memo->document()->blockCount(), TProtocolFrm::MemoLineLimit);
    Bar->setValue(Bar->maximum());
    const int Length = Memo->document()->characterCount() - 1 + 11;
    Memo->appendPlainText("line 32000");
    EXPECT_EQ(Memo->document()->characterCount() - 1, Length - Length * 8 / 10);
    EXPECT_TRUE(Memo->toPlainText().endsWith("line 31999\nline 32000"));
    EXPECT_EQ(Bar->value(), Bar->maximum());
}

TEST_F(ProtocolForm, HiddenFormListsEscHidesDestructionEndsEverything) {
    auto Form = MakeForm();
    QTest::mouseClick(Child<QCheckBox>(*Form, "EnableProtocol"), Qt::LeftButton);
    StartUdpReader(*Form);
    // Esc hides the form, also from a combo's edit.
    QLineEdit* Edit = Child<QComboBox>(*Form, "UDPBlock")->lineEdit();
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
    const uint16_t Port = Form->GetUdp().GetBoundPort();
    SendTo(Peer, Port, Datagram(0xFE100100, {0x46}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetPendingLineCount() == 1; }));
    Step();
    EXPECT_EQ(MemoLines(*Form).size(), 1);

    Type(*Form, "UDPBlock", "FE100100,1");
    Form->SendUDPClick();
    EXPECT_EQ(Peer.Readable(int(nettest::WaitCapMs)), true);
    // A datagram whose call is queued when the form goes: it never runs, the port is free, the history stored.
    SendTo(Peer, Port, Datagram(0xFE100100, {0x47}));
    ASSERT_TRUE(Platform::WaitMessage(nettest::WaitCapMs));
    Form.reset();
    Platform::ProcessMessages();
    Step();
    EXPECT_FALSE(App->IsMessageDispatched(VAQ_WM_DEVICES_CHANGED));
    const sockaddr_in Same = nettest::Address(nettest::Loopback, Port);
    const int Probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::bind(Probe, reinterpret_cast<const sockaddr*>(&Same), sizeof Same), 0) << "the endpoint is closed";
    ::close(Probe);
    auto Next = MakeForm();
    EXPECT_EQ(Items(*Next, "UDPBlock"), QStringList({"FE100100,1"}));
}

TEST_F(ProtocolForm, ScreenshotWithAFewLines) {
    auto Form = MakeForm();
    Form->resize(TProtocolFrm::ClientWidth, TProtocolFrm::ClientHeight);
    QTest::mouseClick(Child<QCheckBox>(*Form, "EnableProtocol"), Qt::LeftButton);
    StartUdpReader(*Form);
    const uint16_t Port = Form->GetUdp().GetBoundPort();
    for (uint8_t I = 0; I < 4; ++I)
        SendTo(Peer, Port, Datagram(0xFE100100, {0x41, uint8_t(0x30 + I), 0x00, 0xFF}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return Form->GetPendingLineCount() == 4; }));
    Type(*Form, "UDPBlock", "FE100100,0,0,41,43,7,0");
    Step();
    EXPECT_EQ(MemoLines(*Form).size(), 4);
    // The memo's text in the mono font: the dark glyph pixels of its first line lie inside the memo.
    QPlainTextEdit* Memo = Child<QPlainTextEdit>(*Form, "ProtocolMemo");
    EXPECT_TRUE(QFontInfo(Memo->font()).fixedPitch());
    const QImage Image = Form->grab().toImage();
    const QRect Row(Memo->geometry().topLeft() + QPoint(4, 4), QSize(200, 12));
    int Dark = 0;
    for (int Y = Row.top(); Y <= Row.bottom(); ++Y)
        for (int X = Row.left(); X <= Row.right(); ++X)
            Dark += qGray(Image.pixel(X, Y)) < 96 ? 1 : 0;
    EXPECT_GT(Dark, 50);
    EXPECT_FALSE(qttest::SaveScreenshot(*Form, "protocol-form").isEmpty());
}

} // namespace ProtocolFormTests
