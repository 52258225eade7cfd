// What the source pickers share: TVAQPickerWindow, the tool window that holds a picker frame (placement kept in the
// settings, Escape, closing, activation), and the parts of a picker frame (its tree, the "Show All Devices" panel, the
// "Assign"/"Close" buttons and the "Auto Select" menu).
#pragma once

#include "Platform/Messages.h"
#include "Plexor/PXConfig.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <span>

class QAction;
class QBoxLayout;
class QCheckBox;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace Bo_ns {
class IBlockObject;
}
namespace EC_ns {
class TVAQEditCtrlDragObject;
}
namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVTNode;
} // namespace Vaqtree_ns

namespace Editorframes_ns {

// What receives the chosen source: the picker's link field, a controller's drag object (its controller becomes the
// drop controller), or another control with drag hooks.
template <class TField>
struct TPickerLinkObject {
    TField* Field = nullptr;
    EC_ns::TVAQEditCtrlDragObject* Drag = nullptr;
    QWidget* Control = nullptr;
    bool operator==(const TPickerLinkObject&) const = default;
};

// The target a going editor or controller names: its controller and its link field (either may be null).
struct TPickerLinkRelease {
    const void* Controller = nullptr;
    const void* LinkField = nullptr;
};

// Has the application hand the messages to the frame's window (On) or no longer; Registered follows, and a call that
// would change nothing or finds no application does nothing.
void DispatchPickerMessages(HWND Window, std::span<const UINT> Messages, bool On, bool& Registered);

// A picker's tool window: stays on top, holds the frame without margins, keeps its placement under its name.
class TVAQPickerWindow : public QWidget, public Plexor_ns::IPXPlacedForm {
public:
    // The placement a window without a stored one takes.
    static constexpr int DefaultLeft = 100;
    static constexpr int DefaultTop = 100;
    static constexpr int DefaultWidth = 250;
    static constexpr int DefaultHeight = 450;

    // The name is the object's and the one its placement is kept under; the settings none: the application's.
    TVAQPickerWindow(QWidget* Owner, Plexor_ns::TPXConfig* Settings, const QString& Name, const QString& Title,
                     QSize Minimum);

    // ---- IPXPlacedForm: a placement smaller than the minimum grows to it.
    UnicodeString GetFormName() override { return FName; }
    Plexor_ns::TPXFormPlacement GetPlacement() override;
    void SetPlacement(const Plexor_ns::TPXFormPlacement& Placement) override;

protected:
    Plexor_ns::TPXConfig* Settings() const;
    // Lays the frame into the window at the client size, with the window's minimum.
    void HoldFrame(QWidget* Frame, const QString& Name, QSize Client);
    // Takes the stored placement (none: the default one).
    void RestorePlacement();

    // The frame's tree, whose search the first Escape ends.
    virtual Vaqtree_ns::TVTFilterableStringTree* PickerTree() const = 0;
    // The window closes: the frame forgets its target.
    virtual void ClearPickerTarget() = 0;
    // The window was shown; it became the active window again (settings may have changed meanwhile).
    virtual void PickerShown() {}
    virtual void PickerActivated() = 0;

    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    Plexor_ns::TPXConfig* FSettings;
    const UnicodeString FName;
    const QSize FMinimum;
    QVBoxLayout* FLayout;
};

// ---- the parts of a picker frame, each laid into the frame's layout in turn

// The tree: filterable (the filter starts half a second after typing), no header, its context menu on request, taking
// the layout's spare height. A double click on a node calls Assign; a left press on it reaches the frame's event
// filter; the end of a drag out of it calls DragEnd.
Vaqtree_ns::TVTFilterableStringTree* AddPickerTree(QWidget& Frame, QBoxLayout& Layout, const QString& Name,
                                                   std::function<void()> Assign, std::function<void()> DragEnd);
// Takes off the tree's node and view callbacks, its drag hooks and the frame's event filter.
void ReleasePickerTree(QWidget& Frame, Vaqtree_ns::TVTFilterableStringTree& Tree);
// The tree's first selected node, or null.
Vaqtree_ns::TVTNode* FirstSelectedNode(const Vaqtree_ns::TVTFilterableStringTree& Tree);

// The hidden panel with the "Show All Devices" box; a click hands the box's state to Clicked.
struct TPickerShowAll {
    QWidget* Panel = nullptr;
    QCheckBox* Box = nullptr;
};
TPickerShowAll AddShowAllPanel(QWidget& Frame, QBoxLayout& Layout, const QString& Name, int Height, int BoxTop,
                               std::function<void(bool)> Clicked);

// The panel with "Assign" (disabled until a source is chosen) and "Close".
struct TPickerButtons {
    QWidget* Panel = nullptr;
    QPushButton* Assign = nullptr;
    QPushButton* Close = nullptr;
};
TPickerButtons AddPickerButtons(QWidget& Frame, QBoxLayout& Layout, int Height, std::function<void()> Assign,
                                std::function<void()> Close);

// The tree's popup menu with its checked "Auto Select" item (the picker selects the destination's value).
struct TPickerMenu {
    QMenu* Menu = nullptr;
    QAction* FollowDestination = nullptr;
};
TPickerMenu AddFollowMenu(QWidget& Frame, Vaqtree_ns::TVTFilterableStringTree& Tree);

// Selects and scrolls to the node's next shown sibling that Selectable takes (empty: any); none: nothing changes.
void SelectNextShownSibling(Vaqtree_ns::TVTFilterableStringTree& Tree, Vaqtree_ns::TVTNode* Node,
                            const std::function<bool(Vaqtree_ns::TVTNode*)>& Selectable = {});
// Shows or hides the window that holds the frame (a frame shown on its own stays as it is).
void ShowPickerHost(QWidget& Frame, bool Shown);

// The object a picker is pointed at for an id: the id's owner, or the owner's parent when the owner is no project
// object.
Bo_ns::IBlockObject* PickedForObject(Bo_ns::IBlockObject* IDOwner);
// The number of the object's device (none, or no project object: 0).
uint32_t PickerDeviceNumber(Bo_ns::IBlockObject* Object);

} // namespace Editorframes_ns
