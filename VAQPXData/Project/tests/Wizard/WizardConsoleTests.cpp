// Tests of the console wizard on a wizard console built from the wizard's test definitions: the wizard data with its
// defaults, copies and queries, the search and validation of the console's units, the changes of the fader count and
// of the core type with their undo, the console models and the device's refresh.
#include "VAQPXData/Project/tests/Wizard/WizardConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace wizardconsoletests {

namespace {

// ---- the data

TEST_F(WizardConsole, NewDataTakesTheDeviceModeAndTheTableDefaults) {
    vaqtest::TLogCapture Log(0x2006);
    Data.reset(new TWizardData(Device));
    EXPECT_EQ(Data->GetWizMode(), 1);
    EXPECT_EQ(Prop(u"WizMode"), 1u);
    EXPECT_FALSE(Data->IsConfiguring());
    EXPECT_EQ(Data->GetStateFlags(), 0u);
    EXPECT_EQ(Prop(u"PCTftViewON_AutoMoveIOMode"), 1u);
    EXPECT_EQ(Data->GetPropValue<int32_t>(u"CUESPLIT_POT_VALUE"), 0);
    EXPECT_EQ(Text(u"DeviceName"), u"Device");
    TVAQPropertyData Sync;
    ASSERT_TRUE(Data->GetPropData(u"Sync44kHz", Sync));
    EXPECT_EQ(Sync.GetKind(), TVAQPropertyData(uint8_t{0}).GetKind());
    EXPECT_EQ(Data->GetKACoreUnit(), nullptr);
    EXPECT_TRUE(Data->GetFaderUnits().empty());
    // The mode, the labels and the availability of the Multi-IO modules are read-only.
    for (const char16_t* Name : {u"WizMode", u"MultiIOModule_1_Label", u"MultiIOModule_6_available", u"LogoID"})
        EXPECT_NE(Data->SetPropData(Name, TVAQPropertyData(uint32_t{2})), prTaken) << UnicodeString(Name).ToUtf8();
    EXPECT_EQ(Data->GetWizMode(), 1);
    // Without a device the mode is 255, and nothing is reported.
    TWizardData Lone(nullptr);
    EXPECT_EQ(Lone.GetWizMode(), 255);
    EXPECT_TRUE(Log.With(u"Wizard:").empty());
}

TEST_F(WizardConsole, TheViewNameMapIsFilledOnceForTheProcess) {
    std::vector<std::thread> Threads;
    for (int Index = 0; Index < 2; ++Index)
        Threads.emplace_back([this] { TWizardData Made(Device); });
    for (std::thread& Thread : Threads)
        Thread.join();
    TWizardData Again(Device);
    EXPECT_EQ(TWizardData::ViewNameMapFills(), 1u);
    const auto& Map = TWizardData::ViewNameMap();
    ASSERT_EQ(Map.size(), 3u);
    EXPECT_EQ(Map.at(u"VIEWCENTRALMODF2"), 23);
    EXPECT_EQ(Map.at(u"VIEWCENTRALMODC"), 21);
}

TEST_F(WizardConsole, ResetSharesTheDeviceWizTypeAndCopiesKeepTheConsoleSettingsApart) {
    BuildConsole(2);
    StartWizard();
    // The shared property: a write on the data is the device's.
    ASSERT_EQ(Data->SetPropData(u"WizType", TVAQPropertyData(uint8_t{2})), prTaken);
    EXPECT_EQ(Device->GetPropValue<uint32_t>(u"WizType"), 2u);

    ASSERT_EQ(Data->SetPropData(u"TalkAttenuation", TVAQPropertyData(uint8_t{7})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"TX_TFTOnAirText", TVAQPropertyData(u"ON AIR")), prTaken);
    std::unique_ptr<TWizardData, TDataDeleter> Copy(static_cast<TWizardData*>(Data->CopyWizardData()));
    EXPECT_TRUE(Copy->IsConfiguring());
    EXPECT_EQ(Copy->GetPropValue<uint32_t>(u"TalkAttenuation"), 7u);
    TVAQPropertyData OnAir;
    ASSERT_TRUE(Copy->GetPropData(u"TX_TFTOnAirText", OnAir));
    EXPECT_EQ(OnAir.AsString(), u"ON AIR");
    EXPECT_EQ(Copy->GetFaderUnits(), Data->GetFaderUnits());
    EXPECT_EQ(Copy->GetKACoreUnit(), Data->GetKACoreUnit());

    // Assigning back takes everything but the colours and the logo; the colour indexes are taken.
    ASSERT_EQ(Copy->SetPropData(u"TX_TFTOnAirColor.__color_idx", TVAQPropertyData(uint32_t{5})), prTaken);
    ASSERT_EQ(Copy->SetPropData(u"TalkAttenuation", TVAQPropertyData(uint8_t{9})), prTaken);
    EXPECT_TRUE(Data->AssignFrom(*Copy));
    EXPECT_EQ(Prop(u"TalkAttenuation"), 9u);
    EXPECT_EQ(Prop(u"TX_TFTOnAirColor.__color_idx"), 5u);
    // The device's refusal of a version restores just the colours and the logo.
    ASSERT_EQ(Copy->SetPropData(u"TX_TFTOffAirColor.__color_idx", TVAQPropertyData(uint32_t{6})), prTaken);
    ASSERT_EQ(Copy->SetPropData(u"TalkAttenuation", TVAQPropertyData(uint8_t{3})), prTaken);
    Data->RestoreConsoleSettings(Copy.get());
    EXPECT_EQ(Prop(u"TX_TFTOffAirColor.__color_idx"), 6u);
    EXPECT_EQ(Prop(u"TalkAttenuation"), 9u);
}

TEST_F(WizardConsole, MultiIOQueriesAnswerNoneOutsideTheModules) {
    BuildConsole(1);
    StartWizard();
    auto& Boxes = Data->GetMultiIOUnits();
    Boxes.assign(6, nullptr);
    Boxes[1] = Core;
    EXPECT_EQ(Data->GetMultiIOUnit(0), nullptr);
    EXPECT_EQ(Data->GetMultiIOUnit(7), nullptr);
    EXPECT_EQ(Data->GetMultiIOUnit(2), Core);
    EXPECT_EQ(Data->GetMultiIOModulePart(2), CoreType);
    EXPECT_EQ(Data->GetMultiIOModulePart(1), 0u);
    EXPECT_EQ(Data->CountMultiIOUnits(), 1u);
    EXPECT_EQ(Data->GetMultiIOModuleCount(), 2);
    // Position 1 (port 20) is free; position 2 is port 12, free too until a module sits there.
    EXPECT_EQ(Data->GetFirstFreeMultiIOPosition(), 1u);
    TIOUnit* Box = Add(MultiIOType, 20);
    ASSERT_TRUE(Box->ConnectPort(1, Core, 20, false));
    EXPECT_EQ(Data->GetFirstFreeMultiIOPosition(), 2u);
    EXPECT_TRUE(Data->IsPartTypeInUse(CoreType));
    EXPECT_TRUE(Data->IsPartTypeInUse(FaderType));
    EXPECT_FALSE(Data->IsPartTypeInUse(MultiIOType));
}

TEST_F(WizardConsole, AModeWithoutWizardDataAnswersZeroAndLogsEachMissingKeyOnce) {
    BuildConsole(1);
    ASSERT_EQ(Device->SetPropData(u"WizMode", TVAQPropertyData(uint8_t{2})), prTaken);
    vaqtest::TLogCapture Log(0x2006);
    Data.reset(new TWizardData(Device));
    EXPECT_EQ(Data->GetFirstFreeMultiIOPosition(), 0u);
    EXPECT_EQ(Data->GetFaderModuleCount(0), 0u);
    EXPECT_EQ(Data->GetFaderModuleCount(0), 0u);
    EXPECT_EQ(Log.With(u"WIZARDTYPE.WizMode2_ModFader.").size(), 1u);
    EXPECT_EQ(Data->GetFaderModuleCount(1), 2u);
}

TEST_F(WizardConsole, ConditionListsStepOverTheirTargetsAndSkipWhatNamesNone) {
    BuildConsole(1);
    StartWizard();
    TTestCondition CondA(Device), CondB(Device);
    TTestLogicFct LogicF(Device);
    for (auto [Name, Object] :
         {std::pair<const char16_t*, TBlockObject*>{u"CONDA", &CondA}, {u"CONDB", &CondB}, {u"LOGICF", &LogicF}})
        NameObject(Name, Object);

    // Writing: a condition takes one item, a logic function two (its source position), "Junk" names nothing.
    EXPECT_TRUE(Data->SetConditionLogicID(u"WIZ_TEST_CONDITIONS", 0x40000011));
    EXPECT_EQ(CondA.Condition, 0x40000011u);
    EXPECT_EQ(LogicF.Sources[2], 0x40000011u);
    EXPECT_EQ(CondB.Condition, 0x40000011u);
    EXPECT_EQ(Data->GetConditionLogicID(u"WIZ_TEST_CONDITIONS"), 0x40000011u);
    EXPECT_TRUE(Data->SetConditionSource(u"WIZ_TEST_CONDITIONS", 0x12));
    EXPECT_EQ(Data->GetConditionSource(u"WIZ_TEST_CONDITIONS"), 0x12u);
    EXPECT_FALSE(Data->SetConditionSource(u"WIZ_TEST_CONDITIONS", 0));
    EXPECT_FALSE(Data->SetConditionSource(u"WIZ_TEST_LOGIC_FIRST", 0x12));
    EXPECT_FALSE(Data->SetConditionLogicID(u"NO_SUCH_LIST", 1));

    // Assigning: a condition takes two items, a logic function three; a numeric item is the device's logic id.
    const uint32_t Device64 = 64u << 24;
    EXPECT_TRUE(Data->AssignConditions(u"WIZ_TEST_ASSIGN", true));
    EXPECT_EQ(CondA.Condition, Device64 | 77u);
    EXPECT_EQ(LogicF.Sources[3], Device64 | 88u);
    EXPECT_EQ(CondB.Condition, Device64 | 77u);
    EXPECT_TRUE(Data->IsConditionAssigned(u"WIZ_TEST_ASSIGN"));
    EXPECT_TRUE(Data->AssignConditions(u"WIZ_TEST_ASSIGN", false));
    EXPECT_EQ(CondA.Condition, 0u);
    EXPECT_EQ(LogicF.Sources[3], 0u);
    EXPECT_FALSE(Data->IsConditionAssigned(u"WIZ_TEST_ASSIGN"));
}

// A bus that records the formats it is given.
class TFormatBus : public ISumBus {
public:
    int32_t GetBusType() override { return 1; }
    bool SetBusFormat(int32_t Format) override {
        Formats.push_back(Format);
        return true;
    }
    std::vector<int32_t> Formats;
};

TEST_F(WizardConsole, SelectorStereoSetsTheBusFormatOfItsMode) {
    BuildConsole(1);
    StartWizard();
    TFormatBus Bus;
    EXPECT_FALSE(Data->SetSelSourceStereo(nullptr, 1));
    // The bus's signal is in no selector-source list: the format is set all the same.
    EXPECT_TRUE(Data->SetSelSourceStereo(&Bus, 1));
    EXPECT_TRUE(Data->SetSelSourceStereo(&Bus, 0));
    EXPECT_TRUE(Data->SetSelSourceStereo(&Bus, 7));
    EXPECT_EQ(Bus.Formats, (std::vector<int32_t>{1, 0}));
}

// ---- the search and the validation

TEST_F(WizardConsole, InitFindsTheUnitsAndCountsTheFaders) {
    struct TCase {
        uint32_t Modules;
        uint32_t Faders;
        bool Valid;
    };
    for (const TCase& Case : {TCase{2, 16, true}, TCase{1, 10, true}, TCase{0, 4, false}}) {
        SCOPED_TRACE(Case.Modules);
        BuildConsole(Case.Modules);
        vaqtest::TLogCapture Log(0x2006);
        StartWizard();
        EXPECT_EQ(Prop(u"FaderCount"), Case.Faders);
        EXPECT_EQ(Prop(u"FaderType"), FaderType);
        EXPECT_EQ(Data->GetFaderUnits().size(), Case.Modules);
        EXPECT_EQ(Log.With(u"Wizard: Found FaderModule Unit 7430.").size(), Case.Modules);
        EXPECT_EQ(Data->GetKACoreUnit(), Core);
        EXPECT_EQ(Data->GetCentralModulUnit(), Central);
        EXPECT_EQ(Data->DeskUnit(), Desk);
        ASSERT_EQ(Data->GetPowerSupplyUnits().size(), 1u);
        EXPECT_EQ(Prop(u"DSPControllerType"), CoreType);
        EXPECT_FALSE(Data->IsConfiguring());
        EXPECT_EQ(Helper->GetFirstFaderUnit(), Case.Modules > 0 ? Device->GetIOUnit(5) : nullptr);
        EXPECT_EQ(Helper->Validate(Data.get()), Case.Valid);
        EXPECT_EQ(Log.With(u"Wizard: Config is VALID!").size(), Case.Valid ? 1u : 0u);
        EXPECT_EQ(Log.With(u"Wizard: Config is NOT VALID!").size(), Case.Valid ? 0u : 1u);
        Helper.reset();
        Data.reset();
        for (uint32_t ID : {1, 3, 4, 5, 6, 7})
            Device->DeleteIOUnit(ID);
    }
}

TEST_F(WizardConsole, ValidateFailsForACoreOfAnotherTypeAndForAMissingPowerSupply) {
    BuildConsole(1);
    StartWizard();
    ASSERT_TRUE(Helper->Validate(Data.get()));
    Data->GetPowerSupplyUnits().clear();
    EXPECT_FALSE(Helper->Validate(Data.get()));
    StartWizard();
    Data->KACoreUnit() = Central;
    EXPECT_FALSE(Helper->Validate(Data.get()));
}

// ---- the fader count

TEST_F(WizardConsole, TheFaderCountGrowsModuleByModuleAndShrinksFromTheEnd) {
    BuildConsole(0, Desk4Type);
    StartWizard();
    ASSERT_EQ(Prop(u"FaderCount"), 4u);
    vaqtest::TLogCapture Log(0x2006);
    // Above the limit of 2 positions x 6 + 4.
    EXPECT_FALSE(TWizardsConfigHelper::ChangeFaderCount(*Data, 17, 0));
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_NE(Messages.Texts[0].find(u"The current number of APC Connection are not compatible to Core."),
              UnicodeString::npos);
    // The same count asks nothing.
    EXPECT_FALSE(TWizardsConfigHelper::ChangeFaderCount(*Data, 4, 0));
    EXPECT_EQ(Messages.Texts.size(), 1u);

    ASSERT_TRUE(TWizardsConfigHelper::ChangeFaderCount(*Data, 16, 0));
    EXPECT_EQ(Prop(u"FaderCount"), 16u);
    ASSERT_EQ(Data->GetFaderUnits().size(), 2u);
    for (uint32_t K : {1u, 2u}) {
        IIOUnit* Module = Data->GetFaderUnits()[K - 1];
        IPXObject* Object = Module->GetUnitPXObject();
        EXPECT_EQ(Module->GetPartNumber(), FaderType);
        TVAQPropertyData Label;
        ASSERT_TRUE(Object->AsPropertyManager()->GetPropData(u"Label", Label));
        EXPECT_EQ(Label.AsString(), Platform::Format(u"FaderModule-%u", K));
        EXPECT_EQ(Core->GetConnectedUnit(static_cast<uint16_t>(10 + K)), Module);
        EXPECT_EQ(Module->GetUnitMixer(), 0);
        EXPECT_EQ(Object->AsPropertyManager()->GetPropValue<uint32_t>(u"DefaultView"), 30 + K);
    }
    EXPECT_EQ(Desk->GetPartNumber(), Desk16Type);

    // Down to 10: module 2 goes, the desk follows the count and takes the modules again.
    IIOUnit* First = Data->GetFaderUnits()[0];
    const uint32_t SecondID = Data->GetFaderUnits()[1]->GetUnitBlockID();
    ASSERT_TRUE(TWizardsConfigHelper::ChangeFaderCount(*Data, 10, 0));
    EXPECT_EQ(Prop(u"FaderCount"), 10u);
    EXPECT_EQ(Data->GetFaderUnits(), std::vector<IIOUnit*>{First});
    EXPECT_EQ(Device->GetIOUnit(SecondID), nullptr);
    EXPECT_EQ(Desk->GetPartNumber(), Desk10Type);
    EXPECT_EQ(Log.With(u"Wizard: Reconnect Centralmodule to Console.").size() >= 2, true);
    EXPECT_NE(Desk->GetPortOf(First), 0);
    EXPECT_NE(Desk->GetPortOf(Central), 0);

    // Down to 4 and up again: the ports the modules left are free for the new ones.
    ASSERT_TRUE(TWizardsConfigHelper::ChangeFaderCount(*Data, 4, 0));
    EXPECT_TRUE(Data->GetFaderUnits().empty());
    EXPECT_EQ(Core->GetConnectedUnit(11), nullptr);
    EXPECT_EQ(Desk->GetPartNumber(), Desk4Type);
    ASSERT_TRUE(TWizardsConfigHelper::ChangeFaderCount(*Data, 16, 0));
    EXPECT_EQ(Data->GetFaderUnits().size(), 2u);
}

TEST_F(WizardConsole, SixteenFadersAreRefusedWhileEveryMultiIOPositionIsUsed) {
    BuildConsole(1, Desk10Type);
    StartWizard();
    TIOUnit* BoxA = Add(MultiIOType, 20);
    TIOUnit* BoxB = Add(MultiIOType, 21);
    Data->GetMultiIOUnits() = {BoxA, BoxB};
    EXPECT_FALSE(TWizardsConfigHelper::ChangeFaderCount(*Data, 16, 0));
    EXPECT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(Prop(u"FaderCount"), 10u);
    EXPECT_TRUE(TWizardsConfigHelper::ChangeFaderCount(*Data, 4, 0));
    EXPECT_EQ(Prop(u"FaderCount"), 4u);
}

// A failed insert, a module without faders or one that throws: the change is refused and the project and the data
// are as before.
TEST_F(WizardConsole, AFailedGrowthLeavesTheProjectAndTheDataAsTheyWere) {
    enum TFault { Fails, Throws, NoFaders };
    for (TFault Fault : {Fails, Throws, NoFaders}) {
        SCOPED_TRACE(int(Fault));
        BuildConsole(1, Desk10Type, Fault == NoFaders ? EmptyFaderType : FaderType);
        StartWizard();
        if (Fault == NoFaders) {
            // A module of the empty part counts no faders.
            EXPECT_EQ(Prop(u"FaderCount"), 4u);
        }
        Wizard->Fail = Fault == Fails;
        Wizard->Throw = Fault == Throws;
        const uint32_t Before = Prop(u"FaderCount");
        const std::vector<uint8_t> Bytes = DeviceBytes();
        const uint32_t Units = Device->GetIOUnitCount();
        EXPECT_FALSE(TWizardsConfigHelper::ChangeFaderCount(*Data, 16, 0));
        EXPECT_EQ(Prop(u"FaderCount"), Before);
        EXPECT_EQ(Device->GetIOUnitCount(), Units);
        EXPECT_EQ(DeviceBytes(), Bytes);
        ASSERT_EQ(Data->GetFaderUnits().size(), 1u);
        EXPECT_EQ(Data->GetFaderUnits()[0], Device->GetIOUnit(5));
        EXPECT_EQ(Data->GetKACoreUnit(), Device->GetIOUnit(1));
        EXPECT_FALSE(Data->IsConfiguring());
        Wizard->Fail = Wizard->Throw = false;
        Helper.reset();
        Data.reset();
        for (uint32_t ID : {1, 3, 4, 5, 6, 7})
            Device->DeleteIOUnit(ID);
    }
}

// ---- the core type and the reconnection

TEST_F(WizardConsole, AnotherCoreTypeRetypesTheCoreAndReconnectsItsPorts) {
    BuildConsole(2);
    StartWizard();
    {
        vaqtest::TLogCapture Log(0x2006);
        EXPECT_TRUE(TWizardsConfigHelper::ChangeCoreType(*Data, CoreType));
        EXPECT_EQ(Log.With(u"Wizard: Change KA Core type to 74-7401.").size(), 1u);
        EXPECT_TRUE(Log.With(u"Wizard: Start reconnecting").empty());
    }
    vaqtest::TLogCapture Log(0x2006);
    EXPECT_TRUE(TWizardsConfigHelper::ChangeCoreType(*Data, BigCoreType));
    EXPECT_EQ(TypeOfUnit(1), BigCoreType);
    EXPECT_EQ(Data->GetStateFlags(), 0u);
    IIOUnit* NewCore = Device->GetIOUnit(1);
    EXPECT_EQ(NewCore->GetConnectedUnit(10), Device->GetIOUnit(4));
    EXPECT_EQ(NewCore->GetConnectedUnit(11), Device->GetIOUnit(5));
    EXPECT_EQ(NewCore->GetConnectedUnit(12), Device->GetIOUnit(6));
    const auto Lines = Log.With(u"Wizard: Reconnect Unitype");
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_NE(Lines[0].find(u"7420 to Core port 10."), std::u16string::npos);
    EXPECT_NE(Lines[1].find(u"7430 to Core port 11."), std::u16string::npos);
    EXPECT_NE(Lines[2].find(u"7430 to Core port 12."), std::u16string::npos);
}

TEST_F(WizardConsole, TheLastMultiIOBoxIsTriedTwiceAndAFailureIsReported) {
    BuildConsole(2);
    StartWizard();
    // Position 2 of the Multi-IO boxes is the core port of fader module 2, which is reconnected first.
    TIOUnit* BoxA = Add(MultiIOType, 20);
    TIOUnit* BoxB = Add(MultiIOType, 21);
    Data->GetMultiIOUnits() = {BoxA, BoxB};
    vaqtest::TLogCapture Log(0x2006);
    EXPECT_FALSE(TWizardsConfigHelper::ReconnectCorePorts(*Data));
    EXPECT_EQ(Core->GetConnectedUnit(20), BoxA);
    EXPECT_EQ(Core->GetConnectedUnit(12), Device->GetIOUnit(6));
    EXPECT_EQ(Log.With(u"Wizard: NO Reconnect Unitype 7460 to Core port 12. Port still connected!").size(), 2u);
    // The power supply is connected again over its interface.
    EXPECT_EQ(Core->GetConnectedUnit(30), Device->GetIOUnit(7));
}

TEST_F(WizardConsole, AConsoleWithoutWizardKeepsItsCore) {
    BuildConsole(1);
    StartWizard();
    Device->SetPropData(u"WizMode", TVAQPropertyData(uint8_t{0}));
    Data.reset(new TWizardData(Device));
    Data->KACoreUnit() = Core;
    EXPECT_TRUE(TWizardsConfigHelper::ChangeCoreType(*Data, BigCoreType));
    EXPECT_EQ(TypeOfUnit(1), CoreType);
}

TEST_F(WizardConsole, AnOccupiedCorePortIsNotReconnected) {
    BuildConsole(1);
    StartWizard();
    TIOUnit* Box = Add(MultiIOType, 20);
    vaqtest::TLogCapture Log(0x2003);
    EXPECT_FALSE(TWizardsConfigHelper::ReconnectUnitToCorePort(*Data, Box, u"ModFader_1"));
    EXPECT_EQ(Log.With(u"Wizard: NO Reconnect Unitype 7460 to Core port 11. Port still connected!").size(), 1u);
    EXPECT_EQ(Box->GetPortOf(Core), 0);
    // A key without a constant, and one naming a port the core lacks, connect nothing either.
    for (const char16_t* Key : {u"ModIO_7", u"ModIO_9"})
        EXPECT_FALSE(TWizardsConfigHelper::ReconnectUnitToCorePort(*Data, Box, Key)) << UnicodeString(Key).ToUtf8();
    EXPECT_EQ(Box->GetPortOf(Core), 0);
    EXPECT_EQ(Log.With(u"WIZARDTYPE.WizMode1_ModIO_7_Port.").size(), 1u);
}

// ---- the property hooks

// A change through the property takes effect in the project, or is refused with the old value and the project kept.
TEST_F(WizardConsole, TheFaderCountPropertyChangesTheConsoleOrKeepsItsValue) {
    BuildConsole(0, Desk4Type);
    StartWizard();
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{16})), prTaken);
    EXPECT_EQ(Prop(u"FaderCount"), 16u);
    EXPECT_EQ(Data->GetFaderUnits().size(), 2u);
    EXPECT_EQ(TypeOfUnit(3), Desk16Type);
    const std::vector<uint8_t> Bytes = DeviceBytes();
    Messages.Texts.clear();
    EXPECT_NE(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{17})), prTaken);
    EXPECT_EQ(Prop(u"FaderCount"), 16u);
    EXPECT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(DeviceBytes(), Bytes);
    // The same value asks nothing; a refused insert keeps the value and the project.
    EXPECT_NE(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{16})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{4})), prTaken);
    const std::vector<uint8_t> Four = DeviceBytes();
    Wizard->Fail = true;
    EXPECT_NE(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{10})), prTaken);
    EXPECT_EQ(Prop(u"FaderCount"), 4u);
    EXPECT_EQ(DeviceBytes(), Four);
}

