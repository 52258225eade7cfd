// Text-encoding objects of the platform: the byte-order mark (preamble) and the byte form of a text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

// One text encoding. The four instances live for the whole process and are reached through the
// static accessors; callers hold them by pointer and never delete them.
class TEncoding {
public:
    enum class TKind : uint8_t { Ansi, Utf8, Utf16LE, Utf16BE };

    // The system's ANSI code page (code page 1252); it has no byte-order mark.
    static const TEncoding* ANSI() noexcept;
    static const TEncoding* UTF8() noexcept;
    // UTF-16 little-endian.
    static const TEncoding* Unicode() noexcept;
    static const TEncoding* BigEndianUnicode() noexcept;

    TKind Kind() const noexcept { return kind_; }
    // The byte-order mark that opens a text file of this encoding; empty when it has none.
    std::span<const uint8_t> GetPreamble() const noexcept { return {preamble_, preambleSize_}; }
    // The text in this encoding, without the preamble. Characters the ANSI code page lacks become
    // '?'; an unpaired surrogate becomes U+FFFD in UTF-8.
    std::string GetBytes(std::u16string_view text) const;

    TEncoding(const TEncoding&) = delete;
    TEncoding& operator=(const TEncoding&) = delete;

private:
    constexpr TEncoding(TKind kind, const uint8_t* preamble, size_t size) noexcept
        : kind_(kind), preamble_(preamble), preambleSize_(size) {}

    TKind kind_;
    const uint8_t* preamble_;
    size_t preambleSize_;
};

} // namespace Platform
