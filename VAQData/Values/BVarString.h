// Fixed-capacity strings: TBBaseString<N,F>, the text cut to N characters, and TBVarString<N> with its stream form.
#pragma once

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Values/HexNum.h"
#include "VAQUtil/VAQStringHelpers.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace Bo_ns {

// A text of at most N UTF-16 units and no NUL unit; longer texts are cut silently (SetText and
// Truncate answer whether cutting changed the text). printf stores its result uncut until the next
// read or write applies the capacity. A TBBaseString has no stream form of its own: streaming it
// through a binary format throws. F is 0 in every use. No lock of its own: the owning block object
// guards it.
template <int N, int F = 0>
class TBBaseString : public TBBaseStringIntf, public IBlockValue {
    static_assert(N >= 1 && N <= 255, "a fixed-capacity string holds 1 to 255 characters");

public:
    TBBaseString() { TBBaseString::Truncate(false); }
    TBBaseString(const TBBaseString& Other) : TBBaseStringIntf(), IBlockValue(), FText(Other.FText) {}
    TBBaseString& operator=(const TBBaseString& Other) {
        FText = Other.FText;
        return *this;
    }
    ~TBBaseString() override = default;

    // TBBaseStringIntf
    void Clear() override { FText.clear(); }
    UnicodeString GetText() override {
        Truncate(false);
        return FText;
    }
    // The text by the number syntax of the hexadecimal numbers; -2147483648 when it is none.
    int32_t AsInteger() override;
    // Stores a text that differs from the stored one and cuts it; true when the stored text is now
    // another than before.
    bool SetText(const UnicodeString& Text) override {
        if (Text == FText)
            return false;
        const UnicodeString Before = FText;
        FText = Text;
        Truncate(false);
        return FText != Before;
    }
    bool SetTextInOut(UnicodeString& Text) override {
        if (Text == FText)
            return false;
        FText = Text;
        Truncate(false);
        Text = FText;
        return true;
    }
    UnicodeString SetAndGetText(const UnicodeString& Text) override {
        if (Text != FText) {
            FText = Text;
            Truncate(false);
        }
        return FText;
    }
    // A null pointer with a count above 0 throws.
    void SetFromWide(const char16_t* Chars, uint32_t Count) override;
    void SetFromAnsi(const char* Chars, uint32_t Count) override;
    UnicodeString GetString() const override { return FText; }
    const char16_t* c_str() const override { return FText.c_str(); }
    AnsiString GetAnsiText() const override;
    int32_t Length() const override { return static_cast<int32_t>(FText.size()); }
    UnicodeString& GetStringRef() override { return FText; }
    const UnicodeString& GetStringRef() const override { return FText; }
    bool GetStringOption() const override { return false; }
    uint16_t GetMaxLength() const override { return static_cast<uint16_t>(N); }

    // IBlockValue
    void Reset() override { Clear(); }
    // "TBBaseString<N>".
    UnicodeString GetTypeName() const override { return Platform::Format(u"TBBaseString<%d>", N); }
    // The texts are equal; the other must be a string value.
    bool IsEqual(const IBlockValue& Other) const override {
        const auto* Text = dynamic_cast<const TBBaseStringIntf*>(&Other);
        return Text != nullptr && Text->GetStringRef() == FText;
    }
    void GetAsText(UnicodeString& Text, bool) override { Text = GetText(); }
    bool SetAsText(const UnicodeString& Text) override { return SetText(Text); }
    int32_t GetValueKind() const override { return bvkString; }
    int32_t GetLength() const override { return static_cast<int32_t>(FText.size()); }
    void ExtraHook() override {}
    bool HasWordLength() const override { return false; }
    // No stream form: a filter that tries one gets an exception.
    uint8_t* LockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t* Status, uint8_t* Scratch,
                          uint32_t ScratchSize) override;
    void UnlockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t Status, bool Reading, uint8_t* Buffer) override;
    int32_t GetIOSize(TBlockFilter*, bool) const override { return -1; }

    // Stores the text and cuts it.
    TBBaseString& Assign(const UnicodeString& Text) {
        FText = Text;
        Truncate(false);
        return *this;
    }
    // The text becomes the formatted text, not cut here. The format is the caller's own text,
    // never outside input.
    template <class... A>
    TBBaseString& printf(std::u16string_view Format, const A&... Args) {
        FText = Platform::Format(Format, Args...);
        return *this;
    }

    // Cuts the text at its first NUL unit within the first N, or to its first N units when it is
    // longer. True when the text's length changed. The wide flag is not used
    // here (TBVarString uses it).
    virtual bool Truncate(bool Wide);

