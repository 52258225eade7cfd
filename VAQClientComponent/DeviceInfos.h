// The device discovery object: the found and user-added devices with their lock, the query cycle on the main
// thread's timer with its job on the threads service, the devices' HTTP(S) reads and login, the stored logins, and a
// window's request for discovery.
#pragma once

#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"
#include "Shared/Web/VAQHttpClient.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceLogins.h"
#include "VAQClientComponent/DeviceMaps.h"
#include "VAQUtil/VAQShellExecute.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Vaqapp {
class IVAQApp;
}
namespace Vaqsvc_threads {
class IVAQServiceThreads;
}
namespace Vaqsvc_web {
class IVAQServiceWeb;
}

namespace VaqNetDevice_ns {

struct TMDNSReqResInfo;
struct TMDNSResData;

// A window's request for discovery: message 1036 with 1 to the application's window, and 0 when it is withdrawn.
constexpr UINT VAQ_WM_DISCOVERY_CLIENT = WM_USER + 12;
// The device list or the user-added list changed; wParam names the discovery.
constexpr UINT VAQ_WM_DEVICES_CHANGED = WM_USER + 319;

// The query flags of a cycle: the http and the https services.
enum : int32_t {
    dqHttp = 1,
    dqHttps = 2,
};

// The connection category whose device types may be read over HTTP(S).
constexpr int32_t ConfigHttpCategory = 8;

// Every device request runs with these limits unless a test sets others.
constexpr uint32_t DeviceConnectTimeoutMs = 3000;
constexpr uint32_t DeviceTotalTimeoutMs = 10000;
constexpr uint64_t DeviceMaxBodyBytes = 64 * 1024;
// A query reads at most this many user-added devices at once.
constexpr size_t MaxParallelDeviceReads = 4;

// What discovery keeps besides its request count and change callback (made with it).
struct TVAQNet_DeviceInfosData {
    // Under the lock:
    uint32_t RunningBundle = 0;
    bool NewResults = false;
    TDeviceInfoMap FoundDevices;
    TDeviceInfoMap UserAddedDevices;
    std::recursive_mutex Lock;
    // The cycle's timer on the message window, and its interval.
    bool TimerOn = false;
    uint32_t TickMs = 500;
    Vaqsvc_threads::IVAQServiceThreads* Threads = nullptr;
    Vaqsvc_web::IVAQServiceWeb* Web = nullptr;
    std::map<int32_t, std::set<int32_t>> DeviceTypeFilter;
    TVAQHostLogins HostLogins;
    bool WebAvailable = false;
    UnicodeString WebStatusText;
    // Under the lock; filled only while a job runs.
    std::deque<TDeviceInfoAction_Data> Actions;
};

// The one place that knows the devices on the network. Its constructor and destructor, the cycle's start and stop and
// the tick run on the main thread; the query job on a worker of the threads service; readers anywhere get copies.
class TVAQNet_DeviceInfos {
public:
    using TChangeCallback = std::function<void(TVAQNet_DeviceInfos* Sender)>;
    // One mDNS question: fills the responders of the service text, answers their number (0 or less: none).
    using TMDNSQuery = std::function<int32_t(const UnicodeString& Service, TMDNSReqResInfo& Results)>;

    // The services are the application's (either may be null); the application gives the run's mode.
    TVAQNet_DeviceInfos(Vaqapp::IVAQApp* App, Vaqsvc_threads::IVAQServiceThreads* Threads,
                        Vaqsvc_web::IVAQServiceWeb* Web);
    // Clears the callback, stops the cycle with force, saves the user-added devices.
    ~TVAQNet_DeviceInfos();
    TVAQNet_DeviceInfos(const TVAQNet_DeviceInfos&) = delete;
    TVAQNet_DeviceInfos& operator=(const TVAQNet_DeviceInfos&) = delete;

    // Called after each finished cycle and each successful change of the user-added list.
    void SetChangeCallback(TChangeCallback Callback);

