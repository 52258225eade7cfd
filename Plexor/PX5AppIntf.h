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

namespace Platform {
class TStream;
}

namespace Vaqcslib_ns {
class TDeviceAddr;
struct TVAQCANBlock;
} // namespace Vaqcslib_ns

namespace VaqNetDevice_ns {
class TVAQDeviceInfo;
class TVAQNet_AuthInfo;
} // namespace VaqNetDevice_ns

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

// The network device list with its dialogs, as the transfers and the maintenance view reach it.
class IPXNetDevices {
public:
    // Selection flags: view the devices (1), choose a transfer's device for the project and device id in the
    // address (4).
    enum : int32_t { sdView = 1, sdTransfer = 4 };
    // The device dialog with the caption; the chosen device is written into the address. The modal result, 1 when a
    // device was chosen.
    virtual int32_t SelectNetDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address, int32_t FallBack,
                                    int32_t Flags) = 0;
    // The record listed (discovered or user-added) under the address text; false when none is.
    virtual bool GetDeviceInfo(const UnicodeString& AddressText, VaqNetDevice_ns::TVAQDeviceInfo& Info) = 0;
    // Whether the web client was there when discovery started.
    virtual bool IsWebServiceAvailable() = 0;
    // The host text kept with the address's logins that requests use in its place; empty for none.
    virtual UnicodeString GetDeviceProxy(const UnicodeString& AddressText) = 0;
    // The login stored for the address; false when none is.
    virtual bool GetAuthInfo(const UnicodeString& AddressText, VaqNetDevice_ns::TVAQNet_AuthInfo& Login) = 0;
    // The modal login dialog for the address with the user name; it stores a confirmed login. The modal result (1
    // confirmed) and the token it gave (empty when the user confirmed without logging in).
    virtual int32_t Authenticate(const UnicodeString& AddressText, const UnicodeString& UserName,
                                 UnicodeString& Token) = 0;

protected:
    ~IPXNetDevices() = default;
};

// What the program asks of the client of the outside communication server; the device is the one at the other
// end of the client's connection.
class IPXCommunicationClient {
public:
    // The device choice of the client with its dialog caption (address kind 1, flag 1): non-zero when chosen.
    virtual void SetDialogCaption(const UnicodeString& Caption) = 0;
    virtual int32_t SelectDevice(Vaqcslib_ns::TDeviceAddr& Address, int32_t Flags) = 0;
    // Whether the client may be used (the main window turns it off while a project opens).
    virtual void SetEnabled(bool Enabled) = 0;
    virtual void CloseConnection() = 0;
    // The device's announcement (request block 0x9A000004): its device id, project id text and device type.
    virtual bool ReadDeviceAnnouncement(int32_t& DeviceID, UnicodeString& ProjectID, int32_t& DeviceType) = 0;
    // Sends the request block and waits for the reply whose id matches under the mask (time-out in ms, -1 none).
    virtual bool RequestBlock(const Vaqcslib_ns::TVAQCANBlock& Request, Vaqcslib_ns::TVAQCANBlock& Reply,
                              uint32_t IDMask, int32_t TimeoutMs, uint32_t Flags) = 0;
    // The stream's content sent under the name, or the data held under the name received into the stream: 0 or a
    // message id.
    virtual uint32_t SendNamedData(Platform::TStream& Stream, const UnicodeString& Name) = 0;
    virtual uint32_t ReceiveNamedData(Platform::TStream& Stream, const UnicodeString& Name) = 0;
    virtual void SetTransferActive(bool Active) = 0;
    virtual bool IsTransferActive() = 0;
    virtual void SetStatus(uint32_t Status) = 0;
    virtual UnicodeString GetLastErrorText() = 0;
    virtual uint32_t GetMACAddress() = 0;
    // The progress of a send or receive (position, total, a third value); empty: none.
    virtual void SetProgressHandler(std::function<void(int32_t A, int32_t B, int32_t C)> Handler) = 0;

protected:
    ~IPXCommunicationClient() = default;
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
    // (picker kind 1 audio, 2 logic, 3 pots; the target going away and its link field)
    std::function<void(int32_t Kind, void* Target, void* LinkField)> OnResetSourceTarget;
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
    virtual IPXCommunicationClient* GetCommunicationClient() = 0;
    // The network device list with its dialogs; null while the program has none.
    virtual IPXNetDevices* GetNetDevices() = 0;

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
