// The I/O configuration frame and its port options over the real I/O unit controllers and a device whose hub (port 1
// wired to card 3) and cards 3 and 4 are made from parts imported from XML, the card's port declaring its options and
// a box, the hub's port none (the global defaults apply): modes and filters applied once, the option frame of the
// selection, the parts menu freed at each popup and filtered by "ItemFilter", the modes' conditions, Remove and Change
// Type by the device's lists, the next row after an unhandled drop, the link request, a device of 2,000 units, and a
// port's panels, buttons, connection requests (the check first, nothing without its consent) and option box.
#include "Plexor/EditorFrames/Qt/IOConfigFrm.h"
#include "Plexor/EditorFrames/Qt/IOOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/PortOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/UnitOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/tests/OptionPanelsTestSupport.h"
#include "Plexor/tests/PX5AppDouble.h"
#include "VAQPXLogic/IOUnits/tests/OUnitTestSupport.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Messages.h"
#include "Plexor/PXConfig.h"
#include "Plexor/Windows/PXMainForm.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitSignals.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitConnect.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace io_config_frm_tests {

using namespace ounittest;
using optionpanelstest::ShownPanels;
using Plexor_ns::TIOConfigFrm;
using Plexor_ns::TPortOptionsFrm;

inline constexpr uint32_t CardType = 7101, HubType = 7102, BoxType = 7103;

// The card's port lists its panels and one box (enabled, not ticked; value 48 under the mask 240); the hub's ports
// list none, so the defaults apply. The card's own lists, further relations and further parts are the test's.
std::string PartsXml(const std::string& CardPort, const std::string& CardLists = {}, const std::string& Relations = {},
                     const std::string& MoreParts = {}) {
    // The further parts' types.
    std::string PartDefines;
    for (int Type = 7201; Type <= 7209; ++Type)
        PartDefines +=
            "<DEFINE type=\"PartType\" Name=\"P" + std::to_string(Type) + "\" Value=\"" + std::to_string(Type) + "\"/>";
    return R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="P7101" Value="7101"/>
    <DEFINE type="PartType" Name="P7102" Value="7102"/>
    <DEFINE type="PartType" Name="P7103" Value="7103"/>
    )" + PartDefines +
           R"(
    <DEFINE type="resource" Name="ITEMSTATUS" Value="1"/>
    <DEFINE type="AudioType" Name="EAnalog" Value="1"/>
    <DEFINE type="IOFlag" Name="EInput" Value="0"/>
    <DEFINE type="AudioFormat" Name="EMono" Value="0"/>
    <DEFINE type="IOType" Name="EMic" Value="1"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="HUBPORT" terms="CARDLINK"/>
    <RELATION key="DefaultPortOptions" terms="UPO_CONNECT"/>
    )" + Relations +
           R"(
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$P7101" name="Test Card" defaultlabel="Card">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="XLR 1" Type="CARDLINK">
          )" +
           CardPort + R"(
        </INTERFACE>
        <SIGNAL SignalID="1" Type="$EAnalog" Output="$EInput">
          <CHANNEL Name="In 1" Offset="0" Range="1" Type="$EMic" Format="$EMono" Assoc="1"/>
        </SIGNAL>
        )" +
           CardLists +
           R"(
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$P7102" name="Test Hub" defaultlabel="Hub">
      <PARTMODE ID="0" NAME="Hub" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Hub A" Type="HUBPORT"></INTERFACE>
        <INTERFACE PortID="2" Name="Hub B" Type="HUBPORT"></INTERFACE>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$P7103" name="Test Box" defaultlabel="Box">
      <PARTMODE ID="0" NAME="Box" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <DEFINES><RESOURCE Name="ITEMSTATUS" Value="3"/></DEFINES>
        <RELATION key="EXCHANGE_TYPES" terms="99999, 123456"/>
      </FUNCTIONBLOCK>
    </PART>
    )" + MoreParts +
           R"(
  </PARTLIST>
</HARDWARE>)";
}
const std::string CardPortOptions = R"(<RELATION key="PortOptions" terms="UPO_CONNECT, UPO_CheckBox1"/>
<RELATION key="CHECKBOX1" terms="Phantom, 1, 0, 48, 240"/>)";

// A part of one mode with that mode's condition (none when empty).
std::string ConditionPart(uint32_t Type, const std::string& Condition) {
    const std::string Attribute = Condition.empty() ? std::string() : " CONDITION=\"" + Condition + "\"";
    return "<PART typeid=\"" + std::to_string(Type) + "\" name=\"Option " + std::to_string(Type) +
           "\" defaultlabel=\"Option\"><PARTMODE ID=\"0\" NAME=\"Main\" ACTIVEFCTBLOCKS=\"0\"" + Attribute +
           "/><FUNCTIONBLOCK ID=\"0\" NAME=\"Ports\"></FUNCTIONBLOCK></PART>";
}

// The application as the frame asks it: the program's settings, and no current object.
class TFrameApp : public ectest::TAppDouble, public Plexor_ns::TPX5AppNull {
public:
    Plexor_ns::TPXConfig* GetSettings() override { return &Settings; }

    Plexor_ns::TPXConfig Settings;
};

