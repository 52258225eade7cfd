// The channel assignment, monitoring and on-air switch pages in the wizard host on the carried wizard console: the
// layer tabs and the assignment through the page's two controllers, the monitoring page's binding, colours, dims,
// hide list, height and cue-split default, the on-air page's own controller and diagram, and one undo step per write.
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "Plexor/WizardFrms/Core/WizardPageRules.h"
#include "Plexor/WizardFrms/Qt/WizPXChAssign.h"
#include "Plexor/WizardFrms/Qt/WizPXMonitoring.h"
#include "Plexor/WizardFrms/Qt/WizTXSwitch.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Audio/OverrideValue.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Mixer/CtrlChAssFCh.h"
#include "VAQPXLogic/Mixer/CtrlChAssFader.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace wizardpagestests {

using namespace wizardtest;
using Vaqobjecteditor_ns::TVAQAudioLink;
using Vaqobjecteditor_ns::TVAQLogicLink;

namespace {

constexpr int ChAssignTab = 4;
constexpr int MonitoringTab = 5;
constexpr int TxSwitchTab = 7;

Pxd_ns::TBaseDevice* Device(Plexor_ns::TPX5App& App) {
    return dynamic_cast<Pxd_ns::TBaseDevice*>(App.GetWizardDevice());
}

// A device constant as the device's override of it.
void SetConstant(Pxd_ns::TBaseDevice& Device, const char16_t* Key, int32_t Value) {
    Pxd_ns::TPXObjectVec* Overrides = Device.GetOverrideValues();
    Pxd_ns::TOverrideValue* Override = nullptr;
    for (uint32_t I = 0; I < Overrides->Size() && Override == nullptr; ++I)
        if (auto* Each = dynamic_cast<Pxd_ns::TOverrideValue*>(Overrides->GetByIndex(I));
            Each != nullptr && Each->GetLabelText() == UnicodeString(Key))
            Override = Each;
    if (Override == nullptr)
        Override = dynamic_cast<Pxd_ns::TOverrideValue*>(Overrides->Add(Bo_ns::InvalidIndex));
    ASSERT_NE(Override, nullptr);
    Override->SetPropValue(u"Label", UnicodeString(Key));
    Override->SetPropValue(u"Value", Value);
}

// Counts the set-property actions the controller runs while it lives.
struct TWrites {
    Pxd_ns::TEditControllerWizard* Controller;
    int Count = 0;
    explicit TWrites(Pxd_ns::TEditControllerWizard* Watched) : Controller(Watched) {
        Controller->OnActionState = [this](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject*,
                                           uint8_t State, int32_t ActionID) {
            Count += State == EC_ns::eatActionDone && ActionID == EC_ns::ecaSetProperty ? 1 : 0;
        };
    }
    ~TWrites() { Controller->OnActionState = nullptr; }
    TWrites(const TWrites&) = delete;
    TWrites& operator=(const TWrites&) = delete;
};

// The controls of the kind (the link fields have no meta object of their own).
template <class T>
int CountOf(QWidget& Page) {
    int Count = 0;
    for (QWidget* Each : Page.findChildren<QWidget*>())
        Count += dynamic_cast<T*>(Each) != nullptr ? 1 : 0;
    return Count;
}

QStringList TabTexts(TWizPXChAssignFrm& Page) {
    QStringList Texts;
    for (int I = 0; I < Page.LayerTabs()->TabCount(); ++I)
        Texts << Page.LayerTabs()->TabBar()->tabText(I);
    return Texts;
}

template <class T>
T* PageOf(THost& Host, int Tab) {
    Host->Pages().SwitchFrame(Tab);
    return dynamic_cast<T*>(Host->Pages().Current());
}

// The tab left for the first one and chosen again: a new page.
template <class T>
T* Reenter(THost& Host, int Tab) {
    Host->Pages().SwitchFrame(0);
    return PageOf<T>(Host, Tab);
}

int32_t StoredCueSplit(Plexor_ns::TPX5App& App) {
    return App.GetWizardDevice()->GetWizardData()->AsPropertyManager()->GetPropValue<int32_t>(u"CUESPLIT_POT_VALUE");
}

} // namespace

using WizardPages = TWizardFixture;

// ---- channel assignment

