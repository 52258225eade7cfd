// Tests of the logins kept per device host (order by login time, current user, proxies) and of the devices' JSON
// documents: the state summary's typed keys, the escaped login body and the login reply's checks.
#include "TestSupport/LogCapture.h"
#include "VAQClientComponent/DeviceDocuments.h"
#include "VAQClientComponent/DeviceLogins.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace DeviceLoginsTests {
using namespace VaqNetDevice_ns;
using namespace std::literals;

TVAQNet_AuthInfo Login(const char16_t* User, const char16_t* Token) {
    TVAQNet_AuthInfo Info;
    Info.SetUserName(User);
    Info.SetToken(Token);
    return Info;
}

TEST(DeviceLogins, NewestFirstCurrentUserAndReplacement) {
    TVAQHostLogins Logins;
    std::list<TVAQNet_AuthInfo> List;
    EXPECT_FALSE(Logins.GetAuthInfos(u"dev1", List, u""));
    Logins.StoreAuthInfo(u"dev1", Login(u"a", u"TA"), 100);
    Logins.StoreAuthInfo(u"dev1", Login(u"b", u"TB"), 300);
    Logins.StoreAuthInfo(u"dev1", Login(u"c", u"TC"), 200);
    ASSERT_TRUE(Logins.GetAuthInfos(u"dev1", List, u""));
    std::u16string Order;
    for (const auto& Info : List)
        Order += Info.GetUserName();
    EXPECT_EQ(Order, u"bca");

    // No current user yet; one without a login is refused.
    TVAQNet_AuthInfo Current;
    EXPECT_FALSE(Logins.GetAuthInfo(u"dev1", Current));
    EXPECT_FALSE(Logins.SetCurrentUser(u"dev1", u"nobody"));
    EXPECT_FALSE(Logins.SetCurrentUser(u"other", u"a"));
    ASSERT_TRUE(Logins.SetCurrentUser(u"dev1", u"a"));

    // A later login of the same user replaces the old one and carries the host's certificate flag out.
    TVAQNet_AuthInfo Again = Login(u"a", u"TA2");
    Again.SetSslVerifyOn(false);
    Logins.StoreAuthInfo(u"dev1", Again, 400);
    ASSERT_TRUE(Logins.GetAuthInfo(u"dev1", Current));
    EXPECT_EQ(Current.GetToken(), u"TA2");
    EXPECT_EQ(Current.GetLoginTime(), 400u);
    EXPECT_FALSE(Current.GetSslVerifyOn());
    List.clear();
    ASSERT_TRUE(Logins.GetAuthInfos(u"dev1", List, u""));
    EXPECT_EQ(List.size(), 3u);

    // The current user's login removed: no login to hand out although others remain.
    Logins.RemoveAuthInfo(u"dev1", u"a");
    EXPECT_FALSE(Logins.GetAuthInfo(u"dev1", Current));
    List.clear();
    EXPECT_TRUE(Logins.GetAuthInfos(u"dev1", List, u"b"));
    EXPECT_FALSE(Logins.GetAuthInfos(u"dev1", List, u"a"));
    EXPECT_EQ(List.size(), 1u);
}

TEST(DeviceLogins, ProxiesAreAddressesOrHostNames) {
    vaqtest::TLogCapture Log(0x102);
    TVAQHostLogins Logins;
    TVAQHostAuthInfo Entry;
    EXPECT_FALSE(Logins.GetHostAuthInfo(u"dev1", Entry));
    EXPECT_TRUE(Logins.SetDeviceProxy(u"dev1", u"", false));
    EXPECT_TRUE(Logins.GetHostAuthInfo(u"dev1", Entry));
    EXPECT_EQ(Logins.GetDeviceProxy(u"dev1"), u"");
    EXPECT_TRUE(Logins.SetDeviceProxy(u"dev1", u"127.0.0.9", true));
    EXPECT_EQ(Logins.GetDeviceProxy(u"dev1"), u"127.0.0.9");
    // A copy of the host record leaves the proxy behind.
    ASSERT_TRUE(Logins.GetHostAuthInfo(u"dev1", Entry));
    EXPECT_EQ(Entry.Proxy, u"");

    const UnicodeString Long(4096, u'a');
    const char16_t* const Refused[] = {u"a/b", u"@", u"1.2.3.4:80", u"a..b", u"-a", u"a b", u"", Long.c_str()};
    for (const char16_t* Proxy : Refused) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(Proxy).size()));
        EXPECT_FALSE(Logins.SetDeviceProxy(u"dev1", Proxy, true));
    }
    EXPECT_EQ(Logins.GetDeviceProxy(u"dev1"), u"127.0.0.9");
    EXPECT_EQ(Log.With(u"refused proxy").size(), std::size(Refused));
    EXPECT_TRUE(Logins.SetDeviceProxy(u"dev1", u"proxy-1.example", true));
    EXPECT_TRUE(IsDottedIPv4(u"192.168.1.20"));
    EXPECT_FALSE(IsDottedIPv4(u"192.168.1.20x"));
    EXPECT_FALSE(IsDottedIPv4(u"192.168.001.20"));
}

