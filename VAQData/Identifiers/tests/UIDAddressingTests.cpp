// Tests of addressing block objects by UID: adding, updating from streams, deleting and the check for duplicate child
// ids.
#include "Platform/Exception.h"
#include "Platform/Streams.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/UID.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace uidaddressingtests {

using namespace Bo_ns;
using vaqtest::TLogCapture;

namespace {

class TItem : public TBlockObject {
public:
    explicit TItem(IBlockObject* Parent, uint32_t ID = 0) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Number", Number);
        return Filter->GetResult();
    }
    void AfterAddByParent() override { ++AddedByParent; }
    uint32_t Number = 0;
    int AddedByParent = 0;
};

class TItemVector : public TBOVector<TItem, 0, 0> {
public:
    TItemVector(IBlockObject* Parent, uint32_t ID) : TBOVector<TItem, 0, 0>(Parent, ID, u"Item") {}
    IBlockObject* CreateElement() override { return new TItem(this); }
};

// A root that records the change notices reaching it.
class TRoot : public TBlockObject {
public:
    explicit TRoot(uint32_t ID = 7) : TBlockObject(nullptr, ID) { Items = new TItemVector(this, 3); }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    void NotifyBeginChange(IBlockObject* Object) override { Notices.push_back({u'B', Object}); }
    void NotifyEndChange(IBlockObject* Object) override { Notices.push_back({u'E', Object}); }

    TItemVector* Items;
    std::vector<std::pair<char16_t, IBlockObject*>> Notices;
};

using TIDs = std::deque<unsigned int>;

// Id paths are block objects and are not copied: they are filled in place.
void SetPath(TUID& UID, const TIDs& IDs) {
    UID.Clear();
    for (uint32_t ID : IDs)
        UID.Append(-1, &ID);
}

std::u16string PathText(const TIDs& IDs) {
    TUID UID;
    SetPath(UID, IDs);
    return UID.ToString();
}

// The item written as the stream operations of the block object write it.
void WriteItem(Platform::TMemoryStream& Stream, uint32_t ID, uint32_t Number) {
    TItem Source(nullptr, ID);
    Source.Number = Number;
    ASSERT_TRUE(Source.ToBinaryStream(&Stream, false, nullptr));
}

TItem* ItemAt(TItemVector& Items, uint32_t ID) {
    return dynamic_cast<TItem*>(Items.GetByID(ID));
}

TEST(UIDAddressing, AddByUIDGivesTheNextFreeIDInTheVector) {
    TRoot Root;
    TUID ToItems;
    SetPath(ToItems, {7, 3});
    auto* First = dynamic_cast<TItem*>(Root.AddByUID(&ToItems));
    auto* Second = dynamic_cast<TItem*>(Root.AddByUID(&ToItems));
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(First->GetID(), 1u);
    EXPECT_EQ(Second->GetID(), 2u);
    EXPECT_EQ(First->AddedByParent, 1);
    EXPECT_EQ(Root.Items->Size(), 2u);

    TLogCapture Log;
    for (const TIDs& IDs : {TIDs{7}, TIDs{7, 4}, TIDs{8, 3}}) {
        TUID Wrong;
        SetPath(Wrong, IDs);
        EXPECT_EQ(Root.AddByUID(&Wrong), nullptr);
        EXPECT_EQ(Log.With(u"TBlockObject::AddByUID failed: Object with UID " + PathText(IDs) +
                           u" not found or not an TBOBaseVector")
                      .size(),
                  1u);
    }
    EXPECT_EQ(Root.AddByUID(nullptr), nullptr);
    EXPECT_EQ(Log.With(u"Object with UID <NO UID> not found or not an TBOBaseVector").size(), 1u);
    EXPECT_EQ(Root.Items->Size(), 2u);
}

