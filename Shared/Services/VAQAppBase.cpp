// TVAQAppBase: service registry, start-up and shut-down, hidden window and message dispatch, hidden mode, lock file,
// GetProcessVAQApp.
#include "Shared/Services/VAQAppBase.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Registry.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQData/Edit/DataObjectsProvider.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQFileHelpers.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"
#include "VAQUtil/VAQVersionData.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <unistd.h>

namespace Vaqapp {

namespace {

using namespace Vaqinfo_ns;

constexpr uint32_t kLogServices = VAQ_CAT_GENERAL | VAQ_LVL_DEBUG;     // 0x105
constexpr uint32_t kLogServiceError = VAQ_CAT_GENERAL | VAQ_LVL_ERROR; // 0x102
constexpr uint32_t kLogGuiDebug = VAQ_CAT_GUI | VAQ_LVL_DEBUG;         // 0x20005
constexpr uint32_t kLogGuiError = VAQ_CAT_GUI | VAQ_LVL_ERROR;         // 0x20002
constexpr uint32_t kLogGuiWarn = VAQ_CAT_GUI | VAQ_LVL_WARN;           // 0x20003
constexpr uint32_t kLogDispatchWarn = VAQ_CAT_QL6100 | VAQ_LVL_WARN;   // 0x4003

constexpr const char16_t* kDisplayName = u"VAQ NA2 Config";
constexpr size_t kLockNameChars = 16;

// The message table of the application; the engine keeps the pointers.
const TVAQMessageRow kAppMessages[] = {
    {VAQ_MSG_APP_UNEXPECTED_ERROR,
     u"An unexpected error occured in this application.\n\nInformation: %s\nSender:%s\n\nDetails:\n%s"},
};

std::atomic<IVAQApp*> g_processApp{nullptr};
std::atomic<TVAQDataHook> g_dataInit{nullptr};
std::atomic<TVAQDataHook> g_dataDeinit{nullptr};

bool IsOnDemand(IVAQAppService* service) {
    return service && (service->GetServiceFlags() & VAQ_SVC_FLAG_ONDEMAND) != 0;
}

const char16_t* NameOf(const char16_t* name) {
    return name ? name : u"";
}

bool SameText(std::u16string_view a, std::u16string_view b) {
    return UnicodeString(a).UpperCase() == UnicodeString(b).UpperCase();
}

// A user or host name as the lock file's name holds it: at most 16 characters, each letter,
// digit, '.', '_' or '-', every other character '_'.
UnicodeString LockNamePart(const UnicodeString& name) {
    UnicodeString part = name.substr(0, kLockNameChars);
    for (char16_t& c : part) {
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'.' || c == u'_' || c == u'-';
        if (!keep)
            c = u'_';
    }
    return part;
}

UnicodeString PathText(const std::string& utf8) {
    std::u16string out;
    if (Platform::Utf8ToUtf16(utf8, out))
        return UnicodeString(std::move(out));
    return UnicodeString::FromAnsi(utf8);
}

UnicodeString ExceptionMessage(std::exception_ptr exception) {
    if (!exception)
        return UnicodeString(u"(no exception)");
    return Platform::ExceptionText(exception, u"Unknown exception");
}

// The window through which other threads reach the data-objects provider.
HWND DataObjectsAppWindow() {
    IVAQApp* app = g_processApp.load(std::memory_order_acquire);
    return app ? app->GetHandle() : 0;
}

} // namespace

void SetVAQDataHooks(TVAQDataHook init, TVAQDataHook deinit) noexcept {
    g_dataInit.store(init, std::memory_order_release);
    g_dataDeinit.store(deinit, std::memory_order_release);
}

// One registry entry. Entries are never removed, so pointers to them stay valid while the
// application object lives.
struct TVAQAppServiceEntry {
    explicit TVAQAppServiceEntry(const TVAQAppServiceInfo& info)
        : name(info.Name), service(info.Service), serviceId(info.ServiceID) {}

    const char16_t* const name;
    IVAQAppService* const service;
    const TVAQClassID* const serviceId;
    std::atomic<int32_t> refCount{0};
    std::atomic<bool> started{false};
    // Held around every start and stop decision, so Init and Shutdown never overlap and no query
    // that asks for a start returns the service while its Init runs. Queries and releases that
    // decide nothing only count. Re-entrant: a service may query itself from its own Init (it
    // then gets the service unstarted).
    std::recursive_mutex lock;
    bool starting = false; // under lock
};

struct TVAQAppBaseData {
    std::atomic<uint32_t> version{0};

