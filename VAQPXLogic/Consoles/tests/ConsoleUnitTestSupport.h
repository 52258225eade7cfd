// Test support of the console unit controller: a device with a console unit whose mount ports carry modules made
// from parts imported from XML (with the group lists the console selectors read), a console edit control double that
// records its calls, answers as scripted and really adds and mounts the pasted units, selector doubles and a painter
// view double reached through a visualizer.
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/ConsoleNet.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Consoles/ConsoleEditControl.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/IOUnits/UnitPainterView.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace consoleunittest {

using namespace Pxd_ns;

inline constexpr uint32_t DeskType = 7501, CompactType = 7502, FaderType = 7510, BlankType = 7511, CarrierType = 7512,
                          RouterType = 7513, CoreType = 7514, WideType = 7515, PanelType = 7516;

// A part of the class: the up-link port 1 when it mounts, the mount ports, the keys and the modes given.
inline std::string ConsolePart(uint32_t Type, int Class, const std::string& Name, bool Link,
                               std::initializer_list<int> MountPorts, int Keys, const std::string& Modes,
                               const std::string& Description = "") {
    std::string Text = "<PART typeid=\"" + std::to_string(Type) + "\" name=\"" + Name + "\" defaultlabel=\"" + Name +
                       "\" class=\"" + std::to_string(Class) + "\">" + Modes + "<FUNCTIONBLOCK ID=\"0\" NAME=\"B\">";
    if (Link)
        Text += R"(<INTERFACE PortID="1" Name="Link" Type="CULINK"><RESOURCE Name="MOUNT"/></INTERFACE>)";
    for (int Port : MountPorts)
        Text += "<INTERFACE PortID=\"" + std::to_string(Port) + "\" Name=\"Mount" + std::to_string(Port) +
                "\" Type=\"CUMOUNT\"><RESOURCE Name=\"MOUNT\"/></INTERFACE>";
    for (int Key = 1; Key <= Keys; ++Key)
        Text += "<KEY ID=\"" + std::to_string(Key) + "\"/>";
    Text += "</FUNCTIONBLOCK>";
    // A second mode makes a function block of its own active.
    if (Modes.find("PARTMODE ID=\"1\"") != std::string::npos)
        Text += R"(<FUNCTIONBLOCK ID="1" NAME="Wide"/>)";
    if (!Description.empty())
        Text += "<description>" + Description + "</description>";
    return Text + "</PART>";
}

inline const std::string OneMode = R"(<PARTMODE ID="0" NAME="Std" ACTIVEFCTBLOCKS="0"/>)";

// The hardware: two consoles (the desk in two modes), a fader module, a blank panel (class 7), a key carrier that
// mounts further modules, a router that mounts nothing, a core unit (class 11) and a wide carrier with 50 mount
// ports; the group lists when asked for.
inline vaqtest::THWDefinitions ConsoleHardware(bool Groups = true, int ModuleKeys = 3) {
    std::string Defines = R"(<DEFINES><DEFINE type="resource" Name="MOUNT" Value="101"/>)";
    for (uint32_t Type = DeskType; Type <= PanelType; ++Type)
        Defines += "<DEFINE type=\"PartType\" Name=\"CU" + std::to_string(Type) + "\" Value=\"" + std::to_string(Type) +
                   "\"/>";
    for (int Class : {1, 2, 4, 5, 7, 11, 14})
        Defines += "<DEFINE type=\"UnitClassType\" Name=\"CUClass" + std::to_string(Class) + "\" Value=\"" +
                   std::to_string(Class) + "\"/>";
    if (Groups)
        Defines += R"(<DEFINE type="CONSOLE_GROUPS" Name="Desks" Value="1"/>
            <DEFINE type="CONSOLE_GROUPS" Name="Wings" Value="2"/>
            <DEFINE type="CONSOLEGROUP" Name="DeskConsoles" Value="1"/>
            <DEFINE type="CONSOLEGROUP" Name="WingConsoles" Value="2"/>)";
    const std::string Texts = Groups ? R"(<STRINGLIST NAME="English">
            <STRING NAME="CONSOLEGROUP.DESKCONSOLES">Desk consoles</STRING>
            <STRING NAME="CONSOLEGROUP.WINGCONSOLES">Wing consoles</STRING></STRINGLIST>)"
                                     : "";
    Defines += "</DEFINES>";
    const std::string Parts =
        ConsolePart(DeskType, 5, "Desk", false, {2, 3, 4, 5}, 0,
                    OneMode + R"(<PARTMODE ID="1" NAME="Wide" ACTIVEFCTBLOCKS="1"/>)", "Main desk") +
        ConsolePart(CompactType, 5, "Compact", false, {2, 3}, 0, OneMode, "Small desk") +
        ConsolePart(FaderType, 1, "Fader", true, {}, ModuleKeys, OneMode) +
        ConsolePart(BlankType, 7, "Blank", true, {}, 1, OneMode) +
        ConsolePart(CarrierType, 2, "Carrier", true, {2}, 2, OneMode) +
        ConsolePart(RouterType, 4, "Router", false, {}, 0, OneMode) +
        ConsolePart(CoreType, 11, "Core", true, {}, 0, OneMode) +
        ConsolePart(WideType, 2, "Wide", true, {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                                19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                                36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51},
                    0, OneMode) +
        // a combined panel (class 14) with two displays and no keys
        R"(<PART typeid="7516" name="Panel" defaultlabel="Panel" class="14">)" + OneMode +
        R"(<FUNCTIONBLOCK ID="0" NAME="B"><INTERFACE PortID="1" Name="Link" Type="CULINK"><RESOURCE Name="MOUNT"/>)"
        R"(</INTERFACE><DISPLAY DisplayID="1" Cols="8"/><DISPLAY DisplayID="2" Cols="8"/></FUNCTIONBLOCK></PART>)";
    const std::string Set = "<HARDWARE>" + Defines + Texts +
                            "<RELATIONS><RELATION key=\"CUMOUNT\" terms=\"CULINK\"/><RELATION key=\"CULINK\" "
                            "terms=\"CUMOUNT\"/></RELATIONS><PARTLIST>" +
                            Parts + "</PARTLIST></HARDWARE>";
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>"},
            {"parts.xml", Set}};
}

