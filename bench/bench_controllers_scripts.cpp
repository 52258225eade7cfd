// The Lua script controller's send: a 256 KiB script sent to a fake console on the loopback (the device record and
// the stored login looked up, the text converted to code page 1252 and compiled, one multipart post) against a plain
// post of the same bytes to the same fake through the web service, each round both in turn on the main thread's CPU
// clock (the web client runs there; the fake's thread is counted on neither side). Target: within 1.5x; the median
// ratio of the rounds is printed with its spread and the machine's load.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Web/VAQHttpRecords.h"
#include "Shared/Web/VAQServiceWeb.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQClientComponent/DeviceDocuments.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQClientComponent/DeviceLogins.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/LuaExecEnv.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Scripts/CtrlScriptLUA.h"
#include "VAQPXLogic/Scripts/ECDeviceDialogs.h"

#include <benchmark/benchmark.h>

#include <lauxlib.h>
#include <lua.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr size_t kScriptBytes = 256 * 1024;
constexpr const char* kConsole = "127.0.0.5";

// The running application the controllers ask for, with the web service.
class TBenchApp : public Vaqapp::IVAQApp {
public:
    explicit TBenchApp(Vaqsvc_web::TVAQServiceWeb* Web)
        : FWeb(Web), FWnd(::AllocateHWnd([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; })) {}
    ~TBenchApp() { ::DeallocateHWnd(FWnd); }
    bool StartUp() override { return true; }
    bool StartUpComponent(const UnicodeString&) override { return true; }
    void ShutDown() override {}
    bool IsStopped() override { return false; }
    bool AddService(const Vaqapp::TVAQAppServiceInfo&) override { return false; }
    Vaqapp::IVAQAppService* QueryService(const Bo_ns::TVAQClassID*, bool) override { return FWeb; }
    bool ReleaseService(Vaqapp::IVAQAppService*, const Bo_ns::TVAQClassID*) override { return true; }
    HWND GetHandle() override { return FWnd; }
    LRESULT ProcessMessage() override { return 0; }
    bool SetMessageDispatching(uint32_t, HWND, bool, bool) override { return true; }
    IVAQEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
    Bo_ns::TObjectTagManager* GetObjectTagManager() override { return nullptr; }
    long double GetDisplayScale() override { return 1; }
    uint32_t GetVersion() override { return 0; }
    UnicodeString GetLockFileName() override { return {}; }
    bool SetVAQMode(uint32_t) override { return true; }
    uint32_t GetVAQMode() override { return 0; }
    bool SetVersionProvider(Vaqapp::TVAQVersionProvider) override { return false; }
    int32_t GetCreateParam() override { return 0; }

private:
    Vaqsvc_web::TVAQServiceWeb* FWeb;
    HWND FWnd;
};

// The device dialog chooses the fake console at once; the login is stored, so no login dialog comes.
class TBenchDialogs : public Pxd_ns::IECDeviceDialogs {
public:
    int32_t SelectNetDevice(const UnicodeString&, Vaqcslib_ns::TDeviceAddr& Address, int32_t, int32_t) override {
        Address.IP = 0x7F000005;
        return 1;
    }
    int32_t Authenticate(const UnicodeString&, const UnicodeString&, UnicodeString& Token) override {
        Token = u"t1";
        return 1;
    }
};

// 256 KiB of Lua in the shape of a console's script: functions, comments with a character of the code page, and the
// trigger table.
UnicodeString MakeScript() {
    std::u16string Text = u"-- the console's script \u00e9\ntrigger = {{func='f1', comment='Key 1'}}\n";
    for (uint32_t I = 1;; ++I) {
        const UnicodeString Block = Platform::Format(
            u"-- function %u sets its lamp\nfunction f%u(on)\n  lamp%u = on and %u or 0\nend\n", I, I, I, I);
        if (Text.size() + Block.size() > kScriptBytes - 4)
            break;
        Text += Block;
    }
    // A comment fills it up to the size.
    Text += u"--" + std::u16string(kScriptBytes - Text.size() - 3, u'-') + u"\n";
    return UnicodeString(Text);
}

struct TWorld {
    std::unique_ptr<Vaqsvc_web::TVAQServiceWeb> Web;
    std::unique_ptr<VaqNetDevice_ns::TVAQNet_DeviceInfos> Discovery;
    // The fake that stored the login.
    std::unique_ptr<vaqtest::TLoopbackHttpServer> Fake;
    TBenchDialogs Dialogs;
    Pxd_ns::TScriptLUA* Script = nullptr;
    bool Ready = false;
};