    std::shared_mutex registryLock;
    std::deque<TVAQAppServiceEntry> services;

    std::mutex dispatchLock;
    std::set<uint32_t> knownIds;
    std::map<uint32_t, std::set<HWND>> dispatch;

    std::mutex lockFileLock;
    std::string stateFolder;
    UnicodeString lockFileName;  // cached once built
    std::string createdLockFile; // the file SetVAQMode created, removed with the object
};

TVAQAppBase::TVAQAppBase(int32_t createParam) : createParam_(createParam) {
    data_ = std::make_unique<TVAQAppBaseData>();
    TVAQFI fi(u"TVAQAppBase::TVAQAppBase");
    IVAQApp* expected = nullptr;
    if (!g_processApp.compare_exchange_strong(expected, static_cast<IVAQApp*>(this), std::memory_order_acq_rel))
        throw Platform::Exception(u"TVAQAppBase: the process has an application object already");
    OPMSetChangeNotifier([this](IOPMProgressMonitor* current, IOPMProgressMonitor* previous) {
        if (const HWND w = window_.load(std::memory_order_acquire))
            ::SendMessage(w, VAQ_WM_OPM_MONITOR_CHANGED, reinterpret_cast<WPARAM>(current),
                          reinterpret_cast<LPARAM>(previous));
    });
    AddService(TVAQAppServiceInfo(u"VAQApp", static_cast<IVAQAppService*>(this), IVAQApp::GetServiceID()));
}

TVAQAppBase::~TVAQAppBase() {
    // Nothing may reach the object through the window, the exception handler or the progress
    // notice once it is gone, also when ShutDown was never called.
    ReleaseDataObjectsProvider();
    ReleaseHiddenWindow();
    OPMSetChangeNotifier({});
    if (!data_->createdLockFile.empty() && ::unlink(data_->createdLockFile.c_str()) != 0 && errno != ENOENT)
        InfoFormatter().Print(kLogGuiWarn, u"TVAQAppBase - Could not delete lock file %s: %s", data_->createdLockFile,
                              strerror(errno));
    data_.reset();
    IVAQApp* self = static_cast<IVAQApp*>(this);
    g_processApp.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

// ---- Registry ----

bool TVAQAppBase::AddService(const TVAQAppServiceInfo& info) {
    {
        std::unique_lock<std::shared_mutex> guard(data_->registryLock);
        data_->services.emplace_back(info);
    }
    InfoFormatter().Print(kLogServices, u"Registered component %s", NameOf(info.Name));
    return true;
}

std::vector<TVAQAppServiceEntry*> TVAQAppBase::Entries() {
    std::shared_lock<std::shared_mutex> guard(data_->registryLock);
    std::vector<TVAQAppServiceEntry*> list;
    list.reserve(data_->services.size());
    for (TVAQAppServiceEntry& e : data_->services)
        list.push_back(&e);
    return list;
}

TVAQAppServiceEntry* TVAQAppBase::FindEntry(const TVAQClassID* serviceId) {
    if (!serviceId)
        return nullptr;
    for (TVAQAppServiceEntry* e : Entries()) {
        if (e->serviceId && Bo_ns::IsSameClassID(*e->serviceId, *serviceId))
            return e;
        if (e->service && e->started.load(std::memory_order_acquire) && e->service->SupportsServiceID(serviceId))
            return e;
    }
    return nullptr;
}

std::vector<TVAQAppServiceInfo> TVAQAppBase::GetServiceInfos() {
    std::vector<TVAQAppServiceInfo> list;
    for (TVAQAppServiceEntry* e : Entries()) {
        TVAQAppServiceInfo info(e->name, e->service, e->serviceId);
        info.RefCount = e->refCount.load(std::memory_order_acquire);
        info.Started = e->started.load(std::memory_order_acquire);
        list.push_back(info);
    }
    return list;
}

bool TVAQAppBase::StartEntry(TVAQAppServiceEntry& e) {
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    if (e.started.load(std::memory_order_acquire)) {
        InfoFormatter().Print(kLogServices, u"Startup component %s skipped (already initialized)", NameOf(e.name));
        return true;
    }
    if (e.starting)
        return false; // asked again from inside its own Init
    InfoFormatter().Print(kLogServices, u"Startup component %s begin", NameOf(e.name));
    struct TStarting {
        bool& flag;
        explicit TStarting(bool& f) : flag(f) { flag = true; }
        ~TStarting() { flag = false; }
    } starting(e.starting);
    const bool ok = e.service->Init(this, e.serviceId);
    e.started.store(ok, std::memory_order_release);
    InfoFormatter().Print(kLogServices, u"Startup component %s finished, Result=%d", NameOf(e.name), ok ? 1 : 0);
    return ok;
}

IVAQAppService* TVAQAppBase::QueryService(const TVAQClassID* serviceId, bool startIfNeeded) {
    TVAQAppServiceEntry* e = FindEntry(serviceId);
    if (!e)
        return nullptr;
    if (startIfNeeded && IsOnDemand(e->service)) {
        // The start decision and the count change under the entry's lock: a concurrent release
        // cannot stop the service between its start and this reference.
        std::lock_guard<std::recursive_mutex> guard(e->lock);
        if (!e->started.load(std::memory_order_acquire) && !e->starting)
            StartEntry(*e);
        e->refCount.fetch_add(1, std::memory_order_acq_rel);
        return e->service;
    }
    e->refCount.fetch_add(1, std::memory_order_acq_rel);
    return e->service;
}

bool TVAQAppBase::ReleaseService(IVAQAppService*, const TVAQClassID* serviceId) {
    TVAQAppServiceEntry* e = FindEntry(serviceId);
    if (!e)
        return false;
    int32_t count = e->refCount.load(std::memory_order_acquire);
    do {
        if (count <= 0) {
            InfoFormatter().Print(kLogServiceError,
                                  u"ReleaseService - component %s released without a reference (count %d)",
                                  NameOf(e->name), count);
            return false;
        }
    } while (!e->refCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel));
    if (count == 1 && IsOnDemand(e->service)) {
        // The stop decision is taken again under the lock: a query that asked for the service
        // meanwhile keeps it running.
        std::lock_guard<std::recursive_mutex> guard(e->lock);
        if (e->refCount.load(std::memory_order_acquire) == 0 && e->started.load(std::memory_order_acquire) &&
            !e->starting) {
            e->started.store(false, std::memory_order_release);
            e->service->Shutdown(this, e->serviceId);
        }
    }
    return true;
}

bool TVAQAppBase::StartUp() {
    InfoFormatter().Print(kLogServices, u"Startup IVAQApp(%p) begin", static_cast<const void*>(this));
    const std::vector<TVAQAppServiceEntry*> entries = Entries();
    TOPMRunable progress;
    progress.Start(Platform::Format(u"Initialize %s application", kDisplayName), static_cast<uint32_t>(entries.size()));
    for (TVAQAppServiceEntry* e : entries) {
        if (e->service && !IsOnDemand(e->service))
            StartEntry(*e);
        progress.Step(1);
    }
    progress.Finish(true);
    stopped_.store(false, std::memory_order_release);
    InfoFormatter().Print(kLogServices, u"Startup IVAQApp(%p) finished Result(%d)", static_cast<const void*>(this), 1);
    return true;
}

bool TVAQAppBase::StartUpComponent(const UnicodeString& name) {
    for (TVAQAppServiceEntry* e : Entries()) {
        if (!e->name || !SameText(e->name, name))
            continue;
        if (!e->service)
            return false;
        return StartEntry(*e);
    }
    return false;
}

void TVAQAppBase::ShutDown() {
    stopped_.store(true, std::memory_order_release);
    const std::vector<TVAQAppServiceEntry*> entries = Entries();
    TOPMRunable progress;
    progress.Start(Platform::Format(u"Shutting down %s application", kDisplayName),
                   static_cast<uint32_t>(entries.size()));
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        TVAQAppServiceEntry& e = **it;
        // An on-demand service that is still held stops with the application too: the services
        // are destroyed after ShutDown, and none may go while it still runs.
        if (e.service) {
            std::lock_guard<std::recursive_mutex> guard(e.lock);
            if (e.started.load(std::memory_order_acquire)) {
                InfoFormatter().Print(kLogServices, u"Shutdown component %s begin", NameOf(e.name));
                // Cleared first, so a second ShutDown does not stop the service again.
                e.started.store(false, std::memory_order_release);
                e.service->Shutdown(this, e.serviceId);
                InfoFormatter().Print(kLogServices, u"Shutdown component %s finished", NameOf(e.name));
            }
        }
        progress.Step(1);
    }
    progress.Finish(true);
}

