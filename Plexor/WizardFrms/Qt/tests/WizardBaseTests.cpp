// The wizard pages' binding on a monitoring-like test page ("WIZARD_MON"): controls loaded from their keys, the
// element commands of the real wizard controller with the key and value (a new condition resets its talkback's dims,
// the cue pair excludes itself, the link colours), the "..." buttons targeting the pickers with the device number,
// nothing written without a controller, odd names, and a page freed from inside its own handler.
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/WizardFrms/Qt/WizardBase.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <map>

namespace wizardbasetests {

using namespace wizardtest;
using Vaqobjecteditor_ns::TVAQAudioLink;
using Vaqobjecteditor_ns::TVAQLogicLink;

namespace {

// Wizard data keyed by the page's keys: answers what it holds and records, in order, every write it is handed.
class TKeyedData : public Pxd_ns::IWizardData {
public:
    bool IsConditionAssigned(const UnicodeString& Key) override {
        Asked.push_back(Key.ToUtf8());
        return Flags[Key.ToUtf8()];
    }
    uint32_t GetConditionLogicID(const UnicodeString& Key) override {
        Asked.push_back(Key.ToUtf8());
        return Logics[Key.ToUtf8()];
    }
    uint32_t GetConditionSource(const UnicodeString& Key) override {
        Asked.push_back(Key.ToUtf8());
        return Sources[Key.ToUtf8()];
    }
    bool AssignConditions(const UnicodeString& Key, bool On) override {
        Flags[Key.ToUtf8()] = On;
        return Write("103 " + Key.ToUtf8() + " " + (On ? "1" : "0"));
    }
    bool SetConditionLogicID(const UnicodeString& Key, uint32_t ID) override {
        Logics[Key.ToUtf8()] = ID;
        return Write("105 " + Key.ToUtf8() + " " + std::to_string(ID));
    }
    bool SetConditionSource(const UnicodeString& Key, uint32_t ID) override {
        Sources[Key.ToUtf8()] = ID;
        return Write("104 " + Key.ToUtf8() + " " + std::to_string(ID));
    }
    bool IsPartTypeInUse(uint32_t) override { return false; }
    int32_t GetMultiIOModuleCount() override { return 0; }
    uint32_t GetMultiIOModulePart(int32_t) override { return 0; }

    std::map<std::string, bool> Flags;
    std::map<std::string, uint32_t> Logics;
    std::map<std::string, uint32_t> Sources;
    std::vector<std::string> Asked;
    std::vector<std::string> Writes;

private:
    bool Write(std::string Text) {
        Writes.push_back(std::move(Text));
        return true;
    }
};

// The real wizard controller, its commands handed to the test's wizard data.
class TController : public Pxd_ns::TEditControllerWizard {
public:
    explicit TController(Pxd_ns::IWizardData& Data) : TEditControllerWizard(nullptr, nullptr), FData(Data) {
        SetEditMode(EC_ns::cmEdit);
    }
    Pxd_ns::IWizardData* GetWizardData() override { return GetDevice() != nullptr ? &FData : nullptr; }

private:
    Pxd_ns::IWizardData& FData;
};

// A monitoring-like page: a condition with its two talkback dims, a dim condition ending in a letter, a cue pair,
// a source and two "..." buttons. Its data is the test's.
class TMonitorPage : public TPXWizardBase {
public:
    explicit TMonitorPage(QWidget* Owner) : TPXWizardBase(Owner, u"TWizPXMonitoringFrm") {
        auto* Layout = new QVBoxLayout(this);
        Cond2 = Add<TVAQLogicLink>(Layout, "HP1_COND2");
        Dim1 = Add<QCheckBox>(Layout, "HP1_TALK2_DIM1");
        Dim2 = Add<QCheckBox>(Layout, "HP1_TALK2_DIM2");
        SpkDim = Add<TVAQLogicLink>(Layout, "SPK1_DIM");
        CueTo = Add<QCheckBox>(Layout, "SPK1_CUETO");
        CueSplit = Add<QCheckBox>(Layout, "SPK1_CUESPLIT");
        Source = Add<TVAQAudioLink>(Layout, "HP1_SOURCE1");
        CondButton = Add<QPushButton>(Layout, "HP1_COND2_BTN");
        SourceButton = Add<QPushButton>(Layout, "HP1_SOURCE1_BTN");
    }
    ~TMonitorPage() override {
        BeforeDestruction();
        if (Journal != nullptr)
            Journal->push_back("freed");
    }
    template <class T>
    T* Add(QVBoxLayout* Layout, const char* Name) {
        auto* Control = new T(this);
        Control->setObjectName(QString::fromLatin1(Name));
        Layout->addWidget(Control);
        return Control;
    }
    UnicodeString GetKeyPrefix() override { return u"WIZARD_MON"; }
    QWidget* GetLinkOfButton(QAbstractButton* Button) override {
        return Button == CondButton ? static_cast<QWidget*>(Cond2) : Button == SourceButton ? Source : nullptr;
    }
    Pxd_ns::IWizardData* WizardData() const override {
        return SharedData != nullptr ? SharedData : TPXWizardBase::WizardData();
    }
    void DoEnable() override { LoadBoundControls(); }
    void DoDisable() override {
        if (Journal != nullptr)
            Journal->push_back("disabled");
    }
    void AfterLogicLinkChange(TVAQLogicLink* Field) override {
        if (OnLogicChange)
            OnLogicChange(Field);
    }

