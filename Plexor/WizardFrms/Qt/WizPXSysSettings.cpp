// The wizard's "System Settings" page.
#include "Plexor/WizardFrms/Qt/WizPXSysSettings.h"

#include "Components/Controls/Qt/Forms/VAQGCItems.h"
#include "Components/Controls/Qt/VAQConfigControls.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Plexor/PX5App.h"
#include "Plexor/PX5AppIntf.h"
#include "Plexor/Windows/FilesCatalogueDownload.h"
#include "Plexor/WizardFrms/Core/BusRows.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Global/CtrlCategory.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Wizardfrms_ns {

namespace {

// The language editors' update from the stored-files controller.
constexpr uint32_t LanguageSlaveFlags = 4;

Plexor_ns::IVaqPX5App* SettingsApp() {
    return dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
}

IVAQEditorContainerProvider* EditorProvider() {
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    return App != nullptr ? App->GetEditorContainerProvider() : nullptr;
}

// The project's resource-file manager, as block object; null without project or store.
Bo_ns::IBlockObject* ResourceFiles() {
    Plexor_ns::IVaqPX5App* App = SettingsApp();
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    Pxd_ns::IExtraData* Extra = Project != nullptr ? Project->GetProjectExtraData() : nullptr;
    Pxd_ns::IPXFileManager* Store = Extra != nullptr ? Extra->GetResourceFileStore() : nullptr;
    return Store != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Store) : nullptr;
}

std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer>
MakeEditors(QWidget* Panel, EC_ns::TVAQEditControllerBase* Master, const char16_t* Definition) {
    auto Editors = std::make_unique<Vaqobjecteditor_ns::TVAQEditorContainer>(
        Vaqobjecteditor_ns::EditorContainerControllerKind, Panel, Master, EditorProvider());
    if (QWidget* Frame = Editors->GetFrameControl())
        Panel->layout()->addWidget(Frame);
    Editors->SetGUIFrameName(Definition);
    return Editors;
}

uint32_t NumberOf(Pxd_ns::IPXObject* Object, std::u16string_view Name) {
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    return Properties != nullptr && Properties->HasProperty(Name) ? Properties->GetPropValue<uint32_t>(Name) : 0u;
}

} // namespace

