// Character filters: list checks, the host-or-IPv4 patterns on PCRE2 and the counted start and end of the process-wide
// filters.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "VAQData/Values/CharFilters.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"

#include <pcre2.h>

#include <mutex>

namespace Bo_ns {

// ---- TCharFilter ----

bool TCharFilter::IsValidChar(char16_t Char, uint32_t Mask) const {
    if ((Mask & FMode) == 0 || FAllowed == nullptr)
        return true;
    if (Char == 0)
        return true;
    for (const char16_t* p = FAllowed; *p != 0; ++p)
        if (*p == Char)
            return true;
    return false;
}

bool TCharFilter::IsValidText(std::u16string_view Text, uint32_t Mask) const {
    for (char16_t c : Text) {
        if (c == 0)
            break;
        if (!IsValidChar(c, Mask))
            return false;
    }
    return true;
}

bool TCharFilter::ReplaceInvalid(std::u16string& Text, char16_t Replacement) const {
    bool replaced = false;
    for (char16_t& c : Text)
        if (!IsValidChar(c, cfmAll)) {
            c = Replacement;
            replaced = true;
        }
    return replaced;
}

// ---- TCharFilter_IP4_FQDN ----

namespace {

// A dotted IPv4 address: four decimal numbers of 0 to 255, the first without leading zeros.
constexpr char16_t IP4Pattern[] = u"^([1][0-9][0-9]|[2][0-4][0-9]|[2][5][0-5]|[1-9][0-9]|[1-9]|[0])"
                                  u"\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?|[0])"
                                  u"\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?|[0])"
                                  u"\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?|[0])$";

// A host name: labels of 1 to 63 letters, digits and inner hyphens joined by dots, 253 characters
// at most; digits and dots alone are an address, never a host name.
constexpr char16_t HostPattern[] = u"^(?=.{1,253}$)(?![0-9.]+$)"
                                   u"([a-zA-Z0-9]|[a-zA-Z0-9][a-zA-Z0-9-]{0,61}[a-zA-Z0-9])"
                                   u"(\\.([a-zA-Z0-9]|[a-zA-Z0-9][a-zA-Z0-9-]{0,61}[a-zA-Z0-9]))*$";

// One compiled pattern. Compiled code is read-only after compiling and is shared by all threads.
class TPattern {
public:
    explicit TPattern(const char16_t* Pattern) : FPattern(Pattern) {}
    ~TPattern() {
        if (FCode)
            pcre2_code_free(FCode);
    }
    TPattern(const TPattern&) = delete;
    TPattern& operator=(const TPattern&) = delete;

    // True when the whole text matches (the patterns are anchored at both ends).
    bool Matches(std::u16string_view Text) {
        std::call_once(FOnce, [this] { Compile(); });
        pcre2_match_data* match = pcre2_match_data_create_from_pattern(FCode, nullptr);
        if (!match)
            throw Platform::Exception(u"Character filter: out of memory for a pattern match");
        const int rc = pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(Text.data()), Text.size(), 0, 0, match, nullptr);
        pcre2_match_data_free(match);
        if (rc >= 0)
            return true;
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        throw Platform::Exception(Platform::Format(u"Character filter: pattern match failed (%s)", ErrorText(rc)));
    }

private:
    static UnicodeString ErrorText(int Code) {
        PCRE2_UCHAR buffer[256];
        const int n = pcre2_get_error_message(Code, buffer, sizeof buffer / sizeof buffer[0]);
        if (n < 0)
            return Platform::Format(u"error %d", Code);
        return UnicodeString(reinterpret_cast<const char16_t*>(buffer), size_t(n));
    }

    void Compile() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // The dollar matches only at the very end, not before a final line feed.
        FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(FPattern), PCRE2_ZERO_TERMINATED, PCRE2_DOLLAR_ENDONLY,
                              &error, &offset, nullptr);
        if (!FCode)
            throw Platform::Exception(Platform::Format(u"Character filter: pattern does not compile at %d (%s)",
                                                       int(offset), ErrorText(error)));
    }

    const char16_t* FPattern;
    std::once_flag FOnce;
    pcre2_code* FCode = nullptr;
};

} // namespace

