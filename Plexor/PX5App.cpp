// The program's application object: its services, start-up and shutdown, and what it answers.
#include "PX5App.h"

#include "ECContainerPX5.h"

#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQServiceOpenGL.h"
#include "Shared/Web/VAQServiceWeb.h"
#include "VAQCSLib/CSTypesReg.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Framework/ActionParamTypes.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Plexor_ns {

using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;
using Vaqapp::TVAQAppMessage;

namespace {

constexpr uint32_t AppLogError = Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_ERROR;
constexpr uint32_t AppLogWarning = Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_WARN;
constexpr uint32_t AppLogInfo = Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_INFO;
constexpr uint32_t AppLogDebug = Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_DEBUG;

bool IsID(const Bo_ns::TVAQClassID* ID, const Bo_ns::TVAQClassID* Own) {
    return ID != nullptr && Bo_ns::IsSameClassID(*ID, *Own);
}

void RunStep(const std::function<void()>& Step) {
    if (Step)
        Step();
}

} // namespace

TPX5App::TPX5App(Pxd_ns::TPXAppParts Parts, TPX5AppRegistrations Registrations, TPX5AppStartHooks Hooks)
    : TPXAppBase(0, std::move(Parts)), FRegistrations(std::move(Registrations)), FHooks(std::move(Hooks)) {
    AddService({u"VAQPXGUIApp", static_cast<IVAQAppService*>(AsService()), IVaqPX5App::GetServiceID()});
    auto Own = [this](const char16_t* Name, IVAQAppService* Service, const Bo_ns::TVAQClassID* ID,
                      bool (*Destroy)(IVAQAppService*)) {
        AddService({Name, Service, ID});
        if (Service != nullptr)
            FOwned.emplace_back(Service, Destroy);
    };
    Own(u"VAQSvcOpenGL", Vaqsvc_ogl::IVAQServiceOpenGL::Create(this), Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID(),
        &Vaqsvc_ogl::IVAQServiceOpenGL::Delete);
    Own(u"VAQSvcDialogs", Vaqsvc_dialogs::IVAQServiceDialogs::Create(this),
        Vaqsvc_dialogs::IVAQServiceDialogs::GetServiceID(), &Vaqsvc_dialogs::IVAQServiceDialogs::Delete);
    Own(u"VAQSvcWeb", Vaqsvc_web::IVAQServiceWeb::Create(this), Vaqsvc_web::IVAQServiceWeb::GetServiceID(),
        &Vaqsvc_web::IVAQServiceWeb::Delete);
    for (const uint32_t Option : {3u, 1u, 4u, 2u})
        SetHWDBStartOption(Option, true);
}

TPX5App::~TPX5App() {
    // Every service is stopped before any is destroyed; this level's services go first, being the
    // last registered.
    ShutDown();
    for (auto It = FOwned.rbegin(); It != FOwned.rend(); ++It)
        It->second(It->first);
    FOwned.clear();
}

// ---- life cycle

bool TPX5App::StartUp() {
    Vaqinfo_ns::TVAQFI Trace(u"TPX5App::StartUp");
    FShuttingDown = false;
    TPXAppBase::StartUp();
    // The device protocol's classes, once the data layer runs.
    Vaqcslib_ns::RegisterCSTypes();
    RunStep(FHooks.ResourceLoad);
    RunStep(FHooks.LoadHardwareRepository);
    RunStep(FHooks.UpdateComponents);
    StartProject();
    if (FEvents.OnStartup)
        FEvents.OnStartup();
    FRunning = true;
    return true;
}

void TPX5App::StartProject() {
    FStartState = TStartProject::None;
    FStartReason.clear();
    FStartError.clear();
    if (!FStartFile.empty()) {
        if (OpenProject(FStartFile)) {
            FStartState = TStartProject::Opened;
            return;
        }
        FStartState = TStartProject::Failed;
        VAQLog(AppLogError, u"TPX5App::StartUp - \"%s\" could not be opened: %s", FStartFile, FStartError);
    }
    NewProject();
}

void TPX5App::ShutDown() {
    FRunning = false;
    FShuttingDown = true;
    DestroyDiscovery();
    TPXAppBase::ShutDown();
}

