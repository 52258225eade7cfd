// Bad stored input of virtual keys: two keys in one carrier, two keys with one ID, odd key IDs, a mixer that does not
// exist, a provider base at the top, and a device list ten times its limit.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Ids/LogicProviderID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace keybadinputtests {

namespace {

using namespace keystest;

// The carrier written with keys of the IDs in its list, as a stored carrier could hold them.
std::vector<uint8_t> CarrierWithKeys(TVirtualKeysCarrier& Carrier, std::initializer_list<uint32_t> IDs) {
    for (uint32_t ID : IDs) {
        IBlockObject* Key = Carrier.GetKeys()->Add(InvalidIndex);
        EXPECT_NE(Key, nullptr);
        if (Key != nullptr)
            Key->SetID(ID, sidQuiet);
    }
    return WriteObject<TBinaryFilter32>(Carrier);
}

TEST_F(KeysTest, StoredCarriersWithOddKeysLoadAsTheyAre) {
    const struct {
        std::initializer_list<uint32_t> IDs;
        uint32_t Count;
    } Rows[] = {{{1, 2}, 2}, {{1, 1}, 2}, {{0}, 1}, {{65535}, 1}};
    uint32_t Number = 10;
    for (const auto& Row : Rows) {
        TVirtualKeysCarrier* Source = AddCarrier(Number++, 0, false);
        const std::vector<uint8_t> Bytes = CarrierWithKeys(*Source, Row.IDs);
        TVirtualKeysCarrier* Read = AddCarrier(Number++, 0, false);
        ASSERT_LT(ReadObject<TBinaryFilter32>(*Read, Bytes), bfrFirstError);
        EXPECT_EQ(Read->GetKeyCount(), Row.Count);
        EXPECT_EQ(Read->InsertVKey(), nullptr) << "a carrier with a key takes no other";
        const uint32_t First = *Row.IDs.begin();
        EXPECT_EQ(Read->GetKeyByID(First), Read->GetKeyByIndex(0)) << "the first of one ID";
        EXPECT_FALSE(Read->KeyFunctionAllowed(0, 3));
        for (uint32_t Index = 0; Index < Read->GetKeyCount(); ++Index) {
            auto* Key = dynamic_cast<TKey*>(Read->GetKeyByIndex(Index));
            ASSERT_NE(Key, nullptr);
            EXPECT_EQ(Key->GetKeyType(), 11u);
            EXPECT_FALSE(Key->GetLabel().empty());
        }
    }
    // The collectors count every key they find.
    EXPECT_EQ(Device->GetKeyCarrierCollector()->AsKeyCarrier()->GetKeyCount(), 12u);
}

TEST_F(KeysTest, AMixerThatDoesNotExistAndAProviderAtTheTop) {
    TVirtualKeysCarrier* Carrier = AddCarrier(3, 0);
    ASSERT_TRUE(Carrier->SetMixerID(200));
    Carrier->GetKeysProviderID()->SetBase(0xFFFF, false, false);
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*Carrier);
    TVirtualKeysCarrier* Read = AddCarrier(4, 0, false);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Read, Bytes), bfrFirstError);
    EXPECT_EQ(Read->GetMixerID(), 200);
    EXPECT_EQ(Read->GetVirtualMixer(), nullptr);
    EXPECT_EQ(Read->GetKeysProviderID()->GetLogicCount(), 1u);
    EXPECT_EQ(Read->GetKeyIDStr(Read->GetKeyByID(1), 0), u"VKey 3") << "the stored ID";
    EXPECT_EQ(Read->GetDisplayName().rfind(u"VKey ", 0), 0u);
    auto* Key = dynamic_cast<TKey*>(Read->GetKeyByID(1));
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(Key->GetVirtualMixer(), nullptr);
    // No mixer's collector shows it; the device's does.
    for (uint8_t Number = 0; Number < 3; ++Number)
        EXPECT_EQ(Mixer(Number)->GetMixerKeyCarrier()->GetIndexOfKey(Key), -1) << int(Number);
    EXPECT_EQ(Device->GetKeyCarrierCollector()->AsKeyCarrier()->GetIndexOfKey(Key), 1);
}

