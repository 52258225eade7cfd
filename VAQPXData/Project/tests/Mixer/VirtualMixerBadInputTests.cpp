// Damaged streams of a virtual mixer, its PGM routing rules and a snapshot channel: missing or short values, named
// children missing, twice, unknown or out of order, lists longer or shorter than the model holds, and old EQ values
// outside the table; each read ends in a code or leaves a repaired object that can be written again.
#include "VAQPXData/Project/tests/Mixer/VirtualMixerTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQDSPData/DSPParamInfo.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Mixer/MixerSnapshot.h"
#include "VAQPXData/Mixer/PGMRoutingRule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace virtualmixerbadinputtests {

namespace {

using namespace mixertest;

std::vector<uint8_t> Wide(const std::string& Text) {
    std::vector<uint8_t> Bytes = {0xFF, 0xFE};
    for (char C : Text) {
        Bytes.push_back(static_cast<uint8_t>(C));
        Bytes.push_back(0);
    }
    return Bytes;
}

// The first element of the name with its content, and the text without it.
std::string Block(const std::string& Text, const std::string& Name) {
    const size_t Begin = Text.find("<" + Name + ">");
    const size_t End = Text.find("</" + Name + ">", Begin);
    if (Begin == std::string::npos || End == std::string::npos)
        return std::string();
    return Text.substr(Begin, End + Name.size() + 3 - Begin);
}
std::string Without(const std::string& Text, const std::string& Name) {
    const std::string Found = Block(Text, Name);
    return Found.empty() ? Text : Text.substr(0, Text.find(Found)) + Text.substr(Text.find(Found) + Found.size());
}
// The text with Added placed before the first element of the name.
std::string Before(const std::string& Text, const std::string& Name, const std::string& Added) {
    const size_t At = Text.find("<" + Name + ">");
    return At == std::string::npos ? Text : Text.substr(0, At) + Added + Text.substr(At);
}
// The run of elements of the name (one list's items) replaced by Count copies of Item.
std::string WithItems(const std::string& Text, const std::string& Name, const std::string& Item, int Count) {
    const std::string Open = "<" + Name + ">";
    const std::string Close = "</" + Name + ">";
    const size_t First = Text.find(Open);
    const size_t Last = Text.rfind(Close);
    if (First == std::string::npos || Last == std::string::npos)
        return Text;
    std::string Items;
    for (int Index = 0; Index < Count; ++Index)
        Items += Open + Item + Close;
    return Text.substr(0, First) + Items + Text.substr(Last + Close.size());
}

using MixerBadInput = VirtualMixerTest;

TEST_F(MixerBadInput, DamagedMixerTextsEndInACodeOrARepairedMixer) {
    TVirtualMixer& Source = *Mixer(1);
    Source.SetPropValue<uint8_t>(u"FaderSpeed", 9);
    ASSERT_NE(Source.GetTimers()->Add(InvalidIndex), nullptr);
    ASSERT_NE(Source.GetPGMRoutingRules()->Add(InvalidIndex), nullptr);
    const std::string Text = WriteText(Source);
    ASSERT_FALSE(Block(Text, "UserRestricts").empty()) << Text;
    struct TCase {
        const char* Name;
        std::function<std::string()> Damage;
        // What a mixer read shows: its restriction count and timer count, or -1 for any.
        int Restrictions;
        int Timers;
    };
    const TCase Cases[] = {
        {"no values", [&] { return Without(Text, "Values"); }, 4, 1},
        {"values with the label only",
         [&] {
             const std::string Values = Block(Text, "Values");
             const std::string Short = Values.substr(0, Values.find("</ObjectLabel>") + 14) + "</Values>";
             return Text.substr(0, Text.find(Values)) + Short + Text.substr(Text.find(Values) + Values.size());
         },
         4, 1},
        {"no timers", [&] { return Without(Text, "Timers"); }, 4, 0},
        {"no restrictions", [&] { return Without(Text, "UserRestricts"); }, 0, 1},
        {"no snapshot options", [&] { return Without(Text, "SnapshotOptions"); }, 4, 1},
        {"restrictions twice", [&] { return Before(Text, "UserRestricts", Block(Text, "UserRestricts")); }, -1, -1},
        {"an unknown child",
         [&] { return Before(Text, "Timers", "<Stranger><BlockInfo><ID>0x00000063</ID></BlockInfo></Stranger>"); }, -1,
         -1},
        {"options after the groups",
         [&] {
             const std::string Options = Block(Text, "SnapshotOptions");
             return Before(Without(Text, "SnapshotOptions"), "AMXGroups", Options);
         },
         -1, -1},
        {"six restrictions", [&] { return WithItems(Text, "UserRestriction", "0x0004", 6); }, 6, 1},
        {"empty snapshot options", [&] { return WithItems(Text, "SnapshotOption", "0x1", 0); }, 4, 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string Damaged = Case.Damage();
        ASSERT_NE(Damaged, Text);
        TVirtualMixer Read(nullptr);
        const int16_t Code = ReadObject<TXMLFilter>(Read, Wide(Damaged));
        if (Code >= bfrFirstError)
            continue;
        // Read whole: element 0 of the snapshot options is there and the mixer writes again.
        EXPECT_EQ(Read.GetOwnLabel().GetText(),
                  Damaged.find("<ObjectLabel>Mixer 2") != std::string::npos ? u"Mixer 2" : u"");
        EXPECT_EQ(Read.SetPropValue<uint8_t>(u"ssopLoadMode", 2), prTaken);
        if (Case.Restrictions >= 0) {
            EXPECT_EQ(Read.GetRestrictionCount(), static_cast<uint32_t>(Case.Restrictions));
        }
        if (Case.Timers >= 0) {
            EXPECT_EQ(Read.GetTimers()->Size(), static_cast<uint32_t>(Case.Timers));
        }
        EXPECT_FALSE(WriteText(Read).empty());
    }
}

TEST_F(MixerBadInput, MoreRestrictionsThanTheCommonListStayAndAnswer) {
    std::string Text = WriteText(*Mixer(0));
    Text = WithItems(Text, "UserRestriction", "0x0004", 6);
    TVirtualMixer& Target = *Mixer(2);
    ASSERT_LT(ReadObject<TXMLFilter>(Target, Wide(Text)), bfrFirstError);
    Target.UpdateMixerResources();
    ASSERT_EQ(Target.GetRestrictionCount(), 6u);
    EXPECT_TRUE(Target.GetRestriction(5, 2));
    EXPECT_TRUE(Target.SetRestriction(5, 15, true));
    EXPECT_TRUE(Target.GetRestriction(5, 15));
    EXPECT_FALSE(Target.GetRestriction(5, 2));
}

TEST_F(MixerBadInput, OldEQQualitiesOutsideTheTableAreLimited) {
    // Data of 9.0.3.0: the stored quality is limited to 1-30 before it is looked up.
    struct TCase {
        int32_t Stored;
        int32_t Read;
    };
    const TCase Cases[] = {{-5, 28}, {0, 28}, {1, 28}, {29, 3}, {30, 3}, {255, 3}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Stored);
        TVirtualMixer Source(nullptr);
        auto* Default = dynamic_cast<IDSPPlugin*>(Source.GetChannelDefaults()->Add(InvalidIndex));
        ASSERT_NE(Default, nullptr);
        Default->SetPluginType(10, 1);
        // The raw field, whatever the parameter's range allows.
        Vaqdspinfo_ns::TDSPParamInfo Info{};
        ASSERT_TRUE(Default->GetParmInfo(3, Info));
        const uint32_t Mask = Vaqdspinfo_ns::DSPParamMask(Info);
        const uint32_t Word = *Default->GetParmWord(static_cast<uint32_t>(Info.Word));
        Default->SetParmWord(static_cast<uint32_t>(Info.Word),
                             (Word & ~Mask) | ((static_cast<uint32_t>(Case.Stored) << Info.Shift) & Mask));
        const int32_t Stored = Default->GetParm(3);
        Platform::TMemoryStream Stream;
        {
            TBinaryFilter32 Writer(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings, nullptr);
            ASSERT_LT(Writer.Write(u"BO", &Source), bfrFirstError);
        }
        Stream.SetPosition(0);
        TBlockFilterVersion Record;
        Record.FileVersionRead.SetValue(0x09000300);
        TBinaryFilter32 Reader(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings, &Record);
        TVirtualMixer Read(nullptr);
        ASSERT_LT(Reader.Read(u"BO", &Read, false), bfrFirstError);
        auto* Upgraded = dynamic_cast<IDSPPlugin*>(Read.GetChannelDefaults()->GetByIndex(0));
        ASSERT_NE(Upgraded, nullptr);
        const int32_t Expected = Stored <= 1 ? 28 : (Stored >= 30 ? 3 : -1);
        if (Expected >= 0) {
            EXPECT_EQ(Upgraded->GetParm(3), Expected) << "stored as " << Stored;
        }
        EXPECT_GE(Upgraded->GetParm(3), 3);
        EXPECT_LE(Upgraded->GetParm(3), 28);
    }
}

TEST_F(MixerBadInput, DenyListsOfAnyLengthReadToAtLeastTwoWords) {
    TPGMRoutingRule Source(nullptr);
    Source.SetLabel(u"Rule");
    ASSERT_TRUE(Source.SetDenyMask(0x0000000200000001ull));
    const std::string Text = WriteText(Source);
    struct TCase {
        int Words;
        uint32_t Kept;
        uint64_t Mask;
        bool Logged;
    };
    // A short list is padded with 0 (logged); a longer one stays as read.
    const TCase Cases[] = {{0, 2, 0, true}, {1, 2, 0x0000000000000007ull, true}, {3, 3, 0x0000000700000007ull, false}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Words);
        vaqtest::TLogCapture Log(0x2005);
        TPGMRoutingRule Read(nullptr);
        ASSERT_LT(ReadObject<TXMLFilter>(Read, Wide(WithItems(Text, "PGMRule", "0x00000007", Case.Words))),
                  bfrFirstError);
        EXPECT_EQ(Read.GetDenyWordCount(), Case.Kept);
        EXPECT_EQ(Read.GetDenyMask(), Case.Mask);
        EXPECT_EQ(!Log.With(u"padded").empty(), Case.Logged);
        EXPECT_FALSE(WriteText(Read).empty());
    }
}

TEST_F(MixerBadInput, SnapshotChannelsOfNoneOrManyMixersReadAsGiven) {
    TMixerSnapshotChannel Source(nullptr);
    Source.ResizeChannelIDs(3);
    Source.SetChannelID(1, 5);
    const std::string Text = WriteText(Source);
    for (int Count : {0, 300}) {
        SCOPED_TRACE(Count);
        TMixerSnapshotChannel Read(nullptr);
        ASSERT_LT(ReadObject<TXMLFilter>(Read, Wide(WithItems(Text, "MixerSnapshotChannel", "0x0009", Count))),
                  bfrFirstError);
        EXPECT_EQ(Read.GetChannelIDCount(), static_cast<uint32_t>(Count));
        EXPECT_EQ(Read.IsOfFaderChannel(9), Count > 0);
        Read.ClearChannelID(9);
        EXPECT_FALSE(Read.IsOfFaderChannel(9));
        EXPECT_FALSE(WriteText(Read).empty());
    }
}

} // namespace

} // namespace virtualmixerbadinputtests
