// Tests of the Lua script controller: its values, the edited text with its parking and Save as one undo step, and the
// checks that refuse a send before any dialog.
#include "Shared/Web/VAQServiceWeb.h"
#include "TestSupport/ControllerFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"
#include "VAQPXLogic/Scripts/CtrlScriptLUA.h"
#include "VAQPXLogic/Scripts/ECDeviceDialogs.h"
#include "VAQPXLogic/Scripts/ScriptsControllerClasses.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace scriptluacontrollertests {

using namespace ctrltest;

namespace {

constexpr int32_t Save = TEditControllerScriptLUA::ActionSave;
constexpr int32_t Send = TEditControllerScriptLUA::ActionSend;

// Dialogs that record what they were asked and answer as told.
class TDialogs : public IECDeviceDialogs {
public:
    int32_t SelectNetDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address, int32_t,
                            int32_t) override {
        Selections.push_back(Caption);
        Address.IP = IP;
        return SelectResult;
    }
    int32_t Authenticate(const UnicodeString& AddressText, const UnicodeString&, UnicodeString& Token) override {
        Logins.push_back(AddressText);
        Token = GivenToken;
        return LoginResult;
    }
    std::vector<UnicodeString> Selections;
    std::vector<UnicodeString> Logins;
    uint32_t IP = 0x7F000005;
    int32_t SelectResult = 1;
    int32_t LoginResult = 1;
    UnicodeString GivenToken = u"t1";
};

class ScriptLUATest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterScriptsControllerClasses();
        auto* Logic = dynamic_cast<TLogic*>(Console->GetLogic());
        ASSERT_NE(Logic, nullptr);
        Script = &Logic->GetScript();
        Previous = SetECDeviceDialogs(&Dialogs);
    }
    void TearDown() override {
        Controller.reset();
        SetECDeviceDialogs(Previous);
        ControllerTest::TearDown();
    }
    // A controller on the script whose "Script" and "ScriptTmp" are the texts.
    void Open(const UnicodeString& Saved, const UnicodeString& Parked) {
        Script->SetPropValue(u"Script", Saved);
        Script->SetPropValue(u"ScriptTmp", Parked);
        Controller = Make<TEditControllerScriptLUA>(TEditControllerScriptLUA::Kind);
        ASSERT_NE(Controller, nullptr);
        Controller->SetContext(static_cast<IBlockObject*>(Script));
    }
    UnicodeString Prop(const char16_t* Name) { return Script->GetPropText(Name, nullptr, UnicodeString()); }
    std::vector<UnicodeString> TriggerFunctions() {
        std::vector<UnicodeString> Names;
        for (uint32_t I = 0; I < Script->Triggers().Size(); ++I)
            Names.push_back(
                dynamic_cast<TPXObject*>(Script->Triggers().GetByIndex(I))->GetPropText(u"function", nullptr, {}));
        return Names;
    }

    TScriptLUA* Script = nullptr;
    TDialogs Dialogs;
    IECDeviceDialogs* Previous = nullptr;
    std::unique_ptr<TEditControllerScriptLUA> Controller;
};

} // namespace