// The header type of the new element limits the IDs: binary below 255, big binary below 65535.
TEST(UIDAddressing, AddByParentRefusesAnIDAtTheLimitOfTheHeaderType) {
    struct TCase {
        uint8_t HeaderType;
        uint32_t HighestUsed;
        uint32_t Expected; // 0: refused
    };
    for (const TCase& Case :
         {TCase{0, 253, 254}, TCase{0, 254, 0}, TCase{1, 254, 255}, TCase{1, 65534, 0}, TCase{2, 65534, 65535}}) {
        SCOPED_TRACE(testing::Message() << "header type " << int(Case.HeaderType) << ", used " << Case.HighestUsed);
        TRoot Root;
        Root.SetBlockHeaderType(Case.HeaderType);
        Root.Items->Add(InvalidIndex)->SetID(Case.HighestUsed, sidQuiet);
        TLogCapture Log;
        IBlockObject* Added = Root.AddByParent(Root.Items);
        if (Case.Expected != 0) {
            ASSERT_NE(Added, nullptr);
            EXPECT_EQ(Added->GetID(), Case.Expected);
            EXPECT_EQ(Root.Items->Size(), 2u);
        } else {
            EXPECT_EQ(Added, nullptr);
            EXPECT_EQ(Root.Items->Size(), 1u); // the new element was removed again
            EXPECT_EQ(Log.With(u"TBlockObject::AddByParent failed: Tried to insert more objects than IDs are "
                               u"available. (Parent ID 3, Class: " +
                               Root.Items->GetClassName() + u")")
                          .size(),
                      1u);
        }
    }
}

TEST(UIDAddressing, UpdateOrAddByUIDCreatesThenUpdatesTheElementAndLeavesTheUIDAlone) {
    TRoot Root;
    TUID ToItem;
    SetPath(ToItem, {7, 3, 5});
    Platform::TMemoryStream First;
    WriteItem(First, 5, 42);
    auto* Created = dynamic_cast<TItem*>(Root.UpdateOrAddByUID(&ToItem, &First, nullptr));
    ASSERT_NE(Created, nullptr);
    EXPECT_EQ(Created->Number, 42u);
    EXPECT_EQ(Created->GetID(), 5u);
    EXPECT_EQ(ItemAt(*Root.Items, 5), Created);
    EXPECT_EQ(ToItem.Snapshot(), (TIDs{7, 3, 5}));

    Platform::TMemoryStream Second;
    WriteItem(Second, 5, 43);
    EXPECT_EQ(Root.UpdateOrAddByUID(&ToItem, &Second, nullptr), Created);
    EXPECT_EQ(Created->Number, 43u);
    EXPECT_EQ(Root.Items->Size(), 1u);

    // Nowhere to create it: no vector above the missing object.
    TUID Nowhere;
    SetPath(Nowhere, {7, 9, 1});
    EXPECT_EQ(Root.UpdateOrAddByUID(&Nowhere, &Second, nullptr), nullptr);
    EXPECT_EQ(Nowhere.Snapshot(), (TIDs{7, 9, 1}));
    TUID Empty;
    EXPECT_EQ(Root.UpdateOrAddByUID(&Empty, &Second, nullptr), nullptr);
    EXPECT_THROW(Root.UpdateOrAddByUID(&ToItem, nullptr, nullptr), Platform::Exception);
}

TEST(UIDAddressing, UpdateOrAddByUIDFromABrokenStreamFailsAndLogs) {
    TRoot Root;
    auto* Existing = dynamic_cast<TItem*>(Root.Items->Add(InvalidIndex));
    Existing->SetID(5, sidQuiet);
    Existing->Number = 1;
    Platform::TMemoryStream Broken;
    const uint8_t Garbage[] = {1, 2, 3};
    Broken.Write(Garbage, sizeof(Garbage));
    TUID ToItem;
    SetPath(ToItem, {7, 3, 5});
    TLogCapture Log;
    EXPECT_EQ(Root.UpdateOrAddByUID(&ToItem, &Broken, nullptr), nullptr);
    EXPECT_FALSE(Log.With(u"Error: ").empty());
    EXPECT_EQ(ToItem.Snapshot(), (TIDs{7, 3, 5}));
}