// The edit control double that agrees to every drop check.
class TAgreeingEditControl : public TFakeEditControl {
public:
    static IVAQUnitEditControl* Make() { return new TAgreeingEditControl(); }
    // The checks (connect 5, disconnect 7, reconnect 11) agree as told; the edits succeed.
    bool PerformDrop(EC_ns::TVAQUnitDragCtrlObj* Command) override {
        const int32_t Kind = Command->EditType;
        if (Kind == EC_ns::uet_ConnectUnitAccept || Kind == EC_ns::uet_DisconnectUnitAccept ||
            Kind == EC_ns::uet_ReConnectUnitAccept) {
            Command->EditResult = Agree ? EC_ns::uer_Accepted : EC_ns::uer_NotAccepted;
            return true;
        }
        return TFakeEditControl::PerformDrop(Command);
    }
    // Unit modes written, across the doubles (a controller put to sleep makes a new one).
    bool SetUnitMode(IIOUnit* Unit, uint32_t Bits, uint32_t Mask) override {
        Modes.push_back({Bits, Mask});
        return TFakeEditControl::SetUnitMode(Unit, Bits, Mask);
    }
    static inline std::vector<std::pair<uint32_t, uint32_t>> Modes;
    static inline bool Agree = true;
};

class IOConfigFrm : public devicetest::DeviceTest {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Px_ctrls::RegisterControllerNodeClasses();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(
            {{"master.xml", OUnitMaster}, {"parts.xml", PartsXml(CardPort, CardLists, Relations, MoreParts)}}));
        SetHWDBPort(GetProcessHWDBPort());
        PreviousMaker = GetUnitEditControlMaker();
        SetUnitEditControlMaker(&TAgreeingEditControl::Make);
        TAgreeingEditControl::Agree = true;
        TAgreeingEditControl::Modes.clear();
        App = std::make_unique<TFrameApp>();
        Device = AddDevice(13, 64);
        Hub = AddUnit(HubType, 1);
        Card = AddUnit(CardType, 3);
        Card4 = AddUnit(CardType, 4);
        ASSERT_TRUE(Hub != nullptr && Card != nullptr && Card4 != nullptr);
        ASSERT_TRUE(Hub->ConnectPort(1, Card, 1, false));
        Frame.reset(TIOConfigFrm::Create(nullptr));
        Frame->resize(1026, 604);
        Frame->show();
        Frame->EnableFrame();
    }
    void TearDown() override {
        Frame.reset();
        App.reset();
        SetUnitEditControlMaker(PreviousMaker);
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    TIOUnit* AddUnit(uint32_t Type, uint32_t ID) {
        return TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, 0, 0, nullptr, nullptr, nullptr));
    }
    TVAQEditCtrlIOUnitBrowse& Browse() { return *Frame->GetBrowseController(); }
    TVAQEditCtrlOUnitConnect& Connect() { return *Frame->GetPortOptions()->GetController(); }
    // Selects the browse row of the kind, unit and port (0: any).
    bool SelectRow(int32_t Kind, uint16_t Unit, uint16_t Port = 0) {
        for (int32_t Row = 0; Row < Browse().GetObjectCount(); ++Row)
            if (Browse().CanExpandRow(Row))
                Browse().ExpandRow(Row);
        for (int32_t Row = 0; Row < Browse().GetObjectCount(); ++Row) {
            Px_ctrls::TCtrlIOUnitBrowseData* Data = Browse().BrowseRowAt(Row);
            if (Data != nullptr && Data->RowKind == Kind && Data->GetUnitID() == Unit &&
                (Port == 0 || Data->GetPortOrItem() == Port)) {
                Browse().ClearSelection(false);
                return Browse().SelectIndex(Row);
            }
        }
        return false;
    }
    // The mode-3 view of a port: the port options follow it.
    void ShowPort(TIOUnit* Unit, uint16_t Port) {
        TBUnitItemIdent Item(Unit->GetUnitBlockID(), Port, TBUnitItemIdent::KindPort, nullptr, 64, false);
        Frame->ShowUnitItem(dynamic_cast<IPXObject*>(Unit), Item);
    }
    // The row of the compatible port on the unit.
    int32_t CandidateRow(uint16_t Unit) {
        for (int32_t Row = 0; Row < Connect().GetObjectCount(); ++Row)
            if (auto* Ident = dynamic_cast<TBUnitItemIdent*>(Connect().GetObjectAt(Row)); Ident->GetUnitID() == Unit)
                return Row;
        return -1;
    }
    QAction* Filter(const char* Name) { return Frame->findChild<QAction*>(Name); }
    template <class T>
    T* Child(const char* Name) {
        return Frame->findChild<T*>(Name);
    }

    // The relations of the card's port, the card's own lists, further relations and parts.
    std::string CardPort = CardPortOptions;
    std::string CardLists, Relations, MoreParts;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TFrameApp> App;
    TUnitEditControlMaker PreviousMaker = nullptr;
    TBaseDevice* Device = nullptr;
    TIOUnit* Hub = nullptr;
    TIOUnit* Card = nullptr;
    TIOUnit* Card4 = nullptr;
    std::unique_ptr<TIOConfigFrm> Frame;
};

