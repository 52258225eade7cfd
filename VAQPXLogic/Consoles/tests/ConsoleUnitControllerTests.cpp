// Tests of the console unit controller: its rows, the automatic selection, copy, cut and paste of modules, a unit's
// rename, the group and size selectors, the controller assignment, the end of an edit, the key carrier query, the
// frames' calls and the view set-up.
#include "VAQPXLogic/Consoles/tests/ConsoleUnitTestSupport.h"

#include "Platform/Messages.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXLogic/Consoles/EditControllerConsoles.h"
#include "VAQPXLogic/Keys/EditControllerDisplay.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"

#include <gtest/gtest.h>

namespace consoleunitcontrollertests {

namespace {

using namespace consoleunittest;
using Strings = std::vector<std::string>;
using Bo_ns::IVAQEditObject;
using EC_ns::TVAQEditCtrlDragObject;

const Strings FullRows = {"1/0",   "10/1", "10.k1", "10.k2", "10.k3", "11/1", "11.k1",
                          "11.k2", "12/1", "12.k1", "12.k2", "12.k3", "13/1", "1/5"};

} // namespace

// The console unit, every mounted module at every level with its keys (none for the blank panel of kind 7), then the
// free mount ports; a console without modules lists itself and its free ports; a context unit of kind 11 lists the
// rows of every console of its device.
TEST_F(ConsoleUnitTest, TheRowsAreTheConsoleItsModulesWithTheirItemsAndItsFreeMountPorts) {
    BuildConsole();
    TIOUnit* Compact = Add(CompactType, 2);
    Show();
    EXPECT_EQ(Rows(), FullRows);
    EXPECT_EQ(Ctrl->GetConsole(), Ctrl->GetContextUnit()->GetConsoleNet());

    Ctrl->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(static_cast<IIOUnit*>(Compact)));
    EXPECT_EQ(Rows(), (Strings{"2/0", "2/2", "2/3"}));

    TIOUnit* Core = Add(CoreType, 20);
    Ctrl->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(static_cast<IIOUnit*>(Core)));
    Strings Both = FullRows;
    Both.insert(Both.end(), {"2/0", "2/2", "2/3"});
    EXPECT_EQ(Rows(), Both);
}

// An empty selection request selects the first mounted module of the sorted list; the automatic selection acts only
// in the unknown mode, switched off or asleep: in cmEdit it selects nothing, switched off without modules it selects
// the console unit and with modules the first module's row.
TEST_F(ConsoleUnitTest, TheFirstSelectionIsTheFirstMountedModule) {
    BuildConsole();
    Show();
    Ctrl->ClearSelection(false);
    EXPECT_TRUE(Ctrl->Select(nullptr, true));
    EXPECT_EQ(Selection(), "10/1");

    TASCtrlConsole Auto;
    Ctrl->ClearSelection(false);
    EXPECT_FALSE(Auto.PerformSelect(Ctrl.get(), nullptr));
    EXPECT_EQ(Selection(), "");

    for (const auto& [Context, Expected] : {std::pair<uint32_t, std::string>{1, "1/0"}}) {
        auto Off = std::make_unique<TEditControllerConsoleUnit>(nullptr, nullptr);
        Off->Initialize();
        Off->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(static_cast<IIOUnit*>(Unit(Context))));
        ASSERT_EQ(Off->GetEditMode(), EC_ns::cmOff);
        ASSERT_GT(Off->GetObjectCount(), 0);
        Off->ClearSelection(false);
        EXPECT_TRUE(Auto.PerformSelect(Off.get(), nullptr));
        std::vector<int32_t> Indices;
        Off->GetSelectionIndices(Indices);
        ASSERT_EQ(Indices.size(), 1u);
        auto* Ident = dynamic_cast<TBUnitItemIdent*>(Off->GetObjectAt(Indices[0]));
        ASSERT_NE(Ident, nullptr);
        EXPECT_EQ(std::to_string(Ident->GetUnitID()) + "/" + std::to_string(Ident->GetPortOrItem()), Expected);
    }
    TIOUnit* Compact = Add(CompactType, 2);
    auto Off = std::make_unique<TEditControllerConsoleUnit>(nullptr, nullptr);
    Off->Initialize();
    Off->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(static_cast<IIOUnit*>(Compact)));
    Off->ClearSelection(false);
    EXPECT_TRUE(Auto.PerformSelect(Off.get(), nullptr));
    EXPECT_EQ(Off->GetSelectedIndex(), 0);
}

