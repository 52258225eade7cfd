// The communication-server client against an in-process server: when a read counts, the one reconnect and the
// warning, server selection, the broadcast arrays, the V6 lists, the location, the category filter, the announcement
// request and the transfers without a server.
#include "CSFakeServer.h"

#include "Platform/Format.h"
#include "TestSupport/LogCapture.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace CSClientTests {
using namespace CSFake;
using namespace Vaqcslib_ns;

class CSClient : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCSTypes();
        Client = std::make_unique<TVAQCommunicationClient>(std::make_shared<TFakeFactory>(Script),
                                                           std::make_shared<TFakeProvisioner>());
        Client->SetTickSource([this] { return Now; });
        Client->SetWaiter([this](uint32_t Ms) { Now += Ms; });
        Client->SetInstallerLookup([this] { return &Installer; });
        Client->SetLockDirectory(::testing::TempDir());
        Script->Replies["Command"] = Text(u"/opt/vaq/cs/VAQCS.exe");
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override { Vaqinfo_ns::SetMsgFormHost(nullptr); }
    // Connected as the program's owner would connect it.
    void Connect() {
        Client->ConnectServer();
        ASSERT_EQ(Client->GetStatus(), dcsDisconnected);
        ASSERT_TRUE(Client->HasV5());
    }
    UnicodeString Tag() const { return Platform::Format(u"VAQCC(0x%08x)", uintptr_t(Client.get())); }

    std::shared_ptr<TServerScript> Script = std::make_shared<TServerScript>();
    TFakeInstaller Installer;
    TMessageIds Messages;
    std::unique_ptr<TVAQCommunicationClient> Client;
    uint32_t Now = 1000000;
};

TEST_F(CSClient, AReadCountsOnlyWithResultAndStateZero) {
    Connect();
    const struct {
        int32_t Result;
        int32_t State;
        bool Read;
    } Cases[] = {
        {csOK, 0, true}, {csOK, csNoNewMessages, false}, {1, 0, false}, {csOK, -1, false}, {csOK, INT32_MAX, false}};
    for (const auto& Case : Cases) {
        TBytes Record(30, 0x11);
        Script->Replies["Msg"] = Data(Record, Case.Result, Case.State);
        Script->Replies["BroadCasts"] = Data(BroadcastArray(20, {TBytes(20, 1)}), Case.Result, Case.State);
        Script->Replies["BroadCastsV6"] = Data(V6ListBytes({}), Case.Result, Case.State);
        TUDPMsg Msg;
        std::vector<TUDPMsg> List;
        TUDPMsgsV6 ListV6;
        EXPECT_EQ(Client->ReadUDPMsg(Msg), Case.Read) << Case.Result << " " << Case.State;
        EXPECT_EQ(Client->ReadUDPBroadCasts(List), Case.Read);
        EXPECT_EQ(Client->ReadUDPBroadCastsV6(ListV6), Case.Read);
        EXPECT_EQ(Client->GetStatus(), dcsDisconnected) << "a state leaves the status alone";
    }
    // Without an interface, or after a failed initialisation, nothing reaches the server.
    const int Before = Script->Calls["Msg"];
    Client->DisconnectServer();
    TUDPMsg Msg;
    EXPECT_FALSE(Client->ReadUDPMsg(Msg));
    Client->SetServerName(u"");
    Connect();
    Client->SetStatus(dcsCOMInitializationFailed);
    EXPECT_FALSE(Client->ReadUDPMsg(Msg));
    UnicodeString Location;
    EXPECT_FALSE(Client->GetServerLocation(Location));
    EXPECT_EQ(Script->Calls["Msg"], Before + 1) << "only the trial read of the connect";
}

