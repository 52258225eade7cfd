// The options frame of a console module on the carried wizard console of a new project: the panels shown for no
// unit and for a module, their stacking in the list's order, the texts of the common panel, the fader, encoder-bus
// and mute panels, writes that come only from the user (each through the recording controller; the description as
// the label editor), and the "TFT Assistant" message: answered 1 whatever wParam, the pages opened modally and freed,
// the frame's window unregistered when the frame goes.
#include "Plexor/EditorFrames/Qt/PanelOptionsFrmNet.h"
#include "Plexor/EditorFrames/Qt/tests/OptionPanelsTestSupport.h"
#include "TestSupport/ControllerFixture.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace panel_options_frm_tests {

using namespace Plexor_ns;
using Vaqapp::VAQ_WM_PX5APP_CREATE_WINDOW;

namespace {

using optionpanelstest::ShownPanels;

// What each action the controller begins carries.
struct TStarted {
    int32_t Action;
    std::string Name;
    int32_t Value;
};

} // namespace

class PanelOptionsFrm : public ctrltest::ControllerTest {
protected:
    // The console's first fader module (a unit of kind 1 with a carrier of kind 2); the console's units start in no
    // mixer, InMixer puts it into the device's first.
    Pxd_ns::TIOUnit* Module(bool InMixer = false) {
        for (uint32_t I = 0; I < Console->GetIOUnitCount(); ++I) {
            auto* Unit = Pxd_ns::TIOUnit::AsIOUnit(Console->GetIOUnitAt(I));
            if (Unit == nullptr || Unit->GetUnitKind() != 1 || Unit->GetKeyCarrierType() != 2)
                continue;
            if (InMixer && !Unit->SetMixerID(0))
                return nullptr;
            return Unit;
        }
        return nullptr;
    }
    void Record(EC_ns::TVAQEditControllerBase& Controller) {
        Controller.OnBeginAction = [this](EC_ns::TVAQEditControllerBase*, int32_t Action,
                                          EC_ns::TVAQEditCtrlDragObject* Parameters) {
            const UnicodeString Name =
                Parameters != nullptr ? Parameters->GetParameter<UnicodeString>(u"PropertyName") : UnicodeString();
            Started.push_back({Action, Name.ToUtf8(),
                               Parameters != nullptr ? Parameters->GetParameter<int32_t>(u"PropertyValue") : -1});
            return true;
        };
    }
    std::vector<TStarted> Started;
};

TEST_F(PanelOptionsFrm, NoUnitShowsOnlyThePleaseSelectPanel) {
    TPanelOptionsFrmNet Frame;
    Frame.resize(420, 500);
    Frame.show();
    EXPECT_EQ(ShownPanels(Frame), (std::vector<std::string>{"OP_NoPanel"}));
    EXPECT_EQ(Frame.findChild<QLabel*>("Label6")->text(), "Please select a unit");
    qttest::SaveScreenshot(Frame, "panel-options-nounit");
}

