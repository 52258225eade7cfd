// The buses page in the wizard host on the carried wizard console: the rows and the bus each stands for, the writes of
// each row reaching the bus its label names, the limiter items, the talk sources and attenuation, and mixers of odd
// shapes.
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/Qt/VAQPotCtrl/VAQPotCtrl.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/EditorFrames/Core/AudioSourceCollection.h"
#include "Plexor/WizardFrms/Qt/WizPXTalkback.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <tuple>

namespace wizpxtalkbacktests {

using namespace wizardtest;

namespace {

constexpr int BusesTab = 6;

TWizPXTalkbackFrm* Buses(const THost& Host) {
    return dynamic_cast<TWizPXTalkbackFrm*>(Host->Pages().Current());
}

Pxd_ns::IVirtualMixer* Mixer(Plexor_ns::TPX5App& App) {
    return App.GetWizardDevice()->GetVirtualMixerAt(0);
}

std::vector<Pxd_ns::ISumBus*> SumBuses(Plexor_ns::TPX5App& App) {
    std::vector<Pxd_ns::ISumBus*> List;
    Mixer(App)->ListMixerSumBuses(List);
    return List;
}

std::vector<Pxd_ns::ISumBus*> CleanFeeds(Plexor_ns::TPX5App& App) {
    std::vector<Pxd_ns::ISumBus*> List;
    Mixer(App)->ListMixerCleanFeeds(List);
    return List;
}

uint32_t IDOf(Pxd_ns::ISumBus* Bus) {
    return dynamic_cast<Bo_ns::IBlockObject*>(Bus)->GetID();
}

uint32_t Prop(Pxd_ns::ISumBus* Bus, std::u16string_view Name) {
    return Bus->GetBusPXObject()->AsPropertyManager()->GetPropValue<uint32_t>(Name);
}

template <class T>
T* RowControl(TWizPXTalkbackFrm* Page, const char* Format, int Row) {
    return Page->findChild<T*>(QString::asprintf(Format, Row));
}

QString LabelOf(TWizPXTalkbackFrm* Page, int Row) {
    return RowControl<QLabel>(Page, "BusLabel%d", Row)->text();
}

// Every command the controller ran, with its parameters as text.
struct TCommands {
    std::vector<std::string> Seen;
    explicit TCommands(Pxd_ns::TEditControllerWizard* Controller) {
        Controller->OnActionState = [this](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject* P,
                                           uint8_t State, int32_t ID) {
            if (State != EC_ns::eatActionDone || P == nullptr || ID < 106 || ID > 110)
                return;
            std::string Text = std::to_string(ID);
            if (P->HasProperty(u"PName"))
                Text += " PName=" + P->GetParameter<UnicodeString>(u"PName").ToUtf8();
            for (const char16_t* Name : {u"Value", u"PTagID", u"Add", u"IdxSrcList"})
                if (P->HasProperty(Name))
                    Text += " " + UnicodeString(Name).ToUtf8() + "=" +
                            (ID == 109 && Name == std::u16string_view(u"Value")
                                 ? std::string(P->GetParameter<Bo_ns::IVAQClass*>(Name) != nullptr ? "object" : "none")
                                 : std::to_string(P->GetParameter<uint32_t>(Name)));
            Seen.push_back(Text);
        };
    }
};

} // namespace

// The carried console has a PFL bus (id 0) and two PGM buses; the tests give it more.
struct WizardBuses : TWizardFixture {
    // Names every bus after its kind and id ("S<id>" for sum buses, "CF<index>" for clean feeds).
    static void NameBuses(Plexor_ns::TPX5App& App) {
        for (Pxd_ns::ISumBus* Bus : SumBuses(App))
            Bus->GetBusPXObject()->AsEditObject()->SetLabel(UnicodeString::FromUtf8("S" + std::to_string(IDOf(Bus))));
        uint32_t Index = 0;
        for (Pxd_ns::ISumBus* Bus : CleanFeeds(App))
            Bus->GetBusPXObject()->AsEditObject()->SetLabel(UnicodeString::FromUtf8("CF" + std::to_string(Index++)));
    }
    // Sum buses up to the count (the new ones AUX buses) and clean feeds up to theirs.
    static void Shape(Plexor_ns::TPX5App& App, size_t Sums, size_t Feeds) {
        while (SumBuses(App).size() < Sums)
            ASSERT_NE(Mixer(App)->InsertBus(), nullptr);
        for (Pxd_ns::ISumBus* Bus : SumBuses(App))
            if (IDOf(Bus) > 2)
                Bus->SetBusType(1);
        while (CleanFeeds(App).size() < Feeds)
            ASSERT_NE(Mixer(App)->InsertCleanFeed(false, nullptr), nullptr);
        NameBuses(App);
    }
    static Pxd_ns::ISumBus* Named(Plexor_ns::TPX5App& App, const QString& Name) {
        for (const std::vector<Pxd_ns::ISumBus*>& List : {SumBuses(App), CleanFeeds(App)})
            for (Pxd_ns::ISumBus* Bus : List)
                if (QString::fromStdU16String(Bus->GetBusName()) == Name)
                    return Bus;
        return nullptr;
    }
};

TEST_F(WizardBuses, RowsShowTheSumBusesInIdOrderWithoutThePFLThenTheCleanFeeds) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Shape(App, 5, 3);
        ASSERT_EQ(SumBuses(App).size(), 5u);
        ASSERT_EQ(CleanFeeds(App).size(), 3u);
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        const QStringList Labels = {"S1", "S2", "S3", "S4", "CF0", "CF1", "CF2"};
        for (int Row = 0; Row < 11; ++Row) {
            SCOPED_TRACE(Row);
            auto* Label = RowControl<QLabel>(Page, "BusLabel%d", Row);
            ASSERT_NE(Label, nullptr);
            EXPECT_EQ(Label->text(), Row < Labels.size() ? Labels[Row] : QString());
            EXPECT_EQ(Label->isEnabled(), Row < Labels.size());
            EXPECT_EQ(RowControl<QCheckBox>(Page, "ckbStereo%d", Row)->isEnabled(), Row < Labels.size());
            EXPECT_EQ(Page->GetBusByTag(Row) != nullptr, Row < Labels.size());
            // The clean-feed controls: none in the design of rows 0 to 4, shown for a clean feed only.
            auto* Source = RowControl<QComboBox>(Page, "cbCFSource%d", Row);
            EXPECT_EQ(Source != nullptr, Row >= 5);
            if (Source != nullptr) {
                EXPECT_EQ(Source->isVisibleTo(Page), Row <= 6) << Row;
            }
            auto* Limiter = RowControl<QComboBox>(Page, "cbLimiterValue%d", Row);
            ASSERT_EQ(Limiter->count(), 51);
            EXPECT_EQ(Limiter->itemText(0), QStringLiteral("20dB"));
            EXPECT_EQ(Limiter->itemText(50), QStringLiteral("-30dB"));
        }
        EXPECT_EQ(Page->GetBusByTag(-1), nullptr);
        EXPECT_EQ(Page->GetBusByTag(11), nullptr);
    });
}

