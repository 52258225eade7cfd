// Tests of the mixer restriction controller: rows from the key's terms, the restricted groups column, ticks that
// follow the first group selected in the remote controller, one tick for every selected group and row in one undo
// step, the context from the remote or the application's current object, and key lists from the definitions that are
// empty, huge or name no feature.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWRelations.h"
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/ControllerFixture.h"
#include "TestSupport/CurrentObjectAnswer.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Mixer/VirtualMixer.h"
#include "VAQPXLogic/Mixer/CtrlMixerRestriction.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

#include <string>

namespace mixerrestrictiontests {

using namespace ctrltest;

namespace {

// The features of the mixer's restriction table in these tests.
constexpr uint32_t Features = 10;

class RestrictionTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Mixer = dynamic_cast<TVirtualMixer*>(Console->GetVirtualMixerAt(0));
        ASSERT_NE(Mixer, nullptr);
        // The definitions' common list sizes the mixer's table (every feature starts restricted for any user); the
        // sample definitions list the features 0-5, the tests add four more.
        AddTerms(u"COMMONRESTRICTIONS", u"6, 7, 8, 9");
        Mixer->UpdateMixerResources();
        ASSERT_EQ(Mixer->GetRestrictionCount(), Features);
        for (uint32_t Feature = 0; Feature < Features; ++Feature)
            Mixer->SetRestriction(Feature, 15, false);
        // A key of their own: the sample definitions list "NARestrictions" already.
        AddTerms(u"TESTRESTRICTIONS", u"3, 5, 7~2");
        Global = dynamic_cast<IGlobalData*>(Root()->GetGlobalData());
        ASSERT_NE(Global, nullptr);
        ASSERT_NE(Global->GetAdministration(), nullptr);
        Groups = Global->GetAdministration()->GetAuthGroups();
        ASSERT_NE(Groups, nullptr);
        ASSERT_GE(Groups->Size(), 3u);
        // The sample definitions name no group: the tests name them.
        for (uint32_t Index = 0; Index < Groups->Size(); ++Index)
            dynamic_cast<IVAQEditObject*>(Groups->GetByIndex(Index))
                ->SetLabel(u"Group " + UnicodeString::FromUtf8(std::to_string(Index)));
        Remote = std::make_unique<TRecordingController>(0x01120039);
        Remote->SetEditMode(EC_ns::cmEdit);
        Remote->SetContext(dynamic_cast<IBlockObject*>(Groups));
        ASSERT_EQ(Remote->GetObjectCount(), static_cast<int32_t>(Groups->Size()));
        Controller = Make<TEditControllerMixerRestriction>(TEditControllerMixerRestriction::Kind);
        ASSERT_NE(Controller, nullptr);
        Controller->SetRestrictionKey(u"TestRestrictions");
        Controller->SetContext(Mixer);
    }
    void TearDown() override {
        Controller.reset();
        Remote.reset();
        Current.reset();
        ControllerTest::TearDown();
    }
    void AddTerms(const char16_t* Key, const UnicodeString& Terms) {
        Hardware->DataSet()->GetRelations()->AddTerms(Key, UnicodeString(), Terms);
    }
    // The user group of the remote's row.
    uint32_t GroupOfRow(int32_t Row) {
        auto* Providing = dynamic_cast<Bo_ns::IItemIDProviding*>(TVAQEditControllerBase::ToBlockObject(
            Remote->GetRow(Row) != nullptr ? &Remote->GetRow(Row)->Entry : nullptr));
        return Providing != nullptr ? Providing->GetItemIDProvider()->GetID() : 0xFFFFFFFF;
    }
    UnicodeString GroupLabel(int32_t Row) { return Remote->GetObjectAt(Row)->GetLabel(); }
    UnicodeString Cell(int32_t Row, int32_t Column) {
        return Controller->GetCellText(Controller->GetObjectAt(Row), Column);
    }
    // The list follows the group list, the main window naming the mixer as its current one.
    void Follow() {
        Current = std::make_unique<TCurrentObjectAnswer>(*App);
        Current->Slots[1] = Mixer;
        Controller->SetRmtEC(Remote.get());
        ASSERT_EQ(Controller->GetContext(), static_cast<IBlockObject*>(Mixer));
    }

