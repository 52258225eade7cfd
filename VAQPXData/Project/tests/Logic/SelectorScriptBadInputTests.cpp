// Damaged streams of selector logics, snapshot logics and scripts: numbers at and past their limits, addresses that
// are taken or out of the space, sources of every kind, over-long and broken texts, missing and unknown values, and
// every cut of their images.
#include "LogicTestSupport.h"

#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Logic/ClockLogic.h"
#include "VAQPXData/Logic/Script.h"
#include "VAQPXData/Logic/SelectorLogic.h"
#include "VAQPXData/Logic/SnapshotLogic.h"

#include <stdexcept>
#include <string>

namespace selectorscriptbadinputtests {

using namespace logictest;

// Stands in for a mixer: one snapshot logic as its child.
class TSnapshotHolder : public TPXObject {
public:
    explicit TSnapshotHolder(IBlockObject* Parent) : TPXObject(Parent, 91, false, 0), Logic(this) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    TSnapshotLogic Logic;
};

class SelectorScriptBadInput : public LogicTest {
protected:
    template <class T>
    static T& Add(IBOBaseVector* List) {
        auto* Made = dynamic_cast<T*>(List->Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("nothing made");
        return *Made;
    }
    static std::vector<uint8_t> BytesOf(const std::u16string& Text) {
        const auto* Bytes = reinterpret_cast<const uint8_t*>(Text.data());
        return std::vector<uint8_t>(Bytes, Bytes + Text.size() * 2);
    }
    // The XML image with the first element of the name holding the text instead.
    static std::vector<uint8_t> WithElement(const std::vector<uint8_t>& Image, const std::u16string& Name,
                                            const std::u16string& Text) {
        std::u16string XML = XMLTextOf(Image);
        const size_t Open = XML.find(u"<" + Name + u">");
        const size_t Close = XML.find(u"</" + Name + u">");
        EXPECT_NE(Open, std::u16string::npos) << UnicodeString(Name).ToUtf8();
        if (Open == std::u16string::npos || Close == std::u16string::npos)
            return Image;
        const size_t From = Open + Name.size() + 2;
        XML.replace(From, Close - From, Text);
        return BytesOf(XML);
    }
};

TEST_F(SelectorScriptBadInput, SelectorLogicNumbersPastTheirLimits) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TSelectorLogic& From = Add<TSelectorLogic>(Logic.GetSelectorLogics());
    From.GetLeft().SetValue(0x40400010);
    From.GetRight().SetValue(0x40400011);
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(From);
    TSelectorLogic& Target = Add<TSelectorLogic>(Logic.GetSelectorLogics());
    // Selector numbers outside 1 to 300 and the invalid marker are held as read.
    for (uint32_t Number : {0u, 301u, 65535u}) {
        const auto Damaged = WithElement(Image, u"SelectorID", Platform::Format(u"(0x%04x) (invalid)", Number));
        ASSERT_LT(ReadCaught<TXMLFilter>(Target, Damaged), bfrFirstError) << Number;
        EXPECT_EQ(Target.GetSelectorRef()->GetValue(), Number);
        EXPECT_LT(ReadCaught<TXMLFilter>(Target, WriteObject<TXMLFilter>(Target)), bfrFirstError);
    }
    // Sources with the sub-channels 2 and 255 of their ranges.
    for (uint32_t SubChannel : {2u, 255u}) {
        const uint32_t Value = 0x40400010 + SubChannel;
        auto Damaged = WithElement(Image, u"Left", Platform::Format(u"0x%08x", Value));
        ASSERT_LT(ReadCaught<TXMLFilter>(Target, Damaged), bfrFirstError) << SubChannel;
        EXPECT_EQ(Target.GetLeft().GetValue(), Value);
        (void)Target.GetLeft().GetSubChannel();
        (void)Target.GetPropText(u"Left", nullptr, UnicodeString());
    }
    // A missing "Values" block, and values of unknown names, leave what they would have set.
    auto Renamed = [&](std::u16string_view From, std::u16string_view To) {
        std::u16string Text = XMLTextOf(Image);
        for (size_t At = Text.find(From); At != std::u16string::npos; At = Text.find(From, At + To.size()))
            Text.replace(At, From.size(), To);
        return BytesOf(Text);
    };
    Target.SetLabel(u"Kept");
    Target.GetLeft().SetValue(0x40400077);
    const int16_t Code = ReadCaught<TXMLFilter>(Target, Renamed(u"Values>", u"Valuez>"));
    EXPECT_TRUE(Code < bfrFirstError || Code >= 999);
    EXPECT_EQ(Target.GetLabel(), u"Kept");
    EXPECT_LT(ReadCaught<TXMLFilter>(Target, Renamed(u"Left>", u"Lefty>")), bfrFirstError);
    EXPECT_EQ(Target.GetLeft().GetValue(), 0x40400077u);
    EXPECT_EQ(Target.GetRight().GetValue(), 0x40400011u);
}

// Provider bases read from a stream: 0, the last address and one another provider holds.
TEST_F(SelectorScriptBadInput, LogicProviderBasesOfAnyValue) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TSelectorLogic& From = Add<TSelectorLogic>(Logic.GetSelectorLogics());
    auto& Clock = Add<TClockLogic>(Logic.GetClockLogics());
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(From);
    const uint16_t Taken = Clock.GetProvider().GetLogicBase();
    for (uint32_t Base : {0u, 0xFFFFu, uint32_t{Taken}}) {
        TSelectorLogic& Target = Add<TSelectorLogic>(Logic.GetSelectorLogics());
        const auto Damaged = WithElement(Image, u"LogicProviderID", Platform::Format(u"0x%04x", Base));
        const int16_t Code = ReadCaught<TXMLFilter>(Target, Damaged);
        EXPECT_TRUE(Code < bfrFirstError || Code >= 999) << Base;
        (void)Target.GetProvider().GetLogicID();
        Target.UpdateLogicIDReferences();
        (void)WriteObject<TBinaryFilter32>(Target);
        // The clock logic's address stays its own.
        EXPECT_EQ(RegisteredAt(*Console, Taken), &Clock.GetProvider()) << Base;
        Logic.GetSelectorLogics()->Delete(&Target);
        EXPECT_EQ(RegisteredAt(*Console, Taken), &Clock.GetProvider()) << Base;
    }
}

