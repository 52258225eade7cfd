// The options frame of an I/O unit over the I/O unit controller and a device whose units are made from parts imported
// from XML (a card with an AES and a microphone input, a hub without channels): the panels of the selected unit, the
// level boxes and their action, the type question, the name committed by Return, the power line and the frame
// letting go of a controller that is destroyed while it follows it.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Plexor/EditorFrames/Qt/UnitOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/tests/OptionPanelsTestSupport.h"
#include "Plexor/Windows/PXXMLGUIFrame.h"
#include "VAQPXLogic/IOUnits/tests/OUnitTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace unit_options_frm_tests {

using namespace ounittest;
using optionpanelstest::ShownPanels;
using Plexor_ns::TUnitOptionsFrm;

// The edit control double whose mode list is the part's modes, each flagged as reducing channels.
class TReducingEditControl : public TFakeEditControl {
public:
    static IVAQUnitEditControl* Make() { return new TReducingEditControl(); }
    int32_t FilterUnitModes(Bo_ns::TObjectsList* Modes) override {
        auto* Unit = TIOUnit::AsIOUnit(Selected);
        if (Unit != nullptr)
            GetHWDBQueries().ListPartModes(Unit->GetPartInfo(), Modes);
        for (Bo_ns::TListObject& Mode : *Modes)
            Mode.tag = 1;
        return 3;
    }
    static inline IIOUnit* Selected = nullptr;
};

class UnitOptionsFrm : public OUnitTest {
protected:
    void SetUp() override {
        OUnitTest::SetUp();
        Watch();
        Frame = std::make_unique<TUnitOptionsFrm>();
        Frame->resize(420, 400);
        Frame->show();
    }
    void TearDown() override {
        Frame.reset();
        OUnitTest::TearDown();
    }
    // Records the actions the controller starts; the controller on device A.
    void Watch() {
        Ctrl->OnBeginAction = [this](EC_ns::TVAQEditControllerBase*, int32_t Action,
                                     EC_ns::TVAQEditCtrlDragObject* Parameters) {
            Started.push_back(Action);
            if (Parameters != nullptr && Parameters->HasProperty(u"LabelText"))
                Renamed.push_back(Parameters->GetParameter<UnicodeString>(u"LabelText").ToUtf8());
            if (Parameters != nullptr && Parameters->HasProperty(u"Level"))
                Levels.push_back(Parameters->GetParameter<int32_t>(u"Level"));
            return true;
        };
        Ctrl->SetContext(DeviceA);
        Ctrl->UpdateObjectsList();
    }
    // A new controller whose unit edit control the maker makes.
    void Remake(TUnitEditControlMaker Maker) {
        Frame->SetController(nullptr);
        SetUnitEditControlMaker(Maker);
        Ctrl = std::make_unique<TTestOUnitController>(nullptr, nullptr);
        Ctrl->Initialize();
        Ctrl->SetEditMode(EC_ns::cmEdit);
        Watch();
    }
    // Selects the row of the unit and lets the frame follow.
    void SelectUnit(TIOUnit* Unit) {
        Ctrl->Select(static_cast<Bo_ns::IVAQEditObject*>(Unit));
        Frame->SetController(Ctrl.get());
        Frame->UpdatePanels(Ctrl->GetSelectedUnit(), true);
    }
    QString Text(const char* Name) { return Frame->findChild<QLabel*>(Name)->text(); }

    std::vector<int32_t> Started;
    std::vector<int32_t> Levels;
    std::vector<std::string> Renamed;
    std::unique_ptr<TUnitOptionsFrm> Frame;
};

TEST_F(UnitOptionsFrm, AUnitWithoutListedOptionsShowsInfoNameAndLocation) {
    EXPECT_EQ(ShownPanels(*Frame), (std::vector<std::string>{"UOP_Info", "UOP_Name", "UOP_Location"}));
    EXPECT_EQ(Text("Label6"), "No unit selected!");
    EXPECT_EQ(Text("Label7"), "");

    SelectUnit(U(DeviceA, 3));
    ASSERT_EQ(Frame->GetUnit(), U(DeviceA, 3));
    EXPECT_EQ(ShownPanels(*Frame), (std::vector<std::string>{"UOP_Info", "UOP_Name", "UOP_Location"}));
    EXPECT_EQ(Text("Label6"), "Type: Test Card");
    EXPECT_TRUE(Text("Label7").startsWith("Description: "));
}

TEST_F(UnitOptionsFrm, LevelBoxesListTheirChannelsAndSendTheChoice) {
    SelectUnit(U(DeviceA, 3));
    Frame->ShowOptionPanels({u"UOP_DigiLevel", u"UOP_AnalogLevel"});
    auto* Digital = Frame->findChild<QComboBox*>("cbDigiLevel");
    ASSERT_EQ(Digital->count(), 31) << "-30 to 0, no \"(various)\" for one channel";
    EXPECT_EQ(Digital->itemData(0).toInt(), -30);
    EXPECT_NE(Digital->findText("(various)"), 0);
    Digital->setCurrentIndex(5);
    emit Digital->activated(5);
    ASSERT_EQ(Started, (std::vector<int32_t>{115}));
    EXPECT_EQ(Levels, (std::vector<int32_t>{-25}));

    auto* Analog = Frame->findChild<QComboBox*>("cbAnalogLevel");
    EXPECT_EQ(Analog->count(), 31);

    // A unit without such channels says so.
    SelectUnit(U(DeviceA, 1));
    Frame->ShowOptionPanels({u"UOP_DigiLevel"});
    EXPECT_EQ(Digital->currentText(), "(no such channel)");
}