// The PFL bus in the middle of the ids and clean feeds with ids 3, 5 and 7: every row's write reaches the bus its
// label names.
TEST_F(WizardBuses, EveryRowWritesToTheBusItsLabelNames) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Shape(App, 5, 3);
        for (Pxd_ns::ISumBus* Bus : SumBuses(App))
            Bus->SetBusType(IDOf(Bus) == 2 ? 2 : 0);
        const std::vector<Pxd_ns::ISumBus*> Feeds = CleanFeeds(App);
        for (size_t Index = Feeds.size(); Index-- > 0;)
            ASSERT_TRUE(dynamic_cast<Bo_ns::IBlockObject*>(Feeds[Index])->SetID(3 + 2 * uint32_t(Index), 0));
        ASSERT_EQ(IDOf(CleanFeeds(App)[2]), 7u);
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        TCommands Commands(Host->Controller());
        const QStringList Labels = {"S0", "S1", "S3", "S4", "CF0", "CF1", "CF2"};
        for (int Row = 0; Row < Labels.size(); ++Row) {
            SCOPED_TRACE(Row);
            ASSERT_EQ(LabelOf(Page, Row), Labels[Row]);
            Pxd_ns::ISumBus* Bus = Named(App, Labels[Row]);
            ASSERT_NE(Bus, nullptr);
            ASSERT_EQ(Prop(Bus, u"LimiterOn"), 0u);
            auto* Box = RowControl<QCheckBox>(Page, "ckbEnableLimiter%d", Row);
            QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(4, Box->height() / 2));
            EXPECT_EQ(Prop(Bus, u"LimiterOn"), 1u);
            EXPECT_TRUE(RowControl<QComboBox>(Page, "cbLimiterValue%d", Row)->isEnabled());
        }
        EXPECT_EQ(Commands.Seen.size(), 7u);
        EXPECT_EQ(Commands.Seen.front(), "108 PName=LimiterOn Value=1");
    });
}