TEST_F(ScriptLUATest, StatesItsValuesAndListsTheTriggerTableSelected) {
    Open(u"trigger = {{func='f'}}", u"");
    EXPECT_EQ(Controller->GetControllerKind(), 0x01120081u);
    EXPECT_EQ(Controller->GetTypeCaption(), u"VAQ Script");
    EXPECT_TRUE(Controller->GetOption(3));
    EXPECT_EQ(Controller->GetInterface(EC_ns::IVAQEC_Text::InterfaceID),
              static_cast<EC_ns::IVAQEC_Text*>(Controller.get()));
    for (const auto& [ID, Name, Caption] :
         {std::tuple{Save, u"ECA_SCRIPTLUA_SAVE", u"Save"}, std::tuple{Send, u"ECA_SCRIPTLUA_SEND", u"Send"}}) {
        Platform::TCustomAction* Action = Controller->FindAction(ID);
        ASSERT_NE(Action, nullptr) << ID;
        EXPECT_EQ(Action->Name, UnicodeString(Name));
        EXPECT_EQ(Action->Caption, UnicodeString(Caption));
    }
    ASSERT_EQ(Controller->GetObjectCount(), 1);
    EXPECT_EQ(Controller->GetObjectAt(0), Script->GetTriggersEditObject());
    EXPECT_TRUE(Controller->IsSelected(int32_t(0)));
    EXPECT_EQ(TriggerFunctions(), std::vector<UnicodeString>{u"f"});
    EXPECT_FALSE(ActionEnabled(*Controller, Save));
    EXPECT_TRUE(ActionEnabled(*Controller, Send));
}

TEST_F(ScriptLUATest, ParkedTextOpensModifiedAndSaveIsOneUndoStepForTextAndTriggers) {
    Open(u"trigger = {{func='a'}}", u"trigger = {{func='b'}, {func='c'}}");
    EXPECT_TRUE(Controller->IsModified());
    EXPECT_EQ(Controller->GetText(0), u"trigger = {{func='b'}, {func='c'}}");
    EXPECT_TRUE(ActionEnabled(*Controller, Save));
    const size_t StepsBefore = UndoSteps();
    RunAction(*Controller, Save);
    EXPECT_FALSE(Controller->IsModified());
    EXPECT_EQ(Prop(u"Script"), u"trigger = {{func='b'}, {func='c'}}");
    EXPECT_EQ(Prop(u"ScriptTmp"), u"");
    EXPECT_EQ((TriggerFunctions()), (std::vector<UnicodeString>{u"b", u"c"}));
    EXPECT_TRUE(Controller->IsSelected(int32_t(0)));
    EXPECT_EQ(UndoSteps(), StepsBefore + 1);
    EXPECT_EQ(LastUndoCaption(), u"Change Property");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Prop(u"Script"), u"trigger = {{func='a'}}");
    EXPECT_EQ(Prop(u"ScriptTmp"), u"trigger = {{func='b'}, {func='c'}}");
    EXPECT_EQ(TriggerFunctions(), std::vector<UnicodeString>{u"a"});
}

TEST_F(ScriptLUATest, TheModifiedFlagOnlyRisesAndACleanViewShowsTheScriptAsItStands) {
    Open(u"x=1", u"");
    EXPECT_FALSE(Controller->SetText(u"x=1", 0));
    EXPECT_TRUE(Controller->SetText(u"x=2", 0));
    // Typing the saved text back leaves the view modified.
    EXPECT_TRUE(Controller->SetText(u"x=1", 0));
    EXPECT_TRUE(ActionEnabled(*Controller, Save));
    RunAction(*Controller, Save);
    EXPECT_FALSE(Controller->IsModified());
    // A change written into the script (a trigger's rewrite) shows in a clean view and a later Save keeps it.
    Script->SetPropValue(u"Script", UnicodeString(u"x=3"));
    EXPECT_EQ(Controller->GetText(0), u"x=3");
    Controller->SetText(u"x=3 y=1", 0);
    RunAction(*Controller, Save);
    EXPECT_EQ(Prop(u"Script"), u"x=3 y=1");
    EXPECT_EQ(Controller->GetText(1), Prop(u"ErrorMsg"));
    EXPECT_EQ(Controller->GetText(7), u"");
}