Pxd_ns::IPXProjectManager* TPX5App::Manager() {
    return dynamic_cast<Pxd_ns::IPXProjectManager*>(GetProjManager());
}

bool TPX5App::OpenProject(const UnicodeString& FileName) {
    auto* Projects = dynamic_cast<Pxd_ns::TPXProjectManager*>(GetProjManager());
    if (Projects == nullptr) {
        FStartReason = FStartError = u"the project manager is not running";
        return false;
    }
    struct TLoading {
        int32_t& Count;
        explicit TLoading(int32_t& C) : Count(C) { ++Count; }
        ~TLoading() { --Count; }
    } Loading(FLoading);
    bool Opened = Projects->BeginOpenProject(FileName, nullptr);
    if (Opened) {
        Projects->FinishOpenProject(static_cast<int32_t>(GetVAQMode()));
        Opened = Projects->GetLastError().empty() && !Projects->IsOpenInProgress();
    } else {
        Projects->DiscardOpenProject();
    }
    if (!Opened) {
        FStartError = Projects->GetLastError();
        FStartReason = Projects->GetLastOpenReason();
        if (FStartReason.empty())
            FStartReason = FStartError;
        if (FStartReason.empty())
            FStartReason = u"the project could not be opened";
    }
    return Opened;
}

bool TPX5App::NewProject() {
    Pxd_ns::IPXProjectManager* Projects = Manager();
    return Projects != nullptr && Projects->NewProject(0);
}

bool TPX5App::Init(IVAQApp* App, const Bo_ns::TVAQClassID* ServiceID) {
    const bool Inherited = TPXAppBase::Init(App, ServiceID);
    if (!IsID(ServiceID, IVaqPX5App::GetServiceID()))
        return Inherited;
    Vaqinfo_ns::TVAQFI Trace(u"TPX5App::Init");
    Bo_ns::InitPropertyInfo();
    FConfig = std::make_unique<TPXConfig>();
    FConfig->Load();
    Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    for (const UINT ID : Vaqapp::PX5AppDispatchedMessages)
        RegisterMessageID(ID, true);
    EC_ns::RegisterActionParamTypes();
    RunStep(FRegistrations.RegisterControllerClasses);
    RunStep(FRegistrations.RegisterStandardEditorKinds);
    RunStep(FRegistrations.RegisterFlexKeyPosButtonInfoNode);
    RunStep(FRegistrations.RegisterControllerNodeClasses);
    RunStep(FRegistrations.RegisterProjectEditorKinds);
    EC_ns::SetECApplication(this);
    if (Pxd_ns::IPXProjectManager* Projects = Manager()) {
        Projects->SetOnProjectChange({&TPX5App::ProjectChanged, this});
        FHandlerSet = true;
    }
    return true;
}

bool TPX5App::Shutdown(IVAQApp* App, const Bo_ns::TVAQClassID* ServiceID) {
    if (!IsID(ServiceID, IVaqPX5App::GetServiceID()))
        return TPXAppBase::Shutdown(App, ServiceID);
    FRunning = false;
    FShuttingDown = true;
    DestroyDiscovery();
    SetKeyFunctionCatalogue(nullptr);
    if (FHandlerSet) {
        if (Pxd_ns::IPXProjectManager* Projects = Manager())
            Projects->SetOnProjectChange({});
        FHandlerSet = false;
    }
    RunStep(FRegistrations.UnregisterControllerNodeData);
    if (EC_ns::GetECApplication() == this)
        EC_ns::SetECApplication(nullptr);
    FControllers.clear();
    if (FConfig) {
        FConfig.reset();
        Bo_ns::DeinitPropertyInfo();
    }
    return TPXAppBase::Shutdown(App, ServiceID);
}

// ---- the project manager's events

void TPX5App::ProjectChanged(void* Self, Pxd_ns::IPXProjectManager*, int32_t Code) {
    static_cast<TPX5App*>(Self)->OnProjectChange(Code);
}

