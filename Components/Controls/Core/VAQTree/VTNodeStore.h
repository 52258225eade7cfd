// TVTNodeStore: the nodes of the string tree without a toolkit: made lazily (a node is initialised, its children
// counted, when first needed), their states, a data record of a fixed size each, the update counter and the walks.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Vaqtree_ns {

// The states of a node.
enum TVTNodeState : uint16_t {
    nsInitialized = 0x0001,
    nsVisible = 0x0002,
    nsFiltered = 0x0004,
    nsExpanded = 0x0008,
    nsHasChildren = 0x0010,
    nsChildrenInitialized = 0x0020,
    nsSelected = 0x0040,
    nsDeleting = 0x0080,
};

// The kinds of cell text a text event is asked for.
enum class TVTTextType { Normal, Static };

class TVTNodeStore;

class TVTNode {
public:
    TVTNode* Parent() const noexcept { return FParent; }
    // The position among the parent's children.
    uint32_t Index() const noexcept { return FIndex; }
    uint16_t States() const noexcept { return FStates; }
    bool Has(uint16_t State) const noexcept { return (FStates & State) != 0; }
    // The children counted so far (known once the children are initialised); a child's record is made when it is
    // first asked for (null before).
    uint32_t MadeChildCount() const noexcept { return static_cast<uint32_t>(FChildren.size()); }
    TVTNode* MadeChild(uint32_t Index) const noexcept { return Index < FChildren.size() ? FChildren[Index] : nullptr; }
    // The node's data record (null when the store keeps none).
    uint8_t* Data() noexcept { return FData; }
    // The row the view shows the node hidden in (kept by the view).
    bool ViewHidden = false;

private:
    friend class TVTNodeStore;

    TVTNode* FParent = nullptr;
    uint32_t FIndex = 0;
    uint16_t FStates = nsVisible;
    // Made by the store, which frees them (null: not made yet).
    std::vector<TVTNode*> FChildren;
    uint8_t* FData = nullptr;
};

// The blocks of one store's nodes, each a node with its data record behind it, all of one size: carved from larger
// chunks, a freed block kept for the next node made, the chunks freed with the store (or when the record size
// changes). A large tree that is built again and again then neither asks the heap for a block per node nor gives
// them back one by one.
class TVTNodePool {
public:
    TVTNodePool() = default;
    ~TVTNodePool() { Release(); }
    TVTNodePool(const TVTNodePool&) = delete;
    TVTNodePool& operator=(const TVTNodePool&) = delete;

    // A block of Size bytes (the same size for every block until Release).
    void* Take(size_t Size);
    void Give(void* Block) noexcept;
    // Frees every chunk; no block may still be in use.
    void Release() noexcept;

private:
    struct TFree {
        TFree* Next;
    };
    // Each chunk with its size in bytes.
    std::vector<std::pair<void*, size_t>> FChunks;
    TFree* FFree = nullptr;
    uint8_t* FNext = nullptr;
    uint8_t* FEnd = nullptr;
    size_t FBlockSize = 0;
    size_t FChunkBlocks = 0;
};

class TVTNodeStore {
public:
    // The data record of every node has DataSize bytes, zeroed when the node is made.
    explicit TVTNodeStore(size_t DataSize = 0);
    ~TVTNodeStore();
    TVTNodeStore(const TVTNodeStore&) = delete;
    TVTNodeStore& operator=(const TVTNodeStore&) = delete;

    // The invisible root: its children are the top-level nodes.
    TVTNode* Root() noexcept { return &FRoot; }
    size_t DataSize() const noexcept { return FDataSize; }
    // Changes the record size; refused (false) while the store holds nodes.
    bool SetDataSize(size_t Size);

    // ---- events
    // A node is initialised: the handler may add nsHasChildren, nsExpanded or take nsVisible away.
    std::function<void(TVTNode* Parent, TVTNode* Node, uint16_t& States)> OnInitNode;
    // The children of a node that has them are counted.
    std::function<void(TVTNode* Node, uint32_t& ChildCount)> OnInitChildren;
    // The text of a cell (column -1: a tree without columns).
    std::function<void(TVTNode* Node, int32_t Column, TVTTextType Type, UnicodeString& Text)> OnGetText;
    // The structure changes: children [First, First + Count) of Parent are about to be inserted (Insert true) or
    // removed, Done false before, true after. Lazy initialisation never announces.
    std::function<void(TVTNode* Parent, uint32_t First, uint32_t Count, bool Insert, bool Done)> OnStructure;
    // A made node is freed (its children first); its record is still there.
    std::function<void(TVTNode* Node)> OnFreeNode;
    // An update began (true) or ended (false): the outermost only.
    std::function<void(bool Begin)> OnUpdating;

