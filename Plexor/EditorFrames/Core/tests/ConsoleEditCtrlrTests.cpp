// The console edit controller on a device of the project whose units are the program's own I/O units: consoles of
// several types (the placeholder among them) with mount places for fader and key modules, console groups as named
// lists, and a browser that records what it is told.
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"

#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Plexor/EditorFrames/Core/tests/ConsoleTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Pxd_ns;

namespace {

constexpr uint32_t DummyType = 7500, SmallType = 7501, LargeType = 7502, KeyDeskType = 7503, FaderType = 7510,
                   KeyType = 7511, BareType = 7512, UnknownType = 7599;

// Consoles: the placeholder (two fader places), a small one (one fader place), a large one (three), a key desk (one
// key place, item status 5) and a bare frame without mount places. Modules: a fader and a key module.
std::string ConsoleParts(const std::string& ExtraRelations = {}) {
    using paintertest::TTestPart;
    const std::string Mount = "<RESOURCE Name=\"MOUNT\"/>";
    std::string Xml = paintertest::UnitPartsXml(
        {{"FRAMESLOT", "FADERLINK"},
         {"KEYSLOT", "KEYLINK"},
         {"CONSOLE_GROUPS", "CONSOLEGROUP.CG_NONE, CONSOLEGROUP.CG_DESKS, CONSOLEGROUP.CG_KEYS"},
         {"CONSOLEGROUP.CG_NONE", "PartType.P7500, PartType.P7501, PartType.P7502"},
         {"CONSOLEGROUP.CG_DESKS", "PartType.P7502, PartType.P7501"},
         {"CONSOLEGROUP.CG_KEYS", "PartType.P7503"},
         {"HWTREE_ROOT_CG_DESKS", "DeskRoot, OtherRoot"}},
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
         TTestPart{KeyDeskType,
                   "Key Desk",
                   "Keys",
                   {{1, "Key Slot", "KEYSLOT", {}, Mount}},
                   "        <DEFINES><RESOURCE Name=\"ITEMSTATUS\" Value=\"5\"/></DEFINES>\n"},
         TTestPart{FaderType, "Fader Module", "Fader", {{1, "Fader Link", "FADERLINK", {}, Mount}}},
         TTestPart{KeyType, "Key Module", "Key", {{1, "Key Link", "KEYLINK", {}, Mount}}},
         TTestPart{BareType, "Bare Frame", "Bare", {{1, "Power", "POWER"}}}},
        "    <DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>\n"
        "    <DEFINE type=\"resource\" Name=\"ITEMSTATUS\" Value=\"102\"/>\n"
        "    <DEFINE type=\"PartType\" Name=\"PT_CONSOLE_DUMMY\" Value=\"7500\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_NONE\" Value=\"1\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_DESKS\" Value=\"2\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_KEYS\" Value=\"3\"/>\n");
    return Xml;
}

// A browser that records its root and what it is given.
class TRecordingBrowser : public TVAQPartsBrowseViewInterf {
public:
    void SetCompatibleParts(const TPartIDModeIDs& Parts) override { Compatible = Parts; }
    TPartIDModeIDs GetParts() override { return {}; }
    void SetCallback(TVAQPartsBrowseViewCBInterf*) override {}
    void ShowError(const UnicodeString&) override {}
    void SetRootName(const UnicodeString& Name) override { Roots.push_back(Name); }
    TPartIDModeIDs Compatible;
    std::vector<UnicodeString> Roots;
};

// Stops at the poll with the number (1-based); counts the polls.
class TCountingStopper : public IConsoleFilterStopper {
public:
    explicit TCountingStopper(int StopAt) : FStopAt(StopAt) {}
    bool StopRequested() override { return ++Polls >= FStopAt; }
    int Polls = 0;

private:
    int FStopAt;
};

std::vector<uint32_t> Ids(const Bo_ns::TObjectsList& List) {
    std::vector<uint32_t> Out;
    for (const Bo_ns::TListObject& Entry : List)
        Out.push_back(Entry.id);
    return Out;
}

Bo_ns::TObjectsList TypesList(std::initializer_list<uint32_t> Types) {
    Bo_ns::TObjectsList List(nullptr, u"TEST_TYPES");
    for (uint32_t Type : Types)
        List.push_back(Bo_ns::TListObject(Type, UnicodeString(), 0));
    return List;
}

