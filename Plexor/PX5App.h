// TPX5App: the program's application object over the project-data application: the GUI services, the settings, the
// start-up with the command line's project, the application window's messages, the editor-container provider and
// what windows, frames and controllers ask of the application.
#pragma once

#include "PX5AppIntf.h"
#include "PXConfig.h"

#include "Shared/Services/VAQEditorContainerProvider.h"
#include "Shared/Services/VAQServiceDialogs.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Project/PXAppBase.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Bo_ns {
class IUndoManager;
}

namespace Plexor_ns {

// The registrations of later parts of the program that the application runs while it starts, in
// this order, and the one it runs when its service stops; empty ones are skipped.
struct TPX5AppRegistrations {
    // The edit-controller classes (the action parameter types are registered before it).
    std::function<void()> RegisterControllerClasses;
    std::function<void()> RegisterStandardEditorKinds;
    std::function<void()> RegisterFlexKeyPosButtonInfoNode;
    std::function<void()> RegisterControllerNodeClasses;
    std::function<void()> RegisterProjectEditorKinds;
    std::function<void()> UnregisterControllerNodeData;
};

// What the start-up does besides the services, each skipped when empty: the control cursors
// (VAQResourceLoad), the hardware repository, the companion components.
struct TPX5AppStartHooks {
    std::function<void()> ResourceLoad;
    std::function<void()> LoadHardwareRepository;
    std::function<void()> UpdateComponents;
};

// How the start-up's project went.
enum class TStartProject {
    None,   // no file named: an empty project
    Opened, // the named project is open
    Failed, // the named file could not be opened: an empty project
};

class TPX5App : public Pxd_ns::TPXAppBase, public IVaqPX5App, public IVAQEditorContainerProvider {
public:
    // Registers "VAQPXGUIApp", "VAQSvcOpenGL", "VAQSvcDialogs" and "VAQSvcWeb" after the data
    // services and enters the hardware-database start options 3, 1, 4 and 2.
    explicit TPX5App(Pxd_ns::TPXAppParts Parts = {}, TPX5AppRegistrations Registrations = {},
                     TPX5AppStartHooks Hooks = {});
    ~TPX5App() override;

    // ---- life cycle
    // The project the start-up opens; empty: a new, empty project.
    void SetStartProject(const UnicodeString& FileName) { FStartFile = FileName; }
    // Starts the services in their order (started ones are skipped), loads the control cursors and
    // the hardware repository, updates the companion components, opens the start project, raises
    // OnStartup; the application runs from then until ShutDown begins.
    bool StartUp() override;
    void ShutDown() override;
    TStartProject GetStartProjectState() const noexcept { return FStartState; }
    // Why the start project could not be opened (short reason, and the manager's error).
    UnicodeString GetStartProjectReason() const { return FStartReason; }
    UnicodeString GetStartProjectError() const { return FStartError; }
    // Opens the project file; true when it is the active project after that.
    bool OpenProject(const UnicodeString& FileName);
    bool NewProject();

    bool Init(Vaqapp::IVAQApp* App, const Bo_ns::TVAQClassID* ServiceID) override;
    bool Shutdown(Vaqapp::IVAQApp* App, const Bo_ns::TVAQClassID* ServiceID) override;
    bool HandleAppMessage(Vaqapp::TVAQAppMessage& Message) override;

    // ---- IVAQApp / IVAQPXAppBase
    IVAQEditorContainerProvider* GetEditorContainerProvider() override { return this; }
    Bo_ns::TObjectTagManager* GetObjectTagManager() override { return TPXAppBase::GetObjectTagManager(); }
    // 1.0 until the main window tells its pixels per inch; then that divided by 96, kept.
    long double GetDisplayScale() override;
    void* GetConfig() override { return FConfig.get(); }

    // ---- IVaqPX5App
    Pxd_ns::IVAQPXAppBase* GetAppBase() override { return this; }
    TPXConfig* GetSettings() override { return FConfig.get(); }
    Pxd_ns::IPXAppProjectManager* GetProjectManager() override { return GetProjManager(); }
    Pxd_ns::IPXProject* GetCurrentProject() override { return TPXAppBase::GetActiveProject(); }
    Bo_ns::IBlockObject* GetCurrentObject(int32_t Which) override;
    Bo_ns::IBlockObject* GetSelectedObject() override { return GetCurrentObject(0); }
    Pxd_ns::IBaseDevice* GetActiveDevice() override;
    Pxd_ns::IBaseDevice* GetWizardDevice() override;
    const Bo_ns::TBaseVAQDataTypeDef* GetDataType(const UnicodeString& Name) override;
    IPXDeviceDiscovery* GetDeviceInfos(bool Refresh) override;
    void RegisterFrameInfo(const UnicodeString& Key, const void* FrameClass, const UnicodeString& Text) override;
    bool GetGUIEditorInfo(const UnicodeString& Key, TPXFrameInfo& Info) override;
    bool IsProjectLoading() override { return FLoading > 0; }
    // The project-loading flag raised by a window's open and lowered again (nested raises count).
    void BeginProjectLoading() noexcept { ++FLoading; }
    void EndProjectLoading() noexcept {
        if (FLoading > 0)
            --FLoading;
    }
    bool IsRunning() override { return FRunning; }
    void SetBusy(int32_t Busy) override { FBusy = Busy; }
    int32_t GetBusy() const noexcept { return FBusy; }
    EC_ns::IVAQEditController* GetControllerContainer(uint32_t Kind) override;
    bool IsDSPUpdateFittingAction(uint32_t UniqueActionID, void* Parameters) override;
    IPXCommunicationClient* GetCommunicationClient() override { return FCommunicationClient; }
    IPXNetDevices* GetNetDevices() override { return FNetDevices; }
    // The ports of the device dialogs and of the communication-server client (not owned); null: none.
    void SetNetDevices(IPXNetDevices* Devices) noexcept { FNetDevices = Devices; }
    void SetCommunicationClient(IPXCommunicationClient* Client) noexcept { FCommunicationClient = Client; }

