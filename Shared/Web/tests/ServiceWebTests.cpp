// Tests of the web service: start-up and the HTTPS check, each operation on the loopback server, the hand-over to the
// user's caller, certificate checks, the log and the response reader.
#include "Shared/Web/tests/WebTestSupport.h"

#include "Shared/Services/tests/AppTestSupport.h"
#include "Shared/Web/VAQServiceWeb.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace webtest {
namespace {

using namespace Vaqsvc_web;
using http_ns::TVAQHttpRequestCallerBase;
using vaqtest::THttpTestReply;
using vaqtest::THttpTestRequest;
using vaqtest::TLoopbackHttpServer;

// All categories at the most detailed level.
constexpr uint32_t kFullLog = 0xFFFFFFF6;

// A client double: canned answers, the data ids asked for, and switches for the HTTPS check and
// for a result that changes size between two asks.
struct TFakeState {
    std::vector<uint32_t> asked;
    uint32_t checkResult = VAQHTTP_SUCCESS;
    bool growingHeader = false;
    uint32_t contentSize = 4;
    int clientsLeft = 1000;
    const void* postedData = nullptr;
    uint32_t postedCount = 0;
};
TFakeState fake;

class TFakeClient final : public IVAQHTTPClient {
public:
    void Release() override { delete this; }
    uint32_t Get(IVAQHTTPClientListener*, const char16_t*, uint32_t* request) override {
        *request = 7;
        return VAQHTTP_SUCCESS;
    }
    uint32_t GetData(uint32_t, void* buffer, uint32_t* size, uint32_t id) override {
        fake.asked.push_back(id);
        std::string data = id == VAQHTTP_DATA_RESCONTENT ? std::string(fake.contentSize, 'c') : std::string("x:1");
        if (id == VAQHTTP_DATA_RESHEADER && fake.growingHeader)
            data += std::string(fake.asked.size(), 'g');
        if (*size < data.size()) {
            *size = static_cast<uint32_t>(data.size());
            return VAQHTTP_INSUFFICIENT_BUFFER;
        }
        std::memcpy(buffer, data.data(), data.size());
        *size = static_cast<uint32_t>(data.size());
        return VAQHTTP_SUCCESS;
    }
    uint32_t CloseRequest(uint32_t) override { return VAQHTTP_SUCCESS; }
    uint32_t PostData(IVAQHTTPClientListener*, const char16_t*, const void*, uint32_t, const char16_t*,
                      uint32_t*) override {
        return VAQHTTP_GENERAL_FAILURE;
    }
    uint32_t PostText(IVAQHTTPClientListener*, const char16_t*, const char16_t*, uint32_t*) override {
        return VAQHTTP_GENERAL_FAILURE;
    }
    uint32_t PostMulti(IVAQHTTPClientListener*, const char16_t*, const void* data, uint32_t count, const char16_t*,
                       const char16_t*, uint32_t* request) override {
        fake.postedData = data;
        fake.postedCount = count;
        *request = 7;
        return VAQHTTP_GENERAL_FAILURE;
    }
    uint32_t CheckHttpsTransport(uint32_t* flag, void* buffer, uint32_t* size) override {
        *flag = 0;
        if (*size < 5) {
            *size = 5;
            return VAQHTTP_INSUFFICIENT_BUFFER;
        }
        std::memcpy(buffer, "Fake", 5);
        return fake.checkResult;
    }
    uint32_t SetLibraryFolder(const char16_t*) override { return VAQHTTP_SUCCESS; }
    uint32_t SetSslVerify(bool) override { return VAQHTTP_SUCCESS; }
    uint32_t SetPinnedCertificate(const char*) override { return VAQHTTP_SUCCESS; }
    uint32_t SetLimits(const TVAQHttpLimits&) override { return VAQHTTP_SUCCESS; }
    // The reader then asks GetData, whose answers the tests steer.
    uint32_t TakeContent(uint32_t, std::string&) override { return VAQHTTP_INVALID_PARAMETER; }
};

IVAQHTTPClient* NoClient() {
    return nullptr;
}
IVAQHTTPClient* FakeClient() {
    if (fake.clientsLeft-- <= 0)
        return nullptr;
    return new TFakeClient();
}

// A user caller that may answer the certificate question with false, pin a certificate and set
// the limits.
class TUserCaller : public TVAQHttpRequestCallerBase {
public:
    void ReadSslVerifyOn(bool* verify) override {
        ++asked;
        TVAQHttpRequestCallerBase::ReadSslVerifyOn(verify);
    }
    int asked = 0;
};

class ServiceWebTest : public WebTest {
protected:
    void SetUp() override {
        WebTest::SetUp();
        fake = TFakeState();
    }
    std::unique_ptr<TVAQServiceWeb> MakeService() {
        auto service = std::make_unique<TVAQServiceWeb>(nullptr);
        return service;
    }
    TLoopbackHttpServer http{false};
};

TEST_F(ServiceWebTest, WithoutClientNothingStartsAndEveryOperationIsNotReady) {
    TFactorySwitch off(&NoClient);
    TVAQServiceWeb service(nullptr);
    EXPECT_FALSE(service.Init(nullptr, IVAQServiceWeb::GetServiceID()));
    UnicodeString text = u"old";
    EXPECT_EQ(service.GetText(u"http://127.0.0.1/", text, nullptr), VAQHTTP_NOT_READY);
    EXPECT_EQ(text, u"ERROR: VAQ HTTP Client not ready");
    Bo_ns::TVAQMemoryStream stream;
    EXPECT_EQ(service.GetStream(u"http://127.0.0.1/", &stream, nullptr), VAQHTTP_NOT_READY);
    EXPECT_EQ(service.Post2(u"http://127.0.0.1/", nullptr, u"x", nullptr), VAQHTTP_NOT_READY);
    http_ns::TVAQHttpRequestCallerBase caller;
    TVAQHttpRequest request(&caller);
    EXPECT_EQ(request.GetState(), TVAQHttpRequest::rsNoClient);
    EXPECT_TRUE(service.Shutdown(nullptr, IVAQServiceWeb::GetServiceID()));
}

TEST_F(ServiceWebTest, HttpsCheckTexts) {
    {
        TVAQServiceWeb service(nullptr);
        ASSERT_TRUE(service.Init(nullptr, IVAQServiceWeb::GetServiceID()));
        UnicodeString text;
        EXPECT_TRUE(service.IsHttpsAvailable(text));
        EXPECT_NE(text.find(u"OpenSSL"), UnicodeString::npos);
    }
    TFactorySwitch doubles(&FakeClient);
    {
        fake.checkResult = VAQHTTP_GENERAL_FAILURE;
        TVAQServiceWeb service(nullptr);
        ASSERT_TRUE(service.Init(nullptr, IVAQServiceWeb::GetServiceID()));
        UnicodeString text;
        EXPECT_FALSE(service.IsHttpsAvailable(text));
        EXPECT_EQ(text, u"Http-Clientcheck failed");
    }
    {
        // The persistent request gets a client, the check's request none.
        fake.clientsLeft = 1;
        TVAQServiceWeb service(nullptr);
        ASSERT_TRUE(service.Init(nullptr, IVAQServiceWeb::GetServiceID()));
        UnicodeString text;
        EXPECT_FALSE(service.IsHttpsAvailable(text));
        EXPECT_EQ(text, u"NO Http Clientinstance");
    }
}

TEST_F(ServiceWebTest, ResponseReaderAsksInOrderAndSkipsWhatItCannotTake) {
    TFactorySwitch doubles(&FakeClient);
    vaqtest::TLogCapture log(kFullLog);
    {
        http_ns::TVAQHttpRequestCallerBase quiet;
        TVAQHTTPLoadProgress caller(nullptr, &quiet);
        TVAQHttpRequest request(&caller);
        ASSERT_TRUE(request.Get(u"http://fake/"));
        const std::vector<uint32_t> firstAsks = {4, 1, 2, 3, 5};
        std::vector<uint32_t> order;
        for (uint32_t id : fake.asked)
            if (order.empty() || order.back() != id)
                order.push_back(id);
        EXPECT_EQ(order, firstAsks);
        EXPECT_EQ(request.GetRequestData()->GetResponseData()->GetResContent(), u"cccc");
    }
    {
        // A header that grows between the two asks is skipped with its line.
        fake.asked.clear();
        fake.growingHeader = true;
        TVAQHTTPLoadProgress caller(nullptr, nullptr);
        TVAQHttpRequest request(&caller);
        ASSERT_TRUE(request.Get(u"http://fake/"));
        EXPECT_EQ(request.GetRequestData()->GetResponseData()->GetResHeader(), u"");
        EXPECT_EQ(log.With(u"Failed to get response data, DataID(4) Err(104)").size(), 1u);
    }
    {
        // A content beyond the cap is refused without asking for it.
        fake.asked.clear();
        fake.growingHeader = false;
        fake.contentSize = static_cast<uint32_t>(kHttpMaxResponseBytes + 3 * 1024 * 1024);
        TVAQHTTPLoadProgress caller(nullptr, nullptr);
        TVAQHttpRequest request(&caller);
        ASSERT_TRUE(request.Get(u"http://fake/"));
        EXPECT_EQ(std::count(fake.asked.begin(), fake.asked.end(), 3u), 1);
        EXPECT_EQ(log.With(u"Failed to get response data, DataID(3) Err(104)").size(), 1u);
    }
}

TEST_F(ServiceWebTest, OperationsOnTheLoopbackServer) {
    http.Handle("/text", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "plain \xc3\xa9"); });
    http.Handle("/bin", [](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", std::string("\x00\xff\x80", 3));
    });
    http.Handle("/bin-json", [](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", std::string("\x00\xff\x80", 3), "application/json");
    });
    http.Handle("/echo", [](const THttpTestRequest& r) { return THttpTestReply::Make(200, "OK", "got:" + r.Body); });
    TVAQServiceWeb service(nullptr);
    ASSERT_TRUE(service.Init(nullptr, IVAQServiceWeb::GetServiceID()));

    UnicodeString text;
    EXPECT_EQ(service.GetText(http.Url16("/text"), text, nullptr), VAQHTTP_SUCCESS);
    EXPECT_EQ(text, u"plain \u00e9");

    // Content that is not UTF-8: no text, the bytes in "ResContentBin" and in the stream; the log and a JSON answer's
    // error say that the bytes were refused as text.
    TUserCaller caller;
    {
        vaqtest::TLogCapture log(kFullLog);
        EXPECT_EQ(service.GetText(http.Url16("/bin"), text, &caller), VAQHTTP_SUCCESS);
        EXPECT_EQ(log.With(u"the content (3 bytes) is no UTF-8 text").size(), 1u);
    }
    EXPECT_EQ(text, u"");
    EXPECT_EQ(caller.GetRequestData()->GetResponseData()->GetContentBinLength(), 3);
    TUserCaller jsonReader;
    EXPECT_EQ(service.GetText(http.Url16("/bin-json"), text, &jsonReader), VAQHTTP_SUCCESS);
    EXPECT_EQ(jsonReader.GetRequestData()->GetResponseData()->GetJSONError(),
              u"The content (3 bytes) is no UTF-8 text");
    Bo_ns::TVAQMemoryStream stream;
    stream.WriteBuffer("ab", 2);
    EXPECT_EQ(service.GetStream(http.Url16("/bin"), &stream, nullptr), VAQHTTP_SUCCESS);
    ASSERT_EQ(stream.Size(), 5);
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), 5), std::string("ab\x00\xff\x80", 5));

    // With a caller, the stream and the caller's record both get the body; a caller that answers
    // only the JSON hand-over gets the same record as JSON.
    struct TJSONOnlyCaller : http_ns::IVAQHttRequestCB {
        void GetSslVerifyOn(bool* verify) override { *verify = true; }
        void Log(std::u16string_view, uint32_t, std::u16string_view) override {}
        Vaqsvc_web::IVAQHTTPClientListener* GetListener() override { return nullptr; }
        void FromJSON(const UnicodeString& json) override { record.FromJSON(json); }
        std::string GetPinnedCertificate() override { return {}; }
        TVAQHttpLimits GetLimits() override { return {}; }
        http_ns::TVAQHttpRequestData record;
    } jsonCaller;
    for (http_ns::IVAQHttRequestCB* user :
         {static_cast<http_ns::IVAQHttRequestCB*>(&caller), static_cast<http_ns::IVAQHttRequestCB*>(&jsonCaller)}) {
        Bo_ns::TVAQMemoryStream own;
        EXPECT_EQ(service.GetStream(http.Url16("/bin"), &own, user), VAQHTTP_SUCCESS);
        EXPECT_EQ(std::string(static_cast<const char*>(own.Memory()), static_cast<size_t>(own.Size())),
                  std::string("\x00\xff\x80", 3));
        const http_ns::TVAQHttpRequestData* record = user == &caller ? caller.GetRequestData() : &jsonCaller.record;
        ASSERT_NE(record->GetResponseData()->GetContentBin(), nullptr);
        EXPECT_EQ(*record->GetResponseData()->GetContentBin(), std::string("\x00\xff\x80", 3));
        EXPECT_EQ(record->GetResponseData()->GetResCode(), 200u);
        EXPECT_EQ(record->GetHttpUri(), http.Url16("/bin"));
    }

    // PostStream sends the stream and writes the answer at its position.
    Bo_ns::TVAQMemoryStream body;
    body.WriteBuffer("12", 2);
    EXPECT_EQ(service.PostStream(http.Url16("/echo"), &body, u"application/octet-stream", nullptr), VAQHTTP_SUCCESS);
    EXPECT_EQ(std::string(static_cast<const char*>(body.Memory()), static_cast<size_t>(body.Size())), "12got:12");

    // Post2 and PostMultiVaq clear the stream for the answer; a null stream still runs.
    EXPECT_EQ(service.Post2(http.Url16("/echo"), nullptr, u"k=v", nullptr), VAQHTTP_SUCCESS);
    EXPECT_EQ(service.Post2(http.Url16("/echo"), &body, u"k=v", nullptr), VAQHTTP_SUCCESS);
    EXPECT_EQ(std::string(static_cast<const char*>(body.Memory()), static_cast<size_t>(body.Size())), "got:k=v");
    EXPECT_EQ(service.PostMultiVaq(http.Url16("/echo"), &body, u"n.bin", u"txt", nullptr), VAQHTTP_SUCCESS);
    const std::string answer(static_cast<const char*>(body.Memory()), static_cast<size_t>(body.Size()));
    EXPECT_NE(answer.find("filename=\"n.bin\""), std::string::npos);
    EXPECT_NE(answer.find("got:k=v"), std::string::npos) << "the form carries the old stream's bytes";
    EXPECT_EQ(service.PostMultiVaq(http.Url16("/echo"), nullptr, u"n", u"txt", nullptr), VAQHTTP_SUCCESS);
}

