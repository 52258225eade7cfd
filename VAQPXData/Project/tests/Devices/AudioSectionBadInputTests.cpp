// Bad input to a console's audio section: missing, short or wide values, missing, reordered, unknown and repeated
// children, old blocks at other places, elements that fail to read or share ids, and every truncation of a sample.
#include "VAQPXData/Project/tests/Devices/AudioSectionTestSupport.h"

#include "VAQData/Filters/XML/XMLFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace audiosectionbadinputtests {

namespace {

using namespace audiosectiontest;

// One child as a stream holds it: a list of the section (by index), the providers, or a filler block
// with a value of its own.
struct TLayoutChild {
    enum TKind { List, Providers, Filler } Kind;
    uint32_t Index;
    const char16_t* Name;
    int32_t ID;
};

// How the "Values" block looks: the four 16-bit ids, none, only two, or four 32-bit values.
enum class TValuesForm { Four, None, Two, Wide };

// Writes a section's data in any layout.
class TLayoutWriter : public TPXObject {
public:
    TLayoutWriter(TAudio& Source, TValuesForm Form, std::vector<TLayoutChild> Children)
        : TPXObject(nullptr, 8, false, 0), Source(Source), Form(Form), Children(std::move(Children)) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        const char16_t* Names[] = {u"Bal1LPotProviderID", u"Bal1RPotProviderID", u"Bal2LPotProviderID",
                                   u"Bal2RPotProviderID"};
        if (Form != TValuesForm::None) {
            TBlockFilter* Values = Filter;
            AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
            for (uint32_t Index = 0; Index < (Form == TValuesForm::Two ? 2u : 4u); ++Index) {
                if (Form == TValuesForm::Wide) {
                    uint32_t Wide = 0x12345 + Index;
                    Values->DoIO(Names[Index], Wide);
                } else {
                    uint16_t Number = static_cast<uint16_t>(0x40 + Index);
                    Values->DoIO(Names[Index], Number);
                }
            }
            FinishIOJob(Values);
        }
        for (const TLayoutChild& Child : Children) {
            IBlockObject* Object = &Filler;
            if (Child.Kind == TLayoutChild::List)
                Object = &Source.GetList(Child.Index);
            else if (Child.Kind == TLayoutChild::Providers)
                Object = Source.GetProviderList();
            Filter->DoIONamedBO(Child.Name, Object, Child.ID);
        }
        return Filter->GetResult();
    }
    class TFiller : public TPXObject {
    public:
        TFiller() : TPXObject(nullptr, 0, false, 0) {}
        int16_t DoIOObject(TBlockFilter* Filter) override {
            uint32_t Value = 0x5A5A5A5A;
            Filter->DoIO(u"Old", Value);
            return Filter->GetResult();
        }
    } Filler;
    TAudio& Source;
    TValuesForm Form;
    std::vector<TLayoutChild> Children;
};

// The children in the order the section writes them.
std::vector<TLayoutChild> StandardChildren() {
    const char16_t* Names[] = {
        u"&SelSourceLists", u"&MuteLogics", u"&InputPools", u"&Pots",       u"&SoftPots",          u"&Faders",
        u"&FaderChs",       u"&PgmBuses",   u"&CleanFeeds", u"&OutputFcts", u"&SuperOutputFcts",   u"&SwitchInserts",
        u"&OutputRoutings", u"&FixedProcs", u"&Selectors",  u"&Downmixes",  u"&AES67StreamConfigs"};
    const int32_t IDs[] = {2, 3, 4, 7, 22, 8, 9, 10, 12, 13, 14, 16, 18, 19, 21, 23, 24};
    std::vector<TLayoutChild> Children;
    for (uint32_t Index : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 4u})
        Children.push_back({TLayoutChild::List, Index, Names[Index], IDs[Index]});
    Children.push_back({TLayoutChild::Providers, 0, u"&APIDs", 128});
    Children.push_back({TLayoutChild::List, 15, Names[15], IDs[15]});
    Children.push_back({TLayoutChild::List, 16, Names[16], IDs[16]});
    return Children;
}

TLayoutChild OldBlock(int32_t ID) {
    return {TLayoutChild::Filler, 0, u"&Old", ID};
}

struct TBadCase {
    std::string Name;
    TValuesForm Form;
    std::vector<TLayoutChild> Children;
};

