// The wizard's "System Settings" page.
#include "Plexor/WizardFrms/Qt/WizPXSysSettings.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/Forms/VAQGCItems.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQConfigControls.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTEditors.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditNumber.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQColorImages.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditColors.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/EditorFrames/Core/AudioSourceCollection.h"
#include "Plexor/PX5App.h"
#include "Plexor/PX5AppIntf.h"
#include "Plexor/Windows/FilesCatalogueDownload.h"
#include "Plexor/WizardFrms/Core/BusRows.h"
#include "Plexor/WizardFrms/Core/SysSettingsRules.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Logic/LogicSourcePattern.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Global/CtrlCategory.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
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

// A mouse button event of a widget, seen before the widget handles it.
class TMouseFilter : public QObject {
public:
    TMouseFilter(QObject* Parent, QEvent::Type Type, std::function<void(QMouseEvent&)> Handler)
        : QObject(Parent), FType(Type), FHandler(std::move(Handler)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == FType && static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton)
            FHandler(*static_cast<QMouseEvent*>(Event));
        return QObject::eventFilter(Watched, Event);
    }

private:
    QEvent::Type FType;
    std::function<void(QMouseEvent&)> FHandler;
};

// The keys of a peak-meter edit: each tells the page whether it was a digit of the main keyboard; a key that types
// anything but digits is swallowed (the edits take digits only).
class TDigitKeyFilter : public QObject {
public:
    TDigitKeyFilter(QObject* Parent, std::function<void(bool Digit)> Heard)
        : QObject(Parent), FHeard(std::move(Heard)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress)
            return QObject::eventFilter(Watched, Event);
        auto* Key = static_cast<QKeyEvent*>(Event);
        FHeard(IsMainDigitKey(Key->key(), Key->modifiers().testFlag(Qt::KeypadModifier)));
        const QString Text = Key->text();
        const bool Typing = !Text.isEmpty() && Text.at(0).isPrint();
        const bool Digits = std::all_of(Text.begin(), Text.end(), [](QChar C) { return C >= u'0' && C <= u'9'; });
        return Typing && !Digits;
    }

private:
    std::function<void(bool)> FHeard;
};

// The in-place colour list of a state row: the entry of the row's colour selected once the link is prepared, none
// when the list lacks that colour.
class TStateColourLink : public Vaqtree_ns::TCustomEditLink {
public:
    TStateColourLink(QComboBox* Combo, uint32_t CurrentID) : TCustomEditLink(Combo), FCombo(Combo), FID(CurrentID) {}
    bool PrepareEdit(Vaqtree_ns::TVAQStringTree* Tree, Vaqtree_ns::TVTNode* Node, int32_t Column) override {
        if (!TCustomEditLink::PrepareEdit(Tree, Node, Column))
            return false;
        if (FCombo)
            FCombo->setCurrentIndex(FCombo->findData(QVariant::fromValue<uint32_t>(FID)));
        return true;
    }

private:
    QPointer<QComboBox> FCombo;
    uint32_t FID;
};

// A swatch of one of the five scale colours.
QPixmap ScaleSwatch(const QColor& Colour) {
    QPixmap Picture(Vaqobjecteditor_ns::ColorImageSize, Vaqobjecteditor_ns::ColorImageSize);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setPen(Qt::black);
    Painter.setBrush(Colour);
    Painter.drawRect(1, 1, Vaqobjecteditor_ns::ColorImageSize - 3, Vaqobjecteditor_ns::ColorImageSize - 3);
    return Picture;
}

QColor ColourOfRGB(uint32_t RGB) {
    return QColor::fromRgb(0xFF000000u | (RGB & 0xFFFFFFu));
}

// The palette's colour codes in its order.
std::vector<Pxd_ns::TColorCode*> CodesOf(Pxd_ns::TColorPalette* Palette) {
    std::vector<Pxd_ns::TColorCode*> Codes;
    Pxd_ns::TPXObjectVec* Colors = Palette != nullptr ? Palette->GetColors() : nullptr;
    for (uint32_t At = 0, Count = Colors != nullptr ? Colors->Size() : 0; At < Count; ++At)
        if (auto* Code = dynamic_cast<Pxd_ns::TColorCode*>(Colors->GetByIndex(At)))
            Codes.push_back(Code);
    return Codes;
}

// The project's colour palette with id 0; null without.
Pxd_ns::TColorPalette* PaletteZero() {
    Plexor_ns::IVaqPX5App* App = SettingsApp();
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    Pxd_ns::TColorPalettes* Palettes = Project != nullptr ? Vaqobjecteditor_ns::ProjectPalettes(*Project) : nullptr;
    return Palettes != nullptr ? Palettes->GetMasterPaletteObject() : nullptr;
}

UnicodeString CodeLabel(Pxd_ns::TColorCode& Code) {
    return Code.AsPXObject()->AsEditObject()->GetLabel();
}

bool CodePreferred(Pxd_ns::TColorCode& Code) {
    Bo_ns::IVAQPropertyManager* Properties = Code.AsPXObject()->AsPropertyManager();
    return Properties != nullptr && Properties->HasProperty(u"Preferred") &&
           Properties->GetPropValue<int32_t>(u"Preferred") != 0;
}

// The term ids of the hardware database's relation.
std::vector<uint32_t> TermIDs(const UnicodeString& Key) {
    std::vector<uint32_t> IDs;
    if (Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort())
        Port->GetKeyTerms(Key, IDs);
    return IDs;
}