// A failed transfer shows its own error: never the reason phrase of the last status line, never what a JSON parser
// says of the part of the body that arrived (or of none).
TEST_F(ServiceWebTest, FailedTransferShowsTheTransfersOwnError) {
    http.Handle("/cut", [](const THttpTestRequest&) {
        THttpTestReply reply;
        reply.Raw = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n"
                    "Connection: close\r\n\r\n{\"Error\":";
        return reply;
    });
    http.Handle("/continue-cut", [](const THttpTestRequest&) {
        THttpTestReply reply;
        reply.Raw = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 50\r\nConnection: close\r\n\r\nx";
        return reply;
    });
    http.Handle("/big", [](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", "{\"a\":\"" + std::string(5000, 'b') + "\"}", "application/json");
    });
    http.Handle("/stall", [](const THttpTestRequest&) {
        THttpTestReply reply;
        reply.Raw = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{";
        reply.HoldOpen = true;
        return reply;
    });
    struct TCase {
        const char* path;
        const char16_t* error;
    } cases[] = {
        {"/cut", u"transfer closed with 91 bytes remaining"},
        {"/continue-cut", u"transfer closed with 49 bytes remaining"},
        {"/big", u"Response larger than 4096 bytes"},
        {"/stall", u"timed out"},
    };
    TVAQServiceWeb service(nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        TUserCaller caller;
        caller.SetLimits({0, 500, 4096, false});
        Bo_ns::TVAQMemoryStream stream;
        EXPECT_EQ(service.PostMultiVaq(http.Url16(c.path), &stream, u"cfg.bin", u"{}", &caller),
                  VAQHTTP_GENERAL_FAILURE);
        const UnicodeString text = caller.GetRequestData()->GetErrorText();
        EXPECT_EQ(text.rfind(u"\nCode: 100\n", 0), 0u) << Utf8(text);
        EXPECT_NE(text.find(c.error), UnicodeString::npos) << Utf8(text);
        EXPECT_EQ(text.find(u"OK"), UnicodeString::npos) << Utf8(text);
        EXPECT_EQ(text.find(u"JSON"), UnicodeString::npos) << Utf8(text);
    }
}

// A request whose caller says cancel ends as cancelled while the server sends nothing at all or stalls in the body,
// long before its limit (10 minutes; the server itself gives up after 30 s, which would end it as cut).
TEST_F(ServiceWebTest, CallerCancelsARequestTheServerStalls) {
    std::atomic<bool> reached{false};
    http.Handle("/silent", [&reached](const THttpTestRequest&) {
        reached = true;
        THttpTestReply reply;
        reply.HoldOpen = true;
        return reply;
    });
    http.Handle("/stall", [&reached](const THttpTestRequest&) {
        reached = true;
        THttpTestReply reply;
        reply.Raw = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"a\":";
        reply.HoldOpen = true;
        return reply;
    });
    TVAQServiceWeb service(nullptr);
    for (const char* path : {"/silent", "/stall"}) {
        SCOPED_TRACE(path);
        reached = false;
        std::atomic<int> asked{0};
        TUserCaller caller;
        caller.SetLimits({0, 600000, 4096, false});
        // Asked before the request reaches the server too: only a request in flight is cancelled here.
        caller.SetCancelQuestion([&] {
            ++asked;
            return reached.load();
        });
        UnicodeString text = u"old";
        EXPECT_EQ(service.GetText(http.Url16(path), text, &caller), VAQHTTP_CANCELED);
        EXPECT_EQ(text, u"");
        EXPECT_GT(asked.load(), 0);
        const http_ns::TVAQHttpResponseData* response = caller.GetRequestData()->GetResponseData();
        EXPECT_EQ(response->GetResErrorMsg(), u"Request cancelled");
        EXPECT_EQ(response->GetResContent(), u"");
        EXPECT_EQ(caller.GetRequestData()->GetReqResultCode(), VAQHTTP_CANCELED);
    }
    // A caller that never cancels is unchanged.
    http.Handle("/ok", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "fine"); });
    TUserCaller plain;
    plain.SetCancelQuestion([] { return false; });
    UnicodeString text;
    EXPECT_EQ(service.GetText(http.Url16("/ok"), text, &plain), VAQHTTP_SUCCESS);
    EXPECT_EQ(text, u"fine");
}