    // ---- IVAQEditorContainerProvider
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override;
    Bo_ns::IBlockObject* CreateTempObject(const UnicodeString& ClassName) override;
    void ReleaseTempObject(Bo_ns::IBlockObject* Object) override;
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override;
    Bo_ns::IItemRegister* GetItemRegister() override { return GetActiveItemRegister(); }
    UnicodeString GetCaption(const UnicodeString& Name, const UnicodeString& Default) override;
    EC_ns::IVAQEC_Container* CreateECContainer(void* Owner) override;
    void ReleaseECContainer(EC_ns::IVAQEC_Container* Container) override;
    int32_t EvaluateCondition(Bo_ns::IVAQClass* Object, const UnicodeString& Text) override;

    // ---- links to later parts of the program
    TPX5AppEvents& Events() noexcept { return FEvents; }
    void SetMainWindow(IPXMainWindow* Window) { FMainWindow = Window; }
    // Makes the device list on the first discovery request.
    void SetDiscoveryFactory(std::function<std::unique_ptr<IPXDeviceDiscovery>()> Factory) {
        FDiscoveryFactory = std::move(Factory);
    }
    // Sets the catalogue and registers the notifier that forwards its codes to the windows; null
    // detaches the catalogue.
    void SetKeyFunctionCatalogue(IPXKeyFunctionCatalogue* Catalogue);
    IPXKeyFunctionCatalogue* GetKeyFunctionCatalogue() const noexcept { return FCatalogue; }
    // Controller actions (unique ids) that need the DSP fitting updated.
    void RegisterDSPUpdateFittingAction(uint32_t UniqueActionID) { FDSPFittingActions.insert(UniqueActionID); }
    // The controllers registered with the application, in registration order.
    const std::vector<EC_ns::IVAQEditController*>& GetRegisteredControllers() const noexcept { return FControllers; }
    // How many project changes are running (nested begins not yet ended).
    int32_t GetProjectChangeDepth() const noexcept { return FProjectChanges; }
    // The main window's undo-state handler passes every notice of the active project's undo manager with a kind
    // other than 0 on: the last kind is kept and logged.
    void OnUndoChange(Bo_ns::IUndoManager* Source, uint16_t Kind);
    uint16_t GetLastUndoKind() const noexcept { return FLastUndoKind; }
    // Told when the active project is about to go (before its objects and its undo manager are freed).
    void SetOnProjectReleasing(std::function<void()> Handler) { FOnProjectReleasing = std::move(Handler); }

private:
    static void ProjectChanged(void* Self, Pxd_ns::IPXProjectManager* Manager, int32_t Code);
    void OnProjectChange(int32_t Code);
    LRESULT ProjectChangeControl(WPARAM Code);
    void NavigateToUID(WPARAM UID, LPARAM FreeIt);
    void DiscoveryRequest(WPARAM Request);
    void DestroyDiscovery();
    void StartProject();

    Pxd_ns::IPXProjectManager* Manager();

    TPX5AppRegistrations FRegistrations;
    TPX5AppStartHooks FHooks;
    std::unique_ptr<TPXConfig> FConfig;
    std::vector<std::pair<Vaqapp::IVAQAppService*, bool (*)(Vaqapp::IVAQAppService*)>> FOwned;
    TPX5AppEvents FEvents;
    IPXMainWindow* FMainWindow = nullptr;
    double FScale = 0; // 0 until known
    std::function<std::unique_ptr<IPXDeviceDiscovery>()> FDiscoveryFactory;
    std::unique_ptr<IPXDeviceDiscovery> FDiscovery;
    IPXKeyFunctionCatalogue* FCatalogue = nullptr;
    IPXNetDevices* FNetDevices = nullptr;
    IPXCommunicationClient* FCommunicationClient = nullptr;
    std::map<UnicodeString, TPXFrameInfo> FFrames;
    std::set<uint32_t> FDSPFittingActions;
    std::vector<EC_ns::IVAQEditController*> FControllers;
    UnicodeString FStartFile;
    TStartProject FStartState = TStartProject::None;
    UnicodeString FStartReason;
    UnicodeString FStartError;
    int32_t FLoading = 0;
    int32_t FBusy = 0;
    int32_t FProjectChanges = 0;
    uint16_t FLastUndoKind = 0;
    std::function<void()> FOnProjectReleasing;
    bool FRunning = false;
    bool FShuttingDown = false;
    bool FHandlerSet = false;
};

} // namespace Plexor_ns
