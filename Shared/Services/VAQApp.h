// IVAQApp: the process application object's interface, its registry entry record, its window messages and
// GetProcessVAQApp.
#pragma once

#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"
#include "Shared/Services/VAQAppService.h"

#include <cstdint>

class IVAQEditorContainerProvider;
namespace Bo_ns {
class TObjectTagManager;
}

namespace Vaqapp {

// Window messages of the application's hidden window.
// wParam points to a TVAQMsgDispatchRequest; the result is 1 when the request changed something.
constexpr UINT VAQ_WM_APP_MSG_DISPATCHING = WM_USER + 2;

// The registration request that any thread may send to the hidden window (GetHandle) with
// VAQ_WM_APP_MSG_DISPATCHING: SetMessageDispatching(msgId, window, on, registerId).
struct TVAQMsgDispatchRequest {
    HWND window = 0;
    uint32_t msgId = 0;
    bool on = false;
    bool registerId = false;
};

// One entry of the service registry as it is registered and as a snapshot reports it. The name
// is not copied: it must outlive the application object.
struct TVAQAppServiceInfo {
    TVAQAppServiceInfo() = default;
    TVAQAppServiceInfo(const char16_t* name, IVAQAppService* service, const TVAQClassID* serviceId)
        : Name(name), Service(service), ServiceID(serviceId) {}

    const char16_t* Name = nullptr;
    IVAQAppService* Service = nullptr; // null when the service's creator failed
    int32_t RefCount = 0;
    bool Started = false;
    const TVAQClassID* ServiceID = nullptr;
};

// A window message as the application's hook sees it; the hook sets the result.
struct TVAQAppMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// The version provider: answers the program version in place of the stored one.
using TVAQVersionProvider = uint32_t (*)();

// The one application object of the process.
class IVAQApp {
public:
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{3BC3AC52-3C7F-40AC-94EC-A3EB756D1D7B}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }

    virtual bool StartUp() = 0;
    virtual bool StartUpComponent(const UnicodeString& name) = 0;
    virtual void ShutDown() = 0;
    virtual bool IsStopped() = 0;
    virtual bool AddService(const TVAQAppServiceInfo& info) = 0;
    virtual IVAQAppService* QueryService(const TVAQClassID* serviceId, bool startIfNeeded) = 0;
    virtual bool ReleaseService(IVAQAppService* service, const TVAQClassID* serviceId) = 0;
    virtual HWND GetHandle() = 0;
    virtual LRESULT ProcessMessage() = 0;
    virtual bool SetMessageDispatching(uint32_t msgId, HWND window, bool on, bool registerId) = 0;
    virtual IVAQEditorContainerProvider* GetEditorContainerProvider() = 0;
    virtual Bo_ns::TObjectTagManager* GetObjectTagManager() = 0;
    virtual long double GetDisplayScale() = 0;
    virtual uint32_t GetVersion() = 0;
    virtual UnicodeString GetLockFileName() = 0;
    virtual bool SetVAQMode(uint32_t mode) = 0;
    virtual uint32_t GetVAQMode() = 0;
    virtual bool SetVersionProvider(TVAQVersionProvider provider) = 0;
    virtual int32_t GetCreateParam() = 0;

protected:
    ~IVAQApp() = default;
};

// Answers the application object of the process that runs this code: in the program the object
// itself, in a loaded module the program's object found through the program's export
// GetProcessVAQApp. Null when there is none.
IVAQApp* GetHostVAQApp();

} // namespace Vaqapp

// Exported by the program: the application object of the process, null before it is constructed
// and after it is destroyed.
extern "C" Vaqapp::IVAQApp* GetProcessVAQApp();
