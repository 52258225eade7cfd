// The system-settings page in the wizard host on the carried wizard console: the panels by wizard mode (0, 1 and 2),
// the sample rate, the clock source written as one step and found again by its slot and source, the dim level, the
// "Layer B" check box, the categories and the stored-files and language editors with their controllers; the state
// indicators read from the main view's indicator controls with their text, colour and condition commands, the logic
// picker and drops; the scale-colour row with its marks and other colours, the scale type, the two value edits with
// their keys and up-downs; writes of unchanged values leaving no undo step.
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditNumber.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Records/HWRelations.h"
#include "Plexor/WizardFrms/Core/BusRows.h"
#include "Plexor/WizardFrms/Core/SysSettingsRules.h"
#include "Plexor/WizardFrms/Qt/WizPXSysSettings.h"
#include "TestSupport/ControllerFixture.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Global/CtrlCategory.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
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

// The page shown on its tab of the host.
TWizPXSysSettingsFrm* Open(const THost& Host) {
    Host->Pages().SwitchFrame(SystemSettingsTab);
    return Page(Host);
}

size_t UndoSteps(Plexor_ns::TPX5App& App) {
    std::vector<Bo_ns::TUndoHistoryLine> Lines;
    App.GetCurrentProject()->GetProjectUndoManager()->ListHistory(Lines, 0);
    return Lines.size();
}

// The indicator element (1: the label, 2: the meter) of a main view of the carried console.
Pxd_ns::IPXObject* Element(Plexor_ns::TPX5App& App, uint32_t View, uint32_t ID) {
    Pxd_ns::IPXObject* ViewObject = App.GetWizardDevice()->GetTFTView(View);
    auto* TFTView = ViewObject != nullptr ? dynamic_cast<Pxd_ns::ITFTView*>(ViewObject->AsBlockObject()) : nullptr;
    Pxd_ns::ITFTControl* Control = TFTView != nullptr ? TFTView->GetControlByID(ID) : nullptr;
    return Control != nullptr ? Control->AsPXObject() : nullptr;
}

// The commands of the wizard controller that went through, as "<id> <row>".
struct TCommands {
    std::vector<std::string> Done;
    explicit TCommands(Pxd_ns::TEditControllerWizard* Controller) : FController(Controller) {
        Controller->OnActionState = [this](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject* Parameters,
                                           uint8_t State, int32_t ID) {
            if (State == EC_ns::eatActionDone && ID >= 100 && ID <= 102)
                Done.push_back(std::to_string(ID) + " " +
                               std::to_string(Parameters->GetParameter<uint32_t>(u"ElemIndex")));
        };
    }
    ~TCommands() { FController->OnActionState = nullptr; }

private:
    Pxd_ns::TEditControllerWizard* FController;
};

Vaqtree_ns::TVTNode* RowNode(Vaqtree_ns::TVTFilterableStringTree* Tree, uint32_t Row) {
    return Tree->Nodes().Child(Tree->Nodes().Root(), Row);
}

QPoint CellCentre(Vaqtree_ns::TVTFilterableStringTree* Tree, uint32_t Row, int32_t Column) {
    return Tree->CellRect(RowNode(Tree, Row), Column).center();
}

// The text editor the tree shows now (earlier ones wait, hidden, to be freed).
QLineEdit* OpenTextEditor(Vaqtree_ns::TVTFilterableStringTree* Tree) {
    for (QLineEdit* Edit : Tree->findChildren<QLineEdit*>(QStringLiteral("StateTextEdit")))
        if (Edit->isVisible())
            return Edit;
    return nullptr;
}