TEST_F(CSClient, ABrokenServerReconnectsOnceThenWarnsWithinItsInterval) {
    vaqtest::TLogCapture Log(0xFFFFFFFF);
    Client->NotRespondingInterval = 5000;
    Connect();
    EXPECT_EQ(Client->GetReconnectCount(), 0);
    Script->Replies["Msg"] = Data({}, csFail);
    TUDPMsg Msg;
    const int Made = Script->V5Made;
    EXPECT_FALSE(Client->ReadUDPMsg(Msg));
    // The reconnect ran the whole connect; its own trial read failed within the spacing and was not retried.
    EXPECT_EQ(Log.With(Tag() + u"::SetStatus - retry to connect server.").size(), 1u);
    EXPECT_EQ(Script->V5Made, Made + 1);
    EXPECT_EQ(Client->GetStatus(), dcsCOMInterfaceBroken);
    EXPECT_EQ(Messages.Ids, std::vector<uint32_t>({0xA1010003}));

    Now += 4000;
    EXPECT_FALSE(Client->ReadUDPMsg(Msg));
    EXPECT_EQ(Client->GetStatus(), dcsCOMInterfaceBroken);
    EXPECT_EQ(Messages.Ids.size(), 1u) << "within the interval";
    Now += 1500;
    EXPECT_FALSE(Client->ReadUDPMsg(Msg));
    EXPECT_EQ(Messages.Ids.size(), 2u);
    EXPECT_EQ(Script->V5Made, Made + 1) << "no reconnect within 30 s";

    // The one reconnect is spent until the owner connects again; then a failure 30 s after the last reconnect
    // reconnects once more.
    Now += CSReconnectSpacingMs;
    EXPECT_FALSE(Client->ReadUDPMsg(Msg));
    EXPECT_EQ(Script->V5Made, Made + 1);
    EXPECT_EQ(Messages.Ids.size(), 3u);
    Script->Replies["Msg"] = Data(TBytes(10, 1));
    Connect();
    Client->SetStatus(dcsCOMInterfaceBroken);
    EXPECT_EQ(Client->GetStatus(), dcsDisconnected);
    EXPECT_EQ(Script->V5Made, Made + 3);
    EXPECT_EQ(Log.With(Tag() + u"::SetStatus - retry to connect server.").size(), 2u);

    // Interval 0: never a warning.
    Client->NotRespondingInterval = 0;
    Script->Replies["Msg"] = Data({}, csFail);
    for (int I = 0; I < 3; ++I, Now += 100000)
        EXPECT_FALSE(Client->ReadUDPMsg(Msg));
    EXPECT_EQ(Messages.Ids.size(), 3u);
}

TEST_F(CSClient, ServerSelectionLocalRemoteAndFallback) {
    int Changes = 0;
    Client->OnStatusChange = [&](TVAQCommunicationClient&) { ++Changes; };
    // The current name does nothing, even without interfaces.
    Client->SetServerName(u"");
    EXPECT_FALSE(Client->HasV5());
    // Without the option any name connects locally, and is kept.
    Client->SetServerName(u"hostA");
    EXPECT_EQ(Client->GetServerName(), u"hostA");
    EXPECT_TRUE(Client->HasV5());
    EXPECT_TRUE(Script->RemoteNames.empty());
    EXPECT_FALSE(Client->HasV4());

    Client->Options.insert(dcoRemoteServerAllowed);
    Client->SetServerName(u"hostB");
    EXPECT_EQ(Script->RemoteNames, std::vector<UnicodeString>({u"hostB"}));
    EXPECT_EQ(Client->GetServerName(), u"hostB");
    EXPECT_EQ(Script->V5Alive, 1) << "the old interface released";

    // A remote server that cannot be reached falls back to this computer.
    Script->RemoteResult = csClassNotRegistered;
    for (const UnicodeString& Name : {UnicodeString(u"1.2.3"), UnicodeString(u"::1"), UnicodeString(4096, u'x')}) {
        Client->SetStatus(dcsDisconnected);
        Client->SetServerName(Name);
        EXPECT_EQ(Client->GetServerName(), u"");
        EXPECT_TRUE(Client->HasV5());
        EXPECT_EQ(Client->GetStatus(), dcsCOMInitializationFailed);
    }
    // A local failure leaves no interface.
    Script->V5Result = csClassNotRegistered;
    Client->SetStatus(dcsDisconnected);
    Client->SetServerName(u"other");
    EXPECT_FALSE(Client->HasV5());
    EXPECT_EQ(Client->GetStatus(), dcsCOMInitializationFailed);
    EXPECT_GT(Changes, 0);
}

