// Tests of the password hashing service: known Argon2i results, library errors, the random salt, invalid text, the log
// line and the on-demand start.
#include "Shared/Services/VAQServiceCrypto.h"
#include "Shared/Services/tests/AppTestSupport.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace servicecryptotests {

namespace {

using namespace Vaqsvc_crypto;

const std::u16string kPrefix = u"$argon2i$v=19$m=1024,t=10,p=2$";

struct TCase {
    std::u16string password, salt, expected;
};

TEST(ServiceCryptoTest, KnownPasswordsGiveTheConsolesHashes) {
    const TCase cases[] = {
        {u"password", u"somesalt", kPrefix + u"c29tZXNhbHQ$10HIaYlV4u0F98QiRJGyWNWpgbEVhh2q9UQVXr19C9s"},
        {u"", u"somesalt", kPrefix + u"c29tZXNhbHQ$iIdJI1WjuzC6/wElpzp8ASfxaijTVp3uy5frkHzU+Ig"},
        {u"Passw\u00f6rt", u"0123456789abcdef",
         kPrefix + u"MDEyMzQ1Njc4OWFiY2RlZg$y/rv6Xi0Y/8mgsSbZgWKDV0wuxjRmwWilKeU27mzJXM"},
    };
    TVAQServiceCrypto service(nullptr);
    EXPECT_NE(service.GetServiceFlags() & Vaqapp::VAQ_SVC_FLAG_ONDEMAND, 0u);
    ASSERT_TRUE(service.Init(nullptr, IVAQServiceCrypto::GetServiceID()));
    for (const TCase& c : cases) {
        std::u16string out;
        EXPECT_EQ(service.HashPassword(c.password, c.salt, out), 0);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ServiceCryptoTest, LibraryErrorsComeWithTheirText) {
    TVAQServiceCrypto service(nullptr);
    std::u16string out;
    EXPECT_EQ(service.HashPassword(u"password", u"short", out), -6);
    EXPECT_EQ(out, u"Argon2 Error: Salt is too short");
}

TEST(ServiceCryptoTest, EmptySaltIsFreshEachCall) {
    TVAQServiceCrypto service(nullptr);
    std::u16string a, b;
    ASSERT_EQ(service.HashPassword(u"pw", u"", a), 0);
    ASSERT_EQ(service.HashPassword(u"pw", u"", b), 0);
    EXPECT_EQ(a.size(), 117u);
    EXPECT_EQ(a.substr(0, kPrefix.size()), kPrefix);
    EXPECT_NE(a, b);
}

TEST(ServiceCryptoTest, FailedRandomSaltHashesNothing) {
    struct TSwitch {
        TRandomSource before = SetRandomSource([](uint8_t*, size_t) { return false; });
        ~TSwitch() { SetRandomSource(before); }
    } failing;
    TVAQServiceCrypto service(nullptr);
    std::u16string out;
    EXPECT_EQ(service.HashPassword(u"pw", u"", out), -1);
    EXPECT_EQ(out, u"Argon2 Error: no random salt");
}

TEST(ServiceCryptoTest, UnpairedSurrogatesAreRefusedNotReplaced) {
    TVAQServiceCrypto service(nullptr);
    const std::u16string bad[] = {std::u16string(1, u'\xD800'), u"a" + std::u16string(1, u'\xDC00') + u"b",
                                  std::u16string(1, u'\xD83D') + u"x"};
    for (const std::u16string& password : bad) {
        std::u16string out;
        EXPECT_EQ(service.HashPassword(password, u"somesalt", out), -1);
        EXPECT_EQ(out.find(u"$argon2i$"), std::u16string::npos);
        EXPECT_FALSE(out.empty());
    }
    std::u16string out;
    EXPECT_EQ(service.HashPassword(u"pw", std::u16string(1, u'\xDFFF') + u"saltsalt", out), -1);
    // A proper pair is a character like any other.
    EXPECT_EQ(service.HashPassword(u"\U0001F600", u"somesalt", out), 0);
}

TEST(ServiceCryptoTest, LogShowsTheDurationButNeverTheHash) {
    svctest::TTextLogCapture log(0xFFFFFFF6, true);
    TVAQServiceCrypto service(nullptr);
    std::u16string out;
    ASSERT_EQ(service.HashPassword(u"password", u"somesalt", out), 0);
    EXPECT_TRUE(log.Contains(u"User Password hash(***) created in "));
    EXPECT_FALSE(log.Contains(u"10HIaYlV4u0F98QiRJGyWNWpgbEVhh2q9UQVXr19C9s"));
    EXPECT_FALSE(log.Contains(u"c29tZXNhbHQ"));
}

struct ServiceCryptoAppTest : apptest::TAppFixture {};

TEST_F(ServiceCryptoAppTest, StartsOnDemandAndStopsWithTheLastRelease) {
    apptest::TWatchdog watchdog(std::chrono::seconds(60));
    struct TApp : Vaqapp::TVAQAppBase {
        IVAQAppService* crypto = IVAQServiceCrypto::Create(this);
        TApp() : TVAQAppBase(0) { AddService({u"VAQSvcCrypto", crypto, IVAQServiceCrypto::GetServiceID()}); }
        ~TApp() override {
            ShutDown();
            IVAQServiceCrypto::Delete(crypto);
        }
    } app;
    ASSERT_TRUE(app.StartUp());
    IVAQAppService* svc = app.QueryService(IVAQServiceCrypto::GetServiceID(), true);
    ASSERT_NE(svc, nullptr);
    auto* crypto = dynamic_cast<IVAQServiceCrypto*>(svc);
    ASSERT_NE(crypto, nullptr);
    std::u16string out;
    EXPECT_EQ(crypto->HashPassword(u"password", u"somesalt", out), 0);
    EXPECT_TRUE(app.ReleaseService(crypto->GetAppService(), IVAQServiceCrypto::GetServiceID()));
    // Started again by the next user.
    svc = app.QueryService(IVAQServiceCrypto::GetServiceID(), true);
    ASSERT_EQ(svc, crypto->GetAppService());
    EXPECT_EQ(crypto->HashPassword(u"", u"somesalt", out), 0);
    EXPECT_TRUE(app.ReleaseService(svc, IVAQServiceCrypto::GetServiceID()));
}

} // namespace

} // namespace servicecryptotests