// Copy and cut need a selected mounted module; paste needs as many module identifiers on the clipboard as selected
// rows, each fitting its target's free mount port.
TEST_F(ConsoleUnitTest, CopyCutAndPasteAreEnabledByTheSelectionAndTheClipboard) {
    BuildConsole();
    Show();
    for (const auto& [Row, Module] : {std::pair<std::string, bool>{"10/1", true},
                                      {"12/1", true},
                                      {"11.k1", false},
                                      {"1/0", false},
                                      {"1/5", false}}) {
        SelectRows({Row});
        EXPECT_EQ(Enabled(*Ctrl, EC_ns::ecaCopy), Module) << Row;
        EXPECT_EQ(Enabled(*Ctrl, EC_ns::ecaCut), Module) << Row;
    }
    SelectRows({"1/5"});
    EXPECT_FALSE(Enabled(*Ctrl, EC_ns::ecaPaste));

    SelectRows({"10/1"});
    ASSERT_TRUE(Ctrl->ExecuteAction(EC_ns::ecaCopy, Ctrl->GetDragObject(EC_ns::ecaCopy)));
    SelectRows({"1/5"});
    EXPECT_TRUE(Enabled(*Ctrl, EC_ns::ecaPaste));
    SelectRows({"1/5", "13/1"});
    EXPECT_FALSE(Enabled(*Ctrl, EC_ns::ecaPaste)) << "two targets, one module";
    SelectRows({"11/1"});
    EXPECT_FALSE(Enabled(*Ctrl, EC_ns::ecaPaste)) << "a used port";
    SelectRows({"12.k1"});
    EXPECT_FALSE(Enabled(*Ctrl, EC_ns::ecaPaste)) << "a key";

    // 200 modules for one target, and objects of another class.
    EC_ns::TVAQEditClipboard& Clipboard = *EC_ns::GetEditClipboard(true);
    SelectRows({"10/1"});
    for (int Each = 0; Each < 200; ++Each)
        Clipboard.Add(Ctrl.get(), Ctrl->GetFirstSelected(), EC_ns::ecmCopy);
    SelectRows({"1/5"});
    EXPECT_FALSE(Enabled(*Ctrl, EC_ns::ecaPaste));
    Clipboard.Clear();
    Clipboard.Add(Ctrl.get(), Ctrl.get(), EC_ns::ecmCopy);
    EXPECT_FALSE(Enabled(*Ctrl, EC_ns::ecaPaste));
    EXPECT_FALSE(Ctrl->ExecuteAction(EC_ns::ecaPaste, Ctrl->GetDragObject(EC_ns::ecaPaste)));
    EXPECT_EQ(MountedAt(ConsoleUnit, 5), 0u);
}

// A paste adds a unit of the source's part at the target's mount port and copies the source's properties into it;
// after a copy the clipboard still holds the module, after a cut it is empty.
TEST_F(ConsoleUnitTest, APasteMountsACopyOfTheModuleAtTheTarget) {
    BuildConsole();
    ASSERT_EQ(Unit(10)->SetPropValue<uint32_t>(u"TFTGroup", 3u), Bo_ns::prTaken);
    Show();
    for (const uint8_t Mode : {EC_ns::ecmCopy, EC_ns::ecmCut}) {
        SelectRows({"10/1"});
        const int32_t Action = Mode == EC_ns::ecmCut ? EC_ns::ecaCut : EC_ns::ecaCopy;
        ASSERT_TRUE(Ctrl->ExecuteAction(Action, Ctrl->GetDragObject(Action)));
        SelectRows({"1/5"});
        ASSERT_TRUE(Ctrl->ExecuteAction(EC_ns::ecaPaste, Ctrl->GetDragObject(EC_ns::ecaPaste)));
        TIOUnit* Made = Unit(MountedAt(ConsoleUnit, 5));
        ASSERT_NE(Made, nullptr);
        EXPECT_EQ(Made->GetPartNumber(), FaderType);
        EXPECT_EQ(Made->GetPropValue<uint32_t>(u"TFTGroup"), 3u);
        EXPECT_NE(RowOf(std::to_string(Made->GetID()) + "/1"), -1);
        EXPECT_EQ(EC_ns::GetEditClipboard(false)->IsEmpty(), Mode == EC_ns::ecmCut);
        ASSERT_TRUE(ConsoleUnit->DisconnectPort(5));
        Ctrl->UpdateObjectsList();
    }
}

