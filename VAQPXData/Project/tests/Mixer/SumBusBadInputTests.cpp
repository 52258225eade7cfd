// Damaged streams of sum buses, clean feeds, selectors, selector source lists and their entries: missing and odd
// values, types and formats outside the tables, ids that resolve to nothing, numbers outside their schemes, strangers
// in a list and every cut of a stream; each read ends in a code or leaves a sound object.
#include "VAQPXData/Project/tests/Mixer/BusTestSupport.h"
#include "VAQPXData/Project/tests/Mixer/ListReadSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace sumbusbadinputtests {

namespace {

using namespace bustest;
using listreadtest::Wide;

std::string Narrow(const std::vector<uint8_t>& Bytes) {
    std::string Text;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Text.push_back(static_cast<char>(Bytes[Index]));
    return Text;
}

// The text with the first element of the name given the content (or removed, with a null content).
std::string WithElement(const std::string& Text, const std::string& Name, const char* Content) {
    const std::regex Element("<" + Name + ">[^<]*</" + Name + ">|<" + Name + " */>");
    const std::string Replacement = Content != nullptr ? "<" + Name + ">" + Content + "</" + Name + ">" : "";
    return std::regex_replace(Text, Element, Replacement, std::regex_constants::format_first_only);
}

std::string WithoutValues(const std::string& Text) {
    const size_t Begin = Text.find("<Values>");
    const size_t End = Text.find("</Values>");
    if (Begin == std::string::npos || End == std::string::npos)
        return Text;
    return Text.substr(0, Begin) + Text.substr(End + 9);
}

class BusBadInput : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        AddMixers(2);
    }
    template <class T>
    int16_t ReadText(const std::string& Text, IBOBaseVector* List, T*& Made) {
        return listreadtest::ReadTextInto(Text, List, Made);
    }
    // Every cut of the object's binary32 stream read into a new element of the list: a code or a sound element,
    // which leaves through its delete step.
    template <class T>
    void ReadEveryCut(T& Object, IBOBaseVector* List) {
        listreadtest::ReadEveryCutInto(Object, List, [](T& Target) { Target.BeforeDelete(); });
    }
};