// The console's record in discovery: user-added at the fake's address with its web service at the port.
void AddRecord(TWorld& W, uint16_t Port) {
    VaqNetDevice_ns::TVAQDeviceInfo Info;
    Info.SetUserAdded(true);
    Info.SetConnectionKind(2);
    Info.SetIPAddress(UnicodeString::FromUtf8(kConsole));
    Info.SetService(VaqNetDevice_ns::dsHttp, Port, true);
    W.Discovery->CacheAction({Info, VaqNetDevice_ns::daAddOrUpdate});
}

// Made once and left to the end of the process: the model with one console, the web service, discovery with the
// console's record and stored login.
TWorld& World() {
    static TWorld* Made = [] {
        auto* W = new TWorld;
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_controllers_scripts").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        ::setenv("VAQ_SETTINGS_DIR", (Folder + "/settings").c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Pxd_ns::RegisterProjectClasses();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        auto* Root = new Pxd_ns::TPXProject(nullptr, 2, nullptr);
        Pxd_ns::TPXDeviceVec* Consoles = Root->GetNetDevices();
        auto* Device = new Pxd_ns::TBaseDevice(Consoles);
        Consoles->InsertElem(Bo_ns::InvalidIndex, Device, false);
        Device->SetID(64, Bo_ns::sidNotify);
        Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
        auto* Logic = dynamic_cast<Pxd_ns::TLogic*>(Device->GetLogic());
        if (Logic == nullptr)
            return W;
        W->Script = &Logic->GetScript();

        W->Web = std::make_unique<Vaqsvc_web::TVAQServiceWeb>(nullptr);
        if (!W->Web->Init(nullptr, Vaqsvc_web::IVAQServiceWeb::GetServiceID()))
            return W;
        EC_ns::SetECApplication(new TBenchApp(W->Web.get()));
        W->Discovery = std::make_unique<VaqNetDevice_ns::TVAQNet_DeviceInfos>(nullptr, nullptr, W->Web.get());
        VaqNetDevice_ns::SetNetDeviceInfosAccessor([W](bool) { return W->Discovery.get(); });
        Pxd_ns::SetECDeviceDialogs(&W->Dialogs);

        W->Fake = std::make_unique<vaqtest::TLoopbackHttpServer>(false, kConsole);
        W->Fake->Handle("/action/authenticate", [](const vaqtest::THttpTestRequest&) {
            return vaqtest::THttpTestReply::Make(200, "OK", R"({"Body":{"UserName":"admin","Token":"t1"}})",
                                                 "application/json");
        });
        AddRecord(*W, W->Fake->Port());
        VaqNetDevice_ns::TVAQNet_AuthInfo Login;
        const UnicodeString Key = UnicodeString::FromUtf8(kConsole);
        W->Ready =
            W->Discovery->AuthenticateUser(Key, u"admin", u"pw", Login) && W->Discovery->SetCurrentUser(Key, u"admin");
        return W;
    }();
    return *Made;
}

