// Tests of output functions and their conditions: the new object, the default condition, the streams, the copies,
// the right-channel twin, the provided signal with its priority and conditions whose parents are gone.
#include "VAQPXData/Project/tests/Mixer/OutputFctTestSupport.h"

#include "VAQPXData/Logic/LogicSourcePattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace outputfcttests {

namespace {

using namespace outputfcttest;

bool Contains(const std::string& Text, const char* Part) {
    return Text.find(Part) != std::string::npos;
}

class OutputFcts : public OutputFctTest {
protected:
    // The descriptions saved in the undo manager's last step, "|" after each.
    std::u16string LastStepCaptions() {
        std::u16string Text;
        if (auto* Step = static_cast<TUndoStep*>(Root->GetUndoManager()->GetLastStep()))
            for (const auto& Saved : Step->SavedObjects)
                Text += std::u16string(Saved->Description) + u"|";
        return Text;
    }
    // An output function with conditions whose Level1 are the levels given.
    TOutputFct* WithLevels(const std::vector<int8_t>& Levels) {
        TOutputFct* Function = AddOF();
        for (size_t Index = 1; Index < Levels.size(); ++Index)
            AddCondition(*Function);
        for (size_t Index = 0; Index < Levels.size(); ++Index)
            ConditionAt(*Function, static_cast<uint32_t>(Index))->SetPropValue<int8_t>(u"Level1", Levels[Index]);
        return Function;
    }
    static std::vector<int32_t> Levels(TOutputFct& Function) {
        std::vector<int32_t> Found;
        for (uint32_t Index = 0; Index < Function.Conditions().Size(); ++Index) {
            TOFCondition* Condition = ConditionAt(Function, Index);
            EXPECT_EQ(Condition->GetID(), Index);
            Found.push_back(Condition->GetLevel(1));
        }
        return Found;
    }
};

// ---- the new object and its default condition

TEST_F(OutputFcts, ANewOutputFunctionHoldsTheDefaultCondition) {
    TOutputFct* Function = AddOF();
    Function->SetLabel(u"Monitor");
    EXPECT_EQ(Function->GetTypeTag(), u"OF");
    // Element names of objects outside a list (in a list they take the class name).
    EXPECT_EQ(UnicodeString(TOutputFct(nullptr).GetElemName()), u"OF");
    EXPECT_EQ(UnicodeString(TOFCondition(nullptr).GetElemName()), u"OFCONDITION");
    ASSERT_EQ(Function->Conditions().Size(), 1u);
    TOFCondition* Default = ConditionAt(*Function, 0);
    ASSERT_NE(Default, nullptr);
    EXPECT_EQ(Default->GetID(), 0u);
    EXPECT_EQ(Default->GetPropText(u"Condition", nullptr, u""), u"Default");
    EXPECT_FALSE(Default->CanReference(nullptr, nullptr));
    EXPECT_EQ(Default->GetDisplayName(), Function->GetDisplayName() + u" Cond 1");
    EXPECT_EQ(Default->GetTypeTag(), u"OF");
    EXPECT_EQ(Default->GetOutputFct(), static_cast<IOutputFct*>(Function));
    EXPECT_NE(Default->GetXMLClassDef(), nullptr) << "bound to the XML class of its key";

    TOFCondition* Second = AddCondition(*Function);
    EXPECT_EQ(Second->GetID(), 1u);
    EXPECT_NE(Second->GetPropText(u"Condition", nullptr, u""), u"Default");
    EXPECT_EQ(Second->GetDisplayName(), Function->GetDisplayName() + u" Cond 2");

    // The logic source patterns tell the condition's place apart; the default condition's takes nothing.
    EXPECT_EQ(BuildAcceptSpec(Default->GetCondition(), false).Capabilities, 0u);
    EXPECT_EQ(BuildAcceptSpec(Second->GetCondition(), false).Capabilities, TLogicAcceptSpec::LogicExchangeCapable);
}

TEST_F(OutputFcts, LabelAndPriority) {
    TOutputFct* Function = AddOF();
    Function->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
    EXPECT_EQ(Function->GetOwnLabel().GetText(), u"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Function->GetPriority(), 0u);
    Function->SetPropValue<uint8_t>(u"Priority", 1);
    EXPECT_EQ(Function->GetOptions(), 1u);
    EXPECT_EQ(Function->GetPropValue<int32_t>(u"Priority"), 1);
    Function->SetPropValue<uint8_t>(u"Priority", 0);
    EXPECT_EQ(Function->GetOptions(), 0u);
}

// ---- streams

TEST_F(OutputFcts, StreamCarriesValuesConditionsAndProvider) {
    TOutputFct* Function = WithLevels({-101, -6});
    Function->SetLabel(u"PGM L");
    Function->InitProvidedIDs();
    const std::string Text = XMLText(*Function);
    for (const char* Name : {"ObjectLabel", "Options", "<OFConditions>", "<APIDs>"})
        EXPECT_TRUE(Contains(Text, Name)) << Name;
    EXPECT_LT(Text.find("ObjectLabel"), Text.find("Options"));
    EXPECT_LT(Text.find("Options"), Text.find("<OFConditions>"));
    EXPECT_LT(Text.find("<OFConditions>"), Text.find("<APIDs>"));
    size_t At = Text.find("<OFConditions>");
    for (const char* Name : {"Condition", "Source1", "Source2", "Level1", "Level2", "Pot1", "Pot2"}) {
        const size_t Next = Text.find(std::string("<") + Name, At);
        EXPECT_NE(Next, std::string::npos) << Name;
        At = Next;
    }
    const std::string ValuesOnly = XMLText(*Function, bffValuesOnly);
    EXPECT_FALSE(Contains(ValuesOnly, "OFConditions"));
    EXPECT_FALSE(Contains(ValuesOnly, "APIDs"));

    TOutputFct* Copy = AddOF();
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Copy, WriteObject<TBinaryFilter32>(*Function)), bfrFirstError);
    EXPECT_EQ(Copy->GetLabel(), u"PGM L");
    EXPECT_EQ(Levels(*Copy), (std::vector<int32_t>{-101, -6}));
    EXPECT_EQ(Copy->GetAudioIDProviderCount(), 1u);
}

