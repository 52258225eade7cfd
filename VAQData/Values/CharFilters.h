// Character filters: which characters a text value may hold, the process-wide filters and the host-or-IPv4 filter.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Bo_ns {

// Mask bits of the checks; a check applies when the caller's mask shares a bit with the filter's mode.
enum : uint32_t {
    cfmMask1 = 0x1,
    cfmMask2 = 0x2,
    cfmAll = 0x3, // ReplaceInvalid checks with both bits
};

class ICharFilter {
public:
    virtual ~ICharFilter() = default;
    // The filter's name; only shown in messages.
    virtual const char16_t* GetName() const = 0;
    virtual bool IsValidChar(char16_t Char, uint32_t Mask) const = 0;
    // True when every character up to the end (or the first zero) passes IsValidChar; an empty
    // text is valid.
    virtual bool IsValidText(std::u16string_view Text, uint32_t Mask) const = 0;
    // Overwrites every refused character (mask cfmAll) with the replacement in place; the text
    // keeps its length. True when anything was replaced.
    virtual bool ReplaceInvalid(std::u16string& Text, char16_t Replacement) const = 0;
};

// A filter by an optional list of allowed characters and a mode mask. Read-only after construction,
// so one filter serves every thread. Name and list are not owned: they must outlive the filter.
class TCharFilter : public ICharFilter {
public:
    // A null list accepts every character.
    constexpr TCharFilter(const char16_t* Name, uint32_t Mode, const char16_t* Allowed) noexcept
        : FName(Name), FAllowed(Allowed), FMode(Mode) {}
    ~TCharFilter() override = default;

    TCharFilter(const TCharFilter&) = delete;
    TCharFilter& operator=(const TCharFilter&) = delete;

    const char16_t* GetName() const override { return FName; }
    // True when the mask shares no bit with the mode, when there is no list, or when the
    // character (the terminating zero included) is in the list.
    bool IsValidChar(char16_t Char, uint32_t Mask) const override;
    bool IsValidText(std::u16string_view Text, uint32_t Mask) const override;
    bool ReplaceInvalid(std::u16string& Text, char16_t Replacement) const override;

    uint32_t GetMode() const noexcept { return FMode; }
    const char16_t* GetAllowed() const noexcept { return FAllowed; }

private:
    const char16_t* FName;
    const char16_t* FAllowed;
    uint32_t FMode;
};

class TCharFilter_IP4_FQDN_Data;

// Accepts a whole text that is a host name (labels of letters, digits and inner hyphens joined by
// dots, at most 253 characters, not made of digits and dots alone) or a dotted IPv4 address. The
// patterns are fixed, compiled once on first use and shared by all threads; each match has its own
// match data, so the filter serves any number of threads at once. Its IsValidChar accepts every
// character (it has no list).
class TCharFilter_IP4_FQDN : public TCharFilter {
public:
    TCharFilter_IP4_FQDN(const char16_t* Name, uint32_t Mode);
    ~TCharFilter_IP4_FQDN() override;

    // Ignores the mask. Throws Platform::Exception when the pattern engine fails (never for a
    // text that merely does not match).
    bool IsValidText(std::u16string_view Text, uint32_t Mask) const override;

    bool IsHostName(std::u16string_view Text) const;
    bool IsIP4Address(std::u16string_view Text) const;

private:
    std::unique_ptr<TCharFilter_IP4_FQDN_Data> FData;
};

// The process-wide filters, built by InitCharFilters and destroyed by the matching last
// DeinitCharFilters; null outside that span. A null filter where a filter is expected means
// CharFilterAllValid.
extern TCharFilter* CharFilterAllValid;
extern TCharFilter* CharFilterHostName;
extern TCharFilter* CharFilterHexDigits;
extern TCharFilter* CharFilterNumbers;
extern TCharFilter* CharFilterDecimal;
extern TCharFilter* CharFilterHostOrIP4;
extern TCharFilter* CharFilterFWCompliant;

// Counted start and end of the filters: only the first start builds them and only the matching
// last end destroys them. Thread-safe against each other; filters must not be in use at the end.
void InitCharFilters();
void DeinitCharFilters();

} // namespace Bo_ns
