// Tests of the I/O unit's kinds and texts: kind by part and key carrier, type tags, fader, long and display texts,
// the user's interface names and the guards against cycles of stored unit ids.
#include "UnitSetTestSupport.h"

#include "Platform/Format.h"

namespace unitkindstests {

namespace {

using namespace unitsettest;

class UnitKinds : public UnitSetTest {};

TEST_F(UnitKinds, KindTagAndFaderTextFollowPartKeyCarrierAndFaderSettings) {
    struct TCase {
        const char* Name;
        uint32_t Type;
        uint8_t PFader;
        uint8_t Mixer;
        bool HasFader;
        bool FixedOne;
        int32_t Kind;
        const char16_t* Tag;
        const char16_t* FaderText;
    };
    const TCase Cases[] = {
        {"four strips", Fader4Type, 0, 0, true, false, 1, u"Module", u"#F1..4"},
        {"fourth fader on", Fader4Type, 4, 0, true, false, 1, u"Module", u"#F5..8"},
        {"one strip", Fader1Type, 0, 0, true, false, 1, u"Module", u"#F1"},
        {"no fader", Fader1Type, 0, 0, false, false, 1, u"Module", u"#F1OB"},
        {"no mixer", Fader4Type, 0, 255, true, false, 1, u"Module", u"(no mixer)"},
        {"fixed carrier 1", KeyModuleType, 0, 0, true, true, 2, u"Module", u"#C"},
        {"undefined carrier, PFADER 0xFF", KeyModuleFreeType, 0xFF, 0, true, false, 2, u"Module", u"#C"},
        {"undefined carrier, PFADER 0", KeyModuleFreeType, 0, 0, true, false, 1, u"Module", u"#F1"},
        {"combined", ComboType, 0, 0, false, false, 14, u"Module", u"#C + #F1..4"},
        {"core", CoreKind3Type, 0, 0, true, false, 3, u"Core", u""},
        {"card", CardKind4Type, 0, 0, true, false, 4, u"I/O", u""},
        {"unknown part", 9999, 0, 0, true, false, 0, u"Module", u""},
    };
    uint32_t ID = 10;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Set->Overrides.clear();
        Set->SetConst(u"RESOURCE.HASFADER", Case.HasFader ? 1 : 0);
        if (Case.FixedOne)
            Set->SetConst(u"RESOURCE.FIXED_KEYCARRIER_TYPE", 1);
        TIOUnit* Unit = Plain(ID++, Case.Type);
        Unit->SetMixerIDRaw(Case.Mixer);
        Unit->SetPropData(u"PFADER", TVAQPropertyData(Case.PFader));
        EXPECT_EQ(Unit->GetUnitKind(), Case.Kind);
        EXPECT_EQ(Unit->GetTypeTag(), Case.Tag);
        EXPECT_EQ(Unit->GetFaderText(), Case.FaderText);
        // The fader ids the options frame shows: the same forms without the mark of a unit without fader.
        if (Case.Kind == 1 || Case.Kind == 14) {
            std::u16string IDs = Case.FaderText;
            if (IDs.ends_with(u"OB"))
                IDs.resize(IDs.size() - 2);
            EXPECT_EQ(Unit->GetFaderIDText(), UnicodeString(IDs));
        }
    }
}

TEST_F(UnitKinds, StoredPFaderOfAnyByteGivesATextAndAKind) {
    Set->SetConst(u"RESOURCE.HASFADER", 1);
    TIOUnit* Fader = Plain(1, Fader4Type);
    TIOUnit* Free = Plain(2, KeyModuleFreeType);
    Fader->SetMixerIDRaw(0);
    Free->SetMixerIDRaw(0);
    for (uint32_t Value = 0; Value < 256; ++Value) {
        const auto Byte = static_cast<uint8_t>(Value);
        Fader->SetPropData(u"PFADER", TVAQPropertyData(Byte));
        Free->SetPropData(u"PFADER", TVAQPropertyData(Byte));
        // 0xFF (no first fader) makes a key module of a part of class 1 as well.
        EXPECT_EQ(Fader->GetFaderText(),
                  Value == 255 ? UnicodeString(u"#C") : Platform::Format(u"#F%d..%d", int(Value) + 1, int(Value) + 4));
        EXPECT_EQ(Free->GetUnitKind(), Value == 255 ? 2 : 1);
        Fader->UpdateEncoders(Fader->GetPartInfo(), 0);
        EXPECT_EQ(Fader->GetEncoderAddressCount(), Value == 255 ? 4u : 0u);
    }
}

TEST_F(UnitKinds, AFixedCarrierTypeOtherThanOneMakesAFaderModuleWhateverPFader) {
    Set->SetConst(u"RESOURCE.FIXED_KEYCARRIER_TYPE", 0);
    TIOUnit* Unit = Plain(10, KeyModuleFreeType);
    Unit->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{0xFF}));
    EXPECT_EQ(Unit->GetUnitKind(), 1);
}

