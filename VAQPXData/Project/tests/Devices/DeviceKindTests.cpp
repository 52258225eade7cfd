// Tests of the device kinds: the console's stream with its version corrections and legacy marks, the defaults of new
// devices of each kind, the kinds' queries, and the clone's draft queries.
#include "VAQPXData/Project/tests/Devices/DeviceKindTestSupport.h"

#include "VAQData/Filters/BlockMsg.h"
#include "VAQPXData/Audio/DSPFrame.h"
#include "VAQPXData/Audio/FittingProcessor.h"
#include "VAQPXData/Ids/LogicID.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace devicekindtests {

namespace {

using namespace devkindtest;

using DeviceKinds = DeviceKindTest;

// The positions of the names in the text, in the order given; -1 for a missing one.
std::vector<long> PositionsIn(const std::u16string& Text, std::initializer_list<const char16_t*> Names) {
    std::vector<long> Positions;
    for (const char16_t* Name : Names) {
        const size_t Tag = Text.find(std::u16string(u"<") + Name + u">");
        Positions.push_back(Tag == std::u16string::npos ? -1 : static_cast<long>(Tag));
    }
    return Positions;
}

bool Contains(const std::u16string& Text, const char16_t* Name) {
    return Text.find(Name) != std::u16string::npos;
}

// ---- stream

TEST_F(DeviceKinds, ConsoleWritesItsValuesInOrderThenItsChildren) {
    auto* Console = AddKind<TNetDevice>(13, 64);
    ASSERT_NE(Console, nullptr);
    Console->InitNewDevice();
    const std::u16string Text = KindXMLText(WriteKind<TXMLFilter>(*Console));
    const auto Values =
        PositionsIn(Text, {u"Name", u"ProjectID", u"LastChange", u"ForceLoadCounter", u"LoadSetupOptionsValue",
                           u"OptionsValue", u"PrepWithFaderLogicID", u"LogicCtrlType", u"SerialProtoType",
                           u"ESAM2OffLogicID", u"MasterALogicID", u"MasterBLogicID", u"WizardOptionsValue",
                           u"LevelDigt", u"LevelAnlg", u"LevelR128", u"Options2", u"LogoID"});
    for (size_t Index = 0; Index < Values.size(); ++Index) {
        ASSERT_GE(Values[Index], 0) << Index << UnicodeString(Text).ToUtf8();
        if (Index > 0) {
            EXPECT_LT(Values[Index - 1], Values[Index]) << Index;
        }
    }
    // The members a console makes today, in the stream's order, after the values.
    const auto Children = PositionsIn(Text, {u"Frame", u"GetLogic", u"GetAudio", u"GetWebConfig"});
    long Last = Values.back();
    for (long At : Children) {
        if (At < 0)
            continue;
        EXPECT_LT(Last, At);
        Last = At;
    }
    EXPECT_GE(Children[2], 0) << "the audio section is written";
    EXPECT_FALSE(Contains(Text, u"<ThirdPartyUnits>"));
}

TEST_F(DeviceKinds, DeviceTwoEighteenWritesUnitsOfOtherMakersInPlaceOfTheWebConfiguration) {
    auto* Holder = AddKind<TNetDevice>(13, 218);
    ASSERT_NE(Holder->GetWebConfig(), nullptr);
    // An element so that the list is written.
    Holder->GetThirdPartyUnits()->InsertElem(InvalidIndex, new TPXObject(nullptr, 1, false, 0), true);
    const std::u16string Text = KindXMLText(WriteKind<TXMLFilter>(*Holder));
    EXPECT_TRUE(Contains(Text, u"<ThirdPartyUnits>"));
    EXPECT_FALSE(Contains(Text, u"<GetWebConfig>"));
    const std::u16string Other = KindXMLText(WriteKind<TXMLFilter>(*AddKind<TNetDevice>(13, 65)));
    EXPECT_TRUE(Contains(Other, u"<GetWebConfig>"));
}

TEST_F(DeviceKinds, ValuesOnlyCarriesTheValuesOfEveryKind) {
    auto* Console = AddKind<TNetDevice>(13, 64);
    auto* Clone = AddKind<TCloneDevice>(17, 65);
    auto* Dummy = AddKind<TUnsupportedDevice>(6, 66);
    for (TBaseDevice* Device : std::initializer_list<TBaseDevice*>{Console, Clone, Dummy}) {
        SCOPED_TRACE(Device->GetID());
        const std::u16string Text = KindXMLText(WriteKind<TXMLFilter>(*Device, bffValuesOnly));
        EXPECT_TRUE(Contains(Text, u"<Values>"));
        EXPECT_TRUE(Contains(Text, u"<ForceLoadCounter>"));
        for (const char16_t* Child : {u"<FCloneCfg>", u"<Frame>", u"<GetAudio>", u"<GetWebConfig>"})
            EXPECT_FALSE(Contains(Text, Child));
    }
    const std::u16string Full = KindXMLText(WriteKind<TXMLFilter>(*Clone));
    EXPECT_TRUE(Contains(Full, u"<FCloneCfg>"));
    EXPECT_TRUE(Contains(Full, u"<ConfigStream>"));
    const std::u16string Short = KindXMLText(WriteKind<TXMLFilter>(*Dummy));
    EXPECT_FALSE(Contains(Short, u"<LogicCtrlType>"));
}

TEST_F(DeviceKinds, WizardSaveRaisesTheConfigVersionOncePerSaveAndWritesWizTypeOne) {
    auto* Console = AddKind<TNetDevice>(13, 64);
    struct TCase {
        uint32_t Mode;
        uint32_t VersionAfterTwoSaves;
    };
    for (const TCase& Case : {TCase{1, 2}, TCase{3, 2}, TCase{2, 0}}) {
        SCOPED_TRACE(Case.Mode);
        Console->SetPropValue(u"WizMode", Case.Mode);
        Console->SetPropValue(u"WizType", 0u);
        Console->SetPropValue(u"WizardsConfigVersion", 0u);
        const int Before = Host.Shown;
        WriteKind<TBinaryFilter32>(*Console, 0x200);
        WriteKind<TBinaryFilter32>(*Console, 0x200);
        EXPECT_EQ(Console->GetPropValue<uint32_t>(u"WizardsConfigVersion"), Case.VersionAfterTwoSaves);
        EXPECT_EQ(Host.Shown - Before, 2);
        EXPECT_EQ(Console->GetWizType(), 1u) << "any wizard mode writes type 1";
    }
    // Without the flag nothing is raised.
    Console->SetPropValue(u"WizMode", 1u);
    Console->SetPropValue(u"WizardsConfigVersion", 5u);
    WriteKind<TBinaryFilter32>(*Console);
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"WizardsConfigVersion"), 5u);
}

