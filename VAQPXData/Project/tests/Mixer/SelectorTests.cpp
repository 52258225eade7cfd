// Tests of selectors and selector source lists: their numbers, streams, texts, the entry's first-source rule, the
// searches of a list and the copies.
#include "VAQPXData/Project/tests/Mixer/BusTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Ids/AudioIDProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selectortests {

namespace {

using namespace bustest;

bool Contains(const std::string& Text, const char* Part) {
    return Text.find(Part) != std::string::npos;
}

// The object written as XML, narrowed (UTF-16 without the byte-order mark).
std::string XMLText(IBlockObject& Object, uint32_t Flags = 0) {
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(Object, Flags);
    std::string Narrow;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Narrow.push_back(static_cast<char>(Bytes[Index]));
    return Narrow;
}

class Selectors : public BusTest {
protected:
    IItemIDProvider* Registered(const char16_t* Scheme, uint32_t Number) {
        const unsigned Value = Number;
        return Root->AsIR()->FindProviderID(FindNamedIDScheme(Scheme), nullptr, &Value);
    }
    // Elements of the list with the ids, then one more whose number InitProvidedIDs takes.
    template <class T>
    uint32_t NumberAfter(IBOBaseVector* List, const std::vector<uint32_t>& IDs) {
        while (List->Size() > 0)
            List->Delete(List->GetByIndex(0));
        for (uint32_t ID : IDs)
            Made<T>(List)->SetID(ID, sidQuiet);
        T* Fresh = Made<T>(List);
        Fresh->InitProvidedIDs();
        return Fresh->GetID();
    }
};

// ---- numbers

TEST_F(Selectors, NumbersFollowTheHighestAndWrapToTheLowestFree) {
    struct TCase {
        std::vector<uint32_t> IDs;
        uint32_t Expected;
    };
    const TCase ListCases[] = {{{1, 4}, 5}, {{1, 2, 20}, 3}, {{}, 1}, {{2, 3}, 4}};
    for (const TCase& Case : ListCases)
        EXPECT_EQ(NumberAfter<TSelSourceList>(Audio->GetSelSourceLists(), Case.IDs), Case.Expected);
    const TCase SelectorCases[] = {{{1, 4}, 5}, {{1, 300}, 2}, {{}, 1}, {{299}, 300}};
    for (const TCase& Case : SelectorCases)
        EXPECT_EQ(NumberAfter<TSelector>(Audio->GetSelectors(), Case.IDs), Case.Expected);
}

TEST_F(Selectors, ASecondNumberLeavesOneRegistration) {
    TSelSourceList* List = AddList();
    List->InitProvidedIDs();
    ASSERT_EQ(List->GetID(), 1u);
    EXPECT_EQ(Registered(u"Selector Source List", 1), List->GetItemIDProvider());
    // Taken anew: the list is itself the highest, so it moves on.
    List->InitProvidedIDs();
    EXPECT_EQ(List->GetID(), 2u);
    EXPECT_EQ(Registered(u"Selector Source List", 1), nullptr);
    EXPECT_EQ(Registered(u"Selector Source List", 2), List->GetItemIDProvider());

    TSelector* Selector = AddSelector();
    Selector->InitProvidedIDs();
    const uint32_t First = Selector->GetID();
    Selector->InitProvidedIDs();
    EXPECT_EQ(Registered(u"Selector", First), nullptr);
    EXPECT_EQ(Registered(u"Selector", Selector->GetID()), Selector->GetItemIDProvider());
    EXPECT_EQ(Selector->GetAudioIDProviderCount(), 2u) << "the providers are replaced, not added";
    Selector->ReleaseProvidedIDs();
    EXPECT_EQ(Selector->GetAudioIDProviderCount(), 0u);
    EXPECT_EQ(Registered(u"Selector", Selector->GetID()), nullptr);
}

// ---- source lists and their entries

TEST_F(Selectors, ListAndEntryStreamTheirValuesAndKeepEntryIDs) {
    TSelSourceList* List = AddList();
    EXPECT_EQ(List->GetTypeTag(), u"RS");
    EXPECT_EQ(List->GetEditFlags(), 1u);
    List->SetLabel(u"Lines");
    TSelSource* Three = AddEntry(*List);
    Three->SetID(3, sidQuiet);
    Three->SetLabel(u"A");
    TSelSource* Seven = AddEntry(*List);
    Seven->SetID(7, sidQuiet);
    ASSERT_EQ(Set(*Seven, u"Pagebreak", 1), 1);
    EXPECT_EQ(Seven->GetTypeTag(), u"RI");
    EXPECT_EQ(Seven->GetEditFlags(), 1u);

    const std::string Text = XMLText(*List);
    EXPECT_TRUE(Contains(Text, "ObjectLabel"));
    EXPECT_TRUE(Contains(Text, "SelSources"));
    EXPECT_LT(Text.find("ObjectLabel"), Text.find("SelSources"));
    for (const char* Name : {"Label", "SourceLeft", "SourceRight", "Pagebreak"})
        EXPECT_TRUE(Contains(Text, Name)) << Name;
    EXPECT_FALSE(Contains(XMLText(*List, bffValuesOnly), "SelSources"));

    for (auto Write : {&WriteObject<TBinaryFilter32>, &WriteObject<TXMLFilter>, &WriteObject<TJSONFilter>}) {
        const std::vector<uint8_t> Bytes = Write(*List, 0);
        auto* Copy = AddList();
        const int16_t Code = Write == &WriteObject<TBinaryFilter32> ? ReadObject<TBinaryFilter32>(*Copy, Bytes)
                             : Write == &WriteObject<TXMLFilter>    ? ReadObject<TXMLFilter>(*Copy, Bytes)
                                                                    : ReadObject<TJSONFilter>(*Copy, Bytes);
        ASSERT_LT(Code, bfrFirstError);
        EXPECT_EQ(Copy->GetLabel(), u"Lines");
        ASSERT_EQ(Copy->Entries().Size(), 2u);
        EXPECT_EQ(Copy->Entries().GetByIndex(0)->GetID(), 3u);
        EXPECT_EQ(Copy->Entries().GetByIndex(1)->GetID(), 7u);
        auto* ReadSeven = dynamic_cast<TSelSource*>(Copy->Entries().GetByIndex(1));
        ASSERT_NE(ReadSeven, nullptr);
        EXPECT_TRUE(ReadSeven->IsPagebreak());
    }
}

TEST_F(Selectors, EntryDisplayNameGoesThroughItsList) {
    TSelSourceList* List = AddList();
    List->InitProvidedIDs();
    List->SetLabel(u"Lines");
    TSelSource* Entry = AddEntry(*List);
    Entry->SetLabel(u"CD");
    EXPECT_EQ(Entry->GetDisplayName(), List->GetDisplayName() + u".CD");
    EXPECT_EQ(Entry->GetDisplayName(), u"RS 1 Lines.CD");
    TSelSource Loose(nullptr);
    Loose.SetLabel(u"Tape");
    EXPECT_EQ(Loose.GetDisplayName(), u"Tape");
}

// The first source of an empty entry, by the format of its range.
TEST_F(Selectors, FirstLeftSourceFillsTheRightSourceAndTheLabel) {
    TFaderChTestRange& Stereo = AddRange(2, 1, 0x100);
    TFaderChTestRange& Mono = AddRange(2, 0, 0x200);
    TFaderChTestRange& Surround = AddRange(2, 2, 0x300);
    TSelSourceList* List = AddList();

    TSelSource* FromStereo = AddEntry(*List);
    ASSERT_EQ(SetAudio(*FromStereo, u"SourceLeft", Stereo.ValueOf(0)), 1);
    EXPECT_EQ(FromStereo->GetSourceRightValue(), Stereo.ValueOf(1));
    const UnicodeString StereoText = FromStereo->GetSourceLeft().GetText(false, false, false, false);
    EXPECT_EQ(FromStereo->GetLabel(), StereoText.substr(0, 16));
    EXPECT_FALSE(FromStereo->GetLabel().empty());

    TSelSource* FromMono = AddEntry(*List);
    ASSERT_EQ(SetAudio(*FromMono, u"SourceLeft", Mono.ValueOf(3)), 1);
    EXPECT_EQ(FromMono->GetSourceRightValue(), Mono.ValueOf(3));
    EXPECT_EQ(FromMono->GetLabel(), FromMono->GetSourceLeft().GetText(false, true, false, false).substr(0, 16));

    TSelSource* FromSurround = AddEntry(*List);
    ASSERT_EQ(SetAudio(*FromSurround, u"SourceLeft", Surround.ValueOf(0)), 1);
    EXPECT_EQ(FromSurround->GetSourceRightValue(), 0u) << "other formats leave the right source";
    EXPECT_FALSE(FromSurround->GetLabel().empty());

    // A second source changes nothing else.
    ASSERT_EQ(SetAudio(*FromStereo, u"SourceLeft", Mono.ValueOf(1)), 1);
    EXPECT_EQ(FromStereo->GetSourceRightValue(), Stereo.ValueOf(1));
    EXPECT_EQ(FromStereo->GetLabel(), StereoText.substr(0, 16));

    TSelSource* Labelled = AddEntry(*List);
    Labelled->SetLabel(u"Mine");
    ASSERT_EQ(SetAudio(*Labelled, u"SourceLeft", Mono.ValueOf(2)), 1);
    EXPECT_EQ(Labelled->GetLabel(), u"Mine");
    EXPECT_EQ(Labelled->GetSourceRightValue(), Mono.ValueOf(2));
}

TEST_F(Selectors, SearchesFindTheEntryOfASourceOrPair) {
    TFaderChTestRange& Stereo = AddRange(2, 1, 0x100);
    TFaderChTestRange& Mono = AddRange(2, 0, 0x200);
    TSelSourceList* List = AddList();
    // An element of another class in the list is passed over.
    auto* Stranger = new TSelector(List->Entries().GetBlockObjectIntf2());
    List->Entries().InsertElem(InvalidIndex, Stranger, false);
    auto Entry = [&](uint32_t Left, uint32_t Right) {
        TSelSource* Made = AddEntry(*List);
        Made->SetSelSourceValues(Left, Right);
        return Made;
    };
    TSelSource* HalfStereo = Entry(Stereo.ValueOf(0), Stereo.ValueOf(0));
    TSelSource* FullStereo = Entry(Stereo.ValueOf(0), Stereo.ValueOf(1));
    TSelSource* MonoPair = Entry(Mono.ValueOf(0), Mono.ValueOf(1));
    TSelSource* MonoTwice = Entry(Mono.ValueOf(0), Mono.ValueOf(0));
    TSelSource* SecondPair = Entry(Mono.ValueOf(0), Mono.ValueOf(1));

    TAudioID Left(Root.get(), Stereo.ValueOf(0));
    TAudioID MonoSource(Root.get(), Mono.ValueOf(0));
    TAudioID MonoOther(Root.get(), Mono.ValueOf(1));
    TAudioID Empty(Root.get(), 0u);
    EXPECT_EQ(List->FindEntryForSource(&Left), FullStereo);
    EXPECT_EQ(List->FindEntryForSource(&MonoSource), MonoTwice);
    EXPECT_EQ(List->FindSourceOf(&MonoSource), MonoTwice);
    EXPECT_EQ(List->FindEntryForSource(&Empty), nullptr);
    EXPECT_EQ(List->FindEntryForSource(nullptr), nullptr);
    EXPECT_EQ(List->FindEntryForPair(&MonoSource, &MonoOther), MonoPair);
    EXPECT_NE(List->FindEntryForPair(&MonoSource, &MonoOther), SecondPair);
    EXPECT_EQ(List->FindEntryForPair(&MonoOther, &MonoSource), nullptr);
    (void)HalfStereo;
}

TEST_F(Selectors, CopiedEntriesFollowTheOwnAndLeaveThePageBreak) {
    auto Fill = [&](TSelSourceList& List, const std::vector<const char16_t*>& Labels) {
        for (const char16_t* Label : Labels)
            AddEntry(List)->SetLabel(Label);
    };
    TSelSourceList* Target = AddList();
    Fill(*Target, {u"a", u"b", u"c"});
    TSelSourceList* Source = AddList();
    Source->SetLabel(u"Src");
    Fill(*Source, {u"x", u"y", u"z"});
    auto* Broken = dynamic_cast<TSelSource*>(Source->Entries().GetByIndex(0));
    ASSERT_EQ(Set(*Broken, u"Pagebreak", 1), 1);
    Broken->SetSelSourceValues(0x05000101, 0x05000102);
    auto* Own = dynamic_cast<TSelSource*>(Target->Entries().GetByIndex(0));
    ASSERT_EQ(Set(*Own, u"Pagebreak", 1), 1);

    EXPECT_EQ(Target->CopyPropertiesFrom(Source), 1);
    auto Labels = [](TSelSourceList& List) {
        std::vector<UnicodeString> Texts;
        for (uint32_t Index = 0; Index < List.Entries().Size(); ++Index)
            Texts.push_back(dynamic_cast<TPXObject*>(List.Entries().GetByIndex(Index))->GetLabel());
        return Texts;
    };
    EXPECT_EQ(Labels(*Target), (std::vector<UnicodeString>{u"a", u"b", u"c", u"x", u"y", u"z"}));
    EXPECT_EQ(Target->GetLabel(), u"Src");
    auto* CopyOfBroken = dynamic_cast<TSelSource*>(Target->Entries().GetByIndex(3));
    EXPECT_FALSE(CopyOfBroken->IsPagebreak());
    EXPECT_EQ(CopyOfBroken->GetSourceLeftValue(), 0x05000101u);
    EXPECT_EQ(CopyOfBroken->GetSourceRightValue(), 0x05000102u);
    // Into an existing entry: its own page break stays.
    EXPECT_EQ(Own->CopyPropertiesFrom(dynamic_cast<TSelSource*>(Source->Entries().GetByIndex(1))), 1);
    EXPECT_TRUE(Own->IsPagebreak());
    EXPECT_EQ(Own->GetLabel(), u"y");
    // Other classes copy nothing.
    EXPECT_EQ(Target->CopyPropertiesFrom(AddSelector()), 0);
    EXPECT_EQ(Own->CopyPropertiesFrom(Target), 0);

    // Onto itself the list doubles once and ends.
    EXPECT_EQ(Source->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Labels(*Source), (std::vector<UnicodeString>{u"x", u"y", u"z", u"x", u"y", u"z"}));
}

// ---- selectors

TEST_F(Selectors, SelectorDeclaresNinePropertiesAndTwoStereoSignals) {
    TSelector* Selector = AddSelector();
    EXPECT_EQ(Selector->GetTypeTag(), u"Sel");
    EXPECT_EQ(Selector->GetEditFlags(), 1u);
    // In a list an element is named by its class; on its own by its element name.
    EXPECT_EQ(UnicodeString(TSelector(nullptr).GetElemName()), u"SELECTOR");
    EXPECT_EQ(UnicodeString(TSelSourceList(nullptr).GetElemName()), u"SELLIST");
    EXPECT_EQ(UnicodeString(TSelSource(nullptr).GetElemName()), u"SELSOURCE");
    TObjectsList Names;
    Selector->ListProperties(Names, false);
    std::vector<UnicodeString> Listed;
    for (const auto& Entry : Names)
        Listed.push_back(Entry.GetName());
    const std::vector<UnicodeString> Expected = {u"LeftSource", u"RightSource",    u"SelectorList",
                                                 u"Label",      u"MixerID",        u"LockLogic",
                                                 u"Store",      u"AcceptExternal", u"GLabelID"};
    ASSERT_GE(Listed.size(), Expected.size());
    EXPECT_EQ(std::vector<UnicodeString>(Listed.begin(), Listed.begin() + Expected.size()), Expected);

    EXPECT_EQ(Number(*Selector, u"MixerID"), 255u);
    EXPECT_EQ(Number(*Selector, u"GLabelID"), 0u);
    EXPECT_EQ(Set(*Selector, u"MixerID", 3), 1);
    EXPECT_EQ(Set(*Selector, u"GLabelID", 100), 1);

    EXPECT_EQ(Set(*Selector, u"Store", 1), 1);
    EXPECT_EQ(Set(*Selector, u"AcceptExternal", 1), 1);
    EXPECT_EQ(Selector->GetFlags(), 3u);
    EXPECT_EQ(Set(*Selector, u"Store", 0), 1);
    EXPECT_EQ(Selector->GetFlags(), 2u) << "AcceptExternal keeps its bit";

    Selector->InitProvidedIDs();
    ASSERT_EQ(Selector->GetAudioIDProviderCount(), 2u);
    for (uint32_t Index = 0; Index < 2; ++Index) {
        IAudioIDProvider* Provider = Selector->GetAudioIDProviderAt(Index);
        ASSERT_NE(Provider, nullptr);
        EXPECT_EQ(Provider->GetType(), TSelector::SignalKind);
        EXPECT_EQ(Provider->GetFormat(), 1u);
        EXPECT_EQ(Provider->GetSize(), 2u);
        EXPECT_EQ(Provider->IsOutput(), Index == 1);
    }

    const std::string Text = XMLText(*Selector);
    EXPECT_TRUE(Contains(Text, "APIDs"));
    EXPECT_LT(Text.find("GLabelID"), Text.find("APIDs"));
    EXPECT_FALSE(Contains(XMLText(*Selector, bffValuesOnly), "APIDs"));
    auto* Copy = RoundTrip<TBinaryFilter32>(*Selector, Audio->GetSelectors());
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->GetFlags(), 2u);
    EXPECT_EQ(Number(*Copy, u"MixerID"), 3u);
    EXPECT_EQ(Copy->GetAudioIDProviderCount(), 2u);
}