TEST(UIDAddressing, UpdateOrAddByUIDBracketsTheReadWithTheParentsNotices) {
    TRoot Root;
    Root.Items->SetChangeNotify(true);
    auto* Item = dynamic_cast<TItem*>(Root.Items->Add(InvalidIndex));
    Item->SetID(5, sidQuiet);
    Item->SetChangeNotify(true);
    Platform::TMemoryStream Stream;
    WriteItem(Stream, 5, 8);
    TUID ToItem;
    SetPath(ToItem, {7, 3, 5});
    ASSERT_EQ(Root.UpdateOrAddByUID(&ToItem, &Stream, nullptr), Item);
    const std::vector<std::pair<char16_t, IBlockObject*>> Expected{{u'B', Item}, {u'E', Item}};
    EXPECT_EQ(Root.Notices, Expected);

    // Without its own notification the target tells nobody.
    Root.Notices.clear();
    Item->SetChangeNotify(false);
    ASSERT_EQ(Root.UpdateOrAddByUID(&ToItem, &Stream, nullptr), Item);
    EXPECT_TRUE(Root.Notices.empty());
}

TEST(UIDAddressing, UpdateOrAddFromCopiesIntoItselfOrIntoTheVectorElement) {
    TItem Target(nullptr, 12);
    TItem Same(nullptr, 12);
    Same.Number = 77;
    EXPECT_EQ(Target.UpdateOrAddFrom(&Same, nullptr), &Target);
    EXPECT_EQ(Target.Number, 77u);

    TRoot Root;
    TItem Source(nullptr, 12);
    Source.Number = 5;
    IBlockObject* Created = Root.Items->UpdateOrAddFrom(&Source, nullptr);
    ASSERT_NE(Created, nullptr);
    EXPECT_EQ(ItemAt(*Root.Items, 12), Created);
    EXPECT_EQ(ItemAt(*Root.Items, 12)->Number, 5u);
    Source.Number = 6;
    EXPECT_EQ(Root.Items->UpdateOrAddFrom(&Source, nullptr), Created);
    EXPECT_EQ(ItemAt(*Root.Items, 12)->Number, 6u);
    EXPECT_EQ(Root.Items->Size(), 1u);

    TLogCapture Log;
    TItem OtherID(nullptr, 13);
    EXPECT_EQ(Target.UpdateOrAddFrom(&OtherID, nullptr), nullptr);
    EXPECT_EQ(Target.UpdateOrAddFrom(nullptr, nullptr), nullptr);
    EXPECT_EQ(Log.With(u"Failed to update or add object(" + Target.GetClassName() + u") with uid(" + PathText({12}) +
                       u") from object(" + OtherID.GetClassName() + u") with id(13)")
                  .size(),
              1u);
}