// A binary32 filter that cannot look ahead, nor can the filters of the blocks inside.
class TNoPeekFilter32 : public TBinaryFilter32 {
public:
    using TBinaryFilter32::TBinaryFilter32;
    int32_t PeekNextBlockID() override { return 0; }

protected:
    TBinaryFilter* CreateSubFilter() override { return new TNoPeekFilter32(this); }
    TBinaryFilter* CreateContentFilter(Platform::TStream* Stream, uint32_t Flags) override {
        return new TNoPeekFilter32(this, Stream, Flags);
    }
};

TEST_F(DeviceKinds, DSPFitterIsReadOnlyWhenTheLookAheadNamesItsBlock) {
    auto* From = AddKind<TNetDevice>(13, 64);
    auto* Fitter = dynamic_cast<TFittingProcessor*>(From->GetFittingProcessor());
    ASSERT_NE(Fitter, nullptr);
    Fitter->SetForcedStrategy(TFittingProcessor::stGroup);
    // A unit of an existing mixer: the unit list comes after the fitter's block.
    AddMixer(*From, 0);
    AddUnit(*From, 10, 20, 0, 0);
    const std::vector<uint8_t> Bytes = WriteKind<TBinaryFilter32>(*From);

    struct TCase {
        const char* Filter;
        bool Peeks;
        int32_t Strategy;
    };
    uint32_t ID = 65;
    for (const TCase& Case : {TCase{"binary32", true, TFittingProcessor::stGroup},
                              TCase{"cannot peek", false, TFittingProcessor::stAuto}}) {
        SCOPED_TRACE(Case.Filter);
        auto* To = AddKind<TNetDevice>(13, ID++);
        const int16_t Code = Case.Peeks ? ReadKind<TBinaryFilter32>(*To, Bytes) : ReadKind<TNoPeekFilter32>(*To, Bytes);
        EXPECT_LT(Code, bfrFirstError);
        auto* Read = dynamic_cast<TFittingProcessor*>(To->GetFittingProcessor());
        ASSERT_NE(Read, nullptr);
        EXPECT_EQ(Read->GetForcedStrategy(), Case.Strategy);
        // What follows the fitter's block is read either way.
        EXPECT_NE(To->GetIOUnit(10), nullptr);
    }
}

