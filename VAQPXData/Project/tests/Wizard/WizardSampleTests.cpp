// The wizard console of the program's own hardware definitions (data/hwdb): built at the units and ports its wizard
// constants name, it is valid and fits, every wizard change keeps it so, and a supply too small for its modules is
// reported by name and units.
#include "VAQPXData/Project/tests/Wizard/WizardConsoleTestSupport.h"

#include "TestSupport/TestWatchdog.h"

#include <filesystem>

namespace wizardconsoletests {
namespace {

constexpr uint32_t SampleCore = 7101;
constexpr uint32_t SampleCoreXL = 7102;
constexpr uint32_t SampleDesk10 = 7111;
constexpr uint32_t SampleDesk16 = 7112;
constexpr uint32_t SampleCentral = 7120;
constexpr uint32_t SampleFader = 7130;
constexpr uint32_t SamplePower = 7140;
constexpr uint32_t SampleMultiIO = 7160;
constexpr uint32_t SampleMADI = 7170;

// The console on the sample definitions, or on a copy of them that a test changes first.
class WizardSample : public WizardConsole {
protected:
    void SetUp() override {
        WizardConsole::SetUp();
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
        SetHWDBPort(GetProcessHWDBPort());
    }
    void TearDown() override {
        WizardConsole::TearDown();
        if (!Copy.empty())
            std::filesystem::remove_all(Copy);
    }
    // Imports a copy of the definitions in which the text From of the file is replaced by To.
    void ImportChangedCopy(const char* File, const std::string& From, const std::string& To) {
        Copy = std::filesystem::temp_directory_path() / ("wizsample-" + std::to_string(::getpid()));
        std::filesystem::remove_all(Copy);
        std::filesystem::copy(VAQ_HWDB_SAMPLE_DIR, Copy, std::filesystem::copy_options::recursive);
        std::ifstream In(Copy / File);
        std::stringstream Text;
        Text << In.rdbuf();
        std::string Changed = Text.str();
        const size_t At = Changed.find(From);
        ASSERT_NE(At, std::string::npos) << From;
        Changed.replace(At, From.size(), To);
        std::ofstream(Copy / File, std::ios::trunc) << Changed;
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->ImportFolder(Copy.string() + "/"));
        SetHWDBPort(GetProcessHWDBPort());
    }
    // The units at the ids and core ports of the sample's wizard constants: core 1, the desk 3 (the console unit),
    // central module 4 at port 10, the fader modules 5 and 6 at ports 11 and 12, power supplies 7 and 8 at 40 and
    // 41; the modules mounted in the desk's slots.
    void BuildSample(uint32_t FaderModules, uint32_t DeskType) {
        if (Device->GetVirtualMixerCount() == 0) {
            ASSERT_NE(Device->AddVirtualMixer(), nullptr);
        }
        Core = Add(SampleCore, 1);
        Desk = Add(DeskType, 3);
        Central = Add(SampleCentral, 4);
        ASSERT_TRUE(Core && Desk && Central);
        ASSERT_TRUE(Central->ConnectPort(1, Core, 10, false));
        ASSERT_TRUE(Central->ConnectPort(2, Desk, 1, false));
        for (uint32_t Index = 0; Index < FaderModules; ++Index) {
            TIOUnit* Module = Add(SampleFader, 5 + Index);
            ASSERT_NE(Module, nullptr);
            ASSERT_TRUE(Module->ConnectPort(1, Core, static_cast<uint16_t>(11 + Index), false));
            ASSERT_TRUE(Module->ConnectPort(2, Desk, static_cast<uint16_t>(2 + Index), false));
        }
        for (uint16_t Index = 0; Index < 2; ++Index) {
            TIOUnit* Power = Add(SamplePower, 7u + Index);
            ASSERT_NE(Power, nullptr);
            ASSERT_TRUE(Power->ConnectPort(1, Core, static_cast<uint16_t>(40 + Index), false));
        }
    }
    // Valid for the wizard and fitting (state 4, no result but "OK").
    void ExpectValidAndFitting() {
        StartWizard();
        vaqtest::TLogCapture Log(0x2005);
        EXPECT_TRUE(Helper->Validate(Data.get()));
        EXPECT_EQ(Log.With(u"Wizard: Config is VALID!").size(), 1u);
        Device->DoUpdateHWFitting(0);
        EXPECT_EQ(Device->GetFittingState(), 4) << FitTexts();
        EXPECT_FALSE(Data->GetPropValue<bool>(u"PowerOverload"));
    }
    // The texts of the last fit's results, one a line.
    std::string FitTexts() {
        IHWFitter* Fitter = Device->GetCurrentFitter();
        TObjectsList Results(nullptr, u"WizSampleResults");
        if (Fitter != nullptr)
            Fitter->ListResultParts(Results);
        std::string Texts;
        for (const TListObject& Result : Results)
            Texts += Result.name.ToUtf8() + "\n";
        return Texts;
    }
    std::filesystem::path Copy;
};

TEST_F(WizardSample, TheSampleConsoleIsValidAndFits) {
    BuildSample(2, SampleDesk16);
    ExpectValidAndFitting();
    EXPECT_EQ(Prop(u"FaderCount"), 16u);
    EXPECT_EQ(Prop(u"FaderType"), SampleFader);
    EXPECT_EQ(Prop(u"DSPControllerType"), SampleCore);
    EXPECT_EQ(Data->GetPowerSupplyUnits().size(), 2u);
    EXPECT_EQ(Data->GetFaderUnits().size(), 2u);
    // Multi-IO positions 3 and 6 share the fader modules' ports: the first positions are offered, those not.
    EXPECT_TRUE(Data->GetPropValue<bool>(u"MultiIOModule_1_available"));
    EXPECT_FALSE(Data->GetPropValue<bool>(u"MultiIOModule_2_available"));
}

// The desk is the device's console: its console carries the central and fader modules mounted in the desk's slots,
// the central module in the central slot, also after the wizard changed the fader count (the desk changes its type
// and takes the modules again); a module the wizard adds joins the console's mixer.
TEST_F(WizardSample, TheDeskIsTheConsoleThatCarriesTheModulesAtEveryFaderCount) {
    BuildSample(2, SampleDesk16);
    ASSERT_TRUE(Desk->SetMixerID(0));
    StartWizard();
    const auto Mounted = [&] {
        std::vector<uint32_t> IDs;
        IConsoleNets* Nets = Device->GetConsoleNetList();
        Nets->BuildNets(nullptr);
        IConsoleNet* Net = Nets->FindNetOfUnit(Desk);
        if (Nets->AsObjectVector()->Size() != 1 || Net == nullptr)
            return IDs;
        TObjectsList List(nullptr, u"WizSampleMounted");
        Net->CollectMountedUnits(Desk, List, true);
        for (const TListObject& Entry : List)
            IDs.push_back(Entry.id);
        return IDs;
    };
    EXPECT_EQ(Mounted(), (std::vector<uint32_t>{4, 5, 6}));
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{10})), prTaken);
    EXPECT_EQ(Desk->GetPartNumber(), SampleDesk10);
    EXPECT_EQ(Mounted(), (std::vector<uint32_t>{4, 5}));
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{16})), prTaken);
    // The fader modules take the fader slots from the last one on.
    const std::vector<uint32_t> Again = Mounted();
    ASSERT_EQ(Again.size(), 3u);
    EXPECT_EQ(Again[0], 4u);
    EXPECT_EQ(Again[2], 5u);
    IIOUnit* Added = Device->GetIOUnitByID(Again[1]);
    EXPECT_EQ(Added->GetPartNumber(), SampleFader);
    EXPECT_EQ(Added->GetUnitMixer(), 0);
}

