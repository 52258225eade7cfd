// Input pools and switchable inserts: their streams, labels, copies and ids.
#include "VAQPXData/Project/tests/Audio/AudioObjectTestSupport.h"

#include "VAQData/Identifiers/IDScheme.h"

#include <gtest/gtest.h>

#include <set>

namespace poolinserttests {

namespace {

using namespace audioobjtest;

class InputPools : public AudioObjectTest {};

TEST_F(InputPools, APoolStreamsItsLabelAloneAndKeepsItExactly) {
    TInputPool* Pool = Device->AddPool();
    ASSERT_NE(Pool, nullptr);
    EXPECT_EQ(Pool->GetTypeTag(), u"Pool");
    EXPECT_FALSE(Pool->HasProperty(u"Label"));
    const UnicodeString Hundred = UnicodeString(99, u'p') + u"\u00e9";
    Pool->SetLabel(Hundred);
    EXPECT_EQ(Pool->GetLabel(), Hundred);
    Pool->SetLabel(Hundred + u"x");
    EXPECT_EQ(Pool->GetLabel(), Hundred);

    const std::vector<uint8_t> Bytes = AudioObjectBytes(*Pool);
    TInputPool* Copy = Device->AddPool();
    ASSERT_LT(ReadAudioObjectBytes(*Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy->GetLabel(), Hundred);
    EXPECT_EQ(AudioObjectBytes(*Copy), Bytes);
    EXPECT_EQ(AudioObjectBytes(*Pool, bffValuesOnly), Bytes);

    for (bool XML : {true, false}) {
        SCOPED_TRACE(XML ? "XML" : "JSON");
        const std::string Text = AudioObjectText(*Pool, XML);
        EXPECT_NE(Narrow(Text).find("Label"), std::string::npos);
        EXPECT_EQ(Narrow(Text).find("Values"), std::string::npos) << Narrow(Text);
        TInputPool* FromText = Device->AddPool();
        ASSERT_LT(ReadAudioObjectText(*FromText, Text, XML), bfrFirstError);
        EXPECT_EQ(FromText->GetLabel(), Hundred);
    }
}

TEST_F(InputPools, CopiesComeFromPoolsOnly) {
    TInputPool* Pool = Device->AddPool();
    Pool->SetLabel(u"Strings");
    TInputPool* Other = Device->AddPool();
    Other->SetLabel(u"Brass");
    EXPECT_EQ(Pool->CopyPropertiesFrom(Device->AddChain()), 0);
    EXPECT_EQ(Pool->GetLabel(), u"Strings");
    EXPECT_EQ(Pool->CopyPropertiesFrom(Other), 1);
    EXPECT_EQ(Pool->GetLabel(), u"Brass");
}

TEST_F(InputPools, FifteenPoolsTakeTheIdsAndASixteenthGetsNone) {
    std::vector<TInputPool*> Pools;
    for (int Index = 0; Index < 16; ++Index) {
        Pools.push_back(Device->AddPool());
        Pools.back()->AssignIDs();
    }
    std::set<uint32_t> IDs;
    for (int Index = 0; Index < 15; ++Index)
        IDs.insert(Pools[Index]->GetItemIDProvider()->GetID());
    EXPECT_EQ(IDs, (std::set<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(Pools[15]->GetItemIDProvider()->GetID(), 0u);

    // An empty reference to a pool shows "(No Pool)".
    TPXObject Holder(Project.get(), 90, false, 0);
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Pool", ttyp(UnicodeString(u"PX5_INPUTPOOL"), &Holder, static_cast<IVAQPropertyManager*>(&Holder)))};
    Holder.AddProperties(Props);
    EXPECT_EQ(Holder.GetPropText(u"Pool", nullptr, u"?"), u"(No Pool)");
    Pools[3]->ReleaseIDs();
    // Once that pool is gone, the one that had none takes an id.
    Device->InputPools->Delete(Pools[3]);
    Pools[15]->AssignIDs();
    const uint32_t Taken = Pools[15]->GetItemIDProvider()->GetID();
    EXPECT_GE(Taken, 1u);
    EXPECT_LE(Taken, 15u);
}

// ---- switchable inserts

class SwitchInserts : public AudioObjectTest {};

TEST_F(SwitchInserts, AnInsertStreamsValuesThenItsProviders) {
    TSwitchInsert* Insert = Device->AddInsert();
    ASSERT_NE(Insert, nullptr);
    EXPECT_EQ(Insert->GetTypeTag(), u"SI");
    Insert->SetLabel(UnicodeString(100, u'i'));
    Insert->AssignIDs();

    const std::vector<uint8_t> Bytes = AudioObjectBytes(*Insert);
    TSwitchInsert* Copy = Device->AddInsert();
    ASSERT_LT(ReadAudioObjectBytes(*Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy->GetLabel(), UnicodeString(100, u'i'));
    EXPECT_EQ(Copy->GetAudioIDProviderCount(), 1u);
    EXPECT_EQ(AudioObjectBytes(*Copy), Bytes);

    for (bool XML : {true, false}) {
        SCOPED_TRACE(XML ? "XML" : "JSON");
        const std::string Text = AudioObjectText(*Insert, XML);
        EXPECT_TRUE(InOrder(Text, {"Values", "Label", "Source", "SelectorID", "APIDs"})) << Narrow(Text);
        TSwitchInsert* FromText = Device->AddInsert();
        ASSERT_LT(ReadAudioObjectText(*FromText, Text, XML), bfrFirstError);
        EXPECT_EQ(AudioObjectText(*FromText, XML), Text);
        EXPECT_EQ(Narrow(AudioObjectText(*Insert, XML, bffValuesOnly)).find("APIDs"), std::string::npos);
    }
    // The selector travels in binary32.
    Insert->SetPropValue(u"SelectorID", uint32_t{3});
    const std::vector<uint8_t> WithSelector = AudioObjectBytes(*Insert);
    ASSERT_LT(ReadAudioObjectBytes(*Copy, WithSelector), bfrFirstError);
    EXPECT_EQ(AudioObjectBytes(*Copy), WithSelector);
}

TEST_F(SwitchInserts, AssignIDsMakesOneSignalAndReleaseIDsTakesItAway) {
    TSwitchInsert* Insert = Device->AddInsert();
    Insert->AssignIDs();
    IItemIDProvider* Item = Insert->GetItemIDProvider();
    ASSERT_NE(Item, nullptr);
    EXPECT_LE(Item->GetID(), 15u);
    ASSERT_EQ(Insert->GetAudioIDProviderCount(), 1u);
    auto* Provider = dynamic_cast<TAudioIDProvider*>(Insert->GetAudioIDProviderAt(0));
    ASSERT_NE(Provider, nullptr);
    EXPECT_EQ(Provider->GetType(), 18u);
    EXPECT_EQ(Provider->GetFormat(), 1u);
    EXPECT_EQ(Provider->GetSize(), 2u);
    EXPECT_FALSE(Provider->IsOutput());

    TSwitchInsert* Second = Device->AddInsert();
    Second->AssignIDs();
    EXPECT_NE(Second->GetItemIDProvider()->GetID(), Item->GetID());

    const uint32_t Offered = Insert->GetAudioID(0, 0)->GetAudioIDValue();
    Insert->ReleaseIDs();
    EXPECT_EQ(Insert->GetAudioIDProviderCount(), 0u);
    EXPECT_EQ(Device->Register.FindProviderOf(Offered), nullptr);
    EXPECT_EQ(Insert->GetID(), 0u);
}

TEST_F(SwitchInserts, ACopyTakesTheSourceAlsoFromAnotherDevice) {
    TFixedProc* Offering = Device->AddChain();
    Offering->AssignIDs();
    TSwitchInsert* Source = Device->AddInsert();
    Source->SetLabel(u"Comp");
    Source->SetPropValue(u"SelectorID", uint32_t{5});
    Source->GetSource().SetValue(Offering->GetAudioID(0, 0)->GetAudioIDValue());

    TAudioDeviceDouble* Second = AddDevice(2);
    TSwitchInsert* Target = Second->AddInsert();
    EXPECT_EQ(Target->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Target->GetLabel(), u"Comp");
    EXPECT_EQ(Target->GetSource().GetAudioIDValue(), Source->GetSource().GetAudioIDValue());
    EXPECT_EQ(Target->GetPropText(u"SelectorID", nullptr, u""), Source->GetPropText(u"SelectorID", nullptr, u""));

    TSwitchInsert* Untouched = Second->AddInsert();
    Untouched->SetLabel(u"Keep");
    EXPECT_EQ(Untouched->CopyPropertiesFrom(Offering), 0);
    EXPECT_EQ(Untouched->GetLabel(), u"Keep");
}

} // namespace

} // namespace poolinserttests
