// TDisplayFrm ("Display Options"): the text displays of a console module: the line layout of a fader display,
// whether a fader display differs from the default, and the mode of the central display; which of its three panels
// show is the hardware's answer for the selected unit.
#pragma once

#include "Plexor/Windows/BaseFrame.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <memory>

class QCheckBox;
class QLabel;

namespace EC_ns {
class TVAQEditControllerBase;
} // namespace EC_ns

namespace Pxd_ns {
class TEditControllerDisplay;
class TEditControllerDisplayLine;
} // namespace Pxd_ns

namespace Vaqconfig_ns {
class TVAQComboBox;
} // namespace Vaqconfig_ns

namespace Vaqtree_ns {
class TVAQTreeViewControl;
class TVTFilterableStringTree;
} // namespace Vaqtree_ns

namespace Plexor_ns {

class TDisplayFrm : public TBaseFrame {
public:
    explicit TDisplayFrm(QWidget* Owner = nullptr);
    ~TDisplayFrm() override;
    static TDisplayFrm* Create(QWidget* Owner);

    // The display controller, to follow the console unit controller (SetRmtEC).
    Pxd_ns::TEditControllerDisplay* GetDisplayController() const noexcept { return FDisplays.get(); }
    Pxd_ns::TEditControllerDisplayLine* GetLineController() const noexcept { return FLines.get(); }

    // The display controller's selection changed: the frame links to its configuration action for the unit and,
    // with a unit, shows the panels the action lists.
    void DisplaySelected();
    // The option names of the configuration action: the panels they name are shown.
    void SetActionItems(Bo_ns::TObjectsList* Items) override;
    void InitOptionPanel(QWidget* Panel) override;

    // ---- the published handlers of the check boxes
    // The box's state as the display's independence, unless the display controller runs that action itself.
    void CBIndepDisplayClick();
    void FollowMenuBoxClick();

private:
    void BuildPanels();

    QLabel* FInfo = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FLineTree = nullptr;
    QCheckBox* FIndependent = nullptr;
    QCheckBox* FFollowMenu = nullptr;
    Vaqconfig_ns::TVAQComboBox* FDisplayMode = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FLineView;
    EC_ns::TVAQEditCtrlBaseInit FDisplayInit{nullptr};
    EC_ns::TVAQEditCtrlBaseInit FLineInit{nullptr};
    std::unique_ptr<Pxd_ns::TEditControllerDisplay> FDisplays;
    std::unique_ptr<Pxd_ns::TEditControllerDisplayLine> FLines;
};

} // namespace Plexor_ns
