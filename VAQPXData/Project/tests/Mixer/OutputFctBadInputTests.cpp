// Damaged streams of output functions, super output functions and output routings: missing and odd values, condition
// and input lists that are empty, huge, doubled or hold strangers, ids and levels that resolve to nothing and every cut
// of a stream; each read ends in a code or leaves a sound object that can be written again.
#include "VAQPXData/Project/tests/Mixer/OutputFctTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace outputfctbadinputtests {

namespace {

using namespace outputfcttest;

// The text with every element of the name given the content (or removed, with a null content).
std::string WithElements(const std::string& Text, const std::string& Name, const char* Content) {
    const std::regex Element("<" + Name + ">[^<]*</" + Name + ">");
    const std::string Replacement = Content != nullptr ? "<" + Name + ">" + Content + "</" + Name + ">" : "";
    return std::regex_replace(Text, Element, Replacement);
}

// The text without the first block of the name (with its content).
std::string WithoutBlock(const std::string& Text, const std::string& Name) {
    const size_t Begin = Text.find("<" + Name + ">");
    const size_t End = Text.find("</" + Name + ">", Begin);
    if (Begin == std::string::npos || End == std::string::npos)
        return Text;
    return Text.substr(0, Begin) + Text.substr(End + Name.size() + 3);
}

// The text with the blocks of the element name inside the first list block replaced by the blocks given.
std::string WithListBlocks(const std::string& Text, const std::string& List, const std::string& Element,
                           const std::string& Blocks) {
    const size_t Open = Text.find("<" + List + ">");
    const size_t First = Text.find("<" + Element + ">", Open);
    const size_t Close = Text.find("</" + List + ">", Open);
    const size_t Last = Text.rfind("</" + Element + ">", Close);
    if (Open == std::string::npos || First == std::string::npos || Last == std::string::npos || First > Close)
        return Text;
    return Text.substr(0, First) + Blocks + Text.substr(Last + Element.size() + 3);
}

// The first block of the element name, whole.
std::string FirstBlock(const std::string& Text, const std::string& Element) {
    const size_t Begin = Text.find("<" + Element + ">");
    const size_t End = Text.find("</" + Element + ">", Begin);
    if (Begin == std::string::npos || End == std::string::npos)
        return std::string();
    return Text.substr(Begin, End + Element.size() + 3 - Begin);
}

std::string WithID(std::string Block, uint32_t ID) {
    char Hex[16];
    std::snprintf(Hex, sizeof Hex, "0x%08X", ID);
    const size_t At = Block.find("<ID>");
    if (At != std::string::npos)
        Block.replace(At + 4, 10, Hex);
    return Block;
}

class OutputFctBadInput : public OutputFctTest {
protected:
    template <class T>
    int16_t ReadText(const std::string& Text, IBOBaseVector* List, T*& Made) {
        return listreadtest::ReadTextInto(Text, List, Made);
    }
    // Every cut of the object's binary32 stream read into a new element of the list: a code each time, and the
    // element can be written again and named.
    template <class T>
    void ReadEveryCut(T& Object, IBOBaseVector* List) {
        listreadtest::ReadEveryCutInto(Object, List, [](T& Target) { (void)Target.GetDisplayName(); });
    }
    TOutputFct* SampleOF() {
        TOutputFct* Function = AddOF();
        Function->SetLabel(u"PGM L");
        for (int8_t Level : {int8_t{-6}, int8_t{-101}})
            AddCondition(*Function)->SetPropValue<int8_t>(u"Level2", Level);
        Function->InitProvidedIDs();
        return Function;
    }
    TSuperOutputFct* SampleSOF() {
        TSuperOutputFct* Function = AddSOF();
        Function->SetLabel(u"Mix");
        for (uint32_t Input = 0; Input < 2; ++Input)
            Function->Inputs().InputAt(Input)->EnsureOneSource();
        Function->InitProvidedIDs();
        return Function;
    }
};

TEST_F(OutputFctBadInput, DamagedOutputFunctions) {
    const std::string Text = XMLText(*SampleOF());
    const std::string Condition = FirstBlock(Text, "OFCONDITION");
    ASSERT_FALSE(Condition.empty());
    std::string Many;
    for (int Index = 0; Index < 10000; ++Index)
        Many += Condition;
    const std::string Stranger = FirstBlock(XMLText(*SampleSOF()), "Input");
    ASSERT_FALSE(Stranger.empty());
    struct TCase {
        const char* Name;
        std::function<std::string(const std::string&)> Damage;
        // The conditions the read shows (it must then succeed), -1 for any outcome.
        int32_t Conditions;
    };
    const TCase Cases[] = {
        {"no values", [](const std::string& T) { return WithoutBlock(T, "Values"); }, -1},
        {"no options", [](const std::string& T) { return WithElements(T, "Options", nullptr); }, -1},
        {"short options", [](const std::string& T) { return WithElements(T, "Options", "0x1"); }, -1},
        {"wide options", [](const std::string& T) { return WithElements(T, "Options", "0x123456789A"); }, -1},
        {"no conditions", [](const std::string& T) { return WithListBlocks(T, "OFConditions", "OFCONDITION", ""); }, 0},
        {"10000 conditions",
         [&Many](const std::string& T) { return WithListBlocks(T, "OFConditions", "OFCONDITION", Many); }, 10000},
        {"doubled ids",
         [&Condition](const std::string& T) {
             return WithListBlocks(T, "OFConditions", "OFCONDITION", WithID(Condition, 3) + WithID(Condition, 3));
         },
         2},
        {"a stranger",
         [&Stranger, &Condition](const std::string& T) {
             return WithListBlocks(T, "OFConditions", "OFCONDITION", Condition + Stranger);
         },
         -1},
        {"ids of nothing",
         [](const std::string& T) {
             std::string Out = WithElements(T, "Source1", "0x7FFFFFFF");
             Out = WithElements(Out, "Condition", "0x7FFFFFFF");
             return WithElements(Out, "Pot2", "0x05FFFFFF");
         },
         3},
        {"odd levels", [](const std::string& T) { return WithElements(T, "Level1", "0x80"); }, 3},
        {"wide level", [](const std::string& T) { return WithElements(T, "Level1", "0x1234"); }, -1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TOutputFct* Read = nullptr;
        const int16_t Code = ReadText(Case.Damage(Text), Audio->GetOutputFcts(), Read);
        ASSERT_NE(Read, nullptr);
        (void)WriteObject<TBinaryFilter32>(*Read);
        if (Case.Conditions >= 0) {
            EXPECT_LT(Code, bfrFirstError);
        }
        if (Code >= bfrFirstError)
            continue;
        if (Case.Conditions >= 0) {
            ASSERT_EQ(Read->Conditions().Size(), static_cast<uint32_t>(Case.Conditions));
        }
        for (uint32_t Index = 0; Index < Read->Conditions().Size(); ++Index) {
            TOFCondition* Each = ConditionAt(*Read, Index);
            if (Each == nullptr)
                continue;
            EXPECT_EQ(Each->GetID(), Index);
            (void)Each->GetDisplayName();
            for (const char16_t* Name : {u"Condition", u"Source1", u"Source2", u"Pot1", u"Pot2", u"Level1"})
                (void)Each->GetPropText(Name, nullptr, u"");
        }
        if (std::string(Case.Name) == "odd levels") {
            EXPECT_EQ(ConditionAt(*Read, 0)->GetLevel(1), -128);
        }
        Audio->GetOutputFcts()->Delete(Read);
    }
}

TEST_F(OutputFctBadInput, DamagedSuperOutputFunctions) {
    const std::string Text = XMLText(*SampleSOF());
    const std::string Input = FirstBlock(Text, "Input");
    ASSERT_FALSE(Input.empty());
    const std::string Empty = WithListBlocks(Input, "Input", "SOURCE", "");
    ASSERT_NE(Empty, Input);
    struct TCase {
        const char* Name;
        std::function<std::string(const std::string&)> Damage;
        // The inputs the read shows (it must then succeed), -1 for any outcome.
        int32_t Inputs;
    };
    const TCase Cases[] = {
        {"no values", [](const std::string& T) { return WithoutBlock(T, "Values"); }, -1},
        {"wide options", [](const std::string& T) { return WithElements(T, "Options", "0x1234"); }, -1},
        {"six inputs",
         [&Input](const std::string& T) {
             std::string Six;
             for (uint32_t Index = 0; Index < 6; ++Index)
                 Six += WithID(Input, Index);
             return WithListBlocks(T, "Inputs", "Input", Six);
         },
         6},
        {"no inputs", [](const std::string& T) { return WithListBlocks(T, "Inputs", "Input", ""); }, 0},
        {"an input without sources",
         [&Empty](const std::string& T) { return WithListBlocks(T, "Inputs", "Input", Empty); }, 1},
        {"ids of nothing",
         [](const std::string& T) {
             std::string Out = WithElements(T, "SourceID", "0x7FFFFFFF");
             Out = WithElements(Out, "ConditionID", "0x7FFFFFFF");
             return WithElements(Out, "PotID", "0x05FFFFFF");
         },
         4},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSuperOutputFct* Read = nullptr;
        const int16_t Code = ReadText(Case.Damage(Text), Audio->GetSuperOutputFcts(), Read);
        ASSERT_NE(Read, nullptr);
        (void)WriteObject<TBinaryFilter32>(*Read);
        if (Case.Inputs >= 0) {
            EXPECT_LT(Code, bfrFirstError);
        }
        if (Code >= bfrFirstError)
            continue;
        if (Case.Inputs >= 0) {
            ASSERT_EQ(Read->GetSOFInputCount(), static_cast<uint32_t>(Case.Inputs));
        }
        for (uint32_t Index = 0; Index < Read->Inputs().Size(); ++Index) {
            TSOFSources* Sources = Read->Inputs().InputAt(Index);
            ASSERT_NE(Sources, nullptr);
            EXPECT_EQ(Sources->GetID(), Index);
            for (uint32_t Source = 0; Source < Sources->Size(); ++Source) {
                TSOFSource* Each = Sources->SourceAt(Source);
                ASSERT_NE(Each, nullptr);
                EXPECT_EQ(Each->GetID(), Source);
                (void)Each->GetDisplayName();
                (void)Each->GetLevelText();
                for (const char16_t* Name : {u"SourceID", u"PotID", u"ConditionID", u"Level"})
                    (void)Each->GetPropText(Name, nullptr, u"");
            }
        }
        Audio->GetSuperOutputFcts()->Delete(Read);
    }
}

TEST_F(OutputFctBadInput, RoutingsWithoutChannelOrSource) {
    auto* Routing = dynamic_cast<TOutputRouting*>(Audio->GetOutputRoutings()->Add(InvalidIndex));
    ASSERT_NE(Routing, nullptr);
    Routing->SetID(0x8010, sidQuiet);
    const std::string Text = XMLText(*Routing);
    for (const char* Source : {"0x0500FFFF", "0x7FFFFFFF", "0x12"}) {
        SCOPED_TRACE(Source);
        TOutputRouting* Read = nullptr;
        const int16_t Code = ReadText(WithElements(Text, "Source", Source), Audio->GetOutputRoutings(), Read);
        ASSERT_NE(Read, nullptr);
        if (Code < bfrFirstError) {
            EXPECT_EQ(Read->GetDisplayName().substr(0, 9), u"Unknown: ");
        }
        (void)WriteObject<TBinaryFilter32>(*Read);
        Audio->GetOutputRoutings()->Delete(Read);
    }
}

TEST_F(OutputFctBadInput, EveryCutOfASampleEndsInACode) {
    ReadEveryCut(*SampleOF(), Audio->GetOutputFcts());
    ReadEveryCut(*SampleSOF(), Audio->GetSuperOutputFcts());
    auto* Routing = dynamic_cast<TOutputRouting*>(Audio->GetOutputRoutings()->Add(InvalidIndex));
    ASSERT_NE(Routing, nullptr);
    Routing->SetPropValue<uint32_t>(u"MuteLogics", 3);
    ReadEveryCut(*Routing, Audio->GetOutputRoutings());
}

} // namespace

} // namespace outputfctbadinputtests
