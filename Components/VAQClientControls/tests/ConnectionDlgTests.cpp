// The server connection dialogs over the client and a fake server: the form, the lists of both generations with the
// refresh every second, the selection kept across refreshes, showing and reading addresses, the server choice, and
// the client opening the dialog.
#include "Components/VAQClientControls/ConnectionDlg.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Messages.h"
#include "VAQClientComponent/tests/CSFakeServer.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace ConnectionDlgTests {
using namespace CSFake;
using namespace Vaqcslib_ns;
using VaqNetForms_ns::TVAQConnectionDlg;
using VaqNetForms_ns::TVAQConnectionDlgBase;
using VaqNetForms_ns::TVAQConnectionDlgV6;

// An older-generation record: sender, MAC/COM value, device id, project id, name, device flag.
TBytes Record(uint32_t IP, uint32_t MacCom, uint32_t DID, uint32_t PID, const std::string& Name, bool Device = true) {
    TBytes R(177, 0);
    auto LE = [&](size_t Offset, uint32_t V) {
        for (int I = 0; I < 4; ++I)
            R[Offset + size_t(I)] = uint8_t(V >> (8 * I));
    };
    LE(0, IP);
    LE(12, MacCom);
    LE(16, DID);
    LE(20, PID);
    std::copy_n(Name.begin(), std::min<size_t>(Name.size(), 10), R.begin() + 28);
    R[38] = Device ? 1 : 0;
    return R;
}

class ConnectionDlg : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCSTypes();
        Platform::SetMessageClock([this] { return Now; });
        Client = std::make_unique<TVAQCommunicationClient>(std::make_shared<TFakeFactory>(Script),
                                                           std::make_shared<TFakeProvisioner>());
        Client->SetLockDirectory(::testing::TempDir());
        Script->Replies["Command"] = Text(u"here");
        Client->ConnectServer();
        ASSERT_EQ(Client->GetStatus(), VaqNetDevice_ns::dcsDisconnected);
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override {
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        Platform::SetMessageClock(nullptr);
    }
    void Broadcast(const std::vector<std::pair<TBytes, uint32_t>>& Messages) {
        Script->Replies["BroadCastsV6"] = Data(V6ListBytes(Messages));
    }
    // One tick of the dialog's timer.
    void Tick() {
        Now += TVAQConnectionDlgBase::RefreshIntervalMs;
        Platform::ProcessMessages();
    }
    static QStringList Column(TVAQConnectionDlgBase& Dlg, int Column) {
        QStringList Texts;
        for (int Row = 0; Row < Dlg.DeviceList()->topLevelItemCount(); ++Row)
            Texts << Dlg.DeviceList()->topLevelItem(Row)->text(Column);
        return Texts;
    }
    static QStringList Row(TVAQConnectionDlgBase& Dlg, int Row) {
        QStringList Texts;
        QTreeWidgetItem* Item = Dlg.DeviceList()->topLevelItem(Row);
        for (int Column = 0; Item != nullptr && Column < Dlg.DeviceList()->columnCount(); ++Column)
            Texts << Item->text(Column);
        return Texts;
    }
    static int Selected(TVAQConnectionDlgBase& Dlg) {
        const auto Items = Dlg.DeviceList()->selectedItems();
        return Items.isEmpty() ? -1 : Dlg.DeviceList()->indexOfTopLevelItem(Items.front());
    }
    template <class T>
    static T* Child(QWidget& Dlg, const char* Name) {
        T* Found = Dlg.findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(Found, nullptr) << Name;
        return Found;
    }

    std::shared_ptr<TServerScript> Script = std::make_shared<TServerScript>();
    std::unique_ptr<TVAQCommunicationClient> Client;
    TMessageIds Messages;
    int64_t Now = 1000;
};