// The paste stops at the first pair that does not fit and answers whether any pair was pasted: the earlier pairs
// stay, with the action's undo step.
TEST_F(ConsoleUnitTest, APasteWhoseSecondPairFailsKeepsTheFirst) {
    BuildConsole();
    Show();
    SelectRows({"10/1", "12/1"});
    ASSERT_TRUE(Ctrl->ExecuteAction(EC_ns::ecaCopy, Ctrl->GetDragObject(EC_ns::ecaCopy)));
    SelectRows({"1/5", "13/1"});
    EXPECT_TRUE(Ctrl->ExecuteAction(EC_ns::ecaPaste, Ctrl->GetDragObject(EC_ns::ecaPaste)));
    TIOUnit* Made = Unit(MountedAt(ConsoleUnit, 5));
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetPartNumber(), FaderType);
    EXPECT_EQ(MountedAt(Unit(13), 1), 1u) << "the blank panel is left alone";

    // Nothing fits: nothing changes and the answer is false.
    SelectRows({"13/1", "11/1"});
    const size_t Units = Device->GetIOUnits()->Size();
    EXPECT_FALSE(Ctrl->ExecuteAction(EC_ns::ecaPaste, Ctrl->GetDragObject(EC_ns::ecaPaste)));
    EXPECT_EQ(Device->GetIOUnits()->Size(), Units);
}

// The groups sorted by id with their texts and the current group selected; the sizes of the current group with the
// mode named only for a non-zero mode id and the console's current type and mode selected; without a current group
// the size selector shows its placeholder and both are disabled.
// A rename (the label editor of the panel options) of a unit row labels that unit, the console unit or a module, in
// one step of the history; the row of an item is left to the framework and labels no unit.
TEST_F(ConsoleUnitTest, ARenameOfAUnitRowLabelsTheUnitInOneStep) {
    BuildConsole();
    Show();
    Bo_ns::IUndoManager* Undo = Ctrl->GetUndoManager();
    ASSERT_NE(Undo, nullptr);
    const auto Steps = [&] {
        std::vector<Bo_ns::TUndoHistoryLine> Lines;
        Undo->ListHistory(Lines, 0);
        return Lines.size();
    };
    const auto Rename = [&](const char* Row, const char16_t* Text) {
        SelectRows({Row});
        EC_ns::TVAQEditCtrlDragObject* Parameters = Ctrl->GetDragObject(EC_ns::ecaRename);
        Parameters->SetParameter(u"LabelText", UnicodeString(Text));
        return Ctrl->ExecuteAction(EC_ns::ecaRename, Parameters);
    };
    const auto Label = [&](uint32_t ID) { return Unit(ID)->GetPropText(u"Label", nullptr, u"").ToUtf8(); };
    struct TCase {
        const char* Row;
        uint32_t ID;
        const char16_t* Text;
    };
    for (const TCase& Case : {TCase{"10/1", 10, u"Strings"}, TCase{"12/1", 12, u"Inner"}, TCase{"1/0", 1, u"Desk"}}) {
        const size_t Before = Steps();
        EXPECT_TRUE(Rename(Case.Row, Case.Text)) << Case.Row;
        EXPECT_EQ(Label(Case.ID), UnicodeString(Case.Text).ToUtf8()) << Case.Row;
        EXPECT_EQ(Steps(), Before + 1) << Case.Row;
    }
    const std::string Carrier = Label(12);
    Rename("12.k1", u"Key");
    EXPECT_EQ(Label(12), Carrier);
}