// The multipart form is sent from the stream's own memory, not from a copy of it.
TEST_F(ServiceWebTest, MultipartPostSendsTheStreamsOwnBytes) {
    TFactorySwitch on(&FakeClient);
    TVAQServiceWeb service(nullptr);
    Bo_ns::TVAQMemoryStream stream;
    stream.WriteBuffer("config", 6);
    const void* memory = stream.Memory();
    EXPECT_EQ(service.PostMultiVaq(u"http://fake/", &stream, u"n", u"t", nullptr), VAQHTTP_GENERAL_FAILURE);
    EXPECT_EQ(fake.postedData, memory);
    EXPECT_EQ(fake.postedCount, 6u);
}

TEST_F(ServiceWebTest, UserCallerReceivesTheWholeRecord) {
    const std::string big = "{\"data\":\"" + std::string(100 * 1024, 'j') + "\"}";
    http.Handle("/json", [big](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", big, "application/json", "Date: Tue, 12 Dec 2023 10:00:00 GMT\r\n");
    });
    http.Handle("/chunked", [](const THttpTestRequest&) {
        THttpTestReply reply;
        reply.Raw = "HTTP/1.1 200 OK\r\nContent-Type:  application/json\r\nTransfer-Encoding: chunked\r\n"
                    "Connection: close\r\n\r\n7\r\n{\"a\":1}\r\n0\r\n\r\n";
        return reply;
    });
    vaqtest::TLogCapture log(kFullLog);
    TVAQServiceWeb service(nullptr);
    TUserCaller caller;
    UnicodeString text;
    EXPECT_EQ(service.GetText(http.Url16("/json"), text, &caller), VAQHTTP_SUCCESS);
    EXPECT_EQ(text.size(), big.size());
    http_ns::TVAQHttpRequestData* record = caller.GetRequestData();
    EXPECT_EQ(record->GetHttpUri(), http.Url16("/json"));
    EXPECT_EQ(record->GetReqMethod(), u"GET");
    EXPECT_EQ(record->GetReqResultCode(), 0u);
    EXPECT_LT(record->GetReqDuration(), 60000u);
    http_ns::TVAQHttpResponseData* response = record->GetResponseData();
    EXPECT_EQ(response->GetResCode(), 200u);
    EXPECT_EQ(response->GetResContent().size(), big.size());
    EXPECT_EQ(response->GetHeader(u"date"), u"Tue, 12 Dec 2023 10:00:00 GMT");
    EXPECT_TRUE(response->GetJSON().isObject());
    EXPECT_EQ(response->GetJSON()["data"].asString().size(), 100u * 1024);
    EXPECT_GE(caller.asked, 1);

    // Chunked, and the content type with blanks around it: still checked and read as JSON.
    EXPECT_EQ(service.GetText(http.Url16("/chunked"), text, &caller), VAQHTTP_SUCCESS);
    EXPECT_EQ(caller.GetRequestData()->GetResponseData()->GetJSONError(), u"");
    EXPECT_TRUE(caller.GetRequestData()->GetResponseData()->GetJSON().isObject());
    EXPECT_FALSE(log.With(u"JSON content is VALID").empty());
}

