// The network device list dialog: the device choice of the transfers over the devices frame, with the per-device
// commands of its pop-up menu (proxy, login, remove, re-enable, hour meter, factory test) over a TCP connection to the
// selected device; the add-device dialog; and the application's network-device port over both.
#pragma once

#include "Platform/CustomAction.h"
#include "Plexor/PX5AppIntf.h"
#include "VAQCSLib/DeviceAddr.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace EC_ns {
class TVAQEditCtrlDragObject;
}
namespace Pxd_ns {
class TEditControllerNetDeviceInfos;
}
namespace VaqNetForms_ns {
class TProtocolFrm;
}
namespace VaqNetDevice_ns {
class TVAQDeviceInfo;
class TVAQNet_DeviceInfos;
class TVaqNetDeviceConnection;
} // namespace VaqNetDevice_ns

namespace Plexor_ns {

class TVAQNetDevicesFrame;

// Asks for the address of a device to add and whether it is reached over HTTPS. Its texts and check states stay from
// one use to the next.
class TVAQNet_DlgAddUserDeviceForm : public QDialog {
public:
    static constexpr int ModalResultOK = 1;
    static constexpr int ModalResultCancel = 2;

    explicit TVAQNet_DlgAddUserDeviceForm(QWidget* Owner = nullptr);

    void SetWebServiceState(bool Available, const UnicodeString& StatusText);
    // The typed device into the record: its address, and an HTTPS service (443 unless a port is given, the
    // certificate check as set) or an HTTP service (80 unless a port is given). Always true.
    bool FillDeviceInfo(VaqNetDevice_ns::TVAQDeviceInfo& Info);

    QLineEdit* EdIP() const noexcept { return FEdIP; }
    QLineEdit* EdPort() const noexcept { return FEdPort; }
    QCheckBox* ChckHttpsON() const noexcept { return FChckHttpsON; }
    QCheckBox* ChkSslVerifyOn() const noexcept { return FChkSslVerifyOn; }
    QPushButton* BtnOK() const noexcept { return FBtnOK; }

    void reject() override { done(ModalResultCancel); }

protected:
    void showEvent(QShowEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    void EdIPChange();
    void UpdateHttpsControls();
    // The port text as a port; none when it is empty or no port.
    std::optional<int32_t> Port() const;

    bool FWebServiceAvailable = false;
    UnicodeString FWebServiceText;
    QLineEdit* FEdIP = nullptr;
    QLineEdit* FEdPort = nullptr;
    QCheckBox* FChckHttpsON = nullptr;
    QCheckBox* FChkSslVerifyOn = nullptr;
    QPushButton* FBtnOK = nullptr;
};

struct TNetDevicesDlgData;

class TNetDevicesDlg : public QDialog {
public:
    static constexpr int ModalResultOK = 1;
    static constexpr int ModalResultCancel = 2;
    // Dialog flags: the buttons hidden (a view), the transfers' device types only.
    enum : int32_t { dfView = 1, dfTransferTypes = 4 };
    static constexpr uint16_t DevicePort = 3008;
    static constexpr uint32_t HourMeterResetCommand = 0x40100008;
    static constexpr uint32_t FactoryTestCommand = 0x40100009;

    using TSelectDeviceHook = std::function<void(Pxd_ns::TEditControllerNetDeviceInfos* Controller)>;

    // App finds the devices frame (none: a dialog without frame, whose buttons still work).
    TNetDevicesDlg(QWidget* Owner, IVaqPX5App* App);
    ~TNetDevicesDlg() override;

    // Stores and applies the flags; whether they changed.
    bool SetDialogFlags(int32_t Flags);
    int32_t GetDialogFlags() const noexcept { return FFlags; }
    // Asks the frame to select the device of the address (kept as the requested one); found or not, and when not it
    // is tried again after each reload of the list.
    bool SelectDeviceAddr(const Vaqcslib_ns::TDeviceAddr& Address);
    bool GetSelectedDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address);