TEST_F(ScriptLUATest, ATextTheScriptCannotHoldWholeIsNotSavedAndStaysEdited) {
    struct TCase {
        std::u16string Text;
        std::u16string Box;
    };
    const std::vector<TCase> Cases = {
        {u"x = 1 --" + std::u16string(32767 - 8, u'-') + u"!",
         u"Could not save the script!\nThe script has 32768 characters; it holds at most 32767."},
        {std::u16string(u"s = 'a\0b'", 9),
         u"Could not save the script!\nThe script cannot hold the NUL character at position 7."},
    };
    for (const TCase& Case : Cases) {
        Open(u"x=1", u"");
        Controller->SetText(Case.Text, 0);
        Host.Shown.clear();
        const size_t Steps = UndoSteps();
        RunAction(*Controller, Save);
        ASSERT_EQ(Host.Shown.size(), 1u);
        EXPECT_EQ(Host.Shown[0].ID, TEditControllerScriptLUA::MsgSendFailed);
        EXPECT_EQ(Host.Shown[0].Text, Case.Box);
        EXPECT_EQ(Prop(u"Script"), u"x=1");
        EXPECT_EQ(UndoSteps(), Steps);
        EXPECT_TRUE(Controller->IsModified());
        EXPECT_EQ(Controller->GetText(0), Case.Text);
    }
    // Just within the limit it is saved whole.
    const std::u16string Longest = u"x = 1 --" + std::u16string(32767 - 8, u'-');
    Controller->SetText(Longest, 0);
    Host.Shown.clear();
    RunAction(*Controller, Save);
    EXPECT_TRUE(Host.Shown.empty());
    EXPECT_EQ(Prop(u"Script"), Longest);
}

TEST_F(ScriptLUATest, WithoutScriptNothingIsKeptAndEmptyTextsCannotBeSent) {
    Open(u"", u"");
    EXPECT_FALSE(ActionEnabled(*Controller, Send));
    EXPECT_FALSE(ActionEnabled(*Controller, Save));
    Controller->SetText(u"x=1", 0);
    EXPECT_TRUE(ActionEnabled(*Controller, Send));
    Controller->SetContext(nullptr);
    EXPECT_FALSE(Controller->SetText(u"y", 0));
    EXPECT_EQ(Controller->GetText(1), u"0");
    EXPECT_FALSE(ActionEnabled(*Controller, Send));
    EXPECT_FALSE(ActionEnabled(*Controller, Save));
}

TEST_F(ScriptLUATest, UnsavedTextIsParkedOnLeavingEditModeAndWhenDestroyed) {
    Open(u"x=1", u"");
    // A clean view parks nothing.
    Controller->SetEditMode(EC_ns::cmOff);
    EXPECT_EQ(Prop(u"ScriptTmp"), u"");
    Controller->SetEditMode(EC_ns::cmEdit);
    Controller->SetText(u"x=2", 0);
    size_t StepsBefore = UndoSteps();
    Controller->SetEditMode(EC_ns::cmOff);
    EXPECT_EQ(Prop(u"ScriptTmp"), u"x=2");
    EXPECT_TRUE(Manager->IsModified());
    EXPECT_EQ(UndoSteps(), StepsBefore);
    Controller->SetEditMode(EC_ns::cmEdit);
    Controller->SetText(u"x=4", 0);
    // Leaving the script for another context parks too; coming back opens with the parked text.
    Controller->SetContext(nullptr);
    EXPECT_EQ(Prop(u"ScriptTmp"), u"x=4");
    Controller->SetContext(static_cast<IBlockObject*>(Script));
    EXPECT_TRUE(Controller->IsModified());
    EXPECT_EQ(Controller->GetText(0), u"x=4");
    Controller->SetText(u"x=5", 0);
    StepsBefore = UndoSteps();
    Controller.reset();
    EXPECT_EQ(Prop(u"ScriptTmp"), u"x=5");
    EXPECT_EQ(Prop(u"Script"), u"x=1");
    EXPECT_EQ(UndoSteps(), StepsBefore);
}