// ---- versions and legacy marks

struct TVersionCase {
    uint32_t Version;
    bool FaderReassign;
    bool LegacyCleared;
    bool TFTAutoAssign;
};

class DeviceKindVersions : public DeviceKindTest, public ::testing::WithParamInterface<TVersionCase> {};

TEST_P(DeviceKindVersions, CorrectionsFollowTheStreamVersion) {
    const TVersionCase Case = GetParam();
    auto* From = AddKind<TNetDevice>(13, 64);
    // Units of an existing mixer, so that the unit check keeps them.
    AddMixer(*From, 0);
    AddUnit(*From, 10, 20, 0, 0)->PFader = 251;
    AddUnit(*From, 11, 21, 0, 0)->PFader = 252;
    AddUnit(*From, 12, 22, 0, 0)->PFader = 255;
    From->SetPropValue(u"LegacyWizMode", 2u);
    From->SetPropValue(u"LegacyWizType", 1u);
    From->SetPropValue(u"WizMode", 0u);
    From->SetPropValue(u"WizardsConfigVersion", 3u);
    From->SetPropValue(u"TFTAutoAssignment", 0u);
    From->SetPropValue(u"SerialProtoType", 3u);
    From->GetDeviceLogicID(1)->SetValue(0x40000123);

    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Version.CurrentFileVersion.SetValue(Case.Version);
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Writer(&Stream, bffNoJobs | bffKeepWriteTime, &Version);
        ASSERT_LT(Writer.Write(u"TST", From), bfrFirstError);
    }
    auto* To = AddRecordingConsole(65);
    Stream.SetPosition(0);
    TBlockFilterVersion ReadVersion = ProjectFileVersion;
    TBinaryFilter32 Reader(&Stream, bffNoJobs, &ReadVersion);
    const int16_t Code = Reader.Read(u"TST", To, false);
    // The legacy marks let loading go on; the load report names them.
    EXPECT_LT(Code, bfrFirstError);
    UnicodeString Report;
    Reader.GetMessagesText(Report);
    EXPECT_NE(Report.ToUtf8().find("Wizard based device which is not longer supported"), std::string::npos)
        << Report.ToUtf8();

    EXPECT_EQ(To->GetPropValue<uint32_t>(u"SerialProtoType"), 0u);
    EXPECT_EQ(To->GetDeviceLogicID(1)->GetValue(), 0u);
    EXPECT_EQ(To->GetPropValue<uint32_t>(u"LegacyWizMode") == 0, Case.LegacyCleared);
    EXPECT_EQ(To->GetPropValue<uint32_t>(u"LegacyWizType") == 0, Case.LegacyCleared);
    EXPECT_EQ(To->GetPropValue<uint32_t>(u"WizardsConfigVersion") == 0, Case.LegacyCleared);

    Calls.clear();
    Root->RunAfterLoadProcs(plsFixing);
    std::vector<std::string> Always;
    for (const std::string& Call : Calls)
        if (Call == "CorrectLogicBaseAddresses" || Call == "RemoveInvalidOutputRoutings" ||
            Call == "AssignPhysicalFaders")
            Always.push_back(Call);
    EXPECT_EQ(Always, (std::vector<std::string>{"CorrectLogicBaseAddresses", "RemoveInvalidOutputRoutings",
                                                "AssignPhysicalFaders"}));
    auto* Assigned = dynamic_cast<TKindTestUnit*>(To->GetIOUnit(10));
    ASSERT_NE(Assigned, nullptr);
    EXPECT_EQ(Assigned->FaderAssignedWith, Case.FaderReassign ? std::vector<uint32_t>{20} : std::vector<uint32_t>{});
    EXPECT_TRUE(dynamic_cast<TKindTestUnit*>(To->GetIOUnit(11))->FaderAssignedWith.empty());
    EXPECT_TRUE(dynamic_cast<TKindTestUnit*>(To->GetIOUnit(12))->FaderAssignedWith.empty());
    EXPECT_EQ(To->GetPropValue<uint32_t>(u"TFTAutoAssignment"), Case.TFTAutoAssign ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DeviceKindVersions,
    ::testing::Values(TVersionCase{0x08620000, true, true, true}, TVersionCase{0x08630000, false, true, true},
                      TVersionCase{0x09000200, false, true, true}, TVersionCase{0x09000240, false, true, true},
                      TVersionCase{0x09000300, false, false, true}, TVersionCase{0x09630000, false, false, true},
                      TVersionCase{0x09640000, false, false, false}));

