// The string tree's node store and filter pass: lazy nodes, walks, the filter rules and its refusals.
#include "Components/Controls/Core/VAQTree/VTNodeStore.h"
#include "Components/Controls/Core/VAQTree/VTTextFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using namespace Vaqtree_ns;

// A tree of named nodes: "name" -> children; texts per column are "<name>" and "<name>-c1", "<name>-c2".
struct TNamedTree {
    TVTNodeStore Store{sizeof(int32_t)};
    std::map<TVTNode*, std::u16string> Names;

    TVTNode* Add(TVTNode* Parent, const std::u16string& Name) {
        TVTNode* Node = Store.AddChild(Parent);
        Store.InitNode(Node);
        Names[Node] = Name;
        return Node;
    }
    TNamedTree() {
        Store.OnGetText = [this](TVTNode* Node, int32_t Column, TVTTextType, UnicodeString& Text) {
            Text = Names[Node];
            if (Column > 0)
                Text += u"-c" + std::u16string(1, static_cast<char16_t>(u'0' + Column));
        };
    }
    bool Shown(TVTNode* Node) { return Store.IsShown(Node); }
};

TEST(VTNodeStore, NodesAndChildrenAreMadeWhenFirstNeeded) {
    TVTNodeStore Store(8);
    int Inits = 0, ChildInits = 0;
    Store.OnInitNode = [&](TVTNode*, TVTNode* Node, uint16_t& States) {
        ++Inits;
        if (Node->Parent() != nullptr && Node->Parent()->Parent() == nullptr && Node->Index() % 2 == 0)
            States |= nsHasChildren;
    };
    Store.OnInitChildren = [&](TVTNode*, uint32_t& Count) {
        ++ChildInits;
        Count = 100000;
    };
    Store.SetChildCount(Store.Root(), 1000000);
    EXPECT_EQ(Inits, 0);
    // A screen of rows is asked for.
    for (uint32_t I = 0; I < 40; ++I)
        Store.Child(Store.Root(), I);
    EXPECT_EQ(Inits, 40);
    EXPECT_EQ(ChildInits, 0);
    EXPECT_TRUE(Store.HasChildren(Store.Child(Store.Root(), 0)));
    EXPECT_FALSE(Store.HasChildren(Store.Child(Store.Root(), 1)));
    EXPECT_EQ(Store.ChildCount(Store.Child(Store.Root(), 0)), 100000u);
    EXPECT_EQ(ChildInits, 1);
    EXPECT_EQ(Inits, 40);
    // The data record is there and zeroed.
    TVTNode* Node = Store.Child(Store.Root(), 3);
    ASSERT_NE(Node->Data(), nullptr);
    EXPECT_EQ(Node->Data()[7], 0);
}

TEST(VTNodeStore, WalksAndRemovalKeepPositions) {
    TNamedTree Tree;
    TVTNode* A = Tree.Add(nullptr, u"a");
    TVTNode* A1 = Tree.Add(A, u"a1");
    TVTNode* B = Tree.Add(nullptr, u"b");
    TVTNode* C = Tree.Add(nullptr, u"c");
    EXPECT_EQ(Tree.Store.GetFirst(), A);
    EXPECT_EQ(Tree.Store.GetNext(A), A1);
    EXPECT_EQ(Tree.Store.GetNext(A1), B);
    // Collapsed: a1 is not a visible node.
    EXPECT_EQ(Tree.Store.GetNextVisible(A), B);
    Tree.Store.SetExpanded(A, true);
    EXPECT_EQ(Tree.Store.GetNextVisible(A), A1);
    EXPECT_EQ(Tree.Store.GetLastVisible(), C);
    EXPECT_EQ(Tree.Store.GetPreviousVisible(B), A1);
    EXPECT_TRUE(Tree.Store.DeleteNode(B));
    EXPECT_EQ(C->Index(), 1u);
    EXPECT_EQ(Tree.Store.GetNext(A1), C);
    EXPECT_FALSE(Tree.Store.DeleteNode(Tree.Store.Root()));
    // Children never asked for have no records: removing them with some that have one.
    Tree.Store.SetChildCount(A1, 10);
    TVTNode* Asked = Tree.Store.Child(A1, 7);
    Tree.Store.SetChildCount(Asked, 3);
    Tree.Store.SetChildCount(A1, 2);
    EXPECT_EQ(Tree.Store.ChildCount(A1), 2u);
    EXPECT_TRUE(Tree.Store.DeleteNode(A));
    EXPECT_EQ(Tree.Store.GetFirst(), C);
}

