// Tests of keys: the new key, its computed properties, its type and carrier by place, the provider offset, its texts,
// the after-load procedures, a key outside any carrier, and its stream.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace keytests {

namespace {

using namespace keystest;

TEST_F(KeysTest, ANewKeyIsInTheProjectListUntilItGoes) {
    TVirtualKeysCarrier* Carrier = AddCarrier(3, 0);
    TKey* Key = KeyOf(Carrier);
    ASSERT_NE(Key, nullptr);
    // In a list a key is named by its class, alone by its element name.
    EXPECT_EQ(std::u16string_view(Key->GetElemName()), u"TKey");
    EXPECT_EQ(std::u16string_view(TKey(nullptr).GetElemName()), u"KEY");
    EXPECT_EQ(Key->GetXMLClassLabel(), u"KEYFUNCTION.NOFCT");
    IBOBaseVector* All = Root->GetProjectKeys();
    ASSERT_EQ(All->Size(), 1u);
    EXPECT_EQ(All->GetByIndex(0), static_cast<IBlockObject*>(Key));
    IKey* Gone = Key;
    EXPECT_TRUE(Carrier->DeleteKey(Gone));
    EXPECT_EQ(Gone, nullptr);
    EXPECT_EQ(All->Size(), 0u);
    // A key of no project enters no list.
    TKey Loose(nullptr);
    EXPECT_EQ(All->Size(), 0u);
}

TEST_F(KeysTest, TenComputedPropertiesInOrderNoneWritable) {
    TKey* Key = KeyOf(AddCarrier(3, 0));
    ASSERT_NE(Key, nullptr);
    const char16_t* const Names[] = {u"KeyProviderID", u"CarrierType",        u"IsIndep", u"KeyType",
                                     u"FunctionStr",   u"DefaultOnColor",     u"KeyID",   u"WizType",
                                     u"PanelType",     u"TFTGROUP8807DISPLAY"};
    TObjectsList Listed(nullptr, u"KeyProps");
    Key->ListProperties(Listed, false);
    std::vector<UnicodeString> Found;
    for (const TListObject& Entry : Listed)
        Found.push_back(Entry.GetName());
    // They follow the properties of the function's class.
    const auto First = std::find(Found.begin(), Found.end(), UnicodeString(Names[0]));
    ASSERT_NE(First, Found.end());
    ASSERT_GE(static_cast<size_t>(Found.end() - First), std::size(Names));
    for (size_t Index = 0; Index < std::size(Names); ++Index)
        EXPECT_EQ(First[Index], Names[Index]) << Index;
    EXPECT_EQ(Key->GetPropValue<uint8_t>(u"CarrierType"), 1);
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"KeyType"), 11u);
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"PanelType"), 60000u);
    EXPECT_TRUE(Key->GetPropValue<bool>(u"IsIndep"));
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"TFTGROUP8807DISPLAY"), 0u);
    for (const char16_t* Name : {u"CarrierType", u"KeyType", u"PanelType", u"WizType"}) {
        const uint32_t Before = Key->GetPropValue<uint32_t>(Name);
        EXPECT_NE(Key->SetPropValue<uint32_t>(Name, Before + 1), 1) << std::u16string(Name).size();
        EXPECT_EQ(Key->GetPropValue<uint32_t>(Name), Before);
    }
}

TEST_F(KeysTest, PanelKeyTypeNames) {
    const std::pair<uint32_t, const char16_t*> Rows[] = {{0, u""},
                                                         {4, u""},
                                                         {5, u"pktLCD"},
                                                         {8, u"pktTFTSoftBtn"},
                                                         {11, u"pktVirtual"},
                                                         {20, u"pkt8807"},
                                                         {26, u"pkt0xxx16x11"},
                                                         {27, u""},
                                                         {28, u""},
                                                         {29, u"pkt8607"},
                                                         {30, u""},
                                                         {0xFFFFFFFF, u""}};
    for (const auto& [Type, Name] : Rows)
        EXPECT_EQ(TKey::PanelKeyTypeName(Type), Name) << Type;
}

