// Type-safe printf-style formatter of the platform layer, for wide and narrow format texts.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

// One typed argument of a format call. Arguments are captured by value (numbers) or by view
// (texts); a view lives only for the call that captured it.
class TFormatArg {
public:
    enum class Kind : uint8_t { Signed, Unsigned, Float, NarrowChar, WideChar, NarrowText, WideText, Pointer };

    TFormatArg(bool v) noexcept : kind_(Kind::Signed), size_(1) { i_ = v ? 1 : 0; }
    TFormatArg(char v) noexcept : kind_(Kind::NarrowChar), size_(sizeof v) { i_ = static_cast<unsigned char>(v); }
    TFormatArg(char16_t v) noexcept : kind_(Kind::WideChar), size_(sizeof v) { i_ = v; }
    TFormatArg(signed char v) noexcept : kind_(Kind::Signed), size_(sizeof v) { i_ = v; }
    TFormatArg(unsigned char v) noexcept : kind_(Kind::Unsigned), size_(sizeof v) { u_ = v; }
    TFormatArg(short v) noexcept : kind_(Kind::Signed), size_(sizeof v) { i_ = v; }
    TFormatArg(unsigned short v) noexcept : kind_(Kind::Unsigned), size_(sizeof v) { u_ = v; }
    TFormatArg(int v) noexcept : kind_(Kind::Signed), size_(sizeof v) { i_ = v; }
    TFormatArg(unsigned v) noexcept : kind_(Kind::Unsigned), size_(sizeof v) { u_ = v; }
    TFormatArg(long v) noexcept : kind_(Kind::Signed), size_(sizeof v) { i_ = v; }
    TFormatArg(unsigned long v) noexcept : kind_(Kind::Unsigned), size_(sizeof v) { u_ = v; }
    TFormatArg(long long v) noexcept : kind_(Kind::Signed), size_(sizeof v) { i_ = v; }
    TFormatArg(unsigned long long v) noexcept : kind_(Kind::Unsigned), size_(sizeof v) { u_ = v; }
    TFormatArg(double v) noexcept : kind_(Kind::Float) { f_ = v; }
    TFormatArg(float v) noexcept : kind_(Kind::Float) { f_ = v; }
    TFormatArg(long double v) noexcept : kind_(Kind::Float) { f_ = static_cast<double>(v); }
    // Narrow texts are code page 1252 bytes; a null pointer prints as "(null)".
    TFormatArg(const char* v) noexcept : kind_(Kind::NarrowText) { SetNarrow(v); }
    TFormatArg(char* v) noexcept : TFormatArg(static_cast<const char*>(v)) {}
    // An empty view is an empty text, never a null one.
    TFormatArg(std::string_view v) noexcept : kind_(Kind::NarrowText) {
        n_ = v.data() ? v.data() : "";
        len_ = v.size();
    }
    TFormatArg(const std::string& v) noexcept : TFormatArg(std::string_view(v)) {}
    TFormatArg(const char16_t* v) noexcept : kind_(Kind::WideText) { SetWide(v); }
    TFormatArg(char16_t* v) noexcept : TFormatArg(static_cast<const char16_t*>(v)) {}
    TFormatArg(std::u16string_view v) noexcept : kind_(Kind::WideText) {
        w_ = v.data() ? v.data() : u"";
        len_ = v.size();
    }
    TFormatArg(const std::u16string& v) noexcept : TFormatArg(std::u16string_view(v)) {}
    TFormatArg(std::nullptr_t) noexcept : kind_(Kind::Pointer) { p_ = nullptr; }
    // Any other object pointer prints with %p.
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, char16_t>)
        TFormatArg(T* v)
    noexcept : kind_(Kind::Pointer) { p_ = const_cast<const void*>(static_cast<const volatile void*>(v)); }
    // Enumerations print as their number.
    template <class E>
    requires std::is_enum_v<E> TFormatArg(E v)
    noexcept : TFormatArg(static_cast<std::underlying_type_t<E>>(v)) {}

    Kind kind() const noexcept { return kind_; }
    // Size in bytes of the number or character as the caller passed it (0 for other kinds).
    unsigned Size() const noexcept { return size_; }
    int64_t AsSigned() const noexcept { return i_; }
    uint64_t AsUnsigned() const noexcept { return u_; }
    double AsFloat() const noexcept { return f_; }
    const void* AsPointer() const noexcept { return p_; }
    std::string_view AsNarrow() const noexcept { return {n_, len_}; }
    std::u16string_view AsWide() const noexcept { return {w_, len_}; }
    bool IsNullText() const noexcept { return (kind_ == Kind::NarrowText || kind_ == Kind::WideText) && !n_ && !w_; }

private:
    void SetNarrow(const char* v) noexcept {
        n_ = v;
        len_ = v ? std::char_traits<char>::length(v) : 0;
    }
    void SetWide(const char16_t* v) noexcept {
        w_ = v;
        len_ = v ? std::char_traits<char16_t>::length(v) : 0;
    }

    Kind kind_;
    uint8_t size_ = 0;
    union {
        int64_t i_;
        uint64_t u_;
        double f_;
        const void* p_;
    };
    const char* n_ = nullptr;
    const char16_t* w_ = nullptr;
    size_t len_ = 0;
};

using TFormatArgs = std::span<const TFormatArg>;

// Formats the wide format text. "%s" and "%S" both take any text; in a wide format "%s" names a
// wide and "%S" a narrow argument, and a narrow text is widened from code page 1252. A missing
// argument, or one whose kind does not fit the conversion (a text for "%d", a number for "%s"),
// writes a visible marker "<?%d?>" in place of the conversion; surplus arguments are ignored.
UnicodeString FormatArgs(std::u16string_view format, TFormatArgs args);
// The narrow form: "%s" names a narrow and "%S" a wide argument; wide text becomes code page 1252.
AnsiString FormatArgs(std::string_view format, TFormatArgs args);

// Writes at most capacity - 1 units and a terminating zero into buffer (capacity >= 1); returns the
// number of units written without the terminator. A longer result is cut.
size_t FormatArgsTo(char16_t* buffer, size_t capacity, std::u16string_view format, TFormatArgs args);

template <class... A>
UnicodeString Format(std::u16string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatArgs(format, TFormatArgs{});
    } else {
        const TFormatArg list[] = {TFormatArg(args)...};
        return FormatArgs(format, TFormatArgs(list, sizeof...(A)));
    }
}

template <class... A>
AnsiString Format(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatArgs(format, TFormatArgs{});
    } else {
        const TFormatArg list[] = {TFormatArg(args)...};
        return FormatArgs(format, TFormatArgs(list, sizeof...(A)));
    }
}

} // namespace Platform
