// Tests of a unit's key carrier with real keys: numbering over strips and default units, inserting and deleting with
// undo, independent keys, the function test, the keys provider and its take-over, carrier modes and key texts; the
// unit's panel displays with their lines and its fader encoders.
#include "UnitSetTestSupport.h"

#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Keys/Display.h"
#include "VAQPXData/Keys/FaderEncoder.h"
#include "VAQPXData/Keys/Key.h"

namespace unitkeycarriertests {

namespace {

using namespace unitsettest;
// The model's key, also where a test file of the same batch declares a key class of its own.
using Pxd_ns::TKey;

inline constexpr uint32_t StripsType = 6030;
inline constexpr uint32_t ComboType14 = 6031;
inline constexpr uint32_t ElevenType = 6032;
inline constexpr uint32_t BadStripsType = 6033;

inline const char* const CarrierMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include><include>iochan.xml</include>"
    "<include>unitset.xml</include><include>carrier.xml</include></HARDWARE>";

// Two strips of eight keys (key 11 independent, mapped to itself; key 5 config-locked 2), a display with two lines
// per strip, encoders; a kind-14 part with key 3 independent; a kind-11 part; a part whose keys name no strip. The
// key function of no function and the fader encoder's class.
inline const char* const CarrierParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="KcStrips" Value="6030"/>
    <DEFINE type="PartType" Name="KcCombo" Value="6031"/>
    <DEFINE type="PartType" Name="KcEleven" Value="6032"/>
    <DEFINE type="PartType" Name="KcBad" Value="6033"/>
    <DEFINE type="UnitClassType" Name="KcElevenClass" Value="11"/>
    <DEFINE type="PanelDisplayMode" Name="KcTrack" Value="4"/>
    <DEFINE type="PanelDisplayOption" Name="KcFollow" Value="1"/>
    <DEFINE type="DisplayLineMode" Name="KcLevel" Value="3"/>
  </DEFINES>
  <PARTLIST>
    <PART typeid="$KcStrips" name="Strips" defaultlabel="ST" class="$UsFaderClass">
      <CONFIG strips="2" stripwidth="40"/>
      <PARTMODE ID="0" NAME="S" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Keys">
        <KEY ID="1" type="$Lit"/><KEY ID="2" type="$Lit"/><KEY ID="3" type="$Lit"/><KEY ID="4" type="$Lit"/>
        <KEY ID="5" type="$Lit" ConfigLocked="2"/><KEY ID="6" type="$Lit"/><KEY ID="7" type="$Lit"/>
        <KEY ID="8" type="$Lit"/><KEY ID="9" type="$Lit"/><KEY ID="10" type="$Lit"/>
        <KEY ID="11" type="$Lit" StripMapID="11"/><KEY ID="12" type="$Lit"/><KEY ID="13" type="$Lit"/>
        <KEY ID="14" type="$Lit"/><KEY ID="15" type="$Lit"/><KEY ID="16" type="$Lit"/>
        <DISPLAY DisplayID="1" type="$Oled" Cols="20" Rows="3" mode="$KcTrack" options="$KcFollow">
          <LINE ID="0" mode="$KcLevel" params="1"/><LINE ID="1"/>
        </DISPLAY>
        <DISPLAY DisplayID="2" type="$Oled" Cols="20"/>
        <ENCODER EncoderID="1" type="$Rotary" label="E1"/>
        <ENCODER EncoderID="2" type="$Rotary" label="E2"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$KcCombo" name="Combo 14" defaultlabel="CB" class="$UsComboClass">
      <CONFIG strips="1" stripwidth="40"/>
      <PARTMODE ID="0" NAME="C" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Keys">
        <KEY ID="1" type="$Lit"/><KEY ID="2" type="$Lit"/><KEY ID="3" type="$Lit" Flags="1"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$KcEleven" name="Eleven" defaultlabel="EL" class="$KcElevenClass">
      <PARTMODE ID="0" NAME="E" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Keys"><KEY ID="1" type="$Lit"/></FUNCTIONBLOCK>
    </PART>
    <PART typeid="$KcBad" name="Bad" defaultlabel="BD" class="$UsKeyClass">
      <CONFIG strips="1" stripwidth="40"/>
      <PARTMODE ID="0" NAME="B" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Keys">
        <KEY ID="1" type="$Lit" StripMapID="0"/><KEY ID="2" type="$Lit" StripMapID="900"/>
        <DISPLAY DisplayID="1" type="$Oled"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
  <XMLCLASS classname="KeyFunction.NoFct"><SUBBLOCK ID="1" name="Values">
    <PROPERTY name="FunctionID" type="UINT" Value="0"/>
    <PROPERTY name="Label" type="PX5_OBJECT_LABEL" Value=""/>
    <PROPERTY name="AuthGroups" type="UINT" Value="0"/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="EncoderType.etFaderEncoder"><SUBBLOCK ID="1" name="Values">
    <PROPERTY name="Number" type="UINT" Value="0"/>
    <PROPERTY name="HiddenLayer" type="UINT" Value="0"/>
  </SUBBLOCK></XMLCLASS>
</HARDWARE>)";

// A project object with a name of its own (a mixer's, in key texts).
class TNamedObject : public TPXObject {
public:
    explicit TNamedObject(const char16_t* Name) : TPXObject(nullptr, 0, false, 0), Name(Name) {}
    UnicodeString GetDisplayName() override { return Name; }
    UnicodeString Name;
};

// A display or encoder as units stored them before they had values of their own: nothing but the element.
template <const TVAQClassID* ID>
class TBarePanelPart : public TPXObject {
public:
    explicit TBarePanelPart(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) { SetClassInfo(ID); }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TBarePanelPart(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

class UnitKeyCarrier : public UnitSetTest {
protected:
    void SetUp() override {
        UnitSetTest::SetUp();
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", CarrierMaster},
                                      {"io.xml", iotest::IOParts},
                                      {"iochan.xml", ChannelParts},
                                      {"unitset.xml", UnitSetParts},
                                      {"carrier.xml", CarrierParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        // Real keys with the properties of their function's class.
        const TVAQClassID* Key = FindPXClassID("TKey");
        GetClassBroker()->Unregister(Key);
        GetClassBroker()->Register(Key, &TKey::Create, "TKey");
        PreviousFactory = SetXMLDefinedFactory(&MakeVAQXMLDefined);
    }
    void TearDown() override {
        delete Device;
        Device = nullptr;
        Set = nullptr;
        SetXMLDefinedFactory(PreviousFactory);
        UnitSetTest::TearDown();
    }
    // A unit of the part in mixer 0: kind 1 (a fader strip unit) or 2 (a key module) by its PFader byte.
    TIOUnit* Unit(uint32_t ID, uint32_t Type = StripsType, bool Fader = true) {
        TIOUnit* Made = Plain(ID, Type);
        Made->SetMixerIDRaw(0);
        Made->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{Fader ? uint8_t{1} : TIOUnit::NoPFader}));
        return Made;
    }
    // The default unit 0xFFFF of the part, the one mixer 0 answers for it.
    TIOUnit* DefaultUnit(uint32_t Type = StripsType) {
        TIOUnit* Made = Unit(0xFFFF, Type);
        Set->Mixers[0].UnitsByType[Type] = Made;
        return Made;
    }
    static TKeyCarrierUnit* Carrier(TIOUnit* Unit) { return Unit->GetKeyCarrier(); }
    static TKey* Own(TIOUnit* Unit, uint32_t Number) {
        return dynamic_cast<TKey*>(Unit->GetKeyCarrier()->GetKeys()->GetByID(Number));
    }
    static TKey* AsTKey(IKey* Key) { return Key != nullptr ? dynamic_cast<TKey*>(Key) : nullptr; }
    // The number of objects the action saved for undo on the key list of the unit's carrier.
    template <class F>
    uint32_t SavedBy(TIOUnit* Unit, F&& Action) {
        IUndoManager* Undo = Project->GetProjectUndoManager();
        Undo->BeginEdit();
        Action();
        const uint32_t Saved = Undo->CountSavedInCurrent(Carrier(Unit)->GetKeys());
        Undo->EndEdit(u"Keys");
        return Saved;
    }

    TPXXMLDefinedFactory PreviousFactory = nullptr;
};

// ---- numbering

TEST_F(UnitKeyCarrier, KeysFoldOntoTheFirstStripOfTheDefaultUnitUnlessIndependent) {
    TIOUnit* Default = DefaultUnit();
    IKeyCarrier* Keys = Carrier(Default);
    IKey* Three = Keys->GetOrInsertKey(3, 0);
    IKey* Eleven = Keys->GetOrInsertKey(11, 0);
    ASSERT_NE(Three, nullptr);
    ASSERT_NE(Eleven, nullptr);
    // 11 - 1 mod 8 + 1 = 3 for a plain key; key 13 of the second strip folds onto 5, which is missing.
    EXPECT_EQ(Keys->GetKeyByID(3), Three);
    EXPECT_EQ(Keys->GetKeyByID(11), Eleven);
    EXPECT_EQ(Keys->GetKeyByID(13), nullptr);

    // An ordinary key module holds its own keys: a plain key is itself, not locked; key 5 is locked 2.
    TIOUnit* Module = Unit(4, StripsType, false);
    EXPECT_EQ(Module->GetUnitKind(), 2);
    EXPECT_FALSE(Carrier(Module)->HoldsKeysOnDefaultUnit());
    IKey* Own3 = Carrier(Module)->GetOrInsertKey(3, 0);
    EXPECT_EQ(Carrier(Module)->GetKeyByID(3), Own3);
    EXPECT_EQ(Carrier(Module)->GetKeyConfigLockState(3), 0u);
    EXPECT_EQ(Carrier(Module)->GetKeyConfigLockState(5), 2u);
    EXPECT_EQ(Carrier(Module)->GetKeyConfigLockState(99), 0u);
    // A strip unit's independent key 11 is the default unit's key 11.
    EXPECT_EQ(Carrier(Unit(3))->GetKeyByID(11), Eleven);

    // Without mixer nothing is found or inserted.
    Module->SetMixerIDRaw(255);
    EXPECT_EQ(Carrier(Module)->GetKeyByID(3), nullptr);
    EXPECT_EQ(Carrier(Module)->GetOrInsertKey(4, 1), nullptr);
    EXPECT_EQ(Carrier(Module)->GetKeyByIndex(0), nullptr);
}

// The reader of many keys answers as the carrier itself: on a default unit, whose own key of a number that folds is
// not what a look-up finds; on a strip unit that holds its keys there (one forced key of its own); on a key module;
// without mixer. Keys it makes are made where the carrier makes them.
TEST_F(UnitKeyCarrier, ALookupOfManyKeysAnswersAsTheCarrier) {
    TIOUnit* Default = DefaultUnit();
    TIOUnit* Strip = Unit(3);
    TIOUnit* Module = Unit(4, StripsType, false);
    TIOUnit* NoMixer = Unit(6, StripsType, false);
    IKey* Own13 = Carrier(Default)->GetOrInsertKey(13, 0);
    Carrier(Default)->GetOrInsertKey(3, 0);
    Carrier(Default)->GetOrInsertKey(11, 0);
    ASSERT_NE(Own13, nullptr);
    ASSERT_NE(Carrier(Default)->GetKeyByID(13), Own13) << "13 folds onto 5 on the default unit";
    ASSERT_NE(Carrier(Strip)->GetOrInsertKey(6, 1), nullptr);
    ASSERT_NE(Carrier(Module)->GetOrInsertKey(3, 0), nullptr);
    ASSERT_NE(Carrier(NoMixer)->GetOrInsertKey(3, 0), nullptr);
    NoMixer->SetMixerIDRaw(255);
    for (TIOUnit* Each : {Default, Strip, Module, NoMixer}) {
        TKeyCarrierUnit::TLookups Lookups(*Carrier(Each));
        for (uint32_t Number = 0; Number <= 20; ++Number)
            EXPECT_EQ(Lookups.GetKeyByID(Number), Carrier(Each)->GetKeyByID(Number))
                << "unit " << Each->GetUnitBlockID() << ", key " << Number;
    }
    for (TIOUnit* Each : {Strip, Module, NoMixer, Default}) {
        TKeyCarrierUnit::TLookups Lookups(*Carrier(Each));
        for (uint32_t Number = 0; Number <= 20; ++Number) {
            const uint32_t Before = Carrier(Default)->GetKeyCount() + Carrier(Each)->GetKeyCount();
            IKey* Made = Lookups.GetOrInsertKey(Number);
            EXPECT_EQ(Carrier(Each)->GetOrInsertKey(Number, 0), Made)
                << "unit " << Each->GetUnitBlockID() << ", key " << Number;
            EXPECT_LE(Carrier(Default)->GetKeyCount() + Carrier(Each)->GetKeyCount(), Before + 2);
        }
    }
    EXPECT_EQ(Own(Strip, 5), nullptr) << "a strip unit's plain key is made on the default unit";
    EXPECT_NE(Own(Module, 5), nullptr);
    EXPECT_EQ(Carrier(NoMixer)->GetKeyCount(), 1u);
}

TEST_F(UnitKeyCarrier, AStripUnitInsertsItsKeysOnTheDefaultUnitUnlessForced) {
    TIOUnit* Default = DefaultUnit();
    TIOUnit* Strip = Unit(3);
    ASSERT_EQ(Strip->GetUnitKind(), 1);
    ASSERT_TRUE(Carrier(Strip)->HoldsKeysOnDefaultUnit());

    IKey* Five = nullptr;
    EXPECT_EQ(SavedBy(Default, [&] { Five = Carrier(Strip)->GetOrInsertKey(5, 0); }), 1u);
    ASSERT_NE(Five, nullptr);
    EXPECT_EQ(Own(Default, 5), AsTKey(Five));
    EXPECT_FALSE(Carrier(Strip)->HasOwnKeys());
    EXPECT_FALSE(Carrier(Strip)->IsOwnKey(Five));
    EXPECT_EQ(Carrier(Strip)->GetIndexOfKey(Five), -1);
    EXPECT_EQ(Carrier(Strip)->GetKeyByID(5), Five);
    // Key 13 of the second strip is the default unit's key 5 as well.
    EXPECT_EQ(Carrier(Strip)->GetOrInsertKey(13, 0), Five);

    IKey* Forced = Carrier(Strip)->GetOrInsertKey(5, 1);
    ASSERT_NE(Forced, nullptr);
    EXPECT_NE(Forced, Five);
    EXPECT_TRUE(Carrier(Strip)->IsOwnKey(Forced));
    EXPECT_EQ(Carrier(Strip)->GetIndexOfKey(Forced), 0);
    EXPECT_EQ(Carrier(Strip)->GetKeyByIndex(0), Forced);
    // The index stops at the part's 16 keys, and past the keys held.
    EXPECT_EQ(Carrier(Strip)->GetKeyByIndex(1), nullptr);
    EXPECT_EQ(Carrier(Strip)->GetKeyByIndex(16), nullptr);

    // Number 0 makes nothing.
    const uint32_t Before = Carrier(Default)->GetKeyCount();
    EXPECT_EQ(Carrier(Strip)->GetOrInsertKey(0, 0), nullptr);
    EXPECT_EQ(Carrier(Default)->GetOrInsertKey(0, 0), nullptr);
    EXPECT_EQ(Carrier(Default)->GetKeyCount(), Before);
}

TEST_F(UnitKeyCarrier, ADefaultUnitThatComesBackEndsTheQuestion) {
    // The unit is its own default unit, then two units name each other: nothing recurses without end.
    TIOUnit* Strip = Unit(3);
    Set->Mixers[0].UnitsByType[StripsType] = Strip;
    EXPECT_EQ(Carrier(Strip)->GetKeyByID(4), nullptr);
    EXPECT_EQ(Carrier(Strip)->GetOrInsertKey(4, 0), nullptr);
    EXPECT_FALSE(Carrier(Strip)->InsertIndependentKey(4));

    TIOUnit* Other = Unit(6);
    Set->Mixers[0].UnitsByType[StripsType] = Other;
    EXPECT_EQ(Carrier(Strip)->GetKeyByID(4), nullptr);
    EXPECT_EQ(Carrier(Strip)->GetOrInsertKey(4, 0), nullptr);
}

TEST_F(UnitKeyCarrier, BadDefinitionsAndStoredNumbersMapKeysToThemselves) {
    // Mappings to 0 and beyond the part's keys, a part without keys or strips, stored keys 0 and 65535.
    TIOUnit* BadDefault = DefaultUnit(BadStripsType);
    IKey* One = Carrier(BadDefault)->GetOrInsertKey(1, 0);
    IKey* Two = Carrier(BadDefault)->GetOrInsertKey(2, 0);
    EXPECT_EQ(Carrier(BadDefault)->GetKeyByID(1), One);
    EXPECT_EQ(Carrier(BadDefault)->GetKeyByID(2), Two);

    TIOUnit* Free = DefaultUnit(KeyModuleFreeType);
    IKey* Five = Carrier(Free)->GetOrInsertKey(5, 0);
    EXPECT_EQ(Carrier(Free)->GetKeyByID(5), Five);
    EXPECT_EQ(Carrier(Free)->GetKeyByIndex(0), nullptr);

    TIOUnit* Module = Unit(4, StripsType, false);
    for (uint32_t Number : {0u, 65535u})
        ASSERT_NE(Carrier(Module)->MakeKey(Number, 0xFFFFFFFF), nullptr);
    EXPECT_NE(Carrier(Module)->GetKeyByID(65535), nullptr);
    EXPECT_EQ(Carrier(Module)->GetKeyConfigLockState(65535), 0u);
    EXPECT_EQ(Carrier(Module)->GetKeyByIndex(2), nullptr);
    EXPECT_FALSE(Carrier(Module)->KeyFunctionAllowed(0, 3));
}

// ---- deleting

TEST_F(UnitKeyCarrier, OnlyBlankKeysAreDeleted) {
    TIOUnit* Default = DefaultUnit();
    TIOUnit* Strip = Unit(3);
    IKeyCarrier* Keys = Carrier(Default);
    IKey* Labelled = Keys->GetOrInsertKey(1, 0);
    IKey* Authorised = Keys->GetOrInsertKey(2, 0);
    IKey* Blank = Keys->GetOrInsertKey(4, 0);
    AsTKey(Labelled)->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"Start")));
    AsTKey(Authorised)->SetPropValue(u"AuthGroups", 3u);
    for (IKey* Kept : {Labelled, Authorised}) {
        IKey* Pointer = Kept;
        EXPECT_FALSE(Keys->CanDeleteKey(Pointer));
        EXPECT_EQ(Keys->DeleteKey(Pointer), 0);
        EXPECT_EQ(Pointer, Kept);
    }
    // The function test leaves them too.
    Keys->KeyFunctionAllowed(1, 5);
    Keys->KeyFunctionAllowed(2, 5);
    EXPECT_EQ(Keys->GetKeyCount(), 3u);

    // An own key of a unit that holds its keys on its default unit stays.
    IKey* Forced = Carrier(Strip)->GetOrInsertKey(6, 1);
    EXPECT_FALSE(Carrier(Strip)->CanDeleteKey(Forced));

    // A foreign blank key: the default unit's carrier deletes it, with its undo step.
    EXPECT_TRUE(Keys->CanDeleteKey(Blank));
    EXPECT_TRUE(Carrier(Strip)->CanDeleteKey(Blank));
    IKey* Pointer = Blank;
    int32_t Deleted = 0;
    EXPECT_EQ(SavedBy(Default, [&] { Deleted = Carrier(Strip)->DeleteKey(Pointer); }), 1u);
    EXPECT_EQ(Deleted, 1);
    EXPECT_EQ(Pointer, nullptr);
    EXPECT_EQ(Keys->GetKeyByID(4), nullptr);
    EXPECT_EQ(Keys->GetKeyCount(), 2u);
}