    TVAQLogicLink* Cond2;
    QCheckBox* Dim1;
    QCheckBox* Dim2;
    TVAQLogicLink* SpkDim;
    QCheckBox* CueTo;
    QCheckBox* CueSplit;
    TVAQAudioLink* Source;
    QPushButton* CondButton;
    QPushButton* SourceButton;
    std::function<void(TVAQLogicLink*)> OnLogicChange;
    std::vector<std::string>* Journal = nullptr;
    static inline Pxd_ns::IWizardData* SharedData = nullptr;
};

struct TPage {
    TMonitorPage* Page = TPXWizardBase::CreatePage<TMonitorPage>(nullptr);
    ~TPage() { Plexor_ns::TBaseFrame::FreeFrame(Page); }
    TMonitorPage* operator->() const { return Page; }
};

struct WizardPageBase : TWizardFixture {
    TKeyedData Data;
    void SetUp() override {
        TWizardFixture::SetUp();
        TMonitorPage::SharedData = &Data;
    }
    void TearDown() override {
        TMonitorPage::SharedData = nullptr;
        TWizardFixture::TearDown();
    }
    static QColor Base(QWidget* Field) { return Field->palette().color(QPalette::Base); }
};

} // namespace

TEST_F(WizardPageBase, ControlsLoadFromTheirKeysAndEachChangeIsWrittenThroughTheController) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        auto* Owner = dynamic_cast<Bo_ns::IBlockObject*>(Device);
        const uint32_t DeviceBits = uint32_t(Device->GetDeviceID()) << 24;
        Data.Flags = {{"WIZARD_MON_HP1_TALK2_DIM1", true},
                      {"WIZARD_MON_HP1_TALK2_DIM2", true},
                      {"WIZARD_MON_SPK1_CUESPLIT", true}};
        Data.Logics = {{"WIZARD_MON_HP1_COND2", DeviceBits | 5}};
        Data.Sources = {{"WIZARD_MON_HP1_SOURCE1", DeviceBits | 3}};
        TController Controller(Data);
        Controller.SetContext(Owner);
        TPage Page;
        Page->SetWizardController(&Controller);
        // Enabled twice, as the host's sub-frame manager does: every change below is still written once.
        Page->EnableFrame();
        Page->EnableFrame();
        EXPECT_TRUE(Page->Dim1->isChecked() && Page->Dim2->isChecked() && Page->CueSplit->isChecked());
        EXPECT_FALSE(Page->CueTo->isChecked());
        EXPECT_EQ(Page->Cond2->GetLogicID()->GetValue(), DeviceBits | 5);
        EXPECT_EQ(Page->SpkDim->GetLogicID()->GetValue(), 0u); // a key the data does not know
        EXPECT_EQ(Page->Source->GetLink()->GetValue(), DeviceBits | 3);
        for (const char* Key : {"WIZARD_MON_HP1_COND2", "WIZARD_MON_SPK1_DIM", "WIZARD_MON_HP1_SOURCE1",
                                "WIZARD_MON_SPK1_CUETO", "WIZARD_MON_HP1_TALK2_DIM2"})
            EXPECT_NE(std::find(Data.Asked.begin(), Data.Asked.end(), Key), Data.Asked.end()) << Key;
        EXPECT_TRUE(Data.Writes.empty());