TEST_F(IOConfigFrm, ModesSetViewMaskAndPartsAndTheSameModeTwiceDoesNothing) {
    // Construction: browsing with the tool bar, the filter of the four checked buttons.
    EXPECT_EQ(Frame->GetMode(), 1);
    EXPECT_EQ(Browse().GetBrowseMode(), 2u);
    EXPECT_EQ(Frame->GetSignalFilter(), 0xC0004023u);
    EXPECT_TRUE(Browse().IsActionOffered(53));
    EXPECT_TRUE(Child<QToolBar>("ToolBar1")->isVisible());
    EXPECT_TRUE(Child<QWidget>("PanelButtons")->isVisible());
    EXPECT_EQ(Frame->GetSettingsSection().ToUtf8(), "TIOConfigFrm");

    // The caption names the device by its label.
    ASSERT_TRUE(dynamic_cast<IPXObject*>(Device)->AsEditObject()->SetLabel(u"Dev"));
    Frame->SetDevice(Device);
    ASSERT_GT(Browse().GetObjectCount(), 0);
    EXPECT_EQ(Frame->windowTitle(), "\"Dev\", Audio and Logic I/O  Configuration");
    qttest::SaveScreenshot(*Frame, QStringLiteral("io-config"));

    // One unit item: only its options.
    TBUnitItemIdent Unit(Card->GetUnitBlockID(), 0, TBUnitItemIdent::KindPort, nullptr, 64, false);
    Frame->ShowUnitItem(dynamic_cast<IPXObject*>(Card), Unit);
    EXPECT_EQ(Frame->GetMode(), 2);
    EXPECT_EQ(Browse().GetBrowseMode(), 3u);
    EXPECT_EQ(Frame->GetSignalFilter(), 0xC0000023u);
    EXPECT_EQ(Frame->width(), 800);
    EXPECT_FALSE(Child<QToolBar>("ToolBar1")->isVisible());
    EXPECT_FALSE(Child<QWidget>("Panel3")->isVisible());
    EXPECT_FALSE(Browse().IsActionOffered(53));

    // One port: the port selected and its options shown.
    ShowPort(Card, 1);
    EXPECT_EQ(Frame->GetMode(), 3);
    EXPECT_EQ(Browse().GetBrowseMode(), 4u);
    EXPECT_EQ(Frame->GetSignalFilter(), 0x00002400u);

    // Every unit: the signal list, no tool bar, list or buttons.
    Frame->ShowDeviceUnits();
    EXPECT_EQ(Frame->GetMode(), 4);
    EXPECT_EQ(Browse().GetBrowseMode(), 5u);
    EXPECT_EQ(Frame->GetSignalFilter(), 0xC0000023u);
    EXPECT_TRUE(Child<QWidget>("Panel4")->isVisible());
    EXPECT_FALSE(Child<QWidget>("Panel3")->isVisible());
    qttest::SaveScreenshot(*Frame, QStringLiteral("io-config-wizard"));

    const int32_t Refreshes = Browse().GetRefreshCount();
    const int32_t SignalRefreshes = Frame->GetSignalsController()->GetRefreshCount();
    Frame->SetMode(4);
    Frame->ApplySignalFilter(0xC0000023u);
    EXPECT_EQ(Browse().GetRefreshCount(), Refreshes);
    EXPECT_EQ(Frame->GetSignalsController()->GetRefreshCount(), SignalRefreshes);

    // A mode outside the four is refused.
    Frame->SetMode(7);
    EXPECT_EQ(Frame->GetMode(), 4);
}

TEST_F(IOConfigFrm, FilterButtonsGiveTheMaskToBothControllersAndFollowIt) {
    Filter("ActnFInput")->trigger();
    EXPECT_EQ(Frame->GetSignalFilter(), 0x80004023u);
    Filter("ActnFPorts")->trigger();
    Filter("ActnFUseOnly")->trigger();
    EXPECT_EQ(Frame->GetSignalFilter(), 0x8000C423u);
    EXPECT_EQ(Browse().GetItemMask(), 0x8000C423u);
    EXPECT_EQ(Frame->GetSignalsController()->GetSignalFilter(), 0x8000C423u);

    // A mask applied from elsewhere sets the buttons; either logic bit checks Logic.
    Frame->ApplySignalFilter(0x4020);
    EXPECT_FALSE(Filter("ActnFInput")->isChecked());
    EXPECT_FALSE(Filter("ActnFOutput")->isChecked());
    EXPECT_FALSE(Filter("ActnFAudio")->isChecked());
    EXPECT_TRUE(Filter("ActnFLogic")->isChecked());
    EXPECT_FALSE(Filter("ActnFPorts")->isChecked());
}

TEST_F(IOConfigFrm, TheSelectionShowsItsOptionFrameAndDetachesTheOthers) {
    Frame->SetDevice(Device);
    ASSERT_TRUE(SelectRow(Pxd_ns::TVAQEditCtrlIOUnitBrowse::rkUnit, 3));
    EXPECT_EQ(Frame->GetShownOptions(), 2);
    EXPECT_TRUE(Frame->GetUnitOptions()->isVisible());
    EXPECT_EQ(Frame->GetUnitOptions()->GetController(), &Browse());
    EXPECT_EQ(Connect().GetRmtEC(), nullptr);

    Frame->ShowItemOptions(3);
    EXPECT_TRUE(Frame->GetPortOptions()->isVisible());
    EXPECT_FALSE(Frame->GetUnitOptions()->isVisible());
    EXPECT_EQ(Connect().GetRmtEC(), &Browse());
    EXPECT_EQ(Frame->GetUnitOptions()->GetController(), nullptr);

    Frame->ShowItemOptions(4);
    EXPECT_TRUE(Frame->GetIOOptions()->isVisible());
    EXPECT_EQ(Frame->GetIOOptions()->GetPropertyController()->GetRmtEC(),
              static_cast<EC_ns::TVAQEditControllerBase*>(Frame->GetSignalsController()));
    EXPECT_EQ(Connect().GetRmtEC(), nullptr);

    for (int32_t Kind : {0, 1}) {
        Frame->ShowItemOptions(Kind);
        EXPECT_FALSE(Frame->GetIOOptions()->isVisible() || Frame->GetPortOptions()->isVisible() ||
                     Frame->GetUnitOptions()->isVisible())
            << Kind;
        EXPECT_EQ(Frame->GetIOOptions()->GetPropertyController()->GetRmtEC(), nullptr);
    }

    // In the mode of every unit a port shows no port options.
    Frame->ShowDeviceUnits();
    Frame->ShowItemOptions(3);
    EXPECT_FALSE(Frame->GetPortOptions()->isVisible());
    EXPECT_EQ(Connect().GetRmtEC(), nullptr);
}

