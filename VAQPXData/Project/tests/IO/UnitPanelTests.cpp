// Tests of the I/O unit's key carrier, keys, displays, fader encoders, encoders and the fader settings and faders that
// its mixer keeps for it.
#include "UnitSetTestSupport.h"

#include "VAQPXData/Mixer/Pot.h"

namespace unitpaneltests {

namespace {

using namespace unitsettest;

class UnitPanel : public UnitSetTest {
protected:
    // A template unit of the part in mixer 0 and a fader unit whose default unit it is.
    void MakeFaderWithTemplate(uint32_t TemplateType = Fader4Type) {
        Template = Plain(0xFF00, TemplateType);
        Template->SetMixerIDRaw(0);
        Fader = Plain(5, Fader4Type);
        Fader->SetMixerIDRaw(0);
        Set->Mixers[0].UnitsByType[Fader4Type] = Template;
    }
    TIOUnit* Template = nullptr;
    TIOUnit* Fader = nullptr;
};

// ---- key carrier

TEST_F(UnitPanel, PlainCarrierModeIsKeptAndModesWithoutAssistantAreRefused) {
    TIOUnit* Unit = Plain(1, Fader4Type);
    TKeyCarrierUnit* Carrier = Unit->GetKeyCarrier();
    EXPECT_FALSE(Unit->SetKeyCarrierMode(0, 0));
    EXPECT_EQ(Unit->GetKeyCarrier(), Carrier);
    // No "RESOURCE.DefaultAssistant"; a number without view-assistant definition; an unknown mode.
    EXPECT_FALSE(Unit->SetKeyCarrierMode(1, 0x3));
    Set->SetConst(u"RESOURCE.DEFAULTASSISTANT", 9);
    EXPECT_FALSE(Unit->SetKeyCarrierMode(1, 0x3));
    EXPECT_FALSE(Unit->SetKeyCarrierMode(7, 0));
    EXPECT_EQ(Unit->GetKeyCarrier(), Carrier);
    EXPECT_EQ(Unit->GetPropValue<uint8_t>(u"KeyCarrierMode"), 0);

    // Stored modes of any byte keep the carrier and leave the mode saying what it is.
    for (uint8_t Mode : {uint8_t{1}, uint8_t{2}, uint8_t{200}, uint8_t{255}}) {
        Unit->SetPropData(u"KeyCarrierMode", TVAQPropertyData(Mode));
        EXPECT_EQ(Unit->GetKeyCarrier(), Carrier);
        EXPECT_EQ(Unit->GetPropValue<uint8_t>(u"KeyCarrierMode"), 0) << int(Mode);
    }
    EXPECT_EQ(Unit->GetKeyCarrierKind(), 0);
}

TEST_F(UnitPanel, TheAssistantTakesTheKeysAndTheDefinitionAndHandsBack) {
    Set->SetConst(u"RESOURCE.DEFAULTASSISTANT", 5);
    TIOUnit* Unit = Plain(1, KeyModuleType);
    AddKey(Unit, 3, 30);
    AddKey(Unit, 1, 10);

    ASSERT_TRUE(Unit->SetKeyCarrierMode(1, 0x1 | 0x2 | 0x4));
    auto* Assistant = dynamic_cast<TUnitSetAssistant*>(Unit->GetKeyCarrier());
    ASSERT_NE(Assistant, nullptr);
    EXPECT_EQ(Unit->GetKeyCarrierKind(), 1);
    EXPECT_EQ(Unit->GetAssistant(), static_cast<IKeyCarrierAssistant*>(Assistant));
    EXPECT_NE(Assistant->Applied, nullptr);
    EXPECT_EQ(Unit->GetPropValue<uint8_t>(u"KeyCarrierMode"), 1);
    ASSERT_NE(KeyOf(Unit, 3), nullptr);
    EXPECT_EQ(KeyOf(Unit, 3)->Function, 30);
    EXPECT_EQ(KeyOf(Unit, 1)->Function, 10);

    Unit->SetPropData(u"TFTGroup", TVAQPropertyData(uint32_t{3}));
    EXPECT_EQ(Assistant->Group, Unit->GetPropValue<uint32_t>(u"TFTGroup"));

    // Without flag 0x1 the new carrier starts empty.
    ASSERT_TRUE(Unit->SetKeyCarrierMode(0, 0));
    EXPECT_EQ(Unit->GetKeyCarrierKind(), 0);
    EXPECT_EQ(Unit->GetAssistant(), nullptr);
    EXPECT_EQ(KeyOf(Unit, 3), nullptr);
    EXPECT_TRUE(Unit->InitDefaultAssistant());
    EXPECT_EQ(Unit->GetKeyCarrierKind(), 1);
}

TEST_F(UnitPanel, KeyListHoldsTheCarriersKeysSortedStablyByCarrierType) {
    TIOUnit* Unit = Plain(1, BigKeysType);
    AddKey(Unit, 3)->CarrierType = 5;
    AddKey(Unit, 1)->CarrierType = 5;
    AddKey(Unit, 4)->CarrierType = 2;
    AddKey(Unit, 2)->CarrierType = 0xFFFFFFFF;
    AddKey(Unit, 9)->CarrierType = 1; // beyond the part's key total
    std::vector<IKey*> Keys;
    Unit->ListKeys(Keys);
    std::vector<IKey*> Expected = {KeyOf(Unit, 2), KeyOf(Unit, 4), KeyOf(Unit, 1), KeyOf(Unit, 3)};
    EXPECT_EQ(Keys, Expected);

    EXPECT_EQ(Unit->GetKeyDescriptionCount(), 4u);
    EXPECT_TRUE(Unit->HasKeyDescription(4));
    EXPECT_FALSE(Unit->HasKeyDescription(9));
    EXPECT_EQ(Unit->GetKeyByNumber(9), static_cast<IPXObject*>(KeyOf(Unit, 9)));
}

// ---- displays and fader encoders

TEST_F(UnitPanel, DisplaysComeFromTheDefaultUnitUntilMadeIndependentAndBack) {
    MakeFaderWithTemplate();
    Template->InitDisplays(Template->GetPartInfo());
    ASSERT_EQ(Template->GetDisplays()->Size(), 4u);
    EXPECT_TRUE(Fader->HasIndependentDefaults());
    IPXObject* Shared = Fader->GetDisplay(2);
    ASSERT_NE(Shared, nullptr);
    EXPECT_FALSE(Fader->IsOwnDisplay(Shared) && Fader->GetDisplays()->Size() > 0);

    IPXObject* Display = Shared;
    ASSERT_TRUE(Fader->MakeDisplayIndependent(Display, 2));
    EXPECT_NE(Display, Shared);
    EXPECT_TRUE(Fader->IsOwnDisplay(Display));
    EXPECT_EQ(Fader->GetDisplay(2), Display);
    EXPECT_FALSE(Fader->MakeDisplayIndependent(Display, 2));

    ASSERT_TRUE(Fader->MakeDisplayDefault(Display));
    EXPECT_EQ(Display, Shared);
    EXPECT_EQ(Fader->GetDisplays()->Size(), 0u);
    EXPECT_FALSE(Fader->MakeDisplayDefault(Display));

    // A fader part without per-strip counts has no independent defaults.
    TIOUnit* PlainUnit = Plain(6, PlainFaderType);
    IPXObject* Any = Shared;
    EXPECT_FALSE(PlainUnit->HasIndependentDefaults());
    EXPECT_FALSE(PlainUnit->MakeDisplayIndependent(Any, 1));
}

TEST_F(UnitPanel, DefaultUnitsThatLeadBackToTheAskingUnitAnswerNone) {
    TIOUnit* A = Plain(1, Fader4Type);
    TIOUnit* B = Plain(2, Fader1Type);
    A->SetMixerIDRaw(0);
    B->SetMixerIDRaw(0);
    Set->Mixers[0].UnitsByType[Fader4Type] = B;
    Set->Mixers[0].UnitsByType[Fader1Type] = A;
    EXPECT_EQ(A->GetDisplay(1), nullptr);
    EXPECT_EQ(A->GetFaderEncoder(1), nullptr);
    uint8_t Bus = 0;
    EXPECT_FALSE(A->GetFaderEncoderBus(Bus));
    A->SetFaderEncoderBus(4);

    // A unit that is its own default unit.
    Set->Mixers[0].UnitsByType[Fader4Type] = A;
    EXPECT_EQ(A->GetDisplay(1), nullptr);
    EXPECT_FALSE(A->GetFaderEncoderBus(Bus));
}

TEST_F(UnitPanel, TemplateUnitsAddressDisplaysAndEncodersModuloTheirPerStripCounts) {
    MakeFaderWithTemplate(PlainFaderType);
    Template->SetPropData(u"FEBInternal", TVAQPropertyData(uint8_t{10}));
    // Without displays or encoders per strip: no display, fader encoder number 0.
    EXPECT_EQ(Template->GetDisplay(3), nullptr);
    Template->GetFaderEncoder(3);
    EXPECT_EQ(Set->AskedEncoders, std::vector<uint32_t>{0});

    TIOUnit* Other = Plain(0xFF01, Fader4Type);
    Other->SetPropData(u"FEBInternal", TVAQPropertyData(uint8_t{10}));
    Set->AskedEncoders.clear();
    Other->GetFaderEncoder(5);
    Other->SetPropData(u"FEBInternal", TVAQPropertyData(uint8_t{0}));
    Other->GetFaderEncoder(5);
    EXPECT_EQ(Set->AskedEncoders, (std::vector<uint32_t>{10, 0}));
}

TEST_F(UnitPanel, IndependentFaderEncodersAreInsertedAndDeletedOnce) {
    MakeFaderWithTemplate();
    EXPECT_TRUE(Fader->InsertFaderEncoder(3));
    EXPECT_TRUE(Fader->HasFaderEncoder(3));
    EXPECT_NE(Fader->GetFaderEncoder(3), nullptr);
    EXPECT_FALSE(Fader->InsertFaderEncoder(3));
    EXPECT_TRUE(Fader->DeleteFaderEncoder(3));
    EXPECT_FALSE(Fader->DeleteFaderEncoder(3));
    EXPECT_FALSE(Plain(6, PlainFaderType)->InsertFaderEncoder(1));
}

TEST_F(UnitPanel, FaderEncoderBusIsReadFromTheDefaultUnitAndWrittenThroughIt) {
    MakeFaderWithTemplate();
    Template->SetPropData(u"FEBInternal", TVAQPropertyData(uint8_t{7}));
    EXPECT_EQ(Template->GetPropValue<uint8_t>(u"FaderEncoderBus"), 7);
    EXPECT_EQ(Fader->GetPropValue<uint8_t>(u"FaderEncoderBus"), 7);

    Fader->SetPropData(u"FaderEncoderBus", TVAQPropertyData(uint8_t{9}));
    EXPECT_EQ(Fader->GetPropValue<uint8_t>(u"FEBInternal"), 9);
    EXPECT_EQ(Template->GetPropValue<uint8_t>(u"FEBInternal"), 9);

    TIOUnit* Sub = Plain(7, Fader4Type);
    Sub->SetComposition(1, 0, 5, 0);
    uint8_t Bus = 0;
    EXPECT_FALSE(Sub->GetFaderEncoderBus(Bus));
}

// ---- encoders

TEST_F(UnitPanel, EncoderCountsFollowTheKind) {
    struct TCase {
        const char* Name;
        uint32_t Type;
        uint32_t Expected;
    };
    const TCase Cases[] = {
        {"I/O: the part's total", CardKind4Type, 2},        {"combined: per strip", ComboType, 3},
        {"key module: the part's total", KeyModuleType, 2}, {"owned: unchanged", OwnedType, 0},
        {"fader without encoders enabled", Fader4Type, 0},
    };
    uint32_t ID = 10;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TIOUnit* Unit = Case.Type == KeyModuleType ? KeyModule(ID++) : Plain(ID++, Case.Type);
        Unit->UpdateEncoders(Unit->GetPartInfo(), 0);
        EXPECT_EQ(Unit->GetEncoderAddressCount(), Case.Expected);
    }
}

TEST_F(UnitPanel, AFaderUnitKeepsItsEncodersOnlyWhileItsFadersAreInserted) {
    TIOUnit* Unit = Plain(1, Fader4Type);
    Set->SetConst(u"RESOURCE.ENABLE_ENCODERS", 1);
    Unit->UpdateEncoders(Unit->GetPartInfo(), 0);
    ASSERT_EQ(Unit->GetEncoderAddressCount(), 4u);
    EXPECT_NE(Unit->GetEncoderPot(0), nullptr);
    EXPECT_EQ(Unit->GetEncoderLabel(0), u"Pan 1");
    EXPECT_EQ(Unit->GetEncoderLabel(1), u"Fix 2");

    Set->SetConst(u"RESOURCE.ENABLE_ENCODERS", 0);
    Unit->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{254}));
    Unit->UpdateEncoders(Unit->GetPartInfo(), 0);
    EXPECT_EQ(Unit->GetEncoderAddressCount(), 4u);
    Unit->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{3}));
    Unit->UpdateEncoders(Unit->GetPartInfo(), 0);
    EXPECT_EQ(Unit->GetEncoderAddressCount(), 0u);
    EXPECT_EQ(Unit->GetEncoderPot(0), nullptr);
}