TEST_F(CSClient, BroadcastArraysAndSingleMessages) {
    Connect();
    auto Record = [](uint8_t Fill, size_t Size) { return TBytes(Size, Fill); };
    const struct {
        TBytes Array;
        bool Read;
        size_t Count;
    } Cases[] = {
        {BroadcastArray(20, {}), true, 0},
        {BroadcastArray(20, {Record(1, 20), Record(2, 20)}, 3), true, 2},
        {BroadcastArray(300, {Record(1, 300), Record(2, 300)}), true, 2},
        {{}, false, 0},
        {{0x00, 0x14, 0x00}, false, 0},
        {BroadcastArray(0, {}, 50), false, 0},
        {BroadcastArray(65535, {}, 400), true, 0},
    };
    for (const auto& Case : Cases) {
        Script->Replies["BroadCasts"] = Data(Case.Array);
        std::vector<TUDPMsg> List(5);
        EXPECT_EQ(Client->ReadUDPBroadCasts(List), Case.Read) << Case.Array.size();
        ASSERT_EQ(List.size(), Case.Count) << Case.Array.size();
    }
    // Records of 300 bytes: 177 of each copied, the second starting 300 bytes after the first.
    TBytes Wide = BroadcastArray(300, {});
    for (int R = 0; R < 2; ++R)
        for (int I = 0; I < 300; ++I)
            Wide.push_back(uint8_t(R * 100 + I % 100));
    Script->Replies["BroadCasts"] = Data(Wide);
    std::vector<TUDPMsg> List;
    ASSERT_TRUE(Client->ReadUDPBroadCasts(List));
    ASSERT_EQ(List.size(), 2u);
    EXPECT_EQ(std::memcmp(List[1].Data, Wide.data() + 304, TUDPMsg::Size), 0);
    EXPECT_EQ(List[0].Data[176], 176 % 100);

    // A single message: cut at 177, a short one zero-filled.
    for (const size_t Size : {size_t(200), size_t(3), size_t(0)}) {
        TBytes Bytes(Size, 0x5A);
        Script->Replies["Msg"] = Data(Bytes);
        TUDPMsg Msg;
        std::memset(Msg.Data, 0xFF, TUDPMsg::Size);
        ASSERT_TRUE(Client->ReadUDPMsg(Msg));
        for (size_t I = 0; I < TUDPMsg::Size; ++I)
            ASSERT_EQ(Msg.Data[I], I < Size ? 0x5A : 0) << Size << " " << I;
    }
}

TEST_F(CSClient, V6ListsLocationAndStatusNames) {
    vaqtest::TLogCapture Log(0xFFFFFFFF);
    Connect();
    const TBytes Device = DeviceDatagram(0x0A0B0C, 3, 0x41424344, 20, u"HW", u"Desk");
    Script->Replies["BroadCastsV6"] = Data(V6ListBytes({{Device, 0xC0A80001}, {{0xFE, 0, 0, 2, 1}, 0x0A000001}}));
    TUDPMsgsV6 List;
    ASSERT_TRUE(Client->ReadUDPBroadCastsV6(List));
    ASSERT_EQ(List.Size(), 2u);
    EXPECT_EQ(List[0]->GetFromIP(), 0xC0A80001u);
    ASSERT_NE(List[0]->GetBCDevice(), nullptr);
    EXPECT_EQ(List[0]->GetBCDevice()->GetHardwareName(), u"HW");

    TUDPMsgV6 One;
    Platform::TMemoryStream Stream;
    ASSERT_TRUE(List[0]->ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion));
    TBytes OneBytes(size_t(Stream.Size()));
    Stream.SetPosition(0);
    Stream.ReadBuffer(OneBytes.data(), Stream.Size());
    Script->Replies["MsgV6"] = Data(OneBytes);
    ASSERT_TRUE(Client->ReadUDPMsgV6(One));
    EXPECT_EQ(One.GetBCDevice()->GetDeviceName(), u"Desk");

    // Lists that do not read answer false.
    for (const TBytes& Bad : {TBytes{}, TBytes{1, 2, 3}, TBytes(64, 0xFF)}) {
        Script->Replies["BroadCastsV6"] = Data(Bad);
        EXPECT_FALSE(Client->ReadUDPBroadCastsV6(List)) << Bad.size();
    }
    // A failed read names the state, the result and the status.
    Script->Replies["BroadCastsV6"] = Data({}, csOK, 3);
    EXPECT_FALSE(Client->ReadUDPBroadCastsV6(List));
    const UnicodeString Line = Tag() + u"::ReadUDPBroadCastsV6 - failed, state-result(" + GetCSStatusName(3) +
                               u"), result(OK), device connection state(dcsDisconnected)!";
    EXPECT_EQ(Log.With(Line).size(), 1u);
    Script->Replies["BroadCastsV6"] = Data({}, csOK, 104);
    EXPECT_FALSE(Client->ReadUDPBroadCastsV6(List));
    EXPECT_EQ(Log.With(u"state-result(dcsCOMInterfaceBroken), result(OK)").size(), 1u);
    EXPECT_EQ(TVAQCommunicationClient::StatusName(105), u"UNKONWN VAQClientStatus(105)");
    EXPECT_EQ(Client->GetStatusText(), u"Disconnected");
    Client->SetStatus(105);
    EXPECT_EQ(Client->GetStatusText(), u"");

    // The location: a text of 1 MiB comes whole; a reply without text or with a state does not count.
    Client->SetStatus(dcsDisconnected);
    const UnicodeString Big(1 << 20, u'p');
    Script->Replies["Command"] = Text(Big);
    UnicodeString Location;
    ASSERT_TRUE(Client->GetServerLocation(Location));
    EXPECT_EQ(Location, Big);
    Script->Replies["Command"] = Data(TBytes{1, 2});
    EXPECT_FALSE(Client->GetServerLocation(Location));
    TCSReply Stated = Text(u"x");
    Stated.State = 1;
    Script->Replies["Command"] = Stated;
    EXPECT_FALSE(Client->GetServerLocation(Location));
}