// Sources of every kind the device offers, of device 255 and of address 0; the accept rule answers for each.
TEST_F(SelectorScriptBadInput, SnapshotSourcesOfEveryKind) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TSelectorLogic& Selector = Add<TSelectorLogic>(Logic.GetSelectorLogics());
    auto& Clock = Add<TClockLogic>(Logic.GetClockLogics());
    TSnapshotHolder Holder(&Logic);
    TSnapshotLogic& Snapshot = Holder.Logic;
    Snapshot.SetLabel(u"Scene");
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(Snapshot);
    std::vector<uint32_t> Values = {0u,
                                    0xFF000000u,
                                    0xFF000005u,
                                    0x40000000u,
                                    0x40FFFFFFu,
                                    0x00000005u,
                                    Selector.GetProvider().GetLogicID(),
                                    Clock.GetProvider().GetLogicID()};
    for (uint32_t Address = 1; Address <= 31; ++Address)
        Values.push_back(0x40000000u | Address);
    for (uint32_t Value : Values) {
        const auto Damaged = WithElement(Image, u"SourceID", Platform::Format(u"0x%08x", Value));
        ASSERT_LT(ReadCaught<TXMLFilter>(Snapshot, Damaged), bfrFirstError) << Value;
        // The reader may complete what it reads (the flank of a source); the address stays.
        TLogicID* Source = Snapshot.GetSource();
        EXPECT_EQ(Source->GetAddress(), Value & 0xFFFF);
        const bool Accepted = Snapshot.CanReference(Source, Source);
        if (Value == Selector.GetProvider().GetLogicID() || Value == Clock.GetProvider().GetLogicID()) {
            EXPECT_FALSE(Accepted) << Value;
        }
        (void)Snapshot.GetPropText(u"SourceID", nullptr, UnicodeString());
        EXPECT_EQ(Snapshot.GetLabel(), u"Scene");
    }
}

