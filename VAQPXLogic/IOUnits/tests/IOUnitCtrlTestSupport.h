// Test support of the I/O unit and unit connect controllers: a device whose units are made from parts imported from
// XML (a card and a hub that connect, a module with keys, displays and encoders, a frame carrying two modules), a
// unit edit control double whose drop answers are scripted per edit kind, and a painter view double reached through
// a visualizer.
#pragma once

#include "VAQPXLogic/IOUnits/tests/OUnitTestSupport.h"

#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/IOUnits/UnitPainterView.h"

#include <map>
#include <typeinfo>

namespace iounitctrltest {

using namespace Pxd_ns;
using ounittest::TFakeEditControl;

inline const char* const CtrlMaster = "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
inline const char* const CtrlParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="P7101" Value="7101"/>
    <DEFINE type="PartType" Name="P7102" Value="7102"/>
    <DEFINE type="PartType" Name="P7201" Value="7201"/>
    <DEFINE type="PartType" Name="P7202" Value="7202"/>
  </DEFINES>
  <RELATIONS><RELATION key="HUBPORT" terms="CARDLINK"/></RELATIONS>
  <PARTLIST>
    <PART typeid="$P7101" name="Test Card" defaultlabel="Card">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports"><INTERFACE PortID="1" Name="XLR 1" Type="CARDLINK"></INTERFACE></FUNCTIONBLOCK>
    </PART>
    <PART typeid="$P7102" name="Test Hub" defaultlabel="Hub">
      <PARTMODE ID="0" NAME="Hub" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Hub A" Type="HUBPORT"></INTERFACE>
        <INTERFACE PortID="2" Name="Hub B" Type="HUBPORT"></INTERFACE>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$P7201" name="Test Module" defaultlabel="Mod">
      <PARTMODE ID="0" NAME="Mod" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Items">
        <KEY ID="1"/><KEY ID="2"/><KEY ID="3"/>
        <DISPLAY DisplayID="1"/><DISPLAY DisplayID="2"/>
        <ENCODER EncoderID="1"/><ENCODER EncoderID="2"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$P7202" name="Test Frame" defaultlabel="Frame">
      <PARTMODE ID="0" NAME="Frame" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Slots">
        <SUBPART type="$P7201" ID="1"/><SUBPART type="$P7201" ID="2"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";
inline constexpr uint32_t CardType = 7101, HubType = 7102, ModuleType = 7201, FrameType = 7202;

// The unit edit control double with drop answers per edit kind (0 for a kind without answer) and every drop's kind
// recorded; it lists the given units as compatible or as mount targets.
class TScriptedEditControl : public TFakeEditControl {
public:
    static IVAQUnitEditControl* Make() { return new TScriptedEditControl(); }
    static TScriptedEditControl* Current() { return dynamic_cast<TScriptedEditControl*>(Last); }

    bool PerformDrop(EC_ns::TVAQUnitDragCtrlObj* Command) override {
        Kinds.push_back(Command->EditType);
        Sources.push_back(Command->SrcAddr);
        Targets.push_back(Command->DstAddr);
        if (Throw.count(Command->EditType) != 0)
            throw std::runtime_error("drop refused");
        const auto Found = Answers.find(Command->EditType);
        Command->EditResult = Found != Answers.end() ? Found->second : 0;
        return true;
    }
    void ListCompatibleUnits(const TUnitItemAddr& Addr, std::vector<TUnitItemAddr>& Out) override {
        CompatibleAsked.push_back(Addr);
        Out = Compatible;
    }
    void ListCompatibleUnitsForPart(uint32_t TypeID, uint32_t, std::vector<TUnitItemAddr>& Out) override {
        MountAsked.push_back(TypeID);
        Out = Mount;
    }
    bool InstallEditStopHandler(TEditStop Handler) override {
        if (EditStop)
            return false;
        EditStop = std::move(Handler);
        return true;
    }

    std::map<int32_t, int32_t> Answers;
    std::set<int32_t> Throw;
    std::vector<int32_t> Kinds;
    std::vector<TUnitItemAddr> Sources;
    std::vector<TUnitItemAddr> Targets;
    std::vector<TUnitItemAddr> Compatible;
    std::vector<TUnitItemAddr> Mount;
    std::vector<TUnitItemAddr> CompatibleAsked;
    std::vector<uint32_t> MountAsked;
    TEditStop EditStop;
};

// The painter's settings as the controller sets them.
class TFakePainterView : public IVAQUnitPainterView {
public:
    void SetSelectableTypes(uint32_t Types) override { Selectable = Types; }
    uint32_t GetSelectableTypes() override { return Selectable; }
    void SetEnabledPainterModes(uint32_t Modes) override { Enabled = Modes; }
    void SetActivePainterModes(uint32_t Modes) override { Active = Modes; }
    uint32_t GetActivePainterModes() override { return Active; }
    void SetCmdFlagBrushColor(uint32_t Flag, uint32_t Color) override { Brush = {Flag, Color}; }
    void SetCmdFlagPenColor(uint32_t Flag, uint32_t Color) override { Pen = {Flag, Color}; }
    int32_t SetFormatter(uint32_t, uint32_t) override { return 0; }
    void SetEditMode(uint32_t Mode) override { EditMode = Mode; }
    void SetFitToView(bool) override {}
    void SetCenterViewOn(bool) override {}
    bool FitAndCenterView() override { return true; }

