// Test support of the I/O unit controllers: a device of the project whose units are the program's own I/O units made
// from parts imported from XML, a unit edit control double that records calls and answers as scripted, and a
// controller of the family that also lists identifier rows.
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/VAQDataInit.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/IOUnits/UnitEditControl.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace ounittest {

using namespace Pxd_ns;

// A card with one port and two channels (an AES and a microphone input) whose class declares two mute conditions, a
// hub with two ports; the signal lists name the AES type digital and the microphone type analog.
inline const char* const OUnitMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
inline const char* const OUnitParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="P7101" Value="7101"/>
    <DEFINE type="PartType" Name="P7102" Value="7102"/>
    <DEFINE type="PartType" Name="P7103" Value="7103"/>
    <DEFINE type="resource" Name="DefaultAssistant"/>
    <DEFINE type="AudioType" Name="EAnalog" Value="1"/>
    <DEFINE type="IOFlag" Name="EInput" Value="0"/>
    <DEFINE type="AudioFormat" Name="EMono" Value="0"/>
    <DEFINE type="IOType" Name="EMic" Value="1"/>
    <DEFINE type="IOType" Name="EAES" Value="5"/>
    <DEFINE type="DigitalSignals" Name="5" Value="5"/>
    <DEFINE type="AnalogSignals" Name="1" Value="1"/>
  </DEFINES>
  <RELATIONS><RELATION key="HUBPORT" terms="CARDLINK"/></RELATIONS>
  <PARTLIST>
    <PART typeid="$P7101" name="Test Card" defaultlabel="Card">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="XLR 1" Type="CARDLINK"></INTERFACE>
        <SIGNAL SignalID="1" Type="$EAnalog" Output="$EInput">
          <CHANNEL Name="In 1" Offset="0" Range="1" Type="$EAES" Format="$EMono" Assoc="1" ChGroup="2"/>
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
    <PART typeid="$P7103" name="Test TFT" defaultlabel="TFT">
      <PARTMODE ID="0" NAME="TFT" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="TFT link" Type="CARDLINK"></INTERFACE>
        <DEFINES>
          <RESOURCE Name="DefaultAssistant" Value="3"/>
        </DEFINES>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
  <VIEWASSISTANTS>
    <VIEWASSISTANT id="3" name="Test pages">
      <RELATION key="page_templates" terms="1"/>
      <VIEWTEMPLATE viewname="Page" viewtype="1" designtype="0" color="4">
        <VIEWELEMENT type="2" linkid="0" autoadd="1"/>
      </VIEWTEMPLATE>
      <KEY ID="5" linkid="0"/>
    </VIEWASSISTANT>
  </VIEWASSISTANTS>
  <XMLCLASS classname="PartType.7101">
    <SUBBLOCK ID="40" name="Mutes">
      <PROPERTY name="MuteCondition" type="PX5_LOGICID" Value="0"/>
      <PROPERTY name="MuteCondition2" type="PX5_LOGICID" Value="0"/>
    </SUBBLOCK>
  </XMLCLASS>
</HARDWARE>)";
inline constexpr uint32_t CardType = 7101, HubType = 7102, TFTType = 7103;

// The unit edit control double: every call recorded, answers scripted.
class TFakeEditControl : public IVAQUnitEditControl {
public:
    class THold : public IVAQUnitEditHold {
    public:
        explicit THold(TFakeEditControl& Owner) : FOwner(Owner) { ++FOwner.Holding; }
        ~THold() override { --FOwner.Holding; }

    private:
        TFakeEditControl& FOwner;
    };

    TFakeEditControl() {
        Last = this;
        ++Made;
    }
    ~TFakeEditControl() override {
        if (Last == this)
            Last = nullptr;
        ++Freed;
    }
    static IVAQUnitEditControl* Make() { return new TFakeEditControl(); }