void TPX5App::OnProjectChange(int32_t Code) {
    if (Code != Pxd_ns::pceActiveReleasing && Code != Pxd_ns::pceActivating)
        return;
    if (FCatalogue != nullptr)
        FCatalogue->ClearKeyFunctionsConfig();
    if (Code != Pxd_ns::pceActiveReleasing)
        return;
    if (FOnProjectReleasing)
        FOnProjectReleasing();
    // The tree goes away next: nothing may keep pointing into it.
    if (EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false))
        Clipboard->Clear();
    Pxd_ns::IPXProjectManager* Projects = Manager();
    Pxd_ns::IPXManagedProject* Old = Projects != nullptr ? Projects->GetActiveProject() : nullptr;
    Bo_ns::IBlockObject* Root = Old != nullptr ? Old->AsBO() : nullptr;
    if (Root == nullptr)
        return;
    const std::vector<EC_ns::IVAQEditController*> Controllers = FControllers;
    for (EC_ns::IVAQEditController* Controller : Controllers) {
        if (std::find(FControllers.begin(), FControllers.end(), Controller) == FControllers.end())
            continue;
        auto* Base = dynamic_cast<EC_ns::TVAQEditControllerBase*>(Controller);
        if (Base != nullptr && Base->GetMessageWindow() != 0)
            ::SendMessage(Base->GetMessageWindow(), Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, EC_ns::ECObjectReleaseCode,
                          reinterpret_cast<LPARAM>(Root));
    }
}

// ---- queries

long double TPX5App::GetDisplayScale() {
    if (FScale > 0)
        return FScale;
    const int32_t PPI = FMainWindow != nullptr ? FMainWindow->GetPixelsPerInch() : 0;
    if (PPI <= 0)
        return 1.0;
    FScale = PPI / 96.0;
    return FScale;
}

Bo_ns::IBlockObject* TPX5App::GetCurrentObject(int32_t Which) {
    const HWND Window = FMainWindow != nullptr ? FMainWindow->GetHandle() : 0;
    if (Window == 0 || !::IsWindow(Window))
        return nullptr;
    Bo_ns::IBlockObject* Slots[2] = {nullptr, nullptr};
    ::SendMessage(Window, Vaqapp::VAQ_WM_PX5MAIN_CURRENT_OBJECT, reinterpret_cast<WPARAM>(&Slots[0]),
                  reinterpret_cast<LPARAM>(&Slots[1]));
    return Which == 1 ? Slots[1] : Slots[0];
}

Pxd_ns::IBaseDevice* TPX5App::GetActiveDevice() {
    for (Bo_ns::IBlockObject* Object = GetSelectedObject(); Object != nullptr; Object = Object->GetParent())
        if (auto* Device = dynamic_cast<Pxd_ns::IBaseDevice*>(Object))
            return Device;
    return nullptr;
}

Pxd_ns::IBaseDevice* TPX5App::GetWizardDevice() {
    Pxd_ns::IPXProject* Project = GetCurrentProject();
    return Project != nullptr ? Project->GetDeviceByID(0x40) : nullptr;
}

const Bo_ns::TBaseVAQDataTypeDef* TPX5App::GetDataType(const UnicodeString& Name) {
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    return Broker != nullptr && !Name.empty() ? Broker->FindClassByName(Name) : nullptr;
}

void TPX5App::RegisterFrameInfo(const UnicodeString& Key, const void* FrameClass, const UnicodeString& Text) {
    FFrames[Key] = TPXFrameInfo(FrameClass, Text);
}

bool TPX5App::GetGUIEditorInfo(const UnicodeString& Key, TPXFrameInfo& Info) {
    const auto It = FFrames.find(Key);
    if (It == FFrames.end()) {
        VAQLog(AppLogWarning, u"TPX5App::GetGUIEditorInfo - NO Editor configured for DataClass(%s)", Key);
        return false;
    }
    Info = It->second;
    return true;
}

EC_ns::IVAQEditController* TPX5App::GetControllerContainer(uint32_t Kind) {
    for (EC_ns::IVAQEditController* Controller : FControllers)
        if (Controller->GetKind() == Kind)
            return Controller;
    return nullptr;
}

