// Scripts of a console's logic: a new script, the firmware label, the clearing of "Tested", the text's limit, copies
// and the stream; and a logic container with a selector logic and two scripts in every form.
#include "LogicTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Logic/ClockLogic.h"
#include "VAQPXData/Logic/Script.h"
#include "VAQPXData/Logic/SelectorLogic.h"

#include <algorithm>
#include <string>

namespace scripttests {

using namespace logictest;

class Script : public LogicTest {
protected:
    static TScript& Add(TLogic& Logic, uint32_t ID = 0) {
        auto* Made = dynamic_cast<TScript*>(Logic.GetScripts()->Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no script made");
        if (ID != 0)
            Made->SetID(ID, sidNotify);
        return *Made;
    }
    static std::u16string Text(TPXObject& Object, const char16_t* Name) {
        return Object.GetPropText(Name, nullptr, UnicodeString());
    }
    static uint32_t Tested(TScript& Script) { return Script.GetPropValue<uint32_t>(u"Tested"); }
    // Every property set, "Tested" last.
    static void Fill(TScript& Script, uint32_t Source) {
        Script.GetSource()->SetValue(Source);
        Script.SetLabel(u"Gain up+1");
        Script.SetPropValue(u"Script", UnicodeString(u"return $a + 1;"));
        Script.SetPropValue(u"Status", UnicodeString(u"OK"));
        Script.SetPropValue(u"Tested", uint8_t{1});
    }
};

TEST_F(Script, NewScriptIsEmptyAndUntested) {
    TLogic& Logic = LogicOf(*AddDevice());
    TScript& Script = Add(Logic, 4);
    EXPECT_EQ(Text(Script, u"Script"), u"");
    EXPECT_EQ(Script.GetSource()->GetValue(), 0u);
    EXPECT_EQ(Script.GetSource()->GetName(), u"Source");
    EXPECT_EQ(Tested(Script), 0u);
    EXPECT_EQ(Text(Script, u"Status"), u"");
    EXPECT_EQ(Text(Script, u"FWLabel"), u"");
    EXPECT_EQ(Script.GetTypeTag(), u"SC");
    EXPECT_EQ(Script.GetLabel(), u"(SC 4)");
    EXPECT_EQ(Script.GetEditFlags(), 1u);
    EXPECT_EQ(Script.AsPXObject(), static_cast<IPXObject*>(&Script));
    TObjectsList Listed;
    Script.ListProperties(Listed, false);
    std::vector<std::u16string> Names;
    for (size_t Index = 0; Index < Listed.size(); ++Index)
        Names.push_back(Listed[Index].GetName());
    EXPECT_EQ(Names, (std::vector<std::u16string>{u"Label", u"Source", u"Script", u"Tested", u"FWLabel", u"Status"}));
}

// The firmware label: the block ID, then the label with every other character than digits, ASCII letters
// and "_" replaced, cut to 16 characters; a surrogate pair gives two "_".
TEST_F(Script, FirmwareLabelFromIDAndLabel) {
    TLogic& Logic = LogicOf(*AddDevice());
    const struct {
        uint32_t ID;
        const char16_t* Label;
        const char16_t* Firmware;
    } Cases[] = {
        {3, u"Gain up+1", u"3Gain_up_1"},
        {12, u"Mix:A/B", u"12Mix_A_B"},
        {123, u"ABCDEFGHIJKLMNOP", u"123ABCDEFGHIJKLM"},
        {7, u"plain_Name9", u"7plain_Name9"},
        {99999, u"\U0001F600xyz\u00E4", u"99999__xyz_"},
        {12345, u"AB\U0001F600CDEFGHIJKLMN", u"12345AB__CDEFGHI"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(UnicodeString(Case.Firmware).ToUtf8());
        TScript& Script = Add(Logic, Case.ID);
        EXPECT_TRUE(Script.SetLabel(Case.Label));
        const std::u16string Firmware = Text(Script, u"FWLabel");
        EXPECT_EQ(Firmware, Case.Firmware);
        EXPECT_LE(Firmware.size(), 16u);
        EXPECT_TRUE(std::all_of(Firmware.begin(), Firmware.end(), [](char16_t C) { return C < 0x80; }));
    }
    // The label itself keeps at most 16 characters, a surrogate pair whole or not at all.
    TScript& Long = Add(Logic, 5);
    Long.SetLabel(u"ABCDEFGHIJKLMNO\U0001F600");
    EXPECT_EQ(Long.GetLabel(), u"ABCDEFGHIJKLMNO");
    EXPECT_EQ(Text(Long, u"FWLabel"), u"5ABCDEFGHIJKLMNO");
}

TEST_F(Script, EveryWriteOfTheTextClearsTested) {
    TScript& Script = Add(LogicOf(*AddDevice()));
    Script.SetPropValue(u"Script", UnicodeString(u"return 1;"));
    Script.SetPropValue(u"Tested", uint8_t{1});
    EXPECT_EQ(Script.GetFlagByte(), 1u);
    Script.SetPropValue(u"Script", UnicodeString(u"return 1;"));
    EXPECT_EQ(Tested(Script), 0u);
    Script.SetPropValue(u"Tested", uint8_t{1});
    Script.SetPropValue(u"Script", UnicodeString(u"return 2;"));
    EXPECT_EQ(Tested(Script), 0u);
    EXPECT_EQ(Text(Script, u"Script"), u"return 2;");

    // 4,096 characters are kept, the 4,097th is not.
    const std::u16string Full(4096, u'x');
    Script.SetPropValue(u"Script", UnicodeString(Full));
    EXPECT_EQ(Text(Script, u"Script"), Full);
    Script.SetPropValue(u"Script", UnicodeString(Full + u"y"));
    EXPECT_EQ(Text(Script, u"Script"), Full);
}

TEST_F(Script, CopyTakesAllButTheStatus) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TScript& From = Add(Logic, 3);
    Fill(From, (64u << 24) | 5);
    TScript& To = Add(Logic, 9);
    EXPECT_EQ(To.CopyPropertiesFrom(&From), 1);
    EXPECT_EQ(To.GetSource()->GetValue(), (64u << 24) | 5);
    EXPECT_EQ(Tested(To), 1u);
    EXPECT_EQ(To.GetLabel(), u"Gain up+1");
    EXPECT_EQ(Text(To, u"Script"), u"return $a + 1;");
    EXPECT_EQ(Text(To, u"FWLabel"), u"3Gain_up_1");
    EXPECT_EQ(Text(To, u"Status"), u"");

    auto* Clock = dynamic_cast<TClockLogic*>(Logic.GetClockLogics()->Add(InvalidIndex));
    ASSERT_NE(Clock, nullptr);
    TScript& Untouched = Add(Logic, 10);
    EXPECT_EQ(Untouched.CopyPropertiesFrom(Clock), 0);
    EXPECT_EQ(Untouched.GetLabel(), u"(SC 10)");
    EXPECT_EQ(Clock->CopyPropertiesFrom(&From), 0);
}

TEST_F(Script, ValuesHoldTheSixPropertiesAndSurviveEveryForm) {
    TLogic& Logic = LogicOf(*AddDevice());
    TScript& From = Add(Logic, 3);
    Fill(From, (64u << 24) | 5);
    const std::u16string XML = XMLTextOf(WriteObject<TXMLFilter>(From));
    std::vector<size_t> Places{XML.find(u"<Values")};
    for (const char16_t* Name : {u"<Label>", u"<Source>", u"<Script>", u"<Tested>", u"<FWLabel>", u"<Status>"}) {
        Places.push_back(XML.find(Name));
        EXPECT_NE(Places.back(), std::u16string::npos) << UnicodeString(Name).ToUtf8();
    }
    EXPECT_TRUE(std::is_sorted(Places.begin(), Places.end()));
    EXPECT_EQ(XML.find(u"<", XML.find(u"</Values>") + 9), XML.find(u"</TST>"));

    auto Expect = [&](TScript& Read) {
        EXPECT_EQ(Read.GetSource()->GetValue(), (64u << 24) | 5);
        EXPECT_EQ(Read.GetLabel(), u"Gain up+1");
        EXPECT_EQ(Text(Read, u"Script"), u"return $a + 1;");
        EXPECT_EQ(Tested(Read), 1u);
        EXPECT_EQ(Text(Read, u"FWLabel"), u"3Gain_up_1");
        EXPECT_EQ(Text(Read, u"Status"), u"OK");
    };
    const std::vector<uint8_t> Binary = WriteObject<TBinaryFilter32>(From);
    TScript& FromBinary = Add(Logic, 4);
    ASSERT_LT(ReadObject<TBinaryFilter32>(FromBinary, Binary), bfrFirstError);
    Expect(FromBinary);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(FromBinary), Binary);
    TScript& FromXML = Add(Logic, 5);
    ASSERT_LT(ReadObject<TXMLFilter>(FromXML, WriteObject<TXMLFilter>(From)), bfrFirstError);
    Expect(FromXML);
    TScript& FromJSON = Add(Logic, 6);
    ASSERT_LT(ReadObject<TJSONFilter>(FromJSON, WriteObject<TJSONFilter>(From)), bfrFirstError);
    Expect(FromJSON);
}

// ---- the container

// One selector logic and two scripts.
void FillContainer(TLogic& Logic) {
    auto* Selector = dynamic_cast<TSelectorLogic*>(Logic.GetSelectorLogics()->Add(InvalidIndex));
    ASSERT_NE(Selector, nullptr);
    Selector->GetLeft().SetValue(0x40000011);
    Selector->GetRight().SetValue(0x40000012);
    Selector->SetLabel(u"Sel");
    for (const char16_t* Label : {u"First", u"Second"}) {
        auto* Script = dynamic_cast<TScript*>(Logic.GetScripts()->Add(InvalidIndex));
        ASSERT_NE(Script, nullptr);
        Script->SetLabel(Label);
        Script->SetPropValue(u"Script", UnicodeString(u"echo 1;"));
        Script->GetSource()->SetValue(Selector->GetProvider().GetLogicID());
    }
}

template <class TFilter>
void ExpectContainerRoundTrip(TLogic& From, TLogic& To, bool ByteExact) {
    const std::vector<uint8_t> Image = WriteObject<TFilter>(From);
    ASSERT_LT(ReadObject<TFilter>(To, Image), bfrFirstError);
    ASSERT_EQ(To.GetSelectorLogics()->Size(), 1u);
    ASSERT_EQ(To.GetScripts()->Size(), 2u);
    auto* Selector = dynamic_cast<TSelectorLogic*>(To.GetSelectorLogics()->GetByIndex(0));
    auto* Second = dynamic_cast<TScript*>(To.GetScripts()->GetByIndex(1));
    ASSERT_NE(Selector, nullptr);
    ASSERT_NE(Second, nullptr);
    auto* Original = dynamic_cast<TSelectorLogic*>(From.GetSelectorLogics()->GetByIndex(0));
    EXPECT_EQ(Selector->GetProvider().GetLogicBase(), Original->GetProvider().GetLogicBase());
    EXPECT_EQ(Selector->GetRight().GetValue(), 0x40000012u);
    EXPECT_EQ(Selector->GetLabel(), u"Sel");
    EXPECT_EQ(Second->GetLabel(), u"Second");
    EXPECT_EQ(Second->GetSource()->GetValue(), Original->GetProvider().GetLogicID());
    EXPECT_EQ(Second->GetPropText(u"Script", nullptr, UnicodeString()), u"echo 1;");
    if (ByteExact) {
        EXPECT_EQ(WriteObject<TFilter>(To), Image);
    }
}

TEST_F(Script, ContainerWithASelectorLogicAndTwoScripts) {
    TLogic& From = LogicOf(*AddDevice(13, 64));
    FillContainer(From);
    ExpectContainerRoundTrip<TBinaryFilter32>(From, LogicOf(*AddDevice(13, 65)), true);
    ExpectContainerRoundTrip<TXMLFilter>(From, LogicOf(*AddDevice(13, 66)), true);
    ExpectContainerRoundTrip<TJSONFilter>(From, LogicOf(*AddDevice(13, 67)), true);
    const std::u16string Values = XMLTextOf(WriteObject<TXMLFilter>(From, bffValuesOnly));
    EXPECT_EQ(Values.find(u"SelectorLogic"), std::u16string::npos);
    EXPECT_EQ(Values.find(u"Script"), std::u16string::npos);
}

} // namespace scripttests
