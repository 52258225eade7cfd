// Tests of the project diary and of location names: the stamp of a new entry, the user-name fallbacks, the version
// text, the user's note, search properties, the undo record, and the ids of new locations.
#include "PXRootTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQPXData/Project/LocationName.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace pxhistorytests {

namespace {

using namespace pxtest;

class PXDiary : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        for (const char* Name : {"USERNAME", "USER"})
            if (const char* Value = std::getenv(Name))
                Saved[Name] = Value;
    }
    void TearDown() override {
        for (const char* Name : {"USERNAME", "USER"}) {
            if (auto It = Saved.find(Name); It != Saved.end())
                setenv(Name, It->second.c_str(), 1);
            else
                unsetenv(Name);
        }
        PXRootTest::TearDown();
    }
    std::map<std::string, std::string> Saved;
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
    using TLookup = Vaqapp::IVAQProgramFacts::TLookup;
    struct TCase {
        const char16_t* Display;
        TLookup Failure;
        const char* UserNameVar; // null: not set
        const char* UserVar;     // null: not set
        const char16_t* Expected;
        const char16_t* Line; // the one line at 0x105 or 0x103 about the look-up
    };
    const std::string Long(300, 'x');
    const std::string Huge(1 << 20, 'y');
    for (const TCase& Case : {
             TCase{u"Display Name", TLookup::NoEntry, "envuser", nullptr, u"Display Name",
                   u"History message -> Got username from system. Display Name; Res: 0x00000001"},
             TCase{u"", TLookup::TooLong, "envuser", nullptr, u"envuser",
                   u"History message -> Got no username from system. User Name is to long!"},
             TCase{u"", TLookup::NoEntry, nullptr, "login", u"login",
                   u"History message -> Got no username from system. User Name not availabl in requested format!"},
             TCase{u"", TLookup::Failed, "", "", u"NO User", u"History message -> Got no username from system! "},
             TCase{u"", TLookup::NoEntry, nullptr, nullptr, u"NO User", u"User Name not availabl"},
             TCase{u"", TLookup::NoEntry, "a-user-name-far-longer-than-sixteen", nullptr, u"a-user-name-far-",
                   u"User Name not availabl"},
             TCase{u"", TLookup::NoEntry, "J\xfcrgen", nullptr, u"J\u00fcrgen", u"User Name not availabl"},
             TCase{u"", TLookup::NoEntry, Huge.c_str(), nullptr, u"yyyyyyyyyyyyyyyy", u"User Name not availabl"},
         }) {
        SCOPED_TRACE(Narrow(UnicodeString(Case.Expected)));
        Facts.Display = Case.Display;
        Facts.Failure = Case.Failure;
        Facts.Error = EIO;
        for (const auto& [Name, Value] : {std::pair{"USERNAME", Case.UserNameVar}, std::pair{"USER", Case.UserVar}}) {
            if (Value != nullptr)
                setenv(Name, Value, 1);
            else
                unsetenv(Name);
        }
        vaqtest::TLogCapture Log(0x105);
        TPXProject Root(nullptr, 2, nullptr);
        THistoryItem* Entry = Last(Root);
        ASSERT_NE(Entry, nullptr);
        EXPECT_EQ(Entry->GetPropText(u"UserName", nullptr, u""), Case.Expected);
        EXPECT_EQ(Log.With(Case.Line).size(), 1u);
        EXPECT_EQ(Log.With(u"username from system").size(), 1u);
        const bool FromEnvironment = !UnicodeString(Case.Display).size() && UnicodeString(Case.Expected) != u"NO User";
        EXPECT_EQ(Log.With(u"Got username from environment: ").size(), FromEnvironment ? 1u : 0u);
    }
    // The system's text of the error follows the failure line.
    Facts.Display = u"";
    Facts.Failure = TLookup::Failed;
    Facts.Error = EIO;
    vaqtest::TLogCapture Log(0x105);
    TPXProject Root(nullptr, 2, nullptr);
    EXPECT_EQ(Log.With(UnicodeString::FromUtf8(std::strerror(EIO))).size(), 1u);

    // A display name longer than the platform's buffer is cut at 256 characters before the
    // entry's type cuts it to 16.
    Facts.Display = UnicodeString::FromUtf8(Long);
    vaqtest::TLogCapture LongLog(0x105);
    TPXProject LongRoot(nullptr, 2, nullptr);
    EXPECT_EQ(Last(LongRoot)->GetPropText(u"UserName", nullptr, u""), UnicodeString::FromUtf8(Long.substr(0, 16)));
    const UnicodeString Cut = UnicodeString::FromUtf8(Long.substr(0, 256));
    EXPECT_EQ(LongLog.With(u"Got username from system. " + Cut + u"; Res").size(), 1u);
}