TEST_F(WizardPages, TheLayerTabsFollowTheConstantsAndTheHeldLayersAndKeepAValidTab) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::TBaseDevice* Console = Device(App);
        ASSERT_NE(Console, nullptr);
        SetConstant(*Console, u"RESOURCE.MAX_DEVICE_FADER_LAYERS", 2);
        SetConstant(*Console, u"RESOURCE.MAX_FADER_LAYERS", 2);
        Pxd_ns::IVirtualMixer* Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
        Pxd_ns::IFaderCh* Channel = Mixer->AddFaderChannel(Console->GetDeviceAudio()->GetFaderChs()->Size() + 1);
        ASSERT_NE(Channel, nullptr);
        THost Host;
        auto* Page = PageOf<TWizPXChAssignFrm>(Host, ChAssignTab);
        ASSERT_NE(Page, nullptr);
        auto* Fader = dynamic_cast<Pxd_ns::IFader*>(Page->FaderController()->GetObjectAt(0));
        ASSERT_NE(Fader, nullptr);
        ASSERT_TRUE(Fader->SetLayerFaderChannel(2, Channel, nullptr));
        Page->DisableFrame();
        Page->EnableFrame();
        EXPECT_EQ(TabTexts(*Page), (QStringList{"Layer A", "Layer B", "Layer C"}));
        EXPECT_EQ(Page->GetTopicText(), Page->FaderController()->GetTypeCaption());
        // A tab the user chooses sets the fader list's layer.
        QTabBar* Bar = Page->LayerTabs()->TabBar();
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(2).center());
        EXPECT_EQ(Page->FaderController()->GetEditLayer(), 2);
        // The third layer emptied: re-entering shows two tabs and the first one chosen.
        ASSERT_TRUE(Fader->SetLayerFaderChannel(2, nullptr, nullptr));
        Page->DisableFrame();
        Page->EnableFrame();
        EXPECT_EQ(TabTexts(*Page), (QStringList{"Layer A", "Layer B"}));
        EXPECT_EQ(Page->LayerTabs()->TabIndex(), 0);
        EXPECT_EQ(Page->FaderController()->GetEditLayer(), 0);
        // The same tab again changes nothing on the controller; no constants and one held layer: one tab.
        SetConstant(*Console, u"RESOURCE.MAX_DEVICE_FADER_LAYERS", 0);
        Page->DisableFrame();
        Page->EnableFrame();
        EXPECT_EQ(TabTexts(*Page), (QStringList{"Layer A"}));
        // Constants far past the letters: the tabs past Z are "Layer ?".
        SetConstant(*Console, u"RESOURCE.MAX_DEVICE_FADER_LAYERS", 255);
        SetConstant(*Console, u"RESOURCE.MAX_FADER_LAYERS", 255);
        Page->DisableFrame();
        Page->EnableFrame();
        ASSERT_EQ(Page->LayerTabs()->TabCount(), 255);
        EXPECT_EQ(Bar->tabText(25), QStringLiteral("Layer Z"));
        EXPECT_EQ(Bar->tabText(254), QStringLiteral("Layer ?"));
    });
}

