// Tests of the key carriers: the base's answers, the virtual-keys carrier with its one key, texts, copy and stream,
// and the collectors of the device and of the mixers over the device's virtual keys.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Ids/LogicProviderID.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace keycarriertests {

namespace {

using namespace keystest;

// ---- the carrier base

TEST_F(KeysTest, CarrierBaseAnswers) {
    TVirtualKeysCarrier* Carrier = AddCarrier(3, 0);
    TVirtualKeysCarrier* Other = AddCarrier(4, 0);
    EXPECT_EQ(Carrier->GetIndexOfKey(Carrier->GetKeyByID(1)), 0);
    EXPECT_EQ(Carrier->GetIndexOfKey(Other->GetKeyByID(1)), -1) << "a foreign key";
    EXPECT_EQ(Carrier->GetIndexOfKey(nullptr), -1);
    EXPECT_EQ(Carrier->GetCarrierMode(), 1);
    EXPECT_EQ(Carrier->GetCarrierPartID(), 60000u);
    EXPECT_EQ(Carrier->GetKeyAddressOffset(), -1);
    EXPECT_EQ(Carrier->GetKeyIDStr(nullptr, 0), u"");
    // The slots a carrier that is no unit passes on to no one.
    EXPECT_EQ(Carrier->UpdateKeysProvider(), 0);
    EXPECT_FALSE(Carrier->HoldsKeysOnDefaultUnit());
    EXPECT_FALSE(Carrier->HasOwnKeys());
    EXPECT_EQ(Carrier->GetMaxFaderLayers(), 0);
    EXPECT_EQ(Carrier->GetKeyConfigLockState(1), 0u);
    EXPECT_EQ(Carrier->GetKeyList(), static_cast<IPXObjectVec*>(Carrier->GetKeys()));
    EXPECT_EQ(Carrier->GetKeys()->GetID(), 2u);
    EXPECT_EQ(std::u16string_view(Carrier->GetKeys()->GetContainerName()), u"Key");
    // An empty collector has mode 0; one over virtual keys mode 1.
    TPXObjectVec Empty(FindPXClassID("TVirtualKeysCarrier"), nullptr, 22, u"VIRTUALKEY", 0);
    TKeyCarrierCollector Nothing(nullptr, &Empty, 0);
    EXPECT_EQ(Nothing.GetCarrierMode(), 0);
    EXPECT_EQ(Nothing.GetCarrierPartID(), 0u);
    EXPECT_EQ(Device->GetKeyCarrierCollector()->AsKeyCarrier()->GetCarrierMode(), 1);
}

TEST_F(KeysTest, KeyIDTextsByMixerCount) {
    TVirtualKeysCarrier* Carrier = AddCarrier(3, 1);
    EXPECT_EQ(Carrier->GetKeyIDStr(Carrier->GetKeyByID(1), 0), Mixer(1)->GetName() + u".VKey 3");
    // A device with one mixer names no mixer.
    TBaseDevice* Single = AddDevice(13, 65);
    ASSERT_NE(Single->AddVirtualMixer(), nullptr);
    auto* Alone = dynamic_cast<TVirtualKeysCarrier*>(Single->GetVirtualKeys()->Add(InvalidIndex));
    ASSERT_NE(Alone, nullptr);
    Alone->SetID(3, sidQuiet);
    ASSERT_TRUE(Alone->SetMixerID(0));
    ASSERT_NE(Alone->InsertVKey(), nullptr);
    EXPECT_EQ(Alone->GetKeyIDStr(Alone->GetKeyByID(1), 0), u"VKey 3");
}

TEST_F(KeysTest, TFTViewAsCollector) {
    TPXObjectVec Controls(FindPXClassID("TPXObject"), nullptr, 5, u"Control", 0);
    for (bool Intention : {true, false}) {
        TTestView View(nullptr, &Controls, Intention);
        View.SetLabel(u"Start");
        EXPECT_EQ(View.GetCarrierMode(), Intention ? 1 : 2);
        EXPECT_EQ(View.GetCarrierPartID(), 4015u);
        EXPECT_EQ(View.GetDisplayName(), u"Start");
        TTestControl Control(nullptr, 12);
        TKey Key(&Control);
        EXPECT_EQ(View.GetKeyIDStr(&Key, 0), u"Start.Key 12");
    }
}

// ---- the virtual-keys carrier

TEST_F(KeysTest, VirtualCarrierHoldsOneKeyWithUndo) {
    TVirtualKeysCarrier* Carrier = AddCarrier(1, 0, false);
    TVirtualKeysCarrier Loose(nullptr, 1);
    EXPECT_EQ(std::u16string_view(Loose.GetElemName()), u"VIRTUALKEY");
    EXPECT_EQ(Loose.GetKeysProviderID()->GetLogicCount(), 1u);
    EXPECT_EQ(Carrier->GetKeysProviderID()->GetLogicCount(), 1u);
    EXPECT_EQ(Carrier->GetKeyCount(), 0u);
    EXPECT_EQ(Carrier->GetLabel(), u"");
    IKey* Made = nullptr;
    EXPECT_EQ(SavedBy(Carrier->GetKeys(), [&] { Made = Carrier->InsertVKey(); }), 1u);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->AsPXObject()->AsBlockObject()->GetID(), 1u);
    EXPECT_EQ(SavedBy(Carrier->GetKeys(), [&] { EXPECT_EQ(Carrier->InsertVKey(), nullptr); }), 0u);
    EXPECT_EQ(Carrier->GetOrInsertKey(1, 0), Made);
    EXPECT_EQ(Carrier->GetKeyByIndex(0), Made);
    EXPECT_EQ(Carrier->GetKeyByIndex(1), nullptr);
    // The further tests and counts.
    EXPECT_TRUE(Carrier->CanDeleteKey(Made));
    EXPECT_TRUE(Carrier->IsOwnKey(Made));
    EXPECT_FALSE(Carrier->InsertIndependentKey(2));
    EXPECT_FALSE(Carrier->DeleteIndependentKey(2));
    EXPECT_EQ(Carrier->RemoveKey(Made), 0);
    EXPECT_NE(Made, nullptr);
    // A function test: number 0 never, function 0 always.
    EXPECT_FALSE(Carrier->KeyFunctionAllowed(0, 5));
    EXPECT_TRUE(Carrier->KeyFunctionAllowed(1, 0));
    // A key of another carrier is not deleted, and no step is recorded.
    TVirtualKeysCarrier* Other = AddCarrier(2, 0);
    IKey* Foreign = Other->GetKeyByID(1);
    EXPECT_EQ(SavedBy(Carrier->GetKeys(), [&] { EXPECT_EQ(Carrier->DeleteKey(Foreign), 0); }), 0u);
    EXPECT_NE(Foreign, nullptr);
    EXPECT_EQ(Other->GetKeyCount(), 1u);
    IKey* Empty = nullptr;
    EXPECT_EQ(Carrier->DeleteKey(Empty), 0);
    EXPECT_EQ(SavedBy(Carrier->GetKeys(), [&] { EXPECT_EQ(Carrier->DeleteKey(Made), 1); }), 1u);
    EXPECT_EQ(Made, nullptr);
    EXPECT_EQ(Carrier->GetKeyCount(), 0u);
    // The probe of a function test leaves nothing behind.
    EXPECT_FALSE(Carrier->KeyFunctionAllowed(1, 5));
    EXPECT_EQ(Carrier->GetKeyCount(), 0u);
    EXPECT_EQ(Root->GetProjectKeys()->Size(), 1u);
}