TEST_F(CSClient, CategoryFilterStartsEmpty) {
    for (TBCDeviceType Type : {0, 20, 42, 255})
        EXPECT_FALSE(Client->IsDeviceTypeExcluded(Type));
    Client->SetCategoryDeviceTypes(ccConfig, {20, 21});
    EXPECT_FALSE(Client->IsDeviceTypeExcluded(42)) << "another category's set";
    Client->SetConnectionCategory(ccConfig);
    EXPECT_FALSE(Client->IsDeviceTypeExcluded(20));
    EXPECT_TRUE(Client->IsDeviceTypeExcluded(42));
}

// A client whose CAN-block exchange answers with a scripted block.
class TExchangeClient : public TVAQCommunicationClient {
public:
    using TVAQCommunicationClient::TVAQCommunicationClient;
    bool RequestBlock(const TVAQCANBlock& Request, TVAQCANBlock& Reply, int32_t IDMask, int32_t A, int32_t B, int32_t C,
                      int32_t TimeoutMs, uint32_t Flags) override {
        Asked = {uint32_t(Request.ID), Request.Len,         Reply.ID, uint32_t(IDMask), uint32_t(A), uint32_t(B),
                 uint32_t(C),          uint32_t(TimeoutMs), Flags};
        if (!Answer)
            return false;
        Reply.Len = uint8_t(Answer->size());
        std::memcpy(Reply.Data, Answer->data(), Answer->size());
        return true;
    }
    std::optional<TBytes> Answer;
    std::vector<uint32_t> Asked;
};

TEST_F(CSClient, AnnouncementRequestAndTransfersWithoutServer) {
    TExchangeClient Exchange;
    TUDPMsgV6 Msg;
    EXPECT_FALSE(Exchange.RequestAnnouncementV6(Msg));
    EXPECT_EQ(Exchange.Asked,
              std::vector<uint32_t>({0x9A000004u, 0, 0x9A000004u, 0xFFFFFFFFu, 0, 0, 0, 0xFFFFFFFFu, 0x30000u}));
    Exchange.Answer = DeviceDatagram(0x010203, 7, 0x41414141, 20, u"H", u"N");
    ASSERT_TRUE(Exchange.RequestAnnouncementV6(Msg));
    EXPECT_EQ(TBytes(static_cast<const uint8_t*>(Msg.GetStream()->Memory()),
                     static_cast<const uint8_t*>(Msg.GetStream()->Memory()) + Msg.GetStream()->Size()),
              *Exchange.Answer);
    EXPECT_TRUE(Exchange.ReadDeviceAnnouncement(Msg));
    EXPECT_EQ(Msg.GetBCDevice()->GetDID(), 7);

    // The plain client: no server carries the transfers.
    TVAQCommunicationClient Plain;
    EXPECT_FALSE(Plain.ReadDeviceAnnouncement(Msg));
    EXPECT_EQ(Plain.LastErrorText, u"Communication server not available");
    Platform::TMemoryStream Stream;
    Plain.LastErrorText.clear();
    EXPECT_EQ(Plain.SendNamedData(Stream, u"#Config"), CSNotAvailableMessage);
    EXPECT_EQ(Plain.LastErrorText, u"Communication server not available");
    EXPECT_EQ(Plain.ReceiveNamedData(Stream, u"/config/data"), CSNotAvailableMessage);
    EXPECT_EQ(Stream.Size(), 0);
}

} // namespace CSClientTests
