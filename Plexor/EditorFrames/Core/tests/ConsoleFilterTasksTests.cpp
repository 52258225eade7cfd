// The console edit controller's background tasks: which parts of the browser a console takes, and which console
// groups still have a type for what is mounted; on the calling thread (no service) and on an asynchronous service
// with one worker per task, where the device is edited and undone while the runs work.
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"

#include "Components/Controls/Core/VAQAsynch/VAQAsyncService.h"
#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "Components/VAQPXControls/Core/tests/UnitPartsTestSupport.h"
#include "Platform/Messages.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace consolefiltertaskstests {

using namespace Pxd_ns;

namespace {

constexpr uint32_t DummyType = 7700, SmallType = 7701, LargeType = 7702, KeyDeskType = 7703, FaderType = 7710,
                   KeyType = 7711, DisplayType = 7712, StripType = 7713, CardType = 7714, PlainType = 7715,
                   Status0Type = 7716, Status31Type = 7717, Status32Type = 7718, NoStatusType = 7719;

// Consoles: the placeholder (two fader places), a small (one) and a large desk (three), a key desk (one key place,
// item status 5). Mountable parts of the kinds 1, 2, 10 and 14 (the strip with item status 6), a card of kind 3 and a
// fader without kind. Group 3 lists the large desk again and the key desk.
std::string TaskParts() {
    using paintertest::TTestPart;
    const std::string Mount = "<RESOURCE Name=\"MOUNT\"/>";
    const auto Status = [](int64_t Value) {
        return "        <DEFINES><RESOURCE Name=\"ITEMSTATUS\" Value=\"" + std::to_string(Value) + "\"/></DEFINES>\n";
    };
    std::string Xml = paintertest::UnitPartsXml(
        {{"FRAMESLOT", "FADERLINK"},
         {"KEYSLOT", "KEYLINK"},
         {"CONSOLE_GROUPS", "CONSOLEGROUP.CG_NONE, CONSOLEGROUP.CG_DESKS, CONSOLEGROUP.CG_BOTH"},
         {"CONSOLEGROUP.CG_NONE", "PartType.P7700, PartType.P7701, PartType.P7702"},
         {"CONSOLEGROUP.CG_DESKS", "PartType.P7701, PartType.P7702"},
         {"CONSOLEGROUP.CG_BOTH", "PartType.P7702, PartType.P7703"}},
        {TTestPart{DummyType,
                   "Console",
                   "Console",
                   {{1, "Slot 1", "FRAMESLOT", {}, Mount}, {2, "Slot 2", "FRAMESLOT", {}, Mount}}},
         TTestPart{SmallType, "Small Desk", "Small", {{1, "Slot 1", "FRAMESLOT", {}, Mount}}},
         TTestPart{LargeType,
                   "Large Desk",
                   "Large",
                   {{1, "Slot 1", "FRAMESLOT", {}, Mount},
                    {2, "Slot 2", "FRAMESLOT", {}, Mount},
                    {3, "Slot 3", "FRAMESLOT", {}, Mount}}},
         TTestPart{KeyDeskType, "Key Desk", "Keys", {{1, "Key Slot", "KEYSLOT", {}, Mount}}, Status(5)},
         TTestPart{FaderType, "Fader Module", "Fader", {{1, "Fader Link", "FADERLINK", {}, Mount}}},
         TTestPart{KeyType, "Key Module", "Key", {{1, "Key Link", "KEYLINK", {}, Mount}}},
         TTestPart{DisplayType, "Display Module", "Display", {{1, "Fader Link", "FADERLINK", {}, Mount}}},
         TTestPart{StripType, "Strip Module", "Strip", {{1, "Fader Link", "FADERLINK", {}, Mount}}, Status(6)},
         TTestPart{CardType, "Card Module", "Card", {{1, "Fader Link", "FADERLINK", {}, Mount}}},
         TTestPart{PlainType, "Plain Module", "Plain", {{1, "Fader Link", "FADERLINK", {}, Mount}}},
         TTestPart{Status0Type, "Status0 Module", "S0", {{1, "Fader Link", "FADERLINK", {}, Mount}}, Status(0)},
         TTestPart{Status31Type, "Status31 Module", "S31", {{1, "Fader Link", "FADERLINK", {}, Mount}}, Status(31)},
         TTestPart{Status32Type, "Status32 Module", "S32", {{1, "Fader Link", "FADERLINK", {}, Mount}}, Status(32)},
         TTestPart{
             NoStatusType, "NoStatus Module", "SN", {{1, "Fader Link", "FADERLINK", {}, Mount}}, Status(0x7FFFFFFF)}},
        "    <DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>\n"
        "    <DEFINE type=\"resource\" Name=\"ITEMSTATUS\" Value=\"102\"/>\n"
        "    <DEFINE type=\"PartType\" Name=\"PT_CONSOLE_DUMMY\" Value=\"7700\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_NONE\" Value=\"1\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_DESKS\" Value=\"2\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_BOTH\" Value=\"3\"/>\n"
        "    <DEFINE type=\"UnitClassType\" Name=\"Kind1\" Value=\"1\"/>\n"
        "    <DEFINE type=\"UnitClassType\" Name=\"Kind2\" Value=\"2\"/>\n"
        "    <DEFINE type=\"UnitClassType\" Name=\"Kind3\" Value=\"3\"/>\n"
        "    <DEFINE type=\"UnitClassType\" Name=\"Kind10\" Value=\"10\"/>\n"
        "    <DEFINE type=\"UnitClassType\" Name=\"Kind14\" Value=\"14\"/>\n");
    // The part kinds.
    for (const auto& [Name, Kind] : std::vector<std::pair<std::string, int>>{{"Fader Module", 1},
                                                                             {"Key Module", 2},
                                                                             {"Display Module", 10},
                                                                             {"Strip Module", 14},
                                                                             {"Card Module", 3},
                                                                             {"Status0 Module", 1},
                                                                             {"Status31 Module", 1},
                                                                             {"Status32 Module", 1},
                                                                             {"NoStatus Module", 1}}) {
        const std::string From = "name=\"" + Name + "\"";
        Xml.replace(Xml.find(From), From.size(), "class=\"$Kind" + std::to_string(Kind) + "\" " + From);
    }
    return Xml;
}

class ConsoleFilterTasksTest : public paintertest::TUnitDeviceTest {
protected:
    ConsoleFilterTasksTest() : TUnitDeviceTest(TaskParts()) {}
    void SetUp() override {
        TUnitDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        Log = std::make_unique<vaqtest::TLogCapture>(0x2406);
        Ctrl = std::make_unique<TVAQConsoleEditCtrlr>();
        Ctrl->OnAvailableConsolesChanged = [this](TVAQConsoleEditCtrlr*, const std::deque<TCECConsoleGroup>* Groups) {
            Deliveries.push_back(Groups != nullptr ? static_cast<int>(Groups->size()) : -1);
        };
        for (uint32_t Type : {FaderType, KeyType, DisplayType, StripType, CardType, PlainType})
            Browser.Parts.push_back({Type, PartOf(Type)->GetDefaultModeFctBlockBits(), nullptr});
    }
    void TearDown() override {
        if (Ctrl != nullptr)
            Ctrl->Shutdown();
        Ctrl.reset();
        Log.reset();
        TUnitDeviceTest::TearDown();
    }
    TIOUnit* U(uint16_t ID) { return TIOUnit::AsIOUnit(Device->GetIOUnit(ID)); }
    Hwinfo_ns::IHWPartInfo* PartOf(uint32_t Type) {
        return Hwinfo_ns::AsPartInfo(Hardware->DataSet()->GetPartInfo(static_cast<int32_t>(Type)));
    }
    // A console (unit 1) with the modules (units 2, 3 ...) of the types at the places.
    TIOUnit* Console(uint32_t Type, std::vector<std::pair<uint16_t, uint32_t>> Modules = {}) {
        TIOUnit* C = AddUnit(Type, 1);
        uint16_t ID = 2;
        for (const auto& [Place, ModuleType] : Modules) {
            TIOUnit* M = AddUnit(ModuleType, ID++);
            EXPECT_TRUE(M != nullptr && C->ConnectPort(Place, M, 1, false)) << Place;
        }
        return C;
    }
    std::vector<uint32_t> Compatible() {
        std::lock_guard<std::mutex> Guard(Browser.Lock);
        std::vector<uint32_t> Types;
        for (const TPartIDModeID& Part : Browser.Compatible)
            Types.push_back(Part.TypeID);
        return Types;
    }
    struct TGroupRow {
        uint32_t Number;
        std::vector<uint32_t> Types;
        bool operator==(const TGroupRow&) const = default;
    };
    std::vector<TGroupRow> Groups() {
        std::vector<TGroupRow> Rows;
        for (const TCECConsoleGroup& Group : Ctrl->GetGroups()) {
            TGroupRow& Row = Rows.emplace_back();
            Row.Number = Group.Number;
            for (const Bo_ns::TListObject& Type : Group.Types)
                Row.Types.push_back(Type.id);
        }
        return Rows;
    }