// ---- the function test

TEST_F(UnitKeyCarrier, TheFunctionTestLeavesTheProjectAsItFoundIt) {
    TIOUnit* Module = Unit(4, StripsType, false);
    IKeyCarrier* Keys = Carrier(Module);
    EXPECT_FALSE(Keys->KeyFunctionAllowed(0, 5));
    EXPECT_TRUE(Keys->KeyFunctionAllowed(7, 0));
    IKey* Real = Keys->GetOrInsertKey(2, 0);
    ASSERT_NE(Real, nullptr);
    const bool RealAnswer = Real->IsFunctionAllowed(5);
    bool ProbeAnswer = !RealAnswer;
    IUndoManager* Undo = Project->GetProjectUndoManager();
    const uint32_t SavedBefore = Undo->CountSavedObjects(true);
    EXPECT_EQ(SavedBy(Module, [&] { ProbeAnswer = Keys->KeyFunctionAllowed(7, 5); }), 0u);
    EXPECT_EQ(ProbeAnswer, RealAnswer);
    EXPECT_EQ(Keys->GetKeyCount(), 1u);
    EXPECT_EQ(Keys->GetKeyByID(7), nullptr);
    EXPECT_EQ(Undo->CountSavedObjects(true), SavedBefore);
}

// ---- independent keys

