// Tests of the I/O unit's settings from the hardware database: properties from constants and keep lists, default key
// functions, displays, interface states and the wires they drop, the copy of another unit and the label rules.
#include "UnitSetTestSupport.h"

namespace unitsettingstests {

namespace {

using namespace unitsettest;

class UnitSettings : public UnitSetTest {};

// ---- properties

TEST_F(UnitSettings, ConstantsSetPropertiesOnATypeChangeExceptThoseTheKeepListNames) {
    TIOUnit* Unit = Plain(1, Fader4Type);
    Unit->InitProperties(0, 0);
    EXPECT_EQ(Unit->GetPropValue<int8_t>(u"MaxLevelIn"), 6);
    EXPECT_EQ(Unit->GetPFaderOffset(), 8);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"LocationID"), 3u);
    // Undefined constants set nothing.
    EXPECT_EQ(Unit->GetPropValue<int8_t>(u"MaxLevelOut"), 0);
    EXPECT_EQ(Unit->GetPropValue<int8_t>(u"MaxLevel3"), 0);

    // The exchange to a part whose keep list of the old type names MaxLevelIn and PFADER.
    Unit->SetPropData(u"MaxLevelIn", TVAQPropertyData(int8_t{4}));
    Unit->SetTypeIDRaw(Fader1Type);
    Unit->InitProperties(Fader4Type, 0);
    EXPECT_EQ(Unit->GetPropValue<int8_t>(u"MaxLevelIn"), 4);
    EXPECT_EQ(Unit->GetPFaderOffset(), 8);
    EXPECT_EQ(Unit->GetPropValue<int8_t>(u"MaxLevelOut"), -4);
}

TEST_F(UnitSettings, ATemplateUnitTakesPFader254WhateverThePartSays) {
    TIOUnit* Template = Plain(0xFF00, Fader4Type);
    Template->InitProperties(0, 0);
    EXPECT_EQ(Template->GetPFaderOffset(), 254);
    // The same type again changes no PFader.
    Template->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{5}));
    Template->InitProperties(Fader4Type, 0);
    EXPECT_EQ(Template->GetPFaderOffset(), 5);
}

// ---- keys

TEST_F(UnitSettings, DefaultFunctionsGoToKeysWithoutFunctionOrThatAllowIt) {
    vaqtest::TLogCapture Log;
    TIOUnit* Unit = Plain(7, Fader4Type);
    AddKey(Unit, 1);    // no function: takes 17
    AddKey(Unit, 2);    // no function, but -5 is refused: logged and deleted
    AddKey(Unit, 3, 9); // a function and no flag: the configuration is not applied
    AddKey(Unit, 4, 5); // the part's "ConfigLocked" 2: the default goes over the function
    Unit->InitKeys();
    EXPECT_EQ(KeyOf(Unit, 1)->Function, 17);
    EXPECT_EQ(KeyOf(Unit, 2), nullptr);
    EXPECT_EQ(KeyOf(Unit, 3)->Config, u"");
    EXPECT_EQ(KeyOf(Unit, 4)->Function, 20);
    EXPECT_EQ(Log.With(u"Could not init Unit7 (Type 6001) Key2 to Function -5").size(), 1u);

    TIOUnit* Other = Plain(8, Fader4Type);
    AddKey(Other, 3);
    AddKey(Other, 1, 4);
    Other->InitKeys();
    EXPECT_EQ(KeyOf(Other, 3)->Config, u"Mode=2");
    EXPECT_EQ(KeyOf(Other, 1)->Function, 4);
}

// ---- displays

