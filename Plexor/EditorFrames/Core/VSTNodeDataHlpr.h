// TVSTNodeDataHlpr<T>: the typed node-data keeper of one tree: the record T lives in each node's data area, built
// when the node is first initialised, reset when it is initialised again, destroyed when the tree frees the node.
#pragma once

#include "Components/Controls/Core/VAQTree/VTNodeStore.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace Editorframes_ns {

template <class T>
class TVSTNodeDataHlpr {
public:
    // Sets the store's record size (the store must be empty) and takes its free event. Each node's data area holds
    // the record and, behind it, the mark that the record was built (the store zeroes a new area).
    explicit TVSTNodeDataHlpr(Vaqtree_ns::TVTNodeStore& Store) : FStore(Store) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the node data area is not aligned for T");
        FStore.SetDataSize(sizeof(T) + 1);
        FStore.OnFreeNode = [this](Vaqtree_ns::TVTNode* Node) { Free(Node); };
    }
    // Frees every node first: no record outlives the keeper.
    ~TVSTNodeDataHlpr() {
        FStore.Clear();
        FStore.OnFreeNode = nullptr;
    }
    TVSTNodeDataHlpr(const TVSTNodeDataHlpr&) = delete;
    TVSTNodeDataHlpr& operator=(const TVSTNodeDataHlpr&) = delete;

    // The node's record, built on first use; reset when Fresh is set (the node is initialised again).
    T& Init(Vaqtree_ns::TVTNode* Node, bool Fresh) {
        if (T* Record = Get(Node)) {
            if (Fresh)
                *Record = T();
            return *Record;
        }
        T* Record = new (Node->Data()) T();
        Node->Data()[sizeof(T)] = 1;
        ++FLive;
        return *Record;
    }
    // The node's record, or null while it has none.
    T* Get(Vaqtree_ns::TVTNode* Node) const {
        return Node != nullptr && Node->Data() != nullptr && Node->Data()[sizeof(T)] != 0
                   ? std::launder(reinterpret_cast<T*>(Node->Data()))
                   : nullptr;
    }
    size_t LiveRecords() const noexcept { return FLive; }

private:
    void Free(Vaqtree_ns::TVTNode* Node) {
        if (T* Record = Get(Node)) {
            Record->~T();
            Node->Data()[sizeof(T)] = 0;
            --FLive;
        }
    }

    Vaqtree_ns::TVTNodeStore& FStore;
    size_t FLive = 0;
};

} // namespace Editorframes_ns