TEST_F(ServiceWebTest, CertificatesAreCheckedUnlessTheCallerSaysOtherwise) {
    TLoopbackHttpServer https(true);
    https.Handle("/", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "secure"); });
    vaqtest::TLogCapture log(kFullLog);
    TVAQServiceWeb service(nullptr);
    ASSERT_TRUE(service.Init(nullptr, IVAQServiceWeb::GetServiceID()));
    UnicodeString text;
    // The service's own requests and callers that do not object check certificates.
    EXPECT_EQ(service.GetText(https.Url16("/"), text, nullptr), VAQHTTP_SSL_ERROR);
    TUserCaller checking;
    EXPECT_EQ(service.GetText(https.Url16("/"), text, &checking), VAQHTTP_SSL_ERROR);
    EXPECT_TRUE(log.With(u"Certificate checks are off").empty());
    // A pinned certificate is trusted.
    TUserCaller pinned;
    pinned.SetPinnedCertificate(https.CertificatePem());
    EXPECT_EQ(service.GetText(https.Url16("/"), text, &pinned), VAQHTTP_SUCCESS);
    EXPECT_EQ(text, u"secure");
    // A caller that switches checks off is obeyed, with a warning that names the host.
    TUserCaller off;
    off.SetSslVerifyOn(false);
    EXPECT_EQ(service.GetText(https.Url16("/"), text, &off), VAQHTTP_SUCCESS);
    EXPECT_EQ(log.With(u"Certificate checks are off for host 127.0.0.1").size(), 1u);
}

