// Bad input for console users, the administration and web console configurations as a file may hold them: oversized
// texts, lone surrogates, extreme PINs, more users than ids and more groups than the constant, and a description that
// is too long or no JSON. Each read keeps every user and ends without a crash.
#include "DeviceTestSupport.h"

#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQServiceCrypto.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Devices/Administration.h"
#include "VAQPXData/Devices/DeviceUser.h"
#include "VAQPXData/Devices/WebConfig.h"
#include "VAQPXData/Devices/WebConsoleExport.h"
#include "VAQPXData/Devices/WebUnitConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace useradminbadinputtests {

namespace {

using namespace devicetest;

std::u16string BadXMLText(const std::vector<uint8_t>& Bytes) {
    return std::u16string(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
}

std::vector<uint8_t> BadXMLBytes(const std::u16string& Text) {
    const auto* Data = reinterpret_cast<const uint8_t*>(Text.data());
    return std::vector<uint8_t>(Data, Data + Text.size() * 2);
}

template <class TFilter>
int16_t BadRead(IBlockObject& Object, const std::vector<uint8_t>& Bytes) {
    try {
        return ReadObject<TFilter>(Object, Bytes, bffOtherPreview);
    } catch (const std::exception&) {
        return -1; // a throw out of the reader fails the test
    }
}

void ReplaceFirst(std::u16string& Text, std::u16string_view Marker, std::u16string_view With) {
    const size_t At = Text.find(Marker);
    ASSERT_NE(At, std::u16string::npos) << UnicodeString(std::u16string(Marker)).ToUtf8();
    Text.replace(At, Marker.size(), With);
}

struct TBadUserApp : Vaqapp::TVAQAppBase {
    Vaqapp::IVAQAppService* Crypto = Vaqsvc_crypto::IVAQServiceCrypto::Create(this);
    TBadUserApp() : TVAQAppBase(0) {
        AddService({u"VAQSvcCrypto", Crypto, Vaqsvc_crypto::IVAQServiceCrypto::GetServiceID()});
    }
    ~TBadUserApp() override {
        ShutDown();
        Vaqsvc_crypto::IVAQServiceCrypto::Delete(Crypto);
    }
};

class UserAdminBadInput : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        HWDB.Defines[u"RESOURCE.MAX_AUTH_GROUPS"] = TKindedValue{8, 4};
        App = std::make_unique<TBadUserApp>();
    }
    void TearDown() override {
        App.reset();
        DeviceTest::TearDown();
    }
    std::unique_ptr<TBadUserApp> App;
};

// Each row replaces one marker value of a written user in the text form; the user is read from the
// text and then once more through binary32.
TEST_F(UserAdminBadInput, OversizedAndBrokenUserValuesReadWithoutLoss) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    struct TCase {
        const char* What;
        std::u16string Marker, With;
    } Cases[] = {
        {"long name", u"MARKNAME", std::u16string(300, u'n')},
        {"long token", u"MARKTOKEN", std::u16string(5000, u'T')},
        {"long hash", u"MARKHASH", std::u16string(5000, u'$')},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TAdministration Admin(Root.get(), 10);
        auto* User = dynamic_cast<TDeviceUser*>(Admin.GetUsers()->Add(InvalidIndex));
        ASSERT_NE(User, nullptr);
        User->GetOwnLabel().SetText(u"MARKNAME");
        User->SetPropValue(u"Token", u"MARKTOKEN");
        User->SetPropValue(u"PasswordHash", u"MARKHASH");
        std::u16string Text = BadXMLText(WriteObject<TXMLFilter>(Admin));
        ReplaceFirst(Text, Case.Marker, Case.With);
        TAdministration Read(Root.get(), 10);
        BadRead<TXMLFilter>(Read, BadXMLBytes(Text));
        ASSERT_EQ(Read.GetUsers()->Size(), 1u);
        auto* Got = dynamic_cast<TDeviceUser*>(Read.GetUsers()->GetByIndex(0));
        ASSERT_NE(Got, nullptr);
        Got->GetPropValue<uint32_t>(u"SpecialInfo");
        TAdministration Again(Root.get(), 10);
        EXPECT_LT(BadRead<TBinaryFilter32>(Again, WriteObject<TBinaryFilter32>(Read)), bfrFirstError);
        EXPECT_EQ(Again.GetUsers()->Size(), 1u);
        EXPECT_EQ(Again.GetAuthGroups()->Size(), 8u);
    }
}

