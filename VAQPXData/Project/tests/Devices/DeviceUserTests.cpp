// Tests of console users: the stream layouts and their upgrades, password hashing and wiping, tokens, the name check,
// SpecialInfo over the console character set and the PIN text.
#include "DeviceTestSupport.h"

#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQServiceCrypto.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Devices/Administration.h"
#include "VAQPXData/Devices/DeviceUser.h"

#include <argon2.h>
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace deviceusertests {

namespace {

using namespace devicetest;

// The application object of the process with the hashing service.
struct TUserCryptoApp : Vaqapp::TVAQAppBase {
    Vaqapp::IVAQAppService* Crypto = Vaqsvc_crypto::IVAQServiceCrypto::Create(this);
    TUserCryptoApp() : TVAQAppBase(0) {
        AddService({u"VAQSvcCrypto", Crypto, Vaqsvc_crypto::IVAQServiceCrypto::GetServiceID()});
    }
    ~TUserCryptoApp() override {
        ShutDown();
        Vaqsvc_crypto::IVAQServiceCrypto::Delete(Crypto);
    }
};

std::u16string XMLText(const std::vector<uint8_t>& Bytes) {
    return std::u16string(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
}

bool VerifiesArgon2i(const UnicodeString& Hash, const std::string& Password) {
    return argon2i_verify(Hash.ToUtf8().c_str(), Password.data(), Password.size()) == ARGON2_OK;
}

// Writes the user in the layout of older data (the twelve values, the clear password among them)
// under a stream header of the given data version.
class TOldLayoutWriter : public TPXObject {
public:
    TOldLayoutWriter(TDeviceUser& Model, const UnicodeString& Name, const UnicodeString& Password, uint16_t PIN)
        : TPXObject(nullptr, 0x8001, false, 0), FModel(Model), FName(Name), FPassword(Password), FPIN(PIN) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
            TBVarString2 Name(this, 100, FName, 0, nullptr);
            TBVarString2 Token(this, 127, u"OLD-TOKEN", 0, nullptr);
            TBVarString2 Password(this, 100, FPassword, 0, nullptr);
            TBVarString2 PINStr(this, 4, u"", 0, nullptr);
            TBVarString2 Hash(this, 127, u"OLD-HASH", 0, nullptr);
            uint32_t CRC = 0x1234, UserCRC = 0x5678, Special = 0;
            uint8_t Display = 1;
            Sub->DoIO(u"Name", Name, nullptr);
            Sub->DoIO(u"PIN", FPIN);
            for (const char16_t* Typed : {u"AuthGroup", u"AutoLock"})
                Sub->GetPropertyIO()->DoIOProperty(FModel.FindProperty(Typed, false).Get());
            Sub->DoIO(u"DisplayUserName", Display);
            Sub->DoIO(u"Token", Token, nullptr);
            Sub->DoIO(u"Password", Password, nullptr);
            Sub->DoIO(u"PasswordCRC", CRC);
            Sub->DoIO(u"UserCRC", UserCRC);
            Sub->DoIO(u"SpecialInfo", Special);
            Sub->DoIO(u"PINStr", PINStr, nullptr);
            Sub->DoIO(u"PasswordHash", Hash, nullptr);
        });
    }

private:
    TDeviceUser& FModel;
    UnicodeString FName;
    UnicodeString FPassword;
    uint16_t FPIN;
};

template <class TFilter>
std::vector<uint8_t> WriteAtVersion(IBlockObject& Object, uint32_t DataVersion) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Version.CurrentFileVersion.SetValue(DataVersion);
    Platform::TMemoryStream Stream;
    {
        TFilter Filter(&Stream, bffNoJobs | bffKeepWriteTime, &Version);
        EXPECT_LT(Filter.Write(u"TST", &Object), bfrFirstError);
    }
    return formattest::BytesOf(Stream);
}

class DeviceUsers : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        App = std::make_unique<TUserCryptoApp>();
        Admin = std::make_unique<TAdministration>(Root.get(), 10);
    }
    void TearDown() override {
        SetUserTokenSource(nullptr);
        Admin.reset();
        App.reset();
        DeviceTest::TearDown();
    }
    TDeviceUser* AddUser(const UnicodeString& Name = {}) {
        auto* User = dynamic_cast<TDeviceUser*>(Admin->GetUsers()->Add(InvalidIndex));
        EXPECT_NE(User, nullptr);
        if (User != nullptr) {
            User->InitNewUser();
            if (!Name.empty())
                User->GetOwnLabel().SetText(Name);
        }
        return User;
    }
    static UnicodeString Text(TDeviceUser& User, const char16_t* Name) { return User.GetPropText(Name, nullptr, u"?"); }

    std::unique_ptr<TUserCryptoApp> App;
    std::unique_ptr<TAdministration> Admin;
};