// The list's names after their first '.' choose the panels, without regard to case, stacked in the list's order; the
// common panel shows the unit's type, its id with three digits and its fader ids.
TEST_F(PanelOptionsFrm, NamedPanelsStackInTheListsOrderWithTheUnitsTexts) {
    Pxd_ns::TIOUnit* Unit = Module(true);
    ASSERT_NE(Unit, nullptr);
    TPanelOptionsFrmNet Frame;
    Frame.resize(420, 600);
    Frame.SetObject(Unit);
    Frame.show();
    Frame.ShowOptionPanels({u"x.op_ModID", u"OP_NOTHING", u"a.b.OP_COMMON", u"y.OP_MuteCondition"});
    EXPECT_EQ(ShownPanels(Frame), (std::vector<std::string>{"OP_ModID", "OP_MuteCondition"}))
        << "\"a.b.OP_COMMON\" names \"b.OP_COMMON\"";
    Frame.ShowOptionPanels({u"x.op_ModID", u"OP_common", u"x.OP_MuteCondition", u"x.OP_ModID"});
    EXPECT_EQ(ShownPanels(Frame), (std::vector<std::string>{"OP_ModID", "OP_Common", "OP_MuteCondition"}))
        << "a name without '.' stays whole; a panel named twice shows once";
    int Y = 0;
    for (const std::string& Name : ShownPanels(Frame)) {
        auto* Panel = Frame.findChild<QWidget*>(QString::fromStdString(Name));
        EXPECT_EQ(Panel->y(), Y) << Name;
        Y += Panel->height();
    }
    char ID[16];
    std::snprintf(ID, sizeof ID, "%03u", Unit->GetUnitBlockID());
    EXPECT_EQ(Frame.findChild<QLineEdit*>("UnitModID")->text().toStdString(), ID);
    EXPECT_EQ(Frame.findChild<QLineEdit*>("ModuleID")->text().left(2), "#F");
    EXPECT_EQ(Frame.findChild<QLabel*>("Label14")->text(), "Mute Condition");
    qttest::SaveScreenshot(Frame, "panel-options");
}

// The sample definitions' lists: a fader module outside every mixer shows the notice the fader list (and the wizard's
// list, this being a wizard console) names, its fader id "(no mixer)"; in a mixer its part lists no panel: "This unit
// has no options".
TEST_F(PanelOptionsFrm, AModuleOutsideAMixerShowsTheNoticeAndInOneItsPartsPanels) {
    Pxd_ns::TIOUnit* Unit = Module();
    ASSERT_NE(Unit, nullptr);
    TPanelOptionsFrmNet Frame;
    Frame.SetObject(Unit);
    Frame.show();
    EXPECT_EQ(ShownPanels(Frame), (std::vector<std::string>{"OP_NoMixer"}));
    EXPECT_EQ(Frame.findChild<QLineEdit*>("ModuleID")->text(), "(no mixer)");
    ASSERT_TRUE(Unit->SetMixerID(0));
    Frame.SetObject(Unit);
    EXPECT_EQ(ShownPanels(Frame), (std::vector<std::string>{"OP_NoOptions"}));
    Frame.SetObject(nullptr);
    EXPECT_EQ(ShownPanels(Frame), (std::vector<std::string>{"OP_NoPanel"}));
}

// Filling the panels writes nothing; the user's clicks write one set-property each: the check boxes 0 or 1, the
// speed 7 or 0, and a stored speed above 0 shows at the fast end.
TEST_F(PanelOptionsFrm, OnlyTheUsersActionsWrite) {
    Pxd_ns::TIOUnit* Unit = Module();
    ASSERT_NE(Unit, nullptr);
    auto Controller = std::make_unique<ctrltest::TRecordingController>(0x0112004F);
    Controller->Initialize();
    Controller->SetEditMode(EC_ns::cmEdit);
    Record(*Controller);
    TPanelOptionsFrmNet Frame;
    Frame.SetController(Controller.get());
    Frame.resize(420, 600);
    Frame.SetObject(Unit);
    Frame.show();
    Frame.ShowOptionPanels({u"x.OP_FaderInvert", u"x.OP_FaderSpeed", u"x.OP_FaderZeroTop", u"x.OP_EncoderBus"});
    EXPECT_TRUE(Started.empty());

    auto* Invert = Frame.findChild<QCheckBox*>("InvertFader");
    auto* Speed = Frame.findChild<QSlider*>("FaderSpeed");
    EXPECT_EQ(Invert->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Speed->maximum(), 1);
    const bool WasInverted = Invert->isChecked();
    if (Invert->isEnabled()) {
        Invert->click();
        ASSERT_EQ(Started.size(), 1u);
        EXPECT_EQ(Started[0].Action, EC_ns::ecaSetProperty);
        EXPECT_EQ(Started[0].Name, "InvertFader");
        EXPECT_EQ(Started[0].Value, WasInverted ? 0 : 1);
    }
    Started.clear();
    for (const auto& [Position, Written] : {std::pair{1, 7}, {0, 0}}) {
        Speed->setValue(Position);
        ASSERT_EQ(Started.size(), 1u) << Position;
        EXPECT_EQ(Started[0].Name, "FaderSpeed");
        EXPECT_EQ(Started[0].Value, Written);
        Started.clear();
    }

    // Encoder bus 0 shows no range and cannot be renamed; the list holds at least item 0.
    auto* Buses = Frame.findChild<QComboBox*>("CBEncoderBus");
    EXPECT_GE(Buses->count(), 1);
    if (Unit->GetPropValue<int32_t>(u"FaderEncoderBus") == 0) {
        EXPECT_EQ(Frame.findChild<QLabel*>("LblEncBusRange")->text(), "");
        EXPECT_FALSE(Frame.findChild<QPushButton*>("BtnRenameEncBus")->isEnabled());
    }

    // The description shows the unit's label and is the controller's label editor: an edit is the rename action.
    Started.clear();
    Frame.ShowOptionPanels({u"x.OP_Description"});
    auto* Description = Frame.findChild<QLineEdit*>("Description");
    EXPECT_EQ(Description->text().toStdString(), Unit->GetName(false).ToUtf8().substr(0, 16));
    EXPECT_FALSE(Description->text().isEmpty());
    EXPECT_EQ(Description->maxLength(), 16);
    EXPECT_TRUE(Started.empty());
    Description->setFocus();
    Description->selectAll();
    QTest::keyClicks(Description, "Strip");
    QTest::keyClick(Description, Qt::Key_Return);
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0].Action, EC_ns::ecaRename);
    Frame.SetController(nullptr);
}