void TPX5App::OnUndoChange(Bo_ns::IUndoManager* Source, uint16_t Kind) {
    FLastUndoKind = Kind;
    VAQLog(AppLogDebug, u"TPX5App::OnUndoChange - undo manager %p, kind %u", static_cast<const void*>(Source),
           static_cast<uint32_t>(Kind));
}

bool TPX5App::IsDSPUpdateFittingAction(uint32_t UniqueActionID, void*) {
    return FDSPFittingActions.count(UniqueActionID) != 0;
}

// ---- the editor-container provider

EC_ns::IVAQEditControllerFactory* TPX5App::GetControllerFactory() {
    return &Pxd_ns::TPXCtrlFactory::Instance();
}

Bo_ns::IBlockObject* TPX5App::CreateTempObject(const UnicodeString& ClassName) {
    if (ClassName.empty() || GetGUIDefinitions() == nullptr)
        return nullptr;
    auto* Object = new Pxd_ns::TPXXMLObject(nullptr, 0, ClassName, false, 0);
    if (Object->GetXMLClassDef() == nullptr) {
        delete Object;
        return nullptr;
    }
    return Object;
}

void TPX5App::ReleaseTempObject(Bo_ns::IBlockObject* Object) {
    if (auto* ProjectObject = dynamic_cast<Pxd_ns::TPXObject*>(Object))
        delete ProjectObject;
}

Bo_ns::IVAQXMLDefinitionProvider* TPX5App::GetGUIDefinitions() {
    // The database's questions answer the GUI frames as well as the class definitions; the registry of the classes
    // alone knows no frames.
    if (Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::GetHWInfoDBPtr())
        if (Hwinfo_ns::IHWDBQueries* Queries = Database->GetQueries())
            return Queries;
    return Hwinfo_ns::GetHWXMLClassRegistry();
}

UnicodeString TPX5App::GetCaption(const UnicodeString& Name, const UnicodeString& Default) {
    auto* Language = dynamic_cast<Hwinfo_ns::IVAQLanguageProvider*>(GetHWInfoDB());
    if (Language == nullptr || Name.empty())
        return Default;
    UnicodeString Text = Language->TranslateText(Name, UnicodeString());
    return Text.empty() || Text == Name ? Default : Text;
}

EC_ns::IVAQEC_Container* TPX5App::CreateECContainer(void* Owner) {
    return new TVAQECContainerPX5(Owner);
}

void TPX5App::ReleaseECContainer(EC_ns::IVAQEC_Container* Container) {
    delete Container;
}

int32_t TPX5App::EvaluateCondition(Bo_ns::IVAQClass* Object, const UnicodeString& Text) {
    return Hwinfo_ns::TStringParser::Evaluate(Object, Text);
}

// ---- device discovery and the key-function catalogue

IPXDeviceDiscovery* TPX5App::GetDeviceInfos(bool Refresh) {
    if (!FDiscovery) {
        if (FShuttingDown || !FDiscoveryFactory)
            return nullptr;
        FDiscovery = FDiscoveryFactory();
        if (!FDiscovery)
            return nullptr;
        IPXDeviceDiscovery* Devices = FDiscovery.get();
        FDiscovery->SetChangeCallback([this, Devices]() {
            if (FEvents.OnDevicesChange)
                FEvents.OnDevicesChange(Devices);
            DispatchMsg(Vaqapp::VAQ_WM_PX5APP_DEVICES_CHANGED, reinterpret_cast<WPARAM>(Devices), 0);
        });
    }
    if (Refresh && !FShuttingDown)
        FDiscovery->StartCycle();
    return FDiscovery.get();
}

void TPX5App::DiscoveryRequest(WPARAM Request) {
    if (Request == 1) {
        if (FShuttingDown) {
            VAQLog(AppLogWarning, u"TPX5App - device discovery refused: the application shuts down");
            return;
        }
        GetDeviceInfos(true);
    } else if (Request == 0 && FDiscovery) {
        FDiscovery->StopCycleAsync();
    }
}

void TPX5App::DestroyDiscovery() {
    if (!FDiscovery)
        return;
    FDiscovery->StopCycle();
    FDiscovery->SetChangeCallback({});
    FDiscovery.reset();
}