TEST_F(KeysTest, VirtualKeyTypeCarrierAndTexts) {
    TVirtualKeysCarrier* Carrier = AddCarrier(3, 0);
    TKey* Key = KeyOf(Carrier);
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(Key->GetKeyType(), 11u);
    EXPECT_EQ(Key->GetPanelKeyTypeName(), u"pktVirtual");
    EXPECT_EQ(Key->GetKeyCarrier(), static_cast<IKeyCarrier*>(Carrier));
    EXPECT_EQ(Key->GetKeyCarrierType(), 1u);
    EXPECT_EQ(Key->GetCarrierTypeValue(), 1u);
    EXPECT_EQ(Key->GetTypeTag(), u"VK");
    EXPECT_EQ(Key->GetDefaultLabel(), u"(VK 3)");
    EXPECT_EQ(Key->GetLabel(), u"(VK 3)");
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"KeyType"), 11u);
    EXPECT_EQ(Key->ReadPropValue(u"KeyID", false).AsString(), u"VK 3");
    EXPECT_EQ(Key->GetMixerID(), 0);
    EXPECT_EQ(Key->GetVirtualMixer(), Device->GetVirtualMixer(0));
    EXPECT_FALSE(Key->SetMixerID(1));
    // Mode 1: the key offers its provider, placed at the carrier's one address.
    EXPECT_EQ(Key->GetLogicProviderCount(0), 1u);
    EXPECT_EQ(Key->GetLogicProvider(0, 0), static_cast<ILogicProviderID*>(Key->GetKeyProvider()));
    // Its first ID (1) ran no hook; a read places it at the carrier's one address, a new ID after it.
    EXPECT_EQ(Key->GetKeyProvider()->GetLogicOffset(), 0xFFFFu);
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*Carrier);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Carrier, Bytes), bfrFirstError);
    Key = KeyOf(Carrier);
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(Key->GetKeyProvider()->GetLogicOffset(), 0u);
    Key->SetID(3, sidNotify);
    EXPECT_EQ(Key->GetKeyProvider()->GetLogicOffset(), 2u);
    Key->SetID(1, sidNotify);
    EXPECT_EQ(Key->GetKeyProvider()->GetBaseStorage(), Carrier->GetKeysProviderID()->GetBaseStorage());
    const UnicodeString Qualified = Key->GetName(true);
    EXPECT_EQ(Qualified.rfind(u"Device", 0), 0u) << Qualified.ToUtf8();
    // Three mixers: the position names the carrier's mixer.
    EXPECT_EQ(Key->GetKeyPositionText(), Mixer(0)->GetName() + u".VKey 3");
}

TEST_F(KeysTest, KeyOutsideACarrierAnswersNone) {
    // No parent; a parent that is no list; a list whose parent is no carrier.
    TKey Alone(nullptr);
    TPXObject Plain(nullptr, 5, false, 0);
    TKey UnderPlain(&Plain);
    TPXObject Holder(nullptr, 6, false, 0);
    TPXObjectVec List(FindPXClassID("TKey"), &Holder, 2, u"Key", 0x80);
    TKey InList(&List);
    List.InsertElem(InvalidIndex, &InList, false);
    for (TKey* Key : {&Alone, &UnderPlain, &InList}) {
        EXPECT_EQ(Key->GetKeyCarrier(), nullptr);
        EXPECT_EQ(Key->GetKeyType(), 0u);
        EXPECT_EQ(Key->GetKeyCarrierType(), 0u);
        EXPECT_EQ(Key->GetCarrierTypeValue(), 0u);
        EXPECT_EQ(Key->GetTypeTag(), u"");
        EXPECT_EQ(Key->GetLogicProviderCount(0), 0u);
        EXPECT_EQ(Key->GetLogicProvider(0, 0), nullptr);
        EXPECT_EQ(Key->GetMixerID(), 255);
        EXPECT_EQ(Key->GetPropValue<uint32_t>(u"KeyType"), 0u);
        EXPECT_EQ(Key->GetPropValue<uint32_t>(u"PanelType"), 0u);
        EXPECT_FALSE(Key->GetPropValue<bool>(u"IsIndep"));
        EXPECT_EQ(Key->GetName(true), u"<NO device>.<NO Carrier>." + Key->GetName());
        Key->UpdateProviderKeyID(7);
        EXPECT_EQ(Key->GetKeyProvider()->GetLogicOffset(), 0xFFFFu);
    }
    List.Remove(0u);
}

