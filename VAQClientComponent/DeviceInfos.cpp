// The device discovery object: the cycle's timer, job and merge, the copies under the lock, the devices' HTTP(S)
// reads and login with their limits, resolve entries and trusted keys, the user-added devices and the stored logins.
#include "VAQClientComponent/DeviceInfos.h"

#include "Platform/DateTime.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "Shared/Web/VAQServiceWeb.h"
#include "VAQClientComponent/DeviceDocuments.h"
#include "VAQClientComponent/DeviceRegistry.h"
#include "VAQClientComponent/DeviceUrls.h"
#include "VAQClientComponent/MDNS.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <utility>

namespace VaqNetDevice_ns {

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr int32_t kConnectionKindMDNS = 5;
// The longest part of a device's own error text that goes into a message.
constexpr size_t MaxDeviceErrorText = 256;

// The device-communication messages that dialogs show by id.
const Vaqinfo_ns::TVAQMessageRow kMessages[] = {
    {0xA1010001,
     u"VAQCS program could not be started or initialized: ACCESS DENIED.\nPlease refer to the VAQ manual and contact "
     u"your system administrator to check your user rights on this work station!\n\nConnections to audio devices are "
     u"not possible."},
    {0xA1010003,
     u"The VAQCS program is not responding!\n\nCommunication with VAQ devices is not possible without the "
     u"Communication Server. Please save your data and restart this application in order to start the server again."},
    {0xA1010002, u"Couldn't connect to remote VAQCS instance."},
    {0x81010004, u"The VAQCS program on this system was successfully updated."},
    {0xA1010005,
     u"VAQCS program could not be installed or initialized.\nPlease refer to the VAQ manual and contact your system "
     u"administrator to check your user rights on this workstation!\n\nConnections to audio devices are not "
     u"possible."},
    {0xA1010006,
     u"On your system a VAQCS instance is running, \nwhich is older than expected by this application. \n\n"
     u"Connections to audio devices are not possible.\n\nPlease close all VAQ programs and the server in the system "
     u"tray bar. \nThen start this application again in order to install\nthe latest VAQCS program version."},
    {0xA1010008, u"Server update failed. COM interface could not be initialized."},
    {0xA1010007,
     u"On your system a VAQCS program is installed,\nwhich is older than expected by this application. \nUpdating the "
     u"VAQCS program failed.\n\nConnections to audio devices are not possible.\n\nPlease refer to the VAQ manual and "
     u"contact your system administrator \nto check your user rights on this workstation."},
    {0xA1010009,
     u"VAQCS program could not be installed.\nPossible cause: no write access to server directory %s.\nConnections "
     u"to audio devices are not possible.\n"},
    {0xA101000A,
     u"VAQCS program could not be installed.\nPossible cause: You are not allowed to create the server executable "
     u"file.\n\nConnections to audio devices are not possible.\n"},
    {0xA101000B, u"Device doesn't respond. \n\nCheck the connection and device status, then try again."},
    {0xA101000C, u"Data transfer interrupted. \n\nCheck the connection and device status, then try again."},
    {0xA101000D, u"File transfer end not reached. \n\nCheck the connection and device status, then try again."},
    {0xA101000E, u"Checksum not correct.\n\nTry again. If the problem persists, check the connection cables."},
    {0xA101000F,
     u"File transferred, but no status received from flash burn operation.\n\nCheck the connection and device "
     u"status, then try again."},
    {0x21010010,
     u"VAQCS program on this system was successfully updated.\n\nPlease restart the application to use the new VAQCS "
     u"program."},
    {0xA1010011, u"An general error occured. Please try again later."},
    {0xA1010012,
     u"Could not update to new VAQCS, found a runnig instance!\n\nPlease stop all running instances of VAQCS.exe "
     u"before try update again."},
    {0xA1010014, u"Authentication failed!\n%s"},
    {0xA1010015,
     u"Certificate Error!\nThe device presented a certificate that could not be verified.\nSHA-256 fingerprint:\n%s"
     u"\n\nDo you want to trust this certificate for this device and retry?"},
    {0xA1010016, u"Config Download Failed!\n%s"},
    {0xA1010017, u"Device NOT available on network!"},
    {0xA1010018,
     u"Communication with device failed.\n\nCheck the network connections,\ntry to restart the application."},
    {0xA1010019, u"Error: %s"},
};

std::once_flag messagesRegistered;

std::mutex accessorLock;
std::function<TVAQNet_DeviceInfos*(bool)> accessor;

uint32_t TickCount() {
    return uint32_t(Platform::GetTickCount64());
}

// The port a URL names for a service of the record (the scheme's default when it has none).
uint32_t ServicePort(const TVAQDeviceInfo& Info, bool Https) {
    TVAQDeviceServiceInfo Service;
    if (Info.FindService(Https ? dsHttps : dsHttp, &Service) && Service.Port > 0 && Service.Port <= 65535)
        return uint32_t(Service.Port);
    return Https ? 443 : 80;
}

// "host:port:address": a device known by a host name is reached at its recorded address, without a resolver.
std::string ResolveEntry(const UnicodeString& Host, uint32_t Port, const UnicodeString& Address) {
    if (Host.empty() || Host == Address || IsDottedIPv4(Host) || !IsDeviceHostName(Host) || !IsDottedIPv4(Address))
        return {};
    return Host.ToUtf8() + ":" + std::to_string(Port) + ":" + Address.ToUtf8();
}

void Wipe(std::string& Text) {
    std::fill(Text.begin(), Text.end(), '\0');
    Text.clear();
}

void Wipe(UnicodeString& Text) {
    for (size_t I = 0; I < Text.size(); ++I)
        Text[I] = u'\0';
    Text = UnicodeString();
}

UnicodeString WhatText(const std::exception& Error) {
    return UnicodeString::FromUtf8(Error.what());
}

} // namespace