TEST_F(KeysTest, VirtualCarrierDisplayNameAndCopy) {
    AddCarrier(1, 1);
    AddCarrier(2, 1);
    TVirtualKeysCarrier* Carrier = AddCarrier(7, 1);
    ASSERT_EQ(KeyOf(Carrier)->SetPropValue(u"Label", u"Talk"), 1);
    EXPECT_EQ(Carrier->GetDisplayName(), Mixer(1)->GetName() + u".VKey 3: Talk");
    EXPECT_EQ(Carrier->GetLabel(), u"Talk");
    EXPECT_EQ(KeyOf(Carrier)->GetDisplayName(), u"VK 1 " + Carrier->GetDisplayName() + u".Talk");

    TVirtualKeysCarrier* Copy = AddCarrier(8, 2);
    ASSERT_EQ(Carrier->SetPropValue<uint32_t>(u"AccessGroup", 3), 1);
    const uint16_t OwnBase = Copy->GetKeysProviderID()->GetLogicBase();
    EXPECT_EQ(Copy->CopyPropertiesFrom(Carrier), 1);
    EXPECT_EQ(Copy->GetMixerID(), 2);
    EXPECT_EQ(Copy->GetKeysProviderID()->GetLogicBase(), OwnBase);
    EXPECT_EQ(Copy->GetPropValue<uint32_t>(u"AccessGroup"), 3u);
    EXPECT_EQ(Copy->GetLabel(), u"Talk");
    EXPECT_EQ(Copy->CopyPropertiesFrom(nullptr), 0);
}