TEST_F(SelectorScriptBadInput, OverlongAndBrokenTexts) {
    TLogic& Logic = LogicOf(*AddDevice());
    TScript& From = Add<TScript>(Logic.GetScripts());
    From.SetLabel(u"Name");
    From.SetPropValue(u"Script", UnicodeString(u"return 1;"));
    From.SetPropValue(u"Status", UnicodeString(u"OK"));
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(From);
    TScript& Target = Add<TScript>(Logic.GetScripts());
    const struct {
        const char16_t* Name;
        size_t Length;
        size_t Kept;
    } Cases[] = {
        {u"Script", 4097, 4096},
        {u"Script", 1000000, 4096},
        {u"FWLabel", 300, 16},
        {u"Status", 10000, 127},
    };
    for (const auto& Case : Cases) {
        const auto Damaged = WithElement(Image, Case.Name, std::u16string(Case.Length, u'q'));
        ASSERT_LT(ReadCaught<TXMLFilter>(Target, Damaged), bfrFirstError) << UnicodeString(Case.Name).ToUtf8();
        EXPECT_EQ(Target.GetPropText(Case.Name, nullptr, UnicodeString()).size(), Case.Kept);
    }
    // The same in JSON.
    std::string JSON;
    for (uint8_t Byte : WriteObject<TJSONFilter>(From))
        JSON.push_back(static_cast<char>(Byte));
    const size_t At = JSON.find("return 1;");
    ASSERT_NE(At, std::string::npos);
    JSON.replace(At, 9, std::string(1000000, 'j'));
    ASSERT_LT(ReadCaught<TJSONFilter>(Target, std::vector<uint8_t>(JSON.begin(), JSON.end())), bfrFirstError);
    EXPECT_EQ(Target.GetPropText(u"Script", nullptr, UnicodeString()), std::u16string(4096, u'j'));

    // Lone surrogates in the UTF-16 form and images of an odd number of bytes.
    for (const char16_t* Broken : {u"a\xD800z", u"\xDC00", u"x\xDBFF"}) {
        const int16_t Code = ReadCaught<TXMLFilter>(Target, WithElement(Image, u"Script", Broken));
        EXPECT_TRUE(Code < bfrFirstError || Code >= 999);
        const std::u16string Kept = Target.GetPropText(u"Script", nullptr, UnicodeString());
        EXPECT_LE(Kept.size(), 4096u);
    }
    for (size_t Cut : {size_t{1}, size_t{3}, Image.size() / 2 + 1, Image.size() - 1}) {
        std::vector<uint8_t> Odd(Image.begin(), Image.begin() + static_cast<std::ptrdiff_t>(Cut | 1));
        if (Odd.size() > Image.size())
            continue;
        EXPECT_GE(ReadCaught<TXMLFilter>(Target, Odd), bfrFirstError) << Cut;
    }
}

TEST_F(SelectorScriptBadInput, CutAtEveryOffsetInEveryForm) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TSelectorLogic& Selector = Add<TSelectorLogic>(Logic.GetSelectorLogics());
    Selector.GetLeft().SetValue(0x40400010);
    Selector.SetLabel(u"Sel");
    TScript& Script = Add<TScript>(Logic.GetScripts());
    Script.SetLabel(u"Gain");
    Script.SetPropValue(u"Script", UnicodeString(u"return 1;"));
    TSnapshotHolder Holder(&Logic);
    Holder.Logic.GetSource()->SetValue(0x40000004);
    TSnapshotHolder Other(&Logic);
    TSelectorLogic& SelectorTarget = Add<TSelectorLogic>(Logic.GetSelectorLogics());
    TScript& ScriptTarget = Add<TScript>(Logic.GetScripts());
    CutEverywhere<TBinaryFilter32>(Selector, SelectorTarget, 1);
    CutEverywhere<TBinaryFilter32>(Script, ScriptTarget, 1);
    CutEverywhere<TBinaryFilter32>(Holder.Logic, Other.Logic, 1);
    CutEverywhere<TXMLFilter>(Selector, SelectorTarget, 5);
    CutEverywhere<TXMLFilter>(Script, ScriptTarget, 5);
    CutEverywhere<TJSONFilter>(Holder.Logic, Other.Logic, 3);
    EXPECT_EQ(ScriptTarget.GetPropText(u"Script", nullptr, UnicodeString()), u"return 1;");
    EXPECT_EQ(Other.Logic.GetSource()->GetValue(), 0x40000004u);

    // The whole container with them, its every cut.
    TLogic& Target = LogicOf(*AddDevice(13, 65));
    CutEverywhere<TBinaryFilter32>(Logic, Target, 1);
    EXPECT_EQ(Target.GetSelectorLogics()->Size(), 2u);
    EXPECT_EQ(Target.GetScripts()->Size(), 2u);
}

} // namespace selectorscriptbadinputtests