TEST_F(WizardBuses, ThresholdStereoTalkConditionAndSelectorListWrites) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Shape(App, 3, 2);
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        Pxd_ns::ISumBus* Bus = Page->GetBusByTag(0);
        ASSERT_NE(Bus, nullptr);
        TCommands Commands(Host->Controller());
        Bo_ns::IVAQPropertyManager* Properties = Bus->GetBusPXObject()->AsPropertyManager();

        // The threshold: −6dB is the byte 0xFA; a stored 0xEC shows −20dB while the limiter is on, 0dB while off.
        auto* Limiter = RowControl<QComboBox>(Page, "cbLimiterValue%d", 0);
        Limiter->setEnabled(true);
        Limiter->setCurrentIndex(Limiter->findText(QStringLiteral("-6dB")));
        Page->cbBusLimiterValueChange(Limiter);
        EXPECT_EQ(Prop(Bus, u"Threshold") & 0xFF, 0xFAu);
        Properties->SetPropData(u"Threshold", Bo_ns::TVAQPropertyData(uint32_t{0xEC}));
        for (const auto& [On, Shown] : {std::pair{1u, "-20dB"}, std::pair{0u, "0dB"}}) {
            Properties->SetPropData(u"LimiterOn", Bo_ns::TVAQPropertyData(On));
            Page->UpdateFrame();
            EXPECT_EQ(Limiter->currentText(), QString::fromLatin1(Shown));
            EXPECT_EQ(Limiter->isEnabled(), On != 0);
        }
        // Thresholds no item has: none selected.
        Properties->SetPropData(u"LimiterOn", Bo_ns::TVAQPropertyData(1u));
        for (uint32_t Odd : {0x80u, 0x7Fu}) {
            Properties->SetPropData(u"Threshold", Bo_ns::TVAQPropertyData(Odd));
            Page->UpdateFrame();
            EXPECT_EQ(Limiter->currentIndex(), -1) << Odd;
        }

        // A talk condition: the bus's "Talk1" and the wizard data's entry of the row.
        auto* Talk = RowControl<Vaqobjecteditor_ns::TVAQLogicLink>(Page, "vaqTB1Logic%d", 0);
        const Pxd_ns::TLogicID Logic(Editorframes_ns::ASDeviceNumber(App.GetWizardDevice()) << 24 | 7, 0);
        Commands.Seen.clear();
        Talk->AssignLogicID(&Logic, true);
        EXPECT_EQ(Commands.Seen, (std::vector<std::string>{"107 PName=Talk1 PTagID=0"}));
        EXPECT_EQ(Prop(Bus, u"Talk1"), Logic.GetValue());

        // Stereo, and the two selector source lists by index 0 and 1.
        Commands.Seen.clear();
        RowControl<QCheckBox>(Page, "ckbStereo%d", 0)->click();
        RowControl<QCheckBox>(Page, "ckbSelSrcList1Bus%d", 0)->click();
        RowControl<QCheckBox>(Page, "ckbSelSrcList2Bus%d", 0)->click();
        ASSERT_EQ(Commands.Seen.size(), 3u);
        EXPECT_EQ(Commands.Seen[0].substr(0, 3), "106");
        EXPECT_EQ(Commands.Seen[1], "110 Add=1 IdxSrcList=0");
        EXPECT_EQ(Commands.Seen[2], "110 Add=1 IdxSrcList=1");
    });
}