TEST_F(KeysTest, KeysUnderATFTControl) {
    TOffsetCarrier Carrier;
    TTestControl Control(nullptr, 12);
    Control.Carrier = &Carrier;
    TKey Key(&Control);
    EXPECT_EQ(Key.GetKeyType(), 8u);
    EXPECT_TRUE(Key.IsTFTKey());
    EXPECT_TRUE(Key.HasDisplay());
    EXPECT_EQ(Key.GetKeyCarrier(), &Carrier);
    EXPECT_EQ(Key.GetCarrierTFTControl(), static_cast<IPXObject*>(&Control));
    // CarrierType: 4 without assistant link or for an intended view, 3 otherwise; the filter's type 1 or 2.
    const struct {
        int32_t Intention;
        uint32_t CarrierType;
        uint32_t FilterType;
    } Rows[] = {{-1, 4, 1}, {1, 4, 1}, {0, 3, 2}};
    for (const auto& Row : Rows) {
        Control.Intention = Row.Intention;
        EXPECT_EQ(Key.GetCarrierTypeValue(), Row.CarrierType) << Row.Intention;
        EXPECT_EQ(Key.GetKeyCarrierType(), Row.FilterType) << Row.Intention;
    }
    // The display name numbers the key by its control.
    EXPECT_NE(Key.GetDisplayName().find(u" 12 "), UnicodeString::npos) << Key.GetDisplayName().ToUtf8();
    // Type 1: a new number places the provider at the number plus the carrier's offset.
    Control.Intention = -1;
    Key.SetID(7, sidNotify);
    EXPECT_EQ(Key.GetKeyProvider()->GetLogicOffset(), 23u);
    Carrier.Offset = 0xFFFF;
    Key.SetID(8, sidNotify);
    EXPECT_EQ(Key.GetKeyProvider()->GetLogicOffset(), 7u) << "the low 16 bits";
    // Type 2 places nothing, whatever the number.
    Control.Intention = 0;
    Key.SetID(9, sidNotify);
    EXPECT_EQ(Key.GetKeyProvider()->GetLogicOffset(), 0xFFFFu);
    // A control without carrier: type 1 and nothing to add to.
    Control.Intention = -1;
    Control.Carrier = nullptr;
    Key.UpdateProviderKeyID(3);
    EXPECT_EQ(Key.GetKeyProvider()->GetLogicOffset(), 0xFFFFu);
    EXPECT_EQ(Key.GetKeyCarrier(), nullptr);
}

TEST_F(KeysTest, KeysOnTheSideOfAUnit) {
    {
        auto Fader = AddUnit(5, 0, 2);
        TKey* Key = Fader->Side->AddKey(7);
        ASSERT_NE(Key, nullptr);
        EXPECT_EQ(Key->GetKeyCarrier(), static_cast<IKeyCarrier*>(Fader->Side.get()));
        EXPECT_EQ(Key->GetUnitType(), 2);
        EXPECT_EQ(Key->GetKeyType(), 0u) << "the type of a unit's key is its hardware record's";
        // Carrier types by the unit's: 2 gives 2 (the filter's 1), 1 gives 0 (the filter's 2), 14 gives 2 (1).
        const struct {
            uint32_t Unit;
            uint32_t Value;
            uint32_t Filter;
        } Rows[] = {{2, 2, 1}, {1, 0, 2}, {14, 2, 1}, {11, 0, 0}};
        for (const auto& Row : Rows) {
            Fader->CarrierType = Row.Unit;
            EXPECT_EQ(Key->GetCarrierTypeValue(), Row.Value) << Row.Unit;
            EXPECT_EQ(Key->GetKeyCarrierType(), Row.Filter) << Row.Unit;
        }
        // Type 1: the number plus the carrier's offset; the filter's type 2 places nothing.
        Fader->CarrierType = 2;
        Key->UpdateProviderKeyID(7);
        EXPECT_EQ(Key->GetKeyProvider()->GetLogicOffset(), 107u);
        Fader->CarrierType = 1;
        Key->UpdateProviderKeyID(7);
        EXPECT_EQ(Key->GetKeyProvider()->GetLogicOffset(), 0xFFFFu);
        // Without a hardware name the number keeps its blank.
        EXPECT_EQ(Key->ReadPropValue(u"KeyID", false).AsString(), u" 7");
        EXPECT_EQ(Key->GetDefaultLabel(), u"( 7)");
        RemoveUnits();
    }
    // A unit without hardware of its own: the last unit that names it as default unit gives the carrier.
    auto Shared = AddUnit(0xFF00, 0, 2);
    auto First = AddUnit(3, 0xFF00, 2);
    auto Other = AddUnit(4, 0xFF01, 2);
    auto Last = AddUnit(6, 0xFF00, 2);
    TKey* Key = Shared->Side->AddKey(1);
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(Key->GetKeyCarrier(), static_cast<IKeyCarrier*>(Last->Side.get()));
    RemoveUnits();
}