QImage Grab(QWidget* Widget) {
    return Widget->grab().toImage();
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

// Mode 1: four rows named "Status 1" ... "Status 4"; the label and the meter of the main view, then two rows without
// a control; the colour names from the palette, a code the palette lacks by its built-in name.
TEST_F(WizardSysSettings, TheRowsAreReadFromTheMainViewsIndicatorControls) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Element(App, 1, 1)->AsEditObject()->SetLabel(u"Studio");
        THost Host;
        TWizPXSysSettingsFrm* P = Open(Host);
        ASSERT_NE(P, nullptr);
        ASSERT_NE(P->MainView(), nullptr);
        Vaqtree_ns::TVTFilterableStringTree* Tree = P->StateTree();
        ASSERT_EQ(Tree->ColumnCount(), 4);
        const std::pair<const char16_t*, int> Columns[] = {
            {u"Element", 100}, {u"Text", 100}, {u"Color", 100}, {u"Condition", 200}};
        for (int Column = 0; Column < 4; ++Column) {
            EXPECT_EQ(Vaqforms_ns::FromQString(Tree->model()->headerData(Column, Qt::Horizontal).toString()),
                      Columns[Column].first);
            EXPECT_EQ(Tree->columnWidth(Column), Columns[Column].second) << Column;
        }
        const auto& Rows = P->StateRows();
        ASSERT_EQ(Rows.size(), 4u);
        EXPECT_EQ(Tree->CellText(RowNode(Tree, 3), 0), u"Status 4");
        EXPECT_EQ(Rows[0].Text, u"Studio");
        EXPECT_EQ(Tree->CellText(RowNode(Tree, 0), 1), u"Studio");
        EXPECT_TRUE(Rows[1].HasControl);
        EXPECT_EQ(Rows[2].Text, u"?");
        EXPECT_EQ(Rows[3].Text, u"?");
        // A colour code of the palette gives its label; one it lacks, the built-in name.
        const auto& Palette = P->PaletteColours();
        ASSERT_FALSE(Palette.empty());
        const auto Red = std::find_if(Palette.begin(), Palette.end(), [](const auto& C) { return C.ID == 2; });
        ASSERT_NE(Red, Palette.end());
        ASSERT_EQ(Element(App, 1, 1)->AsPropertyManager()->SetPropData(u"BACKCOLOR.__color_idx",
                                                                       Bo_ns::TVAQPropertyData(uint8_t{2})),
                  Bo_ns::prTaken);
        P->UpdatePeakMeterOptions();
        EXPECT_EQ(P->StateRows()[0].ColourCode, 2u);
        EXPECT_EQ(P->StateRows()[0].ColourName, Red->Label);
        EXPECT_EQ(P->StateRows()[0].Colour, Red->Colour);
        EXPECT_TRUE(P->StateRows()[2].ColourName.empty()) << "no code 0 in the built-in names";
        // The meter (type 4) keeps an empty condition even with a condition written to the row.
        EXPECT_EQ(P->StateRows()[1].Condition, 0u);
    });
}

