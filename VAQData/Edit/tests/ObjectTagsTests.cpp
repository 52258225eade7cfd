// Tests of object tags and groups: default groups, group membership, tag IDs and undo steps, copies and deletions by
// UID path, streaming.
#include "VAQData/Edit/ObjectTags.h"

#include "TestSupport/BlockTreeFixture.h"
#include "TestSupport/RecordingFilter.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/Binary32Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace objecttagstests {

namespace {

using namespace Bo_ns;

// A plain object of the test tree.
class TNode : public TBlockObject {
public:
    TNode(IBlockObject* Parent, uint32_t ID) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter*) override { return bfrOK; }
};

// Finds objects by UID below one root, as the application's provider does.
class TOneRoot : public IVAQDataObjects {
public:
    IBlockObject* Root = nullptr;
    bool OnObjectDestroyed(IBlockObject*) override { return false; }
    bool OnObjectDeleted(IBlockObject*) override { return false; }
    void OnObjectIDChanged(IBlockObject*, uint32_t, uint32_t) override {}
    IBlockObject* FindByUID(TUID* UID) override { return Root != nullptr ? Root->GetByUID(UID) : nullptr; }
};

// Records the edit operations as "Begin", "Save <object> <action>" and "End <name>".
class TUndoRecorder : public IUndoManager {
public:
    std::vector<std::u16string> calls;
    IBlockObject* tags = nullptr;

    void BeginEdit() override { calls.push_back(u"Begin"); }
    void SaveObject(IBlockObject* Object, const UnicodeString& Action, const UnicodeString& Property,
                    const UnicodeString& Value) override {
        calls.push_back(
            Platform::Format(u"Save %s %s '%s' '%s'", Object == tags ? u"tags" : u"other", Action, Property, Value));
    }
    void EndEdit(const UnicodeString& Name) override { calls.push_back(u"End " + Name); }

    void DeleteHistory() override {}
    void DiscardLastObject() override {}
    bool UndoCurrent(const UnicodeString&) override { return false; }
    bool Undo() override { return false; }
    void ListHistory(std::vector<TUndoHistoryLine>&, time_t) override {}
    void GetHistoryText(UnicodeString&, time_t) override {}
    IUndoStep* GetLastStep() override { return nullptr; }
    UnicodeString GetStatusText() override { return {}; }
    void SetOnNotify(TUndoNotifyEvent) override {}
    void SetOnRestore(TUndoNotifyEvent) override {}
    uint32_t CountSavedInCurrent(IBlockObject*) override { return 0; }
    uint32_t CountSavedObjects(bool) override { return 0; }
    bool IsIdle() override { return true; }
    UnicodeString GetLastError() override { return {}; }
};

void Fill(TUID& Path, const std::vector<unsigned int>& IDs) {
    Path.Clear();
    for (unsigned int ID : IDs)
        Path.Append(-1, &ID);
}

std::vector<unsigned int> IDsOf(TUID& Path) {
    const auto IDs = Path.Snapshot();
    return {IDs.begin(), IDs.end()};
}

// A project root (ID 1) with two consoles (IDs 3 and 4), each with two faders (IDs 5 and 6), and
// the tag manager (ID 9) under the root. The root is the one root of the provider.
class ObjectTags : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterObjectTagClasses(*GetClassBroker());
        previous = GetVAQDataObjects();
        SetVAQDataObjects(&roots);
        root = std::make_unique<TNode>(nullptr, 1);
        roots.Root = root.get();
        for (uint32_t Console : {3u, 4u}) {
            auto* C = new TNode(root.get(), Console);
            new TNode(C, 5);
            new TNode(C, 6);
        }
        manager = new TObjectTagManager(root.get(), 9, &undo);
        undo.tags = &manager->Tags();
    }
    void TearDown() override {
        root.reset();
        SetVAQDataObjects(previous);
    }
    IBlockObject* At(const std::vector<unsigned int>& IDs) {
        TUID Path;
        Fill(Path, IDs);
        return root->GetByUID(&Path);
    }
    std::vector<uint32_t> TagIDs() {
        std::vector<uint32_t> IDs;
        for (uint32_t I = 0; I < manager->Tags().Size(); ++I)
            IDs.push_back(manager->Tags().GetByIndex(I)->GetID());
        return IDs;
    }
    TObjectTag* TagAt(uint32_t Index) { return dynamic_cast<TObjectTag*>(manager->Tags().GetByIndex(Index)); }

    TOneRoot roots;
    IVAQDataObjects* previous = nullptr;
    TUndoRecorder undo;
    std::unique_ptr<TNode> root;
    TObjectTagManager* manager = nullptr; // owned by the root
};