UnicodeString NamesOf(const TObjectsList& List) {
    UnicodeString Text;
    for (const TListObject& Entry : List)
        Text += (Text.empty() ? u"" : u",") + Entry.name;
    return Text;
}

bool FixedTokenBytes(std::array<uint8_t, 16>& Bytes) {
    for (size_t Index = 0; Index < Bytes.size(); ++Index)
        Bytes[Index] = static_cast<uint8_t>(Index);
    return true;
}

bool NoTokenBytes(std::array<uint8_t, 16>&) {
    return false;
}

TEST_F(DeviceUsers, TheCurrentLayoutWritesNoClearPasswordPINOrCRCs) {
    TDeviceUser* User = AddUser(u"Anna");
    User->SetPropValue(u"PIN", uint16_t{0x1234});
    ASSERT_EQ(User->SetPropValue(u"Password", u"secret"), 1);
    const std::u16string Xml = XMLText(WriteObject<TXMLFilter>(*User));
    for (const char16_t* Kept :
         {u"Name", u"AuthGroup", u"AutoLock", u"DisplayUserName", u"Token", u"SpecialInfo", u"PasswordHash"})
        EXPECT_NE(Xml.find(std::u16string(u"<") + Kept), std::u16string::npos) << UnicodeString(Kept).ToUtf8();
    for (const char16_t* Gone : {u"<PIN", u"<Password>", u"<PasswordCRC", u"<UserCRC", u"<PINStr"})
        EXPECT_EQ(Xml.find(Gone), std::u16string::npos) << UnicodeString(Gone).ToUtf8();
    EXPECT_EQ(Xml.find(u"secret"), std::u16string::npos);

    // Written and read back, the hash, the name and the token are kept as they were.
    TDeviceUser* Copy = AddUser();
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Copy, WriteObject<TBinaryFilter32>(*User)), bfrFirstError);
    EXPECT_EQ(Text(*Copy, u"PasswordHash"), Text(*User, u"PasswordHash"));
    EXPECT_EQ(Text(*Copy, u"Token"), Text(*User, u"Token"));
    EXPECT_EQ(Copy->GetOwnLabel().GetText(), u"Anna");
}

// The upgrades by data version: below 0x09006400 a token and a hash, below 0x09630000 the hash only,
// from 0x09630000 on neither; the preview bit 0x40 does not count.
TEST_F(DeviceUsers, OldLayoutsAreUpgradedByTheirDataVersion) {
    struct TCase {
        uint32_t Version;
        bool NewToken, NewHash;
    } Cases[] = {{0x09000000, true, true},
                 {0x09006400, false, true},
                 {0x09630000, false, false},
                 {0x09630040, false, false},
                 {0x09006440, false, true}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Version);
        TOldLayoutWriter Writer(*AddUser(), u"Otto", u"pw", 0x0042);
        TDeviceUser* User = AddUser();
        ASSERT_LT(
            ReadObject<TBinaryFilter32>(*User, WriteAtVersion<TBinaryFilter32>(Writer, Case.Version), bffOtherPreview),
            bfrFirstError);
        EXPECT_EQ(User->GetOwnLabel().GetText(), u"Otto");
        EXPECT_EQ(User->GetPropValue<uint16_t>(u"PIN"), 0x0042);
        EXPECT_EQ(User->GetPropValue<uint32_t>(u"PasswordCRC"), 0x1234u);
        EXPECT_EQ(Text(*User, u"PINStr"), u"0042");
        EXPECT_EQ(Text(*User, u"Token") != u"OLD-TOKEN", Case.NewToken);
        const UnicodeString Hash = Text(*User, u"PasswordHash");
        if (Case.NewHash) {
            EXPECT_TRUE(VerifiesArgon2i(Hash, "pw")) << Hash.ToUtf8();
        } else {
            EXPECT_EQ(Hash, u"OLD-HASH");
        }
        EXPECT_EQ(Text(*User, u"Password"), u"");
    }
}

TEST_F(DeviceUsers, AStreamWithoutVersionIsNeverUpgraded) {
    TDeviceUser* Source = AddUser(u"Otto");
    Source->SetPropValue(u"PasswordHash", u"KEPT-HASH");
    const UnicodeString Token = Text(*Source, u"Token");
    // Without a stream header no data version is read: nothing is upgraded.
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Filter(&Stream, bffNoJobs | bffNoStreamHeader, &Version);
        ASSERT_LT(Filter.Write(u"TST", Source), bfrFirstError);
    }
    Stream.SetPosition(0);
    TDeviceUser* User = AddUser();
    TBinaryFilter32 Filter(&Stream, bffNoJobs | bffNoStreamHeader, &Version);
    ASSERT_LT(Filter.Read(u"TST", User, false), bfrFirstError);
    EXPECT_EQ(Text(*User, u"PasswordHash"), u"KEPT-HASH");
    EXPECT_EQ(Text(*User, u"Token"), Token);
}

