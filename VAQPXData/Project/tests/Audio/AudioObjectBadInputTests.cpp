// Damaged and extreme input to chains, functions, pools, switchable inserts and limit overrides: every cut of their
// binary32 form, huge and empty parameter vectors, out-of-range numbers and labels far over their limits.
#include "VAQPXData/Project/tests/Audio/AudioObjectTestSupport.h"

#include "VAQPXData/Audio/OverrideValue.h"

#include <gtest/gtest.h>

#include <string>

namespace audioobjectbadinputtests {

namespace {

using namespace audioobjtest;

class AudioObjectBadInput : public AudioObjectTest {
protected:
    // The JSON text with the first value of the key replaced by the text (a JSON string or number).
    static std::string WithValue(std::string Text, const std::string& Key, const std::string& Value) {
        const size_t At = Text.find("\"" + Key + "\" : ");
        EXPECT_NE(At, std::string::npos) << Key;
        if (At == std::string::npos)
            return Text;
        const size_t Start = At + Key.size() + 5;
        const size_t End = Text.find_first_of(",\n", Start);
        return Text.replace(Start, End - Start, Value);
    }
};

TEST_F(AudioObjectBadInput, EveryCutOfAChainReadsToACodeAndLeavesItWritable) {
    TFixedProc* Chain = Device->AddChain();
    Chain->SetLabel(u"Cut");
    AddFunction(*Chain, 10);
    AddFunction(*Chain, 47);
    Chain->AssignIDs();
    const std::vector<uint8_t> Bytes = AudioObjectBytes(*Chain);
    for (size_t Length = 0; Length < Bytes.size(); ++Length) {
        SCOPED_TRACE(Length);
        TFixedProc* Target = Device->AddChain();
        (void)ReadAudioObjectBytes(*Target, std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Length));
        (void)AudioObjectBytes(*Target);
        (void)Target->GetSpecialInfo();
        Device->FixedProcs->Delete(Target);
    }
    // Flipped bytes too.
    std::vector<uint8_t> Flipped = Bytes;
    for (size_t Index = 3; Index < Flipped.size(); Index += 5)
        Flipped[Index] ^= 0xA5;
    TFixedProc* Target = Device->AddChain();
    (void)ReadAudioObjectBytes(*Target, Flipped);
    (void)AudioObjectBytes(*Target);
}

TEST_F(AudioObjectBadInput, ParameterVectorsOfNoneAndOfAHundredThousandWords) {
    TFixedProc* Chain = Device->AddChain();
    TFixedProcFct* EQ = AddFunction(*Chain, 10);
    TFixedProcFct* Big = AddFunction(*Chain, 12);
    EQ->Params().Clear();
    Big->Params().Resize(100000, 0x5A5A5A5A);
    const std::vector<uint8_t> Bytes = AudioObjectBytes(*Chain);
    // Read as older data: the EQ without words stays without words.
    TFixedProc* Read = Device->AddChain();
    ASSERT_LT(ReadAudioObjectBytes(*Read, Bytes, 0x09000300), bfrFirstError);
    auto* ReadEQ = dynamic_cast<TFixedProcFct*>(Read->Functions().GetByIndex(0));
    auto* ReadBig = dynamic_cast<TFixedProcFct*>(Read->Functions().GetByIndex(1));
    ASSERT_NE(ReadEQ, nullptr);
    ASSERT_NE(ReadBig, nullptr);
    EXPECT_EQ(ReadEQ->Params().Size(), 0u);
    EXPECT_EQ(ReadBig->Params().Size(), 100000u);
    EXPECT_EQ(AudioObjectBytes(*Read), Bytes);
}

TEST_F(AudioObjectBadInput, TypesAndSnapshotNumbersAtAndPastTheirEdges) {
    TFixedProc* Chain = Device->AddChain();
    TFixedProcFct* Function = AddFunction(*Chain, 10);
    for (uint8_t Type : {uint8_t{0}, uint8_t{255}}) {
        Function->SetPropValue(u"Type", Type);
        EXPECT_EQ(Function->GetType(), Type);
        EXPECT_TRUE(Words(*Function).empty());
        EXPECT_EQ(Function->GetPropText(u"Type", nullptr, u""), u"(unknown)");
        EXPECT_TRUE(Chain->IsFunctionExcluded(Type));
    }
    Chain->SetPropValue(u"SnapshotNr", uint32_t{250});
    const std::string Text = AudioObjectText(*Chain, false);
    for (const char* Number : {"251", "300", "4294967295"}) {
        SCOPED_TRACE(Number);
        TFixedProc* Read = Device->AddChain();
        (void)ReadAudioObjectText(*Read, WithValue(Text, "SnapshotNr", Number), false);
        // The read keeps the number; a position past the last one is never allowed.
        EXPECT_FALSE(Read->IsSnapshotNrAllowed(Read->GetPropValue<uint32_t>(u"SnapshotNr")));
        EXPECT_EQ(Read->GetSpecialInfo(), 4);
    }
}

TEST_F(AudioObjectBadInput, LongLabelsAreCutToTheirLimits) {
    TInputPool* Pool = Device->AddPool();
    Pool->SetLabel(u"P");
    TInputPool* ReadPool = Device->AddPool();
    ASSERT_LT(
        ReadAudioObjectText(
            *ReadPool, WithValue(AudioObjectText(*Pool, false), "Label", "\"" + std::string(10000, 'p') + "\""), false),
        bfrFirstError);
    EXPECT_EQ(ReadPool->GetLabel(), UnicodeString(100, u'p'));

    TSwitchInsert* Insert = Device->AddInsert();
    TSwitchInsert* ReadInsert = Device->AddInsert();
    (void)ReadAudioObjectText(
        *ReadInsert, WithValue(AudioObjectText(*Insert, false), "Label", "\"" + std::string(5000, 'i') + "\""), false);
    EXPECT_EQ(ReadInsert->GetLabel(), UnicodeString(100, u'i'));
}

TEST_F(AudioObjectBadInput, OverrideLabelsEmptyLongAndBeyondASCII) {
    auto* List = new TPXObjectVec(FindPXClassID("TOverrideValue"), Device, 33, u"OverrideValue", 0);
    auto* Override = dynamic_cast<TOverrideValue*>(List->Add(InvalidIndex));
    ASSERT_NE(Override, nullptr);
    Override->SetPropValue(u"Label", UnicodeString(u"X"));
    const std::string Text = AudioObjectText(*Override, false);
    struct TCase {
        std::string Label;
        UnicodeString Expected;
    };
    const TCase Cases[] = {
        {"", u""},
        {std::string(127, 'K'), UnicodeString(127, u'K')},
        {std::string(4096, 'K'), UnicodeString(127, u'K')},
        {"r\xc3\xa9sum\xc3\xa9", u"r\u00e9sum\u00e9"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Label.size());
        auto* Read = dynamic_cast<TOverrideValue*>(List->Add(InvalidIndex));
        ASSERT_LT(ReadAudioObjectText(*Read, WithValue(Text, "Label", "\"" + Case.Label + "\""), false), bfrFirstError);
        EXPECT_EQ(Read->GetLabelText(), Case.Expected);
        EXPECT_EQ(Read->GetID(), TOverrideValue::KeyOf(Case.Expected));
        (void)Read->GetBaseValue();
        List->Delete(Read);
    }
}

} // namespace

} // namespace audioobjectbadinputtests