// A typed text of 20 characters keeps 16 and is written to the label of every main view; a colour chosen in the
// list is written with its palette id; an unchanged text leaves no undo step; the undos put the colour, then the
// text back.
TEST_F(WizardSysSettings, TextAndColourEditsWriteEveryMainViewOnceAndUndoTakesThemBack) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        TWizPXSysSettingsFrm* P = Open(Host);
        ASSERT_NE(P, nullptr);
        Vaqtree_ns::TVTFilterableStringTree* Tree = P->StateTree();
        TCommands Commands(Host->Controller());
        const size_t Steps = UndoSteps(App);
        const UnicodeString FirstText = Element(App, 1, 1)->AsEditObject()->GetLabel();
        ASSERT_NE(FirstText, u"ON AIR 012345678");

        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, CellCentre(Tree, 0, 1));
        QLineEdit* Edit = OpenTextEditor(Tree);
        ASSERT_NE(Edit, nullptr);
        Edit->selectAll();
        QTest::keyClicks(Edit, QStringLiteral("ON AIR 0123456789ABCD"));
        EXPECT_EQ(Edit->text(), QStringLiteral("ON AIR 012345678"));
        QTest::keyClick(Edit, Qt::Key_Return);
        EXPECT_EQ(Commands.Done, (std::vector<std::string>{"100 0"}));
        for (uint32_t View : {1u, 2u})
            EXPECT_EQ(Element(App, View, 1)->AsEditObject()->GetLabel(), u"ON AIR 012345678") << View;
        EXPECT_EQ(P->StateRows()[0].Text, u"ON AIR 012345678");
        EXPECT_EQ(UndoSteps(App), Steps + 1);

        // The same text again: nothing written, no step.
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, CellCentre(Tree, 0, 1));
        Edit = OpenTextEditor(Tree);
        ASSERT_NE(Edit, nullptr);
        Edit->setText(QStringLiteral("ON AIR 012345678x"));
        Edit->setText(QStringLiteral("ON AIR 012345678"));
        QTest::keyClick(Edit, Qt::Key_Return);
        EXPECT_EQ(Commands.Done.size(), 1u);
        EXPECT_EQ(UndoSteps(App), Steps + 1);

        // The row's colour code 0 is none of the palette's: the list opens without a selection.
        ASSERT_EQ(P->StateRows()[0].ColourCode, 0u);
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, CellCentre(Tree, 0, 2));
        ASSERT_FALSE(Tree->IsEditing() && OpenTextEditor(Tree) != nullptr);
        auto* Colours = Tree->viewport()->findChild<QComboBox*>();
        ASSERT_NE(Colours, nullptr);
        ASSERT_EQ(Colours->count(), static_cast<int>(P->PaletteColours().size()));
        EXPECT_EQ(Colours->currentIndex(), -1);
        // A colour from the list: its palette id.
        const int Red = Colours->findData(QVariant::fromValue<uint32_t>(2));
        ASSERT_GE(Red, 0);
        EXPECT_FALSE(Colours->itemIcon(Red).isNull());
        Colours->setCurrentIndex(Red);
        emit Colours->activated(Red);
        EXPECT_EQ(Commands.Done, (std::vector<std::string>{"100 0", "101 0"}));
        for (uint32_t View : {1u, 2u})
            EXPECT_EQ(Element(App, View, 1)->AsPropertyManager()->GetPropValue<uint32_t>(u"BACKCOLOR.__color_idx"), 2u);
        EXPECT_EQ(P->StateRows()[0].ColourCode, 2u);

        // The swatch of the colour cell shows the row's colour.
        Tree->viewport()->repaint();
        const QRect Cell = Tree->CellRect(RowNode(Tree, 0), 2);
        const QImage Shot = Grab(Tree->viewport());
        EXPECT_EQ(Shot.pixelColor(Cell.left() + 3 + Cell.height() / 2 - 1, Cell.center().y()).rgb(),
                  P->StateRows()[0].Colour.rgb());

        // Undo: the colour goes back in the views and on the page.
        ASSERT_EQ(UndoSteps(App), Steps + 2);
        ASSERT_TRUE(App.GetCurrentProject()->GetProjectUndoManager()->Undo());
        for (uint32_t View : {1u, 2u})
            EXPECT_EQ(Element(App, View, 1)->AsPropertyManager()->GetPropValue<uint32_t>(u"BACKCOLOR.__color_idx"), 0u);
        P = Page(Host);
        ASSERT_NE(P, nullptr);
        EXPECT_EQ(P->StateRows()[0].ColourCode, 0u);
        // The wizard's refresh after the undo left no step of its own above the text's.
        EXPECT_EQ(UndoSteps(App), Steps + 1);

        // Undo again: the text goes back in the views and on the page.
        ASSERT_TRUE(App.GetCurrentProject()->GetProjectUndoManager()->Undo());
        for (uint32_t View : {1u, 2u})
            EXPECT_EQ(Element(App, View, 1)->AsEditObject()->GetLabel(), FirstText) << View;
        P = Page(Host);
        ASSERT_NE(P, nullptr);
        EXPECT_EQ(P->StateRows()[0].Text, FirstText);
    });
}

