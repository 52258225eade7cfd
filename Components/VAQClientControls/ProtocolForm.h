// The protocol maintenance form: service staff type a CAN block for one device or a V6 datagram for the network and
// send it, and watch the device's blocks and the network's state datagrams listed with a time stamp.
#pragma once

#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceMaps.h"
#include "VAQClientComponent/DeviceUdp.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QHideEvent;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

namespace Vaqutil_ns {
class TVAQOptions;
}
namespace VaqNetDevice_ns {
class TVAQNet_DeviceInfosAppClient;
class TVaqNetDeviceConnection;
} // namespace VaqNetDevice_ns

namespace VaqNetForms_ns {

// The form's own data, made with it.
struct TProtocolFrmData {
    // Discovery's devices by their address text, to name the senders of datagrams.
    VaqNetDevice_ns::TDeviceInfoMap Names;
    // Keeps discovery running while the form is shown.
    std::unique_ptr<VaqNetDevice_ns::TVAQNet_DeviceInfosAppClient> DiscoveryClient;
};

// A top-level window of its owner (the device list dialog), kept above it; closing only hides it. The TCP link
// follows SetDevice; the UDP endpoint listens from construction to destruction, and with the protocol enabled its
// datagrams are listed also while the form is hidden. Lines are collected and shown at most every 50 ms in one
// update; the memo is cut by its oldest 80 % once it holds more than 32,000 lines.
class TProtocolFrm : public QWidget {
public:
    static constexpr int ClientWidth = 555;
    static constexpr int ClientHeight = 360;
    static constexpr int PanelHeight = 145;
    static constexpr int HistoryLimit = 50;
    static constexpr size_t HistoryTextLimit = 4096;
    static constexpr int MemoLineLimit = 32000;
    static constexpr UINT MemoUpdateMs = 50;
    static constexpr uint16_t DevicePort = 3008;

    // Udp: the endpoint's configuration; none opens the program's endpoint on 0.0.0.0:2009.
    explicit TProtocolFrm(QWidget* Owner, const std::optional<VaqNetDevice_ns::TDeviceUdpConfig>& Udp = std::nullopt);
    // Saves the histories, leaves the device-list notifications, ends the UDP endpoint and the TCP link; nothing of
    // the form runs afterwards.
    ~TProtocolFrm() override;

    // The device to work on: a device with a device id gets a TCP link, opened in the background.
    void SetDevice(const VaqNetDevice_ns::TVAQDeviceInfo& Device);

    // The form's handlers.
    void SendTCPClick();
    void SendUDPClick();
    void TCPBlockChange();
    void UDPBlockChange();
    void Button1Click();
    void ClearWindowClick();
    void EnableProtocolClick();
    void ProtocolMemoChange();
    void MemoLogUpdateTimer();

    // The message window: its timer shows the collected lines, message 1343 refreshes the device names.
    HWND GetWindow() const noexcept { return FWindow; }
    // Lines collected and not shown yet.
    qsizetype GetPendingLineCount() const noexcept { return FPendingLines.size(); }
    // The TCP link to the device, or null.
    VaqNetDevice_ns::TVaqNetDeviceConnection* GetConnection() const noexcept { return FConnection.get(); }
    // The UDP endpoint.
    VaqNetDevice_ns::TVaqNetDeviceUdp& GetUdp() const noexcept { return *FUdp; }
    // The name of a sender: its device's hardware name when the device list knows the address, else the address.
    UnicodeString GetDeviceNameByIP(uint32_t Address) const;
    // Collects the time-stamped protocol line of a block sent or received; the timer's next turn shows it.
    void AddLine(const UnicodeString& Text, int Channel, int Direction, const UnicodeString& Name);
    // The protocol line of a block sent or received, stamped with the time now.
    static UnicodeString FormatLogLine(const UnicodeString& Text, int Channel, int Direction,
                                       const UnicodeString& Name);

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void BuildForm();
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam);
    void UpdateSendButtons();
    void OnCANBlockTcp();
    void OnUDPMessage();
    // Shows 0xA1010019 with the refused item.
    void RefuseLine(const UnicodeString& BadItem);
    void AddToHistory(QComboBox* Combo, bool& Typed);
    void LoadHistories();
    void SaveHistories();
    bool MemoAtEnd() const;

    QComboBox* FTCPBlock = nullptr;
    QComboBox* FUDPBlock = nullptr;
    QPushButton* FSendTCP = nullptr;
    QPushButton* FSendUDP = nullptr;
    QCheckBox* FEnableProtocol = nullptr;
    QCheckBox* FFilterForeign = nullptr;
    QPlainTextEdit* FProtocolMemo = nullptr;
    // Whether each combo's text was typed rather than picked from its list.
    bool FTCPTyped = true;
    bool FUDPTyped = true;
    bool FTrimming = false;

    std::unique_ptr<TProtocolFrmData> FData;
    std::unique_ptr<Vaqutil_ns::TVAQOptions> FHistoryTCP;
    std::unique_ptr<Vaqutil_ns::TVAQOptions> FHistoryUDP;
    QStringList FPendingLines;
    VaqNetDevice_ns::TVAQDeviceInfo FDevice;
    std::unique_ptr<VaqNetDevice_ns::TVaqNetDeviceConnection> FConnection;
    bool FShownConnected = false;
    std::unique_ptr<VaqNetDevice_ns::TVaqNetDeviceUdp> FUdp;
    uint32_t FDeviceIP4 = 0;
    HWND FWindow = 0;
};

} // namespace VaqNetForms_ns