// The bytes with every UTF-16 copy of the text replaced by the other text.
std::vector<uint8_t> Replaced(const std::vector<uint8_t>& Bytes, std::u16string_view Text, std::u16string_view By) {
    std::u16string Xml(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
    for (size_t At = Xml.find(Text); At != std::u16string::npos; At = Xml.find(Text, At + By.size()))
        Xml.replace(At, Text.size(), By);
    std::vector<uint8_t> Out(Xml.size() * 2);
    std::memcpy(Out.data(), Xml.data(), Out.size());
    return Out;
}

TEST_F(KeysTest, AStoredKeyOfAClassTheDatabaseLacks) {
    TVirtualKeysCarrier* Source = AddCarrier(3, 0);
    TKey* Key = KeyOf(Source);
    ASSERT_NE(Key, nullptr);
    ASSERT_EQ(Key->SetPropValue(u"Label", u"Talk"), 1);
    const std::vector<uint8_t> Bytes =
        Replaced(WriteObject<TXMLFilter>(*Source), u"KEYFUNCTION.NOFCT", u"KEYFUNCTION.GONE");
    TVirtualKeysCarrier* Read = AddCarrier(4, 0, false);
    // It loads: the key keeps the name of its class, so a database that has it gives the key its settings again.
    ASSERT_LT(ReadObject<TXMLFilter>(*Read, Bytes), bfrFirstError);
    ASSERT_EQ(Read->GetKeyCount(), 1u);
    auto* Loaded = dynamic_cast<TKey*>(Read->GetKeyByIndex(0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->GetXMLClassLabel(), u"KEYFUNCTION.GONE");
    EXPECT_EQ(Loaded->GetKeyType(), 11u);
    EXPECT_EQ(Loaded->GetLabel(), u"(VK 3)") << "no class, no label; the stored carrier ID";
    EXPECT_EQ(Loaded->GetFunctionID(), 0u);
    const std::vector<uint8_t> Again = WriteObject<TXMLFilter>(*Read);
    EXPECT_NE(std::u16string_view(reinterpret_cast<const char16_t*>(Again.data()), Again.size() / 2)
                  .find(u"KEYFUNCTION.GONE"),
              std::u16string_view::npos);
}

// The binary bytes with every copy of the 8-bit text replaced by another of its length.
std::vector<uint8_t> ReplacedBytes(std::vector<uint8_t> Bytes, std::string_view Text, std::string_view By) {
    EXPECT_EQ(Text.size(), By.size());
    const auto Matches = [&](size_t At) { return std::memcmp(Bytes.data() + At, Text.data(), Text.size()) == 0; };
    uint32_t Count = 0;
    for (size_t At = 0; At + Text.size() <= Bytes.size(); ++At)
        if (Matches(At)) {
            std::memcpy(Bytes.data() + At, By.data(), By.size());
            ++Count;
        }
    EXPECT_GT(Count, 0u);
    return Bytes;
}

TEST_F(KeysTest, AKeyOfAClassTheDatabaseLacksWritesBackEveryStoredValue) {
    TVirtualKeysCarrier* Source = AddCarrier(3, 0);
    TKey* Key = KeyOf(Source);
    ASSERT_NE(Key, nullptr);
    ASSERT_EQ(Key->SetPropValue(u"Label", u"Talk back"), 1);
    ASSERT_EQ(Key->SetPropValue<uint32_t>(u"AuthGroups", 5), 1);
    const std::vector<uint8_t> Stored =
        ReplacedBytes(WriteObject<TBinaryFilter32>(*Source), "KEYFUNCTION.NOFCT", "KEYFUNCTION.GONE!");
    TVirtualKeysCarrier* Read = AddCarrier(3, 0, false);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Read, Stored), bfrFirstError);
    auto* Loaded = dynamic_cast<TKey*>(Read->GetKeyByIndex(0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->GetXMLClassLabel(), u"KEYFUNCTION.GONE!");
    EXPECT_GT(Loaded->GetKeptGroupsSize(), 0);
    // Read and written again: the same bytes, the label and the groups among them; a second round keeps them too.
    const std::vector<uint8_t> Again = WriteObject<TBinaryFilter32>(*Read);
    EXPECT_EQ(Again, Stored);
    TVirtualKeysCarrier* Second = AddCarrier(3, 0, false);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Second, Again), bfrFirstError);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*Second), Stored);
    // The class found again gives the key its values from the same bytes.
    TVirtualKeysCarrier* Back = AddCarrier(3, 0, false);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Back, ReplacedBytes(Again, "KEYFUNCTION.GONE!", "KEYFUNCTION.NOFCT")),
              bfrFirstError);
    auto* Found = dynamic_cast<TKey*>(Back->GetKeyByIndex(0));
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->GetLabel(), u"Talk back");
    EXPECT_EQ(Found->GetPropValue<uint32_t>(u"AuthGroups"), 5u);
    EXPECT_EQ(Found->GetKeptGroupsSize(), 0);
    // A class chosen for the key drops what was kept: its own properties are written.
    Loaded->SetXMLClass(u"KEYFUNCTION.NOFCT");
    EXPECT_EQ(Loaded->GetKeptGroupsSize(), 0);
}

