// TVAQCommunicationClient: the editor's side of the link to the outside communication server. It holds the server's
// two interfaces, its status, the one automatic reconnect, the device broadcasts of both protocol generations, the
// install, update and start of the server (CSProvisioning.cpp) and the connection dialog's frame.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQCSLib/BCDevice.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQCSLib/ServerBytes.h"
#include "VAQClientComponent/CSProvisioning.h"
#include "VAQClientComponent/CSServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Platform {
class TStream;
}

namespace Inst_ns {
class IVAQInstaller;
}

namespace Vaqcslib_ns {
class TUDPMsgV6;
class TUDPMsgsV6;
} // namespace Vaqcslib_ns

namespace VaqNetDevice_ns {

using TVAQClientStatus = uint16_t;
enum : TVAQClientStatus {
    dcsCOMInitializationFailed = 8,
    dcsDisconnected = 100,
    dcsConnected = 101,
    dcsReconnect = 102,
    dcsInvalidCANBlock = 103,
    dcsCOMInterfaceBroken = 104,
};

enum TConnectionType : int32_t { dctUnknown, dctCOM, dctTCP, dctUDP, dctUSB };
enum TVAQDeviceGeneration : int32_t { dgQL6100, dgQL7100 };
enum TVAQClientOption : int32_t { dcoRemoteServerAllowed };

// Answer of the transfer operations while no server carries them.
constexpr uint32_t CSNotAvailableMessage = 0xA1010018u;
// Least time between two automatic reconnects.
constexpr uint32_t CSReconnectSpacingMs = 30000;

class TVAQCommunicationClient;

// A connection dialog as the client runs it; the window layer makes them.
class ICSConnectionDialog {
public:
    virtual ~ICSConnectionDialog() = default;
    virtual void SetCaption(const UnicodeString& Caption) = 0;
    // Shows the address; false when it cannot be shown.
    virtual bool SetDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) = 0;
    // Writes the user's choice into the address.
    virtual void GetDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) = 0;
    // Shows the dialog modally: 1 OK, 2 Cancel.
    virtual int32_t Execute() = 0;
};
// Makes the dialog of the protocol generation (V6: the V6 dialog) with the client as its owner.
using TCSDialogFactory = std::function<std::unique_ptr<ICSConnectionDialog>(TVAQCommunicationClient& Owner, bool V6)>;

class TVAQCommunicationClient {
public:
    // Null factory or provisioner: this system's, which have no server.
    explicit TVAQCommunicationClient(std::shared_ptr<ICSServerFactory> Factory = nullptr,
                                     std::shared_ptr<ICSProvisioner> Provisioner = nullptr);
    virtual ~TVAQCommunicationClient();
    TVAQCommunicationClient(const TVAQCommunicationClient&) = delete;
    TVAQCommunicationClient& operator=(const TVAQCommunicationClient&) = delete;

    // The server computer (empty: this one). Creates the V5 interface there; a remote server that cannot be
    // reached falls back to this computer. The current name does nothing.
    void SetServerName(const UnicodeString& Name);
    const UnicodeString& GetServerName() const noexcept { return FServerName; }
    void DisconnectServer();
    // A broken interface reconnects once (at most once per CSReconnectSpacingMs); afterwards it is kept and the
    // not-responding warning shown at most once per interval.
    void SetStatus(TVAQClientStatus Status);
    TVAQClientStatus GetStatus() const noexcept { return FStatus; }
    UnicodeString GetStatusText() const;
    static UnicodeString StatusName(int32_t Status);

    bool ReadUDPMsg(Vaqcslib_ns::TUDPMsg& Msg);
    bool ReadUDPMsgV6(Vaqcslib_ns::TUDPMsgV6& Msg);
    bool ReadUDPBroadCasts(std::vector<Vaqcslib_ns::TUDPMsg>& List);
    bool ReadUDPBroadCastsV6(Vaqcslib_ns::TUDPMsgsV6& List);
    bool GetServerLocation(UnicodeString& Location);

    void SetConnectionCategory(Vaqcslib_ns::TVAQConnectionCategory Category) noexcept { FCategory = Category; }
    Vaqcslib_ns::TVAQConnectionCategory GetConnectionCategory() const noexcept { return FCategory; }
    // The device types a category of connection may reach; an empty set reaches every type.
    void SetCategoryDeviceTypes(Vaqcslib_ns::TVAQConnectionCategory Category,
                                std::set<Vaqcslib_ns::TBCDeviceType> Types);
    bool IsDeviceTypeExcluded(Vaqcslib_ns::TBCDeviceType Type) const;
    // The device's V6 announcement through the CAN-block exchange.
    bool RequestAnnouncementV6(Vaqcslib_ns::TUDPMsgV6& Msg);

    // Connects with the version check, installing or updating the server where needed (CSProvisioning.cpp).
    void ConnectServer();
    bool CheckAndEnsureInstalledVersion();
    bool InstallServer();
    bool UpdateServer(bool StopRunning);
    bool StopVAQCS(const UnicodeString& Path);
    bool CheckCOMAccess(int32_t Result);
    UnicodeString VAQCC_GetCSPathToInstall(int32_t Method, int32_t Fallback);

    // The connection dialog: 7 without a server, else its modal result; OK copies the choice as the last address.
    int32_t ShowConnectionDialog(Vaqcslib_ns::TDeviceAddr& Address, bool TryLast);