// The console edit control double: every call recorded, answers scripted; the add of a part makes the unit and
// mounts it at the target port as the painter's edit controller does.
class TFakeConsoleEdit : public IVAQConsoleEditControl {
public:
    TFakeConsoleEdit() { Last = this; }
    ~TFakeConsoleEdit() override {
        if (Last == this)
            Last = nullptr;
    }
    static IVAQConsoleEditControl* Make() { return new TFakeConsoleEdit(); }

    // ---- the unit edit control
    void AttachPainterLink(void*) override {}
    void SetDevice(IBaseDevice* To) override { Device = To; }
    void SetSelectedIdent(const TUnitItemAddr& To, uint16_t ToKind) override {
        Addr = To;
        Kind = ToKind;
    }
    TUnitItemAddr GetSelectedIdent(uint16_t& Out) override {
        Out = Kind;
        return Addr;
    }
    bool HasSelectedPort() override { return false; }
    TUnitItemAddr GetSelectedPortPartner() override { return {}; }
    void SetItemFilter(uint32_t) override {}
    void Detach() override {}
    void SetPartsBrowseView(TVAQPartsBrowseViewInterf*) override {}
    bool DeleteUnit(IIOUnit*) override { return false; }
    bool SetUnitMode(IIOUnit*, uint32_t, uint32_t) override { return false; }
    bool PerformDrop(EC_ns::TVAQUnitDragCtrlObj* Command) override {
        Drops.push_back(Command->EditType);
        Command->EditResult = EC_ns::uer_Failed;
        if (Command->EditType != EC_ns::uet_AddConnectPart || Device == nullptr)
            return true;
        auto* Own = dynamic_cast<TBaseDevice*>(Device);
        TIOUnit* Target = TIOUnit::AsIOUnit(Device->GetIOUnitByID(Command->DstAddr.UnitID));
        uint32_t Type = 0;
        for (uint32_t Each : {FaderType, BlankType, CarrierType})
            if (Hwinfo_ns::AsPartInfo(Pxd_ns::GetHWDBQueries().GetPartInfo(static_cast<int32_t>(Each))) ==
                Command->Part)
                Type = Each;
        if (Own == nullptr || Target == nullptr || Type == 0)
            return true;
        TIOUnit* Made = TIOUnit::AsIOUnit(Own->InsertIOUnit(Type, 0, 0, 0, nullptr, nullptr, nullptr));
        if (Made == nullptr || !Target->ConnectPort(Command->DstAddr.PortOrItem, Made, 1, false))
            return true;
        Command->DstAddr = TUnitItemAddr(Device->GetDeviceID(), static_cast<uint16_t>(Made->GetID()), 0);
        Command->DstKind = 1;
        Command->EditResult = EC_ns::uer_Success;
        return true;
    }
    int32_t CheckDrop(EC_ns::TVAQUnitDragCtrlObj*) override { return EC_ns::uer_NotAccepted; }
    bool IsTopLevelUnit(uint16_t) override { return false; }
    bool PartDragBegin(uint32_t, uint32_t) override { return false; }
    bool PartDragCancel(uint32_t, uint32_t) override { return false; }
    bool PartDragEnd(uint32_t, uint32_t) override { return false; }
    void ListCompatibleUnits(const TUnitItemAddr&, std::vector<TUnitItemAddr>&) override {}
    void ListCompatibleUnitsForPart(uint32_t, uint32_t, std::vector<TUnitItemAddr>&) override {}
    int32_t FilterUnitModes(Bo_ns::TObjectsList*) override { return 3; }
    std::unique_ptr<IVAQUnitEditHold> Hold() override { return std::make_unique<IVAQUnitEditHold>(); }
    bool IsPartPlaceable(Hwinfo_ns::IHWPartInfo*, uint32_t) override { return true; }
    void SetItemPickedHandler(TItemPicked) override {}
    void SetUndoTargetHandler(std::function<void*()>) override {}

