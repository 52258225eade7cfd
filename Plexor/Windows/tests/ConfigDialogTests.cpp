// Tests of the options dialog with a recording store: the settings shown, the order of the writes on OK, nothing on
// Cancel, the values of the auto save and the product filter, the spins' ranges, the backup folder's browser, the
// "Reset Views" flag, and the main window's options command.
#include "Plexor/Windows/PXConfigDialog.h"

#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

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
    EXPECT_EQ(Dialog->Pages()->count(), 5);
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

} // namespace configdialogtests
