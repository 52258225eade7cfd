// Tests of the options dialog with a recording store: the settings shown, the order of the writes on OK, nothing on
// Cancel, the values of the auto save and the product filter, the spins' ranges, the backup folder's browser, the
// "Reset Views" flag, and the main window's options command.
#include "Plexor/Windows/PXConfigDialog.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Core/Forms/Screens.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Registry.h"
#include "Plexor/PX5App.h"
#include "Plexor/PXConfig.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Properties/VAQPropertyInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace configdialogtests {

namespace {

using namespace Plexor_ns;

struct TRecord {
    std::map<std::u16string, int32_t> Values;
    UnicodeString BackupDir;
    std::vector<std::u16string> Writes; // in order; "Save" for the save
};

class TRecordingStore final : public IPXOptionsStore {
public:
    explicit TRecordingStore(TRecord& Record) : R(Record) {}
    int32_t Get(std::u16string_view Name, int32_t Default) override {
        const auto Found = R.Values.find(std::u16string(Name));
        return Found != R.Values.end() ? Found->second : Default;
    }
    void Set(std::u16string_view Name, int32_t Value) override {
        R.Values[std::u16string(Name)] = Value;
        R.Writes.emplace_back(Name);
    }
    UnicodeString GetBackupDir() override { return R.BackupDir; }
    void SetBackupDir(const UnicodeString& Folder) override {
        R.BackupDir = Folder;
        R.Writes.emplace_back(u"BackupDir");
    }
    bool Save() override {
        R.Writes.emplace_back(u"Save");
        return true;
    }

private:
    TRecord& R;
};

struct ConfigDialog : apptest::TAppFixture {
    mainwindowtest::TScriptedMessages Messages;
    TRecord Record;

    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override {
        // The registry is the process's: the next tests find it as it was.
        WindowRegistry().Unregister(OptionsWindowName);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        apptest::TAppFixture::TearDown();
    }
    std::unique_ptr<TConfigDlg> Make(bool Special = false) {
        auto Dialog = std::make_unique<TConfigDlg>(nullptr, std::make_unique<TRecordingStore>(Record), Special);
        Dialog->FormShow();
        return Dialog;
    }
    template <class T>
    static T* Child(TConfigDlg& Dialog, const char* Name) {
        return Dialog.findChild<T*>(QString::fromLatin1(Name));
    }
};

} // namespace

TEST_F(ConfigDialog, ShowsTheSettingsAndWritesThemInOrderOnOKOnly) {
    Record.Values = {{u"AutoSave", 2},       {u"AutoSaveInterval", 7}, {u"BackupLevels", 3},   {u"LRUFileList", 0},
                     {u"LRUFileCount", 9},   {u"FollowNavigator", 1},  {u"RenderSoftware", 1}, {u"HideUnlabeled", 1},
                     {u"AutoSelectNext", 1}, {u"ItemFilter", 0x0B},    {u"ResetViews", 0}};
    Record.BackupDir = u"/backups";
    auto Dialog = Make();
    EXPECT_EQ(Dialog->size(), QSize(450, 330));
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Plexor Configuration"));
    EXPECT_TRUE(Child<QCheckBox>(*Dialog, "AutoSave")->isChecked());
    EXPECT_EQ(Child<QComboBox>(*Dialog, "CbxAutoSaveType")->currentText(), QStringLiteral("Recovery File"));
    EXPECT_EQ(Child<QSpinBox>(*Dialog, "AutoSaveInterval")->value(), 7);
    EXPECT_EQ(Child<QSpinBox>(*Dialog, "BackupLevels")->value(), 3);
    EXPECT_EQ(Child<QLineEdit>(*Dialog, "EditBackupPath")->text(), QStringLiteral("/backups"));
    EXPECT_FALSE(Child<QCheckBox>(*Dialog, "RecentlyUsed")->isChecked());
    EXPECT_EQ(Child<QSpinBox>(*Dialog, "RecentlyUsedEntries")->value(), 9);
    EXPECT_TRUE(Child<QCheckBox>(*Dialog, "FollowNavBox")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*Dialog, "RenderSoftBox")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*Dialog, "HideUnlabeled")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*Dialog, "AutoSelectNextBox")->isChecked());
    // 0x0B: bit 0 ignored, bits 1 and 3.
    EXPECT_TRUE(Child<QCheckBox>(*Dialog, "CBItemFilter1")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*Dialog, "CBItemFilter2")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*Dialog, "CBItemFilter3")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*Dialog, "CBItemFilter4")->isChecked());

    Dialog->FormClose(QDialog::Rejected);
    EXPECT_TRUE(Record.Writes.empty());
    Dialog->FormClose(QDialog::Accepted);
    EXPECT_EQ(Record.Writes,
              (std::vector<std::u16string>{u"BackupLevels", u"AutoSave", u"AutoSaveInterval", u"HideUnlabeled",
                                           u"FollowNavigator", u"AutoSelectNext", u"LRUFileList", u"RenderSoftware",
                                           u"ItemFilter", u"LRUFileCount", u"ResetViews", u"BackupDir", u"Save"}));
    EXPECT_EQ(Record.Values[u"AutoSave"], 2);
    EXPECT_EQ(Record.Values[u"ItemFilter"], 0x0B);
    EXPECT_EQ(Record.Values[u"LRUFileCount"], 9);
}