// The fader panels show the mixer's settings: the check boxes ticked from its bits, a stored speed from 1 upwards at
// the fast end and 0 at the slow end; filling them writes nothing.
TEST_F(PanelOptionsFrm, TheFaderPanelsShowTheMixersSettings) {
    Pxd_ns::TIOUnit* Unit = Module(true);
    ASSERT_NE(Unit, nullptr);
    Pxd_ns::IVirtualMixer* Mixer = Unit->GetUnitVirtualMixer();
    auto* Settings = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Mixer->AsMixerBlockObject());
    ASSERT_NE(Settings, nullptr);
    auto Controller = std::make_unique<ctrltest::TRecordingController>(0x0112004F);
    Controller->Initialize();
    Controller->SetEditMode(EC_ns::cmEdit);
    Record(*Controller);
    TPanelOptionsFrmNet Frame;
    Frame.SetController(Controller.get());
    Frame.SetObject(Unit);
    struct TCase {
        uint8_t Invert, ZeroTop, Speed;
        int Position;
    } Cases[] = {{1, 0, 3, 1}, {0, 1, 0, 0}, {1, 1, 7, 1}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "speed " << int(Case.Speed));
        ASSERT_GE(Settings->SetPropValue(u"InvertFader", Case.Invert), 0);
        ASSERT_GE(Settings->SetPropValue(u"ZerodBTop", Case.ZeroTop), 0);
        ASSERT_GE(Settings->SetPropValue(u"FaderSpeed", Case.Speed), 0);
        Frame.ShowOptionPanels({u"x.OP_FaderInvert", u"x.OP_FaderZeroTop", u"x.OP_FaderSpeed"});
        EXPECT_EQ(Frame.findChild<QCheckBox*>("InvertFader")->isChecked(), Case.Invert == 1);
        EXPECT_TRUE(Frame.findChild<QCheckBox*>("InvertFader")->isEnabled()) << "the mixer sets no back press";
        EXPECT_EQ(Frame.findChild<QCheckBox*>("ZeroDbAtTop")->isChecked(), Case.ZeroTop == 1);
        EXPECT_EQ(Frame.findChild<QSlider*>("FaderSpeed")->value(), Case.Position);
    }
    EXPECT_TRUE(Started.empty());
    Frame.SetController(nullptr);
}