TEST_F(ConsoleUnitTest, TheSelectorsShowTheGroupsAndTheSizesOfTheCurrentGroup) {
    BuildConsole();
    TVAQEditCtrlInitConsUnit Init(nullptr, nullptr, IOUnitItemKeys, &Group, &Size);
    Show(&Init);
    TFakeConsoleEdit& Edit = Fake();
    Edit.Groups = {{{{CompactType, 0}}, 2, 0}, {{{DeskType, 0}, {DeskType, 1}}, 1, 0}};
    Edit.Current = {DeskType, 0};
    ASSERT_TRUE(Edit.DataChanged);
    Edit.DataChanged();
    EXPECT_EQ(Group.Texts(), (std::vector<UnicodeString>{u"Desk consoles", u"Wing consoles"}));
    EXPECT_EQ(Group.Selected, 0);
    EXPECT_TRUE(Group.Enabled);
    EXPECT_TRUE(Size.Enabled);
    EXPECT_EQ(Size.Texts(), (std::vector<UnicodeString>{u"Desk, Main desk", u"Desk (Wide), Main desk"}));
    EXPECT_EQ(Size.Selected, 0);
    EXPECT_EQ(Ctrl->GetTypeList().size(), 2u);

    Edit.Current = {CompactType, 7};
    Edit.DataChanged();
    EXPECT_EQ(Group.Selected, -1);
    EXPECT_FALSE(Group.Enabled);
    EXPECT_FALSE(Size.Enabled);
    EXPECT_TRUE(Size.Items.empty());
    EXPECT_EQ(Size.Placeholder, u"filter consoles ...");
}

// A group picked switches the edit control to the group by its name (the pre-filter on for group 1 only); a size
// picked switches the console's part type and mode; a group id or type the lists do not hold changes nothing.
TEST_F(ConsoleUnitTest, PickingAGroupOrASizeSwitchesTheConsole) {
    BuildConsole();
    TVAQEditCtrlInitConsUnit Init(nullptr, nullptr, IOUnitItemKeys, &Group, &Size);
    Show(&Init);
    TFakeConsoleEdit& Edit = Fake();
    Edit.Groups = {{{{DeskType, 0}, {DeskType, 1}}, 1, 0}, {{{CompactType, 0}}, 2, 0}};
    Edit.Current = {DeskType, 0};
    Edit.DataChanged();

    Group.Pick(1);
    Group.Pick(0);
    EXPECT_EQ(Edit.GroupsSwitched, (std::vector<UnicodeString>{u"CONSOLE_GROUPS.WINGS", u"CONSOLE_GROUPS.DESKS"}));
    EXPECT_EQ(Edit.Prefilter, (std::vector<bool>{false, true}));

    Size.Pick(1);
    EXPECT_EQ(Edit.TypesSwitched, (std::vector<std::pair<uint32_t, uint32_t>>{{DeskType, 1}}));
    EXPECT_EQ(Edit.Prefilter.back(), false);

    Edit.GroupsSwitched.clear();
    Edit.TypesSwitched.clear();
    TVAQEditCtrlDragObject* Parameters = Ctrl->GetDragObject(ecaConsoleChangeGroup);
    Parameters->SetParameter(u"GroupID", 99u);
    EXPECT_FALSE(Ctrl->ExecuteAction(ecaConsoleChangeGroup, Parameters));
    Parameters = Ctrl->GetDragObject(ecaConsoleChangeType);
    Parameters->SetParameter(u"TypeID", 9999u);
    EXPECT_FALSE(Ctrl->ExecuteAction(ecaConsoleChangeType, Parameters));
    EXPECT_TRUE(Edit.GroupsSwitched.empty());
    EXPECT_TRUE(Edit.TypesSwitched.empty());
}