TEST_F(ScriptLUATest, TextThatCannotBeSentIsRefusedBeforeAnyDialog) {
    struct TCase {
        std::u16string Text;
        std::string Shown;
    };
    const std::vector<TCase> Cases = {
        {u"x = ", "Could not prepare script for transfer!\nscript:1: unexpected symbol near <eof>"},
        {u"-- caf\u00e9\nx = '\u0142'", "Could not prepare script for transfer!\nCharacter U+0142 at position 14 "
                                        "cannot be sent."},
        {u"x = '\U0001F600'", "Could not prepare script for transfer!\nCharacter U+1F600 at position 6 cannot be "
                              "sent."},
        {u"x = '\xD800'", "Could not prepare script for transfer!\nCharacter U+D800 at position 6 cannot be sent."},
        {u"\x1bLua", "Could not prepare script for transfer!\nattempt to load a binary chunk (mode is 't')"},
        // A NUL outside a string is no Lua.
        {std::u16string(u"x = 1\0y = 2", 11), "Could not prepare script for transfer!\nscript:1: unexpected symbol"},
    };
    for (const TCase& Case : Cases) {
        Open(u"x=1", u"");
        Controller->SetText(Case.Text, 0);
        Host.Shown.clear();
        RunAction(*Controller, Send);
        ASSERT_EQ(Host.Shown.size(), 1u) << Case.Shown;
        EXPECT_EQ(Host.Shown[0].ID, TEditControllerScriptLUA::MsgSendFailed);
        EXPECT_EQ(UnicodeString(Host.Shown[0].Text).ToUtf8(), Case.Shown);
        EXPECT_EQ(Host.Shown[0].Letters, std::u16string(u"O"));
    }
    EXPECT_TRUE(Dialogs.Selections.empty());
}

namespace {

using vaqtest::THttpTestReply;
using vaqtest::THttpTestRequest;
using vaqtest::TLoopbackHttpServer;

// The application with a started web service.
class TWebApp : public ectest::TAppDouble {
public:
    explicit TWebApp(Vaqsvc_web::TVAQServiceWeb* Web) : FWeb(Web) {}
    Vaqapp::IVAQAppService* QueryService(const Bo_ns::TVAQClassID*, bool) override { return FWeb; }
    bool ReleaseService(Vaqapp::IVAQAppService*, const Bo_ns::TVAQClassID*) override { return true; }

private:
    Vaqsvc_web::TVAQServiceWeb* FWeb;
};

THttpTestReply Accepted(const THttpTestRequest&) {
    return THttpTestReply::Make(200, "OK", "{}", "application/json");
}

// Sends to fake consoles on 127.0.0.0/8 through a discovery object of the test's own with its settings in the test's
// folder.
class ScriptSendTest : public ScriptLUATest {
protected:
    void SetUp() override {
        ScriptLUATest::SetUp();
        if (const char* Old = std::getenv("VAQ_SETTINGS_DIR"))
            OldSettings = Old, HadSettings = true;
        ::setenv("VAQ_SETTINGS_DIR", (Dir / "settings").c_str(), 1);
        Web = std::make_unique<Vaqsvc_web::TVAQServiceWeb>(nullptr);
        ASSERT_TRUE(Web->Init(nullptr, Vaqsvc_web::IVAQServiceWeb::GetServiceID()));
        App.reset();
        App = std::make_unique<TWebApp>(Web.get());
        Discovery = std::make_unique<VaqNetDevice_ns::TVAQNet_DeviceInfos>(nullptr, nullptr, Web.get());
        VaqNetDevice_ns::SetNetDeviceInfosAccessor([this](bool) { return Discovery.get(); });
        Open(u"x=1", u"");
        // The unsaved text goes, in code page 1252.
        Controller->SetText(u"x='\u00e9'", 0);
    }
    void TearDown() override {
        Controller.reset();
        VaqNetDevice_ns::SetNetDeviceInfosAccessor({});
        Discovery.reset();
        App.reset();
        App = std::make_unique<ectest::TAppDouble>();
        Web.reset();
        if (HadSettings)
            ::setenv("VAQ_SETTINGS_DIR", OldSettings.c_str(), 1);
        else
            ::unsetenv("VAQ_SETTINGS_DIR");
        ScriptLUATest::TearDown();
    }
    // The console's record: user-added at the fake's address with one service.
    void AddDevice(const TLoopbackHttpServer& Fake, int32_t Kind, const std::string& HostName = "", int32_t Port = 0) {
        VaqNetDevice_ns::TVAQDeviceInfo Info;
        Info.SetUserAdded(true);
        Info.SetConnectionKind(2);
        Info.SetIPAddress(UnicodeString::FromUtf8(Fake.Address()));
        Info.SetHostName(UnicodeString::FromUtf8(HostName));
        Info.SetService(Kind, Port != 0 ? Port : Fake.Port(), true);
        Discovery->CacheAction({Info, VaqNetDevice_ns::daAddOrUpdate});
    }
    // A login stored for the address through the fake's login answer.
    void StoreLogin(TLoopbackHttpServer& Fake, const std::string& TokenJson) {
        Fake.Handle("/action/authenticate", [TokenJson](const THttpTestRequest&) {
            return THttpTestReply::Make(200, "OK", R"({"Body":{"UserName":"admin","Token":)" + TokenJson + "}}",
                                        "application/json");
        });
        VaqNetDevice_ns::TVAQNet_AuthInfo Login;
        const UnicodeString Key = UnicodeString::FromUtf8(Fake.Address());
        ASSERT_TRUE(Discovery->AuthenticateUser(Key, u"admin", u"pw", Login)) << Login.GetErrorText().ToUtf8();
        ASSERT_TRUE(Discovery->SetCurrentUser(Key, u"admin"));
    }
    // The requests the fake got for the script.
    static std::vector<THttpTestRequest> Posts(TLoopbackHttpServer& Fake) {
        std::vector<THttpTestRequest> Found;
        for (const THttpTestRequest& Request : Fake.Requests())
            if (Request.Target == "/action/luascript")
                Found.push_back(Request);
        return Found;
    }
    std::vector<std::u16string> Boxes() {
        std::vector<std::u16string> Texts;
        for (const auto& Shown : Host.Shown)
            Texts.push_back(Shown.Text);
        return Texts;
    }

