// The options frame of an I/O signal over the signal list's controller and a console whose unit is a real I/O unit
// (mono and stereo outputs, a microphone input, a GPI and a GPO): the panels of the selection, a same object shown
// again without a new panel list, the fader-channel caption of a device the wizard did not make, the source panel's
// shape, and the stereo choice as the master's action 177.
#include "Plexor/EditorFrames/Qt/IOOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/tests/OptionPanelsTestSupport.h"
#include "VAQPXLogic/IOUnits/tests/SignalsTestSupport.h"

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace io_options_frm_tests {

using namespace signalstest;
using optionpanelstest::ShownPanels;
using Plexor_ns::TIOOptionsFrm;
using Vaqobjecteditor_ns::TVAQAudioLink;
using Vaqobjecteditor_ns::TVAQLogicLink;

// The pickers as the frame points them: the field (or target) of each pointing, and how often shown.
struct TRecordingPickers : EC_ns::IVAQAudioPickerFrame, EC_ns::IVAQLogicPickerFrame {
    void SetLinkTarget(uint32_t, EC_ns::IVAQAudioLinkField* Field, bool, IAudioID*) override {
        Targets.push_back(dynamic_cast<QWidget*>(Field));
    }
    void SetLinkField(EC_ns::IVAQAudioLinkField*) override {}
    void SetLinkTarget(uint32_t, void* Target, bool, ILogicID*) override {
        Targets.push_back(static_cast<QWidget*>(static_cast<TVAQLogicLink*>(Target)));
    }
    void ShowHostForm() override { ++Shown; }
    std::vector<QWidget*> Targets;
    int Shown = 0;
};

// What an action of the master was started with.
struct TStart {
    int32_t Action = 0;
    std::vector<std::pair<std::u16string, bool>> Flags;
    UnicodeString Text;
    size_t Sources = 0;
    int32_t Index = 0;
    int32_t TagFlag = -1;
};

class IOOptionsFrm : public SignalsTest {
protected:
    void SetUp() override {
        SignalsTest::SetUp();
        Make();
        Ctrl->OnBeginAction = [this](EC_ns::TVAQEditControllerBase*, int32_t Action,
                                     EC_ns::TVAQEditCtrlDragObject* Parameters) {
            Started.push_back(Action);
            if (Parameters != nullptr && Parameters->HasProperty(u"StereoON"))
                Stereo.push_back(Parameters->GetParameter<bool>(u"StereoON"));
            TStart Start;
            Start.Action = Action;
            if (Parameters != nullptr) {
                for (const char16_t* Name : {u"LEFTSOURCE", u"RIGHTSOURCE"})
                    if (Parameters->HasProperty(Name))
                        Start.Flags.emplace_back(Name, Parameters->GetParameter<bool>(Name));
                Start.Text = Parameters->GetParameter<UnicodeString>(u"STREAM_SOURCE");
                Start.Sources = Parameters->GetDragSrcObjs().size();
                Start.Index = Parameters->Index;
                if (auto* Unit = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(Parameters))
                    Start.TagFlag = Unit->TagFlag;
            }
            Starts.push_back(Start);
            return true;
        };
        Frame = std::make_unique<TIOOptionsFrm>();
        Frame->SetMaster(Ctrl.get());
        Frame->resize(420, 400);
        Frame->show();
    }
    void TearDown() override {
        WaitJobs();
        Frame.reset();
        SignalsTest::TearDown();
    }
    std::vector<int32_t> Started;
    std::vector<TStart> Starts;
    std::vector<bool> Stereo;
    std::unique_ptr<TIOOptionsFrm> Frame;
};

TEST_F(IOOptionsFrm, PanelsFollowTheSelectionAndTheSameObjectBuildsNoNewList) {
    EXPECT_EQ(ShownPanels(*Frame), (std::vector<std::string>{"IOP_None"}));
    EXPECT_EQ(Frame->findChild<QGroupBox*>("GroupBox1")->title(), "Item Options");

    const int32_t Before = Frame->GetPanelBuilds();
    Frame->SetObject(Channel(u"Out 1"), false);
    // The definitions give the routed type no panel list.
    EXPECT_EQ(ShownPanels(*Frame), (std::vector<std::string>{"IOP_NoOptions"}));
    EXPECT_EQ(Frame->GetPanelBuilds(), Before + 1);
    Frame->SetObject(Channel(u"Out 1"), false);
    EXPECT_EQ(Frame->GetPanelBuilds(), Before + 1) << "the same object of the same type";
    Frame->SetObject(Channel(u"Mic 1"), false);
    EXPECT_EQ(Frame->GetPanelBuilds(), Before + 2);

    // A GPI is option type 8, a GPO its own type.
    Frame->SetObject(Door(), false);
    EXPECT_EQ(Frame->GetOptionType(), 8);
    Frame->SetObject(nullptr, false);
    EXPECT_EQ(Frame->GetOptionType(), 0);
    EXPECT_EQ(Frame->findChild<QGroupBox*>("GroupBox1")->title(), "Item Options");
}

TEST_F(IOOptionsFrm, ADeviceTheWizardDidNotMakeAddsToMixer1) {
    Frame->SetObject(Channel(u"Mic 1"), false);
    EXPECT_EQ(Frame->findChild<QCheckBox*>("ckbAddInputPool")->text(), "Add to Mixer 1");
}

TEST_F(IOOptionsFrm, TheSourcePanelTakesTheChannelsShapeAndStereoGoesToTheMaster) {
    Frame->SetObject(Channel(u"Out 1"), false);
    Frame->ShowOptionPanels({u"IOP_Source", u"IOP_Format"});
    auto* Panel = Frame->findChild<QWidget*>("IOP_Source");
    EXPECT_EQ(Panel->height(), 30);
    EXPECT_EQ(Frame->findChild<QLabel*>("Label5")->text(), "Source");
    EXPECT_TRUE(Frame->findChild<QLabel*>("Label14")->isHidden());

    auto* Format = Frame->findChild<QComboBox*>("cbFormat");
    EXPECT_EQ(Format->currentIndex(), 0);
    Format->setCurrentIndex(1);
    emit Format->activated(1);
    ASSERT_EQ(Started, (std::vector<int32_t>{177}));
    EXPECT_EQ(Stereo, (std::vector<bool>{true}));

    Frame->SetObject(Channel(u"Out 3-4"), false);
    Frame->ShowOptionPanels({u"IOP_Source"});
    EXPECT_EQ(Panel->height(), 60);
    EXPECT_EQ(Frame->findChild<QLabel*>("Label5")->text(), "Left Source");
    EXPECT_FALSE(Frame->findChild<QLabel*>("Label14")->isHidden());
}

TEST_F(IOOptionsFrm, Headroom250ReadsASignedLevelAndWritesThroughThePropertyController) {
    Unit->SetPropData(u"MaxLevelIn", Bo_ns::TVAQPropertyData(int8_t{-9}));
    TIOChannel* Mic = Channel(u"Mic 1");
    Frame->GetPropertyController()->SetEditMode(EC_ns::cmEdit);
    Frame->GetPropertyController()->SetContext(Mic);
    ASSERT_EQ(Frame->GetObject(), Mic) << "the property controller's object is shown";
    Frame->ShowOptionPanels({u"IOP_Headroom250"});
    auto* Box = Frame->findChild<QComboBox*>("cbHeadroom250");
    // -24 up to the level -9 plus the offset 6 (a level read as 247 would give no list at all).
    ASSERT_EQ(Box->count(), 22);
    EXPECT_EQ(Box->itemData(0).toInt(), -24);
    EXPECT_EQ(Box->itemData(21).toInt(), -3);

    ASSERT_NE(Mic->GetPropValue<int8_t>(u"Headroom"), -3);
    Box->setCurrentIndex(21);
    emit Box->activated(21);
    EXPECT_EQ(Mic->GetPropValue<int8_t>(u"Headroom"), -3);
}

TEST_F(IOOptionsFrm, OptionBoxesWriteTheirPropertyThroughThePropertyController) {
    std::vector<std::string> Written;
    Frame->GetPropertyController()->OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t Action,
                                                        EC_ns::TVAQEditCtrlDragObject* Parameters) {
        if (Action == EC_ns::ecaSetProperty)
            Written.push_back(Parameters->GetParameter<UnicodeString>(u"PropertyName").ToUtf8());
        return true;
    };
    struct TCase {
        const char16_t* Panel;
        const char* Control;
        const char* Property;
        TIOChannel* Channel = nullptr;
    };
    const TCase Cases[] = {
        {u"IOP_SRC", "cbSrc", "SRC"},
        {u"IOP_DigiMode", "cbDigiMode", "AES"},
        {u"IOP_DigiOutMode", "cbDigiOutMode", "OutputMode"},
        {u"IOP_Dither", "cbDither", "Dither"},
        {u"IOP_Headroom", "cbHeadroom", "Headroom"},
        {u"IOP_DirectACI", "ckDirectACI", "DirectACI"},
        {u"IOP_Mic4060", "cb4060_48V", "P48V"},
        {u"IOP_FIXEDAES67", "cbChFixed", "FixedCh"},
    };
    Frame->SetObject(Channel(u"Mic 1"), false);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Control);
        Written.clear();
        Frame->ShowOptionPanels({Case.Panel});
        if (auto* Combo = Frame->findChild<QComboBox*>(Case.Control)) {
            Combo->addItem("choice", 3);
            Combo->setCurrentIndex(Combo->count() - 1);
            emit Combo->activated(Combo->currentIndex());
        } else {
            Frame->findChild<QCheckBox*>(Case.Control)->click();
        }
        EXPECT_EQ(Written, std::vector<std::string>{Case.Property});
    }
    // The logic's own boxes.
    Frame->SetObject(Door(), false);
    Written.clear();
    Frame->ShowOptionPanels({u"IOP_PullUp"});
    auto* PullUp = Frame->findChild<QComboBox*>("cbGPI");
    PullUp->addItem("choice", 1);
    PullUp->setCurrentIndex(PullUp->count() - 1);
    emit PullUp->activated(PullUp->currentIndex());
    Frame->SetObject(Lamp(), false);
    Frame->ShowOptionPanels({u"IOP_GPO_SENDTRAP"});
    Frame->findChild<QCheckBox*>("cbSendTrap")->click();
    EXPECT_EQ(Written, (std::vector<std::string>{"PullUp", "SendTrap"}));
}