        // A new condition of talkback 2: the condition written, then both dims unchecked and written by their clicks.
        Pxd_ns::TLogicID New(Owner);
        New.SetValue(DeviceBits | 9);
        Page->Cond2->AssignLogicID(&New, true);
        EXPECT_EQ(Data.Writes,
                  (std::vector<std::string>{"105 WIZARD_MON_HP1_COND2 " + std::to_string(DeviceBits | 9),
                                            "103 WIZARD_MON_HP1_TALK2_DIM1 0", "103 WIZARD_MON_HP1_TALK2_DIM2 0"}));
        EXPECT_FALSE(Page->Dim1->isChecked() || Page->Dim2->isChecked());
        EXPECT_EQ(Page->Cond2->GetLogicID()->GetValue(), DeviceBits | 9);
        EXPECT_EQ(Base(Page->Cond2), TPXWizardBase::LinkColour(true));
        // Cleared: no source, the tool-tip colour.
        Data.Writes.clear();
        Pxd_ns::TLogicID None(Owner);
        Page->Cond2->AssignLogicID(&None, true);
        EXPECT_EQ(Data.Writes, (std::vector<std::string>{"105 WIZARD_MON_HP1_COND2 0"}));
        EXPECT_EQ(Base(Page->Cond2), TPXWizardBase::LinkColour(false));

        // A link whose name ends in a letter unchecks nothing.
        Page->Dim1->setChecked(true);
        Data.Writes.clear();
        Page->SpkDim->AssignLogicID(&New, true);
        EXPECT_EQ(Data.Writes, (std::vector<std::string>{"105 WIZARD_MON_SPK1_DIM " + std::to_string(DeviceBits | 9)}));
        EXPECT_TRUE(Page->Dim1->isChecked());

        // The cue pair: checking CUETO while CUESPLIT is checked writes the twin first and leaves only CUETO.
        Data.Writes.clear();
        QTest::mouseClick(Page->CueTo, Qt::LeftButton, {}, QPoint(5, Page->CueTo->height() / 2));
        EXPECT_EQ(Data.Writes,
                  (std::vector<std::string>{"103 WIZARD_MON_SPK1_CUESPLIT 0", "103 WIZARD_MON_SPK1_CUETO 1"}));
        EXPECT_TRUE(Page->CueTo->isChecked());
        EXPECT_FALSE(Page->CueSplit->isChecked());

        // A source dropped on the audio link, then none.
        Data.Writes.clear();
        Pxd_ns::TAudioID Audio(DeviceBits | 4, 0);
        Page->Source->SetSource(&Audio, true);
        EXPECT_EQ(Data.Writes,
                  (std::vector<std::string>{"104 WIZARD_MON_HP1_SOURCE1 " + std::to_string(DeviceBits | 4)}));
        EXPECT_EQ(Base(Page->Source), TPXWizardBase::LinkColour(true));
        Pxd_ns::TAudioID NoAudio(0u, 0);
        Page->Source->SetSource(&NoAudio, true);
        EXPECT_EQ(Base(Page->Source), TPXWizardBase::LinkColour(false));
    });
}

TEST_F(WizardPageBase, TheButtonsTargetThePickersAtTheirFieldsWithTheDeviceNumber) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        const uint32_t DeviceBits = uint32_t(Device->GetDeviceID()) << 24;
        Data.Logics = {{"WIZARD_MON_HP1_COND2", DeviceBits | 5}};
        Data.Sources = {{"WIZARD_MON_HP1_SOURCE1", DeviceBits | 3}};
        EC_ns::IVAQLogicPickerFrame* LogicBefore = EC_ns::GetLogicPickerFrame();
        EC_ns::IVAQAudioPickerFrame* AudioBefore = EC_ns::GetAudioPickerFrame();
        TLogicPicker Logic;
        TAudioPicker Audio;
        EC_ns::SetLogicPickerFrame(&Logic);
        EC_ns::SetAudioPickerFrame(&Audio);
        TController Controller(Data);
        Controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Device));
        TPage Page;
        Page->SetWizardController(&Controller);
        Page->EnableFrame();
        QTest::mouseClick(Page->CondButton, Qt::LeftButton);
        QTest::mouseClick(Page->SourceButton, Qt::LeftButton);
        EC_ns::SetLogicPickerFrame(LogicBefore);
        EC_ns::SetAudioPickerFrame(AudioBefore);
        // The pickers know devices by the number the device's ids carry.
        ASSERT_EQ(Logic.Calls.size(), 1u);
        EXPECT_EQ(Logic.Calls[0].Device, DeviceBits >> 24);
        EXPECT_EQ(Logic.Calls[0].Target, static_cast<void*>(static_cast<QWidget*>(Page->Cond2)));
        EXPECT_FALSE(Logic.Calls[0].Force);
        EXPECT_EQ(Logic.Calls[0].Destination, DeviceBits | 5);
        EXPECT_EQ(Logic.Shown, 1);
        ASSERT_EQ(Audio.Calls.size(), 1u);
        EXPECT_EQ(Audio.Calls[0].Device, DeviceBits >> 24);
        EXPECT_EQ(Audio.Calls[0].Field, static_cast<EC_ns::IVAQAudioLinkField*>(Page->Source));
        EXPECT_FALSE(Audio.Calls[0].Force);
        EXPECT_EQ(Audio.Calls[0].Destination, DeviceBits | 3);
        EXPECT_EQ(Audio.Shown, 1);
        EXPECT_TRUE(Data.Writes.empty());
    });
}