// Without the list "CONSOLE_GROUPS" there is no group to switch to.
TEST_F(ConsoleUnitTest, WithoutGroupListsNoGroupIsSwitched) {
    Root.reset();
    Hardware.reset();
    SetConsoleEditControlMaker(PreviousMaker);
    EC_ns::UnregisterVisualizerCreator(typeid(TPainterViewControl));
    Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
    Load(ConsoleHardware(false));
    BuildConsole();
    Show();
    EXPECT_TRUE(Ctrl->GetGroupList().empty());
    TVAQEditCtrlDragObject* Parameters = Ctrl->GetDragObject(ecaConsoleChangeGroup);
    Parameters->SetParameter(u"GroupID", 1u);
    EXPECT_FALSE(Ctrl->ExecuteAction(ecaConsoleChangeGroup, Parameters));
    EXPECT_TRUE(Fake().GroupsSwitched.empty());
}

// Action 117: both "PortCurrent" and "ControllerID" move the assignment, "PortCurrent" alone removes it,
// "ControllerID" alone assigns to "PortNew", neither does nothing; the views and rows are refreshed every time.
TEST_F(ConsoleUnitTest, SettingAControllerModuleMovesRemovesOrAssigns) {
    BuildConsole();
    Show();
    struct TCase {
        bool Current, Controller;
        std::string Call;
    };
    for (const TCase& Case : {TCase{true, true, "move 3 7 65535"}, TCase{true, false, "remove 3"},
                              TCase{false, true, "assign 7 65535"}, TCase{false, false, ""}}) {
        TFakeConsoleEdit& Edit = Fake();
        Edit.Assignments.clear();
        const int Refreshed = Edit.Refreshed;
        auto Parameters = std::make_unique<TVAQEditCtrlDragObject>(nullptr, Ctrl.get());
        Parameters->SetParameter(u"PortNew", 0xFFFFu);
        if (Case.Current)
            Parameters->SetParameter(u"PortCurrent", 3u);
        if (Case.Controller)
            Parameters->SetParameter(u"ControllerID", 7u);
        Ctrl->ClearSelection(false);
        EXPECT_TRUE(Ctrl->ExecuteAction(ecaConsoleSetControllerModule, Parameters.get()));
        EXPECT_EQ(Edit.Assignments, Case.Call.empty() ? Strings{} : Strings{Case.Call}) << Case.Call;
        EXPECT_EQ(Edit.Refreshed, Refreshed + 1);
        EXPECT_EQ(Rows(), FullRows);
    }
}

// "Show Controller assignement" checked: the edit control fills both lists; unchecked: both empty. Either way the
// handler hears of it.
TEST_F(ConsoleUnitTest, ShowingTheAssignmentFillsOrEmptiesTheLists) {
    BuildConsole();
    Show();
    int Heard = 0;
    Ctrl->OnAssignmentChanged = [&Heard] { ++Heard; };
    Platform::TCustomAction* Action = Ctrl->FindAction(ecaConsoleShowAssignment);
    ASSERT_NE(Action, nullptr);
    Action->Checked = true;
    Action->OnExecute(Action);
    EXPECT_TRUE(Ctrl->GetShowControllerAssignment());
    EXPECT_EQ(Ctrl->GetInvalidModules().size(), 1u);
    EXPECT_EQ(Ctrl->GetSecondModules().size(), 1u);
    EXPECT_EQ(Heard, 1);
    Action->Checked = false;
    Action->OnExecute(Action);
    EXPECT_TRUE(Ctrl->GetInvalidModules().empty());
    EXPECT_TRUE(Ctrl->GetSecondModules().empty());
    EXPECT_EQ(Heard, 2);
}