    std::unique_ptr<Vaqsvc_web::TVAQServiceWeb> Web;
    std::unique_ptr<VaqNetDevice_ns::TVAQNet_DeviceInfos> Discovery;
    std::string OldSettings;
    bool HadSettings = false;
};

} // namespace

TEST_F(ScriptSendTest, TheUnsavedTextGoesToTheChosenConsoleWithTheStoredTokenEscaped) {
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    Fake.Handle("/action/luascript", Accepted);
    AddDevice(Fake, VaqNetDevice_ns::dsHttp);
    StoreLogin(Fake, R"("a\"b\\c")");
    vaqtest::TLogCapture Log(0xFFFFFFFF);
    RunAction(*Controller, Send);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Dialogs.Selections, std::vector<UnicodeString>{u"VAQ Connection Dialog"});
    EXPECT_TRUE(Dialogs.Logins.empty());
    const std::vector<THttpTestRequest> Sent = Posts(Fake);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].Method, "POST");
    EXPECT_EQ(Sent[0].Headers.at("host"), "127.0.0.5:" + std::to_string(Fake.Port()));
    EXPECT_NE(Sent[0].Body.find("name=\"LUA_SCRIPT\""), std::string::npos);
    EXPECT_NE(Sent[0].Body.find("x='\xE9'"), std::string::npos);
    EXPECT_NE(Sent[0].Body.find(R"({  "Header" : {}, "Body" : { "Token" : "a\"b\\c"  }})"), std::string::npos);
    EXPECT_TRUE(Controller->IsModified());
    EXPECT_TRUE(Log.With(u"a\"b").empty());
}

