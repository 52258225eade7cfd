// TVAQPotFrm: the frame of the "Potentiometers/Encoders" picker: the pots of the devices in a tree that the pot tree
// controller fills and drives, "Assign" to give the chosen pot to the target link field, and the follow switch.
// TVAQPotSourceFrm is the tool window that holds it.
#pragma once

#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"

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
}
namespace Vaqapp {
struct TPX5UnlinkRecord;
}
class IVAQEditorContainerProvider;
namespace Vaqtree_ns {
class TVTFilterableStringTree;
}

namespace Vaqobjecteditor_ns {

class TVAQPotLink;

// The kind of the pot tree controller and its actions: assign the selected pot, follow the target.
inline constexpr uint32_t PotSourceTreeKind = 0x0112006C;
inline constexpr int32_t PotSourceAssignAction = 100;
inline constexpr int32_t PotSourceFollowAction = 101;

class TVAQPotFrm : public QWidget {
public:
    explicit TVAQPotFrm(QWidget* Owner);
    ~TVAQPotFrm() override;
    TVAQPotFrm(const TVAQPotFrm&) = delete;
    TVAQPotFrm& operator=(const TVAQPotFrm&) = delete;

    // Points the controller at the pot's owner and remembers the field as the destination of "Assign"; the object
    // argument is not used (the owner comes from the pot id).
    bool SetLinkTarget(void* Object, TVAQPotLink* Link, Pxd_ns::IPotID* ID);
    void ResetLinkTarget();
    // An object (an editor or a form) lets go of its link field: true when the target was the object's.
    bool ReleaseLinkTarget(const Vaqapp::TPX5UnlinkRecord* Record);
    // Enabled gives the controller cmEdit, disabled cmOff; only from cmEdit or cmOff, other modes stay.
    void SetEnabled(bool Enabled);
    // Hides the owner when it is a window.
    void CloseClick();

    void* GetTargetObject() const { return FTargetObject; }
    TVAQPotLink* GetTargetLink() const { return FTargetLink; }
    Pxd_ns::IPotID* GetTargetPot() const { return FTargetPot; }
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

    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    QWidget* FPanelButtons = nullptr;
    QPushButton* FAssign = nullptr;
    QPushButton* FClose = nullptr;
    QMenu* FPopupMenu = nullptr;
    QAction* FFollowDestination = nullptr;
    IVAQEditorContainerProvider* FProvider = nullptr;
    EC_ns::IVAQEditControllerFactory* FFactory = nullptr;
    EC_ns::IVAQEC_Container* FECContainer = nullptr;
    std::unique_ptr<EC_ns::TVAQEditCtrlBaseInit> FInit;
    EC_ns::TVAQEditControllerBase* FController = nullptr;
    void* FTargetObject = nullptr;
    TVAQPotLink* FTargetLink = nullptr;
    Pxd_ns::IPotID* FTargetPot = nullptr;
    HWND FWindow = 0;
    bool FRegistered = false;
};

// The "Potentiometers/Encoders" tool window: the pot frame, filling it.
class TVAQPotSourceFrm : public QWidget {
public:
    explicit TVAQPotSourceFrm(QWidget* Owner);
    TVAQPotFrm* GetFrame() const { return FFrame; }

private:
    TVAQPotFrm* FFrame;
};

} // namespace Vaqobjecteditor_ns