TEST_F(UnitKeyCarrier, IndependentKeysCopyTheDefaultKeyOnce) {
    TIOUnit* Default = DefaultUnit();
    TIOUnit* Strip = Unit(3);
    IKey* Shared = Carrier(Default)->GetOrInsertKey(6, 0);
    AsTKey(Shared)->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"Mute")));

    EXPECT_FALSE(Carrier(Default)->InsertIndependentKey(6));
    // No default key 2 to copy from.
    EXPECT_FALSE(Carrier(Strip)->InsertIndependentKey(2));
    EXPECT_EQ(SavedBy(Strip, [&] { EXPECT_TRUE(Carrier(Strip)->InsertIndependentKey(6)); }), 1u);
    TKey* Made = Own(Strip, 6);
    ASSERT_NE(Made, nullptr);
    EXPECT_NE(static_cast<IKey*>(Made), Shared);
    EXPECT_EQ(Made->GetPropText(u"Label", nullptr, u""), u"Mute");
    // A second one with the same number is refused, with no undo step.
    EXPECT_EQ(SavedBy(Strip, [&] { EXPECT_FALSE(Carrier(Strip)->InsertIndependentKey(6)); }), 0u);
    EXPECT_EQ(Carrier(Strip)->GetKeyCount(), 1u);

    EXPECT_FALSE(Carrier(Strip)->DeleteIndependentKey(2));
    EXPECT_EQ(SavedBy(Strip, [&] { EXPECT_TRUE(Carrier(Strip)->DeleteIndependentKey(6)); }), 1u);
    EXPECT_FALSE(Carrier(Strip)->HasOwnKeys());
    EXPECT_FALSE(Carrier(Default)->DeleteIndependentKey(6));

    // A kind-14 unit: only keys its part marks independent.
    TIOUnit* ComboDefault = DefaultUnit(ComboType14);
    TIOUnit* Combo = Unit(8, ComboType14);
    ASSERT_EQ(Combo->GetUnitKind(), 14);
    Carrier(ComboDefault)->GetOrInsertKey(2, 0);
    Carrier(ComboDefault)->GetOrInsertKey(3, 0);
    EXPECT_FALSE(Carrier(Combo)->InsertIndependentKey(2));
    EXPECT_TRUE(Carrier(Combo)->InsertIndependentKey(3));
    // Without mixer: false.
    Strip->SetMixerIDRaw(255);
    EXPECT_FALSE(Carrier(Strip)->InsertIndependentKey(6));
}