// A Multi-IO type asks for the box at its position: added, retyped, removed, or refused with the value kept.
TEST_F(WizardConsole, AMultiIOTypeAddsRetypesAndRemovesItsBox) {
    BuildConsole(1, Desk10Type);
    StartWizard();
    vaqtest::TLogCapture Log(0x2006);
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(MultiIOType)), prTaken);
    IIOUnit* Box = Core->GetConnectedUnit(20);
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Data->GetMultiIOUnit(1), Box);
    EXPECT_EQ(LabelOf(Box), u"Box-1");
    EXPECT_EQ(Log.With(u"Wizard: Update Multi IOBox Nr 1 to type 74-7460.").size(), 1u);
    EXPECT_EQ(Log.With(u"Wizard: Add new Multi IOBox with type 7460.").size(), 1u);
    // The same type asks nothing; type 0 of an absent box is refused.
    EXPECT_FALSE(TWizardsConfigHelper::UpdateMultiIOBox(*Data, 1, MultiIOType, 0));
    EXPECT_FALSE(TWizardsConfigHelper::UpdateMultiIOBox(*Data, 2, 0, 0));
    // A box a failed insert cannot make keeps the old value and the project.
    const std::vector<uint8_t> Bytes = DeviceBytes();
    Wizard->Fail = true;
    EXPECT_NE(Data->SetPropData(u"MultiIOModule_2_Type", TVAQPropertyData(MultiIOType)), prTaken);
    EXPECT_EQ(Prop(u"MultiIOModule_2_Type"), 0u);
    EXPECT_EQ(DeviceBytes(), Bytes);
    Wizard->Fail = false;
    // The rollback read the units anew.
    Core = TIOUnit::AsIOUnit(Device->GetIOUnit(1));
    ASSERT_EQ(Data->GetKACoreUnit(), Core);
    // Removing keeps the position (the list is not shortened).
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(uint32_t{0})), prTaken);
    EXPECT_EQ(Core->GetConnectedUnit(20), nullptr);
    EXPECT_EQ(Data->GetMultiIOUnits().size(), 1u);
    EXPECT_EQ(Data->GetMultiIOUnit(1), nullptr);
    EXPECT_EQ(Log.With(u"Wizard: Remove Multi IOBox Nr 1.").size(), 1u);
}

