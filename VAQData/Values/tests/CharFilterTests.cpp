// Tests of the character filters: the process-wide table, list checks, replacement and the host-or-IPv4 filter.
#include "VAQData/Values/CharFilters.h"

#include "Platform/Encoding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace charfiltertests {

using namespace Bo_ns;

namespace {

class CharFilters : public ::testing::Test {
protected:
    void SetUp() override { InitCharFilters(); }
    void TearDown() override { DeinitCharFilters(); }
};

std::string Utf8(std::u16string_view s) {
    return Platform::Utf16ToUtf8(s);
}

TEST_F(CharFilters, TableOfTheProcessWideFilters) {
    struct Row {
        TCharFilter* filter;
        std::u16string_view name;
        uint32_t mode;
        const char16_t* allowed;
    };
    const Row rows[] = {
        {CharFilterAllValid, u"CharsAllValid", 0, nullptr},
        {CharFilterHostName, u"CharsHostName", 3, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_+-"},
        {CharFilterHexDigits, u"CharsHostName", 3, u"ABCDEFabcdef0123456789"},
        {CharFilterNumbers, u"CharsNumbers", 3, u"0123456789"},
        {CharFilterDecimal, u"CharsNumbers", 3, u"0123456789."},
        {CharFilterHostOrIP4, u"ValidateFQDN_IP4_Addr", 3, nullptr},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.filter, nullptr);
        EXPECT_EQ(std::u16string_view(r.filter->GetName()), r.name);
        EXPECT_EQ(r.filter->GetMode(), r.mode);
        if (r.allowed)
            EXPECT_EQ(std::u16string_view(r.filter->GetAllowed()), std::u16string_view(r.allowed));
        else
            EXPECT_EQ(r.filter->GetAllowed(), nullptr);
    }
    EXPECT_EQ(std::u16string_view(CharFilterFWCompliant->GetName()), u"CharsFWCompliant");
    EXPECT_EQ(CharFilterFWCompliant->GetMode(), 2u);
}

TEST_F(CharFilters, FWCompliantAllowsExactly120Characters) {
    int allowed = 0;
    for (uint32_t c = 1; c <= 0xFFFF; ++c)
        if (CharFilterFWCompliant->IsValidChar(static_cast<char16_t>(c), 2))
            ++allowed;
    EXPECT_EQ(allowed, 120);
    EXPECT_FALSE(CharFilterFWCompliant->IsValidChar(u'`', 2));
    EXPECT_FALSE(CharFilterFWCompliant->IsValidChar(u'`', 3));
    EXPECT_TRUE(CharFilterFWCompliant->IsValidChar(u'`', 1)); // mode 2 checks nothing for mask 1
    EXPECT_TRUE(CharFilterFWCompliant->IsValidChar(u'\u00E7', 3));
    EXPECT_TRUE(CharFilterFWCompliant->IsValidChar(u'\u007F', 3));
    EXPECT_FALSE(CharFilterFWCompliant->IsValidChar(u'\u00E1', 3));
}

TEST_F(CharFilters, ListChecksAndTexts) {
    for (uint32_t mask : {0u, 1u, 2u, 3u})
        for (char16_t c : {u'\0', u'a', u' ', u'`', u'\u20AC', u'\xD800'})
            EXPECT_TRUE(CharFilterAllValid->IsValidChar(c, mask));
    EXPECT_TRUE(CharFilterNumbers->IsValidChar(u'7', 1));
    EXPECT_FALSE(CharFilterNumbers->IsValidChar(u'a', 1));
    EXPECT_TRUE(CharFilterNumbers->IsValidChar(u'a', 0));  // no shared bit: no check
    EXPECT_TRUE(CharFilterNumbers->IsValidChar(u'\0', 3)); // the terminator counts as listed
    EXPECT_FALSE(CharFilterDecimal->IsValidChar(u',', 3));
    EXPECT_TRUE(CharFilterHexDigits->IsValidText(u"DEADbeef09", 3));
    EXPECT_FALSE(CharFilterHexDigits->IsValidText(u"DEADbeefG", 3));
    EXPECT_TRUE(CharFilterNumbers->IsValidText(u"", 3));
    EXPECT_TRUE(CharFilterNumbers->IsValidText(std::u16string_view(u"12\0ab", 5), 3)); // stops at the zero
}

TEST_F(CharFilters, ReplaceInvalidOverwritesInPlace) {
    std::u16string text = u"a b";
    EXPECT_TRUE(CharFilterHostName->ReplaceInvalid(text, u'_'));
    EXPECT_EQ(text, u"a_b");
    std::u16string fine = u"host-1";
    EXPECT_FALSE(CharFilterHostName->ReplaceInvalid(fine, u'_'));
    EXPECT_EQ(fine, u"host-1");
    std::u16string any = u"x `\u20AC";
    EXPECT_FALSE(CharFilterAllValid->ReplaceInvalid(any, u'_'));
    EXPECT_EQ(any, u"x `\u20AC");
    // FWCompliant replaces with both mask bits, so its mode-2 check applies.
    std::u16string grave = u"a`b\u00E1";
    EXPECT_TRUE(CharFilterFWCompliant->ReplaceInvalid(grave, u'?'));
    EXPECT_EQ(grave, u"a?b?");
}

// Mended: the host-or-IPv4 filter checks the whole text (anchored patterns, escaped dots), so it
// accepts real host names and dotted IPv4 addresses only.
TEST_F(CharFilters, HostOrIP4AcceptsWholeHostNamesAndAddressesOnly) {
    struct Case {
        std::u16string_view text;
        bool valid;
    };
    const std::u16string label63(63, u'a');
    const std::u16string label64(64, u'a');
    std::u16string long254;
    while (long254.size() < 254)
        long254 += u"abcdefghi.";
    long254.resize(254);
    long254.back() = u'x';
    const Case cases[] = {
        {u"192.168.0.1", true},
        {u"0.0.0.0", true},
        {u"255.255.255.255", true},
        {u"10.0.0.255", true},
        {u"console", true},
        {u"mixer-1.studio.example.com", true},
        {u"a", true},
        {u"1st.example", true},
        {label63, true},
        {label64, false},
        {long254, false},
        {u"", false},
        {u"hello world!x", false},
        {u"999.999.999.999", false},
        {u"256.1.1.1", false},
        {u"1.2.3", false},
        {u"1.2.3.4.5", false},
        {u"192x168x0x1", true}, // one host label, not an address
        {u"1x2x3x4", true},
        {u"192.168.0.1\n", false},
        {u"host\n", false},
        {u"-host", false},
        {u"host-", false},
        {u"host.", false},
        {u".host", false},
        {u"ho..st", false},
        {u"ho_st", false},
        {u"h\u00E9te", false},
        {u" host", false},
        {u"12345", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharFilterHostOrIP4->IsValidText(c.text, 0), c.valid) << Utf8(c.text);
    // It has no list: single characters all pass.
    EXPECT_TRUE(CharFilterHostOrIP4->IsValidChar(u'!', 3));
}

TEST_F(CharFilters, HostOrIP4ServesThreadsAtOnce) {
    // Patterns are compiled once and shared; every match has its own match data.
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 500; ++i) {
                if (!CharFilterHostOrIP4->IsValidText(u"10.1.2.3", 0) ||
                    CharFilterHostOrIP4->IsValidText(u"not a host", 0))
                    ++wrong;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(CharFiltersLifecycle, CountedStartAndEnd) {
    InitCharFilters();
    TCharFilter* first = CharFilterNumbers;
    InitCharFilters();
    EXPECT_EQ(CharFilterNumbers, first);
    DeinitCharFilters();
    EXPECT_EQ(CharFilterNumbers, first); // still one start open
    DeinitCharFilters();
    EXPECT_EQ(CharFilterNumbers, nullptr);
    DeinitCharFilters(); // an unmatched end does nothing
    EXPECT_EQ(CharFilterAllValid, nullptr);
}

} // namespace

} // namespace charfiltertests
