// TVAQNetDevicesFrame: the network devices in a string tree through the network device list controller, with the
// web-state pictures, the address drawn as a link that opens the device's web page, the "Searching devices ..."
// panel while no device is known, an empty pop-up menu for its host and four hooks for its host.
#pragma once

#include "BaseFrame.h"

#include "VAQClientComponent/DeviceInfo.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <QPixmap>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QMenu;

namespace EC_ns {
class TVAQEditCtrlDragObject;
}
namespace Pxd_ns {
class TEditControllerNetDeviceInfos;
}
namespace Vaqcslib_ns {
class TDeviceAddr;
}
namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVAQTreeViewControl;
} // namespace Vaqtree_ns

namespace Plexor_ns {

inline constexpr const char16_t* NetDevicesFrameClassName = u"TVAQNetDevicesFrame";

class TVAQNetDevicesFrame : public TBaseFrame {
public:
    using TControllerHook = std::function<void(Pxd_ns::TEditControllerNetDeviceInfos* Controller)>;
    using TAddDeviceParamsHook = std::function<bool(EC_ns::TVAQEditCtrlDragObject* Parameters)>;
    // Opens a device's web page; the default asks the process's discovery.
    using TUrlOpener = std::function<bool(const VaqNetDevice_ns::TVAQDeviceInfo& Device)>;

    explicit TVAQNetDevicesFrame(QWidget* Owner = nullptr);
    ~TVAQNetDevicesFrame() override;

    // The frame made and after its construction.
    static TVAQNetDevicesFrame* Create(QWidget* Owner);
    // The frame class registered under the class name.
    static const TPXFrameClass* FrameClass();
    // The eight web-state pictures, 32 x 16, in the controller's index order.
    static const std::vector<QPixmap>& Pictures();

    // A copy of the selected device's record: none unless the controller works (edit mode 0) and exactly one row
    // is selected.
    std::optional<VaqNetDevice_ns::TVAQDeviceInfo> GetSelectedDeviceInfo();
    bool SelectDeviceAddr(const Vaqcslib_ns::TDeviceAddr& Address);
    bool GetSelectedDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address);
    bool SetDeviceTypeFilter(bool On, const std::set<int32_t>* Types);
    // Reloads the list from discovery (while the controller works) and shows the search panel when discovery knows
    // no device.
    void RefreshDeviceList();
    // A host that shows the frame as a window: the controller works while it is shown.
    void FormShow();
    void FormHide();

    Pxd_ns::TEditControllerNetDeviceInfos& Controller() noexcept { return *FController; }
    Vaqtree_ns::TVTFilterableStringTree* Tree() const noexcept { return FTree; }
    QMenu* PopupMenu() const noexcept { return FPopup; }
    QLabel* SearchPanel() const noexcept { return FSearchPanel; }
    void SetUrlOpener(TUrlOpener Opener) { FUrlOpener = std::move(Opener); }

    TControllerHook OnSelectionChanged;
    TControllerHook OnDeviceDblClick;
    TControllerHook OnDeviceInfosUpdate;
    TAddDeviceParamsHook OnAddDeviceParams;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void InstallControllerHooks();
    void InstallTreeHooks();
    // The controller row of a tree node; -1.
    int32_t RowOfNode(void* Node) const;
    // The column under a point of the tree's viewport; -1 outside the cells.
    int32_t ColumnAt(const QPoint& Point) const;
    void TreeMouseMove(const QPoint& Point);
    void TreeClick(const QPoint& Point);
    void PlaceSearchPanel();
    void SpanAddRow();

    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    QMenu* FPopup = nullptr;
    QLabel* FSearchPanel = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FViewControl;
    EC_ns::TVAQEditCtrlBaseInit FInit;
    std::unique_ptr<Pxd_ns::TEditControllerNetDeviceInfos> FController;
    TUrlOpener FUrlOpener;
    bool FRefreshing = false;
};

} // namespace Plexor_ns