// The search stores each box at its position, the gaps empty.
TEST_F(WizardConsole, TheSearchFindsTheBoxesAtTheirPositions) {
    BuildConsole(1, Desk10Type);
    TIOUnit* Box = Add(MultiIOType, 20);
    ASSERT_TRUE(Box->ConnectPort(1, Core, 12, false));
    StartWizard();
    ASSERT_EQ(Data->GetMultiIOUnits().size(), 2u);
    EXPECT_EQ(Data->GetMultiIOUnit(1), nullptr);
    EXPECT_EQ(Data->GetMultiIOUnit(2), Box);
    EXPECT_EQ(Prop(u"MultiIOModule_2_Type"), MultiIOType);
}

TEST_F(WizardConsole, MultiIOModulesAreOfferedInTurnAndNotOnAFaderPosition) {
    BuildConsole(2);
    StartWizard();
    auto Available = [&](const char16_t* Name) { return Data->GetPropValue<bool>(Name); };
    EXPECT_TRUE(Available(u"MultiIOModule_1_available"));
    EXPECT_FALSE(Available(u"MultiIOModule_2_available")) << "module 1 has no type yet";
    Data->SetConfiguring(true);
    Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(MultiIOType));
    Data->SetPropData(u"MultiIOModule_3_Type", TVAQPropertyData(MultiIOType));
    Data->SetConfiguring(false);
    EXPECT_FALSE(Available(u"MultiIOModule_2_available")) << "its position is fader module 2's port";
    EXPECT_TRUE(Available(u"MultiIOModule_4_available")) << "module 4 ignores the fader positions";
    EXPECT_FALSE(Available(u"MultiIOModule_5_available"));
    Data->ChangeStateFlags(1, true);
    EXPECT_FALSE(Available(u"MultiIOModule_1_available"));
    Data->ChangeStateFlags(1, false);
}

