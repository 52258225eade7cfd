// Tests of the program's application object: its services and start options, the start-up, the application window's
// messages, what it dispatches to the windows, its answers and its editor-container provider.
#include "Plexor/ECContainerPX5.h"
#include "Plexor/PX5App.h"
#include "Plexor/PXDeviceDiscovery.h"
#include "Plexor/PlexorPorts.h"
#include "VAQClientComponent/DeviceInfos.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQCSLib/UDPMsgV6.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXPlainProject.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/EditControllerBranches.h"
#include "VAQPXLogic/PX/AppCurrentObject.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace px5apptests {

namespace {

using namespace Plexor_ns;
using namespace Vaqapp;
using Pxd_ns::IPXAppProjectManager;
using Pxd_ns::IPXManagedProject;
using Pxd_ns::IPXProjectManager;
using Pxd_ns::TPXAppParts;
using Pxd_ns::TPXPlainProject;
using Pxd_ns::TPXProjectManager;

std::vector<std::string> journal_;

class TDoubleService : public TVAQAppServiceBase {
public:
    explicit TDoubleService(std::string name) : name_(std::move(name)) {}
    bool Init(IVAQApp*, const TVAQClassID*) override {
        journal_.push_back("init:" + name_);
        return true;
    }
    bool Shutdown(IVAQApp*, const TVAQClassID*) override {
        journal_.push_back("shutdown:" + name_);
        return true;
    }

private:
    std::string name_;
};

// A project root with a device of id 64 (the wizard device).
class TDeviceRoot : public TPXPlainProject {
public:
    explicit TDeviceRoot(uint32_t id) : TPXPlainProject(id) { device = new pxtest::TFakeDevice(this, 0x40); }
    Pxd_ns::IBaseDevice* GetDeviceByID(uint32_t id) override { return id == 0x40 ? device : nullptr; }
    pxtest::TFakeDevice* device;
};

// What kind of root the manager makes, and what the application said while it was made.
bool deviceRoots_ = false;
TPX5App* app_ = nullptr;
std::vector<bool> loadingWhenMade_;

TPXAppParts Parts() {
    TPXAppParts parts;
    parts.createParser = [](IVAQApp*) -> IVAQAppService* { return new TDoubleService("parser"); };
    parts.deleteParser = [](IVAQAppService* s) {
        delete s;
        return true;
    };
    parts.createHWDB = [](IVAQApp*) -> IVAQAppService* { return new TDoubleService("hwdb"); };
    parts.deleteHWDB = parts.deleteParser;
    parts.initHWDB = [](uint8_t) {};
    parts.createProjectManager = [] {
        return std::unique_ptr<IPXAppProjectManager>(
            new TPXProjectManager([](uint32_t id, IPXProjectManager*) -> std::unique_ptr<IPXManagedProject> {
                TPXPlainProject::RegisterClasses();
                if (app_ != nullptr)
                    loadingWhenMade_.push_back(app_->IsProjectLoading());
                if (deviceRoots_)
                    return std::make_unique<TDeviceRoot>(id);
                return std::make_unique<TPXPlainProject>(id);
            }));
    };
    return parts;
}

struct PX5AppTest : apptest::TAppFixture {
    void SetUp() override {
        TAppFixture::SetUp();
        journal_.clear();
        loadingWhenMade_.clear();
        deviceRoots_ = false;
        Bo_ns::InitPropertyInfo();
        Bo_ns::TVAQClassBroker& broker = *Bo_ns::GetClassBroker();
        if (!broker.IsRegistered(&Bo_ns::ClassID_TBVarString2))
            broker.Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                            &Bo_ns::TBVarString2::TypeHook);
        if (!broker.IsRegistered(&Bo_ns::ClassID_TObjectTag))
            Bo_ns::RegisterObjectTagClasses(broker);
    }
    void TearDown() override {
        app_ = nullptr;
        Bo_ns::DeinitPropertyInfo();
        TAppFixture::TearDown();
    }
    // A started application.
    std::unique_ptr<TPX5App> Start(TPX5AppRegistrations registrations = {}, TPX5AppStartHooks hooks = {}) {
        auto app = std::make_unique<TPX5App>(Parts(), std::move(registrations), std::move(hooks));
        app_ = app.get();
        EXPECT_TRUE(app->StartUp());
        return app;
    }
    static LRESULT Send(TPX5App& app, UINT msg, WPARAM w, LPARAM l) {
        return ::SendMessage(app.GetHandle(), msg, w, l);
    }
    TPXProjectManager* Manager(TPX5App& app) { return dynamic_cast<TPXProjectManager*>(app.GetProjManager()); }
};

// A window that records what reaches it and answers with a value.
struct TRecorder {
    struct TMsg {
        UINT msg;
        WPARAM w;
        LPARAM l;
    };
    std::vector<TMsg> seen;
    std::function<void(const TMsg&)> onMessage;
    apptest::TWindow window{[this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        seen.push_back({msg, w, l});
        if (onMessage)
            onMessage(seen.back());
        return 1;
    }};
    HWND Handle() const { return window.handle; }
};