TEST(VTNodeStore, NodeShownNeedsEveryParentVisible) {
    TNamedTree Tree;
    TVTNode* Parent = Tree.Add(nullptr, u"p");
    TVTNode* Child = Tree.Add(Parent, u"c");
    EXPECT_TRUE(Tree.Store.IsNodeShown(Child));
    Tree.Store.SetState(Parent, nsVisible, false);
    EXPECT_TRUE(Tree.Store.IsVisible(Child));
    EXPECT_FALSE(Tree.Store.IsNodeShown(Child));
    EXPECT_FALSE(Tree.Store.IsNodeShown(nullptr));
}

TEST(VTNodeStore, DeepTreeGoesWithoutRecursion) {
    auto Store = std::make_unique<TVTNodeStore>();
    TVTNode* Node = Store->Root();
    for (int I = 0; I < 200000; ++I)
        Node = Store->AddChild(Node);
    Store.reset();
    SUCCEED();
}

// The store keeps the blocks of freed nodes for the nodes it makes next: a node made in a freed one's place starts with
// a zeroed record, and the records of the nodes still there keep their bytes.
TEST(VTNodeStore, NodesMadeAgainStartZeroedAndTheOthersKeepTheirRecords) {
    TVTNodeStore Store(40);
    int Freed = 0;
    Store.OnFreeNode = [&](TVTNode*) { ++Freed; };
    auto Fill = [](TVTNode* Node, size_t Size) {
        for (size_t I = 0; I < Size; ++I)
            Node->Data()[I] = static_cast<uint8_t>(Node->Index() + I);
    };
    auto Filled = [](TVTNode* Node, size_t Size) {
        for (size_t I = 0; I < Size; ++I)
            if (Node->Data()[I] != static_cast<uint8_t>(Node->Index() + I))
                return false;
        return true;
    };
    auto Zeroed = [](TVTNode* Node, size_t Size) {
        for (size_t I = 0; I < Size; ++I)
            if (Node->Data()[I] != 0)
                return false;
        return true;
    };
    Store.SetChildCount(Store.Root(), 300);
    for (uint32_t I = 0; I < 300; ++I)
        Fill(Store.Child(Store.Root(), I), 40);
    // The last 200 go; 150 are made again.
    Store.SetChildCount(Store.Root(), 100);
    EXPECT_EQ(Freed, 200);
    Store.SetChildCount(Store.Root(), 250);
    for (uint32_t I = 100; I < 250; ++I)
        EXPECT_TRUE(Zeroed(Store.Child(Store.Root(), I), 40)) << I;
    for (uint32_t I = 100; I < 250; ++I)
        Fill(Store.Child(Store.Root(), I), 40);
    for (uint32_t I = 0; I < 250; ++I)
        EXPECT_TRUE(Filled(Store.Child(Store.Root(), I), 40)) << I;

    // Emptied, the store takes a larger record, and its nodes do not overlap.
    Store.Clear();
    EXPECT_EQ(Freed, 450);
    ASSERT_TRUE(Store.SetDataSize(200));
    Store.SetChildCount(Store.Root(), 100);
    for (uint32_t I = 0; I < 100; ++I) {
        EXPECT_TRUE(Zeroed(Store.Child(Store.Root(), I), 200)) << I;
        Fill(Store.Child(Store.Root(), I), 200);
    }
    for (uint32_t I = 0; I < 100; ++I)
        EXPECT_TRUE(Filled(Store.Child(Store.Root(), I), 200)) << I;
}