// "Select..." and a double click on the condition target the logic picker at the condition field; a new condition
// is written and every row read again; a drop of one accepted logic id writes its copy even when the dragged id is
// gone; two ids or another drag write nothing.
TEST_F(WizardSysSettings, ConditionsComeFromThePickerAndFromDrops) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        TWizPXSysSettingsFrm* P = Open(Host);
        ASSERT_NE(P, nullptr);
        Vaqtree_ns::TVTFilterableStringTree* Tree = P->StateTree();
        auto* Select = P->findChild<QPushButton*>(QStringLiteral("Button1"));
        auto* Field = P->findChild<Vaqobjecteditor_ns::TVAQLogicLink*>(QStringLiteral("StateLogicLink"));
        ASSERT_NE(Select, nullptr);
        ASSERT_NE(Field, nullptr);
        EXPECT_FALSE(Select->isEnabled());
        EC_ns::IVAQLogicPickerFrame* Before = EC_ns::GetLogicPickerFrame();
        ctrltest::TRecordingLogicPicker Picker;
        EC_ns::SetLogicPickerFrame(&Picker);
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, CellCentre(Tree, 0, 0));
        EXPECT_TRUE(Select->isEnabled());
        QTest::mouseClick(Select, Qt::LeftButton);
        QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, CellCentre(Tree, 0, 3));
        EC_ns::SetLogicPickerFrame(Before);
        ASSERT_EQ(Picker.Targets.size(), 2u);
        for (const auto& Target : Picker.Targets) {
            EXPECT_EQ(Target.DeviceID, uint32_t(App.GetWizardDevice()->GetDeviceID()));
            EXPECT_EQ(Target.Target, static_cast<void*>(static_cast<QWidget*>(Field)));
            EXPECT_FALSE(Target.Force);
        }
        EXPECT_EQ(Picker.Shown, 2);

        TCommands Commands(Host->Controller());
        auto* Owner = dynamic_cast<Bo_ns::IBlockObject*>(App.GetWizardDevice());
        const uint32_t DeviceBits = uint32_t(App.GetWizardDevice()->GetDeviceID()) << 24;
        Pxd_ns::TLogicID Chosen(Owner);
        Chosen.SetValue(DeviceBits | 9);
        Field->AssignLogicID(&Chosen, true);
        EXPECT_EQ(Commands.Done, (std::vector<std::string>{"102 0"}));
        EXPECT_EQ(P->StateRows()[0].Condition, DeviceBits | 9);
        for (uint32_t View : {1u, 2u})
            EXPECT_EQ(Element(App, View, 1)->AsPropertyManager()->GetPropValue<uint32_t>(u"logic1"), DeviceBits | 9);
        // The same condition again writes nothing.
        Field->AssignLogicID(&Chosen, true);
        EXPECT_EQ(Commands.Done.size(), 1u);

        const Basecontrol::TVAQDragHooks* Hooks = Basecontrol::TVAQDragManager::Instance().Hooks(Tree->viewport());
        ASSERT_NE(Hooks, nullptr);
        const QPoint Condition = CellCentre(Tree, 0, 3);
        auto Over = [&](const Basecontrol::TVAQDragData& Data, QPoint At) {
            bool Accept = false;
            Hooks->Over(Data, At.x(), At.y(), Basecontrol::TDragState{}, Accept);
            return Accept;
        };
        // A logic id of the device that the row's condition takes.
        auto OneID = [&](Pxd_ns::TLogicID& ID) {
            auto Drag = std::make_unique<EC_ns::TVAQEditCtrlDragObject>(nullptr, nullptr);
            Drag->GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&ID)));
            return Drag;
        };
        uint32_t Accepted = 0;
        for (uint32_t Address = 1; Address < 1024 && Accepted == 0; ++Address) {
            Pxd_ns::TLogicID Probe(Owner);
            Probe.SetValue(DeviceBits | Address);
            auto Drag = OneID(Probe);
            if (Over({Basecontrol::dkEditCtrlDragObject, Drag.get()}, Condition))
                Accepted = Probe.GetValue();
        }
        ASSERT_NE(Accepted, 0u) << "no logic id of the device is taken";
        {
            auto Dragged = std::make_unique<Pxd_ns::TLogicID>(Owner);
            Dragged->SetValue(Accepted);
            auto Drag = OneID(*Dragged);
            const Basecontrol::TVAQDragData Data{Basecontrol::dkEditCtrlDragObject, Drag.get()};
            EXPECT_FALSE(Over(Data, CellCentre(Tree, 0, 1))) << "only the condition column takes a drop";
            ASSERT_TRUE(Over(Data, Condition));
            // The dragged id and its drag object are gone by the drop: the drop uses its own copy.
            Drag.reset();
            Dragged.reset();
            Hooks->Drop(Data, Condition.x(), Condition.y());
        }
        EXPECT_EQ(Commands.Done, (std::vector<std::string>{"102 0", "102 0"}));
        EXPECT_EQ(P->StateRows()[0].Condition, Accepted);

        Pxd_ns::TLogicID A(Owner), B(Owner);
        A.SetValue(Accepted);
        B.SetValue(Accepted);
        EC_ns::TVAQEditCtrlDragObject Two(nullptr, nullptr);
        Two.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&A)));
        Two.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&B)));
        EXPECT_FALSE(Over({Basecontrol::dkEditCtrlDragObject, &Two}, Condition));
        Hooks->Drop({Basecontrol::dkEditCtrlDragObject, &Two}, Condition.x(), Condition.y());
        int Other = 0;
        EXPECT_FALSE(Over({Basecontrol::dkUnitPainter, &Other}, Condition));
        Hooks->Drop({Basecontrol::dkUnitPainter, &Other}, Condition.x(), Condition.y());
        EXPECT_EQ(Commands.Done.size(), 2u);
    });
}