protected:
    UnicodeString FText;
};

// The code page 1252 form of a text while it is streamed: one buffer per thread, so that a string
// keeps no copy of its text between streams.
AnsiString& AnsiStreamScratch();

// A fixed-capacity string with the binary stream form: a length byte, then the text. In the 8-bit
// form the text is stored in code page 1252 (at most N characters) and the length byte counts the
// bytes stored; in the wide form it is stored as UTF-16 units, low byte first, at most 127 units
// and never half a surrogate pair, the length byte counting bytes (twice the units). A string of
// capacity 1, 16 or 100 read in the wide form keeps up to 127 characters.
template <int N>
class TBVarString : public TBBaseString<N, 0> {
public:
    // Size of the stream buffer: a length byte, up to 255 bytes and room to spare.
    static constexpr uint32_t IOBufferSize = 257;

    TBVarString() = default;
    TBVarString(const TBVarString& Other) : TBBaseString<N, 0>(Other) {}
    TBVarString& operator=(const TBVarString& Other) {
        TBBaseString<N, 0>::operator=(Other);
        return *this;
    }
    ~TBVarString() override { FreeIOBuffer(); }

    // "TBVarString<N>".
    UnicodeString GetTypeName() const override { return Platform::Format(u"TBVarString<%d>", N); }
    int32_t GetValueKind() const override { return bvkStreamString; }
    // With the wide flag and a capacity of at most 127 nothing is cut (the wide form keeps up to
    // 127 units); otherwise as the base.
    bool Truncate(bool Wide) override {
        if (Wide && 2 * N <= 255)
            return false;
        return TBBaseString<N, 0>::Truncate(Wide);
    }
    // Fills a buffer with the length byte and the text of the chosen form and answers it: the
    // caller's scratch run when it holds IOBufferSize bytes, else the string's own buffer, which
    // lives until UnlockIOBuffer.
    uint8_t* LockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t* Status, uint8_t* Scratch,
                          uint32_t ScratchSize) override;
    // When reading, the text becomes the units or bytes that the length byte counts; then the
    // buffer is freed and the text cut. Without a LockIOBuffer before, it throws.
    void UnlockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t Status, bool Reading, uint8_t* Buffer) override;
    int32_t GetIOSize(TBlockFilter*, bool) const override { return -1; }

private:
    // The stream buffer between LockIOBuffer and UnlockIOBuffer, 0 otherwise: the filter's scratch
    // run when it is large enough and at an even address, else a buffer of the string's own, whose
    // address is kept with its lowest bit set (the allocator's blocks are aligned). One word, since
    // every string of a large project carries it.
    uintptr_t FIO = 0;

    static constexpr uintptr_t OwnBufferBit = 1;
    uint8_t* IOBuffer() const noexcept { return reinterpret_cast<uint8_t*>(FIO & ~OwnBufferBit); }
    void FreeIOBuffer() noexcept {
        if ((FIO & OwnBufferBit) != 0)
            delete[] IOBuffer();
        FIO = 0;
    }
};

// ---------------------------------------------------------------------------------------------
// Definitions

template <int N, int F>
int32_t TBBaseString<N, F>::AsInteger() {
    uint32_t Value = 0;
    if (!ParseHexNumText(FText, Value))
        return INT32_MIN;
    return static_cast<int32_t>(Value);
}

template <int N, int F>
void TBBaseString<N, F>::SetFromWide(const char16_t* Chars, uint32_t Count) {
    if (Chars == nullptr && Count > 0)
        throw Platform::Exception(u"TBBaseString::SetFromWide: no characters");
    FText.assign(Chars != nullptr ? Chars : u"", Count);
    Truncate(false);
}

template <int N, int F>
void TBBaseString<N, F>::SetFromAnsi(const char* Chars, uint32_t Count) {
    if (Chars == nullptr && Count > 0)
        throw Platform::Exception(u"TBBaseString::SetFromAnsi: no characters");
    FText = Platform::Cp1252ToUtf16(std::string_view(Chars != nullptr ? Chars : "", Count));
    Truncate(false);
}

template <int N, int F>
AnsiString TBBaseString<N, F>::GetAnsiText() const {
    AnsiString Text;
    return Vaqutil_ns::StrToAnsi1252(Text, FText);
}