// ---- provider, modes and texts

TEST_F(UnitKeyCarrier, ProviderCountModeAndPartFollowTheUnitKind) {
    TIOUnit* Strip = Unit(3);
    TIOUnit* Module = Unit(4, StripsType, false);
    TIOUnit* Combo = Unit(8, ComboType14);
    TIOUnit* Eleven = Unit(9, ElevenType);
    struct TCase {
        TIOUnit* Unit;
        int32_t Mode;
        uint16_t Count;
    } Cases[] = {{Strip, 2, 0}, {Module, 1, 8}, {Combo, 3, 2}, {Eleven, 0, 0}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Unit->GetID());
        TKeyCarrierUnit* Keys = Carrier(Case.Unit);
        Keys->UpdateKeysProvider();
        EXPECT_EQ(Keys->GetKeysProviderID()->GetLogicCount(), Case.Count);
        EXPECT_EQ(Keys->GetCarrierMode(), Case.Mode);
        EXPECT_EQ(Case.Unit->GetKeyCarrierType(), static_cast<uint32_t>(Case.Mode));
        EXPECT_EQ(Case.Unit->GetUnitKeyCarrier(), static_cast<IKeyCarrier*>(Keys));
        EXPECT_EQ(Keys->GetCarrierPartID(), Case.Unit->GetTypeID());
    }
    // The part's key address offset: a part that maps no strips gives none.
    EXPECT_EQ(Carrier(Module)->GetKeyAddressOffset(), -1);
    // The provider is a property of the carrier, readable and writable.
    EXPECT_TRUE(Carrier(Module)->HasProperty(u"KeysProviderID", false));
    // Kind 1 empties the count again.
    Module->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{1}));
    Carrier(Module)->UpdateKeysProvider();
    EXPECT_EQ(Carrier(Module)->GetKeysProviderID()->GetLogicCount(), 0u);
    // A carrier without unit.
    TKeyCarrierUnit Loose(nullptr);
    EXPECT_EQ(Loose.GetCarrierMode(), 0);
    EXPECT_EQ(Loose.GetKeyConfigLockState(5), 0u);
}

