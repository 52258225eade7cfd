// Tests of the string hashes, the hash register, the string lists and the language switch.
#include "HWDB/tests/HWDBTestSupport.h"

// This file's own names, apart from those of the other test files built with it.
namespace stringhashtests {

using namespace hwdbtest;

TEST_F(THWDBTest, StringHashesNormaliseAndRegisterTheirNames) {
    EXPECT_EQ(db->StrToHash(u"$$abc"), 0x9F8FF41Au);
    EXPECT_EQ(db->StrToHash(u"ABC"), 0x9F8FF41Au);
    EXPECT_EQ(db->StrToHash(u"abc"), 0x9F8FF41Au);
    EXPECT_EQ(db->HashToStr(0x9F8FF41A), u"ABC");
    EXPECT_EQ(db->StrToHash(u""), 3523407757u);
    EXPECT_EQ(db->StrToHash(u"$$"), 3523407757u);
    EXPECT_EQ(db->HashToStr(3523407757u), u"");
    // Non-ASCII letters go through the fixed case table.
    EXPECT_EQ(db->StrToHash(u"\u00E4"), 0xEE4F00B5u);
    EXPECT_EQ(db->StrToHash(u"\u00C4"), 0xEE4F00B5u);
    EXPECT_EQ(db->StrToHash(u"PARTTYPE.CORE"), 0x514A5993u);
    EXPECT_EQ(db->HashToStr(0x12), u"Unknown String Hash: 00000012");
    // A registered pair is taken as given, whatever the CRC of the name.
    db->HashStrRegister(5, u"$foo");
    EXPECT_EQ(db->HashToStr(5), u"FOO");
    EXPECT_EQ(db->StrToHash(u"foo"), 5u);
    // The pure hash agrees with the database's, for every UTF-16 unit.
    EXPECT_EQ(HWStringHash(u"$PartType.Core"), 0x514A5993u);
    int differing = 0;
    for (uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
        const UnicodeString name(1, static_cast<char16_t>(unit));
        if (db->StrToHash(u"x" + name) != HWStringHash(u"x" + name))
            ++differing;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(THWDBTest, LanguageSwitchPicksTheNamedListOrTheFirst) {
    EXPECT_TRUE(db->SwitchLanguage(u"Deutsch"));
    EXPECT_EQ(db->GetCurrentStringList(), nullptr);
    EXPECT_EQ(LogCount(u"HWDB Switching Language to 'Deutsch', Result: '(NULL - no table)' Success(1)"), 1u);
    // No list at all: nothing found, the text itself, the registered name.
    EXPECT_FALSE(db->HasString(HWStringHash(u"FADER")));
    EXPECT_EQ(db->GetLangString(u"$Fader"), u"$Fader");
    db->StrToHash(u"Fader");
    EXPECT_EQ(db->GetStringByID(HWStringHash(u"FADER")), u"FADER");

    THWStringList* english = db->AddStringList(u"ENGLISH");
    THWStringList* german = db->AddStringList(u"DEUTSCH");
    ASSERT_NE(english, nullptr);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(english->GetID(), 1u);
    EXPECT_EQ(german->GetID(), 2u);
    EXPECT_EQ(db->AddStringList(u"deutsch"), german);
    german->SetString(u"Fader *", u"Regler *");
    german->SetString(u"$Mute", u"Stumm");

    EXPECT_TRUE(db->SwitchLanguage(u"Deutsch"));
    EXPECT_EQ(db->GetCurrentStringList(), german);
    EXPECT_FALSE(db->SwitchLanguage(u"Francais"));
    EXPECT_EQ(db->GetCurrentStringList(), english);
    EXPECT_EQ(LogCount(u"HWDB Switching Language to 'Francais', Result: 'ENGLISH' Success(0)"), 1u);
    EXPECT_FALSE(db->SwitchLanguage(u""));
    EXPECT_EQ(LogCount(u"HWDB Switching Language to '(Default)', Result: 'ENGLISH' Success(0)"), 1u);

    ASSERT_TRUE(db->SwitchLanguage(u"DEUTSCH"));
    EXPECT_TRUE(db->HasString(HWStringHash(u"mute")));
    EXPECT_EQ(db->GetLangString(u"mute"), u"Stumm");
    EXPECT_EQ(db->GetLangString(u"$unknown text"), u"$unknown text");
    EXPECT_EQ(db->GetStringByID(HWStringHash(u"MUTE")), u"Stumm");
    // Only the pattern has a translation: it is returned as stored, "*" kept.
    EXPECT_EQ(db->TranslateText(u"Fader 12", u"12"), u"Regler *");
    EXPECT_EQ(db->TranslateText(u"Fader 12", u""), u"Fader 12");
    EXPECT_EQ(db->TranslateText(u"Knob 12", u"12"), u"Knob 12");
    EXPECT_EQ(db->AsLanguageProvider()->TranslateText(u"Mute", u"x"), u"Stumm");
}

TEST_F(THWDBTest, StringListIDsStayWithinOneTo255) {
    for (int i = 0; i < 255; ++i)
        ASSERT_NE(db->AddStringList(UnicodeString(u"L") + UnicodeString::FromUtf8(std::to_string(i))), nullptr);
    EXPECT_EQ(db->AddStringList(u"one too many"), nullptr);
    uint32_t highest = 0;
    for (uint32_t i = 0; i < db->GetStringLists()->Size(); ++i)
        highest = std::max(highest, db->GetStringLists()->GetByIndex(i)->GetID());
    EXPECT_EQ(highest, 255u);
}

} // namespace stringhashtests