// ---- new devices

TEST_F(DeviceKinds, NewDevicesAreNamedByKindAndNumberAndTakeTheProjectID) {
    Root->SetPropValue(u"ProjectID", UnicodeString(u"PRJ7"));
    struct TCase {
        uint32_t List;
        uint32_t ID;
        const char16_t* Name;
    };
    for (const TCase& Case : {TCase{13, 64, u"Device_1"}, TCase{13, 70, u"Device_7"}, TCase{17, 64 + 10, u"Dolly_11"},
                              TCase{17, 80, u"Dolly_17"}, TCase{6, 90, u"Dummy_27"}, TCase{8, 64 + 20, u"Dummy_21"}}) {
        TBaseDevice* Device = AddKind(Case.List, Case.ID);
        ASSERT_NE(Device, nullptr);
        Device->InitNewDevice();
        EXPECT_EQ(Device->GetName(), UnicodeString(Case.Name));
        EXPECT_EQ(Device->GetDisplayName(), Device->GetName());
        EXPECT_EQ(Device->GetPropText(u"ProjectID", nullptr, u""), UnicodeString(u"PRJ7"));
    }
    auto* Clone = AddKind<TCloneDevice>(17, 64);
    Clone->InitNewDevice();
    EXPECT_EQ(Clone->GetName(), UnicodeString(u"Dolly_1"));
    auto* Dummy = AddKind<TUnsupportedDevice>(6, 65);
    Dummy->InitNewDevice();
    EXPECT_EQ(Dummy->GetName(), UnicodeString(u"Dummy_2"));
}

TEST_F(DeviceKinds, NewConsoleInitialisesLevelsAndWizardListsOnly) {
    auto* Console = AddRecordingConsole(64);
    Console->SetFittingState(3);
    Console->InitNewDevice();
    EXPECT_EQ(Calls, (std::vector<std::string>{"SetDefaultLevels", "RebuildWizardLogicLists"}));
    EXPECT_EQ(Console->GetFittingState(), 3) << "the kinds leave the fitting state";
}

TEST_F(DeviceKinds, NewConsoleDefaults) {
    auto* Console = AddRecordingConsole(64);
    Console->SetPropValue(u"InputMeterTimeAttack", 9u);
    if (auto* Frame = dynamic_cast<TDSPFrame*>(Console->GetDSPFrame()))
        Frame->GetValues().SyncSource1 = 3;
    Console->SetNewDeviceDefaults();
    EXPECT_EQ(Calls, (std::vector<std::string>{"InitSnapshotPositions", "AddVirtualMixer"}));
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"ConsoleType"), 1u);
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"InputMeterTimeAttack"), 0u);
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"InputMeterTimeRelease"), 70u);
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"TFTAutoAssignment"), 1u);
    if (auto* Web = dynamic_cast<IVAQPropertyManager*>(Console->GetWebConfig())) {
        EXPECT_EQ(Web->GetPropValue<uint32_t>(u"AuthAppMaintenance"), 1u);
    }
    auto* Frame = dynamic_cast<TDSPFrame*>(Console->GetDSPFrame());
    ASSERT_NE(Frame, nullptr);
    EXPECT_EQ(Frame->GetValues().DSPFrameType, 4);
    EXPECT_EQ(Frame->GetValues().SyncSource1, 0);
    auto* Audio = dynamic_cast<IAudio*>(Console->GetAudio());
    ASSERT_NE(Audio, nullptr);
    if (Audio->GetMuteLogics()->Size() > 0) {
        EXPECT_EQ(Audio->GetMuteLogics()->Size(), 5u);
    }

    // A wizard device gets only the frame's syncs, the console type, the web setting and the meters.
    Calls.clear();
    auto* Wizard = AddRecordingConsole(65);
    Wizard->SetPropValue(u"WizType", 2u);
    Wizard->SetNewDeviceDefaults();
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(Wizard->GetIOUnitCount(), 0u);
    EXPECT_EQ(Wizard->GetPropValue<uint32_t>(u"ConsoleType"), 1u);
    EXPECT_EQ(Wizard->GetPropValue<uint32_t>(u"InputMeterTimeRelease"), 70u);
}