TEST_F(PX5AppTest, RegistersTheServicesInOrderWithItsStartOptions) {
    TPX5App app(Parts());
    std::vector<std::u16string> names;
    for (const auto& info : app.GetServiceInfos()) {
        names.push_back(info.Name);
        EXPECT_NE(info.Service, nullptr) << UnicodeString(info.Name).ToUtf8();
    }
    const std::vector<std::u16string> want = {u"VAQApp",      u"VAQSvcParser", u"Threads",       u"VAQInstaller",
                                              u"VAQHWDB",     u"VAQPXData",    u"VAQPXApp",      u"VAQSvcCrypto",
                                              u"VAQPXGUIApp", u"VAQSvcOpenGL", u"VAQSvcDialogs", u"VAQSvcWeb"};
    EXPECT_EQ(names, want);
    EXPECT_TRUE(Bo_ns::IsSameClassID(*app.GetServiceInfos()[8].ServiceID, *IVaqPX5App::GetServiceID()));
    EXPECT_EQ(app.GetCreateParam(), 0);
    // Options 1 (compiled-in), 2 (file), 3 (XML) and 4.
    EXPECT_EQ(app.GetHWDBStartOptions(), 0x1Eu);
}

TEST_F(PX5AppTest, StartsInOrderAndRunsOnlyBetweenStartAndShutdown) {
    std::vector<bool> runningAtStartEvent;
    TPX5AppRegistrations registrations;
    registrations.RegisterControllerClasses = [] { journal_.push_back("controller classes"); };
    registrations.RegisterStandardEditorKinds = [] { journal_.push_back("editor kinds"); };
    registrations.RegisterFlexKeyPosButtonInfoNode = [] { journal_.push_back("flex key node"); };
    registrations.RegisterControllerNodeClasses = [] { journal_.push_back("controller nodes"); };
    registrations.RegisterProjectEditorKinds = [] { journal_.push_back("project editor kinds"); };
    registrations.UnregisterControllerNodeData = [] { journal_.push_back("unregister nodes"); };
    TPX5AppStartHooks hooks;
    hooks.ResourceLoad = [] { journal_.push_back("resources"); };
    hooks.LoadHardwareRepository = [] { journal_.push_back("repository"); };
    hooks.UpdateComponents = [] { journal_.push_back("components"); };
    TPX5App app(Parts(), registrations, hooks);
    app.Events().OnStartup = [&] {
        journal_.push_back("on startup");
        runningAtStartEvent.push_back(app.IsRunning());
        EXPECT_NE(app.GetCurrentProject(), nullptr);
    };
    EXPECT_FALSE(app.IsRunning());
    EXPECT_EQ(app.GetObjectTagManager(), nullptr);
    EXPECT_EQ(app.GetSettings(), nullptr);
    ASSERT_TRUE(app.StartUp());
    const std::vector<std::string> want = {
        "init:parser",          "init:hwdb", "controller classes", "editor kinds", "flex key node", "controller nodes",
        "project editor kinds", "resources", "repository",         "components",   "on startup"};
    EXPECT_EQ(journal_, want);
    EXPECT_EQ(runningAtStartEvent, std::vector<bool>{false});
    EXPECT_TRUE(app.IsRunning());
    // The device protocol's message class can be made by the class broker.
    EXPECT_TRUE(Bo_ns::GetClassBroker()->IsRegistered(&Vaqcslib_ns::TUDPMsgV6::ClassID));
    EXPECT_EQ(app.GetStartProjectState(), TStartProject::None);
    EXPECT_NE(app.GetCurrentProject(), nullptr);
    // The settings exist, the message dialogs are on and the application's messages are dispatched.
    ASSERT_NE(app.GetSettings(), nullptr);
    EXPECT_EQ(app.GetConfig(), static_cast<void*>(app.GetSettings()));
    EXPECT_TRUE(Vaqinfo_ns::InfoFormatter().MessageDisplay());
    // Windows may register for them without registering the id.
    TRecorder window;
    for (const UINT id : PX5AppDispatchedMessages)
        EXPECT_TRUE(app.SetMessageDispatching(id, window.Handle(), true, false)) << std::hex << id;
    EXPECT_FALSE(app.SetMessageDispatching(VAQ_WM_PX5APP_BUSY, window.Handle(), true, false));
    EXPECT_EQ(std::size(PX5AppDispatchedMessages), 11u);
    EXPECT_EQ(EC_ns::GetECApplication(), static_cast<IVAQApp*>(&app));
    // A second start-up starts nothing twice.
    journal_.clear();
    ASSERT_TRUE(app.StartUp());
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "init:hwdb"), 0);
    journal_.clear();
    app.ShutDown();
    EXPECT_FALSE(app.IsRunning());
    EXPECT_NE(std::find(journal_.begin(), journal_.end(), "unregister nodes"), journal_.end());
    EXPECT_EQ(journal_.back(), "shutdown:parser");
    EXPECT_EQ(EC_ns::GetECApplication(), nullptr);
}

