// Tests of the web client against the loopback server: methods, results, headers, certificates, redirects and malformed
// answers.
#include "Shared/Web/tests/WebTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace webtest {
namespace {

using namespace Vaqsvc_web;
using vaqtest::THttpTestReply;
using vaqtest::THttpTestRequest;
using vaqtest::TLoopbackHttpServer;

// Releases the client with the pointer.
struct TClientDeleter {
    void operator()(IVAQHTTPClient* c) const { c->Release(); }
};
using TClient = std::unique_ptr<IVAQHTTPClient, TClientDeleter>;

// Everything a request reported.
struct TResult {
    uint32_t code = 0;
    uint32_t status = 0;
    std::string reason, content, header, error;
};

std::string ReadItem(IVAQHTTPClient& client, uint32_t handle, uint32_t id) {
    uint32_t size = 0;
    uint32_t code = client.GetData(handle, nullptr, &size, id);
    if (code == VAQHTTP_SUCCESS)
        return {};
    EXPECT_EQ(code, VAQHTTP_INSUFFICIENT_BUFFER);
    std::string bytes(size, '\0');
    EXPECT_EQ(client.GetData(handle, bytes.data(), &size, id), VAQHTTP_SUCCESS);
    bytes.resize(size);
    return bytes;
}

TResult Collect(IVAQHTTPClient& client, uint32_t code, uint32_t handle) {
    TResult r;
    r.code = code;
    const std::string status = ReadItem(client, handle, VAQHTTP_DATA_RESCODE);
    if (status.size() == 4)
        std::memcpy(&r.status, status.data(), 4);
    r.reason = ReadItem(client, handle, VAQHTTP_DATA_RESTEXT);
    r.content = ReadItem(client, handle, VAQHTTP_DATA_RESCONTENT);
    r.header = ReadItem(client, handle, VAQHTTP_DATA_RESHEADER);
    r.error = ReadItem(client, handle, VAQHTTP_DATA_RESERRORMSG);
    EXPECT_EQ(client.CloseRequest(handle), VAQHTTP_SUCCESS);
    return r;
}

TResult Get(IVAQHTTPClient& client, const std::u16string& url, IVAQHTTPClientListener* listener = nullptr) {
    uint32_t handle = 0;
    const uint32_t code = client.Get(listener, url.c_str(), &handle);
    return Collect(client, code, handle);
}

class ClientTest : public WebTest {
protected:
    TClient client{CreateVAQHTTPClient()};
    TLoopbackHttpServer http{false};
};

TEST_F(ClientTest, GetDeliversStatusReasonHeadersAndContent) {
    http.Handle("/hello", [](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", "hello", "text/plain",
                                    "Date: Tue, 12 Dec 2023 10:00:00 GMT\r\nX-Rate: 50%\r\n");
    });
    const TResult r = Get(*client, http.Url16("/hello?x=1"));
    EXPECT_EQ(r.code, VAQHTTP_SUCCESS) << r.error;
    EXPECT_EQ(r.status, 200u);
    EXPECT_EQ(r.reason, "OK");
    EXPECT_EQ(r.content, "hello");
    EXPECT_NE(r.header.find("content-type:text/plain"), std::string::npos) << r.header;
    EXPECT_NE(r.header.find("date:Tue%2C 12 Dec 2023 10:00:00 GMT"), std::string::npos) << r.header;
    EXPECT_NE(r.header.find("x-rate:50%25"), std::string::npos) << r.header;
    EXPECT_NE(r.header.find("content-length:5"), std::string::npos) << r.header;
    EXPECT_EQ(http.Requests().at(0).Target, "/hello?x=1");
}

TEST_F(ClientTest, LoopbackNeverGoesThroughAProxy) {
    http.Handle("/", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "direct"); });
    // A proxy that does not exist: a request through it would fail.
    setenv("http_proxy", "http://192.0.2.1:9", 1);
    setenv("no_proxy", "", 1);
    const TResult r = Get(*client, http.Url16("/"));
    unsetenv("http_proxy");
    unsetenv("no_proxy");
    EXPECT_EQ(r.code, VAQHTTP_SUCCESS) << r.error;
    EXPECT_EQ(r.content, "direct");
}

