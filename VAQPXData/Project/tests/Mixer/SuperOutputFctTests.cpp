// Tests of super output functions, their inputs and sources: the inputs the device gives, the streams, the level
// texts and names, the default source, pastes and copies, the right-channel twin and sources whose parents are gone.
#include "VAQPXData/Project/tests/Mixer/OutputFctTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQPXData/Logic/LogicSourcePattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace superoutputfcttests {

namespace {

using namespace outputfcttest;

bool Contains(const std::string& Text, const char* Part) {
    return Text.find(Part) != std::string::npos;
}

class SuperOutputFcts : public OutputFctTest {
protected:
    // The input at the index with sources whose levels are the ones given.
    TSOFSources* Fill(TSuperOutputFct& Function, uint32_t Input, const std::vector<int8_t>& Levels) {
        TSOFSources* Sources = Function.Inputs().InputAt(Input);
        EXPECT_NE(Sources, nullptr);
        for (int8_t Level : Levels)
            Made<TSOFSource>(Sources)->SetPropValue<int8_t>(u"Level", Level);
        Sources->RecalcIDs(0);
        return Sources;
    }
    // The input IDs, then for each input its source IDs and levels.
    static std::vector<std::vector<int32_t>> Shape(TSuperOutputFct& Function) {
        std::vector<std::vector<int32_t>> Found;
        for (uint32_t Input = 0; Input < Function.Inputs().Size(); ++Input) {
            TSOFSources* Sources = Function.Inputs().InputAt(Input);
            std::vector<int32_t> Row = {static_cast<int32_t>(Sources->GetID())};
            for (uint32_t Index = 0; Index < Sources->Size(); ++Index) {
                Row.push_back(static_cast<int32_t>(Sources->GetByIndex(Index)->GetID()));
                Row.push_back(Sources->SourceAt(Index)->GetLevel());
            }
            Found.push_back(Row);
        }
        return Found;
    }
};

// ---- the inputs a new one gets

TEST_F(SuperOutputFcts, ANewOneHasTheInputsTheDeviceGives) {
    TSuperOutputFct* Function = AddSOF();
    EXPECT_EQ(Function->GetTypeTag(), u"SOF");
    EXPECT_EQ(UnicodeString(TSuperOutputFct(nullptr).GetElemName()), u"SOF");
    EXPECT_EQ(UnicodeString(TSOFSource(nullptr).GetElemName()), u"SOFSOURCE");
    ASSERT_EQ(Function->GetSOFInputCount(), 4u);
    EXPECT_EQ(static_cast<ISuperOutputFct*>(Function)->GetInputs(), static_cast<IBOBaseVector*>(&Function->Inputs()));
    for (uint32_t Index = 0; Index < 4; ++Index) {
        TSOFSources* Input = Function->Inputs().InputAt(Index);
        ASSERT_NE(Input, nullptr);
        EXPECT_EQ(Input->GetID(), Index);
        EXPECT_EQ(Input->GetLabel(), u"Input " + UnicodeString(std::u16string(1, char16_t(u'1' + Index))));
        EXPECT_EQ(Input->Size(), 0u) << "an input holds no source until it is asked to";
    }
    TSOFSources* First = Function->Inputs().InputAt(0);
    EXPECT_FALSE(First->SetLabel(u"Mine"));
    EXPECT_EQ(First->GetLabel(), u"Input 1");

    const struct {
        const char* Case;
        TResources Resources;
        uint32_t Inputs;
        size_t Warnings;
    } Cases[] = {
        {"undefined", {}, 0, 0},
        {"negative", {{"SOF_INPUTS_DIVIDER", -3}}, 0, 0},
        {"two", {{"SOF_INPUTS_DIVIDER", 2}}, 2, 0},
        {"too many", {{"SOF_INPUTS_DIVIDER", 70000}}, 65535, 1},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Case);
        UseResources(Case.Resources);
        vaqtest::TLogCapture Log(0x2003);
        EXPECT_EQ(AddSOF()->GetSOFInputCount(), Case.Inputs);
        EXPECT_EQ(Log.With(u"SOF_INPUTS_DIVIDER").size(), Case.Warnings);
    }
}

TEST_F(SuperOutputFcts, EnsureOneSourceFillsAnEmptyInputAndRenumbers) {
    TSuperOutputFct* Function = AddSOF();
    TSOFSources* Empty = Function->Inputs().InputAt(0);
    Empty->EnsureOneSource();
    ASSERT_EQ(Empty->Size(), 1u);
    EXPECT_EQ(Empty->GetByIndex(0)->GetID(), 0u);
    TSOFSources* Full = Fill(*Function, 1, {3, 4});
    Full->GetByIndex(0)->SetID(4, sidQuiet);
    Full->GetByIndex(1)->SetID(9, sidQuiet);
    Full->EnsureOneSource();
    EXPECT_EQ(Shape(*Function)[1], (std::vector<int32_t>{1, 0, 3, 1, 4}));
}