// ---- queries

TEST_F(DeviceKinds, ConsoleTreeShowsUnitsConfigurationMixersAndSections) {
    auto* Console = AddKind<TNetDevice>(13, 64);
    EXPECT_EQ(Console->GetDeviceSubKind(), 2u);
    AddMixer(*Console, 0);
    AddMixer(*Console, 1);
    ASSERT_EQ(Console->GetTreeChildCount(), 8u);
    EXPECT_EQ(Console->GetTreeChild(0), Console->GetIOUnits());
    EXPECT_EQ(Console->GetTreeChild(1), Console->GetIOConfig());
    EXPECT_EQ(Console->GetTreeChild(2), Console->GetVirtualMixers()->GetByIndex(0));
    EXPECT_EQ(Console->GetTreeChild(3), Console->GetVirtualMixers()->GetByIndex(1));
    EXPECT_EQ(Console->GetTreeChild(4), Console->GetAudio());
    EXPECT_EQ(Console->GetTreeChild(5), Console->GetLogic());
    EXPECT_EQ(Console->GetTreeChild(6), Console->GetTFTSchemeObject());
    EXPECT_EQ(Console->GetTreeChild(8), nullptr);
    Console->SetPropValue(u"WizType", 1u);
    EXPECT_EQ(Console->GetTreeChildCount(), 0u);
    EXPECT_EQ(Console->GetTreeChild(0), nullptr);
    for (TBaseDevice* Device : {static_cast<TBaseDevice*>(AddKind<TCloneDevice>(17, 65)),
                                static_cast<TBaseDevice*>(AddKind<TUnsupportedDevice>(8, 66))}) {
        EXPECT_EQ(Device->GetTreeChildCount(), 0u);
        EXPECT_EQ(Device->GetTreeChild(0), nullptr);
        EXPECT_EQ(Device->GetDeviceSubKind(), 0u);
    }
}

TEST_F(DeviceKinds, CloneAnswersForItsDraftAndIsNeverFitted) {
    auto* Draft = AddKind<TNetDevice>(13, 64);
    auto* Clone = AddKind<TCloneDevice>(17, 65);
    auto* Other = AddKind<TCloneDevice>(17, 66);
    Draft->SetPropValue(u"Name", UnicodeString(u"Studio"));
    Draft->SetPropValue(u"LastChange", 5u);
    Clone->SetPropValue(u"LastChange", 0xFFFFFFF0u);
    EXPECT_EQ(Clone->GetLastChange(), 0xFFFFFFF0u) << "without a draft its own";
    EXPECT_EQ(Clone->GetControllerType(), 0u);
    EXPECT_EQ(Clone->GetTypeName(), UnicodeString(u"Clone"));

    TCloneDeviceConfig* Settings = Clone->GetCloneSettings();
    ASSERT_EQ(Clone->GetCloneConfig(), static_cast<ICloneConfig*>(Settings));
    EXPECT_EQ(Settings->GetID(), 30u);
    Settings->SetPropValue(u"Draft", 64u);
    ASSERT_EQ(Settings->GetDraftDevice(), Draft);
    EXPECT_EQ(Clone->GetLastChange(), 0xFFFFFFF0u) << "unsigned: the larger";
    Clone->SetPropValue(u"LastChange", 3u);
    EXPECT_EQ(Clone->GetLastChange(), 5u);
    EXPECT_EQ(Clone->GetTypeName(), UnicodeString(u"Studio - Clone"));

    // A draft that is a clone, or the clone itself, counts as none (no endless recursion).
    Other->GetCloneSettings()->SetPropValue(u"Draft", 65u);
    Settings->SetPropValue(u"Draft", 66u);
    EXPECT_EQ(Settings->GetDraftDevice(), nullptr);
    EXPECT_EQ(Clone->GetLastChange(), 3u);
    EXPECT_EQ(Clone->GetControllerType(), 0u);
    Settings->SetPropValue(u"Draft", 65u);
    EXPECT_EQ(Settings->GetDraftDevice(), nullptr);
    EXPECT_EQ(Clone->GetLastChange(), 3u);

    Clone->DoUpdateHWFitting(0);
    EXPECT_EQ(Clone->GetFittingState(), 4);
}

} // namespace

} // namespace devicekindtests
