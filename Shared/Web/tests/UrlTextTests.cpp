// Tests of the URL texts: a token as a query value and the hosts a request may name.
#include "Shared/Web/UrlText.h"

#include <gtest/gtest.h>

namespace urltexttests {

using Vaqsvc_web::IsUrlHost;
using Vaqsvc_web::PercentEncode;

TEST(UrlText, TokensAreEncodedAndOnlyHostTextsPass) {
    EXPECT_EQ(PercentEncode(u"a&b c"), u"a%26b%20c");
    EXPECT_EQ(PercentEncode(u"A-z_0.9~\r\n?=/\u00e9"), u"A-z_0.9~%0D%0A%3F%3D%2F%C3%A9");
    for (const char16_t* Good : {u"127.0.0.1:8080", u"dev-1.local", u"[::1]:443", u"[fe80::1]"})
        EXPECT_TRUE(IsUrlHost(Good)) << UnicodeString(Good).ToUtf8();
    for (const char16_t* Bad : {u"", u"a/b", u"user@host", u"a b", u"[::1", u"[::1]x", u"h?x", u"h#x"})
        EXPECT_FALSE(IsUrlHost(Bad)) << UnicodeString(Bad).ToUtf8();
}

} // namespace urltexttests