// Multi-IO positions 3 and 6 share the ports of fader modules 1 and 2: offered in turn, but not while a fader module
// takes the port.
TEST_F(WizardSample, MultiIOPositionsOnFaderPortsAreOfferedOnlyWithoutTheirFaderModule) {
    BuildSample(2, SampleDesk16);
    StartWizard();
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(SampleMultiIO)), prTaken);
    EXPECT_TRUE(Data->GetPropValue<bool>(u"MultiIOModule_2_available"));
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_2_Type", TVAQPropertyData(SampleMultiIO)), prTaken);
    EXPECT_FALSE(Data->GetPropValue<bool>(u"MultiIOModule_3_available"));
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{4})), prTaken);
    EXPECT_TRUE(Data->GetPropValue<bool>(u"MultiIOModule_3_available"));
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_3_Type", TVAQPropertyData(SampleMultiIO)), prTaken);
    IIOUnit* Box = Core->GetConnectedUnit(11);
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->GetPartNumber(), SampleMultiIO);
    // Without fader modules the console fits (the wizard's check wants at least one module).
    Device->DoUpdateHWFitting(0);
    EXPECT_EQ(Device->GetFittingState(), 4) << FitTexts();
}

// Each change of a wizard setting leaves a valid, fitting console (a module switched on is found again at its port by
// the next read of the console, so switching it off is taken), and undoing a change gives back the device's bytes.
TEST_F(WizardSample, EveryWizardChangeKeepsTheConsoleValidAndFittingAndUndoes) {
    struct TStep {
        const char16_t* Property;
        TVAQPropertyData Value;
        uint32_t Unit;
        uint32_t Type;
    };
    const TStep Steps[] = {
        {u"FaderCount", TVAQPropertyData(uint32_t{10}), 3, SampleDesk10},
        {u"FaderCount", TVAQPropertyData(uint32_t{16}), 3, SampleDesk16},
        {u"MultiIOModule_1_Type", TVAQPropertyData(SampleMultiIO), 0, 0},
        {u"MultiIOModule_1_Type", TVAQPropertyData(uint32_t{0}), 0, 0},
        {u"UseMADIModule", TVAQPropertyData(true), 0, 0},
        {u"UseMADIModule", TVAQPropertyData(false), 0, 0},
        {u"UseGIGAModule", TVAQPropertyData(true), 0, 0},
        {u"UseDanteModule", TVAQPropertyData(true), 0, 0},
        {u"UseAES67Module", TVAQPropertyData(true), 0, 0},
        {u"EnableEmber", TVAQPropertyData(true), 0, 0},
        {u"UseGIGAModule", TVAQPropertyData(false), 0, 0},
        {u"UseDanteModule", TVAQPropertyData(false), 0, 0},
        {u"UseAES67Module", TVAQPropertyData(false), 0, 0},
        {u"EnableEmber", TVAQPropertyData(false), 0, 0},
        {u"DSPControllerType", TVAQPropertyData(static_cast<int32_t>(SampleCoreXL)), 1, SampleCoreXL},
        {u"DSPControllerType", TVAQPropertyData(static_cast<int32_t>(SampleCore)), 1, SampleCore},
    };
    BuildSample(2, SampleDesk16);
    StartWizard();
    for (const TStep& Step : Steps) {
        SCOPED_TRACE(UnicodeString(Step.Property).ToUtf8() + " = " + Step.Value.AsString().ToUtf8());
        ASSERT_EQ(Data->SetPropData(Step.Property, Step.Value), prTaken);
        if (Step.Unit != 0) {
            EXPECT_EQ(TypeOfUnit(Step.Unit), Step.Type);
        }
        ExpectValidAndFitting();
    }
    // One change undone: the console as before it.
    const std::vector<uint8_t> Before = DeviceBytes();
    const uint32_t Units = Device->GetIOUnitCount();
    ASSERT_FALSE(Data->GetFaderUnits().empty());
    // The module the wizard added back took the lowest free unit id.
    const uint32_t LastFader = Data->GetFaderUnits().back()->GetUnitBlockID();
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{10})), prTaken);
    ASSERT_EQ(Device->GetIOUnitCount(), Units - 1);
    ASSERT_NE(Root->GetProjectUndoManager(), nullptr);
    EXPECT_TRUE(Root->GetProjectUndoManager()->Undo());
    EXPECT_EQ(Device->GetIOUnitCount(), Units);
    EXPECT_EQ(TypeOfUnit(3), SampleDesk16);
    EXPECT_EQ(TypeOfUnit(LastFader), SampleFader);
    EXPECT_EQ(DeviceBytes(), Before);
    ExpectValidAndFitting();
}