// A signal chosen in the list of every unit is the signal the I/O options edit, the first choice included.
TEST_F(IOConfigFrm, TheSignalChosenInTheListIsTheOneTheIOOptionsEdit) {
    Frame->SetDevice(Device);
    Frame->ShowDeviceUnits();
    TVAQEditCtrlIOUnitSignals& Signals = *Frame->GetSignalsController();
    ASSERT_GT(Signals.GetObjectCount(), 0);
    ASSERT_TRUE(Signals.SelectIndex(0));
    QApplication::processEvents();
    EXPECT_EQ(Frame->GetShownOptions(), 4);
    IPXObject* Edited = Frame->GetIOOptions()->GetObject();
    ASSERT_NE(Edited, nullptr) << "the options show no signal";
    EXPECT_EQ(Edited->GetLabelText(), Signals.GetCellText(Signals.GetObjectAt(0), 2));
}

TEST_F(IOConfigFrm, WithoutContextTheCaptionNamesNoDevice) {
    EXPECT_EQ(Frame->windowTitle(), "\"<NO Device>\", Audio and Logic I/O  Configuration");
}

TEST_F(IOConfigFrm, PartsMenuEntriesFollowPlacementAndAreFreedAtEachPopup) {
    Frame->SetDevice(Device);
    auto* Fake = static_cast<TFakeEditControl*>(Browse().GetUnitEditCtrl(true));
    ASSERT_NE(Fake, nullptr);
    // Both parts of the database, offered through the device's list.
    Browse().SetFilterObjects([] {
        Bo_ns::TObjectsList List(nullptr, u"Types");
        for (uint32_t Type : {CardType, HubType})
            List.push_back(Bo_ns::TListObject(Type, UnicodeString(), 0));
        return List;
    }());
    Fake->Placeable = false;
    Frame->PopupAddPopup();
    QMenu* Menu = Frame->GetAddMenu();
    ASSERT_EQ(Menu->actions().size(), 2);
    EXPECT_FALSE(Menu->actions()[0]->isEnabled()) << "an add entry needs a placeable part";

    Fake->Placeable = true;
    const size_t Held = [&] {
        Frame->PopupAddPopup();
        return Frame->GetMenuEntryCount();
    }();
    for (int Popup = 0; Popup < 100; ++Popup)
        Frame->PopupAddPopup();
    EXPECT_EQ(Frame->GetMenuEntryCount(), Held) << "the previous popup's entries are freed";
    EXPECT_EQ(Menu->actions().size(), 2);
    ASSERT_TRUE(Menu->actions()[1]->isEnabled());

    // Choosing an entry adds a unit of that part.
    Fake->Drops.clear();
    Menu->actions()[1]->trigger();
    EXPECT_EQ(Fake->Drops, (std::vector<int32_t>{EC_ns::uet_AddConnectPart}));
}

TEST_F(IOConfigFrm, TheMoreModulesLabelSendsTheLinkRequestOnce) {
    std::vector<std::u16string> Received;
    const HWND Window = ::AllocateHWnd([&](HWND, UINT Msg, WPARAM WParam, LPARAM) -> LRESULT {
        if (Msg == Plexor_ns::VAQ_WM_PX5MAIN_LINK_TEXT && WParam != 0)
            Received.emplace_back(reinterpret_cast<const char16_t*>(WParam));
        return 0;
    });
    Plexor_ns::SetFramesMainWindow(Window, nullptr);
    Frame->LblOptionDialogClick();
    Plexor_ns::SetFramesMainWindow(0, nullptr);
    ::DeallocateHWnd(Window);
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0], u"1, 3") << "read while the sender still owns the text";
}

TEST_F(IOConfigFrm, ActionStatesOfTheControllers) {
    Frame->SetDevice(Device);
    TVAQEditCtrlIOUnitSignals& Signals = *Frame->GetSignalsController();
    // A source set: the stereo halves' flags are reset.
    EC_ns::TVAQEditCtrlDragObject Parameters(nullptr, &Signals);
    Parameters.SetParameter(u"RIGHTSOURCE", true);
    Parameters.SetParameter(u"LEFTSOURCE", true);
    Signals.OnActionState(&Signals, &Parameters, EC_ns::eatActionSucceded, 175);
    EXPECT_FALSE(Parameters.GetParameter<bool>(u"RIGHTSOURCE"));
    EXPECT_FALSE(Parameters.GetParameter<bool>(u"LEFTSOURCE"));

    // A property action of the browser: the signal list holds its view until the action stopped.
    Browse().OnActionState(&Browse(), nullptr, EC_ns::eatActionBegin, 58);
    EXPECT_TRUE(Signals.IsGUILocked());
    Browse().OnActionState(&Browse(), nullptr, EC_ns::eatActionStopped, 58);
    EXPECT_FALSE(Signals.IsGUILocked());
    if (Signals.GetObjectCount() > 0) {
        EXPECT_EQ(Signals.GetSelectedIndex(), 0);
    }
}

