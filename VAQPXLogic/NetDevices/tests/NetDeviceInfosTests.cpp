// The network device list controller against a fake discovery (one case against the real discovery object): options,
// refresh, filter, discovery requests, cells, pictures, the add action, the address selection and hostile records.
#include "Platform/Threads.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/NetDevices/EditControllerNetDeviceInfos.h"
#include "VAQPXLogic/NetDevices/NetDevicesControllerClasses.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQTextCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace NetDeviceInfosTests {

using namespace Pxd_ns;
using VaqNetDevice_ns::TDeviceInfoMap;
using VaqNetDevice_ns::TVAQDeviceInfo;

class TFakeDiscovery : public INetDeviceSource {
public:
    int32_t GetDeviceInfos(TDeviceInfoMap& Out) override {
        ++Copies;
        Out = Devices;
        return int32_t(Out.size());
    }
    bool IsWebServiceAvailable() override { return Web; }
    UnicodeString GetWebServiceStatusText() override { return Web ? u"OK" : u"VAQ Web-Service not available"; }
    bool SetUserAddedDeviceInfo(const TVAQDeviceInfo& Info) override {
        Added.push_back(Info);
        return Accept;
    }
    TDeviceInfoMap Devices;
    std::vector<TVAQDeviceInfo> Added;
    bool Web = true;
    bool Accept = true;
    int Copies = 0;
};

// The application: its window records the discovery requests.
class TTestApp : public Vaqapp::TVAQAppBase {
public:
    TTestApp() : Vaqapp::TVAQAppBase(0) { Init(this, Vaqapp::IVAQApp::GetServiceID()); }
    ~TTestApp() override { Shutdown(this, Vaqapp::IVAQApp::GetServiceID()); }
    bool HandleAppMessage(Vaqapp::TVAQAppMessage& Message) override {
        if (Message.Msg == VaqNetDevice_ns::VAQ_WM_DISCOVERY_CLIENT)
            Requests.push_back(int(Message.WParam));
        return false;
    }
    std::vector<int> Requests;
};

// The action parameters are properties: their static parts live while a test runs.
struct NetDevicesParts : proptest::TPropertyPartsTest {
    NetDevicesParts() : proptest::TPropertyPartsTest([]() noexcept { return int32_t(0); }, "") {}
};

TVAQDeviceInfo Device(const char16_t* Address, int32_t Kind = 5, uint32_t PID = 0x41424344, int32_t DID = 1) {
    TVAQDeviceInfo Info;
    Info.SetConnectionKind(Kind);
    Info.SetIPAddress(Address);
    Info.SetProjectID(int32_t(PID));
    Info.SetDeviceID(DID);
    Info.SetHardwareName(u"HW");
    Info.SetDeviceName(u"Dev");
    Info.SetSerialNumber(u"SN1");
    Info.SetDeviceType(20);
    Info.SetFirmwareVersion(0x05060708);
    Info.SetService(VaqNetDevice_ns::dsHttps, 443, true);
    Info.UpdateChangeSignature();
    return Info;
}

class NetDevicesTest : public NetDevicesParts {
protected:
    void SetUp() override {
        NetDevicesParts::SetUp();
        Platform::SetMainThread();
        EC_ns::SetECApplication(&App);
        Controller = std::make_unique<TEditControllerNetDeviceInfos>(nullptr, nullptr);
        Controller->Initialize();
        Controller->SetDeviceSource(&Fake);
        Fake.Devices[u"10.0.0.1"] = Device(u"10.0.0.1");
        Fake.Devices[u"10.0.0.2"] = Device(u"10.0.0.2", 5, 0x41424344, 2);
    }
    void TearDown() override {
        Controller.reset();
        EC_ns::SetECApplication(nullptr);
        NetDevicesParts::TearDown();
    }
    // Discovery's change message as the application dispatches it.
    void Changed() { App.DispatchMsg(VAQ_WM_NETDEVICES_CHANGED, WPARAM(&Fake), 0); }
    void Show() {
        ASSERT_TRUE(Controller->SetEditMode(EC_ns::cmEdit));
        Changed();
    }
    int32_t RowOf(const char16_t* Key) {
        for (int32_t Row = 0; Row < Controller->GetObjectCount(); ++Row)
            if (auto* Ident = dynamic_cast<TBUnitItemIdent*>(Controller->GetObjectAt(Row)))
                if (Ident->GetTravelText() == Key)
                    return Row;
        return -1;
    }
    UnicodeString Cell(const char16_t* Key, int32_t Column) {
        return Controller->GetCellText(Controller->GetObjectAt(RowOf(Key)), Column);
    }

