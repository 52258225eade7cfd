// Tests of the HTTP records: defaults, the header hook, JSON questions, error texts, result names and the caller base.
#include "Shared/Web/tests/WebTestSupport.h"

#include "Platform/Streams.h"
#include "Platform/Threads.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQUtil/VAQProgress.h"

#include <atomic>
#include <thread>

namespace webtest {
namespace {

using http_ns::TVAQHttpRequestCallerBase;
using http_ns::TVAQHttpRequestData;
using http_ns::TVAQHttpResponseData;

using RecordsTest = WebTest;

TEST_F(RecordsTest, NewRecordsAndCallerHaveTheirDefaults) {
    TVAQHttpRequestData request;
    EXPECT_EQ(request.GetPropValue<uint32_t>(u"ReqResultCode"), 268435455u);
    EXPECT_EQ(request.GetPropValue<uint8_t>(u"SslVerifyOn"), 0);
    TVAQHttpRequestCallerBase caller;
    EXPECT_EQ(caller.GetRequestData()->GetPropValue<uint8_t>(u"SslVerifyOn"), 1);
    bool verify = false;
    caller.GetSslVerifyOn(&verify);
    EXPECT_TRUE(verify);

    TVAQHttpResponseData* response = request.GetResponseData();
    EXPECT_EQ(response->GetContentBinLength(), -1);
    EXPECT_EQ(response->GetPropText(u"ResContentBin", nullptr, u"?"), u"<NODATA>");
    response->SetContentBin("abc", 3);
    EXPECT_EQ(response->GetContentBinLength(), 3);
    EXPECT_EQ(response->GetPropText(u"ResContentBin", nullptr, u"?"), u"Bin-Len = 3");
}

TEST_F(RecordsTest, PropertiesReadAndWriteTheRecordByName) {
    TVAQHttpRequestData request;
    EXPECT_EQ(request.SetPropValue(u"HttpUri", std::u16string(u"https://h/x")), 1);
    request.SetPropValue(u"ReqDuration", uint32_t{17});
    EXPECT_EQ(request.GetHttpUri(), u"https://h/x");
    EXPECT_EQ(request.GetReqDuration(), 17u);
    // The method keeps at most 255 characters.
    request.SetPropValue(u"ReqMethod", std::u16string(300, u'M'));
    EXPECT_EQ(request.GetReqMethod().size(), 255u);

    TVAQHttpResponseData* response = request.GetResponseData();
    response->SetPropValue(u"ResCode", uint32_t{404});
    EXPECT_EQ(response->GetResCode(), 404u);
    // Texts have no length limit.
    const std::u16string longText(100 * 1024, u'x');
    response->SetPropValue(u"ResContent", longText);
    EXPECT_EQ(response->GetPropText(u"ResContent", nullptr, u"").size(), longText.size());
}

TEST_F(RecordsTest, HeaderHookBuildsOneTextPropertyPerHeader) {
    TVAQHttpResponseData response(nullptr);
    response.SetPropValue(u"ResHeader", std::u16string(u"content-type:application/json,content-length:12"));
    auto* headers = response.GetHeaders();
    EXPECT_EQ(headers->GetDynaPropCount(u"Headers"), 2);
    EXPECT_EQ(headers->GetPropText(u"content-type", nullptr, u"?"), u"application/json");
    EXPECT_EQ(headers->GetPropText(u"content-length", nullptr, u"?"), u"12");

    // Escaped commas and percent signs come back whole; an item without colon is passed over;
    // a header value has no length limit.
    const std::u16string big(200 * 1024, u'v');
    response.SetResHeader(u"date:Tue%2C 12 Dec 2023 10:00:00 GMT,junk,x-rate:50%25," + UnicodeString(u"x-big:") + big);
    EXPECT_EQ(response.GetHeader(u"date"), u"Tue, 12 Dec 2023 10:00:00 GMT");
    EXPECT_EQ(response.GetHeader(u"x-rate"), u"50%");
    EXPECT_EQ(response.GetHeader(u"X-Big").size(), big.size());
    EXPECT_EQ(headers->GetDynaPropCount(u"Headers"), 3);
    EXPECT_FALSE(headers->HasProperty(u"content-type"));

    response.SetResHeader(u"");
    EXPECT_EQ(headers->GetDynaPropCount(u"Headers"), 0);
}

TEST_F(RecordsTest, SettingTheHeaderAgainResetsTheJsonState) {
    TVAQHttpResponseData response(nullptr);
    response.SetResContent(u"{\"a\":1}");
    response.SetResHeader(u"content-type:application/json,content-length:7");
    EXPECT_TRUE(response.GetJSON().isObject());
    EXPECT_TRUE(response.IsJSONParsed());
    response.SetResHeader(u"content-type:text/plain,content-length:7");
    EXPECT_FALSE(response.IsJSONParsed());
}

// Content and headers of an answer, and the error message found in it.
struct TErrorCase {
    const char* name;
    const char16_t* content;
    const char16_t* header;
    const char16_t* message;
    const char16_t* jsonError; // null: any non-empty parser text
};

TEST_F(RecordsTest, JsonErrorMessagesByKindOfTheErrorMember) {
    const TErrorCase cases[] = {
        {"string", u"{\"Error\":\"denied\"}", u"content-type:application/json,content-length:18", u"denied", u""},
        {"array", u"{\"Error\":[\"a\",5,\"b\"]}", u"content-type:application/json,content-length:20",
         u"aInvalid Error Data at Idx(1)b", u""},
        {"missing", u"{\"x\":1}", u"content-type:application/json,content-length:7", u"No Error Message", u""},
        {"empty array", u"{\"Error\":[]}", u"content-type:application/json,content-length:12", u"No Error Message",
         u""},
        {"number", u"{\"Error\":3}", u"content-type:application/json,content-length:11", u"Invalid Error-Datatype(1)",
         u""},
        {"object", u"{\"Error\":{}}", u"content-type:application/json,content-length:12", u"Invalid Error-Datatype(7)",
         u""},
        {"top-level array", u"[1,2]", u"content-type:application/json,content-length:5", u"No Error Message", u""},
        {"top-level string", u"\"s\"", u"content-type:application/json,content-length:3", u"No Error Message", u""},
        {"empty JSON", u"", u"content-type:application/json,content-length:0", u"", u"Got empty JSON content"},
        {"invalid JSON", u"{oops", u"content-type: application/json ,content-length:5", u"", nullptr},
        {"not JSON", u"", u"content-type:text/html", u"", u""},
        {"deep nesting", nullptr, u"content-type:application/json,content-length:20000", u"", nullptr},
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        TVAQHttpResponseData response(nullptr);
        response.SetResContent(c.content ? UnicodeString(c.content)
                                         : UnicodeString(10000, u'[') + UnicodeString(10000, u']'));
        response.SetResHeader(c.header);
        EXPECT_EQ(response.GetJSONErrorMessage(), c.message);
        if (c.jsonError)
            EXPECT_EQ(response.GetJSONError(), c.jsonError);
        else
            EXPECT_FALSE(response.GetJSONError().empty());
    }
}

TEST_F(RecordsTest, ErrorTextTakesTheFirstTextThatIsThere) {
    {
        // A failed transfer: its own error, whatever the answer's texts say.
        TVAQHttpRequestData request;
        request.SetReqResultCode(100);
        EXPECT_EQ(request.GetErrorText(), u"\nCode: 100\n");
        request.GetResponseData()->SetResErrorMsg(u"Couldn't connect");
        EXPECT_EQ(request.GetErrorText(), u"\nCode: 100\nCouldn't connect");
        request.GetResponseData()->SetResText(u"OK");
        request.GetResponseData()->SetResContent(u"{\"Err");
        request.GetResponseData()->SetResHeader(u"content-type:application/json,content-length:5");
        EXPECT_EQ(request.GetErrorText(), u"\nCode: 100\nCouldn't connect");
    }
    {
        // A transfer that succeeded: the answer's reason phrase.
        TVAQHttpRequestData request;
        request.SetReqResultCode(0);
        request.GetResponseData()->SetResText(u"Not Found");
        EXPECT_EQ(request.GetErrorText(), u"\nNot Found");
    }
    {
        TVAQHttpRequestData request;
        request.GetResponseData()->SetResText(u"Forbidden");
        request.GetResponseData()->SetResContent(u"{\"Error\":\"no token\"}");
        request.GetResponseData()->SetResHeader(u"content-type:application/json,content-length:20");
        EXPECT_EQ(request.GetErrorText(), u"\nno token");
    }
    {
        TVAQHttpRequestData request;
        request.GetResponseData()->SetResText(u"Bad");
        request.GetResponseData()->SetResHeader(u"content-type:application/json,content-length:0");
        EXPECT_EQ(request.GetErrorText(), u"\nGot empty JSON content");
    }
}

TEST_F(RecordsTest, ResultCodesHaveTheirNames) {
    const std::pair<uint32_t, const char16_t*> names[] = {
        {0, u"Success"},      {100, u"GeneralFailure"},     {101, u"InvalidHandle"}, {102, u"InvalidParameter"},
        {103, u"InProgress"}, {104, u"InsuficcientBuffer"}, {107, u"SSLError"},      {200, u"NotReady"},
        {201, u"Canceled"},   {301, u"CriticalError"},      {105, u"<UNKOWN>"},      {0xFFFFFFFF, u"<UNKOWN>"},
    };
    for (const auto& [code, name] : names)
        EXPECT_EQ(std::u16string(Vaqsvc_web::GetHttpResultName(code)), name) << code;
}

TEST_F(RecordsTest, CopyTakesEveryValueAndTheAnswer) {
    TVAQHttpRequestData source;
    source.SetHttpUri(u"http://h/p");
    source.SetReqMethod(u"POST");
    source.SetReqResultCode(0);
    source.SetReqDuration(5);
    source.GetResponseData()->SetResCode(201);
    source.GetResponseData()->SetResHeader(u"x-a:1");
    source.GetResponseData()->SetContentBin("\xff\xfe", 2);
    TVAQHttpRequestData copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetHttpUri(), u"http://h/p");
    EXPECT_EQ(copy.GetReqMethod(), u"POST");
    EXPECT_EQ(copy.GetReqResultCode(), 0u);
    EXPECT_EQ(copy.GetResponseData()->GetResCode(), 201u);
    EXPECT_EQ(copy.GetResponseData()->GetHeader(u"x-a"), u"1");
    EXPECT_EQ(copy.GetResponseData()->GetContentBinLength(), 2);
}

// A progress monitor that counts its tasks.
class TCountingMonitor : public Vaqinfo_ns::IOPMProgressMonitor {
public:
    void BeginTask(const UnicodeString& title, uint32_t) override {
        ++begun;
        lastTitle = title;
    }
    void SetStepCount(uint32_t) override {}
    void SetPosition(uint32_t position) override { lastPosition = position; }
    void SetTaskText(const UnicodeString&) override {}
    void SetTaskNote(const UnicodeString&) override {}
    void EndTask(bool) override { ++ended; }
    void Deactivate() override {}
    void Activate() override {}
    bool SetNotifyHandler(TNotifyHandler) override { return true; }
    void StepWithText(const UnicodeString&, uint32_t) override {}
    void AddInfo(const UnicodeString&) override {}
    void AddWarning(const UnicodeString&) override {}
    void AddError(const UnicodeString&) override {}
    void Hide() override {}
    void Show() override {}