    // ---- the console edit control
    void SetConsoleUnit(IIOUnit* Unit) override { ConsoleUnit = Unit; }
    void SwitchConsoleGroupType(const UnicodeString& Name, bool) override { GroupsSwitched.push_back(Name); }
    bool SwitchConsolePartType(const Bo_ns::TListObject& Entry, uint32_t Flag) override {
        TypesSwitched.push_back({Entry.id, Entry.tag});
        return SwitchAnswer;
    }
    void SetAutoPrefilter(bool On) override { Prefilter.push_back(On); }
    bool GetAutoPrefilter() override { return !Prefilter.empty() && Prefilter.back(); }
    void GetConsoleGroups(std::vector<TConsoleGroup>& Out) override { Out = Groups; }
    void ListConsoleTypes(const TConsoleGroup& Group, Bo_ns::TObjectsList& Types) override {
        for (const TConsolePart& Part : Group.Parts)
            Types.push_back(Bo_ns::TListObject(Part.PartType, UnicodeString(), Part.ModeID));
    }
    void GetCurrentPartType(uint32_t& Type, uint32_t& Mode) override {
        Type = Current.PartType;
        Mode = Current.ModeID;
    }
    void GetCurrentEdit(int32_t& EditKind, int32_t& State) override {
        EditKind = CurrentKind;
        State = CurrentState;
    }
    bool MoveControllerAssignment(uint32_t Port, uint32_t Controller, uint32_t New) override {
        Assignments.push_back("move " + std::to_string(Port) + " " + std::to_string(Controller) + " " +
                              std::to_string(New));
        return AssignAnswer;
    }
    bool RemoveControllerAssignment(uint32_t Port) override {
        Assignments.push_back("remove " + std::to_string(Port));
        return AssignAnswer;
    }
    bool AssignController(uint32_t Controller, uint32_t New) override {
        Assignments.push_back("assign " + std::to_string(Controller) + " " + std::to_string(New));
        return AssignAnswer;
    }
    void CheckControllerModules(Bo_ns::TObjectsList& Invalid, Bo_ns::TObjectsList& Second) override {
        ++Checks;
        Invalid.push_back(Bo_ns::TListObject(10u, u"invalid", 0));
        Second.push_back(Bo_ns::TListObject(11u, u"second", 0));
    }
    bool GetConsoleModuleControllerPorts(std::vector<TConsoleControllerPort>& Out) override {
        Out = Ports;
        return !Ports.empty();
    }
    void RefreshViews() override { ++Refreshed; }
    int32_t ListOfferedModules(Bo_ns::TObjectsList&) override { return 0; }
    int32_t FilterPartModes(IIOUnit*, Bo_ns::TObjectsList& Modes) override {
        Modes.push_back(Bo_ns::TListObject(1u, u"mode", 0));
        return ModesAnswer;
    }
    void SetConsoleDataChangedHandler(std::function<void()> Handler) override { DataChanged = std::move(Handler); }
    void SetConsoleEditStopHandler(TConsoleEditStop Handler) override { EditStop = std::move(Handler); }
    void SetUnitTypeChangeHandler(TUnitTypeChange Handler) override { TypeChange = std::move(Handler); }