TEST_F(WizardPages, AnAssignmentMovesTheChannelSelectionOnAndTheFaderSelectionOnlyWithTheOption) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::TBaseDevice* Console = Device(App);
        ASSERT_NE(Console, nullptr);
        Pxd_ns::IVirtualMixer* Mixer = Console->GetVirtualMixerAt(0);
        for (int I = 0; I < 3; ++I)
            ASSERT_NE(Mixer->AddFaderChannel(Console->GetDeviceAudio()->GetFaderChs()->Size() + 1), nullptr);
        THost Host;
        auto* Page = PageOf<TWizPXChAssignFrm>(Host, ChAssignTab);
        ASSERT_NE(Page, nullptr);
        // Every channel free: the console's own channel taken off its fader.
        for (int32_t Row = 0; Row < Page->FaderController()->GetObjectCount(); ++Row)
            dynamic_cast<Pxd_ns::IFader*>(Page->FaderController()->GetObjectAt(Row))
                ->SetLayerFaderChannel(0, nullptr, nullptr);
        Page->DisableFrame();
        Page->EnableFrame();
        EXPECT_EQ(Page->FadersList()->header()->sectionSize(0), 55);
        EXPECT_EQ(Page->FadersList()->header()->sectionSize(1), 160);
        EXPECT_EQ(Page->ChannelsList()->header()->sectionSize(0), 30);
        EXPECT_EQ(Page->ChannelsList()->header()->sectionSize(1), 150);
        EXPECT_TRUE(Page->FaderController()->NavigateOnSelect);
        Pxd_ns::TEditControllerChAssFCh* Channels = Page->ChannelController();
        Pxd_ns::TEditControllerChAssFader* Faders = Page->FaderController();
        const int32_t LastChannel = Channels->GetObjectCount() - 1;
        ASSERT_GE(LastChannel, 2);
        ASSERT_GE(Faders->GetObjectCount(), 3);

        // A channel to the second fader, the option on: the channel list moves to the next channel, the fader list
        // to the third fader.
        Page->SetSelectNext(true);
        ASSERT_TRUE(Faders->SelectIndex(1));
        ASSERT_TRUE(Channels->SelectIndex(LastChannel - 2));
        auto* Chosen = dynamic_cast<Pxd_ns::IFaderCh*>(Channels->GetObjectAt(LastChannel - 2));
        EXPECT_EQ(Faders->GetChosenFaderCh(), Chosen->GetFaderChItemIDProvider());
        ASSERT_TRUE(Page->AssignButton()->isEnabled());
        QTest::mouseClick(Page->AssignButton(), Qt::LeftButton);
        EXPECT_EQ(dynamic_cast<Pxd_ns::IFader*>(Faders->GetObjectAt(1))->GetLayerFaderChannel(0), Chosen);
        EXPECT_EQ(Channels->GetSelectedIndex(), LastChannel - 1);
        EXPECT_EQ(Faders->GetSelectedIndex(), 2);

        // The option off: the fader stays chosen after the next assignment.
        Page->SetSelectNext(false);
        ASSERT_TRUE(Channels->SelectIndex(LastChannel - 1));
        ASSERT_EQ(Faders->GetSelectedIndex(), 2);
        QTest::mouseClick(Page->AssignButton(), Qt::LeftButton);
        EXPECT_NE(dynamic_cast<Pxd_ns::IFader*>(Faders->GetObjectAt(2))->GetLayerFaderChannel(0), nullptr);
        EXPECT_EQ(Faders->GetSelectedIndex(), 2);
        EXPECT_EQ(Channels->GetSelectedIndex(), LastChannel);

        // Unassigning leaves the channel selection where it is.
        ASSERT_TRUE(Page->UnassignButton()->isEnabled());
        QTest::mouseClick(Page->UnassignButton(), Qt::LeftButton);
        EXPECT_EQ(dynamic_cast<Pxd_ns::IFader*>(Faders->GetObjectAt(2))->GetLayerFaderChannel(0), nullptr);
        EXPECT_EQ(Channels->GetSelectedIndex(), LastChannel);
    });
}

// A console whose mixer defines 384 channels and which has no fader: the fader list is empty, the channel list holds
// them all, and neither button assigns anything.
TEST_F(WizardPages, ManyChannelsAndNoFaderAssignNothing) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::TBaseDevice* Console = Device(App);
        ASSERT_NE(Console, nullptr);
        SetConstant(*Console, u"RESOURCE.MAX_FADER_CHS", 384);
        Pxd_ns::IVirtualMixer* Mixer = Console->GetVirtualMixerAt(0);
        Bo_ns::IBOBaseVector* Channels = Console->GetDeviceAudio()->GetFaderChs();
        while (Channels->Size() < 384)
            ASSERT_NE(Mixer->AddFaderChannel(Channels->Size() + 1), nullptr);
        Console->GetDeviceAudio()->GetFaders()->DeleteAll();
        ASSERT_EQ(Console->GetDeviceAudio()->GetFaders()->Size(), 0u);
        THost Host;
        auto* Page = PageOf<TWizPXChAssignFrm>(Host, ChAssignTab);
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(Page->FaderController()->GetObjectCount(), 0);
        EXPECT_EQ(Page->ChannelController()->GetObjectCount(), 384);
        EXPECT_GE(Page->LayerTabs()->TabCount(), 1);
        ASSERT_TRUE(Page->ChannelController()->SelectIndex(383));
        // The buttons follow their actions in the window's idle pass.
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_FALSE(Page->AssignButton()->isEnabled());
        EXPECT_FALSE(Page->UnassignButton()->isEnabled());
        QTest::mouseClick(Page->AssignButton(), Qt::LeftButton);
        QTest::mouseClick(Page->UnassignButton(), Qt::LeftButton);
        EXPECT_EQ(Page->ChannelController()->GetObjectCount(), 384);
        EXPECT_EQ(Page->ChannelController()->GetSelectedIndex(), 383);
    });
}