TEST_F(ConfigDialog, ValuesOfAutoSaveFilterSpinsAndBrowser) {
    Record.Values = {{u"AutoSave", 0},       {u"ItemFilter", 0x11}, {u"LRUFilesMax", 20},
                     {u"LRUFileCount", 500}, {u"BackupLevels", -4}, {u"AutoSaveInterval", 1000}};
    Record.BackupDir = UnicodeString(65536, u'd') + u"\nx";
    auto Dialog = Make();
    auto* AutoSave = Child<QCheckBox>(*Dialog, "AutoSave");
    auto* Type = Child<QComboBox>(*Dialog, "CbxAutoSaveType");
    EXPECT_FALSE(Type->isEnabled());
    // Out of range: clamped into the spins; the entries stop at "LRUFilesMax".
    EXPECT_EQ(Child<QSpinBox>(*Dialog, "RecentlyUsedEntries")->value(), 20);
    EXPECT_EQ(Child<QSpinBox>(*Dialog, "BackupLevels")->value(), 0);
    EXPECT_EQ(Child<QSpinBox>(*Dialog, "AutoSaveInterval")->value(), 100);
    Child<QSpinBox>(*Dialog, "RecentlyUsedEntries")->stepUp();
    EXPECT_EQ(Child<QSpinBox>(*Dialog, "RecentlyUsedEntries")->value(), 20);
    // Without the special mode: the beta box and the hardware page are not shown; bit 4 is kept as shown.
    EXPECT_TRUE(Child<QCheckBox>(*Dialog, "CBItemFilter4")->isHidden());
    EXPECT_EQ(Dialog->Pages()->count(), 4);
    Type->setCurrentIndex(1);
    Dialog->FormClose(QDialog::Accepted);
    EXPECT_EQ(Record.Values[u"AutoSave"], 0) << "off whatever the type";
    EXPECT_EQ(Record.Values[u"ItemFilter"], 0x11);
    EXPECT_EQ(Record.BackupDir.size(), 65538u);

    // Switched on with no type: "Project File", 1; no filter box: 1; all four: 0x1F.
    Record.Values[u"ItemFilter"] = 1;
    Dialog->FormShow();
    Type->setCurrentIndex(-1);
    AutoSave->click();
    EXPECT_TRUE(Type->isEnabled());
    EXPECT_EQ(Type->currentText(), QStringLiteral("Project File"));
    Dialog->FormClose(QDialog::Accepted);
    EXPECT_EQ(Record.Values[u"AutoSave"], 1);
    EXPECT_EQ(Record.Values[u"ItemFilter"], 1);
    for (const char* Name : {"CBItemFilter1", "CBItemFilter2", "CBItemFilter3", "CBItemFilter4"})
        Child<QCheckBox>(*Dialog, Name)->setChecked(true);
    Dialog->FormClose(QDialog::Accepted);
    EXPECT_EQ(Record.Values[u"ItemFilter"], 0x1F);

    // The browser opens at the edit's text under its title; its choice fills the edit, a cancel keeps it.
    Child<QLineEdit>(*Dialog, "EditBackupPath")->setText(QStringLiteral("/old"));
    Vaqdialogs_ns::TBrowseRequest Asked;
    std::optional<UnicodeString> Answer = UnicodeString(u"/new");
    Dialog->Browser().Chooser = [&](const Vaqdialogs_ns::TBrowseRequest& Request) {
        Asked = Request;
        return Answer;
    };
    Child<QPushButton>(*Dialog, "Button1")->click();
    EXPECT_EQ(Asked.Title, u"Select path for Backup files");
    EXPECT_EQ(Asked.Folder, u"/old");
    EXPECT_EQ(Child<QLineEdit>(*Dialog, "EditBackupPath")->text(), QStringLiteral("/new"));
    Answer.reset();
    Child<QPushButton>(*Dialog, "Button1")->click();
    EXPECT_EQ(Child<QLineEdit>(*Dialog, "EditBackupPath")->text(), QStringLiteral("/new"));
}

