// The program's port to the communication-server client over the real client: the device choice with its caption
// and last address, the transfer state, and the transfers answering "not available" without a server.
#include "Plexor/PXCommunicationClient.h"

#include "Platform/Streams.h"
#include "VAQClientComponent/tests/CSFakeServer.h"

#include <gtest/gtest.h>

namespace PXCommunicationClientTests {
using namespace CSFake;
using Plexor_ns::IPXCommunicationClient;
using Plexor_ns::TPXCommunicationClient;

// A dialog that shows nothing: it records what it was given and answers as told.
struct TChoice {
    UnicodeString Caption;
    std::vector<uint32_t> Shown; // the project id of each address it was asked to show
    bool CanShow = false;
    int32_t Result = 1;
    uint32_t ChosenIP = 0x0A000005;
};

class TScriptedDialog : public ICSConnectionDialog {
public:
    explicit TScriptedDialog(TChoice& Choice) : FChoice(Choice) {}
    void SetCaption(const UnicodeString& Caption) override { FChoice.Caption = Caption; }
    bool SetDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) override {
        FChoice.Shown.push_back(Address.PID);
        return FChoice.CanShow;
    }
    void GetDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) override {
        Address.CK = Vaqcslib_ns::dckFixedIP;
        Address.IP = FChoice.ChosenIP;
    }
    int32_t Execute() override { return FChoice.Result; }

private:
    TChoice& FChoice;
};

TEST(PXCommunicationClient, DeviceChoiceThroughTheClientsDialog) {
    Vaqcslib_ns::RegisterCSTypes();
    auto Script = std::make_shared<TServerScript>();
    Script->Replies["Command"] = Text(u"here");
    TVAQCommunicationClient Client(std::make_shared<TFakeFactory>(Script), std::make_shared<TFakeProvisioner>());
    Client.SetLockDirectory(::testing::TempDir());
    Client.ConnectServer();
    ASSERT_EQ(Client.GetStatus(), dcsDisconnected);
    TChoice Choice;
    Client.SetDialogFactory([&](TVAQCommunicationClient& Owner, bool V6) {
        EXPECT_EQ(&Owner, &Client);
        EXPECT_TRUE(V6);
        return std::make_unique<TScriptedDialog>(Choice);
    });
    Client.LastDeviceAddr.PID = 77;
    TPXCommunicationClient Port(Client);
    IPXCommunicationClient& App = Port;

    App.SetDialogCaption(u"Load from device");
    Vaqcslib_ns::TDeviceAddr Address;
    Address.PID = 5;
    EXPECT_EQ(App.SelectDevice(Address, 1), 1);
    EXPECT_EQ(Choice.Caption, u"Load from device");
    EXPECT_EQ(Choice.Shown, std::vector<uint32_t>({5, 77})) << "the last address when the given one is not listed";
    EXPECT_EQ(Address.IP, 0x0A000005u);
    EXPECT_EQ(Client.LastDeviceAddr.IP, 0x0A000005u);
    EXPECT_EQ(Client.LastDeviceAddr.CK, Vaqcslib_ns::dckFixedIP);

    // Flags 0: no second try; Cancel keeps both addresses.
    Choice.Shown.clear();
    Choice.Result = 2;
    Choice.ChosenIP = 1;
    EXPECT_EQ(App.SelectDevice(Address, 0), 2);
    EXPECT_EQ(Choice.Shown, std::vector<uint32_t>({5}));
    EXPECT_EQ(Client.LastDeviceAddr.IP, 0x0A000005u);
}

TEST(PXCommunicationClient, TransfersWithoutServerAndTheirState) {
    Vaqcslib_ns::RegisterCSTypes();
    TVAQCommunicationClient Client;
    TPXCommunicationClient Port(Client);
    IPXCommunicationClient& App = Port;

    Vaqcslib_ns::TDeviceAddr Address;
    EXPECT_EQ(App.SelectDevice(Address, 1), 2) << "no dialog to show";
    Client.SetStatus(dcsCOMInitializationFailed);
    EXPECT_EQ(App.SelectDevice(Address, 1), 7);

    int32_t DeviceID = -1, DeviceType = -1;
    UnicodeString ProjectID = u"none";
    EXPECT_FALSE(App.ReadDeviceAnnouncement(DeviceID, ProjectID, DeviceType));
    EXPECT_EQ(DeviceID, -1);
    EXPECT_EQ(App.GetLastErrorText(), u"Communication server not available");
    Vaqcslib_ns::VAQCANBlock Request, Reply;
    EXPECT_FALSE(App.RequestBlock(Request, Reply, 0xFFFFFFFF, 1000, 0x30000));
    Platform::TMemoryStream Stream;
    EXPECT_EQ(App.SendNamedData(Stream, u"#Config"), 0xA1010018u);
    EXPECT_EQ(App.ReceiveNamedData(Stream, u"/config/data"), 0xA1010018u);

    App.SetEnabled(false);
    App.SetTransferActive(true);
    App.SetStatus(9);
    Client.DeviceMAC = 0x123456;
    int Progress = 0;
    App.SetProgressHandler([&](int32_t A, int32_t B, int32_t C) { Progress = A + B + C; });
    EXPECT_FALSE(Client.Enabled);
    EXPECT_TRUE(App.IsTransferActive());
    EXPECT_EQ(Client.StatusWord, 9u);
    EXPECT_EQ(App.GetMACAddress(), 0x123456u);
    ASSERT_TRUE(Client.DCCProgress);
    Client.DCCProgress(1, 2, 3);
    EXPECT_EQ(Progress, 6);
}

} // namespace PXCommunicationClientTests