// "ItemFilter" as the settings keep it (bit 0 always set, so 14 reads 15): the browser filters the parts menu with
// it (the box's item status is 3), and the "more modules" label shows while one of the four low bits is clear.
TEST_F(IOConfigFrm, ItemFilterFiltersThePartsMenuAndDecidesTheMoreModulesLabel) {
    Frame->SetDevice(Device);
    const struct {
        int32_t Setting;
        uint32_t Read;
        bool Label;
        qsizetype Entries;
    } Cases[] = {{15, 15, false, 2}, {14, 15, false, 2},         {13, 13, true, 2},
                 {7, 7, true, 1},    {-1, 0xFFFFFFFF, false, 2}, {0xFFFF, 0xFFFF, false, 2}};
    auto* Label = Child<QLabel>("LblOptionDialog");
    for (const auto& Case : Cases) {
        ASSERT_TRUE(App->Settings.SetSettings(u"ItemFilter", Case.Setting));
        Frame->DisableFrame();
        Frame->EnableFrame();
        EXPECT_EQ(Browse().GetItemFilter(), Case.Read) << Case.Setting;
        EXPECT_EQ(!Label->isHidden(), Case.Label) << Case.Setting;
        Browse().SetFilterObjects([] {
            Bo_ns::TObjectsList List(nullptr, u"Types");
            for (uint32_t Type : {CardType, BoxType})
                List.push_back(Bo_ns::TListObject(Type, UnicodeString(), 0));
            return List;
        }());
        Frame->PopupAddPopup();
        EXPECT_EQ(Frame->GetAddMenu()->actions().size(), Case.Entries) << Case.Setting;
    }
}

// A unit-painter drop of kind 3 that no controller handled moves the browser's selection on to the next row while
// "AutoSelectNext" is on; other actions, kinds and states leave it.
TEST_F(IOConfigFrm, ANewUnitDropNotHandledSelectsTheNextRow) {
    Frame->SetDevice(Device);
    const struct {
        int32_t Action;
        int32_t Kind;
        int32_t AutoSelectNext;
        uint8_t State;
        bool Moves;
    } Cases[] = {{107, 3, 1, EC_ns::eatActionNotHandled, true},  {108, 3, 1, EC_ns::eatActionNotHandled, true},
                 {110, 3, 1, EC_ns::eatActionNotHandled, true},  {107, 3, 0, EC_ns::eatActionNotHandled, false},
                 {107, 5, 1, EC_ns::eatActionNotHandled, false}, {107, 3, 1, EC_ns::eatActionSucceded, false},
                 {109, 3, 1, EC_ns::eatActionNotHandled, false}};
    for (const auto& Case : Cases) {
        ASSERT_TRUE(App->Settings.SetSettings(u"AutoSelectNext", Case.AutoSelectNext));
        ASSERT_TRUE(SelectRow(Pxd_ns::TVAQEditCtrlIOUnitBrowse::rkUnit, 3));
        const int32_t Before = Browse().GetSelectedIndex();
        EC_ns::TVAQUnitDragCtrlObj Drag(nullptr, &Browse());
        Drag.EditType = Case.Kind;
        Browse().OnActionState(&Browse(), &Drag, Case.State, Case.Action);
        EXPECT_EQ(Browse().GetSelectedIndex(), Case.Moves ? Before + 1 : Before) << Case.Action << "/" << Case.Kind;
        EXPECT_EQ(Browse().GetSelectedCount(), 1);
    }
    // At the last row there is no next one.
    Browse().ClearSelection(false);
    ASSERT_TRUE(Browse().SelectIndex(Browse().GetObjectCount() - 1));
    EC_ns::TVAQUnitDragCtrlObj Drag(nullptr, &Browse());
    Drag.EditType = 3;
    Browse().OnActionState(&Browse(), &Drag, EC_ns::eatActionNotHandled, 110);
    EXPECT_EQ(Browse().GetSelectedIndex(), Browse().GetObjectCount() - 1);
}

// A device that lists the card as its unit type and the hub as a visible one (the box is neither), the hub and the
// box listed though they carry no signals; the card may be exchanged for the hub and for two parts the database does
// not know, the box for unknown parts only.
class IOConfigFrmUnitLists : public IOConfigFrm {
protected:
    void SetUp() override {
        Relations = R"(<RELATION key="IO_UNITS" terms="7101"/><RELATION key="IO_UNITS_VISIBLE" terms="7102"/>
                       <RELATION key="IO_UNITS_SHOWALWAYS" terms="7102, 7103"/>)";
        CardLists = R"(<RELATION key="EXCHANGE_TYPES" terms="99999, 7102, 123456"/>)";
        IOConfigFrm::SetUp();
    }
};

TEST_F(IOConfigFrmUnitLists, RemoveIsOfferedForTheListedUnitTypesOnly) {
    TIOUnit* Box = AddUnit(BoxType, 5);
    ASSERT_NE(Box, nullptr);
    Frame->SetDevice(Device);
    auto* Fake = static_cast<TFakeEditControl*>(Browse().GetUnitEditCtrl(true));
    ASSERT_NE(Fake, nullptr);
    Fake->TopLevel = {1, 3, 4, 5};
    auto* Remove = Child<QWidget>("PanelButtons")->findChild<QPushButton*>("Button1");
    auto* MenuItem = Child<QAction>("mnuDelete");
    const struct {
        TIOUnit* Unit;
        bool Enabled;
    } Cases[] = {{Card, true}, {Hub, true}, {Box, false}};
    for (const auto& Case : Cases) {
        ASSERT_TRUE(SelectRow(Pxd_ns::TVAQEditCtrlIOUnitBrowse::rkUnit, Case.Unit->GetUnitBlockID()));
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_EQ(Frame->DelActnUpdate(), Case.Enabled) << Case.Unit->GetPartNumber();
        EXPECT_EQ(Remove->isEnabled(), Case.Enabled) << Case.Unit->GetPartNumber();
        EXPECT_EQ(MenuItem->isEnabled(), Case.Enabled) << Case.Unit->GetPartNumber();
    }
    // The button runs the browser's delete.
    std::vector<int32_t> Run;
    Browse().OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t Action, EC_ns::TVAQEditCtrlDragObject*) {
        Run.push_back(Action);
        return false;
    };
    ASSERT_TRUE(SelectRow(Pxd_ns::TVAQEditCtrlIOUnitBrowse::rkUnit, Card->GetUnitBlockID()));
    Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
    QTest::mouseClick(Remove, Qt::LeftButton);
    EXPECT_EQ(Run, std::vector<int32_t>{7});
    Browse().OnBeginAction = nullptr;
}