void TPX5App::SetKeyFunctionCatalogue(IPXKeyFunctionCatalogue* Catalogue) {
    if (Catalogue == FCatalogue)
        return;
    if (FCatalogue != nullptr)
        FCatalogue->SetNotifier({});
    FCatalogue = Catalogue;
    if (FCatalogue != nullptr)
        FCatalogue->SetNotifier(
            [this](int32_t Code) { DispatchMsg(Vaqapp::VAQ_WM_PX5APP_KEYFUNCTIONS, static_cast<WPARAM>(Code), 0); });
}

// ---- application messages

LRESULT TPX5App::ProjectChangeControl(WPARAM Code) {
    if (Code == 1) {
        if (++FProjectChanges > 1)
            return Vaqapp::ProjectChangeGoOn;
        const LRESULT Answer =
            FEvents.OnProjectChangeControl ? FEvents.OnProjectChangeControl(1) : Vaqapp::ProjectChangeGoOn;
        // A begin that was refused is not ended by its caller.
        if (Answer != Vaqapp::ProjectChangeGoOn)
            FProjectChanges = 0;
        else
            DispatchMsg(Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 1, 0);
        return Answer;
    }
    if (Code == 3) {
        if (FProjectChanges == 0) {
            VAQLog(AppLogWarning, u"TPX5App - a project change ended that was not begun");
            return 0;
        }
        if (--FProjectChanges == 0) {
            if (FEvents.OnProjectChangeControl)
                FEvents.OnProjectChangeControl(3);
            // The windows registered for the change hear its outermost begin and end, after the main window.
            DispatchMsg(Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 3, 0);
        }
    }
    return 0;
}

void TPX5App::NavigateToUID(WPARAM UID, LPARAM FreeIt) {
    auto* Path = reinterpret_cast<Bo_ns::TUID*>(UID);
    // The sender handed the id path over: it is freed on every way out.
    struct TFree {
        Bo_ns::TUID* Path;
        bool Free;
        ~TFree() {
            if (Free)
                delete Path;
        }
    } Guard{Path, FreeIt != 0};
    if (Path == nullptr || GetProjManager() == nullptr)
        return;
    Bo_ns::IBlockObject* Object = GetProjManager()->FindActiveObjectByUID(Path);
    if (Object == nullptr) {
        VAQLog(AppLogInfo, u"TPX5App - the object to navigate to was not found");
        return;
    }
    if (FEvents.OnCenterObject)
        FEvents.OnCenterObject(Object);
}

