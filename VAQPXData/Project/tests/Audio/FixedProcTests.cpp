// Fixed processing chains and their DSP functions: the stream, the provided signals and ids, the stereo and source
// rules, "SpecialInfo", copies, the parameter words from the function table, older EQ data and the exclusions.
#include "VAQPXData/Project/tests/Audio/AudioObjectTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <gtest/gtest.h>

namespace fixedproctests {

namespace {

using namespace audioobjtest;

class FixedProcs : public AudioObjectTest {};

uint32_t ProviderFormat(TFixedProc& Chain, uint32_t Index) {
    IAudioIDProvider* Provider = Chain.GetAudioIDProviderAt(Index);
    return Provider != nullptr ? Provider->GetFormat() : 99;
}

TEST_F(FixedProcs, ANewChainStreamsItsValuesInOrderAndRoundTrips) {
    TFixedProc* Chain = Device->AddChain();
    ASSERT_NE(Chain, nullptr);
    EXPECT_EQ(Chain->GetPropValue<uint8_t>(u"Stereo"), 1);
    EXPECT_TRUE(Chain->IsStereo());
    EXPECT_EQ(Chain->GetTypeTag(), u"FP");
    // The hardware's further property is there too.
    Chain->SetLabel(u"Mix");
    Chain->SetPropValue(u"Save", uint8_t{1});
    Chain->SetPropValue(u"SnapshotNr", uint32_t{7});
    AddFunction(*Chain, 10);
    AddFunction(*Chain, 12);
    Chain->AssignIDs();

    const std::vector<uint8_t> Bytes = AudioObjectBytes(*Chain);
    TFixedProc* Copy = Device->AddChain();
    ASSERT_LT(ReadAudioObjectBytes(*Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy->GetLabel(), u"Mix");
    EXPECT_EQ(Copy->GetPropValue<uint8_t>(u"Save"), 1);
    EXPECT_EQ(Copy->GetPropValue<uint32_t>(u"SnapshotNr"), 7u);
    EXPECT_EQ(Copy->Functions().Size(), 2u);
    EXPECT_EQ(Copy->GetAudioIDProviderCount(), 2u);
    EXPECT_EQ(AudioObjectBytes(*Copy), Bytes);

    for (bool XML : {true, false}) {
        SCOPED_TRACE(XML ? "XML" : "JSON");
        const std::string Text = AudioObjectText(*Chain, XML);
        EXPECT_TRUE(InOrder(Text, {"Values", "Label", "Source", "Stereo", "Save", "MixerID", "SnapshotType",
                                   "SnapshotNr", "Fcts", "APIDs"}))
            << Narrow(Text);
        TFixedProc* FromText = Device->AddChain();
        ASSERT_LT(ReadAudioObjectText(*FromText, Text, XML), bfrFirstError);
        EXPECT_EQ(FromText->GetLabel(), u"Mix");
        EXPECT_EQ(FromText->Functions().Size(), 2u);
        EXPECT_EQ(AudioObjectText(*FromText, XML), Text);
    }

    // Values only: no functions, no providers.
    const std::string ValuesOnly = Narrow(AudioObjectText(*Chain, true, bffValuesOnly));
    EXPECT_NE(ValuesOnly.find("SnapshotNr"), std::string::npos);
    EXPECT_EQ(ValuesOnly.find("Fcts"), std::string::npos);
    EXPECT_EQ(ValuesOnly.find("APIDs"), std::string::npos);
    EXPECT_LT(AudioObjectBytes(*Chain, bffValuesOnly).size(), Bytes.size());
}

TEST_F(FixedProcs, AssignIDsGivesTwoStereoSignalsAndAnItemIDThatReleaseTakesBack) {
    TFixedProc* Chain = Device->AddChain();
    Chain->SetPropValue(u"Stereo", uint8_t{0});
    Chain->AssignIDs();
    ASSERT_EQ(Chain->GetAudioIDProviderCount(), 2u);
    for (uint32_t Index = 0; Index < 2; ++Index) {
        auto* Provider = dynamic_cast<TAudioIDProvider*>(Chain->GetAudioIDProviderAt(Index));
        ASSERT_NE(Provider, nullptr);
        EXPECT_EQ(Provider->GetType(), 13u);
        EXPECT_EQ(Provider->GetFormat(), 1u);
        EXPECT_EQ(Provider->GetSize(), 2u);
        EXPECT_EQ(Provider->IsOutput(), Index == 1);
        EXPECT_TRUE(Provider->GetStereoMark());
    }
    EXPECT_TRUE(Chain->IsStereo());
    IItemIDProvider* Item = Chain->GetItemIDProvider();
    ASSERT_NE(Item, nullptr);
    const uint32_t ID = Item->GetID();
    EXPECT_LE(ID, 199u);
    const uint32_t Offered = Chain->GetAudioID(0, 0)->GetAudioIDValue();
    EXPECT_EQ(Device->Register.FindProviderOf(Offered), Chain->GetAudioIDProviderAt(0));

    // Mono: the providers follow with format 0 and lose their stereo marks.
    Chain->SetPropValue(u"Stereo", uint8_t{0});
    EXPECT_FALSE(Chain->GetAudioIDProviderAt(0)->GetStereoMark());
    Chain->UpdateAudioIDProviders();
    EXPECT_EQ(ProviderFormat(*Chain, 0), 0u);
    EXPECT_EQ(ProviderFormat(*Chain, 1), 0u);
    Chain->SetPropValue(u"Stereo", uint8_t{1});
    Chain->UpdateAudioIDProviders();
    EXPECT_EQ(ProviderFormat(*Chain, 0), 1u);

    Chain->ReleaseIDs();
    EXPECT_EQ(Chain->GetAudioIDProviderCount(), 0u);
    EXPECT_EQ(Device->Register.FindProviderOf(Offered), nullptr);
    EXPECT_EQ(Chain->GetID(), 0u);
}

TEST_F(FixedProcs, StereoSetsTheSourceFilterAndTakesASingleSubChannelBackToTheLeft) {
    TFixedProc* Offering = Device->AddChain();
    Offering->AssignIDs();
    const uint32_t Right = Offering->GetAudioID(0, 1)->GetAudioIDValue();
    ASSERT_EQ((Right >> 22) & 3u, 1u); // a stereo range: a single sub-channel

    TFixedProc* Chain = Device->AddChain();
    Chain->SetPropValue(u"Stereo", uint8_t{0});
    EXPECT_EQ(Chain->GetSource().GetPreferredSubChannel(), 255);
    // Mono keeps the right channel.
    Chain->GetSource().SetValue(Right);
    EXPECT_EQ(Chain->GetSource().GetSubChannel(), 1u);
    // Stereo takes the pair from the left channel.
    Chain->SetPropValue(u"Stereo", uint8_t{1});
    EXPECT_EQ(Chain->GetSource().GetPreferredSubChannel(), 0);
    EXPECT_EQ(Chain->GetSource().GetSubChannel(), 0u);

    // A right channel given to a stereo chain is stored as the left.
    TAudioID Incoming(Project.get(), Right);
    Chain->SetPropValue(u"Source", static_cast<IVAQClass*>(&Incoming));
    EXPECT_EQ(Chain->GetSource().GetAudioIDValue(), Offering->GetAudioID(0, 0)->GetAudioIDValue());
}

TEST_F(FixedProcs, SpecialInfoTellsTheSnapshotPositionAndTheFourthChannelOfAnOutput) {
    TFixedProc* Chain = Device->AddChain();
    // No snapshot position: 2, never 4.
    EXPECT_EQ(Chain->GetPropValue<uint8_t>(u"SpecialInfo"), 2);
    // A position without a snapshot type is not allowed.
    Chain->SetPropValue(u"SnapshotNr", uint32_t{3});
    EXPECT_EQ(Chain->GetSpecialInfo(), 4);

    TSnapshotType* Type = AddSnapshotType(Project->SnapshotTypes);
    ASSERT_NE(Type, nullptr);
    const uint32_t TypeID = Type->GetID();
    Chain->SetPropValue(u"SnapshotType", TypeID);
    EXPECT_EQ(Chain->GetSpecialInfo(), 4); // no position record
    auto* Position = dynamic_cast<TSnapshotPosition*>(Device->Positions->Add(InvalidIndex));
    Position->SetID(TypeID, 0);
    EXPECT_EQ(Chain->GetSpecialInfo(), 4);
    Position->SetSetupAllowed(2, true);
    EXPECT_EQ(Chain->GetSpecialInfo(), 0);
    EXPECT_TRUE(Chain->IsSnapshotNrAllowed(0));
    EXPECT_FALSE(Chain->IsSnapshotNrAllowed(2));
    EXPECT_FALSE(Chain->IsSnapshotNrAllowed(300));
    Chain->SetPropValue(u"SnapshotNr", uint32_t{0});

    // Bit 0: a stereo chain fed by an output at place 3 modulo "RESOURCE.MIN_OF_COUNT" (4).
    std::vector<TOutputDouble*> Outputs;
    for (int Index = 0; Index < 8; ++Index)
        Outputs.push_back(Device->AddOutput());
    struct TCase {
        size_t Output;
        uint8_t Stereo;
        int32_t MinOF;
        bool Fitter;
        uint8_t Expected;
    };
    const TCase Cases[] = {
        {3, 1, 4, true, 3}, {7, 1, 4, true, 3},  {2, 1, 4, true, 2}, {3, 0, 4, true, 2},
        {3, 1, 0, true, 2}, {3, 1, 4, false, 2}, {3, 1, 2, true, 2}, {3, 1, 5, true, 3},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "output " << Case.Output << " min " << Case.MinOF);
        Device->Fitter.MinOFCount = Case.MinOF;
        Device->WithFitter = Case.Fitter;
        Chain->SetPropValue(u"Stereo", Case.Stereo);
        Chain->GetSource().SetValue(Outputs[Case.Output]->GetAudioID(0, 0)->GetAudioIDValue());
        EXPECT_EQ(Chain->GetSpecialInfo(), Case.Expected);
    }
    // A chain's own signals are of type 13: no bit 0.
    Device->Fitter.MinOFCount = 4;
    Device->WithFitter = true;
    TFixedProc* Other = Device->AddChain();
    Other->AssignIDs();
    Chain->GetSource().SetValue(Other->GetAudioID(0, 0)->GetAudioIDValue());
    EXPECT_EQ(Chain->GetSpecialInfo(), 2);
}

TEST_F(FixedProcs, DisplayNameCountsThePlaceInTheList) {
    Device->AddChain();
    TFixedProc* Chain = Device->AddChain();
    Chain->SetLabel(u"Mix");
    EXPECT_EQ(Chain->GetDisplayName(), u"FP 2 Mix");
    // Labels hold up to 100 characters.
    const UnicodeString Long(101, u'x');
    Chain->SetLabel(Long);
    EXPECT_EQ(Chain->GetLabel(), Long.substr(0, 100));
}

TEST_F(FixedProcs, ACopyTakesTheSourceOnlyWithinItsDeviceAndCopiesTheFunctionsDeeply) {
    TFixedProc* Offering = Device->AddChain();
    Offering->AssignIDs();
    TFixedProc* Source = Device->AddChain();
    Source->SetLabel(u"Origin");
    Source->SetPropValue(u"Stereo", uint8_t{0});
    Source->SetPropValue(u"Save", uint8_t{1});
    Source->SetPropValue(u"SnapshotNr", uint32_t{9});
    Source->GetSource().SetValue(Offering->GetAudioID(0, 0)->GetAudioIDValue());
    AddFunction(*Source, 10);
    TFixedProcFct* Limiter = AddFunction(*Source, 12);
    Limiter->Params()[0] = 0xABCD;

    TFixedProc* Same = Device->AddChain();
    EXPECT_EQ(Same->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Same->GetSource().GetAudioIDValue(), Source->GetSource().GetAudioIDValue());
    EXPECT_FALSE(Same->IsStereo());
    EXPECT_EQ(Same->GetPropValue<uint8_t>(u"Save"), 1);
    EXPECT_EQ(Same->GetLabel(), u"Origin");
    EXPECT_EQ(Same->GetPropValue<uint32_t>(u"SnapshotNr"), 0u);
    ASSERT_EQ(Same->Functions().Size(), 2u);
    auto* Copied = dynamic_cast<TFixedProcFct*>(Same->Functions().GetByIndex(1));
    ASSERT_NE(Copied, nullptr);
    EXPECT_NE(Copied, Limiter);
    EXPECT_EQ(Copied->GetType(), 12);
    EXPECT_EQ(Words(*Copied), std::vector<uint32_t>{0xABCD});

    TAudioDeviceDouble* Second = AddDevice(2);
    TFixedProc* Elsewhere = Second->AddChain();
    AddFunction(*Elsewhere, 47);
    EXPECT_EQ(Elsewhere->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Elsewhere->GetSource().GetAudioIDValue(), 0u);
    EXPECT_EQ(Elsewhere->Functions().Size(), 2u);

    TSwitchInsert* Insert = Device->AddInsert();
    EXPECT_EQ(Same->CopyPropertiesFrom(Insert), 0);
}

// ---- functions

class FixedProcFunctions : public AudioObjectTest {};

TEST_F(FixedProcFunctions, TwoEQsTakeSetsZeroAndOneAndTheSecondRefillsFromZeroOnceAlone) {
    TFixedProc* Chain = Device->AddChain();
    TFixedProcFct* First = AddFunction(*Chain, 10);
    TFixedProcFct* Second = AddFunction(*Chain, 10);
    EXPECT_EQ(Words(*First), (std::vector<uint32_t>{0x11110000, 0x11110001}));
    EXPECT_EQ(Words(*Second), (std::vector<uint32_t>{0x22220000, 0x22220001}));
    EXPECT_EQ(Second->GetInstanceNumber(), 1u);
    EXPECT_EQ(Chain->CountFunctionsOfType(10), 2u);
    EXPECT_EQ(Chain->GetFixedProcFunction(), 10);

    Chain->Functions().Delete(First);
    Second->SetPropValue(u"Type", uint8_t{12});
    Second->SetPropValue(u"Type", uint8_t{10});
    EXPECT_EQ(Words(*Second), (std::vector<uint32_t>{0x11110000, 0x11110001}));

    // A type the table does not hold for the device's generation: no words.
    Second->SetPropValue(u"Type", uint8_t{99});
    EXPECT_TRUE(Words(*Second).empty());
    Device->Fitter.Mask = 8;
    Second->SetPropValue(u"Type", uint8_t{12});
    EXPECT_TRUE(Words(*Second).empty());

    Second->ResetType();
    EXPECT_EQ(Second->GetType(), 0);
    EXPECT_EQ(Second->GetTypeTag(), u"DSP Proc");
}

TEST_F(FixedProcFunctions, WordsPastTheTablesTenAreZeroAndALooseFunctionIsInstanceZero) {
    Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText(
        "[Wide]\r\nLabel = Wide\r\nFunctionID = 20\r\nParamWords = 12\r\nMaxPerProc = 1\r\n"
        "DSPMask = 0x04\r\nParamWord9 = 9\r\nParamWord11 = 11\r\n");
    TFixedProc* Chain = Device->AddChain();
    TFixedProcFct* Wide = AddFunction(*Chain, 20);
    const std::vector<uint32_t> Expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0};
    EXPECT_EQ(Words(*Wide), Expected);