TEST_F(UnitSettings, DisplaysAreSizedByTheUnitsKind) {
    struct TCase {
        const char* Name;
        uint32_t ID;
        uint32_t Type;
        uint32_t Expected;
    };
    const TCase Cases[] = {
        {"fader unit: none of its own", 1, Fader4Type, 0},
        {"fader template: the part's displays", 0xFF00, Fader4Type, 4},
        {"key module: the part's displays", 2, KeyModuleType, 2},
        {"owned unit: untouched", 3, OwnedType, 2},
        {"core: untouched", 4, CoreKind3Type, 2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TIOUnit* Unit = Case.Type == KeyModuleType ? KeyModule(Case.ID) : Plain(Case.ID, Case.Type);
        Unit->GetDisplays()->Resize(2);
        Unit->InitDisplays(Unit->GetPartInfo());
        ASSERT_EQ(Unit->GetDisplays()->Size(), Case.Expected);
        const bool Renumbered = Case.Type == Fader4Type || Case.Type == KeyModuleType;
        for (uint32_t Index = 0; Renumbered && Index < Case.Expected; ++Index)
            EXPECT_EQ(Unit->GetDisplays()->GetByIndex(Index)->GetID(), Index);
    }
}

// ---- interfaces

TEST_F(UnitSettings, InterfaceStatesAreRebuiltAndWiresWithoutInterfaceAreDropped) {
    TIOUnit* Unit = Plain(1, Fader4Type);
    TIOUnit* Far = Plain(2, CoreKind3Type);
    Unit->AddDynaPropGroup(u"IF_STATES", 1000);
    auto* Connect = dynamic_cast<IIOUnitPortConnect*>(Unit->GetConnections()->Add(InvalidIndex));
    ASSERT_NE(Connect, nullptr);
    Connect->AsPXObject()->AsBlockObject()->SetID(7, 0);
    Connect->SetConnection(7, 2, 1);
    Unit->SetInterfaceLabel(7, u"Gone port");

    Unit->InitInterfaces();
    EXPECT_EQ(Unit->GetDynaPropCount(uint16_t{1000}), 2);
    EXPECT_TRUE(Unit->HasProperty(u"IF_STATE_1"));
    EXPECT_TRUE(Unit->HasProperty(u"IF_STATE_2"));
    EXPECT_LT(Unit->SetPropData(u"IF_STATE_1", TVAQPropertyData(std::u16string_view(u"x"))), 1);
    EXPECT_EQ(Unit->GetPortConnectionDirect(7), nullptr);
    EXPECT_EQ(Unit->GetInterfaceNames()->Size(), 0u);
    (void)Far;
}

// ---- copy

TEST_F(UnitSettings, ACopyTakesKeysVectorsListedPropertiesAndPFaderFromAKeyModule) {
    TIOUnit* Source = KeyModule(1);
    AddKey(Source, 2, 22);
    AddKey(Source, 5, 55);
    Source->SetInterfaceLabel(3, u"Named");
    Source->GetDisplays()->Resize(2);
    Source->SetPropData(u"MaxLevelIn", TVAQPropertyData(int8_t{3}));

    TIOUnit* Target = KeyModule(2);
    AddKey(Target, 9, 99);
    EXPECT_EQ(Target->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(KeyOf(Target, 9), nullptr);
    ASSERT_NE(KeyOf(Target, 5), nullptr);
    EXPECT_EQ(KeyOf(Target, 5)->Function, 55);
    EXPECT_EQ(Target->GetKeyCarrier()->FindKeyPosition(5), 1);
    EXPECT_EQ(Target->GetInterfaceText(3), u"Named");
    EXPECT_EQ(Target->GetDisplays()->Size(), 2u);
    EXPECT_EQ(Target->GetPropValue<int8_t>(u"MaxLevelIn"), 3);
    EXPECT_EQ(Target->GetPFaderOffset(), 0xFF);
    EXPECT_EQ(Set->Refreshed, 0);

    TIOUnit* FromFader = Plain(3, Fader4Type);
    FromFader->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{12}));
    Target->CopyPropertiesFrom(FromFader);
    EXPECT_EQ(Target->GetPFaderOffset(), 254);
    EXPECT_EQ(Set->Refreshed, 1);
}

// ---- labels

TEST_F(UnitSettings, ASiblingsLabelIsRefusedAndTheOldLabelKept) {
    TIOUnit* A = Plain(1, Fader4Type);
    TIOUnit* B = Plain(2, Fader4Type);
    A->SetLabel(u"Desk");
    B->SetLabel(u"Side");
    B->SetPropData(u"Label", TVAQPropertyData(std::u16string_view(u"Desk")));
    EXPECT_EQ(B->GetLabel(), u"Side");
    EXPECT_EQ(Host.Shown, 1);
    // Compared exactly: another case is another label.
    B->SetPropData(u"Label", TVAQPropertyData(std::u16string_view(u"desk")));
    EXPECT_EQ(B->GetLabel(), u"desk");
    EXPECT_FALSE(B->IsLabelUnique(u"Desk"));
    EXPECT_TRUE(B->IsLabelUnique(u""));
}

TEST_F(UnitSettings, AUnitWithStreamsAsksBeforeItsLabelChanges) {
    TIOUnit* Unit = AddUnit(1, StreamCardType);
    AddChannel(Unit, true, 0);
    Unit->SetLabel(u"Old");

    Host.Answer = 7;
    Unit->SetPropData(u"Label", TVAQPropertyData(std::u16string_view(u"New")));
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_EQ(Unit->GetLabel(), u"Old");

    Host.Answer = 6;
    Unit->SetPropData(u"Label", TVAQPropertyData(std::u16string_view(u"New")));
    EXPECT_EQ(Host.Shown, 2);
    EXPECT_EQ(Unit->GetLabel(), u"New");

    // An empty old label asks nothing.
    TIOUnit* Fresh = AddUnit(2, StreamCardType);
    AddChannel(Fresh, true, 0);
    Fresh->SetPropData(u"Label", TVAQPropertyData(std::u16string_view(u"First")));
    EXPECT_EQ(Host.Shown, 2);
    EXPECT_EQ(Fresh->GetLabel(), u"First");
}

} // namespace

} // namespace unitsettingstests