    TTestApp App;
    TFakeDiscovery Fake;
    std::unique_ptr<TEditControllerNetDeviceInfos> Controller;
};

TEST_F(NetDevicesTest, KindOptionsAndRegistration) {
    EXPECT_EQ(Controller->GetKind(), 0x01120087u);
    EXPECT_TRUE(Controller->EnabledActions().test(EC_ns::ecaAdd));
    EXPECT_TRUE(Controller->GetOption(5));
    EXPECT_TRUE(Controller->GetOption(15));
    EXPECT_FALSE(Controller->GetOption(3));
    EXPECT_EQ(Controller->GetEditMode(), EC_ns::cmOff);
    // The factory makes the class by its kind.
    RegisterNetDevicesControllerClasses();
    std::unique_ptr<EC_ns::IVAQEditController> Made(
        TPXCtrlFactory::Instance().Create(nullptr, EditControllerNetDeviceInfosKind, nullptr));
    ASSERT_NE(Made, nullptr);
    EXPECT_NE(dynamic_cast<TEditControllerNetDeviceInfos*>(Made.get()), nullptr);
}

TEST_F(NetDevicesTest, RefreshCoalescesAndFollowsTheMode) {
    // Shown: discovery is asked for once, and withdrawn when hidden.
    Show();
    EXPECT_EQ(App.Requests, std::vector<int>({1}));
    ASSERT_EQ(Controller->GetObjectCount(), 3); // two devices and the add row
    EXPECT_TRUE(Controller->IsObjectHidden(2));
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(2), 0), u"Double click here to add Device ...");

    // Three changes waiting make one refresh.
    const uint32_t Before = Controller->GetReloadCount();
    int Updates = 0;
    Controller->OnDevicesUpdated = [&](TEditControllerNetDeviceInfos*) { ++Updates; };
    for (int I = 0; I < 3; ++I)
        ::PostMessage(Controller->GetMessageWindow(), VAQ_WM_NETDEVICES_CHANGED, WPARAM(&Fake), 0);
    Platform::ProcessMessages();
    EXPECT_EQ(Controller->GetReloadCount(), Before + 1);
    EXPECT_EQ(Updates, 1);

    // While the context is being set nothing is refreshed.
    Controller->SetStatesIntern(EC_ns::ecsSettingContext, true);
    Changed();
    Controller->SetStatesIntern(EC_ns::ecsSettingContext, false);
    EXPECT_EQ(Controller->GetReloadCount(), Before + 1);

    // Hidden: the map is copied, the rows stay.
    ASSERT_TRUE(Controller->SetEditMode(EC_ns::cmOff));
    EXPECT_EQ(App.Requests, std::vector<int>({1, 0}));
    const int32_t Rows = Controller->GetObjectCount();
    Fake.Devices[u"10.0.0.3"] = Device(u"10.0.0.3", 5, 1, 3);
    Changed();
    EXPECT_EQ(Controller->Devices().size(), 3u);
    EXPECT_EQ(Controller->GetObjectCount(), Rows);
    EXPECT_EQ(Updates, 1);
}

TEST_F(NetDevicesTest, TypeFilter) {
    Fake.Devices[u"10.0.0.3"] = Device(u"10.0.0.3", 5, 1, 3);
    Fake.Devices[u"10.0.0.3"].SetDeviceType(8);
    Fake.Devices[u"10.0.0.4"] = Device(u"10.0.0.4", 5, 1, 4);
    Fake.Devices[u"10.0.0.4"].SetDeviceType(21);
    const std::set<int32_t> Types{20, 21};
    EXPECT_TRUE(Controller->SetDeviceTypeFilter(true, &Types));
    EXPECT_FALSE(Controller->SetDeviceTypeFilter(true, &Types));
    Show();
    EXPECT_EQ(Controller->Devices().size(), 3u);
    EXPECT_EQ(RowOf(u"10.0.0.3"), -1);
    EXPECT_NE(RowOf(u"10.0.0.4"), -1);
    EXPECT_TRUE(Controller->SetDeviceTypeFilter(false, &Types));
    EXPECT_TRUE(Controller->SetDeviceTypeFilter(false, nullptr));
    Changed();
    EXPECT_NE(RowOf(u"10.0.0.3"), -1);
}

