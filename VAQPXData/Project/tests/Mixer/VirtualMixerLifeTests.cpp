// Tests of the virtual mixer's label and snapshot group, its user restrictions and the resources sized to the
// device's limits.
#include "VAQPXData/Project/tests/Mixer/VirtualMixerTestSupport.h"

#include "Platform/Format.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Audio/OverrideValue.h"

#include <gtest/gtest.h>

namespace virtualmixerlifetests {

namespace {

using namespace mixertest;

using MixerLife = VirtualMixerTest;

TEST_F(MixerLife, LabelMatchesSnapshotGroup) {
    TVirtualMixer& M = *Mixer(0);
    struct TCase {
        const char16_t* Label;
        const char16_t* Group;
        bool Matches;
    };
    const TCase Cases[] = {{u"Studio A", u"", true},       {u"", u"Studio", true},
                           {u"Studio A", u"Studio", true}, {u"Studio A", u"Other", false},
                           {u"Stu", u"Studio", true},      {u"A Studio", u"Studio B", false}};
    for (const TCase& Case : Cases) {
        M.GetOwnLabel().SetText(Case.Label);
        M.SetPropValue(u"SnapshotGroup", UnicodeString(Case.Group));
        ASSERT_EQ(M.GetPropText(u"SnapshotGroup", nullptr, u""), Case.Group);
        EXPECT_EQ(M.LabelMatchesSnapshotGroup(), Case.Matches) << (&Case - Cases);
    }
}

TEST_F(MixerLife, RenamingTakesAMatchingGroupAlongInOneStep) {
    TVirtualMixer& M = *Mixer(0);
    IUndoManager* Undo = Root->GetProjectUndoManager();
    ASSERT_NE(Undo, nullptr);
    // An empty group follows the label.
    EXPECT_TRUE(M.SetLabel(u"Studio"));
    EXPECT_EQ(M.GetOwnLabel().GetText(), u"Studio");
    EXPECT_EQ(M.GetPropText(u"SnapshotGroup", nullptr, u""), u"Studio");
    // A group that no longer matches stays.
    M.SetPropValue(u"SnapshotGroup", UnicodeString(u"Other"));
    EXPECT_TRUE(M.SetLabel(u"Studio B"));
    EXPECT_EQ(M.GetPropText(u"SnapshotGroup", nullptr, u""), u"Other");
    // No change: false and the step is dropped.
    Undo->BeginEdit();
    const uint32_t Saved = Undo->CountSavedObjects(true);
    EXPECT_FALSE(M.SetLabel(u"Studio B"));
    EXPECT_EQ(Undo->CountSavedObjects(true), Saved);
    Undo->EndEdit(u"");
}

TEST_F(MixerLife, RestrictionsExtendedFromTheCommonListWithGroupFifteen) {
    TVirtualMixer Made(nullptr);
    EXPECT_EQ(Made.GetRestrictionCount(), 0u);
    EXPECT_FALSE(Made.SetRestriction(0, 1, true)); // no feature yet
    Made.UpdateMixerResources();
    EXPECT_EQ(Made.GetRestrictionCount(), 4u);
    // A mixer added to the device has them from its defaults.
    TVirtualMixer& M = *Mixer(0);
    ASSERT_EQ(M.GetRestrictionCount(), 4u);
    for (uint32_t Feature = 0; Feature < 4; ++Feature)
        EXPECT_TRUE(M.GetRestriction(Feature, 15)) << Feature;
    // A longer list stays as it is.
    M.UpdateMixerResources();
    EXPECT_EQ(M.GetRestrictionCount(), 4u);

    EXPECT_TRUE(M.SetRestriction(3, 2, true));
    EXPECT_TRUE(M.GetRestriction(3, 2));
    EXPECT_TRUE(M.SetRestriction(3, 15, false));
    EXPECT_FALSE(M.GetRestriction(3, 15));
    EXPECT_TRUE(M.SetRestriction(3, 2, false));
    EXPECT_FALSE(M.GetRestriction(3, 2));
    // Any feature: 0xFFFF.
    EXPECT_TRUE(M.GetRestriction(0xFFFF, 15));
    EXPECT_FALSE(M.GetRestriction(0xFFFF, 2));
    EXPECT_TRUE(M.SetRestriction(1, 2, true));
    EXPECT_TRUE(M.GetRestriction(0xFFFF, 2));
    // Past the list or above group 15: false, nothing recorded.
    EXPECT_FALSE(M.SetRestriction(4, 1, true));
    EXPECT_FALSE(M.SetRestriction(0, 16, true));
    EXPECT_FALSE(M.SetRestriction(0, 40, true));
    EXPECT_FALSE(M.GetRestriction(0, 16));
    EXPECT_FALSE(M.GetRestriction(9, 15));
    EXPECT_EQ(M.GetRestrictionCount(), 4u);
}

TEST_F(MixerLife, GroupFifteenStandsForAnyGroup) {
    TVirtualMixer& M = *Mixer(0);
    ASSERT_EQ(M.GetRestrictionCount(), 4u);
    auto Word = [&M](uint32_t Feature) {
        uint32_t Bits = 0;
        for (uint32_t Group = 0; Group <= 15; ++Group)
            Bits |= M.GetRestriction(Feature, Group) ? 1u << Group : 0u;
        return Bits;
    };
    struct TStep {
        uint32_t Group;
        bool On;
        uint32_t After;
    };
    // From 0x8000: a single group clears "any"; "any" clears groups 0-7 but not 8-14; clearing "any" leaves 0.
    const TStep Steps[] = {{0, true, 0x0001},  {7, true, 0x0081},   {15, true, 0x8000},
                           {2, true, 0x0004},  {9, true, 0x0204},   {15, true, 0x8200},
                           {9, false, 0x8000}, {15, false, 0x0000}, {15, false, 0x0000}};
    for (const TStep& Step : Steps) {
        EXPECT_TRUE(M.SetRestriction(3, Step.Group, Step.On));
        EXPECT_EQ(Word(3), Step.After) << (&Step - Steps);
    }
    EXPECT_EQ(Word(2), 0x8000u) << "other features untouched";
}

TEST_F(MixerLife, NamesWithTheDeviceAndOfTheTalkSources) {
    TVirtualMixer& M = *Mixer(1);
    EXPECT_EQ(M.GetName(false), u"Mixer 2");
    auto* DeviceObject = dynamic_cast<IPXObject*>(Device);
    ASSERT_NE(DeviceObject, nullptr);
    EXPECT_EQ(M.GetName(true), DeviceObject->GetName() + u".Mixer 2");
    for (int Number = 1; Number <= 4; ++Number) {
        const UnicodeString Name = Platform::Format(u"TalkSource%d", Number);
        EXPECT_EQ(M.GetDisplayName(M.FindProperty(Name, false).Get()),
                  Platform::Format(u"Mixing Functions.Talk Source %d", Number));
    }
    EXPECT_EQ(M.GetDisplayName(M.FindProperty(u"FaderSpeed", false).Get()), u"Mixer 2");
    EXPECT_EQ(M.GetDisplayName(nullptr), u"Mixer 2");
}

TEST_F(MixerLife, AnUnchangedRestrictionLeavesNoUndoStep) {
    TVirtualMixer& M = *Mixer(0);
    M.UpdateMixerResources();
    IUndoManager* Undo = Root->GetProjectUndoManager();
    ASSERT_NE(Undo, nullptr);
    Undo->BeginEdit();
    const uint32_t Saved = Undo->CountSavedObjects(true);
    EXPECT_TRUE(M.SetRestriction(0, 15, true)); // already on
    EXPECT_EQ(Undo->CountSavedObjects(true), Saved);
    EXPECT_TRUE(M.SetRestriction(0, 15, false));
    EXPECT_GT(Undo->CountSavedObjects(true), Saved);
    Undo->EndEdit(u"Set Restriction");
}

TEST_F(MixerLife, UndefinedLimitsKeepTimersAndCombinedLogics) {
    TVirtualMixer& M = *Mixer(0);
    // The device defines neither limit: a loaded mixer keeps what it has.
    M.GetTimers()->Resize(2);
    const uint32_t Timers = M.GetTimers()->Size();
    const uint32_t Logics = M.GetCombinedLogics()->Size();
    M.UpdateMixerResources();
    EXPECT_EQ(M.GetTimers()->Size(), Timers);
    EXPECT_EQ(M.GetCombinedLogics()->Size(), Logics);
    EXPECT_EQ(M.GetAutomixGroups()->Size(), 3u);
}

TEST_F(MixerLife, DefinedLimitsSizeTimersAndCombinedLogics) {
    auto Limit = [this](const char16_t* Name, int32_t Value) {
        auto* Override = dynamic_cast<TOverrideValue*>(Device->GetOverrideValues()->Add(InvalidIndex));
        ASSERT_NE(Override, nullptr);
        Override->SetPropValue(u"Label", UnicodeString(Name));
        Override->SetPropValue(u"Value", Value);
    };
    Limit(u"MAX_MIXER_TIMERS", 3);
    Limit(u"MAX_COMBINED_LOGICS", 4);
    TVirtualMixer& M = *Mixer(1);
    M.GetCombinedLogics()->Resize(1);
    dynamic_cast<TPXObject*>(M.GetCombinedLogics()->GetByIndex(0))->SetLabel(u"Kept");
    M.UpdateMixerResources();
    EXPECT_EQ(M.GetTimers()->Size(), 3u);
    ASSERT_EQ(M.GetCombinedLogics()->Size(), 4u);
    const char16_t* Labels[] = {u"Kept", u"Combined Logic 2", u"Combined Logic 3", u"Combined Logic 4"};
    for (uint32_t Index = 0; Index < 4; ++Index) {
        IBlockObject* Logic = M.GetCombinedLogics()->GetByIndex(Index);
        EXPECT_EQ(Logic->GetID(), Index);
        EXPECT_EQ(dynamic_cast<TPXObject*>(Logic)->GetOwnLabel().GetText(), Labels[Index]) << Index;
    }
    EXPECT_EQ(M.GetCombinedLogic(3), dynamic_cast<IPXObject*>(M.GetCombinedLogics()->GetByIndex(3)));
}

TEST_F(MixerLife, ANewMixerTakesItsDefaults) {
    // The third mixer of the device (ID 2), added by the device; the test hardware has no dim definitions and no
    // palette list, but lists that hold the fallback numbers.
    TVirtualMixer& M = *Mixer(2);
    EXPECT_EQ(M.GetOwnLabel().GetText(), u"Mixer 3");
    EXPECT_EQ(M.GetPropText(u"SnapshotGroup", nullptr, u""), u"Mixer 3");
    for (const char16_t* Option : {u"ssopChParamMixer", u"ssopChAssignMixer", u"ssopBusRouteMixer", u"ssopChParamCh"})
        EXPECT_EQ(M.GetPropValue<uint8_t>(Option), 1);
    EXPECT_EQ(M.GetPropValue<uint8_t>(u"ssopFaderValuesMixer"), 0);
    EXPECT_EQ(M.GetPropValue<uint8_t>(u"FaderSpeed"), 7);
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"DefaultDimLevel"), 2u);
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"LowestDimLevel"), 0u);
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"DimTime1"), 60u);
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"DimTime2"), 1u);
    EXPECT_EQ(M.GetAutomixGroups()->Size(), 3u);
    EXPECT_TRUE(M.GetRestriction(0xFFFF, 15));
    // A read mixer gets none of this.
    TVirtualMixer Read(nullptr);
    TVirtualMixer Empty(nullptr);
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(Empty);
    ASSERT_LT(ReadObject<TXMLFilter>(Read, Image), bfrFirstError);
    EXPECT_EQ(Read.GetPropValue<uint8_t>(u"FaderSpeed"), 0);
    EXPECT_EQ(Read.GetRestrictionCount(), 0u);
}

