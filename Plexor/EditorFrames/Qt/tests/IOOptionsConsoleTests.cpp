// The I/O options frame over the carried wizard console with a microphone card. The fader channel of an input: the
// box's caption and state by the device and its limit, the add with its pool, source and label as one undo step, the
// wizard keeping a fader channel it uses (its source and label cleared) where another device deletes it, and the
// panel's height without editors. The mute-logic boxes by the device's mute logics and limit, and the selector-list
// boxes. The panels of a microphone card as the sample definitions list them.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Plexor/EditorFrames/Qt/IOOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/UnitOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/tests/OptionPanelsTestSupport.h"
#include "TestSupport/ControllerFixture.h"

#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"
#include "VAQPXLogic/Mixer/CtrlFaderChs.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace io_options_console_tests {

using Plexor_ns::TIOOptionsFrm;
using namespace ctrltest;

constexpr uint32_t MicCardType = 401;

// Counts the wizard's channel-assignment refreshes.
class TCountingWizardHelper : public IWizardsConfigHelper {
public:
    void UpdateChannelAssignment(IBaseDevice*) override { ++Calls; }
    int Calls = 0;
};

class IOOptionsConsole : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        PreviousWizard = GetWizardsConfigHelper();
        SetWizardsConfigHelper(&Wizard);
        Card = TIOUnit::AsIOUnit(Console->AddUnit(MicCardType));
        ASSERT_NE(Card, nullptr);
        Audio = Console->GetDeviceAudio();
        ASSERT_NE(Audio, nullptr);
        Frame = std::make_unique<TIOOptionsFrm>();
        Frame->GetPropertyController()->SetEditMode(EC_ns::cmEdit);
        Frame->GetFaderChController()->SetEditMode(EC_ns::cmEdit);
        Frame->resize(420, 600);
        Frame->show();
    }
    void TearDown() override {
        Frame.reset();
        SetWizardsConfigHelper(PreviousWizard);
        ControllerTest::TearDown();
    }
    TIOChannel* Input(uint32_t Index = 0) {
        uint32_t Seen = 0;
        for (uint32_t I = 0; I < Card->GetChannels()->Size(); ++I) {
            TIOChannel* Channel = Card->GetChannelAt(I);
            if (Channel != nullptr && !Channel->IsOutputChannel() && Seen++ == Index)
                return Channel;
        }
        return nullptr;
    }
    void Show(TIOChannel* Channel) {
        Frame->GetPropertyController()->SetContext(Channel);
        ASSERT_EQ(Frame->GetObject(), Channel);
        Frame->ShowOptionPanels({u"IOP_FaderChannel"});
    }
    QCheckBox* Box() { return Frame->findChild<QCheckBox*>("ckbAddInputPool"); }
    void Click() { Box()->click(); }
    uint32_t FaderChCount() { return Audio->GetFaderChs()->Size(); }
    // The fader channel's own label (its name falls back to its source's).
    static UnicodeString LabelOf(IFaderCh* Channel) {
        return dynamic_cast<IVAQEditObject*>(Channel->AsPXObject()->AsBlockObject())->GetLabel();
    }
    void MakeNonWizard() {
        Console->SetPropValue<uint8_t>(u"WizType", 0);
        Console->SetPropValue<uint8_t>(u"WizMode", 0);
    }

    TCountingWizardHelper Wizard;
    IWizardsConfigHelper* PreviousWizard = nullptr;
    TIOUnit* Card = nullptr;
    IAudio* Audio = nullptr;
    std::unique_ptr<TIOOptionsFrm> Frame;
};