TEST_F(ConnectionDlg, V6FormListsDevicesAndDropsTheRest) {
    Broadcast({{DeviceDatagram(0x0A0B0C, 3, 0x41424344, 20, u"HWA", u"Desk"), 0xC0A80105},
               {{0xFE, 0x00, 0x00, 0x02, 0x01}, 0xC0A80106},
               {DeviceDatagram(0x112233, 4, 0x41424344, 21, u"HWB", u"Rack"), 0xC0A80107}});
    TVAQConnectionDlgV6 Dlg(Client.get());
    Dlg.show();
    EXPECT_EQ(Dlg.windowTitle(), "VAQ Connection Dialog");
    EXPECT_EQ(Dlg.size(), QSize(591, 401));
    QHeaderView* Header = Dlg.DeviceList()->header();
    const std::vector<std::pair<QString, int>> Columns = {{"Project ID", 60},  {"Device ID", 60}, {"Hardware Name", 90},
                                                          {"Device Name", 90}, {"IP Addr", 90},   {"Serial No", 60}};
    ASSERT_EQ(Dlg.DeviceList()->columnCount(), 6);
    for (int I = 0; I < 6; ++I) {
        EXPECT_EQ(Dlg.DeviceList()->headerItem()->text(I), Columns[size_t(I)].first);
        // The given width, or the caption's own where that needs more.
        EXPECT_EQ(Header->sectionSize(I), std::max(Columns[size_t(I)].second, Header->sectionSizeHint(I))) << I;
        EXPECT_GE(Header->sectionSize(I), Header->fontMetrics().horizontalAdvance(Columns[size_t(I)].first)) << I;
    }
    EXPECT_FALSE(Header->sectionsClickable());
    EXPECT_FALSE(Child<QWidget>(Dlg, "PanelServer")->isVisible()) << "no remote servers";
    EXPECT_EQ(Dlg.findChild<QRadioButton*>("COMPortRadio"), nullptr);
    EXPECT_EQ(Row(Dlg, 0), QStringList({"ABCD", "3", "HWA", "Desk", "192.168.1.5", "0A0B0C"}));
    EXPECT_EQ(Row(Dlg, 1), QStringList({"ABCD", "4", "HWB", "Rack", "192.168.1.7", "112233"}));
    EXPECT_EQ(Dlg.Vector().Size(), 2u);

    // A category's device types exclude the rest at the next tick.
    Client->SetCategoryDeviceTypes(ccConfig, {21});
    Client->SetConnectionCategory(ccConfig);
    Tick();
    EXPECT_EQ(Column(Dlg, 3), QStringList({"Rack"}));
    EXPECT_EQ(Dlg.Vector().Size(), 1u);
    qttest::SaveScreenshot(Dlg, "connection-dialog-v6");

    // A refresh that raises an error is dropped (the rows stay); a failed read empties the list.
    Script->Throws.insert("BroadCastsV6");
    Tick();
    EXPECT_EQ(Script->Calls["BroadCastsV6"], 3);
    EXPECT_EQ(Column(Dlg, 3), QStringList({"Rack"}));
    Script->Throws.clear();
    Script->Replies["BroadCastsV6"] = Data({}, csOK, csNoNewMessages);
    Tick();
    EXPECT_EQ(Dlg.DeviceList()->topLevelItemCount(), 0);
}

TEST_F(ConnectionDlg, SelectionFollowsItsDeviceAcrossRefreshes) {
    const auto A = std::make_pair(DeviceDatagram(0x00000A, 1, 0x41414141, 20, u"A", u"A"), 0x0A000001u);
    const auto B = std::make_pair(DeviceDatagram(0x00000B, 2, 0x41414141, 20, u"B", u"B"), 0x0A000002u);
    const auto C = std::make_pair(DeviceDatagram(0x00000C, 3, 0x41414141, 20, u"C", u"C"), 0x0A000003u);
    Broadcast({A, B, C});
    TVAQConnectionDlgV6 Dlg(Client.get());
    Dlg.show();
    QTreeWidget* List = Dlg.DeviceList();
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(List->topLevelItem(2)).center());
    EXPECT_EQ(Selected(Dlg), 2);
    Broadcast({B, C});
    Tick();
    EXPECT_EQ(Selected(Dlg), 1);
    EXPECT_EQ(List->selectedItems().front()->text(3), "C");
    // Its device gone: no row stays selected in its place.
    Broadcast({A, B});
    Tick();
    EXPECT_EQ(Selected(Dlg), -1);

    // Kind 1 with MAC 0: the first device with the ids; with a MAC, that device.
    Broadcast({A, B, std::make_pair(DeviceDatagram(0x00000D, 2, 0x41414141, 20, u"D", u"D"), 0x0A000004u)});
    Tick();
    TDeviceAddr Address;
    Address.CK = dckBroadcast;
    Address.PID = 0x41414141;
    Address.DID = 2;
    EXPECT_TRUE(Dlg.SetDeviceAddr(Address));
    EXPECT_EQ(Selected(Dlg), 1);
    Address.MAC = 0xFF00000D;
    EXPECT_TRUE(Dlg.SetDeviceAddr(Address));
    EXPECT_EQ(Selected(Dlg), 2);
    TDeviceAddr Chosen;
    Dlg.GetDeviceAddr(Chosen);
    EXPECT_EQ(Chosen.CK, dckBroadcast);
    EXPECT_EQ(Chosen.DID, 2u);
    EXPECT_EQ(Chosen.IP, 0x0A000004u);
    Address.DID = 9;
    EXPECT_FALSE(Dlg.SetDeviceAddr(Address));
    EXPECT_EQ(Selected(Dlg), -1);
}