// A key finds the part of the unit that carries it and its number there: a default unit answers through the unit
// that names it, a key under a TFT control through the control's carrier; a key of no unit has neither.
TEST_F(KeysTest, AKeyFindsThePartOfItsUnitAndItsNumberThere) {
    Hwinfo_ns::IHWInfo* FaderPart = GetHWDBQueries().GetPartInfo(static_cast<int32_t>(FaderKeysPart));
    ASSERT_NE(FaderPart, nullptr);
    auto Fader = AddUnit(5, 0, 2);
    Fader->PartType = FaderKeysPart;
    auto Shared = AddUnit(0xFF00, 0, 2);
    auto Named = AddUnit(6, 0xFF00, 2);
    Named->PartType = FaderKeysPart;
    auto Unknown = AddUnit(7, 0, 2);
    Unknown->PartType = 0x6543;
    TTestControl Control(nullptr, 12);
    Control.Carrier = Fader->Side.get();
    TKey OnControl(&Control);
    OnControl.SetID(2, sidQuiet);
    const struct {
        IKey* Key;
        Hwinfo_ns::IHWInfo* Part;
        int32_t Index;
    } Rows[] = {{Fader->Side->AddKey(3), FaderPart, 3},
                {Shared->Side->AddKey(2), FaderPart, 2},
                {&OnControl, FaderPart, 2},
                {Unknown->Side->AddKey(1), nullptr, 0},
                {KeyOf(AddCarrier(9, 0)), nullptr, 0}};
    for (const auto& Row : Rows) {
        ASSERT_NE(Row.Key, nullptr);
        EXPECT_EQ(Row.Key->GetUnitPart(), Row.Part) << Row.Index;
        EXPECT_EQ(Row.Key->GetPartKeyIndex(), Row.Index) << Row.Index;
    }
    // The default unit no unit names any more: its own part, none here.
    Named->DefaultUnit = 0;
    EXPECT_EQ(Rows[1].Key->GetUnitPart(), nullptr);
    EXPECT_EQ(Rows[1].Key->GetPartKeyIndex(), 0);
    // User rights: a key with authorisation groups is authorised, one without is not.
    TKey* Key = Fader->Side->AddKey(1);
    ASSERT_NE(Key, nullptr);
    EXPECT_FALSE(Key->IsAuthorized());
    ASSERT_EQ(Key->SetPropValue<uint32_t>(u"AuthGroups", 0x81), 1);
    EXPECT_TRUE(Key->IsAuthorized());
    RemoveUnits();
}

// The sample panels' keys find the record of their key type, which gives their face.
TEST_F(KeysTest, TheSampleKeysHaveTheirKeyTypeRecords) {
    ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    Root->UpdateGlobalIDProviders();
    auto Fader = AddUnit(5, 0, 2);
    Fader->PartType = 201;
    const struct {
        uint32_t ID;
        uint32_t Type;
        int32_t Width;
        int32_t Height;
        uint32_t Flags;
    } Rows[] = {{16, 1, 150, 150, 4}, {22, 0, 150, 120, 0}};
    for (const auto& Row : Rows) {
        TKey* Key = Fader->Side->AddKey(Row.ID);
        ASSERT_NE(Key, nullptr);
        ASSERT_EQ(Key->GetKeyType(), Row.Type) << Row.ID;
        auto* Record = dynamic_cast<IVAQPropertyManager*>(Key->GetKeyTypeRecord());
        ASSERT_NE(Record, nullptr) << Row.ID;
        EXPECT_EQ(Record->GetPropValue<int32_t>(u"PKWidth"), Row.Width) << Row.ID;
        EXPECT_EQ(Record->GetPropValue<int32_t>(u"PKHeight"), Row.Height) << Row.ID;
        EXPECT_LT(Record->GetPropValue<int32_t>(u"PKInnerWidth"), Row.Width) << Row.ID;
        EXPECT_LT(Record->GetPropValue<int32_t>(u"PKInnerHeight"), Row.Height) << Row.ID;
        EXPECT_EQ(Record->GetPropValue<uint32_t>(u"Flags"), Row.Flags) << Row.ID;
    }
    RemoveUnits();
}

