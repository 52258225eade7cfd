// The main window's transfers of a device's configuration: into the device and back out of it, through the
// communication server's client or over the device's HTTP(S) interface, with the device check that every transfer
// runs first.
#pragma once

#include "Platform/UnicodeString.h"
#include "Shared/Web/UrlText.h"
#include "VAQClientComponent/DeviceInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {
class TStream;
}

namespace Pxd_ns {
class IBaseDevice;
}

namespace Vaqcslib_ns {
class TDeviceAddr;
}

namespace VaqNetDevice_ns {
class TVAQDeviceInfo;
}

namespace Plexor_ns {

class TPXMainForm;

// Limits of the device requests: connect and whole request time, and the largest configuration loaded.
struct TPXTransferLimits {
    uint32_t ConnectTimeoutMs = 3000;
    uint32_t TotalTimeoutMs = 60000;
    uint64_t MaxConfigBytes = 16 * 1024 * 1024;
};

// Message ids of the transfers.
inline constexpr uint32_t MsgNoDeviceSelected = 0xa0020025;
inline constexpr uint32_t MsgTransferText = 0xa1020001;
inline constexpr uint32_t MsgWrongFileType = 0xa102000c;
inline constexpr uint32_t MsgTransferQuestion = 0x60020000;
inline constexpr uint32_t MsgNoConfiguration = 0xa0020031;
inline constexpr uint32_t MsgDeviceCheckFailed = 0xa0020032;
inline constexpr uint32_t MsgConfigTooLarge = 0xa002005b;
inline constexpr uint32_t MsgAudioReload = 0x80020074;
inline constexpr uint32_t MsgReadWarning = 0x2002004f;
inline constexpr uint32_t MsgDownloadFailed = 0xa1010016;
inline constexpr uint32_t MsgNotOnNetwork = 0xa1010017;

// The project device kind a device of the type takes (7 consoles, 3, else 2); the server's table leaves out the
// types 26 and 28.
int32_t RequiredDeviceKind(int32_t DeviceType, bool Http);
using VaqNetDevice_ns::PackProjectID;
using VaqNetDevice_ns::UnpackProjectID;
using Vaqsvc_web::IsUrlHost;
using Vaqsvc_web::PercentEncode;
// The three checksums of the device's configuration (its DSP fitting processor, its "Fader" and "FixedProc"
// lists), each written alone; false when one could not be written.
bool ConfigChecksums(Pxd_ns::IBaseDevice* Device, std::array<uint32_t, 3>& CRCs);

// The transfers on the main window: its progress, its application and the application's ports.
class TPXTransfers {
public:
    explicit TPXTransfers(TPXMainForm& Form);
    ~TPXTransfers();
    TPXTransfers(const TPXTransfers&) = delete;
    TPXTransfers& operator=(const TPXTransfers&) = delete;

    // How the device's configuration is written (by default the device's own writer).
    using TConfigWriter = std::function<bool(Pxd_ns::IBaseDevice* Device, Platform::TStream& Stream,
                                             const std::function<void(int64_t, int64_t)>& Progress, bool Forced)>;
    void SetConfigWriter(TConfigWriter Writer) { FWriter = std::move(Writer); }
    void SetLimits(const TPXTransferLimits& Limits) noexcept { FLimits = Limits; }
    const TPXTransferLimits& Limits() const noexcept { return FLimits; }

    // ---- the transfers through the communication server's client
    void TransferToDevice(bool Forced);
    // "Load to Device" and "Force Load to Device": the transfer, not forced or forced.
    void TransferLoadToDeviceExecute() { TransferToDevice(false); }
    void TransferLoadToDeviceForcedExecute() { TransferToDevice(true); }
    void TransferLoadFromDeviceExecute();
    // ---- the transfers over HTTP(S)
    void TransferToDeviceHttp(bool Forced);
    // "Load to Device" and "Force Load to Device" over HTTP(S): the transfer, not forced or forced.
    void TransferToDeviceHTTPExecute() { TransferToDeviceHttp(false); }
    void TransferToDeviceHTTPForcedExecute() { TransferToDeviceHttp(true); }
    void TransferLoadFromDeviceHttpExecute();
    // The device list's dialog to view the devices.
    void ViewMaintenance();

    // The check before a transfer: the device information read into the record (the caller has set its address
    // text), then, unless skipped, firmware, controller, modules and checksums. False: stop (the user was told).
    bool CheckDeviceBeforeTransfer(Pxd_ns::IBaseDevice* Device, bool SkipFurtherChecks, bool ViaHttp, bool Forced,
                                   VaqNetDevice_ns::TVAQDeviceInfo& Info);
    bool ReadDeviceInfo(Pxd_ns::IBaseDevice* Device, VaqNetDevice_ns::TVAQDeviceInfo& Info, bool ViaHttp);
    // The device choice of the client (accepts at once) and of the HTTP(S) paths (the device list's dialog).
    int32_t SelectConnectedDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address);
    int32_t SelectNetworkDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address, bool Http);
    // The client's progress: B the total, A the position.
    void DCCProgress(int32_t A, int32_t B, int32_t C);

private:
    struct TWeb;
    bool ReadDeviceInfoHttp(VaqNetDevice_ns::TVAQDeviceInfo& Info);
    bool ReadDeviceInfoServer(VaqNetDevice_ns::TVAQDeviceInfo& Info);
    // The device's configuration and the project's resource container; false after the progress window showed
    // its messages.
    bool PrepareConfig(Pxd_ns::IBaseDevice* Device, bool Forced, Platform::TStream& Config,
                       Platform::TStream& Resources);
    void ProcessMessages();
    // The progress window of a device request, saying what runs (its title and its text), painted before the
    // request holds the program until the device answers or the time-out.
    void ShowRequestStep(const UnicodeString& Caption);

    TPXMainForm& FForm;
    TPXTransferLimits FLimits;
    TConfigWriter FWriter;
};

// Binds the transfer actions of the main window (the HTTP(S) ones and the maintenance view only while the device
// list is there, the server ones always: without a client they do nothing).
void InstallTransfers(TPXMainForm& Form);

} // namespace Plexor_ns
