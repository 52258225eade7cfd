// Fixed-width strings TBString<N> and indexed strings TIBString<IdxT,N>: names of exactly N characters in their
// records, with a 16- or 32-bit index.
#pragma once

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Values/BVarString.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Bo_ns {

// Value kinds of the fixed-width and indexed strings.
enum : int32_t {
    bvkFixedString = 3,
    bvkIndexedString = 4,
};

// Helpers of the records (defined in the source file).
namespace IndexedStrings_detail {
// Writes the first N units of Text, padded with zeros, as N UTF-16 units low byte first.
void PutWide(uint8_t* Out, const UnicodeString& Text, int N);
// Writes the first N units of Text, padded with zeros, in code page 1252: exactly N bytes (a
// character the code page lacks becomes "?", a surrogate pair one "?" and a zero).
void PutAnsi(uint8_t* Out, AnsiString& Ansi, const UnicodeString& Text, int N);
UnicodeString GetWide(const uint8_t* In, int N);
// Parses the text form "<index text> <text>": the index from the trailing hexadecimal digits of
// the part before the first space (taken modulo 2^Bits), the text after it.
void ParseIndexedText(const UnicodeString& Input, unsigned Bits, uint32_t& Index, UnicodeString& Text);
} // namespace IndexedStrings_detail

// A string of at most N characters whose binary form always has exactly N characters (8-bit in
// code page 1252, or UTF-16 units low byte first), padded with zeros; reading removes the padding.
// No lock of its own: the owning block object guards it.
template <int N>
class TBString : public TBBaseString<N, 0> {
public:
    TBString() = default;
    TBString(const TBString& Other) : TBBaseString<N, 0>(Other) {}
    explicit TBString(const UnicodeString& Text) { this->Assign(Text); }
    TBString& operator=(const TBString& Other) {
        TBBaseString<N, 0>::operator=(Other);
        return *this;
    }
    ~TBString() override = default;

    // "TBString<N>".
    UnicodeString GetTypeName() const override { return Platform::Format(u"TBString<%d>", N); }
    int32_t GetValueKind() const override { return bvkFixedString; }
    int32_t GetIOSize(TBlockFilter*, bool Wide) const override { return Wide ? 2 * N : N; }
    // The record of exactly N characters in the string's own buffer, valid until UnlockIOBuffer.
    uint8_t* LockIOBuffer(TBlockFilter*, bool Wide, uint8_t* Status, uint8_t*, uint32_t) override {
        if (Status != nullptr)
            *Status = 0;
        this->Truncate(false);
        FIOBuffer = std::make_unique<uint8_t[]>(Wide ? 2 * N : N);
        if (Wide)
            IndexedStrings_detail::PutWide(FIOBuffer.get(), this->FText, N);
        else
            IndexedStrings_detail::PutAnsi(FIOBuffer.get(), AnsiStreamScratch(), this->FText, N);
        return FIOBuffer.get();
    }
    // When reading, the text becomes the record's characters without the zero padding.
    void UnlockIOBuffer(TBlockFilter*, bool Wide, uint8_t, bool Reading, uint8_t*) override {
        if (!FIOBuffer)
            throw Platform::Exception(Platform::Format(u"%s: UnlockIOBuffer without LockIOBuffer", GetTypeName()));
        if (Reading) {
            if (Wide) {
                this->FText = IndexedStrings_detail::GetWide(FIOBuffer.get(), N);
            } else {
                this->FText = UnicodeString(
                    Platform::Cp1252ToUtf16(std::string_view(reinterpret_cast<const char*>(FIOBuffer.get()), N)));
            }
        }
        FIOBuffer.reset();
        this->Truncate(false);
    }

private:
    std::unique_ptr<uint8_t[]> FIOBuffer;
};

// The second face of an indexed string.
class IIBString {
public:
    // The index widened to 32 bits.
    virtual uint32_t GetIndex() const = 0;
    // The same value through its string interface.
    virtual TBBaseStringIntf* GetString() = 0;

protected:
    ~IIBString() = default;
};

// A name that belongs to a number: TBString<N> and an unsigned 16- or 32-bit index. Text form
// "0x<index in 4 or 8 upper-case hexadecimal digits> <text>"; record: the index most significant
// byte first, then the text as exactly N characters. The index takes no part in equality.
template <class IdxT, int N>
class TIBString : public TBString<N>, public IIBString {
    static_assert(std::is_same_v<IdxT, uint16_t> || std::is_same_v<IdxT, uint32_t>,
                  "the index is unsigned 16 or 32 bits");
    static constexpr int IndexBytes = sizeof(IdxT);

public:
    TIBString() = default;
    // The text is cut like any other; the index is 0.
    explicit TIBString(const UnicodeString& Text) : TBString<N>(Text) {}
    TIBString(const TIBString& Other) : TBString<N>(Other), IIBString(), FIndex(Other.FIndex) {}
    TIBString& operator=(const TIBString& Other) {
        TBString<N>::operator=(Other);
        FIndex = Other.FIndex;
        return *this;
    }
    ~TIBString() override = default;

    // "TIBFixString<word, N>" or "TIBFixString<uint, N>".
    UnicodeString GetTypeName() const override {
        return Platform::Format(u"TIBFixString<%s, %d>", IndexBytes == 2 ? u"word" : u"uint", N);
    }
    // The text becomes empty; the index stays.
    void Clear() override { TBString<N>::Clear(); }
    // Empty text and index 0.
    void SetDefault() {
        TBString<N>::Clear();
        FIndex = 0;
    }
    void Reset() override { SetDefault(); }
    void GetAsText(UnicodeString& Text, bool) override {
        this->Truncate(false);
        Text = Platform::Format(u"0x%s %s", IntToHex(FIndex, 2 * IndexBytes), this->FText);
    }
    // Index and text from the text form; true when either changed.
    bool SetAsText(const UnicodeString& Input) override {
        uint32_t Index = 0;
        UnicodeString Text;
        IndexedStrings_detail::ParseIndexedText(Input, 8 * IndexBytes, Index, Text);
        const IdxT OldIndex = FIndex;
        const UnicodeString OldText = this->FText;
        FIndex = static_cast<IdxT>(Index);
        this->FText = std::move(Text);
        this->Truncate(false);
        return FIndex != OldIndex || this->FText != OldText;
    }
    int32_t GetValueKind() const override { return bvkIndexedString; }
    int32_t GetIOSize(TBlockFilter*, bool Wide) const override { return IndexBytes + (Wide ? 2 * N : N); }
    // The record in the string's own buffer, valid until UnlockIOBuffer.
    uint8_t* LockIOBuffer(TBlockFilter*, bool Wide, uint8_t* Status, uint8_t*, uint32_t) override {
        if (Status != nullptr)
            *Status = 0;
        this->Truncate(false);
        FIOBuffer = std::make_unique<uint8_t[]>(IndexBytes + (Wide ? 2 * N : N));
        for (int I = 0; I < IndexBytes; ++I)
            FIOBuffer[I] = static_cast<uint8_t>(uint32_t(FIndex) >> (8 * (IndexBytes - 1 - I)));
        if (Wide)
            IndexedStrings_detail::PutWide(FIOBuffer.get() + IndexBytes, this->FText, N);
        else
            IndexedStrings_detail::PutAnsi(FIOBuffer.get() + IndexBytes, AnsiStreamScratch(), this->FText, N);
        return FIOBuffer.get();
    }
    // When reading, index and text from the record; then the buffer is freed.
    void UnlockIOBuffer(TBlockFilter*, bool Wide, uint8_t, bool Reading, uint8_t*) override {
        if (!FIOBuffer)
            throw Platform::Exception(Platform::Format(u"%s: UnlockIOBuffer without LockIOBuffer", GetTypeName()));
        if (Reading) {
            const uint8_t* Text = FIOBuffer.get() + IndexBytes;
            if (Wide) {
                this->FText = IndexedStrings_detail::GetWide(Text, N);
            } else {
                this->FText =
                    UnicodeString(Platform::Cp1252ToUtf16(std::string_view(reinterpret_cast<const char*>(Text), N)));
            }
            uint32_t Index = 0;
            for (int I = 0; I < IndexBytes; ++I)
                Index = Index << 8 | FIOBuffer[I];
            FIndex = static_cast<IdxT>(Index);
        }
        FIOBuffer.reset();
        this->Truncate(false);
    }

    // IIBString
    uint32_t GetIndex() const override { return FIndex; }
    TBBaseStringIntf* GetString() override { return this; }
    using TBString<N>::GetString;

    IdxT GetIdx() const noexcept { return FIndex; }
    void SetIndex(IdxT Index) noexcept { FIndex = Index; }

private:
    std::unique_ptr<uint8_t[]> FIOBuffer;
    IdxT FIndex = 0;
};

extern template class TBString<16>;
extern template class TBString<32>;
extern template class TIBString<uint16_t, 16>;
extern template class TIBString<uint32_t, 16>;
extern template class TIBString<uint32_t, 32>;

} // namespace Bo_ns