// A supply that cannot feed both fader modules: the wizard reports the overload and the fitter names the part and
// the shortage in the resource's units.
TEST_F(WizardSample, ASupplyTooSmallForTheModulesIsAnOverloadNamedByItsResource) {
    ImportChangedCopy("wizard_console.xml", "SUPPLY=\"140\"", "SUPPLY=\"80\"");
    BuildSample(2, SampleDesk16);
    StartWizard();
    EXPECT_TRUE(Data->GetPropValue<bool>(u"PowerOverload"));
    IHWFitter* Fitter = Device->GetCurrentFitter();
    ASSERT_NE(Fitter, nullptr);
    TObjectsList Results(nullptr, u"WizSampleResults");
    Fitter->ListResultParts(Results);
    // The shortage names the part and the missing supply in the resource's units.
    bool Named = false;
    for (const TListObject& Result : Results)
        Named = Named || (Result.name.rfind(u"E000C Module Wizard ", 0) == 0 && Result.name.ends_with(u" W"));
    EXPECT_TRUE(Named) << FitTexts();
    // One fader module less fits.
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{10})), prTaken);
    EXPECT_FALSE(Data->GetPropValue<bool>(u"PowerOverload"));
}

} // namespace
} // namespace wizardconsoletests

namespace wizardconsoletests {
namespace {

// What a variant of the definitions makes the wizard refuse (Never: what no variant refuses).
enum class TRefusal { NotValid, TenFaders, SixteenFaders, MADI, MultiIO, Nothing, Never };
struct TVariant {
    const char* Name;
    const char* File;
    const char* From;
    const char* To;
    TRefusal Refusal;
    const char16_t* Logged; // a text of the log, or none
};
void PrintTo(const TVariant& Variant, std::ostream* Out) {
    *Out << Variant.Name;
}

// A user's variant of the sample definitions: the console is still read, checked and changed; what the variant
// lacks is refused (a change keeps its value, the check says NOT VALID) and logged, never a crash or a hang.
class WizardSampleVariant : public WizardSample, public ::testing::WithParamInterface<TVariant> {};

TEST_P(WizardSampleVariant, WhatTheDefinitionsLackIsRefusedAndLogged) {
    vaqtest::TWatchdog Watchdog;
    const TVariant& Variant = GetParam();
    ImportChangedCopy(Variant.File, Variant.From, Variant.To);
    BuildSample(1, SampleDesk10);
    vaqtest::TLogCapture Log(0x2006);
    StartWizard();
    const bool Valid = Helper->Validate(Data.get());
    EXPECT_EQ(Log.With(Valid ? u"Wizard: Config is VALID!" : u"Wizard: Config is NOT VALID!").size(), 1u);
    EXPECT_EQ(Valid, Variant.Refusal != TRefusal::NotValid);
    struct TChange {
        const char16_t* Property;
        TVAQPropertyData Value;
        TRefusal RefusedBy;
    };
    const TChange Changes[] = {
        {u"FaderCount", TVAQPropertyData(uint32_t{4}), TRefusal::Never},
        {u"FaderCount", TVAQPropertyData(uint32_t{10}), TRefusal::TenFaders},
        {u"FaderCount", TVAQPropertyData(uint32_t{16}), TRefusal::SixteenFaders},
        {u"MultiIOModule_1_Type", TVAQPropertyData(SampleMultiIO), TRefusal::MultiIO},
        {u"UseMADIModule", TVAQPropertyData(true), TRefusal::MADI},
    };
    for (const TChange& Change : Changes) {
        SCOPED_TRACE(UnicodeString(Change.Property).ToUtf8());
        const bool Wanted = Variant.Refusal != Change.RefusedBy;
        if (!Valid)
            continue;
        TVAQPropertyData Before;
        ASSERT_TRUE(Data->GetPropData(Change.Property, Before));
        const uint32_t Units = Device->GetIOUnitCount();
        EXPECT_EQ(Data->SetPropData(Change.Property, Change.Value) == prTaken, Wanted);
        if (!Wanted) {
            // Refused: the value and the console's units as they were (no unit left unwired).
            TVAQPropertyData After;
            ASSERT_TRUE(Data->GetPropData(Change.Property, After));
            EXPECT_EQ(After.AsString(), Before.AsString());
            EXPECT_EQ(Device->GetIOUnitCount(), Units);
        }
    }
    // The missing constant is named in the log.
    if (Variant.Logged != nullptr) {
        EXPECT_FALSE(Log.With(Variant.Logged).empty()) << UnicodeString(Variant.Logged).ToUtf8();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, WizardSampleVariant,
    ::testing::Values(
        TVariant{"NoCoreID", "wizard_console.xml", "\"WizMode1_DSPCtrl_ID\"", "\"Gone_DSPCtrl_ID\"", TRefusal::NotValid,
                 u"no constant WIZARDTYPE.WizMode1_DSPCtrl_ID"},
        TVariant{"NoDeskID", "wizard_console.xml", "\"WizMode1_Desk_ID\"", "\"Gone_Desk_ID\"", TRefusal::NotValid,
                 u"no constant WIZARDTYPE.WizMode1_Desk_ID"},
        TVariant{"NoCentralPort", "wizard_console.xml", "\"WizMode1_ModCentral_Port\"", "\"Gone_ModCentral_Port\"",
                 TRefusal::NotValid, u"no constant WIZARDTYPE.WizMode1_ModCentral_Port"},
        TVariant{"NoFaderPort", "wizard_console.xml", "\"WizMode1_ModFader_1_Port\"", "\"Gone_ModFader_1_Port\"",
                 TRefusal::NotValid, u"no constant WIZARDTYPE.WizMode1_ModFader_1_Port"},
        TVariant{"NoFaderCount", "wizard_console.xml", "\"WizMode1_ModFader_MAXNUMBER\"", "\"Gone_MAXNUMBER\"",
                 TRefusal::NotValid, u"no constant WIZARDTYPE.WizMode1_ModFader_MAXNUMBER"},
        TVariant{"NoPowerID", "wizard_console.xml", "\"WizMode1_PowerSupply_ID\"", "\"Gone_PowerSupply_ID\"",
                 TRefusal::NotValid, u"no constant WIZARDTYPE.WizMode1_PowerSupply_ID"},
        TVariant{"NoDeskOfTen", "wizard_console.xml", "\"WizMode1_FaderFrame_10\"", "\"Gone_FaderFrame_10\"",
                 TRefusal::TenFaders, u"no constant WIZARDTYPE.WizMode1_FaderFrame_10"},
        TVariant{"FaderPortWithoutInterface", "wizard_console.xml", "Name=\"WizMode1_ModFader_2_Port\" Value=\"12\"",
                 "Name=\"WizMode1_ModFader_2_Port\" Value=\"99\"", TRefusal::SixteenFaders, nullptr},
        TVariant{"NoMultiIOPort", "wizard_console.xml", "\"WizMode1_ModIO_1_Port\"", "\"Gone_ModIO_1_Port\"",
                 TRefusal::MultiIO, u"no constant WIZARDTYPE.WizMode1_ModIO_1_Port"},
        TVariant{"NoMADIType", "wizard_console.xml", "\"WizMode1_SubMod_MADI\"", "\"Gone_SubMod_MADI\"", TRefusal::MADI,
                 u"no constant WIZARDTYPE.WizMode1_SubMod_MADI"},
        TVariant{"NoPreviewRecordZero", "wizard_tft.xml",
                 "<DEFINE type=\"TFT_PREVIEW_TYPES\" Name=\"Full page\" Value=\"0\"/>", "", TRefusal::Nothing,
                 nullptr}),
    [](const ::testing::TestParamInfo<TVariant>& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace wizardconsoletests