    TFixedProcFct Loose(nullptr);
    EXPECT_EQ(Loose.GetInstanceNumber(), 0u);
    // Without a device a type change only stores the type.
    Loose.SetPropValue(u"Type", uint8_t{20});
    EXPECT_EQ(Loose.GetType(), 20);
    EXPECT_TRUE(Words(Loose).empty());
}

TEST_F(FixedProcFunctions, TheTypeShowsTheTablesLabel) {
    TFixedProc* Chain = Device->AddChain();
    TFixedProcFct* EQ = AddFunction(*Chain, 10);
    EXPECT_EQ(EQ->GetPropText(u"Type", nullptr, u""), u"Test EQ");
    EQ->SetPropValue(u"Type", uint8_t{200});
    EXPECT_EQ(EQ->GetPropText(u"Type", nullptr, u""), u"(unknown)");
    TFixedProcFct Loose(nullptr);
    EXPECT_EQ(Loose.GetPropText(u"Type", nullptr, u""), u"(unknown)");
}

TEST_F(FixedProcFunctions, LoudnessTakesTheConsolesLevelIntoBits16To21) {
    Device->LevelR128 = 0x45;
    TFixedProc* Chain = Device->AddChain();
    TFixedProcFct* Loudness = AddFunction(*Chain, 47);
    // 0x00FF1234: bits 16-21 become 0x05, bits 22-23 stay.
    EXPECT_EQ(Words(*Loudness), std::vector<uint32_t>{0x00C51234});

    TAudioDeviceDouble* Other = AddDevice(2);
    Other->Kind = 5;
    Other->LevelR128 = 0x45;
    TFixedProcFct* NotConsole = AddFunction(*Other->AddChain(), 47);
    EXPECT_EQ(Words(*NotConsole), std::vector<uint32_t>{0x00FF1234});
}

TEST_F(FixedProcFunctions, OlderEQDataConvertsTheQualityField) {
    TFixedProc* Chain = Device->AddChain();
    TFixedProcFct* EQ = AddFunction(*Chain, 10);
    TFixedProcFct* Limiter = AddFunction(*Chain, 12);
    struct TCase {
        uint32_t V;
        uint32_t Expected;
    };
    const TCase Cases[] = {{0, 28}, {1, 28}, {2, 18}, {9, 10}, {30, 3}, {31, 3}};
    const uint32_t Others = 0xFFF07FFF; // every bit outside 15..19
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.V);
        EQ->Params()[0] = Others | Case.V << 15;
        Limiter->Params()[0] = Others | Case.V << 15;
        const std::vector<uint8_t> Bytes = AudioObjectBytes(*Chain);
        struct TVersion {
            uint32_t Version;
            bool Converts;
        };
        for (TVersion Version : {TVersion{0x09000300, true}, TVersion{0x09000340, true}, TVersion{0x09000400, false},
                                 TVersion{0x09000440, false}}) {
            SCOPED_TRACE(Version.Version);
            TFixedProc* Read = Device->AddChain();
            ASSERT_LT(ReadAudioObjectBytes(*Read, Bytes, Version.Version), bfrFirstError);
            auto* ReadEQ = dynamic_cast<TFixedProcFct*>(Read->Functions().GetByIndex(0));
            auto* ReadLimiter = dynamic_cast<TFixedProcFct*>(Read->Functions().GetByIndex(1));
            ASSERT_NE(ReadEQ, nullptr);
            ASSERT_NE(ReadLimiter, nullptr);
            EXPECT_EQ(ReadEQ->Params()[0], Others | (Version.Converts ? Case.Expected : Case.V) << 15);
            EXPECT_EQ(ReadLimiter->Params()[0], Others | Case.V << 15);
        }
    }
}

