// The options frame of a console module with the console unit controller over a console built from parts imported
// from XML: the controller list ("(none)" and the ports as (unit << 16) | port, the present connection selected, a
// choice as action 117 with the present port), the mute condition (action 119, "Select ..." pointing the logic picker
// at the field), the XML options following their panel; with definitions that list panels, a module outside every
// mixer shows the notice its kind's list names.
#include "Plexor/EditorFrames/Qt/PanelOptionsFrmNet.h"
#include "Plexor/EditorFrames/Qt/tests/OptionPanelsTestSupport.h"
#include "VAQPXLogic/Consoles/tests/ConsoleUnitTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/Windows/PXPropertyFrame.h"
#include "Plexor/Windows/PXXMLGUIFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace panel_options_console_tests {

using namespace consoleunittest;
using Plexor_ns::TPanelOptionsFrmNet;

namespace {

// The logic picker as the frame points it.
class TPicker : public EC_ns::IVAQLogicPickerFrame {
public:
    void SetLinkTarget(uint32_t Device, void* To, bool Force, Pxd_ns::ILogicID*) override {
        DeviceID = Device;
        Target = To;
        Forced = Force;
    }
    void ShowHostForm() override { ++Shown; }
    uint32_t DeviceID = 0;
    void* Target = nullptr;
    bool Forced = true;
    int Shown = 0;
};

// What each started action carries.
struct TStarted {
    int32_t Action;
    std::map<std::string, int64_t> Numbers;
    std::string Text;
};

} // namespace

class PanelOptionsConsole : public ConsoleUnitTest {
protected:
    void SetUp() override {
        ConsoleUnitTest::SetUp();
        BuildConsole();
        Show();
        Ctrl->OnBeginAction = [this](EC_ns::TVAQEditControllerBase*, int32_t Action,
                                     EC_ns::TVAQEditCtrlDragObject* Parameters) {
            TStarted Entry{Action, {}, {}};
            for (const char16_t* Name : {u"PortCurrent", u"PortNew", u"ControllerID", u"EncBusID", u"LogicIndex"})
                if (Parameters->HasProperty(Name))
                    Entry.Numbers[UnicodeString(Name).ToUtf8()] = Parameters->GetParameter<int64_t>(Name);
            Entry.Text = Parameters->GetParameter<UnicodeString>(u"EncBusName").ToUtf8();
            if (Parameters->GetParameter<Pxd_ns::TLogicID*>(u"LogicID") != nullptr)
                Entry.Text = "logic";
            Started.push_back(Entry);
            return true;
        };
        Frame = std::make_unique<TPanelOptionsFrmNet>();
        Frame->SetController(Ctrl.get());
        Frame->resize(420, 400);
    }
    void TearDown() override {
        Frame.reset();
        ConsoleUnitTest::TearDown();
    }
    std::vector<TStarted> Started;
    std::unique_ptr<TPanelOptionsFrmNet> Frame;
};

TEST_F(PanelOptionsConsole, TheControllerListConnectsThroughAction117) {
    Fake().Ports = {{u"Carrier port 3", 3, Unit(11), true}, {u"Fader port 4", 4, Unit(12), false}};
    Frame->SetObject(Unit(10));
    Frame->show();
    Frame->ShowOptionPanels({u"x.OP_ControllerConnect"});
    auto* Box = Frame->findChild<QComboBox*>("CtrlrSelectBox");
    ASSERT_EQ(Box->count(), 3);
    EXPECT_EQ(Box->itemText(0), "(none)");
    EXPECT_EQ(Box->itemData(0).toUInt(), 0u);
    EXPECT_EQ(Box->itemData(1).toUInt(), (11u << 16) | 3u);
    EXPECT_EQ(Box->itemData(2).toUInt(), (12u << 16) | 4u);
    EXPECT_EQ(Box->currentIndex(), 1);
    EXPECT_TRUE(Started.empty());

    Box->setCurrentIndex(2);
    emit Box->activated(2);
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0].Action, 117);
    EXPECT_EQ(Started[0].Numbers,
              (std::map<std::string, int64_t>{{"ControllerID", 12}, {"PortCurrent", 3}, {"PortNew", 4}}));
    EXPECT_EQ(Fake().Assignments.back(), "move 3 12 4");
    EXPECT_EQ(Box->count(), 3) << "the list is filled again";

    // A thousand controller ports, none connected: all listed, "(none)" chosen.
    Fake().Ports.clear();
    for (uint16_t Port = 1; Port <= 1000; ++Port)
        Fake().Ports.push_back({u"Port", Port, Unit(11), false});
    Frame->ShowOptionPanels({u"x.OP_ControllerConnect"});
    EXPECT_EQ(Box->count(), 1001);
    EXPECT_EQ(Box->currentIndex(), 0);
}