TEST_F(ScriptSendTest, AProxyTakesTheRequestAndALoginIsAskedForWhenNoneIsStored) {
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    TLoopbackHttpServer Proxy(false, "127.0.0.9");
    Fake.Handle("/action/luascript", Accepted);
    Proxy.Handle("/action/luascript", Accepted);
    // The proxy is reached at the record's port.
    AddDevice(Fake, VaqNetDevice_ns::dsHttp, "", Proxy.Port());
    ASSERT_TRUE(Discovery->SetDeviceProxy(u"127.0.0.5", u"127.0.0.9", true));
    RunAction(*Controller, Send);
    EXPECT_EQ(Dialogs.Logins, std::vector<UnicodeString>{u"127.0.0.5"});
    EXPECT_TRUE(Posts(Fake).empty());
    const std::vector<THttpTestRequest> Sent = Posts(Proxy);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_NE(Sent[0].Body.find(R"("Token" : "t1")"), std::string::npos);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScriptSendTest, ACancelledDialogSendsNothingAndShowsNothing) {
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    Fake.Handle("/action/luascript", Accepted);
    AddDevice(Fake, VaqNetDevice_ns::dsHttp);
    Dialogs.SelectResult = 2;
    RunAction(*Controller, Send);
    EXPECT_TRUE(Dialogs.Logins.empty());
    Dialogs.SelectResult = 1;
    Dialogs.LoginResult = 2;
    RunAction(*Controller, Send);
    EXPECT_EQ(Dialogs.Logins.size(), 1u);
    EXPECT_TRUE(Posts(Fake).empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScriptSendTest, AFailedSendShowsOneBoxWithItsReasonAndKeepsTheEdits) {
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    AddDevice(Fake, VaqNetDevice_ns::dsHttp);
    StoreLogin(Fake, R"("t1")");
    // The stall ends at the test's limit.
    Controller->SetSendLimits(300, 300);
    struct TCase {
        THttpTestReply Reply;
        std::u16string Box; // its start
    };
    const std::vector<TCase> Cases = {
        {THttpTestReply::Make(500, "Internal Server Error", "nope"), u"HTTP 500 Internal Server Error"},
        // A reason with CR and NUL reaches the box as one line or as the client's refusal.
        {THttpTestReply::Make(500, std::string("Bad\rReason\0x", 13), "nope"), u""},
        {THttpTestReply::Make(307, "Temporary Redirect", "", "text/plain", "Location: http://127.0.0.6/\r\n"),
         u"HTTP 307 Temporary Redirect"},
        {THttpTestReply{"HTTP/1.1 200 OK\r\ncontent-length: 10\r\n\r\n", nullptr, true}, u""},
        // No byte at all; a reply that ends in the middle of its body.
        {THttpTestReply{"", nullptr, false}, u""},
        {THttpTestReply{"HTTP/1.1 200 OK\r\ncontent-length: 100\r\n\r\npartial", nullptr, false}, u""},
        // A reason that is no UTF-8 reaches the box as a line.
        {THttpTestReply::Make(500, "Bad \xff\xfe\xc3 reason", "nope"), u"HTTP 500 Bad "},
        // 64 MiB: the reply cap of the send ends it early.
        {THttpTestReply{"HTTP/1.1 200 OK\r\ncontent-length: 67108864\r\n\r\n",
                        std::make_shared<const std::string>(size_t(64) << 20, 'x'), false},
         u" Code: 100 Response larger than 65536 bytes"},
    };
    for (const TCase& Case : Cases) {
        Fake.Handle("/action/luascript", [&Case](const THttpTestRequest&) { return Case.Reply; });
        Host.Shown.clear();
        RunAction(*Controller, Send);
        ASSERT_EQ(Boxes().size(), 1u) << UnicodeString(Case.Box).ToUtf8();
        EXPECT_EQ(Host.Shown[0].ID, TEditControllerScriptLUA::MsgSendFailed);
        EXPECT_EQ(Boxes()[0].substr(0, Case.Box.size()), Case.Box);
        EXPECT_FALSE(Boxes()[0].empty());
        EXPECT_TRUE(Controller->IsModified());
    }
    EXPECT_EQ(Posts(Fake).size(), Cases.size());
}

TEST_F(ScriptSendTest, HttpsGoesToTheHostNameAtTheRecordsAddressOnlyWithATrustedCertificate) {
    TLoopbackHttpServer Fake(true, "127.0.0.5", "console-5");
    if (!Discovery->IsWebServiceAvailable())
        GTEST_SKIP() << "no TLS in the HTTP library";
    Fake.Handle("/action/luascript", Accepted);
    AddDevice(Fake, VaqNetDevice_ns::dsHttps, "console-5");
    // A self-signed certificate fails the check.
    RunAction(*Controller, Send);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Posts(Fake).empty());
    // Trusted with the stored login, the request goes to the host name.
    ASSERT_TRUE(Discovery->TrustHostCertificate(u"127.0.0.5", Fake.CertificatePem()));
    StoreLogin(Fake, R"("t2")");
    Host.Shown.clear();
    RunAction(*Controller, Send);
    EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : UnicodeString(Boxes()[0]).ToUtf8());
    const std::vector<THttpTestRequest> Sent = Posts(Fake);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].Headers.at("host"), "console-5:" + std::to_string(Fake.Port()));
}