// A done edit of the kinds 4, 12, 16, 18 and 21-24 checks the assignment again, kind 16 also fits and centres the
// painter; other kinds and edits not done do not. The kind and state come from the edit control or the drag object.
TEST_F(ConsoleUnitTest, TheEndOfAnEditChecksTheAssignmentAgain) {
    BuildConsole();
    TVAQEditCtrlInitConsUnit Init(&Control, nullptr, IOUnitItemKeys, nullptr, nullptr);
    Show(&Init);
    Ctrl->SetShowControllerAssignment(true);
    TFakeConsoleEdit& Edit = Fake();
    ASSERT_TRUE(Edit.EditStop);
    for (const auto& [Kind, State, Checked] : {std::tuple{4, 3, true},
                                               {12, 3, true},
                                               {16, 3, true},
                                               {18, 3, true},
                                               {21, 3, true},
                                               {22, 3, true},
                                               {23, 3, true},
                                               {24, 3, true},
                                               {5, 3, false},
                                               {4, 2, false}}) {
        const int Checks = Edit.Checks;
        Edit.CurrentKind = Kind;
        Edit.CurrentState = State;
        Edit.EditStop(nullptr);
        EXPECT_EQ(Edit.Checks, Checks + (Checked ? 1 : 0)) << Kind << " " << State;
    }
    EXPECT_EQ(Control.View.Fitted, 1);

    EC_ns::TVAQUnitDragCtrlObj Drag(nullptr, Ctrl.get());
    Drag.EditType = 16;
    Drag.EditResult = 3;
    const int Checks = Edit.Checks;
    Edit.EditStop(&Drag);
    EXPECT_EQ(Edit.Checks, Checks + 1);
    EXPECT_EQ(Control.View.Fitted, 2);
}

// The key controller's query answers the carrier of the module the user selected, never the first module's: the
// selected rows in their order, the first whose unit's carrier serves (not the console unit's); only to a blocking
// send; nothing without such a row.
TEST_F(ConsoleUnitTest, TheKeyCarrierQueryAnswersTheSelectedModulesCarrier) {
    BuildConsole();
    Show();
    auto Ask = [&](std::initializer_list<std::string> Rows) -> IKeyCarrier* {
        SelectRows(Rows);
        TKeyCarrierQuery Query{nullptr, nullptr};
        const LRESULT Answer =
            SendMessage(Ctrl->GetMessageWindow(), VAQ_WM_EC_GET_KEY_CARRIER, reinterpret_cast<WPARAM>(&Query), 0);
        EXPECT_EQ(Answer != 0, Query.Carrier != nullptr);
        return Query.Carrier;
    };
    struct TCase {
        std::initializer_list<std::string> Rows;
        IKeyCarrier* Expected;
    } Cases[] = {
        {{"12.k2"}, Unit(12)->GetUnitKeyCarrier()},
        {{"11/1"}, Unit(11)->GetUnitKeyCarrier()},
        {{"1/5", "12/1", "10/1"}, Unit(12)->GetUnitKeyCarrier()},
        {{"1/0"}, nullptr},
        {{}, nullptr},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Ask(Case.Rows), Case.Expected) << (Case.Rows.size() != 0 ? *Case.Rows.begin() : std::string("none"));

    SelectRows({"10/1"});
    TKeyCarrierQuery Posted{nullptr, nullptr};
    ASSERT_TRUE(PostMessage(Ctrl->GetMessageWindow(), VAQ_WM_EC_GET_KEY_CARRIER, reinterpret_cast<WPARAM>(&Posted), 0));
    Platform::ProcessMessages();
    EXPECT_EQ(Posted.Carrier, nullptr);
}