// Without a wizard (mode 0) and while configuring, the functions read false and the hooks change nothing.
TEST_F(WizardConsole, AConsoleWithoutWizardOrConfiguringDataChangesNothing) {
    BuildConsole(1, Desk10Type);
    StartWizard();
    Data->SetConfiguring(true);
    EXPECT_FALSE(Data->GetPropValue<bool>(u"PowerOverload"));
    EXPECT_FALSE(Data->GetPropValue<bool>(u"TX_IsAddedToSL1"));
    const std::vector<uint8_t> Bytes = DeviceBytes();
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(MultiIOType)), prTaken);
    EXPECT_EQ(Core->GetConnectedUnit(20), nullptr);
    EXPECT_EQ(DeviceBytes(), Bytes);
    Data->SetConfiguring(false);
    Helper.reset();
    Data.reset();
    ASSERT_EQ(Device->SetPropData(u"WizMode", TVAQPropertyData(uint8_t{0})), prTaken);
    Data.reset(new TWizardData(Device));
    Data->Reset();
    EXPECT_EQ(Data->GetWizMode(), 0u);
    for (const char16_t* Name : {u"MultiIOModule_1_available", u"MultiIOModule_4_available", u"PowerOverload"})
        EXPECT_FALSE(Data->GetPropValue<bool>(Name)) << UnicodeString(Name).ToUtf8();
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(MultiIOType)), prTaken);
    EXPECT_EQ(DeviceBytes(), Bytes);
}

