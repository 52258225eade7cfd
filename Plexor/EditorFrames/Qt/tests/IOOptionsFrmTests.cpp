// The options frame of an I/O signal over the signal list's controller and a console whose unit is a real I/O unit
// (mono and stereo outputs, a microphone input, a GPI and a GPO): the panels of the selection, a same object shown
// again without a new panel list, the fader-channel caption of a device the wizard did not make, the source panel's
// shape, and the stereo choice as the master's action 177.
#include "Plexor/EditorFrames/Qt/IOOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/tests/OptionPanelsTestSupport.h"
#include "VAQPXLogic/IOUnits/tests/SignalsTestSupport.h"

#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace io_options_frm_tests {

using namespace signalstest;
using optionpanelstest::ShownPanels;
using Plexor_ns::TIOOptionsFrm;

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

} // namespace io_options_frm_tests