// The display controller that follows the console controller shows the display whose row the user selected: the
// unit is the selected module's (a combined panel without keys serves), the display the one the row's id names, the
// second as well as the first; a key's row or the console unit's gives it none.
TEST_F(ConsoleUnitTest, TheFollowingDisplayControllerShowsTheSelectedDisplay) {
    BuildConsole();
    TIOUnit* Panel = Add(PanelType, 14);
    Mount(ConsoleUnit, 5, Panel);
    // A combined panel keeps the displays its stored configuration gives it.
    Panel->GetDisplays()->Resize(2);
    Panel->InitDisplays();
    ASSERT_NE(Panel->GetDisplay(1), nullptr);
    Show();
    TEditControllerDisplay Displays(nullptr, nullptr);
    Displays.Initialize();
    Displays.SetEditMode(EC_ns::cmEdit);
    Displays.SetRmtEC(Ctrl.get());
    auto SelectDisplay = [&](uint16_t Item) {
        for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
            if (auto* Ident = dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(Row));
                Ident != nullptr && Ident->GetUnitID() == 14 && Ident->GetKind() == IOUnitItemDisplays &&
                Ident->GetPortOrItem() == Item) {
                Ctrl->ClearSelection(false);
                Ctrl->SelectIndex(Row);
                return true;
            }
        return false;
    };
    // The painter numbers the displays of records 1 and 2 as items 2 and 3.
    for (const auto& [Item, ID] : {std::pair<uint16_t, int32_t>{3, 1}, {2, 0}}) {
        ASSERT_TRUE(SelectDisplay(Item)) << Item;
        EXPECT_EQ(Displays.GetUnit(), static_cast<IIOUnit*>(Panel)) << Item;
        EXPECT_EQ(Displays.GetDisplayID(), ID) << Item;
        ASSERT_EQ(Displays.GetObjectCount(), 1) << Item;
        EXPECT_EQ(Displays.GetFirstSelected(),
                  dynamic_cast<IVAQEditObject*>(Panel->GetDisplay(static_cast<uint32_t>(ID))));
    }
    for (const char* Row : {"12.k2", "1/0"}) {
        SelectRows({Row});
        EXPECT_EQ(Displays.GetDisplayID(), -1) << Row;
        EXPECT_EQ(Displays.GetObjectCount(), 0) << Row;
    }
    Displays.SetRmtEC(nullptr);
}

// Without a context the controller keeps no console (an undo may make the console's units anew while it has none),
// so taking a context again reads nothing of the old one.
TEST_F(ConsoleUnitTest, WithoutAContextTheControllerKeepsNoConsole) {
    BuildConsole();
    Show();
    ASSERT_NE(Ctrl->GetConsole(), nullptr);
    Ctrl->SetContext(nullptr);
    EXPECT_EQ(Ctrl->GetConsole(), nullptr);
    EXPECT_EQ(Ctrl->GetObjectCount(), 0);
    Ctrl->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(static_cast<IIOUnit*>(ConsoleUnit)));
    EXPECT_EQ(Ctrl->GetConsole(), ConsoleUnit->GetConsoleNet());
    EXPECT_EQ(Rows(), FullRows);
}

// The frames' calls pass through the edit control: its controller ports with the connected one flagged (false
// without ports), its answer on the modes of a unit, and the assignment calls.
TEST_F(ConsoleUnitTest, TheFramesCallsPassThroughTheEditControl) {
    BuildConsole();
    Show();
    std::vector<TConsoleControllerPort> Ports;
    EXPECT_FALSE(Ctrl->ListControllerUnits(Ports));
    TFakeConsoleEdit& Edit = Fake();
    Edit.Ports = {{u"Ctrl A", 2, Unit(10), false}, {u"Ctrl B", 3, Unit(11), true}};
    ASSERT_TRUE(Ctrl->ListControllerUnits(Ports));
    ASSERT_EQ(Ports.size(), 2u);
    EXPECT_EQ(Ports[1].Name, u"Ctrl B");
    EXPECT_TRUE(Ports[1].Connected);
    EXPECT_FALSE(Ports[0].Connected);

    Bo_ns::TObjectsList Modes;
    Edit.ModesAnswer = 7;
    EXPECT_EQ(Ctrl->FilterPartModes(Unit(10), Modes), 7);
    EXPECT_EQ(Modes.size(), 1u);

    EXPECT_TRUE(Ctrl->ConnectModuleControl(2, 5, 3));
    EXPECT_TRUE(Ctrl->ConnectModuleNetSlot(5, 4));
    EXPECT_TRUE(Ctrl->DisconnectModuleControl(2));
    EXPECT_EQ(Edit.Assignments, (Strings{"move 2 5 3", "assign 5 4", "remove 2"}));
}

