// TPassword: the MD5 fold of a password text, constant-time checks and the password's class identity.
#include "VAQData/Values/Password.h"

#include "Platform/Encoding.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQUtil/VAQChecksum.h"

#include <string.h>

#include <string>

namespace Bo_ns {

namespace {

uint32_t LittleEndianWord(const Vaqutil_ns::TMD5Digest& Digest, size_t Offset) noexcept {
    return uint32_t(Digest[Offset]) | uint32_t(Digest[Offset + 1]) << 8 | uint32_t(Digest[Offset + 2]) << 16 |
           uint32_t(Digest[Offset + 3]) << 24;
}

} // namespace

int64_t DerivePasswordNumber(std::u16string_view Text) {
    // The 8-bit form is built in one buffer reserved up front, so no stray copy of the text is left
    // in freed memory, and wiped afterwards. The code page stands for the system's ANSI code page.
    std::string Bytes;
    Bytes.reserve(Text.size() + 1);
    for (size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        // A surrogate pair is one character the code page lacks: one "?".
        if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF)
            ++I;
        const int Byte = Platform::CharToCp1252(C);
        Bytes.push_back(Byte >= 0 ? static_cast<char>(Byte) : '?');
    }
    Vaqutil_ns::TMD5Digest Digest{};
    Vaqutil_ns::MD5Digest(Bytes, Digest);
    explicit_bzero(Bytes.data(), Bytes.capacity());
    const uint32_t W0 = LittleEndianWord(Digest, 0);
    const uint32_t W1 = LittleEndianWord(Digest, 4);
    const uint32_t W2 = LittleEndianWord(Digest, 8);
    const uint32_t W3 = LittleEndianWord(Digest, 12);
    explicit_bzero(Digest.data(), Digest.size());
    return static_cast<int64_t>(uint64_t(W1 ^ W3) << 32 | uint64_t(W0 ^ W2));
}

TPassword::TPassword() : THexNum<int64_t>(), IVAQClass(&ClassID_TPassword) {}

TPassword::TPassword(const TPassword& Other) : THexNum<int64_t>(Other), IVAQClass(&ClassID_TPassword), IPassword() {}

TPassword::~TPassword() = default;

IVAQClass* TPassword::Create(IBlockObject*, TVAQClassInfo*&) {
    return new TPassword;
}

int64_t TPassword::SetPassword(std::u16string_view Text) {
    const int64_t Number = DerivePasswordNumber(Text);
    SetValue(Number);
    return Number;
}

bool TPassword::CheckPassword(std::u16string_view Text) const {
    // Every bit is compared, whatever bit differs first.
    const volatile uint64_t Difference =
        static_cast<uint64_t>(DerivePasswordNumber(Text)) ^ static_cast<uint64_t>(FValue);
    return Difference == 0;
}

UnicodeString TPassword::GetText() const {
    return FormatHexNumText(Bits(FValue), 16);
}

bool TPassword::Assign(IVAQClass* Source) {
    auto* Other = dynamic_cast<TPassword*>(Source);
    return Other != nullptr && SetValue(Other->GetValue());
}

IVAQClass* TPassword::Clone(uint8_t) {
    TVAQClassInfo* None = nullptr;
    IVAQClass* Copy = GetClassBroker()->Create(&ClassID_TPassword, nullptr, None, 0);
    if (Copy != nullptr)
        Copy->Assign(this); // false when the numbers are already equal
    return Copy;
}

} // namespace Bo_ns