TEST_F(UnitKeyCarrier, KeyTextsNameTheMixerOnlyWhenThereAreTwo) {
    TIOUnit* Module = Unit(4, StripsType, false);
    Module->GetOwnLabel().SetText(u"Fader 1");
    IKey* Seven = Carrier(Module)->GetOrInsertKey(7, 0);
    EXPECT_EQ(Carrier(Module)->GetKeyIDStr(Seven, 0), u"Fader 1.Key 7");
    EXPECT_EQ(Carrier(Module)->GetKeyIDStr(nullptr, 0), u"");
    TNamedObject MixerObject(u"Mix");
    Set->Mixers[0].Block = &MixerObject;
    Set->MixerCount = 2;
    EXPECT_EQ(Carrier(Module)->GetKeyIDStr(Seven, 0), u"Mix.Fader 1.Key 7");
    Set->Mixers[0].Block = nullptr;
}

// ---- taking over keys

TEST_F(UnitKeyCarrier, TakingOverMovesTheOldBaseOnceAndEmptiesTheOldList) {
    TIOUnit* Module = Unit(4, StripsType, false);
    TKeyCarrierUnit* Old = Carrier(Module);
    Old->GetOrInsertKey(2, 0);
    AsTKey(Old->GetOrInsertKey(5, 0))->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"Go")));
    Old->GetKeysProviderID()->SetBase(0x0100, false, false);
    const std::vector<uint8_t> Keys = iotest::WriteBinary(*Old->GetKeys());

    TKeyCarrierUnit New(Module);
    New.TakeOverKeys(Old);
    EXPECT_EQ(Old->GetKeysProviderID()->GetLogicBase(), 0x2100);
    EXPECT_EQ(New.GetKeysProviderID()->GetLogicBase(), 0x0100);
    EXPECT_EQ(Old->GetKeyCount(), 0u);
    EXPECT_EQ(iotest::WriteBinary(*New.GetKeys()), Keys);

    // A base moved already stays where it is.
    TKeyCarrierUnit Again(Module);
    Again.TakeOverKeys(Old);
    EXPECT_EQ(Old->GetKeysProviderID()->GetLogicBase(), 0x2100);
    Old->GetKeysProviderID()->SetBase(0xE100, false, false);
    Again.TakeOverKeys(Old);
    EXPECT_EQ(Old->GetKeysProviderID()->GetLogicBase(), 0xE100);
}

