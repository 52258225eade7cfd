// Tests of keys: the new key, its computed properties, its type and carrier by place, the provider offset, its texts,
// the after-load procedures, a key outside any carrier, and its stream.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Ids/LogicProviderID.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace

} // namespace keytests