    void AttachPainterLink(void* Link) override { PainterLink = Link; }
    void SetDevice(IBaseDevice* To) override { Device = To; }
    void SetSelectedIdent(const TUnitItemAddr& To, uint16_t ToKind) override {
        Addr = To;
        Kind = ToKind;
        Sent.push_back(To);
    }
    TUnitItemAddr GetSelectedIdent(uint16_t& Out) override {
        Out = Kind;
        return Addr;
    }
    bool HasSelectedPort() override { return PortSelected; }
    TUnitItemAddr GetSelectedPortPartner() override { return Partner; }
    void SetItemFilter(uint32_t To) override { Filter = To; }
    void Detach() override {
        ++Detached;
        ++DetachedTotal;
    }
    void SetPartsBrowseView(TVAQPartsBrowseViewInterf*) override {}
    bool DeleteUnit(IIOUnit* Unit) override {
        Deleted.push_back(Unit);
        return true;
    }
    bool SetUnitMode(IIOUnit* Unit, uint32_t Bits, uint32_t Mask) override {
        ModeHeld = Holding > 0;
        if (ThrowOnMode)
            throw std::runtime_error("mode refused");
        ModeCalls.push_back({Bits, Mask});
        return ModeAnswer;
    }
    bool PerformDrop(EC_ns::TVAQUnitDragCtrlObj* Command) override {
        Drops.push_back(Command->EditType);
        DropModes.push_back(Command->PartMode);
        DropHeld = Holding > 0;
        Command->EditResult = DropResult;
        if (DropResult == EC_ns::uer_Success && Command->EditType == EC_ns::uet_AddConnectPart) {
            Command->DstAddr = NewAddr;
            Command->DstKind = 1;
        }
        return true;
    }
    int32_t CheckDrop(EC_ns::TVAQUnitDragCtrlObj*) override { return EC_ns::uer_NotAccepted; }
    bool IsTopLevelUnit(uint16_t UnitID) override { return TopLevel.count(UnitID) != 0; }
    bool PartDragBegin(uint32_t PartID, uint32_t) override {
        PartCalls.push_back(1000 + PartID);
        return true;
    }
    bool PartDragCancel(uint32_t PartID, uint32_t) override {
        PartCalls.push_back(2000 + PartID);
        return PartAnswer;
    }
    bool PartDragEnd(uint32_t PartID, uint32_t) override {
        PartCalls.push_back(3000 + PartID);
        return PartAnswer;
    }
    void ListCompatibleUnits(const TUnitItemAddr&, std::vector<TUnitItemAddr>&) override {}
    void ListCompatibleUnitsForPart(uint32_t, uint32_t, std::vector<TUnitItemAddr>&) override {}
    int32_t FilterUnitModes(Bo_ns::TObjectsList*) override { return 3; }
    std::unique_ptr<IVAQUnitEditHold> Hold() override { return std::make_unique<THold>(*this); }
    bool IsPartPlaceable(Hwinfo_ns::IHWPartInfo* Part, uint32_t PFBs) override {
        PlaceableAsked.push_back({Part, PFBs});
        return Placeable;
    }
    void SetItemPickedHandler(TItemPicked Handler) override { Picked = std::move(Handler); }
    void SetUndoTargetHandler(std::function<void*()> Handler) override { UndoTarget = std::move(Handler); }

    static inline TFakeEditControl* Last = nullptr;
    static inline int Made = 0;
    static inline int Freed = 0;
    static inline int DetachedTotal = 0;