TEST_F(UnitKeyCarrier, AModeChangeDetachesTheOldCarrierAndTakesItsKeys) {
    Set->SetConst(u"RESOURCE.DEFAULTASSISTANT", 5);
    TIOUnit* Module = Unit(4, KeyModuleType, false);
    Carrier(Module)->GetOrInsertKey(2, 0);
    Carrier(Module)->GetKeysProviderID()->SetBase(0x0100, false, false);
    ASSERT_TRUE(Module->SetKeyCarrierMode(1, 0x1));
    auto* Assistant = dynamic_cast<TUnitSetAssistant*>(Carrier(Module));
    ASSERT_NE(Assistant, nullptr);
    EXPECT_EQ(Assistant->GetKeysProviderID()->GetLogicBase(), 0x0100);
    EXPECT_NE(Assistant->GetKeys()->GetByID(2), nullptr);
    int Detached = 0;
    Assistant->DetachCount = &Detached;
    ASSERT_TRUE(Module->SetKeyCarrierMode(0, 0x1));
    EXPECT_EQ(Detached, 1);
    EXPECT_NE(Carrier(Module)->GetKeys()->GetByID(2), nullptr);
    EXPECT_EQ(Carrier(Module)->GetKeysProviderID()->GetLogicBase(), 0x0100);
}

// ---- displays

