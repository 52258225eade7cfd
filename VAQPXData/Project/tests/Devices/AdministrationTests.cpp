// Tests of the administration of console users: the number of user groups after reading, the "Any User" provider,
// the group names and the stream form.
#include "DeviceTestSupport.h"

#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQPXData/Devices/Administration.h"
#include "VAQPXData/Devices/DeviceUser.h"
#include "VAQPXData/Ids/PXIDProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace administrationtests {

namespace {

using namespace devicetest;

// Texts of the database's keys are "<key> text".
class TAdministrationHWDB : public TFakeHWDB {
public:
    UnicodeString GetDisplayText(const UnicodeString& Text) override { return Text + u" text"; }
};

class AdministrationTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        SetHWDBPort(&Texts);
        Texts.Defines[u"RESOURCE.MAX_AUTH_GROUPS"] = TKindedValue{8, 4};
        Admin = std::make_unique<TAdministration>(Root.get(), 10);
    }
    void TearDown() override {
        Admin.reset();
        SetHWDBPort(&HWDB);
        DeviceTest::TearDown();
    }

    TAdministrationHWDB Texts;
    std::unique_ptr<TAdministration> Admin;
};

TEST_F(AdministrationTest, AFileWithFewerOrMoreGroupsReadsBackWithTheConstantsNumber) {
    for (uint32_t Stored : {5u, 11u, 0u}) {
        TAdministration Source(Root.get(), 10);
        Source.GetAuthGroups()->Resize(Stored);
        auto* User = dynamic_cast<TDeviceUser*>(Source.GetUsers()->Add(InvalidIndex));
        ASSERT_NE(User, nullptr);
        User->GetOwnLabel().SetText(u"Kept");
        ASSERT_LT(ReadObject<TBinaryFilter32>(*Admin, WriteObject<TBinaryFilter32>(Source)), bfrFirstError);
        EXPECT_EQ(Admin->GetAuthGroups()->Size(), 8u) << Stored;
        ASSERT_EQ(Admin->GetUsers()->Size(), 1u);
        EXPECT_EQ(dynamic_cast<TDeviceUser*>(Admin->GetUsers()->GetByIndex(0))->GetOwnLabel().GetText(), u"Kept");
    }
}

TEST_F(AdministrationTest, InitNewMakesTheAnyUserProviderOnce) {
    EXPECT_EQ(Admin->GetAnyUserProvider(), nullptr);
    Admin->InitNew();
    TPXIDProvider* Any = Admin->GetAnyUserProvider();
    ASSERT_NE(Any, nullptr);
    EXPECT_EQ(Admin->GetAuthGroups()->Size(), 8u);
    ASSERT_NE(Any->GetItemIDProvider(), nullptr);
    EXPECT_EQ(Any->GetItemIDProvider()->GetID(), 15u);
    EXPECT_EQ(std::u16string_view(Any->GetItemIDProvider()->GetSchema()->Name), u"AUTHGROUPANY");
    EXPECT_EQ(Any->GetOwnLabel().GetText(), u"Any User");
    Admin->InitNew();
    EXPECT_EQ(Admin->GetAnyUserProvider(), Any);
}

TEST_F(AdministrationTest, GroupNamesComeFromTheDatabaseTexts) {
    Admin->InitNew();
    Admin->ResetAuthGroupNames();
    EXPECT_EQ(Admin->GetAuthGroupName(0), u"STR_NA_AUTHGROUP0 text");
    EXPECT_EQ(Admin->GetAuthGroupName(7), u"STR_NA_AUTHGROUP7 text");
    EXPECT_EQ(Admin->GetAuthGroupName(8), u"STR_NOT_LOGGEDIN text");
    EXPECT_EQ(Admin->GetAuthGroupName(255), u"STR_NOT_LOGGEDIN text");
    // A list shorter than the constant names only the groups it has.
    Admin->GetAuthGroups()->Resize(3);
    Admin->ResetAuthGroupNames();
    EXPECT_EQ(Admin->GetAuthGroups()->Size(), 3u);
    EXPECT_EQ(Admin->GetAuthGroupName(3), u"STR_NOT_LOGGEDIN text");
}

TEST_F(AdministrationTest, ValuesOnlyWritesAnEmptyValuesPart) {
    Admin->InitNew();
    Admin->GetUsers()->Add(InvalidIndex);
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(*Admin, bffValuesOnly);
    const std::u16string Xml(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
    EXPECT_NE(Xml.find(u"Values"), std::u16string::npos);
    EXPECT_EQ(Xml.find(u"AuthGroups"), std::u16string::npos);
    EXPECT_EQ(Xml.find(u"DeviceUsers"), std::u16string::npos);
    EXPECT_EQ(Admin->GetName(), u"Administration");
    EXPECT_EQ(Admin->GetTreeChildCount(), 0u);
    EXPECT_EQ(Admin->GetTreeChild(0), nullptr);
}

} // namespace

} // namespace administrationtests
