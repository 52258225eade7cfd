// The server connection dialogs: the user picks the communication server (where remote servers are allowed) and a
// device from the server's broadcast list, a fixed IP address or (older generation) a COM port. One dialog per
// protocol generation, on a common base.
#pragma once

#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"
#include "VAQCSLib/ServerBytes.h"
#include "VAQClientComponent/CSClient.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTreeWidget;
class QWidget;

namespace Vaqcslib_ns {
class TUDPMsgsV6;
}

namespace VaqNetForms_ns {

class TVAQConnectionDlgBase : public QDialog, public VaqNetDevice_ns::ICSConnectionDialog {
public:
    static constexpr int ModalResultOK = 1;
    static constexpr int ModalResultCancel = 2;
    static constexpr uint32_t RefreshIntervalMs = 1000;

    ~TVAQConnectionDlgBase() override;

    // ICSConnectionDialog
    void SetCaption(const UnicodeString& Caption) override;
    int32_t Execute() override;

    // Reads the owner's broadcasts into the list, keeping the selected device selected.
    virtual void RefreshDeviceList() = 0;

    QTreeWidget* DeviceList() const noexcept { return FDeviceList; }

protected:
    // Owner null: a dialog without server.
    TVAQConnectionDlgBase(VaqNetDevice_ns::TVAQCommunicationClient* Owner, bool V6);
    // Builds the form and reads the list once (called by the constructors of the two dialogs).
    void Initialise();
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    // The selected row's identity, -1 without one.
    int64_t SelectedIdentity() const;
    int SelectedRow() const;
    // Makes the list hold Count rows (new rows with empty texts), sets row I's identity and texts, and selects
    // the row of the remembered identity (none when it is gone).
    void ResizeRows(int Count);
    void SetRow(int Row, int64_t Identity, const std::vector<UnicodeString>& Texts);
    // Whether the row already shows what the key (the bytes its texts come from) gives; keeps the key.
    bool RowIsCurrent(int Row, std::string&& Key);
    void RestoreSelection(int64_t Identity);
    void SelectRow(int Row);
    // The address typed into IPEdit; 0 (and a log line) when it is no dotted IPv4 address.
    uint32_t TypedIP() const;
    // Kind 2 shown with "Fixed IP:" checked (true), and read back.
    bool ShowFixedIP(const Vaqcslib_ns::TDeviceAddr& Address);
    void ReadFixedIP(Vaqcslib_ns::TDeviceAddr& Address) const;

    VaqNetDevice_ns::TVAQCommunicationClient* FOwner;
    bool FV6;
    QWidget* FPanelServer = nullptr;
    QGroupBox* FGBServer = nullptr;
    QRadioButton* FLocalServer = nullptr;
    QRadioButton* FRemoteServer = nullptr;
    QLineEdit* FRemoteServerName = nullptr;
    QPushButton* FConnectBtn = nullptr;
    QWidget* FPanelDevice = nullptr;
    QGroupBox* FGBDevice = nullptr;
    QRadioButton* FSelectionRadio = nullptr;
    QTreeWidget* FDeviceList = nullptr;
    QRadioButton* FFixedIPRadio = nullptr;
    QLineEdit* FIPEdit = nullptr;
    QRadioButton* FCOMPortRadio = nullptr;
    QComboBox* FCOMPortCombo = nullptr;
    QPushButton* FOkBtn = nullptr;
    QPushButton* FCancelBtn = nullptr;

private:
    void BuildForm();
    void BroadCastRefreshTimerTimer();
    void DeviceListClick();
    void IPEditChange();
    void COMPortComboClick();
    void LocalServerClick();
    void ConnectBtnClick();

    HWND FTimerWindow = 0;
    std::vector<std::string> FRowKeys;
};

// The older generation's dialog: records of the older protocol.
class TVAQConnectionDlg : public TVAQConnectionDlgBase {
public:
    explicit TVAQConnectionDlg(VaqNetDevice_ns::TVAQCommunicationClient* Owner);
    bool SetDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) override;
    void GetDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) override;
    void RefreshDeviceList() override;
    const std::vector<Vaqcslib_ns::TUDPMsg>& Records() const noexcept { return FRecords; }

private:
    std::vector<Vaqcslib_ns::TUDPMsg> FRecords;
};

// The V6 dialog: the device announcements of protocol V6.
class TVAQConnectionDlgV6 : public TVAQConnectionDlgBase {
public:
    explicit TVAQConnectionDlgV6(VaqNetDevice_ns::TVAQCommunicationClient* Owner);
    ~TVAQConnectionDlgV6() override;
    bool SetDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) override;
    void GetDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) override;
    void RefreshDeviceList() override;
    Vaqcslib_ns::TUDPMsgsV6& Vector() noexcept { return *FVector; }

private:
    std::unique_ptr<Vaqcslib_ns::TUDPMsgsV6> FVector;
};

// The client's dialog factory: the V6 dialog or the older one, owned by the client.
std::unique_ptr<VaqNetDevice_ns::ICSConnectionDialog>
MakeConnectionDialog(VaqNetDevice_ns::TVAQCommunicationClient& Owner, bool V6);

} // namespace VaqNetForms_ns