// The scale-colour row: 145 wide; "PPM_ScaleColor" 2 marks "Red"; a click on "White" writes 15 once, which every
// meter of the views takes; the other colours in palette order without the column colours, offered once however
// often the page is enabled; the other-colour editor writes the chosen id.
TEST_F(WizardSysSettings, TheScaleColourRowMarksWritesAndOffersTheOtherColours) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        ASSERT_EQ(Settings(App)->SetPropData(u"PPM_ScaleColor", Bo_ns::TVAQPropertyData(uint32_t{2})), Bo_ns::prTaken);
        THost Host;
        TWizPXSysSettingsFrm* P = Open(Host);
        ASSERT_NE(P, nullptr);
        Vaqtree_ns::TVTFilterableStringTree* Row = P->ScaleColours();
        EXPECT_EQ(Row->width(), 145);
        // The red cell carries the mark, the green one not; with green stored, the other way round.
        auto Cell = [&](int Column) {
            Row->viewport()->repaint();
            return Grab(Row->viewport()).copy(Row->CellRect(RowNode(Row, 0), Column));
        };
        const QImage RedMarked = Cell(1), GreenPlain = Cell(2);
        ASSERT_EQ(Settings(App)->SetPropData(u"PPM_ScaleColor", Bo_ns::TVAQPropertyData(uint32_t{4})), Bo_ns::prTaken);
        EXPECT_NE(Cell(1), RedMarked);
        EXPECT_NE(Cell(2), GreenPlain);

        // The other colours: the palette's order rule, without the five column colours.
        std::vector<TPaletteColour> Palette;
        for (const auto& Colour : P->PaletteColours())
            Palette.push_back({Colour.ID, Colour.Preferred});
        std::vector<uint32_t> Expected;
        for (size_t At : OtherColourOrder(Palette))
            Expected.push_back(Palette[At].ID);
        std::vector<uint32_t> Offered;
        for (const auto& Colour : P->OtherColours()) {
            Offered.push_back(Colour.ID);
            EXPECT_GE(Colour.Image, P->ColorImageBase() + 3);
        }
        EXPECT_EQ(Offered, Expected);
        ASSERT_FALSE(Offered.empty());
        const size_t Images = P->ColorImages().size();
        EXPECT_EQ(Images, 5 + 3 + Offered.size());
        P->DisableFrame();
        P->EnableFrame();
        P->EnableFrame();
        EXPECT_EQ(P->OtherColours().size(), Offered.size());
        EXPECT_EQ(P->ColorImages().size(), Images);

        // "White": 15, once; every meter of the views takes it.
        const size_t Steps = UndoSteps(App);
        QTest::mouseClick(Row->viewport(), Qt::LeftButton, {}, Row->CellRect(RowNode(Row, 0), 3).center());
        EXPECT_EQ(Settings(App)->GetPropValue<uint32_t>(u"PPM_ScaleColor"), 15u);
        QTest::mouseClick(Row->viewport(), Qt::LeftButton, {}, Row->CellRect(RowNode(Row, 0), 3).center());
        EXPECT_EQ(UndoSteps(App), Steps + 1);
        for (uint32_t View : {1u, 2u})
            EXPECT_EQ(Element(App, View, 2)->AsPropertyManager()->GetPropValue<uint32_t>(u"__color.__color_idx"), 15u)
                << View;

        // The other-colour cell opens its list; the chosen colour is written and becomes the current other colour.
        QTest::mouseClick(Row->viewport(), Qt::LeftButton, {}, Row->CellRect(RowNode(Row, 0), 5).center());
        auto* List = Row->viewport()->findChild<QComboBox*>();
        ASSERT_NE(List, nullptr);
        ASSERT_EQ(List->count(), static_cast<int>(Offered.size()));
        const int Last = List->count() - 1;
        emit List->activated(Last);
        EXPECT_EQ(Settings(App)->GetPropValue<uint32_t>(u"PPM_ScaleColor"), Offered.back());
        EXPECT_EQ(P->CurrentOtherColour(), Last);
    });
}

