// Tests of the password value: the bit-exact MD5 fold, checks, the number's forms and the class identity.
#include "VAQData/Values/Password.h"

#include "Platform/Encoding.h"
#include "TestSupport/RecordingFilter.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the other test files built with it.
namespace passwordtests {

using namespace Bo_ns;

namespace {

// Files and devices hold these numbers: the fold must never change.
TEST(Password, FoldIsBitExact) {
    struct Case {
        std::u16string_view text;
        uint64_t number;
    };
    const Case cases[] = {
        {u"", 0x7AF0F86341859D3Dull},
        {u"abc", 0xC2303314E56F9746ull},
        {u"password", 0x4FAA25E2E5EBCE42ull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<uint64_t>(DerivePasswordNumber(c.text)), c.number) << Platform::Utf16ToUtf8(c.text);
        TPassword value;
        EXPECT_EQ(static_cast<uint64_t>(value.SetPassword(c.text)), c.number);
        EXPECT_EQ(static_cast<uint64_t>(value.GetValue()), c.number);
    }
}

TEST(Password, TextsThatMeetInCodePage1252DeriveOneNumber) {
    // Characters the code page lacks all become "?"; a surrogate pair is one character.
    EXPECT_EQ(DerivePasswordNumber(u"a\u4E00b"), DerivePasswordNumber(u"a?b"));
    EXPECT_EQ(DerivePasswordNumber(u"a\u4E8Cb"), DerivePasswordNumber(u"a\u4E00b"));
    EXPECT_EQ(DerivePasswordNumber(u"a\U0001F600b"), DerivePasswordNumber(u"a?b"));
    // Code page 1252 characters keep their own byte: the euro sign is 0x80, not "?".
    EXPECT_NE(DerivePasswordNumber(u"\u20AC"), DerivePasswordNumber(u"?"));
    EXPECT_EQ(DerivePasswordNumber(u"\u00E9t\u00E9"), DerivePasswordNumber(u"\u00E9t\u00E9"));
}

TEST(Password, CheckComparesTheWholeNumber) {
    TPassword value;
    EXPECT_EQ(value.GetValue(), 0);
    EXPECT_FALSE(value.CheckPassword(u""));
    EXPECT_FALSE(value.CheckPassword(u"secret"));
    value.SetPassword(u"secret");
    const int64_t stored = value.GetValue();
    value.SetPassword(u"secret");
    EXPECT_EQ(value.GetValue(), stored);
    EXPECT_TRUE(value.CheckPassword(u"secret"));
    EXPECT_FALSE(value.CheckPassword(u"Secret"));
    EXPECT_FALSE(value.CheckPassword(u"secret "));
    // A number that differs in one bit only is refused.
    value.SetValue(stored ^ 1);
    EXPECT_FALSE(value.CheckPassword(u"secret"));
    value.SetValue(stored ^ INT64_MIN);
    EXPECT_FALSE(value.CheckPassword(u"secret"));
}

TEST(Password, ShownAndStoredAsASixtyFourBitNumber) {
    TPassword value;
    value.SetPassword(u"abc");
    EXPECT_EQ(value.GetText(), u"0xC2303314E56F9746");
    UnicodeString text;
    value.GetAsText(text, false);
    EXPECT_EQ(text, u"0xC2303314E56F9746");
    EXPECT_EQ(value.GetValueKind(), bvkPassword);
    EXPECT_EQ(value.GetTypeName(), u"__int64");
    EXPECT_EQ(value.GetIOSize(nullptr, false), 8);

    vaqtest::TRecordingFilter writer(bfsWriting);
    uint8_t scratch[8];
    uint8_t status = 0;
    uint8_t* bytes = value.LockIOBuffer(&writer, false, &status, scratch, sizeof scratch);
    const uint8_t expected[8] = {0xC2, 0x30, 0x33, 0x14, 0xE5, 0x6F, 0x97, 0x46};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 8));
    value.UnlockIOBuffer(&writer, false, status, false, bytes);

    TPassword back;
    vaqtest::TRecordingFilter reader(bfsReading);
    uint8_t* into = back.LockIOBuffer(&reader, false, &status, scratch, sizeof scratch);
    std::memcpy(into, expected, 8);
    back.UnlockIOBuffer(&reader, false, status, true, into);
    EXPECT_TRUE(back.CheckPassword(u"abc"));

    // The text form reads back to the same number.
    TPassword parsed;
    EXPECT_TRUE(parsed.SetAsText(u"0xC2303314E56F9746"));
    EXPECT_TRUE(parsed.CheckPassword(u"abc"));
    EXPECT_FALSE(parsed.SetAsText(u"not a number"));
    EXPECT_TRUE(parsed.CheckPassword(u"abc"));
}

TEST(Password, AssignAndClone) {
    TPassword source;
    source.SetPassword(u"pw");
    TPassword target;
    EXPECT_TRUE(target.Assign(&source));
    EXPECT_TRUE(target.CheckPassword(u"pw"));
    EXPECT_FALSE(target.Assign(&source)); // already equal
    TBVarString2 notAPassword(u"pw", 255, 0);
    EXPECT_FALSE(target.Assign(&notAPassword));
    EXPECT_TRUE(target.CheckPassword(u"pw"));
    EXPECT_TRUE(target.IsCloneable());
    EXPECT_TRUE(IsSameClassID(*target.GetClassInfo()->GetClassID(), ClassID_TPassword));

    TVAQClassBroker* broker = GetClassBroker();
    if (!broker->IsRegistered(&ClassID_TPassword))
        broker->Register(&ClassID_TPassword, &TPassword::Create, "Bo_ns::TPassword");
    std::unique_ptr<IVAQClass> clone(source.Clone(0));
    auto* copy = dynamic_cast<TPassword*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->GetValue(), source.GetValue());
}

} // namespace

} // namespace passwordtests