TEST_F(ConnectionDlg, FixedAddressesAndTheServerChoice) {
    Broadcast({});
    TVAQConnectionDlgV6 Dlg(Client.get());
    TDeviceAddr Address;
    Address.CK = dckFixedIP;
    Address.IP = 0xC0A8010A;
    EXPECT_TRUE(Dlg.SetDeviceAddr(Address));
    EXPECT_TRUE(Child<QRadioButton>(Dlg, "FixedIPRadio")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(Dlg, "IPEdit")->text(), "192.168.1.10");
    Address.CK = dckCOMPort;
    EXPECT_FALSE(Dlg.SetDeviceAddr(Address));
    // Typed addresses: only a dotted IPv4 address counts, anything else gives no address.
    const std::vector<std::pair<QString, uint32_t>> Typed = {
        {"10.0.0.7", 0x0A000007}, {"", 0}, {QString(4096, 'x'), 0}, {"1.2.3", 0}, {"::1", 0}, {"1.2.3.256", 0}};
    for (const auto& [Text, IP] : Typed) {
        Child<QLineEdit>(Dlg, "IPEdit")->setText(Text);
        TDeviceAddr Read;
        Read.IP = 0x01010101;
        Dlg.GetDeviceAddr(Read);
        EXPECT_EQ(Read.CK, dckFixedIP);
        EXPECT_EQ(Read.IP, IP) << Text.left(10).toStdString();
    }

    // Remote servers allowed: the server panel shows; Connect with an empty name falls back to "Local".
    Client->Options.insert(dcoRemoteServerAllowed);
    Dlg.show();
    EXPECT_TRUE(Child<QWidget>(Dlg, "PanelServer")->isVisible());
    EXPECT_TRUE(Child<QRadioButton>(Dlg, "LocalServer")->isChecked());
    Script->RemoteResult = csClassNotRegistered;
    for (const QString& Name : {QString(), QString("1.2.3"), QString("::1"), QString(4096, 'h')}) {
        Messages.Ids.clear();
        Client->SetStatus(VaqNetDevice_ns::dcsDisconnected);
        Child<QLineEdit>(Dlg, "RemoteServerName")->setText(Name);
        QTest::mouseClick(Child<QPushButton>(Dlg, "ConnectBtn"), Qt::LeftButton);
        EXPECT_EQ(Messages.Ids, std::vector<uint32_t>({0xA1010002})) << Name.size();
        EXPECT_TRUE(Child<QRadioButton>(Dlg, "LocalServer")->isChecked());
        EXPECT_EQ(Client->GetServerName(), u"");
    }
    Script->RemoteResult = csOK;
    Child<QLineEdit>(Dlg, "RemoteServerName")->setText("hostB");
    QTest::mouseClick(Child<QPushButton>(Dlg, "ConnectBtn"), Qt::LeftButton);
    EXPECT_EQ(Client->GetServerName(), u"hostB");
    EXPECT_TRUE(Child<QRadioButton>(Dlg, "RemoteServer")->isChecked());
    QTest::mouseClick(Child<QRadioButton>(Dlg, "LocalServer"), Qt::LeftButton);
    EXPECT_EQ(Client->GetServerName(), u"");
}

