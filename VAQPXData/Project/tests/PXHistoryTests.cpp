// Tests of the project diary and of location names: the stamp of a new entry, the user-name fallbacks, the version
// text, the user's note, search properties, the undo record, and the ids of new locations.
#include "PXRootTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQPXData/Project/LocationName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace pxhistorytests {

namespace {

using namespace pxtest;

class PXDiary : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        if (const char* Value = std::getenv("USERNAME"))
            SavedUser = Value;
    }
    void TearDown() override {
        if (SavedUser)
            setenv("USERNAME", SavedUser->c_str(), 1);
        else
            unsetenv("USERNAME");
        PXRootTest::TearDown();
    }
    std::optional<std::string> SavedUser;
};

std::string Narrow(const UnicodeString& Text) {
    return Text.ToUtf8();
}

uint32_t HistoryItemID(TPXProject& Root, uint32_t Index) {
    return Root.GetHistory()->GetByIndex(Index)->GetID();
}

THistoryItem* Last(TPXProject& Root) {
    TPXHistory* History = Root.GetHistory();
    return dynamic_cast<THistoryItem*>(History->GetByIndex(History->Size() - 1));
}

TEST_F(PXDiary, ANewEntryIsStampedWithLocalTimeUserAndVersion) {
    TPXProject Root(nullptr, 2, nullptr);
    RootTestNow = 1706745599; // 2024-01-31 23:59:59 UTC
    Facts.Display = u"Anna Berg";
    Root.AddHistoryMessage(u"Renamed the studio", false);
    THistoryItem* Entry = Last(Root);
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->GetTimeStamp(), u"20240131235959");
    EXPECT_EQ(Entry->GetPropText(u"TimeStamp", nullptr, u""), u"2024-01-31 23:59:59");
    EXPECT_EQ(Entry->GetPropText(u"UserName", nullptr, u""), u"Anna Berg");
    EXPECT_EQ(Entry->GetPropText(u"Message", nullptr, u""), u"Renamed the studio");
    EXPECT_EQ(Entry->GetFlags(), 0);
    EXPECT_GT(Entry->GetID(), HistoryItemID(Root, 0));

    // The version shows as four numbers, the most significant byte first.
    Entry->SetPropValue(u"PXVersion", uint32_t{0x0A020000});
    EXPECT_EQ(Entry->GetPropText(u"PXVersion", nullptr, u""), u"10.2.0.0");
}

TEST_F(PXDiary, TheUserNameFallsBackToTheEnvironmentAndThenToNoUser) {
    struct TCase {
        const char16_t* Display;
        const char* Environment; // null: not set
        const char16_t* Expected;
        size_t Warnings;
    };
    for (const TCase& Case :
         {TCase{u"Display Name", "envuser", u"Display Name", 0}, TCase{u"", "envuser", u"envuser", 1},
          TCase{u"", "", u"NO User", 1}, TCase{u"", nullptr, u"NO User", 1},
          TCase{u"", "a-user-name-far-longer-than-sixteen", u"a-user-name-far-", 1}}) {
        SCOPED_TRACE(Narrow(UnicodeString(Case.Expected)));
        Facts.Display = Case.Display;
        if (Case.Environment != nullptr)
            setenv("USERNAME", Case.Environment, 1);
        else
            unsetenv("USERNAME");
        vaqtest::TLogCapture Log(0x105);
        TPXProject Root(nullptr, 2, nullptr);
        THistoryItem* Entry = Last(Root);
        ASSERT_NE(Entry, nullptr);
        EXPECT_EQ(Entry->GetPropText(u"UserName", nullptr, u""), Case.Expected);
        EXPECT_EQ(Log.With(u"Got no username from system").size(), Case.Warnings);
    }
}