TEST_F(ConfigDialog, ResetViewsStaysOffOnceStored) {
    auto Dialog = Make(true);
    EXPECT_FALSE(Child<QCheckBox>(*Dialog, "CBItemFilter4")->isHidden());
    ASSERT_EQ(Dialog->Pages()->count(), 5);
    // One picture per page in the special mode.
    const char* Names[] = {"files", "view", "sources", "product-filter", "hardware-database"};
    for (int Page = 0; Page < 5; ++Page) {
        Dialog->Pages()->setCurrentIndex(Page);
        qttest::SaveScreenshot(*Dialog, QStringLiteral("options-%1").arg(QString::fromLatin1(Names[Page])));
    }
    Dialog->Pages()->setCurrentIndex(0);
    auto* Button = Child<QPushButton>(*Dialog, "BtnResetViews");
    EXPECT_TRUE(Button->isEnabled());
    Button->click();
    EXPECT_FALSE(Button->isEnabled());
    ASSERT_EQ(Messages.Ids(), std::vector<uint32_t>{0x8002002au});
    EXPECT_EQ(Messages.Texts[0], "You need to restarted Plexor to\nreset custom settings for all views.");
    // Cancel: the flag is not stored and the next showing offers the button again.
    Dialog->FormClose(QDialog::Rejected);
    Dialog->FormShow();
    EXPECT_TRUE(Button->isEnabled());
    Button->click();
    Dialog->FormClose(QDialog::Accepted);
    EXPECT_EQ(Record.Values[u"ResetViews"], 1);
    Dialog->FormShow();
    EXPECT_FALSE(Button->isEnabled());
}

TEST_F(ConfigDialog, TheMainWindowAppliesTheOptionsAfterOKOnly) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        InstallConfigDialog(Form);
        Form.CreateToolWindows();
        IPXToolWindow* Window = Form.ToolWindow(OptionsWindowName);
        EXPECT_NE(Window, nullptr);
        if (Window == nullptr)
            return 1;
        auto* Dialog = static_cast<TConfigDlg*>(Window->Window());
        App.GetSettings()->SetSettings(u"BackupLevels", 2);
        // Cancel: the setting as it was.
        QTimer::singleShot(0, Dialog, [Dialog] {
            Dialog->findChild<QSpinBox*>(QStringLiteral("BackupLevels"))->setValue(9);
            Dialog->reject();
        });
        Form.ShowOptions(1);
        EXPECT_EQ(Dialog->Pages()->currentIndex(), 1);
        EXPECT_EQ(App.GetSettings()->GetSettings(u"BackupLevels", 0), 2);
        QTimer::singleShot(0, Dialog, [Dialog] {
            Dialog->findChild<QSpinBox*>(QStringLiteral("BackupLevels"))->setValue(9);
            Dialog->accept();
        });
        Form.ShowOptions(99);
        EXPECT_EQ(Dialog->Pages()->currentIndex(), 0);
        EXPECT_EQ(App.GetSettings()->GetSettings(u"BackupLevels", 0), 9);
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