bool TVAQAppBase::IsStopped() {
    return stopped_.load(std::memory_order_acquire);
}

// ---- Own service part ----

bool TVAQAppBase::Init(IVAQApp* app, const TVAQClassID* serviceId) {
    TVAQFI fi(u"TVAQAppBase::Init");
    if (!serviceId || !Bo_ns::IsSameClassID(*serviceId, *IVAQApp::GetServiceID()))
        return false;
    InfoFormatter().RegisterMessages(kAppMessages, static_cast<int>(std::size(kAppMessages)));
    ReleaseHiddenWindow();
    window_.store(
        ::AllocateHWnd([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); }),
        std::memory_order_release);
    Platform::SetMessageExceptionHandler([this](std::exception_ptr exception, HWND wnd, UINT msg) {
        if (wnd == 0)
            HandleException(nullptr, {}, exception);
        else
            HandleException(reinterpret_cast<const void*>(wnd), Platform::Format(u"Window message 0x%04x", msg),
                            exception);
    });
    InitVAQMode();
    ReadVersionInfo();
    if (TVAQDataHook init = g_dataInit.load(std::memory_order_acquire))
        init();
    CreateDataObjectsProvider();
    return true;
}

bool TVAQAppBase::Shutdown(IVAQApp* app, const TVAQClassID* serviceId) {
    if (!serviceId || !Bo_ns::IsSameClassID(*serviceId, *IVAQApp::GetServiceID()))
        return false;
    ReleaseDataObjectsProvider();
    if (TVAQDataHook deinit = g_dataDeinit.load(std::memory_order_acquire))
        deinit();
    ReleaseHiddenWindow();
    return true;
}