TEST_F(IOConfigFrmUnitLists, ChangeTypeOffersTheKnownAlternativesAndExchanges) {
    TIOUnit* Box = AddUnit(BoxType, 5);
    ASSERT_NE(Box, nullptr);
    Frame->SetDevice(Device);
    auto* Change = Child<QMenu>("mnuChange");
    ASSERT_TRUE(SelectRow(Pxd_ns::TVAQEditCtrlIOUnitBrowse::rkUnit, Card->GetUnitBlockID()));
    Frame->PopupMenu1Popup();
    ASSERT_EQ(Change->actions().size(), 1) << "unknown parts give no entry";
    EXPECT_TRUE(Change->isEnabled());
    EXPECT_TRUE(Change->actions()[0]->text().startsWith("Test Hub"));

    std::vector<std::pair<uint32_t, uint32_t>> Exchanges; // type, mode
    Browse().OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t Action, EC_ns::TVAQEditCtrlDragObject* P) {
        if (Action == 113 && P != nullptr)
            Exchanges.push_back({P->GetParameter<uint32_t>(u"TypeID"), P->GetParameter<uint32_t>(u"ModeID")});
        return false;
    };
    Change->actions()[0]->trigger();
    Browse().OnBeginAction = nullptr;
    EXPECT_EQ(Exchanges, (std::vector<std::pair<uint32_t, uint32_t>>{{HubType, 0}}));

    // Alternatives the database does not know, or none: nothing to choose.
    for (TIOUnit* Unit : {Box, Hub}) {
        ASSERT_TRUE(SelectRow(Pxd_ns::TVAQEditCtrlIOUnitBrowse::rkUnit, Unit->GetUnitBlockID()));
        Frame->PopupMenu1Popup();
        EXPECT_TRUE(Change->actions().isEmpty()) << Unit->GetPartNumber();
        EXPECT_FALSE(Change->isEnabled()) << Unit->GetPartNumber();
    }
}

// Two thousand units: the list holds them all, and each popup builds its menus once, of the device's parts only.
TEST_F(IOConfigFrmUnitLists, ADeviceOfTwoThousandUnits) {
    for (uint32_t ID = 10; ID < 2010; ++ID)
        ASSERT_NE(AddUnit(BoxType, ID), nullptr) << ID;
    Frame->SetDevice(Device);
    ASSERT_TRUE(SelectRow(Pxd_ns::TVAQEditCtrlIOUnitBrowse::rkUnit, 2009));
    EXPECT_FALSE(Frame->DelActnUpdate());
    Frame->PopupMenu1Popup();
    const size_t Held = Frame->GetMenuEntryCount();
    Frame->PopupMenu1Popup();
    Frame->PopupAddPopup();
    EXPECT_EQ(Child<QMenu>("mnuAdd")->actions().size(), 1) << "the card, the device's one unit type";
    EXPECT_EQ(Frame->GetAddMenu()->actions().size(), 1);
    EXPECT_EQ(Frame->GetMenuEntryCount(), Held + 1);
}

// Parts whose one mode carries a condition: empty, 1, 0, 2, one that does not evaluate, one that reads the device,
// one that would write the device, and two of 64 KiB (a long disjunction of zeros, a deep nesting). Add entries need
// the part placeable as well; change entries do not.
std::string LongCondition(bool Nested) {
    std::string Text;
    if (Nested) {
        Text = std::string(32 * 1024, '(') + "1" + std::string(32 * 1024, ')');
    } else {
        Text = "0";
        while (Text.size() < 64 * 1024)
            Text += " OR 0";
    }
    return Text;
}

class IOConfigFrmConditions : public IOConfigFrm {
protected:
    void SetUp() override {
        const std::pair<uint32_t, std::string> Parts[] = {{7201, ""},
                                                          {7202, "1"},
                                                          {7203, "0"},
                                                          {7204, "2"},
                                                          {7205, "(("},
                                                          {7206, "$LEVELDIGT EQ 0"},
                                                          {7207, "LEVELDIGT:5"},
                                                          {7208, LongCondition(false)},
                                                          {7209, LongCondition(true)}};
        for (const auto& [Type, Condition] : Parts)
            MoreParts += ConditionPart(Type, Condition);
        CardLists = R"(<RELATION key="EXCHANGE_TYPES" terms="7202, 7203"/>)";
        IOConfigFrm::SetUp();
    }
};