void RegisterDeviceMessages() {
    std::call_once(messagesRegistered, [] {
        Vaqinfo_ns::InfoFormatter().RegisterMessages(kMessages, int(sizeof kMessages / sizeof kMessages[0]));
    });
}

// What one device request gave.
struct TVAQNet_DeviceInfos::TReply {
    UnicodeString Text; // the content of a GET
    std::string Bytes;  // the content of a POST
    UnicodeString ErrorText;
    // Why a GET's 2xx answer gave no text (its bytes are no UTF-8, or there were none); empty when it gave one.
    UnicodeString Refused;
    int32_t ContentLength = 0;
};

// The query job: one cycle's work on a worker; it always ends by storing a result.
class TVAQNet_DeviceInfos::TQueryDevices final : public Vaqsvc_threads::IThreadedJob {
public:
    TQueryDevices(TVAQNet_DeviceInfos* Owner, int32_t Flags, uint32_t Bundle)
        : FOwner(Owner), FFlags(Flags), FBundle(Bundle) {}

    void DoTheWork() override {
        try {
            FOwner->QueryDevices(FFlags, FResult, FBundle);
        } catch (const std::exception& Error) {
            Failed(WhatText(Error));
        } catch (...) {
            Failed(u"unknown exception");
        }
        try {
            FOwner->StoreJobResult(FBundle, FResult);
        } catch (const std::exception& Error) {
            VAQLog(0x102, u"%s - query job failed: %s", u"TVAQNet_DeviceInfos::SetDeviceInfos", WhatText(Error));
        }
    }
    void Free() override { delete this; }
    bool AutoFree() override { return true; }
    AnsiString GetName() override { return AnsiString("TQueryDevices"); }

private:
    // The cycle goes on with the devices found before.
    void Failed(const UnicodeString& Text) {
        VAQLog(0x102, u"%s - query job failed: %s", u"TVAQNet_DeviceInfos::QueryDevices", Text);
        try {
            FOwner->GetDeviceInfos(FResult);
        } catch (...) {
            FResult.clear();
        }
    }

    TVAQNet_DeviceInfos* FOwner;
    int32_t FFlags;
    uint32_t FBundle;
    TDeviceInfoMap FResult;
};

// The user-added devices of one query that its readers share: each reader takes the next record not taken. The
// query waits until every reader job pushed is gone (run or dropped unrun), so the records outlive the readers.
struct TVAQNet_DeviceInfos::TDeviceReads {
    std::vector<TVAQDeviceInfo*>& Records;
    uint32_t Bundle;
    std::atomic<size_t> Next{0};
    std::mutex Lock;
    std::condition_variable Gone;
    size_t Jobs = 0;               // reader jobs not yet destroyed
    std::exception_ptr FirstError; // the first read that threw; the others then stop
};

// One reader of a query's devices on a worker of the threads service.
class TVAQNet_DeviceInfos::TReadDevices final : public Vaqsvc_threads::IThreadedJob {
public:
    TReadDevices(TVAQNet_DeviceInfos* Owner, TDeviceReads* Reads) : FOwner(Owner), FReads(Reads) {}
    ~TReadDevices() override {
        std::lock_guard<std::mutex> Guard(FReads->Lock);
        --FReads->Jobs;
        FReads->Gone.notify_all();
    }
    void DoTheWork() override { FOwner->ReadDevices(*FReads); }
    void Free() override { delete this; }
    bool AutoFree() override { return true; }
    AnsiString GetName() override { return AnsiString("TReadDevices"); }

private:
    TVAQNet_DeviceInfos* FOwner;
    TDeviceReads* FReads;
};

TVAQNet_DeviceInfos::TVAQNet_DeviceInfos(Vaqapp::IVAQApp* App, Vaqsvc_threads::IVAQServiceThreads* Threads,
                                         Vaqsvc_web::IVAQServiceWeb* Web)
    : FApp(App), FData(std::make_unique<TVAQNet_DeviceInfosData>()) {
    FData->Threads = Threads;
    FData->Web = Web;
    if (FData->Web) {
        UnicodeString Text;
        FData->WebAvailable = FData->Web->IsHttpsAvailable(Text);
        FData->WebStatusText = Text;
    } else {
        FData->WebStatusText = u"VAQ Web-Service not available";
    }
    FData->DeviceTypeFilter[ConfigHttpCategory] = {20, 21, 26, 28};
    RegLoad_UserAddedDeviceInfos(FData->UserAddedDevices);
    RegisterDeviceMessages();
    FWindow = AllocateHWnd([this](HWND, UINT Msg, WPARAM WParam, LPARAM) -> LRESULT {
        if (Msg == WM_TIMER && WParam == kTickTimer)
            OnTick();
        return 0;
    });
}

