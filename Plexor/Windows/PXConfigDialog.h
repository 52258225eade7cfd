// TConfigDlg: the options dialog: project file saving, the recent-files list, view behaviour, sources, the product
// filter and, in a special mode, the hardware-database data sets; it reads the settings when shown and writes them
// back and saves them only on OK.
#pragma once

#include "Components/Controls/Qt/BrowseFoldersDialog.h"
#include "Platform/UnicodeString.h"

#include <QDialog>

#include <memory>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace Plexor_ns {

class TPXConfig;
class TPXMainForm;

// The settings as the dialog reads and writes them (the program's configuration object, or a test's record).
class IPXOptionsStore {
public:
    virtual ~IPXOptionsStore() = default;
    virtual int32_t Get(std::u16string_view Name, int32_t Default) = 0;
    virtual void Set(std::u16string_view Name, int32_t Value) = 0;
    virtual UnicodeString GetBackupDir() = 0;
    virtual void SetBackupDir(const UnicodeString& Folder) = 0;
    virtual bool Save() = 0;
};

// The store on the program's configuration object.
std::unique_ptr<IPXOptionsStore> ConfigOptionsStore(TPXConfig& Config);

class TConfigDlg : public QDialog {
public:
    // Special: the application's hidden mode is above 0 (the beta box and the hardware-database page shown).
    TConfigDlg(QWidget* Owner, std::unique_ptr<IPXOptionsStore> Store, bool Special);
    ~TConfigDlg() override;

    // Loads the settings into the controls (what showing the dialog does).
    void FormShow();
    // OK: writes the settings in their order and saves them; otherwise nothing.
    void FormClose(int Result);
    void AutoSaveClick();
    void Button1Click();
    void BtnResetViewsClick();
    // Shows the page (0 for one beyond the last) modally; true when closed with OK.
    bool ShowPage(int32_t Page);

    QTabWidget* Pages() const noexcept { return FPages; }
    Vaqdialogs_ns::TBrowseFoldersDialog& Browser() noexcept { return FBrowser; }

protected:
    void showEvent(QShowEvent* Event) override;
    void done(int Result) override;

private:
    std::unique_ptr<IPXOptionsStore> FStore;
    bool FSpecial;
    bool FResetViews = false;
    QTabWidget* FPages = nullptr;
    QCheckBox* FAutoSave = nullptr;
    QComboBox* FAutoSaveType = nullptr;
    QSpinBox* FAutoSaveInterval = nullptr;
    QSpinBox* FBackupLevels = nullptr;
    QLineEdit* FBackupPath = nullptr;
    QCheckBox* FRecentlyUsed = nullptr;
    QSpinBox* FRecentlyUsedEntries = nullptr;
    QCheckBox* FFollowNav = nullptr;
    QPushButton* FResetViewsButton = nullptr;
    QCheckBox* FRenderSoft = nullptr;
    QCheckBox* FHideUnlabeled = nullptr;
    QCheckBox* FAutoSelectNext = nullptr;
    QCheckBox* FItemFilter[4] = {};
    QWidget* FHWDBPage = nullptr;
    Vaqdialogs_ns::TBrowseFoldersDialog FBrowser;
};

// Registers the dialog as the first tool window and gives the main window its options command.
void InstallConfigDialog(TPXMainForm& Form);

} // namespace Plexor_ns