TEST_F(PX5AppTest, OpensTheStartProjectOrStartsAnEmptyOne) {
    const std::string saved = dir / "saved.vp10";
    {
        TPX5App app(Parts());
        ASSERT_TRUE(app.StartUp());
        ASSERT_TRUE(Manager(app)->SaveProject(UnicodeString::FromUtf8(saved), false, true, false, nullptr))
            << Manager(app)->GetLastError().ToUtf8();
    }
    const std::string text = dir / "text.vp10";
    FILE* file = std::fopen(text.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("Just some text\n", file);
    std::fclose(file);
    struct TCase {
        std::string path;
        TStartProject want;
    } cases[] = {
        {saved, TStartProject::Opened}, {text, TStartProject::Failed}, {dir / "missing.vp10", TStartProject::Failed}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        loadingWhenMade_.clear();
        TPX5App app(Parts());
        app_ = &app;
        app.SetStartProject(UnicodeString::FromUtf8(c.path));
        ASSERT_TRUE(app.StartUp());
        EXPECT_EQ(app.GetStartProjectState(), c.want);
        // Always a project afterwards: the file's or an empty one.
        ASSERT_NE(app.GetCurrentProject(), nullptr);
        EXPECT_FALSE(app.IsProjectLoading());
        if (c.want == TStartProject::Opened) {
            EXPECT_EQ(Manager(app)->GetProjectFileName(), UnicodeString::FromUtf8(c.path));
            EXPECT_EQ(loadingWhenMade_, std::vector<bool>{true});
        } else {
            EXPECT_FALSE(app.GetStartProjectReason().empty());
            EXPECT_NE(Manager(app)->GetProjectFileName(), UnicodeString::FromUtf8(c.path));
        }
        app.ShutDown();
        app_ = nullptr;
    }
}

TEST_F(PX5AppTest, DiscoveryIsMadeOnceStoppedBeforeItGoesAndNotRemadeDuringShutdown) {
    struct TDiscovery : IPXDeviceDiscovery {
        ~TDiscovery() override { journal_.push_back("destroyed"); }
        void SetChangeCallback(std::function<void()> callback) override { changed = std::move(callback); }
        void StartCycle() override { journal_.push_back("start"); }
        void StopCycleAsync() override { journal_.push_back("stop async"); }
        void StopCycle() override { journal_.push_back("stop"); }
        std::function<void()> changed;
    };
    int made = 0;
    TDiscovery* discovery = nullptr;
    auto app = Start();
    app->SetDiscoveryFactory([&]() -> std::unique_ptr<IPXDeviceDiscovery> {
        ++made;
        auto fresh = std::make_unique<TDiscovery>();
        discovery = fresh.get();
        return fresh;
    });
    TRecorder window;
    ASSERT_TRUE(app->SetMessageDispatching(VAQ_WM_PX5APP_DEVICES_CHANGED, window.Handle(), true, false));
    journal_.clear();
    Send(*app, VAQ_WM_PX5APP_DISCOVERY, 1, 0);
    Send(*app, VAQ_WM_PX5APP_DISCOVERY, 1, 0);
    Send(*app, VAQ_WM_PX5APP_DISCOVERY, 0, 0);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"start", "start", "stop async"}));
    ASSERT_NE(discovery, nullptr);
    EXPECT_EQ(app->GetDeviceInfos(false), discovery);
    discovery->changed();
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0].w, reinterpret_cast<WPARAM>(static_cast<IPXDeviceDiscovery*>(discovery)));
    journal_.clear();
    app->ShutDown();
    EXPECT_EQ(journal_.size() >= 2 ? std::vector<std::string>(journal_.begin(), journal_.begin() + 2) : journal_,
              (std::vector<std::string>{"stop", "destroyed"}));
    TVAQAppMessage request{VAQ_WM_PX5APP_DISCOVERY, 1, 0, 0};
    EXPECT_TRUE(app->HandleAppMessage(request));
    EXPECT_EQ(app->GetDeviceInfos(true), nullptr);
    EXPECT_EQ(made, 1);
}

