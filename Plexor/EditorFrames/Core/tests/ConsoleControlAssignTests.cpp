// The controller assignment of console modules: a console with four module places, each naming its standard control
// port, and four controller ports whose lists say which places they may serve; fader modules with two network slot
// ports (the first is the one wired) that require module assignment.
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"

#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "Platform/Format.h"
#include "Plexor/EditorFrames/Core/tests/ConsoleTestSupport.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace consolecontrolassigntests {

using namespace Pxd_ns;

namespace {

constexpr uint32_t DeskType = 7600, FaderType = 7610;
constexpr uint16_t NetSlot = 2;

// Places 1 to 3 name the standard ports 11, 12 and 13; place 4 names none. Port 11 serves place 1, 12 place 2, 13
// places 1 and 2, 14 places 3 and 4: the standard port of place 3 is not valid for it.
std::string AssignParts() {
    using paintertest::TTestPart;
    const std::string Mount = "<RESOURCE Name=\"MOUNT\"/>";
    const std::string Required = "<RESOURCE Name=\"ASSIGN_MOD_REQUIRED\"/>";
    return paintertest::UnitPartsXml({{"FRAMESLOT", "FADERLINK"},
                                      {"CTRLPORT", "NETSLOT"},
                                      {"CNTRLR_PORTS_ID7600_P11", "POS.P1"},
                                      {"CNTRLR_PORTS_ID7600_P12", "POS.P2"},
                                      {"CNTRLR_PORTS_ID7600_P13", "POS.P1, POS.P2"},
                                      {"CNTRLR_PORTS_ID7600_P14", "POS.P3, POS.P4"}},
                                     {TTestPart{DeskType,
                                                "Control Desk",
                                                "Desk",
                                                {{1, "Slot 1", "FRAMESLOT", "params=\"11\"", Mount},
                                                 {2, "Slot 2", "FRAMESLOT", "params=\"12\"", Mount},
                                                 {3, "Slot 3", "FRAMESLOT", "params=\"13\"", Mount},
                                                 {4, "Slot 4", "FRAMESLOT", {}, Mount},
                                                 {11, "Ctrl A", "CTRLPORT"},
                                                 {12, "Ctrl B", "CTRLPORT"},
                                                 {13, "Ctrl C", "CTRLPORT"},
                                                 {14, "Ctrl D", "CTRLPORT"}}},
                                      TTestPart{FaderType,
                                                "Fader Module",
                                                "Fader",
                                                {{1, "Fader Link", "FADERLINK", {}, Mount},
                                                 {NetSlot, "MXNetSlot A", "NETSLOT", {}, Required},
                                                 {3, "MXNetSlot B", "NETSLOT"}}}},
                                     "    <DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>\n"
                                     "    <DEFINE type=\"resource\" Name=\"ASSIGN_MOD_REQUIRED\" Value=\"103\"/>\n"
                                     "    <DEFINE type=\"POS\" Name=\"P1\" Value=\"1\"/>\n"
                                     "    <DEFINE type=\"POS\" Name=\"P2\" Value=\"2\"/>\n"
                                     "    <DEFINE type=\"POS\" Name=\"P3\" Value=\"3\"/>\n"
                                     "    <DEFINE type=\"POS\" Name=\"P4\" Value=\"4\"/>\n");
}

class ConsoleControlAssignTest : public consoletest::TConsoleCtrlTest {
protected:
    ConsoleControlAssignTest() : TConsoleCtrlTest(AssignParts()) {}
    void SetUp() override {
        TConsoleCtrlTest::SetUp();
        if (HasFatalFailure())
            return;
        Ctrl->OnEditStop = [this](TVAQUnitEditController* Sender) {
            Stops.push_back({Sender->GetLastEditType(), Sender->GetLastEditResult()});
        };
        // The desk (unit 1) with a fader module at each place: unit 1 + place.
        Desk = AddUnit(DeskType, 1);
        for (uint16_t Place = 1; Place <= 4; ++Place) {
            TIOUnit* M = AddUnit(FaderType, 1 + Place);
            ASSERT_TRUE(M != nullptr && Desk->ConnectPort(Place, M, 1, false)) << Place;
        }
        Ctrl->SetConsoleUnit(Desk);
    }
    // The module at the place, selected.
    TIOUnit* Select(uint16_t Place) {
        TIOUnit* M = U(1 + Place);
        Ctrl->SetSelectedUnit({TUnitItemAddr(static_cast<uint8_t>(Device->GetDeviceID()), 1 + Place, 0), 1});
        return M;
    }
    void Wire(uint16_t Place, uint16_t CtrlPort) {
        ASSERT_TRUE(U(1 + Place)->ConnectPort(NetSlot, Desk, CtrlPort, false));
    }
    // The desk's controller port the module's slot is wired to; 0 when none.
    uint16_t WiredAt(uint16_t Place) {
        uint16_t Port = 0;
        IIOUnit* Held = U(1 + Place)->GetConnectedUnitAndPort(NetSlot, Port);
        return Held == Desk ? Port : 0;
    }
    size_t UndoSteps() {
        std::vector<Bo_ns::TUndoHistoryLine> Lines;
        Root->GetUndoManager()->ListHistory(Lines, 0);
        return Lines.size();
    }
    struct TPortRow {
        uint32_t Port;
        uint32_t Tag;
        bool Standard;
        bool operator==(const TPortRow&) const = default;
    };
    std::vector<TPortRow> OfferedPorts() {
        Bo_ns::TObjectsList List(nullptr, u"PORTS");
        const uint32_t Count = Ctrl->GetConsoleModuleControllerPorts(List);
        EXPECT_EQ(Count, List.size());
        std::vector<TPortRow> Rows;
        for (const Bo_ns::TListObject& Entry : List) {
            EXPECT_EQ(Entry.GetObject<IIOUnit>(), Desk);
            EXPECT_NE(Entry.name.find(Platform::Format(u"), Port %u", Entry.id)), UnicodeString::npos);
            Rows.push_back({Entry.id, Entry.tag, Entry.name.ends_with(u" - standard")});
        }
        return Rows;
    }