TEST_F(ScriptSendTest, WithoutDeviceDialogsASendEndsWithOneWarning) {
    SetECDeviceDialogs(nullptr);
    vaqtest::TLogCapture Log(0xFFFFFFFF);
    RunAction(*Controller, Send);
    EXPECT_EQ(Log.With(u"the script is not sent").size(), 1u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScriptSendTest, LargeScriptsAndOddTokensGoAsTheirBytesInTheirOwnParts) {
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    Fake.Handle("/action/luascript", Accepted);
    AddDevice(Fake, VaqNetDevice_ns::dsHttp);
    std::string LargeBytes;
    while (LargeBytes.size() < (size_t(1) << 20))
        LargeBytes += "x = x + 1 -- a line of the long script\n";
    const std::u16string Large(LargeBytes.begin(), LargeBytes.end());
    struct TCase {
        std::u16string Script;
        std::u16string Token;
        std::string Bytes;   // of the script
        std::string Escaped; // the token in the data text
    };
    const std::vector<TCase> Cases = {
        {Large, u"t1", LargeBytes, R"("t1")"},
        // A NUL inside a string is Lua and goes as its byte.
        {std::u16string(u"s = 'a\0b'", 9), u"t1", std::string("s = 'a\0b'", 9), R"("t1")"},
        // Line ends in a token stay inside the JSON text: no header, no field of its own.
        {u"x = 1", u"a\r\nX-Injected: 1\r\n\r\nb", "x = 1", R"("a\u000d\u000aX-Injected: 1\u000d\u000a\u000d\u000ab")"},
        {u"x = 1", std::u16string(64 * 1024, u'k'), "x = 1", '"' + std::string(64 * 1024, 'k') + '"'},
    };
    vaqtest::TLogCapture Log(0xFFFFFFFF);
    size_t Count = 0;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Count);
        Controller->SetText(Case.Script, 0);
        Dialogs.GivenToken = Case.Token;
        Host.Shown.clear();
        RunAction(*Controller, Send);
        EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : UnicodeString(Boxes()[0]).ToUtf8());
        const std::vector<THttpTestRequest> Sent = Posts(Fake);
        ASSERT_EQ(Sent.size(), ++Count);
        const THttpTestRequest& Last = Sent.back();
        EXPECT_EQ(Last.Headers.count("x-injected"), 0u);
        EXPECT_NE(Last.Body.find(Case.Bytes), std::string::npos);
        EXPECT_NE(Last.Body.find(R"("Token" : )" + Case.Escaped + "  }}"), std::string::npos);
        size_t Parts = 0;
        for (size_t At = Last.Body.find("Content-Disposition"); At != std::string::npos;
             At = Last.Body.find("Content-Disposition", At + 1))
            ++Parts;
        EXPECT_EQ(Parts, 2u);
    }
    EXPECT_TRUE(Log.With(u"X-Injected").empty());
    EXPECT_TRUE(Log.With(u"kkkkkkkk").empty());
}