// A view brings its rows in line only when the count of view changes moved since; every change of what a view shows
// must move it, and what a view does not show must not.
TEST(VTNodeStore, EveryChangeAViewShowsMovesTheViewChangeCount) {
    TNamedTree Tree;
    TVTNodeStore& Store = Tree.Store;
    Store.OnInitNode = [](TVTNode* Parent, TVTNode*, uint16_t& States) {
        if (Parent == nullptr)
            States |= nsHasChildren;
    };
    Store.OnInitChildren = [](TVTNode*, uint32_t& Count) { Count = 2; };
    Store.SetChildCount(Store.Root(), 3);
    TVTNode* A = nullptr;
    TVTNode* Added = nullptr;
    const struct {
        const char* Change;
        std::function<void()> Run;
        bool Moves;
    } Cases[] = {
        {"first node made and initialised", [&] { A = Store.Child(Store.Root(), 0); }, true},
        {"its children counted", [&] { Store.ChildCount(A); }, true},
        {"a child made and initialised", [&] { Store.Child(A, 1); }, true},
        {"made nodes asked again",
         [&] {
             Store.Child(Store.Root(), 0);
             Store.ChildCount(A);
             Store.IsNodeShown(A->MadeChild(1));
             Store.Text(A, 0);
         },
         false},
        {"made invisible", [&] { Store.SetState(A, nsVisible, false); }, true},
        {"made invisible again", [&] { Store.SetState(A, nsVisible, false); }, false},
        {"filtered", [&] { Store.SetFiltered(A->MadeChild(1), true); }, true},
        {"its parents shown", [&] { Store.SetAllParentsVisible(A->MadeChild(1), true); }, true},
        {"children hidden", [&] { Store.SetAllChildsHidden(A, true); }, true},
        {"expanded", [&] { Store.SetExpanded(A, true); }, true},
        {"selected", [&] { Store.SetState(A, nsSelected, true); }, false},
        {"a child added", [&] { Added = Store.AddChild(nullptr); }, true},
        {"a node deleted", [&] { Store.DeleteNode(Added); }, true},
        {"the children cut", [&] { Store.SetChildCount(Store.Root(), 1); }, true},
        {"cleared", [&] { Store.Clear(); }, true},
    };
    for (const auto& Case : Cases) {
        const uint64_t Before = Store.ViewChanges();
        Case.Run();
        EXPECT_EQ(Store.ViewChanges() != Before, Case.Moves) << Case.Change;
    }
}

TEST(VTTextFilter, KeepsMatchesWithTheirParentsAndFiltersTheRest) {
    TNamedTree Tree;
    TVTNode* Root1 = Tree.Add(nullptr, u"root");
    TVTNode* ViaChild = Tree.Add(Root1, u"holder");
    TVTNode* Match = Tree.Add(ViaChild, u"xaBy");
    TVTNode* Matching = Tree.Add(nullptr, u"Ab-node");
    TVTNode* Other = Tree.Add(Matching, u"zzz");
    TVTNode* ByColumn = Tree.Add(nullptr, u"q");
    TVTNode* Unrelated = Tree.Add(nullptr, u"none");
    // A hidden (invisible) node is left out of the pass.
    TVTNode* Invisible = Tree.Add(nullptr, u"ab too");
    Tree.Store.SetState(Invisible, nsVisible, false);
    Tree.Store.SetFiltered(Invisible, true);
    int Updates = 0;
    Tree.Store.OnUpdating = [&](bool Begin) { Updates += Begin ? 1 : 0; };

    TVTFilterHooks Hooks;
    Hooks.UserText = [&](TVTNode* Node, int32_t Column, UnicodeString& Text) {
        if (Node == ByColumn && Column == 2)
            Text = u"has ab in the user text";
    };
    TVTNode* First = ApplyTextFilter(Tree.Store, u"AB", 3, Hooks);
    EXPECT_EQ(Updates, 1);
    EXPECT_EQ(First, Match);
    for (TVTNode* Kept : {Root1, ViaChild, Match, Matching, ByColumn})
        EXPECT_TRUE(Tree.Shown(Kept)) << std::string(Tree.Names[Kept].begin(), Tree.Names[Kept].end());
    for (TVTNode* Gone : {Other, Unrelated})
        EXPECT_FALSE(Tree.Shown(Gone));
    EXPECT_TRUE(Root1->Has(nsExpanded));
    EXPECT_TRUE(ViaChild->Has(nsExpanded));
    EXPECT_TRUE(Invisible->Has(nsFiltered));

    // An empty text shows every visible node again.
    ApplyTextFilter(Tree.Store, u"", 3, {});
    for (TVTNode* Each : {Root1, ViaChild, Match, Matching, Other, ByColumn, Unrelated})
        EXPECT_TRUE(Tree.Shown(Each));
}