TWizPXSysSettingsFrm::TWizPXSysSettingsFrm(QWidget* Owner) : TPXWizardBase(Owner, SysSettingsPageClassName) {
    resize(700, 900);
    FBaseEditors = new QWidget(this);
    FBaseEditors->hide();
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    auto* Scroll = new QScrollArea(this);
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    Outer->addWidget(Scroll);
    auto* Content = new QWidget;
    auto* Column = new QVBoxLayout(Content);
    Column->setContentsMargins(4, 4, 4, 4);

    auto Group = [&](const char* PanelName, const char* BoxName, const QString& Caption) {
        QWidget* Panel = AddPanel(Content, PanelName);
        auto* Box = new QGroupBox(Caption, Panel);
        Box->setObjectName(QString::fromLatin1(BoxName));
        Panel->layout()->addWidget(Box);
        Column->addWidget(Panel);
        return Box;
    };

    // Synchronisation: the sample rate and the clock source.
    QGroupBox* Sync = Group("ExtOptionsPanel", "GroupBox1", QStringLiteral(" Synchronisation "));
    auto* SyncLayout = new QHBoxLayout(Sync);
    QWidget* Panel5 = AddPanel(Sync, "Panel5");
    F44 = new QRadioButton(QStringLiteral("44.1 kHz"), Panel5);
    F44->setObjectName(QStringLiteral("rb44kHz"));
    F48 = new QRadioButton(QStringLiteral("48 kHz"), Panel5);
    F48->setObjectName(QStringLiteral("rb48kHz"));
    Panel5->layout()->addWidget(F44);
    Panel5->layout()->addWidget(F48);
    SyncLayout->addWidget(Panel5);
    QWidget* Panel6 = AddPanel(Sync, "Panel6");
    auto* SelectLabel = new QLabel(QStringLiteral("Select Source:"), Panel6);
    SelectLabel->setObjectName(QStringLiteral("Label7"));
    FSyncSource = new Vaqconfig_ns::TVAQComboBox(Panel6);
    FSyncSource->setObjectName(QStringLiteral("cbSyncSource"));
    FSyncSource->setMinimumWidth(200);
    Panel6->layout()->addWidget(SelectLabel);
    Panel6->layout()->addWidget(FSyncSource);
    SyncLayout->addWidget(Panel6, 1);
    QObject::connect(F44, &QRadioButton::clicked, this, [this] { rb44kHzClick(F44); });
    QObject::connect(F48, &QRadioButton::clicked, this, [this] { rb48kHzClick(F48); });
    QObject::connect(FSyncSource, &QComboBox::activated, this, [this] { cbSyncSourceSelect(); });

    // The state indicators and the peak-meter options: their editors fill the group boxes.
    Group("Panel2", "GroupBox3", QStringLiteral(" TFT State Indicators "))->setMinimumHeight(40);
    Group("Panel3", "GroupBox4", QStringLiteral(" Peakmeter Option "))->setMinimumHeight(40);

    QGroupBox* Dim = Group("Panel11", "GroupBox7", QStringLiteral("Auto Dim Function"));
    auto* DimLayout = new QHBoxLayout(Dim);
    auto* DimLabel = new QLabel(QStringLiteral("Lowest Illumination Level"), Dim);
    DimLabel->setObjectName(QStringLiteral("Label6"));
    FDimLevel = new Vaqconfig_ns::TVAQComboBox(Dim);
    FDimLevel->setObjectName(QStringLiteral("cbLowestDimLevel"));
    FDimLevel->setMinimumWidth(160);
    DimLayout->addWidget(DimLabel);
    DimLayout->addWidget(FDimLevel);
    DimLayout->addStretch(1);
    QObject::connect(FDimLevel, &QComboBox::activated, this, [this] { cbLowestDimLevelSelect(); });

    // The input channel categories: the list on the left, the editors of the chosen one on the right.
    QGroupBox* CategoriesBox = Group("Panel7", "GroupBox5", QStringLiteral(" Input Channel categories"));
    auto* CategoriesLayout = new QHBoxLayout(CategoriesBox);
    QWidget* Panel8 = AddPanel(CategoriesBox, "Panel8");
    FCategories = new Vaqtree_ns::TVTFilterableStringTree(Panel8);
    FCategories->setObjectName(QStringLiteral("VSTCategories"));
    FCategories->SetColumns({{u"Category", 100}, {u"Label", 150}});
    FCategories->setFont(font());
    FCategories->setMinimumHeight(120);
    Panel8->layout()->addWidget(FCategories);
    CategoriesLayout->addWidget(Panel8);
    QWidget* Panel9 = AddPanel(CategoriesBox, "Panel9");
    CategoriesLayout->addWidget(Panel9, 1);

    QGroupBox* Layer = Group("Panel10", "GroupBox6", QStringLiteral("Layer"));
    auto* LayerLayout = new QVBoxLayout(Layer);
    FLayerB = new Vaqconfig_ns::TVAQCheckBox(Layer);
    FLayerB->setObjectName(QStringLiteral("SHOWLAYERB_COND1"));
    FLayerB->setText(QStringLiteral("Show Central 'Layer B' Button"));
    LayerLayout->addWidget(FLayerB);

    QWidget* Logo = AddPanel(Content, "PnlLogo");
    Logo->setMinimumHeight(60);
    Column->addWidget(Logo);
    QWidget* Language = AddPanel(Content, "PnlLanguage");
    Language->setMinimumHeight(60);
    Column->addWidget(Language);
    Column->addStretch(1);
    Scroll->setWidget(Content);

    // The categories of the project, the chosen one posted to the main window and edited beside the list.
    FCategoryView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FCategories);
    FCategoryInit.ViewControl = FCategoryView.get();
    FCategory = std::make_unique<Pxd_ns::TEditControllerCategory>(&Container(), &FCategoryInit);
    Container().RegisterController(FCategory.get());
    FCategory->SetOption(10);
    FCategory->NavigateOnSelect = true;
    FCategory->Initialize();
    FCategoryEditors = MakeEditors(Panel9, FCategory.get(), CategoryEditorDefinition);

    // The stored files, a choice of a file running the catalogue download or the picture dialog.
    FFiles = std::make_unique<Pxd_ns::TEditControllerFiles>(&Container(), &FFilesInit);
    Container().RegisterController(FFiles.get());
    FFiles->SetOption(10);
    // The project's stored files: the store of its resource files.
    FFiles->OnGetContext = [](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Result) {
        Result = ResourceFiles();
        return Result != nullptr;
    };
    FFiles->Initialize();
    FFiles->OnBeginAction = [](EC_ns::TVAQEditControllerBase* Controller, int32_t ActionID,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) {
        auto* App = dynamic_cast<Plexor_ns::TPX5App*>(EC_ns::GetECApplication());
        if (App == nullptr)
            return false;
        return Plexor_ns::FilesBeginElementAction(Plexor_ns::CatalogueSourceOf(*App), Controller, ActionID, Parameters);
    };
    FLogoEditors = MakeEditors(Logo, FFiles.get(), LogoEditorDefinition);

    // The project's language settings: the properties of its resource-file manager, shown anew when the stored
    // files change.
    FLanguage = std::make_unique<Pxd_ns::TEditControllerPropMan>(&Container(), &FLanguageInit);
    Container().RegisterController(FLanguage.get());
    FLanguage->SetOption(10);
    FLanguage->OnGetContext = [](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Result) {
        Result = ResourceFiles();
        return true;
    };
    FLanguage->Initialize();
    EC_ns::TVAQEditControllerBase::SetSlaveFlags(FFiles.get(), FLanguage.get(), true, LanguageSlaveFlags);
    FLanguageEditors = MakeEditors(Language, FLanguage.get(), LanguageEditorDefinition);
}