TEST_F(PanelOptionsConsole, TheMuteConditionPointsThePickerAndWritesThroughAction119) {
    TPicker Picker;
    EC_ns::SetLogicPickerFrame(&Picker);
    Frame->SetObject(Unit(10));
    Frame->show();
    Frame->ShowOptionPanels({u"x.OP_MuteCondition"});
    auto* Field = Frame->findChild<Vaqobjecteditor_ns::TVAQLogicLink*>("MuteCondition2");
    ASSERT_NE(Field, nullptr);
    EXPECT_EQ(Field->text(), "(not assigned)");
    Frame->findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(Picker.Target, Field);
    EXPECT_EQ(Picker.DeviceID, 64u);
    EXPECT_FALSE(Picker.Forced);
    EXPECT_EQ(Picker.Shown, 1);

    Pxd_ns::TLogicID Chosen(0x40000021u, 0u);
    Field->AssignLogicID(&Chosen, true);
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0].Action, 119);
    EXPECT_EQ(Started[0].Numbers.at("LogicIndex"), 0);
    EXPECT_EQ(Started[0].Text, "logic");
    EC_ns::SetLogicPickerFrame(nullptr);
}

// The variants the controller allows (its filter's answer), and a choice applies the chosen bits as the unit's mode
// (action 109).
TEST_F(PanelOptionsConsole, AVariantChoiceSetsTheUnitsMode) {
    Frame->SetObject(Unit(10));
    Frame->show();
    Frame->ShowOptionPanels({u"x.OP_Mode"});
    auto* Modes = Frame->findChild<QComboBox*>("cbModes");
    ASSERT_GE(Modes->count(), 1);
    EXPECT_EQ(Modes->itemText(Modes->count() - 1), "mode") << "the controller's filter is asked";
    EXPECT_TRUE(Started.empty());
    Modes->setCurrentIndex(0);
    emit Modes->activated(0);
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0].Action, 109);
}

// The XML options are made on their panel's first showing, have the controller while shown and lose it when hidden or
// on an update with flag 2; the panel is the content's height plus 10. The property panel is its frame's plus 5.
TEST_F(PanelOptionsConsole, TheXMLOptionsHaveTheControllerWhileShown) {
    Frame->SetObject(Unit(10));
    Frame->show();
    EXPECT_EQ(Frame->GetXMLOptionsFrame(), nullptr);
    Frame->ShowOptionPanels({u"x.OP_XMLOpt", u"x.OP_Props"});
    Plexor_ns::TXMLGUIFrm* XML = Frame->GetXMLOptionsFrame();
    ASSERT_NE(XML, nullptr);
    Vaqobjecteditor_ns::TVAQEditorContainer* Container = XML->GetEditorContainer();
    ASSERT_NE(Container, nullptr);
    EXPECT_EQ(Container->GetMaster(), Ctrl.get());
    EXPECT_EQ(Frame->findChild<QWidget*>("OP_XMLOpt")->height(), Container->GetContentHeight() + 10);
    EXPECT_EQ(Frame->findChild<QWidget*>("OP_Props")->height(), Frame->GetPropertyFrame()->RequiredHeight() + 5);

    Frame->ShowOptionPanels({u"x.OP_Common"});
    EXPECT_EQ(Container->GetMaster(), nullptr);
    Frame->ShowOptionPanels({u"x.OP_XMLOpt"});
    EXPECT_EQ(Frame->GetXMLOptionsFrame(), XML) << "made once";
    EXPECT_EQ(Container->GetMaster(), Ctrl.get());
    Frame->OnControllerUpdate(1);
    EXPECT_EQ(Container->GetMaster(), Ctrl.get());
    Frame->OnControllerUpdate(2);
    EXPECT_EQ(Container->GetMaster(), nullptr);
}

// The console's hardware with option lists: the fader module's "PanelOptions" and the kinds' lists, which name the
// notice of a unit outside every mixer.
vaqtest::THWDefinitions PanelHardware() {
    vaqtest::THWDefinitions Files = ConsoleHardware();
    std::string& Parts = Files.at("parts.xml");
    const std::string Lists = R"(<RELATION key="UNIT_OPTION_PANELS_CONTROL" terms="OP.OP_Common, OP_NOMIXER"/>
        <RELATION key="UNIT_OPTION_PANELS_FADER" terms="OP.OP_Common, OP.OP_ModID, OP_NOMIXER"/>)";
    Parts.insert(Parts.find("<RELATIONS>") + std::string("<RELATIONS>").size(), Lists);
    const size_t Fader = Parts.find("typeid=\"" + std::to_string(FaderType) + "\"");
    Parts.insert(Parts.find('>', Fader) + 1, R"(<RELATION key="PanelOptions" terms="OP.OP_ModID, OP.OP_Common"/>)");
    return Files;
}

// The console over hardware of the test's own.
class ConsoleOver : public ConsoleUnitTest {
protected:
    void Start(const vaqtest::THWDefinitions& Hardware) {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Load(Hardware);
        BuildConsole();
    }
};