// The device-wide options are windows onto the device and its web configuration.
TEST_F(WizardConsole, DeviceOptionsAreReadAndWrittenWhereTheyLive) {
    BuildConsole(1, Desk10Type);
    StartWizard();
    ASSERT_EQ(Data->SetPropData(u"UseAssist", TVAQPropertyData(true)), prTaken);
    EXPECT_TRUE(Data->GetPropValue<bool>(u"UseAssist"));
    ASSERT_EQ(Data->SetPropData(u"UseAssist", TVAQPropertyData(false)), prTaken);
    EXPECT_FALSE(Data->GetPropValue<bool>(u"UseAssist"));
    // The device's own guard decides its logic-control option; the wizard answers what the device answered.
    const bool Taken = Device->SetPropData(u"SendLogicControl", TVAQPropertyData(uint8_t{1})) == prTaken;
    Device->SetPropData(u"SendLogicControl", TVAQPropertyData(uint8_t{0}));
    EXPECT_EQ(Data->SetPropData(u"SendLogicControl", TVAQPropertyData(true)) == prTaken, Taken);
    EXPECT_EQ(Data->GetPropValue<bool>(u"SendLogicControl"), Taken);
    // Without a console unit there are no rights to give, and without a cue-split pot no value to write.
    EXPECT_NE(Data->SetPropData(u"AssistRights", TVAQPropertyData(uint32_t{3})), prTaken);
    EXPECT_EQ(Prop(u"AssistRights"), 0u);
    EXPECT_NE(Data->SetPropData(u"CUESPLIT_POT_VALUE", TVAQPropertyData(int32_t{5})), prTaken);
}