template <int N, int F>
uint8_t* TBBaseString<N, F>::LockIOBuffer(TBlockFilter*, bool, uint8_t*, uint8_t*, uint32_t) {
    throw Platform::Exception(Platform::Format(u"%s has no stream form", GetTypeName()));
}

template <int N, int F>
void TBBaseString<N, F>::UnlockIOBuffer(TBlockFilter*, bool, uint8_t, bool, uint8_t*) {
    throw Platform::Exception(Platform::Format(u"%s has no stream form", GetTypeName()));
}

template <int N, int F>
bool TBBaseString<N, F>::Truncate(bool) {
    const size_t Before = FText.size();
    if (FText.size() <= static_cast<size_t>(N)) {
        // Every stream of the text passes here: a look for a NUL unit that vectorises first.
        const char16_t* Units = FText.data();
        unsigned HasNul = 0;
        for (size_t I = 0; I < Before; ++I)
            HasNul |= Units[I] == 0;
        if (HasNul != 0)
            FText.resize(FText.find(u'\0'));
    } else {
        FText.resize(static_cast<size_t>(N));
    }
    return FText.size() != Before;
}

template <int N>
uint8_t* TBVarString<N>::LockIOBuffer(TBlockFilter*, bool Wide, uint8_t* Status, uint8_t* Scratch,
                                      uint32_t ScratchSize) {
    FreeIOBuffer();
    if (Scratch != nullptr && ScratchSize >= IOBufferSize &&
        (reinterpret_cast<uintptr_t>(Scratch) & OwnBufferBit) == 0) {
        FIO = reinterpret_cast<uintptr_t>(Scratch);
    } else {
        auto* Own = new uint8_t[IOBufferSize];
        static_assert(alignof(std::max_align_t) > 1, "the own buffer's address must be even");
        FIO = reinterpret_cast<uintptr_t>(Own) | OwnBufferBit;
    }
    uint8_t* IO = IOBuffer();
    if (Status != nullptr)
        *Status = 0;
    this->Truncate(Wide);
    const UnicodeString& Text = this->FText;
    if (Wide) {
        size_t Count = Text.size() < 127 ? Text.size() : 127;
        // Never store the first half of a surrogate pair without the second.
        if (Count < Text.size() && Count > 0 && Text[Count - 1] >= 0xD800 && Text[Count - 1] <= 0xDBFF &&
            Text[Count] >= 0xDC00 && Text[Count] <= 0xDFFF)
            --Count;
        IO[0] = static_cast<uint8_t>(2 * Count);
        for (size_t I = 0; I < Count; ++I) {
            IO[1 + 2 * I] = static_cast<uint8_t>(Text[I] & 0xFF);
            IO[2 + 2 * I] = static_cast<uint8_t>(Text[I] >> 8);
        }
    } else {
        // The length byte counts the bytes stored: a surrogate pair becomes one "?".
        IO[0] = static_cast<uint8_t>(Platform::Utf16ToCp1252(Text, reinterpret_cast<char*>(IO + 1), 255));
    }
    return IO;
}

template <int N>
void TBVarString<N>::UnlockIOBuffer(TBlockFilter*, bool Wide, uint8_t, bool Reading, uint8_t*) {
    if (FIO == 0)
        throw Platform::Exception(Platform::Format(u"%s: UnlockIOBuffer without LockIOBuffer", GetTypeName()));
    if (Reading) {
        const uint8_t* IO = IOBuffer();
        const size_t Bytes = IO[0];
        if (Wide) {
            this->FText.resize(Bytes / 2);
            for (size_t I = 0; I < this->FText.size(); ++I)
                this->FText[I] = static_cast<char16_t>(IO[1 + 2 * I] | (IO[2 + 2 * I] << 8));
        } else {
            Platform::Cp1252ToUtf16(std::string_view(reinterpret_cast<const char*>(IO + 1), Bytes), this->FText);
        }
    }
    FreeIOBuffer();
    this->Truncate(Wide);
}

extern template class TBBaseString<1, 0>;
extern template class TBBaseString<16, 0>;
extern template class TBBaseString<32, 0>;
extern template class TBBaseString<100, 0>;
extern template class TBBaseString<255, 0>;
extern template class TBVarString<1>;
extern template class TBVarString<16>;
extern template class TBVarString<100>;
extern template class TBVarString<255>;

} // namespace Bo_ns
