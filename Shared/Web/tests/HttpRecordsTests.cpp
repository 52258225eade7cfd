// Tests of the HTTP records: defaults, the header hook, JSON questions, error texts, result names and the caller base.
#include "Shared/Web/tests/WebTestSupport.h"

#include "Platform/Threads.h"
#include "VAQUtil/VAQProgress.h"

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
}
}
