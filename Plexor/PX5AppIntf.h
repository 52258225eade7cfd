// IVaqPX5App: the program's application object as the windows, frames and controllers reach it, its events, and the
// narrow links to what later parts of the program give it (main window, device discovery, key-function catalogue).
#pragma once

#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"
#include "Shared/Services/VAQAppService.h"
#include "VAQData/Core/VAQClassID.h"

#include <cstdint>
#include <functional>

namespace Bo_ns {
class IBlockObject;
class TBaseVAQDataTypeDef;
} // namespace Bo_ns

namespace EC_ns {
class IVAQEditController;
}

namespace Pxd_ns {
class IBaseDevice;
class IPXProject;
class IVAQPXAppBase;
class IPXAppProjectManager;
} // namespace Pxd_ns

struct TPXFrameInfo;

namespace Plexor_ns {

class TPXConfig;

// The main window as the application asks it: its message window and its pixels per inch (0 until
// it is shown).
class IPXMainWindow {
public:
    virtual HWND GetHandle() = 0;
    virtual int32_t GetPixelsPerInch() = 0;

protected:
    ~IPXMainWindow() = default;
};

// The device list of the discovery: its query cycle and its change callback.
class IPXDeviceDiscovery {
public:
    virtual ~IPXDeviceDiscovery() = default;
    virtual void SetChangeCallback(std::function<void()> Callback) = 0;
    virtual void StartCycle() = 0;
    // Asks the cycle to stop; it ends on its own thread.
    virtual void StopCycleAsync() = 0;
    // Stops the cycle and waits until it has ended.
    virtual void StopCycle() = 0;
};

// The key-function catalogue: its notifier (codes 1 to 7) and its clearing.
class IPXKeyFunctionCatalogue {
public:
    // An empty notifier detaches.
    virtual void SetNotifier(std::function<void(int32_t Code)> Notifier) = 0;
    virtual void ClearKeyFunctionsConfig() = 0;

protected:
    ~IPXKeyFunctionCatalogue() = default;
};

// The events the main window sets; an empty one is not raised.
struct TPX5AppEvents {
    std::function<void()> OnStartup;
    std::function<void(EC_ns::IVAQEditController* Controller, Bo_ns::IBlockObject* Object)> OnShowObject;
    std::function<void(EC_ns::IVAQEditController* Controller, uint8_t State, int32_t ActionID)> OnControllerAction;
    std::function<void(Bo_ns::IBlockObject* Object)> OnCenterObject;
    // Start or end of the busy indication; the caption only at the start.
    std::function<void(bool Start, bool Determinate, const UnicodeString& Caption)> OnProgress;
    // Kind 1 begins a project change, 3 ends it; the answer of the begin: 50 go on, 102 or 103 not.
    std::function<LRESULT(int32_t Kind)> OnProjectChangeControl;
    std::function<void(EC_ns::IVAQEditController* Controller, void* Parameters)> OnObjectsModified;
    // (the picker link's parameters, the current value, show)
    std::function<void(void* Link, void* Requester, bool Show)> OnShowLogicSources;
    std::function<void(void* Link, void* Requester, bool Show)> OnShowAudioSources;
    std::function<void(void* Link, void* Requester, bool Show)> OnShowPotSources;
    // (picker kind 1 audio, 2 logic, 3 pots; the target going away)
    std::function<void(int32_t Kind, void* Target)> OnResetSourceTarget;
    std::function<void(IPXDeviceDiscovery* Devices)> OnDevicesChange;
    // A device's message (its id and the message record) and the communication client's progress (its record).
    std::function<void(uint32_t MessageID, void* Message)> OnDeviceMessage;
    std::function<void(void* Progress)> OnConnectionProgress;
};

// The program's application object.
class IVaqPX5App {
public:
    static constexpr Bo_ns::TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{7E1F3B52-0C6A-4D9B-9A41-2B5D8C03E6F1}");
    static const Bo_ns::TVAQClassID* GetServiceID() { return &ServiceID; }

    virtual Pxd_ns::IVAQPXAppBase* GetAppBase() = 0;
    virtual TPXConfig* GetSettings() = 0;
    virtual Pxd_ns::IPXAppProjectManager* GetProjectManager() = 0;
    virtual Pxd_ns::IPXProject* GetCurrentProject() = 0;
    // The main window's object of the selector: 1 the second answer, any other the first; null
    // without main window.
    virtual Bo_ns::IBlockObject* GetCurrentObject(int32_t Which) = 0;
    virtual Bo_ns::IBlockObject* GetSelectedObject() = 0;
    // The device of the selection (the selected object or the first device above it); null.
    virtual Pxd_ns::IBaseDevice* GetActiveDevice() = 0;
    // The device with id 64 of the current project; null.
    virtual Pxd_ns::IBaseDevice* GetWizardDevice() = 0;
    virtual const Bo_ns::TBaseVAQDataTypeDef* GetDataType(const UnicodeString& Name) = 0;
    // The device list, made on first use; Refresh starts its query cycle. Null without discovery.
    virtual IPXDeviceDiscovery* GetDeviceInfos(bool Refresh) = 0;
    virtual void RegisterFrameInfo(const UnicodeString& Key, const void* FrameClass, const UnicodeString& Text) = 0;
    // The frame registered under the key; false (and a log line) when none is.
    virtual bool GetGUIEditorInfo(const UnicodeString& Key, TPXFrameInfo& Info) = 0;
    virtual bool IsProjectLoading() = 0;
    virtual bool IsRunning() = 0;
    virtual void SetBusy(int32_t Busy) = 0;
    // A controller registered with the application, of the kind; null.
    virtual EC_ns::IVAQEditController* GetControllerContainer(uint32_t Kind) = 0;
    // True when the controller action (unique id) needs the DSP fitting updated.
    virtual bool IsDSPUpdateFittingAction(uint32_t UniqueActionID, void* Parameters) = 0;
    // The communication client of the outside communication server; null when it is not in use.
    virtual void* GetCommunicationClient() = 0;

protected:
    ~IVaqPX5App() = default;
};

// The display scale of the process's application: 1.0 without one.
double GetAppScaleFactor();

} // namespace Plexor_ns

namespace Plexor_ns {

// A project change begun at the application window for the scope's length: the begin is sent when
// the scope is made, and the end when it goes (also by an exception), only when the begin
// answered 50.
class TProjectChangeScope {
public:
    explicit TProjectChangeScope(HWND AppWindow);
    ~TProjectChangeScope();
    TProjectChangeScope(const TProjectChangeScope&) = delete;
    TProjectChangeScope& operator=(const TProjectChangeScope&) = delete;

    bool GoOn() const noexcept { return FAnswer == 50; }
    LRESULT Answer() const noexcept { return FAnswer; }

private:
    HWND FWindow;
    LRESULT FAnswer = 0;
};

} // namespace Plexor_ns