TEST_F(PX5AppTest, ProjectChangesNestAndOnlyTheOutermostIsRaised) {
    auto app = Start();
    std::vector<int32_t> raised;
    LRESULT answer = ProjectChangeGoOn;
    app->Events().OnProjectChangeControl = [&](int32_t kind) {
        raised.push_back(kind);
        return answer;
    };
    EXPECT_EQ(Send(*app, VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 1, 0), 50);
    EXPECT_EQ(Send(*app, VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 1, 0), 50);
    Send(*app, VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 3, 0);
    EXPECT_EQ(raised, std::vector<int32_t>{1});
    Send(*app, VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 3, 0);
    EXPECT_EQ(raised, (std::vector<int32_t>{1, 3}));
    // An end without a begin is ignored: the count stays at 0 and the next begin is raised.
    Send(*app, VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 3, 0);
    EXPECT_EQ(app->GetProjectChangeDepth(), 0);
    EXPECT_TRUE(log.Contains(u"a project change ended that was not begun"));
    // A refused begin is passed back and leaves nothing running.
    answer = 103;
    EXPECT_EQ(Send(*app, VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 1, 0), 103);
    EXPECT_EQ(app->GetProjectChangeDepth(), 0);
    answer = 102;
    {
        TProjectChangeScope scope(app->GetHandle());
        EXPECT_FALSE(scope.GoOn());
        EXPECT_EQ(scope.Answer(), 102);
    }
    // A scope ends its change also when the caller fails.
    answer = ProjectChangeGoOn;
    raised.clear();
    try {
        TProjectChangeScope scope(app->GetHandle());
        EXPECT_EQ(app->GetProjectChangeDepth(), 1);
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(app->GetProjectChangeDepth(), 0);
    EXPECT_EQ(raised, (std::vector<int32_t>{1, 3}));
}

TEST_F(PX5AppTest, MessagesRaiseTheirEvents) {
    auto app = Start();
    std::vector<std::string> events;
    auto& e = app->Events();
    e.OnProgress = [&](bool start, bool determinate, const UnicodeString& caption) {
        events.push_back(std::string("progress ") + (start ? "start " : "end ") + (determinate ? "det " : "") +
                         caption.ToUtf8());
    };
    e.OnShowObject = [&](EC_ns::IVAQEditController* c, Bo_ns::IBlockObject* o) {
        events.push_back("show " + std::to_string(reinterpret_cast<uintptr_t>(c)) + " " +
                         std::to_string(reinterpret_cast<uintptr_t>(o)));
    };
    e.OnControllerAction = [&](EC_ns::IVAQEditController*, uint8_t state, int32_t action) {
        events.push_back("action " + std::to_string(action) + " " + std::to_string(state));
    };
    auto picker = [&](const char* name) {
        return [&events, name](void* link, void* requester, bool show) {
            events.push_back(std::string(name) + " " + std::to_string(reinterpret_cast<uintptr_t>(link)) + " " +
                             std::to_string(reinterpret_cast<uintptr_t>(requester)) + (show ? " show" : " hide"));
        };
    };
    e.OnShowLogicSources = picker("logic");
    e.OnShowAudioSources = picker("audio");
    e.OnShowPotSources = picker("pot");
    e.OnResetSourceTarget = [&](int32_t kind, void* target, void* field) {
        events.push_back("reset " + std::to_string(kind) + " " + std::to_string(reinterpret_cast<uintptr_t>(target)) +
                         " " + std::to_string(reinterpret_cast<uintptr_t>(field)));
    };
    {
        // The caption lives only for the call.
        std::u16string caption = u"Loading";
        Send(*app, VAQ_WM_PX5APP_BUSY, 0x10001, reinterpret_cast<LPARAM>(caption.c_str()));
        caption.assign(caption.size(), u'X');
    }
    std::u16string plain = u"Saving";
    Send(*app, VAQ_WM_PX5APP_BUSY, 0x10000, reinterpret_cast<LPARAM>(plain.c_str()));
    Send(*app, VAQ_WM_PX5APP_BUSY, 0xFFFF, reinterpret_cast<LPARAM>(plain.c_str())); // no start: ignored
    Send(*app, VAQ_WM_PX5APP_BUSY, 0, 0);
    Send(*app, VAQ_WM_PX5APP_SHOW_OBJECT, 11, 12);
    Send(*app, VAQ_WM_EC_ACTION_STATE, 7, 3);
    Send(*app, VAQ_WM_RESET_LOGIC_PICKER, 0, 0);
    Send(*app, VAQ_WM_LINK_LOGIC_PICKER, 21, 22);
    Send(*app, VAQ_WM_RESET_AUDIO_PICKER, 0, 23);
    Send(*app, VAQ_WM_LINK_AUDIO_PICKER, 24, 25);
    Send(*app, VAQ_WM_RESET_POT_PICKER, 26, 0);
    Send(*app, VAQ_WM_LINK_POT_PICKER, 27, 28);
    for (const LPARAM kind : {1, 2, 3, 0, 4, 7}) {
        TPX5UnlinkRecord record{reinterpret_cast<void*>(uintptr_t(40 + kind)), reinterpret_cast<void*>(uintptr_t(50))};
        Send(*app, VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&record), kind);
    }
    // No record, or one without target or link field, names nothing.
    Send(*app, VAQ_WM_UNLINK_PICKER, 0, 1);
    for (TPX5UnlinkRecord empty : {TPX5UnlinkRecord{nullptr, reinterpret_cast<void*>(uintptr_t(50))},
                                   TPX5UnlinkRecord{reinterpret_cast<void*>(uintptr_t(41)), nullptr}})
        Send(*app, VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&empty), 1);
    const std::vector<std::string> want = {"progress start det Loading",
                                           "progress start Saving",
                                           "progress end ",
                                           "show 11 12",
                                           "action 7 3",
                                           "logic 0 0 hide",
                                           "logic 21 22 show",
                                           "audio 0 23 hide",
                                           "audio 24 25 show",
                                           "pot 26 0 hide",
                                           "pot 27 28 show",
                                           "reset 1 41 50",
                                           "reset 2 42 50",
                                           "reset 3 43 50"};
    EXPECT_EQ(events, want);
}