// ---- monitoring

TEST_F(WizardPages, EveryMonitoringButtonPicksForItsFieldAndEveryControlIsBound) {
    Started([&](Plexor_ns::TPX5App&, Plexor_ns::TPXMainForm&) {
        THost Host;
        auto* Page = PageOf<TWizPXMonitoringFrm>(Host, MonitoringTab);
        ASSERT_NE(Page, nullptr);
        for (const auto& [Button, Link] : MonitoringButtonLinks()) {
            auto* Made = Page->findChild<QPushButton*>(QString::fromStdU16String(Button));
            ASSERT_NE(Made, nullptr) << Button.ToUtf8();
            QWidget* Field = Page->GetLinkOfButton(Made);
            ASSERT_NE(Field, nullptr) << Button.ToUtf8();
            EXPECT_EQ(Field->objectName(), QString::fromStdU16String(Link));
        }
        QPushButton Other(Page);
        Other.setObjectName(QStringLiteral("btn_MON5_TB1_Src"));
        EXPECT_EQ(Page->GetLinkOfButton(&Other), nullptr);
        EXPECT_EQ(CountOf<TVAQAudioLink>(*Page), 14);
        EXPECT_EQ(CountOf<TVAQLogicLink>(*Page), 17);
        EXPECT_EQ(Page->findChildren<QCheckBox*>().size(), 28 + 5 + 4 + 4);
        for (const char* Name : {"HP1_SOURCE1", "SPK1_MUTE", "MON4_TALK2_DIM2", "TBSPK_CUETO", "SPK2_BUS2_DIM2",
                                 "MON3_MONO", "PanelMainOptions", "GroupBox3", "EditDefault", "UDDefault"})
            EXPECT_NE(Page->findChild<QWidget*>(QString::fromLatin1(Name)), nullptr) << Name;
    });
}

TEST_F(WizardPages, AMissingPartnerIsMarkedAndTheDimsFollowTheCondition) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        auto* Page = PageOf<TWizPXMonitoringFrm>(Host, MonitoringTab);
        ASSERT_NE(Page, nullptr);
        auto* Source = Page->findChild<TVAQAudioLink*>(QStringLiteral("HP1_SOURCE1"));
        auto* Condition = Page->findChild<TVAQLogicLink*>(QStringLiteral("HP1_COND1"));
        auto* Dim1 = Page->findChild<QCheckBox*>(QStringLiteral("HP1_TALK1_DIM1"));
        auto* Dim2 = Page->findChild<QCheckBox*>(QStringLiteral("HP1_TALK1_DIM2"));
        ASSERT_TRUE(Source && Condition && Dim1 && Dim2);
        const QColor Face = TPXWizardBase::LinkColour(true);
        const QColor Info = TPXWizardBase::LinkColour(false);
        // Neither set: both plain, the dims off.
        EXPECT_EQ(Source->palette().color(QPalette::Base), Face);
        EXPECT_EQ(Condition->palette().color(QPalette::Base), Face);
        EXPECT_FALSE(Dim1->isEnabled());
        EXPECT_FALSE(Dim2->isEnabled());
        // A condition without source marks the source; the dims come on.
        Pxd_ns::TLogicID Logic(dynamic_cast<Bo_ns::IBlockObject*>(App.GetWizardDevice()));
        Logic.SetValue(0x00010001u);
        Condition->SetLogicID(&Logic);
        Page->AfterLoadControls();
        EXPECT_EQ(Source->palette().color(QPalette::Base), Info);
        EXPECT_TRUE(Dim1->isEnabled());
        EXPECT_TRUE(Dim2->isEnabled());
        // A source without condition marks the condition.
        Condition->SetLogicID(nullptr);
        Pxd_ns::TAudioID Audio(App.GetCurrentProject(), 0x00400001u);
        Source->SetLink(&Audio);
        Page->AfterLoadControls();
        EXPECT_EQ(Condition->palette().color(QPalette::Base), Info);
        EXPECT_EQ(Source->palette().color(QPalette::Base), Face);
        EXPECT_FALSE(Dim1->isEnabled());
        // The speaker dim and mute conditions change no other field.
        auto* Mute = Page->findChild<TVAQLogicLink*>(QStringLiteral("SPK1_MUTE"));
        const QPalette Before = Condition->palette();
        Mute->SetLogicID(&Logic);
        Page->AfterLoadControls();
        EXPECT_EQ(Condition->palette().color(QPalette::Base), Before.color(QPalette::Base));
    });
}