// A device pot of a unit's control: its owner is the unit; the outer owner follows the unit's meta unit, then its
// package unit; its control type goes to the unit's control, whose provider stays.
TEST_F(UnitPanel, APotOfAUnitsControlFindsItsOwnersAndSetsTheControlsType) {
    TIOUnit* Unit = Plain(1, Fader4Type);
    TIOUnit* Meta = Plain(2, Fader4Type);
    TIOUnit* Package = Plain(3, Fader4Type);
    Set->SetConst(u"RESOURCE.ENABLE_ENCODERS", 1);
    Unit->UpdateEncoders(Unit->GetPartInfo(), 0);
    IPotProviderID* Control = Unit->GetEncoderPot(1);
    ASSERT_NE(Control, nullptr);
    Set->PotProvider = Control;
    TPot Pot(Set->AsBlockObject());
    Pot.SetID(0x123, sidQuiet);
    ASSERT_EQ(Pot.GetPotProvider(), Control);
    const struct {
        uint16_t MetaID, PackageID;
        TIOUnit* Outer;
    } Rows[] = {{0, 0, Unit}, {2, 0, Meta}, {0, 3, Package}, {2, 3, Package}, {9, 0, Unit}};
    for (const auto& Row : Rows) {
        Unit->SetComposition(0, 0, Row.MetaID, Row.PackageID);
        EXPECT_EQ(Pot.GetControlOwner(false), Unit->AsBlockObject()) << Row.MetaID << " " << Row.PackageID;
        EXPECT_EQ(Pot.GetControlOwner(true), Row.Outer->AsBlockObject()) << Row.MetaID << " " << Row.PackageID;
    }
    Unit->SetComposition(0, 0, 0, 0);

    int32_t Kind = 0;
    ASSERT_TRUE(Control->GetPotKind(Kind));
    const int32_t Other = Kind == 2 ? 1 : 2;
    EXPECT_EQ(Pot.ApplyControlType(0), 0);
    EXPECT_EQ(Pot.ApplyControlType(Kind), 0) << "the type it has";
    EXPECT_EQ(Pot.ApplyControlType(Other), 1);
    int32_t Now = 0;
    EXPECT_TRUE(Control->GetPotKind(Now));
    EXPECT_EQ(Now, Other);
    EXPECT_EQ(Unit->GetEncoderPot(1), Control) << "the control keeps its provider and address";
    EXPECT_EQ(Unit->SetControlType(40, 1), 0) << "no control";
    EXPECT_EQ(Unit->SetControlType(1, 256), 0) << "no pot kind";
    Set->PotProvider = nullptr;
}