class TCharFilter_IP4_FQDN_Data {
public:
    TPattern IP4{IP4Pattern};
    TPattern Host{HostPattern};
};

TCharFilter_IP4_FQDN::TCharFilter_IP4_FQDN(const char16_t* Name, uint32_t Mode)
    : TCharFilter(Name, Mode, nullptr), FData(std::make_unique<TCharFilter_IP4_FQDN_Data>()) {}

TCharFilter_IP4_FQDN::~TCharFilter_IP4_FQDN() = default;

bool TCharFilter_IP4_FQDN::IsHostName(std::u16string_view Text) const {
    return FData->Host.Matches(Text);
}

bool TCharFilter_IP4_FQDN::IsIP4Address(std::u16string_view Text) const {
    return FData->IP4.Matches(Text);
}

bool TCharFilter_IP4_FQDN::IsValidText(std::u16string_view Text, uint32_t) const {
    return IsHostName(Text) || IsIP4Address(Text);
}

// ---- the process-wide filters ----

namespace {

constexpr char16_t HostNameChars[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_+-";
constexpr char16_t HexDigitChars[] = u"ABCDEFabcdef0123456789";
constexpr char16_t NumberChars[] = u"0123456789";
constexpr char16_t DecimalChars[] = u"0123456789.";
// Printable ASCII without the grave accent, then the letters and signs the firmware displays.
constexpr char16_t FWCompliantChars[] =
    u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_abcdefghijklmnopqrstuvwxyz{|}~"
    u"\u00D8\u00F8\u007F\u00E0\u00F2\u00F9\u00EA\u00C9\u00E9\u00E8\u00C5\u00E5\u00C4\u00E4\u00D6\u00F6\u00DC"
    u"\u00FC\u00DF\u00A3\u00BF\u00C6\u00E6\u00A5\u00F1\u00E7";
static_assert(sizeof FWCompliantChars / sizeof FWCompliantChars[0] == 121, "the firmware allows 120 characters");

std::mutex FiltersLock;
int FiltersStarted = 0;

} // namespace

TCharFilter* CharFilterAllValid = nullptr;
TCharFilter* CharFilterHostName = nullptr;
TCharFilter* CharFilterHexDigits = nullptr;
TCharFilter* CharFilterNumbers = nullptr;
TCharFilter* CharFilterDecimal = nullptr;
TCharFilter* CharFilterHostOrIP4 = nullptr;
TCharFilter* CharFilterFWCompliant = nullptr;

void InitCharFilters() {
    std::lock_guard guard(FiltersLock);
    if (FiltersStarted++ > 0)
        return;
    // The hexadecimal and decimal filters carry their neighbours' names, as the files know them.
    CharFilterAllValid = new TCharFilter(u"CharsAllValid", 0, nullptr);
    CharFilterHostName = new TCharFilter(u"CharsHostName", 3, HostNameChars);
    CharFilterHexDigits = new TCharFilter(u"CharsHostName", 3, HexDigitChars);
    CharFilterNumbers = new TCharFilter(u"CharsNumbers", 3, NumberChars);
    CharFilterDecimal = new TCharFilter(u"CharsNumbers", 3, DecimalChars);
    CharFilterHostOrIP4 = new TCharFilter_IP4_FQDN(u"ValidateFQDN_IP4_Addr", 3);
    CharFilterFWCompliant = new TCharFilter(u"CharsFWCompliant", 2, FWCompliantChars);
}

void DeinitCharFilters() {
    std::lock_guard guard(FiltersLock);
    if (FiltersStarted == 0 || --FiltersStarted > 0)
        return;
    TCharFilter** filters[] = {&CharFilterFWCompliant, &CharFilterHostOrIP4, &CharFilterDecimal, &CharFilterNumbers,
                               &CharFilterHexDigits,   &CharFilterHostName,  &CharFilterAllValid};
    for (TCharFilter** filter : filters) {
        delete *filter;
        *filter = nullptr;
    }
}

} // namespace Bo_ns