TEST_F(DeviceUsers, HashesAreSaltedArgon2iAndNeitherLoggedNorShown) {
    vaqtest::TLogCapture Log;
    TDeviceUser* A = AddUser(u"a");
    TDeviceUser* B = AddUser(u"b");
    ASSERT_EQ(A->SetPropValue(u"Password", u"same pw"), 1);
    ASSERT_EQ(B->SetPropValue(u"Password", u"same pw"), 1);
    const UnicodeString HashA = Text(*A, u"PasswordHash");
    EXPECT_EQ(HashA.rfind(u"$argon2i$v=19$m=1024,t=10,p=2$", 0), 0u) << HashA.ToUtf8();
    EXPECT_TRUE(VerifiesArgon2i(HashA, "same pw"));
    EXPECT_FALSE(VerifiesArgon2i(HashA, "other"));
    EXPECT_NE(Text(*B, u"PasswordHash"), HashA);
    EXPECT_EQ(Text(*A, u"Password"), u"");
    EXPECT_FALSE(Log.With(Platform::Format(u"password hash set for user %u", A->GetID())).empty());
    EXPECT_TRUE(Log.With(u"same pw").empty());
    EXPECT_TRUE(Log.With(HashA.substr(HashA.rfind(u'$') + 1)).empty());
}

// A failed hash (a lone surrogate cannot be encoded) and a missing service both keep the old hash
// and report a warning that names the user.
TEST_F(DeviceUsers, AFailedOrImpossibleHashKeepsTheOldHashAndWarns) {
    TDeviceUser* User = AddUser(u"Uwe");
    ASSERT_EQ(User->SetPropValue(u"Password", u"first"), 1);
    const UnicodeString Hash = Text(*User, u"PasswordHash");
    TVAQResultInfos* Results = Root->GetResultInfoList();
    ASSERT_NE(Results, nullptr);
    const uint32_t Before = Results->Size();

    User->SetPropValue(u"Password", std::u16string(u"x\xD800y"));
    EXPECT_EQ(Text(*User, u"PasswordHash"), Hash);
    App.reset();
    User->SetPropValue(u"Password", u"second");
    EXPECT_EQ(Text(*User, u"PasswordHash"), Hash);
    ASSERT_EQ(Results->Size(), Before + 2);
    EXPECT_NE(Results->GetMessage(Before)->GetText(nullptr).find(u"Uwe"), UnicodeString::npos);
    EXPECT_EQ(Results->GetMessage(Before + 1)->GetText(nullptr).find(u"second"), UnicodeString::npos);
}

TEST_F(DeviceUsers, TokensComeFromTheRandomSourceInTheirFixedForm) {
    SetUserTokenSource(&FixedTokenBytes);
    TDeviceUser* User = AddUser();
    EXPECT_EQ(Text(*User, u"Token"), u"00010203-04050607-08090A0B-0C0D0E0F");
    EXPECT_FALSE(User->NewToken()); // the same bytes change nothing
    SetUserTokenSource(&NoTokenBytes);
    EXPECT_FALSE(User->NewToken());
    EXPECT_EQ(Text(*User, u"Token"), u"00010203-04050607-08090A0B-0C0D0E0F");

    SetUserTokenSource(nullptr);
    const std::regex Form("^([0-9A-F]{8}-){3}[0-9A-F]{8}$");
    ASSERT_TRUE(User->NewToken());
    const std::string First = Text(*User, u"Token").ToUtf8();
    ASSERT_TRUE(User->NewToken());
    const std::string Second = Text(*User, u"Token").ToUtf8();
    EXPECT_TRUE(std::regex_match(First, Form)) << First;
    EXPECT_TRUE(std::regex_match(Second, Form)) << Second;
    EXPECT_NE(First, Second);
}

TEST_F(DeviceUsers, ANameClashIsRefusedWithTheMessageWhileCaseAndEmptyNamesPass) {
    TDeviceUser* Anna = AddUser(u"Anna");
    TDeviceUser* Other = AddUser(u"Bert");
    const int ShownBefore = Host.Shown;
    Other->SetPropValue(u"Name", u"Anna");
    EXPECT_EQ(Other->GetOwnLabel().GetText(), u"Bert");
    EXPECT_EQ(Host.Shown, ShownBefore + 1);
    EXPECT_EQ(Other->SetPropValue(u"Name", u"anna"), 1);
    EXPECT_EQ(Other->GetOwnLabel().GetText(), u"anna");
    Anna->GetOwnLabel().SetText(u"");
    TDeviceUser* Third = AddUser(u"Carl");
    Third->SetPropValue(u"Name", u"");
    Other->SetPropValue(u"Name", u"");
    EXPECT_EQ(Other->GetOwnLabel().GetText(), u"");
    EXPECT_EQ(Host.Shown, ShownBefore + 1);
}