    std::atomic<int> begun{0}, ended{0};
    std::atomic<uint32_t> lastPosition{0};
    UnicodeString lastTitle;
};

TEST_F(RecordsTest, ProgressRunsOnTheMainThreadOnly) {
    Platform::SetMainThread();
    TCountingMonitor monitor;
    Vaqinfo_ns::OPMSetMonitor(&monitor);
    Vaqinfo_ns::OPMEnable();
    {
        TVAQHttpRequestCallerBase caller;
        std::thread other([&] {
            caller.OnBegin(nullptr, 100);
            caller.OnProgress(nullptr, 50);
            caller.OnEnd(nullptr);
        });
        other.join();
        EXPECT_EQ(monitor.begun.load(), 0);
        caller.OnBegin(nullptr, 100);
        EXPECT_TRUE(caller.IsProgressRunning());
        EXPECT_EQ(monitor.lastTitle, u"Http request is running...");
        caller.OnProgress(nullptr, 40);
        caller.OnProgress(nullptr, 30); // not above the last position
        EXPECT_EQ(monitor.lastPosition.load(), 40u);
        caller.OnEnd(nullptr);
        EXPECT_EQ(monitor.ended.load(), 1);
    }
    Vaqinfo_ns::OPMSetMonitor(nullptr);
}

} // namespace
} // namespace webtest

