// THexNum<T>: a number value of 8, 16, 32 or signed 64 bits, shown in hexadecimal and streamed big-endian.
#pragma once

#include "Platform/Exception.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQUtil/VAQByteOrder.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace Bo_ns {

// Reads a number text: leading blanks, an optional sign, then hexadecimal digits after "$", "x",
// "X", "0x" or "0X" (their value must fit 32 bits) or decimal digits (their value must fit a
// signed 32-bit number); a minus sign negates (two's complement). Anything else, trailing blanks
// included, fails and leaves Value unchanged.
bool ParseHexNumText(std::u16string_view Text, uint32_t& Value) noexcept;
// The same syntax read as a 64-bit number: up to 64 bits of hexadecimal digits, decimal within the
// signed 64-bit range.
bool ParseHexNumText64(std::u16string_view Text, uint64_t& Value) noexcept;
// "0x" and the number in upper-case hexadecimal, zero-padded to Digits digits.
UnicodeString FormatHexNumText(uint64_t Value, int Digits);

// A single number shown as "0x" and upper-case hexadecimal digits of the full width (a 32-bit 255
// reads 0x000000FF) and stored as exactly its bytes, most significant first. T is unsigned char,
// unsigned short, unsigned int or int64_t (the signed 64-bit number, shown as its 64 bits). No lock
// of its own: the owning block object guards it.
template <class T>
class THexNum : public IBlockValue {
    static_assert(std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short> ||
                      std::is_same_v<T, unsigned int> || std::is_same_v<T, int64_t>,
                  "THexNum holds unsigned 8, 16 or 32 bits or signed 64 bits");

public:
    using TValue = T;

    THexNum() noexcept : FValue(0) {}
    explicit THexNum(T Value) noexcept : FValue(Value) {}
    THexNum(const THexNum&) = default;
    THexNum& operator=(const THexNum&) = default;
    virtual ~THexNum() = default;

    // "byte", "word", "uint" or "__int64".
    UnicodeString GetTypeName() const override {
        if constexpr (sizeof(T) == 1)
            return u"byte";
        else if constexpr (sizeof(T) == 2)
            return u"word";
        else if constexpr (sizeof(T) == 4)
            return u"uint";
        else
            return u"__int64";
    }
    void Clear() override { FValue = 0; }
    void Reset() override { SetValue(0); }
    void GetAsText(UnicodeString& Text, bool) override { Text = FormatHexNumText(Bits(FValue), 2 * sizeof(T)); }
    // A text that does not read as a number leaves the number as it is; answers whether it changed.
    bool SetAsText(const UnicodeString& Text) override {
        if constexpr (sizeof(T) == 8) {
            uint64_t Parsed = 0;
            if (!ParseHexNumText64(Text, Parsed))
                return false;
            return SetValue(static_cast<T>(Parsed));
        } else {
            uint32_t Parsed = 0;
            if (!ParseHexNumText(Text, Parsed))
                return false;
            return SetValue(static_cast<T>(Parsed));
        }
    }
    int32_t GetValueKind() const override { return bvkHexNum; }
    int32_t GetLength() const override { return 1; }
    // The same object, or a THexNum of the same width holding the same number.
    bool GetObjectNumber(int64_t& Number) const override {
        if constexpr (std::is_same_v<T, unsigned int> || std::is_same_v<T, unsigned short> ||
                      std::is_same_v<T, unsigned char>) {
            Number = GetValue();
            return true;
        }
        return false;
    }
    bool IsEqual(const IBlockValue& Other) const override {
        if (&Other == this)
            return true;
        const auto* Num = dynamic_cast<const THexNum*>(&Other);
        return Num != nullptr && Num->GetValue() == GetValue();
    }
    // Writes the number's bytes, most significant first, into the scratch buffer and answers it.
    // A scratch buffer smaller than the number throws.
    uint8_t* LockIOBuffer(TBlockFilter*, bool, uint8_t* Status, uint8_t* Scratch, uint32_t ScratchSize) override {
        if (Scratch == nullptr || ScratchSize < sizeof(T))
            throw Platform::Exception(u"THexNum::LockIOBuffer: the scratch buffer cannot hold the number");
        if (Status != nullptr)
            *Status = 0;
        const T BigEndian = Vaqutil_ns::ReverseBytes(FValue);
        std::memcpy(Scratch, &BigEndian, sizeof(T));
        return Scratch;
    }
    // When reading, the number becomes the buffer's first bytes read most significant first.
    void UnlockIOBuffer(TBlockFilter*, bool, uint8_t, bool Reading, uint8_t* Buffer) override {
        if (!Reading)
            return;
        if (Buffer == nullptr)
            throw Platform::Exception(u"THexNum::UnlockIOBuffer: no buffer to read the number from");
        T BigEndian;
        std::memcpy(&BigEndian, Buffer, sizeof(T));
        FValue = Vaqutil_ns::ReverseBytes(BigEndian);
    }
    void ExtraHook() override {}
    int32_t GetIOSize(TBlockFilter*, bool) const override { return static_cast<int32_t>(sizeof(T)); }
    bool HasWordLength() const override { return false; }

    // Store the number unless it equals the stored one; true when it changed.
    virtual bool Set(T Value) { return SetValue(Value); }
    virtual bool SetValue(T Value) {
        if (FValue == Value)
            return false;
        FValue = Value;
        return true;
    }
    virtual T* GetValuePtr() { return &FValue; }
    virtual const T* GetValuePtr() const { return &FValue; }
    virtual T GetValue() const { return FValue; }

    friend bool operator==(const THexNum& A, const THexNum& B) noexcept { return A.FValue == B.FValue; }

protected:
    // The number's bits as an unsigned 64-bit number.
    static uint64_t Bits(T Value) noexcept { return static_cast<std::make_unsigned_t<T>>(Value); }

    T FValue;
};

using THexWord = THexNum<unsigned short>;
using THexUint = THexNum<unsigned int>;

extern template class THexNum<unsigned char>;
extern template class THexNum<unsigned short>;
extern template class THexNum<unsigned int>;
extern template class THexNum<int64_t>;

} // namespace Bo_ns
