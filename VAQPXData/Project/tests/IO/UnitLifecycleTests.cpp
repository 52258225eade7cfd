// Tests of the unit's transitions: the database update and the loading, the mode switch, the rebuild with its id check
// and exchange report, the exchange with the patches of both parts, the deletion, the mixer and PFader hooks, the
// unit ids, undo over each transition, and the mode switch passed over a device link.
#include "UnitLifecycleTestSupport.h"

namespace unitlifecycletests {

namespace {

using namespace unitlifetest;

using UnitLifecycle = UnitLifeTest;
using iotest::WriteBinary;

std::vector<std::u16string> Names(std::initializer_list<const char16_t*> List) {
    return std::vector<std::u16string>(List.begin(), List.end());
}

// ---- database update

TEST_F(UnitLifecycle, DatabaseUpdateRunsItsStepsInOrder) {
    TIOUnit* U = Unit(10, LifeCardType);
    RecordSteps();
    EXPECT_TRUE(U->BeforeHWInfoUpdate(static_cast<int32_t>(LifeVersionA), static_cast<int32_t>(LifeVersionB)));
    EXPECT_EQ(Steps, Names({u"LimitModeBits",  u"InitDefaultLabel",   u"RefreshXMLClass",  u"InitProperties",
                            u"Progress",       u"SaveLogicLabels",    u"UpdateEncoders",   u"InitKeys",
                            u"InitInterfaces", u"InitSubUnits",       u"InitComponents",   u"InitRelatedParts",
                            u"InitInterfaces", u"InitSubUnits",       u"InitComponents",   u"InitRelatedParts",
                            u"InitLogic",      u"ReconnectAfterInit", u"PartTypeSpecials", u"HWInfoUpdateChilds",
                            u"AddModeMessages"}))
        << "an unchanged signal layout builds no channels";
    EXPECT_FALSE(U->IsInitOrLoading());
}

TEST_F(UnitLifecycle, DatabaseUpdateLeavesSubUnitsAndUnitsWithoutPartUnchanged) {
    TIOUnit* Sub = Unit(11, LifeCardType);
    Sub->SetComposition(2, 0, 10, 0);
    TIOUnit* Gone = Unit(12, LifeSubUnitType);
    ASSERT_TRUE(Import(true));
    const std::vector<uint8_t> SubBefore = WriteBinary(*Sub);
    const std::vector<uint8_t> GoneBefore = WriteBinary(*Gone);
    RecordSteps();
    EXPECT_FALSE(Sub->BeforeHWInfoUpdate(static_cast<int32_t>(LifeVersionA), static_cast<int32_t>(LifeVersionB)));
    EXPECT_FALSE(Gone->BeforeHWInfoUpdate(static_cast<int32_t>(LifeVersionA), static_cast<int32_t>(LifeVersionB)));
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(WriteBinary(*Sub), SubBefore);
    EXPECT_EQ(WriteBinary(*Gone), GoneBefore);
    EXPECT_FALSE(Sub->IsInitOrLoading());
    EXPECT_FALSE(Gone->IsInitOrLoading());
}

TEST_F(UnitLifecycle, DatabaseUpdateRebuildsAChangedLayoutAndAddsTheModeNotes) {
    TIOUnit* U = Unit(10, LifeCardType, 3);
    U->GetOwnLabel().SetText(u"Desk");
    ASSERT_EQ(U->GetChannels()->Size(), 3u);
    ASSERT_TRUE(Import(true));
    RecordSteps();
    EXPECT_TRUE(U->BeforeHWInfoUpdate(static_cast<int32_t>(LifeVersionA), static_cast<int32_t>(LifeVersionB)));
    EXPECT_NE(std::find(Steps.begin(), Steps.end(), u"InitAudio"), Steps.end());
    EXPECT_EQ(U->GetChannels()->Size(), 4u);
    // The notes of version B with action 1 for the set mode bits: kind 1, the tag as severity, the unit's path,
    // the text expanded against the unit (an unknown variable stays as written).
    TVAQResultInfos* Results = Proj().GetResultInfoList();
    ASSERT_NE(Results, nullptr);
    std::vector<std::pair<UnicodeString, int>> Found;
    for (uint32_t Index = 0; Index < Results->Size(); ++Index) {
        auto* Message = dynamic_cast<TVAQResultInfo*>(Results->GetByIndex(Index));
        ASSERT_NE(Message, nullptr);
        EXPECT_EQ(Message->GetDataOpType(), 1);
        Found.emplace_back(Message->GetText(nullptr), Message->GetSeverity());
    }
    EXPECT_EQ(Found, (std::vector<std::pair<UnicodeString, int>>{{u"Check Desk", 2}, {u"Sum 5 $Missing", 3}}));
}

TEST_F(UnitLifecycle, DatabaseUpdateClearsTheInInitFlagWhenAStepThrows) {
    TIOUnit* U = Unit(10, LifeCardType);
    RecordSteps(u"InitLogic");
    EXPECT_THROW(U->BeforeHWInfoUpdate(static_cast<int32_t>(LifeVersionA), static_cast<int32_t>(LifeVersionB)),
                 std::runtime_error);
    EXPECT_FALSE(U->IsInitOrLoading());
}

TEST_F(UnitLifecycle, DatabaseUpdateOfTheSpecialPartTypes) {
    // 8568 without signal 0 in mode 1 and bits below 2 takes the default mode's bits.
    TIOUnit* NoSignal0 = Unit(10, LifeNoSignal0Type, 0);
    EXPECT_TRUE(NoSignal0->BeforeHWInfoUpdate(static_cast<int32_t>(LifeVersionA), static_cast<int32_t>(LifeVersionB)));
    EXPECT_EQ(NoSignal0->GetModeBits(), 1u);
    // 6383 deletes the channels no provider covers.
    TIOUnit* Uncovered = Unit(11, LifeUncoveredType);
    ASSERT_EQ(Uncovered->GetChannels()->Size(), 3u);
    Uncovered->GetAudioProviders()->DeleteAll();
    EXPECT_TRUE(Uncovered->BeforeHWInfoUpdate(static_cast<int32_t>(LifeVersionA), static_cast<int32_t>(LifeVersionB)));
    EXPECT_EQ(Uncovered->GetChannels()->Size(), 0u);
    // 2661 takes its level limits anew.
    TIOUnit* Levels = Unit(12, LifeMaxLevelsType);
    EXPECT_TRUE(Levels->BeforeHWInfoUpdate(static_cast<int32_t>(LifeVersionA), static_cast<int32_t>(LifeVersionB)));
    EXPECT_FALSE(Levels->IsInitOrLoading());
}

// ---- loading and labels

TEST_F(UnitLifecycle, AfterLoadRegistersResetsTheFittingAndStoresTheChecksum) {
    for (int32_t State : {3, 4, 2}) {
        TIOUnit* U = Unit(10, LifeUncoveredType);
        U->GetAudioProviders()->DeleteAll();
        Device->FittingState = State;
        U->AfterLoad();
        EXPECT_EQ(U->GetChannels()->Size(), 0u);
        EXPECT_EQ(Device->iotest::TTestDevice::Register.count(U), 1u);
        EXPECT_EQ(Device->FittingState, State == 2 ? 2 : 0);
        EXPECT_EQ(U->GetSignalLayoutCRC(), TIOUnit::SignalLayoutChecksum(U->GetSignalLayoutText()));
        EXPECT_FALSE(U->GetPropText(u"IF_STATE_1", nullptr, u"?") == u"?") << "the interface states are built";
        Device->Units->DeleteAll();
    }
}

TEST_F(UnitLifecycle, DefaultLabelTakesThePartNameAndAnOrdinalOnlyWithACount) {
    struct {
        const char16_t* Given;
        uint32_t Ordinal, Count;
        const char16_t* Expected;
    } Cases[] = {{u"", 2, 3, u"Life Card-2"}, {u"", 2, 0, u"Life Card"}, {u"Mine", 2, 3, u"Mine"}};
    for (const auto& Case : Cases) {
        TIOUnit* U = Unit(10, LifeCardType);
        U->GetOwnLabel().SetText(Case.Given);
        Device->Ordinal = Case.Ordinal;
        Device->OrdinalCount = Case.Count;
        U->InitDefaultLabel();
        EXPECT_EQ(U->GetOwnLabel().GetText(), Case.Expected);
        Device->Units->DeleteAll();
    }
}

TEST_F(UnitLifecycle, CountUnitsCountsTopLevelUnitsOnly) {
    TIOUnit* U = Unit(10, LifeCardType);
    TIOUnit* Sub = Unit(11, LifeCardType);
    Sub->SetComposition(1, 0, 10, 0);
    EXPECT_EQ(U->CountUnits(), 1u);
    EXPECT_EQ(Sub->CountUnits(), 0u);
}

// ---- mode

TEST_F(UnitLifecycle, SetModeBitsWithThePresentBitsDoesNothing) {
    TIOUnit* U = Unit(10, LifeCardType);
    Proj().Steps.Captions.clear();
    Proj().Steps.BeginEdit();
    EXPECT_FALSE(U->SetModeBits(1, 0xFFFFFFFF));
    Proj().Steps.EndEdit(u"x");
    EXPECT_TRUE(Proj().Steps.Captions.empty());
    EXPECT_TRUE(Device->Calls.empty());
}

TEST_F(UnitLifecycle, SetModeBitsMasksRebuildsAndTellsTheDevice) {
    TIOUnit* U = Unit(10, LifeCardType);
    Proj().Steps.Captions.clear();
    Proj().Steps.BeginEdit();
    EXPECT_TRUE(U->SetModeBits(2, 2));
    Proj().Steps.EndEdit(u"x");
    EXPECT_EQ(U->GetModeBits(), 3u);
    ASSERT_FALSE(Proj().Steps.Captions.empty());
    EXPECT_EQ(Proj().Steps.Captions.front(), u"Set");
    EXPECT_EQ(Device->Calls.front(), "begin");
    EXPECT_EQ(Device->Calls.back(), "mode");
    EXPECT_FALSE(U->IsInitOrLoading());
}

TEST_F(UnitLifecycle, XMLActionsAndOptions) {
    TIOUnit* U = Unit(10, LifeCardType);
    EXPECT_FALSE(U->OnXMLAction(1, u"MODEBITSCHANGE", {1, 1, 2}));
    EXPECT_FALSE(U->OnXMLAction(2, u"NOTHING", {1, 1, 2}));
    EXPECT_TRUE(U->OnXMLAction(2, u"MODEBITSCHANGE", {1, 1, 2}));
    EXPECT_EQ(U->GetModeBits(), 3u);
    EXPECT_TRUE(U->OnXMLAction(2, u"OPTIONSCHANGE", {1, 2, 4}));
    EXPECT_EQ(U->GetOptions(), 4u);
    EXPECT_FALSE(U->SetOptions(4, 4));
    EXPECT_TRUE(U->SetOptions(0, 4));
    EXPECT_EQ(U->GetPropValue<uint32_t>(u"Options"), 0u);
}

// ---- rebuild

TEST_F(UnitLifecycle, TheIdCheckRefusesAndRestoresTypeAndMode) {
    struct {
        uint16_t FreeLogic, FreePots;
        const char16_t* Message;
    } Cases[] = {{1, 1000, u"no more logic addresses available"},
                 {1000, 0, u"no more potentiometer/encoder addresses available"}};
    for (const auto& Case : Cases) {
        TIOUnit* U = Unit(10, LifeCardType);
        Device->FreeLogic = Case.FreeLogic;
        Device->FreePots = Case.FreePots;
        Host.Texts.clear();
        // The exchange target has two logic inputs more; for the pot case a key module with encoders.
        const uint32_t Target = Case.FreePots == 0 ? iotest::FaderModuleType : LifeCardBType;
        if (Case.FreePots == 0)
            Device->FreeLogic = 1000;
        U->SetTypeIDRaw(Target);
        EXPECT_FALSE(U->Init({LifeCardType, 1, 0xFFFFFFFF}));
        EXPECT_EQ(U->GetTypeID(), LifeCardType);
        EXPECT_EQ(U->GetModeBits(), 1u);
        EXPECT_TRUE(Host.Showed(Case.Message)) << UnicodeString(Case.Message).ToUtf8();
        EXPECT_TRUE(Device->Calls.empty());
        Device->Units->DeleteAll();
    }
}

TEST_F(UnitLifecycle, RebuildRunsItsStepsInOrderAndReportsTheExchange) {
    TIOUnit* U = Unit(10, LifeCardType);
    TInterfaceName Name(u"Mine");
    Name.SetIndex(1);
    U->GetInterfaceNames()->Insert(InvalidIndex, Name);
    RecordSteps();
    U->SetTypeIDRaw(LifeCardBType);
    EXPECT_TRUE(U->Init({LifeCardType, 1, 0xFFFFFFFF}));
    EXPECT_EQ(Steps, Names({u"CheckIDs", u"Begin", u"ClearInterfaceNames", u"DeinitAudio", u"InitProperties", u"Mixer",
                            u"RebuildKeyCarrier", u"InitKeys", u"InitInterfaces", u"InitSubUnits", u"InitComponents",
                            u"InitAudio", u"InitLogic", u"InitRelatedParts", u"ReconnectAfterInit",
                            u"DeviceLinkModeSwitch", u"InitPropertyList", u"NotifyDevice", u"End"}));
    EXPECT_EQ(U->GetInterfaceNames()->Size(), 0u);
    EXPECT_EQ(Device->Calls, (std::vector<std::string>{"begin", "refresh", "class 5->5", "end"}));
    // The warning text and the line of the channel at offset 1 of the input.
    EXPECT_TRUE(Host.Showed(u"Mind the wires.- Ch B"));
    EXPECT_FALSE(U->IsInitOrLoading());
}

TEST_F(UnitLifecycle, RebuildClosesItsBracketWhenAStepThrows) {
    TIOUnit* U = Unit(10, LifeCardType);
    RecordSteps(u"InitAudio");
    U->SetTypeIDRaw(LifeCardBType);
    EXPECT_THROW(U->Init({LifeCardType, 1, 0xFFFFFFFF}), std::runtime_error);
    EXPECT_FALSE(U->IsInitOrLoading());
    EXPECT_EQ(Device->Calls, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(UnitLifecycle, TemplateUnitsSkipTheIdCheck) {
    TIOUnit* U = Unit(0xFF01, LifeCardType);
    Device->FreeLogic = 0;
    U->SetTypeIDRaw(LifeCardBType);
    EXPECT_TRUE(U->Init({LifeCardType, 1, 0xFFFFFFFF}));
    EXPECT_TRUE(Device->Asked.empty());
}

TEST_F(UnitLifecycle, ACoreControllerWithoutRedundancyClearsTheDeviceOption) {
    vaqtest::TLogCapture Log(0x2006);
    TIOUnit* U = Unit(10, LifeCardType);
    U->SetTypeIDRaw(LifeCoreType);
    EXPECT_TRUE(U->Init({LifeCardType, 1, 0xFFFFFFFF}));
    EXPECT_EQ(
        Log.With(u"Unit 7105 identified as core controller does NOT support core redundancy. Adapting option.").size(),
        1u);
    EXPECT_EQ(Device->Redundancy, 0);
}

// ---- exchange

TEST_F(UnitLifecycle, ExchangeWithoutAChangeOrWithAnUnknownModeChangesNothing) {
    TIOUnit* U = Unit(10, LifeCardType);
    const std::vector<uint8_t> Before = WriteBinary(*U);
    Proj().Steps.Captions.clear();
    Proj().Steps.BeginEdit();
    EXPECT_FALSE(U->SetType(LifeCardType));
    EXPECT_FALSE(U->SetType(LifeCardType, 7));
    EXPECT_FALSE(U->SetType(LifeCardBType, 7));
    Proj().Steps.EndEdit(u"x");
    EXPECT_EQ(WriteBinary(*U), Before);
    EXPECT_EQ(U->GetTypeID(), LifeCardType);
    EXPECT_TRUE(Proj().Steps.Captions.empty());
}

TEST_F(UnitLifecycle, ExchangeWithTheSameTypeSwitchesTheMode) {
    TIOUnit* U = Unit(10, LifeCardType);
    EXPECT_TRUE(U->SetType(LifeCardType, 1));
    EXPECT_EQ(U->GetModeBits(), 3u);
    EXPECT_TRUE(U->SetType(LifeCardType, std::nullopt, 1u));
    EXPECT_EQ(U->GetModeBits(), 1u);
}

TEST_F(UnitLifecycle, ExchangeCarriesAConnectionFromTheOldPartsPatchesToTheNewOnes) {
    vaqtest::TLogCapture Log(0x2006);
    TIOUnit* U = Unit(10, LifeExchangeOldType);
    TIOUnit* P = Unit(20, LifePeerType);
    ASSERT_TRUE(U->ConnectPort(1, P, 2, false));
    // The old part's patches keep the wire and take it off; the new part's patch puts it back.
    EXPECT_TRUE(U->SetType(LifeExchangeNewType));
    EXPECT_EQ(U->GetTypeID(), LifeExchangeNewType);
    EXPECT_EQ(P->GetConnectedUnit(2), static_cast<IIOUnit*>(U));
    // The record whose range ends below all bits never runs in an exchange.
    EXPECT_EQ(U->GetModeBits(), 1u);
    EXPECT_EQ(Log.With(u"Patch skipped: Version range 00000000-0a030000 not covered").size(), 1u);
}

TEST_F(UnitLifecycle, AUnitExchangedFromNoTypeGetsItsModeNotes) {
    TIOUnit* U = Device->AddUnit(10, 0);
    EXPECT_TRUE(U->SetType(LifeCardBType));
    TVAQResultInfos* Results = Proj().GetResultInfoList();
    ASSERT_NE(Results, nullptr);
    ASSERT_EQ(Results->Size(), 1u);
    auto* Message = dynamic_cast<TVAQResultInfo*>(Results->GetByIndex(0));
    EXPECT_EQ(Message->GetText(nullptr), u"New unit " + U->GetName(false));
}

// ---- deletion

TEST_F(UnitLifecycle, BeforeDeleteTakesTheUnitOutOfTheDevice) {
    vaqtest::TLogCapture Log(0x2006);
    TIOUnit* U = Unit(10, LifeCardType);
    TIOUnit* P = Unit(20, LifePeerType);
    ASSERT_TRUE(U->ConnectPort(1, P, 2, false));
    RecordSteps();
    U->BeforeDelete();
    EXPECT_EQ(Steps, Names({u"RemoveSubUnits", u"RemoveDeviceLinks", u"RemoveRelatedParts", u"RemoveComponents",
                            u"LeaveRegister", u"DeinitAudio", u"ClearLogic", u"ClearKeyCarrier", u"RemoveConnects",
                            u"LeaveMixer", u"NotifyDevice"}));
    EXPECT_EQ(Log.With(u"IOUnit::BefDelete  - unit-id(10) unit-type(7101)").size(), 1u);
    EXPECT_EQ(P->GetConnectedUnit(2), nullptr);
    EXPECT_EQ(P->GetConnections()->Size(), 0u);
    EXPECT_EQ(Device->Calls, (std::vector<std::string>{"refresh", "release holds", "release id 10"}));
    const std::vector<int32_t> Codes = [&] {
        std::vector<int32_t> C;
        // Notice 10 also goes for each channel deleted; the unit's own is the last.
        for (auto [Code, Param] : Proj().Notices)
            if (Code == 23 || (Code == 10 && Param == reinterpret_cast<intptr_t>(static_cast<IPXObject*>(U))))
                C.push_back(Code);
        return C;
    }();
    EXPECT_EQ(Codes, (std::vector<int32_t>{23, 10}));
    EXPECT_FALSE(U->IsInitOrLoading());
    EXPECT_EQ(Services.RemovedFor, (std::vector<IIOUnit*>{U}));
}

// ---- mixer and PFader

TEST_F(UnitLifecycle, SetMixerIDOfThePresentNumberTouchesNothing) {
    TIOUnit* U = Unit(10, LifeCardType);
    TIOUnit* Sub = Unit(11, LifeCardType);
    Sub->SetComposition(1, 0, 10, 0);
    U->AddSubUnitID(11);
    U->SetMixerIDRaw(1);
    Sub->SetMixerIDRaw(0);
    EXPECT_FALSE(U->SetMixerID(1));
    EXPECT_EQ(Sub->GetUnitMixer(), 0);
    EXPECT_TRUE(U->SetMixerID(0));
    EXPECT_TRUE(U->SetMixerID(1));
    EXPECT_EQ(Sub->GetUnitMixer(), 1);
}

TEST_F(UnitLifecycle, PFaderOfSubUnitsFollowsTheStrips) {
    // A fader part of four strips; its sub-units 3 and 1.
    TIOUnit* U = Unit(10, LifeFaderType);
    TIOUnit* Third = Unit(11, LifeCardType);
    Third->SetComposition(3, 0, 10, 0);
    TIOUnit* First = Unit(12, LifeCardType);
    First->SetComposition(1, 0, 10, 0);
    U->AddSubUnitID(11);
    U->AddSubUnitID(12);
    struct {
        uint8_t Value;
        uint8_t Third, First;
    } Cases[] = {{5, 7, 5}, {255, 255, 255}, {0, 2, 0}};
    for (const auto& Case : Cases) {
        EXPECT_TRUE(U->SetPFader(Case.Value));
        EXPECT_EQ(Third->GetPFaderOffset(), Case.Third);
        EXPECT_EQ(First->GetPFaderOffset(), Case.First);
    }
}

TEST_F(UnitLifecycle, PFaderMasterNeedsLogicAddressesAndLogsTheChange) {
    vaqtest::TLogCapture Log(0x2006);
    TIOUnit* U = Unit(10, LifeFaderType);
    ASSERT_TRUE(U->SetPFader(3));
    Device->FreeLogic = 0;
    EXPECT_FALSE(U->SetPFader(255));
    EXPECT_EQ(U->GetPFaderOffset(), 3);
    EXPECT_TRUE(Host.Showed(u"no more logic addresses available"));
    Device->FreeLogic = 1000;
    EXPECT_TRUE(U->SetPFader(255));
    EXPECT_EQ(U->GetPFaderOffset(), 255);
    EXPECT_EQ(Log.With(u"Unit 10 (Type=7107) PFader is now 255").size(), 1u);
}

TEST_F(UnitLifecycle, PFaderResetsTheKeysBetweenMasterAndFader) {
    TIOUnit* U = Unit(10, LifeFaderType);
    ASSERT_TRUE(U->SetPFader(2));
    Proj().Steps.BeginEdit();
    ASSERT_TRUE(U->SetPFader(255));
    ASSERT_TRUE(U->SetPFader(1));
    Proj().Steps.EndEdit(u"x");
    EXPECT_EQ(Proj().Steps.Count(u"PFader Changed from Fader to Master"), 1u);
    EXPECT_EQ(Proj().Steps.Count(u"PFader Changed from Master to Fader"), 1u);
}

TEST_F(UnitLifecycle, PFaderAssociationWithoutAnOffsetAnswersFalse) {
    TIOUnit* U = Unit(10, LifeCardType);
    U->SetPFaderByte(TIOUnit::InsertingPFader);
    EXPECT_FALSE(U->UpdatePFaderAssoc());
}

// ---- unit ids

TEST_F(UnitLifecycle, RenumberUnitFollowsEveryReference) {
    TIOUnit* U = Unit(10, LifeCardType);
    TIOUnit* P = Unit(20, LifePeerType);
    ASSERT_TRUE(U->ConnectPort(1, P, 2, false));
    U->AddSubUnitID(20);
    U->AddComponentID(20);
    U->SetComposition(0, 0, 20, 20);
    const std::vector<uint8_t> Before = WriteBinary(*U);
    U->RenumberUnit(0, 30);
    EXPECT_EQ(WriteBinary(*U), Before);
    U->RenumberUnit(20, 30);
    auto* Wire = dynamic_cast<IIOUnitPortConnect*>(U->GetPortConnectionDirect(1));
    ASSERT_NE(Wire, nullptr);
    EXPECT_EQ(Wire->GetRemoteAddress(), TUnitItemAddr(30, 2));
    EXPECT_EQ((*U->GetSubUnits())[0], 30u);
    EXPECT_EQ((*U->GetComponents())[0], 30u);
    EXPECT_EQ(U->GetMetaUnitId(), 30);
    EXPECT_EQ(U->GetPackageID(), 30);
}

TEST_F(UnitLifecycle, ThreeRenamesThroughAFreeIdExchangeTwoIds) {
    TIOUnit* A = Unit(1, LifeCardType);
    TIOUnit* B = Unit(5, LifePeerType);
    TIOUnit* C = Unit(7, LifePeerType);
    ASSERT_TRUE(C->ConnectPort(1, A, 1, false));
    ASSERT_TRUE(C->ConnectPort(2, B, 1, false));
    for (auto [Old, New] : {std::pair<uint16_t, uint16_t>{1, 0xFEFF}, {5, 1}, {0xFEFF, 5}})
        for (TIOUnit* Each : {A, B, C})
            Each->RenumberUnit(Old, New);
    EXPECT_EQ(C->GetPortConnectionDirect(1)->GetRemoteUnitID(), 5);
    EXPECT_EQ(C->GetPortConnectionDirect(2)->GetRemoteUnitID(), 1);
    EXPECT_EQ(A->GetPortConnectionDirect(1)->GetRemoteUnitID(), 7);
}

TEST_F(UnitLifecycle, NotifyUnitIDsSendsTheKindsAndTellsTheDevice) {
    TIOUnit* U = Unit(10, LifeCardType);
    U->NotifyUnitIDs(0, 12);
    U->NotifyUnitIDs(11, 12);
    std::vector<intptr_t> Sent;
    for (auto [Code, Param] : Proj().Notices)
        if (Code == 23)
            Sent.push_back(Param);
    EXPECT_EQ(Sent, (std::vector<intptr_t>{1 << 24 | 1 << 16 | 12, 2 << 24 | 1 << 16 | 11, 1 << 24 | 1 << 16 | 12}));
    EXPECT_EQ(Device->Calls, (std::vector<std::string>{"ids 0,12", "ids 11,12"}));
}

TEST_F(UnitLifecycle, FindMountUnitAsksTheUnitsThenTheRegister) {
    TIOUnit* Meta = Unit(10, LifeCardType);
    TIOUnit* Sub = Unit(11, LifeCardType);
    TIOUnit* Loose = Unit(12, LifeCardType);
    Sub->SetComposition(1, 0, 10, 0);
    TObjectsList Found;
    EXPECT_EQ(Sub->FindMountUnit(&Found, nullptr), Meta);
    ASSERT_EQ(Found.size(), 1u);
    EXPECT_EQ(Found[0].id, 10u);
    EXPECT_EQ(Loose->FindMountUnit(nullptr, nullptr), nullptr);
    // A meta unit id that names no unit (a damaged file) finds nothing.
    Loose->SetComposition(2, 0, 99, 0);
    EXPECT_EQ(Loose->FindMountUnit(nullptr, nullptr), nullptr);
}

TEST_F(UnitLifecycle, DatabaseUpdateLimitsStoredModeBitsToThePart) {
    TIOUnit* U = Unit(10, LifeCardType, 0xF3);
    EXPECT_TRUE(U->BeforeHWInfoUpdate(static_cast<int32_t>(LifeVersionA), static_cast<int32_t>(LifeVersionA)));
    EXPECT_EQ(U->GetModeBits(), 3u);
}

// ---- undo

TEST_F(UnitLifecycle, UndoOfEachTransitionGivesTheDeviceAsBefore) {
    struct {
        const char* Name;
        std::function<void(TIOUnit*)> Act;
    } Cases[] = {
        {"mode", [](TIOUnit* U) { ASSERT_TRUE(U->SetModeBits(2, 2)); }},
        {"exchange", [](TIOUnit* U) { U->SetType(LifeExchangeNewType); }},
        {"deletion", [](TIOUnit* U) { U->BeforeDelete(); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TIOUnit* U = Unit(10, LifeExchangeOldType);
        TIOUnit* P = Unit(20, LifePeerType);
        ASSERT_TRUE(U->ConnectPort(1, P, 2, false));
        const std::vector<uint8_t> Before = WriteBinary(*Device);
        Proj().Steps.BeginEdit();
        Case.Act(U);
        Proj().Steps.EndEdit(u"step");
        ASSERT_TRUE(Proj().Steps.Undo());
        EXPECT_EQ(WriteBinary(*Device), Before);
        Device->Units->DeleteAll();
    }
}

// ---- device links

TEST_F(UnitLifecycle, TheModeSwitchPassesOverADeviceLink) {
    TIOUnit* U = Unit(10, LifeCardType);
    TIOUnit* Partner = Unit(20, LifeCardType);
    Services.Link.SourceUnit = U;
    Services.Link.TargetUnit = Partner;
    // Type 3: the partner of the same type takes the bits.
    EXPECT_TRUE(U->SetModeBits(3, 0xFFFFFFFF));
    EXPECT_EQ(Partner->GetModeBits(), 3u);
    // Type 2: the per-end values are made equal, from this unit's end.
    Services.Link.Type = 2;
    Services.Link.SourceValue = 4;
    Services.Link.TargetValue = 9;
    U->DeviceLinkModeSwitch({LifeCardType, 3, 0xFFFFFFFF});
    EXPECT_EQ(Services.Link.TargetValue, 4);
    // A partner still of the previous type loses the link.
    Partner->SetTypeIDRaw(LifeCardBType);
    U->DeviceLinkModeSwitch({LifeCardBType, 3, 0xFFFFFFFF});
    EXPECT_FALSE(Services.Present);
}

} // namespace

} // namespace unitlifecycletests
