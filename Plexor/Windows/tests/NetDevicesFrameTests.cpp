// The network devices frame over a fake discovery: columns and pictures, the search panel, the address as a link
// (cursor, click, pixels), the hooks for the host, the add row and a refused add, and its screenshot.
#include "Plexor/Windows/PXNetDevicesFrame.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQClientComponent/DeviceUrls.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/NetDevices/EditControllerNetDeviceInfos.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>

namespace netdevicesframetests {

namespace {

using namespace Plexor_ns;
using Pxd_ns::TEditControllerNetDeviceInfos;
using VaqNetDevice_ns::TDeviceInfoMap;
using VaqNetDevice_ns::TVAQDeviceInfo;

class TFakeDiscovery : public Pxd_ns::INetDeviceSource {
public:
    int32_t GetDeviceInfos(TDeviceInfoMap& Out) override {
        Out = Devices;
        return int32_t(Out.size());
    }
    bool IsWebServiceAvailable() override { return true; }
    UnicodeString GetWebServiceStatusText() override { return u"OK"; }
    bool SetUserAddedDeviceInfo(const TVAQDeviceInfo& Info) override {
        Added.push_back(Info);
        return Accept;
    }
    TDeviceInfoMap Devices;
    std::vector<TVAQDeviceInfo> Added;
    bool Accept = true;
};

class TTestApp : public Vaqapp::TVAQAppBase {
public:
    TTestApp() : Vaqapp::TVAQAppBase(0) { Init(this, Vaqapp::IVAQApp::GetServiceID()); }
    ~TTestApp() override { Shutdown(this, Vaqapp::IVAQApp::GetServiceID()); }
};

TVAQDeviceInfo Device(const char16_t* Address, bool Https = true) {
    TVAQDeviceInfo Info;
    Info.SetConnectionKind(5);
    Info.SetIPAddress(Address);
    Info.SetHostName(UnicodeString(u"dev-") + UnicodeString(Address).substr(UnicodeString(Address).size() - 1) +
                     u".local");
    Info.SetProjectID(0x41424344);
    Info.SetHardwareName(u"NA2");
    Info.SetDeviceName(u"Studio");
    Info.SetSerialNumber(u"1234");
    Info.SetDeviceType(20);
    Info.SetFirmwareVersion(0x05060708);
    Info.SetService(Https ? VaqNetDevice_ns::dsHttps : VaqNetDevice_ns::dsHttp, Https ? 443 : 80, true);
    return Info;
}

struct NetDevicesFrame : proptest::TPropertyPartsTest {
    NetDevicesFrame() : proptest::TPropertyPartsTest([]() noexcept { return int32_t(0); }, "") {}
    void SetUp() override {
        proptest::TPropertyPartsTest::SetUp();
        App = std::make_unique<TTestApp>();
        EC_ns::SetECApplication(App.get());
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        Frame = TVAQNetDevicesFrame::Create(nullptr);
        Frame->Controller().SetDeviceSource(&Fake);
        Frame->resize(701, 300);
    }
    void TearDown() override {
        TBaseFrame::FreeFrame(Frame);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        EC_ns::SetECApplication(nullptr);
        App.reset();
        proptest::TPropertyPartsTest::TearDown();
    }
    void Changed() { App->DispatchMsg(Pxd_ns::VAQ_WM_NETDEVICES_CHANGED, WPARAM(&Fake), 0); }
    // The frame shown and working, as its host leaves it.
    void ShowWorking() {
        Frame->show();
        Frame->EnableFrame();
        Frame->RefreshDeviceList();
        QCoreApplication::processEvents();
    }
    QRect CellRect(int32_t Row, int32_t Column) {
        auto* Visualizer = dynamic_cast<Vaqtree_ns::TVAQTreeVisualizer*>(Frame->Controller().GetVisualizer());
        return Frame->Tree()->CellRect(Visualizer->NodeOfRow(Row), Column);
    }