std::optional<TValueRange> RangeOf(const char16_t* Key) {
    std::vector<UnicodeString> Terms;
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    if (Port == nullptr || !Port->GetKeyTermNames(Key, Terms))
        return std::nullopt;
    return RangeOfTerms(Terms);
}

// The built-in name of a colour code ("KeyColorCode"), translated.
UnicodeString KeyColourName(uint32_t Code) {
    UnicodeString Text;
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    if (Port == nullptr || !Port->GetListText(u"KeyColorCode", static_cast<int32_t>(Code), Text))
        return {};
    return Port->GetDisplayText(Text);
}

constexpr int32_t StateConditionColumn = 3;
constexpr int32_t OtherColourColumn = 5;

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

    // The state indicators and the peak-meter options.
    BuildStatePanel(Group("Panel2", "GroupBox3", QStringLiteral(" TFT State Indicators ")));
    BuildMeterPanel(Group("Panel3", "GroupBox4", QStringLiteral(" Peakmeter Option ")));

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
    FBeforeUndo.reset();
    for (Vaqtree_ns::TVTFilterableStringTree* Tree : {FStates, FControlColors}) {
        Tree->CancelEditNode();
        Tree->Nodes().OnGetText = nullptr;
        Tree->OnAfterCellPaint = nullptr;
        Tree->OnCreateEditor = nullptr;
        Tree->OnEditChanged = nullptr;
    }
    FStates->OnSelectionChange = nullptr;
    FStateLogicLink->OnIDChange = nullptr;
    Basecontrol::TVAQDragManager::Instance().RemoveHooks(FStates->viewport());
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
    FPaletteColours.clear();
    const bool Views = HasWizardViews(FWizardMode);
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
    FStates->CancelEditNode();
    FControlColors->CancelEditNode();
    FStates->Nodes().Clear();
    FRows.clear();
    ShowCondition(nullptr);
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
    if (HasWizardViews(FWizardMode)) {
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

namespace Wizardfrms_ns {

// ---- the state indicators and the peak-meter options: building

void TWizPXSysSettingsFrm::BuildStatePanel(QWidget* Box) {
    auto* Layout = new QVBoxLayout(Box);
    FStates = new Vaqtree_ns::TVTFilterableStringTree(Box);
    FStates->setObjectName(QStringLiteral("VSTTFTStates"));
    FStates->setToolTip(QStringLiteral("STR_TFTSTATEELEM_CONFIG"));
    FStates->SetInternalEditVisible(false);
    FStates->SetColumns({{u"Element", 100}, {u"Text", 100}, {u"Color", 100}, {u"Condition", 200}});
    FStates->SetFullRowSelect(true);
    FStates->setRootIsDecorated(false);
    FStates->header()->setStretchLastSection(false);
    FStates->setMinimumHeight(110);
    Layout->addWidget(FStates);
    auto* Row = new QHBoxLayout;
    auto* Caption = new QLabel(QStringLiteral("Logic Condition"), Box);
    Caption->setObjectName(QStringLiteral("Label1"));
    FStateLogicLink = new Vaqobjecteditor_ns::TVAQLogicLink(Box);
    FStateLogicLink->setObjectName(QStringLiteral("StateLogicLink"));
    FStateLogicLink->setToolTip(QStringLiteral("STR_TFTSTATE_COND"));
    FStateLogicLink->setFocusPolicy(Qt::NoFocus);
    FSelectButton = new QPushButton(QStringLiteral("Select..."), Box);
    FSelectButton->setObjectName(QStringLiteral("Button1"));
    FSelectButton->setToolTip(QStringLiteral("STR_TFTSTATE_COND_SELECT"));
    FSelectButton->setEnabled(false);
    Row->addWidget(Caption);
    Row->addWidget(FStateLogicLink, 1);
    Row->addWidget(FSelectButton);
    Layout->addLayout(Row);

    FStates->Nodes().OnGetText = [this](Vaqtree_ns::TVTNode* Node, int32_t Column, Vaqtree_ns::TVTTextType,
                                        UnicodeString& Text) {
        Text.clear();
        if (Node == nullptr || Node->Index() >= FRows.size())
            return;
        const TStateRow& Row = FRows[Node->Index()];
        switch (Column) {
        case 0:
            Text = Row.Element;
            break;
        case 1:
            Text = Row.Text;
            break;
        case 2:
            // Painted after the swatch.
            break;
        case StateConditionColumn:
            if (Row.HasControl) {
                auto* Owner = dynamic_cast<Bo_ns::IBlockObject*>(WizardDevice());
                Pxd_ns::TLogicID Condition = Owner != nullptr ? Pxd_ns::TLogicID(Owner) : Pxd_ns::TLogicID(0u, 0u);
                Condition.SetValue(Row.Condition);
                Text = Condition.GetText(false, false, nullptr);
            }
            break;
        default:
            break;
        }
    };
    FStates->OnAfterCellPaint = [this](QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column,
                                       const QRect& Cell) { PaintStateCell(Painter, Node, Column, Cell); };
    FStates->OnCreateEditor = [this](Vaqtree_ns::TVTNode* Node, int32_t Column) {
        return CreateStateEditor(Node, Column);
    };
    FStates->OnEditChanged = [this](Vaqtree_ns::TVTFilterableStringTree*, Vaqtree_ns::TVTNode* Node, int32_t Column,
                                    QWidget* Editor) { StateEditChanged(Node, Column, Editor); };
    FStates->OnSelectionChange = [this] { StateSelectionChange(); };
    FStates->OnDblClick = [this](Vaqtree_ns::TVTNode* Node, int32_t Column) {
        if (Node != nullptr && Column == StateConditionColumn && FStates->FocusedNode() != nullptr)
            Button1Click();
    };
    // Edit on click: a click on the text or colour cell of a row opens its editor.
    FStates->viewport()->installEventFilter(
        new TMouseFilter(FStates, QEvent::MouseButtonRelease, [this](QMouseEvent& Event) {
            const QModelIndex Index = FStates->indexAt(Event.position().toPoint());
            Vaqtree_ns::TVTNode* Node = FStates->NodeOf(Index);
            if (Node != nullptr && (Index.column() == 1 || Index.column() == 2) && !FStates->IsEditing())
                FStates->EditNode(Node, Index.column());
        }));
    Basecontrol::TVAQDragHooks Hooks;
    Hooks.Over = [this](const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, Basecontrol::TDragState,
                        bool& Accept) { StateDragOver(Data, X, Y, Accept); };
    Hooks.Drop = [this](const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y) { StateDragDrop(Data, X, Y); };
    Hooks.Cancel = [this] { FDraggedLogic.reset(); };
    Basecontrol::TVAQDragManager::Instance().SetHooks(FStates->viewport(), std::move(Hooks));
    FStateLogicLink->OnIDChange = [this](Vaqobjecteditor_ns::TVAQLogicLink*) { StateLogicLinkIDChange(); };
    QObject::connect(FSelectButton, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TWizPXSysSettingsFrm::BuildMeterPanel(QWidget* Box) {
    auto* Layout = new QVBoxLayout(Box);
    auto Line = [&](const char* PanelName, const char* LabelName, const QString& Caption) {
        QWidget* Panel = AddPanel(Box, PanelName);
        auto* Row = new QHBoxLayout;
        auto* Label = new QLabel(Caption, Panel);
        Label->setObjectName(QString::fromLatin1(LabelName));
        Label->setMinimumWidth(120);
        Row->addWidget(Label);
        qobject_cast<QVBoxLayout*>(Panel->layout())->addLayout(Row);
        Layout->addWidget(Panel);
        return Row;
    };
    // The design-time swatches of the five scale colours.
    for (const QColor& Colour :
         {QColor(Qt::yellow), QColor(Qt::red), QColor(Qt::green), QColor(Qt::white), QColor(Qt::blue)})
        FColorImages.push_back(ScaleSwatch(Colour));

    QHBoxLayout* Colours = Line("pnColors", "ColorLabel", QStringLiteral("Scale color:"));
    FControlColors = new Vaqtree_ns::TVTFilterableStringTree(Box);
    FControlColors->setObjectName(QStringLiteral("ControlColors"));
    FControlColors->setToolTip(QStringLiteral("STR_TFTPPM_COLOR_SELECT"));
    FControlColors->SetInternalEditVisible(false);
    FControlColors->setHeaderHidden(true);
    FControlColors->setRootIsDecorated(false);
    FControlColors->setIndentation(0);
    FControlColors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FControlColors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    std::vector<Vaqtree_ns::TVTColumn> Columns;
    for (const TScaleColourColumn& Column : ScaleColourColumns())
        Columns.push_back({Column.Caption, 20});
    Columns.push_back({OtherColourCaption, 45});
    FControlColors->SetColumns(Columns);
    FControlColors->setHeaderHidden(true);
    QHeaderView* Header = FControlColors->header();
    Header->setStretchLastSection(true);
    Header->setMinimumSectionSize(1);
    for (int Column = 0; Column < OtherColourColumn; ++Column) {
        Header->setSectionResizeMode(Column, QHeaderView::Fixed);
        FControlColors->setColumnWidth(Column, 20);
    }
    FControlColors->setFixedSize(154, 22);
    FControlColors->OnGetRowHeight = [](Vaqtree_ns::TVTNode*, int32_t& Height) { Height = 20; };
    FControlColors->Nodes().OnGetText = [](Vaqtree_ns::TVTNode*, int32_t, Vaqtree_ns::TVTTextType,
                                           UnicodeString& Text) { Text.clear(); };
    FControlColors->OnAfterCellPaint = [this](QPainter& Painter, Vaqtree_ns::TVTNode*, int32_t Column,
                                              const QRect& Cell) { PaintScaleColourCell(Painter, Column, Cell); };
    FControlColors->OnCreateEditor = [this](Vaqtree_ns::TVTNode*,
                                            int32_t Column) -> std::shared_ptr<Vaqtree_ns::IVTEditLink> {
        if (Column != OtherColourColumn)
            return nullptr;
        std::vector<Vaqobjecteditor_ns::TOfferedColor> Offered;
        for (const TOtherColour& Colour : FOtherColours)
            Offered.push_back({nullptr, Colour.ID, Colour.Label, Colour.Image});
        const uint32_t Current =
            FCurrentOther >= 0 ? FOtherColours[static_cast<size_t>(FCurrentOther)].ID : 0xFFFFFFFFu;
        return Vaqobjecteditor_ns::MakeColorComboLink(Offered, FColorImages, Current,
                                                      [this](uint32_t ID) { ScaleColorsCB_Changed(ID); });
    };
    FControlColors->viewport()->installEventFilter(
        new TMouseFilter(FControlColors, QEvent::MouseButtonPress, [this](QMouseEvent& Event) {
            const QModelIndex Index = FControlColors->indexAt(Event.position().toPoint());
            if (FControlColors->NodeOf(Index) != nullptr && Index.column() >= 0)
                ControlColorsPress(Index.column());
        }));
    Colours->addWidget(FControlColors);
    Colours->addStretch(1);

    QHBoxLayout* Scale = Line("pnScaleType", "Label2", QStringLiteral("Scale type:"));
    FScaleType = new Vaqconfig_ns::TVAQComboBox(Box);
    FScaleType->setObjectName(QStringLiteral("ScaleTypeBox"));
    FScaleType->setToolTip(QStringLiteral("STR_TFTPPM_SCALE_SELECT"));
    FScaleType->addItems({QStringLiteral("German PPM"), QStringLiteral("IEC IIa BBC PPM"), QStringLiteral("Nordic"),
                          QStringLiteral("EBU-digital"), QStringLiteral("N.American VU"),
                          QStringLiteral("Digitial 0..60dB"), QStringLiteral("ARD")});
    FScaleType->setMinimumWidth(145);
    QObject::connect(FScaleType, &QComboBox::activated, this, [this] {
        ScaleTypeBoxChange();
        ScaleTypeBoxCloseUp();
    });
    Scale->addWidget(FScaleType);
    Scale->addStretch(1);

    auto Value = [&](const char* PanelName, const char* LabelName, const QString& Caption, const char* EditName,
                     const char* UpDownName, const char* Hint, const char16_t* Property,
                     Vaqobjecteditor_ns::TVAQUpDown*& UpDown) {
        QHBoxLayout* Row = Line(PanelName, LabelName, Caption);
        auto* Edit = new Vaqconfig_ns::TVAQEdit(Box);
        Edit->setObjectName(QString::fromLatin1(EditName));
        Edit->setToolTip(QString::fromLatin1(Hint));
        Edit->setAlignment(Qt::AlignRight);
        // Three digits, and a minus for the stored values below -99.
        Edit->setMaxLength(4);
        Edit->setText(QStringLiteral("0"));
        Edit->setFixedWidth(50);
        Edit->installEventFilter(new TDigitKeyFilter(Edit, [this](bool Digit) { FDigitKey = Digit; }));
        UpDown = new Vaqobjecteditor_ns::TVAQUpDown(Box);
        UpDown->setObjectName(QString::fromLatin1(UpDownName));
        UpDown->SetMin(-128);
        UpDown->SetMax(127);
        Vaqobjecteditor_ns::TVAQUpDown* Buttons = UpDown;
        // The up-down changes the text as the associated edit's own buttons would.
        UpDown->OnClick = [Edit, Buttons] { Edit->setText(QString::number(Buttons->Position())); };
        QObject::connect(Edit, &QLineEdit::textChanged, this, [this, Edit, Property, Buttons] {
            Buttons->SetPosition(EditNumber(Vaqforms_ns::FromQString(Edit->text())));
            ValueEditChange(Edit, Property);
        });
        Row->addWidget(Edit);
        Row->addWidget(UpDown);
        Row->addStretch(1);
        return Edit;
    };
    FRedBarEdit = Value("pnRedBarOver", "Label4", QStringLiteral("Red bar over (dB):"), "RedBarOverValueEdit",
                        "RedBarOverUpDown", "STR_PPMTFT_OVL_LEVEL", u"PPM_TopRange", FRedBarUpDown);
    FZeroEdit = Value("pnZeroOffset", "Label3", QStringLiteral("Zero offset (dB):"), "ZeroOffsetValueEdit",
                      "ZeroOffsetUpDown", "STR_TFTPPM_ZERO_LEVEL", u"PPM_ZeroOffset", FZeroUpDown);
}

// ---- data

Bo_ns::IVAQPropertyManager* TWizPXSysSettingsFrm::WizardProperties() const {
    Pxd_ns::IPXObject* DataObject = WizardDevice() != nullptr ? WizardDevice()->GetWizardData() : nullptr;
    return DataObject != nullptr ? DataObject->AsPropertyManager() : nullptr;
}

Pxd_ns::ITFTControl* TWizPXSysSettingsFrm::DefaultMeterControl() const {
    Pxd_ns::IPXObject* DataObject = WizardDevice() != nullptr ? WizardDevice()->GetWizardData() : nullptr;
    Pxd_ns::IPXObject* Control =
        DataObject != nullptr ? DataObject->GetReferencedObject(u"TFT_DefaultPPMControl") : nullptr;
    Bo_ns::IBlockObject* Block = Control != nullptr ? Control->AsBlockObject() : nullptr;
    return Block != nullptr ? dynamic_cast<Pxd_ns::ITFTControl*>(Block) : nullptr;
}

template <class T>
void TWizPXSysSettingsFrm::WriteSetting(const char16_t* Property, T Value) {
    Bo_ns::IVAQPropertyManager* Properties = WizardProperties();
    if (Properties == nullptr || !CanWrite())
        return;
    // A write of the stored value would leave an empty step in the project's undo.
    if (Properties->HasProperty(Property) && Properties->GetPropValue<T>(Property) == Value)
        return;
    const THandlerScope Scope(*this);
    EC_ns::TVAQEditControllerBase::SetProperty<T>(WizardController(), Value, Property);
}

QString TWizPXSysSettingsFrm::StoredEditText(const char16_t* Property) const {
    Bo_ns::IVAQPropertyManager* Properties = WizardProperties();
    const int32_t Value =
        Properties != nullptr && Properties->HasProperty(Property) ? Properties->GetPropValue<int32_t>(Property) : 0;
    return QString::number(static_cast<int8_t>(static_cast<uint8_t>(Value)));
}

bool TWizPXSysSettingsFrm::CanRunCommands() const {
    return WizardController() != nullptr && WizardController()->GetEditMode() == EC_ns::cmEdit;
}

void TWizPXSysSettingsFrm::InitWizardViews() {
    // The main views of the mode; the first is the page's.
    FMainViews = TermIDs(Platform::Format(u"WizMode%d_WIZARD_MAINVIEWS", int32_t(FWizardMode)));
    FMainView = nullptr;
    if (!FMainViews.empty() && WizardDevice() != nullptr)
        if (Pxd_ns::IPXObject* View = WizardDevice()->GetTFTView(FMainViews.front()))
            FMainView =
                View->AsBlockObject() != nullptr ? dynamic_cast<Pxd_ns::ITFTView*>(View->AsBlockObject()) : nullptr;
    // The palette's colours, kept as values: an undo may free the codes.
    FPaletteColours.clear();
    for (Pxd_ns::TColorCode* Code : CodesOf(PaletteZero()))
        FPaletteColours.push_back({Code->GetID(), CodeLabel(*Code), ColourOfRGB(Code->GetRGB()), CodePreferred(*Code)});
    // The up-downs' ranges, each from its own relation.
    for (auto [UpDown, Key] :
         {std::pair{FRedBarUpDown, RedBarOverRangeKey}, std::pair{FZeroUpDown, ZeroOffsetRangeKey}})
        if (const std::optional<TValueRange> Range = RangeOf(Key)) {
            UpDown->SetMin(Range->Min);
            UpDown->SetMax(Range->Max);
        }
    // The three mark images, once per page.
    if (FColorImageBase < 0) {
        FColorImageBase = Vaqobjecteditor_ns::AddSelectionImages(FColorImages);
        FSelectedMarkImage = FColorImageBase + 2;
    }
    // The condition field and the rows let go of the device's ids before an undo.
    auto* Owner = dynamic_cast<Bo_ns::IBlockObject*>(WizardDevice());
    Plexor_ns::IVaqPX5App* App = SettingsApp();
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    if (Bo_ns::IUndoManager* Undo =
            Owner != nullptr && Project != nullptr ? Project->GetProjectUndoManager() : nullptr) {
        if (!FBeforeUndo)
            FBeforeUndo = std::make_shared<std::function<void()>>([this] { ReleaseDeviceIDs(); });
        Undo->AddBeforeUndoListener(FBeforeUndo);
    }
}

void TWizPXSysSettingsFrm::ReleaseDeviceIDs() {
    const Pxd_ns::TLogicID Own(FStateLogicLink->GetLogicID()->GetValue(), 0u);
    FStateLogicLink->SetLogicID(&Own);
    FMainView = nullptr;
}

void TWizPXSysSettingsFrm::UpdatePeakMeterOptions() {
    if (FMainView == nullptr)
        return;
    // 1. The state rows.
    FStates->CancelEditNode();
    Vaqtree_ns::TVTNodeStore& Nodes = FStates->Nodes();
    Nodes.BeginUpdate();
    Nodes.Clear();
    FRows.assign(StateRowCount(FWizardMode), TStateRow{});
    for (uint32_t Row = 0; Row < FRows.size(); ++Row)
        InitStateRow(Row);
    Nodes.SetChildCount(Nodes.Root(), static_cast<uint32_t>(FRows.size()));
    Nodes.EndUpdate();
    FStates->viewport()->update();
    StateSelectionChange();

    // 2. The scale-colour row.
    FControlColors->CancelEditNode();
    FControlColors->setFixedWidth(ScaleColoursWidth(FControlColors->ColumnCount()));
    Vaqtree_ns::TVTNodeStore& ColourNodes = FControlColors->Nodes();
    ColourNodes.BeginUpdate();
    ColourNodes.SetChildCount(ColourNodes.Root(), 0);
    ColourNodes.SetChildCount(ColourNodes.Root(), 1);
    ColourNodes.EndUpdate();

    // 3. to 5. The scale types of the default meter control and the two values.
    Bo_ns::IVAQPropertyManager* Properties = WizardProperties();
    Pxd_ns::ITFTControl* Default = DefaultMeterControl();
    const uint32_t Current =
        NumberOf(WizardDevice() != nullptr ? WizardDevice()->GetWizardData() : nullptr, u"PPM_ScaleColor");
    {
        const QSignalBlocker Quiet(FScaleType);
        Pxd_ns::IPXObject* DefaultObject = Default != nullptr ? Default->AsPXObject() : nullptr;
        if (DefaultObject != nullptr && DefaultObject->AsPropertyManager() != nullptr &&
            DefaultObject->AsPropertyManager()->HasProperty(u"scale")) {
            // The default control's scale list, its value selected.
            Vaqforms_ns::FillGC_Items(FScaleType, DefaultObject->AsPropertyManager(), EditorProvider(), u"scale");
        }
    }
    for (auto [Edit, Property] : {std::pair{FZeroEdit, u"PPM_ZeroOffset"}, std::pair{FRedBarEdit, u"PPM_TopRange"}}) {
        const QSignalBlocker Quiet(Edit);
        Edit->setText(StoredEditText(Property));
    }
    FZeroUpDown->SetPosition(EditNumber(Vaqforms_ns::FromQString(FZeroEdit->text())));
    FRedBarUpDown->SetPosition(EditNumber(Vaqforms_ns::FromQString(FRedBarEdit->text())));

    // 6. The other colours: those of the default control's preview palette (else the palette with id 0), each with
    // a swatch that replaces the previous fill's.
    FOtherColours.clear();
    FCurrentOther = -1;
    FColorImages.resize(static_cast<size_t>(FColorImageBase >= 0 ? FColorImageBase + 3 : 5));
    Pxd_ns::TColorPalette* Palette = nullptr;
    if (Default != nullptr && Default->AsPXObject() != nullptr)
        if (Pxd_ns::IPXObject* Referenced = Default->AsPXObject()->GetReferencedObject(u"TFTPreviewPalette"))
            Palette = dynamic_cast<Pxd_ns::TColorPalette*>(Referenced->AsBlockObject());
    if (Palette == nullptr)
        Palette = PaletteZero();
    const std::vector<Pxd_ns::TColorCode*> Codes = CodesOf(Palette);
    std::vector<TPaletteColour> Order;
    for (Pxd_ns::TColorCode* Code : Codes)
        Order.push_back({Code->GetID(), CodePreferred(*Code)});
    for (size_t At : OtherColourOrder(Order)) {
        Pxd_ns::TColorCode& Code = *Codes[At];
        const int32_t Image = Vaqobjecteditor_ns::AddColorImage(FColorImages, Code.GetItemIDProvider(), false);
        if (Code.GetID() == Current)
            FCurrentOther = static_cast<int32_t>(FOtherColours.size());
        FOtherColours.push_back({Code.GetID(), Image, CodeLabel(Code)});
    }
    FControlColors->viewport()->update();
}

// ---- the state rows

void TWizPXSysSettingsFrm::InitStateRow(uint32_t Row) {
    if (Row >= FRows.size())
        return;
    TStateRow& Record = FRows[Row];
    Record = TStateRow{};
    Record.Element = StateElementName(Row);
    const std::vector<uint32_t> Elements =
        FMainViews.empty() ? std::vector<uint32_t>()
                           : TermIDs(Platform::Format(u"WizMode%d_Wizard_MainView%d_Status", int32_t(FWizardMode),
                                                      int32_t(FMainViews.front())));
    Pxd_ns::ITFTControl* Control =
        FMainView != nullptr && Row < Elements.size() ? FMainView->GetControlByID(Elements[Row]) : nullptr;
    Pxd_ns::IPXObject* Object = Control != nullptr ? Control->AsPXObject() : nullptr;
    const TPaletteEntry* Entry = nullptr;
    auto Find = [&](uint32_t ID) -> const TPaletteEntry* {
        for (const TPaletteEntry& Each : FPaletteColours)
            if (Each.ID == ID)
                return &Each;
        return nullptr;
    };
    if (Object != nullptr) {
        Record.HasControl = true;
        Record.Text = Object->AsEditObject()->GetLabel();
        Bo_ns::IVAQPropertyManager* Properties = Object->AsPropertyManager();
        if (Properties->HasProperty(u"BACKCOLOR.__color_idx"))
            Record.ColourCode = Properties->GetPropValue<uint32_t>(u"BACKCOLOR.__color_idx");
        Entry = Find(Record.ColourCode);
        if (Control->GetElemType() == 1 && Properties->HasProperty(u"logic1"))
            Record.Condition = Properties->GetPropValue<uint32_t>(u"logic1");
    } else {
        Record.Text = u"?";
        Entry = Find(0);
    }
    if (Entry != nullptr) {
        Record.Colour = Entry->Colour;
        if (Object != nullptr)
            Record.ColourName = Entry->Label;
    }
    if (Record.ColourName.empty())
        Record.ColourName = KeyColourName(Record.ColourCode);
}

void TWizPXSysSettingsFrm::InitStateRows() {
    Vaqtree_ns::TVTNodeStore& Nodes = FStates->Nodes();
    Nodes.BeginUpdate();
    for (uint32_t Row = 0; Row < FRows.size(); ++Row)
        InitStateRow(Row);
    Nodes.EndUpdate();
    FStates->viewport()->update();
    StateSelectionChange();
}

void TWizPXSysSettingsFrm::ShowCondition(const TStateRow* Row) {
    if (Row == nullptr) {
        FStateLogicLink->SetLogicID(nullptr);
        return;
    }
    auto* Owner = dynamic_cast<Bo_ns::IBlockObject*>(WizardDevice());
    Pxd_ns::TLogicID Condition = Owner != nullptr ? Pxd_ns::TLogicID(Owner) : Pxd_ns::TLogicID(0u, 0u);
    Condition.SetValue(Row->Condition);
    FStateLogicLink->SetLogicID(&Condition);
}

void TWizPXSysSettingsFrm::StateSelectionChange() {
    Vaqtree_ns::TVTNode* Node = FStates->FocusedNode();
    const bool Selected = Node != nullptr && FStates->Selected(Node) && Node->Index() < FRows.size();
    ShowCondition(Selected ? &FRows[Node->Index()] : nullptr);
    FSelectButton->setEnabled(Selected);
}

void TWizPXSysSettingsFrm::RunStateCommand(int32_t Command, uint32_t Row,
                                           const std::function<void(EC_ns::TVAQEditCtrlDragObject&)>& Fill) {
    if (!CanRunCommands() || Row >= FRows.size() || !FRows[Row].HasControl)
        return;
    const THandlerScope Scope(*this);
    EC_ns::TVAQEditCtrlDragObject* Parameters = WizardController()->GetDragObject(Command);
    if (Parameters == nullptr)
        return;
    Parameters->SetParameter(u"ElemIndex", Row);
    Fill(*Parameters);
    WizardController()->ExecuteAction(Command, Parameters);
    Parameters->Reset();
}

std::shared_ptr<Vaqtree_ns::IVTEditLink> TWizPXSysSettingsFrm::CreateStateEditor(Vaqtree_ns::TVTNode* Node,
                                                                                 int32_t Column) {
    if (Node == nullptr || Node->Index() >= FRows.size())
        return nullptr;
    const TStateRow& Row = FRows[Node->Index()];
    if (Column == 1) {
        auto* Edit = new QLineEdit(FStates);
        Edit->hide();
        Edit->setObjectName(QStringLiteral("StateTextEdit"));
        Edit->setMaxLength(static_cast<int>(StateTextMaxLength));
        Edit->setText(Vaqforms_ns::ToQString(Row.Text));
        return std::make_shared<Vaqtree_ns::TCustomEditLink>(Edit);
    }
    if (Column == 2) {
        std::vector<Vaqobjecteditor_ns::TOfferedColor> Offered;
        std::vector<QPixmap> Swatches;
        for (const TPaletteEntry& Entry : FPaletteColours) {
            Swatches.push_back(ScaleSwatch(Entry.Colour));
            Offered.push_back({nullptr, Entry.ID, Entry.Label, static_cast<int32_t>(Swatches.size()) - 1});
        }
        const uint32_t RowIndex = Node->Index();
        auto* Combo = new QComboBox();
        Combo->setObjectName(QStringLiteral("StateColourList"));
        Combo->hide();
        Vaqobjecteditor_ns::FillColorCombo(Combo, Offered, Swatches);
        Vaqobjecteditor_ns::AdjustDropDownWidth(Combo);
        auto Link = std::make_shared<TStateColourLink>(Combo, Row.ColourCode);
        // The pick ends the edit first: the write reads the row again, which must not meet an open editor.
        QObject::connect(Combo, &QComboBox::activated, Combo, [this, Combo, RowIndex](int Index) {
            if (Index < 0)
                return;
            const uint32_t ID = Combo->itemData(Index).value<uint32_t>();
            FStates->EndEditNode();
            if (RowIndex >= FRows.size() || FRows[RowIndex].ColourCode == ID)
                return;
            RunStateCommand(Pxd_ns::TEditControllerWizard::CmdStatusColour, RowIndex,
                            [ID](EC_ns::TVAQEditCtrlDragObject& Parameters) { Parameters.SetParameter(u"Value", ID); });
            InitStateRow(RowIndex);
            FStates->viewport()->update();
        });
        return Link;
    }
    return nullptr;
}

void TWizPXSysSettingsFrm::StateEditChanged(Vaqtree_ns::TVTNode* Node, int32_t Column, QWidget* Editor) {
    auto* Edit = qobject_cast<QLineEdit*>(Editor);
    if (Node == nullptr || Column != 1 || Edit == nullptr || Node->Index() >= FRows.size())
        return;
    const uint32_t Row = Node->Index();
    const UnicodeString Text = CutStateText(Vaqforms_ns::FromQString(Edit->text()));
    if (Text != FRows[Row].Text)
        RunStateCommand(
            Pxd_ns::TEditControllerWizard::CmdStatusLabel, Row,
            [&Text](EC_ns::TVAQEditCtrlDragObject& Parameters) { Parameters.SetParameter(u"Value", Text); });
    InitStateRow(Row);
    Edit->hide();
    FStates->viewport()->update();
}

void TWizPXSysSettingsFrm::StateLogicLinkIDChange() {
    Vaqtree_ns::TVTNode* Node = FStates->FocusedNode();
    Pxd_ns::TLogicID* Received = FStateLogicLink->GetReceivedID();
    if (Node == nullptr || Received == nullptr || Node->Index() >= FRows.size())
        return;
    const uint32_t Row = Node->Index();
    if (Received->GetValue() != FRows[Row].Condition) {
        const Pxd_ns::TLogicID Copy(*Received);
        RunStateCommand(Pxd_ns::TEditControllerWizard::CmdStatusLogic, Row, [&Copy](EC_ns::TVAQEditCtrlDragObject& P) {
            P.SetParameter(u"Value", static_cast<Bo_ns::IVAQClass*>(const_cast<Pxd_ns::TLogicID*>(&Copy)));
        });
    }
    InitStateRows();
}

void TWizPXSysSettingsFrm::Button1Click() {
    EC_ns::IVAQLogicPickerFrame* Picker = EC_ns::GetLogicPickerFrame();
    if (Picker == nullptr || WizardDevice() == nullptr)
        return;
    Picker->SetLinkTarget(Editorframes_ns::ASDeviceNumber(WizardDevice()), static_cast<QWidget*>(FStateLogicLink),
                          false, FStateLogicLink->GetLogicID());
    Picker->ShowHostForm();
}

void TWizPXSysSettingsFrm::StateDragOver(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, bool& Accept) {
    Accept = false;
    FDraggedLogic.reset();
    const QModelIndex Index = FStates->indexAt(QPoint(X, Y));
    Vaqtree_ns::TVTNode* Node = FStates->NodeOf(Index);
    if (Node == nullptr || Index.column() != StateConditionColumn || Node->Index() >= FRows.size() ||
        !FRows[Node->Index()].HasControl)
        return;
    auto* Dragged = dynamic_cast<Pxd_ns::TLogicID*>(Vaqobjecteditor_ns::LinkSingleDraggedObject(Data));
    if (Dragged == nullptr)
        return;
    auto* Owner = dynamic_cast<Bo_ns::IBlockObject*>(WizardDevice());
    Pxd_ns::TLogicID Place = Owner != nullptr ? Pxd_ns::TLogicID(Owner) : Pxd_ns::TLogicID(0u, 0u);
    Place.SetValue(FRows[Node->Index()].Condition);
    Accept = Pxd_ns::MatchPattern(Pxd_ns::TLogicSourcePattern(Dragged), Pxd_ns::BuildAcceptSpec(&Place, false));
    // The drop uses this copy: the dragged object need not live until the drop.
    if (Accept)
        FDraggedLogic = std::make_unique<Pxd_ns::TLogicID>(*Dragged);
}

void TWizPXSysSettingsFrm::StateDragDrop(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y) {
    std::unique_ptr<Pxd_ns::TLogicID> Dropped = std::move(FDraggedLogic);
    if (Data.Kind != Basecontrol::dkEditCtrlDragObject || Dropped == nullptr)
        return;
    Vaqtree_ns::TVTNode* Node = FStates->NodeOf(FStates->indexAt(QPoint(X, Y)));
    if (Node == nullptr)
        return;
    FStates->SelectNode(Node);
    StateSelectionChange();
    FStateLogicLink->AssignLogicID(Dropped.get(), true);
}

void TWizPXSysSettingsFrm::PaintStateCell(QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column,
                                          const QRect& Cell) {
    if (Node == nullptr || Column != 2 || Node->Index() >= FRows.size())
        return;
    const TStateRow& Row = FRows[Node->Index()];
    const int H = Cell.height();
    const int X = Cell.left() + 3;
    Painter.save();
    Painter.setPen(Qt::black);
    Painter.setBrush(Row.Colour);
    Painter.drawRect(QRect(QPoint(X, Cell.top() + 1), QPoint(X + H - 3, Cell.top() + H - 3)));
    Painter.restore();
    Painter.drawText(QRect(X + H - 1, Cell.top() + 1, Cell.right() - (X + H - 1), H - 2),
                     Qt::AlignLeft | Qt::AlignVCenter, Vaqforms_ns::ToQString(Row.ColourName));
}

// ---- the peak-meter options

void TWizPXSysSettingsFrm::ControlColorsPress(int32_t Column) {
    if (Column < 0)
        return;
    if (Column == OtherColourColumn) {
        Vaqtree_ns::TVTNodeStore& Nodes = FControlColors->Nodes();
        if (Vaqtree_ns::TVTNode* Node = Nodes.Child(Nodes.Root(), 0))
            FControlColors->EditNode(Node, Column);
        return;
    }
    if (!IsInitialized() || Column >= static_cast<int32_t>(ScaleColourColumns().size()))
        return;
    WriteSetting<uint32_t>(u"PPM_ScaleColor", ScaleColourColumns()[static_cast<size_t>(Column)].Tag);
    UpdatePeakMeterOptions();
}

void TWizPXSysSettingsFrm::ScaleColorsCB_Changed(uint32_t ID) {
    WriteSetting<uint32_t>(u"PPM_ScaleColor", ID & 0xFF);
    UpdatePeakMeterOptions();
}

void TWizPXSysSettingsFrm::PaintScaleColourCell(QPainter& Painter, int32_t Column, const QRect& Cell) {
    const uint32_t Current =
        NumberOf(WizardDevice() != nullptr ? WizardDevice()->GetWizardData() : nullptr, u"PPM_ScaleColor");
    if (Current == 0)
        return;
    const QRect Inner = Cell.adjusted(0, 1, 0, -1);
    auto Draw = [&](int32_t Image, int X, int Y) {
        if (Image >= 0 && static_cast<size_t>(Image) < FColorImages.size())
            Painter.drawPixmap(X, Y, FColorImages[static_cast<size_t>(Image)]);
    };
    if (Column == OtherColourColumn) {
        const TOtherColour* Shown = nullptr;
        for (const TOtherColour& Colour : FOtherColours)
            if (Colour.ID == Current)
                Shown = &Colour;
        Draw(Shown != nullptr ? Shown->Image : FColorImageBase, Inner.left() + 4, Inner.top() + 1);
        if (Shown != nullptr)
            Draw(FSelectedMarkImage, Inner.left() + 4, Inner.top() + 1);
        Draw(FColorImageBase + 1, Inner.right() - Vaqobjecteditor_ns::ColorImageSize - 1, Inner.top() + 1);
        return;
    }
    if (Column < 0 || Column >= static_cast<int32_t>(ScaleColourColumns().size()))
        return;
    if (ScaleColourColumns()[static_cast<size_t>(Column)].Tag == Current) {
        Draw(Column, Inner.left() + 2, Inner.top() + 1);
        Draw(FSelectedMarkImage, Inner.left() + 1, Inner.top() + 1);
    } else {
        Draw(Column, Inner.left() + 1, Inner.top() + 1);
    }
}

void TWizPXSysSettingsFrm::ScaleTypeBoxChange() {
    if (!CanWrite() || FScaleType->currentIndex() < 0)
        return;
    Bo_ns::IVAQClass* Value = Vaqforms_ns::GC_ItemObject(FScaleType, FScaleType->currentIndex());
    auto* Provider = Value != nullptr ? dynamic_cast<Bo_ns::IItemIDProvider*>(Value) : nullptr;
    Bo_ns::IVAQPropertyManager* Properties = WizardProperties();
    if (Value == nullptr || Properties == nullptr)
        return;
    if (Provider != nullptr && Properties->HasProperty(u"PPM_Scale") &&
        Properties->GetPropValue<uint32_t>(u"PPM_Scale") == Provider->GetID())
        return;
    const THandlerScope Scope(*this);
    EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(WizardController(), Value, u"PPM_Scale");
}

void TWizPXSysSettingsFrm::ValueEditChange(QLineEdit* Edit, const char16_t* Property) {
    if (FMainViews.empty() || FUpdating)
        return;
    if (FDigitKey && IsInitialized()) {
        WriteSetting<int32_t>(Property, EditNumber(Vaqforms_ns::FromQString(Edit->text())));
        return;
    }
    // After any other key the edit shows the stored value again.
    const QSignalBlocker Quiet(Edit);
    Edit->setText(StoredEditText(Property));
}

} // namespace Wizardfrms_ns