    TVirtualMixer* Mixer = nullptr;
    IGlobalData* Global = nullptr;
    IBOBaseVector* Groups = nullptr;
    std::unique_ptr<TRecordingController> Remote;
    std::unique_ptr<TEditControllerMixerRestriction> Controller;
    std::unique_ptr<TCurrentObjectAnswer> Current;
};

} // namespace

// The key's terms are the rows (text, feature id); column 1 names the restricted groups 0-7, "Any User" last; the
// rows are made anew at every rebuild and freed with the old ones.
TEST_F(RestrictionTest, TheKeysTermsAreRowsWithTheirRestrictedGroups) {
    EXPECT_EQ(Controller->GetKind(), 0x01120046u);
    EXPECT_TRUE(Controller->GetOption(EC_ns::ecoOwnReferences));
    EXPECT_EQ(Controller->GetActionList().Count(), 0u);
    ASSERT_EQ(Controller->GetObjectCount(), 3);
    EXPECT_EQ(Cell(0, 0), u"3");
    EXPECT_EQ(Cell(2, 0), u"7~2");
    EXPECT_EQ(Controller->FeatureOf(Controller->GetObjectAt(1)), 5u);
    EXPECT_EQ(Controller->FeatureOf(Controller->GetObjectAt(2)), 7u);
    EXPECT_EQ(Cell(0, 1), u"");
    EXPECT_EQ(Cell(0, 2), u"");
    EXPECT_TRUE(Controller->IsActionEnabled(EC_ns::ecaMultiSelect));

    const uint32_t First = GroupOfRow(0);
    const uint32_t Second = GroupOfRow(1);
    ASSERT_LT(Second, 8u);
    ASSERT_TRUE(Mixer->SetRestriction(5, Second, true));
    ASSERT_TRUE(Mixer->SetRestriction(5, First, true));
    ASSERT_TRUE(Mixer->SetRestriction(7, 15, true));
    // Group order, not the order they were set in.
    const UnicodeString Pair =
        First < Second ? GroupLabel(0) + u", " + GroupLabel(1) : GroupLabel(1) + u", " + GroupLabel(0);
    EXPECT_EQ(Cell(1, 1), Pair);
    EXPECT_EQ(Cell(2, 1), Global->GetAdministration()->GetAuthGroupName(15));
    EXPECT_NE(Cell(2, 1), u"");

    for (int Rebuild = 0; Rebuild < 3; ++Rebuild)
        Controller->UpdateObjectsList();
    SelectRows(*Controller, {0, 2});
    Controller->UpdateObjectsList();
    EXPECT_EQ(Controller->GetObjectCount(), 3);
    EXPECT_EQ(Cell(1, 1), Pair);
}

// Without a key or a mixer there are no rows and no multi-select; a key set in cmEdit shows at the next rebuild,
// in another mode at once.
TEST_F(RestrictionTest, AKeyOrAMixerMissingLeavesTheListEmpty) {
    Controller->SetRestrictionKey(u"");
    EXPECT_EQ(Controller->GetObjectCount(), 3);
    Controller->UpdateObjectsList();
    EXPECT_EQ(Controller->GetObjectCount(), 0);
    EXPECT_FALSE(Controller->IsActionEnabled(EC_ns::ecaMultiSelect));
    Controller->SetRestrictionKey(u"TestRestrictions");
    EXPECT_EQ(Controller->GetObjectCount(), 0);
    Controller->SetContext(Mixer); // every context set of a mixer rebuilds
    EXPECT_EQ(Controller->GetObjectCount(), 3);

    Controller->SetContext(nullptr);
    EXPECT_EQ(Controller->GetMixer(), nullptr);
    EXPECT_EQ(Controller->GetObjectCount(), 0);
    EXPECT_FALSE(Controller->IsActionEnabled(EC_ns::ecaMultiSelect));

    TEditControllerMixerRestriction Frame(nullptr, nullptr);
    ASSERT_EQ(Frame.GetEditMode(), EC_ns::cmOff);
    Frame.SetContext(Mixer);
    EXPECT_EQ(Frame.GetObjectCount(), 0);
    Frame.SetRestrictionKey(u"TestRestrictions");
    EXPECT_EQ(Frame.GetObjectCount(), 3);
    Frame.SetRestrictionKey(u"NoSuchKey");
    EXPECT_EQ(Frame.GetObjectCount(), 0);
}