TEST_F(ObjectTags, NewManagerHasTheFiveDefaultGroupsAndNoTags) {
    struct Expected {
        const char16_t* label;
        uint32_t color;
    };
    const std::vector<Expected> groups = {{u"Speakers", 0x0080FFFF},
                                          {u"Headphones", 0x00FFD2FF},
                                          {u"DJ", 0x008CC8FF},
                                          {u"Guests", 0x00FFE793},
                                          {u"Technician", 0x008080FF}};
    ASSERT_EQ(manager->Groups().Size(), groups.size());
    for (uint32_t I = 0; I < groups.size(); ++I) {
        auto* Group = dynamic_cast<TObjectGroup*>(manager->Groups().GetByIndex(I));
        ASSERT_NE(Group, nullptr);
        EXPECT_EQ(Group->GetID(), I + 1);
        EXPECT_EQ(Group->GetLabel(), groups[I].label);
        EXPECT_EQ(Group->GetColor(), groups[I].color);
    }
    EXPECT_EQ(manager->Tags().Size(), 0u);
    EXPECT_EQ(manager->GetHighestTagID(), 0xFFFFu);
    EXPECT_TRUE(undo.calls.empty());

    auto* DJ = dynamic_cast<TObjectGroup*>(manager->Groups().GetByIDFast(3));
    EXPECT_TRUE(DJ->SetLabel(u""));
    EXPECT_EQ(DJ->GetLabel(), u"(Tag 4)");
    EXPECT_FALSE(DJ->SetColor(0x008CC8FF));
    EXPECT_TRUE(DJ->SetColor(0x00123456));

    TObjectGroup Fresh(nullptr);
    EXPECT_EQ(Fresh.GetColor(), 0x0000FFFFu);
    EXPECT_EQ(Fresh.GetLabelObject()->GetMaxLength(), 64);
}

TEST_F(ObjectTags, GroupMembershipColoursAndListing) {
    IBlockObject* Fader = At({1, 3, 5});
    IObjectTag* Tag = manager->AddTag(Fader);
    ASSERT_NE(Tag, nullptr);
    EXPECT_TRUE(Tag->IsEmpty());
    EXPECT_EQ(Tag->GetManager(), static_cast<IObjectTagManager*>(manager));

    const uint8_t Guests = 4, Speakers = 1;
    EXPECT_TRUE(Tag->AddGroup(Guests));
    EXPECT_TRUE(Tag->AddGroup(Speakers));
    EXPECT_FALSE(Tag->AddGroup(Guests));
    EXPECT_EQ(Tag->GetGroupIDs()->Size(), 2u);
    EXPECT_FALSE(Tag->RemoveGroup(3));
    EXPECT_TRUE(Tag->HasGroup(0x104u)); // only the low 8 bits count
    EXPECT_FALSE(Tag->HasGroup(2u));
    EXPECT_FALSE(Tag->IsEmpty());

    // Colours follow the group list, not the order of adding.
    TTagColors Colors;
    Tag->GetGroupColors(Colors);
    EXPECT_EQ(Colors, (TTagColors{0x0080FFFF, 0x00FFE793}));

    IObjectTag* Other = manager->AddTag(At({1, 4, 5}));
    Other->AddGroup(Guests);
    TObjectsList List;
    const uint32_t Four = 4;
    EXPECT_EQ(manager->ListTagsOfGroup(Four, &List), 2u);
    EXPECT_EQ(List[0].GetObject<IBlockObject>(), Tag->GetBlockObject());
    EXPECT_EQ(List[1].GetObject<IBlockObject>(), Other->GetBlockObject());
    EXPECT_EQ(List[0].id, 0u);
    const uint32_t One = 1;
    EXPECT_EQ(manager->ListTagsOfGroup(One, &List), 3u); // appends

    EXPECT_TRUE(Tag->RemoveGroup(Guests));
    EXPECT_TRUE(Tag->RemoveGroup(Speakers));
    EXPECT_TRUE(Tag->IsEmpty());
    Tag->GetDescription()->SetText(u"lead mic");
    EXPECT_FALSE(Tag->IsEmpty());
    EXPECT_EQ(Tag->GetDescription()->GetMaxLength(), 32000);
}

