// Test support of the parts browser's tests: parts with item states, mount resources and modes imported from XML, a
// device with a hub and a card on it, a controller and a browser that records what it is told.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Threads.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace partstest {

// Hubs with two card ports; cards in modes with and without an item status or the mount resource; a part of
// status 33 (bit 1); an odd part that fits nothing but can be mounted; a core part; a part whose interface is
// never insert-connected; a controller.
inline const char* const BrowseParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="PHub" Value="7401"/>
    <DEFINE type="PartType" Name="PCard" Value="7402"/>
    <DEFINE type="PartType" Name="PStat" Value="7403"/>
    <DEFINE type="PartType" Name="POdd" Value="7404"/>
    <DEFINE type="PartType" Name="PCore" Value="7405"/>
    <DEFINE type="PartType" Name="PEmber" Value="7406"/>
    <DEFINE type="PartType" Name="PCtrl" Value="7407"/>
    <DEFINE type="resource" Name="ITEMSTATUS"/>
    <DEFINE type="resource" Name="MOUNT"/>
    <DEFINE type="resource" Name="CONTROLLER_PRIORITY"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="HUBPORT" terms="CARDLINK"/>
    <RELATION key="CORE_UNITS_BASE" namespace="PartType" terms="PCore"/>
    <RELATION key="No_InsertConnect_IntfTypes" terms="EMBERLINK"/>
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$PHub" name="Browse Hub" defaultlabel="Hub">
      <PARTMODE ID="0" NAME="Hub" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Hub A" Type="HUBPORT"/>
        <INTERFACE PortID="2" Name="Hub B" Type="HUBPORT"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PCard" name="Browse Card" defaultlabel="Card">
      <PARTMODE ID="0" NAME="Plain" ACTIVEFCTBLOCKS="0"/>
      <PARTMODE ID="1" NAME="Rated" ACTIVEFCTBLOCKS="0,1"/>
      <PARTMODE ID="2" NAME="Mounted" ACTIVEFCTBLOCKS="0,2" CONDITION="0"/>
      <PARTMODE ID="3" NAME="Held" ACTIVEFCTBLOCKS="0,3" CONDITION="1"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Card Link" Type="CARDLINK"/>
      </FUNCTIONBLOCK>
      <FUNCTIONBLOCK ID="1" NAME="Rated"><DEFINES><RESOURCE Name="ITEMSTATUS" Value="2"/></DEFINES></FUNCTIONBLOCK>
      <FUNCTIONBLOCK ID="2" NAME="Mounted"><DEFINES><RESOURCE Name="MOUNT" Value="0"/></DEFINES></FUNCTIONBLOCK>
      <FUNCTIONBLOCK ID="3" NAME="Held"/>
    </PART>
    <PART typeid="$PStat" name="Browse Stat" defaultlabel="Stat">
      <PARTMODE ID="0" NAME="Stat" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Stat Link" Type="CARDLINK"/>
        <DEFINES><RESOURCE Name="ITEMSTATUS" Value="33"/></DEFINES>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$POdd" name="Browse Odd" defaultlabel="Odd">
      <PARTMODE ID="0" NAME="Odd" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Odd Link" Type="ODDLINK"/>
        <DEFINES><RESOURCE Name="MOUNT" Value="1"/></DEFINES>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PCore" name="Browse Core" defaultlabel="Core">
      <PARTMODE ID="0" NAME="Core" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports"><INTERFACE PortID="1" Name="Core Link" Type="ODDLINK"/></FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PEmber" name="Browse Ember" defaultlabel="Ember">
      <PARTMODE ID="0" NAME="Ember" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports"><INTERFACE PortID="1" Name="Ember Link" Type="EMBERLINK"/></FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PCtrl" name="Browse Controller" defaultlabel="Ctrl">
      <PARTMODE ID="0" NAME="Ctrl" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Ctrl Link" Type="ODDLINK"/>
        <DEFINES><RESOURCE Name="CONTROLLER_PRIORITY" Value="1"/></DEFINES>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

constexpr uint32_t HubType = 7401, CardType = 7402, StatType = 7403, OddType = 7404, CoreType = 7405, EmberType = 7406,
                   CtrlType = 7407;
// The card's modes as function-block bits: plain, of item status 2, mountable (condition false), condition true.
constexpr uint32_t Plain = 1, Rated = 3, Mounted = 5, Held = 9;

// A browser that keeps the parts it offers and records what the controller tells it, and on which thread.
class TRecordingBrowser : public Pxd_ns::TVAQPartsBrowseViewInterf {
public:
    void SetCompatibleParts(const Pxd_ns::TPartIDModeIDs& Parts) override {
        std::lock_guard<std::mutex> Guard(Lock);
        Compatible = Parts;
        ++Deliveries;
        DeliveryThread = Platform::GetCurrentThreadId();
    }
    Pxd_ns::TPartIDModeIDs GetParts() override { return Parts; }
    void SetCallback(Pxd_ns::TVAQPartsBrowseViewCBInterf* Value) override { Callback = Value; }
    void ShowError(const UnicodeString& Text) override { Errors.push_back(Text); }

    Pxd_ns::TPartIDModeIDs Parts;
    Pxd_ns::TPartIDModeIDs Compatible;
    Pxd_ns::TVAQPartsBrowseViewCBInterf* Callback = nullptr;
    std::vector<UnicodeString> Errors;
    std::atomic<int> Deliveries{0};
    std::atomic<uint32_t> DeliveryThread{0};
    std::mutex Lock;
};

// A device with a hub (1) and a card (2) on the hub's port 1, a controller on it and a browser.
class TPartsBrowseTest : public paintertest::TUnitDeviceTest {
protected:
    TPartsBrowseTest() : TUnitDeviceTest(BrowseParts) {}
    void SetUp() override {
        TUnitDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(AddUnit(HubType, 1) && AddUnit(CardType, 2));
        ASSERT_TRUE(U(1)->ConnectPort(1, U(2), 1, false));
        Controller.SetDevice(Device);
    }
    void TearDown() override {
        Controller.Shutdown();
        TUnitDeviceTest::TearDown();
    }
    Pxd_ns::TIOUnit* U(uint16_t ID) { return Pxd_ns::TIOUnit::AsIOUnit(Device->GetIOUnit(ID)); }
    void Select(uint16_t UnitID, uint16_t Port = 0) {
        Pxd_ns::TUECSelectedIdent Ident;
        Ident.Addr = Pxd_ns::TUnitItemAddr(UnitID, Port);
        Ident.Addr.DeviceID = Device->GetDeviceID();
        Ident.Kind = 1;
        Controller.SetSelectedUnit(Ident);
    }
    Hwinfo_ns::IHWPartInfo* PartOf(uint32_t Type) {
        return Hwinfo_ns::AsPartInfo(Hardware->DataSet()->GetPartInfo(static_cast<int32_t>(Type)));
    }

    Pxd_ns::TVAQUnitEditController Controller;
};

} // namespace partstest