// The type, flag, name and key-type record of a unit's key come from the hardware records of the unit's part.
TEST_F(KeysTest, UnitKeysAnswerFromTheirHardwareRecords) {
    auto Fader = AddUnit(5, 0, 2);
    Fader->PartType = FaderKeysPart;
    const struct {
        uint32_t ID;
        uint32_t Type;
        const char16_t* TypeName;
        const char16_t* KeyID;
        uint32_t OnColor;
        bool HasRecord;
    } Rows[] = {{1, 5, u"pktLCD", u"Sel 1", 6, true},
                {2, 20, u"pkt8807", u" 2", 9, true},
                {3, 9, u"pkt74Small", u"Aux", 0, false},
                {4, 0, u"", u" 4", 0, false}};
    for (const auto& Row : Rows) {
        TKey* Key = Fader->Side->AddKey(Row.ID);
        ASSERT_NE(Key, nullptr);
        EXPECT_EQ(Key->GetKeyType(), Row.Type) << Row.ID;
        EXPECT_EQ(Key->GetPropValue<uint32_t>(u"KeyType"), Row.Type) << Row.ID;
        EXPECT_EQ(Key->GetPanelKeyTypeName(), Row.TypeName) << Row.ID;
        EXPECT_EQ(Key->HasDisplay(), Row.Type == 5) << Row.ID;
        EXPECT_EQ(Key->ReadPropValue(u"KeyID", false).AsString(), Row.KeyID) << Row.ID;
        EXPECT_EQ(Key->GetPropValue<uint32_t>(u"DefaultOnColor"), Row.OnColor) << Row.ID;
        EXPECT_EQ(Key->GetKeyTypeRecord() != nullptr, Row.HasRecord) << Row.ID;
        EXPECT_EQ(Key->GetPropValue<uint32_t>(u"TFTGROUP8807DISPLAY"), 0u) << "another hardware number";
    }
    // The key type's default font becomes the key's font.
    auto* Lcd = dynamic_cast<TKey*>(Fader->Side->Keys.GetByIndex(0));
    ASSERT_NE(Lcd, nullptr);
    Lcd->InitKey(1);
    EXPECT_EQ(Lcd->GetPropValue<uint32_t>(u"FontOptions"), 3u);
    auto* Flagged = dynamic_cast<TKey*>(Fader->Side->Keys.GetByIndex(1));
    ASSERT_NE(Flagged, nullptr);
    // Unit kind 14: bit 0 of the record's "Flags" makes the key's carrier type 0 (the filter's 2), else 2 (1).
    Fader->CarrierType = 14;
    EXPECT_EQ(Flagged->GetCarrierTypeValue(), 0u);
    EXPECT_EQ(Flagged->GetKeyCarrierType(), 2u);
    EXPECT_EQ(Lcd->GetCarrierTypeValue(), 2u);
    EXPECT_EQ(Lcd->GetKeyCarrierType(), 1u);
    Flagged->UpdateProviderKeyID(2);
    EXPECT_EQ(Flagged->GetKeyProvider()->GetLogicOffset(), 0xFFFFu);
    Fader->CarrierType = 2;
    EXPECT_EQ(Flagged->GetCarrierTypeValue(), 2u) << "the flag counts for kind 14 only";
    // The lock state is the unit's carrier's for the key's number; a virtual key has no unit and no lock.
    Fader->Side->LockedKey = 2;
    EXPECT_EQ(Flagged->GetConfigLockState(), 2u);
    EXPECT_EQ(Lcd->GetConfigLockState(), 0u);
    EXPECT_EQ(KeyOf(AddCarrier(9, 0))->GetConfigLockState(), 0u);

    // Hardware numbers 8807 and 8607 show the TFT group of their sub-unit 11; a default unit shows its hardware's.
    TKeyUnit Sub(nullptr, 40, 0, 0);
    Sub.TFTGroup = 7;
    auto Tft = AddUnit(6, 0, 2);
    auto Shared = AddUnit(0xFF02, 0, 2);
    Tft->DefaultUnit = 0xFF02;
    TKey* TftKey = Tft->Side->AddKey(1);
    TKey* SharedKey = Shared->Side->AddKey(1);
    ASSERT_NE(TftKey, nullptr);
    ASSERT_NE(SharedKey, nullptr);
    const struct {
        uint32_t Part;
        bool WithSub;
        uint32_t Group;
        uint32_t Type;
    } Parts[] = {{8807, true, 7, 20}, {8607, true, 7, 29}, {8807, false, 0, 20}, {FaderKeysPart, true, 0, 5}};
    for (const auto& Row : Parts) {
        Tft->PartType = Row.Part;
        Tft->SubUnits.clear();
        if (Row.WithSub)
            Tft->SubUnits[11] = &Sub;
        EXPECT_EQ(TftKey->GetPropValue<uint32_t>(u"TFTGROUP8807DISPLAY"), Row.Group) << Row.Part;
        EXPECT_EQ(SharedKey->GetPropValue<uint32_t>(u"TFTGROUP8807DISPLAY"), Row.Group) << Row.Part;
        EXPECT_EQ(TftKey->GetKeyType(), Row.Type) << Row.Part;
    }
    RemoveUnits();
}