// A box shows a tick only while the remote's first selected group is restricted from the row's function.
TEST_F(RestrictionTest, TicksFollowTheFirstSelectedGroup) {
    const uint32_t First = GroupOfRow(0);
    const uint32_t Second = GroupOfRow(1);
    ASSERT_NE(First, Second);
    ASSERT_TRUE(Mixer->SetRestriction(5, First, true));
    EXPECT_EQ(Controller->GetCheckType(1), 2);
    EXPECT_EQ(Controller->GetCheckState(1), 0); // no remote
    Follow();
    EXPECT_EQ(Controller->GetCheckState(1), 0); // no group selected
    SelectRows(*Remote, {1});
    EXPECT_EQ(Controller->GetCheckState(1), 0);
    SelectRows(*Remote, {0});
    EXPECT_EQ(Controller->GetCheckState(1), 2);
    EXPECT_EQ(Controller->GetCheckState(0), 0);
    EXPECT_EQ(Controller->GetCheckState(2), 0);
    EXPECT_EQ(Controller->GetCheckState(7), 0); // no such row
}

// One tick sets the function of every selected row for every selected group in one undo step; a box cleared lifts
// them; while the option flag is set or without remote nothing changes.
TEST_F(RestrictionTest, OneTickRestrictsEverySelectedGroupInOneStep) {
    Follow();
    SelectRows(*Remote, {0, 1, 2});
    SelectRows(*Controller, {1});
    const size_t Before = UndoSteps();
    Controller->OnCheckStateChanged(1, 2);
    EXPECT_EQ(UndoSteps(), Before + 1);
    EXPECT_EQ(LastUndoCaption(), u"Update Mixer Restriction");
    std::vector<uint32_t> Set;
    for (int32_t Row : {0, 1, 2})
        if (Mixer->GetRestriction(5, GroupOfRow(Row)))
            Set.push_back(GroupOfRow(Row));
    EXPECT_EQ(Set.size(), 3u);
    EXPECT_EQ(Controller->GetCheckState(1), 2);
    UnicodeString Names;
    for (uint32_t Group = 0; Group < 8; ++Group)
        for (int32_t Row : {0, 1, 2})
            if (GroupOfRow(Row) == Group)
                Names += (Names.empty() ? u"" : u", ") + GroupLabel(Row);
    EXPECT_EQ(Cell(1, 1), Names);
    EXPECT_EQ(Cell(0, 1), u"");

    // Two rows and two groups: four restrictions.
    SelectRows(*Remote, {0, 1});
    SelectRows(*Controller, {0, 2});
    Controller->OnCheckStateChanged(0, 2);
    int Count = 0;
    for (uint32_t Feature : {3u, 7u})
        for (int32_t Row : {0, 1})
            Count += Mixer->GetRestriction(Feature, GroupOfRow(Row)) ? 1 : 0;
    EXPECT_EQ(Count, 4);
    EXPECT_FALSE(Mixer->GetRestriction(3, GroupOfRow(2)));
    // Cleared: lifted for the selected groups only.
    Controller->OnCheckStateChanged(0, 0);
    EXPECT_FALSE(Mixer->GetRestriction(3, GroupOfRow(0)));
    EXPECT_FALSE(Mixer->GetRestriction(7, GroupOfRow(1)));
    EXPECT_TRUE(Mixer->GetRestriction(5, GroupOfRow(2)));

    // The update flag is set while the view itself is being updated: a box changing then is no user's tick.
    const size_t Steps = UndoSteps();
    Controller->SetOptionFlag(1);
    Controller->OnCheckStateChanged(0, 2);
    Controller->SetOptionFlag(0);
    EXPECT_FALSE(Mixer->GetRestriction(3, GroupOfRow(0)));
    Controller->SetRmtEC(nullptr);
    Controller->SetContext(Mixer);
    SelectRows(*Controller, {0});
    Controller->OnCheckStateChanged(0, 2);
    EXPECT_FALSE(Mixer->GetRestriction(3, GroupOfRow(0)));
    EXPECT_EQ(UndoSteps(), Steps);
}