TEST_F(NetDevicesTest, CellsHintsAndPictures) {
    TVAQDeviceInfo& First = Fake.Devices[u"10.0.0.1"];
    First.SetVersionsDocument(R"({"firmware":{"image_version":"7.1.0-rc2"}})");
    First.SetHostName(u"dev1.local");
    TVAQDeviceInfo Disabled = Device(u"10.0.0.9");
    Disabled.SetHttpErrorCount(3);
    Fake.Devices[u"10.0.0.9"] = Disabled;
    TVAQDeviceInfo Almost = Device(u"10.0.0.8");
    Almost.SetHttpErrorCount(2);
    Fake.Devices[u"10.0.0.8"] = Almost;
    Show();
    const std::vector<UnicodeString> Expected = {
        u"ABCD", u"HW", u"Dev", u"SN1", Device(u"x").GetDeviceTypeName(), u"7.1.0-rc2", u"", u"10.0.0.1"};
    for (int32_t Column = 0; Column < 8; ++Column)
        EXPECT_EQ(Cell(u"10.0.0.1", Column), Expected[size_t(Column)]) << Column;
    EXPECT_EQ(Cell(u"10.0.0.2", 5), u"5.6.7.8");
    EXPECT_EQ(Cell(u"10.0.0.1", 8), u"COL UNKNOWN");
    EXPECT_EQ(Cell(u"10.0.0.9", 3), u"ERROR");
    EXPECT_EQ(Cell(u"10.0.0.9", 4), u"(LOCAL DISABLED)");
    EXPECT_EQ(Cell(u"10.0.0.8", 3), u"SN1");
    EXPECT_EQ(Controller->GetHintText(Controller->GetObjectAt(RowOf(u"10.0.0.1")), 7), u"https://dev1.local");

    // A row whose device discovery no longer lists.
    TBUnitItemIdent Gone;
    Gone.SetTravelText(u"10.0.0.77");
    EXPECT_EQ(Controller->GetCellText(&Gone, 1), u"NODATA");
    EXPECT_EQ(Controller->GetIndexHook(&Gone, 6), -1);

    // The web-state picture: HTTPS with web service 0, else HTTP 1, else 3; 4 more for a user-added device.
    struct TCase {
        bool Https, Http, Web, User;
        int32_t Index;
    };
    const TCase Cases[] = {{true, false, true, false, 0},  {true, true, false, false, 1},
                           {false, false, true, false, 3}, {true, true, false, true, 5},
                           {true, false, true, true, 4},   {false, false, false, true, 7}};
    for (const TCase& Case : Cases) {
        TVAQDeviceInfo Info = Device(u"10.0.1.1");
        Info.SetService(VaqNetDevice_ns::dsHttps, 0, false);
        if (Case.Https)
            Info.SetService(VaqNetDevice_ns::dsHttps, 443, true);
        if (Case.Http)
            Info.SetService(VaqNetDevice_ns::dsHttp, 80, true);
        Info.SetUserAdded(Case.User);
        Fake.Devices = {{u"10.0.1.1", Info}};
        Fake.Web = Case.Web;
        Changed();
        Bo_ns::IVAQEditObject* Row = Controller->GetObjectAt(RowOf(u"10.0.1.1"));
        EXPECT_EQ(Controller->GetIndexHook(Row, 6), Case.Index) << Case.Index;
        EXPECT_EQ(Controller->GetIndexHook(Row, 5), -1);
        if (Case.Index == 5) {
            EXPECT_EQ(Controller->GetHintText(Row, 6), u"VAQ Web-Service not available\nUser Added Device");
        }
    }
}