class ConsoleEditCtrlrTest : public paintertest::TUnitDeviceTest {
protected:
    ConsoleEditCtrlrTest() : TUnitDeviceTest(ConsoleParts()) {}
    void SetUp() override {
        TUnitDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        Log = std::make_unique<vaqtest::TLogCapture>(0x2106);
        Ctrl = std::make_unique<TVAQConsoleEditCtrlr>();
        Ctrl->OnACTSEnabledChanged = [this](TVAQConsoleEditCtrlr*) { Events.push_back("acts"); };
        Ctrl->OnConsoleUnitChanged = [this](TVAQConsoleEditCtrlr*) { Events.push_back("unit"); };
        Ctrl->OnEditStop = [this](TVAQUnitEditController* Sender) {
            Stops.push_back({Sender->GetLastEditType(), Sender->GetLastEditResult()});
        };
    }
    void TearDown() override {
        if (Ctrl != nullptr)
            Ctrl->Shutdown();
        Ctrl.reset();
        Log.reset();
        TUnitDeviceTest::TearDown();
    }
    TIOUnit* U(uint16_t ID) { return TIOUnit::AsIOUnit(Device->GetIOUnit(ID)); }
    // A console of the type (unit 1) with fader modules (units 2, 3 ...) mounted at the given places.
    TIOUnit* Console(uint32_t Type, std::initializer_list<uint16_t> Places = {}) {
        TIOUnit* C = AddUnit(Type, 1);
        uint16_t ID = 2;
        for (uint16_t Place : Places) {
            TIOUnit* M = AddUnit(FaderType, ID);
            EXPECT_TRUE(M != nullptr && C->ConnectPort(Place, M, 1, false)) << Place;
            ++ID;
        }
        return C;
    }
    Hwinfo_ns::IHWPartInfo* PartOf(uint32_t Type) {
        return Hwinfo_ns::AsPartInfo(Hardware->DataSet()->GetPartInfo(static_cast<int32_t>(Type)));
    }
    size_t UndoSteps() {
        std::vector<Bo_ns::TUndoHistoryLine> Lines;
        Root->GetUndoManager()->ListHistory(Lines, 0);
        return Lines.size();
    }

    std::unique_ptr<vaqtest::TLogCapture> Log;
    std::unique_ptr<TVAQConsoleEditCtrlr> Ctrl;
    std::vector<std::string> Events;
    std::vector<std::pair<int32_t, int32_t>> Stops;
};

TEST_F(ConsoleEditCtrlrTest, BindingFollowsTheConsolesType) {
    TIOUnit* Real = Console(SmallType);
    TIOUnit* Placeholder = AddUnit(DummyType, 9);
    Ctrl->SetConsoleUnit(Real);
    EXPECT_FALSE(Ctrl->GetACTSEnabled()) << "a real type turns automatic selection off";
    EXPECT_EQ(Events, (std::vector<std::string>{"acts", "unit"}));
    EXPECT_EQ(Ctrl->GetSelectedModule(), TUnitItemAddr(0, 1));
    EXPECT_EQ(Ctrl->GetDevice(), Device);
    EXPECT_EQ(Ctrl->GetConsMntIFs().size(), 1u);

    Events.clear();
    Ctrl->SetConsoleUnit(Real);
    EXPECT_TRUE(Events.empty()) << "the same unit again changes nothing";

    Ctrl->SetConsoleUnit(Placeholder);
    EXPECT_TRUE(Ctrl->GetACTSEnabled());
    EXPECT_EQ(Events, (std::vector<std::string>{"acts", "unit"})) << "the ACTS event comes before the unit's";
    EXPECT_EQ(Ctrl->GetSelectedModule(), TUnitItemAddr(0, 9));
    EXPECT_EQ(Ctrl->GetConsMntIFs().size(), 2u) << "both places of the placeholder";
}

TEST_F(ConsoleEditCtrlrTest, SetConsoleTypeChangesInOneClosedUndoStep) {
    TIOUnit* C = Console(SmallType, {1});
    Ctrl->SetConsoleUnit(C);
    const size_t Before = UndoSteps();

    EXPECT_FALSE(Ctrl->SetConsoleType(Bo_ns::TListObject(SmallType, UnicodeString(), 0), true));
    EXPECT_EQ(UndoSteps(), Before) << "nothing changed, no step";
    EXPECT_FALSE(Ctrl->SetConsoleType(Bo_ns::TListObject(UnknownType, UnicodeString(), 0), true));
    EXPECT_EQ(C->GetPartNumber(), SmallType);
    EXPECT_EQ(UndoSteps(), Before);
    EXPECT_TRUE(Stops.empty());

    EXPECT_TRUE(Ctrl->SetConsoleType(Bo_ns::TListObject(LargeType, UnicodeString(), 0), true));
    EXPECT_EQ(C->GetPartNumber(), LargeType);
    EXPECT_EQ(Stops, (std::vector<std::pair<int32_t, int32_t>>{{16, 3}}));
    EXPECT_EQ(Ctrl->GetConsMntIFs().size(), 3u) << "the new type's mount places";
    EXPECT_EQ(UndoSteps(), Before + 1);
    EXPECT_EQ(Log->With(u"CHanging console type of unit").size(), 2u) << "the unknown type's attempt and the change";
    EXPECT_EQ(Log->With(u"from 7501 to 7502").size(), 1u);
}