TEST_F(KeysTest, VirtualCarrierStream) {
    TVirtualKeysCarrier* Carrier = AddCarrier(3, 1);
    ASSERT_EQ(KeyOf(Carrier)->SetPropValue(u"Label", u"Talk"), 1);
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(*Carrier);
    std::string Text;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Text.push_back(static_cast<char>(Bytes[Index]));
    const size_t Trigger = Text.find("TriggerLogicID");
    const size_t Provider = Text.find("KeysProviderID");
    const size_t MixerID = Text.find("MixerID");
    const size_t Access = Text.find("AccessGroup");
    const size_t Keys = Text.find("<Keys>");
    ASSERT_NE(Keys, std::string::npos) << Text;
    EXPECT_TRUE(Trigger < Provider && Provider < MixerID && MixerID < Access && Access < Keys) << Text;
    EXPECT_EQ(Text.find("CarrierExtra"), std::string::npos) << "the class's own values do not travel";
    // Values only: no keys.
    const std::vector<uint8_t> Values = WriteObject<TXMLFilter>(*Carrier, 0x800);
    std::string ValuesText;
    for (size_t Index = 2; Index + 1 < Values.size(); Index += 2)
        ValuesText.push_back(static_cast<char>(Values[Index]));
    EXPECT_EQ(ValuesText.find("<Keys>"), std::string::npos);
    EXPECT_NE(ValuesText.find("AccessGroup"), std::string::npos);
    // Read back: the key and its label, and one address again.
    TVirtualKeysCarrier* Read = AddCarrier(4, 0, false);
    ASSERT_LT(ReadObject<TXMLFilter>(*Read, Bytes), bfrFirstError);
    EXPECT_EQ(Read->GetMixerID(), 1);
    EXPECT_EQ(Read->GetKeyCount(), 1u);
    EXPECT_EQ(Read->GetLabel(), u"Talk");
    EXPECT_EQ(Read->GetKeysProviderID()->GetLogicCount(), 1u);
}

// ---- the collectors

TEST_F(KeysTest, CollectorsCountAndFindByMixer) {
    TVirtualKeysCarrier* First = AddCarrier(1, 0);
    TVirtualKeysCarrier* Second = AddCarrier(2, 1);
    TVirtualKeysCarrier* Third = AddCarrier(3, 0);
    IKeyCarrier* OfMixer0 = Mixer(0)->GetMixerKeyCarrier();
    ASSERT_NE(OfMixer0, nullptr);
    EXPECT_EQ(OfMixer0->GetKeyCount(), 2u);
    EXPECT_EQ(OfMixer0->GetKeyByIndex(0), First->GetKeyByID(1));
    EXPECT_EQ(OfMixer0->GetKeyByIndex(1), Third->GetKeyByID(1));
    EXPECT_EQ(OfMixer0->GetKeyByIndex(2), nullptr);
    EXPECT_EQ(OfMixer0->GetIndexOfKey(Third->GetKeyByID(1)), 1);
    EXPECT_EQ(OfMixer0->GetIndexOfKey(Second->GetKeyByID(1)), -1) << "another mixer's key";
    EXPECT_EQ(OfMixer0->GetIndexOfKey(nullptr), -1);
    EXPECT_EQ(OfMixer0->GetOrInsertKey(3, 0), Third->GetKeyByID(1));
    EXPECT_EQ(OfMixer0->GetOrInsertKey(9, 0), nullptr);
    IKeyCarrierCollector* OfDevice = Device->GetKeyCarrierCollector();
    ASSERT_NE(OfDevice, nullptr);
    EXPECT_EQ(OfDevice->AsKeyCarrier()->GetKeyCount(), 3u);
    EXPECT_EQ(OfDevice->AsKeyCarrier()->GetKeyByIndex(1), Second->GetKeyByID(1));
    EXPECT_EQ(OfDevice->GetSourceVector(), static_cast<IBOBaseVector*>(VirtualKeys()));
    // The redirector shows the same list by mixer.
    auto* Collector = dynamic_cast<IKeyCarrierCollector*>(OfMixer0);
    ASSERT_NE(Collector, nullptr);
    EXPECT_EQ(Collector->AsRedirector()->Count(), 2u);
    EXPECT_EQ(dynamic_cast<TKeyCarrierCollector*>(OfMixer0)->GetVirtualMixer(), Device->GetVirtualMixer(0));
    EXPECT_EQ(dynamic_cast<TKeyCarrierCollector*>(OfMixer0)->GetMixerID(), 255);
}