    uint32_t Selectable = 0, Enabled = 0, Active = 0, EditMode = 0;
    std::pair<uint32_t, uint32_t> Brush, Pen;
};

// A view control whose visualizer answers the painter view double.
class TPainterViewControl : public EC_ns::TVAQViewControl {
public:
    TFakePainterView View;
};

class TPainterVisualizer : public EC_ns::TVisualizerBase {
public:
    TPainterVisualizer(EC_ns::TVAQEditControllerBase* Controller, TPainterViewControl* Control)
        : TVisualizerBase(Controller, Control), FView(Control->View) {}
    void* GetViewInterface(const Bo_ns::TVAQClassID& InterfaceID) override {
        if (Bo_ns::IsSameClassID(InterfaceID, IVAQUnitPainterView::InterfaceID))
            return static_cast<IVAQUnitPainterView*>(&FView);
        return TVisualizerBase::GetViewInterface(InterfaceID);
    }

private:
    TFakePainterView& FView;
};

class IOUnitCtrlTest : public devicetest::DeviceTest {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", CtrlMaster}, {"parts.xml", CtrlParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        PreviousMaker = GetUnitEditControlMaker();
        SetUnitEditControlMaker(&TScriptedEditControl::Make);
        App = std::make_unique<ectest::TAppDouble>();
        EC_ns::RegisterVisualizerCreator(typeid(TPainterViewControl), [](EC_ns::TVAQEditControllerBase* Controller,
                                                                         EC_ns::TVAQViewControl* Control) {
            return new TPainterVisualizer(Controller, static_cast<TPainterViewControl*>(Control));
        });
        Device = AddRoomyDevice(64);
        Card = AddUnit(CardType, 3);
        Hub = AddUnit(HubType, 1);
        Frame = AddUnit(FrameType, 20);
        ASSERT_NE(Frame, nullptr);
        // The frame carries a module at each of its two positions (units 21 and 22).
        for (uint16_t Position : {1, 2}) {
            TIOUnit* Carried = AddUnit(ModuleType, 20 + Position);
            ASSERT_NE(Carried, nullptr);
            Carried->SetComposition(Position, 0, 20, 0);
            Frame->AddSubUnitID(20u + Position);
        }
        ASSERT_NE(Card, nullptr);
        ASSERT_NE(Hub, nullptr);
    }
    void TearDown() override {
        EC_ns::UnregisterVisualizerCreator(typeid(TPainterViewControl));
        App.reset();
        SetUnitEditControlMaker(PreviousMaker);
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    // A console device with room for the logic and pot addresses of the units' keys and encoders.
    TBaseDevice* AddRoomyDevice(uint32_t ID) {
        class TRoomyDevice : public TBaseDevice {
        public:
            using TBaseDevice::TBaseDevice;
            bool CanAllocLogicProviderIDs(uint16_t, uint32_t) override { return true; }
            bool CanAllocPotProviderIDs(uint16_t, uint32_t) override { return true; }
        };
        TPXObjectVec* List = ListOf(13);
        auto* Made = new TRoomyDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, Made, false);
        Made->SetID(ID, Bo_ns::sidNotify);
        Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Made, false);
        return Made;
    }
    TIOUnit* AddUnit(uint32_t Type, uint32_t ID) {
        return TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, 0, 0, nullptr, nullptr, nullptr));
    }
    // The frame's sub-unit at the carrier position.
    TIOUnit* Module(uint16_t Position) { return TIOUnit::AsIOUnit(Frame->GetSubUnit(Position)); }
    static Bo_ns::IBlockObject* Block(TIOUnit* Unit) { return Unit; }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<ectest::TAppDouble> App;
    TUnitEditControlMaker PreviousMaker = nullptr;
    TBaseDevice* Device = nullptr;
    TIOUnit* Card = nullptr;
    TIOUnit* Hub = nullptr;
    TIOUnit* Frame = nullptr;
};

} // namespace iounitctrltest