// An audio module is inserted at its core port with its label and removed again; an occupied port refuses it.
TEST_F(WizardConsole, AnAudioModuleOptionInsertsAndRemovesItsUnit) {
    BuildConsole(1, Desk10Type);
    StartWizard();
    EXPECT_FALSE(Data->GetPropValue<bool>(u"UseGIGAModule"));
    EXPECT_NE(Data->SetPropData(u"UseGIGAModule", TVAQPropertyData(false)), prTaken) << "off while it is off";
    ASSERT_EQ(Data->SetPropData(u"UseGIGAModule", TVAQPropertyData(true)), prTaken);
    IIOUnit* Module = Core->GetConnectedUnit(40);
    ASSERT_NE(Module, nullptr);
    EXPECT_EQ(Data->GetGigabitAudioUnit(), Module);
    EXPECT_EQ(LabelOf(Module), u"Gigabit Audio");
    EXPECT_TRUE(Data->GetPropValue<bool>(u"UseGIGAModule"));
    const uint32_t Units = Device->GetIOUnitCount();
    ASSERT_EQ(Data->SetPropData(u"UseGIGAModule", TVAQPropertyData(false)), prTaken);
    EXPECT_EQ(Core->GetConnectedUnit(40), nullptr);
    EXPECT_EQ(Data->GetGigabitAudioUnit(), nullptr);
    EXPECT_EQ(Device->GetIOUnitCount(), Units - 1);
    // Its port taken by another unit: the new unit goes again and the option stays off.
    TIOUnit* Squatter = Add(MultiIOType, 60);
    ASSERT_TRUE(Squatter->ConnectPort(1, Core, 40, false));
    const uint32_t Before = Device->GetIOUnitCount();
    EXPECT_NE(Data->SetPropData(u"UseGIGAModule", TVAQPropertyData(true)), prTaken);
    EXPECT_EQ(Data->GetGigabitAudioUnit(), nullptr);
    EXPECT_EQ(Device->GetIOUnitCount(), Before);
}

// The control-protocol unit sits at core port 500 while the option is on; a second one cannot take the port.
TEST_F(WizardConsole, TheControlProtocolOptionInsertsItsUnitAtPort500) {
    BuildConsole(1, Desk10Type);
    StartWizard();
    EXPECT_FALSE(Data->GetPropValue<bool>(u"EnableEmber"));
    EXPECT_NE(Data->SetPropData(u"EnableEmber", TVAQPropertyData(false)), prTaken);
    ASSERT_EQ(Data->SetPropData(u"EnableEmber", TVAQPropertyData(true)), prTaken);
    IIOUnit* Ember = Core->GetConnectedUnit(500);
    ASSERT_NE(Ember, nullptr);
    EXPECT_EQ(Ember->GetPartNumber(), 7999u);
    EXPECT_EQ(LabelOf(Ember), u"Ember");
    EXPECT_TRUE(Data->GetPropValue<bool>(u"EnableEmber"));
    const uint32_t Units = Device->GetIOUnitCount();
    EXPECT_FALSE(TWizardsConfigHelper::SetEmberOption(*Data, true));
    EXPECT_EQ(Device->GetIOUnitCount(), Units);
    // While configuring the switch is refused.
    Data->SetConfiguring(true);
    EXPECT_NE(Data->SetPropData(u"EnableEmber", TVAQPropertyData(false)), prTaken);
    Data->SetConfiguring(false);
    ASSERT_EQ(Data->SetPropData(u"EnableEmber", TVAQPropertyData(false)), prTaken);
    // The refused switch was rolled back: the units are read anew.
    EXPECT_EQ(Data->GetKACoreUnit()->GetConnectedUnit(500), nullptr);
    EXPECT_EQ(Device->GetIOUnitCount(), Units - 1);
}

// Replacing an interlink-Ethernet box puts the device's sync back on slot 1; another box leaves it alone.
TEST_F(WizardConsole, ReplacingAnInterlinkBoxResetsTheSync) {
    BuildConsole(1, Desk10Type);
    TIOUnit* Interlink = Add(InterlinkType, 20);
    ASSERT_TRUE(Interlink->ConnectPort(1, Core, 20, false));
    StartWizard();
    IPXObject* Settings = Data->GetSettingsPart();
    ASSERT_NE(Settings, nullptr);
    IVAQPropertyManager* Sync = Settings->AsPropertyManager();
    auto SetSync = [&] {
        Sync->SetPropData(u"SyncSlot1", TVAQPropertyData(uint8_t{5}));
        Sync->SetPropData(u"SyncSource1", TVAQPropertyData(int32_t{3}));
    };
    SetSync();
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(MultiIOType)), prTaken);
    EXPECT_EQ(Core->GetConnectedUnit(20)->GetPartNumber(), MultiIOType);
    EXPECT_EQ(Sync->GetPropValue<uint32_t>(u"SyncSlot1"), 1u);
    EXPECT_EQ(Sync->GetPropValue<int32_t>(u"SyncSource1"), 0);
    SetSync();
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(InterlinkType)), prTaken);
    EXPECT_EQ(Sync->GetPropValue<uint32_t>(u"SyncSlot1"), 5u);
}