TEST_F(KeysTest, CollectorInsertsCarriersBelowTheLimit) {
    IKeyCarrierCollector* Collector = dynamic_cast<IKeyCarrierCollector*>(Mixer(1)->GetMixerKeyCarrier());
    ASSERT_NE(Collector, nullptr);
    AddCarrier(1, 0);
    AddCarrier(2, 0);
    IKeyCarrier* Made = nullptr;
    EXPECT_EQ(SavedBy(VirtualKeys(), [&] { Made = Collector->InsertVKeyCarrier(); }), 1u);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->AsPXObject()->AsBlockObject()->GetID(), 3u);
    EXPECT_EQ(dynamic_cast<TVirtualKeysCarrier*>(Made)->GetMixerID(), 1);
    // IDs 1, 2 and 4: the highest has reached the limit, so the lowest free one is taken.
    Made->AsPXObject()->AsBlockObject()->SetID(4, sidQuiet);
    IKeyCarrier* Next = Device->GetKeyCarrierCollector()->InsertVKeyCarrier();
    ASSERT_NE(Next, nullptr);
    EXPECT_EQ(Next->AsPXObject()->AsBlockObject()->GetID(), 3u);
    EXPECT_EQ(dynamic_cast<TVirtualKeysCarrier*>(Next)->GetMixerID(), 0) << "the device's collector: mixer 0";
    // Four carriers: refused, and no step recorded.
    EXPECT_EQ(SavedBy(VirtualKeys(), [&] { EXPECT_EQ(Collector->InsertVKeyCarrier(), nullptr); }), 0u);
    EXPECT_EQ(VirtualKeys()->Size(), 4u);
    // No limit at all: nothing is inserted.
    Table.Values.erase(u"RESOURCE.MAX_VIRTUAL_KEYS");
    VirtualKeys()->Delete(VirtualKeys()->GetByIndex(3));
    EXPECT_EQ(Collector->InsertVKeyCarrier(), nullptr);
}

TEST_F(KeysTest, CollectorDeletesWholeCarriers) {
    AddCarrier(1, 0);
    TVirtualKeysCarrier* Second = AddCarrier(2, 0);
    IKeyCarrier* Collector = Mixer(0)->GetMixerKeyCarrier();
    IKey* Key = Second->GetKeyByID(1);
    EXPECT_EQ(SavedBy(VirtualKeys(), [&] { EXPECT_EQ(Collector->DeleteKey(Key), 1); }), 1u);
    EXPECT_EQ(Key, nullptr);
    EXPECT_EQ(VirtualKeys()->Size(), 1u);
    EXPECT_EQ(Collector->GetKeyCount(), 1u);
    IKey* None = nullptr;
    EXPECT_EQ(Collector->DeleteKey(None), 0);
    // A key whose carrier is not in the source: nothing goes, no step.
    TVirtualKeysCarrier Outside(nullptr, 5);
    IKey* Foreign = Outside.InsertVKey();
    ASSERT_NE(Foreign, nullptr);
    EXPECT_EQ(SavedBy(VirtualKeys(), [&] { EXPECT_EQ(Collector->DeleteKey(Foreign), 0); }), 0u);
    EXPECT_EQ(Outside.GetKeyCount(), 1u);
    EXPECT_EQ(VirtualKeys()->Size(), 1u);
}

TEST_F(KeysTest, DevicesAndMixersWithVirtualKeysGoInAnyOrder) {
    AddCarrier(1, 0);
    AddCarrier(2, 1);
    // A mixer deleted before its device, then the device with its list and collector.
    Device->GetVirtualMixers()->Delete(Device->GetVirtualMixers()->GetByIndex(1));
    EXPECT_EQ(Device->GetKeyCarrierCollector()->AsKeyCarrier()->GetKeyCount(), 2u);
    TBaseDevice* Second = AddDevice(13, 66);
    ASSERT_NE(Second->AddVirtualMixer(), nullptr);
    auto* Carrier = dynamic_cast<TVirtualKeysCarrier*>(Second->GetVirtualKeys()->Add(InvalidIndex));
    ASSERT_NE(Carrier, nullptr);
    ASSERT_NE(Carrier->InsertVKey(), nullptr);
    Root.reset();
    // A list that goes before its collector: the collector's end touches nothing of it.
    auto List = std::make_unique<TPXObjectVec>(FindPXClassID("TVirtualKeysCarrier"), nullptr, 22, u"VIRTUALKEY", 0);
    List->Add(InvalidIndex);
    auto Collector = std::make_unique<TKeyCarrierCollector>(nullptr, List.get(), 0);
    EXPECT_EQ(Collector->GetKeyCount(), 0u);
    List.reset();
    Collector.reset();
}

} // namespace

} // namespace keycarriertests