TEST_F(IOOptionsConsole, AnAddIsOneUndoStepWithThePoolTheSourceAndTheLabel) {
    TIOChannel* Mic = Input();
    ASSERT_NE(Mic, nullptr);
    Show(Mic);
    EXPECT_EQ(Box()->text(), "Add to InputPool");
    ASSERT_TRUE(Box()->isEnabled());
    ASSERT_FALSE(Box()->isChecked());
    const uint32_t Before = FaderChCount();
    const size_t Steps = UndoSteps();

    Click();
    IFaderCh* Made = Frame->GetFaderChannel();
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(FaderChCount(), Before + 1);
    EXPECT_TRUE(Box()->isChecked());
    ASSERT_NE(Made->GetFaderChSource(), nullptr);
    EXPECT_EQ(Made->GetFaderChSource()->GetAudioIDValue(), Mic->GetAudioID(0)->GetAudioIDValue());
    EXPECT_EQ(LabelOf(Made), Mic->GetLabelText());
    EXPECT_EQ(Made->AsPXObject()->AsPropertyManager()->GetPropText(u"Pool", nullptr, u"?"), u"Pool 1");
    EXPECT_EQ(Wizard.Calls, 1) << "the wizard's channel assignment follows";
    EXPECT_EQ(UndoSteps(), Steps + 1);

    // One undo takes the whole add back: no fader channel is left half set.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(FaderChCount(), Before);
    EXPECT_EQ(Audio->FindFaderChannelBySource(Mic), nullptr);
    // The box still shows the channel the undo took away: a click looks it up again, finds none to remove and shows
    // the box as it is.
    Click();
    EXPECT_EQ(FaderChCount(), Before);
    EXPECT_EQ(Frame->GetFaderChannel(), nullptr);
    EXPECT_FALSE(Box()->isChecked());
}

TEST_F(IOOptionsConsole, TheWizardKeepsAFaderChannelItUsesOnceAndClearsItsSourceAndLabel) {
    TIOChannel* Mic = Input();
    Show(Mic);
    Click();
    IFaderCh* Made = Frame->GetFaderChannel();
    ASSERT_NE(Made, nullptr);
    const uint32_t Count = FaderChCount();
    const size_t Steps = UndoSteps();

    Click();
    EXPECT_EQ(FaderChCount(), Count) << "the delete is refused";
    EXPECT_TRUE(Made->GetFaderChSource() == nullptr || Made->GetFaderChSource()->GetAudioIDValue() == 0);
    EXPECT_NE(LabelOf(Made), Mic->GetLabelText()) << "the label is emptied";
    EXPECT_EQ(Frame->GetFaderChannel(), nullptr);
    EXPECT_FALSE(Box()->isChecked());
    EXPECT_EQ(UndoSteps(), Steps + 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Audio->FindFaderChannelBySource(Mic), Made);
    EXPECT_EQ(LabelOf(Made), Mic->GetLabelText()) << "the label comes back in the same step";
}

TEST_F(IOOptionsConsole, ARenameOfAPooledInputRenamesItsFaderChannelWithIt) {
    std::vector<bool> Renames;
    Frame->GetPropertyController()->OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t Action,
                                                        TVAQEditCtrlDragObject* Parameters) {
        if (Action == EC_ns::ecaRename && Parameters != nullptr)
            Renames.push_back(Parameters->GetParameter<bool>(u"ChangeFaderChannelName"));
        return true;
    };
    TIOChannel* Mic = Input();
    Show(Mic);
    auto* Label = Frame->findChild<QLineEdit*>("LabelEdit");
    Frame->ShowOptionPanels({u"IOP_Label", u"IOP_FaderChannel"});
    Label->selectAll();
    QTest::keyClicks(Label, "Presenter");
    QTest::keyClick(Label, Qt::Key_Return);
    Click();
    ASSERT_TRUE(Box()->isChecked());
    Frame->ShowOptionPanels({u"IOP_Label", u"IOP_FaderChannel"});
    Label->selectAll();
    QTest::keyClicks(Label, "Guest");
    QTest::keyClick(Label, Qt::Key_Return);
    EXPECT_EQ(Renames, (std::vector<bool>{false, true}));
}

