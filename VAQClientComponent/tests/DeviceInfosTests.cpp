// Tests of the discovery object's HTTP(S) side against fake devices on loopback addresses: the state and versions
// reads (by address, by host name over TLS, failures counted, limits), the login (its body, the reply's keys, a
// certificate that fails its check, the trusted key, the proxy, nothing secret in the log), the opener of a device's
// web page and the user-added list kept in the settings store.
#include "DiscoveryTestSupport.h"
#include "Platform/Processes.h"
#include "VAQClientComponent/MDNS.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace DeviceInfosTests {
using namespace DiscoveryTestSupport;

THttpTestReply Json(const std::string& Body) {
    return THttpTestReply::Make(200, "OK", Body, "application/json");
}

TEST_F(DiscoveryTest, ReadsStateByAddressAndOverTlsByHostName) {
    TLoopbackHttpServer Plain(false, "127.0.0.21");
    Plain.Handle("/state/devicecfginfo.json", [](const THttpTestRequest&) {
        return Json(R"({"TSConfig":4294967295,"CRC1":3000000000,"DeviceType":20})");
    });
    Plain.Handle("/state/versions.json",
                 [](const THttpTestRequest&) { return Json(R"({"firmware":{"image_version":"1.2.3"}})"); });
    auto Discovery = MakeDiscovery();
    TVAQDeviceInfo Info = UserDevice("127.0.0.21", dsHttp, Plain.Port());
    Info.SetCRC1(5);
    Info.SetHttpErrorCount(2);
    EXPECT_EQ(Discovery->QueryDeviceInfo(Info, false), 1);
    EXPECT_EQ(Info.GetTSConfig(), -1);
    EXPECT_EQ(Info.GetCRC1(), 5);
    EXPECT_EQ(Info.GetDeviceType(), 20);
    EXPECT_EQ(Info.GetHttpErrorCount(), 0u);
    Info.SetHttpErrorCount(1);
    EXPECT_EQ(Discovery->QueryDeviceVersions(Info, false), 1);
    EXPECT_EQ(Info.GetVersionsItemValue(u"firmware.image_version"), u"1.2.3");
    EXPECT_EQ(Info.GetHttpErrorCount(), 1u);

    // A ".local" name needs no resolver: the request goes to the record's address and the name is what it asks for.
    TLoopbackHttpServer Secure(true, "127.0.0.22", "dev1.local");
    Secure.Handle("/state/devicecfginfo.json", [](const THttpTestRequest&) { return Json(R"({"DeviceName":"KB"})"); });
    TVAQDeviceInfo Named = UserDevice("127.0.0.22", dsHttps, Secure.Port());
    Named.SetHostName(u"dev1.local");
    EXPECT_EQ(Discovery->QueryDeviceInfo(Named, true), 1);
    EXPECT_EQ(Named.GetDeviceName(), u"KB");
    const auto Requests = Secure.Requests();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Headers.at("host"), "dev1.local:" + std::to_string(Secure.Port()));
}