TEST_F(WizardBuses, ACleanFeedsSourceAndSelectorUseAreWrittenAndThePageRefilled) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Shape(App, 8, 2);
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        // Seven sum rows: the clean feeds on rows 7 and 8.
        ASSERT_EQ(LabelOf(Page, 7), QStringLiteral("CF0"));
        auto* Source = RowControl<QComboBox>(Page, "cbCFSource%d", 7);
        EXPECT_TRUE(Source->isVisibleTo(Page));
        TCommands Commands(Host->Controller());
        RowControl<QCheckBox>(Page, "ckbSelSourceBus%d", 7)->click();
        ASSERT_EQ(Commands.Seen.size(), 1u);
        EXPECT_EQ(Commands.Seen[0].substr(0, 24), "109 PName=SelectorList V");
        if (Source->count() > 0) {
            Source->setCurrentIndex(Source->count() - 1);
            Page->cbCFSourceChange(Source);
            EXPECT_EQ(Commands.Seen.back().substr(0, 20), "109 PName=CFSource V");
            EXPECT_EQ(LabelOf(Page, 7), QString::fromStdU16String(Page->GetBusByTag(7)->GetBusName()));
        }
    });
}

// The "..." buttons point the pickers at their own fields: a row's condition buttons the logic picker at the row's
// field with the bus's condition, the talk-source buttons the audio picker at theirs; a source the audio picker then
// gives a field is the wizard data's talk source.
TEST_F(WizardBuses, TheButtonsPointThePickersAtTheirFieldsAndAPickedTalkSourceIsStored) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Shape(App, 3, 1);
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        const uint32_t Number = Editorframes_ns::ASDeviceNumber(Device);
        Bo_ns::IVAQPropertyManager* Settings = Device->GetWizardData()->AsPropertyManager();
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        ASSERT_NE(Page->GetBusByTag(2), nullptr);
        Page->GetBusByTag(2)->GetBusPXObject()->AsPropertyManager()->SetPropData(
            u"Talk2", Bo_ns::TVAQPropertyData(Number << 24 | 9));
        Page->UpdateFrame();
        TRecordingPickers Pickers;

        for (const auto& [Button, Field, Value] : {std::tuple{"btnTB1Condition0", "vaqTB1Logic0", 0u},
                                                   std::tuple{"btnTB2Condition2", "vaqTB2Logic2", Number << 24 | 9}}) {
            SCOPED_TRACE(Button);
            Pickers.Logic.Calls.clear();
            auto* Made = Page->findChild<QPushButton*>(QString::fromLatin1(Button));
            ASSERT_NE(Made, nullptr);
            QTest::mouseClick(Made, Qt::LeftButton);
            ASSERT_EQ(Pickers.Logic.Calls.size(), 1u);
            EXPECT_EQ(Pickers.Logic.Calls[0].Device, Number);
            EXPECT_EQ(Pickers.Logic.Calls[0].Target,
                      static_cast<void*>(Page->findChild<QWidget*>(QString::fromLatin1(Field))));
            EXPECT_FALSE(Pickers.Logic.Calls[0].Force);
            EXPECT_EQ(Pickers.Logic.Calls[0].Destination, Value);
        }
        EXPECT_EQ(Pickers.Logic.Shown, 2);

        // Two sources: the outputs of the first two buses.
        std::vector<uint32_t> Outputs;
        for (int Row : {0, 1})
            Outputs.push_back(Page->GetBusByTag(Row)->AsSignalProvidingObject()->GetAudioID(0, 0)->GetAudioIDValue());
        ASSERT_NE(Outputs[0], Outputs[1]);
        for (const auto& [Button, Field, Name, Source] :
             {std::tuple{"btnTB1SrcSelect", "vaqTB1SrcLink", u"TalkSource1", Outputs[0]},
              std::tuple{"btnTB2SrcSelect", "vaqTB2SrcLink", u"TalkSource2", Outputs[1]}}) {
            SCOPED_TRACE(Button);
            Pickers.Audio.Calls.clear();
            QTest::mouseClick(Page->findChild<QPushButton*>(QString::fromLatin1(Button)), Qt::LeftButton);
            auto* Link =
                dynamic_cast<Vaqobjecteditor_ns::TVAQAudioLink*>(Page->findChild<QWidget*>(QString::fromLatin1(Field)));
            ASSERT_NE(Link, nullptr);
            ASSERT_EQ(Pickers.Audio.Calls.size(), 1u);
            EXPECT_EQ(Pickers.Audio.Calls[0].Device, Number);
            EXPECT_EQ(Pickers.Audio.Calls[0].Field, static_cast<EC_ns::IVAQAudioLinkField*>(Link));
            EXPECT_EQ(Pickers.Audio.Calls[0].Destination, Settings->GetPropValue<uint32_t>(Name));
            Pxd_ns::TAudioID Picked(App.GetCurrentProject(), Source);
            Link->SetSource(&Picked, true);
            EXPECT_EQ(Settings->GetPropValue<uint32_t>(Name), Source);
        }
        EXPECT_EQ(Settings->GetPropValue<uint32_t>(u"TalkSource1"), Outputs[0]);
        EXPECT_EQ(Pickers.Audio.Shown, 2);
    });
}