TEST_F(PXDiary, CommitUserNoteWritesOneVisibleEntryAndEmptiesTheNote) {
    TPXProject Root(nullptr, 2, nullptr);
    TPXHistory& History = *Root.GetHistory();
    EXPECT_FALSE(History.CommitUserNote());
    EXPECT_EQ(History.Size(), 1u);

    EXPECT_TRUE(History.SetUserNote(u"Patched the talkback"));
    EXPECT_EQ(History.GetUserNote(), u"Patched the talkback");
    EXPECT_TRUE(History.CommitUserNote());
    ASSERT_EQ(History.Size(), 2u);
    EXPECT_EQ(Last(Root)->GetPropText(u"Message", nullptr, u""), u"Patched the talkback");
    EXPECT_EQ(Last(Root)->GetFlags() & THistoryItem::FlagHidden, 0);
    EXPECT_EQ(History.GetUserNote(), u"");

    // Without a project there is no note.
    TPXHistory Loose(nullptr, 11);
    EXPECT_EQ(Loose.GetUserNote(), u"");
    EXPECT_FALSE(Loose.SetUserNote(u"x"));
}

TEST_F(PXDiary, HiddenEntriesAreNotSearched) {
    TPXProject Root(nullptr, 2, nullptr);
    Root.AddHistoryMessage(u"visible", false);
    TObjectsList Hidden, Visible;
    EXPECT_FALSE(dynamic_cast<THistoryItem*>(Root.GetHistory()->GetByIndex(0))->ListSearchProps(Hidden));
    EXPECT_EQ(Hidden.size(), 0u);
    EXPECT_TRUE(Last(Root)->ListSearchProps(Visible));
    ASSERT_EQ(Visible.size(), 1u);
    EXPECT_EQ(Visible.begin()->GetName(), u"Message, UserName, PXVersion");
}

TEST_F(PXDiary, AnEntryIsSavedForUndoBeforeItIsAppended) {
    TPXProject Root(nullptr, 2, nullptr);
    Roots.Root = &Root;
    Root.GetProjectUndoManager()->BeginEdit();
    Root.AddHistoryMessage(u"step", false);
    EXPECT_EQ(Root.GetProjectUndoManager()->CountSavedInCurrent(Root.GetHistory()), 1u);
    Root.GetProjectUndoManager()->EndEdit(u"Note");
    ASSERT_EQ(Root.GetHistory()->Size(), 2u);
    EXPECT_TRUE(Root.GetProjectUndoManager()->Undo());
    EXPECT_EQ(Root.GetHistory()->Size(), 1u);
    Roots.Root = nullptr;
}

TEST_F(PXDiary, TheDisplayNameIsTheFullNameUpToItsFirstCommaElseTheLogin) {
    struct TCase {
        const char* FullName;
        const char* Login;
        const char16_t* Expected;
    };
    for (const TCase& Case :
         {TCase{"Anna Berg,Room 4,,", "anna", u"Anna Berg"}, TCase{",Room 4", "anna", u"anna"},
          TCase{"", "anna", u"anna"}, TCase{nullptr, "anna", u"anna"}, TCase{nullptr, nullptr, u""}, TCase{"", "", u""},
          TCase{"J\xc3\xbcrgen M.", "jm", u"J\u00fcrgen M."}, TCase{"J\xfcrgen", "jm", u"J\u00fcrgen"}}) {
        SCOPED_TRACE(Case.FullName != nullptr ? Case.FullName : "(null)");
        EXPECT_EQ(Vaqapp::DisplayNameOf(Case.FullName, Case.Login), Case.Expected);
    }
}

// ---- location names

TEST_F(PXDiary, NewLocationNamesGetDistinctIDsInTheLocationScheme) {
    TPXProject Root(nullptr, 2, nullptr);
    TPXObjectVec& Locations = *Root.GetLocationNames();
    auto* First = dynamic_cast<TLocationName*>(Locations.Add(InvalidIndex));
    auto* Second = dynamic_cast<TLocationName*>(Locations.Add(InvalidIndex));
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_GE(First->GetID(), 1u);
    EXPECT_NE(First->GetID(), Second->GetID());
    EXPECT_EQ(First->GetItemIDProvider()->GetID(), First->GetID());
    EXPECT_EQ(First->GetItemIDProvider()->GetSchema()->SchemaID, 118u);
    EXPECT_EQ(First->GetTypeTag(), u"LOC");
    // Shown by its own number: the list has block flag 0x80.
    EXPECT_EQ(First->GetShownNumber(), First->GetID());
    First->SetLabel(u"Machine Room");
    EXPECT_EQ(First->GetPropText(u"Label", nullptr, u""), u"Machine Room");
    EXPECT_EQ(LocationSchema()->MaxID, 65533u);
    EXPECT_EQ(LocationSchema()->SpecialID, 65534u);
}