// The default fader-strip view is the scheme's first view of the mode's strip type; choosing another moves it there.
// The main view is read back.
TEST_F(WizardConsole, TheDefaultFaderStripViewIsTheFirstOfItsType) {
    BuildConsole(1, Desk10Type);
    Data.reset(new TWizardData(Device));
    ITFTScheme* Scheme = Data->GetDeviceScheme();
    ASSERT_NE(Scheme, nullptr);
    std::vector<ITFTView*> Views;
    for (int Index = 0; Index < 3; ++Index)
        Views.push_back(Scheme->AddView());
    for (ITFTView* View : {Views[1], Views[2]})
        ASSERT_EQ(View->GetObject()->AsPropertyManager()->SetPropData(u"ViewType", TVAQPropertyData(uint8_t{7})),
                  prTaken);
    ASSERT_EQ(Views[2]->GetViewType(), 7u);
    auto IDOf = [](ITFTView* View) { return View->GetObject()->AsBlockObject()->GetID(); };
    Data->Reset();
    Helper.reset(CreateWizardsConfigHelper(Data.get(), Device));
    Helper->InitWizardGlobalConfig();
    EXPECT_EQ(Prop(u"ViewFaderDefault"), IDOf(Views[1]));
    // The main view the database names is read back as the default one.
    ASSERT_EQ(IDOf(Views[1]), 2u);
    EXPECT_EQ(Prop(u"TFT_DefaultMainView"), 2u);
    ASSERT_EQ(Data->SetPropData(u"ViewFaderDefault", TVAQPropertyData(IDOf(Views[2]))), prTaken);
    EXPECT_EQ(Scheme->GetView(1), Views[2]);
    EXPECT_EQ(Scheme->GetView(2), Views[1]);
}

// A term list of 10,000 names of no object is walked to its end and changes nothing.
TEST_F(WizardConsole, AHugeTermListIsWalkedWholeAndChangesNothing) {
    std::string Terms;
    for (int Index = 0; Index < 10000; ++Index)
        Terms += (Index == 0 ? "" : ",") + std::string("Junk") + std::to_string(Index);
    std::string Console = ReadFixture("wizard_console.xml");
    const std::string Relation = "<RELATION key=\"WIZ_TEST_HUGE\" terms=\"" + Terms + "\"/>";
    Console.insert(Console.find("</RELATIONS>"), Relation);
    Hardware.reset();
    Hardware = std::make_unique<vaqtest::THWDBSandbox>();
    ASSERT_TRUE(Hardware->Import({{"master.xml", ReadFixture("wizard_master.xml")}, {"wizard_console.xml", Console}}));
    SetHWDBPort(GetProcessHWDBPort());
    BuildConsole(1, Desk10Type);
    StartWizard();
    const std::vector<uint8_t> Bytes = DeviceBytes();
    EXPECT_EQ(TWizardData::WizardTermNames(u"WIZ_TEST_HUGE").size(), 10000u);
    EXPECT_FALSE(Data->AssignConditions(u"WIZ_TEST_HUGE", true));
    EXPECT_FALSE(Data->SetConditionLogicID(u"WIZ_TEST_HUGE", 5));
    EXPECT_FALSE(Data->IsConditionAssigned(u"WIZ_TEST_HUGE"));
    EXPECT_EQ(DeviceBytes(), Bytes);
}

// A new core type is fitted anew: the device's held fitting state is not the answer.
TEST_F(WizardConsole, TheCoreTypeChangeFitsTheNewConfiguration) {
    BuildConsole(2);
    StartWizard();
    Device->DoUpdateHWFitting(0);
    IHWFitter* Before = Device->GetCurrentFitter();
    ASSERT_NE(Before, nullptr);
    EXPECT_TRUE(TWizardsConfigHelper::ChangeCoreType(*Data, BigCoreType));
    EXPECT_NE(Device->GetCurrentFitter(), Before);
    // The overload is read from a fit of the configuration as it is now.
    TVAQPropertyData Overload;
    EXPECT_TRUE(Data->GetPropData(u"PowerOverload", Overload));
    EXPECT_EQ(Overload.AsUInt32() != 0, Device->GetFittingState() != 4);
}

// The core's supply feeds one fader module: the second overloads it, and the overload is read from a fit of the
// console as the change left it, also when the state was read before; going back removes it.
TEST_F(WizardConsole, APowerOverloadFollowsTheFaderCount) {
    BuildConsole(1, Desk10Type);
    StartWizard();
    EXPECT_FALSE(Data->GetPropValue<bool>(u"PowerOverload"));
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{16})), prTaken);
    EXPECT_TRUE(Data->GetPropValue<bool>(u"PowerOverload"));
    EXPECT_TRUE(Data->GetPropValue<bool>(u"PowerOverload"));
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{10})), prTaken);
    EXPECT_FALSE(Data->GetPropValue<bool>(u"PowerOverload"));
}

// ---- the console models and the device

TEST_F(WizardConsole, TheDeviceModeChoosesTheModelHelper) {
    struct TCase {
        uint8_t Mode;
        int Kind; // 0 none, 1 NA2, 3 NB2
    };
    for (const TCase& Case : {TCase{1, 1}, TCase{2, 1}, TCase{3, 3}, TCase{0, 0}, TCase{255, 0}, TCase{4, 0}}) {
        SCOPED_TRACE(int(Case.Mode));
        Device->SetPropData(u"WizMode", TVAQPropertyData(Case.Mode));
        ASSERT_EQ(Device->GetPropValue<uint32_t>(u"WizMode"), Case.Mode);
        std::unique_ptr<TWizardsConfigHelper, THelperDeleter> Made(CreateWizardsConfigHelper(nullptr, Device));
        if (Case.Kind == 0) {
            EXPECT_EQ(Made, nullptr);
            continue;
        }
        ASSERT_NE(Made, nullptr);
        EXPECT_EQ(Made->GetWizardMode(), Case.Kind);
        EXPECT_EQ(dynamic_cast<TWizardConfigHelperNB2*>(Made.get()) != nullptr, Case.Kind == 3);
    }
}