TEST_F(NetDevicesTest, AddThroughTheAddRow) {
    Show();
    int Asked = 0;
    bool Answer = true;
    UnicodeString Port = u"443";
    bool PortAsNumber = true;
    Controller->OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t ActionID,
                                    EC_ns::TVAQEditCtrlDragObject* Parameters) {
        if (ActionID != EC_ns::ecaAdd)
            return true;
        ++Asked;
        Parameters->SetParameter(u"Address", u"127.0.0.7");
        if (PortAsNumber)
            Parameters->SetParameter(u"Port", int32_t(std::stoi(Port.ToUtf8())));
        else
            Parameters->SetParameter(u"Port", Port);
        Parameters->SetParameter(u"HttpsOn", true);
        Parameters->SetParameter(u"SslVerifyOn", true);
        return Answer;
    };
    int DeviceClicks = 0;
    Controller->OnDeviceDblClick = [&](TEditControllerNetDeviceInfos*, int32_t Row, int32_t Column) {
        ++DeviceClicks;
        EXPECT_EQ(Row, 0);
        EXPECT_EQ(Column, 4);
    };
    const int32_t AddRow = Controller->GetObjectCount() - 1;
    Controller->DoRowDblClick(AddRow, 0);
    ASSERT_EQ(Fake.Added.size(), 1u);
    const TVAQDeviceInfo& Added = Fake.Added[0];
    EXPECT_TRUE(Added.GetUserAdded());
    EXPECT_EQ(Added.GetConnectionKind(), 2);
    EXPECT_EQ(Added.GetIPAddress(), u"127.0.0.7");
    EXPECT_EQ(Added.GetHostName(), u"127.0.0.7");
    EXPECT_EQ(Added.GetServices(), std::vector<VaqNetDevice_ns::TVAQDeviceServiceInfo>({{2, 443}}));
    EXPECT_TRUE(Added.GetSslVerifyPeer());
    EXPECT_TRUE(Controller->GetLastAddError().empty());

    // The host's hook says no: nothing is added.
    Answer = false;
    Controller->DoRowDblClick(AddRow, 0);
    EXPECT_EQ(Fake.Added.size(), 1u);
    Answer = true;

    // Ports that are no port are refused with a line before discovery is asked.
    vaqtest::TLogCapture Log(0x102);
    for (const auto& [Text, Number] :
         std::vector<std::pair<UnicodeString, bool>>{{u"x", false}, {u"-1", true}, {u"70000", true}, {u"", false}}) {
        Port = Text;
        PortAsNumber = Number;
        Controller->DoRowDblClick(AddRow, 0);
        EXPECT_EQ(Fake.Added.size(), 1u) << Text.ToUtf8();
        EXPECT_NE(Controller->GetLastAddError().find(u"Invalid port"), UnicodeString::npos);
    }
    EXPECT_EQ(Log.With(u"TEditControllerNetDeviceInfos::AddDevice - Invalid port").size(), 4u);

    // Discovery refuses the device: the add fails and says why.
    Port = u"443";
    PortAsNumber = true;
    Fake.Accept = false;
    Controller->DoRowDblClick(AddRow, 0);
    EXPECT_EQ(Fake.Added.size(), 2u);
    EXPECT_NE(Controller->GetLastAddError().find(u"was not added"), UnicodeString::npos);

    // A device row goes to the host's hook; without it nothing happens.
    Controller->DoRowDblClick(0, 4);
    EXPECT_EQ(DeviceClicks, 1);
    Controller->OnDeviceDblClick = nullptr;
    Controller->DoRowDblClick(AddRow, 0);
    EXPECT_EQ(Asked, 7);
}