TEST_F(ClientTest, GetDataAsksForTheSizeAndClosedHandlesAreUnknown) {
    http.Handle("/", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "0123456789"); });
    uint32_t handle = 0;
    ASSERT_EQ(client->Get(nullptr, http.Url16("/").c_str(), &handle), VAQHTTP_SUCCESS);
    char small[4];
    uint32_t size = sizeof small;
    EXPECT_EQ(client->GetData(handle, small, &size, VAQHTTP_DATA_RESCONTENT), VAQHTTP_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 10u);
    std::string data(size, '\0');
    EXPECT_EQ(client->GetData(handle, data.data(), &size, VAQHTTP_DATA_RESCONTENT), VAQHTTP_SUCCESS);
    EXPECT_EQ(data, "0123456789");
    EXPECT_EQ(client->GetData(handle, data.data(), &size, 99), VAQHTTP_INVALID_PARAMETER);
    // Taking the content moves it out; the header still counts the delivered bytes.
    std::string taken;
    EXPECT_EQ(client->TakeContent(handle, taken), VAQHTTP_SUCCESS);
    EXPECT_EQ(taken, "0123456789");
    size = 0;
    EXPECT_EQ(client->GetData(handle, nullptr, &size, VAQHTTP_DATA_RESCONTENT), VAQHTTP_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_NE(ReadItem(*client, handle, VAQHTTP_DATA_RESHEADER).find("content-length:10"), std::string::npos);
    EXPECT_EQ(client->CloseRequest(handle), VAQHTTP_SUCCESS);
    EXPECT_EQ(client->TakeContent(handle, taken), VAQHTTP_INVALID_HANDLE);
    EXPECT_EQ(client->CloseRequest(handle), VAQHTTP_INVALID_HANDLE);
    EXPECT_EQ(client->GetData(handle, data.data(), &size, VAQHTTP_DATA_RESCONTENT), VAQHTTP_INVALID_HANDLE);
    EXPECT_EQ(client->SetLibraryFolder(u"/anything"), VAQHTTP_SUCCESS);
}

TEST_F(ClientTest, PostsBytesTextAndMultipartForms) {
    http.Handle("/post", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "done"); });
    const std::u16string url = http.Url16("/post");
    uint32_t handle = 0;
    const char bytes[] = {'\x01', '\0', '\xff'};
    uint32_t code = client->PostData(nullptr, url.c_str(), bytes, 3, u"application/x-test", &handle);
    EXPECT_EQ(Collect(*client, code, handle).code, 0u);
    code = client->PostText(nullptr, url.c_str(), u"{\"user\":\"\u00e9\"}", &handle);
    EXPECT_EQ(Collect(*client, code, handle).code, 0u);
    code = client->PostMulti(nullptr, url.c_str(), bytes, 3, u"config.bin", u"the text", &handle);
    EXPECT_EQ(Collect(*client, code, handle).code, 0u);
    code = client->PostMulti(nullptr, url.c_str(), nullptr, 0, u"empty", u"t", &handle);
    EXPECT_EQ(Collect(*client, code, handle).code, 0u);
    // A part larger than the library's read buffer arrives whole, byte for byte.
    std::string large(3 * 1024 * 1024 + 7, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 131 % 251);
    code = client->PostMulti(nullptr, url.c_str(), large.data(), static_cast<uint32_t>(large.size()), u"large.bin",
                             u"x", &handle);
    EXPECT_EQ(Collect(*client, code, handle).code, 0u);

    const auto seen = http.Requests();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].Method, "POST");
    EXPECT_EQ(seen[0].Body, std::string(bytes, 3));
    EXPECT_EQ(seen[0].Headers.at("content-type"), "application/x-test");
    EXPECT_EQ(seen[1].Body, "{\"user\":\"\xc3\xa9\"}");
    EXPECT_EQ(seen[1].Headers.at("content-type"), "application/json");
    const std::string& part = seen[4].Body;
    const size_t start = part.find("\r\n\r\n", part.find("filename=\"large.bin\"")) + 4;
    ASSERT_GE(part.size(), start + large.size());
    EXPECT_TRUE(part.compare(start, large.size(), large) == 0);
    EXPECT_EQ(part.compare(start + large.size(), 2, "\r\n"), 0);
    const std::string& form = seen[2].Body;
    EXPECT_NE(form.find("name=\"file\"; filename=\"config.bin\""), std::string::npos) << form;
    EXPECT_NE(form.find(std::string(bytes, 3)), std::string::npos);
    EXPECT_NE(form.find("name=\"data\"\r\n\r\nthe text"), std::string::npos) << form;
}