TEST(DeviceDocuments, StateSummaryTakesTypedKeysOnly) {
    vaqtest::TLogCapture Log(0x102);
    struct TCase {
        std::string Text;
        bool Read;
        int32_t TSConfig, CRC1, DeviceType;
        std::u16string_view Name;
    };
    // Start values: TSConfig 9, CRC1 11, DeviceType 0, name "old".
    const TCase Cases[] = {
        {R"({"TSConfig":4294967295,"CRC1":3000000000,"DeviceType":20})", true, -1, 11, 20, u"old"},
        {R"({"TSConfig":-1.0,"CRC1":-7,"DeviceName":"D1"})", true, -1, -7, 0, u"D1"},
        {R"({"TSConfig":5.0,"CRC1":1.0,"DeviceType":"20","DeviceName":7})", true, 9, 11, 0, u"old"},
        {R"({"TSConfig":1e300,"CRC1":18446744073709551615})", true, 9, 11, 0, u"old"},
        {R"({"TSConfig":[1],"DeviceName":"A\u0000B"})", true, 9, 11, 0, u"A\0B"sv},
        {"{\"DeviceName\":\"\xc3\x28\",\"DeviceType\":3}", true, 9, 11, 3, u"old"},
        {R"({"TSConfig":1e400})", false, 9, 11, 0, u"old"},
        {R"([1,2])", false, 9, 11, 0, u"old"},
        {"not json", false, 9, 11, 0, u"old"},
        {std::string(10000, '[') + std::string(10000, ']'), false, 9, 11, 0, u"old"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text.substr(0, 80));
        TVAQDeviceInfo Info;
        Info.SetTSConfig(9);
        Info.SetCRC1(11);
        Info.SetDeviceName(u"old");
        EXPECT_EQ(ApplyDeviceCfgInfo(Info, Case.Text), Case.Read);
        EXPECT_EQ(Info.GetTSConfig(), Case.TSConfig);
        EXPECT_EQ(Info.GetCRC1(), Case.CRC1);
        EXPECT_EQ(Info.GetDeviceType(), Case.DeviceType);
        EXPECT_EQ(Info.GetDeviceName(), Case.Name);
    }
    EXPECT_EQ(Log.With(u"Parse error for DeviceInfo-Json, streamlen(8)").size(), 1u);
    EXPECT_EQ(Log.With(u"Parse error for DeviceInfo-Json").size(), 4u);
}

TEST(DeviceDocuments, LoginBodyEscapesBothTexts) {
    EXPECT_EQ(BuildLoginBody(u"admin", u"pw", TokenReleaseTimeNormal),
              R"({  "Header" : { "FctID" : 1}, "Body" : { "UserName" : "admin", "Password" : "pw", )"
              R"("TokenReleaseTime" : 1800 }})");
    EXPECT_EQ(BuildLoginBody(u"a\"d", u"a\"b\\\n\u00e9", TokenReleaseTimeSpecialMode),
              "{  \"Header\" : { \"FctID\" : 1}, \"Body\" : { \"UserName\" : \"a\\\"d\", \"Password\" : "
              "\"a\\\"b\\\\\\u000a\xc3\xa9\", \"TokenReleaseTime\" : 14400 }}");
}

TEST(DeviceDocuments, LoginReplyChecksEachKey) {
    vaqtest::TLogCapture Log(0x102);
    struct TCase {
        std::string Reply;
        TLoginReply Result;
        int32_t Status;
        const char16_t* Error;
        const char16_t* Token;
        int32_t ObjectID;
    };
    const TCase Cases[] = {
        {R"({"Body":{"UserName":"admin","Token":"T","UserGroups":5,"ObjectID":7}})", TLoginReply::Accepted, 0, u"",
         u"T", 7},
        {R"({"Body":{"UserName":"admin","Token":"T","UserGroups":true}})", TLoginReply::Accepted, 0, u"", u"T", 0},
        {R"({"Body":{"UserName":"admin","UserGroups":5,"ObjectID":7}})", TLoginReply::Accepted, -3,
         u"\nJSON-Data invalid, missing \"Token\" string or invalid type(0)", u"", 7},
        {R"({"Body":{"UserName":"admin","Token":"T","ObjectID":"x"}})", TLoginReply::Accepted, -3,
         u"\nJSON-Data invalid, missing \"ObjectID\" integer or invalid type(4)", u"T", 0},
        {R"({"Body":{"UserName":"admin","Token":"T","ObjectID":1e300}})", TLoginReply::Accepted, -3,
         u"\nJSON-Data invalid, missing \"ObjectID\" integer or invalid type(3)", u"T", 0},
        {"{\"Body\":{\"UserName\":\"admin\",\"Token\":\"\xc3\x28\"}}", TLoginReply::Accepted, -3,
         u"\nJSON-Data invalid, missing \"Token\" string or invalid type(4)", u"", 0},
        {R"({"Head":{}})", TLoginReply::NoBody, -3, u"JSON-Data invalid, missing \"Body\" object!", u"", 0},
        {R"("Body")", TLoginReply::NoBody, -3, u"JSON-Data invalid, missing \"Body\" object!", u"", 0},
        {"not json", TLoginReply::NotJson, -1, nullptr, u"", 0},
        {"", TLoginReply::NotJson, -1, u"Got empty JSON content", u"", 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Reply);
        TVAQNet_AuthInfo Info;
        EXPECT_EQ(ReadLoginReply(Case.Reply, int32_t(Case.Reply.size()), Info), Case.Result);
        EXPECT_EQ(Info.GetStatus(), Case.Status);
        if (Case.Error != nullptr) {
            EXPECT_EQ(Info.GetErrorText(), Case.Error);
        }
        EXPECT_EQ(Info.GetToken(), Case.Token);
        EXPECT_EQ(Info.GetObjectID(), Case.ObjectID);
    }
    EXPECT_EQ(Log.With(u"Parse error for Authentication-Response-Json, streamlen(8)").size(), 1u);
    // Neither a token nor a reply's content reaches the log.
    EXPECT_TRUE(Log.With(u"\"T\"").empty());
}

} // namespace DeviceLoginsTests