TEST_F(IOOptionsConsole, ADeviceTheWizardDidNotMakeAddsToMixer1AndDeletes) {
    MakeNonWizard();
    TIOChannel* Mic = Input();
    Show(Mic);
    EXPECT_EQ(Box()->text(), "Add to Mixer 1");
    const uint32_t Before = FaderChCount();
    Click();
    ASSERT_NE(Frame->GetFaderChannel(), nullptr);
    EXPECT_EQ(FaderChCount(), Before + 1);
    EXPECT_EQ(Wizard.Calls, 0);

    const size_t Steps = UndoSteps();
    Click();
    EXPECT_EQ(FaderChCount(), Before);
    EXPECT_EQ(Frame->GetFaderChannel(), nullptr);
    EXPECT_EQ(UndoSteps(), Steps + 1);
}

TEST_F(IOOptionsConsole, AtTheLimitOnlyAChannelThatHasOneMayUseTheBox) {
    TIOChannel* First = Input(0);
    TIOChannel* Second = Input(1);
    ASSERT_NE(Second, nullptr);
    Show(First);
    Click();
    ASSERT_NE(Frame->GetFaderChannel(), nullptr);
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", static_cast<int32_t>(FaderChCount()));

    Show(Second);
    EXPECT_FALSE(Box()->isChecked());
    EXPECT_FALSE(Box()->isEnabled());
    // Without editors the panel is the box and 10 more.
    EXPECT_EQ(Frame->findChild<QWidget*>("PanelFaderCh")->height(), 0);
    EXPECT_EQ(Frame->findChild<QWidget*>("IOP_FaderChannel")->height(), Box()->height() + 10);

    Show(First);
    EXPECT_TRUE(Box()->isChecked());
    EXPECT_TRUE(Box()->isEnabled());
}

TEST_F(IOOptionsConsole, MuteLogicBoxesAreTheDevicesMuteLogicsUpToItsLimit) {
    dynamic_cast<IVAQEditObject*>(Audio->GetMuteLogics()->GetByIndex(1))->SetLabel(u"Studio Red");
    SetDeviceLimit(*Console, u"RESOURCE.MAX_MUTE_LOGICS", 3);
    MakeNonWizard();
    Frame->GetPropertyController()->SetContext(Input());
    Frame->ShowOptionPanels({u"IOP_MuteLogic"});
    std::vector<bool> Visible;
    for (int I = 1; I <= 5; ++I)
        Visible.push_back(!Frame->findChild<QCheckBox*>(QStringLiteral("ML%1").arg(I))->isHidden());
    EXPECT_EQ(Visible, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Frame->findChild<QCheckBox*>("ML2")->text(), "Studio Red");

    // Above five, five.
    SetDeviceLimit(*Console, u"RESOURCE.MAX_MUTE_LOGICS", 1000);
    Frame->ShowOptionPanels({u"IOP_MuteLogic"});
    EXPECT_FALSE(Frame->findChild<QCheckBox*>("ML5")->isHidden());
}

TEST_F(IOOptionsConsole, SelectorBoxesAddAndRemoveTheChannelInTheirList) {
    TIOChannel* Mic = Input();
    Frame->GetPropertyController()->SetContext(Mic);
    Frame->ShowOptionPanels({u"IOP_WizardView"});
    auto* Box = Frame->findChild<QCheckBox*>("ckbAddToSelectorList1");
    ASSERT_FALSE(Box->isChecked());
    auto* List = dynamic_cast<ISelSourceList*>(Audio->GetSelSourceLists()->GetByIndex(0));
    auto* Other = dynamic_cast<ISelSourceList*>(Audio->GetSelSourceLists()->GetByIndex(1));
    ASSERT_NE(Other, nullptr);
    const size_t Steps = UndoSteps();

    Box->click();
    EXPECT_NE(List->FindSourceOf(Mic->GetAudioID(0)), nullptr);
    EXPECT_EQ(Other->FindSourceOf(Mic->GetAudioID(0)), nullptr);
    EXPECT_TRUE(Box->isChecked()) << "shown again from the list";
    EXPECT_EQ(UndoSteps(), Steps + 1);

    Box->click();
    EXPECT_EQ(List->FindSourceOf(Mic->GetAudioID(0)), nullptr);
    EXPECT_FALSE(Box->isChecked());
    EXPECT_EQ(UndoSteps(), Steps + 2);
    ASSERT_TRUE(Undo());
    EXPECT_NE(List->FindSourceOf(Mic->GetAudioID(0)), nullptr);
}