TEST_F(ClientTest, RefusesOtherProtocolsAndUnsafeRedirects) {
    TLoopbackHttpServer https(true);
    client->SetPinnedCertificate(https.CertificatePem().c_str());
    const std::string httpTarget = http.Url("/target");
    http.Handle("/target", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "target"); });
    http.Handle("/to-file", [](const THttpTestRequest&) {
        return THttpTestReply::Make(302, "Found", "", "text/plain", "Location: file:///etc/passwd\r\n");
    });
    http.Handle("/loop", [](const THttpTestRequest&) {
        return THttpTestReply::Make(302, "Found", "", "text/plain", "Location: /loop\r\n");
    });
    http.Handle("/to-target", [](const THttpTestRequest&) {
        return THttpTestReply::Make(301, "Moved", "", "text/plain", "Location: /target\r\n");
    });
    https.Handle("/down", [httpTarget](const THttpTestRequest&) {
        return THttpTestReply::Make(302, "Found", "", "text/plain", "Location: " + httpTarget + "\r\n");
    });
    struct TCase {
        const char* name;
        std::u16string url;
        uint32_t code;
    } cases[] = {
        {"file URL", u"file:///etc/passwd", VAQHTTP_INVALID_PARAMETER},
        {"ftp URL", u"ftp://127.0.0.1/x", VAQHTTP_INVALID_PARAMETER},
        {"no URL", u"", VAQHTTP_INVALID_PARAMETER},
        {"redirect to file", http.Url16("/to-file"), VAQHTTP_INVALID_PARAMETER},
        {"redirect from https to http", https.Url16("/down"), VAQHTTP_INVALID_PARAMETER},
        {"redirect loop", http.Url16("/loop"), VAQHTTP_GENERAL_FAILURE},
        {"redirect within http", http.Url16("/to-target"), VAQHTTP_SUCCESS},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TResult r = Get(*client, c.url);
        EXPECT_EQ(r.code, c.code) << r.error;
        if (c.code != VAQHTTP_SUCCESS) {
            EXPECT_FALSE(r.error.empty());
        }
    }
    // The loop stopped after five redirects: the first request and five more.
    size_t loops = 0;
    for (const auto& request : http.Requests())
        loops += request.Target == "/loop";
    EXPECT_EQ(loops, 6u);
    EXPECT_EQ(Get(*client, http.Url16("/to-target")).content, "target");
}

