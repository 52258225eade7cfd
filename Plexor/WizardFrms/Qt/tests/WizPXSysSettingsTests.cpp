// The system-settings page in the wizard host on the carried wizard console: the panels by wizard mode, the sample
// rate, the clock source written as one step and found again by its slot and source, the dim level, the "Layer B"
// check box, the categories and the stored-files and language editors with their controllers.
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Plexor/WizardFrms/Core/BusRows.h"
#include "Plexor/WizardFrms/Qt/WizPXSysSettings.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Global/CtrlCategory.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

namespace wizpxsyssettingstests {

using namespace wizardtest;

namespace {

constexpr int SystemSettingsTab = 1;

TWizPXSysSettingsFrm* Page(const THost& Host) {
    return dynamic_cast<TWizPXSysSettingsFrm*>(Host->Pages().Current());
}

Bo_ns::IVAQPropertyManager* Settings(Plexor_ns::TPX5App& App) {
    return App.GetWizardDevice()->GetWizardData()->AsPropertyManager();
}

Bo_ns::IUndoManager* Undo(Plexor_ns::TPX5App& App) {
    return App.GetCurrentProject()->GetProjectUndoManager();
}

template <class T>
T* Child(QWidget* Page, const char* Name) {
    return Page->findChild<T*>(QString::fromLatin1(Name));
}

} // namespace

using WizardSysSettings = TWizardFixture;

// The carried console runs wizard mode 1: the state and meter panels show, the categories do not.
TEST_F(WizardSysSettings, TheSampleRateIsLoadedAndAClickWritesItOnce) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        ASSERT_EQ(Settings(App)->GetPropValue<uint32_t>(u"Sync44kHz"), 0u);
        THost Host;
        Host->Pages().SwitchFrame(SystemSettingsTab);
        TWizPXSysSettingsFrm* P = Page(Host);
        ASSERT_NE(P, nullptr);
        auto* R44 = Child<QRadioButton>(P, "rb44kHz");
        auto* R48 = Child<QRadioButton>(P, "rb48kHz");
        EXPECT_FALSE(R44->isChecked());
        EXPECT_TRUE(R48->isChecked());
        int Writes = 0;
        Host->Controller()->OnActionState = [&](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject*,
                                                uint8_t State, int32_t ID) {
            Writes += State == EC_ns::eatActionDone && ID == EC_ns::ecaSetProperty ? 1 : 0;
        };
        QTest::mouseClick(R44, Qt::LeftButton, {}, QPoint(4, R44->height() / 2));
        EXPECT_EQ(Settings(App)->GetPropValue<uint32_t>(u"Sync44kHz"), 1u);
        EXPECT_EQ(Writes, 1);
        // Without a controller the click is not written.
        P->SetWizardController(nullptr);
        QTest::mouseClick(R48, Qt::LeftButton, {}, QPoint(4, R48->height() / 2));
        EXPECT_EQ(Settings(App)->GetPropValue<uint32_t>(u"Sync44kHz"), 1u);
        Host->Controller()->OnActionState = nullptr;
    });
}

TEST_F(WizardSysSettings, TheWizardModeChoosesThePanels) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        Host->Pages().SwitchFrame(SystemSettingsTab);
        TWizPXSysSettingsFrm* P = Page(Host);
        ASSERT_NE(P, nullptr);
        ASSERT_EQ(P->WizardMode(), 1);
        EXPECT_TRUE(Child<QWidget>(P, "Panel2")->isVisibleTo(P));
        EXPECT_TRUE(Child<QWidget>(P, "Panel3")->isVisibleTo(P));
        EXPECT_FALSE(Child<QWidget>(P, "Panel7")->isVisibleTo(P));
        EXPECT_TRUE(Child<QWidget>(P, "PnlLanguage")->isVisibleTo(P));
    });
}

// The list offers slot-and-source codes; a choice writes both at once, as one step of the project's undo, and tells
// of the modification; the stored pair is found again by the code of both.
TEST_F(WizardSysSettings, AClockSourceIsWrittenAsOneStepAndFoundAgainBySlotAndSource) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        Host->Pages().SwitchFrame(SystemSettingsTab);
        TWizPXSysSettingsFrm* P = Page(Host);
        ASSERT_NE(P, nullptr);
        Pxd_ns::IDSPFrame* Frame = P->DSPFrame();
        ASSERT_NE(Frame, nullptr);
        Bo_ns::IVAQPropertyManager* Clock = Frame->AsPXObject()->AsPropertyManager();
        const uint32_t Slot = Clock->GetPropValue<uint32_t>(u"SyncSlot1");
        const uint32_t Source = Clock->GetPropValue<uint32_t>(u"SyncSource1");
        ASSERT_NE(Slot << 8 | Source, 0x0203u);
        // The carried console's controller offers no sources: the list is given two as the DSP frame would.
        auto* List = Child<QComboBox>(P, "cbSyncSource");
        List->clear();
        List->addItem(QStringLiteral("SYNC_WORDCLOCK"), QVariant::fromValue<uint32_t>(0x0003));
        List->addItem(QStringLiteral("SYNC_SLOT2_AES"), QVariant::fromValue<uint32_t>(0x0203));
        List->setCurrentIndex(1);
        P->cbSyncSourceSelect();
        EXPECT_EQ(Clock->GetPropValue<uint32_t>(u"SyncSlot1"), 2u);
        EXPECT_EQ(Clock->GetPropValue<uint32_t>(u"SyncSource1"), 3u);
        EXPECT_NE(P->PendingModified(), nullptr);
        // Refilled (still no sources offered) and given the two items again: the stored code is selected.
        P->UpdateSyncSource();
        EXPECT_EQ(List->count(), 0);
        List->addItem(QStringLiteral("SYNC_WORDCLOCK"), QVariant::fromValue<uint32_t>(0x0003));
        List->addItem(QStringLiteral("SYNC_SLOT2_AES"), QVariant::fromValue<uint32_t>(0x0203));
        List->setCurrentIndex(List->findData(QVariant::fromValue<uint32_t>(
            SyncCode(Clock->GetPropValue<uint32_t>(u"SyncSlot1"), Clock->GetPropValue<uint32_t>(u"SyncSource1")))));
        EXPECT_EQ(List->currentIndex(), 1);
        // One undo puts both back.
        ASSERT_TRUE(Undo(App)->Undo());
        ASSERT_NE(App.GetWizardDevice(), nullptr);
        Pxd_ns::IDSPFrame* After = Page(Host)->DSPFrame();
        ASSERT_NE(After, nullptr);
        EXPECT_EQ(After->AsPXObject()->AsPropertyManager()->GetPropValue<uint32_t>(u"SyncSlot1"), Slot);
        EXPECT_EQ(After->AsPXObject()->AsPropertyManager()->GetPropValue<uint32_t>(u"SyncSource1"), Source);
    });
}