TEST_F(PXDiary, OddEntryValuesAreCutByTheirTypesOrShownAsTheyAre) {
    TPXProject Root(nullptr, 2, nullptr);
    THistoryItem* Entry = Last(Root);
    ASSERT_NE(Entry, nullptr);
    // The shared long text type holds 0x8000 characters.
    for (const auto& [Length, Kept] : {std::pair{32767, 32767}, std::pair{40000, 0x8000}}) {
        Entry->SetPropValue(u"Message", UnicodeString(std::u16string(static_cast<size_t>(Length), u'm')));
        EXPECT_EQ(Entry->GetPropText(u"Message", nullptr, u"").Length(), Kept);
    }
    for (const char16_t* Stamp : {u"2024", u"abcdefghijklmn", u""}) {
        Entry->SetPropValue(u"TimeStamp", UnicodeString(Stamp));
        EXPECT_EQ(Entry->GetPropText(u"TimeStamp", nullptr, u""), Stamp);
    }
    Entry->SetPropValue(u"PXVersion", uint32_t{0xFFFFFFFF});
    EXPECT_EQ(Entry->GetPropText(u"PXVersion", nullptr, u""), u"255.255.255.255");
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
    for (const TCase& Case : {TCase{"Anna Berg,Room 4,,", "anna", u"Anna Berg"}, TCase{",Room 4", "anna", u"anna"},
                              TCase{"", "anna", u"anna"}, TCase{nullptr, "anna", u"anna"}, TCase{nullptr, nullptr, u""},
                              TCase{"", "", u""}, TCase{"J\xc3\xbcrgen M.", "jm", u"J\u00fcrgen M."},
                              TCase{"J\xfcrgen", "jm", u"J\uFFFDrgen"}, TCase{"\xc3", "jm", u"\uFFFD"}}) {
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

// A location deleted while its project lives takes the item ids naming it back to their default.
TEST_F(PXDiary, ADeletedLocationResetsTheIDsNamingIt) {
    auto* Def = dynamic_cast<IVAQItemIDDef*>(
        const_cast<TBaseVAQDataTypeDef*>(GetClassBroker()->FindClassByName(UnicodeString(u"PX5_LOCATION"))));
    ASSERT_NE(Def, nullptr);
    TPXProject Root(nullptr, 2, nullptr);
    TPXObjectVec& Locations = *Root.GetLocationNames();
    IItemRegister& Register = *Root.AsIR();
    if (Register.IsNoIDCheck())
        Register.SetNoIDCheck(false);
    for (int Index = 0; Index < 2; ++Index)
        ASSERT_NE(Locations.Add(InvalidIndex), nullptr);
    TItemID Deleted(nullptr, &Register, nullptr, Def);
    TItemID Kept(nullptr, &Register, nullptr, Def);
    auto* First = dynamic_cast<TLocationName*>(Locations.GetByIDFast(1));
    auto* Second = dynamic_cast<TLocationName*>(Locations.GetByIDFast(2));
    ASSERT_TRUE(First != nullptr && Second != nullptr);
    ASSERT_TRUE(Deleted.Assign(First->GetItemIDProvider()->AsClass()));
    ASSERT_TRUE(Kept.Assign(Second->GetItemIDProvider()->AsClass()));
    ASSERT_EQ(Deleted.GetProvider(), First->GetItemIDProvider());

    Locations.Delete(static_cast<uint32_t>(Locations.GetIndexByID(1)));
    EXPECT_EQ(Deleted.GetValue(), Def->GetSchema()->DefaultID);
    EXPECT_EQ(Kept.GetValue(), 2u);
}

} // namespace

} // namespace pxhistorytests