// A property the pages write through the wizard controller is one undo step of its own, and undoing it brings back
// what the data held before (not an older step such as the console's creation).
TEST_F(WizardPages, EachWriteOfTheControllerIsOneUndoStepThatUndoReverses) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        Pxd_ns::TEditControllerWizard* Controller = Host->Controller();
        Bo_ns::IVAQPropertyManager* Settings = App.GetWizardDevice()->GetWizardData()->AsPropertyManager();
        Bo_ns::IUndoManager* Undo = App.GetCurrentProject()->GetProjectUndoManager();
        ASSERT_TRUE(Settings != nullptr && Undo != nullptr);
        const auto Property = [&](const char16_t* Name) {
            return [&, Name] { return static_cast<int64_t>(Settings->GetPropValue<int32_t>(Name)); };
        };
        struct TCase {
            const char* Name;
            std::function<int64_t()> Read;
            std::function<void()> Write;
        };
        const std::vector<TCase> Cases = {
            {"cue split", Property(u"CUESPLIT_POT_VALUE"),
             [&] { EC_ns::TVAQEditControllerBase::SetProperty<int32_t>(Controller, -20, u"CUESPLIT_POT_VALUE"); }},
            {"talk attenuation", Property(u"TalkAttenuation"),
             [&] { EC_ns::TVAQEditControllerBase::SetProperty<uint8_t>(Controller, 30, u"TalkAttenuation"); }},
        };
        for (const TCase& Case : Cases) {
            std::vector<Bo_ns::TUndoHistoryLine> Before;
            Undo->ListHistory(Before, 0);
            const int64_t Was = Case.Read();
            Case.Write();
            ASSERT_NE(Case.Read(), Was) << Case.Name;
            std::vector<Bo_ns::TUndoHistoryLine> After;
            Undo->ListHistory(After, 0);
            EXPECT_EQ(After.size(), Before.size() + 1) << Case.Name;
            ASSERT_TRUE(Undo->Undo()) << Case.Name;
            EXPECT_EQ(Case.Read(), Was) << Case.Name;
        }
        EXPECT_NE(App.GetWizardDevice(), nullptr);
    });
}

// An undo that frees the wizard device (the console's creation undone) while the monitoring page shows its logic
// links leaves the fields nothing of the device: they keep their values, and the page is freed safely.
TEST_F(WizardPages, AnUndoThatFreesTheWizardDeviceLeavesTheLogicLinksFreeable) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        auto* Page = PageOf<TWizPXMonitoringFrm>(Host, MonitoringTab);
        ASSERT_NE(Page, nullptr);
        auto* Condition = Page->findChild<TVAQLogicLink*>(QStringLiteral("HP1_COND1"));
        ASSERT_NE(Condition, nullptr);
        ASSERT_EQ(Condition->GetLogicID()->GetOwnerDevice(), App.GetWizardDevice());
        const uint32_t Shown = Condition->GetLogicID()->GetValue();
        Bo_ns::IUndoManager* Undo = App.GetCurrentProject()->GetProjectUndoManager();
        while (App.GetWizardDevice() != nullptr && Undo->Undo()) {
        }
        ASSERT_EQ(App.GetWizardDevice(), nullptr);
        EXPECT_EQ(Condition->GetLogicID()->GetOwnerDevice(), nullptr);
        EXPECT_EQ(Condition->GetLogicID()->GetValue(), Shown);
        Host->Pages().SwitchFrame(0);
    });
}