TEST_F(DiscoveryTest, FailedReadsAreCountedAndBoundedInTimeAndSize) {
    enum { NotFound, ServerError, TooLarge, Stall, EndlessChunks, Cut, NotJson };
    std::atomic<int> Mode{NotFound};
    TLoopbackHttpServer Fake(false, "127.0.0.23");
    Fake.Handle("/state/devicecfginfo.json", [&Mode](const THttpTestRequest&) {
        THttpTestReply Reply;
        switch (Mode.load()) {
        case NotFound:
            return THttpTestReply::Make(404, "Not Found", "");
        case ServerError:
            return THttpTestReply::Make(500, "Internal Server Error", R"({"Error":"busy"})", "application/json");
        case TooLarge:
            return Json(R"({"DeviceName":")" + std::string(65 * 1024, 'x') + R"("})");
        case Stall:
            Reply.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{";
            Reply.HoldOpen = true;
            return Reply;
        case EndlessChunks:
            Reply.Raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
            for (int Chunk = 0; Chunk < 80; ++Chunk)
                Reply.Raw += "400\r\n" + std::string(1024, ' ') + "\r\n";
            Reply.HoldOpen = true;
            return Reply;
        case Cut:
            Reply.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"a\":";
            return Reply;
        default:
            return Json("{nope");
        }
    });
    vaqtest::TLogCapture Log(0x102);
    auto Discovery = MakeDiscovery(nullptr, 300);
    TVAQDeviceInfo Info = UserDevice("127.0.0.23", dsHttp, Fake.Port());
    uint32_t Count = 0;
    for (const int Failure : {NotFound, ServerError, TooLarge, Stall, EndlessChunks, Cut}) {
        Mode = Failure;
        EXPECT_EQ(Discovery->QueryDeviceInfo(Info, false), -1) << Failure;
        EXPECT_EQ(Info.GetHttpErrorCount(), ++Count) << Failure;
    }
    EXPECT_TRUE(Info.IsHttpErrorLimitReached());
    const std::u16string Url = u"http://127.0.0.23:" + Utf(std::to_string(Fake.Port())) + u"/state/devicecfginfo.json";
    EXPECT_EQ(Log.With(u"Faild to read Data from device! URL(" + Url +
                       u") Err-Code/Msg(GeneralFailure/HTTP 404 Not Found) Err-CountHttp(1)")
                  .size(),
              1u);
    EXPECT_EQ(Log.With(u"Err-Code/Msg(GeneralFailure/HTTP 500 Internal Server Error: busy) Err-CountHttp(2)").size(),
              1u);
    EXPECT_EQ(Info.GetDeviceName(), u"");

    // An answer that arrives resets the count, even when it is no JSON.
    Mode = NotJson;
    EXPECT_EQ(Discovery->QueryDeviceInfo(Info, false), -1);
    EXPECT_EQ(Info.GetHttpErrorCount(), 0u);
    EXPECT_EQ(Log.With(u"Parse error for DeviceInfo-Json, streamlen(5)").size(), 1u);
}

// An answer that gives no text (bytes that are no UTF-8, nothing at all) is refused with a line that names the device
// and what was wrong, the web response's own error where it has one, instead of an empty document's parse error.
TEST_F(DiscoveryTest, AnswersThatAreNoTextSayWhatWasRefused) {
    std::atomic<int> Mode{0};
    const THttpTestReply Answers[] = {
        Json(std::string("{\"a\":\"\xff\xfe\"}")),
        THttpTestReply::Make(200, "OK", std::string("\x00\xc3", 2), "application/octet-stream"),
        Json(""),
        THttpTestReply::Make(200, "OK", "", "text/plain"),
    };
    const char16_t* Refused[] = {
        u"The content (10 bytes) is no UTF-8 text",
        u"The content (2 bytes) is no UTF-8 text",
        u"Got empty JSON content",
        u"the answer is empty",
    };
    TLoopbackHttpServer Fake(false, "127.0.0.26");
    const auto Handler = [&](const THttpTestRequest&) { return Answers[Mode.load()]; };
    Fake.Handle("/state/devicecfginfo.json", Handler);
    Fake.Handle("/state/versions.json", Handler);
    auto Discovery = MakeDiscovery();
    const std::u16string Base = u"http://127.0.0.26:" + Utf(std::to_string(Fake.Port())) + u"/state/";
    for (int Case = 0; Case < 4; ++Case) {
        SCOPED_TRACE(Case);
        Mode = Case;
        vaqtest::TLogCapture Log(0x102);
        TVAQDeviceInfo Info = UserDevice("127.0.0.26", dsHttp, Fake.Port());
        Info.SetDeviceName(u"old");
        Info.SetHttpErrorCount(1);
        EXPECT_EQ(Discovery->QueryDeviceInfo(Info, false), -1);
        EXPECT_EQ(Discovery->QueryDeviceVersions(Info, false), -1);
        EXPECT_EQ(Info.GetDeviceName(), u"old");
        EXPECT_EQ(Info.GetVersionsItemValue(u"a"), u"");
        // An answer came: the device is reachable.
        EXPECT_EQ(Info.GetHttpErrorCount(), 0u);
        for (const std::u16string Read : {u"QueryDeviceInfo", u"QueryDeviceVersions"}) {
            const std::u16string Document = Read == u"QueryDeviceInfo" ? u"devicecfginfo.json" : u"versions.json";
            EXPECT_EQ(Log.With(u"TVAQNet_DeviceInfos::" + Read + u" - the answer of device 127.0.0.26 was refused: " +
                               Refused[Case] + u". URL(" + Base + Document + u")")
                          .size(),
                      1u)
                << UnicodeString(Log.With(Read).empty() ? u"" : Log.With(Read)[0]).ToUtf8();
        }
        EXPECT_TRUE(Log.With(u"streamlen(").empty());
    }
}

TEST_F(DiscoveryTest, LoginSendsTheBodyAndReadsTheReplyWithoutLoggingSecrets) {
    std::atomic<int> Answer{0};
    const std::vector<THttpTestReply> Answers = {
        Json(R"({"Body":{"UserName":"admin","Token":"tok-7f3a","UserGroups":5,"ObjectID":7}})"),
        Json(R"({"Body":{"UserName":"admin","UserGroups":5}})"),
        Json(R"({"Body":{"UserName":"admin","Token":"tok-7f3a","ObjectID":"x"}})"),
        Json(R"({"Header":{}})"),
        Json("not json"),
        THttpTestReply::Make(401, "Unauthorized", ""),
    };
    TLoopbackHttpServer Fake(false, "127.0.0.24");
    Fake.Handle("/action/authenticate", [&](const THttpTestRequest&) { return Answers[size_t(Answer.load())]; });
    vaqtest::TLogCapture Log(0xFFFFFFFF);
    auto Discovery = MakeDiscovery();
    Discovery->CacheAction({UserDevice("127.0.0.24", dsHttp, Fake.Port()), daAddOrUpdate});

    TVAQNet_AuthInfo Info;
    ASSERT_TRUE(Discovery->AuthenticateUser(u"127.0.0.24", u"admin", u"pw\"x\\", Info));
    ASSERT_EQ(Fake.Requests().size(), 1u);
    EXPECT_EQ(Fake.Requests()[0].Body, R"({  "Header" : { "FctID" : 1}, "Body" : { "UserName" : "admin", )"
                                       R"("Password" : "pw\"x\\", "TokenReleaseTime" : 1800 }})");
    EXPECT_EQ(Info.GetStatus(), asNone);
    EXPECT_EQ(Info.GetToken(), u"tok-7f3a");
    EXPECT_EQ(Info.GetUserGroups(), 5);
    EXPECT_EQ(Info.GetObjectID(), 7);
    ASSERT_TRUE(Discovery->SetCurrentUser(u"127.0.0.24", u"admin"));
    TVAQNet_AuthInfo Stored;
    ASSERT_TRUE(Discovery->GetAuthInfo(u"127.0.0.24", Stored));
    EXPECT_EQ(Stored.GetToken(), u"tok-7f3a");

    struct TCase {
        bool Result;
        int32_t Status;
        std::u16string ErrorText; // its start
    };
    const TCase Cases[] = {
        {true, asReplyKeyMissing, u"\nJSON-Data invalid, missing \"Token\" string or invalid type(0)"},
        {true, asReplyKeyMissing, u"\nJSON-Data invalid, missing \"ObjectID\" integer or invalid type(4)"},
        {false, asReplyKeyMissing, u"JSON-Data invalid, missing \"Body\" object!"},
        {false, asReplyNotJson, u""},
        {false, asRequestFailed, u"HTTP 401 Unauthorized"},
    };
    for (size_t I = 0; I < std::size(Cases); ++I) {
        Answer = int(I + 1);
        TVAQNet_AuthInfo Case;
        EXPECT_EQ(Discovery->AuthenticateUser(u"127.0.0.24", u"admin", u"pw\"x\\", Case), Cases[I].Result) << I;
        EXPECT_EQ(Case.GetStatus(), Cases[I].Status) << I;
        EXPECT_EQ(Case.GetErrorText().substr(0, Cases[I].ErrorText.size()), Cases[I].ErrorText) << I;
    }
    // The refused login took the stored one with it.
    EXPECT_FALSE(Discovery->GetAuthInfo(u"127.0.0.24", Stored));
    EXPECT_TRUE(Log.With(u"pw\"x").empty());
    EXPECT_TRUE(Log.With(u"tok-7f3a").empty());
    EXPECT_FALSE(Log.With(u"TVAQServiceWeb::Post2").empty());

    // A proxy set for the host takes the request.
    TLoopbackHttpServer Proxy(false, "127.0.0.9");
    Proxy.Handle("/action/authenticate", [&](const THttpTestRequest&) { return Answers[0]; });
    Discovery->CacheAction({UserDevice("127.0.0.26", dsHttp, Proxy.Port()), daAddOrUpdate});
    ASSERT_TRUE(Discovery->SetDeviceProxy(u"127.0.0.26", u"127.0.0.9", true));
    EXPECT_TRUE(Discovery->AuthenticateUser(u"127.0.0.26", u"admin", u"pw", Info));
    EXPECT_EQ(Proxy.Requests().size(), 1u);

    // A redirect is an answer, not a way for the password to another address.
    TLoopbackHttpServer Elsewhere(false, "127.0.0.27");
    Elsewhere.Handle("/action/authenticate", [&](const THttpTestRequest&) { return Answers[0]; });
    Fake.Handle("/action/authenticate", [&](const THttpTestRequest&) {
        return THttpTestReply::Make(307, "Temporary Redirect", "", "text/plain",
                                    "Location: " + Elsewhere.Url("/action/authenticate") + "\r\n");
    });
    EXPECT_FALSE(Discovery->AuthenticateUser(u"127.0.0.24", u"admin", u"pw", Info));
    EXPECT_EQ(Info.GetStatus(), asRequestFailed);
    EXPECT_EQ(Info.GetErrorText(), u"HTTP 307 Temporary Redirect");
    EXPECT_TRUE(Elsewhere.Requests().empty());
}

