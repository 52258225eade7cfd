// The options dialog: its pages and controls, the settings loaded into them and written back on OK, the backup
// folder's browser and the "Reset Views" flag; its place among the main window's tool windows.
#include "PXConfigDialog.h"

#include "PXMainForm.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Plexor/PX5App.h"
#include "Plexor/PXConfig.h"
#include "Shared/Services/VAQServiceHWDB.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQLogFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>

namespace Plexor_ns {

namespace {

// The ids of the message kinds whose text the dialog gives.
constexpr uint32_t MsgConfirm = 0x60020000;
constexpr uint32_t MsgWarning = 0x20020000;
constexpr uint32_t MsgInformation = 0x8002002a;
constexpr uint32_t MsgError = 0xa0020032;
constexpr int AnswerYes = 6;
constexpr int32_t LRUFilesMaxDefault = 20;
constexpr UINT BusyMessage = 0x52D;
constexpr UINT ProjectChangeMessage = 0x52F;
constexpr LRESULT ProjectChangeAnswer = 50;

int Show(uint32_t ID, const UnicodeString& Text, std::u16string_view Buttons) {
    return Vaqinfo_ns::InfoFormatter().DisplayMessage(ID, Text, Buttons);
}

UnicodeString SourceText(uint32_t Source) {
    switch (Source) {
    case 1:
        return u"Plexor";
    case 2:
        return u"VHI File";
    case 3:
        return u"XML Files";
    case 4:
        return u"Project";
    default:
        return u"(no info)";
    }
}

// The hardware database of the "VAQHWDB" service.
class THWDBDataSets final : public IPXDataSets {
public:
    explicit THWDBDataSets(Hwinfo_ns::IHWInfoDB& Database) : FDB(Database) {}
    std::vector<TPXDataSetRow> List() override {
        Bo_ns::TObjectsList Entries;
        FDB.ListDataSets(&Entries);
        std::vector<TPXDataSetRow> Rows;
        for (const Bo_ns::TListObject& Entry : Entries) {
            auto* Root = dynamic_cast<Hwinfo_ns::IHWInfoRoot*>(Entry.GetObject<Bo_ns::IBlockObject>());
            Hwinfo_ns::THWInfoRootInfo* Info = Root != nullptr ? Root->GetRootInfo() : nullptr;
            if (Info == nullptr)
                continue;
            Rows.push_back({Entry.id, Info->Timestamp, Info->DataSource, Info->Comment.GetText()});
        }
        return Rows;
    }
    uint32_t ActiveVersion() override { return FDB.GetActiveVersion(); }
    bool Select(uint32_t Version) override { return FDB.SelectDataSet(Version); }
    bool Delete(uint32_t Version) override { return FDB.DeleteDataSet(Version); }
    bool ReImportXML() override { return FDB.ReImportXML(); }
    bool AfterImport() override { return FDB.AfterImport(); }
    std::vector<UnicodeString> Messages() override {
        Bo_ns::TObjectsList List;
        FDB.GetMessages(&List);
        std::vector<UnicodeString> Texts;
        for (const Bo_ns::TListObject& Entry : List)
            Texts.push_back(Entry.GetName());
        return Texts;
    }
    bool SaveMessages(const UnicodeString& FileName) override { return FDB.SaveMessages(FileName); }
    bool WriteHWI(const UnicodeString& FileName) override { return FDB.WriteHWI(FileName, true); }

private:
    Hwinfo_ns::IHWInfoDB& FDB;
};

// Brackets a long operation: the busy text and the project change, ended on every path.
class TReloadBracket {
public:
    explicit TReloadBracket(const UnicodeString& Text) : FText(Text) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const HWND App = EC_ns::GetECAppHandle();
        ::SendMessage(App, BusyMessage, 0x10001, reinterpret_cast<LPARAM>(FText.c_str()));
        FChange = ::SendMessage(App, ProjectChangeMessage, 1, 0) == ProjectChangeAnswer;
    }
    ~TReloadBracket() {
        const HWND App = EC_ns::GetECAppHandle();
        ::SendMessage(App, BusyMessage, 0, 0);
        if (FChange)
            ::SendMessage(App, ProjectChangeMessage, 3, 0);
        QApplication::restoreOverrideCursor();
    }
    TReloadBracket(const TReloadBracket&) = delete;
    TReloadBracket& operator=(const TReloadBracket&) = delete;

private:
    UnicodeString FText;
    bool FChange = false;
};

class TConfigStore final : public IPXOptionsStore {
public:
    explicit TConfigStore(TPXConfig& Config) : FConfig(Config) {}
    int32_t Get(std::u16string_view Name, int32_t Default) override { return FConfig.GetSettings(Name, Default); }
    void Set(std::u16string_view Name, int32_t Value) override { FConfig.SetSettings(Name, Value); }
    UnicodeString GetBackupDir() override { return FConfig.GetBackupDir(); }
    void SetBackupDir(const UnicodeString& Folder) override { FConfig.SetBackupDir(Folder); }
    bool Save() override { return FConfig.Save(); }

private:
    TPXConfig& FConfig;
};

template <class T>
T* Named(T* Widget, const char* Name) {
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// A number that changes only through its spin buttons.
QSpinBox* ReadOnlySpin(const char* Name, int Minimum, int Maximum, QWidget* Parent) {
    auto* Spin = Named(new QSpinBox(Parent), Name);
    Spin->setRange(Minimum, Maximum);
    if (auto* Edit = Spin->findChild<QLineEdit*>())
        Edit->setReadOnly(true);
    return Spin;
}

QCheckBox* Check(const char* Name, const char* Caption, QWidget* Parent) {
    return Named(new QCheckBox(QString::fromUtf8(Caption), Parent), Name);
}

QGroupBox* Group(const char* Caption, QWidget* Parent) {
    auto* Box = new QGroupBox(QString::fromUtf8(Caption), Parent);
    new QVBoxLayout(Box);
    return Box;
}

void Add(QGroupBox* Box, QWidget* Widget) {
    Box->layout()->addWidget(Widget);
}

QWidget* Row(QWidget* Parent, std::initializer_list<QWidget*> Widgets) {
    auto* Line = new QWidget(Parent);
    auto* Layout = new QHBoxLayout(Line);
    Layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* Widget : Widgets) {
        Widget->setParent(Line);
        Layout->addWidget(Widget);
    }
    Layout->addStretch(1);
    return Line;
}

} // namespace