TEST_F(ServiceWebTest, SecretsNeverReachTheLog) {
    http.Handle("/auth", [](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", "{\"token\":\"s3cr3t-t0ken\",\"Error\":[]}", "application/json",
                                    "Set-Cookie: session=c00kie-value\r\nAuthorization: Bearer s3cr3t-t0ken\r\n");
    });
    http.Handle("/bad", [](const THttpTestRequest&) {
        return THttpTestReply::Make(400, "Bad Request", "{\"password\":\"hunter2\"", "application/json");
    });
    vaqtest::TLogCapture log(kFullLog);
    TVAQServiceWeb service(nullptr);
    TUserCaller caller;
    const std::u16string user = u"http://admin:hunter2@127.0.0.1:" + std::u16string(http.Url16("").substr(17));
    Bo_ns::TVAQMemoryStream stream;
    stream.WriteBuffer("hunter2", 7);
    EXPECT_EQ(service.Post2(user + u"/auth?token=s3cr3t-t0ken", &stream, u"{\"password\":\"hunter2\"}", &caller), 0u);
    EXPECT_EQ(service.PostMultiVaq(http.Url16("/auth?token=s3cr3t-t0ken"), &stream, u"f", u"password=hunter2", &caller),
              0u);
    UnicodeString text;
    EXPECT_EQ(service.GetText(http.Url16("/bad"), text, &caller), 0u);
    EXPECT_FALSE(log.With(u"TVAQServiceWeb::Post2").empty());
    EXPECT_FALSE(log.With(u"JSON content is INVALID").empty());
    EXPECT_FALSE(log.With(u"took").empty());
    for (const char16_t* secret : {u"hunter2", u"s3cr3t-t0ken", u"c00kie-value"})
        EXPECT_TRUE(log.With(secret).empty()) << Utf8(secret);
}