TEST(UIDAddressing, DeleteByUIDDeletesOnlyAnExistingElementAndRestoresTheUID) {
    TRoot Root;
    Root.SetChangeNotify(true);
    Root.Items->SetChangeNotify(true);
    for (uint32_t ID : {1u, 2u})
        Root.Items->Add(InvalidIndex)->SetID(ID, sidQuiet);

    TLogCapture Log;
    struct TCase {
        TIDs IDs;
        std::u16string Text;
    };
    for (const TCase& Case : std::vector<TCase>{
             {{}, u"TBlockObject::DeleteByUID failed: UID " + PathText({}) + u" too short"},
             {{7, 3, 9},
              u"TBlockObject::DeleteByUID failed: Object with ID 9 not found in TBOBaseVector with UID " +
                  PathText({7, 3})},
             {{7, 4, 1},
              u"TBlockObject::DeleteByUID failed: Parent of object (UID " + PathText({7, 4}) +
                  u") not found or not a TBOBaseVector"},
             {{7, 3, 1, 1},
              u"TBlockObject::DeleteByUID failed: Parent of object (UID " + PathText({7, 3, 1}) +
                  u") not found or not a TBOBaseVector"}}) {
        SCOPED_TRACE(testing::Message() << "path of " << Case.IDs.size());
        TUID UID;
        SetPath(UID, Case.IDs);
        EXPECT_FALSE(Root.DeleteByUID(&UID));
        EXPECT_EQ(Log.With(Case.Text).size(), 1u);
        EXPECT_EQ(UID.Snapshot(), Case.IDs);
    }
    EXPECT_EQ(Root.Items->Size(), 2u);
    EXPECT_THROW(Root.DeleteByUID(nullptr), Platform::Exception);

    TUID ToFirst;
    SetPath(ToFirst, {7, 3, 1});
    EXPECT_TRUE(Root.DeleteByUID(&ToFirst));
    EXPECT_EQ(ToFirst.Snapshot(), (TIDs{7, 3, 1}));
    EXPECT_EQ(Root.Items->GetByID(1), nullptr);
    EXPECT_NE(Root.Items->GetByID(2), nullptr);
    // The vector announces its own change to the root.
    const std::vector<std::pair<char16_t, IBlockObject*>> Expected{{u'B', Root.Items}, {u'E', Root.Items}};
    EXPECT_EQ(Root.Notices, Expected);
}

// A plain node for child-id checks.
class TNode : public TBlockObject {
public:
    explicit TNode(IBlockObject* Parent, uint32_t ID = 0) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

TEST(UIDAddressing, ValidateChildIDsReportsRepeatedNonZeroIDs) {
    struct TCase {
        std::vector<uint32_t> IDs;
        bool Valid;
    };
    for (const TCase& Case : {TCase{{}, true}, TCase{{0, 0, 5}, true}, TCase{{1, 2, 3}, true},
                              TCase{{0, 0, 5, 5}, false}, TCase{{5, 4, 5}, false}}) {
        SCOPED_TRACE(testing::Message() << "children " << Case.IDs.size());
        TNode Root(nullptr, 7);
        for (uint32_t ID : Case.IDs)
            new TNode(&Root, ID);
        TLogCapture Log;
        EXPECT_EQ(Root.ValidateChildIDs(), Case.Valid);
        EXPECT_EQ(Log.With(u"TBlockObject::ValidateChildIDs").size(), Case.Valid ? 0u : 1u);
    }
}

TEST(UIDAddressing, ValidateChildIDsListsEveryRepeatedGroupAndWalksTheWholeTree) {
    TNode Root(nullptr, 7);
    for (uint32_t ID : {0u, 5u, 0u, 5u})
        new TNode(&Root, ID);
    TLogCapture Log;
    EXPECT_FALSE(Root.ValidateChildIDs());
    const std::u16string Class = Root.GetClassName();
    const std::u16string Zero = PathText({7, 0});
    const std::u16string Five = PathText({7, 5});
    const std::u16string Expected = u"TBlockObject::ValidateChildIDs: Object of class " + Class +
                                    u" (ID 7) contains childs(sum 4) with *2* none unique ids:" +
                                    u"\nchild-id(0) exist 2 times for objects:\n" + Class + u", uid" + Zero + u"\n" +
                                    Class + u", uid" + Zero + u"\nchild-id(5) exist 2 times for objects:\n" + Class +
                                    u", uid" + Five + u"\n" + Class + u", uid" + Five;
    EXPECT_EQ(Log.With(Expected).size(), 1u);

    // A repeat deep down fails the root, and every level is checked.
    TNode Top(nullptr, 1);
    auto* Middle = new TNode(&Top, 2);
    new TNode(Middle, 4);
    new TNode(Middle, 4);
    auto* Other = new TNode(&Top, 3);
    new TNode(Other, 6);
    new TNode(Other, 6);
    TLogCapture Deep;
    EXPECT_FALSE(Top.ValidateChildIDs());
    EXPECT_EQ(Deep.With(u"TBlockObject::ValidateChildIDs").size(), 2u);
}

} // namespace

} // namespace uidaddressingtests