TEST_F(UnitKeyCarrier, DisplaysTakeTheirDefaultsAndLinesFromTheHardware) {
    TIOUnit* Default = DefaultUnit();
    TIOUnit* Module = Unit(4, StripsType, false);
    Default->InitDisplays();
    Module->InitDisplays();
    ASSERT_EQ(Default->GetDisplays()->Size(), 2u);
    ASSERT_EQ(Module->GetDisplays()->Size(), 2u);
    auto* Shared = dynamic_cast<TDisplay*>(Default->GetDisplays()->GetByIndex(0));
    auto* OnModule = dynamic_cast<TDisplay*>(Module->GetDisplays()->GetByIndex(0));
    ASSERT_NE(Shared, nullptr);
    ASSERT_NE(OnModule, nullptr);
    EXPECT_EQ(Shared->GetPropValue<uint8_t>(u"DisplayMode"), 4);
    EXPECT_EQ(Shared->GetPropValue<uint32_t>(u"FollowsMenu"), 1u);
    EXPECT_EQ(Shared->GetPropValue<uint8_t>(u"DisplayWidth"), 20);
    EXPECT_EQ(Shared->GetHeight(), 3);
    EXPECT_EQ(Shared->GetDescription(), u"Display: 0 Lines: 2|L0: 3,1|L1: 0,0");
    EXPECT_EQ(Shared->GetDisplayName(), u"Display 1");
    Default->GetOwnLabel().SetText(u"Def");
    EXPECT_EQ(Shared->GetDisplayName(true), u"DefDisplay 1");
    // An ordinary unit with carrier mode 1 shows no lines; the second display has no height and no lines.
    EXPECT_EQ(OnModule->GetLineList()->Size(), 0u);
    auto* Second = dynamic_cast<TDisplay*>(Default->GetDisplays()->GetByIndex(1));
    EXPECT_EQ(Second->GetID(), 1u);
    EXPECT_EQ(Second->GetHeight(), 0);

    // The hardware's count wins over the lines a stored display had.
    Shared->GetLineList()->Resize(10000);
    Shared->RebuildLines();
    EXPECT_EQ(Shared->GetLineList()->Size(), 2u);
    // The default unit's mode is taken again; the width stays what the user made it.
    Shared->SetPropValue(u"DisplayMode", uint8_t{255});
    Shared->SetPropValue(u"DisplayWidth", uint8_t{9});
    Shared->InitDefaults();
    EXPECT_EQ(Shared->GetPropValue<uint8_t>(u"DisplayMode"), 4);
    EXPECT_EQ(Shared->GetPropValue<uint8_t>(u"DisplayWidth"), 9);
}

TEST_F(UnitKeyCarrier, LineModeResetsTheParameterOnlyWhenItChanges) {
    TIOUnit* Default = DefaultUnit();
    Default->InitDisplays();
    auto* Display = dynamic_cast<TDisplay*>(Default->GetDisplays()->GetByIndex(0));
    ASSERT_NE(Display, nullptr);
    auto* Line = dynamic_cast<TDisplayLine*>(Display->GetLineList()->GetByIndex(0));
    ASSERT_NE(Line, nullptr);
    EXPECT_EQ(Line->GetDisplay(), static_cast<IDisplay*>(Display));
    Line->SetPropValue(u"LineMode", uint8_t{3});
    EXPECT_EQ(Line->GetPropValue<uint16_t>(u"LineParm"), 1);
    Line->SetPropValue(u"LineMode", uint8_t{5});
    EXPECT_EQ(Line->GetPropValue<uint16_t>(u"LineParm"), 0);
    // "LineLayer" is one bit: 1 is kept, 7 never reads more than 1.
    Line->SetPropValue(u"LineLayer", 1u);
    EXPECT_EQ(Line->GetPropValue<uint32_t>(u"LineLayer"), 1u);
    Line->SetPropValue(u"LineLayer", 7u);
    EXPECT_EQ(Line->GetPropValue<uint32_t>(u"LineLayer"), 1u);
    Line->SetPropValue(u"LineLayer", 0u);
    EXPECT_EQ(Line->GetPropValue<uint32_t>(u"LineLayer"), 0u);
    // With empty value lists the number shows.
    EXPECT_EQ(Line->GetPropText(u"LineMode", nullptr, u""), u"5");
}

TEST_F(UnitKeyCarrier, ADisplayStreamsItsLinesUnlessValuesOnly) {
    TIOUnit* Default = DefaultUnit();
    Default->InitDisplays();
    auto* Display = dynamic_cast<TDisplay*>(Default->GetDisplays()->GetByIndex(0));
    ASSERT_NE(Display, nullptr);
    const std::vector<uint8_t> Whole = iotest::WriteBinary(*Display);
    TDisplay Copy(nullptr);
    ASSERT_LT(iotest::ReadBinary(Copy, Whole), bfrFirstError);
    EXPECT_EQ(Copy.GetLineList()->Size(), 2u);
    EXPECT_EQ(Copy.GetDescription(), Display->GetDescription());
    TDisplay ValuesOnly(nullptr);
    ASSERT_LT(iotest::ReadBinary(ValuesOnly, iotest::WriteBinary(*Display, bffValuesOnly)), bfrFirstError);
    EXPECT_EQ(ValuesOnly.GetLineList()->Size(), 0u);
    EXPECT_EQ(ValuesOnly.GetPropValue<uint8_t>(u"DisplayMode"), 4);
}

