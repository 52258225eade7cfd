// Test support of the web library: the property parts the records need, a captured log, a caller that records what it
// was asked, and a client factory switch.
#pragma once

#include "Shared/Web/VAQHttpClient.h"
#include "Shared/Web/VAQHttpRecords.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Properties/VAQPropertyInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace webtest {

using namespace std::chrono_literals;

// The static property parts live while a test runs; the log takes the web lines at every level.
class WebTest : public ::testing::Test {
protected:
    void SetUp() override { Bo_ns::InitPropertyInfo(); }
    void TearDown() override { Bo_ns::DeinitPropertyInfo(); }

    vaqtest::TWatchdog watchdog{std::chrono::seconds(90)};
};

// Puts a client factory in place for the life of the object.
struct TFactorySwitch {
    Vaqsvc_web::TVAQHTTPClientFactory previous;
    explicit TFactorySwitch(Vaqsvc_web::TVAQHTTPClientFactory factory)
        : previous(Vaqsvc_web::SetVAQHTTPClientFactory(factory)) {}
    ~TFactorySwitch() { Vaqsvc_web::SetVAQHTTPClientFactory(previous); }
};

inline std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace webtest