    TIOUnit* Desk = nullptr;
    std::vector<std::pair<int32_t, int32_t>> Stops;
};

TEST_F(ConsoleControlAssignTest, PortsOfferedToAModule) {
    Select(1);
    EXPECT_EQ(Ctrl->GetModuleNetSlotPort(), NetSlot) << "the first network slot port";
    // Place 1: its standard port 11 and port 13, both free.
    EXPECT_EQ(OfferedPorts(), (std::vector<TPortRow>{{11, 0, true}, {13, 0, false}}));
    // Port 13 held by the module at place 2 is not offered; the module's own port is, with tag 1.
    Wire(2, 13);
    Wire(1, 11);
    EXPECT_EQ(OfferedPorts(), (std::vector<TPortRow>{{11, 1, true}}));
    std::vector<TUnitItemAddr> Valid;
    EXPECT_EQ(Ctrl->GetConsoleModuleValidControllerPorts(Valid), 2u);
    EXPECT_EQ(Valid, (std::vector<TUnitItemAddr>{{1, 11}, {1, 13}})) << "valid whoever holds them";

    // The console unit controller's form of the list.
    std::vector<TConsoleControllerPort> Ports;
    EXPECT_TRUE(Ctrl->GetConsoleModuleControllerPorts(Ports));
    ASSERT_EQ(Ports.size(), 1u);
    EXPECT_EQ(Ports[0].Port, 11);
    EXPECT_EQ(Ports[0].ControllerUnit, Desk);
    EXPECT_TRUE(Ports[0].Connected);

    // Place 4 names no standard port: only port 14, without the suffix.
    Select(4);
    EXPECT_EQ(OfferedPorts(), (std::vector<TPortRow>{{14, 0, false}}));
}

TEST_F(ConsoleControlAssignTest, ConnectDisconnectAndNetSlotEditsAreOneUndoStepEach) {
    TIOUnit* M = Select(1);
    const size_t Before = UndoSteps();
    EXPECT_TRUE(Ctrl->ConnectModuleControl(NetSlot, 1, 11));
    EXPECT_EQ(WiredAt(1), 11);
    EXPECT_TRUE(Ctrl->ConnectModuleControl(NetSlot, 1, 13)) << "the old connection is released first";
    EXPECT_EQ(WiredAt(1), 13);
    EXPECT_EQ(Desk->GetConnectedUnit(11), nullptr);
    EXPECT_TRUE(Ctrl->DisconnectModuleControl(NetSlot));
    EXPECT_EQ(M->GetConnectedUnit(NetSlot), nullptr);
    // Named by a sub unit of the console that has no such port: the console's own port.
    TIOUnit* Sub = AddUnit(FaderType, 9);
    Sub->SetMetaUnitId(1);
    EXPECT_TRUE(Ctrl->ConnectModuleNetSlot(9, 11));
    EXPECT_EQ(WiredAt(1), 11);
    EXPECT_EQ(Stops, (std::vector<std::pair<int32_t, int32_t>>{{21, 3}, {21, 3}, {22, 3}, {23, 3}}));
    EXPECT_EQ(UndoSteps(), Before + 4);

    // Refused edits: result 4, no stop event, no step.
    Stops.clear();
    EXPECT_FALSE(Ctrl->DisconnectModuleControl(3)) << "nothing connected at the second slot";
    EXPECT_EQ(Ctrl->GetLastEditType(), 22);
    EXPECT_EQ(Ctrl->GetLastEditResult(), 4);
    EXPECT_FALSE(Ctrl->ConnectModuleControl(NetSlot, 1, 1)) << "a mount place holding another module";
    EXPECT_EQ(Ctrl->GetLastEditResult(), 4);
    EXPECT_EQ(WiredAt(1), 11) << "a refused connect keeps the wiring";
    EXPECT_TRUE(Stops.empty());
    EXPECT_EQ(UndoSteps(), Before + 4);

    // Each step restores the wiring before it.
    Bo_ns::IUndoManager* Undo = Root->GetUndoManager();
    ASSERT_TRUE(Undo->Undo());
    EXPECT_EQ(U(2)->GetConnectedUnit(NetSlot), nullptr);
    ASSERT_TRUE(Undo->Undo());
    EXPECT_EQ(WiredAt(1), 13);
    ASSERT_TRUE(Undo->Undo());
    EXPECT_EQ(WiredAt(1), 11);
}

TEST_F(ConsoleControlAssignTest, RepairOfAModulesConnection) {
    struct Case {
        const char* Name;
        uint16_t Place;
        uint16_t At;    // 0: not wired
        uint16_t Other; // another module's place wired to OtherAt first (0: none)
        uint16_t OtherAt;
        bool ToStandard;
        uint16_t Expected; // 0: not wired
    };
    const Case Cases[] = {
        {"invalid port, standard free: moved", 1, 14, 0, 0, false, 11},
        {"invalid port, standard held: disconnected", 1, 14, 2, 11, false, 0},
        {"valid port stays", 1, 13, 0, 0, false, 13},
        {"standard not valid: unchanged", 3, 11, 0, 0, false, 11},
        {"no standard: disconnected", 4, 11, 0, 0, false, 0},
        {"slot not connected: left alone", 1, 0, 0, 0, false, 0},
        {"to standard from a valid port", 1, 13, 0, 0, true, 11},
        {"to standard, at it already", 1, 11, 0, 0, true, 11},
        {"to standard, held by another: unchanged", 1, 13, 2, 11, true, 13},
    };
    for (const Case& Row : Cases) {
        for (uint16_t Place = 1; Place <= 4; ++Place)
            U(1 + Place)->DisconnectPort(NetSlot);
        if (Row.Other != 0)
            Wire(Row.Other, Row.OtherAt);
        if (Row.At != 0)
            Wire(Row.Place, Row.At);
        Select(Row.Place);
        Ctrl->CheckModuleControllerConnection(Row.ToStandard, true);
        EXPECT_EQ(WiredAt(Row.Place), Row.Expected) << Row.Name;
        if (Row.Other != 0) {
            EXPECT_EQ(WiredAt(Row.Other), Row.OtherAt) << Row.Name << ": the other module keeps its port";
        }
    }
    // Without leave to change nothing moves.
    for (uint16_t Place = 1; Place <= 4; ++Place)
        U(1 + Place)->DisconnectPort(NetSlot);
    Wire(1, 14);
    Select(1);
    EXPECT_FALSE(Ctrl->CheckModuleControllerConnection(false, false));
    EXPECT_EQ(WiredAt(1), 14);
}

TEST_F(ConsoleControlAssignTest, AMoveAndItsRepairAreOneUndoStep) {
    Wire(1, 11);
    U(5)->RemoveConnects();
    Device->DeleteIOUnit(U(5));
    const size_t Before = UndoSteps();
    // The module at place 1 is moved to the free place 4 (the desk's place takes the module's link), where its
    // port 11 is not valid and no standard exists.
    EC_ns::TVAQUnitDragCtrlObj Move(nullptr, nullptr);
    Move.EditType = EC_ns::uet_ReConnectUnit;
    Move.SrcAddr = TUnitItemAddr(static_cast<uint8_t>(Device->GetDeviceID()), 1, 4);
    Move.DstAddr = TUnitItemAddr(static_cast<uint8_t>(Device->GetDeviceID()), 2, 1);
    bool Handled = false;
    Ctrl->OnEditCB(&Move, &Handled);
    ASSERT_EQ(Move.EditResult, EC_ns::uer_Success);
    EXPECT_EQ(Desk->GetConnectedUnit(4), U(2));
    EXPECT_EQ(U(2)->GetConnectedUnit(NetSlot), nullptr) << "the control connection was released";
    EXPECT_EQ(UndoSteps(), Before + 1) << "one gesture, one step";
    EXPECT_TRUE(Root->GetUndoManager()->IsIdle());
    ASSERT_TRUE(Root->GetUndoManager()->Undo());
    EXPECT_EQ(Desk->GetConnectedUnit(1), U(2));
    EXPECT_EQ(WiredAt(1), 11) << "undo restores place and wiring together";
}

TEST_F(ConsoleControlAssignTest, ReportsOfMissingAndWrongConnections) {
    // Place 1 wired at its standard port, place 2 not wired, place 3 wired at 12 (the standard port of place 2).
    Wire(1, 11);
    Wire(3, 12);
    Bo_ns::TObjectsList Missing(nullptr, u"MISSING"), Wrong(nullptr, u"WRONG");
    const uint32_t Count = Ctrl->GetInvalidControllerConnectedModules(Missing, &Wrong);
    // Missing: place 2 (expected 12); place 4 has no standard port and no expectation.
    ASSERT_EQ(Missing.size(), 1u);
    EXPECT_EQ(Missing[0].GetObject<IIOUnit>(), Desk);
    EXPECT_EQ(Missing[0].id, 12u);
    EXPECT_EQ(Missing[0].tag, 2u) << "the position";
    // Wrong: place 3's module sits at place 2's standard port.
    ASSERT_EQ(Wrong.size(), 1u);
    EXPECT_EQ(Wrong[0].id, 13u) << "the port expected for place 3";
    EXPECT_EQ(Wrong[0].tag, 3u);
    EXPECT_EQ(Count, 2u);
    Missing.Clear();
    EXPECT_EQ(Ctrl->GetInvalidControllerConnectedModules(Missing, nullptr), 1u) << "without a wrong list";
}

TEST_F(ConsoleControlAssignTest, PlacesAPartCouldBeMountedAt) {
    std::vector<TUnitItemAddr> Places;
    const uint32_t Bits = U(2)->GetPartMode();
    Ctrl->GetConnectableUnitPorts(FaderType, Bits, Places);
    EXPECT_EQ(Places, (std::vector<TUnitItemAddr>{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    Places.clear();
    Ctrl->GetConnectableUnitPorts(DeskType, Bits, Places);
    EXPECT_TRUE(Places.empty()) << "a desk mounts nowhere";
}

// Every operation without a device, console, selected unit or module word answers 0 or false and changes nothing.
TEST_F(ConsoleControlAssignTest, MissingPiecesChangeNothing) {
    Wire(1, 14);
    const std::vector<std::pair<const char*, std::function<void()>>> States = {
        {"no selection", [&] { Ctrl->SetSelectedUnit({}); }},
        {"the console selected (no module word)",
         [&] {
             Ctrl->SetSelectedUnit({TUnitItemAddr(0, 1, 0), 1});
         }},
        {"no console", [&] { Ctrl->SetConsoleUnit(nullptr); }},
    };
    for (const auto& [Name, Enter] : States) {
        Ctrl->SetConsoleUnit(Desk);
        Select(1);
        Enter();
        const size_t Steps = UndoSteps();
        Bo_ns::TObjectsList List(nullptr, u"L"), Wrong(nullptr, u"W");
        std::vector<TUnitItemAddr> Valid;
        EXPECT_EQ(Ctrl->GetConsoleModuleControllerPorts(List), 0u) << Name;
        EXPECT_EQ(Ctrl->GetConsoleModuleValidControllerPorts(Valid), 0u) << Name;
        EXPECT_FALSE(Ctrl->CheckModuleControllerConnection(false, true)) << Name;
        if (Ctrl->GetConsoleUnit() == nullptr) {
            EXPECT_EQ(Ctrl->GetInvalidControllerConnectedModules(List, &Wrong), 0u) << Name;
        }
        EXPECT_EQ(WiredAt(1), 14) << Name;
        EXPECT_EQ(UndoSteps(), Steps) << Name;
    }
    Ctrl->SetSelectedUnit({});
    EXPECT_EQ(Ctrl->GetModuleNetSlotPort(), 0);
    EXPECT_FALSE(Ctrl->ConnectModuleControl(NetSlot, 1, 11));
    EXPECT_FALSE(Ctrl->DisconnectModuleControl(NetSlot));
    EXPECT_FALSE(Ctrl->ConnectModuleNetSlot(1, 11));
    EXPECT_EQ(WiredAt(1), 14);
    // A module without a network slot port: the desk itself as the selected unit of another controller.
    Ctrl->SetConsoleUnit(nullptr);
    Ctrl->SetDevice(nullptr);
    EXPECT_FALSE(Ctrl->ConnectModuleNetSlot(1, 11));
    EXPECT_TRUE(Stops.empty());
}

} // namespace

} // namespace consolecontrolassigntests

namespace consolecontrolassigntests {

namespace {

constexpr uint32_t WideDeskType = 7650;
constexpr uint16_t LastPlace = 65535;

// A desk with two places (1 and 65,535) and 200 controller ports: port 11 serves a list of 10,000 positions (0 and
// 65,535 among them), port 12 has no list, port 13 an empty one, port 14 serves place 65,535.
std::string WideAssignParts() {
    using paintertest::TTestPart;
    const std::string Mount = "<RESOURCE Name=\"MOUNT\"/>";
    static std::string Positions;
    Positions = "POS.P0, POS.P1, POS.PMAX";
    for (int Index = 3; Index < 10000; ++Index)
        Positions += ", POS.P7";
    std::vector<paintertest::TTestPort> Ports{{1, "Slot 1", "FRAMESLOT", "params=\"11\"", Mount},
                                              {LastPlace, "Slot Last", "FRAMESLOT", "params=\"14\"", Mount}};
    for (uint16_t Port = 11; Port < 211; ++Port)
        Ports.push_back({Port, "Ctrl " + std::to_string(Port), "CTRLPORT"});
    return paintertest::UnitPartsXml(
        {{"FRAMESLOT", "FADERLINK"},
         {"CTRLPORT", "NETSLOT"},
         {"CNTRLR_PORTS_ID7650_P11", Positions.c_str()},
         {"CNTRLR_PORTS_ID7650_P13", ""},
         {"CNTRLR_PORTS_ID7650_P14", "POS.PMAX"}},
        {TTestPart{WideDeskType, "Wide Desk", "Wide", Ports},
         TTestPart{FaderType,
                   "Fader Module",
                   "Fader",
                   {{1, "Fader Link", "FADERLINK", {}, Mount},
                    {NetSlot, "MXNetSlot A", "NETSLOT", {}, "<RESOURCE Name=\"ASSIGN_MOD_REQUIRED\"/>"}}}},
        "    <DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>\n"
        "    <DEFINE type=\"resource\" Name=\"ASSIGN_MOD_REQUIRED\" Value=\"103\"/>\n"
        "    <DEFINE type=\"POS\" Name=\"P0\" Value=\"0\"/>\n"
        "    <DEFINE type=\"POS\" Name=\"P1\" Value=\"1\"/>\n"
        "    <DEFINE type=\"POS\" Name=\"P7\" Value=\"7\"/>\n"
        "    <DEFINE type=\"POS\" Name=\"PMAX\" Value=\"65535\"/>\n");
}

class ConsoleControlAssignWideTest : public consoletest::TConsoleCtrlTest {
protected:
    ConsoleControlAssignWideTest() : TConsoleCtrlTest(WideAssignParts()) {}
};

TEST_F(ConsoleControlAssignWideTest, ListsOfAnySizeAndPlacesAtTheEdges) {
    TIOUnit* Desk = AddUnit(WideDeskType, 1);
    TIOUnit* First = AddUnit(FaderType, 2);
    TIOUnit* Last = AddUnit(FaderType, 3);
    ASSERT_TRUE(Desk->ConnectPort(1, First, 1, false));
    ASSERT_TRUE(Desk->ConnectPort(LastPlace, Last, 1, false));
    Ctrl->SetConsoleUnit(Desk);
    const auto DeviceID = static_cast<uint8_t>(Device->GetDeviceID());
    struct Case {
        uint16_t Unit;
        std::vector<uint32_t> Offered;
    };
    // Port 11 serves both places; once the first module holds it, it is not offered to the second.
    for (const Case& Row : {Case{2, {11}}, Case{3, {14}}}) {
        Ctrl->SetSelectedUnit({TUnitItemAddr(DeviceID, Row.Unit, 0), 1});
        Bo_ns::TObjectsList List(nullptr, u"PORTS");
        Ctrl->GetConsoleModuleControllerPorts(List);
        std::vector<uint32_t> Offered;
        for (const Bo_ns::TListObject& Entry : List)
            Offered.push_back(Entry.id);
        EXPECT_EQ(Offered, Row.Offered) << "unit " << Row.Unit;
        EXPECT_TRUE(Ctrl->ConnectModuleNetSlot(1, 14));
        EXPECT_TRUE(Ctrl->CheckModuleControllerConnection(false, true)) << "unit " << Row.Unit;
    }
    EXPECT_EQ(Desk->GetConnectedUnit(14), Last) << "valid for place 65,535";
    EXPECT_EQ(Desk->GetConnectedUnit(11), First) << "moved to its standard port";
    Bo_ns::TObjectsList Missing(nullptr, u"MISSING"), Wrong(nullptr, u"WRONG");
    EXPECT_EQ(Ctrl->GetInvalidControllerConnectedModules(Missing, &Wrong), 0u);
}

} // namespace

} // namespace consolecontrolassigntests
