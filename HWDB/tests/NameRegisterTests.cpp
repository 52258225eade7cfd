// Tests of the register of normalised names: random work against a plain map, and readers while a writer grows it.
#include "HWDB/Core/HWNameRegister.h"

#include "Platform/UnicodeString.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace nameregistertests {

using Hwinfo_ns::THWNameRegister;

namespace {

// A name of random length over letters of both cases, digits, '$', '_', '.' and a few units
// beyond ASCII (with and without a case partner).
UnicodeString RandomName(std::mt19937& Random) {
    static const char16_t Units[] = u"aAbBzZ09$_.\u00E4\u00C4\u00DF\u0446\u4E2D";
    const size_t Length = std::uniform_int_distribution<size_t>(0, 150)(Random);
    UnicodeString Name;
    for (size_t I = 0; I < Length; ++I)
        Name += Units[std::uniform_int_distribution<size_t>(0, std::size(Units) - 2)(Random)];
    return Name;
}

// The plain normalisation: leading '$' removed, then upper-cased by the fixed case table.
UnicodeString Plain(const UnicodeString& Name) {
    size_t Start = 0;
    while (Start < Name.size() && Name[Start] == u'$')
        ++Start;
    return UnicodeString(Name.substr(Start)).UpperCase();
}

} // namespace

TEST(NameRegister, AgreesWithAPlainMapThroughRandomWork) {
    std::mt19937 random(7);
    THWNameRegister reg;
    std::map<UnicodeString, uint32_t> plain;
    std::vector<UnicodeString> known;
    for (int step = 0; step < 20000; ++step) {
        const int action = std::uniform_int_distribution<int>(0, 3)(random);
        // A registered name in another spelling (case of each letter, extra '$'), or a new name.
        UnicodeString name = known.empty() || action == 0 ? RandomName(random) : known[random() % known.size()];
        if (action == 1)
            name = u"$" + UnicodeString(name).LowerCase();
        std::u16string normalised;
        const uint64_t tableHash = THWNameRegister::Normalise(name, normalised);
        ASSERT_EQ(UnicodeString(normalised), Plain(name));
        ASSERT_EQ(tableHash, THWNameRegister::TableHash(normalised));
        if (action == 0 || action == 3) {
            const uint32_t hash = static_cast<uint32_t>(random());
            reg.Set(normalised, hash);
            plain[Plain(name)] = hash;
            known.push_back(name);
        }
        uint32_t found = 0;
        const auto expected = plain.find(Plain(name));
        ASSERT_EQ(reg.Find(name, found), expected != plain.end()) << step;
        if (expected != plain.end()) {
            ASSERT_EQ(found, expected->second) << step;
        }
    }
    EXPECT_EQ(reg.Size(), plain.size());
    // Names that differ from a registered one in one unit, or only in length, are not found.
    uint32_t found = 0;
    reg.Set(u"ABCDEFGH", 1);
    for (const char16_t* other : {u"ABCDEFG", u"ABCDEFGHI", u"ABCDEFGX", u"XBCDEFGH", u"ABCDEFGH\u00C4"})
        EXPECT_FALSE(reg.Find(other, found)) << UnicodeString(other).ToUtf8();
}

// Lookups compare whole words up to the end of the name's last word: the units after a
// registered name must not take part, even when its memory held other bytes before.
TEST(NameRegister, NamesOfEveryLengthAreFoundOverReusedMemory) {
    {
        // Freed memory full of ones, which the register's first blocks may reuse.
        std::vector<std::unique_ptr<uint64_t[]>> dirty;
        for (int k = 0; k < 4; ++k) {
            dirty.push_back(std::make_unique<uint64_t[]>(4096));
            std::fill_n(dirty.back().get(), 4096, ~uint64_t{0});
        }
    }
    THWNameRegister reg;
    std::vector<UnicodeString> names;
    for (size_t length = 0; length <= 13; ++length) {
        UnicodeString name;
        for (size_t i = 0; i < length; ++i)
            name += static_cast<char16_t>(u'A' + i);
        reg.Set(name, static_cast<uint32_t>(100 + length));
        names.push_back(name);
    }
    for (size_t length = 0; length < names.size(); ++length) {
        const UnicodeString& name = names[length];
        uint32_t found = 0;
        EXPECT_TRUE(reg.Find(u"$" + UnicodeString(name).LowerCase(), found)) << length;
        EXPECT_EQ(found, 100 + length);
        if (length == 0)
            continue;
        // One unit changed at the end, and a trailing zero unit, are other names.
        UnicodeString last = name;
        last.back() = u'Z';
        EXPECT_FALSE(reg.Find(last, found)) << length;
        UnicodeString zero = name;
        zero += u'\0';
        EXPECT_FALSE(reg.Find(zero, found)) << length;
    }
}

TEST(NameRegister, ReadersFindEveryPublishedNameWhileTheTableGrows) {
    vaqtest::TWatchdog watchdog;
    THWNameRegister reg;
    constexpr int Names = 5000;
    std::vector<UnicodeString> names;
    for (int i = 0; i < Names; ++i)
        names.push_back(UnicodeString::FromUtf8("Part.Name_" + std::to_string(i)));
    std::atomic<int> published{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (published.load(std::memory_order_acquire) < Names) {
                const int upTo = published.load(std::memory_order_acquire);
                for (int i = 0; i < upTo; i += 37) {
                    uint32_t found = 0;
                    if (!reg.Find(names[i], found) || found != static_cast<uint32_t>(i))
                        wrong.fetch_add(1);
                }
            }
        });
    }
    for (int i = 0; i < Names; ++i) {
        std::u16string normalised;
        THWNameRegister::Normalise(names[i], normalised);
        reg.Set(normalised, static_cast<uint32_t>(i));
        published.store(i + 1, std::memory_order_release);
    }
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(NameRegister, SameUpperAgreesWithThePlainCompare) {
    // Texts of every length around the word size, compared with their plain upper-casing and
    // with that upper-casing changed in one unit (first, inside the last word, last).
    std::mt19937 random(11);
    static const char16_t Units[] = u"aAbBzZ09_.`{@[\u00E4\u00C4\u00DF\u0446";
    for (int round = 0; round < 4000; ++round) {
        const size_t length = std::uniform_int_distribution<size_t>(0, 13)(random);
        UnicodeString text;
        for (size_t i = 0; i < length; ++i)
            text += Units[std::uniform_int_distribution<size_t>(0, std::size(Units) - 2)(random)];
        const UnicodeString upper = text.UpperCase();
        ASSERT_TRUE(Hwinfo_ns::HWSameUpper(upper, text)) << text.ToUtf8();
        ASSERT_FALSE(Hwinfo_ns::HWSameUpper(upper + u"A", text)) << text.ToUtf8();
        if (length == 0)
            continue;
        for (size_t at : {size_t{0}, length > 2 ? length - 2 : 0, length - 1}) {
            UnicodeString other = upper;
            other[at] = other[at] == u'Q' ? u'R' : u'Q';
            ASSERT_EQ(Hwinfo_ns::HWSameUpper(other, text), other == upper) << text.ToUtf8() << " at " << at;
        }
        // Lower-case letters stored are never matched: the stored side is taken as it is.
        if (text != upper) {
            ASSERT_FALSE(Hwinfo_ns::HWSameUpper(text, text)) << text.ToUtf8();
        }
    }
}

} // namespace nameregistertests