// The bytes without the first element of the name (matched without regard to case), its content included.
std::vector<uint8_t> WithoutElement(const std::vector<uint8_t>& Bytes, std::u16string_view Name) {
    std::u16string Xml(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
    std::u16string Upper = Xml;
    for (char16_t& C : Upper)
        if (C >= u'a' && C <= u'z')
            C = static_cast<char16_t>(C - 32);
    const size_t Start = Upper.find(u"<" + std::u16string(Name));
    EXPECT_NE(Start, std::u16string::npos);
    if (Start == std::u16string::npos)
        return Bytes;
    const size_t Open = Upper.find(u'>', Start);
    size_t End = Open + 1;
    if (Upper[Open - 1] != u'/')
        End = Upper.find(u">", Upper.find(u"</" + std::u16string(Name), Open)) + 1;
    Xml.erase(Start, End - Start);
    std::vector<uint8_t> Out(Xml.size() * 2);
    std::memcpy(Out.data(), Xml.data(), Out.size());
    return Out;
}

TEST_F(KeysTest, AStoredKeyWithoutAValueKeepsTheValuesAfterIt) {
    TVirtualKeysCarrier* Source = AddCarrier(3, 0);
    TKey* Key = KeyOf(Source);
    ASSERT_NE(Key, nullptr);
    ASSERT_EQ(Key->SetPropValue(u"Label", u"Talk"), 1);
    ASSERT_EQ(Key->SetPropValue<uint32_t>(u"AuthGroups", 5), 1);
    const std::vector<uint8_t> Full = WriteObject<TXMLFilter>(*Source);
    // The first declared value left out, and a value in the middle left out.
    for (const char16_t* Missing : {u"FUNCTIONID", u"LABEL"}) {
        TVirtualKeysCarrier* Read = AddCarrier(4, 0, false);
        ASSERT_LT(ReadObject<TXMLFilter>(*Read, WithoutElement(Full, Missing)), bfrFirstError)
            << UnicodeString(Missing).ToUtf8();
        ASSERT_EQ(Read->GetKeyCount(), 1u);
        auto* Loaded = dynamic_cast<TKey*>(Read->GetKeyByIndex(0));
        ASSERT_NE(Loaded, nullptr);
        EXPECT_EQ(Loaded->GetFunctionID(), 0u) << UnicodeString(Missing).ToUtf8();
        EXPECT_EQ(Loaded->GetPropValue<uint32_t>(u"AuthGroups"), 5u) << UnicodeString(Missing).ToUtf8();
        if (std::u16string_view(Missing) != u"LABEL") {
            EXPECT_EQ(Loaded->ReadPropValue(u"Label", false).AsString(), u"Talk") << UnicodeString(Missing).ToUtf8();
        }
        VirtualKeys()->Remove(VirtualKeys()->Size() - 1);
    }
}

TEST_F(KeysTest, ManyCarriersBeyondTheLimitLoadButTakeNoMore) {
    Table.Values[u"RESOURCE.MAX_VIRTUAL_KEYS"] = 100;
    // Ten times the limit: each carrier costs about a millisecond in a debug build, so the count stays small.
    constexpr uint32_t Count = 1000;
    TPXObjectVec* List = VirtualKeys();
    for (uint32_t ID = 1; ID <= Count; ++ID)
        List->Add(InvalidIndex)->SetID(ID, sidQuiet);
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*List);
    List->DeleteAll();
    ASSERT_LT(ReadObject<TBinaryFilter32>(*List, Bytes), bfrFirstError);
    EXPECT_EQ(List->Size(), Count);
    EXPECT_EQ(Device->GetKeyCarrierCollector()->InsertVKeyCarrier(), nullptr);
    EXPECT_EQ(Mixer(0)->GetMixerKeyCarrier()->GetKeyCount(), 0u);
    EXPECT_EQ(List->Size(), Count);
}

} // namespace

} // namespace keybadinputtests