TEST_F(ObjectTags, AddTagTakesTheNextFreeIDAndRecordsAnUndoStep) {
    struct Case {
        std::vector<uint32_t> existing;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {{}, 1}, {{7}, 8}, {{3, 7, 2}, 8}, {{1, 2, 65535}, 3}, {{65534}, 65535},
    };
    for (const Case& c : cases) {
        manager->Tags().DeleteAll();
        for (uint32_t ID : c.existing)
            manager->Tags().Add(InvalidIndex)->SetID(ID, sidNotify);
        undo.calls.clear();
        IObjectTag* Tag = manager->AddTag(At({1, 3, 6}));
        ASSERT_NE(Tag, nullptr);
        EXPECT_EQ(Tag->GetBlockObject()->GetID(), c.expected) << c.existing.size();
        EXPECT_EQ(Tag->GetObject(), At({1, 3, 6}));
        EXPECT_EQ(undo.calls, (std::vector<std::u16string>{u"Begin", u"Save tags Add '' ''", u"End Add"}));
    }
}

TEST_F(ObjectTags, GetTagAndDeleteTagFindTheTagByItsObject) {
    IBlockObject* A = At({1, 3, 5});
    IBlockObject* B = At({1, 4, 5});
    IObjectTag* TagA = manager->AddTag(A);
    IObjectTag* TagB = manager->AddTag(B);
    EXPECT_EQ(manager->GetTag(A), TagA);
    EXPECT_EQ(manager->GetTag(B), TagB);
    EXPECT_EQ(manager->GetTag(At({1, 3})), nullptr);

    undo.calls.clear();
    EXPECT_FALSE(manager->DeleteTag(At({1, 3})));
    EXPECT_TRUE(undo.calls.empty());
    EXPECT_TRUE(manager->DeleteTag(A));
    EXPECT_EQ(undo.calls, (std::vector<std::u16string>{u"Begin", u"Save tags Delete '' ''", u"End Delete"}));
    EXPECT_EQ(manager->GetTag(A), nullptr);
    EXPECT_EQ(manager->GetTag(B), TagB);
    EXPECT_EQ(manager->Tags().Size(), 1u);
}