TEST_F(Selectors, SelectorTextsAndCopies) {
    AddSelector();
    AddSelector();
    TSelector* Third = AddSelector();
    Third->SetLabel(u"Mic");
    EXPECT_EQ(Third->GetDisplayName(), u"Sel 3 Mic");
    TSelector Loose(nullptr);
    Loose.SetLabel(u"Mic");
    EXPECT_EQ(Loose.GetDisplayName(), u"Sel 0 Mic");
    Device->SetPropValue(u"Name", UnicodeString(u"Desk"));
    EXPECT_EQ(Third->GetName(false), u"Sel 3 Mic");
    EXPECT_EQ(Third->GetName(true), u"Desk.Sel 3 Mic");

    Third->InitProvidedIDs();
    ASSERT_EQ(Set(*Third, u"AcceptExternal", 1), 1);
    ASSERT_EQ(Set(*Third, u"MixerID", 1), 1);
    Third->GetLeftSource().SetValue(0x05000101);
    TSelector* Other = AddSelector();
    Other->InitProvidedIDs();
    const uint32_t OwnNumber = Other->GetID();
    const uint32_t OwnSignal = Other->GetAudioIDProviderAt(0)->GetAddr();
    EXPECT_EQ(Other->CopyPropertiesFrom(Third), 1);
    EXPECT_EQ(Other->GetLabel(), u"Mic");
    EXPECT_EQ(Other->GetFlags(), 2u);
    EXPECT_EQ(Number(*Other, u"MixerID"), 1u);
    EXPECT_EQ(Other->GetLeftSource().GetAudioIDValue(), 0x05000101u);
    EXPECT_EQ(Other->GetID(), OwnNumber);
    EXPECT_EQ(Other->GetAudioIDProviderAt(0)->GetAddr(), OwnSignal);
    EXPECT_EQ(Other->CopyPropertiesFrom(AddList()), 0);
}

} // namespace

} // namespace selectortests