// After the block classes are registered: the provider answers the lookups by id path that reach
// the hidden window.
void TVAQAppBase::CreateDataObjectsProvider() {
    Bo_ns::SetDataObjectsAppWindow(&DataObjectsAppWindow);
    if (!Bo_ns::CreateDataObjects()) {
        InfoFormatter().Print(kLogServiceError, u"TVAQAppBase::Init - the data-objects provider could not be created");
        return;
    }
    dataObjectsCreated_ = true;
    SetMessageDispatching(Bo_ns::WM_VAQ_GETOBJECTBYUID, Bo_ns::GetDataObjectsWindow(), true, true);
}

void TVAQAppBase::ReleaseDataObjectsProvider() {
    if (!dataObjectsCreated_)
        return;
    dataObjectsCreated_ = false;
    if (const HWND w = Bo_ns::GetDataObjectsWindow())
        SetMessageDispatching(Bo_ns::WM_VAQ_GETOBJECTBYUID, w, false, false);
    Bo_ns::ReleaseDataObjects();
    Bo_ns::SetDataObjectsAppWindow(nullptr);
}

void TVAQAppBase::ReleaseHiddenWindow() {
    const HWND w = window_.exchange(0, std::memory_order_acq_rel);
    if (w == 0)
        return;
    Platform::SetMessageExceptionHandler({});
    ::DeallocateHWnd(w);
}

void TVAQAppBase::ReadVersionInfo() {
    Vaqutil_ns::TFixedFileInfo info{};
    if (Vaqutil_ns::QueryFixedFileInfo(Vaqutil_ns::ProgramVersionData(), info))
        data_->version.store(Vaqutil_ns::PackFileVersion(info), std::memory_order_release);
}

bool TVAQAppBase::HandleAppMessage(TVAQAppMessage&) {
    return false;
}

void TVAQAppBase::HandleException(const void* sender, std::u16string_view senderName, std::exception_ptr exception) {
    const UnicodeString senderText =
        sender ? Platform::Format(u"0x%p %s", sender, senderName) : UnicodeString(u"(unknown)");
    const UnicodeString message = ExceptionMessage(exception);
    const UnicodeString details = VAQDebug_GetStackDump(0, false);
    InfoFormatter().ShowMessageID(VAQ_MSG_APP_UNEXPECTED_ERROR, u"O", message, senderText, details);
}

// ---- Hidden window and dispatch ----

HWND TVAQAppBase::GetHandle() {
    return window_.load(std::memory_order_acquire);
}

LRESULT TVAQAppBase::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == VAQ_WM_APP_MSG_DISPATCHING) {
        if (wParam == 0)
            return 0;
        const auto* request = reinterpret_cast<const TVAQMsgDispatchRequest*>(wParam);
        return SetMessageDispatching(request->msgId, request->window, request->on, request->registerId) ? 1 : 0;
    }
    TVAQAppMessage message{msg, wParam, lParam, 0};
    if (HandleAppMessage(message))
        return message.Result;
    if (msg >= WM_USER)
        return DispatchMsg(msg, wParam, lParam) ? 1 : 0;
    return 0;
}