TEST_F(PX5AppTest, ActionDoneIsRaisedThenDispatchedAndBroadcastsReachRegisteredWindows) {
    auto app = Start();
    TRecorder window;
    std::vector<std::string> order;
    app->Events().OnObjectsModified = [&](EC_ns::IVAQEditController* c, void* parameters) {
        order.push_back("event " + std::to_string(reinterpret_cast<uintptr_t>(c)) + " " +
                        std::to_string(reinterpret_cast<uintptr_t>(parameters)));
    };
    window.onMessage = [&](const TRecorder::TMsg& m) {
        order.push_back("window " + std::to_string(m.msg - WM_USER) + " " + std::to_string(m.w) + " " +
                        std::to_string(m.l));
    };
    for (const UINT id : {VAQ_WM_EC_ACTION_DONE, VAQ_WM_EC_OBJECT_RELEASE, VAQ_WM_EC_NAVIGATE, VAQ_WM_PX5APP_HIBERNATE,
                          VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT})
        ASSERT_TRUE(app->SetMessageDispatching(id, window.Handle(), true, false));
    Send(*app, VAQ_WM_EC_ACTION_DONE, 5, 6);
    Send(*app, VAQ_WM_EC_OBJECT_RELEASE, 5, 9);
    Send(*app, VAQ_WM_EC_NAVIGATE, 3, 4);
    Send(*app, VAQ_WM_PX5APP_HIBERNATE, 2, 0);
    Send(*app, VAQ_WM_PX5APP_HIBERNATE, 6, 0);
    Send(*app, VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT, 1, 77);
    const std::vector<std::string> want = {"event 5 6",      "window 302 5 6", "window 52 5 9",  "window 54 3 4",
                                           "window 118 2 0", "window 118 6 0", "window 305 1 77"};
    EXPECT_EQ(order, want);
}

TEST_F(PX5AppTest, KeyFunctionCatalogueCodesAreForwardedAndItIsClearedBeforeAProjectChange) {
    struct TCatalogue : IPXKeyFunctionCatalogue {
        void SetNotifier(std::function<void(int32_t)> n) override { notifier = std::move(n); }
        void ClearKeyFunctionsConfig() override { ++cleared; }
        std::function<void(int32_t)> notifier;
        int cleared = 0;
    } catalogue;
    auto app = Start();
    TRecorder window;
    ASSERT_TRUE(app->SetMessageDispatching(VAQ_WM_PX5APP_KEYFUNCTIONS, window.Handle(), true, false));
    app->SetKeyFunctionCatalogue(&catalogue);
    ASSERT_TRUE(catalogue.notifier);
    catalogue.notifier(2);
    catalogue.notifier(5);
    ASSERT_EQ(window.seen.size(), 2u);
    EXPECT_EQ(window.seen[0].w, 2u);
    EXPECT_EQ(window.seen[1].w, 5u);
    ASSERT_TRUE(Manager(*app)->NewProject(0));
    EXPECT_GE(catalogue.cleared, 1);
    app->ShutDown();
    EXPECT_FALSE(catalogue.notifier);
}

// A controller in a container of the program, with a context in the project.
class TController : public EC_ns::TVAQEditControllerBlockObject {
public:
    TController(EC_ns::IVAQEC_Container* container, EC_ns::TVAQEditCtrlBaseInit* init, uint32_t kind)
        : TVAQEditControllerBlockObject(container, init), kind_(kind) {}
    uint32_t GetControllerKind() override { return kind_; }

protected:
    bool DoOnAction(int32_t, EC_ns::TVAQEditCtrlDragObject*, bool& handled, bool&) override {
        handled = false;
        return false;
    }

private:
    uint32_t kind_;
};