    static inline TFakeConsoleEdit* Last = nullptr;

    IBaseDevice* Device = nullptr;
    TUnitItemAddr Addr;
    uint16_t Kind = 0;
    IIOUnit* ConsoleUnit = nullptr;
    std::vector<int32_t> Drops;
    std::vector<UnicodeString> GroupsSwitched;
    std::vector<std::pair<uint32_t, uint32_t>> TypesSwitched;
    bool SwitchAnswer = true;
    std::vector<bool> Prefilter;
    std::vector<TConsoleGroup> Groups;
    TConsolePart Current;
    int32_t CurrentKind = 0;
    int32_t CurrentState = 0;
    std::vector<std::string> Assignments;
    bool AssignAnswer = true;
    int Checks = 0;
    std::vector<TConsoleControllerPort> Ports;
    int Refreshed = 0;
    int32_t ModesAnswer = 3;
    std::function<void()> DataChanged;
    TConsoleEditStop EditStop;
    TUnitTypeChange TypeChange;
};

// A selector of the console view.
class TFakeCombo : public IVAQConsoleCombos {
public:
    void SetItems(const std::vector<TConsoleComboItem>& To) override { Items = To; }
    const std::vector<TConsoleComboItem>& GetItems() override { return Items; }
    void SetSelectedIndex(int32_t Index) override { Selected = Index; }
    int32_t GetSelectedIndex() override { return Selected; }
    void SetEnabled(bool On) override { Enabled = On; }
    void SetPlaceholder(const UnicodeString& Text) override { Placeholder = Text; }
    void SetChangeHandler(std::function<void()> Handler) override { Changed = std::move(Handler); }
    // The user picks the item.
    void Pick(int32_t Index) {
        Selected = Index;
        if (Changed)
            Changed();
    }
    std::vector<UnicodeString> Texts() const {
        std::vector<UnicodeString> Out;
        for (const TConsoleComboItem& Item : Items)
            Out.push_back(Item.Text);
        return Out;
    }

    std::vector<TConsoleComboItem> Items;
    int32_t Selected = -1;
    bool Enabled = false;
    UnicodeString Placeholder;
    std::function<void()> Changed;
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
    int32_t SetFormatter(uint32_t PenColor, uint32_t BrushColor) override {
        Formatters.push_back({PenColor, BrushColor});
        return 40 + static_cast<int32_t>(Formatters.size());
    }
    void SetEditMode(uint32_t) override {}
    void SetFitToView(bool) override {}
    void SetCenterViewOn(bool) override {}
    bool FitAndCenterView() override {
        ++Fitted;
        return true;
    }

    uint32_t Selectable = 0, Enabled = 0, Active = 0;
    std::pair<uint32_t, uint32_t> Brush, Pen;
    std::vector<std::pair<uint32_t, uint32_t>> Formatters;
    int Fitted = 0;
};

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

