// TWizPXChAssignFrm, the wizard's "Channel Assigment" page: the faders of one fader layer (a tab per layer) with the
// channel each holds, and the defined channels; the selected channel is assigned to the selected fader by the assign
// button, a double click or a drag, and an assignment is removed by the unassign button. The page works through two
// controllers of its own, not through the wizard controller.
#pragma once

#include "Plexor/Windows/BaseFrame.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <memory>

class QLabel;
class QToolButton;

namespace EC_ns {
class TVAQEditControllerBase;
class TVAQEditCtrlDragObject;
} // namespace EC_ns

namespace Pxd_ns {
class IBaseDevice;
class TEditControllerChAssFCh;
class TEditControllerChAssFader;
} // namespace Pxd_ns

namespace Plexor_ns {
class TPXTabControl;
}

namespace Vaqtree_ns {
class TVAQTreeViewControl;
class TVTFilterableStringTree;
} // namespace Vaqtree_ns

namespace Wizardfrms_ns {

inline constexpr const char16_t* ChAssignPageClassName = u"TWizPXChAssignFrm";

class TWizPXChAssignFrm : public Plexor_ns::TBaseFrame {
public:
    explicit TWizPXChAssignFrm(QWidget* Owner = nullptr);
    ~TWizPXChAssignFrm() override;
    static TWizPXChAssignFrm* Create(QWidget* Owner);

    // Both controllers on the wizard device and in edit mode, the select-next option from the settings, the caption
    // and the layer tabs rebuilt.
    void DoEnable() override;
    // Both controllers off: a page that is not shown does not follow the project.
    void DoDisable() override;

    // The fader list shows the layer of the selected tab.
    void LayerTabsChange();
    // The first selected channel is the one the fader list marks and assigns.
    void ChannelSelected();
    // The channel list moves on: to the next channel, from the last to the first, none when empty.
    void SelectNextChannel();
    // After an assignment the channel list moves on (and the fader list with the select-next option) and is listed
    // again; after an unassignment it is listed again with its selection kept.
    void AssignActionState(EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters,
                           uint8_t State, int32_t ActionID);

    // Whether the fader selection moves on after an assignment ("AutoSelectNext").
    bool GetSelectNext() const noexcept { return FSelectNext; }
    void SetSelectNext(bool On) noexcept { FSelectNext = On; }
    // The number of layer tabs as of the last enable.
    int32_t LayerCount() const noexcept { return FLayerCount; }

    Pxd_ns::TEditControllerChAssFCh* ChannelController() const noexcept { return FChannels.get(); }
    Pxd_ns::TEditControllerChAssFader* FaderController() const noexcept { return FFaders.get(); }
    Plexor_ns::TPXTabControl* LayerTabs() const noexcept { return FLayerTabs; }
    Vaqtree_ns::TVTFilterableStringTree* FadersList() const noexcept { return FFadersList; }
    Vaqtree_ns::TVTFilterableStringTree* ChannelsList() const noexcept { return FChannelsList; }
    QToolButton* AssignButton() const noexcept { return FAssign; }
    QToolButton* UnassignButton() const noexcept { return FUnassign; }

private:
    // The device whose layers the tabs show: that of the channel list's mixer, else the wizard device.
    Pxd_ns::IBaseDevice* AssignedDevice() const;
    void BuildLayerTabs();

    Plexor_ns::TPXTabControl* FLayerTabs = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FFadersList = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FChannelsList = nullptr;
    QToolButton* FAssign = nullptr;
    QToolButton* FUnassign = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FFadersView;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FChannelsView;
    EC_ns::TVAQEditCtrlBaseInit FFadersInit;
    EC_ns::TVAQEditCtrlBaseInit FChannelsInit;
    std::unique_ptr<Pxd_ns::TEditControllerChAssFader> FFaders;
    std::unique_ptr<Pxd_ns::TEditControllerChAssFCh> FChannels;
    Pxd_ns::IBaseDevice* FDevice = nullptr;
    int32_t FLayerCount = 0;
    bool FSelectNext = true;
};

} // namespace Wizardfrms_ns