// Hardware with dim definitions whose numbers its lists hold, and lists without the fallback numbers.
class MixerLifeDefined : public VirtualMixerTest {
protected:
    MixerLifeDefined() { Lists = DefinedLists; }
    static constexpr const char* DefinedLists = "<HARDWARE><INFO Version=\"0x0A000000\"/><DEFINES>"
                                                "<DEFINE type=\"LUMI_LEVEL\" Name=\"LUM_DIMMED\" Value=\"1\"/>"
                                                "<DEFINE type=\"LUMI_LEVEL\" Name=\"LUM_OFF\" Value=\"3\"/>"
                                                "<DEFINE type=\"DIM_TIME\" Name=\"DT_60MIN\" Value=\"5\"/>"
                                                "<DEFINE type=\"DIM_TIME\" Name=\"DT_1MIN\" Value=\"9\"/>"
                                                "<DEFINE type=\"ALL_LUMI_LEVELS\" Name=\"Dim\" Value=\"1\"/>"
                                                "<DEFINE type=\"DIM_LUMI_LEVELS\" Name=\"Off\" Value=\"3\"/>"
                                                "<DEFINE type=\"DIM_START_TIMES\" Name=\"Short\" Value=\"5\"/>"
                                                "<DEFINE type=\"DIM_LEVEL_TIMES\" Name=\"Long\" Value=\"7\"/>"
                                                "</DEFINES></HARDWARE>";
};