TEST_F(WizardSysSettings, TheDimLevelLayerBCategoriesAndFileEditors) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        Host->Pages().SwitchFrame(SystemSettingsTab);
        TWizPXSysSettingsFrm* P = Page(Host);
        ASSERT_NE(P, nullptr);
        // The dim level: the property's values, the stored one selected; a choice is written.
        auto* Dim = Child<QComboBox>(P, "cbLowestDimLevel");
        ASSERT_GE(Dim->count(), 2);
        const uint32_t Level = Settings(App)->GetPropValue<uint32_t>(u"LowestDimLevel");
        ASSERT_GE(Dim->currentIndex(), 0);
        const int Other = Dim->currentIndex() == 0 ? 1 : 0;
        Dim->setCurrentIndex(Other);
        P->cbLowestDimLevelSelect();
        EXPECT_NE(Settings(App)->GetPropValue<uint32_t>(u"LowestDimLevel"), Level);

        // "Layer B": the switch element of the page's key (the carried definitions give the key no conditions).
        auto* LayerB = Child<QCheckBox>(P, "SHOWLAYERB_COND1");
        std::vector<std::string> Elements;
        Host->Controller()->OnActionState = [&](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject* Params,
                                                uint8_t State, int32_t ID) {
            if (State == EC_ns::eatActionDone && ID == Pxd_ns::TEditControllerWizard::CmdSwitchElement)
                Elements.push_back(Params->GetParameter<UnicodeString>(u"ElementID").ToUtf8() + " " +
                                   std::to_string(Params->GetParameter<uint32_t>(u"Value")));
        };
        const bool Was = LayerB->isChecked();
        LayerB->click();
        EXPECT_EQ(Elements,
                  (std::vector<std::string>{"WIZARD_SYSSET_SHOWLAYERB_COND1 " + std::string(Was ? "0" : "1")}));
        Host->Controller()->OnActionState = nullptr;

        // The categories, the logo and the language editors with their controllers.
        EXPECT_EQ(P->Categories()->ColumnCount(), 2);
        EXPECT_EQ(P->CategoryEditors()->GetGUIFrameName(), u"GENERIC_GUI_FRAME");
        EXPECT_EQ(P->CategoryEditors()->GetMaster(), P->CategoryController());
        EXPECT_TRUE(P->CategoryController()->NavigateOnSelect);
        EXPECT_EQ(P->LogoEditors()->GetGUIFrameName(), u"GUI_WIZARD_SYSSET_LOGO");
        EXPECT_EQ(P->LogoEditors()->GetMaster(), P->FilesController());
        EXPECT_TRUE(static_cast<bool>(P->FilesController()->OnBeginAction));
        // The stored-files controller edits the project's store of resource files.
        EXPECT_EQ(static_cast<Pxd_ns::IPXFileManager*>(P->FilesController()->GetFileManager()),
                  App.GetCurrentProject()->GetProjectExtraData()->GetResourceFileStore());
        EXPECT_EQ(P->LanguageEditors()->GetGUIFrameName(), u"GUI_WIZARD_SYSSET_LANGUAGE");
        Pxd_ns::IExtraData* Extra = App.GetCurrentProject()->GetProjectExtraData();
        ASSERT_NE(Extra, nullptr);
        EXPECT_EQ(P->LanguageController()->GetContext(),
                  dynamic_cast<Bo_ns::IBlockObject*>(Extra->GetResourceFileStore()));
        const size_t Slaves = P->FilesController()->GetSlaveCount();
        EXPECT_GE(Slaves, 2u);
        // Away and back: the page is freed (its language controller off the stored-files controller first) and made
        // anew.
        Host->Pages().SwitchFrame(0);
        Host->Pages().SwitchFrame(SystemSettingsTab);
        ASSERT_NE(Page(Host), nullptr);
        EXPECT_EQ(Page(Host)->FilesController()->GetSlaveCount(), Slaves);
    });
}

} // namespace wizpxsyssettingstests