// The project's register finds each location by its id while it lives, and forgets it when it is
// deleted or when the list is read anew over it; the locations read take the ids of the file.
TEST_F(PXDiary, TheRegisterFindsExactlyTheLivingLocations) {
    TPXProject Root(nullptr, 2, nullptr);
    TPXObjectVec& Locations = *Root.GetLocationNames();
    IItemRegister& Register = *Root.AsIR();
    auto Found = [&](uint32_t ID) { return Register.FindProviderID(LocationSchema(), nullptr, &ID); };
    auto Listed = [&] {
        TObjectsList List;
        Register.ListProviderIDs(LocationSchema(), &List);
        // The project's own provider of the unassigned location (id 0) stands beside the locations.
        std::vector<uint32_t> IDs;
        for (const TListObject& Entry : List)
            if (Entry.id != 0)
                IDs.push_back(Entry.id);
        return IDs;
    };
    for (int Index = 0; Index < 5; ++Index)
        ASSERT_NE(Locations.Add(InvalidIndex), nullptr);
    ASSERT_EQ(Listed(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    for (uint32_t ID = 1; ID <= 5; ++ID)
        EXPECT_EQ(Found(ID), dynamic_cast<TLocationName*>(Locations.GetByIDFast(ID))->GetItemIDProvider()) << ID;

    Locations.Delete(static_cast<uint32_t>(Locations.GetIndexByID(3)));
    EXPECT_EQ(Found(3), nullptr);
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{1, 2, 4, 5}));

    // Read over itself: the old elements go, the new ones stand under the same ids.
    const std::vector<uint8_t> Bytes = WriteRoot(Root);
    ASSERT_LT(ReadRoot(Root, Bytes), bfrFirstError);
    ASSERT_EQ(Locations.Size(), 4u);
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{1, 2, 4, 5}));
    for (uint32_t ID : {1u, 2u, 4u, 5u})
        EXPECT_EQ(Found(ID), dynamic_cast<TLocationName*>(Locations.GetByIDFast(ID))->GetItemIDProvider()) << ID;
    EXPECT_EQ(Found(3), nullptr);
    // A new one takes an id of the scheme's choice, under which the register finds it.
    auto* Added = dynamic_cast<TLocationName*>(Locations.Add(InvalidIndex));
    ASSERT_NE(Added, nullptr);
    EXPECT_EQ(Found(Added->GetID()), Added->GetItemIDProvider());
    EXPECT_EQ(Listed().size(), 5u);
}

// A location tells its provider of every change of its id, in either mode, so the register has it
// under the new id at once and never has to read all providers again.
TEST_F(PXDiary, ALocationsIDChangeReachesTheRegisterAtOnce) {
    TPXProject Root(nullptr, 2, nullptr);
    TPXObjectVec& Locations = *Root.GetLocationNames();
    auto* Register = dynamic_cast<TItemRegister*>(Root.AsIR());
    ASSERT_NE(Register, nullptr);
    auto* Location = dynamic_cast<TLocationName*>(Locations.Add(InvalidIndex));
    ASSERT_NE(Location, nullptr);
    auto Found = [&](uint32_t ID) { return Register->FindProviderID(LocationSchema(), nullptr, &ID); };
    for (const auto& [ID, Mode] : {std::pair{uint32_t(40), int(sidQuiet)}, std::pair{uint32_t(41), int(sidNotify)}}) {
        ASSERT_FALSE(Register->IsIndexStale());
        Location->SetID(ID, Mode);
        EXPECT_FALSE(Register->IsIndexStale()) << ID;
        EXPECT_EQ(Found(ID), Location->GetItemIDProvider()) << ID;
        EXPECT_EQ(Found(ID - 1), nullptr) << ID;
    }
}

} // namespace

} // namespace pxhistorytests