// Following its remote, the list edits the mixer the remote selects, else the application's current mixer.
TEST_F(RestrictionTest, TheContextIsTheRemotesMixerElseTheCurrentObject) {
    TCurrentObjectAnswer Current(*App);
    Current.Slots[1] = Mixer;
    Controller->SetRmtEC(Remote.get());
    EXPECT_EQ(Controller->GetContext(), static_cast<IBlockObject*>(Mixer));
    EXPECT_EQ(Controller->GetObjectCount(), 3);
    // A group selection keeps the rows and their selection; the ticks are asked again.
    SelectRows(*Controller, {2});
    SelectRows(*Remote, {1});
    EXPECT_EQ(Controller->GetSelectedCount(), 1);
    // Without a current object there is no mixer.
    Current.Slots[1] = nullptr;
    SelectRows(*Remote, {0});
    EXPECT_EQ(Controller->GetContext(), nullptr);
    EXPECT_EQ(Controller->GetObjectCount(), 0);

    // A remote whose selection is a mixer gives that mixer.
    TRecordingController Mixers(0x01120036);
    Mixers.SetEditMode(EC_ns::cmEdit);
    Mixers.SetContext(Mixer->GetParent());
    ASSERT_GT(Mixers.GetObjectCount(), 0);
    Controller->SetRmtEC(&Mixers);
    EXPECT_EQ(Controller->GetContext(), nullptr);
    SelectRows(Mixers, {Mixers.IndexOfObject(Mixer)});
    EXPECT_EQ(Controller->GetContext(), static_cast<IBlockObject*>(Mixer));
    Controller->SetRmtEC(nullptr);
}

// Key lists come from the definitions: none, ten thousand terms, texts beyond a term's length and ids that name no
// feature of the mixer's table all list without a crash; a feature the table lacks gets no tick and no restriction.
TEST_F(RestrictionTest, KeyListsFromTheDefinitionsAreListedSafely) {
    std::u16string Many;
    for (int Index = 0; Index < 10000; ++Index)
        Many += (Index == 0 ? u"" : u", ") + std::u16string(UnicodeString::FromUtf8(std::to_string(Index % 12)));
    AddTerms(u"HUGERESTRICTIONS", UnicodeString(Many));
    AddTerms(u"LONGRESTRICTIONS", UnicodeString(std::u16string(65536, u'7')));
    AddTerms(u"FOREIGNRESTRICTIONS", u"65535, -1, 4");
    struct TCase {
        const char16_t* Key;
        int32_t Rows;
    };
    const TCase Cases[] = {{u"NoSuchRestrictions", 0},
                           {u"HugeRestrictions", 10000},
                           {u"LongRestrictions", 1},
                           {u"ForeignRestrictions", 3}};
    Follow();
    SelectRows(*Remote, {0});
    const uint32_t Group = GroupOfRow(0);
    // Any feature of the table restricted for the group: a term of 0xFFFF still shows no tick.
    ASSERT_TRUE(Mixer->SetRestriction(4, Group, true));
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(UnicodeString(Case.Key).ToUtf8());
        Controller->SetRestrictionKey(Case.Key);
        Controller->SetContext(Mixer);
        ASSERT_EQ(Controller->GetObjectCount(), Case.Rows);
        for (int32_t Row = 0; Row < std::min(Case.Rows, 3); ++Row) {
            EXPECT_LE(Cell(Row, 0).size(), 255u);
            Cell(Row, 1);
        }
    }
    ASSERT_EQ(Controller->GetObjectCount(), 3);
    EXPECT_EQ(Controller->FeatureOf(Controller->GetObjectAt(0)), 0xFFFFu);
    EXPECT_EQ(Controller->FeatureOf(Controller->GetObjectAt(1)), 0xFFFFFFFFu);
    EXPECT_EQ(Controller->GetCheckState(0), 0);
    EXPECT_EQ(Controller->GetCheckState(1), 0);
    EXPECT_EQ(Controller->GetCheckState(2), 2);
    EXPECT_EQ(Cell(0, 1), u"");
    EXPECT_FALSE(Mixer->SetRestriction(0xFFFFFFFF, Group, true));
    SelectRows(*Controller, {0, 1});
    const std::vector<uint8_t> Before = Bytes(*Mixer);
    Controller->OnCheckStateChanged(0, 2);
    EXPECT_EQ(Bytes(*Mixer), Before);
    EXPECT_EQ(Controller->GetCheckState(0), 0);
    EXPECT_EQ(Controller->GetCheckState(1), 0);
}

} // namespace mixerrestrictiontests