TEST_F(KeysTest, AfterLoadProceduresOfAReadKeyGoWithIt) {
    TVirtualKeysCarrier* Carrier = AddCarrier(3, 0);
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*Carrier);
    // Two carriers read from the same bytes: the key of the first goes before the procedures run.
    TVirtualKeysCarrier* First = AddCarrier(1, 0, false);
    TVirtualKeysCarrier* Second = AddCarrier(2, 0, false);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*First, Bytes), bfrFirstError);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Second, Bytes), bfrFirstError);
    ASSERT_EQ(First->GetKeyCount(), 1u);
    EXPECT_TRUE(First->DeleteFirstKey());
    Root->RunAfterLoadProcs(0xFFFFFFFF);
    EXPECT_EQ(Second->GetKeyCount(), 1u);
}

TEST_F(KeysTest, AKeyRoundTripsThroughTheFormats) {
    TKey* Key = KeyOf(AddCarrier(3, 0));
    ASSERT_NE(Key, nullptr);
    ASSERT_EQ(Key->SetPropValue(u"Label", u"Talk"), 1);
    ASSERT_EQ(Key->SetPropValue<uint32_t>(u"AuthGroups", 5), 1);
    const std::vector<uint8_t> Binary = WriteObject<TBinaryFilter32>(*Key);
    TKey* Through = KeyOf(AddCarrier(4, 0));
    ASSERT_NE(Through, nullptr);
    ASSERT_LT(ReadObject<TXMLFilter>(*Through, WriteObject<TXMLFilter>(*Key)), bfrFirstError);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*Through), Binary);
    EXPECT_EQ(Through->GetLabel(), u"Talk");
    TKey* ThroughJSON = KeyOf(AddCarrier(2, 0));
    ASSERT_NE(ThroughJSON, nullptr);
    ASSERT_LT(ReadObject<TJSONFilter>(*ThroughJSON, WriteObject<TJSONFilter>(*Key)), bfrFirstError);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*ThroughJSON), Binary);
}

// The stored form of a unit's keys: its child "Keys" holds one "Key" block per key, the function's class and the
// values of its properties.
#define KEYS_STORED_CLASS                                                                                              \
    u"<XMLSchema>"                                                                                                     \
    u"<BlockInfo><ID>0x0000ffff</ID><BlockOption>0x00000000</BlockOption></BlockInfo>"                                 \
    u"<Values>"                                                                                                        \
    u"<BlockInfo><ID>0x00000001</ID><BlockOption>0x00000000</BlockOption></BlockInfo>"                                 \
    u"<ClassDefName>KEYFUNCTION.NOFCT</ClassDefName><PropertyXMLClassType />"                                          \
    u"</Values></XMLSchema>"