TEST_F(WizardPages, TheHideListAndTheHeightConstantShapeThePage) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::TBaseDevice* Console = Device(App);
        ASSERT_NE(Console, nullptr);
        THost Host;
        // The carried data hides the monitors 3 and 4 with their controls.
        auto* Page = PageOf<TWizPXMonitoringFrm>(Host, MonitoringTab);
        ASSERT_NE(Page, nullptr);
        EXPECT_TRUE(Page->findChild<QWidget*>(QStringLiteral("Panel_MON3"))->isHidden());
        EXPECT_FALSE(Page->findChild<QWidget*>(QStringLiteral("MON3_COND1"))->isVisible());
        EXPECT_FALSE(Page->findChild<QWidget*>(QStringLiteral("Panel_HP1"))->isHidden());
        EXPECT_TRUE(Page->isVisible());
        struct TCase {
            int32_t Constant;
            int Height;
        };
        for (const TCase& Case : {TCase{120, 120}, TCase{-5, 0}, TCase{0, 0}, TCase{100000, 100000}}) {
            SetConstant(*Console, u"$WizardType.WIZMODE1_MainOptions_Height", Case.Constant);
            Page = Reenter<TWizPXMonitoringFrm>(Host, MonitoringTab);
            ASSERT_NE(Page, nullptr);
            QWidget* Main = Page->PanelMainOptions();
            EXPECT_EQ(Main->height(), Case.Height) << Case.Constant;
            const QPoint Bottom = Main->mapTo(Page->GroupBox3()->parentWidget(), QPoint(0, Main->height()));
            EXPECT_EQ(Page->GroupBox3()->y(), Bottom.y() + 10) << Case.Constant;
        }
    });
}

TEST_F(WizardPages, ATypedCueSplitIsClampedAndWrittenOnlyWhenItChanges) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        const TWrites Writes(Host->Controller());
        auto* Page = PageOf<TWizPXMonitoringFrm>(Host, MonitoringTab);
        ASSERT_NE(Page, nullptr);
        // Showing the page writes nothing and shows the stored value.
        EXPECT_EQ(Writes.Count, 0);
        EXPECT_EQ(Page->EditDefault()->text(), QString::number(ShownCueSplit(StoredCueSplit(App))));
        EXPECT_EQ(Page->UDDefault()->minimum(), -101);
        EXPECT_EQ(Page->UDDefault()->maximum(), 0);
        struct TCase {
            const char* Text;
            int32_t Value;
        };
        // Typed one after the other: a text that gives the stored value again writes nothing.
        for (const TCase& Case :
             {TCase{"-200", -101}, TCase{"abc", 0}, TCase{"-6", -6}, TCase{"-06", -6}, TCase{"5", 0}, TCase{"0", 0}}) {
            const int32_t Was = StoredCueSplit(App);
            const int Before = Writes.Count;
            Page->EditDefault()->setText(QString::fromLatin1(Case.Text));
            EXPECT_EQ(StoredCueSplit(App), Case.Value) << Case.Text;
            EXPECT_EQ(Writes.Count - Before, Case.Value != Was ? 1 : 0) << Case.Text;
        }
    });
}

TEST_F(WizardPages, AStoredCueSplitOutsideItsRangeIsShownClampedAndNotWritten) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        Bo_ns::IVAQPropertyManager* Data = App.GetWizardDevice()->GetWizardData()->AsPropertyManager();
        for (const auto& [Stored, Shown] : {std::pair{127, "0"}, std::pair{-128, "-101"}}) {
            ASSERT_EQ(Data->SetPropData(u"CUESPLIT_POT_VALUE", Bo_ns::TVAQPropertyData(int32_t{Stored})),
                      Bo_ns::prTaken);
            const TWrites Writes(Host->Controller());
            auto* Page = Reenter<TWizPXMonitoringFrm>(Host, MonitoringTab);
            ASSERT_NE(Page, nullptr);
            EXPECT_EQ(Page->EditDefault()->text(), QString::fromLatin1(Shown)) << Stored;
            EXPECT_EQ(Writes.Count, 0) << Stored;
            EXPECT_EQ(StoredCueSplit(App), Stored);
        }
    });
}

TEST_F(WizardPages, NoControllerOrNoEditModeWritesNoCueSplit) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        auto* Page = PageOf<TWizPXMonitoringFrm>(Host, MonitoringTab);
        ASSERT_NE(Page, nullptr);
        const int32_t Stored = StoredCueSplit(App);
        const TWrites Writes(Host->Controller());
        Host->Controller()->SetEditMode(EC_ns::cmOff);
        Page->EditDefault()->setText(QStringLiteral("-50"));
        Host->Controller()->SetEditMode(EC_ns::cmEdit);
        Page->SetWizardController(nullptr);
        Page->EditDefault()->setText(QStringLiteral("-60"));
        EXPECT_EQ(StoredCueSplit(App), Stored);
        EXPECT_EQ(Writes.Count, 0);
    });
}

// ---- on-air switch