    std::unique_ptr<TTestApp> App;
    mainwindowtest::TScriptedMessages Messages;
    TFakeDiscovery Fake;
    TVAQNetDevicesFrame* Frame = nullptr;
};

} // namespace

TEST_F(NetDevicesFrame, ColumnsPicturesAndSearchPanel) {
    QHeaderView* Header = Frame->Tree()->header();
    const std::vector<std::pair<QString, int>> Expected = {
        {"Project ID", 60},  {"Hardware Name", 90}, {"Device Name", 75}, {"Serialnumber", 80},
        {"Device Type", 85}, {"FW-Version", 90},    {"HTTP/S", 55},      {"Address", 90}};
    ASSERT_EQ(Header->count(), 8);
    for (int Column = 0; Column < 8; ++Column) {
        EXPECT_EQ(Frame->Tree()->model()->headerData(Column, Qt::Horizontal).toString(),
                  Expected[size_t(Column)].first);
        // The given width, or the caption's own where that needs more ("Hardware Name" is not clipped).
        EXPECT_EQ(Header->sectionSize(Column),
                  std::max(Expected[size_t(Column)].second, Header->sectionSizeHint(Column)));
        EXPECT_GE(Header->sectionSize(Column), Header->fontMetrics().horizontalAdvance(Expected[size_t(Column)].first));
    }
    ASSERT_EQ(TVAQNetDevicesFrame::Pictures().size(), 8u);
    for (const QPixmap& Picture : TVAQNetDevicesFrame::Pictures()) {
        EXPECT_EQ(Picture.size(), QSize(32, 16));
        EXPECT_EQ(Picture.toImage().pixelColor(0, 0).alpha(), 0); // the magenta corner is transparent
    }
    EXPECT_EQ(FrameClasses().Find(u"TVAQNetDevicesFrame"), TVAQNetDevicesFrame::FrameClass());

    // Nothing known: the panel shows, and goes at the next reload even while nothing is known.
    EXPECT_TRUE(Frame->SearchPanel()->isHidden());
    ShowWorking();
    EXPECT_EQ(Frame->SearchPanel()->text(), "Searching devices ...");
    EXPECT_TRUE(Frame->SearchPanel()->isVisible());
    int Updates = 0;
    Frame->OnDeviceInfosUpdate = [&](TEditControllerNetDeviceInfos*) {
        ++Updates;
        EXPECT_TRUE(Frame->SearchPanel()->isVisible()); // the hook runs before the panel goes
    };
    Changed();
    EXPECT_EQ(Updates, 1);
    EXPECT_FALSE(Frame->SearchPanel()->isVisible());
}

TEST_F(NetDevicesFrame, AddressIsALink) {
    Fake.Devices = {{u"10.0.0.1", Device(u"10.0.0.1")}, {u"10.0.0.2", Device(u"10.0.0.2", false)}};
    std::vector<UnicodeString> Opened;
    Frame->SetUrlOpener([&](const TVAQDeviceInfo& Info) {
        UnicodeString Url;
        VaqNetDevice_ns::GetDeviceURL(Info, Url);
        Opened.push_back(Url);
        return true;
    });
    ShowWorking();
    ASSERT_EQ(Frame->Controller().GetObjectCount(), 3);
    QWidget* Viewport = Frame->Tree()->viewport();

    // The hand over an address only.
    QTest::mouseMove(Viewport, CellRect(0, 7).center());
    EXPECT_EQ(Viewport->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(Viewport, CellRect(0, 2).center());
    EXPECT_NE(Viewport->cursor().shape(), Qt::PointingHandCursor);

    // A click on another column opens nothing; on the address the selected device's page.
    QTest::mouseClick(Viewport, Qt::LeftButton, {}, CellRect(1, 2).center());
    EXPECT_TRUE(Opened.empty());
    QTest::mouseClick(Viewport, Qt::LeftButton, {}, CellRect(1, 7).center());
    QTest::mouseClick(Viewport, Qt::LeftButton, {}, CellRect(0, 7).center());
    EXPECT_EQ(Opened, std::vector<UnicodeString>({u"http://dev-2.local", u"https://dev-1.local"}));

    // Blue and underlined, white on the selected row; the green lock in column 6.
    const QImage Shot = Viewport->grab().toImage();
    const auto Count = [&](const QRect& Area, const std::function<bool(QColor)>& Wanted) {
        int N = 0;
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
            for (int X = Area.left(); X <= Area.right(); ++X)
                N += Wanted(Shot.pixelColor(X, Y));
        return N;
    };
    const QRect Plain = CellRect(1, 7);
    EXPECT_GT(Count(Plain, [](QColor C) { return C == QColor(0, 0, 255); }), 20);
    // The underline: a row of blue pixels below the text's middle.
    int Longest = 0;
    for (int Y = Plain.center().y(); Y <= Plain.bottom(); ++Y)
        Longest = std::max(
            Longest, Count(QRect(Plain.left(), Y, Plain.width(), 1), [](QColor C) { return C == QColor(0, 0, 255); }));
    EXPECT_GT(Longest, 25);
    EXPECT_GT(Count(CellRect(0, 7), [](QColor C) { return C == QColor(Qt::white); }), 20);
    EXPECT_EQ(Count(CellRect(0, 7), [](QColor C) { return C == QColor(0, 0, 255); }), 0);
    EXPECT_GT(Count(CellRect(0, 6), [](QColor C) { return C.green() > 120 && C.red() < 80 && C.blue() < 100; }), 10);
    EXPECT_EQ(Frame->Controller().GetIndexHook(Frame->Controller().GetObjectAt(0), 6), 0);
}

TEST_F(NetDevicesFrame, HooksForTheHost) {
    Fake.Devices = {{u"10.0.0.1", Device(u"10.0.0.1")}, {u"10.0.0.2", Device(u"10.0.0.2")}};
    int Selections = 0, DeviceClicks = 0;
    Frame->OnSelectionChanged = [&](TEditControllerNetDeviceInfos*) { ++Selections; };
    Frame->OnDeviceDblClick = [&](TEditControllerNetDeviceInfos*) { ++DeviceClicks; };
    ShowWorking();
    TEditControllerNetDeviceInfos& Controller = Frame->Controller();
    ASSERT_EQ(Controller.GetEditMode(), EC_ns::cmEdit);

    ASSERT_TRUE(Controller.SelectIndex(0));
    EXPECT_EQ(Selections, 1);
    EXPECT_EQ(Frame->GetSelectedDeviceInfo()->GetIPAddress(), u"10.0.0.1");
    Controller.SetSelectionIndices({0, 1}, {0}, true);
    EXPECT_FALSE(Frame->GetSelectedDeviceInfo().has_value());
    QTest::mouseDClick(Frame->Tree()->viewport(), Qt::LeftButton, {}, CellRect(1, 1).center());
    EXPECT_EQ(DeviceClicks, 1);

    // The add row asks the host; without the host's hook nothing is added.
    int Asked = 0;
    Frame->OnAddDeviceParams = [&](EC_ns::TVAQEditCtrlDragObject* Parameters) {
        ++Asked;
        Parameters->SetParameter(u"Address", u"10.0.0.7");
        Parameters->SetParameter(u"Port", int32_t(80));
        Parameters->SetParameter(u"HttpsOn", false);
        Parameters->SetParameter(u"SslVerifyOn", true);
        return true;
    };
    const int32_t AddRow = Controller.GetObjectCount() - 1;
    QTest::mouseDClick(Frame->Tree()->viewport(), Qt::LeftButton, {}, CellRect(AddRow, 0).center());
    ASSERT_EQ(Fake.Added.size(), 1u);
    EXPECT_EQ(Fake.Added[0].GetIPAddress(), u"10.0.0.7");
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(DeviceClicks, 1);
    // Discovery refuses the next one: the user is told why.
    Fake.Accept = false;
    Controller.DoRowDblClick(AddRow, 0);
    ASSERT_EQ(Messages.Shown, std::vector<uint32_t>({0xA1010019}));
    EXPECT_NE(Messages.Texts[0].find("was not added"), std::string::npos) << Messages.Texts[0];
    Frame->OnAddDeviceParams = nullptr;
    Controller.DoRowDblClick(AddRow, 0);
    EXPECT_EQ(Fake.Added.size(), 2u);

    // Taken out of work: no selection notices, no selected record, no reload.
    Frame->DisableFrame();
    EXPECT_EQ(Controller.GetEditMode(), EC_ns::cmOff);
    const int Before = Selections;
    Controller.SelectIndex(0);
    EXPECT_EQ(Selections, Before);
    EXPECT_FALSE(Frame->GetSelectedDeviceInfo().has_value());
    Frame->FormShow();
    EXPECT_EQ(Controller.GetEditMode(), EC_ns::cmEdit);
    Frame->FormHide();
    EXPECT_EQ(Controller.GetEditMode(), EC_ns::cmOff);
}

TEST_F(NetDevicesFrame, Screenshot) {
    TVAQDeviceInfo User = Device(u"10.0.0.2");
    User.SetUserAdded(true);
    User.SetConnectionKind(2);
    TVAQDeviceInfo Disabled = Device(u"10.0.0.3", false);
    Disabled.SetUserAdded(true);
    Disabled.SetHttpErrorCount(3);
    Fake.Devices = {{u"10.0.0.1", Device(u"10.0.0.1")}, {u"10.0.0.2", User}, {u"10.0.0.3", Disabled}};
    ShowWorking();
    Frame->Controller().SelectIndex(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(qttest::SaveScreenshot(*Frame, QStringLiteral("network-devices-frame")).isEmpty());
}

} // namespace netdevicesframetests
