// TEditControllerNetDeviceInfos: the devices that discovery found or the user added, one row per device, with their
// web state, the add action for a user device, the selected device as an address and the selection of an address.
#pragma once

#include "VAQClientComponent/DeviceInfos.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace Vaqcslib_ns {
class TDeviceAddr;
}

namespace Pxd_ns {

inline constexpr uint32_t EditControllerNetDeviceInfosKind = 0x01120087;
// Discovery's change message, dispatched by the application to the registered windows.
inline constexpr UINT VAQ_WM_NETDEVICES_CHANGED = WM_USER + 0x13F;
// Discovery's message table entry "Error: %s".
inline constexpr uint32_t NetDevicesErrorMessage = 0xA1010019;

// What the controller reads of device discovery and hands to it.
class INetDeviceSource {
public:
    virtual ~INetDeviceSource() = default;
    // Copies the device map; answers its size.
    virtual int32_t GetDeviceInfos(VaqNetDevice_ns::TDeviceInfoMap& Out) = 0;
    virtual bool IsWebServiceAvailable() = 0;
    virtual UnicodeString GetWebServiceStatusText() = 0;
    // Stores the record as a user-added device; false when discovery refuses it.
    virtual bool SetUserAddedDeviceInfo(const VaqNetDevice_ns::TVAQDeviceInfo& Info) = 0;
    // Whether there is a discovery to ask.
    virtual bool IsPresent() { return true; }
};

// The source over a discovery object (null: the process's one, looked up at each call).
class TNetDeviceDiscoverySource : public INetDeviceSource {
public:
    explicit TNetDeviceDiscoverySource(VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = nullptr)
        : FDiscovery(Discovery) {}
    int32_t GetDeviceInfos(VaqNetDevice_ns::TDeviceInfoMap& Out) override;
    bool IsWebServiceAvailable() override;
    UnicodeString GetWebServiceStatusText() override;
    bool SetUserAddedDeviceInfo(const VaqNetDevice_ns::TVAQDeviceInfo& Info) override;
    bool IsPresent() override { return Discovery() != nullptr; }

private:
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery() const;
    VaqNetDevice_ns::TVAQNet_DeviceInfos* FDiscovery;
};

// The controller's context: an empty object without parent.
class TVAQNetDeviceInfosBO : public Bo_ns::TBlockObject {
public:
    TVAQNetDeviceInfosBO() : Bo_ns::TBlockObject(nullptr, 0) {}
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
};

struct TEditControllerNetDeviceInfosData;

class TEditControllerNetDeviceInfos : public EC_ns::TVAQEditControllerBase {
public:
    // The eight pictures of the web state, by index: HTTPS on, off, not available, no device information; the same
    // four with the user mark.
    static const std::array<const char16_t*, 8>& ImageNames();
    // The columns' captions and widths.
    static const std::array<std::pair<const char16_t*, int32_t>, 8>& Columns();
    static constexpr const char16_t* AddRowText = u"Double click here to add Device ...";

    using TDeviceDblClickHook = std::function<void(TEditControllerNetDeviceInfos* Sender, int32_t Row, int32_t Column)>;
    using TDevicesUpdatedHook = std::function<void(TEditControllerNetDeviceInfos* Sender)>;
    using TViewVisibleHook = std::function<bool()>;

    TEditControllerNetDeviceInfos(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerNetDeviceInfos() override;

    uint32_t GetControllerKind() override { return EditControllerNetDeviceInfosKind; }

    // Where the devices come from; null: the process's discovery. Not owned.
    void SetDeviceSource(INetDeviceSource* Source) noexcept { FSource = Source; }
    INetDeviceSource* GetDeviceSource() { return Source(); }

    // ---- the devices
    // Selects the rows of the device the address names; whether that device is selected afterwards.
    bool SelectAddress(const Vaqcslib_ns::TDeviceAddr& Address);
    // The first selected device as an address; false without one or when its address text is no IPv4 address
    // (the other fields are filled then).
    bool GetSelectedAddress(Vaqcslib_ns::TDeviceAddr& Address);
    // A copy of the first selected device's record; none without one. A copy, so that a reload cannot take it away.
    std::optional<VaqNetDevice_ns::TVAQDeviceInfo> GetSelectedDeviceInfo();
    // Lists only the device types of the set while on; whether the flag or the set changed.
    bool SetDeviceTypeFilter(bool On, const std::set<int32_t>* Types);
    // The record of a row (none for the add row and for a device no longer copied).
    std::optional<VaqNetDevice_ns::TVAQDeviceInfo> GetDeviceOfRow(int32_t Row);
    // The copied devices.
    const VaqNetDevice_ns::TDeviceInfoMap& Devices() const;
    bool IsWebServiceAvailable() const;
    // Why the last add was refused; empty after a successful one.
    const UnicodeString& GetLastAddError() const noexcept { return FLastAddError; }
    // Refreshes: how many times the devices were copied from a source.
    uint32_t GetReloadCount() const noexcept { return FReloads; }

    // ---- view hooks
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    UnicodeString GetHintText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    void DoRowDblClick(int32_t Row, int32_t Column) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;

    TDeviceDblClickHook OnDeviceDblClick;
    TDevicesUpdatedHook OnDevicesUpdated;
    // Whether the view shows the list; unset: the list counts as shown.
    TViewVisibleHook OnIsViewVisible;

protected:
    void DoInitOptions() override;
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    INetDeviceSource* Source();
    const VaqNetDevice_ns::TVAQDeviceInfo* DeviceOf(Bo_ns::IVAQEditObject* Row) const;
    const VaqNetDevice_ns::TVAQDeviceInfo* FirstSelectedDevice();
    bool SelectedMatches(const Vaqcslib_ns::TDeviceAddr& Address);
    bool IsViewVisible() const { return !OnIsViewVisible || OnIsViewVisible(); }
    void Refresh(WPARAM Discovery);
    bool AddDevice(EC_ns::TVAQEditCtrlDragObject* Parameters);

    std::unique_ptr<TEditControllerNetDeviceInfosData> FData;
    INetDeviceSource* FSource = nullptr;
    TNetDeviceDiscoverySource FProcessSource;
    UnicodeString FLastAddError;
    uint32_t FReloads = 0;
};

// Whether the address names the device: project and device id for kinds 1 and 5, the address text for kind 2.
bool NetDeviceMatchesAddress(const VaqNetDevice_ns::TVAQDeviceInfo& Device, const Vaqcslib_ns::TDeviceAddr& Address);

} // namespace Pxd_ns