TEST_F(WizardPageBase, WithoutAControllerNothingIsWrittenAndTheEditorsAreOff) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        auto* Owner = dynamic_cast<Bo_ns::IBlockObject*>(App.GetWizardDevice());
        Data.Flags = {{"WIZARD_MON_SPK1_CUESPLIT", true}};
        TController Controller(Data);
        Controller.SetContext(Owner);
        TPage Page;
        Page->SetWizardController(&Controller);
        Page->SetWizardController(nullptr);
        Page->EnableFrame();
        EXPECT_FALSE(Page->EditorContainer()->IsActive());
        EXPECT_EQ(Page->WizardDevice(), nullptr);
        QTest::mouseClick(Page->CueTo, Qt::LeftButton, {}, QPoint(5, Page->CueTo->height() / 2));
        Pxd_ns::TLogicID New(Owner);
        New.SetValue(7);
        Page->Cond2->AssignLogicID(&New, true);
        EXPECT_TRUE(Data.Writes.empty());
        // The box shows what the data holds.
        EXPECT_FALSE(Page->CueTo->isChecked());
        EXPECT_TRUE(Page->CueSplit->isChecked());
    });
}

TEST_F(WizardPageBase, OddNamesAreKeysAsTheyStandAndResetNoDims) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        auto* Owner = dynamic_cast<Bo_ns::IBlockObject*>(App.GetWizardDevice());
        TController Controller(Data);
        Controller.SetContext(Owner);
        TPage Page;
        const std::string Long = "HP1_" + std::string(195, 'X') + "2";
        std::vector<TVAQLogicLink*> Odd;
        for (const std::string& Name : {Long, std::string("_"), std::string("x_")})
            Odd.push_back(Page->Add<TVAQLogicLink>(static_cast<QVBoxLayout*>(Page->layout()), Name.c_str()));
        Page->SetWizardController(&Controller);
        Page->EnableFrame();
        Pxd_ns::TLogicID New(Owner);
        New.SetValue(7);
        // 200 characters ending in a digit: the dims of its talkback as for any other condition.
        Page->Dim1->setChecked(true);
        Data.Writes.clear();
        Odd[0]->AssignLogicID(&New, true);
        EXPECT_EQ(Data.Writes,
                  (std::vector<std::string>{"105 WIZARD_MON_" + Long + " 7", "103 WIZARD_MON_HP1_TALK2_DIM1 0"}));
        // No base name: no dims.
        Page->Dim1->setChecked(true);
        Data.Writes.clear();
        Odd[1]->AssignLogicID(&New, true);
        Odd[2]->AssignLogicID(&New, true);
        EXPECT_EQ(Data.Writes, (std::vector<std::string>{"105 WIZARD_MON__ 7", "105 WIZARD_MON_x_ 7"}));
        EXPECT_TRUE(Page->Dim1->isChecked());
    });
}

TEST_F(WizardPageBase, APageFreedByItsOwnHandlerGoesAfterTheHandlerReturns) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        // The test page stands in for the wizard's own monitoring page, which the start registered.
        Plexor_ns::FrameClasses().Register(u"TWizPXMonitoringFrm", [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
            return TPXWizardBase::CreatePage<TMonitorPage>(Owner);
        });
        THost Host;
        Host->Pages().SwitchFrame(5);
        auto* Page = dynamic_cast<TMonitorPage*>(Host->Pages().Current());
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(Page->WizardController(), Host->Controller());
        std::vector<std::string> Journal;
        Page->Journal = &Journal;
        QPointer<QWidget> Alive(Page);
        bool AliveInHandler = false;
        Page->OnLogicChange = [&](TVAQLogicLink*) {
            Host->Pages().SwitchFrame(0);
            AliveInHandler = !Alive.isNull();
        };
        Pxd_ns::TLogicID New(dynamic_cast<Bo_ns::IBlockObject*>(App.GetWizardDevice()));
        New.SetValue(7);
        Page->Cond2->AssignLogicID(&New, true);
        EXPECT_TRUE(AliveInHandler);
        ASSERT_FALSE(Journal.empty());
        EXPECT_EQ(Journal.front(), "disabled");
        EXPECT_EQ(std::count(Journal.begin(), Journal.end(), "freed"), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Alive.isNull());
        EXPECT_EQ(Journal.back(), "freed");
        EXPECT_NE(Host.Hardware(), nullptr);
    });
    Plexor_ns::FrameClasses().Unregister(u"TWizPXMonitoringFrm");
}

} // namespace wizardbasetests