bool TPX5App::HandleAppMessage(TVAQAppMessage& Message) {
    const WPARAM W = Message.WParam;
    const LPARAM L = Message.LParam;
    auto Picker = [&](const std::function<void(void*, void*, bool)>& Event, bool Show) {
        if (Event)
            Event(reinterpret_cast<void*>(W), reinterpret_cast<void*>(L), Show);
        return true;
    };
    switch (Message.Msg) {
    case Vaqapp::VAQ_WM_PX5APP_DISCOVERY:
        DiscoveryRequest(W);
        return true;
    case Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL:
        Message.Result = ProjectChangeControl(W);
        return true;
    case Vaqapp::VAQ_WM_PX5APP_BUSY:
        if (W > 0xFFFF && L != 0) {
            // The caption is copied now: the sender's text lives only for the call.
            const UnicodeString Caption(reinterpret_cast<const char16_t*>(L));
            if (FEvents.OnProgress)
                FEvents.OnProgress(true, (W & 0xFFFF) != 0, Caption);
        } else if (W == 0 && L == 0 && FEvents.OnProgress) {
            FEvents.OnProgress(false, false, UnicodeString());
        }
        return true;
    case Vaqapp::VAQ_WM_PX5APP_SHOW_OBJECT:
        if (FEvents.OnShowObject)
            FEvents.OnShowObject(reinterpret_cast<EC_ns::IVAQEditController*>(W),
                                 reinterpret_cast<Bo_ns::IBlockObject*>(L));
        return true;
    case Vaqapp::VAQ_WM_EC_ACTION_DONE:
        if (FEvents.OnObjectsModified)
            FEvents.OnObjectsModified(reinterpret_cast<EC_ns::IVAQEditController*>(W), reinterpret_cast<void*>(L));
        return false; // dispatched on to the windows
    case Vaqapp::VAQ_WM_EC_ACTION_STATE:
        if (FEvents.OnControllerAction)
            FEvents.OnControllerAction(nullptr, static_cast<uint8_t>(L), static_cast<int32_t>(W));
        return true;
    case Vaqapp::VAQ_WM_RESET_LOGIC_PICKER:
        return Picker(FEvents.OnShowLogicSources, false);
    case Vaqapp::VAQ_WM_LINK_LOGIC_PICKER:
        return Picker(FEvents.OnShowLogicSources, true);
    case Vaqapp::VAQ_WM_RESET_AUDIO_PICKER:
        return Picker(FEvents.OnShowAudioSources, false);
    case Vaqapp::VAQ_WM_LINK_AUDIO_PICKER:
        return Picker(FEvents.OnShowAudioSources, true);
    case Vaqapp::VAQ_WM_RESET_POT_PICKER:
        return Picker(FEvents.OnShowPotSources, false);
    case Vaqapp::VAQ_WM_LINK_POT_PICKER:
        return Picker(FEvents.OnShowPotSources, true);
    case Vaqapp::VAQ_WM_UNLINK_PICKER: {
        // The record lives only for the call: its two words are taken now. A record without target or link field
        // names nothing to let go of.
        const auto* Record = reinterpret_cast<const Vaqapp::TPX5UnlinkRecord*>(W);
        if (Record != nullptr && Record->Target != nullptr && Record->LinkField != nullptr && L >= 1 && L <= 3 &&
            FEvents.OnResetSourceTarget) {
            void* const Target = Record->Target;
            void* const LinkField = Record->LinkField;
            FEvents.OnResetSourceTarget(static_cast<int32_t>(L), Target, LinkField);
        }
        return true;
    }
    case Vaqapp::VAQ_WM_PX5APP_NAVIGATE_UID:
        NavigateToUID(W, L);
        return true;
    case Vaqapp::VAQ_WM_EC_ANNOUNCE: {
        auto* Controller = reinterpret_cast<EC_ns::IVAQEditController*>(W);
        if (Controller != nullptr &&
            std::find(FControllers.begin(), FControllers.end(), Controller) == FControllers.end())
            FControllers.push_back(Controller);
        // Controllers that follow others (the object groups) hear of the new one too.
        DispatchMsg(Vaqapp::VAQ_WM_EC_ANNOUNCE, W, L);
        return true;
    }
    case Vaqapp::VAQ_WM_EC_WITHDRAW: {
        auto* Controller = reinterpret_cast<EC_ns::IVAQEditController*>(W);
        FControllers.erase(std::remove(FControllers.begin(), FControllers.end(), Controller), FControllers.end());
        return true;
    }
    case Vaqapp::VAQ_WM_PX5MAIN_CURRENT_OBJECT: {
        // A controller's question for the current objects: the main window fills the two slots.
        auto** First = reinterpret_cast<Bo_ns::IBlockObject**>(W);
        auto** Second = reinterpret_cast<Bo_ns::IBlockObject**>(L);
        if (First != nullptr)
            *First = GetCurrentObject(0);
        if (Second != nullptr)
            *Second = GetCurrentObject(1);
        return true;
    }
    default:
        return TPXAppBase::HandleAppMessage(Message);
    }
}

TProjectChangeScope::TProjectChangeScope(HWND AppWindow) : FWindow(AppWindow) {
    if (FWindow != 0)
        FAnswer = ::SendMessage(FWindow, Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 1, 0);
}

TProjectChangeScope::~TProjectChangeScope() {
    if (GoOn() && ::IsWindow(FWindow))
        ::SendMessage(FWindow, Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 3, 0);
}

double GetAppScaleFactor() {
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    return App != nullptr ? static_cast<double>(App->GetDisplayScale()) : 1.0;
}

} // namespace Plexor_ns