TEST_F(ConsoleEditCtrlrTest, TheChangeEventNestingAndAThrowInside) {
    TIOUnit* C = Console(SmallType);
    Ctrl->SetConsoleUnit(C);
    const uint32_t UpdatesBefore = Ctrl->GetGroupsUpdateCount();
    int Calls = 0;
    bool Nested = true;
    uint32_t UpdatesDuring = 0;
    Ctrl->OnChangeConsoleType = [&](TVAQConsoleEditCtrlr* Sender, IIOUnit* Unit, uint32_t Mode, uint32_t Type) {
        ++Calls;
        // While the change runs, another change and a groups update are dropped.
        Nested = Sender->SetConsoleType(Bo_ns::TListObject(KeyDeskType, UnicodeString(), 0), false);
        Sender->UpdateAvailableConsoles(0);
        UpdatesDuring = Sender->GetGroupsUpdateCount();
        EXPECT_EQ(Unit, C);
        EXPECT_EQ(Mode, 0u);
        return Unit->SetUnitType(Type, 0, 0);
    };
    EXPECT_TRUE(Ctrl->SetConsoleType(Bo_ns::TListObject(LargeType, UnicodeString(), 0), true));
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(Nested);
    EXPECT_EQ(UpdatesDuring, UpdatesBefore);
    EXPECT_EQ(C->GetPartNumber(), LargeType);

    const size_t Before = UndoSteps();
    Ctrl->OnChangeConsoleType = [](TVAQConsoleEditCtrlr*, IIOUnit*, uint32_t, uint32_t) -> bool {
        throw std::runtime_error("refused");
    };
    EXPECT_THROW(Ctrl->SetConsoleType(Bo_ns::TListObject(SmallType, UnicodeString(), 0), true), std::runtime_error);
    EXPECT_TRUE(Root->GetUndoManager()->IsIdle()) << "the step is closed";
    EXPECT_LE(UndoSteps(), Before + 1);
    Ctrl->OnChangeConsoleType = nullptr;
    EXPECT_TRUE(Ctrl->SetConsoleType(Bo_ns::TListObject(SmallType, UnicodeString(), 0), true))
        << "the flag of the running change was cleared";
}