TVAQNet_DeviceInfos::~TVAQNet_DeviceInfos() {
    SetChangeCallback({});
    QueryDevices_StopCycle(true);
    {
        std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
        RegSave_UserAddedDeviceInfos(FData->UserAddedDevices);
    }
    DeallocateHWnd(FWindow);
}

void TVAQNet_DeviceInfos::SetChangeCallback(TChangeCallback Callback) {
    std::lock_guard<std::mutex> Guard(FCallbackLock);
    FChangeCallback = std::move(Callback);
}

void TVAQNet_DeviceInfos::CallChangeCallback() {
    TChangeCallback Callback;
    {
        std::lock_guard<std::mutex> Guard(FCallbackLock);
        Callback = FChangeCallback;
    }
    if (Callback)
        Callback(this);
}

// ---- the cycle

void TVAQNet_DeviceInfos::QueryDevices_StartCycle() {
    const int32_t Count = ++FRequestCount;
    VAQLog(0x8004, u"%s - ReqActiveCycle-count(%i)", u"TVAQNet_DeviceInfos::QueryDevices_StartCycle", Count);
    if (!FData->TimerOn) {
        FData->TimerOn = SetTimer(FWindow, kTickTimer, FData->TickMs) != 0;
    }
}

int32_t TVAQNet_DeviceInfos::QueryDevices_StopCycleAsync() {
    const int32_t Count = --FRequestCount;
    VAQLog(0x8004, u"%s - ReqActiveCycle-count(%i) ", u"TVAQNet_DeviceInfos::QueryDevices_StopCycleAsync", Count);
    return Count;
}

bool TVAQNet_DeviceInfos::QueryDevices_StopCycle(bool Forced) {
    int32_t Count = 0;
    if (Forced)
        FRequestCount = 0;
    else
        Count = --FRequestCount;
    VAQLog(0x8004, u"%s - ReqActiveCycle-count(%i) ForcedStop(%s)", u"TVAQNet_DeviceInfos::QueryDevices_StopCycle",
           Count, Forced ? u"TRUE" : u"FALSE");
    if (Count != 0 && !Forced)
        return false;
    if (FData->TimerOn)
        KillTimer(FWindow, kTickTimer);
    FData->TimerOn = false;
    ReleaseBundle();
    return true;
}

bool TVAQNet_DeviceInfos::IsQueryRunning() const {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    return FData->RunningBundle != 0;
}

void TVAQNet_DeviceInfos::ReleaseBundle() {
    uint32_t Bundle = 0;
    {
        std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
        Bundle = FData->RunningBundle;
        FData->RunningBundle = 0;
        FData->Actions.clear();
    }
    if (Bundle == 0 || FData->Threads == nullptr)
        return;
    if (Vaqsvc_threads::IJobQueue* Queue = FData->Threads->GetJobQueue())
        Queue->CancelBundle(Bundle, 1, nullptr);
}

void TVAQNet_DeviceInfos::OnTick() {
    bool NewResults = false;
    {
        std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
        NewResults = FData->NewResults;
        if (NewResults)
            UpdateManagedUserAddedDevicesFrom(FData->FoundDevices);
    }
    if (NewResults) {
        CallChangeCallback();
        ReleaseBundle();
        std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
        FData->NewResults = false;
    }
    Vaqsvc_threads::IJobQueue* Queue = FData->Threads ? FData->Threads->GetJobQueue() : nullptr;
    if (Queue == nullptr || FRequestCount.load() <= 0)
        return;
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    if (FData->RunningBundle != 0)
        return;
    const uint32_t Bundle = Queue->NewBundle();
    auto* Job = new TQueryDevices(this, dqHttp | dqHttps, Bundle);
    FData->RunningBundle = Bundle;
    if (!Queue->Push(Job, Bundle)) {
        delete Job;
        FData->RunningBundle = 0;
    }
}

void TVAQNet_DeviceInfos::StoreJobResult(uint32_t Bundle, TDeviceInfoMap& Result) {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    if (Bundle != FData->RunningBundle)
        return; // the cycle was stopped: nobody waits for this result
    SetDeviceInfos(Result);
}

void TVAQNet_DeviceInfos::SetDeviceInfos(TDeviceInfoMap& Result) {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    while (!FData->Actions.empty()) {
        ApplyAction(FData->Actions.front(), Result);
        FData->Actions.pop_front();
    }
    FData->FoundDevices.swap(Result);
    VAQLog(0x8004, u"%s - Found vaq-devices count(%i)", u"TVAQNet_DeviceInfos::SetDeviceInfos",
           int32_t(FData->FoundDevices.size()));
    FData->NewResults = true;
}

bool TVAQNet_DeviceInfos::UpdateManagedUserAddedDevicesFrom(const TDeviceInfoMap& Found) {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    bool Copied = false;
    for (auto& [Address, Record] : FData->UserAddedDevices) {
        const auto It = Found.find(Address);
        if (It != Found.end() && It->second.GetUserAdded() && !(It->second == Record)) {
            Record = It->second;
            Copied = true;
        }
    }
    return Copied;
}