TEST_F(MixerLifeDefined, DimDefaultsFollowTheDefinitionsAndNeverNameAMissingEntry) {
    TVirtualMixer& M = *Mixer(1);
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"DefaultDimLevel"), 1u);
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"LowestDimLevel"), 3u);
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"DimTime1"), 5u);
    // DT_1MIN names 9, which the list lacks: the value stays as made, and the project stays valid.
    TVirtualMixer Made(nullptr);
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"DimTime2"), Made.GetPropValue<uint32_t>(u"DimTime2"));
    EXPECT_TRUE(Root->ValidData());
}

TEST_F(MixerLife, CheckBusLimitsWithoutAddressesFitsNothing) {
    // The bare device has no logic address space: nothing fits, and the code names the logic addresses.
    TVirtualMixer& M = *Mixer(0);
    int32_t Code = 77;
    EXPECT_EQ(M.CheckBusLimits(Code, 4, false, nullptr), 0);
    EXPECT_EQ(Code, 553779242);
    Code = 77;
    EXPECT_EQ(M.CheckBusLimits(Code, 0xFFFFFFFFu, true, nullptr), 0);
    EXPECT_EQ(M.CountFormat2Buses(), 0);
    TObjectsList Buses(nullptr, u"Buses");
    M.ListBuses(Buses);
    EXPECT_EQ(Buses.size(), 3u) << "a new mixer's own sum buses";
}

TEST_F(MixerLife, DeleteContentsEmptiesOnlyItsOwnMembers) {
    ASSERT_NE(AddFader(1, u"One A"), nullptr);
    ASSERT_NE(AddFader(0, u"Zero"), nullptr);
    ASSERT_NE(AddFader(1, u"One B"), nullptr);
    Mixer(1)->DeleteContents();
    EXPECT_EQ(Mixer(1)->GetFaderRedirector()->Count(), 0u);
    ASSERT_EQ(Mixer(0)->GetFaderRedirector()->Count(), 1u);
    EXPECT_EQ(Faders()->Size(), 1u);
    // Nothing left: nothing to do.
    Mixer(1)->DeleteContents();
    EXPECT_EQ(Faders()->Size(), 1u);
}

} // namespace

} // namespace virtualmixerlifetests