TEST_F(UnitOptionsFrm, TheTypeQuestionDeclinedKeepsTheTypeAndAcceptedExchangesIt) {
    SelectUnit(U(DeviceA, 3));
    Frame->ShowOptionPanels({u"UOP_SubTypes"});
    auto* Types = Frame->findChild<QComboBox*>("cbSubTypes");
    ASSERT_EQ(Types->count(), 1) << "the unit's own type";
    EXPECT_TRUE(Types->itemText(0).startsWith("Test Card ("));
    EXPECT_EQ(Types->currentIndex(), 0);

    Host.Answer = 7;
    Types->setCurrentIndex(-1);
    Types->setCurrentIndex(0);
    emit Types->activated(0);
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_TRUE(Started.empty());
    EXPECT_EQ(Types->currentIndex(), 0);

    Host.Answer = 6;
    emit Types->activated(0);
    EXPECT_EQ(Host.Shown, 2);
    EXPECT_EQ(Started, (std::vector<int32_t>{113}));
}

TEST_F(UnitOptionsFrm, AModeThatReducesChannelsAsksFirstAndNoLeavesTheUnit) {
    Remake(&TReducingEditControl::Make);
    TReducingEditControl::Selected = U(DeviceA, 3);
    SelectUnit(U(DeviceA, 3));
    Frame->ShowOptionPanels({u"UOP_Mode"});
    auto* Modes = Frame->findChild<QComboBox*>("cbModes");
    ASSERT_EQ(Modes->count(), 1);
    EXPECT_EQ(Modes->itemText(0), "Card *");

    Host.Answer = 7;
    emit Modes->activated(0);
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_TRUE(Started.empty()) << "declined: no mode change";

    Host.Answer = 6;
    emit Modes->activated(0);
    EXPECT_EQ(Host.Shown, 2);
    EXPECT_EQ(Started, (std::vector<int32_t>{109}));
    TReducingEditControl::Selected = nullptr;
}

TEST_F(UnitOptionsFrm, ReturnInTheNameCommitsItAndSelectsTheText) {
    // The field shows the label the unit was named with.
    ASSERT_TRUE(U(DeviceA, 3)->SetLabel(u"Rack 3"));
    SelectUnit(U(DeviceA, 3));
    auto* Name = Frame->findChild<QLineEdit*>("EditName");
    EXPECT_EQ(Name->text(), "Rack 3");
    Name->setFocus();
    Name->selectAll();
    QTest::keyClicks(Name, "Stage");
    QTest::keyClick(Name, Qt::Key_Return);
    EXPECT_EQ(Started, (std::vector<int32_t>{8})) << "one rename";
    EXPECT_EQ(Renamed, (std::vector<std::string>{"Stage"}));
    EXPECT_EQ(Name->selectedText(), "Stage");
}

TEST_F(UnitOptionsFrm, ThePowerLineSaysWhatTheUnitCanTell) {
    QWidget* Panel = Frame->findChild<QWidget*>("UOP_PowerInfo");
    Frame->InitOptionPanel(Panel);
    EXPECT_EQ(Text("lblPowerInfo"), "Power Consumption: (-)");
    SelectUnit(U(DeviceA, 3));
    Frame->InitOptionPanel(Panel);
    EXPECT_EQ(Text("lblPowerInfo"), "Power Consumption: (unable to determine)");
}

TEST_F(UnitOptionsFrm, AControllerDestroyedWhileFollowedLeavesTheFrameDetached) {
    SelectUnit(U(DeviceA, 3));
    ASSERT_EQ(Frame->GetController(), Ctrl.get());
    Ctrl.reset();
    EXPECT_EQ(Frame->GetController(), nullptr);
    EXPECT_EQ(Frame->GetSlaveAdapter().GetController(), nullptr);
    EXPECT_EQ(Frame->GetUnit(), nullptr);
    EXPECT_EQ(Text("Label6"), "No unit selected!");
}

TEST_F(UnitOptionsFrm, XMLOptionsFollowTheControllerWhileShownAndLetGoWhenItGoes) {
    SelectUnit(U(DeviceA, 3));
    EXPECT_EQ(Frame->GetXMLOptionsFrame(), nullptr) << "made when first shown";
    Frame->ShowOptionPanels({u"UOP_Info", u"UOP_XMLOpt"});
    Plexor_ns::TXMLGUIFrm* Options = Frame->GetXMLOptionsFrame();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->parentWidget(), Frame->findChild<QWidget*>("UOP_XMLOpt"));
    EXPECT_EQ(Options->GetEditorContainer()->GetGUIFrameName(), u"GUI_FRAME_UNITOPTIONS");
    EXPECT_EQ(Options->GetDataSource(), Ctrl.get());

    Frame->ShowOptionPanels({u"UOP_Info"});
    EXPECT_EQ(Options->GetDataSource(), nullptr);
    Frame->ShowOptionPanels({u"UOP_XMLOpt"});
    EXPECT_EQ(Options->GetDataSource(), Ctrl.get());
    Ctrl.reset();
    EXPECT_EQ(Options->GetDataSource(), nullptr);
}

} // namespace unit_options_frm_tests