// ---- streams

TEST_F(SuperOutputFcts, StreamCarriesValuesInputsAndProviderAndRenumbersWhenRead) {
    TSuperOutputFct* Function = AddSOF();
    Function->SetLabel(u"Mix");
    Fill(*Function, 0, {1, 2});
    Fill(*Function, 2, {5});
    Function->InitProvidedIDs();
    std::string Text = XMLText(*Function);
    for (const char* Name : {"<Options>", "<ObjectLabel>", "<Inputs>", "<APIDs>", "<SourceID>", "<PotID>"})
        EXPECT_TRUE(Contains(Text, Name)) << Name;
    EXPECT_LT(Text.find("<Options>"), Text.find("<ObjectLabel>"));
    EXPECT_LT(Text.find("<Inputs>"), Text.find("<APIDs>"));
    EXPECT_EQ(Text.find("<ID>", Text.find("<Inputs>")), Text.find("<ID>0x00000002</ID>", Text.find("<Inputs>")))
        << "the list is written under its own block ID";
    size_t At = Text.find("<SourceID>");
    for (const char* Name : {"<Level>", "<PotID>", "<ConditionID>"}) {
        const size_t Next = Text.find(Name, At);
        EXPECT_NE(Next, std::string::npos) << Name;
        At = Next;
    }
    EXPECT_FALSE(Contains(XMLText(*Function, bffValuesOnly), "Inputs"));

    // Stored IDs out of order, an options byte of its own and fewer inputs than the device gives.
    Function->Inputs().InputAt(0)->SetID(5, sidQuiet);
    Function->Inputs().InputAt(0)->GetByIndex(1)->SetID(8, sidQuiet);
    Function->Inputs().Delete(Function->Inputs().GetByIndex(3));
    Text = XMLText(*Function);
    const size_t Options = Text.find("<Options>");
    Text = Text.substr(0, Options) + "<Options>0x5A" + Text.substr(Text.find("</Options>", Options));
    TSuperOutputFct* Read = AddSOF();
    ASSERT_LT(ReadObject<TXMLFilter>(*Read, Wide(Text)), bfrFirstError);
    EXPECT_EQ(Read->GetLabel(), u"Mix");
    EXPECT_EQ(Read->GetOptions(), 0x5Au);
    EXPECT_EQ(Shape(*Read), (std::vector<std::vector<int32_t>>{{0, 0, 1, 1, 2}, {1}, {2, 0, 5}}));
    EXPECT_EQ(Read->GetAudioIDProviderCount(), 1u);
    TSuperOutputFct* Again = AddSOF();
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Again, WriteObject<TBinaryFilter32>(*Read)), bfrFirstError);
    EXPECT_EQ(Again->GetOptions(), 0x5Au);
    EXPECT_EQ(Shape(*Again), Shape(*Read));
}

// ---- sources: default source, level texts, names

TEST_F(SuperOutputFcts, TheDefaultSourceRefusesReferencesAndShowsDefault) {
    TSuperOutputFct* Function = AddSOF();
    Fill(*Function, 1, {0, 0});
    TSOFSource* Default = SourceAt(*Function, 1, 0);
    TSOFSource* Second = SourceAt(*Function, 1, 1);
    EXPECT_FALSE(Default->CanReference(nullptr, nullptr));
    EXPECT_EQ(Default->GetPropText(u"ConditionID", nullptr, u""), u"Default");
    EXPECT_NE(Second->GetPropText(u"ConditionID", nullptr, u""), u"Default");
    EXPECT_EQ(BuildAcceptSpec(Default->GetConditionID(), false).Capabilities, 0u);
    EXPECT_EQ(BuildAcceptSpec(Second->GetConditionID(), false).Capabilities, TLogicAcceptSpec::LogicExchangeCapable);
    EXPECT_EQ(Default->GetTypeTag(), u"SOF");
    EXPECT_EQ(Second->GetSuperOutputFct(), static_cast<ISuperOutputFct*>(Function));
    EXPECT_NE(Default->GetXMLClassDef(), nullptr) << "bound to the XML class of its key";
    // The default source's logic condition is copied like any other.
    Second->GetConditionID()->SetValue(0x05000077);
    EXPECT_EQ(Default->CopyPropertiesFrom(Second), 1);
    EXPECT_EQ(Default->GetConditionID()->GetValue(), 0x05000077u);
}