int32_t TVAQNet_DeviceInfos::QueryDevices(int32_t Flags, TDeviceInfoMap& Result, uint32_t Bundle) {
    Vaqinfo_ns::TFunctionProf Prof(u"TVAQNet_DeviceInfos::QueryDevices");
    Vaqinfo_ns::TVAQFI Trace(u"TVAQNet_DeviceInfos::QueryDevices");
    GetUseraddedDeviceInfos(Result);
    if ((Flags & dqHttps) && !IsQueryCancelled(Bundle)) {
        MergeQuery(u"_vaq._sub._https._tcp.local.", dsHttps, Result);
        Prof.AddMark(u"QID = MDNS->Query(L\"_vaq._sub._https._tcp.local.\")");
    }
    if ((Flags & dqHttp) && !IsQueryCancelled(Bundle)) {
        MergeQuery(u"_vaq._sub._http._tcp.local.", dsHttp, Result);
        Prof.AddMark(u"QID = MDNS->Query(L\"_vaq._sub._http._tcp.local.\")");
        Prof.AddMark(u"Query DeviceConfigInfo-json via http/s");
        std::vector<TVAQDeviceInfo*> Records;
        for (auto& [Address, Record] : Result) {
            if (Record.GetDeviceType() != 0 && !IsDeviceTypeAllowed(Record.GetDeviceType()))
                continue;
            if (!Record.GetUserAdded() || Record.IsHttpErrorLimitReached())
                continue;
            Records.push_back(&Record);
        }
        ReadUserAddedDevices(Records, Bundle);
    }
    return int32_t(Result.size());
}

bool TVAQNet_DeviceInfos::IsQueryCancelled(uint32_t Bundle) const {
    if (Bundle == 0)
        return false;
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    return FData->RunningBundle != Bundle;
}

void TVAQNet_DeviceInfos::ReadUserAddedDevices(std::vector<TVAQDeviceInfo*>& Records, uint32_t Bundle) {
    TDeviceReads Reads{Records, Bundle, {}, {}, {}, 0, nullptr};
    Vaqsvc_threads::IJobQueue* Queue = FData->Threads != nullptr ? FData->Threads->GetJobQueue() : nullptr;
    const size_t Helpers = Queue != nullptr ? std::min(Records.size(), MaxParallelDeviceReads) : 1;
    uint32_t ReadBundle = 0;
    if (Helpers > 1) {
        // The calling thread is one of the readers; the others are jobs of a bundle of their own.
        ReadBundle = Queue->NewBundle();
        for (size_t I = 1; I < Helpers; ++I) {
            auto* Job = new TReadDevices(this, &Reads);
            {
                std::lock_guard<std::mutex> Guard(Reads.Lock);
                ++Reads.Jobs;
            }
            if (!Queue->Push(Job, ReadBundle)) {
                delete Job;
                break;
            }
        }
    }
    ReadDevices(Reads);
    if (ReadBundle != 0) {
        // Runs the readers that found no worker here (they find nothing left to read), then waits for every reader
        // job to be gone, also when the queue shuts down meanwhile.
        Queue->WaitForBundle(ReadBundle, 1, nullptr);
        std::unique_lock<std::mutex> Guard(Reads.Lock);
        Reads.Gone.wait(Guard, [&] { return Reads.Jobs == 0; });
    }
    if (Reads.FirstError)
        std::rethrow_exception(Reads.FirstError);
}

void TVAQNet_DeviceInfos::ReadDevices(TDeviceReads& Reads) {
    for (;;) {
        {
            std::lock_guard<std::mutex> Guard(Reads.Lock);
            if (Reads.FirstError)
                return;
        }
        if (IsQueryCancelled(Reads.Bundle))
            return;
        const size_t Index = Reads.Next.fetch_add(1);
        if (Index >= Reads.Records.size())
            return;
        TVAQDeviceInfo& Record = *Reads.Records[Index];
        try {
            const bool Https = FData->WebAvailable && Record.FindService(dsHttps);
            if (QueryDeviceInfo(Record, Https, Reads.Bundle) == 1)
                QueryDeviceVersions(Record, Https, Reads.Bundle);
            Record.UpdateChangeSignature();
        } catch (...) {
            std::lock_guard<std::mutex> Guard(Reads.Lock);
            if (!Reads.FirstError)
                Reads.FirstError = std::current_exception();
            return;
        }
    }
}

void TVAQNet_DeviceInfos::MergeQuery(const UnicodeString& Service, int32_t ServiceKind, TDeviceInfoMap& Result) {
    TMDNSReqResInfo Info;
    int32_t Count = 0;
    if (FMDNSQuery) {
        Count = FMDNSQuery(Service, Info);
    } else {
        TVAQmDNS& Client = TVAQmDNS::Instance();
        const uint16_t QueryID = Client.Query(Service);
        if (QueryID == 0)
            return;
        Count = Client.GetQueryResults(QueryID, Info);
        Client.RemoveQuery(QueryID);
    }
    if (Count <= 0)
        return;
    for (const auto& [From, Responder] : Info.Results)
        MergeResponder(Responder, ServiceKind, Result);
}