TEST_F(WizardConsole, APreConfigurationNewerThanTheInstalledOneIsNotTaken) {
    BuildConsole(1);
    StartWizard();
    for (uint32_t Installed : {5u, 0u}) {
        TWizardsConfigHelper::SetInstalledVersionReader([Installed] { return Installed; });
        for (uint32_t Version : {6u, 5u, 4u, 0u, 255u}) {
            SCOPED_TRACE(testing::Message() << Installed << " / " << Version);
            vaqtest::TLogCapture Log(0x2006);
            const bool Taken = Installed == 0 || Version <= Installed;
            EXPECT_EQ(Helper->UpdatePreConfig(Version), Taken);
            EXPECT_EQ(Log.With(u"Wizard: Update NA preConfig!").size(), 1u);
            EXPECT_EQ(Log.With(u"Wizard: Updating of Wizardproject done...!").size(), Taken ? 1u : 0u);
        }
    }
}

TEST_F(WizardConsole, ARefusedUpdateLeavesDataAndProjectAsTheyWere) {
    BuildConsole(2);
    StartWizard();
    TWizardsConfigHelper::SetInstalledVersionReader([] { return 5u; });
    ASSERT_EQ(Device->SetPropData(u"WizardsConfigVersion", TVAQPropertyData(uint8_t{6})), prTaken);
    // A value of the data alone (the configuring state keeps the project out of it).
    Data->SetConfiguring(true);
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{10})), prTaken);
    Data->SetConfiguring(false);
    const std::vector<uint8_t> Bytes = DeviceBytes();
    EXPECT_EQ(Helper->Update(0), 0);
    EXPECT_EQ(Prop(u"FaderCount"), 10u);
    EXPECT_EQ(DeviceBytes(), Bytes);
    EXPECT_FALSE(Helper->AcceptsConfigVersion(6));
    // A version the installation knows runs the search again.
    ASSERT_EQ(Device->SetPropData(u"WizardsConfigVersion", TVAQPropertyData(uint8_t{5})), prTaken);
    EXPECT_EQ(Helper->Update(0), 1);
    EXPECT_EQ(Prop(u"FaderCount"), 16u);
}

// The device's refresh (after a load, after an undo) leaves no undo step, even when it puts a value right; the
// helper's update leaves one step "Wizard Update" when it changes something and none when it changes nothing, and
// inside an edit already open it is part of that edit's one step.
TEST_F(WizardConsole, OnlyAnUpdateThatChangesSomethingLeavesAnUndoStep) {
    BuildConsole(2);
    SetWizardMaker(&GetProcessWizardMaker());
    Device->UpdateWizardData();
    TWizardData* Own = TWizardData::Of(Device->GetWizardData());
    IWizardsConfigHelper* OwnHelper = Device->GetWizardsHelper();
    ASSERT_TRUE(Own != nullptr && OwnHelper != nullptr);
    IUndoManager* Undo = Root->GetProjectUndoManager();
    ASSERT_NE(Undo, nullptr);
    const auto Steps = [&] {
        std::vector<TUndoHistoryLine> Lines;
        Undo->ListHistory(Lines, 0);
        return Lines;
    };
    // A value of the data alone, out of line with the console (no edit is open: nothing is recorded).
    const auto Spoil = [&] {
        Own->SetConfiguring(true);
        ASSERT_EQ(Own->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{10})), prTaken);
        Own->SetConfiguring(false);
    };
    const size_t Before = Steps().size();

    Device->UpdateWizardData();
    EXPECT_EQ(OwnHelper->Update(0), 1);
    EXPECT_EQ(Steps().size(), Before);

    Spoil();
    Device->UpdateWizardData();
    EXPECT_EQ(Own->GetPropValue<uint32_t>(u"FaderCount"), 16u);
    EXPECT_EQ(Steps().size(), Before);

    Spoil();
    EXPECT_EQ(OwnHelper->Update(0), 1);
    EXPECT_EQ(Own->GetPropValue<uint32_t>(u"FaderCount"), 16u);
    ASSERT_EQ(Steps().size(), Before + 1);
    EXPECT_EQ(Steps().back().Text.ToUtf8().find("Wizard Update") != std::string::npos, true)
        << Steps().back().Text.ToUtf8();

    Spoil();
    Undo->BeginEdit();
    Undo->SaveObject(Device, u"Outer", UnicodeString(), UnicodeString());
    EXPECT_EQ(OwnHelper->Update(0), 1);
    Undo->EndEdit(u"Outer");
    ASSERT_EQ(Steps().size(), Before + 2);
    EXPECT_NE(Steps().back().Text.ToUtf8().find("Outer"), std::string::npos) << Steps().back().Text.ToUtf8();
    SetWizardMaker(nullptr);
}

TEST_F(WizardConsole, TheDeviceRefreshMakesDataAndHelperOnceAndNeverStreamsThem) {
    BuildConsole(2);
    SetWizardMaker(&GetProcessWizardMaker());
    Device->UpdateWizardData();
    IPXObject* Made = Device->GetWizardData();
    TWizardData* Refreshed = TWizardData::Of(Made);
    ASSERT_NE(Refreshed, nullptr);
    EXPECT_EQ(Refreshed->GetPropValue<uint32_t>(u"FaderCount"), 16u);
    Device->UpdateWizardData();
    EXPECT_EQ(Device->GetWizardData(), Made);
    SetWizardMaker(nullptr);
    const std::vector<uint8_t> Bytes = DeviceBytes();
    const std::string Text(Bytes.begin(), Bytes.end());
    std::u16string Wide(u"WizardCfgObject");
    const std::string WideBytes(reinterpret_cast<const char*>(Wide.data()), Wide.size() * 2);
    EXPECT_EQ(Text.find("WizardCfgObject"), std::string::npos);
    EXPECT_EQ(Text.find(WideBytes), std::string::npos);
}

} // namespace

} // namespace wizardconsoletests