TWizPXSysSettingsFrm::~TWizPXSysSettingsFrm() {
    BeforeDestruction();
    // The language controller goes before the stored-files controller: it is no slave of it any more.
    EC_ns::TVAQEditControllerBase::SetSlaveFlags(FFiles.get(), FLanguage.get(), false, LanguageSlaveFlags);
    for (auto* Editors : {FLanguageEditors.get(), FLogoEditors.get(), FCategoryEditors.get()})
        Editors->SetMaster(nullptr);
    FLanguageEditors.reset();
    FLanguage->OnGetContext = nullptr;
    FLanguage.reset();
    FLogoEditors.reset();
    FFiles->OnBeginAction = nullptr;
    FFiles->OnGetContext = nullptr;
    FFiles.reset();
    FCategoryEditors.reset();
    FCategory->SetViewControl(nullptr);
    FCategory.reset();
}

QWidget* TWizPXSysSettingsFrm::AddPanel(QWidget* Parent, const char* Name) {
    auto* Panel = new QWidget(Parent);
    Panel->setObjectName(QString::fromLatin1(Name));
    auto* Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    return Panel;
}

Pxd_ns::IDSPFrame* TWizPXSysSettingsFrm::DSPFrame() const {
    auto* Device = dynamic_cast<Bo_ns::IBlockObject*>(WizardDevice());
    Bo_ns::TBlockObjectList* Children = Device != nullptr ? Device->GetChildList() : nullptr;
    if (Children == nullptr)
        return nullptr;
    for (Bo_ns::IBlockObject* Child : *Children)
        if (auto* Frame = Child != nullptr ? dynamic_cast<Pxd_ns::IDSPFrame*>(Child) : nullptr)
            return Frame;
    return nullptr;
}

void TWizPXSysSettingsFrm::DoEnable() {
    FetchWizardDevice();
    auto* Device = WizardDevice() != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(WizardDevice()) : nullptr;
    FWizardMode = static_cast<uint8_t>(NumberOf(Device, u"WizMode"));
    for (auto* Editors : {FCategoryEditors.get(), FLogoEditors.get(), FLanguageEditors.get()}) {
        Editors->SetActive(true);
        if (QWidget* Frame = Editors->GetFrameControl())
            Frame->setEnabled(true);
    }
    // The stored-files editors show the wizard project's logo file.
    FFiles->ClearSelection();
    Pxd_ns::IWizardData* Data = WizardData();
    auto* DataObject = WizardDevice() != nullptr ? WizardDevice()->GetWizardData() : nullptr;
    (void)Data;
    if (Pxd_ns::IPXObject* LogoFile = DataObject != nullptr ? DataObject->GetReferencedObject(u"LogoID") : nullptr)
        FFiles->Select(LogoFile->AsEditObject());
    const bool Views = FWizardMode >= 1 && FWizardMode <= 3;
    if (Views) {
        findChild<QWidget*>(QStringLiteral("Panel2"))->show();
        findChild<QWidget*>(QStringLiteral("Panel3"))->show();
        findChild<QWidget*>(QStringLiteral("Panel7"))->hide();
        InitWizardViews();
    }
    findChild<QWidget*>(QStringLiteral("PnlLanguage"))->show();
    UpdateFrame();
}

void TWizPXSysSettingsFrm::DoDisable() {
    for (auto* Editors : {FCategoryEditors.get(), FLogoEditors.get(), FLanguageEditors.get()}) {
        Editors->SetActive(false);
        if (QWidget* Frame = Editors->GetFrameControl())
            Frame->setEnabled(false);
    }
}

void TWizPXSysSettingsFrm::UpdateFrame() {
    const bool Was = std::exchange(FUpdating, true);
    rb44kHzClick(nullptr);
    rb48kHzClick(nullptr);
    if (FWizardMode >= 1 && FWizardMode <= 3) {
        UpdatePeakMeterOptions();
        UpdateSyncSource();
    }
    LoadCheckBox(FLayerB);
    {
        const QSignalBlocker Quiet(FDimLevel);
        auto* DataObject = WizardDevice() != nullptr ? WizardDevice()->GetWizardData() : nullptr;
        if (DataObject != nullptr)
            Vaqforms_ns::FillGC_Items(FDimLevel, DataObject->AsPropertyManager(), EditorProvider(), u"LowestDimLevel");
        else
            FDimLevel->clear();
    }
    FUpdating = Was;
}