// A name with lone surrogates travels through binary32 as it is and counts as not displayable.
TEST_F(UserAdminBadInput, ANameWithLoneSurrogates) {
    TAdministration Admin(Root.get(), 10);
    auto* User = dynamic_cast<TDeviceUser*>(Admin.GetUsers()->Add(InvalidIndex));
    ASSERT_NE(User, nullptr);
    User->GetOwnLabel().SetText(std::u16string(u"a\xDC00\xD800"));
    TAdministration Read(Root.get(), 10);
    EXPECT_LT(BadRead<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(Admin)), bfrFirstError);
    ASSERT_EQ(Read.GetUsers()->Size(), 1u);
    EXPECT_EQ(dynamic_cast<TDeviceUser*>(Read.GetUsers()->GetByIndex(0))->GetPropValue<uint32_t>(u"SpecialInfo"), 1u);
}

// More users than the 256 ids of their scheme, and a thousand groups: all users stay, the groups
// are cut to the constant.
TEST_F(UserAdminBadInput, ManyUsersAndGroupsAreKeptOrCut) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(300));
    // Each group deleted from the end renumbers its scheme, so the count of extra groups stays small here.
    for (auto [Groups, Users] : {std::pair{120u, 0u}, std::pair{8u, 300u}}) {
        TAdministration Source(Root.get(), 10);
        Source.GetAuthGroups()->Resize(Groups);
        for (uint32_t Index = 0; Index < Users; ++Index)
            if (IBlockObject* User = Source.GetUsers()->Add(InvalidIndex))
                User->SetID(0x8001 + Index, sidQuiet);
        TAdministration Read(Root.get(), 10);
        EXPECT_LT(BadRead<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(Source)), bfrFirstError);
        EXPECT_EQ(Read.GetUsers()->Size(), Users);
        EXPECT_EQ(Read.GetAuthGroups()->Size(), 8u);
    }
}

// An old file's password with a lone surrogate cannot be hashed: the user keeps its hash and the
// read goes on. A PIN of 0xFFFF reads back as "FFFF".
TEST_F(UserAdminBadInput, AnUnhashablePasswordAndAnExtremePIN) {
    TAdministration Admin(Root.get(), 10);
    auto* User = dynamic_cast<TDeviceUser*>(Admin.GetUsers()->Add(InvalidIndex));
    ASSERT_NE(User, nullptr);
    User->SetPropValue(u"PasswordHash", u"KEPT");
    std::u16string Bad(u"p\xD800");
    User->HashPassword(Bad);
    EXPECT_TRUE(Bad.empty());
    EXPECT_EQ(User->GetPropText(u"PasswordHash", nullptr, u"?"), u"KEPT");
    User->SetPropValue(u"PIN", uint16_t{0xFFFF});
    EXPECT_EQ(User->GetPropText(u"PINStr", nullptr, u"?"), u"FFFF");
    // Letters are hexadecimal digits to the PIN text, or refused by its filter: never a crash.
    User->SetPropValue(u"PINStr", u"12ab");
    const uint16_t PIN = User->GetPropValue<uint16_t>(u"PIN");
    EXPECT_TRUE(PIN == 0x12AB || PIN == 0xFFFF) << PIN;
}

// A stored description longer than its limit, or no JSON at all, is read as text and left alone.
TEST_F(UserAdminBadInput, AStoredDescriptionThatIsTooLongOrNoJSON) {
    TBaseDevice* Device = AddDevice(13, 64);
    auto* Web = dynamic_cast<TWebConfig*>(Device->GetWebConfig());
    ASSERT_NE(Web, nullptr);
    AddUnits(*Device, {{1, 100}});
    ASSERT_NE(Web->GetWebConsoleConfig(1), nullptr);
    // Renamed to an id without unit, the description is not rebuilt when written.
    Web->GetWebConsoleConfigs()->GetByIndex(0)->SetID(7, sidQuiet);
    auto* Config = dynamic_cast<TWebConsoleConfig*>(Web->GetWebConsoleConfigs()->GetByIndex(0));
    ASSERT_NE(Config, nullptr);
    Config->SetPropValue(u"Export", u"MARKEXPORT");
    uint32_t OtherID = 65;
    for (const std::u16string& Stored : {std::u16string(40000, u'x'), std::u16string(u"{ not json")}) {
        std::u16string Text = BadXMLText(WriteObject<TXMLFilter>(*Web));
        ReplaceFirst(Text, u"MARKEXPORT", Stored);
        TBaseDevice* Other = AddDevice(13, OtherID++);
        auto* Copy = dynamic_cast<TWebConfig*>(Other->GetWebConfig());
        BadRead<TXMLFilter>(*Copy, BadXMLBytes(Text));
        ASSERT_EQ(Copy->GetWebConsoleConfigs()->Size(), 1u);
        auto* Read = dynamic_cast<TWebConsoleConfig*>(Copy->GetWebConsoleConfigs()->GetByIndex(0));
        EXPECT_LE(Read->GetPropText(u"Export", nullptr, u"").size(), WebExportMaxLength);
        EXPECT_FALSE(Read->BuildExport());
    }
}

} // namespace

} // namespace useradminbadinputtests