TEST_F(PX5AppTest, AReplacedProjectIsLetGoByControllersAndTheClipboardFirst) {
    auto app = Start();
    EC_ns::TVAQECFactory factory;
    factory.RegisterKind(0x7E570001, [](EC_ns::IVAQEC_Container* c, EC_ns::TVAQEditCtrlBaseInit* i) {
        return new TController(c, i, 0x7E570001);
    });
    auto* root = dynamic_cast<TPXPlainProject*>(Manager(*app)->GetActiveProject());
    ASSERT_NE(root, nullptr);
    Pxd_ns::IPXObject* location = root->AddLocation(u"Studio");
    {
        TVAQECContainerPX5 container(nullptr);
        auto* controller = dynamic_cast<TController*>(factory.Create(&container, 0x7E570001, nullptr));
        ASSERT_NE(controller, nullptr);
        container.Start();
        EXPECT_EQ(app->GetControllerContainer(0x7E570001), controller);
        EXPECT_TRUE(controller->GetOption(ecoRegisteredWithApp));
        controller->SetEditMode(EC_ns::cmEdit);
        controller->SetContext(root->Locations());
        ASSERT_EQ(controller->GetContext(), static_cast<Bo_ns::IBlockObject*>(root->Locations()));
        EC_ns::TVAQEditClipboard* clipboard = EC_ns::GetEditClipboard(true);
        clipboard->Add(controller, dynamic_cast<Bo_ns::IVAQEditObject*>(location), EC_ns::ecmCopy);
        ASSERT_FALSE(clipboard->IsEmpty());
        // The old tree is released after the controllers and the clipboard let go of it.
        ASSERT_TRUE(Manager(*app)->NewProject(0));
        EXPECT_TRUE(clipboard->IsEmpty());
        EXPECT_EQ(controller->GetContext(), nullptr);
        // Leaving: withdrawn from the application and switched off.
        container.Stop();
        EXPECT_EQ(app->GetControllerContainer(0x7E570001), nullptr);
        EXPECT_EQ(controller->GetEditMode(), EC_ns::cmOff);
        EXPECT_TRUE(factory.Destroy(&container, controller));
    }
    EXPECT_TRUE(app->GetRegisteredControllers().empty());
}

TEST_F(PX5AppTest, NavigatesToAnObjectByIdPathAndFreesThePathOnEveryWay) {
    auto app = Start();
    std::vector<Bo_ns::IBlockObject*> centred;
    app->Events().OnCenterObject = [&](Bo_ns::IBlockObject* o) { centred.push_back(o); };
    auto Root = [&] { return dynamic_cast<TPXPlainProject*>(Manager(*app)->GetActiveProject()); };
    ASSERT_NE(Root(), nullptr);
    // The path of an object of a project that is gone: not found, and freed (else the sanitizer sees a leak).
    auto* stale = new Bo_ns::TUID(nullptr, 0, dynamic_cast<Bo_ns::IBlockObject*>(Root()->AddLocation(u"Old")));
    ASSERT_TRUE(Manager(*app)->NewProject(0));
    Send(*app, VAQ_WM_PX5APP_NAVIGATE_UID, reinterpret_cast<WPARAM>(stale), 1);
    EXPECT_TRUE(centred.empty());
    auto* location = dynamic_cast<Bo_ns::IBlockObject*>(Root()->AddLocation(u"Studio"));
    ASSERT_NE(location, nullptr);
    // Found and freed; found and kept by its owner (a double free otherwise).
    Send(*app, VAQ_WM_PX5APP_NAVIGATE_UID, reinterpret_cast<WPARAM>(new Bo_ns::TUID(nullptr, 0, location)), 1);
    Bo_ns::TUID kept(nullptr, 0, location);
    Send(*app, VAQ_WM_PX5APP_NAVIGATE_UID, reinterpret_cast<WPARAM>(&kept), 0);
    Send(*app, VAQ_WM_PX5APP_NAVIGATE_UID, 0, 1);
    EXPECT_EQ(centred, (std::vector<Bo_ns::IBlockObject*>{location, location}));
}

