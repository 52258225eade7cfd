// Tests of the text-encoding objects: their byte-order marks and the byte form of a text.
#include "Platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace textencodingtests {

using Platform::TEncoding;

TEST(TextEncoding, PreamblesAndBytes) {
    const struct {
        const TEncoding* encoding;
        std::string preamble;
        std::string bytes; // of u"A\u00E9\u20AC"
    } cases[] = {
        {TEncoding::ANSI(), "", "A\xE9\x80"},
        {TEncoding::UTF8(), "\xEF\xBB\xBF", "A\xC3\xA9\xE2\x82\xAC"},
        {TEncoding::Unicode(), "\xFF\xFE", std::string("A\0\xE9\0\xAC\x20", 6)},
        {TEncoding::BigEndianUnicode(), "\xFE\xFF", std::string("\0A\0\xE9\x20\xAC", 6)},
    };
    for (const auto& c : cases) {
        const auto p = c.encoding->GetPreamble();
        EXPECT_EQ(std::string(p.begin(), p.end()), c.preamble);
        EXPECT_EQ(c.encoding->GetBytes(u"A\u00E9\u20AC"), c.bytes);
    }
    EXPECT_EQ(TEncoding::UTF8(), TEncoding::UTF8());
    EXPECT_EQ(TEncoding::ANSI()->GetBytes(u"\u4E2D"), "?");
}

} // namespace textencodingtests
