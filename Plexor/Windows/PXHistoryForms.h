// THistoryFrm and TValidationForm: the project's diary with the note the user saves into it, and the hardware-database
// coverage of the project; each shows its controller in a tree. InstallProjectViewWindows gives the main window these
// and the statistics window.
#pragma once

#include "Plexor/ECContainerPX5.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include "Platform/CustomAction.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVAQTreeViewControl;
} // namespace Vaqtree_ns

namespace Pxd_ns {
class IPXProject;
class TEditControllerHistoryEdit;
class TEditControllerValidation;
} // namespace Pxd_ns

namespace Plexor_ns {

class TPXMainForm;

class THistoryFrm : public QDialog {
public:
    explicit THistoryFrm(QWidget* Owner = nullptr);
    ~THistoryFrm() override;

    // The controller takes the project's diary while it is on; no project, or the controller off: no context.
    void SetProject(Pxd_ns::IPXProject* Project);

    Pxd_ns::TEditControllerHistoryEdit& Controller() noexcept { return *FController; }
    Vaqtree_ns::TVTFilterableStringTree* Tree() const noexcept { return FTree; }
    QPlainTextEdit* Memo() const noexcept { return FMemo; }
    // What the window says about the note's length (hidden while the note is far below its capacity).
    QLabel* NoteLimit() const noexcept { return FNoteLimit; }
    // The characters of a note the diary keeps, and how near to that the window starts to count down.
    static constexpr qsizetype NoteCapacity = 4096;
    static constexpr qsizetype NoteWarnLeft = 200;
    Platform::TCustomAction* CloseActn() const noexcept { return FClose; }
    Platform::TCustomAction* ClipboardActn() const noexcept { return FClipboard; }
    Platform::TCustomAction* LockActn() const noexcept { return FLock; }

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void UpdateNoteLimit();
    // The window's modal result 1.
    void CloseActnExecute();
    // The selected history entries to the clipboard.
    void ClipboardActnExecute();
    void LockActnUpdate();
    void LockActnExecute();
    bool BeforeAction(int32_t ActionID);

    TVAQECContainerPX5 FContainer;
    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FViewControl;
    EC_ns::TVAQEditCtrlBaseInit FInit;
    std::unique_ptr<Pxd_ns::TEditControllerHistoryEdit> FController;
    QPlainTextEdit* FMemo = nullptr;
    QLabel* FNoteLimit = nullptr;
    Platform::TActionList FActions;
    Platform::TCustomAction* FClose = nullptr;
    Platform::TCustomAction* FClipboard = nullptr;
    Platform::TCustomAction* FLock = nullptr;
    int32_t FLastRow = -1;
};

class TValidationForm : public QDialog {
public:
    explicit TValidationForm(QWidget* Owner = nullptr);
    ~TValidationForm() override;

    // The controller's context: the project's root, or nothing.
    void SetProject(Pxd_ns::IPXProject* Project);
    // The active project's root again: the tree is rebuilt.
    void RefreshClick();
    // The check button's state, kept in the controller's option flag.
    void ToolButton2Click(bool Down);

    Pxd_ns::TEditControllerValidation& Controller() noexcept { return *FController; }
    Vaqtree_ns::TVTFilterableStringTree* Tree() const noexcept { return FTree; }

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    TVAQECContainerPX5 FContainer;
    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FViewControl;
    EC_ns::TVAQEditCtrlBaseInit FInit;
    std::unique_ptr<Pxd_ns::TEditControllerValidation> FController;
};

// Registers the start-up diary window, and binds "History ..." (a new diary window shown modally and freed), the
// coverage command and "Project Statistics" (each window made on first use and kept by the main window).
void InstallProjectViewWindows(TPXMainForm& Form);

} // namespace Plexor_ns