class PanelOptionsListed : public ConsoleOver {
protected:
    void SetUp() override { Start(PanelHardware()); }
};

TEST_F(PanelOptionsListed, AModuleOutsideEveryMixerShowsTheNotice) {
    Bo_ns::TObjectsList Listed;
    TIOUnit::ListUnitPartOptions(Unit(10), u"PanelOptions", &Listed);
    ASSERT_EQ(Listed.size(), 2u) << "the part's list is read";
    TPanelOptionsFrmNet Frame;
    Frame.SetObject(Unit(10));
    Frame.show();
    EXPECT_EQ(optionpanelstest::ShownPanels(Frame), std::vector<std::string>{"OP_NoMixer"});
    EXPECT_EQ(Frame.findChild<QLabel*>("Label4")->text(),
              "Unit options can be changed after assigning the unit to a virtual mixer");
}

// The fader module's class declares a mute condition and holds no GUI definition for the XML options.
vaqtest::THWDefinitions MuteHardware() {
    vaqtest::THWDefinitions Files = ConsoleHardware();
    std::string& Parts = Files.at("parts.xml");
    Parts.insert(Parts.rfind("</HARDWARE>"),
                 "<XMLCLASS classname=\"PartType." + std::to_string(FaderType) +
                     "\"><SUBBLOCK ID=\"1\" name=\"Module\"><PROPERTY name=\"MuteCondition\" "
                     "type=\"PX5_LOGICID\" Value=\"0\"/></SUBBLOCK></XMLCLASS>");
    return Files;
}

class PanelOptionsMute : public ConsoleOver {
protected:
    void SetUp() override {
        Start(MuteHardware());
        Show();
    }
};

// The field shows the unit's own mute condition; a pick reaches the unit through the controller as one undo step,
// and undoing it brings back the exact earlier value. The class's block here carries the number of the unit's own
// "Values" block, which must not be read back as the class's values.
TEST_F(PanelOptionsMute, TheUnitsMuteConditionIsShownAndAPickIsOneUndoStep) {
    TIOUnit* Module = Unit(10);
    ASSERT_NE(Module->GetMuteConditionID(0), nullptr);
    const Pxd_ns::TLogicID Present(0x40000021u, 0u), Chosen(0u, 0u);
    ASSERT_TRUE(Module->SetMuteCondition(0, &Present));
    TPanelOptionsFrmNet Frame;
    Frame.SetController(Ctrl.get());
    Frame.SetObject(Module);
    Frame.show();
    Frame.ShowOptionPanels({u"x.OP_MuteCondition"});
    auto* Field = Frame.findChild<Vaqobjecteditor_ns::TVAQLogicLink*>("MuteCondition2");
    ASSERT_NE(Field->GetLogicID(), nullptr);
    EXPECT_EQ(Field->GetLogicID()->GetValue(), Present.GetValue());

    Ctrl->ClearSelection(false);
    for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
        if (auto* Ident = dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(Row)); Ident && Ident->GetUnitID() == 10) {
            Ctrl->SelectIndex(Row);
            break;
        }
    Bo_ns::IUndoManager* Undo = Root->GetProjectUndoManager();
    auto Steps = [Undo] {
        std::vector<Bo_ns::TUndoHistoryLine> Lines;
        Undo->ListHistory(Lines, 0);
        return Lines.size();
    };
    const size_t Before = Steps();
    Field->AssignLogicID(&Chosen, true);
    EXPECT_EQ(Module->GetMuteConditionID(0)->GetValue(), Chosen.GetValue());
    EXPECT_EQ(Steps(), Before + 1);

    ASSERT_TRUE(Undo->Undo());
    ASSERT_NE(Unit(10)->GetMuteConditionID(0), nullptr);
    EXPECT_EQ(Unit(10)->GetMuteConditionID(0)->GetValue(), Present.GetValue());
    EXPECT_EQ(Unit(10)->GetPartNumber(), static_cast<uint32_t>(FaderType));
}

// The XML options of a unit whose class holds no "GUI_FRAME_UNITOPTIONS": one log line for the class, however often
// the panel shows.
TEST_F(PanelOptionsMute, AClassWithoutTheXMLOptionsIsLoggedOnce) {
    vaqtest::TLogCapture Log(0x4FFF);
    TPanelOptionsFrmNet Frame;
    Frame.SetController(Ctrl.get());
    Frame.show();
    for (uint32_t ID : {10u, 12u, 10u}) {
        Frame.SetObject(Unit(ID));
        Frame.ShowOptionPanels({u"x.OP_XMLOpt"});
    }
    EXPECT_EQ(Log.With(u"has no GUI definition \"GUI_FRAME_UNITOPTIONS\"").size(), 1u);
}

} // namespace panel_options_console_tests