    // The device transfers through the server. No server carries them here: they answer false, or
    // CSNotAvailableMessage with the last error text set.
    virtual void CloseConnection();
    virtual bool ReadDeviceAnnouncement(Vaqcslib_ns::TUDPMsgV6& Msg);
    virtual bool RequestBlock(const Vaqcslib_ns::TVAQCANBlock& Request, Vaqcslib_ns::TVAQCANBlock& Reply,
                              int32_t IDMask, int32_t A, int32_t B, int32_t C, int32_t TimeoutMs, uint32_t Flags);
    virtual uint32_t SendNamedData(Platform::TStream& Stream, const UnicodeString& Name);
    virtual uint32_t ReceiveNamedData(Platform::TStream& Stream, const UnicodeString& Name);

    // Transfer state the transfers read and set; Enabled is off while the main window opens a project.
    bool Enabled = true;
    bool TransferActive = false;
    uint32_t StatusWord = 0;
    UnicodeString LastErrorText;
    uint32_t DeviceMAC = 0;
    std::function<void(int32_t Bytes, int32_t BytesSum, int32_t BytesTotal)> DCCProgress;
    std::function<void(TVAQCommunicationClient& Sender)> OnStatusChange;
    // Asked after an update whose new server cannot be reached: the program should end and start again.
    std::function<void()> OnRequestTerminate;

    // Settings of the owner.
    std::set<TVAQClientOption> Options;
    int32_t ProtocolGeneration = 1;
    UnicodeString DialogCaption;
    Vaqcslib_ns::TDeviceAddr LastDeviceAddr;
    uint32_t RequiredVersion = 0x03000004u;
    bool CCIntern = false;
    // When set, an update writes the server from it.
    Platform::TStream* ServerImage = nullptr;
    // Least milliseconds between two not-responding warnings; 0: never.
    uint32_t NotRespondingInterval = 0;

    uint32_t GetConnectionHandle() const noexcept { return FHandle; }
    int32_t GetReconnectCount() const noexcept { return FReconnectCount; }
    bool HasV4() const noexcept { return FV4 != nullptr; }
    bool HasV5() const noexcept { return FV5 != nullptr; }

    // Millisecond ticks (default: the system's); the waits of the sequence (default: messages handled, then a
    // sleep); where the server program comes from (default: the application's installer service, null without).
    void SetTickSource(std::function<uint32_t()> Ticks) { FTicks = std::move(Ticks); }
    void SetWaiter(std::function<void(uint32_t Ms)> Wait) { FWait = std::move(Wait); }
    void SetInstallerLookup(std::function<Inst_ns::IVAQInstaller*()> Lookup) { FInstallerLookup = std::move(Lookup); }
    void SetDialogFactory(TCSDialogFactory Factory) { FDialogFactory = std::move(Factory); }
    // Where the lock of the sequence lies (default: the user's runtime folder).
    void SetLockDirectory(std::string Directory) { FLockDirectory = std::move(Directory); }
    // Whether a not-responding warning is on screen (process-wide).
    static bool WarningShown();

protected:
    // Runs before the V5 interface is released.
    virtual void BeforeReleaseServer() {}

private:
    // Local creation of either interface (with the retry of the narrower context).
    int32_t CreateV4();
    int32_t CreateV5();
    int32_t CreateLogged(bool V5, const UnicodeString& Label);
    // The reply's result handled: a negative one marks the link broken. True when the data may be used.
    bool Accept(const TCSReply& Reply);
    bool CanCall() const noexcept;
    uint32_t Ticks() const;
    void Wait(uint32_t Ms);
    uint32_t ReadVersion(uint32_t Tries, uint32_t WaitMs, bool StopOnError, int32_t& Result);
    bool CheckAndEnsure();
    void RunUpdate(uint32_t Version, bool& Connected);
    void ConnectV5AndLocate(const char16_t* Step);
    // The server program written to the path: from the server image (when asked and set) or the installer's item.
    bool WriteServerFile(const UnicodeString& Path, Inst_ns::IVAQInstaller* Installer, bool FromImage,
                         UnicodeString& Error);
    int32_t WaitRunningInstances(int32_t Allowed, uint32_t TimeoutMs);
    Inst_ns::IVAQInstaller* FindInstaller();
    void ShowNotResponding();

    std::shared_ptr<ICSServerFactory> FFactory;
    std::shared_ptr<ICSProvisioner> FProvisioner;
    std::shared_ptr<ICSServerV5> FV5;
    std::shared_ptr<ICSServerV4> FV4;
    uint32_t FHandle = 0;
    TVAQClientStatus FStatus = dcsDisconnected;
    std::map<TVAQClientStatus, UnicodeString> FStatusTexts;
    std::map<Vaqcslib_ns::TVAQConnectionCategory, std::set<Vaqcslib_ns::TBCDeviceType>> FCategoryDeviceTypes;
    int32_t FReconnectCount = 0;
    UnicodeString FServerName;
    Vaqcslib_ns::TVAQConnectionCategory FCategory = Vaqcslib_ns::ccMaintainance;
    uint32_t FLastWarning = 0xFFFFFFFFu;
    bool FReconnected = false;
    uint32_t FLastReconnect = 0;
    std::function<uint32_t()> FTicks;
    std::function<void(uint32_t)> FWait;
    std::function<Inst_ns::IVAQInstaller*()> FInstallerLookup;
    TCSDialogFactory FDialogFactory;
    std::string FLockDirectory;
};

} // namespace VaqNetDevice_ns