TEST_F(ClientTest, MalformedAndOversizedAnswersGiveClearCodes) {
    http.Handle("/short", [](const THttpTestRequest&) {
        THttpTestReply reply;
        reply.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly ten b";
        return reply;
    });
    http.Handle("/slow", [](const THttpTestRequest&) {
        THttpTestReply reply;
        reply.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nstart";
        reply.HoldOpen = true;
        return reply;
    });
    http.Handle("/big",
                [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", std::string(5000, 'b')); });
    http.Handle("/big-chunked", [](const THttpTestRequest&) {
        THttpTestReply reply;
        reply.Raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        for (int i = 0; i < 5; ++i)
            reply.Raw += "3e8\r\n" + std::string(1000, 'c') + "\r\n";
        reply.Raw += "0\r\n\r\n";
        return reply;
    });
    http.Handle("/huge-header", [](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", "x", "text/plain", "X-Huge: " + std::string(1024 * 1024, 'h') + "\r\n");
    });
    http.Handle("/no-colon", [](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", "x", "text/plain", "NoColonHere\r\n");
    });
    http.Handle("/bad-utf8", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "\xff\xfe\xc3"); });
    TVAQHttpLimits limits;
    limits.TotalTimeoutMs = 500;
    limits.MaxResponseBytes = 4096;
    client->SetLimits(limits);
    // The error names what was refused.
    struct TCase {
        const char* path;
        uint32_t code;
        const char* error;
    } cases[] = {
        {"/short", VAQHTTP_GENERAL_FAILURE, "transfer closed with 90 bytes remaining"},
        {"/slow", VAQHTTP_GENERAL_FAILURE, "timed out"},
        {"/big", VAQHTTP_GENERAL_FAILURE, "Response larger than 4096 bytes"},
        {"/big-chunked", VAQHTTP_GENERAL_FAILURE, "Response larger than 4096 bytes"},
        {"/huge-header", VAQHTTP_GENERAL_FAILURE, "Response header line longer than 102400 bytes"},
        {"/no-colon", VAQHTTP_GENERAL_FAILURE, ""},
        {"/bad-utf8", VAQHTTP_SUCCESS, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        const TResult r = Get(*client, http.Url16(c.path));
        EXPECT_EQ(r.code, c.code) << r.error;
        EXPECT_LE(r.content.size(), 4096u);
        if (c.code != VAQHTTP_SUCCESS) {
            EXPECT_FALSE(r.error.empty());
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
    EXPECT_EQ(Get(*client, http.Url16("/bad-utf8")).content, "\xff\xfe\xc3");
}

TEST_F(ClientTest, ChunkedAnswerReportsTheDeliveredLength) {
    http.Handle("/chunked", [](const THttpTestRequest&) {
        THttpTestReply reply;
        reply.Raw = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                    "Connection: close\r\n\r\n4\r\n{\"a\"\r\n3\r\n:1}\r\n0\r\n\r\n";
        return reply;
    });
    const TResult r = Get(*client, http.Url16("/chunked"));
    EXPECT_EQ(r.code, 0u);
    EXPECT_EQ(r.content, "{\"a\":1}");
    EXPECT_NE(r.header.find("content-length:7"), std::string::npos) << r.header;
}

// Answers the certificate question with a fixed value and counts the calls.
class TVerifyListener : public IVAQHTTPClientListener {
public:
    explicit TVerifyListener(bool answer) : answer_(answer) {}
    void OnBegin(IVAQHTTPClient*, uint32_t) override { ++begun; }
    void OnEnd(IVAQHTTPClient*) override { ++ended; }
    void OnProgress(IVAQHTTPClient*, uint32_t) override {}
    void QuerySslVerifyOn(bool* verify) override { *verify = answer_; }
    int begun = 0, ended = 0;

private:
    bool answer_;
};

TEST_F(ClientTest, SelfSignedServerNeedsItsPinOrChecksOff) {
    TLoopbackHttpServer https(true), other(true);
    https.Handle("/", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "secure"); });
    const std::u16string url = https.Url16("/");

    EXPECT_EQ(Get(*client, url).code, VAQHTTP_SSL_ERROR);
    EXPECT_EQ(client->SetPinnedCertificate(other.CertificatePem().c_str()), VAQHTTP_SUCCESS);
    EXPECT_EQ(Get(*client, url).code, VAQHTTP_SSL_ERROR);
    EXPECT_EQ(client->SetPinnedCertificate("not a certificate"), VAQHTTP_INVALID_PARAMETER);
    EXPECT_EQ(client->SetPinnedCertificate(https.CertificatePem().c_str()), VAQHTTP_SUCCESS);
    const TResult pinned = Get(*client, url);
    EXPECT_EQ(pinned.code, VAQHTTP_SUCCESS) << pinned.error;
    EXPECT_EQ(pinned.content, "secure");
    // The pin names the certificate, the host name is still checked.
    const std::u16string byName = u"https://localhost:" + std::u16string(url.begin() + url.rfind(u':') + 1, url.end());
    EXPECT_EQ(Get(*client, byName).code, VAQHTTP_SSL_ERROR);

    client->SetPinnedCertificate(nullptr);
    TVerifyListener off(false), on(true);
    EXPECT_EQ(Get(*client, url, &off).code, VAQHTTP_SUCCESS);
    EXPECT_EQ(off.begun, 1);
    EXPECT_EQ(off.ended, 1);
    EXPECT_EQ(Get(*client, url, &on).code, VAQHTTP_SSL_ERROR);
    client->SetSslVerify(false);
    EXPECT_EQ(Get(*client, url).code, VAQHTTP_SUCCESS);
}

TEST_F(ClientTest, HttpsCheckReportsTheTlsLibrary) {
    uint32_t flag = 7;
    uint32_t size = 2;
    char tiny[2];
    ASSERT_EQ(client->CheckHttpsTransport(&flag, tiny, &size), VAQHTTP_INSUFFICIENT_BUFFER);
    std::string text(size, '\0');
    ASSERT_EQ(client->CheckHttpsTransport(&flag, text.data(), &size), VAQHTTP_SUCCESS);
    EXPECT_EQ(flag, 0u);
    EXPECT_NE(text.find("OpenSSL"), std::string::npos) << text;
}

// Without libcurl (a library of its name that does not load comes first on the library path) the HTTPS check says
// there is no HTTP library and why, and a request fails with the loader's reason. libcurl is loaded once per
// process: the test runs in a copy of the test program started with that library path.
TEST_F(ClientTest, WithoutTheLibraryTheCheckAndARequestSayWhy) {
    if (std::getenv("VAQWEB_BROKEN_CURL_RUN") != nullptr) {
        uint32_t flag = 0;
        char text[512] = {};
        uint32_t size = sizeof text;
        ASSERT_EQ(client->CheckHttpsTransport(&flag, text, &size), VAQHTTP_SUCCESS);
        EXPECT_EQ(flag, 1u);
        EXPECT_NE(std::string(text).find("No HTTP library: libcurl.so.4 could not be loaded"), std::string::npos)
            << text;
        http.Handle("/", [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "never"); });
        const TResult r = Get(*client, http.Url16("/"));
        EXPECT_NE(r.code, VAQHTTP_SUCCESS);
        EXPECT_NE(r.error.find("libcurl.so.4 could not be loaded"), std::string::npos) << r.error;
        return;
    }
    char pattern[] = "/tmp/vaqweb-curl-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    std::ofstream(folder / "libcurl.so.4").put('x');
    const std::string command = "VAQWEB_BROKEN_CURL_RUN=1 LD_LIBRARY_PATH='" + folder.string() + "' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=ClientTest.WithoutTheLibraryTheCheckAndARequestSayWhy >'" +
                                (folder / "out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(folder / "out");
    const std::string shown((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status)) << shown;
    EXPECT_EQ(WEXITSTATUS(status), 0) << shown;
}

TEST(HttpUrlTest, HostAndLogFormDropUserQueryAndFragment) {
    EXPECT_EQ(HttpUrlHost(u"https://user:pw@Example.COM:8443/a?b"), u"example.com");
    EXPECT_EQ(HttpUrlHost(u"http://[::1]:80/"), u"::1");
    EXPECT_EQ(HttpUrlHost(u"no url"), u"");
    EXPECT_EQ(HttpUrlForLog(u"https://user:secret@h:1/p/q?token=abc#frag"), u"https://h:1/p/q");
}

} // namespace
} // namespace webtest
