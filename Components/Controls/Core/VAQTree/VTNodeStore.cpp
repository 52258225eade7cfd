// The string tree's node store: lazy nodes, states, data records, walks and the update counter.
#include "Components/Controls/Core/VAQTree/VTNodeStore.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VAQ_POOL_POISONED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VAQ_POOL_POISONED)
#define VAQ_POOL_POISONED 1
#endif
#ifdef VAQ_POOL_POISONED
#include <sanitizer/asan_interface.h>
// A block that is not in use cannot be touched unnoticed: the address checker treats it as freed.
#define VAQ_POOL_POISON(Address, Size) ASAN_POISON_MEMORY_REGION(Address, Size)
#define VAQ_POOL_UNPOISON(Address, Size) ASAN_UNPOISON_MEMORY_REGION(Address, Size)
#else
#define VAQ_POOL_POISON(Address, Size) ((void)(Address), (void)(Size))
#define VAQ_POOL_UNPOISON(Address, Size) ((void)(Address), (void)(Size))
#endif

namespace Vaqtree_ns {

namespace {

// Where a node's data record starts within the node's allocation: behind the node, aligned as an allocation is.
constexpr size_t NodeDataOffset = (sizeof(TVTNode) + __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1) /
                                  __STDCPP_DEFAULT_NEW_ALIGNMENT__ * __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// The first chunk's blocks, and the most a chunk holds (chunks grow by half up to it).
constexpr size_t FirstChunkBlocks = 16;
constexpr size_t MostChunkBlocks = 512;
// The states a view shows a node by.
constexpr uint16_t ViewStates =
    nsInitialized | nsVisible | nsFiltered | nsExpanded | nsHasChildren | nsChildrenInitialized;

} // namespace

void* TVTNodePool::Take(size_t Size) {
    if (FFree != nullptr) {
        TFree* Block = FFree;
        VAQ_POOL_UNPOISON(Block, FBlockSize);
        FFree = Block->Next;
        return Block;
    }
    if (FNext == FEnd) {
        // Blocks start where an allocation would: the record behind the node is aligned as one.
        FBlockSize = (std::max(Size, sizeof(TFree)) + __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1) /
                     __STDCPP_DEFAULT_NEW_ALIGNMENT__ * __STDCPP_DEFAULT_NEW_ALIGNMENT__;
        FChunkBlocks =
            FChunkBlocks == 0 ? FirstChunkBlocks : std::min(FChunkBlocks + FChunkBlocks / 2, MostChunkBlocks);
        const size_t Bytes = FBlockSize * FChunkBlocks;
        FChunks.reserve(FChunks.size() + 1);
        auto* Chunk = static_cast<uint8_t*>(::operator new(Bytes));
        FChunks.push_back({Chunk, Bytes});
        FNext = Chunk;
        FEnd = Chunk + Bytes;
        VAQ_POOL_POISON(FNext, FEnd - FNext);
    }
    void* Block = FNext;
    FNext += FBlockSize;
    VAQ_POOL_UNPOISON(Block, FBlockSize);
    return Block;
}

void TVTNodePool::Give(void* Block) noexcept {
    auto* Free = static_cast<TFree*>(Block);
    Free->Next = FFree;
    FFree = Free;
    VAQ_POOL_POISON(Block, FBlockSize);
}

void TVTNodePool::Release() noexcept {
    for (const auto& [Chunk, Bytes] : FChunks) {
        VAQ_POOL_UNPOISON(Chunk, Bytes);
        ::operator delete(Chunk);
    }
    FChunks.clear();
    FFree = nullptr;
    FNext = FEnd = nullptr;
    FChunkBlocks = 0;
}

TVTNodeStore::TVTNodeStore(size_t DataSize) : FDataSize(DataSize) {
    FRoot.FStates = nsInitialized | nsVisible | nsExpanded | nsHasChildren | nsChildrenInitialized;
}

TVTNodeStore::~TVTNodeStore() {
    FreeSubtrees(std::move(FRoot.FChildren));
}

void TVTNodeStore::FreeSubtrees(std::vector<TVTNode*> Pending) {
    // Deep trees are taken apart without recursion; the free event sees children before their parent.
    std::vector<TVTNode*> Order;
    while (!Pending.empty()) {
        TVTNode* Node = Pending.back();
        Pending.pop_back();
        if (Node == nullptr)
            continue;
        for (TVTNode* Child : Node->FChildren)
            if (Child != nullptr)
                Pending.push_back(Child);
        Order.push_back(Node);
    }
    if (OnFreeNode)
        for (auto Node = Order.rbegin(); Node != Order.rend(); ++Node)
            OnFreeNode(*Node);
    for (TVTNode* Node : Order) {
        Node->~TVTNode();
        FPool.Give(Node);
    }
}

bool TVTNodeStore::SetDataSize(size_t Size) {
    if (!FRoot.FChildren.empty())
        return false;
    // The kept blocks have the old size.
    FPool.Release();
    FDataSize = Size;
    return true;
}

TVTNode* TVTNodeStore::Make(TVTNode* Parent, uint32_t Index) {
    TVTNode*& Slot = Parent->FChildren[Index];
    if (Slot == nullptr) {
        ++FViewChanges;
        // The node and its record in one block of the pool.
        Slot = new (FPool.Take(FDataSize > 0 ? NodeDataOffset + FDataSize : sizeof(TVTNode))) TVTNode();
        Slot->FParent = Parent;
        Slot->FIndex = Index;
        if (FDataSize > 0) {
            Slot->FData = reinterpret_cast<uint8_t*>(Slot) + NodeDataOffset;
            std::memset(Slot->FData, 0, FDataSize);
        }
    }
    return Slot;
}

void TVTNodeStore::SetChildCount(TVTNode* Node, uint32_t Count) {
    if (Node == nullptr)
        return;
    ++FViewChanges;
    Node->FStates |= nsChildrenInitialized;
    const uint32_t Now = Node->MadeChildCount();
    if (Count > Now) {
        if (OnStructure)
            OnStructure(Node, Now, Count - Now, true, false);
        // The records are made when a child is first asked for.
        Node->FChildren.resize(Count);
        Node->FStates |= nsHasChildren;
        if (OnStructure)
            OnStructure(Node, Now, Count - Now, true, true);
    } else if (Count < Now) {
        Remove(Node, Count, Now - Count);
    }
}

TVTNode* TVTNodeStore::AddChild(TVTNode* Parent) {
    if (Parent == nullptr)
        Parent = &FRoot;
    InitNode(Parent);
    InitChildren(Parent);
    const uint32_t Index = Parent->MadeChildCount();
    SetChildCount(Parent, Index + 1);
    return Make(Parent, Index);
}

void TVTNodeStore::Remove(TVTNode* Parent, uint32_t First, uint32_t Count) {
    ++FViewChanges;
    if (OnStructure)
        OnStructure(Parent, First, Count, false, false);
    std::vector<TVTNode*> Gone;
    if (First == 0 && Count == Parent->MadeChildCount()) {
        Gone.swap(Parent->FChildren);
    } else {
        const auto From = Parent->FChildren.begin() + First;
        Gone.assign(From, From + Count);
        Parent->FChildren.erase(From, From + Count);
    }
    for (TVTNode* Node : Gone)
        if (Node != nullptr)
            Node->FStates |= nsDeleting;
    for (uint32_t I = First; I < Parent->MadeChildCount(); ++I)
        if (Parent->FChildren[I])
            Parent->FChildren[I]->FIndex = I;
    if (Parent->FChildren.empty() && Parent != &FRoot)
        Parent->FStates &= static_cast<uint16_t>(~nsHasChildren);
    if (OnStructure)
        OnStructure(Parent, First, Count, false, true);
    FreeSubtrees(std::move(Gone));
}

bool TVTNodeStore::DeleteNode(TVTNode* Node) {
    if (Node == nullptr || Node == &FRoot || Node->Has(nsDeleting) || Node->FParent == nullptr)
        return false;
    if (Filtering) {
        Vaqinfo_ns::InfoFormatter().Output(Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_WARN,
                                           u"TVTNodeStore::DeleteNode: a node is not removed while the tree filters");
        return false;
    }
    Remove(Node->FParent, Node->FIndex, 1);
    return true;
}

void TVTNodeStore::Clear() {
    if (Filtering)
        return;
    if (!FRoot.FChildren.empty())
        Remove(&FRoot, 0, FRoot.MadeChildCount());
}

void TVTNodeStore::InitNode(TVTNode* Node) {
    if (Node == nullptr || Node->Has(nsInitialized))
        return;
    ++FViewChanges;
    uint16_t States = Node->FStates | nsInitialized;
    if (OnInitNode)
        OnInitNode(Node->FParent == &FRoot ? nullptr : Node->FParent, Node, States);
    Node->FStates = States | nsInitialized;
}

void TVTNodeStore::InitChildren(TVTNode* Node) {
    if (Node == nullptr)
        return;
    InitNode(Node);
    if (Node->Has(nsChildrenInitialized) || !Node->Has(nsHasChildren))
        return;
    ++FViewChanges;
    Node->FStates |= nsChildrenInitialized;
    uint32_t Count = 0;
    if (OnInitChildren)
        OnInitChildren(Node, Count);
    // Counting is part of first use: the view is not told; the records are made when first asked for.
    if (Count > Node->MadeChildCount())
        Node->FChildren.resize(Count);
    if (Node->FChildren.empty())
        Node->FStates &= static_cast<uint16_t>(~nsHasChildren);
}

uint32_t TVTNodeStore::ChildCount(TVTNode* Node) {
    InitChildren(Node);
    return Node != nullptr ? Node->MadeChildCount() : 0;
}

TVTNode* TVTNodeStore::Child(TVTNode* Node, uint32_t Index) {
    if (Node == nullptr || Index >= ChildCount(Node))
        return nullptr;
    TVTNode* Found = Make(Node, Index);
    InitNode(Found);
    return Found;
}

TVTNode* TVTNodeStore::ChildRecord(TVTNode* Node, uint32_t Index) {
    if (Node == nullptr || Index >= Node->MadeChildCount())
        return nullptr;
    return Make(Node, Index);
}

bool TVTNodeStore::HasChildren(TVTNode* Node) {
    InitNode(Node);
    return Node != nullptr &&
           (Node->Has(nsChildrenInitialized) ? Node->MadeChildCount() > 0 : Node->Has(nsHasChildren));
}

void TVTNodeStore::SetState(TVTNode* Node, uint16_t State, bool On) noexcept {
    if (Node == nullptr)
        return;
    const uint16_t States =
        On ? static_cast<uint16_t>(Node->FStates | State) : static_cast<uint16_t>(Node->FStates & ~State);
    if (((States ^ Node->FStates) & ViewStates) != 0)
        ++FViewChanges;
    Node->FStates = States;
}

bool TVTNodeStore::IsVisible(TVTNode* Node) {
    InitNode(Node);
    return Node != nullptr && Node->Has(nsVisible);
}

bool TVTNodeStore::IsShown(TVTNode* Node) {
    return IsVisible(Node) && !Node->Has(nsFiltered);
}

bool TVTNodeStore::IsNodeShown(TVTNode* Node) {
    if (Node == nullptr)
        return false;
    for (TVTNode* Each = Node; Each != nullptr && Each != &FRoot; Each = Each->FParent)
        if (!IsVisible(Each))
            return false;
    return true;
}

void TVTNodeStore::SetExpanded(TVTNode* Node, bool Expanded) {
    if (Node == nullptr || Node == &FRoot)
        return;
    if (Expanded)
        InitChildren(Node);
    SetState(Node, nsExpanded, Expanded);
}

void TVTNodeStore::SetAllParentsVisible(TVTNode* Node, bool Value) {
    for (TVTNode* Each = Node; Each != nullptr && Each != &FRoot && Each->Has(nsFiltered); Each = Each->FParent)
        SetFiltered(Each, !Value);
}

void TVTNodeStore::SetAllParentsHidden(TVTNode* Node, bool Value) {
    for (TVTNode* Each = Node; Each != nullptr && Each != &FRoot && !Each->Has(nsFiltered); Each = Each->FParent)
        SetFiltered(Each, Value);
}

void TVTNodeStore::SetAllChildsHidden(TVTNode* Node, bool Value) {
    if (Node == nullptr)
        return;
    for (uint32_t I = 0; I < Node->MadeChildCount(); ++I)
        SetFiltered(Make(Node, I), Value);
}

TVTNode* TVTNodeStore::GetFirst() {
    return Child(&FRoot, 0);
}

TVTNode* TVTNodeStore::GetNext(TVTNode* Node) {
    if (Node == nullptr)
        return nullptr;
    if (ChildCount(Node) > 0)
        return Child(Node, 0);
    for (TVTNode* Each = Node; Each != nullptr && Each != &FRoot; Each = Each->FParent)
        if (Each->FIndex + 1 < Each->FParent->MadeChildCount())
            return Child(Each->FParent, Each->FIndex + 1);
    return nullptr;
}

bool TVTNodeStore::IsExpandedPath(TVTNode* Node) const noexcept {
    for (TVTNode* Each = Node != nullptr ? Node->FParent : nullptr; Each != nullptr && Each != &FRoot;
         Each = Each->FParent)
        if (!Each->Has(nsExpanded))
            return false;
    return true;
}

TVTNode* TVTNodeStore::GetNextVisible(TVTNode* Node) {
    if (Node == nullptr)
        return nullptr;
    TVTNode* Each = Node;
    // From a shown, expanded node the walk goes down first.
    bool Down = IsShown(Node) && Node->Has(nsExpanded);
    for (;;) {
        TVTNode* Next = nullptr;
        if (Down && ChildCount(Each) > 0) {
            Next = Child(Each, 0);
        } else {
            for (TVTNode* Up = Each; Up != nullptr && Up != &FRoot; Up = Up->FParent)
                if (Up->FIndex + 1 < Up->FParent->MadeChildCount()) {
                    Next = Child(Up->FParent, Up->FIndex + 1);
                    break;
                }
        }
        if (Next == nullptr)
            return nullptr;
        if (IsShown(Next))
            return Next;
        Each = Next;
        Down = false;
    }
}

TVTNode* TVTNodeStore::GetFirstVisible() {
    TVTNode* First = GetFirst();
    if (First == nullptr || IsShown(First))
        return First;
    return GetNextVisible(First);
}

TVTNode* TVTNodeStore::GetPreviousVisible(TVTNode* Node) {
    TVTNode* Previous = nullptr;
    for (TVTNode* Each = GetFirstVisible(); Each != nullptr && Each != Node; Each = GetNextVisible(Each))
        Previous = Each;
    return Previous;
}

TVTNode* TVTNodeStore::GetLastVisible() {
    // The last shown top-level node, then down its last shown children while expanded.
    TVTNode* Last = nullptr;
    for (uint32_t I = ChildCount(&FRoot); I-- > 0;)
        if (IsShown(Child(&FRoot, I))) {
            Last = Child(&FRoot, I);
            break;
        }
    while (Last != nullptr && Last->Has(nsExpanded)) {
        TVTNode* Down = nullptr;
        for (uint32_t I = ChildCount(Last); I-- > 0;)
            if (IsShown(Child(Last, I))) {
                Down = Child(Last, I);
                break;
            }
        if (Down == nullptr)
            break;
        Last = Down;
    }
    return Last;
}

UnicodeString TVTNodeStore::Text(TVTNode* Node, int32_t Column, TVTTextType Type) {
    UnicodeString Result;
    InitNode(Node);
    if (Node != nullptr && OnGetText)
        OnGetText(Node, Column, Type, Result);
    return Result;
}

void TVTNodeStore::BeginUpdate() {
    if (FUpdateCount++ == 0 && OnUpdating)
        OnUpdating(true);
}

void TVTNodeStore::EndUpdate() {
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && OnUpdating)
        OnUpdating(false);
}

} // namespace Vaqtree_ns