// "Reset Views" through the program's settings store: after OK and a restart the main window comes up at its default
// place and the layouts are gone, while the other settings and the recent files stay.
TEST_F(ConfigDialog, ResetViewsTakesEffectAtTheNextStart) {
    apptest::TWatchdog Watchdog;
    Vaqforms_ns::TVAQFakeScreens One({{0, 0, 1920, 1080}});
    const QRect Default(410, 165, 1100, 750);
    // The run before: the window's place and the layouts stored, the reset asked for in the dialog.
    {
        Bo_ns::InitPropertyInfo();
        {
            TPXConfig Settings;
            Settings.Load();
            TPXMainForm Form;
            Form.SetScreens(&One);
            Form.SetPlacement({200, 120, 1200, 920, 0});
            Settings.SaveFormPlacement(Form);
            Settings.SaveHeaderLayout(u"TreeFrame.Tree", u"1,200;2,80");
            Settings.SaveControlLayout(u"TreeFrame.Splitter", {120, 400, 0, 0});
            Settings.SetSettings(u"BackupLevels", 3);
            Settings.SetSettings(u"LRUFileCount", 5);
            Settings.AddRecentFile(u"/projects/a.vp9");
            // Read back as a start reads it: the test would pass on a store that kept nothing.
            Form.SetPlacement({});
            Settings.RestoreFormPlacement(Form, 1100, 750, 410, 165);
            EXPECT_EQ(Form.geometry(), QRect(200, 120, 1000, 800));
            TConfigDlg Dialog(nullptr, ConfigOptionsStore(Settings), false);
            Dialog.FormShow();
            Child<QPushButton>(Dialog, "BtnResetViews")->click();
            Dialog.FormClose(QDialog::Accepted);
            EXPECT_EQ(Settings.GetSettings(u"ResetViews", 0), 1);
            // Nothing is removed in this run.
            UnicodeString Header;
            EXPECT_TRUE(Settings.RestoreHeaderLayout(u"TreeFrame.Tree", Header));
        }
        Bo_ns::DeinitPropertyInfo();
    }

    TPXMainForm Form;
    Form.SetScreens(&One);
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        Form.FinishStart();
        TPXConfig& Settings = *App.GetSettings();
        Form.FormShow();
        EXPECT_EQ(Form.geometry(), Default);
        UnicodeString Header;
        TPXControlLayout Layout;
        EXPECT_FALSE(Settings.RestoreHeaderLayout(u"TreeFrame.Tree", Header));
        EXPECT_FALSE(Settings.RestoreControlLayout(u"TreeFrame.Splitter", Layout));
        EXPECT_EQ(Settings.GetSettings(u"ResetViews", 1), 0);
        EXPECT_EQ(Settings.GetSettings(u"BackupLevels", 0), 3);
        EXPECT_EQ(Settings.GetRecentFiles(), std::vector<UnicodeString>{u"/projects/a.vp9"});
        return 0;
    });
    EXPECT_EQ(Code, 0);
    // The flag is cleared in the store too, so the start after this one resets nothing.
    Platform::TRegistry Store(Platform::TRegAccess::Read);
    ASSERT_TRUE(Store.OpenKeyReadOnly(UnicodeString(kPXConfigKey)));
    EXPECT_EQ(Store.ReadInteger(u"ResetViews"), 0);
}

namespace {

struct TDataSetsDouble final : IPXDataSets {
    std::vector<TPXDataSetRow> Rows;
    uint32_t Active = 0;
    bool Refuse = false;
    bool ImportFails = false;
    bool ImportThrows = false;
    std::vector<std::string> Calls;
    std::filesystem::path Written;

    std::vector<TPXDataSetRow> List() override { return Rows; }
    uint32_t ActiveVersion() override { return Active; }
    bool Select(uint32_t Version) override {
        Calls.push_back("Select " + std::to_string(Version));
        if (!Refuse || Version == 1)
            Active = Version;
        return true;
    }
    bool Delete(uint32_t Version) override {
        Calls.push_back("Delete " + std::to_string(Version));
        std::erase_if(Rows, [Version](const TPXDataSetRow& R) { return R.Version == Version; });
        return true;
    }
    bool ReImportXML() override {
        Calls.push_back("ReImportXML");
        if (ImportThrows)
            throw std::runtime_error("import broke");
        return !ImportFails;
    }
    bool AfterImport() override {
        Calls.push_back("AfterImport");
        return true;
    }
    std::vector<UnicodeString> Messages() override { return {u"first", u"second"}; }
    bool SaveMessages(const UnicodeString& FileName) override {
        Calls.push_back("SaveMessages " + FileName.ToUtf8());
        return true;
    }
    bool WriteHWI(const UnicodeString& FileName) override {
        Written = FileName.ToUtf8();
        std::ofstream(Written) << "new";
        return true;
    }
};

} // namespace