LRESULT TVAQAppBase::ProcessMessage() {
    const HWND w = GetHandle();
    if (w == 0)
        return 0;
    TMsg msg;
    if (!::PeekMessage(msg, true, w))
        return 0;
    if (msg.message == WM_QUIT) {
        // Not ours: leave the request to end the loop for the loop.
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return 0;
    }
    return ::DispatchMessage(msg);
}

bool TVAQAppBase::SetMessageDispatching(uint32_t msgId, HWND window, bool on, bool registerId) {
    bool result = false;
    {
        std::lock_guard<std::mutex> guard(data_->dispatchLock);
        auto& dispatch = data_->dispatch;
        if (msgId == 0 && !on) {
            for (auto it = dispatch.begin(); it != dispatch.end();) {
                it->second.erase(window);
                it = it->second.empty() ? dispatch.erase(it) : std::next(it);
            }
            return false;
        }
        if (!registerId && data_->knownIds.count(msgId) == 0)
            return false;
        if (!on) {
            auto it = dispatch.find(msgId);
            if (it == dispatch.end() || it->second.erase(window) == 0)
                return false;
            if (it->second.empty())
                dispatch.erase(it);
            return true;
        }
        result = dispatch[msgId].insert(window).second;
        if (result && registerId)
            data_->knownIds.insert(msgId);
    }
    const int relative = static_cast<int>(msgId) - static_cast<int>(WM_USER);
    if (::IsWindow(window))
        InfoFormatter().Print(kLogGuiDebug, u"TVAQAppBase::SetMessageDispatching - ON - Handle(0x%08x) MsgID(%i)",
                              window, relative);
    else
        InfoFormatter().Print(
            kLogGuiError,
            u"TVAQAppBase::SetMessageDispatching - ON - Invalid Handle(0x%08x) MsgID(WM_USER + %i) err: %s", window,
            relative, InfoFormatter().GetWin32ErrorText(ERROR_INVALID_WINDOW_HANDLE));
    return result;
}

bool TVAQAppBase::RegisterMessageID(uint32_t msgId, bool add) {
    std::lock_guard<std::mutex> guard(data_->dispatchLock);
    return add ? data_->knownIds.insert(msgId).second : data_->knownIds.erase(msgId) != 0;
}

bool TVAQAppBase::IsMessageDispatched(uint32_t msgId) {
    std::lock_guard<std::mutex> guard(data_->dispatchLock);
    return data_->dispatch.count(msgId) != 0;
}

bool TVAQAppBase::DispatchMsg(uint32_t msgId, WPARAM wParam, LPARAM lParam) {
    std::vector<HWND> targets;
    {
        std::lock_guard<std::mutex> guard(data_->dispatchLock);
        auto it = data_->dispatch.find(msgId);
        if (it == data_->dispatch.end())
            return false;
        targets.assign(it->second.begin(), it->second.end());
    }
    bool answered = false;
    for (const HWND w : targets) {
        {
            // A window that a procedure before it unregistered is passed over.
            std::lock_guard<std::mutex> guard(data_->dispatchLock);
            auto it = data_->dispatch.find(msgId);
            if (it == data_->dispatch.end() || it->second.count(w) == 0)
                continue;
        }
        const LRESULT r = ::SendMessage(w, msgId, wParam, lParam);
        if (r != 0) {
            answered = true;
        } else if (!answered && !::IsWindow(w)) {
            InfoFormatter().PrintWin32Error(kLogDispatchWarn,
                                            Platform::Format(u"TVAQAppBase::DispatchMsg - Handle(0x%08x)", w),
                                            ERROR_INVALID_WINDOW_HANDLE);
        }
    }
    return answered;
}

// ---- Answers of the base ----

IVAQEditorContainerProvider* TVAQAppBase::GetEditorContainerProvider() {
    return nullptr;
}

Bo_ns::TObjectTagManager* TVAQAppBase::GetObjectTagManager() {
    return nullptr;
}

long double TVAQAppBase::GetDisplayScale() {
    return 1.0L;
}

uint32_t TVAQAppBase::GetVersion() {
    if (TVAQVersionProvider provider = versionProvider_.load(std::memory_order_acquire))
        return provider();
    return data_->version.load(std::memory_order_acquire);
}