TEST_F(IOConfigFrmConditions, AnEntryIsEnabledOnlyWhenItsModesConditionIsOne) {
    Frame->SetDevice(Device);
    auto* Fake = static_cast<TFakeEditControl*>(Browse().GetUnitEditCtrl(true));
    ASSERT_NE(Fake, nullptr);
    Fake->Placeable = true;
    Browse().SetFilterObjects([] {
        Bo_ns::TObjectsList List(nullptr, u"Types");
        for (uint32_t Type = 7201; Type <= 7209; ++Type)
            List.push_back(Bo_ns::TListObject(Type, UnicodeString(), 0));
        return List;
    }());
    Frame->PopupAddPopup();
    const QList<QAction*> Entries = Frame->GetAddMenu()->actions();
    ASSERT_EQ(Entries.size(), 9);
    const bool Enabled[] = {true, true, false, false, false, true, false, false, false};
    for (int N = 0; N < 9; ++N)
        EXPECT_EQ(Entries[N]->isEnabled(), Enabled[N]) << Entries[N]->objectName().toStdString();
    EXPECT_EQ(dynamic_cast<Bo_ns::IVAQPropertyManager*>(Device)->GetPropValue<int32_t>(u"LevelDigt"), 0)
        << "a condition never writes the device";

    // Change entries follow the condition alone; add entries need the part placeable too.
    Fake->Placeable = false;
    ASSERT_TRUE(SelectRow(Pxd_ns::TVAQEditCtrlIOUnitBrowse::rkUnit, Card->GetUnitBlockID()));
    Frame->PopupMenu1Popup();
    const QList<QAction*> Changes = Child<QMenu>("mnuChange")->actions();
    ASSERT_EQ(Changes.size(), 2);
    EXPECT_TRUE(Changes[0]->isEnabled());
    EXPECT_FALSE(Changes[1]->isEnabled());
    Frame->PopupAddPopup();
    EXPECT_FALSE(Frame->GetAddMenu()->actions()[0]->isEnabled());
}

// ---- the port options

TEST_F(IOConfigFrm, PortPanelsComeFromThePortOrTheDefaults) {
    ShowPort(Card, 1);
    TPortOptionsFrm& Port = *Frame->GetPortOptions();
    ASSERT_TRUE(Port.isVisible());
    EXPECT_EQ(ShownPanels(Port), (std::vector<std::string>{"UPO_Name", "UPO_CheckBox1", "UPO_EditConnect"}));
    EXPECT_EQ(Port.findChild<QLineEdit*>("EditName")->text(), "XLR 1");
    qttest::SaveScreenshot(*Frame, QStringLiteral("port-options"));

    ShowPort(Hub, 2);
    EXPECT_EQ(ShownPanels(Port), (std::vector<std::string>{"UPO_Name", "UPO_EditConnect"})) << "DefaultPortOptions";

    // Showing the connection: the partner's unit and port, or none.
    Port.SetMode(1);
    ShowPort(Hub, 1);
    Port.UpdatePanels(true);
    EXPECT_EQ(ShownPanels(Port), (std::vector<std::string>{"UPO_Name", "UPO_ShowConnect"}));
    EXPECT_EQ(Port.findChild<QLabel*>("TxtConPort")->text(),
              QString(" %1.XLR 1").arg(QString::fromStdU16String(Card->GetName(false))));
    ShowPort(Hub, 2);
    Port.UpdatePanels(true);
    EXPECT_EQ(Port.findChild<QLabel*>("TxtConPort")->text(), "(not connected)");
}

TEST_F(IOConfigFrm, PortButtonsAndConnectionRequests) {
    ShowPort(Hub, 1);
    TPortOptionsFrm& Port = *Frame->GetPortOptions();
    auto* Con = Port.findChild<QToolButton*>("sbtnCon");
    auto* DCon = Port.findChild<QToolButton*>("sbtnDCon");
    const int32_t Partner = CandidateRow(3), Other = CandidateRow(4);
    ASSERT_GE(Partner, 0);
    ASSERT_GE(Other, 0);

    std::vector<std::pair<int32_t, int32_t>> Runs; // action, kind
    Connect().OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t Action, EC_ns::TVAQEditCtrlDragObject* P) {
        if (auto* Drag = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(P))
            Runs.push_back({Action, Drag->EditType});
        return true;
    };
    int Changed = 0;
    Port.OnConnectionChanged = [&](TPortOptionsFrm*) { ++Changed; };

    // Nothing selected on a connected port: only disconnect.
    Connect().ClearSelection();
    EXPECT_FALSE(Con->isEnabled());
    EXPECT_TRUE(DCon->isEnabled());
    Port.sbtnConClick();
    EXPECT_TRUE(Runs.empty()) << "no selection, no request";

    // Another port selected: reconnect it there.
    Connect().SelectIndex(Other);
    EXPECT_TRUE(Con->isEnabled());
    EXPECT_TRUE(DCon->isEnabled());
    Port.sbtnConClick();
    EXPECT_EQ(Runs, (std::vector<std::pair<int32_t, int32_t>>{{105, 11}, {107, 12}}));
    EXPECT_EQ(Changed, 1);

    // The partner: disconnect; a check that does not agree runs nothing.
    ShowPort(Hub, 1);
    Runs.clear();
    TAgreeingEditControl::Agree = false;
    Port.sbtnDConClick();
    EXPECT_EQ(Runs, (std::vector<std::pair<int32_t, int32_t>>{{105, 7}}));
    TAgreeingEditControl::Agree = true;
    Runs.clear();
    Port.RequestConnection(Connect().GetObjectAt(CandidateRow(3)));
    ASSERT_FALSE(Runs.empty());
    EXPECT_EQ(Runs.back().first, 108);

    // An unconnected port: connect, never disconnect.
    ShowPort(Hub, 2);
    Runs.clear();
    Connect().ClearSelection();
    EXPECT_FALSE(DCon->isEnabled());
    Port.sbtnDConClick();
    EXPECT_TRUE(Runs.empty()) << "no partner, no request";
    Connect().SelectIndex(CandidateRow(4));
    Port.sbtnConClick();
    EXPECT_EQ(Runs, (std::vector<std::pair<int32_t, int32_t>>{{105, 5}, {110, 6}}));
}

