// TTreeFrm: the project tree frame of the main window: the project and its devices in the filterable tree through
// the project tree controller, the "Add ..." and "Remove" buttons, the tree's and the add button's menus bound to the
// controller's actions, the question before a device is removed, the clone dialog and the busy texts.
#pragma once

#include "BaseFrame.h"
#include "PXWindowRegistry.h"
#include "Platform/CustomAction.h"

#include "VAQPXLogic/Framework/ECInit.h"

#include <map>
#include <memory>

class QMenu;
class QPushButton;

namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVAQTreeViewControl;
} // namespace Vaqtree_ns

namespace Pxd_ns {
class TCtrlPXProjectTree;
}

namespace Plexor_ns {

class TPXMainForm;

// The clone dialog as the tree frame uses it (a window registered as "TCloneStartFrm" that offers it).
class IPXCloneDialog {
public:
    virtual ~IPXCloneDialog() = default;
    // The console the clones are made of.
    virtual void SetDraft(Bo_ns::IBlockObject* Device) = 0;
    // Shows the dialog modally; true when it was closed with OK.
    virtual bool Execute() = 0;
    virtual int32_t NumberOfDevices() = 0;
    virtual Bo_ns::IBlockObject* Draft() = 0;
};

inline constexpr const char16_t* CloneDialogName = u"TCloneStartFrm";

// The frame's own data, made with it.
struct TTreeFrmData {
    // The busy text shown while a controller action runs, by its action id.
    std::map<int32_t, UnicodeString> BusyTexts;
};

class TTreeFrm : public TBaseFrame {
public:
    explicit TTreeFrm(QWidget* Owner = nullptr);
    ~TTreeFrm() override;

    // The frame made and after its construction.
    static TTreeFrm* Create(QWidget* Owner);

    // Clear: the controller without context (a project change begins); else the active project's root.
    void ProjectChange(bool Clear);
    // Queues a new look of the object's row (a device replaced from a file).
    void RefreshObject(Bo_ns::IBlockObject* Object);
    // The first object selected in the tree; null.
    Bo_ns::IBlockObject* GetSelectedObject();
    // The application navigated to the object: the row of its device (or of the project) is selected.
    void NavigateTo(Bo_ns::IBlockObject* Object);
    // Pops the add menu up with its top-left at the lower-left corner of the add button.
    void AddObjectExecute();

    Pxd_ns::TCtrlPXProjectTree& Controller() noexcept { return *FController; }
    Vaqtree_ns::TVTFilterableStringTree* Tree() const noexcept { return FTree; }
    QMenu* PopupMenuTree() const noexcept { return FMenuTree; }
    QMenu* PopupMenuAdd() const noexcept { return FMenuAdd; }
    QPushButton* AddButton() const noexcept { return FAddButton; }
    QPushButton* RemoveButton() const noexcept { return FRemoveButton; }
    // The busy text shown now; empty when none.
    const UnicodeString& BusyText() const noexcept { return FBusyText; }
    bool EnabledOnce() const noexcept { return FEnabledOnce; }

protected:
    void DoEnable() override { FEnabledOnce = true; }
    void DoDisable() override {}

private:
    void BuildMenus();
    void BindItems();
    bool BeforeAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters);
    void ActionState(uint8_t State, int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters);
    void BeginBusy(const UnicodeString& Text);
    void EndBusy();

    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FViewControl;
    EC_ns::TVAQEditCtrlBaseInit FInit;
    std::unique_ptr<Pxd_ns::TCtrlPXProjectTree> FController;
    QMenu* FMenuTree = nullptr;
    QMenu* FMenuAdd = nullptr;
    QPushButton* FAddButton = nullptr;
    QPushButton* FRemoveButton = nullptr;
    Platform::TActionList FActions;
    std::unique_ptr<TTreeFrmData> FData;
    UnicodeString FBusyText;
    std::unique_ptr<IPXToolWindow> FCloneDialog;
    bool FEnabledOnce = false;
};

// Makes the tree frame in the main window's project panel, hands it to the window (as "TTreeFrm": the project
// changes reach it), answers the window's selected object with the tree's, and enables it with the active project.
TTreeFrm* InstallTreeFrame(TPXMainForm& Form);

} // namespace Plexor_ns