    // ---- the cycle (main thread)
    // One discovery request more; the timer starts when none runs.
    void QueryDevices_StartCycle();
    // One request fewer (forced: none left); with none left the timer goes and the running job is cancelled and
    // waited for (its result dropped). False when requests remain.
    bool QueryDevices_StopCycle(bool Forced);
    // One request fewer; the running job still ends and is announced, no job follows. Answers the count left.
    int32_t QueryDevices_StopCycleAsync();
    int32_t GetRequestCount() const noexcept { return FRequestCount.load(); }
    // Whether a query job's bundle is recorded (from its start until the tick that announces it).
    bool IsQueryRunning() const;
    // The job's work: the user-added devices, the mDNS answers merged in, the user-added devices read over HTTP(S),
    // up to MaxParallelDeviceReads at once on the threads service. Answers the number of records. With the bundle of
    // a query job, the work ends early once the cycle is stopped (the result is dropped then): no further mDNS
    // question and no further device is read.
    int32_t QueryDevices(int32_t Flags, TDeviceInfoMap& Result, uint32_t Bundle = 0);
    // Stores a job's result: the queued actions applied to it, then it replaces the found devices.
    void SetDeviceInfos(TDeviceInfoMap& Result);
    // Copies each found record that is user-added over the user-added record of its address. True when one was.
    bool UpdateManagedUserAddedDevicesFrom(const TDeviceInfoMap& Found);
    // Merges one mDNS responder into the map under its IPv4 address (kind 5); a user-added record keeps its data.
    // A responder without a usable address is skipped with a line.
    static void MergeResponder(const TMDNSResData& Responder, int32_t ServiceKind, TDeviceInfoMap& Map);

    // ---- copies and questions (any thread)
    int32_t GetDeviceInfos(TDeviceInfoMap& Out) const;
    // Adds the found devices of those types to Out; answers Out's size.
    int32_t GetDeviceInfos(TDeviceInfoMap& Out, const std::set<int32_t>& DeviceTypes) const;
    int32_t GetUseraddedDeviceInfos(TDeviceInfoMap& Out) const;
    bool GetDeviceInfo(int32_t ProjectID, int32_t DeviceID, TVAQDeviceInfo& Info) const;
    // By IP address text first, then by host name.
    bool GetDeviceInfo(const UnicodeString& Name, TVAQDeviceInfo& Info) const;
    // The host name of the device found by the name; empty when there is none.
    UnicodeString GetDeviceHost(const UnicodeString& Key) const;
    // TSConfig of the first found device with both ids; 0 for none.
    int32_t GetDeviceConfigTime(int32_t ProjectID, int32_t DeviceID) const;
    bool IsWebServiceAvailable() const noexcept { return FData->WebAvailable; }
    UnicodeString GetWebServiceStatusText() const { return FData->WebStatusText; }
    bool IsDeviceTypeAllowed(int32_t DeviceType) const;
    // Applies the action to the found devices now and, while a job runs, to its result too.
    void CacheAction(const TDeviceInfoAction_Data& Action);

    // ---- the devices' HTTP(S) interface
    // Reads state/devicecfginfo.json into the record: 1 when read and parsed, else -1. Counts failed reads. With the
    // bundle of a query job, a read in flight ends as cancelled (not counted) once the cycle is stopped.
    int32_t QueryDeviceInfo(TVAQDeviceInfo& Info, bool Https, uint32_t Bundle = 0);
    // Reads state/versions.json into the record's versions document: 1 or -1. The bundle as above.
    int32_t QueryDeviceVersions(TVAQDeviceInfo& Info, bool Https, uint32_t Bundle = 0);
    // Logs the user in at the device known by the host text; the login is stored for the host. The password is
    // sent only, never kept. A certificate that fails its check leaves status -4 with the certificate presented.
    bool AuthenticateUser(const UnicodeString& Host, const UnicodeString& UserName, const UnicodeString& Password,
                          TVAQNet_AuthInfo& Info);
    // Trusts the certificate (PEM) for the host's logins for the rest of the run: they then pass only when the
    // device presents its key. False for a text without a certificate.
    bool TrustHostCertificate(const UnicodeString& Host, const std::string& Pem);
    // "http[s]://<host name>"; empty (a line) for a host name that is no address or host name.
    UnicodeString GetDeviceURL(const TVAQDeviceInfo& Info) const;
    // Opens the device's web address with the desktop's opener.
    bool OpenDeviceURL(const TVAQDeviceInfo& Info);

    // ---- user-added devices
    // Adds or updates (user-added flag set) or removes (flag clear) the device; saved and announced when the list
    // changed. False for no change, an address that is no dotted IPv4 address or a 101st device.
    bool SetUserAddedDeviceInfo(const TVAQDeviceInfo& Info);
    // Lets discovery read a user-added device again after failed reads; saved and announced.
    bool EnableUserAddedDeviceScan(const TVAQDeviceInfo& Info);

