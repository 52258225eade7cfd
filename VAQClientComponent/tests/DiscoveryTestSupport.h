// Test support of the discovery tests: a fresh settings store, the web service, device records and fake devices'
// documents.
#pragma once

#include "Shared/Web/VAQServiceWeb.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "VAQClientComponent/DeviceInfos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace DiscoveryTestSupport {
using namespace VaqNetDevice_ns;
using vaqtest::THttpTestReply;
using vaqtest::THttpTestRequest;
using vaqtest::TLoopbackHttpServer;

inline UnicodeString Utf(const std::string& Text) {
    return UnicodeString::FromUtf8(Text);
}

// A device record as the add-device dialog makes it: user-added, known by its address, with one service.
inline TVAQDeviceInfo UserDevice(const std::string& Address, int32_t Kind, int32_t Port) {
    TVAQDeviceInfo Info;
    Info.SetUserAdded(true);
    Info.SetConnectionKind(2);
    Info.SetIPAddress(Utf(Address));
    Info.SetService(Kind, Port, true);
    return Info;
}

// Each test gets its own settings store and a started web service; device requests run with short limits.
class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* Base = std::getenv("TMPDIR");
        Dir = std::string(Base && *Base ? Base : "/tmp") + "/vaqdisc-XXXXXX";
        ASSERT_NE(::mkdtemp(Dir.data()), nullptr);
        if (const char* Old = std::getenv("VAQ_SETTINGS_DIR"))
            OldDir = Old, HadDir = true;
        ::setenv("VAQ_SETTINGS_DIR", Dir.c_str(), 1);
        Web = std::make_unique<Vaqsvc_web::TVAQServiceWeb>(nullptr);
        ASSERT_TRUE(Web->Init(nullptr, Vaqsvc_web::IVAQServiceWeb::GetServiceID()));
    }
    void TearDown() override {
        Web.reset();
        if (HadDir)
            ::setenv("VAQ_SETTINGS_DIR", OldDir.c_str(), 1);
        else
            ::unsetenv("VAQ_SETTINGS_DIR");
        std::error_code Error;
        std::filesystem::remove_all(Dir, Error);
    }
    // A discovery object over the web service (and the threads service when given), with limits for tests. The
    // default leaves room for a TLS round of a sanitizer build on a loaded machine (a request that ends does not wait
    // for it); a test of a device that never answers passes its own short total.
    std::unique_ptr<TVAQNet_DeviceInfos> MakeDiscovery(Vaqsvc_threads::IVAQServiceThreads* Threads = nullptr,
                                                       uint32_t TotalMs = 10000) {
        auto Discovery = std::make_unique<TVAQNet_DeviceInfos>(nullptr, Threads, Web.get());
        Discovery->SetRequestLimits({std::min<uint32_t>(3000, TotalMs), TotalMs, DeviceMaxBodyBytes});
        return Discovery;
    }

    std::unique_ptr<Vaqsvc_web::TVAQServiceWeb> Web;
    std::string Dir, OldDir;
    bool HadDir = false;
};

} // namespace DiscoveryTestSupport