TEST_F(SuperOutputFcts, LevelTextShowsOffTheLevelAndThePot) {
    TSuperOutputFct* Function = AddSOF();
    Fill(*Function, 0, {0});
    TSOFSource* Source = SourceAt(*Function, 0, 0);
    const struct {
        int8_t Level;
        const char16_t* Text;
    } Plain[] = {{-101, u"Off"},     {-6, u"-6 dB"},     {0, u"0 dB"},
                 {-100, u"-100 dB"}, {-128, u"-128 dB"}, {127, u"127 dB"}};
    for (const auto& Case : Plain) {
        Source->SetPropValue<int8_t>(u"Level", Case.Level);
        EXPECT_EQ(Source->GetLevelText(), Case.Text);
    }
    TPotID* Pot = Source->GetPotID();
    ASSERT_NE(Pot, nullptr);
    Pot->SetValue(0x05000042);
    ASSERT_TRUE(Pot->IsSet());
    Source->SetPropValue<int8_t>(u"Level", -6);
    EXPECT_EQ(Source->GetLevelText(), u"-6 dB + " + Pot->GetText(true, false));
    EXPECT_EQ(Source->GetLevelText(), GetLevelText(*Pot, -6));
    Source->SetPropValue<int8_t>(u"Level", -101);
    EXPECT_EQ(Source->GetLevelText(), GetLevelText(*Pot, -101)) << "the pot ids' own level text";
}

TEST_F(SuperOutputFcts, NamesOfInputsAndSources) {
    TSuperOutputFct* Function = AddSOF();
    Fill(*Function, 2, {0, 0});
    TSOFSources* Third = Function->Inputs().InputAt(2);
    TSOFSource* Source = SourceAt(*Function, 2, 1);
    Function->SetLabel(u"Mix");
    EXPECT_EQ(Source->GetDisplayName(), u"Mix.Input 3 - Source 2");
    EXPECT_EQ(Function->GetDisplayName(Third), u"Mix.Input 3");
    Function->SetLabel(u"");
    EXPECT_EQ(Source->GetDisplayName(), Function->GetLabel() + u".Input 3 - Source 2");
    EXPECT_NE(Function->GetLabel(), u"");
    EXPECT_EQ(Function->GetDisplayName(Third), u".Input 3");
    EXPECT_EQ(Function->GetDisplayName(Function), Function->TPXObject::GetDisplayName());
    EXPECT_EQ(Function->GetDisplayName(), Function->TPXObject::GetDisplayName());
}

// ---- pastes, copies and the right-channel twin

TEST_F(SuperOutputFcts, PasteRebuildsTheSourcesOfAnInputOnly) {
    TSuperOutputFct* Function = AddSOF();
    TSOFSources* From = Fill(*Function, 0, {7, 8, 9});
    From->GetByIndex(2)->SetID(20, sidQuiet);
    TSOFSources* Into = Fill(*Function, 1, {1});
    EXPECT_EQ(Into->Paste(From), 1);
    EXPECT_EQ(Shape(*Function)[1], (std::vector<int32_t>{1, 0, 7, 1, 8, 2, 9}));
    // No input, or the input itself: nothing, and no change answered.
    EXPECT_EQ(Into->Paste(Function), 0);
    EXPECT_EQ(Into->Paste(nullptr), 0);
    EXPECT_EQ(Into->Paste(Into), 0);
    EXPECT_EQ(Into->CopyPropertiesFrom(Into), 0);
    EXPECT_EQ(Shape(*Function)[1], (std::vector<int32_t>{1, 0, 7, 1, 8, 2, 9}));
}

TEST_F(SuperOutputFcts, CopyKeepsTheInputIDsAndTheOwnOptions) {
    TSuperOutputFct* Source = AddSOF();
    Source->SetLabel(u"Mix L");
    Fill(*Source, 0, {1});
    Fill(*Source, 1, {2, 3});
    Source->Inputs().InputAt(0)->SetID(3, sidQuiet);
    Source->Inputs().InputAt(1)->SetID(7, sidQuiet);
    Source->Inputs().Delete(Source->Inputs().GetByIndex(3));
    Source->Inputs().Delete(Source->Inputs().GetByIndex(2));
    TSuperOutputFct* Target = AddSOF();
    EXPECT_EQ(Target->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Target->GetOwnLabel().GetText(), u"Mix L");
    EXPECT_EQ(Shape(*Target), (std::vector<std::vector<int32_t>>{{3, 0, 1}, {7, 0, 2, 1, 3}}));
    EXPECT_EQ(Target->CopyPropertiesFrom(SourceAt(*Source, 1, 0)), 0);
    // Copied onto itself it keeps its inputs.
    EXPECT_EQ(Source->CopyPropertiesFrom(Source), 0);
    EXPECT_EQ(Shape(*Source), Shape(*Target));
}