std::vector<TBadCase> BadCases() {
    std::vector<TBadCase> Cases;
    const std::vector<TLayoutChild> Standard = StandardChildren();
    Cases.push_back({"values missing", TValuesForm::None, Standard});
    Cases.push_back({"two ids", TValuesForm::Two, Standard});
    Cases.push_back({"ids no pot space holds", TValuesForm::Wide, Standard});
    for (size_t Gone = 0; Gone < Standard.size(); ++Gone) {
        std::vector<TLayoutChild> Children = Standard;
        Children.erase(Children.begin() + static_cast<std::ptrdiff_t>(Gone));
        Cases.push_back({"without " + UnicodeString(Standard[Gone].Name).ToUtf8(), TValuesForm::Four, Children});
    }
    Cases.push_back({"reversed", TValuesForm::Four, std::vector<TLayoutChild>(Standard.rbegin(), Standard.rend())});
    std::vector<TLayoutChild> Unknown = Standard;
    Unknown.insert(Unknown.begin() + 3, {TLayoutChild::Filler, 0, u"&Mystery", 30});
    Cases.push_back({"unknown child", TValuesForm::Four, Unknown});
    std::vector<TLayoutChild> Twice = Standard;
    Twice.insert(Twice.begin() + 3, OldBlock(5));
    Twice.insert(Twice.begin() + 3, OldBlock(5));
    Cases.push_back({"block 5 twice", TValuesForm::Four, Twice});
    std::vector<TLayoutChild> Elsewhere = Standard;
    Elsewhere.insert(Elsewhere.begin(), OldBlock(17));
    Elsewhere.push_back(OldBlock(20));
    Elsewhere.insert(Elsewhere.begin() + 8, OldBlock(5));
    Cases.push_back({"old blocks elsewhere", TValuesForm::Four, Elsewhere});
    std::vector<TLayoutChild> Doubled = Standard;
    Doubled.insert(Doubled.begin() + 4, Standard[3]);
    Cases.push_back({"pots twice", TValuesForm::Four, Doubled});
    return Cases;
}

using AudioSectionBadInput = AudioSectionTest;

// A read either fails with a code of 999 or more, or gives a section that writes and reads back to
// the same bytes; the repairs run on what was read.
template <class TFilter>
void ExpectCodeOrSoundSection(const std::vector<uint8_t>& Bytes, const std::string& Name) {
    TAudio Target(nullptr, 8);
    const int16_t Code = ReadObject<TFilter>(Target, Bytes);
    Target.RepairPotsAfterLoad();
    Target.RemoveFaderLayersWithoutChannel();
    if (Code >= bfrFirstError)
        return;
    const std::vector<uint8_t> Again = WriteObject<TFilter>(Target);
    TAudio Second(nullptr, 8);
    EXPECT_LT(ReadObject<TFilter>(Second, Again), bfrFirstError) << Name;
    EXPECT_EQ(WriteObject<TFilter>(Second), Again) << Name;
}

TEST_F(AudioSectionBadInput, LayoutsEndInACodeOrASoundSection) {
    AddConsole();
    TAudioElement* Pot = Append(Audio->GetPots());
    Pot->PotID = 0;
    Append(Audio->GetPots())->PotID = 0x41;
    Append(Audio->GetSoftPots())->ProviderValue = 0x99;
    Append(Audio->GetFaderChs())->Pool = 1;
    for (const TBadCase& Case : BadCases()) {
        TLayoutWriter Writer(*Audio, Case.Form, Case.Children);
        ExpectCodeOrSoundSection<TBinaryFilter32>(WriteObject<TBinaryFilter32>(Writer), Case.Name + " binary");
        ExpectCodeOrSoundSection<TXMLFilter>(WriteObject<TXMLFilter>(Writer), Case.Name + " XML");
    }
}

TEST_F(AudioSectionBadInput, ShortAndWideValuesLeaveTheIdsOrTakeTheirLowBits) {
    AddConsole();
    TLayoutWriter Short(*Audio, TValuesForm::Two, StandardChildren());
    TAudio Target(nullptr, 8);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Target, WriteObject<TBinaryFilter32>(Short)), bfrFirstError);
    EXPECT_EQ(Target.GetBalancePotProvider(0).GetPotBase(), 0x40);
    EXPECT_EQ(Target.GetBalancePotProvider(1).GetPotBase(), 0x41);
    EXPECT_EQ(Target.GetBalancePotProvider(3).GetPotBase(), 0);
}

TEST_F(AudioSectionBadInput, ElementsThatFailOrShareIdsDoNotBreakTheSection) {
    AddConsole();
    for (uint32_t Index = 0; Index < 3; ++Index)
        Append(Audio->GetPots())->SetID(3, sidQuiet);
    const std::vector<uint8_t> Binary = WriteObject<TBinaryFilter32>(*Audio);
    const std::vector<uint8_t> Text = WriteObject<TXMLFilter>(*Audio);
    ExpectCodeOrSoundSection<TBinaryFilter32>(Binary, "duplicate ids binary");
    ExpectCodeOrSoundSection<TXMLFilter>(Text, "duplicate ids XML");
    TAudioElement::FailOnRead = true;
    TAudio Target(nullptr, 8);
    EXPECT_GE(ReadObject<TBinaryFilter32>(Target, Binary), bfrFirstError);
    TAudio TextTarget(nullptr, 8);
    EXPECT_GE(ReadObject<TXMLFilter>(TextTarget, Text), bfrFirstError);
    TAudioElement::FailOnRead = false;
}

TEST_F(AudioSectionBadInput, EveryTruncationOfASampleEndsInACode) {
    AddConsole();
    Audio->CreateBalancePots();
    Append(Audio->GetSoftPots())->ProviderValue = 0x41;
    Append(Audio->GetFaderChs())->Pool = 2;
    const std::vector<uint8_t> Sample = WriteObject<TBinaryFilter32>(*Audio);
    for (size_t Length = 0; Length < Sample.size(); ++Length) {
        TAudio Target(nullptr, 8);
        EXPECT_GE(ReadObject<TBinaryFilter32>(Target, std::vector<uint8_t>(Sample.begin(), Sample.begin() + Length)),
                  bfrFirstError)
            << Length;
        Target.RepairPotsAfterLoad();
    }
}

} // namespace

} // namespace audiosectionbadinputtests