    // ---- structure
    // Sets the number of children: new ones uninitialised at the end, or the last ones removed.
    void SetChildCount(TVTNode* Node, uint32_t Count);
    // Appends an uninitialised child.
    TVTNode* AddChild(TVTNode* Parent);
    // Removes the node with its children; refused (false, logged) for the root, a node being removed, and while
    // a filter pass runs.
    bool DeleteNode(TVTNode* Node);
    void Clear();
    // Initialises the node when not yet done.
    void InitNode(TVTNode* Node);
    // Counts the children of a node that has them when not yet done.
    void InitChildren(TVTNode* Node);
    // The child count, the children counted first.
    uint32_t ChildCount(TVTNode* Node);
    // The child, initialised; null beyond the count.
    TVTNode* Child(TVTNode* Node, uint32_t Index);
    // The child's record, made but not initialised; null beyond the counted children.
    TVTNode* ChildRecord(TVTNode* Node, uint32_t Index);
    // Whether the node may have children (initialised first; the children are not counted).
    bool HasChildren(TVTNode* Node);

    // ---- states
    void SetState(TVTNode* Node, uint16_t State, bool On) noexcept;
    bool IsVisible(TVTNode* Node);
    bool IsFiltered(TVTNode* Node) const noexcept { return Node != nullptr && Node->Has(nsFiltered); }
    void SetFiltered(TVTNode* Node, bool Filtered) noexcept { SetState(Node, nsFiltered, Filtered); }
    // Shown: neither invisible nor filtered.
    bool IsShown(TVTNode* Node);
    // The node and every parent up to, not including, the root are visible (each initialised first).
    bool IsNodeShown(TVTNode* Node);
    void SetExpanded(TVTNode* Node, bool Expanded);
    // Walks from the node up to, not including, the root while the nodes are filtered: filtered = not Value.
    void SetAllParentsVisible(TVTNode* Node, bool Value);
    // Walks from the node up while the nodes are not filtered: filtered = Value.
    void SetAllParentsHidden(TVTNode* Node, bool Value);
    // Filtered = Value on every direct child.
    void SetAllChildsHidden(TVTNode* Node, bool Value);

    // ---- walks (nodes and children are initialised on the way)
    TVTNode* GetFirst();
    // The next node in order, parents before children; null after the last.
    TVTNode* GetNext(TVTNode* Node);
    // The next and previous nodes that are shown under shown, expanded parents.
    TVTNode* GetNextVisible(TVTNode* Node);
    TVTNode* GetPreviousVisible(TVTNode* Node);
    TVTNode* GetFirstVisible();
    TVTNode* GetLastVisible();
    // Whether the node's parents up to the root are all expanded.
    bool IsExpandedPath(TVTNode* Node) const noexcept;

    // ---- text
    UnicodeString Text(TVTNode* Node, int32_t Column, TVTTextType Type = TVTTextType::Normal);

    // ---- update
    void BeginUpdate();
    void EndUpdate();
    int32_t UpdateCount() const noexcept { return FUpdateCount; }
    // Moves on with every change of the structure or of a state the view shows a node by (initialised, visible,
    // filtered, expanded, children): a view in line with the nodes at one count is still in line while it stays.
    uint64_t ViewChanges() const noexcept { return FViewChanges; }
    // Set while a filter pass runs: nodes are not removed meanwhile.
    bool Filtering = false;

private:
    void Remove(TVTNode* Parent, uint32_t First, uint32_t Count);
    void FreeSubtrees(std::vector<TVTNode*> Nodes);
    TVTNode* Make(TVTNode* Parent, uint32_t Index);

    size_t FDataSize;
    TVTNodePool FPool;
    TVTNode FRoot;
    int32_t FUpdateCount = 0;
    uint64_t FViewChanges = 1;
};

} // namespace Vaqtree_ns