TEST_F(ConnectionDlg, TheClientOpensTheDialogAndKeepsTheChoice) {
    Broadcast({{DeviceDatagram(0x00000A, 1, 0x41414141, 20, u"A", u"Alpha"), 0x0A000001u}});
    Client->SetDialogFactory(VaqNetForms_ns::MakeConnectionDialog);
    Client->DialogCaption = u"Choose the device";
    auto Answer = [](std::function<void(TVAQConnectionDlgBase&)> Act) {
        QTimer::singleShot(0, [Act] {
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (auto* Dlg = dynamic_cast<TVAQConnectionDlgBase*>(Window); Dlg != nullptr && Dlg->isVisible()) {
                    Act(*Dlg);
                    // A dialog the action did not close fails the test instead of waiting for ever.
                    if (Dlg->isVisible())
                        Dlg->done(99);
                }
        });
    };
    // OK without a selection: the address unchanged, and still kept as the last one.
    TDeviceAddr Address;
    Address.CK = dckBroadcast;
    Address.PID = 0x42424242;
    Address.DID = 8;
    QString Caption;
    Answer([&](TVAQConnectionDlgBase& Dlg) {
        Caption = Dlg.windowTitle();
        QTest::mouseClick(Dlg.findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(Client->ShowConnectionDialog(Address, false), 1);
    EXPECT_EQ(Caption, "Choose the device");
    EXPECT_EQ(Address.DID, 8u);
    EXPECT_EQ(Client->LastDeviceAddr.DID, 8u);
    EXPECT_EQ(Client->LastDeviceAddr.PID, 0x42424242u);

    // A double click on a device chooses it.
    Answer([&](TVAQConnectionDlgBase& Dlg) {
        QTreeWidget* List = Dlg.DeviceList();
        const QPoint At = List->visualItemRect(List->topLevelItem(0)).center();
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, At);
        QTest::mouseDClick(List->viewport(), Qt::LeftButton, {}, At);
    });
    EXPECT_EQ(Client->ShowConnectionDialog(Address, false), 1);
    EXPECT_EQ(Address.DID, 1u);
    EXPECT_EQ(Client->LastDeviceAddr.IP, 0x0A000001u);

    // Cancel keeps both.
    Address.DID = 8;
    Answer([&](TVAQConnectionDlgBase& Dlg) {
        QTest::mouseClick(Dlg.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(Client->ShowConnectionDialog(Address, true), 2);
    EXPECT_EQ(Address.DID, 8u);
    EXPECT_EQ(Client->LastDeviceAddr.DID, 1u);
}

TEST_F(ConnectionDlg, OlderGenerationRecords) {
    Script->Replies["BroadCasts"] =
        Data(BroadcastArray(177, {Record(0x0A000001, 254, 0x11, 0x41424344, "SerialDesk"),
                                  Record(0x0A000002, 255, 0x12, 0x41424344, "NetDesk"),
                                  Record(0x0A000003, 0x0A0B0C, 0x13, 0x41424344, "NoDevice", false),
                                  Record(0x0A000004, 3, 0x14, 0x41424344, "Com3")}));
    TVAQConnectionDlg Dlg(Client.get());
    Dlg.show();
    EXPECT_EQ(Dlg.size(), QSize(552, 401));
    const std::vector<std::pair<QString, int>> Columns = {
        {"Project ID", 70}, {"Device ID", 70}, {"Device Name", 85}, {"IP Addr/COM Port", 110}, {"Serial No", 80}};
    ASSERT_EQ(Dlg.DeviceList()->columnCount(), 5);
    for (int I = 0; I < 5; ++I) {
        EXPECT_EQ(Dlg.DeviceList()->headerItem()->text(I), Columns[size_t(I)].first);
        EXPECT_EQ(Dlg.DeviceList()->header()->sectionSize(I),
                  std::max(Columns[size_t(I)].second, Dlg.DeviceList()->header()->sectionSizeHint(I)));
    }
    EXPECT_EQ(Row(Dlg, 0), QStringList({"ABCD", "00000011", "SerialDesk", "COM254", ""}));
    EXPECT_EQ(Row(Dlg, 1), QStringList({"ABCD", "00000012", "NetDesk", "10.0.0.2", "0000FF"}));
    EXPECT_EQ(Row(Dlg, 2), QStringList({"ABCD", "00000014", "Com3", "COM3", ""}));
    EXPECT_EQ(Dlg.Records().size(), 3u);
    QComboBox* Combo = Child<QComboBox>(Dlg, "COMPortCombo");
    EXPECT_EQ(Combo->count(), 8);
    EXPECT_EQ(Combo->currentText(), "COM1");
    EXPECT_TRUE(Child<QRadioButton>(Dlg, "SelectionRadio")->isChecked());
    qttest::SaveScreenshot(Dlg, "connection-dialog-v4");

    TDeviceAddr Address;
    Address.CK = dckCOMPort;
    Address.SetCOMPort(3);
    EXPECT_TRUE(Dlg.SetDeviceAddr(Address));
    EXPECT_EQ(Combo->currentText(), "COM3");
    EXPECT_TRUE(Child<QRadioButton>(Dlg, "COMPortRadio")->isChecked());
    TDeviceAddr Read;
    Dlg.GetDeviceAddr(Read);
    EXPECT_EQ(Read.CK, dckCOMPort);
    EXPECT_EQ(Read.GetCOMPortNumber(), 3);

    TDeviceAddr ByIds;
    ByIds.CK = dckBroadcast;
    ByIds.PID = 0x41424344;
    ByIds.DID = 0x12;
    EXPECT_TRUE(Dlg.SetDeviceAddr(ByIds));
    EXPECT_EQ(Selected(Dlg), 1);
    Dlg.GetDeviceAddr(Read);
    EXPECT_EQ(Read.CK, dckBroadcast);
    EXPECT_EQ(Read.IP, 0x0A000002u);
    EXPECT_EQ(Read.MAC, 255u);
    EXPECT_EQ(Read.Name().GetText(), u"NetDesk");
}

} // namespace ConnectionDlgTests