TEST_F(IOOptionsFrm, SourcesStreamsAndMuteLogicsGoToTheMastersActions) {
    Frame->SetObject(Channel(u"Out 3-4"), false);
    Frame->ShowOptionPanels({u"IOP_Source"});
    Frame->findChild<TVAQAudioLink*>("ASourceL")->SetSource(SourceID(0), true);
    Frame->findChild<TVAQAudioLink*>("ASourceR")->SetSource(SourceID(1), true);
    ASSERT_GE(Starts.size(), 2u);
    using TFlags = std::vector<std::pair<std::u16string, bool>>;
    EXPECT_EQ(Starts[0].Action, 175);
    EXPECT_EQ(Starts[0].Flags, (TFlags{{u"LEFTSOURCE", true}, {u"RIGHTSOURCE", false}}));
    EXPECT_EQ(Starts[0].Sources, 1u);
    EXPECT_EQ(Starts[1].Action, 175);
    EXPECT_EQ(Starts[1].Flags, (TFlags{{u"LEFTSOURCE", false}, {u"RIGHTSOURCE", true}}));

    Starts.clear();
    Frame->SetObject(Channel(u"Stream In"), false);
    Frame->ShowOptionPanels({u"IOP_ABONNEMENT"});
    auto* Stream = Frame->findChild<TVAQAudioLink*>("ALSubscription");
    Stream->SetSource(SourceID(0), true);
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].Action, 179);
    EXPECT_EQ(Starts[0].Text, SourceID(0)->GetAudioIDText());

    Starts.clear();
    Frame->SetObject(Channel(u"Out 1"), false);
    Frame->ShowOptionPanels({u"IOP_MuteLogic"});
    auto* Second = Frame->findChild<QCheckBox*>("ML2");
    Second->setChecked(true);
    emit Second->clicked(true);
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].Action, 178);
    EXPECT_EQ(Starts[0].Index, 1);
    EXPECT_EQ(Starts[0].TagFlag, 1);
}

