// TVAQPotFrm: the frame of the "Potentiometers/Encoders" picker: the pots of the devices in a tree that the pot tree
// controller fills and drives, "Assign" to give the chosen pot to the target link field, and the follow switch. The
// frame hands each target to the controller, which keeps it. TVAQPotSourceFrm is the tool window that holds it.
#pragma once

#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"
#include "VAQPXLogic/Pots/PotsControllerKinds.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;

namespace EC_ns {
class IVAQEC_Container;
class IVAQEditControllerFactory;
class TVAQEditControllerBase;
class TVAQEditCtrlBaseInit;
} // namespace EC_ns
namespace Pxd_ns {
class IPotID;
class TCtrlPotSourceTree;
} // namespace Pxd_ns
namespace Vaqapp {
struct TPX5UnlinkRecord;
}
class IVAQEditorContainerProvider;
namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVAQTreeViewControl;
} // namespace Vaqtree_ns

namespace Vaqforms_ns {
class IVAQPlacementKeeper;
class IVAQScreens;
} // namespace Vaqforms_ns

namespace Vaqobjecteditor_ns {

class TVAQPotLink;

// The kind of the pot tree controller and its actions: assign the selected pot, follow the target.
using Pxd_ns::PotSourceAssignAction;
using Pxd_ns::PotSourceFollowAction;
using Pxd_ns::PotSourceTreeKind;

// A pot link field as the pot tree's drop target: the drag over and the drop of the field with the tree's drag object.
class TVAQPotLinkDropTarget final : public Pxd_ns::IVAQPotDropTarget {
public:
    bool DragOver(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    void Drop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    QPointer<TVAQPotLink> Field;
};

class TVAQPotFrm : public QWidget {
public:
    explicit TVAQPotFrm(QWidget* Owner);
    ~TVAQPotFrm() override;
    TVAQPotFrm(const TVAQPotFrm&) = delete;
    TVAQPotFrm& operator=(const TVAQPotFrm&) = delete;

    // Points the controller at the pot's owner with the field as the destination of "Assign"; the object argument is
    // not used (the owner comes from the pot id). The controller keeps the target; without one nothing is kept.
    bool SetLinkTarget(void* Object, TVAQPotLink* Link, Pxd_ns::IPotID* ID);
    void ResetLinkTarget();
    // An object (an editor or a form) lets go of its link field: true when the target was the object's.
    bool ReleaseLinkTarget(const Vaqapp::TPX5UnlinkRecord* Record);
    // Enabled gives the controller cmEdit, disabled cmOff; only from cmEdit or cmOff, other modes stay.
    void SetEnabled(bool Enabled);
    // Hides the owner when it is a window.
    void CloseClick();

    // The controller's target, its link field and its current pot id.
    void* GetTargetObject() const;
    TVAQPotLink* GetTargetLink() const;
    Pxd_ns::IPotID* GetTargetPot() const;
    EC_ns::TVAQEditControllerBase* GetController() const { return FController; }
    Vaqtree_ns::TVTFilterableStringTree* GetTree() const { return FTree; }
    QPushButton* GetAssignButton() const { return FAssign; }
    QPushButton* GetCloseButton() const { return FClose; }
    QMenu* GetPopupMenu() const { return FPopupMenu; }
    QAction* GetFollowItem() const { return FFollowDestination; }
    HWND GetMessageWindow() const { return FWindow; }

    // Whether the project manager holds a ready project (the project-change message re-enables only then); none
    // counts as not ready.
    std::function<bool()> ProjectReady;

private:
    LRESULT WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
    void Register(bool On);
    Pxd_ns::TCtrlPotSourceTree* Tree() const;

    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    QWidget* FPanelButtons = nullptr;
    QPushButton* FAssign = nullptr;
    QPushButton* FClose = nullptr;
    QMenu* FPopupMenu = nullptr;
    QAction* FFollowDestination = nullptr;
    IVAQEditorContainerProvider* FProvider = nullptr;
    EC_ns::IVAQEditControllerFactory* FFactory = nullptr;
    EC_ns::IVAQEC_Container* FECContainer = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FTreeControl;
    std::unique_ptr<EC_ns::TVAQEditCtrlBaseInit> FInit;
    EC_ns::TVAQEditControllerBase* FController = nullptr;
    TVAQPotLinkDropTarget FLinkTarget;
    HWND FWindow = 0;
    bool FRegistered = false;
};

// The "Potentiometers/Encoders" tool window: the pot frame, filling it. It stays on top, takes its placement each
// time it becomes visible (not at creation) and keeps it when hidden; on every way out (close, destruction) its frame
// is disabled first, so that the frame's controller leaves editing.
class TVAQPotSourceFrm : public QWidget {
public:
    static constexpr int DefaultLeft = 100;
    static constexpr int DefaultTop = 100;
    static constexpr int DefaultWidth = 250;
    static constexpr int DefaultHeight = 450;

    // The placements are kept by the keeper (none: not kept).
    explicit TVAQPotSourceFrm(QWidget* Owner, Vaqforms_ns::IVAQPlacementKeeper* Placements = nullptr);
    ~TVAQPotSourceFrm() override;
    TVAQPotFrm* GetFrame() const { return FFrame; }
    // The screens that activation checks (none: Qt's).
    void SetScreens(const Vaqforms_ns::IVAQScreens* Screens) { FScreens = Screens; }

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    TVAQPotFrm* FFrame;
    Vaqforms_ns::IVAQPlacementKeeper* FPlacements;
    const Vaqforms_ns::IVAQScreens* FScreens = nullptr;
};

} // namespace Vaqobjecteditor_ns