std::unique_ptr<IPXOptionsStore> ConfigOptionsStore(TPXConfig& Config) {
    return std::make_unique<TConfigStore>(Config);
}

TConfigDlg::TConfigDlg(QWidget* Owner, std::unique_ptr<IPXOptionsStore> Store, bool Special)
    : QDialog(Owner), FStore(std::move(Store)), FSpecial(Special) {
    setObjectName(QStringLiteral("ConfigDlg"));
    setWindowTitle(QStringLiteral("Plexor Configuration"));
    setModal(true);
    setFixedSize(450, 330);
    if (Owner != nullptr)
        setFont(Owner->font());

    auto* Layout = new QVBoxLayout(this);
    FPages = Named(new QTabWidget(this), "PageControl1");
    Layout->addWidget(FPages, 1);

    // Files
    auto* Files = Named(new QWidget(FPages), "TabFiles");
    auto* FilesLayout = new QVBoxLayout(Files);
    QGroupBox* Save = Group("Project Files Save", Files);
    FAutoSave = Check("AutoSave", "Auto Save to:", Save);
    FAutoSaveType = Named(new QComboBox(Save), "CbxAutoSaveType");
    FAutoSaveType->addItems({QStringLiteral("Project File"), QStringLiteral("Recovery File")});
    FAutoSaveInterval = ReadOnlySpin("AutoSaveInterval", 1, 100, Save);
    Add(Save, Row(Save, {FAutoSave, FAutoSaveType, new QLabel(QStringLiteral("every")), FAutoSaveInterval,
                         new QLabel(QStringLiteral("minutes"))}));
    FBackupLevels = ReadOnlySpin("BackupLevels", 0, 100, Save);
    Add(Save, Row(Save, {new QLabel(QStringLiteral("Backup Levels:")), FBackupLevels}));
    FBackupPath = Named(new QLineEdit(Save), "EditBackupPath");
    auto* Browse = Named(new QPushButton(QStringLiteral("..."), Save), "Button1");
    Add(Save, new QLabel(QStringLiteral("Path for Backup Files"), Save));
    Add(Save, Row(Save, {FBackupPath, Browse}));
    FBackupPath->setMinimumWidth(300);
    Browse->setFixedWidth(30);
    // A stored folder text longer than the edit's default limit comes back whole.
    FBackupPath->setMaxLength(std::numeric_limits<int>::max());
    FilesLayout->addWidget(Save);
    QGroupBox* Menu = Group("File Menu", Files);
    FRecentlyUsed = Check("RecentlyUsed", "Show recently used files list:", Menu);
    FRecentlyUsedEntries = ReadOnlySpin("RecentlyUsedEntries", 0, LRUFilesMaxDefault, Menu);
    Add(Menu, Row(Menu, {FRecentlyUsed, FRecentlyUsedEntries, new QLabel(QStringLiteral("entries"))}));
    FilesLayout->addWidget(Menu);
    FilesLayout->addStretch(1);
    FPages->addTab(Files, QStringLiteral("Files"));

    // View
    auto* View = Named(new QWidget(FPages), "TabView");
    auto* ViewLayout = new QVBoxLayout(View);
    QGroupBox* Navigator = Group("Navigator", View);
    FFollowNav = Check("FollowNavBox", "View follows selected object automatically", Navigator);
    Add(Navigator, FFollowNav);
    ViewLayout->addWidget(Navigator);
    QGroupBox* Views = Group("Views", View);
    FResetViewsButton = Named(new QPushButton(QStringLiteral("Reset Views"), Views), "BtnResetViews");
    Add(Views, Row(Views, {FResetViewsButton,
                           new QLabel(QStringLiteral("Delete all custom view settings (e.g. column layouts)"))}));
    Add(Views, new QLabel(QStringLiteral("Application needs to be restarted to take effect"), Views));
    ViewLayout->addWidget(Views);
    QGroupBox* Rendering = Group("TFT Rendering", View);
    FRenderSoft = Check("RenderSoftBox", "Use Software Rendering", Rendering);
    Add(Rendering, FRenderSoft);
    ViewLayout->addWidget(Rendering);
    ViewLayout->addStretch(1);
    FPages->addTab(View, QStringLiteral("View"));

    // Audio and Logic Sources
    auto* Sources = Named(new QWidget(FPages), "TabSources");
    auto* SourcesLayout = new QVBoxLayout(Sources);
    QGroupBox* Tree = Group("Audio and Logic Tree", Sources);
    FHideUnlabeled = Check("HideUnlabeled", "Hide sources without label", Tree);
    Add(Tree, FHideUnlabeled);
    SourcesLayout->addWidget(Tree);
    QGroupBox* Assignment = Group("Assignment", Sources);
    FAutoSelectNext = Check("AutoSelectNextBox", "Automatically select next item", Assignment);
    Add(Assignment, FAutoSelectNext);
    Add(Assignment, new QLabel(QStringLiteral("(Effects on Output Routing and GPO assignment)"), Assignment));
    SourcesLayout->addWidget(Assignment);
    SourcesLayout->addStretch(1);
    FPages->addTab(Sources, QStringLiteral("Audio and Logic Sources"));

    // Product filter
    auto* Filter = Named(new QWidget(FPages), "TabProductFilter");
    auto* FilterLayout = new QVBoxLayout(Filter);
    QGroupBox* Spare = Group("Spare parts", Filter);
    FItemFilter[0] = Check("CBItemFilter1", "Show products with potential delivery times", Spare);
    FItemFilter[1] = Check("CBItemFilter2", "Show products where to ask for quotation", Spare);
    FItemFilter[2] = Check("CBItemFilter3", "Show discontinued products", Spare);
    FItemFilter[3] = Check("CBItemFilter4", "VAQ: Show beta/test products", Spare);
    for (QCheckBox* Box : FItemFilter)
        Add(Spare, Box);
    FItemFilter[3]->setVisible(FSpecial);
    FilterLayout->addWidget(Spare);
    FilterLayout->addStretch(1);
    FPages->addTab(Filter, QStringLiteral("Product filter"));

    // Hardware Database (special mode): the data sets and their operations.
    FHWDBPage = Named(new QWidget(FPages), "TabHWDB");
    auto* HWDBLayout = new QVBoxLayout(FHWDBPage);
    QGroupBox* Manager = Group("HW Information Manager", FHWDBPage);
    FDBList = Named(new QTreeWidget(Manager), "VSTDB");
    FDBList->setRootIsDecorated(false);
    FDBList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FDBList->setHeaderLabels({QStringLiteral("Version"), QStringLiteral("Created"), QStringLiteral("Description"),
                              QStringLiteral("Source"), QStringLiteral("Active")});
    FDBList->setColumnWidth(0, 75);
    FDBList->setColumnWidth(1, 85);
    FDBList->setColumnWidth(2, 120);
    Add(Manager, FDBList);
    FActivate = Named(new QPushButton(QStringLiteral("Activate"), Manager), "DBBox");
    FExport = Named(new QPushButton(QStringLiteral("Export all to *.vhi"), Manager), "ExportBtn");
    FDelete = Named(new QPushButton(QStringLiteral("Delete"), Manager), "BitBtn2");
    FReload = Named(new QPushButton(QStringLiteral("ReLoad"), Manager), "BtnReload");
    FReload->setToolTip(QStringLiteral("ReImport Hardware Database from XML sources"));
    Add(Manager, Row(Manager, {FActivate, FExport, FDelete, FReload}));
    HWDBLayout->addWidget(Manager, 1);
    if (FSpecial)
        FPages->addTab(FHWDBPage, QStringLiteral("Hardware Database"));
    else
        FHWDBPage->hide();
    UpdateDataSetButtons();
    connect(FDBList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateDataSetButtons(); });
    connect(FActivate, &QPushButton::clicked, this, [this] { DBBoxSelect(); });
    connect(FDelete, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(FExport, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
    connect(FReload, &QPushButton::clicked, this, [this] { ActReImportHWDB_XMLExecute(); });
    FPages->setCurrentIndex(0);

    auto* Bottom = Named(new QWidget(this), "Panel1");
    auto* BottomLayout = new QHBoxLayout(Bottom);
    BottomLayout->addStretch(1);
    auto* OK = Named(new QPushButton(QStringLiteral("OK"), Bottom), "OkBtn");
    OK->setDefault(true);
    auto* Cancel = Named(new QPushButton(QStringLiteral("Cancel"), Bottom), "CancelBtn");
    BottomLayout->addWidget(OK);
    BottomLayout->addWidget(Cancel);
    Layout->addWidget(Bottom);

    connect(OK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(FAutoSave, &QCheckBox::clicked, this, [this] { AutoSaveClick(); });
    connect(Browse, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(FResetViewsButton, &QPushButton::clicked, this, [this] { BtnResetViewsClick(); });
}

TConfigDlg::~TConfigDlg() = default;

void TConfigDlg::showEvent(QShowEvent* Event) {
    FormShow();
    QDialog::showEvent(Event);
}

void TConfigDlg::done(int Result) {
    FormClose(Result);
    QDialog::done(Result);
}

void TConfigDlg::FormShow() {
    const int32_t AutoSave = FStore->Get(u"AutoSave", 0);
    FAutoSave->setChecked(AutoSave != 0);
    FAutoSaveType->setCurrentIndex(AutoSave >= 1 && AutoSave <= 2 ? AutoSave - 1 : -1);
    FAutoSaveType->setEnabled(AutoSave != 0);
    // Values out of range are clamped into the spins.
    FAutoSaveInterval->setValue(FStore->Get(u"AutoSaveInterval", 5));
    FBackupLevels->setValue(FStore->Get(u"BackupLevels", 0));
    FBackupPath->setText(Vaqforms_ns::ToQString(FStore->GetBackupDir()));
    FRecentlyUsed->setChecked(FStore->Get(u"LRUFileList", 1) != 0);
    FRecentlyUsedEntries->setMaximum(std::max(0, FStore->Get(u"LRUFilesMax", LRUFilesMaxDefault)));
    FRecentlyUsedEntries->setValue(FStore->Get(u"LRUFileCount", 0));
    FFollowNav->setChecked(FStore->Get(u"FollowNavigator", 0) != 0);
    FRenderSoft->setChecked(FStore->Get(u"RenderSoftware", 0) != 0);
    FHideUnlabeled->setChecked(FStore->Get(u"HideUnlabeled", 0) != 0);
    FAutoSelectNext->setChecked(FStore->Get(u"AutoSelectNext", 0) != 0);
    // Bit 0 is always set when written; the boxes show bits 1 to 4.
    const int32_t Items = FStore->Get(u"ItemFilter", 1);
    for (int Bit = 0; Bit < 4; ++Bit)
        FItemFilter[Bit]->setChecked((Items & (2 << Bit)) != 0);
    FResetViews = FStore->Get(u"ResetViews", 0) != 0;
    FResetViewsButton->setEnabled(!FResetViews);
    RefreshDataSets();
}

void TConfigDlg::FormClose(int Result) {
    if (Result != QDialog::Accepted)
        return;
    const int32_t AutoSave = FAutoSave->isChecked() ? FAutoSaveType->currentIndex() + 1 : 0;
    int32_t Items = 1;
    for (int Bit = 0; Bit < 4; ++Bit)
        Items |= FItemFilter[Bit]->isChecked() ? (2 << Bit) : 0;
    FStore->Set(u"BackupLevels", FBackupLevels->value());
    FStore->Set(u"AutoSave", AutoSave);
    FStore->Set(u"AutoSaveInterval", FAutoSaveInterval->value());
    FStore->Set(u"HideUnlabeled", FHideUnlabeled->isChecked() ? 1 : 0);
    FStore->Set(u"FollowNavigator", FFollowNav->isChecked() ? 1 : 0);
    FStore->Set(u"AutoSelectNext", FAutoSelectNext->isChecked() ? 1 : 0);
    FStore->Set(u"LRUFileList", FRecentlyUsed->isChecked() ? 1 : 0);
    FStore->Set(u"RenderSoftware", FRenderSoft->isChecked() ? 1 : 0);
    FStore->Set(u"ItemFilter", Items);
    FStore->Set(u"LRUFileCount", FRecentlyUsedEntries->value());
    FStore->Set(u"ResetViews", FResetViews ? 1 : 0);
    FStore->SetBackupDir(Vaqforms_ns::FromQString(FBackupPath->text()));
    FStore->Save();
}

void TConfigDlg::AutoSaveClick() {
    FAutoSaveType->setEnabled(FAutoSave->isChecked());
    if (FAutoSave->isChecked() && FAutoSaveType->currentIndex() < 0)
        FAutoSaveType->setCurrentIndex(0);
}

void TConfigDlg::Button1Click() {
    FBrowser.SetTitle(u"Select path for Backup files");
    FBrowser.SetFolder(Vaqforms_ns::FromQString(FBackupPath->text()));
    if (FBrowser.Execute(this))
        FBackupPath->setText(Vaqforms_ns::ToQString(FBrowser.Folder()));
}

void TConfigDlg::BtnResetViewsClick() {
    FResetViews = true;
    FResetViewsButton->setEnabled(false);
    Show(MsgInformation, u"You need to restarted Plexor to\nreset custom settings for all views.", u"O");
}

void TConfigDlg::SetDataSets(std::unique_ptr<IPXDataSets> DataSets) {
    FDataSets = std::move(DataSets);
    RefreshDataSets();
}

void TConfigDlg::RefreshDataSets() {
    FDBList->clear();
    FRows = FDataSets != nullptr ? FDataSets->List() : std::vector<TPXDataSetRow>();
    const uint32_t Active = FDataSets != nullptr ? FDataSets->ActiveVersion() : 0;
    for (const TPXDataSetRow& Set : FRows) {
        const QDateTime Created = QDateTime::fromSecsSinceEpoch(Set.Timestamp);
        new QTreeWidgetItem(FDBList,
                            {Vaqforms_ns::ToQString(Platform::Format(u"V%d.%d Rev %d", int32_t(Set.Version >> 24),
                                                                     int32_t((Set.Version >> 16) & 0xFF),
                                                                     int32_t(Set.Version & 0xFFFF))),
                             QLocale().toString(Created, QLocale::ShortFormat), Vaqforms_ns::ToQString(Set.Description),
                             Vaqforms_ns::ToQString(SourceText(Set.Source)),
                             Set.Version == Active ? QStringLiteral("Yes") : QString()});
    }
    const bool Have = FDataSets != nullptr;
    FExport->setEnabled(Have);
    FReload->setEnabled(Have);
    UpdateDataSetButtons();
}

bool TConfigDlg::SelectedVersion(uint32_t& Version) const {
    const QList<QTreeWidgetItem*> Selected = FDBList->selectedItems();
    const int Index = Selected.isEmpty() ? -1 : FDBList->indexOfTopLevelItem(Selected.front());
    if (Index < 0 || static_cast<size_t>(Index) >= FRows.size())
        return false;
    Version = FRows[size_t(Index)].Version;
    return true;
}

void TConfigDlg::UpdateDataSetButtons() {
    uint32_t Version = 0;
    const bool On = FDataSets != nullptr && SelectedVersion(Version) && Version != FDataSets->ActiveVersion();
    FActivate->setEnabled(On);
    FDelete->setEnabled(On);
}

void TConfigDlg::DBBoxSelect() {
    if (FDataSets == nullptr)
        return;
    const uint32_t Old = FDataSets->ActiveVersion();
    uint32_t Version = 0;
    if (!SelectedVersion(Version)) {
        RefreshDataSets();
        return;
    }
    if (DeviceCount && DeviceCount() > 0 &&
        Show(MsgWarning,
             u"Selecting another HW information base performs currently NO CONSISTENCY CHECKS on existing "
             u"devices!\n\nDo you want to continue?",
             u"YN") != AnswerYes)
        return;
    FDataSets->Select(Version);
    if (FDataSets->ActiveVersion() == Version) {
        if (DataSetChanged)
            DataSetChanged(Version);
        Show(MsgInformation, u"HWInfo Dataset was changed.", u"O");
    } else {
        FDataSets->Select(Old);
    }
    RefreshDataSets();
}

void TConfigDlg::BitBtn2Click() {
    uint32_t Version = 0;
    if (FDataSets == nullptr || !SelectedVersion(Version) || Version == FDataSets->ActiveVersion())
        return;
    if (Show(MsgConfirm, u"Do you want to remove the selected data set from the database?", u"YN") != AnswerYes)
        return;
    FDataSets->Delete(Version);
    RefreshDataSets();
}

void TConfigDlg::ExportBtnClick() {
    if (FDataSets == nullptr)
        return;
    // A file the user names (the dialog asks before one is replaced), written beside it and renamed over it.
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Save);
    Dialog->Options = Vaqforms_ns::SaveDialogOptions;
    Vaqforms_ns::PrepareFileDialog(*Dialog, 9, u"HWInfo.vhi");
    if (!Dialog->Execute())
        return;
    const std::filesystem::path Target(Dialog->FileName.ToUtf8());
    const auto Fail = [&Dialog] { Show(MsgError, u"Failed to write \"" + Dialog->FileName + u"\".", u"O"); };
    // Only a file is replaced: a folder, a device or a pipe of that name is left as it is.
    std::error_code Probe;
    const std::filesystem::file_status There = std::filesystem::symlink_status(Target, Probe);
    if (std::filesystem::exists(There) && !std::filesystem::is_regular_file(There) &&
        !std::filesystem::is_symlink(There)) {
        Fail();
        return;
    }
    std::filesystem::path Temporary;
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        Temporary = Target;
        Temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(Attempt);
        std::error_code Status;
        if (!std::filesystem::exists(std::filesystem::symlink_status(Temporary, Status)))
            break;
    }
    bool Written = FDataSets->WriteHWI(UnicodeString::FromUtf8(Temporary.string()));
    std::error_code Error;
    if (Written) {
        std::filesystem::rename(Temporary, Target, Error);
        Written = !Error;
    }
    if (!Written) {
        std::filesystem::remove(Temporary, Error);
        Fail();
    }
}

void TConfigDlg::ActReImportHWDB_XMLExecute() {
    if (FDataSets == nullptr)
        return;
    if (Show(MsgConfirm, u"Do you want to import Hardware Database from XML-sources as new active!", u"YN") !=
        AnswerYes)
        return;
    const TReloadBracket Bracket(u"ReLoad Hardware Database");
    if (FDataSets->ReImportXML()) {
        FDataSets->AfterImport();
        if (DataSetChanged)
            DataSetChanged(FDataSets->ActiveVersion());
        RefreshDataSets();
        return;
    }
    UnicodeString Joined;
    for (const UnicodeString& Message : FDataSets->Messages()) {
        if (!Joined.empty())
            Joined += u", ";
        Joined += Message;
    }
    const std::filesystem::path Folder(LogFolder.empty() ? Vaqinfo_ns::DefaultLogDirectory() : LogFolder.ToUtf8());
    const UnicodeString Log = UnicodeString::FromUtf8((Folder / "xml_reimport.log").string());
    FDataSets->SaveMessages(Log);
    Show(MsgError,
         Platform::Format(u"Failed to import Hardware Database from \"%s\"!\nError message/s:\n%s", u"XML sources",
                          Joined) +
             u"\n" + Log,
         u"O");
}

bool TConfigDlg::ShowPage(int32_t Page) {
    FPages->setCurrentIndex(Page >= 0 && Page < FPages->count() ? Page : 0);
    return exec() == QDialog::Accepted;
}

void InstallConfigDialog(TPXMainForm& Form) {
    TPXMainForm* Main = &Form;
    // The dialog as a tool window kept by the main window.
    class TDialogWindow final : public IPXToolWindow {
    public:
        explicit TDialogWindow(TConfigDlg* Dialog) : FDialog(Dialog) {}
        ~TDialogWindow() override { delete FDialog; }
        QWidget* Window() override { return FDialog; }

    private:
        TConfigDlg* FDialog;
    };
    WindowRegistry().Register(OptionsWindowName, [](QWidget* Owner) -> std::unique_ptr<IPXToolWindow> {
        auto* Owning = dynamic_cast<TPXMainForm*>(Owner);
        TPX5App* App = Owning != nullptr ? Owning->App() : nullptr;
        if (App == nullptr || App->GetSettings() == nullptr)
            return nullptr;
        const bool Special = EC_ns::GetECAppHiddenMode() > 0;
        auto* Dialog = new TConfigDlg(Owner, ConfigOptionsStore(*App->GetSettings()), Special);
        auto Window = std::make_unique<TDialogWindow>(Dialog);
        // The data sets are the process's database's, in every mode (the page shows only in a special mode).
        if (Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::GetHWInfoDBPtr())
            Dialog->SetDataSets(std::make_unique<THWDBDataSets>(*Database));
        Dialog->DeviceCount = [App]() -> int32_t {
            Pxd_ns::IPXProject* Project = App->GetCurrentProject();
            Bo_ns::IBOBaseVector* Devices = Project != nullptr ? Project->GetAllDeviceList() : nullptr;
            return Devices != nullptr ? static_cast<int32_t>(Devices->Size()) : 0;
        };
        Dialog->DataSetChanged = [App](uint32_t Version) {
            if (Pxd_ns::IPXProject* Project = App->GetCurrentProject())
                Project->HWInfoDataSetChanged(Version);
        };
        return Window;
    });
    Form.Hooks().OptionsPageCount = EC_ns::GetECAppHiddenMode() > 0 ? 5 : 4;
    Form.Hooks().ShowOptionsDialog = [Main](int32_t Page) {
        IPXToolWindow* Window = Main->ToolWindow(OptionsWindowName);
        auto* Dialog = Window != nullptr ? dynamic_cast<TConfigDlg*>(Window->Window()) : nullptr;
        return Dialog != nullptr && Dialog->ShowPage(Page);
    };
}

} // namespace Plexor_ns