TEST_F(ConsoleEditCtrlrTest, PrefilterAndTheBrowsersRoot) {
    TIOUnit* C = Console(SmallType);
    TRecordingBrowser Browser;
    Ctrl->SetConsoleUnit(C);
    Ctrl->SetPartsBrowseView(&Browser);
    Ctrl->SetACTSEnabled(true);
    ASSERT_FALSE(Ctrl->GetPrefilterAuto().empty());

    EXPECT_TRUE(Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_NONE", true));
    EXPECT_EQ(Ids(Ctrl->GetPrefilter()), (std::vector<uint32_t>{DummyType, SmallType, LargeType}));
    EXPECT_FALSE(Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_NONE", true)) << "the same name twice";

    EXPECT_TRUE(Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_DESKS", true));
    EXPECT_EQ(Ids(Ctrl->GetPrefilter()), Ids(Ctrl->GetPrefilterAuto())) << "ACTS on: a copy of the auto list";
    EXPECT_EQ(Browser.Roots.back(), u"DESKROOT") << "the first entry of the group's root list";

    // ACTS off: the groups are listed again and the group of the current type becomes the prefilter, as its list.
    Ctrl->SetACTSEnabled(false);
    EXPECT_EQ(Ctrl->GetPrefilterName(), u"CONSOLEGROUP.CG_DESKS");
    EXPECT_EQ(Ids(Ctrl->GetPrefilter()), (std::vector<uint32_t>{LargeType, SmallType}));
    Ctrl->SetPartsBrowseView(nullptr);
}

TEST_F(ConsoleEditCtrlrTest, CriteriaOfMountedModulesAndOfANewPart) {
    TIOUnit* C = Console(LargeType, {1, 3});
    Ctrl->SetConsoleUnit(C);
    TConsoleCriterionList Crit;
    ASSERT_TRUE(Ctrl->BuildCriterionList(C, PartOf(KeyType), Crit, Ctrl->GetConsMntIFs()));
    ASSERT_EQ(Crit.size(), 4u);
    EXPECT_EQ(Crit[0].Kind, cctHasPortIDType);
    EXPECT_EQ(Crit[0].ID, 1u);
    EXPECT_EQ(Crit[1].Kind, cctHasPortIDType);
    EXPECT_EQ(Crit[1].ID, 3u);
    EXPECT_NE(Crit[0].Interface, nullptr) << "the module's port that faces the console";
    EXPECT_EQ(Hwinfo_ns::GetInterfaceName(Crit[1].Interface), u"Fader Link");
    EXPECT_EQ(Crit[2].Kind, cctItemStatus);
    EXPECT_EQ(Crit[3].Kind, cctHasPortType);
    EXPECT_EQ(Hwinfo_ns::GetInterfaceName(Crit[3].Interface), u"Key Link");
    EXPECT_EQ(Log->With(u"CEC::BuildCriterionList done count-cctHasPortType = 1, count-cctHasPortIDType = 2").size(),
              1u);
}

TEST_F(ConsoleEditCtrlrTest, FilterKeepsTheTypesThatTakeEveryModule) {
    TIOUnit* C = Console(LargeType, {1, 2});
    Ctrl->SetConsoleUnit(C);
    TConsoleCriterionList Crit;
    Ctrl->BuildCriterionList(C, nullptr, Crit, Ctrl->GetConsMntIFs());
    Bo_ns::TObjectsList Result(nullptr, u"RES");
    const Bo_ns::TObjectsList Candidates = TypesList({UnknownType, SmallType, DummyType, LargeType, BareType});

    // Two modules at places 1 and 2: the small desk lacks place 2, the bare frame has no mount place at all.
    EXPECT_TRUE(Ctrl->FilterInterchangeTypes(C, Crit, Result, Candidates, nullptr, false, 0));
    EXPECT_EQ(Ids(Result), (std::vector<uint32_t>{DummyType, LargeType}));
    EXPECT_EQ(Log->With(u"CEC::FilterInterchangeTypes done count = 2, crit-size = 3, prefilter-size = 5, "
                        u"return-first = \"no\"")
                  .size(),
              1u);

    EXPECT_TRUE(Ctrl->FilterInterchangeTypes(C, Crit, Result, Candidates, nullptr, true, 0));
    EXPECT_EQ(Ids(Result), (std::vector<uint32_t>{DummyType}));

    // A new key module: only a type with a key place passes, which the modules' places rule out here.
    TConsoleCriterionList WithKey;
    Ctrl->BuildCriterionList(C, PartOf(KeyType), WithKey, Ctrl->GetConsMntIFs());
    EXPECT_FALSE(Ctrl->FilterInterchangeTypes(C, WithKey, Result, TypesList({KeyDeskType, LargeType, BareType}),
                                              nullptr, false, 0xFFFFFFFF));
    EXPECT_TRUE(Result.empty());

    EXPECT_FALSE(Ctrl->FilterInterchangeTypes(nullptr, Crit, Result, Candidates, nullptr, false, 0));
    EXPECT_TRUE(Result.empty()) << "no unit";
}

TEST_F(ConsoleEditCtrlrTest, ItemStatusAndTheStopper) {
    TIOUnit* C = Console(SmallType);
    Ctrl->SetConsoleUnit(C);
    TConsoleCriterionList Crit;
    Ctrl->BuildCriterionList(C, nullptr, Crit, Ctrl->GetConsMntIFs());
    ASSERT_EQ(Crit.size(), 1u);
    Bo_ns::TObjectsList Result(nullptr, u"RES");
    // The console has no status (3): the key desk's status 5 passes only when the filter holds bit 5.
    struct Case {
        uint32_t Filter;
        std::vector<uint32_t> Passing;
    };
    for (const Case& Row : {Case{0, {SmallType, LargeType}}, Case{1u << 5, {SmallType, LargeType, KeyDeskType}},
                            Case{1u << 3, {SmallType, LargeType}}}) {
        Ctrl->FilterInterchangeTypes(C, Crit, Result, TypesList({SmallType, LargeType, KeyDeskType}), nullptr, false,
                                     Row.Filter);
        EXPECT_EQ(Ids(Result), Row.Passing) << Row.Filter;
    }

    // Polls: before each candidate and each criterion. Stopping at poll n means exactly n polls.
    for (int StopAt : {1, 2, 3, 4}) {
        TCountingStopper Stopper(StopAt);
        Ctrl->FilterInterchangeTypes(C, Crit, Result, TypesList({SmallType, LargeType, KeyDeskType}), &Stopper, false,
                                     0);
        EXPECT_EQ(Stopper.Polls, StopAt);
    }
}

TEST_F(ConsoleEditCtrlrTest, SelectInterchangeType) {
    TIOUnit* C = Console(SmallType);
    Ctrl->SetConsoleUnit(C);
    Ctrl->InterchangeTypes.Assign(TypesList({DummyType, LargeType, SmallType}));
    EXPECT_EQ(Ctrl->SelectInterchangeType(false).id, SmallType) << "the current type stays";
    EXPECT_EQ(Ctrl->SelectInterchangeType(true).id, DummyType) << "take-first";
    Ctrl->InterchangeTypes.Assign(TypesList({DummyType, LargeType}));
    EXPECT_EQ(Ctrl->SelectInterchangeType(false).id, LargeType) << "the first that is no placeholder";
    Ctrl->InterchangeTypes.Assign(TypesList({DummyType}));
    EXPECT_EQ(Ctrl->SelectInterchangeType(false).id, 0u);
    Ctrl->InterchangeTypes.Clear();
    EXPECT_EQ(Ctrl->SelectInterchangeType(true).id, 0u);
}

TEST_F(ConsoleEditCtrlrTest, DropAndRemoveSwitchAPlaceholderConsole) {
    TIOUnit* C = Console(DummyType, {1, 2});
    Ctrl->SetConsoleUnit(C);
    ASSERT_TRUE(Ctrl->GetACTSEnabled());
    Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_NONE", true);
    const size_t Before = UndoSteps();

    // A third module dragged from the parts browser: the first type of the group that takes all three.
    Stops.clear();
    EXPECT_TRUE(Ctrl->PartDragBegin(FaderType, 0));
    EXPECT_EQ(C->GetPartNumber(), LargeType);
    EXPECT_EQ(UndoSteps(), Before + 1);
    EXPECT_EQ(Stops.back(), (std::pair<int32_t, int32_t>{16, 3}));

    // Removing a module with automatic selection on: a fitting type for the one left.
    Ctrl->SetACTSEnabled(true);
    Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_NONE", true);
    Stops.clear();
    EXPECT_EQ(Ctrl->RemoveUnit(U(3)), 3);
    EXPECT_EQ(Device->GetIOUnitByID(3), nullptr);
    EXPECT_EQ(Stops.back(), (std::pair<int32_t, int32_t>{18, 3}));
    EXPECT_NE(C->GetPartNumber(), DummyType);
    EXPECT_EQ(Ctrl->RemoveUnit(nullptr), 4);
    EXPECT_EQ(Stops.back(), (std::pair<int32_t, int32_t>{18, 4})) << "the end of the edit fires in every case";
}

TEST_F(ConsoleEditCtrlrTest, GroupSwitchWithNothingMountedTakesTheFirstPassingType) {
    TIOUnit* C = Console(SmallType);
    Ctrl->SetConsoleUnit(C);
    Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_NONE", true);
    EXPECT_TRUE(Ctrl->SwitchConsoleGroupType());
    EXPECT_EQ(C->GetPartNumber(), DummyType) << "even the placeholder";
}

TEST_F(ConsoleEditCtrlrTest, GroupsOfTheConsole) {
    TIOUnit* C = Console(LargeType, {3});
    Ctrl->SetConsoleUnit(C);
    std::vector<TConsoleGroup> Groups;
    Ctrl->GetConsoleGroups(Groups);
    // A module at place 3: only the large desk takes it; the key group has nothing and group 1 stays listed whole.
    ASSERT_EQ(Groups.size(), 2u);
    EXPECT_EQ(Groups[0].GroupID, 1u);
    EXPECT_EQ(Groups[1].GroupID, 2u);
    EXPECT_EQ(Groups[1].Parts, (std::vector<TConsolePart>{{LargeType, 0}}));
    EXPECT_EQ(Ids(Ctrl->GetPrefilterAuto()), (std::vector<uint32_t>{LargeType}));
    EXPECT_EQ(Ctrl->GetPrefilterName(), u"CONSOLEGROUP.CG_DESKS") << "the group of the current type";
}

TEST_F(ConsoleEditCtrlrTest, FilterModesKeepsTheModesThatTakeEveryModule) {
    TIOUnit* C = Console(SmallType, {1});
    Ctrl->SetConsoleUnit(C);
    Bo_ns::TObjectsList Modes(nullptr, u"MODES");
    Modes.push_back(Bo_ns::TListObject(0u, UnicodeString(), 0));
    EXPECT_TRUE(Ctrl->FilterModes(C, Modes));
    ASSERT_EQ(Modes.size(), 1u);
    EXPECT_EQ(Modes[0].id, 0u);
    EXPECT_FALSE(Ctrl->FilterModes(nullptr, Modes));
}

TEST_F(ConsoleEditCtrlrTest, PainterOverrides) {
    TIOUnit* C = Console(SmallType, {1});
    EXPECT_FALSE(Ctrl->IsUnitEditable(2)) << "no device";
    Ctrl->SetConsoleUnit(C);
    EXPECT_FALSE(Ctrl->IsUnitEditable(1)) << "the console itself";
    EXPECT_TRUE(Ctrl->IsUnitEditable(2));
    EXPECT_FALSE(Ctrl->IsUnitEditable(77));

    EC_ns::TVAQUnitDragCtrlObj Drag(nullptr, nullptr);
    bool Handled = false;
    for (int32_t Kind : {1, 7}) {
        Drag.EditType = Kind;
        Drag.DragState = 0;
        Handled = false;
        EXPECT_TRUE(Ctrl->CheckDragObject(&Drag, Handled));
        EXPECT_TRUE(Handled);
        EXPECT_EQ(Drag.DragState, 2) << Kind;
    }
    Drag.EditType = 2;
    Drag.DragState = 0;
    EXPECT_TRUE(Ctrl->CheckDragObject(&Drag, Handled));
    EXPECT_EQ(Drag.DragState, 0);
    Drag.EditType = 3;
    Drag.SrcAddr = TUnitItemAddr(1, 0);
    EXPECT_TRUE(Ctrl->CheckDragObject(&Drag, Handled));
    EXPECT_EQ(Drag.DragState, 2) << "no module word";
    Drag.EditType = 5;
    Handled = false;
    EXPECT_FALSE(Ctrl->CheckDragObject(&Drag, Handled));
    EXPECT_FALSE(Handled) << "left to the base";

    Ctrl->SelectUnit(TUnitItemAddr(2, 1));
    EXPECT_EQ(Ctrl->GetSelectedModule(), TUnitItemAddr(2, 1)) << "the module mounted on the console";

    Stops.clear();
    EXPECT_FALSE(Ctrl->EditUnit(nullptr, 1, 1));
    EXPECT_EQ(Ctrl->GetLastEditType(), 24);
    EXPECT_EQ(Ctrl->GetLastEditResult(), 4);
}

// The paths that pass: a module dragged to another free place of a real console, a module's edit, and a sub unit of a
// module selected (its mount path leads to the console; a path that loops leads nowhere).
TEST_F(ConsoleEditCtrlrTest, PainterOverridesThatPass) {
    TIOUnit* C = Console(LargeType, {1});
    Ctrl->SetConsoleUnit(C);
    EC_ns::TVAQUnitDragCtrlObj Drag(nullptr, nullptr);
    Drag.EditType = 3;
    Drag.SrcAddr = TUnitItemAddr(1, 2);
    struct Case {
        uint16_t Place;
        int32_t State;
    };
    for (const Case& Row : {Case{2, 1}, Case{3, 1}, Case{7, 2}}) {
        Drag.DstAddr = TUnitItemAddr(1, Row.Place);
        Drag.DragState = 0;
        bool Handled = false;
        EXPECT_TRUE(Ctrl->CheckDragObject(&Drag, Handled));
        EXPECT_TRUE(Handled);
        EXPECT_EQ(Drag.DragState, Row.State) << "place " << Row.Place;
    }

    Stops.clear();
    const uint32_t Bits = U(2)->GetPartMode();
    EXPECT_TRUE(Ctrl->EditUnit(U(2), static_cast<int32_t>(Bits | 0x100), -1));
    EXPECT_EQ(Ctrl->GetLastEditType(), 24);
    EXPECT_EQ(Ctrl->GetLastEditResult(), 3);
    EXPECT_EQ(Stops, (std::vector<std::pair<int32_t, int32_t>>{{24, 3}}));

    // A sub unit of the module at place 1: the module is selected through the mount path.
    TIOUnit* Sub = AddUnit(KeyType, 5);
    Sub->SetMetaUnitId(2);
    Ctrl->SelectUnit(TUnitItemAddr(5, 0));
    EXPECT_EQ(Ctrl->GetSelectedModule(), TUnitItemAddr(2, 1));
    // Two units that name each other as parent: no module.
    TIOUnit* A = AddUnit(KeyType, 6);
    TIOUnit* B = AddUnit(KeyType, 7);
    A->SetMetaUnitId(7);
    B->SetMetaUnitId(6);
    Ctrl->SelectUnit(TUnitItemAddr(6, 0));
    EXPECT_EQ(Ctrl->GetSelectedModule(), TUnitItemAddr(0, 1));
}

TEST_F(ConsoleEditCtrlrTest, ShutdownLetsGoOfEverything) {
    TIOUnit* C = Console(SmallType, {1});
    Ctrl->SetConsoleUnit(C);
    Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_NONE", true);
    Ctrl->Shutdown();
    EXPECT_EQ(Ctrl->GetConsoleUnit(), nullptr);
    EXPECT_EQ(Ctrl->GetSelectedModule(), TUnitItemAddr(0, 0, 0));
    EXPECT_TRUE(Ctrl->GetPrefilterName().empty());
    EXPECT_EQ(Ctrl->GetDevice(), nullptr);
}

} // namespace

namespace {

// Hardware definitions a user may load: no placeholder type, groups naming lists that do not exist or an empty one,
// a root list that is missing, and a console with 500 mount places.
std::string BadConsoleParts() {
    using paintertest::TTestPart;
    const std::string Mount = "<RESOURCE Name=\"MOUNT\"/>";
    std::vector<paintertest::TTestPort> Places;
    for (uint16_t ID = 1; ID <= 500; ++ID)
        Places.push_back({ID, "Place " + std::to_string(ID), "FRAMESLOT", {}, Mount});
    TTestPart Wide{LargeType, "Wide Desk", "Wide", Places};
    return paintertest::UnitPartsXml(
        {{"FRAMESLOT", "FADERLINK"},
         {"CONSOLE_GROUPS", "CONSOLEGROUP.CG_MISSING, CONSOLEGROUP.CG_WIDE"},
         {"CONSOLEGROUP.CG_WIDE", "PartType.P7502, PartType.P7599"}},
        {TTestPart{SmallType, "Small Desk", "Small", {{1, "Slot 1", "FRAMESLOT", {}, Mount}}}, Wide,
         TTestPart{FaderType, "Fader Module", "Fader", {{1, "Fader Link", "FADERLINK", {}, Mount}}}},
        "    <DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_MISSING\" Value=\"1\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_WIDE\" Value=\"2\"/>\n");
}

class ConsoleEditCtrlrBadInputTest : public consoletest::TConsoleCtrlTest {
protected:
    ConsoleEditCtrlrBadInputTest() : TConsoleCtrlTest(BadConsoleParts()) {}
};

TEST_F(ConsoleEditCtrlrBadInputTest, MissingListsAndNoPlaceholderLoseNothing) {
    TIOUnit* C = AddUnit(SmallType, 1);
    TIOUnit* M = AddUnit(FaderType, 2);
    ASSERT_TRUE(C->ConnectPort(1, M, 1, false));
    TRecordingBrowser Browser;
    Ctrl->SetPartsBrowseView(&Browser);
    Ctrl->SetConsoleUnit(C);
    EXPECT_FALSE(Ctrl->GetACTSEnabled()) << "without a placeholder type no console is one";

    // Group 1's list is missing: it stays listed, empty; the wide desk (an unknown type beside it) passes.
    std::vector<TConsoleGroup> Groups;
    Ctrl->GetConsoleGroups(Groups);
    ASSERT_EQ(Groups.size(), 2u);
    EXPECT_EQ(Groups[0].GroupID, 2u);
    EXPECT_EQ(Groups[0].Parts, (std::vector<TConsolePart>{{LargeType, 0}}));
    EXPECT_EQ(Groups[1].GroupID, 1u);
    EXPECT_TRUE(Groups[1].Parts.empty());

    EXPECT_TRUE(Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_WIDE", false));
    EXPECT_TRUE(Browser.Roots.empty()) << "no root list: the browser keeps its root";
    EXPECT_EQ(C->GetPartNumber(), LargeType) << "the group's type that takes the module";
    EXPECT_EQ(Ctrl->GetConsMntIFs().size(), 500u);
    EXPECT_EQ(C->GetConnectedUnit(1), M) << "the module stays mounted";
    EXPECT_TRUE(Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_MISSING", false));
    EXPECT_TRUE(Ctrl->GetPrefilter().empty());
    EXPECT_EQ(C->GetPartNumber(), LargeType);
    Ctrl->SetPartsBrowseView(nullptr);
}

} // namespace

namespace {

// Hardware definitions at their limits: a thousand console groups (most naming lists that do not exist) and a group
// of ten thousand types (all but one unknown).
std::string LargeConsoleParts() {
    using paintertest::TTestPart;
    const std::string Mount = "<RESOURCE Name=\"MOUNT\"/>";
    static std::string Groups, Types;
    Groups = "CONSOLEGROUP.CG_WIDE";
    for (int Index = 1; Index < 1000; ++Index)
        Groups += ", CONSOLEGROUP.CG_MISSING";
    Types = "PartType.P7502";
    for (int Index = 1; Index < 10000; ++Index)
        Types += ", PartType.P7599";
    return paintertest::UnitPartsXml(
        {{"FRAMESLOT", "FADERLINK"}, {"CONSOLE_GROUPS", Groups.c_str()}, {"CONSOLEGROUP.CG_WIDE", Types.c_str()}},
        {TTestPart{SmallType, "Small Desk", "Small", {{1, "Slot 1", "FRAMESLOT", {}, Mount}}},
         TTestPart{LargeType,
                   "Large Desk",
                   "Large",
                   {{1, "Slot 1", "FRAMESLOT", {}, Mount}, {2, "Slot 2", "FRAMESLOT", {}, Mount}}},
         TTestPart{FaderType, "Fader Module", "Fader", {{1, "Fader Link", "FADERLINK", {}, Mount}}}},
        "    <DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_WIDE\" Value=\"2\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_MISSING\" Value=\"3\"/>\n");
}

class ConsoleEditCtrlrLargeInputTest : public consoletest::TConsoleCtrlTest {
protected:
    ConsoleEditCtrlrLargeInputTest() : TConsoleCtrlTest(LargeConsoleParts()) {}
};

TEST_F(ConsoleEditCtrlrLargeInputTest, AThousandGroupsAndTenThousandTypes) {
    TIOUnit* C = AddUnit(SmallType, 1);
    TIOUnit* M = AddUnit(FaderType, 2);
    ASSERT_TRUE(C->ConnectPort(1, M, 1, false));
    Ctrl->SetConsoleUnit(C);
    std::vector<TConsoleGroup> Groups;
    Ctrl->GetConsoleGroups(Groups);
    ASSERT_EQ(Groups.size(), 1u) << "the groups without a list find nothing";
    EXPECT_EQ(Groups[0].GroupID, 2u);
    EXPECT_EQ(Groups[0].Parts, (std::vector<TConsolePart>{{LargeType, 0}})) << "the unknown types are skipped";
    // The group as the prefilter: its one known type takes the module.
    EXPECT_TRUE(Ctrl->SetPrefilter(u"CONSOLEGROUP.CG_WIDE", false));
    EXPECT_EQ(C->GetPartNumber(), LargeType);
    EXPECT_EQ(C->GetConnectedUnit(1), M);
}

} // namespace

namespace {

// A desk with two modes: the first has its function block of two places, the second also a block of two more.
std::string TwoModeParts() {
    using paintertest::TTestPart;
    const std::string Mount = "<RESOURCE Name=\"MOUNT\"/>";
    std::string Xml = paintertest::UnitPartsXml(
        {{"FRAMESLOT", "FADERLINK"}},
        {TTestPart{LargeType,
                   "Large Desk",
                   "Large",
                   {{1, "Slot 1", "FRAMESLOT", {}, Mount}, {2, "Slot 2", "FRAMESLOT", {}, Mount}},
                   "      </FUNCTIONBLOCK>\n      <FUNCTIONBLOCK ID=\"1\" NAME=\"More\">\n"
                   "        <INTERFACE PortID=\"3\" Name=\"Slot 3\" Type=\"FRAMESLOT\">" +
                       Mount + "</INTERFACE>\n        <INTERFACE PortID=\"4\" Name=\"Slot 4\" Type=\"FRAMESLOT\">" +
                       Mount + "</INTERFACE>\n"}},
        "    <DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>\n");
    const std::string Mode = "<PARTMODE ID=\"0\" NAME=\"Large\" ACTIVEFCTBLOCKS=\"0\"/>";
    Xml.replace(Xml.find(Mode), Mode.size(),
                Mode + "\n      <PARTMODE ID=\"1\" NAME=\"Larger\" ACTIVEFCTBLOCKS=\"0,1\"/>");
    return Xml;
}

class ConsoleEditCtrlrModesTest : public consoletest::TConsoleCtrlTest {
protected:
    ConsoleEditCtrlrModesTest() : TConsoleCtrlTest(TwoModeParts()) {}
};

// The console's mount places are those of its mode bits; a mode edit of the console lists them anew.
TEST_F(ConsoleEditCtrlrModesTest, MountPlacesFollowTheConsolesMode) {
    TIOUnit* C = AddUnit(LargeType, 1);
    Ctrl->SetConsoleUnit(C);
    EXPECT_EQ(Ctrl->GetConsMntIFs().size(), 2u);
    EXPECT_TRUE(Ctrl->EditUnit(C, 3, -1));
    EXPECT_EQ(Ctrl->GetConsMntIFs().size(), 4u);
    EXPECT_TRUE(Ctrl->EditUnit(C, 1, -1));
    EXPECT_EQ(Ctrl->GetConsMntIFs().size(), 2u);
}

} // namespace