TEST_F(IOOptionsConsole, AnInputShowsItsTypesPanelsInTheirOrderAndTheWizardsOwnOnlyOnAWizardConsole) {
    TIOChannel* Mic = Input();
    Frame->GetPropertyController()->SetContext(Mic);
    const std::vector<std::string> Wizard{"IOP_Info",    "IOP_Label",     "IOP_Format",     "IOP_Headroom",
                                          "IOP_Mic4060", "IOP_MuteLogic", "IOP_WizardView", "IOP_FaderChannel"};
    EXPECT_EQ(optionpanelstest::ShownPanels(*Frame), Wizard);
    EXPECT_EQ(Frame->findChild<QLabel*>("InfoLabel")->text(), "Mic");
    auto* Src = Frame->findChild<QComboBox*>("cbSrc");
    ASSERT_EQ(Src->count(), 2);
    EXPECT_EQ(Src->itemText(1), "On");
    EXPECT_EQ(Src->itemData(1).toInt(), 1);
    auto* Mode = Frame->findChild<QComboBox*>("cbDigiMode");
    ASSERT_EQ(Mode->count(), 2);
    EXPECT_EQ(Mode->itemText(1), "S/PDIF");
    EXPECT_EQ(Frame->findChild<QComboBox*>("cbSDIAudiogroup")->itemText(0), "Group 1");
    EXPECT_FALSE(qttest::SaveScreenshot(*Frame, QStringLiteral("io-options")).isEmpty());

    MakeNonWizard();
    Frame->SetObject(Mic, true);
    std::vector<std::string> Other = Wizard;
    Other.erase(std::find(Other.begin(), Other.end(), "IOP_WizardView"));
    EXPECT_EQ(optionpanelstest::ShownPanels(*Frame), Other);
}

TEST_F(IOOptionsConsole, AMicrophoneCardShowsItsListedUnitPanelsAndBoxes) {
    EC_ns::TVAQEditCtrlBaseInit Init{nullptr};
    TVAQEditCtrlOUnitBase Units(nullptr, &Init);
    Units.Initialize();
    Units.SetEditMode(EC_ns::cmEdit);
    Units.SetContext(Console);
    Plexor_ns::TUnitOptionsFrm Options;
    Options.resize(420, 600);
    Options.show();
    Options.SetController(&Units);
    Options.UpdatePanels(Card, true);
    EXPECT_EQ(optionpanelstest::ShownPanels(Options),
              (std::vector<std::string>{"UOP_Info", "UOP_Name", "UOP_Location", "UOP_AnalogLevel", "UOP_Headroom250",
                                        "UOP_Headroom_1", "UOP_SubTypes", "UOP_PowerInfo", "UOP_XMLOpt"}));
    EXPECT_EQ(Options.findChild<QLabel*>("lblUOP_Headroom_1")->text(), "Mic Gain Range");
    auto* Third = Options.findChild<QComboBox*>("cbUOP_Headroom_1");
    ASSERT_EQ(Third->count(), 21);
    EXPECT_EQ(Third->itemText(0), "-10 dB");
    auto* Mic = Options.findChild<QComboBox*>("cbHeadroom250");
    ASSERT_EQ(Mic->count(), 25);
    EXPECT_EQ(Mic->itemText(24), "24 dB");
    auto* Types = Options.findChild<QComboBox*>("cbSubTypes");
    ASSERT_EQ(Types->count(), 2) << "the replacing card and the card's own type";
    EXPECT_TRUE(Types->itemText(0).startsWith("Sample Line Out 8"));
    EXPECT_EQ(Types->currentIndex(), 1);
    EXPECT_FALSE(qttest::SaveScreenshot(Options, QStringLiteral("unit-options")).isEmpty());
}

} // namespace io_options_console_tests