TEST_F(NetDevicesTest, SelectionByAddress) {
    TVAQDeviceInfo User = Device(u"10.0.0.5", 2, 0, 0);
    User.SetHostName(u"console.local");
    Fake.Devices[u"10.0.0.5"] = User;
    Fake.Devices[u"name.local"] = Device(u"name.local", 5, 7, 7);
    Show();
    vaqtest::TLogCapture Log(0x102);
    Vaqcslib_ns::TDeviceAddr Address;
    EXPECT_FALSE(Controller->GetSelectedAddress(Address));
    EXPECT_FALSE(Controller->GetSelectedDeviceInfo().has_value());

    Address.CK = Vaqcslib_ns::dckMDNS;
    Address.PID = 0x41424344;
    Address.DID = 2;
    EXPECT_TRUE(Controller->SelectAddress(Address));
    EXPECT_EQ(Controller->GetSelectedIndex(), RowOf(u"10.0.0.2"));
    EXPECT_EQ(Log.With(u"TEditControllerNetDeviceInfos::SelectAddress(ABCD/0.0.0.0) - Count(4) Found(true) "
                       u"Changed(true) ControllerMode(0) Visible(true)")
                  .size(),
              1u);
    // The selected device again: found, nothing changes.
    int Notices = 0;
    Controller->OnSelectionChanged = [&](EC_ns::TVAQEditControllerBase*) { ++Notices; };
    EXPECT_TRUE(Controller->SelectAddress(Address));
    EXPECT_EQ(Notices, 0);

    Vaqcslib_ns::TDeviceAddr ByIP;
    ByIP.CK = Vaqcslib_ns::dckFixedIP;
    Vaqutil_ns::StrToIP4(std::u16string_view(u"10.0.0.5"), ByIP.IP);
    EXPECT_TRUE(Controller->SelectAddress(ByIP));
    EXPECT_EQ(Controller->GetSelectedIndex(), RowOf(u"10.0.0.5"));
    Vaqcslib_ns::TDeviceAddr Got;
    EXPECT_TRUE(Controller->GetSelectedAddress(Got));
    EXPECT_EQ(Got.CK, 2);
    EXPECT_EQ(Got.IP, ByIP.IP);
    EXPECT_EQ(Got.Server().GetText(), u"console.local");

    // A COM port names no network device.
    Vaqcslib_ns::TDeviceAddr Com;
    Com.CK = Vaqcslib_ns::dckCOMPort;
    EXPECT_FALSE(Controller->SelectAddress(Com));
    EXPECT_EQ(Controller->GetSelectedIndex(), RowOf(u"10.0.0.5"));

    // An address text that is no IPv4 address: false, the other fields filled.
    Address.PID = 7;
    Address.DID = 7;
    EXPECT_TRUE(Controller->SelectAddress(Address));
    EXPECT_FALSE(Controller->GetSelectedAddress(Got));
    EXPECT_EQ(Got.PID, 7u);
    EXPECT_EQ(Got.CK, 5);

    // Not visible: nothing is selected.
    Controller->OnIsViewVisible = [] { return false; };
    EXPECT_FALSE(Controller->SelectAddress(ByIP));
}

TEST_F(NetDevicesTest, SelectedRecordOutlivesTheReload) {
    Show();
    ASSERT_TRUE(Controller->SelectIndex(RowOf(u"10.0.0.2")));
    const std::optional<TVAQDeviceInfo> Kept = Controller->GetSelectedDeviceInfo();
    ASSERT_TRUE(Kept.has_value());
    Fake.Devices.clear();
    Changed();
    EXPECT_EQ(Kept->GetIPAddress(), u"10.0.0.2");
    EXPECT_FALSE(Controller->GetSelectedDeviceInfo().has_value());
    // The selection follows its device across reloads.
    Fake.Devices[u"10.0.0.1"] = Device(u"10.0.0.1");
    Fake.Devices[u"10.0.0.2"] = Device(u"10.0.0.2");
    Changed();
    ASSERT_TRUE(Controller->SelectIndex(RowOf(u"10.0.0.2")));
    Fake.Devices[u"10.0.0.0"] = Device(u"10.0.0.0");
    Changed();
    EXPECT_EQ(Controller->GetSelectedIndex(), RowOf(u"10.0.0.2"));
}