void TWizPXSysSettingsFrm::UpdateSyncSource() {
    const QSignalBlocker Quiet(FSyncSource);
    FSyncSource->clear();
    Pxd_ns::IDSPFrame* Frame = DSPFrame();
    if (Frame == nullptr)
        return;
    Bo_ns::TObjectsList Sources;
    Frame->ListSyncSources(SyncSourceItemKind, Sources);
    for (const Bo_ns::TListObject& Source : Sources)
        FSyncSource->addItem(QString::fromStdU16String(Source.name), QVariant::fromValue<uint32_t>(Source.id));
    // The stored source is slot and source together, as the list's codes are.
    Pxd_ns::IPXObject* Settings = Frame->AsPXObject();
    const uint16_t Code = SyncCode(NumberOf(Settings, u"SyncSlot1"), NumberOf(Settings, u"SyncSource1"));
    FSyncSource->setCurrentIndex(FSyncSource->findData(QVariant::fromValue<uint32_t>(Code)));
}

bool TWizPXSysSettingsFrm::CanWrite() const {
    return !FUpdating && WizardController() != nullptr && WizardController()->GetEditMode() == EC_ns::cmEdit &&
           IsInitialized();
}

void TWizPXSysSettingsFrm::rb44kHzClick(QObject* Sender) {
    Pxd_ns::IPXObject* DataObject = WizardDevice() != nullptr ? WizardDevice()->GetWizardData() : nullptr;
    if (Sender == nullptr) {
        F44->setChecked(DataObject != nullptr && NumberOf(DataObject, u"Sync44kHz") != 0);
        return;
    }
    if (!CanWrite())
        return;
    const THandlerScope Scope(*this);
    EC_ns::TVAQEditControllerBase::SetProperty<uint8_t>(WizardController(), F44->isChecked() ? 1 : 0, u"Sync44kHz");
}

void TWizPXSysSettingsFrm::rb48kHzClick(QObject* Sender) {
    Pxd_ns::IPXObject* DataObject = WizardDevice() != nullptr ? WizardDevice()->GetWizardData() : nullptr;
    if (Sender == nullptr) {
        F48->setChecked(DataObject != nullptr && NumberOf(DataObject, u"Sync44kHz") == 0);
        return;
    }
    if (!CanWrite())
        return;
    const THandlerScope Scope(*this);
    EC_ns::TVAQEditControllerBase::SetProperty<uint8_t>(WizardController(), F48->isChecked() ? 0 : 1, u"Sync44kHz");
}

void TWizPXSysSettingsFrm::cbSyncSourceSelect() {
    Pxd_ns::IDSPFrame* Frame = DSPFrame();
    if (!CanWrite() || Frame == nullptr || FSyncSource->currentIndex() < 0)
        return;
    const THandlerScope Scope(*this);
    Pxd_ns::IPXObject* Settings = Frame->AsPXObject();
    Bo_ns::IVAQPropertyManager* Properties = Settings != nullptr ? Settings->AsPropertyManager() : nullptr;
    if (Properties == nullptr)
        return;
    const uint32_t Code = FSyncSource->currentData().toUInt();
    const uint16_t Stored = SyncCode(NumberOf(Settings, u"SyncSlot1"), NumberOf(Settings, u"SyncSource1"));
    NotifyModified(Frame->AsTreeObject(), Code != Stored);
    if (Code == Stored)
        return;
    const TSyncPair Pair = SplitSyncCode(Code);
    // Slot and source change together: one step of the project's undo.
    Plexor_ns::IVaqPX5App* App = SettingsApp();
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    Bo_ns::IUndoManager* Undo = Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
    if (Undo != nullptr) {
        Undo->BeginEdit();
        Undo->SaveObject(Frame->AsTreeObject(), u"Set Property", u"SyncSource1", UnicodeString());
    }
    Properties->SetPropData(u"SyncSlot1", Bo_ns::TVAQPropertyData(static_cast<uint32_t>(Pair.Slot)));
    Properties->SetPropData(u"SyncSource1", Bo_ns::TVAQPropertyData(static_cast<uint32_t>(Pair.Source)));
    if (Undo != nullptr)
        Undo->EndEdit(u"Clock Source");
}

void TWizPXSysSettingsFrm::cbLowestDimLevelSelect() {
    if (!CanWrite() || FDimLevel->currentIndex() < 0)
        return;
    const THandlerScope Scope(*this);
    EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(
        WizardController(), Vaqforms_ns::GC_ItemObject(FDimLevel, FDimLevel->currentIndex()), u"LowestDimLevel");
}

void TWizPXSysSettingsFrm::FocusPage() {
    if (isVisible() && isEnabled())
        setFocus();
}

} // namespace Wizardfrms_ns