TEST_F(OutputFcts, ReadingRenumbersConditionsAndKeepsOtherOptionBits) {
    TOutputFct* Function = WithLevels({1, 2, 3});
    for (auto [Index, ID] : {std::pair<uint32_t, uint32_t>{0, 4}, {1, 7}, {2, 9}})
        ConditionAt(*Function, Index)->SetID(ID, sidQuiet);
    std::string Text = XMLText(*Function);
    const size_t Options = Text.find("<Options>");
    ASSERT_NE(Options, std::string::npos);
    const size_t End = Text.find("</Options>", Options);
    Text = Text.substr(0, Options) + "<Options>0xAAAAAAAB" + Text.substr(End);

    TOutputFct* Read = AddOF();
    ASSERT_LT(ReadObject<TXMLFilter>(*Read, Wide(Text)), bfrFirstError);
    EXPECT_EQ(Levels(*Read), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Read->GetOptions(), 0xAAAAAAABu);
    EXPECT_EQ(Read->GetPriority(), 1u);
    TOutputFct* Again = AddOF();
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Again, WriteObject<TBinaryFilter32>(*Read)), bfrFirstError);
    EXPECT_EQ(Again->GetOptions(), 0xAAAAAAABu);
}

// ---- copies

TEST_F(OutputFcts, ConditionCopyClearsTheDefaultConditionsLogicAndTakesLevels) {
    TFaderChTestRange& Mono = AddRange(2, 0, 0x100);
    TOutputFct* Function = AddOF();
    TOFCondition* Default = ConditionAt(*Function, 0);
    TOFCondition* Source = AddCondition(*Function);
    Source->GetCondition()->SetValue(0x05000123);
    ASSERT_EQ(SetAudio(*Source, u"Source2", Mono.ValueOf(3)), 1);
    Source->SetPropValue<int8_t>(u"Level1", -101);
    Source->SetPropValue<int8_t>(u"Level2", 12);
    Source->GetPot(1)->SetValue(0x05000042);

    EXPECT_EQ(Default->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Default->GetCondition()->GetValue(), 0u);
    EXPECT_EQ(AudioValue(Default->GetSource(2)), Mono.ValueOf(3));
    EXPECT_EQ(Default->GetLevel(1), -101);
    EXPECT_EQ(Default->GetLevel(2), 12);
    EXPECT_EQ(Default->GetPot(1)->GetValue(), 0x05000042u);

    TOFCondition* Other = AddCondition(*Function);
    EXPECT_EQ(Other->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Other->GetCondition()->GetValue(), 0x05000123u) << "only the default condition drops it";
    // Another class and the condition itself change nothing.
    EXPECT_EQ(Other->CopyPropertiesFrom(Function), 0);
    EXPECT_EQ(Other->CopyPropertiesFrom(Other), 0);
    EXPECT_EQ(Other->GetLevel(2), 12);
}

