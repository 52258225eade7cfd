// Test support of the I/O unit browser: a console device with a hub wired to a card, parts of which one fails the item
// filter, the unit edit control double and a browser whose hooks the tests reach.
#pragma once

#include "VAQPXLogic/IOUnits/tests/OUnitTestSupport.h"

#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"

#include <string>

namespace browsetest {

using namespace Pxd_ns;
using ounittest::TFakeEditControl;
using Px_ctrls::TCtrlIOUnitBrowseData;

inline constexpr uint32_t CardType = 7101, HubType = 7102, StatType = 7103, PatchType = 7104;

// The parts: a card with one port carrying two input channels, a hub with two ports, a part whose item status (33: bit
// 1) fails the filter 1, and a patch with as many ports as asked.
inline std::string BrowseParts(int PatchPorts) {
    std::string Patch;
    for (int Port = 1; Port <= PatchPorts; ++Port)
        Patch += "<INTERFACE PortID=\"" + std::to_string(Port) + "\" Name=\"P" + std::to_string(Port) +
                 "\" Type=\"HUBPORT\"/>";
    return R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="P7101" Value="7101"/>
    <DEFINE type="PartType" Name="P7102" Value="7102"/>
    <DEFINE type="PartType" Name="P7103" Value="7103"/>
    <DEFINE type="PartType" Name="P7104" Value="7104"/>
    <DEFINE type="resource" Name="ITEMSTATUS"/>
    <DEFINE type="AudioType" Name="EAnalog" Value="1"/>
    <DEFINE type="IOFlag" Name="EInput" Value="0"/>
    <DEFINE type="AudioFormat" Name="EMono" Value="0"/>
    <DEFINE type="IOType" Name="EMic" Value="1"/>
  </DEFINES>
  <RELATIONS><RELATION key="HUBPORT" terms="CARDLINK"/></RELATIONS>
  <PARTLIST>
    <PART typeid="$P7101" name="Test Card" defaultlabel="Card">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="XLR 1" Type="CARDLINK"></INTERFACE>
        <SIGNAL SignalID="1" Type="$EAnalog" Output="$EInput">
          <CHANNEL Name="In 1" Offset="0" Range="1" Type="$EMic" Format="$EMono" Assoc="1"/>
          <CHANNEL Name="In 2" Offset="1" Range="1" Type="$EMic" Format="$EMono" Assoc="1"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$P7102" name="Test Hub" defaultlabel="Hub">
      <PARTMODE ID="0" NAME="Hub" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Hub A" Type="HUBPORT"></INTERFACE>
        <INTERFACE PortID="2" Name="Hub B" Type="HUBPORT"></INTERFACE>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$P7103" name="Test Stat" defaultlabel="Stat">
      <PARTMODE ID="0" NAME="Stat" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Stat Link" Type="CARDLINK"/>
        <DEFINES><RESOURCE Name="ITEMSTATUS" Value="33"/></DEFINES>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$P7104" name="Test Patch" defaultlabel="Patch">
      <PARTMODE ID="0" NAME="Patch" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">)" +
           Patch + R"(</FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";
}

// The browser with its protected hooks in reach.
class TTestBrowse : public TVAQEditCtrlIOUnitBrowse {
public:
    using TVAQEditCtrlIOUnitBrowse::CanSelectObject;
    using TVAQEditCtrlIOUnitBrowse::DropObjects;
    using TVAQEditCtrlIOUnitBrowse::HasChildren;
    using TVAQEditCtrlIOUnitBrowse::TVAQEditCtrlIOUnitBrowse;

    // The number of rebuilds (fills of the root rows).
    int Fills = 0;

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override {
        Fills += Parent == nullptr;
        TVAQEditCtrlIOUnitBrowse::FillObjectList(List, Parent, Level);
    }
};

// Device A (id 64) holds the hub (unit 1, port 1 wired to port 1 of card 3) and the cards 3 and 4.
class BrowseTest : public devicetest::DeviceTest {
protected:
    static constexpr uint32_t AudioInputs = 0x40000001;

    void SetUp() override {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Px_ctrls::RegisterControllerNodeClasses();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", ounittest::OUnitMaster}, {"parts.xml", BrowseParts(PatchPorts)}}));
        SetHWDBPort(GetProcessHWDBPort());
        PreviousMaker = GetUnitEditControlMaker();
        SetUnitEditControlMaker(&TFakeEditControl::Make);
        App = std::make_unique<ectest::TAppDouble>();
        DeviceA = AddDevice(13, 64);
        Hub = AddUnit(DeviceA, HubType, 1);
        Card = AddUnit(DeviceA, CardType, 3);
        Card4 = AddUnit(DeviceA, CardType, 4);
        ASSERT_TRUE(Hub != nullptr && Card != nullptr && Card4 != nullptr);
        ASSERT_TRUE(Hub->ConnectPort(1, Card, 1, false));
        Ctrl = std::make_unique<TTestBrowse>(nullptr, nullptr);
        Ctrl->SetName(u"Browse");
        Ctrl->Initialize();
        Ctrl->SetEditMode(EC_ns::cmEdit);
    }
    void TearDown() override {
        Ctrl.reset();
        App.reset();
        SetUnitEditControlMaker(PreviousMaker);
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    static TIOUnit* AddUnit(TBaseDevice* Device, uint32_t Type, uint32_t ID) {
        return TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, 0, 0, nullptr, nullptr, nullptr));
    }
    TFakeEditControl& Fake() {
        Ctrl->GetUnitEditCtrl(true);
        return *TFakeEditControl::Last;
    }
    // The browser in the mode on the context, its rows built.
    void Show(uint32_t Mode, Bo_ns::IBlockObject* Context, uint32_t Mask = AudioInputs) {
        Ctrl->SetItemMask(Mask);
        Ctrl->SetBrowseMode(Mode);
        Ctrl->SetContext(Context);
        Ctrl->UpdateObjectsList();
    }
    TCtrlIOUnitBrowseData* RowAt(int32_t Index) { return Ctrl->BrowseRowAt(Index); }
    UnicodeString Text(int32_t Index, int32_t Column = 0) {
        return Ctrl->GetCellText(Ctrl->GetObjectAt(Index), Column);
    }
    std::vector<UnicodeString> Texts() {
        std::vector<UnicodeString> All;
        for (int32_t Index = 0; Index < Ctrl->GetObjectCount(); ++Index)
            All.push_back(Text(Index));
        return All;
    }
    static Bo_ns::TObjectsList Types(std::initializer_list<uint32_t> IDs) {
        Bo_ns::TObjectsList List(nullptr, u"Types");
        for (uint32_t ID : IDs)
            List.push_back(Bo_ns::TListObject(ID, UnicodeString(), 0));
        return List;
    }

    int PatchPorts = 0;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<ectest::TAppDouble> App;
    TUnitEditControlMaker PreviousMaker = nullptr;
    TBaseDevice* DeviceA = nullptr;
    TIOUnit* Hub = nullptr;
    TIOUnit* Card = nullptr;
    TIOUnit* Card4 = nullptr;
    std::unique_ptr<TTestBrowse> Ctrl;
};

} // namespace browsetest