TEST_F(NetDevicesTest, HostileRecordsAndParameters) {
    TDeviceInfoMap Many;
    for (int I = 0; I < 1000; ++I) {
        TVAQDeviceInfo Info = Device(u"", 5, uint32_t(I), I);
        Info.SetIPAddress(UnicodeString(u"10.1.") + UnicodeString::FromUtf8(std::to_string(I / 250)) + u"." +
                          UnicodeString::FromUtf8(std::to_string(I % 250)));
        Many[Info.GetIPAddress()] = Info;
    }
    TVAQDeviceInfo Odd = Device(u"10.2.0.1", 5, 0, 1);
    Odd.SetHardwareName(UnicodeString(u"a\x01\x1b\nb") + UnicodeString(std::u16string(65536, u'x')));
    Odd.SetVersionsDocument("{\"firmware\": [1, 2");
    Many[u"10.2.0.1"] = Odd;
    Fake.Devices = Many;
    Show();
    EXPECT_EQ(Controller->GetObjectCount(), 1002);
    const int32_t Row = RowOf(u"10.2.0.1");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(Row), 0), u"");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(Row), 1).size(), 65541u);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(Row), 5), u"5.6.7.8");

    // Parameters without keys or of the wrong types are refused.
    int Case = 0;
    Controller->OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t, EC_ns::TVAQEditCtrlDragObject* P) {
        if (Case == 1) {
            P->SetParameter(u"Address", int32_t(5));
            P->SetParameter(u"Port", true);
        } else if (Case == 2) {
            P->SetParameter(u"Port", static_cast<void*>(P));
        }
        return true;
    };
    Controller->OnDeviceDblClick = [](TEditControllerNetDeviceInfos*, int32_t, int32_t) {};
    for (Case = 0; Case < 3; ++Case)
        Controller->DoRowDblClick(Controller->GetObjectCount() - 1, 0);
    EXPECT_TRUE(Fake.Added.empty());
}

// The real discovery object: an add reaches its user-added list, and its devices become rows.
TEST_F(NetDevicesParts, AddsThroughTheDiscoveryObject) {
    const std::string Dir = (std::filesystem::temp_directory_path() / "vaqnetdev-XXXXXX").string();
    std::string Made = Dir;
    ASSERT_NE(::mkdtemp(Made.data()), nullptr);
    ::setenv("VAQ_SETTINGS_DIR", Made.c_str(), 1);
    Platform::SetMainThread();
    {
        TTestApp App;
        EC_ns::SetECApplication(&App);
        VaqNetDevice_ns::TVAQNet_DeviceInfos Discovery(nullptr, nullptr, nullptr);
        TNetDeviceDiscoverySource Source(&Discovery);
        TEditControllerNetDeviceInfos Controller(nullptr, nullptr);
        Controller.Initialize();
        Controller.SetDeviceSource(&Source);
        ASSERT_TRUE(Controller.SetEditMode(EC_ns::cmEdit));
        Controller.OnBeginAction = [](EC_ns::TVAQEditControllerBase*, int32_t, EC_ns::TVAQEditCtrlDragObject* P) {
            P->SetParameter(u"Address", u"127.0.0.7");
            P->SetParameter(u"Port", int32_t(80));
            P->SetParameter(u"HttpsOn", false);
            P->SetParameter(u"SslVerifyOn", true);
            return true;
        };
        Controller.OnDeviceDblClick = [](TEditControllerNetDeviceInfos*, int32_t, int32_t) {};
        Controller.DoRowDblClick(Controller.GetObjectCount() - 1, 0);
        App.DispatchMsg(VAQ_WM_NETDEVICES_CHANGED, WPARAM(&Discovery), 0);
        ASSERT_EQ(Controller.GetObjectCount(), 2);
        EXPECT_EQ(Controller.GetCellText(Controller.GetObjectAt(0), 7), u"127.0.0.7");
        EXPECT_EQ(Controller.GetIndexHook(Controller.GetObjectAt(0), 6), 5);
        // An address that is no IPv4 address is refused by discovery.
        Controller.OnBeginAction = [](EC_ns::TVAQEditControllerBase*, int32_t, EC_ns::TVAQEditCtrlDragObject* P) {
            P->SetParameter(u"Address", u"not an address");
            P->SetParameter(u"Port", int32_t(80));
            return true;
        };
        Controller.DoRowDblClick(Controller.GetObjectCount() - 1, 0);
        EXPECT_NE(Controller.GetLastAddError().find(u"was not added"), UnicodeString::npos);
        EC_ns::SetECApplication(nullptr);
    }
    ::unsetenv("VAQ_SETTINGS_DIR");
    std::error_code Error;
    std::filesystem::remove_all(Made, Error);
}

} // namespace NetDeviceInfosTests