TEST_F(PX5AppTest, AnswersWhatWindowsAndControllersAsk) {
    deviceRoots_ = true;
    auto app = Start();
    auto* root = dynamic_cast<TDeviceRoot*>(Manager(*app)->GetActiveProject());
    ASSERT_NE(root, nullptr);
    // The wizard device is the project's device 64.
    EXPECT_EQ(app->GetWizardDevice(), static_cast<Pxd_ns::IBaseDevice*>(root->device));
    // The main window answers 1230 with two objects; without it there is none.
    EXPECT_EQ(app->GetCurrentObject(0), nullptr);
    EXPECT_EQ(app->GetActiveDevice(), nullptr);
    auto* inDevice = new Pxd_ns::TPXObject(root->device, 1, false, 0);
    Bo_ns::IBlockObject* answers[2] = {inDevice, root->Locations()};
    apptest::TWindow main([&](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg != VAQ_WM_PX5MAIN_CURRENT_OBJECT)
            return 0;
        *reinterpret_cast<Bo_ns::IBlockObject**>(w) = answers[0];
        *reinterpret_cast<Bo_ns::IBlockObject**>(l) = answers[1];
        return 1;
    });
    struct TMain : IPXMainWindow {
        HWND handle = 0;
        int32_t ppi = 0;
        HWND GetHandle() override { return handle; }
        int32_t GetPixelsPerInch() override { return ppi; }
    } mainWindow;
    mainWindow.handle = main.handle;
    app->SetMainWindow(&mainWindow);
    EXPECT_EQ(app->GetCurrentObject(0), answers[0]);
    EXPECT_EQ(app->GetCurrentObject(1), answers[1]);
    EXPECT_EQ(app->GetCurrentObject(106), answers[0]);
    // The controllers ask the application window, which hands the question to the main window.
    EXPECT_EQ(Pxd_ns::GetAppCurrentObject(0), answers[0]);
    EXPECT_EQ(Pxd_ns::GetAppCurrentObject(1), answers[1]);
    EXPECT_EQ(app->GetSelectedObject(), answers[0]);
    // The selection's device: the selected object or the first device above it.
    EXPECT_EQ(app->GetActiveDevice(), static_cast<Pxd_ns::IBaseDevice*>(root->device));
    answers[0] = root->Locations();
    EXPECT_EQ(app->GetActiveDevice(), nullptr);
    // The display scale: 1.0 until the window knows its pixels per inch, then kept.
    EXPECT_EQ(app->GetDisplayScale(), 1.0);
    mainWindow.ppi = 144;
    EXPECT_EQ(app->GetDisplayScale(), 1.5);
    mainWindow.ppi = 96;
    EXPECT_EQ(app->GetDisplayScale(), 1.5);
    EXPECT_EQ(GetAppScaleFactor(), 1.5);
    // Frames by key; a missing key is logged.
    int frameClass = 0;
    app->RegisterFrameInfo(u"{2AD7C9CD-18FA-42EC-90CF-E6597C94A803}", &frameClass, u"Devices");
    TPXFrameInfo info;
    ASSERT_TRUE(app->GetGUIEditorInfo(u"{2AD7C9CD-18FA-42EC-90CF-E6597C94A803}", info));
    EXPECT_EQ(info.frameClass, &frameClass);
    EXPECT_EQ(info.name, u"Devices");
    EXPECT_FALSE(app->GetGUIEditorInfo(u"NoSuchClass", info));
    EXPECT_TRUE(log.Contains(u"TPX5App::GetGUIEditorInfo - NO Editor configured for DataClass(NoSuchClass)"));
    // Data types by name, in any letter case.
    EXPECT_EQ(app->GetDataType(u"NoSuchType"), nullptr);
    EXPECT_EQ(app->GetDataType(u""), nullptr);
    // No communication server; the busy state; the DSP fitting actions that controllers register.
    EXPECT_EQ(app->GetCommunicationClient(), nullptr);
    app->SetBusy(1);
    EXPECT_EQ(app->GetBusy(), 1);
    app->SetBusy(0);
    EXPECT_FALSE(app->IsDSPUpdateFittingAction(0x00120065, nullptr));
    app->RegisterDSPUpdateFittingAction(0x00120065);
    EXPECT_TRUE(app->IsDSPUpdateFittingAction(0x00120065, nullptr));
    // The project's objects.
    EXPECT_EQ(app->GetProjectManager(), app->GetProjManager());
    EXPECT_EQ(app->GetCurrentProject(), static_cast<Pxd_ns::IPXProject*>(root));
    EXPECT_EQ(app->GetItemRegister(), root->AsIR());
    app->SetMainWindow(nullptr);
}

TEST_F(PX5AppTest, WithoutApplicationTheScaleIsOne) {
    EXPECT_EQ(GetAppScaleFactor(), 1.0);
    auto app = Start();
    EXPECT_EQ(GetAppScaleFactor(), 1.0);
}

TEST_F(PX5AppTest, TheProviderGivesTheFactoryContainersAndReleasesOnlyProjectObjects) {
    auto app = Start();
    IVAQEditorContainerProvider* provider = app->GetEditorContainerProvider();
    ASSERT_EQ(provider, static_cast<IVAQEditorContainerProvider*>(app.get()));
    EXPECT_EQ(provider->GetControllerFactory(),
              static_cast<EC_ns::IVAQEditControllerFactory*>(&Pxd_ns::TPXCtrlFactory::Instance()));
    // A class the hardware database does not declare makes nothing.
    EXPECT_EQ(provider->CreateTempObject(u"SOMECLASS"), nullptr);
    // A project object is deleted (the sanitizer sees a leak otherwise); anything else is left alone.
    provider->ReleaseTempObject(new Pxd_ns::TPXObject(nullptr, 1, false, 0));
    Bo_ns::TUID notAProjectObject;
    provider->ReleaseTempObject(&notAProjectObject);
    provider->ReleaseTempObject(nullptr);
    EXPECT_EQ(provider->GetCaption(u"Device.Label", u"Label"), u"Label");
    // Conditions go through the hardware database's evaluator; 1 holds.
    EXPECT_EQ(provider->EvaluateCondition(nullptr, u"1"), 1);
    EXPECT_EQ(provider->EvaluateCondition(nullptr, u"0"), 0);
    EC_ns::IVAQEC_Container* container = provider->CreateECContainer(&provider);
    auto* own = dynamic_cast<TVAQECContainerPX5*>(container);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetOwner(), static_cast<void*>(&provider));
    EXPECT_EQ(own->GetApplication(), static_cast<IVaqPX5App*>(app.get()));
    provider->ReleaseECContainer(container);
}

