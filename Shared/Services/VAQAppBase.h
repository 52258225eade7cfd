// TVAQAppBase: the process application object with its service registry, hidden message window, hidden mode and lock
// file.
#pragma once

#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQAppService.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vaqapp {

// Message of the unexpected-error box that HandleException shows.
constexpr uint32_t VAQ_MSG_APP_UNEXPECTED_ERROR = 0xa1140001;

// Starts and stops the data layer (its class registration, instance registry and data-objects
// provider). The application's own service part calls init when it starts and deinit when it
// stops; without hooks nothing is called. Set before StartUp.
using TVAQDataHook = void (*)();
void SetVAQDataHooks(TVAQDataHook init, TVAQDataHook deinit) noexcept;

// Where the codes of the hidden modes are kept: in the machine's settings under this key, values
// "ModeCode1" to "ModeCode3". The user's choice is the text value under the same key of the
// current user's settings whose name is the first code (letter case aside).
constexpr std::u16string_view kVAQModeKey = u"Software\\VAQ\\QL6100\\Definition";

struct TVAQAppBaseData;
struct TVAQAppServiceEntry;

// The application object. Construct at most one per process; GetProcessVAQApp answers it while it
// lives. The registry, the dispatch tables and the reference counts may be used from any thread;
// the hidden window belongs to the thread that runs StartUp (the main thread).
class TVAQAppBase : public IVAQApp, public TVAQAppServiceBase {
public:
    // Throws Platform::Exception when an application object exists already.
    explicit TVAQAppBase(int32_t createParam);
    ~TVAQAppBase() override;

    // Registry and life cycle. StartUp always answers true; entries that failed stay unstarted and
    // a later StartUp tries them again.
    bool StartUp() override;
    bool StartUpComponent(const UnicodeString& name) override;
    void ShutDown() override;
    bool IsStopped() override;
    bool AddService(const TVAQAppServiceInfo& info) override;
    // Counts one reference on the first entry that matches. With startIfNeeded an on-demand
    // service that is not started is started before the call returns. Init and Shutdown of one
    // entry never overlap, and a caller that asks for the start never gets the service before its
    // Init has returned.
    IVAQAppService* QueryService(const TVAQClassID* serviceId, bool startIfNeeded) override;
    // Answers false (and logs) when no entry matches or the entry holds no reference.
    bool ReleaseService(IVAQAppService* service, const TVAQClassID* serviceId) override;

    // The hidden window and the dispatch of window messages.
    HWND GetHandle() override;
    LRESULT ProcessMessage() override;
    bool SetMessageDispatching(uint32_t msgId, HWND window, bool on, bool registerId) override;

    IVAQEditorContainerProvider* GetEditorContainerProvider() override;
    Bo_ns::TObjectTagManager* GetObjectTagManager() override;
    long double GetDisplayScale() override;
    uint32_t GetVersion() override;
    // "<program path>-<user>-<host>-<pid %04x>.lock" beside the program when its folder can be
    // written, else in the state folder under the program file's name. User and host are cut to
    // 16 characters; characters other than letters, digits, '.', '_' and '-' become '_'.
    UnicodeString GetLockFileName() override;
    // Accepts 0 to 3. A non-zero mode (re)creates the lock file.
    bool SetVAQMode(uint32_t mode) override;
    uint32_t GetVAQMode() override;
    bool SetVersionProvider(TVAQVersionProvider provider) override;
    int32_t GetCreateParam() override;

    // The own service part, registered as "VAQApp". A derived level calls the inherited operation
    // first and acts when the id is its own.
    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;
    virtual void ReadVersionInfo();
    // Asked first for every message of the hidden window except the registration request; true
    // when handled (the result is then the record's).
    virtual bool HandleAppMessage(TVAQAppMessage& message);
    // Shows message 0xa1140001 with the exception's message, "0x%p %s" of the sender (or
    // "(unknown)" without one) and the stack of the calling thread.
    virtual void HandleException(const void* sender, std::u16string_view senderName, std::exception_ptr exception);

    bool RegisterMessageID(uint32_t msgId, bool add);
    bool IsMessageDispatched(uint32_t msgId);
    // Sends the message to every window registered for the id, in ascending handle order, over a
    // snapshot of the registrations; a window unregistered meanwhile is passed over. True when a
    // window answered non-zero.
    bool DispatchMsg(uint32_t msgId, WPARAM wParam, LPARAM lParam);

    // The folder for the lock file when the program's folder cannot be written: the folder of the
    // log files, which the program passes before StartUp.
    void SetStateFolder(const std::string& folder);
    // The registry in registration order, as it is now.
    std::vector<TVAQAppServiceInfo> GetServiceInfos();

protected:
    // Reads the hidden mode from the settings and sets it; a failure is logged and changes nothing.
    void InitVAQMode();

private:
    TVAQAppServiceEntry* FindEntry(const TVAQClassID* serviceId);
    std::vector<TVAQAppServiceEntry*> Entries();
    bool StartEntry(TVAQAppServiceEntry& entry);
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void ReleaseHiddenWindow();
    // Creates the process's data-objects provider and routes its lookup message to it; releases
    // it again when this object created it.
    void CreateDataObjectsProvider();
    void ReleaseDataObjectsProvider();
    void CreateLockFile();

    std::unique_ptr<TVAQAppBaseData> data_;
    std::atomic<HWND> window_{0};
    std::atomic<bool> stopped_{true};
    std::atomic<uint32_t> mode_{0};
    std::atomic<TVAQVersionProvider> versionProvider_{nullptr};
    int32_t createParam_;
    bool dataObjectsCreated_ = false;
};

} // namespace Vaqapp