TEST_F(WizardBuses, TheTalkAttenuationPotShowsOffAtItsBottomAndWritesMinusItsPosition) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Bo_ns::IVAQPropertyManager* Settings = App.GetWizardDevice()->GetWizardData()->AsPropertyManager();
        Settings->SetPropData(u"TalkAttenuation", Bo_ns::TVAQPropertyData(uint32_t{101}));
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        Vaqpot_ns::TVAQPotCtrl* Pot = Page->TalkAttenuation();
        EXPECT_EQ(Pot->Max(), 0);
        EXPECT_EQ(Pot->Position(), -101);
        UnicodeString Text = u"-101";
        Page->TalkAttenuationGetValueStr(Text);
        EXPECT_EQ(Text, u"Off");
        // The user turns the pot: its position, then its change.
        Pot->SetPosition(-12);
        Pot->OnChange(Pot);
        EXPECT_EQ(Settings->GetPropValue<uint32_t>(u"TalkAttenuation"), 12u);
        Text = u"-12";
        Page->TalkAttenuationGetValueStr(Text);
        EXPECT_EQ(Text, u"-12");
        // A stored value beyond "off" puts the pot at its bottom.
        Settings->SetPropData(u"TalkAttenuation", Bo_ns::TVAQPropertyData(uint32_t{200}));
        Page->UpdateFrame();
        EXPECT_EQ(Page->TalkAttenuation()->Position(), -101);
    });
}

TEST_F(WizardBuses, NothingIsWrittenWithoutAController) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        Pxd_ns::ISumBus* Bus = Page->GetBusByTag(0);
        ASSERT_NE(Bus, nullptr);
        Page->SetWizardController(nullptr);
        RowControl<QCheckBox>(Page, "ckbEnableLimiter%d", 0)->click();
        Page->TalkAttenuation()->SetPosition(-30);
        Page->TalkAttenuation()->OnChange(Page->TalkAttenuation());
        EXPECT_EQ(Prop(Bus, u"LimiterOn"), 0u);
        EXPECT_NE(
            App.GetWizardDevice()->GetWizardData()->AsPropertyManager()->GetPropValue<uint32_t>(u"TalkAttenuation"),
            30u);
    });
}