TEST_F(ObjectTags, CopyTagsRebasesThePathsOfTheTagsUnderTheSource) {
    IObjectTag* Fader = manager->AddTag(At({1, 3, 5}));
    const uint8_t DJ = 3;
    Fader->AddGroup(DJ);
    Fader->GetDescription()->SetText(u"not copied");
    manager->AddTag(At({1, 3}));
    manager->AddTag(At({1, 4, 6}));

    struct Case {
        const char* name;
        std::vector<unsigned int> source, destination;
        uint32_t found;
        std::vector<std::vector<unsigned int>> added; // paths of the new tags in list order
    };
    const std::vector<Case> cases = {
        {"no tag under the source", {1, 3, 6}, {1, 4, 6}, 0, {}},
        {"console to console", {1, 3}, {1, 4}, 2, {{1, 4, 5}, {1, 4}}},
        {"no object at the new path", {1, 4, 6}, {1, 9, 6}, 1, {}},
        {"destination longer than a tag's path", {1, 3}, {1, 4, 5}, 2, {{1, 4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t Before = manager->Tags().Size();
        TUID Source, Destination;
        Fill(Source, c.source);
        Fill(Destination, c.destination);
        undo.calls.clear();
        EXPECT_EQ(manager->CopyTags(Source, Destination), c.found);
        EXPECT_TRUE(undo.calls.empty());
        ASSERT_EQ(manager->Tags().Size(), Before + c.added.size());
        for (uint32_t I = 0; I < c.added.size(); ++I) {
            TObjectTag* Copy = TagAt(Before + I);
            EXPECT_EQ(IDsOf(Copy->GetPath()), c.added[I]);
            EXPECT_EQ(Copy->GetObject(), At(c.added[I]));
        }
        for (uint32_t I = Before; I < manager->Tags().Size(); ++I)
            manager->Tags().Delete(InvalidIndex);
    }
    // The tag of the fader went to the fader of the other console with its group, not its text.
    TUID Source, Destination;
    Fill(Source, {1, 3, 5});
    Fill(Destination, {1, 4});
    EXPECT_EQ(manager->CopyTags(Source, Destination), 1u);
    IObjectTag* Copy = manager->GetTag(At({1, 4, 5}));
    ASSERT_NE(Copy, nullptr);
    EXPECT_TRUE(Copy->HasGroup(3u));
    EXPECT_EQ(Copy->GetDescription()->Length(), 0);
    EXPECT_EQ(Copy->GetBlockObject()->GetID(), 4u);
}

// A tag with an empty path marks no object and is kept.
TEST_F(ObjectTags, DeleteTagsByUIDDeletesTheTagsOfThePathAndItsAncestors) {
    const std::vector<std::vector<unsigned int>> paths = {{}, {3}, {3, 5}, {4}, {3, 6, 1}};
    for (const auto& IDs : paths) {
        auto* Tag = dynamic_cast<TObjectTag*>(manager->AddTag(nullptr)->GetBlockObject());
        for (unsigned int ID : IDs)
            Tag->GetPath().Append(-1, &ID);
    }
    undo.calls.clear();
    TUID Path;
    Fill(Path, {3});
    manager->DeleteTagsByUID(Path);
    std::vector<std::vector<unsigned int>> kept;
    for (uint32_t I = 0; I < manager->Tags().Size(); ++I)
        kept.push_back(IDsOf(TagAt(I)->GetPath()));
    EXPECT_EQ(kept, (std::vector<std::vector<unsigned int>>{{}, {3, 5}, {4}, {3, 6, 1}}));
    EXPECT_TRUE(undo.calls.empty());

    Fill(Path, {3, 6, 1, 8});
    manager->DeleteTagsByUID(Path);
    EXPECT_EQ(TagIDs(), (std::vector<uint32_t>{1, 3, 4}));
}

// Which named sub-objects the three classes hand to a writing filter, with and without the
// values-only flag. Tags and groups stream their values in a values block.
TEST_F(ObjectTags, ValuesOnlyStreamingLeavesTheSubObjectsOut) {
    IObjectTag* Tag = manager->AddTag(At({1, 3, 5}));
    const uint8_t Guests = 4;
    Tag->AddGroup(Guests);
    struct Case {
        IBlockObject* object;
        uint32_t flags;
        std::vector<std::u16string> expected;
    };
    const std::vector<Case> cases = {
        {Tag->GetBlockObject(),
         0,
         {u"Begin Values id=1 option=0 large=0", u"  value Description", u"End option=0", u"BO &UID id=0 {",
          u"AllowBlockEnd", u"u16 IDPath=1", u"u16 IDPath=3", u"u16 IDPath=5", u"}", u"BO &Groups id=2 {",
          u"AllowBlockEnd", u"u8 OBJECT_TAG_GROUPIDS=4", u"}"}},
        {Tag->GetBlockObject(),
         bffValuesOnly,
         {u"Begin Values id=1 option=0 large=0", u"  value Description", u"End option=0"}},
        {manager->Groups().GetByIndex(0),
         0,
         {u"Begin Values id=1 option=0 large=0", u"  value GroupLabel", u"  u32 Color=8454143", u"End option=0"}},
        {manager, bffValuesOnly, {u"Begin Values id=1 option=0 large=0", u"End option=0"}},
    };
    for (const Case& c : cases) {
        vaqtest::TRecordingFilter Filter(bfsWriting, c.flags);
        c.object->DoIOObject(&Filter);
        EXPECT_EQ(Filter.calls, c.expected) << c.object->GetClassName().ToUtf8();
    }
    vaqtest::TRecordingFilter Full(bfsWriting, 0);
    manager->DoIOObject(&Full);
    std::vector<std::u16string> Blocks;
    for (const auto& Call : Full.calls)
        if (Call.rfind(u"BO ", 0) == 0)
            Blocks.push_back(Call);
    EXPECT_EQ(Blocks.front(), u"BO &Groups id=2 {");
    EXPECT_NE(std::find(Blocks.begin(), Blocks.end(), u"BO &Tags id=3 {"), Blocks.end());
}

TEST_F(ObjectTags, ManagerRoundTripsThroughTheBinary32FormatAndTagsResolveAfterReading) {
    IObjectTag* Tag = manager->AddTag(At({1, 4, 6}));
    const uint8_t Technician = 5;
    Tag->AddGroup(Technician);
    Tag->GetDescription()->SetText(UnicodeString(500, u'd') + u" Ω");
    manager->AddTag(At({1, 3})); // no groups, no description
    auto* Renamed = dynamic_cast<TObjectGroup*>(manager->Groups().GetByIDFast(2));
    Renamed->SetLabel(u"Phones");
    Renamed->SetColor(0x00010203);
    manager->Groups().Delete(4u); // "Technician"

    for (uint32_t Flags : {0u, uint32_t{bffWideStrings}}) {
        SCOPED_TRACE(Flags);
        int16_t Code = 0;
        const auto Bytes = blocktree::WriteTree<TBinaryFilter32>(*manager, Flags, &Code);
        ASSERT_LT(Code, bfrFirstError);

        // The copy lives in the same tree, so its tags resolve against the same objects.
        auto* Copy = new TObjectTagManager(root.get(), 10, nullptr);
        const auto Read = blocktree::ReadTree<TBinaryFilter32>(Bytes, *Copy, Flags);
        EXPECT_LT(Read.Code, bfrWarning) << Read.Report.ToUtf8();
        EXPECT_EQ(blocktree::WriteTree<TBinaryFilter32>(*Copy, Flags), Bytes);

        ASSERT_EQ(Copy->Groups().Size(), 4u);
        EXPECT_EQ(Copy->Groups().GetByIDFast(5), nullptr);
        auto* Phones = dynamic_cast<TObjectGroup*>(Copy->Groups().GetByIDFast(2));
        EXPECT_EQ(Phones->GetLabel(), u"Phones");
        EXPECT_EQ(Phones->GetColor(), 0x00010203u);
        ASSERT_EQ(Copy->Tags().Size(), 2u);
        IObjectTag* Back = Copy->GetTag(At({1, 4, 6}));
        ASSERT_NE(Back, nullptr);
        EXPECT_EQ(Back->GetBlockObject()->GetID(), Tag->GetBlockObject()->GetID());
        EXPECT_TRUE(Back->HasGroup(5u));
        EXPECT_EQ(Back->GetDescription()->GetStringRef(),
                  Flags != 0 ? UnicodeString(500, u'd') + u" Ω" : UnicodeString(500, u'd') + u" ?");
        IObjectTag* Bare = Copy->GetTag(At({1, 3}));
        ASSERT_NE(Bare, nullptr);
        EXPECT_TRUE(Bare->IsEmpty());
        delete Copy;
    }
}

TEST_F(ObjectTags, TheTagListCreatesTagsAndTheUntypedVectorNone) {
    TBOVector<IObjectTag, 0, 0> Untyped;
    EXPECT_EQ(Untyped.CreateElement(), nullptr);
    std::unique_ptr<IBlockObject> Made(manager->Tags().CreateElement());
    ASSERT_NE(dynamic_cast<TObjectTag*>(Made.get()), nullptr);
    EXPECT_EQ(Made->GetParent(), static_cast<IBlockObject*>(&manager->Tags()));
    EXPECT_EQ(manager->Tags().GetClassID(), &ClassID_TObjectTag);
    EXPECT_EQ(manager->Groups().GetClassID(), &ClassID_TObjectGroup);
    auto* Class = dynamic_cast<IVAQClass*>(Made.get());
    EXPECT_TRUE(IsSameClassID(*Class->GetClassInfo()->GetClassID(), ClassID_TObjectTag));
}

// With the project's undo manager: adding and deleting a tag are steps that Undo takes back.
TEST_F(ObjectTags, UndoTakesAddAndDeleteBack) {
    TUndoManager Undo(root.get());
    auto* Tracked = new TObjectTagManager(root.get(), 10, &Undo);
    IObjectTag* Tag = Tracked->AddTag(At({1, 3, 5}));
    ASSERT_NE(Tag, nullptr);
    ASSERT_EQ(Tracked->Tags().Size(), 1u);
    ASSERT_TRUE(Undo.Undo()) << Undo.GetLastError().ToUtf8();
    EXPECT_EQ(Tracked->Tags().Size(), 0u);

    Tracked->AddTag(At({1, 3, 5}));
    ASSERT_TRUE(Tracked->DeleteTag(At({1, 3, 5})));
    EXPECT_EQ(Tracked->Tags().Size(), 0u);
    ASSERT_TRUE(Undo.Undo()) << Undo.GetLastError().ToUtf8();
    ASSERT_EQ(Tracked->Tags().Size(), 1u);
    EXPECT_NE(Tracked->GetTag(At({1, 3, 5})), nullptr);
}

// The tag list counts every tag that comes, goes or takes another ID, also by an undo; a tag's groups are none of its
// changes.
TEST_F(ObjectTags, TheTagListCountsEveryTagThatComesOrGoes) {
    TUndoManager Undo(root.get());
    auto* Tracked = new TObjectTagManager(root.get(), 10, &Undo);
    TObjectTags& Tags = Tracked->Tags();
    uint64_t Seen = Tags.GetIDChanges();
    auto Counted = [&] {
        const bool Moved = Tags.GetIDChanges() != Seen;
        Seen = Tags.GetIDChanges();
        return Moved;
    };
    IObjectTag* Tag = Tracked->AddTag(At({1, 3, 5}));
    ASSERT_NE(Tag, nullptr);
    EXPECT_TRUE(Counted());
    Tag->AddGroup(3);
    Tag->RemoveGroup(3);
    EXPECT_EQ(Tracked->GetTag(At({1, 3, 5})), Tag);
    EXPECT_FALSE(Counted());
    Tag->GetBlockObject()->SetID(77, sidNotify);
    EXPECT_TRUE(Counted());
    ASSERT_TRUE(Tracked->DeleteTag(At({1, 3, 5})));
    EXPECT_TRUE(Counted());
    ASSERT_TRUE(Undo.Undo()) << Undo.GetLastError().ToUtf8();
    ASSERT_EQ(Tags.Size(), 1u);
    EXPECT_TRUE(Counted());
    TUID Path;
    Fill(Path, {1, 3, 5});
    Tracked->DeleteTagsByUID(Path);
    EXPECT_EQ(Tags.Size(), 0u);
    EXPECT_TRUE(Counted());
}

} // namespace

} // namespace objecttagstests