TEST_F(OutputFcts, CopyTakesLabelPriorityAndConditionsRenumbered) {
    TFaderChTestRange& Stereo = AddRange(2, 1, 0x100);
    TOutputFct* Source = WithLevels({5, 6, 7});
    ConditionAt(*Source, 2)->SetID(12, sidQuiet);
    Source->SetLabel(u"Studio L");
    Source->SetPropValue<uint8_t>(u"Priority", 1);
    ASSERT_EQ(SetAudio(*ConditionAt(*Source, 1), u"Source1", Stereo.ValueOf(0)), 1);
    TOutputFct* Target = WithLevels({1});

    EXPECT_EQ(Target->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Target->GetOwnLabel().GetText(), u"Studio L");
    EXPECT_EQ(Target->GetPriority(), 1u);
    EXPECT_EQ(Levels(*Target), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(AudioValue(ConditionAt(*Target, 1)->GetSource(1)), Stereo.ValueOf(0)) << "sub-channels stay";
    EXPECT_EQ(Target->CopyPropertiesFrom(ConditionAt(*Source, 0)), 0);

    // Copied onto itself it keeps every condition, the default one included.
    EXPECT_EQ(Source->CopyPropertiesFrom(Source), 0);
    EXPECT_EQ(Source->Conditions().Size(), 3u);
    EXPECT_EQ(ConditionAt(*Source, 0)->GetLevel(1), 5);
}

// ---- the right-channel twin

TEST_F(OutputFcts, TakeRFromLNamesTheTwinAndMovesStereoLeftSourcesRight) {
    TFaderChTestRange& Stereo = AddRange(2, 1, 0x100);
    TFaderChTestRange& Mono = AddRange(2, 0, 0x200);
    TFaderChTestRange& Surround = AddRange(2, 2, 0x300);
    const struct {
        const char16_t* Label;
        const char16_t* Twin;
    } Labels[] = {{u"PGM L", u"PGM R"}, {u"PGM", u"PGM"}, {u"", u""}, {u"L", u"R"}, {u"PGM l", u"PGM l"}};
    for (const auto& Case : Labels) {
        TOutputFct* Left = AddOF();
        Left->GetOwnLabel().SetText(Case.Label);
        TOutputFct* Right = AddOF();
        Right->TakeRFromL(Left);
        EXPECT_EQ(Right->GetOwnLabel().GetText(), Case.Twin);
    }

    TOutputFct* Left = WithLevels({0, 1, 2});
    Left->SetPropValue<uint8_t>(u"Priority", 1);
    ASSERT_EQ(SetAudio(*ConditionAt(*Left, 0), u"Source1", Stereo.ValueOf(0)), 1);
    ASSERT_EQ(SetAudio(*ConditionAt(*Left, 0), u"Source2", Stereo.ValueOf(1)), 1);
    ASSERT_EQ(SetAudio(*ConditionAt(*Left, 1), u"Source1", Mono.ValueOf(0)), 1);
    ASSERT_EQ(SetAudio(*ConditionAt(*Left, 2), u"Source2", Surround.ValueOf(0)), 1);
    ASSERT_EQ(SetAudio(*ConditionAt(*Left, 2), u"Source1", Stereo.ValueOf(2)), 1);
    TOutputFct* Right = WithLevels({9});

    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    Right->TakeRFromL(Left);
    const std::u16string Captions = LastStepCaptions();
    Undo->EndEdit(u"Twin");
    EXPECT_NE(Captions.find(u"TakeRFromL"), std::u16string::npos) << std::string(Captions.begin(), Captions.end());
    EXPECT_EQ(Right->GetPriority(), 1u);
    EXPECT_EQ(Right->GetPropValue<int32_t>(u"Priority"), 1) << "the property sees the word";
    EXPECT_EQ(Levels(*Right), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(AudioValue(ConditionAt(*Right, 0)->GetSource(1)), Stereo.ValueOf(1));
    EXPECT_EQ(AudioValue(ConditionAt(*Right, 0)->GetSource(2)), Stereo.ValueOf(1));
    EXPECT_EQ(AudioValue(ConditionAt(*Right, 1)->GetSource(1)), Mono.ValueOf(0));
    EXPECT_EQ(AudioValue(ConditionAt(*Right, 2)->GetSource(2)), Surround.ValueOf(0));
    EXPECT_EQ(AudioValue(ConditionAt(*Right, 2)->GetSource(1)), Stereo.ValueOf(2)) << "sub-channel 2 stays";
    // The left one keeps its sources.
    EXPECT_EQ(AudioValue(ConditionAt(*Left, 0)->GetSource(1)), Stereo.ValueOf(0));

    // With itself nothing happens, not even an undo step.
    Undo->BeginEdit();
    Left->TakeRFromL(Left);
    EXPECT_EQ(LastStepCaptions(), u"");
    Undo->EndEdit(u"Nothing");
    EXPECT_EQ(Levels(*Left), (std::vector<int32_t>{0, 1, 2}));
    Right->TakeRFromL(nullptr);
    EXPECT_EQ(Right->Conditions().Size(), 3u);
}

// ---- the provided signal and the priority it may take

TEST_F(OutputFcts, ProvidedSignalIsOneMonoProviderOfType7) {
    TOutputFct* Function = AddOF();
    Function->InitProvidedIDs();
    Function->InitProvidedIDs();
    ASSERT_EQ(Function->GetAudioIDProviderCount(), 1u);
    IAudioIDProvider* Provider = Function->GetAudioIDProviderAt(0);
    EXPECT_EQ(Provider->GetType(), 7u);
    EXPECT_EQ(Provider->GetFormat(), 0u);
    EXPECT_EQ(Provider->GetSize(), 1u);
    Function->ReleaseProvidedIDs();
    EXPECT_EQ(Function->GetAudioIDProviderCount(), 0u);
}

TEST_F(OutputFcts, InitProvidedIDsGivesPriorityOnlyJustPastTheMaximum) {
    struct TCase {
        int Allow;
        int Maximum;
        uint8_t Other;
        uint8_t Expected;
        int32_t Used;
    };
    // The other function and the new one (Priority 0, counting twice with prioritisation).
    const TCase Cases[] = {
        {1, 2, 1, 1, 3}, // maximum + 1
        {1, 1, 1, 0, 3}, // maximum + 2
        {1, 3, 1, 0, 3}, // at the maximum
        {1, 5, 1, 0, 3}, // below it
        {1, 3, 0, 0, 4}, // maximum + 1, but no function of Priority 1
        {0, 1, 1, 0, 2}, // maximum + 1 without prioritisation
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "allow " << Case.Allow << " maximum " << Case.Maximum << " other "
                                        << int(Case.Other));
        UseResources({{"ALLOW_OF_PRIORIZATION", Case.Allow},
                      {"MAX_OUTPUT_FCTS", Case.Maximum},
                      {"MAX_OUTPUT_FCTS_ENH", Case.Maximum}});
        AddOF()->SetPropValue<uint8_t>(u"Priority", Case.Other);
        TOutputFct* Fresh = AddOF();
        int32_t Maximum = 0, Used = 0, Prioritisation = 0;
        uint8_t Any = 0;
        Audio->GetOutputFctCapacity(Maximum, Used, Prioritisation, Any);
        EXPECT_EQ(Used, Case.Used) << "the audio section counts the real objects";
        Fresh->InitProvidedIDs();
        EXPECT_EQ(Fresh->GetPriority(), Case.Expected);
        EXPECT_EQ(Fresh->GetPropValue<int32_t>(u"Priority"), Case.Expected) << "the property sees the word";
    }
}

// ---- conditions without an output function

TEST_F(OutputFcts, ConditionsWithoutOutputFunctionNameNothing) {
    TOFCondition Loose(nullptr);
    TPXObjectVec Orphans(FindPXClassID("TOFCondition"), nullptr, 2, u"OFCONDITION", 0);
    auto* Listed = dynamic_cast<TOFCondition*>(Orphans.Add(InvalidIndex));
    ASSERT_NE(Listed, nullptr);
    for (TOFCondition* Condition : {&Loose, Listed}) {
        EXPECT_EQ(Condition->GetDisplayName(), u"unknown OF");
        EXPECT_EQ(Condition->GetTypeTag(), u"OFCond");
        EXPECT_EQ(Condition->GetOutputFct(), nullptr);
    }
}

} // namespace

} // namespace outputfcttests