TEST_F(SuperOutputFcts, TakeRFromLRenumbersAndMovesOnlyStereoLeftSources) {
    TFaderChTestRange& Stereo = AddRange(2, 1, 0x100);
    TFaderChTestRange& Mono = AddRange(2, 0, 0x200);
    TSuperOutputFct* Left = AddSOF();
    Left->SetLabel(u"Mix L");
    Fill(*Left, 0, {1, 2});
    Fill(*Left, 3, {4});
    Left->Inputs().InputAt(3)->SetID(9, sidQuiet);
    ASSERT_EQ(SetAudio(*SourceAt(*Left, 0, 0), u"SourceID", Stereo.ValueOf(0)), 1);
    ASSERT_EQ(SetAudio(*SourceAt(*Left, 0, 1), u"SourceID", Stereo.ValueOf(1)), 1);
    ASSERT_EQ(SetAudio(*SourceAt(*Left, 3, 0), u"SourceID", Mono.ValueOf(0)), 1);
    TSuperOutputFct* Right = AddSOF();
    std::string Text = XMLText(*Right);
    const size_t Options = Text.find("<Options>");
    Text = Text.substr(0, Options) + "<Options>0x21" + Text.substr(Text.find("</Options>", Options));
    ASSERT_LT(ReadObject<TXMLFilter>(*Right, Wide(Text)), bfrFirstError);

    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    Right->TakeRFromL(Left);
    const uint32_t Saved = Undo->CountSavedObjects(false);
    Undo->EndEdit(u"Twin");
    EXPECT_GE(Saved, 1u);
    EXPECT_EQ(Right->GetOwnLabel().GetText(), u"Mix R");
    EXPECT_EQ(Right->GetOptions(), 0x21u) << "the options byte is not copied";
    EXPECT_EQ(Shape(*Right), (std::vector<std::vector<int32_t>>{{0, 0, 1, 1, 2}, {1}, {2}, {3, 0, 4}}));
    EXPECT_EQ(AudioValue(SourceAt(*Right, 0, 0)->GetSourceID()), Stereo.ValueOf(1));
    EXPECT_EQ(AudioValue(SourceAt(*Right, 0, 1)->GetSourceID()), Stereo.ValueOf(1));
    EXPECT_EQ(AudioValue(SourceAt(*Right, 3, 0)->GetSourceID()), Mono.ValueOf(0));
    EXPECT_EQ(AudioValue(SourceAt(*Left, 0, 0)->GetSourceID()), Stereo.ValueOf(0));

    // With itself or nothing: nothing happens.
    Undo->BeginEdit();
    Left->TakeRFromL(Left);
    Left->TakeRFromL(nullptr);
    EXPECT_EQ(Undo->CountSavedObjects(false), 0u);
    Undo->EndEdit(u"Nothing");
    EXPECT_EQ(Left->GetOwnLabel().GetText(), u"Mix L");
    EXPECT_EQ(Shape(*Left)[0], (std::vector<int32_t>{0, 0, 1, 1, 2}));
}

// ---- the provided signal and sources whose parents are gone

TEST_F(SuperOutputFcts, ProvidedSignalIsOneMonoProviderOfType9) {
    TSuperOutputFct* Function = AddSOF();
    Function->InitProvidedIDs();
    Function->InitProvidedIDs();
    ASSERT_EQ(Function->GetAudioIDProviderCount(), 1u);
    EXPECT_EQ(Function->GetAudioIDProviderAt(0)->GetType(), 9u);
    EXPECT_EQ(Function->GetAudioIDProviderAt(0)->GetFormat(), 0u);
    EXPECT_EQ(Function->GetAudioIDProviderAt(0)->GetSize(), 1u);
    Function->ReleaseProvidedIDs();
    EXPECT_EQ(Function->GetAudioIDProviderCount(), 0u);
}

TEST_F(SuperOutputFcts, SourcesWithoutSuperOutputFunctionNameNothing) {
    TSOFSource Loose(nullptr);
    TSOFSources Input(nullptr);
    auto* InInput = dynamic_cast<TSOFSource*>(Input.Add(InvalidIndex));
    TSOFInputs Inputs(nullptr, 2, u"Input");
    auto* Listed = dynamic_cast<TSOFSources*>(Inputs.Add(InvalidIndex));
    ASSERT_NE(InInput, nullptr);
    ASSERT_NE(Listed, nullptr);
    auto* InList = dynamic_cast<TSOFSource*>(Listed->Add(InvalidIndex));
    ASSERT_NE(InList, nullptr);
    for (TSOFSource* Source : {&Loose, InInput, InList}) {
        EXPECT_EQ(Source->GetDisplayName(), u"unknown SOF");
        EXPECT_EQ(Source->GetTypeTag(), u"OFCond");
        EXPECT_EQ(Source->GetSuperOutputFct(), nullptr);
        EXPECT_EQ(Source->GetLevelText(), u"0 dB");
    }
}

} // namespace

} // namespace superoutputfcttests