TEST(VTTextFilter, HooksDecideForMatchingNodes) {
    TNamedTree Tree;
    TVTNode* Parent = Tree.Add(nullptr, u"parent");
    TVTNode* Match = Tree.Add(Parent, u"ab");
    TVTFilterHooks Hooks;
    // The node filter answering false keeps the node and leaves its parent filtered and collapsed.
    Hooks.NodeFilter = [&](TVTNode*) { return false; };
    ApplyTextFilter(Tree.Store, u"AB", 0, Hooks);
    EXPECT_FALSE(Match->Has(nsFiltered));
    EXPECT_TRUE(Parent->Has(nsFiltered));
    EXPECT_FALSE(Parent->Has(nsExpanded));
    // The text filter answering false leaves the node filtered.
    Hooks.NodeFilter = nullptr;
    Hooks.TextFilter = [&](TVTNode*, int32_t Column) {
        EXPECT_EQ(Column, -1);
        return false;
    };
    ApplyTextFilter(Tree.Store, u"AB", 0, Hooks);
    EXPECT_TRUE(Match->Has(nsFiltered));
}

TEST(VTTextFilter, ANodeIsNotRemovedWhileTheTreeFilters) {
    TNamedTree Tree;
    TVTNode* A = Tree.Add(nullptr, u"ab");
    Tree.Add(nullptr, u"b");
    bool Removed = true;
    TVTFilterHooks Hooks;
    Hooks.NodeFilter = [&](TVTNode* Node) {
        Removed = Tree.Store.DeleteNode(Node);
        return true;
    };
    ApplyTextFilter(Tree.Store, u"AB", 1, Hooks);
    EXPECT_FALSE(Removed);
    EXPECT_EQ(Tree.Store.ChildCount(Tree.Store.Root()), 2u);
    EXPECT_TRUE(Tree.Store.DeleteNode(A));
}

TEST(VTTextFilter, SlotsKeepTheirTexts) {
    TVTFilterTexts Texts;
    EXPECT_TRUE(Texts.SetText(u"ab"));
    EXPECT_EQ(Texts.Text(), u"AB");
    EXPECT_FALSE(Texts.SetText(u"aB")); // the same text in another case
    EXPECT_TRUE(Texts.SetActive(255));
    EXPECT_EQ(Texts.Text(), u"");
    EXPECT_TRUE(Texts.SetText(u"x"));
    EXPECT_FALSE(Texts.SetActive(255));
    EXPECT_TRUE(Texts.SetActive(0));
    EXPECT_EQ(Texts.Text(), u"AB");
    EXPECT_EQ(Texts.SlotText(255), u"X");
    // Large and damaged texts are taken as they are.
    std::u16string Long(65536, u'a');
    Long[10] = char16_t(0xD800); // a lone surrogate
    EXPECT_TRUE(Texts.SetText(Long));
    EXPECT_EQ(Texts.Text().size(), Long.size());
}

} // namespace