// A talk condition dropped from the console's own logic (an id the console owns): the row's field keeps the value in an
// id of its own, so that the page is freed safely after an undo has freed the console (its creation undone).
TEST_F(WizardBuses, ARowsLogicFieldKeepsNoIdOfTheConsoleThatAnUndoMayFree) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        Pxd_ns::ISumBus* Bus = Page->GetBusByTag(0);
        ASSERT_NE(Bus, nullptr);
        auto* Talk = RowControl<Vaqobjecteditor_ns::TVAQLogicLink>(Page, "vaqTB1Logic%d", 0);
        const uint32_t Chosen = Editorframes_ns::ASDeviceNumber(App.GetWizardDevice()) << 24 | 7;
        {
            Pxd_ns::TLogicID Owned(dynamic_cast<Bo_ns::IBlockObject*>(App.GetWizardDevice()));
            Owned.SetValue(Chosen);
            Talk->AssignLogicID(&Owned, true);
        }
        EXPECT_EQ(Prop(Bus, u"Talk1"), Chosen);
        EXPECT_EQ(Talk->GetLogicID()->GetOwnerDevice(), nullptr);
        EXPECT_EQ(Talk->GetLogicID()->GetValue(), Chosen);

        // The host no longer reads the page anew: the field still shows the condition when the console goes.
        Host->DisableFrame();
        Bo_ns::IUndoManager* Undo = App.GetCurrentProject()->GetProjectUndoManager();
        for (int Step = 0; Step < 100 && App.GetWizardDevice() != nullptr; ++Step)
            ASSERT_TRUE(Undo->Undo());
        ASSERT_EQ(App.GetWizardDevice(), nullptr);
        EXPECT_EQ(Talk->GetLogicID()->GetValue(), Chosen);
        Host->Pages().SwitchFrame(0);
    });
}

// With the page shown, undo takes back a row's limiter and talk condition: the bus comes back and the history
// shrinks by the steps undone (the host's refresh of the wizard data after each undo leaves no step of its own).
TEST_F(WizardBuses, UndoWhileThePageIsShownTakesBackARowsChanges) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        Pxd_ns::ISumBus* Bus = Page->GetBusByTag(0);
        ASSERT_NE(Bus, nullptr);
        Bo_ns::IUndoManager* Undo = App.GetCurrentProject()->GetProjectUndoManager();
        const auto Steps = [&] {
            std::vector<Bo_ns::TUndoHistoryLine> Lines;
            Undo->ListHistory(Lines, 0);
            return Lines.size();
        };
        const size_t Before = Steps();
        const uint32_t Talk = Prop(Bus, u"Talk1");
        RowControl<QCheckBox>(Page, "ckbEnableLimiter%d", 0)->click();
        ASSERT_EQ(Prop(Bus, u"LimiterOn"), 1u);
        {
            Pxd_ns::TLogicID Chosen(dynamic_cast<Bo_ns::IBlockObject*>(App.GetWizardDevice()));
            Chosen.SetValue(Editorframes_ns::ASDeviceNumber(App.GetWizardDevice()) << 24 | 7);
            RowControl<Vaqobjecteditor_ns::TVAQLogicLink>(Page, "vaqTB1Logic%d", 0)->AssignLogicID(&Chosen, true);
        }
        ASSERT_NE(Prop(Bus, u"Talk1"), Talk);
        const size_t Changed = Steps();
        ASSERT_GT(Changed, Before);
        // Both changes are gone after as many undos as they made steps, and no more steps are left than before them.
        for (size_t Step = Before; Step < Changed; ++Step)
            ASSERT_TRUE(Undo->Undo());
        Bus = Buses(Host)->GetBusByTag(0);
        ASSERT_NE(Bus, nullptr);
        EXPECT_EQ(Prop(Bus, u"LimiterOn"), 0u);
        EXPECT_EQ(Prop(Bus, u"Talk1"), Talk);
        EXPECT_EQ(Steps(), Before);
        EXPECT_FALSE(RowControl<QCheckBox>(Buses(Host), "ckbEnableLimiter%d", 0)->isChecked());
        Host->Pages().SwitchFrame(0);
    });
}

// Mixers larger than the page: the rows beyond the page's are not shown; writes still reach the shown buses.
TEST_F(WizardBuses, AMixerOfFortySumBusesAndTwentyCleanFeedsFillsTheRowsOnly) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Shape(App, 40, 20);
        THost Host;
        Host->Pages().SwitchFrame(BusesTab);
        TWizPXTalkbackFrm* Page = Buses(Host);
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(Page->SumRows(), 39);
        EXPECT_EQ(Page->CleanFeedRows(), 20);
        for (int Row = 0; Row < 11; ++Row)
            EXPECT_EQ(LabelOf(Page, Row), QStringLiteral("S%1").arg(Row + 1));
    });
}

} // namespace wizpxtalkbacktests