TEST_F(UnitKinds, DisplayNamesCarryTheKindsPrefixAndOwnedUnitsTheirOwners) {
    Set->SetConst(u"RESOURCE.HASFADER", 1);
    TIOUnit* Core = Plain(1, CoreKind3Type);
    Core->SetLabel(u"Main");
    TIOUnit* Card = Plain(2, CardKind4Type);
    Card->SetLabel(u"Rack");
    TIOUnit* Fader = Plain(3, Fader1Type);
    Fader->SetMixerIDRaw(0);
    Fader->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{2}));
    Fader->SetLabel(u"Desk");
    TIOUnit* Owned = Plain(4, OwnedType);
    Owned->SetLabel(u"Sub");
    Owned->SetComposition(1, 0, 1, 0);

    EXPECT_EQ(Core->GetDisplayName(), u"Core Main");
    EXPECT_EQ(Card->GetDisplayName(), u"I/O Rack");
    EXPECT_EQ(Fader->GetDisplayName(), u"#F3 Desk");
    EXPECT_EQ(Fader->GetLongText(), u"Desk #F3");
    EXPECT_EQ(Owned->GetDisplayName(), u"Core Main Sub");
    EXPECT_EQ(Owned->GetTypeTag(), u"Core");
    EXPECT_EQ(Owned->GetOwnerUnit(), Core);
    EXPECT_TRUE(Core->IsTopLevel());
    EXPECT_FALSE(Owned->IsTopLevel());
}

TEST_F(UnitKinds, OwnersInACycleOfStoredIdsEndInTheUnitsOwnLabel) {
    TIOUnit* A = Plain(1, OwnedType);
    TIOUnit* B = Plain(2, OwnedType);
    A->SetLabel(u"A");
    B->SetLabel(u"B");
    A->SetComposition(1, 0, 2, 0);
    B->SetComposition(1, 0, 1, 0);
    TIOUnit* Self = Plain(3, OwnedType);
    Self->SetLabel(u"S");
    Self->SetComposition(1, 0, 3, 3);

    EXPECT_EQ(A->GetTypeTag(), u"Module");
    EXPECT_EQ(Self->GetTypeTag(), u"Module");
    EXPECT_EQ(Self->GetDisplayName(), u"S");
    const UnicodeString Name = A->GetDisplayName();
    EXPECT_GT(Name.Pos(u"B A"), 0) << Name.ToUtf8();
}

TEST_F(UnitKinds, TemplateUnitsHaveNoFaderTextLongTextOrSearchProperties) {
    Set->SetConst(u"RESOURCE.HASFADER", 1);
    TIOUnit* Template = Plain(0xFF00, Fader4Type);
    Template->SetMixerIDRaw(0);
    Template->SetLabel(u"Template");
    EXPECT_TRUE(Template->IsReservedID());
    EXPECT_EQ(Template->GetFaderText(), u"");
    EXPECT_EQ(Template->GetLongText(), u"");
    TObjectsList List;
    EXPECT_FALSE(Template->ListSearchProps(List));
    EXPECT_TRUE(List.empty());

    TIOUnit* Unit = Plain(4, Fader4Type);
    EXPECT_TRUE(Unit->ListSearchProps(List));
    ASSERT_EQ(List.size(), 2u);
    EXPECT_EQ(List[0].name, u"Type");
    EXPECT_EQ(List[1].name, u"LocationID");
}

TEST_F(UnitKinds, InterfaceLabelsStoreOnlyWhatDiffersFromThePartsName) {
    TIOUnit* Unit = Plain(1, Fader4Type);
    EXPECT_EQ(Unit->GetInterfaceText(0), u"");
    EXPECT_EQ(Unit->GetInterfaceText(1), u"Fader link");
    EXPECT_EQ(Unit->GetInterfaceText(9), u"(unknown ifc)");

    EXPECT_TRUE(Unit->SetInterfaceLabel(1, u"Desk A"));
    EXPECT_EQ(Unit->GetInterfaceText(1), u"Desk A");
    EXPECT_FALSE(Unit->SetInterfaceLabel(1, u"Desk A"));
    EXPECT_TRUE(Unit->SetInterfaceLabel(1, u"Fader link"));
    EXPECT_EQ(Unit->GetInterfaceNames()->Size(), 0u);
    EXPECT_EQ(Unit->GetInterfaceText(1), u"Fader link");
    EXPECT_FALSE(Unit->SetInterfaceLabel(1, u""));

    EXPECT_TRUE(Unit->SetInterfaceLabel(9, u"ABCDEFGHIJKLMNOPQ"));
    EXPECT_EQ(Unit->GetInterfaceText(9), u"ABCDEFGHIJKLMNOP");
}

} // namespace

} // namespace unitkindstests