TEST_F(ConfigDialog, DataSetsListedActivatedDeletedExportedAndReloaded) {
    auto Dialog = Make(true);
    auto Owned = std::make_unique<TDataSetsDouble>();
    TDataSetsDouble& Sets = *Owned;
    Sets.Rows = {{1, 0, 1, u"built in"}, {0x0A020003, 0, 3, UnicodeString(65536, u'x')}, {3, 0, 9, u"other"}};
    Sets.Active = 1;
    Dialog->SetDataSets(std::move(Owned));
    int32_t Devices = 2;
    std::vector<uint32_t> Told;
    Dialog->DeviceCount = [&] { return Devices; };
    Dialog->DataSetChanged = [&](uint32_t Version) { Told.push_back(Version); };
    QTreeWidget* List = Dialog->DataSetList();
    ASSERT_EQ(List->topLevelItemCount(), 3);
    EXPECT_EQ(List->columnWidth(0), 75);
    EXPECT_EQ(List->topLevelItem(1)->text(0), QStringLiteral("V10.2 Rev 3"));
    EXPECT_EQ(List->topLevelItem(0)->text(3), QStringLiteral("Plexor"));
    EXPECT_EQ(List->topLevelItem(1)->text(3), QStringLiteral("XML Files"));
    EXPECT_EQ(List->topLevelItem(2)->text(3), QStringLiteral("(no info)"));
    EXPECT_EQ(List->topLevelItem(0)->text(4), QStringLiteral("Yes"));
    auto* Activate = Child<QPushButton>(*Dialog, "DBBox");
    auto* Delete = Child<QPushButton>(*Dialog, "BitBtn2");
    EXPECT_FALSE(Activate->isEnabled());
    List->topLevelItem(0)->setSelected(true);
    EXPECT_FALSE(Activate->isEnabled()) << "the active set";
    List->clearSelection();
    List->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(Activate->isEnabled());
    EXPECT_TRUE(Delete->isEnabled());

    // Devices: the consistency warning; No changes nothing.
    Messages.Answers = {{0x20020000, 7}};
    Activate->click();
    EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0x20020000u});
    EXPECT_EQ(Sets.Active, 1u);
    // Refused by the database: the old set active again.
    Sets.Refuse = true;
    Messages.Answers = {{0x20020000, 6}};
    Activate->click();
    EXPECT_EQ(Sets.Active, 1u);
    EXPECT_TRUE(Told.empty());
    // Yes: activated, the project told, the information.
    Sets.Refuse = false;
    Messages.Shown.clear();
    List->topLevelItem(1)->setSelected(true);
    Activate->click();
    EXPECT_EQ(Sets.Active, 0x0A020003u);
    EXPECT_EQ(Told, std::vector<uint32_t>{0x0A020003u});
    EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x20020000u, 0x8002002au}));
    EXPECT_EQ(Messages.Texts.back(), "HWInfo Dataset was changed.");
    // An empty project: no question.
    Devices = 0;
    Messages.Shown.clear();
    List->topLevelItem(0)->setSelected(true);
    Activate->click();
    EXPECT_EQ(Sets.Active, 1u);
    EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0x8002002au});

    // Delete: the question, gone, the list refreshed.
    List->topLevelItem(2)->setSelected(true);
    Messages.Answers = {{0x60020000, 6}};
    Delete->click();
    EXPECT_EQ(Sets.Calls.back(), "Delete 3");
    EXPECT_EQ(List->topLevelItemCount(), 2);

    // Export: the save dialog of its kind, the file through a temporary one.
    vaqtest::TTempDir Dir;
    const std::filesystem::path Base(Dir.path);
    const std::filesystem::path Target = Base / "db.vhi";
    std::ofstream(Target) << "old";
    auto Script = std::make_shared<Vaqforms_ns::TVAQScriptedFileDialog::TScript>();
    Script->FileName = UnicodeString::FromUtf8(Target.string());
    auto Previous = Vaqforms_ns::SetFileDialogFactory([Script](Vaqforms_ns::TFileDialogKind Kind) {
        return std::make_unique<Vaqforms_ns::TVAQScriptedFileDialog>(Kind, Script);
    });
    Child<QPushButton>(*Dialog, "ExportBtn")->click();
    Vaqforms_ns::SetFileDialogFactory(Previous);
    ASSERT_EQ(Script->Given.size(), 1u);
    EXPECT_EQ(Script->Given[0].Kind, Vaqforms_ns::TFileDialogKind::Save);
    EXPECT_NE(Sets.Written, Target);
    EXPECT_EQ(Sets.Written.parent_path(), Target.parent_path());
    std::ifstream In(Target);
    std::string Content;
    In >> Content;
    EXPECT_EQ(Content, "new");
    EXPECT_FALSE(std::filesystem::exists(Sets.Written));

    // ReLoad: a failure shows the joined messages and the log's path in the log folder; a throw ends the bracket.
    Dialog->LogFolder = UnicodeString::FromUtf8(Base.string());
    Sets.ImportFails = true;
    Messages.Shown.clear();
    Messages.Answers = {{0x60020000, 6}};
    Child<QPushButton>(*Dialog, "BtnReload")->click();
    EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x60020000u, 0xa0020032u}));
    EXPECT_NE(Messages.Texts.back().find("first, second"), std::string::npos);
    EXPECT_NE(Messages.Texts.back().find((Base / "xml_reimport.log").string()), std::string::npos);
    EXPECT_EQ(Sets.Calls.back(), "SaveMessages " + (Base / "xml_reimport.log").string());
    Sets.ImportThrows = true;
    EXPECT_THROW(Dialog->ActReImportHWDB_XMLExecute(), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Sets.ImportThrows = false;
    Sets.ImportFails = false;
    Told.clear();
    Dialog->ActReImportHWDB_XMLExecute();
    EXPECT_EQ(Told.size(), 1u);
}

} // namespace configdialogtests