// The init object sets up the painter: selectable types, enabled modes with 0xA32, active modes, the flag colours
// and the two formatters, whose ids are kept.
TEST_F(ConsoleUnitTest, TheInitObjectSetsUpThePainter) {
    BuildConsole();
    TVAQEditCtrlInitConsUnit Init(&Control, nullptr, IOUnitItemKeys | IOUnitItemDisplays, nullptr, nullptr);
    Init.PainterModes = 0x4;
    Show(&Init);
    const TFakePainterView& View = Control.View;
    EXPECT_EQ(View.Selectable, IOUnitItemKeys | IOUnitItemDisplays);
    EXPECT_EQ(View.Enabled, 0x4u | 0xA32u);
    EXPECT_EQ(View.Active, 0x4u);
    EXPECT_EQ(View.Brush, (std::pair<uint32_t, uint32_t>{0x1000000, 0xFF99CC66}));
    EXPECT_EQ(View.Pen, (std::pair<uint32_t, uint32_t>{0x1000000, 0xFF999966}));
    ASSERT_GE(View.Formatters.size(), 2u);
    const size_t Last = View.Formatters.size();
    EXPECT_EQ(View.Formatters[Last - 2], (std::pair<uint32_t, uint32_t>{0xFF000000, 0xFFFF6666}));
    EXPECT_EQ(View.Formatters[Last - 1], (std::pair<uint32_t, uint32_t>{0xFF000000, 0xFFFFFF66}));
    EXPECT_EQ(Ctrl->GetFormatterIDs(),
              (std::array<uint16_t, 2>{static_cast<uint16_t>(40 + Last - 1), static_cast<uint16_t>(40 + Last)}));
}

} // namespace consoleunitcontrollertests

namespace consoleunitcontrollertests {

// The consoles controller maps a unit at any level to the console holding it; a unit outside every console stays
// itself and is not located.
TEST_F(ConsoleUnitTest, TheConsolesControllerLocatesTheConsoleOfAUnit) {
    BuildConsole();
    TIOUnit* Router = Add(RouterType, 30);
    TEditControllerConsoles Consoles(nullptr, nullptr);
    IConsoleNet* Net = Device->FindConsoleNetOfUnit(ConsoleUnit);
    ASSERT_NE(Net, nullptr);
    IVAQEditObject* const Expected = Net->AsProjectObject()->AsEditObject();
    for (IVAQEditObject* Start : {static_cast<IVAQEditObject*>(Unit(12)), static_cast<IVAQEditObject*>(ConsoleUnit)}) {
        IVAQEditObject* Object = Start;
        EXPECT_TRUE(Consoles.LocateObject(Object));
        EXPECT_EQ(Object, Expected);
    }
    IVAQEditObject* Object = Router;
    EXPECT_FALSE(Consoles.LocateObject(Object));
    EXPECT_EQ(Object, static_cast<IVAQEditObject*>(Router));
}

} // namespace consoleunitcontrollertests

namespace consoleunitcontrollertests {

// A console of 200 modules in 10 levels (a chain of wide carriers, each carrying 19 fader modules and the next
// carrier) lists every module once, with its keys.
TEST_F(ConsoleUnitTest, AConsoleOf200ModulesInTenLevelsListsEachOnce) {
    ConsoleUnit = Add(DeskType, 1);
    TIOUnit* Carrier = ConsoleUnit;
    uint16_t Port = 2;
    uint32_t Next = 100;
    for (int Level = 0; Level < 10; ++Level) {
        TIOUnit* Wide = Add(WideType, Next++);
        Mount(Carrier, Port, Wide);
        for (uint16_t Slot = 3; Slot <= 21; ++Slot)
            Mount(Wide, Slot, Add(FaderType, Next++));
        Carrier = Wide;
        Port = 2;
    }
    Show();
    const std::vector<std::string> All = Rows();
    size_t Modules = 0;
    size_t Keys = 0;
    for (const std::string& Row : All) {
        Modules += Row.find("/1") != std::string::npos && Row.size() > 3 && Row.rfind("/1") == Row.size() - 2;
        Keys += Row.find(".k") != std::string::npos;
    }
    EXPECT_EQ(Modules, 200u);
    EXPECT_EQ(Keys, 190u * 3);
    EXPECT_EQ(All.front(), "1/0");
    EXPECT_EQ(All.back(), "1/5");
}

} // namespace consoleunitcontrollertests