void TVAQNet_DeviceInfos::MergeResponder(const TMDNSResData& Responder, int32_t ServiceKind, TDeviceInfoMap& Map) {
    if (!IsDottedIPv4(Responder.IPv4) || Responder.IPv4 == u"0.0.0.0") {
        VAQLog(0x103, u"%s - responder host(%s) without a usable IPv4 address(%s) skipped",
               u"TVAQNet_DeviceInfos::QueryDevices", Responder.HostName, Responder.IPv4);
        return;
    }
    TVAQDeviceInfo& Record = Map[Responder.IPv4];
    Record.SetConnectionKind(kConnectionKindMDNS);
    if (Record.GetUserAdded())
        return;
    Record.SetIPAddress(Responder.IPv4);
    // A target that is no host name is not taken: URLs then use the address.
    if (IsDeviceHostName(Responder.HostName))
        Record.SetHostName(Responder.HostName);
    Record.SetService(ServiceKind, Responder.Port, true);
    ApplyMdnsTxt(Record, Responder.TXT);
    Record.UpdateChangeSignature();
}

// ---- copies and questions

int32_t TVAQNet_DeviceInfos::GetDeviceInfos(TDeviceInfoMap& Out) const {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    Out = FData->FoundDevices;
    return int32_t(Out.size());
}

int32_t TVAQNet_DeviceInfos::GetDeviceInfos(TDeviceInfoMap& Out, const std::set<int32_t>& DeviceTypes) const {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    for (const auto& [Address, Record] : FData->FoundDevices)
        if (DeviceTypes.count(Record.GetDeviceType()) != 0)
            Out[Address] = Record;
    return int32_t(Out.size());
}

int32_t TVAQNet_DeviceInfos::GetUseraddedDeviceInfos(TDeviceInfoMap& Out) const {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    Out = FData->UserAddedDevices;
    return int32_t(Out.size());
}

bool TVAQNet_DeviceInfos::GetDeviceInfo(int32_t ProjectID, int32_t DeviceID, TVAQDeviceInfo& Info) const {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    return FindDeviceInfo(FData->FoundDevices, ProjectID, DeviceID, Info);
}

bool TVAQNet_DeviceInfos::GetDeviceInfo(const UnicodeString& Name, TVAQDeviceInfo& Info) const {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    return FindDeviceInfo(FData->FoundDevices, Name, Info);
}

UnicodeString TVAQNet_DeviceInfos::GetDeviceHost(const UnicodeString& Key) const {
    TVAQDeviceInfo Info;
    return GetDeviceInfo(Key, Info) ? Info.GetHostName() : UnicodeString();
}

int32_t TVAQNet_DeviceInfos::GetDeviceConfigTime(int32_t ProjectID, int32_t DeviceID) const {
    TVAQDeviceInfo Info;
    return GetDeviceInfo(ProjectID, DeviceID, Info) ? Info.GetTSConfig() : 0;
}

bool TVAQNet_DeviceInfos::IsDeviceTypeAllowed(int32_t DeviceType) const {
    const auto It = FData->DeviceTypeFilter.find(ConfigHttpCategory);
    return It != FData->DeviceTypeFilter.end() && It->second.count(DeviceType) != 0;
}

void TVAQNet_DeviceInfos::CacheAction(const TDeviceInfoAction_Data& Action) {
    std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
    ApplyAction(Action, FData->FoundDevices);
    if (FData->RunningBundle != 0)
        FData->Actions.push_back(Action);
}

// ---- the devices' HTTP(S) interface

uint32_t TVAQNet_DeviceInfos::Request(const UnicodeString& Url, const std::string& Resolve,
                                      const UnicodeString* PostBody, bool SslVerifyOn, const std::string& TrustedKey,
                                      TReply& Reply, const char16_t* Function, uint32_t Bundle) {
    uint32_t Code = Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
    http_ns::TVAQHttpRequestCallerBase Caller;
    if (Bundle != 0)
        Caller.SetCancelQuestion([this, Bundle] { return IsQueryCancelled(Bundle); });
    Caller.SetSslVerifyOn(SslVerifyOn);
    Caller.SetLimits(FLimits);
    if (!Resolve.empty())
        Caller.SetResolveEntries({Resolve});
    Caller.SetTrustedDeviceKey(TrustedKey);
    if (PostBody != nullptr) {
        // An exception of the login's request reaches its caller.
        Bo_ns::TVAQMemoryStream Stream;
        Code = FData->Web->Post2(Url, &Stream, *PostBody, &Caller);
        if (Stream.Size() > 0)
            Reply.Bytes.assign(static_cast<const char*>(Stream.Memory()), size_t(Stream.Size()));
    } else {
        try {
            Code = FData->Web->GetText(Url, Reply.Text, &Caller);
        } catch (const std::exception& Error) {
            VAQLog(0x101, u"%s - Http-Request failed! URL(%s) Err: %s", Function, Url, WhatText(Error));
            Code = Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
        } catch (...) {
            VAQLog(0x101, u"%s - Http-Request failed! URL(%s)", Function, Url);
            Code = Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
        }
    }
    http_ns::TVAQHttpResponseData* Response = Caller.GetRequestData()->GetResponseData();
    Reply.ContentLength =
        int32_t(std::clamp<int64_t>(http_ns::DecimalOrZero(Response->GetHeader(u"content-length")), 0, INT32_MAX));
    if (Code != Vaqsvc_web::VAQHTTP_SUCCESS) {
        Reply.ErrorText = Response->GetResErrorMsg();
        return Code;
    }
    // Only a 2xx answer is a success; the device's own "Error" text follows the status.
    const uint32_t Status = Response->GetResCode();
    if (Status < 200 || Status > 299) {
        Reply.ErrorText = Platform::Format(u"HTTP %u %s", Status, Response->GetResText());
        UnicodeString DeviceError = ReadErrorMember(PostBody != nullptr ? Reply.Bytes : Reply.Text.ToUtf8());
        if (DeviceError.size() > MaxDeviceErrorText)
            DeviceError = DeviceError.substr(0, MaxDeviceErrorText) + u"...";
        if (!DeviceError.empty())
            Reply.ErrorText += u": " + DeviceError;
        return Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
    }
    if (PostBody == nullptr && Reply.Text.empty()) {
        // The response's own word where it has one ("no UTF-8 text", "empty JSON content").
        Reply.Refused = Response->GetJSONError();
        if (Reply.Refused.empty())
            Reply.Refused = Response->GetContentBinLength() > 0
                                ? Platform::Format(u"The content (%u bytes) is no UTF-8 text",
                                                   uint32_t(Response->GetContentBinLength()))
                                : UnicodeString(u"the answer is empty");
    }
    return Code;
}