// A window host that takes the given row, or cancels with -1.
class TTestHost : public ICatalogueWindowHost {
public:
    explicit TTestHost(int row) : row_(row) {}
    bool ShowCatalogue(TCatalogueModel& model) override {
        shown = true;
        return row_ >= 0 && model.SelectRow(static_cast<size_t>(row_));
    }
    bool shown = false;

private:
    int row_;
};

TEST_F(ServiceWebTest, ShowCatalogueRunsThroughTheWindowHost) {
    const UnicodeString index = u"{\"meta\":{\"baseURL\":\"https://cdn.example\",\"catalogVersion\":\"1.2.3.4\"},"
                                u"\"items\":[{\"type\":\"tftfont\",\"name\":\"Font "
                                u"A\",\"url\":\"/a.zip\",\"filesize\":10,\"date\":\"20240315\"}]}";
    TVAQServiceWeb service(nullptr);
    TCatalogueItem item;
    item.Name = u"unchanged";
    EXPECT_EQ(service.ShowCatalogue(index, item, u"tftfont"), VAQHTTP_CANCELED);
    EXPECT_EQ(item.Name, u"unchanged");

    TTestHost cancel(-1);
    SetCatalogueWindowHost(&cancel);
    EXPECT_EQ(service.ShowCatalogue(index, item, u"tftfont"), VAQHTTP_CANCELED);
    EXPECT_TRUE(cancel.shown);
    EXPECT_EQ(item.Name, u"unchanged");

    TTestHost choose(0);
    SetCatalogueWindowHost(&choose);
    EXPECT_EQ(service.ShowCatalogue(index, item, u"tftfont"), VAQHTTP_SUCCESS);
    EXPECT_EQ(item.Name, u"Font A");
    EXPECT_EQ(item.URL, u"https://cdn.example/a.zip");
    EXPECT_EQ(item.CatalogVersion, 0x01020304u);
    EXPECT_EQ(item.Version, 0x20240315u);
    EXPECT_EQ(item.FileSize, 10u);
    SetCatalogueWindowHost(nullptr);
}

// The service registered on a test application under its name and id.
struct WebAppTest : apptest::TAppFixture {
    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Bo_ns::InitPropertyInfo();
    }
    void TearDown() override {
        Bo_ns::DeinitPropertyInfo();
        apptest::TAppFixture::TearDown();
    }
};

TEST_F(WebAppTest, ServiceStartsWithTheApplicationAndIsFoundByItsId) {
    apptest::TTestApp app(journal);
    IVAQAppService* web = IVAQServiceWeb::Create(&app);
    ASSERT_NE(web, nullptr);
    app.AddService({u"VAQSvcWeb", web, IVAQServiceWeb::GetServiceID()});
    app.StartUp();
    IVAQAppService* found = app.QueryService(IVAQServiceWeb::GetServiceID(), true);
    auto* service = dynamic_cast<IVAQServiceWeb*>(found);
    ASSERT_NE(service, nullptr);
    UnicodeString text;
    EXPECT_TRUE(service->IsHttpsAvailable(text));
    EXPECT_TRUE(app.ReleaseService(service->GetAppService(), IVAQServiceWeb::GetServiceID()));
    app.ShutDown();
    EXPECT_TRUE(IVAQServiceWeb::Delete(web));
}

} // namespace
} // namespace webtest
