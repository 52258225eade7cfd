// TVAQPortsFrm: the frame of the "Select link source" window TVAQPorts: the ports of the devices in a tree driven by
// the ports-tree controller; the user picks one port as a link's source, with a link direction when the frame's user
// allows one, and closes the window with "Select" or "Cancel".
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXLogic/Devices/DevicesControllerKinds.h"

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <memory>

class QPushButton;

namespace EC_ns {
class IVAQEC_Container;
class TVAQEditControllerBase;
class TVAQEditCtrlBaseInit;
} // namespace EC_ns

namespace Pxd_ns {
class IDeviceLinks;
class TAudioID;
} // namespace Pxd_ns

namespace Px_ctrls {
class TCtrlPortNodeData;
}

namespace Vaqtree_ns {
class TVAQTreeViewControl;
class TVTFilterableStringTree;
} // namespace Vaqtree_ns

namespace Vaqforms_ns {
class IVAQPlacementKeeper;
}

namespace Vaqobjecteditor_ns {

class TVAQRadioGroup;

// The kind of the ports-tree controller.
using Pxd_ns::PortsTreeControllerKind;
// The frame user's mode that offers the link direction.
inline constexpr int32_t PortsModeWithDirection = 4;

struct TVAQPortsFrmData {
    std::unique_ptr<EC_ns::TVAQEditCtrlBaseInit> Init;
    int32_t Kind = 0;
    int32_t Mode = 0;
    EC_ns::TVAQEditControllerBase* Controller = nullptr;
};

class TVAQPortsFrm : public QWidget {
public:
    explicit TVAQPortsFrm(QWidget* Owner = nullptr);
    ~TVAQPortsFrm() override;

    // Destroys the controller through the factory and releases the controllers' container.
    void BeforeDestruction();

    // Closes the parent window with OK when the selected row is a port whose pair is not linked yet.
    void SelectClick();
    // The tree's double click: the same test as "Select".
    void VSTDblClick();
    // Hides the owner form.
    void CancelClick();
    // The controller's selection changed.
    void SelectionChanged();

    TVAQPortsFrmData& GetData() { return *FData; }
    // The selected row when it is a port node, else none.
    Px_ctrls::TCtrlPortNodeData* SelectedNode() const;

    Vaqtree_ns::TVTFilterableStringTree* VST_PortsFrm = nullptr;
    QWidget* PanelButtons = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Select = nullptr;
    QWidget* PanelOptions = nullptr;
    TVAQRadioGroup* LinkDirection = nullptr;

private:
    bool CanSelect(Px_ctrls::TCtrlPortNodeData* Node) const;

    EC_ns::IVAQEC_Container* FECContainer = nullptr;
    std::unique_ptr<TVAQPortsFrmData> FData;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FTreeView;
    int32_t FReserved = 0;
};

// The device links of the active project, or none.
Pxd_ns::IDeviceLinks* ActiveDeviceLinks();
// Whether the pair the port's audio id belongs to is linked already: a device link has the pair's output id as its
// "Source" and one has its input id as its "Target". The pair is the id and the id of the other direction, the
// output id first (bit 15 set).
bool IsPortPairLinked(Pxd_ns::IDeviceLinks* Links, Pxd_ns::TAudioID& ID);

// The "Select link source" window: a sizeable tool window that stays on top, holding the frame. It publishes its
// frame as the process's ports picker, takes its placement at creation and keeps it when it goes. It has no key
// handling of its own: Escape is its frame's "Cancel".
class TVAQPorts : public QDialog {
public:
    static constexpr int DefaultLeft = 100;
    static constexpr int DefaultTop = 100;
    static constexpr int DefaultWidth = 250;
    static constexpr int DefaultHeight = 450;

    // The placements are kept by the keeper (none: not kept).
    explicit TVAQPorts(QWidget* Owner = nullptr, Vaqforms_ns::IVAQPlacementKeeper* Placements = nullptr);
    ~TVAQPorts() override;
    TVAQPortsFrm* Frame() const { return FFrame; }
    void reject() override;

private:
    TVAQPortsFrm* FFrame;
    Vaqforms_ns::IVAQPlacementKeeper* FPlacements;
};

// The process's ports picker: the frame of the "Select link source" window while it exists, else none.
TVAQPortsFrm* GetPortsPicker();

} // namespace Vaqobjecteditor_ns