// The console (unit 1) carries on its mount ports: 2 the fader module 10, 3 the key carrier 11 (which carries the
// fader module 12 on its port 2), 4 the blank panel 13; port 5 stays free.
class ConsoleUnitTest : public devicetest::DeviceTest {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Load(ConsoleHardware());
    }
    void TearDown() override {
        Ctrl.reset();
        if (EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false))
            Clipboard->Clear();
        EC_ns::UnregisterVisualizerCreator(typeid(TPainterViewControl));
        App.reset();
        SetConsoleEditControlMaker(PreviousMaker);
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    void Load(const vaqtest::THWDefinitions& Definitions) {
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(Definitions));
        SetHWDBPort(GetProcessHWDBPort());
        PreviousMaker = GetConsoleEditControlMaker();
        SetConsoleEditControlMaker(&TFakeConsoleEdit::Make);
        App = std::make_unique<ectest::TAppDouble>();
        EC_ns::RegisterVisualizerCreator(typeid(TPainterViewControl), [](EC_ns::TVAQEditControllerBase* Controller,
                                                                         EC_ns::TVAQViewControl* Control) {
            return new TPainterVisualizer(Controller, static_cast<TPainterViewControl*>(Control));
        });
        Device = AddRoomyDevice(64);
    }
    // A console device with room for the logic and pot addresses of the modules' keys.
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
    // The console with its modules as the comment of the class says.
    void BuildConsole() {
        ConsoleUnit = Add(DeskType, 1);
        TIOUnit* Fader = Add(FaderType, 10);
        TIOUnit* Carrier = Add(CarrierType, 11);
        TIOUnit* Inner = Add(FaderType, 12);
        TIOUnit* Blank = Add(BlankType, 13);
        Mount(ConsoleUnit, 2, Fader);
        Mount(ConsoleUnit, 3, Carrier);
        Mount(Carrier, 2, Inner);
        Mount(ConsoleUnit, 4, Blank);
    }
    TIOUnit* Add(uint32_t Type, uint32_t ID) {
        return TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, 0, 0, nullptr, nullptr, nullptr));
    }
    static void Mount(TIOUnit* Carrier, uint16_t Port, TIOUnit* Unit) {
        ASSERT_NE(Carrier, nullptr);
        ASSERT_NE(Unit, nullptr);
        ASSERT_TRUE(Carrier->ConnectPort(Port, Unit, 1, false)) << Carrier->GetID() << " -> " << Unit->GetID();
    }
    TIOUnit* Unit(uint32_t ID) { return TIOUnit::AsIOUnit(Device->GetIOUnitByID(ID)); }
    // A controller made with the init object (none: as the factory makes it without one), in edit mode, showing the
    // console unit.
    void Show(EC_ns::TVAQEditCtrlBaseInit* Init = nullptr, IIOUnit* Context = nullptr) {
        Ctrl = std::make_unique<TEditControllerConsoleUnit>(nullptr, Init);
        Ctrl->Initialize();
        Ctrl->SetEditMode(EC_ns::cmEdit);
        Ctrl->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Context != nullptr ? Context : ConsoleUnit));
    }
    TFakeConsoleEdit& Fake() {
        Ctrl->GetConsoleEditCtrl();
        return *TFakeConsoleEdit::Last;
    }
    // The rows as "<unit>/<port>" for unit rows and "<unit>.k<item>" for key rows.
    std::vector<std::string> Rows() {
        std::vector<std::string> Out;
        for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row) {
            auto* Ident = dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(Row));
            if (Ident == nullptr) {
                Out.push_back("?");
                continue;
            }
            Out.push_back(std::to_string(Ident->GetUnitID()) +
                          (Ident->GetKind() == TBUnitItemIdent::KindPort ? "/" : ".k") +
                          std::to_string(Ident->GetPortOrItem()));
        }
        return Out;
    }
    int32_t RowOf(const std::string& Text) {
        const std::vector<std::string> All = Rows();
        for (size_t Index = 0; Index < All.size(); ++Index)
            if (All[Index] == Text)
                return static_cast<int32_t>(Index);
        return -1;
    }
    // Selects exactly the rows, in the order given.
    void SelectRows(std::initializer_list<std::string> Texts) {
        Ctrl->ClearSelection(false);
        std::vector<int32_t> Old;
        for (const std::string& Text : Texts)
            Ctrl->SetSelectionIndices({RowOf(Text)}, Old, true);
    }
    std::string Selection() {
        std::string Out;
        std::vector<int32_t> Indices;
        Ctrl->GetSelectionIndices(Indices);
        const std::vector<std::string> All = Rows();
        for (int32_t Index : Indices)
            Out += (Out.empty() ? "" : ",") + All[static_cast<size_t>(Index)];
        return Out;
    }
    static bool Enabled(EC_ns::TVAQEditControllerBase& Controller, int32_t ID) {
        Controller.UpdateActions();
        Platform::TCustomAction* Action = Controller.FindAction(ID);
        return Action != nullptr && Action->Enabled;
    }
    // The units mounted on the unit's port, by id.
    uint32_t MountedAt(TIOUnit* Carrier, uint16_t Port) {
        IIOUnit* Far = Carrier->GetConnectedUnit(Port);
        return Far != nullptr ? Far->GetUnitBlockID() : 0;
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<ectest::TAppDouble> App;
    TConsoleEditControlMaker PreviousMaker = nullptr;
    TBaseDevice* Device = nullptr;
    TIOUnit* ConsoleUnit = nullptr;
    // The view's selectors and painter outlive the controller.
    TFakeCombo Group, Size;
    TPainterViewControl Control;
    std::unique_ptr<TEditControllerConsoleUnit> Ctrl;
};

} // namespace consoleunittest