namespace webtest {
namespace {

// A record keeps the property parts it needs alive itself, so it works before the data layer
// has started them and leaves nothing behind.
TEST(RecordsOwnPartsTest, RecordWorksWithoutStartedPropertyParts) {
    ASSERT_EQ(Bo_ns::ttypUInt32, nullptr);
    {
        http_ns::TVAQHttpRequestCallerBase caller;
        EXPECT_EQ(caller.GetRequestData()->GetPropValue<uint8_t>(u"SslVerifyOn"), 1);
        caller.GetRequestData()->GetResponseData()->SetResHeader(u"a:1,b:2");
        EXPECT_EQ(caller.GetRequestData()->GetResponseData()->GetHeaders()->GetPropText(u"b", nullptr, u""), u"2");
    }
    EXPECT_EQ(Bo_ns::ttypUInt32, nullptr);
}

// A request record travels to the caller as JSON: every value, the answer with its headers and
// content bytes, and texts of any length arrive whole; filter flag 0x800 leaves the answer out.
TEST_F(RecordsTest, RequestRecordsRoundTripThroughJSON) {
    TVAQHttpRequestData source;
    source.SetHttpUri(u"https://console.test/api?x=1");
    source.SetReqMethod(u"POST");
    source.SetReqResultCode(0);
    source.SetReqDuration(42);
    source.SetSslVerifyOnValue(1);
    TVAQHttpResponseData* answer = source.GetResponseData();
    answer->SetResCode(200);
    answer->SetResText(u"OK");
    const UnicodeString big(100 * 1024, u'j');
    answer->SetResContent(big);
    answer->SetResHeader(u"content-type:application/json,date:Tue%2C 12 Dec 2023 10:00:00 GMT");
    answer->SetContentBin("\x00\x01\xFF", 3);

    const UnicodeString json = source.ToJSON();
    ASSERT_FALSE(json.empty());
    TVAQHttpRequestData copy;
    ASSERT_TRUE(copy.FromJSON(json));
    EXPECT_EQ(copy.GetHttpUri(), u"https://console.test/api?x=1");
    EXPECT_EQ(copy.GetReqMethod(), u"POST");
    EXPECT_EQ(copy.GetReqResultCode(), 0u);
    EXPECT_EQ(copy.GetReqDuration(), 42u);
    EXPECT_EQ(copy.GetSslVerifyOn(), 1);
    TVAQHttpResponseData* read = copy.GetResponseData();
    EXPECT_EQ(read->GetResCode(), 200u);
    EXPECT_EQ(read->GetResText(), u"OK");
    EXPECT_EQ(read->GetResContent().size(), big.size());
    EXPECT_EQ(read->GetResContent(), big);
    EXPECT_EQ(read->GetHeader(u"date"), u"Tue, 12 Dec 2023 10:00:00 GMT");
    ASSERT_NE(read->GetContentBin(), nullptr);
    EXPECT_EQ(*read->GetContentBin(), std::string("\x00\x01\xFF", 3));

    // Without the answer under 0x800.
    Platform::TMemoryStream stream;
    Bo_ns::TJSONFilter filter(&stream, 0x800, nullptr);
    ASSERT_LT(filter.Write(u"TVAQHttpRequestData", &source), Bo_ns::bfrFirstError);
    const std::string text(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    EXPECT_EQ(text.find("FResData"), std::string::npos);
    EXPECT_NE(text.find("HttpUri"), std::string::npos);

    // A document that is no record is refused and changes nothing.
    EXPECT_FALSE(copy.FromJSON(u"[1, 2"));
    EXPECT_EQ(copy.GetReqDuration(), 42u);
}

} // namespace
} // namespace webtest