// The rename handler: the query's text goes as action 118 with the unit's bus (an emptied text sent empty, the
// default name). No unit of the sample console carries a bus other than 0 (its button stays disabled), so the
// published handler is run as the button would.
TEST_F(PanelOptionsFrm, TheRenameQueryNamesTheBusThroughAction118) {
    Pxd_ns::TIOUnit* Unit = Module(true);
    ASSERT_NE(Unit, nullptr);
    auto Controller = std::make_unique<ctrltest::TRecordingController>(0x0112004F);
    Controller->Initialize();
    Controller->SetEditMode(EC_ns::cmEdit);
    std::vector<std::string> Seen;
    Controller->OnBeginAction = [&Seen](EC_ns::TVAQEditControllerBase*, int32_t Action,
                                        EC_ns::TVAQEditCtrlDragObject* Parameters) {
        Seen.push_back(std::to_string(Action) + " " + std::to_string(Parameters->GetParameter<int32_t>(u"EncBusID")) +
                       " '" + Parameters->GetParameter<UnicodeString>(u"EncBusName").ToUtf8() + "'");
        return true;
    };
    TPanelOptionsFrmNet Frame;
    Frame.SetController(Controller.get());
    Frame.SetObject(Unit);
    Frame.show();
    Frame.ShowOptionPanels({u"x.OP_EncoderBus"});
    EXPECT_FALSE(Frame.findChild<QPushButton*>("BtnRenameEncBus")->isEnabled());

    for (const char* Typed : {"Drums", ""}) {
        QString Title, Prompt;
        QTimer::singleShot(0, [&] {
            auto* Query = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (Query == nullptr)
                return;
            Title = Query->windowTitle();
            Prompt = Query->labelText();
            Query->setTextValue(Typed);
            Query->accept();
        });
        Seen.clear();
        Frame.BtnRenameEncBusClick();
        EXPECT_EQ(Title, "Enter new label or leave blank for default");
        EXPECT_EQ(Prompt, "Bus Label:");
        EXPECT_EQ(Seen, std::vector<std::string>{"118 0 '" + std::string(Typed) + "'"});
    }
    Frame.SetController(nullptr);
}

// The application's message: answered 1 for any wParam; 1 opens the pages modally over the assistant's controller
// kind and frees them when they close; the frame's window leaves the application's list when the frame goes.
TEST_F(PanelOptionsFrm, TheAssistantMessageIsAnsweredAndTheWindowUnregisteredWithTheFrame) {
    HWND Window = 0;
    {
        TPanelOptionsFrmNet Frame;
        Window = Frame.GetMessageWindow();
        const std::vector<HWND>& Registered = App->Dispatched[VAQ_WM_PX5APP_CREATE_WINDOW];
        ASSERT_EQ(std::count(Registered.begin(), Registered.end(), Window), 1);
        EXPECT_EQ(::SendMessage(Window, VAQ_WM_PX5APP_CREATE_WINDOW, 0, 0), 1);
        EXPECT_EQ(::SendMessage(Window, VAQ_WM_PX5APP_CREATE_WINDOW, 7, 0), 1);

        QString Title;
        QTimer::singleShot(0, [&Title] {
            if (QWidget* Modal = QApplication::activeModalWidget()) {
                Title = Modal->windowTitle();
                Modal->close();
            }
        });
        EXPECT_EQ(::SendMessage(Window, VAQ_WM_PX5APP_CREATE_WINDOW, 1, 0), 1);
        EXPECT_EQ(Title, "TFT Assistant");
        for (QWidget* Top : QApplication::topLevelWidgets())
            EXPECT_FALSE(Top->isVisible() && Top->windowTitle() == "TFT Assistant");
    }
    const std::vector<HWND>& Registered = App->Dispatched[VAQ_WM_PX5APP_CREATE_WINDOW];
    EXPECT_EQ(std::count(Registered.begin(), Registered.end(), Window), 0);
}

} // namespace panel_options_frm_tests