TEST_F(DiscoveryTest, LoginPassesOnlyAVerifiedOrTrustedCertificate) {
    auto Discovery = MakeDiscovery();
    if (!Discovery->IsWebServiceAvailable())
        GTEST_SKIP() << "no TLS in the HTTP library";
    const auto Login = [&](TLoopbackHttpServer& Fake, TVAQNet_AuthInfo& Info) {
        Fake.Handle("/action/authenticate",
                    [](const THttpTestRequest&) { return Json(R"({"Body":{"UserName":"admin","Token":"T"}})"); });
        TVAQDeviceInfo Device = UserDevice("127.0.0.25", dsHttps, Fake.Port());
        Device.SetHostName(u"dev1.local");
        Discovery->CacheAction({Device, daAddOrUpdate});
        return Discovery->AuthenticateUser(u"dev1.local", u"admin", u"pw", Info);
    };
    {
        TLoopbackHttpServer Fake(true, "127.0.0.25", "dev1.local");
        TVAQNet_AuthInfo Info;
        EXPECT_FALSE(Login(Fake, Info));
        EXPECT_EQ(Info.GetStatus(), asCertificateFailed);
        EXPECT_EQ(Info.GetPeerFingerprint(), Vaqsvc_web::CertificateFingerprint(Fake.CertificatePem()));
        EXPECT_EQ(Info.GetPeerFingerprint().size(), 95u);
        EXPECT_TRUE(Fake.Requests().empty()) << "the password went to an unchecked device";

        ASSERT_TRUE(Discovery->TrustHostCertificate(u"dev1.local", Info.GetPeerCertificate()));
        TVAQNet_AuthInfo Trusted;
        EXPECT_TRUE(Login(Fake, Trusted));
        EXPECT_EQ(Trusted.GetStatus(), asNone);
        EXPECT_TRUE(Trusted.GetSslVerifyOn());
        EXPECT_EQ(Fake.Requests().size(), 1u);
        ASSERT_TRUE(Discovery->SetCurrentUser(u"dev1.local", u"admin"));
        TVAQNet_AuthInfo Stored;
        ASSERT_TRUE(Discovery->GetAuthInfo(u"dev1.local", Stored));
        EXPECT_EQ(Stored.GetTrustedKey(), Fake.CertificatePem());
    }
    // Another key under the same name is not the trusted one.
    TLoopbackHttpServer Other(true, "127.0.0.25", "dev1.local");
    TVAQNet_AuthInfo Info;
    EXPECT_FALSE(Login(Other, Info));
    EXPECT_EQ(Info.GetStatus(), asCertificateFailed);
    EXPECT_TRUE(Other.Requests().empty());
    EXPECT_FALSE(Discovery->TrustHostCertificate(u"dev1.local", "no certificate"));
}

