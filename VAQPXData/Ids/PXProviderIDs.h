// TPXProviderIDs<T>: a lock-guarded double-ended queue of provider pointers, base of the provider-id tables and
// registers.
#pragma once

#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace Pxd_ns {

namespace ProviderIDsDetail {
// Log code of contract breaches of the tables: WARN, generated messages.
inline constexpr uint32_t BreachLog = 0x2003;
} // namespace ProviderIDsDetail

// Every operation takes the table's own lock for its duration, shared to read and exclusive to change, and names
// itself in the lock's owner text. The lock prefers writers: while a writer waits, new readers wait behind it, so
// readers that keep coming never keep a change out. It is not re-entrant: a filter's Test and a sort comparison
// run while it is held and must not call the same table. The table owns none of the providers. A position is an index
// from the front; callers walk a table with a counted loop (size, at), each call locking on its own, and skip a null
// element: a writer may shorten the table between two calls.
template <typename T>
class TPXProviderIDs : public Vaqutil_ns::TSRWLock {
public:
    using TPosition = size_t;

    // A visitor of the elements; the base sees every element.
    class IListFilter {
    public:
        virtual ~IListFilter() = default;
        // True stops the walk.
        virtual bool Test(T Element) { return false; }
    };

    TPXProviderIDs() : TSRWLock(Vaqutil_ns::TLockPreference::Writers) {}
    ~TPXProviderIDs() override = default;
    TPXProviderIDs(const TPXProviderIDs&) = delete;
    TPXProviderIDs& operator=(const TPXProviderIDs&) = delete;

    void push_back(T Element) {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPXProviderIDs<T>::push_back");
        FItems.push_back(Element);
    }
    // Removes the element at the position and answers the position of the element that followed
    // it; a position past the last element changes nothing and answers the end (the size).
    TPosition erase(TPosition Position) {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPXProviderIDs<T>::erase");
        if (Position >= FItems.size())
            return FItems.size();
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(Position));
        return Position;
    }
    void clear() {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPXProviderIDs<T>::clear");
        FItems.clear();
    }
    uint32_t size() {
        Vaqutil_ns::TBAutoLock Lock(this, 0, "TPXProviderIDs<T>::size");
        return static_cast<uint32_t>(FItems.size());
    }
    // The element at the index; null (and a log line) for an index past the end.
    T at(uint32_t Index) {
        {
            Vaqutil_ns::TBAutoLock Lock(this, 0, "TPXProviderIDs<T>::at");
            if (Index < FItems.size())
                return FItems[Index];
        }
        VAQLog(ProviderIDsDetail::BreachLog, u"TPXProviderIDs<T>::at - index %u past the end of table %p", Index,
               static_cast<const void*>(this));
        return T{};
    }
    // Shows the elements from the front to the filter until its Test answers true; true when the
    // walk stopped early.
    bool Filter(IListFilter& Visitor) {
        Vaqutil_ns::TBAutoLock Lock(this, 0, "TPXProviderIDs<T>::Filter");
        for (T Element : FItems)
            if (Visitor.Test(Element))
                return true;
        return false;
    }
    // Sorts the elements in place by a strict weak order; equal elements may change places.
    template <typename T1>
    void DoSort(T1 Compare) {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPXProviderIDs<T>::DoSort<T1>");
        std::sort(FItems.begin(), FItems.end(), Compare);
    }

protected:
    // For derived tables that hold the lock already.
    std::deque<T>& ItemsUnlocked() noexcept { return FItems; }

private:
    std::deque<T> FItems;
};

} // namespace Pxd_ns