TEST_F(WizardPages, TheOnAirPageWritesThroughBothControllersAndShowsTheStoredValuesAgain) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        auto* Page = PageOf<TWizTXSwitchFrm>(Host, TxSwitchTab);
        ASSERT_NE(Page, nullptr);
        for (const auto& [Button, Link] : TxSwitchButtonLinks()) {
            auto* Made = Page->findChild<QPushButton*>(QString::fromStdU16String(Button));
            ASSERT_NE(Made, nullptr);
            ASSERT_NE(Page->GetLinkOfButton(Made), nullptr);
            EXPECT_EQ(Page->GetLinkOfButton(Made)->objectName(), QString::fromStdU16String(Link));
        }
        // Its own controller selects the wizard data; its editors show "WIZARD_TX_SWITCH" over it.
        Pxd_ns::TEditControllerWizard* Own = Page->OwnController();
        ASSERT_NE(Own, nullptr);
        EXPECT_NE(Own, Host->Controller());
        EXPECT_EQ(Own->GetSelectedIndex(), 0);
        EXPECT_EQ(Page->OwnEditors()->GetGUIFrameName(), u"WIZARD_TX_SWITCH");
        EXPECT_EQ(Page->OwnEditors()->GetMaster(), Own);
        EXPECT_NE(Page->OwnEditors()->GetCurrentFrameID(), 0u);
        // A source dropped on a field goes through the host's controller under the page's key.
        Pxd_ns::IWizardData* Data = dynamic_cast<Pxd_ns::IWizardData*>(App.GetWizardDevice()->GetWizardData());
        ASSERT_NE(Data, nullptr);
        auto* Field = Page->findChild<TVAQLogicLink*>(QStringLiteral("SOURCE2Cond"));
        ASSERT_NE(Field, nullptr);
        // A property written through the page's own controller, not the host's.
        const TWrites HostWrites(Host->Controller());
        ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<UnicodeString>(Own, u"LIVE", u"TX_TFTOnAirText"));
        EXPECT_EQ(HostWrites.Count, 0);
        EXPECT_EQ(
            App.GetWizardDevice()->GetWizardData()->AsPropertyManager()->GetPropText(u"TX_TFTOnAirText", nullptr, u""),
            u"LIVE");
        // Re-entering shows what the data holds, not what a field showed before.
        Pxd_ns::TLogicID Shown(dynamic_cast<Bo_ns::IBlockObject*>(App.GetWizardDevice()));
        Shown.SetValue(0x00010001u);
        Field->SetLogicID(&Shown);
        Page = Reenter<TWizTXSwitchFrm>(Host, TxSwitchTab);
        ASSERT_NE(Page, nullptr);
        Field = Page->findChild<TVAQLogicLink*>(QStringLiteral("SOURCE2Cond"));
        EXPECT_EQ(Field->GetLogicID()->GetValue(), Data->GetConditionLogicID(u"WIZARD_TXS_SOURCE2Cond"));
    });
}

TEST_F(WizardPages, TheDiagramsWhiteShowsThePagesBackground) {
    const QPixmap Diagram = TxSwitchDiagram();
    ASSERT_FALSE(Diagram.isNull());
    const QImage Image = Diagram.toImage().convertToFormat(QImage::Format_ARGB32);
    // A white corner is transparent, a line of the drawing is not.
    EXPECT_EQ(qAlpha(Image.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(Image.pixel(20, 30)), 255);
}

TEST_F(WizardPages, TheOnAirPagesOwnControllerGoesWithThePage) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        auto* Page = PageOf<TWizTXSwitchFrm>(Host, TxSwitchTab);
        ASSERT_NE(Page, nullptr);
        // Leaving the tab frees the page with its controller; a later change of the wizard data reaches no page.
        Host->Pages().SwitchFrame(0);
        auto* Monitoring = PageOf<TWizPXMonitoringFrm>(Host, MonitoringTab);
        ASSERT_NE(Monitoring, nullptr);
        auto* Mono = Monitoring->findChild<QCheckBox*>(QStringLiteral("MON2_MONO"));
        ASSERT_NE(Mono, nullptr);
        Mono->click();
        // The write ran through the host's controller alone; the box shows what the data holds.
        EXPECT_EQ(Mono->isChecked(), dynamic_cast<Pxd_ns::IWizardData*>(App.GetWizardDevice()->GetWizardData())
                                         ->IsConditionAssigned(u"WIZARD_MON_MON2_MONO"));
    });
}

} // namespace wizardpagestests