// ---- the mixer's faders and settings

TEST_F(UnitPanel, FaderSettingsLiveInTheMixer) {
    TIOUnit* Loose = Plain(1, Fader4Type);
    EXPECT_GE(Loose->SetPropData(u"InvertFader", TVAQPropertyData(uint8_t{1})), 0);
    TVAQPropertyData Value;
    EXPECT_FALSE(Loose->GetPropData(u"InvertFader", Value) && Value.AsUInt8() == 1);

    TIOUnit* Unit = Plain(2, Fader4Type);
    Unit->SetMixerIDRaw(1);
    for (const char16_t* Name : {u"InvertFader", u"ZerodbTop", u"FaderSpeed"}) {
        Unit->SetPropData(Name, TVAQPropertyData(uint8_t{3}));
        EXPECT_EQ(Set->Mixers[1].Settings[Name], 3);
        EXPECT_EQ(Unit->GetPropValue<uint8_t>(Name), 3);
    }
    EXPECT_TRUE(Set->Mixers[0].Settings.empty());
}

TEST_F(UnitPanel, AMovedUnitWithInsertedFadersTakesThemToTheNewMixerOnly) {
    Set->SetConst(u"RESOURCE.HASFADER", 1);
    TIOUnit* Unit = Plain(1, Fader4Type);
    Unit->SetMixerIDRaw(0);
    Unit->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{254}));
    // The order of a change of mixer: leave the old one, take the number, join the new one.
    Unit->DeleteMixerFaders();
    Unit->ReleaseDefaultUnit();
    Unit->SetMixerIDRaw(1);
    Unit->InsertMixerFaders();
    EXPECT_EQ(Set->Mixers[0].Calls, std::vector<std::string>{"Delete DefaultUnit"});
    EXPECT_EQ(Set->Mixers[1].Calls, std::vector<std::string>{"Insert Faders 4"});

    Unit->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{3}));
    Unit->DeleteMixerFaders();
    Unit->InsertMixerFaders();
    EXPECT_EQ(Set->Mixers[1].Calls.back(), "Delete Fader with Unit 4");
    EXPECT_EQ(Set->Mixers[1].Calls.size(), 2u);

    TIOUnit* Template = Plain(0xFF00, Fader4Type);
    Template->SetMixerIDRaw(1);
    Template->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{254}));
    Template->ReleaseDefaultUnit();
    Template->InsertMixerFaders();
    EXPECT_EQ(Set->Mixers[1].Calls.size(), 2u);
}

} // namespace

} // namespace unitpaneltests