TEST_F(UnitKeyCarrier, AUnitWithDisplaysEncodersAndKeysRoundTripsThroughEveryForm) {
    TIOUnit* Default = DefaultUnit();
    Default->InitDisplays();
    AsTKey(Carrier(Default)->GetOrInsertKey(3, 0))->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"Go")));
    Carrier(Default)->GetKeysProviderID()->SetBase(0x0120, false, false);
    if (auto* Encoder = dynamic_cast<TFaderEncoder*>(Default->GetFaderEncoders()->Add(0xFFFFFFFF)))
        Encoder->SetPropValue(u"Number", 7u);
    const std::vector<uint8_t> Bytes = iotest::WriteBinary(*Default);
    TIOUnit FromBinary(nullptr);
    ASSERT_LT(iotest::ReadBinary(FromBinary, Bytes), bfrFirstError);
    EXPECT_EQ(iotest::WriteBinary(FromBinary), Bytes);
    TIOUnit FromXML(nullptr);
    ASSERT_LT(iotest::ThroughText<TXMLFilter>(FromBinary, FromXML), bfrFirstError);
    EXPECT_EQ(iotest::WriteBinary(FromXML), Bytes);
    TIOUnit FromJSON(nullptr);
    ASSERT_LT(iotest::ThroughText<TJSONFilter>(FromBinary, FromJSON), bfrFirstError);
    EXPECT_EQ(iotest::WriteBinary(FromJSON), Bytes);
    EXPECT_EQ(FromJSON.GetDisplays()->Size(), 2u);
    auto* Display = dynamic_cast<TDisplay*>(FromJSON.GetDisplays()->GetByIndex(0));
    ASSERT_NE(Display, nullptr);
    EXPECT_EQ(Display->GetDescription(), u"Display: 0 Lines: 2|L0: 3,1|L1: 0,0");
    EXPECT_EQ(FromJSON.GetKeyCarrier()->GetKeysProviderID()->GetLogicBase(), 0x0120);
    EXPECT_NE(FromJSON.GetKeyCarrier()->FindKey(3), nullptr);
}

TEST_F(UnitKeyCarrier, AUnitStoredWithBareDisplaysAndEncodersReadsWithAllOfThem) {
    auto Swap = [](const TVAQClassID* ID, TVAQClassCreateFunc Create, const char* Name) {
        GetClassBroker()->Unregister(ID);
        GetClassBroker()->Register(ID, Create, Name);
    };
    Swap(&ClassID_TDisplay, &TBarePanelPart<&ClassID_TDisplay>::Create, TDisplay::ClassName);
    Swap(&ClassID_TFaderEncoder, &TBarePanelPart<&ClassID_TFaderEncoder>::Create, TFaderEncoder::ClassName);
    std::vector<uint8_t> Bytes;
    {
        TIOUnit Old(nullptr);
        Old.SetTypeIDRaw(StripsType);
        Old.SetModeBitsRaw(1);
        Old.GetDisplays()->Resize(2);
        Old.GetFaderEncoders()->Resize(1);
        Old.GetKeyCarrier()->MakeKey(4, 0);
        Bytes = iotest::WriteBinary(Old);
    }
    Swap(&ClassID_TDisplay, &TDisplay::Create, TDisplay::ClassName);
    Swap(&ClassID_TFaderEncoder, &TFaderEncoder::Create, TFaderEncoder::ClassName);
    TIOUnit Copy(nullptr);
    ASSERT_LT(iotest::ReadBinary(Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy.GetDisplays()->Size(), 2u);
    EXPECT_EQ(Copy.GetFaderEncoders()->Size(), 1u);
    EXPECT_NE(Copy.GetKeyCarrier()->FindKey(4), nullptr);
    auto* Display = dynamic_cast<TDisplay*>(Copy.GetDisplays()->GetByIndex(1));
    ASSERT_NE(Display, nullptr);
    EXPECT_EQ(Display->GetPropValue<uint8_t>(u"DisplayMode"), 1);
}

// ---- fader encoders

TEST_F(UnitKeyCarrier, FaderEncodersShowTheirNumberAndWhereTheyLive) {
    TIOUnit* Module = Unit(4, StripsType, false);
    auto* Encoder = dynamic_cast<TFaderEncoder*>(Module->GetFaderEncoders()->Add(0xFFFFFFFF));
    ASSERT_NE(Encoder, nullptr);
    Encoder->SetID(3, sidQuiet);
    Encoder->SetPropValue(u"Number", 0xFFFFu);
    Encoder->SetPropValue(u"HiddenLayer", 2u);
    EXPECT_EQ(Encoder->GetLabel(), u"FaderEncoder3");
    EXPECT_EQ(Encoder->GetTypeTag(), u"FaderEncoder");
    EXPECT_EQ(Encoder->GetNumber(), 0xFFFF);
    EXPECT_EQ(Encoder->GetHiddenLayer(), 2);
    EXPECT_EQ(Encoder->GetFunction(), 0u);
    EXPECT_TRUE(Encoder->GetPropValue<bool>(u"IsIndep"));
    TPXObjectVec DeviceList(&ClassID_TFaderEncoder, Set, 28, u"FaderEncoder", 0);
    auto* OnDevice = dynamic_cast<TFaderEncoder*>(DeviceList.Add(0xFFFFFFFF));
    ASSERT_NE(OnDevice, nullptr);
    EXPECT_FALSE(OnDevice->GetPropValue<bool>(u"IsIndep"));
    // Copies come from encoders only.
    EXPECT_EQ(OnDevice->CopyPropertiesFrom(Carrier(Module)->GetOrInsertKey(1, 0)->AsPXObject()->AsEditObject()), 0);
    EXPECT_EQ(OnDevice->GetNumber(), 0);
    EXPECT_EQ(OnDevice->CopyPropertiesFrom(Encoder), 1);
    EXPECT_EQ(OnDevice->GetNumber(), 0xFFFF);
    EXPECT_EQ(OnDevice->GetHiddenLayer(), 2);
}

} // namespace

} // namespace unitkeycarriertests