void BM_ScriptSendVsPost(benchmark::State& State) {
    TWorld& W = World();
    if (!W.Ready || W.Script == nullptr) {
        State.SkipWithError("no console, web service or fake console");
        return;
    }
    // A fake console of this run (a fake serves a bounded number of connections), at the console's record.
    vaqtest::TLoopbackHttpServer Fake(false, kConsole);
    Fake.Handle("/action/luascript", [](const vaqtest::THttpTestRequest&) {
        return vaqtest::THttpTestReply::Make(200, "OK", "{}", "application/json");
    });
    AddRecord(W, Fake.Port());
    // The script as typed: a script of this size is sent, never saved ("Script" holds 32767 characters).
    const UnicodeString Text = MakeScript();
    W.Script->SetPropValue(u"Script", UnicodeString(u"x = 1"));
    W.Script->SetPropValue(u"ScriptTmp", UnicodeString());
    Pxd_ns::TEditControllerScriptLUA Controller(nullptr, nullptr);
    Controller.Initialize();
    Controller.SetEditMode(EC_ns::cmEdit);
    Controller.SetContext(static_cast<Bo_ns::IBlockObject*>(W.Script));
    Controller.SetText(Text, 0);
    // The same bytes, address, part, data text and limits on the baseline's side.
    std::string Bytes;
    Platform::Utf16ToCp1252(Text, Bytes);
    const UnicodeString Url =
        Platform::Format(u"http://%s:%d/action/luascript", UnicodeString::FromUtf8(kConsole), int32_t(Fake.Port()));
    const UnicodeString Data = UnicodeString::FromUtf8(VaqNetDevice_ns::BuildTokenBody(u"t1"));
    uint32_t PostResult = 0;
    BenchAlternate::Run(
        State, "Lua script: Send / PostMultiVaq", Bytes.size(), [&] { Controller.Send(); },
        [&] {
            http_ns::TVAQHttpRequestCallerBase Caller;
            Caller.SetSslVerifyOn(true);
            Caller.SetLimits({Pxd_ns::TEditControllerScriptLUA::SendConnectTimeoutMs,
                              Pxd_ns::TEditControllerScriptLUA::SendTotalTimeoutMs,
                              Pxd_ns::TEditControllerScriptLUA::SendMaxReplyBytes, true});
            Bo_ns::TVAQMemoryStream Body(1 << 16);
            Body.Write(Bytes.data(), int64_t(Bytes.size()));
            PostResult |= W.Web->PostMultiVaq(Url, &Body, u"LUA_SCRIPT", Data, &Caller);
        },
        [] {});
    // Both sides reached the fake with the whole script every round.
    size_t Scripts = 0;
    for (const vaqtest::THttpTestRequest& Request : Fake.Requests())
        if (Request.Target == "/action/luascript" && Request.Body.find(Bytes) != std::string::npos)
            ++Scripts;
    if (PostResult != 0 || Scripts != 2 * size_t(State.iterations()))
        State.SkipWithError("a send or a post did not reach the fake console whole");
    Controller.SetContext(nullptr);
    Controller.SetEditMode(EC_ns::cmOff);
}
BENCHMARK(BM_ScriptSendVsPost)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// Where the send's time goes: the compile check against a bare load of the same chunk (Lua's own parser, the floor of
// the check), and the same check against the plain post of the same bytes.
void BM_ScriptCompileFloor(benchmark::State& State) {
    std::string Bytes;
    Platform::Utf16ToCp1252(MakeScript(), Bytes);
    bool Compiled = true;
    BenchAlternate::Run(
        State, "floor: Compile / bare luaL_loadbufferx", Bytes.size(),
        [&] {
            std::string Error;
            Compiled = Pxd_ns::TLUAExecEnv::Compile(Bytes, Error) && Compiled;
        },
        [&] {
            lua_State* L = luaL_newstate();
            Compiled = luaL_loadbufferx(L, Bytes.data(), Bytes.size(), "=script", "t") == LUA_OK && Compiled;
            lua_close(L);
        },
        [] {});
    if (!Compiled)
        State.SkipWithError("the script does not compile");
}
BENCHMARK(BM_ScriptCompileFloor)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_ScriptCompileVsPost(benchmark::State& State) {
    TWorld& W = World();
    if (!W.Ready) {
        State.SkipWithError("no web service or fake console");
        return;
    }
    vaqtest::TLoopbackHttpServer Fake(false, kConsole);
    Fake.Handle("/action/luascript", [](const vaqtest::THttpTestRequest&) {
        return vaqtest::THttpTestReply::Make(200, "OK", "{}", "application/json");
    });
    std::string Bytes;
    Platform::Utf16ToCp1252(MakeScript(), Bytes);
    const UnicodeString Url =
        Platform::Format(u"http://%s:%d/action/luascript", UnicodeString::FromUtf8(kConsole), int32_t(Fake.Port()));
    const UnicodeString Data = UnicodeString::FromUtf8(VaqNetDevice_ns::BuildTokenBody(u"t1"));
    uint32_t PostResult = 0;
    BenchAlternate::Run(
        State, "floor: Compile / PostMultiVaq", Bytes.size(),
        [&] {
            std::string Error;
            benchmark::DoNotOptimize(Pxd_ns::TLUAExecEnv::Compile(Bytes, Error));
        },
        [&] {
            http_ns::TVAQHttpRequestCallerBase Caller;
            Caller.SetLimits({Pxd_ns::TEditControllerScriptLUA::SendConnectTimeoutMs,
                              Pxd_ns::TEditControllerScriptLUA::SendTotalTimeoutMs,
                              Pxd_ns::TEditControllerScriptLUA::SendMaxReplyBytes, true});
            Bo_ns::TVAQMemoryStream Body(1 << 16);
            Body.Write(Bytes.data(), int64_t(Bytes.size()));
            PostResult |= W.Web->PostMultiVaq(Url, &Body, u"LUA_SCRIPT", Data, &Caller);
        },
        [] {});
    if (PostResult != 0)
        State.SkipWithError("a post did not reach the fake console");
}
BENCHMARK(BM_ScriptCompileVsPost)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("Lua script send: 256 KiB to the loopback fake against a plain post (target: within "
                                "1.5x), and the compile check's floor");
    benchmark::Shutdown();
    return 0;
}