TEST_F(BusBadInput, DamagedValuesOfABus) {
    TSumBus* Source = AddBus(1, 1);
    Set(*Source, u"BusNumber", 3);
    Source->SetLabel(u"Send");
    const std::string Text = Narrow(WriteObject<TXMLFilter>(*Source));
    struct TCase {
        const char* Name;
        std::function<std::string(const std::string&)> Damage;
        // What the bus read shows: its format, its type (in the sum-bus list), or -1 for any.
        int32_t Format;
        int32_t Type;
    };
    const TCase Cases[] = {
        {"no values", WithoutValues, -1, -1},
        {"no threshold", [](const std::string& T) { return WithElement(T, "Threshold", nullptr); }, 0, 1},
        {"wide options", [](const std::string& T) { return WithElement(T, "Options", "0x12345"); }, -1, -1},
        {"format 3", [](const std::string& T) { return WithElement(T, "BusFormat", "(0x03) x"); }, 3, 1},
        {"format 255", [](const std::string& T) { return WithElement(T, "BusFormat", "(0xFF) x"); }, -1, 1},
        {"type 7", [](const std::string& T) { return WithElement(T, "BusType", "(0x07) x"); }, 0, 7},
        {"type 255", [](const std::string& T) { return WithElement(T, "BusType", "(0xFF) x"); }, 0, 255},
        {"talk to nothing", [](const std::string& T) { return WithElement(T, "Talk1", "0x7FFFFFFF"); }, 0, 1},
        {"pot of nothing", [](const std::string& T) { return WithElement(T, "MasterPot", "0x05FFFFFF"); }, 0, 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSumBus* Bus = nullptr;
        const int16_t Code = ReadText(Case.Damage(Text), Audio->GetPgmBuses(), Bus);
        ASSERT_NE(Bus, nullptr);
        if (Code >= bfrFirstError)
            continue;
        if (Case.Format >= 0) {
            EXPECT_EQ(Bus->GetBusFormat(), Case.Format);
        }
        if (Case.Type >= 0) {
            EXPECT_EQ(Bus->GetBusType(), Case.Type);
            EXPECT_EQ(Bus->GetBusIndex(), static_cast<int32_t>(Audio->GetPgmBuses()->Size()) - 1);
        }
        if (Case.Type > 3) {
            EXPECT_EQ(BusTypes::KindCode(Bus->GetBusType()), 0u);
            EXPECT_EQ(Bus->GetMaxBusCount(), 8);
            EXPECT_EQ(Bus->GetSourceLabel(), Bus->GetPropText(u"BusNumber", nullptr, u""));
        }
        // A stored format outside the table stays as read; once changed, it cannot be written again.
        if (Case.Format == 3) {
            EXPECT_TRUE(Bus->SetBusFormat(1));
            EXPECT_FALSE(Bus->SetBusFormat(3));
            EXPECT_EQ(Bus->GetBusFormat(), 1);
        }
        (void)Bus->GetDisplayName();
        (void)Bus->GetBusDisplayName(&Bus->GetTalk(0));
        (void)WriteObject<TBinaryFilter32>(*Bus);
    }
}

TEST_F(BusBadInput, CleanFeedWithSourcesThatAreGone) {
    TCleanFeedBus* Source = AddCleanFeed(0);
    const std::string Text = Narrow(WriteObject<TXMLFilter>(*Source));
    for (const char* Channel : {"(0xC8) x", "(0xFF) x", "(0x00) x"}) {
        SCOPED_TRACE(Channel);
        TCleanFeedBus* Feed = nullptr;
        const int16_t Code = ReadText(WithElement(Text, "CFSource", Channel), Audio->GetCleanFeeds(), Feed);
        ASSERT_NE(Feed, nullptr);
        ASSERT_LT(Code, bfrFirstError);
        EXPECT_EQ(Feed->GetBusType(), 3);
        EXPECT_EQ(Feed->GetSourceLabel(), u"(none)");
        (void)Feed->GetDisplayName();
        Feed->BeforeDelete();
        Audio->GetCleanFeeds()->Delete(Feed);
    }
    TCleanFeedBus* NoValues = nullptr;
    (void)ReadText(WithoutValues(Text), Audio->GetCleanFeeds(), NoValues);
    ASSERT_NE(NoValues, nullptr);
    EXPECT_EQ(NoValues->GetBusType(), 3);
}

TEST_F(BusBadInput, EveryCutOfEachStreamEndsInACode) {
    TSumBus* Bus = AddBus(2, 0);
    Bus->SetLabel(u"Cue");
    ReadEveryCut(*Bus, Audio->GetPgmBuses());
    TCleanFeedBus* Feed = AddCleanFeed(1);
    Feed->UpdateAudioIDProvider();
    ReadEveryCut(*Feed, Audio->GetCleanFeeds());
    TSelector* Selector = AddSelector();
    Selector->InitProvidedIDs();
    Selector->SetLabel(u"Sel");
    ReadEveryCut(*Selector, Audio->GetSelectors());
    TSelSourceList* List = AddList();
    List->InitProvidedIDs();
    for (const char16_t* Label : {u"A", u"B"})
        AddEntry(*List)->SetLabel(Label);
    ReadEveryCut(*List, Audio->GetSelSourceLists());
}

// Numbers outside the schemes and numbers twice: a new number is still one of the scheme's range and free.
TEST_F(BusBadInput, StoredNumbersOutsideTheirRange) {
    struct TCase {
        IBOBaseVector* List;
        std::vector<uint32_t> IDs;
        uint32_t Max;
    };
    const TCase Cases[] = {
        {Audio->GetSelectors(), {0, 301, 65535, 5, 5}, 300},
        {Audio->GetSelSourceLists(), {21, 255, 7, 7}, 20},
    };
    for (const TCase& Case : Cases) {
        for (uint32_t ID : Case.IDs) {
            IBlockObject* Made = Case.List->Add(InvalidIndex);
            ASSERT_NE(Made, nullptr);
            Made->SetID(ID, sidQuiet);
        }
        auto* ListObject = Case.List->GetBlockObjectIntf2();
        const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*ListObject);
        ASSERT_LT(ReadObject<TBinaryFilter32>(*ListObject, Bytes), bfrFirstError);
        ASSERT_EQ(Case.List->Size(), Case.IDs.size());
        IBlockObject* Fresh = Case.List->Add(InvalidIndex);
        if (auto* Selector = dynamic_cast<TSelector*>(Fresh))
            Selector->InitProvidedIDs();
        else if (auto* SourceList = dynamic_cast<TSelSourceList*>(Fresh))
            SourceList->InitProvidedIDs();
        EXPECT_GE(Fresh->GetID(), 1u);
        EXPECT_LE(Fresh->GetID(), Case.Max);
        for (uint32_t ID : Case.IDs)
            EXPECT_NE(Fresh->GetID(), ID);
    }
}

TEST_F(BusBadInput, AStrangerInTheEntriesAndMissingEntryValues) {
    TSelSourceList* List = AddList();
    AddEntry(*List)->SetLabel(u"One");
    auto* Stranger = new TSelector(List->Entries().GetBlockObjectIntf2());
    Stranger->SetLabel(u"Odd");
    List->Entries().InsertElem(InvalidIndex, Stranger, false);
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*List);
    TSelSourceList* Read = AddList();
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Read, Bytes), bfrFirstError);
    ASSERT_EQ(Read->Entries().Size(), 2u);
    for (uint32_t Index = 0; Index < 2; ++Index)
        EXPECT_NE(dynamic_cast<TSelSource*>(Read->Entries().GetByIndex(Index)), nullptr) << "made by the list's class";

    // An entry without some of its values keeps the others.
    TSelSource* Entry = AddEntry(*List);
    Entry->SetLabel(u"Two");
    Entry->SetSelSourceValues(0x05000101, 0x05000102);
    const std::string Text = Narrow(WriteObject<TXMLFilter>(*Entry));
    TSelSource* Partial = AddEntry(*Read);
    ASSERT_LT(ReadObject<TXMLFilter>(*Partial,
                                     Wide(WithElement(WithElement(Text, "SourceRight", nullptr), "Label", nullptr))),
              bfrFirstError);
    EXPECT_EQ(Partial->GetSourceLeftValue(), 0x05000101u);
    EXPECT_EQ(Partial->GetSourceRightValue(), 0u);
    EXPECT_EQ(Partial->GetLabel(), Partial->GetDefaultLabel());
}

} // namespace

} // namespace sumbusbadinputtests