TEST_F(IOConfigFrm, PortNameAndOptionBox) {
    ShowPort(Card, 1);
    TPortOptionsFrm& Port = *Frame->GetPortOptions();
    std::vector<UnicodeString> Labels;
    Connect().OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t Action, EC_ns::TVAQEditCtrlDragObject* P) {
        if (Action == 121 && P != nullptr)
            Labels.push_back(P->GetParameter<UnicodeString>(u"NewLabel"));
        return true;
    };
    auto* Name = Port.findChild<QLineEdit*>("EditName");
    Name->setFocus();
    Name->setText("Stage");
    QTest::keyClick(Name, Qt::Key_Return);
    Name->clear();
    Port.EditNameChange();
    ASSERT_EQ(Labels.size(), 2u);
    EXPECT_EQ(Labels[0].ToUtf8(), "Stage");
    EXPECT_EQ(Labels[1].ToUtf8(), "") << "a cleared name is an empty label";

    auto* Box = Port.findChild<QCheckBox*>("PO_CB1");
    EXPECT_EQ(Box->text(), "PHANTOM");
    EXPECT_TRUE(Box->isEnabled());
    EXPECT_FALSE(Box->isChecked());
    EXPECT_EQ(Port.findChild<QLabel*>("CB1Dbg1")->text(), "Enabled = {1} = 1");
    const auto& Modes = TAgreeingEditControl::Modes;
    Box->click();
    EXPECT_EQ(Modes, (std::vector<std::pair<uint32_t, uint32_t>>{{48, 240}}));
    // After the write the frame shows the port again, its box as the unit now says (the double keeps the mode).
    EXPECT_EQ(ShownPanels(Port), (std::vector<std::string>{"UPO_Name", "UPO_CheckBox1", "UPO_EditConnect"}));
    // Unticking writes 0 under the mask.
    {
        const QSignalBlocker Block(Box);
        Box->setChecked(true);
    }
    Box->click();
    EXPECT_EQ(Modes, (std::vector<std::pair<uint32_t, uint32_t>>{{48, 240}, {0, 240}}));
}

// A box whose expressions would assign to the unit: they are read, never applied, when the port is shown and when
// the box is clicked.
class IOConfigFrmAssigningBox : public IOConfigFrm {
protected:
    void SetUp() override {
        CardPort = R"(<RELATION key="PortOptions" terms="UPO_CheckBox1"/>
<RELATION key="CHECKBOX1" terms="Phantom, MaxLevel3:5, MaxLevel4:7, MaxLevel3:9, 240"/>)";
        IOConfigFrm::SetUp();
    }
};

TEST_F(IOConfigFrmAssigningBox, ShowingAndClickingTheBoxWriteNothingToTheUnit) {
    ShowPort(Card, 1);
    TPortOptionsFrm& Port = *Frame->GetPortOptions();
    ASSERT_EQ(ShownPanels(Port), (std::vector<std::string>{"UPO_Name", "UPO_CheckBox1"}));
    auto* Props = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Card);
    EXPECT_EQ(Props->GetPropValue<int32_t>(u"MaxLevel3"), 0);
    EXPECT_EQ(Props->GetPropValue<int32_t>(u"MaxLevel4"), 0);
    EXPECT_FALSE(Port.findChild<QCheckBox*>("PO_CB1")->isEnabled());
    Port.PO_CBClick(0);
    EXPECT_EQ(Props->GetPropValue<int32_t>(u"MaxLevel3"), 0);
    EXPECT_TRUE(TAgreeingEditControl::Modes.empty());
}

// Hardware definitions out of bounds: a port listing 1,000 panel names, boxes of 4, 5 and 1,000 entries naming
// nothing that exists with expressions that do not evaluate. The port shows what it can; nothing is written.
class IOConfigFrmBadDefinitions : public IOConfigFrm, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        std::string Names, Box;
        for (int N = 0; N < 1000; ++N)
            Names += (N ? ", " : "") + std::string("UPO_Nothing") + std::to_string(N);
        const int Entries = GetParam();
        for (int N = 0; N < Entries; ++N)
            Box += (N ? ", " : "") + std::string(N == 1 || N == 2 ? "((" : "NoSuchProperty") + std::to_string(N);
        CardPort = "<RELATION key=\"PortOptions\" terms=\"" + Names + ", UPO_CheckBox1, UPO_CheckBox2\"/>" +
                   "<RELATION key=\"CHECKBOX1\" terms=\"" + Box + "\"/>" +
                   "<RELATION key=\"CHECKBOX2\" terms=\"a, b\"/>";
        IOConfigFrm::SetUp();
    }
};

TEST_P(IOConfigFrmBadDefinitions, ShowWhatTheyCanAndWriteNothing) {
    ShowPort(Card, 1);
    TPortOptionsFrm& Port = *Frame->GetPortOptions();
    EXPECT_EQ(ShownPanels(Port), (std::vector<std::string>{"UPO_Name", "UPO_CheckBox1", "UPO_CheckBox2"}));
    if (GetParam() > 4) {
        EXPECT_FALSE(Port.findChild<QCheckBox*>("PO_CB1")->isEnabled()) << "an expression that does not evaluate";
    }
    Port.PO_CBClick(0);
    Port.PO_CBClick(1);
    EXPECT_TRUE(TAgreeingEditControl::Modes.empty());
}

INSTANTIATE_TEST_SUITE_P(BoxSizes, IOConfigFrmBadDefinitions, ::testing::Values(4, 5, 1000));

} // namespace io_config_frm_tests