TEST_F(PX5AppTest, TemporaryObjectsAreMadeOfTheHardwareDatabasesClasses) {
    Hwinfo_ns::RegisterHWInfoTypes();
    // The XML classes find their property types ("UINT") among the project's named types when they are
    // imported, so these are registered first, as the project-data service does before the database loads.
    struct TProjectClasses {
        TProjectClasses() { Pxd_ns::RegisterProjectClasses(); }
        ~TProjectClasses() { Pxd_ns::UnregisterProjectClasses(); }
    } projectClasses;
    vaqtest::THWDBSandbox hardware;
    ASSERT_TRUE(hardware.Import(
        {{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/><include>classes.xml</include></HARDWARE>"},
         {"classes.xml", "<HARDWARE><XMLCLASS classname=\"TEST_TEMP\"><SUBBLOCK ID=\"1\">"
                         "<PROPERTY name=\"Mode\" type=\"UINT\" Value=\"3\"/></SUBBLOCK></XMLCLASS></HARDWARE>"}}));
    auto app = Start();
    IVAQEditorContainerProvider* provider = app->GetEditorContainerProvider();
    ASSERT_NE(provider->GetGUIDefinitions(), nullptr);
    Bo_ns::IBlockObject* made = provider->CreateTempObject(u"TEST_TEMP");
    ASSERT_NE(made, nullptr);
    auto* object = dynamic_cast<Pxd_ns::TPXXMLObject*>(made);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetParent(), nullptr);
    EXPECT_EQ(object->GetXMLObjectClassName(), u"TEST_TEMP");
    EXPECT_EQ(object->GetPropValue<int32_t>(u"Mode"), 3);
    provider->ReleaseTempObject(made);
    EXPECT_EQ(provider->CreateTempObject(u"NO_SUCH_CLASS"), nullptr);
    EXPECT_EQ(provider->CreateTempObject(u""), nullptr);
    app->ShutDown();
}

} // namespace

} // namespace px5apptests

namespace px5apptests {

namespace {

// The process's catalogue on the model's port, wired to the application object as the program's start wires it.
TEST_F(PX5AppTest, TheProcessKeyFunctionCatalogueSendsItsCodesToTheWindows) {
    auto app = Start();
    TRecorder window;
    ASSERT_TRUE(app->SetMessageDispatching(VAQ_WM_PX5APP_KEYFUNCTIONS, window.Handle(), true, false));
    SetModelPorts();
    Keyfunctions_ns::TKFCatalogue* catalogue = Pxd_ns::GetKeyFunctionCatalogue();
    ASSERT_NE(catalogue, nullptr);
    app->SetKeyFunctionCatalogue(&GetProcessKeyFunctionCatalogue());
    catalogue->LoadKeyFunctionsConfig(false);
    ASSERT_TRUE(Manager(*app)->NewProject(0));
    std::vector<WPARAM> codes;
    for (const auto& seen : window.seen)
        codes.push_back(seen.w);
    EXPECT_EQ(codes, (std::vector<WPARAM>{6, 1, 2, 4, 5})) << "registered, built, cleared before the project changed";
    app->ShutDown();
    ClearModelPorts();
    EXPECT_EQ(Pxd_ns::GetKeyFunctionCatalogue(), nullptr);
}

// The program's discovery is the client component's object: made once on the first request, counted by the
// requests, announced to the registered windows, stopped and gone at shutdown.
TEST_F(PX5AppTest, DiscoveryOfTheProgramIsTheDeviceInfosObject) {
    auto app = Start();
    InstallDeviceDiscovery(*app);
    TRecorder window;
    ASSERT_TRUE(app->SetMessageDispatching(VAQ_WM_PX5APP_DEVICES_CHANGED, window.Handle(), true, false));
    Send(*app, VAQ_WM_PX5APP_DISCOVERY, 1, 0);
    Send(*app, VAQ_WM_PX5APP_DISCOVERY, 1, 0);
    VaqNetDevice_ns::TVAQNet_DeviceInfos* devices = VaqNetDevice_ns::NetDeviceInfos(false);
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(devices->GetRequestCount(), 2);
    Send(*app, VAQ_WM_PX5APP_DISCOVERY, 0, 0);
    EXPECT_EQ(devices->GetRequestCount(), 1);
    EXPECT_EQ(VaqNetDevice_ns::NetDeviceInfos(true), devices);
    EXPECT_EQ(devices->GetRequestCount(), 2);

    VaqNetDevice_ns::TVAQDeviceInfo added;
    added.SetUserAdded(true);
    added.SetIPAddress(u"10.0.0.9");
    ASSERT_TRUE(devices->SetUserAddedDeviceInfo(added));
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0].w, reinterpret_cast<WPARAM>(app->GetDeviceInfos(false)));

    app->ShutDown();
    EXPECT_EQ(VaqNetDevice_ns::NetDeviceInfos(true), nullptr);
    UninstallDeviceDiscovery(*app);
    EXPECT_EQ(VaqNetDevice_ns::NetDeviceInfos(true), nullptr);
}

} // namespace

} // namespace px5apptests