// The scale types of the default meter control; the two edits: typed digits written as they come, Backspace shows
// the stored value, up-down clicks written before any key; a negative stored value shown with its sign; each
// up-down has the range of its own relation.
TEST_F(WizardSysSettings, TheScaleTypeAndTheValueEditsWriteWhatTheUserMeans) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        ASSERT_EQ(Settings(App)->SetPropData(u"PPM_TopRange", Bo_ns::TVAQPropertyData(int32_t{-3})), Bo_ns::prTaken);
        THost Host;
        TWizPXSysSettingsFrm* P = Open(Host);
        ASSERT_NE(P, nullptr);
        auto* RedBar = P->findChild<QLineEdit*>(QStringLiteral("RedBarOverValueEdit"));
        auto* Zero = P->findChild<QLineEdit*>(QStringLiteral("ZeroOffsetValueEdit"));
        auto* RedBarUpDown = P->findChild<Vaqobjecteditor_ns::TVAQUpDown*>(QStringLiteral("RedBarOverUpDown"));
        auto* ZeroUpDown = P->findChild<Vaqobjecteditor_ns::TVAQUpDown*>(QStringLiteral("ZeroOffsetUpDown"));
        ASSERT_TRUE(RedBar && Zero && RedBarUpDown && ZeroUpDown);
        EXPECT_EQ(RedBar->text(), QStringLiteral("-3"));
        EXPECT_EQ(std::pair(RedBarUpDown->Min(), RedBarUpDown->Max()), std::pair(int64_t{-20}, int64_t{9}));
        EXPECT_EQ(std::pair(ZeroUpDown->Min(), ZeroUpDown->Max()), std::pair(int64_t{-30}, int64_t{0}));

        // No key yet: an up-down click writes.
        EXPECT_TRUE(P->DigitKey());
        RedBarUpDown->Click(true);
        EXPECT_EQ(Settings(App)->GetPropValue<int32_t>(u"PPM_TopRange"), -2);

        // Digits typed over the selected text: 1, then 12; Backspace shows the stored 12 again.
        Zero->setFocus();
        Zero->selectAll();
        QTest::keyClick(Zero, Qt::Key_1);
        EXPECT_EQ(Settings(App)->GetPropValue<int32_t>(u"PPM_ZeroOffset"), 1);
        QTest::keyClick(Zero, Qt::Key_2);
        EXPECT_EQ(Settings(App)->GetPropValue<int32_t>(u"PPM_ZeroOffset"), 12);
        QTest::keyClick(Zero, Qt::Key_Backspace);
        EXPECT_EQ(Zero->text(), QStringLiteral("12"));
        EXPECT_EQ(Settings(App)->GetPropValue<int32_t>(u"PPM_ZeroOffset"), 12);
        // A minus or a keypad digit is no digit key: the edit shows the stored value.
        QTest::keyClick(Zero, Qt::Key_Minus);
        EXPECT_FALSE(P->DigitKey());
        QTest::keyClick(Zero, Qt::Key_5, Qt::KeypadModifier);
        EXPECT_EQ(Zero->text(), QStringLiteral("12"));
        EXPECT_EQ(Settings(App)->GetPropValue<int32_t>(u"PPM_ZeroOffset"), 12);

        // The scale types: those of the default meter control; a choice is written.
        auto* Scale = P->findChild<QComboBox*>(QStringLiteral("ScaleTypeBox"));
        ASSERT_NE(Scale, nullptr);
        ASSERT_EQ(Scale->count(), 2);
        const uint32_t Stored = Settings(App)->GetPropValue<uint32_t>(u"PPM_Scale");
        const int Other = Scale->currentIndex() == 0 ? 1 : 0;
        Scale->setCurrentIndex(Other);
        emit Scale->activated(Other);
        EXPECT_NE(Settings(App)->GetPropValue<uint32_t>(u"PPM_Scale"), Stored);
    });
}