void TVAQNet_DeviceInfos::LogRefusedAnswer(const TVAQDeviceInfo& Info, const UnicodeString& Url, const TReply& Reply,
                                           const char16_t* Function) {
    VAQLog(0x102, u"%s - the answer of device %s was refused: %s. URL(%s)", Function, Info.GetIPAddress(),
           Reply.Refused, Url);
}

int32_t TVAQNet_DeviceInfos::QueryDeviceInfo(TVAQDeviceInfo& Info, bool Https, uint32_t Bundle) {
    if (FData->Web == nullptr)
        return -1;
    UnicodeString Url;
    if (!BuildDeviceRequestUrl(Info, Https, u"state/devicecfginfo.json", Url))
        return -1;
    TReply Reply;
    const std::string Resolve =
        Https ? ResolveEntry(Info.GetHostName(), ServicePort(Info, true), Info.GetIPAddress()) : std::string();
    const uint32_t Code =
        Request(Url, Resolve, nullptr, false, {}, Reply, u"TVAQNet_DeviceInfos::QueryDeviceInfo", Bundle);
    if (Code == Vaqsvc_web::VAQHTTP_CANCELED) {
        // The cycle was stopped: no failure of the device's.
        VAQLog(0x8004, u"%s - read of URL(%s) cancelled: the discovery cycle stopped",
               u"TVAQNet_DeviceInfos::QueryDeviceInfo", Url);
        return -1;
    }
    if (Code != Vaqsvc_web::VAQHTTP_SUCCESS) {
        Info.SetHttpErrorCount(Info.GetHttpErrorCount() + 1);
        const UnicodeString Text =
            Platform::Format(u"Faild to read Data from device! URL(%s) Err-Code/Msg(%s/%s) Err-CountHttp(%u)", Url,
                             Vaqsvc_web::GetHttpResultName(Code), Reply.ErrorText, Info.GetHttpErrorCount());
        VAQLog(0x102, u"%s", Text);
        return -1;
    }
    Info.SetHttpErrorCount(0);
    if (!Reply.Refused.empty()) {
        LogRefusedAnswer(Info, Url, Reply, u"TVAQNet_DeviceInfos::QueryDeviceInfo");
        return -1;
    }
    return ApplyDeviceCfgInfo(Info, Reply.Text.ToUtf8()) ? 1 : -1;
}

int32_t TVAQNet_DeviceInfos::QueryDeviceVersions(TVAQDeviceInfo& Info, bool Https, uint32_t Bundle) {
    if (FData->Web == nullptr)
        return -1;
    UnicodeString Url;
    if (!BuildDeviceRequestUrl(Info, Https, u"state/versions.json", Url))
        return -1;
    TReply Reply;
    const std::string Resolve =
        Https ? ResolveEntry(Info.GetHostName(), ServicePort(Info, true), Info.GetIPAddress()) : std::string();
    const uint32_t Code =
        Request(Url, Resolve, nullptr, false, {}, Reply, u"TVAQNet_DeviceInfos::QueryDeviceVersions", Bundle);
    if (Code == Vaqsvc_web::VAQHTTP_CANCELED) {
        VAQLog(0x8004, u"%s - read of URL(%s) cancelled: the discovery cycle stopped",
               u"TVAQNet_DeviceInfos::QueryDeviceVersions", Url);
        return -1;
    }
    if (Code != Vaqsvc_web::VAQHTTP_SUCCESS) {
        VAQLog(0x102, u"%s",
               Platform::Format(u"Faild to read Verisons-Data from device! URL(%s) Err-Code/Msg(%s/%s)", Url,
                                Vaqsvc_web::GetHttpResultName(Code), Reply.ErrorText));
        return -1;
    }
    if (!Reply.Refused.empty()) {
        LogRefusedAnswer(Info, Url, Reply, u"TVAQNet_DeviceInfos::QueryDeviceVersions");
        return -1;
    }
    std::string Text = Reply.Text.ToUtf8();
    if (!CheckJsonDocument(Text))
        return -1;
    Info.SetVersionsDocument(Text);
    return 1;
}

