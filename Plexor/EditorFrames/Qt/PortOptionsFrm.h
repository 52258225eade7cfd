// TPortOptionsFrm ("Port Options"): one port of an I/O unit as the connection controller follows it: its name, the
// compatible ports it can be connected with (or the port it is connected to) and the port option boxes the hardware
// declares for it; every connection request is checked by the controller before it runs, each change one step.
#pragma once

#include "Plexor/EditorFrames/Core/IOConfigRules.h"
#include "Plexor/Windows/BaseFrame.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Bo_ns {
class IVAQEditObject;
} // namespace Bo_ns

namespace EC_ns {
class TVAQUnitDragCtrlObj;
} // namespace EC_ns

namespace Pxd_ns {
class IBaseDevice;
class TIOUnit;
class TVAQEditCtrlInitIOUnitBase;
class TVAQEditCtrlOUnitConnect;
} // namespace Pxd_ns

namespace Vaqtree_ns {
class TVAQTreeViewControl;
class TVTFilterableStringTree;
} // namespace Vaqtree_ns

namespace Plexor_ns {

class TPortOptionsFrm : public TBaseFrame {
public:
    explicit TPortOptionsFrm(QWidget* Owner = nullptr);
    ~TPortOptionsFrm() override;
    static TPortOptionsFrm* Create(QWidget* Owner);

    Pxd_ns::TVAQEditCtrlOUnitConnect* GetController() const noexcept { return FController.get(); }
    // 0 edits connections, 1 shows the connection, any other value switches the controller off; the same mode
    // again does nothing.
    void SetMode(int32_t Mode);
    int32_t GetMode() const noexcept { return FMode; }

    // Shows the panels of the controller's port: when forced, or when its context or port changed.
    void UpdatePanels(bool Force);
    // Sets the two buttons from the controller's selection.
    void UpdateButtons();
    // Connects, reconnects or disconnects the current port with the target (one of the compatible ports, or the
    // partner); nothing without a target or a current port.
    void RequestConnection(Bo_ns::IVAQEditObject* Target);
    int32_t GetConnectedIndex() const noexcept { return FConnectedIndex; }

    // ---- the handlers
    void EditNameChange();
    void sbtnConClick();
    void sbtnDConClick();
    void PO_CBClick(int32_t Index);

    // After a connection request changed the connection; after a port option was written.
    std::function<void(TPortOptionsFrm* Sender)> OnConnectionChanged;
    std::function<void(TPortOptionsFrm* Sender)> OnOptionChanged;

    void InitOptionPanel(QWidget* Panel) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildPanels();
    QWidget* MakePanel(const char* Name, int Height);
    Pxd_ns::TIOUnit* PortUnit() const;
    // The row index of the current port's partner among the compatible ports (-1: none) and whether it has one.
    int32_t PartnerIndex(bool& Connected) const;
    void InitCheckBox(int32_t Index);

    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FView;
    std::unique_ptr<Pxd_ns::TVAQEditCtrlInitIOUnitBase> FInit;
    std::unique_ptr<Pxd_ns::TVAQEditCtrlOUnitConnect> FController;
    std::unique_ptr<EC_ns::TVAQUnitDragCtrlObj> FDrag;
    int32_t FMode = -1;
    Pxd_ns::IBaseDevice* FContext = nullptr;
    uint16_t FUnitID = 0;
    uint16_t FPort = 0;
    bool FHasPort = false;
    int32_t FConnectedIndex = -1;
    bool FUpdating = false;
    // The boxes as their lists declare them (none: the box has no list of its own).
    std::array<std::optional<TPortOptionBox>, 2> FBoxes;

    QWidget* FHost = nullptr;
    QLineEdit* FEditName = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    QToolButton* FConnect = nullptr;
    QToolButton* FDisconnect = nullptr;
    QLabel* FConnectedText = nullptr;
    std::array<QCheckBox*, 2> FChecks{};
    std::array<std::array<QLabel*, 2>, 2> FDebug{};
};

} // namespace Plexor_ns