TEST_F(FixedProcFunctions, ExclusionsComeFromTheTableAndTheHardwaresRelations) {
    Hwinfo_ns::RegisterHWInfoTypes();
    vaqtest::THWDBSandbox Sandbox;
    ASSERT_TRUE(Sandbox.Import({{"master.xml", AudioObjectRelations}}));
    SetHWDBPort(GetProcessHWDBPort());
    Device->Overrides[OverrideKeyOf(u"RESOURCE.DSP_PLUGIN_MASK")] = 4;

    TFixedProc* Chain = Device->AddChain();
    // A type the generation lacks is excluded even from an empty chain.
    EXPECT_TRUE(Chain->IsFunctionExcluded(99));
    EXPECT_FALSE(Chain->IsFunctionExcluded(10));
    AddFunction(*Chain, 10);
    EXPECT_FALSE(Chain->IsFunctionExcluded(10));
    EXPECT_FALSE(Chain->IsFunctionExcluded(12));
    AddFunction(*Chain, 12);
    EXPECT_TRUE(Chain->IsFunctionExcluded(10));
    // The limiter's term names no number: it excludes nothing, not a type cut to a byte.
    AddFunction(*Chain, 250);
    EXPECT_FALSE(Chain->IsFunctionExcluded(12));
    EXPECT_EQ(Chain->CountFunctionsOfType(250), 1u);
    SetHWDBPort(&HWDB);
}

} // namespace

} // namespace fixedproctests