TEST_F(DeviceUsers, IdentityTexts) {
    TDeviceUser* User = AddUser();
    User->SetID(0x8001, sidQuiet);
    EXPECT_EQ(User->GetDefaultLabel(), u"(User 1)");
    User->SetID(0x8003, sidQuiet);
    EXPECT_EQ(User->GetDefaultLabel(), u"(User 3)");
    EXPECT_EQ(User->GetTypeTag(), u"User");
    EXPECT_EQ(User->GetEditFlags(), 1u);
    TObjectsList Search;
    EXPECT_TRUE(User->ListSearchProps(Search));
    EXPECT_EQ(NamesOf(Search), u"AuthGroup,DisplayUserName,Token");
    // A new user takes a free id of its scheme and its default label.
    TDeviceUser* Added = AddUser();
    EXPECT_GE(Added->GetID(), 0x8001u);
    EXPECT_LE(Added->GetID(), 0x8100u);
    EXPECT_EQ(Added->GetOwnLabel().GetText(), Added->GetDefaultLabel());
}

TEST_F(DeviceUsers, SpecialInfoTestsEachCodePointOfNameAndPassword) {
    EXPECT_EQ(ConsoleCharacterSet().size(), 279u);
    struct TCase {
        std::u16string Name, Password;
        uint32_t Special;
    } Cases[] = {
        {u"Anna", u"", 0},          {u"anna \u00DF", u"", 0},
        {u"\u00DC\u20AC$", u"", 0}, {u"\u0391\u03BB\u03C6\u03B1", u"", 1},
        {u"\u00EB", u"", 1},        {u"a\tb", u"", 1},
        {u"\U0001F6A6", u"", 0},    {u"\U0001F6A7", u"", 1},
        {u"\U0001F0DE", u"", 1}, // its low surrogate occurs in the set, the code point does not
        {u"Anna", u"\u03A9", 1},    {u"Anna", u"ok", 0},
        {u"\xD83D", u"", 1},
    };
    for (const TCase& Case : Cases) {
        TDeviceUser* User = AddUser();
        User->GetOwnLabel().SetText(Case.Name);
        if (!Case.Password.empty()) {
            ASSERT_EQ(User->SetPropValue(u"Password", Case.Password), 1);
        }
        EXPECT_EQ(User->GetPropValue<uint32_t>(u"SpecialInfo"), Case.Special)
            << UnicodeString(Case.Name).ToUtf8() << " / " << UnicodeString(Case.Password).ToUtf8();
        if (Case.Special == 1 && IsConsoleDisplayable(Case.Name)) {
            // Read and written, the password's part survives though the clear text is gone.
            TDeviceUser* Copy = AddUser();
            ASSERT_LT(ReadObject<TBinaryFilter32>(*Copy, WriteObject<TBinaryFilter32>(*User)), bfrFirstError);
            EXPECT_EQ(Copy->GetPropValue<uint32_t>(u"SpecialInfo"), 1u);
        }
    }
}

TEST_F(DeviceUsers, PINTextIsTheHexDigitsOfThePIN) {
    TDeviceUser* User = AddUser();
    struct TCase {
        std::u16string Text;
        uint16_t PIN;
        std::u16string Back;
    } Cases[] = {{u"12", 0x0012, u"0012"},
                 {u"1 3", 0x0103, u"0103"},
                 {u"", 0, u"0000"},
                 {u"0000", 0, u"0000"},
                 {u"9876", 0x9876, u"9876"}};
    for (const TCase& Case : Cases) {
        User->SetPropValue(u"PIN", uint16_t{0x5555});
        EXPECT_GE(User->SetPropValue(u"PINStr", Case.Text), 0);
        EXPECT_EQ(User->GetPropValue<uint16_t>(u"PIN"), Case.PIN) << UnicodeString(Case.Text).ToUtf8();
        EXPECT_EQ(Text(*User, u"PINStr"), Case.Back);
    }
    User->SetPropValue(u"PIN", uint16_t{0x0042});
    EXPECT_LE(User->SetPropValue(u"PINStr", uint32_t{12}), 0);
    EXPECT_LE(User->SetPropValue(u"PINStr", u"1x"), 0);
    EXPECT_EQ(User->GetPropValue<uint16_t>(u"PIN"), 0x0042);
    User->SetPropValue(u"PIN", uint16_t{0xFFFF});
    EXPECT_EQ(Text(*User, u"PINStr"), u"FFFF");
}

} // namespace

} // namespace deviceusertests
