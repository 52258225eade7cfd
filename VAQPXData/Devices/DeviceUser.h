// TDeviceUser: a person who may log in at a console (name, user groups, lock time, token, password hash), and the
// helpers of its texts: the console character set, the token form and the random source of tokens.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Pxd_ns {

// Only a hash of the password is kept. The clear password lives in memory only from the moment it
// is set (or read from an old file) until it is hashed, and is wiped then; the property "Password"
// always shows an empty text. The part of SpecialInfo that comes from the password is a flag taken
// when the password is hashed.
class TDeviceUser : public TPXXMLObject, public IDeviceUser, public IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDeviceUser";
    static constexpr const char16_t XMLClassKey[] = u"TDeviceUser";
    // Data versions: below the first the old layout is read; below the second the password is
    // hashed after reading; below the third the user gets a new token.
    static constexpr int64_t CurrentLayoutVersion = 0x09640000;
    static constexpr int64_t HashedPasswordVersion = 0x09630000;
    static constexpr int64_t TokenVersion = 0x09006400;
    static constexpr uint32_t NameMaxLength = 16;
    // The message code of the log lines of the user's password.
    static constexpr uint32_t LogCode = 0x2003;

    TDeviceUser(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    ~TDeviceUser() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool SetID(uint32_t ID, int Mode) override;
    UnicodeString GetTypeTag() override { return u"User"; }
    // "(User n)" with the block id without bit 15.
    UnicodeString GetDefaultLabel() override;
    uint32_t GetEditFlags() override { return 1; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // Prepares a user added by the editor: a free id, the default label and a token.
    void InitNewUser();
    // The item-id provider picks its own id.
    void AssignProviderID();

    // ---- IDeviceUser
    IPXObject* AsPXObject() override { return this; }
    bool NewToken() override;
    // ---- IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // Hashes the text as the user's password: a new "PasswordHash", the clear text wiped. Without
    // the crypto service or when it fails the old hash stays; a warning names the user.
    void HashPassword(std::u16string& Clear);
    // Whether the last password hashed held a character the console cannot show.
    bool PasswordHasSpecialChars() const noexcept { return FPasswordSpecial; }

private:
    bool GetSpecialInfo(Bo_ns::TVAQPropertyData& Value);
    bool SetSpecialInfo(const Bo_ns::TVAQPropertyData& Value);
    bool GetPINStr(Bo_ns::TVAQPropertyData& Value);
    bool SetPINStr(const Bo_ns::TVAQPropertyData& Value);
    bool GetPassword(Bo_ns::TVAQPropertyData& Value);
    bool SetPassword(const Bo_ns::TVAQPropertyData& Value);
    void NameBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                          const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    // Whether another user of the parent list carries the name (ordinal, case-sensitive).
    bool IsNameTaken(const UnicodeString& Name);
    void ReportHashFailure(const UnicodeString& Reason);
    void WipeClearPassword() noexcept;

    uint8_t FFlags = 0;
    std::optional<Bo_ns::TItemIDProvider> FProvider;
    // The clear password between an old file's read and its hashing; empty otherwise.
    std::u16string FClearPassword;
    bool FPasswordSpecial = false;
    bool FReading = false;
};

// The console character set: 279 UTF-16 units, built once.
std::u16string_view ConsoleCharacterSet();
// Whether every code point of the text is in the console character set; a lone surrogate is not.
bool IsConsoleDisplayable(std::u16string_view Text);

// The 35-character token of sixteen bytes: four groups of four bytes in upper-case hexadecimal
// joined by "-".
UnicodeString FormatUserToken(const std::array<uint8_t, 16>& Bytes);
// Fills the bytes from the system's random generator; false when it gives none.
using TUserTokenSource = bool (*)(std::array<uint8_t, 16>& Bytes);
// Replaces the source of new tokens (null: the system's); answers the one before. For tests.
TUserTokenSource SetUserTokenSource(TUserTokenSource Source) noexcept;

// The PIN digits of a text as the PIN number: the first four characters, blanks as 0, read as a
// hexadecimal number; false when they are not hexadecimal digits.
bool ParsePINText(std::u16string_view Text, uint16_t& PIN);

} // namespace Pxd_ns