    TVAQNetDevicesFrame* Frame() const noexcept { return FFrame; }
    Platform::TActionList& Actions() noexcept { return FActions; }
    Platform::TCustomAction* Action(const char16_t* Name) const;
    VaqNetDevice_ns::TVaqNetDeviceConnection* Connection() const;
    // Connections of earlier selections that go once their open's wait is surely over.
    size_t RetiredConnectionCount() const;
    // The connect wait of the device connections opened from now on.
    void SetConnectTimeout(uint32_t Milliseconds);
    TVAQNet_DlgAddUserDeviceForm* AddDeviceForm() const noexcept { return FAddForm; }
    // The protocol window once it was shown, else null.
    VaqNetForms_ns::TProtocolFrm* ProtocolForm() const;
    QPushButton* BtnOK() const noexcept { return FBtnOK; }
    QPushButton* BtnCancel() const noexcept { return FBtnCancel; }
    // Runs the actions' enabling now (the window layer does it when the loop is idle).
    void UpdateActions();

    TSelectDeviceHook OnSelectDevice;

    void reject() override { done(ModalResultCancel); }

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void BuildForm();
    void BuildActions();
    void CreateFrame(IVaqPX5App* App);
    std::optional<VaqNetDevice_ns::TVAQDeviceInfo> Selected() const;
    bool IsConnected() const;

    void Handle_OnSelectionChanged(Pxd_ns::TEditControllerNetDeviceInfos* Controller);
    void Handle_OnDeviceDblClick(Pxd_ns::TEditControllerNetDeviceInfos* Controller);
    void Handle_OnVaqNetDeviceInfosUpdate(Pxd_ns::TEditControllerNetDeviceInfos* Controller);
    bool Handle_OnAddDeviceParams(EC_ns::TVAQEditCtrlDragObject* Parameters);
    // The add-device dialog run modally; the typed device, or none when cancelled.
    std::optional<VaqNetDevice_ns::TVAQDeviceInfo> AskNewDevice();
    bool SendCommand(uint32_t ID, const uint8_t* Data, uint8_t Length);

    void ActAddUserDeviceExecute();
    void ActRemoveUserDeviceExecute();
    void ActEnableUserDeviceExecute();
    void ActAuthenticateUserExecute();
    void ActSetDeviceProxyExecute();
    void ActDeleteDeviceProxyExecute();
    void ActShowProtocolWindowExecute();
    void ActResetHourMeterExecute();
    void ActFactoryTestExecute();

    std::unique_ptr<TNetDevicesDlgData> FData;
    TVAQNetDevicesFrame* FFrame = nullptr;
    TVAQNet_DlgAddUserDeviceForm* FAddForm = nullptr;
    QWidget* FPanel1 = nullptr;
    QWidget* FPanel2 = nullptr;
    QPushButton* FBtnOK = nullptr;
    QPushButton* FBtnCancel = nullptr;
    Platform::TActionList FActions;
    std::map<const Platform::TCustomAction*, std::function<void(Platform::TCustomAction*)>> FUpdates;
    int32_t FFlags = 0;
    bool FSpecialItems = false;
};

// The application's network devices: the one device list dialog of the process (made on first use), the device
// records, proxies and logins of discovery, and the login dialog.
class TPXNetDevices final : public IPXNetDevices {
public:
    explicit TPXNetDevices(IVaqPX5App* App) : FApp(App) {}
    ~TPXNetDevices();
    TPXNetDevices(const TPXNetDevices&) = delete;
    TPXNetDevices& operator=(const TPXNetDevices&) = delete;

    int32_t SelectNetDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address, int32_t FallBack,
                            int32_t Flags) override;
    bool GetDeviceInfo(const UnicodeString& AddressText, VaqNetDevice_ns::TVAQDeviceInfo& Info) override;
    bool IsWebServiceAvailable() override;
    UnicodeString GetDeviceProxy(const UnicodeString& AddressText) override;
    bool GetAuthInfo(const UnicodeString& AddressText, VaqNetDevice_ns::TVAQNet_AuthInfo& Login) override;
    int32_t Authenticate(const UnicodeString& AddressText, const UnicodeString& UserName,
                         UnicodeString& Token) override;

    // The dialog, made on first use.
    TNetDevicesDlg& Dialog();
    bool HasDialog() const noexcept { return FDialog != nullptr; }
    // The dialog goes (the window mode ends).
    void Release();
    const Vaqcslib_ns::TDeviceAddr& LastDevice() const noexcept { return FLastDevice; }

private:
    IVaqPX5App* FApp;
    std::unique_ptr<TNetDevicesDlg> FDialog;
    Vaqcslib_ns::TDeviceAddr FLastDevice;
};

} // namespace Plexor_ns