bool TVAQAppBase::SetVersionProvider(TVAQVersionProvider provider) {
    return versionProvider_.exchange(provider, std::memory_order_acq_rel) != provider;
}

int32_t TVAQAppBase::GetCreateParam() {
    return createParam_;
}

// ---- Hidden mode and lock file ----

void TVAQAppBase::SetStateFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(data_->lockFileLock);
    data_->stateFolder = folder;
    data_->lockFileName.clear();
}

UnicodeString TVAQAppBase::GetLockFileName() {
    std::lock_guard<std::mutex> guard(data_->lockFileLock);
    if (!data_->lockFileName.empty())
        return data_->lockFileName;
    IVAQProgramFacts& facts = ProgramFacts();
    const std::string program = facts.ProgramPath();
    std::string base = program;
    if (!data_->stateFolder.empty() && !Vaqutil_ns::CanWriteDirectory(PathText(program))) {
        const size_t slash = program.rfind('/');
        const std::string fileName = slash == std::string::npos ? program : program.substr(slash + 1);
        base = data_->stateFolder;
        if (base.back() != '/')
            base += '/';
        base += fileName;
    }
    data_->lockFileName = Platform::Format(u"%s-%s-%s-%04x.lock", PathText(base), LockNamePart(facts.UserName()),
                                           LockNamePart(facts.HostName()), facts.ProcessId());
    return data_->lockFileName;
}

void TVAQAppBase::CreateLockFile() {
    const std::string path = GetLockFileName().ToUtf8();
    // Never through a link, never truncating, never waiting on a pipe planted under the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        InfoFormatter().Print(kLogGuiWarn, u"TVAQAppBase::SetVAQMode - Could not create lock file %s: %s", path,
                              strerror(errno));
        return;
    }
    ::close(fd);
    std::lock_guard<std::mutex> guard(data_->lockFileLock);
    data_->createdLockFile = path;
}

bool TVAQAppBase::SetVAQMode(uint32_t mode) {
    if (mode > 3) {
        InfoFormatter().Print(kLogGuiError, u"TVAQAppBase::SetVAQMode - Invalid mode %u refused", mode);
        return false;
    }
    const uint32_t old = mode_.exchange(mode, std::memory_order_acq_rel);
    if (mode != 0)
        CreateLockFile();
    if (old != mode)
        InfoFormatter().Print(kLogGuiDebug, u"TVAQAppBase::SetVAQMode - Changed from Old: %u to New: %u", old, mode);
    return old != mode;
}

uint32_t TVAQAppBase::GetVAQMode() {
    return mode_.load(std::memory_order_acquire);
}

void TVAQAppBase::InitVAQMode() {
    TVAQFI fi(u"TVAQAppBase::InitVAQMode");
    try {
        // The codes are kept in the machine's settings; none built in.
        UnicodeString codes[3];
        {
            Platform::TRegistry machine(Platform::TRegAccess::Read);
            machine.SetRootKey(Platform::TRegRoot::LocalMachine);
            if (machine.OpenKeyReadOnly(kVAQModeKey)) {
                codes[0] = machine.ReadString(u"ModeCode1");
                codes[1] = machine.ReadString(u"ModeCode2");
                codes[2] = machine.ReadString(u"ModeCode3");
            }
        }
        uint32_t mode = 0;
        if (!codes[0].empty()) {
            Platform::TRegistry user(Platform::TRegAccess::Read);
            user.SetRootKey(Platform::TRegRoot::CurrentUser);
            if (user.OpenKeyReadOnly(kVAQModeKey)) {
                UnicodeString chosen;
                for (const UnicodeString& name : user.GetValueNames()) {
                    if (SameText(name, codes[0])) {
                        chosen = user.ReadString(name);
                        break;
                    }
                }
                for (uint32_t i = 0; i < 3 && !chosen.empty(); ++i) {
                    if (!codes[i].empty() && SameText(chosen, codes[i])) {
                        mode = i + 1;
                        break;
                    }
                }
            }
        }
        SetVAQMode(mode);
        InfoFormatter().Print(kLogGuiDebug, u"TVAQAppBase::InitVAQMode - VAQMode: %u", GetVAQMode());
    } catch (...) {
        InfoFormatter().Print(kLogGuiError, u"TVAQAppBase::InitVAQMode - Set VAQMode FAILED!");
    }
}

} // namespace Vaqapp

extern "C" __attribute__((visibility("default"))) Vaqapp::IVAQApp* GetProcessVAQApp() {
    return Vaqapp::g_processApp.load(std::memory_order_acquire);
}