    std::unique_ptr<vaqtest::TLogCapture> Log;
    std::unique_ptr<TVAQConsoleEditCtrlr> Ctrl;
    partstest::TRecordingBrowser Browser;
    std::vector<int> Deliveries;
};

TEST_F(ConsoleFilterTasksTest, CompatiblePartsByKindStatusAndFreeMountPlace) {
    TIOUnit* C = Console(SmallType);
    Ctrl->SetConsoleUnit(C);
    ASSERT_FALSE(Ctrl->GetACTSEnabled());
    // Status 6 not allowed: the strip goes; the card is of another kind, the key module finds no key place.
    Ctrl->SetItemStatusMask(1u << 3);
    Ctrl->SetPartsBrowseView(&Browser);
    EXPECT_EQ(Compatible(), (std::vector<uint32_t>{FaderType, DisplayType}));
    EXPECT_EQ(Log->With(u"CECFltrCmpt::Loop device(").size(), 1u);
    EXPECT_EQ(Log->With(u"unit(1) part/mode-filter count(6) PMs-count(2)").size(), 1u);
    Ctrl->SetItemStatusMask(1u << 6);
    EXPECT_EQ(Compatible(), (std::vector<uint32_t>{FaderType, DisplayType, StripType}));

    // The one place taken: nothing fits any more.
    TIOUnit* M = AddUnit(FaderType, 2);
    ASSERT_TRUE(C->ConnectPort(1, M, 1, false));
    Ctrl->UpdatePartsBrowse(true);
    EXPECT_TRUE(Compatible().empty());
    Ctrl->SetPartsBrowseView(nullptr);
}

// 2,000 entries of parts with the item statuses 0, 31, 32 and "no value", in 500 modes each, under a filter of bit 0:
// status 32 counts as bit 0, "no value" is kept.
TEST_F(ConsoleFilterTasksTest, TwoThousandEntriesWithStatusesAtTheEdges) {
    TIOUnit* C = Console(SmallType);
    Ctrl->SetConsoleUnit(C);
    Ctrl->SetItemStatusMask(1u << 0);
    Browser.Parts.clear();
    for (uint32_t Mode = 0; Mode < 500; ++Mode)
        for (uint32_t Type : {Status0Type, Status31Type, Status32Type, NoStatusType})
            Browser.Parts.push_back({Type, PartOf(Type)->GetDefaultModeFctBlockBits() | Mode << 8, nullptr});
    Ctrl->SetPartsBrowseView(&Browser);
    std::map<uint32_t, size_t> Passed;
    for (uint32_t Type : Compatible())
        ++Passed[Type];
    EXPECT_EQ(Passed, (std::map<uint32_t, size_t>{{Status0Type, 500}, {Status32Type, 500}, {NoStatusType, 500}}));
    EXPECT_EQ(Log->With(u"part/mode-filter count(2000) PMs-count(1500)").size(), 1u);
    Ctrl->SetPartsBrowseView(nullptr);
}

TEST_F(ConsoleFilterTasksTest, ChoiceAmongSeveralTypesSkipsTheMountTestAndGroupsRunsFilterNothing) {
    // The placeholder with automatic selection among several types: every part of a mountable kind.
    TIOUnit* C = Console(DummyType);
    Ctrl->SetConsoleUnit(C);
    ASSERT_TRUE(Ctrl->HasAutoConsoleChoice());
    Ctrl->SetPartsBrowseView(&Browser);
    EXPECT_EQ(Compatible(), (std::vector<uint32_t>{FaderType, KeyType, DisplayType})) << "status 6 not allowed";

    // A compatible-parts run asked for while the groups are being worked out (their begin step's empty choice)
    // filters nothing.
    std::vector<uint32_t> DuringGroups{1};
    Ctrl->OnAvailableConsolesChanged = [&](TVAQConsoleEditCtrlr* Sender, const std::deque<TCECConsoleGroup>* G) {
        if (G == nullptr && Sender->IsGroupsUpdating()) {
            Sender->UpdatePartsBrowse(true);
            DuringGroups = Compatible();
        }
    };
    Ctrl->UpdateAvailableConsoles(1);
    EXPECT_TRUE(DuringGroups.empty());
    EXPECT_FALSE(Ctrl->IsGroupsUpdating());
    Ctrl->SetPartsBrowseView(nullptr);
}

TEST_F(ConsoleFilterTasksTest, GroupsOfAConsole) {
    struct Case {
        const char* Name;
        uint32_t Type;
        std::vector<std::pair<uint16_t, uint32_t>> Modules;
        uint32_t StatusMask;
        std::vector<TGroupRow> Expected;
        const char16_t* GroupName;
    };
    const Case Cases[] = {
        // Nothing mounted: every group with a passing type; the large desk is listed in all three and the last
        // group names it; the key desk (status 5) needs bit 5.
        {"nothing mounted",
         LargeType,
         {},
         0,
         {{1, {DummyType, SmallType, LargeType}}, {2, {SmallType, LargeType}}, {3, {LargeType}}},
         u"CONSOLEGROUP.CG_BOTH"},
        {"status 5 allowed",
         LargeType,
         {},
         1u << 5,
         {{1, {DummyType, SmallType, LargeType}}, {2, {SmallType, LargeType}}, {3, {LargeType, KeyDeskType}}},
         u"CONSOLEGROUP.CG_BOTH"},
        // A module at place 3: only the large desk.
        {"a module at place 3",
         LargeType,
         {{3, FaderType}},
         0,
         {{1, {LargeType}}, {2, {LargeType}}, {3, {LargeType}}},
         u"CONSOLEGROUP.CG_BOTH"},
        // The placeholder with a module: only group 1 lists it, and with a mounted module group 1 names no group.
        {"placeholder with a module",
         DummyType,
         {{2, FaderType}},
         0,
         {{1, {DummyType, LargeType}}, {2, {LargeType}}, {3, {LargeType}}},
         u""},
        {"placeholder, nothing mounted",
         DummyType,
         {},
         0,
         {{1, {DummyType, SmallType, LargeType}}, {2, {SmallType, LargeType}}, {3, {LargeType}}},
         u"CONSOLEGROUP.CG_NONE"},
        // A key module: no type of group 1 passes; it is added last, unfiltered.
        {"group 1 never filtered away",
         KeyDeskType,
         {{1, KeyType}},
         0,
         {{3, {KeyDeskType}}, {1, {DummyType, SmallType, LargeType}}},
         u"CONSOLEGROUP.CG_BOTH"},
    };
    for (const Case& Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Ctrl->Shutdown();
        Ctrl = std::make_unique<TVAQConsoleEditCtrlr>();
        Ctrl->OnAvailableConsolesChanged = [this](TVAQConsoleEditCtrlr*, const std::deque<TCECConsoleGroup>* G) {
            Deliveries.push_back(G != nullptr ? static_cast<int>(G->size()) : -1);
        };
        for (uint32_t Index = Device->GetIOUnitCount(); Index > 0; --Index)
            Device->DeleteIOUnit(Device->GetIOUnitAt(Index - 1));
        Ctrl->SetItemStatusMask(Row.StatusMask);
        TIOUnit* C = Console(Row.Type, Row.Modules);
        Ctrl->SetACTSEnabled(false);
        Deliveries.clear();
        Ctrl->SetConsoleUnit(C);
        EXPECT_EQ(Groups(), Row.Expected);
        ASSERT_GE(Deliveries.size(), 2u);
        EXPECT_EQ(Deliveries.front(), -1) << "the begin step shows an empty choice";
        EXPECT_EQ(Deliveries.back(), static_cast<int>(Row.Expected.size()));
        EXPECT_EQ(Ctrl->GetPrefilterName(), UnicodeString(Row.GroupName));
    }
    EXPECT_FALSE(Log->With(u"TCECFilterIntchgCons::Loop unit(1) found-types(").empty());
}

// ---- on an asynchronous service

class ConsoleFilterThreadsTest : public ConsoleFilterTasksTest {
protected:
    void SetUp() override {
        ConsoleFilterTasksTest::SetUp();
        if (HasFatalFailure())
            return;
        Platform::SetMainThread();
        Ctrl->SetItemStatusMask(0xFFFFFFFF);
        Ctrl->SetAsyncService(&Service);
    }
    void TearDown() override {
        if (Ctrl != nullptr)
            Ctrl->Shutdown();
        while (Platform::ProcessMessages()) {
        }
        ConsoleFilterTasksTest::TearDown();
    }
    // Handles the main thread's calls until the groups arrived.
    void PumpUntilGroups() {
        while (Ctrl->IsGroupsUpdating()) {
            ASSERT_TRUE(Platform::WaitMessage(kWaitMs));
            Platform::ProcessMessages();
        }
    }
    static constexpr int64_t kWaitMs = 240000;
    Vaqasync_ns::TVAQAsynchServiceBase Service;
    vaqtest::TWatchdog Watchdog;
};

TEST_F(ConsoleFilterThreadsTest, ARestartOrACancelDropsTheEarlierRunsGroups) {
    TIOUnit* C = Console(LargeType, {{3, FaderType}});
    Ctrl->SetConsoleUnit(C);
    EXPECT_TRUE(Ctrl->IsGroupsUpdating()) << "the run is on the worker";
    // The module goes while the first run may be under way: the removal cancels and waits, then a second run starts.
    ASSERT_EQ(Ctrl->RemoveUnit(U(2)), 3);
    Deliveries.clear();
    PumpUntilGroups();
    while (Platform::ProcessMessages()) {
    }
    EXPECT_EQ(Deliveries, (std::vector<int>{3})) << "only the last run's groups";
    EXPECT_EQ(Groups().front().Types, (std::vector<uint32_t>{DummyType, SmallType, LargeType}))
        << "worked out without the module";

    // A cancel: the reset runs on this thread and nothing arrives.
    Deliveries.clear();
    Ctrl->UpdateAvailableConsoles(0);
    Ctrl->CancelTasks();
    EXPECT_FALSE(Ctrl->IsGroupsUpdating());
    while (Platform::ProcessMessages()) {
    }
    EXPECT_EQ(Deliveries, (std::vector<int>{-1})) << "only the begin step's empty choice";
}

// The main thread adds, retypes and removes modules and undoes a type change while both tasks run: each change waits
// for the runs first (ThreadSanitizer watches the run loops' reads).
TEST_F(ConsoleFilterThreadsTest, EditsAndUndoWaitForTheRuns) {
    TIOUnit* C = Console(LargeType, {{1, FaderType}});
    Ctrl->SetConsoleUnit(C);
    Ctrl->SetPartsBrowseView(&Browser);
    Bo_ns::IUndoManager* Undo = Root->GetUndoManager();
    const auto DeviceID = static_cast<uint8_t>(Device->GetDeviceID());
    for (int Round = 0; Round < 20; ++Round) {
        Ctrl->UpdateAvailableConsoles(0);
        Ctrl->UpdatePartsBrowse(true);
        // A module dropped on place 2.
        EC_ns::TVAQUnitDragCtrlObj Add(nullptr, nullptr);
        Add.EditType = EC_ns::uet_AddConnectPart;
        Add.Part = PartOf(FaderType);
        Add.PartMode = PartOf(FaderType)->GetDefaultModeFctBlockBits();
        Add.SrcAddr = TUnitItemAddr(DeviceID, 1, 2);
        bool Handled = false;
        Ctrl->OnEditCB(&Add, &Handled);
        ASSERT_EQ(Add.EditResult, EC_ns::uer_Success) << Round;
        Ctrl->UpdatePartsBrowse(true);
        // The console's type changes and is undone.
        ASSERT_TRUE(Ctrl->SetConsoleType(Bo_ns::TListObject(DummyType, UnicodeString(), 0), false)) << Round;
        Ctrl->UpdatePartsBrowse(true);
        ASSERT_TRUE(Undo->Undo());
        ASSERT_EQ(U(1), C) << "the type's undo keeps the unit";
        Ctrl->UpdateAvailableConsoles(0);
        // The dropped module is removed again.
        ASSERT_EQ(Ctrl->RemoveUnit(C->GetConnectedUnit(2)), 3) << Round;
        Platform::ProcessMessages();
    }
    PumpUntilGroups();
    EXPECT_EQ(C->GetPartNumber(), LargeType);
    EXPECT_EQ(C->GetConnectedUnit(2), nullptr);
    Ctrl->SetPartsBrowseView(nullptr);
}

} // namespace

} // namespace consolefiltertaskstests