TEST_F(DiscoveryTest, DeviceWebPageGoesToTheOpener) {
    auto Discovery = MakeDiscovery();
    std::vector<std::vector<std::string>> Calls;
    Discovery->SetUrlOpener([&Calls](const std::vector<std::string>& Argv, const std::string&, uint32_t& Pid) {
        Calls.push_back(Argv);
        return Platform::StartProcess({"/bin/true"}, Pid);
    });
    TVAQDeviceInfo Info = UserDevice("10.0.0.5", dsHttps, 443);
    Info.SetHostName(u"dev1.local");
    EXPECT_TRUE(Discovery->OpenDeviceURL(Info));
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].back(), "https://dev1.local");
    Info.SetHostName(u"a b");
    EXPECT_FALSE(Discovery->OpenDeviceURL(Info));
    EXPECT_EQ(Calls.size(), 1u);
}

TEST_F(DiscoveryTest, UserAddedListIsSavedAtEachChangeAndAnnounced) {
    const TVAQDeviceInfo Failing = [] {
        TVAQDeviceInfo Info = UserDevice("127.0.0.31", dsHttp, 1); // nothing listens there
        Info.SetHttpErrorCount(3);
        return Info;
    }();
    {
        auto Discovery = MakeDiscovery();
        int Calls = 0;
        Discovery->SetChangeCallback([&Calls](TVAQNet_DeviceInfos*) { ++Calls; });
        TVAQDeviceInfo Info = UserDevice("10.0.0.1", dsHttp, 80);
        Info.SetService(dsHttps, 8443, true);
        EXPECT_TRUE(Discovery->SetUserAddedDeviceInfo(Info));
        EXPECT_FALSE(Discovery->SetUserAddedDeviceInfo(Info));
        Info.SetSslVerifyPeer(false);
        EXPECT_TRUE(Discovery->SetUserAddedDeviceInfo(Info));
        EXPECT_TRUE(Discovery->SetUserAddedDeviceInfo(Failing));
        EXPECT_FALSE(Discovery->SetUserAddedDeviceInfo(UserDevice("abc", dsHttp, 80)));
        EXPECT_EQ(Calls, 3);
        TVAQDeviceInfo Found;
        EXPECT_TRUE(Discovery->GetDeviceInfo(u"10.0.0.1", Found));
    }
    auto Discovery = MakeDiscovery();
    Discovery->SetMDNSQuery([](const UnicodeString&, TMDNSReqResInfo&) { return 0; });
    TDeviceInfoMap Listed;
    ASSERT_EQ(Discovery->GetUseraddedDeviceInfos(Listed), 2);
    EXPECT_FALSE(Listed.at(u"10.0.0.1").GetSslVerifyPeer());
    EXPECT_EQ(Listed.at(u"10.0.0.1").GetServices().size(), 2u);
    // Three failures kept across the restart: the device is not asked until its scan is enabled again.
    TVAQDeviceInfo Removal = Listed.at(u"10.0.0.1");
    Removal.SetUserAdded(false);
    EXPECT_TRUE(Discovery->SetUserAddedDeviceInfo(Removal));
    TDeviceInfoMap Result;
    Discovery->QueryDevices(dqHttp, Result);
    EXPECT_EQ(Result.at(u"127.0.0.31").GetHttpErrorCount(), 3u);
    EXPECT_TRUE(Discovery->EnableUserAddedDeviceScan(Failing));
    Discovery->QueryDevices(dqHttp, Result);
    EXPECT_EQ(Result.at(u"127.0.0.31").GetHttpErrorCount(), 1u);
    auto Restarted = MakeDiscovery();
    Restarted->GetUseraddedDeviceInfos(Listed);
    EXPECT_EQ(Listed.size(), 1u);
    EXPECT_EQ(Listed.at(u"127.0.0.31").GetHttpErrorCount(), 0u);
}

// The request's message is sent synchronously: from a worker it could wait for a main thread that waits for it.
TEST(DiscoveryAppClient, RegistersOnTheMainThreadOnly) {
    vaqtest::TLogCapture Log(0x102);
    TVAQNet_DeviceInfosAppClient Client;
    bool Registered = true;
    std::thread([&] { Registered = Client.Register(); }).join();
    EXPECT_FALSE(Registered);
    EXPECT_EQ(Log.With(u"TVAQNet_DeviceInfosAppClient::Register - refused outside the main thread").size(), 1u);
    EXPECT_TRUE(Client.Register());
    Client.Unregister();
    EXPECT_FALSE(Client.IsRegistered());
}

} // namespace DeviceInfosTests