bool TVAQNet_DeviceInfos::AuthenticateUser(const UnicodeString& Host, const UnicodeString& UserName,
                                           const UnicodeString& Password, TVAQNet_AuthInfo& Info) {
    if (FData->Web == nullptr)
        return false;
    TVAQDeviceInfo Device;
    const bool Found = GetDeviceInfo(Host, Device);
    const bool Https = Found && Device.FindService(dsHttps) && FData->WebAvailable;
    const UnicodeString Proxy = FData->HostLogins.GetDeviceProxy(Host);
    const UnicodeString UrlHost = !Proxy.empty() ? Proxy : Https ? Device.GetHostName() : Host;
    const uint32_t Port = Found ? ServicePort(Device, Https) : (Https ? 443 : 80);
    UnicodeString Url;
    if (!Vaqutil_ns::TVaqShellExecute::BuildDeviceUrl(UrlHost, Port == (Https ? 443u : 80u) ? 0 : Port, Https, Url)) {
        VAQLog(0x102, u"%s - refused host(%s): no address or host name", u"TVAQNet_DeviceInfos::AuthenticateUser",
               UrlHost);
        Info.SetErrorText(u"The device's address is not valid.");
        Info.SetStatus(asRequestFailed);
        return false;
    }
    Url += u"/action/authenticate";
    const std::string Resolve =
        Proxy.empty() && Https && Found ? ResolveEntry(UrlHost, Port, Device.GetIPAddress()) : std::string();
    const int32_t ReleaseTime =
        FApp != nullptr && FApp->GetVAQMode() >= 1 ? TokenReleaseTimeSpecialMode : TokenReleaseTimeNormal;

    Info.SetErrorText(UnicodeString());
    Info.SetStatus(asNone);
    Info.SetPeerCertificate({});
    Info.SetPeerFingerprint({});
    std::string BodyBytes = BuildLoginBody(UserName, Password, ReleaseTime);
    UnicodeString Body = UnicodeString::FromUtf8(BodyBytes);
    Wipe(BodyBytes);
    TReply Reply;
    uint32_t Code = Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
    try {
        Code = Request(Url, Resolve, &Body, Info.GetSslVerifyOn(), FData->HostLogins.GetTrustedKey(Host), Reply,
                       u"TVAQNet_DeviceInfos::AuthenticateUser");
    } catch (...) {
        Wipe(Body);
        throw;
    }
    Wipe(Body);

    if (Code != Vaqsvc_web::VAQHTTP_SUCCESS) {
        FData->HostLogins.RemoveAuthInfo(Host, UserName);
        Info.SetErrorText(Reply.ErrorText);
        const bool Certificate = Code == Vaqsvc_web::VAQHTTP_SSL_ERROR || Code == 108;
        Info.SetStatus(Certificate ? asCertificateFailed : asRequestFailed);
        if (Certificate && Https) {
            // What the device presented, for the user to judge; fetched by a handshake alone, nothing is sent.
            if (Vaqsvc_web::IVAQHTTPClient* Client = Vaqsvc_web::CreateVAQHTTPClient()) {
                Client->SetLimits(FLimits);
                if (!Resolve.empty())
                    Client->SetResolveEntries({Resolve});
                std::string Pem;
                if (Client->GetPeerCertificate(Url.c_str(), Pem) == Vaqsvc_web::VAQHTTP_SUCCESS) {
                    Info.SetPeerFingerprint(Vaqsvc_web::CertificateFingerprint(Pem));
                    Info.SetPeerCertificate(Pem);
                }
                Client->Release();
            }
        }
        return false;
    }
    const TLoginReply Read = ReadLoginReply(Reply.Bytes, Reply.ContentLength, Info);
    Wipe(Reply.Bytes);
    if (Read != TLoginReply::Accepted)
        return false;
    FData->HostLogins.StoreAuthInfo(Host, Info, TickCount());
    return true;
}

bool TVAQNet_DeviceInfos::TrustHostCertificate(const UnicodeString& Host, const std::string& Pem) {
    if (Vaqsvc_web::CertificateFingerprint(Pem).empty())
        return false;
    FData->HostLogins.TrustHostCertificate(Host, Pem);
    return true;
}

UnicodeString TVAQNet_DeviceInfos::GetDeviceURL(const TVAQDeviceInfo& Info) const {
    UnicodeString Url;
    return VaqNetDevice_ns::GetDeviceURL(Info, Url) ? Url : UnicodeString();
}

bool TVAQNet_DeviceInfos::OpenDeviceURL(const TVAQDeviceInfo& Info) {
    const UnicodeString Url = GetDeviceURL(Info);
    if (Url.empty())
        return false;
    auto Shell = Vaqutil_ns::TVaqShellExecute::ForDeviceWebPage(Info.GetHostName(), 0, Info.FindService(dsHttps));
    if (!Shell)
        return false;
    if (FUrlOpener)
        Shell->Starter = FUrlOpener;
    const bool Opened = Shell->Call();
    if (Opened)
        VAQLog(0x8004, u"Open device URL(%s) succeeded, , ExitCode(%u)", Url, Shell->ProcessExitCode);
    else
        VAQLog(0x8003, u"Open device URL(%s) FAILED, ExitCode(%u)", Url, Shell->ProcessExitCode);
    return Opened;
}

// ---- user-added devices