TEST_F(ScriptSendTest, AProxyThatIsNoHostIsRefusedAndTheSendGoesToTheConsoleOnce) {
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    Fake.Handle("/action/luascript", Accepted);
    AddDevice(Fake, VaqNetDevice_ns::dsHttp);
    size_t Sent = 0;
    for (const char16_t* Proxy : {u"a/b", u"@", u" ", u"127.0.0.9 /x"}) {
        EXPECT_FALSE(Discovery->SetDeviceProxy(u"127.0.0.5", Proxy, true)) << UnicodeString(Proxy).ToUtf8();
        RunAction(*Controller, Send);
        EXPECT_EQ(Posts(Fake).size(), ++Sent);
    }
    EXPECT_TRUE(Boxes().empty());
}

// A listener on the address at port 80, in the test's own network namespace only (the port is fixed).
class TPort80 {
public:
    explicit TPort80(const char* Address) {
        FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in Where{};
        Where.sin_family = AF_INET;
        Where.sin_port = htons(80);
        ::inet_pton(AF_INET, Address, &Where.sin_addr);
        const int On = 1;
        ::setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
        Bound = FSocket >= 0 && ::bind(FSocket, reinterpret_cast<sockaddr*>(&Where), sizeof Where) == 0 &&
                ::listen(FSocket, 4) == 0;
    }
    ~TPort80() {
        if (FSocket >= 0)
            ::close(FSocket);
    }
    // The head of the request that waits to be accepted (the client may have gone already), or "".
    std::string Head() {
        pollfd Ready{FSocket, POLLIN, 0};
        if (::poll(&Ready, 1, 0) <= 0)
            return {};
        const int Client = ::accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (Client < 0)
            return {};
        std::string Text;
        char Buffer[4096];
        for (long Got;
             Text.find("\r\n\r\n") == std::string::npos && (Got = ::recv(Client, Buffer, sizeof Buffer, 0)) > 0;)
            Text.append(Buffer, size_t(Got));
        ::close(Client);
        return Text.substr(0, Text.find("\r\n\r\n"));
    }
    bool Bound = false;

private:
    int FSocket = -1;
};

TEST_F(ScriptSendTest, WithoutAWebServiceInTheRecordTheUrlKeepsTheSchemesPort) {
    const char* Namespace = std::getenv("VAQ_TEST_NETNS");
    if (Namespace == nullptr || std::string(Namespace) != "1")
        GTEST_SKIP() << "runs in its own network namespace (scripts/netns-run.sh)";
    TPort80 Console("127.0.0.5");
    ASSERT_TRUE(Console.Bound);
    // Nobody answers: the send ends at the test's limit with its box.
    Controller->SetSendLimits(300, 300);
    TLoopbackHttpServer Other(false, "127.0.0.5");
    for (bool Listed : {false, true}) {
        SCOPED_TRACE(Listed);
        if (Listed)
            AddDevice(Other, VaqNetDevice_ns::dsNone);
        Host.Shown.clear();
        RunAction(*Controller, Send);
        const std::string Head = Console.Head();
        EXPECT_EQ(Head.substr(0, Head.find("\r\n")), "POST /action/luascript HTTP/1.1");
        EXPECT_NE(Head.find("\r\nHost: 127.0.0.5\r\n"), std::string::npos) << Head;
        EXPECT_EQ(Boxes().size(), 1u);
    }
    EXPECT_TRUE(Other.Requests().empty());
}

} // namespace scriptluacontrollertests
