// TPassword: a password kept only as a 64-bit number folded from the MD5 digest of its text, shown and stored as a
// 64-bit hexadecimal number.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Values/HexNum.h"

#include <cstdint>
#include <string_view>

namespace Bo_ns {

// Class id of the password value.
inline constexpr TVAQClassID ClassID_TPassword{
    0x7E8ED85C, 0xADD7, 0x429A, {0xB7, 0xAF, 0xF2, 0xB4, 0xC8, 0x2F, 0x7A, 0x72}};

// Value kind that a password answers.
constexpr int32_t bvkPassword = 7;

class IPassword {
public:
    // Stores the number derived from the text and answers it.
    virtual int64_t SetPassword(std::u16string_view Text) = 0;
    // True when the number derived from the text equals the stored number (all 64 bits).
    virtual bool CheckPassword(std::u16string_view Text) const = 0;
    // The stored number as the hexadecimal text form ("0x" and sixteen digits).
    virtual UnicodeString GetText() const = 0;

protected:
    ~IPassword() = default;
};

// The number of a password text, as files and devices know it: the text in code page 1252
// (characters the code page lacks become "?"), its MD5 digest read as four 32-bit little-endian
// words w0..w3, then (w1 XOR w3) in the high and (w0 XOR w2) in the low 32 bits. This is an
// unsalted, fast digest kept only for compatibility with stored numbers: use it for nothing new.
// The clear text is not kept: the 8-bit copy is wiped before the function returns.
int64_t DerivePasswordNumber(std::u16string_view Text);

// The password of a console user or device login. Holds only the derived number (0 after
// construction); the clear text is never stored or logged, and checks compare in constant time.
// No lock of its own: the owning block object guards it.
class TPassword : public THexNum<int64_t>, public IVAQClass, public IPassword {
public:
    static constexpr const TVAQClassID& ClassID = ClassID_TPassword;
    static constexpr const char* ClassName = "Bo_ns::TPassword";
    TPassword();
    TPassword(const TPassword& Other);
    TPassword& operator=(const TPassword&) = delete;
    ~TPassword() override;

    // The class broker's create function; parent and class info are not used.
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    int32_t GetValueKind() const override { return bvkPassword; }

    // IPassword
    int64_t SetPassword(std::u16string_view Text) override;
    bool CheckPassword(std::u16string_view Text) const override;
    UnicodeString GetText() const override;

    // IVAQClass
    // Takes the number of another password; false for any other object. True when it changed.
    bool Assign(IVAQClass* Source) override;
    // A new password with the same number, made through the class broker.
    IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }
};

} // namespace Bo_ns