    // ---- stored logins (main thread)
    bool GetHostAuthInfo(const UnicodeString& Host, TVAQHostAuthInfo& Info) const;
    bool GetAuthInfos(const UnicodeString& Host, std::list<TVAQNet_AuthInfo>& List, const UnicodeString& UserName);
    bool GetAuthInfo(const UnicodeString& Host, TVAQNet_AuthInfo& Info);
    bool SetCurrentUser(const UnicodeString& Host, const UnicodeString& UserName);
    void RemoveAuthInfo(const UnicodeString& Host, const UnicodeString& UserName);
    bool SetDeviceProxy(const UnicodeString& Host, const UnicodeString& Proxy, bool Set);
    UnicodeString GetDeviceProxy(const UnicodeString& Host) const;

    // ---- settings of tests
    void SetRequestLimits(const Vaqsvc_web::TVAQHttpLimits& Limits);
    void SetTickInterval(uint32_t Ms);
    // Empty: the process's mDNS client.
    void SetMDNSQuery(TMDNSQuery Query);
    // How the desktop's opener is started.
    void SetUrlOpener(Vaqutil_ns::TProcessStarter Starter);
    HWND GetWindow() const noexcept { return FWindow; }

private:
    class TQueryDevices;
    class TReadDevices;
    struct TDeviceReads;
    struct TReply;

    void OnTick();
    void ReleaseBundle();
    // Stores the job's result when its bundle is still the running one; a released bundle's result is dropped.
    void StoreJobResult(uint32_t Bundle, TDeviceInfoMap& Result);
    void MergeQuery(const UnicodeString& Service, int32_t ServiceKind, TDeviceInfoMap& Result);
    // Whether the query job of the bundle was released (0: no job, never).
    bool IsQueryCancelled(uint32_t Bundle) const;
    // Reads the records over HTTP(S), side by side on the threads service; returns when no read runs any more.
    void ReadUserAddedDevices(std::vector<TVAQDeviceInfo*>& Records, uint32_t Bundle);
    // One reader: takes the next record not taken until none is left or the job is cancelled.
    void ReadDevices(TDeviceReads& Reads);
    // One GET (or POST of the body) with the device limits and the resolve entry, when there is one; a non-2xx
    // answer counts as a failure. With a query job's bundle, the request ends as cancelled (201) once the cycle is
    // stopped.
    uint32_t Request(const UnicodeString& Url, const std::string& Resolve, const UnicodeString* PostBody,
                     bool SslVerifyOn, const std::string& TrustedKey, TReply& Reply, const char16_t* Function,
                     uint32_t Bundle = 0);
    // The line of a GET's answer that gave no text: the device, why it was refused and the URL.
    static void LogRefusedAnswer(const TVAQDeviceInfo& Info, const UnicodeString& Url, const TReply& Reply,
                                 const char16_t* Function);
    void CallChangeCallback();
    // Runs the change of the user-added list under the lock; a change is applied to the found devices, saved and
    // announced.
    bool ChangeUserAdded(const std::function<bool(TDeviceInfoAction_Data& Action)>& Change);

    Vaqapp::IVAQApp* FApp;
    std::unique_ptr<TVAQNet_DeviceInfosData> FData;

    std::atomic<int32_t> FRequestCount{0};
    std::mutex FCallbackLock;
    TChangeCallback FChangeCallback;

    HWND FWindow = 0;
    Vaqsvc_web::TVAQHttpLimits FLimits{DeviceConnectTimeoutMs, DeviceTotalTimeoutMs, DeviceMaxBodyBytes, true};
    TMDNSQuery FMDNSQuery;
    Vaqutil_ns::TProcessStarter FUrlOpener;
};

// A window's request for discovery. Register and Unregister work on the main thread only.
class TVAQNet_DeviceInfosAppClient {
public:
    TVAQNet_DeviceInfosAppClient() = default;
    ~TVAQNet_DeviceInfosAppClient();
    TVAQNet_DeviceInfosAppClient(const TVAQNet_DeviceInfosAppClient&) = delete;
    TVAQNet_DeviceInfosAppClient& operator=(const TVAQNet_DeviceInfosAppClient&) = delete;

    // Sends 1036 with 1 to the application's window once; answers the registered state.
    bool Register();
    // Sends 1036 with 0 when registered.
    void Unregister();
    bool IsRegistered() const noexcept { return FRegistered; }

private:
    bool FRegistered = false;
};

// The application's discovery object (start: start its cycle's request), or null; the program's start sets how it is
// found.
TVAQNet_DeviceInfos* NetDeviceInfos(bool Start);
// Registers the device-communication messages (ids 0xA1010001 to 0xA1010019) once per process.
void RegisterDeviceMessages();
void SetNetDeviceInfosAccessor(std::function<TVAQNet_DeviceInfos*(bool Start)> Accessor);

} // namespace VaqNetDevice_ns