    void* PainterLink = nullptr;
    IBaseDevice* Device = nullptr;
    TUnitItemAddr Addr;
    uint16_t Kind = 0;
    std::vector<TUnitItemAddr> Sent;
    bool PortSelected = false;
    TUnitItemAddr Partner;
    uint32_t Filter = 0;
    int Detached = 0;
    std::vector<IIOUnit*> Deleted;
    bool ThrowOnMode = false;
    bool ModeAnswer = true;
    bool ModeHeld = false;
    std::vector<std::pair<uint32_t, uint32_t>> ModeCalls;
    int32_t DropResult = EC_ns::uer_Success;
    bool DropHeld = false;
    std::vector<int32_t> Drops;
    std::vector<uint32_t> DropModes;
    TUnitItemAddr NewAddr;
    std::set<uint16_t> TopLevel;
    std::vector<uint32_t> PartCalls;
    bool PartAnswer = true;
    int Holding = 0;
    bool Placeable = false;
    std::vector<std::pair<Hwinfo_ns::IHWPartInfo*, uint32_t>> PlaceableAsked;
    TItemPicked Picked;
    std::function<void*()> UndoTarget;
};

// A controller of the family that lists, below its unit rows, the identifier rows a test gives it.
class TTestOUnitController : public TVAQEditCtrlOUnitBase {
public:
    using TVAQEditCtrlOUnitBase::GetContextFromMaster;
    using TVAQEditCtrlOUnitBase::GetElementName;
    using TVAQEditCtrlOUnitBase::InitContext;
    using TVAQEditCtrlOUnitBase::TVAQEditCtrlOUnitBase;

    std::vector<std::unique_ptr<TBUnitItemIdent>> Idents;
    bool UnitRows = true;
    // An identifier row of the unit (port 0: the unit itself) of the device with that id.
    TBUnitItemIdent* AddIdent(uint8_t DeviceID, uint16_t UnitID, uint16_t PortOrItem, uint16_t Kind,
                              Bo_ns::IVAQEditObject* Ref = nullptr) {
        Idents.push_back(std::make_unique<TBUnitItemIdent>(UnitID, PortOrItem, Kind, Ref, DeviceID, false));
        return Idents.back().get();
    }

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override {
        if (UnitRows)
            TVAQEditCtrlOUnitBase::FillObjectList(List, Parent, Level);
        if (Parent == nullptr)
            for (const auto& Ident : Idents)
                List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Ident.get())));
    }
};

class OUnitTest : public devicetest::DeviceTest {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", OUnitMaster}, {"parts.xml", OUnitParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        PreviousMaker = GetUnitEditControlMaker();
        SetUnitEditControlMaker(&TFakeEditControl::Make);
        TFakeEditControl::Made = TFakeEditControl::Freed = 0;
        App = std::make_unique<ectest::TAppDouble>();
        DeviceA = AddDevice(13, 64);
        DeviceB = AddDevice(13, 65);
        ASSERT_NE(AddUnit(DeviceA, CardType, 3), nullptr);
        ASSERT_NE(AddUnit(DeviceA, HubType, 1), nullptr);
        ASSERT_NE(AddUnit(DeviceB, CardType, 5), nullptr);
        Ctrl = std::make_unique<TTestOUnitController>(nullptr, nullptr);
        Ctrl->SetName(u"UnitTest");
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
    static TIOUnit* U(TBaseDevice* Device, uint32_t ID) { return TIOUnit::AsIOUnit(Device->GetIOUnitByID(ID)); }
    static Bo_ns::IBlockObject* Block(TIOUnit* Unit) { return Unit; }
    TFakeEditControl& Fake() {
        Ctrl->GetUnitEditCtrl(true);
        return *TFakeEditControl::Last;
    }
    // The controller on the device with its identifier rows, the row of the identifier selected.
    void ShowIdents(Bo_ns::IBlockObject* Context, int32_t Select = -1) {
        Ctrl->UnitRows = false;
        Ctrl->SetContext(Context);
        Ctrl->UpdateObjectsList();
        if (Select >= 0)
            Ctrl->SelectIndex(Select);
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<ectest::TAppDouble> App;
    TUnitEditControlMaker PreviousMaker = nullptr;
    TBaseDevice* DeviceA = nullptr;
    TBaseDevice* DeviceB = nullptr;
    std::unique_ptr<TTestOUnitController> Ctrl;
};

} // namespace ounittest