// Modes 0 and 2: mode 0 shows every panel, the state and meter controls and the clock sources empty, "Select..."
// off; mode 2 hides the categories; its main views come from its own relation (none here: the tree stays empty).
TEST_F(WizardSysSettings, ModesWithoutMainViewsLeaveTheStateAndMeterControlsEmpty) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        auto* Device = dynamic_cast<Pxd_ns::IPXObject*>(App.GetWizardDevice());
        ASSERT_NE(Device, nullptr);
        for (uint32_t Mode : {0u, 2u}) {
            ASSERT_EQ(Device->AsPropertyManager()->SetPropData(u"WizMode", Bo_ns::TVAQPropertyData(Mode)),
                      Bo_ns::prTaken)
                << Mode;
            THost Host;
            Host->Pages().SwitchFrame(SystemSettingsTab);
            TWizPXSysSettingsFrm* P = Page(Host);
            ASSERT_NE(P, nullptr);
            EXPECT_EQ(P->WizardMode(), Mode);
            EXPECT_TRUE(P->findChild<QWidget*>(QStringLiteral("Panel2"))->isVisibleTo(P)) << Mode;
            EXPECT_EQ(P->findChild<QWidget*>(QStringLiteral("Panel7"))->isVisibleTo(P), Mode == 0) << Mode;
            EXPECT_EQ(P->MainView(), nullptr) << Mode;
            EXPECT_EQ(P->StateTree()->Nodes().ChildCount(P->StateTree()->Nodes().Root()), 0u) << Mode;
            EXPECT_FALSE(P->findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled()) << Mode;
            EXPECT_TRUE(P->OtherColours().empty()) << Mode;
            EXPECT_EQ(P->findChild<QComboBox*>(QStringLiteral("cbSyncSource"))->count(), 0) << Mode;
            // The sample rate still works.
            EXPECT_TRUE(P->findChild<QWidget*>(QStringLiteral("rb48kHz"))->isEnabled());
        }
    });
}

// Bad definitions and data: a mode whose first main view is missing (of 100 listed) shows no rows; a status list of
// 1,000 ids fills only the rows of the mode; a stored scale colour of 0 or one the palette lacks and a red-bar level of
// -128 are shown without harm.
TEST_F(WizardSysSettings, BadDefinitionsAndValuesAreShownWithoutHarm) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
        ASSERT_NE(Port, nullptr);
        Hwinfo_ns::IHWInfoRoot* Set = Port->GetInfoDB()->GetActiveDataSet();
        ASSERT_NE(Set, nullptr);
        std::u16string Views = u"999";
        for (int ID = 1; ID < 100; ++ID)
            Views += u", " + std::u16string(UnicodeString::FromUtf8(std::to_string(ID)));
        Set->GetRelations()->AddTerms(u"WIZMODE3_WIZARD_MAINVIEWS", UnicodeString(), Views);
        // Appended to the definitions' "1, 2": ids of no control.
        std::u16string Statuses = u"1000";
        for (int ID = 1001; ID < 1998; ++ID)
            Statuses += u", " + std::u16string(UnicodeString::FromUtf8(std::to_string(ID)));
        Set->GetRelations()->AddTerms(u"WIZMODE1_WIZARD_MAINVIEW1_STATUS", UnicodeString(), Statuses);

        auto* Device = dynamic_cast<Pxd_ns::IPXObject*>(App.GetWizardDevice());
        ASSERT_EQ(Device->AsPropertyManager()->SetPropData(u"WizMode", Bo_ns::TVAQPropertyData(uint32_t{3})),
                  Bo_ns::prTaken);
        {
            THost Host;
            TWizPXSysSettingsFrm* P = Open(Host);
            ASSERT_NE(P, nullptr);
            EXPECT_EQ(P->MainViewIDs().size(), 100u);
            EXPECT_EQ(P->MainView(), nullptr);
            EXPECT_TRUE(P->StateRows().empty());
        }
        ASSERT_EQ(Device->AsPropertyManager()->SetPropData(u"WizMode", Bo_ns::TVAQPropertyData(uint32_t{1})),
                  Bo_ns::prTaken);
        Settings(App)->SetPropData(u"PPM_TopRange", Bo_ns::TVAQPropertyData(int32_t{-128}));
        for (uint32_t Colour : {0u, 255u}) {
            Settings(App)->SetPropData(u"PPM_ScaleColor", Bo_ns::TVAQPropertyData(Colour));
            THost Host;
            TWizPXSysSettingsFrm* P = Open(Host);
            ASSERT_NE(P, nullptr);
            EXPECT_EQ(P->StateRows().size(), 4u);
            EXPECT_EQ(P->StateRows()[3].Text, u"?");
            EXPECT_EQ(P->CurrentOtherColour(), -1);
            P->ScaleColours()->viewport()->repaint();
            EXPECT_EQ(Child<QLineEdit>(P, "RedBarOverValueEdit")->text(), QStringLiteral("-128"));
        }
    });
}

} // namespace wizpxsyssettingstests