bool TVAQNet_DeviceInfos::ChangeUserAdded(const std::function<bool(TDeviceInfoAction_Data& Action)>& Change) {
    bool Changed = false;
    {
        std::lock_guard<std::recursive_mutex> Guard(FData->Lock);
        TDeviceInfoAction_Data Action;
        Changed = Change(Action);
        if (Changed) {
            CacheAction(Action);
            RegSave_UserAddedDeviceInfos(FData->UserAddedDevices);
        }
    }
    if (Changed)
        CallChangeCallback();
    return Changed;
}

bool TVAQNet_DeviceInfos::SetUserAddedDeviceInfo(const TVAQDeviceInfo& Info) {
    return ChangeUserAdded([&](TDeviceInfoAction_Data& Action) {
        return SetUserAddedDevice(FData->UserAddedDevices, Info, Action) == TUserAddedChange::Changed;
    });
}

bool TVAQNet_DeviceInfos::EnableUserAddedDeviceScan(const TVAQDeviceInfo& Info) {
    return ChangeUserAdded(
        [&](TDeviceInfoAction_Data& Action) { return EnableUserAddedScan(FData->UserAddedDevices, Info, Action); });
}

// ---- stored logins

bool TVAQNet_DeviceInfos::GetHostAuthInfo(const UnicodeString& Host, TVAQHostAuthInfo& Info) const {
    return FData->HostLogins.GetHostAuthInfo(Host, Info);
}

bool TVAQNet_DeviceInfos::GetAuthInfos(const UnicodeString& Host, std::list<TVAQNet_AuthInfo>& List,
                                       const UnicodeString& UserName) {
    return FData->HostLogins.GetAuthInfos(Host, List, UserName);
}

bool TVAQNet_DeviceInfos::GetAuthInfo(const UnicodeString& Host, TVAQNet_AuthInfo& Info) {
    return FData->HostLogins.GetAuthInfo(Host, Info);
}

bool TVAQNet_DeviceInfos::SetCurrentUser(const UnicodeString& Host, const UnicodeString& UserName) {
    return FData->HostLogins.SetCurrentUser(Host, UserName);
}

void TVAQNet_DeviceInfos::RemoveAuthInfo(const UnicodeString& Host, const UnicodeString& UserName) {
    FData->HostLogins.RemoveAuthInfo(Host, UserName);
}

bool TVAQNet_DeviceInfos::SetDeviceProxy(const UnicodeString& Host, const UnicodeString& Proxy, bool Set) {
    return FData->HostLogins.SetDeviceProxy(Host, Proxy, Set);
}

UnicodeString TVAQNet_DeviceInfos::GetDeviceProxy(const UnicodeString& Host) const {
    return FData->HostLogins.GetDeviceProxy(Host);
}

// ---- settings of tests

void TVAQNet_DeviceInfos::SetRequestLimits(const Vaqsvc_web::TVAQHttpLimits& Limits) {
    FLimits = Limits;
    // A device that redirects does not get the login body sent on to another address.
    FLimits.NoRedirects = true;
}

void TVAQNet_DeviceInfos::SetTickInterval(uint32_t Ms) {
    FData->TickMs = std::max<uint32_t>(1, Ms);
    if (FData->TimerOn)
        SetTimer(FWindow, kTickTimer, FData->TickMs);
}

void TVAQNet_DeviceInfos::SetMDNSQuery(TMDNSQuery Query) {
    FMDNSQuery = std::move(Query);
}

void TVAQNet_DeviceInfos::SetUrlOpener(Vaqutil_ns::TProcessStarter Starter) {
    FUrlOpener = std::move(Starter);
}

// ---- a window's request

TVAQNet_DeviceInfosAppClient::~TVAQNet_DeviceInfosAppClient() {
    Unregister();
}

bool TVAQNet_DeviceInfosAppClient::Register() {
    if (FRegistered)
        return true;
    // The message is sent synchronously: from a worker it could wait for a main thread that waits for the worker.
    if (!Platform::IsMainThread()) {
        VAQLog(0x102, u"%s - refused outside the main thread", u"TVAQNet_DeviceInfosAppClient::Register");
        return false;
    }
    FRegistered = true;
    if (Vaqapp::IVAQApp* App = Vaqapp::GetHostVAQApp())
        SendMessage(App->GetHandle(), VAQ_WM_DISCOVERY_CLIENT, 1, 0);
    return true;
}

void TVAQNet_DeviceInfosAppClient::Unregister() {
    if (!FRegistered)
        return;
    if (!Platform::IsMainThread()) {
        VAQLog(0x102, u"%s - refused outside the main thread", u"TVAQNet_DeviceInfosAppClient::Unregister");
        return;
    }
    FRegistered = false;
    if (Vaqapp::IVAQApp* App = Vaqapp::GetHostVAQApp())
        SendMessage(App->GetHandle(), VAQ_WM_DISCOVERY_CLIENT, 0, 0);
}

TVAQNet_DeviceInfos* NetDeviceInfos(bool Start) {
    std::function<TVAQNet_DeviceInfos*(bool)> Find;
    {
        std::lock_guard<std::mutex> Guard(accessorLock);
        Find = accessor;
    }
    return Find ? Find(Start) : nullptr;
}

void SetNetDeviceInfosAccessor(std::function<TVAQNet_DeviceInfos*(bool Start)> Accessor) {
    std::lock_guard<std::mutex> Guard(accessorLock);
    accessor = std::move(Accessor);
}

} // namespace VaqNetDevice_ns