TEST_F(IOOptionsFrm, ChannelGroupBoxesRunTheUnitControllersActions) {
    std::vector<int32_t> Units;
    Frame->GetUnitController()->OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t Action,
                                                    EC_ns::TVAQEditCtrlDragObject*) {
        Units.push_back(Action);
        return true;
    };
    Frame->SetObject(Channel(u"Mic 1"), false);
    Frame->ShowOptionPanels({u"IOP_SDI_SRC", u"IOP_SDI_AudioGroup"});
    for (const char* Name : {"cbSDISrc", "cbSDIAudiogroup"}) {
        auto* Box = Frame->findChild<QComboBox*>(Name);
        Box->addItem("choice", 1);
        Box->setCurrentIndex(Box->count() - 1);
        emit Box->activated(Box->currentIndex());
    }
    // The unit controller's actions: 112 sets a channel group's sample-rate converter, 111 its audio group.
    EXPECT_EQ(Units, (std::vector<int32_t>{112, 111}));
}

TEST_F(IOOptionsFrm, SourceButtonsPointThePickersAtTheirField) {
    TRecordingPickers Pickers;
    EC_ns::SetAudioPickerFrame(&Pickers);
    EC_ns::SetLogicPickerFrame(&Pickers);
    Frame->SetObject(Channel(u"Out 3-4"), false);
    Frame->ShowOptionPanels({u"IOP_Source"});
    Frame->findChild<QPushButton*>("Button3")->click();
    Frame->SetObject(Lamp(), false);
    Frame->ShowOptionPanels({u"IOP_GPOSource"});
    Frame->findChild<QPushButton*>("Button2")->click();
    EC_ns::SetAudioPickerFrame(nullptr);
    EC_ns::SetLogicPickerFrame(nullptr);
    ASSERT_EQ(Pickers.Targets.size(), 2u);
    EXPECT_EQ(Pickers.Targets[0], Frame->findChild<QWidget*>("ASourceR"));
    EXPECT_EQ(Pickers.Targets[1], Frame->findChild<QWidget*>("GPOSource"));
    EXPECT_EQ(Pickers.Shown, 2);
}

} // namespace io_options_frm_tests
