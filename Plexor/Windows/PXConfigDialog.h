// TConfigDlg: the options dialog: project file saving, the recent-files list, view behaviour, sources, the product
// filter and, in a special mode, the hardware-database data sets; it reads the settings when shown and writes them
// back and saves them only on OK.
#pragma once

#include "Components/Controls/Qt/BrowseFoldersDialog.h"
#include "Platform/UnicodeString.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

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

// One data set of the hardware database as the dialog lists it.
struct TPXDataSetRow {
    uint32_t Version = 0;
    uint32_t Timestamp = 0; // the file date, seconds since 1970
    uint32_t Source = 0;
    UnicodeString Description;
};

// The hardware database's data-set operations the dialog uses (the "VAQHWDB" service, or a test's double).
class IPXDataSets {
public:
    virtual ~IPXDataSets() = default;
    virtual std::vector<TPXDataSetRow> List() = 0;
    virtual uint32_t ActiveVersion() = 0;
    virtual bool Select(uint32_t Version) = 0;
    virtual bool Delete(uint32_t Version) = 0;
    // Imports the XML sources as a new data set; AfterImport then makes it the active one and tells the database's
    // clients.
    virtual bool ReImportXML() = 0;
    virtual bool AfterImport() = 0;
    virtual std::vector<UnicodeString> Messages() = 0;
    virtual bool SaveMessages(const UnicodeString& FileName) = 0;
    virtual bool WriteHWI(const UnicodeString& FileName) = 0;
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

    // The data sets of the hardware page (none: its buttons stay off); the devices of the open project, asked
    // before another data set is activated; the project told of a changed data set.
    void SetDataSets(std::unique_ptr<IPXDataSets> DataSets);
    std::function<int32_t()> DeviceCount;
    std::function<void(uint32_t Version)> DataSetChanged;
    void RefreshDataSets();
    void DBBoxSelect();
    void BitBtn2Click();
    void ExportBtnClick();
    void ActReImportHWDB_XMLExecute();
    // The folder "xml_reimport.log" goes into (the log folder unless a test sets one).
    UnicodeString LogFolder;

    QTabWidget* Pages() const noexcept { return FPages; }
    QTreeWidget* DataSetList() const noexcept { return FDBList; }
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
    QTreeWidget* FDBList = nullptr;
    QPushButton* FActivate = nullptr;
    QPushButton* FDelete = nullptr;
    QPushButton* FExport = nullptr;
    QPushButton* FReload = nullptr;
    std::unique_ptr<IPXDataSets> FDataSets;
    std::vector<TPXDataSetRow> FRows;
    void UpdateDataSetButtons();
    // The version of the selected row; false without one.
    bool SelectedVersion(uint32_t& Version) const;
    Vaqdialogs_ns::TBrowseFoldersDialog FBrowser;
};

// Registers the dialog as the first tool window and gives the main window its options command.
void InstallConfigDialog(TPXMainForm& Form);

} // namespace Plexor_ns