const char16_t* const StoredUnitKeys =
    u"<Keys>"
    u"<BlockInfo><ID>0x00000002</ID><BlockOption>0x00000000</BlockOption></BlockInfo>"
    u"<Key>"
    u"<BlockInfo><ID>0x00000003</ID><BlockOption>0x00000000</BlockOption></BlockInfo>" KEYS_STORED_CLASS u"<Values>"
    u"<BlockInfo><ID>0x00000001</ID><BlockOption>0x00000000</BlockOption></BlockInfo>"
    u"<FUNCTIONID>0x00000000</FUNCTIONID><LABEL>Talk</LABEL>"
    u"<AUTHGROUPS>0x00000005</AUTHGROUPS>"
    u"</Values></Key>"
    u"<Key>"
    u"<BlockInfo><ID>0x00000004</ID><BlockOption>0x00000000</BlockOption></BlockInfo>" KEYS_STORED_CLASS u"<Values>"
    u"<BlockInfo><ID>0x00000001</ID><BlockOption>0x00000000</BlockOption></BlockInfo>"
    u"<FUNCTIONID>0x00000000</FUNCTIONID><LABEL>Cue</LABEL>"
    u"</Values></Key>"
    u"</Keys>";
#undef KEYS_STORED_CLASS

TEST_F(KeysTest, AStoredUnitLoadsWithItsKeys) {
    // A unit written as the program writes it; its keys are the stored ones.
    TIOUnit Unit(Device->GetIOUnits());
    Unit.SetID(9, sidQuiet);
    Unit.SetTypeIDRaw(FaderKeysPart);
    Unit.SetModeBitsRaw(1);
    ASSERT_NE(Unit.GetKeyCarrier()->MakeKey(1, 0), nullptr);
    const std::vector<uint8_t> Written = WriteObject<TXMLFilter>(Unit);
    std::u16string Xml(reinterpret_cast<const char16_t*>(Written.data()), Written.size() / 2);
    const size_t From = Xml.find(u"<Keys>");
    const size_t To = Xml.find(u"</Keys>");
    ASSERT_NE(From, std::u16string::npos);
    ASSERT_NE(To, std::u16string::npos);
    Xml.replace(From, To + 7 - From, StoredUnitKeys);
    std::vector<uint8_t> Stored(Xml.size() * 2);
    std::memcpy(Stored.data(), Xml.data(), Stored.size());

    TIOUnit Read(Device->GetIOUnits());
    ASSERT_LT(ReadObject<TXMLFilter>(Read, Stored), bfrFirstError);
    TPXObjectVec* Keys = Read.GetKeyCarrier()->GetKeys();
    ASSERT_EQ(Keys->Size(), 2u);
    auto* Talk = dynamic_cast<TKey*>(Read.GetKeyCarrier()->FindKey(3));
    auto* Cue = dynamic_cast<TKey*>(Read.GetKeyCarrier()->FindKey(4));
    ASSERT_NE(Talk, nullptr);
    ASSERT_NE(Cue, nullptr);
    EXPECT_EQ(Talk->GetLabel(), u"Talk");
    EXPECT_EQ(Talk->GetAuthGroups(), 5u);
    EXPECT_EQ(Talk->GetXMLClassLabel(), u"KEYFUNCTION.NOFCT");
    EXPECT_EQ(Cue->GetLabel(), u"Cue");
    EXPECT_EQ(Cue->GetXMLClassLabel(), u"KEYFUNCTION.NOFCT");
    // Both are the project's keys, beside the written unit's own.
    IBOBaseVector* All = Root->GetProjectKeys();
    EXPECT_EQ(All->Size(), 3u);
    // Written again, the unit keeps the stored names.
    const std::vector<uint8_t> Again = WriteObject<TXMLFilter>(Read);
    const std::u16string AgainXml(reinterpret_cast<const char16_t*>(Again.data()), Again.size() / 2);
    EXPECT_NE(AgainXml.find(u"<Keys>"), std::u16string::npos);
    EXPECT_NE(AgainXml.find(u"<Key>"), std::u16string::npos);
}

} // namespace

} // namespace keytests
